// Sales returns and customer payments without their forms: what a return may
// still take from an invoice, its share of the invoice's discount and extra
// charge, the scripts as text, and the scripts run against the real server
// (stock back, Diretur, the invoice's open amount and paid date, the
// customer's receivable, the journal), the payment's refusals and its delete.

#include "trade/PaymentScript.h"
#include "trade/ReturnScript.h"
#include "trade/Settlement.h"
#include "wholesale/InvoiceScript.h"

#include "app/DocumentScript.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include "support/ScriptLines.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using db::Currency;
using testsupport::scalar;

namespace {

// The parse result is dereferenced without a check, so a caller has to pass text that parses as an
// amount. The tests pass literals and plain digit strings, which keeps amounts exact instead of
// routing them through a double.
Currency money(const char *text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

// With the defaults there are no divisions and a blank KodeGD, which makes the builders write the
// plain journal calls instead of the ones ending in _Divisi. The caption set here turns up again
// in the audit texts, where the log rows begin with "Velmora 1.0:".
app::ScriptEnvironment environment(std::vector<app::ScriptEnvironment::Warehouse> divisions = {},
                                   const QString &kodeGd = {})
{
    app::ScriptEnvironment e;
    e.UserId = u"ADMIN"_s;
    e.IPAddress = u"10.0.0.7"_s;
    e.versionCaption = u"Velmora 1.0"_s;
    e.KodeGD = kodeGd;
    e.divisions = std::move(divisions);
    return e;
}

// One database serves the whole suite: the master data is written once and the documents are
// rebuilt before a test runs. Customers and accounts that a test adds stay for the tests after it,
// which is why some inserts below use IGNORE or ON DUPLICATE KEY. The helpers take the same route
// as the application: load, build a script, run it.
class ReturnPaymentScriptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createBranchDatabase(u"wsretpay"_s);
        db::Connection c(testsupport::paramsFor(database));
        // The accounts exist for 2025 only, so the fixture's documents are dated in that year for
        // their journals to find them. The AutoJurnal rows tie posting roles to these accounts,
        // and C1 has its own receivable account through Master_kode. Both items open with 100 in
        // GD1, the base of the stock figures expected later.
        c.exec(u"INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 3);"
               u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
               u" (2025,'111001','Kas','True',1,'D',''), (2025,'111002','Bank','True',1,'D',''),"
               u" (2025,'112000','Piutang Dagang','False',1,'D',''), (2025,'112001','Piutang Toko Maju','True',2,'D','C1'),"
               u" (2025,'113001','Persediaan','True',1,'D',''), (2025,'212001','PPN Keluaran','True',2,'K',''),"
               u" (2025,'411001','Penjualan','True',4,'K',''), (2025,'411003','Retur Penjualan','True',4,'D',''),"
               u" (2025,'421001','Pendapatan Lain','True',4,'K',''), (2025,'511001','Hpp','True',5,'D','');"
               u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
               u" ('AutoJurnal','Kas','111001'), ('AutoJurnal','Hpp','511001'), ('AutoJurnal','PersediaanBarang','113001'),"
               u" ('AutoJurnal','PendapatanPenjualan','411001'), ('AutoJurnal','PendapatanLain','421001'),"
               u" ('AutoJurnal','MasterCustomer','112000'), ('AutoJurnal','PPNKeluaran','212001'),"
               u" ('AutoJurnal','ReturPenjualan','411003'), ('Trans Bayar Jual','1','YJ'), ('Trans Retur Jual','1','RJ');"
               u"INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, Kota) VALUES ('C1','TOKO MAJU','Jl. Mawar','Bandung');"
               u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES ('BRG1','Semen','SAK',600),"
               u" ('BRG2','Paku','KG',1500);"
               u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
               u" ('BRG1','Semen','GD1','SAK',1,100,600), ('BRG2','Paku','GD1','KG',1,100,1500)"_s);
    }

    void SetUp() override
    {
        // A new connection for a test also means a new server session, so temporary tables or
        // session settings of an earlier test cannot leak in.
        c = std::make_unique<db::Connection>(testsupport::paramsFor(database));
        // Returns, payments, journals and the posting row go before the invoice is rebuilt. A
        // tm_posting row left over from the closed-period test would otherwise make the saves of
        // later tests fail on their March dates.
        c->exec(u"DELETE FROM tr_retjual_d; DELETE FROM tr_retjual_m; DELETE FROM tr_scrbayarjual;"
                u"DELETE FROM tr_bayarjual_d; DELETE FROM tr_bayarjual_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m;"
                u"DELETE FROM userlog; DELETE FROM tm_posting"_s);
        // The Before procedures have to run while the old J0001 rows still exist, and the After
        // procedures once the new rows are in, the same bracket the scripts put around a document.
        // Deleting the rows first would leave the old invoice's effect in stock and receivable.
        // After the bracket the stock stands at 90 and 95 and C1 owes 20 900.
        c->exec(u"CALL StockBefore('Penjualan','J0001'); CALL PiutangBefore('Penjualan','J0001');"
                u"DELETE FROM tr_jual_d; DELETE FROM tr_jual_m"_s);
        // 10 x 1000 and 5 x (2000 - 100) = 19 500; less 1000, plus 500, plus 10 % VAT = 20 900.
        c->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Keterangan, DiscRp, Tambahan, PPN, PPNRps,"
                u" Nilai, Sisa, Valas, ExRate) VALUES ('JT','J0001','2025-03-01','C1','kirim pagi',1000,500,10,1900,20900,"
                u" 20900,'IDR',1);"
                u"INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc,"
                u" KodeGd, HargaAvg) VALUES ('JT','J0001',1,'BRG1','Semen',10,'SAK',1,1000,0,'GD1',600),"
                u" ('JT','J0001',2,'BRG2','Paku',5,'KG',1,2000,100,'GD1',1500);"
                u"CALL StockAfter('Penjualan','J0001'); CALL PiutangAfter('Penjualan','J0001')"_s);
    }

    QString q(const QString &sql) { return scalar(*c, sql); }

    // A return of the invoice with the given quantities per invoice line (0: line left out).
    trade::ReturnHeader returnHeader(const QString &number, const QDate &date = QDate(2025, 3, 5))
    {
        // DiscRp, Tambahan and the totals are left unset on purpose: the save works out the shares
        // from the invoice, as the stored 205.1282 and 102.5641 of a return of 4 show. PPN is the
        // invoice's own 10 percent.
        trade::ReturnHeader h;
        h.TransRetJ = u"RJ"_s;
        h.NoRetJ = number;
        h.TglRetJ = QDateTime(date, QTime(0, 0));
        h.KodeCust = u"C1"_s;
        h.TRansJual = u"JT"_s;
        h.NoJual = u"J0001"_s;
        h.PPN = 10;
        return h;
    }

    // The lines are read afresh from the invoice, so price, cost and remaining quantity reflect
    // returns saved before the call. Quantities are matched by position: {4, 2} takes 4 of the
    // first line and 2 of the second, while {4} stops after the first. A quantity above the
    // remainder is passed on as it is.
    std::vector<trade::ReturnLine> returnLines(std::initializer_list<double> quantities)
    {
        std::vector<trade::ReturnLine> lines = trade::loadReturnSource(*c, trade::customerReturn(), u"J0001"_s).lines;
        std::vector<trade::ReturnLine> chosen;
        auto jml = quantities.begin();
        // The line is taken by value because its Jml arrives filled with the whole remainder and
        // is overwritten below.
        for (trade::ReturnLine l : lines) {
            if (jml == quantities.end())
                break;
            if (*jml > 0) {
                l.Jml = *jml;
                chosen.push_back(l);
            }
            // The position moves on for a skipped line too; otherwise a 0 would be tested again
            // for the next invoice line and nothing after it could be chosen.
            ++jml;
        }
        return chosen;
    }

    void saveReturn(const trade::ReturnHeader &h, const std::vector<trade::ReturnLine> &lines, bool edit = false)
    {
        // The script uses the default environment without divisions. A refusal by the server
        // leaves run() as a db::Error, which the tests about refusals catch.
        app::DocumentScript script(*c, trade::customerReturn().saveDebugFile, environment());
        trade::buildReturnSave(script, trade::customerReturn(), h, lines, edit);
        script.run();
    }

    trade::PaymentAllocation allocation(const QString &noJual, const char *nilai)
    {
        return {.TransJual = u"JT"_s, .NoJual = noJual, .Nilai = money(nilai)};
    }
    trade::PaymentMeans means(const QString &kode, const char *nilai, const QString &bank = {})
    {
        return {.KodeByr = kode, .Bank = bank, .Nilai = money(nilai)};
    }
    // Number and date are passed to the builder beside the document, and the header gets the same
    // date, so both agree. Nothing is checked here: totals that differ or an invoice named twice
    // go straight to the script, which lets the tests reach the server's own checks.
    void savePayment(const QString &number, const QDate &date, std::vector<trade::PaymentAllocation> allocations,
                     std::vector<trade::PaymentMeans> meansLines, bool edit = false)
    {
        trade::PaymentDocument doc;
        doc.header = {.TglBayarJ = QDateTime(date, QTime(0, 0)), .KodeCust = u"C1"_s};
        doc.allocations = std::move(allocations);
        doc.means = std::move(meansLines);
        app::DocumentScript script(*c, trade::customerPayment().saveDebugFile, environment());
        trade::buildPaymentSave(script, trade::customerPayment(), doc, number, date, edit, {});
        script.run();
    }
    // The builder receives just the number and a date, no lines, so the invoices to reopen have to
    // come from the stored payment. The date is the one the caller shows, which the closed-period
    // test sets apart from the stored one.
    void deletePayment(const QString &number, const QDate &date)
    {
        app::DocumentScript script(*c, trade::customerPayment().deleteDebugFile, environment());
        trade::buildPaymentDelete(script, trade::customerPayment(), number, date);
        script.run(app::DocumentScript::Opening::LoneCommit);
    }

    // The result is text and has to match digit for digit: an untouched invoice reads "20900.0000
    // -". The dash stands in for a NULL paid date, which CONCAT_WS would otherwise skip without a
    // trace.
    QString invoiceState()
    {
        return q(u"SELECT CONCAT_WS(' ', ROUND(Sisa,4), IFNULL(TglLunas,'-')) FROM tr_jual_m WHERE NoJual='J0001'"_s);
    }

    // It is static because SetUpTestSuite runs before there is a fixture object; the tests' own
    // objects just read the name to connect.
    static QString database;
    std::unique_ptr<db::Connection> c;
};

QString ReturnPaymentScriptTest::database;

TEST(ReturnRules, RemainingQuantityIsComparedAtFourDecimals)
{
    // The quantities are doubles, so a comparison of the raw values would refuse on binary noise.
    // At four decimals 6.00004 becomes 6.0000 and still fits into 6, while 6.0001 differs in the
    // fourth place and counts as above.
    const struct {
        double jml, sisa;
        bool above;
    } cases[] = {{6, 6, false}, {6.0001, 6, true}, {6.00004, 6, false}, {5.9999, 6, false}, {0.0001, 0, true}};
    for (const auto &k : cases)
        EXPECT_EQ(trade::aboveRemaining(k.jml, k.sisa), k.above) << k.jml << " of " << k.sisa;
}

TEST(ReturnRules, QuantitiesMustBeAboveZeroAndWithinWhatIsLeft)
{
    trade::ReturnLine l;
    l.KodeBrg = u"BRG1"_s;
    l.SisaRetur = 6;
    // An empty refusal means the lines are accepted. The bounds are tested from both sides:
    // exactly the remaining 6 passes and 6.0001 does not, and 0 is refused in the same words as a
    // negative quantity. The text for zero names the item, the one for too much does not.
    const struct {
        double jml;
        const char *refusal;
    } cases[] = {{6, ""},
                 {0.5, ""},
                 {6.0001, "Jumlah Retur tidak boleh lebih besar dari sisa retur"},
                 {0, "Jumlah Retur harus lebih besar dari 0, Kode Barang : BRG1 ..!"},
                 {-1, "Jumlah Retur harus lebih besar dari 0, Kode Barang : BRG1 ..!"}};
    for (const auto &k : cases) {
        l.Jml = k.jml;
        // An empty and a null QString compare equal, so either one counts as no refusal.
        EXPECT_EQ(trade::checkReturnLines({l}), QString::fromUtf8(k.refusal)) << k.jml;
    }
}

TEST(ReturnRules, APartialReturnCarriesItsShareOfTheInvoiceHeader)
{
    // The share is amount x part / whole, rounded to four decimals: 1000 x 4000 / 19500 =
    // 205.1282. The last row holds the edge case, where a whole of 0 has to give 0 instead of a
    // division by zero.
    const struct {
        const char *amount, *part, *whole, *share;
    } cases[] = {
        {"1000", "4000", "19500", "205.1282"}, // 4 of 10 at 1000 from an invoice of 19 500
        {"1000", "19500", "19500", "1000"},    // the whole invoice: the whole amount
        {"500", "9750", "19500", "250"},
        {"1000", "0", "19500", "0"},
        {"1000", "100", "0", "0"},             // an invoice without value carries none
    };
    for (const auto &k : cases)
        EXPECT_EQ(trade::headerShare(money(k.amount), money(k.part), money(k.whole)).toSql(), QString::fromLatin1(k.share))
            << k.part << " of " << k.whole;

    trade::ReturnSource source;
    source.found = true;
    source.header.DiscRp = money("1000");
    source.header.Tambahan = money("500");
    // This is the denominator of the shares: the invoice's lines after their own discounts, before
    // the header's discount, extra charge and VAT. Using the final 20 900 would make the shares
    // too small.
    source.lineValue = money("19500");
    trade::ReturnLine l;
    l.Jml = 4;
    l.Harga = money("1000");
    trade::ReturnHeader h;
    h.PPN = 10;
    trade::computeReturnTotals(h, {l}, source);
    // Traced for 4 at 1000: 4000 - 205.1282 + 102.5641 = 3897.4359, of which 10 percent is
    // 389.7436, together 4287.1795. VAT is taken after the shares, so an order with VAT first
    // would give another total. The tests against the server expect the same figures in the stored
    // return.
    EXPECT_EQ(QStringList({h.SubTotal.toSql(), h.DiscRp.toSql(), h.Tambahan.toSql(), h.PPNRps.toSql(), h.Nilai.toSql()}),
              QStringList({u"4000"_s, u"205.1282"_s, u"102.5641"_s, u"389.7436"_s, u"4287.1795"_s}));
}

TEST(PaymentRules, AllocationsMayTakeTheOpenAmountPlusWhatThePaymentHadStored)
{
    // The limit is the open amount plus what this payment already holds on the invoice, because
    // the stored part has itself lowered the open amount. With 400 stored and 600 open an edit may
    // go up to 1000, and 1000.01 is over. Without a stored part, nullopt, the open amount alone is
    // the limit.
    const struct {
        const char *nilai;
        std::optional<Currency> saved;
        const char *sisa;
        bool refused;
    } cases[] = {
        {"1000", std::nullopt, "1000", false},
        {"1000.01", std::nullopt, "1000", true},
        {"1000", money("400"), "600", false}, // a stored 400 to an invoice now open 600
        {"1000.01", money("400"), "600", true},
        {"0", money("400"), "600", false},
    };
    for (const auto &k : cases)
        EXPECT_EQ(trade::overAllocated(money(k.nilai), k.saved, money(k.sisa)), k.refused) << k.nilai;
    // The amount in the message is written with a point for thousands and a comma for decimals, so
    // 1000 reads 1.000,00.
    EXPECT_EQ(trade::overAllocationMessage(trade::customerPayment(), money("1000")),
              u"Nilai pembayaran tidak boleh lebih dari sisa penjualan (1.000,00)"_s);
}

TEST(PaymentRules, TheAutomaticMeansLineAddsTheCurrentDifference)
{
    // Each step: an allocation posted (old -> new), then the automatic means line it adds, posted in turn.
    const struct {
        const char *oldNilai, *newNilai;
        const char *added; // "" for none
    } steps[] = {{"0", "250", "250"}, {"250", "300", "50"}, {"300", "300", ""}, {"300", "120", "-180"}};
    // The totals are carried from step to step, so the order of the rows matters: each row's old
    // amount is the new amount of the row before.
    trade::PaymentTotals totals;
    for (const auto &k : steps) {
        // Posting an edited allocation replaces its old amount, so the old one is taken out before
        // the new one goes in. Going from 300 to 120 leaves the allocations at 120 against means
        // of 300, and the automatic line becomes -180.
        totals.TotalScr = totals.TotalScr - money(k.oldNilai) + money(k.newNilai);
        // An unchanged allocation leaves no difference, and the result is then nullopt instead of
        // a line over zero.
        const std::optional<Currency> added = trade::automaticMeans(true, totals);
        EXPECT_EQ(added ? added->toSql() : QString(), QString::fromLatin1(k.added)) << k.oldNilai << " -> " << k.newNilai;
        if (added)
            totals.TotalDetail += *added;
        // The rule behind the automatic line: once it has been posted, both sides are equal again,
        // also after an allocation was lowered.
        EXPECT_TRUE(totals.selisih().isZero());
    }
    totals.TotalScr += money("10");
    // A difference of 10 is open at this point, so the missing line is due to the switch being off
    // and not to balanced totals.
    EXPECT_FALSE(trade::automaticMeans(false, totals));
}

TEST(PaymentRules, TheScreenChecksTheDifferenceAtTwoDecimalsAndDuplicatesByInvoice)
{
    // The difference is rounded to two decimals before it is compared with zero: 0.003 becomes
    // 0.00 and passes, while 0.005 rounds up to 0.01 and does not. The sign plays no part, as
    // -0.004 shows.
    const struct {
        const char *selisih;
        bool balanced;
    } cases[] = {{"0", true}, {"0.003", true}, {"-0.004", true}, {"0.005", false}, {"0.01", false}, {"-1", false}};
    for (const auto &k : cases)
        EXPECT_EQ(trade::balancedOnScreen(money(k.selisih)), k.balanced) << k.selisih;
    EXPECT_EQ(trade::duplicateDocumentMessage(trade::customerPayment(), {u"J1"_s, u"J2"_s}), QString());
    // Only the numbers are passed, so the JT in front of J1 comes from the payment side. The
    // repeated number is found although another invoice stands between its two entries.
    EXPECT_EQ(trade::duplicateDocumentMessage(trade::customerPayment(), {u"J1"_s, u"J2"_s, u"J1"_s}),
              u"Nomor Jual : JT-J1 sudah ada!\nProses simpan gagal!. \nTidak boleh input nota dobel dalam 1 pembayaran"_s);
}

// The payment form's checks before its question, in their order, each
// naming the entry the form focuses: the allocations, the means (by their
// table) or none.
TEST(PaymentRules, TheLineChecksComeInTheirOrderAndNameTheEntryToFocus)
{
    using Result = app::DocumentSaveResult;
    const trade::PaymentSide &side = trade::customerPayment();
    // The means are left as blank entries because the check needs to know whether there are any,
    // and their sum is handed over separately. That lets a row pair a document with totals that
    // its lines would not add up to.
    const auto lines = [&](QStringList invoices, int means) {
        trade::PaymentDocument d;
        for (const QString &no : invoices)
            d.allocations.push_back({.NoJual = no});
        d.means.resize(size_t(means));
        return d;
    };
    const auto sums = [](const char *scr, const char *detail) {
        return trade::PaymentTotals{money(scr), money(detail)};
    };
    // With floorCheck the whole parts are compared: 100.6 and 100.1 are both 100 and pass, while
    // 100 and 99.99 fail because 100 is not 99, although they lie just a cent apart. Without it
    // that cent is enough to refuse. Two rows also fix the order: unequal totals are reported
    // before missing means.
    const struct {
        const char *name;
        trade::PaymentDocument document;
        trade::PaymentTotals totals;
        bool floorCheck;
        Result::Outcome outcome;
        Result::Focus focus;
        QString field;
        bool asError;
        QString message;
    } cases[] = {
        {"in step", lines({u"J1"_s}, 1), sums("100", "100"), false, Result::Saved, Result::Focus::None, {}, false, {}},
        {"a cent apart", lines({u"J1"_s}, 1), sums("100", "99.99"), false, Result::Invalid, Result::Focus::Grid, {}, false,
         u"Total Nota Penjualan yang dibayar dan Total Pembayaran harus sama ..!"_s},
        {"whole parts agree", lines({u"J1"_s}, 1), sums("100.6", "100.1"), true, Result::Saved, Result::Focus::None, {},
         false, {}},
        {"whole parts differ", lines({u"J1"_s}, 1), sums("100", "99.99"), true, Result::Invalid, Result::Focus::Grid, {},
         false, side.unequal},
        {"no means", lines({}, 0), sums("0", "0"), false, Result::Invalid, Result::Focus::Field, side.meansTable, false,
         u"Rincian Pembayaran Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s},
        {"unequal before no means", lines({u"J1"_s}, 0), sums("5", "0"), false, Result::Invalid, Result::Focus::Grid, {},
         false, u"Total Nota Penjualan yang dibayar dan Total Pembayaran harus sama ..!"_s},
        {"an invoice twice", lines({u"J1"_s, u"J1"_s}, 1), sums("0", "0"), false, Result::Invalid, Result::Focus::None, {},
         true, trade::duplicateDocumentMessage(side, {u"J1"_s, u"J1"_s})},
    };
    for (const auto &k : cases) {
        // The row's name goes into the message of each failing comparison below; without it five
        // expectations over seven rows could not be told apart.
        SCOPED_TRACE(k.name);
        const Result r = trade::checkPaymentSave(side, k.document, k.totals, k.floorCheck);
        EXPECT_EQ(r.outcome, k.outcome);
        EXPECT_EQ(r.focus, k.focus);
        EXPECT_EQ(r.field, k.field);
        EXPECT_EQ(r.asError, k.asError);
        EXPECT_EQ(r.message, k.message);
    }
}

TEST_F(ReturnPaymentScriptTest, ScriptTextsFollowTheDivisionRuleAndQuoteTheirTexts)
{
    trade::ReturnHeader h = returnHeader(u"R0000001"_s);
    // Single and double quotes are both in the text, so it breaks any statement that puts it in
    // without escaping. The same text is used for the payment further down.
    h.Keterangan = u"rusak 'basah' \"kena\" hujan"_s;
    trade::ReturnLine l;
    l.ItemRetJ = 1;
    l.NoJual = u"J0001"_s;
    l.ItemJual = 2;
    l.KodeBrg = u"BRG1"_s;
    l.Jml = 1;
    using W = app::ScriptEnvironment::Warehouse;
    // Three situations decide the journal call. Without divisions the plain procedure is called.
    // With divisions, KodeGD is looked up without regard to case, so "gd1" finds GD1 and the
    // division's name is passed along. A code that matches no division gives no journal call at
    // all, which is why the last row expects empty texts.
    const struct {
        std::vector<W> divisions;
        const char *kodeGd;
        const char *returnJournal, *paymentJournal;
    } cases[] = {
        {{}, "", "CALL SimpanJurnal_ReturGrosir('R0000001');", "CALL SimpanJurnal_BayarJual('P0000001');"},
        {{W{u"GD1"_s, u"Gudang Satu"_s}}, "gd1", "CALL SimpanJurnal_ReturGrosir_Divisi('R0000001', 'Gudang Satu');",
         "CALL SimpanJurnal_BayarJual_Divisi('P0000001', 'Gudang Satu');"},
        {{W{u"GD1"_s, u"Gudang Satu"_s}}, "GD9", "", ""},
    };
    // Joining the matches makes the comparison strict in both directions: no journal call gives an
    // empty text, and a second one would show up behind the first.
    const auto journalLines = [](const QStringList &lines) {
        return lines.filter(u"SimpanJurnal_"_s).join(u' ');
    };
    for (const auto &k : cases) {
        const app::ScriptEnvironment env = environment(k.divisions, QString::fromLatin1(k.kodeGd));
        // These scripts are built and never run, so the database stays as it was and the number
        // R0000001 is still free when the real save comes at the end of the test.
        app::DocumentScript save(*c, u"x.sql"_s, env), line(*c, u"x.sql"_s, env), pay(*c, u"x.sql"_s, env);
        trade::buildReturnSave(save, trade::customerReturn(), h, {l}, false);
        trade::buildReturnLineDelete(line, trade::customerReturn(), h, l);
        trade::PaymentDocument doc;
        // The payment has neither allocations nor means. That is enough here because nothing but
        // its journal call is compared.
        doc.header = {.KodeCust = u"C1"_s, .Keterangan = h.Keterangan};
        trade::buildPaymentSave(pay, trade::customerPayment(), doc, u"P0000001"_s, QDate(2025, 3, 5), true, money("1250"));
        EXPECT_EQ(journalLines(save.lines()), QString::fromLatin1(k.returnJournal)) << k.kodeGd;
        EXPECT_EQ(journalLines(line.lines()), QString::fromLatin1(k.returnJournal)) << k.kodeGd;
        EXPECT_EQ(journalLines(pay.lines()), QString::fromLatin1(k.paymentJournal)) << k.kodeGd;
    }

    app::DocumentScript save(*c, u"x.sql"_s, environment());
    trade::buildReturnSave(save, trade::customerReturn(), h, {l}, false);
    // The lock statements are filtered out so that the positions checked below depend on the steps
    // that change data.
    const QStringList s = testsupport::withoutSharedLocks(save.lines());
    // This has to be an assertion that ends the test, because the access by index below would go
    // past the end of a shorter list.
    ASSERT_GE(s.size(), 6);
    // A new return has nothing stored to clear; an edited one clears its
    // lines and header before it writes them again.
    EXPECT_EQ(s.mid(0, 4), (QStringList{u"START TRANSACTION;"_s, u"CALL CekTglPosting('2025-03-05');"_s,
                                         u"CALL PiutangBefore('ReturJual', 'R0000001');"_s,
                                         u"CALL StockBefore('ReturJual', 'R0000001');"_s}));
    EXPECT_TRUE(s.at(4).startsWith(u"INSERT INTO tr_retjual_m"_s)) << s.at(4).toStdString();
    EXPECT_TRUE(s.filter(u"DELETE FROM tr_retjual"_s).isEmpty());
    app::DocumentScript edit(*c, u"x.sql"_s, environment());
    trade::buildReturnSave(edit, trade::customerReturn(), h, {l}, true);
    const QStringList e = testsupport::withoutSharedLocks(edit.lines());
    // The comparison covers the order as well: the lines are deleted before their header.
    EXPECT_EQ(e.filter(u"DELETE FROM tr_retjual"_s),
              (QStringList{u"DELETE FROM tr_retjual_d WHERE NoRetJ='R0000001';"_s,
                           u"DELETE FROM tr_retjual_m WHERE NoRetJ='R0000001';"_s}));
    // The value reads 0,00 because the line built by hand has no price. The audit row comes last,
    // after the steps it reports on.
    EXPECT_TRUE(s.last().startsWith(u"INSERT INTO userlog VALUES (curdate(), curtime(), 'Velmora 1.0: Transaksi Buat Retur Jual,"
                                    u" No Retur: R0000001, Nilai: 0,00, NoJual: J0001, Cust: C1'"_s))
        << s.last().toStdString();
    // One PiutangAfter belongs to the one PiutangBefore at the top; a second one would count the
    // return twice in the balance.
    EXPECT_EQ(s.filter(u"PiutangAfter"_s).size(), 1);

    // A delete takes the balance back too and writes no audit row.
    app::DocumentScript del(*c, u"x.sql"_s, environment());
    trade::buildReturnDelete(del, trade::customerReturn(), h);
    EXPECT_EQ(del.lines().filter(u"PiutangBefore('ReturJual', 'R0000001')"_s).size(), 1);
    EXPECT_TRUE(del.lines().filter(u"userlog"_s).isEmpty());
    // The journal goes at the very end of a delete, by its own procedure and not by the one a save
    // uses to write it.
    EXPECT_EQ(del.lines().last(), u"CALL DeleteJurnal_ReturGrosir('R0000001');"_s);

    // The texts with quotes are stored as typed.
    saveReturn(h, {l});
    // Reading the column back shows that the escaping is undone by the server and adds nothing to
    // the stored text.
    EXPECT_EQ(q(u"SELECT Keterangan FROM tr_retjual_m WHERE NoRetJ='R0000001'"_s), h.Keterangan);
}

TEST_F(ReturnPaymentScriptTest, APartialReturnMovesStockBalanceJournalAndTheInvoice)
{
    // 100 at the opening less the 10 invoiced gives 90; the return of 4 below has to bring it to
    // 94.
    const QString before = q(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG1' AND KodeGd='GD1'"_s);
    EXPECT_EQ(before, u"90"_s);
    EXPECT_EQ(q(u"SELECT Piutang FROM tm_customer WHERE KodeCust='C1'"_s), u"20900"_s);

    std::vector<trade::ReturnLine> lines = returnLines({4});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].HargaAVG.toSql(), u"600"_s); // the invoice line's cost, not the item's
    saveReturn(returnHeader(u"R0000001"_s), lines);

    EXPECT_EQ(q(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG1' AND KodeGd='GD1'"_s), u"94"_s);
    // Diretur sits on the invoice line and collects the returned quantity; what may still be
    // returned is worked out from it.
    EXPECT_EQ(q(u"SELECT Diretur FROM tr_jual_d WHERE NoJual='J0001' AND ItemJual=1"_s), u"4"_s);
    EXPECT_EQ(q(u"SELECT CONCAT_WS(' ', ROUND(DiscRp,4), ROUND(Tambahan,4), ROUND(PPNRps,4), ROUND(Nilai,4))"
                u" FROM tr_retjual_m WHERE NoRetJ='R0000001'"_s),
              u"205.1282 102.5641 389.7436 4287.1795"_s);
    // 20900 - 4287.1795 = 16612.8205. The customer's receivable has to read the same, since J0001
    // is the one invoice C1 has here. The paid date stays empty because far more than the
    // tolerated rest is open.
    EXPECT_EQ(invoiceState(), u"16612.8205 -"_s);
    EXPECT_EQ(q(u"SELECT Piutang FROM tm_customer WHERE KodeCust='C1'"_s), u"16612.8205"_s);
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM tjurnal_m WHERE Sandi_Trans_Id='RJ' AND Nobukti_Rtl='R0000001'"_s), u"1"_s);

    // What is left to return: 10 sold, 4 returned -> 6; the whole second line.
    const trade::ReturnSource left = trade::loadReturnSource(*c, trade::customerReturn(), u"J0001"_s);
    ASSERT_EQ(left.lines.size(), 2u);
    EXPECT_EQ(left.lines[0].SisaRetur, 6.0);
    // A line is offered with its whole remainder as the quantity, so both fields read 6 until the
    // user or a test enters less.
    EXPECT_EQ(left.lines[0].Jml, 6.0);
    EXPECT_EQ(left.lines[1].SisaRetur, 5.0);
    EXPECT_EQ(left.header.KodeCust, u"C1"_s);
    EXPECT_EQ(left.header.NamaCust, u"TOKO MAJU"_s);

    // A second return of 2; reopened, the first holds its own 4 plus the 4 still left.
    saveReturn(returnHeader(u"R0000002"_s), returnLines({2}));
    // Loading a stored return differs from loading an invoice to return: the limit has to add back
    // what this return already took, or saving it unchanged could be refused. Here 10 - 4 - 2
    // leaves 4, plus its own 4 gives 8.
    const std::vector<trade::ReturnLine> reopened = trade::loadReturnLines(*c, trade::customerReturn(), u"R0000001"_s);
    ASSERT_EQ(reopened.size(), 1u);
    EXPECT_EQ(reopened[0].Jml, 4.0);
    EXPECT_EQ(reopened[0].SisaRetur, 8.0);
}

// An invoice holding two returns is saved again as it was loaded: its
// over-payment check weighs both returns, not one row of each.
TEST_F(ReturnPaymentScriptTest, AnInvoiceWithTwoReturnsIsSavedAgain)
{
    saveReturn(returnHeader(u"R0000001"_s), returnLines({4}));
    saveReturn(returnHeader(u"R0000002"_s), returnLines({2}));
    // The state is kept before the invoice is saved, so the test needs no computed figure. The two
    // returns, worth 4287.1795 and about 2143.59, leave some 14 469.23 open, and the save has to
    // come back to exactly that.
    const QString open = invoiceState();
    // The invoice's own journal books its discount too.
    c->exec(u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
            u" (2025,'411002','Diskon Penjualan','True',4,'D','');"
            u"INSERT IGNORE INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal','PendapatanDiskon','411002')"_s);

    // The invoice is read through the same field maps that the application uses, so what is saved
    // is what is stored, without a value changed on the way.
    wholesale::InvoiceSave save;
    db::Query header(*c, u"SELECT * FROM tr_jual_m WHERE NoJual='J0001'"_s);
    header.open();
    wholesale::JualHeader().read(header, save.header);
    db::Query lines(*c, u"SELECT * FROM tr_jual_d WHERE NoJual='J0001' ORDER BY ItemJual"_s);
    lines.open();
    save.lines = wholesale::JualLine().readAll(lines);
    // The stored line number is copied before numberLines is called, so the link from a line to
    // its stored row does not depend on the numbers assigned there.
    for (wholesale::InvoiceLine &l : save.lines)
        l.SavedItemJual = l.ItemJual;
    save.edit = true;
    // The edit keeps the invoice's date, so the stored date and the date in the header are the
    // same.
    save.storedDate = save.header.TglJual;
    wholesale::numberLines(save);
    // A refusal by the server would come out of run() as an exception, so getting through without
    // one is the first half of the result; the unchanged open amount is the second.
    EXPECT_NO_THROW(wholesale::saveScript(*c, environment(), save).run());
    EXPECT_EQ(invoiceState(), open);
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM tr_retjual_m WHERE NoJual='J0001'"_s), u"2"_s);
}

TEST_F(ReturnPaymentScriptTest, ReturnsAreEditedAndDeletedLineByLineAndWhole)
{
    // The second line is BRG2, which stands at 95 after the invoice, and 2 returned make it 97.
    saveReturn(returnHeader(u"R0000001"_s), returnLines({4, 2}));
    EXPECT_EQ(q(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG2' AND KodeGd='GD1'"_s), u"97"_s);

    // The line delete recomputes the value and the VAT as the save does, with the shares.
    trade::ReturnHeader h;
    ASSERT_TRUE(trade::loadReturnHeader(*c, trade::customerReturn(), u"R0000001"_s, h));
    std::vector<trade::ReturnLine> lines = trade::loadReturnLines(*c, trade::customerReturn(), u"R0000001"_s);
    ASSERT_EQ(lines.size(), 2u);
    {
        app::DocumentScript script(*c, trade::customerReturn().deleteDebugFile, environment());
        trade::buildReturnLineDelete(script, trade::customerReturn(), h, lines[1]);
        script.run(app::DocumentScript::Opening::LoneCommit);
    }
    EXPECT_EQ(q(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG2' AND KodeGd='GD1'"_s), u"95"_s);
    // With the second line gone the return is again 4 at 1000, so its figures have to equal those
    // of a return saved with that line alone. Had the shares been left as they were saved, DiscRp
    // would still be based on 7800 instead of 4000.
    EXPECT_EQ(q(u"SELECT CONCAT_WS(' ', ROUND(DiscRp,4), ROUND(Tambahan,4), ROUND(PPNRps,4), ROUND(Nilai,4))"
                u" FROM tr_retjual_m WHERE NoRetJ='R0000001'"_s),
              u"205.1282 102.5641 389.7436 4287.1795"_s);
    EXPECT_EQ(invoiceState(), u"16612.8205 -"_s);
    EXPECT_EQ(q(u"SELECT Piutang FROM tm_customer WHERE KodeCust='C1'"_s), u"16612.8205"_s);
    EXPECT_EQ(q(u"SELECT Diretur FROM tr_jual_d WHERE NoJual='J0001' AND ItemJual=2"_s), u"0"_s);

    // The whole delete: stock, Diretur, open amount and receivable back.
    ASSERT_TRUE(trade::loadReturnHeader(*c, trade::customerReturn(), u"R0000001"_s, h));
    {
        app::DocumentScript script(*c, trade::customerReturn().deleteDebugFile, environment());
        // The header was loaded again just before, since the line delete changed the stored
        // amounts and the copy from the start of the test is out of date.
        trade::buildReturnDelete(script, trade::customerReturn(), h);
        script.run(app::DocumentScript::Opening::LoneCommit);
    }
    // The count needs no condition because SetUp empties the table and this test saves a single
    // return.
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM tr_retjual_d"_s), u"0"_s);
    EXPECT_EQ(q(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG1' AND KodeGd='GD1'"_s), u"90"_s);
    EXPECT_EQ(q(u"SELECT Diretur FROM tr_jual_d WHERE NoJual='J0001' AND ItemJual=1"_s), u"0"_s);
    EXPECT_EQ(invoiceState(), u"20900.0000 -"_s);
    EXPECT_EQ(q(u"SELECT Piutang FROM tm_customer WHERE KodeCust='C1'"_s), u"20900"_s);
}

TEST_F(ReturnPaymentScriptTest, AReturnAboveTheOpenAmountIsRefusedAlsoWithoutPayments)
{
    // The invoice's value lowered below what a whole return is worth: no payment, still refused.
    c->exec(u"UPDATE tr_jual_m SET Nilai = 1000 WHERE NoJual='J0001'"_s);
    // The stored open amount still reads 20 900, and the return is worth 4287.1795, so a check
    // against Sisa would let it through. The refusal shows that the comparison starts from the
    // invoice's Nilai.
    try {
        saveReturn(returnHeader(u"R0000001"_s), returnLines({4}));
        FAIL() << "saved";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), u"Pembayaran tidak boleh lebih besar dari nilai nota"_s);
    }
    // Neither a header nor a stock movement may be left after the refusal: the script runs as one
    // transaction, and a partial save would leave stock at 94 with no return to explain it.
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM tr_retjual_m"_s), u"0"_s);
    EXPECT_EQ(q(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG1' AND KodeGd='GD1'"_s), u"90"_s);
}

TEST_F(ReturnPaymentScriptTest, ThePaidDateFollowsOneRule)
{
    c->exec(u"UPDATE tr_jual_m SET Nilai = 1000 WHERE NoJual='J0001'"_s);
    // rows: payments "number date amount", returns "number date value"; the state after recomputing.
    const struct {
        // An invoice counts as paid while less than 2 is open: 1.5 gives a date and 2.0 does not.
        // The date is that of the latest payment that allocates something. Without such a payment
        // it is the return's, so in the row with 400 paid and 600 returned the payment's earlier
        // date is kept.
        const char *payments;
        const char *returns;
        const char *without; // a payment being deleted
        const char *state;
    } cases[] = {
        {"P1 2025-03-05 1000", "", "", "0.0000 2025-03-05"},
        {"P1 2025-03-05 998.5", "", "", "1.5000 2025-03-05"},
        {"P1 2025-03-05 998", "", "", "2.0000 -"},
        {"P1 2025-03-02 500;P2 2025-03-06 500", "", "", "0.0000 2025-03-06"},
        // paid earlier; a later payment that allocates nothing does not move the date
        {"P1 2025-03-02 1000;P2 2025-03-09 0", "", "", "0.0000 2025-03-02"},
        {"P0 2025-03-09 0", "R1 2025-03-04 1000", "", "0.0000 2025-03-04"},
        {"P1 2025-03-02 400", "R1 2025-03-04 600", "", "0.0000 2025-03-02"},
        // a payment deleted: its allocation and its date go
        {"P1 2025-03-02 999;P2 2025-03-06 1", "", "P2", "1.0000 2025-03-02"},
        {"P1 2025-03-02 600;P2 2025-03-06 400", "", "P2", "400.0000 -"},
    };
    const trade::Settlement &s = trade::invoiceSettlement();
    for (const auto &k : cases) {
        // The rows are deleted and inserted directly, past the scripts and their procedures,
        // because the statement under test has to arrive at the result from the rows alone.
        c->exec(u"DELETE FROM tr_scrbayarjual; DELETE FROM tr_bayarjual_m; DELETE FROM tr_retjual_m"_s);
        // Empty parts are skipped so that an empty list gives no entry at all; otherwise the
        // fields read below would not exist.
        for (const QString &p : QString::fromLatin1(k.payments).split(u';', Qt::SkipEmptyParts)) {
            const QStringList f = p.split(u' ');
            c->exec(u"INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('%1','%2','C1');"
                    u"INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, NoJual, Nilai) VALUES ('%1',1,'J0001',%3)"_s
                        .arg(f[0], f[1], f[2]));
        }
        for (const QString &r : QString::fromLatin1(k.returns).split(u';', Qt::SkipEmptyParts)) {
            const QStringList f = r.split(u' ');
            c->exec(u"INSERT INTO tr_retjual_m (NoRetJ, TglRetJ, KodeCust, NoJual, Nilai) VALUES ('%1','%2','C1','J0001',%3)"_s
                        .arg(f[0], f[1], f[2]));
        }
        // The invoice as the payment listed first, or the one being deleted, recomputes it.
        const QString without = *k.without ? c->quote(QString::fromLatin1(k.without)) : QString();
        // The first two characters are the first payment's number, so numbers in the table have to
        // stay two characters long and each row needs a payment. That is why the row settled by a
        // return has P0 over 0: the statement reaches the invoice through a payment.
        const QString payment = without.isEmpty() ? c->quote(QString::fromLatin1(k.payments).left(2)) : without;
        // The payment to leave out is still stored when this runs, as it is during a delete. With
        // 999 and 1 paid and P2 left out, 1 stays open, which is within the tolerance, and the
        // date falls back to P1's.
        c->exec(trade::paymentSettlementStatement(s, payment, without));
        EXPECT_EQ(invoiceState(), QString::fromLatin1(k.state)) << k.payments << " / " << k.returns;
    }
}

TEST_F(ReturnPaymentScriptTest, APaymentOfMoreInvoicesRunsNoMoreStatementsInTheServer)
{
    // What a payment runs, its procedures' statements included, grows with the invoices it
    // settles by no more than two statements an invoice: the open amounts and paid dates are
    // one statement over all of them.
    c->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Sisa, Valas, ExRate)"
            u" SELECT 'JT', CONCAT('J1', LPAD(seq, 3, '0')), '2025-03-01', 'C1', 1000, 1000, 'IDR', 1 FROM seq_1_to_24;"
            u"CALL PiutangAfter('Penjualan', 'J1001')"_s);
    // The function saves a payment over the first invoices of the J1 series and returns how far
    // the session's counter moved. The payments overlap: the second also covers the two invoices
    // of the first.
    const auto statementsOf = [&](const QString &number, int invoices) {
        std::vector<trade::PaymentAllocation> allocations;
        for (int i = 1; i <= invoices; ++i)
            allocations.push_back(allocation(u"J1"_s + QString::number(i).rightJustified(3, u'0'), "400"));
        // The session's own statements, those its procedures ran included (the server's
        // QUERIES counter, though listed per session, counts every session's statements).
        const auto queries = [&] { return q(u"SELECT SUM(VARIABLE_VALUE) FROM information_schema.SESSION_STATUS"
                                            u" WHERE VARIABLE_NAME LIKE 'COM\\_%'"_s).toLongLong(); };
        // Reading the counter is itself a statement and adds the same amount to both runs, so it
        // drops out when the two results are subtracted. So does whatever a payment costs
        // regardless of its size.
        const qint64 before = queries();
        savePayment(number, QDate(2025, 3, 5), std::move(allocations),
                    {means(u"TUNAI"_s, QByteArray::number(400 * invoices).constData())});
        return queries() - before;
    };
    const qint64 few = statementsOf(u"P0000001"_s, 2);
    const qint64 many = statementsOf(u"P0000002"_s, 22);
    // For 20 more invoices 40 more statements are allowed. Work repeated per invoice, such as a
    // query each for open amount, date and balance, would go over the limit.
    EXPECT_LE(many - few, 2 * (22 - 2)) << few << " statements for 2 invoices, " << many << " for 22";
    // 24 invoices of 1000 less 24 allocations of 400 leave 14400. Even the two invoices paid twice
    // still have 200 open, so none of the 24 has a paid date.
    EXPECT_EQ(q(u"SELECT CONCAT_WS(' ', COUNT(*), ROUND(SUM(Sisa)), SUM(TglLunas IS NULL)) FROM tr_jual_m"
                u" WHERE NoJual LIKE 'J1%'"_s), u"24 14400 24"_s);
}

TEST_F(ReturnPaymentScriptTest, EveryInvoiceKeepsWhatSettledItThroughEachSaveThatSettlesIt)
{
    // A second invoice of the customer and an invoice of another customer that nothing touches
    // (its figure not counted yet: "-"); after every save, what settled each invoice and its open
    // amount, and the invoices whose figure is not the engine's count (none).
    c->exec(u"INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C2','TOKO DUA');"
            u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Sisa, Valas, ExRate) VALUES"
            u" ('JT','J0002','2025-03-02','C1',5000,5000,'IDR',1), ('JT','J0003','2025-03-02','C2',700,700,'IDR',1);"
            u"CALL PiutangAfter('Penjualan','J0002'); CALL PiutangAfter('Penjualan','J0003')"_s);
    // The procedure is called first because the query reads its findings from tmp_konsistensi. If
    // there are none, GROUP_CONCAT gives NULL and CONCAT_WS leaves it out together with the
    // separator, so a clean result ends after the invoices.
    const auto kept = [&] {
        c->exec(u"CALL CekKonsistensi()"_s);
        return q(u"SELECT CONCAT_WS(' | ', (SELECT GROUP_CONCAT(CONCAT(NoJual, ' ', IFNULL(ROUND(Dilunasi, 2), '-'), ' ', ROUND(Sisa, 2))"
                 u" ORDER BY NoJual) FROM tr_jual_m), (SELECT GROUP_CONCAT(Kunci) FROM tmp_konsistensi"
                 u" WHERE Aturan IN ('Dilunasi', 'NotaSendiri')))"_s);
    };
    savePayment(u"P0000001"_s, QDate(2025, 3, 5), {allocation(u"J0001"_s, "5000")}, {means(u"TUNAI"_s, "5000")});
    EXPECT_EQ(kept(), u"J0001 5000.00 15900.00,J0002 - 5000.00,J0003 - 700.00"_s) << "payment saved";
    // Edited to settle the other invoice: the first is settled by nothing again.
    savePayment(u"P0000001"_s, QDate(2025, 3, 5), {allocation(u"J0002"_s, "3000")}, {means(u"TUNAI"_s, "3000")}, true);
    EXPECT_EQ(kept(), u"J0001 0.00 20900.00,J0002 3000.00 2000.00,J0003 - 700.00"_s) << "payment edited";
    // Dated before the invoices.
    savePayment(u"P0000002"_s, QDate(2025, 2, 1), {allocation(u"J0001"_s, "900"), allocation(u"J0002"_s, "2000")},
                {means(u"TUNAI"_s, "2900")});
    EXPECT_EQ(kept(), u"J0001 900.00 20000.00,J0002 5000.00 0.00,J0003 - 700.00"_s) << "back-dated payment";
    // Two at 1000 with their shares and VAT come to about 2143.59, so J0001 goes from 900.00 to
    // 3043.59 settled: returns count towards the figure just as payments do.
    saveReturn(returnHeader(u"R0000001"_s), returnLines({2}));
    EXPECT_EQ(kept(), u"J0001 3043.59 17856.41,J0002 5000.00 0.00,J0003 - 700.00"_s) << "return saved";
    // The back-dated payment cancelled by its save: the open amounts keep counting it, as they always did.
    {
        trade::PaymentDocument doc;
        // TglBatal is what makes this save a cancellation; allocations and means are passed
        // unchanged. J0001 then loses 900 and J0002 loses 2000 in the settled figure, while both
        // open amounts stay where they were.
        doc.header = {.TglBayarJ = QDateTime(QDate(2025, 2, 1), QTime(0, 0)), .KodeCust = u"C1"_s,
                      .TglBatal = QDateTime(QDate(2025, 3, 6), QTime(9, 0))};
        doc.allocations = {allocation(u"J0001"_s, "900"), allocation(u"J0002"_s, "2000")};
        doc.means = {means(u"TUNAI"_s, "2900")};
        app::DocumentScript script(*c, trade::customerPayment().saveDebugFile, environment());
        trade::buildPaymentSave(script, trade::customerPayment(), doc, u"P0000002"_s, QDate(2025, 2, 1), true, {});
        script.run();
    }
    EXPECT_EQ(kept(), u"J0001 2143.59 17856.41,J0002 3000.00 0.00,J0003 - 700.00"_s) << "payment cancelled";
    deletePayment(u"P0000001"_s, QDate(2025, 3, 5));
    // J0002 has 3000 open and not 5000: the deleted payment gives its 3000 back, while the 2000 of
    // the cancelled one are still taken off. The two figures therefore need not add up to the
    // invoice's value.
    EXPECT_EQ(kept(), u"J0001 2143.59 17856.41,J0002 0.00 3000.00,J0003 - 700.00"_s) << "payment deleted";
    {
        // The header is built by hand instead of loaded, with the same number and date as when the
        // return was saved.
        trade::ReturnHeader h = returnHeader(u"R0000001"_s);
        app::DocumentScript script(*c, trade::customerReturn().deleteDebugFile, environment());
        trade::buildReturnDelete(script, trade::customerReturn(), h);
        script.run(app::DocumentScript::Opening::LoneCommit);
    }
    EXPECT_EQ(kept(), u"J0001 0.00 20000.00,J0002 0.00 3000.00,J0003 - 700.00"_s) << "return deleted";
    // A cancelled invoice keeps what settled it: the ageing leaves the invoice out by its own date.
    savePayment(u"P0000003"_s, QDate(2025, 3, 7), {allocation(u"J0002"_s, "1000")}, {means(u"TUNAI"_s, "1000")});
    c->exec(u"UPDATE tr_jual_m SET TglBatal = '2025-03-08 10:00' WHERE NoJual = 'J0002'"_s);
    EXPECT_EQ(kept(), u"J0001 0.00 20000.00,J0002 1000.00 2000.00,J0003 - 700.00"_s) << "invoice cancelled";
    // A figure written past the saves is what the check lists.
    c->exec(u"UPDATE tr_jual_m SET Dilunasi = Dilunasi + 0.0001 WHERE NoJual = 'J0002'"_s);
    // The added 0.0001 does not show in the figures, which are rounded to two decimals, yet the
    // check finds it. The comparison with the count is therefore finer than the display.
    EXPECT_EQ(kept(), u"J0001 0.00 20000.00,J0002 1000.00 2000.00,J0003 - 700.00 | tr_jual_m JT-J0002"_s);
}

TEST_F(ReturnPaymentScriptTest, BalancesOpenAmountsAndMarksStayTheirRecountThroughNewEditedAndDeletedPayments)
{
    // Beside the fixture's J0001 (20 900): a "Non Galvalum" invoice of C1, an invoice of another customer
    // and another of C1's.
    c->exec(u"INSERT IGNORE INTO tm_customer (KodeCust, NamaCust) VALUES ('C7','TOKO TUJUH');"
            u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Divisi, Nilai, Sisa, Valas, ExRate) VALUES"
            u" ('JT','J0002','2025-03-01','C1','Non Galvalum',5000,5000,'IDR',1),"
            u" ('JT','J0003','2025-03-01','C7',NULL,700,700,'IDR',1), ('JS','J0004','2025-03-01','C1',NULL,1000,1000,'IDR',1);"
            u"CALL mtr_HitungDilunasi(NULL)"_s);
    // The caches as counted now (another test may have left C2's behind).
    for (const char *customer : {"C1", "C2", "C7"})
        c->exec(u"CALL mtr_TulisPiutang('%1', NULL, NULL)"_s.arg(QString::fromLatin1(customer)));
    // The code is a parameter here, unlike in the fixture's allocation helper, because one step
    // needs it empty and names its invoice by number alone.
    const auto pay = [&](const char *code, const char *noJual, const char *nilai) {
        return trade::PaymentAllocation{.TransJual = QString::fromLatin1(code), .NoJual = QString::fromLatin1(noJual),
                                        .Nilai = money(nilai)};
    };
    // The steps build on one another and have to run in this order. C1 starts at 26 900, of which
    // J0002 with its 5000 is the "Non Galvalum" part; an invoice without a Divisi counts as
    // "Galvalum". The first payment takes 900 + 100 from one part and 500 from the other: 20 900
    // and 4500.
    const struct {
        const char *step;
        std::function<void()> run;
        const char *balances; // C1 and C7: the receivable, its "Galvalum" and "Non Galvalum" parts
        const char *marks;    // payment/line: whether the line names an invoice of the payment's customer
    } steps[] = {
        // the allocation to C7's invoice counts for the payment's customer, and names none of C1's invoices
        {"new payment", [&] { savePayment(u"P0000001"_s, QDate(2025, 3, 5), {pay("JT", "J0001", "900"),
                              pay("JT", "J0002", "500"), pay("JT", "J0003", "100")}, {means(u"TUNAI"_s, "1500")}); },
         "C1 25400 20900 4500 | C7 700 700 0", "P0000001/1:1,P0000001/2:1,P0000001/3:0"},
        {"edited", [&] { savePayment(u"P0000001"_s, QDate(2025, 3, 5), {pay("JT", "J0002", "1000")},
                                     {means(u"TUNAI"_s, "1000")}, true); },
         "C1 25900 21900 4000 | C7 700 700 0", "P0000001/1:1"},
        // no code: the number alone names the invoice
        {"second new payment", [&] { savePayment(u"P0000002"_s, QDate(2025, 3, 6), {pay("", "J0004", "250"),
                                     pay("JT", "J0001", "400")}, {means(u"TUNAI"_s, "650")}); },
         "C1 25250 21250 4000 | C7 700 700 0", "P0000001/1:1,P0000002/1:1,P0000002/2:1"},
        {"first deleted", [&] { deletePayment(u"P0000001"_s, QDate(2025, 3, 5)); },
         "C1 26250 21250 5000 | C7 700 700 0", "P0000002/1:1,P0000002/2:1"},
    };
    for (const auto &k : steps) {
        k.run();
        // C7 stays at 700 in each step, although the first payment allocates 100 to its invoice:
        // the receivable follows the payment's customer and not the owner of the invoice.
        EXPECT_EQ(q(u"SELECT GROUP_CONCAT(CONCAT_WS(' ', KodeCust, ROUND(Piutang), ROUND(PiutangGalvalum),"
                    u" ROUND(PiutangNon)) ORDER BY KodeCust SEPARATOR ' | ') FROM tm_customer"
                    u" WHERE KodeCust IN ('C1','C7')"_s),
                  QString::fromLatin1(k.balances))
            << k.step;
        EXPECT_EQ(q(u"SELECT GROUP_CONCAT(CONCAT(NoBayarJ, '/', ItemSBayarJ, ':', NotaSendiri) ORDER BY NoBayarJ,"
                    u" ItemSBayarJ) FROM tr_scrbayarjual"_s),
                  QString::fromLatin1(k.marks))
            << k.step;
        // Every invoice's open amount is its recount, and the caches, settled figures and marks are theirs.
        EXPECT_EQ(q(u"SELECT IFNULL(GROUP_CONCAT(NoJual), '-') FROM tr_jual_m"
                    u" WHERE ROUND(Sisa, 4) <> ROUND(GetSisaJual(NoJual), 4)"_s),
                  u"-"_s)
            << k.step;
        // The filter limits the result to the three kinds of figure that payments maintain here,
        // so findings of other rules do not fail this test.
        EXPECT_EQ(testsupport::consistencyBreaks(*c).filter(QRegularExpression(u"^(Piutang|Dilunasi|NotaSendiri)\\|"_s)),
                  QStringList())
            << k.step;
    }
}

TEST_F(ReturnPaymentScriptTest, PaymentsRefuseOverPaymentBeyondTwoAndUnequalSides)
{
    c->exec(u"UPDATE tr_jual_m SET Nilai = 1000, Sisa = 1000 WHERE NoJual='J0001'"_s);
    // The invoice is worth 1000 and the server tolerates less than 2 above it, so 1001.99 is saved
    // and 1002.01 is not. The third row differs by 0.003, which the screen's check at two decimals
    // would accept; the server refuses it all the same.
    const struct {
        const char *allocated, *paid;
        const char *refusal; // "" for saved
    } cases[] = {
        {"1001.99", "1001.99", ""},
        {"1002.01", "1002.01", "Pembayaran tidak boleh lebih besar dari nilai nota"},
        {"100.002", "99.999", "Jumlah Bayar dan Jumlah Detail tidak sama!"},
        {"100.40", "100.40", ""},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.allocated);
        // The open amount and paid date are put back by hand because the payment rows are deleted
        // directly, without the delete script that would recompute them.
        c->exec(u"DELETE FROM tr_scrbayarjual; DELETE FROM tr_bayarjual_d; DELETE FROM tr_bayarjual_m;"
                u"UPDATE tr_jual_m SET Sisa = 1000, TglLunas = NULL WHERE NoJual='J0001'"_s);
        QString refusal;
        try {
            savePayment(u"P0000001"_s, QDate(2025, 3, 5), {allocation(u"J0001"_s, k.allocated)}, {means(u"TUNAI"_s, k.paid)});
        } catch (const db::Error &e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, QString::fromLatin1(k.refusal));
        // The first character of the refusal tells the cases apart, as an empty text starts with
        // its terminator. A refused payment may leave no header behind.
        EXPECT_EQ(q(u"SELECT COUNT(*) FROM tr_bayarjual_m"_s), *k.refusal ? u"0"_s : u"1"_s);
    }
    // This is the state after the last row: 1000 - 100.40 = 899.60. Changing the order of the rows
    // changes this figure.
    EXPECT_EQ(invoiceState(), u"899.6000 -"_s);
}

TEST_F(ReturnPaymentScriptTest, AnInvoicePaidInTwoPaymentsIsReopenedByDeletingTheSecond)
{
    savePayment(u"P0000001"_s, QDate(2025, 3, 5), {allocation(u"J0001"_s, "900")}, {means(u"TUNAI"_s, "900")});
    EXPECT_EQ(invoiceState(), u"20000.0000 -"_s);
    // The invoice is closed by one allocation paid by two means, 5000 in cash and 15000 through
    // account 111002, which together equal the allocation.
    savePayment(u"P0000002"_s, QDate(2025, 3, 7), {allocation(u"J0001"_s, "20000")},
                {means(u"TUNAI"_s, "5000"), means(u"TRF"_s, "15000", u"111002"_s)});
    EXPECT_EQ(invoiceState(), u"0.0000 2025-03-07"_s);
    EXPECT_EQ(q(u"SELECT Piutang FROM tm_customer WHERE KodeCust='C1'"_s), u"0"_s);
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM tjurnal_m WHERE Sandi_Trans_Id='YJ'"_s), u"2"_s);
    // The means were given neither a position nor a currency, yet the stored rows are numbered 1
    // and 2 and hold IDR at a rate of 1.
    EXPECT_EQ(q(u"SELECT GROUP_CONCAT(CONCAT(ItemDBayarJ,Valas,ROUND(ExRate)) ORDER BY ItemDBayarJ) FROM tr_bayarjual_d"
                u" WHERE NoBayarJ='P0000002'"_s),
              u"1IDR1,2IDR1"_s);

    deletePayment(u"P0000002"_s, QDate(2025, 3, 7));
    // The second payment gives back its 20000 and the paid date goes with it, while the first
    // payment's 900 stay deducted.
    EXPECT_EQ(invoiceState(), u"20000.0000 -"_s);
    EXPECT_EQ(q(u"SELECT Piutang FROM tm_customer WHERE KodeCust='C1'"_s), u"20000"_s);
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM tjurnal_m WHERE Sandi_Trans_Id='YJ'"_s), u"1"_s);
    EXPECT_EQ(q(u"SELECT COUNT(*) FROM tr_bayarjual_d WHERE NoBayarJ='P0000002'"_s), u"0"_s);
    EXPECT_EQ(q(u"SELECT GROUP_CONCAT(log) FROM userlog WHERE log LIKE '%Hapus%'"_s),
              u"Velmora 1.0: Hapus Pembayaran Penjualan, No Bayar: P0000002"_s);

    // A posted journal refuses the delete before anything runs.
    EXPECT_FALSE(trade::journalPosted(*c, u"YJ"_s, u"P0000001"_s));
    c->exec(u"UPDATE tjurnal_m SET Pst = 1 WHERE Sandi_Trans_Id='YJ' AND Nobukti_Rtl='P0000001'"_s);
    EXPECT_TRUE(trade::journalPosted(*c, u"YJ"_s, u"P0000001"_s));
    // A payment without a journal counts as not posted, so the question can be asked for a number
    // that has never been booked.
    EXPECT_FALSE(trade::journalPosted(*c, u"YJ"_s, u"P0000009"_s));
    EXPECT_EQ(trade::journalPostedMessage(trade::customerPayment(), u"YJ"_s, u"P0000001"_s),
              u"No Pembayaran Penjualan : YJ-P0000001, di Jurnal Sudah Diposting, Data Tidak Dapat Di Delete ..!"_s);
}

TEST_F(ReturnPaymentScriptTest, APaymentOfSeveralInvoicesSettlesEachOfThemAndNoOther)
{
    // J0001 is the fixture's (20 900); the others are worth 1 000, J0005 with a stored open amount no payment touches.
    c->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Sisa, Valas, ExRate) VALUES"
            u" ('JT','J0002','2025-03-01','C1',1000,1000,'IDR',1), ('JT','J0003','2025-03-01','C1',1000,1000,'IDR',1),"
            u" ('JT','J0004','2025-03-01','C1',1000,1000,'IDR',1), ('JT','J0005','2025-03-01','C1',1000,777,'IDR',1)"_s);
    savePayment(u"P0000001"_s, QDate(2025, 3, 2), {allocation(u"J0003"_s, "500")}, {means(u"TUNAI"_s, "500")});
    // The rows cover the ways an invoice can take part in a payment. J0003 has 500 from the first
    // payment, so 501.5 more gives -1.5, and the delete has to return it to 500 and not to 1000.
    // J0004 adds up 400 and 600 from two lines, which the form would refuse as a duplicate but the
    // script settles.
    const struct {
        const char *invoice;
        // J0005 reads 777 in both columns, a value its 1000 and no payments would not give. If a
        // save or delete recomputed invoices outside the payment, it would change to 1000.
        const char *paid, *deleted; // the state after the second payment, and after its delete
    } cases[] = {
        {"J0001", "20000.0000 -", "20900.0000 -"},               // in part
        {"J0002", "0.0000 2025-03-05", "1000.0000 -"},           // whole
        {"J0003", "-1.5000 2025-03-05", "500.0000 -"},           // over by less than 2, after the first payment
        {"J0004", "0.0000 2025-03-05", "1000.0000 -"},           // on two lines of the payment
        {"J0005", "777.0000 -", "777.0000 -"},                   // not in the payment
    };
    savePayment(u"P0000002"_s, QDate(2025, 3, 5),
                {allocation(u"J0001"_s, "900"), allocation(u"J0002"_s, "1000"), allocation(u"J0003"_s, "501.5"),
                 allocation(u"J0004"_s, "400"), allocation(u"J0004"_s, "600")},
                {means(u"TUNAI"_s, "3401.5")});
    const auto state = [this](const char *invoice) {
        return q(u"SELECT CONCAT_WS(' ', ROUND(Sisa,4), IFNULL(TglLunas,'-')) FROM tr_jual_m WHERE NoJual='%1'"_s.arg(
            QString::fromLatin1(invoice)));
    };
    for (const auto &k : cases)
        EXPECT_EQ(state(k.invoice), QString::fromLatin1(k.paid)) << k.invoice;
    deletePayment(u"P0000002"_s, QDate(2025, 3, 5));
    for (const auto &k : cases)
        EXPECT_EQ(state(k.invoice), QString::fromLatin1(k.deleted)) << k.invoice << " after the delete";
}

TEST_F(ReturnPaymentScriptTest, PaymentChecksNameTheInvoiceAndDrawNumbersFromTheSeries)
{
    c->exec(u"INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C2','LAIN') ON DUPLICATE KEY UPDATE NamaCust='LAIN'"_s);
    const trade::PaymentSide &side = trade::customerPayment();
    // An empty text means that the numbers exist and belong to the customer. A missing invoice and
    // one of another customer have different messages, and the two are told apart below.
    EXPECT_EQ(trade::documentPartnerMessage(*c, side, {u"J0001"_s}, u"C1"_s), QString());
    EXPECT_EQ(trade::documentPartnerMessage(*c, side, {u"J0001"_s, u"J9999"_s}, u"C1"_s), side.invalidDocument);
    EXPECT_EQ(trade::documentPartnerMessage(*c, side, {u"J0001"_s}, u"C2"_s), side.otherPartner);
    // The numbers are read as the server compares them, and the first that fails, in the payment's order, is told.
    EXPECT_EQ(trade::documentPartnerMessage(*c, side, {u"j0001 "_s}, u"C1"_s), QString());
    EXPECT_EQ(trade::documentPartnerMessage(*c, side, {u"J9999"_s, u"J0001"_s}, u"C2"_s), side.invalidDocument);

    const QString first = trade::drawPaymentNumber(*c, side, u"YJ"_s, QDate(2025, 3, 5));
    // No document is saved between the two draws, so the second number differs because drawing
    // alone already uses a number up.
    const QString second = trade::drawPaymentNumber(*c, side, u"YJ"_s, QDate(2025, 3, 5));
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_FALSE(trade::drawReturnNumber(*c, trade::customerReturn(), u"RJ"_s, QDate(2025, 3, 5)).isEmpty());
}

} // namespace

namespace {

// The demo branch: its invoice is returned in part and paid in two payments
// by two means, with the journals its settings book to.
TEST(ReturnsPaymentsDemoTest, TheDemoInvoiceIsReturnedInPartAndPaidInTwoPayments)
{
    // The demo data gets a scratch database of its own, since it brings its own customers, items
    // and settings that would clash with the fixture's.
    const QString database = testsupport::createScratchDatabase(u"wsdemo"_s);
    const testsupport::ScriptRun run = testsupport::loadDemo(database);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    db::Connection c(testsupport::paramsFor(database));
    const QString stock = u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='SMN-001' AND KodeGd='GD'"_s;
    EXPECT_EQ(scalar(c, stock), u"80"_s);
    // 20 at 55 000 less 10 000 is 1 090 000, and 11 percent VAT brings it to 1 209 900. The later
    // steps work down from this amount.
    EXPECT_EQ(scalar(c, u"SELECT Sisa FROM tr_jual_m WHERE NoJual='DEMOJT001'"_s), u"1209900"_s);
    EXPECT_NE(scalar(c, u"SELECT COUNT(*) FROM mperkiraan WHERE kode_perk LIKE '111%' AND sub_perk='True'"
                        " AND tahun=YEAR(CURDATE())"_s),
              u"0"_s);

    // The demo's accounts are looked up for the current year, so these documents are dated today
    // and not in 2025 like the fixture's.
    const QDate today = QDate::currentDate();
    trade::ReturnSource source = trade::loadReturnSource(c, trade::customerReturn(), u"DEMOJT001"_s);
    ASSERT_EQ(source.lines.size(), 1u);
    // The line comes with the full remainder of 20 as its quantity and would return the whole
    // invoice if this were not lowered.
    source.lines[0].Jml = 4;
    // The header is taken over from the loaded invoice, so customer and VAT rate come from the
    // data; what has to be added is the return's own code, number and date.
    trade::ReturnHeader h = source.header;
    h.TransRetJ = u"RJ"_s;
    h.NoRetJ = trade::drawReturnNumber(c, trade::customerReturn(), h.TransRetJ, today);
    h.TglRetJ = QDateTime(today, QTime(0, 0));
    {
        app::DocumentScript script(c, trade::customerReturn().saveDebugFile, environment());
        trade::buildReturnSave(script, trade::customerReturn(), h, source.lines, false);
        script.run();
    }
    EXPECT_EQ(scalar(c, stock), u"84"_s);
    // 4 x 55 000 with its share of the 10 000 off: 218 000 + 11 % = 241 980.
    EXPECT_EQ(scalar(c, u"SELECT Sisa FROM tr_jual_m WHERE NoJual='DEMOJT001'"_s), u"967920"_s);
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tjurnal_m WHERE Sandi_Trans_Id='RJ'"_s), u"1"_s);

    // The number is drawn inside and handed back because the delete at the end needs the second
    // payment's number.
    const auto pay = [&](const char *amount, std::vector<trade::PaymentMeans> means) {
        trade::PaymentDocument doc;
        doc.header = {.TglBayarJ = QDateTime(today, QTime(0, 0)), .KodeCust = u"C0001"_s};
        doc.allocations = {{.TransJual = u"JT"_s, .NoJual = u"DEMOJT001"_s, .Nilai = money(amount)}};
        doc.means = std::move(means);
        const QString number = trade::drawPaymentNumber(c, trade::customerPayment(), u"YJ"_s, today);
        app::DocumentScript script(c, trade::customerPayment().saveDebugFile, environment());
        trade::buildPaymentSave(script, trade::customerPayment(), doc, number, today, false, money(amount));
        // This save runs with the LoneCommit opening, while the fixture's savePayment uses the
        // default, so payments are saved under both.
        script.run(app::DocumentScript::Opening::LoneCommit);
        return number;
    };
    const auto means = [](const char *kode, const char *amount, const QString &bank = {}) {
        return trade::PaymentMeans{.KodeByr = QString::fromLatin1(kode), .Bank = bank, .Nilai = money(amount)};
    };
    pay("500000", {means("TUNAI", "500000")});
    // 967 920 - 500 000 leaves 467 920, split into 67 920 in cash and 400 000 by transfer. It
    // closes the invoice to the last unit, without help from the tolerance.
    const QString second = pay("467920", {means("TUNAI", "67920"), means("TRANSFER", "400000", u"111002"_s)});
    // The date is compared on the server, which gives 1 for today and avoids writing a date into
    // the expected text.
    EXPECT_EQ(scalar(c, u"SELECT CONCAT_WS(' ', ROUND(Sisa), TglLunas = CURDATE()) FROM tr_jual_m WHERE NoJual='DEMOJT001'"_s),
              u"0 1"_s);
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tjurnal_m WHERE Sandi_Trans_Id='YJ'"_s), u"2"_s);

    app::DocumentScript del(c, trade::customerPayment().deleteDebugFile, environment());
    trade::buildPaymentDelete(del, trade::customerPayment(), second, today);
    del.run(app::DocumentScript::Opening::LoneCommit);
    // What the second payment settled is open again, while the return and the first payment stay
    // deducted: 967 920 - 500 000 = 467 920.
    EXPECT_EQ(scalar(c, u"SELECT CONCAT_WS(' ', ROUND(Sisa), IFNULL(TglLunas, '-')) FROM tr_jual_m WHERE NoJual='DEMOJT001'"_s),
              u"467920 -"_s);
}

// A return or payment of a closed period stays as it is, whatever date the
// screen shows: an edit that moves it into an open period and a delete under
// another date are refused with the stored date's message.
TEST_F(ReturnPaymentScriptTest, AClosedPeriodKeepsItsReturnsAndPaymentsWhateverDateTheScreenShows)
{
    saveReturn(returnHeader(u"R0000001"_s), returnLines({4, 2}));
    savePayment(u"P0000001"_s, QDate(2025, 3, 5), {allocation(u"J0001"_s, "900")}, {means(u"TUNAI"_s, "900")});
    // The row comes after both documents because their date of 5 March lies inside the period it
    // closes; placed earlier, it would have refused the setup itself.
    c->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);
    const QDate open(2025, 4, 2);
    // The header is loaded as stored and then given the open date, just as a user would change it
    // on the screen. The builder is passed in, so saving, deleting and deleting a line share this
    // preparation.
    const auto returnRun = [&](auto build) {
        trade::ReturnHeader h;
        ASSERT_TRUE(trade::loadReturnHeader(*c, trade::customerReturn(), u"R0000001"_s, h));
        h.TglRetJ = QDateTime(open, QTime(0, 0));
        app::DocumentScript script(*c, trade::customerReturn().saveDebugFile, environment());
        build(script, h);
        script.run();
    };
    // The message expected for all five attempts names 05-03-2025, the stored date, although 2
    // April is what they submit. A check of the submitted date alone would let them through.
    const struct {
        const char *name;
        std::function<void()> attempt;
    } cases[] = {
        {"return moved out",
         [&] { returnRun([&](auto &s, auto &h) { trade::buildReturnSave(s, trade::customerReturn(), h, returnLines({4, 2}), true); }); }},
        {"return deleted",
         [&] { returnRun([&](auto &s, auto &h) { trade::buildReturnDelete(s, trade::customerReturn(), h); }); }},
        {"return line deleted", [&] {
             returnRun([&](auto &s, auto &h) {
                 trade::buildReturnLineDelete(s, trade::customerReturn(), h, trade::loadReturnLines(*c, trade::customerReturn(), u"R0000001"_s)[1]);
             });
         }},
        {"payment moved out",
         [&] { savePayment(u"P0000001"_s, open, {allocation(u"J0001"_s, "900")}, {means(u"TUNAI"_s, "900")}, true); }},
        {"payment deleted", [&] { deletePayment(u"P0000001"_s, open); }},
    };
    // The attempts run one after another on the same two documents. That works because a refused
    // attempt changes nothing, and the checks inside the loop confirm it before the next one
    // starts.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(testsupport::refusal(k.attempt), u"Tanggal 05-03-2025 berada dalam periode yang sudah diposting"
                                                   " (s/d 31-03-2025). Transaksi tidak dapat disimpan atau dihapus."_s);
        // Date and line count are read together, so an edit that had cleared the lines before
        // being refused would be noticed as well as a moved date.
        EXPECT_EQ(q(u"SELECT CONCAT_WS(' ', DATE(TglRetJ), (SELECT COUNT(*) FROM tr_retjual_d WHERE NoRetJ='R0000001'))"
                    u" FROM tr_retjual_m WHERE NoRetJ='R0000001'"_s),
                  u"2025-03-05 2"_s);
        EXPECT_EQ(q(u"SELECT DATE(TglBayarJ) FROM tr_bayarjual_m WHERE NoBayarJ='P0000001'"_s), u"2025-03-05"_s);
        EXPECT_EQ(q(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG2' AND KodeGd='GD1'"_s), u"97"_s);
        // The journals keep their date too. Two dates in the result also show that neither the
        // return's nor the payment's journal was removed by an attempt to delete.
        EXPECT_EQ(q(u"SELECT GROUP_CONCAT(DATE(Tgl_validasi) ORDER BY Sandi_Trans_Id) FROM tjurnal_m"
                    u" WHERE Nobukti_Rtl IN ('R0000001', 'P0000001')"_s),
                  u"2025-03-05,2025-03-05"_s);
    }
}

} // namespace
