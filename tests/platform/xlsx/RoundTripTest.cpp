/*
 * Writes workbooks through Workbook and Sheet, reads them back through Reader and compares cells,
 * so writer and reader are checked against each other rather than against a stored sample. The
 * RoundTrip fixture gives each test a temporary folder for its file. A book reaches the disk
 * through close(), so the reading tests close it inside a block of its own before they open the
 * Reader. The remaining tests cover what must not produce a file: a book dropped without close(),
 * refused names, cells and texts, and a missing target folder, where the message of the thrown
 * Error is checked.
 */
#include "platform/xlsx/Error.h"
#include "platform/xlsx/Reader.h"
#include "platform/xlsx/Writer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace xlsx;

namespace {

// Shows the type as its enum number, because it serves failure messages and CellType has no text
// form here.
QString describe(const Cell &c)
{
    return QStringLiteral("type %1 value %2").arg(int(c.type)).arg(c.value.toString());
}

class RoundTrip : public ::testing::Test {
protected:
    // A member of the fixture, so each test gets a new folder, which is deleted with its files
    // when the fixture goes.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

TEST_F(RoundTrip, TypedCellsOfSeveralSheetsReadBackAsWritten)
{
    const QString file = path(QStringLiteral("export.xlsx"));
    {
        Workbook book(file);
        Sheet &items = book.addSheet(QStringLiteral("Barang"));
        items.writeHeaderRow(0, {QStringLiteral("Kode"), QStringLiteral("Nama"), QStringLiteral("Qty"),
                                 QStringLiteral("Harga"), QStringLiteral("Tanggal"), QStringLiteral("Aktif")});
        // The pane, widths and banding are not read back. They are set so that the cells are shown
        // to survive beside them.
        items.freezePanes(1, 0);
        items.setColumnWidth(1, 30);
        items.setColumnWidths(2, 5, 14);
        items.setBandedRows(1, QColor(0xDD, 0xEE, 0xFF));
        CellFormat qty;
        qty.numberFormat = QStringLiteral("#,##0");
        qty.border = true;
        items.writeText(1, 0, QStringLiteral("B-001"));
        items.writeText(1, 1, QStringLiteral("Kopi Arabika «Gayo» – 250 g, café, 日本"));
        items.writeNumber(1, 2, 1500, qty);
        // The raw value counts ten-thousandths. All four decimals must come back in D2, although
        // its number format shows two.
        items.writeCurrency(1, 3, db::Currency::fromRaw(12345678));  // 1234.5678
        items.writeDate(1, 4, QDate(2024, 2, 29));
        items.writeBoolean(1, 5, true);
        // Row 2 leaves the name and the date empty.
        items.write(2, 0, QStringLiteral("B-002"));
        // write() takes a QVariant and picks the cell type from what it holds: a double and a
        // Currency become numbers, a bool becomes a boolean.
        items.write(2, 2, -2.75);
        items.write(2, 3, QVariant::fromValue(db::Currency::fromInteger(-40)));
        // An invalid QVariant must read back like a cell never written: E3 and B3 are both
        // expected to be Empty.
        items.write(2, 4, QVariant());
        items.write(2, 5, false);
        // Excel's day count includes a 29 February 1900 that never existed. 1 March 1900 is
        // therefore day 61 and 1 January 1900 day 1, so these two dates lie on either side of the
        // place where the conversion shifts by one.
        items.writeDateTime(3, 4, QDateTime(QDate(1900, 3, 1), QTime(13, 45, 30)));
        CellFormat longDate;
        longDate.numberFormat = QStringLiteral("d mmm yyyy");
        items.writeDate(4, 4, QDate(1900, 1, 1), longDate);

        Sheet &notes = book.addSheet(QStringLiteral("Catatan Ω"));
        notes.writeText(5, 2, QStringLiteral("  leading and trailing spaces  "));
        // Two traps of the file format. XML parsers turn a bare \r\n into \n, and _x0041_ is the
        // format's own escape for the letter A, so without escaping by the writer the text would
        // come back changed.
        notes.writeText(6, 3, QStringLiteral("line one\r\nline two\ttab_x0041_"));
        EXPECT_EQ(book.close(), file);
    }

    Reader reader(file);
    EXPECT_EQ(reader.sheetNames(), (QStringList{QStringLiteral("Barang"), QStringLiteral("Catatan Ω")}));

    // Without an argument the first sheet is read.
    const SheetData items = reader.sheet();
    EXPECT_EQ(items.name, QStringLiteral("Barang"));
    EXPECT_EQ(items.firstRow, 0);
    EXPECT_EQ(items.firstColumn, 0);
    // Rows and columns count from 0, so the last row 4 is the one that E5 names.
    EXPECT_EQ(items.lastRow(), 4);
    EXPECT_EQ(items.lastColumn(), 5);

    struct Expected {
        const char *ref;
        CellType type;
        QVariant value;
    };
    // References are one-based where the writes above are zero-based: E4 is row 3, column 4.
    const Expected cases[] = {
        {"A1", CellType::Text, QStringLiteral("Kode")},
        {"F1", CellType::Text, QStringLiteral("Aktif")},
        {"A2", CellType::Text, QStringLiteral("B-001")},
        {"B2", CellType::Text, QStringLiteral("Kopi Arabika «Gayo» – 250 g, café, 日本")},
        {"C2", CellType::Number, 1500.0},
        {"D2", CellType::Number, 1234.5678},
        {"E2", CellType::Date, QDate(2024, 2, 29)},
        {"F2", CellType::Boolean, true},
        {"A3", CellType::Text, QStringLiteral("B-002")},
        {"B3", CellType::Empty, QVariant()},
        {"C3", CellType::Number, -2.75},
        {"D3", CellType::Number, -40.0},
        {"E3", CellType::Empty, QVariant()},
        {"F3", CellType::Boolean, false},
        {"E4", CellType::DateTime, QDateTime(QDate(1900, 3, 1), QTime(13, 45, 30))},
        {"E5", CellType::Date, QDate(1900, 1, 1)},
        {"A5", CellType::Empty, QVariant()},
    };
    for (const Expected &e : cases) {
        const Cell &c = items.cell(QString::fromLatin1(e.ref));
        EXPECT_EQ(c.type, e.type) << e.ref << ": " << describe(c).toStdString();
        EXPECT_EQ(c.value, e.value) << e.ref << ": " << describe(c).toStdString();
    }
    // C2 keeps the format it was given. D2 and E2 were written without one, so they show the
    // defaults of writeCurrency and writeDate.
    EXPECT_EQ(items.cell(QStringLiteral("C2")).numberFormat, QStringLiteral("#,##0"));
    EXPECT_EQ(items.cell(QStringLiteral("D2")).numberFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(items.cell(QStringLiteral("E2")).numberFormat, QStringLiteral("dd/mm/yyyy"));
    // The stored day number itself, which a date compared after conversion both ways would not pin
    // down.
    EXPECT_EQ(items.cell(QStringLiteral("E5")).number, 1.0);

    // Sheet lookup ignores case, also outside ASCII: ω finds Ω.
    const SheetData notes = reader.sheet(QStringLiteral("catatan ω"));
    EXPECT_EQ(notes.firstRow, 5);
    EXPECT_EQ(notes.firstColumn, 2);
    EXPECT_EQ(notes.cell(5, 2).value, QStringLiteral("  leading and trailing spaces  "));
    EXPECT_EQ(notes.cell(6, 3).value, QStringLiteral("line one\r\nline two\ttab_x0041_"));
    // A cell outside the used range, which begins at row 5, column 2, is empty rather than an
    // error.
    EXPECT_TRUE(notes.cell(0, 0).isEmpty());
}

TEST_F(RoundTrip, TheProgramsNoDateIsAnEmptyCell)
{
    // Day zero at midnight is what the documents store for "not set"
    // (TglBatal of a sale never cancelled); other dates stay dates.
    const QDateTime noDate(QDate(1899, 12, 30), QTime(0, 0));
    const QString file = path(QStringLiteral("nodate.xlsx"));
    {
        Workbook book(file);
        Sheet &s = book.addSheet(QStringLiteral("Jual"));
        // The typed calls and the QVariant ones must agree, so "no date" goes through all four.
        s.writeDate(0, 0, noDate.date());
        s.writeDateTime(0, 1, noDate);
        s.write(0, 2, QVariant(noDate));
        s.write(0, 3, QVariant(noDate.date()));
        s.write(0, 4, QVariant(QDateTime(QDate(2026, 12, 1), QTime(0, 0))));
        book.close();
    }
    const SheetData sheet = Reader(file).sheet(0);
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(sheet.cell(0, c).isEmpty()) << "column " << c << ": " << describe(sheet.cell(0, c)).toStdString();
    // Midnight does not turn a date with time into a plain date; the cell keeps the type it was
    // written with.
    EXPECT_EQ(sheet.cell(0, 4).type, CellType::DateTime);
    EXPECT_EQ(sheet.cell(0, 4).value.toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
}

TEST_F(RoundTrip, WorkbookDroppedWithoutCloseLeavesNoFile)
{
    const QString file = path(QStringLiteral("dropped.xlsx"));
    {
        Workbook book(file);
        book.addSheet(QStringLiteral("Data")).writeText(0, 0, QStringLiteral("x"));
    }
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(RoundTrip, RefusedWritesNameTheReason)
{
    struct Case {
        const char *what;
        std::function<void(Workbook &)> act;
        const char *messagePart;
    };
    // Each value lies past its limit: 32 characters where 31 are allowed, row MaxRows when rows
    // count from 0, 40,000 characters where an Excel cell holds 32,767.
    const Case cases[] = {
        {"sheet name with a slash", [](Workbook &b) { b.addSheet(QStringLiteral("a/b")); }, "a/b"},
        {"sheet name too long", [](Workbook &b) { b.addSheet(QString(32, u'x')); }, "31"},
        {"sheet name used twice",
         [](Workbook &b) {
             b.addSheet(QStringLiteral("Data"));
             // This second call is the one that must throw.
             b.addSheet(QStringLiteral("Data"));
         },
         "Data"},
        {"cell beyond the last row",
         [](Workbook &b) { b.addSheet(QStringLiteral("S")).writeNumber(MaxRows, 0, 1); }, "outside"},
        {"text longer than a cell holds",
         [](Workbook &b) { b.addSheet(QStringLiteral("S")).writeText(0, 0, QString(40000, u'x')); }, "S\", cell A1"},
    };
    for (const Case &c : cases) {
        // A new book for each case, so a sheet added by one case cannot clash with the same name
        // in the next.
        Workbook book(path(QStringLiteral("refused.xlsx")));
        try {
            c.act(book);
            // Reached when nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.messagePart))) << c.what << ": " << e.what();
        }
    }
}

TEST_F(RoundTrip, CloseIntoMissingFolderNamesTheFolder)
{
    const QString file = path(QStringLiteral("no/such/folder/out.xlsx"));
    // The constructor and the write stand outside the try block: a missing folder must not be
    // reported before close().
    Workbook book(file);
    book.addSheet(QStringLiteral("S")).writeText(0, 0, QStringLiteral("x"));
    try {
        book.close();
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("does not exist"))) << e.what();
        EXPECT_TRUE(e.message().contains(file)) << e.what();
    }
}

} // namespace
