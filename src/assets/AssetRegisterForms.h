#pragma once

// The three asset registers, one grid-edited form configured three ways:
// `TfAsetUmum` (general assets), `TfAsetKendaraan` (vehicles) and
// `TfAsetDokumen` (documents). A row is written to its table when the user
// leaves it (assets/AssetRegisters: the key required, the lock that blocks
// only unlocking and deleting, the vehicle's shown BPKB state written with
// the row). `TfListPerubahanAset` lists an asset's changes and prints the
// handover and loan receipts of one.

#include "assets/AssetLists.h"
#include "assets/AssetRegisters.h"

#include "platform/db/MemTable.h"
#include "platform/report/Layout.h"
#include "platform/ui/Form.h"

#include <QHash>
#include <map>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ui {
class DbGrid;
class RowLeave;
}

namespace assets {

class AssetRegisterForm : public ui::MdiForm {
    Q_OBJECT
public:
    AssetRegisterForm(QWidget *parent, RegisterKind kind);
    ~AssetRegisterForm() override;
    void FormShow() override;

    // The register's rows as the grid shows and edits them ("Kunci" is the
    // lock's tick, "RowId" each row's own number in this form).
    db::MemTable QRegister;
    ui::DbGrid *GridRegister = nullptr;
    QLabel *lblCari = nullptr;
    QLineEdit *edCari = nullptr;
    QPushButton *btnKeluar = nullptr, *btnHapus = nullptr, *btnExport = nullptr, *btnHistory = nullptr;

    // The column searched (its field), the register's default until a title is clicked.
    QString searchColumn() const { return m_searchColumn; }

    void btnHapusClick();
    void btnExportClick();
    void btnHistoryClick();
    // A new empty row at the end, unless the last one has no key yet.
    void addRow();
    // F1 in the grid: the employee list on a role's NIP cell, the asset list
    // on the document's KodeAset cell.
    void pickForCell();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void openRegister();
    void titleClicked(const QString &field);
    bool writeRow(int row);
    void refuseUnlocking();
    QString rowKey(int row) const;
    QVariant cellOf(int row, const QString &field) const;
    qint64 rowId(int row) const;

    RegisterKind m_kind;
    ui::RowLeave *m_rows = nullptr;
    QString m_searchColumn;
    // What is stored of each row, by its RowId: its key (empty for a row not
    // yet written) and its lock.
    struct Stored {
        QString key;
        QString posted;
    };
    QHash<qint64, Stored> m_stored;
    qint64 m_nextRowId = 0;
};

class TfAsetUmum : public AssetRegisterForm {
    Q_OBJECT
public:
    explicit TfAsetUmum(QWidget *parent = nullptr) : AssetRegisterForm(parent, RegisterKind::Umum) {}
};
class TfAsetKendaraan : public AssetRegisterForm {
    Q_OBJECT
public:
    explicit TfAsetKendaraan(QWidget *parent = nullptr) : AssetRegisterForm(parent, RegisterKind::Kendaraan) {}
};
class TfAsetDokumen : public AssetRegisterForm {
    Q_OBJECT
public:
    explicit TfAsetDokumen(QWidget *parent = nullptr) : AssetRegisterForm(parent, RegisterKind::Dokumen) {}
};

// The changes of an asset (`JenisAset` and `KodeAset` set by the caller;
// blank restricts nothing), newest first. "Cetak" pops up the prints of the
// current change's kind.
class TfListPerubahanAset : public AssetList {
    Q_OBJECT
public:
    explicit TfListPerubahanAset(QWidget *parent = nullptr);
    QString JenisAset, KodeAset;
    QString NoPerubahan;

    QPushButton *btnCetak = nullptr;
    // The menu of the last "Cetak".
    QMenu *menuCetak = nullptr;
    void btnCetakClick();
    // Prints the current change as `entry` of the menu ("Sertifikat" and
    // "Dokumen" print nothing).
    void cetak(const QString &entry);

private:
    output::ReportConditions m_statement;
    std::map<QString, report::Layout> m_layouts;   // loaded once for the list's later prints
};

} // namespace assets
