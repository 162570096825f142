#pragma once

#include "platform/report/Layout.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QString>
#include <QVariant>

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
};

struct Page {
    int number = 0;       // as printed: counts from 1 again where a group restarts it
    int count = 0;        // pages in the same numbering
    std::vector<PlacedBand> bands;

    // The rows of the bands of one kind, in print order.
    std::vector<int> rows(BandKind kind = BandKind::Detail) const;
    // The bands of one kind.
    std::vector<const PlacedBand *> bandsOf(BandKind kind) const;
};

struct Document {
    PageSetup setup;
    std::vector<Page> pages;
};

class Engine {
public:
    // Lays the rows out on pages. Pure: the same layout and data give the
    // same pages. Runs twice so that page counts are known ("page X of Y").
    // Throws report::Error for an unknown pipeline, field, parameter or sum,
    // and for an expression that does not parse.
    static Document paginate(const Layout &layout, const Data &data);

    // The height of a text word-wrapped in `widthMm`, in millimetres, as the
    // renderer will draw it.
    static double textHeight(const Font &font, const QString &text, double widthMm);
};

QFont toQFont(const Font &font);

} // namespace report
