#pragma once

// `app::RecordForm`: a form that edits one row of a table in a working
// record (the company row, the savings products, the tax-invoice ranges,
// the posting dates). The record is described by the table, its entries are
// field rows limited to the table, "&Hapus", "F9 - &Simpan" and
// "F10 - &Keluar" stand under them and, where the form has one, the list of
// the table's rows takes the height left below. The form declares its
// entries, its list's columns and what its three buttons do.

#include "app/DocumentForm.h"

#include "platform/db/MemTable.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/RecordBinder.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <initializer_list>

class QObject;
class QPushButton;

namespace db {
class Query;
class Table;
}
namespace ui {
class DbGrid;
class FieldGrid;
}

namespace app {

class RecordForm : public DocumentForm {
    Q_OBJECT
public:
    virtual void btnSimpanClick() = 0;
    virtual void btnHapusClick() = 0;
    // Closes the form.
    void btnKeluarClick();

    // Made by layOutRecord, under the entries.
    QPushButton *btnHapus = nullptr, *btnSimpan = nullptr, *btnKeluar = nullptr;

    // The working record: one row of the table.
    db::MemTable dmdData;

protected:
    // The form named `objectName`, its window titled `title`, its record
    // of the fields of `table`.
    RecordForm(QWidget *parent, const db::Table &table, const QString &objectName, const QString &title);

    // The field rows of the record, limited to the table's columns, placed
    // into `grid`.
    ui::FieldRows recordRows(ui::FieldGrid &grid);
    // The list of rows below the entries: a grid named `name` over
    // `dataset`; a double click or Enter on a row runs `chosen`. The form
    // detaches the dataset (setDataset(nullptr)) in its destructor.
    ui::DbGrid *rowList(const QString &name, db::Query &dataset, std::function<void()> chosen);
    // Lays the form out: `entries` (each a layout or a widget) over the
    // button bar and the list, which takes the height left (without a list,
    // the space left stays below the buttons); binds the buttons' keys.
    void layOutRecord(std::initializer_list<QObject *> entries);

    // The working record emptied to one new row.
    void clearRecord();
    // Row `key` of the table read into `found` (its fields defined, one
    // row); false when there is none.
    bool readRow(const QVariantList &key, db::MemTable &found) const;
    // The values of `found`'s row put into the working record.
    void takeRow(const db::MemTable &found);
    // Shows a refused save with the focus on the entry of the field it
    // names; true when it was saved.
    bool showRecordOutcome(const DocumentSaveResult &result);

    const db::Table &table() const { return m_table; }

    ui::RecordBinder m_binder{dmdData, this};

private:
    const db::Table &m_table;
    ui::DbGrid *m_list = nullptr;
};

} // namespace app
