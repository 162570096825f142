// Branch transfers on a busy shared database: 100,000 transfers of 30
// branches (two lines each). A 100-line transfer saved end to end through
// the sender's save (checks, posting date, number, header, lines, the
// database's initials and approval), beside the statements it sent replayed
// through a bare client in the same run; and the transfer list's month
// opened for one branch.
//
//   build-release/bench/velmora_bench_interbranch [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--transfers N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_mc") and its shared database ("<name>_shared") are loaded
// by the bench when missing; the transfers are filled once and kept.

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "interbranch/ListMutasi.h"
#include "interbranch/MutasiCabangStore.h"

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
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// 30 branches, the first one this database; `transfers` transfers between
// them over 2025 with two lines each, unless the shared database holds them.
void fill(db::Connection &c, const QString &shared, int transfers)
{
    const QString s = u"`"_s + shared + u"`."_s;
    c.exec(u"INSERT IGNORE INTO %1tm_cabang (Cabang, Urut, Produksi, Aktif, DatabaseName) VALUES ('BENCH-00', 0,"
           u" 'Tidak', 'Ya', DATABASE())"_s.arg(s));
    for (int b = 1; b < 30; ++b)
        c.exec(u"INSERT IGNORE INTO %1tm_cabang (Cabang, Urut, Produksi, Aktif) VALUES ('BENCH-%2', %3, 'Tidak', 'Ya')"_s
                   .arg(s).arg(b, 2, 10, QLatin1Char('0')).arg(b));
    if (bench::count(c, u"SELECT COUNT(*) FROM %1tr_mutasicabang_m WHERE NoMutasi LIKE 'B%'"_s.arg(s)) >= transfers)
        return;
    QElapsedTimer t;
    t.start();
    c.exec(u"DELETE FROM %1tr_mutasicabang_m WHERE NoMutasi LIKE 'B%'; DELETE FROM %1tr_mutasicabang_d WHERE NoMutasi LIKE 'B%'"_s.arg(s));
    c.exec(u"CREATE TEMPORARY TABLE IF NOT EXISTS bench_seq (n INT PRIMARY KEY)"_s);
    c.exec(u"DELETE FROM bench_seq"_s);
    c.exec(u"INSERT INTO bench_seq SELECT seq FROM seq_1_to_%1"_s.arg(transfers));
    c.exec(u"INSERT INTO %1tr_mutasicabang_m (NoMutasi, TglKirim, CabangAsal, CabangTujuan, Keterangan, TotalJual)"
           u" SELECT CONCAT('B', LPAD(n, 8, '0')), '2025-01-01' + INTERVAL (n % 365) DAY,"
           u" CONCAT('BENCH-', LPAD(n % 30, 2, '0')), CONCAT('BENCH-', LPAD((n + 7) % 30, 2, '0')),"
           u" CONCAT('Kiriman ', n), 1000 FROM bench_seq"_s.arg(s));
    c.exec(u"INSERT INTO %1tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg, NamaBrg, HargaAvg, Harga, Jml, Satuan,"
           u" Pengirim, Penerima, ParafPengirim, ParafPenerima, ChangedBy)"
           u" SELECT CONCAT('B', LPAD(n, 8, '0')), i.i, CONCAT('BNM', LPAD(n % 1000, 4, '0')), 'Barang', 100, 100, 5,"
           u" 'PCS', CONCAT('BENCH-', LPAD(n % 30, 2, '0')), CONCAT('BENCH-', LPAD((n + 7) % 30, 2, '0')), 'Ya', 'Tidak',"
           u" CONCAT('BENCH-', LPAD(n % 30, 2, '0')) FROM bench_seq, (SELECT 1 AS i UNION SELECT 2) i"_s.arg(s));
    std::printf("filled %d transfers in %.1f s\n", transfers, double(t.elapsed()) / 1000);
}

std::vector<interbranch::MutasiLine> hundredLines()
{
    std::vector<interbranch::MutasiLine> lines;
    for (int i = 1; i <= 100; ++i) {
        interbranch::MutasiLine l;
        l.KodeBrg = u"BNM%1"_s.arg(i, 4, 10, QLatin1Char('0'));
        l.NamaBrg = u"Barang %1"_s.arg(i);
        l.Satuan = u"PCS"_s;
        l.Harga = 1000 + i;
        l.HargaAvg = 1000;
        l.Jml = i;
        l.BeratSatuan = 0.5;
        lines.push_back(l);
    }
    return lines;
}

// Takes a saved transfer out again, and the commit mark its save wrote, so
// that the same statements replayed bare write it anew.
void takeOut(db::Connection &c, const QString &number)
{
    db::Query q(c, u"DELETE FROM %1 WHERE NoMutasi = :n; DELETE FROM %2 WHERE NoMutasi = :n; DELETE FROM tb_tandasimpan"_s.arg(
                       interbranch::shared(u"tr_mutasicabang_m"_s), interbranch::shared(u"tr_mutasicabang_d"_s)));
    q.bind(u"n"_s, number);
    q.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::applyStyle(application);

    const bench::Options options(QApplication::arguments(), {.database = u"velmora_bench_mc"_s, .runs = 20});
    db::ConnectionParams params = options.params;
    const int transfers = options.integer(u"--transfers"_s, 100000, 100);
    const int runs = options.runs;
    // Where the wall time goes, statement by statement, on both sides and on
    // the program's session replaying the statements.
    const bool spans = options.integer(u"--spans"_s, 0) != 0;
    const QString shared = params.database + u"_shared"_s;
    bench::loadBranchUnless(params, u"SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :db"_s);

    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>());
    app::MainFields fields;
    fields.NamaCabang = u"BENCH-00"_s;
    fields.TglKerja = QDate(2025, 6, 15);
    app::TDmodul::setDefaultSharedDatabase(shared);
    app::TDmodul module(fields, app::Secrets{});
    module.UserId = u"BENCH"_s;
    app::FUtama = &fields;
    app::Dmodul = &module;
    MYSQL *bare = mysql_init(nullptr);
    int rc = 0;
    try {
        module.dbMydac.setParams(params);
        module.dbMydac.connect();
        module.dbMydac.exec(u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"_s);
        // The list reads through the shared database's own connection.
        db::ConnectionParams sharedParams = params;
        sharedParams.database = shared;
        module.dbServer.setParams(sharedParams);
        fill(module.dbMydac, shared, transfers);
        bench::connectBare(bare, params);
        db::Connection &c = module.dbMydac;
        std::printf("shared database %s: %lld transfers, %lld lines, %lld branches\n", qPrintable(shared),
                    bench::count(c, u"SELECT COUNT(*) FROM %1"_s.arg(interbranch::shared(u"tr_mutasicabang_m"_s))),
                    bench::count(c, u"SELECT COUNT(*) FROM %1"_s.arg(interbranch::shared(u"tr_mutasicabang_d"_s))),
                    bench::count(c, u"SELECT COUNT(*) FROM %1"_s.arg(interbranch::shared(u"tm_cabang"_s))));

        // The save: each timed save follows an untimed one of the same lines
        // (the cache); the two sides take turns going first, an odd run
        // replaying the statements of the save before it.
        std::vector<double> program, plain, programCpu, plainCpu;
        QStringList statements, otherStatements; // the branch's and the shared connection's
        bench::Spans programSpans, plainSpans, sessionSpans;
        std::vector<std::pair<QString, qint64>> programBefore, programAfter, plainBefore, plainAfter;
        QString number;
        interbranch::MutasiHeader h;
        h.TglKirim = QDate(2025, 6, 15);
        h.CabangTujuan = u"BENCH-07"_s;
        const interbranch::SaveContext context{interbranch::Side::Sender, u"BENCH-00"_s, u"BENCH"_s, true};
        const auto timedSave = [&] {
            const app::DocumentSaveResult warm = interbranch::saveMutasi(c, h, hundredLines(), context);
            takeOut(c, warm.number);
            statements.clear();
            bench::settle(c);
            if (spans)
                programBefore = bench::sessionStatus(c.handle());
            std::vector<qint64> sent, sentCpu;
            qint64 cpuStart = 0;
            QElapsedTimer t;
            c.setStatementHook([&](const QString &sql) {
                statements << sql;
                if (spans) {
                    sent.push_back(t.nsecsElapsed());
                    sentCpu.push_back(bench::threadCpuNs() - cpuStart);
                }
            });
            std::vector<interbranch::MutasiLine> lines = hundredLines(); // the form's grid, there before the save
            if (spans)
                module.dbServer.setStatementHook([&](const QString &sql) { otherStatements << sql; });
            const double cpu = bench::cpuMs();
            cpuStart = bench::threadCpuNs();
            t.start();
            const app::DocumentSaveResult r = interbranch::saveMutasi(c, h, std::move(lines), context);
            const qint64 ns = t.nsecsElapsed();
            const qint64 cpuEnd = bench::threadCpuNs() - cpuStart;
            module.dbServer.setStatementHook({});
            program.push_back(double(ns) / 1e6);
            programCpu.push_back(bench::cpuMs() - cpu);
            c.setStatementHook({});
            if (spans) {
                programAfter = bench::sessionStatus(c.handle());
                programSpans.add(sent, ns, sentCpu, cpuEnd);
            }
            if (r.outcome != app::DocumentSaveResult::Saved)
                throw std::runtime_error(r.message.toStdString());
            number = r.number;
            takeOut(c, number);
        };
        const auto replay = [&] {
            bench::settle(c);
            if (spans)
                plainBefore = bench::sessionStatus(bare);
            std::vector<qint64> sent, sentCpu;
            double cpu = 0;
            const qint64 ns = bench::replayBare(bare, statements, spans ? &sent : nullptr, &cpu, spans ? &sentCpu : nullptr);
            plain.push_back(double(ns) / 1e6);
            plainCpu.push_back(cpu);
            takeOut(c, number);
            if (spans) {
                plainAfter = bench::sessionStatus(bare);
                const qint64 bareCpuEnd = sentCpu.back();
                sentCpu.pop_back();
                plainSpans.add(sent, ns, sentCpu, bareCpuEnd);
                // The program's own session sends the same statements, third.
                bench::settle(c);
                const qint64 sessionNs = bench::replaySession(c, statements, &sent, &sentCpu);
                const qint64 sessionCpu = sentCpu.back();
                sentCpu.pop_back();
                sessionSpans.add(sent, sessionNs, sentCpu, sessionCpu);
                takeOut(c, number);
            }
        };
        bench::alternate(runs, timedSave, replay, [&](int run) {
            if (run == 0) {
                program.erase(program.begin()); // the save only the first replay needed
                programCpu.erase(programCpu.begin());
                std::printf("statements of one save: %lld\n", qlonglong(statements.size()));
            }
        });
        std::vector<double> ratios;
        for (size_t i = 0; i < program.size(); ++i) {
            ratios.push_back(plain[i] > 0 ? program[i] / plain[i] : 0);
            std::printf("  run %2zu: program %7.2f ms (CPU %5.2f)   bare %7.2f ms (CPU %5.2f)   ratio %5.2f\n", i,
                        program[i], programCpu[i], plain[i], plainCpu[i], ratios.back());
        }
        std::printf("100-line transfer saved   median %8.2f ms (min %8.2f)   bare median %8.2f ms (min %8.2f)"
                    "   median of the runs' ratios %5.2f\n",
                    bench::median(program), *std::min_element(program.begin(), program.end()), bench::median(plain),
                    *std::min_element(plain.begin(), plain.end()), bench::median(ratios));
        std::printf("client CPU per save        program %8.2f ms   bare %8.2f ms (medians, %lld runs)\n",
                    bench::median(programCpu), bench::median(plainCpu), qlonglong(ratios.size()));
        if (spans) {
            std::printf("statements on the shared connection during the timed saves: %lld\n",
                        qlonglong(otherStatements.size()));
            bench::printSpans(statements, programSpans, plainSpans, &sessionSpans);
            bench::printStatusGaps(programBefore, programAfter, plainBefore, plainAfter);
        }

        // The list's month for one branch, as the list opens it.
        std::vector<double> list;
        qlonglong rows = 0;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer t;
            t.start();
            interbranch::TFListMutasi l(nullptr, u"CabangAsal"_s);
            l.show();
            QApplication::processEvents();
            list.push_back(double(t.nsecsElapsed()) / 1e6);
            rows = l.shownRows().recordCount();
        }
        std::printf("the list's month opened   median %8.2f ms (max %8.2f, first %8.2f), %lld transfers listed\n",
                    bench::median(list), *std::max_element(list.begin(), list.end()), list.front(), rows);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    mysql_close(bare);
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
