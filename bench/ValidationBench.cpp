// Validation and posting of a month on a large branch: the March of a year
// of 1,000,000 journal lines holds 100,000 lines (50,000 two-line automatic
// journals) waiting for validation.
//   - the validation press: the month's list read as the form reads it, every
//     journal ticked and validated in one transaction (ledger::changeValidation);
//   - the posting run of the month (ledger::runPosting);
// each beside the same statements replayed through a bare client
// (libmariadb), the two sides taking turns at going first. After each side
// the month is put back untimed (unvalidated, or unposted).
//
//   build-rel/bench/velmora_bench_validation [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_validation") is loaded with db/ by scripts/db-load when it
// has no journal tables yet, then filled once.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "ledger/JournalStates.h"
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr int kJournals = 500000;     // two lines each: the year's 1,000,000 lines
constexpr int kMonthJournals = 50000; // March's 100,000 lines
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);

// March holds the first 50,000 journals, unvalidated; the rest are validated
// journals from April to December.
void fill(db::Connection &c)
{
    std::printf("bench: filling %d journal lines ...\n", kJournals * 2);
    std::fflush(stdout);
    c.exec(u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM mperkiraan WHERE Tahun = 2024;"
           u" INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (2024, '11101', 'Kas'), (2024, '41201', 'Penjualan')"_s);
    c.exec(u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, Pst, Jns_jurnal,"
           u" Tgl_validasi)"
           u" SELECT IF(seq <= %2, '0000-00-00', d), CONCAT('VB', seq), CONCAT('Dokumen ', seq), 'JT', IF(seq <= %2, '0', '1'),"
           u"  CONCAT('D', seq), 0, 'JK', d"
           u" FROM (SELECT seq, IF(seq <= %2, DATE_ADD('2024-03-01', INTERVAL seq MOD 31 DAY),"
           u"   DATE_ADD('2024-04-01', INTERVAL seq MOD 275 DAY)) AS d FROM seq_1_to_%1) x"_s.arg(kJournals)
               .arg(kMonthJournals));
    c.exec(u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Jns_jurnal)"
           u" SELECT 2024, m.Tgl_validasi, m.No_bukti, r.seq, IF(r.seq = 1, '11101', '41201'),"
           u"  IF(r.seq = 1, 1000, 0), IF(r.seq = 2, 1000, 0), 'JK'"
           u" FROM tjurnal_m m JOIN seq_1_to_2 r WHERE m.No_bukti LIKE 'VB%'"_s);
}

void putMonthBack(db::Connection &c)
{
    c.exec(u"UPDATE tjurnal_m SET Tanggal = '0000-00-00', Status_Val = '0', Pst = 0"
           u" WHERE Tgl_validasi BETWEEN '2024-03-01' AND '2024-03-31'"_s);
}

void unpostMonth(db::Connection &c)
{
    c.exec(u"UPDATE tjurnal_m SET Pst = 0 WHERE Tanggal BETWEEN '2024-03-01' AND '2024-03-31'"_s);
}

// The press as the form makes it: the list of the month read into the
// form's table, every row ticked, the ticked journals validated.
int validateMonth(db::Connection &c)
{
    db::Query list(c, ledger::journalListSql(ledger::ValidationStep::Validate));
    list.bind(u"Awal"_s, kFrom);
    list.bind(u"Akhir"_s, kTo);
    list.open();
    db::MemTable rows;
    rows.loadFrom(list);
    std::vector<ledger::ListedJournal> listed;
    listed.reserve(size_t(rows.recordCount()));
    const int kind = rows.fieldIndex(u"Jns_jurnal"_s);
    const int number = rows.fieldIndex(u"No_bukti"_s);
    const int date = rows.fieldIndex(u"Tgl_validasi"_s);
    for (int r = 0; r < rows.recordCount(); ++r)
        listed.push_back({{rows.cell(r, kind).toString(), rows.cell(r, number).toString(), rows.cell(r, date).toDate()},
                          true});
    return ledger::changeValidation(c, ledger::ValidationStep::Validate,
                                    ledger::journalsToChange(ledger::ValidationStep::Validate, listed));
}

struct Pair {
    bench::Figures program, bare;
    std::vector<double> ratios;
    bench::Figures clientCpu; // the program's own CPU time in a run
    qlonglong statements = 0;
};

// `work` on the program's connection and its statements replayed bare,
// in turns; `reset` after each side, then a pause in which the server
// purges what the reset rewrote, so that it weighs on neither side.
Pair alternate(db::Connection &c, MYSQL *bare, int runs, const std::function<void()> &work,
               const std::function<void()> &reset)
{
    Pair p;
    QStringList statements;
    c.setStatementHook([&](const QString &sql) { statements << sql; });
    work(); // the statements of a run, once, to replay
    c.setStatementHook({});
    reset();
    p.statements = statements.size();
    for (int run = 0; run < runs; ++run) {
        double program = 0, plain = 0;
        const auto programSide = [&] {
            const double cpu = bench::cpuMs();
            QElapsedTimer t;
            t.start();
            work();
            program = double(t.nsecsElapsed()) / 1e6;
            p.clientCpu.addMs(bench::cpuMs() - cpu);
            reset();
            std::this_thread::sleep_for(std::chrono::seconds(1));
        };
        const auto bareSide = [&] {
            plain = double(bench::replayBare(bare, statements)) / 1e6;
            reset();
            std::this_thread::sleep_for(std::chrono::seconds(1));
        };
        if (run % 2 == 0) {
            programSide();
            bareSide();
        } else {
            bareSide();
            programSide();
        }
        p.program.addMs(program);
        p.bare.addMs(plain);
        p.ratios.push_back(plain > 0 ? program / plain : 0);
    }
    return p;
}

void report(const char *what, const Pair &p)
{
    std::printf("%-34s %9.1f ms (max %9.1f)   bare %9.1f ms   median ratio %5.2f   client CPU %7.1f ms   %lld statements"
                "   goal ratio <= 1.5\n",
                what, p.program.median(), p.program.max(), p.bare.median(), bench::median(p.ratios), p.clientCpu.median(),
                p.statements);
    std::printf("  ratios:");
    for (const double r : p.ratios)
        std::printf(" %.2f", r);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options(app.arguments(),
                                 {.database = u"velmora_bench_validation"_s, .runs = 10, .user = bench::loginUser()});
    const db::ConnectionParams &p = options.params;
    bench::loadBranchUnless(p, u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = :db"
                               " AND TABLE_NAME = 'tjurnal_d'"_s);
    db::Connection c(p);
    if (bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d WHERE No_bukti LIKE 'VB%'"_s) != kJournals * 2)
        fill(c);
    putMonthBack(c);
    std::printf("bench: %lld journal lines, %lld of March\n", bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d"_s),
                bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d WHERE Tanggal BETWEEN '2024-03-01' AND '2024-03-31'"_s));
    std::fflush(stdout);

    MYSQL bare;
    mysql_init(&bare);
    bench::connectBare(&bare, p);

    const Pair validation = alternate(c, &bare, options.runs, [&] { validateMonth(c); }, [&] { putMonthBack(c); });
    report("validating March (100,000 lines)", validation);

    validateMonth(c);
    const Pair posting = alternate(
        c, &bare, options.runs, [&] { ledger::runPosting(c, ledger::PostingStep::Post, {kFrom, kTo}); },
        [&] { unpostMonth(c); });
    report("posting March (100,000 lines)", posting);
    putMonthBack(c);

    mysql_close(&bare);
    return 0;
}
