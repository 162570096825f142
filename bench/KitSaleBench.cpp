// What the kit sale's save costs beyond its statements: a 30-line kit sale
// with its automatic journal, saved from the kit sale form (F9 on a filled
// form: the lines read back from the grid, the save bracket, the per-line
// stock checks, the journal, clearing for the next sale), against the very
// statements that save sent, replayed through a bare client (libmariadb,
// each result read whole and dropped), and against the same sale written by
// hand (bench::writtenByHand: the number drawn, one insert a table; checked
// row for row against the program's save before the runs).
//
//   build-release/bench/velmora_bench_kitsale [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--items N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_kit") is loaded from db/ when it holds no schema yet, with
// its shared and consolidation databases beside it ("velmora_bench_kit_shared",
// "velmora_bench_kit_kons"), so that the bench runs on its own.
// The bench fills it with N items (default 100,000) with opening stock,
// unless it holds them already, and with the settings and the chart the
// kit sale's journal needs. The three sides take turns going first
// (bench::takeTurns); the replay and the hand-written side send the last
// save's statements and rows. Every sale is taken out again (untimed), so
// the stock stays where it was.
// Beside the whole F9 the bench gives what the user waits for: from the
// answer to the form's last question before the statements to the box that
// tells the outcome (bench::SaveWaits), with the form's work before and
// after it in milliseconds.

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "HandWritten.h"
#include "kits/TransJualRakitan.h"
#include "trade/BayarJualGrosir.h"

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

// Takes every kit sale and its journal out again.
void takeOut(db::Connection &c)
{
    c.exec(u"DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Sandi_Trans_Id='RK');"
           u" DELETE FROM tjurnal_m WHERE Sandi_Trans_Id='RK'; DELETE FROM tr_jualrakitan_d WHERE TransJual='RK';"
           u" DELETE FROM tr_jualrakitan_m WHERE TransJual='RK'; DELETE FROM userlog; DELETE FROM tb_tandasimpan"_s);
}

// Yes to the save, No to printing; the payment dialog is paid in full in
// cash and applied.
class PayingDialogs : public bench::UnattendedDialogs {
public:
    PayingDialogs() : UnattendedDialogs(u"Cetak"_s) {}
    int exec(QDialog &dialog) override
    {
        auto *bayar = dynamic_cast<trade::TFBayarJualGrosir *>(&dialog);
        if (!bayar)
            return UnattendedDialogs::exec(dialog);
        bayar->dmdData.field(u"BayarTunai"_s).setValue(bayar->dmdData.field(u"Nilai"_s).asCurrency());
        bayar->hitungSisa();
        bayar->Hasil = true;
        stamp(true);
        return QDialog::Accepted;
    }
};

qint64 kitSales(db::Connection &c)
{
    return bench::count(c, u"SELECT COUNT(*) FROM tr_jualrakitan_m WHERE TransJual='RK'"_s);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::applyStyle(application);

    const bench::Options options(QApplication::arguments(), {.database = u"velmora_bench_kit"_s, .runs = 21});
    std::printf("load at start %s\n", qPrintable(bench::loadAverage()));
    std::fflush(stdout);
    bench::loadBranchUnless(options.params, u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = :db"
                                            u" AND table_name = 'tr_jualrakitan_m'"_s);
    const db::ConnectionParams &params = options.params;
    const int items = options.integer(u"--items"_s, 100000, 40);
    const int runs = options.runs;
    const bool bareWarming = options.integer(u"--bare-warming"_s, 1) != 0;
    const bool each = options.integer(u"--each"_s, 0) != 0;
    // Where the wall time goes, statement by statement, on both sides and on
    // the program's session replaying the statements.
    const bool spans = options.integer(u"--spans"_s, 0) != 0;

    auto paying = std::make_unique<PayingDialogs>();
    PayingDialogs &dialogs = *paying;
    ui::Dialogs::setBackend(std::move(paying));
    app::MainFields fields;
    fields.StatusForm = u"Buat"_s;
    fields.autojurnal = u"Y"_s;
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
        bench::fillItemsFromSequence(module.dbMydac, items);
        bench::prepareCashDesk(module.dbMydac, items);
        module.dbMydac.exec(u"DELETE FROM tm_setupall WHERE Groups='Trans Jual Rakitan';"
                            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Jual Rakitan', '1', 'RK');"
                            u"INSERT IGNORE INTO tm_gudang (KodeGd, NamaGd) VALUES ('GD', 'Gudang')"_s);
        takeOut(module.dbMydac);
        bench::connectBare(bare, params);

        std::printf("database %s: %lld items, %lld stock rows; %d runs of a 30-line kit sale with its journal\n",
                    qPrintable(params.database), bench::count(module.dbMydac, u"SELECT COUNT(*) FROM tm_barang"_s),
                    bench::count(module.dbMydac, u"SELECT COUNT(*) FROM tm_stockbrg"_s), runs);

        kits::TFTransJualRakitan form;
        form.show();
        QApplication::processEvents();
        // 30 items spread over the table, each typed into a new grid line as
        // the user does (the line looks its item up), one in its second unit.
        const auto fill = [&](int run) {
            for (int n = 0; n < 30; ++n) {
                const int seq = 1 + (run * 30 + n) * 4999 % items;
                form.dmdDetil.append();
                form.dmdDetil.field(u"KodeBrg"_s).setValue(u"BNC%1"_s.arg(seq, 7, 10, QLatin1Char('0')));
                form.dmdDetil.post();
                QApplication::processEvents();
                if (n == 5) {
                    form.dmdDetil.edit();
                    form.dmdDetil.field(u"Satuan"_s).setValue(u"BOX"_s);
                    form.dmdDetil.post();
                    QApplication::processEvents();
                }
            }
            if (form.sale().lines().size() != 30)
                throw std::runtime_error("the form holds " + std::to_string(form.sale().lines().size()) + " lines");
            form.btnBayarClick(); // paid in cash, in full
        };
        std::vector<double> program, plain, programCpu, plainCpu, written;
        std::vector<bench::SaveWaits> waits; // of each timed save
        QStringList statements, otherStatements; // the branch's and the shared connection's
        // The last save written by hand: its number drawn as the form draws
        // it, its rows, its journal.
        bench::SavedDocument sale;
        sale.numberExpression = u"SELECT BuatNo('Tr_JualRakitan', 'RK', CURDATE(), 'RK', '07000001')"_s;
        sale.journalWhere = u"Sandi_Trans_Id='RK' AND Nobukti_Rtl='%1'"_s;
        sale.tables = {{u"tr_jualrakitan_m"_s, u"TransJual='RK' AND NoJual='%1'"_s, {}},
                       {u"tr_jualrakitan_d"_s, u"TransJual='RK' AND NoJual='%1'"_s, u"ItemJual"_s},
                       {u"userlog"_s, u"1"_s, u"idlog"_s}};
        sale.itemsOf = u"SELECT GROUP_CONCAT(DISTINCT QUOTE(KodeBrg)) FROM tr_jualrakitan_d WHERE TransJual='RK'"
                       u" AND NoJual='%1'"_s;
        QStringList byHand;
        bool checked = false;
        const auto savedNumber = [&] {
            return bench::rowsOf(module.dbMydac, {u"SELECT NoJual FROM tr_jualrakitan_m WHERE TransJual='RK'"_s}).value(0);
        };
        bench::Spans programSpans, plainSpans, sessionSpans;
        std::vector<std::pair<QString, qint64>> programBefore, programAfter, plainBefore, plainAfter;
        const auto timedSave = [&](int run) {
            fill(run);
            // An untimed save of the same items first brings their rows into
            // the server's cache.
            form.btnSimpanClick();
            if (kitSales(module.dbMydac) != 1)
                throw std::runtime_error("the warming sale was not saved");
            takeOut(module.dbMydac);
            fill(run);
            statements.clear();
            bench::settle(module.dbMydac);
            if (spans)
                programBefore = bench::sessionStatus(module.dbMydac.handle());
            std::vector<qint64> sent, sentCpu;
            qint64 cpuStart = 0, firstSent = -1, lastSent = 0;
            QElapsedTimer t;
            module.dbMydac.setStatementHook([&](const QString &sql) {
                lastSent = bench::steadyNs();
                if (firstSent < 0)
                    firstSent = lastSent;
                statements << sql;
                if (spans) {
                    sent.push_back(t.nsecsElapsed());
                    sentCpu.push_back(bench::threadCpuNs() - cpuStart);
                }
            });
            if (spans)
                module.dbServer.setStatementHook([&](const QString &sql) { otherStatements << sql; });
            dialogs.forgetStamps();
            bench::profileWindow(true);
            const double cpuBefore = bench::cpuMs();
            cpuStart = bench::threadCpuNs();
            const qint64 click = bench::steadyNs();
            t.start();
            form.btnSimpanClick();
            const qint64 ns = t.nsecsElapsed();
            waits.push_back(dialogs.waits(click, firstSent, lastSent, bench::steadyNs()));
            const qint64 cpuEnd = bench::threadCpuNs() - cpuStart;
            bench::profileWindow(false);
            module.dbServer.setStatementHook({});
            program.push_back(double(ns) / 1e6);
            programCpu.push_back(bench::cpuMs() - cpuBefore);
            module.dbMydac.setStatementHook({});
            if (spans) {
                programAfter = bench::sessionStatus(module.dbMydac.handle());
                programSpans.add(sent, ns, sentCpu, cpuEnd);
            }
            if (kitSales(module.dbMydac) != 1)
                throw std::runtime_error("the sale was not saved");
            sale.number = savedNumber();
            if (checked)
                byHand = bench::writtenByHand(module.dbMydac, sale);
            else
                byHand = bench::checkByHand(module.dbMydac, bare, sale, u"the kit sale"_s, statements, savedNumber,
                                            [&] { takeOut(module.dbMydac); });
            checked = true;
            takeOut(module.dbMydac);
        };
        const auto replay = [&] {
            if (bareWarming)
                bench::warmBare(module.dbMydac, bare, statements, [&] { takeOut(module.dbMydac); });
            bench::settle(module.dbMydac);
            if (spans)
                plainBefore = bench::sessionStatus(bare);
            std::vector<qint64> sent, sentCpu;
            const double cpuBefore = bench::cpuMs();
            const qint64 ns = bench::replayBare(bare, statements, spans ? &sent : nullptr, nullptr, spans ? &sentCpu : nullptr);
            plain.push_back(double(ns) / 1e6);
            plainCpu.push_back(bench::cpuMs() - cpuBefore);
            takeOut(module.dbMydac);
            if (spans) {
                plainAfter = bench::sessionStatus(bare);
                const qint64 bareCpuEnd = sentCpu.back();
                sentCpu.pop_back();
                plainSpans.add(sent, ns, sentCpu, bareCpuEnd);
                // The program's own session sends the same statements, third.
                bench::settle(module.dbMydac);
                const qint64 sessionNs = bench::replaySession(module.dbMydac, statements, &sent, &sentCpu);
                const qint64 sessionCpu = sentCpu.back();
                sentCpu.pop_back();
                sessionSpans.add(sent, sessionNs, sentCpu, sessionCpu);
                takeOut(module.dbMydac);
            }
        };
        // The first run only captures statements for the replay of run 1,
        // and checks the hand-written side against its rows.
        timedSave(0);
        program.clear();
        programCpu.clear();
        waits.clear();
        std::printf("statements of one save: %lld\n", qlonglong(statements.size()));
        int programRun = 1;
        const auto handSide = [&] {
            written.push_back(bench::timeByHand(module.dbMydac, bare, byHand, [&] { takeOut(module.dbMydac); }));
        };
        bench::takeTurns(runs, {[&] { timedSave(programRun++); }, replay, handSide});
        std::vector<double> ratios;
        for (size_t i = 0; i < program.size(); ++i) {
            ratios.push_back(plain[i] > 0 ? program[i] / plain[i] : 0);
            if (each)
                std::printf("run %2zu (%s first): program %7.2f ms (CPU %5.2f), bare %7.2f ms (CPU %5.2f), ratio %5.3f\n",
                            i, i % 2 == 0 ? "program" : "bare", program[i], programCpu[i], plain[i], plainCpu[i],
                            ratios.back());
        }
        const double p = bench::median(program), b = bench::median(plain);
        std::printf("30-line kit sale saved from the form   median %8.2f ms (min %8.2f)   bare median %8.2f ms (min %8.2f)\n",
                    p, *std::min_element(program.begin(), program.end()), b,
                    *std::min_element(plain.begin(), plain.end()));
        std::printf("median of the runs' ratios %5.3f (overhead %+.1f %%), ratio of the medians %5.3f\n",
                    bench::median(ratios), (bench::median(ratios) - 1) * 100, b > 0 ? p / b : 0.0);
        std::printf("client CPU per save: program %6.2f ms, bare client %6.2f ms (median)\n",
                    bench::median(programCpu), bench::median(plainCpu));
        bench::printWaits("", waits, plain);
        bench::printByHand(u"the same kit sale"_s, program, plain, written);
        if (spans) {
            std::printf("statements on the shared connection during the timed saves: %lld\n",
                        qlonglong(otherStatements.size()));
            bench::printSpans(statements, programSpans, plainSpans, &sessionSpans);
            bench::printStatusGaps(programBefore, programAfter, plainBefore, plainAfter);
        }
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
