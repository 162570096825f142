#include "pos/ListReturJualR.h"

using namespace Qt::StringLiterals;

namespace pos {

namespace {

masterdata::DocumentListDescription returJualRList()
{
    using C = ui::Column;
    return {
        .objectName = u"FListReturJualR"_s,
        .caption = u"List Retur Penjualan Retail"_s,
        .filterTitle = u"FILTER TGL. RETUR JUAL"_s,
        .filterSetting = u"ListReturJual"_s,
        .statement = u"Select a.* from tr_retjualr_m a"_s,
        .dateColumn = u"a.TglRetJ"_s,
        .keyField = u"NoRetJ"_s,
        .columns = {C(u"NoRetJ"_s, u"No Retur"_s, 12),
                    C(u"TglRetJ"_s, u"Tgl Retur"_s, 11, u"dd/mm/yyyy"_s),
                    C(u"NoJual"_s, u"NoJual"_s, 12),
                    C(u"Nilai"_s, u"Nilai Retur"_s, 12, u"#,##0"_s),
                    C(u"NamaCust"_s, u"Nama"_s, 15).grouped(u"Customer"_s),
                    C(u"Alamat"_s, u"Alamat"_s, 17).grouped(u"Customer"_s),
                    C(u"Kota"_s, u"Kota"_s, 11).grouped(u"Customer"_s),
                    C(u"Keterangan"_s, u"Keterangan"_s, 20),
                    C(u"DiscRp"_s, u"DiscRp"_s, 10, u"#,##0"_s),
                    C(u"Valas"_s, u"Valas"_s, 6).grouped(u"Mata Uang"_s),
                    C(u"ExRate"_s, u"ExRate"_s, 8, u"#,##0.00"_s).grouped(u"Mata Uang"_s),
                    C(u"PPN"_s, u"PPN"_s, 6, u"#,##0.00"_s),
                    C(u"PPNRps"_s, u"PPN / Rp"_s, 10, u"#,##0"_s)},
        .frozenColumns = 2,
        .detailStatement = u"select a.*, a.Jml*(a.Harga-a.Disc) as total,"
                           " (select namabrg from tm_barang where kodebrg=a.kodebrg) as namabrg"
                           " from tr_retjualr_d a where a.NoRetJ=:NoRetJ and a.TransRetJ=:TransRetJ"
                           " order by a.itemretj"_s,
        .detailKeys = {u"NoRetJ"_s, u"TransRetJ"_s},
        .detailColumns = {C(u"ItemRetJ"_s, u"No"_s, 4),
                          C(u"NoJual"_s, u"No Jual"_s, 12),
                          C(u"KodeBrg"_s, u"Kode Brg"_s, 15),
                          C(u"namabrg"_s, u"Nama Brg"_s, 30),
                          C(u"Jml"_s, u"Jumlah"_s, 9, u"#,##0.00"_s),
                          C(u"Satuan"_s, u"Satuan"_s, 7),
                          C(u"Harga"_s, u"Harga"_s, 11, u"#,##0"_s),
                          C(u"Disc"_s, u"Diskon"_s, 8, u"#,##0"_s),
                          C(u"total"_s, u"Total"_s, 12, u"#,##0"_s),
                          C(u"KodeGd"_s, u"Kode Gd"_s, 6)},
        .results = {u"NoRetJ"_s, u"TransRetJ"_s, u"Valas"_s},
        .amounts = {u"Nilai"_s, u"Sisa"_s, u"ExRate"_s},
    };
}

} // namespace

TFListReturJualR::TFListReturJualR(QWidget *parent) : masterdata::DocumentList(parent, returJualRList())
{
    bindResults({&PilihNoRetJ, &PilihTransRetJ, &PilihValas});
    bindAmounts({&PilihNilai, &PilihSisa, &PilihExRate});
}

} // namespace pos
