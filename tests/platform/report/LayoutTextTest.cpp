/*
 * Checks that a layout survives being written as text and read back, and that the example in the
 * layout documentation prints as expected. documentedExample cuts that example out of the docs
 * page; one test paginates it with sample rows, and it also serves as a round-trip case. The round
 * trip builds a layout, writes it with layoutToText, parses the result and compares both text and
 * layout. The last two tests go through the disk with saveLayout and loadLayout. everyConstruct
 * supplies the broad sample and needs an existing folder, since it saves a logo there.
 */
#include "platform/db/MemTable.h"
#include "platform/report/Engine.h"
#include "platform/report/Error.h"
#include "platform/report/LayoutFile.h"

#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using ::testing::ElementsAre;
using namespace report;

namespace {

// The layout under "A complete example" in docs/report-layouts.md, so that
// the page a reader copies from stays a layout that prints.
QString documentedExample()
{
    QFile file(testsupport::sourcePath(QStringLiteral("docs/report-layouts.md")));
    if (!file.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE and not an ASSERT macro, since those return without a value and this
        // function returns a QString.
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return {};
    }
    const QString page = QString::fromUtf8(file.readAll());
    // Each search starts at the hit before it, so code fences above the heading are passed over.
    // The opening fence has to end its line right after the backticks; one with a language tag
    // would not match. The three results are checked together below.
    const qsizetype section = page.indexOf(QStringLiteral("## A complete example"));
    const qsizetype open = page.indexOf(QStringLiteral("```\n"), section);
    const qsizetype close = page.indexOf(QStringLiteral("\n```"), open + 4);
    if (section < 0 || open < 0 || close < 0) {
        ADD_FAILURE() << "no example block in the layout documentation";
        return {};
    }
    // Skips the four characters of the opening fence and keeps the newline before the closing one,
    // so the last statement still ends its line. With open at 100 and close at 150 this takes 47
    // characters, positions 104 to 150.
    return page.mid(open + 4, close - open - 4 + 1);
}

// Appends and posts one row. The table must already have the nine fields set here. The display
// names are built from the codes, so G1 prints as "Gudang G1".
void addRow(db::MemTable &t, const char *gudang, const char *grup, const char *kode, const QDate &masuk,
            qint64 nilaiCents, const char *barcode)
{
    t.append();
    t.field(QStringLiteral("Gudang")).setValue(gudang);
    t.field(QStringLiteral("NamaGudang")).setValue(QStringLiteral("Gudang %1").arg(QLatin1String(gudang)));
    t.field(QStringLiteral("Grup")).setValue(grup);
    t.field(QStringLiteral("NamaGrup")).setValue(QStringLiteral("Grup %1").arg(QLatin1String(grup)));
    t.field(QStringLiteral("Kode")).setValue(kode);
    t.field(QStringLiteral("Nama")).setValue(QStringLiteral("Barang %1").arg(QLatin1String(kode)));
    t.field(QStringLiteral("TglMasuk")).setValue(masuk);
    // The raw value counts ten-thousandths, hence the factor 100 on cents: 100050 becomes
    // 10005000, printed as 1.000,50.
    t.field(QStringLiteral("Nilai")).setValue(db::Currency::fromRaw(nilaiCents * 100));
    t.field(QStringLiteral("Barcode")).setValue(barcode);
    t.post();
}

TEST(LayoutText, TheDocumentedExamplePrints)
{
    const Layout layout = parseLayout(documentedExample(), QStringLiteral("LapStok.rtm"));
    EXPECT_EQ(layout.name.toStdString(), "LapStok");
    EXPECT_DOUBLE_EQ(layout.page.margins.top(), 12.7);

    db::MemTable t;
    for (const char *name : {"Gudang", "NamaGudang", "Grup", "NamaGrup", "Kode", "Nama", "Barcode"})
        t.addField(QString::fromLatin1(name), db::FieldType::String);
    t.addField(QStringLiteral("TglMasuk"), db::FieldType::Date);
    t.addField(QStringLiteral("Nilai"), db::FieldType::Currency);
    // Three rows for G1, split over two values of Grup, and one for G2, whose Grup is A again. The
    // test expects one page for each Gudang.
    addRow(t, "G1", "A", "B01", QDate(2024, 1, 15), 100050, "590123412345");
    addRow(t, "G1", "A", "B02", QDate(2024, 1, 16), 200000, "400638133393");
    addRow(t, "G1", "B", "B03", QDate(2024, 1, 17), 300000, "871125300120");
    addRow(t, "G2", "A", "B04", QDate(2024, 1, 18), 400000, "590123412345");
    Data data;
    data.setPipeline(QStringLiteral("main"), t);
    data.setParameter(QStringLiteral("Periode"), QStringLiteral("Januari 2024"));
    data.setParameter(QStringLiteral("NamaPerusahaan"), QStringLiteral("PT Contoh"));
    // A fixed print time keeps the "Dicetak" text of the page footer the same on each run.
    data.setPrintTime(QDateTime(QDate(2024, 1, 31), QTime(8, 15)));

    const Document doc = Engine::paginate(layout, data);

    ASSERT_EQ(doc.pages.size(), 2u);
    const Page &first = doc.pages[0];
    const Page &second = doc.pages[1];
    EXPECT_EQ(first.bandsOf(BandKind::Title).front()->text(QStringLiteral("Periode")).toStdString(),
              "Periode : Januari 2024");
    // Page numbers start again with the second Gudang, so the second sheet is page 1 of 1.
    EXPECT_EQ(second.bandsOf(BandKind::PageHeader).front()->text(QStringLiteral("Hal")).toStdString(),
              "Halaman 1 dari 1");
    QStringList codes, dates, barcodes;
    for (const PlacedBand *band : first.bandsOf(BandKind::Detail)) {
        codes << band->text(QStringLiteral("Kode"));
        dates << band->text(QStringLiteral("Tanggal"));
        barcodes << band->text(QStringLiteral("Barcode"));
    }
    EXPECT_THAT(codes, ElementsAre("B01", "B02", "B03"));
    EXPECT_THAT(dates, ElementsAre("15/01/2024", "16/01/2024", "17/01/2024"));
    // The rows hold 12 digits and the EAN-13 check digit is added in print. For 590123412345 the
    // digits weighted 1 and 3 in turn give 17 + 3 * 22 = 83, and 7 brings that to 90.
    EXPECT_THAT(barcodes, ElementsAre("5901234123457", "4006381333931", "8711253001202"));
    QStringList groupTotals;
    // bandsOf selects by kind alone, so the footers of another group would come along without the
    // test on the group name.
    for (const PlacedBand *band : first.bandsOf(BandKind::GroupFooter))
        if (band->group == u"Grup")
            groupTotals << band->text(QStringLiteral("TotalGrup"));
    // 1.000,50 + 2.000,00 for A, then 3.000,00 for B, whose sum starts from zero.
    EXPECT_THAT(groupTotals, ElementsAre("3.000,50", "3.000,00"));
    // The summary adds the G2 row to the G1 rows: 3.000,50 + 3.000,00 + 4.000,00.
    EXPECT_EQ(second.bandsOf(BandKind::Summary).front()->text(QStringLiteral("GrandTotal")).toStdString(), "10.000,50");
    QStringList printed;
    for (const PlacedItem &item : first.bandsOf(BandKind::PageFooter).front()->items)
        printed << item.text;
    EXPECT_THAT(printed, ::testing::Contains(QStringLiteral("Dicetak : 31/01/2024 08:15")));
}

// Every band and element kind, each attribute away from its default, and
// values that need quoting.
Layout everyConstruct(const QString &folder)
{
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // QImage::save does not create folders, so the caller has to pass one that exists. The file
    // must be written before the Logo element loads it further down.
    EXPECT_TRUE(logo.save(QDir(folder).filePath(QStringLiteral("logo.png"))));

    Layout l;
    l.name = QStringLiteral("FakturJual");
    l.pipeline = QStringLiteral("nota");
    l.page = PageSetup::continuousPaper(241.3, 139.7);
    l.page.orientation = Orientation::Landscape;
    // The order is left, top, right, bottom. Four different values make a swapped pair show up in
    // the comparison.
    l.page.margins = QMarginsF(5, 6.35, 5.5, 0);

    Element title;
    title.kind = ElementKind::Text;
    title.name = QStringLiteral("Judul Faktur");
    title.rect = QRectF(0, 0, 120.25, 8);
    // Quotes, a double space and an equals sign would break up the statement if written bare, so
    // this value comes back intact only when it is quoted and its inner quotes are escaped.
    title.text = QStringLiteral("\"FAKTUR\"  PENJUALAN x=y");
    title.font.family = QStringLiteral("DejaVu Serif");
    title.font.pointSize = 14.5;
    title.font.italic = true;
    title.font.underline = true;
    title.align = Align::Center;
    title.wordWrap = true;
    l.title.height = 10;
    l.title.elements = {title};

    Element page;
    page.kind = ElementKind::Expression;
    page.name = QStringLiteral("Hal");
    page.rect = QRectF(100, 0, 40, 5);
    page.source = QStringLiteral("'Hal ' & page() & '/' & pageCount()");
    page.align = Align::Right;
    Element carried;
    carried.kind = ElementKind::Sum;
    carried.name = QStringLiteral("Pindahan");
    // A negative left edge checks that sign and fraction survive the round trip.
    carried.rect = QRectF(-1.5, 5, 30, 5);
    carried.source = QStringLiteral("Total");
    carried.format = QStringLiteral("#,##0.00;(#,##0.00)");
    carried.reset = SumReset::Group;
    // Refers to the group by its name, not by its key NoNota. parseLayout rejects a reset to a
    // group the layout lacks, so l.groups below must keep a group called Nota.
    carried.resetGroup = QStringLiteral("Nota");
    carried.visible = false;
    l.pageHeader.height = 10;
    l.pageHeader.elements = {page, carried};

    Group nota;
    nota.name = QStringLiteral("Nota");
    nota.key = QStringLiteral("NoNota");
    nota.newPage = true;
    nota.restartPageNumbers = true;
    nota.repeatHeader = true;
    nota.keepWithFirstRow = false;
    Element number;
    number.kind = ElementKind::Field;
    number.name = QStringLiteral("NoNota");
    number.rect = QRectF(0, 0, 50, 5);
    number.source = QStringLiteral("NoNota");
    number.font.bold = true;
    nota.header.height = 6;
    nota.header.elements = {number};
    Element total;
    total.kind = ElementKind::Sum;
    total.name = QStringLiteral("TotalNota");
    total.rect = QRectF(100, 0, 40, 5);
    total.source = QStringLiteral("Qty * Harga");
    total.reset = SumReset::Group;
    total.resetGroup = QStringLiteral("Nota");
    nota.footer.height = 6;
    nota.footer.elements = {total};

    Group month;
    month.name = QStringLiteral("Bulan");
    // A key that is an expression, with a space, a comma and single quotes in it, tests quoting on
    // the group line as well.
    month.key = QStringLiteral("format(Tgl, 'mm/yyyy')");
    Element frame;
    frame.kind = ElementKind::Box;
    frame.rect = QRectF(0, 0, 140, 5);
    frame.penWidth = 0.5;
    month.header.height = 5;
    month.header.elements = {frame};
    Element rule;
    rule.kind = ElementKind::Line;
    rule.rect = QRectF(0, 0, 140, 0);
    rule.penWidth = 0.1;
    // This footer has an element but no height set, so the writer has to keep the band for its
    // content alone.
    month.footer.elements = {rule};
    l.groups = {nota, month};

    Element name;
    name.kind = ElementKind::Field;
    name.name = QStringLiteral("Nama");
    name.rect = QRectF(0, 0, 60, 5);
    // The space would split the name into two words if it were written without quotes.
    name.source = QStringLiteral("Nama Barang");
    name.wordWrap = true;
    Element ean;
    ean.kind = ElementKind::Barcode;
    ean.name = QStringLiteral("Ean");
    ean.rect = QRectF(60, 0, 30, 10);
    ean.source = QStringLiteral("Barcode");
    ean.barcode = BarcodeType::Ean13;
    ean.barcodeText = false;
    Element code;
    // Sets neither name, type nor barcodeText, so one barcode reads back on its defaults beside
    // one that sets them.
    code.kind = ElementKind::Barcode;
    code.rect = QRectF(90, 0, 30, 10);
    code.source = QStringLiteral("'K-' & Kode");
    l.detail.height = 10.5;
    l.detail.canGrow = true;
    l.detail.elements = {name, ean, code};

    SubReport items;
    items.pipeline = QStringLiteral("item");
    // The two keys differ here, whereas payments below uses NoNota for both; only this subreport
    // would reveal a mix-up of master and detail.
    items.masterKey = QStringLiteral("NoNota");
    items.detailKey = QStringLiteral("Nota");
    Element header;
    header.kind = ElementKind::Text;
    header.rect = QRectF(5, 0, 40, 4);
    header.text = QStringLiteral("Rincian");
    header.font.pointSize = 7;
    items.header.height = 4;
    items.header.elements = {header};
    Element item;
    item.kind = ElementKind::Field;
    item.rect = QRectF(5, 0, 40, 4);
    item.source = QStringLiteral("Kode");
    items.detail.height = 4;
    items.detail.elements = {item};
    Element count;
    count.kind = ElementKind::Sum;
    count.name = QStringLiteral("JumlahItem");
    count.rect = QRectF(5, 0, 40, 4);
    count.reset = SumReset::SubReport;
    // Repeats the pipeline of the subreport that owns this footer. No source is set, so the sum
    // has to be written and read without one.
    count.sumPipeline = QStringLiteral("item");
    items.footer.height = 4;
    items.footer.canGrow = true;
    items.footer.elements = {count};
    SubReport payments;
    payments.pipeline = QStringLiteral("bayar");
    payments.masterKey = QStringLiteral("NoNota");
    payments.detailKey = QStringLiteral("NoNota");
    // A detail band with a height and no elements: were the writer to drop it as empty, the height
    // would be lost and the comparison would fail.
    payments.detail.height = 3;
    l.subReports = {items, payments};

    Element image;
    image.kind = ElementKind::Image;
    image.name = QStringLiteral("Logo");
    image.rect = QRectF(0, 0, 20, 10);
    image.imageFile = QStringLiteral("logo.png");
    // imageFile holds a bare file name, so it is resolved against the folder here, and parseLayout
    // and loadLayout are given the same folder when they read the layout back.
    EXPECT_TRUE(image.image.load(QDir(folder).filePath(image.imageFile)));
    Element rows;
    rows.kind = ElementKind::Sum;
    rows.rect = QRectF(30, 0, 20, 5);
    rows.reset = SumReset::Page;
    l.summary.height = 12;
    l.summary.elements = {image, rows};

    Element blank;
    blank.kind = ElementKind::Text;
    blank.rect = QRectF(0, 0, 10, 5);
    l.pageFooter.height = 5;
    l.pageFooter.elements = {blank};
    return l;
}

// Takes the folder only to fit the signature of RoundTrip::layout.
Layout documented(const QString &)
{
    return parseLayout(documentedExample(), QStringLiteral("LapStok.rtm"));
}

// The boundary case: the text of a layout with nothing set must still parse.
Layout empty(const QString &)
{
    return {};
}

struct RoundTrip {
    const char *name;
    // A function and not a finished Layout, because the layout may need a folder that exists only
    // while its test runs.
    std::function<Layout(const QString &folder)> layout;
};

class LayoutRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(LayoutRoundTrip, ReadingTheWrittenTextGivesTheSameLayout)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Layout original = GetParam().layout(dir.path());
    const QString text = layoutToText(original);

    const Layout read = parseLayout(text, QStringLiteral("written.rtm"), dir.path());

    // Equal texts alone prove little, as an attribute the writer leaves out is missing from both.
    // Comparing the layouts on the next line catches that.
    EXPECT_EQ(layoutToText(read).toStdString(), text.toStdString());
    EXPECT_TRUE(read == original) << text.toStdString();
}

// The last argument ends the test names in the case name, such as /EveryConstruct, instead of an
// index. GoogleTest requires these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutRoundTrip,
                         ::testing::Values(RoundTrip{"Documented", documented},
                                           RoundTrip{"EveryConstruct", everyConstruct}, RoundTrip{"Empty", empty}),
                         [](const auto &roundTrip) { return std::string(roundTrip.param.name); });

TEST(LayoutText, QuotedValuesAndPaperSizesAreWrittenReadably)
{
    Layout l;
    l.page = PageSetup::halfLetter();
    Element e;
    e.kind = ElementKind::Text;
    e.rect = QRectF(0, 0, 10, 5);
    e.text = QStringLiteral("Kata \"kutip\"");
    l.detail.elements = {e};

    // The unset name gives no report line, bands without content are left out, and the paper is
    // written by its name rather than its measures. Inner quotes are doubled and the whole value
    // is quoted, which is why the text ends in three quotes.
    EXPECT_EQ(layoutToText(l).toStdString(), "pipeline main\n"
                                             "page paper=halfletter margins=10,10,10,10\n"
                                             "\n"
                                             "band detail height=0\n"
                                             "  text rect=0,0,10,5 text=\"Kata \"\"kutip\"\"\"\n");
}

TEST(LayoutText, ASavedLayoutReplacesTheBuiltInOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Report/Penjualan"));
    // Has to come before everyConstruct, which saves logo.png into this folder.
    ASSERT_TRUE(QDir().mkpath(folder));
    const Layout edited = everyConstruct(folder);
    Layout builtIn;
    // Differs from the edited layout, so falling back to this one could not pass for a successful
    // load.
    builtIn.name = QStringLiteral("bawaan");

    saveLayout(edited, folder, QStringLiteral("FakturJual"));

    EXPECT_TRUE(QFile::exists(layoutFilePath(folder, QStringLiteral("FakturJual"))));
    EXPECT_TRUE(loadLayout(builtIn, folder, QStringLiteral("FakturJual")) == edited);
}

TEST(LayoutText, SavingCreatesTheReportFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Report/Stok"));
    Layout l;
    l.name = QStringLiteral("LapStok");

    // Neither Report nor Stok exists at this point, so saveLayout has to create both levels.
    saveLayout(l, folder, QStringLiteral("LapStok"));

    // The fallback is a default Layout, so the name can only come from the saved file.
    EXPECT_EQ(loadLayout({}, folder, QStringLiteral("LapStok")).name.toStdString(), "LapStok");
}

} // namespace
