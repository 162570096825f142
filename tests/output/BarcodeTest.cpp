// Price labels driven as the user prints them: an item code and a number
// of labels, the start position asked for, the sheet that goes to the
// preview. Labels are read back from where they stand on the sheet.

#include "output/Barcode.h"
#include "output/CetakConfirm.h"
#include "output/LabelSheet.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/db/Connection.h"
#include "platform/report/Barcode.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/report/Render.h"
#include "platform/ui/Edits.h"
#include "platform/ui/MdiHost.h"

#include "support/AppSession.h"
#include "support/FormTest.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <ostream>

using output::TFBarcode;
using output::TFCetakConfirm;
namespace labels = output::labels;

namespace {

// Where a label stands: its sheet, and its row and column counted from 1
// as the start-position dialog counts them.
struct Spot {
    // Counted from 1 like the other two: spots() adds one to the page index.
    int sheet;
    int baris;
    int kolom;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of Spot, and PrintTo makes
    // GoogleTest print a differing one in words instead of as raw bytes.
    friend bool operator==(const Spot &, const Spot &) = default;
    friend void PrintTo(const Spot &s, std::ostream *out)
    {
        *out << "{sheet " << s.sheet << ", baris " << s.baris << ", kolom " << s.kolom << '}';
    }
};

// Positions are sums of doubles such as 2.499 + 5.821, so they are compared within a fixed 1e-6
// and not for equality.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

// Fixture for the tests that need the form. It fills a branch database with two items, starts a
// session on it, and gives the session one temporary folder as PathAplikasi and another as the
// program's folder, so that a test can tell which of the two a layout is read from.
class BarcodeTest : public testsupport::FormTest {
protected:
    // The order matters: the session is built from the branch's connection parameters, and
    // fields() dereferences the session, so neither folder can be set before it exists.
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        db::Connection &branch = branchDatabase(QStringLiteral("labels"));
        // The item table belongs to the master data; only its label
        // columns are needed here.
        branch.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS tm_barang (KodeBrg varchar(20) NOT NULL PRIMARY KEY, "
            "NamaBrg varchar(60), HargaRetail decimal(18,4))"));
        // The table may already be there with these rows, since it is created only if absent.
        // KodeBrg is the primary key, so the insert below would fail on a leftover BRG-001.
        branch.exec(QStringLiteral("DELETE FROM tm_barang WHERE KodeBrg IN ('BRG-001', 'BRG-002')"));
        branch.exec(QStringLiteral("INSERT INTO tm_barang (KodeBrg, NamaBrg, HargaRetail) VALUES "
                                   "('BRG-001', 'SABUN MANDI 90G', 12500), "
                                   "('BRG-002', 'KOPI BUBUK 200G', 18750.5)"));

        session = std::make_unique<testsupport::AppSession>(branch.params());
        fields().PathAplikasi = folder.path();
        ASSERT_TRUE(programFolder.isValid());
        fields().programFolder = programFolder.path();
    }

    void TearDown() override
    {
        // The picker is static and outlives the form and the test. If it stayed set,
        // WithoutAPickListThePickButtonIsDisabled would depend on which test ran before it.
        TFBarcode::setItemPicker({});
        session.reset();
        FormTest::TearDown();
    }

    TFBarcode *openForm()
    {
        return host().open<TFBarcode>();
    }

    // Prints from the form, answering the start position, and returns the
    // sheet that went to the preview.
    report::Document print(const QString &kode, const QString &jumlah, int baris, int kolom)
    {
        // Each call opens the form and fills both fields anew, so a test may print several times
        // in a row, as NoLabelsGiveABlankSheet does.
        openForm();
        type(QStringLiteral("dbKodeBrg"), kode);
        type(QStringLiteral("dbJumlah"), jumlah);
        // The answer is set up before the click on BtPrint, because the dialog comes up while that
        // click is being handled. Row and column are captured by value.
        answerDialog([baris, kolom](QDialog &dialog) {
            auto *confirm = dynamic_cast<TFCetakConfirm *>(&dialog);
            EXPECT_NE(confirm, nullptr);
            // An ASSERT cannot stand here, since it returns without a value and this lambda
            // returns int. The explicit return keeps the null pointer from being used; the casts
            // to int give the returns one common type.
            if (!confirm)
                return int(QDialog::Rejected);
            confirm->dbBaris->setValue(baris);
            confirm->dbKolom->setValue(kolom);
            confirm->btnOK->click();
            return int(QDialog::Accepted);
        });
        // The recorder has to exist before the click to catch the job. The document is returned by
        // value, so it stays valid after the recorder is gone.
        report::OutputRecorder recorder;
        click(QStringLiteral("BtPrint"));
        // Any message box text fails the print here, so tests that expect a message have to drive
        // the form themselves.
        EXPECT_EQ(messageTexts(), QStringList());
        // With no job an empty document goes back, and the test carries on after the recorded
        // failure. Callers therefore check that there is a page before they index pages[0].
        if (recorder.jobs().empty()) {
            ADD_FAILURE() << "nothing went to the preview";
            return {};
        }
        EXPECT_EQ(recorder.jobs().front().kind, report::OutputKind::Preview);
        EXPECT_EQ(recorder.jobs().front().target, "Cetak Barcode");
        return recorder.jobs().front().document;
    }

    // The layout comes with the program: Report/ beside the program file.
    void writeLayoutFile(const QString &text, const QString &base = {})
    {
        // Without a base the file goes under the program's folder, which is where the label's
        // layout is read from. It has to be written before BtPrint is clicked.
        report::saveLayoutText(report::layoutFilePath((base.isEmpty() ? programFolder.path() : base)
                                                          + QStringLiteral("/Report"),
                                                      QStringLiteral("Barcode")),
                               text);
    }

    // Valid only between the creation of the session in SetUp and its reset in TearDown.
    app::MainFields &fields() { return session->fields(); }
    app::TDmodul &module() { return session->dm(); }

    std::unique_ptr<testsupport::AppSession> session;
    QTemporaryDir folder;        // the current folder at start-up: PathAplikasi
    QTemporaryDir programFolder; // the folder of the program file
};

// The labels of a sheet in print order, by where their barcode stands on
// the built-in sheet.
std::vector<Spot> spots(const report::Document &document)
{
    // Works backwards from millimetres to row and column, with the offsets of the built-in label.
    // A layout with other margins or heights cannot be read with it.
    std::vector<Spot> out;
    for (size_t p = 0; p < document.pages.size(); ++p) {
        for (const report::PlacedBand *band : document.pages[p].bandsOf(report::BandKind::Detail)) {
            const report::PlacedItem *barcode = band->item(QStringLiteral("Barcode"));
            if (!barcode) {
                ADD_FAILURE() << "a label without its barcode";
                continue;
            }
            // Stays 0 if the barcode stands at no known column, which matches no expected Spot and
            // so fails the comparison in the test.
            int kolom = 0;
            for (int c = 0; c < labels::kColumns; ++c) {
                // The barcode begins 5.821 mm into its label. A left edge of 76.677 is 70.856 +
                // 5.821, the third entry of kColumnLefts, and gives column 3.
                if (near(barcode->rect.x(), labels::kColumnLefts[size_t(c)] + 5.821))
                    kolom = c + 1;
            }
            // Takes off the top margin and the barcode's offset in the label, then divides by the
            // row height. A top edge of 26.459 gives (26.459 - 6.35 - 0.265) / 19.844 = 1, which
            // is row 2 once counted from 1.
            const double row = (barcode->rect.y() - 6.35 - 0.265) / 19.844;
            EXPECT_TRUE(near(row, std::round(row))) << "between two rows: " << barcode->rect.y();
            out.push_back({int(p) + 1, int(std::lround(row)) + 1, kolom});
        }
    }
    return out;
}

// Positions are counted along the row first: (baris - 1) * 6 + (kolom - 1). Row 2, column 3 leaves
// 6 + 2 = 8 empty, and the last position, row 14, column 6, leaves 78 + 5 = 83 of the 84.
TEST(LabelSheet, EmptyLabelsBeforeTheStartPosition)
{
    EXPECT_EQ(labels::emptyBefore(1, 1), 0);
    EXPECT_EQ(labels::emptyBefore(2, 3), 8);
    EXPECT_EQ(labels::emptyBefore(1, 6), 5);
    EXPECT_EQ(labels::emptyBefore(14, 6), 83);
}

// Fourteen rows of 19.844 mm below a top margin of 6.35 mm end at 284.166 mm. A fifteenth would
// end at 304.01 mm, beyond the 297 mm of the paper.
TEST(LabelSheet, TheBuiltInSheetHasFourteenRowsOfSix)
{
    const labels::Grid grid = labels::gridOf(labels::builtInLayout());
    EXPECT_EQ(grid.rows, 14);
    EXPECT_DOUBLE_EQ(grid.top, 6.35);
    EXPECT_DOUBLE_EQ(grid.pitch, 19.844);
    for (int c = 0; c < labels::kColumns; ++c)
        EXPECT_DOUBLE_EQ(grid.lefts[size_t(c)], labels::kColumnLefts[size_t(c)]);
}

TEST(LabelSheet, TheBuiltInLabelSavedByTheDesignerReadsBackTheSame)
{
    const report::Layout builtIn = labels::builtInLayout();
    // Compares the whole layout after a trip through its text form, so a property that is lost or
    // rounded in writing or reading shows up. The text is printed on failure.
    EXPECT_EQ(report::parseLayout(report::layoutToText(builtIn), QStringLiteral("Barcode.rtm")), builtIn)
        << report::layoutToText(builtIn).toStdString();
}

struct StartCase {
    int baris;
    int kolom;
    // Both edges are those of the barcode, not of the label: each value includes the barcode's
    // offset of 5.821 mm across and 0.265 mm down.
    double barcodeLeft; // mm from the paper's left edge
    double barcodeTop;  // mm from the paper's top edge
};

// GoogleTest uses this to show the parameter of a failing case; otherwise it would print the
// struct's bytes.
void PrintTo(const StartCase &c, std::ostream *out)
{
    *out << "baris " << c.baris << ", kolom " << c.kolom;
}

// BarcodeTest is already a test fixture, so only the parameter interface is added to it.
class StartPosition : public BarcodeTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPosition, TheFirstLabelPrintsThereAndNothingBeforeIt)
{
    const StartCase c = GetParam();
    const report::Document document = print(QStringLiteral("BRG-001"), QStringLiteral("1"), c.baris, c.kolom);
    // One label after at most 83 empty positions still fits the 84 of a sheet, so even the start
    // at row 14, column 6 must not open a second page.
    ASSERT_EQ(document.pages.size(), 1u);
    const auto bands = document.pages[0].bandsOf(report::BandKind::Detail);
    ASSERT_EQ(bands.size(), 1u) << "the empty positions print nothing";
    const report::PlacedItem *barcode = bands[0]->item(QStringLiteral("Barcode"));
    ASSERT_NE(barcode, nullptr);
    EXPECT_NEAR(barcode->rect.x(), c.barcodeLeft, 1e-6);
    EXPECT_NEAR(barcode->rect.y(), c.barcodeTop, 1e-6);
    // Checks the same place again through spots(), which ties the row and column asked for to the
    // position on paper.
    EXPECT_EQ(spots(document), (std::vector<Spot>{{1, c.baris, c.kolom}}));
}

// The column edges are written out as numbers. If kColumnLefts changed, spots() would follow the
// change, but these cases would fail. Row 5, column 4, for example, puts the barcode at 110.855 mm
// across and 85.991 mm down.
INSTANTIATE_TEST_SUITE_P(
    A4Sheet, StartPosition,
    ::testing::Values(StartCase{1, 1, 2.499 + 5.821, 6.35 + 0.265},
                      StartCase{2, 3, 70.856 + 5.821, 6.35 + 19.844 + 0.265},
                      StartCase{1, 6, 173.391 + 5.821, 6.35 + 0.265},
                      StartCase{5, 4, 105.034 + 5.821, 6.35 + 4 * 19.844 + 0.265},
                      StartCase{14, 2, 36.678 + 5.821, 6.35 + 13 * 19.844 + 0.265},
                      StartCase{14, 6, 173.391 + 5.821, 6.35 + 13 * 19.844 + 0.265}));

// The code is typed in lower case, while the expected bars and text are those of the upper-case
// code.
TEST_F(BarcodeTest, ALabelHoldsTheCode128OfTheItemCodeItsNameAndPrice)
{
    const report::Document document = print(QStringLiteral("brg-001"), QStringLiteral("1"), 1, 1);
    ASSERT_FALSE(document.pages.empty());
    const auto bands = document.pages[0].bandsOf(report::BandKind::Detail);
    ASSERT_FALSE(bands.empty());
    const report::PlacedBand &label = *bands[0];

    const report::PlacedItem *barcode = label.item(QStringLiteral("Barcode"));
    ASSERT_NE(barcode, nullptr);
    const report::BarcodeSymbol expected = report::encodeBarcode(report::BarcodeType::Code128, QStringLiteral("BRG-001"));
    EXPECT_EQ(barcode->modules, expected.modules);
    EXPECT_EQ(barcode->text, "BRG-001");
    EXPECT_TRUE(barcode->barcodeText);
    EXPECT_NEAR(barcode->rect.width(), 25.4, 1e-6);
    EXPECT_NEAR(barcode->rect.height(), 7.673, 1e-6);

    EXPECT_EQ(label.text(QStringLiteral("NamaBrg")), "SABUN MANDI 90G");
    EXPECT_EQ(label.text(QStringLiteral("Rp")), "Rp.");
    // Whole prices are shown with a point between the thousands and no decimals, although the
    // column holds four.
    EXPECT_EQ(label.text(QStringLiteral("HargaRetail")), "12.500");
    const report::PlacedItem *price = label.item(QStringLiteral("HargaRetail"));
    ASSERT_NE(price, nullptr);
    EXPECT_NEAR(price->rect.x(), 2.499 + 8.4, 1e-6);
    EXPECT_NEAR(price->rect.y(), 6.35 + 13.494, 1e-6);
}

TEST_F(BarcodeTest, APriceWithAFractionShowsItsDecimals)
{
    const report::Document document = print(QStringLiteral("BRG-002"), QStringLiteral("1"), 1, 1);
    ASSERT_FALSE(document.pages.empty());
    const auto bands = document.pages[0].bandsOf(report::BandKind::Detail);
    ASSERT_FALSE(bands.empty());
    // The column holds 18750.5000: the comma marks the decimals, and the trailing zeros are not
    // shown.
    EXPECT_EQ(bands[0]->text(QStringLiteral("HargaRetail")), "18.750,5");
}

TEST_F(BarcodeTest, TheSheetRendersToPdfWithTheBarsOfTheItemCode)
{
    // Eight labels from row 2, column 3 take positions 9 to 16, so one sheet is enough.
    const report::Document document = print(QStringLiteral("BRG-001"), QStringLiteral("8"), 2, 3);
    for (const Spot &s : spots(document))
        EXPECT_EQ(s.sheet, 1);
    for (const report::PlacedBand *band : document.pages.at(0).bandsOf(report::BandKind::Detail)) {
        const report::PlacedItem *barcode = band->item(QStringLiteral("Barcode"));
        ASSERT_NE(barcode, nullptr);
        EXPECT_EQ(barcode->modules,
                  report::encodeBarcode(report::BarcodeType::Code128, QStringLiteral("BRG-001")).modules);
    }

    const QString path = folder.filePath(QStringLiteral("labels.pdf"));
    report::writePdf(document, path);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The bars are compared on the document above; of the file, only the leading signature is
    // read.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
}

TEST_F(BarcodeTest, FourteenLabelsFillTwoRowsAndTwoLabelsOfTheThird)
{
    std::vector<Spot> expected;
    // Labels run along a row before going down: the last one, i = 13, lands at 13 / 6 + 1 = row 3
    // and 13 % 6 + 1 = column 2.
    for (int i = 0; i < 14; ++i)
        expected.push_back({1, i / 6 + 1, i % 6 + 1});
    EXPECT_EQ(spots(print(QStringLiteral("BRG-001"), QStringLiteral("14"), 1, 1)), expected);
}

TEST_F(BarcodeTest, LabelsGoOnToTheNextSheet)
{
    // From the last row's fifth column: two labels on the first sheet,
    // the rest from the top of the second.
    const std::vector<Spot> expected{{1, 14, 5}, {1, 14, 6}, {2, 1, 1}, {2, 1, 2}};
    // Row 14, column 5 leaves 82 positions empty. Four labels then need 86, two more than a sheet
    // has.
    EXPECT_EQ(spots(print(QStringLiteral("BRG-001"), QStringLiteral("4"), 14, 5)), expected);
}

TEST_F(BarcodeTest, NoLabelsGiveABlankSheet)
{
    struct Case {
        const char *kode;
        const char *jumlah;
        int baris;
        int kolom;
    };
    // No label comes from a count of zero, an empty count or a code that is not in the item table.
    // The cases that start further in also show that empty positions alone leave no band on the
    // page.
    for (const Case &c : {Case{"BRG-001", "0", 1, 1}, Case{"BRG-001", "", 2, 3}, Case{"TIDAK-ADA", "5", 1, 1},
                          Case{"TIDAK-ADA", "5", 3, 2}}) {
        SCOPED_TRACE(std::string(c.kode) + " x " + c.jumlah);
        const report::Document document = print(QString::fromLatin1(c.kode), QString::fromLatin1(c.jumlah),
                                                c.baris, c.kolom);
        // A page is still made, so the preview has a sheet to show; it just carries no bands of
        // any kind.
        ASSERT_EQ(document.pages.size(), 1u);
        EXPECT_TRUE(document.pages[0].bands.empty());
        EXPECT_EQ(document.setup.paper, QSizeF(210, 297));
    }
}

TEST_F(BarcodeTest, TheStartPositionDialogOffersOneSheet)
{
    // The number of rows comes from the layout's grid and becomes the largest row that can be
    // chosen, so the dialog's limit follows the layout in use.
    TFCetakConfirm confirm(labels::gridOf(labels::builtInLayout()).rows, labels::kColumns);
    EXPECT_EQ(confirm.windowTitle(), "Cetak pada posisi");
    EXPECT_EQ(confirm.dbBaris->value(), 1);
    EXPECT_EQ(confirm.dbKolom->value(), 1);
    EXPECT_EQ(confirm.dbBaris->singleStep(), 1);
    EXPECT_EQ(confirm.dbBaris->maximum(), 14);
    EXPECT_EQ(confirm.dbKolom->maximum(), 6);
    EXPECT_FALSE(confirm.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(BarcodeTest, TheFormTakesAnUpperCaseCodeAndDigits)
{
    TFBarcode *form = openForm();
    EXPECT_EQ(form->windowTitle(), "Cetak Barcode");
    EXPECT_EQ(form->BtPrint->text(), "Print");
    EXPECT_EQ(form->btnDesignBarcode->text(), "1");
    // 22 characters are typed and 20 kept, the width of KodeBrg in the table, and the letters
    // become capitals.
    type(QStringLiteral("dbKodeBrg"), QStringLiteral("abc-123456789012345678"));
    EXPECT_EQ(form->dbKodeBrg->text(), "ABC-1234567890123456");
    // The letter is dropped and typing goes on, so 1a2 leaves 12.
    type(QStringLiteral("dbJumlah"), QStringLiteral("1a2"));
    EXPECT_EQ(form->dbJumlah->text(), "12");
}

TEST_F(BarcodeTest, ThePickButtonWritesTheChosenCode)
{
    // Set before the form opens, because without a picker the button is disabled.
    TFBarcode::setItemPicker([](QWidget *) { return QStringLiteral("BRG-002"); });
    TFBarcode *form = openForm();
    click(QStringLiteral("dbKodeBrgButton"));
    EXPECT_EQ(form->dbKodeBrg->text(), "BRG-002");

    // A null string stands for a list left without a choice. It must not overwrite the code
    // already in the field.
    TFBarcode::setItemPicker([](QWidget *) { return QString(); });
    click(QStringLiteral("dbKodeBrgButton"));
    EXPECT_EQ(form->dbKodeBrg->text(), "BRG-002") << "leaving the list changes nothing";
}

TEST_F(BarcodeTest, WithoutAPickListThePickButtonIsDisabled)
{
    TFBarcode *form = openForm();
    EXPECT_FALSE(form->dbKodeBrgButton->isEnabled());
}

TEST_F(BarcodeTest, ALayoutFileReplacesTheBuiltInLabel)
{
    // Taller labels, a name in bold and the left margin 2 mm further in,
    // which moves every column with it.
    writeLayoutFile(QStringLiteral("report Barcode\n"
                                   "page paper=a4 margins=8.35,10,6.35,6.35\n"
                                   "band detail height=25\n"
                                   "  barcode name=Barcode rect=2,1,30,10 source=KodeBrg humanText=no\n"
                                   "  field name=Nama rect=2,12,30,5 source=NamaBrg bold\n"));
    // Seven labels, so that the last one starts the second row and the new row height can be seen
    // in its position.
    const report::Document document = print(QStringLiteral("BRG-001"), QStringLiteral("7"), 1, 1);
    ASSERT_FALSE(document.pages.empty());
    const auto bands = document.pages[0].bandsOf(report::BandKind::Detail);
    // Guards the access to bands[6] below.
    ASSERT_GE(bands.size(), 7u);
    const report::PlacedBand &seventh = *bands[6];
    const report::PlacedItem *barcode = seventh.item(QStringLiteral("Barcode"));
    ASSERT_NE(barcode, nullptr);
    // The column's left edge, plus the 2 mm by which the margin grew from 6.35 to 8.35, plus the 2
    // mm of the barcode's own rect: 6.499 mm.
    EXPECT_NEAR(barcode->rect.x(), 2.499 + 2 + 2, 1e-6);
    // The top margin of 10, one row of 25 and the barcode's offset of 1 give 36 mm.
    EXPECT_NEAR(barcode->rect.y(), 10 + 25 + 1, 1e-6);
    EXPECT_FALSE(barcode->barcodeText);
    EXPECT_EQ(barcode->modules, report::encodeBarcode(report::BarcodeType::Code128, QStringLiteral("BRG-001")).modules);
    const report::PlacedItem *name = seventh.item(QStringLiteral("Nama"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->font.bold);
    EXPECT_EQ(name->text, "SABUN MANDI 90G");
    EXPECT_EQ(seventh.item(QStringLiteral("Rp")), nullptr) << "nothing of the built-in label is left";
}

TEST_F(BarcodeTest, ALayoutFileInTheStartFolderIsNotTheLabelsLayout)
{
    // Report/ of the folder the program was started in holds the settings
    // file's layouts, not the one that comes with the program.
    writeLayoutFile(QStringLiteral("report Barcode\nband detail height=abc\n"), folder.path());
    // The file just written has a height that cannot be read. Had it been used, an error message
    // would have come up and print() would have failed, so a normal print shows that this folder
    // is not consulted.
    const report::Document document = print(QStringLiteral("BRG-001"), QStringLiteral("1"), 1, 1);
    ASSERT_FALSE(document.pages.empty());
    const auto bands = document.pages[0].bandsOf(report::BandKind::Detail);
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands[0]->text(QStringLiteral("Rp")), "Rp.") << "the built-in label";
}

TEST_F(BarcodeTest, ALayoutFileThatDoesNotReadIsReportedAndNothingPrints)
{
    writeLayoutFile(QStringLiteral("report Barcode\nband detail height=abc\n"));
    // The steps of print() are repeated here because print() expects no messages and exactly the
    // job that must not come. No answer is set up for the start position either.
    openForm();
    type(QStringLiteral("dbKodeBrg"), QStringLiteral("BRG-001"));
    type(QStringLiteral("dbJumlah"), QStringLiteral("1"));
    report::OutputRecorder recorder;
    click(QStringLiteral("BtPrint"));
    EXPECT_TRUE(recorder.jobs().empty());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].kind, ui::MessageKind::Error);
    // The message has to name the file, so the user knows which layout to repair.
    EXPECT_TRUE(messages()[0].text.contains(QStringLiteral("Barcode.rtm"))) << messages()[0].text.toStdString();
}

TEST_F(BarcodeTest, TheDesignButtonOpensTheLayoutEditorOnTheLabel)
{
    openForm();
    type(QStringLiteral("dbKodeBrg"), QStringLiteral("BRG-002"));
    type(QStringLiteral("dbJumlah"), QStringLiteral("2"));
    // The checks in the callback run only if the dialog opens. Without this flag the test would
    // pass even if the button did nothing.
    bool seen = false;
    answerDialog([&seen](QDialog &dialog) {
        auto *editor = dynamic_cast<report::LayoutEditor *>(&dialog);
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return int(QDialog::Rejected);
        seen = true;
        // No layout file was written in this test, so the editor starts from the text of the
        // built-in label.
        EXPECT_EQ(editor->text(), report::layoutToText(labels::builtInLayout()));
        EXPECT_EQ(editor->problem(), QString());
        const auto bands = editor->document().pages.at(0).bandsOf(report::BandKind::Detail);
        EXPECT_FALSE(bands.empty());
        if (!bands.empty()) {
            // The editor's preview uses the item typed in the form, not a sample: BRG-002 is the
            // coffee.
            EXPECT_EQ(bands[0]->text(QStringLiteral("NamaBrg")), "KOPI BUBUK 200G");
        }
        return int(QDialog::Rejected);
    });
    click(QStringLiteral("btnDesignBarcode"));
    EXPECT_TRUE(seen);
}

TEST_F(BarcodeTest, CloseClosesTheForm)
{
    openForm();
    // Its caption speaks the program's language, as every closing button's does.
    EXPECT_EQ(host().find<TFBarcode>()->findChild<QPushButton *>(QStringLiteral("BtClose"))->text(), "Keluar");
    click(QStringLiteral("BtClose"));
    settle();
    // A null result means that the host no longer holds the form.
    EXPECT_EQ(host().find<TFBarcode>(), nullptr);
}

} // namespace
