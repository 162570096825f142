// The wholesale invoice on a branch with 100,000 items, 2,000,000 stock-ledger
// rows and 200,000 invoices:
// - a 50-line invoice saved end to end through its save script (the
//   routines' Before/After calls, the rows, totals, journal and audit row)
//   against the very texts that run sent, replayed in the same run through a
//   bare client (libmariadb, each result read whole), and against the same
//   invoice written by hand (bench::writtenByHand: one insert a table, the
//   stock, cost and customer rows as the save left them; checked row for
//   row against the program's save before the runs);
// - entering lines 1 to 100 into the invoice form (the item's price query
//   over the growing code list, the customer, the line's checks and totals),
//   each beside the statements that line sent, replayed bare;
// - the invoice pick list opening one month (200 rows shown), beside its
//   statement through the bare client.
// Each figure is given for the first use and warm (median of the runs).
//
//   QT_QPA_PLATFORM=offscreen build/bench/velmora_bench_invoice [--host H]
//       [--port P] [--socket S] [--user U] [--database NAME] [--shared NAME] [--items N]
//       [--ledger N] [--invoices N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_invoice") is loaded from db/ when it holds no schema yet,
// with its shared and consolidation databases beside it (the shared one,
// "<database>_shared", is the default of --shared). The bench fills it (bench/BenchFill.h) unless it holds the rows already,
// with the chart and "AutoJurnal" rows of the invoice journal. Every saved
// invoice is deleted again (untimed).
// On 100,000 items, 2,000,000 ledger rows and 200,000 invoices (a private
// server on a busy 8-core machine, 11 runs): the save 37.0 ms beside 36.5 ms
// bare (first 44.6 ms); a line 1.5 to 2.7 ms warm beside 0.5 to 1.4 ms bare,
// the slowest of lines 1-100 3.8 ms; the list of one month 24.0 ms warm
// (first 74.5 ms) beside 5.9 ms for its statement alone.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchInvoice.h"
#include "BenchOptions.h"
#include "HandWritten.h"

#include "wholesale/InvoiceScript.h"
#include "wholesale/ListJualGrosir.h"
#include "wholesale/TransJualGrosir.h"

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
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QDate kDate(2025, 6, 16);

void fill(db::Connection &c, int items, qint64 ledger, int invoices)
{
    bench::fillItemsAndLedger(c, items, ledger);
    bench::fillInvoices(c, invoices);
    bench::prepareInvoiceJournal(c, 2025);
}

QString item(int i, int items)
{
    return u"BNP"_s + QString::number(1 + i % items).rightJustified(7, u'0');
}

void printFigures(const char *what, const std::vector<double> &ours, const std::vector<double> &bare, const char *goal)
{
    const std::vector<double> warmOurs(ours.begin() + 1, ours.end()), warmBare(bare.begin() + 1, bare.end());
    const double a = bench::median(warmOurs), b = bench::median(warmBare);
    std::printf("%s: first %.1f ms (bare %.1f ms); warm %.1f ms, bare client %.1f ms, ratio %.2f (median of %zu; %s)\n",
                what, ours.front(), bare.front(), a, b, b > 0 ? a / b : 0, warmOurs.size(), goal);
}

} // namespace

int main(int argc, char *argv[])
{
    // Run with QT_QPA_PLATFORM=offscreen where no display is at hand.
    QApplication application(argc, argv);
    const bench::Options options(application.arguments(),
                                 {.database = u"velmora_bench_invoice"_s, .runs = 18, .fewestRuns = 2});
    const db::ConnectionParams &params = options.params;
    const QString shared = options.text(u"--shared"_s, params.database + u"_shared"_s);
    std::printf("load at start %s\n", qPrintable(bench::loadAverage()));
    std::fflush(stdout);
    bench::loadBranchUnless(params, u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = :db"
                                    u" AND table_name = 'tr_jual_m'"_s);
    const int items = options.integer(u"--items"_s, 100000, 200);
    const int invoices = options.integer(u"--invoices"_s, 200000, 2000);
    const qint64 ledger = options.longInteger(u"--ledger"_s, 2000000);
    const int runs = options.runs;
    app::MainFields fields;
    fields.TglKerja = kDate;
    fields.KodeGD = u"GD"_s;
    fields.StatusForm = u"Buat"_s;
    app::TDmodul::setDefaultSharedDatabase(shared);
    app::TDmodul module(fields, app::Secrets{});
    app::FUtama = &fields;
    app::Dmodul = &module;
    int status = 0;
    try {
        db::Connection c(params);
        fill(c, items, ledger, invoices);
        module.dbMydac.setParams(params);
        module.dbMydac.connect();
        module.UserId = u"BENCH"_s;
        module.HakAkses = u"01"_s;
        MYSQL *bare = mysql_init(nullptr);
        bench::connectBare(bare, params);
        app::ScriptEnvironment env;
        env.UserId = u"BENCH"_s;
        env.KodeGD = u"GD"_s;

        // The save: the texts taken once untimed, then the program, the
        // bare replay and the same invoice written by hand in turns, each
        // deleted again.
        bench::SavedDocument written = bench::scriptedDocument(u"tr_jual_m"_s, u"tr_jual_d"_s, u"NoJual='%1'"_s,
                                                               u"ItemJual"_s, u"tm_customer"_s, u"KodeCust='BCUST'"_s);
        std::vector<double> saves, bareSaves, handSaves;
        for (int run = 0; run < runs; ++run) {
            const QString number = u"BNV"_s + QString::number(run).rightJustified(6, u'0');
            const wholesale::InvoiceSave save = bench::invoice(number, kDate, run, items);
            QStringList sent, byHand;
            {
                c.exec(u"DELETE FROM userlog"_s);
                app::DocumentScript probe = wholesale::saveScript(c, env, save);
                probe.setSentHook([&](const QString &text) { sent << text; });
                probe.run();
                written.number = number;
                written.numberExpression = u"'"_s + number + u"'"_s;
                // The audit rows go with the document: the save's are compared.
                const auto takeOut = [&] {
                    bench::removeInvoice(c, env, number, kDate);
                    c.exec(u"DELETE FROM userlog"_s);
                };
                // The check takes out the program's save and its hand-written twin.
                if (run == 0) {
                    byHand = bench::checkByHand(c, bare, written, u"the invoice"_s, sent, [&] { return number; }, takeOut);
                } else {
                    byHand = bench::writtenByHand(c, written);
                    takeOut();
                }
            }
            const auto timeProgram = [&] {
                QElapsedTimer t;
                t.start();
                wholesale::saveScript(c, env, save).run();
                saves.push_back(double(t.nsecsElapsed()) / 1e6);
                bench::removeInvoice(c, env, number, kDate);
            };
            const auto timeBare = [&] {
                bareSaves.push_back(double(bench::replayBare(bare, sent)) / 1e6);
                bench::removeInvoice(c, env, number, kDate);
            };
            const auto timeByHand = [&] {
                handSaves.push_back(double(bench::replayBare(bare, byHand)) / 1e6);
                bench::removeInvoice(c, env, number, kDate);
            };
            bench::takeTurns(1, run % 3 == 0   ? std::vector<std::function<void()>>{timeProgram, timeBare, timeByHand}
                                : run % 3 == 1 ? std::vector<std::function<void()>>{timeByHand, timeProgram, timeBare}
                                               : std::vector<std::function<void()>>{timeBare, timeByHand, timeProgram});
        }
        printFigures("invoice save, 50 lines", saves, bareSaves, "goal: overhead within 10 %");
        std::printf("  invoice save, median of the warm runs' ratios %.3f (overhead %.1f %%)\n",
                    bench::medianRatio(saves, bareSaves, 1), (bench::medianRatio(saves, bareSaves, 1) - 1) * 100);
        bench::printByHand(u"the same invoice"_s, saves, bareSaves, handSaves);

        // Line entry into the form: lines 1..100, each from the item code to
        // the posted line with its totals, the statements it sent replayed.
        std::vector<std::vector<double>> lineTimes(100), bareLineTimes(100);
        for (int run = 0; run < runs; ++run) {
            wholesale::TFTransJualGrosir form;
            form.show();
            QApplication::processEvents();
            form.dmdMaster.field(u"KodeCust"_s).setValue(u"BCUST"_s);
            form.dmdMaster.field(u"NamaCust"_s).setValue(u"Bench Customer"_s);
            for (int l = 0; l < 100; ++l) {
                QStringList sent;
                module.dbMydac.setStatementHook([&](const QString &text) { sent << text; });
                QElapsedTimer t;
                t.start();
                form.dmdDetil.append();
                form.dmdDetil.field(u"KodeBrg"_s).setValue(item(run * 1000 + l * 13, items));
                form.dmdDetil.field(u"Jml"_s).setValue(2.0);
                form.dmdDetil.post();
                lineTimes[l].push_back(double(t.nsecsElapsed()) / 1e6);
                module.dbMydac.setStatementHook({});
                bareLineTimes[l].push_back(double(bench::replayBare(bare, sent)) / 1e6);
            }
            if (form.dmdDetil.recordCount() != 100)
                throw std::runtime_error("the form did not take 100 lines");
            form.close();
        }
        for (int l : {0, 9, 49, 99}) {
            const QString what = u"line %1 entered"_s.arg(l + 1);
            printFigures(what.toUtf8().constData(), lineTimes[l], bareLineTimes[l], "goal: 20 ms");
        }
        double worst = 0;
        for (const auto &times : lineTimes)
            worst = std::max(worst, bench::median(std::vector<double>(times.begin() + 1, times.end())));
        std::printf("slowest line warm (median per line, lines 1-100): %.1f ms\n", worst);

        // The pick list opening the work date's month.
        std::vector<double> lists, bareLists;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer t;
            t.start();
            wholesale::TFlistJualGrosir list;
            list.show();
            QApplication::processEvents();
            lists.push_back(double(t.nsecsElapsed()) / 1e6);
            if (list.QList->recordCount() == 0)
                throw std::runtime_error("the list showed no invoice of the month");
            bareLists.push_back(double(bench::replayBare(bare, {list.QList->expandedSql()})) / 1e6);
            list.close();
        }
        printFigures("invoice list, one month", lists, bareLists, "goal: 100 ms");
        mysql_close(bare);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        status = 1;
    }
    std::printf("load at end %s\n", qPrintable(bench::loadAverage()));
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return status;
}
