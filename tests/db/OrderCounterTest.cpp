/*
 * Runs document changes as SQL scripts against a test database and checks the quantities the
 * database then holds on the orders and source lines. A test seeds its orders or invoices, builds
 * one probe query that folds the figures into a short text, and hands a list of steps to a shared
 * runner, which commits a step's script and compares the probe's answer. Steps build on the rows
 * the earlier ones left, so their order matters. The tests share one database for the whole suite
 * and keep apart by using their own document numbers and item codes.
 */
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Order counters (delivered and received quantities, order totals, open
// quantity on orders) and returned quantities, kept by the database through
// partial deliveries, edits, cancellations, write-backs of stale figures and
// deletes.
class OrderCounterTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so rows written by one test are still there
    // for the next. The sales order probe reads tr_pojual_d without a filter; sales orders added
    // in another test could change its result.
    static void SetUpTestSuite() { database = testsupport::createBranchDatabase(u"pesanan"_s); }

    // The label names the step in a failure message, the script may hold several statements, and
    // the expected text is what the probe must return once the script is committed.
    struct Step {
        const char *what;
        QString script;
        QString expected;
    };

    // Takes the steps in order, with each script in a transaction of its own, and probes after the
    // commit. A wrong figure is reported under the step's label and the run goes on, so one early
    // mismatch can show up again in later steps that build on it. The probe must return a single
    // value, since it is compared as one text.
    static void run(const QList<Step> &steps, const QString &probe)
    {
        // This is a second connection beside the one the test seeded with, so the seeded rows must
        // be committed before the steps start.
        db::Connection c(testsupport::paramsFor(database));
        for (const Step &s : steps) {
            SCOPED_TRACE(s.what);
            c.begin();
            c.exec(s.script);
            c.commit();
            EXPECT_EQ(testsupport::scalar(c, probe), s.expected);
        }
    }

    // Filled by SetUpTestSuite and read by the tests and the runner to build their connection
    // parameters; it has to be static because the suite's setup runs without a test object.
    static inline QString database;
};

// Delivered quantities stay in the order line's own unit, while the open quantity is in base units
// and adds up the item's lines over both orders.
TEST_F(OrderCounterTest, SalesOrderLinesCountEveryInvoiceLineDrawnFromThem)
{
    // The seed leaves 74 base units open: 10 pieces, 5 boxes of 12 and 4 pieces.
    db::Connection c(testsupport::paramsFor(database));
    c.exec(u"INSERT INTO tr_pojual_m (NoPO, TglPO, TglBatal, KodeCust, Updater) VALUES "
           "('SO1', '2024-01-01', '1899-12-30', 'C1', 0), ('SO2', '2024-01-01', '1899-12-30', 'C1', 0);"
           "INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv, SdhTerima) VALUES "
           "('SO1', 1, 'SOA', 10, 'PCS', 1, 0), ('SO1', 2, 'SOA', 5, 'BOX', 12, 0), ('SO2', 1, 'SOA', 4, 'PCS', 1, 0)"_s);
    // SO1 line 1 / line 2 / SO2 line 1, then the open quantity of the item in
    // base units as HitungSOByBarang stores it.
    const QString probe =
        u"SELECT CONCAT_WS('/', (SELECT GROUP_CONCAT(SdhTerima ORDER BY NoPO, ItemPO) FROM tr_pojual_d), "
        "HitungSOByBarang('SOA', 'GD'))"_s;
    run({
            {"one invoice drawn from two orders; the script recounts only the last line's order",
             u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai) VALUES ('JT', 'SJ1', '2024-01-02', 'C1', 0);"
             "INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, NOPO, ItemPO, KodeBrg, Jml, Satuan, Konv) VALUES "
             "('JT', 'SJ1', 1, 'SO1', 1, 'SOA', 3, 'PCS', 1), ('JT', 'SJ1', 2, 'SO2', 1, 'SOA', 4, 'PCS', 1);"
             "CALL HitungSO('SO2')"_s,
             u"3,0,4/67"_s},
            {"a partial delivery in the order's larger unit",
             u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust) VALUES ('JT', 'SJ2', '2024-01-03', 'C1');"
             "INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, NOPO, ItemPO, KodeBrg, Jml, Satuan, Konv) VALUES "
             "('JT', 'SJ2', 1, 'SO1', 2, 'SOA', 2, 'BOX', 12)"_s,
             u"3,2,4/43"_s},
            {"the order's own save writes back the figures it loaded",
             u"UPDATE tr_pojual_d SET SdhTerima = 0, Harga = 5"_s, u"3,2,4/43"_s},
            {"an invoice line changed", u"UPDATE tr_jual_d SET Jml = 6 WHERE NoJual = 'SJ1' AND ItemJual = 1"_s,
             u"6,2,4/40"_s},
            {"an invoice cancelled", u"UPDATE tr_jual_m SET TglBatal = '2024-01-04' WHERE NoJual = 'SJ2'"_s,
             u"6,0,4/64"_s},
            {"the cancellation taken back", u"UPDATE tr_jual_m SET TglBatal = '1899-12-30' WHERE NoJual = 'SJ2'"_s,
             u"6,2,4/40"_s},
            {"an invoice line moved to another order line",
             u"UPDATE tr_jual_d SET NOPO = 'SO1', ItemPO = 1 WHERE NoJual = 'SJ1' AND ItemJual = 2"_s,
             u"10,2,0/40"_s},
            {"a cancelled order is not open", u"UPDATE tr_pojual_m SET TglBatal = '2024-01-05' WHERE NoPO = 'SO1'"_s,
             u"10,2,0/4"_s},
            {"an invoice deleted with its lines", u"UPDATE tr_pojual_m SET TglBatal = '1899-12-30';"
                                                 "DELETE FROM tr_jual_m WHERE NoJual = 'SJ1'"_s,
             u"0,2,0/50"_s},
        },
        probe);
    // The open quantity is stored on the warehouse named.
    EXPECT_EQ(testsupport::scalar(c, u"SELECT StockPO FROM tm_stockbrg WHERE KodeBrg = 'SOA' AND KodeGd = 'GD'"_s), u"50"_s);
    // Every invoice line that touched an order raised its counter.
    EXPECT_EQ(testsupport::scalar(c, u"SELECT GROUP_CONCAT(Updater > 1 ORDER BY NoPO) FROM tr_pojual_m"_s), u"1,1"_s);
}

// Receipts are converted to base units before they are set against the order line, and the
// header's totals and finished flag follow from the lines.
TEST_F(OrderCounterTest, PurchaseOrdersCountReceiptsInBaseUnits)
{
    db::Connection c(testsupport::paramsFor(database));
    c.exec(u"INSERT INTO tr_pobeli_m (NoPO, TglPO, KodeSupp) VALUES ('PO1', '2024-01-01', 'S1');"
           "INSERT INTO tr_pobeli_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv) VALUES "
           "('PO1', 1, 'POA', 24, 'PCS', 1), ('PO1', 2, 'POB', 10, 'PCS', 1)"_s);
    // Lines read as received:open, then the header as ordered:received:open:finished. The casts to
    // DOUBLE drop trailing decimal zeros, so the text shows 34 and not a padded form.
    const QString probe =
        u"SELECT CONCAT_WS('/', (SELECT GROUP_CONCAT(CONCAT(Diterima, ':', SisaPO) ORDER BY ItemPO) FROM tr_pobeli_d "
        "WHERE NoPO = 'PO1'), (SELECT CONCAT_WS(':', CAST(TotalPODipesan AS DOUBLE), CAST(TotalPODiterima AS DOUBLE), CAST(SisaPO AS DOUBLE), POSelesai) "
        "FROM tr_pobeli_m WHERE NoPO = 'PO1'))"_s;
    // The seed names none of these figures, so the database must have filled them in on insert: 24
    // + 10 = 34 ordered and open.
    EXPECT_EQ(testsupport::scalar(c, probe), u"0:24,0:10/34:0:34:Tidak"_s);
    // Two boxes of 12 close the line of 24. The second receipt has a conversion of 0 and still
    // counts as 10, so zero works like 1. Three boxes make 36 received and put the line at 24 - 36
    // = -12, yet the header keeps 10 open: an excess on one line does not offset what another
    // still lacks. Deleting an order line takes its quantity out of the header, 34 down to 10.
    run({
            {"two boxes of twelve against a line of 24",
             u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp) VALUES ('BT', 'PB1', '2024-01-02', 'S1');"
             "INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv) VALUES "
             "('BT', 'PB1', 1, 'PO1', 1, 'POA', 2, 'BOX', 12)"_s,
             u"24:0,0:10/34:24:10:Tidak"_s},
            {"the rest received: the order is finished",
             u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp) VALUES ('BT', 'PB2', '2024-01-03', 'S1');"
             "INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv) VALUES "
             "('BT', 'PB2', 1, 'PO1', 2, 'POB', 10, 'PCS', 0)"_s,
             u"24:0,10:0/34:34:0:Ya"_s},
            {"the order's save writes back stale figures and raises its counter",
             u"UPDATE tr_pobeli_d SET Diterima = 0, SisaPO = 99, UpdatePO = IFNULL(UpdatePO, 0) + 1"_s,
             u"24:0,10:0/34:34:0:Ya"_s},
            {"a purchase cancelled", u"UPDATE tr_beli_m SET TglBatal = '2024-01-04' WHERE NoBeli = 'PB2'"_s,
             u"24:0,0:10/34:24:10:Tidak"_s},
            {"received beyond the order counts nothing open",
             u"UPDATE tr_beli_d SET Jml = 3 WHERE NoBeli = 'PB1'"_s, u"36:-12,0:10/34:36:10:Tidak"_s},
            {"a purchase line deleted", u"DELETE FROM tr_beli_d WHERE NoBeli = 'PB1'"_s,
             u"0:24,0:10/34:0:34:Tidak"_s},
            {"an order line deleted", u"DELETE FROM tr_pobeli_d WHERE NoPO = 'PO1' AND ItemPO = 1"_s,
             u"0:10/10:0:10:Tidak"_s},
        },
        probe);
}

// A source line's returned quantity is the sum of the return lines that name its document and line
// number, leaving out cancelled returns.
TEST_F(OrderCounterTest, ReturnedQuantitiesFollowTheReturnLines)
{
    // Both sales lines carry the same item, so a sum taken by item code instead of line number
    // would give wrong figures.
    db::Connection c(testsupport::paramsFor(database));
    c.exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust) VALUES ('JT', 'RJS', '2024-01-02', 'C1');"
           "INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, Jml, Satuan, Konv) VALUES "
           "('JT', 'RJS', 1, 'RTA', 10, 'PCS', 1), ('JT', 'RJS', 2, 'RTA', 10, 'PCS', 1);"
           "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp) VALUES ('BT', 'RBS', '2024-01-02', 'S1');"
           "INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, Jml, Satuan, Konv) VALUES "
           "('BT', 'RBS', 1, 'RTA', 10, 'PCS', 1)"_s);
    // Returned quantities of the two sales lines, then of the purchase line after the slash.
    const QString probe =
        u"SELECT CONCAT_WS('/', (SELECT GROUP_CONCAT(CAST(Diretur AS DOUBLE) ORDER BY ItemJual) FROM tr_jual_d WHERE NoJual = 'RJS'), "
        "(SELECT Diretur FROM tr_beli_d WHERE NoBeli = 'RBS'))"_s;
    run({
            {"sales and purchase returns saved",
             u"INSERT INTO tr_retjual_m (NoRetJ, TglRetJ, KodeCust, NoJual) VALUES ('RR1', '2024-01-03', 'C1', 'RJS'),"
             " ('RR2', '2024-01-04', 'C1', 'RJS');"
             "INSERT INTO tr_retjual_d (NoRetJ, ItemRetJ, NoJual, ItemJual, KodeBrg, Jml) VALUES "
             "('RR1', 1, 'RJS', 1, 'RTA', 3), ('RR2', 1, 'RJS', 1, 'RTA', 2), ('RR2', 2, 'RJS', 2, 'RTA', 1);"
             "INSERT INTO tr_retbeli_m (NoRetB, TglRetB, KodeSupp, NoBeli) VALUES ('RB1', '2024-01-03', 'S1', 'RBS');"
             "INSERT INTO tr_retbeli_d (NoRetB, ItemRetB, NoBeli, ItemBeli, KodeBrg, Jml) VALUES ('RB1', 1, 'RBS', 1, 'RTA', 4)"_s,
             u"5,1/4"_s},
            {"the source documents' saves write back what they loaded",
             u"UPDATE tr_jual_d SET Diretur = 0, Harga = 7 WHERE NoJual = 'RJS';"
             "UPDATE tr_beli_d SET Diretur = 0, Harga = 7 WHERE NoBeli = 'RBS'"_s,
             u"5,1/4"_s},
            {"a return line moved to another source line",
             u"UPDATE tr_retjual_d SET ItemJual = 2 WHERE NoRetJ = 'RR1'"_s, u"2,4/4"_s},
            {"a return cancelled", u"UPDATE tr_retjual_m SET TglBatal = '2024-01-05' WHERE NoRetJ = 'RR2';"
                                   "UPDATE tr_retbeli_m SET TglBatal = '2024-01-05' WHERE NoRetB = 'RB1'"_s,
             u"0,3/0"_s},
            {"the cancellations taken back", u"UPDATE tr_retjual_m SET TglBatal = NULL WHERE NoRetJ = 'RR2';"
                                             "UPDATE tr_retbeli_m SET TglBatal = '1899-12-30' WHERE NoRetB = 'RB1'"_s,
             u"2,4/4"_s},
            {"return lines deleted", u"DELETE FROM tr_retjual_d WHERE NoRetJ = 'RR1';"
                                     "DELETE FROM tr_retbeli_d WHERE NoRetB = 'RB1'"_s,
             u"2,1/0"_s},
            {"a return deleted with its lines", u"DELETE FROM tr_retjual_m WHERE NoRetJ = 'RR2'"_s, u"0,0/0"_s},
        },
        probe);
}

} // namespace
