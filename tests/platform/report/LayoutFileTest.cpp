/*
 * Checks that layout text drives pagination, that faulty text is reported with its file name and
 * line, and that a layout file in a folder takes the place of the layout passed in. The first test
 * feeds one MemTable through parseLayout and Engine::paginate and reads the printed texts back
 * from the pages. The error cases form a table of text and expected message, run one by one
 * through parseLayout. The last test calls loadLayout on a temporary folder, first empty and then
 * holding a file.
 */
#include "platform/db/MemTable.h"
#include "platform/report/Engine.h"
#include "platform/report/Error.h"
#include "platform/report/LayoutFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using namespace report;

namespace {

// The stock list of docs/report-layouts.md.
const char *const stockLayout = R"rtm(# Stock by warehouse and item group
report LapStok
pipeline main
page paper=100x100 continuous margins=10,10,10,10

band title height=0
  text name=Judul rect=0,0,60,5 text="LAPORAN STOK" size=12 bold align=center
band pageHeader height=10
  expression name=Hal rect=0,0,60,5 source="'Halaman ' & page() & ' dari ' & pageCount()"
  sum name=Pindahan rect=60,0,20,5 source=Nilai reset=group:Gudang format="#,##0" align=right

group Gudang key=Gudang newPage restartPageNumbers repeatHeader
group Grup key=Grup repeatHeader

band groupHeader Gudang height=5
  expression name=NamaGudang rect=0,0,60,5 source="'Gudang ' & Gudang"
band groupHeader Grup height=5
  field name=NamaGrup rect=0,0,40,5 source=Grup
band detail height=5
  field name=Kode rect=0,0,20,5 source=Kode
  field name=Nilai rect=20,0,30,5 source=Nilai format="#,##0.00" align=right
  line rect=0,5,80,0 pen=0.1
band groupFooter Grup height=5
  sum name=TotalGrup rect=50,0,30,5 source=Nilai reset=group:Grup format="#,##0"
band groupFooter Gudang height=5
  sum name=TotalGudang rect=50,0,30,5 source=Nilai reset=group:Gudang format="#,##0"
band summary height=5
  sum name=GrandTotal rect=50,0,30,5 source=Nilai format="#,##0"
band pageFooter height=10
  sum name=Dipindahkan rect=50,0,30,5 source=Nilai reset=group:Gudang format="#,##0"
  box rect=0,0,80,10
)rtm";

TEST(LayoutFile, AFileLayoutPrintsLikeTheBuiltInOne)
{
    db::MemTable t;
    t.addField(QStringLiteral("Gudang"), db::FieldType::String);
    t.addField(QStringLiteral("Grup"), db::FieldType::String);
    t.addField(QStringLiteral("Kode"), db::FieldType::String);
    t.addField(QStringLiteral("Nilai"), db::FieldType::Currency);
    // Rows 0 to 11 are G1/A, 12 and 13 are G1/B, 14 and 15 are G2/A, so Grup returns to A under a
    // new Gudang. Nilai is 1000 times the row number counted from one, so a running sum tells
    // which rows it covers.
    for (int i = 0; i < 16; ++i) {
        t.append();
        t.field(QStringLiteral("Gudang")).setValue(i < 14 ? "G1" : "G2");
        t.field(QStringLiteral("Grup")).setValue(i < 12 || i >= 14 ? "A" : "B");
        t.field(QStringLiteral("Kode")).setValue(QStringLiteral("B%1").arg(i));
        t.field(QStringLiteral("Nilai")).setValue(db::Currency::fromInteger((i + 1) * 1000));
        t.post();
    }
    Data data;
    data.setPipeline(QStringLiteral("main"), t);

    const Layout layout = parseLayout(QString::fromUtf8(stockLayout), QStringLiteral("LapStok.rtm"));
    const Document doc = Engine::paginate(layout, data);

    // The 100 mm page leaves 60 mm between page header and footer, room for twelve bands of 5 mm.
    // Page one takes two group headers and rows 0 to 9. Page two repeats both headers and closes
    // G1 with rows 10 to 13. G2 starts page three through newPage.
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_THAT(doc.pages[1].rows(), ElementsAre(10, 11, 12, 13));
    QStringList pageTexts, carried;
    for (const Page &p : doc.pages) {
        pageTexts << p.bandsOf(BandKind::PageHeader).front()->text(QStringLiteral("Hal"));
        carried << p.bandsOf(BandKind::PageFooter).front()->text(QStringLiteral("Dipindahkan"));
    }
    // restartPageNumbers counts pages within a Gudang, so pageCount() is 2 for G1 and 1 for G2
    // although the document has three pages.
    EXPECT_THAT(pageTexts, ElementsAre("Halaman 1 dari 2", "Halaman 2 dari 2", "Halaman 1 dari 1"));
    // The footer sum runs on across pages until Gudang changes: rows 0 to 9 give 55.000, rows 0 to
    // 13 give 105.000, and the last page starts again with 15.000 + 16.000.
    EXPECT_THAT(carried, ElementsAre("55.000", "105.000", "31.000"));
    const PlacedItem *title = doc.pages[0].bandsOf(BandKind::Title).front()->item(QStringLiteral("Judul"));
    // Must stop the test on null, as the lines below dereference the pointer.
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->font.bold);
    EXPECT_EQ(title->align, Align::Center);
    EXPECT_DOUBLE_EQ(title->font.pointSize, 12);
}

struct BadLayout {
    const char *text;
    const char *message;
};

class BadLayoutTest : public ::testing::TestWithParam<BadLayout> {};

TEST_P(BadLayoutTest, TheErrorNamesTheLine)
{
    try {
        parseLayout(QString::fromUtf8(GetParam().text), QStringLiteral("LapX.rtm"));
        // Reached only when parseLayout accepts the text; without it such a case would pass.
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message().toStdString(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayoutTest,
    ::testing::Values(
        BadLayout{"report X\n\nband detail height=5\n  text rect=0,0,5\n",
                  "LapX.rtm, line 4: rect takes 4 numbers separated by commas"},
        BadLayout{"band groupHeader Gudang height=5\n", "LapX.rtm, line 1: no group \"Gudang\""},
        BadLayout{"# a comment\ntext name=A\n", "LapX.rtm, line 2: an element must follow a band line"},
        BadLayout{"band detail height=5\n  text text=\"open\n", "LapX.rtm, line 2: unterminated quoted value"},
        BadLayout{"band detail height=5\n  circle rect=0,0,1,1\n", "LapX.rtm, line 2: unknown statement \"circle\""},
        BadLayout{"band summary height=5\n  sum reset=group:Gudang\n",
                  "LapX.rtm, line 2: no group \"Gudang\""},
        BadLayout{"page paper=b5\n", "LapX.rtm, line 1: paper is a4, letter, halfletter or WIDTHxHEIGHT in mm"}));

TEST(LayoutFile, AFileInTheFolderReplacesTheBuiltInLayout)
{
    Layout builtIn;
    builtIn.name = QStringLiteral("built-in");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // With no LapStok.rtm in the folder, loadLayout hands back its first argument.
    EXPECT_EQ(loadLayout(builtIn, dir.path(), QStringLiteral("LapStok")).name, "built-in");

    QFile file(dir.filePath(QStringLiteral("LapStok.rtm")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("report from-file\npage paper=halfletter orientation=landscape\n");
    // Closing flushes the buffer, so loadLayout finds the whole text on disk.
    file.close();
    const Layout loaded = loadLayout(builtIn, dir.path(), QStringLiteral("LapStok"));
    EXPECT_EQ(loaded.name, "from-file");
    EXPECT_EQ(loaded.page.orientation, Orientation::Landscape);
    // Landscape puts the long side of the half letter sheet across, hence 215.9 mm and not 139.7
    // mm.
    EXPECT_DOUBLE_EQ(loaded.page.pageSize().width(), 215.9);
}

} // namespace
