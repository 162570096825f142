#pragma once

// The item code box of the profit analyses, with the item's name beside it.

#include "output/ReportFilter.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace ui {
class KeyBindings;
}

namespace pos {

// The item list (TFlistBarang) over `parent`: a chosen item's code goes into
// `code` and its name into `name`; the focus returns to `code` either way.
void pickItem(QWidget *parent, QLineEdit *code, QLabel *name);
// The name of the item whose code is typed in `code`, in `name`; cleared
// when the code is empty or unknown.
void showItemName(QLineEdit *code, QLabel *name);
// The keys of the box on `form`: F2 picks an item (pickItem), Enter in
// `code` shows the name of the code typed and moves on.
void bindItemCodeKeys(ui::KeyBindings &keys, QWidget *form, QLineEdit *code, QLabel *name);

// The filters the profit analyses start with (forms with the members
// dbKodeBrg and lblNamaBrg, values with from, to and kodeBrg): the period,
// and "Kode Barang" with the item's name beside it.
template <class W, class F>
output::ReportFilter<W, F> itemProfitFilters()
{
    return output::ReportFilter<W, F>()
        .period(&F::from, &F::to)
        .text(QStringLiteral("Kode Barang"), QStringLiteral("dbKodeBrg"), 20, &W::dbKodeBrg, &F::kodeBrg)
        .trimmed()
        .with(&W::lblNamaBrg);
}

} // namespace pos
