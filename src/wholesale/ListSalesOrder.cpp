/*
 * Describes the sales order list to the generic document list, narrows it to open orders or one
 * sales division on request, and keeps a label with the number of orders shown. The caller's
 * inputs enter through conditions(); the chosen order, and the line if one was picked below, come
 * back through the members bound in the constructor.
 */
#include "wholesale/ListSalesOrder.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Layout.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

masterdata::DocumentListDescription salesOrderList()
{
    using C = ui::Column;
    const QString customer = u"Customer"_s;
    const QString valas = u"Valas"_s;
    return {
        .objectName = u"FlistSalesOrder"_s,
        .caption = u"List Sales Order"_s,
        .filterTitle = u"FILTER TGL. SO"_s,
        .filterSetting = u"ListSO"_s,
        // The open quantity is not a column of the list: computed in the
        // select list too, it would double the cost of "only open orders".
        .statement = u"Select a.*,"
                     " (select namacust from tm_customer where kodecust=a.kodecust) as namacustm,"
                       " (select alamat from tm_customer where kodecust=a.kodecust) as alamat,"
                       " (select kota from tm_customer where kodecust=a.kodecust) as kota"
                       " from tr_pojual_m a"_s,
        .dateColumn = u"a.TglPO"_s,
        .keyField = u"NoPO"_s,
        .columns = {C(u"NoPO"_s, u"No SO"_s, 11),
                    C(u"TglPO"_s, u"Tgl SO"_s, 14, u"dd/mm/yyyy"_s),
                    C(u"KodeCust"_s, u"Kode"_s, 10).grouped(customer),
                    C(u"namacustm"_s, u"Nama"_s, 22).grouped(customer),
                    C(u"Nilai"_s, u"Nilai"_s, 15, u"#,##0.00"_s),
                    C(u"PPN"_s, u"PPN"_s, 10, u"#,##0.00"_s),
                    C(u"ExRate"_s, u"Exrate"_s, 13, u"#,##0.00"_s).grouped(valas),
                    C(u"Valas"_s, u"Mata Uang"_s, 12).grouped(valas),
                    C(u"Keterangan"_s, u"Keterangan"_s, 19),
                    C(u"KodeSales"_s, u"KodeSales"_s, 10)},
        .detailStatement = u"select a.*, Jml*(Harga-Disc) as total,"
                           " (select namabrg from tm_barang where kodebrg=a.kodebrg) as namabrg"
                           " from tr_pojual_d a where NoPO=:NoPO order by itempo"_s,
        .detailKeys = {u"NoPO"_s},
        .detailColumns = {C(u"ItemPO"_s, u"No"_s, 4),
                          C(u"KodeBrg"_s, u"Kode Barang"_s, 14),
                          C(u"namabrg"_s, u"Nama Brg"_s, 23),
                          C(u"Jml"_s, u"Jumlah"_s, 10, u"#,##0.00"_s),
                          C(u"SdhTerima"_s, u"Realisasi"_s, 10, u"#,##0.00"_s),
                          C(u"Satuan"_s, u"Satuan"_s, 8),
                          C(u"Harga"_s, u"Harga"_s, 12, u"#,##0.00"_s),
                          C(u"Disc"_s, u"Diskon"_s, 8, u"#,##0.00"_s),
                          C(u"total"_s, u"Total"_s, 10, u"#,##0.00"_s),
                          C(u"Keterangan"_s, u"Keterangan"_s, 19),
                          C(u"TglFinish"_s, u"TglFinish"_s, 12, u"dd/mm/yyyy"_s)},
    };
}

} // namespace

// Open quantity of a whole order, for use in any statement that gives tr_pojual_m the alias a.
// Lines of 10 ordered with 4 delivered and 5 ordered with 5 delivered give 6. Lines are netted, so
// 2 delivered in excess on one line cancel 2 still open on another. An order without lines yields
// NULL, which fails the ">0" test and drops it from the open orders.
const QString &TFlistSalesOrder::sisaExpression()
{
    static const QString sisa =
        u"(select sum(ifnull(jml,0)-ifnull(sdhterima,0)) from tr_pojual_d where nopo=a.nopo)"_s;
    return sisa;
}

TFlistSalesOrder::TFlistSalesOrder(QWidget *parent) : masterdata::DocumentList(parent, salesOrderList())
{
    bindResults({&NoSOTerpilih});
    // Picking a detail line also reports which one: ItemSOTerpilih receives its ItemPO, and
    // DipilihDariDetil tells the caller that the choice came from the lines.
    bindLineChoice(DipilihDariDetil, ItemSOTerpilih, u"ItemPO"_s);
    lblJmlSO = ui::make<QLabel>(this, u"lblJmlSO"_s);
    topPanel()->addWidget(lblJmlSO);
    const auto count = [this] { lblJmlSO->setText(u"Jumlah SO = "_s + QString::number(shownRows().recordCount())); };
    // Both signals are needed: a model can announce replaced rows by a reset or rearranged ones by
    // a layout change. The label stays empty until the first of them arrives.
    connect(Gridlist->model(), &QAbstractItemModel::modelReset, this, count);
    connect(Gridlist->model(), &QAbstractItemModel::layoutChanged, this, count);
}

QStringList TFlistSalesOrder::conditions() const
{
    QStringList where;
    if (HanyaSisa)
        where << sisaExpression() + u">0"_s;
    // The division is a plain value, so it is quoted before it enters the SQL. Blanks alone count
    // as no filter, but otherwise the text is compared untrimmed.
    if (!FilterDivisiJual.trimmed().isEmpty())
        where << u"a.DivisiJual="_s + app::Dmodul->dbMydac.quote(FilterDivisiJual);
    return where;
}

} // namespace wholesale
