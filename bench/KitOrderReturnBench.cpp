// What the kit sales order's and the kit return's saves cost beyond their
// statements: a 30-line kit order saved from its form (a recipe of 30
// components expanded, F9: the save bracket, the lines, the delivered
// quantities counted from the kit sales) and a 30-line kit return saved from
// its form (the 30-line kit sale it takes back loaded, F9: the bracket, the
// sale's rows locked and checked, the lines, the returned kits, the
// journal), each against the very statements that save sent, replayed
// through a bare client (libmariadb, each result read whole and dropped),
// and against the same document written by hand (bench::writtenByHand: the
// number drawn, one insert a table; checked row for row against the
// program's save before the runs).
//
//   build-rel/bench/velmora_bench_kitorders [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--items N] [--runs N] [--returns 0]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_kit") is loaded from db/ when it holds no schema yet, with
// its shared and consolidation databases beside it ("velmora_bench_kit_shared",
// "velmora_bench_kit_kons"), so that the bench runs on its own.
// The bench fills it with N items (default 100,000) with opening stock and a
// year of kit orders, kit sales and kit returns, unless it holds them
// already. The first run saves from the form, replays that save's
// statements and writes it by hand; later runs take turns at going first
// (bench::takeTurns), the replay and the hand-written side sending the last
// save's statements and rows.
// An untimed save of the same document before each timed one brings its
// rows into the server's cache; the first run's figures are the cold ones.
// Every document saved is taken out again (untimed).
// Beside the whole F9 the bench gives what the user waits for: from the
// answer to the form's last question before the statements to the box that
// tells the outcome (bench::SaveWaits), with the form's work before and
// after it in milliseconds.

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "HandWritten.h"
#include "kits/KitSaleStore.h"
#include "kits/TransReturJualRakitan.h"
#include "kits/TransSalesOrderRakitan.h"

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
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLines = 30;
bench::UnattendedDialogs *g_dialogs = nullptr;

void takeOutOrders(db::Connection &c)
{
    c.exec(u"DELETE FROM tr_pojualrakitan_d WHERE NoPo NOT LIKE 'Y%'; DELETE FROM tr_pojualrakitan_m"
           u" WHERE NoPo NOT LIKE 'Y%'; DELETE FROM userlog; DELETE FROM tb_tandasimpan"_s);
}

void takeOutReturns(db::Connection &c, const QString &sale)
{
    c.exec(u"DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Sandi_Trans_Id='BT');"
           u" DELETE FROM tjurnal_m WHERE Sandi_Trans_Id='BT'; DELETE FROM tr_retjualrakitan_d WHERE TransRetJ='BT';"
           u" DELETE FROM tr_retjualrakitan_m WHERE TransRetJ='BT';"
           u" UPDATE tr_jualrakitan_m SET ReturRakitan=0, Sisa=0 WHERE TransJual='BK' AND NoJual='%1';"
           u" DELETE FROM userlog; DELETE FROM tb_tandasimpan"_s.arg(sale));
}

// A year of kit documents: orders, the sales drawn from them and some
// returns, over the bench's items (written as the forms store them; their
// stock moves through the line triggers).
void fillYear(db::Connection &c, int items)
{
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_retjualrakitan_d WHERE TransRetJ='YT'"_s) > 0)
        return;
    std::printf("filling a year of kit orders, sales and returns...\n");
    std::fflush(stdout);
    c.exec(u"DELETE FROM tr_retjualrakitan_m WHERE TransRetJ='YT'; DELETE FROM tr_jualrakitan_m WHERE TransJual='YK';"
           u" DELETE FROM tr_pojualrakitan_d WHERE NoPo LIKE 'Y%'; DELETE FROM tr_pojualrakitan_m WHERE NoPo LIKE 'Y%'"_s);
    const QString item = u"CONCAT('BNC', LPAD(1 + (seq * 7919) % %1, 7, '0'))"_s.arg(items);
    c.exec(u"INSERT INTO tr_pojualrakitan_m (NoPo, TglPo, TglBatal, KodeCust, KodeRakitan, JmlRakitan, Nilai, SdhTerima)"
           u" SELECT CONCAT('Y', LPAD(seq, 7, '0')), CURDATE() - INTERVAL seq % 365 DAY, '1899-12-30', 'BENCHC',"
           u" 'BNCKIT', 2, 60000, 2 FROM seq_1_to_1200"_s);
    c.exec(u"INSERT INTO tr_pojualrakitan_d (NoPo, ItemPo, KodeBrg, Harga, Disc, Jml, Satuan, SdhTerima, TglFinish, Konv)"
           u" SELECT CONCAT('Y', LPAD(1 + (seq - 1) DIV 10, 7, '0')), 1 + (seq - 1) % 10, "_s
           + item + u", 3000, 0, 2, 'PCS', 2, '1899-12-30', 1 FROM seq_1_to_12000"_s);
    c.exec(u"INSERT INTO tr_jualrakitan_m (TransJual, NoJual, NoPO, TglJual, KodeCust, KodeRakitan, JmlRakitan, Nilai,"
           u" Sisa, BayarTunai) SELECT 'YK', CONCAT('Y', LPAD(seq, 7, '0')), CONCAT('Y', LPAD(seq, 7, '0')),"
           u" CURDATE() - INTERVAL seq % 365 DAY, 'BENCHC', 'BNCKIT', 2, 60000, 0, 60000 FROM seq_1_to_1200"_s);
    c.exec(u"INSERT INTO tr_jualrakitan_d (TransJual, NoJual, ItemJual, NoPO, ItemPO, KodeBrg, Satuan, KodeGd, Harga,"
           u" HargaAvg, Jml, Konv) SELECT 'YK', CONCAT('Y', LPAD(1 + (seq - 1) DIV 10, 7, '0')), 1 + (seq - 1) % 10,"
           u" CONCAT('Y', LPAD(1 + (seq - 1) DIV 10, 7, '0')), 1 + (seq - 1) % 10, "_s
           + item + u", 'PCS', 'GD', 3000, 1000, 2, 1 FROM seq_1_to_12000"_s);
    // Every fourth sale had one kit back.
    c.exec(u"INSERT INTO tr_retjualrakitan_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, KodeRakitan, JmlRakitan, TransJual,"
           u" NoJual, Nilai, Sisa, ExRate) SELECT 'YT', CONCAT('Y', LPAD(seq * 4, 7, '0')), CURDATE(), 'BENCHC', 'BNCKIT',"
           u" 1, 'YK', CONCAT('Y', LPAD(seq * 4, 7, '0')), 30000, 0, 1 FROM seq_1_to_300"_s);
    // The lines of the fourth sales, k = 1..300: sale line (4k - 1) x 10 + i.
    const QString saleLine = u"((4 * (1 + (seq - 1) DIV 10) - 1) * 10 + 1 + (seq - 1) % 10)"_s;
    c.exec(u"INSERT INTO tr_retjualrakitan_d (TransRetJ, NoRetJ, ItemRetJ, TransJual, NoJual, ItemJual, KodeBrg, KodeGd,"
           u" Harga, Jml, Satuan, Konv) SELECT 'YT', CONCAT('Y', LPAD(4 * (1 + (seq - 1) DIV 10), 7, '0')),"
           u" 1 + (seq - 1) % 10, 'YK', CONCAT('Y', LPAD(4 * (1 + (seq - 1) DIV 10), 7, '0')), 1 + (seq - 1) % 10, "_s
           + QString(item).replace(u"seq"_s, saleLine) + u", 'GD', 3000, 1, 'PCS', 1 FROM seq_1_to_3000"_s);
    c.exec(u"ANALYZE TABLE tr_pojualrakitan_d, tr_jualrakitan_d, tr_retjualrakitan_d, tr_retjualrakitan_m"_s);
}

struct Timing {
    std::vector<double> program, plain, programCpu, plainCpu, written;
    std::vector<bench::SaveWaits> waits; // of each timed save
    QStringList statements, otherStatements; // the branch's and the shared connection's
    bench::Spans programSpans, plainSpans, sessionSpans;
    std::vector<std::pair<QString, qint64>> programBefore, programAfter, plainBefore, plainAfter;
};

// How the bare side is run and what is printed.
struct Way {
    bool bareWarming = true; // the bare session replays the warming save too
    bool each = false;       // every run's figures printed
    bool spans = false;      // where the wall time goes, statement by statement, on both sides and
                             // on the program's session replaying the statements
};

void report(const char *what, const Timing &t, const Way &way)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < t.program.size(); ++i) {
        ratios.push_back(t.plain[i] > 0 ? t.program[i] / t.plain[i] : 0);
        if (way.each)
            std::printf("    run %2zu (%s first): program %7.2f ms (CPU %5.2f), bare %7.2f ms (CPU %5.2f), ratio %5.3f\n",
                        i, i % 2 == 0 ? "program" : "bare", t.program[i], t.programCpu[i], t.plain[i], t.plainCpu[i],
                        ratios.back());
    }
    const double p = bench::median(t.program), b = bench::median(t.plain);
    std::printf("%s   first %8.2f ms / bare %8.2f ms (ratio %5.3f)\n", what, t.program.front(), t.plain.front(),
                ratios.front());
    std::printf("    warm median %8.2f ms (min %8.2f)   bare median %8.2f ms (min %8.2f)\n", p,
                *std::min_element(t.program.begin(), t.program.end()), b,
                *std::min_element(t.plain.begin(), t.plain.end()));
    std::printf("    median of the runs' ratios %5.3f (overhead %+.1f %%), ratio of the medians %5.3f\n",
                bench::median(ratios), (bench::median(ratios) - 1) * 100, b > 0 ? p / b : 0.0);
    std::printf("    client CPU per save: program %6.2f ms, bare client %6.2f ms (median)\n", bench::median(t.programCpu),
                bench::median(t.plainCpu));
    bench::printWaits("    ", t.waits, t.plain);
    bench::printByHand(u"    the same document"_s, t.program, t.plain, t.written);
    if (way.spans) {
        std::printf("  statements on the shared connection during the timed saves: %lld\n",
                    qlonglong(t.otherStatements.size()));
        bench::printSpans(t.statements, t.programSpans, t.plainSpans, &t.sessionSpans);
        bench::printStatusGaps(t.programBefore, t.programAfter, t.plainBefore, t.plainAfter);
    }
}

// Runs `runs` timed saves beside their bare replays and the saves written
// by hand (`doc`, whose number `savedNumber` finds), the sides taking turns.
// `prepare` fills the form (untimed), `save` saves it, `takeOut` removes what
// it stored; the first run is the cold one.
Timing measure(db::Connection &c, MYSQL *bare, int runs, const Way &way, const std::function<void()> &prepare,
               const std::function<void()> &save, const std::function<void()> &takeOut, bench::SavedDocument doc,
               const std::function<QString()> &savedNumber)
{
    Timing t;
    QStringList statements, byHand;
    const auto timedSave = [&](bool warm) {
        if (warm) {
            prepare();
            save();
            takeOut();
        }
        prepare();
        statements.clear();
        bench::settle(c);
        if (way.spans)
            t.programBefore = bench::sessionStatus(c.handle());
        std::vector<qint64> sent, sentCpu;
        qint64 cpuStart = 0, firstSent = -1, lastSent = 0;
        QElapsedTimer timer;
        c.setStatementHook([&](const QString &sql) {
            lastSent = bench::steadyNs();
            if (firstSent < 0)
                firstSent = lastSent;
            statements << sql;
            if (way.spans) {
                sent.push_back(timer.nsecsElapsed());
                sentCpu.push_back(bench::threadCpuNs() - cpuStart);
            }
        });
        if (way.spans)
            app::Dmodul->dbServer.setStatementHook([&](const QString &sql) { t.otherStatements << sql; });
        g_dialogs->forgetStamps();
        bench::profileWindow(true);
        const double cpuBefore = bench::cpuMs();
        cpuStart = bench::threadCpuNs();
        const qint64 click = bench::steadyNs();
        timer.start();
        save();
        const qint64 ns = timer.nsecsElapsed();
        t.waits.push_back(g_dialogs->waits(click, firstSent, lastSent, bench::steadyNs()));
        const qint64 cpuEnd = bench::threadCpuNs() - cpuStart;
        bench::profileWindow(false);
        app::Dmodul->dbServer.setStatementHook({});
        t.program.push_back(double(ns) / 1e6);
        t.programCpu.push_back(bench::cpuMs() - cpuBefore);
        c.setStatementHook({});
        if (way.spans) {
            t.programAfter = bench::sessionStatus(c.handle());
            t.programSpans.add(sent, ns, sentCpu, cpuEnd);
            t.statements = statements;
        }
        doc.number = savedNumber();
        if (byHand.isEmpty()) {
            // Takes out the program's save and its hand-written twin.
            byHand = bench::checkByHand(c, bare, doc, doc.tables.front().table, statements, savedNumber, takeOut);
        } else {
            byHand = bench::writtenByHand(c, doc);
            takeOut();
        }
    };
    const auto handSide = [&] { t.written.push_back(bench::timeByHand(c, bare, byHand, takeOut)); };
    const auto replay = [&] {
        if (way.bareWarming)
            bench::warmBare(c, bare, statements, takeOut);
        bench::settle(c);
        if (way.spans)
            t.plainBefore = bench::sessionStatus(bare);
        std::vector<qint64> sent, sentCpu;
        const double cpuBefore = bench::cpuMs();
        const qint64 ns =
            bench::replayBare(bare, statements, way.spans ? &sent : nullptr, nullptr, way.spans ? &sentCpu : nullptr);
        t.plain.push_back(double(ns) / 1e6);
        t.plainCpu.push_back(bench::cpuMs() - cpuBefore);
        if (way.spans) {
            t.plainAfter = bench::sessionStatus(bare);
            const qint64 bareCpuEnd = sentCpu.back();
            sentCpu.pop_back();
            t.plainSpans.add(sent, ns, sentCpu, bareCpuEnd);
        }
        takeOut();
        if (way.spans) {
            // The program's own session sends the same statements, third.
            bench::settle(c);
            const qint64 sessionNs = bench::replaySession(c, statements, &sent, &sentCpu);
            const qint64 sessionCpu = sentCpu.back();
            sentCpu.pop_back();
            t.sessionSpans.add(sent, sessionNs, sentCpu, sessionCpu);
            takeOut();
        }
    };
    timedSave(false);
    replay();
    handSide();
    bench::takeTurns(runs, {[&] { timedSave(true); }, replay, handSide});
    return t;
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
    Way way;
    way.bareWarming = options.integer(u"--bare-warming"_s, 1) != 0;
    way.each = options.integer(u"--each"_s, 0) != 0;
    way.spans = options.integer(u"--spans"_s, 0) != 0;
    const bool withReturns = options.integer(u"--returns"_s, 1) != 0;

    auto dialogs = std::make_unique<bench::UnattendedDialogs>(u"Cetak"_s);
    g_dialogs = dialogs.get();
    ui::Dialogs::setBackend(std::move(dialogs));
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
        db::Connection &c = module.dbMydac;
        c.setParams(params);
        c.connect();
        c.exec(u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"_s);
        bench::fillItemsFromSequence(c, items);
        bench::prepareCashDesk(c, items);
        c.exec(u"DELETE FROM tm_setupall WHERE Groups IN ('Trans Jual Rakitan', 'Trans SO Rakitan',"
               u" 'Trans Retur Jual Rkt');"
               u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Jual Rakitan', '1', 'BK'),"
               u" ('Trans SO Rakitan', '1', 'BO'), ('Trans Retur Jual Rkt', '1', 'BT');"
               u"INSERT IGNORE INTO tm_gudang (KodeGd, NamaGd) VALUES ('GD', 'Gudang');"
               u"INSERT IGNORE INTO tm_customer (KodeCust, NamaCust, Aktif) VALUES ('BENCHC', 'TOKO BENCH', 'Y');"
               u"DELETE FROM tm_rakitan_d WHERE KodeRakitan='BNCKIT'; DELETE FROM tm_rakitan_m WHERE KodeRakitan='BNCKIT';"
               u"INSERT INTO tm_rakitan_m (KodeRakitan, NamaRakitan, Aktif) VALUES ('BNCKIT', 'KIT BENCH', 'Y')"_s);
        // A recipe of 30 components spread over the items.
        c.exec(u"INSERT INTO tm_rakitan_d (KodeRakitan, ItemRakitan, KodeBrg, NamaBrg, Jml, Satuan, Harga, Disc)"
               u" SELECT 'BNCKIT', seq, CONCAT('BNC', LPAD(1 + (seq * 3331) % %1, 7, '0')), CONCAT('BARANG ', seq),"
               u" 1 + seq % 3, 'PCS', 2500 + seq * 10, 0 FROM seq_1_to_%2"_s.arg(items).arg(kLines));
        fillYear(c, items);
        takeOutOrders(c);
        bench::connectBare(bare, params);
        std::printf("database %s: %lld items, %lld stock rows, %lld kit sale lines, %lld kit order lines,"
                    " %lld kit return lines; %d runs\n",
                    qPrintable(params.database), bench::count(c, u"SELECT COUNT(*) FROM tm_barang"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tm_stockbrg"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_jualrakitan_d"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_pojualrakitan_d"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_retjualrakitan_d"_s), runs);

        // The order written by hand: its number drawn as the form draws it,
        // its rows.
        bench::SavedDocument orderByHand;
        orderByHand.numberExpression = u"SELECT BuatNo('Tr_PoJualRakitan', 'BO', CURDATE(), 'BO', '07000001')"_s;
        orderByHand.tables = {{u"tr_pojualrakitan_m"_s, u"NoPo='%1'"_s, {}},
                              {u"tr_pojualrakitan_d"_s, u"NoPo='%1'"_s, u"ItemPo"_s},
                              {u"userlog"_s, u"1"_s, u"idlog"_s}};
        orderByHand.itemsOf = u"SELECT GROUP_CONCAT(DISTINCT QUOTE(KodeBrg)) FROM tr_pojualrakitan_d WHERE NoPo='%1'"_s;
        // The order: the recipe expanded into 30 lines, 3 kits, a customer.
        kits::TFTransSalesOrderRakitan order;
        order.show();
        QApplication::processEvents();
        const Timing orders = measure(
            c, bare, runs, way,
            [&] {
                order.dbKodeRakitan->setText(u"BNCKIT"_s);
                order.expandKit();
                order.dbJmlRakitan->setText(u"3"_s);
                order.kitCountEntered();
                order.dbKodeCust->setText(u"BENCHC"_s);
                order.customerEntered();
                if (order.order().kit.lines().size() != size_t(kLines))
                    throw std::runtime_error("the order form holds the wrong lines");
            },
            [&] { order.btnSimpanClick(); },
            [&] {
                if (bench::count(c, u"SELECT COUNT(*) FROM tr_pojualrakitan_m WHERE NoPo NOT LIKE 'Y%'"_s) != 1)
                    throw std::runtime_error("the order was not saved");
                takeOutOrders(c);
            },
            orderByHand,
            [&] {
                return bench::rowsOf(c, {u"SELECT NoPo FROM tr_pojualrakitan_m WHERE NoPo NOT LIKE 'Y%'"_s}).value(0);
            });
        // The order's figures stand before the return is measured.
        report("30-line kit order saved from its form ", orders, way);
        std::fflush(stdout);

        // --returns 0 leaves the return out (the order alone).
        if (withReturns) {
            // The sale the returns take back: 3 kits of the recipe, paid in cash.
            kits::KitSale sale;
            {
                QString nama;
                sale.header.JmlRakitan = 3;
                sale.expandRecipe(u"BNCKIT"_s, nama, kits::readRecipe(c, u"BNCKIT"_s, nama), {}, {});
                sale.header.TransJual = u"BK"_s;
                sale.header.TglJual = QDate::currentDate();
                sale.header.TglJt = sale.header.TglJual;
                sale.header.KodeCust = u"BENCHC"_s;
                sale.header.NamaCust = u"TOKO BENCH"_s;
                sale.setPayments(sale.header.Nilai, {}, {});
                kits::SaveSettings st;
                c.exec(u"DELETE FROM tr_jualrakitan_d WHERE TransJual='BK';"
                       u" DELETE FROM tr_jualrakitan_m WHERE TransJual='BK'"_s);
                if (kits::saveKitSale(c, sale, st, [](const QString &) { return true; }).outcome
                    != app::DocumentSaveResult::Saved)
                    throw std::runtime_error("the kit sale was not saved");
            }
            const QString saleNo = sale.header.NoJual;
            takeOutReturns(c, saleNo);
            // The return written by hand: its number, its rows, the sale's
            // returned kits and open amount as the save left them, its journal.
            bench::SavedDocument returnByHand;
            returnByHand.numberExpression = u"SELECT BuatNo('Tr_RetJualRakitan', 'BT', CURDATE(), 'BT', '07000001')"_s;
            returnByHand.journalWhere = u"Sandi_Trans_Id='BT' AND Nobukti_Rtl='%1'"_s;
            returnByHand.tables = {
                {u"tr_retjualrakitan_m"_s, u"TransRetJ='BT' AND NoRetJ='%1'"_s, {}, false, {u"NoJual"_s}},
                {u"tr_retjualrakitan_d"_s, u"TransRetJ='BT' AND NoRetJ='%1'"_s, u"ItemRetJ"_s, false, {u"NoJual"_s}},
                {u"tr_jualrakitan_m"_s, u"TransJual='BK' AND NoJual='"_s + saleNo + u"'"_s, {}, true},
                {u"userlog"_s, u"1"_s, u"idlog"_s}};
            returnByHand.itemsOf = u"SELECT GROUP_CONCAT(DISTINCT QUOTE(KodeBrg)) FROM tr_retjualrakitan_d"
                                   u" WHERE TransRetJ='BT' AND NoRetJ='%1'"_s;
            kits::TFTransReturJualRakitan ret;
            ret.show();
            QApplication::processEvents();
            const Timing returns = measure(
                c, bare, runs, way,
                [&] {
                    ret.dbNoJual->setText(saleNo);
                    ret.loadSale();
                    ret.dbJmlRakitan->setText(u"1"_s);
                    ret.kitCountEntered();
                    if (ret.ret().lines().size() != size_t(kLines))
                        throw std::runtime_error("the return form holds the wrong lines");
                },
                [&] { ret.btnSimpanClick(); },
                [&] {
                    if (bench::count(c, u"SELECT COUNT(*) FROM tr_retjualrakitan_m WHERE TransRetJ='BT'"_s) != 1)
                        throw std::runtime_error("the return was not saved");
                    takeOutReturns(c, saleNo);
                },
                returnByHand,
                [&] {
                    return bench::rowsOf(c, {u"SELECT NoRetJ FROM tr_retjualrakitan_m WHERE TransRetJ='BT'"_s})
                        .value(0);
                });

            report("30-line kit return saved from its form", returns, way);
            c.exec(u"DELETE FROM tr_jualrakitan_d WHERE TransJual='BK';"
                   u" DELETE FROM tr_jualrakitan_m WHERE TransJual='BK'"_s);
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
