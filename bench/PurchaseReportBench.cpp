// How long the purchase report keeps its user waiting on a branch with 5,000
// suppliers and a year of 100,000 purchases with 500,000 lines: the display
// of one month (the purchases with the lines of the first; goal 1 s) and the
// "#" file of the year's lines (statement and text; goal 10 s), each beside
// the same statements sent through a bare client (libmariadb) in the same run.
//
//   build/bench/velmora_bench_purchase_report [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--purchases N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_purchase_report") is created when missing, gets the tables
// the report reads from db/schema/branch, and is filled unless it holds that
// many purchases already. Needs an account that may create that database.

#include "purchasing/LapBeli.h"

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void printFigures(const QString &what, const bench::Figures &program, const bench::Figures &bare, double goal,
                  qint64 rows)
{
    const double p = program.median();
    const double b = bare.median();
    std::printf("%-34s %7lld rows %9.2f ms (max %9.2f)   bare %9.2f ms   ratio %5.2f   goal %6.0f ms\n",
                qPrintable(what), rows, p, program.max(), b, b > 0 ? p / b : 0.0, goal);
    std::fflush(stdout);
}

// Purchases spread evenly over 2024 (about 8,300 a month), each of a supplier
// of 5,000, with five lines of 10,000 items in 20 groups.
void generate(db::Connection &c, int purchases)
{
    std::printf("generating %d purchases with 5 lines each, 5,000 suppliers...\n", purchases);
    std::fflush(stdout);
    c.exec(u"DELETE FROM tr_beli_d; DELETE FROM tr_beli_m; DELETE FROM tm_supplier; DELETE FROM tm_barang;"
           "INSERT INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota, Aktif, SupplierMutasi)"
           " SELECT CONCAT('S', seq), CONCAT('PT PEMASOK ', seq), 'JL. INDUSTRI', 'KOTA', 'Y', 'Tidak'"
           " FROM seq_0_to_4999;"
           "INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, Satuan, Aktif)"
           " SELECT CONCAT('B', seq), CONCAT('BARANG ', seq), CONCAT('G', seq MOD 20), 'PCS', 'Y'"
           " FROM seq_0_to_9999;"_s);
    c.exec(u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NamaSupp, NoSJ, TglJT, Nilai, Sisa, PPN,"
           " Keterangan, Valas, ExRate, IsTransPPN)"
           " SELECT 'BT', CONCAT('BT', LPAD(seq, 9, '0')), TIMESTAMP('2024-01-01') + INTERVAL (seq * 365 DIV %1) DAY,"
           "   CONCAT('S', seq MOD 5000), CONCAT('PT PEMASOK ', seq MOD 5000), CONCAT('SJ/', seq),"
           "   TIMESTAMP('2024-01-31') + INTERVAL (seq * 365 DIV %1) DAY, 250000 + seq MOD 9000,"
           "   IF(seq MOD 3 = 0, 0, 250000), 11, CONCAT('PEMBELIAN ', seq), 'IDR', 1, 'Ya' FROM seq_1_to_%1"_s
               .arg(purchases));
    for (int item = 1; item <= 5; ++item)
        c.exec(u"INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, NamaBrg, Jml, Satuan, Konv,"
               " Harga, Disc, total) SELECT 'BT', CONCAT('BT', LPAD(seq, 9, '0')), %2, CONCAT('B', (seq * 7 + %2) MOD 10000),"
               " 'GD', 'BARANG', 10, 'PCS', 1, 5000.5, 0, 50005 FROM seq_1_to_%1"_s
                   .arg(purchases)
                   .arg(item));
    c.exec(u"ANALYZE TABLE tr_beli_m, tr_beli_d, tm_supplier, tm_barang"_s);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const bench::Options options(QCoreApplication::arguments(),
                                 {.database = u"velmora_bench_purchase_report"_s, .runs = 3});
    // The database is named once it exists: the first connection may create it.
    db::ConnectionParams params = options.params;
    params.database.clear();
    const QString database = options.params.database;
    const int purchases = options.integer(u"--purchases"_s, 100000, 1);
    const int runs = options.runs;
    int rc = 0;
    try {
        {
            db::Connection admin(params);
            admin.connect();
            admin.exec(u"CREATE DATABASE IF NOT EXISTS "_s + database
                       + u" CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"_s);
        }
        params.database = database;
        db::Connection c(params);
        c.connect();
        c.exec(u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"_s);
        bench::loadBranchSchema(c, {u"01_core.sql"_s, u"02_master.sql"_s, u"06_purchasing.sql"_s});
        if (bench::count(c, u"SELECT COUNT(*) FROM tr_beli_m"_s) != purchases)
            generate(c, purchases);

        MYSQL *bare = mysql_init(nullptr);
        bench::connectBare(bare, params);

        // The display of one month: the purchases, then the lines of the first.
        {
            purchasing::PurchaseReportFilter f;
            f.tgl1 = QDate(2024, 6, 1);
            f.tgl2 = QDate(2024, 6, 30);
            bench::Figures program, bareFigures;
            qint64 rows = 0;
            for (int run = 0; run < runs; ++run) {
                QElapsedTimer timer;
                timer.start();
                const output::ReportConditions s = purchasing::purchaseReportStatement(f, u"`NoBeli`"_s);
                db::Query master(c, s.sql);
                s.bindTo(master);
                master.open();
                const output::ReportConditions l = purchasing::purchaseReportLineStatement(f);
                db::Query lines(c, l.sql);
                l.bindTo(lines);
                lines.bind(u"NoBeli"_s, master.field(u"NoBeli"_s).asString());
                lines.open();
                program.add(timer.nsecsElapsed());
                rows = master.recordCount();
                bareFigures.add(bench::replayBare(bare, {master.expandedSql(), lines.expandedSql()}));
            }
            printFigures(u"purchase report, one month"_s, program, bareFigures, 1000, rows);
        }
        // The "#" file of the year's lines.
        {
            purchasing::PurchaseReportFilter f;
            f.tgl1 = QDate(2024, 1, 1);
            f.tgl2 = QDate(2024, 12, 31);
            bench::Figures program, bareFigures;
            qint64 rows = 0;
            for (int run = 0; run < runs; ++run) {
                QElapsedTimer timer;
                timer.start();
                const output::ReportConditions s = purchasing::purchaseExportStatement(f);
                db::Query q(c, s.sql);
                s.bindTo(q);
                q.open();
                const qint64 opened = timer.nsecsElapsed();
                const QByteArray text = purchasing::purchaseExportText(q, {}).toUtf8();
                program.add(timer.nsecsElapsed());
                std::printf("  read %.0f ms, text %.0f ms\n", double(opened) / 1e6,
                            double(timer.nsecsElapsed() - opened) / 1e6);
                rows = q.recordCount();
                if (text.isEmpty())
                    throw std::runtime_error("empty file");
                bareFigures.add(bench::replayBare(bare, {q.expandedSql()}));
            }
            printFigures(u"purchase lines file, one year"_s, program, bareFigures, 10000, rows);
        }
        mysql_close(bare);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    return rc;
}
