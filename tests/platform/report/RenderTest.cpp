/*
 * Checks barcodes and PDF files by reading the finished result back. Symbols are compared as
 * strings of modules, "1" for a bar and "0" for a space, first straight from the encoder and then
 * from the pixels of a drawn page. The PDF test paginates one grouped report and writes it twice,
 * from a full document and from LazyPages, and counts the page objects in both files.
 */
#include "platform/db/MemTable.h"
#include "platform/report/Barcode.h"
#include "platform/report/Engine.h"
#include "platform/report/Error.h"
#include "platform/report/Render.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Code 128 patterns of the values used below, from the symbology's table.
const QString startB = QStringLiteral("11010010000");
const QString letterA = QStringLiteral("10100011000");   // value 33
const QString letterB = QStringLiteral("10001011000");   // value 34
const QString check102 = QStringLiteral("11110101110");  // (104 + 33 + 2 * 34) mod 103
// The stop pattern has 13 modules and the four before it 11 each, so "AB" takes 4 * 11 + 13 = 57
// modules. The drawing test sizes its element by this number.
const QString stop = QStringLiteral("1100011101011");

// EAN-13 right-hand digits (R code).
const char *const rightCodes[] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                  "1001110", "1010000", "1000100", "1001000", "1110100"};

QString eanRightHalf(const QString &modules)
{
    // Start guard, six left digits and the centre guard come first.
    QString digits;
    for (int d = 0; d < 6; ++d) {
        // The right half starts at module 3 + 42 + 5 = 50 and each digit takes 7, so the last one
        // covers modules 85 to 91. A pattern that matches no digit adds nothing, and the shorter
        // result then fails the comparison.
        const QString code = modules.mid(3 + 42 + 5 + d * 7, 7);
        for (int v = 0; v < 10; ++v) {
            if (code == QLatin1String(rightCodes[v]))
                digits += QChar(u'0' + v);
        }
    }
    return digits;
}

TEST(Barcode, Code128EncodesTheText)
{
    const BarcodeSymbol symbol = encodeBarcode(BarcodeType::Code128, QStringLiteral("AB"));
    EXPECT_EQ(symbol.modules.toStdString(), (startB + letterA + letterB + check102 + stop).toStdString());
    EXPECT_EQ(symbol.humanText, "AB");
}

TEST(Barcode, Ean13AddsTheCheckDigit)
{
    // Weighted 1, 3, 1, 3 and so on, the twelve digits add up to 83. The next multiple of ten is
    // 90, so the check digit is 7.
    const BarcodeSymbol symbol = encodeBarcode(BarcodeType::Ean13, QStringLiteral("590123412345"));
    EXPECT_EQ(symbol.humanText, "5901234123457");
    EXPECT_TRUE(symbol.modules.startsWith(u"101"));
    EXPECT_EQ(eanRightHalf(symbol.modules), "123457");
    EXPECT_THROW(encodeBarcode(BarcodeType::Ean13, QStringLiteral("59012A")), Error);
}

// Reads the bars back from the drawn page: one module is `dots` pixels.
QString readBars(const QImage &image, int y, int dots)
{
    QString modules;
    int x = 0;
    // Skips the white margin, so the first module read is the first bar.
    while (x < image.width() && qGray(image.pixel(x, y)) > 128)
        ++x;
    while (x < image.width()) {
        const bool dark = qGray(image.pixel(x, y)) <= 128;
        int run = 0;
        while (x < image.width() && (qGray(image.pixel(x, y)) <= 128) == dark) {
            ++x;
            ++run;
        }
        // A white run that touches the image's edge is the margin after the symbol, not a space in
        // it.
        if (x >= image.width() && !dark)
            break;
        // The run's length in pixels becomes whole modules: at 8 dots, a dark run of 16 pixels
        // adds "11". Rounding absorbs a pixel gained or lost at an edge.
        modules += QString(qRound(double(run) / dots), dark ? u'1' : u'0');
    }
    return modules;
}

TEST(Barcode, TheDrawnBarsDecodeToTheText)
{
    Layout layout;
    layout.page = PageSetup::continuousPaper(100, 40);
    layout.page.margins = {5, 5, 5, 5};
    Element bars;
    bars.kind = ElementKind::Barcode;
    bars.source = QStringLiteral("Kode");
    bars.barcodeText = false;
    bars.rect = {0, 0, 57, 20};   // 57 modules of 1 mm
    layout.detail.height = 25;
    layout.detail.elements = {bars};
    db::MemTable t;
    t.addField(QStringLiteral("Kode"), db::FieldType::String);
    t.append();
    t.field(QStringLiteral("Kode")).setValue("AB");
    t.post();
    Data data;
    data.setPipeline(QStringLiteral("main"), t);
    const Document doc = Engine::paginate(layout, data);

    const int dotsPerMm = 8;
    // 800 x 320 pixels, the 100 x 40 mm page at 8 pixels per mm.
    QImage image(100 * dotsPerMm, 40 * dotsPerMm, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(painter, doc.pages.at(0), dotsPerMm);
    // The painter must be finished before the image's pixels are read.
    painter.end();

    // The 5 mm margin puts the 20 mm bars between 5 and 25 mm, so the row at 15 mm cuts them
    // through the middle.
    EXPECT_EQ(readBars(image, 15 * dotsPerMm, dotsPerMm).toStdString(),
              (startB + letterA + letterB + check102 + stop).toStdString());
}

int pdfPageCount(const QByteArray &pdf)
{
    // The lookahead leaves out "/Type /Pages", the node of the page tree, and longer names that
    // begin with Page.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(pdf).count(page));
}

TEST(Pdf, HoldsOnePdfPagePerReportPage)
{
    db::MemTable t;
    t.addField(QStringLiteral("Gudang"), db::FieldType::String);
    t.addField(QStringLiteral("Kode"), db::FieldType::String);
    for (int i = 0; i < 30; ++i) {
        t.append();
        // Rows 0 to 19 belong to G1 and rows 20 to 29 to G2.
        t.field(QStringLiteral("Gudang")).setValue(i < 20 ? "G1" : "G2");
        t.field(QStringLiteral("Kode")).setValue(QStringLiteral("B%1").arg(i));
        t.post();
    }
    Layout layout;
    layout.page = PageSetup::halfLetter();
    layout.page.orientation = Orientation::Landscape;
    Element code;
    code.kind = ElementKind::Field;
    code.source = QStringLiteral("Kode");
    code.rect = {0, 0, 40, 6};
    layout.detail.height = 6;
    layout.detail.elements = {code};
    Element box;
    box.kind = ElementKind::Box;
    box.rect = {0, 0, 100, 8};
    Element pageText;
    pageText.kind = ElementKind::Expression;
    pageText.name = QStringLiteral("Hal");
    // Needs the total number of pages, which is settled only when the whole report has been laid
    // out.
    pageText.source = QStringLiteral("'Hal ' & page() & '/' & pageCount()");
    pageText.rect = {2, 1, 60, 6};
    layout.pageHeader.height = 10;
    layout.pageHeader.elements = {box, pageText};
    Group g;
    g.key = QStringLiteral("Gudang");
    // Without the page break per group the 30 rows would fill two pages, 18 and 12, instead of
    // three.
    g.newPage = true;
    layout.groups = {g};
    Data data;
    data.setPipeline(QStringLiteral("main"), t);
    const Document doc = Engine::paginate(layout, data);
    // 18 rows fit on a landscape half letter: G1 takes two pages, G2 one.
    ASSERT_EQ(doc.pages.size(), 3u);
    // The page header is the first band of the page, and the text is looked up by the element's
    // name.
    EXPECT_EQ(doc.pages[2].bands[0].text(QStringLiteral("Hal")), "Hal 3/3");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("stok.pdf"));
    writePdf(doc, path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(pdfPageCount(pdf), int(doc.pages.size()));

    // Laid out as written, with at most two pages held.
    LazyPages pages(layout, data, 2);
    const QString lazyPath = dir.filePath(QStringLiteral("stok-lazy.pdf"));
    writePdf(pages, lazyPath);
    QFile lazyFile(lazyPath);
    ASSERT_TRUE(lazyFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdfPageCount(lazyFile.readAll()), int(doc.pages.size()));
    EXPECT_LE(pages.cached(), 2);
    // 215.9 x 139.7 mm in points: the landscape page.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 612.000000 396.000000]"));
}

} // namespace
