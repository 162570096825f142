// Toll manufacturing on a busy shared database: 100,000 dispatches of 30
// branches to the unit, 100,000 dispatches of the unit back and 90,000
// receipts of them (two lines each); two in three of this branch's receipts
// paid by the division. A 50-line dispatch and a 50-line
// receipt saved end to end through their stores (checks, number, script,
// stock and journal routines), beside the statements each save sent
// replayed through a bare client, the two sides taking turns at going first;
// and the four toll lists opened and searched key by key as they re-query,
// beside their statements sent bare (the server's share), with the pages
// each open read from disk rather than the buffer pool.
//
// --part saves or lists runs one of the two, --part fill only loads and
// fills. --cold DB[,DB...] reads every table of those databases (another
// bench's, together larger than the buffer pool) twice before each list's
// first open, so that the first open meets a pool that holds other pages.
//
//   build-rel/bench/velmora_bench_maklon [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--documents N] [--runs N]
//       [--part all|saves|lists|fill] [--cold DB[,DB...]]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_h8_tl") and its shared database ("<name>_shared") are
// loaded by the bench when missing; the documents are filled once and kept.

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "interbranch/ListMaklon.h"
#include "interbranch/MaklonStore.h"
#include "interbranch/MaklonUnit.h"
#include "interbranch/MutasiCabangStore.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/ListTemplate.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/TypingPause.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include <mysql.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kBranch = u"BENCH-00"_s;
const int kLines = 50;

QString item(int n)
{
    return u"BNC%1"_s.arg(n, 7, 10, QLatin1Char('0'));
}

// The branch: raw items 1-50 and finished items 51-100 with opening stock,
// the toll accounts of 2025 and their "AutoJurnal" rows; 30 branches in the
// shared database (the first this database), and unless it holds them
// `documents` dispatches of the branches to the unit over 2025, as many of
// the unit's dispatches back and receipts of nine in ten of them (of each
// branch's), and in this branch the payments of two in three of its receipts.
void fill(db::Connection &c, const QString &shared, int documents)
{
    bench::fillItemsFromSequence(c, 2 * kLines);
    c.exec(u"DELETE FROM mperkiraan WHERE Tahun = 2025 AND Kode_perk IN ('113001','113003','213001','211000','111001');"
           u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
           u" (2025,'113001','Persediaan','True',1,'D',''), (2025,'113003','Persediaan Maklon','True',1,'D',''),"
           u" (2025,'211000','Hutang Dagang','False',2,'K',''), (2025,'213001','Hutang Maklon','True',2,'K',''),"
           u" (2025,'111001','Kas Besar','True',1,'D','');"
           u"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups IN ('PersediaanBarang',"
           u" 'PersediaanMaklon', 'HutangMaklon', 'MasterSupplier');"
           u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
           u" ('AutoJurnal','PersediaanBarang','113001'), ('AutoJurnal','PersediaanMaklon','113003'),"
           u" ('AutoJurnal','HutangMaklon','213001'), ('AutoJurnal','MasterSupplier','211000')"_s);
    const QString s = u"`"_s + shared + u"`."_s;
    c.exec(u"INSERT IGNORE INTO %1tm_cabang (Cabang, Urut, Produksi, Aktif, DatabaseName, Alamat, Kota) VALUES"
           u" ('BENCH-00', 0, 'Tidak', 'Ya', DATABASE(), 'Jl. Bangku 1', 'Kota')"_s.arg(s));
    for (int b = 1; b < 30; ++b)
        c.exec(u"INSERT IGNORE INTO %1tm_cabang (Cabang, Urut, Produksi, Aktif) VALUES ('BENCH-%2', %3, 'Tidak', 'Ya')"_s
                   .arg(s).arg(b, 2, 10, QLatin1Char('0')).arg(b));
    QElapsedTimer t;
    t.start();
    const auto numbers = [&] {
        c.exec(u"CREATE TEMPORARY TABLE IF NOT EXISTS bench_seq (n INT PRIMARY KEY)"_s);
        c.exec(u"DELETE FROM bench_seq"_s);
        c.exec(u"INSERT INTO bench_seq SELECT seq FROM seq_1_to_%1"_s.arg(documents));
    };
    const QString cabang = u"CONCAT('BENCH-', LPAD(n % 30, 2, '0'))"_s;
    const QString date = u"'2025-01-01' + INTERVAL (n % 365) DAY"_s;
    const QString lines = u"(SELECT 1 AS i UNION SELECT 2) i"_s;
    const QString raw = u"CONCAT('BNC', LPAD(1 + (n + i.i) % 50, 7, '0'))"_s;
    const QString done = u"CONCAT('BNC', LPAD(51 + (n + i.i) % 50, 7, '0'))"_s;
    // Every branch's n-th document is n DIV 30 (this branch's are n % 30 = 0).
    const QString ofBranch = u"(n DIV 30)"_s;
    bool filled = false;
    if (bench::count(c, u"SELECT COUNT(*) FROM %1tr_jualmaklon_m WHERE NoJualMaklon LIKE 'A%'"_s.arg(s)) < documents) {
        numbers();
        for (const char *table : {"tr_jualmaklon_m", "tr_jualmaklon_d"})
            c.exec(u"DELETE FROM %1%2 WHERE NoJualMaklon LIKE 'A%' OR NoJualMaklon LIKE 'U%'"_s.arg(s, QLatin1String(table)));
        for (const char *table : {"tr_belimaklon_m", "tr_belimaklon_d"})
            c.exec(u"DELETE FROM %1%2 WHERE NoBeliMaklon LIKE 'R%'"_s.arg(s, QLatin1String(table)));
        // The branches' dispatches, received by the unit but for the last days'.
        c.exec(u"INSERT INTO %1tr_jualmaklon_m (NoJualMaklon, CabangAsal, CabangTujuan, NoPOMaklon, TglJualMaklon, TglEntry,"
               u" Nilai, Keterangan, Diterima, UID, UserIDPengirim, KodeGD) SELECT CONCAT('A', LPAD(n, 9, '0')), %2, 'DSV',"
               u" '', %3, %3, 20000, CONCAT('Kirim ', n), IF(n % 50 = 0, 'Tidak', 'Ya'), CONCAT('A-', n), 'BENCH', 'GD'"
               u" FROM bench_seq"_s.arg(s, cabang, date));
        c.exec(u"INSERT INTO %1tr_jualmaklon_d (NoJualMaklon, ItemJualMaklon, NoPOMaklon, KodeBrg, NamaBrg, HargaAvg, Harga,"
               u" Jml, Satuan, Total, UID, KodeGD) SELECT CONCAT('A', LPAD(n, 9, '0')), i.i, '', %2, 'Benang', 1000, 1000,"
               u" 10, 'PCS', 10000, CONCAT('A-', n), 'GD' FROM bench_seq, %3"_s.arg(s, raw, lines));
        // The unit's dispatches back, each under its own order.
        c.exec(u"INSERT INTO %1tr_jualmaklon_m (NoJualMaklon, CabangAsal, CabangTujuan, NoPOMaklon, TglJualMaklon, TglEntry,"
               u" Nilai, Keterangan, Diterima, UID, UserIDPengirim, KodeGD) SELECT CONCAT('U', LPAD(n, 9, '0')), 'DSV', %2,"
               u" CONCAT('P', LPAD(n, 9, '0')), %3, %3, 20000, CONCAT('Kembali ', n), 'Tidak', CONCAT('U-', n), 'dsv',"
               u" 'GD' FROM bench_seq"_s.arg(s, cabang, date));
        c.exec(u"INSERT INTO %1tr_jualmaklon_d (NoJualMaklon, ItemJualMaklon, NoPOMaklon, KodeBrg, NamaBrg, KodeBrgJadi,"
               u" NamaBrgJadi, HargaAvg, Harga, HargaJual, Jml, Satuan, Total, UID, KodeGD) SELECT CONCAT('U', LPAD(n, 9,"
               u" '0')), i.i, CONCAT('P', LPAD(n, 9, '0')), %2, 'Benang', %3, 'Kain', 1000, 1000, 500, 10, 'PCS', 10000,"
               u" CONCAT('U-', n), 'GD' FROM bench_seq, %4"_s.arg(s, raw, done, lines));
        filled = true;
    }
    // Nine in ten of every branch's dispatches back received, this branch's too.
    if (bench::count(c, u"SELECT COUNT(*) FROM %1tr_belimaklon_m WHERE CabangTujuan = 'BENCH-00'"_s.arg(s)) == 0) {
        numbers();
        for (const char *table : {"tr_belimaklon_m", "tr_belimaklon_d"})
            c.exec(u"DELETE FROM %1%2 WHERE NoBeliMaklon LIKE 'R%'"_s.arg(s, QLatin1String(table)));
        c.exec(u"DELETE FROM tr_scrbayarbelimaklon; DELETE FROM tr_bayarbelimaklon_d; DELETE FROM tr_bayarbelimaklon_m"_s);
        c.exec(u"INSERT INTO %1tr_belimaklon_m (NoBeliMaklon, CabangAsal, CabangTujuan, NoPOMaklon, TglBeliMaklon, TglEntry,"
               u" Nilai, Keterangan, UID, UserID, KodeGD, NilaiAVG, NoJualMaklonTerima, SudahTerimaCabang, Sisa)"
               u" SELECT CONCAT('R', LPAD(n, 9, '0')), 'DSV', %2, CONCAT('P', LPAD(n, 9, '0')), %3, %3, 10000,"
               u" CONCAT('Terima ', n), CONCAT('R-', n), 'BENCH', 'GD', 20000, CONCAT('U', LPAD(n, 9, '0')), 'Ya', 10000"
               u" FROM bench_seq WHERE %4 % 10 <> 0"_s.arg(s, cabang, date, ofBranch));
        c.exec(u"INSERT INTO %1tr_belimaklon_d (NoBeliMaklon, ItemBeliMaklon, KodeBrg, NamaBrg, KodeBrgMentah, NamaBrgMentah,"
               u" Harga, HargaAvg, HargaJual, Jml, Satuan, Total, NoPOMaklon, UID, KodeGD) SELECT CONCAT('R', LPAD(n, 9,"
               u" '0')), i.i, %2, 'Kain', %3, 'Benang', 1000, 1000, 500, 10, 'PCS', 5000, CONCAT('P', LPAD(n, 9, '0')),"
               u" CONCAT('R-', n), 'GD' FROM bench_seq, %4 WHERE %5 % 10 <> 0"_s.arg(s, done, raw, lines, ofBranch));
        filled = true;
    }
    // Two in three of this branch's receipts paid by the division, one
    // payment each, ten days after the receipt: their Sisa 0 and TglLunas set.
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_bayarbelimaklon_m"_s) == 0) {
        numbers();
        const QString paid = u"FROM bench_seq WHERE n % 30 = 0 AND %1 % 10 <> 0 AND %1 % 3 <> 0"_s.arg(ofBranch);
        const QString number = u"CONCAT('YM25', LPAD(%1, 7, '0'))"_s.arg(ofBranch);
        const QString payday = u"(%1) + INTERVAL 10 DAY"_s.arg(date);
        c.exec(u"INSERT INTO tr_bayarbelimaklon_m (NoBayarB, TglBayarB, KodeSupp, Divisi, Keterangan, UID)"
               u" SELECT %1, %2, NULL, 'Produksi', CONCAT('Bayar maklon ', n), CONCAT('Y-', n) %3"_s.arg(number, payday, paid));
        c.exec(u"INSERT INTO tr_scrbayarbelimaklon (NoBayarB, ItemSBayarB, TransBeli, NoBeliMaklon, Nilai, Valas, ExRate, UID)"
               u" SELECT %1, 1, 'BM', CONCAT('R', LPAD(n, 9, '0')), 10000, 'IDR', 1, CONCAT('Y-', n) %2"_s.arg(number, paid));
        c.exec(u"INSERT INTO tr_bayarbelimaklon_d (NoBayarB, ItemDBayarB, KodeByr, Nilai, Valas, ExRate, KodeRek, UID)"
               u" SELECT %1, 1, 'KAS', 10000, 'IDR', 1, '111001', CONCAT('Y-', n) %2"_s.arg(number, paid));
        c.exec(u"UPDATE %1tr_belimaklon_m r JOIN bench_seq q ON r.NoBeliMaklon = CONCAT('R', LPAD(q.n, 9, '0'))"
               u" SET r.Sisa = 0, r.TglLunas = ('2025-01-01' + INTERVAL (q.n % 365) DAY) + INTERVAL 10 DAY"
               u" WHERE q.n % 30 = 0 AND (q.n DIV 30) % 10 <> 0 AND (q.n DIV 30) % 3 <> 0"_s.arg(s));
        filled = true;
    }
    if (!filled)
        return;
    c.exec(u"ANALYZE TABLE %1tr_jualmaklon_m, %1tr_jualmaklon_d, %1tr_belimaklon_m, %1tr_belimaklon_d,"
           u" tr_bayarbelimaklon_m, tr_bayarbelimaklon_d, tr_scrbayarbelimaklon"_s.arg(s));
    std::printf("filled %d documents of each kind in %.1f s\n", documents, double(t.elapsed()) / 1000);
}

interbranch::JualMaklon dispatch()
{
    interbranch::JualMaklon d;
    d.TglJualMaklon = QDate(2025, 6, 15);
    d.Keterangan = u"Kirim bangku"_s;
    for (int i = 1; i <= kLines; ++i) {
        interbranch::JualMaklonLine l;
        l.KodeBrg = item(i);
        l.NamaBrg = u"BARANG %1"_s.arg(i);
        l.HargaAvg = l.Harga = db::Currency::fromDouble(1000 + i);
        l.Jml = i;
        l.Satuan = u"PCS"_s;
        d.lines.push_back(l);
    }
    return d;
}

// The unit's dispatch of 50 finished items to this branch the receipt takes.
QString openDispatch(db::Connection &c)
{
    const QString po = u"PBENCH"_s;
    db::Query q(c, u"SELECT NoJualMaklon FROM %1 WHERE NoPOMaklon = :po AND CabangAsal = 'DSV'"_s.arg(
                       interbranch::shared(u"tr_jualmaklon_m"_s)));
    q.bind(u"po"_s, po);
    q.open();
    if (!q.isEmpty())
        return q.field(0).asString();
    std::vector<interbranch::MaklonUnit::Line> lines;
    for (int i = 1; i <= kLines; ++i)
        lines.push_back({item(i), u"BARANG %1"_s.arg(i), item(kLines + i), u"BARANG %1"_s.arg(kLines + i),
                         db::Currency::fromDouble(1000), db::Currency::fromDouble(250), double(i), u"PCS"_s});
    return interbranch::MaklonUnit(c).sendBack(kBranch, po, QDate(2025, 6, 10), lines);
}

void check(const app::DocumentSaveResult &r)
{
    if (r.outcome != app::DocumentSaveResult::Saved)
        throw std::runtime_error(r.message.toStdString());
}
void check(const app::DocumentDeleteResult &r)
{
    if (r.outcome != app::DocumentDeleteResult::Deleted)
        throw std::runtime_error(r.message.toStdString());
}

app::ScriptEnvironment environment()
{
    app::ScriptEnvironment e;
    e.UserId = u"BENCH"_s;
    e.IPAddress = u"127.0.0.1"_s;
    e.KodeGD = u"GD"_s;
    return e;
}

// One save against its statements sent bare, taking turns; each side takes
// its document out again (untimed) through the store's delete and starts
// once the server has purged what the delete before it left.
// `prepare` (untimed) readies the document as the form holds it before F9.
void saves(db::Connection &c, MYSQL *bare, int runs, const char *what, const std::function<void()> &prepare,
           const std::function<QString()> &save, const std::function<void(const QString &)> &takeOut)
{
    bench::Figures program, plain;
    QStringList statements;
    QString number;
    double clientProgram = 0, clientBare = 0;
    bench::takeTurns(runs, {[&] {
                                prepare();
                                bench::settle(c);
                                statements.clear();
                                c.setStatementHook([&](const QString &sql) { statements << sql; });
                                const double cpu = bench::cpuMs();
                                QElapsedTimer t;
                                t.start();
                                number = save();
                                program.add(t.nsecsElapsed());
                                clientProgram += bench::cpuMs() - cpu;
                                c.setStatementHook({});
                                takeOut(number);
                            },
                            [&] {
                                if (statements.isEmpty())
                                    return;
                                bench::settle(c);
                                const double cpu = bench::cpuMs();
                                plain.add(bench::replayBare(bare, statements));
                                clientBare += bench::cpuMs() - cpu;
                                takeOut(number);
                            }});
    // Run 0 replays only after the program's first save; its pair starts at 0.
    std::printf("%s: %lld statements; program first %.2f ms, warm median %.2f ms; bare first %.2f ms, warm median"
                " %.2f ms; median of the runs' ratios %.3f (client CPU %.2f against %.2f ms per save)\n",
                what, qlonglong(statements.size()), program.ms.front(),
                bench::median({program.ms.begin() + 1, program.ms.end()}), plain.ms.front(),
                bench::median({plain.ms.begin() + 1, plain.ms.end()}), bench::medianRatio(program.ms, plain.ms),
                clientProgram / runs, clientBare / runs);
}

qlonglong poolReads(db::Connection &c)
{
    db::Query q(c, u"SHOW GLOBAL STATUS LIKE 'Innodb_buffer_pool_reads'"_s);
    q.open();
    return q.isEmpty() ? 0 : q.field(1).asInteger();
}

// Fills the buffer pool with other pages: every index of every table of
// `databases` read whole twice, more than a second apart, so that its pages
// count as in use and push out what the lists read before.
void evict(db::Connection &c, const QStringList &databases)
{
    if (databases.isEmpty())
        return;
    QStringList reads;
    {
        db::Query q(c, u"SELECT DISTINCT CONCAT('SELECT COUNT(*) FROM `', s.TABLE_SCHEMA, '`.`', s.TABLE_NAME,"
                       " '` FORCE INDEX (`', s.INDEX_NAME, '`)') FROM information_schema.STATISTICS s"
                       " JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = s.TABLE_SCHEMA AND t.TABLE_NAME = s.TABLE_NAME"
                       " WHERE t.ENGINE = 'InnoDB' AND t.TABLE_TYPE = 'BASE TABLE' AND FIND_IN_SET(s.TABLE_SCHEMA, :dbs)"
                       " AND t.DATA_LENGTH + t.INDEX_LENGTH > 16 * 1024 * 1024"_s);
        q.bind(u"dbs"_s, databases.join(u","_s));
        q.open();
        for (; !q.eof(); q.next())
            reads << q.field(0).asString();
    }
    QElapsedTimer t;
    t.start();
    const qlonglong before = poolReads(c);
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString &read : reads)
            c.exec(read);
        QThread::msleep(1100);
    }
    std::printf("evicted: %lld indexes read twice in %.1f s, %lld pages from disk\n", qlonglong(reads.size()),
                double(t.elapsed()) / 1000, poolReads(c) - before);
}

// Opening a list and typing into its search box key by key, each re-query
// beside its statements sent bare.
void lists(db::Connection &c, MYSQL *bare, int runs, const QStringList &cold)
{
    // In the program the main window is on the screen before a list opens:
    // Qt's one-time costs of a process's first window (fonts, style) are
    // paid and printed here, not charged to the first list.
    {
        QElapsedTimer t;
        t.start();
        QDialog window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLineEdit);
        layout->addWidget(new QTableView);
        window.show();
        QApplication::processEvents();
        std::printf("the process's first Qt window: %.2f ms\n", double(t.nsecsElapsed()) / 1e6);
    }
    // A transaction left open on the server keeps the keys' pages that
    // changed after it began from answering alone (each row is then read
    // from its table to see whether it is visible): say so beside the figures.
    {
        db::Query q(c, u"SELECT COUNT(*), IFNULL(MIN(trx_started), ''), SUM(trx_mysql_thread_id = CONNECTION_ID())"
                       " FROM information_schema.INNODB_TRX"_s);
        q.open();
        std::printf("transactions open on the server as the lists start: %lld, %lld of them the program's"
                    " (oldest begun %s)\n",
                    q.field(0).asInteger(), q.field(2).asInteger(), qPrintable(q.field(1).asString()));
    }
    struct Case {
        const char *name;
        std::function<masterdata::ListTemplate *()> make;
        QString typed;
    };
    const std::vector<Case> cases{
        {"TfListJualMaklon", [] { return new interbranch::TfListJualMaklon; }, u"A0000"_s},
        {"TfListBeliMaklon", [] { return new interbranch::TfListBeliMaklon; }, u"R0000"_s},
        {"TfListJualMaklonBeli", [] { return new interbranch::TfListJualMaklonBeli; }, u"U0000"_s},
        {"TFlistBayarBMaklon", [] { return new interbranch::TFlistBayarBMaklon; }, u"YM25000"_s},
    };
    for (const Case &k : cases) {
        bench::Figures open, openBare, key, keyBare;
        int rows = 0;
        qlonglong firstDiskPages = 0, laterDiskPages = 0;
        evict(c, cold);
        for (int run = 0; run < runs; ++run) {
            QStringList statements;
            const qlonglong reads = poolReads(c);
            c.setStatementHook([&](const QString &sql) { statements << sql; });
            QElapsedTimer t;
            t.start();
            std::unique_ptr<masterdata::ListTemplate> list(k.make());
            list->show();
            QApplication::processEvents();
            open.add(t.nsecsElapsed());
            c.setStatementHook({});
            (run == 0 ? firstDiskPages : laterDiskPages) += poolReads(c) - reads;
            openBare.add(bench::replayBare(bare, statements));
            for (qsizetype n = 1; n <= k.typed.size(); ++n) {
                statements.clear();
                c.setStatementHook([&](const QString &sql) { statements << sql; });
                t.start();
                list->dbcari->setText(k.typed.left(n));
                ui::TypingPause::flushAll();
                QApplication::processEvents();
                key.add(t.nsecsElapsed());
                c.setStatementHook({});
                keyBare.add(bench::replayBare(bare, statements));
            }
            rows = list->shownRows().recordCount();
        }
        std::printf("%-22s open: first %.2f ms (%lld pages from disk, server %.2f ms), median %.2f ms, max %.2f ms"
                    " (server %.2f ms; %lld pages from disk in the later opens); one key: median %.2f ms, max %.2f ms"
                    " (server %.2f ms); %d rows after \"%s\"\n",
                    k.name, open.ms.front(), firstDiskPages, openBare.ms.front(), open.median(), open.max(),
                    openBare.median(), laterDiskPages, key.median(), key.max(), keyBare.median(), rows,
                    qPrintable(k.typed));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::applyStyle(application);

    const bench::Options options(QApplication::arguments(),
                                 {.database = u"velmora_bench_h8_tl"_s, .runs = 15, .fewestRuns = 2});
    db::ConnectionParams params = options.params;
    const int documents = options.integer(u"--documents"_s, 100000, 100);
    const int runs = options.runs;
    const QString part = options.text(u"--part"_s, u"all"_s);
    const QString coldOption = options.text(u"--cold"_s);
    const QStringList cold = coldOption.isEmpty() ? QStringList{} : coldOption.split(u","_s);
    const QString shared = params.database + u"_shared"_s;
    bench::loadBranchUnless(params, u"SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :db"_s);

    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>());
    app::MainFields fields;
    fields.NamaCabang = kBranch;
    fields.KodeGD = u"GD"_s;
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
        db::ConnectionParams sharedParams = params;
        sharedParams.database = shared;
        module.dbServer.setParams(sharedParams);
        db::Connection &c = module.dbMydac;
        fill(c, shared, documents);
        bench::connectBare(bare, params);
        const QString unitDispatch = openDispatch(c);
        std::printf("shared database %s: %lld dispatches, %lld dispatch lines, %lld receipts (%lld of this branch),"
                    " %lld branches; %lld payments in this branch\n",
                    qPrintable(shared),
                    bench::count(c, u"SELECT COUNT(*) FROM %1"_s.arg(interbranch::shared(u"tr_jualmaklon_m"_s))),
                    bench::count(c, u"SELECT COUNT(*) FROM %1"_s.arg(interbranch::shared(u"tr_jualmaklon_d"_s))),
                    bench::count(c, u"SELECT COUNT(*) FROM %1"_s.arg(interbranch::shared(u"tr_belimaklon_m"_s))),
                    bench::count(c, u"SELECT COUNT(*) FROM %1 WHERE CabangTujuan = 'BENCH-00'"_s.arg(
                                        interbranch::shared(u"tr_belimaklon_m"_s))),
                    bench::count(c, u"SELECT COUNT(*) FROM %1"_s.arg(interbranch::shared(u"tm_cabang"_s))),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_bayarbelimaklon_m"_s));
        const app::ScriptEnvironment env = environment();
        if (part == u"all"_s || part == u"saves"_s) {
            interbranch::JualMaklon d;
            saves(
                c, bare, runs, "50-line dispatch", [&] { d = dispatch(); },
                [&] {
                    check(interbranch::saveJualMaklon(c, d, kBranch, false, env));
                    return d.NoJualMaklon;
                },
                [&](const QString &number) {
                    check(interbranch::deleteJualMaklon(c, number, env));
                    c.exec(u"DELETE FROM tb_tandasimpan"_s); // the save's commit mark, written anew by the replay
                });

            std::optional<interbranch::BeliMaklon> r;
            saves(
                c, bare, runs, "50-line receipt",
                [&] {
                    r = interbranch::receiptFromDispatch(c, unitDispatch, kBranch);
                    if (!r || int(r->lines.size()) != kLines)
                        throw std::runtime_error("the unit's dispatch is not open");
                    r->TglBeliMaklon = QDate(2025, 6, 15);
                },
                [&] {
                    check(interbranch::saveBeliMaklon(c, *r, false, env));
                    return r->NoBeliMaklon;
                },
                [&](const QString &number) {
                    check(interbranch::deleteBeliMaklon(c, number, env));
                    c.exec(u"DELETE FROM tb_tandasimpan"_s);
                });
        }
        if (part == u"all"_s || part == u"lists"_s)
            lists(c, bare, runs, cold);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    mysql_close(bare);
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
