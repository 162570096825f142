/*
 * Edits one supplier at a time between tm_supplier and the working record dmdData. Enter in the
 * code box, or a pick from the list, runs EditKodeSupp(), which reads the stored row apart,
 * empties the record and, on Yes, takes the row over and notes its code in m_loadedCode.
 * btnSimpanClick() compares that code with the one in the box to choose between insert, update and
 * refusal, and empties the form once its question is answered. FormShow() fills the type and city
 * choices, which build() leaves empty.
 */
#include "masterdata/MasterSupplier.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "masterdata/ListSupplier.h"
#include "masterdata/MasterKode.h"
#include "masterdata/PrintMaster.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

const QString kKodeSupp = u"KodeSupp"_s;
const QString kNamaSupp = u"NamaSupp"_s;
const QString kSuppType = u"SuppType"_s;
const QString kMutasi = u"SupplierMutasi"_s;

// A column marked so is still a field of dmdData and is copied along by takeStored(), but stays
// out of what a save writes.
constexpr int kKept = db::Column::ReadOnly;

} // namespace

// KodeSupp has to stay the first column: PartnerMaster::takeStored() reads field 0 as the code of
// the loaded row. The lengths also limit the entries, such as 10 for the code box and 30 for the
// city.
VELMORA_COLUMN_TABLE(Supplier, u"tm_supplier"_s, {
    {kKodeSupp, FieldType::String, 10, Column::Key},
    {kNamaSupp, FieldType::String, 50},
    {u"Editnama"_s, FieldType::String, 1},
    {u"Alamat"_s, FieldType::String, 50},
    {PartnerMaster::kKota, FieldType::String, 30},
    {u"Telp"_s, FieldType::String, 30},
    {u"Fax"_s, FieldType::String, 30},
    {u"email"_s, FieldType::String, 50},
    {u"webpage"_s, FieldType::String, 50},
    {kSuppType, FieldType::String, 10},
    {u"Keterangan"_s, FieldType::String, 100},
    {PartnerMaster::kAktif, FieldType::String, 1},
    {kMutasi, FieldType::String, 5},
    {PartnerMaster::kPPN, FieldType::String, 5},
    {u"Hutang"_s, FieldType::Currency, 0, kKept},
    {u"CreditLimit"_s, FieldType::Currency, 0, kKept},
    {u"Defvalas"_s, FieldType::String, 10, kKept},
    {u"SyaratByr"_s, FieldType::String, 50, kKept},
    {u"HTAwal"_s, FieldType::Currency, 0, kKept},
    {u"TglHtAwal"_s, FieldType::Date, 0, kKept},
    {u"AccHt"_s, FieldType::String, 20, kKept},
    {u"AccHtBG"_s, FieldType::String, 20, kKept},
    {u"AccHtDB"_s, FieldType::String, 20, kKept},
    {u"AccHtCR"_s, FieldType::String, 20, kKept},
    {u"AccHtTitip"_s, FieldType::String, 20, kKept},
    {u"DefD1"_s, FieldType::Float, 0, kKept},
    {u"DefD2"_s, FieldType::Float, 0, kKept},
    {u"DefD3"_s, FieldType::Float, 0, kKept},
    {u"DefD4"_s, FieldType::Float, 0, kKept},
    {u"DefTamb"_s, FieldType::Currency, 0, kKept},
    {u"DefKetTamb"_s, FieldType::String, 100, kKept},
    {u"FieldSupp1"_s, FieldType::String, 50, kKept},
    {u"FieldSupp2"_s, FieldType::String, 50, kKept},
    {u"FieldSupp3"_s, FieldType::String, 50, kKept},
    {u"FieldSupp4"_s, FieldType::String, 50, kKept},
    {u"FieldSupp5"_s, FieldType::String, 50, kKept},
});

TFMasterSupplier::TFMasterSupplier(QWidget *parent) : PartnerMaster(parent, Supplier(), u"Supplier"_s)
{
    build();
    startEmptyRecord();
}

TFMasterSupplier::~TFMasterSupplier() = default;

void TFMasterSupplier::build()
{
    setObjectName(u"FMasterSupplier"_s);
    setWindowTitle(u"Master Supplier"_s);

    ui::FieldGrid header, profileFields, noteFields;
    ui::FieldRows rows(this, m_binder);
    rows.limitTo(Supplier()).into(header);
    // The code box is given no field of the record, so a typed code can differ from the loaded
    // one; btnSimpanClick() copies it into KodeSupp itself.
    dbKode = rows.add<ui::MaskEdit>(u"Kode *"_s, u"dbKode"_s,
                                    {.length = Supplier().size(kKodeSupp),
                                     .pick = {.open = [this] { dbKodeCustomDlg(); }, .button = u"btnList"_s,
                                              .anywhere = true},
                                     .enter = [this] { EditKodeSupp(); }});
    dbKode->setUpperCaseInput(true);
    btnList = rows.pickButton(dbKode);
    dbNama = rows.add<QLineEdit>(u"Nama *"_s, u"dbNama"_s, {.field = kNamaSupp});
    cbPPN = rows.check(u"PPN"_s, u"cbPPN"_s, {.field = kPPN, .on = kYa, .off = kTidak});

    rows.into(profileFields);
    dbAlamat = rows.add<QLineEdit>(u"Alamat"_s, u"dbAlamat"_s, {.field = u"Alamat"_s});
    cbKota = ui::make<QComboBox>(this, u"cbKota"_s);
    // Must come before lineEdit() below, which is null for a box that is not editable. With
    // NoInsert a typed city stays as text and is not added to the list.
    cbKota->setEditable(true);
    cbKota->setInsertPolicy(QComboBox::NoInsert);
    rows.entry(u"Kota"_s, cbKota, {.field = kKota});
    if (QLineEdit *city = cbKota->lineEdit())
        city->setMaxLength(Supplier().size(kKota));
    dbTelp = rows.add<QLineEdit>(u"Telp"_s, u"dbTelp"_s, {.field = u"Telp"_s});
    dbFax = rows.add<QLineEdit>(u"Fax"_s, u"dbFax"_s, {.field = u"Fax"_s});
    dbEmail = rows.add<QLineEdit>(u"Email"_s, u"dbEmail"_s, {.field = u"email"_s});
    dbWebPage = rows.add<QLineEdit>(u"Web Page"_s, u"dbWebPage"_s, {.field = u"webpage"_s});
    cbSuppType = rows.add<QComboBox>(u"Supplier Type"_s, u"cbSuppType"_s, {.field = kSuppType});
    cbAktif = rows.check(u" Aktif"_s, u"cbAktif"_s, {.field = kAktif});
    cbMutasi = rows.check(u" Mutasi Cabang"_s, u"cbMutasi"_s, {.field = kMutasi, .on = kYa, .off = kTidak});
    rows.into(noteFields);
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s});

    auto *profile = new QWidget(this);
    profile->setLayout(profileFields.layout());
    auto *note = new QWidget(this);
    note->setLayout(noteFields.layout());
    // The buttons are made first because placeAll() puts their pointers into the button bar.
    makeButtons([this] { btnSimpanClick(); }, [this] { btnCetakClick(); });
    placeAll(header.layout(), profile, note);
}

void TFMasterSupplier::FormShow()
{
    ui::runGuarded([this] {
        app::SetupTable setup(connection());
        dbKode->setPictureMask(setup.text(u"Masking"_s, kKodeSupp));
        cbSuppType->clear();
        cbSuppType->addItem(QString());
        cbSuppType->addItems(setup.list(kSuppType));
        // Follows the filling of the types, so that the type held by the record can be found among
        // the choices.
        m_binder.showAll();
        fillCities();
    });
    dmdData.field(kMutasi).setValue(kTidak);
    dbKode->setFocus();
}

void TFMasterSupplier::fillCities()
{
    // The city list is a branch table of its own; a branch without it
    // still types its cities.
    db::Query has(connection(), u"SELECT COUNT(*) FROM information_schema.TABLES "
                                "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'tm_kabkota'"_s);
    has.open();
    // COUNT(*) gives one row even when no table matches, so cell (0, 0) is there to read.
    if (db::values::toInteger(has.cell(0, 0)) == 0)
        return;
    db::Query cities(connection(), u"SELECT KabKota, Tipe, Provinsi FROM tm_kabkota WHERE Aktif = 'Y' ORDER BY ID"_s);
    cities.open();
    // Clearing and refilling the list changes the text of the box, so the city shown before is put
    // back, even when it is not among the rows read.
    const QString kept = cbKota->currentText();
    cbKota->clear();
    for (int r = 0; r < cities.recordCount(); ++r)
        cbKota->addItem(cities.cell(r, 0).toString());
    cbKota->setEditText(kept);
}

// The stored row is read into a table of its own, as startEmptyRecord() wipes the working record
// whatever the outcome. An unknown code and a No both leave m_loadedCode empty and the typed code
// in its box; a save then inserts in the first case and is refused in the second.
void TFMasterSupplier::EditKodeSupp()
{
    const QString code = dbKode->text();
    db::MemTable row;
    const bool found = readStored(code, row);
    startEmptyRecord();
    if (!found || !askEdit(code))
        return;
    takeStored(row);
    dbNama->setFocus();
}

void TFMasterSupplier::dbKodeCustomDlg()
{
    TFlistSupplier list(this);
    list.showModal();
    if (list.KodeSupp.isEmpty())
        return;
    dbKode->setText(list.KodeSupp);
    dbKode->setFocus();
    EditKodeSupp();
}

void TFMasterSupplier::btnSimpanClick()
{
    // The name is checked in the record, not in its box, so the entries have to get there first.
    m_binder.commitAll();
    const QString code = dbKode->text();
    if (code.isEmpty() || dmdData.field(kNamaSupp).asString().isEmpty()) {
        ui::Dialogs::warning(u"Pengisian Data Tidak Lengkap* ..!"_s);
        dbKode->setFocus();
        return;
    }
    dmdData.field(kKodeSupp).setValue(code);
    // Taken from the text of the box, so that a typed city that is not in the list is saved as
    // well.
    dmdData.field(kKota).setValue(cbKota->currentText());
    takeFlags();
    if (dmdData.field(kPPN).asString().isEmpty())
        dmdData.field(kPPN).setValue(kTidak);

    // With S01 loaded, a save under S01 updates it. If the box was changed to S02, a free S02 is
    // inserted as a new supplier with the entries shown, and a stored S02 is refused.
    const db::Table &table = Supplier();
    const bool exists = table.exists(connection(), {code});
    // A stored supplier is only rewritten from entries loaded from it: after
    // "No" to the load question, or when someone else stored the code
    // meanwhile, the form holds no copy of that row and the save would wipe it.
    if (exists && m_loadedCode.compare(code, Qt::CaseInsensitive) != 0) {
        ui::Dialogs::warning(u"Kode Supplier "_s + code + u" Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"_s);
        dbKode->setFocus();
        return;
    }
    if (ui::Dialogs::confirm(exists ? u"Simpan Edit Data..?"_s : u"Simpan Data Baru..?"_s)) {
        db::Transaction work(connection());
        // The row is found by the code as it was loaded, which may differ from the typed one in
        // upper and lower case.
        if (exists)
            table.update(connection(), dmdData, {m_loadedCode});
        else
            table.insert(connection(), dmdData);
        work.commit();
    }
    // A No to the question drops the entries too; the two warnings above return earlier and keep
    // them.
    clearForm();
}

void TFMasterSupplier::btnCetakClick()
{
    TFPrintMasterSupplier dialog(this);
    dialog.showModal();
}

} // namespace masterdata
