/*
 * Describes the purchase order list to the shared document list and adds two filters of its own.
 * purchaseOrderList holds the statements, columns and options; the constructor hands it to the
 * base class and adds the check box for open orders. The extra SQL comes from conditions and the
 * value for its placeholder from bindConditions, so the two must agree on when the supplier filter
 * is present.
 */
#include "purchasing/ListPurchaseOrder.h"

#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

masterdata::DocumentListDescription purchaseOrderList()
{
    using C = ui::Column;
    // The derived table renames KodeSupp to KodeSuppM, which leaves a single KodeSupp in the join,
    // so the name is unambiguous there without an alias. The name in detailKeys must match the
    // :NoPO placeholder of the detail statement.
    return {
        .objectName = u"FlistPurchaseOrder"_s,
        .caption = u"List Purchase Order"_s,
        .filterTitle = u"FILTER TGL. SO"_s,
        // An order whose supplier has gone is still listed.
        .statement = u"select a.*, b.NamaSupp from tr_pobeli_m a"
                     " left join (select KodeSupp as KodeSuppM, NamaSupp from tm_supplier) b on b.KodeSuppM=a.KodeSupp"_s,
        .dateColumn = u"a.TglPO"_s,
        .keyField = u"NoPO"_s,
        .columns = {C(u"NomorPO"_s, u"No. PO Cab."_s, 12),
                    C(u"CabangPO"_s, u"Cabang"_s, 10),
                    C(u"TglRealisasi"_s, u"TglRealisasi"_s, 11, u"dd/mm/yyyy"_s),
                    C(u"NoPO"_s, u"No PO"_s, 12),
                    C(u"TglPO"_s, u"Tgl PO"_s, 11, u"dd/mm/yyyy"_s),
                    C(u"KodeSupp"_s, u"KodeSupp"_s, 10),
                    C(u"NamaSupp"_s, u"NamaSupp"_s, 25),
                    C(u"PPN"_s, u"PPN"_s, 6, u"#,##0.00"_s),
                    C(u"Nilai"_s, u"Nilai"_s, 13, u"#,##0"_s),
                    C(u"SisaPO"_s, u"SisaPO"_s, 13, u"#,##0"_s),
                    C(u"POSelesai"_s, u"Selesai"_s, 6),
                    C(u"Keterangan"_s, u"Keterangan"_s, 30)},
        .detailStatement = u"select * from tr_pobeli_d where NoPO=:NoPO order by itempo"_s,
        .detailKeys = {u"NoPO"_s},
        .detailColumns = {C(u"ItemPO"_s, u"No"_s, 4),
                          C(u"KodeBrg"_s, u"Kode Barang"_s, 15),
                          C(u"NamaBrg"_s, u"Nama Brg"_s, 30),
                          C(u"Jml"_s, u"Jumlah"_s, 9, u"#,##0.00"_s),
                          C(u"Satuan"_s, u"Satuan"_s, 7),
                          C(u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s),
                          C(u"Disc"_s, u"Diskon"_s, 7, u"#,##0.00"_s),
                          C(u"Total"_s, u"Total"_s, 13, u"#,##0"_s),
                          C(u"Diterima"_s, u"Diterima"_s, 9, u"#,##0.00"_s),
                          C(u"SisaPO"_s, u"SisaPO"_s, 9, u"#,##0.00"_s)},
        .search = masterdata::DocumentSearch::Contains,
        .keepSortOnRefresh = true,
        .countCaption = u"Jumlah SO = "_s,
        .lineChoice = false,
        .filterButton = false,
    };
}

} // namespace

TFlistPurchaseOrder::TFlistPurchaseOrder(QWidget *parent) : masterdata::DocumentList(parent, purchaseOrderList())
{
    bindResults({&NoPOTerpilih});
    bindChosen(Dipilih);
    // conditions reads this pointer without a null check, so the box has to exist before the list
    // is first queried.
    cbSisaPO = ui::make<QCheckBox>(this, u"cbSisaPO"_s);
    cbSisaPO->setText(u"Sisa PO > 0"_s);
    cbSisaPO->setChecked(true);
    cbSisaPO->setFocusPolicy(Qt::NoFocus);
    topPanel()->addWidget(cbSisaPO);
    // Connected after setChecked(true), so the initial tick starts no query. The visibility test
    // does the same for a change made in code before the list is shown.
    connect(cbSisaPO, &QCheckBox::toggled, this, ui::guarded([this] {
                if (isVisible())
                    RefreshGrid();
            }));
}

QStringList TFlistPurchaseOrder::conditions() const
{
    QStringList c;
    // An order counts as open by its POSelesai flag; the SisaPO amount is not compared.
    if (cbSisaPO->isChecked())
        c << u"a.POSelesai='Tidak'"_s;
    if (!FilterSupplier.trimmed().isEmpty())
        c << u"a.KodeSupp=:FilterSupplier"_s;
    return c;
}

void TFlistPurchaseOrder::bindConditions(db::Query &query) const
{
    // Repeats the test made in conditions. A FilterSupplier of blanks adds no placeholder there,
    // so nothing is bound here; " S01 " is bound as "S01".
    if (!FilterSupplier.trimmed().isEmpty())
        query.bind(u"FilterSupplier"_s, FilterSupplier.trimmed());
}

} // namespace purchasing
