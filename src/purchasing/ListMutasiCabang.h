#pragma once

// `TFListMutasiCabang`, "List Mutasi Cabang": the older kind of branch
// transfers addressed to this branch (its short name) and not received yet,
// read from the shared database over the data module's shared connection.
// The purchase form takes the chosen UID:
//
//   purchasing::TFListMutasiCabang list(this);
//   list.showModal();
//   if (!list.UID.isEmpty()) ...

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QString>

class QLineEdit;
class QRadioButton;
class QPushButton;

namespace db {
class Connection;
}
namespace ui {
class DateEdit;
class DbGrid;
}

namespace purchasing {

enum class TransferPeriod { Semua, Tahun, Bulan, Tanggal };

// The list's statement on the shared database: bound values :Tujuan, :Tgl
// and :Cari; `searchColumn` must be one of the list's columns.
QString transferListSql(TransferPeriod period, const QString &searchColumn, bool searching);

class TFListMutasiCabang : public ui::ModalForm {
    Q_OBJECT
public:
    // `shared`: the shared-database connection (opened here when closed).
    explicit TFListMutasiCabang(QWidget *parent = nullptr, db::Connection *shared = nullptr);
    ~TFListMutasiCabang() override;

    // Result: the chosen transfer's UID; empty when none was chosen.
    QString UID;

    QLineEdit *edCari;
    QRadioButton *rbSemua, *rbTahun, *rbBulan, *rbTanggal;
    ui::DateEdit *dtTanggal;
    ui::DbGrid *GridMaster;
    ui::DbGrid *GridDetil;
    QPushButton *btnKeluar;

    void refresh();
    void choose();
    // A title click makes that column the search column.
    void setSearchColumn(const QString &field);
    const QString &searchColumn() const { return m_searchColumn; }

private:
    void loadLines();

    db::Connection &m_shared;
    db::Query QMaster;
    db::Query QDetil;
    QString m_searchColumn = QStringLiteral("NoTrans");
};

} // namespace purchasing
