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

// The item of line n of run `run`'s issue (as the form's lines take them).
int itemOf(int run, int n, int items)
{
    return 1 + (run * 30 + n) * 4999 % items;
}

// The same issue written by hand: the least statements that leave the rows
// the program's save leaves (checked row for row before the runs): the
// number drawn from the day's counter, the header, the 30 lines in one
// insert (their triggers post the stock), the audit rows in one insert, the
// journal's header and its two lines (the expense account debited, GD's
// account credited), in one transaction. It leaves out what only checks or
// locks: the items locked in key order, the posting period, each line's
// stock read, the posted test.
QStringList handWritten(int run, int items, const QString &journalUser)
{
    const QDate date = QDate::currentDate();
    const QString day = date.toString(u"yyMMdd"_s), d = date.toString(u"yyyy-MM-dd"_s);
    QStringList lines, audit;
    qint64 value = 0;
    for (int n = 0; n < 30; ++n) {
        const int seq = itemOf(run, n, items);
        // The sixth line in DUS of 12, at its average cost and selling price.
        const bool dus = n == 5;
        const qint64 avg = dus ? 12000 : 1000, price = dus ? 15000 : 1000;
        value += avg;
        lines << u"('BB', @no, %1, 'BNP%2', 'GD', 'Barang %3', 1, '%4', %5, %6, %7, 0, 0, %7)"_s.arg(n + 1)
                     .arg(seq, 7, 10, QLatin1Char('0'))
                     .arg(seq)
                     .arg(dus ? u"DUS"_s : u"PCS"_s)
                     .arg(dus ? 12 : 1)
                     .arg(avg)
                     .arg(price);
        audit << u"(CURDATE(), CURTIME(), CONCAT('Transaksi Pengeluaran Bahan Baku Baru (NoBB=', @no, ')'), 'BENCH',"
                 u" '', 'localhost')"_s;
    }
    return {u"START TRANSACTION"_s,
            u"SET @no = CONCAT('%1', LPAD(nmr_Berikut('hari|tr_bbkeluar_m|nobb', '%1'), 3, '0')),"
            u" @jn = gennobuktijurnal('BB%2')"_s.arg(day, date.toString(u"ddMMyy"_s)),
            u"INSERT INTO tr_bbKeluar_m (Transbb, Nobb, Tglbb, Nilai, KodeBeban) VALUES ('BB', @no, '%1', %2, '513001')"_s
                .arg(d)
                .arg(value),
            u"INSERT INTO tr_bbKeluar_d (Transbb, Nobb, Itembb, KodeBrg, KodeGd, NamaBrg, Jml, Satuan, Konv, HargaAvg,"
            u" Harga, Disc, DiscPersen, Total) VALUES "_s
                + lines.join(u", "_s),
            u"INSERT INTO userlog VALUES "_s + audit.join(u", "_s),
            u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, Pst,"
            u" Jns_jurnal, Tgl_validasi, Tgl_Edit, `User`) VALUES ('0000-00-00', @jn,"
            u" CONCAT('Pengeluaran Bahan Baku No: BB-', @no), 'BB', '0', @no, 0, 'JK', '%1', NOW(), '%2')"_s.arg(
                d, journalUser),
            u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)"
            u" VALUES (%1, '%2', @jn, 1, '513001', %3, 0, NULL, 'JK'), (%1, '%2', @jn, 2, '113009', 0, %3, NULL, 'JK')"_s
                .arg(date.year())
                .arg(d)
                .arg(value),
            u"COMMIT"_s};
}

// What the issue on the branch left (there is one at a time): the issue,
// its stock-ledger rows, the stock and cost of its items, the journal, the
// audit rows; the document's and the journal's numbers stand as "#" (each
// side draws its own).
QStringList leftRows(db::Connection &c, int run, int items)
{
    const QString number = bench::rowsOf(c, {u"SELECT Nobb FROM tr_bbKeluar_m WHERE Transbb='BB'"_s}).value(0);
    QStringList codes;
    for (int n = 0; n < 30; ++n)
        codes << u"'BNP%1'"_s.arg(itemOf(run, n, items), 7, 10, QLatin1Char('0'));
    const QString in = codes.join(u',');
    const QString journal = u"m.Jns_jurnal='JK' AND m.Sandi_Trans_Id='BB' AND m.Nobukti_Rtl='%1'"_s.arg(number);
    QStringList selects{u"SELECT * FROM tr_bbKeluar_m WHERE Transbb='BB'"_s,
                        u"SELECT * FROM tr_bbKeluar_d WHERE Transbb='BB' ORDER BY Itembb"_s};
    selects += bench::stockAndJournalSelects(number, in, journal);
    selects << u"SELECT tgllog, log, `user`, userip, userhost FROM userlog ORDER BY idlog"_s;
    QStringList rows = bench::rowsOf(c, selects);
    if (!number.isEmpty())
        for (QString &row : rows)
            row.replace(number, u"#"_s);
    return rows;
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

    std::printf("load at start %s\n", qPrintable(bench::loadAverage()));
    std::fflush(stdout);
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
        // The hand-written side leaves the program's rows, row for row.
        QStringList statements;
        fill(0);
        c.setStatementHook([&](const QString &sql) { statements << sql; });
        form.btnSimpanClick();
        c.setStatementHook({});
        if (issues(c) != 1)
            throw std::runtime_error("the issue was not saved");
        const QStringList programRows = leftRows(c, 0, items);
        takeOut(c);
        const QString journalUser = bench::rowsOf(c, {u"SELECT LEFT(IFNULL(NULLIF(@UserName, ''),"
                                                      u" SUBSTRING_INDEX(USER(), '@', 1)), 50)"_s})
                                        .value(0);
        const auto byHand = [&](int run) { return handWritten(run, items, journalUser); };
        bench::replayBare(bare, byHand(0));
        const QStringList handRows = leftRows(c, 0, items);
        takeOut(c);
        bench::requireSameRows(u"the raw-material issue"_s, programRows, handRows);
        std::printf("the issue written by hand (%lld statements) leaves the program's %lld rows, row for row;"
                    " the program's save sends %lld\n",
                    qlonglong(byHand(0).size()), qlonglong(programRows.size()), qlonglong(statements.size()));

        std::vector<double> program, plain, written, programCpu, plainCpu;
        int programRun = 1, handRun = 1;
        const auto timedSave = [&] {
            const int run = programRun++;
            fill(run);
            // An untimed save of the same items first brings their rows into
            // the server's cache.
            form.btnSimpanClick();
            if (issues(c) != 1)
                throw std::runtime_error("the warming issue was not saved");
            takeOut(c);
            fill(run);
            QStringList now;
            bench::settle(c);
            c.setStatementHook([&](const QString &sql) { now << sql; });
            QElapsedTimer t;
            const double cpuBefore = bench::cpuMs();
            t.start();
            form.btnSimpanClick();
            program.push_back(double(t.nsecsElapsed()) / 1e6);
            programCpu.push_back(bench::cpuMs() - cpuBefore);
            c.setStatementHook({});
            if (issues(c) != 1)
                throw std::runtime_error("the issue was not saved");
            statements = now;
            takeOut(c);
        };
        // The statements of the program's last save, the same texts.
        const auto replay = [&] {
            bench::settle(c);
            const double cpuBefore = bench::cpuMs();
            plain.push_back(double(bench::replayBare(bare, statements, nullptr)) / 1e6);
            plainCpu.push_back(bench::cpuMs() - cpuBefore);
            takeOut(c);
        };
        const auto byHandSide = [&] {
            const QStringList hand = byHand(handRun++);
            bench::replayBare(bare, hand);
            takeOut(c);
            bench::settle(c);
            written.push_back(double(bench::replayBare(bare, hand)) / 1e6);
            takeOut(c);
        };
        bench::takeTurns(runs, {timedSave, replay, byHandSide});
        std::vector<double> ratios;
        for (size_t i = 0; i < program.size(); ++i)
            ratios.push_back(plain[i] > 0 ? program[i] / plain[i] : 0);
        const double p = bench::median(program), b = bench::median(plain);
        std::printf("30-line issue saved from the form   median %8.2f ms (min %8.2f)   bare median %8.2f ms (min %8.2f)\n",
                    p, *std::min_element(program.begin(), program.end()), b,
                    *std::min_element(plain.begin(), plain.end()));
        std::printf("median of the runs' ratios %5.3f (overhead %+.1f %%), ratio of the medians %5.3f\n",
                    bench::median(ratios), (bench::median(ratios) - 1) * 100, b > 0 ? p / b : 0.0);
        std::printf("the same issue written by hand: first %.2f ms (program %.2f, its statements bare %.2f), warm"
                    " median %.2f ms; median of the warm runs' ratios to it %5.3f\n",
                    written.front(), program.front(), plain.front(),
                    bench::median(std::vector<double>(written.begin() + 1, written.end())),
                    bench::medianRatio(program, written, 1));
        std::printf("client CPU per save: program %6.2f ms, bare client %6.2f ms (median)\n",
                    bench::median(programCpu), bench::median(plainCpu));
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
