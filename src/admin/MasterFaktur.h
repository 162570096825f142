#pragma once

// `TFMasterFaktur`: the tax-invoice number ranges, "Master Nomor Faktur":
// the list of ranges and the one being added or edited.

#include "app/DocumentForm.h"
#include "app/DocumentStore.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/RecordBinder.h"

#include <QString>
#include <QVariant>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class Table;
}
namespace ui {
class DateEdit;
class DbGrid;
}

namespace admin {

// tm_faktur, the tax-invoice number ranges.
const db::Table &Faktur();

// The statement that sets the ranges' counter to `next`, the number after
// the highest range left: a whole number from 1 up (digits only, as the
// server gives MAX()+1); null (no range left) starts again at 1. Anything
// else throws db::Error before a statement is built.
QString counterResetSql(const QVariant &next);

// The range in `range` (a record of Faktur(); NoUrut null for a new one)
// checked and stored: Invalid naming the entry to fill (Focus::Field),
// Declined at "No" to the question, Saved.
app::DocumentSaveResult saveFaktur(db::Connection &connection, db::MemTable &range, const app::Confirm &confirm);
// Range `number` deleted after the question (OK/Cancel): Deleted or Declined.
app::DocumentDeleteResult deleteFaktur(db::Connection &connection, const QVariant &number, const app::Confirm &confirm);
// The ranges' counter set to the number after the highest range left.
void resetFakturCounter(db::Connection &connection);

class TFMasterFaktur : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFMasterFaktur(QWidget *parent = nullptr);
    ~TFMasterFaktur() override;

    void FormShow() override;
    // Leaving a non-empty "No Urut": loads that range.
    void dbNoUrutExit();
    void DBGrid1DblClick();
    void btnSimpanClick();
    void btnHapusClick();
    void btnKeluarClick();

    QLineEdit *dbNoUrut;
    ui::DateEdit *dbTglMinta, *dbTglExpire;
    QLineEdit *dbNoStart, *dbNoEnd, *dbNoTerpakai;
    QCheckBox *cbAktif;
    ui::DbGrid *DBGrid1;
    QPushButton *btnHapus, *btnSimpan, *btnKeluar;

    // The range being edited; its NoUrut is empty for a new one.
    db::MemTable dmdData;
    // Every range, below the record.
    db::Query QGrid;

private:
    void loadRange();
    void emptyRecord();

    ui::RecordBinder m_binder{dmdData, this};
    // The NoUrut of the range loaded into the record; empty for a new one.
    QString m_loadedNo;
    // While a range loads: moving the focus out of "No Urut" then does not
    // load it a second time.
    app::ScopedFlag m_loading;
};

} // namespace admin
