// How long the stock cards and the stock position take on a large branch,
// each figure beside the same statements sent through a bare client
// (libmariadb) in the same run:
//   - the card statement of one item with M movements over every stock
//     source, read and run through the card's running balance;
//   - the ledger card of that item;
//   - the stock position's recount of one warehouse over every item, as the
//     window sends it (the items listed, then one call), beside the same
//     figures as one aggregate written by hand.
//
//   build/bench/velmora_bench_stockcard [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--items N] [--movements M] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_stockcard") is loaded with the whole db/ folder by
// scripts/db-load when it has no stock ledger yet, then given N items
// (default 100,000) with a stock row each in "GD" and the item KC-KARTU with
// M movements (default 100,000) spread over the stock documents, unless it
// already holds them. Needs an account that may create databases.

#include "inventory/StockCard.h"
#include "inventory/StockPosition.h"

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void printFigures(const char *what, const bench::Figures &program, const bench::Figures &bare, double goal)
{
    const double p = program.median();
    const double b = bare.median();
    std::printf("%-44s %9.2f ms (max %9.2f)   bare %9.2f ms   ratio %6.2f   goal %6.0f ms\n", what, p, program.max(), b,
                b > 0 ? p / b : 0.0, goal);
    std::fflush(stdout);
}

// N items with a stock row in GD; KC-KARTU with M movements: one line per
// movement, one document per 10 lines, dated over ten years, cycling through
// purchases, purchase returns, retail sales and returns, wholesale invoices
// and returns, corrections, warehouse transfers, damaged goods, production,
// raw-material issues and kit sales and returns (the statement-by-statement
// documents post their ledger rows through the engine's triggers).
void fill(db::Connection &c, int items, int movements)
{
    std::printf("bench: filling %d items and %d movements ...\n", items, movements);
    std::fflush(stdout);
    c.exec(u"INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, Satuan, JenisBrg, HargaAvg, Aktif)"
           " SELECT CONCAT('BC', LPAD(seq, 6, '0')), CONCAT('BARANG ', seq), 'PCS', 'Inventory', 100, 'Y'"
           " FROM seq_1_to_%1"_s.arg(items));
    c.exec(u"INSERT IGNORE INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir)"
           " SELECT CONCAT('BC', LPAD(seq, 6, '0')), 'GD', 0 FROM seq_1_to_%1"_s.arg(items));
    c.exec(u"INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, Satuan, JenisBrg, HargaAvg, Aktif)"
           " VALUES ('KC-KARTU', 'KARTU', 'PCS', 'Inventory', 100, 'Y')"_s);
    const int perSource = std::max(1, movements / 14);
    const QString docs = QString::number(perSource / 10 + 1);
    const QString lines = QString::number(perSource);
    const QString date = u"DATE_ADD('2016-01-01', INTERVAL seq MOD 3650 DAY)"_s;
    const auto run = [&](QString sql) { c.exec(sql.replace(u"%1"_s, docs).replace(u"%2"_s, lines).replace(u"%3"_s, date)); };
    // headers, then lines (line triggers date a line by its header)
    run(u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, NamaSupp) SELECT 'BT', CONCAT('KB', seq), %3, 'SUPP' FROM seq_1_to_%1"_s);
    run(u"INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Konv) SELECT 'BT', CONCAT('KB', seq DIV 10 + 1), seq MOD 10, 'KC-KARTU', 'GD', 3, 1 FROM seq_1_to_%2"_s);
    run(u"INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB) SELECT 'RB', CONCAT('KR', seq), %3 FROM seq_1_to_%1"_s);
    run(u"INSERT INTO tr_retbeli_d (TransRetB, NoRetB, ItemRetB, KodeBrg, KodeGd, Jml, Konv) SELECT 'RB', CONCAT('KR', seq DIV 10 + 1), seq MOD 10, 'KC-KARTU', 'GD', 1, 1 FROM seq_1_to_%2"_s);
    run(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, NamaCust) SELECT 'JT', CONCAT('KJ', seq), %3, 'CUST' FROM seq_1_to_%1"_s);
    run(u"INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml, Konv) SELECT 'JT', CONCAT('KJ', seq DIV 10 + 1), seq MOD 10, 'KC-KARTU', 'GD', 1, 1 FROM seq_1_to_%2"_s);
    run(u"INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ) SELECT 'RJ', CONCAT('KV', seq), %3 FROM seq_1_to_%1"_s);
    run(u"INSERT INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Konv) SELECT 'RJ', CONCAT('KV', seq DIV 10 + 1), seq MOD 10, 'KC-KARTU', 'GD', 1, 1 FROM seq_1_to_%2"_s);
    run(u"INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, Keterangan) SELECT CONCAT('KK', seq), %3, 'BENCH' FROM seq_1_to_%1"_s);
    run(u"INSERT INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, KodeGd, SelisihLebih, SelisihKurang, Konv) SELECT CONCAT('KK', seq DIV 10 + 1), seq MOD 10, 'KC-KARTU', 'GD', seq MOD 2, 1 - seq MOD 2, 1 FROM seq_1_to_%2"_s);
    run(u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, NamaCust) SELECT 'JR', CONCAT('KE', seq), %3, 'UMUM' FROM seq_1_to_%1"_s);
    run(u"INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, Jml, Konv) SELECT 'JR', CONCAT('KE', seq DIV 10 + 1), seq MOD 10, 'KC-KARTU', 'GD', 1, 1 FROM seq_1_to_%2"_s);
    run(u"INSERT INTO tr_retjualr_m (TransRetJ, NoRetJ, TglRetJ, NamaCust) SELECT 'RR', CONCAT('KF', seq), %3, 'UMUM' FROM seq_1_to_%1"_s);
    run(u"INSERT INTO tr_retjualr_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Konv) SELECT 'RR', CONCAT('KF', seq DIV 10 + 1), seq MOD 10, 'KC-KARTU', 'GD', 1, 1 FROM seq_1_to_%2"_s);
    run(u"INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd) SELECT CONCAT('KM', seq), %3 FROM seq_1_to_%1"_s);
    run(u"INSERT INTO tr_pindahgd_d (NoPindahGd, ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Konv) SELECT CONCAT('KM', seq DIV 10 + 1), seq MOD 10, 'KC-KARTU', 'GD', 'GD01', 1, 1 FROM seq_1_to_%2"_s);
    run(u"INSERT INTO tr_buanggd_m (NoBuangGd, TglBuangGd) SELECT CONCAT('KG', seq), %3 FROM seq_1_to_%1"_s);
    run(u"INSERT INTO tr_buanggd_d (NoBuangGd, ItemDet, KodeBrg, KodeGdAsal, Jumlah, Konv) SELECT CONCAT('KG', seq DIV 10 + 1), seq MOD 10, 'KC-KARTU', 'GD', 1, 1 FROM seq_1_to_%2"_s);
    run(u"INSERT INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeProduk, KodeGD, JmlProduksi) SELECT 'HP', CONCAT('KP', seq), %3, 'KC-KARTU', 'GD', 5 FROM seq_1_to_%1"_s);
    run(u"INSERT INTO tr_hasilproduksi_d (TransProd, NoProduksi, ItemBrg, KodeBrg, KodeGd, Jml, Konv) SELECT 'HP', CONCAT('KP', seq DIV 10 + 1), seq MOD 10, 'KC-KARTU', 'GD', 1, 1 FROM seq_1_to_%2"_s);
    run(u"INSERT INTO tr_bbKeluar_m (Transbb, Nobb, Tglbb) SELECT 'BB', CONCAT('KX', seq), %3 FROM seq_1_to_%1"_s);
    run(u"INSERT INTO tr_bbKeluar_d (Transbb, Nobb, Itembb, KodeBrg, KodeGd, Jml, Konv) SELECT 'BB', CONCAT('KX', seq DIV 10 + 1), seq MOD 10, 'KC-KARTU', 'GD', 1, 1 FROM seq_1_to_%2"_s);
    run(u"INSERT INTO tr_jualrakitan_m (TransJual, NoJual, TglJual, NamaCust) SELECT 'JK', CONCAT('KS', seq), %3, 'UMUM' FROM seq_1_to_%1"_s);
    run(u"INSERT INTO tr_jualrakitan_d (TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml, Konv) SELECT 'JK', CONCAT('KS', seq DIV 10 + 1), seq MOD 10, 'KC-KARTU', 'GD', 1, 1 FROM seq_1_to_%2"_s);
    run(u"INSERT INTO tr_retjualrakitan_m (TransRetJ, NoRetJ, TglRetJ) SELECT 'RK', CONCAT('KT', seq), %3 FROM seq_1_to_%1"_s);
    run(u"INSERT INTO tr_retjualrakitan_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Konv) SELECT 'RK', CONCAT('KT', seq DIV 10 + 1), seq MOD 10, 'KC-KARTU', 'GD', 1, 1 FROM seq_1_to_%2"_s);
}

QString expanded(db::Connection &c, const output::ReportConditions &s)
{
    db::Query q(c);
    q.setSql(s.sql);
    s.bindTo(q);
    return q.expandedSql();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options(app.arguments(),
                                 {.database = u"velmora_bench_stockcard"_s, .runs = 9, .user = bench::loginUser()});
    const db::ConnectionParams &p = options.params;
    const int items = options.integer(u"--items"_s, 100000);
    const int movements = options.integer(u"--movements"_s, 100000);
    const int runs = options.runs;

    bench::loadBranchUnless(p, u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = :db"
                            " AND TABLE_NAME = 'tr_kartustock_new'"_s);
    db::Connection c(p);
    if (bench::count(c, u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg = 'KC-KARTU'"_s) == 0)
        fill(c, items, movements);
    c.exec(u"CALL HitungPosisiStock('KC-KARTU', '%')"_s);
    std::printf("bench: %lld items, %lld ledger rows of KC-KARTU\n",
                bench::count(c, u"SELECT COUNT(*) FROM tm_barang"_s),
                bench::count(c, u"SELECT COUNT(*) FROM tr_kartustock_new WHERE KodeBrg = 'KC-KARTU'"_s));

    MYSQL bare;
    mysql_init(&bare);
    bench::connectBare(&bare, p);

    inventory::KartuStockFilter f;
    f.kodeBrg = u"KC-KARTU"_s;
    f.sharedDatabase = p.database + u"_shared"_s;
    const QString cardSql = expanded(c, inventory::BuatSQLKartuStock(f));
    bench::Figures card, bareCard, opened, filled;
    for (int run = 0; run < runs; ++run) {
        // the program first, then the bare client, so neither profits from the other's warm pages
        QElapsedTimer t;
        t.start();
        db::Query q(c, cardSql);
        q.open();
        const qint64 read = t.nsecsElapsed();
        db::MemTable table;
        inventory::defineCardFields(table);
        inventory::fillCard(q, table);   // the running balance comes with the rows
        const qint64 fill = t.nsecsElapsed();
        const qint64 total = fill;
        opened.add(read);
        filled.add(fill);
        card.add(total);
        bareCard.add(bench::replayBare(&bare, {cardSql}));
    }
    printFigures("  of which the statement read", opened, bareCard, 0);
    printFigures("  of which read and card filled", filled, bareCard, 0);
    printFigures("card statement and balance, one item", card, bareCard, 1000);

    const QString ledgerSql = expanded(c, inventory::ledgerCardStatement({u"KC-KARTU"_s, {}, QDate(2020, 1, 1), {}}));
    bench::Figures ledger, bareLedger;
    for (int run = 0; run < runs; ++run) {
        bareLedger.add(bench::replayBare(&bare, {ledgerSql}));
        QElapsedTimer t;
        t.start();
        db::Query q(c, ledgerSql);
        q.open();
        ledger.add(t.nsecsElapsed());
    }
    printFigures("ledger card, one item", ledger, bareLedger, 300);

    QStringList codes;
    {
        db::Query q(c, u"SELECT KodeBrg FROM tm_barang ORDER BY KodeBrg"_s);
        q.open();
        for (q.first(); !q.eof(); q.next())
            codes << q.field(0).asString();
    }
    const QStringList batches = inventory::recountBatches(c, codes, u"GD"_s);
    bench::Figures recount, bareRecount;
    for (int run = 0; run < std::max(1, runs / 3); ++run) {
        bareRecount.add(bench::replayBare(&bare, batches));
        QElapsedTimer t;
        t.start();
        db::Query q(c);
        for (const QString &batch : batches)
            q.execBatch(batch);
        recount.add(t.nsecsElapsed());
    }
    printFigures("position recount, every item of GD", recount, bareRecount, 30000);
    // The same figures by hand: every item's stock in GD as one aggregate of
    // its ledger rows.
    bench::Figures byHand;
    for (int run = 0; run < std::max(1, runs / 3); ++run)
        byHand.add(bench::replayBare(
            &bare, {u"INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) SELECT k.KodeBrg, k.KodeGD, SUM(k.Debet - k.Kredit)"
                    u" FROM tr_kartustock_new k WHERE k.KodeGD = 'GD' GROUP BY k.KodeBrg, k.KodeGD"
                    u" ON DUPLICATE KEY UPDATE StockAkhir = VALUES(StockAkhir)"_s}));
    std::printf("position recount by hand, one aggregate: first %.1f ms, median %.1f ms; the program's median is %.2f"
                " times it (goal 20 s)\n",
                byHand.ms.front(), byHand.median(), byHand.median() > 0 ? recount.median() / byHand.median() : 0.0);
    mysql_close(&bare);
    return 0;
}
