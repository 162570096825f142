/*
 * Gives single-record forms their shared construction and record handling. A derived form makes
 * its rows with recordRows(), its grid with rowList() if it wants one, and calls layOutRecord()
 * last, since that places the grid. To show a stored row, readRow() fills a separate table and
 * takeRow() copies it into dmdData.
 */
#include "app/RecordForm.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

// Only a reference to the table is kept, so `table` must outlive the form.
RecordForm::RecordForm(QWidget *parent, const db::Table &table, const QString &objectName, const QString &title)
    : DocumentForm(parent), m_table(table)
{
    setObjectName(objectName);
    setWindowTitle(title);
    m_table.defineFields(dmdData);
}

void RecordForm::btnKeluarClick()
{
    closeForm();
}

ui::FieldRows RecordForm::recordRows(ui::FieldGrid &grid)
{
    ui::FieldRows rows(this, m_binder);
    rows.limitTo(m_table).into(grid);
    return rows;
}

ui::DbGrid *RecordForm::rowList(const QString &name, db::Query &dataset, std::function<void()> chosen)
{
    // m_list remembers one grid; after a second call, layOutRecord() would place only the later
    // one.
    m_list = ui::make<ui::DbGrid>(this, name);
    m_list->setDataset(&dataset);
    connect(m_list, &ui::DbGrid::chosen, this, ui::guarded(std::move(chosen)));
    connect(m_list, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::error(message); });
    return m_list;
}

void RecordForm::layOutRecord(std::initializer_list<QObject *> entries)
{
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });

    auto *layout = new QVBoxLayout(this);
    // An entry that is neither a layout nor a widget, or is null, is skipped silently.
    for (QObject *entry : entries) {
        if (auto *inner = qobject_cast<QLayout *>(entry))
            layout->addLayout(inner);
        else if (auto *widget = qobject_cast<QWidget *>(entry))
            layout->addWidget(widget);
    }
    layout->addLayout(ui::buttonBar({btnHapus, btnSimpan, btnKeluar}));
    if (m_list)
        layout->addWidget(m_list, 1);
    else
        layout->addStretch(1);

    keys().bindButtons();
    if (m_list)
        keys().keepEnter(m_list);
}

// Drops a pending edit first, then the rows, and finally appends the single row the entries work
// on.
void RecordForm::clearRecord()
{
    dmdData.cancel();
    dmdData.clear();
    dmdData.append();
}

// Leaves dmdData untouched, so a caller can test the result before replacing what the user sees.
bool RecordForm::readRow(const QVariantList &key, db::MemTable &found) const
{
    m_table.defineFields(found);
    found.append();
    return m_table.load(connection(), key, found);
}

// Copies by position, value 2 into field 2, which is right only while `found` has the field order
// of m_table, as readRow() defines it.
void RecordForm::takeRow(const db::MemTable &found)
{
    for (int f = 0; f < dmdData.fieldCount(); ++f)
        dmdData.setCurrentValue(f, found.currentValue(f));
}

bool RecordForm::showRecordOutcome(const DocumentSaveResult &result)
{
    OutcomeEntries entries;
    // Turns a field name from the save result into its bound entry.
    entries.field = [this](const QString &f) { return m_binder.widgetFor(f); };
    return showOutcome(result, entries);
}

} // namespace app
