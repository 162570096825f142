// The receivables and payables reports. Receivables, on a branch of 20,000
// customers with a year of 200,000 invoices, 150,000 payment lines and 5,000
// returns: the ageing report, the period position over the year, the card of
// a customer with 6,000 documents, the evaluation list and "Hitung Piutang"
// over every customer. Payables, on 5,000 suppliers with a year of 100,000
// purchases, 50,000 payment lines and 2,000 returns: the period position over
// the year, the ageing and the card of a supplier with 3,000 documents. Each
// is timed the first time and warm, beside its statement sent through a bare
// client (libmariadb, the result read whole and dropped).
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

#include "purchasing/KartuHutang.h"
#include "purchasing/PosisiHutang.h"
#include "purchasing/UmurHutang.h"
#include "wholesale/EvaluasiPiutang.h"
#include "trade/KartuPiutangData.h"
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
// statement as often; prints both and the ratio of the warm medians.
void measure(const char *what, double goalMs, int runs, MYSQL *bare, const std::function<QString()> &ours)
{
    Timing program, plain;
    QString sql;
    for (int r = 0; r <= runs; ++r) {
        QElapsedTimer t;
        t.start();
        sql = ours();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const double bareMs = double(bench::replayBare(bare, {sql})) / 1e6;
        if (r == 0) {
            program.first = ms;
            plain.first = bareMs;
        } else {
            program.warm.push_back(ms);
            plain.warm.push_back(bareMs);
        }
    }
    const double a = bench::median(program.warm), b = bench::median(plain.warm);
    std::printf("%s: first %.0f ms (bare %.0f ms), warm median %.0f ms (bare %.0f ms), ratio %.2f (goal %.0f ms)\n", what,
                program.first, plain.first, a, b, b > 0 ? a / b : 0, goalMs);
}

QString expanded(const output::ReportConditions &s, db::Connection &c)
{
    db::Query q(c, s.sql);
    s.bindTo(q);
    q.open();
    while (!q.eof())
        q.next();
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
            measure("payables: period position over the year", 2000, runs, bare, [&] {
                purchasing::PayablesPeriodFilter f;
                f.from = QDate(2025, 1, 1);
                f.to = QDate(2025, 12, 31);
                f.sign = trade::BalanceSign::Semua;
                return expanded(purchasing::payablesPeriodStatement(f, u"KodeSupp"_s), c);
            });
            measure("payables: ageing at the year's end", 2000, runs, bare, [&] {
                return expanded(purchasing::payablesAgeingStatement(QDate(2025, 12, 31),
                                                                    purchasing::payablesAgeingBounds(c)),
                                c);
            });
            measure("payables: card of a supplier with 3,000 documents", 300, runs, bare, [&] {
                purchasing::TFPrintKartuHutang card;
                card.dbKodeSupp->setText(u"PS00001"_s);
                card.btnDisplayClick();
                if (card.dmdData.recordCount() < 3000)
                    throw std::runtime_error("the supplier's card lists fewer than 3,000 rows");
                return expanded(purchasing::payablesCardStatement(u"PS00001"_s), c);
            });
        }
        if (side == u"payables") {
            mysql_close(bare);
            app::Dmodul = nullptr;
            app::FUtama = nullptr;
            return 0;
        }
        fill(c);

        measure("ageing at the year's end", 2000, runs, bare, [&] {
            wholesale::AgeingFilter f;
            f.cutOff = QDate(2025, 12, 31);
            return expanded(wholesale::ageingStatement(f), c);
        });
        measure("card of a customer with 6,000 documents", 300, runs, bare, [&] {
            const output::ReportConditions s = trade::cardStatement(u"RC00001"_s, QString());
            db::Query q(c, s.sql);
            s.bindTo(q);
            q.open();
            const auto rows = trade::computeCard(q, trade::branchDivisions(c), false,
                                                     QDateTime(QDate(2025, 12, 31), QTime(12, 0)));
            if (rows.size() < 6000)
                throw std::runtime_error("the card lists fewer than 6,000 rows");
            return q.expandedSql();
        });
        measure("evaluation list", 2000, runs, bare, [&] {
            wholesale::EvaluationFilter f;
            f.now = QDateTime(QDate(2025, 12, 31), QTime(12, 0));
            return expanded(wholesale::evaluationStatement(f), c);
        });
        measure("period position over the year", 3000, runs, bare, [&] {
            wholesale::TFPrintPosisiPiutangPeriode form;
            form.show();
            form.dtAwal->setValue(QDate(2025, 1, 1));
            form.dtAkhir->setValue(QDate(2025, 12, 31));
            form.rbSemua->setChecked(true);
            form.btnDisplayClick();
            return form.QList.expandedSql();
        });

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
