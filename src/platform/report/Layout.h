#pragma once

#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// A band report: what a report form prints, independent of where its rows
// come from. Every length is in millimetres; font sizes are in points.
namespace report {

inline constexpr double mmPerInch = 25.4;

enum class BandKind {
    Title,          // once, at the top of the first page
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    Summary,        // once, after the last row
    PageFooter,     // at the bottom of every page
    SubHeader,      // the bands of a sub-report, printed under each master row
    SubDetail,
    SubFooter,
};

enum class ElementKind {
    Text,           // `text` as it stands
    Field,          // the value of `source` (a field name) in the band's row
    Expression,     // `source` evaluated (see Expression.h)
    Sum,            // a running total of `source` over the rows of `sumPipeline`;
                    // without a source, a running count of those rows
    Line,           // from the top-left to the bottom-right corner of `rect`
    Box,
    Image,
    Barcode,        // `source` evaluated, drawn as bars
};

enum class Align { Left, Center, Right };

enum class SumReset {
    Report,         // never: a grand total
    Page,           // at the top of each page
    Group,          // when the group named `resetGroup` starts a new key
    SubReport,      // when a sub-report starts under a new master row
};

enum class BarcodeType { Code128, Ean13 };

struct Font {
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const Font &, const Font &) = default;
};

struct Element {
    ElementKind kind = ElementKind::Text;
    // Names an element so that tests and expressions (`@name` for a sum) find it.
    QString name;
    QRectF rect;                 // within the band
    QString text;                // Text
    QString source;              // Field, Expression, Sum, Barcode
    QString format;              // display format of the value (Format.h)
    Font font;
    Align align = Align::Left;
    bool wordWrap = false;       // with a can-grow band, the band grows to fit
    bool blankWhenZero = false;  // a number that prints as zero prints nothing
    // A hidden sum still counts, for expressions that use it (`@name`).
    bool visible = true;
    // Sum.
    SumReset reset = SumReset::Report;
    QString resetGroup;
    QString sumPipeline;         // empty: the report's main pipeline
    // Line, Box.
    double penWidth = 0.2;
    // Image. The file name, relative to the layout's folder, is kept so
    // that a layout read from a file can be written back; an image set in
    // code has none and is not written.
    QImage image;
    QString imageFile;
    // Barcode.
    BarcodeType barcode = BarcodeType::Code128;
    bool barcodeText = true;     // the human-readable text under the bars

    friend bool operator==(const Element &, const Element &) = default;
};

struct Band {
    double height = 0;
    // Grows to fit its word-wrapped elements; never shrinks below `height`.
    bool canGrow = false;
    std::vector<Element> elements;

    bool isPresent() const { return height > 0 || !elements.empty(); }

    friend bool operator==(const Band &, const Band &) = default;
};

struct Group {
    QString name;
    // A field name or an expression; a new key starts a new group.
    QString key;
    Band header;
    Band footer;
    bool newPage = false;            // each key starts on a fresh page
    bool restartPageNumbers = false; // page numbers count from 1 in each key
    bool repeatHeader = false;       // the header prints again on a continued page
    // The header never ends a page alone: it moves to the next page with
    // the first row under it.
    bool keepWithFirstRow = true;

    friend bool operator==(const Group &, const Group &) = default;
};

// Master-detail: after each row of the main pipeline, the rows of another
// pipeline whose `detailKey` equals the master row's `masterKey`.
struct SubReport {
    QString pipeline;
    QString masterKey;
    QString detailKey;
    Band header;
    Band detail;
    Band footer;

    friend bool operator==(const SubReport &, const SubReport &) = default;
};

enum class Orientation { Portrait, Landscape };

struct PageSetup {
    QSizeF paper{210, 297};      // as the paper is fed, portrait
    QMarginsF margins{10, 10, 10, 10};
    Orientation orientation = Orientation::Portrait;
    // Continuous forms: the printer is told the exact paper size.
    bool continuous = false;
    // On the first page the title band comes above the page header (a report
    // whose page header holds the column titles); otherwise the page header
    // (a letterhead repeated on every page) comes first.
    bool titleFirst = false;

    static PageSetup a4() { return {}; }
    static PageSetup letter() { return {{215.9, 279.4}}; }
    static PageSetup halfLetter() { return {{139.7, 215.9}}; }
    static PageSetup continuousPaper(double widthMm, double heightMm)
    {
        PageSetup p{{widthMm, heightMm}};
        p.continuous = true;
        return p;
    }

    // The page as printed, after the orientation.
    QSizeF pageSize() const
    {
        return orientation == Orientation::Portrait ? paper : paper.transposed();
    }

    friend bool operator==(const PageSetup &, const PageSetup &) = default;
};

struct Layout {
    QString name;
    PageSetup page;
    Band title;
    Band pageHeader;
    std::vector<Group> groups;   // outermost first
    Band detail;
    std::vector<SubReport> subReports;
    Band summary;
    Band pageFooter;
    // The pipeline whose rows drive the detail band.
    QString pipeline = QStringLiteral("main");
    // Off: the first page prints no page footer / the last of several pages
    // no page header (a document longer than its rows-per-page setting).
    bool pageFooterOnFirstPage = true;
    bool pageHeaderOnLastPage = true;
    // Above 0: the pages after this many are not printed ("page X of Y"
    // counts the pages kept). Set by the program for one print; layout files
    // do not hold it.
    int pageLimit = 0;

    friend bool operator==(const Layout &, const Layout &) = default;
};

// Calls `f(kind, element)` for every element of every band of the layout:
// title, page header, group headers, detail, group footers, the sub-reports'
// bands, summary and page footer. A print finds the elements it shows, hides
// or fills by name this way.
template <typename F>
void forEachElement(Layout &layout, F &&f)
{
    const auto band = [&](BandKind kind, Band &b) {
        for (Element &e : b.elements)
            f(kind, e);
    };
    band(BandKind::Title, layout.title);
    band(BandKind::PageHeader, layout.pageHeader);
    for (Group &g : layout.groups)
        band(BandKind::GroupHeader, g.header);
    band(BandKind::Detail, layout.detail);
    for (Group &g : layout.groups)
        band(BandKind::GroupFooter, g.footer);
    for (SubReport &s : layout.subReports) {
        band(BandKind::SubHeader, s.header);
        band(BandKind::SubDetail, s.detail);
        band(BandKind::SubFooter, s.footer);
    }
    band(BandKind::Summary, layout.summary);
    band(BandKind::PageFooter, layout.pageFooter);
}

} // namespace report
