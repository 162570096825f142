#include "purchasing/ListPembelian.h"

#include "platform/db/Values.h"
#include "platform/ui/DbGrid.h"
#include "trade/SaleLists.h"

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

// What is left of a purchase after its returns, in quantities.
const QString kJmlSisa = trade::unreturnedQuantity(u"tr_beli_d"_s, u"transbeli"_s, u"nobeli"_s);

// The purchases with what is left of them and their supplier's current
// name, address and city; `from` is the purchase table with its alias.
QString pembelianStatement(const QString &from)
{
    return u"Select a.*, "_s + kJmlSisa + u" as jmlsisa, b.namasuppm, b.alamat, b.kota from "_s + from
           // the supplier's columns under names of their own, so that a
           // caller's condition on the purchase's columns stays unambiguous
           + u" left join (select KodeSupp as KodeSuppM, NamaSupp as namasuppm, Alamat as alamat, Kota as kota"
             " from tm_supplier) b on b.KodeSuppM=a.KodeSupp"_s;
}

masterdata::DocumentListDescription pembelianList()
{
    using C = ui::Column;
    return {
        .objectName = u"FlistPembelian"_s,
        .caption = u"List Pembelian"_s,
        .filterTitle = u"FILTER TGL. BELI"_s,
        .filterSetting = u"ListBeli"_s,
        // One month of a large branch is found by its dates, not by walking
        // every purchase in number order.
        .periodStatement = pembelianStatement(u"tr_beli_m a IGNORE INDEX FOR ORDER BY (ix_tr_beli_m_no, PRIMARY)"_s),
        .statement = pembelianStatement(u"tr_beli_m a"_s),
        .dateColumn = u"a.TglBeli"_s,
        .keyField = u"NoBeli"_s,
        .columns = {C(u"NoBeli"_s, u"NO. PEMBELIAN"_s, 13),
                    C(u"TglBeli"_s, u"TGL. BELI"_s, 11, u"dd/mm/yyyy"_s),
                    C(u"NoSJ"_s, u"NO. NOTA"_s, 14),
                    C(u"Nilai"_s, u"Total Bayar"_s, 13, u"#,##0"_s).grouped(u"NOTA"_s),
                    C(u"Sisa"_s, u"Sisa Bayar"_s, 13, u"#,##0"_s).grouped(u"NOTA"_s),
                    C(u"KodeSupp"_s, u"KODE"_s, 10).grouped(u"SUPPLIER"_s),
                    C(u"namasuppm"_s, u"NAMA"_s, 25).grouped(u"SUPPLIER"_s),
                    C(u"Keterangan"_s, u"KETERANGAN"_s, 30)},
        .frozenColumns = 1,
        .detailStatement = u"select * from tr_beli_d where NoBeli=:NoBeli order by itembeli"_s,
        .detailKeys = {u"NoBeli"_s},
        .detailColumns = {C(u"ItemBeli"_s, u"No"_s, 4),
                          C(u"KodeBrg"_s, u"Kode Barang"_s, 15),
                          C(u"NamaBrg"_s, u"Nama Barang"_s, 30),
                          C(u"KodeGd"_s, u"Gudang"_s, 6),
                          C(u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s),
                          C(u"Disc"_s, u"Diskon"_s, 7, u"#,##0.00"_s),
                          C(u"Jml"_s, u"Jumlah"_s, 9, u"#,##0.00"_s),
                          C(u"Satuan"_s, u"Satuan"_s, 7),
                          C(u"total"_s, u"total"_s, 13, u"#,##0"_s),
                          C(u"Diretur"_s, u"Diretur"_s, 8, u"#,##0.00"_s)},
        .lineChoice = true,
        // A branch holds hundreds of thousands of purchases.
        .paged = true,
        .orderKey = {u"TransBeli"_s},
        .fieldExpressions = {{u"namasuppm"_s, u"b.namasuppm"_s}, {u"alamat"_s, u"b.alamat"_s}, {u"kota"_s, u"b.kota"_s}},
        .filterButton = false,
    };
}

} // namespace

TFlistPembelian::TFlistPembelian(QWidget *parent) : masterdata::DocumentList(parent, pembelianList())
{
    bindResults({&NoBeliTerpilih});
}

QStringList TFlistPembelian::conditions() const
{
    QStringList c;
    if (HanyaSisa)
        c << kJmlSisa + u" > 0"_s;
    if (!KondisiTambahan.trimmed().isEmpty())
        c << u'(' + KondisiTambahan + u')';
    return c;
}

void TFlistPembelian::takePurchase()
{
    using db::values::toCurrency;
    PurchaseChoice &p = PembelianTerpilih;
    p = PurchaseChoice{};
    p.TransBeli = rowText(u"TransBeli"_s);
    p.Nilai = toCurrency(rowValue(u"Nilai"_s));
    p.Sisa = toCurrency(rowValue(u"Sisa"_s));
    p.Valas = rowText(u"Valas"_s);
    p.ExRate = toCurrency(rowValue(u"ExRate"_s));
    p.PPN = rowValue(u"PPN"_s).toDouble();
    p.DiscRp = toCurrency(rowValue(u"DiscRp"_s));
    p.Tambahan = toCurrency(rowValue(u"Tambahan"_s));
    p.Keterangan = rowText(u"Keterangan"_s);
    p.KodeSupp = rowText(u"KodeSupp"_s);
    p.namasuppm = rowText(u"namasuppm"_s);
    p.alamat = rowText(u"alamat"_s);
    p.kota = rowText(u"kota"_s);
}

void TFlistPembelian::documentChosen()
{
    takePurchase();
    PembelianTerpilih.NoSJ = rowText(u"NoSJ"_s);
    DipilihDariDetil = false;
}

void TFlistPembelian::lineChosen()
{
    takePurchase();
    PembelianTerpilih.ItemBeli = int(QDetil.field(u"ItemBeli"_s).asInteger());
    DipilihDariDetil = true;
}

} // namespace purchasing
