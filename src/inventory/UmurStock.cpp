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

// The receipts' order within a stock row: newest first (by `date`, an
// expression over the row's date; the date itself when empty), then by
// number, kind and line, so that ties fall the same way every time.
QString newestFirst(const QString &alias, const QString &date = {})
{
    const QString d = date.isEmpty() ? alias + u".TglBeli"_s : date;
    return u"%2 IS NULL, %2 DESC, CAST(%1.NoBeli AS CHAR) DESC, %1.JenisTrans, %1.Baris"_s.arg(alias, d);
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

// The first rows' item range on `column`; empty without one.
QString itemsUpTo(const AgeFilter &f, const QString &column, AgeStatement &st)
{
    if (f.upToItem.isEmpty())
        return {};
    st.values.insert(u"upto"_s, f.upToItem);
    return u" AND "_s + column + u" <= :upto"_s;
}

// Every receipt of the six kinds, one row per document line but for those
// of a cancelled document: KodeBrg, KodeGD, JenisTrans, TglBeli, NoBeli,
// Baris, KodeSupp, NamaSupp, Jml, Harga; quantities of purchases and
// transfers in base units, their prices per base unit. With `withStockRows`
// each row also carries Sisa 0, and every stock row above 0 comes once more
// as a row of its own (Sisa 1, no receipt): the place of what no receipt
// covers. The first rows' item range goes into every source, so that each
// reads only those items' lines by its item index.
QString receipts(const AgeFilter &f, const QString &sharedDatabase, const QString &cabang, bool withStockRows,
                 AgeStatement &st)
{
    QString shared = sharedDatabase;
    shared.replace(u'`', u"``"_s);
    const QString mc = u"`%1`.tr_mutasicabang"_s.arg(shared);
    const QString bm = u"`%1`.tr_belimaklon"_s.arg(shared);
    st.values.insert(u"cabang"_s, cabang);
    const auto upTo = [&](const QString &column) { return itemsUpTo(f, column, st); };
    const QString sisa = withStockRows ? u", 0"_s : QString();
    QString sql =
        u"SELECT d.KodeBrg, d.KodeGd AS KodeGD, 'BT' AS JenisTrans, m.TglBeli, m.NoBeli, d.ItemBeli AS Baris, "
        "m.KodeSupp, m.NamaSupp, d.Jml * IFNULL(NULLIF(d.Konv, 0), 1) AS Jml, d.Harga / IFNULL(NULLIF(d.Konv, 0), 1) AS Harga%6 "
        "FROM tr_beli_d d JOIN tr_beli_m m ON m.TransBeli = d.TransBeli AND m.NoBeli = d.NoBeli WHERE %3%4 "
        "UNION ALL SELECT m.KodeProduk, m.KodeGD, 'HP', m.TglProduksi, m.NoProduksi, 0, 'GD01', 'Produksi', m.JmlProduksi, "
        "IF(IFNULL(m.JmlProduksi, 0) = 0, 0, ROUND(m.Nilai / m.JmlProduksi, 2))%7 FROM tr_hasilproduksi_m m WHERE 1 = 1%5 "
        "UNION ALL SELECT d.KodeBrg, d.KodeGdTujuan, 'MG', m.TglPindahGd, m.NoPindahGd, d.ItemDet, d.KodeGdAsal, "
        "IF(d.KodeGdAsal = 'GD', 'Mutasi Gudang Penjualan', 'Mutasi Gudang Produksi'), "
        "d.Jumlah * IFNULL(NULLIF(d.Konv, 0), 1), IF(d.KodeGdAsal = 'GD', d.HargaJual, d.HargaAVG) / IFNULL(NULLIF(d.Konv, 0), 1)%7 "
        "FROM tr_pindahgd_d d STRAIGHT_JOIN tr_pindahgd_m m ON m.NoPindahGd = d.NoPindahGd WHERE %3%4 "
        "UNION ALL SELECT d.KodeBrg, 'GD', 'MC', m.TglTerima, m.NoMutasi, d.NoItem, 'GD', m.CabangAsal, "
        "d.Jml * IFNULL(NULLIF(d.Konv, 0), 1), d.Harga / IFNULL(NULLIF(d.Konv, 0), 1)%7 "
        "FROM %1_d d JOIN %1_m m ON m.NoMutasi = d.NoMutasi "
        "WHERE m.StatusMutasi = 'Terkunci' AND m.CabangTujuan = :cabang%4 "
        "UNION ALL SELECT d.KodeBrg, d.KodeGD, 'BM', m.TglBeliMaklon, m.NoBeliMaklon, d.ItemBeliMaklon, 'GD', m.CabangAsal, "
        "d.Jml, d.HargaJual%7 FROM %2_d d JOIN %2_m m ON m.NoBeliMaklon = d.NoBeliMaklon "
        "WHERE m.CabangAsal = 'DSV' AND m.CabangTujuan = :cabang%4 "
        "UNION ALL SELECT d.KodeBrg, d.KodeGd, 'KS', m.TglKoreksi, m.NoKoreksi, d.ItemDet, 'GD', 'Koreksi', d.SelisihLebih, d.Harga%7 "
        "FROM tr_koreksistc_d d JOIN tr_koreksistc_m m ON m.NoKoreksi = d.NoKoreksi WHERE m.JenisKoreksi = 'Tambah'%4"_s
            .arg(mc, bm, notCancelled(u"m.TglBatal"_s), upTo(u"d.KodeBrg"_s), upTo(u"m.KodeProduk"_s),
                 withStockRows ? u", 0 AS Sisa"_s : QString(), sisa);
    if (withStockRows)
        sql += u" UNION ALL SELECT s.KodeBrg, s.KodeGd, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1 "
               "FROM tm_stockbrg s WHERE s.StockAkhir > 0"_s + upTo(u"s.KodeBrg"_s);
    return sql;
}

// "Umur >=": a receipt of `date` old enough to be matched; empty without
// the filter, which leaves out younger receipts before the matching.
QString oldEnough(const AgeFilter &f, const QString &date, AgeStatement &st)
{
    if (f.umurMin <= 0)
        return {};
    st.values.insert(u"umur"_s, f.umurMin);
    return u"DATEDIFF(CURDATE(), %1) >= :umur"_s.arg(date);
}

// The stock rows with their receipts, unordered (see ageStatement).
AgeStatement stockReceipts(const AgeFilter &f, const QString &sharedDatabase, const QString &cabang)
{
    AgeStatement st;
    const QString r = receipts(f, sharedDatabase, cabang, false, st);
    QString join = u"r.KodeBrg = s.KodeBrg AND r.KodeGD = s.KodeGd"_s;
    if (const QString old = oldEnough(f, u"r.TglBeli"_s, st); !old.isEmpty())
        join += u" AND "_s + old;
    const QString where = stockRowConditions(f, st.values) + itemsUpTo(f, u"s.KodeBrg"_s, st);
    st.sql = u"SELECT b.DivisiBrg, b.KodeBrg, b.NamaBrg, b.Kondisi, b.KodeGol, g.NamaGol, b.GudangBrg, s.KodeGd AS KodeGD, "
             "b.Satuan, CAST(b.HargaAvg AS DECIMAL(19,2)) AS HargaAvg, ROUND(s.StockAkhir, 2) AS StockSkrg, "
             "DATEDIFF(CURDATE(), r.TglBeli) AS UmurBrg, r.JenisTrans, r.TglBeli, r.NoBeli, r.Baris, r.KodeSupp, r.NamaSupp, "
             "r.Jml, r.Harga, f.SafetyStock, f.ROP, f.JenisBuffer "
             "FROM tm_stockbrg s JOIN tm_barang b ON b.KodeBrg = s.KodeBrg "
             "LEFT JOIN tm_golongan g ON g.KodeGol = b.KodeGol "
             "LEFT JOIN ("_s + r + u") r ON "_s + join +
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
    AgeStatement st;
    const QString r = receipts(f, sharedDatabase, cabang, true, st);
    // The stock rows whose receipts are matched: above 0, in the first rows'
    // range, of the item and warehouse asked for. The item's own conditions
    // are the report's (below); only a filter on the item's columns joins
    // the items here too, so that no other item's receipts are matched.
    QString stockRows = u"s.StockAkhir > 0"_s + itemsUpTo(f, u"s.KodeBrg"_s, st);
    if (!f.KodeBrg.isEmpty())
        stockRows += u" AND s.KodeBrg = :kode"_s;
    if (!f.KodeGd.isEmpty())
        stockRows += u" AND s.KodeGd = :gd"_s;
    const bool itemFilter = !f.KodeGol.isEmpty() || !f.GudangBrg.isEmpty() || !f.Divisi.trimmed().isEmpty() ||
                            (!f.Kondisi.isEmpty() && f.Kondisi != u"Semua");
    QString younger = oldEnough(f, u"r.TglBeli"_s, st);
    if (!younger.isEmpty())
        younger = u" AND (r.Sisa = 1 OR "_s + younger + u")"_s;
    const QString where = stockRowConditions(f, st.values) + itemsUpTo(f, u"s.KodeBrg"_s, st);
    // Per stock row, in exact decimals, narrow: each receipt's quantity in
    // ten-thousandths (`Qty`), as the report shows it, its age and bucket;
    // then the stock row's own row (Sisa 1) after its receipts. The receipts
    // before each row (`Sebelum`) are counted only above 0, so the stock
    // row's own row holds all of them.
    const QString rows =
        u"SELECT s.KodeBrg, s.KodeGd AS KodeGD, r.Sisa, r.JenisTrans, r.TglBeli, r.NoBeli, r.Baris, r.KodeSupp, "
        "r.NamaSupp, r.Harga, CAST(r.Jml AS DECIMAL(19,4)) AS Qty, ROUND(s.StockAkhir, 2) AS Stock, "
        "DATEDIFF(CURDATE(), r.TglBeli) AS Umur, IF(r.Sisa, 7, %1) AS Kolom "
        "FROM (%2) r STRAIGHT_JOIN tm_stockbrg s ON s.KodeBrg = r.KodeBrg AND s.KodeGd = r.KodeGD%3 WHERE %4%5"_s.arg(
            limits.bucketOf(u"IFNULL(DATEDIFF(CURDATE(), r.TglBeli), 0)"_s), r,
            itemFilter ? u" STRAIGHT_JOIN tm_barang b ON b.KodeBrg = s.KodeBrg"_s : QString(),
            itemFilter ? where : stockRows, younger);
    const QString matched =
        u"SELECT a.*, IFNULL(SUM(IF(a.Qty > 0, a.Qty, 0)) OVER (PARTITION BY a.KodeBrg, a.KodeGD ORDER BY a.Sisa, %1 "
        "ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS Sebelum FROM (%2) a"_s.arg(newestFirst(u"a"_s), rows);
    // What shows: a receipt that covers some of the stock, with what it
    // covers, and a stock row's own row while something is left uncovered.
    const QString jml = u"IF(w.Sisa, w.Stock - w.Sebelum, LEAST(w.Qty, w.Stock - w.Sebelum))"_s;
    const QString qty = u"CAST(%1 AS DECIMAL(19,4))"_s.arg(jml);
    // A whole number of a quantity above 0, halves to the even one.
    const QString whole = u"CAST(IF(%1 - FLOOR(%1) = 0.5, FLOOR(%1) + MOD(FLOOR(%1), 2), ROUND(%1)) AS SIGNED)"_s.arg(qty);
    QString buckets;
    for (int b = 1; b <= 7; ++b)
        buckets += u", IF(w.Kolom = %1, %2, 0) AS Umur%1"_s.arg(b).arg(whole);
    // The matched rows, sorted while narrow, are joined to the item's
    // columns in that order (STRAIGHT_JOIN: the items after the sort);
    // shown dates are days, which order the rows.
    st.sql =
        u"SELECT STRAIGHT_JOIN b.DivisiBrg, b.KodeBrg, b.NamaBrg, b.Kondisi, b.KodeGol, g.NamaGol, b.GudangBrg, "
        "s.KodeGd AS KodeGD, b.Satuan, w.Umur AS UmurBrg, w.JenisTrans, CAST(w.TglBeli AS DATE) AS TglBeli, w.NoBeli, "
        "CAST(w.Harga AS DECIMAL(19,4)) AS Harga, CAST(IF(w.Sisa, 0, w.Harga * %1) AS DECIMAL(19,4)) AS Total, "
        "w.KodeSupp, w.NamaSupp, %2 AS Jml, CAST(CAST(b.HargaAvg AS DECIMAL(19,2)) AS DECIMAL(19,4)) AS HargaAvg, "
        "CAST(CAST(b.HargaAvg AS DECIMAL(19,2)) * %1 AS DECIMAL(19,4)) AS NilaiAvg, f.JenisBuffer, "
        "CAST(f.SafetyStock AS DECIMAL(19,4)) AS SafetyStock, CAST(f.ROP AS DECIMAL(19,4)) AS ROP%3 "
        "FROM (SELECT v.* FROM (%4) v WHERE v.Sebelum < v.Stock AND (v.Sisa = 1 OR v.Qty > 0)) w "
        "JOIN tm_stockbrg s ON s.KodeBrg = w.KodeBrg AND s.KodeGd = w.KodeGD JOIN tm_barang b ON b.KodeBrg = s.KodeBrg "
        "LEFT JOIN tm_golongan g ON g.KodeGol = b.KodeGol LEFT JOIN tr_bufferstock f ON f.KodeBrg = b.KodeBrg "
        "WHERE %5 ORDER BY w.KodeBrg, w.KodeGD, w.Sisa, %6"_s.arg(
            jml, qty, buckets, matched, where, newestFirst(u"w"_s, u"CAST(w.TglBeli AS DATE)"_s));
    // The whole branch's receipts outgrow the server's memory for temporary
    // tables at each of the three steps (the receipts, the window, the
    // matched rows): each would be filled in memory up to that limit and
    // then copied to disk. Built on disk from the start they cost less, and
    // the time no longer depends on how the server's memory was left.
    if (f.upToItem.isEmpty())
        st.sql = u"SET STATEMENT tmp_memory_table_size = 0 FOR "_s + st.sql;
    return st;
}

QString firstRowsEnd(db::Connection &connection, const AgeFilter &f, int stockRows)
{
    // The stock rows alone, in the report's order.
    QVariantMap values;
    const QString where = stockRowConditions(f, values);
    db::Query q(connection, u"SELECT s.KodeBrg FROM tm_stockbrg s JOIN tm_barang b ON b.KodeBrg = s.KodeBrg WHERE "_s +
                                where + u" ORDER BY s.KodeBrg, s.KodeGd LIMIT 1 OFFSET %1"_s.arg(std::max(stockRows - 1, 0)));
    q.bind(values);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

} // namespace inventory
