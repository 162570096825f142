#pragma once

// `app::DocumentForm`: what the header-plus-lines document forms share. The document's save
// and deletes are GUI-free functions that answer an app::DocumentSaveResult
// or app::DocumentDeleteResult (app/DocumentStore.h); the form gathers its
// entries, calls them and shows the outcome here.
//
// The pieces:
// - the number box: typed in upper case (when asked), Enter or leaving it
//   after a change loads the document; shown with its captions in mode Edit
//   only (showInEditMode);
// - the lines grid over a working table (`lines()`): a line numbered on post
//   (numberLine), a pending line posted or dropped before a save
//   (postPendingLine), the row a pick fills (lineForPick);
// - the lines grid's keys: Insert, and Down on the last line, start a line
//   (bindLineKeys), or run the form's own new line (bindOwnLineKeys); an
//   item code typed into a line looked up, or refused (openTypedItem);
// - the "Hapus" pop-up on the grid and the unsaved line's removal
//   (removeLineAsked);
// - the page: the header's blocks side by side over the grid and its foot
//   (layOutDocument); the window's name and title, opened maximized;
// - the branch connection (connection()) and mode "Edit" (editMode());
// - fillingLines(): the scope guard under which the form fills cells itself,
//   so that its own change hooks (an item typed) stay quiet;
// - loadingDocument(): the scope guard under which a stored document is
//   shown, so that the questions and totals of an entry stay quiet;
// - readOnly(): the displays beside the entries (names, totals);
// - a cell still being typed in when F9 (the save) or F7 (the payment) is
//   pressed is written first, so that the document's own handler sees what
//   was typed (takeTypedCells).

#include "app/Document.h"
#include "app/DocumentStore.h"

#include "platform/db/MemTable.h"
#include "platform/db/StructRecord.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>

// The widgets the document forms hold, declared once here so that a form's
// header names only what is its own.
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QObject;
class QPushButton;
class QRadioButton;
class QWidget;

namespace db {
class Connection;
class MemTable;
class Query;
}
namespace ui {
class DateEdit;
class DbGrid;
class LookupCombo;
class MaskEdit;
}

namespace app {

// A flag that is up while a Raised from raise() is alive: the forms' guards
// ("the form fills cells itself", "a line is being dropped", "a document
// loads"). It nests, and drops on an exception too.
class ScopedFlag {
public:
    class Raised {
    public:
        explicit Raised(ScopedFlag &flag) : m_flag(flag) { ++m_flag.m_depth; }
        ~Raised() { --m_flag.m_depth; }
        Raised(const Raised &) = delete;
        Raised &operator=(const Raised &) = delete;

    private:
        ScopedFlag &m_flag;
    };
    [[nodiscard]] Raised raise() { return Raised(*this); }
    bool isUp() const { return m_depth > 0; }

private:
    int m_depth = 0;
};

// A document as its form holds it: the header struct as the one record its
// entries are bound to (`binder`), the lines in step with the grid's table
// (`table`). The descriptions must outlive it.
template <class Header, class Line>
class EditedDocument {
public:
    EditedDocument(const db::RecordTable<Header> &headerDescription, const db::RecordTable<Line> &lineDescription,
                   QObject *form)
        : headerTable(headerDescription), lineTable(lineDescription), header(headerDescription),
          lines(table, lineDescription), binder(header, form)
    {
    }

    const db::RecordTable<Header> &headerTable;
    const db::RecordTable<Line> &lineTable;
    db::StructRecord<Header> header;
    db::MemTable table;
    db::StructLines<Line> lines;
    ui::RecordBinder binder;

    // The header and the posted lines as they stand.
    Document<Header, Line> document() const { return {header.row(), lines.lines()}; }
    // Shows a document (loaded, or a new one): every entry and the grid.
    void show(const Document<Header, Line> &shown)
    {
        header.set(shown.header);
        lines.show(shown.lines);
    }
};

class DocumentForm : public ui::MdiForm {
    Q_OBJECT
public:
    explicit DocumentForm(QWidget *parent = nullptr);
    // A document form that opens maximized, named `objectName`, its window
    // titled `title`.
    DocumentForm(QWidget *parent, const QString &objectName, const QString &title);

    // The branch connection the document forms read and save on.
    static db::Connection &connection();
    // Mode "Edit" as the menu item that opened the form set it
    // (app::isEditMode); a form whose mode is a setting of its own hides it.
    static bool editMode();

    // True while the form fills cells itself (a FillingLines is alive).
    bool isFilling() const { return m_filling.isUp(); }

    // Sets isFilling() for its lifetime; nests, and ends on an exception too.
    using FillingLines = ScopedFlag::Raised;
    [[nodiscard]] FillingLines fillingLines() { return m_filling.raise(); }

    // True while the form shows a stored document (a LoadingDocument is alive).
    bool isLoading() const { return m_loading.isUp(); }

    // Sets isLoading() for its lifetime; nests, and ends on an exception too.
    using LoadingDocument = ScopedFlag::Raised;
    [[nodiscard]] LoadingDocument loadingDocument() { return m_loading.raise(); }

    // The current line's value of `field` (the edit buffer while editing).
    static QVariant current(const db::MemTable &lines, const QString &field);
    // The line's number (field `itemField`) when it has none: the count of
    // lines, the one being inserted included.
    static void numberLine(db::MemTable &lines, const QString &itemField);
    // Before a save: a line being edited is posted, or dropped when its
    // `keyField` (the item code) is empty.
    static void postPendingLine(db::MemTable &lines, const QString &keyField);
    // The row a pick from the item list fills: the line being edited, an
    // empty current line, or a new one.
    static void lineForPick(db::MemTable &lines, const QString &keyField);
    // A delete's question: OK/Cancel, true for OK.
    static bool askOkCancel(const QString &question);
    // Mode Buat's "Hapus": asks `question` (OK/Cancel) and removes the
    // current line (a line being entered is dropped); false when there is
    // none or the user cancels.
    static bool removeLineAsked(db::MemTable &lines, const QString &question);

    // Shows a refused or invalid save and moves the focus to the entry it
    // names (`number`, `grid`, `warehouse`, `partner`, each may be null);
    // true when the document was saved (by this save, or by the save before:
    // DocumentSaveResult::storedBefore, told to the user here).
    static bool showOutcome(const DocumentSaveResult &result, QWidget *number, QWidget *grid,
                            QWidget *warehouse = nullptr, QWidget *partner = nullptr);
    // The same for a form whose entries are named by focus (an entry not
    // listed keeps the focus where it is).
    using FocusEntry = std::pair<DocumentSaveResult::Focus, QWidget *>;
    static bool showOutcome(const DocumentSaveResult &result, std::initializer_list<FocusEntry> entries);
    // The entries an outcome's focus can name; `field` finds the header
    // entry of a field (Focus::Field), e.g. a ui::RecordBinder's widgetFor.
    struct OutcomeEntries {
        QWidget *number = nullptr;
        QWidget *grid = nullptr;
        QWidget *warehouse = nullptr;
        std::function<QWidget *(const QString &field)> field;
        // Moves the grid to the line at fault (DocumentSaveResult::line).
        std::function<void(int line)> line;
        QWidget *partner = nullptr;
        QWidget *date = nullptr;
        QWidget *dueDate = nullptr;
    };
    static bool showOutcome(const DocumentSaveResult &result, const OutcomeEntries &entries);
    // Shows a refused delete; true when something was deleted.
    static bool showOutcome(const DocumentDeleteResult &result);

protected:
    // Run before the keys that act on the whole document (F9, F7), whatever
    // handler or button the form gave them: every grid of the form writes
    // the cell still being typed in. False when a grid refused what was
    // typed (its message shown, the cell open again for correction); the
    // key then does nothing more. A form whose save takes a typed cell by a
    // rule of its own overrides it.
    virtual bool takeTypedCells();

    // Binds a document in one call: the grid shows its lines, and the
    // header entries (bound by field rows to the document's binder) and the
    // grid's text cells hold what their columns hold.
    template <class Header, class Line>
    void bindDocument(EditedDocument<Header, Line> &document, ui::DbGrid *grid)
    {
        bindDocument(document.binder, document.headerTable, grid, document.table, document.lineTable);
    }
    void bindDocument(ui::RecordBinder &binder, const db::Table &headerTable, ui::DbGrid *grid, db::MemTable &lines,
                      const db::Table &lineTable);

    // The number box: upper case as typed when `upperCase`; Enter, and
    // leaving it after a change when `loadOnLeave`, run `load`.
    void bindNumberBox(QLineEdit *number, bool upperCase, std::function<void()> load, bool loadOnLeave = true);
    // How a line started by a key begins: posted at once (empty), or
    // pending, shown in the grid and typed into before it is posted, when
    // the user leaves it or the form posts it (a form whose line rules
    // refuse or drop a line without its item).
    enum class NewLine { Posted, Pending };
    // The keys of a lines grid: Down moves to the next line, and on the last
    // line (one with its `keyField` filled, or none yet) adds an empty line
    // and moves to its first editable column; Insert adds one at once.
    // `mayAdd`, when given, may refuse a new line (it says why itself).
    void bindLineKeys(ui::DbGrid *grid, db::MemTable &lines, const QString &keyField,
                      std::function<bool()> mayAdd = {}, NewLine start = NewLine::Posted);
    // An item code typed into the current line's `codeField`: `item` (its
    // statement reads the active item of code :kode) is opened for the code,
    // trimmed and in upper case, and the code answered. An empty code
    // answers an empty one; so does an unknown or inactive item, after the
    // line's `unitField` is emptied and the user told.
    QString openTypedItem(db::Query &item, db::MemTable &lines, const QString &codeField, const QString &unitField);
    // The same keys for a form that makes its new lines itself: Insert runs
    // `insert`; Down moves to the next line, and on the last line (one with
    // its `keyField` filled, or none yet) runs `append`.
    void bindOwnLineKeys(ui::DbGrid *grid, db::MemTable &lines, const QString &keyField, std::function<void()> insert,
                         std::function<void()> append);
    // Lays the form out: the header's blocks side by side (each a layout,
    // or a widget such as a titled group), left aligned; the lines grid
    // taking the height left; `foot` (the button bar, the totals) below.
    void layOutDocument(std::initializer_list<QObject *> head, ui::DbGrid *grid, QLayout *foot);
    // The "Hapus" pop-up on the grid, running `hapus` through the guard.
    QMenu *addHapusMenu(ui::DbGrid *grid, std::function<void()> hapus);
    // A display: an entry that shows a value (a name, a total) and takes
    // neither typing nor the focus.
    static QLineEdit *readOnly(QLineEdit *entry);
    // Shows the widgets in mode Edit, hides them in mode Buat.
    static void showInEditMode(std::initializer_list<QWidget *> widgets, bool edit);

private:
    ScopedFlag m_filling;
    ScopedFlag m_loading;
};

} // namespace app
