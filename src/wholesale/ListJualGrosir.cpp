/*
 * Describes the invoice list to the generic document list and adds the caller's restrictions to
 * it. The description supplies the statements, columns and result fields; the constructor ties the
 * results to the public members, and conditions() turns HanyaSisa and KondisiTambahan into SQL.
 * Callers set those two inputs before showing the list, because they are read when the conditions
 * are built.
 */
#include "wholesale/ListJualGrosir.h"

#include "platform/ui/DbGrid.h"
#include "trade/SaleLists.h"

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

// Quantity not yet returned over the invoice's lines.
const QString kJmlSisa = trade::unreturnedQuantity(u"tr_jual_d"_s, u"transJual"_s, u"noJual"_s);

masterdata::DocumentListDescription jualGrosirList()
{
    using C = ui::Column;
    // Customer data comes from scalar subqueries, so each invoice stays one row and remains listed
    // even if its customer record is gone. Disc is an amount per unit: 3 pieces at 10,000 with
    // Disc 500 give a line total of 30,000 - 1,500 = 28,500.
    return {
        .objectName = u"FlistJualGrosir"_s,
        .caption = u"List Jual Grosir"_s,
        .filterTitle = u"FILTER TGL. JUAL GROSIR"_s,
        .statement = u"Select a.*,"_s + kJmlSisa + u" as jmlsisa,"
                     " (select namacust from tm_customer where kodecust=a.kodecust ) as namacustm,"
                     " (select alamat from tm_customer where kodecust=a.kodecust ) as alamat,"
                     " (select kota from tm_customer where kodecust=a.kodecust ) as kota"
                     " from tr_Jual_m a"_s,
        .dateColumn = u"a.TglJual"_s,
        .keyField = u"NoJual"_s,
        .columns = {C(u"NoJual"_s, u"No Jual"_s, 16),
                    C(u"TglJual"_s, u"Tgl Jual"_s, 18, u"dd/mm/yyyy"_s),
                    C(u"Nilai"_s, u"Total Bayar"_s, 14, u"#,##0"_s),
                    C(u"Sisa"_s, u"Sisa Bayar"_s, 14, u"#,##0"_s),
                    C(u"KodeCust"_s, u"Kode"_s, 11).grouped(u"Customer"_s),
                    C(u"NamaCust"_s, u"Nama"_s, 13).grouped(u"Customer"_s),
                    C(u"alamat"_s, u"Alamat"_s, 16).grouped(u"Customer"_s),
                    C(u"kota"_s, u"Kota"_s, 13).grouped(u"Customer"_s),
                    C(u"KodeSales"_s, u"Kode Sales"_s, 10),
                    C(u"Keterangan"_s, u"Keterangan"_s, 27),
                    C(u"Valas"_s, u"Mata Uang"_s, 12).grouped(u"Valas"_s),
                    C(u"Exrate"_s, u"Exrate"_s, 13, u"#,##0"_s).grouped(u"Valas"_s),
                    C(u"DiscRp"_s, u"Disc Rp"_s, 10, u"#,##0"_s),
                    C(u"PPN"_s, u"PPN"_s, 10, u"#,##0"_s),
                    C(u"Kendaraan"_s, u"Kendaraan"_s, 20),
                    C(u"NoPol"_s, u"NoPol"_s, 15)},
        .detailStatement = u"select * ,((Jml*Harga)-(Disc*jml)) as total from tr_jual_d"
                           " where NoJual=:NoJual order by itemjual"_s,
        .detailKeys = {u"NoJual"_s},
        .detailColumns = {C(u"ItemJual"_s, u"No"_s, 5),
                          C(u"NoJual"_s, u"No Jual"_s, 11),
                          C(u"KodeBrg"_s, u"Kode Barang"_s, 14),
                          C(u"NamaBrg"_s, u"Nama Brg"_s, 28),
                          C(u"Jml"_s, u"Jumlah"_s, 10, u"#,##0.00"_s),
                          C(u"Satuan"_s, u"Satuan"_s, 8),
                          C(u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s),
                          C(u"Disc"_s, u"Diskon"_s, 9, u"#,##0"_s),
                          C(u"total"_s, u"Total"_s, 11, u"#,##0"_s),
                          C(u"Diretur"_s, u"Diretur"_s, 11, u"#,##0.00"_s)},
        .results = {u"NoJual"_s, u"TransJual"_s},
        .amounts = {u"Sisa"_s},
        .defaultPeriod = masterdata::DocumentPeriod::Bulan,
        .search = masterdata::DocumentSearch::Contains,
        .rowLimit = 200,
        .titleClickDropsLimit = true,
    };
}

} // namespace

TFlistJualGrosir::TFlistJualGrosir(QWidget *parent)
    : masterdata::DocumentList(parent, jualGrosirList())
{
    // The order must match .results in the description, NoJual first and TransJual second; swapped
    // pointers would compile and fill the wrong members. SisaTerpilih pairs with .amounts in the
    // same way.
    bindResults({&NoJualTerpilih, &TransJualTerpilih});
    bindAmounts({&SisaTerpilih});
}

TFlistJualGrosir::~TFlistJualGrosir() = default;

QStringList TFlistJualGrosir::conditions() const
{
    QStringList where;
    // The whole expression is repeated because a WHERE clause cannot refer to the select alias
    // jmlsisa.
    if (HanyaSisa)
        where << kJmlSisa + u" > 0"_s;
    // The brackets keep an OR inside the caller's text from escaping the other conditions: "x or
    // y" joined by AND to the rest would otherwise bind only x. A blank text adds nothing, as
    // empty brackets would be a syntax error.
    if (!KondisiTambahan.trimmed().isEmpty())
        where << u"("_s + KondisiTambahan + u")"_s;
    return where;
}

} // namespace wholesale
