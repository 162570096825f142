// What the purchase save costs beyond its statements: a 50-line purchase
// built and run through the document script (literals, the one batch, the
// separate COMMIT) against the very texts that run sent, replayed in the
// same run through a bare client (libmariadb, each result read whole), and
// against the same purchase written by hand (bench::writtenByHand: one
// insert a table, the stock, cost and supplier rows as the save left them;
// checked row for row against the program's save before the runs).
//
//   build/bench/velmora_bench_purchase [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--items N] [--ledger N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_purchase") is loaded from db/ when it holds no schema yet,
// with its shared and consolidation databases beside it. The bench fills it with N items (default 100,000) and about `ledger`
// stock-ledger rows (default 2,000,000) unless it holds them already, and
// with the accounts the purchase journal needs. Each run takes the save's
// texts once (untimed), then times the save through the program, the
// replay of its texts through the bare client and the purchase written by
// hand, in turns (each deleted again, untimed), so that no side always
// meets the cold pages.
// On 100,000 items and 2,000,000 ledger rows: program 54.8 ms, bare client
// 58.3 ms (median of 10; the difference is noise).

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "HandWritten.h"
#include "purchasing/PurchaseScript.h"

#include "app/DocumentScript.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void fill(db::Connection &c, int items, qint64 ledger)
{
    bench::fillItemsAndLedger(c, items, ledger);
    c.exec(u"INSERT IGNORE INTO tm_supplier (KodeSupp, NamaSupp, Aktif) VALUES ('SBN1', 'PT Bench', 'Y')"_s);
    c.exec(u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
           u" (YEAR(CURDATE()),'111001','Kas','True',1,'D',''), (YEAR(CURDATE()),'113001','Persediaan','True',1,'D',''),"
           u" (YEAR(CURDATE()),'211000','Hutang Dagang','False',2,'K','')"_s);
    c.exec(u"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups IN ('Kas','PersediaanBarang','MasterSupplier')"_s);
    c.exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal','Kas','111001'),"
           u" ('AutoJurnal','PersediaanBarang','113001'), ('AutoJurnal','MasterSupplier','211000')"_s);
}

void remove(db::Connection &c, const app::ScriptEnvironment &env, const QString &number)
{
    app::DocumentScript s(c, u"bench_hapus.sql"_s, env);
    purchasing::Row header{{u"TransBeli"_s, u"BT"_s}, {u"NoBeli"_s, number}, {u"TglBeli"_s, QDate::currentDate()}};
    purchasing::ScriptOptions o;
    o.pickerDate = QDate::currentDate();
    purchasing::buildDelete(s, header, {}, o);
    s.run();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const bench::Options options(QCoreApplication::arguments(), {.database = u"velmora_bench_purchase"_s, .runs = 20});
    const db::ConnectionParams &params = options.params;
    const int items = options.integer(u"--items"_s, 100000, 50);
    const qint64 ledger = options.longInteger(u"--ledger"_s, 2000000);
    const int runs = options.runs;
    std::printf("load at start %s\n", qPrintable(bench::loadAverage()));
    std::fflush(stdout);
    bench::loadBranchUnless(params, u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = :db"
                                    u" AND table_name = 'tr_beli_m'"_s);
    int status = 0;
    try {
        db::Connection c(params);
        c.connect();
        fill(c, items, ledger);
        MYSQL *bare = mysql_init(nullptr);
        bench::connectBare(bare, params);
        app::ScriptEnvironment env;
        env.UserId = u"bench"_s;
        env.KodeGD = u"GD"_s;
        bench::SavedDocument written =
            bench::scriptedDocument(u"tr_beli_m"_s, u"tr_beli_d"_s, u"TransBeli='BT' AND NoBeli='%1'"_s, u"ItemBeli"_s,
                                    u"tm_supplier"_s, u"KodeSupp='SBN1'"_s);
        std::vector<double> program, baseline, byHandTimes;
        for (int run = 0; run < runs; ++run) {
            const QString number = u"9"_s + QString::number(run).rightJustified(7, u'0');
            purchasing::Row header{{u"TransBeli"_s, u"BT"_s}, {u"NoBeli"_s, number},
                                   {u"TglBeli"_s, QDate::currentDate()}, {u"KodeSupp"_s, u"SBN1"_s},
                                   {u"NamaSupp"_s, u"PT Bench"_s}, {u"NoSJ"_s, u"SJ-BENCH"_s},
                                   {u"PPN"_s, 11.0}, {u"Valas"_s, u"IDR"_s}, {u"ExRate"_s, 1}};
            std::vector<purchasing::Row> lines;
            for (int l = 0; l < 50; ++l)
                lines.push_back({{u"TransBeli"_s, u"BT"_s}, {u"NoBeli"_s, number}, {u"ItemBeli"_s, l + 1},
                                 {u"KodeBrg"_s, u"BNP"_s + QString::number(1 + (run * 50 + l) * 7 % items).rightJustified(7, u'0')},
                                 {u"KodeGd"_s, u"GD"_s}, {u"Jml"_s, 2.0}, {u"Konv"_s, 12.0}, {u"Harga"_s, 1000},
                                 {u"Disc"_s, 0.0}});
            purchasing::ScriptOptions o;
            o.pickerDate = QDate::currentDate();
            // The texts the program sends, taken once untimed, so that either
            // side may go first: the two alternate, and neither always meets
            // the cold pages.
            QStringList sent, byHand;
            {
                c.exec(u"DELETE FROM userlog"_s);
                app::DocumentScript probe(c, u"simpan_pembelian.sql"_s, env);
                purchasing::buildSave(probe, header, lines, o);
                probe.setSentHook([&](const QString &text) { sent << text; });
                probe.run();
                written.number = number;
                written.numberExpression = u"'"_s + number + u"'"_s;
                // The audit rows go with the document: the save's are compared.
                const auto takeOut = [&] {
                    remove(c, env, number);
                    c.exec(u"DELETE FROM userlog"_s);
                };
                // The check takes out the program's save and its hand-written twin.
                if (run == 0) {
                    byHand = bench::checkByHand(c, bare, written, u"the purchase"_s, sent, [&] { return number; }, takeOut);
                } else {
                    byHand = bench::writtenByHand(c, written);
                    takeOut();
                }
            }
            auto timeProgram = [&] {
                QElapsedTimer t;
                t.start();
                app::DocumentScript s(c, u"simpan_pembelian.sql"_s, env);
                purchasing::buildSave(s, header, lines, o);
                s.run();
                program.push_back(double(t.nsecsElapsed()) / 1e6);
                remove(c, env, number);
            };
            auto timeBare = [&] {
                baseline.push_back(double(bench::replayBare(bare, sent)) / 1e6);
                remove(c, env, number);
            };
            auto timeByHand = [&] {
                byHandTimes.push_back(double(bench::replayBare(bare, byHand)) / 1e6);
                remove(c, env, number);
            };
            bench::takeTurns(1, run % 3 == 0   ? std::vector<std::function<void()>>{timeProgram, timeBare, timeByHand}
                                : run % 3 == 1 ? std::vector<std::function<void()>>{timeByHand, timeProgram, timeBare}
                                               : std::vector<std::function<void()>>{timeBare, timeByHand, timeProgram});
        }
        mysql_close(bare);
        // The first run apart (it meets the pages cold), then the warm
        // medians and the median of the warm runs' ratios.
        const std::vector<double> warmProgram(program.begin() + (runs > 1 ? 1 : 0), program.end());
        const std::vector<double> warmBaseline(baseline.begin() + (runs > 1 ? 1 : 0), baseline.end());
        const double p = bench::median(warmProgram), b = bench::median(warmBaseline);
        const double ratio = bench::medianRatio(program, baseline, runs > 1 ? 1 : 0);
        std::printf("purchase save, 50 lines: first program %.2f ms, bare client %.2f ms; warm program %.2f ms,"
                    " bare client %.2f ms; median of the runs' ratios %.3f, overhead %.1f %% (%zu warm runs)\n",
                    program.front(), baseline.front(), p, b, ratio, (ratio - 1) * 100, warmProgram.size());
        bench::printByHand(u"the same purchase"_s, program, baseline, byHandTimes);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        status = 1;
    }
    std::printf("load at end %s\n", qPrintable(bench::loadAverage()));
    return status;
}
