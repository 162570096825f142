// The automatic journal rebuild: the retail day's rows as a table of sums;
// a month of documents whose journals were written as their saves write
// them, rebuilt through the form, gives the same journals back (no
// duplicates, balanced, the cash desk's sale left to its own journal, the
// missing ones written, an all-zero day's journal removed); posted journals
// among the rows stop the run before it writes; bad input is refused.

#include "ledger/JournalRebuild.h"

#include "JournalFixture.h"

#include "ledger/JournalWriter.h"
#include "ledger/RetailDayJournal.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/GridFilter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>

#include <tuple>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledger;
using testsupport::rp;

namespace {

TEST(RetailDayRows, ZeroAmountsDropTheirRowsAndNegativeOnesChangeSides)
{
    const RetailDayAccounts a{u"HPP"_s, u"KAS"_s, u"DISK"_s, u"PERS"_s, u"JUAL"_s};
    const struct {
        const char *name;
        RetailDaySums sums;
        const char *rows; // "account D|K amount" in row order
    } cases[] = {
        {"all five", {rp("60"), rp("100"), rp("10")}, "HPP D 60; KAS D 90; DISK D 10; PERS K 60; JUAL K 100"},
        {"no discount: four rows", {rp("60"), rp("100"), rp("0")}, "HPP D 60; KAS D 100; PERS K 60; JUAL K 100"},
        {"no cost: three rows", {rp("0"), rp("100"), rp("10")}, "KAS D 90; DISK D 10; JUAL K 100"},
        {"a negative cost changes sides", {rp("-60"), rp("100"), rp("0")}, "HPP K 60; KAS D 100; PERS D 60; JUAL K 100"},
        {"cash below 0 is credited", {rp("0"), rp("10"), rp("30")}, "KAS K 20; DISK D 30; JUAL K 10"},
        {"an all-zero day keeps no rows", {rp("0"), rp("0"), rp("0")}, ""},
    };
    for (const auto &c : cases) {
        QStringList rows;
        db::Currency debit, credit;
        for (const JournalWriter::Line &l : retailDayLines(c.sums, a)) {
            const bool isDebit = l.debit != db::Currency();
            rows << l.account + (isDebit ? u" D "_s : u" K "_s)
                        + QString::number((isDebit ? l.debit : l.credit).toDouble());
            debit = debit + l.debit;
            credit = credit + l.credit;
        }
        EXPECT_EQ(rows.join(u"; "_s), QString::fromUtf8(c.rows)) << c.name;
        EXPECT_EQ(debit, credit) << c.name;
    }
}

class JournalRebuildTest : public ledgertest::JournalTest {
protected:
    JournalRebuildTest() : JournalTest(u"lrebuild"_s) {}

    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
            u" DELETE FROM tr_scrbayarbeli; DELETE FROM tr_bayarbeli_d; DELETE FROM tr_bayarbeli_m; DELETE FROM tr_beli_d;"
            u" DELETE FROM tr_beli_m; DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m;"
            u" DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'Trans Jual Retail', 'Trans Beli',"
            u" 'Trans Bayar Beli', 'Divisi', 'Default List Order');"
            u" DELETE FROM mperkiraan; DELETE FROM mKonfigurasi; DELETE FROM tm_supplier;"
            u" INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 6);"
            u" INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
            u" (2024,'111001','Kas','True',2,'D',''), (2024,'113001','Persediaan','True',2,'D',''),"
            u" (2024,'211','Hutang Dagang','False',1,'K',''), (2024,'211001','Hutang Dagang Pt satu','True',2,'K','S1'),"
            u" (2024,'411001','Penjualan','True',2,'K',''), (2024,'411002','Diskon','True',2,'D',''),"
            u" (2024,'511001','Hpp','True',2,'D','');"
            u" INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('S1','PT SATU'), ('S2','CV DUA');"
            u" INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
            u" ('AutoJurnal','Kas','111001'), ('AutoJurnal','Hpp','511001'), ('AutoJurnal','PendapatanDiskon','411002'),"
            u" ('AutoJurnal','PersediaanBarang','113001'), ('AutoJurnal','PendapatanPenjualan','411001'),"
            u" ('AutoJurnal','MasterSupplier','211'), ('Trans Jual Retail','TrJualR1','JR'),"
            u" ('Trans Beli','TrBeli1','BT'), ('Trans Bayar Beli','TrBayarBeli1','YB');"
            // The checkout's sales of 10 May by "kasir"; a cash desk sale of
            // that day with its own journal; a sale of 11 May by "kasir2".
            u" INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, kasir, Nilai) VALUES"
            u" ('JR','S1','2024-05-10','kasir',0), ('JR','S2','2024-05-10','kasir',0),"
            u" ('JR','K1','2024-05-10','kasir',0), ('JR','S3','2024-05-11','kasir2',0);"
            u" INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg) VALUES ('X','BARANG X');"
            u" INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, Harga, Disc, Jml, HargaAvg) VALUES"
            u" ('JR','S1',1,'X',1000,100,2,600), ('JR','S2',1,'X',500,0,1,300), ('JR','K1',1,'X',7000,0,1,5000),"
            u" ('JR','S3',1,'X',800,0,1,400);"
            // Two purchases and a payment of both.
            u" INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli,KodeSupp,NamaSupp,NoSJ,Nilai) VALUES"
            u" ('BT','B1','2024-05-12','S1','PT SATU','SJ-1',1000), ('BT','B2','2024-05-13','S2','CV DUA','SJ-2',500);"
            u" INSERT INTO tr_bayarbeli_m (NoBayarB,TglBayarB,KodeSupp) VALUES ('P1','2024-05-20','S1');"
            u" INSERT INTO tr_scrbayarbeli (NoBayarB,ItemSBayarB,TransBeli,NoBeli,Nilai) VALUES"
            u" ('P1',1,'BT','B1',600), ('P1',2,'BT','B1',400);"
            u" INSERT INTO tr_bayarbeli_d (NoBayarB,ItemDBayarB,KodeByr,Bank,Nilai) VALUES ('P1',1,'TUNAI','',1000)"_s);
    }

    void SetUp() override
    {
        JournalTest::SetUp();
        // The journals the documents wrote when they were saved: the
        // checkout's day journals, the cash desk sale's own, the purchases'
        // and the payment's by the database's routines.
        db::Transaction tx(conn());
        const JournalWriter writer(conn());
        const RebuildSettings s = readRebuildSettings(conn());
        for (const auto &[day, cashier, sums] :
             {std::tuple{QDate(2024, 5, 10), u"kasir"_s, RetailDaySums{rp("1500"), rp("2500"), rp("200")}},
              std::tuple{QDate(2024, 5, 11), u"kasir2"_s, RetailDaySums{rp("400"), rp("800"), rp("0")}}}) {
            const QString text = retailDayDescription(day, cashier);
            writer.write(JournalWriter::Action::Insert, {u"JR"_s, cashier, day, text, cashier, true, text, {}},
                         retailDayLines(sums, s.accounts));
        }
        writer.write(JournalWriter::Action::Insert, {u"JR"_s, u"K1"_s, {2024, 5, 10}, u"Penjualan Retail"_s, u"kasir"_s, false, {}, {}},
                     {{u"111001"_s, rp("7000"), {}, u"Kas"_s}, {u"411001"_s, {}, rp("7000"), u"PendapatanPenjualan"_s}});
        conn().exec(u"CALL SimpanJurnal_Pembelian('B1'); CALL SimpanJurnal_Pembelian('B2'); CALL SimpanJurnal_BayarBeli('P1')"_s);
        tx.commit();
    }

    // Every automatic journal: "code/reference date number: rows" in order.
    QString books()
    {
        QStringList texts;
        for (const testsupport::Journal &j : testsupport::journals(*branch, u"m.Jns_jurnal = 'JK'"_s))
            texts << value(u"SELECT Sandi_Trans_Id FROM tjurnal_m WHERE No_bukti = :n"_s, {{u"n"_s, j.number}}) + u'/'
                         + j.reference + u' ' + j.date + u' ' + j.number + u": "_s + j.postings()
                         + (j.balanced ? QString() : u" TIDAK BALANCE"_s);
        texts.sort();
        return texts.join(u"\n"_s);
    }

    // The rebuild of May 2024 from the form: the kind, Display, F9, Yes.
    void rebuild(TFUpdateAutoJurnal &form, QRadioButton *kind, bool answer = true)
    {
        form.dbTanggal->setValue({2024, 5, 1});
        form.dbTanggal1->setValue({2024, 5, 31});
        kind->setChecked(true);
        click(u"btnDisplay"_s);
        if (answer)
            answerYes();
        press(Qt::Key_F9);
    }
};

TEST_F(JournalRebuildTest, AMonthRebuiltGivesBackTheJournalsItsDocumentsWrote)
{
    const QString written = books();
    ASSERT_TRUE(written.contains(u"JR/kasir 2024-05-10"_s)) << written.toStdString();
    auto &form = open<TFUpdateAutoJurnal>();

    // Rebuilt as they are: nothing changes, nothing is doubled.
    for (QRadioButton *kind : {form.rbJual, form.rbBeli, form.rbBayarBeli})
        rebuild(form, kind);
    EXPECT_EQ(books(), written);

    // The list showed the day and cashier sums without the cash desk sale.
    form.rbJual->setChecked(true);
    click(u"btnDisplay"_s);
    ASSERT_EQ(form.QJual.recordCount(), 2);
    EXPECT_EQ(form.QJual.cell(0, form.QJual.fieldIndex(u"JUAL"_s)).toString().toDouble(), 2500.0);

    // "Filter" narrows the list on screen to the rows meeting its condition.
    answerDialog([](QDialog &dialog) {
        auto &filter = static_cast<ui::GridFilterDialog &>(dialog);
        filter.fieldBox(0)->setCurrentText(u"JUAL"_s);
        filter.opBox(0)->setCurrentText(u"<>"_s);
        filter.valueBox(0)->setText(u"2.500"_s);
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->text() == u"OK"_s)
                b->click();
        return dialog.result();
    });
    click(u"btnFilter"_s);
    EXPECT_TRUE(form.GJual->view()->isRowHidden(0));
    int other = 0;
    for (int r = 0; r < form.QJual.recordCount(); ++r)
        other += form.QJual.cell(r, form.QJual.fieldIndex(u"JUAL"_s)).toString().toDouble() != 2500.0 ? 1 : 0;
    EXPECT_EQ(form.GJual->shownRowCount(), other);
    EXPECT_EQ(form.QJual.recordCount(), 2); // the list itself keeps its rows

    // Journals lost or out of date come back as the documents wrote them;
    // a day whose sale no longer counts loses its journal.
    branch->exec(u"DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl IN ('kasir', 'B2'));"
                 u" DELETE FROM tjurnal_m WHERE Nobukti_Rtl IN ('kasir', 'B2');"
                 u" UPDATE tjurnal_d SET Debet = Debet * 2 WHERE Row_id = 1 AND No_bukti IN"
                 u" (SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl = 'P1');"
                 u" UPDATE tr_jualr_d SET Jml = 0 WHERE NoJualR = 'S3'"_s);
    for (QRadioButton *kind : {form.rbJual, form.rbBeli, form.rbBayarBeli})
        rebuild(form, kind);
    EXPECT_EQ(messageTexts().filter(u"..!"_s), QStringList());
    QStringList expected = written.split(u'\n');
    expected.removeIf([](const QString &j) { return j.startsWith(u"JR/kasir2 "_s); });
    QStringList now = books().split(u'\n');
    // Written again under new numbers; the rest keep theirs.
    const auto withoutNumber = [](QStringList list) {
        for (QString &j : list)
            j.remove(QRegularExpression(u" \\S+:"_s));
        return list;
    };
    EXPECT_EQ(withoutNumber(now), withoutNumber(expected));
    EXPECT_TRUE(now.contains(expected.filter(u"YB/P1 "_s).value(0))) << "the payment keeps its number";
}

TEST_F(JournalRebuildTest, PostedJournalsAmongTheRowsStopTheRunBeforeItWrites)
{
    branch->exec(u"UPDATE tjurnal_m SET Pst = 1 WHERE Nobukti_Rtl = 'B1';"
                 u" DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl = 'B2');"
                 u" DELETE FROM tjurnal_m WHERE Nobukti_Rtl = 'B2'"_s);
    const QString before = books();
    auto &form = open<TFUpdateAutoJurnal>();
    rebuild(form, form.rbBeli);
    EXPECT_EQ(messageTexts(),
              (QStringList{u"Yakin Insert atau Update Jurnal ..?"_s,
                           u"No Pembelian : BT-B1, di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s}));
    EXPECT_EQ(books(), before);
}

// The day journals and the payments are checked as the purchases are: the
// posted one is named and nothing is written.
TEST_F(JournalRebuildTest, APostedDayJournalOrPaymentStopsItsKindsRun)
{
    struct Case {
        const char *name;
        QString posted; // the journal marked posted: its Nobukti_Rtl and Tgl_validasi
        QDate date;
        QRadioButton *TFUpdateAutoJurnal::*kind;
        QString named;
    };
    const Case cases[] = {
        {"the day of a cashier", u"kasir"_s, {2024, 5, 10}, &TFUpdateAutoJurnal::rbJual,
         retailDayDescription({2024, 5, 10}, u"kasir"_s)},
        {"a payment", u"P1"_s, {2024, 5, 20}, &TFUpdateAutoJurnal::rbBayarBeli, u"No Pembayaran Pembelian : YB-P1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        branch->exec(u"UPDATE tjurnal_m SET Pst = 0; UPDATE tjurnal_m SET Pst = 1 WHERE Nobukti_Rtl = %1"
                     u" AND Tgl_validasi = '%2'"_s.arg(branch->quote(c.posted), c.date.toString(u"yyyy-MM-dd"_s)));
        const QString before = books();
        auto &form = open<TFUpdateAutoJurnal>();
        clearMessages();
        rebuild(form, form.*c.kind);
        EXPECT_EQ(messageTexts(), (QStringList{u"Yakin Insert atau Update Jurnal ..?"_s,
                                               c.named + u", di Jurnal Sudah Diposting, Data Tidak Dapat Di Update"
                                                         u" atau Delete ..!"_s}));
        EXPECT_EQ(books(), before);
        form.closeForm();
    }
}

TEST_F(JournalRebuildTest, ARunWaitsForAnotherRunOnTheBranchAndWritesNothingWhileItHolds)
{
    branch->exec(u"DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl = 'B2');"
                 u" DELETE FROM tjurnal_m WHERE Nobukti_Rtl = 'B2'"_s);
    const QString before = books();
    // Another PC's run holds the branch's rebuild lock.
    db::Connection other(branch->params());
    other.connect();
    ASSERT_EQ(testsupport::scalar(other, u"SELECT GET_LOCK(CONCAT('velmora_rebuild_jurnal.', DATABASE()), 0)"_s), u"1"_s);
    const std::vector<RebuildRow> rows{{QDate(2024, 5, 13), u"S2"_s, u"B2"_s, u"SJ-2"_s, rp("500"), {}, {}}};
    const auto yes = [](const QString &) { return true; };
    const RebuildSettings settings = readRebuildSettings(conn());
    EXPECT_THROW(rebuildJournals(conn(), RebuildKind::Purchase, rows, settings, yes, 1), db::Error);
    EXPECT_EQ(books(), before);
    // Once it ends, the run goes through.
    other.exec(u"DO RELEASE_LOCK(CONCAT('velmora_rebuild_jurnal.', DATABASE()))"_s);
    EXPECT_EQ(rebuildJournals(conn(), RebuildKind::Purchase, rows, settings, yes, 1).outcome,
              app::DocumentSaveResult::Saved);
    EXPECT_TRUE(books().contains(u"BT/B2 2024-05-13"_s)) << books().toStdString();
}

TEST_F(JournalRebuildTest, BadInputIsRefusedOrChangesNothing)
{
    const QString before = books();
    auto &form = open<TFUpdateAutoJurnal>();
    // F9 before any display.
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Tidak Ada Data Yang Di Update, Tekan Display Dahulu ..!"_s});
    // A reversed range.
    clearMessages();
    form.dbTanggal->setValue({2024, 5, 31});
    form.dbTanggal1->setValue({2024, 5, 1});
    click(u"btnDisplay"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Tanggal Awal Lebih Besar dari s/d Tanggal ..!"_s});
    // A kind with no rows in the range.
    clearMessages();
    form.dbTanggal->setValue({2024, 6, 1});
    form.dbTanggal1->setValue({2024, 6, 30});
    form.rbBayarBeli->setChecked(true);
    click(u"btnDisplay"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Tidak Ada Data Yang Di Update, Tekan Display Dahulu ..!"_s});
    EXPECT_EQ(books(), before);
}

} // namespace
