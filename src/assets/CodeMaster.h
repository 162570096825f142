#pragma once

// The base of the two office-inventory masters (items, vehicles): one row
// at a time, chosen by typing its code or picking it from a list. Each change
// of the code loads the row of that code, or starts an empty new row with it;
// "F9 - &Simpan" inserts or updates it in one transaction, "&Hapus" deletes
// it after the question, "F10 - &Keluar" closes. Enter moves to the next
// entry. A code holding a quote, a backslash or "%" is refused.

#include "platform/db/MemTable.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RecordBinder.h"

#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

namespace db {
class Table;
}

namespace assets {

class CodeMaster : public ui::ModalForm {
    Q_OBJECT
public:
    void btnSimpanClick();
    void btnHapusClick();

    QLineEdit *dbKode;
    QPushButton *btnSimpan, *btnHapus, *btnKeluar;
    db::MemTable dmdData;   // the row being edited

protected:
    struct Texts {
        QString objectName, caption, codeCaption;
        QString saveFailed;                        // the error box of a failed save
        std::function<QString(const QString &)> deleteQuestion;
    };
    CodeMaster(QWidget *parent, const db::Table &table, Texts texts);

    // The entries' rows, after the code box; then finish().
    ui::FieldRows &rows() { return m_rows; }
    void finish();

    // The code box after a save or delete (empty; the vehicles preset the next code).
    virtual void resetCode();
    // The pick list of the code box; empty when nothing was chosen.
    virtual QString pickCode() = 0;
    // After a row was loaded or started.
    virtual void rowLoaded() {}

    void showEvent(QShowEvent *event) override;
    void loadCode();

    ui::RecordBinder m_binder{dmdData, this};

private:
    const db::Table &m_table;
    Texts m_texts;
    ui::FieldGrid m_grid;
    ui::FieldRows m_rows;
    bool m_shown = false;
};

} // namespace assets
