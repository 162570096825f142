// Purchase returns and supplier payments on a branch of 100,000 purchases:
// the purchase list a supplier payment opens for a supplier with 1,000 open
// purchases (shown, beside its statement through the bare client), and a
// supplier payment settling 100 purchases saved through its script against
// the very statements it sent, replayed in the same run through a bare
// client (libmariadb, each result read whole and dropped), and beside the
// same payment written by hand (one aggregate for the open amounts), the
// three taking turns at going first.
//
//   build/bench/velmora_bench_purchase_returns [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--purchases N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_purchase_returns") must be loaded first:
//   scripts/db-load --branch velmora_bench_purchase_returns --shared velmora_bench_pr_shared
//       --consolidation velmora_bench_pr_kons
// The bench fills it with N purchases (default 100,000; the first 1,000 open
// purchases of one supplier) unless it holds them already. Every payment is
// deleted again (untimed), so the open amounts stay where they were. The
// journal switch "AutoJurnal"/"Aktif" is set to "N" on that branch.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "PaymentSides.h"
#include "purchasing/ListPembelian.h"
#include "purchasing/SupplierPaymentScript.h"

#include "app/DocumentScript.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/db/Connection.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QElapsedTimer>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void fill(db::Connection &c, int purchases)
{
    c.exec(u"DELETE FROM tm_setupall WHERE Groups='AutoJurnal' AND SubGroups='Aktif';"
           u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal','Aktif','N');"
           u"INSERT IGNORE INTO tm_supplier (KodeSupp, NamaSupp, Aktif) VALUES ('BSUPP','Bench Supplier','Y'),"
           u" ('BOTHER','Other','Y');"
           u"DELETE FROM tm_setupall WHERE Groups='Default List Filter' AND SubGroups='ListBeli';"
           u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Default List Filter','ListBeli','Semua')"_s);
    // Statistics of what the fill wrote, before anything is timed on it: a
    // fresh fill is otherwise planned on the empty tables' figures.
    const auto analyze = [&] { c.exec(u"ANALYZE TABLE tr_beli_m, tr_beli_d, tm_supplier, tm_setupall"_s); };
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_beli_m WHERE NoBeli LIKE 'B%'"_s) >= purchases) {
        analyze();
        return;
    }
    std::printf("filling %d purchases...\n", purchases);
    c.exec(u"DELETE FROM tr_beli_d WHERE NoBeli LIKE 'B%'; DELETE FROM tr_beli_m WHERE NoBeli LIKE 'B%'"_s);
    c.exec(u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, Nilai, Sisa, Valas, ExRate)"
           u" SELECT 'BT', CONCAT('B', LPAD(seq, 9, '0')), '2025-01-01' + INTERVAL (seq MOD 300) DAY,"
           u" IF(seq <= 1000, 'BSUPP', 'BOTHER'), 1000, IF(seq <= 1000, 1000, 0), 'IDR', 1 FROM seq_1_to_%1"_s.arg(
               purchases));
    // Every purchase has one line in warehouse GD.
    c.exec(u"INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc,"
           u" KodeGd) SELECT 'BT', CONCAT('B', LPAD(seq, 9, '0')), 1, 'BRG1', 'Barang', 1, 'PCS', 1, 1000, 0, 'GD'"
           u" FROM seq_1_to_%1"_s.arg(purchases));
    analyze();
}

} // namespace

int main(int argc, char *argv[])
{
    // Run with QT_QPA_PLATFORM=offscreen where no display is at hand.
    QApplication application(argc, argv);
    const bench::Options options(application.arguments(),
                                 {.database = u"velmora_bench_purchase_returns"_s, .runs = 10});
    const db::ConnectionParams &params = options.params;
    const int purchases = options.integer(u"--purchases"_s, 100000, 1000);
    const int runs = options.runs;
    app::MainFields fields;
    fields.TglKerja = QDate(2025, 6, 1);
    fields.KodeGD = u"GD"_s;
    app::TDmodul module(fields, app::Secrets{});
    app::FUtama = &fields;
    app::Dmodul = &module;
    try {
        db::Connection c(params);
        fill(c, purchases);
        module.dbMydac.setParams(params);
        module.dbMydac.connect();
        MYSQL *bare = mysql_init(nullptr);
        bench::connectBare(bare, params);

        std::vector<double> lists, bareLists;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            purchasing::TFlistPembelian list;
            list.KondisiTambahan = u" kodesupp='BSUPP' and IFNULL(sisa,0) > 1"_s;
            list.show();
            QApplication::processEvents();
            lists.push_back(double(t.nsecsElapsed()) / 1e6);
            auto *paged = dynamic_cast<db::PagedQuery *>(&list.shownRows());
            const QString shown = paged ? paged->lastStatement() : list.QList->expandedSql();
            bareLists.push_back(double(bench::replayBare(bare, {shown})) / 1e6);
            list.close();
        }
        std::printf("open purchases of a supplier with 1,000 listed: median %.1f ms, its statement alone %.1f ms"
                    " (goal 100 ms)\n", bench::median(lists), bench::median(bareLists));

        const auto purchaseNumber = [](int i) { return u"B"_s + QString::number(i).rightJustified(9, u'0'); };
        bench::PaymentSides payment(c, bare, purchasing::supplierPayment(), u"BSUPP"_s, u"BT"_s, purchaseNumber);
        // The same payment written by hand: its rows, then every purchase's
        // open amount from one aggregate of its settlements and returns, and
        // the supplier's payable less what was paid.
        const QStringList byHand = payment.byHand({
            u"UPDATE tr_beli_m a JOIN (SELECT NoBeli, SUM(IFNULL(Nilai, 0)) AS paid FROM tr_scrbayarbeli"
            u" WHERE NoBeli IN (%1) GROUP BY NoBeli) x ON x.NoBeli = a.NoBeli LEFT JOIN (SELECT NoBeli,"
            u" SUM(IFNULL(Nilai, 0)) AS returned FROM tr_retbeli_m WHERE NoBeli IN (%1) GROUP BY NoBeli) r"
            u" ON r.NoBeli = a.NoBeli SET a.Sisa = a.Nilai - x.paid - IFNULL(r.returned, 0)"_s.arg(payment.listed()),
            u"UPDATE tm_supplier SET Hutang = IFNULL(Hutang, 0) - 100000 WHERE KodeSupp = 'BSUPP'"_s});
        payment.run(runs, byHand);
        mysql_close(bare);
        payment.print("supplier payment of 100 purchases", purchases);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        app::Dmodul = nullptr;
        app::FUtama = nullptr;
        return 1;
    }
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return 0;
}
