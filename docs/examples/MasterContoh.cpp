/*
 * Edits one record of a master table and writes it back under its code. The constructor gives
 * dmdData the fields that Contoh() describes, ties the entries to them through m_binder and
 * appends an empty record to type into. btnSimpanClick() brings the entries into dmdData, then
 * updates or inserts depending on whether the code is already stored.
 */
#include "MasterContoh.h"

#include "app/Dmodul.h"
#include "masterdata/FilterPicks.h"
#include "platform/db/Query.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace contoh {

// Built on the first call and shared by the working record, the entries and the save.
const db::Table &Contoh()            // one description per table
{
    static const db::Table t(u"tm_contoh"_s, {
        {u"Kode"_s, db::FieldType::String, 10, db::Column::Key},
        {u"Nama"_s, db::FieldType::String, 50},
        {u"Harga"_s, db::FieldType::Currency},
        {u"KodeSupp"_s, db::FieldType::String, 10},
    });
    return t;
}
VELMORA_TABLE(Contoh);                // registered for the schema check

TFMasterContoh::TFMasterContoh(QWidget *parent) : ui::MdiForm(parent)
{
    setObjectName(u"FMasterContoh"_s);
    setWindowTitle(u"Master Contoh"_s);
    // The entries below refer to these fields by name, so they are defined first.
    Contoh().defineFields(dmdData);

    auto *layout = new QVBoxLayout(this);
    ui::FieldGrid fields;
    ui::FieldRows rows(this, m_binder);             // one line per entry, placed and bound;
    rows.limitTo(Contoh()).into(fields);            // Enter walks them in this order
    dbKode = rows.add<ui::MaskEdit>(u"Kode"_s, u"dbKode"_s, {.field = u"Kode"_s});
    dbNama = rows.add<QLineEdit>(u"Nama"_s, u"dbNama"_s, {.field = u"Nama"_s});
    dbHarga = rows.add<QLineEdit>(u"Harga"_s, u"dbHarga"_s,
                                  {.field = u"Harga"_s, .format = ui::Format::Money, .width = 14});
    lblNamaSupp = ui::make<QLabel>(this, u"lblNamaSupp"_s);
    dbKodeSupp = rows.add<QLineEdit>(u"Supplier"_s, u"dbKodeSupp"_s,
                                     {.field = u"KodeSupp"_s,
                                      .pick = {.list = masterdata::supplierPick()}, // "..." and F1
                                      .leave = [this] { showSupplierName(); },
                                      .beside = {lblNamaSupp}});
    auto *btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnSimpan}));
    keys().bindButtons();                          // F9 clicks "F9 - &Simpan"
    dmdData.append();
}

void TFMasterContoh::showSupplierName()            // the leave hook, after the field is written
{
    db::Query q(app::Dmodul->dbMydac, u"SELECT NamaSupp FROM tm_supplier WHERE KodeSupp = :Kode"_s);
    q.bind(u"Kode"_s, dbKodeSupp->text());
    q.open();
    // A code without a match clears the label, so the name of an earlier supplier does not stay
    // beside it.
    lblNamaSupp->setText(q.recordCount() > 0 ? q.cell(0, 0).toString() : QString());
}

void TFMasterContoh::FormShow()                    // once, when first shown
{
    dbKode->setFocus();
}

void TFMasterContoh::btnSimpanClick()               // runs through the guard
{
    // F9 can come while an entry still has the focus; the save writes dmdData, not the widgets, so
    // their text must be in it first.
    m_binder.commitAll();
    if (dbKode->text().trimmed().isEmpty()) {
        ui::Dialogs::warning(u"Kode tidak boleh kosong ..!"_s);
        dbKode->setFocus();
        return;
    }
    if (!ui::Dialogs::confirm(u"Simpan Data..?"_s))
        return;
    db::Connection &c = app::Dmodul->dbMydac;
    // Begun after the question, so it is not held open while the user decides.
    db::Transaction tx(c);
    // Saving the same code a second time takes the update branch, as the form stays on its record.
    if (Contoh().exists(c, {dbKode->text()}))
        Contoh().update(c, dmdData);
    else
        Contoh().insert(c, dmdData);
    tx.commit();                                   // an exception rolls back and is shown
}

} // namespace contoh
