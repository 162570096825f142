/*
 * Sets up the pick list of branch transfers: mutasiList() gives the base class the fixed
 * statement, columns and detail lines, and TFListMutasi adds what varies between openings. The
 * constructor settles which branch column is compared, conditions() turns that column and the
 * checkbox into SQL text, and bindConditions() supplies the value for the placeholder in that
 * text, so the two must change together.
 */
#include "interbranch/ListMutasi.h"

#include "interbranch/MutasiCabangStore.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

// The alias a ties the statement to dateColumn and to the text built in conditions(); renaming it
// here breaks both. The :NoMutasi of the detail statement has to keep the name given in
// detailKeys.
masterdata::DocumentListDescription mutasiList()
{
    using C = ui::Column;
    return {
        .objectName = u"FListMutasi"_s,
        .caption = u"List Mutasi Cabang"_s,
        .filterTitle = u"FILTER TGL. BELI"_s,
        .statement = u"SELECT a.NoMutasi, a.TglKirim, a.CabangAsal, a.CabangTujuan, a.Keterangan, a.StatusMutasi,"
                     u" a.TglTerima, a.TglEntry FROM "_s + shared(u"tr_mutasicabang_m"_s) + u" a"_s,
        .dateColumn = u"a.TglKirim"_s,
        .keyField = u"NoMutasi"_s,
        .columns = {C(u"NoMutasi"_s, u"No Mutasi"_s, 11), C(u"TglKirim"_s, u"Tgl Kirim"_s, 11, u"dd/mm/yyyy"_s),
                    C(u"CabangAsal"_s, u"Cabang Asal"_s, 16), C(u"CabangTujuan"_s, u"Cabang Tujuan"_s, 16),
                    C(u"Keterangan"_s, u"Keterangan"_s, 25), C(u"StatusMutasi"_s, u"Status"_s, 12),
                    C(u"TglTerima"_s, u"Tgl Terima"_s, 11, u"dd/mm/yyyy"_s)},
        .detailStatement = u"SELECT * FROM "_s + shared(u"tr_mutasicabang_d"_s)
                           + u" WHERE NoMutasi = :NoMutasi ORDER BY NoItem"_s,
        .detailKeys = {u"NoMutasi"_s},
        .detailColumns = {C(u"NoItem"_s, u"No"_s, 3), C(u"KodeBrg"_s, u"Kode Brg"_s, 13),
                          C(u"NamaBrg"_s, u"Nama Brg"_s, 28), C(u"Harga"_s, u"Harga"_s, 11, u"#,##0.00"_s),
                          C(u"Jml"_s, u"Jml"_s, 8, u"#,##0.00"_s), C(u"Satuan"_s, u"Satuan"_s, 6),
                          C(u"Total"_s, u"Sub Total"_s, 13, u"#,##0.00"_s),
                          C(u"ParafPengirim"_s, u"Paraf Pengirim"_s, 7), C(u"ParafPenerima"_s, u"Paraf Penerima"_s, 7),
                          C(u"Approved"_s, u"Approved"_s, 7), C(u"HargaAvg"_s, u"HargaAvg"_s, 11, u"#,##0.00"_s)},
        .defaultPeriod = masterdata::DocumentPeriod::Bulan,
        .search = masterdata::DocumentSearch::Contains,
        .lineChoice = false,
        .filterButton = false,
        .sharedConnection = true,
    };
}

} // namespace

// Anything but the exact text "CabangTujuan" falls back to "CabangAsal", so "cabangtujuan" in
// lower case lists the transfers sent. This keeps mode a valid column name for conditions().
TFListMutasi::TFListMutasi(QWidget *parent, const QString &listMode)
    : masterdata::DocumentList(parent, mutasiList()), mode(listMode == u"CabangTujuan" ? listMode : u"CabangAsal"_s)
{
    bindResults({&NoMutasi});
    bindChosen(Pilih);
    // conditions() dereferences this box without a null check, so it has to exist before anything
    // asks for the list's conditions.
    cbBelumTerima = ui::make<QCheckBox>(this, u"cbBelumTerima"_s);
    cbBelumTerima->setText(kBelumTerima);
    topPanel()->addWidget(cbBelumTerima);
    ui::onChanged(cbBelumTerima, &QCheckBox::toggled, [this] { filterChanged(); });
}

// With mode "CabangTujuan" and the box ticked this gives "a.CabangTujuan = :Cabang" and
// "a.StatusMutasi = 'Belum Terima'"; unticked, only the first.
QStringList TFListMutasi::conditions() const
{
    // The mode names one of two columns, never typed text.
    QStringList c{u"a."_s + mode + u" = :Cabang"_s};
    if (cbBelumTerima->isChecked())
        c << u"a.StatusMutasi = 'Belum Terima'"_s;
    return c;
}

void TFListMutasi::bindConditions(db::Query &query) const
{
    query.bind(u"Cabang"_s, ownBranch(app::Dmodul->dbMydac, app::mainFields().NamaCabang));
}

} // namespace interbranch
