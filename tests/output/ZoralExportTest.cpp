/*
 * Fills small in-memory tables, runs them through TZoralExport and reads the workbook back to
 * check cell types, number formats, headers, row order and limits. A test creates the exporter,
 * sets its options and queues the answer to the date question before running it, because the
 * question comes up during the run. exported() hands back the sheet's cells; bold type, fills,
 * panes and column widths are read from the file itself, whose path is the last entry of
 * openedFiles(). The master and detail tests share one pair of tables, and the last test runs real
 * queries on a scratch database.
 */
#include "output/ZoralExport.h"

#include "output/HashFile.h"
#include "platform/export/DatasetWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/xlsx/Error.h"
#include "platform/xlsx/Reader.h"
#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QFile>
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
using output::TZoralExport;
using xlsx::CellType;

// Compared with the message shown, so it has to match the exporter's wording exactly. Yes means
// day first, no means month first.
const QString DateQuestion = QStringLiteral("Apakah format tanggal excel menggunakan format Indonesia?");

using testsupport::FieldDef;
using testsupport::Look;
using testsupport::money;
using testsupport::part;
using testsupport::table;

// Lets the tests write a cell as "A1". The call inside must stay qualified, since a bare lookOf
// would find this overload, which takes no QString reference.
Look lookOf(const QString &path, const char *ref)
{
    return testsupport::lookOf(path, QString::fromLatin1(ref));
}

// Workbooks go to a temporary folder of the test's own.
class ZoralExportTest : public ExportTestBase {};

// --- field list --------------------------------------------------------------

TEST(ZoralExportFieldList, SplitsAtTheDelimiterAndAtBlanks)
{
    struct Case {
        const char *text;
        // QChar() is the null character and stands for no delimiter chosen: a comma still splits
        // the list then, but a semicolon becomes part of the name.
        QChar delimiter;
        QStringList names;
    };
    // Blanks separate names even beside another delimiter, so "Kode Nama" is two fields and the
    // blank after a comma adds no empty name. A field name that holds a blank needs double quotes
    // around it.
    const Case cases[] = {
        {"Kode_Perk,PerkLawan, Tanggal", u',', {"Kode_Perk", "PerkLawan", "Tanggal"}},
        {"Debet;Kredit", u';', {"Debet", "Kredit"}},
        {"Debet,Kredit", QChar(), {"Debet", "Kredit"}},
        {"Debet;Kredit", QChar(), {"Debet;Kredit"}},
        {"Kode Nama", u',', {"Kode", "Nama"}},
        {"\"Nama Barang\",Kode", u',', {"Nama Barang", "Kode"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(output::zoralexport::splitFieldList(QString::fromLatin1(c.text), c.delimiter), c.names) << c.text;
}

// --- cell types and formats ----------------------------------------------------

TEST_F(ZoralExportTest, FieldTypeAndDisplayFormatChooseCellTypeAndNumberFormat)
{
    struct Case {
        const char *what;
        FieldType type;
        QVariant value;
        QString displayFormat;
        bool decimalPoint;
        bool withDecimals;
        CellType cellType;
        // Left unchecked where the expected cell is empty.
        QString numberFormat;
    };
    // A usable display format wins over the default of the field type and is translated where
    // needed: minutes written nn become mm, and dd-mm-yyyy becomes dd/mm/yyyy. Without one, a
    // currency takes its format from the two switches: "#,##0.00" with both on, "#,##0,00" with
    // the decimal point off and "#,##0" with decimals off. The float 45322 counts days from 30
    // December 1899, which makes it 31 January 2024.
    const Case cases[] = {
        {"code with leading zeros stays text", FieldType::String, "00123", {}, true, true, CellType::Text, "@"},
        {"currency keeps its display format", FieldType::Currency, money("-1500.5"), "#,##0.00;(#,##0.00)", true,
         true, CellType::Number, "#,##0.00;(#,##0.00)"},
        {"currency without format", FieldType::Currency, money("1500.5"), {}, true, true, CellType::Number,
         "#,##0.00"},
        {"currency, decimal point off", FieldType::Currency, money("1500.5"), {}, false, true, CellType::Number,
         "#,##0,00"},
        {"currency, decimals off", FieldType::Currency, money("1500.5"), {}, true, false, CellType::Number, "#,##0"},
        {"blank display format counts as none", FieldType::Float, 2.5, "  ", true, true, CellType::Number,
         "#,##0.00"},
        {"float with a date display format", FieldType::Float, 45322.0, "dd-mm-yyyy", true, true, CellType::Date,
         "dd/mm/yyyy"},
        {"minutes written n", FieldType::Float, 0.5, "hh:nn", true, true, CellType::DateTime, "hh:mm"},
        {"a minus sign stays a minus sign", FieldType::Float, -3.0, "#,##0.00;-#,##0.00", true, true,
         CellType::Number, "#,##0.00;-#,##0.00"},
        {"integer without format", FieldType::Integer, 7, {}, true, true, CellType::Number, "#,##0.00"},
        {"integer with format", FieldType::Integer, 7, "#,##0", true, true, CellType::Number, "#,##0"},
        {"time of day", FieldType::Time, QTime(8, 15), {}, true, true, CellType::DateTime, "HH:mm:ss"},
        {"boolean leaves the cell empty", FieldType::Boolean, true, {}, true, true, CellType::Empty, ""},
        {"blob leaves the cell empty", FieldType::Blob, QByteArray("x"), {}, true, true, CellType::Empty, ""},
    };
    // No answer is queued in this loop, so no row may raise the date question, not even the float
    // that is shown as a date.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto data = table({{"Nilai", c.type}}, {{c.value}});
        // The exporter works on the table itself and not on a copy, so data has to outlive it.
        auto exporter = TZoralExport::Create(*data);
        exporter->DecimalPoint = c.decimalPoint;
        exporter->WithDecimals = c.withDecimals;
        // The field is called "Nilai" in the table; the lower-case name checks that the lookup
        // ignores case. An empty format is passed for many rows and must act as if none had been
        // set.
        exporter->setDisplayFormat(QStringLiteral("nilai"), c.displayFormat);
        const xlsx::SheetData sheet = exported(*exporter);
        const xlsx::Cell &cell = sheet.cell(u"A2");
        EXPECT_EQ(cell.type, c.cellType);
        if (c.cellType != CellType::Empty) {
            EXPECT_EQ(cell.numberFormat, c.numberFormat);
        }
    }
}

TEST_F(ZoralExportTest, ValuesArriveAsTheirOwnTypes)
{
    auto data = table({{"Kode", FieldType::String}, {"Harga", FieldType::Currency}, {"Jml", FieldType::Integer},
                       {"Berat", FieldType::Float}, {"Jam", FieldType::Time}},
                      {{"00123", money("1234.5678"), 12, 0.25, QTime(18, 0)}});
    const xlsx::SheetData sheet = exported(*TZoralExport::Create(*data));
    // The leading zeros survive because the code is written as text; as a number it would come
    // back as 123.
    EXPECT_EQ(sheet.cell(u"A2").value, QVariant(QStringLiteral("00123")));
    // The cell keeps all four decimals of the currency, although its format shows two.
    EXPECT_DOUBLE_EQ(sheet.cell(u"B2").number, 1234.5678);
    EXPECT_DOUBLE_EQ(sheet.cell(u"C2").number, 12);
    EXPECT_DOUBLE_EQ(sheet.cell(u"D2").number, 0.25);
    // A time is stored as a fraction of a day: 18 of 24 hours is 0.75.
    EXPECT_DOUBLE_EQ(sheet.cell(u"E2").number, 0.75);
}

TEST_F(ZoralExportTest, OneRecordIsFormattedLikeMany)
{
    auto one = table({{"Harga", FieldType::Currency}}, {{money("1")}});
    auto many = table({{"Harga", FieldType::Currency}}, {{money("1")}, {money("2")}, {money("3")}});
    const QString single = exported(*TZoralExport::Create(*one)).cell(u"A2").numberFormat;
    const xlsx::SheetData sheet = exported(*TZoralExport::Create(*many));
    EXPECT_EQ(single, QStringLiteral("#,##0.00"));
    // The format has to reach the first, middle and last record alike, and must not depend on how
    // many there are.
    for (const char16_t *ref : {u"A2", u"A3", u"A4"})
        EXPECT_EQ(sheet.cell(ref).numberFormat, single);
}

// --- the date question -------------------------------------------------------

TEST_F(ZoralExportTest, TheDateQuestionChoosesTheDateOrder)
{
    struct Case {
        FieldType type;
        bool indonesian;
        CellType cellType;
        QString numberFormat;
    };
    const Case cases[] = {
        {FieldType::Date, true, CellType::Date, "dd/mm/yyyy"},
        {FieldType::Date, false, CellType::Date, "mm/dd/yyyy"},
        {FieldType::DateTime, true, CellType::DateTime, "dd/mm/yyyy HH:mm"},
        {FieldType::DateTime, false, CellType::DateTime, "mm/dd/yyyy HH:mm"},
    };
    // One moment serves both field types. A Date column is compared by its day alone, a DateTime
    // column with its 08:15 as well.
    const QDateTime moment(QDate(2024, 1, 31), QTime(8, 15));
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(c.type)).arg(c.indonesian).toStdString());
        auto data = table({{"Tanggal", c.type}}, {{moment}});
        auto exporter = TZoralExport::Create(*data);
        // Queued after Create and before the run, which shows that creating the exporter does not
        // ask yet.
        c.indonesian ? answerYes() : answerNo();
        const xlsx::SheetData sheet = exported(*exporter);
        EXPECT_EQ(messageTexts().last(), DateQuestion);
        // The run stores the answer in the exporter: yes leaves DateMonthFirst false, no sets it.
        EXPECT_EQ(exporter->DateMonthFirst, !c.indonesian);
        const xlsx::Cell &cell = sheet.cell(u"A2");
        EXPECT_EQ(cell.type, c.cellType);
        EXPECT_EQ(cell.numberFormat, c.numberFormat);
        if (c.type == FieldType::Date)
            EXPECT_EQ(cell.value.toDate(), moment.date());
        else
            EXPECT_EQ(cell.value.toDateTime(), moment);
    }
}

TEST_F(ZoralExportTest, SeveralDateColumnsAskOnce)
{
    // A second question would find no answer queued and fail the test.
    auto data = table({{"TglJual", FieldType::Date}, {"TglLunas", FieldType::DateTime}, {"Kode", FieldType::String}},
                      {{QDate(2024, 1, 31), QDateTime(QDate(2024, 2, 1), QTime(9, 0)), "K1"}});
    answerYes();
    const xlsx::SheetData sheet = exported(*TZoralExport::Create(*data));
    // The single answer holds for the Date and the DateTime column alike, and the DateTime format
    // only adds the time to the same day order.
    EXPECT_EQ(sheet.cell(u"A2").numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(sheet.cell(u"B2").numberFormat, QStringLiteral("dd/mm/yyyy HH:mm"));
}

TEST_F(ZoralExportTest, WithoutDateColumnsNothingIsAsked)
{
    auto data = table({{"Kode", FieldType::String}, {"Nama", FieldType::String}}, {{"K1", "Satu"}});
    const xlsx::SheetData sheet = exported(*TZoralExport::Create(*data));
    // Text columns have no day order to settle, so the user must not be bothered with a message.
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(sheet.cell(u"B2").value, QVariant(QStringLiteral("Satu")));
}

TEST_F(ZoralExportTest, AMissingDateIsAnEmptyCellNotDayZero)
{
    // The missing date stands in the first record, so the test also shows that it does not spoil
    // the column for the date that follows.
    auto data = table({{"TglLunas", FieldType::Date}, {"Kode", FieldType::String}},
                      {{QVariant(), "K1"}, {QDate(2024, 3, 1), "K2"}});
    answerYes();
    const xlsx::SheetData sheet = exported(*TZoralExport::Create(*data));
    // A null written as the number 0 would appear in a spreadsheet as a day around 1900.
    EXPECT_TRUE(sheet.cell(u"A2").isEmpty());
    EXPECT_EQ(sheet.cell(u"A3").value.toDate(), QDate(2024, 3, 1));
}

TEST_F(ZoralExportTest, TheNoDateOfADocumentIsAnEmptyCellInEveryExport)
{
    // A sale never cancelled stores TglBatal as day zero; a cancelled one its day.
    const QDateTime noDate(QDate(1899, 12, 30), QTime(0, 0));
    // The first of December tells day from month: swapped, 01/12 would read 12/01.
    const QDateTime cancelled(QDate(2026, 12, 1), QTime(9, 30));
    // The same two days go into a DateTime and a Date column, because both types must treat day
    // zero as no date.
    auto data = table({{"NoJual", FieldType::String}, {"TglBatal", FieldType::DateTime}, {"TglJT", FieldType::Date}},
                      {{"J1", noDate, noDate.date()}, {"J2", cancelled, cancelled.date()}});
    answerYes();
    const xlsx::SheetData sheet = exported(*TZoralExport::Create(*data));
    EXPECT_TRUE(sheet.cell(u"B2").isEmpty()) << sheet.cell(u"B2").value.toString().toStdString();
    EXPECT_TRUE(sheet.cell(u"C2").isEmpty()) << sheet.cell(u"C2").value.toString().toStdString();
    EXPECT_EQ(sheet.cell(u"B3").value.toDateTime(), cancelled);
    EXPECT_EQ(sheet.cell(u"C3").value.toDate(), cancelled.date());

    // The "#"-separated and ";"-separated text files leave it empty as well.
    EXPECT_EQ(output::hashFileValue(noDate, FieldType::DateTime), QString());
    EXPECT_EQ(output::hashFileValue(noDate.date(), FieldType::Date), QString());
    // This text form drops the time, so 09:30 leaves no trace, and it puts the year first; csvText
    // below writes the same day as 01/12/2026.
    EXPECT_EQ(output::hashFileValue(cancelled, FieldType::DateTime), QStringLiteral("2026-12-01"));
    EXPECT_EQ(dataexport::csvText(noDate), QString());
    EXPECT_EQ(dataexport::csvText(noDate.date()), QString());
    EXPECT_EQ(dataexport::csvText(cancelled.date()), QStringLiteral("01/12/2026"));
}

// --- header and layout ---------------------------------------------------------

TEST_F(ZoralExportTest, HeaderIsBoldWithEveryOtherCellShaded)
{
    auto data = table({{"Kode", FieldType::String}, {"Nama", FieldType::String}, {"Area", FieldType::String}},
                      {{"K1", "Satu", "A"}});
    auto exporter = TZoralExport::Create(*data);
    // A display label replaces the heading of one field; the others keep their field name, as
    // "Nama" does below.
    exporter->setDisplayLabel(QStringLiteral("Kode"), QStringLiteral("KODEBRG"));
    const xlsx::SheetData sheet = exported(*exporter);
    // Valid only after the export has run, since the path is recorded when the workbook is opened.
    const QString file = openedFiles().last();

    EXPECT_EQ(sheet.cell(u"A1").value, QVariant(QStringLiteral("KODEBRG")));
    EXPECT_EQ(sheet.cell(u"B1").value, QVariant(QStringLiteral("Nama")));
    struct Case {
        const char *ref;
        // The fill colour as hexadecimal text, or empty for a cell without a fill.
        std::string fill;
    };
    // Shading starts with the first column and skips every second one: A and C are filled, B is
    // not.
    for (const Case &c : {Case{"A1", "FFEFF5F4"}, Case{"B1", ""}, Case{"C1", "FFEFF5F4"}}) {
        const Look look = lookOf(file, c.ref);
        EXPECT_TRUE(look.bold) << c.ref;
        EXPECT_EQ(look.fill, c.fill) << c.ref;
    }
    EXPECT_FALSE(lookOf(file, "A2").bold);
}

TEST_F(ZoralExportTest, ColumnsPastZGetTwoLetters)
{
    std::vector<FieldDef> fields;
    QVariantList row;
    // MaxColumns is 702, the number of columns that one or two letters can name: 26 for A to Z and
    // 26 * 26 = 676 for AA to ZZ. Counting from 1 makes F26 fall on Z, F27 on AA and v702 on ZZ.
    for (int i = 1; i <= TZoralExport::MaxColumns; ++i) {
        fields.push_back({QStringLiteral("F%1").arg(i), FieldType::String});
        row << QStringLiteral("v%1").arg(i);
    }
    auto data = table(fields, {row});
    const xlsx::SheetData sheet = exported(*TZoralExport::Create(*data));
    EXPECT_EQ(sheet.cell(u"Z1").value, QVariant(QStringLiteral("F26")));
    EXPECT_EQ(sheet.cell(u"AA1").value, QVariant(QStringLiteral("F27")));
    EXPECT_EQ(sheet.cell(u"ZZ2").value, QVariant(QStringLiteral("v702")));
}

TEST_F(ZoralExportTest, MoreThan702ColumnsAreRefusedBeforeAnythingIsWritten)
{
    std::vector<FieldDef> fields;
    // One field too many: the 703rd column would need three letters, AAA.
    for (int i = 1; i <= TZoralExport::MaxColumns + 1; ++i)
        fields.push_back({QStringLiteral("F%1").arg(i), FieldType::String});
    // The table has no records, so the refusal can come from the number of fields alone.
    auto data = table(fields, {});
    EXPECT_THROW(TZoralExport::Create(*data)->Execute(), xlsx::Error);
    // Unlike an unknown field or too many detail rows, which still open the part already written,
    // this error comes before there is a workbook to show.
    EXPECT_TRUE(openedFiles().isEmpty());
}

TEST_F(ZoralExportTest, FreezeHeaderAndAutoFitReachTheSheet)
{
    auto data = table({{"Kode", FieldType::String}, {"Keterangan", FieldType::String}},
                      {{"K1", "Sebuah keterangan yang cukup panjang sekali"}});
    auto exporter = TZoralExport::Create(*data);
    // Both options have to be set before Execute, which writes the sheet.
    exporter->FreezeHeader = true;
    exporter->AutoFitColumns = true;
    exporter->Execute();
    pugi::xml_document sheet;
    // Panes and column widths are checked in the sheet's own XML. The test stops here if it does
    // not parse, as the lookups below would find nothing.
    ASSERT_TRUE(sheet.load_string(part(openedFiles().last(), "xl/worksheets/sheet1.xml").c_str()));
    const pugi::xml_node pane = sheet.select_node("//pane").node();
    EXPECT_STREQ(pane.attribute("state").value(), "frozen");
    // One row is held in place, the header.
    EXPECT_STREQ(pane.attribute("ySplit").value(), "1");
    const double kode = sheet.select_node("//col[@min='1']").node().attribute("width").as_double();
    const double keterangan = sheet.select_node("//col[@min='2']").node().attribute("width").as_double();
    EXPECT_GT(kode, 0);
    // The text in the record has 43 characters and the heading 10, so a width above 40 shows that
    // the data was measured and not the heading alone.
    EXPECT_GT(keterangan, 40);
}

TEST_F(ZoralExportTest, WithoutTheOptionsThePanesStayFree)
{
    auto data = table({{"Kode", FieldType::String}}, {{"K1"}});
    TZoralExport::Create(*data)->Execute();
    pugi::xml_document sheet;
    ASSERT_TRUE(sheet.load_string(part(openedFiles().last(), "xl/worksheets/sheet1.xml").c_str()));
    EXPECT_FALSE(sheet.select_node("//pane"));
    // Without AutoFitColumns the sheet carries no column widths, which leaves them to the
    // spreadsheet program.
    EXPECT_FALSE(sheet.select_node("//col"));
}

TEST_F(ZoralExportTest, AnEmptyDatasetGivesTheHeaderAlone)
{
    auto data = table({{"Kode", FieldType::String}, {"Harga", FieldType::Currency}}, {});
    const xlsx::SheetData sheet = exported(*TZoralExport::Create(*data));
    EXPECT_EQ(sheet.cell(u"B1").value, QVariant(QStringLiteral("Harga")));
    // Row 2 is where the first record would go; a blank record must not be written in its place.
    EXPECT_TRUE(sheet.cell(u"A2").isEmpty());
    EXPECT_TRUE(sheet.cell(u"B2").isEmpty());
}

TEST_F(ZoralExportTest, TheWorkbookIsATemporaryFileOpenedForTheUser)
{
    auto data = table({{"Kode", FieldType::String}}, {{"K1"}});
    auto exporter = TZoralExport::Create(*data);
    exporter->Execute();
    // Compares the whole list, so the workbook must be opened exactly once and be the very file
    // the exporter reports.
    ASSERT_EQ(openedFiles(), QStringList{exporter->writtenFile()});
    EXPECT_TRUE(exporter->writtenFile().startsWith(m_folder.path()));
    EXPECT_TRUE(exporter->writtenFile().endsWith(QStringLiteral(".xlsx")));
    // The dataset is left at its end.
    EXPECT_TRUE(data->eof());
}

// --- field lists ---------------------------------------------------------------

TEST_F(ZoralExportTest, AFieldListExportsThoseFieldsInItsOrder)
{
    auto data = table({{"Kode", FieldType::String}, {"Debet", FieldType::Currency}, {"Kredit", FieldType::Currency}},
                      {{"K1", money("10"), money("20")}});
    struct Case {
        QChar delimiter;
        const char *list;
    };
    // The list puts Kredit before Kode, the reverse of the table, and leaves Debet out. The three
    // spellings must give the same sheet.
    for (const Case &c : {Case{u';', "Kredit;Kode"}, Case{QChar(), "Kredit,Kode"}, Case{u',', "Kredit, Kode"}}) {
        SCOPED_TRACE(c.list);
        // Every round exports the same table again although the run before left it at its end, so
        // an export has to return to the first record by itself.
        const xlsx::SheetData sheet =
            exported(*TZoralExport::CreateFields(*data, c.delimiter, QString::fromLatin1(c.list)));
        EXPECT_EQ(sheet.cell(u"A1").value, QVariant(QStringLiteral("Kredit")));
        EXPECT_EQ(sheet.cell(u"B1").value, QVariant(QStringLiteral("Kode")));
        // 20 is the value of Kredit, so the data follows the order of the list together with the
        // headings.
        EXPECT_DOUBLE_EQ(sheet.cell(u"A2").number, 20);
        EXPECT_TRUE(sheet.cell(u"C1").isEmpty());
    }
}

TEST_F(ZoralExportTest, AnEmptyFieldListMeansAllFields)
{
    auto data = table({{"Kode", FieldType::String}, {"Nama", FieldType::String}}, {{"K1", "Satu"}});
    // A list of nothing but blanks counts as empty.
    const xlsx::SheetData sheet = exported(*TZoralExport::CreateFields(*data, u',', QStringLiteral(" ")));
    EXPECT_EQ(sheet.cell(u"A1").value, QVariant(QStringLiteral("Kode")));
    EXPECT_EQ(sheet.cell(u"B2").value, QVariant(QStringLiteral("Satu")));
}

TEST_F(ZoralExportTest, MemDataFieldsWorksOnAMemoryTable)
{
    auto data = table({{"RecID", FieldType::Integer}, {"KodeBarang", FieldType::String}}, {{1, "B1"}, {2, "B2"}});
    // The null delimiter splits at the comma here too, and the list again reverses the table's
    // order: the text lands in column A and the number in B.
    const xlsx::SheetData sheet = exported(*TZoralExport::CreateMemDataFields(*data, QChar(), "KodeBarang,RecID"));
    EXPECT_EQ(sheet.cell(u"A3").value, QVariant(QStringLiteral("B2")));
    EXPECT_DOUBLE_EQ(sheet.cell(u"B3").number, 2);
}

TEST_F(ZoralExportTest, AnUnknownFieldStopsTheExportButShowsWhatWasWritten)
{
    auto data = table({{"Kode", FieldType::String}}, {{"K1"}});
    EXPECT_THROW(TZoralExport::CreateFields(*data, u',', "Kode,Tidakada")->Execute(), db::Error);
    // Execute threw, yet a workbook was opened. Kode was already in the header when the lookup of
    // the second name failed, so A1 is filled and B1 is not.
    const xlsx::SheetData sheet = opened();
    EXPECT_EQ(sheet.cell(u"A1").value, QVariant(QStringLiteral("Kode")));
    EXPECT_TRUE(sheet.cell(u"B1").isEmpty());
}

// --- master and detail ---------------------------------------------------------

// A read-only dataset of numbered records, cheap at any size.
class Numbers : public db::Dataset {
public:
    explicit Numbers(int rows) : m_rows(rows)
    {
        // m_rows is set before this body runs, so recordCount() already gives the full size when
        // the cursor is reset.
        setStructure({QStringLiteral("Nomor")}, {FieldType::Integer});
        resetCursor();
    }
    State state() const override { return State::Browse; }
    int recordCount() const override { return m_rows; }
    // The value is worked out from the row, so no records are held in memory: row 0 gives 1. The
    // column is ignored because there is just one.
    QVariant cell(int row, int) const override { return row + 1; }

private:
    int m_rows;
};

// Owns both tables. The exporter refers to them during its run, so an Orders has to outlive the
// exporter made from it.
struct Orders {
    std::unique_ptr<db::MemTable> master;
    std::unique_ptr<db::MemTable> detail;

    // The detail shows the lines of the master's current order.
    TZoralExport::DetailLink link()
    {
        return [](db::Dataset &m, db::Dataset &d) {
            // The order number is copied into the filter, which therefore keeps matching this
            // order wherever the master's cursor stands.
            const QString order = m.field(QStringLiteral("NoJual")).asString();
            // The cast holds only for a detail that really is a MemTable, as those built by
            // orders() are; a query needs followMaster() instead.
            static_cast<db::MemTable &>(d).setFilter(
                [order](const db::Record &r) { return r.asString(QStringLiteral("NoJual")) == order; });
        };
    }
};

Orders orders()
{
    Orders o;
    // J1 has three detail lines and J2 has none, which covers both a repeated master record and
    // one that gives no row.
    o.master = table({{"NoJual", FieldType::String}, {"TglJual", FieldType::Date}, {"Qty", FieldType::Integer}},
                     {{"J1", QDate(2024, 1, 31), 3}, {"J2", QDate(2024, 2, 1), 0}});
    o.detail = table({{"NoJual", FieldType::String}, {"KodeBrg", FieldType::String}, {"Jml", FieldType::Integer},
                      {"Harga", FieldType::Currency}},
                     {{"J1", "B1", 1, money("100")}, {"J1", "B2", 2, money("200")}, {"J1", "B3", 3, money("300")}});
    return o;
}

TEST_F(ZoralExportTest, MasterDetailGivesOneRowPerDetailRecord)
{
    Orders o = orders();
    auto exporter = TZoralExport::CreateMasterDetail(*o.master, *o.detail, o.link());
    answerYes();
    const xlsx::SheetData sheet = exported(*exporter);
    const QString file = openedFiles().last();

    // The master's fields come first and the detail's after them. NoJual is in both tables and
    // appears twice; equal names are not merged.
    const QStringList header = {"NoJual", "TglJual", "Qty", "NoJual", "KodeBrg", "Jml", "Harga"};
    for (int c = 0; c < header.size(); ++c) {
        EXPECT_EQ(sheet.cell(0, c).value, QVariant(header[c]));
        // Headers of a master and detail export carry no shading, unlike those of a plain one.
        EXPECT_EQ(lookOf(file, xlsx::cellRef(0, c).toLatin1().constData()).fill, "") << c;
    }
    // Three lines of J1; J2 has none and gives no row.
    EXPECT_TRUE(sheet.cell(4, 0).isEmpty());
    // Row 0 is the header. The master's values are repeated on each of its lines, while item and
    // price change with the detail: row 2 holds B2 and 200.
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(sheet.cell(row, 0).value, QVariant(QStringLiteral("J1")));
        EXPECT_EQ(sheet.cell(row, 1).value.toDate(), QDate(2024, 1, 31));
        EXPECT_DOUBLE_EQ(sheet.cell(row, 2).number, 3);
        EXPECT_EQ(sheet.cell(row, 4).value, QVariant(QStringLiteral("B%1").arg(row)));
        EXPECT_DOUBLE_EQ(sheet.cell(row, 6).number, 100.0 * row);
    }
}

TEST_F(ZoralExportTest, MasterDetailFormats)
{
    struct Case {
        const char16_t *ref;
        const char *what;
        CellType type;
        QString numberFormat;
    };
    Orders o = orders();
    auto exporter = TZoralExport::CreateMasterDetail(*o.master, *o.detail, o.link());
    // With this format the date stays day first although the answer below is no: a display format
    // takes precedence over the answer.
    exporter->setDisplayFormat(QStringLiteral("TglJual"), QStringLiteral("dd-mm-yyyy"));
    answerNo();
    const xlsx::SheetData sheet = exported(*exporter);
    // An integer without a display format depends on its side: the master's has no decimals, the
    // detail's has two.
    const Case cases[] = {
        {u"A2", "master text", CellType::Text, "@"},
        {u"B2", "master date with a display format", CellType::Date, "dd/mm/yyyy"},
        {u"C2", "master integer", CellType::Number, "#,##0"},
        {u"F2", "detail integer", CellType::Number, "#,##0.00"},
        {u"G2", "detail currency", CellType::Number, "#,##0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sheet.cell(c.ref).type, c.type);
        EXPECT_EQ(sheet.cell(c.ref).numberFormat, c.numberFormat);
    }
}

TEST_F(ZoralExportTest, MasterDetailDateWithoutDisplayFormatFollowsTheAnswer)
{
    Orders o = orders();
    auto exporter = TZoralExport::CreateMasterDetail(*o.master, *o.detail, o.link());
    // No display format is set here, so the answer decides and the date is written month first.
    answerNo();
    const xlsx::SheetData sheet = exported(*exporter);
    EXPECT_EQ(sheet.cell(u"B2").type, CellType::Date);
    EXPECT_EQ(sheet.cell(u"B2").numberFormat, QStringLiteral("mm/dd/yyyy"));
}

TEST_F(ZoralExportTest, MasterDetailStopsAtItsRowLimitAndSaysSo)
{
    auto master = table({{"NoJual", FieldType::String}}, {{"J1"}});
    // One record over the limit is enough to make the export stop.
    Numbers detail(TZoralExport::MaxMasterDetailRows + 1);
    try {
        // No link is given, so the detail is not narrowed and all its records count for the one
        // master record.
        TZoralExport::CreateMasterDetail(*master, detail)->Execute();
        // Does not leave the test, so the check after the handler still runs.
        ADD_FAILURE() << "the export did not report the rows it left out";
    } catch (const xlsx::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("150000"))) << e.what();
    }
    // The rows written up to the limit are still shown to the user, along with the error.
    EXPECT_FALSE(openedFiles().isEmpty());
}

// A parameterised detail query that follows its master, on the test server.
TEST_F(ZoralExportTest, FollowMasterRebindsADetailQuery)
{
    db::Connection connection(testsupport::paramsFor(testsupport::createScratchDatabase(QStringLiteral("zexport"))));
    connection.connect();
    db::Query setup(connection);
    setup.exec(QStringLiteral("CREATE TABLE tr_jual_d (NoJual VARCHAR(20), KodeBrg VARCHAR(20), Jml INT, "
                              "Harga DECIMAL(18,2))"));
    setup.exec(QStringLiteral("INSERT INTO tr_jual_d VALUES ('J1','B1',1,100.5),('J2','B2',2,200),('J2','B3',3,300)"));

    // Two orders without a table of their own: J1 has one line in tr_jual_d and J2 has two.
    db::Query master(connection, QStringLiteral("SELECT 'J1' AS NoJual, DATE('2024-01-31') AS TglJual "
                                                "UNION ALL SELECT 'J2', DATE('2024-02-01')"));
    master.open();
    // Left unopened, since :NoJual has no value yet. The sort order matters because the rows are
    // checked by position.
    db::Query detail(connection,
                     QStringLiteral("SELECT KodeBrg, Jml, Harga FROM tr_jual_d WHERE NoJual = :NoJual ORDER BY KodeBrg"));
    // The one name serves both as the master's field and as the detail's parameter, so the two
    // have to be spelled alike.
    auto exporter = TZoralExport::CreateMasterDetail(master, detail, TZoralExport::followMaster({"NoJual"}));
    answerYes();
    const xlsx::SheetData sheet = exported(*exporter);
    struct Case {
        int row;
        const char *order;
        const char *item;
        double price;
    };
    // Rows 2 and 3 appear only if the detail is read again with J2. The detail query does not
    // select NoJual, so column 0 comes from the master and the price sits in column 4.
    for (const Case &c : {Case{1, "J1", "B1", 100.5}, Case{2, "J2", "B2", 200}, Case{3, "J2", "B3", 300}}) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(sheet.cell(c.row, 0).value, QVariant(QString::fromLatin1(c.order)));
        EXPECT_EQ(sheet.cell(c.row, 2).value, QVariant(QString::fromLatin1(c.item)));
        EXPECT_DOUBLE_EQ(sheet.cell(c.row, 4).number, c.price);
    }
    EXPECT_EQ(sheet.cell(u"B2").numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(sheet.cell(u"E2").numberFormat, QStringLiteral("#,##0.00"));
}

} // namespace
