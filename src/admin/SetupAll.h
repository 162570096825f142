#pragma once

// `TFSetupAll`, "Setup Awal Program": the settings table by group. The left
// list holds the groups with a visible row; the grid holds the chosen
// group's rows, edited and appended in place, with the remark of the current
// row in "Keterangan Nilai" below. "F9 - &Simpan" writes every row of the
// grid, "Hapus" deletes the current row from the table, the grid's popup
// "Hapus" only drops it from the grid.
//
// A stored row is written back only in the columns the user changed: the
// encrypted passwords of "PasswordAdmin" are bytes, not texts, and are left
// exactly as stored unless someone types over them. A row without a date
// stores none (NULL).

#include "app/SetupTable.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

#include <QHash>

class QAction;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {
class DbGrid;
}

namespace admin {

class TFSetupAll : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFSetupAll(QWidget *parent = nullptr);
    ~TFSetupAll() override;

    void FormShow() override;
    // Shows the rows of the group chosen in the list.
    void ListGroupsClick();
    void btnSimpanClick();
    void btnHapusClick();
    void btnKeluarClick();
    // The popup "Hapus": the current row leaves the grid, not the table.
    void PopHapusClick();
    // A new, empty row at the end of the grid.
    void TambahBaris();

    // The group chosen in the list; empty when none is.
    QString chosenGroup() const;

    QListWidget *ListGroups;
    ui::DbGrid *GridSetup;
    QLineEdit *dbKetNilai;
    QPushButton *btnSimpan;
    QPushButton *btnKeluar;
    QPushButton *btnHapus;
    QAction *PopHapus;

    db::MemTable mtSetup;

private:
    void loadGroups();
    void loadRows();
    void postPending();
    app::SetupTable::Row rowAt(int row) const;
    // The columns of a stored row that differ from what was loaded.
    int changedColumns(const app::SetupTable::Row &now) const;

    QHash<int, app::SetupTable::Row> m_loaded; // id -> the row as read
    ui::RecordBinder m_binder{mtSetup, this};
};

} // namespace admin
