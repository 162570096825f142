/*
 * Checks the closing of a cashier's retail sales: which sales are counted, which rows of
 * tr_jualr_m get the closing number, what mKonfigurasi holds afterwards and what the report
 * prints. ClosingTest lays out six sales and one company row; its tests then call pos::Closing
 * directly or drive the dialog with keys. A dialog's script is handed to answerDialog before
 * showModal, and the answer to a question is queued before the key that raises it. The
 * ClosingReport tests need no database and compare the lines that reportLines makes from a Layout
 * and Figures.
 */
#include "pos/TransJualRtlClosing.h"

#include "output/RawPrinter.h"
#include "app/DocumentStore.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/print/Capture.h"
#include "support/FaultProxy.h"
#include "support/MasterFormTest.h"
#include "support/Printers.h"
#include "support/Money.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using db::Currency;

namespace {

using testsupport::rp;

class ClosingTest : public testsupport::MasterFormTest {
protected:
    ClosingTest() : MasterFormTest(u"posclose"_s) {}

    // The deletes come before the inserts, so the rows can be laid out again on a branch that a
    // closing has already changed.
    void prepareBranch() override
    {
        // The small differences matter. S2 is unclosed by an empty NoClose, S1 and S3 to S5 by
        // NULL. S4 has an empty cashier where S5 has NULL, and only NULL falls to the default
        // cashier. S6 already carries CL0001, so a new closing must leave it alone, while a
        // reprint of CL0001 reports it.
        branch->exec(u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m;"
                     "DELETE FROM tm_setupall WHERE Groups = 'Set Cetak Closing'"
                     " OR (Groups = 'Penjualan Retail' AND SubGroups = 'KasirDefault');"
                     "DELETE FROM mKonfigurasi;"
                     "INSERT INTO mKonfigurasi (idKonfigurasi, NmNeraca, NoClose, SaldoAwalKasir, UangMasukKasir,"
                     " SaldoAwalTransKasir) VALUES (1, 'Toko Velmora Jaya', NULL, 0, 0, 250000);"
                     // No, cashier, amount due, card, voucher, cash handed, cancelled, closing.
                     "INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, TglEntry, kasir, Nilai, BayarCard,"
                     " BayarVoucher, BayarTunai, TglBatal, NoClose) VALUES"
                     " ('JR', 'S1', '2024-03-07', '2024-03-07 08:10:00', 'kasir1', 100000, 30000, 0, 100000, NULL, NULL),"
                     " ('JR', 'S2', '2024-03-07', '2024-03-07 09:00:00', 'kasir1', 50000, 0, 0, 50000,"
                     "  '2024-03-07 09:30:00', ''),"
                     " ('JR', 'S3', '2024-03-07', '2024-03-07 09:10:00', 'kasir2', 20000, 0, 0, 20000, NULL, NULL),"
                     " ('JR', 'S4', '2024-03-07', '2024-03-07 09:20:00', '', 10000, 0, 0, 10000, NULL, NULL),"
                     " ('JR', 'S5', '2024-03-07', '2024-03-07 10:00:00', NULL, 40000, 0, 5000, 50000, NULL, NULL),"
                     " ('JR', 'S6', '2024-03-06', '2024-03-06 10:00:00', 'kasir1', 70000, 0, 0, 70000, NULL, 'CL0001')"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The report files are written here. The reprint test removes the folder to make printing
        // fail.
        ASSERT_TRUE(QDir(folder.path()).mkdir(u"Report"_s));
        fields().PathAplikasi = folder.path();
        fields().TglKerja = QDate(2024, 3, 7);
        // Y makes F8 print in mode "Cetak"; the view test sets N, which turns the button into
        // "Lihat".
        fields().ClosingModeCetak = u"Y"_s;
        dm().UserId = u"kasir1"_s;
        // The dialog unlocks its buttons when this password is typed.
        dm().Password = u"rahasia"_s;
        // Print commands look at LPDEST before PRINTER, so a value from the environment of the
        // test run would win over the one set next.
        qunsetenv("LPDEST");
        qputenv("PRINTER", "closing-raw");
    }

    void TearDown() override
    {
        // The environment belongs to the whole process, so the printer name would otherwise stay
        // for the tests that follow.
        qunsetenv("PRINTER");
        MasterFormTest::TearDown();
    }

    // Adds a row without replacing an older one; a test that sets several defaults deletes the
    // previous row first.
    void setDefaultKasir(const QString &id)
    {
        db::Query q(*branch, u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
                             " ('Penjualan Retail', 'KasirDefault', :id)"_s);
        q.bind(u"id"_s, id);
        q.exec();
    }

    // Replaces the whole group of layout settings. Numbers go into NilaiNum and the two Y/N
    // switches into NilaiChar. The top margin 1, bottom margin 2 and header gap 1 are fixed, so
    // callers vary just the widths, the paper change and the padding to MaxBaris.
    void setLayout(int maxChar, int kiri, int kanan, const char *gantiKertas = "N", const char *sampaiMax = "N",
                   int maxBaris = 0)
    {
        branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'Set Cetak Closing'"_s);
        db::Query q(*branch, u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar) VALUES"
                             " ('Set Cetak Closing', 'MarginAtas', 1, NULL), ('Set Cetak Closing', 'MarginBawah', 2, NULL),"
                             " ('Set Cetak Closing', 'MarginKiri', :kiri, NULL),"
                             " ('Set Cetak Closing', 'MarginKanan', :kanan, NULL),"
                             " ('Set Cetak Closing', 'SpasiHederKeDetail', 1, NULL),"
                             " ('Set Cetak Closing', 'MaxChar', :maxChar, NULL),"
                             " ('Set Cetak Closing', 'MaxBaris', :maxBaris, NULL),"
                             " ('Set Cetak Closing', 'GantiKertas', 0, :ganti),"
                             " ('Set Cetak Closing', 'CetakSampaiMaxBaris', 0, :sampai)"_s);
        q.bind(u"kiri"_s, kiri);
        q.bind(u"kanan"_s, kanan);
        q.bind(u"maxChar"_s, maxChar);
        q.bind(u"maxBaris"_s, maxBaris);
        q.bind(u"ganti"_s, QString::fromLatin1(gantiKertas));
        q.bind(u"sampai"_s, QString::fromLatin1(sampaiMax));
        q.exec();
    }

    // The sales under one closing number, sorted so that the text can be compared. GROUP_CONCAT
    // over no rows gives NULL, which value() shows as "<null>".
    QString stamped(const QString &noClose)
    {
        return value(u"SELECT GROUP_CONCAT(NoJualR ORDER BY NoJualR) FROM tr_jualr_m WHERE NoClose = :n"_s,
                     {{u"n"_s, noClose}});
    }

    // A file that cannot be opened reads as empty, so a missing report fails the check on its
    // contents.
    QByteArray reportFile(const QString &name) const
    {
        QFile f(folder.path() + u"/Report/"_s + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    // Collects the print jobs with their bytes and end state, so tests can look at what a printer
    // would have received.
    print::JobCapture capture;
};

// Cash counts at most what was due after card and voucher; cancelled,
// closed and other cashiers' sales are left out; a sale without cashier
// belongs to the default cashier of the settings, or to nobody.
TEST_F(ClosingTest, TakingsOfTheCashiersUnclosedSales)
{
    struct Case {
        const char *defaultKasir;
        const char *user;
        std::int64_t tunai, card, voucher, total;
    };
    // Cash is the smaller of the amount handed and what card and voucher leave open. S1: 100,000
    // due less 30,000 by card leaves 70,000, although 100,000 was handed. S5: 40,000 less a
    // voucher of 5,000 leaves 35,000. Together that is 105,000 cash, and with card and voucher
    // 140,000.
    const Case cases[] = {
        {"", "kasir1", 70000, 30000, 0, 100000},          // S1
        {"kasir1", "kasir1", 105000, 30000, 5000, 140000}, // S1 + S5 (35,000 cash of 50,000 handed)
        {"kasir1", "kasir2", 20000, 0, 0, 20000},          // S3
        {"", "", 0, 0, 0, 0},                              // S4's empty cashier is nobody's
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.defaultKasir) + "/" + c.user);
        // The default cashier of the previous case would otherwise still count.
        branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'Penjualan Retail' AND SubGroups = 'KasirDefault'"_s);
        // An empty default means no settings row at all, not a row with an empty name.
        if (*c.defaultKasir)
            setDefaultKasir(QString::fromLatin1(c.defaultKasir));
        const pos::Takings t = pos::Closing::takings(dm().dbMydac, QString::fromLatin1(c.user));
        EXPECT_EQ(t.sumTunai, rp(c.tunai));
        EXPECT_EQ(t.sumCard, rp(c.card));
        EXPECT_EQ(t.sumVoucher, rp(c.voucher));
        EXPECT_EQ(t.sumTotal, rp(c.total));
    }
}

// The closing stamps every unclosed sale of the cashier (the cancelled one
// too) and stores the takings of exactly those sales, including one saved
// after the dialog had counted.
TEST_F(ClosingTest, ClosingCountsExactlyTheSalesItStamps)
{
    // Gives S5, the sale without a cashier, to kasir1.
    setDefaultKasir(u"kasir1"_s);
    pos::TFTransJualRtlClosing dialog;
    dialog.Tanggal = QDate(2024, 3, 7);
    QString shownBefore;
    // The script runs while showModal blocks, so it has to be in place before that call.
    answerDialog([&](QDialog &) {
        shownBefore = dialog.dbBayarTunai->text();
        // Saved after the dialog has shown its figures: the closing must count again instead of
        // storing the 105.000 on screen.
        branch->exec(u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, TglEntry, kasir, Nilai, BayarTunai)"
                     " VALUES ('JR', 'S7', '2024-03-07', '2024-03-07 11:00:00', 'kasir1', 5000, 5000)"_s);
        type(u"dbPassword"_s, u"rahasia"_s);
        press(Qt::Key_Return);
        // Both answers wait in the order of the questions, because F9 does not return until they
        // are answered.
        answerYes(); // "Yakin Closing ?"
        answerNo();  // "Simpan Closing No: ..., Cetak..?"
        press(Qt::Key_F9);
        return int(QDialog::Rejected);
    });
    dialog.showModal();
    EXPECT_EQ(shownBefore, u"105.000"_s);
    const QString no = value(u"SELECT NoClose FROM mKonfigurasi"_s);
    ASSERT_FALSE(no.isEmpty());
    EXPECT_EQ(messageTexts(),
              (QStringList{u"Yakin Closing ?"_s, u"Simpan Closing No: '%1', Berhasil .., Cetak..?"_s.arg(no)}));
    // S2 is cancelled and adds no money, but it is stamped so that it does not stay open for the
    // next closing.
    EXPECT_EQ(stamped(no), u"S1,S2,S5,S7"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(NoJualR, '=', IFNULL(NoClose, 'null')) ORDER BY NoJualR)"
                    " FROM tr_jualr_m WHERE NoJualR IN ('S3', 'S4', 'S6')"_s),
              u"S3=null,S4=null,S6=CL0001"_s);
    // Cash is 70,000 + 35,000 + 5,000 = 110,000 from S1, S5 and S7. The carried balance adds the
    // total takings, card and voucher included: 250,000 + 145,000 = 395,000.
    EXPECT_EQ(value(u"SELECT CONCAT_WS(' ', CAST(SaldoAwalKasir AS SIGNED), CAST(UangMasukKasir AS SIGNED),"
                    " CAST(SaldoAwalTransKasir AS SIGNED))"
                    " FROM mKonfigurasi"_s),
              u"250000 110000 395000"_s);
    EXPECT_FALSE(dialog.Hasil);
}

// The answer to the closing's COMMIT is lost with the server out of reach;
// F9 again once the link is back keeps the number the closing drew: it finds
// the closing stored and stores no second one, or stores it under that
// number.
TEST_F(ClosingTest, AClosingAgainAfterALostCommitKeepsItsNumber)
{
    testsupport::LostCommit link(dm().dbMydac);
    for (const bool storedFirst : {true, false}) {
        SCOPED_TRACE(storedFirst ? "stored before the link went" : "not stored");
        // The first round leaves sales stamped and the company row changed, so the second needs
        // the rows afresh.
        layOutBranch();
        // Lives outside close(), so the number survives the failed call and the second call can
        // take it up again.
        app::DrawnNumber drawn; // the dialog's
        link.atNextCommit(storedFirst);
        // Throws in both rounds: with the link down, close() cannot find out whether the server
        // stored the closing.
        EXPECT_THROW(pos::Closing::close(dm().dbMydac, QDate(2024, 3, 7), u"kasir1"_s, rp(1000), &drawn), db::Error);
        const QString number = drawn.number();
        ASSERT_FALSE(number.isEmpty());
        link.pass();
        const pos::Closing::Result r = pos::Closing::close(dm().dbMydac, QDate(2024, 3, 7), u"kasir1"_s, rp(1000), &drawn);
        EXPECT_EQ(r.noClose, number);
        // Tells the two rounds apart: true when the second call found the closing in place, false
        // when it had to store it.
        EXPECT_EQ(r.storedBefore, storedFirst);
        // The opening 1,000 plus S1's whole 100,000, card included. No default cashier is set
        // here, so S5 stays out.
        EXPECT_EQ(r.saldoAkhir, rp(101000));
        EXPECT_EQ(stamped(number), u"S1,S2"_s);
        EXPECT_EQ(value(u"SELECT CONCAT_WS(' ', NoClose, CAST(SaldoAwalTransKasir AS SIGNED)) FROM mKonfigurasi"_s),
                  number + u" 101000"_s);
        // Success empties the drawn number; otherwise the next closing would reuse it.
        EXPECT_TRUE(drawn.isEmpty());
    }
}

// The same from the dialog: F9 again tells the closing stored before, then
// goes on as after its own closing.
TEST_F(ClosingTest, TheDialogsF9AgainAfterALostCommitTellsTheClosingStoredBefore)
{
    testsupport::LostCommit link(dm().dbMydac);
    pos::TFTransJualRtlClosing dialog;
    dialog.Tanggal = QDate(2024, 3, 7);
    QStringList told;
    QString number;
    answerDialog([&](QDialog &) {
        type(u"dbPassword"_s, u"rahasia"_s);
        press(Qt::Key_Return);
        answerYes(); // "Yakin Closing ?"
        // The question is answered once for each F9, yet the expected list holds it once, so the
        // messages returned are those of the second F9. The first callback reads the number that
        // the stored closing left in mKonfigurasi.
        told = f9AgainAfterALostCommit(
            link, [&] { number = value(u"SELECT NoClose FROM mKonfigurasi"_s); },
            [&] {
                answerYes(); // "Yakin Closing ?"
                answerNo();  // "Simpan Closing No: ..., Cetak..?"
            });
        return int(QDialog::Rejected);
    });
    dialog.showModal();
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(told, (QStringList{u"Yakin Closing ?"_s, testsupport::storedBeforeMessage(u"Closing No: "_s + number),
                                 u"Simpan Closing No: '%1', Berhasil .., Cetak..?"_s.arg(number)}));
    EXPECT_EQ(stamped(number), u"S1,S2"_s);
    EXPECT_EQ(value(u"SELECT NoClose FROM mKonfigurasi"_s), number);
}

TEST_F(ClosingTest, NothingToCloseStillDrawsANumber)
{
    // Leaves kasir1 without a single open sale.
    branch->exec(u"UPDATE tr_jualr_m SET NoClose = 'CL0001'"_s);
    const pos::Closing::Result r = pos::Closing::close(dm().dbMydac, QDate(2024, 3, 7), u"kasir1"_s, rp(1000));
    EXPECT_FALSE(r.noClose.isEmpty());
    EXPECT_EQ(stamped(r.noClose), u"<null>"_s);
    // No money came in, so the new balance is just the opening 1,000 that was passed.
    EXPECT_EQ(value(u"SELECT CONCAT_WS(' ', NoClose, CAST(UangMasukKasir AS SIGNED),"
                    " CAST(SaldoAwalTransKasir AS SIGNED)) FROM mKonfigurasi"_s),
              r.noClose + u" 0 1000"_s);
}

// A failure anywhere in the closing keeps nothing: no sale stamped, the
// company row as it was.
TEST_F(ClosingTest, AFailedClosingStampsNothing)
{
    // Makes the update of the company row fail on the server, so the closing breaks off inside its
    // transaction.
    branch->exec(u"CREATE TRIGGER t_closing_gagal BEFORE UPDATE ON mKonfigurasi FOR EACH ROW"
                 " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'closing gagal'"_s);
    EXPECT_THROW(pos::Closing::close(dm().dbMydac, QDate(2024, 3, 7), u"kasir1"_s, rp(0)), db::Error);
    // Removed at once, or later updates of mKonfigurasi on this branch would fail as well.
    branch->exec(u"DROP TRIGGER t_closing_gagal"_s);
    // Empty numbers and S6's CL0001 were there from the start; anything else would be a stamp left
    // behind.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m WHERE IFNULL(NoClose, '') NOT IN ('', 'CL0001')"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT IFNULL(NoClose, 'null') FROM mKonfigurasi"_s), u"null"_s);
}

TEST_F(ClosingTest, ClosingWaitsForTheUsersPassword)
{
    pos::TFTransJualRtlClosing dialog;
    dialog.Tanggal = QDate(2024, 3, 7);
    answerDialog([&](QDialog &) {
        EXPECT_FALSE(dialog.btnClosing->isEnabled());
        EXPECT_TRUE(dialog.dbSaldoAwal->isReadOnly());
        // No answer is queued for this key, and the message list at the end shows that no question
        // came.
        press(Qt::Key_F9); // nothing: no question is asked
        type(u"dbPassword"_s, u"salah"_s);
        press(Qt::Key_Return);
        EXPECT_FALSE(dialog.btnClosing->isEnabled());
        EXPECT_FALSE(dialog.btnSaldo->isEnabled());
        type(u"dbPassword"_s, u"rahasia"_s);
        press(Qt::Key_Return);
        EXPECT_TRUE(dialog.btnClosing->isEnabled());
        EXPECT_TRUE(dialog.btnSaldo->isEnabled());
        EXPECT_FALSE(dialog.dbSaldoAwal->isReadOnly());
        // Return takes the typed amount over, and the end balance follows it: 300,000 + S1's
        // 100,000 = 400,000.
        type(u"dbSaldoAwal"_s, u"300000"_s);
        press(Qt::Key_Return);
        EXPECT_EQ(dialog.dmdData.field(u"SaldoAkhir"_s).asCurrency(), rp(400000));
        answerYes(); // "Update Saldo Awal Kasir ?"
        // F7 stores the new opening balance and closes nothing.
        press(Qt::Key_F7);
        press(Qt::Key_F10);
        return int(QDialog::Rejected);
    });
    dialog.showModal();
    EXPECT_EQ(messageTexts(), QStringList{u"Update Saldo Awal Kasir ?"_s});
    EXPECT_EQ(value(u"SELECT CAST(SaldoAwalTransKasir AS SIGNED) FROM mKonfigurasi"_s), u"300000"_s);
    // S1, S3, S4 and S5 are still open. S2 is not counted because its NoClose is empty rather than
    // NULL.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m WHERE NoClose IS NULL"_s), u"4"_s);
}

// Expected widths such as W - 14 turn negative on narrow paper, where no blanks are wanted.
QString blanks(int n)
{
    return QString(std::max(n, 0), u' ');
}

// The amount lines: the label padded to W - 34 (nothing below W = 50, where
// the label is longer), the amount padded left to 14; below W = 34 the
// negative widths pad nothing.
TEST(ClosingReport, AmountLinesKeepTheirShapeForEveryWidth)
{
    pos::Closing::Figures f;
    f.company = u"Toko Velmora Jaya"_s;
    f.noClose = u"CL24030001"_s;
    f.userId = u"kasir1"_s;
    f.saldoAwalKasir = rp(1500000);
    f.uangMasukKasir = rp(250000);
    struct Case {
        int maxChar, kiri, kanan;
        int labelPad; // blanks after "Saldo Awal : Rp."
    };
    // The label has 16 characters. For W = 60 it is padded to 60 - 34 = 26, so 10 blanks follow.
    // For W = 36 the width would be 2, so the label stands as it is and the line has 16 + 14 = 30
    // characters.
    const Case cases[] = {
        {40, 2, 2, 0}, // W = 36: 30 characters in all
        {60, 0, 0, 10},
        {30, 0, 0, 0},
        {10, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const int W = c.maxChar - c.kiri - c.kanan;
        SCOPED_TRACE(W);
        pos::Closing::Layout l;
        l.MaxChar = c.maxChar;
        l.MarginKiri = c.kiri;
        l.MarginKanan = c.kanan;
        const QStringList lines = pos::Closing::reportLines(l, f, u"Cetak"_s);
        const qsizetype at = lines.indexOf(u"Saldo Awal : Rp."_s + blanks(c.labelPad) + u"     1.500.000"_s);
        // Has to stop the test: with -1 from indexOf, the lookups below would read unrelated
        // lines.
        ASSERT_GE(at, 0) << lines.join(u'|').toStdString();
        EXPECT_EQ(lines.at(at + 1), u"Uang Masuk : Rp."_s + blanks(c.labelPad) + u"       250.000"_s);
        EXPECT_EQ(lines.at(at + 2), QString(std::max(W - 3, 0), u'-'));
        EXPECT_EQ(lines.at(at + 3), u"Saldo akhir: Rp."_s + blanks(c.labelPad) + u"     1.750.000"_s);
        EXPECT_EQ(lines.at(at + 4), blanks(W - 14) + QString(std::max(W - 9, 0), u'='));
    }
    pos::Closing::Layout narrow;
    narrow.MaxChar = 40;
    narrow.MarginKiri = 2;
    narrow.MarginKanan = 2;
    EXPECT_EQ(pos::Closing::reportLines(narrow, f, u"Cetak"_s).filter(u"Saldo Awal"_s).value(0).size(), 30);
}

TEST(ClosingReport, WholeReportInBothModes)
{
    pos::Closing::Layout l;
    l.MaxChar = 40;
    l.MarginKiri = 2;
    l.MarginKanan = 2;
    l.MarginAtas = 1;
    l.SpasiHederKeDetail = 1;
    l.MarginBawah = 2;
    l.MaxBaris = 20;
    l.CetakSampaiMaxBaris = u"Y"_s;
    pos::Closing::Figures f;
    f.company = u"Toko Velmora Jaya"_s;
    f.noClose = u"CL24030001"_s;
    f.userId = u"kasir1"_s;
    f.firstSale = QDateTime(QDate(2024, 3, 7), QTime(8, 10));
    f.lastSale = QDateTime(QDate(2024, 3, 7), QTime(11, 0, 5));
    f.saldoAwalKasir = rp(250000);
    f.uangMasukKasir = rp(110000);
    // MaxChar less both side margins: 40 - 2 - 2.
    const int W = 36;
    // In mode "Cetak" the side margins narrow the lines but put no blanks before them. Labels are
    // filled to a fixed column and values follow: "Nomor : " is 8 characters filled to W - 23 =
    // 13, then a blank and the number. The user is right-aligned in 15 characters, the heading
    // NILAI in 14.
    QStringList expected = {
        u""_s,
        u"Toko Velmora Jaya"_s + blanks(W - 17),
        u"LAPORAN KASIR"_s + blanks(W - 13),
        u""_s,
        u"Nomor : "_s + blanks(W - 23 - 8) + u" CL24030001"_s,
        u"Trans : "_s + blanks(W - 23 - 8) + u" 07/03/2024 08:10:00"_s,
        u"s/d   : "_s + blanks(W - 23 - 8) + u" 07/03/2024 11:00:05"_s,
        u""_s,
        u"Print : "_s + blanks(W - 18 - 8) + u" "_s + blanks(15 - 6) + u"kasir1"_s,
        QString(W, u'-'),
        QString(W, u'-'),
        u"KETERANGAN "_s + blanks(W - 15 - 11) + u" "_s + blanks(14 - 5) + u"NILAI"_s,
        QString(W, u'-'),
        u"Saldo Awal : Rp.       250.000"_s,
        u"Uang Masuk : Rp.       110.000"_s,
        QString(W - 3, u'-'),
        u"Saldo akhir: Rp.       360.000"_s,
        blanks(W - 14) + QString(W - 9, u'='),
        u""_s,
        u""_s, // MarginBawah
        u""_s,
    };
    // Up to MaxBaris on the counter: 1 + 3 + 1 + 5 + 1 + 2 = 13.
    for (int i = 13; i < 20; ++i)
        expected << QString();
    // The list has 21 lines before the loop and 28 after it, because the padding follows the
    // counter, which stands at 13, and not the length of the list.
    EXPECT_EQ(pos::Closing::reportLines(l, f, u"Cetak"_s), expected);
    const QStringList lihat = pos::Closing::reportLines(l, f, u"Lihat"_s);
    // Mode "Lihat" centres the two headings. 36 - 17 leaves 19 blanks, 9 before and 10 after, so
    // the odd one goes to the right.
    EXPECT_EQ(lihat.at(1), blanks(9) + u"Toko Velmora Jaya"_s + blanks(10));
    EXPECT_EQ(lihat.at(2), blanks(11) + u"LAPORAN KASIR"_s + blanks(12));
    // The form feed for new paper ends the printed report, but not the one shown on screen.
    l.GantiKertas = u"Y"_s;
    EXPECT_EQ(pos::Closing::reportLines(l, f, u"Cetak"_s).last(), u"\f"_s);
    EXPECT_EQ(pos::Closing::reportLines(l, f, u"Lihat"_s).last(), u""_s);
}

// "F8 - &Reprint" in mode "Cetak": the raw job and the file with its set-up
// line; without the Report folder the job is dropped after "Printer GAGAL!".
TEST_F(ClosingTest, ReprintGoesToTheRawJobAndTheFileOrIsDropped)
{
    setLayout(40, 2, 2);
    // CL0001 is now the latest closing, so the reprint takes its times from S6, the sale stamped
    // with it.
    branch->exec(u"UPDATE mKonfigurasi SET NoClose = 'CL0001', SaldoAwalKasir = 250000, UangMasukKasir = 70000"_s);
    {
        pos::TFTransJualRtlClosing dialog;
        answerDialog([&](QDialog &) {
            press(Qt::Key_F8);
            press(Qt::Key_F10);
            return int(QDialog::Rejected);
        });
        dialog.showModal();
    }
    ASSERT_EQ(capture.jobs().size(), 1);
    EXPECT_EQ(capture.jobs().first().state, print::CapturedJob::Finished);
    const QByteArray raw = capture.jobs().first().bytes;
    EXPECT_TRUE(raw.contains("LAPORAN KASIR")) << raw.toStdString();
    // The figures come from the company row: 250,000 + 70,000 = 320,000.
    EXPECT_TRUE(raw.contains("Saldo akhir: Rp.       320.000")) << raw.toStdString();
    EXPECT_TRUE(raw.contains("Trans :       06/03/2024 10:00:00")) << raw.toStdString();
    const QByteArray file = reportFile(u"CetakClosing.prn"_s);
    // The length 33 is given because the bytes contain zeros, at which a plain C string would end.
    // The literals are split because a hex escape would swallow a following character such as F or
    // 5 as another digit.
    EXPECT_TRUE(file.startsWith(QByteArray("\x1b" "2" "\x1b" "p\0" "\x1b" "x\0" "\x1b" "M" "\x1b" "W\0" "\x0f" "\x1b" "$ \x01"
                                           "\x1b" "F" "\x1b" "H" "\x1b" "-\0" "\x1b" "5" "\x1b" "T" "\x1b" "T\r\n",
                                           33)))
        << file.toStdString();
    EXPECT_TRUE(file.contains("Uang Masuk : Rp.        70.000\r\n"));
    EXPECT_EQ(output::RawCurrentState().state, 0);

    // Without this the job of the first half would be counted again below.
    capture.clear();
    ASSERT_TRUE(QDir(folder.path() + u"/Report"_s).removeRecursively());
    {
        pos::TFTransJualRtlClosing dialog;
        answerDialog([&](QDialog &) {
            press(Qt::Key_F8);
            press(Qt::Key_F10);
            return int(QDialog::Rejected);
        });
        dialog.showModal();
    }
    EXPECT_EQ(messageTexts(), QStringList{u"Printer GAGAL!"_s});
    ASSERT_EQ(capture.jobs().size(), 1);
    // The job had already been started when the file could not be written, so it appears in the
    // capture, but as aborted.
    EXPECT_EQ(capture.jobs().first().state, print::CapturedJob::Aborted);
    EXPECT_EQ(output::RawCurrentState().state, 0);
}

TEST_F(ClosingTest, ViewModeShowsTheReportFile)
{
    fields().ClosingModeCetak = u"N"_s;
    // Asks for a paper change so that the last check can show that the view file has no form feed.
    setLayout(40, 2, 2, "Y");
    branch->exec(u"UPDATE mKonfigurasi SET NoClose = 'CL0001'"_s);
    QString caption;
    pos::TFTransJualRtlClosing dialog;
    answerDialog([&](QDialog &) {
        EXPECT_EQ(dialog.btnCetak->text(), u"F8 - &Lihat"_s);
        // The view opens while F8 is still being handled, so its answer has to be registered
        // before the key is pressed.
        answerDialog([&](QDialog &view) {
            caption = view.windowTitle();
            return int(QDialog::Rejected);
        });
        press(Qt::Key_F8);
        press(Qt::Key_F10);
        return int(QDialog::Rejected);
    });
    dialog.showModal();
    EXPECT_EQ(caption, u"CetakClosing"_s);
    const QByteArray file = reportFile(u"CetakClosing.txt"_s);
    // The empty first line is the top margin of 1; the name is centred in 36 characters, as in
    // reportLines with "Lihat".
    EXPECT_TRUE(file.startsWith("\r\n         Toko Velmora Jaya          \r\n")) << file.toStdString();
    EXPECT_FALSE(file.contains('\f'));
}

} // namespace
