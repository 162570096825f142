/*
 * Describes the list of stored purchase returns to the shared document list, which gets everything
 * it needs from returBeliList: statements, date column, key, columns and captions. The class adds
 * no conditions of its own; its constructor only registers the member that receives the chosen
 * number.
 */
#include "purchasing/ListReturBeli.h"

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

masterdata::DocumentListDescription returBeliList()
{
    using C = ui::Column;
    // The supplier name and the delivery-note number come from scalar subqueries, so a return
    // whose supplier or purchase is gone is still listed, with NULL in that column. Each subquery
    // may match one row at most, or the statement fails. The line total is computed in the detail
    // statement: Harga 1000, Konv 12, Jml 2 and Disc 10 give 1000*12*2*0.9 = 21600. A NULL Konv
    // counts as 1 and a NULL Disc as 0.
    return {
        .objectName = u"FListReturBeli"_s,
        .caption = u"List Retur Pembelian"_s,
        .filterTitle = u"FILTER TGL. RETUR BELI"_s,
        .filterSetting = u"ListReturBeli"_s,
        .statement = u"Select *,"
                     " (select namasupp from tm_supplier where kodesupp=a.kodesupp ) as namasuppm,"
                     " (select nosj from tr_beli_m where transbeli=a.transbeli and nobeli=a.nobeli) as NoSj"
                     " from tr_retbeli_m a"_s,
        .dateColumn = u"a.tglretb"_s,
        .keyField = u"NoRetB"_s,
        .columns = {C(u"NoRetB"_s, u"No Retur"_s, 12),
                    C(u"TglRetB"_s, u"Tgl Retur"_s, 11, u"dd/mm/yyyy"_s),
                    C(u"NoBeli"_s, u"No. Pembelian"_s, 12),
                    C(u"NoSj"_s, u"No. Nota"_s, 14),
                    C(u"Nilai"_s, u"Nilai"_s, 12, u"#,##0"_s).grouped(u"Nota Pembelian"_s),
                    C(u"Sisa"_s, u"Sisa"_s, 12, u"#,##0"_s).grouped(u"Nota Pembelian"_s),
                    C(u"KodeSupp"_s, u"Kode"_s, 10).grouped(u"Supplier"_s),
                    C(u"namasuppm"_s, u"Nama"_s, 25).grouped(u"Supplier"_s),
                    C(u"Keterangan"_s, u"Keterangan"_s, 20)},
        .frozenColumns = 2,
        // A purchase return's Disc is a percent of the price per base unit.
        .detailStatement = u"select * ,Harga*IFNULL(Konv,1)*Jml*(1-IFNULL(Disc,0)/100) as total\n"
                           "from tr_retbeli_d \nwhere NoRetB=:NoRetB\norder by itemretb"_s,
        .detailKeys = {u"NoRetB"_s},
        .detailColumns = {C(u"ItemRetB"_s, u"No"_s, 4),
                          C(u"NoBeli"_s, u"No Pembelian"_s, 12),
                          C(u"ItemBeli"_s, u"Item Beli"_s, 5),
                          C(u"KodeBrg"_s, u"Kode Brg"_s, 15),
                          C(u"Jml"_s, u"Jumlah"_s, 9, u"#,##0.00"_s),
                          C(u"Satuan"_s, u"Satuan"_s, 7),
                          C(u"Harga"_s, u"Harga"_s, 11, u"#,##0"_s),
                          C(u"Disc"_s, u"Diskon"_s, 8, u"#,##0.00"_s),
                          C(u"total"_s, u"Total"_s, 12, u"#,##0"_s),
                          C(u"KodeGd"_s, u"Kode Gd"_s, 6)},
    };
}

} // namespace

TFListReturBeli::TFListReturBeli(QWidget *parent) : masterdata::DocumentList(parent, returBeliList())
{
    // The base class keeps the address of the member, so NoRetBTerpilih has to stay a member of
    // the list object.
    bindResults({&NoRetBTerpilih});
}

} // namespace purchasing
