#pragma once

// `TFMasterFaktur`: the tax-invoice number ranges, "Master Nomor Faktur":
// the list of ranges and the one being added or edited.

#include "app/DocumentStore.h"
#include "app/RecordForm.h"
#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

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

class TFMasterFaktur : public app::RecordForm {
    Q_OBJECT
public:
    explicit TFMasterFaktur(QWidget *parent = nullptr);
    ~TFMasterFaktur() override;

    void FormShow() override;
    // Leaving a non-empty "No Urut": loads that range.
    void dbNoUrutExit();
    void DBGrid1DblClick();
    void btnSimpanClick() override;
    void btnHapusClick() override;

    QLineEdit *dbNoUrut;
    ui::DateEdit *dbTglMinta, *dbTglExpire;
    QLineEdit *dbNoStart, *dbNoEnd, *dbNoTerpakai;
    QCheckBox *cbAktif;
    ui::DbGrid *DBGrid1;

    // Every range, below the record.
    db::Query QGrid;

private:
    void loadRange();
    void emptyRecord();

    // The NoUrut of the range loaded into the record; empty for a new one.
    QString m_loadedNo;
    // While a range loads: moving the focus out of "No Urut" then does not
    // load it a second time.
    app::ScopedFlag m_loading;
};

} // namespace admin
