#pragma once

#include "platform/report/Layout.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace db {
class Dataset;
}

namespace report {

// The datasets and values one printing of a report reads. Rows are read
// with Dataset::cell(): the engine never moves a dataset's cursor.
class Data {
public:
    // The dataset must outlive the pagination.
    void setPipeline(const QString &name, const db::Dataset &dataset);
    const db::Dataset *pipeline(const QString &name) const;

    void setParameter(const QString &name, const QVariant &value);
    const QHash<QString, QVariant> &parameters() const { return m_parameters; }

    // today() and now() of the expressions; the caller passes the program's clock.
    void setPrintTime(const QDateTime &when) { m_printTime = when; }
    QDateTime printTime() const { return m_printTime; }

private:
    QHash<QString, const db::Dataset *> m_pipelines; // lower-case name
    QHash<QString, QVariant> m_parameters;           // lower-case name
    QDateTime m_printTime = QDateTime::currentDateTime();
};

// An element where it lands on a page, with its final text.
struct PlacedItem {
    ElementKind kind = ElementKind::Text;
    QString name;
    QRectF rect;          // millimetres from the page's top-left corner
    QString text;         // for a barcode, its human-readable text
    Font font;
    Align align = Align::Left;
    bool wordWrap = false;
    double penWidth = 0;
    QImage image;
    QString modules;      // a barcode's bars (Barcode.h)
    bool barcodeText = true;

    friend bool operator==(const PlacedItem &, const PlacedItem &) = default;
};

struct PlacedBand {
    BandKind kind = BandKind::Detail;
    QString group;        // the group of a group header or footer
    QString pipeline;
    int row = -1;         // the dataset row behind the band; -1 for none
    bool repeated = false; // a group header printed again on a continued page
    double top = 0;       // millimetres from the page's top edge
    double height = 0;
    std::vector<PlacedItem> items;

    // The item of that name; nullptr when the band has none.
    const PlacedItem *item(const QString &name) const;
    // Its text, or an empty text.
    QString text(const QString &name) const;

    friend bool operator==(const PlacedBand &, const PlacedBand &) = default;
};

struct Page {
    int number = 0;       // as printed: counts from 1 again where a group restarts it
    int count = 0;        // pages in the same numbering
    std::vector<PlacedBand> bands;

    // The rows of the bands of one kind, in print order.
    std::vector<int> rows(BandKind kind = BandKind::Detail) const;
    // The bands of one kind.
    std::vector<const PlacedBand *> bandsOf(BandKind kind) const;

    friend bool operator==(const Page &, const Page &) = default;
};

struct Document {
    PageSetup setup;
    std::vector<Page> pages;
};

// The pages of a report, read one at a time: a preview shows the page it is
// on, a printer and a PDF writer draw them in turn. Nothing here needs every
// page held at once.
class Pages {
public:
    virtual ~Pages() = default;

    virtual const PageSetup &setup() const = 0;
    virtual int count() const = 0;
    // The page at `index` (from 0). Throws report::Error for a layout fault
    // that only a row of that page shows (a code its barcode cannot encode).
    virtual std::shared_ptr<const Page> page(int index) = 0;

    // Every page, in order.
    virtual Document document();
};

// The pages of a document laid out whole beforehand. Holds a reference: the
// document must outlive it.
class DocumentPages : public Pages {
public:
    explicit DocumentPages(const Document &document) : m_document(document) {}

    const PageSetup &setup() const override { return m_document.setup; }
    int count() const override { return int(m_document.pages.size()); }
    std::shared_ptr<const Page> page(int index) override;

private:
    const Document &m_document;
};

// A report laid out as its pages are read. The rows are first measured
// through once, without building any page's text, which gives the page
// count and the numbering ("page X of Y", per-group numbers) and keeps the
// running state (totals, open groups) where each page starts. A page asked
// for is then laid out from the state where it starts, with the pages after
// it up to a small window, and kept in a cache of a few pages; memory holds
// the rows, that state per page and the cached pages, whatever the page count.
// Layout faults of every band placed (an unknown field, an expression that
// does not evaluate) are thrown by the constructor.
class LazyPages : public Pages {
public:
    // The layout is copied; the data's datasets must outlive the pages.
    LazyPages(const Layout &layout, const Data &data, int cachedPages = 24);
    ~LazyPages() override;
    LazyPages(const LazyPages &) = delete;
    LazyPages &operator=(const LazyPages &) = delete;

    const PageSetup &setup() const override;
    int count() const override;
    std::shared_ptr<const Page> page(int index) override;
    // Every page laid out in one run, none of them kept in the cache.
    Document document() override;

    // Pages laid out with their text so far, a page laid out again after
    // it left the cache counted again; and the pages the cache holds now.
    int laidOut() const;
    int cached() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

class Engine {
public:
    // Lays the rows out on pages, all of them at once. Pure: the same layout
    // and data give the same pages. Measures the rows through first so that
    // page counts are known ("page X of Y"). LazyPages gives the same pages
    // one at a time.
    // Throws report::Error for an unknown pipeline, field, parameter or sum,
    // and for an expression that does not parse.
    static Document paginate(const Layout &layout, const Data &data);

    // The height of a text word-wrapped in `widthMm`, in millimetres, as the
    // renderer will draw it.
    static double textHeight(const Font &font, const QString &text, double widthMm);
    // The width of a text on one line, in millimetres, as the renderer
    // will draw it.
    static double textWidth(const Font &font, const QString &text);
};

QFont toQFont(const Font &font);

} // namespace report
