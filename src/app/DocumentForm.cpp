/*
 * Carries the behaviour shared by the document forms, from typing a line to reporting the save.
 * Keys and picks change the lines table, whose state (Browse, Insert or another edit) decides
 * whether a row is added, filled, posted or dropped. Before F9 or F7 reaches a form's own handler,
 * the cells still being typed in are written to that table. The save's result then comes back
 * through showOutcome, whose variants all end in the one taking OutcomeEntries. Tables and grids
 * are captured by the key handlers without being owned, so they must live as long as the form's
 * bindings.
 */
#include "app/DocumentForm.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RecordBinder.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace app {

DocumentForm::DocumentForm(QWidget *parent) : ui::MdiForm(parent)
{
    for (const Qt::Key key : {Qt::Key_F9, Qt::Key_F7})
        keys().before(key, [this] { return takeTypedCells(); });
}

DocumentForm::DocumentForm(QWidget *parent, const QString &objectName, const QString &title) : DocumentForm(parent)
{
    setOpenMaximized(true);
    setObjectName(objectName);
    setWindowTitle(title);
}

// Needs a data module: Dmodul is dereferenced directly, with no substitute as mainFields() has.
db::Connection &DocumentForm::connection()
{
    return Dmodul->dbMydac;
}

bool DocumentForm::editMode()
{
    return isEditMode();
}

bool DocumentForm::takeTypedCells()
{
    // The search covers nested children too, so a grid inside a group or tab is included. It stops
    // at the first refusal, leaving the cells of later grids as they are.
    const auto grids = findChildren<ui::DbGrid *>();
    for (ui::DbGrid *grid : grids)
        if (grid->endEdit() == ui::DbGrid::EditEnd::Refused)
            return false;
    return true;
}

QVariant DocumentForm::current(const db::MemTable &lines, const QString &field)
{
    return lines.currentValue(lines.fieldIndex(field));
}

void DocumentForm::numberLine(db::MemTable &lines, const QString &itemField)
{
    const QVariant item = current(lines, itemField);
    // The record count leaves out a line still being inserted, hence the added 1: with three
    // posted lines, a new one gets 4. A number other than zero is kept.
    if (item.isNull() || db::values::toInteger(item) == 0)
        lines.field(itemField).setValue(lines.recordCount() + (lines.state() == db::Dataset::State::Insert ? 1 : 0));
}

void DocumentForm::postPendingLine(db::MemTable &lines, const QString &keyField)
{
    if (lines.state() == db::Dataset::State::Browse)
        return;
    // A code of spaces only counts as empty, so such a line is cancelled rather than posted.
    if (current(lines, keyField).toString().trimmed().isEmpty())
        lines.cancel();
    else
        lines.post();
}

void DocumentForm::lineForPick(db::MemTable &lines, const QString &keyField)
{
    if (lines.state() != db::Dataset::State::Browse)
        return;
    // A current line that already has its code must not be overwritten by the pick, so a new one
    // is appended. The empty table is tested first, as it has no current line to look at.
    if (lines.isEmpty() || !current(lines, keyField).toString().isEmpty())
        lines.append();
    else
        lines.edit();
}

bool DocumentForm::askOkCancel(const QString &question)
{
    return ui::Dialogs::confirm(question, {}, ui::Buttons::OkCancel);
}

bool DocumentForm::removeLineAsked(db::MemTable &lines, const QString &question)
{
    // The first line being entered is not yet counted, so an empty table in Insert state still has
    // something to drop. With nothing to remove the user is not asked at all.
    if ((lines.isEmpty() && lines.state() != db::Dataset::State::Insert) || !askOkCancel(question))
        return false;
    lines.remove();
    return true;
}

bool DocumentForm::showOutcome(const DocumentSaveResult &result, QWidget *number, QWidget *grid, QWidget *warehouse,
                               QWidget *partner)
{
    OutcomeEntries entries;
    entries.number = number;
    entries.grid = grid;
    entries.warehouse = warehouse;
    entries.partner = partner;
    return showOutcome(result, entries);
}

bool DocumentForm::showOutcome(const DocumentSaveResult &result, std::initializer_list<FocusEntry> entries)
{
    using F = DocumentSaveResult::Focus;
    OutcomeEntries named;
    for (const auto &[focus, entry] : entries) {
        switch (focus) {
        case F::Number: named.number = entry; break;
        case F::Grid: named.grid = entry; break;
        case F::Warehouse: named.warehouse = entry; break;
        case F::Partner: named.partner = entry; break;
        case F::Date: named.date = entry; break;
        case F::DueDate: named.dueDate = entry; break;
        // These two have no single widget to name, so an entry listed under them is ignored. A
        // focus listed twice keeps its last widget.
        case F::Field:
        case F::None: break;
        }
    }
    return showOutcome(result, named);
}

// Only a saved document answers true. Declined returns false without a message, while Invalid and
// Refused choose the message style by their flags, asError winning over plain.
bool DocumentForm::showOutcome(const DocumentSaveResult &result, const OutcomeEntries &entries)
{
    switch (result.outcome) {
    case DocumentSaveResult::Invalid:
    case DocumentSaveResult::Refused: {
        using F = DocumentSaveResult::Focus;
        QWidget *focus = nullptr;
        switch (result.focus) {
        case F::Number: focus = entries.number; break;
        case F::Grid:
            // The line at fault is shown while its refusal is read.
            if (result.line >= 0 && entries.line)
                entries.line(result.line);
            focus = entries.grid;
            break;
        case F::Warehouse: focus = entries.warehouse; break;
        case F::Partner: focus = entries.partner; break;
        case F::Date: focus = entries.date; break;
        case F::DueDate: focus = entries.dueDate; break;
        // An empty std::function throws when called, so a form that gave no finder simply has no
        // widget to focus.
        case F::Field: focus = entries.field ? entries.field(result.field) : nullptr; break;
        case F::None: break;
        }
        if (result.asError)
            ui::Dialogs::error(result.message);
        else if (result.plain)
            ui::Dialogs::message(result.message);
        else
            ui::Dialogs::warning(result.message);
        // Set after the message, so that the user lands in the named entry once it has been shown.
        if (focus)
            focus->setFocus();
        return false;
    }
    case DocumentSaveResult::Declined:
        return false;
    case DocumentSaveResult::Saved:
        // Found stored by the save before, whose outcome the user was not
        // told: said now, and the form goes on as after its own save.
        if (result.storedBefore)
            ui::Dialogs::information(result.message);
        break;
    }
    return true;
}

bool DocumentForm::showOutcome(const DocumentDeleteResult &result)
{
    if (result.outcome == DocumentDeleteResult::Refused)
        ui::Dialogs::warning(result.message);
    return result.outcome == DocumentDeleteResult::Deleted;
}

void DocumentForm::bindNumberBox(QLineEdit *number, bool upperCase, std::function<void()> load, bool loadOnLeave)
{
    if (upperCase)
        ui::typeInCapitals(number);
    keys().onEnter(number, [number, load] {
        // Cleared before loading because QLineEdit also emits editingFinished on Enter, and again
        // if a message opened by `load` takes the focus. The handler below then sees an unmodified
        // box and does not load a second time.
        number->setModified(false);
        load();
    });
    if (!loadOnLeave)
        return;
    // A number typed and left loads too.
    connect(number, &QLineEdit::editingFinished, this, ui::guarded([number, load] {
        if (!number->isModified())
            return;
        number->setModified(false);
        load();
    }));
}

void DocumentForm::bindLineKeys(ui::DbGrid *grid, db::MemTable &lines, const QString &keyField,
                                std::function<bool()> mayAdd, NewLine start)
{
    const auto add = [grid, &lines, mayAdd, start] {
        // An empty `mayAdd` means no restriction; testing it first avoids calling an empty
        // function.
        if (mayAdd && !mayAdd())
            return;
        lines.append();
        if (start == NewLine::Posted) {
            lines.post();
            // Makes the line just posted the current one, so that the cell chosen below belongs to
            // it.
            lines.last();
        }
        // Hidden and read-only columns are passed over: if column 0 is read-only and column 1
        // hidden, typing starts in column 2 when that one is editable. Column 0 remains the choice
        // when no column qualifies.
        int column = 0;
        const auto &columns = grid->columns();
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].canEdit && !grid->view()->isColumnHidden(int(i))) {
                column = int(i);
                break;
            }
        grid->view()->setCurrentIndex(grid->model()->index(grid->model()->currentRow(), column));
    };
    keys().bind(Qt::Key_Insert, add, grid->view());
    keys().bind(Qt::Key_Down,
                [&lines, keyField, add] {
                    // A line being entered is the last one: Down leaves it for a new one.
                    const bool entering = lines.state() == db::Dataset::State::Insert;
                    // Record numbers start at 0, so with three lines Down moves on from 0 and 1,
                    // while 2 is the last and goes on to the test for a new line.
                    if (!entering && !lines.isEmpty() && lines.recNo() < lines.recordCount() - 1) {
                        lines.moveTo(lines.recNo() + 1);
                        return;
                    }
                    // The first line being entered leaves the table empty by count, so `entering`
                    // sends it to the code test. A last line without a code starts no further one,
                    // and repeated Down presses do not pile up blank lines.
                    if ((lines.isEmpty() && !entering) || !current(lines, keyField).toString().trimmed().isEmpty())
                        add();
                },
                grid->view());
}

void DocumentForm::bindOwnLineKeys(ui::DbGrid *grid, db::MemTable &lines, const QString &keyField,
                                   std::function<void()> insert, std::function<void()> append)
{
    keys().bind(Qt::Key_Insert, std::move(insert), grid);
    keys().bind(Qt::Key_Down,
                [&lines, keyField, append = std::move(append)] {
                    if (lines.isEmpty() || lines.recNo() == lines.recordCount() - 1) {
                        // The empty table is tested first so that no field is read without a row.
                        // On a last line whose code is empty, Down does nothing.
                        if (lines.isEmpty() || !lines.field(keyField).asString().isEmpty())
                            append();
                    } else {
                        lines.moveTo(lines.recNo() + 1);
                    }
                },
                grid);
}

QString DocumentForm::openTypedItem(db::Query &item, db::MemTable &lines, const QString &codeField,
                                   const QString &unitField)
{
    const QString code = current(lines, codeField).toString().trimmed().toUpper();
    if (code.isEmpty())
        return {};
    // On success the query stays open on the item found, so the caller can read its other columns
    // right after getting the code.
    item.bind(u"kode"_s, code);
    item.open();
    if (!item.isEmpty())
        return code;
    {
        // The guard ends with this block, so the form's hooks ignore the emptied unit but are
        // active again by the time the warning is shown.
        const auto filling = fillingLines();
        lines.field(unitField).setValue(QString());
    }
    ui::Dialogs::warning(u"Barang tidak ada atau tidak aktif"_s);
    return {};
}

void DocumentForm::layOutDocument(std::initializer_list<QObject *> head, ui::DbGrid *grid, QLayout *foot)
{
    auto *top = new QHBoxLayout;
    // QObject is the base that layouts and widgets have in common, so each block is cast to find
    // out which it is. A null or an object of another kind is skipped.
    for (QObject *block : head) {
        if (auto *layout = qobject_cast<QLayout *>(block))
            top->addLayout(layout);
        else if (auto *widget = qobject_cast<QWidget *>(block))
            top->addWidget(widget);
    }
    top->addStretch(1);
    // Installs itself as the form's layout. Qt accepts only one per widget, so this is called
    // once, on a form that has none yet.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    layout->addLayout(foot);
}

QMenu *DocumentForm::addHapusMenu(ui::DbGrid *grid, std::function<void()> hapus)
{
    auto *menu = ui::make<QMenu>(this, u"PopupMenu1"_s);
    ui::onTriggered(menu->addAction(u"Hapus"_s), std::move(hapus));
    // Qt emits customContextMenuRequested only under this policy.
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this,
            [menu, grid](const QPoint &at) { menu->popup(grid->view()->viewport()->mapToGlobal(at)); });
    return menu;
}

QLineEdit *DocumentForm::readOnly(QLineEdit *entry)
{
    return ui::readOnly(entry);
}

void DocumentForm::showInEditMode(std::initializer_list<QWidget *> widgets, bool edit)
{
    for (QWidget *w : widgets)
        w->setVisible(edit);
}

void DocumentForm::bindDocument(ui::RecordBinder &binder, const db::Table &headerTable, ui::DbGrid *grid,
                                db::MemTable &lines, const db::Table &lineTable)
{
    grid->setDataset(&lines);
    binder.limitTo(headerTable);
    grid->limitTo(lineTable);
}

} // namespace app
