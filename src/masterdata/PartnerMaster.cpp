/*
 * Carries the record handling that the partner forms share. A derived form builds its entries,
 * then calls makeButtons() and placeAll(). Loading goes from readStored() through askEdit() to
 * takeStored(), and m_loadedCode tells from then on which stored row the record came from;
 * startEmptyRecord() clears both. A delete works on the typed code and ends, like a save, in
 * clearForm().
 */
#include "masterdata/PartnerMaster.h"

#include "app/Dmodul.h"
#include "masterdata/MasterKode.h"
#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Edits.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

const QString PartnerMaster::kKota = u"Kota"_s;
const QString PartnerMaster::kAktif = u"Aktif"_s;
const QString PartnerMaster::kPPN = u"isPPN"_s;
const QString PartnerMaster::kYa = u"Ya"_s;
const QString PartnerMaster::kTidak = u"Tidak"_s;

PartnerMaster::PartnerMaster(QWidget *parent, const db::Table &table, const QString &partner)
    : ui::MdiForm(parent), m_table(table), m_partner(partner), m_transferColumn(partner + u"Mutasi"_s)
{
    // Done here so that a derived constructor can already bind entries and start a record.
    m_table.defineFields(dmdData);
}

PartnerMaster::~PartnerMaster() = default;

db::Connection &PartnerMaster::connection()
{
    return app::Dmodul->dbMydac;
}

void PartnerMaster::makeButtons(const std::function<void()> &save, const std::function<void()> &print)
{
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, save);
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, print);
}

void PartnerMaster::placeAll(QLayout *header, QWidget *profile, QWidget *note)
{
    PageControl = ui::make<QTabWidget>(this, u"PageControl"_s);
    PageControl->addTab(profile, u"Profile"_s);
    PageControl->addTab(note, u"Keterangan"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(PageControl, 1);
    layout->addLayout(ui::buttonBar({btnCetak, btnHapus, btnSimpan, btnKeluar}));
    // F9 saves, as its caption says and as on every other master form.
    keys().bindButtons();
}

QString PartnerMaster::typedCode() const
{
    return dbKode->text();
}

bool PartnerMaster::readStored(const QString &code, db::MemTable &row)
{
    // The row needs its fields and one appended record before load() has somewhere to put the
    // values; when nothing is found, that empty record stays in it.
    m_table.defineFields(row);
    row.append();
    return m_table.load(connection(), {code}, row);
}

bool PartnerMaster::askEdit(const QString &code)
{
    return ui::Dialogs::confirm(u"Edit "_s + m_partner + u' ' + code + u"..?"_s);
}

void PartnerMaster::takeStored(const db::MemTable &row)
{
    // Copied by position, so `row` must be defined over the same table as dmdData. Field 0 must be
    // its key column.
    for (int f = 0; f < dmdData.fieldCount(); ++f)
        dmdData.setCurrentValue(f, row.currentValue(f));
    m_loadedCode = dmdData.field(0).asString();
}

void PartnerMaster::startEmptyRecord()
{
    // Without this a save of the new record could be taken for an update of the partner loaded
    // before.
    m_loadedCode.clear();
    dmdData.cancel();
    dmdData.clear();
    dmdData.append();
    dmdData.field(kAktif).setValue(u"Y"_s);
    dmdData.field(m_transferColumn).setValue(kTidak);
}

void PartnerMaster::takeFlags()
{
    dmdData.field(kAktif).setValue(cbAktif->isChecked() ? u"Y"_s : u"N"_s);
    dmdData.field(m_transferColumn).setValue(cbMutasi->isChecked() ? kYa : kTidak);
}

void PartnerMaster::clearForm()
{
    dbKode->setFocus();
    startEmptyRecord();
    // startEmptyRecord() leaves the code box alone, because loading a partner calls it while the
    // typed code is still needed; here the box is emptied as well.
    dbKode->clear();
}

void PartnerMaster::btnHapusClick()
{
    const QString code = typedCode();
    if (!ui::Dialogs::confirm(u"Yakin Hapus Master "_s + m_partner + u' ' + quotedCode(code) + u"..?"_s, {},
                              ui::Buttons::OkCancel))
        return;
    // Asked after the question and before the transaction, so a refused delete touches neither the
    // table nor the form.
    if (refusesDelete(code))
        return;
    db::Transaction work(connection());
    m_table.remove(connection(), {code});
    work.commit();
    clearForm();
}

void PartnerMaster::btnKeluarClick()
{
    closeForm();
}

} // namespace masterdata
