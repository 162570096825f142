// What the cash desk's save costs beyond its statements: a 20-line sale with
// its automatic journal, saved from the sale form (F9 on a filled form:
// gathering the records, the save bracket, the stock checks, the journal,
// clearing for the next sale), against the very statements that save sent,
// replayed in the same run through a bare client (libmariadb, each result
// read whole and dropped), and against the same sale written by hand
// (bench::writtenByHand: the number drawn, one insert a table; checked row
// for row against the program's save before the runs).
//
//   build/bench/velmora_bench_sale [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--items N] [--runs N]
//       [--bare-warming 0|1]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_sale") is loaded from db/ when it holds no schema yet, with
// its shared and consolidation databases beside it ("velmora_bench_sale_shared",
// "velmora_bench_sale_kons"), so that the bench runs on its own.
// The bench fills it with N items (default 100,000) with opening stock,
// unless it holds them already, and with the settings and the chart the
// cash desk's journal needs. Each run saves a sale (after an untimed save
// of the same items, taken out, so that its rows are cached) and replays the
// last save's statements through the bare client and the last save's rows
// written by hand, the three in turns going first (bench::takeTurns), each
// starting settled; every sale is taken out again, so the stock stays where
// it was. The figure is the median of the runs' own ratios
// (VELMORA_BENCH_EACH=1 prints every run).
// Beside the whole F9 the bench gives what the user waits for: from the
// answer to the form's last question before the statements to the box that
// tells the outcome (bench::SaveWaits), with the form's work before and
// after it in milliseconds.

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "HandWritten.h"
#include "pos/TransJualRetail.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Takes a sale and its journal out again.
void takeOut(db::Connection &c, const QString &number)
{
    db::Query q(c, u"DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Sandi_Trans_Id='JR'"
                   u" AND Nobukti_Rtl=:no); DELETE FROM tjurnal_m WHERE Sandi_Trans_Id='JR' AND Nobukti_Rtl=:no;"
                   u" DELETE FROM tr_jualr_d WHERE TransRetail='JR' AND NoJualR=:no;"
                   u" DELETE FROM tr_jualr_m WHERE TransRetail='JR' AND NoJualR=:no; DELETE FROM userlog"_s);
    q.bind(u"no"_s, number);
    q.exec();
}

std::vector<qint64> g_bareEach; // when each bare statement was sent

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::applyStyle(application);

    const bench::Options options(QApplication::arguments(), {.database = u"velmora_bench_sale"_s, .runs = 20});
    std::printf("load at start %s\n", qPrintable(bench::loadAverage()));
    std::fflush(stdout);
    bench::loadBranchUnless(options.params, u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = :db"
                                            u" AND table_name = 'tr_jualr_m'"_s);
    const db::ConnectionParams &params = options.params;
    const int items = options.integer(u"--items"_s, 100000, 20);
    const int runs = options.runs;
    const bool bareWarming = options.integer(u"--bare-warming"_s, 1) != 0;

    // Yes to the save, No to printing the receipt.
    auto unattended = std::make_unique<bench::UnattendedDialogs>(u"Cetak"_s);
    bench::UnattendedDialogs &dialogs = *unattended;
    ui::Dialogs::setBackend(std::move(unattended));
    app::MainFields fields;
    fields.StatusForm = u"Buat"_s;
    fields.autojurnal = u"Y"_s;
    fields.PeringatanStock = u"Y"_s;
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

        bench::connectBare(bare, params);

        std::printf("database %s: %lld items, %lld stock rows; %d runs of a 20-line sale with its journal\n",
                    qPrintable(params.database), bench::count(module.dbMydac, u"SELECT COUNT(*) FROM tm_barang"_s),
                    bench::count(module.dbMydac, u"SELECT COUNT(*) FROM tm_stockbrg"_s), runs);

        pos::TFTransJualRetail form;
        form.show();
        form.FormShow();
        QApplication::processEvents();
        std::vector<double> program, plain, programCpu, plainCpu, written;
        module.dbMydac.exec(u"DELETE FROM tr_jualr_d WHERE TransRetail='JR'; DELETE FROM tr_jualr_m WHERE TransRetail='JR'"_s);
        // 20 items spread over the table, one in its second unit, one with a
        // discount.
        const auto fill = [&](int run) {
            for (int n = 0; n < 20; ++n) {
                const int seq = 1 + (run * 20 + n) * 4999 % items;
                form.TambahBaris();
                form.kodeBrgEntered(u"BNC%1"_s.arg(seq, 7, 10, QLatin1Char('0')));
                if (n == 5)
                    form.dbsatuanExit(u"BOX"_s);
                if (n == 7) {
                    form.dmdDetil.edit();
                    form.dmdDetil.field(u"Disc"_s).setValue(db::Currency::fromInteger(100));
                    form.dmdDetil.post();
                }
            }
        };
        const auto savedNumber = [&] {
            db::Query saved(module.dbMydac, u"SELECT NoJualR FROM tr_jualr_m WHERE TransRetail='JR'"_s);
            saved.open();
            if (saved.recordCount() != 1)
                throw std::runtime_error("the sale was not saved");
            return saved.field(0).asString();
        };
        // The last save written by hand: its number drawn as the form draws
        // it, its rows, its journal.
        bench::SavedDocument sale = bench::retailSale(u"Sandi_Trans_Id='JR' AND Nobukti_Rtl='%1'"_s);
        QStringList byHand;
        QStringList statements;
        QString number; // of the sale the statements saved
        std::vector<qint64> at;
        std::vector<bench::SaveWaits> waits;
        int saves = 0; // each save fills other items
        const auto timedSave = [&] {
            const int run = saves++;
            // A first, untimed save of the same items brings their rows into
            // the server's cache, so that the timed save and the replay meet
            // the same cache.
            fill(run);
            form.btnSimpanClick();
            takeOut(module.dbMydac, savedNumber());
            fill(run);
            QApplication::processEvents();
            statements.clear();
            at.clear();
            bench::settle(module.dbMydac);
            QElapsedTimer t;
            qint64 firstAt = -1, lastAt = 0, firstSent = 0, lastSent = 0;
            module.dbMydac.setStatementHook([&](const QString &sql) {
                lastSent = bench::steadyNs();
                statements << sql;
                at.push_back(t.nsecsElapsed());
                if (firstAt < 0) {
                    firstAt = t.nsecsElapsed();
                    firstSent = lastSent;
                }
                lastAt = t.nsecsElapsed();
            });
            dialogs.forgetStamps();
            bench::profileWindow(true);
            const qint64 click = bench::steadyNs();
            t.start();
            const double cpuBefore = bench::cpuMs();
            form.btnSimpanClick();
            program.push_back(double(t.nsecsElapsed()) / 1e6);
            waits.push_back(dialogs.waits(click, firstSent, lastSent, bench::steadyNs()));
            programCpu.push_back(bench::cpuMs() - cpuBefore);
            bench::profileWindow(false);
            if (qEnvironmentVariableIsSet("VELMORA_BENCH_DETAIL"))
                std::printf("  run %d: before the first statement %.2f ms, first to last %.2f ms, after %.2f ms\n", run,
                            firstAt / 1e6, (lastAt - firstAt) / 1e6, (t.nsecsElapsed() - lastAt) / 1e6);
            module.dbMydac.setStatementHook({});
            number = savedNumber();
            sale.number = number;
            if (!byHand.isEmpty())
                byHand = bench::writtenByHand(module.dbMydac, sale);
            else
                byHand = bench::checkByHand(module.dbMydac, bare, sale, u"the sale"_s, statements, savedNumber,
                                            [&] { takeOut(module.dbMydac, savedNumber()); });
            takeOut(module.dbMydac, number);
        };
        // The bare client sends the statements of the last timed save, whose
        // items that save's untimed twin brought into the cache; with
        // --bare-warming 1 (the default) it sends them once untimed first,
        // as the program's session saved the same sale untimed before its
        // timed save.
        const auto replay = [&] {
            if (bareWarming)
                bench::warmBare(module.dbMydac, bare, statements, [&] { takeOut(module.dbMydac, number); });
            bench::settle(module.dbMydac);
            const double bareCpuBefore = bench::cpuMs();
            plain.push_back(double(bench::replayBare(bare, statements, &g_bareEach)) / 1e6);
            plainCpu.push_back(bench::cpuMs() - bareCpuBefore);
            takeOut(module.dbMydac, number);
        };
        // The sides take turns at going first; the first save only captures
        // statements for the first replay and checks the hand-written side.
        timedSave();
        program.clear();
        programCpu.clear();
        waits.clear();
        std::printf("statements of one save: %lld\n", qlonglong(statements.size()));
        const auto handSide = [&] {
            written.push_back(
                bench::timeByHand(module.dbMydac, bare, byHand, [&] { takeOut(module.dbMydac, savedNumber()); }));
        };
        bench::takeTurns(runs, {timedSave, replay, handSide});
        if (qEnvironmentVariableIsSet("VELMORA_BENCH_DETAIL")) {
            for (size_t i = 0; i + 1 < at.size() && i + 1 < g_bareEach.size(); ++i)
                std::printf("%6.2f %6.2f  %s\n", (at[i + 1] - at[i]) / 1e6, (g_bareEach[i + 1] - g_bareEach[i]) / 1e6,
                            qPrintable(statements[int(i)].left(110)));
        }
        // The machine's other work adds noise to single runs: medians and
        // minimums of both, and the median of the runs' own ratios.
        std::vector<double> ratios;
        for (size_t i = 0; i < program.size(); ++i) {
            ratios.push_back(plain[i] > 0 ? program[i] / plain[i] : 0);
            if (qEnvironmentVariableIsSet("VELMORA_BENCH_EACH"))
                std::printf("run %2zu (%s first): program %7.2f ms, bare %7.2f ms, ratio %5.3f\n", i,
                            i % 2 == 0 ? "program" : "bare", program[i], plain[i], ratios.back());
        }
        const double p = bench::median(program), b = bench::median(plain);
        std::printf("20-line sale saved from the form   median %8.2f ms (min %8.2f)   bare median %8.2f ms (min %8.2f)\n",
                    p, *std::min_element(program.begin(), program.end()), b, *std::min_element(plain.begin(), plain.end()));
        std::printf("ratio of the medians %5.2f, of the minimums %5.2f, median of the runs' ratios %5.2f\n",
                    b > 0 ? p / b : 0.0,
                    *std::min_element(program.begin(), program.end()) / *std::min_element(plain.begin(), plain.end()),
                    bench::median(ratios));
        std::printf("client CPU per save: program %6.2f ms, bare client %6.2f ms (median)\n", bench::median(programCpu),
                    bench::median(plainCpu));
        bench::printWaits("", waits, plain);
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
