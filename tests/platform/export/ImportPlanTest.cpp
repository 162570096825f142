/*
 * Checks the steps between a file and the typed rows to insert, without a database or a dialog.
 * SourceFile or csvSheet() turns a workbook or CSV text into sheet data, ImportPlan ties its
 * columns to the table's, and readRows() converts the cells through the rules that readCell() is
 * tested for on its own. A bad value is reported in the row's problem and reading goes on, whereas
 * a file that cannot be read at all throws dataexport::Error. Results are compared as type-tagged
 * strings from shown(). The last tests cover the CSV syntax, a round trip through the CSV writer
 * and the file dialog filters.
 */
#include "platform/db/Currency.h"
#include "platform/db/MemTable.h"
#include "platform/export/DatasetWriter.h"
#include "platform/export/Csv.h"
#include "platform/export/Error.h"
#include "platform/export/FileFilter.h"
#include "platform/export/ImportPlan.h"
#include "platform/export/SourceFile.h"
#include "platform/xlsx/CellRef.h"
#include "platform/xlsx/Writer.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using dataexport::ImportPlan;
using dataexport::ImportRow;
using dataexport::TargetColumn;
using db::Currency;
using db::FieldType;

namespace {

// Values compared with their type, so that 1 and "1" differ.
QString shown(const QVariant &v)
{
    // Comes first so that a null value of whatever type gives the same text.
    if (v.isNull())
        return QStringLiteral("null");
    // Currency is not a built-in meta type with a constant for a case label, so it is compared
    // before the switch.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return QStringLiteral("currency:") + v.value<Currency>().toSql();
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return QStringLiteral("int:") + v.toString();
    case QMetaType::Double:
        // Fifteen significant digits keep binary rounding noise out of the text; 0.125 prints as
        // 0.125.
        return QStringLiteral("float:") + QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return QStringLiteral("date:") + v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return QStringLiteral("datetime:") + v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
    case QMetaType::QTime:
        return QStringLiteral("time:") + v.toTime().toString(u"HH:mm:ss");
    case QMetaType::QString:
        return QStringLiteral("text:") + v.toString();
    // An unforeseen type shows its own name, so a value of the wrong type fails the comparison
    // visibly instead of passing as text.
    default:
        return QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName()), v.toString());
    }
}

// Keeps the order of the values, one string each, so a whole row can be compared with a string
// list.
QStringList shown(const QVariantList &values)
{
    QStringList out;
    for (const QVariant &v : values)
        out << shown(v);
    return out;
}

xlsx::Cell textCell(const QString &text)
{
    xlsx::Cell c;
    c.type = xlsx::CellType::Text;
    c.value = text;
    return c;
}

// Fills both value and number, as dateCell() does with the serial, so that a conversion can use
// either one.
xlsx::Cell numberCell(double n)
{
    xlsx::Cell c;
    c.type = xlsx::CellType::Number;
    c.value = n;
    c.number = n;
    return c;
}

xlsx::Cell booleanCell(bool b)
{
    xlsx::Cell c;
    c.type = xlsx::CellType::Boolean;
    c.value = b;
    return c;
}

// The serial is the day number a workbook stores for the date. 45322 belongs to 2024-01-31, which
// the case SerialInDateColumn also expects from a bare number.
xlsx::Cell dateCell(QDate d, double serial)
{
    xlsx::Cell c;
    c.type = xlsx::CellType::Date;
    c.value = d;
    c.number = serial;
    return c;
}

// One cell, the type of the column it is meant for, and the outcome. A case with a problem expects
// "null" as its value.
struct CellCase {
    const char *name;
    xlsx::Cell cell;
    FieldType type;
    QString expected;      // shown() of the value
    bool problem = false;
};

// Each CellCase runs as a test of its own. The generator at the end of the instantiation uses the
// case's name as the test name, so names must be unique and free of spaces and punctuation.
class ReadCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(ReadCellTest, GivesTheValueForTheColumnType)
{
    const CellCase &c = GetParam();
    const dataexport::CellValue v = dataexport::readCell(c.cell, c.type);
    EXPECT_EQ(shown(v.value), c.expected);
    // Only the presence of a problem is compared; its wording is checked in the row tests further
    // down.
    EXPECT_EQ(!v.problem.isEmpty(), c.problem) << v.problem.toStdString();
}

// Text amounts are ambiguous, and these cases fix the reading. "12.500" is 12500 because the dot
// is followed by exactly three digits; "1234.5" does not fit that grouping, so its dot is a
// decimal point; "0.125" stays a decimal because of the leading zero. A Currency is a 64-bit count
// of ten-thousandths, so 922337203685477.5807 is the largest amount and 9.3e14 is already too big,
// while an integer column still takes 3000000000000000.
INSTANTIATE_TEST_SUITE_P(
    Cells, ReadCellTest,
    ::testing::Values(
        CellCase{"EmptyIsNull", xlsx::Cell{}, FieldType::Currency, "null"},
        CellCase{"NullTextIsNull", textCell("Null"), FieldType::String, "null"},
        CellCase{"NullTextIgnoresCase", textCell("NULL"), FieldType::Integer, "null"},
        CellCase{"TextStaysText", textCell("Baut 10mm"), FieldType::String, "text:Baut 10mm"},
        CellCase{"TrueTextInNumberColumn", textCell("True"), FieldType::Integer, "int:1"},
        CellCase{"FalseTextInNumberColumn", textCell("False"), FieldType::Integer, "int:0"},
        CellCase{"TrueTextInTextColumnStaysText", textCell("True"), FieldType::String, "text:True"},
        CellCase{"BooleanCellInNumberColumn", booleanCell(true), FieldType::Integer, "int:1"},
        CellCase{"BooleanCellInTextColumn", booleanCell(false), FieldType::String, "text:False"},
        CellCase{"UserFormatAmount", textCell("1.234,5"), FieldType::Currency, "currency:1234.5"},
        CellCase{"UserFormatMillions", textCell("-1.234.567,89"), FieldType::Currency, "currency:-1234567.89"},
        CellCase{"CommaDecimals", textCell("1500,5"), FieldType::Currency, "currency:1500.5"},
        CellCase{"PlainAmount", textCell("1234.5"), FieldType::Currency, "currency:1234.5"},
        CellCase{"DotsGroupingThousands", textCell("12.500"), FieldType::Currency, "currency:12500"},
        CellCase{"LeadingZeroIsADecimal", textCell("0.125"), FieldType::Float, "float:0.125"},
        CellCase{"UserFormatInFloatColumn", textCell("2,25"), FieldType::Float, "float:2.25"},
        CellCase{"NotANumber", textCell("abc"), FieldType::Currency, "null", true},
        CellCase{"FractionInWholeColumn", textCell("2,5"), FieldType::Integer, "null", true},
        CellCase{"NumberCellAmount", numberCell(1500.5), FieldType::Currency, "currency:1500.5"},
        CellCase{"NumberCellWhole", numberCell(12), FieldType::Integer, "int:12"},
        CellCase{"NumberCodeInTextColumn", numberCell(1001), FieldType::String, "text:1001"},
        CellCase{"FractionNumberInTextColumn", numberCell(2.5), FieldType::String, "text:2.5"},
        CellCase{"DateCell", dateCell(QDate(2024, 1, 31), 45322), FieldType::Date, "date:2024-01-31"},
        CellCase{"DateCellInDateTimeColumn", dateCell(QDate(2024, 1, 31), 45322), FieldType::DateTime,
                 "datetime:2024-01-31 00:00:00"},
        CellCase{"DateCellInTextColumn", dateCell(QDate(2024, 1, 31), 45322), FieldType::String,
                 "text:2024-01-31"},
        CellCase{"SerialInDateColumn", numberCell(45322), FieldType::Date, "date:2024-01-31"},
        CellCase{"UserFormatDateText", textCell("31/01/2024"), FieldType::Date, "date:2024-01-31"},
        CellCase{"IsoDateText", textCell("2024-01-31"), FieldType::Date, "date:2024-01-31"},
        CellCase{"DateTimeText", textCell("31/01/2024 08:15:00"), FieldType::DateTime,
                 "datetime:2024-01-31 08:15:00"},
        CellCase{"NotADate", textCell("31/13/2024"), FieldType::Date, "null", true},
        CellCase{"TimeText", textCell("08:15"), FieldType::Time, "time:08:15:00"},
        // Numbers an amount cannot hold, and numbers that are none, are the
        // row's problem, never an error that ends the import.
        CellCase{"NumberCellBeyondAnAmount", numberCell(9.3e14), FieldType::Currency, "null", true},
        CellCase{"NegativeNumberCellBeyondAnAmount", numberCell(-1e300), FieldType::Currency, "null", true},
        CellCase{"TextBeyondAnAmount", textCell("930.000.000.000.000"), FieldType::Currency, "null", true},
        CellCase{"ExponentBeyondAnAmount", textCell("1e20"), FieldType::Currency, "null", true},
        CellCase{"NanCellInAmountColumn", numberCell(std::numeric_limits<double>::quiet_NaN()),
                 FieldType::Currency, "null", true},
        CellCase{"InfinityCellInAmountColumn", numberCell(std::numeric_limits<double>::infinity()),
                 FieldType::Currency, "null", true},
        CellCase{"NanCellInFloatColumn", numberCell(std::numeric_limits<double>::quiet_NaN()), FieldType::Float,
                 "null", true},
        CellCase{"InfinityCellInTextColumn", numberCell(-std::numeric_limits<double>::infinity()),
                 FieldType::String, "null", true},
        CellCase{"NanText", textCell("nan"), FieldType::Currency, "null", true},
        CellCase{"InfText", textCell("inf"), FieldType::Float, "null", true},
        CellCase{"LargestAmount", textCell("922337203685477,5807"), FieldType::Currency,
                 "currency:922337203685477.5807"},
        CellCase{"WholeNumberBeyondAnAmount", textCell("3000000000000000"), FieldType::Integer,
                 "int:3000000000000000"}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// A workbook as a user might prepare one: titles in other cases, a column the
// table does not have, a title the table knows under no column offered.
QString writeItemWorkbook(const QString &folder)
{
    const QString path = folder + QStringLiteral("/items.xlsx");
    xlsx::Workbook book(path);
    // The notes come first, so the tests have to ask for sheet 1 to reach the items.
    xlsx::Sheet &notes = book.addSheet(QStringLiteral("Notes"));
    notes.writeText(0, 0, QStringLiteral("Items to import are on the next sheet"));
    xlsx::Sheet &sheet = book.addSheet(QStringLiteral("Barang"));
    // The blanks around HargaRetail are there to be trimmed; the title must still match and be
    // listed without them.
    sheet.writeHeaderRow(0, {QStringLiteral("kodebrg"), QStringLiteral("NAMABRG"), QStringLiteral(" HargaRetail "),
                             QStringLiteral("Aktif"), QStringLiteral("TglMasuk"), QStringLiteral("Catatan")});
    // A code typed as a number, which has to reach the text column as "1001" without decimals.
    sheet.writeNumber(1, 0, 1001);
    sheet.writeText(1, 1, QStringLiteral("Baut 10mm"));
    sheet.writeText(1, 2, QStringLiteral("1.234,5"));
    sheet.writeText(1, 3, QStringLiteral("True"));
    // This row has a true date cell and the next one a date as text; both must give a date value.
    sheet.writeDate(1, 4, QDate(2024, 1, 31));
    sheet.writeText(1, 5, QStringLiteral("ignored"));

    sheet.writeText(2, 0, QStringLiteral("B002"));
    sheet.writeText(2, 1, QStringLiteral("Null"));
    sheet.writeNumber(2, 2, 2000.25);
    sheet.writeText(2, 3, QStringLiteral("False"));
    sheet.writeText(2, 4, QStringLiteral("15/02/2024"));
    // Row 3 of the data is blank and skipped; row 4 keeps its number.
    sheet.writeText(4, 0, QStringLiteral("B004"));
    // Words in an amount column, to give this row a problem.
    sheet.writeText(4, 2, QStringLiteral("lima ribu"));
    book.close();
    return path;
}

// The expected values in the tests below follow this order, with unmapped columns left out.
const std::vector<TargetColumn> itemTargets{
    {QStringLiteral("KodeBrg"), FieldType::String},     {QStringLiteral("NamaBrg"), FieldType::String},
    {QStringLiteral("HargaRetail"), FieldType::Currency}, {QStringLiteral("Aktif"), FieldType::Integer},
    {QStringLiteral("TglMasuk"), FieldType::Date},       {QStringLiteral("StockMin"), FieldType::Float},
};

TEST(ImportPlanTest, MapsByTitleIgnoringCaseAndReadsTypedRows)
{
    QTemporaryDir folder;
    dataexport::SourceFile file(writeItemWorkbook(folder.path()));
    EXPECT_EQ(file.sheetNames(), (QStringList{QStringLiteral("Notes"), QStringLiteral("Barang")}));
    const xlsx::SheetData sheet = file.sheet(1);

    ImportPlan plan(itemTargets);
    // Sets the mapping that insertColumns() and readRows() work from, so it has to run before
    // them.
    plan.matchByTitle(sheet);
    EXPECT_EQ(plan.sourceColumns(sheet),
              (QStringList{QStringLiteral("kodebrg"), QStringLiteral("NAMABRG"), QStringLiteral("HargaRetail"),
                           QStringLiteral("Aktif"), QStringLiteral("TglMasuk"), QStringLiteral("Catatan")}));
    // StockMin has no column in the file and is left to the table's default.
    EXPECT_EQ(plan.insertColumns(), (QStringList{QStringLiteral("KodeBrg"), QStringLiteral("NamaBrg"),
                                                 QStringLiteral("HargaRetail"), QStringLiteral("Aktif"),
                                                 QStringLiteral("TglMasuk")}));
    // A source of -1 means that no file column feeds the target.
    EXPECT_EQ(plan.sourceOf(QStringLiteral("StockMin")), -1);

    const std::vector<ImportRow> rows = plan.readRows(sheet);
    ASSERT_EQ(rows.size(), 3u);
    // Counts data rows from 1, so the titles are not included.
    EXPECT_EQ(rows[0].fileRow, 1);
    EXPECT_EQ(shown(rows[0].values), (QStringList{"text:1001", "text:Baut 10mm", "currency:1234.5", "int:1",
                                                  "date:2024-01-31"}));
    EXPECT_EQ(rows[0].problem, QString());
    EXPECT_EQ(rows[1].fileRow, 2);
    EXPECT_EQ(shown(rows[1].values),
              (QStringList{"text:B002", "null", "currency:2000.25", "int:0", "date:2024-02-15"}));
    // The blank row is dropped from the result but still counted, so the third entry is row 4. The
    // problem names cell C5 because cell references include the title row.
    EXPECT_EQ(rows[2].fileRow, 4);
    EXPECT_EQ(rows[2].problem, QStringLiteral("Column HargaRetail, cell C5: \"lima ribu\" is not a number"));

    // The preview reads only the first rows.
    EXPECT_EQ(plan.readRows(sheet, 1).size(), 1u);
}

TEST(ImportPlanTest, ChosenMappingAndSheetsWithoutTitles)
{
    QTemporaryDir folder;
    dataexport::SourceFile file(writeItemWorkbook(folder.path()));
    const xlsx::SheetData sheet = file.sheet(1);

    ImportPlan plan(itemTargets);
    // Set before matching, since it decides whether row 1 holds titles. Without titles nothing is
    // matched, and the file's columns are offered by letter.
    plan.firstRowTitles = false;
    plan.matchByTitle(sheet);
    EXPECT_EQ(plan.insertColumns(), QStringList());
    EXPECT_EQ(plan.sourceColumns(sheet).first(), QStringLiteral("A"));

    // Names in the file feed other columns when the user says so.
    plan.map(QStringLiteral("kodebrg"), 1);
    // Source columns are zero-based: 1 is column B and 5 is column F. The lower-case name in the
    // call above finds KodeBrg all the same.
    plan.map(QStringLiteral("NamaBrg"), 5);
    const std::vector<ImportRow> rows = plan.readRows(sheet, 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fileRow, 1);
    // With no title row, the first line of the sheet is read as data, so its titles appear as
    // values.
    EXPECT_EQ(shown(rows[0].values), (QStringList{"text:NAMABRG", "text:Catatan"}));
    EXPECT_EQ(shown(rows[1].values), (QStringList{"text:Baut 10mm", "text:ignored"}));
}

TEST(ImportPlanTest, ReadsCsvFilesInTheUsersFormat)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/items.csv");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The file starts with a UTF-8 byte-order mark, which must not become part of the first title,
    // or KodeBrg would not match. The second record ends in an empty field for the date.
    out.write("\xEF\xBB\xBFKodeBrg;NamaBrg;HargaRetail;Aktif;TglMasuk\r\n"
              "B001;\"Baut; \"\"galvanis\"\"\";1.234,5;True;31/01/2024\r\n"
              "B002;Obeng \xC3\xA9;Null;False;\r\n");
    // The content has to be on disk before SourceFile opens the same path.
    out.close();

    dataexport::SourceFile file(path);
    EXPECT_TRUE(file.isCsv());
    // A CSV file acts as a workbook with one sheet, named after the file without its extension.
    EXPECT_EQ(file.sheetNames(), QStringList{QStringLiteral("items")});
    ImportPlan plan(itemTargets);
    plan.matchByTitle(file.sheet(0));
    const std::vector<ImportRow> rows = plan.readRows(file.sheet(0));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(shown(rows[0].values), (QStringList{"text:B001", "text:Baut; \"galvanis\"", "currency:1234.5",
                                                  "int:1", "date:2024-01-31"}));
    // The text "Null" and the empty last field both become null, while the UTF-8 letter is
    // decoded.
    EXPECT_EQ(shown(rows[1].values),
              (QStringList{"text:B002", QStringLiteral("text:Obeng \u00e9"), "null", "int:0", "null"}));
}

TEST(ImportPlanTest, AnUnreadableAmountOrABlankCodeIsTheRowsProblemWithItsCell)
{
    const xlsx::SheetData sheet = dataexport::csvSheet(QStringLiteral("KodeBrg;NamaBrg;HargaRetail\n"
                                                                      "B001;Baut;930000000000000\n"
                                                                      "  ;Mur;10\n"
                                                                      "B003;Ring;1e400\n"
                                                                      ";Paku;5\n"
                                                                      "B005;Obeng;7\n"));
    // The limit in the message is the whole part of the largest Currency amount. 1e400 is beyond a
    // double as well, yet must be reported the same way.
    const QString beyond = QStringLiteral("Nilai melebihi batas perhitungan (\u00b1 922.337.203.685.477) ..!");
    ImportPlan plan(itemTargets);
    // A required column must have a value in each row; one made of spaces counts as blank, as the
    // second record shows.
    plan.required = {QStringLiteral("KodeBrg")};
    plan.matchByTitle(sheet);
    const std::vector<ImportRow> rows = plan.readRows(sheet);
    // The records without a code still hold other fields, so they are kept and reported rather
    // than skipped as blank lines.
    ASSERT_EQ(rows.size(), 5u);
    // One entry per record; an empty one means no problem. The cell's row is the data row plus one
    // for the titles, so record 2 is reported at A3. The last record must be unaffected by the
    // four before it.
    const QString expected[] = {
        QStringLiteral("Column HargaRetail, cell C2: 930000000000000: ") + beyond,
        QStringLiteral("Column KodeBrg, cell A3: KodeBrg tidak boleh kosong ..!"),
        QStringLiteral("Column HargaRetail, cell C4: 1e400: ") + beyond,
        QStringLiteral("Column KodeBrg, cell A5: KodeBrg tidak boleh kosong ..!"),
        QString(),
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].fileRow, int(r) + 1);
        EXPECT_EQ(rows[r].problem, expected[r]) << "row " << r + 1;
    }

    // A code left without a file column cannot be filled at all.
    plan.map(QStringLiteral("KodeBrg"), -1);
    // With no file column there is no cell to name, so the message gives only the column.
    EXPECT_EQ(plan.readRows(sheet, 1).at(0).problem,
              QStringLiteral("Column KodeBrg: Kolom KodeBrg belum dipilih dari file ..!"));
}

// Text a spreadsheet program or an editor may save, as records of fields,
// or the refusal that names what is wrong.
TEST(CsvTest, LineEndsQuotesAndEncodingsReadAsWrittenOrAreRefused)
{
    // A case expects either records or a refusal; the other one is left empty.
    struct Case {
        const char *what;
        QByteArray bytes;
        QList<QStringList> records;
        QString refusal;   // part of the message; empty when read
    };
    // A new encoder is made per call because the byte-order mark is written only at the start of
    // an encoder's output.
    const auto utf16 = [](QStringConverter::Encoding e, const QString &text) {
        QStringEncoder encoder(e, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(text));
    };
    const QString text = QStringLiteral("KodeBrg;NamaBrg\r\nB001;Obeng \u00e9\r\n");
    const QList<QStringList> read{{"KodeBrg", "NamaBrg"}, {"B001", QStringLiteral("Obeng \u00e9")}};
    const std::vector<Case> cases{
        {"lines ended by CR only", "KodeBrg;NamaBrg\rB001;Baut\rB002;Mur\r",
         {{"KodeBrg", "NamaBrg"}, {"B001", "Baut"}, {"B002", "Mur"}}, {}},
        {"a quote inside a field is a character", "B001;Pipa 1/2\" PVC;10\nB002;Mur;5\n",
         {{"B001", "Pipa 1/2\" PVC", "10"}, {"B002", "Mur", "5"}}, {}},
        {"UTF-16 little-endian with a byte-order mark", utf16(QStringConverter::Utf16LE, text), read, {}},
        {"UTF-16 big-endian with a byte-order mark", utf16(QStringConverter::Utf16BE, text), read, {}},
        {"a quote never closed", "KodeBrg;NamaBrg\nB001;Baut\nB002;\"Mur\nB003;Ring\n", {},
         QStringLiteral("Tanda kutip yang dibuka pada baris 3 tidak ditutup sampai akhir file ..!")},
        {"UTF-16 without a byte-order mark", QByteArray(utf16(QStringConverter::Utf16LE, text)).mid(2), {},
         QStringLiteral("bukan file teks CSV yang dapat dibaca ..!")},
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        // The cases share one path, so each write has to replace the content of the one before.
        const QString path = folder.filePath(QStringLiteral("case.csv"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        try {
            dataexport::SourceFile file(path);
            // Reached only if the file was accepted, which is wrong for a case that expects a
            // refusal.
            EXPECT_TRUE(c.refusal.isEmpty()) << c.what << ": read";
            const xlsx::SheetData sheet = file.sheet(0);
            QList<QStringList> records;
            // Rebuilds the records from the grid. An absent cell reads as an empty string, so a
            // short record would come back padded to the sheet's width.
            for (int r = 0; r < sheet.rowCount; ++r) {
                QStringList fields;
                for (int col = 0; col < sheet.columnCount; ++col)
                    fields << sheet.cell(r, col).value.toString();
                records << fields;
            }
            EXPECT_EQ(records, c.records) << c.what;
        } catch (const dataexport::Error &e) {
            // Fails both for a refusal that was not expected and for one with another message.
            EXPECT_TRUE(!c.refusal.isEmpty() && e.message().contains(c.refusal)) << c.what << ": " << e.what();
            EXPECT_TRUE(e.message().contains(path)) << c.what << ": " << e.what();
        }
    }
}

// Memory follows the cells present: a file of separators, or a workbook whose
// two cells lie a million rows apart, holds its few cells and no more.
TEST(ImportPlanTest, SheetsHoldOnlyTheCellsPresentWithinTheSameLimits)
{
    const int n = 3000;
    // The first line is 3000 separators and nothing else; 3000 lines with one field follow. A full
    // grid would need about nine million cells, but only 3000 have content.
    QString separators = QString(n, u';') + u'\n';
    for (int i = 0; i < n; ++i)
        separators += QStringLiteral("x%1\n").arg(i);
    const xlsx::SheetData csv = dataexport::csvSheet(separators);
    EXPECT_EQ(csv.cellCount(), n);
    EXPECT_EQ(csv.rowCount, n + 1);
    // Empty fields do not widen the sheet, so the separators leave it one column wide.
    EXPECT_EQ(csv.columnCount, 1);
    EXPECT_EQ(csv.cell(n, 0).value.toString(), QStringLiteral("x%1").arg(n - 1));
    // Asking for a cell outside the counted columns is allowed and gives an empty one.
    EXPECT_TRUE(csv.cell(0, n - 1).isEmpty());

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("far.xlsx"));
    xlsx::Workbook book(path);
    xlsx::Sheet &far = book.addSheet(QStringLiteral("Barang"));
    far.writeText(0, 0, QStringLiteral("KodeBrg"));
    // Indexes are zero-based, so this is cell T1000000.
    far.writeText(999999, 19, QStringLiteral("B001"));
    book.close();
    // The sheet is held by value, so it can be used after the temporary SourceFile is gone.
    const xlsx::SheetData sheet = dataexport::SourceFile(path).sheet(0);
    EXPECT_EQ(sheet.cellCount(), 2);
    EXPECT_EQ(xlsx::cellRef(sheet.lastRow(), sheet.lastColumn()), QStringLiteral("T1000000"));
    ImportPlan plan({{QStringLiteral("NamaBrg"), FieldType::String}});
    plan.map(QStringLiteral("NamaBrg"), 19);
    const std::vector<ImportRow> rows = plan.readRows(sheet);
    // The blank rows in between give no entries. The row found keeps its place in the file: sheet
    // row 1000000 less the title row is 999999.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fileRow, 999999);
    EXPECT_EQ(shown(rows[0].values), QStringList{"text:B001"});

    // A CSV line wider than a sheet is refused as a workbook's would be.
    try {
        // As many separators as a sheet has columns make one field too many: 16384 semicolons give
        // 16385 fields.
        dataexport::csvSheet(QString(xlsx::MaxColumns, u';') + QStringLiteral("x\n"));
        // Runs only if no error was thrown; without it an accepted line would pass the test
        // unnoticed.
        ADD_FAILURE() << "a line of 16385 columns was read";
    } catch (const dataexport::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Baris 1 berisi lebih dari 16384 kolom ..!"));
    }
}

TEST(ImportPlanTest, RefusesOldBinaryWorkbooksAndOtherFiles)
{
    QTemporaryDir folder;
    struct Case {
        QString name;
        QByteArray bytes;
        QString message;
    };
    const QString xlsMessage = QStringLiteral(
        "The file %1 is an Excel 97-2003 workbook (.xls), which this program cannot read.\nOpen it in the "
        "spreadsheet program, save it as an Excel workbook (.xlsx) and import that file.");
    // The length covers the eight leading bytes and the five characters of " rest".
    const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest", 13);
    // The second case has the same bytes under an .xlsx name and expects the same message, so the
    // content decides and not the extension.
    const std::vector<Case> cases{
        {QStringLiteral("old.xls"), ole, xlsMessage},
        {QStringLiteral("renamed.xlsx"), ole, xlsMessage},
        {QStringLiteral("notes.doc"), QByteArray("hello"),
         QStringLiteral("The file %1 is neither an Excel workbook (.xlsx) nor a CSV file (.csv).")},
    };
    for (const Case &c : cases) {
        const QString path = folder.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        try {
            // The refusal is expected from the constructor, before any sheet is asked for.
            dataexport::SourceFile file(path);
            ADD_FAILURE() << c.name.toStdString() << " was accepted";
        } catch (const dataexport::Error &e) {
            EXPECT_EQ(e.message(), c.message.arg(path)) << c.name.toStdString();
        }
    }
}

TEST(ImportPlanTest, ACsvExportImportsBackUnchanged)
{
    db::MemTable table;
    table.addField(QStringLiteral("KodeBrg"), FieldType::String);
    table.addField(QStringLiteral("NamaBrg"), FieldType::String);
    table.addField(QStringLiteral("HargaRetail"), FieldType::Currency);
    table.addField(QStringLiteral("Aktif"), FieldType::Integer);
    table.addField(QStringLiteral("TglMasuk"), FieldType::Date);
    // Raw amounts are ten-thousandths: 12345000 is 1234.5 and -5 is -0.0005, which needs all four
    // decimals to survive. The code " B002" has a leading blank that must not be trimmed. The
    // flags are qlonglong because shown() tags that type as "int", the type the import gives.
    const std::vector<QVariantList> written{
        {QStringLiteral("B001"), QStringLiteral("Baut; \"galvanis\""), QVariant::fromValue(Currency::fromRaw(12345000)),
         qlonglong(1), QDate(2024, 1, 31)},
        {QStringLiteral(" B002"), QVariant(), QVariant::fromValue(Currency::fromRaw(-5)), qlonglong(0), QVariant()},
    };
    // The values are set by position, so they have to follow the order in which the fields were
    // added.
    for (const QVariantList &row : written) {
        table.append();
        for (int i = 0; i < row.size(); ++i)
            table.field(i).setValue(row[i]);
        table.post();
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("round.csv"));
    dataexport::writeCsv(table, path);

    dataexport::SourceFile file(path);
    ImportPlan plan(itemTargets);
    plan.matchByTitle(file.sheet(0));
    const std::vector<ImportRow> rows = plan.readRows(file.sheet(0));
    // Stops here on a different count, since the loop uses the same index for both lists.
    ASSERT_EQ(rows.size(), written.size());
    // Comparing position by position works because the table's fields and itemTargets have the
    // same order and the unmatched StockMin is left out.
    for (size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(shown(rows[r].values), shown(written[r])) << "row " << r + 1;
}

TEST(CsvTest, SplitsQuotedFieldsAndGuessesTheSeparator)
{
    struct Case {
        QString text;
        QList<QStringList> records;
    };
    // The separator is not passed in but found from the text; with both a comma and a semicolon
    // present, as in the last case, the semicolon wins. Separators and line breaks inside quotes
    // belong to the field. A line end after the last record adds no empty record, yet a line with
    // only ";" is a record of two empty fields.
    const std::vector<Case> cases{
        {QStringLiteral("a;b\r\nc;d\r\n"), {{"a", "b"}, {"c", "d"}}},
        {QStringLiteral("a,b\nc,\"d,e\""), {{"a", "b"}, {"c", "d,e"}}},
        {QStringLiteral("a\tb\n"), {{"a", "b"}}},
        {QStringLiteral("\"line\nbreak\";\"say \"\"hi\"\"\"\n;\n"), {{"line\nbreak", "say \"hi\""}, {"", ""}}},
        {QStringLiteral("one,two;three\n"), {{"one,two", "three"}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dataexport::csv::parse(c.text), c.records) << c.text.toStdString();
}

TEST(CsvTest, QuotesOnlyWhereNeeded)
{
    // The leading blank is quoted so that it is not lost on reading. "1234,5" stays bare because
    // the separator here is a semicolon, and the empty last value leaves only the semicolon before
    // it.
    const QStringList values{"plain", "semi;colon", "say \"hi\"", "two\nlines", " padded", "1234,5", ""};
    EXPECT_EQ(dataexport::csv::record(values, u';'),
              QStringLiteral("plain;\"semi;colon\";\"say \"\"hi\"\"\";\"two\nlines\";\" padded\";1234,5;"));
}

TEST(FileFilterTest, PipeFiltersBecomeQtFiltersWithThePreselectedOneFirst)
{
    // Labels and patterns alternate between the pipes; a semicolon between patterns becomes a
    // space in Qt's form.
    const QString pipe = QStringLiteral("Excel 97 Files|*.xls|Excel 2007 Files|*.xlsx|Excel 97 - 2007 Files|*.xls;*.xlsx");
    EXPECT_EQ(dataexport::qtFileFilter(pipe),
              QStringLiteral("Excel 97 Files (*.xls);;Excel 2007 Files (*.xlsx);;Excel 97 - 2007 Files (*.xls *.xlsx)"));
    // The index is zero-based: 2 moves the third filter to the front, and the other two keep their
    // order.
    EXPECT_EQ(dataexport::qtFileFilter(pipe, 2),
              QStringLiteral("Excel 97 - 2007 Files (*.xls *.xlsx);;Excel 97 Files (*.xls);;Excel 2007 Files (*.xlsx)"));
    // The import uses the same three filters with the combined one first, and CSV is added at the
    // end.
    EXPECT_EQ(dataexport::importFileFilter(),
              QStringLiteral("Excel 97 - 2007 Files (*.xls *.xlsx);;Excel 97 Files (*.xls);;Excel 2007 Files "
                             "(*.xlsx);;CSV Files (*.csv)"));
}

} // namespace
