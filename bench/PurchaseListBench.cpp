// How long the purchase list keeps its user waiting on a branch with 200,000
// purchases (two lines each, 2,000 suppliers, two years): the list opened on
// one month (goal 100 ms) and on "Semua" (goal 1 s), each beside the same
// statement sent through a bare client (libmariadb) in the same run.
//
//   build/bench/velmora_bench_purchase_list [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--purchases N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_purchase_list") is created when missing, gets the tables the
// list reads from db/schema/branch, and is filled with the purchases unless
// it holds that many already. Needs an account that may create that database.

#include "purchasing/ListPembelian.h"

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void report(const QString &what, const bench::Figures &program, const bench::Figures &bare, double goal, int rows)
{
    const double p = program.median();
    const double b = bare.median();
    std::printf("%-34s %7d rows %9.2f ms (max %9.2f)   bare %9.2f ms   ratio %5.2f   goal %6.0f ms\n", qPrintable(what),
                rows, p, program.max(), b, b > 0 ? p / b : 0.0, goal);
    std::fflush(stdout);
}

// Purchases spread evenly over 2023 and 2024 (about 8,300 a month), each of
// a supplier of 2,000, with two lines; every tenth has a line returned.
void generate(db::Connection &c, int purchases)
{
    std::printf("generating %d purchases with 2 lines each, 2,000 suppliers...\n", purchases);
    std::fflush(stdout);
    c.exec(u"DELETE FROM tr_beli_d; DELETE FROM tr_beli_m; DELETE FROM tm_supplier;"
           "INSERT INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota, Aktif)"
           " SELECT CONCAT('S', seq), CONCAT('PT PEMASOK ', seq), 'JL. INDUSTRI', 'KOTA', 'Y' FROM seq_0_to_1999;"_s);
    c.exec(u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NoSJ, Nilai, Sisa, PPN, Keterangan, Valas, ExRate)"
           " SELECT 'BE', CONCAT('BE', LPAD(seq, 9, '0')), TIMESTAMP('2023-01-01') + INTERVAL (seq * 730 DIV %1) DAY"
           "   + INTERVAL seq MOD 600 MINUTE, CONCAT('S', seq MOD 2000), CONCAT('SJ/', seq), 100000 + seq MOD 9000,"
           "   IF(seq MOD 3 = 0, 0, 100000), 11, CONCAT('PEMBELIAN ', seq), 'IDR', 1 FROM seq_1_to_%1"_s.arg(purchases));
    for (int item = 1; item <= 2; ++item)
        c.exec(u"INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, NamaBrg, Jml, Diretur, Satuan, Konv,"
               " Harga, total) SELECT 'BE', CONCAT('BE', LPAD(seq, 9, '0')), %2, CONCAT('B', seq MOD 5000), 'GD',"
               " 'BARANG', 10, IF(seq MOD 10 = 0 AND %2 = 1, 10, 0), 'PCS', 1, 5000, 50000 FROM seq_1_to_%1"_s
                   .arg(purchases)
                   .arg(item));
    c.exec(u"ANALYZE TABLE tr_beli_m, tr_beli_d, tm_supplier"_s);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Velmora"_s);
    ui::applyStyle(application);

    const bench::Options options(QApplication::arguments(), {.database = u"velmora_bench_purchase_list"_s, .runs = 5});
    // The database is named once it exists: the first connection may create it.
    db::ConnectionParams params = options.params;
    params.database.clear();
    const QString database = options.params.database;
    const int purchases = options.integer(u"--purchases"_s, 200000, 1);
    const int runs = options.runs;
    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>());

    app::MainFields fields;
    fields.TglKerja = QDate(2024, 6, 15);
    app::TDmodul module(fields, app::Secrets{});
    app::FUtama = &fields;
    app::Dmodul = &module;
    int rc = 0;
    try {
        {
            db::Connection admin(params);
            admin.connect();
            admin.exec(u"CREATE DATABASE IF NOT EXISTS "_s + database + u" CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"_s);
        }
        params.database = database;
        module.dbMydac.setParams(params);
        module.dbMydac.connect();
        module.dbMydac.exec(u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"_s);
        bench::loadBranchSchema(module.dbMydac, {u"01_core.sql"_s, u"02_master.sql"_s, u"06_purchasing.sql"_s});
        if (bench::count(module.dbMydac, u"SELECT COUNT(*) FROM tr_beli_m"_s) != purchases)
            generate(module.dbMydac, purchases);

        MYSQL *bare = mysql_init(nullptr);
        bench::connectBare(bare, params);
        struct Case {
            const char *what;
            const char *period;
            double goal;
        };
        for (const Case &c : {Case{"TFlistPembelian one month", "bulan", 100}, Case{"TFlistPembelian Semua", "semua", 1000}}) {
            module.dbMydac.exec(u"DELETE FROM tm_setupall WHERE Groups = 'Default List Filter' AND SubGroups = 'ListBeli';"
                                "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Default List Filter', 'ListBeli', '%1')"_s
                                    .arg(QString::fromLatin1(c.period)));
            bench::Figures program, bareFigures;
            int rows = 0;
            for (int run = 0; run < runs; ++run) {
                purchasing::TFlistPembelian list;
                QElapsedTimer timer;
                timer.start();
                list.show(); // the list is read as it is shown
                QApplication::processEvents();
                program.add(timer.nsecsElapsed());
                rows = list.shownRows().recordCount();
                auto *paged = dynamic_cast<db::PagedQuery *>(&list.shownRows());
                bareFigures.add(bench::replayBare(bare, {paged ? paged->lastStatement() : list.QList->expandedSql()}));
                list.hide();
            }
            report(QString::fromLatin1(c.what), program, bareFigures, c.goal, rows);
        }
        mysql_close(bare);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
