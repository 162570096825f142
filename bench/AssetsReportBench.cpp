// The office-inventory stock card and stock position on a branch with 2,000
// spare-part items and 200,000 inventory lines, each beside one plain SQL
// aggregate of the same figures sent through a bare client in the same run
// (the sides alternate; the first run and the median of the per-run ratios):
//   - the stock card of the item with 5,000 lines, half of them before its
//     start, as its display shows it (the first page of the grid) and as a
//     print reads it (every row); beside: one statement giving the same
//     rows, the last line before the start (the opening balance) and every
//     line of the period, each with the balance after it (its first page
//     beside the display);
//   - the stock position of every item (beside: stock, value and price per
//     item with the item's group, name and unit).
//
//   build/bench/velmora_bench_assets_reports [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "retail", the demo branch of scripts/db setup) gets the bench items
// (BR0001 ... BR2000) and their lines when it has none.

#include "BareClient.h"
#include "BenchOptions.h"

#include "assets/InventarisReports.h"

#include "platform/db/Connection.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace assets;

namespace {

constexpr int kItems = 2000;
constexpr int kLines = 200000;
constexpr int kCardLines = 5000;

void fill(db::Connection &c)
{
    std::printf("bench: adding %d items with %d lines ...\n", kItems, kLines);
    c.exec(u"INSERT IGNORE INTO tm_inventaris (KodeBrg, NamaBrg, Kelompok, Satuan, StandarUmur)"
           " SELECT CONCAT('BR', LPAD(seq, 4, '0')), CONCAT('Sparepart posisi ', seq), 'SPAREPART', 'PCS', 90"
           " FROM seq_1_to_%1"_s.arg(kItems));
    // every fourth document an issue; the first 5,000 lines are the card's item
    c.exec(u"INSERT IGNORE INTO tr_inventaris_m (NoTransaksi, Tipe, TglTransaksi, Divisi, TipeBarang, TglEntry)"
           " SELECT CONCAT('BR', LPAD(seq, 8, '0')), IF(seq MOD 4 = 0, 'Keluar', 'Masuk'),"
           " DATE_SUB(CURDATE(), INTERVAL 400 - seq DIV 500 DAY), IF(seq MOD 3 = 0, 'WUJ', 'Q7V'), 'SPAREPART',"
           " DATE_SUB(NOW(), INTERVAL 400 - seq DIV 500 DAY) FROM seq_1_to_%1"_s.arg(kLines));
    // in parts, each run again when the FIFO event's recount made it a deadlock's victim
    for (int from = 1; from <= kLines; from += 20000) {
        db::retryDeadlocks([&] {
            c.exec(u"INSERT IGNORE INTO tr_inventaris_d (TipeTransaksi, NoTransaksi, NoItem, KodeBrg, NamaBrg, Kelompok,"
                   " Satuan, Jml, Harga, Total) SELECT IF(seq MOD 4 = 0, 'Keluar', 'Masuk'), CONCAT('BR', LPAD(seq, 8, '0')),"
                   " 1, CONCAT('BR', LPAD(IF(seq <= %2, 1, 2 + seq MOD %3), 4, '0')), 'Sparepart posisi', 'SPAREPART',"
                   " 'PCS', IF(seq MOD 4 = 0, 1, 2), 100 + seq MOD 7, IF(seq MOD 4 = 0, 1, 2) * (100 + seq MOD 7)"
                   " FROM seq_%1_to_%4"_s.arg(from).arg(kCardLines).arg(kItems - 1).arg(from + 19999));
        });
    }
    // their remainders are of no concern here
    c.exec(u"DELETE FROM tb_fifo_kotor WHERE KodeBrg LIKE 'BR%'"_s);
}

// Runs `program` and `bare` `runs` times, taking turns at going first; prints
// the first use (run 0) and the warm runs after it (medians, and the median
// of their per-run ratios).
void compare(const char *what, int runs, const std::function<qlonglong()> &program, MYSQL *bare, const QString &plain)
{
    std::vector<double> p, b;
    qlonglong rows = 0;
    bench::takeTurns(runs, {[&] {
                                QElapsedTimer t;
                                t.start();
                                rows = program();
                                p.push_back(double(t.nsecsElapsed()) / 1e6);
                            },
                            [&] { b.push_back(double(bench::replayBare(bare, {plain})) / 1e6); }});
    bench::Figures pf, bf;
    pf.ms.assign(p.begin() + 1, p.end());
    bf.ms.assign(b.begin() + 1, b.end());
    std::printf("%-38s first %8.2f ms / bare %8.2f ms (%.2f)   warm %8.2f ms / bare %8.2f ms   "
                "median ratio %5.2f   rows %lld   goal <= 1.5\n",
                what, p.front(), b.front(), p.front() / b.front(), pf.median(), bf.median(),
                bench::medianRatio(p, b, 1), rows);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options(app.arguments(), {.database = u"retail"_s, .runs = 16, .fewestRuns = 16, .user = bench::loginUser()});
    db::Connection c(options.params);
    c.connect();
    db::Query count(c, u"SELECT COUNT(*) AS n FROM tr_inventaris_d WHERE NoTransaksi LIKE 'BR%'"_s);
    count.open();
    if (count.field(u"n"_s).asInteger() < kLines)
        fill(c);
    MYSQL *bare = mysql_init(nullptr);
    bench::connectBare(bare, options.params);

    // the item's lines lie 390 to 400 days back: half before the card's start
    const QDate to = QDate::currentDate(), from = to.addDays(-395);
    // The card's figures are its rows: the opening balance, then every line
    // of the period with its in, out and the balance after it. Beside the
    // display, the first page of them; beside the print, all of them.
    const QString cardRows = u"SELECT x.TglTransaksi, x.NoTransaksi, x.NoItem, x.Debet, x.Kredit, x.Saldo FROM"
            " (SELECT m.TglTransaksi, d.NoTransaksi, d.NoItem, d.Debet, d.Kredit,"
            " SUM(d.Debet - d.Kredit) OVER (ORDER BY m.TglTransaksi, m.TglEntry, d.NoTransaksi, d.NoItem"
            " ROWS UNBOUNDED PRECEDING) AS Saldo,"
            " LEAD(m.TglTransaksi) OVER (ORDER BY m.TglTransaksi, m.TglEntry, d.NoTransaksi, d.NoItem) AS Berikut"
            " FROM tr_inventaris_d d JOIN tr_inventaris_m m ON m.NoTransaksi = d.NoTransaksi AND m.Tipe = d.TipeTransaksi"
            " WHERE d.KodeBrg = 'BR0001' AND m.TglTransaksi <= '%2') x"
            " WHERE x.TglTransaksi >= '%1' OR x.Berikut >= '%1' OR x.Berikut IS NULL"
            " ORDER BY x.TglTransaksi"_s.arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
    const QString firstPage = cardRows + u" LIMIT %1"_s.arg(db::PagedQuery(c).pageSize());
    const output::ReportConditions card = kartuStatement({u"BR0001"_s, {}, from, to});
    // what "Display" shows: the grid's first page, the running balance from the server
    compare("stock card, 5,000 lines: display", options.runs, [&] {
        db::Query statement(c);
        statement.setSql(card.sql);
        card.bindTo(statement);
        db::PagedQuery page(c);
        page.open(statement);
        return qlonglong(page.recordCount());
    }, bare, firstPage);
    // what a print or export reads: every row
    compare("stock card, 5,000 lines: print rows", options.runs, [&] {
        db::Query q(c);
        card.reopen(q);
        return qlonglong(q.recordCount());
    }, bare, cardRows);

    PosisiFilter all;
    all.stock = StockChoice::All;
    compare("stock position, every item", options.runs, [&] {
        db::Query q(c);
        posisiStatement(all).reopen(q);
        return qlonglong(q.recordCount());
    }, bare,
            u"SELECT d.KodeBrg, MAX(i.Kelompok), MAX(i.NamaBrg), MAX(i.Satuan), SUM(d.PerubahanStock) AS Stock,"
            " SUM(d.Harga * d.PerubahanStock) AS Nilai, MAX(d.Harga) AS Harga"
            " FROM tr_inventaris_d d JOIN tr_inventaris_m m ON m.NoTransaksi = d.NoTransaksi AND m.Tipe = d.TipeTransaksi"
            " LEFT JOIN tm_inventaris i ON i.KodeBrg = d.KodeBrg GROUP BY d.KodeBrg"_s);
    mysql_close(bare);
    return 0;
}
