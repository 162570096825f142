#include "app/DocumentForm.h"

#include "platform/db/MemTable.h"
#include "platform/db/Values.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QLineEdit>
#include <QMenu>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace app {

DocumentForm::DocumentForm(QWidget *parent) : ui::MdiForm(parent) {}

QVariant DocumentForm::current(const db::MemTable &lines, const QString &field)
{
    return lines.currentValue(lines.fieldIndex(field));
}

void DocumentForm::numberLine(db::MemTable &lines, const QString &itemField)
{
    const QVariant item = current(lines, itemField);
    if (item.isNull() || db::values::toInteger(item) == 0)
        lines.field(itemField).setValue(lines.recordCount() + (lines.state() == db::Dataset::State::Insert ? 1 : 0));
}

void DocumentForm::postPendingLine(db::MemTable &lines, const QString &keyField)
{
    if (lines.state() == db::Dataset::State::Browse)
        return;
    if (current(lines, keyField).toString().trimmed().isEmpty())
        lines.cancel();
    else
        lines.post();
}

void DocumentForm::lineForPick(db::MemTable &lines, const QString &keyField)
{
    if (lines.state() != db::Dataset::State::Browse)
        return;
    if (lines.isEmpty() || !current(lines, keyField).toString().isEmpty())
        lines.append();
    else
        lines.edit();
}

bool DocumentForm::removeLineAsked(db::MemTable &lines, const QString &question)
{
    if (lines.isEmpty() || !ui::Dialogs::confirm(question, {}, ui::Buttons::OkCancel))
        return false;
    lines.remove();
    return true;
}

bool DocumentForm::showOutcome(const DocumentSaveResult &result, QWidget *number, QWidget *grid, QWidget *warehouse)
{
    return showOutcome(result, OutcomeEntries{number, grid, warehouse, {}, {}});
}

bool DocumentForm::showOutcome(const DocumentSaveResult &result, const OutcomeEntries &entries)
{
    switch (result.outcome) {
    case DocumentSaveResult::Invalid:
    case DocumentSaveResult::Refused: {
        QWidget *focus = nullptr;
        switch (result.focus) {
        case DocumentSaveResult::Focus::Number: focus = entries.number; break;
        case DocumentSaveResult::Focus::Grid:
            // The line at fault is shown while its refusal is read.
            if (result.line >= 0 && entries.line)
                entries.line(result.line);
            focus = entries.grid;
            break;
        case DocumentSaveResult::Focus::Warehouse: focus = entries.warehouse; break;
        case DocumentSaveResult::Focus::Field: focus = entries.field ? entries.field(result.field) : nullptr; break;
        case DocumentSaveResult::Focus::None: break;
        }
        ui::Dialogs::warning(result.message);
        if (focus)
            focus->setFocus();
        return false;
    }
    case DocumentSaveResult::Declined:
        return false;
    case DocumentSaveResult::Saved:
        break;
    }
    return true;
}

void DocumentForm::bindNumberBox(QLineEdit *number, bool upperCase, std::function<void()> load)
{
    if (upperCase)
        connect(number, &QLineEdit::textEdited, this, [number](const QString &t) {
            const int at = number->cursorPosition();
            number->setText(t.toUpper());
            number->setModified(true);
            number->setCursorPosition(at);
        });
    keys().onEnter(number, [number, load] {
        number->setModified(false);
        load();
    });
    // A number typed and left loads too.
    connect(number, &QLineEdit::editingFinished, this, ui::guarded([number, load] {
        if (!number->isModified())
            return;
        number->setModified(false);
        load();
    }));
}

QMenu *DocumentForm::addHapusMenu(ui::DbGrid *grid, std::function<void()> hapus)
{
    auto *menu = ui::make<QMenu>(this, u"PopupMenu1"_s);
    ui::onTriggered(menu->addAction(u"Hapus"_s), std::move(hapus));
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this,
            [menu, grid](const QPoint &at) { menu->popup(grid->view()->viewport()->mapToGlobal(at)); });
    return menu;
}

void DocumentForm::showInEditMode(std::initializer_list<QWidget *> widgets, bool edit)
{
    for (QWidget *w : widgets)
        w->setVisible(edit);
}

} // namespace app
