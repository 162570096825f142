/*
 * Sets up the list of sales returns by handing the wholesale statements and columns to
 * trade::saleReturnList, which completes the description for the document list. The constructor
 * then binds the chosen number to NoRetJTerpilih.
 */
#include "wholesale/ListReturJual.h"

#include "trade/SaleLists.h"

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

masterdata::DocumentListDescription returJualList()
{
    using C = ui::Column;
    // Date column, key field and results are not set here and are left to saleReturnList. sisa1 is
    // looked up by both TransJual and NoJual and is NULL when that invoice no longer exists. A
    // line's total takes Disc per unit: 2 pieces at 50,000 with Disc 5,000 give 90,000.
    return trade::saleReturnList(
        {
            .objectName = u"FListReturJual"_s,
            .caption = u"List Retur Penjualan"_s,
            .statement = u"Select a.*,"
                         " (select sisa from tr_jual_m where transjual=a.transjual and nojual=a.nojual) as sisa1,"
                         " (select namacust from tm_customer where kodecust=a.kodecust ) as namacustm"
                         " from tr_retjual_m a"_s,
            .columns = {C(u"sisa1"_s, u"Sisa Bayar"_s, 12, u"#,##0"_s),
                        C(u"KodeCust"_s, u"Kode"_s, 10).grouped(u"Customer"_s),
                        C(u"namacustm"_s, u"Nama"_s, 25).grouped(u"Customer"_s),
                        C(u"Keterangan"_s, u"Keterangan"_s, 20),
                        C(u"DiscRp"_s, u"DiscRp"_s, 10, u"#,##0"_s),
                        C(u"Valas"_s, u"Valas"_s, 6).grouped(u"Mata Uang"_s),
                        C(u"ExRate"_s, u"ExRate"_s, 8, u"#,##0"_s).grouped(u"Mata Uang"_s),
                        C(u"PPN"_s, u"PPN"_s, 6, u"#,##0"_s),
                        C(u"PPNRps"_s, u"PPNRps"_s, 10, u"#,##0"_s)},
            // A wholesale return's lines are keyed by its number alone.
            .detailStatement = u"select a.* ,Jml*(Harga-Disc) as total,"
                               "(select namabrg from tm_barang where kodebrg=a.kodebrg) as namabrg\n"
                               "from tr_retjual_d a \nwhere NoRetJ=:NoRetJ\norder by itemretj"_s,
            .detailKeys = {u"NoRetJ"_s},
        },
        u"tr_retjual_d"_s);
}

} // namespace

TFListReturJual::TFListReturJual(QWidget *parent) : masterdata::DocumentList(parent, returJualList())
{
    bindResults({&NoRetJTerpilih});
}

} // namespace wholesale
