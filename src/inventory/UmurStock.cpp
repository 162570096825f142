#include "inventory/UmurStock.h"

#include "inventory/StockCommon.h"

#include "app/SetupTable.h"

#include "platform/db/Query.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace inventory {

AgeLimits AgeLimits::read(db::Connection &connection)
{
    AgeLimits l;
    app::SetupTable setup(connection);
    for (int i = 0; i < 6; ++i)
        l.t[size_t(i)] = int(std::trunc(setup.number(u"UmurBarang"_s, u"Umur%1"_s.arg(i + 1)).toDouble()));
    return l;
}

QString AgeLimits::label(int b) const
{
    if (b <= 1)
        return u"< "_s + QString::number(t[0]);
    if (b >= 7)
        return u"> "_s + QString::number(t[5]);
    return QString::number(t[size_t(b - 2)] + 1) + u" s/d "_s + QString::number(t[size_t(b - 1)]);
}

QString AgeLimits::bucketOf(const QString &age) const
{
    QString e = u"CASE WHEN %1 < %2 THEN 1"_s.arg(age).arg(t[0]);
    for (int i = 1; i < 6; ++i)
        e += u" WHEN %1 <= %2 THEN %3"_s.arg(age).arg(t[size_t(i)]).arg(i + 1);
    return e + u" ELSE 7 END"_s;
}

namespace {

// The receipts' order within a stock row: newest first, then by number,
// kind and line, so that ties fall the same way every time.
QString newestFirst(const QString &alias)
{
    return u"%1.TglBeli IS NULL, %1.TglBeli DESC, CAST(%1.NoBeli AS CHAR) DESC, %1.JenisTrans, %1.Baris"_s.arg(alias);
}

// The stock rows of the report: above 0, of an active item (but "H001",
// "P001"), under the filters; `s` the stock row, `b` the item.
QString stockRowConditions(const AgeFilter &f, QVariantMap &values)
{
    QString where = u"b.Aktif = 'Y' AND s.StockAkhir > 0 AND b.KodeBrg NOT IN ('H001', 'P001')"_s;
    auto equal = [&](const QString &column, const QString &name, const QString &value) {
        if (value.isEmpty())
            return;
        where += u" AND "_s + column + u" = :"_s + name;
        values.insert(name, value);
    };
    equal(u"b.KodeGol"_s, u"gol"_s, f.KodeGol);
    equal(u"b.KodeBrg"_s, u"kode"_s, f.KodeBrg);
    equal(u"s.KodeGd"_s, u"gd"_s, f.KodeGd);
    equal(u"b.GudangBrg"_s, u"gudangbrg"_s, f.GudangBrg);
    equal(u"b.DivisiBrg"_s, u"divisi"_s, f.Divisi.trimmed());
    if (f.Kondisi != u"Semua")
        equal(u"b.Kondisi"_s, u"kondisi"_s, f.Kondisi);
    return where;
}

// The stock rows with their receipts, unordered (see ageStatement).
AgeStatement stockReceipts(const AgeFilter &f, const QString &sharedDatabase, const QString &cabang)
{
    QString shared = sharedDatabase;
    shared.replace(u'`', u"``"_s);
    const QString mc = u"`%1`.tr_mutasicabang"_s.arg(shared);
    const QString bm = u"`%1`.tr_belimaklon"_s.arg(shared);
    AgeStatement st;
    st.values.insert(u"cabang"_s, cabang);
    // The first rows: the item range goes into every source, so that each
    // reads only those items' lines by its item index.
    const auto upTo = [&](const QString &column) {
        return f.upToItem.isEmpty() ? QString() : u" AND "_s + column + u" <= :upto"_s;
    };
    if (!f.upToItem.isEmpty())
        st.values.insert(u"upto"_s, f.upToItem);
    // Quantities of purchases and transfers in base units, their prices per
    // base unit; every line of a document is a receipt of its own, but for
    // those of a cancelled document.
    const QString receipts =
        u"SELECT d.KodeBrg, d.KodeGd AS KodeGD, 'BT' AS JenisTrans, m.TglBeli, m.NoBeli, d.ItemBeli AS Baris, "
        "m.KodeSupp, m.NamaSupp, d.Jml * IFNULL(NULLIF(d.Konv, 0), 1) AS Jml, d.Harga / IFNULL(NULLIF(d.Konv, 0), 1) AS Harga "
        "FROM tr_beli_d d JOIN tr_beli_m m ON m.TransBeli = d.TransBeli AND m.NoBeli = d.NoBeli WHERE %3%4 "
        "UNION ALL SELECT m.KodeProduk, m.KodeGD, 'HP', m.TglProduksi, m.NoProduksi, 0, 'GD01', 'Produksi', m.JmlProduksi, "
        "IF(IFNULL(m.JmlProduksi, 0) = 0, 0, ROUND(m.Nilai / m.JmlProduksi, 2)) FROM tr_hasilproduksi_m m WHERE 1 = 1%5 "
        "UNION ALL SELECT d.KodeBrg, d.KodeGdTujuan, 'MG', m.TglPindahGd, m.NoPindahGd, d.ItemDet, d.KodeGdAsal, "
        "IF(d.KodeGdAsal = 'GD', 'Mutasi Gudang Penjualan', 'Mutasi Gudang Produksi'), "
        "d.Jumlah * IFNULL(NULLIF(d.Konv, 0), 1), IF(d.KodeGdAsal = 'GD', d.HargaJual, d.HargaAVG) / IFNULL(NULLIF(d.Konv, 0), 1) "
        "FROM tr_pindahgd_d d STRAIGHT_JOIN tr_pindahgd_m m ON m.NoPindahGd = d.NoPindahGd WHERE %3%4 "
        "UNION ALL SELECT d.KodeBrg, 'GD', 'MC', m.TglTerima, m.NoMutasi, d.NoItem, 'GD', m.CabangAsal, "
        "d.Jml * IFNULL(NULLIF(d.Konv, 0), 1), d.Harga / IFNULL(NULLIF(d.Konv, 0), 1) "
        "FROM %1_d d JOIN %1_m m ON m.NoMutasi = d.NoMutasi "
        "WHERE m.StatusMutasi = 'Terkunci' AND m.CabangTujuan = :cabang%4 "
        "UNION ALL SELECT d.KodeBrg, d.KodeGD, 'BM', m.TglBeliMaklon, m.NoBeliMaklon, d.ItemBeliMaklon, 'GD', m.CabangAsal, "
        "d.Jml, d.HargaJual FROM %2_d d JOIN %2_m m ON m.NoBeliMaklon = d.NoBeliMaklon "
        "WHERE m.CabangAsal = 'DSV' AND m.CabangTujuan = :cabang%4 "
        "UNION ALL SELECT d.KodeBrg, d.KodeGd, 'KS', m.TglKoreksi, m.NoKoreksi, d.ItemDet, 'GD', 'Koreksi', d.SelisihLebih, d.Harga "
        "FROM tr_koreksistc_d d JOIN tr_koreksistc_m m ON m.NoKoreksi = d.NoKoreksi WHERE m.JenisKoreksi = 'Tambah'%4"_s
            .arg(mc, bm, notCancelled(u"m.TglBatal"_s), upTo(u"d.KodeBrg"_s), upTo(u"m.KodeProduk"_s));

    QString join = u"r.KodeBrg = s.KodeBrg AND r.KodeGD = s.KodeGd"_s;
    if (f.umurMin > 0) {
        // Younger receipts are left out before the matching.
        join += u" AND DATEDIFF(CURDATE(), r.TglBeli) >= :umur"_s;
        st.values.insert(u"umur"_s, f.umurMin);
    }
    const QString where = stockRowConditions(f, st.values) + upTo(u"s.KodeBrg"_s);
    st.sql = u"SELECT b.DivisiBrg, b.KodeBrg, b.NamaBrg, b.Kondisi, b.KodeGol, g.NamaGol, b.GudangBrg, s.KodeGd AS KodeGD, "
             "b.Satuan, CAST(b.HargaAvg AS DECIMAL(19,2)) AS HargaAvg, ROUND(s.StockAkhir, 2) AS StockSkrg, "
             "DATEDIFF(CURDATE(), r.TglBeli) AS UmurBrg, r.JenisTrans, r.TglBeli, r.NoBeli, r.Baris, r.KodeSupp, r.NamaSupp, "
             "r.Jml, r.Harga, f.SafetyStock, f.ROP, f.JenisBuffer "
             "FROM tm_stockbrg s JOIN tm_barang b ON b.KodeBrg = s.KodeBrg "
             "LEFT JOIN tm_golongan g ON g.KodeGol = b.KodeGol "
             "LEFT JOIN ("_s + receipts + u") r ON "_s + join +
             u" LEFT JOIN tr_bufferstock f ON f.KodeBrg = b.KodeBrg WHERE "_s + where;
    return st;
}

} // namespace

AgeStatement ageStatement(const AgeFilter &f, const QString &sharedDatabase, const QString &cabang)
{
    AgeStatement st = stockReceipts(f, sharedDatabase, cabang);
    st.sql += u" ORDER BY s.KodeBrg, s.KodeGd, "_s + newestFirst(u"r"_s);
    return st;
}

AgeStatement ageReportStatement(const AgeFilter &f, const AgeLimits &limits, const QString &sharedDatabase,
                                const QString &cabang)
{
    AgeStatement st = stockReceipts(f, sharedDatabase, cabang);
    const QString order = newestFirst(u"a"_s);
    // Per stock row, in exact decimals: each receipt's quantity in
    // ten-thousandths (`Qty`), as the report shows it; the receipts newer
    // than each one (`Sebelum`) and all of them (`Semua`), counted only
    // above 0.
    const QString matched =
        u"SELECT a.*, "
        "IFNULL(SUM(IF(a.Qty > 0, a.Qty, 0)) OVER (PARTITION BY a.KodeBrg, a.KodeGD ORDER BY %1 "
        "ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS Sebelum, "
        "ROW_NUMBER() OVER (PARTITION BY a.KodeBrg, a.KodeGD ORDER BY %1) AS Nomor, "
        "IFNULL(SUM(IF(a.Qty > 0, a.Qty, 0)) OVER (PARTITION BY a.KodeBrg, a.KodeGD), 0) AS Semua "
        "FROM (SELECT l.*, CAST(l.Jml AS DECIMAL(19,4)) AS Qty FROM (%2) l) a"_s.arg(order, st.sql);
    // Each stock row's first row once more (k.Sisa = 1) carries what no
    // receipt covers; a receipt row (k.Sisa = 0) what it covers.
    const QString jml = u"IF(k.Sisa, x.StockSkrg - x.Semua, LEAST(x.Qty, x.StockSkrg - x.Sebelum))"_s;
    // A whole number of a quantity above 0, halves to the even one.
    const QString whole = u"CAST(IF(y.Jml - FLOOR(y.Jml) = 0.5, FLOOR(y.Jml) + MOD(FLOOR(y.Jml), 2), ROUND(y.Jml)) AS SIGNED)"_s;
    QString buckets;
    for (int b = 1; b <= 7; ++b)
        buckets += u", IF(y.Kolom = %1, %2, 0) AS Umur%1"_s.arg(b).arg(whole);
    st.sql =
        u"SELECT y.DivisiBrg, y.KodeBrg, y.NamaBrg, y.Kondisi, y.KodeGol, y.NamaGol, y.GudangBrg, y.KodeGD, y.Satuan, "
        "y.UmurBrg, y.JenisTrans, y.TglBeli, y.NoBeli, y.Harga, y.Total, y.KodeSupp, y.NamaSupp, y.Jml, y.HargaAvg, "
        "y.NilaiAvg, y.JenisBuffer, y.SafetyStock, y.ROP%1 FROM ("
        "SELECT x.DivisiBrg, x.KodeBrg, x.NamaBrg, x.Kondisi, x.KodeGol, x.NamaGol, x.GudangBrg, x.KodeGD, x.Satuan, "
        "IF(k.Sisa, NULL, x.UmurBrg) AS UmurBrg, IF(k.Sisa, NULL, x.JenisTrans) AS JenisTrans, "
        "CAST(IF(k.Sisa, NULL, x.TglBeli) AS DATE) AS TglBeli, IF(k.Sisa, NULL, x.NoBeli) AS NoBeli, "
        "CAST(IF(k.Sisa, NULL, x.Harga) AS DECIMAL(19,4)) AS Harga, "
        "CAST(IF(k.Sisa, 0, x.Harga * %2) AS DECIMAL(19,4)) AS Total, "
        "IF(k.Sisa, NULL, x.KodeSupp) AS KodeSupp, IF(k.Sisa, NULL, x.NamaSupp) AS NamaSupp, "
        "CAST(%2 AS DECIMAL(19,4)) AS Jml, CAST(x.HargaAvg AS DECIMAL(19,4)) AS HargaAvg, "
        "CAST(x.HargaAvg * %2 AS DECIMAL(19,4)) AS NilaiAvg, x.JenisBuffer, "
        "CAST(x.SafetyStock AS DECIMAL(19,4)) AS SafetyStock, CAST(x.ROP AS DECIMAL(19,4)) AS ROP, "
        "IF(k.Sisa, 7, %3) AS Kolom, k.Sisa, x.Baris "
        "FROM (%4) x JOIN (SELECT 0 AS Sisa UNION ALL SELECT 1) k "
        "ON IF(k.Sisa = 0, x.Qty > 0 AND x.Sebelum < x.StockSkrg, x.Nomor = 1 AND x.Semua < x.StockSkrg)"
        ") y ORDER BY y.KodeBrg, y.KodeGD, y.Sisa, %5"_s.arg(buckets, jml, limits.bucketOf(u"IFNULL(x.UmurBrg, 0)"_s),
                                                              matched, newestFirst(u"y"_s));
    return st;
}

QString firstRowsEnd(db::Connection &connection, const AgeFilter &f, int stockRows)
{
    // The stock rows alone, in the report's order.
    QVariantMap values;
    const QString where = stockRowConditions(f, values);
    db::Query q(connection, u"SELECT s.KodeBrg FROM tm_stockbrg s JOIN tm_barang b ON b.KodeBrg = s.KodeBrg WHERE "_s +
                                where + u" ORDER BY s.KodeBrg, s.KodeGd LIMIT 1 OFFSET %1"_s.arg(std::max(stockRows - 1, 0)));
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

} // namespace inventory
