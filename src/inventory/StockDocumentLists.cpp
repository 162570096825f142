/*
 * Describes three pick lists of stored stock documents as data, and leaves the querying and
 * display to the base document list. Each list's constructor builds its description, with
 * withItemLines adding the statement that fetches a document's lines by its number.
 * StockDocumentList ties the chosen number to NoPilihan and turns the caller's KondisiTambahan
 * into a condition for the base. The caller therefore sets KondisiTambahan before showing the list
 * and reads NoPilihan afterwards.
 */
#include "inventory/StockDocumentLists.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

using C = ui::Column;

// Read at each call, so a list follows the warehouse that is set when the list is built.
QString pcWarehouse()
{
    return app::mainFields().KodeGD;
}

// `own` with its lines from the table `lines`, with their items' names, by
// the document's number.
masterdata::DocumentListDescription withItemLines(masterdata::DocumentListDescription own, const QString &lines)
{
    // The key field serves twice, as the column of the lines table and as the name of the
    // parameter: for NoKoreksi the condition reads "d.NoKoreksi = :NoKoreksi". It must therefore
    // have the same name in the header and lines tables. The join is an inner one, so a line
    // appears only if its item is in tm_barang.
    own.detailStatement = u"select d.*, b.namabrg from %1 d join tm_barang b on b.KodeBrg = d.KodeBrg"
                          u" where d.%2 = :%2 order by d.%2, d.ItemDet"_s.arg(lines, own.keyField);
    own.detailKeys = {own.keyField};
    return own;
}

// The date column carries the header alias "a." of the statement, but the key field must stay
// bare: withItemLines puts "d." and ":" in front of it, and "a.NoKoreksi" would break both. The
// warehouse is a column of the lines here, so one correction can name several.
masterdata::DocumentListDescription koreksiList()
{
    return withItemLines({
        .objectName = u"FlistKoreksiStock"_s,
        .caption = u"List Koreksi Stock"_s,
        .filterTitle = u"FILTER TGL. KOREKSI"_s,
        .filterSetting = u"ListMutasiGudang"_s,
        .statement = u"select a.* from tr_koreksistc_m a"_s,
        .dateColumn = u"a.tglkoreksi"_s,
        .keyField = u"NoKoreksi"_s,
        .columns = {C(u"NoKoreksi"_s, u"NoKoreksi"_s, 12), C(u"TglKoreksi"_s, u"Tgl Koreksi"_s, 11, u"dd/mm/yyyy"_s),
                    C(u"Keterangan"_s, u"Keterangan"_s, 40)},
        .detailColumns = {C(u"ItemDet"_s, u"Item"_s, 4), C(u"NoKoreksi"_s, u"NoKoreksi"_s, 12),
                          C(u"KodeBrg"_s, u"Kode Barang"_s, 15), C(u"namabrg"_s, u"Nama Barang"_s, 30),
                          C(u"JmlSebelum"_s, u"JmlSebelum"_s, 10, u"#,##0.00"_s),
                          C(u"JmlSesudah"_s, u"JmlSesudah"_s, 10, u"#,##0.00"_s), C(u"Satuan"_s, u"Satuan"_s, 6),
                          C(u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s), C(u"KodeGd"_s, u"KodeGd"_s, 6)},
    }, u"tr_koreksistc_d"_s);
}

// The statement itself does not leave out cancelled documents; the TglBatal column lets the user
// tell them apart. A caller that wants only the others has to say so in KondisiTambahan.
masterdata::DocumentListDescription barangRusakList()
{
    return withItemLines({
        .objectName = u"FListBarangRusak"_s,
        .caption = u"List Barang Rusak"_s,
        .filterTitle = u"FILTER TGL. BARANG RUSAK"_s,
        .filterSetting = u"ListMutasiGudang"_s,
        .statement = u"select a.* from tr_buanggd_m a"_s,
        .dateColumn = u"a.tglBuangGd"_s,
        .keyField = u"NoBuangGd"_s,
        .columns = {C(u"NoBuangGd"_s, u"NoBuangGd"_s, 12), C(u"TglBuangGd"_s, u"TglBuangGd"_s, 11, u"dd/mm/yyyy"_s),
                    C(u"Keterangan"_s, u"Keterangan"_s, 40), C(u"TglBatal"_s, u"Tgl Batal"_s, 11, u"dd/mm/yyyy"_s)},
        .detailColumns = {C(u"ItemDet"_s, u"Item"_s, 4), C(u"KodeBrg"_s, u"Kode Barang"_s, 15),
                          C(u"namabrg"_s, u"Nama Barang"_s, 30), C(u"Jumlah"_s, u"Jumlah"_s, 9, u"#,##0"_s),
                          C(u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s), C(u"Satuan"_s, u"Satuan"_s, 6),
                          C(u"KodeGdAsal"_s, u"Gudang Asal"_s, 6)},
    }, u"tr_buanggd_d"_s);
}

// Source and target warehouse stand in the header here, so the lines do not repeat them. Headers
// and lines carry both cost (AVG) and selling-price (Jual) figures, which is why the description
// is kept in a variable and trimmed before it is returned.
masterdata::DocumentListDescription pindahGdList()
{
    masterdata::DocumentListDescription d = withItemLines({
        .objectName = u"FListPindahGd"_s,
        .caption = u"List Pindah Gudang"_s,
        .filterTitle = u"FILTER TGL. PINDAH GUDANG"_s,
        .filterSetting = u"ListBarangRusak"_s,
        .statement = u"select a.* from tr_pindahgd_m a"_s,
        .dateColumn = u"a.tglpindahgd"_s,
        .keyField = u"NoPindahGd"_s,
        .columns = {C(u"NoPindahGd"_s, u"No Pindah GD"_s, 11), C(u"TglPindahGd"_s, u"Tanggal"_s, 11, u"dd/mm/yyyy"_s),
                    C(u"KodeGDAsal"_s, u"GDAsal"_s, 6), C(u"KodeGDTujuan"_s, u"GDTujuan"_s, 6),
                    C(u"Keterangan"_s, u"Keterangan"_s, 30), C(u"TotAVG"_s, u"TotAVG"_s, 13, u"#,##0.00"_s),
                    C(u"TotJual"_s, u"TotJual"_s, 13, u"#,##0.00"_s), C(u"User"_s, u"User"_s, 8)},
        .detailColumns = {C(u"ItemDet"_s, u"Item"_s, 4), C(u"KodeBrg"_s, u"Kode Barang"_s, 15),
                          C(u"namabrg"_s, u"Nama Barang"_s, 30), C(u"HargaJual"_s, u"HargaJual"_s, 12, u"#,##0.00"_s),
                          C(u"HargaAVG"_s, u"HargaAVG"_s, 12, u"#,##0.00"_s),
                          C(u"Jumlah"_s, u"Jumlah"_s, 9, u"#,##0.00"_s), C(u"Satuan"_s, u"Satuan"_s, 6),
                          C(u"TotalJual"_s, u"TotalJual"_s, 13, u"#,##0.00"_s),
                          C(u"TotalAVG"_s, u"TotalAVG"_s, 13, u"#,##0.00"_s)},
    }, u"tr_pindahgd_d"_s);
    // A PC of the main warehouse works at cost only.
    if (pcWarehouse() == u"GD") {
        const auto drop = [](std::vector<ui::Column> &columns, const QStringList &fields) {
            // Compares whole field names, ignoring case: "TotJual" does not also remove
            // "TotalJual", so a new selling-price column has to be named below to be dropped.
            std::erase_if(columns, [&](const ui::Column &c) { return fields.contains(c.field, Qt::CaseInsensitive); });
        };
        // Only the columns go. The statements still select a.* and d.*, so the selling prices are
        // fetched but get no column.
        drop(d.columns, {u"TotJual"_s});
        drop(d.detailColumns, {u"HargaJual"_s, u"TotalJual"_s});
    }
    return d;
}

} // namespace

StockDocumentList::StockDocumentList(QWidget *parent, masterdata::DocumentListDescription description)
    : masterdata::DocumentList(parent, std::move(description))
{
    // Hands over the address of NoPilihan, a member of this class, so it is done in the body, once
    // that member has been constructed.
    bindResults({&NoPilihan});
}

QStringList StockDocumentList::conditions() const
{
    // Trimmed first, because leading blanks would keep the "and " below from being recognised.
    QString condition = KondisiTambahan.trimmed();
    // Takes off the four characters of "and ", in either case, so "and KodeGDAsal='GD'" becomes
    // "KodeGDAsal='GD'". Only the first one goes; a later "and" is part of the condition. Text
    // without the prefix passes unchanged.
    if (condition.startsWith(u"and "_s, Qt::CaseInsensitive))
        condition = condition.mid(4).trimmed();
    // An empty list, not a list holding an empty string, stands for no extra condition.
    if (condition.isEmpty())
        return {};
    return {condition};
}

TFlistKoreksiStock::TFlistKoreksiStock(QWidget *parent) : StockDocumentList(parent, koreksiList()) {}

TFListBarangRusak::TFListBarangRusak(QWidget *parent) : StockDocumentList(parent, barangRusakList()) {}

// pindahGdList runs at each construction, so whether the selling-price columns appear is settled
// then and stays so for this list.
TFListPindahGd::TFListPindahGd(QWidget *parent) : StockDocumentList(parent, pindahGdList()) {}

} // namespace inventory
