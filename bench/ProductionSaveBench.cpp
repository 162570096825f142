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

// The same result written by hand: the least statements that leave the rows
// the program's save leaves (checked row for row before the runs): the
// number drawn from the day's counter, the header, the 30 lines in one
// insert (their triggers post the stock), the audit rows in one insert, the
// journal's header and its two lines (the finished goods' account debited,
// the materials' credited), in one transaction. It leaves out what only
// checks or locks: the items locked in key order, the posting period, the
// posted test.
QStringList handWritten(int run, const QString &journalUser)
{
    const ProductionResult r = thirtyMaterials(run);
    const QDate date = r.header.TglProduksi;
    const QString day = date.toString(u"yyMMdd"_s);
    QStringList lines, audit;
    qint64 value = 0, quantity = 0;
    for (int n = 0; n < int(r.lines().size()); ++n) {
        const ResultLine &l = r.lines()[size_t(n)];
        const qint64 jml = qint64(l.Jml), total = jml * 1000;
        value += total;
        quantity += jml;
        lines << u"('HP', @no, %1, 'BNP0100000', '%2', 'Barang', 'PCS', 'GD', 1000, 1, 0, 0, %3, %4, %4)"_s.arg(n + 1)
                     .arg(l.KodeBrg)
                     .arg(total)
                     .arg(jml);
        audit << u"(CURDATE(), CURTIME(), CONCAT('Transaksi Proses Produksi Baru (NoJual=', @no, ')'), 'BENCH', '',"
                 u" 'localhost')"_s;
    }
    const QString d = date.toString(u"yyyy-MM-dd"_s);
    return {u"START TRANSACTION"_s,
            u"SET @no = CONCAT('%1', LPAD(nmr_Berikut('hari|tr_hasilproduksi_m|noproduksi|HP', '%1'), 4, '0')),"
            u" @jn = gennobuktijurnal('HP%2')"_s.arg(day, date.toString(u"ddMMyy"_s)),
            u"INSERT INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeMaster, KodeProduk, NamaProduk,"
            u" Nilai, JmlProsesProduksi, JmlProduksi, hslProduksi, nilaiselisih, tukang, kodegol, JenisProduksi,"
            u" Keterangan, satuan, KodeGD, BeratBrg, TotalBerat) VALUES ('HP', @no, '%1', 'BENCH', 'BNP0100000',"
            u" 'Barang jadi bench', %2, 0, 30, %3, %4, '', '', 'HJ', '', '', 'GP', 0, 0)"_s.arg(d)
                .arg(value)
                .arg(quantity)
                // the loss: the share of the materials' quantity not produced, in percent
                .arg(double(quantity - 30) * 100 / double(quantity)),
            u"INSERT INTO tr_hasilproduksi_d (TransProd, NoProduksi, ItemBrg, KodeProduk, KodeBrg, NamaBrg, Satuan,"
            u" KodeGd, Harga, Konv, Disc, DiscPersen, Total, JmlSebelum, Jml) VALUES "_s
                + lines.join(u", "_s),
            u"INSERT INTO userlog VALUES "_s + audit.join(u", "_s),
            u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, Pst,"
            u" Jns_jurnal, Tgl_validasi, Tgl_Edit, `User`) VALUES ('0000-00-00', @jn,"
            u" CONCAT('Hasil Produksi No: HP-', @no, ' Barang jadi bench x 30'), 'HP', '0', @no, 0, 'JK', '%1', NOW(),"
            u" '%2')"_s.arg(d, journalUser),
            u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)"
            u" VALUES (%1, '%2', @jn, 1, '113010', %3, 0, NULL, 'JK'), (%1, '%2', @jn, 2, '113009', 0, %3, NULL, 'JK')"_s
                .arg(date.year())
                .arg(d)
                .arg(value),
            u"COMMIT"_s};
}

// What a save of run `run`'s materials leaves, numbered `number`: the
// result, its stock-ledger rows, the stock and cost of its items, the
// journal, the audit rows; the document's and the journal's numbers stand
// as "#" (each side draws its own).
QStringList leftRows(db::Connection &c, const QString &number, int run)
{
    QStringList items{u"'BNP0100000'"_s};
    const ProductionResult r = thirtyMaterials(run);
    for (const ResultLine &l : r.lines())
        items << u"'%1'"_s.arg(l.KodeBrg);
    const QString in = items.join(u',');
    const QString doc = u"TransProd='HP' AND NoProduksi='%1'"_s.arg(number);
    const QString journal = u"m.Jns_jurnal='JK' AND m.Sandi_Trans_Id='HP' AND m.Nobukti_Rtl='%1'"_s.arg(number);
    QStringList selects{u"SELECT * FROM tr_hasilproduksi_m WHERE "_s + doc,
                        u"SELECT * FROM tr_hasilproduksi_d WHERE "_s + doc + u" ORDER BY ItemBrg"_s};
    selects += bench::stockAndJournalSelects(number, in, journal);
    selects << u"SELECT tgllog, log, `user`, userip, userhost FROM userlog WHERE log LIKE '%%%1%%' ORDER BY idlog"_s.arg(
                number);
    QStringList rows = bench::rowsOf(c, selects);
    for (QString &row : rows)
        row.replace(number, u"#"_s);
    return rows;
}

// The number the bare session's last hand-written save drew.
QString drawnByHand(MYSQL *bare)
{
    if (mysql_query(bare, "SELECT @no") != 0)
        throw std::runtime_error(std::string("bare client: ") + mysql_error(bare));
    MYSQL_RES *res = mysql_store_result(bare);
    MYSQL_ROW row = res ? mysql_fetch_row(res) : nullptr;
    const QString number = row && row[0] ? QString::fromUtf8(row[0]) : QString();
    if (res)
        mysql_free_result(res);
    return number;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bench::Options options(QApplication::arguments(), {.database = u"velmora_bench_issue"_s, .runs = 21,
                                                             .fewestRuns = 15, .user = bench::loginUser()});
    std::printf("load at start %s\n", qPrintable(bench::loadAverage()));
    std::fflush(stdout);
    const bool spans = qEnvironmentVariableIsSet("VELMORA_BENCH_SPANS");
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

        const auto takeOut = [&](const QString &number) {
            const app::DocumentDeleteResult deleted = deleteResult(c, number, yes);
            if (deleted.outcome != app::DocumentDeleteResult::Deleted)
                throw std::runtime_error(("result " + number + " was not deleted: " + deleted.message).toStdString());
        };
        const auto save = [&](int run) {
            ProductionResult r = thirtyMaterials(run);
            const app::DocumentSaveResult saved = saveResult(c, r, settings, yes);
            if (saved.outcome != app::DocumentSaveResult::Saved)
                throw std::runtime_error(("the result was not saved: " + saved.message).toStdString());
            return r.header.NoProduksi;
        };

        // The hand-written side leaves the program's rows, row for row.
        QStringList statements;
        c.setStatementHook([&](const QString &sql) { statements << sql; });
        QString number = save(0);
        c.setStatementHook({});
        const QStringList programRows = leftRows(c, number, 0);
        takeOut(number);
        const QString journalUser = bench::rowsOf(c, {u"SELECT LEFT(IFNULL(NULLIF(@UserName, ''),"
                                                      u" SUBSTRING_INDEX(USER(), '@', 1)), 50)"_s})
                                        .value(0);
        const auto byHand = [&](int run) { return handWritten(run, journalUser); };
        bench::replayBare(bare, byHand(0));
        const QString handNumber = drawnByHand(bare);
        const QStringList handRows = leftRows(c, handNumber, 0);
        takeOut(handNumber);
        bench::requireSameRows(u"the production result"_s, programRows, handRows);
        std::printf("the result written by hand (%lld statements) leaves the program's %lld rows, row for row;"
                    " the program's save sends %lld\n",
                    qlonglong(byHand(0).size()), qlonglong(programRows.size()), qlonglong(statements.size()));
        if (qEnvironmentVariableIsSet("VELMORA_BENCH_STATEMENTS"))
            for (const QString &sql : statements)
                std::printf("  %s\n", qPrintable(sql.left(160)));

        // Each side saves the run's materials once untimed (their rows come
        // into the server's cache), takes them out, waits for the purge,
        // then times its save and takes it out again.
        std::vector<double> program, replayed, written, programCpu, replayedCpu;
        bench::Spans programSpans, replayedSpans;
        int programRun = 0, handRun = 0;
        const auto programSide = [&] {
            const int run = programRun++;
            takeOut(save(run));
            bench::settle(c);
            std::vector<qint64> sent, sentCpu;
            QStringList now;
            QElapsedTimer t;
            const qint64 cpuStart = bench::threadCpuNs();
            c.setStatementHook([&](const QString &sql) {
                now << sql;
                sent.push_back(t.nsecsElapsed());
                sentCpu.push_back(bench::threadCpuNs() - cpuStart);
            });
            const double cpuBefore = bench::cpuMs();
            t.start();
            number = save(run);
            const qint64 ns = t.nsecsElapsed();
            const qint64 cpuEnd = bench::threadCpuNs() - cpuStart;
            program.push_back(double(ns) / 1e6);
            programCpu.push_back(bench::cpuMs() - cpuBefore);
            c.setStatementHook({});
            if (spans)
                programSpans.add(sent, ns, sentCpu, cpuEnd);
            statements = now;
            takeOut(number);
        };
        // The statements of the program's last save, the same texts.
        const auto replayedSide = [&] {
            bench::warmBare(c, bare, statements, [&] { takeOut(number); });
            bench::settle(c);
            std::vector<qint64> sent, sentCpu;
            double cpu = 0;
            const qint64 ns = bench::replayBare(bare, statements, &sent, &cpu, &sentCpu);
            replayed.push_back(double(ns) / 1e6);
            replayedCpu.push_back(cpu);
            if (spans) {
                const qint64 cpuEnd = sentCpu.back();
                sentCpu.pop_back();
                replayedSpans.add(sent, ns, sentCpu, cpuEnd);
            }
            takeOut(number);
        };
        const auto writtenSide = [&] {
            const QStringList hand = byHand(handRun++);
            bench::replayBare(bare, hand);
            takeOut(drawnByHand(bare));
            bench::settle(c);
            written.push_back(double(bench::replayBare(bare, hand)) / 1e6);
            takeOut(drawnByHand(bare));
        };
        bench::takeTurns(options.runs, {programSide, replayedSide, writtenSide});

        const auto warm = [](std::vector<double> v) {
            v.erase(v.begin());
            return bench::median(std::move(v));
        };
        std::printf("30-material production result, first run: program %.2f ms, its statements bare %.2f ms,"
                    " written by hand %.2f ms\n",
                    program.front(), replayed.front(), written.front());
        std::printf("30-material production result, warm median of %zu: program %.2f ms, its statements bare %.2f ms,"
                    " written by hand %.2f ms\n",
                    program.size() - 1, warm(program), warm(replayed), warm(written));
        std::printf("median of the warm runs' ratios: to its statements bare %5.3f (goal 1.10), to the save written"
                    " by hand %5.3f\n",
                    bench::medianRatio(program, replayed, 1), bench::medianRatio(program, written, 1));
        std::printf("client CPU per save: program %6.2f ms, bare client %6.2f ms (median)\n", bench::median(programCpu),
                    bench::median(replayedCpu));
        if (spans)
            bench::printSpans(statements, programSpans, replayedSpans, nullptr);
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
