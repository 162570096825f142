// Sales orders on a large branch (50,000 orders of 10 lines): the order list
// opening on one month and on "Semua" with only open orders, a 50-line order
// saved statement by statement, and the order report over a year, each
// beside the statements it sent replayed in the same run through a bare
// client (libmariadb, each result read whole and dropped).
//
//   build/bench/velmora_bench_salesorder [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--orders N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_so") must be loaded first:
//   scripts/db-load --branch velmora_bench_so --shared velmora_bench_shared
//       --consolidation velmora_bench_kons
// The bench fills it with N orders (default 50,000) of 10 lines over the
// last two years, unless it holds them already. The saved orders are taken
// out again after each run.

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "wholesale/LapSO.h"
#include "wholesale/ListSalesOrder.h"
#include "wholesale/SalesOrderStore.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using bench::measure;

namespace {

// Leaves the data alone when the count of orders numbered from B equals the asked one; the lines,
// customers and items are not looked at. Another count, higher or lower, rebuilds the whole fill:
// a database holding 50,000 orders run with --orders 20000 is emptied and filled again.
void prepare(db::Connection &c, int orders)
{
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_pojual_m WHERE NoPO LIKE 'B%'"_s) == orders)
        return;
    std::printf("generating %d orders of 10 lines...\n", orders);
    std::fflush(stdout);
    // Every order in the database goes, whatever its number, while customers, items and salesmen
    // go only under the bench's own prefixes. This makes room for the same codes to be inserted
    // again.
    c.exec(u"DELETE FROM tr_pojual_d; DELETE FROM tr_pojual_m;"
           u"DELETE FROM tm_customer WHERE KodeCust LIKE 'BC%'; DELETE FROM tm_barang WHERE KodeBrg LIKE 'BI%';"
           u"DELETE FROM tm_sales WHERE KodeSales LIKE 'BS%'"_s);
    c.exec(u"INSERT INTO tm_sales (KodeSales, NamaSales, Area, Aktif) SELECT CONCAT('BS', seq), CONCAT('SALES ', seq),"
           u" CONCAT('AREA', seq % 3), 'Y' FROM seq_1_to_9"_s);
    c.exec(u"INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, KodeSales, Aktif) SELECT"
           u" CONCAT('BC', LPAD(seq, 5, '0')), CONCAT('CUSTOMER ', seq), 'Jl. Bench', 'SEMARANG',"
           u" CONCAT('BS', 1 + seq % 9), 'Y' FROM seq_1_to_500"_s);
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg, Aktif) SELECT CONCAT('BI', LPAD(seq, 6, '0')),"
           u" CONCAT('BARANG ', seq), 'PCS', 1000 + seq % 700, 'Y' FROM seq_1_to_2000"_s);
    // Dates count back from the day of the fill: order 1 is dated the day before, order 730 that
    // very day, so 50,000 orders come to about 68 a day and 100 a customer. All values follow from
    // seq, so two fills of the same size differ only in their dates.
    c.exec(u"INSERT INTO tr_pojual_m (NoPO, TglPO, TglBatal, KodeCust, KodeSales, Divisi, Valas, ExRate, PPN, PPNRps,"
           u" Nilai, Updater) SELECT CONCAT('B', LPAD(seq, 8, '0')), CURDATE() - INTERVAL (seq % 730) DAY,"
           u" '1899-12-30', CONCAT('BC', LPAD(1 + seq % 500, 5, '0')), CONCAT('BS', 1 + seq % 9), 'Galvalum',"
           u" 'IDR', 1, 0, 0, 10 * (1000 + seq % 700), 1 FROM seq_1_to_%1"_s.arg(orders));
    c.exec(u"INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Harga, Disc, Jml, Satuan, Konv, TglFinish)"
           u" SELECT CONCAT('B', LPAD(o.seq, 8, '0')), l.seq, CONCAT('BI', LPAD(1 + (o.seq * 10 + l.seq) % 2000, 6, '0')),"
           u" 1000 + o.seq % 700, 0, 1 + l.seq % 3, 'PCS', 1, '1899-12-30'"
           u" FROM seq_1_to_%1 o JOIN seq_1_to_10 l"_s.arg(orders));
    // The tables were just emptied and bulk filled; fresh statistics let the optimizer plan for
    // their present size.
    c.exec(u"ANALYZE TABLE tr_pojual_m, tr_pojual_d, tm_customer, tm_barang"_s);
}

// The goal is held against the program's own median, not the ratio, and a median equal to the
// limit still meets it. Both sample lists must hold at least one run, since the minimum is
// dereferenced.
void printResult(const char *what, const bench::Replayed &m, double limitMs)
{
    const double p = bench::median(m.program), b = bench::median(m.plain);
    std::printf("%-44s median %8.2f ms (min %8.2f)  bare %8.2f ms  ratio %5.2f  %lld statements  goal %s %.0f ms\n",
                what, p, *std::min_element(m.program.begin(), m.program.end()), b, b > 0 ? p / b : 0.0, m.statements,
                p <= limitMs ? "met," : "MISSED,", limitMs);
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::applyStyle(application);

    const bench::Options options(QApplication::arguments(), {.database = u"velmora_bench_so"_s, .runs = 10});
    const db::ConnectionParams &params = options.params;
    const int orders = options.integer(u"--orders"_s, 50000, 100);
    const int runs = options.runs;

    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>());
    app::MainFields fields;
    fields.StatusForm = u"Buat"_s;
    fields.TglKerja = QDate::currentDate();
    // Built on fields, which is declared earlier and so outlives it.
    app::TDmodul module(fields, app::Secrets{});
    module.UserId = u"BENCH"_s;
    app::FUtama = &fields;
    app::Dmodul = &module;
    MYSQL *bare = mysql_init(nullptr);
    // Turns 1 only on an exception; a missed goal is printed and still exits with 0.
    int rc = 0;
    try {
        db::Connection &c = module.dbMydac;
        c.setParams(params);
        c.connect();
        // Replaces the session's whole mode list, strict mode included, before the fill and the
        // measured work run on this connection.
        c.exec(u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"_s);
        prepare(c, orders);
        bench::connectBare(bare, params);
        std::printf("database %s: %lld orders, %lld lines; %d runs each\n", qPrintable(params.database),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_pojual_m"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_pojual_d"_s), runs);

        {
            wholesale::TFlistSalesOrder list;
            // Date and period are set outside the timed call, so only RefreshGrid is measured.
            list.dbBulan->setDate(QDate::currentDate());
            list.setPeriod(masterdata::DocumentList::Period::Bulan);
            printResult("order list, one month", measure(c, bare, runs, [&] { list.RefreshGrid(); }), 100);
            list.HanyaSisa = true;
            list.setPeriod(masterdata::DocumentList::Period::Semua);
            printResult("order list, \"Semua\" with only open orders", measure(c, bare, runs, [&] { list.RefreshGrid(); }),
                   1000);
        }
        {
            wholesale::SalesOrderHeader h;
            h.TglPo = QDate::currentDate();
            h.KodeCust = u"BC00001"_s;
            h.KodeSales = u"BS1"_s;
            h.Valas = u"IDR"_s;
            h.PPN = 11;
            std::vector<wholesale::SalesOrderLine> lines;
            // Item codes step by 37, from BI000037 to BI001850, so all 50 differ and exist among
            // the 2000 filled; quantities cycle 2, 3, 4, 5, 1.
            for (int n = 1; n <= 50; ++n) {
                wholesale::SalesOrderLine l;
                l.KodeBrg = u"BI%1"_s.arg(n * 37, 6, 10, QLatin1Char('0'));
                l.Jml = n % 5 + 1;
                l.Harga = 1000 + n;
                l.Satuan = u"PCS"_s;
                lines.push_back(l);
            }
            // Undoes a save so that the same order number can be used again. The filled orders
            // begin with B and stay, which keeps the count that prepare compares.
            const auto takeOut = [&] {
                c.exec(u"DELETE FROM tr_pojual_d WHERE NoPO LIKE 'SO%'; DELETE FROM tr_pojual_m WHERE NoPO LIKE 'SO%';"
                       u"DELETE FROM userlog WHERE user = 'BENCH'"_s);
            };
            h.NoPo = u"SO0000001"_s;
            printResult("50-line order saved",
                   measure(c, bare, runs, [&] { wholesale::SalesOrderStore::save(h, lines, u"SO"_s); }, takeOut), 300);
        }
        {
            wholesale::TFLapSO lap;
            // One year of the two that the fill spans, so about half the orders: some 25,000 of
            // 50,000.
            lap.dtAwal->setValue(QDate::currentDate().addYears(-1));
            lap.dtAkhir->setValue(QDate::currentDate());
            lap.cbNilai->setCheckState(Qt::PartiallyChecked);
            printResult("order report over a year", measure(c, bare, runs, [&] { lap.btnDisplayClick(); }), 1000);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    // Reached after success and failure alike, because the handle was made before the try block.
    mysql_close(bare);
    // Both globals point at locals of main, so they are cleared before those are destroyed on
    // return.
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
