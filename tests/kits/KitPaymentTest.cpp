// The kit payment: its arithmetic, its input checks, its save statement by
// statement (the open amounts of the sales it settles, the journal, the
// audit rows, the rows kept exactly as shown), its deletes, the closed
// period, and the form driven through its keys.

#include "kits/BrowseBayarJualRakitan.h"
#include "kits/KitDocumentReport.h"
#include "kits/KitPaymentStore.h"
#include "kits/KitSaleStore.h"
#include "kits/ListBayarJRakitan.h"
#include "kits/TransBayarJualRakitan.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/report/Output.h"

#include "support/FaultProxy.h"
#include "support/Journal.h"
#include "support/KitDocuments.h"
#include "support/MasterFormTest.h"
#include "support/Money.h"

#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace kits;
using testsupport::rp;
using SaveResult = app::DocumentSaveResult;
using DeleteResult = app::DocumentDeleteResult;

namespace {

// Needs no database: the payment is built in memory and its totals are worked out from the rows
// alone. The second half checks the ceiling an invoice amount is measured against.
TEST(KitPaymentArithmetic, TotalsRatesWarningsAndTheAutomaticMeans)
{
    // An invoice amount counts as Nilai times its rate. Here 10 at 15000 gives 150000, and 50000
    // at a rate of 0 counts at 1 and gives 50000, so both sides come to 200000 and the difference
    // is 0.
    KitPaymentInvoice usd{1, u"JK"_s, u"A"_s, rp(10), rp(40), u"USD"_s, rp(15000), {}};
    KitPaymentInvoice rateZero{2, u"JK"_s, u"B"_s, rp(50000), rp(50000), QString(), rp(0), {}};
    KitPayment p;
    p.invoices = {usd, rateZero};
    // An automatic means row takes over the invoice's amount, currency and rate. A rate of 0 is
    // turned into 1 on the way, which the last check of this group reads back.
    p.means = {automaticMeans(usd, u"TUNAI"_s), automaticMeans(rateZero, u"TUNAI"_s)};
    EXPECT_EQ(p.totalInvoices(), rp(200000));
    EXPECT_EQ(p.totalMeans(), rp(200000));
    EXPECT_EQ(p.selisih(), rp(0));
    EXPECT_EQ(p.means[0].Valas, u"USD"_s);
    EXPECT_EQ(p.means[1].ExRate, rp(1));

    // The ceiling is the open amount plus what the row already had stored, because an edit first
    // gives that part back. With 40 open and 20 stored, 60 passes and 61 is warned about. An empty
    // warning means the amount is accepted.
    const struct {
        const char *name;
        double nilai, sisa;
        std::optional<double> stored;
        QString warning;
    } cases[] = {
        {"within the open amount", 40, 40, {}, {}},
        {"above it", 41, 40, {}, u"Nilai tidak boleh lebih dari : 40 ..!"_s},
        {"a stored row may take back what it had", 60, 40, 20, {}},
        {"and no more", 61, 40, 20, u"Nilai tidak boleh lebih dari : 60 ..!"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh row for each case keeps `stored` empty unless the case sets it, so a new row and
        // a stored row of the same amounts are told apart.
        KitPaymentInvoice i;
        i.Nilai = rp(c.nilai);
        i.Sisa = rp(c.sisa);
        if (c.stored)
            i.stored = rp(*c.stored);
        EXPECT_EQ(overPaymentWarning(i), c.warning);
    }
}

// Fixture for the tests that need a database. Its helpers build sales and payments in memory, save
// them through the same functions the program uses, and read the result back as short strings such
// as "40000/0", so one comparison covers several rows.
class KitPaymentTest : public testsupport::MasterFormTest {
protected:
    KitPaymentTest() : MasterFormTest(u"kitpay"_s) {}

    // Empties the tables these tests count or sum and seeds the master data they rely on. Several
    // tests compare whole-table counts, so a leftover row from an earlier test would break them.
    void prepareBranch() override
    {
        // RODA starts with 100 pieces in GD1, while BEL has no opening balance. Customers post
        // under the parent account 112; the customer account 112001 that the journals are expected
        // to use is not in this seed. The chart of accounts is seeded for 2025, so documents in
        // these tests have to be dated in that year.
        branch->exec(
            u"DELETE FROM tr_jualrakitan_d; DELETE FROM tr_jualrakitan_m; DELETE FROM tr_scrbayarjualrakitan;"
            u"DELETE FROM tr_bayarjualrakitan_d; DELETE FROM tr_bayarjualrakitan_m; DELETE FROM tr_retjualrakitan_m;"
            u"DELETE FROM tr_retjualrakitan_d; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
            u"DELETE FROM userlog;"
            u"DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg; DELETE FROM tm_barang; DELETE FROM tm_customer;"
            u"DELETE FROM mperkiraan WHERE Tahun = 2025; DELETE FROM tb_nomor; DELETE FROM mkonfigurasi;"
            u"DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'Trans Bayar Jual Rkt', 'Kode Bayar Jual', 'Valas');"
            u"INSERT INTO mkonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 6);"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, NilaiNum, Visible) VALUES"
            u" ('AutoJurnal', 'MasterCustomer', '112', 0, 'Y'), ('AutoJurnal', 'Kas', '111001', 0, 'Y'),"
            u" ('Trans Bayar Jual Rkt', '1', 'BK', 0, 'Y'), ('Kode Bayar Jual', '1', 'TUNAI', 0, 'Y'),"
            u" ('Kode Bayar Jual', '2', 'TRANSFER', 0, 'Y'), ('Kode Bayar Jual', '3', 'LAMA', 0, 'T'),"
            u" ('Valas', '1', 'IDR', 1, 'Y'), ('Valas', '2', 'USD', 15000, 'Y');"
            u"INSERT INTO tm_customer (KodeCust, NamaCust, Aktif) VALUES ('C001', 'TOKO MAJU', 'Y'), ('C002', 'LAIN', 'Y');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, Satuan, DefaultGdJual, HargaAvg, JenisBrg) VALUES"
            u" ('RODA', 'Roda', 'RD', 'PCS', 'GD1', 30000, 'Inventory'), ('BEL', 'Bel', 'AKS', 'PCS', 'GD1', 9000, 'Inventory');"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('RODA', 'Roda', 'GD1', 'PCS', 1, 100, 30000);"
            u"DELETE FROM tm_gudang; INSERT INTO tm_gudang (KodeGd, NamaGd) VALUES ('GD1', 'Gudang Satu');"
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK) VALUES"
            u" (2025, '111001', 'Kas', 'True', 2, 'D'), (2025, '112', 'Piutang Dagang', 'False', 1, 'D'),"
            u" (2025, '113001', 'Persediaan', 'True', 2, 'D'), (2025, '213001', 'PPN Keluaran', 'True', 2, 'K'),"
            u" (2025, '411001', 'Penjualan', 'True', 2, 'K'), (2025, '411002', 'Pendapatan Lain', 'True', 2, 'K'),"
            u" (2025, '412001', 'Diskon', 'True', 2, 'D'), (2025, '511001', 'Hpp', 'True', 2, 'D');"_s);
    }

    // The base class sets up first, then the user, the clock and the working date are fixed. 14
    // March 2025 lies in the seeded account year, so results do not depend on the day the tests
    // run.
    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserName = u"Admin"_s;
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
        fields().TglKerja = QDate(2025, 3, 14);
    }

    // The connection handed to the saves, loads and deletes under test. Seeding and direct changes
    // to the tables go through `branch` instead.
    db::Connection &conn() { return dm().dbMydac; }

    // A kit sale of `jml` wheels (`item`) at 50 000 to `cust`, saved by the
    // kit sale's own save; `paid` in cash, the rest left open.
    struct Sale {
        // The defaults describe one wheel for C001 on the fixed working date with nothing paid, so
        // a test names just what differs. Designated initializers have to follow the order of
        // these fields, so moving one breaks the calls that use them.
        int jml = 1;
        QString cust = u"C001"_s;
        QString code = u"JK"_s;
        QDate date = QDate(2025, 3, 14);
        // Cash paid with the sale itself, in the sale's currency. At 0 the full price stays open
        // for a kit payment to settle.
        double paid = 0;
        QString item = u"RODA"_s;
        int lines = 1;            // the quantity split over this many lines of the item
        db::Currency rate = rp(1);
        QString noTitip{};
        // The deposit set against the sale, in the sale's currency: 10000 at a rate of 2 shows up
        // as 20000 in the report by invoice.
        double titip = 0;
    };
    // Builds the sale in memory and stores nothing, so a test can pass it to the save with its own
    // question box. The customer and item codes also serve as their names.
    static KitSale kitSale(const Sale &d)
    {
        KitSale s;
        s.header.TransJual = d.code;
        s.header.TglJual = d.date;
        s.header.TglJt = d.date;
        s.header.KodeRakitan = u"SEPEDA"_s;
        s.header.ExRate = d.rate;
        s.header.NoTitip = d.noTitip;
        s.header.NilaiTitip = rp(d.titip);
        for (int i = 0; i < d.lines; ++i) {
            KitSaleLine l;
            l.KodeBrg = d.item;
            l.NamaBrg = d.item;
            l.Satuan = u"PCS"_s;
            l.KodeGd = u"GD1"_s;
            l.JenisBrg = u"Inventory"_s;
            // The cast keeps the division from dropping its fraction: one piece over two lines
            // gives 0.5 each, where integer division would give 0.
            l.Jml = double(d.jml) / d.lines;
            l.Harga = rp(50000);
            l.HargaAvg = rp(30000);
            s.addLine(l);
        }
        s.setPayments(rp(d.paid), {}, {});
        s.header.KodeCust = d.cust;
        s.header.NamaCust = d.cust;
        return s;
    }
    static SaveSettings saleSettings(bool edit = false)
    {
        SaveSettings st;
        st.editMode = edit;
        st.userName = u"Admin"_s;
        st.stockMinus = true;
        return st;
    }
    // Returns the number the sale was stored under, which the invoice rows and the checks then use
    // as NoJual.
    QString save(const Sale &d)
    {
        return testsupport::savedKitSale(conn(), kitSale(d), saleSettings());
    }
    // Shortcut for an unpaid sale at 50000 a wheel: `sale(2)` leaves 100000 open and `sale(1)`
    // leaves 50000. The expected open amounts below start from these figures.
    QString sale(int jml, const QString &cust = u"C001"_s)
    {
        Sale d;
        d.jml = jml;
        d.cust = cust;
        return save(d);
    }

    // Filled by position, so the values must keep the order of the settings' members. BK is the
    // code `journal` searches by, and 111001 is the account the expected journals debit.
    static KitPaymentSettings settings(bool edit = false)
    {
        return {edit, true, u"BK"_s, u"111001"_s, u"Admin"_s};
    }

    // Sets just what identifies the sale and the amount. The rate stays at its default, which
    // counts as 1, so amounts on both sides can be compared directly unless a test sets a rate.
    static KitPaymentInvoice invoice(const QString &no, double nilai)
    {
        KitPaymentInvoice i;
        i.TransJual = u"JK"_s;
        i.NoJual = no;
        i.Nilai = rp(nilai);
        return i;
    }
    static KitPaymentMeans means(const QString &kode, double nilai)
    {
        KitPaymentMeans m;
        m.KodeByr = kode;
        m.Nilai = rp(nilai);
        return m;
    }
    // An empty number stands for a payment not yet stored. The date, 20 March, matters to the
    // closed-period test, and the customer is C001, so a sale to anyone else does not belong on
    // it.
    static KitPayment payment(std::vector<KitPaymentInvoice> invoices, std::vector<KitPaymentMeans> m,
                              const QString &number = {})
    {
        KitPayment p;
        p.NoBayarJ = number;
        p.TglBayarJ = QDate(2025, 3, 20);
        p.KodeCust = u"C001"_s;
        p.NamaCust = u"TOKO MAJU"_s;
        p.invoices = std::move(invoices);
        p.means = std::move(m);
        return p;
    }
    // Takes the payment by reference because the save writes the new number into NoBayarJ; tests
    // read it from there afterwards. Questions are answered yes without opening a box.
    SaveResult save(KitPayment &p, bool edit = false)
    {
        return saveKitPayment(conn(), p, settings(edit), [](const QString &) { return true; });
    }
    // Stands in for the question box where a test is about the result and not about the asking.
    static app::Confirm yes()
    {
        return [](const QString &) { return true; };
    }

    // F3 on the payment form: the customer's open sales, the first one chosen
    // with Return in the list's grid.
    void pickOpenSales()
    {
        // The answer has to be in place before F3 is pressed, since the key press does not return
        // until the modal list is closed.
        answerDialog([&](QDialog &) {
            press(Qt::Key_Return); // to the grid
            press(Qt::Key_Return); // chooses
            return int(QDialog::Accepted);
        });
        press(Qt::Key_F3);
        settle();
    }

    // Open amounts of two sales as "first/second", rounded to whole units. A test that cares about
    // one sale passes its number twice. A missing sale makes the CONCAT null, so the comparison
    // fails instead of showing 0. Sales are looked up by number alone, so two codes sharing a
    // number would make the subquery fail.
    QString sisa(const QString &a, const QString &b)
    {
        return value(u"SELECT CONCAT((SELECT ROUND(Sisa) FROM tr_jualrakitan_m WHERE NoJual=:a), '/',"
                     u" (SELECT ROUND(Sisa) FROM tr_jualrakitan_m WHERE NoJual=:b))"_s,
                     {{u"a"_s, a}, {u"b"_s, b}});
    }
    QString journal(const QString &number)
    {
        const auto found = testsupport::journals(*branch, u"m.Sandi_Trans_Id='BK' AND m.Nobukti_Rtl=:no"_s,
                                                 {{u"no"_s, number}});
        if (found.empty())
            return u"<none>"_s;
        return found.front().rows(u"{account} {side} {amount}"_s, u"; "_s);
    }
    // Headers/invoice rows/means rows of the payments.
    QString stored()
    {
        // Counts across the whole tables, not for one payment: "1/1/1" also proves that no second
        // payment is stored.
        return value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_bayarjualrakitan_m), '/',"
                     u" (SELECT COUNT(*) FROM tr_scrbayarjualrakitan), '/', (SELECT COUNT(*) FROM tr_bayarjualrakitan_d))"_s);
    }
};

// Each refusal is followed by the same checks: no payment rows, no audit row and unchanged open
// amounts. A save that wrote first and checked later would show up in one of them.
TEST_F(KitPaymentTest, BadInputIsRefusedBeforeAnythingIsWritten)
{
    const QString a = sale(2);
    const QString other = sale(1, u"C002"_s);
    // Counted after both sales are saved, so a difference later can only come from the refused
    // payments.
    const auto userlog = value(u"SELECT COUNT(*) FROM userlog"_s);
    // The amounts are chosen so that each case gets past the comparison of totals unless that is
    // what it tests. 150 and -50 add up to 100, 100 and 0 as well, and an invoice of 0 matches an
    // empty means list. The other customer's sale ends as Refused and not Invalid, as its owner
    // has to be read from the database.
    const struct {
        const char *name;
        KitPayment payment;
        bool edit;
        SaveResult::Outcome outcome;
        QString message;
    } cases[] = {
        {"edit without a number", payment({invoice(a, 100)}, {means(u"TUNAI"_s, 100)}), true, SaveResult::Invalid,
         u"Pengisian Data Tidak Lengkap* ..!"_s},
        {"no invoice row", payment({}, {}), false, SaveResult::Invalid,
         u"Nota Penjualan Rakitan Yang Dibayar Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s},
        {"totals differ", payment({invoice(a, 100)}, {means(u"TUNAI"_s, 90)}), false, SaveResult::Invalid,
         u"Jumlah Nota Penjualan Dengan Pembayaran Harus Sama ..!"_s},
        {"no means row", payment({invoice(a, 0)}, {}), false, SaveResult::Invalid,
         u"Nilai Bayar No Jual Rakitan : "_s + a + u" Harus Lebih Dari 0 ..!"_s},
        {"a means row of 0", payment({invoice(a, 100)}, {means(u"TUNAI"_s, 100), means(u"TRANSFER"_s, 0)}), false,
         SaveResult::Invalid, u"Nilai Pembayaran Kode Bayar : TRANSFER Harus Lebih Dari 0 ..!"_s},
        {"a negative means row", payment({invoice(a, 100)}, {means(u"TUNAI"_s, 150), means(u"TRANSFER"_s, -50)}),
         false, SaveResult::Invalid, u"Nilai Pembayaran Kode Bayar : TRANSFER Harus Lebih Dari 0 ..!"_s},
        {"an invoice of another customer", payment({invoice(a, 100), invoice(other, 50)}, {means(u"TUNAI"_s, 150)}),
         false, SaveResult::Refused, u"No Jual Rakitan : JK-"_s + other + u" Bukan Penjualan Customer C001 ..!"_s},
    };
    // A copy, because the table is const and the save takes a payment it may change.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        const SaveResult r = save(c.payment, c.edit);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(stored(), u"0/0/0"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), userlog);
        EXPECT_EQ(sisa(a, other), u"100000/50000"_s);
    }
    // A refused save must hand the connection back with autocommit on. Otherwise later statements
    // would sit in a transaction nobody commits.
    EXPECT_EQ(testsupport::scalar(conn(), u"SELECT @@autocommit"_s), u"1"_s);
}

TEST_F(KitPaymentTest, APaymentSettlesTwoSalesWithCashAndATransfer)
{
    const QString a = sale(2), b = sale(1);
    // Both sides come to 110000, but the rows do not pair up: amounts are matched as totals, not
    // row by row. 60000 of the first sale's 100000 leaves 40000 open, and the second sale is paid
    // in full.
    KitPayment p = payment({invoice(a, 60000), invoice(b, 50000)}, {means(u"TUNAI"_s, 30000), means(u"TRANSFER"_s, 80000)});
    p.means[1].Bank = u"BCA"_s;
    p.means[1].TglJt = QDate(2025, 3, 21);
    // The result of the save is held back from the open amounts until the outcome is known;
    // without a stored payment the later checks would only repeat the same failure.
    const SaveResult r = save(p);
    ASSERT_EQ(r.outcome, SaveResult::Saved) << r.message.toStdString();
    EXPECT_EQ(r.message, u"Simpan Data Baru No : "_s + p.NoBayarJ + u", Berhasil .."_s);
    EXPECT_TRUE(r.isNew);
    EXPECT_EQ(r.number, p.NoBayarJ);
    EXPECT_EQ(sisa(a, b), u"40000/0"_s);
    // Cash and transfer are added into one debit on the same account, 30000 + 80000, against one
    // credit on the customer's account.
    EXPECT_EQ(journal(p.NoBayarJ), u"111001 D 110000; 112001 K 110000"_s);
    // Means rows are numbered from 1 in the order given. The cash row has no due date and must be
    // stored as null, shown here as "-", while the transfer keeps its own.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(ItemDBayarJ, KodeByr, ROUND(Nilai), IFNULL(TglJt, '-'))"
                    u" ORDER BY ItemDBayarJ) FROM tr_bayarjualrakitan_d"_s),
              u"1TUNAI30000-,2TRANSFER800002025-03-21"_s);
    // The same audit text is expected twice for this one save. A single `arg` call fills both
    // places, since it replaces every occurrence of %1.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(TRIM(log) SEPARATOR '|') FROM userlog WHERE log LIKE '%Pembayaran Rakitan%'"_s),
              (u"Transaksi Pembayaran Rakitan Baru (NoBayar=%1)|Transaksi Pembayaran Rakitan Baru (NoBayar=%1)"_s)
                  .arg(p.NoBayarJ));

    // The sale's own re-save agrees with what the payment left open.
    KitSale again;
    // Reloading matters: the sale must be re-saved with what is stored now. A save that worked the
    // open amount out from the sale alone would put the 60000 back and show 100000.
    ASSERT_TRUE(loadKitSale(conn(), u"JK"_s, a, again));
    SaveSettings st;
    st.editMode = true;
    ASSERT_EQ(saveKitSale(conn(), again, st, yes()).outcome, SaveResult::Saved);
    EXPECT_EQ(sisa(a, b), u"40000/0"_s);
}

// An edit stores the payment as it stands on screen: rows missing from it are removed from the
// tables, their sales are opened again and the journal is brought to the new amount.
TEST_F(KitPaymentTest, AnEditKeepsExactlyTheRowsShownAndTheJournalFollows)
{
    const QString a = sale(2), b = sale(1);
    KitPayment p = payment({invoice(a, 60000), invoice(b, 50000)}, {means(u"TUNAI"_s, 30000), means(u"TRANSFER"_s, 80000)});
    ASSERT_EQ(save(p).outcome, SaveResult::Saved);

    std::optional<KitPayment> edit = loadKitPayment(conn(), p.NoBayarJ);
    ASSERT_TRUE(edit);
    ASSERT_EQ(edit->invoices.size(), 2u);
    // The first sale has 40000 open and this payment already holds 60000 of it, so the edit may go
    // up to 100000.
    EXPECT_EQ(edit->invoices[0].limit(), rp(100000));
    edit->invoices.erase(edit->invoices.begin());   // the first sale is no longer paid
    edit->means.erase(edit->means.begin() + 1);
    // With the first invoice and the transfer gone, the cash row has to rise from 30000 to 50000,
    // or the save would refuse the unequal totals.
    edit->means[0].Nilai = rp(50000);
    ASSERT_EQ(save(*edit, true).outcome, SaveResult::Saved);
    EXPECT_EQ(stored(), u"1/1/1"_s);
    // The remaining invoice was row 2 and is now row 1, so rows are numbered afresh on an edit and
    // a row number must not be kept across saves.
    EXPECT_EQ(value(u"SELECT CONCAT(ItemsBayarJ, NoJual) FROM tr_scrbayarjualrakitan"_s), u"1"_s + b);
    EXPECT_EQ(sisa(a, b), u"100000/0"_s);
    EXPECT_EQ(journal(p.NoBayarJ), u"111001 D 50000; 112001 K 50000"_s);
}

TEST_F(KitPaymentTest, DeletesTakeTheirRowsAndTheJournalAlong)
{
    const QString a = sale(2), b = sale(1);
    KitPayment p = payment({invoice(a, 60000), invoice(b, 50000)}, {means(u"TUNAI"_s, 30000), means(u"TRANSFER"_s, 80000)});
    ASSERT_EQ(save(p).outcome, SaveResult::Saved);
    const QString no = p.NoBayarJ;

    // Row 2 is the transfer of 80000. The journal drops to the remaining 30000 although the
    // invoice rows still add up to 110000: a delete does not ask for equal totals the way a save
    // does.
    DeleteResult r = deleteKitPaymentMeans(conn(), no, 2, settings(true), yes());
    ASSERT_EQ(r.outcome, DeleteResult::Deleted);
    EXPECT_EQ(journal(no), u"111001 D 30000; 112001 K 30000"_s);
    // Row 1 is the first sale's 60000. Its open amount returns to 100000 while the second sale,
    // still on the payment, stays at 0.
    r = deleteKitPaymentInvoice(conn(), no, 1, settings(true), yes());
    ASSERT_EQ(r.outcome, DeleteResult::Deleted);
    EXPECT_EQ(sisa(a, b), u"100000/0"_s);

    // A posted journal refuses every delete.
    branch->exec(u"UPDATE tjurnal_m SET Pst = 1"_s);
    r = deleteKitPaymentAll(conn(), no, settings(true), yes());
    EXPECT_EQ(r.outcome, DeleteResult::Refused);
    EXPECT_EQ(r.message, u"No Pembayaran Penjualan : BK-"_s + no + u", di Jurnal Sudah Diposting, Data Tidak Dapat Di Delete ..!"_s);
    branch->exec(u"UPDATE tjurnal_m SET Pst = 0"_s);

    // "Hapus Semua": all three questions answered, nothing of the payment is left.
    QStringList asked;
    // The questions are collected as they are answered, so their number can be checked as well as
    // the result. Refusing one would be a different path.
    r = deleteKitPaymentAll(conn(), no, settings(true), [&](const QString &q) {
        asked << q;
        return true;
    });
    ASSERT_EQ(r.outcome, DeleteResult::Deleted);
    EXPECT_TRUE(r.headerDeleted);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(stored(), u"0/0/0"_s);
    EXPECT_EQ(sisa(a, b), u"100000/50000"_s);
    EXPECT_EQ(journal(no), u"<none>"_s);

    // The last means row's delete takes the whole payment, its invoice rows included.
    KitPayment q = payment({invoice(a, 10000)}, {means(u"TUNAI"_s, 10000)});
    ASSERT_EQ(save(q).outcome, SaveResult::Saved);
    // The same call is made twice. The first takes the single means row; the second finds none
    // left and takes the header with the invoice row, which is why headerDeleted is checked after
    // the second.
    ASSERT_EQ(deleteKitPaymentMeans(conn(), q.NoBayarJ, 1, settings(true), yes()).outcome, DeleteResult::Deleted);
    r = deleteKitPaymentMeans(conn(), q.NoBayarJ, 1, settings(true), yes());
    ASSERT_EQ(r.outcome, DeleteResult::Deleted);
    EXPECT_TRUE(r.headerDeleted);
    EXPECT_EQ(stored(), u"0/0/0"_s);
    EXPECT_EQ(journal(q.NoBayarJ), u"<none>"_s);
    EXPECT_EQ(sisa(a, b), u"100000/50000"_s);
}

// A closed period is reported by a thrown db::Error, not by a Refused outcome, so callers need to
// handle both ways of failing.
TEST_F(KitPaymentTest, AClosedPeriodRefusesSaveAndDelete)
{
    const QString a = sale(2);
    KitPayment p = payment({invoice(a, 10000)}, {means(u"TUNAI"_s, 10000)});
    ASSERT_EQ(save(p).outcome, SaveResult::Saved);
    // The period is closed up to 25 March after the first payment was stored, so that payment,
    // dated 20 March, now lies inside it.
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-25', 'Ya')"_s);

    KitPayment late = payment({invoice(a, 10000)}, {means(u"TUNAI"_s, 10000)});
    EXPECT_THROW(save(late), db::Error);
    KitPayment moved = *loadKitPayment(conn(), p.NoBayarJ);
    // 2 April is open, yet the move is refused: the date the payment is stored under counts too,
    // otherwise an edit could carry it out of the closed period.
    moved.TglBayarJ = QDate(2025, 4, 2);
    EXPECT_THROW(save(moved, true), db::Error);
    EXPECT_THROW(deleteKitPaymentAll(conn(), p.NoBayarJ, settings(true), yes()), db::Error);
    EXPECT_THROW(deleteKitPaymentMeans(conn(), p.NoBayarJ, 1, settings(true), yes()), db::Error);
    EXPECT_EQ(stored(), u"1/1/1"_s);
    EXPECT_EQ(value(u"SELECT TglBayarJ FROM tr_bayarjualrakitan_m"_s), u"2025-03-20"_s);
    // 100000 less the 10000 of the first payment. The refused second payment of 10000 must not
    // have taken anything down.
    EXPECT_EQ(sisa(a, a), u"90000/90000"_s);
    // The exceptions left the save and delete calls halfway, so this also proves that autocommit
    // is restored on that path.
    EXPECT_EQ(testsupport::scalar(conn(), u"SELECT @@autocommit"_s), u"1"_s);
}

// Every save and delete of a kit sale or kit payment puts its questions
// before it locks the customer and the items: another desk that locks them
// while a question is open (waiting at most a second) gets them.
TEST_F(KitPaymentTest, AnotherDeskGetsTheCustomerAndItemsWhileAQuestionIsOpen)
{
    // Opens the real question box, unlike `yes`, because the other desk has to act while the box
    // is standing open.
    const app::Confirm box = [](const QString &q) { return ui::Dialogs::confirm(q); };
    // One wheel per line: the argument sets both the quantity and the number of lines. Two lines
    // leave one behind after the delete that is tested.
    const auto storedSale = [&](int lines) {
        Sale d;
        d.jml = lines;
        d.lines = lines;
        return save(d);
    };
    // The preparing save answers its own questions without a box, so they are not mixed up with
    // the ones being counted. EXPECT is used because ASSERT returns without a value and cannot
    // stand in a function that returns one.
    const auto storedPayment = [&] {
        KitPayment p = payment({invoice(sale(2), 60000), invoice(sale(1), 50000)},
                               {means(u"TUNAI"_s, 30000), means(u"TRANSFER"_s, 80000)});
        EXPECT_EQ(save(p).outcome, SaveResult::Saved);
        return p.NoBayarJ;
    };
    const auto saved = [](const SaveResult &r) { return r.outcome == SaveResult::Saved; };
    const auto deleted = [](const DeleteResult &r) { return r.outcome == DeleteResult::Deleted; };
    // `questions` is how many boxes the call opens and so how often the other desk gets its turn.
    // The documents to edit or delete are stored inside `run`, just before the call under test.
    const struct {
        const char *name;
        int questions;
        std::function<bool()> run; // true when it was saved or deleted
    } cases[] = {
        {"kit sale, new", 1,
         [&] {
             KitSale s = kitSale({});
             return saved(saveKitSale(conn(), s, saleSettings(), box));
         }},
        {"kit sale, edit", 1,
         [&] {
             KitSale s;
             EXPECT_TRUE(loadKitSale(conn(), u"JK"_s, storedSale(1), s));
             return saved(saveKitSale(conn(), s, saleSettings(true), box));
         }},
        {"kit sale, a line deleted", 1,
         [&] { return deleted(deleteStored(conn(), u"JK"_s, storedSale(2), 1, saleSettings(true), box)); }},
        {"kit payment, new", 1,
         [&] {
             KitPayment p = payment({invoice(sale(1), 50000)}, {means(u"TUNAI"_s, 50000)});
             return saved(saveKitPayment(conn(), p, settings(), box));
         }},
        {"kit payment, edit", 1,
         [&] {
             KitPayment p = *loadKitPayment(conn(), storedPayment());
             return saved(saveKitPayment(conn(), p, settings(true), box));
         }},
        {"kit payment, a means row deleted", 1,
         [&] { return deleted(deleteKitPaymentMeans(conn(), storedPayment(), 2, settings(true), box)); }},
        {"kit payment, an invoice row deleted", 1,
         [&] { return deleted(deleteKitPaymentInvoice(conn(), storedPayment(), 1, settings(true), box)); }},
        {"kit payment, Hapus Semua", 3,
         [&] { return deleted(deleteKitPaymentAll(conn(), storedPayment(), settings(true), box)); }},
    };
    // These must be the customer and the item the sales above use, C001 and the default RODA. With
    // other rows the two desks would not meet and the test would prove nothing.
    const app::SharedRows rows{u"tm_customer"_s, u"KodeCust"_s, {u"C001"_s}, {u"RODA"_s}, {}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool done = false;
        // One entry comes back for each question, and an empty one means the other desk got its
        // locks. For "Hapus Semua" three empty entries are expected, so a lock held over from the
        // first question to the second would be seen.
        const QStringList otherDesk = lockWhileAsked(rows, c.questions, [&] { done = c.run(); });
        EXPECT_TRUE(done);
        EXPECT_EQ(otherDesk, QStringList(c.questions, QString()));
        EXPECT_EQ(testsupport::scalar(conn(), u"SELECT @@autocommit"_s), u"1"_s);
    }
}

// What a question names is read again once the save holds its rows: a kit
// sale that another desk deleted while "Simpan Edit Data" was open is not
// stored again.
TEST_F(KitPaymentTest, ASaleDeletedWhileItsEditIsAskedIsNotStoredAgain)
{
    Sale d;
    d.jml = 2;
    d.lines = 2;
    const QString no = save(d);
    // Loaded before the other desk acts, so this copy still holds both lines and could be written
    // back in full if the save did not look again.
    KitSale s;
    ASSERT_TRUE(loadKitSale(conn(), u"JK"_s, no, s));
    const auto userlog = value(u"SELECT COUNT(*) FROM userlog"_s);
    // Set before the save, as it has to run while the save is waiting in its question box. It then
    // deletes the sale over a connection of its own, since `conn()` is busy with the save.
    onBoxShown([&] {
        // The other desk deletes both lines, then the sale.
        const std::unique_ptr<db::Connection> desk = anotherDesk();
        // Items 1 and 2 remove the lines; item 0 then removes the sale itself. That makes the
        // three audit rows counted at the end.
        for (int item : {1, 2, 0})
            EXPECT_EQ(deleteStored(*desk, u"JK"_s, no, item, saleSettings(true), yes()).outcome,
                      DeleteResult::Deleted);
    });
    answerYes(); // "Simpan Edit Data No : ..?"
    const SaveResult r =
        saveKitSale(conn(), s, saleSettings(true), [](const QString &q) { return ui::Dialogs::confirm(q); });
    // Clears the hook, which refers to local variables of this test and must not run for a later
    // box.
    onBoxShown({});
    EXPECT_EQ(r.outcome, SaveResult::Refused);
    EXPECT_EQ(r.message,
              u"No Penjualan : JK-"_s + no + u" Telah Diubah Di PC Lain, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s);
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_jualrakitan_m), '/',"
                    u" (SELECT COUNT(*) FROM tr_jualrakitan_d))"_s),
              u"0/0"_s);
    // Only the other desk's deletes wrote their audit rows.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s).toInt() - userlog.toInt(), 3);
    EXPECT_EQ(testsupport::scalar(conn(), u"SELECT @@autocommit"_s), u"1"_s);
}

TEST_F(KitPaymentTest, TheFormPaysOpenSalesWithAutomaticMeansRows)
{
    const QString a = sale(2);
    // The form state is set before the form opens. "Buat" is the state in which F9 stores a new
    // payment, as the message after the save confirms.
    fields().StatusForm = u"Buat"_s;
    fields().autojurnal = u"Y"_s;
    auto &form = open<TFTransBayarJualRakitan>();
    EXPECT_TRUE(widget<QCheckBox>(u"cbBayarOtomatis"_s)->isChecked());
    // Without a customer there is nothing to list, so F3 answers with a message and opens no
    // dialog. That is why no dialog answer is prepared here.
    press(Qt::Key_F3);   // no customer yet
    EXPECT_EQ(messages().last().text, u"Kode Customer Diisi Dulu ..!"_s);
    type(u"dbKodeCust"_s, u"C001"_s);
    pickOpenSales();
    // An ASSERT, as the next lines index the first element and would read past the end of an empty
    // list.
    ASSERT_EQ(form.payment().invoices.size(), 1u);
    EXPECT_EQ(form.payment().invoices[0].NoJual, a);
    // A picked sale is entered with its full open amount, and the means row of the same amount is
    // added by itself, so the difference label shows 0.
    EXPECT_EQ(form.payment().invoices[0].Nilai, rp(100000));
    ASSERT_EQ(form.payment().means.size(), 1u);
    EXPECT_EQ(form.payment().means[0].KodeByr, u"TUNAI"_s);
    EXPECT_EQ(widget<QLabel>(u"lblSelisih"_s)->text(), u"0"_s);

    // An amount over the open one is warned about and stays; the automatic
    // means row follows the amount instead of adding one row a change.
    const auto setInvoice = [&](double amount) {
        form.dmdScrBayarJual.first();
        form.dmdScrBayarJual.edit();
        form.dmdScrBayarJual.field(u"Nilai"_s).setValue(QVariant::fromValue(rp(amount)));
        form.dmdScrBayarJual.post();
        settle();
    };
    // 120000 against 100000 open gives the warning but keeps the amount, and the means row goes
    // along to 120000. The message writes thousands with a dot.
    setInvoice(120000);
    EXPECT_EQ(messages().last().text, u"Nilai tidak boleh lebih dari : 100.000 ..!"_s);
    ASSERT_EQ(form.payment().means.size(), 1u);
    EXPECT_EQ(form.payment().means[0].Nilai, rp(120000));
    setInvoice(90000);
    ASSERT_EQ(form.payment().means.size(), 1u);
    EXPECT_EQ(form.payment().means[0].Nilai, rp(90000));
    EXPECT_EQ(widget<QLabel>(u"lblSelisih"_s)->text(), u"0"_s);

    // means that do not add up: refused naming the sale's side
    form.dmdDetil.last();
    form.dmdDetil.edit();
    // 90000 on the invoice side less 20000 in means leaves the 70.000 shown in the label.
    form.dmdDetil.field(u"Nilai"_s).setValue(QVariant::fromValue(rp(20000)));
    form.dmdDetil.post();
    settle();
    EXPECT_EQ(widget<QLabel>(u"lblSelisih"_s)->text(), u"70.000"_s);
    // No answer is queued here: the refusal has to come before the save question is asked.
    press(Qt::Key_F9);
    EXPECT_EQ(messages().last().text, u"Jumlah Nota Penjualan Dengan Pembayaran Harus Sama ..!"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_bayarjualrakitan_m"_s), u"0"_s);

    // "Hapus Semua" empties both grids; the sale is picked again and paid
    answerYes();
    answerYes();
    click(u"btnHapusAll"_s);
    EXPECT_TRUE(form.dmdDetil.isEmpty());
    EXPECT_TRUE(form.dmdScrBayarJual.isEmpty());
    pickOpenSales();
    ASSERT_EQ(form.payment().means.size(), 1u);
    answerYes();
    press(Qt::Key_F9);
    const QString number = value(u"SELECT NoBayarJ FROM tr_bayarjualrakitan_m"_s);
    EXPECT_EQ(messages().last().text, u"Simpan Data Baru No : "_s + number + u", Berhasil .."_s);
    EXPECT_EQ(sisa(a, a), u"0/0"_s);
    EXPECT_EQ(value(u"SELECT ROUND(SUM(Nilai)) FROM tr_bayarjualrakitan_d"_s), u"100000"_s);
    // After a save the form is empty and ready for the next payment, so a second F9 has nothing to
    // store again.
    EXPECT_TRUE(form.payment().invoices.empty());

    // F4 and F5 drop down the current means row's payment codes and currencies
    const struct {
        int key;
        const char *field, *offered;
    } drops[] = {{Qt::Key_F4, "KodeByr", "TUNAI"}, {Qt::Key_F5, "Valas", "IDR"}};
    for (const auto &d : drops) {
        // The keys act on the grid, so it needs the focus first; the save and the earlier clicks
        // may have left it elsewhere.
        form.GridDetil->setFocus();
        press(d.key);
        QTableView *view = form.GridDetil->view();
        EXPECT_EQ(view->currentIndex().column(), form.GridDetil->model()->columnOf(QString::fromLatin1(d.field)));
        // The drop-down is looked up as the widget sitting on the current cell. Null means the key
        // moved to the column without opening its editor.
        auto *box = qobject_cast<QComboBox *>(view->indexWidget(view->currentIndex()));
        ASSERT_NE(box, nullptr) << d.field;
        EXPECT_GE(box->findText(QString::fromLatin1(d.offered)), 0) << d.field;
        // An open popup takes the keyboard, so it is closed before the next key is sent.
        box->hidePopup();
    }
}

// The answer to a new payment's COMMIT is lost with the server out of
// reach: the outcome is unknown and the entries stay. F9 again, with the
// link back, finds the payment stored and says so; the sale is paid once.
TEST_F(KitPaymentTest, F9AgainAfterALostCommitTellsThePaymentStoredBefore)
{
    const QString a = sale(2);
    fields().StatusForm = u"Buat"_s;
    // The link is put around the connection before the form opens, so that everything the form
    // sends passes through it.
    testsupport::LostCommit link(conn());
    auto &form = open<TFTransBayarJualRakitan>();
    type(u"dbKodeCust"_s, u"C001"_s);
    pickOpenSales();
    ASSERT_EQ(form.payment().means.size(), 1u);
    answerYes(); // "Simpan Data Baru ..?"
    QString number;
    // The number is read from the database between the two attempts, as the form was not told it.
    // GROUP_CONCAT joins several numbers with commas, so a payment stored twice would also fail
    // the message check below.
    const QStringList told = f9AgainAfterALostCommit(link, [&] {
        number = value(u"SELECT GROUP_CONCAT(NoBayarJ) FROM tr_bayarjualrakitan_m"_s);
        ASSERT_FALSE(number.isEmpty());
    });
    // Exactly one message is expected, the one telling that the payment was stored before; an
    // ordinary success message for a second save would not match.
    EXPECT_EQ(told, QStringList{testsupport::storedBeforeMessage(u"Pembayaran No : "_s + number)});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_bayarjualrakitan_m"_s), u"1"_s);
    EXPECT_EQ(sisa(a, a), u"0/0"_s);
    EXPECT_TRUE(form.payment().invoices.empty());
}

TEST_F(KitPaymentTest, TheListChoosesAPaymentOfAKnownCustomer)
{
    const QString a = sale(2);
    KitPayment p = payment({invoice(a, 10000)}, {means(u"TUNAI"_s, 10000)});
    ASSERT_EQ(save(p).outcome, SaveResult::Saved);
    // A payment whose customer does not exist is put in directly, as the save would refuse it. It
    // must stay out of the list, so one row is expected from two stored payments.
    branch->exec(u"INSERT INTO tr_bayarjualrakitan_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('X1', '2025-03-20', 'NONE')"_s);
    TFlistBayarJRakitan list;
    // Starts at -1 so that a dialog that did not open is told from a list without rows.
    int rows = -1;
    // Prepared before `showModal`, which returns only after the dialog is closed. The rows are
    // counted while the list is still open.
    answerDialog([&](QDialog &) {
        rows = list.Gridlist->model()->rowCount();
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        return int(QDialog::Accepted);
    });
    list.showModal();
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(list.NoBayarJ, p.NoBayarJ);
}

// The documents a report statement lists, in number order.
QStringList listed(db::Connection &c, const output::ReportConditions &s, const QString &number)
{
    db::Query q(c);
    // Puts the statement and its bound values on the query and opens it. The rows are then taken
    // in the statement's own order, so a report that sorts differently shows in the comparison.
    s.reopen(q);
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(number).asString();
    return out;
}

TEST_F(KitPaymentTest, TheSalesReportFilterTable)
{
    // The four sales differ in one or two ways each. The first is open and dated 10 March; the
    // second is paid in full, 2 times 50000, and split over two lines; the third is another
    // customer's BEL, cancelled below; the fourth has another code. A filter that lets one through
    // too many names its own mistake.
    const QString s1 = save({.jml = 2, .date = QDate(2025, 3, 10)});
    const QString s2 = save({.jml = 2, .date = QDate(2025, 3, 12), .paid = 100000, .lines = 2});
    const QString s3 = save({.jml = 1, .cust = u"C002"_s, .date = QDate(2025, 3, 12), .item = u"BEL"_s});
    const QString s4 = save({.jml = 1, .code = u"KJ"_s, .date = QDate(2025, 3, 12)});
    // No form cancels a kit sale; the mark is set as the office does it.
    branch->exec(u"UPDATE tr_jualrakitan_m SET TglBatal = '2025-03-13' WHERE NoJual = '%1'"_s.arg(s3));

    // Each case changes a filter that holds just the code JK. Sales are missing for more than one
    // reason: on 12 March three were made, but one is cancelled and one has the code KJ. The group
    // range A to AZ takes in AKS, the group of BEL. "C%" also matches C002, whose sale is left out
    // as cancelled.
    const struct {
        const char *name;
        std::function<void(KitReportFilter &)> set;
        QStringList sales;
    } cases[] = {
        {"no filter: the configured code's sales that stand", [](KitReportFilter &) {}, {s1, s2}},
        {"the first date alone is that day", [](KitReportFilter &f) { f.tgl1 = QDate(2025, 3, 12); }, {s2}},
        {"the second date alone is no date filter", [](KitReportFilter &f) { f.tgl2 = QDate(2025, 3, 10); }, {s1, s2}},
        {"both dates", [](KitReportFilter &f) { f.tgl1 = QDate(2025, 3, 11), f.tgl2 = QDate(2025, 3, 12); }, {s2}},
        {"paid up", [](KitReportFilter &f) { f.lunas = Qt::Checked; }, {s2}},
        {"still open", [](KitReportFilter &f) { f.lunas = Qt::Unchecked; }, {s1}},
        {"cancelled", [](KitReportFilter &f) { f.batal = Qt::Checked; }, {s3}},
        {"cancelled or not", [](KitReportFilter &f) { f.batal = Qt::PartiallyChecked; }, {s1, s2, s3}},
        {"an item lists a sale once", [](KitReportFilter &f) { f.barang1 = u"RODA"_s; }, {s1, s2}},
        {"the item drop-down", [](KitReportFilter &f) { f.batal = Qt::PartiallyChecked, f.barang = u"BEL"_s; }, {s3}},
        {"a group range", [](KitReportFilter &f) { f.batal = Qt::PartiallyChecked, f.golongan1 = u"A"_s, f.golongan2 = u"AZ"_s; }, {s3}},
        {"another configured code", [](KitReportFilter &f) { f.trans = u"KJ"_s; }, {s4}},
        {"a number range", [&](KitReportFilter &f) { f.nomer1 = s1, f.nomer2 = s2; }, {s1, s2}},
        {"a quote stays a value", [](KitReportFilter &f) { f.customer1 = u"C001' OR '1'='1"_s; }, {}},
        {"a typed % is a pattern", [](KitReportFilter &f) { f.customer1 = u"C%"_s; }, {s1, s2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KitReportFilter f;
        f.trans = u"JK"_s;
        c.set(f);
        QStringList expected = c.sales;
        // The statement lists by number, so the expected numbers are sorted too and the table does
        // not depend on the order in which they were handed out.
        expected.sort();
        EXPECT_EQ(listed(conn(), kitReportStatement(kitSalesReport(), f, u"NoJual"_s), u"NoJual"_s), expected);
    }
    // The lines: all of the sale's, or with "Filter (Detail)" those that meet the item filters.
    KitReportFilter f;
    f.barang1 = u"RODA"_s;
    output::ReportConditions lines = kitReportLineStatement(kitSalesReport(), f);
    // The line statement is bound to one sale by Code and No, which are given by hand here as no
    // master row is there to supply them.
    lines.values.insert(u"Code"_s, u"JK"_s);
    lines.values.insert(u"No"_s, s2);
    EXPECT_EQ(listed(conn(), lines, u"ItemJual"_s), (QStringList{u"1"_s, u"2"_s}));
    f.trans = u"JK"_s;
    f.filterDetail = true;
    // No BEL line comes out: its single sale is cancelled, and the filter on the sale still
    // applies when the lines are filtered as well.
    f.barang1 = u"BEL"_s;
    EXPECT_EQ(listed(conn(), kitReportAllLinesStatement(kitSalesReport(), f), u"NoJual"_s), QStringList());
}

TEST_F(KitPaymentTest, TheReturnReportFilterTable)
{
    // Two wheels, 100000 open, so that the two returns of 50000 inserted next fit into it.
    const QString s1 = sale(2);
    // What the kit return stores: a return of one wheel, and a cancelled one.
    branch->exec(u"INSERT INTO tr_retjualrakitan_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, KodeRakitan, TransJual, NoJual, Nilai, ExRate, TglBatal)"
                 u" VALUES ('RR', 'R1', '2025-03-15', 'C001', 'SEPEDA', 'JK', '%1', 50000, 1, NULL),"
                 u" ('RR', 'R2', '2025-03-15', 'C001', 'SEPEDA', 'JK', '%1', 50000, 1, '2025-03-16');"
                 u"INSERT INTO tr_retjualrakitan_d (TransRetJ, NoRetJ, ItemRetJ, TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml, Konv, Harga)"
                 u" VALUES ('RR', 'R1', 1, 'JK', '%1', 1, 'RODA', 'GD1', 1, 1, 50000),"
                 u" ('RR', 'R2', 1, 'JK', '%1', 1, 'RODA', 'GD1', 1, 1, 50000)"_s.arg(s1));
    // The returns report passes over two filters the sales report uses, so R1 stays listed with
    // "Sudah Lunas" or the item drop-down set. The item range does apply: both returns hold RODA,
    // and BEL finds none.
    const struct {
        const char *name;
        std::function<void(KitReportFilter &)> set;
        QStringList returns;
    } cases[] = {
        {"no filter: the returns that stand", [](KitReportFilter &) {}, {u"R1"_s}},
        {"\"Sudah Lunas\" takes no part", [](KitReportFilter &f) { f.lunas = Qt::Checked; }, {u"R1"_s}},
        {"nor the item drop-down", [](KitReportFilter &f) { f.barang = u"BEL"_s; }, {u"R1"_s}},
        {"an item range", [](KitReportFilter &f) { f.barang1 = u"BEL"_s; }, {}},
        {"cancelled", [](KitReportFilter &f) { f.batal = Qt::Checked; }, {u"R2"_s}},
        {"another code", [](KitReportFilter &f) { f.trans = u"XX"_s; }, {}},
        {"the return number", [](KitReportFilter &f) { f.batal = Qt::PartiallyChecked, f.nomer1 = u"R2"_s; }, {u"R2"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KitReportFilter f;
        f.trans = u"RR"_s;
        c.set(f);
        EXPECT_EQ(listed(conn(), kitReportStatement(kitReturnsReport(), f, u"NoRetJ"_s), u"NoRetJ"_s), c.returns);
    }
    // The return took the sale's open amount down (the database's triggers).
    EXPECT_EQ(sisa(s1, s1), u"0/0"_s);
}

TEST_F(KitPaymentTest, TheByInvoiceAggregationTable)
{
    // A: paid up by a payment; B: in dollars at 2, a deposit and a payment,
    // still open; C: at a rate of 0 (counting 1), nothing paid.
    const QString a = save({.jml = 2, .rate = rp(0)});
    // One wheel is 50000 dollars. The deposit of 10000 and the payment of 30000 make 40000 paid,
    // so 10000 stays open; in rupiah at a rate of 2 that is 80000 paid of 100000.
    const QString b = save({.jml = 1, .rate = rp(2), .noTitip = u"T1"_s, .titip = 10000});
    const QString c = save({.jml = 1, .rate = rp(0)});
    KitPayment pa = payment({invoice(a, 100000)}, {means(u"TUNAI"_s, 100000)});
    ASSERT_EQ(save(pa).outcome, SaveResult::Saved);
    // The totals are compared in rupiah: the invoice counts 30000 times 2, so the means row, at a
    // rate of 1, has to be 60000. The rate set on the next line is needed before the save, or the
    // totals would differ.
    KitPayment pb = payment({invoice(b, 30000)}, {means(u"TUNAI"_s, 60000)});
    pb.invoices[0].ExRate = rp(2);
    ASSERT_EQ(save(pb).outcome, SaveResult::Saved);

    // Runs the statement for one setting of the three check boxes and gives each sale as
    // number:paid/paid in rupiah/sale value in rupiah. A partly checked box stands for no filter
    // on that point.
    const auto rows = [&](Qt::CheckState sudahAda, Qt::CheckState lunas, Qt::CheckState batal) {
        trade::PaymentReportFilter f;
        f.trans = u"JK"_s;
        f.batal = batal;
        db::Query q(conn());
        byInvoiceStatement(f, sudahAda, lunas).reopen(q);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(u"NoJual"_s).asString() + u':' + q.field(u"Nilai"_s).asCurrency().toSql() + u'/'
                       + q.field(u"NilaiRp"_s).asCurrency().toSql() + u'/' + q.field(u"NilaiJual"_s).asCurrency().toSql();
        return out;
    };
    // For B this reads 40000/80000/100000, the deposit included. C is listed with 0 paid and its
    // full 50000, so a sale without payments must not drop out of the sums.
    const QString ra = a + u":100000/100000/100000"_s, rb = b + u":40000/80000/100000"_s, rc = c + u":0/0/50000"_s;
    const struct {
        const char *name;
        Qt::CheckState sudahAda, lunas, batal;
        QStringList rows;
    } cases[] = {
        {"paid something (the start)", Qt::Checked, Qt::Unchecked, Qt::Unchecked, {rb}},
        {"paid something, any", Qt::Checked, Qt::PartiallyChecked, Qt::Unchecked, {ra, rb}},
        {"nothing paid", Qt::Unchecked, Qt::PartiallyChecked, Qt::Unchecked, {rc}},
        {"paid up", Qt::PartiallyChecked, Qt::Checked, Qt::Unchecked, {ra}},
        {"still open", Qt::PartiallyChecked, Qt::Unchecked, Qt::Unchecked, {rb, rc}},
        {"all", Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::PartiallyChecked, {ra, rb, rc}},
        {"cancelled only", Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::Checked, {}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        QStringList expected = k.rows;
        // Sorted because the rows begin with the sale number, which is the order the statement
        // returns them in.
        expected.sort();
        EXPECT_EQ(rows(k.sudahAda, k.lunas, k.batal), expected);
    }
    // Under each sale its payments' means and its deposit.
    trade::PaymentReportFilter f;
    f.trans = u"JK"_s;
    db::Query q(conn());
    byInvoiceLinesStatement(f).reopen(q);
    QStringList lines;
    for (q.first(); !q.eof(); q.next())
        lines << q.field(u"Nota"_s).asString() + u':' + q.field(u"KodeByr"_s).asString() + u':'
                     + q.field(u"NilaiRp"_s).asCurrency().toSql();
    // The deposit is listed like a means row under "Titipan", 10000 times 2. With the 60000 it
    // makes the 80000 shown for B above. C has neither and so has no line.
    EXPECT_EQ(lines, (QStringList{u"JK-"_s + a + u":TUNAI:100000"_s, u"JK-"_s + b + u":TUNAI:60000"_s,
                                  u"JK-"_s + b + u":Titipan:20000"_s}));
}

TEST_F(KitPaymentTest, TheReportsDisplayAndPrint)
{
    const QString a = sale(2);
    KitPayment p = payment({invoice(a, 60000)}, {means(u"TUNAI"_s, 60000)});
    ASSERT_EQ(save(p).outcome, SaveResult::Saved);
    // Leaves JK as the one configured kit sale code, which the report form is expected to fill in
    // when it opens.
    branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'Trans Jual Rakitan';"
                 u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Jual Rakitan', '1', 'JK')"_s);
    // Takes in the print jobs so they can be counted and their bands read; it has to exist before
    // the first print key is pressed.
    report::OutputRecorder printed;
    {
        auto &form = open<TFBrowsePenjualanRakitan>();
        EXPECT_EQ(widget<QLineEdit>(u"dbTrans1"_s)->text(), u"JK"_s);
        press(Qt::Key_F7);   // nothing before a display
        EXPECT_TRUE(printed.jobs().empty());
        QStringList sent;
        // Records each statement sent while the display runs. The hook refers to the local list,
        // so it is taken off again right after the key press.
        conn().setStatementHook([&](const QString &sql) { sent << sql; });
        press(Qt::Key_F3);
        conn().setStatementHook({});
        EXPECT_EQ(form.QMaster.recordCount(), 1);
        // The first sale's lines are shown, read once.
        EXPECT_FALSE(form.QDetail.isEmpty());
        // Counting the statements catches a detail query that runs twice for the first row, which
        // the record count alone would not show.
        EXPECT_EQ(sent.filter(u"FROM tr_jualrakitan_d d"_s).size(), 1) << sent.join(u'\n').toStdString();
        press(Qt::Key_F7);
        press(Qt::Key_F8);
        EXPECT_EQ(printed.jobs().size(), 2u);
        EXPECT_EQ(value(u"SELECT CONCAT(setupall_id, ':', KetNilai) FROM tm_setupall WHERE SubGroups = 'LapPenjRakitanSumm'"_s),
                  u"886:LapPenjualanRakitanSummary.rtm"_s);
        form.closeForm();
    }
    {
        open<TFBrowseReturJualRakitan>();
        EXPECT_EQ(value(u"SELECT CONCAT(setupall_id, ':', KetNilai) FROM tm_setupall WHERE SubGroups = 'LapRetJualRktSum'"_s),
                  u"893:LapReturPenjualanRakitanSummary.rtm"_s);
    }
    // Drops the jobs of the sales report, so the count and the index below refer to this form's
    // prints.
    printed.clear();
    auto &report = open<TFBrowseBayarJualRakitan>();
    // The print by sale stands in the bar beside the print by payment.
    EXPECT_EQ(report.btnNota->parentWidget(), report.btnBayar->parentWidget());
    EXPECT_EQ(report.btnNota->y(), report.btnBayar->y());
    QStringList sent;
    conn().setStatementHook([&](const QString &sql) { sent << sql; });
    press(Qt::Key_F3);
    conn().setStatementHook({});
    EXPECT_EQ(report.QMaster.recordCount(), 1);
    // The first payment's sales and means are shown, each read once.
    EXPECT_EQ(report.QScrBayar.recordCount(), 1);
    EXPECT_EQ(report.QDetail.recordCount(), 1);
    EXPECT_EQ(sent.filter(u"FROM tr_scrbayarjualrakitan s"_s).size(), 1) << sent.join(u'\n').toStdString();
    EXPECT_EQ(sent.filter(u"FROM tr_bayarjualrakitan_d d"_s).size(), 1) << sent.join(u'\n').toStdString();
    press(Qt::Key_F8);
    press(Qt::Key_F7);
    // An ASSERT because the next line takes the second job. That is the F7 print, pressed after
    // F8, and its first detail line has to name the sale that was paid.
    ASSERT_EQ(printed.jobs().size(), 2u);
    EXPECT_EQ(printed.jobs()[1].document.pages.front().bandsOf(report::BandKind::Detail).front()->text(u"Nota"_s),
              u"JK-"_s + a);
}

} // namespace
