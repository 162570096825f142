// Wholesale returns and customer payments on a branch of 200,000 invoices:
// the invoice list a payment opens for a customer with 2,000 open invoices
// (shown, beside its statement through the bare client), a 200-line invoice
// loaded as a new return (its lines with what is left to return), and a
// payment settling 100 invoices saved through its script
// against the very statements it sent, replayed in the same run through a
// bare client (libmariadb, each result read whole and dropped).
//
//   build/bench/velmora_bench_returns [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--invoices N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_wholesale") must be loaded first:
//   scripts/db-load --branch velmora_bench_wholesale --shared velmora_bench_shared
//       --consolidation velmora_bench_kons
// The bench fills it with N invoices (default 200,000; the first 2,000 open
// invoices of one customer) unless it holds them already. Every payment is
// deleted again (untimed), so the open amounts stay where they were. The
// journal switch "AutoJurnal"/"Aktif" is set to "N" on that branch.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "trade/PaymentScript.h"
#include "trade/ReturnScript.h"

#include "wholesale/ListJualGrosir.h"

#include "app/DocumentScript.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QElapsedTimer>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void fill(db::Connection &c, int invoices)
{
    c.exec(u"DELETE FROM tm_setupall WHERE Groups='AutoJurnal' AND SubGroups='Aktif';"
           u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal','Aktif','N');"
           u"DELETE FROM tm_setupall WHERE Groups='Default List Filter' AND SubGroups='ListJualGrosir';"
           u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Default List Filter','ListJualGrosir','Semua')"_s);
    bench::fillInvoices(c, invoices);
}

} // namespace

int main(int argc, char *argv[])
{
    // Run with QT_QPA_PLATFORM=offscreen where no display is at hand.
    QApplication application(argc, argv);
    const bench::Options options(application.arguments(), {.database = u"velmora_bench_wholesale"_s, .runs = 10});
    const db::ConnectionParams &params = options.params;
    const int invoices = options.integer(u"--invoices"_s, 200000, 2000);
    const int runs = options.runs;
    app::MainFields fields;
    fields.TglKerja = QDate(2025, 6, 1);
    app::TDmodul module(fields, app::Secrets{});
    app::FUtama = &fields;
    app::Dmodul = &module;
    try {
        db::Connection c(params);
        fill(c, invoices);
        module.dbMydac.setParams(params);
        module.dbMydac.connect();

        std::vector<double> lists, bareLists;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            wholesale::TFlistJualGrosir list;
            list.KondisiTambahan = u" KodeCust='BCUST' and sisa > 0.1"_s;
            list.show();
            QApplication::processEvents();
            lists.push_back(double(t.nsecsElapsed()) / 1e6);
            const QString shown = list.QList->expandedSql();
            t.start();
            db::Query q(module.dbMydac, shown);
            q.open();
            bareLists.push_back(double(t.nsecsElapsed()) / 1e6);
            list.close();
        }
        std::printf("open invoices of a customer with 2,000 listed: median %.1f ms, its statement alone %.1f ms"
                    " (goal 100 ms)\n", bench::median(lists), bench::median(bareLists));

        const trade::ReturnSide &side = trade::customerReturn();

        std::vector<double> loads;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            const trade::ReturnSource source = trade::loadReturnSource(c, side, u"B000000001"_s);
            loads.push_back(double(t.nsecsElapsed()) / 1e6);
            if (source.lines.size() != 200)
                throw std::runtime_error("the 200-line invoice did not load");
        }
        std::printf("return of a 200-line invoice loaded: median %.1f ms (goal 100 ms)\n", bench::median(loads));

        MYSQL *bare = mysql_init(nullptr);
        bench::connectBare(bare, params);
        app::ScriptEnvironment env;
        env.UserId = u"BENCH"_s;
        const auto invoiceNumber = [](int i) { return u"B"_s + QString::number(i).rightJustified(9, u'0'); };
        // The same payment written by hand: its rows, then every invoice's
        // open amount and paid date from one aggregate of its payments and
        // returns, and the customer's balance less what was paid.
        QStringList listed;
        QStringList allocationRows;
        for (int i = 1; i <= 100; ++i) {
            listed << u"'"_s + invoiceNumber(i) + u"'"_s;
            allocationRows << u"('BENCHPAY', %1, 'JT', '%2', 1000, 'IDR', 1)"_s.arg(i).arg(invoiceNumber(i));
        }
        const QString in = listed.join(u',');
        const QStringList byHand{
            u"START TRANSACTION"_s,
            u"INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('BENCHPAY', '2025-06-01', 'BCUST')"_s,
            u"INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai, Valas, ExRate) VALUES "_s
                + allocationRows.join(u','),
            u"INSERT INTO tr_bayarjual_d (NoBayarJ, ItemDBayarJ, KodeByr, Nilai, Valas, ExRate)"
            u" VALUES ('BENCHPAY', 1, 'TUNAI', 100000, 'IDR', 1)"_s,
            u"UPDATE tr_jual_m a JOIN (SELECT s.NoJual, SUM(IFNULL(s.Nilai, 0)) AS paid,"
            u" MAX(IF(IFNULL(s.Nilai, 0) <> 0, p.TglBayarJ, NULL)) AS lastPaid FROM tr_scrbayarjual s"
            u" JOIN tr_bayarjual_m p ON p.NoBayarJ = s.NoBayarJ WHERE s.NoJual IN (%1) GROUP BY s.NoJual) x"
            u" ON x.NoJual = a.NoJual LEFT JOIN (SELECT NoJual, SUM(IFNULL(Nilai, 0)) AS returned, MAX(TglRetJ) AS lastReturn"
            u" FROM tr_retjual_m WHERE NoJual IN (%1) GROUP BY NoJual) r ON r.NoJual = a.NoJual"
            u" SET a.Sisa = a.Nilai - x.paid - IFNULL(r.returned, 0),"
            u" a.TglLunas = IF(a.Nilai - x.paid - IFNULL(r.returned, 0) < 2, IFNULL(x.lastPaid, r.lastReturn), NULL)"_s.arg(in),
            u"UPDATE tm_customer SET Piutang = IFNULL(Piutang, 0) - 100000 WHERE KodeCust = 'BCUST'"_s,
            u"COMMIT"_s};
        std::vector<double> ours, theirs, hand;
        // The statements the program sent last; every run sends the same.
        QStringList sent;
        std::vector<qint64> each;
        QStringList slowest;
        for (int r = 0; r < runs; ++r) {
            trade::PaymentDocument doc;
            doc.header = {{u"TglBayarJ"_s, QDateTime(QDate(2025, 6, 1), QTime(0, 0))}, {u"KodeCust"_s, u"BCUST"_s}};
            for (int i = 1; i <= 100; ++i)
                doc.allocations.push_back({{u"TransJual"_s, u"JT"_s},
                                           {u"NoJual"_s, invoiceNumber(i)},
                                           {u"Nilai"_s, QVariant::fromValue(db::Currency::fromInteger(1000))}});
            doc.means.push_back({{u"KodeByr"_s, u"TUNAI"_s},
                                 {u"Nilai"_s, QVariant::fromValue(db::Currency::fromInteger(100000))}});
            const auto remove = [&] {
                app::DocumentScript del(c, u"bench_hapus.sql"_s, env);
                trade::buildPaymentDelete(del, trade::customerPayment(), u"BENCHPAY"_s, QDate(2025, 6, 1));
                del.run(app::DocumentScript::Opening::LoneCommit);
            };
            app::DocumentScript script(c, u"bench_bayar.sql"_s, env);
            QStringList now;
            script.setSentHook([&](const QString &text) { now << text; });
            trade::buildPaymentSave(script, trade::customerPayment(), doc, u"BENCHPAY"_s, QDate(2025, 6, 1),
                                        false, db::Currency::fromInteger(100000));
            // The three sides take turns at going first, so that none always
            // meets the pages the one before it read.
            const auto program = [&] {
                QElapsedTimer t;
                t.start();
                script.run(app::DocumentScript::Opening::LoneCommit);
                ours.push_back(double(t.nsecsElapsed()) / 1e6);
                sent = now;
                remove();
            };
            const auto replayed = [&] {
                const qint64 total = bench::replayBare(bare, sent, &each);
                theirs.push_back(double(total) / 1e6);
                if (r == runs - 1) {
                    // Where the statements spend their time, the slowest first.
                    std::vector<std::pair<qint64, QString>> spent;
                    for (size_t i = 0; i < each.size(); ++i)
                        spent.emplace_back((i + 1 < each.size() ? each[i + 1] : total) - each[i], sent[qsizetype(i)]);
                    std::sort(spent.begin(), spent.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
                    for (size_t i = 0; i < std::min<size_t>(5, spent.size()); ++i)
                        slowest << u"  %1 ms  %2"_s.arg(double(spent[i].first) / 1e6, 0, 'f', 2).arg(spent[i].second.left(110));
                }
                remove();
            };
            const auto written = [&] {
                hand.push_back(double(bench::replayBare(bare, byHand)) / 1e6);
                remove();
            };
            if (r == 0) {
                // The first use: the program's save meets the pages as they are.
                program();
                replayed();
                written();
            } else if (r % 2) {
                // The statements of the run before, the same texts.
                written();
                replayed();
                program();
            } else {
                replayed();
                program();
                written();
            }
        }
        mysql_close(bare);
        std::printf("the slowest statements of the last run, bare:\n%s\n", qPrintable(slowest.join(u'\n')));
        const auto warm = [](std::vector<double> v) {
            v.erase(v.begin());
            return bench::median(std::move(v));
        };
        std::printf("payment of 100 invoices on %d invoices, first: program %.1f ms, its statements bare %.1f ms,"
                    " written by hand %.1f ms\n",
                    invoices, ours.front(), theirs.front(), hand.front());
        if (runs > 1) {
            const double a = warm(ours), b = warm(theirs), h = warm(hand);
            std::printf("payment of 100 invoices on %d invoices, warm median of %d: program %.1f ms, its statements bare"
                        " %.1f ms (overhead %.1f %%, goal 10 %%), written by hand %.1f ms (ratio %.2f, goal 1.5;"
                        " goal 100 ms)\n",
                        invoices, runs - 1, a, b, b > 0 ? (a - b) / b * 100 : 0, h, h > 0 ? a / h : 0);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        app::Dmodul = nullptr;
        app::FUtama = nullptr;
        return 1;
    }
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return 0;
}
