/*
 * Maintains invoice number ranges in tm_faktur, one in the entry fields and all of them in a grid.
 * The free functions save, delete and reset the table's counter; save and delete receive their
 * confirmation question as a callback, so the form's dialogs stay out of them. Leaving the number
 * box, double-clicking a row or saving under a number not yet loaded leads to loadRange, which
 * notes the loaded number in m_loadedNo. The save button compares against that note before it
 * writes.
 */
#include "admin/MasterFaktur.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RowStyles.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace admin {

namespace {

const QString kNoUrut = u"NoUrut"_s;
const QString kAktif = u"Aktif"_s;

} // namespace

// Insert, update, delete and the entry form share this one description. NoUrut is the key, and the
// server numbers new rows.
VELMORA_COLUMN_TABLE(Faktur, u"tm_faktur"_s, {
    {kNoUrut, FieldType::Integer, 0, Column::Key | Column::AutoIncrement},
    {u"TglMinta"_s, FieldType::Date},
    {u"TglExpire"_s, FieldType::Date},
    {u"NoStart"_s, FieldType::String, 20},
    {u"NoEnd"_s, FieldType::String, 20},
    {u"NoTerpakai"_s, FieldType::String, 20},
    {kAktif, FieldType::String, 1},
});

// The number becomes part of the statement text, so it is checked to be plain digits first. With
// 41 as the highest number left, next is 42 and the statement ends in "= 42".
QString counterResetSql(const QVariant &next)
{
    // MAX()+1 of an empty table: the next range is number 1 again.
    if (next.isNull() || !next.isValid())
        return u"ALTER TABLE tm_faktur AUTO_INCREMENT = 1"_s;
    // Eighteen digits always fit into a qint64, whose largest value has nineteen, so the
    // conversion below cannot overflow for a text that matches.
    static const QRegularExpression digits(u"^[0-9]{1,18}$"_s);
    const QString text = db::values::toString(next);
    const qint64 number = text.toLongLong();
    // The pattern turns away signs, fractions and empty text; "0" passes it and is caught by the
    // second test.
    if (!digits.match(text).hasMatch() || number < 1)
        throw db::Error(db::Error::Usage, u"Nomor Urut Faktur berikutnya tidak sah (%1) ..!"_s.arg(text));
    return u"ALTER TABLE tm_faktur AUTO_INCREMENT = "_s + QString::number(number);
}

app::DocumentSaveResult saveFaktur(db::Connection &connection, db::MemTable &range, const app::Confirm &confirm)
{
    app::DocumentSaveResult result;
    const struct {
        QString field;
        QString refusal;
    } required[] = {
        {u"TglMinta"_s, u"Tgl Minta Harus Diisi ..!"_s},
        {u"TglExpire"_s, u"Tgl Expire Harus Diisi ..!"_s},
        {u"NoStart"_s, u"Nomer Start Harus Diisi ..!"_s},
        {u"NoEnd"_s, u"Nomer End Harus Diisi ..!"_s},
    };
    // Stops at the first empty field and names it, so the form can show the message and the place.
    // NoTerpakai and Aktif are not required.
    for (const auto &r : required) {
        if (range.field(r.field).asString().isEmpty()) {
            result.message = r.refusal;
            result.focus = app::DocumentSaveResult::Focus::Field;
            result.field = r.field;
            return result;
        }
    }
    // The key alone decides: a record with a NoUrut is updated, one without is inserted.
    const bool edit = !range.field(kNoUrut).asString().isEmpty();
    result.isNew = !edit;
    if (!confirm(edit ? u"Simpan Edit Data..?"_s : u"Simpan Data Baru..?"_s)) {
        result.outcome = app::DocumentSaveResult::Declined;
        return result;
    }
    if (edit)
        Faktur().update(connection, range);
    else
        Faktur().insert(connection, range);
    result.outcome = app::DocumentSaveResult::Saved;
    result.number = range.field(kNoUrut).asString();
    return result;
}

// If the question is declined, the result goes back as constructed and nothing is deleted; the
// caller goes by the outcome Deleted.
app::DocumentDeleteResult deleteFaktur(db::Connection &connection, const QVariant &number, const app::Confirm &confirm)
{
    app::DocumentDeleteResult result;
    // The quotes serve the question only; the delete is given the number itself.
    const QString quoted = u'\'' + db::values::toString(number) + u'\'';
    if (!confirm(u"Yakin Hapus Faktur, No Urut = "_s + quoted + u" ?"_s))
        return result;
    Faktur().remove(connection, {number});
    result.outcome = app::DocumentDeleteResult::Deleted;
    result.headerDeleted = true;
    return result;
}

// Meant to follow a delete. From ranges 1 to 5, removing 5 makes the next new one 5 again, while
// removing 3 leaves MAX at 5, the next at 6 and the gap open.
void resetFakturCounter(db::Connection &connection)
{
    db::Query q(connection, u"SELECT MAX(NoUrut)+1  NoAkhir FROM tm_faktur"_s);
    q.open();
    const QVariant next = q.field(u"NoAkhir"_s).value();
    q.close();
    connection.exec(counterResetSql(next));
}

TFMasterFaktur::TFMasterFaktur(QWidget *parent)
    : app::RecordForm(parent, Faktur(), u"FMasterFaktur"_s, u"Master Nomor Faktur"_s), QGrid(app::Dmodul->dbMydac)
{
    ui::FieldGrid fields;
    ui::FieldRows rows = recordRows(fields);
    dbNoUrut = rows.add<QLineEdit>(u"No Urut"_s, u"dbNoUrut"_s,
                                   {.field = kNoUrut, .format = ui::Format::Whole, .width = 8,
                                    .leave = [this] { dbNoUrutExit(); }});
    dbTglMinta = rows.add<ui::DateEdit>(u"Tanggal Minta"_s, u"dbTglMinta"_s, {.field = u"TglMinta"_s});
    dbTglExpire = rows.add<ui::DateEdit>(u"Tanggal Expire"_s, u"dbTglExpire"_s, {.field = u"TglExpire"_s});
    dbNoStart = rows.add<QLineEdit>(u"No Start"_s, u"dbNoStart"_s, {.field = u"NoStart"_s});
    dbNoEnd = rows.add<QLineEdit>(u"No End"_s, u"dbNoEnd"_s, {.field = u"NoEnd"_s});
    dbNoTerpakai = rows.add<QLineEdit>(u"No Terpakai"_s, u"dbNoTerpakai"_s, {.field = u"NoTerpakai"_s});
    cbAktif = rows.check(u"Aktif"_s, u"cbAktif"_s, {.field = kAktif});

    DBGrid1 = rowList(u"DBGrid1"_s, QGrid, [this] { DBGrid1DblClick(); });
    DBGrid1->setColumns({{kNoUrut, u"No Urut"_s, 8},
                         {u"TglMinta"_s, u"Tgl Minta"_s, 11, u"dd/mm/yyyy"_s},
                         {u"TglExpire"_s, u"Tgl Expire"_s, 11, u"dd/mm/yyyy"_s},
                         {u"NoStart"_s, u"No Start"_s, 20},
                         {u"NoEnd"_s, u"No End"_s, 20},
                         {u"NoTerpakai"_s, u"No Terpakai"_s, 20},
                         {kAktif, u"Aktif"_s, 5}});
    DBGrid1->setRowStyle(ui::inactiveRows(kAktif));

    layOutRecord({fields.layout()});
    emptyRecord();
}

TFMasterFaktur::~TFMasterFaktur()
{
    // The grid observes the query; it goes first.
    DBGrid1->setDataset(nullptr);
}

void TFMasterFaktur::FormShow()
{
    ui::runGuarded([this] { QGrid.open(u"select * from tm_faktur"_s); });
    dbNoUrut->setFocus();
}

// The loaded number is forgotten together with the fields, so any number entered afterwards counts
// as not yet loaded. A new range starts out active.
void TFMasterFaktur::emptyRecord()
{
    m_loadedNo.clear();
    clearRecord();
    dmdData.field(kAktif).setValue(u"Y"_s);
}

void TFMasterFaktur::dbNoUrutExit()
{
    if (!dmdData.field(kNoUrut).isNull())
        loadRange();
}

void TFMasterFaktur::loadRange()
{
    // The question below takes the focus and can set off the number box's leave handler, which
    // calls this method again; the flag, up until the method returns, ends such a nested call.
    if (m_loading.isUp())
        return;
    const auto loading = m_loading.raise();
    // Read before emptyRecord wipes the field it comes from.
    const QVariant number = dmdData.field(kNoUrut).value();
    emptyRecord();
    db::MemTable found;
    // When the number is unknown, or the question below is declined, the form stays empty without
    // a NoUrut, so a save from there would create a new range.
    if (!readRow({number}, found))
        return;
    const QString text = db::values::toString(number);
    if (!ui::Dialogs::confirm(u"Edit Faktur, No Urut = "_s + text + u" ?"_s))
        return;
    takeRow(found);
    // "Y" ticks the box; anything else clears it.
    dmdData.field(kAktif).setValue(found.field(kAktif).asString() == u"Y" ? u"Y"_s : u"N"_s);
    // Set only once the row is in the fields, since btnSimpanClick takes it as proof that the
    // entries belong to this number.
    m_loadedNo = text;
    dbNoTerpakai->setFocus();
}

void TFMasterFaktur::DBGrid1DblClick()
{
    const int row = DBGrid1->currentRow();
    if (row < 0)
        return;
    // Only the number is taken from the grid; loadRange reads the row by its key and asks before
    // editing.
    dmdData.field(kNoUrut).setValue(QGrid.cell(row, QGrid.fieldIndex(kNoUrut)));
    loadRange();
}

void TFMasterFaktur::btnSimpanClick()
{
    // Brings what is still being typed into dmdData, which everything below reads.
    m_binder.commitAll();
    const QString number = dmdData.field(kNoUrut).asString();
    // A number typed but not yet left: the range it names is loaded first,
    // so that the entries never overwrite a range they were not read from.
    if (!number.isEmpty() && number != m_loadedNo) {
        // With range 5 loaded and 7 typed over its number, this press only loads range 7; saving
        // takes another press.
        loadRange();
        return;
    }
    const app::DocumentSaveResult result =
        saveFaktur(connection(), dmdData, [](const QString &q) { return ui::Dialogs::confirm(q); });
    // A refused record keeps its entries for correction. A declined question does not stop here
    // and goes on to the clearing below.
    if (result.outcome == app::DocumentSaveResult::Invalid) {
        showRecordOutcome(result);
        return;
    }
    // Saved or not, the form starts again with an empty range.
    QGrid.refresh();
    emptyRecord();
    dbNoUrut->setFocus();
}

void TFMasterFaktur::btnHapusClick()
{
    // The number to delete comes from the record, so text still in the box has to be committed
    // first.
    m_binder.commitAll();
    const QVariant number = dmdData.field(kNoUrut).value();
    if (number.isNull())
        return;
    const app::DocumentDeleteResult result = deleteFaktur(
        connection(), number, [](const QString &q) { return ui::Dialogs::confirm(q, {}, ui::Buttons::OkCancel); });
    if (result.outcome != app::DocumentDeleteResult::Deleted)
        return;
    emptyRecord();
    QGrid.refresh();
    dbNoUrut->setFocus();
    // The next new range takes the number after the highest one left; the
    // delete stands should this fail.
    resetFakturCounter(connection());
}

} // namespace admin
