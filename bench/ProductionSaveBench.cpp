// What the production result's save costs beyond its statements: a result of
// 30 materials saved end to end by the store the result form calls (the
// checks, the number drawn, header and lines with their audit rows and
// read-back stock checks, the production journal, the posting period, the
// commit) on a branch with 100,000 items and 2,000,000 stock-ledger rows,
// against the very statements that save sent, replayed through a bare
// client (libmariadb, each result read whole and dropped).
//
//   build-release/bench/velmora_bench_production_save [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_issue", which the raw-material issue's bench shares) is
// loaded from db/ when it holds no schema yet and gets the bench's items and
// ledger rows (bench::fillItemsAndLedger) when it has fewer, and the account
// of the production warehouse "GP" and of GD, the two the journal books to,
// so that it runs on a fresh database with no other bench before it. The materials
// leave GD, where the bench's items keep their stock rows; the branch lets
// stock go below zero (`JualStockMinus`), so every run finds its materials.
// The two sides take turns going first; every result is deleted again
// (untimed), so the stock stays where it was.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "production/ResultStore.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;
using namespace production;

namespace {

constexpr int kItems = 100000;
constexpr qint64 kLedger = 2000000;

ProductionResult thirtyMaterials(int run)
{
    ProductionResult r;
    r.header.TglProduksi = QDate::currentDate();
    r.header.KodeMaster = u"BENCH"_s;
    r.header.KodeProduk = u"BNP0100000"_s;
    r.header.NamaProduk = u"Barang jadi bench"_s;
    r.header.KodeGD = u"GP"_s;
    r.header.JmlProduksi = 30;
    std::vector<ResultLine> lines;
    for (int n = 0; n < 30; ++n) {
        ResultLine l;
        l.KodeBrg = u"BNP%1"_s.arg(1 + (run * 30 + n) * 4999 % (kItems - 1), 7, 10, QLatin1Char('0'));
        l.NamaBrg = u"Barang"_s;
        l.Satuan = u"PCS"_s;
        l.KodeGd = u"GD"_s;
        l.Jml = 1 + n % 3;
        l.Harga = db::Currency::fromInteger(1000);
        lines.push_back(l);
    }
    r.setLines(std::move(lines));
    r.recompute();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bench::Options options(QApplication::arguments(), {.database = u"velmora_bench_issue"_s, .runs = 21,
                                                             .fewestRuns = 15, .user = bench::loginUser()});
    bench::loadBranchUnless(options.params, u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = :db"
                                            u" AND table_name = 'tr_hasilproduksi_m'"_s);
    // The audit rows are written through the data module, as the form's are.
    app::MainFields fields;
    fields.TglKerja = QDate::currentDate();
    app::TDmodul module(fields, app::Secrets{});
    module.UserId = u"BENCH"_s;
    module.UserName = u"Bench"_s;
    app::FUtama = &fields;
    app::Dmodul = &module;
    db::Connection &c = module.dbMydac;
    MYSQL *bare = mysql_init(nullptr);
    int rc = 0;
    try {
        c.setParams(options.params);
        c.connect();
        bench::fillItemsAndLedger(c, kItems, kLedger);
        // The journal books the result to GP's account and the materials to
        // GD's (the same account the raw-material issue's bench gives GD).
        c.exec(u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK) VALUES"
               u" (YEAR(CURDATE()), '113010', 'Persediaan Produksi', 'True', 2, 'D'),"
               u" (YEAR(CURDATE()), '113009', 'Persediaan Gudang', 'True', 2, 'D');"
               u"DELETE FROM tm_setupall WHERE Groups='AkunGudang' AND SubGroups IN ('GP', 'GD');"
               u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AkunGudang', 'GP', '113010'),"
               u" ('AkunGudang', 'GD', '113009')"_s);
        bench::connectBare(bare, options.params);
        const ResultSettings settings{false, true, u"GP"_s};
        const app::Confirm yes = [](const QString &) { return true; };
        std::printf("database %s: %lld items, %lld ledger rows; %d runs of a 30-material production result\n",
                    qPrintable(options.params.database), bench::count(c, u"SELECT COUNT(*) FROM tm_barang"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_kartustock_new"_s), options.runs);

        std::vector<double> program, plain, programCpu, plainCpu;
        QStringList statements;
        QString number;
        const auto takeOut = [&] {
            const app::DocumentDeleteResult deleted = deleteResult(c, number, yes);
            if (deleted.outcome != app::DocumentDeleteResult::Deleted)
                throw std::runtime_error(("result " + number + " was not deleted: " + deleted.message).toStdString());
        };
        const auto timedSave = [&](int run) {
            // An untimed save of the same materials first brings their rows
            // into the server's cache.
            ProductionResult warm = thirtyMaterials(run);
            if (saveResult(c, warm, settings, yes).outcome != app::DocumentSaveResult::Saved)
                throw std::runtime_error("the warming result was not saved");
            number = warm.header.NoProduksi;
            takeOut();
            ProductionResult r = thirtyMaterials(run);
            statements.clear();
            c.setStatementHook([&](const QString &sql) { statements << sql; });
            QElapsedTimer t;
            const double cpuBefore = bench::cpuMs();
            t.start();
            const app::DocumentSaveResult saved = saveResult(c, r, settings, yes);
            program.push_back(double(t.nsecsElapsed()) / 1e6);
            programCpu.push_back(bench::cpuMs() - cpuBefore);
            c.setStatementHook({});
            if (saved.outcome != app::DocumentSaveResult::Saved)
                throw std::runtime_error(("the result was not saved: " + saved.message).toStdString());
            number = r.header.NoProduksi;
            takeOut();
        };
        const auto replay = [&] {
            const double cpuBefore = bench::cpuMs();
            plain.push_back(double(bench::replayBare(bare, statements, nullptr)) / 1e6);
            plainCpu.push_back(bench::cpuMs() - cpuBefore);
            takeOut();
        };
        // The first run only captures statements for the replay of run 1.
        timedSave(0);
        program.clear();
        programCpu.clear();
        for (int run = 0; run < options.runs; ++run) {
            if (run % 2 == 0) {
                timedSave(run + 1);
                replay();
            } else {
                replay();
                timedSave(run + 1);
            }
            if (run == 0)
                std::printf("statements of one save: %lld\n", qlonglong(statements.size()));
        }
        std::vector<double> ratios;
        for (size_t i = 0; i < program.size(); ++i)
            ratios.push_back(plain[i] > 0 ? program[i] / plain[i] : 0);
        const double p = bench::median(program), b = bench::median(plain);
        std::printf("30-material production result saved   median %8.2f ms   bare median %8.2f ms\n", p, b);
        std::printf("median of the runs' ratios %5.3f (overhead %+.1f %%, goal within 10 %%), ratio of the medians %5.3f\n",
                    bench::median(ratios), (bench::median(ratios) - 1) * 100, b > 0 ? p / b : 0.0);
        std::printf("client CPU per save: program %6.2f ms, bare client %6.2f ms (median)\n", bench::median(programCpu),
                    bench::median(plainCpu));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    mysql_close(bare);
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
