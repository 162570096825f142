// The general ledger's two long runs on a large branch: 1,500 accounts and
// 1,000,000 validated journal lines in 2024 (--lines).
//
// The year-end closing of 2024: its first run (the chart of 2025 made) and
// the runs again, beside one plain aggregate of the year's balances; and
// how long the saves of the new year wait on the closing: a second
// connection saves 2-line journals of 2025 through the journal store, one
// after the other, while the closing runs, beside the same saves with
// nothing else running.
//
// The rebuild of June's automatic journals (300 days and cashiers of retail
// sales, 3,000 purchases, 1,000 supplier payments of three purchases each):
// the run of each kind as "F9 - Simpan" starts it, beside the statements it
// sent replayed through a bare client, and beside the journal routines
// alone sent bare, one transaction per kind as the program commits them
// (the day journals' writes, the purchases' and payments' CALLs). The sides
// take turns; the figures are the medians of the runs' ratios. Each side
// says the server's undo history before it starts (purge held back by a
// transaction left open shows there as a length that keeps growing).
//
//   build-rel/bench/velmora_bench_ledger_year [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--runs N] [--closings N] [--only yearend|rebuild]
//       [--year-from DATABASE] [--lines N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_h3_gl") is loaded with the whole db/ folder when it has no
// journal routines yet; its chart and journal lines of 2024 are copied from
// the branch that velmora_bench_statements fills (--year-from, default
// "velmora_bench_statements"; fill it with the same --lines, 1,000,000 when
// not given), June's documents are generated.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "ledger/JournalEntry.h"
#include "ledger/JournalRebuild.h"
#include "ledger/YearEnd.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The lines of 2024 (--lines); the statements' bench fills its branch with
// as many.
int yearLines = 1000000;

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The chart and the journals of 2024 from the statements' bench branch, and
// its company row; unless they are here already.
void copyYear(db::Connection &c, const QString &from)
{
    if (bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d WHERE Jns_jurnal = 'JU'"_s) == yearLines
        && bench::count(c, u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = 2024"_s) >= 1506)
        return;
    std::printf("bench: copying the year from %s ...\n", qPrintable(from));
    std::fflush(stdout);
    if (!QRegularExpression(u"^[A-Za-z0-9_]+$"_s).match(from).hasMatch())
        throw std::runtime_error("--year-from takes a database name");
    const QString f = u'`' + from + u'`';
    c.exec(u"TRUNCATE TABLE tjurnal_d; TRUNCATE TABLE tjurnal_m; TRUNCATE TABLE tjurnal_bulan; DELETE FROM mperkiraan;"
           " DELETE FROM mKonfigurasi WHERE idKonfigurasi = 1;"
           " INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk, PerkiraanSHUThnLalu,"
           " PerkiraanSHUThnBerjalan, PerkiraanTaksiranPajak, KotaTdTgn, TahunTrs)"
           " VALUES (1, 3, 6, '310001', '310002', '610001', 'Semarang', 2024);"
           " INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Neraca, DK, Sub, Sub_perk, Saldo_awal)"
           " SELECT Tahun, Kode_perk, Nama_perk, Neraca, DK, Sub, IF(Neraca = 2, 'True', 'False'), Saldo_awal"
           " FROM %1.mperkiraan WHERE Tahun = 2024;"
           " INSERT INTO tjurnal_m (Tanggal, No_bukti, Status_Val, Jns_jurnal, Tgl_validasi)"
           " SELECT Tanggal, No_bukti, Status_Val, Jns_jurnal, Tgl_validasi FROM %1.tjurnal_m WHERE Jns_jurnal = 'JU';"
           " INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)"
           " SELECT Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal FROM %1.tjurnal_d"
           " WHERE Jns_jurnal = 'JU'"_s.arg(f));
}

// June 2024: 10 cashiers selling 10 sales of 3 lines a day for 30 days;
// 3,000 purchases of 100 suppliers; 1,000 payments, each of three
// purchases of its supplier. The "AutoJurnal" accounts are the chart's.
void fillJune(db::Connection &c)
{
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_beli_m WHERE NoBeli LIKE 'HB%'"_s) == 3000
        && bench::count(c, u"SELECT COUNT(*) FROM tr_bayarbeli_m WHERE NoBayarB LIKE 'HP%'"_s) == 1000
        && bench::count(c, u"SELECT COUNT(*) FROM tr_jualr_m WHERE NoJualR LIKE 'HR%'"_s) == 3000)
        return;
    std::printf("bench: filling June ...\n");
    std::fflush(stdout);
    c.exec(u"DELETE FROM tm_posting; DELETE FROM tjurnal_d WHERE Jns_jurnal = 'JK'; DELETE FROM tjurnal_m WHERE Jns_jurnal = 'JK';"
           " DELETE FROM tr_scrbayarbeli; DELETE FROM tr_bayarbeli_d; DELETE FROM tr_bayarbeli_m;"
           " DELETE FROM tr_beli_d; DELETE FROM tr_beli_m; DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m;"
           " DELETE FROM tm_supplier WHERE KodeSupp LIKE 'HS%';"
           " DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'Trans Jual Retail', 'Trans Beli', 'Trans Bayar Beli');"
           " INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
           " ('AutoJurnal','Kas','110001'), ('AutoJurnal','Hpp','510001'), ('AutoJurnal','PendapatanDiskon','410002'),"
           " ('AutoJurnal','PersediaanBarang','111001'), ('AutoJurnal','PendapatanPenjualan','410001'),"
           " ('AutoJurnal','MasterSupplier','210'), ('Trans Jual Retail','TrJualR1','JR'),"
           " ('Trans Beli','TrBeli1','BT'), ('Trans Bayar Beli','TrBayarBeli1','YB');"
           " INSERT INTO tm_supplier (KodeSupp, NamaSupp) SELECT CONCAT('HS', LPAD(seq, 3, '0')), CONCAT('PEMASOK ', seq)"
           " FROM seq_1_to_100;"
           // sale s (1..3000): day 1 + (s-1) div 100, cashier 1 + (s-1) mod 10
           " INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, kasir, Nilai)"
           " SELECT 'JR', CONCAT('HR', LPAD(seq, 6, '0')), DATE_ADD('2024-06-01', INTERVAL (seq - 1) DIV 100 DAY),"
           " CONCAT('KASIR', 1 + (seq - 1) MOD 10), 0 FROM seq_1_to_3000;"
           " INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, Harga, Disc, Jml, HargaAvg)"
           " SELECT 'JR', CONCAT('HR', LPAD(s.seq, 6, '0')), i.seq, 'X', 1000 * i.seq, IF(s.seq MOD 3 = 0, 50, 0),"
           " 1 + s.seq MOD 4, 700 * i.seq FROM seq_1_to_3000 s JOIN seq_1_to_3 i;"
           // purchase b (1..3000) of supplier 1 + ((b-1) div 3) mod 100
           " INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NamaSupp, NoSJ, Nilai)"
           " SELECT 'BT', CONCAT('HB', LPAD(seq, 6, '0')), DATE_ADD('2024-06-01', INTERVAL (seq - 1) DIV 100 DAY),"
           " CONCAT('HS', LPAD(1 + ((seq - 1) DIV 3) MOD 100, 3, '0')), CONCAT('PEMASOK ', 1 + ((seq - 1) DIV 3) MOD 100),"
           " CONCAT('SJ', seq), 100000 + seq FROM seq_1_to_3000;"
           // payment p (1..1000) of purchases 3p-2 .. 3p
           " INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp)"
           " SELECT CONCAT('HP', LPAD(seq, 6, '0')), DATE_ADD('2024-06-01', INTERVAL (seq - 1) DIV 34 DAY),"
           " CONCAT('HS', LPAD(1 + (seq - 1) MOD 100, 3, '0')) FROM seq_1_to_1000;"
           " INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai)"
           " SELECT CONCAT('HP', LPAD(p.seq, 6, '0')), i.seq, 'BT', CONCAT('HB', LPAD(3 * p.seq - 3 + i.seq, 6, '0')),"
           " 100000 + 3 * p.seq - 3 + i.seq FROM seq_1_to_1000 p JOIN seq_1_to_3 i;"
           " INSERT INTO tr_bayarbeli_d (NoBayarB, ItemDBayarB, KodeByr, Bank, Nilai)"
           " SELECT CONCAT('HP', LPAD(seq, 6, '0')), 1, 'TUNAI', '', 300000 + 9 * seq - 3 FROM seq_1_to_1000"_s);
}

// ---------------------------------------------------------------- year end

// A 2-line journal of 2 January 2025 through the journal store.
struct NewYearSaver {
    db::Connection connection;
    int next = 0;

    explicit NewYearSaver(const db::ConnectionParams &p) : connection(p) { connection.connect(); }

    double save()
    {
        ledger::JournalHeader h;
        h.date = QDate(2025, 1, 2);
        h.number = u"JU2501%1"_s.arg(++next, 5, 10, QLatin1Char('0'));
        h.description = u"Jurnal tahun baru"_s;
        h.user = u"BENCH"_s;
        const db::Currency amount = db::Currency::fromInteger(1000 + next);
        const std::vector<ledger::JournalLine> lines{{u"510001"_s, {}, amount, {}, 0}, {u"110001"_s, {}, {}, amount, 0}};
        QElapsedTimer t;
        t.start();
        const auto r = ledger::saveJournal(connection, h, lines, [](const QString &) { return true; });
        const double ms = msSince(t);
        if (r.outcome != app::DocumentSaveResult::Saved) {
            std::fprintf(stderr, "bench: new-year journal not saved: %s\n", qPrintable(r.message));
            std::exit(1);
        }
        return ms;
    }
    void takeOut()
    {
        connection.exec(u"DELETE FROM tjurnal_d WHERE Jns_jurnal = 'JU' AND No_bukti LIKE 'JU2501%';"
                        " DELETE FROM tjurnal_m WHERE Jns_jurnal = 'JU' AND No_bukti LIKE 'JU2501%'"_s);
    }
};

void yearEnd(db::Connection &c, const db::ConnectionParams &p, int closings)
{
    // The plain side takes turns with the closing: before it on even runs,
    // after it on odd ones.
    bench::Figures plain;
    const auto plainRun = [&] {
        plain.add(bench::timed(c, u"SELECT d.Kode_perk, SUM(d.Debet), SUM(d.Kredit) FROM tjurnal_m m JOIN tjurnal_d d"
                                  " ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti AND d.Tanggal = m.Tgl_validasi"
                                  " WHERE m.Tanggal BETWEEN '2024-01-01' AND '2024-12-31' GROUP BY d.Kode_perk"_s));
    };

    // The first closing makes the chart of 2025; the later ones run again
    // over it, while another connection saves journals of 2025.
    c.exec(u"DELETE FROM mperkiraan WHERE Tahun = 2025; UPDATE mKonfigurasi SET TahunTrs = 2024 WHERE idKonfigurasi = 1"_s);
    bench::Figures closing;
    {
        plainRun();
        QElapsedTimer t;
        t.start();
        ledger::closeYear(2024);
        closing.addMs(msSince(t));
    }
    NewYearSaver saver(p);
    std::vector<double> idle, during;
    for (int i = 0; i < 30; ++i)
        idle.push_back(saver.save());
    for (int run = 1; run < closings; ++run) {
        if (run % 2 == 0)
            plainRun();
        std::atomic<bool> closed{false};
        std::vector<double> these;
        std::thread other([&] {
            while (!closed.load())
                these.push_back(saver.save());
        });
        QElapsedTimer t;
        t.start();
        ledger::closeYear(2024);
        closing.addMs(msSince(t));
        closed.store(true);
        other.join();
        if (run % 2 == 1)
            plainRun();
        during.insert(during.end(), these.begin(), these.end());
        std::printf("  closing run %d: %.0f ms, %zu new-year saves meanwhile, the longest %.1f ms\n", run,
                    closing.ms.back(), these.size(), these.empty() ? 0.0 : *std::max_element(these.begin(), these.end()));
        std::fflush(stdout);
    }
    saver.takeOut();

    const double baseFirst = plain.ms.front();
    const double baseWarm = bench::median(std::vector<double>(plain.ms.begin() + 1, plain.ms.end()));
    const double warm = bench::median(std::vector<double>(closing.ms.begin() + 1, closing.ms.end()));
    std::printf("plain aggregate of the year's balances   first %8.0f ms   warm %8.0f ms\n", baseFirst, baseWarm);
    std::printf("year-end closing 2024 (goal <= 1,000 ms) first %8.0f ms (x%5.2f)   again %8.0f ms (x%5.2f), longest %.0f ms,"
                " median ratio of the runs again %5.2f (%d runs)\n",
                closing.ms.front(), closing.ms.front() / baseFirst, warm, warm / baseWarm, closing.max(),
                bench::medianRatio(closing.ms, plain.ms, 1), closings);
    std::printf("new-year journal saves (2 lines): alone median %.1f ms, max %.1f ms; during the closings %zu saves,"
                " median %.1f ms, max %.1f ms\n",
                bench::median(idle), *std::max_element(idle.begin(), idle.end()), during.size(),
                bench::median(during), during.empty() ? 0.0 : *std::max_element(during.begin(), during.end()));
    std::fflush(stdout);
}

// ----------------------------------------------------------------- rebuild

// The statements as the bare side sends them: a commit plain, without the
// program's own record of its commits that the same text carries (its
// mark is the program's, a second insert of it fails).
QStringList plainCommits(QStringList statements)
{
    for (QString &sql : statements)
        if (sql.endsWith(u"COMMIT"_s) && sql.contains(u'\n'))
            sql = u"COMMIT"_s;
    return statements;
}

// Replays the statements bare and checks that they left no transaction open.
double replayed(MYSQL *bare, const QStringList &statements, std::vector<qint64> *each = nullptr)
{
    const double ms = double(bench::replayBare(bare, statements, each)) / 1e6;
    if (mysql_query(bare, "SELECT @@in_transaction") == 0) {
        if (MYSQL_RES *res = mysql_store_result(bare)) {
            const MYSQL_ROW row = mysql_fetch_row(res);
            const bool open = row && row[0] && row[0][0] == '1';
            mysql_free_result(res);
            if (open)
                throw std::runtime_error("bare client: the statements left a transaction open");
        }
    }
    return ms;
}

// Where a side's time goes: each kind of statement (a routine called, or the
// verb and the table) with how many were sent and the time from each to the
// next (the client's work after it included), summed over the runs.
struct KindTime {
    qint64 count = 0;
    qint64 ns = 0;
};
using TimeByKind = std::map<QString, KindTime>;

QString statementKind(const QString &sql)
{
    static const QRegularExpression call(u"^\\s*CALL\\s+(\\w+)"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression table(u"\\b(?:FROM|INTO|UPDATE)\\s+`?(\\w+)"_s, QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = call.match(sql); m.hasMatch())
        return u"CALL "_s + m.captured(1);
    const QString verb = sql.trimmed().section(u' ', 0, 0).toUpper();
    const QRegularExpressionMatch m = table.match(sql);
    return m.hasMatch() ? verb + u' ' + m.captured(1).toLower() : verb;
}

void addTimes(TimeByKind &kinds, const QStringList &statements, const std::vector<qint64> &at, qint64 end)
{
    for (size_t i = 0; i < at.size() && i < size_t(statements.size()); ++i) {
        KindTime &k = kinds[statementKind(statements[qsizetype(i)])];
        ++k.count;
        k.ns += (i + 1 < at.size() ? at[i + 1] : end) - at[i];
    }
}

// The server's "History list length": undo that purge has not yet removed.
long long historyLength(MYSQL *bare)
{
    long long length = -1;
    if (mysql_query(bare, "SHOW ENGINE INNODB STATUS") != 0)
        return length;
    if (MYSQL_RES *res = mysql_store_result(bare)) {
        if (const MYSQL_ROW row = mysql_fetch_row(res); row && mysql_num_fields(res) >= 3 && row[2]) {
            const QRegularExpressionMatch m =
                QRegularExpression(u"History list length (\\d+)"_s).match(QString::fromUtf8(row[2]));
            if (m.hasMatch())
                length = m.captured(1).toLongLong();
        }
        mysql_free_result(res);
    }
    return length;
}

struct KindRows {
    ledger::RebuildKind kind;
    const char *name;
    std::vector<ledger::RebuildRow> rows;
};

void rebuild(db::Connection &c, const db::ConnectionParams &p, int runs)
{
    const ledger::RebuildSettings settings = ledger::readRebuildSettings(c);
    std::vector<KindRows> kinds{{ledger::RebuildKind::Retail, "retail days", {}},
                                {ledger::RebuildKind::Purchase, "purchases", {}},
                                {ledger::RebuildKind::Payment, "payments", {}}};
    const ledger::RebuildFilter june{QDate(2024, 6, 1), QDate(2024, 6, 30), {}};
    for (KindRows &k : kinds) {
        db::Query q(c, ledger::rebuildSourceSql(k.kind));
        ledger::bindRebuildSource(q, k.kind, june);
        q.open();
        k.rows = ledger::rebuildRows(q);
        std::printf("bench: %zu source rows of %s\n", k.rows.size(), k.name);
    }
    const auto yes = [](const QString &) { return true; };
    QStringList sent;
    std::vector<qint64> sentAt; // when each statement was sent, ns from the run's start
    TimeByKind programByKind, replayByKind;
    const auto program = [&] {
        sent.clear();
        sentAt.clear();
        QElapsedTimer t;
        c.setStatementHook([&](const QString &sql) {
            sent << sql;
            sentAt.push_back(t.nsecsElapsed());
        });
        t.start();
        for (const KindRows &k : kinds) {
            const auto r = ledger::rebuildJournals(c, k.kind, k.rows, settings, yes);
            if (r.outcome != app::DocumentSaveResult::Saved) {
                std::fprintf(stderr, "bench: %s not rebuilt: %s\n", k.name, qPrintable(r.message));
                std::exit(1);
            }
        }
        const double ms = msSince(t);
        c.setStatementHook({});
        addTimes(programByKind, sent, sentAt, t.nsecsElapsed());
        return ms;
    };
    // The first run writes June's journals (and the suppliers' accounts);
    // every run after it rewrites them, as a repair does.
    QElapsedTimer first;
    first.start();
    program();
    std::printf("bench: the first run sent %lld statements, the first %s\n", qlonglong(sent.size()),
                qPrintable(sent.mid(0, 4).join(u" | "_s).left(300)));
    std::printf("first rebuild of June in this run: %.0f ms, %lld statements\n", msSince(first),
                qlonglong(sent.size()));
    programByKind.clear(); // where the time goes counts the runs that take turns only

    // The routines alone: the day journals' writes as the writer sends them
    // (taken once, in a transaction rolled back), the CALLs per document;
    // each kind in a transaction of its own, as the program commits them.
    QStringList routines{u"START TRANSACTION"_s};
    {
        QStringList days;
        db::Transaction tx(c); // rolled back: the journals stay as the run left them
        c.setStatementHook([&](const QString &sql) { days << sql; });
        const ledger::JournalWriter writer(c);
        for (const ledger::RebuildRow &r : kinds[0].rows) {
            const auto lines = ledger::retailDayLines({r.beli, r.jual, r.diskon}, settings.accounts);
            const QString text = ledger::retailDayDescription(r.date, r.partner);
            writer.write(lines.empty() ? ledger::JournalWriter::Action::DeleteMaster : ledger::JournalWriter::Action::Insert,
                         {settings.retailCode, r.partner, r.date, text, r.partner, true, text, {}}, lines);
        }
        c.setStatementHook({});
        routines << days << u"COMMIT"_s;
    }
    for (const auto &[k, routine] : {std::pair{1, "SimpanJurnal_Pembelian"}, std::pair{2, "SimpanJurnal_BayarBeli"}}) {
        routines << u"START TRANSACTION"_s;
        QString last;
        for (const ledger::RebuildRow &r : kinds[size_t(k)].rows)
            if (r.number != last) {
                routines << u"CALL %1(%2)"_s.arg(QLatin1StringView(routine), c.quote(r.number));
                last = r.number;
            }
        routines << u"COMMIT"_s;
    }

    MYSQL *bare = mysql_init(nullptr);
    bench::connectBare(bare, p);
    std::vector<double> programMs, replayMs, routinesMs;
    const auto side = [bare](const char *name, const std::function<void()> &work) {
        return [bare, name, work] {
            std::printf("  %s ... (undo history %lld)\n", name, historyLength(bare));
            std::fflush(stdout);
            work();
        };
    };
    bench::takeTurns(runs, {side("program", [&] { programMs.push_back(program()); }),
                            side("its statements bare", [&] {
                                const QStringList statements = plainCommits(sent);
                                std::vector<qint64> at;
                                replayMs.push_back(replayed(bare, statements, &at));
                                addTimes(replayByKind, statements, at, qint64(replayMs.back() * 1e6));
                            }),
                            side("the routines bare", [&] { routinesMs.push_back(replayed(bare, routines)); })});
    std::printf("after the runs: undo history %lld\n", historyLength(bare));
    mysql_close(bare);
    for (size_t r = 0; r < programMs.size(); ++r)
        std::printf("  run %zu: program %.0f ms, its statements bare %.0f ms, the routines bare %.0f ms\n", r + 1,
                    programMs[r], replayMs[r], routinesMs[r]);
    std::printf("where the time goes, per run (statements of a kind, program ms, the same bare ms):\n");
    const double perRun = double(std::max<size_t>(1, programMs.size())) * 1e6;
    for (const auto &[kind, p] : programByKind) {
        const KindTime r = replayByKind.count(kind) ? replayByKind.at(kind) : KindTime{};
        if (p.ns / perRun >= 50 || r.ns / perRun >= 50)
            std::printf("  %-40s %6lld %9.0f %9.0f\n", qPrintable(kind), p.count / qint64(std::max<size_t>(1, programMs.size())),
                        double(p.ns) / perRun, double(r.ns) / double(std::max<size_t>(1, replayMs.size())) / 1e6);
    }
    std::printf("rebuild of June, %d runs taking turns: program %.0f ms (%lld statements), its statements bare %.0f ms,"
                " the routines alone bare %.0f ms (%lld statements)\n",
                runs, bench::median(programMs), qlonglong(sent.size()), bench::median(replayMs),
                bench::median(routinesMs), qlonglong(routines.size()));
    std::printf("  median ratio to its statements bare %.3f; to the routines alone %.3f (goal <= 1.10)\n",
                bench::medianRatio(programMs, replayMs), bench::medianRatio(programMs, routinesMs));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const bench::Options options(application.arguments(), {.database = u"velmora_bench_h3_gl"_s, .runs = 15,
                                                           .fewestRuns = 3, .user = bench::loginUser()});
    const db::ConnectionParams &p = options.params;
    const QString only = options.text(u"--only"_s);
    yearLines = options.integer(u"--lines"_s, yearLines, 2);
    bench::loadBranchUnless(p, u"SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :db"
                               " AND ROUTINE_NAME = 'SimpanJurnal_Pembelian'"_s);
    app::MainFields fields;
    fields.TglKerja = QDate(2024, 12, 31);
    app::TDmodul module(fields, app::Secrets{});
    app::FUtama = &fields;
    app::Dmodul = &module;
    int rc = 0;
    try {
        module.dbMydac.setParams(p);
        module.dbMydac.connect();
        db::Connection &c = module.dbMydac;
        copyYear(c, options.text(u"--year-from"_s, u"velmora_bench_statements"_s));
        // June's documents serve the rebuild alone.
        if (only != u"yearend"_s)
            fillJune(c);
        std::printf("bench: %lld accounts of 2024, %lld journal lines\n",
                    bench::count(c, u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = 2024"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d"_s));
        if (only != u"yearend"_s)
            rebuild(c, p, options.runs);
        if (only != u"rebuild"_s)
            yearEnd(c, p, std::max(2, options.integer(u"--closings"_s, 6)));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
        // Who held what the run waited for.
        try {
            db::Connection look(p);
            look.connect();
            db::Query q(look, u"SELECT trx_mysql_thread_id, trx_state, trx_started, trx_rows_locked,"
                              " LEFT(IFNULL(trx_query, ''), 120) FROM information_schema.INNODB_TRX"_s);
            q.open();
            for (int r = 0; r < q.recordCount(); ++r)
                std::fprintf(stderr, "bench: open transaction %s %s %s rows %s: %s\n", qPrintable(q.cell(r, 0).toString()),
                             qPrintable(q.cell(r, 1).toString()), qPrintable(q.cell(r, 2).toString()),
                             qPrintable(q.cell(r, 3).toString()), qPrintable(q.cell(r, 4).toString()));
        } catch (const std::exception &) {
        }
    }
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
