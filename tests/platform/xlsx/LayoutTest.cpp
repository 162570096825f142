/*
 * Writes a small workbook through Workbook and Sheet, closes it, then unzips the stored XML parts
 * and checks them directly, so header style, banding, column width and frozen pane are judged by
 * what is in the file and not by Writer's own state.
 */
#include "platform/xlsx/CellRef.h"
#include "platform/xlsx/Writer.h"

#include <QFile>
#include <QTemporaryDir>

#include "support/Workbooks.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

using namespace xlsx;

namespace {

using testsupport::Look;
using testsupport::lookOf;
using testsupport::part;

TEST(Layout, HeaderBandsWidthsAndFrozenPanesReachTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("layout.xlsx"));
    Workbook book(file);
    Sheet &sheet = book.addSheet(QStringLiteral("Laporan"));
    sheet.writeHeaderRow(0, {QStringLiteral("Kode"), QStringLiteral("Jumlah")});
    sheet.setBandedRows(1, QColor(0xDD, 0xEE, 0xFF));
    CellFormat yellow;
    yellow.fill = QColor(0xFF, 0xFF, 0x00);
    for (int row = 1; row <= 4; ++row) {
        sheet.writeText(row, 0, QStringLiteral("K%1").arg(row));
        sheet.writeCurrency(row, 1, db::Currency::fromInteger(row * 1000), row == 4 ? yellow : CellFormat{});
    }
    sheet.setColumnWidth(0, 12);
    sheet.freezePanes(1, 0);
    // The parts are read back from disk below, so the workbook has to be closed first.
    book.close();

    pugi::xml_document sheetXml, styles;
    ASSERT_TRUE(sheetXml.load_string(part(file, "xl/worksheets/sheet1.xml").c_str()));
    ASSERT_TRUE(styles.load_string(part(file, "xl/styles.xml").c_str()));

    struct Case {
        const char *ref;
        bool bold;
        const char *fill;
        bool border;
    };
    // Banding starts at zero-based row 1 and leaves that first row plain: A2 plain, A3 filled, A4
    // plain, A5 filled. Fills are compared as alpha then RGB, so QColor(0xDD, 0xEE, 0xFF) becomes
    // FFDDEEFF.
    const Case cases[] = {
        {"A1", true, "", true},  {"B1", true, "", true},
        {"A2", false, "", false}, {"B2", false, "", false},
        {"A3", false, "FFDDEEFF", false}, {"B3", false, "FFDDEEFF", false},
        {"A4", false, "", false},
        {"A5", false, "FFDDEEFF", false}, {"B5", false, "FFFFFF00", false},  // its own fill wins
    };
    for (const Case &c : cases) {
        const Look look = lookOf(sheetXml, styles, QString::fromLatin1(c.ref));
        EXPECT_EQ(look.bold, c.bold) << c.ref;
        EXPECT_EQ(look.fill, c.fill) << c.ref;
        EXPECT_EQ(look.border, c.border) << c.ref;
    }

    // freezePanes(1, 0) keeps one row fixed, so the scrolling part begins at A2.
    const pugi::xml_node pane = sheetXml.select_node("//pane").node();
    EXPECT_STREQ(pane.attribute("state").value(), "frozen");
    EXPECT_STREQ(pane.attribute("ySplit").value(), "1");
    EXPECT_STREQ(pane.attribute("topLeftCell").value(), "A2");
    const pugi::xml_node col = sheetXml.select_node("//col[@min='1']").node();
    EXPECT_NEAR(col.attribute("width").as_double(), 12.7, 0.05);  // the library adds the cell padding
}

} // namespace
