// The sales profit analysis over one year of sales (500,000 retail lines,
// 100,000 wholesale lines, 20,000 kit lines), from "Display" to both grids
// filled, beside the same figures computed by plain SQL aggregates on the
// server through a bare client (libmariadb) in the same run:
//   - the item figures (the summary grid) beside one plain aggregate by item
//     over the three kinds' lines;
//   - the whole display (the detail grid's merged lines and the summary)
//     beside one plain aggregate by merged line and the one by item.
// The first run follows a server restart only when the caller restarts it;
// "first" is the first run of this process, "warm" the median of the rest.
//
//   build/bench/velmora_bench_profit [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--runs N] [--scale F]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_profit") is created when missing and gets the tables the
// analysis reads (no triggers: the rows are written directly) filled with
// generated sales of last year, unless it already holds them. --scale 0.1
// makes a tenth of the rows.

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "pos/AnalisaRugiLabaRetail.h"
#include "pos/ProfitAnalysis.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Runs the branch scripts in the listed order, each file sent as one multi-statement text. The
// path is fixed at compile time, so the bench reads them from the source tree it was built from. A
// file that cannot be opened is skipped. This runs on every start, before the rows are counted, so
// the scripts have to leave filled tables as they are.
void loadSchema(db::Connection &c)
{
    for (const char *file : {"01_core.sql", "02_master.sql", "02_master_customer.sql", "04_retail.sql",
                             "05_wholesale.sql", "10_kits.sql"}) {
        QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/db/schema/branch/") + QString::fromLatin1(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        c.exec(QString::fromUtf8(f.readAll()));
    }
}

// Sales spread over the days of `year`, five lines each, over 5,000 items;
// a tenth of the lines partly returned, one sale in 50 cancelled, header
// discounts, surcharges and VAT on some.
void generate(db::Connection &c, int year, double scale)
{
    // These count sales, not lines: each sale gets five lines. At scale 0.1 that is 10,000 retail
    // sales with 50,000 lines. The retail count must stay the same expression, truncation
    // included, as the expected count in main, or the data would be generated anew on every start.
    const int retail = int(100000 * scale), wholesale = int(20000 * scale), kits = int(4000 * scale);
    std::printf("generating %d retail, %d wholesale and %d kit lines of %d...\n", retail * 5, wholesale * 5,
                kits * 5, year);
    std::fflush(stdout);
    // Everything goes, items, customers and salesmen included, so data of another scale never
    // mixes with the new rows.
    c.exec(u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m; DELETE FROM tr_jual_d; DELETE FROM tr_jual_m;"
           u"DELETE FROM tr_jualrakitan_d; DELETE FROM tr_jualrakitan_m; DELETE FROM tm_barang;"
           u"DELETE FROM tm_customer; DELETE FROM tm_sales"_s);
    // The seq_1_to_N tables come from MariaDB's Sequence engine and hold the numbers 1 to N
    // without being created. The codes made here have to match those the sales below compute:
    // B000001 to B005000, SL1 to SL30, C1 to C2000.
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol) SELECT CONCAT('B', LPAD(seq, 6, '0')),"
           u" CONCAT('BARANG ', seq), LPAD(seq % 40, 3, '0') FROM seq_1_to_5000;"
           u"INSERT INTO tm_sales (KodeSales, NamaSales, Area) SELECT CONCAT('SL', seq), CONCAT('SALES ', seq),"
           u" ELT(1 + seq % 3, 'UTARA', 'SELATAN', 'TIMUR') FROM seq_1_to_30;"
           u"INSERT INTO tm_customer (KodeCust, NamaCust, KodeSales, CustomerMutasi) SELECT CONCAT('C', seq),"
           u" CONCAT('TOKO ', seq), CONCAT('SL', 1 + seq % 30), IF(seq % 10 = 0, 'Ya', 'Tidak') FROM seq_1_to_2000"_s);
    // Day offsets run from 0 to 364, so each date stays inside the year: sale 1 falls on 2
    // January, sale 365 on 1 January. The space after each SQL modulo sign matters here and below,
    // because QString::arg takes a percent sign directly followed by a digit for a place marker.
    const QString day = u"DATE_ADD('%1-01-01', INTERVAL seq % 365 DAY)"_s.arg(year);
    // Values for Nilai, PPN, DiscRp, Tambahan and TglBatal, in that order; the three header
    // inserts must name these columns in the same order. A cancelled sale is cancelled on its own
    // day.
    const QString header = u"seq * 5 * 1100, IF(seq % 4 = 0, 11, 0), IF(seq % 3 = 0, 500, 0), IF(seq % 7 = 0, 200, 0),"
                           u" IF(seq % 50 = 0, %1, NULL)"_s.arg(day);
    const QString line = u"CONCAT('B', LPAD(1 + (s.seq * 7 + l.seq * 131) % 5000, 6, '0')),"
                         u" 1000 + (s.seq + l.seq) % 900, (s.seq % 5) * 10, 1 + (s.seq + l.seq) % 9,"
                         u" IF((s.seq + l.seq) % 10 = 0, 1, 0), 600 + (s.seq * 3 + l.seq) % 500"_s;
    c.exec(u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, Nilai, PPN, DiscRp, Tambahan, TglBatal, KodeSales)"
           u" SELECT 'JR', CONCAT('R', LPAD(seq, 9, '0')), %1, %2, CONCAT('SL', 1 + seq % 30) FROM seq_1_to_%3"_s
               .arg(day, header)
               .arg(retail));
    // The join without a condition pairs every sale with the numbers 1 to 5, and the number is
    // padded exactly as in the header so that the two join.
    c.exec(u"INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, Harga, Disc, Jml, Diretur, HargaAvg)"
           u" SELECT 'JR', CONCAT('R', LPAD(s.seq, 9, '0')), l.seq, %1 FROM seq_1_to_%2 s, seq_1_to_5 l"_s.arg(line)
               .arg(retail));
    // Every third wholesale sale stays unpaid; the others are paid 20 days after the sale, which
    // for late sales is in the next year.
    c.exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, Nilai, PPN, DiscRp, Tambahan, TglBatal, KodeCust,"
           u" NamaCust, KodeSales, Divisi, TglLunas) SELECT 'JG', CONCAT('G', LPAD(seq, 9, '0')), %1, %2,"
           u" CONCAT('C', 1 + seq % 2000), CONCAT('TOKO ', 1 + seq % 2000), CONCAT('SL', 1 + seq % 30),"
           u" IF(seq % 2 = 0, 'Galvalum', 'Non Galvalum'), IF(seq % 3 = 0, NULL, DATE_ADD(%1, INTERVAL 20 DAY))"
           u" FROM seq_1_to_%3"_s.arg(day, header)
               .arg(wholesale));
    c.exec(u"INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, Harga, Disc, Jml, Diretur, HargaAvg, KodeGd,"
           u" SubTotalBerat, PromoJual) SELECT 'JG', CONCAT('G', LPAD(s.seq, 9, '0')), l.seq, %1, 'GD', l.seq,"
           u" IF(s.seq % 9 = 0, 'Ya', NULL) FROM seq_1_to_%2 s, seq_1_to_5 l"_s.arg(line)
               .arg(wholesale));
    c.exec(u"INSERT INTO tr_jualrakitan_m (TransJual, NoJual, TglJual, Nilai, PPN, DiscRp, Tambahan, TglBatal,"
           u" KodeSales) SELECT 'JK', CONCAT('K', LPAD(seq, 9, '0')), %1, %2, CONCAT('SL', 1 + seq % 30)"
           u" FROM seq_1_to_%3"_s.arg(day, header)
               .arg(kits));
    c.exec(u"INSERT INTO tr_jualrakitan_d (TransJual, NoJual, ItemJual, KodeBrg, Harga, Disc, Jml, Diretur, HargaAvg)"
           u" SELECT 'JK', CONCAT('K', LPAD(s.seq, 9, '0')), l.seq, %1 FROM seq_1_to_%2 s, seq_1_to_5 l"_s.arg(line)
               .arg(kits));
    // Refreshes the optimizer's statistics after the bulk load, so that the plans of both sides
    // rest on the rows now in the tables.
    c.exec(u"ANALYZE TABLE tm_barang, tr_jualr_m, tr_jualr_d, tr_jual_m, tr_jual_d, tr_jualrakitan_m, tr_jualrakitan_d"_s);
}

// One kind's lines with their value and cost, for the plain aggregates.
QString plainLines(const QString &header, const QString &lines, const QString &code, const QString &number, int year)
{
    // The sale's value before its header discount and surcharge: VAT is taken out, the discount
    // added back, the surcharge removed. Sale 12 has Nilai 66000, VAT 11 and discount 500, which
    // gives 66000 / 1.11 + 500 = 59959.46.
    const QString b = u"(IFNULL(m.Nilai,0)/(1+IFNULL(m.PPN,0)/100)+IFNULL(m.DiscRp,0)-IFNULL(m.Tambahan,0))"_s;
    return u"SELECT m.TglJual AS tgl, d.KodeBrg AS kodebrg, IFNULL(d.Harga,0) AS harga, IFNULL(d.HargaAvg,0) AS avg,"
           u" IFNULL(d.Disc,0) AS disc, IFNULL(d.Jml,0) - IFNULL(d.Diretur,0) AS qty,"
           u" (IFNULL(d.Jml,0) - IFNULL(d.Diretur,0)) * (IFNULL(d.Harga,0) - IFNULL(d.Disc,0))"
           u" * (1 - IF(%5=0,0,IFNULL(m.DiscRp,0)/%5) + IF(%5=0,0,IFNULL(m.Tambahan,0)/%5)) AS nilai"
           u" FROM %2 d JOIN %1 m ON m.%3 = d.%3 AND m.%4 = d.%4"
           u" WHERE m.TglBatal IS NULL AND m.TglJual >= '%6-01-01' AND m.TglJual < '%7-01-01'"_s.arg(header, lines, code,
                                                                                                   number, b)
        .arg(year)
        .arg(year + 1);
}

// UNION ALL is needed: a plain UNION would drop lines that are equal in every column, and the sums
// would come out too small.
QString plainUnion(int year)
{
    return plainLines(u"tr_jualr_m"_s, u"tr_jualr_d"_s, u"TransRetail"_s, u"NoJualR"_s, year) + u" UNION ALL "_s
           + plainLines(u"tr_jual_m"_s, u"tr_jual_d"_s, u"TransJual"_s, u"NoJual"_s, year) + u" UNION ALL "_s
           + plainLines(u"tr_jualrakitan_m"_s, u"tr_jualrakitan_d"_s, u"TransJual"_s, u"NoJual"_s, year);
}

// Times one statement from building its UTF-8 text to freeing its result. mysql_store_result
// fetches every row to the client, so the transfer is part of the time, though no row is looked
// at.
qint64 bareRun(MYSQL *bare, const QString &sql, qint64 *rows = nullptr)
{
    QElapsedTimer t;
    t.start();
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(bare, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        throw std::runtime_error(std::string("bare client: ") + mysql_error(bare));
    MYSQL_RES *res = mysql_store_result(bare);
    if (rows)
        *rows = res ? qint64(mysql_num_rows(res)) : 0;
    if (res)
        mysql_free_result(res);
    return t.nsecsElapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt chooses its platform plugin when the application object is constructed, so the default
    // has to be set before that; a platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    // Two runs are the least the warm medians can work with, since they leave out the first.
    const bench::Options options(QApplication::arguments(),
                                 {.database = u"velmora_bench_profit"_s, .runs = 5, .fewestRuns = 2});
    const db::ConnectionParams &params = options.params;
    const int runs = options.runs;
    // Even the smallest scale leaves sales of every kind: 100 retail, 20 wholesale and 4 kit
    // sales.
    const double scale = std::clamp(options.number(u"--scale"_s, 1.0), 0.001, 10.0);

    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>());
    const int year = QDate::currentDate().year() - 1;
    app::MainFields fields;
    fields.TglKerja = QDate(year, 1, 1);
    app::TDmodul module(fields, app::Secrets{});
    module.UserId = u"BENCH"_s;
    // Both globals point at locals of main, so they are valid only while it runs.
    app::FUtama = &fields;
    app::Dmodul = &module;
    MYSQL *bare = mysql_init(nullptr);
    int rc = 0;
    try {
        // The program connects before the database exists; the bare client
        // after, to the database itself.
        const QString database = params.database;
        // Connecting with the name of a database that does not exist yet would be refused, so this
        // copy names none and the database is selected after its creation.
        db::ConnectionParams server = params;
        server.database.clear();
        module.dbMydac.setParams(server);
        module.dbMydac.connect();
        module.dbMydac.exec(u"CREATE DATABASE IF NOT EXISTS `%1`; USE `%1`"_s.arg(database));
        // This replaces the session's whole mode, so strict mode and ONLY_FULL_GROUP_BY are off
        // for the schema scripts, the generated inserts and the analysis. The bare client has a
        // session of its own, which this does not change.
        module.dbMydac.exec(u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"_s);
        loadSchema(module.dbMydac);
        // The branch table the division list reads, in a shared database of the bench's own.
        module.sharedDatabase = database + u"_shared"_s;
        module.dbMydac.exec(u"CREATE DATABASE IF NOT EXISTS `%1`"_s.arg(module.sharedDatabase));
        {
            QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/db/schema/shared/01_cabang.sql"));
            if (f.open(QIODevice::ReadOnly))
            {
                // The script's tables go to the session's default database, hence the switch;
                // without the switch back, the unqualified table names that follow would be looked
                // up in the shared database.
                module.dbMydac.exec(u"USE `%1`"_s.arg(module.sharedDatabase));
                module.dbMydac.exec(QString::fromUtf8(f.readAll()));
                module.dbMydac.exec(u"USE `%1`"_s.arg(database));
            }
        }
        // The retail lines alone decide whether the data fits the scale asked for; another --scale
        // gives another count and so a new load.
        const qint64 expected = qint64(100000 * scale) * 5;
        if (bench::count(module.dbMydac, u"SELECT COUNT(*) FROM tr_jualr_d"_s) != expected)
            generate(module.dbMydac, year, scale);

        bench::connectBare(bare, params, false);

        const QString plainByItem = u"SELECT kodebrg, SUM(qty), SUM(qty * disc), SUM(nilai), SUM(qty * avg),"
                                    u" SUM(nilai) - SUM(qty * avg) FROM ("_s
                                    + plainUnion(year) + u") x GROUP BY kodebrg ORDER BY kodebrg"_s;
        const QString plainByLine = u"SELECT tgl, kodebrg, harga, avg, disc, SUM(qty), SUM(nilai), SUM(qty * avg) FROM ("_s
                                    + plainUnion(year) + u") x GROUP BY tgl, kodebrg, harga, avg, disc ORDER BY tgl"_s;

        pos::ProfitFilter filter;
        filter.from = QDate(year, 1, 1);
        filter.to = QDate(year, 12, 31);
        // Despite the variable's name this is the detail statement, with the values to bind to it.
        const output::ReportConditions summary = pos::profitDetailStatement(filter);

        if (qEnvironmentVariableIsSet("VELMORA_BENCH_PRINT_SQL")) {
            db::Query q(module.dbMydac, summary.sql);
            summary.bindTo(q);
            std::printf("%s;\n%s;\n%s;\n", qPrintable(q.expandedSql()), qPrintable(plainByItem), qPrintable(plainByLine));
            return 0;
        }
        std::vector<double> display, summaryOnly, plainItem, plainBoth;
        qint64 detailRows = 0, itemRows = 0, plainLineRows = 0, plainItemRows = 0;
        // The order within a run is fixed: the display, its detail statement, the plain aggregate
        // by item, the one by line. Each run adds one entry to all four vectors, so equal indexes
        // belong to the same run.
        for (int run = 0; run < runs; ++run) {
            {
                // A new form for each run, so no rows of an earlier display are left in it.
                // Building it, setting the dates and destroying it stay outside the measured time.
                pos::TFAnalisaRugiLabaRetail form;
                form.dtAwal->setValue(filter.from);
                form.dtAkhir->setValue(filter.to);
                QElapsedTimer t;
                t.start();
                form.btnDisplayClick();
                display.push_back(double(t.nsecsElapsed()) / 1e6);
                detailRows = form.QDetail.recordCount();
                itemRows = form.QSummary.recordCount();
            }
            {
                // The detail statement alone, read whole.
                db::Query q(module.dbMydac, summary.sql);
                // Preparing and binding are done before the clock starts; only the opening is
                // timed.
                summary.bindTo(q);
                QElapsedTimer t;
                t.start();
                q.open();
                summaryOnly.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            const qint64 item = bareRun(bare, plainByItem, &plainItemRows);
            plainItem.push_back(double(item) / 1e6);
            // The aggregate by item is not run again: its time from above is added to that of the
            // aggregate by line, as the display fills both grids.
            plainBoth.push_back(double(item + bareRun(bare, plainByLine, &plainLineRows)) / 1e6);
            std::printf("run %d: display %.0f ms, detail statement %.0f ms, plain by item %.0f ms, plain by line + item "
                        "%.0f ms\n",
                        run + 1, display.back(), summaryOnly.back(), plainItem.back(), plainBoth.back());
            std::fflush(stdout);
        }
        // The counts stand side by side so that a reader can see whether both sides formed the
        // same number of groups; a difference is printed, not treated as an error.
        std::printf("rows: detail %lld (plain by line %lld), items %lld (plain %lld)\n", (long long)detailRows,
                    (long long)plainLineRows, (long long)itemRows, (long long)plainItemRows);
        // The median without the first run: with five runs, that of runs 2 to 5.
        const auto warm = [](const std::vector<double> &v) {
            return bench::median(std::vector<double>(v.begin() + 1, v.end()));
        };
        std::printf("first: detail statement %.0f ms vs plain by item %.0f ms ratio %.2f; display %.0f ms vs plain by item %.0f ms ratio %.2f, vs plain by line + by item %.0f ms ratio %.2f\n",
                    summaryOnly[0], plainItem[0], summaryOnly[0] / plainItem[0], display[0], plainItem[0],
                    display[0] / plainItem[0], plainBoth[0], display[0] / plainBoth[0]);
        // These are ratios of two medians, not medians of each run's ratio; above 1 the program
        // took longer than the plain SQL.
        std::printf("warm:  detail statement %.0f ms vs plain by item %.0f ms ratio %.2f; display %.0f ms vs plain by item %.0f ms ratio %.2f, vs plain by line + by item %.0f ms ratio %.2f\n",
                    warm(summaryOnly), warm(plainItem), warm(summaryOnly) / warm(plainItem), warm(display),
                    warm(plainItem), warm(display) / warm(plainItem), warm(plainBoth), warm(display) / warm(plainBoth));
    } catch (const std::exception &e) {
        // An exception ends the measuring but not main: the clean-up below still runs, and the
        // exit code tells the caller of the failure.
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    mysql_close(bare);
    // Cleared while module and fields still exist, so that nothing destroyed on the way out finds
    // a pointer to a dead object.
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
