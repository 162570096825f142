// The supermarket checkout against a branch of 100,000 items: 200 scans
// into one sale, each timed from the code's Enter to the updated total (the
// server's lookups and the stock test included), and the save of a 100-line
// sale paid in the panel (ApplyData: the transaction, the header, every line
// with its stock read back, the held sale, the day journal) against the very
// statements that save sent, replayed in the same run through a bare client
// (libmariadb, each result read whole and dropped), and against the same
// sale written by hand (bench::writtenByHand: the number drawn, one insert a
// table; checked row for row against the program's save before the runs).
//
//   build/bench/velmora_bench_checkout [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--items N] [--runs N]
//       [--bare-warming 0|1]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_sale", shared with the cash desk's bench) is loaded from db/
// when it holds no schema yet, with its shared and consolidation databases
// beside it ("velmora_bench_sale_shared", "velmora_bench_sale_kons"), so that
// the bench runs on its own.
// The bench fills it with N items (default 100,000) with opening stock,
// unless it holds them already, and with the settings and the chart the day
// journal needs. Each run saves a sale (after an untimed save of the same
// items, taken out, so that its rows are cached) and replays the last save's
// statements through the bare client and the last save's rows written by
// hand, the three in turns going first (bench::takeTurns), each starting
// settled; every sale is taken out again (untimed), so the stock stays
// where it was. The figure is the median of the runs' own ratios
// (VELMORA_BENCH_EACH=1 prints every run).

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "HandWritten.h"
#include "pos/TransJualRtlSwalayan.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Takes the bench cashier's sales and day journals out again.
void takeOut(db::Connection &c)
{
    c.exec(u"DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Sandi_Trans_Id='JR'"
           u" AND Nobukti_Rtl='BENCH'); DELETE FROM tjurnal_m WHERE Sandi_Trans_Id='JR' AND Nobukti_Rtl='BENCH';"
           u" DELETE FROM tr_jualr_m WHERE TransRetail='JR'; DELETE FROM userlog"_s);
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

QString code(int seq)
{
    return u"BNC%1"_s.arg(seq, 7, 10, QLatin1Char('0'));
}

std::vector<qint64> g_bareEach; // when each bare statement was sent

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::applyStyle(application);

    const bench::Options options(QApplication::arguments(), {.database = u"velmora_bench_sale"_s, .runs = 18});
    std::printf("load at start %s\n", qPrintable(bench::loadAverage()));
    std::fflush(stdout);
    bench::loadBranchUnless(options.params, u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = :db"
                                            u" AND table_name = 'tr_jualr_m'"_s);
    const db::ConnectionParams &params = options.params;
    const int items = options.integer(u"--items"_s, 100000, 200);
    const int runs = options.runs;
    const bool bareWarming = options.integer(u"--bare-warming"_s, 1) != 0;

    // "Simpan saja": the save without the receipt.
    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>(u"Simpan saja"_s));
    app::MainFields fields;
    fields.StatusForm = u"Buat"_s;
    fields.autojurnal = u"Y"_s;
    fields.AutojurnalSwalayan = u"Y"_s;
    fields.JualStockMinus = u"N"_s;
    fields.ModeBarcode = u"N"_s;
    fields.TglKerja = QDate::currentDate();
    app::TDmodul module(fields, app::Secrets{});
    module.UserId = u"BENCH"_s;
    module.UserName = u"Bench"_s;
    app::FUtama = &fields;
    app::Dmodul = &module;
    MYSQL *bare = mysql_init(nullptr);
    int rc = 0;
    try {
        module.dbMydac.setParams(params);
        module.dbMydac.connect();
        module.dbMydac.exec(u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"_s);
        bench::prepareCashDesk(module.dbMydac, items);
        takeOut(module.dbMydac);

        bench::connectBare(bare, params);

        std::printf("database %s: %lld items, %lld stock rows\n", qPrintable(params.database),
                    bench::count(module.dbMydac, u"SELECT COUNT(*) FROM tm_barang"_s),
                    bench::count(module.dbMydac, u"SELECT COUNT(*) FROM tm_stockbrg"_s));

        pos::TFTransJualRtlSwalayan form;
        form.show();
        form.FormShow();
        QApplication::processEvents();

        // 200 scans into one sale, items spread over the table.
        std::vector<double> scans;
        for (int n = 0; n < 200; ++n) {
            const int seq = 1 + n * 4999 % items;
            form.dbKodeBrg->setText(code(seq));
            QElapsedTimer t;
            t.start();
            form.dbKodeBrgKeyDown();
            QApplication::processEvents();
            scans.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        if (form.dmdDetil.recordCount() != 200)
            throw std::runtime_error("the scans did not add 200 lines");
        std::printf("200 scans into one sale: median %6.2f ms, 95th percentile %6.2f ms, max %6.2f ms (goal <= 20 ms)\n",
                    bench::median(scans), percentile(scans, 0.95), *std::max_element(scans.begin(), scans.end()));
        form.NoBaru();

        // The save of a 100-line sale, beside its statements replayed.
        std::vector<double> program, plain, programCpu, plainCpu, written;
        const auto fill = [&](int run) {
            for (int n = 0; n < 100; ++n) {
                form.dbKodeBrg->setText(code(1 + (run * 100 + n) * 7919 % items));
                form.dbKodeBrgKeyDown();
            }
            form.dmdMaster.field(u"BayarTunai"_s).setValue(form.nilai());
        };
        // The last save written by hand: its number drawn as the panel draws
        // it, its rows, the day journal.
        bench::SavedDocument sale = bench::retailSale(u"Sandi_Trans_Id='JR' AND Nobukti_Rtl='BENCH'"_s);
        const auto savedNumber = [&] {
            const QStringList numbers =
                bench::rowsOf(module.dbMydac, {u"SELECT NoJualR FROM tr_jualr_m WHERE TransRetail='JR'"_s});
            if (numbers.size() != 1)
                throw std::runtime_error("the sale was not saved");
            return numbers.front();
        };
        QStringList byHand;
        QStringList statements;
        std::vector<qint64> at;
        int saves = 0; // each save fills other items
        const auto timedSave = [&] {
            const int run = saves++;
            // A first, untimed save of the same items warms the server's cache.
            fill(run);
            if (!form.ApplyData())
                throw std::runtime_error("the sale was not saved");
            takeOut(module.dbMydac);
            form.NoBaru();
            fill(run);
            QApplication::processEvents();
            statements.clear();
            at.clear();
            bench::settle(module.dbMydac);
            QElapsedTimer t;
            module.dbMydac.setStatementHook([&](const QString &sql) {
                statements << sql;
                at.push_back(t.nsecsElapsed());
            });
            t.start();
            const double cpuBefore = bench::cpuMs();
            const bool saved = form.ApplyData();
            program.push_back(double(t.nsecsElapsed()) / 1e6);
            programCpu.push_back(bench::cpuMs() - cpuBefore);
            module.dbMydac.setStatementHook({});
            if (!saved)
                throw std::runtime_error("the sale was not saved");
            sale.number = savedNumber();
            if (!byHand.isEmpty())
                byHand = bench::writtenByHand(module.dbMydac, sale);
            else
                byHand = bench::checkByHand(module.dbMydac, bare, sale, u"the sale"_s, statements, savedNumber,
                                            [&] { takeOut(module.dbMydac); });
            takeOut(module.dbMydac);
            form.NoBaru();
        };
        // The bare client sends the statements of the last timed save, whose
        // items that save's untimed twin brought into the cache; with
        // --bare-warming 1 (the default) it sends them once untimed first,
        // as the program's session saved the same sale untimed before its
        // timed save.
        const auto replay = [&] {
            if (bareWarming)
                bench::warmBare(module.dbMydac, bare, statements, [&] { takeOut(module.dbMydac); });
            bench::settle(module.dbMydac);
            const double bareCpuBefore = bench::cpuMs();
            plain.push_back(double(bench::replayBare(bare, statements, &g_bareEach)) / 1e6);
            plainCpu.push_back(bench::cpuMs() - bareCpuBefore);
            takeOut(module.dbMydac);
        };
        // The sides take turns at going first; the first save only captures
        // statements for the first replay and checks the hand-written side.
        timedSave();
        program.clear();
        programCpu.clear();
        std::printf("statements of one save: %lld\n", qlonglong(statements.size()));
        const auto handSide = [&] {
            written.push_back(bench::timeByHand(module.dbMydac, bare, byHand, [&] { takeOut(module.dbMydac); }));
        };
        bench::takeTurns(runs, {timedSave, replay, handSide});
        if (qEnvironmentVariableIsSet("VELMORA_BENCH_DETAIL")) {
            // Each statement's share: until the next one in the program, and in the replay.
            for (size_t i = 0; i + 1 < at.size() && i + 1 < g_bareEach.size(); ++i)
                std::printf("%6.2f %6.2f  %s\n", double(at[i + 1] - at[i]) / 1e6,
                            double(g_bareEach[i + 1] - g_bareEach[i]) / 1e6, qPrintable(statements[int(i)].left(110)));
        }
        std::vector<double> ratios;
        for (size_t i = 0; i < program.size(); ++i) {
            ratios.push_back(plain[i] > 0 ? program[i] / plain[i] : 0);
            if (qEnvironmentVariableIsSet("VELMORA_BENCH_EACH"))
                std::printf("run %2zu (%s first): program %7.2f ms, bare %7.2f ms, ratio %5.3f\n", i,
                            i % 2 == 0 ? "program" : "bare", program[i], plain[i], ratios.back());
        }
        const double p = bench::median(program), b = bench::median(plain);
        std::printf("100-line sale saved   median %8.2f ms (min %8.2f)   bare median %8.2f ms (min %8.2f)\n", p,
                    *std::min_element(program.begin(), program.end()), b, *std::min_element(plain.begin(), plain.end()));
        std::printf("ratio of the medians %5.2f, median of the runs' ratios %5.2f (goal: overhead within 10 %%)\n",
                    b > 0 ? p / b : 0.0, bench::median(ratios));
        std::printf("client CPU per save: program %6.2f ms, bare client %6.2f ms (median)\n", bench::median(programCpu),
                    bench::median(plainCpu));
        bench::printByHand(u"the same sale"_s, program, plain, written);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    std::printf("load at end %s\n", qPrintable(bench::loadAverage()));
    mysql_close(bare);
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
