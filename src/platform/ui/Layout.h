#pragma once

// Placing a form's widgets in a few declarative lines:
//
//   auto *dbKode = ui::make<ui::MaskEdit>(this, u"dbKode"_s);
//   ui::FieldGrid fields;
//   fields.row(u"Kode"_s, dbKode)
//         .row(u"Nama"_s, dbNama)
//         .row(u"Satuan"_s, {dbSatuan, lblSatuan});
//   layout->addLayout(fields.layout());
//   layout->addLayout(ui::buttonBar({btnSimpan, btnHapus, btnKeluar}));
//
// An entry is as wide as what it holds (its column's characters, a code's
// mask), not stretched across the window; a long one gives way to the room
// its row has in a smaller window.

#include <QString>

#include <initializer_list>
#include <vector>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QWidget;

namespace ui {

// A widget of the form, named for the key bindings and the tests.
template <typename T>
T *make(QWidget *parent, const QString &objectName)
{
    auto *w = new T(parent);
    w->setObjectName(objectName);
    return w;
}

// Widths of entries: room for `characters` characters of the entry's font;
// a combo box gets at least that and grows to its longest item (fitToItems).
void fitWidth(QWidget *widget, int characters);
// A line edit as wide as the characters it takes (its lengthLimit()), between
// `least` and `most` characters.
void fitToContent(QLineEdit *edit, int least = 4, int most = 45);
// A combo box as wide as its longest item, now and whenever its items
// change (most are filled when the form shows, after their first layout),
// up to a bound of 60 characters; never narrower than `least` characters.
// The program's style does this for every combo box.
void fitToItems(QComboBox *combo, int least = 0);
// A display in a large font (a till's total) whose text shrinks its font
// rather than be cut when the room left to it is too small; never above its
// own font's size.
void shrinkFontToFit(QLineEdit *edit);

// Rows of a caption and one or more widgets, the captions in one column.
class FieldGrid {
public:
    FieldGrid();
    // Line edits that have not been given a width get one from their length,
    // and so do combo boxes whose typing is limited. A line edit fitted to a
    // length of more than 20 characters is narrower, down to 20, where the
    // window leaves its row less room.
    FieldGrid &row(const QString &caption, QWidget *widget);
    FieldGrid &row(const QString &caption, std::initializer_list<QWidget *> widgets);
    // A row without a caption (a check box under the entries).
    FieldGrid &row(std::initializer_list<QWidget *> widgets);
    // A caption and widgets placed in the given row and column of the grid
    // (two columns of fields side by side).
    FieldGrid &at(int row, int column, const QString &caption, std::initializer_list<QWidget *> widgets);
    FieldGrid &at(int row, int column, const QString &caption, const std::vector<QWidget *> &widgets);

    // One more widget at the end of the widgets placed in a cell by at().
    FieldGrid &append(int row, int column, QWidget *widget);

    // The caption placed at a cell, or null.
    QLabel *captionAt(int row, int column) const;

    QGridLayout *layout() const { return m_grid; }
    int rowCount() const { return m_next; }

private:
    QHBoxLayout *widgetsBox(const std::vector<QWidget *> &widgets);

    QGridLayout *m_grid;
    int m_next = 0;
};

// A row of buttons from the left, the rest of the row empty.
QHBoxLayout *buttonBar(std::initializer_list<QWidget *> buttons);

// A titled group around `layout` (a FieldGrid's, say).
QGroupBox *group(QWidget *parent, const QString &title, QLayout *layout);

// A form's heading over its entries: its text bold, half as large again as
// the form's font.
QLabel *heading(QWidget *parent, const QString &objectName, const QString &text = {});

// A display: an entry that shows a value (a name, a total) and takes
// neither typing nor the focus.
QLineEdit *readOnly(QLineEdit *entry);

} // namespace ui
