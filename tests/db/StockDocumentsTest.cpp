// The stock documents against the real server, one table of steps per
// source: each step is a statement batch as the document's save or delete
// sends it, followed by the stock of the pairs concerned, the document's
// ledger rows and the items' average cost. After every step every stock row
// equals the sum of its ledger rows.

#include "StockChecks.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;
using db::Connection;
using namespace stockchecks;
using testsupport::scalar;

namespace {

using Pairs = std::initializer_list<std::pair<const char *, const char *>>;

// One step of a document's life. The batch runs first, then the checks that are filled in. The
// members hold plain pointers and initializer lists and own nothing, so a step is good only while
// the texts and lists it was built from live. With a table written inside the call of runSteps
// that is until the call returns.
struct Step {
    const char *sql;
    // Expected values are compared as text, with the four decimals the server gives: "48.0000",
    // not "48". The items named here also decide which ones get the document check, so a step with
    // an empty list skips that check.
    Pairs stock;                  // "item/warehouse" -> StockAkhir
    const char *ledger = nullptr; // the document's ledger rows, nullptr: not checked
    // An empty list checks no cost. A step that leaves it out says nothing about whether the cost
    // moved.
    Pairs cost = {};              // item -> HargaAvg
};

// One database serves the whole suite and is not emptied between tests. The tests stay apart
// because each one uses item codes and document numbers of its own; a new test needs its own
// prefix too, or its stock and ledger rows mix with another's.
class StockDocumentsTest : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the name in database is
    // set before params() reads it. A test that runs alone gets a fresh database in the same way.
    static void SetUpTestSuite() { database = testsupport::createBranchDatabase(u"stockdocs"_s); }

    // Builds parameters anew on each call, so a test can open several sessions on the same
    // database, as the reconciliation and the edit against sale tests do.
    static db::ConnectionParams params() { return testsupport::paramsFor(database); }

    // An item of the master at a cost, with an opening stock in GD at that
    // cost (as the item master writes it).
    static void item(Connection &c, const QString &code, double opening = 0, double cost = 0)
    {
        // The code serves as key and as name, which is why %1 stands twice. Both values go into
        // one arg() call: it replaces the markers in a single pass, so a percent sign inside the
        // code is not taken for a marker.
        c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES (%1, %1, 'PCS', %2)"_s.arg(
            c.quote(code), QString::number(cost)));
        // Nothing here writes the stock row: the insert of the opening balance is what brings the
        // stock and its ledger side about. With an opening of 0 no row is stored, and the item
        // starts without stock from this helper, which the tests of a first receipt build on.
        if (opening != 0) {
            c.exec(u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg)"
                   " VALUES (%1, %1, 'GD', 'PCS', 1, %2, %3)"_s.arg(c.quote(code), QString::number(opening),
                                                                   QString::number(cost)));
        }
    }

    // Runs the steps in order on one connection, each starting from the state the one before left,
    // so steps can't be reordered or dropped alone. The source is the line table whose ledger rows
    // are compared and the number is the document's; both hold for the whole call, so a second
    // document needs a call of its own.
    static void runSteps(Connection &c, const char *source, const char *number, std::initializer_list<Step> steps)
    {
        for (const Step &step : steps) {
            // A batch refused by the server throws db::Error, which is not caught here: the test
            // ends at that step instead of comparing the later ones with a state that was never
            // reached.
            c.exec(QString::fromUtf8(step.sql));
            for (const auto &[pair, expected] : step.stock) {
                // The pair must contain a slash, as p[1] is read without a look at the size.
                // "PB-A/GD" gives item PB-A and warehouse GD.
                const QStringList p = QString::fromLatin1(pair).split(u'/');
                EXPECT_EQ(stock(c, p[0], p[1]), QString::fromLatin1(expected)) << step.sql << "\n  -> " << pair;
            }
            // An empty text is not nullptr: "" demands that the document has no ledger rows left,
            // which is how the delete steps are checked.
            if (step.ledger) {
                EXPECT_EQ(ledgerOf(c, QString::fromLatin1(source), QString::fromLatin1(number)),
                          QString::fromLatin1(step.ledger))
                    << step.sql;
            }
            for (const auto &[code, expected] : step.cost) {
                EXPECT_EQ(averageCost(c, QString::fromLatin1(code)), QString::fromLatin1(expected))
                    << step.sql << "\n  -> cost of " << code;
            }
            // Takes no item, so it also notices a pair the step changed without naming it. An
            // empty result means nothing is out of step, and otherwise the failure prints what was
            // found.
            EXPECT_EQ(pairsOutOfStep(c), QString()) << step.sql;
            // Counts the items of the step again from their documents. This finds what the check
            // before can't: a ledger and a stock row that agree with each other but not with the
            // document lines. An item named in two warehouses is checked twice, which does no
            // harm.
            for (const auto &[pair, expected] : step.stock) {
                const QString code = QString::fromLatin1(pair).section(u'/', 0, 0);
                EXPECT_EQ(documentsOutOfStep(c, code), QString()) << step.sql << "\n  -> documents of " << qPrintable(code);
            }
        }
    }

    // Runs a batch that may be refused and returns the server's message, or an empty text when it
    // went through, so the caller can compare both outcomes with one EXPECT_EQ. It does not roll
    // back: a transaction the batch opened before it failed is still open, and the caller has to
    // end it.
    static QString failure(Connection &c, const QString &sql)
    {
        try {
            c.exec(sql);
        } catch (const db::Error &e) {
            return e.message();
        }
        return QString();
    }

    // Set once by SetUpTestSuite and read through params(). Inline lets the static member be
    // defined inside the class.
    static inline QString database;
};

// --- script documents: StockBefore / StockAfter ------------------------------

TEST_F(StockDocumentsTest, PurchaseSaveEditCancelAndDeleteScripts)
{
    Connection c(params());
    // The opening of 12 at 80 gives the averages a known start: whenever the purchase is cancelled
    // or deleted, PB-A must come back to exactly 12 pieces at 80.
    item(c, u"PB-A"_s, 12, 80);
    item(c, u"PB-B"_s);
    // The first save takes 3 boxes of 12, so 36 pieces at 100 less 10 percent, which is 90; with 5
    // x 50 for PB-B the header value is 3240 + 250 = 3490. The edit makes it 2 x 12 = 24 pieces at
    // 110, and (12 x 80 + 24 x 110) / 36 = 100. Cancelling takes the 24 out again and leaves 12 at
    // 80, and clearing the date brings back 36 at 100.
    runSteps(
        c, "tr_beli_d", "B0001",
        {
            {"START TRANSACTION; CALL CekTglPosting('2024-03-05'); CALL StockBefore(\"Pembelian\",\"B0001\");"
             "INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,NamaSupp) VALUES ('BT','B0001','2024-03-05','S1','PT SUMBER');"
             "INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Satuan,Konv,Harga,Disc) VALUES"
             " ('BT','B0001',1,'PB-A','GD',3,'BOX',12,100,10),('BT','B0001',2,'PB-B','GD2',5,'PCS',1,50,0);"
             "UPDATE tr_beli_m SET Nilai = 3490, Sisa = 3490 WHERE NoBeli = 'B0001';"
             "CALL StockAfter(\"Pembelian\",\"B0001\"); COMMIT",
             {{"PB-A/GD", "48.0000"}, {"PB-B/GD2", "5.0000"}},
             "D1 1 PB-A GD 2024-03-05 D 36.0000; D1 2 PB-B GD2 2024-03-05 D 5.0000",
             // (12 x 80 + 36 x 90) / 48; the first receipt of an item sets its cost
             {{"PB-A", "87.5000"}, {"PB-B", "50.0000"}}},
            // edit: a new date, a changed line
            {"START TRANSACTION; CALL CekTglPosting('2024-03-06'); CALL StockBefore(\"Pembelian\",\"B0001\");"
             "UPDATE tr_beli_m SET TglBeli = '2024-03-06' WHERE NoBeli = 'B0001';"
             "UPDATE tr_beli_d SET Jml = 2, Harga = 110, Disc = 0 WHERE NoBeli = 'B0001' AND ItemBeli = 1;"
             "CALL StockAfter(\"Pembelian\",\"B0001\"); COMMIT",
             {{"PB-A/GD", "36.0000"}, {"PB-B/GD2", "5.0000"}},
             "D1 1 PB-A GD 2024-03-06 D 24.0000; D1 2 PB-B GD2 2024-03-06 D 5.0000",
             // the old receipt taken back exactly (80), the new one averaged in
             {{"PB-A", "100.0000"}, {"PB-B", "50.0000"}}},
            // a cancellation keeps the rows and reverses them on its date
            {"UPDATE tr_beli_m SET TglBatal = '2024-03-20 09:00:00' WHERE NoBeli = 'B0001'",
             {{"PB-A/GD", "12.0000"}, {"PB-B/GD2", "0.0000"}},
             "D1 1 PB-A GD 2024-03-06 D 24.0000; D1 2 PB-B GD2 2024-03-06 D 5.0000; "
             "KX1 1 PB-A GD 2024-03-20 K 24.0000; KX1 2 PB-B GD2 2024-03-20 K 5.0000",
             {{"PB-A", "80.0000"}}},
            {"UPDATE tr_beli_m SET TglBatal = NULL WHERE NoBeli = 'B0001'",
             {{"PB-A/GD", "36.0000"}, {"PB-B/GD2", "5.0000"}},
             "D1 1 PB-A GD 2024-03-06 D 24.0000; D1 2 PB-B GD2 2024-03-06 D 5.0000",
             {{"PB-A", "100.0000"}}},
            // the line delete lowers the stock row itself and calls no stock
            // routine: the stock still goes down once
            {"START TRANSACTION; CALL CekTglPosting('2024-03-06');"
             "UPDATE tm_stockbrg SET StockAkhir = IFNULL(StockAkhir,0) - 5*1 WHERE KodeBrg = 'PB-B' AND KodeGd = 'GD2';"
             "DELETE FROM tr_beli_d WHERE NoBeli = 'B0001' AND ItemBeli = 2;"
             "UPDATE tr_beli_m SET Nilai = 2640, Sisa = 2640 WHERE NoBeli = 'B0001'; COMMIT",
             {{"PB-A/GD", "36.0000"}, {"PB-B/GD2", "0.0000"}},
             "D1 1 PB-A GD 2024-03-06 D 24.0000"},
            // the whole delete
            {"START TRANSACTION; CALL CekTglPosting('2024-03-06'); CALL StockBefore(\"Pembelian\",\"B0001\");"
             "DELETE FROM tr_beli_d WHERE NoBeli = 'B0001'; DELETE FROM tr_beli_m WHERE NoBeli = 'B0001'; COMMIT",
             {{"PB-A/GD", "12.0000"}, {"PB-B/GD2", "0.0000"}},
             "",
             {{"PB-A", "80.0000"}}},
        });
}

// A purchase return is posted by the routines when it is saved, but its deletes call none of them.
// The steps delete the line and then the header, save the same number again, cancel it and delete
// the header alone, and the stock has to be right after each.
TEST_F(StockDocumentsTest, PurchaseReturnScriptsAndItsDeletesWithoutRoutines)
{
    Connection c(params());
    item(c, u"RB-A"_s, 20, 50);
    // Kept in a variable because the same batch runs twice, before and after the deletes. The line
    // is inserted without an upsert, so the second run works only because the first line is gone
    // by then. It moves 2 boxes of 6, so 12 of the 20 pieces leave and 8 remain.
    const char *save =
        "START TRANSACTION; CALL CekTglPosting('2024-03-07'); CALL StockBefore(\"ReturBeli\",\"R0001\");"
        "INSERT INTO tr_retbeli_m (TransRetB,NoRetB,TglRetB,KodeSupp,TRansBeli,NoBeli) VALUES ('RB','R0001','2024-03-07','S1','BT','B0009')"
        " ON DUPLICATE KEY UPDATE TglRetB = VALUES(TglRetB);"
        "INSERT INTO tr_retbeli_d (TransRetB,NoRetB,ItemRetB,TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Satuan,Harga,Konv)"
        " VALUES ('RB','R0001',1,'BT','B0009',1,'RB-A','GD',2,'BOX',300,6);"
        "CALL StockAfter(\"ReturBeli\",\"R0001\"); COMMIT";
    // The cancellation adds a second ledger row of 12 on its own date, so the stock is already
    // back at 20 when the header is deleted. That delete must remove both rows and leave 20;
    // taking back only the first row would give 32.
    runSteps(c, "tr_retbeli_d", "R0001",
             {
                 {save, {{"RB-A/GD", "8.0000"}}, "K1 1 RB-A GD 2024-03-07 K 12.0000", {{"RB-A", "50.0000"}}},
                 // both deletes of the return call no stock routine
                 {"START TRANSACTION; DELETE FROM tr_retbeli_d WHERE NoRetB = 'R0001' AND ItemRetB = 1; COMMIT",
                  {{"RB-A/GD", "20.0000"}}, ""},
                 {"DELETE FROM tr_retbeli_m WHERE NoRetB = 'R0001'", {{"RB-A/GD", "20.0000"}}, ""},
                 {save, {{"RB-A/GD", "8.0000"}}, "K1 1 RB-A GD 2024-03-07 K 12.0000"},
                 {"UPDATE tr_retbeli_m SET TglBatal = '2024-03-08' WHERE NoRetB = 'R0001'", {{"RB-A/GD", "20.0000"}},
                  "K1 1 RB-A GD 2024-03-07 K 12.0000; DX1 1 RB-A GD 2024-03-08 D 12.0000", {{"RB-A", "50.0000"}}},
                 // a header deleted with its lines left takes them with it
                 {"DELETE FROM tr_retbeli_m WHERE NoRetB = 'R0001'", {{"RB-A/GD", "20.0000"}}, ""},
             });
    // The empty ledger of the last step shows only that the postings are gone. This count shows
    // that the lines themselves went with their header.
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tr_retbeli_d WHERE NoRetB = 'R0001'"_s), u"0"_s);
}

TEST_F(StockDocumentsTest, WholesaleInvoiceScriptsUseTheFactorOfEachLine)
{
    Connection c(params());
    item(c, u"JT-A"_s, 50, 40);
    // Two lines of one item with different factors: 2 x 12 + 1 x 1 = 25 pieces leave the 50.
    // Deleting the second line gives 26. A cancel date of 1899-12-30 counts as no cancellation,
    // just as NULL does elsewhere, so the stock drops from 50 to 26 again. The average stays at 40
    // where it is checked, whatever the sales price of the line.
    runSteps(
        c, "tr_jual_d", "J0001",
        {
            // a line of 2 boxes of 12 (also when drawn from a sales order) moves 24
            {"START TRANSACTION; CALL CekTglPosting('2024-03-08'); CALL StockBefore(\"Penjualan\",\"J0001\");"
             "INSERT INTO tr_jual_m (TransJual,NoJual,TglJual,KodeCust,NamaCust) VALUES ('JT','J0001','2024-03-08','C1','TOKO ABC');"
             "INSERT INTO tr_jual_d (TransJual,NoJual,ItemJual,NOPO,ItemPO,KodeBrg,KodeGd,Jml,Satuan,Konv,Harga,HargaAvg) VALUES"
             " ('JT','J0001',1,'SO1',1,'JT-A','GD',2,'BOX',12,600,480),('JT','J0001',2,NULL,NULL,'JT-A','GD',1,'PCS',1,55,40);"
             "CALL StockAfter(\"Penjualan\",\"J0001\"); COMMIT",
             {{"JT-A/GD", "25.0000"}},
             "K6 1 JT-A GD 2024-03-08 K 24.0000; K6 2 JT-A GD 2024-03-08 K 1.0000",
             {{"JT-A", "40.0000"}}},
            // the line delete of the invoice runs inside the bracket
            {"START TRANSACTION; CALL CekTglPosting('2024-03-08'); CALL StockBefore(\"Penjualan\",\"J0001\");"
             "DELETE FROM tr_jual_d WHERE NoJual = 'J0001' AND ItemJual = 2;"
             "CALL StockAfter(\"Penjualan\",\"J0001\"); COMMIT",
             {{"JT-A/GD", "26.0000"}},
             "K6 1 JT-A GD 2024-03-08 K 24.0000"},
            {"UPDATE tr_jual_m SET TglBatal = '2024-03-09' WHERE NoJual = 'J0001'", {{"JT-A/GD", "50.0000"}},
             "K6 1 JT-A GD 2024-03-08 K 24.0000; DX6 1 JT-A GD 2024-03-09 D 24.0000", {{"JT-A", "40.0000"}}},
            {"UPDATE tr_jual_m SET TglBatal = '1899-12-30' WHERE NoJual = 'J0001'", {{"JT-A/GD", "26.0000"}},
             "K6 1 JT-A GD 2024-03-08 K 24.0000"},
            // re-dating outside a save follows too
            {"UPDATE tr_jual_m SET TglJual = '2024-03-10 00:00:00', Sisa = 0 WHERE NoJual = 'J0001'",
             {{"JT-A/GD", "26.0000"}}, "K6 1 JT-A GD 2024-03-10 K 24.0000"},
            {"START TRANSACTION; CALL CekTglPosting('2024-03-10'); CALL StockBefore(\"Penjualan\",\"J0001\");"
             "DELETE FROM tr_jual_d WHERE NoJual = 'J0001'; DELETE FROM tr_jual_m WHERE NoJual = 'J0001'; COMMIT",
             {{"JT-A/GD", "50.0000"}}, ""},
        });
}

// Goods that come back are valued at the cost stored on the invoice line, not at today's average.
// The test makes the two differ, so a mix-up would show in the item's cost.
TEST_F(StockDocumentsTest, SalesReturnComesBackAtTheCostTheInvoiceLineLeftWith)
{
    Connection c(params());
    item(c, u"RJ-A"_s, 10, 40);
    // The invoice takes 1 x 6 pieces out at 240 for the box, which is 40 each. The average is
    // raised to 60 only after the posting, so the line keeps 40 while the item stands at 60.
    // StockBefore is not needed here, as the document is new and has nothing to take back.
    c.exec(u"INSERT INTO tr_jual_m (TransJual,NoJual,TglJual) VALUES ('JT','J0002','2024-03-08');"
           "INSERT INTO tr_jual_d (TransJual,NoJual,ItemJual,KodeBrg,KodeGd,Jml,Konv,HargaAvg) VALUES ('JT','J0002',1,'RJ-A','GD',1,6,240);"
           "CALL StockAfter(\"Penjualan\",\"J0002\"); UPDATE tm_barang SET HargaAvg = 60 WHERE KodeBrg = 'RJ-A'"_s);
    // The averages below are worked out from these 4 remaining pieces, so a wrong start is
    // reported here first and not as a wrong cost later.
    EXPECT_EQ(stock(c, u"RJ-A"_s, u"GD"_s), u"4.0000"_s);
    // After the return the item holds 10 pieces worth 4 x 60 + 6 x 40 = 480. Cancelling or
    // deleting the return takes out the same 6 at 40, and (480 - 240) / 4 = 60 is the average from
    // before. Taking them out at the current 48 would leave 48 instead.
    runSteps(
        c, "tr_retjual_d", "RJ0001",
        {
            // One box back, as the return form stores it (factor 1, counted in
            // the invoice line's unit): the invoice line's factor 6 brings 6
            // pieces back at 240 / 6 each, (4 x 60 + 6 x 40) / 10.
            {"START TRANSACTION; CALL CekTglPosting('2024-03-09'); CALL StockBefore(\"ReturJual\",\"RJ0001\");"
             "INSERT INTO tr_retjual_m (TransRetJ,NoRetJ,TglRetJ,TRansJual,NoJual) VALUES ('RJ','RJ0001','2024-03-09','JT','J0002');"
             "INSERT INTO tr_retjual_d (TransRetJ,NoRetJ,ItemRetJ,TransJual,NoJual,ItemJual,KodeBrg,KodeGd,Jml,Satuan,Konv,HargaAVG)"
             " VALUES ('RJ','RJ0001',1,'JT','J0002',1,'RJ-A','GD',1,'BOX',1,240);"
             "CALL StockAfter(\"ReturJual\",\"RJ0001\"); COMMIT",
             {{"RJ-A/GD", "10.0000"}}, "D7 1 RJ-A GD 2024-03-09 D 6.0000", {{"RJ-A", "48.0000"}}},
            {"UPDATE tr_retjual_m SET TglBatal = '2024-03-10' WHERE NoRetJ = 'RJ0001'", {{"RJ-A/GD", "4.0000"}},
             "D7 1 RJ-A GD 2024-03-09 D 6.0000; KX7 1 RJ-A GD 2024-03-10 K 6.0000", {{"RJ-A", "60.0000"}}},
            {"UPDATE tr_retjual_m SET TglBatal = NULL WHERE NoRetJ = 'RJ0001'", {{"RJ-A/GD", "10.0000"}},
             "D7 1 RJ-A GD 2024-03-09 D 6.0000", {{"RJ-A", "48.0000"}}},
            {"START TRANSACTION; CALL CekTglPosting('2024-03-09'); CALL StockBefore(\"ReturJual\",\"RJ0001\");"
             "DELETE FROM tr_retjual_d WHERE NoRetJ = 'RJ0001'; DELETE FROM tr_retjual_m WHERE NoRetJ = 'RJ0001'; COMMIT",
             {{"RJ-A/GD", "4.0000"}}, "", {{"RJ-A", "60.0000"}}},
        });
}

// A correction works in either direction, and the edit turns one that adds stock into one that
// takes it away. Its ledger row has to change from D3 to K3 rather than get a second row beside
// it.
TEST_F(StockDocumentsTest, StockCorrectionScripts)
{
    Connection c(params());
    item(c, u"KR-A"_s, 10, 100);
    // Adding 5 at 130 gives (10 x 100 + 5 x 130) / 15 = 110. The edit first takes these 5 back,
    // which restores 10 at 100, and then takes 4 out, so 6 remain and the cost is 100 again. The
    // delete runs StockBefore without StockAfter, since no document is left to post, and ends at
    // 10.
    runSteps(
        c, "tr_koreksistc_d", "KR2400001",
        {
            {"START TRANSACTION; CALL CekTglPosting('2024-03-09'); CALL StockBefore(\"Koreksi\",\"KR2400001\");"
             "INSERT INTO tr_koreksistc_m (NoKoreksi,TglKoreksi,KodePerk,KodeGDKoreksi,JenisKoreksi,Keterangan)"
             " VALUES ('KR2400001','2024-03-09','113001','GD','Tambah','OPNAME');"
             "INSERT INTO tr_koreksistc_d (NoKoreksi,ItemDet,KodeBrg,JmlSebelum,SelisihLebih,SelisihKurang,JmlSesudah,Harga,Konv,KodeGd)"
             " VALUES ('KR2400001',1,'KR-A',10,5,0,15,130,1,'GD');"
             "CALL StockAfter(\"Koreksi\",\"KR2400001\"); COMMIT",
             {{"KR-A/GD", "15.0000"}},
             "D3 1 KR-A GD 2024-03-09 D 5.0000",
             {{"KR-A", "110.0000"}}},
            {"START TRANSACTION; CALL StockBefore(\"Koreksi\",\"KR2400001\");"
             "UPDATE tr_koreksistc_m SET JenisKoreksi = 'Kurang' WHERE NoKoreksi = 'KR2400001';"
             "UPDATE tr_koreksistc_d SET SelisihLebih = 0, SelisihKurang = 4, JmlSesudah = 6 WHERE NoKoreksi = 'KR2400001';"
             "CALL StockAfter(\"Koreksi\",\"KR2400001\"); COMMIT",
             {{"KR-A/GD", "6.0000"}},
             "K3 1 KR-A GD 2024-03-09 K 4.0000",
             {{"KR-A", "100.0000"}}},
            {"START TRANSACTION; CALL StockBefore(\"Koreksi\",\"KR2400001\");"
             "DELETE FROM tr_koreksistc_d WHERE NoKoreksi = 'KR2400001'; DELETE FROM tr_koreksistc_m WHERE NoKoreksi = 'KR2400001';"
             "COMMIT",
             {{"KR-A/GD", "10.0000"}}, ""},
        });
}

// Each source has one writer: the line tables of StockBefore/StockAfter have
// no trigger that posts a written or changed line (only the delete safety
// net and the cost fill), and every triggered line table posts on all three.
// The order and return counters (triggers named pes_...) move no stock.
TEST_F(StockDocumentsTest, EachLineTableHasOneWriter)
{
    Connection c(params());
    // GROUP_CONCAT over no rows is NULL, so IFNULL turns a table without triggers into an empty
    // text. The fixed order makes the list comparable, and two triggers on the same event would
    // appear twice and fail the test. The backslash makes the underscore in the LIKE pattern
    // literal; without it the underscore would stand for any one character.
    const QString events = u"SELECT IFNULL(GROUP_CONCAT(CONCAT(ACTION_TIMING, ' ', EVENT_MANIPULATION)"
                           " ORDER BY ACTION_TIMING, EVENT_MANIPULATION SEPARATOR ', '), '') FROM information_schema.TRIGGERS"
                           " WHERE EVENT_OBJECT_SCHEMA = DATABASE() AND EVENT_OBJECT_TABLE = :t AND TRIGGER_NAME NOT LIKE 'pes\\_%'"_s;
    struct Case {
        const char *table;
        const char *triggers;
    };
    // A new line table or trigger has to be entered here. A table posted by the routines may not
    // have AFTER INSERT or AFTER UPDATE, or its lines would be posted twice: once by the trigger
    // and once by StockAfter. BEFORE INSERT marks the four tables whose lines get a cost filled
    // in.
    const Case cases[] = {
        {"tr_beli_d", "AFTER DELETE"},
        {"tr_retbeli_d", "AFTER DELETE"},
        {"tr_jual_d", "AFTER DELETE, BEFORE INSERT"},
        {"tr_retjual_d", "AFTER DELETE"},
        {"tr_koreksistc_d", "AFTER DELETE"},
        {"tr_jualr_d", "AFTER DELETE, AFTER INSERT, AFTER UPDATE, BEFORE INSERT"},
        {"tr_buanggd_d", "AFTER DELETE, AFTER INSERT, AFTER UPDATE"},
        {"tr_pindahgd_d", "AFTER DELETE, AFTER INSERT, AFTER UPDATE"},
        {"tr_hasilproduksi_d", "AFTER DELETE, AFTER INSERT, AFTER UPDATE"},
        {"tr_bbkeluar_d", "AFTER DELETE, AFTER INSERT, AFTER UPDATE, BEFORE INSERT"},
        {"tr_jualrakitan_d", "AFTER DELETE, AFTER INSERT, AFTER UPDATE, BEFORE INSERT"},
        {"tr_retjualrakitan_d", "AFTER DELETE, AFTER INSERT, AFTER UPDATE"},
    };
    for (const Case &k : cases) {
        // The table name is bound as the value of :t, which is possible because the query compares
        // it with a column and does not use it as an identifier.
        EXPECT_EQ(scalar(c, events, {{u"t"_s, QString::fromLatin1(k.table)}}), QString::fromLatin1(k.triggers)) << k.table;
    }
}

// --- statement-by-statement documents: row triggers --------------------------

TEST_F(StockDocumentsTest, DamagedGoodsLines)
{
    Connection c(params());
    item(c, u"RS-A"_s, 30, 10);
    // No step calls a routine: inserting, changing and deleting rows has to move the stock alone.
    // 2 boxes of 6 take 12 from 30, and the change to one box leaves 24. The cancellation gives
    // the 6 back under its own date, so deleting the cancelled document removes both rows and the
    // stock stays at 30.
    runSteps(c, "tr_buanggd_d", "BR24000001",
             {
                 {"INSERT INTO tr_buanggd_m (NoBuangGd,TglBuangGd,Keterangan) VALUES ('BR24000001','2024-03-10','PECAH');"
                  "INSERT INTO tr_buanggd_d (NoBuangGd,ItemDet,KodeBrg,KodeGdAsal,Jumlah,Satuan,Konv,Harga)"
                  " VALUES ('BR24000001',1,'RS-A','GD',2,'BOX',6,60)",
                  {{"RS-A/GD", "18.0000"}}, "KB 1 RS-A GD 2024-03-10 K 12.0000", {{"RS-A", "10.0000"}}},
                 {"UPDATE tr_buanggd_d SET Jumlah = 1 WHERE NoBuangGd = 'BR24000001'", {{"RS-A/GD", "24.0000"}},
                  "KB 1 RS-A GD 2024-03-10 K 6.0000"},
                 {"UPDATE tr_buanggd_m SET TglBatal = '2024-03-11' WHERE NoBuangGd = 'BR24000001'",
                  {{"RS-A/GD", "30.0000"}}, "KB 1 RS-A GD 2024-03-10 K 6.0000; DXB 1 RS-A GD 2024-03-11 D 6.0000"},
                 {"DELETE FROM tr_buanggd_m WHERE NoBuangGd = 'BR24000001'", {{"RS-A/GD", "30.0000"}}, ""},
             });
}

// A transfer has two sides, and each line must post both of them: out of one warehouse and into
// the other by the same quantity. The item's total and its average cost therefore stay the same.
TEST_F(StockDocumentsTest, WarehouseTransferLinesAndTheirCancellation)
{
    Connection c(params());
    item(c, u"MG-A"_s, 40, 25);
    // 3 x 4 = 12 pieces go from GD to GD01. Both rows carry the code K11, and the letter after the
    // date tells the sides apart: K lowers, D raises. The third step clears the cancellation and
    // changes the target in one batch, so GD01 has to end at 0 and GD02 at 12, with nothing left
    // behind in the old target.
    runSteps(c, "tr_pindahgd_d", "2403100001",
             {
                 {"INSERT INTO tr_pindahgd_m (NoPindahGd,TglPindahGd,KodeGDAsal,KodeGDTujuan) VALUES ('2403100001','2024-03-10','GD','GD01');"
                  "INSERT INTO tr_pindahgd_d (NoPindahGd,ItemDet,KodeBrg,KodeGdAsal,KodeGdTujuan,Jumlah,Satuan,Konv)"
                  " VALUES ('2403100001',1,'MG-A','GD','GD01',3,'BOX',4)",
                  {{"MG-A/GD", "28.0000"}, {"MG-A/GD01", "12.0000"}},
                  "K11 1 MG-A GD 2024-03-10 K 12.0000; K11 1 MG-A GD01 2024-03-10 D 12.0000",
                  {{"MG-A", "25.0000"}}},
                 // a cancelled transfer moves nothing back and forth
                 {"UPDATE tr_pindahgd_m SET TglBatal = '2024-03-12' WHERE NoPindahGd = '2403100001'",
                  {{"MG-A/GD", "40.0000"}, {"MG-A/GD01", "0.0000"}},
                  "K11 1 MG-A GD 2024-03-10 K 12.0000; K11 1 MG-A GD01 2024-03-10 D 12.0000; "
                  "DX11 1 MG-A GD 2024-03-12 D 12.0000; KX11 1 MG-A GD01 2024-03-12 K 12.0000",
                  {{"MG-A", "25.0000"}}},
                 {"UPDATE tr_pindahgd_m SET TglBatal = NULL WHERE NoPindahGd = '2403100001';"
                  "UPDATE tr_pindahgd_d SET KodeGdTujuan = 'GD02' WHERE NoPindahGd = '2403100001'",
                  {{"MG-A/GD", "28.0000"}, {"MG-A/GD01", "0.0000"}, {"MG-A/GD02", "12.0000"}}},
                 {"DELETE FROM tr_pindahgd_d WHERE NoPindahGd = '2403100001'",
                  {{"MG-A/GD", "40.0000"}, {"MG-A/GD02", "0.0000"}}, ""},
             });
}

// A production result posts from two tables: its lines take the materials out, and its header
// brings the finished item in at the header's value divided by the quantity produced.
TEST_F(StockDocumentsTest, ProductionMaterialsGoOutAndTheFinishedItemComesInAtItsCost)
{
    Connection c(params());
    item(c, u"PR-M"_s, 100, 10);
    item(c, u"PR-F"_s);
    // The header comes in at 200 / 5 = 40 a piece, and the purchase of 5 at 60 makes the average
    // (200 + 300) / 10 = 50. The edit replaces the old result by 5 pieces worth 250, so (300 +
    // 250) / 10 = 55. Deleting it leaves the 5 purchased pieces at 60, and the material comes back
    // to 100.
    runSteps(c, "tr_hasilproduksi_d", "2403100002",
             {
                 {"INSERT INTO tr_hasilproduksi_m (TransProd,NoProduksi,TglProduksi,KodeProduk,NamaProduk,Nilai,JmlProduksi,KodeGD)"
                  " VALUES ('HP','2403100002','2024-03-10','PR-F','ROTI',0,0,'GD');"
                  "INSERT INTO tr_hasilproduksi_d (TransProd,NoProduksi,ItemBrg,KodeBrg,KodeGd,Harga,Konv,Total,Jml)"
                  " VALUES ('HP','2403100002',1,'PR-M','GD',10,1,200,20)",
                  {{"PR-M/GD", "80.0000"}}, "K2 1 PR-M GD 2024-03-10 K 20.0000", {{"PR-M", "10.0000"}}},
                 {"UPDATE tr_hasilproduksi_m SET Nilai = 200, JmlProduksi = 5 WHERE NoProduksi = '2403100002'",
                  {{"PR-M/GD", "80.0000"}, {"PR-F/GD", "5.0000"}}, nullptr, {{"PR-F", "40.0000"}}},
                 // a purchase of the finished item moves its cost, not its production cost
                 {"INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli) VALUES ('BT','PR01','2024-03-10');"
                  "INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Konv,Harga) VALUES ('BT','PR01',1,'PR-F','GD',5,1,60);"
                  "CALL StockAfter(\"Pembelian\",\"PR01\")",
                  {{"PR-F/GD", "10.0000"}}, nullptr, {{"PR-F", "50.0000"}}},
                 {"UPDATE tr_hasilproduksi_d SET Jml = 25, Total = 250 WHERE NoProduksi = '2403100002';"
                  "UPDATE tr_hasilproduksi_m SET Nilai = 250, TglProduksi = '2024-03-11' WHERE NoProduksi = '2403100002'",
                  {{"PR-M/GD", "75.0000"}, {"PR-F/GD", "10.0000"}}, "K2 1 PR-M GD 2024-03-11 K 25.0000",
                  {{"PR-F", "55.0000"}}},
                 {"DELETE FROM tr_hasilproduksi_m WHERE NoProduksi = '2403100002'",
                  {{"PR-M/GD", "100.0000"}, {"PR-F/GD", "5.0000"}}, "", {{"PR-F", "60.0000"}}},
             });
    // The finished item's ledger rows are kept under the header table and not under the line table
    // given to runSteps, so the steps above never compare them. Here they are asked for separately
    // and must be gone with the document.
    EXPECT_EQ(ledgerOf(c, u"tr_hasilproduksi_m"_s, u"2403100002"_s), QString());
    // the production cost moves with production results only: the first
    // result set it to 40, the purchase at 60 left it, the re-posted and
    // deleted result were taken back exactly
    EXPECT_EQ(scalar(c, u"SELECT CAST(HargaAVGProd AS CHAR) FROM tm_barang WHERE KodeBrg = 'PR-F'"_s), u"40.0000"_s);
}

TEST_F(StockDocumentsTest, RawMaterialIssueLines)
{
    Connection c(params());
    item(c, u"BB-A"_s, 10, 7);
    // 2 packs of 3 take 6 of the 10 pieces out, and the line's 21 is the cost of a whole pack, 3 x
    // 7. The second step changes only the header's date: the ledger row has to follow to the new
    // day with the stock unchanged at 4. Deleting the header alone gives the 6 back.
    runSteps(c, "tr_bbkeluar_d", "240310001",
             {
                 {"INSERT INTO tr_bbKeluar_m (Transbb,Nobb,Tglbb,KodeBeban) VALUES ('BB','240310001','2024-03-10','510001');"
                  "INSERT INTO tr_bbKeluar_d (Transbb,Nobb,Itembb,KodeBrg,KodeGd,Jml,Satuan,Konv,HargaAvg)"
                  " VALUES ('BB','240310001',1,'BB-A','GD',2,'PAK',3,21)",
                  {{"BB-A/GD", "4.0000"}}, "K15 1 BB-A GD 2024-03-10 K 6.0000", {{"BB-A", "7.0000"}}},
                 {"UPDATE tr_bbKeluar_m SET Tglbb = '2024-03-12' WHERE Nobb = '240310001'", {{"BB-A/GD", "4.0000"}},
                  "K15 1 BB-A GD 2024-03-12 K 6.0000"},
                 {"DELETE FROM tr_bbKeluar_m WHERE Nobb = '240310001'", {{"BB-A/GD", "10.0000"}}, ""},
             });
}

TEST_F(StockDocumentsTest, KitSaleAndItsReturnAtTheCostTheGoodsLeftWith)
{
    Connection c(params());
    item(c, u"KT-A"_s, 10, 20);
    // The sale has to be stored first, because the return below refers to its line and takes its
    // cost from there. The line gives no factor, and its quantity of 4 moves 4 pieces.
    runSteps(c, "tr_jualrakitan_d", "RK0001",
             {
                 {"INSERT INTO tr_jualrakitan_m (TransJual,NoJual,TglJual,NamaCust) VALUES ('RK','RK0001','2024-03-10','TOKO');"
                  "INSERT INTO tr_jualrakitan_d (TransJual,NoJual,ItemJual,KodeBrg,KodeGd,Jml,HargaAvg) VALUES"
                  " ('RK','RK0001',1,'KT-A','GD',4,20)",
                  {{"KT-A/GD", "6.0000"}}, "K8 1 KT-A GD 2024-03-10 K 4.0000", {{"KT-A", "20.0000"}}},
             });
    // Moves the average away from the 20 the goods left with. Without this the return would give
    // 20 under either rule and the test would prove nothing.
    c.exec(u"UPDATE tm_barang SET HargaAvg = 30 WHERE KodeBrg = 'KT-A'"_s);
    // The cancellation must take the 2 pieces out at 20 as well: (8 x 27.5 - 2 x 20) / 6 = 30. At
    // the current average of 27.5 they would leave the cost at 27.5.
    runSteps(c, "tr_retjualrakitan_d", "RR0001",
             {
                 // (6 x 30 + 2 x 20) / 8
                 {"INSERT INTO tr_retjualrakitan_m (TransRetJ,NoRetJ,TglRetJ,TransJual,NoJual) VALUES ('RR','RR0001','2024-03-11','RK','RK0001');"
                  "INSERT INTO tr_retjualrakitan_d (TransRetJ,NoRetJ,ItemRetJ,TransJual,NoJual,ItemJual,KodeBrg,KodeGd,Jml)"
                  " VALUES ('RR','RR0001',1,'RK','RK0001',1,'KT-A','GD',2)",
                  {{"KT-A/GD", "8.0000"}}, "D9 1 KT-A GD 2024-03-11 D 2.0000", {{"KT-A", "27.5000"}}},
                 {"UPDATE tr_retjualrakitan_m SET TglBatal = '2024-03-12' WHERE NoRetJ = 'RR0001'", {{"KT-A/GD", "6.0000"}},
                  "D9 1 KT-A GD 2024-03-11 D 2.0000; KX9 1 KT-A GD 2024-03-12 K 2.0000", {{"KT-A", "30.0000"}}},
                 {"DELETE FROM tr_retjualrakitan_m WHERE NoRetJ = 'RR0001'", {{"KT-A/GD", "6.0000"}}, ""},
             });
    // Back to the sale in a call of its own, because the ledger check is tied to one source and
    // number. The return is deleted by now, so the stock is 6 and the cancelled sale brings it to
    // 10.
    runSteps(c, "tr_jualrakitan_d", "RK0001",
             {
                 {"UPDATE tr_jualrakitan_m SET TglBatal = '2024-03-13' WHERE NoJual = 'RK0001'", {{"KT-A/GD", "10.0000"}},
                  "K8 1 KT-A GD 2024-03-10 K 4.0000; DX8 1 KT-A GD 2024-03-13 D 4.0000"},
                 {"DELETE FROM tr_jualrakitan_m WHERE NoJual = 'RK0001'", {{"KT-A/GD", "10.0000"}}, ""},
             });
}

// --- average cost ---------------------------------------------------------------

TEST_F(StockDocumentsTest, AReceiptMovesTheAverageAnIssueNeverDoes)
{
    Connection c(params());
    // No opening and no cost, so the first purchase alone sets the average.
    item(c, u"AV-A"_s);
    // Builds the batch of a purchase with one line and factor 1, so quantity and price go straight
    // into the average. The number stands in several places of the text, and arg() fills every %1
    // with it.
    auto purchase = [](const char *no, const char *qty, const char *price) {
        return QString::fromLatin1(
                   "START TRANSACTION; CALL StockBefore(\"Pembelian\",\"%1\");"
                   "INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli) VALUES ('BT','%1','2024-04-01');"
                   "INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Konv,Harga) VALUES ('BT','%1',1,'AV-A','GD',%2,1,%3);"
                   "CALL StockAfter(\"Pembelian\",\"%1\"); COMMIT")
            .arg(QString::fromLatin1(no), QString::fromLatin1(qty), QString::fromLatin1(price));
    };
    // A step keeps only a pointer to its text, so the three batches need owners that live until
    // runSteps is done. Calling constData() on a temporary held by nothing would leave the table
    // with dangling pointers.
    const QByteArray first = purchase("AV01", "10", "100").toUtf8();
    const QByteArray second = purchase("AV02", "10", "200").toUtf8();
    const QByteArray third = purchase("AV03", "10", "80").toUtf8();
    // The averages are (10 x 100 + 10 x 200) / 20 = 150, then 100 again once the second receipt is
    // taken back at its own 200. In the last step 5 pieces are missing: averaging on would give
    // (-5 x 100 + 10 x 80) / 5 = 60, but the receipt's price of 80 has to become the cost. Only
    // the delete of AV02 checks the ledger, as that is the number this call is bound to.
    runSteps(c, "tr_beli_d", "AV02",
             {
                 {first.constData(), {{"AV-A/GD", "10.0000"}}, nullptr, {{"AV-A", "100.0000"}}},
                 {second.constData(), {{"AV-A/GD", "20.0000"}}, nullptr, {{"AV-A", "150.0000"}}},
                 // a sale leaves at the average and does not move it
                 {"INSERT INTO tr_bbKeluar_d (Transbb,Nobb,Itembb,KodeBrg,KodeGd,Jml,Konv) VALUES ('BB','AV9',1,'AV-A','GD',4,1)",
                  {{"AV-A/GD", "16.0000"}}, nullptr, {{"AV-A", "150.0000"}}},
                 {"DELETE FROM tr_bbKeluar_d WHERE Nobb = 'AV9'", {{"AV-A/GD", "20.0000"}}, nullptr, {{"AV-A", "150.0000"}}},
                 // the second receipt undone: back to the first one's cost
                 {"START TRANSACTION; CALL StockBefore(\"Pembelian\",\"AV02\"); DELETE FROM tr_beli_m WHERE NoBeli = 'AV02'; COMMIT",
                  {{"AV-A/GD", "10.0000"}}, "", {{"AV-A", "100.0000"}}},
                 // below zero, the next receipt sets the cost
                 {"INSERT INTO tr_bbKeluar_d (Transbb,Nobb,Itembb,KodeBrg,KodeGd,Jml,Konv) VALUES ('BB','AV9',1,'AV-A','GD',15,1)",
                  {{"AV-A/GD", "-5.0000"}}, nullptr, {{"AV-A", "100.0000"}}},
                 {third.constData(), {{"AV-A/GD", "5.0000"}}, nullptr, {{"AV-A", "80.0000"}}},
             });
}

TEST_F(StockDocumentsTest, TheCostOfALargerUnitFollowsTheAverageAndItsFactor)
{
    Connection c(params());
    // Inserted directly because item() knows nothing of larger units. The stored costs agree with
    // the factors at the start, 12 x 10 = 120 and 144 x 10 = 1440. The third unit gets no factor
    // here and shows a cost of 0 until it has one.
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Konv1, Konv2, HargaAvg, HargaAvg1, HargaAvg2)"
           " VALUES ('UC-A', 'UC-A', 'PCS', 12, 144, 10, 120, 1440)"_s);
    // Joins the three unit costs into one text, so each case compares them together and sees a
    // unit that moved without cause. The numbers are read without a cast and come without trailing
    // zeros, which is why the table says 126 and not 126.0000.
    auto unitCosts = [&c] {
        db::Query q(c);
        q.setSql(u"SELECT HargaAvg1, HargaAvg2, HargaAvg3 FROM tm_barang WHERE KodeBrg = 'UC-A'"_s);
        q.open();
        return u"%1 %2 %3"_s.arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString());
    };
    // The cases build on each other in one row, so their order counts. 10.5 gives 12 x 10.5 = 126
    // and 144 x 10.5 = 1512, and factor 6 adds 63. The last average is cut to the four decimals of
    // its column before it is multiplied: 12 x 0.3333 = 3.9996, where 12 x 0.33333 would be
    // 3.99996. It also replaces the imported 130.
    const struct {
        const char *change;
        const char *expected;
    } cases[] = {
        // a receipt's new average reaches every unit
        {"UPDATE tm_barang SET HargaAvg = 10.5 WHERE KodeBrg = 'UC-A'", "126 1512 0"},
        // a new factor alone
        {"UPDATE tm_barang SET Konv3 = 6 WHERE KodeBrg = 'UC-A'", "126 1512 63"},
        // an import of unit costs alone stays as given
        {"UPDATE tm_barang SET HargaAvg1 = 130 WHERE KodeBrg = 'UC-A'", "130 1512 63"},
        // any other column leaves them alone
        {"UPDATE tm_barang SET NamaBrg = 'UC A' WHERE KodeBrg = 'UC-A'", "130 1512 63"},
        {"UPDATE tm_barang SET HargaAvg = 0.33333 WHERE KodeBrg = 'UC-A'", "3.9996 47.9952 1.9998"},
    };
    for (const auto &step : cases) {
        c.exec(QString::fromLatin1(step.change));
        EXPECT_EQ(unitCosts(), QString::fromLatin1(step.expected)) << step.change;
    }
}

TEST_F(StockDocumentsTest, ALineStoredWithoutCostTakesTheItemsAverageAndAStoredCostStays)
{
    Connection c(params());
    // Only the average of 25 matters here and there is no opening: the test looks at the cost
    // stored on the line, not at the stock. For a unit of 6 pieces the filled cost is 6 x 25 =
    // 150.
    item(c, u"HC-A"_s, 0, 25);
    struct Case {
        const char *table;
        const char *insert; // a line of 2 units of 6 with the cost given
    };
    // These are the four tables listed with BEFORE INSERT in the trigger test above. A table that
    // gains a cost fill belongs in both lists. The marker %1 takes the cost as bare SQL text, so
    // that NULL arrives as NULL and not as a string.
    const Case cases[] = {
        {"tr_jual_d", "INSERT INTO tr_jual_d (TransJual,NoJual,ItemJual,KodeBrg,KodeGd,Jml,Konv,HargaAvg) VALUES ('JT','HC01',1,'HC-A','GD',2,6,%1)"},
        {"tr_jualr_d", "INSERT INTO tr_jualr_d (TransRetail,NoJualR,ItemJual,KodeBrg,KodeGd,Jml,Konv,hargaavg) VALUES ('JR','HC01',1,'HC-A','GD',2,6,%1)"},
        {"tr_jualrakitan_d", "INSERT INTO tr_jualrakitan_d (TransJual,NoJual,ItemJual,KodeBrg,KodeGd,Jml,Konv,HargaAvg) VALUES ('RK','HC01',1,'HC-A','GD',2,6,%1)"},
        {"tr_bbKeluar_d", "INSERT INTO tr_bbKeluar_d (Transbb,Nobb,Itembb,KodeBrg,KodeGd,Jml,Konv,HargaAvg) VALUES ('BB','HC01',1,'HC-A','GD',2,6,%1)"},
    };
    for (const Case &k : cases) {
        const QString table = QString::fromLatin1(k.table);
        // NULL: the item's average for the line's unit; 0 (a kit line drawn
        // from an order) and any other value stay
        const std::pair<const char *, const char *> values[] = {{"NULL", "150.0000"}, {"0", "0.0000"}, {"99", "99.0000"}};
        // 0 must be told apart from NULL: a fill that treated both as missing would store 150
        // where 0 was given.
        for (const auto &[given, stored] : values) {
            // Each value is tried in a transaction that is rolled back. That frees the line's key
            // HC01/1 for the next insert, and it leaves one row for the query below, which selects
            // by item alone.
            c.exec(u"START TRANSACTION"_s);
            c.exec(QString::fromLatin1(k.insert).arg(QString::fromLatin1(given)));
            EXPECT_EQ(scalar(c, u"SELECT CAST(HargaAvg AS CHAR) FROM %1 WHERE KodeBrg = 'HC-A'"_s.arg(table)),
                      QString::fromLatin1(stored))
                << k.table << " " << given;
            c.exec(u"ROLLBACK"_s);
        }
    }
}

// The numbers drawn for the new document tables skip numbers already stored
// there: the saves' upsert would otherwise overwrite a stored document.
TEST_F(StockDocumentsTest, DrawnNumbersSkipDocumentsAlreadyStored)
{
    Connection c(params());
    struct Case {
        const char *draw;  // the BuatNo call of the document's save
        const char *store; // a document stored under %1
    };
    // Each draw is paired with the table its documents are saved in, as the skipping depends on
    // the draw looking into that very table. A document kind with a numbering of its own needs its
    // own entry.
    const Case cases[] = {
        {"BuatNo('Tr_Beli','BT','2031-03-05','BT','07000001')", "INSERT INTO tr_beli_m (TransBeli,NoBeli) VALUES ('BT','%1')"},
        {"BuatNo('Tr_RetBeli','RB','2031-03-05','RB','07000001')",
         "INSERT INTO tr_retbeli_m (TransRetB,NoRetB) VALUES ('RB','%1')"},
        {"BuatNo('Tr_koreksi','KR','2031-03-05','KR','07000001')", "INSERT INTO tr_koreksistc_m (NoKoreksi) VALUES ('%1')"},
        {"BuatNo('tr_buanggd','BR','2031-03-05','','07000001')", "INSERT INTO tr_buanggd_m (NoBuangGd) VALUES ('%1')"},
        {"BuatNo('Tr_RetJualRakitan','RR','2031-03-05','RR','07000001')",
         "INSERT INTO tr_retjualrakitan_m (TransRetJ,NoRetJ) VALUES ('RR','%1')"},
    };
    for (const Case &k : cases) {
        // The first draw shows where the series stands, so the test depends on no fixed number.
        // The document for this number is not stored.
        const QString first = scalar(c, u"SELECT %1"_s.arg(QString::fromLatin1(k.draw)));
        // ASSERT and not EXPECT: the lines below cut off the last six characters as the running
        // number, which makes no sense for a shorter text.
        ASSERT_GE(first.size(), 6) << k.draw;
        // the next number of the series is stored by someone else
        const QString head = first.left(first.size() - 6);
        // Counts on from a drawn number: the last six digits are raised by step and padded with
        // zeros again, so one that ends in 000001 becomes 000002 for step 1. The part in front
        // stays as drawn. The width of 6 is a minimum, so a series beyond 999999 would grow by a
        // digit.
        const auto next = [&head](const QString &n, int step) {
            return head + u"%1"_s.arg(n.right(6).toLongLong() + step, 6, 10, QChar(u'0'));
        };
        c.exec(QString::fromLatin1(k.store).arg(next(first, 1)));
        // The plain successor was just taken by the insert above, so the draw must pass over it
        // and give the one after. A counter that never looks at the stored documents would return
        // first + 1 and fail.
        EXPECT_EQ(scalar(c, u"SELECT %1"_s.arg(QString::fromLatin1(k.draw))), next(first, 2)) << k.draw;
    }
}

// The reconciliation of a purchase made from a branch transfer deletes the
// purchase's lines and writes them again from the transfer's, one routine
// call per line: stock, value and payable follow, the lines stay in their
// warehouse.
TEST_F(StockDocumentsTest, ReconciliationRebuildsAPurchaseFromTheTransferLines)
{
    Connection c(params());
    item(c, u"RC-A"_s);
    item(c, u"RC-B"_s);
    // The supplier's payable starts without any purchase. The return is a header without lines: it
    // moves no stock but takes 20 off what is owed for RC01, and the later sums have to keep that
    // deduction.
    c.exec(u"INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('RS1', 'PT REKON');"
           "INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, KodeSupp, NoBeli, Nilai) VALUES ('RB','RCR1','2024-05-02','RS1','RC01',20)"_s);
    const auto payable = [&c] { return scalar(c, u"SELECT CAST(Hutang AS CHAR) FROM tm_supplier WHERE KodeSupp = 'RS1'"_s); };
    // Value, tax and open amount of the purchase in one text, to see that the rebuild recalculates
    // them together. CONCAT_WS skips NULL fields, so a missing amount would shorten the text and
    // fail the comparison.
    const auto header = [&c] {
        return scalar(c, u"SELECT CONCAT_WS(' ', Nilai, PPNRps, Sisa) FROM tr_beli_m WHERE NoBeli = 'RC01'"_s);
    };
    // The first save is worth 2 x 100 + 50 = 250, with 10 percent tax 275, less the return 255.
    // The second step deletes both lines and writes one back: 3 boxes of 2 are 6 pieces at 90. The
    // call names no warehouse, so GD3 has to come from the deleted lines. The old receipt at 100
    // leaves no trace in the average, which is 90.
    runSteps(c, "tr_beli_d", "RC01",
             {
                 {"START TRANSACTION; CALL StockBefore(\"Pembelian\",\"RC01\"); CALL HutangBefore(\"Pembelian\",\"RC01\");"
                  "INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,PPN,Nilai,Sisa,UID) VALUES"
                  " ('BT','RC01','2024-05-01','RS1',10,275,255,'u-rc');"
                  "INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Konv,Harga) VALUES"
                  " ('BT','RC01',1,'RC-A','GD3',2,1,100), ('BT','RC01',2,'RC-B','GD3',1,1,50);"
                  "CALL StockAfter(\"Pembelian\",\"RC01\"); CALL HutangAfter(\"Pembelian\",\"RC01\"); COMMIT",
                  {{"RC-A/GD3", "2.0000"}, {"RC-B/GD3", "1.0000"}},
                  "D1 1 RC-A GD3 2024-05-01 D 2.0000; D1 2 RC-B GD3 2024-05-01 D 1.0000",
                  {{"RC-A", "100.0000"}}},
                 {"START TRANSACTION; DELETE FROM tr_beli_d WHERE NoBeli = 'RC01';"
                  "CALL ReconcileMutasi('2024-05-01','RC01',1,'RC-A','RC A',90,3,'BOX',2,540); COMMIT",
                  {{"RC-A/GD3", "6.0000"}, {"RC-B/GD3", "0.0000"}},
                  "D1 1 RC-A GD3 2024-05-01 D 6.0000",
                  {{"RC-A", "90.0000"}}},
             });
    // The new lines are worth 540, the tax is 54, and 594 - 20 = 574 stays open. None of these is
    // passed to the routine except the line's 540.
    EXPECT_EQ(header(), u"594.0000 54.0000 574.0000"_s);
    // The supplier owes the same 574: the old 255 has to be taken back before the new amount is
    // added, or the two would pile up to 829.
    EXPECT_EQ(payable(), u"574.0000"_s);
    // The rebuilt line keeps its number, and UIDMutasi carries the u-rc that was given as UID in
    // the purchase header, although the call did not pass it.
    EXPECT_EQ(scalar(c, u"SELECT CONCAT_WS(' ', ItemBeli, ItemMutasi, UIDMutasi, Satuan, total) FROM tr_beli_d WHERE NoBeli = 'RC01'"_s),
              u"1 1 u-rc BOX 540.0000"_s);

    // a purchase without a line deleted in this session: its other lines' warehouse, else GD
    Connection other(params());
    // RC02 has no lines at all, so its new line goes to GD. RC01 still has its rebuilt line in
    // GD3, and the added one must follow it there.
    other.exec(u"INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp) VALUES ('BT','RC02','2024-05-03','RS1');"
               "CALL ReconcileMutasi('2024-05-03','RC02',1,'RC-B','RC B',10,1,'PCS',1,10);"
               "CALL ReconcileMutasi('2024-05-03','RC01',2,'RC-B','RC B',10,1,'PCS',1,10)"_s);
    EXPECT_EQ(scalar(c, u"SELECT GROUP_CONCAT(CONCAT(NoBeli, ' ', KodeGd) ORDER BY NoBeli, ItemBeli) FROM tr_beli_d"
                        " WHERE NoBeli IN ('RC01', 'RC02')"_s),
              u"RC01 GD3,RC01 GD3,RC02 GD"_s);
    // RC01 605 (VAT included) less its return 20, RC02 10
    EXPECT_EQ(payable(), u"595.0000"_s);
    EXPECT_EQ(documentsOutOfStep(c, u"RC-B"_s), QString());

    // A purchase that doesn't exist has to be refused by name and not created. The batch opened a
    // transaction before it failed, so it is still open when failure() returns and is ended by the
    // rollback below.
    EXPECT_EQ(failure(c, u"START TRANSACTION; CALL ReconcileMutasi('2024-05-03','RC99',1,'RC-B','RC B',10,1,'PCS',1,10)"_s),
              u"No Pembelian : RC99 tidak ada ..!"_s);
    c.exec(u"ROLLBACK"_s);
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tr_beli_d WHERE NoBeli = 'RC99'"_s), u"0"_s);
}

// The check that counts an item's stock again from its documents names the
// warehouse where documents, ledger or stock row went apart, whichever of
// them was written around the routines.
TEST_F(StockDocumentsTest, TheDocumentCheckFindsWhatWentAroundTheRoutines)
{
    Connection c(params());
    item(c, u"PK-A"_s, 10, 100);
    // Gives the item two warehouses with different origins: 10 in GD from the opening balance and
    // 2 x 6 = 12 in GD2 from the purchase. Each case below can then show that the right one is
    // named.
    c.exec(u"INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli) VALUES ('BT','PK01','2024-04-01');"
           "INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Konv,Harga) VALUES ('BT','PK01',1,'PK-A','GD2',2,6,10);"
           "CALL StockAfter(\"Pembelian\",\"PK01\")"_s);
    // The check must be silent at first. Otherwise a difference reported below could stem from the
    // setup and not from the case's statement.
    EXPECT_EQ(documentsOutOfStep(c, u"PK-A"_s), QString());
    // The text found is the warehouse and its quantity by documents, by ledger and by stock row.
    // Changing the line to 3 x 6 = 18 without the routines leaves the other two at 12, since that
    // table has no update trigger. The cancellation in the last case is posted by the change of
    // the header itself, so all three stay equal and nothing is reported.
    const struct {
        const char *sql;
        const char *found;
    } cases[] = {
        {"UPDATE tr_beli_d SET Jml = 3 WHERE NoBeli = 'PK01'", "GD2 18.0000/12.0000/12.0000"},
        {"UPDATE tm_stockbrg SET StockAkhir = 7 WHERE KodeBrg = 'PK-A' AND KodeGd = 'GD'", "GD 10.0000/10.0000/7.0000"},
        {"DELETE FROM tr_kartustock_new WHERE KodeBrg = 'PK-A' AND KodeGD = 'GD2'", "GD2 12.0000/0.0000/12.0000"},
        {"UPDATE tr_beli_m SET TglBatal = '2024-04-02' WHERE NoBeli = 'PK01'", ""},
    };
    for (const auto &k : cases) {
        // The transaction keeps the damage of one case out of the next. The check runs on the same
        // connection, so it sees the change before it is rolled back.
        c.exec(u"START TRANSACTION; "_s + QString::fromLatin1(k.sql));
        EXPECT_EQ(documentsOutOfStep(c, u"PK-A"_s), QString::fromLatin1(k.found)) << k.sql;
        c.exec(u"ROLLBACK"_s);
    }
}

// --- rollback and bad input ------------------------------------------------------

TEST_F(StockDocumentsTest, ARolledBackOrRefusedSaveLeavesStockLedgerAndCostAsBefore)
{
    Connection c(params());
    item(c, u"RL-A"_s, 10, 100);
    // Closes everything up to 31 January 2024, so one body can be tried with a date that is
    // allowed and one that is not. This replaces whatever periods the table held.
    c.exec(u"DELETE FROM tm_posting; INSERT INTO tm_posting (TglPosting, Keterangan, Aktif) VALUES ('2024-01-31', 'Januari', 'Ya')"_s);
    // Counts the ledger of all documents, so a row left behind under any source or number would
    // show after the rollback.
    const QString ledgerBefore = scalar(c, u"SELECT COUNT(*) FROM tr_kartustock_new"_s);
    // Only the date is open. The purchase of 10 at 300 changes stock and cost clearly: 20 pieces
    // at (10 x 100 + 10 x 300) / 20 = 200.
    const QString body =
        u"CALL StockBefore(\"Pembelian\",\"RL01\");"
        "INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli) VALUES ('BT','RL01','%1');"
        "INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Konv,Harga) VALUES ('BT','RL01',1,'RL-A','GD',10,1,300);"
        "CALL StockAfter(\"Pembelian\",\"RL01\");"_s;

    // the program's rollback after any failure
    c.exec(u"START TRANSACTION; "_s + body.arg(u"2024-02-05"_s));
    // The batch has no COMMIT, and the same connection reads its own open transaction. These two
    // checks show that the posting did happen, so the rollback below has something to undo.
    EXPECT_EQ(stock(c, u"RL-A"_s, u"GD"_s), u"20.0000"_s);
    EXPECT_EQ(averageCost(c, u"RL-A"_s), u"200.0000"_s);
    c.exec(u"ROLLBACK"_s);
    // Stock, cost and ledger must all be part of the transaction. If one of them were written
    // outside it, its old value would not come back here.
    EXPECT_EQ(stock(c, u"RL-A"_s, u"GD"_s), u"10.0000"_s);
    EXPECT_EQ(averageCost(c, u"RL-A"_s), u"100.0000"_s);
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tr_kartustock_new"_s), ledgerBefore);

    // a date in a closed period stops the script before anything is written
    EXPECT_EQ(failure(c, u"START TRANSACTION; CALL CekTglPosting('2024-01-15'); "_s + body.arg(u"2024-01-15"_s)),
              u"Tanggal 15-01-2024 berada dalam periode yang sudah diposting (s/d 31-01-2024). Transaksi tidak dapat disimpan atau dihapus."_s);
    // The refused batch had already started its transaction, so it is closed before the values are
    // read.
    c.exec(u"ROLLBACK"_s);
    EXPECT_EQ(stock(c, u"RL-A"_s, u"GD"_s), u"10.0000"_s);
    EXPECT_EQ(averageCost(c, u"RL-A"_s), u"100.0000"_s);
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tr_beli_m WHERE NoBeli = 'RL01'"_s), u"0"_s);
    EXPECT_EQ(pairsOutOfStep(c), QString());
    // The table is shared by the tests of the suite, so the closed period must not stay behind for
    // the next one.
    c.exec(u"DELETE FROM tm_posting"_s);
}

// A purchase edited while the cash desk sells its item from the same
// warehouse: the edit takes the purchase's stock back and posts it again in
// one transaction, the sale waits for the stock row, and both are stored. The
// stock row is found by its key by every writer, so neither holds a part of
// it that the other needs first.
TEST_F(StockDocumentsTest, APurchaseEditAndACashSaleOfItsItemTakeTheStockRowInOneOrder)
{
    // Two sessions are needed, since locks are held between sessions and one session never waits
    // for itself. A third one further down watches them.
    Connection editor(params());
    Connection desk(params());
    item(editor, u"SR-A"_s, 10, 100);
    // Makes the stock 15: the opening 10 and the 5 of the purchase that is edited below. It runs
    // outside a transaction, so the rows are stored and visible to the desk.
    editor.exec(u"INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli) VALUES ('BT','SR01','2024-05-02');"
                "INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Konv,Harga) VALUES"
                " ('BT','SR01',1,'SR-A','GD',5,1,100);"
                "CALL StockAfter(\"Pembelian\",\"SR01\")"_s);
    // the desk's sale before (the edit's reading of its own ledger rows holds
    // the gap up to the next document's, which is where this one's are)
    desk.exec(u"insert into tr_jualr_m(transretail,NoJualR,tgljual,namacust,kasir) values(\"JR\",\"SR000000\","
              "\"2024-05-03\",\"Budi\",\"admin\");"
              "insert into tr_jualr_d(transretail,NoJualR,ItemJual,kodebrg,kodegd,namabrg,harga,jml,konv,satuan,total)"
              " values(\"JR\",\"SR000000\",1,\"SR-A\",\"GD\",\"SR-A\",1000,1,1,\"PCS\",1000);"
              "insert into tr_jualr_m(transretail,NoJualR,tgljual,namacust,kasir) values(\"JR\",\"SR000001\","
              "\"2024-05-03\",\"Budi\",\"admin\")"_s);

    // Leaves the edit half done on purpose: the old 5 are taken back, the line says 7, and nothing
    // is posted yet. The open transaction keeps its locks until the COMMIT further down.
    editor.exec(u"START TRANSACTION; CALL StockBefore(\"Pembelian\",\"SR01\");"
                "UPDATE tr_beli_d SET Jml = 7 WHERE NoBeli = 'SR01'"_s);
    // Written by the thread and read by the test after join(), which orders the two accesses, so
    // no lock is needed.
    QString deskError;
    // The insert blocks until the edit commits, so it needs a thread of its own, or the test would
    // wait for itself. The catch is needed because an exception that leaves a thread's function
    // ends the whole program; a deadlock or timeout reported by the server becomes a text instead.
    std::thread sale([&desk, &deskError] {
        try {
            desk.exec(u"insert into tr_jualr_d(transretail,NoJualR,ItemJual,kodebrg,kodegd,namabrg,harga,jml,konv,"
                      "satuan,total) values(\"JR\",\"SR000001\",1,\"SR-A\",\"GD\",\"SR-A\",1000,2,1,\"PCS\",2000)"_s);
        } catch (const db::Error &e) {
            deskError = e.message();
        }
    });
    // the sale waits for the edit's item and stock rows
    Connection watcher(params());
    // Without this the sale might start only after the commit, and the test would pass without the
    // two ever meeting. EXPECT and not ASSERT, because an early return would destroy a thread that
    // has not been joined, which ends the program.
    EXPECT_TRUE(waitForLock(watcher, desk.threadId()));
    // The COMMIT releases the locks the sale waits for, so it has to come before join(). Going
    // through failure() turns an error of the edit into a failed check, and the test still reaches
    // join().
    EXPECT_EQ(failure(editor, u"CALL StockAfter(\"Pembelian\",\"SR01\"); COMMIT"_s), QString());
    sale.join();
    EXPECT_EQ(deskError, QString());
    // 10 from the opening, 7 from the edited purchase, less the sales of 1 and 2, is 14. Had the
    // sale worked on a stock read before the commit, one of the two changes would be lost.
    EXPECT_EQ(stock(editor, u"SR-A"_s, u"GD"_s), u"14.0000"_s);
    EXPECT_EQ(pairsOutOfStep(editor), QString());
}

TEST_F(StockDocumentsTest, BadInput)
{
    Connection c(params());
    item(c, u"BI-A"_s, 10, 100);
    // Only a header, stored for good. The cases add their lines to it, and the ones that are
    // refused must leave it without ledger rows.
    c.exec(u"INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli) VALUES ('BT','BI01','2024-04-02')"_s);
    // One batch with its expected outcome. The ledger and stock describe the state after the
    // transaction has ended, so for a refused batch they are the values from before it.
    struct Case {
        const char *what;
        const char *sql;
        const char *error; // nullptr: no error
        const char *ledger;
        Pairs stock;
    };
    const Case cases[] = {
        {"unknown kind", "CALL StockAfter(\"Pesanan\",\"BI01\")",
         "StockBefore/StockAfter: jenis dokumen Pesanan tidak dikenal", "", {}},
        {"unknown kind before", "CALL StockBefore('',\"BI01\")", "StockBefore/StockAfter: jenis dokumen  tidak dikenal",
         "", {}},
        // an item not in the master is refused, and so is a quantity below
        // zero; a line without item or of quantity 0 moves nothing
        {"missing item",
         "INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Konv,Harga) VALUES"
         " ('BT','BI01',1,'BI-X','GD',3,1,10);"
         "CALL StockAfter(\"Pembelian\",\"BI01\")",
         "Kode Barang BI-X Tidak Ditemukan, Transaksi Tidak Dapat Disimpan ..!", "", {{"BI-X/GD", "<none>"}}},
        {"negative quantity",
         "INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Konv,Harga) VALUES"
         " ('BT','BI01',5,'BI-A','GD',-2,1,10);"
         "CALL StockAfter(\"Pembelian\",\"BI01\")",
         "Jumlah Barang BI-A No BI01 Tidak Boleh Minus, Transaksi Tidak Dapat Disimpan ..!", "", {{"BI-A/GD", "10.0000"}}},
        {"no item and zero quantity",
         "INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Konv,Harga) VALUES"
         " ('BT','BI01',2,NULL,'GD',3,1,10),('BT','BI01',3,'','GD',3,1,10),('BT','BI01',4,'BI-A','GD',0,1,10);"
         "CALL StockAfter(\"Pembelian\",\"BI01\")",
         nullptr, "", {{"BI-A/GD", "10.0000"}}},
        {"a line that moves", "INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Konv,Harga) VALUES"
                              " ('BT','BI01',5,'BI-A','GD',2,1,100); CALL StockAfter(\"Pembelian\",\"BI01\")",
         nullptr, "D1 5 BI-A GD 2024-04-02 D 2.0000", {{"BI-A/GD", "12.0000"}}},
        {"deleted", "CALL StockBefore(\"Pembelian\",\"BI01\"); DELETE FROM tr_beli_m WHERE NoBeli = 'BI01'", nullptr, "",
         {{"BI-A/GD", "10.0000"}}},
        // deleting twice, and the routines on a number that does not exist
        {"deleted twice", "CALL StockBefore(\"Pembelian\",\"BI01\"); DELETE FROM tr_beli_m WHERE NoBeli = 'BI01';"
                          "CALL StockAfter(\"Pembelian\",\"BI01\")",
         nullptr, "", {{"BI-A/GD", "10.0000"}}},
    };
    for (const Case &k : cases) {
        // The batches contain no transaction of their own, so the loop puts one around each.
        c.exec(u"START TRANSACTION"_s);
        EXPECT_EQ(failure(c, QString::fromUtf8(k.sql)), k.error ? QString::fromUtf8(k.error) : QString()) << k.what;
        // A refused batch may have stored its line before the routine raised the error, so it must
        // be rolled back as a whole. Which way the transaction ends follows from the expected
        // error, not from the one that came.
        c.exec(k.error ? u"ROLLBACK"_s : u"COMMIT"_s);
        // The header number stays the same for every case, so this also catches rows an earlier
        // case left behind.
        EXPECT_EQ(ledgerOf(c, u"tr_beli_d"_s, u"BI01"_s), QString::fromLatin1(k.ledger)) << k.what;
        for (const auto &[pair, expected] : k.stock) {
            const QStringList p = QString::fromLatin1(pair).split(u'/');
            EXPECT_EQ(stock(c, p[0], p[1]), QString::fromLatin1(expected)) << k.what << " -> " << pair;
        }
        EXPECT_EQ(pairsOutOfStep(c), QString()) << k.what;
    }
    // The one receipt that went through was priced at 100, the same as the opening, and was then
    // deleted. Any other value would mean that one of the refused batches, with their price of 10,
    // had reached the average.
    EXPECT_EQ(averageCost(c, u"BI-A"_s), u"100.0000"_s);
}

} // namespace
