#pragma once

// `TfMasterKelompokBrg`, "Master Kelompok Barang": item clusters, edited in
// place in the upper grid (each row written at once), and the assignment of
// every item to at most one active cluster in the lower grid (kept until
// "F9 - &Simpan" writes them).

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QMap>
#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Table;
}
namespace ui {
class DbGrid;
}

namespace masterdata {

// tm_kelompok_m, the clusters, and tm_kelompok_d, each item's cluster.
const db::Table &KelompokM();
const db::Table &KelompokD();

class TfMasterKelompokBrg : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TfMasterKelompokBrg(QWidget *parent = nullptr);
    ~TfMasterKelompokBrg() override;

    void FormShow() override;
    void btnSimpanClick();
    void btnHapusClick();
    void btnCetakClick();
    void btnKeluarClick();
    // A new cluster row at the end of the upper grid; it is written once it
    // has a name.
    void TambahKelompok();

    // The search of the item grid: items whose value in the search column
    // contains the text, ignoring case.
    void edCariChange(const QString &text);
    void GridDetailTitleClick(const QString &field);
    QString searchField() const { return m_searchField; }

    // The drop-down list of active clusters. `text` narrows it to names
    // containing the text (or, with `exact`, equal to it); empty lists all.
    void OpenKelompok(const QString &text = {}, bool exact = false);
    // Gives an item (a row of the item grid) a cluster, in the cache until
    // saved; a null id removes the assignment.
    void SetKelompok(int row, const QVariant &id, const QString &name);
    // Assignments not yet written: item code -> cluster id.
    const QMap<QString, QVariant> &pending() const { return m_pending; }

    QLineEdit *edCari;
    QLabel *lblCari;
    ui::DbGrid *GridMaster;
    ui::DbGrid *GridDetail;
    QPushButton *btnSimpan;
    QPushButton *btnHapus;
    QPushButton *btnCetak;
    QPushButton *btnKeluar;

    db::MemTable QMaster;
    db::MemTable QDetail;
    db::Query QKelompok;

protected:

private:
    void openMaster();
    void openDetail();
    void masterBeforePost();
    void masterBeforeDelete();
    void applyFilter();

    QMap<QString, QVariant> m_pending;
    QString m_searchField = QStringLiteral("NamaBrg");
};

} // namespace masterdata
