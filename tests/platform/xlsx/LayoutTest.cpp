#include "platform/xlsx/CellRef.h"
#include "platform/xlsx/Writer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

using namespace xlsx;

namespace {

// The XML of one part of a written workbook.
std::string part(const QString &path, const char *name)
{
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!zip)
        return {};
    std::string content;
    zip_stat_t st;
    if (zip_stat(zip, name, 0, &st) == 0) {
        if (zip_file_t *f = zip_fopen(zip, name, 0)) {
            content.resize(st.size);
            zip_fread(f, content.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_discard(zip);
    return content;
}

// How the written file styles one cell: bold or not, and its fill colour.
struct Look {
    bool bold = false;
    std::string fill;
    bool border = false;
};

Look lookOf(const pugi::xml_document &sheet, const pugi::xml_document &styles, const QString &ref)
{
    const std::string r = ref.toStdString();
    const pugi::xml_node cell = sheet.select_node(("//c[@r='" + r + "']").c_str()).node();
    const int s = cell.attribute("s").as_int(0);
    const pugi::xml_node root = styles.child("styleSheet");
    const pugi::xml_node xf = root.child("cellXfs").find_child([&, i = 0](pugi::xml_node) mutable { return i++ == s; });
    auto nth = [](pugi::xml_node list, int n) {
        return list.find_child([&, i = 0](pugi::xml_node) mutable { return i++ == n; });
    };
    Look look;
    look.bold = bool(nth(root.child("fonts"), xf.attribute("fontId").as_int()).child("b"));
    look.fill = nth(root.child("fills"), xf.attribute("fillId").as_int())
                    .child("patternFill").child("fgColor").attribute("rgb").value();
    look.border = bool(nth(root.child("borders"), xf.attribute("borderId").as_int()).child("left").attribute("style"));
    return look;
}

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

    const pugi::xml_node pane = sheetXml.select_node("//pane").node();
    EXPECT_STREQ(pane.attribute("state").value(), "frozen");
    EXPECT_STREQ(pane.attribute("ySplit").value(), "1");
    EXPECT_STREQ(pane.attribute("topLeftCell").value(), "A2");
    const pugi::xml_node col = sheetXml.select_node("//col[@min='1']").node();
    EXPECT_NEAR(col.attribute("width").as_double(), 12.7, 0.05);  // the library adds the cell padding
}

} // namespace
