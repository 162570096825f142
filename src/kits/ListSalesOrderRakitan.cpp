/*
 * Lists kit sales orders with their lines below, and can be narrowed to orders with an undelivered
 * quantity. The remaining quantity is one SQL expression, used both as a selected column and as
 * the filter, so the two cannot disagree. A choice fills the bound members by column name and
 * position, and the kit counts are fetched separately in documentChosen.
 */
#include "kits/ListSalesOrderRakitan.h"

#include "platform/ui/DbGrid.h"

using namespace Qt::StringLiterals;

namespace kits {

namespace {

// What the order's lines still have to deliver.
const QString kJmlSisa =
    u"(select sum(ifnull(jml,0)-ifnull(sdhterima,0)) from tr_pojualrakitan_d where nopo=a.nopo)"_s;

masterdata::DocumentListDescription salesOrderRakitanList()
{
    using C = ui::Column;
    // The subqueries and the date filter refer to the order as a, so that alias must survive any
    // change of the statement. In the lower grid Disc is an amount per unit: 3 units at 1,000 with
    // Disc 100 total 3*(1000-100) = 2,700.
    return {
        .objectName = u"FlistSalesOrderRakitan"_s,
        .caption = u"List Sales Order Rakitan"_s,
        .filterTitle = u"FILTER TGL. SO RAKITAN"_s,
        .filterSetting = u"ListSORakitan"_s,
        .statement = u"Select a.*,"_s + kJmlSisa + u" as jmlsisa,"
                     " (select namarakitan from tm_rakitan_m where koderakitan=a.koderakitan) as namarakitan,"
                     " (select namacust from tm_customer where kodecust=a.kodecust) as namacustm,"
                     " (select alamat from tm_customer where kodecust=a.kodecust) as alamat,"
                     " (select kota from tm_customer where kodecust=a.kodecust) as kota"
                     " from tr_pojualrakitan_m a"_s,
        .dateColumn = u"a.TglPo"_s,
        .keyField = u"NoPo"_s,
        .columns = {C(u"NoPo"_s, u"No SO"_s, 12), C(u"TglPo"_s, u"Tgl SO"_s, 11, u"dd/mm/yyyy"_s),
                    C(u"KodeCust"_s, u"Kode"_s, 10).grouped(u"Customer"_s),
                    C(u"namacustm"_s, u"Nama"_s, 20).grouped(u"Customer"_s),
                    C(u"KodeRakitan"_s, u"Kode"_s, 12).grouped(u"Rakitan"_s),
                    C(u"namarakitan"_s, u"Nama"_s, 20).grouped(u"Rakitan"_s),
                    C(u"JmlRakitan"_s, u"Jumlah"_s, 6, u"#,##0"_s).grouped(u"Rakitan"_s),
                    C(u"SdhTerima"_s, u"Realisasi"_s, 6, u"#,##0"_s).grouped(u"Rakitan"_s),
                    C(u"Keterangan"_s, u"Keterangan"_s, 20), C(u"Valas"_s, u"Mata Uang"_s, 8).grouped(u"Valas"_s),
                    C(u"ExRate"_s, u"Exrate"_s, 8, u"#,##0"_s).grouped(u"Valas"_s),
                    C(u"PPN"_s, u"PPN"_s, 6, u"#,##0.00"_s)},
        .frozenColumns = 2,
        .detailStatement = u"select *, Jml*(Harga-Disc) as total from tr_pojualrakitan_d where NoPo=:NoPo"
                           " order by itempo"_s,
        .detailKeys = {u"NoPo"_s},
        .detailColumns = {C(u"ItemPo"_s, u"No"_s, 4), C(u"KodeBrg"_s, u"Kode Barang"_s, 14),
                          C(u"Jml"_s, u"Jumlah"_s, 9, u"#,##0.00"_s),
                          C(u"SdhTerima"_s, u"Realisasi"_s, 9, u"#,##0.00"_s), C(u"Satuan"_s, u"Satuan"_s, 7),
                          C(u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s), C(u"Disc"_s, u"Diskon"_s, 9, u"#,##0"_s),
                          C(u"total"_s, u"Total"_s, 12, u"#,##0"_s), C(u"Keterangan"_s, u"Keterangan"_s, 20),
                          C(u"TglFinish"_s, u"TglFinish"_s, 11, u"dd/mm/yyyy"_s)},
        .results = {u"NoPo"_s, u"KodeRakitan"_s, u"namarakitan"_s, u"KodeCust"_s, u"namacustm"_s, u"alamat"_s,
                    u"kota"_s, u"Valas"_s, u"Keterangan"_s},
        .amounts = {u"ExRate"_s, u"PPN"_s, u"Tambahan"_s, u"DiscRp"_s},
    };
}

} // namespace

TFlistSalesOrderRakitan::TFlistSalesOrderRakitan(QWidget *parent)
    : masterdata::DocumentList(parent, salesOrderRakitanList())
{
    // The pointers follow the order of .results and .amounts; a column inserted in the description
    // needs its member inserted at the same place here.
    bindResults({&NoPo, &KodeRakitan, &NamaRakitan, &KodeCust, &NamaCust, &Alamat, &Kota, &Valas, &Keterangan});
    bindAmounts({&ExRate, &PPN, &Tambahan, &DiscRp});
    bindLineChoice(DariDetil, ItemPO, u"ItemPo"_s);
}

TFlistSalesOrderRakitan::~TFlistSalesOrderRakitan() = default;

QStringList TFlistSalesOrderRakitan::conditions() const
{
    if (!HanyaBelumTerima)
        return {};
    // The whole expression is repeated because a WHERE clause cannot use the alias jmlsisa. Lines
    // of 10 ordered with 4 delivered and 5 with 5 give 6, so the order is listed. An order without
    // lines sums to NULL and is left out.
    return {kJmlSisa + u" > 0"_s};
}

void TFlistSalesOrderRakitan::documentChosen()
{
    // These counts are integers, so they are converted here and not bound with the currency
    // amounts.
    JmlRakitan = rowValue(u"JmlRakitan"_s).toInt();
    SdhTerima = rowValue(u"SdhTerima"_s).toInt();
}

} // namespace kits
