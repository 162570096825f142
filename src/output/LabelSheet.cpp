#include "output/LabelSheet.h"

#include <algorithm>
#include <cmath>

namespace output::labels {

namespace {

constexpr double kLabelWidth = 34.179;
constexpr double kLabelHeight = 19.844;
constexpr double kMargin = 6.35;
constexpr double kCutMark = 1.5;
// 0.75 point.
constexpr double kCutMarkPen = 0.75 * 25.4 / 72;
// A layout whose rows fill the page exactly must not lose its last row to
// the rounding of millimetre sums.
constexpr double kEpsilon = 1e-6;

report::Element element(report::ElementKind kind, const char *name, double x, double y, double w, double h)
{
    report::Element e;
    e.kind = kind;
    e.name = QString::fromLatin1(name);
    e.rect = QRectF(x, y, w, h);
    return e;
}

report::Element cutMark(const char *name, double x, double y, double w, double h)
{
    report::Element e = element(report::ElementKind::Line, name, x, y, w, h);
    e.penWidth = kCutMarkPen;
    return e;
}

} // namespace

report::Layout builtInLayout()
{
    report::Layout layout;
    layout.name = QString::fromLatin1(kLayoutName);
    layout.page = report::PageSetup::a4();
    layout.page.margins = QMarginsF(kMargin, kMargin, kMargin, kMargin);
    layout.detail.height = kLabelHeight;

    report::Element barcode = element(report::ElementKind::Barcode, "Barcode", 5.821, 0.265, 25.4, 7.673);
    barcode.source = QString::fromLatin1(kKodeBrg);
    barcode.barcode = report::BarcodeType::Code128;
    barcode.font.pointSize = 8;
    layout.detail.elements.push_back(barcode);

    report::Element name = element(report::ElementKind::Field, "NamaBrg", 5.821, 8.467, 25.4, 3.704);
    name.source = QString::fromLatin1(kNamaBrg);
    name.font.pointSize = 6;
    layout.detail.elements.push_back(name);

    report::Element rp = element(report::ElementKind::Text, "Rp", 5.821, 13.494, 5.556, 4.233);
    rp.text = QStringLiteral("Rp.");
    rp.font.pointSize = 10;
    rp.align = report::Align::Right;
    layout.detail.elements.push_back(rp);

    report::Element price = element(report::ElementKind::Field, "HargaRetail", 12.435, 13.494, 18.627, 4.233);
    price.source = QString::fromLatin1(kHargaRetail);
    price.format = QStringLiteral("#,0.##");
    price.font.pointSize = 10;
    layout.detail.elements.push_back(price);

    layout.detail.elements.push_back(cutMark("CutTopLeft", 0, 0, kCutMark, 0));
    layout.detail.elements.push_back(cutMark("CutTopRight", kLabelWidth - kCutMark, 0, kCutMark, 0));
    layout.detail.elements.push_back(cutMark("CutBottomLeft", 0, kLabelHeight - kCutMark, 0, kCutMark));
    return layout;
}

int emptyBefore(int baris, int kolom)
{
    return (std::max(baris, 1) - 1) * kColumns + std::max(kolom, 1) - 1;
}

Grid gridOf(const report::Layout &layout)
{
    Grid grid;
    const QMarginsF &margins = layout.page.margins;
    grid.top = margins.top();
    grid.pitch = layout.detail.height;
    const double usable = layout.page.pageSize().height() - margins.top() - margins.bottom();
    grid.rows = grid.pitch > 0 ? int(std::floor(usable / grid.pitch + kEpsilon)) : 1;
    grid.rows = std::max(grid.rows, 1);
    const double shift = margins.left() - kBuiltInLeftMargin;
    for (int c = 0; c < kColumns; ++c)
        grid.lefts[size_t(c)] = kColumnLefts[size_t(c)] + shift;
    return grid;
}

report::Document layOut(const report::Layout &layout, const report::Data &data, int emptyBefore)
{
    // The engine lays the labels out one under another; only where each
    // one lands is decided here. The other bands have no place on a label
    // sheet.
    report::Layout single = layout;
    single.title = {};
    single.pageHeader = {};
    single.pageFooter = {};
    single.summary = {};
    single.groups.clear();
    const report::Document flow = report::Engine::paginate(single, data);

    const Grid grid = gridOf(layout);
    const double marginLeft = layout.page.margins.left();
    report::Document out;
    out.setup = layout.page;
    int slot = std::max(emptyBefore, 0);
    auto sheetFor = [&out](int sheet) -> report::Page & {
        while (int(out.pages.size()) <= sheet)
            out.pages.emplace_back();
        return out.pages[size_t(sheet)];
    };
    for (const report::Page &page : flow.pages) {
        for (const report::PlacedBand &band : page.bands) {
            if (band.kind != report::BandKind::Detail)
                continue;
            const int sheet = slot / grid.perSheet();
            const int row = slot % grid.perSheet() / kColumns;
            const int column = slot % kColumns;
            ++slot;
            report::PlacedBand placed = band;
            const double dx = grid.lefts[size_t(column)] - marginLeft;
            placed.top = grid.top + row * grid.pitch;
            const double dy = placed.top - band.top;
            for (report::PlacedItem &item : placed.items)
                item.rect.translate(dx, dy);
            sheetFor(sheet).bands.push_back(std::move(placed));
        }
    }
    // Only empty positions, or none at all: the sheet goes out blank.
    sheetFor(std::max(0, (slot - 1) / grid.perSheet()));
    const int count = int(out.pages.size());
    for (int i = 0; i < count; ++i) {
        out.pages[size_t(i)].number = i + 1;
        out.pages[size_t(i)].count = count;
    }
    return out;
}

} // namespace output::labels
