// Toll-manufacturing dispatches and receipts through the scripts their forms
// send (documents of the shared database, then the branch's journal routine
// in the same transaction): stock and journal follow the save, the line
// delete and the delete; refusals roll both back. And the open amount of a
// receipt, read from the shared database by a function.

#include "StockChecks.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include "support/Journal.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using db::Connection;
using namespace stockchecks;
using testsupport::scalar;

namespace {

// One database pair is built for the suite and no test resets it, so stock, costs and settings
// carry over from test to test. The tests keep apart by document number (24001xx, 24002xx and so
// on) and count on the stock their predecessors leave. TM-F must still be unreceived when the
// first test starts, and TM-S must be back at 50 when the second one does. The script builders
// return text that opens a transaction without closing it; the caller appends COMMIT or ROLLBACK,
// or lets a refusal end it.
class TollDocumentsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Both names have to be set before the first params() or sql() call, since each of those
        // reads them.
        database = testsupport::createBranchDatabase(u"toll"_s);
        shared = testsupport::sharedDatabase();
        Connection c(params());
        // The accounts are entered for 2024, the year of the document dates below. An account
        // missing from that year's chart is refused, as the last refusal case shows.
        c.exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
               " (2024,'113001','Persediaan','True',1,'D',''), (2024,'113003','Persediaan Maklon','True',1,'D',''),"
               " (2024,'211000','Hutang Dagang','False',2,'K',''), (2024,'213001','Hutang Maklon','True',2,'K','')"_s);
        // These rows decide which account each side of a journal gets: a dispatch moves value from
        // PersediaanBarang to PersediaanMaklon, and a receipt moves it back and adds the toll fee
        // to HutangMaklon.
        c.exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
               " ('AutoJurnal','PersediaanBarang','113001'), ('AutoJurnal','PersediaanMaklon','113003'),"
               " ('AutoJurnal','HutangMaklon','213001'), ('AutoJurnal','MasterSupplier','211000')"_s);
        // TOLL-B is the branch code that the saved headers carry, as origin of a dispatch and
        // destination of a receipt. quote() brings its own quotation marks, so %2 stands bare in
        // the text.
        c.exec(u"INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName) VALUES ('TOLL-B', %2)"_s.arg(shared, c.quote(database)));
        c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES ('TM-R','BENANG','KG',10),"
               " ('TM-S','PEWARNA','KG',4), ('TM-F','KAIN','M',0)"_s);
        // The expected stocks count from these openings: 100 of TM-R and 50 of TM-S. TM-F gets no
        // row on purpose, so that the first receipt has to create its stock.
        c.exec(u"INSERT INTO tb_saldoawal (KodeBrg, KodeGd, Konv, SaldoAwal, HargaAvg) VALUES ('TM-R','GD',1,100,10),"
               " ('TM-S','GD',1,50,4)"_s);
    }

    static db::ConnectionParams params() { return testsupport::paramsFor(database); }

    // The statements of a script with the shared database's name in place of %1.
    static QString sql(const char *text) { return QString::fromLatin1(text).arg(shared); }

    // Gives the refusal's message, or an empty string when the statements succeed. After a success
    // the transaction is left as the script left it, because only the error path rolls back.
    static QString failure(Connection &c, const QString &statements)
    {
        try {
            c.exec(statements);
        } catch (const db::Error &e) {
            // The scripts stop at the failing statement with their transaction still open. Without
            // this rollback on the same connection, the checks that follow would see the half-done
            // save.
            c.exec(u"ROLLBACK"_s);
            return e.message();
        }
        return QString();
    }

    // The document's journal as "<Tgl_validasi>: <account> D|K <amount>; ..."; empty when none.
    static QString journal(Connection &c, const QString &code, const QString &number)
    {
        QStringList texts;
        // Every matching journal is collected, not just the first, so a save that left a second
        // journal for the document would show up as an extra part after " | " and fail the
        // comparison.
        for (const testsupport::Journal &j : testsupport::journals(
                 c, u"m.Jns_jurnal = 'JK' AND m.Sandi_Trans_Id = :k AND m.Nobukti_Rtl = :n"_s, {{u"k"_s, code}, {u"n"_s, number}}))
            texts << j.date + u": "_s + j.postings();
        return texts.join(u" | "_s);
    }

    // The dispatch save script of the toll dispatch form for one number.
    static QString dispatchSave(const QString &no, const QString &lines)
    {
        // The order matters: the lock is checked while the old header still exists, then old rows
        // go, new ones come, totals are computed, and the journal routine runs last on the
        // finished document. For a new number the lock's subquery gives NULL, which does not count
        // as "Ya". sql() has already used up %1, so arg() fills %2 with the number and %3 with the
        // rows.
        return sql("START TRANSACTION;"
                   " CALL `%1`.ShowError(\"NoJualMaklon : %2 sudah diterima oleh DSV dan tidak dapat diubah.\","
                   "   (SELECT Diterima FROM `%1`.tr_jualmaklon_m WHERE NoJualMaklon=\"%2\") = \"Ya\");"
                   " DELETE FROM `%1`.tr_jualmaklon_d WHERE NoJualMaklon=\"%2\";"
                   " DELETE FROM `%1`.tr_jualmaklon_m WHERE NoJualMaklon=\"%2\";"
                   " INSERT INTO `%1`.tr_jualmaklon_m (NoJualMaklon,CabangAsal,CabangTujuan,TglJualMaklon,KodeGD)"
                   "   VALUES (\"%2\",'TOLL-B','DSV','2024-06-03','GD');"
                   " INSERT INTO `%1`.tr_jualmaklon_d (NoJualMaklon,ItemJualMaklon,KodeBrg,HargaAvg,Harga,Jml,KodeGD) VALUES %3;")
                   .arg(no, lines)
               + dispatchTotals(no) + u" CALL SimpanJurnal_JualMaklon(\"%1\");"_s.arg(no);
    }

    static QString dispatchTotals(const QString &no)
    {
        // Line totals come first because the header sums them: 10 x 20 and 4 x 5 give 200 and 20,
        // so Nilai is 220. A document without lines gets 0 instead of NULL.
        return sql(" UPDATE `%1`.tr_jualmaklon_d SET Total=IFNULL(Harga,0) * IFNULL(Jml,0) WHERE NoJualMaklon=\"%2\";"
                   " UPDATE `%1`.tr_jualmaklon_m a SET Nilai=IFNULL((SELECT SUM(IFNULL(Total,0)) FROM `%1`.tr_jualmaklon_d"
                   "   WHERE NoJualMaklon=a.NoJualMaklon),0) WHERE NoJualMaklon=\"%2\";")
            .arg(no);
    }

    static QString receiptTotals(const QString &no)
    {
        // A receipt carries two values: Nilai at the toll price and NilaiAVG at the material's
        // average cost. For 20 pieces with HargaJual 3 and HargaAvg 10 they are 60 and 200, the
        // two credit amounts of the receipt's journal.
        return sql(" UPDATE `%1`.tr_belimaklon_d SET Total=IFNULL(HargaJual,0) * IFNULL(Jml,0) WHERE NoBeliMaklon=\"%2\";"
                   " UPDATE `%1`.tr_belimaklon_m a SET Nilai=IFNULL((SELECT SUM(IFNULL(Total,0)) FROM `%1`.tr_belimaklon_d"
                   "   WHERE NoBeliMaklon=a.NoBeliMaklon),0) WHERE NoBeliMaklon=\"%2\";"
                   " UPDATE `%1`.tr_belimaklon_m a SET NilaiAVG=IFNULL((SELECT SUM(IFNULL(HargaAvg,0) *IFNULL(Jml,0))"
                   "   FROM `%1`.tr_belimaklon_d WHERE NoBeliMaklon=a.NoBeliMaklon),0) WHERE NoBeliMaklon=\"%2\";")
            .arg(no);
    }

    static QString receiptSave(const QString &no, const QString &lines)
    {
        // Unlike the dispatch, the header is not deleted but upserted, so a second save keeps the
        // row and changes only its date before the totals are redone. The lines are replaced
        // outright. The journal routine again comes last, after totals and the received mark are
        // written.
        return sql("START TRANSACTION;"
                   " DELETE FROM `%1`.tr_belimaklon_d WHERE NoBeliMaklon=\"%2\";"
                   " INSERT INTO `%1`.tr_belimaklon_m (NoBeliMaklon,CabangAsal,CabangTujuan,NoPOMaklon,TglBeliMaklon,KodeGD)"
                   "   VALUES (\"%2\",'DSV','TOLL-B','PO-7','2024-06-10','GD')"
                   "   ON DUPLICATE KEY UPDATE TglBeliMaklon = VALUES(TglBeliMaklon);"
                   " INSERT INTO `%1`.tr_belimaklon_d (NoBeliMaklon,ItemBeliMaklon,KodeBrg,KodeBrgMentah,HargaAvg,HargaJual,Jml,KodeGD)"
                   "   VALUES %3;")
                   .arg(no, lines)
               + receiptTotals(no)
               + sql(" UPDATE `%1`.tr_belimaklon_m a SET a.SudahTerimaCabang=\"Ya\" WHERE NoBeliMaklon=\"%2\";"
                     " CALL SimpanJurnal_BeliMaklon(\"%2\");")
                     .arg(no);
    }

    static inline QString database;
    static inline QString shared;
};

TEST_F(TollDocumentsTest, DispatchAndReceiptKeepStockAndJournalFromSaveToDelete)
{
    Connection c(params());
    // Each step starts from the state the previous one committed, so the rows cannot be reordered
    // or run alone. The first receipt debits 200 of material plus 60 of fee, 260 in all; over 20
    // pieces that makes TM-F cost 13. Saved again with 10 pieces it is 100 + 30 = 130, and the
    // cost stays 13.
    const struct {
        QString script;
        const char *dispatchJournal;
        const char *receiptJournal;
        const char *dispatchLedger;
        const char *receiptLedger;
        // 100 at the start, 80 once 20 are dispatched, and 100 again after the dispatch is
        // deleted. Receipts leave it alone, although their lines name TM-R as the raw item.
        const char *raw;      // stock of TM-R in GD
        const char *finished; // stock of TM-F in GD
        // Deleting the receipt does not reset the cost: it stays at 13 with no stock left.
        const char *cost;     // average cost of TM-F
    } steps[] = {
        {dispatchSave(u"JM2400101"_s, u"(\"JM2400101\",1,'TM-R',10,10,20,'GD'), (\"JM2400101\",2,'TM-S',4,4,5,'GD')"_s)
             + u"COMMIT"_s,
         "2024-06-03: 113003 D 220; 113001 K 220", "",
         "K13 1 TM-R GD 2024-06-03 K 20.0000; K13 2 TM-S GD 2024-06-03 K 5.0000", "", "80.0000", "<none>", "0.0000"},
        // the line delete: the remaining line's totals, stock and journal
        {sql("START TRANSACTION; DELETE FROM `%1`.tr_jualmaklon_d WHERE NoJualMaklon=\"JM2400101\" AND ItemJualMaklon=2;")
             + dispatchTotals(u"JM2400101"_s) + u" CALL SimpanJurnal_JualMaklon(\"JM2400101\"); COMMIT"_s,
         "2024-06-03: 113003 D 200; 113001 K 200", "", "K13 1 TM-R GD 2024-06-03 K 20.0000", "", "80.0000", "<none>",
         "0.0000"},
        {receiptSave(u"BM2400101"_s, u"(\"BM2400101\",1,'TM-F','TM-R',10,3,20,'GD')"_s) + u"COMMIT"_s,
         "2024-06-03: 113003 D 200; 113001 K 200", "2024-06-10: 113001 D 260; 113003 K 200; 213001 K 60",
         "K13 1 TM-R GD 2024-06-03 K 20.0000", "D13 1 TM-F GD 2024-06-10 D 20.0000", "80.0000", "20.0000", "13.0000"},
        // saved again with another quantity: one journal, one ledger row, the receipt's cost
        {receiptSave(u"BM2400101"_s, u"(\"BM2400101\",1,'TM-F','TM-R',10,3,10,'GD')"_s) + u"COMMIT"_s,
         "2024-06-03: 113003 D 200; 113001 K 200", "2024-06-10: 113001 D 130; 113003 K 100; 213001 K 30",
         "K13 1 TM-R GD 2024-06-03 K 20.0000", "D13 1 TM-F GD 2024-06-10 D 10.0000", "80.0000", "10.0000", "13.0000"},
        {sql("START TRANSACTION; DELETE FROM `%1`.tr_belimaklon_d WHERE NoBeliMaklon=\"BM2400101\";"
             " DELETE FROM `%1`.tr_belimaklon_m WHERE NoBeliMaklon=\"BM2400101\"; CALL DeleteJurnal_BeliMaklon(\"BM2400101\");"
             " COMMIT"),
         "2024-06-03: 113003 D 200; 113001 K 200", "", "K13 1 TM-R GD 2024-06-03 K 20.0000", "", "80.0000", "0.0000",
         "13.0000"},
        {sql("START TRANSACTION; DELETE FROM `%1`.tr_jualmaklon_d WHERE NoJualMaklon=\"JM2400101\";"
             " DELETE FROM `%1`.tr_jualmaklon_m WHERE NoJualMaklon=\"JM2400101\"; CALL DeleteJurnal_JualMaklon(\"JM2400101\");"
             " COMMIT"),
         "", "", "", "", "100.0000", "0.0000", "13.0000"},
        // deleted twice: nothing left to do
        {u"START TRANSACTION; CALL DeleteJurnal_JualMaklon(\"JM2400101\"); CALL DeleteJurnal_BeliMaklon(\"BM2400101\"); COMMIT"_s,
         "", "", "", "", "100.0000", "0.0000", "13.0000"},
    };
    for (const auto &s : steps) {
        c.exec(s.script);
        EXPECT_EQ(journal(c, u"JM"_s, u"JM2400101"_s), QString::fromLatin1(s.dispatchJournal)) << qPrintable(s.script);
        EXPECT_EQ(journal(c, u"BM"_s, u"BM2400101"_s), QString::fromLatin1(s.receiptJournal)) << qPrintable(s.script);
        EXPECT_EQ(ledgerOf(c, u"tr_jualmaklon_d"_s, u"JM2400101"_s), QString::fromLatin1(s.dispatchLedger));
        EXPECT_EQ(ledgerOf(c, u"tr_belimaklon_d"_s, u"BM2400101"_s), QString::fromLatin1(s.receiptLedger));
        EXPECT_EQ(stock(c, u"TM-R"_s, u"GD"_s), QString::fromLatin1(s.raw)) << qPrintable(s.script);
        EXPECT_EQ(stock(c, u"TM-F"_s, u"GD"_s), QString::fromLatin1(s.finished)) << qPrintable(s.script);
        EXPECT_EQ(averageCost(c, u"TM-F"_s), QString::fromLatin1(s.cost)) << qPrintable(s.script);
        // The figures above cover chosen items only; these checks look for disagreement more
        // widely and must come back empty after every step, for TM-S too, whose stock the table
        // does not list.
        EXPECT_EQ(pairsOutOfStep(c), QString());
        for (const QString &item : {u"TM-R"_s, u"TM-S"_s, u"TM-F"_s})
            EXPECT_EQ(documentsOutOfStep(c, item), QString()) << qPrintable(s.script);
    }
}

// A refusal rolls the whole script back, the stock included; the stock part
// works whatever the journal switch says.
TEST_F(TollDocumentsTest, RefusalsLeaveNothingAndTheSwitchLeavesTheStock)
{
    Connection c(params());
    c.exec(dispatchSave(u"JM2400201"_s, u"(\"JM2400201\",1,'TM-S',4,4,10,'GD')"_s) + u"COMMIT"_s);
    // Marks the journal as posted, which makes both the later save and the delete of this dispatch
    // fail with the message below.
    c.exec(u"UPDATE tjurnal_m SET Pst = 1 WHERE Sandi_Trans_Id = 'JM' AND Nobukti_Rtl = 'JM2400201'"_s);
    const QString posted =
        u"No Kirim Maklon : JM-JM2400201, di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s;
    // None of these scripts ends in COMMIT, as each must fail first. mid(18) cuts the leading
    // "START TRANSACTION;" (18 characters) off a save that follows another statement: a second
    // START TRANSACTION would commit that statement implicitly, and the rollback could no longer
    // undo it.
    const struct {
        QString script;
        QString message;
    } cases[] = {
        {dispatchSave(u"JM2400201"_s, u"(\"JM2400201\",1,'TM-S',4,4,15,'GD')"_s), posted},
        {sql("START TRANSACTION; DELETE FROM `%1`.tr_jualmaklon_d WHERE NoJualMaklon=\"JM2400201\";"
             " DELETE FROM `%1`.tr_jualmaklon_m WHERE NoJualMaklon=\"JM2400201\"; CALL DeleteJurnal_JualMaklon(\"JM2400201\")"),
         posted},
        // a received dispatch: the lock refuses before anything is written
        {sql("START TRANSACTION; UPDATE `%1`.tr_jualmaklon_m SET Diterima = 'Ya' WHERE NoJualMaklon = 'JM2400201';")
             + dispatchSave(u"JM2400201"_s, u"(\"JM2400201\",1,'TM-S',4,4,15,'GD')"_s).mid(18),
         u"NoJualMaklon : JM2400201 sudah diterima oleh DSV dan tidak dapat diubah."_s},
        {u"START TRANSACTION; CALL SimpanJurnal_BeliMaklon('BM-NONE')"_s, u"No Terima Maklon : BM-NONE tidak ada ..!"_s},
        {receiptSave(u"BM2400201"_s, u"(\"BM2400201\",1,'TM-F','TM-R',10,3,20,'GD')"_s).replace(u"'2024-06-10'"_s, u"NULL"_s),
         u"No Terima Maklon : BM-BM2400201 tidak mempunyai tanggal ..!"_s},
        {u"START TRANSACTION; UPDATE tm_setupall SET NilaiChar = '' WHERE Groups = 'AutoJurnal' AND SubGroups = 'PersediaanBarang';"_s
             + receiptSave(u"BM2400201"_s, u"(\"BM2400201\",1,'TM-F','TM-R',10,3,20,'GD')"_s).mid(18),
         u"Akun AutoJurnal 'PersediaanBarang' belum diisi / tidak ada di perkiraan tahun 2024"_s},
    };
    // The same expectations hold after every case: the dispatch of 10 at 4 keeps its journal of
    // 40, and TM-S stays at 50 - 10 = 40.
    for (const auto &k : cases) {
        EXPECT_EQ(failure(c, k.script), k.message) << qPrintable(k.script);
        EXPECT_EQ(ledgerOf(c, u"tr_jualmaklon_d"_s, u"JM2400201"_s), u"K13 1 TM-S GD 2024-06-03 K 10.0000"_s);
        EXPECT_EQ(journal(c, u"JM"_s, u"JM2400201"_s), u"2024-06-03: 113003 D 40; 113001 K 40"_s);
        // Two of the cases insert this header before the journal routine refuses, so a count of 0
        // proves that the shared database was rolled back along with the branch.
        EXPECT_EQ(scalar(c, sql("SELECT COUNT(*) FROM `%1`.tr_belimaklon_m WHERE NoBeliMaklon = 'BM2400201'")), u"0"_s);
        EXPECT_EQ(ledgerOf(c, u"tr_belimaklon_d"_s, u"BM2400201"_s), QString());
        EXPECT_EQ(stock(c, u"TM-S"_s, u"GD"_s), u"40.0000"_s);
        // The last case blanks this setting inside its own transaction; it must be back for the
        // statements after the loop.
        EXPECT_EQ(scalar(c, u"SELECT NilaiChar FROM tm_setupall WHERE SubGroups = 'PersediaanBarang'"_s), u"113001"_s);
    }

    // switched off: the receipt's stock moves, no journal; without a toll
    // inventory account the two inventory rows net out
    c.exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal','Aktif','N')"_s);
    c.exec(receiptSave(u"BM2400202"_s, u"(\"BM2400202\",1,'TM-F','TM-R',10,3,4,'GD')"_s) + u"COMMIT"_s);
    EXPECT_EQ(ledgerOf(c, u"tr_belimaklon_d"_s, u"BM2400202"_s), u"D13 1 TM-F GD 2024-06-10 D 4.0000"_s);
    EXPECT_EQ(journal(c, u"BM"_s, u"BM2400202"_s), QString());
    c.exec(u"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups IN ('Aktif', 'PersediaanMaklon')"_s);
    c.exec(receiptSave(u"BM2400202"_s, u"(\"BM2400202\",1,'TM-F','TM-R',10,3,4,'GD')"_s) + u"COMMIT"_s);
    // Both inventory rows now fall on 113001: debit 40 + 12 = 52 against credit 40 leaves 12,
    // matched by the fee of 3 x 4.
    EXPECT_EQ(journal(c, u"BM"_s, u"BM2400202"_s), u"2024-06-10: 113001 D 12; 213001 K 12"_s);
    c.exec(dispatchSave(u"JM2400202"_s, u"(\"JM2400202\",1,'TM-S',4,4,1,'GD')"_s) + u"COMMIT"_s);
    // For a dispatch the two rows cancel completely, 4 against 4, so no journal remains while the
    // stock still moves.
    EXPECT_EQ(journal(c, u"JM"_s, u"JM2400202"_s), QString());
    EXPECT_EQ(ledgerOf(c, u"tr_jualmaklon_d"_s, u"JM2400202"_s), u"K13 1 TM-S GD 2024-06-03 K 1.0000"_s);
    // Puts the account back, since later tests use the same database.
    c.exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal','PersediaanMaklon','113003')"_s);
    EXPECT_EQ(pairsOutOfStep(c), QString());
}

TEST_F(TollDocumentsTest, TheOpenAmountOfAReceiptIsItsValueLessThisBranchsPayments)
{
    Connection c(params());
    c.exec(receiptSave(u"BM2400301"_s, u"(\"BM2400301\",1,'TM-F','TM-R',10,3.01,50,'GD')"_s) + u"COMMIT"_s);
    c.exec(receiptSave(u"BM2400302"_s, u"(\"BM2400302\",1,'TM-F','TM-R',10,4,20,'GD')"_s) + u"COMMIT"_s);
    c.exec(u"INSERT INTO tr_scrbayarbelimaklon (NoBayarB, ItemSBayarB, TransBeli, NoBeliMaklon, Nilai) VALUES"
           " ('YM1', 1, 'BM', 'BM2400301', 100), ('YM2', 1, 'BM', 'BM2400301', 20.25), ('YM2', 2, 'BM', 'BM2400302', 80)"_s);
    // NULL is turned into a visible text so that an unknown receipt can be told from one that is
    // fully paid, which gives 0.0000.
    const auto sisa = [&c](const char *number) {
        return scalar(c, u"SELECT IFNULL(CAST(GetSisaBeliMaklon(:n) AS CHAR), '<null>') Sisa"_s,
                      {{u"n"_s, QString::fromLatin1(number)}});
    };
    // 3.01 x 50 = 150.50, less payments of 100 and 20.25 from two different documents, leaves
    // 30.25. The 80 in YM2 belongs to the other receipt and must not count here.
    EXPECT_EQ(sisa("BM2400301"), u"30.2500"_s);
    EXPECT_EQ(sisa("BM2400302"), u"0.0000"_s);
    EXPECT_EQ(sisa("BM-NONE"), u"<null>"_s);

    // the line delete lowers the value, a rolled-back save leaves it, the delete takes it away
    c.exec(sql("START TRANSACTION; UPDATE `%1`.tr_belimaklon_d SET Jml = 40 WHERE NoBeliMaklon=\"BM2400301\";")
           + receiptTotals(u"BM2400301"_s) + u" CALL SimpanJurnal_BeliMaklon(\"BM2400301\"); COMMIT"_s);
    // With 40 pieces the value is 3.01 x 40 = 120.40, and 120.25 is already paid.
    EXPECT_EQ(sisa("BM2400301"), u"0.1500"_s);
    c.exec(receiptSave(u"BM2400301"_s, u"(\"BM2400301\",1,'TM-F','TM-R',10,3.01,90,'GD')"_s) + u"ROLLBACK"_s);
    EXPECT_EQ(sisa("BM2400301"), u"0.1500"_s);
    c.exec(sql("START TRANSACTION; DELETE FROM `%1`.tr_belimaklon_d WHERE NoBeliMaklon=\"BM2400302\";"
               " DELETE FROM `%1`.tr_belimaklon_m WHERE NoBeliMaklon=\"BM2400302\"; CALL DeleteJurnal_BeliMaklon(\"BM2400302\");"
               " COMMIT"));
    EXPECT_EQ(sisa("BM2400302"), u"<null>"_s);

    // receipts stored before the branch kept their values: copied all at once
    c.exec(sql("INSERT INTO `%1`.tr_belimaklon_m (NoBeliMaklon, CabangAsal, CabangTujuan, Nilai) VALUES"
               " ('BM2400303', 'DSV', 'TOLL-B', 75)"));
    // The header was inserted without the journal routine, so the function does not find its value
    // yet, even though Nilai is filled in the shared table.
    EXPECT_EQ(sisa("BM2400303"), u"<null>"_s);
    c.exec(u"CALL mtr_SalinBeliMaklon(NULL)"_s);
    EXPECT_EQ(sisa("BM2400303"), u"75.0000"_s);
    // The bulk copy must not disturb a receipt the branch already knew.
    EXPECT_EQ(sisa("BM2400301"), u"0.1500"_s);
}

// The entry time of a toll document is the database's: filled when the
// form writes it empty, kept when the form writes the stored one back or
// the receipt's upsert updates its row.
TEST_F(TollDocumentsTest, TheEntryTimeIsFilledOnInsertAndKept)
{
    Connection c(params());
    c.exec(sql("INSERT INTO `%1`.tr_jualmaklon_m (NoJualMaklon, CabangAsal, TglEntry, Diterima) VALUES"
               " ('JM2400401', 'TOLL-B', NULL, NULL), ('JM2400402', 'TOLL-B', '2024-01-02 03:04:05', 'Ya');"
               "INSERT INTO `%1`.tr_belimaklon_m (NoBeliMaklon, UID, TglEntry) VALUES ('BM2400401', 'u-401', NULL)"));
    // CONCAT_WS skips NULL, so an unfilled entry time would give just "Tidak" without the 1.
    // Diterima was inserted as NULL too and is expected to read "Tidak".
    const QString filled = sql("SELECT CONCAT_WS(' ', TglEntry > NOW() - INTERVAL 1 DAY, Diterima)"
                               " FROM `%1`.tr_jualmaklon_m WHERE NoJualMaklon = 'JM2400401'");
    EXPECT_EQ(scalar(c, filled), u"1 Tidak"_s);
    EXPECT_EQ(scalar(c, sql("SELECT CONCAT_WS(' ', TglEntry, Diterima) FROM `%1`.tr_jualmaklon_m"
                            " WHERE NoJualMaklon = 'JM2400402'")),
              u"2024-01-02 03:04:05 Ya"_s);
    // The time is first set to a date well in the past, so that a refill by the upsert would be
    // noticed. The upsert passes NULL for it and lists only Nilai to update, and Nilai changing to
    // 5 proves that the update branch ran.
    c.exec(sql("UPDATE `%1`.tr_belimaklon_m SET TglEntry = '2024-02-03 04:05:06' WHERE NoBeliMaklon = 'BM2400401';"
               "INSERT INTO `%1`.tr_belimaklon_m (NoBeliMaklon, UID, TglEntry, Nilai) VALUES ('BM2400401', 'u-401', NULL, 5)"
               " ON DUPLICATE KEY UPDATE Nilai = VALUES(Nilai)"));
    EXPECT_EQ(scalar(c, sql("SELECT CONCAT_WS(' ', TglEntry, Nilai) FROM `%1`.tr_belimaklon_m WHERE NoBeliMaklon = 'BM2400401'")),
              u"2024-02-03 04:05:06 5.0000"_s);
}

} // namespace
