#include "MasterContoh.h"

#include "app/Dmodul.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace contoh {

const db::Table &Contoh()            // one description per table
{
    static const db::Table t(u"tm_contoh"_s, {
        {u"Kode"_s, db::FieldType::String, 10, db::Column::Key},
        {u"Nama"_s, db::FieldType::String, 50},
        {u"Harga"_s, db::FieldType::Currency},
    });
    return t;
}
VELMORA_TABLE(Contoh);                // registered for the schema check

TFMasterContoh::TFMasterContoh(QWidget *parent) : ui::MdiForm(parent)
{
    setObjectName(u"FMasterContoh"_s);
    setWindowTitle(u"Master Contoh"_s);
    Contoh().defineFields(dmdData);

    dbKode = ui::make<ui::MaskEdit>(this, u"dbKode"_s);
    dbNama = ui::make<QLineEdit>(this, u"dbNama"_s);
    dbHarga = ui::make<QLineEdit>(this, u"dbHarga"_s);
    auto *btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });

    m_binder.bind(dbKode, u"Kode"_s);
    m_binder.bind(dbNama, u"Nama"_s);
    m_binder.bind(dbHarga, u"Harga"_s, ui::Format::Money);
    m_binder.limitTo(Contoh());

    auto *layout = new QVBoxLayout(this);
    ui::FieldGrid fields;
    fields.row(u"Kode"_s, dbKode).row(u"Nama"_s, dbNama).row(u"Harga"_s, dbHarga);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnSimpan}));
    keys().bindButtons();                          // F9 clicks "F9 - &Simpan"
    dmdData.append();
}

void TFMasterContoh::FormShow()                    // once, when first shown
{
    dbKode->setFocus();
}

void TFMasterContoh::btnSimpanClick()               // runs through the guard
{
    m_binder.commitAll();
    if (dbKode->text().trimmed().isEmpty()) {
        ui::Dialogs::warning(u"Kode tidak boleh kosong ..!"_s);
        dbKode->setFocus();
        return;
    }
    if (!ui::Dialogs::confirm(u"Simpan Data..?"_s))
        return;
    db::Connection &c = app::Dmodul->dbMydac;
    db::Transaction tx(c);
    if (Contoh().exists(c, {dbKode->text()}))
        Contoh().update(c, dmdData);
    else
        Contoh().insert(c, dmdData);
    tx.commit();                                   // an exception rolls back and is shown
}

} // namespace contoh
