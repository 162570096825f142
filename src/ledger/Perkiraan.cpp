/*
 * Maintains the chart of accounts of one year through a single in-memory record, dmdPerkiraan, and
 * a list query, QKodeRek. A code typed or picked passes through takeCode(), which loads the stored
 * account or prepares a new one and then unlocks the entries; a double click in the grid loads its
 * account directly. FormShow() has to set m_year first, because the list, the loads, the saves and
 * the deletes all work on that year. Saving and deleting are left to saveAccount() and
 * deleteAccount(), and after a success awal() empties and locks the entries and rereads the list.
 */
#include "ledger/Perkiraan.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/ListCustomer.h"
#include "masterdata/ListSupplier.h"
#include "masterdata/MasterKode.h"
#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

const QString kChartSql = u"select kode_perk,nama_perk,saldo_awal,Sub_perk,Neraca,DK,Sub,Master_kode"
                          u" from mperkiraan where Tahun = :tahun order by kode_perk"_s;

// Two radio buttons in a titled box, the first checked.
QGroupBox *radioPair(QWidget *form, const QString &title, QRadioButton *&first, const QString &firstName,
                     const QString &firstText, QRadioButton *&second, const QString &secondName,
                     const QString &secondText)
{
    first = ui::make<QRadioButton>(form, firstName);
    first->setText(firstText);
    first->setChecked(true);
    second = ui::make<QRadioButton>(form, secondName);
    second->setText(secondText);
    auto *row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch(1);
    return ui::group(form, title, row);
}

// Upper-cases what the user types. textEdited is emitted for typing but not for text set by code,
// so the rewrite inside the handler does not call it again. NoInsert keeps typed text from being
// added to the list of choices.
QComboBox *upperCaseCombo(QComboBox *combo, const QStringList &items)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString &text) {
        if (text != text.toUpper())
            combo->setEditText(text.toUpper());
    });
    return combo;
}

} // namespace

// The query takes its connection here, so app::Dmodul must exist before the form is built.
TFPerkiraan::TFPerkiraan(QWidget *parent) : ui::MdiForm(parent), QKodeRek(app::Dmodul->dbMydac)
{
    setObjectName(u"FPerkiraan"_s);
    setWindowTitle(u"Master Perkiraan"_s);
    setOpenMaximized(true);
    chartEntryTable().defineFields(dmdPerkiraan);

    ui::FieldGrid fields;
    ui::FieldRows rows(this, m_binder);
    rows.limitTo(chartEntryTable()).into(fields);
    // The pick handler names dbCode, which this statement is still assigning. That works because
    // it captures the form and reads the member only when it runs.
    dbCode = rows.entry(u"Kode Perkiraan"_s, ui::make<ui::CodeCombo>(this, u"dbCode"_s),
                        {.field = u"Kode_perk"_s,
                         .width = 14,
                         .pick = {.open = [this] { dbCode->setFocus(); dbCode->showPopup(); },
                                  .anywhere = true, .keyOnly = true}});
    // Enter takes the code and moves on itself: a refused code keeps the
    // focus in the cleared field.
    keys().bind(Qt::Key_Return, [this] { dbCodeKeyDown(); }, dbCode);
    dbCode->edit()->setUpperCaseInput(true);
    connect(dbCode, &ui::CodeCombo::closedUp, this, ui::guarded([this] { dbcodeCloseUp(); }));
    dbNamaPerk = rows.add<QLineEdit>(u"Nama Perkiraan"_s, u"dbNamaPerk"_s, {.field = u"Nama_perk"_s});
    dbsaldoawal = rows.add<QLineEdit>(u"Saldo Awal"_s, u"dbsaldoawal"_s,
                                      {.field = u"Saldo_awal"_s, .format = ui::Format::TwoDecimals, .width = 18});
    dbDK = rows.entry(u"DK"_s, upperCaseCombo(ui::make<QComboBox>(this, u"dbDK"_s), {u"D"_s, u"K"_s}),
                      {.field = u"DK"_s, .width = 4});
    dbSub = rows.entry(u"Sub Neraca"_s, upperCaseCombo(ui::make<QComboBox>(this, u"dbSub"_s), {u"S"_s, QString()}),
                       {.field = u"Sub"_s, .width = 4});
    // These two buttons are not bound to a field: loadAccount() and prepareNew() set them, and
    // btnSimpanClick() reads them into the account.
    QGroupBox *kind = radioPair(this, u"Jenis Perkiraan"_s, rbPerkiraan, u"rbPerkiraan"_s, u"Perkiraan"_s,
                                rbSubPerkiraan, u"rbSubPerkiraan"_s, u"Sub Perkiraan"_s);
    fields.row({kind});
    rows.follow({rbPerkiraan, rbSubPerkiraan});
    // This choice only decides which list dbMasterKodeCustomDlg() opens; the form does not put it
    // into the record.
    QGroupBox *partner = radioPair(this, u"Master Kode"_s, rbCustomer, u"rbCustomer"_s, u"Customer"_s,
                                   rbSupplier, u"rbSupplier"_s, u"Supplier"_s);
    dbMasterKode = rows.add<QLineEdit>(u"Master Kode"_s, u"dbMasterKode"_s,
                                       {.field = u"Master_kode"_s,
                                        .pick = {.open = [this] { dbMasterKodeCustomDlg(); }},
                                        .beside = {partner}});

    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    BtDelete = ui::button(this, u"&Hapus"_s, u"BtDelete"_s, [this] { BtDeleteClick(); });
    rows.follow({btnSimpan, BtDelete, btnKeluar});

    Grid1 = ui::make<ui::DbGrid>(this, u"Grid1"_s);
    Grid1->setDataset(&QKodeRek);
    Grid1->setColumns({{u"kode_perk"_s, u"Kode Perk"_s, 12},
                       {u"nama_perk"_s, u"Nama Perkiraan"_s, 40},
                       {u"saldo_awal"_s, u"Saldo Awal"_s, 16, u"#,##0.00"_s},
                       {u"Sub_perk"_s, u"Sub Perk"_s, 8},
                       {u"DK"_s, u"DK"_s, 4},
                       {u"Sub"_s, u"Sub Neraca"_s, 8},
                       {u"Master_kode"_s, u"Master Kode"_s, 12}});
    Hapus1 = new QAction(u"Hapus"_s, this);
    Hapus1->setObjectName(u"Hapus1"_s);
    Grid1->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    Grid1->view()->addAction(Hapus1);
    ui::onTriggered(Hapus1, [this] { Hapus1Click(); });
    connect(Grid1, &ui::DbGrid::chosen, this, ui::guarded([this] { Grid1DblClick(); }));
    keys().keepEnter(Grid1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnSimpan, BtDelete, btnKeluar}));
    layout->addWidget(Grid1, 1);
    keys().bindButtons();

    // Leaves one blank record in place, the same state that emptyRecord() restores later.
    dmdPerkiraan.append();
}

// Members are destroyed before the QWidget base deletes its child widgets. Without the detach the
// grid would outlive QKodeRek and still point to it.
TFPerkiraan::~TFPerkiraan()
{
    // The grid and the code list observe the query; they go first.
    Grid1->setDataset(nullptr);
}

db::Connection &TFPerkiraan::connection()
{
    return app::Dmodul->dbMydac;
}

// The values are passed by position, the full code length before the sub code length. Swapping
// them would still compile.
CodeLengths TFPerkiraan::lengths() const
{
    return {app::mainFields().PanjangKodePerk, app::mainFields().PanjangSubKodePerk};
}

void TFPerkiraan::FormShow()
{
    // The year is fixed here, before reloadChart() binds it. A later change of the work date has
    // no effect on the form until it is shown again.
    m_year = app::workDate().year();
    // A sub code length of 8, for example, gives the mask "*8[!]". It is rebuilt at each show, so
    // it follows the current setting.
    dbCode->edit()->setPictureMask(u"*%1[!]"_s.arg(lengths().sub));
    ui::runGuarded([this] { reloadChart(); });
    initpanel(false);
    dbCode->setFocus();
}

// The grid and the code field's list are fed from the same result, so both show the same accounts
// after a reload.
void TFPerkiraan::reloadChart()
{
    QKodeRek.close();
    QKodeRek.setSql(kChartSql);
    QKodeRek.bind(u"tahun"_s, m_year);
    QKodeRek.open();
    dbCode->fill(QKodeRek, u"kode_perk"_s, u"nama_perk"_s);
}

// Forgets the loaded code together with the record, so that "&Hapus" cannot act on an account that
// is no longer in the entries. The pending edit is cancelled before the table is cleared, and the
// append leaves a fresh record for the bound fields.
void TFPerkiraan::emptyRecord()
{
    m_loadedCode.clear();
    dmdPerkiraan.cancel();
    dmdPerkiraan.clear();
    dmdPerkiraan.append();
}

// The code field and the exit button are not in the list and stay usable while the rest is locked.
// BtDelete is only switched off here: opening the entries does not enable it, since a new account
// has nothing to delete, so callers that loaded a stored one enable it themselves.
void TFPerkiraan::initpanel(bool open)
{
    for (QWidget *w : std::initializer_list<QWidget *>{dbNamaPerk, dbsaldoawal, dbMasterKode, dbDK, dbSub,
                                                       rbPerkiraan, rbSubPerkiraan, rbCustomer, rbSupplier,
                                                       btnSimpan})
        w->setEnabled(open);
    // The pick button is looked up by its object name, so renaming dbMasterKode can leave it out
    // of the locking without any error.
    if (QWidget *pick = findChild<QWidget *>(u"dbMasterKodeBtn"_s))
        pick->setEnabled(open);
    if (!open)
        BtDelete->setEnabled(false);
}

// Does not touch the radio buttons: the account kind is set again by the next load or new code,
// and the customer or supplier choice carries over.
void TFPerkiraan::awal()
{
    emptyRecord();
    dbCode->setCode(QString());
    initpanel(false);
    reloadChart();
    dbCode->setFocus();
}

// The record is emptied before the read, so a code that is not found leaves blank entries and no
// loaded code instead of the previous account.
bool TFPerkiraan::loadAccount(const QString &code)
{
    emptyRecord();
    if (!chartEntryTable().load(connection(), {m_year, code}, dmdPerkiraan))
        return false;
    // Set only after a successful load. BtDeleteClick() deletes this code, whatever the code field
    // holds by then.
    m_loadedCode = code;
    (dmdPerkiraan.field(u"Sub_perk"_s).asString() == u"True" ? rbSubPerkiraan : rbPerkiraan)->setChecked(true);
    return true;
}

// Starts a new account with what the code rule derives from the code itself: the sub account flag,
// Neraca and DK. DK can be changed on the form, while Neraca has no entry there. m_loadedCode
// stays empty after emptyRecord(), and the delete button is off to match.
void TFPerkiraan::prepareNew(const QString &code, const CodeRule &rule)
{
    emptyRecord();
    dmdPerkiraan.field(u"Tahun"_s).setValue(m_year);
    dmdPerkiraan.field(u"Kode_perk"_s).setValue(code);
    dmdPerkiraan.field(u"Saldo_awal"_s).setValue(0.0);
    dmdPerkiraan.field(u"Saldo"_s).setValue(0.0);
    dmdPerkiraan.field(u"Sub_perk"_s).setValue(rule.subPerk);
    dmdPerkiraan.field(u"Neraca"_s).setValue(rule.neraca);
    dmdPerkiraan.field(u"DK"_s).setValue(rule.dk);
    dmdPerkiraan.field(u"Sub"_s).setValue(QString());
    dmdPerkiraan.field(u"Master_kode"_s).setValue(QString());
    (rule.sub ? rbSubPerkiraan : rbPerkiraan)->setChecked(true);
    BtDelete->setEnabled(false);
}

// Each way of entering a code asks only about its unexpected case. Enter on a stored code asks
// before editing, while an unknown code goes straight to a new account. Closing the list over a
// stored code loads it at once, while an unknown code asks before adding. An invalid code or a
// "no" resets the form through awal().
bool TFPerkiraan::takeCode(CodeEntry entry)
{
    const QString code = dbCode->code().trimmed();
    // A blank code is not an error: the entries are locked and the focus moves to the exit button.
    if (code.isEmpty()) {
        initpanel(false);
        btnKeluar->setFocus();
        return false;
    }
    const CodeRule rule = codeRule(code, lengths(), entry);
    if (!rule.valid) {
        ui::Dialogs::warning(u"Pengisian Kode Perkiraan Salah ..!"_s);
        awal();
        return false;
    }
    // Asks the database and not the loaded list, so an account added elsewhere since the last
    // reload is recognised as stored.
    const bool stored = chartEntryTable().exists(connection(), {m_year, code});
    if (stored) {
        if (entry == CodeEntry::Enter && !ui::Dialogs::confirm(u"Edit perkiraan "_s + code + u"..?"_s)) {
            awal();
            return false;
        }
        loadAccount(code);
        BtDelete->setEnabled(true);
    } else {
        if (entry == CodeEntry::ListClosed && !ui::Dialogs::confirm(u"Menambah data baru ?"_s)) {
            awal();
            return false;
        }
        prepareNew(code, rule);
    }
    // Unlocks last, once the record has been filled.
    initpanel(true);
    return true;
}

// Moves on only when the code was accepted. Otherwise takeCode() has already placed the focus, on
// the exit button or back in the code field.
void TFPerkiraan::dbCodeKeyDown()
{
    if (takeCode(CodeEntry::Enter))
        dbNamaPerk->setFocus();
}

void TFPerkiraan::dbcodeCloseUp()
{
    if (takeCode(CodeEntry::ListClosed))
        dbNamaPerk->setFocus();
}

void TFPerkiraan::Grid1DblClick()
{
    // The row is negative when nothing is selected, for instance in an empty list.
    const int row = Grid1->currentRow();
    if (row < 0)
        return;
    // No codeRule() check is made here, because the code comes from the stored chart. The record
    // is not touched until the user agrees, so a "no" keeps the entries as they are.
    const QString code = QKodeRek.cell(row, QKodeRek.fieldIndex(u"kode_perk"_s)).toString();
    if (!ui::Dialogs::confirm(u"Edit perkiraan "_s + code + u"..?"_s))
        return;
    if (!loadAccount(code))
        return;
    initpanel(true);
    BtDelete->setEnabled(true);
    dbNamaPerk->setFocus();
}

void TFPerkiraan::dbMasterKodeCustomDlg()
{
    QString code;
    if (rbSupplier->isChecked()) {
        masterdata::TFlistSupplier list(this);
        list.showModal();
        code = list.KodeSupp;
    } else {
        masterdata::TFlistCustomer list(this);
        list.showModal();
        code = list.KodeCust;
    }
    // Closing the list without a choice gives an empty code, and the present Master_kode is kept.
    if (!code.isEmpty())
        dmdPerkiraan.field(u"Master_kode"_s).setValue(code);
    dbMasterKode->setFocus();
}

// A refused DK or Sub is wiped so that it can be typed anew, while a refused master code stays for
// correction. The last branch takes any other field name, including an empty one.
void TFPerkiraan::focusRefused(const QString &field)
{
    if (field == chartfield::dk || field == chartfield::sub) {
        QComboBox *combo = field == chartfield::dk ? dbDK : dbSub;
        combo->setEditText(QString());
        combo->setFocus();
    } else if (field == chartfield::masterCode) {
        dbMasterKode->setFocus();
    } else {
        dbCode->setFocus();
    }
}

void TFPerkiraan::btnSimpanClick()
{
    // Moves text still being edited into the record; without it the read below could miss the last
    // entry.
    m_binder.commitAll();
    ChartAccount account = chartEntryTable().read(dmdPerkiraan);
    // The year, code, kind and the two combo values are taken from the form's own state and
    // replace what read() found in the record.
    account.year = m_year;
    account.code = dbCode->code();
    account.sub = rbSubPerkiraan->isChecked();
    account.dk = dbDK->currentText().trimmed();
    account.subNeraca = dbSub->currentText();
    // A refused or failed save keeps every entry for another try; a
    // database error reaches the user with the server's message.
    const app::DocumentSaveResult result =
        saveAccount(connection(), account, lengths(), [](const QString &q) { return ui::Dialogs::confirm(q); });
    // Only Invalid carries a message to show and a field to return to. Any other outcome except
    // Saved ends quietly with the entries kept.
    if (result.outcome == app::DocumentSaveResult::Invalid) {
        ui::Dialogs::warning(result.message);
        focusRefused(result.field);
        return;
    }
    if (result.outcome == app::DocumentSaveResult::Saved)
        awal();
}

// The question is passed on ready-made with a callback, so deleteAccount() can ask without knowing
// about dialogs. If the user cancels, neither branch below applies and the form stays as it was.
void TFPerkiraan::removeAccount(const QString &code, const QString &question, bool audit)
{
    const app::DocumentDeleteResult result =
        deleteAccount(connection(), m_year, code, question + masterdata::quotedCode(code) + u"..?"_s, audit,
                      [](const QString &q) { return ui::Dialogs::confirm(q, {}, ui::Buttons::OkCancel); });
    if (result.outcome == app::DocumentDeleteResult::Refused)
        ui::Dialogs::warning(result.message);
    else if (result.outcome == app::DocumentDeleteResult::Deleted)
        awal();
}

void TFPerkiraan::BtDeleteClick()
{
    removeAccount(m_loadedCode, u"Yakin Hapus Kode Perk "_s, true);
}

// Works on the row selected in the list, not on the account in the entries. A successful delete
// still runs awal(), which also clears an account that was open for editing.
void TFPerkiraan::Hapus1Click()
{
    const int row = Grid1->currentRow();
    if (row >= 0)
        removeAccount(QKodeRek.cell(row, QKodeRek.fieldIndex(u"kode_perk"_s)).toString(),
                      u"Yakin Hapus Kode Perkiraan "_s, false);
}

void TFPerkiraan::btnKeluarClick()
{
    closeForm();
}

} // namespace ledger
