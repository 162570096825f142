// Purchase returns without their form, run against the real server: what a
// return may still take from a purchase bought in boxes, its value with the
// purchase line's Konv and percent discount, the stock sent back in base
// units, Diretur, the purchase's open amount, the supplier's payable and the
// journal, the over-return refusal, and both deletes putting everything back;
// supplier payments: how their script differs from the customer's, a save and
// delete on the server, the form's floor check and the warehouse refusal.

#include "purchasing/PurchaseReturnScript.h"
#include "purchasing/SupplierPaymentScript.h"

#include "app/DocumentScript.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include "support/TestDatabase.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace trade;
using purchasing::supplierReturn;
using db::Currency;
using testsupport::scalar;

namespace {

// The same made-up user, address and caption go into each script built here, so the script text
// and log rows do not depend on the machine running the tests.
app::ScriptEnvironment environment()
{
    app::ScriptEnvironment e;
    e.UserId = u"ADMIN"_s;
    e.IPAddress = u"10.0.0.7"_s;
    e.versionCaption = u"Velmora 1.0"_s;
    return e;
}

// Each test starts from the same purchase B0001, worth 13 960 with nothing paid or returned. The
// master data is seeded once for the suite, while SetUp rebuilds the documents before each test,
// so a test may leave its own documents behind but must not change accounts, items or setup rows.
class ReturnPaymentTest : public ::testing::Test {
protected:
    // Runs once, on a connection of its own that closes at the end. The accounts are seeded for
    // Tahun 2025 only, and the documents in these tests are all dated in that year; a test dated
    // in another year would need accounts for it too.
    static void SetUpTestSuite()
    {
        database = testsupport::createBranchDatabase(u"purret"_s);
        db::Connection c(testsupport::paramsFor(database));
        // BRG1 is kept in SAK and bought in DUS of 12, BRG2 has one unit only. That pair lets a
        // test tell a quantity in boxes from one in base units. Account 211001 carries the
        // supplier code S1 in Master_kode, under the group account 211000.
        c.exec(u"INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 3);"
               u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
               u" (2025,'111001','Kas','True',1,'D',''), (2025,'113001','Persediaan','True',1,'D',''),"
               u" (2025,'211000','Hutang Dagang','False',2,'K',''), (2025,'211001','Hutang PT Sumber','True',2,'K','S1');"
               u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
               u" ('AutoJurnal','Kas','111001'), ('AutoJurnal','PersediaanBarang','113001'),"
               u" ('AutoJurnal','MasterSupplier','211000'), ('Trans Retur Beli','1','RB'), ('Trans Beli','1','BT');"
               u"INSERT INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota) VALUES ('S1','PT SUMBER','Jl. Melati','Solo');"
               u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, HargaAvg) VALUES"
               u" ('BRG1','Semen','SAK','DUS',12,100), ('BRG2','Paku','KG','',0,200)"_s);
    }

    void SetUp() override
    {
        // A new connection per test, so no session state or open transaction of the previous test
        // carries over.
        c = std::make_unique<db::Connection>(testsupport::paramsFor(database));
        // Clears tm_posting as well: a closed period left by one test would make the March
        // documents of the next one be refused.
        c->exec(u"DELETE FROM tr_retbeli_d; DELETE FROM tr_retbeli_m; DELETE FROM tr_scrbayarbeli;"
                u"DELETE FROM tr_bayarbeli_d; DELETE FROM tr_bayarbeli_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m;"
                u"DELETE FROM userlog; DELETE FROM tm_posting"_s);
        // The Before calls name the purchase by its number, so they come while its rows still
        // exist; after the deletes there would be nothing left to read the old quantities and
        // amounts from. Before the first test there is no B0001 yet.
        c->exec(u"CALL StockBefore('Pembelian','B0001'); CALL HutangBefore('Pembelian','B0001');"
                u"DELETE FROM tr_beli_d; DELETE FROM tr_beli_m"_s);
        // 12 boxes of 12 at 100 a piece less 10 % = 12 960, and 5 x 200 = 1 000: 13 960.
        c->exec(u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, Keterangan, DiscRp, Tambahan, PPN,"
                u" PPNRps, Nilai, Sisa, Valas, ExRate) VALUES ('BT','B0001','2025-03-01','S1','kirim',0,0,0,0,13960,"
                u" 13960,'IDR',1);"
                u"INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc,"
                u" KodeGd) VALUES ('BT','B0001',1,'BRG1','Semen',12,'DUS',12,100,10,'GD1'),"
                u" ('BT','B0001',2,'BRG2','Paku',5,'KG',1,200,0,'GD1');"
                u"CALL StockAfter('Pembelian','B0001'); CALL HutangAfter('Pembelian','B0001')"_s);
    }

    // The result comes back as text, so the expectations compare strings. Queries on decimal
    // columns therefore round first, or 5 and 5.0000 would differ.
    QString q(const QString &sql) { return scalar(*c, sql); }

    // A return header as the screen would start it: supplier and purchase come from B0001, and
    // only the return's own type, number and date are filled in here. It reads the database on
    // each call.
    ReturnHeader header(const QString &number)
    {
        ReturnHeader h = loadReturnSource(*c, supplierReturn(), u"B0001"_s).header;
        h.TransRetJ = u"RB"_s;
        h.NoRetJ = number;
        // Four days after the purchase, and inside the period that the closed-period test later
        // posts up to 31 March.
        h.TglRetJ = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
        return h;
    }

    // The purchase's lines still open, with the given quantities (0: line left out).
    std::vector<ReturnLine> lines(std::initializer_list<double> quantities)
    {
        // Quantities match the open lines by position, not by item number. A line already returned
        // in full is not loaded, so the positions after it move up by one. Surplus quantities are
        // ignored, and open lines beyond the list are left out.
        std::vector<ReturnLine> open = loadReturnSource(*c, supplierReturn(), u"B0001"_s).lines;
        std::vector<ReturnLine> chosen;
        auto jml = quantities.begin();
        for (ReturnLine l : open) {
            if (jml == quantities.end())
                break;
            // A zero skips the line but still uses up its place: {0, 1} leaves out the boxes and
            // returns 1 KG of the second line.
            if (*jml > 0) {
                l.Jml = *jml;
                chosen.push_back(l);
            }
            ++jml;
        }
        return chosen;
    }

    // Saves as a new document; the last argument of buildReturnSave is true only for an edit. A
    // refusal by the server leaves run() as a db::Error, which the caller has to expect.
    void save(const ReturnHeader &h, const std::vector<ReturnLine> &l)
    {
        app::DocumentScript script(*c, supplierReturn().saveDebugFile, environment());
        buildReturnSave(script, supplierReturn(), h, l, false);
        script.run();
    }

    // Stock of one item in warehouse GD1, in base units: pieces for BRG1, not boxes.
    QString stock(const char *item)
    {
        return q(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='%1' AND KodeGd='GD1'"_s.arg(
            QString::fromLatin1(item)));
    }
    QString state()
    {
        // ItemBeli=1 keeps the join to a single row. CONCAT_WS leaves out a NULL, so a missing
        // value shortens the string and fails the comparison instead of passing as zero.
        return q(u"SELECT CONCAT_WS(' ', ROUND(b.Sisa,2), ROUND(s.Hutang,2), d.Diretur) FROM tr_beli_m b"
                 u" JOIN tm_supplier s ON s.KodeSupp=b.KodeSupp JOIN tr_beli_d d ON d.NoBeli=b.NoBeli AND d.ItemBeli=1"
                 u" WHERE b.NoBeli='B0001'"_s);
    }

    // Static because SetUpTestSuite runs before any fixture object exists; SetUp reads the name
    // from here for each new connection.
    static QString database;
    std::unique_ptr<db::Connection> c;
};

QString ReturnPaymentTest::database;

TEST_F(ReturnPaymentTest, WhatIsLeftToReturnFromALine)
{
    struct Case {
        double returned;
        int linesLeft;
        double firstLeft; // the first open line's SisaRetur
    } cases[] = {
        {5, 2, 7},  // 12 bought, 5 returned: 7 left
        {12, 1, 5}, // all 12 returned: the line is hidden, the 5 KG line comes first
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.returned);
        // Drops the return of the previous case; otherwise the 5 and the 12 boxes would add up to
        // more than was bought.
        c->exec(u"DELETE FROM tr_retbeli_d; DELETE FROM tr_retbeli_m"_s);
        // The return is written straight into its tables rather than through the save script, so
        // the case tests only how the load works out what is left.
        c->exec(u"INSERT INTO tr_retbeli_m (TransRetB, NoRetB, NoBeli) VALUES ('RB','R9','B0001');"
                u"INSERT INTO tr_retbeli_d (TransRetB, NoRetB, ItemRetB, TransBeli, NoBeli, ItemBeli, KodeBrg, Jml, Konv)"
                u" VALUES ('RB','R9',1,'BT','B0001',1,'BRG1',%1,12)"_s.arg(k.returned));
        const ReturnSource src = loadReturnSource(*c, supplierReturn(), u"B0001"_s);
        // Must stop the test on failure, because the next line reads the first element.
        ASSERT_EQ(int(src.lines.size()), k.linesLeft);
        EXPECT_EQ(src.lines[0].SisaRetur, k.firstLeft);
        // The return types are shared with the sales side, so the supplier's code and name travel
        // in KodeCust and NamaCust.
        EXPECT_EQ(src.header.KodeCust, u"S1"_s);
        EXPECT_EQ(src.header.NamaCust, u"PT SUMBER"_s);
    }
}

TEST_F(ReturnPaymentTest, APartReturnOfBoxesMovesStockPayableAndJournalAndTheDeletesPutThemBack)
{
    EXPECT_EQ(stock("BRG1"), u"144"_s);
    EXPECT_EQ(state(), u"13960.00 13960.00 0"_s);

    std::vector<ReturnLine> l = lines({2, 1});
    ASSERT_EQ(l.size(), 2u);
    // The load must hand on the purchase line's Konv; with 1 in its place, 2 boxes would be valued
    // and moved as 2 pieces.
    EXPECT_EQ(l[0].Konv, 12.0);
    ReturnHeader h = header(u"R0000001"_s);
    computeReturnTotals(supplierReturn(), h, l, {});
    // 2 boxes x 12 x 100 less 10 % = 2 160, plus 1 x 200: the screen shows what the save stores.
    EXPECT_EQ(h.Nilai.toSql(), u"2360"_s);
    save(h, l);

    // 144 - 2 x 12 = 120: the boxes leave stock as pieces.
    EXPECT_EQ(stock("BRG1"), u"120"_s);
    EXPECT_EQ(stock("BRG2"), u"4"_s);
    EXPECT_EQ(q(u"SELECT ROUND(Nilai,2) FROM tr_retbeli_m WHERE NoRetB='R0000001'"_s), u"2360"_s);
    // 13 960 - 2 360 = 11 600 for both the purchase and the supplier. Diretur counts in the
    // purchase line's unit, so it is 2 boxes and not 24.
    EXPECT_EQ(state(), u"11600.00 11600.00 2"_s);
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM tjurnal_m WHERE Nobukti_Rtl='R0000001'"_s), u"1"_s);
    // The comma before the wildcard ends the number, so a longer number starting with the same
    // digits would not be counted.
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM userlog WHERE log LIKE 'Transaksi Buat Retur Beli, No Retur: R0000001,%'"_s),
              u"1"_s);

    // The line delete of the boxes: value recomputed with Konv, stock and payable follow.
    ReturnHeader stored;
    // The deletes work from the header and lines as stored, not from the ones built for the save.
    ASSERT_TRUE(loadReturnHeader(*c, supplierReturn(), u"R0000001"_s, stored));
    const std::vector<ReturnLine> storedLines = loadReturnLines(*c, supplierReturn(), u"R0000001"_s);
    ASSERT_EQ(storedLines.size(), 2u);
    {
        app::DocumentScript script(*c, supplierReturn().deleteDebugFile, environment());
        buildReturnLineDelete(script, supplierReturn(), stored, storedLines[0]);
        script.run(app::DocumentScript::Opening::LoneCommit);
    }
    EXPECT_EQ(stock("BRG1"), u"144"_s);
    // 2 360 less the 2 160 of the boxes leaves the 200 of the KG line. Without Konv only 180 would
    // have come off.
    EXPECT_EQ(q(u"SELECT ROUND(Nilai,2) FROM tr_retbeli_m WHERE NoRetB='R0000001'"_s), u"200"_s);
    EXPECT_EQ(state(), u"13760.00 13760.00 0"_s);

    // The whole delete: everything back to before the return.
    {
        app::DocumentScript script(*c, supplierReturn().deleteDebugFile, environment());
        // The header was read before the line delete. The amounts expected below are right only if
        // what is given back now is the remaining 200, not the 2 360 of the first save.
        buildReturnDelete(script, supplierReturn(), stored);
        script.run(app::DocumentScript::Opening::LoneCommit);
    }
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM tr_retbeli_m"_s), u"0"_s);
    EXPECT_EQ(stock("BRG2"), u"5"_s);
    EXPECT_EQ(state(), u"13960.00 13960.00 0"_s);
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM tjurnal_m WHERE Nobukti_Rtl='R0000001'"_s), u"0"_s);
}

TEST_F(ReturnPaymentTest, AReturnAboveTheOpenPayableIsRefused)
{
    // A purchase of 1 000 paid 900.
    c->exec(u"UPDATE tr_beli_m SET Nilai=1000 WHERE NoBeli='B0001';"
            u"INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp) VALUES ('P1','2025-03-02','S1');"
            u"INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai) VALUES ('P1',1,'BT','B0001',900)"_s);
    // 1 000 - 900 leaves 100 open. One KG is worth 200, so a discount of 50 makes a return of 150,
    // which is refused, and a discount of 100 makes exactly 100, which is still allowed.
    struct Case {
        double kg; // of the 200 line
        const char *discRp; // brings the value to 150 or 100
        bool refused;
    } cases[] = {{1, "50", true}, {1, "100", false}};
    // The refused case comes first and must leave nothing behind, as the second one saves under
    // the same number.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.discRp);
        ReturnHeader h = header(u"R0000001"_s);
        h.DiscRp = *db::Currency::parse(QString::fromLatin1(k.discRp));
        // Both outcomes are checked: a save that passes when it should be refused fails in the try
        // block, and an unexpected refusal fails in the handler.
        try {
            save(h, lines({0, k.kg}));
            EXPECT_FALSE(k.refused);
            // 1 000 - 900 - 100: the return uses up the open amount to the last rupiah.
            EXPECT_EQ(q(u"SELECT ROUND(Sisa,2) FROM tr_beli_m WHERE NoBeli='B0001'"_s), u"0"_s);
        } catch (const db::Error &e) {
            EXPECT_TRUE(k.refused);
            EXPECT_EQ(e.message(), u"Jumlah retur melebihi sisa utang"_s);
            // The refusal must undo the whole script, so neither a header nor a stock movement may
            // remain.
            EXPECT_EQ(q(u"SELECT COUNT(*) FROM tr_retbeli_m"_s), u"0"_s);
            EXPECT_EQ(stock("BRG2"), u"5"_s);
        }
    }
}

// For literals in the tests only: the parse result is dereferenced unchecked, so the text must be
// a valid amount.
Currency money(const char *text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

// One purchase settled by one cash payment of the same amount, so both sides of the document
// balance. The type is shared with customer payments, which is why the supplier and the purchase
// sit in KodeCust, TransJual and NoJual.
trade::PaymentDocument payment(const QString &noBeli, const char *nilai)
{
    trade::PaymentDocument doc;
    doc.header = {.TglBayarJ = QDateTime(QDate(2025, 3, 6), QTime(0, 0)), .KodeCust = u"S1"_s};
    doc.allocations = {{.TransJual = u"BT"_s, .NoJual = noBeli, .Nilai = money(nilai)}};
    doc.means = {{.KodeByr = u"Tunai"_s, .Bank = u"111001"_s, .Nilai = money(nilai)}};
    return doc;
}

TEST_F(ReturnPaymentTest, TheSupplierPaymentScriptDiffersFromTheCustomers)
{
    // Builds the script and returns its text without running it, so the customer side can be given
    // the same supplier document just to compare wording.
    auto saveText = [&](const PaymentSide &side) {
        app::DocumentScript script(*c, side.saveDebugFile, environment());
        buildPaymentSave(script, side, payment(u"B0001"_s, "900"), u"P0000001"_s,
                         QDate(2025, 3, 6), false, money("900"));
        return script.scriptText();
    };
    auto deleteText = [&](const PaymentSide &side) {
        app::DocumentScript script(*c, side.deleteDebugFile, environment());
        buildPaymentDelete(script, side, u"P0000001"_s, QDate(2025, 3, 6));
        return script.scriptText();
    };
    // The open amount is worked out afresh from all payments and returns of the purchases this
    // payment names, not lowered by the new amount. The delete does the same but leaves out its
    // own payment with NoBayarB <> 'P0000001', and still finds the purchases through that
    // payment's rows.
    const QString supplier = saveText(purchasing::supplierPayment());
    const QString customer = saveText(customerPayment());
    const QString supplierDelete = deleteText(purchasing::supplierPayment());
    // An absent needle would also pass if it were misspelt. For ShowError the customer's script
    // guards against that, since the same needle has to be found there.
    struct Case {
        const QString *text;
        QString needle;
        bool present;
    } cases[] = {
        {&supplier, u"CALL ShowError"_s, false},
        {&customer, u"CALL ShowError"_s, true},
        {&supplier, u"a.TglLunas"_s, false},
        {&customer, u", a.TglLunas = IF("_s, true},
        // A new payment: nothing to take back first, the payment alone added after.
        {&supplier, u"HutangBefore"_s, false},
        {&supplier, u"CALL HutangAfterNew('Pembayaran', 'P0000001')"_s, true},
        {&supplier, u"UPDATE tr_beli_m a JOIN (SELECT x.NoBeli, SUM(IFNULL(x.Nilai,0)) AS Dibayar FROM tr_scrbayarbeli x"
                    u" WHERE x.NoBeli IN (SELECT NoBeli FROM tr_scrbayarbeli WHERE NoBayarB='P0000001') GROUP BY x.NoBeli) b"
                    u" ON b.NoBeli=a.NoBeli LEFT JOIN"_s, true},
        {&supplier, u" SET a.Sisa=a.Nilai - IFNULL(b.Dibayar,0) - IFNULL(r.Diretur,0);"_s, true},
        {&supplier, u"FROM tr_retbeli_m r WHERE r.NoBeli IN (SELECT NoBeli FROM tr_scrbayarbeli WHERE NoBayarB='P0000001')"_s, true},
        {&supplier, u"SimpanJurnal_BayarBeli"_s, true},
        {&supplier, u": Transaksi Buat Pembayaran, NoBayar: YB-P0000001, Nilai: "_s, true},
        {&supplier, u", Supp: S1'"_s, true},
        {&supplier, u"KodeRek"_s, false}, // a column no form writes keeps its default
        {&supplierDelete, u"HutangAfter"_s, false},
        {&supplierDelete, u"a.TglLunas"_s, false},
        {&supplierDelete, u"NoBayarB <> 'P0000001'"_s, true},
        {&supplierDelete, u"UPDATE tr_beli_m a JOIN (SELECT DISTINCT NoBeli FROM tr_scrbayarbeli WHERE NoBayarB='P0000001') k"
                          u" ON k.NoBeli=a.NoBeli LEFT JOIN"_s, true},
        {&supplierDelete, u"CALL DeleteJurnal_BayarBeli('P0000001')"_s, true},
        {&supplierDelete, u": Hapus Pembayaran Pembelian, No Bayar: P0000001"_s, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.needle.toStdString());
        EXPECT_EQ(k.text->contains(k.needle), k.present);
    }
}

TEST_F(ReturnPaymentTest, ASupplierPaymentSettlesThePurchaseAndItsDeleteReopensIt)
{
    {
        app::DocumentScript script(*c, purchasing::supplierPayment().saveDebugFile, environment());
        // Pays the full 13 960 in cash, which brings the purchase and the supplier's payable to
        // zero together.
        buildPaymentSave(script, purchasing::supplierPayment(), payment(u"B0001"_s, "13960"),
                         u"P0000001"_s, QDate(2025, 3, 6), false, money("13960"));
        script.run();
    }
    EXPECT_EQ(state(), u"0.00 0.00 0"_s);
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM tjurnal_m WHERE Nobukti_Rtl='P0000001'"_s), u"1"_s);
    {
        app::DocumentScript script(*c, purchasing::supplierPayment().deleteDebugFile, environment());
        buildPaymentDelete(script, purchasing::supplierPayment(), u"P0000001"_s, QDate(2025, 3, 6));
        script.run(app::DocumentScript::Opening::LoneCommit);
    }
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM tr_scrbayarbeli"_s), u"0"_s);
    EXPECT_EQ(state(), u"13960.00 13960.00 0"_s);
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM tjurnal_m WHERE Nobukti_Rtl='P0000001'"_s), u"0"_s);
}

TEST_F(ReturnPaymentTest, ANewPaymentAddsItsSettlementsAndItsNonCashMeansToThePayable)
{
    // The purchase (13 960) paid whole; means other than money (a credit note, a deposit) leave that much owed.
    const struct {
        // Means are separated by semicolons, code and amount by one space. The amounts of a case
        // add up to 13 960, to match the settlement.
        const char *means; // "KodeByr amount;..."
        const char *payable;
    } cases[] = {
        {"Tunai 13960", "0"},
        {"CRNota 13960", "13960"},
        {"Titipan 5000;Tunai 8960", "5000"},
    };
    // Each round saves and deletes P0000001, so the next one starts again from a payable of 13 960
    // and can use the number anew.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.means);
        trade::PaymentDocument doc = payment(u"B0001"_s, "13960");
        // Takes out the cash line that payment() put in, leaving only the means of the case.
        doc.means.clear();
        for (const QString &m : QString::fromLatin1(k.means).split(u';')) {
            const QStringList f = m.split(u' ');
            doc.means.push_back({.KodeByr = f[0], .Bank = u"111001"_s, .Nilai = money(f[1].toLatin1().constData())});
        }
        {
            app::DocumentScript script(*c, purchasing::supplierPayment().saveDebugFile, environment());
            buildPaymentSave(script, purchasing::supplierPayment(), doc, u"P0000001"_s, QDate(2025, 3, 6), false,
                             money("13960"));
            script.run();
        }
        // For the mixed case: 13 960 - 13 960 settled + 5 000 by deposit = 5 000 still owed.
        EXPECT_EQ(q(u"SELECT ROUND(Hutang) FROM tm_supplier WHERE KodeSupp='S1'"_s), QString::fromLatin1(k.payable));
        // The stored payable must also agree with what the consistency check derives, not only
        // with the number in the table above.
        EXPECT_EQ(testsupport::consistencyBreaks(*c).filter(u"Hutang|"_s), QStringList());
        app::DocumentScript script(*c, purchasing::supplierPayment().deleteDebugFile, environment());
        buildPaymentDelete(script, purchasing::supplierPayment(), u"P0000001"_s, QDate(2025, 3, 6));
        script.run(app::DocumentScript::Opening::LoneCommit);
        // The delete has to take back the settlement and the non-cash means alike. Undoing the
        // settlement alone would give 27 920 after the credit note case.
        EXPECT_EQ(q(u"SELECT ROUND(Hutang) FROM tm_supplier WHERE KodeSupp='S1'"_s), u"13960"_s);
    }
}

// Needs no database, so it stands outside the fixture.
TEST(SupplierPaymentChecks, BothSidesMustHaveTheSameWholeAmount)
{
    // Only whole amounts count: 100.60 and 100.10 both floor to 100 and match, while 100.00 and
    // 99.99 floor to 100 and 99 and do not, though they are only 0.01 apart.
    struct Case {
        const char *scr, *detail;
        bool equal;
    } cases[] = {{"100.60", "100.10", true}, {"100.00", "99.99", false}, {"100", "100", true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.scr);
        EXPECT_EQ(purchasing::equalFloors(money(k.scr), money(k.detail)), k.equal);
    }
}

TEST_F(ReturnPaymentTest, APurchaseOfAnotherWarehouseIsRefusedByItsFirstLine)
{
    // A later line in another warehouse does not decide.
    c->exec(u"INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, Jml, Satuan, Konv, Harga, KodeGd)"
            u" VALUES ('BT','B0001',0,'BRG2',0,'KG',1,0,''), ('BT','B0001',3,'BRG2',0,'KG',1,0,'GD2')"_s);
    // Item 0 sorts before the goods but has no warehouse, and item 3 is in GD2. GD1 passing and
    // GD2 being refused shows that neither of them decides, only item 1. An empty warehouse is
    // refused as well.
    struct Case {
        QString kodeGd;
        bool refused;
    } cases[] = {{u"GD1"_s, false}, {u"GD2"_s, true}, {QString(), true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.kodeGd.toStdString());
        const QString refusal = purchasing::warehouseRefusal(*c, u"B0001"_s, k.kodeGd);
        EXPECT_EQ(refusal, k.refused ? u"Error, gudang tidak sama!"_s : QString());
    }
    // A purchase that does not exist gives no refusal, even with an empty warehouse.
    EXPECT_EQ(purchasing::warehouseRefusal(*c, u"NONE"_s, QString()), QString());
}

// A purchase return or supplier payment of a closed period stays as it is,
// whatever date the screen shows: an edit that moves it into an open period
// and a delete under another date are refused with the stored date's message.
TEST_F(ReturnPaymentTest, AClosedPeriodKeepsItsReturnsAndPaymentsWhateverDateTheScreenShows)
{
    // Return and payment are saved before the period is closed; afterwards their March dates would
    // be refused.
    save(header(u"R0000001"_s), lines({2, 1}));
    const auto pay = [&](const QDate &date, bool edit) {
        app::DocumentScript script(*c, purchasing::supplierPayment().saveDebugFile, environment());
        buildPaymentSave(script, purchasing::supplierPayment(), payment(u"B0001"_s, "900"),
                         u"P0000001"_s, date, edit, money("900"));
        script.run();
    };
    pay(QDate(2025, 3, 6), false);
    // 13 960 - 2 360 returned - 900 paid leaves 10 700 open, with 2 boxes returned.
    const QString before = state();
    c->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);
    // Lies after the closed period, so this date alone would be accepted. A refusal can only come
    // from the date stored with the document.
    const QDate open(2025, 4, 2);
    // Loads the stored return and changes the date in memory only, as a user would on the screen,
    // then runs whatever script the case builds.
    const auto onReturn = [&](const std::function<void(app::DocumentScript &, const ReturnHeader &)> &build) {
        ReturnHeader h;
        ASSERT_TRUE(loadReturnHeader(*c, supplierReturn(), u"R0000001"_s, h));
        h.TglRetJ = QDateTime(open, QTime(0, 0));
        app::DocumentScript script(*c, supplierReturn().saveDebugFile, environment());
        build(script, h);
        script.run();
    };
    const struct {
        const char *name;
        std::function<void()> attempt;
        const char *stored; // the date of the refusal
    } cases[] = {
        {"return moved out",
         [&] {
             // lines() reads what is still open, 10 boxes and 4 KG, so the same quantities pick
             // the same two lines again and the date is the only change.
             onReturn([&](auto &s, const auto &h) { buildReturnSave(s, supplierReturn(), h, lines({2, 1}), true); });
         },
         "05-03-2025"},
        {"return deleted", [&] { onReturn([&](auto &s, const auto &h) { buildReturnDelete(s, supplierReturn(), h); }); },
         "05-03-2025"},
        {"return line deleted",
         [&] {
             onReturn([&](auto &s, const auto &h) {
                 buildReturnLineDelete(s, supplierReturn(), h, loadReturnLines(*c, supplierReturn(), u"R0000001"_s)[0]);
             });
         },
         "05-03-2025"},
        {"payment moved out", [&] { pay(open, true); }, "06-03-2025"},
        {"payment deleted",
         [&] {
             app::DocumentScript script(*c, purchasing::supplierPayment().deleteDebugFile, environment());
             buildPaymentDelete(script, purchasing::supplierPayment(), u"P0000001"_s, open);
             script.run(app::DocumentScript::Opening::LoneCommit);
         },
         "06-03-2025"},
    };
    // The attempts share one return and one payment, so each has to leave them whole for the next.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // The message must name the stored date, 05-03 or 06-03, and not the 2 April the screen
        // shows.
        EXPECT_EQ(testsupport::refusal(k.attempt), u"Tanggal %1 berada dalam periode yang sudah diposting (s/d 31-03-2025)."
                                                   " Transaksi tidak dapat disimpan atau dihapus."_s.arg(
                                                       QString::fromLatin1(k.stored)));
        // Date and line count together: the return keeps 5 March and both lines, also after the
        // attempt to delete one of them.
        EXPECT_EQ(q(u"SELECT CONCAT_WS(' ', TglRetB, (SELECT COUNT(*) FROM tr_retbeli_d WHERE NoRetB='R0000001'))"
                    u" FROM tr_retbeli_m WHERE NoRetB='R0000001'"_s),
                  u"2025-03-05 2"_s);
        EXPECT_EQ(q(u"SELECT DATE(TglBayarB) FROM tr_bayarbeli_m WHERE NoBayarB='P0000001'"_s), u"2025-03-06"_s);
        EXPECT_EQ(state(), before);
        // The journal entries keep their dates too. The ORDER BY fixes the sequence, so the joined
        // text can be compared.
        EXPECT_EQ(q(u"SELECT GROUP_CONCAT(DATE(Tgl_validasi) ORDER BY Tgl_validasi) FROM tjurnal_m"
                    u" WHERE Nobukti_Rtl IN ('R0000001', 'P0000001')"_s),
                  u"2025-03-05,2025-03-06"_s);
    }
}

} // namespace
