/*
 * Checks how the report engine turns a layout and its data into pages of placed bands. Small
 * helpers build elements and bands, and a stock report fixture adds groups, running totals and
 * page numbers whose results can be worked out by hand. Engine::paginate lays out the whole
 * document at once, while LazyPages lays out pages on demand and must give the same ones. Later
 * tests use small layouts of their own for sub-reports, key matching, field lookup, growing bands
 * and errors. Most checks read the placed bands back as texts, so the expected values also fix the
 * number and date formats.
 */
#include "platform/db/MemTable.h"
#include "platform/report/Engine.h"
#include "platform/report/Error.h"
#include "platform/report/LayoutFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using db::Currency;
using db::FieldType;
using ::testing::ElementsAre;
using namespace report;

namespace {

// The kind stays at Element's default, and value is the text to be printed, not the name of a
// column.
Element text(const QString &name, const QString &value, QRectF rect = {0, 0, 60, 5})
{
    Element e;
    e.name = name;
    e.text = value;
    e.rect = rect;
    return e;
}

Element field(const QString &name, const QString &source, const QString &format = {})
{
    Element e;
    e.kind = ElementKind::Field;
    e.name = name;
    e.source = source;
    e.format = format;
    e.rect = {0, 0, 40, 5};
    return e;
}

// Built like a field, but source is a formula to be worked out, such as 'Gudang ' & Gudang,
// instead of a column name.
Element expression(const QString &name, const QString &source, const QString &format = {})
{
    Element e = field(name, source, format);
    e.kind = ElementKind::Expression;
    return e;
}

// The reset decides when the total starts again from zero, and group names the group for
// SumReset::Group; the other resets leave it empty. The comma in the pattern is the thousands
// mark, which prints as a dot, so 55000 reads 55.000.
Element sum(const QString &name, const QString &source, SumReset reset, const QString &group = {})
{
    Element e = field(name, source, QStringLiteral("#,##0"));
    e.kind = ElementKind::Sum;
    e.reset = reset;
    e.resetGroup = group;
    return e;
}

Band band(double height, std::vector<Element> elements)
{
    Band b;
    b.height = height;
    b.elements = std::move(elements);
    return b;
}

// The sub-report of the pipeline "lines", keyed on `key` on both sides.
SubReport linesOf(const QString &key, Band detail)
{
    SubReport sub;
    sub.pipeline = QStringLiteral("lines");
    sub.masterKey = key;
    sub.detailKey = key;
    sub.detail = std::move(detail);
    return sub;
}

// A stock list by warehouse and item group on 100 mm pages with 10 mm
// margins: a 10 mm page header and footer leave 60 mm, twelve 5 mm bands,
// for the body of each page.
class StockReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.addField(QStringLiteral("Gudang"), FieldType::String);
        table.addField(QStringLiteral("Grup"), FieldType::String);
        table.addField(QStringLiteral("Kode"), FieldType::String);
        table.addField(QStringLiteral("Nilai"), FieldType::Currency);

        layout.name = QStringLiteral("LapStok");
        layout.page = PageSetup::continuousPaper(100, 100);
        // A height of 0 lets the title be placed without taking room, which keeps the count of
        // twelve bands on page 1 true. A test that needs a visible title sets its own height.
        layout.title = band(0, {text(QStringLiteral("Judul"), QStringLiteral("LAPORAN STOK"))});
        layout.pageHeader = band(10, {
            expression(QStringLiteral("Hal"), QStringLiteral("'Halaman ' & page() & ' dari ' & pageCount()")),
            sum(QStringLiteral("Pindahan"), QStringLiteral("Nilai"), SumReset::Group, QStringLiteral("Gudang")),
        });
        Group warehouse;
        warehouse.name = QStringLiteral("Gudang");
        warehouse.key = QStringLiteral("Gudang");
        warehouse.header = band(5, {expression(QStringLiteral("NamaGudang"), QStringLiteral("'Gudang ' & Gudang"))});
        warehouse.footer = band(5, {sum(QStringLiteral("TotalGudang"), QStringLiteral("Nilai"), SumReset::Group,
                                        QStringLiteral("Gudang"))});
        // These three switches drive the paging tests: a warehouse opens a page, its pages count
        // from 1, and its header is printed again where it runs on. The item group below has only
        // the repeat, so it can open in the middle of a page.
        warehouse.newPage = true;
        warehouse.restartPageNumbers = true;
        warehouse.repeatHeader = true;
        Group itemGroup;
        itemGroup.name = QStringLiteral("Grup");
        itemGroup.key = QStringLiteral("Grup");
        itemGroup.header = band(5, {field(QStringLiteral("NamaGrup"), QStringLiteral("Grup"))});
        itemGroup.footer = band(5, {sum(QStringLiteral("TotalGrup"), QStringLiteral("Nilai"), SumReset::Group,
                                        QStringLiteral("Grup"))});
        itemGroup.repeatHeader = true;
        layout.groups = {warehouse, itemGroup};
        layout.detail = band(5, {
            field(QStringLiteral("Kode"), QStringLiteral("Kode")),
            field(QStringLiteral("Nilai"), QStringLiteral("Nilai"), QStringLiteral("#,##0.00")),
            sum(QStringLiteral("Saldo"), QStringLiteral("Nilai"), SumReset::Group, QStringLiteral("Gudang")),
        });
        layout.summary = band(5, {sum(QStringLiteral("GrandTotal"), QStringLiteral("Nilai"), SumReset::Report)});
        layout.pageFooter = band(10, {
            sum(QStringLiteral("Dipindahkan"), QStringLiteral("Nilai"), SumReset::Group, QStringLiteral("Gudang")),
            sum(QStringLiteral("TotalHalaman"), QStringLiteral("Nilai"), SumReset::Page),
        });
        // The table has no rows yet. Those that addRows() appends later are still found, because
        // the pipeline reads the table itself and not a copy taken here.
        data.setPipeline(QStringLiteral("main"), table);
    }

    // Row i is worth (i + 1) thousand.
    void addRows(const QString &warehouse, const QString &group, int count)
    {
        for (int i = 0; i < count; ++i) {
            // Taken before the append and counted over the whole table, so the numbering runs on
            // from call to call. After a first call with 12 rows, the second starts at row 12 with
            // code B12 and the value 13000.
            const int row = table.recordCount();
            table.append();
            table.field(QStringLiteral("Gudang")).setValue(warehouse);
            table.field(QStringLiteral("Grup")).setValue(group);
            table.field(QStringLiteral("Kode")).setValue(QStringLiteral("B%1").arg(row, 2, 10, QLatin1Char('0')));
            table.field(QStringLiteral("Nilai")).setValue(Currency::fromInteger((row + 1) * 1000));
            table.post();
        }
    }

    // Gives one text for each band of the kind on the page. A page without such a band gives an
    // empty list, and several bands give several entries.
    static QStringList texts(const Page &page, BandKind kind, const QString &item)
    {
        QStringList out;
        for (const PlacedBand *b : page.bandsOf(kind))
            out << b->text(item);
        return out;
    }

    // The outer index is the page and the inner values are row numbers, both from zero. A lost,
    // doubled or misplaced row shows up in one comparison.
    static std::vector<std::vector<int>> detailRowsByPage(const Document &doc)
    {
        std::vector<std::vector<int>> out;
        for (const Page &p : doc.pages)
            out.push_back(p.rows(BandKind::Detail));
        return out;
    }

    db::MemTable table;
    Layout layout;
    Data data;
};

// Warehouse G1: group A rows 0-11, group B rows 12-13; warehouse G2: group A
// rows 14-15. Page 1 fills with the two headers and rows 0-9.
class StockReportPaged : public StockReport {
protected:
    void SetUp() override
    {
        StockReport::SetUp();
        addRows(QStringLiteral("G1"), QStringLiteral("A"), 12);
        addRows(QStringLiteral("G1"), QStringLiteral("B"), 2);
        addRows(QStringLiteral("G2"), QStringLiteral("A"), 2);
        // The rows must be in the table before this call, since the document holds what was laid
        // out and does not follow later changes.
        doc = Engine::paginate(layout, data);
    }
    Document doc;
};

TEST_F(StockReportPaged, RowsFlowOntoPagesAndEachWarehouseStartsANewPage)
{
    // Page 2 has room left after row 13, its two repeated headers, the new header and the footers:
    // ten bands of twelve. Rows 14 and 15 go to page 3 only because warehouse G2 asks for a new
    // page.
    EXPECT_THAT(detailRowsByPage(doc), ElementsAre(ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9),
                                                   ElementsAre(10, 11, 12, 13),
                                                   ElementsAre(14, 15)));
    EXPECT_THAT(texts(doc.pages[0], BandKind::Title, QStringLiteral("Judul")), ElementsAre("LAPORAN STOK"));
    EXPECT_TRUE(doc.pages[1].bandsOf(BandKind::Title).empty());
    EXPECT_TRUE(doc.pages[1].bandsOf(BandKind::Summary).empty());
    // The sixteen rows are worth 1 to 16 thousand, together 16 * 17 / 2 = 136 thousand.
    EXPECT_THAT(texts(doc.pages[2], BandKind::Summary, QStringLiteral("GrandTotal")), ElementsAre("136.000"));
}

TEST_F(StockReportPaged, GroupHeadersRepeatOnAContinuedPage)
{
    const auto headers = doc.pages[1].bandsOf(BandKind::GroupHeader);
    // The list is indexed below, so a wrong count must end the test here. Two of the headers are
    // repeats for warehouse and group A, and the third is the first print of group B.
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers[0]->text(QStringLiteral("NamaGudang")), "Gudang G1");
    EXPECT_TRUE(headers[0]->repeated);
    EXPECT_EQ(headers[1]->text(QStringLiteral("NamaGrup")), "A");
    EXPECT_TRUE(headers[1]->repeated);
    EXPECT_EQ(headers[2]->text(QStringLiteral("NamaGrup")), "B");
    EXPECT_FALSE(headers[2]->repeated);
    EXPECT_EQ(headers[2]->row, 12);
    // The repeated headers sit between the page header and the first row.
    EXPECT_DOUBLE_EQ(headers[0]->top, 20);
    EXPECT_DOUBLE_EQ(doc.pages[1].bandsOf(BandKind::Detail).front()->top, 30);
}

TEST_F(StockReportPaged, PageNumbersRestartForEachWarehouse)
{
    QStringList pageTexts;
    for (const Page &p : doc.pages)
        pageTexts << texts(p, BandKind::PageHeader, QStringLiteral("Hal"));
    // The total counts the pages of one warehouse, not of the document: G1 has two and G2 has one,
    // though there are three pages in all.
    EXPECT_THAT(pageTexts, ElementsAre("Halaman 1 dari 2", "Halaman 2 dari 2", "Halaman 1 dari 1"));
}

// A page limit keeps the first pages only, and their "page X of Y" counts
// only the pages kept.
TEST_F(StockReportPaged, APageLimitKeepsTheFirstPagesAndCountsThem)
{
    // With a limit of 1, the second page of G1 is cut and its total drops from 2 to 1. With 2, the
    // page of G2 goes and G1 keeps its total. A limit of 9 lies beyond the three pages and changes
    // nothing.
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {1, {"Halaman 1 dari 1"}},
        {2, {"Halaman 1 dari 2", "Halaman 2 dari 2"}},
        {3, {"Halaman 1 dari 2", "Halaman 2 dari 2", "Halaman 1 dari 1"}},
        {9, {"Halaman 1 dari 2", "Halaman 2 dari 2", "Halaman 1 dari 1"}},
    };
    for (const auto &[limit, expected] : cases) {
        Layout limited = layout;
        limited.pageLimit = limit;
        const Document kept = Engine::paginate(limited, data);
        std::vector<std::string> pageTexts;
        for (const Page &p : kept.pages)
            pageTexts.push_back(texts(p, BandKind::PageHeader, QStringLiteral("Hal")).join(u'|').toStdString());
        EXPECT_EQ(pageTexts, expected) << "limit " << limit;
    }
}

TEST_F(StockReportPaged, TotalsAreCarriedForwardAcrossPages)
{
    QStringList carriedIn, carriedOut, pageTotals;
    for (const Page &p : doc.pages) {
        // The same group total is read at both ends of a page: the header is placed before the
        // rows and shows what was reached so far, the footer shows it with the rows of this page
        // added.
        carriedIn << texts(p, BandKind::PageHeader, QStringLiteral("Pindahan"));
        carriedOut << texts(p, BandKind::PageFooter, QStringLiteral("Dipindahkan"));
        pageTotals << texts(p, BandKind::PageFooter, QStringLiteral("TotalHalaman"));
    }
    // Rows 0-9 sum to 55 thousand; G1 ends at 105 thousand; G2 starts from nothing.
    EXPECT_THAT(carriedOut, ElementsAre("55.000", "105.000", "31.000"));
    EXPECT_THAT(carriedIn, ElementsAre("0", "55.000", "0"));
    // Page 2 holds the rows worth 11, 12, 13 and 14 thousand, which make 50. Its page footer still
    // carries 105 after the warehouse footer was printed, so a group's total must not be cleared
    // as soon as its footer is placed.
    EXPECT_THAT(pageTotals, ElementsAre("55.000", "50.000", "31.000"));
}

TEST_F(StockReportPaged, GroupFootersTotalTheirRows)
{
    QStringList groupTotals, warehouseTotals;
    for (const Page &p : doc.pages) {
        for (const PlacedBand *b : p.bandsOf(BandKind::GroupFooter)) {
            // Both group levels place bands of the same kind, so the group's name has to tell them
            // apart.
            if (b->group == u"Grup")
                groupTotals << b->text(QStringLiteral("TotalGrup"));
            else
                warehouseTotals << b->text(QStringLiteral("TotalGudang"));
        }
    }
    // Group A of G1 has rows worth 1 to 12 thousand, 78 in all, and B has 13 + 14 = 27. Group A of
    // G2 starts from zero although its key is also A, because the warehouse above it changed.
    EXPECT_THAT(groupTotals, ElementsAre("78.000", "27.000", "31.000"));
    EXPECT_THAT(warehouseTotals, ElementsAre("105.000", "31.000"));
    // The running balance in the detail band continues on the next page.
    EXPECT_EQ(doc.pages[1].bandsOf(BandKind::Detail).front()->text(QStringLiteral("Saldo")), "66.000");
    EXPECT_EQ(doc.pages[1].bandsOf(BandKind::Detail).front()->text(QStringLiteral("Nilai")), "11.000,00");
}

// Three warehouses over some twenty pages: continued group headers,
// numbers restarting per warehouse, totals carried from page to page.
class StockReportLong : public StockReport {
protected:
    void SetUp() override
    {
        // Nothing is laid out here: the tests choose a layout first, and some compare several ways
        // of laying out the same 148 rows.
        StockReport::SetUp();
        addRows(QStringLiteral("G1"), QStringLiteral("A"), 40);
        addRows(QStringLiteral("G1"), QStringLiteral("B"), 25);
        addRows(QStringLiteral("G1"), QStringLiteral("C"), 3);
        addRows(QStringLiteral("G2"), QStringLiteral("A"), 30);
        addRows(QStringLiteral("G3"), QStringLiteral("B"), 50);
    }

    // The variants of the layout a page's start state must carry.
    std::vector<std::pair<std::string, Layout>> variants() const
    {
        Layout limited = layout;
        // Nine pages are fewer than the report has but still pass the test's demand for more than
        // eight.
        limited.pageLimit = 9;
        Layout noLastHeader = layout;
        // Whether a page is the last one is not known from the rows before it, so a page laid out
        // on its own must learn this in some other way.
        noLastHeader.pageHeaderOnLastPage = false;
        Layout firstFooterless = layout;
        firstFooterless.pageFooterOnFirstPage = false;
        // Index 0 is the warehouse, the outer group. Without its page breaks one warehouse follows
        // another on the same page, so a page can start in the middle of any of them.
        firstFooterless.groups[0].newPage = false;
        return {{"as it is", layout},
                {"page limit", limited},
                {"no page header on the last page", noLastHeader},
                {"no footer on page 1, warehouses run on", firstFooterless}};
    }
};

TEST_F(StockReportLong, APageLaidOutOnDemandEqualsTheSamePageLaidOutWhole)
{
    for (const auto &[name, variant] : variants()) {
        const Document whole = Engine::paginate(variant, data);
        // The report must be long enough for its last and middle pages to lie well away from the
        // first.
        ASSERT_GT(whole.pages.size(), 8u) << name;
        const int last = int(whole.pages.size()) - 1;
        // Far pages first, then backwards, each from a fresh report.
        for (const int index : {last, last / 2, 1, 0}) {
            // A new object for each index means that no page read earlier can help. Page numbers,
            // carried totals and repeated headers must come out right even when the last page is
            // the first one asked for.
            LazyPages pages(variant, data);
            ASSERT_EQ(pages.count(), int(whole.pages.size())) << name;
            EXPECT_TRUE(*pages.page(index) == whole.pages[size_t(index)]) << name << ", page " << index + 1;
        }
        // Here one object serves all pages from last to first, so each request lies before the one
        // just answered. State left over from a later page would show as a difference.
        LazyPages backwards(variant, data);
        for (int index = last; index >= 0; --index)
            EXPECT_TRUE(*backwards.page(index) == whole.pages[size_t(index)]) << name << ", page " << index + 1;
    }
}

TEST_F(StockReportLong, TheFirstPageIsLaidOutBeforeTheRest)
{
    LazyPages pages(layout, data);
    // Creating the object must not lay out any page; the work starts with the first request.
    EXPECT_EQ(pages.laidOut(), 0);

    const std::shared_ptr<const Page> first = pages.page(0);

    EXPECT_GE(pages.laidOut(), 1);
    // Up to eight pages may be laid out to answer for the first. The report has more than sixteen,
    // as the next check makes sure, so this bound cannot be met by laying out everything.
    EXPECT_LE(pages.laidOut(), 8);
    EXPECT_GT(pages.count(), 16);
    // Its numbers already count the pages laid out later.
    const Document whole = Engine::paginate(layout, data);
    EXPECT_EQ(texts(*first, BandKind::PageHeader, QStringLiteral("Hal")).join(u'|'),
              texts(whole.pages[0], BandKind::PageHeader, QStringLiteral("Hal")).join(u'|'));
    EXPECT_EQ(first->count, whole.pages[0].count);
}

TEST_F(StockReportLong, ReadingEveryPageHoldsOnlyAFewAtATime)
{
    const Document whole = Engine::paginate(layout, data);
    // The last argument sets how many pages may be held at once.
    LazyPages pages(layout, data, 4);
    // A weak pointer does not keep the page alive. It has expired at the end only if LazyPages
    // itself has let the page go, since the loop's own pointer ends with each pass.
    std::weak_ptr<const Page> firstRead;
    int mostHeld = 0;
    for (int i = 0; i < pages.count(); ++i) {
        const std::shared_ptr<const Page> page = pages.page(i);
        if (i == 0)
            firstRead = page;
        EXPECT_TRUE(*page == whole.pages[size_t(i)]) << "page " << i + 1;
        // Taken after each read, because a look at the end alone would miss a cache that had grown
        // in between and was cut back.
        mostHeld = std::max(mostHeld, pages.cached());
    }
    EXPECT_LE(mostHeld, 4);
    EXPECT_TRUE(firstRead.expired());
    // Read in order, each page is laid out once.
    EXPECT_EQ(pages.laidOut(), pages.count());
}

TEST_F(StockReport, LeavesTheDatasetCursorWhereItWas)
{
    addRows(QStringLiteral("G1"), QStringLiteral("A"), 5);
    table.moveTo(3);
    Engine::paginate(layout, data);
    // Laying out walks through all rows of the caller's own table, so the cursor has to be put
    // back: a caller standing on record 3 must still stand there.
    EXPECT_EQ(table.recNo(), 3);
}

// A group header that would end a page alone moves to the next page with
// its first row: after `before` rows of group A, group B opens.
struct KeepCase {
    int before;
    // Counted from zero, so 1 means the second page.
    int pageOfGroupB;
};

class KeepHeaderWithRow : public StockReport, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeepHeaderWithRow, HeaderLandsWithItsFirstRow)
{
    addRows(QStringLiteral("G1"), QStringLiteral("A"), GetParam().before);
    addRows(QStringLiteral("G1"), QStringLiteral("B"), 1);
    const Document doc = Engine::paginate(layout, data);
    int found = 0;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const auto &bands = doc.pages[p].bands;
        for (size_t i = 0; i < bands.size(); ++i) {
            // Group B's header can also be printed again on a later page, so repeats are passed
            // over and only the place where the group opens is judged.
            if (bands[i].kind == BandKind::GroupHeader && bands[i].group == u"Grup" && !bands[i].repeated
                && bands[i].text(QStringLiteral("NamaGrup")) == u"B") {
                ++found;
                EXPECT_EQ(int(p), GetParam().pageOfGroupB);
                ASSERT_LT(i + 1, bands.size());
                EXPECT_EQ(bands[i + 1].kind, BandKind::Detail);
                // Rows are numbered from zero and group A has taken 0 to before - 1, so the first
                // row of B carries the number before.
                EXPECT_EQ(bands[i + 1].row, GetParam().before);
            }
        }
    }
    // The checks in the loop run only when the header is met; without this count a header that was
    // not printed at all would pass.
    EXPECT_EQ(found, 1);
}

// Page 1 holds twelve 5 mm bands: two headers, the rows, A's footer.
INSTANTIATE_TEST_SUITE_P(Cases, KeepHeaderWithRow,
                         ::testing::Values(KeepCase{7, 0},    // 2 + 7 + 1 + header + row = 12
                                           KeepCase{8, 1},    // header would be the 12th band, its row the 13th
                                           KeepCase{9, 1}));  // A's footer is the 12th band

TEST_F(StockReport, AnEmptyReportPrintsOnePageWithTitleAndSummary)
{
    const Document doc = Engine::paginate(layout, data);
    // No row means no group and no detail band, yet a page must still come out. The grand total
    // prints as 0 and not as an empty text, and the page still counts itself.
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_THAT(texts(doc.pages[0], BandKind::Title, QStringLiteral("Judul")), ElementsAre("LAPORAN STOK"));
    EXPECT_THAT(texts(doc.pages[0], BandKind::Summary, QStringLiteral("GrandTotal")), ElementsAre("0"));
    EXPECT_THAT(texts(doc.pages[0], BandKind::PageHeader, QStringLiteral("Hal")), ElementsAre("Halaman 1 dari 1"));
}

TEST_F(StockReport, TheTitleGoesBelowTheLetterheadOrAboveTheColumnTitles)
{
    // The fixture's title has no height. With 8 mm the two bands have different extents, so a
    // wrong position for the second one can be seen.
    layout.title.height = 8;
    addRows(QStringLiteral("G1"), QStringLiteral("A"), 2);
    for (const bool titleFirst : {false, true}) {
        layout.page.titleFirst = titleFirst;
        const Document doc = Engine::paginate(layout, data);
        std::vector<BandKind> top;
        for (const PlacedBand &b : doc.pages[0].bands) {
            if (b.kind == BandKind::Title || b.kind == BandKind::PageHeader)
                top.push_back(b.kind);
        }
        const auto expected = titleFirst ? std::vector{BandKind::Title, BandKind::PageHeader}
                                         : std::vector{BandKind::PageHeader, BandKind::Title};
        EXPECT_EQ(top, expected) << "titleFirst " << titleFirst;
        // The first band must end where the second begins or above it. The two margins of 0.001 mm
        // keep rounding from failing bands that touch.
        EXPECT_LT(doc.pages[0].bands[0].top + doc.pages[0].bands[0].height - 0.001, doc.pages[0].bands[1].top + 0.001);
    }
    // The page line keeps the switch.
    const QString text = layoutToText(layout);
    // The last pass of the loop left titleFirst set, so the written layout must name it, and
    // reading that text back must set it again.
    EXPECT_TRUE(text.contains(QStringLiteral(" titleFirst"))) << text.toStdString();
    EXPECT_TRUE(parseLayout(text, QStringLiteral("test")).page.titleFirst);
}

// The detail rows in any order; a key matches as the program compares texts
// (ignoring case), and rows of one key keep their order.
TEST(ReportEngine, SubReportPrintsTheDetailRowsOfEachMasterRow)
{
    db::MemTable master, lines;
    master.addField(QStringLiteral("NoBukti"), FieldType::String);
    lines.addField(QStringLiteral("NoBukti"), FieldType::String);
    lines.addField(QStringLiteral("Perk"), FieldType::String);
    lines.addField(QStringLiteral("Kredit"), FieldType::Currency);
    for (const char *no : {"BKM-1", "BKM-2", "BKM-3"}) {
        master.append();
        master.field(QStringLiteral("NoBukti")).setValue(no);
        master.post();
    }
    // The rows are not sorted by key, and BKM-2 has two of them with others in between, so taking
    // only neighbouring rows would lose one.
    const std::vector<std::tuple<const char *, const char *, int>> rows = {
        {"BKM-2", "400100", 500}, {"bkm-3", "400400", 100}, {"BKM-1", "400200", 1000}, {"BKM-2", "400300", 250}};
    for (const auto &[no, account, credit] : rows) {
        lines.append();
        lines.field(QStringLiteral("NoBukti")).setValue(no);
        lines.field(QStringLiteral("Perk")).setValue(account);
        lines.field(QStringLiteral("Kredit")).setValue(Currency::fromInteger(credit));
        lines.post();
    }
    Layout layout;
    layout.detail = band(5, {field(QStringLiteral("No"), QStringLiteral("NoBukti"))});
    SubReport sub = linesOf(QStringLiteral("NoBukti"),
                            band(5, {expression(QStringLiteral("Baris"), QStringLiteral("NoBukti & ' ' & Perk"))}));
    // This total starts again for each master row. It also has to name its pipeline, since Kredit
    // is a column of the lines and not of the master: BKM-2 gives 500 + 250 = 750.
    Element total = sum(QStringLiteral("Jumlah"), QStringLiteral("Kredit"), SumReset::SubReport);
    total.sumPipeline = QStringLiteral("lines");
    sub.footer = band(5, {total});
    layout.subReports = {sub};
    Data data;
    data.setPipeline(QStringLiteral("main"), master);
    data.setPipeline(QStringLiteral("lines"), lines);

    const Document doc = Engine::paginate(layout, data);

    ASSERT_EQ(doc.pages.size(), 1u);
    QStringList printed;
    for (const PlacedBand &b : doc.pages[0].bands) {
        if (b.kind == BandKind::Detail)
            printed << b.text(QStringLiteral("No"));
        else if (b.kind == BandKind::SubDetail)
            printed << b.text(QStringLiteral("Baris"));
        else if (b.kind == BandKind::SubFooter)
            printed << b.text(QStringLiteral("Jumlah"));
    }
    // The third line shows bkm-3 in small letters below BKM-3, because the sub-report prints the
    // key from its own row and not the master's spelling.
    EXPECT_THAT(printed, ElementsAre("BKM-1", "BKM-1 400200", "1.000", "BKM-2", "BKM-2 400100", "BKM-2 400300",
                                     "750", "BKM-3", "bkm-3 400400", "100"));
}

// Which detail rows a master row's key finds, whatever the keys' kind: they
// match exactly where the program's comparison calls them equal.
TEST(ReportEngine, SubReportKeysMatchAsValuesCompare)
{
    const QVariant null;
    const auto t = [](const char *text) { return QVariant(QString::fromUtf8(text)); };
    struct Case {
        const char *name;
        FieldType masterType;
        std::vector<QVariant> masters;
        FieldType detailType;
        std::vector<QVariant> details; // row n prints as "n"
        QStringList printed;
    };
    // In the first case ab finds row 1, CD finds rows 0 and 2, and ef finds none; row 3 with x
    // belongs to no master and is not printed. A null master prints as an empty text like the
    // empty key, but finds the null row. Between text and number the match is by text: 7 finds "7"
    // but not "07".
    const std::vector<Case> cases = {
        {"texts ignoring case, rows of a key in their order", FieldType::String, {t("ab"), t("CD"), t("ef")},
         FieldType::String, {t("cd"), t("AB"), t("Cd"), t("x")}, {"ab", "1", "CD", "0", "2", "ef"}},
        {"folding is not spelling: sharp s is no double s", FieldType::String, {t("STRASSE"), t("straße")},
         FieldType::String, {t("strasse"), t("STRAßE")}, {"STRASSE", "0", "straße", "1"}},
        {"final sigma folds as sigma", FieldType::String, {t("ΟΔΟΣ")}, FieldType::String, {t("οδος"), t("οδοσ"), t("οδο")},
         {"ΟΔΟΣ", "0", "1"}},
        {"an empty key is not a missing one", FieldType::String, {t(""), null}, FieldType::String, {null, t(""), t("a")},
         {"", "1", "", "0"}},
        {"whole numbers", FieldType::Integer, {2, 10, 3}, FieldType::Integer, {10, 2, 10}, {"2", "1", "10", "0", "2", "3"}},
        {"a text key against number keys", FieldType::String, {t("7"), t("07")}, FieldType::Integer, {7, 8},
         {"7", "0", "07"}},
        {"number keys against a text column", FieldType::Integer, {5}, FieldType::String, {t("5"), t("05"), t("x")},
         {"5", "0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::MemTable master, lines;
        master.addField(QStringLiteral("K"), c.masterType);
        lines.addField(QStringLiteral("K"), c.detailType);
        lines.addField(QStringLiteral("N"), FieldType::Integer);
        for (const QVariant &k : c.masters) {
            master.append();
            master.field(QStringLiteral("K")).setValue(k);
            master.post();
        }
        for (size_t i = 0; i < c.details.size(); ++i) {
            lines.append();
            lines.field(QStringLiteral("K")).setValue(c.details[i]);
            // The row's own index is what gets printed, so the result shows which rows were found
            // and in what order, even where their keys are spelled alike.
            lines.field(QStringLiteral("N")).setValue(QVariant(int(i)));
            lines.post();
        }
        Layout layout;
        layout.detail = band(5, {field(QStringLiteral("K"), QStringLiteral("K"))});
        layout.subReports = {linesOf(QStringLiteral("K"), band(5, {field(QStringLiteral("N"), QStringLiteral("N"))}))};
        Data data;
        data.setPipeline(QStringLiteral("main"), master);
        data.setPipeline(QStringLiteral("lines"), lines);

        QStringList printed;
        // The loop refers to a member of the returned document, which keeps that temporary
        // document alive until the loop ends.
        for (const Page &page : Engine::paginate(layout, data).pages) {
            for (const PlacedBand &b : page.bands) {
                if (b.kind == BandKind::Detail)
                    printed << b.text(QStringLiteral("K"));
                else if (b.kind == BandKind::SubDetail)
                    printed << b.text(QStringLiteral("N"));
            }
        }
        EXPECT_EQ(printed, c.printed);
    }
}

// A field is read from the band's own rows first, then from its master row:
// a name both pipelines have prints each band's own value, a name only the
// master has prints the master's, with each element's own format; a name
// neither has fails only where a band naming it is placed.
TEST(ReportEngine, EachBandReadsItsFieldsFromItsOwnRowsThenFromTheMaster)
{
    db::MemTable master, lines;
    master.addField(QStringLiteral("Nota"), FieldType::String);
    master.addField(QStringLiteral("Tgl"), FieldType::Date);
    master.addField(QStringLiteral("Nilai"), FieldType::Currency);
    master.addField(QStringLiteral("Cust"), FieldType::String);
    // Written in small letters here, Nota in the master and NOTA in the layout, so the lookup has
    // to ignore case. Tgl differs in type as well: a date in the master, a date with time in the
    // lines.
    lines.addField(QStringLiteral("nota"), FieldType::String);
    lines.addField(QStringLiteral("Nilai"), FieldType::Currency);
    lines.addField(QStringLiteral("Tgl"), FieldType::DateTime);
    // The three values reach the three parts of the number format: 1500 the positive, -20 the
    // negative in brackets, and 0 the word nol. The date 30 December 1899 is expected to print as
    // nothing.
    const std::vector<std::tuple<const char *, QDate, int>> notes = {
        {"JK-1", QDate(2026, 1, 5), 1500}, {"JK-2", QDate(2026, 12, 31), -20}, {"JK-3", QDate(1899, 12, 30), 0}};
    for (const auto &[no, date, value] : notes) {
        master.append();
        master.field(QStringLiteral("Nota")).setValue(no);
        master.field(QStringLiteral("Tgl")).setValue(QVariant(date));
        master.field(QStringLiteral("Nilai")).setValue(Currency::fromInteger(value));
        // Only the master has this column, with C1, C2 and C3, so a sub-report row that prints C2
        // must have looked it up in its own master row.
        master.field(QStringLiteral("Cust")).setValue(QStringLiteral("C") + QString::fromLatin1(no).right(1));
        master.post();
    }
    const std::vector<std::tuple<const char *, int, QDateTime>> paid = {
        {"jk-2", 7, QDateTime(QDate(2026, 2, 1), QTime(9, 5))}, {"JK-1", 1000, QDateTime()},
        {"Jk-1", 500, QDateTime(QDate(2026, 3, 9), QTime(0, 0))}};
    for (const auto &[no, value, when] : paid) {
        lines.append();
        lines.field(QStringLiteral("nota")).setValue(no);
        lines.field(QStringLiteral("Nilai")).setValue(Currency::fromInteger(value));
        // An invalid time is stored as null. The field then prints empty and does not fall back to
        // the master's Tgl, because the name exists in the lines: the row worth 1000 reads
        // JK-1||1.000|C1.
        lines.field(QStringLiteral("Tgl")).setValue(when.isValid() ? QVariant(when) : QVariant());
        lines.post();
    }
    Layout layout;
    layout.detail = band(5, {field(QStringLiteral("No"), QStringLiteral("NOTA")),
                             field(QStringLiteral("Tgl"), QStringLiteral("Tgl"), QStringLiteral("dd mmm yyyy")),
                             field(QStringLiteral("Nilai"), QStringLiteral("Nilai"), QStringLiteral("#,0.00;(#,0.00);nol"))});
    SubReport sub = linesOf(QStringLiteral("Nota"),
                            band(5, {field(QStringLiteral("No"), QStringLiteral("Nota")),
                                     field(QStringLiteral("Tgl"), QStringLiteral("Tgl"), QStringLiteral("dd/mm/yy hh:nn")),
                                     field(QStringLiteral("Nilai"), QStringLiteral("Nilai"), QStringLiteral("#,##0")),
                                     field(QStringLiteral("Cust"), QStringLiteral("cust"))}));
    layout.subReports = {sub};
    Data data;
    data.setPipeline(QStringLiteral("main"), master);
    data.setPipeline(QStringLiteral("lines"), lines);

    QStringList printed;
    for (const Page &page : Engine::paginate(layout, data).pages) {
        for (const PlacedBand &b : page.bands) {
            QStringList texts;
            for (const PlacedItem &i : b.items)
                texts << i.text;
            // Empty items stay between the bars, so a missing text cannot be mistaken for a
            // missing item.
            printed << texts.join(u'|');
        }
    }
    EXPECT_THAT(printed, ElementsAre("JK-1|05 Jan 2026|1.500,00", "JK-1||1.000|C1", "Jk-1|09/03/26 00:00|500|C1",
                                     "JK-2|31 Des 2026|(20,00)", "jk-2|01/02/26 09:05|7|C2", "JK-3||nol"));

    // "Bank" is in neither pipeline: an error once a sub-report row prints it.
    layout.subReports[0].detail.elements.push_back(field(QStringLiteral("Bank"), QStringLiteral("Bank")));
    EXPECT_THROW(Engine::paginate(layout, data), Error);
    db::MemTable none;
    none.addField(QStringLiteral("Nota"), FieldType::String);
    data.setPipeline(QStringLiteral("lines"), none);
    // With no rows in the lines, the band that names Bank is not placed and the same layout goes
    // through. The table still needs its Nota column for the key, and the three master rows print
    // as before.
    EXPECT_EQ(Engine::paginate(layout, data).pages.at(0).bandsOf(BandKind::Detail).size(), 3u);
}

TEST(ReportEngine, ACanGrowBandTakesTheHeightOfItsWrappedText)
{
    db::MemTable t;
    t.addField(QStringLiteral("Ket"), FieldType::String);
    for (const char *note : {"Kas", "Pembayaran hutang dagang kepada pemasok bahan baku untuk bulan Januari"}) {
        t.append();
        t.field(QStringLiteral("Ket")).setValue(note);
        t.post();
    }
    Layout layout;
    Element note = field(QStringLiteral("Ket"), QStringLiteral("Ket"));
    note.wordWrap = true;
    // The element starts 1 mm below the top of its band and is 30 mm wide. Both numbers come back
    // in the expected height.
    note.rect = {0, 1, 30, 4};
    layout.detail = band(5, {note});
    layout.detail.canGrow = true;
    Data data;
    data.setPipeline(QStringLiteral("main"), t);

    // The placed bands point into the document, which must outlive them.
    const Document doc = Engine::paginate(layout, data);
    const auto details = doc.pages.at(0).bandsOf(BandKind::Detail);

    Font font;
    const double wrapped = Engine::textHeight(font, t.cell(1, 0).toString(), 30);
    // Makes sure that the long text really wraps to more than twice the height of a single line;
    // otherwise the heights below would show no growth.
    EXPECT_GT(wrapped, 2 * Engine::textHeight(font, QStringLiteral("Kas"), 30));
    // The short text fits, so the band keeps its set height of 5. The grown one is as high as its
    // text plus the 1 mm above it.
    EXPECT_DOUBLE_EQ(details[0]->height, 5);
    EXPECT_DOUBLE_EQ(details[1]->height, 1 + wrapped);
    EXPECT_DOUBLE_EQ(details[1]->top, details[0]->top + 5);
}

TEST(ReportEngine, AMissingFieldOrPipelineIsAnError)
{
    db::MemTable t;
    t.addField(QStringLiteral("Kode"), FieldType::String);
    t.append();
    // One row is enough to have the detail band placed; its value does not matter, as the layout
    // asks for another column.
    t.post();
    Layout layout;
    layout.detail = band(5, {field(QStringLiteral("X"), QStringLiteral("Nama"))});
    Data data;
    // No pipeline has been set at all here. The next call has the table, and fails because it
    // lacks the column Nama.
    EXPECT_THROW(Engine::paginate(layout, data), Error);
    data.setPipeline(QStringLiteral("main"), t);
    EXPECT_THROW(Engine::paginate(layout, data), Error);
    // Before any page is asked for, also for a band placed only at the end.
    EXPECT_THROW(LazyPages(layout, data), Error);
    layout.detail = band(5, {field(QStringLiteral("X"), QStringLiteral("Kode"))});
    layout.summary = band(5, {field(QStringLiteral("Y"), QStringLiteral("Nama"))});
    // The detail is right this time and the missing column sits in the summary, which belongs at
    // the end of the report. Creating the object must already fail, so the error does not wait
    // until the last page is asked for.
    EXPECT_THROW(LazyPages(layout, data), Error);
}

} // namespace
