// How long a 50-line manual journal takes to save through the journal
// store (its checks, the posting-date check, the header and the lines in
// one transaction), beside the same statements sent bare. Each run saves
// the journal anew and replays what that save sent; the order of the two
// sides alternates from run to run, and the figure is the median of the
// runs' ratios.
//
//   build/bench/velmora_bench_manual_journal [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--runs N] [--each 1]
//
// --each 1 also prints, statement by statement, the median time from its
// sending to the next statement's (to the end for the last) on both sides:
// where the program's extra time falls.
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_manual_journal") is loaded with the whole db/ folder by
// scripts/db-load when it has no journal routines yet; the bench adds the
// 51 accounts of 2024 it books to.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "ledger/JournalEntry.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kNumber = u"JU240615901"_s;

void takeOut(db::Connection &c)
{
    c.exec(u"DELETE FROM tjurnal_d WHERE Jns_jurnal = 'JU' AND No_bukti = '%1';"
           u"DELETE FROM tjurnal_m WHERE Jns_jurnal = 'JU' AND No_bukti = '%1'"_s.arg(kNumber));
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options(app.arguments(), {.database = u"velmora_bench_manual_journal"_s, .runs = 21,
                                                   .fewestRuns = 15, .user = bench::loginUser()});
    const db::ConnectionParams &p = options.params;
    bench::loadBranchUnless(p, u"SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :db"
                               " AND ROUTINE_NAME = 'gennobuktijurnal'"_s);
    db::Connection c(p);
    c.connect();
    c.exec(u"DELETE FROM tm_posting;"
           " INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, DK)"
           " SELECT 2024, CONCAT('6110', LPAD(seq, 2, '0')), CONCAT('Beban ', seq), 'True', 'D' FROM seq_1_to_50"
           " UNION ALL SELECT 2024, '111001', 'Kas', 'True', 'D'"_s);
    MYSQL *bare = mysql_init(nullptr);
    bench::connectBare(bare, p);

    ledger::JournalHeader h;
    h.date = QDate(2024, 6, 15);
    h.number = kNumber;
    h.description = u"Beban bulan Juni"_s;
    h.user = u"BENCH"_s;
    std::vector<ledger::JournalLine> lines;
    db::Currency total;
    for (int n = 1; n <= 49; ++n) {
        const db::Currency amount = db::Currency::fromInteger(1000 + n);
        lines.push_back({u"6110%1"_s.arg(n, 2, 10, QLatin1Char('0')), {}, amount, {}, 0});
        total += amount;
    }
    lines.push_back({u"111001"_s, {}, {}, total, 0});

    QStringList statements;
    std::vector<qint64> programSent, bareSent;
    std::vector<std::vector<double>> programEach, bareEach;
    std::vector<double> programLead; // from the call to its first statement
    // The time of each statement of a run from the moments they were sent.
    const auto eachOf = [](const std::vector<qint64> &sent, qint64 end, std::vector<std::vector<double>> &into) {
        into.resize(std::max(into.size(), sent.size()));
        for (size_t i = 0; i < sent.size(); ++i)
            into[i].push_back(double((i + 1 < sent.size() ? sent[i + 1] : end) - sent[i]) / 1e6);
    };
    const bool each = options.integer(u"--each"_s, 0) != 0;
    const auto program = [&] {
        statements.clear();
        programSent.clear();
        QElapsedTimer t;
        c.setStatementHook([&](const QString &sql) {
            programSent.push_back(t.nsecsElapsed());
            statements << sql;
        });
        t.start();
        const auto r = ledger::saveJournal(c, h, lines, [](const QString &) { return true; });
        const qint64 end = t.nsecsElapsed();
        const double ms = double(end) / 1e6;
        c.setStatementHook({});
        if (each && !programSent.empty()) {
            eachOf(programSent, end, programEach);
            programLead.push_back(double(programSent.front()) / 1e6);
        }
        if (r.outcome != app::DocumentSaveResult::Saved) {
            std::fprintf(stderr, "bench: not saved: %s\n", qPrintable(r.message));
            std::exit(1);
        }
        takeOut(c);
        return ms;
    };
    const auto plain = [&] {
        const qint64 end = bench::replayBare(bare, statements, &bareSent);
        const double ms = double(end) / 1e6;
        if (each)
            eachOf(bareSent, end, bareEach);
        takeOut(c);
        return ms;
    };

    takeOut(c);
    program();   // warms the caches and gives the first run's statements
    programEach.clear();
    programLead.clear();
    std::vector<double> ratios, programMs, plainMs;
    for (int run = 0; run < options.runs; ++run) {
        double pm = 0, bm = 0;
        if (run % 2 == 0) {
            pm = program();
            bm = plain();
        } else {
            bm = plain();
            pm = program();
        }
        programMs.push_back(pm);
        plainMs.push_back(bm);
        ratios.push_back(pm / bm);
    }
    std::printf("50-line manual journal saved: program %.2f ms, bare %.2f ms (%lld statements), median ratio %.3f over"
                " %d runs, goal <= 1.10\n",
                median(programMs), median(plainMs), qlonglong(statements.size()), median(ratios), options.runs);
    if (each) {
        std::printf("%4s %10s %10s  %s\n", "", "program", "bare", "statement (median ms)");
        std::printf("%4s %10.3f %10s  %s\n", "0", median(programLead), "", "(checks before the first statement)");
        for (size_t i = 0; i < programEach.size() && i < bareEach.size(); ++i)
            std::printf("%4zu %10.3f %10.3f  %s\n", i + 1, median(programEach[i]), median(bareEach[i]),
                        qPrintable(statements.value(int(i)).simplified().left(90)));
    }
    mysql_close(bare);
    return 0;
}
