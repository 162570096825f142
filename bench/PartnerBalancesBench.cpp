// The receivables and payables reports. Receivables, on a branch of 20,000
// customers with a year of 200,000 invoices, 150,000 payment lines and 5,000
// returns: the ageing report, the period position over the year, the
// evaluation list and "Hitung Piutang" over every customer. Payables, on
// 5,000 suppliers with a year of 100,000 purchases, 50,000 payment lines and
// 2,000 returns: the period position over the year and the ageing. Each is
// timed the first time and warm, beside an aggregate written for the bench
// that computes its figures over the same rows, run in turns. The cards of
// the customer and the supplier below are velmora_bench_cards's.
//
//   build/bench/velmora_bench_balances [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--shared NAME] [--runs N] [--side receivables|payables]
//       [--report ageing|evaluation|position|recount] [--aggregate-first] [--alone]
//
// The ageing at the year's end, as measured for its goal:
//   QT_QPA_PLATFORM=offscreen build-release/bench/velmora_bench_balances --socket S --user root
//       --side receivables --report ageing --alone --runs 15
// prints the load at start and end, the first and warm display beside the
// aggregate with the median of the runs' ratios, the rows compared row for
// row ("equal row for row"), and the program's statement alone.
//
// With --alone the program's own statement of the ageings and the
// evaluation is also timed through the bare client after the report (the
// server's work and the transfer, without the program's client side).
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_recv") must be loaded first:
//   scripts/db-load --branch velmora_bench_recv --shared velmora_bench_shared
//       --consolidation velmora_bench_kons
// The bench fills it unless it holds the documents already (a branch filled
// before the engine kept a figure has it counted once, untimed). Customer RC00001
// holds the first 4,000 invoices and the 2,000 payments of them; supplier
// PS00001 the first 2,000 purchases and the 1,000 payments of them.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "purchasing/PosisiHutang.h"
#include "purchasing/UmurHutang.h"
#include "wholesale/EvaluasiPiutang.h"
#include "wholesale/PosisiPiutang.h"
#include "wholesale/UmurPiutang.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/ui/Application.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Edits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>

#include <mysql.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kCustomers = 20000;
constexpr int kInvoices = 200000;
constexpr int kPaymentLines = 150000;
constexpr int kReturns = 5000;

// Invoice n belongs to RC00001 for n <= 4,000, else to one of the customers
// in pairs, so that a payment of two consecutive invoices has one customer.
const char *const kCustomerOfSeq =
    "IF(seq <= 4000, 'RC00001', CONCAT('RC', LPAD(2 + (CEIL(seq / 2) MOD (%1 - 1)), 5, '0')))";

void fill(db::Connection &c)
{
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_jual_m WHERE NoJual LIKE 'RJ%'"_s) >= kInvoices) {
        // A branch filled before the engine kept a figure counts it now, once (untimed).
        c.exec(u"CALL mtr_HitungDilunasi(NULL)"_s);
        return;
    }
    std::printf("filling %d customers, %d invoices, %d payment lines, %d returns...\n", kCustomers, kInvoices,
                kPaymentLines, kReturns);
    const QString customer = QString::fromLatin1(kCustomerOfSeq).arg(kCustomers);
    c.exec(u"DELETE FROM tr_retjual_m WHERE NoRetJ LIKE 'RR%'; DELETE FROM tr_scrbayarjual WHERE NoBayarJ LIKE 'RP%';"
           " DELETE FROM tr_bayarjual_m WHERE NoBayarJ LIKE 'RP%'; DELETE FROM tr_jual_m WHERE NoJual LIKE 'RJ%';"
           " DELETE FROM tm_customer WHERE KodeCust LIKE 'RC%';"
           " INSERT IGNORE INTO tm_sales (KodeSales, NamaSales, Area, aktif) VALUES ('RS1', 'Bench Sales', 'UTARA', 'Y')"_s);
    c.exec(u"INSERT INTO tm_customer (KodeCust, NamaCust, KodeSales, MJatuhTempo, Aktif, SistemPembayaran, Hari)"
           " SELECT CONCAT('RC', LPAD(seq, 5, '0')), CONCAT('Customer ', seq), 'RS1', 30, 'Y', 'Angsur', 'Senin'"
           " FROM seq_1_to_%1"_s.arg(kCustomers));
    c.exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, KodeSales, Nilai, Sisa, Valas, ExRate)"
           " SELECT 'JT', CONCAT('RJ', LPAD(seq, 9, '0')), '2025-01-01' + INTERVAL (seq MOD 365) DAY,"
           " '2025-01-31' + INTERVAL (seq MOD 365) DAY, %1, 'RS1', 1000, IF(seq <= %2, 500, 1000), 'IDR', 1"
           " FROM seq_1_to_%3"_s.arg(customer)
               .arg(kPaymentLines)
               .arg(kInvoices));
    c.exec(u"INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust)"
           " SELECT CONCAT('RP', LPAD(h.seq, 9, '0')), j.TglJual + INTERVAL 10 DAY, j.KodeCust"
           " FROM seq_1_to_%1 h JOIN tr_jual_m j ON j.NoJual = CONCAT('RJ', LPAD(2 * h.seq, 9, '0'))"_s.arg(
               kPaymentLines / 2));
    c.exec(u"INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai, Valas, ExRate)"
           " SELECT CONCAT('RP', LPAD(CEIL(seq / 2), 9, '0')), 2 - (seq MOD 2), 'JT', CONCAT('RJ', LPAD(seq, 9, '0')),"
           " 500, 'IDR', 1 FROM seq_1_to_%1"_s.arg(kPaymentLines));
    c.exec(u"INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, TRansJual, NoJual, Nilai, Valas, ExRate)"
           " SELECT 'RJ', CONCAT('RR', LPAD(seq, 9, '0')), j.TglJual + INTERVAL 5 DAY, j.KodeCust, 'JT', j.NoJual, 100,"
           " 'IDR', 1 FROM seq_1_to_%1 r JOIN tr_jual_m j ON j.NoJual = CONCAT('RJ', LPAD(%2 + r.seq, 9, '0'))"_s
               .arg(kReturns)
               .arg(kPaymentLines));
    // The caches and what settled each invoice as the engine counts them, once (untimed).
    c.exec(u"CALL mtr_HitungPiutang(NULL, NULL, NULL, NULL); CALL mtr_HitungDilunasi(NULL)"_s);
    // The statistics of what was filled, so that the timed plans see the rows as they are.
    c.exec(u"ANALYZE TABLE tm_customer, tr_jual_m, tr_bayarjual_m, tr_scrbayarjual, tr_retjual_m"_s);
}

constexpr int kSuppliers = 5000;
constexpr int kPurchases = 100000;
constexpr int kPurchasePaymentLines = 50000;
constexpr int kPurchaseReturns = 2000;

void fillPayables(db::Connection &c)
{
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_beli_m WHERE NoBeli LIKE 'PB%'"_s) >= kPurchases)
        return;
    std::printf("filling %d suppliers, %d purchases, %d payment lines, %d returns...\n", kSuppliers, kPurchases,
                kPurchasePaymentLines, kPurchaseReturns);
    const QString supplier =
        u"IF(seq <= 2000, 'PS00001', CONCAT('PS', LPAD(2 + (CEIL(seq / 2) MOD (%1 - 1)), 5, '0')))"_s.arg(kSuppliers);
    c.exec(u"DELETE FROM tr_retbeli_m WHERE NoRetB LIKE 'PR%'; DELETE FROM tr_scrbayarbeli WHERE NoBayarB LIKE 'PP%';"
           " DELETE FROM tr_bayarbeli_m WHERE NoBayarB LIKE 'PP%'; DELETE FROM tr_beli_m WHERE NoBeli LIKE 'PB%';"
           " DELETE FROM tm_supplier WHERE KodeSupp LIKE 'PS%'"_s);
    c.exec(u"INSERT INTO tm_supplier (KodeSupp, NamaSupp, Aktif) SELECT CONCAT('PS', LPAD(seq, 5, '0')),"
           " CONCAT('Supplier ', seq), 'Y' FROM seq_1_to_%1"_s.arg(kSuppliers));
    c.exec(u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, TglJT, KodeSupp, Nilai, Sisa, BayarTunai)"
           " SELECT 'BT', CONCAT('PB', LPAD(seq, 9, '0')), '2025-01-01' + INTERVAL (seq MOD 365) DAY,"
           " '2025-01-31' + INTERVAL (seq MOD 365) DAY, %1, 1000, IF(seq <= %2, 500, 1000), 0 FROM seq_1_to_%3"_s
               .arg(supplier)
               .arg(kPurchasePaymentLines)
               .arg(kPurchases));
    c.exec(u"INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp)"
           " SELECT CONCAT('PP', LPAD(h.seq, 9, '0')), b.TglBeli + INTERVAL 10 DAY, b.KodeSupp"
           " FROM seq_1_to_%1 h JOIN tr_beli_m b ON b.NoBeli = CONCAT('PB', LPAD(2 * h.seq, 9, '0'))"_s.arg(
               kPurchasePaymentLines / 2));
    c.exec(u"INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai)"
           " SELECT CONCAT('PP', LPAD(CEIL(seq / 2), 9, '0')), 2 - (seq MOD 2), 'BT', CONCAT('PB', LPAD(seq, 9, '0')),"
           " 500 FROM seq_1_to_%1"_s.arg(kPurchasePaymentLines));
    c.exec(u"INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, KodeSupp, TRansBeli, NoBeli, Nilai, ExRate)"
           " SELECT 'RB', CONCAT('PR', LPAD(r.seq, 9, '0')), b.TglBeli + INTERVAL 5 DAY, b.KodeSupp, 'BT', b.NoBeli, 100,"
           " 1 FROM seq_1_to_%1 r JOIN tr_beli_m b ON b.NoBeli = CONCAT('PB', LPAD(%2 + r.seq, 9, '0'))"_s
               .arg(kPurchaseReturns)
               .arg(kPurchasePaymentLines));
    c.exec(u"ANALYZE TABLE tm_supplier, tr_beli_m, tr_bayarbeli_m, tr_scrbayarbeli, tr_retbeli_m"_s);
}

// With --aggregate-first the aggregate takes the first turn: a first use in
// a new process measured in both orders meets the same cold state on either
// side.
bool gAggregateFirst = false;

struct Timing {
    double first = 0;
    std::vector<double> warm;
};

// Runs `ours` once cold and `runs` times warm, and the bare client's
// statement as often; prints both and the ratio of the warm medians. With
// `independent` (an aggregate written for the bench that computes the same
// figures over the same rows), that is the bare client's side instead of
// the program's own statement, the two run in turns (each warmed by the
// other), and the ratio is the median of the runs' ratios.
void measure(const char *what, double goalMs, int runs, MYSQL *bare, const std::function<QString()> &ours,
             const QString &independent = {})
{
    Timing program, plain;
    std::vector<double> ratios;
    QString sql;
    for (int r = 0; r <= runs; ++r) {
        double ms = 0, bareMs = 0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == (independent.isEmpty() || r % 2 == (gAggregateFirst ? 1 : 0))) {
                QElapsedTimer t;
                t.start();
                sql = ours();
                ms = double(t.nsecsElapsed()) / 1e6;
            } else {
                bareMs = double(bench::replayBare(bare, {independent.isEmpty() ? sql : independent})) / 1e6;
            }
        }
        if (r == 0) {
            program.first = ms;
            plain.first = bareMs;
        } else {
            program.warm.push_back(ms);
            plain.warm.push_back(bareMs);
            ratios.push_back(bareMs > 0 ? ms / bareMs : 0);
        }
    }
    const double a = bench::median(program.warm), b = bench::median(plain.warm);
    const double ratio = independent.isEmpty() ? (b > 0 ? a / b : 0) : bench::median(ratios);
    std::printf("%s: first %.0f ms (%s %.0f ms), warm median %.0f ms (%s %.0f ms), ratio %.2f (goal %.0f ms%s)\n",
                what, program.first, independent.isEmpty() ? "bare" : "independent aggregate", plain.first, a,
                independent.isEmpty() ? "bare" : "independent aggregate", b, ratio, goalMs,
                independent.isEmpty() ? "" : ", ratio 1.5");
    std::fflush(stdout);
}

// The independent aggregates, written for the bench: each computes the
// rows, columns and order its report shows, by a way of its own.
//
// The ageing: every amount up to the cut-off (the document's own value, less
// its returns and settlements, each at its row's rate where the side has
// rates; cancelled ones by then left out) summed per partner and document
// number in one grouped union, the documents' dates and the partner's
// columns joined to what stays open, the age buckets by a CASE, ordered by
// partner name, due date and number.
const QString kStanding = u"(%1.TglBatal IS NULL OR %1.TglBatal <= '1900-01-01' OR %1.TglBatal >= '2026-01-01')"_s;

QString receivablesAgeingAggregate()
{
    const QString rate = u" * IF(IFNULL(%1.ExRate, 0) = 0, 1, %1.ExRate)"_s;
    const QString age = u"DATEDIFF('2025-12-31', d.TglJual)"_s;
    QString buckets;
    for (int b = 1; b <= 6; ++b)
        buckets += u", IF(x.Kolom = %1, x.Sisa, NULL) AS B%1"_s.arg(b);
    return u"SELECT x.KodeCust, x.NamaCust, x.NoJual, x.TglJual, x.DivisiJual, x.Sisa, x.TglJT, x.Sales, x.Umur,"
           " x.Umur - 45 AS OD"_s
        + buckets
        + u", x.SistemPembayaran, x.Hari, x.Hari1, x.Hari2, x.TransJual FROM (SELECT m.KodeCust, c.NamaCust,"
          " m.NoJual, d.TglJual, d.DivisiJual, m.Sisa, d.TglJT, d.Sales, %1 AS Umur,"
          " CASE WHEN d.TglJT IS NULL THEN NULL WHEN DATE(d.TglJT) = DATE(d.TglJual)"
          " THEN CASE WHEN %1 = 0 THEN 1 WHEN %1 > 0 THEN 6 END"
          " WHEN %1 <= 14 THEN 1 WHEN %1 <= 21 THEN 2 WHEN %1 <= 29 THEN 3 WHEN %1 <= 37 THEN 4"
          " WHEN %1 <= 45 THEN 5 ELSE 6 END AS Kolom,"
          " c.SistemPembayaran, c.Hari, c.Hari1, c.Hari2, d.TransJual FROM (SELECT u.KodeCust, u.NoJual,"
          " SUM(u.Nilai) AS Sisa FROM ("_s.arg(age)
        + u"SELECT j.KodeCust, j.NoJual, (IFNULL(j.Nilai, 0) - IFNULL(j.BayarTunai, 0) - IFNULL(j.BayarCard, 0)"
          " - IFNULL(j.BayarVoucher, 0))"_s
        + rate.arg(u"j"_s) + u" AS Nilai FROM tr_jual_m j WHERE j.TglJual < '2026-01-01' AND "_s
        + kStanding.arg(u"j"_s) + u" UNION ALL SELECT r.KodeCust, r.NoJual, -IFNULL(r.Nilai, 0)"_s + rate.arg(u"r"_s)
        + u" FROM tr_retjual_m r WHERE r.TglRetJ < '2026-01-01' AND "_s + kStanding.arg(u"r"_s)
        + u" UNION ALL SELECT b.KodeCust, s.NoJual, -IFNULL(s.Nilai, 0)"_s + rate.arg(u"s"_s)
        + u" FROM tr_bayarjual_m b JOIN tr_scrbayarjual s ON s.NoBayarJ = b.NoBayarJ"
          " WHERE b.TglBayarJ < '2026-01-01' AND "_s
        + kStanding.arg(u"b"_s)
        + u") u WHERE IFNULL(u.KodeCust, '') <> '' GROUP BY u.KodeCust, u.NoJual HAVING ABS(SUM(u.Nilai)) >= 1) m"
          " LEFT JOIN tr_jual_m d ON d.NoJual = m.NoJual AND d.KodeCust = m.KodeCust"
          " LEFT JOIN tm_customer c ON c.KodeCust = m.KodeCust) x ORDER BY x.NamaCust, x.TglJT, x.NoJual"_s;
}

QString payablesAgeingAggregate(const purchasing::AgeingBounds &bounds)
{
    const auto n = [&bounds](int i) { return QString::number(bounds[std::size_t(i)]); };
    QString buckets;
    for (int b = 1; b <= 6; ++b)
        buckets += u", IF(x.Kolom = %1, x.Sisa, 0) AS Periode%1"_s.arg(b);
    const QString days = u"DATEDIFF('2025-12-31', d.TglJT)"_s;
    return u"SELECT x.KodeSupp, x.NamaSupp, x.TransBeli, x.NoBeli, x.TglBeli, x.NoSJ, x.TglJT, x.Sisa"_s + buckets
        + u" FROM (SELECT m.KodeSupp, s.NamaSupp, d.TransBeli, m.NoBeli, d.TglBeli, d.NoSJ, d.TglJT, m.Sisa,"
          " CASE WHEN d.TglJT IS NULL OR d.TglJT <= '1900-01-01' THEN 0 WHEN %1 <= %2 THEN 1 WHEN %1 <= %3 THEN 2"
          " WHEN %1 <= %4 THEN 3 WHEN %1 <= %5 THEN 4 WHEN %1 <= %6 THEN 5 ELSE 6 END AS Kolom"
          " FROM (SELECT u.KodeSupp, u.NoBeli, SUM(u.Nilai) AS Sisa FROM ("_s.arg(days, n(0), n(1), n(2), n(3), n(4))
        + u"SELECT b.KodeSupp, b.NoBeli, IFNULL(b.Nilai, 0) - IFNULL(b.BayarTunai, 0) AS Nilai FROM tr_beli_m b"
          " WHERE b.TglBeli < '2026-01-01' AND "_s
        + kStanding.arg(u"b"_s)
        + u" UNION ALL SELECT r.KodeSupp, r.NoBeli, -IFNULL(r.Nilai, 0) FROM tr_retbeli_m r"
          " WHERE r.TglRetB < '2026-01-01' AND "_s
        + kStanding.arg(u"r"_s)
        + u" UNION ALL SELECT p.KodeSupp, s.NoBeli, -IFNULL(s.Nilai, 0) FROM tr_bayarbeli_m p"
          " JOIN tr_scrbayarbeli s ON s.NoBayarB = p.NoBayarB WHERE p.TglBayarB < '2026-01-01' AND "_s
        + kStanding.arg(u"p"_s)
        + u") u WHERE IFNULL(u.KodeSupp, '') <> '' GROUP BY u.KodeSupp, u.NoBeli HAVING ABS(SUM(u.Nilai)) >= 1) m"
          " LEFT JOIN tr_beli_m d ON d.NoBeli = m.NoBeli AND d.KodeSupp = m.KodeSupp"
          " LEFT JOIN tm_supplier s ON s.KodeSupp = m.KodeSupp) x ORDER BY x.NamaSupp, x.TglJT, x.NoBeli"_s;
}

// The receivables period position: per active customer, the opening
// balance, the period's sales, returns and payments and the closing balance,
// each apart for the invoices of division "Non Galvalum" (returns and
// payments by the invoice they name), the credit left, the open invoices
// above 10, the last sale, the head-office target of the oldest open
// invoice and the salesman's area; each table summed per customer on its
// own, ordered by code downwards as the report opens.
QString receivablesPositionAggregate()
{
    const QString rate = u"IF(IFNULL(%1.ExRate, 0) = 0, 1, %1.ExRate)"_s;
    const auto sums = [](const QString &value, const QString &date) {
        // Galvalum opening, Non opening, Galvalum period, Non period.
        return u"SUM(IF(NOT Non AND %2 < '2025-01-01', %1, 0)) AS AwalG, SUM(IF(Non AND %2 < '2025-01-01', %1, 0)) AS AwalN,"
               " SUM(IF(NOT Non AND %2 >= '2025-01-01', %1, 0)) AS PeriodeG,"
               " SUM(IF(Non AND %2 >= '2025-01-01', %1, 0)) AS PeriodeN"_s.arg(value, date);
    };
    const QString named = u" LEFT JOIN tr_jual_m j ON j.NoJual = %1.NoJual"
                          " AND j.TransJual = IFNULL(NULLIF(%1.TransJual, ''), j.TransJual)"_s;
    return u"SELECT v.*, v.SaldoAwal + v.SaldoAwalNon AS SaldoAwalTotal,"
           " v.SaldoAwal + v.Penjualan - v.ReturPenjualan - v.BayarPenjualan AS SaldoAkhir,"
           " v.SaldoAwalNon + v.PenjualanNon - v.ReturPenjualanNon - v.BayarPenjualanNon AS SaldoAkhirNon,"
           " v.SaldoAwal + v.Penjualan - v.ReturPenjualan - v.BayarPenjualan + v.SaldoAwalNon + v.PenjualanNon"
           " - v.ReturPenjualanNon - v.BayarPenjualanNon AS SaldoAkhirTotal,"
           " IFNULL(v.CreditLimit, 0) - (v.SaldoAwal + v.Penjualan - v.ReturPenjualan - v.BayarPenjualan),"
           " IFNULL(v.CreditLimitNon, 0) - (v.SaldoAwalNon + v.PenjualanNon - v.ReturPenjualanNon - v.BayarPenjualanNon)"
           " FROM (SELECT m.KodeCust, m.NamaCust, m.Alamat, m.Kota, m.Aktif, m.Keterangan, m.SistemPembayaran,"
           " m.LevelToko, m.CreditLimit, m.CreditLimitNon, m.KodeSales, m.SalesDivisi1, m.SalesDivisi2, m.Hari, m.Hari1,"
           " m.Hari2, IFNULL(d.AwalG, 0) - IFNULL(r.AwalG, 0) - IFNULL(p.AwalG, 0) AS SaldoAwal,"
           " IFNULL(d.AwalN, 0) - IFNULL(r.AwalN, 0) - IFNULL(p.AwalN, 0) AS SaldoAwalNon,"
           " IFNULL(d.PeriodeG, 0) AS Penjualan, IFNULL(r.PeriodeG, 0) AS ReturPenjualan,"
           " IFNULL(p.PeriodeG, 0) AS BayarPenjualan, IFNULL(d.PeriodeN, 0) AS PenjualanNon,"
           " IFNULL(r.PeriodeN, 0) AS ReturPenjualanNon, IFNULL(p.PeriodeN, 0) AS BayarPenjualanNon,"
           " IFNULL(n.JmlNota, 0) AS JmlNota, n.TglJualAkhir, o.TargetHO, a.Area, NULL AS Area1, NULL AS Area2,"
           " '2025-01-01' AS TglAwal, '2025-12-31' AS TglAkhir"
           " FROM tm_customer m LEFT JOIN (SELECT KodeCust, "_s
        + sums(u"(IFNULL(Nilai, 0) - IFNULL(BayarTunai, 0) - IFNULL(BayarCard, 0) - IFNULL(BayarVoucher, 0)) * "_s
                   + rate.arg(u"x"_s),
               u"TglJual"_s)
        + u" FROM (SELECT x.*, IFNULL(x.Divisi = 'Non Galvalum', 0) AS Non FROM tr_jual_m x"
          " WHERE x.TglJual < '2026-01-01') x GROUP BY KodeCust) d ON d.KodeCust = m.KodeCust"
          " LEFT JOIN (SELECT KodeCust, "_s
        + sums(u"IFNULL(Nilai, 0) * "_s + rate.arg(u"x"_s), u"TglRetJ"_s)
        + u" FROM (SELECT r.KodeCust, r.Nilai, r.ExRate, r.TglRetJ, IFNULL(j.Divisi = 'Non Galvalum', 0) AS Non"
          " FROM tr_retjual_m r"_s
        + named.arg(u"r"_s)
        + u" WHERE r.TglRetJ < '2026-01-01') x GROUP BY KodeCust) r ON r.KodeCust = m.KodeCust"
          " LEFT JOIN (SELECT KodeCust, "_s
        + sums(u"IFNULL(Nilai, 0) * "_s + rate.arg(u"x"_s), u"TglBayarJ"_s)
        + u" FROM (SELECT b.KodeCust, s.Nilai, s.ExRate, b.TglBayarJ, IFNULL(j.Divisi = 'Non Galvalum', 0) AS Non"
          " FROM tr_bayarjual_m b JOIN tr_scrbayarjual s ON s.NoBayarJ = b.NoBayarJ"_s
        + named.arg(u"s"_s)
        + u" WHERE b.TglBayarJ < '2026-01-01') x GROUP BY KodeCust) p ON p.KodeCust = m.KodeCust"
          " LEFT JOIN (SELECT KodeCust, SUM(Sisa > 10) AS JmlNota, MAX(TglJual) AS TglJualAkhir FROM tr_jual_m"
          " GROUP BY KodeCust) n ON n.KodeCust = m.KodeCust"
          " LEFT JOIN (SELECT KodeCust, Target1 AS TargetHO FROM (SELECT KodeCust, Target1, ROW_NUMBER() OVER"
          " (PARTITION BY KodeCust ORDER BY TglJual, Target1) AS Nomor FROM tr_jual_m WHERE Sisa > 1) t"
          " WHERE t.Nomor = 1) o ON o.KodeCust = m.KodeCust"
          " LEFT JOIN tm_sales a ON a.KodeSales = m.KodeSales"
          " WHERE (d.KodeCust IS NOT NULL OR r.KodeCust IS NOT NULL OR p.KodeCust IS NOT NULL)"
          " AND IFNULL(NULLIF(m.Aktif, ''), 'Y') = 'Y') v ORDER BY v.KodeCust DESC"_s;
}

// The payables period position: per supplier, the opening balance, the
// period's purchases, returns and payments, and the closing balance, which
// also counts the purchases and deposits cancelled by the period's end and
// the payments' note, return and deposit lines; each table summed per
// supplier on its own.
QString payablesPositionAggregate()
{
    const auto sums = [](const QString &value, const QString &date) {
        return u"SUM(IF(%2 < '2025-01-01', %1, 0)) AS Awal, SUM(IF(%2 >= '2025-01-01', %1, 0)) AS Periode"_s.arg(value,
                                                                                                            date);
    };
    const QString cancelled = u"%1.TglBatal IS NOT NULL AND %1.TglBatal > '1900-01-01' AND %1.TglBatal < '2026-01-01'"_s;
    return u"SELECT m.KodeSupp, m.NamaSupp, m.Alamat, m.Kota, m.Aktif,"
           " IFNULL(b.Awal, 0) - IFNULL(x.Awal, 0) - IFNULL(r.Awal, 0) - IFNULL(p.Awal, 0) + IFNULL(l.Awal, 0)"
           " AS SaldoAwal, IFNULL(b.Periode, 0) AS Pembelian, IFNULL(r.Periode, 0) AS ReturBeli,"
           " IFNULL(p.Periode, 0) AS BayarBeli, IFNULL(b.Awal + b.Periode, 0) - IFNULL(x.Awal + x.Periode, 0)"
           " - IFNULL(r.Awal + r.Periode, 0) - IFNULL(p.Awal + p.Periode, 0) + IFNULL(l.Awal + l.Periode, 0) AS SaldoAkhir,"
           " '2025-01-01', '2025-12-31' FROM tm_supplier m"
           " LEFT JOIN (SELECT KodeSupp, "_s
        + sums(u"IFNULL(Nilai, 0) - IFNULL(BayarTunai, 0)"_s, u"TglBeli"_s)
        + u" FROM tr_beli_m WHERE TglBeli < '2026-01-01' GROUP BY KodeSupp) b ON b.KodeSupp = m.KodeSupp"
          " LEFT JOIN (SELECT KodeSupp, SUM(Awal) AS Awal, SUM(Periode) AS Periode FROM (SELECT KodeSupp, "_s
        + sums(u"IFNULL(Nilai, 0)"_s, u"TglBatal"_s) + u" FROM tr_beli_m c WHERE "_s + cancelled.arg(u"c"_s)
        + u" GROUP BY KodeSupp UNION ALL SELECT c.KodeSupp, "_s + sums(u"IFNULL(d.Nilai, 0)"_s, u"c.TglBatal"_s)
        + u" FROM tr_bayarbeli_m c JOIN tr_bayarbeli_d d ON d.NoBayarB = c.NoBayarB WHERE d.KodeByr = 'Titipan' AND "_s
        + cancelled.arg(u"c"_s)
        + u" GROUP BY c.KodeSupp) y GROUP BY KodeSupp) x ON x.KodeSupp = m.KodeSupp"
          " LEFT JOIN (SELECT KodeSupp, "_s
        + sums(u"IFNULL(Nilai, 0)"_s, u"TglRetB"_s)
        + u" FROM tr_retbeli_m WHERE TglRetB < '2026-01-01' GROUP BY KodeSupp) r ON r.KodeSupp = m.KodeSupp"
          " LEFT JOIN (SELECT p.KodeSupp, "_s
        + sums(u"IFNULL(s.Nilai, 0)"_s, u"p.TglBayarB"_s)
        + u" FROM tr_bayarbeli_m p JOIN tr_scrbayarbeli s ON s.NoBayarB = p.NoBayarB WHERE p.TglBayarB < '2026-01-01'"
          " GROUP BY p.KodeSupp) p ON p.KodeSupp = m.KodeSupp LEFT JOIN (SELECT p.KodeSupp, "_s
        + sums(u"IFNULL(d.Nilai, 0)"_s, u"p.TglBayarB"_s)
        + u" FROM tr_bayarbeli_m p JOIN tr_bayarbeli_d d ON d.NoBayarB = p.NoBayarB"
          " WHERE d.KodeByr IN ('CRNota', 'DBNota', 'Retur', 'Titipan') AND p.TglBayarB < '2026-01-01'"
          " GROUP BY p.KodeSupp) l ON l.KodeSupp = m.KodeSupp"
          " WHERE (b.KodeSupp IS NOT NULL OR x.KodeSupp IS NOT NULL OR r.KodeSupp IS NOT NULL OR p.KodeSupp IS NOT NULL"
          " OR l.KodeSupp IS NOT NULL) AND IFNULL(NULLIF(m.Aktif, ''), 'Y') = 'Y' ORDER BY m.KodeSupp DESC"_s;
}

// The evaluation: the open invoices (of 14 days and more, the form's first
// age filter) with their customer's and salesman's
// columns, what their payments settled and the latest of them (date and
// amount), and the customer's last payment month with what it settled in
// that month; ordered by the salesman's area and name, the customer's name,
// the age downwards and the number.
const QString kEvaluationAggregate =
    u"SELECT s.Area, s.NamaSales, c.KodeCust, c.NamaCust, j.NoJual, DATE(j.TglJual), DATE(j.TglJT),"
    " c.SistemPembayaran, c.MJatuhTempo, DATEDIFF('2025-12-31 12:00:00', j.TglJual) AS UmurNota,"
    " DATEDIFF('2025-12-31', j.TglJual), j.Sisa, UPPER(c.Hari), j.StatusPenjualan, j.Target1, j.Target2, j.Target3,"
    " j.TargetNominal, j.KeteranganTarget, j.KetHistory, IFNULL(p.Total, 0), p.Akhir, t.Bln, t.Total, c.KodeSales,"
    " c.KodeSales, j.KodeSales FROM tr_jual_m j JOIN tm_customer c ON c.KodeCust = j.KodeCust"
    " LEFT JOIN tm_sales s ON s.KodeSales = c.KodeSales"
    " LEFT JOIN (SELECT l.NoJual, SUM(l.Nilai) AS Total, SUBSTRING_INDEX(GROUP_CONCAT(CONCAT("
    "DATE_FORMAT(b.TglBayarJ, '%Y-%m-%d'), ' ', REPLACE(FORMAT(l.Nilai, 0), ',', '.'))"
    " ORDER BY b.TglBayarJ DESC, l.NoBayarJ DESC SEPARATOR '|'), '|', 1) AS Akhir"
    " FROM tr_scrbayarjual l JOIN tr_bayarjual_m b ON b.NoBayarJ = l.NoBayarJ GROUP BY l.NoJual) p"
    " ON p.NoJual = j.NoJual LEFT JOIN (SELECT KodeCust, Bln, Total FROM (SELECT b.KodeCust,"
    " DATE_FORMAT(b.TglBayarJ, '%Y/%m') AS Bln, SUM(l.Nilai) AS Total, ROW_NUMBER() OVER (PARTITION BY b.KodeCust"
    " ORDER BY DATE_FORMAT(b.TglBayarJ, '%Y/%m') DESC) AS Nomor FROM tr_bayarjual_m b"
    " LEFT JOIN tr_scrbayarjual l ON l.NoBayarJ = b.NoBayarJ GROUP BY b.KodeCust, DATE_FORMAT(b.TglBayarJ, '%Y/%m'))"
    " m WHERE m.Nomor = 1) t ON t.KodeCust = c.KodeCust WHERE ABS(j.Sisa) > 1 AND j.TglJual < '2026-01-01'"
    " AND DATEDIFF('2025-12-31 12:00:00', j.TglJual) >= 14"
    " ORDER BY s.Area, s.NamaSales, c.NamaCust, UmurNota DESC, j.NoJual"_s;

// The program's own statement through the bare client, `runs` times after
// the report: what is left of the report's time is the program's client side.
bool gAlone = false;

void statementAlone(const char *what, MYSQL *bare, db::Connection &c, const output::ReportConditions &s, int runs)
{
    if (!gAlone)
        return;
    db::Query q(c, s.sql);
    s.bindTo(q);
    const QString sql = q.expandedSql();
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r)
        ms.push_back(double(bench::replayBare(bare, {sql})) / 1e6);
    std::printf("%s: the program's statement alone (bare client, %d runs) median %.0f ms\n", what, runs,
                bench::median(ms));
    std::fflush(stdout);
}

// What the report shows and what the aggregate gives: the row count and the
// total of one amount column on each side, printed so that a reader sees
// the two compute the same figures. With `rowByRow` (a shown column and the
// aggregate's column of the same values), each row is also compared with
// the aggregate's row of its place, the amount and those columns, and the
// first row that differs is printed.
void compare(const char *what, db::Connection &c, const db::Dataset &shown, const QString &field,
             const QString &aggregate, int aggregateColumn,
             const std::vector<std::pair<QString, int>> &rowByRow = {})
{
    double ours = 0;
    const int at = shown.fieldIndex(field);
    for (int r = 0; r < shown.recordCount(); ++r)
        ours += db::values::toFloat(shown.cell(r, at));
    db::Query q(c, aggregate);
    q.open();
    double theirs = 0;
    for (int r = 0; r < q.recordCount(); ++r)
        theirs += db::values::toFloat(q.cell(r, aggregateColumn));
    int differs = -1;
    if (!rowByRow.empty() && shown.recordCount() == q.recordCount()) {
        for (int r = 0; r < shown.recordCount() && differs < 0; ++r) {
            bool same = std::abs(db::values::toFloat(shown.cell(r, at)) - db::values::toFloat(q.cell(r, aggregateColumn)))
                < 0.01;
            for (const auto &[column, theirsAt] : rowByRow)
                same = same && shown.cell(r, shown.fieldIndex(column)).toString() == q.cell(r, theirsAt).toString();
            if (!same)
                differs = r;
        }
    }
    const bool equal = shown.recordCount() == q.recordCount() && std::abs(ours - theirs) < 0.01 && differs < 0;
    std::printf("%s: the report shows %d rows, %s %.2f; the aggregate %d rows, %.2f%s%s\n", what, shown.recordCount(),
                qPrintable(field), ours, q.recordCount(), theirs,
                rowByRow.empty() || !equal ? "" : ", equal row for row", equal ? "" : "  MISMATCH");
    if (differs >= 0)
        std::printf("%s: row %d differs\n", what, differs + 1);
    std::fflush(stdout);
}

// Opens a report form afresh, sets its filters and displays it; the form
// stays in `shown` until the next call, for the rows it shows.
template <class Form>
QString display(std::unique_ptr<Form> &shown, const std::function<void(Form &)> &filters)
{
    shown.reset();
    shown = std::make_unique<Form>();
    shown->show();
    filters(*shown);
    shown->btnDisplayClick();
    return {};
}

void wholeYear(output::ReportForm &form, QRadioButton *all)
{
    form.dtAwal->setValue(QDate(2025, 1, 1));
    form.dtAkhir->setValue(QDate(2025, 12, 31));
    all->setChecked(true);
}

} // namespace

int main(int argc, char *argv[])
{
    // Run with QT_QPA_PLATFORM=offscreen where no display is at hand. The
    // program's own application object, as it starts (its process settings).
    ui::Application application(argc, argv);
    const bench::Options options(application.arguments(), {.database = u"velmora_bench_recv"_s, .runs = 5});
    const db::ConnectionParams &params = options.params;
    const int runs = options.runs;
    const QString side = options.text(u"--side"_s);
    gAggregateFirst = application.arguments().contains(u"--aggregate-first"_s);
    gAlone = application.arguments().contains(u"--alone"_s);
    // The machine's load, at the start and (however the bench ends) at the end.
    struct Load {
        Load() { std::printf("bench: load at start %s\n", qPrintable(bench::loadAverage())); }
        ~Load() { std::printf("bench: load at end %s\n", qPrintable(bench::loadAverage())); }
    } load;
    app::MainFields fields;
    fields.TglKerja = QDate(2025, 12, 31);
    app::TDmodul module(fields, app::Secrets{});
    // The shared database the branch was loaded with (scripts/db-load --shared).
    module.sharedDatabase = options.text(u"--shared"_s, u"velmora_bench_shared"_s);
    app::FUtama = &fields;
    app::Dmodul = &module;
    int status = 0;
    try {
        db::Connection c(params);
        module.dbMydac.setParams(params);
        module.dbMydac.connect();
        MYSQL *bare = mysql_init(nullptr);
        bench::connectBare(bare, params);
        // Each report as the user opens it: the form, the cut-off or period,
        // "Display"; the rows it shows are compared with the aggregate's
        // after the timed runs.
        const QString only = options.text(u"--report"_s);
        const auto wanted = [&only](const QString &name) { return only.isEmpty() || only == name; };
        if (side != u"receivables") {
            fillPayables(c);
            if (wanted(u"position"_s)) {
                using Form = purchasing::TfPrintPosisiHutangPeriode;
                std::unique_ptr<Form> shown;
                measure("payables: period position over the year", 3000, runs, bare, [&] {
                    return display<Form>(shown, [](Form &f) { wholeYear(f, f.rbSemua); });
                }, payablesPositionAggregate());
                compare("payables: period position", c, shown->QList, u"SaldoAkhir"_s, payablesPositionAggregate(), 9);
            }
            if (wanted(u"ageing"_s)) {
                using Form = purchasing::TFUmurHutang;
                std::unique_ptr<Form> shown;
                const QString aggregate = payablesAgeingAggregate(purchasing::payablesAgeingBounds(c));
                measure("payables: ageing at the year's end", 3000, runs, bare, [&] {
                    return display<Form>(shown, [](Form &f) { f.dbTglCutOff->setValue(QDate(2025, 12, 31)); });
                }, aggregate);
                compare("payables: ageing", c, shown->QAging, u"nilaihutang"_s, aggregate, 7);
                statementAlone("payables: ageing", bare, c,
                               purchasing::payablesAgeingStatement(QDate(2025, 12, 31), shown->bounds()), runs);
            }
            // The cards: velmora_bench_cards.
        }
        if (side == u"payables") {
            mysql_close(bare);
            app::Dmodul = nullptr;
            app::FUtama = nullptr;
            return 0;
        }
        fill(c);

        if (wanted(u"ageing"_s)) {
            using Form = wholesale::TFUmurPiutang;
            std::unique_ptr<Form> shown;
            measure("ageing at the year's end", 1500, runs, bare, [&] {
                return display<Form>(shown, [](Form &f) { f.dbTglCutOff->setValue(QDate(2025, 12, 31)); });
            }, receivablesAgeingAggregate());
            compare("ageing", c, shown->QAging, u"nilaipiutang"_s, receivablesAgeingAggregate(), 5,
                    {{u"kodecust"_s, 0}, {u"nojual"_s, 2}, {u"UmurPiutang"_s, 8}, {u"OD"_s, 9}, {u"0 - 14 Hari"_s, 10},
                     {u"15 - 21 Hari"_s, 11}, {u"22 - 29 Hari"_s, 12}, {u"30 - 37 Hari"_s, 13}, {u"38 - 45 Hari"_s, 14},
                     {u"> 45 Hari"_s, 15}});
            statementAlone("ageing", bare, c, wholesale::ageingStatement(shown->filter()), runs);
        }
        if (wanted(u"evaluation"_s)) {
            ui::Clock::set(QDateTime(QDate(2025, 12, 31), QTime(12, 0)));
            using Form = wholesale::TfLapEvaluasiPiutang;
            std::unique_ptr<Form> shown;
            measure("evaluation list", 3000, runs, bare, [&] { return display<Form>(shown, [](Form &) {}); },
                    kEvaluationAggregate);
            compare("evaluation", c, shown->QDisplay, u"TotBayar"_s, kEvaluationAggregate, 20);
            statementAlone("evaluation", bare, c, wholesale::evaluationStatement(shown->filter()), runs);
            ui::Clock::reset();
        }
        if (wanted(u"position"_s)) {
            using Form = wholesale::TFPrintPosisiPiutangPeriode;
            std::unique_ptr<Form> shown;
            measure("period position over the year", 3000, runs, bare, [&] {
                return display<Form>(shown, [](Form &f) { wholeYear(f, f.rbSemua); });
            }, receivablesPositionAggregate());
            compare("period position", c, shown->QList, u"SaldoAkhirTotal"_s, receivablesPositionAggregate(), 35);
        }
        if (!wanted(u"recount"_s)) {
            mysql_close(bare);
            app::Dmodul = nullptr;
            app::FUtama = nullptr;
            return 0;
        }

        // "Hitung Piutang" over every customer, beside the routine alone.
        QStringList customers;
        db::Query all(c, u"SELECT KodeCust FROM tm_customer"_s);
        all.open();
        for (all.first(); !all.eof(); all.next())
            customers << all.field(0).asString();
        std::vector<double> ours, theirs;
        for (int r = 0; r < std::min(runs, 3); ++r) {
            QElapsedTimer t;
            t.start();
            trade::recountReceivables(module.dbMydac, customers);
            ours.push_back(double(t.nsecsElapsed()) / 1e6);
            theirs.push_back(double(bench::replayBare(bare, {u"CALL mtr_HitungPiutang(NULL, NULL, NULL, NULL)"_s})) / 1e6);
        }
        std::printf("\"Hitung Piutang\" over %lld customers: first %.0f ms, median %.0f ms; the routine alone %.0f ms"
                    " (goal 30000 ms)\n",
                    static_cast<long long>(customers.size()), ours.front(), bench::median(ours),
                    bench::median(theirs));
        mysql_close(bare);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        status = 1;
    }
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return status;
}
