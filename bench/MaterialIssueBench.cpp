// What the raw-material issue's save costs beyond its statements: a 30-line
// issue (one line in its larger unit) saved from the issue form (F9 on a
// filled form: the lines read back from the grid, the input checks with the
// expense account's chart, the save bracket, the per-line stock read-back,
// the journal, clearing for the next issue), against the very statements
// that save sent, replayed through a bare client (libmariadb, each result
// read whole and dropped).
//
//   build-release/bench/velmora_bench_material_issue [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--items N] [--ledger N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_issue") is loaded from db/ when it holds no schema yet; the
// bench fills it with N items (default 100,000) with a stock row each in GD
// and stock-ledger rows up to --ledger (default 2,000,000), unless it holds
// them already, and with the expense account and the warehouse account the
// issue's journal books to. The two sides take turns going first: an even
// run saves from the form and then replays that save's statements, an odd
// run replays the previous run's statements first and then saves. Every
// issue is taken out again (untimed), so the stock stays where it was.

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "production/BahanBakuKeluar.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Takes every issue and its journal out again; the ledger gives the stock back.
void takeOut(db::Connection &c)
{
    c.exec(u"DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Sandi_Trans_Id='BB');"
           u" DELETE FROM tjurnal_m WHERE Sandi_Trans_Id='BB'; DELETE FROM tr_bbKeluar_d WHERE Transbb='BB';"
           u" DELETE FROM tr_bbKeluar_m WHERE Transbb='BB'; DELETE FROM userlog; DELETE FROM tb_tandasimpan"_s);
}

qint64 issues(db::Connection &c)
{
    return bench::count(c, u"SELECT COUNT(*) FROM tr_bbKeluar_m WHERE Transbb='BB'"_s);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::applyStyle(application);

    const bench::Options options(QApplication::arguments(), {.database = u"velmora_bench_issue"_s, .runs = 21});
    const db::ConnectionParams &params = options.params;
    const int items = options.integer(u"--items"_s, 100000, 40);
    const int ledger = options.integer(u"--ledger"_s, 2000000, 0);
    const int runs = options.runs;

    bench::loadBranchUnless(params, u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = :db"
                                    u" AND table_name = 'tr_bbkeluar_m'"_s);
    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>());
    app::MainFields fields;
    fields.StatusBahanBaku = u"BuatBB"_s;
    fields.JualStockMinus = u"N"_s;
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
        bench::fillItemsAndLedger(c, items, ledger);
        c.exec(u"UPDATE tm_barang SET DefaultGdJual='GD', HargaAvg1=12000, HargaSet1=15000"
               u" WHERE KodeBrg LIKE 'BNP%' AND IFNULL(DefaultGdJual, '') <> 'GD';"
               u"UPDATE tm_stockbrg SET StockAkhir=1000000 WHERE KodeGd='GD' AND KodeBrg LIKE 'BNP%'"
               u" AND IFNULL(StockAkhir, 0) < 1000;"
               u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK) VALUES"
               u" (YEAR(CURDATE()), '513001', 'Biaya Bahan Baku', 'True', 2, 'D'),"
               u" (YEAR(CURDATE()), '113009', 'Persediaan Gudang', 'True', 2, 'D');"
               u"DELETE FROM tm_setupall WHERE Groups='AkunGudang' AND SubGroups='GD';"
               u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AkunGudang', 'GD', '113009')"_s);
        takeOut(c);
        bench::connectBare(bare, params);

        std::printf("database %s: %lld items, %lld stock-ledger rows; %d runs of a 30-line raw-material issue\n",
                    qPrintable(params.database), bench::count(c, u"SELECT COUNT(*) FROM tm_barang"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_kartustock_new"_s), runs);

        production::TFBahanBakuKeluar form;
        form.show();
        QApplication::processEvents();
        // 30 items spread over the table, each typed into a new grid line as
        // the user does (the line looks its item up), one in its second unit.
        const auto fill = [&](int run) {
            for (int n = 0; n < 30; ++n) {
                const int seq = 1 + (run * 30 + n) * 4999 % items;
                form.dmdDetil.append();
                form.dmdDetil.field(u"KodeBrg"_s).setValue(u"BNP%1"_s.arg(seq, 7, 10, QLatin1Char('0')));
                form.dmdDetil.post();
                QApplication::processEvents();
                if (n == 5) {
                    form.dmdDetil.edit();
                    form.dmdDetil.field(u"Satuan"_s).setValue(u"DUS"_s);
                    form.dmdDetil.post();
                    QApplication::processEvents();
                }
            }
            if (form.dmdDetil.recordCount() != 30)
                throw std::runtime_error("the form holds " + std::to_string(form.dmdDetil.recordCount()) + " lines");
            form.dbKodeBeban->setCode(u"513001"_s);
        };
        std::vector<double> program, plain, programCpu, plainCpu;
        QStringList statements;
        const auto timedSave = [&](int run) {
            fill(run);
            // An untimed save of the same items first brings their rows into
            // the server's cache.
            form.btnSimpanClick();
            if (issues(c) != 1)
                throw std::runtime_error("the warming issue was not saved");
            takeOut(c);
            fill(run);
            statements.clear();
            bench::settle(c);
            c.setStatementHook([&](const QString &sql) { statements << sql; });
            QElapsedTimer t;
            const double cpuBefore = bench::cpuMs();
            t.start();
            form.btnSimpanClick();
            program.push_back(double(t.nsecsElapsed()) / 1e6);
            programCpu.push_back(bench::cpuMs() - cpuBefore);
            c.setStatementHook({});
            if (issues(c) != 1)
                throw std::runtime_error("the issue was not saved");
            takeOut(c);
        };
        const auto replay = [&] {
            bench::settle(c);
            const double cpuBefore = bench::cpuMs();
            plain.push_back(double(bench::replayBare(bare, statements, nullptr)) / 1e6);
            plainCpu.push_back(bench::cpuMs() - cpuBefore);
            takeOut(c);
        };
        // The first run only captures statements for the replay of run 1.
        timedSave(0);
        program.clear();
        programCpu.clear();
        for (int run = 0; run < runs; ++run) {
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
        std::printf("30-line issue saved from the form   median %8.2f ms (min %8.2f)   bare median %8.2f ms (min %8.2f)\n",
                    p, *std::min_element(program.begin(), program.end()), b,
                    *std::min_element(plain.begin(), plain.end()));
        std::printf("median of the runs' ratios %5.3f (overhead %+.1f %%), ratio of the medians %5.3f\n",
                    bench::median(ratios), (bench::median(ratios) - 1) * 100, b > 0 ? p / b : 0.0);
        std::printf("client CPU per save: program %6.2f ms, bare client %6.2f ms (median)\n",
                    bench::median(programCpu), bench::median(plainCpu));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    mysql_close(bare);
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
