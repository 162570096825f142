/*
 * Runs the dataset-to-workbook exporter and checks the .xlsx it writes together with the messages
 * it shows. A typical test builds a small in-memory table, creates an exporter on it, sets options
 * and runs it; the options must be set before the run. Values, cell types and number formats are
 * read back as sheet data, while fills, borders, panes and column widths are looked up in the
 * written file itself. Row 1 holds the headers, so the first record is in row 2. Messages and
 * opened files are recorded by the fixture, and questions are answered from replies given before
 * the run.
 */
#include "output/ZoralExcel.h"

#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/xlsx/Error.h"
#include "platform/xlsx/Reader.h"
#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ExportTestBase.h"
#include "support/Workbooks.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

#include <memory>
#include <vector>

namespace {

using db::FieldType;
using output::TZoralExcel;
using ui::MessageKind;
using xlsx::CellType;

// Compared as a whole with the recorded message, so the \r\n and the wording must match the
// exporter's exactly.
const QString DecimalsQuestion = QStringLiteral("Include decimal places for numbers (e.g., 1,234.56)?\r\n"
                                                "(Choosing No will format as integers like 1,235)");
const QString DateQuestion = QStringLiteral("Use US date format (mm/dd/yyyy) in Excel?");

using testsupport::FieldDef;
using testsupport::Look;
using testsupport::lookOf;
using testsupport::money;
using testsupport::part;
using testsupport::table;

// Adds nothing to the base; it gives these tests a suite name of their own.
class ZoralExcelTest : public ExportTestBase {};

// --- column letters -------------------------------------------------------------

TEST(ZoralExcelColumns, LettersRunAsInTheSpreadsheet)
{
    struct Case {
        int column;
        const char *letters;
    };
    // Letters count in base 26 without a zero digit, so the cases sit on both sides of each carry:
    // 26 is Z, 27 is AA (1*26+1), 702 is ZZ (26*26+26) and 703 is AAA. The last column, 16384, is
    // 24*676 + 6*26 + 4, which gives X, F, D. Column 0 yields an empty string and no error.
    const Case cases[] = {{0, ""},     {1, "A"},     {26, "Z"},    {27, "AA"},    {52, "AZ"},     {53, "BA"},
                          {256, "IV"}, {257, "IW"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const Case &c : cases)
        EXPECT_EQ(TZoralExcel::ColumnLetter(c.column), QString::fromLatin1(c.letters)) << c.column;
}

TEST(ZoralExcelColumns, ColumnsOutsideTheSheetAreRefused)
{
    // 16385 is one past the last column and -1 lies below the range. Zero is left out because it
    // is accepted, although the message speaks of 1-16384.
    for (const int column : {16385, -1}) {
        try {
            TZoralExcel::ColumnLetter(column);
            // Reached only when nothing was thrown; without it an accepted column would let the
            // test pass silently.
            ADD_FAILURE() << column << " was accepted";
        } catch (const xlsx::Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid column index %1 requested (1-16384 allowed).").arg(column));
        }
    }
}

// --- formats -----------------------------------------------------------------------

TEST_F(ZoralExcelTest, NumberFormatsComeFromTheDisplayFormatOrTheType)
{
    struct Case {
        const char *what;
        FieldType type;
        QVariant value;
        QString displayFormat;
        bool dateMonthFirst;
        bool withDecimals;
        CellType cellType;
        QString numberFormat;
    };
    const QDateTime moment(QDate(2024, 1, 31), QTime(8, 15, 30));
    // A display format wins over the type's default and is trimmed, so " 0000 " becomes "0000".
    // Without one, WithDecimals picks "#,##0.00" or "#,##0" for floats and currency, and
    // DateMonthFirst picks the order of day and month. Integers have no decimals even with
    // WithDecimals on. Minutes written as "nn" come out as "mm", the spreadsheet's spelling.
    const Case cases[] = {
        {"text", FieldType::String, "00123", {}, false, true, CellType::Text, "@"},
        {"integer", FieldType::Integer, 1234, {}, false, true, CellType::Number, "#,##0"},
        {"integer with display format", FieldType::Integer, 1234, " 0000 ", false, true, CellType::Number, "0000"},
        {"float", FieldType::Float, 1.5, {}, false, true, CellType::Number, "#,##0.00"},
        {"float without decimals", FieldType::Float, 1.5, {}, false, false, CellType::Number, "#,##0"},
        {"currency with display format", FieldType::Currency, money("1234.56"), "#,##0.00", false, true,
         CellType::Number, "#,##0.00"},
        {"currency without decimals", FieldType::Currency, money("1234.56"), {}, false, false, CellType::Number,
         "#,##0"},
        {"boolean", FieldType::Boolean, true, {}, false, true, CellType::Boolean, "TRUE;FALSE"},
        {"date, day first", FieldType::Date, moment.date(), {}, false, true, CellType::Date, "dd/mm/yyyy"},
        {"date, month first", FieldType::Date, moment.date(), {}, true, true, CellType::Date, "mm/dd/yyyy"},
        {"date with display format", FieldType::Date, moment.date(), "dd mmm yyyy", false, true, CellType::Date,
         "dd mmm yyyy"},
        {"date-time", FieldType::DateTime, moment, {}, false, true, CellType::DateTime, "dd/mm/yyyy hh:mm:ss"},
        {"date-time, month first", FieldType::DateTime, moment, {}, true, true, CellType::DateTime,
         "mm/dd/yyyy hh:mm:ss"},
        {"date-time with minutes written n", FieldType::DateTime, moment, "dd/mm/yyyy hh:nn", false, true,
         CellType::DateTime, "dd/mm/yyyy hh:mm"},
        {"time", FieldType::Time, QTime(8, 15, 30), {}, false, true, CellType::DateTime, "hh:mm:ss"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new table and exporter for each case, so no option carries over from the case before.
        auto data = table({{"Nilai", c.type}}, {{c.value}});
        auto exporter = TZoralExcel::Create(*data);
        exporter->DateMonthFirst = c.dateMonthFirst;
        exporter->WithDecimals = c.withDecimals;
        // Called for every case, also with an empty string, which must count as no display format
        // and leave the type's default in force.
        exporter->setDisplayFormat(QStringLiteral("Nilai"), c.displayFormat);
        const xlsx::SheetData sheet = exported(*exporter);
        const xlsx::Cell &cell = sheet.cell(u"A2");
        EXPECT_EQ(cell.type, c.cellType);
        EXPECT_EQ(cell.numberFormat, c.numberFormat);
    }
}

TEST_F(ZoralExcelTest, ValuesKeepTheirOwnTypes)
{
    const QDateTime moment(QDate(2024, 1, 31), QTime(8, 15, 30));
    // One record with a column per type. The text has leading zeros that a number would lose, and
    // Kosong is null.
    auto data = table({{"Kode", FieldType::String}, {"Nilai", FieldType::Currency}, {"Tgl", FieldType::DateTime},
                       {"Aktif", FieldType::Boolean}, {"Kosong", FieldType::Float}},
                      {{"00123", money("1234.56"), moment, false, QVariant()}});
    const xlsx::SheetData sheet = exported(*TZoralExcel::Create(*data));
    EXPECT_EQ(sheet.cell(u"A2").value, QVariant(QStringLiteral("00123")));
    EXPECT_DOUBLE_EQ(sheet.cell(u"B2").number, 1234.56);
    EXPECT_EQ(sheet.cell(u"C2").value.toDateTime(), moment);
    // A false must arrive as a real boolean; it must not be treated like a missing value.
    EXPECT_EQ(sheet.cell(u"D2").value, QVariant(false));
    // A null number leaves the cell empty and does not become 0.
    EXPECT_TRUE(sheet.cell(u"E2").isEmpty());
}

// --- columns --------------------------------------------------------------------------

TEST_F(ZoralExcelTest, AListedFieldTheDatasetLacksGivesAnEmptyNotFoundColumn)
{
    auto data = table({{"Area", FieldType::String}, {"Sales", FieldType::String}}, {{"A1", "S1"}, {"A2", "S2"}});
    // The list sets the column order, not the dataset: Sales comes first although Area is the
    // table's first field. Blanks around a name are dropped, so " Hilang" is looked up and shown
    // as "Hilang".
    auto exporter = TZoralExcel::CreateFields(*data, u'#', QStringLiteral("Sales # Hilang#Area"));
    exporter->setDisplayLabel(QStringLiteral("Area"), QStringLiteral("AREA"));
    const xlsx::SheetData sheet = exported(*exporter);
    EXPECT_EQ(sheet.cell(u"A1").value, QVariant(QStringLiteral("Sales")));
    // The unknown field keeps its place in the list, so Area stays in column C and does not slide
    // into B.
    EXPECT_EQ(sheet.cell(u"B1").value, QVariant(QStringLiteral("Hilang (Not Found)")));
    EXPECT_EQ(sheet.cell(u"C1").value, QVariant(QStringLiteral("AREA")));
    EXPECT_EQ(sheet.cell(u"A3").value, QVariant(QStringLiteral("S2")));
    EXPECT_TRUE(sheet.cell(u"B2").isEmpty());
    EXPECT_TRUE(sheet.cell(u"B3").isEmpty());
    EXPECT_EQ(sheet.cell(u"C3").value, QVariant(QStringLiteral("A2")));
}

TEST_F(ZoralExcelTest, HiddenFieldsAreLeftOut)
{
    auto data = table({{"Kode", FieldType::String}, {"Intern", FieldType::String}, {"KodeLama", FieldType::String},
                       {"Nama", FieldType::String}},
                      {{"K1", "x", "L1", "Satu"}});
    // The hidden flag must count even when it is combined with another flag, here the key flag.
    data->setFieldFlags(QStringLiteral("KodeLama"), db::Dataset::KeyField | db::Dataset::HiddenField);
    auto exporter = TZoralExcel::Create(*data);
    // Written in lower case while the field is "Intern": names are matched without regard to case.
    exporter->setVisible(QStringLiteral("intern"), false);
    const xlsx::SheetData sheet = exported(*exporter);
    EXPECT_EQ(sheet.cell(u"A1").value, QVariant(QStringLiteral("Kode")));
    // Nama is the fourth field but lands in B, since left-out fields leave no gap.
    EXPECT_EQ(sheet.cell(u"B1").value, QVariant(QStringLiteral("Nama")));
    EXPECT_TRUE(sheet.cell(u"C1").isEmpty());
}

TEST_F(ZoralExcelTest, NoColumnsToExportIsToldAndNothingIsWritten)
{
    auto data = table({{"Kode", FieldType::String}}, {{"K1"}});
    auto exporter = TZoralExcel::Create(*data);
    exporter->setVisible(QStringLiteral("Kode"), false);
    // Run directly, because with no columns there is no workbook to read back.
    exporter->Execute();
    EXPECT_EQ(messageTexts(), QStringList{"No fields selected or found for export."});
    EXPECT_EQ(messages().last().kind, MessageKind::Warning);
    EXPECT_TRUE(openedFiles().isEmpty());
    EXPECT_TRUE(exporter->writtenFile().isEmpty());
}

// --- look ------------------------------------------------------------------------------

TEST_F(ZoralExcelTest, BandedRowsAlternateTheTwoColours)
{
    // The second record has a null Jml, so B3 shows whether the band also covers a cell without a
    // value.
    auto data = table({{"Kode", FieldType::String}, {"Jml", FieldType::Integer}},
                      {{"K1", 1}, {"K2", QVariant()}, {"K3", 3}});
    auto exporter = TZoralExcel::Create(*data);
    exporter->BandRows = true;
    exporter->Execute();
    const QString file = openedFiles().last();
    struct Case {
        const char *ref;
        std::string fill;
    };
    // Banding counts from the first data row: row 2 is tinted, row 3 white, row 4 tinted again,
    // and the header gets no fill. Fills are written as alpha, red, green, blue, hence the leading
    // FF.
    const Case cases[] = {{"A1", ""},         {"A2", "FFEFF5F4"}, {"B2", "FFEFF5F4"},
                          {"A3", "FFFFFFFF"}, {"B3", "FFFFFFFF"}, {"A4", "FFEFF5F4"}};
    for (const Case &c : cases)
        EXPECT_EQ(lookOf(file, QString::fromLatin1(c.ref)).fill, c.fill) << c.ref;
}

TEST_F(ZoralExcelTest, HeaderColourAndBorders)
{
    struct Case {
        const char *what;
        quint32 colour;
        std::string fill;
    };
    // HeaderColour holds blue in the high byte, so 0xFF0000 must come out as FF0000FF, red and
    // blue swapped. Silver reads the same both ways and could not show a missing swap. NoColour
    // gives no fill even though ColourHeader is on.
    const Case cases[] = {
        {"silver", 0xC0C0C0, "FFC0C0C0"},
        {"blue written $BBGGRR", 0xFF0000, "FF0000FF"},
        {"no colour", TZoralExcel::NoColour, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Jml is null here so that B2 shows whether borders are also drawn around an empty cell.
        auto data = table({{"Kode", FieldType::String}, {"Jml", FieldType::Integer}}, {{"K1", QVariant()}});
        auto exporter = TZoralExcel::Create(*data);
        exporter->ColourHeader = true;
        exporter->HeaderColour = c.colour;
        exporter->Borders = true;
        exporter->Execute();
        // The list of opened files grows with each pass of the loop; the last entry belongs to
        // this case.
        const QString file = openedFiles().last();
        for (const QString &ref : {QStringLiteral("A1"), QStringLiteral("B1")}) {
            const Look look = lookOf(file, ref);
            EXPECT_TRUE(look.bold);
            EXPECT_TRUE(look.border);
            EXPECT_EQ(look.fill, c.fill);
        }
        for (const QString &ref : {QStringLiteral("A2"), QStringLiteral("B2")}) {
            EXPECT_TRUE(lookOf(file, ref).border) << ref.toStdString();
            EXPECT_FALSE(lookOf(file, ref).bold) << ref.toStdString();
        }
    }
}

TEST_F(ZoralExcelTest, AnEmptyDatasetWritesTheHeaderRowAlone)
{
    auto data = table({{"Kode", FieldType::String}, {"Jml", FieldType::Integer}}, {});
    auto exporter = TZoralExcel::Create(*data);
    // Borders and banding are both on because they style data rows, and with no records they must
    // not create any.
    exporter->Borders = true;
    exporter->BandRows = true;
    const xlsx::SheetData sheet = exported(*exporter);
    EXPECT_EQ(sheet.cell(u"B1").value, QVariant(QStringLiteral("Jml")));
    EXPECT_TRUE(sheet.cell(u"A2").isEmpty());
    EXPECT_TRUE(lookOf(openedFiles().last(), QStringLiteral("A1")).border);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(part(openedFiles().last(), "xl/worksheets/sheet1.xml").c_str()));
    // An empty value alone does not prove that the row was left out, since a styled cell without a
    // value is empty too. The sheet's XML must hold no A2 element at all.
    EXPECT_FALSE(xml.select_node("//c[@r='A2']"));
}

TEST_F(ZoralExcelTest, FreezeHeaderAndAutoFitAreOnByDefault)
{
    struct Case {
        bool freeze;
        bool autoFit;
    };
    for (const Case &c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.freeze);
        auto data = table({{"Keterangan", FieldType::String}}, {{"Sebuah keterangan yang cukup panjang sekali"}});
        auto exporter = TZoralExcel::Create(*data);
        // The first case sets nothing, so it checks the defaults themselves; only the second
        // switches both options off.
        if (!c.freeze) {
            exporter->FreezeHeader = false;
            exporter->AutoFitColumns = false;
        }
        exporter->Execute();
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_string(part(openedFiles().last(), "xl/worksheets/sheet1.xml").c_str()));
        // ySplit of 1 means that exactly one row, the header, stays in place while scrolling.
        EXPECT_EQ(bool(xml.select_node("//pane[@state='frozen' and @ySplit='1']")), c.freeze);
        // When nothing matches, select_node gives an empty result whose node is null and tests as
        // false, so a missing column entry is a plain mismatch and not a crash.
        const pugi::xml_node col = xml.select_node("//col[@min='1']").node();
        EXPECT_EQ(bool(col), c.autoFit);
        if (c.autoFit) {
            // The value is 43 characters long and the header only 10, so a width above 40 shows
            // that the data was measured and not just the heading.
            EXPECT_GT(col.attribute("width").as_double(), 40);
        }
    }
}

// --- questions and messages --------------------------------------------------------

TEST_F(ZoralExcelTest, AskFormatsWithoutDateColumnsAsksOnlyForDecimals)
{
    auto data = table({{"Kode", FieldType::String}, {"Nilai", FieldType::Float}}, {{"K1", 2.5}});
    auto exporter = TZoralExcel::Create(*data);
    exporter->AskFormats = true;
    // The answer has to be in place before the export starts, because the question comes up during
    // the run.
    answerNo();
    const xlsx::SheetData sheet = exported(*exporter);
    EXPECT_EQ(messageTexts(), QStringList{DecimalsQuestion});
    // The answer is stored in the exporter's own option, where it replaces the value that was set
    // before the run.
    EXPECT_FALSE(exporter->WithDecimals);
    EXPECT_EQ(sheet.cell(u"B2").numberFormat, QStringLiteral("#,##0"));
}

TEST_F(ZoralExcelTest, AskFormatsAsksForTheDateOrderThenTheDecimals)
{
    auto data = table({{"Tgl", FieldType::Date}, {"Nilai", FieldType::Currency}}, {{QDate(2024, 1, 31), money("2")}});
    auto exporter = TZoralExcel::Create(*data);
    exporter->AskFormats = true;
    // Two answers, one for each question. Both are yes, so the order of the questions is proved by
    // the recorded texts below and not by the formats.
    answerYes();
    answerYes();
    const xlsx::SheetData sheet = exported(*exporter);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(messageTexts(), (QStringList{DateQuestion, DecimalsQuestion}));
    EXPECT_EQ(sheet.cell(u"A2").numberFormat, QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(sheet.cell(u"B2").numberFormat, QStringLiteral("#,##0.00"));
}

TEST_F(ZoralExcelTest, WithoutAskFormatsNothingIsAsked)
{
    auto data = table({{"Tgl", FieldType::Date}, {"Nilai", FieldType::Currency}}, {{QDate(2024, 1, 31), money("2")}});
    // The sheet is not needed; the run matters only for the messages it might raise.
    exported(*TZoralExcel::Create(*data));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ZoralExcelTest, TheFinishedMessageFollowsTheOpenedWorkbook)
{
    auto data = table({{"Kode", FieldType::String}}, {{"K1"}});
    auto exporter = TZoralExcel::Create(*data);
    exporter->ShowFinishedMessage = true;
    exporter->Execute();
    // With no file name given, the exporter picks one itself, and the file it opens must be the
    // one it reports as written.
    EXPECT_EQ(openedFiles(), QStringList{exporter->writtenFile()});
    EXPECT_TRUE(exporter->writtenFile().startsWith(m_folder.path()));
    // No "Saved to" line here: that is added when the caller names the file.
    EXPECT_EQ(messageTexts(), QStringList{"Export finished!"});
    EXPECT_EQ(messages().last().kind, MessageKind::Information);
}

TEST_F(ZoralExcelTest, ANamedFileIsSavedInItsNewFolderAndNotOpened)
{
    auto data = table({{"Kode", FieldType::String}}, {{"K1"}});
    // Neither "laporan" nor "bulan ini" exists yet, so the exporter has to create both levels
    // before it can save.
    const QString file = m_folder.filePath(QStringLiteral("laporan/bulan ini/piutang.xlsx"));
    auto exporter = TZoralExcel::Create(*data);
    exporter->ShowFinishedMessage = true;
    exporter->FinishedText = QStringLiteral("Selesai");
    exporter->ExecuteEx(true, file);
    EXPECT_TRUE(openedFiles().isEmpty());
    EXPECT_EQ(exporter->writtenFile(), file);
    // The workbook was not opened, so it is read straight from the path that was asked for.
    EXPECT_EQ(xlsx::Reader(file).sheet(0).cell(u"A2").value, QVariant(QStringLiteral("K1")));
    // FinishedText replaces only the first line; the path still follows on a line of its own.
    EXPECT_EQ(messageTexts(), QStringList{"Selesai\r\nSaved to: " + file});
    EXPECT_EQ(messages().last().kind, MessageKind::Information);
}

TEST_F(ZoralExcelTest, AFileThatCannotBeSavedIsToldAsAnError)
{
    auto data = table({{"Kode", FieldType::String}}, {{"K1"}});
    // A folder cannot be made where a file stands.
    const QString blocker = m_folder.filePath(QStringLiteral("berkas"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The target path then runs through a file as if it were a folder.
    QFile(blocker).open(QIODevice::WriteOnly);
    const QString file = blocker + QStringLiteral("/piutang.xlsx");
    auto exporter = TZoralExcel::Create(*data);
    exporter->ShowFinishedMessage = true;
    exporter->ExecuteEx(true, file);
    // Stops the test here when there is no message, since last() on an empty list is not allowed.
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().last().kind, MessageKind::Error);
    EXPECT_TRUE(messages().last().text.startsWith("Error saving file: " + file + "\r\n"))
        << messages().last().text.toStdString();
    // ShowFinishedMessage is on, so this checks that the failed save suppresses the success text
    // in the form used for named files.
    EXPECT_FALSE(messageTexts().contains(QStringLiteral("Export finished!\r\nSaved to: ") + file));
    EXPECT_TRUE(exporter->writtenFile().isEmpty());
}

TEST_F(ZoralExcelTest, ATextTooLongForACellIsACriticalErrorAndTheRestGoesOn)
{
    // Excel allows 32,767 characters in a cell, so the 40,000 in the second record cannot be
    // written. The first record is valid and shows what survives.
    auto data = table({{"Kode", FieldType::String}, {"Catatan", FieldType::String}},
                      {{"K1", "pendek"}, {"K2", QString(40000, u'x')}});
    auto exporter = TZoralExcel::Create(*data);
    exporter->ShowFinishedMessage = true;
    const xlsx::SheetData sheet = exported(*exporter);
    ASSERT_FALSE(messages().isEmpty());
    // The first message is checked rather than the last, so the test does not depend on whether
    // more messages follow.
    EXPECT_EQ(messages().first().kind, MessageKind::Error);
    EXPECT_TRUE(messages().first().text.startsWith("Critical Error writing data block to Excel.\r\n"));
    // No "finished" after an error.
    EXPECT_FALSE(messageTexts().contains(QStringLiteral("Export finished!")));
    // The error did not discard the workbook: it was still written, with the row before the bad
    // one intact.
    EXPECT_EQ(sheet.cell(u"B2").value, QVariant(QStringLiteral("pendek")));
}

// --- the dataset -----------------------------------------------------------------------

TEST_F(ZoralExcelTest, TheDatasetStaysOnItsRecord)
{
    auto data = table({{"Kode", FieldType::String}}, {{"K1"}, {"K2"}, {"K3"}});
    // The export has to walk through the records, so the dataset starts on the middle one of
    // three. Ending there shows that the position was restored, and K3 in A4 shows that the walk
    // reached the end.
    ASSERT_TRUE(data->moveTo(1));
    const xlsx::SheetData sheet = exported(*TZoralExcel::Create(*data));
    EXPECT_EQ(data->recNo(), 1);
    EXPECT_EQ(sheet.cell(u"A4").value, QVariant(QStringLiteral("K3")));
}

TEST_F(ZoralExcelTest, AClosedQueryIsOpenedAndAFailingOneIsTold)
{
    db::Connection connection(testsupport::paramsFor(testsupport::createScratchDatabase(QStringLiteral("zexcel"))));
    connection.connect();

    // The query is never opened by the test; the exporter must do that itself. The casts give
    // typed columns, so the decimal and the date arrive as a number and a date and not as text.
    db::Query query(connection, QStringLiteral("SELECT 'K1' AS Kode, CAST(1500.5 AS DECIMAL(18,2)) AS Harga, "
                                               "DATE('2024-01-31') AS Tgl"));
    const xlsx::SheetData sheet = exported(*TZoralExcel::Create(query));
    EXPECT_EQ(sheet.cell(u"A2").value, QVariant(QStringLiteral("K1")));
    EXPECT_DOUBLE_EQ(sheet.cell(u"B2").number, 1500.5);
    EXPECT_EQ(sheet.cell(u"B2").numberFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(sheet.cell(u"C2").value.toDate(), QDate(2024, 1, 31));

    // The successful export above has already opened a file, so the failing one is measured
    // against this list and not against an empty one.
    const QStringList openedBefore = openedFiles();
    db::Query broken(connection, QStringLiteral("SELECT * FROM tabel_yang_tidak_ada"));
    // Creating the exporter on the bad query is harmless; the missing table comes to light when
    // Execute opens it. The failure must end as a message and not as an exception leaving the
    // call.
    TZoralExcel::Create(broken)->Execute();
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().last().kind, MessageKind::Error);
    // Only the start is compared, because the rest of the text describes the particular failure.
    EXPECT_TRUE(messages().last().text.startsWith(QStringLiteral("Error preparing dataset(s): ")));
    EXPECT_EQ(openedFiles(), openedBefore);
}

} // namespace
