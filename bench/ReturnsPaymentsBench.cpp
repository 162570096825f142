// Wholesale returns and customer payments on a branch of 200,000 invoices:
// the invoice list a payment opens for a customer with 2,000 open invoices
// (shown, beside its statement through the bare client), a 200-line invoice
// loaded as a new return (its lines with what is left to return), and a
// payment settling 100 invoices saved through its script
// against the very statements it sent, replayed in the same run through a
// bare client (libmariadb, each result read whole and dropped), and against
// the same payment written by hand (PaymentSides.h). Run it on 20,000 and on
// 200,000 invoices (--invoices, each in a database of its own): the save
// should not grow with the branch.
//
//   build/bench/velmora_bench_returns [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--invoices N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_wholesale") must be loaded first:
//   scripts/db-load --branch velmora_bench_wholesale --shared velmora_bench_shared
//       --consolidation velmora_bench_kons
// The bench fills it with N invoices (default 200,000; the first 2,000 open
// invoices of one customer) unless it holds them already. Every payment is
// deleted again (untimed), so the open amounts stay where they were. The
// journal switch "AutoJurnal"/"Aktif" is set to "N" on that branch.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "PaymentSides.h"
#include "trade/PaymentScript.h"
#include "trade/ReturnScript.h"

#include "wholesale/ListJualGrosir.h"

#include "app/DocumentScript.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QElapsedTimer>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void fill(db::Connection &c, int invoices)
{
    c.exec(u"DELETE FROM tm_setupall WHERE Groups='AutoJurnal' AND SubGroups='Aktif';"
           u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal','Aktif','N');"
           u"DELETE FROM tm_setupall WHERE Groups='Default List Filter' AND SubGroups='ListJualGrosir';"
           u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Default List Filter','ListJualGrosir','Semua')"_s);
    bench::fillInvoices(c, invoices);
    // What settled each invoice, as the saves keep it (once, for invoices written as rows).
    c.exec(u"CALL mtr_HitungDilunasi(NULL)"_s);
    // Statistics of what the fill wrote, before anything is timed on it.
    c.exec(u"ANALYZE TABLE tr_jual_m, tr_jual_d, tm_customer, tm_setupall"_s);
}

} // namespace

int main(int argc, char *argv[])
{
    // Run with QT_QPA_PLATFORM=offscreen where no display is at hand.
    QApplication application(argc, argv);
    const bench::Options options(application.arguments(), {.database = u"velmora_bench_wholesale"_s, .runs = 10});
    const db::ConnectionParams &params = options.params;
    const int invoices = options.integer(u"--invoices"_s, 200000, 2000);
    const int runs = options.runs;
    app::MainFields fields;
    fields.TglKerja = QDate(2025, 6, 1);
    app::TDmodul module(fields, app::Secrets{});
    app::FUtama = &fields;
    app::Dmodul = &module;
    try {
        db::Connection c(params);
        fill(c, invoices);
        module.dbMydac.setParams(params);
        module.dbMydac.connect();

        std::vector<double> lists, bareLists;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            wholesale::TFlistJualGrosir list;
            list.KondisiTambahan = u" KodeCust='BCUST' and sisa > 0.1"_s;
            list.show();
            QApplication::processEvents();
            lists.push_back(double(t.nsecsElapsed()) / 1e6);
            const QString shown = list.QList->expandedSql();
            t.start();
            db::Query q(module.dbMydac, shown);
            q.open();
            bareLists.push_back(double(t.nsecsElapsed()) / 1e6);
            list.close();
        }
        std::printf("open invoices of a customer with 2,000 listed: median %.1f ms, its statement alone %.1f ms"
                    " (goal 100 ms)\n", bench::median(lists), bench::median(bareLists));

        const trade::ReturnSide &side = trade::customerReturn();

        std::vector<double> loads;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            const trade::ReturnSource source = trade::loadReturnSource(c, side, u"B000000001"_s);
            loads.push_back(double(t.nsecsElapsed()) / 1e6);
            if (source.lines.size() != 200)
                throw std::runtime_error("the 200-line invoice did not load");
        }
        std::printf("return of a 200-line invoice loaded: median %.1f ms (goal 100 ms)\n", bench::median(loads));

        MYSQL *bare = mysql_init(nullptr);
        bench::connectBare(bare, params);
        const auto invoiceNumber = [](int i) { return u"B"_s + QString::number(i).rightJustified(9, u'0'); };
        bench::PaymentSides payment(c, bare, trade::customerPayment(), u"BCUST"_s, u"JT"_s, invoiceNumber);
        // The same payment written by hand: its rows, then every invoice's
        // open amount and paid date from one aggregate of its payments and
        // returns and its kept settled amount raised by what this payment
        // settles of it, its allocations marked as naming invoices of the
        // customer, the customer's balance less what was paid, and the audit row.
        const QStringList byHand = payment.byHand({
            u"UPDATE tr_jual_m a JOIN (SELECT s.NoJual, SUM(IFNULL(s.Nilai, 0)) AS paid,"
            u" MAX(IF(IFNULL(s.Nilai, 0) <> 0, p.TglBayarJ, NULL)) AS lastPaid FROM tr_scrbayarjual s"
            u" JOIN tr_bayarjual_m p ON p.NoBayarJ = s.NoBayarJ WHERE s.NoJual IN (%1) GROUP BY s.NoJual) x"
            u" ON x.NoJual = a.NoJual LEFT JOIN (SELECT NoJual, SUM(IFNULL(Nilai, 0)) AS returned, MAX(TglRetJ) AS lastReturn"
            u" FROM tr_retjual_m WHERE NoJual IN (%1) GROUP BY NoJual) r ON r.NoJual = a.NoJual"
            u" SET a.Sisa = a.Nilai - x.paid - IFNULL(r.returned, 0),"
            u" a.TglLunas = IF(a.Nilai - x.paid - IFNULL(r.returned, 0) < 2, IFNULL(x.lastPaid, r.lastReturn), NULL),"
            u" a.Dilunasi = IFNULL(a.Dilunasi, 0) + 1000"_s.arg(payment.listed()),
            u"UPDATE tr_scrbayarjual SET NotaSendiri = 1 WHERE NoBayarJ = 'BENCHPAY'"_s,
            u"UPDATE tm_customer SET Piutang = IFNULL(Piutang, 0) - 100000 WHERE KodeCust = 'BCUST'"_s,
            u"INSERT INTO userlog VALUES (CURDATE(), CURTIME(), ': Transaksi Buat Pembayaran, NoBayar: YJ-BENCHPAY,"
            u" Nilai: 100.000,00, Cust: BCUST', 'BENCH', '', 'localhost')"_s});
        payment.run(runs, byHand);
        mysql_close(bare);
        payment.print("payment of 100 invoices", invoices);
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
