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
//       [--user U] [--database NAME] [--runs N] [--side receivables|payables]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_recv") must be loaded first:
//   scripts/db-load --branch velmora_bench_recv --shared velmora_bench_shared
//       --consolidation velmora_bench_kons
// The bench fills it unless it holds the documents already. Customer RC00001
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
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Edits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>

#include <mysql.h>

#include <cstdio>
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
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_jual_m WHERE NoJual LIKE 'RJ%'"_s) >= kInvoices)
        return;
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
    // The caches as the engine counts them, once (untimed).
    c.exec(u"CALL mtr_HitungPiutang(NULL, NULL, NULL, NULL)"_s);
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
}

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
            if ((side == 0) == (independent.isEmpty() || r % 2 == 0)) {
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

// The independent aggregates: each document's open amount at the cut-off
// (its value less its returns and settlements up to then, grouped per table
// and joined by number; cancelled ones left out) with its age, for the
// ageing reports; per partner the opening balance, the period's documents
// and the closing balance from grouped sums of each table, for the period
// positions; the open invoices with their payments' total and latest date,
// for the evaluation.
QString ageingAggregate(const QString &table, const QString &number, const QString &date, const QString &partner,
                        const QString &value, const QString &returns, const QString &returnDate,
                        const QString &payments, const QString &paymentKey, const QString &paymentDate,
                        const QString &settlements, const QString &ageFrom)
{
    const QString standing = u" AND (%1.TglBatal IS NULL OR %1.TglBatal <= '1900-01-01' OR %1.TglBatal >= '2026-01-01')"_s;
    return u"SELECT d.%1, d.%2, DATEDIFF('2025-12-31', d.%3) AS Umur, x.Sisa,"
           " IF(DATEDIFF('2025-12-31', d.%3) <= 14, x.Sisa, 0) AS B1,"
           " IF(DATEDIFF('2025-12-31', d.%3) BETWEEN 15 AND 30, x.Sisa, 0) AS B2,"
           " IF(DATEDIFF('2025-12-31', d.%3) > 30, x.Sisa, 0) AS B3 FROM (SELECT d.%2,"
           " %4 - IFNULL(r.Nilai, 0) - IFNULL(p.Nilai, 0) AS Sisa FROM %5 d"
           " LEFT JOIN (SELECT r.%2, SUM(r.Nilai) AS Nilai FROM %6 r WHERE r.%7 < '2026-01-01'"_s
               .arg(partner, number, ageFrom, value, table, returns, returnDate)
        + standing.arg(u"r"_s)
        + u" GROUP BY r.%1) r ON r.%1 = d.%1 LEFT JOIN (SELECT s.%1, SUM(s.Nilai) AS Nilai FROM %2 p JOIN %3 s"
          " ON s.%4 = p.%4 WHERE p.%5 < '2026-01-01'"_s.arg(number, payments, settlements, paymentKey, paymentDate)
        + standing.arg(u"p"_s) + u" GROUP BY s.%1) p ON p.%1 = d.%1 WHERE d.%2 < '2026-01-01'"_s.arg(number, date)
        + standing.arg(u"d"_s)
        + u") x JOIN %1 d ON d.%2 = x.%2 WHERE ABS(x.Sisa) >= 1 ORDER BY d.%3, d.%2"_s.arg(table, number, partner);
}

QString positionAggregate(const QString &partners, const QString &partner, const QString &table, const QString &date,
                          const QString &value, const QString &returns, const QString &returnDate,
                          const QString &payments, const QString &paymentKey, const QString &paymentDate,
                          const QString &settlements)
{
    return u"SELECT m.%1, m.Nama%8, IFNULL(d.Awal, 0) - IFNULL(r.Awal, 0) - IFNULL(p.Awal, 0) AS SaldoAwal,"
           " IFNULL(d.Periode, 0) AS Dokumen, IFNULL(r.Periode, 0) AS Retur, IFNULL(p.Periode, 0) AS Bayar,"
           " IFNULL(d.Awal + d.Periode, 0) - IFNULL(r.Awal + r.Periode, 0) - IFNULL(p.Awal + p.Periode, 0) AS SaldoAkhir"
           " FROM %2 m LEFT JOIN (SELECT %1, SUM(IF(%4 < '2025-01-01', %5, 0)) AS Awal,"
           " SUM(IF(%4 >= '2025-01-01', %5, 0)) AS Periode FROM %3 WHERE %4 < '2026-01-01' GROUP BY %1) d"
           " ON d.%1 = m.%1 LEFT JOIN (SELECT %1, SUM(IF(%7 < '2025-01-01', Nilai, 0)) AS Awal,"
           " SUM(IF(%7 >= '2025-01-01', Nilai, 0)) AS Periode FROM %6 WHERE %7 < '2026-01-01' GROUP BY %1) r"
           " ON r.%1 = m.%1"_s
               .arg(partner, partners, table, date, value, returns, returnDate,
                    partner == u"KodeCust" ? u"Cust"_s : u"Supp"_s)
        + u" LEFT JOIN (SELECT p.%1, SUM(IF(p.%2 < '2025-01-01', s.Nilai, 0)) AS Awal,"
          " SUM(IF(p.%2 >= '2025-01-01', s.Nilai, 0)) AS Periode FROM %3 p JOIN %4 s ON s.%5 = p.%5"
          " WHERE p.%2 < '2026-01-01' GROUP BY p.%1) p ON p.%1 = m.%1"
          " WHERE d.%1 IS NOT NULL OR r.%1 IS NOT NULL OR p.%1 IS NOT NULL ORDER BY m.%1"_s
              .arg(partner, paymentDate, payments, settlements, paymentKey);
}

const QString kEvaluationAggregate =
    u"SELECT j.NoJual, j.KodeCust, c.NamaCust, j.Sisa, DATEDIFF('2025-12-31', j.TglJual) AS Umur, p.Total, p.Akhir"
    " FROM tr_jual_m j JOIN tm_customer c ON c.KodeCust = j.KodeCust LEFT JOIN (SELECT s.NoJual, SUM(s.Nilai) AS Total,"
    " MAX(b.TglBayarJ) AS Akhir FROM tr_scrbayarjual s JOIN tr_bayarjual_m b ON b.NoBayarJ = s.NoBayarJ"
    " GROUP BY s.NoJual) p ON p.NoJual = j.NoJual WHERE ABS(j.Sisa) > 1 AND j.TglJual < '2026-01-01'"
    " ORDER BY c.NamaCust, j.NoJual"_s;

QString expanded(const output::ReportConditions &s, db::Connection &c)
{
    db::Query q(c, s.sql);
    s.bindTo(q);
    q.open();
    while (!q.eof())
        q.next();
    return q.expandedSql();
}

// The ageing reports read their rows as the forms do and order them on the
// client.
QString ordered(const output::ReportConditions &s, db::Connection &c, void (*order)(db::MemTable &))
{
    db::Query q(c, s.sql);
    s.bindTo(q);
    q.open();
    db::MemTable rows;
    rows.loadFrom(q);
    order(rows);
    return q.expandedSql();
}

} // namespace

int main(int argc, char *argv[])
{
    // Run with QT_QPA_PLATFORM=offscreen where no display is at hand.
    QApplication application(argc, argv);
    const bench::Options options(application.arguments(), {.database = u"velmora_bench_recv"_s, .runs = 5});
    const db::ConnectionParams &params = options.params;
    const int runs = options.runs;
    const QString side = options.text(u"--side"_s);
    app::MainFields fields;
    fields.TglKerja = QDate(2025, 12, 31);
    app::TDmodul module(fields, app::Secrets{});
    app::FUtama = &fields;
    app::Dmodul = &module;
    int status = 0;
    try {
        db::Connection c(params);
        module.dbMydac.setParams(params);
        module.dbMydac.connect();
        MYSQL *bare = mysql_init(nullptr);
        bench::connectBare(bare, params);
        if (side != u"receivables") {
            fillPayables(c);
            measure("payables: period position over the year", 3000, runs, bare, [&] {
                purchasing::PayablesPeriodFilter f;
                f.from = QDate(2025, 1, 1);
                f.to = QDate(2025, 12, 31);
                f.sign = trade::BalanceSign::Semua;
                return expanded(purchasing::payablesPeriodStatement(f, u"KodeSupp"_s), c);
            }, positionAggregate(u"tm_supplier"_s, u"KodeSupp"_s, u"tr_beli_m"_s, u"TglBeli"_s,
                                 u"IFNULL(Nilai, 0) - IFNULL(BayarTunai, 0)"_s, u"tr_retbeli_m"_s, u"TglRetB"_s,
                                 u"tr_bayarbeli_m"_s, u"NoBayarB"_s, u"TglBayarB"_s, u"tr_scrbayarbeli"_s));
            measure("payables: ageing at the year's end", 3000, runs, bare, [&] {
                return ordered(purchasing::payablesAgeingStatement(QDate(2025, 12, 31),
                                                                   purchasing::payablesAgeingBounds(c)),
                               c, purchasing::orderPayablesAgeing);
            }, ageingAggregate(u"tr_beli_m"_s, u"NoBeli"_s, u"TglBeli"_s, u"KodeSupp"_s,
                               u"IFNULL(d.Nilai, 0) - IFNULL(d.BayarTunai, 0)"_s, u"tr_retbeli_m"_s, u"TglRetB"_s,
                               u"tr_bayarbeli_m"_s, u"NoBayarB"_s, u"TglBayarB"_s, u"tr_scrbayarbeli"_s,
                               u"TglJT"_s));
            // The cards: velmora_bench_cards.
        }
        if (side == u"payables") {
            mysql_close(bare);
            app::Dmodul = nullptr;
            app::FUtama = nullptr;
            return 0;
        }
        fill(c);

        measure("ageing at the year's end", 3000, runs, bare, [&] {
            wholesale::AgeingFilter f;
            f.cutOff = QDate(2025, 12, 31);
            return ordered(wholesale::ageingStatement(f), c, wholesale::orderAgeing);
        }, ageingAggregate(u"tr_jual_m"_s, u"NoJual"_s, u"TglJual"_s, u"KodeCust"_s,
                           u"IFNULL(d.Nilai, 0) - IFNULL(d.BayarTunai, 0) - IFNULL(d.BayarCard, 0)"
                           " - IFNULL(d.BayarVoucher, 0)"_s,
                           u"tr_retjual_m"_s, u"TglRetJ"_s, u"tr_bayarjual_m"_s, u"NoBayarJ"_s, u"TglBayarJ"_s,
                           u"tr_scrbayarjual"_s, u"TglJual"_s));
        measure("evaluation list", 3000, runs, bare, [&] {
            wholesale::EvaluationFilter f;
            f.now = QDateTime(QDate(2025, 12, 31), QTime(12, 0));
            return ordered(wholesale::evaluationStatement(f), c, wholesale::orderEvaluation);
        }, kEvaluationAggregate);
        measure("period position over the year", 3000, runs, bare, [&] {
            wholesale::TFPrintPosisiPiutangPeriode form;
            form.show();
            form.dtAwal->setValue(QDate(2025, 1, 1));
            form.dtAkhir->setValue(QDate(2025, 12, 31));
            form.rbSemua->setChecked(true);
            form.btnDisplayClick();
            if (form.QList.recordCount() < 10000)
                throw std::runtime_error("the period position lists fewer than 10,000 customers");
            return QString(); // beside the independent aggregate only
        }, positionAggregate(u"tm_customer"_s, u"KodeCust"_s, u"tr_jual_m"_s, u"TglJual"_s,
                             u"IFNULL(Nilai, 0) - IFNULL(BayarTunai, 0) - IFNULL(BayarCard, 0) - IFNULL(BayarVoucher, 0)"_s,
                             u"tr_retjual_m"_s, u"TglRetJ"_s, u"tr_bayarjual_m"_s, u"NoBayarJ"_s, u"TglBayarJ"_s,
                             u"tr_scrbayarjual"_s));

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
