/*
 * Builds the SQL and bound values of two balance lists, one from the balances stored with the
 * partners and one counted from invoices, returns and payments. Conditions collect in a
 * ReportConditions, whose text is appended after WHERE TRUE and whose values travel along by name.
 * The order comes in as finished SQL text, which PositionSort supplies from the title clicks.
 */
#include "trade/PosisiPiutangData.h"

#include "platform/db/SqlText.h"

using namespace Qt::StringLiterals;

namespace trade {

namespace {

// A missing balance counts as 0 and so fails both tests; -5 passes NonZero but not Positive. Any
// other sign adds no condition.
void signCondition(output::ReportConditions &c, BalanceSign sign, const QString &column)
{
    if (sign == BalanceSign::Positive)
        c.add(u"IFNULL(%1, 0) > 0"_s.arg(column));
    else if (sign == BalanceSign::NonZero)
        c.add(u"IFNULL(%1, 0) <> 0"_s.arg(column));
}

// Both bounds are inclusive and either may be absent: 100 without an upper bound lists 100 and
// more. The value names are fixed, so a statement can hold one such range.
void rangeCondition(output::ReportConditions &c, const std::optional<double> &low, const std::optional<double> &high,
                    const QString &column)
{
    if (low)
        c.add(u"IFNULL(%1, 0) >= :Saldo1"_s.arg(column), {{u"Saldo1"_s, *low}});
    if (high)
        c.add(u"IFNULL(%1, 0) <= :Saldo2"_s.arg(column), {{u"Saldo2"_s, *high}});
}

} // namespace

// A bound replaces the sign test instead of joining it, so a range of -50 to 0 still finds its
// rows when the sign is Positive.
void balanceCondition(output::ReportConditions &c, BalanceSign sign, const std::optional<double> &low,
                      const std::optional<double> &high, const QString &column)
{
    if (low || high)
        rangeCondition(c, low, high, column);
    else
        signCondition(c, sign, column);
}

const PositionSide &customerPosition()
{
    static const PositionSide side{u"tm_customer"_s, u"KodeCust"_s, u"Piutang"_s};
    return side;
}

output::ReportConditions storedPositionStatement(const StoredPositionFilter &f, const QString &orderBy,
                                                 const PositionSide &side)
{
    output::ReportConditions c;
    // A code replaces the sign test, so a partner asked for by code is listed even at balance 0;
    // the range and Aktif conditions still apply. No wildcards are added to the code.
    if (!f.kodeCust.trimmed().isEmpty())
        c.add(side.code + u" LIKE :Kode"_s, {{u"Kode"_s, f.kodeCust.trimmed()}});
    else
        signCondition(c, f.sign, side.balance);
    rangeCondition(c, f.piutang1, f.piutang2, side.balance);
    // An empty or NULL Aktif counts as active, while the other choice lists the 'N' rows alone.
    c.add(f.aktif ? u"IFNULL(NULLIF(Aktif, ''), 'Y') = 'Y'"_s : u"Aktif = 'N'"_s);
    c.sql = u"SELECT * FROM "_s + side.table + u" WHERE TRUE"_s + c.sql + u" ORDER BY "_s + orderBy;
    return c;
}

// Works from the inside out: `documents` sums each kind of document, `grouped` turns those sums
// into columns per customer, `sql` adds customer and invoice facts, and the outer SELECT filters
// on the finished columns, which their own SELECT could not name in its WHERE.
output::ReportConditions periodPositionStatement(const PeriodPositionFilter &f, const QString &orderBy)
{
    output::ReportConditions inner;
    // Batas is the day after the period and is compared with <, so for a period ending on the 31st
    // a document at 17:30 that day still counts.
    inner.values = {{u"TglAwal"_s, f.from}, {u"Batas"_s, f.to.addDays(1)}, {u"Divisi"_s, f.divisi.trimmed()},
                    {u"KodeCust"_s, f.kodeCust.trimmed()}};
    // Each document once, signed, classified by its invoice as the caches
    // are (Non: "Non Galvalum"; the rest "Galvalum"), `Awal` when it lies
    // before the period.
    const QString rate = u"IF(IFNULL(%1.ExRate, 0) = 0, 1, %1.ExRate)"_s;
    // The division is the invoice's, so once one is given, returns and payments whose invoice is
    // not found drop out; without one they stay, counted as not Non.
    const QString divisi = u" AND (IFNULL(:Divisi, '') = '' OR j.DivisiJual = :Divisi)"
                           " AND (:KodeCust = '' OR %1.KodeCust = :KodeCust)"_s;
    // Each kind summed per customer, class and side of the period first, so
    // that the union holds a few rows per customer rather than one per
    // document.
    const QString documents =
        u"SELECT j.KodeCust, IFNULL(j.Divisi = 'Non Galvalum', 0) AS Non, j.TglJual < :TglAwal AS Awal, 'J' AS Jenis,"
        " SUM((IFNULL(j.Nilai, 0) - IFNULL(j.BayarTunai, 0) - IFNULL(j.BayarCard, 0) - IFNULL(j.BayarVoucher, 0)) * "_s
        + rate.arg(u"j"_s) + u") AS Nilai FROM tr_jual_m j WHERE j.TglJual < :Batas"_s + divisi.arg(u"j"_s)
        + u" GROUP BY 1, 2, 3 UNION ALL SELECT r.KodeCust, IFNULL(j.Divisi = 'Non Galvalum', 0), r.TglRetJ < :TglAwal,"
          " 'R', SUM(-IFNULL(r.Nilai, 0) * "_s
        + rate.arg(u"r"_s)
        + u") FROM tr_retjual_m r LEFT JOIN tr_jual_m j ON j.NoJual = r.NoJual"
          " AND j.TransJual = IFNULL(NULLIF(r.TransJual, ''), j.TransJual) WHERE r.TglRetJ < :Batas"_s
        + divisi.arg(u"r"_s)
        + u" GROUP BY 1, 2, 3 UNION ALL SELECT b.KodeCust, IFNULL(j.Divisi = 'Non Galvalum', 0), b.TglBayarJ < :TglAwal,"
          " 'B', SUM(-IFNULL(s.Nilai, 0) * "_s
        + rate.arg(u"s"_s)
        + u") FROM tr_bayarjual_m b JOIN tr_scrbayarjual s ON s.NoBayarJ = b.NoBayarJ LEFT JOIN tr_jual_m j"
          " ON j.NoJual = s.NoJual AND j.TransJual = IFNULL(NULLIF(s.TransJual, ''), j.TransJual)"
          " WHERE b.TglBayarJ < :Batas"_s
        + divisi.arg(u"b"_s) + u" GROUP BY 1, 2, 3"_s;
    // Sums one class (`non` 0 or 1) under one condition; rows outside it add 0, so a customer
    // without such documents gets 0 rather than NULL.
    const auto part = [](const QString &non, const QString &when) {
        return u"SUM(IF(u.Non = %1 AND %2, u.Nilai, 0))"_s.arg(non, when);
    };
    // Returns and payments are negative in the union, so the closing balance is a plain sum and
    // ABS only turns their own columns positive. Opening 1000, sales 500, returns -100 and
    // payments -300 show as 1000, 500, 100 and 300, closing at 1100.
    const QString grouped =
        u"SELECT u.KodeCust, "_s + part(u"0"_s, u"u.Awal"_s) + u" AS SaldoAwal, "_s + part(u"1"_s, u"u.Awal"_s)
        + u" AS SaldoAwalNon, "_s + part(u"0"_s, u"NOT u.Awal AND u.Jenis = 'J'"_s) + u" AS Penjualan, ABS("_s
        + part(u"0"_s, u"NOT u.Awal AND u.Jenis = 'R'"_s) + u") AS ReturPenjualan, ABS("_s
        + part(u"0"_s, u"NOT u.Awal AND u.Jenis = 'B'"_s) + u") AS BayarPenjualan, "_s
        + part(u"1"_s, u"NOT u.Awal AND u.Jenis = 'J'"_s) + u" AS PenjualanNon, ABS("_s
        + part(u"1"_s, u"NOT u.Awal AND u.Jenis = 'R'"_s) + u") AS ReturPenjualanNon, ABS("_s
        + part(u"1"_s, u"NOT u.Awal AND u.Jenis = 'B'"_s) + u") AS BayarPenjualanNon, "_s
        + part(u"0"_s, u"TRUE"_s) + u" AS SaldoAkhir, "_s + part(u"1"_s, u"TRUE"_s)
        + u" AS SaldoAkhirNon FROM ("_s + documents + u") u WHERE IFNULL(u.KodeCust, '') <> '' GROUP BY u.KodeCust"_s;

    // Per customer, over all its invoices, in one pass rather than three
    // look-ups per customer: the open ones (more than 10), the last sale, and
    // the head-office target of the oldest invoice still open (more than 1;
    // a missing date first, as an ordering by date puts it).
    const QString invoiceFacts =
        u" LEFT JOIN (SELECT n.KodeCust, SUM(n.Sisa > 10) AS JmlNota, MAX(n.TglJual) AS TglJualAkhir,"
        " CAST(NULLIF(SUBSTRING(MIN(IF(n.Sisa > 1, CONCAT(IFNULL(DATE_FORMAT(n.TglJual, '%Y%m%d%H%i%s'),"
        " '00000000000000'), IFNULL(n.Target1, '')), NULL)), 15), '') AS DATE) AS TargetHO"
        " FROM tr_jual_m n GROUP BY n.KodeCust) n ON n.KodeCust = g.KodeCust"_s;
    // MAX keeps the subquery to one value even if several rows share the code, and gives NULL when
    // none match.
    const QString areaOf = u"(SELECT MAX(s.Area) FROM tm_sales s WHERE s.KodeSales = %1)"_s;
    // The LEFT JOIN keeps customers missing from tm_customer, with empty details. TargetHO relies
    // on the date taking exactly 14 characters: the smallest text belongs to the oldest open
    // invoice, and its target starts at character 15.
    QString sql =
        u"SELECT g.KodeCust, c.NamaCust, c.Alamat, c.Kota, c.Aktif, c.Keterangan, c.SistemPembayaran, c.LevelToko,"
        " c.CreditLimit, c.CreditLimitNon, c.KodeSales, c.SalesDivisi1, c.SalesDivisi2, c.Hari, c.Hari1, c.Hari2,"
        " g.SaldoAwal, g.SaldoAwalNon, g.SaldoAwal + g.SaldoAwalNon AS SaldoAwalTotal, g.Penjualan, g.ReturPenjualan,"
        " g.BayarPenjualan, g.PenjualanNon, g.ReturPenjualanNon, g.BayarPenjualanNon, g.SaldoAkhir, g.SaldoAkhirNon,"
        " g.SaldoAkhir + g.SaldoAkhirNon AS SaldoAkhirTotal, IFNULL(c.CreditLimit, 0) - g.SaldoAkhir AS SisaCredit,"
        " IFNULL(c.CreditLimitNon, 0) - g.SaldoAkhirNon AS SisaCreditNon,"
        " IFNULL(n.JmlNota, 0) AS JmlNota, n.TglJualAkhir, n.TargetHO,"
        " IF(:Pecah, NULL, "_s
        + areaOf.arg(u"c.KodeSales"_s) + u") AS Area, IF(:Pecah, "_s + areaOf.arg(u"c.SalesDivisi1"_s)
        + u", NULL) AS Area1, IF(:Pecah, "_s + areaOf.arg(u"c.SalesDivisi2"_s)
        + u", NULL) AS Area2, :TglAwal AS TglAwal, :TglAkhir AS TglAkhir FROM ("_s + grouped
        + u") g LEFT JOIN tm_customer c ON c.KodeCust = g.KodeCust"_s + invoiceFacts;
    inner.values.insert(u"Pecah"_s, f.split ? 1 : 0);
    inner.values.insert(u"TglAkhir"_s, f.to);

    output::ReportConditions outer;
    balanceCondition(outer, f.sign, f.saldo1, f.saldo2, u"x.SaldoAkhirTotal"_s);
    // Unlike the stored list, leaving this off lists active and inactive customers together.
    if (f.aktif)
        outer.add(u"IFNULL(NULLIF(x.Aktif, ''), 'Y') = 'Y'"_s);
    if (!f.area.trimmed().isEmpty()) {
        // The choice must agree with f.split: Area is NULL when split, Area1 and Area2 are NULL
        // otherwise, and NULL equals no area.
        const QString column = f.divisiUrut == 1 ? u"x.Area1"_s : f.divisiUrut == 2 ? u"x.Area2"_s : u"x.Area"_s;
        outer.add(column + u" = :Area"_s, {{u"Area"_s, f.area.trimmed()}});
    }
    outer.equalIfGiven(u"x.SistemPembayaran"_s, u"SistemBayar"_s, f.sistemBayar.trimmed());
    // When split, a match in either of the two columns is enough.
    if (!f.hari.isEmpty() && f.hari != u"Semua")
        outer.add(f.split ? u"(x.Hari1 = :Hari OR x.Hari2 = :Hari)"_s : u"x.Hari = :Hari"_s, {{u"Hari"_s, f.hari}});
    if (!f.sales.trimmed().isEmpty())
        outer.add(f.split ? u"(x.SalesDivisi1 = :Sales OR x.SalesDivisi2 = :Sales)"_s : u"x.KodeSales = :Sales"_s,
                  {{u"Sales"_s, f.sales.trimmed()}});

    output::ReportConditions c = inner;
    c.sql = u"SELECT x.* FROM ("_s + sql + u") x WHERE TRUE"_s + outer.sql + u" ORDER BY "_s + orderBy;
    // Names must differ between inner and outer, because insert replaces a value already held
    // under the same name.
    for (auto it = outer.values.cbegin(); it != outer.values.cend(); ++it)
        c.values.insert(it.key(), it.value());
    return c;
}

// The first click on a column moves c to it; a click on the column c already names sets r too,
// which lets open() alternate.
void PositionSort::click(const QString &column)
{
    if (column != c)
        c = column;
    else
        r = column;
}

QString PositionSort::open()
{
    // While c and r differ the order is DESC. Once they match, each call turns it: after DESC
    // comes ASC, then DESC. r outlasts a click elsewhere, so coming back to its column turns the
    // order at once.
    d = (c != r || d == u"ASC") ? u"DESC"_s : u"ASC"_s;
    return db::quoteIdentifier(c) + u' ' + d;
}

} // namespace trade
