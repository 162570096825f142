#pragma once

// `TFPostingTrans` ("Posting Semua Transaksi"): the posting dates of
// `tm_posting`, which the database's `CekTglPosting` reads to refuse every
// document dated in a closed period. The list shows the rows after the
// latest financial posting date (`TglPostingKeuangan`, written by no form);
// a row is saved by its number, or inserted without one, and deleted after
// the question. Inactive rows ("Tidak") close nothing and are coloured.

#include "app/DocumentStore.h"
#include "app/RecordForm.h"
#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

namespace ledger {

// tm_posting, one row per posting date.
const db::Table &Posting();

// The list of the form: the rows whose TglPosting lies after the latest
// TglPostingKeuangan of the table (none: 2013-01-01), newest date first.
QString postingListSql();

// The row in `row` (a record of Posting(); NoPosting null for a new one)
// stored in one transaction: Invalid without a date ("Pengisian Data Tidak
// Lengkap* ..!") or with a number that is not in the table ("No Posting Tidak
// Ada!!"), Saved otherwise. An edit keeps the row's number and TglBuat.
app::DocumentSaveResult savePosting(db::Connection &connection, db::MemTable &row);
// Row `number` deleted after the question (OK/Cancel); an empty number
// deletes nothing (Declined).
app::DocumentDeleteResult deletePosting(db::Connection &connection, const QVariant &number,
                                        const app::Confirm &confirm);

class TFPostingTrans : public app::RecordForm {
    Q_OBJECT
public:
    explicit TFPostingTrans(QWidget *parent = nullptr);
    ~TFPostingTrans() override;

    void FormShow() override;
    // The entries emptied ("Aktif" checked) and the list reloaded.
    void ClearData();
    // Leaving "No Posting": empty resets the form, a number loads its row.
    void dbNoPostingExit();
    void GridListDblClick();
    void btnSimpanClick() override;
    void btnHapusClick() override;

    QLineEdit *dbNoPosting;
    ui::DateEdit *dbTglPosting;
    QLineEdit *dbKeterangan;
    QCheckBox *cbAktif;
    ui::DbGrid *GridList;

    db::Query QList;

private:
    void emptyRecord();
    bool loadRow(const QVariant &number);

    // While a row loads: leaving "No Posting" does not load it again.
    app::ScopedFlag m_loading;
};

} // namespace ledger
