// How long the stock card and the stock position take on a large branch,
// each beside one plain statement of the same figures written for the bench
// and sent through a bare client (libmariadb) in the same run; the sides
// take turns at going first (the first run and the median of the per-run
// ratios of the runs after it):
//   - "Laporan Kartu Stock" of one item with 100,000 movements over a year
//     in three warehouses, every warehouse, the year as its period: the
//     window's Display pressed until the grid is painted; beside it, the
//     card's own rows from the stock ledger in one statement: one opening
//     row per warehouse and every movement of the period with its in, out
//     and the balance after it (a window sum), every row read;
//   - the stock position's recount of one warehouse over every item, as the
//     window sends it (the items listed, then one call), beside the same
//     figures (each item's stock there and in its units) as one aggregate
//     written by hand; the three sides (the program, its statements through
//     the bare client, the aggregate) take turns at going first.
//
//   QT_QPA_PLATFORM=offscreen build/bench/velmora_bench_stockcard [--host H]
//       [--port P] [--socket S] [--user U] [--database NAME] [--items N]
//       [--movements M] [--ledger L] [--runs N] [--only card|recount] [--fill-only 1]
//       [--sql-to FOLDER]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_stockcard") is loaded with the whole db/ folder by
// scripts/db-load when it has no stock ledger yet, then given N items
// (default 100,000) with a stock row each in "GD", L ledger rows over them
// (default 2,000,000) and the item KC-KARTU with M ledger movements (default
// 100,000, bench::fillBusyItem), unless it already holds them. The recount
// runs runs / 3 times. --fill-only stops after the fill; --sql-to writes the
// statements timed alone into FOLDER, as sent. Needs an account
// that may create databases.

#include "inventory/PrintKartuStock.h"
#include "inventory/StockCard.h"
#include "inventory/StockPosition.h"

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kItem = u"KC-KARTU"_s;
const QDate kFrom(2025, 1, 1), kTo(2025, 12, 31);

// N items with a stock row in GD, for the recount, and L ledger rows spread
// over them (nine in ten in GD, the rest in G2), so that the recount sums a
// year's ledger.
void fillItems(db::Connection &c, int items, int ledger)
{
    if (bench::count(c, u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg LIKE 'BC%'"_s) < items) {
        std::printf("bench: filling %d items ...\n", items);
        std::fflush(stdout);
        c.exec(u"INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, JenisBrg, HargaAvg, Aktif)"
               " SELECT CONCAT('BC', LPAD(seq, 6, '0')), CONCAT('BARANG ', seq), 'PCS', IF(seq % 2, 'BOX', NULL),"
               " IF(seq % 2, 12, NULL), 'Inventory', 100, 'Y' FROM seq_1_to_%1"_s.arg(items));
        c.exec(u"INSERT IGNORE INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir)"
               " SELECT CONCAT('BC', LPAD(seq, 6, '0')), 'GD', 0 FROM seq_1_to_%1"_s.arg(items));
    }
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_kartustock_new WHERE Sumber = 'bench'"_s) >= ledger)
        return;
    std::printf("bench: filling %d ledger rows ...\n", ledger);
    std::fflush(stdout);
    c.exec(u"DELETE FROM tr_kartustock_new WHERE Sumber = 'bench'"_s);
    c.exec(u"INSERT INTO tr_kartustock_new (KodeBrg, KodeGD, Tanggal, TanggalEntry, Tipe, KodeMutasi, TransID, NoTrans,"
           " NoItemTrans, Urut, Keterangan, DK, Debet, Kredit, Sumber, HargaSatuan, Batal)"
           " SELECT CONCAT('BC', LPAD(1 + seq % %1, 6, '0')), IF(seq % 10 = 0, 'G2', 'GD'),"
           " '2025-01-01' + INTERVAL (seq % 365) DAY, NOW(), 'X', 'X1', 'BN', CONCAT('R', seq), 1, 0, 'bench',"
           " IF(seq % 3, 'Debet', 'Kredit'), IF(seq % 3, seq % 7 + 1, 0), IF(seq % 3, 0, seq % 5 + 1), 'bench', 100, 0"
           " FROM seq_1_to_%2"_s.arg(items)
               .arg(ledger));
}

// The card's rows from the stock ledger, written for the bench: an opening
// row per warehouse (what lies before the start, the opening stock
// included), then every movement of the period, each with the balance
// after it over all warehouses, in the card's order. The balance is summed
// over the rows' keys and quantities alone; their descriptions join after.
QString ledgerCardRows(const QString &item, const QDate &from, const QDate &to)
{
    return u"SELECT r.KodeGD, r.Tanggal, IF(r.ID = 0, 'SALDO AWAL', k.Keterangan) AS Keterangan, r.NoBukti,"
           " r.NoItemTrans, r.Debet, r.Kredit, r.Saldo FROM ("
           "SELECT q.*, SUM(q.Awal + q.Debet - q.Kredit) OVER (ORDER BY q.Tanggal, q.Kode, q.NoBukti, q.NoItemTrans,"
           " q.KodeGD, q.ID ROWS UNBOUNDED PRECEDING) AS Saldo"
           " FROM (SELECT k.KodeGD, DATE '%2' - INTERVAL 1 DAY AS Tanggal, 'AX' AS Kode, '' AS NoBukti, 0 AS NoItemTrans,"
           " 0 AS ID, SUM(k.Debet - k.Kredit) AS Awal, 0 AS Debet, 0 AS Kredit"
           " FROM tr_kartustock_new k WHERE k.KodeBrg = '%1' AND k.Tanggal < '%2' GROUP BY k.KodeGD"
           " UNION ALL SELECT k.KodeGD, k.Tanggal, k.KodeMutasi, CONCAT(k.TransID, '-', k.NoTrans), k.NoItemTrans, k.ID,"
           " 0, k.Debet, k.Kredit FROM tr_kartustock_new k"
           " WHERE k.KodeBrg = '%1' AND k.Tanggal >= '%2' AND k.Tanggal <= '%3') q"
           ") r LEFT JOIN tr_kartustock_new k ON k.ID = r.ID"
           " ORDER BY r.Tanggal, r.Kode, r.NoBukti, r.NoItemTrans, r.KodeGD, r.ID"_s.arg(item, from.toString(Qt::ISODate),
                                                                                    to.toString(Qt::ISODate));
}

// The plainest read of the item's movements from the documents, for the
// server's floor under the card: every line of the item in each document
// table with its header's date, once, without cancellations, texts, order
// or anything computed.
QString documentLines(const QString &item, const QString &shared)
{
    const QStringList tables = {
        u"tr_beli_d d JOIN tr_beli_m m ON m.NoBeli = d.NoBeli AND m.TransBeli = d.TransBeli|m.TglBeli|d.Jml"_s,
        u"tr_retbeli_d d JOIN tr_retbeli_m m ON m.NoRetB = d.NoRetB|m.TglRetB|d.Jml"_s,
        u"tr_jualr_d d JOIN tr_jualr_m m ON m.NoJualR = d.NoJualR AND m.TransRetail = d.TransRetail|m.TglJual|d.Jml"_s,
        u"tr_retjualr_d d JOIN tr_retjualr_m m ON m.NoRetJ = d.NoRetJ AND m.TransRetJ = d.TransRetJ|m.TglRetJ|d.Jml"_s,
        u"tr_jual_d d JOIN tr_jual_m m ON m.NoJual = d.NoJual AND m.TransJual = d.TransJual|m.TglJual|d.Jml"_s,
        u"tr_retjual_d d JOIN tr_retjual_m m ON m.NoRetJ = d.NoRetJ|m.TglRetJ|d.Jml"_s,
        u"tr_koreksistc_d d JOIN tr_koreksistc_m m ON m.NoKoreksi = d.NoKoreksi|m.TglKoreksi|d.SelisihLebih"_s,
        u"tr_pindahgd_d d JOIN tr_pindahgd_m m ON m.NoPindahGd = d.NoPindahGd|m.TglPindahGd|d.Jumlah"_s,
        u"tr_buanggd_d d JOIN tr_buanggd_m m ON m.NoBuangGd = d.NoBuangGd|m.TglBuangGd|d.Jumlah"_s,
        u"tr_hasilproduksi_d d JOIN tr_hasilproduksi_m m ON m.NoProduksi = d.NoProduksi AND m.TransProd = d.TransProd"
        u"|m.TglProduksi|d.Jml"_s,
        u"tr_bbKeluar_d d JOIN tr_bbKeluar_m m ON m.Nobb = d.Nobb AND m.Transbb = d.Transbb|m.Tglbb|d.Jml"_s,
        u"tr_jualrakitan_d d JOIN tr_jualrakitan_m m ON m.NoJual = d.NoJual AND m.TransJual = d.TransJual|m.TglJual|d.Jml"_s,
        u"tr_retjualrakitan_d d JOIN tr_retjualrakitan_m m ON m.NoRetJ = d.NoRetJ AND m.TransRetJ = d.TransRetJ"
        u"|m.TglRetJ|d.Jml"_s,
        u"`%1`.tr_mutasicabang_d d JOIN `%1`.tr_mutasicabang_m m ON m.NoMutasi = d.NoMutasi|m.TglKirim|d.Jml"_s.arg(shared),
    };
    QStringList parts;
    for (const QString &t : tables)
        parts << u"SELECT %2, %3 FROM %1 WHERE d.KodeBrg = '%4'"_s.arg(t.section(u'|', 0, 0), t.section(u'|', 1, 1),
                                                                   t.section(u'|', 2, 2), item);
    parts << u"SELECT m.TglProduksi, m.JmlProduksi FROM tr_hasilproduksi_m m WHERE m.KodeProduk = '%1'"_s.arg(item);
    return parts.join(u" UNION ALL "_s);
}

// The recount's figures written by hand: every item's stock row in GD set
// to its ledger sum there and to that sum in each of its units.
const QString kRecountByHand =
    u"INSERT INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir, Stock0, Stock1, Stock2, Stock3)"
    u" SELECT b.KodeBrg, 'GD', LEFT(b.NamaBrg, 100), IFNULL(k.Stock, 0), IFNULL(k.Stock, 0),"
    u" IF(IFNULL(b.Konv1, 0) = 0, 0, ROUND(IFNULL(k.Stock, 0) / b.Konv1, 4)),"
    u" IF(IFNULL(b.Konv2, 0) = 0, 0, ROUND(IFNULL(k.Stock, 0) / b.Konv2, 4)),"
    u" IF(IFNULL(b.Konv3, 0) = 0, 0, ROUND(IFNULL(k.Stock, 0) / b.Konv3, 4))"
    u" FROM tm_barang b LEFT JOIN (SELECT KodeBrg, SUM(Debet - Kredit) AS Stock FROM tr_kartustock_new"
    u" WHERE KodeGD = 'GD' GROUP BY KodeBrg) k ON k.KodeBrg = b.KodeBrg"
    u" ON DUPLICATE KEY UPDATE StockAkhir = VALUES(StockAkhir), Stock0 = VALUES(Stock0), Stock1 = VALUES(Stock1),"
    u" Stock2 = VALUES(Stock2), Stock3 = VALUES(Stock3)"_s;

// Runs the sides `runs` times, taking turns at going first; prints the
// first run and the warm runs after it (medians and the median of their
// per-run ratios).
// `program` times itself (its milliseconds into the second argument).
void compare(const char *what, int runs, const std::function<qlonglong(double &)> &program, MYSQL *bare,
             const QString &plain, double goalMs)
{
    std::vector<double> p, b;
    qlonglong rows = 0;
    bench::takeTurns(runs, {[&] {
                                double ms = 0;
                                rows = program(ms);
                                p.push_back(ms);
                            },
                            [&] { b.push_back(double(bench::replayBare(bare, {plain})) / 1e6); }});
    bench::Figures pf, bf;
    pf.ms.assign(p.begin() + 1, p.end());
    bf.ms.assign(b.begin() + 1, b.end());
    std::printf("%-40s first %8.1f ms / bare %8.1f ms (%.2f)   warm %8.1f ms (max %8.1f) / bare %8.1f ms"
                "   median ratio %5.2f   rows %lld   goals <= 1.5, <= %.0f ms\n",
                what, p.front(), b.front(), p.front() / b.front(), pf.median(), pf.max(), bf.median(),
                bench::medianRatio(p, b, 1), rows, goalMs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    ui::Application application(argc, argv);
    const bench::Options options(application.arguments(),
                                 {.database = u"velmora_bench_stockcard"_s, .runs = 16, .fewestRuns = 2});
    const db::ConnectionParams &p = options.params;
    const int items = options.integer(u"--items"_s, 100000);
    const int movements = options.integer(u"--movements"_s, 100000);
    const int ledger = options.integer(u"--ledger"_s, 2000000);
    const QString only = options.text(u"--only"_s);
    // Where the card's statements are written as sent, one file each (none: not written).
    const QString sqlFolder = options.text(u"--sql-to"_s);
    const auto wanted = [&](const char *part) { return only.isEmpty() || only == QLatin1StringView(part); };
    const int runs = options.runs;

    bench::loadBranchUnless(p, u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = :db"
                            " AND TABLE_NAME = 'tr_kartustock_new'"_s);
    db::Connection c(p);
    fillItems(c, items, ledger);
    if (const double s = bench::fillBusyItem(c, kItem, movements); s > 0)
        std::printf("bench: %s filled in %.0f s\n", qPrintable(kItem), s);
    std::printf("bench: %lld items; %s: %lld ledger rows (%lld in %d), %lld document lines\n",
                bench::count(c, u"SELECT COUNT(*) FROM tm_barang"_s), qPrintable(kItem),
                bench::count(c, u"SELECT COUNT(*) FROM tr_kartustock_new WHERE KodeBrg = 'KC-KARTU'"_s),
                bench::count(c, u"SELECT COUNT(*) FROM tr_kartustock_new WHERE KodeBrg = 'KC-KARTU'"
                                " AND Tanggal BETWEEN '2025-01-01' AND '2025-12-31'"_s),
                kFrom.year(),
                bench::count(c, u"SELECT (SELECT COUNT(*) FROM tr_beli_d WHERE KodeBrg = 'KC-KARTU')"
                                " + (SELECT COUNT(*) FROM tr_jual_d WHERE KodeBrg = 'KC-KARTU')"
                                " + (SELECT COUNT(*) FROM tr_jualr_d WHERE KodeBrg = 'KC-KARTU')"
                                " + (SELECT COUNT(*) FROM tr_pindahgd_d WHERE KodeBrg = 'KC-KARTU')"_s));
    std::fflush(stdout);
    if (options.integer(u"--fill-only"_s, 0))
        return 0;

    app::MainFields fields;
    fields.TglKerja = QDate::currentDate();
    fields.NamaCabang = u"BENCH"_s;
    fields.KodeGD = u"GD"_s;
    app::TDmodul module(fields, app::Secrets{});
    module.sharedDatabase = p.database + u"_shared"_s;
    app::FUtama = &fields;
    app::Dmodul = &module;
    module.dbMydac.setParams(p);
    module.dbMydac.connect();
    MYSQL *bare = mysql_init(nullptr);
    bench::connectBare(bare, p);
    int status = 0;
    try {
        if (wanted("card")) {
            const QString plain = ledgerCardRows(kItem, kFrom, kTo);
            // The user's card: Display pressed in an open window until the grid is painted.
            const auto display = [&](double &ms) {
                inventory::TFPrintKartuStock f;
                f.show();
                QApplication::processEvents();
                f.dbKodeBrg->setText(kItem);
                f.dbKodeGd->setEditText(QString());
                f.dtAwal->setValue(kFrom);
                f.dtAkhir->setValue(kTo);
                QElapsedTimer t;
                t.start();
                f.btnDisplayClick();
                QApplication::processEvents(); // the grid painted: its first page shown
                ms = double(t.nsecsElapsed()) / 1e6;
                return qlonglong(f.dmdData.recordCount());
            };
            compare("stock card, display to painted grid", runs, display, bare, plain, 500);
            {
                // What the server spends on the card's own rows alone: the card statement
                // over the documents, and the window's statement (the same rows in the
                // window's columns).
                inventory::KartuStockFilter f;
                f.kodeBrg = kItem;
                f.tgl1 = kFrom;
                f.tgl2 = kTo;
                f.sharedDatabase = module.sharedDatabase;
                output::ReportConditions lines;
                lines.sql = documentLines(kItem, module.sharedDatabase);
                for (const auto &[what, statement] :
                     {std::pair{"  the card statement alone, bare", inventory::BuatSQLKartuStock(f)},
                      std::pair{"  the card's rows alone, unsorted, bare", inventory::cardRowsStatement(f)},
                      std::pair{"  the item's document lines, plain read", lines}}) {
                    db::Query q(c);
                    q.setSql(statement.sql);
                    statement.bindTo(q);
                    if (!sqlFolder.isEmpty()) {
                        QFile out(sqlFolder + u'/' + QString::fromLatin1(what).trimmed().section(u',', 0, 0) + u".sql"_s);
                        if (out.open(QIODevice::WriteOnly))
                            out.write(q.expandedSql().toUtf8() + ";\n");
                    }
                    bench::Figures bareCard;
                    for (int run = 0; run < std::max(3, runs / 3); ++run)
                        bareCard.add(bench::replayBare(bare, {q.expandedSql()}));
                    std::printf("%-40s median %8.1f ms (max %8.1f) over %zu runs\n", what, bareCard.median(),
                                bareCard.max(), bareCard.ms.size());
                }
            }
            {
                // Both sides' closing balance, for the reader to compare.
                inventory::TFPrintKartuStock f;
                f.dbKodeBrg->setText(kItem);
                f.dbKodeGd->setEditText(QString());
                f.dtAwal->setValue(kFrom);
                f.dtAkhir->setValue(kTo);
                f.btnDisplayClick();
                db::Query q(c, plain);
                q.open();
                q.last();
                std::printf("  closing balance: card %s, ledger rows %s\n", qPrintable(f.closingBalance().toSql()),
                            qPrintable(q.field(u"Saldo"_s).asString()));
            }
        }

        if (wanted("recount")) {
            QStringList codes;
            {
                db::Query q(c, u"SELECT KodeBrg FROM tm_barang ORDER BY KodeBrg"_s);
                q.open();
                for (q.first(); !q.eof(); q.next())
                    codes << q.field(0).asString();
            }
            const QStringList batches = inventory::recountBatches(c, codes, u"GD"_s);
            // The program's statements through its own connection, the same
            // through the bare client, and the figures by hand, taking turns.
            std::vector<double> recount, bareRecount, byHand;
            bench::takeTurns(std::max(1, runs / 3),
                             {[&] {
                                  QElapsedTimer t;
                                  t.start();
                                  db::Query q(c);
                                  for (const QString &batch : batches)
                                      q.execBatch(batch);
                                  recount.push_back(double(t.nsecsElapsed()) / 1e6);
                              },
                              [&] { bareRecount.push_back(double(bench::replayBare(bare, batches)) / 1e6); },
                              [&] { byHand.push_back(double(bench::replayBare(bare, {kRecountByHand})) / 1e6); }});
            std::printf("position recount, every item of GD, %zu runs: program first %.1f ms, median %.1f ms"
                        " (its statements bare %.1f / %.1f ms), by hand first %.1f ms, median %.1f ms,"
                        " median ratio %.2f (goals <= 1.5, <= 20 s)\n",
                        recount.size(), recount.front(), bench::median(recount), bareRecount.front(),
                        bench::median(bareRecount), byHand.front(), bench::median(byHand),
                        bench::medianRatio(recount, byHand));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        status = 1;
    }
    mysql_close(bare);
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return status;
}
