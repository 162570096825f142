// Office inventory with long histories, each figure beside a bare baseline
// in the same run:
//   - an issue of 20 spare-part lines, each item with 5,000 receipt lines,
//     saved by the issue's save (lock, posting period, number, header, the
//     FIFO parts of every line, the lines, the FIFO recount of the 20 items,
//     commit), beside the statements it sent replayed through a bare client;
//   - the issue price lookup of one line, beside its statement sent bare.
//
//   build/bench/velmora_bench_assets [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "retail", the demo branch of scripts/db setup) gets 20 bench items
// (BA01 ... BA20) and 5,000 receipts of all of them when it has none.

#include "BareClient.h"
#include "BenchOptions.h"

#include "assets/InventarisStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace assets;

namespace {

constexpr int kItems = 20;
constexpr int kReceipts = 5000;

QString item(int i)
{
    return u"BA%1"_s.arg(i, 2, 10, QChar(u'0'));
}

void show(const char *what, const std::vector<double> &program, const std::vector<double> &bare, const char *goal)
{
    bench::Figures p, b;
    p.ms = program;
    b.ms = bare;
    std::printf("%-48s %9.2f ms   bare %9.2f ms   ratio %5.2f   goal %s\n", what, p.median(), b.median(),
                b.median() > 0 ? p.median() / b.median() : 0.0, goal);
    std::fflush(stdout);
}

void fill(db::Connection &c)
{
    std::printf("bench: adding %d items with %d receipts each ...\n", kItems, kReceipts);
    c.exec(u"INSERT IGNORE INTO tm_inventaris (KodeBrg, NamaBrg, Kelompok, Satuan, StandarUmur)"
           " SELECT CONCAT('BA', LPAD(seq, 2, '0')), CONCAT('Sparepart bench ', seq), 'SPAREPART', 'PCS', 90"
           " FROM seq_1_to_%1"_s.arg(kItems));
    c.exec(u"INSERT INTO tr_inventaris_m (NoTransaksi, Tipe, TglTransaksi, Divisi, TipeBarang)"
           " SELECT CONCAT('BM', LPAD(seq, 6, '0')), 'Masuk', DATE_SUB(CURDATE(), INTERVAL 400 - seq DIV 20 DAY),"
           " 'WUJ', 'SPAREPART' FROM seq_1_to_%1"_s.arg(kReceipts));
    c.exec(u"INSERT INTO tr_inventaris_d (TipeTransaksi, NoTransaksi, NoItem, KodeBrg, NamaBrg, Kelompok, Satuan, Jml,"
           " Harga, Total) SELECT 'Masuk', CONCAT('BM', LPAD(r.seq, 6, '0')), i.seq, CONCAT('BA', LPAD(i.seq, 2, '0')),"
           " 'Sparepart bench', 'SPAREPART', 'PCS', 2, 100 + r.seq MOD 7, 2 * (100 + r.seq MOD 7)"
           " FROM seq_1_to_%1 r, seq_1_to_%2 i"_s.arg(kReceipts).arg(kItems));
    c.exec(u"CALL HitungFifoKotor()"_s);
}

std::vector<InventarisLine> issueLines()
{
    std::vector<InventarisLine> lines;
    for (int i = 1; i <= kItems; ++i) {
        InventarisLine l;
        l.KodeBrg = item(i);
        l.NamaBrg = u"Sparepart bench"_s;
        l.Kelompok = u"SPAREPART"_s;
        l.Satuan = u"PCS"_s;
        l.Jml = 3;   // two receipts' parts each
        l.Harga = 0;
        lines.push_back(l);
    }
    return lines;
}

// The issues the runs saved go, and the receipts are whole again (run again
// when the FIFO event's recount made it a deadlock's victim).
void removeIssuesOnce(db::Connection &c);
void removeIssues(db::Connection &c)
{
    db::retryDeadlocks([&] { removeIssuesOnce(c); });
}

void removeIssuesOnce(db::Connection &c)
{
    // (the header's trigger deletes the lines, which a subquery here would hold)
    db::Query issues(c, u"SELECT DISTINCT NoTransaksi FROM tr_inventaris_d WHERE TipeTransaksi = 'Keluar'"
                        " AND KodeBrg LIKE 'BA%'"_s);
    issues.open();
    QStringList numbers;
    for (issues.first(); !issues.eof(); issues.next())
        numbers << c.quote(issues.field(u"NoTransaksi"_s).asString());
    if (!numbers.isEmpty())
        c.exec(u"DELETE FROM tr_inventaris_m WHERE Tipe = 'Keluar' AND NoTransaksi IN ("_s + numbers.join(u',') + u')');
    for (int i = 1; i <= kItems; ++i)
        c.exec(u"CALL HitungFifoInventaris('%1')"_s.arg(item(i)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options(app.arguments(), {.database = u"retail"_s, .runs = 11, .user = bench::loginUser()});
    const db::ConnectionParams &p = options.params;
    db::Connection c(p);
    c.connect();
    db::Query count(c, u"SELECT COUNT(*) AS n FROM tr_inventaris_d WHERE KodeBrg LIKE 'BA%' AND TipeTransaksi = 'Masuk'"_s);
    count.open();
    if (count.field(u"n"_s).asInteger() < kItems * kReceipts)
        fill(c);
    removeIssues(c);
    MYSQL *bare = mysql_init(nullptr);
    bench::connectBare(bare, p);

    // --- an issue of 20 lines -------------------------------------------------
    const std::vector<InventarisLine> lines = issueLines();
    qlonglong statements = 0;
    const bench::Replayed issue = bench::measure(
        c, bare, options.runs,
        [&] {
            InventarisHeader h;
            h.TglTransaksi = QDate::currentDate();
            h.Divisi = u"WUJ"_s;
            h.TipeBarang = u"SPAREPART"_s;
            const app::DocumentSaveResult r = saveInventaris(c, h, lines, {kKeluar, false});
            if (r.outcome != app::DocumentSaveResult::Saved) {
                std::fprintf(stderr, "bench: issue not saved: %s\n", qPrintable(r.message));
                std::exit(1);
            }
        },
        [&] { removeIssues(c); });
    statements = issue.statements;
    std::printf("bench: the issue's save sends %lld statements\n", statements);
    show("issue of 20 lines, 5,000 receipts per item", issue.program, issue.plain, "<= 200 ms, within 10 % of bare");

    // --- the issue price of one line ---------------------------------------------
    InventarisLine one = lines.front();
    const bench::Replayed price = bench::measure(c, bare, options.runs, [&] {
        if (!issuePrice(c, one)) {
            std::fprintf(stderr, "bench: no open receipt\n");
            std::exit(1);
        }
    });
    show("issue price of one line", price.program, price.plain, "<= 20 ms");
    removeIssues(c);
    mysql_close(bare);
    return 0;
}
