#include "inventory/UmurStock.h"

#include "inventory/StockCommon.h"

#include "app/SetupTable.h"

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

int AgeLimits::bucket(int age) const
{
    if (age < t[0])
        return 1;
    for (int i = 1; i < 6; ++i)
        if (age <= t[size_t(i)])
            return i + 1;
    return 7;
}

QString AgeLimits::label(int b) const
{
    if (b <= 1)
        return u"< "_s + QString::number(t[0]);
    if (b >= 7)
        return u"> "_s + QString::number(t[5]);
    return QString::number(t[size_t(b - 2)] + 1) + u" s/d "_s + QString::number(t[size_t(b - 1)]);
}

qint64 roundHalfEven(double value)
{
    return qint64(std::nearbyint(value)); // the default rounding mode: to nearest, ties to even
}

namespace {

double round4(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

} // namespace

std::vector<AgeMatch> matchAges(const std::vector<AgeReceipt> &rows, const AgeLimits &limits)
{
    std::vector<AgeMatch> out;
    double remaining = 0;
    auto flush = [&](int last) {
        if (last >= 0 && remaining > 0)
            out.push_back({last, true, remaining, 7, roundHalfEven(remaining)});
        remaining = 0;
    };
    for (int i = 0; i < int(rows.size()); ++i) {
        const AgeReceipt &r = rows[size_t(i)];
        if (i == 0 || r.KodeBrg != rows[size_t(i - 1)].KodeBrg || r.KodeGd != rows[size_t(i - 1)].KodeGd) {
            flush(i - 1);
            remaining = round4(r.stock);
        }
        if (!r.hasReceipt || remaining <= 0 || r.jml <= 0)
            continue;
        const double jml = remaining >= r.jml ? r.jml : remaining;
        remaining = round4(remaining - jml);
        out.push_back({i, false, jml, limits.bucket(r.age), roundHalfEven(jml)});
    }
    flush(int(rows.size()) - 1);
    return out;
}

AgeStatement ageStatement(const AgeFilter &f, const QString &sharedDatabase, const QString &cabang)
{
    QString shared = sharedDatabase;
    shared.replace(u'`', u"``"_s);
    const QString mc = u"`%1`.tr_mutasicabang"_s.arg(shared);
    const QString bm = u"`%1`.tr_belimaklon"_s.arg(shared);
    // Quantities of purchases and transfers in base units, their prices per
    // base unit; every line of a document is a receipt of its own, but for
    // those of a cancelled document.
    const QString receipts =
        u"SELECT d.KodeBrg, d.KodeGd AS KodeGD, 'BT' AS JenisTrans, m.TglBeli, m.NoBeli, m.KodeSupp, m.NamaSupp, "
        "d.Jml * IFNULL(NULLIF(d.Konv, 0), 1) AS Jml, d.Harga / IFNULL(NULLIF(d.Konv, 0), 1) AS Harga "
        "FROM tr_beli_d d JOIN tr_beli_m m ON m.TransBeli = d.TransBeli AND m.NoBeli = d.NoBeli WHERE %3 "
        "UNION ALL SELECT m.KodeProduk, m.KodeGD, 'HP', m.TglProduksi, m.NoProduksi, 'GD01', 'Produksi', m.JmlProduksi, "
        "IF(IFNULL(m.JmlProduksi, 0) = 0, 0, ROUND(m.Nilai / m.JmlProduksi, 2)) FROM tr_hasilproduksi_m m "
        "UNION ALL SELECT d.KodeBrg, d.KodeGdTujuan, 'MG', m.TglPindahGd, m.NoPindahGd, d.KodeGdAsal, "
        "IF(d.KodeGdAsal = 'GD', 'Mutasi Gudang Penjualan', 'Mutasi Gudang Produksi'), "
        "d.Jumlah * IFNULL(NULLIF(d.Konv, 0), 1), IF(d.KodeGdAsal = 'GD', d.HargaJual, d.HargaAVG) / IFNULL(NULLIF(d.Konv, 0), 1) "
        "FROM tr_pindahgd_d d JOIN tr_pindahgd_m m ON m.NoPindahGd = d.NoPindahGd WHERE %3 "
        "UNION ALL SELECT d.KodeBrg, 'GD', 'MC', m.TglTerima, m.NoMutasi, 'GD', m.CabangAsal, "
        "d.Jml * IFNULL(NULLIF(d.Konv, 0), 1), d.Harga / IFNULL(NULLIF(d.Konv, 0), 1) "
        "FROM %1_d d JOIN %1_m m ON m.NoMutasi = d.NoMutasi "
        "WHERE m.StatusMutasi = 'Terkunci' AND m.CabangTujuan = :cabang "
        "UNION ALL SELECT d.KodeBrg, d.KodeGD, 'BM', m.TglBeliMaklon, m.NoBeliMaklon, 'GD', m.CabangAsal, d.Jml, d.HargaJual "
        "FROM %2_d d JOIN %2_m m ON m.NoBeliMaklon = d.NoBeliMaklon "
        "WHERE m.CabangAsal = 'DSV' AND m.CabangTujuan = :cabang "
        "UNION ALL SELECT d.KodeBrg, d.KodeGd, 'KS', m.TglKoreksi, m.NoKoreksi, 'GD', 'Koreksi', d.SelisihLebih, d.Harga "
        "FROM tr_koreksistc_d d JOIN tr_koreksistc_m m ON m.NoKoreksi = d.NoKoreksi WHERE m.JenisKoreksi = 'Tambah'"_s
            .arg(mc, bm, notCancelled(u"m.TglBatal"_s));

    AgeStatement st;
    st.values.insert(u"cabang"_s, cabang);
    QString join = u"r.KodeBrg = s.KodeBrg AND r.KodeGD = s.KodeGd"_s;
    if (f.umurMin > 0) {
        // Younger receipts are left out before the matching.
        join += u" AND DATEDIFF(CURDATE(), r.TglBeli) >= :umur"_s;
        st.values.insert(u"umur"_s, f.umurMin);
    }
    QString where = u"b.Aktif = 'Y' AND s.StockAkhir > 0 AND b.KodeBrg NOT IN ('H001', 'P001')"_s;
    auto equal = [&](const QString &column, const QString &name, const QString &value) {
        if (value.isEmpty())
            return;
        where += u" AND "_s + column + u" = :"_s + name;
        st.values.insert(name, value);
    };
    equal(u"b.KodeGol"_s, u"gol"_s, f.KodeGol);
    equal(u"b.KodeBrg"_s, u"kode"_s, f.KodeBrg);
    equal(u"s.KodeGd"_s, u"gd"_s, f.KodeGd);
    equal(u"b.GudangBrg"_s, u"gudangbrg"_s, f.GudangBrg);
    equal(u"b.DivisiBrg"_s, u"divisi"_s, f.Divisi.trimmed());
    if (f.Kondisi != u"Semua")
        equal(u"b.Kondisi"_s, u"kondisi"_s, f.Kondisi);

    st.sql = u"SELECT b.DivisiBrg, b.KodeBrg, b.NamaBrg, b.Kondisi, b.KodeGol, g.NamaGol, b.GudangBrg, s.KodeGd AS KodeGD, "
             "b.Satuan, CAST(b.HargaAvg AS DECIMAL(19,2)) AS HargaAvg, ROUND(s.StockAkhir, 2) AS StockSkrg, "
             "DATEDIFF(CURDATE(), r.TglBeli) AS UmurBrg, r.JenisTrans, r.TglBeli, r.NoBeli, r.KodeSupp, r.NamaSupp, "
             "r.Jml, r.Harga, f.SafetyStock, f.ROP, f.JenisBuffer "
             "FROM tm_stockbrg s JOIN tm_barang b ON b.KodeBrg = s.KodeBrg "
             "LEFT JOIN tm_golongan g ON g.KodeGol = b.KodeGol "
             "LEFT JOIN ("_s + receipts + u") r ON "_s + join +
             u" LEFT JOIN tr_bufferstock f ON f.KodeBrg = b.KodeBrg WHERE "_s + where +
             u" ORDER BY s.KodeBrg, s.KodeGd, r.TglBeli IS NULL, r.TglBeli DESC, CAST(r.NoBeli AS CHAR) DESC"_s;
    return st;
}

} // namespace inventory
