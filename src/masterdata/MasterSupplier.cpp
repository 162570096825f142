#include "masterdata/MasterSupplier.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "masterdata/ListSupplier.h"
#include "masterdata/MasterKode.h"
#include "masterdata/PrintMaster.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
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
const QString kKota = u"Kota"_s;
const QString kSuppType = u"SuppType"_s;
const QString kAktif = u"Aktif"_s;
const QString kMutasi = u"SupplierMutasi"_s;
const QString kPPN = u"isPPN"_s;
const QString kYa = u"Ya"_s;
const QString kTidak = u"Tidak"_s;

constexpr int kKept = db::Column::ReadOnly;

} // namespace

const db::Table &Supplier()
{
    using T = db::FieldType;
    static const db::Table t(u"tm_supplier"_s, {
        {kKodeSupp, T::String, 10, db::Column::Key},
        {kNamaSupp, T::String, 50},
        {u"Editnama"_s, T::String, 1},
        {u"Alamat"_s, T::String, 50},
        {kKota, T::String, 30},
        {u"Telp"_s, T::String, 30},
        {u"Fax"_s, T::String, 30},
        {u"email"_s, T::String, 50},
        {u"webpage"_s, T::String, 50},
        {kSuppType, T::String, 10},
        {u"Keterangan"_s, T::String, 100},
        {kAktif, T::String, 1},
        {kMutasi, T::String, 5},
        {kPPN, T::String, 5},
        {u"Hutang"_s, T::Currency, 0, kKept},
        {u"CreditLimit"_s, T::Currency, 0, kKept},
        {u"Defvalas"_s, T::String, 10, kKept},
        {u"SyaratByr"_s, T::String, 50, kKept},
        {u"HTAwal"_s, T::Currency, 0, kKept},
        {u"TglHtAwal"_s, T::Date, 0, kKept},
        {u"AccHt"_s, T::String, 20, kKept},
        {u"AccHtBG"_s, T::String, 20, kKept},
        {u"AccHtDB"_s, T::String, 20, kKept},
        {u"AccHtCR"_s, T::String, 20, kKept},
        {u"AccHtTitip"_s, T::String, 20, kKept},
        {u"DefD1"_s, T::Float, 0, kKept},
        {u"DefD2"_s, T::Float, 0, kKept},
        {u"DefD3"_s, T::Float, 0, kKept},
        {u"DefD4"_s, T::Float, 0, kKept},
        {u"DefTamb"_s, T::Currency, 0, kKept},
        {u"DefKetTamb"_s, T::String, 100, kKept},
        {u"FieldSupp1"_s, T::String, 50, kKept},
        {u"FieldSupp2"_s, T::String, 50, kKept},
        {u"FieldSupp3"_s, T::String, 50, kKept},
        {u"FieldSupp4"_s, T::String, 50, kKept},
        {u"FieldSupp5"_s, T::String, 50, kKept},
    });
    return t;
}
VELMORA_TABLE(Supplier);

TFMasterSupplier::TFMasterSupplier(QWidget *parent) : ui::MdiForm(parent)
{
    Supplier().defineFields(dmdData);
    build();
    startEmptyRecord();
}

TFMasterSupplier::~TFMasterSupplier() = default;

db::Connection &TFMasterSupplier::connection()
{
    return app::Dmodul->dbMydac;
}

void TFMasterSupplier::build()
{
    setObjectName(u"FMasterSupplier"_s);
    setWindowTitle(u"Master Supplier"_s);

    dbKode = ui::make<ui::MaskEdit>(this, u"dbKode"_s);
    dbKode->setUpperCaseInput(true);
    dbKode->setMaxLength(Supplier().size(kKodeSupp));
    btnList = ui::button(this, u"..."_s, u"btnList"_s, [this] { dbKodeCustomDlg(); });
    btnList->setFocusPolicy(Qt::NoFocus);
    dbNama = m_binder.bind(ui::make<QLineEdit>(this, u"dbNama"_s), kNamaSupp);
    cbPPN = m_binder.bind(new QCheckBox(u"PPN"_s, this), kPPN, kYa, kTidak);
    cbPPN->setObjectName(u"cbPPN"_s);

    dbAlamat = m_binder.bind(ui::make<QLineEdit>(this, u"dbAlamat"_s), u"Alamat"_s);
    cbKota = ui::make<QComboBox>(this, u"cbKota"_s);
    cbKota->setEditable(true);
    cbKota->setInsertPolicy(QComboBox::NoInsert);
    m_binder.bind(cbKota, kKota);
    dbTelp = m_binder.bind(ui::make<QLineEdit>(this, u"dbTelp"_s), u"Telp"_s);
    dbFax = m_binder.bind(ui::make<QLineEdit>(this, u"dbFax"_s), u"Fax"_s);
    dbEmail = m_binder.bind(ui::make<QLineEdit>(this, u"dbEmail"_s), u"email"_s);
    dbWebPage = m_binder.bind(ui::make<QLineEdit>(this, u"dbWebPage"_s), u"webpage"_s);
    cbSuppType = m_binder.bind(ui::make<QComboBox>(this, u"cbSuppType"_s), kSuppType);
    cbAktif = m_binder.bind(new QCheckBox(u" Aktif"_s, this), kAktif);
    cbAktif->setObjectName(u"cbAktif"_s);
    cbMutasi = m_binder.bind(new QCheckBox(u" Mutasi Cabang"_s, this), kMutasi, kYa, kTidak);
    cbMutasi->setObjectName(u"cbMutasi"_s);
    dbKeterangan = m_binder.bind(ui::make<QLineEdit>(this, u"dbKeterangan"_s), u"Keterangan"_s);
    m_binder.limitTo(Supplier());
    if (QLineEdit *city = cbKota->lineEdit())
        city->setMaxLength(Supplier().size(kKota));

    ui::FieldGrid header;
    header.row(u"Kode *"_s, {dbKode, btnList}).row(u"Nama *"_s, dbNama).row({cbPPN});

    ui::FieldGrid profileFields;
    profileFields.row(u"Alamat"_s, dbAlamat)
        .row(u"Kota"_s, cbKota)
        .row(u"Telp"_s, dbTelp)
        .row(u"Fax"_s, dbFax)
        .row(u"Email"_s, dbEmail)
        .row(u"Web Page"_s, dbWebPage)
        .row(u"Supplier Type"_s, cbSuppType)
        .row({cbAktif})
        .row({cbMutasi});
    auto *profile = new QWidget(this);
    profile->setLayout(profileFields.layout());
    ui::FieldGrid noteFields;
    noteFields.row(u"Keterangan"_s, dbKeterangan);
    auto *note = new QWidget(this);
    note->setLayout(noteFields.layout());
    PageControl = ui::make<QTabWidget>(this, u"PageControl"_s);
    PageControl->addTab(profile, u"Profile"_s);
    PageControl->addTab(note, u"Keterangan"_s);

    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header.layout());
    layout->addWidget(PageControl, 1);
    layout->addLayout(ui::buttonBar({btnCetak, btnHapus, btnSimpan, btnKeluar}));

    setTabOrder(dbKode, dbNama);
    setTabOrder(dbNama, cbPPN);
    setTabOrder(cbPPN, dbAlamat);
    setTabOrder(dbAlamat, cbKota);
    setTabOrder(cbKota, dbTelp);
    setTabOrder(dbTelp, dbFax);
    setTabOrder(dbFax, dbEmail);
    setTabOrder(dbEmail, dbWebPage);
    setTabOrder(dbWebPage, cbSuppType);
    setTabOrder(cbSuppType, cbAktif);
    setTabOrder(cbAktif, cbMutasi);
    setTabOrder(cbMutasi, dbKeterangan);

    keys().bindButtons();
    keys().onEnter(dbKode, [this] { EditKodeSupp(); });
    keys().bind(Qt::Key_F1, [this] { dbKodeCustomDlg(); });
}

void TFMasterSupplier::FormShow()
{
    ui::runGuarded([this] {
        app::SetupTable setup(connection());
        dbKode->setPictureMask(setup.text(u"Masking"_s, kKodeSupp));
        cbSuppType->clear();
        cbSuppType->addItem(QString());
        cbSuppType->addItems(setup.list(kSuppType));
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
    if (db::values::toInteger(has.cell(0, 0)) == 0)
        return;
    db::Query cities(connection(), u"SELECT KabKota, Tipe, Provinsi FROM tm_kabkota WHERE Aktif = 'Y' ORDER BY ID"_s);
    cities.open();
    const QString kept = cbKota->currentText();
    cbKota->clear();
    for (int r = 0; r < cities.recordCount(); ++r)
        cbKota->addItem(cities.cell(r, 0).toString());
    cbKota->setEditText(kept);
}

void TFMasterSupplier::startEmptyRecord()
{
    m_loadedCode.clear();
    dmdData.cancel();
    dmdData.clear();
    dmdData.append();
    dmdData.field(kAktif).setValue(u"Y"_s);
    dmdData.field(kMutasi).setValue(kTidak);
}

void TFMasterSupplier::EditKodeSupp()
{
    const QString code = dbKode->text();
    db::MemTable row;
    Supplier().defineFields(row);
    row.append();
    const bool found = Supplier().load(connection(), {code}, row);
    startEmptyRecord();
    if (!found)
        return;
    if (!ui::Dialogs::confirm(u"Edit Supplier "_s + code + u"..?"_s))
        return;
    for (int f = 0; f < dmdData.fieldCount(); ++f)
        dmdData.setCurrentValue(f, row.currentValue(f));
    m_loadedCode = dmdData.field(kKodeSupp).asString();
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
    m_binder.commitAll();
    const QString code = dbKode->text();
    if (code.isEmpty() || dmdData.field(kNamaSupp).asString().isEmpty()) {
        ui::Dialogs::warning(u"Pengisian Data Tidak Lengkap* ..!"_s);
        dbKode->setFocus();
        return;
    }
    dmdData.field(kKodeSupp).setValue(code);
    dmdData.field(kKota).setValue(cbKota->currentText());
    dmdData.field(kAktif).setValue(cbAktif->isChecked() ? u"Y"_s : u"N"_s);
    dmdData.field(kMutasi).setValue(cbMutasi->isChecked() ? kYa : kTidak);
    if (dmdData.field(kPPN).asString().isEmpty())
        dmdData.field(kPPN).setValue(kTidak);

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
        if (exists)
            table.update(connection(), dmdData, {m_loadedCode});
        else
            table.insert(connection(), dmdData);
        work.commit();
    }
    clearForm();
}

void TFMasterSupplier::clearForm()
{
    dbKode->setFocus();
    startEmptyRecord();
    dbKode->clear();
}

void TFMasterSupplier::btnHapusClick()
{
    const QString code = dbKode->text();
    if (!ui::Dialogs::confirm(u"Yakin Hapus Master Supplier "_s + quotedCode(code) + u"..?"_s, {},
                              ui::Buttons::OkCancel))
        return;
    db::Transaction work(connection());
    Supplier().remove(connection(), {code});
    work.commit();
    clearForm();
}

void TFMasterSupplier::btnCetakClick()
{
    TFPrintMasterSupplier dialog(this);
    dialog.showModal();
}

void TFMasterSupplier::btnKeluarClick()
{
    closeForm();
}

} // namespace masterdata
