#pragma once

// The item code box of the profit analyses, with the item's name beside it.

class QLabel;
class QLineEdit;
class QWidget;

namespace pos {

// The item list (TFlistBarang) over `parent`: a chosen item's code goes into
// `code` and its name into `name`; the focus returns to `code` either way.
void pickItem(QWidget *parent, QLineEdit *code, QLabel *name);
// The name of the item whose code is typed in `code`, in `name`; cleared
// when the code is empty or unknown.
void showItemName(QLineEdit *code, QLabel *name);

} // namespace pos
