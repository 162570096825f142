#pragma once

// A form's entries declared once each: one call makes an entry (or takes one
// the form made), binds it to its field of the working record, gives it its
// width, its pick list ("..." beside it, F1 in it), its leave, Enter and
// change hooks, places it with its caption in a ui::FieldGrid, and puts it
// next in the tab order, which therefore is the order of the declarations:
//
//   ui::FieldRows rows(this, m_binder);
//   rows.limitTo(Supplier());                        // entries hold what the columns hold
//   ui::FieldGrid header;
//   rows.into(header);
//   dbKode = rows.add<ui::MaskEdit>(u"Kode *"_s, u"dbKode"_s,
//                                   {.pick = {.open = [this] { pickSupplier(); }, .button = u"btnList"_s},
//                                    .enter = [this] { loadSupplier(); }});
//   dbNama = rows.add<QLineEdit>(u"Nama *"_s, u"dbNama"_s, {.field = u"NamaSupp"_s});
//   cbPPN = rows.check(u"PPN"_s, u"cbPPN"_s, {.field = u"isPPN"_s, .on = u"Ya"_s, .off = u"Tidak"_s});
//   dbHarga = rows.add<QLineEdit>(u"Harga"_s, u"dbHarga"_s,
//                                 {.field = u"Harga"_s, .format = ui::Format::Money, .width = 14,
//                                  .leave = [this] { hargaExit(); }});
//
// A change handler (`changed`, `edited`) runs through the guard, as a
// click's does. Widgets the form made and places itself join the tab order
// with follow().

#include "platform/ui/Layout.h"
#include "platform/ui/RecordBinder.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class Table;
}

namespace ui {

class KeyBindings;

// Opens a pick list over `parent` and gives the code chosen; empty: none.
using PickList = std::function<QString(QWidget *parent)>;

// `caption` shows and hides as `entry` is shown and hidden (a caption made
// apart from its entry, a filter's row caption).
void captionFollows(QWidget *entry, QLabel *caption);

// The pick list of a list form whose field `code` holds the choice.
template <class List>
PickList pickFrom(QString List::*code)
{
    return [code](QWidget *parent) {
        List list(parent);
        list.showModal();
        return list.*code;
    };
}

// An entry's pick list: "..." beside it and F1 in it.
struct Pick {
    // Does the whole pick itself (opens the list, fills, loads).
    std::function<void()> open{};
    // Or: the list, whose choice fills the entry and takes the focus there,
    // then `chosen` runs (a code loads its record).
    PickList list{};
    std::function<void()> chosen{};
    // The object name of the "..." button; `<entry>Btn` when empty.
    QString button{};
    // F1 opens it wherever the focus is in the form, not only in the entry.
    bool anywhere = false;
    // F1 alone, no "..." (a form whose grid below lists the rows too).
    bool keyOnly = false;
    // The "..." alone: F1 stays the form's (whose F1 opens another list).
    bool buttonOnly = false;

    explicit operator bool() const { return open || list; }
};

// A cell of the grid, for two columns of fields side by side.
struct Cell {
    int row = -1;
    int column = 0;
};

// What an entry is besides its caption and widget; each part is optional.
struct Entry {
    QString field{};                   // the field of the working record it shows and writes
    Format format = Format::Text;      // a line edit's display format
    int width = 0;                     // in characters; 0: as wide as its column holds
    bool readOnly = false;             // a display: shows its field, takes neither typing nor the focus
    bool capitals = false;             // typed in capitals (ui::typeInCapitals)
    int length = 0;                    // the most characters an entry takes (one not bound to a column);
                                       // more, typed or pasted, is refused with a word (ui::limitLength)
    QStringList items{};               // a combo box's fixed items
    // A combo bound to its field shows only its items: a value none of them
    // shows leaves it without a choice (ComboValue::Listed).
    bool listed = false;
    Pick pick{};
    std::function<void()> leave{};     // leaving the entry (after its field is written)
    // A line edit's text that does not read in its format, refused by the
    // form's own message (the field keeps its value); anything may be typed.
    std::function<void(const QString &)> refused{};
    std::function<void()> enter{};     // Enter in it, then on to the next field
    std::function<void()> changed{};   // its text, choice, check, number or date changed
    std::function<void()> edited{};    // the user typed in it (a line edit)
    QVariant on = QStringLiteral("Y"); // a check box's values
    QVariant off = QStringLiteral("N");
    std::vector<QWidget *> before{};   // widgets in its row before it (a document's code)
    std::vector<QWidget *> beside{};   // more widgets in its row, after it (and its "...")
    bool captionFollows = false;       // its caption shows and hides with it (a box of mode Edit only)
    Cell at{};                         // a cell of the grid instead of the next row
    bool sameRow = false;              // in the row of the entry declared before, after its widgets
    QWidget *after = nullptr;          // in the tab order after this one instead of last
    bool required = false;             // may not be empty when the form saves (checkRequired)
};

// The form's required entries (Entry::required) in the order they were
// declared: the first one left empty (a text or a combo's text, blanks
// only) is refused with "<caption> harus diisi!" (the caption without its
// "*") and takes the focus; true when none is empty. A hidden entry is not
// asked for.
bool checkRequired(QWidget *form);

class FieldRows {
public:
    // `binder` binds the entries that name a field; without one none may.
    FieldRows(QWidget *form, KeyBindings &keys, RecordBinder *binder = nullptr);
    template <class Form>
    explicit FieldRows(Form *form) : FieldRows(form, form->keys())
    {
    }
    template <class Form>
    FieldRows(Form *form, RecordBinder &binder) : FieldRows(form, form->keys(), &binder)
    {
    }

    // The grid the next rows go into.
    FieldRows &into(FieldGrid &grid);
    // Text entries and typed combos bound from now on take no more
    // characters than the table's columns hold (RecordBinder::limitTo).
    FieldRows &limitTo(const db::Table &table);

    // A new widget of type T named `objectName`, declared as an entry.
    template <class T>
    T *add(const QString &caption, const QString &objectName, const Entry &entry = {})
    {
        T *w = ui::make<T>(m_form, objectName);
        declare(caption, w, entry);
        return w;
    }
    // A widget the form made (a combo of its own type, one set up first).
    template <class T>
    T *entry(const QString &caption, T *widget, const Entry &entry = {})
    {
        declare(caption, widget, entry);
        return widget;
    }
    // A check box with its text, in a row without a caption (or beside /
    // at a cell, as the entry says).
    QCheckBox *check(const QString &text, const QString &objectName, const Entry &entry = {});
    // A widget the form placed itself, next in the tab order (or after `after`).
    void follow(QWidget *widget, QWidget *after = nullptr);
    void follow(std::initializer_list<QWidget *> widgets);

    // The "..." button of an entry with a pick list, or null.
    QPushButton *pickButton(const QWidget *entry) const;
    // The caption of an entry's row, or null (none, or not placed in a grid).
    QLabel *caption(const QWidget *entry) const;

private:
    void declare(const QString &caption, QWidget *widget, const Entry &entry);
    void bind(QWidget *widget, const Entry &entry);
    void hook(QWidget *widget, const Entry &entry);
    QPushButton *makePick(QWidget *widget, const Pick &pick);
    void place(const QString &caption, QWidget *widget, QPushButton *pick, const Entry &entry);
    void chainTabs();

    QWidget *m_form;
    KeyBindings &m_keys;
    RecordBinder *m_binder;
    FieldGrid *m_grid = nullptr;
    Cell m_last;
    const db::Table *m_table = nullptr;
    std::vector<QPointer<QWidget>> m_order;
    std::vector<std::pair<const QWidget *, QPushButton *>> m_picks;
    std::vector<std::pair<const QWidget *, QLabel *>> m_captions;
};

} // namespace ui
