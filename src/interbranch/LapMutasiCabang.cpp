/*
 * Lists the older branch transfers from the shared server with the lines of the current one,
 * exports both and deletes single transfers. openResults() connects, keeps the filter in m_shown,
 * fills QMaster and then opens the lines, which hang on the UID of the current row. The export
 * reuses m_shown, so it keeps to the filter last displayed even if the boxes were changed since. A
 * deletion goes through hapusMutasiLama() and then runs the display again.
 */
#include "interbranch/LapMutasiCabang.h"

#include "app/Dmodul.h"
#include "app/Umum.h"
#include "masterdata/FilterPicks.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

// The two branch boxes get no entries here, because their codes come from the database; FormShow()
// fills them.
const output::ReportFilter<TFLapMutasiCabang1, LapMutasiLamaFilter> &filters()
{
    using W = TFLapMutasiCabang1;
    using F = LapMutasiLamaFilter;
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tgl1, &F::tgl2)
            .range(u"Kode Barang"_s, u"dbBrg"_s, 20, &W::dbBrg1, &W::dbBrg2, &F::brg1, &F::brg2)
            .pick(masterdata::itemPick())
            .choice(u"Asal"_s, u"cbAsal"_s, &W::cbAsal, &F::asal)
            .choice(u"Tujuan"_s, u"cbTujuan"_s, &W::cbTujuan, &F::tujuan);
    return d;
}

// Connects when needed and hands back the same connection, so the list and the deletion can both
// call it without knowing whether the server was reached before.
db::Connection &shared()
{
    db::Connection &c = app::Dmodul->dbServer;
    if (!c.isConnected())
        c.connect();
    return c;
}

} // namespace

TFLapMutasiCabang1::TFLapMutasiCabang1(QWidget *parent)
    : output::MasterDetailReport(parent, u"FLapMutasiCabang1"_s, u"Laporan Mutasi Cabang"_s, output::PeriodRule::Open,
                                 app::Dmodul->dbServer)
{
    setOpenMaximized(true);
    filters().create(*this);
    btnExcel = addButton(u"Excel"_s, u"btnExcel"_s, [this] { btnExcelClick(); });
    btnHapus = addButton(u"&Hapus Per No Trans"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    gbDesign->hide();

    const QString money = u"#,##0.00"_s;
    makeMasterGrid({{u"TglMutasi"_s, u"TglMutasi"_s, 10, u"dd/mm/yyyy"_s},
                    {u"NoTrans"_s, u"NoTrans"_s, 12},
                    {u"CabangAsal"_s, u"CabangAsal"_s, 12},
                    {u"CabangTujuan"_s, u"CabangTujuan"_s, 12},
                    {u"TglJT"_s, u"TglJT"_s, 10, u"dd/mm/yyyy"_s},
                    {u"Nilai"_s, u"Nilai"_s, 13, money},
                    {u"Status"_s, u"Status"_s, 11},
                    {u"Keterangan"_s, u"Keterangan"_s, 20},
                    {u"Sales"_s, u"Sales"_s, 10},
                    {u"Admin"_s, u"Admin"_s, 10},
                    {u"JamEdit"_s, u"JamEdit"_s, 15, u"dd/mm/yyyy hh:nn"_s},
                    {u"UID"_s, u"UID"_s, 20}});
    dbgMaster->setTitleSorting(true);
    dbgMaster->setSortState(u"NoTrans"_s, false);
    makeDetailGrid({{u"NoTrans"_s, u"NoTrans"_s, 12},
                    {u"NoItem"_s, u"NoItem"_s, 4},
                    {u"KodeBrg"_s, u"KodeBrg"_s, 12},
                    {u"NamaBrg"_s, u"NamaBrg"_s, 25},
                    {u"Harga"_s, u"Harga"_s, 12, money},
                    {u"Jml"_s, u"Jml"_s, 8, money},
                    {u"Satuan"_s, u"Satuan"_s, 6},
                    {u"Konv"_s, u"Konv"_s, 6, money},
                    {u"Total"_s, u"Total"_s, 13, money}});
    followLines([this] { return lapMutasiLamaLines(m_shown, true); }, {u"UID"_s});

    finishLayout(filters().placed(*this), {dbgMaster, dbgDetail});
}

void TFLapMutasiCabang1::FormShow()
{
    dtAwal->setValue(workDate());
    dtAkhir->setValue(workDate());
    const QStringList codes = branchCodes(app::Dmodul->dbMydac);
    // Clearing first keeps the codes from doubling when the window is shown again. The blank first
    // entry lets the user leave a branch out of the filter.
    for (QComboBox *box : {cbAsal, cbTujuan}) {
        box->clear();
        box->addItem(QString());
        box->addItems(codes);
    }
}

LapMutasiLamaFilter TFLapMutasiCabang1::filter() const
{
    return filters().read(*this);
}

void TFLapMutasiCabang1::openResults()
{
    // Called only for its effect: the report was constructed on dbServer, which must be connected
    // before the query runs.
    shared();
    m_shown = filter();
    // The prefix turns a column such as NoTrans into m.NoTrans, so what the grid sorts by must be
    // a column of the alias m.
    lapMutasiLamaStatement(m_shown, u"m."_s + dbgMaster->orderBy(u"NoTrans"_s)).reopen(QMaster);
    m_lines.openDetail();
}

void TFLapMutasiCabang1::btnExcelClick()
{
    if (!QMaster.isActive())
        return;
    exportMasterDetail(QMaster, lapMutasiLamaLines(m_shown, false), {u"UID"_s});
    ui::Dialogs::information(u"Export Excel Selesai"_s);
}

// A current row, the password and the confirmation are needed in that order, and failing any of
// them leaves the transfer untouched. NoTrans only words the question; the UID is what the
// deletion goes by.
void TFLapMutasiCabang1::btnHapusClick()
{
    if (!QMaster.isActive() || QMaster.isEmpty())
        return;
    if (!m_password.ask(this))
        return;
    const QString noTrans = QMaster.field(u"NoTrans"_s).asString();
    const QString uid = QMaster.field(u"UID"_s).asString();
    if (!ui::Dialogs::confirm(u"Yakin Hapus Transaksi Mutasi Cabang, No Trans : "_s + noTrans + u"..?"_s, {},
                              ui::Buttons::OkCancel))
        return;
    // shared() stands inside the try, so a platform::Error raised while connecting is shown like
    // one from the deletion. After an error the list is not reloaded.
    try {
        hapusMutasiLama(shared(), uid, [](const QString &row) { app::WriteUserLog(row); });
    } catch (const platform::Error &e) {
        ui::Dialogs::error(e.message());
        return;
    }
    btnDisplayClick();
}

} // namespace interbranch
