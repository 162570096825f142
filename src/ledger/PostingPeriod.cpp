/*
 * Maintains the posting dates, with the rules for storing and deleting kept in savePosting() and
 * deletePosting(), apart from the form. A row reaches the entries by its number or by a double
 * click, both through loadRow(). A blank NoPosting marks a new row, so emptying the entries is
 * also how a new one is started. After a save or a delete, ClearData() returns to that state and
 * rereads the list.
 */
#include "ledger/PostingPeriod.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RowStyles.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

const QString kNoPosting = u"NoPosting"_s;
const QString kTglPosting = u"TglPosting"_s;
const QString kAktif = u"Aktif"_s;
const QString kYa = u"Ya"_s;
const QString kTidak = u"Tidak"_s;

} // namespace

// NoPosting is numbered by the database, so an insert needs no number from the user. TglBuat is
// stamped on insert.
VELMORA_COLUMN_TABLE(Posting, u"tm_posting"_s, {
    {kNoPosting, FieldType::Integer, 0, Column::Key | Column::AutoIncrement},
    {kTglPosting, FieldType::Date},
    {u"Keterangan"_s, FieldType::String, 200},
    {kAktif, FieldType::String, 5},
    {u"TglBuat"_s, FieldType::DateTime, 0, Column::StampedOnInsert},
    // The financial posting date is set outside the program.
    {u"TglPostingKeuangan"_s, FieldType::Date, 0, Column::ReadOnly},
});

// The comparison is strict: with a latest financial date of 2024-03-31, a row of that day is left
// out and one of 2024-04-01 is listed. IFNULL is needed because MAX over no dates is NULL, and a
// comparison with NULL would hide all rows.
QString postingListSql()
{
    return u"SELECT NoPosting, TglPosting, Keterangan, Aktif, TglBuat FROM tm_posting"
           u" WHERE TglPosting > (SELECT IFNULL(MAX(TglPostingKeuangan), '2013-01-01') FROM tm_posting)"
           u" ORDER BY TglPosting DESC, NoPosting DESC"_s;
}

app::DocumentSaveResult savePosting(db::Connection &connection, db::MemTable &row)
{
    app::DocumentSaveResult result;
    result.focus = app::DocumentSaveResult::Focus::Field;
    // Checked before the transaction begins, since it needs nothing from the database.
    if (row.field(kTglPosting).asDate().isNull()) {
        result.message = u"Pengisian Data Tidak Lengkap* ..!"_s;
        result.field = kTglPosting;
        return result;
    }
    const QVariant number = row.field(kNoPosting).value();
    const bool edit = !row.field(kNoPosting).asString().isEmpty();
    result.isNew = !edit;
    db::Transaction tx(connection);
    // The check runs in the same transaction as the write. Without it, an edit of a number that is
    // gone would have no row to change.
    if (edit && !Posting().exists(connection, {number})) {
        result.message = u"No Posting Tidak Ada!!"_s;
        result.field = kNoPosting;
        return result;
    }
    // Any text other than "Ya", a blank included, is stored as "Tidak". This changes the caller's
    // row as well.
    if (row.field(kAktif).asString() != kYa)
        row.field(kAktif).setValue(kTidak);
    if (edit)
        Posting().update(connection, row);
    else
        Posting().insert(connection, row);
    tx.commit();
    result.outcome = app::DocumentSaveResult::Saved;
    result.focus = app::DocumentSaveResult::Focus::None;
    result.number = row.field(kNoPosting).asString();
    return result;
}

// Both early returns leave the result at its default outcome. The question comes before the
// transaction, so none is open while the user thinks it over.
app::DocumentDeleteResult deletePosting(db::Connection &connection, const QVariant &number,
                                        const app::Confirm &confirm)
{
    app::DocumentDeleteResult result;
    const QString text = db::values::toString(number);
    if (text.isEmpty())
        return result;
    if (!confirm(u"Yakin Hapus Posting Transaksi '"_s + text + u"'..?"_s))
        return result;
    db::Transaction tx(connection);
    Posting().remove(connection, {number});
    tx.commit();
    result.outcome = app::DocumentDeleteResult::Deleted;
    result.headerDeleted = true;
    return result;
}

TFPostingTrans::TFPostingTrans(QWidget *parent)
    : app::RecordForm(parent, Posting(), u"FPostingTrans"_s, u"Posting Semua Transaksi"_s), QList(app::Dmodul->dbMydac)
{
    setOpenMaximized(true);

    ui::FieldGrid fields;
    ui::FieldRows rows = recordRows(fields);
    dbNoPosting = rows.add<QLineEdit>(u"No Posting"_s, u"dbNoPosting"_s,
                                      {.field = kNoPosting, .format = ui::Format::Whole, .width = 8,
                                       .leave = [this] { dbNoPostingExit(); }});
    dbTglPosting = rows.add<ui::DateEdit>(u"Tgl Posting"_s, u"dbTglPosting"_s, {.field = kTglPosting});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s, .width = 50});
    cbAktif = rows.check(u"Aktif"_s, u"cbAktif"_s, {.field = kAktif, .on = kYa, .off = kTidak});

    GridList = rowList(u"GridList"_s, QList, [this] { GridListDblClick(); });
    GridList->setColumns({{kNoPosting, u"No Posting"_s, 10, u"#,##0"_s},
                          {kTglPosting, u"Tgl Posting"_s, 11, u"dd/mm/yyyy"_s},
                          {u"Keterangan"_s, u"Keterangan"_s, 40},
                          {kAktif, u"Aktif"_s, 6},
                          {u"TglBuat"_s, u"Tgl Buat"_s, 18, u"dd/mm/yyyy hh:nn:ss"_s}});
    GridList->setRowStyle(ui::inactiveRows(kAktif, kTidak));

    layOutRecord({fields.layout()});
    // Only the entries are prepared here; the list is first opened by FormShow() through
    // ClearData().
    emptyRecord();
}

// The query is a member and is destroyed before the child widgets, so the grid has to let go of it
// first.
TFPostingTrans::~TFPostingTrans()
{
    GridList->setDataset(nullptr);
}

void TFPostingTrans::FormShow()
{
    ClearData();
    dbNoPosting->setFocus();
}

// The default is set after the clearing, which would otherwise wipe it.
void TFPostingTrans::emptyRecord()
{
    clearRecord();
    dmdData.field(kAktif).setValue(kYa);
}

void TFPostingTrans::ClearData()
{
    emptyRecord();
    QList.close();
    QList.open(postingListSql());
}

bool TFPostingTrans::loadRow(const QVariant &number)
{
    // Stays raised until the method returns. The warning and the focus changes below can make the
    // number field lose the focus, and dbNoPostingExit() would then start a second load.
    const auto loading = m_loading.raise();
    db::MemTable found;
    // Reads into a separate table, so the entries are replaced only when the row was found.
    if (!readRow({number}, found)) {
        ui::Dialogs::warning(u"No Posting Tidak Ada!!"_s);
        ClearData();
        dbNoPosting->setFocus();
        return false;
    }
    emptyRecord();
    takeRow(found);
    // The check box knows two values, so anything stored other than "Ya" is shown as unchecked.
    dmdData.field(kAktif).setValue(found.field(kAktif).asString() == kYa ? kYa : kTidak);
    dbTglPosting->setFocus();
    return true;
}

void TFPostingTrans::dbNoPostingExit()
{
    if (m_loading.isUp())
        return;
    const QVariant number = dmdData.field(kNoPosting).value();
    if (dmdData.field(kNoPosting).asString().isEmpty()) {
        ClearData();
        return;
    }
    // The result is not needed, because loadRow() itself warns and resets the form when the number
    // is unknown.
    loadRow(number);
}

void TFPostingTrans::GridListDblClick()
{
    const int row = GridList->currentRow();
    if (row < 0)
        return;
    // The number comes from the selected list row. Nothing in the entries changes until the
    // question is confirmed.
    const QVariant number = QList.cell(row, QList.fieldIndex(kNoPosting));
    if (!ui::Dialogs::confirm(u"Edit posting transaksi "_s + db::values::toString(number) + u"..?"_s))
        return;
    loadRow(number);
}

void TFPostingTrans::btnSimpanClick()
{
    // Brings text still being edited into dmdData before it is checked and stored.
    m_binder.commitAll();
    const app::DocumentSaveResult result = savePosting(connection(), dmdData);
    // Without a successful save the entries stay filled for another try.
    if (!showRecordOutcome(result))
        return;
    ClearData();
    dbNoPosting->setFocus();
}

void TFPostingTrans::btnHapusClick()
{
    // Committed first, so the number deleted is the one now shown in the field.
    m_binder.commitAll();
    const app::DocumentDeleteResult result =
        deletePosting(connection(), dmdData.field(kNoPosting).value(),
                      [](const QString &q) { return ui::Dialogs::confirm(q, {}, ui::Buttons::OkCancel); });
    // A cancelled question or a blank number ends here without a message, and the entries are
    // kept.
    if (result.outcome != app::DocumentDeleteResult::Deleted)
        return;
    ClearData();
    dbNoPosting->setFocus();
}

} // namespace ledger
