/*
 * Shows kit sale returns in the document list's modal grid and passes the chosen row on as plain
 * members. One statement joins each return to its sale on both TransJual and NoJual, and the
 * constructor gives the finished description to the base class before tying the result columns to
 * members. No conditions are added here, so any filtering comes from the shared list code.
 */
#include "kits/ListReturJualRakitan.h"

#include "platform/ui/DbGrid.h"
#include "trade/SaleLists.h"

using namespace Qt::StringLiterals;

namespace kits {

namespace {

masterdata::DocumentListDescription returJualRakitanList()
{
    using C = ui::Column;
    // The return's own columns come from a.*, so the sale's columns of the same kind need aliases:
    // the grid's "Sisa Bayar" reads sisa1, the sale's balance, while the Sisa handed back in the
    // amounts is the return's. Dropping an alias would leave two columns under one name.
    return trade::saleReturnList(
        {
            .objectName = u"FListReturJualRakitan"_s,
            .caption = u"List Retur Penjualan Rakitan"_s,
            .statement = u"Select a.*,b.jmlrakitan as JmlRakitan1,ifnull(b.returrakitan,0) as returrakitan,"
                         " b.sisa as sisa1,"
                         " (select namarakitan from tm_rakitan_m where koderakitan=a.koderakitan) as namarakitan,"
                         " (select namacust from tm_customer where kodecust=a.kodecust) as namacustm"
                         " from tr_retjualrakitan_m a join tr_jualrakitan_m b"
                         " on a.transjual=b.transjual and a.nojual=b.nojual"_s,
            .columns = {C(u"sisa1"_s, u"Sisa Bayar"_s, 12, u"#,##0"_s),
                        C(u"KodeRakitan"_s, u"Kode"_s, 12).grouped(u"Rakitan"_s),
                        C(u"namarakitan"_s, u"Nama"_s, 20).grouped(u"Rakitan"_s),
                        C(u"JmlRakitan"_s, u"Jml"_s, 6, u"#,##0"_s).grouped(u"Rakitan"_s),
                        C(u"KodeCust"_s, u"Kode"_s, 10).grouped(u"Customer"_s),
                        C(u"namacustm"_s, u"Nama"_s, 20).grouped(u"Customer"_s),
                        C(u"Keterangan"_s, u"Keterangan"_s, 20), C(u"DiscRp"_s, u"DiscRp"_s, 10, u"#,##0"_s),
                        C(u"Valas"_s, u"Valas"_s, 8).grouped(u"Mata Uang"_s),
                        C(u"ExRate"_s, u"ExRate"_s, 8, u"#,##0"_s).grouped(u"Mata Uang"_s),
                        C(u"PPN"_s, u"PPN"_s, 6, u"#,##0.00"_s), C(u"PPNRps"_s, u"PPNRps"_s, 10, u"#,##0"_s)},
            .detailColumns = {C(u"ItemRetJ"_s, u"No"_s, 4), C(u"NoJual"_s, u"No Jual"_s, 11),
                              C(u"KodeBrg"_s, u"Kode Brg"_s, 14), C(u"namabrg"_s, u"Nama Brg"_s, 28),
                              C(u"Jml"_s, u"Jml"_s, 9, u"#,##0.00"_s), C(u"Satuan"_s, u"Satuan"_s, 7),
                              C(u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s), C(u"Disc"_s, u"Diskon"_s, 9, u"#,##0"_s),
                              C(u"total"_s, u"Total"_s, 12, u"#,##0"_s), C(u"KodeGd"_s, u"KodeGd"_s, 6)},
            .results = {u"NoRetJ"_s, u"TransRetJ"_s, u"Valas"_s},
            .amounts = {u"Nilai"_s, u"Sisa"_s, u"ExRate"_s},
        },
        u"tr_retjualrakitan_d"_s);
}

} // namespace

TFListReturJualRakitan::TFListReturJualRakitan(QWidget *parent)
    : masterdata::DocumentList(parent, returJualRakitanList())
{
    // Values are matched by position, so these pointers must keep the order of .results (NoRetJ,
    // TransRetJ, Valas) and of .amounts (Nilai, Sisa, ExRate).
    bindResults({&NoRetJ, &TransRetJ, &Valas});
    bindAmounts({&Nilai, &Sisa, &ExRate});
}

TFListReturJualRakitan::~TFListReturJualRakitan() = default;

} // namespace kits
