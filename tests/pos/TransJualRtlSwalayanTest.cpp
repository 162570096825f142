// The supermarket checkout driven by its keys: which code adds a line and
// when, the unit, quantity breaks and discount of the line just added, the
// payment panel's outcomes, a sale refused by the stock after writing, a
// held sale loaded into an edited sale, and a removal in mode Edit.

#include "pos/TransJualRtlSwalayan.h"
#include "trade/RetailSwalayanTmp.h"
#include "pos/TransJualRtlClosing.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "output/DocumentPrinter.h"
#include "platform/db/Connection.h"
#include "platform/ui/DbGrid.h"

#include "support/MasterFormTest.h"
#include "support/RetailDocuments.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pos;

namespace {

// Drives the checkout form through key presses and clicks against a seeded branch database, then
// checks both what the form shows and what the tables hold. The fixture empties and refills the
// tables in prepareBranch(), and SetUp() puts the shared fields in a known state. A test then
// opens the form, scans codes and reads the lines back as text. Answers to questions and dialogs
// are queued before the key or click that raises them, so that order must be kept. Settings the
// form depends on are likewise changed before open().
class TransJualRtlSwalayanTest : public testsupport::MasterFormTest {
protected:
    TransJualRtlSwalayanTest() : MasterFormTest(u"posswlform"_s) {}

    // The seeded prices, stock and costs are the source of the numbers expected in the tests.
    // BRG0001 costs 1200 a piece, 1000 from 6 and 900 from 12, with 30 in stock; BRG0002 costs
    // 5000 with only 2 in stock. The 13-character code has an average cost of 0, which is what the
    // cost check refuses. Changing a value here breaks expected totals further down.
    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m;"
            u"DELETE FROM tr_savetmp; DELETE FROM tm_posting; DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg;"
            u" DELETE FROM tm_barang;"
            u"DELETE FROM tm_setupall WHERE Groups IN ('Trans Jual Retail', 'AutoJurnal', 'Set Harga Penjualan',"
            u" 'Penjualan Retail', 'Set Cetak Invoice');"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Jual Retail', '01', 'JR'),"
            u" ('Set Cetak Invoice', 'NamaCustLunas', 'UMUM'), ('Penjualan Retail', 'ModeCetak', 'cetak'),"
            u" ('Penjualan Retail', 'FormatCetak', 'Struk');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, DefaultGdJual, HargaRetail, HargaGrosir,"
            u" HargaSet1, QtySet1, HargaSet2, QtySet2, HargaAvg, HargaAvg1) VALUES"
            u" ('BRG0001', 'Sabun', 'PCS', 'LSN', 12, 'GD1', 1200, 1100, 1000, 6, 900, 12, 700, 8400),"
            u" ('BRG0002', 'Sikat', 'PCS', '', 0, 'GD1', 5000, 4500, 0, 0, 0, 0, 3000, 0),"
            u" ('8990000000011', 'Susu', 'PCS', '', 0, 'GD1', 7000, 7000, 0, 0, 0, 0, 0, 0);"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('BRG0001', 'Sabun', 'GD1', 'PCS', 1, 30, 700), ('BRG0002', 'Sikat', 'GD1', 'PCS', 1, 2, 3000),"
            u" ('8990000000011', 'Susu', 'GD1', 'PCS', 1, 10, 0);"_s);
    }

    // Runs after the base SetUp() and sets the defaults for a new sale: status Buat, barcode mode
    // on, no selling below stock. Tests that need another state overwrite these fields before they
    // open the form. The user KASIR1 is the cashier expected on new and held sales.
    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2025, 3, 14);
        fields().StatusForm = u"Buat"_s;
        fields().autojurnal = u"N"_s;
        fields().JualStockMinus = u"N"_s;
        fields().ModeBarcode = u"Y"_s;
        dm().UserId = u"KASIR1"_s;
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    // Hides the base template of the same name, so the tests can write open() without naming the
    // form type. The qualified call is needed to reach the base version.
    TFTransJualRtlSwalayan &open() { return MasterFormTest::open<TFTransJualRtlSwalayan>(); }

    // Enter is sent because the short codes used with it are not taken by length alone. The box is
    // addressed by name, so several scans in a row work even though Enter moves the focus to the
    // unit box.
    void scan(const QString &code)
    {
        type(u"dbKodeBrg"_s, code);
        press(Qt::Key_Return);
    }
    // "No|KodeBrg|Satuan|Jml|Harga|Disc|Total" of each line.
    static QStringList lines(TFTransJualRtlSwalayan &f)
    {
        QStringList out;
        for (int r = 0; r < f.dmdDetil.recordCount(); ++r) {
            QStringList parts;
            for (const char *name : {"ItemJual", "KodeBrg", "Satuan", "Jml", "Harga", "Disc", "Total"})
                parts << db::values::toString(f.dmdDetil.cell(r, f.dmdDetil.fieldIndex(QString::fromLatin1(name))));
            out << parts.join(u'|');
        }
        return out;
    }
    // Reads the detail table instead of the screen, as number:line:item:quantity sorted by sale
    // and line. IFNULL turns the NULL that GROUP_CONCAT gives for an empty table into an empty
    // text.
    QString stored()
    {
        return value(u"SELECT IFNULL(GROUP_CONCAT(CONCAT(d.NoJualR, ':', d.ItemJual, ':', d.KodeBrg, ':', ROUND(d.Jml))"
                     u" ORDER BY d.NoJualR, d.ItemJual), '') FROM tr_jualr_d d"_s);
    }
};

TEST_F(TransJualRtlSwalayanTest, EntryDispatchByCodeLengthAndBarcodeMode)
{
    // An empty lines means that no line may be added, and an empty message that nothing may be
    // shown. Both are compared as a whole, so an extra line or message fails the case too.
    struct Case {
        const char *name;
        const char *modeBarcode;
        const char *typed;
        bool enter;
        const char *lines;      // KodeBrg of the lines after it
        const char *message;
    };
    // The same 13-character code runs three times to separate the rules: barcode mode takes it at
    // once despite its zero cost, normal mode does nothing until Enter, and Enter then refuses it
    // for the missing cost. The 14-character code is dropped without a message, unlike the unknown
    // short one.
    const Case cases[] = {
        {"barcode mode: 13 characters are taken without Enter, no cost check", "Y", "8990000000011", false,
         "8990000000011", ""},
        {"normal mode: 13 characters wait for Enter", "N", "8990000000011", false, "", ""},
        {"normal mode: Enter checks the cost", "N", "8990000000011", true, "",
         "Harga Beli Belum Di Set, Cek Master Barang...!!!"},
        {"a code typed in lower case", "N", "brg0001", true, "BRG0001", ""},
        {"more than 13 characters are ignored", "N", "BRG00010000000", true, "", ""},
        {"an unknown code", "N", "BRG9", true, "", "Kode Barang BRG9, Tidak Ada di Master Barang ..!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before open(), so each case gets a fresh form that starts in its own mode.
        fields().ModeBarcode = QString::fromLatin1(c.modeBarcode);
        TFTransJualRtlSwalayan &f = open();
        type(u"dbKodeBrg"_s, QString::fromLatin1(c.typed));
        if (c.enter)
            press(Qt::Key_Return);
        QStringList codes;
        for (int r = 0; r < f.dmdDetil.recordCount(); ++r)
            codes << f.dmdDetil.cell(r, f.dmdDetil.fieldIndex(u"KodeBrg"_s)).toString();
        EXPECT_EQ(codes.join(u','), QString::fromLatin1(c.lines));
        EXPECT_EQ(messageTexts().join(u" / "_s), QString::fromLatin1(c.message));
        if (!codes.isEmpty()) {
            EXPECT_TRUE(f.dbKodeBrg->text().isEmpty());
            EXPECT_TRUE(f.btnBayar->isEnabled());
            // The caption follows the state of the sale: Batal while there are lines, Keluar once
            // the sale is empty. Other tests use it as a sign that the form was reset.
            EXPECT_EQ(f.btnBatal->text(), u"F10 - &Batal"_s);
            // A scan leaves the focus for the next scan, Enter goes on to the unit.
            EXPECT_EQ(focusedName(), c.enter ? u"dbsatuan"_s : u"dbKodeBrg"_s);
        }
        // The messages are cleared because the next case compares the complete list, and the lines
        // are dropped so that the form is closed with an empty sale.
        clearMessages();
        f.dmdDetil.clear();
        f.closeForm();
        settle();
    }
}

TEST_F(TransJualRtlSwalayanTest, UnitQuantityBreaksAndDiscountOfTheLineJustAdded)
{
    TFTransJualRtlSwalayan &f = open();
    scan(u"BRG0001"_s);
    EXPECT_EQ(lines(f), QStringList{u"1|BRG0001|PCS|1|1200|0|1200"_s});

    // The larger unit: its price, factor and cost; 30 in stock are 2.5 LSN.
    EXPECT_EQ(focusedName(), u"dbsatuan"_s);
    f.dbsatuan->setCurrentText(u"LSN"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(lines(f), QStringList{u"1|BRG0001|LSN|1|1000|0|1000"_s});
    EXPECT_EQ(f.dmdDetil.field(u"Konv"_s).asFloat(), 12);
    // Three LSN are more than the stock: the change stays and the focus too.
    press(Qt::Key_F5);
    // The stock test works in pieces: 3 LSN times the factor 12 is 36, above the 30 in stock. The
    // maximum in the message is therefore 30 pieces and not a number of LSN.
    type(u"dbJumlah"_s, u"3"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts(), QStringList{u"Stock Kode Barang : BRG0001, Di Gudang : GD1, Tidak Mencukupi ..!, Maksimal: 30"_s});
    EXPECT_EQ(focusedName(), u"dbJumlah"_s);
    clearMessages();
    // 2 LSN are 24 pieces and fit into the 30, so this entry goes through without a message and
    // the line becomes 2 x 1000 = 2000.
    type(u"dbJumlah"_s, u"2"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(lines(f), QStringList{u"1|BRG0001|LSN|2|1000|0|2000"_s});

    // Back to pieces: 5 keep the unit price, 6 take the first break, 12 the second.
    focus(u"dbsatuan"_s);
    f.dbsatuan->setCurrentText(u"PCS"_s);
    press(Qt::Key_Return);
    // 5 x 1200 and 6 x 1000 both give 6000, so only the price column shows that the first break
    // was taken at 6. At 12 the second break gives 12 x 900 = 10800.
    for (const auto &[jml, expect] : std::initializer_list<std::pair<QString, QString>>{
             {u"5"_s, u"1|BRG0001|PCS|5|1200|0|6000"_s},
             {u"6"_s, u"1|BRG0001|PCS|6|1000|0|6000"_s},
             {u"12"_s, u"1|BRG0001|PCS|12|900|0|10800"_s}}) {
        type(u"dbJumlah"_s, jml);
        press(Qt::Key_Return);
        EXPECT_EQ(lines(f), QStringList{expect});
        EXPECT_EQ(focusedName(), u"dbKodeBrg"_s);
    }
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u" / "_s).toStdString();

    // F6: the discount per unit counts when its box is left.
    press(Qt::Key_F6);
    EXPECT_EQ(focusedName(), u"dbDiskon"_s);
    // The discount is an amount per unit, not a percentage or an amount for the line: 12 x (900 -
    // 100) = 9600. After Enter the box is read-only again.
    type(u"dbDiskon"_s, u"100"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(lines(f), QStringList{u"1|BRG0001|PCS|12|900|100|9600"_s});
    EXPECT_TRUE(f.dbDiskon->isReadOnly());
    EXPECT_EQ(f.dbTotal->text(), u"9.600"_s);
}

TEST_F(TransJualRtlSwalayanTest, PaymentOutcomes)
{
    struct Case {
        const char *name;
        const char *tendered;
        ui::Answer answer;        // to "Simpan dan Cetak (Y), Simpan saja (N), Batal (Cancel)"
        const char *message;      // a warning shown
        bool saved;
    };
    // The two lines come to 1200 + 5000 = 6200, so 6199 is the largest whole amount that is still
    // refused and 6200 the smallest that passes. In the first case no question appears; its answer
    // No only serves the later check on the panel.
    const Case cases[] = {
        {"one unit short", "6199", ui::Answer::No, "Pembayaran Kurang ..!", false},
        {"Cancel goes back to scanning", "6200", ui::Answer::Cancel, "", false},
        {"No saves without printing", "6200", ui::Answer::No, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts the rows of tr_jualr_m, so the sales of the case before must be gone.
        branch->exec(u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m"_s);
        TFTransJualRtlSwalayan &f = open();
        scan(u"BRG0001"_s);
        scan(u"BRG0002"_s);
        press(Qt::Key_F7);
        ASSERT_TRUE(f.pnlBayar->isVisible());
        type(u"dbBayar"_s, QString::fromLatin1(c.tendered));
        // A refused payment asks nothing.
        if (std::string(c.message).empty())
            c.answer == ui::Answer::No ? answerNo() : answerCancel();
        press(Qt::Key_Return);
        // The confirmation question is in the message list as well. It ends in "..?", so filtering
        // on "..!" leaves only the warnings.
        EXPECT_EQ(messageTexts().filter(u"..!"_s).join(u" / "_s), QString::fromLatin1(c.message));
        if (std::string(c.message).empty()) {
            // Two spaces follow "No:" because the question for a new sale shows no number.
            EXPECT_EQ(messages().last().text, u"Penjualan No:  Simpan dan Cetak (Y), Simpan saja (N), Batal (Cancel) ..?"_s);
        }
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), c.saved ? u"1"_s : u"0"_s);
        if (c.saved) {
            // Paid wholly in cash, so the card amount is 0. The cashier is the logged-in user, and
            // the customer name matches NamaCustLunas in the seeded setup.
            EXPECT_EQ(value(u"SELECT CONCAT(ROUND(Nilai), '|', ROUND(BayarTunai), '|', ROUND(BayarCard), '|', kasir, '|',"
                            u" NamaCust, '|', TglJual) FROM tr_jualr_m"_s),
                      u"6200|6200|0|KASIR1|UMUM|2025-03-14"_s);
            EXPECT_TRUE(f.dmdDetil.isEmpty());
            // After saving, the total box turns into the change box: 6200 - 6200 = 0. It stays
            // that way until the next code is scanned, which brings back the caption Total.
            EXPECT_EQ(f.lTotal->text(), u"Kembali"_s);
            EXPECT_EQ(f.dbTotal->text(), u"0"_s);
            EXPECT_FALSE(f.pnlBayar->isVisible());
            EXPECT_EQ(f.btnBatal->text(), u"F10 - &Keluar"_s);
            // The next code starts the next sale.
            scan(u"BRG0002"_s);
            EXPECT_EQ(f.lTotal->text(), u"Total"_s);
            EXPECT_EQ(f.dbTotal->text(), u"5.000"_s);
        } else {
            EXPECT_EQ(f.dmdDetil.recordCount(), 2);
            EXPECT_EQ(f.dbTotal->text(), u"6.200"_s);
            // A payment that is too small leaves the panel open so that another amount can be
            // typed, while Cancel closes it. Both keep the two lines and the total.
            EXPECT_EQ(f.pnlBayar->isVisible(), c.answer != ui::Answer::Cancel);
        }
        clearMessages();
        f.dmdDetil.clear();
        f.closeForm();
        settle();
    }
}

TEST_F(TransJualRtlSwalayanTest, YesSavesAndShowsTheReceiptOfTheSavedSale)
{
    QTemporaryDir folder;
    // The receipt is written into the Report folder below PathAplikasi, so that folder is created
    // in the temporary directory first.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"Report"_s));
    fields().PathAplikasi = folder.path();
    // With ModeCetak on Lihat the receipt goes to the preview instead of the printer, and F8 is
    // captioned to match. The form is opened after this change.
    branch->exec(u"UPDATE tm_setupall SET NilaiChar='Lihat' WHERE Groups='Penjualan Retail' AND SubGroups='ModeCetak';"
                 u"DELETE FROM tm_setupall WHERE Groups='Set Cetak Struk';"
                 u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar) VALUES ('Set Cetak Struk', 'MaxChar', 40, ''),"
                 u" ('Set Cetak Struk', 'MaxBaris', 999, '')"_s);
    QStringList previews;
    // The preview hook is shared by the whole program and this one refers to the local previews
    // list. The previous hook is put back before the next ASSERT, which may leave the test early
    // and would otherwise let the hook outlive the list.
    auto previous = output::TDocumentPrinter::setPreview(
        [&](const QString &file, const QString &caption) { previews << caption + u" "_s + QFileInfo(file).fileName(); });
    TFTransJualRtlSwalayan &f = open();
    EXPECT_EQ(f.btnCetak->text(), u"F8 - &Lihat"_s);
    scan(u"BRG0002"_s);
    press(Qt::Key_F7);
    type(u"dbBayar"_s, u"10000"_s);
    answerYes();
    press(Qt::Key_Return);
    output::TDocumentPrinter::setPreview(std::move(previous));
    // The sale gets its number on saving, so it is read from the table and then looked for in the
    // receipt text.
    const QString number = value(u"SELECT NoJualR FROM tr_jualr_m"_s);
    EXPECT_EQ(previews, QStringList{u"CetakStruk CetakStruk.txt"_s});
    QFile receipt(folder.path() + u"/Report/CetakStruk.txt"_s);
    ASSERT_TRUE(receipt.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(receipt.readAll());
    EXPECT_TRUE(text.contains(u"Sikat"_s, Qt::CaseInsensitive) && text.contains(number)) << text.toStdString();
    EXPECT_EQ(f.lTotal->text(), u"Kembali"_s);
    // The change is 10000 - 5000 = 5000.
    EXPECT_EQ(f.dbTotal->text(), u"5.000"_s);
}

TEST_F(TransJualRtlSwalayanTest, TwoLinesOfOneItemBeyondTheStockAreRefusedAtPaymentAndStayOnScreen)
{
    TFTransJualRtlSwalayan &f = open();
    // Entry tests each line alone, 1 against 2, so three lines of the same item pass without a
    // message. Only the payment adds them up.
    for (int i = 0; i < 3; ++i)
        scan(u"BRG0002"_s);   // 2 in stock: each line passes its own test
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u" / "_s).toStdString();
    press(Qt::Key_F7);
    type(u"dbBayar"_s, u"20000"_s);
    answerNo();
    press(Qt::Key_Return);
    // The maximum is what the stock would be after the whole sale: 2 - 3 = -1. The question came
    // first in the list, hence last().
    EXPECT_EQ(messageTexts().last(), u"Stock Kode Barang : BRG0002, Di Gudang : GD1, Tidak Mencukupi ..!, Maksimal: -1"_s);
    // No sale row and a stock of 2 show that nothing of the refused sale remains in the database.
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_jualr_m), '|', (SELECT ROUND(StockAkhir) FROM tm_stockbrg"
                    u" WHERE KodeBrg='BRG0002'))"_s),
              u"0|2"_s);
    EXPECT_EQ(f.dmdDetil.recordCount(), 3);
    // Unlike a payment that is too small, a refusal by the stock closes the panel and returns to
    // the code box, where the lines can be changed.
    EXPECT_FALSE(f.pnlBayar->isVisible());
    EXPECT_EQ(focusedName(), u"dbKodeBrg"_s);
}

TEST_F(TransJualRtlSwalayanTest, AHeldSaleLoadedIntoAnEditedSaleCountsEveryLineAndARemovalRenumbersTheStoredLines)
{
    // Cashier KASIR0 and 10 March differ on purpose from the logged-in KASIR1 and the working date
    // of 14 March. Only so can the later checks show that editing keeps the original values.
    testsupport::savedRetailSale(dm().dbMydac, {.number = u"25000001"_s, .date = QDate(2025, 3, 10), .cashier = u"KASIR0"_s,
                                                .cash = 10000,
                                                .lines = {{u"BRG0001"_s, 2, 1200, 700, u"Sabun"_s},
                                                          {u"BRG0002"_s, 1, 5000, 3000, u"Sikat"_s}}});
    // The held sale is parked by another cashier's F9 (its own test); its row is all this one needs.
    branch->exec(u"INSERT INTO tr_savetmp (NoJualR, ItemJual, KodeBrg, NamaBrg, KodeGd, Harga, HargaAvg, Satuan, Disc,"
                 u" DiscPersen, Konv, Jml, Jam, kasir) VALUES"
                 u" ('0314090000', 1, 'BRG0001', 'Sabun', 'GD1', 1200, 700, 'PCS', 0, 0, 1, 3, NOW(), 'KASIR1')"_s);
    fields().StatusForm = u"Edit"_s;
    TFTransJualRtlSwalayan &f = open();
    EXPECT_EQ(focusedName(), u"dbNoJualR"_s);
    type(u"dbNoJualR"_s, u"25000001"_s);
    answerYes();
    press(Qt::Key_Return);
    EXPECT_TRUE(messageTexts().contains(u"Edit No Penjualan JR 25000001..?"_s)) << messageTexts().join(u" / "_s).toStdString();
    // 2 x 1200 + 1 x 5000 = 7400, the stored sale as loaded.
    EXPECT_EQ(f.dbTotal->text(), u"7.400"_s);
    EXPECT_TRUE(f.btnCetak->isEnabled());

    // The callback runs while the dialog that F3 opens is shown. The static_cast is unchecked, so
    // the key must open exactly this dialog type.
    answerDialog([](QDialog &d) {
        static_cast<trade::TFRetailSwalayanTmp &>(d).btnApplyClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F3);
    // In an edited sale the held line is added behind the existing ones and numbered on from them:
    // its own number 1 becomes 3. A new sale has its lines replaced instead. The total is 7400 +
    // 3600 = 11000.
    EXPECT_EQ(lines(f), (QStringList{u"1|BRG0001|PCS|2|1200|0|2400"_s, u"2|BRG0002|PCS|1|5000|0|5000"_s,
                                     u"3|BRG0001|PCS|3|1200|0|3600"_s}));
    EXPECT_EQ(f.dbTotal->text(), u"11.000"_s);

    // Removing the second line rewrites the stored sale at once, renumbered,
    // and keeps its cashier.
    f.dmdDetil.moveTo(1);
    answerYes();  // "Yakin Hapus Detil Penjualan, Kode Barang : 'BRG0002'..?"
    click(u"btnHapus"_s);
    EXPECT_EQ(lines(f), (QStringList{u"1|BRG0001|PCS|2|1200|0|2400"_s, u"2|BRG0001|PCS|3|1200|0|3600"_s}));
    EXPECT_EQ(f.dbTotal->text(), u"6.000"_s);
    // Checked before any payment: the removal alone has already written the sale, including the
    // held line that was only loaded on screen until then.
    EXPECT_EQ(stored(), u"25000001:1:BRG0001:2,25000001:2:BRG0001:3"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(ROUND(Nilai), '|', kasir) FROM tr_jualr_m"_s), u"6000|KASIR0"_s);

    // The payment stores the sale as on screen and takes the held sale out.
    press(Qt::Key_F7);
    type(u"dbBayar"_s, u"6000"_s);
    answerNo();
    press(Qt::Key_Return);
    // Paying an edited sale keeps its cashier and its date.
    EXPECT_EQ(value(u"SELECT CONCAT(ROUND(Nilai), '|', kasir, '|', TglJual) FROM tr_jualr_m"_s),
              u"6000|KASIR0|2025-03-10"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_savetmp"_s), u"0"_s);
}

TEST_F(TransJualRtlSwalayanTest, HoldingASaleParksItsLinesAndResetsTheForm)
{
    TFTransJualRtlSwalayan &f = open();
    scan(u"BRG0001"_s);
    scan(u"BRG0002"_s);
    // Holding asks nothing: the lines move to tr_savetmp with their numbers and the cashier, and
    // the form is left as for an empty sale, with payment disabled.
    press(Qt::Key_F9);
    EXPECT_TRUE(f.dmdDetil.isEmpty());
    EXPECT_EQ(f.dbTotal->text(), u"0"_s);
    EXPECT_EQ(f.btnBatal->text(), u"F10 - &Keluar"_s);
    EXPECT_FALSE(f.btnBayar->isEnabled());
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(ItemJual, ':', KodeBrg, ':', kasir) ORDER BY ItemJual) FROM tr_savetmp"_s),
              u"1:BRG0001:KASIR1,2:BRG0002:KASIR1"_s);

    // A new sale takes the held lines in place of its own.
    scan(u"BRG0002"_s);
    answerDialog([](QDialog &d) {
        static_cast<trade::TFRetailSwalayanTmp &>(d).btnApplyClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F3);
    EXPECT_EQ(lines(f), (QStringList{u"1|BRG0001|PCS|1|1200|0|1200"_s, u"2|BRG0002|PCS|1|5000|0|5000"_s}));
    EXPECT_EQ(f.dbTotal->text(), u"6.200"_s);

    // F10 with lines asks, then resets.
    answerYes();
    press(Qt::Key_F10);
    EXPECT_TRUE(f.dmdDetil.isEmpty());
    EXPECT_FALSE(f.isClosed());
}

TEST_F(TransJualRtlSwalayanTest, KeypadKeysReplacingALineAndTheClosing)
{
    TFTransJualRtlSwalayan &f = open();
    // Scanning one item twice gives two separate lines and does not raise the quantity of the
    // first.
    scan(u"BRG0001"_s);
    scan(u"BRG0001"_s);
    // A double click on a line: the next code replaces that line, keeping its number.
    f.dmdDetil.moveTo(0);
    // The grid's signal is emitted directly in place of a real double click, so the row has to be
    // made current first.
    emit f.GridDetil->chosen(0);
    settle();
    // The form stays in replacing mode for one code only; after the next scan appending() is true
    // again.
    EXPECT_FALSE(f.appending());
    scan(u"BRG0002"_s);
    EXPECT_EQ(lines(f), (QStringList{u"1|BRG0002|PCS|1|5000|0|5000"_s, u"2|BRG0001|PCS|1|1200|0|1200"_s}));
    EXPECT_EQ(f.dbTotal->text(), u"6.200"_s);
    EXPECT_TRUE(f.appending());
    // Replaced by an item short of stock, the line goes.
    branch->exec(u"UPDATE tm_stockbrg SET StockAkhir=0 WHERE KodeBrg='BRG0002'"_s);
    f.dmdDetil.moveTo(1);
    emit f.GridDetil->chosen(1);
    settle();
    scan(u"BRG0002"_s);
    EXPECT_EQ(lines(f), QStringList{u"1|BRG0002|PCS|1|5000|0|5000"_s});
    EXPECT_EQ(f.dbTotal->text(), u"5.000"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Stock Kode Barang : BRG0002, Di Gudang : GD1, Tidak Mencukupi ..!, Maksimal: 0"_s});
    clearMessages();
    // Restores the stock and empties the message list, so that the final check covers only the
    // keys that follow.
    branch->exec(u"UPDATE tm_stockbrg SET StockAkhir=2 WHERE KodeBrg='BRG0002'"_s);

    // Keypad +: quantity entry; keypad -: the payment panel; keypad *: the item search.
    focus(u"dbKodeBrg"_s);
    // The keypad modifier is what sets this key apart from a plus on the main keyboard.
    press(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(focusedName(), u"dbJumlah"_s);
    EXPECT_FALSE(f.dbJumlah->isReadOnly());
    press(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_TRUE(f.pnlBayar->isVisible());
    press(Qt::Key_F10);                 // hides the panel only
    EXPECT_FALSE(f.pnlBayar->isVisible());
    EXPECT_EQ(f.dmdDetil.recordCount(), 1);
    bool searched = false;
    answerDialog([&](QDialog &) {
        searched = true;
        return int(QDialog::Rejected);
    });
    press(Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_TRUE(searched);
    // The star works as a command and must not end up as text in the code box.
    EXPECT_TRUE(f.dbKodeBrg->text().isEmpty());

    // A closing that reports it closed resets the sale.
    answerDialog([](QDialog &d) {
        // No real closing runs; the flag alone tells the form that one took place, and it then
        // resets the sale.
        static_cast<TFTransJualRtlClosing &>(d).Hasil = true;
        return int(QDialog::Accepted);
    });
    click(u"btnClosing"_s);
    EXPECT_TRUE(f.dmdDetil.isEmpty());
    EXPECT_EQ(f.btnBatal->text(), u"F10 - &Keluar"_s);
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u" / "_s).toStdString();
}

// The item search answers into the code box, where Enter adds the item; the
// displays beside it show the item last added, and a line chosen in the
// grid shows its own code and name for the code that replaces it.
TEST_F(TransJualRtlSwalayanTest, TheItemSearchAnswersIntoTheCodeBoxAndTheItemLastAddedIsShownBesideIt)
{
    TFTransJualRtlSwalayan &f = open();
    // The code reaches the form although the dialog is answered as Rejected, so the keys pressed
    // inside it do the work. No line exists until Enter is pressed in the code box.
    answerDialog([&](QDialog &) {
        type(u"dbcari"_s, u"Sikat"_s);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        return int(QDialog::Rejected);
    });
    press(Qt::Key_F2);
    EXPECT_EQ(f.dbKodeBrg->text(), u"BRG0002"_s);
    EXPECT_EQ(focusedName(), u"dbKodeBrg"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(lines(f), QStringList{u"1|BRG0002|PCS|1|5000|0|5000"_s});
    EXPECT_TRUE(f.dbKodeBrg->text().isEmpty());
    EXPECT_EQ(f.lNamaBrg->text() + u'|' + f.lKodeBrg->text(), u"Sikat|BRG0002"_s);
    scan(u"BRG0001"_s);
    EXPECT_EQ(f.lNamaBrg->text() + u'|' + f.lKodeBrg->text(), u"Sabun|BRG0001"_s);

    f.dmdDetil.moveTo(0);
    emit f.GridDetil->chosen(0);
    settle();
    // The displays switch from Sabun, added last, to the item of the chosen line, and its code is
    // placed in the box ready to be replaced.
    EXPECT_EQ(f.dbKodeBrg->text() + u'|' + f.lNamaBrg->text(), u"BRG0002|Sikat"_s);
    EXPECT_EQ(focusedName(), u"dbKodeBrg"_s);
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u" / "_s).toStdString();
}

TEST_F(TransJualRtlSwalayanTest, AnUnknownNumberInEditModeLoadsNothingAndThePaymentStops)
{
    fields().StatusForm = u"Edit"_s;
    TFTransJualRtlSwalayan &f = open();
    // No sale has this number. After the Yes the box is emptied, so the form is in edit mode
    // without a sale to edit.
    type(u"dbNoJualR"_s, u"25009999"_s);
    answerYes();
    press(Qt::Key_Return);
    EXPECT_TRUE(f.dbNoJualR->text().isEmpty());
    EXPECT_TRUE(f.dmdDetil.isEmpty());
    scan(u"BRG0002"_s);
    press(Qt::Key_F7);
    type(u"dbBayar"_s, u"5000"_s);
    // The amount matches the total, so only the blank number stops the payment. No answer is
    // queued, because this refusal comes before the question whether to save.
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts().last(), u"Edit Penjualan, No Penjualan Tidak Boleh Blank ..!"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), u"0"_s);
}

TEST_F(TransJualRtlSwalayanTest, ACodeScannedIntoTheUnitBoxIsRefusedAndNeverStoredAsTheUnit)
{
    TFTransJualRtlSwalayan &f = open();
    scan(u"BRG0001"_s);
    ASSERT_EQ(focusedName(), u"dbsatuan"_s);
    // The next code is scanned before the cashier went back to the code box:
    // it lands behind the unit.
    f.dbsatuan->lineEdit()->end(false);
    QTest::keyClicks(f.dbsatuan->lineEdit(), u"BRG0002"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts(), QStringList{u"Satuan PCSBRG0002, Tidak Ada di Master Barang BRG0001 ..!"_s});
    EXPECT_EQ(lines(f), QStringList{u"1|BRG0001|PCS|1|1200|0|1200"_s});
    EXPECT_EQ(focusedName(), u"dbsatuan"_s);
    // The refused text is replaced by the line's own unit and the focus stays, so the cashier can
    // correct it at once.
    EXPECT_EQ(f.dbsatuan->currentText(), u"PCS"_s);

    // Corrected, the line goes on; the sale stores the item's unit.
    clearMessages();
    f.dbsatuan->setCurrentText(u"LSN"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(lines(f), QStringList{u"1|BRG0001|LSN|1|1000|0|1000"_s});
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u" / "_s).toStdString();
    press(Qt::Key_F7);
    type(u"dbBayar"_s, u"1000"_s);
    answerNo();
    press(Qt::Key_Return);
    // The stored line carries the corrected unit, and the single value shows that the stray code
    // did not add a second line.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(Satuan) FROM tr_jualr_d"_s), u"LSN"_s);
}

} // namespace
