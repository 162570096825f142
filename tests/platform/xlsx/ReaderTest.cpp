/*
 * Builds xlsx packages by hand from the XML strings below, zips them to a temporary file and reads
 * them with Reader, which lets the tests use markup that Writer might not produce. The good
 * package checks cell types, values and the used range; variants with a part replaced, removed or
 * cut short check that an Error names the file or the cell. The last three tests need no file:
 * they call the cell reference, serial date and number format functions directly.
 */
#include "platform/xlsx/CellRef.h"
#include "platform/xlsx/Error.h"
#include "platform/xlsx/Reader.h"
#include "platform/xlsx/SerialDate.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <string>

using namespace xlsx;

namespace {

using Parts = std::map<std::string, std::string>;

// Zips the given parts into `path`, as a spreadsheet program would store them.
void writeZip(const QString &path, const Parts &parts)
{
    // ZIP_TRUNCATE discards an archive already at this path, which matters where a test loop
    // writes the same file again. A failed ASSERT here leaves just this function, so the calling
    // test carries on.
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr) << "zip_open " << error;
    for (const auto &[name, content] : parts) {
        // The last argument 0 leaves the buffer owned by the map. libzip reads it no sooner than
        // zip_close, so `parts` must stay alive and unchanged until then.
        zip_source_t *source = zip_source_buffer(zip, content.data(), content.size(), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << zip_strerror(zip);
    }
    // The archive is written to disk here; until this succeeds there is nothing for Reader to
    // open.
    ASSERT_EQ(zip_close(zip), 0);
}

// Gives defaults by extension alone, with no override for the workbook or the sheets, so reading
// must not depend on such entries.
const char *ContentTypes = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
</Types>)";

const char *RootRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";

// Two sheets; the workbook's relationships use an absolute and a relative
// target, and the namespace prefixes differ from the usual ones.
const char *WorkbookXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<x:sheets><x:sheet name="Impor" sheetId="1" rel:id="rA"/><x:sheet name="Kosong" sheetId="2" rel:id="rB"/></x:sheets>
</x:workbook>)";

// "/xl/worksheets/data.xml" counts from the package root, while "worksheets/empty.xml" counts from
// the workbook's folder xl. The shared strings are stored as strings.xml instead of the usual
// sharedStrings.xml, so they have to be found through the relationship type and target.
const char *WorkbookRelsXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rA" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/data.xml"/>
<Relationship Id="rB" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/empty.xml"/>
<Relationship Id="rS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
<Relationship Id="rT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)";

// Entry 1 joins its runs to "Rich text", keeping the preserved space and dropping the phonetic
// text in rPh. In entry 2, _x000D_ decodes to a carriage return, and _x005F_ decodes to an
// underscore that must not be decoded again with what follows: the result ends in the literal
// _x0041_, not in "A".
const char *Strings = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t>Harga</t></si>
<si><r><rPr><b/></rPr><t xml:space="preserve">Rich </t></r><r><t>text</t></r><rPh><t>ignored</t></rPh></si>
<si><t>a_x000D_b_x005F_x0041_</t></si>
</sst>)";

// Style 0 General; 1 a custom date with quoted text and a colour; 2 a custom
// number whose quoted text holds date letters; 3 built-in 14; 4 built-in 22;
// 5 a custom time; 6 an escaped "d" only.
const char *Styles = R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts>
<numFmt numFmtId="164" formatCode="[Blue]dd&quot;-&quot;mm&quot;-&quot;yyyy"/>
<numFmt numFmtId="165" formatCode="#,##0 &quot;days&quot;;[Red]-#,##0"/>
<numFmt numFmtId="166" formatCode="hh:mm"/>
<numFmt numFmtId="167" formatCode="0\d"/>
</numFmts>
<cellXfs>
<xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="14"/><xf numFmtId="22"/><xf numFmtId="166"/><xf numFmtId="167"/>
</cellXfs>
</styleSheet>)";

// The third row has no number and follows row 3, so it is row 4; its second cell has no reference
// and follows B4, so it is C4. Row 5 is absent altogether. I4 has a style but no value, to show
// that such a cell does not widen the used range.
const char *SheetXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="2">
  <c r="B2" t="s"><v>0</v></c>
  <c r="C2" t="inlineStr"><is><t>Inline ü</t></is></c>
  <c r="D2" t="inlineStr"><is><r><t>In</t></r><r><t>line</t></r></is></c>
  <c r="E2" t="s"><v>1</v></c>
  <c r="F2" t="s"><v>2</v></c>
</row>
<row r="3">
  <c r="B3"><v>1500.5</v></c>
  <c r="C3" s="1"><v>45000</v></c>
  <c r="D3" s="2"><v>12</v></c>
  <c r="E3" s="3"><v>60</v></c>
  <c r="F3" s="3"><v>61</v></c>
  <c r="G3" s="3"><v>59</v></c>
</row>
<row>
  <c r="B4" t="b"><v>1</v></c>
  <c t="e"><v>#DIV/0!</v></c>
  <c r="D4" t="str"><f>UPPER("x")</f><v>X</v></c>
  <c r="E4"><f>1+1</f><v>2</v></c>
  <c r="F4" s="4"><v>45000.75</v></c>
  <c r="G4" s="5"><v>0.5</v></c>
  <c r="H4" s="6"><v>3</v></c>
  <c r="I4" s="1"/>
</row>
<row r="6"><c r="C6" t="d"><v>2023-05-17</v></c><c r="D6" t="d"><v>2023-05-17T08:30:00</v></c></row>
</sheetData></worksheet>)";

// Its one cell has a date style but no value, so the sheet must still count as empty.
const char *EmptySheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" s="1"/></row></sheetData></worksheet>)";

// Returns a new map on every call, so a test can replace or erase a part without changing what the
// other cases get.
Parts handMadeParts()
{
    return {
        {"[Content_Types].xml", ContentTypes},
        {"_rels/.rels", RootRels},
        {"xl/workbook.xml", WorkbookXml},
        {"xl/_rels/workbook.xml.rels", WorkbookRelsXml},
        {"xl/strings.xml", Strings},
        {"xl/styles.xml", Styles},
        {"xl/worksheets/data.xml", SheetXml},
        {"xl/worksheets/empty.xml", EmptySheet},
    };
}

// googletest constructs a new fixture for each test, so tests share no files. `dir` must stay
// declared before `file`, whose initialiser uses it.
class HandMade : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("hand.xlsx"));
};

TEST_F(HandMade, EveryKindOfCellIsReadWithItsType)
{
    writeZip(file, handMadeParts());
    Reader reader(file);
    EXPECT_EQ(reader.sheetNames(), (QStringList{QStringLiteral("Impor"), QStringLiteral("Kosong")}));

    // Without an argument the first sheet, "Impor", is read. Its range runs from B2 to H6: H comes
    // from H4, since the valueless I4 is left out, and 6 from the ISO dates in the last row.
    const SheetData s = reader.sheet();
    EXPECT_EQ(cellRef(s.firstRow, s.firstColumn), QStringLiteral("B2"));
    EXPECT_EQ(cellRef(s.lastRow(), s.lastColumn()), QStringLiteral("H6"));

    struct Expected {
        const char *ref;
        CellType type;
        QVariant value;
    };
    // The style decides whether a number is a date: 45000 is 15 March 2023 in C3, and 45000.75
    // adds 18 hours in F4. A time-only format also gives a DateTime, so 0.5 in G4 is noon on the
    // base day, 30 December 1899. For t="d" the text decides: with a T part it is a DateTime,
    // without one a Date. B5 is not in the file and reads as Empty.
    const Expected cases[] = {
        {"B2", CellType::Text, QStringLiteral("Harga")},
        {"C2", CellType::Text, QStringLiteral("Inline ü")},
        {"D2", CellType::Text, QStringLiteral("Inline")},
        {"E2", CellType::Text, QStringLiteral("Rich text")},
        {"F2", CellType::Text, QStringLiteral("a\rb_x0041_")},
        {"B3", CellType::Number, 1500.5},
        {"C3", CellType::Date, QDate(2023, 3, 15)},           // custom date format
        {"D3", CellType::Number, 12.0},                      // "days" is quoted text
        {"E3", CellType::Date, QDate(1900, 2, 28)},           // the 29 February that never was
        {"F3", CellType::Date, QDate(1900, 3, 1)},
        {"G3", CellType::Date, QDate(1900, 2, 28)},
        {"B4", CellType::Boolean, true},
        {"C4", CellType::Error, QStringLiteral("#DIV/0!")},   // placed after B4 without a reference
        {"D4", CellType::Text, QStringLiteral("X")},
        {"E4", CellType::Number, 2.0},
        {"F4", CellType::DateTime, QDateTime(QDate(2023, 3, 15), QTime(18, 0))},
        {"G4", CellType::DateTime, QDateTime(QDate(1899, 12, 30), QTime(12, 0))},
        {"H4", CellType::Number, 3.0},                       // an escaped d is literal text
        {"I4", CellType::Empty, QVariant()},                 // styled but without a value
        {"C6", CellType::Date, QDate(2023, 5, 17)},
        {"D6", CellType::DateTime, QDateTime(QDate(2023, 5, 17), QTime(8, 30))},
        {"B5", CellType::Empty, QVariant()},
    };
    for (const Expected &e : cases) {
        const Cell &c = s.cell(QString::fromLatin1(e.ref));
        EXPECT_EQ(c.type, e.type) << e.ref << " holds " << c.value.toString().toStdString();
        EXPECT_EQ(c.value, e.value) << e.ref << " holds " << c.value.toString().toStdString();
    }
    EXPECT_EQ(s.cell(QStringLiteral("D4")).formula, QStringLiteral("UPPER(\"x\")"));
    // `number` keeps the raw serial, which still tells E3 (60) from G3 (59) although both show 28
    // February 1900.
    EXPECT_EQ(s.cell(QStringLiteral("E3")).number, 60.0);

    EXPECT_TRUE(reader.sheet(QStringLiteral("Kosong")).isEmpty());
}

TEST_F(HandMade, BrokenWorkbooksRaiseAnErrorNamingTheFile)
{
    struct Case {
        const char *what;
        std::function<void(const QString &)> make;
        const char *messagePart;
    };
    // Builds a maker that writes the good package with one part replaced, or erased when `content`
    // is null. The returned lambda copies the two pointers, not the text, so pass string literals
    // or other strings that outlive the table.
    auto withPart = [](const char *name, const char *content) {
        return [=](const QString &path) {
            Parts parts = handMadeParts();
            if (content)
                parts[name] = content;
            else
                parts.erase(name);
            writeZip(path, parts);
        };
    };
    const Case cases[] = {
        {"missing file", [](const QString &) {}, "does not exist"},
        {"not a zip", [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("this is plain text, not a workbook");
         }, "not a zip archive"},
        {"truncated zip", [](const QString &p) {
             Parts parts = handMadeParts();
             writeZip(p, parts);
             // A zip archive keeps its central directory at the end, so cutting the file in half
             // removes it. The expected text is just the file name, which leaves the wording of
             // this error open.
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.resize(f.size() / 2);
         }, "hand.xlsx"},
        {"no workbook part", withPart("xl/workbook.xml", nullptr), "xl/workbook.xml"},
        {"malformed workbook", withPart("xl/workbook.xml", "<workbook><sheets>"), "not well-formed"},
    };
    for (const Case &c : cases) {
        // Every case starts without a file. The "missing file" maker does nothing, so this keeps
        // its result independent of its place in the table.
        QFile::remove(file);
        c.make(file);
        // Opening and reading are both inside the try, so a case passes whichever of the two
        // raises the Error.
        try {
            Reader reader(file);
            reader.sheet();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(file)) << c.what << ": " << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.messagePart))) << c.what << ": " << e.what();
        }
    }
}

TEST_F(HandMade, BrokenSheetsRaiseAnErrorNamingTheCell)
{
    struct Case {
        const char *sheet;
        const char *messagePart;
    };
    // In order: a shared string index of 99 where the table has three entries, a decimal comma in
    // a number, a column beyond the last one, XFD, and XML that breaks off. The first two must be
    // reported with sheet name and cell.
    const Case cases[] = {
        {R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>99</v></c></row></sheetData></worksheet>)", "Impor!A1"},
        {R"(<worksheet><sheetData><row r="1"><c r="C1"><v>1,5</v></c></row></sheetData></worksheet>)", "Impor!C1"},
        {R"(<worksheet><sheetData><row r="1"><c r="ZZZZ1"><v>1</v></c></row></sheetData></worksheet>)", "ZZZZ1"},
        {R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c>)", "not well-formed"},
    };
    for (const Case &c : cases) {
        Parts parts = handMadeParts();
        parts["xl/worksheets/data.xml"] = c.sheet;
        writeZip(file, parts);
        // Constructed outside the try because the workbook part is intact here: the error has to
        // come from reading the sheet, and a throw from the constructor would fail the test.
        Reader reader(file);
        try {
            reader.sheet(QStringLiteral("Impor"));
            ADD_FAILURE() << c.sheet << ": no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.messagePart))) << e.what();
        }
    }
}

TEST_F(HandMade, UnknownSheetIsAnError)
{
    writeZip(file, handMadeParts());
    Reader reader(file);
    EXPECT_THROW(reader.sheet(QStringLiteral("Nope")), Error);
    // Sheet indexes start at 0, so with two sheets 2 is the first one out of range.
    EXPECT_THROW(reader.sheet(2), Error);
}

TEST(CellRefs, ReferencesAndPositions)
{
    struct Case {
        const char *ref;
        int row;
        int column;
    };
    // Positions are zero-based, and the letters count in base 26 with A as 1 and no zero digit.
    // AB12 gives column 1*26 + 2 - 1 = 27 and row 11; ZZ gives 26*26 + 26 - 1 = 701, so AAA is
    // 702. XFD1048576 is the last cell of a sheet.
    const Case cases[] = {
        {"A1", 0, 0}, {"Z9", 8, 25}, {"AA10", 9, 26}, {"AB12", 11, 27}, {"AZ1", 0, 51},
        {"BA1", 0, 52}, {"ZZ1", 0, 701}, {"AAA1", 0, 702}, {"XFD1048576", 1048575, 16383},
    };
    for (const Case &c : cases) {
        const QString ref = QString::fromLatin1(c.ref);
        EXPECT_EQ(parseCellRef(ref), (CellPos{c.row, c.column})) << c.ref;
        // Lower case is accepted on input, while cellRef returns upper case.
        EXPECT_EQ(parseCellRef(ref.toLower()), (CellPos{c.row, c.column})) << c.ref;
        EXPECT_EQ(cellRef(c.row, c.column), ref);
    }
    EXPECT_EQ(parseCellRef(u"$C$7"), (CellPos{6, 2}));
    // Besides malformed text, this covers row 0, a leading zero, and the first column (XFE) and
    // first row (1048577) past the sheet's limits.
    for (const char *bad : {"", "A", "12", "A0", "A01", "XFE1", "A1048577", "1A", "A1B", "A-1", "AAAA1"})
        EXPECT_FALSE(parseCellRef(QString::fromLatin1(bad))) << bad;
}

TEST(SerialDates, The1900SystemAndItsLeapYearQuirk)
{
    struct Case {
        double serial;
        QDateTime expected;
    };
    // From 61 on, a serial counts days from 30 December 1899. Serials 1 to 59 land one day later
    // than that count, because the 1900 system includes a 29 February 1900 that did not exist; 60
    // stands for that day and falls on 28 February, like 59. Below 1 there is no shift, so 0.25 is
    // 06:00 on 30 December 1899.
    const Case cases[] = {
        {0.25, QDateTime(QDate(1899, 12, 30), QTime(6, 0))},
        {1, QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {59, QDateTime(QDate(1900, 2, 28), QTime(0, 0))},
        {60, QDateTime(QDate(1900, 2, 28), QTime(0, 0))},
        {61, QDateTime(QDate(1900, 3, 1), QTime(0, 0))},
        {36526, QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
        {45351.5, QDateTime(QDate(2024, 2, 29), QTime(12, 0))},
        {45000.999999999, QDateTime(QDate(2023, 3, 16), QTime(0, 0))},  // rounds to midnight
        {2958465, QDateTime(QDate(9999, 12, 31), QTime(0, 0))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dateTimeFromSerial(c.serial), c.expected) << c.serial;
    // The 1904 system starts at serial 0 and needs no leap year correction: 1461 is 4*365 + 1
    // days, exactly four years later.
    EXPECT_EQ(dateFromSerial(0, DateSystem::Excel1904), QDate(1904, 1, 1));
    EXPECT_EQ(dateFromSerial(1461, DateSystem::Excel1904), QDate(1908, 1, 1));
    // Out-of-range serials give an empty result instead of a clamped date; 2958466 is one day past
    // 31 December 9999.
    EXPECT_FALSE(dateTimeFromSerial(-1));
    EXPECT_FALSE(dateTimeFromSerial(2958466));
}

TEST(SerialDates, DateFormatsAreRecognised)
{
    struct Case {
        int id;
        const char *code;
        bool date;
        bool time;
    };
    // `date` is also true for pure time formats such as [h]:mm:ss. Low ids are recognised with an
    // empty code, while for 164 the code decides. Letters in quotes, after a backslash or in a
    // colour such as [Red] do not count, but the h in [h] does.
    const Case cases[] = {
        {14, "", true, false}, {22, "", true, true}, {45, "", true, true}, {2, "0.00", false, false},
        {164, "dd/mm/yyyy", true, false}, {164, "DD-MMM-YY", true, false},
        {164, "dd/mm/yyyy hh:mm", true, true}, {164, "[$-421]d mmmm yyyy", true, false},
        {164, "#,##0.00", false, false}, {164, "#,##0\" days\"", false, false},
        {164, "[Red]#,##0;[Blue]-#,##0", false, false}, {164, "0\\h", false, false},
        {164, "General", false, false}, {164, "[h]:mm:ss", true, true},
    };
    for (const Case &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(isDateFormat(c.id, code), c.date) << c.id << " " << c.code;
        // The `time` column is checked just for date formats, so its value in the other rows has
        // no effect.
        if (c.date) {
            EXPECT_EQ(isTimeFormat(c.id, code), c.time) << c.id << " " << c.code;
        }
    }
}

} // namespace
