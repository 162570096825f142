/*
 * Describes the list of stored retail returns as data and leaves the listing itself to the shared
 * document list. The description is completed by trade::saleReturnList, which also gets the name
 * of the line table, and the constructor ties the chosen row's values to the public result
 * members.
 */
#include "pos/ListReturJualR.h"

#include "trade/SaleLists.h"

using namespace Qt::StringLiterals;

namespace pos {

namespace {

masterdata::DocumentListDescription returJualRList()
{
    using C = ui::Column;
    return trade::saleReturnList(
        {
            .objectName = u"FListReturJualR"_s,
            .caption = u"List Retur Penjualan Retail"_s,
            .statement = u"Select a.* from tr_retjualr_m a"_s,
            .columns = {C(u"NamaCust"_s, u"Nama"_s, 15).grouped(u"Customer"_s),
                        C(u"Alamat"_s, u"Alamat"_s, 17).grouped(u"Customer"_s),
                        C(u"Kota"_s, u"Kota"_s, 11).grouped(u"Customer"_s),
                        C(u"Keterangan"_s, u"Keterangan"_s, 20),
                        C(u"DiscRp"_s, u"DiscRp"_s, 10, u"#,##0"_s),
                        C(u"Valas"_s, u"Valas"_s, 6).grouped(u"Mata Uang"_s),
                        C(u"ExRate"_s, u"ExRate"_s, 8, u"#,##0.00"_s).grouped(u"Mata Uang"_s),
                        C(u"PPN"_s, u"PPN"_s, 6, u"#,##0.00"_s),
                        C(u"PPNRps"_s, u"PPN / Rp"_s, 10, u"#,##0"_s)},
            .results = {u"NoRetJ"_s, u"TransRetJ"_s, u"Valas"_s},
            .amounts = {u"Nilai"_s, u"Sisa"_s, u"ExRate"_s},
        },
        u"tr_retjualr_d"_s);
}

} // namespace

TFListReturJualR::TFListReturJualR(QWidget *parent) : masterdata::DocumentList(parent, returJualRList())
{
    // Names and pointers pair by position: the first entry of .results goes to PilihNoRetJ, the
    // second of .amounts to PilihSisa. A reorder on one side only would put values into the wrong
    // members.
    bindResults({&PilihNoRetJ, &PilihTransRetJ, &PilihValas});
    bindAmounts({&PilihNilai, &PilihSisa, &PilihExRate});
}

} // namespace pos
