#include "output/LabelSheet.h"

#include "platform/report/LayoutFile.h"

#include <algorithm>
#include <cmath>

namespace output::labels {

namespace {

// A layout whose rows fill the page exactly must not lose its last row to
// the rounding of millimetre sums.
constexpr double kEpsilon = 1e-6;

} // namespace

report::Layout builtInLayout()
{
    return report::builtinLayout(QString::fromLatin1(kLayoutName));
}

int emptyBefore(int row, int column)
{
    return (std::max(row, 1) - 1) * kColumns + std::max(column, 1) - 1;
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
