// How long the stock engine takes on a large branch, each figure beside a
// bare baseline in the same run:
//   - a 50-line purchase saved as its script sends it (StockBefore, header,
//     lines, StockAfter, commit), beside the same statements without the
//     two routine calls (no ledger, no stock, no cost);
//   - a 50-line wholesale invoice, likewise;
//   - the average-cost card (tr_kartuStock) of one item with 100,000
//     movements, beside reading those ledger rows in card order.
//
//   build/bench/velmora_bench_stock [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--items N] [--rows N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_stock") is loaded with the whole db/ folder by
// scripts/db-load when it has no stock ledger yet, then filled with N items
// (default 100,000) and a ledger of R rows (default 2,000,000) with their
// stock rows, unless it already holds them. Needs an account that may
// create databases.

#include "BenchFill.h"
#include "BenchOptions.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

void report(const char *what, const bench::Figures &program, const bench::Figures &bare, double goal)
{
    const double p = program.median();
    const double b = bare.median();
    std::printf("%-40s %9.2f ms (max %9.2f)   bare %9.2f ms   ratio %6.2f   goal %6.0f ms\n", what, p, program.max(), b,
                b > 0 ? p / b : 0.0, goal);
    std::fflush(stdout);
}

// Items BS000001.., a ledger spread evenly over them in 3 warehouses, and
// the stock rows that match it. Posted directly (a generated history), the
// engine's triggers are not involved.
void fill(db::Connection &c, int items, int rows)
{
    std::printf("bench: filling %d items and %d ledger rows ...\n", items, rows);
    std::fflush(stdout);
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, JenisBrg, HargaAvg, Aktif)"
           " SELECT CONCAT('BS', LPAD(seq, 6, '0')), CONCAT('BARANG ', seq), 'PCS', 'Inventory', 100, 'Y'"
           " FROM seq_1_to_%1"_s.arg(items));
    c.exec(u"INSERT INTO tr_kartustock_new (KodeBrg, KodeGD, Tanggal, TanggalEntry, Tipe, KodeMutasi, TransID, NoTrans,"
           " NoItemTrans, Keterangan, DK, Debet, Kredit, Sumber, HargaSatuan, Batal)"
           " SELECT CONCAT('BS', LPAD(1 + seq MOD %1, 6, '0')), ELT(1 + seq MOD 3, 'GD', 'GD01', 'GD02'),"
           " DATE_ADD('2020-01-01', INTERVAL seq MOD 1800 DAY), NOW(3), IF(seq MOD 2, 'Pembelian', 'JualGrosir'),"
           " IF(seq MOD 2, 'D1', 'K6'), IF(seq MOD 2, 'BT', 'JT'), CONCAT('H', seq DIV 50), seq MOD 50, 'BENCH',"
           " IF(seq MOD 2, 'Debet', 'Kredit'), IF(seq MOD 2, 3, 0), IF(seq MOD 2, 0, 1),"
           " IF(seq MOD 2, 'tr_beli_d', 'tr_jual_d'), IF(seq MOD 2, 100, NULL), 0"
           " FROM seq_1_to_%2"_s.arg(QString::number(items), QString::number(rows)));
    c.exec(u"INSERT INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir)"
           " SELECT KodeBrg, KodeGD, KodeBrg, SUM(Debet - Kredit) FROM tr_kartustock_new GROUP BY KodeBrg, KodeGD"
           " ON DUPLICATE KEY UPDATE StockAkhir = VALUES(StockAkhir)"_s);
    // one item with 100,000 movements for the card
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES ('BS-KARTU', 'KARTU', 'PCS', 100)"_s);
    c.exec(u"INSERT INTO tr_kartustock_new (KodeBrg, KodeGD, Tanggal, TanggalEntry, Tipe, KodeMutasi, TransID, NoTrans,"
           " NoItemTrans, Keterangan, DK, Debet, Kredit, Sumber, HargaSatuan, Batal)"
           " SELECT 'BS-KARTU', 'GD', DATE_ADD('2015-01-01', INTERVAL seq DIV 30 DAY), NOW(3), 'X', IF(seq MOD 3, 'D1', 'K6'),"
           " IF(seq MOD 3, 'BT', 'JT'), CONCAT('K', seq), 1, 'BENCH KARTU', IF(seq MOD 3, 'Debet', 'Kredit'),"
           " IF(seq MOD 3, 2, 0), IF(seq MOD 3, 0, 1), IF(seq MOD 3, 'tr_beli_d', 'tr_jual_d'),"
           " IF(seq MOD 3, 90 + seq MOD 20, NULL), 0 FROM seq_1_to_100000"_s);
    c.exec(u"INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) SELECT 'BS-KARTU', 'GD', SUM(Debet - Kredit)"
           " FROM tr_kartustock_new WHERE KodeBrg = 'BS-KARTU'"_s);
}

// A 50-line document script; withRoutines false leaves out the stock calls.
QString documentScript(bool purchase, const QString &no, int firstItem, bool withRoutines)
{
    const QString kind = purchase ? u"Pembelian"_s : u"Penjualan"_s;
    QString sql = u"START TRANSACTION;"_s;
    if (withRoutines)
        sql += u"CALL StockBefore(\"%1\",\"%2\");"_s.arg(kind, no);
    if (purchase) {
        sql += u"INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,NamaSupp) VALUES ('BT','%1','2024-06-01','S1','SUPP');"_s
                   .arg(no);
        sql += u"INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,NamaBrg,Jml,Satuan,Konv,Harga,Disc,total) VALUES "_s;
    } else {
        sql += u"INSERT INTO tr_jual_m (TransJual,NoJual,TglJual,KodeCust,NamaCust) VALUES ('JT','%1','2024-06-01','C1','CUST');"_s
                   .arg(no);
        sql += u"INSERT INTO tr_jual_d (TransJual,NoJual,ItemJual,KodeBrg,KodeGd,NamaBrg,Jml,Satuan,Konv,Harga,Disc,HargaAvg) VALUES "_s;
    }
    for (int i = 1; i <= 50; ++i) {
        const QString item = u"BS%1"_s.arg(firstItem + i * 7, 6, 10, QChar(u'0'));
        sql += u"%1('%2','%3',%4,'%5','GD','BARANG',%6,'PCS',1,%7,0,%8)"_s.arg(
            i > 1 ? u","_s : QString(), purchase ? u"BT"_s : u"JT"_s, no, QString::number(i), item,
            QString::number(1 + i % 5), QString::number(100 + i), QString::number(purchase ? (1 + i % 5) * (100 + i) : 100));
    }
    sql += u";"_s;
    if (withRoutines)
        sql += u"CALL StockAfter(\"%1\",\"%2\");"_s.arg(kind, no);
    sql += u"COMMIT"_s;
    return sql;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options(app.arguments(),
                                 {.database = u"velmora_bench_stock"_s, .runs = 15, .user = bench::loginUser()});
    const db::ConnectionParams &p = options.params;
    const int items = options.integer(u"--items"_s, 100000);
    const int rows = options.integer(u"--rows"_s, 2000000);
    const int runs = options.runs;

    bench::loadBranchUnless(p, u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = :db"
                            " AND TABLE_NAME = 'tr_kartustock_new'"_s);
    db::Connection c(p);
    if (bench::count(c, u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg LIKE 'BS%'"_s) < items)
        fill(c, items, rows);
    std::printf("bench: %lld items, %lld ledger rows\n", bench::count(c, u"SELECT COUNT(*) FROM tm_barang"_s),
                bench::count(c, u"SELECT COUNT(*) FROM tr_kartustock_new"_s));

    for (const bool purchase : {true, false}) {
        bench::Figures program, bare;
        for (int run = 0; run < runs; ++run) {
            const QString no = u"%1%2"_s.arg(purchase ? u"PB"_s : u"PJ"_s).arg(run, 6, 10, QChar(u'0'));
            const QString bareNo = u"X"_s + no;
            const int first = 1000 + run * 3000;
            bare.add(timed(c, documentScript(purchase, bareNo, first, false)));
            program.add(timed(c, documentScript(purchase, no, first, true)));
        }
        report(purchase ? "50-line purchase" : "50-line wholesale invoice", program, bare, 30);
        // leave the database as it was
        c.exec(purchase ? u"START TRANSACTION; DELETE FROM tr_beli_d WHERE NoBeli LIKE 'XPB%'; DELETE FROM tr_beli_m WHERE NoBeli LIKE 'XPB%';"
                          " COMMIT"_s
                        : u"START TRANSACTION; DELETE FROM tr_jual_d WHERE NoJual LIKE 'XPJ%'; DELETE FROM tr_jual_m WHERE NoJual LIKE 'XPJ%';"
                          " COMMIT"_s);
        for (int run = 0; run < runs; ++run) {
            const QString no = u"%1%2"_s.arg(purchase ? u"PB"_s : u"PJ"_s).arg(run, 6, 10, QChar(u'0'));
            c.exec(purchase ? u"START TRANSACTION; CALL StockBefore(\"Pembelian\",\"%1\"); DELETE FROM tr_beli_m WHERE NoBeli = '%1'; COMMIT"_s.arg(no)
                            : u"START TRANSACTION; CALL StockBefore(\"Penjualan\",\"%1\"); DELETE FROM tr_jual_m WHERE NoJual = '%1'; COMMIT"_s.arg(no));
        }
    }

    bench::Figures card, bareCard;
    for (int run = 0; run < std::max(3, runs / 3); ++run) {
        bareCard.add([&] {
            QElapsedTimer t;
            t.start();
            db::Query q(c, u"SELECT KodeGD, Tanggal, Keterangan, CONCAT(TransID, '-', NoTrans), Debet, Kredit, HargaSatuan"
                           " FROM tr_kartustock_new WHERE KodeBrg = 'BS-KARTU' ORDER BY Tanggal, TanggalEntry, ID"_s);
            q.open();
            return t.nsecsElapsed();
        }());
        card.add([&] {
            QElapsedTimer t;
            t.start();
            c.exec(u"TRUNCATE tr_kartuStock; CALL tr_kartuStock(\"BS-KARTU\", DATE(DATE_ADD(NOW(), INTERVAL 10 YEAR)),"
                   " DATE(DATE_ADD(NOW(), INTERVAL 10 YEAR)))"_s);
            db::Query q(c, u"SELECT * FROM tr_kartuStock"_s);
            q.open();
            return t.nsecsElapsed();
        }());
    }
    report("card of one item, 100,000 movements", card, bareCard, 1000);
    return 0;
}
