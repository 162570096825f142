#pragma once

// The price-label sheet that `TFBarcode` prints, without its window: where
// the labels of an A4 sheet stand, the built-in layout of one label, and
// the pages of a print that starts at a chosen position of a part-used
// sheet.
//
// The report engine knows one detail column, so a label layout (built in,
// or `Report/Barcode.rtm`) describes the page and ONE label as its detail
// band; the sheet's six columns stand here. The columns keep their place
// relative to the layout's left margin, so that a layout file that moves
// that margin moves every column with it (a printer that feeds a little
// askew), and the band's height is the row pitch.

#include "platform/report/Engine.h"
#include "platform/report/Layout.h"

#include <QString>

#include <array>

namespace db {
class Dataset;
}

namespace output::labels {

// The name of the label layout: `Report/Barcode.rtm` replaces it.
inline constexpr const char *kLayoutName = "Barcode";

// Label columns of the sheet, filled left to right.
inline constexpr int kColumns = 6;

// Where each column's label starts on the built-in sheet, in mm from the
// paper's left edge, and the built-in left margin those positions go with.
inline constexpr std::array<double, kColumns> kColumnLefts{2.499, 36.678, 70.856, 105.034, 139.213, 173.391};
inline constexpr double kBuiltInLeftMargin = 6.35;

// The fields of a label, as the layout reads them.
inline constexpr const char *kKodeBrg = "KodeBrg";
inline constexpr const char *kNamaBrg = "NamaBrg";
inline constexpr const char *kHargaRetail = "HargaRetail";

// The built-in label layout (output/layouts/Barcode.rtm): one A4 sheet of
// 6 columns of labels 19.844 mm high: a Code 128 of the item code with the
// code under it, the item name, "Rp." and the retail price, and three short
// cut marks.
report::Layout builtInLayout();

// Labels left empty before the first printed one, so that printing starts
// at that row and column (both counted from 1).
int emptyBefore(int row, int column);

// Where a sheet of that layout puts its labels.
struct Grid {
    double top = 0;                         // the first row's top, mm from the paper's top
    double pitch = 0;                       // one row: the detail band's height
    int rows = 0;                           // rows on one sheet (at least one)
    std::array<double, kColumns> lefts{};   // each column's left, mm from the paper's left

    int perSheet() const { return rows * kColumns; }
};
Grid gridOf(const report::Layout &layout);

// The pages of a print: each row of the "main" pipeline of `data` is one
// label, laid out by `layout`'s detail band and placed at the next
// position of the sheet, the first one `emptyBefore` positions in. The
// empty positions stay blank (nothing is printed on labels already used),
// and a print without labels is one blank page. Throws report::Error as
// Engine::paginate does (an item code the barcode cannot encode, a field
// the data lacks).
report::Document layOut(const report::Layout &layout, const report::Data &data, int emptyBefore);

} // namespace output::labels
