/*
 * Edits one existing savings product at a time. Typing a code and picking one from the list both
 * end in dbKodeExit, which empties the form, loads the product into dmdData and looks up the names
 * of its accounts; a save then writes that record, as an update only. The account combos are built
 * by account(), which also enters them in m_accounts, and filling, emptying and naming them all
 * walk that list. FormShow refills the lists with writing switched off, so the record survives it.
 */
#include "admin/KonfigurasiProduk.h"

#include "admin/ListProduk.h"
#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace admin {

namespace {

const QString kKode = u"produk_id"_s;
const QString kJenis = u"jns_produk"_s;
const QString kNama = u"nama"_s;
// The Currency fields that have an entry on the form; emptyRecord sets each to a default amount. A
// new amount entry has to be added here as well, or it is left as clearRecord leaves it.
const QStringList kAmounts{u"saldo_min"_s, u"setor_min"_s, u"bunga"_s, u"adm"_s, u"saldo_kena_pajak"_s, u"pajak"_s};

// Empty text passes, as there is no character to refuse. "11001" passes and "110.01" does not.
// QChar::isDigit accepts the decimal digits of other scripts too.
bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

// The key's size of 3 also limits what can be typed into the code box, through
// Produk().size(kKode) in the constructor.
VELMORA_COLUMN_TABLE(Produk, u"tm_produk"_s, {
    {kKode, FieldType::String, 3, Column::Key},
    {kJenis, FieldType::String, 5, Column::ReadOnly},
    {kNama, FieldType::String, 75},
    {u"No_akun"_s, FieldType::String, 10},
    {u"saldo_min"_s, FieldType::Currency},
    {u"setor_min"_s, FieldType::Currency},
    {u"bunga"_s, FieldType::Currency},
    {u"bunga_no_akun"_s, FieldType::String, 10},
    {u"penutupan_no_akun"_s, FieldType::String, 10},
    {u"titip_bunga_no_akun"_s, FieldType::String, 10},
    {u"pinalty_no_akun"_s, FieldType::String, 10},
    {u"adm"_s, FieldType::Currency},
    {u"Biaya_adm_no_akun"_s, FieldType::String, 10},
    // a second fee that nothing of the program writes
    {u"biaya_adm"_s, FieldType::Currency, 0, Column::ReadOnly},
    {u"saldo_kena_pajak"_s, FieldType::Currency},
    {u"pajak"_s, FieldType::Currency},
    {u"pajak_no_akun"_s, FieldType::String, 10},
});

TFKonfigurasiProduk::TFKonfigurasiProduk(QWidget *parent)
    : app::RecordForm(parent, Produk(), u"FKonfigurasiProduk"_s, u"Setting Konfigurasi Produk"_s)
{
    ui::FieldGrid fields;
    ui::FieldRows rows = recordRows(fields);
    // No field is given, so this box is not bound to the record. Typing another code leaves
    // produk_id of the loaded product alone, and btnSimpanClick relies on that.
    dbKode = rows.add<QLineEdit>(u"Kode Produk"_s, u"dbKode"_s,
                                 {.length = Produk().size(kKode),
                                  .pick = {.open = [this] { dbKodePilih(); }, .anywhere = true, .keyOnly = true},
                                  .enter = [this] { dbKodeExit(); }});
    dbJenis = rows.add<QLineEdit>(u"Jenis Produk"_s, u"dbJenis"_s, {.field = kJenis});
    dbJenis->setReadOnly(true);
    dbNama = rows.add<QLineEdit>(u"Nama Produk"_s, u"dbNama"_s, {.field = kNama});
    const auto amount = [&rows](const QString &caption, const QString &name, const QString &field) {
        return rows.add<QLineEdit>(caption, name, {.field = field, .format = ui::Format::Money});
    };
    cbNoAkun = account(rows, u"Kode Perk.Produk"_s, u"No_akun"_s, lblNoAkun);
    dbSaldoMin = amount(u"Saldo Minimum"_s, u"dbSaldoMin"_s, u"saldo_min"_s);
    dbSetorMin = amount(u"Setoran Minimum"_s, u"dbSetorMin"_s, u"setor_min"_s);
    dbBunga = amount(u"Bunga"_s, u"dbBunga"_s, u"bunga"_s);
    cbBungaNoAkun = account(rows, u"Kode Perk.Bunga"_s, u"bunga_no_akun"_s, lblBungaNoAkun);
    cbPenutupanNoAkun = account(rows, u"Kode Perk.Penutupan"_s, u"penutupan_no_akun"_s, lblPenutupanNoAkun);
    cbTitipBungaNoAkun = account(rows, u"Kode Perk. Titip Bunga"_s, u"titip_bunga_no_akun"_s, lblTitipBungaNoAkun);
    cbPinaltyNoAkun = account(rows, u"Kode Perk.Pinalty"_s, u"pinalty_no_akun"_s, lblPinaltyNoAkun);
    dbAdm = amount(u"Biaya ADM"_s, u"dbAdm"_s, u"adm"_s);
    cbBiayaAdmNoAkun = account(rows, u"Kode Perk.Adm"_s, u"Biaya_adm_no_akun"_s, lblBiayaAdmNoAkun);
    dbSaldoKenaPajak = amount(u"Saldo Bunga Kena Pajak"_s, u"dbSaldoKenaPajak"_s, u"saldo_kena_pajak"_s);
    dbPajak = amount(u"Pajak (%)"_s, u"dbPajak"_s, u"pajak"_s);
    // The tax account is a number to the savings side: digits only.
    cbPajakNoAkun = account(rows, u"Kode Perk.Pajak"_s, u"pajak_no_akun"_s, lblPajakNoAkun, true);

    layOutRecord({fields.layout()});
    emptyRecord();
}

// The label is handed back through the reference, into the member the caller names. The field
// gives both object names: No_akun makes cbNo_akun and lblNo_akun. digitsOnly is only noted here;
// FormShow applies it when it fills the list.
QComboBox *TFKonfigurasiProduk::account(ui::FieldRows &rows, const QString &caption, const QString &field,
                                        QLabel *&name, bool digitsOnly)
{
    auto *combo = ui::make<QComboBox>(this, u"cb"_s + field);
    // The list shows each account's code and name; the combo holds the code.
    auto *view = new QTableView(combo);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    // Column 0 is the code and column 1 the name, and there are no rows until FormShow. The change
    // handler and FormShow cast the model, and FormShow the view, back to the types set here, so a
    // change of type must be made there too.
    combo->setModel(new QStandardItemModel(0, 2, combo));
    combo->setView(view);
    combo->setModelColumn(0);
    name = ui::make<QLabel>(this, u"lbl"_s + field);
    name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 30);
    // The handler outlives this call, so it keeps a plain pointer to the label by value.
    QLabel *shown = name;
    rows.entry(caption, combo, {.field = field, .width = 12, .beside = {name}});
    ui::onChanged(combo, &QComboBox::currentIndexChanged, [combo, shown] {
        const auto *model = static_cast<QStandardItemModel *>(combo->model());
        const int index = combo->currentIndex();
        // With no entry selected the index is -1 and the label goes blank. dbKodeExit afterwards
        // looks up the name itself, which covers codes the list leaves out.
        const QStandardItem *item = index >= 0 ? model->item(index, 1) : nullptr;
        shown->setText(item ? item->text() : QString());
    });
    m_accounts.push_back({combo, name, digitsOnly});
    return combo;
}

void TFKonfigurasiProduk::FormShow()
{
    ui::runGuarded([this] {
        // Mperkiraan can hold an account once per year. Sorted by code and then by latest year,
        // the first row met for a code carries its newest name: of (101, 2021) and (101, 2020) the
        // first is listed and the second skipped.
        db::Query q(app::Dmodul->dbMydac, u"Select * from Mperkiraan where sub_perk='True' order by Kode_perk, Tahun desc"_s);
        q.open();
        // Emptying and refilling a model moves the combo's selection, and these moves would
        // otherwise be written into the record as if the user had chosen.
        m_binder.withoutWriting([&] {
            for (const Account &a : m_accounts) {
                auto *model = static_cast<QStandardItemModel *>(a.combo->model());
                model->removeRows(0, model->rowCount());
                // A blank first entry, so that an account can be left unset.
                model->appendRow({new QStandardItem(), new QStandardItem()});
                // A fresh set for each combo, since each goes through all rows of the one open
                // query again from first().
                QSet<QString> listed;
                for (q.first(); !q.eof(); q.next()) {
                    const QString code = q.field(u"Kode_perk"_s).asString();
                    if (listed.contains(code) || (a.digitsOnly && !allDigits(code)))
                        continue;
                    listed.insert(code);
                    model->appendRow({new QStandardItem(code), new QStandardItem(q.field(u"Nama_perk"_s).asString())});
                }
                // The combo itself is only 12 wide; the popup needs more room to show code and
                // name side by side.
                a.combo->view()->setMinimumWidth(a.combo->fontMetrics().averageCharWidth() * 50);
                static_cast<QTableView *>(a.combo->view())->resizeColumnsToContents();
            }
        });
        // The refill lost the selections, so the record's codes are shown again from dmdData.
        m_binder.showAll();
    });
    dbKode->setFocus();
}

// The name labels are not bound to fields and are cleared by hand. The code box is left alone,
// because dbKodeExit calls this first and reads the typed code afterwards.
void TFKonfigurasiProduk::emptyRecord()
{
    clearRecord();
    for (const QString &field : kAmounts)
        dmdData.field(field).setValue(db::Currency());
    for (const Account &a : m_accounts)
        a.name->clear();
}

void TFKonfigurasiProduk::dbKodeExit()
{
    db::Connection &c = app::Dmodul->dbMydac;
    emptyRecord();
    // For an unknown code the form stays empty, and so does produk_id, which makes btnSimpanClick
    // refuse to save.
    if (!Produk().load(c, {dbKode->text()}, dmdData))
        return;
    // The names as stored, of whatever year and kind the account is.
    db::Query name(c, u"Select nama_perk from mPerkiraan where kode_perk=:kode limit 1"_s);
    // One statement serves all the combos; it is closed before each new code is bound. The codes
    // come from the combos' text, so the loaded record must already be showing in them. A code
    // without an account gets a blank label.
    for (const Account &a : m_accounts) {
        name.close();
        name.bind(u"kode"_s, a.combo->currentText());
        name.open();
        a.name->setText(name.isEmpty() ? QString() : name.field(u"nama_perk"_s).asString());
    }
}

void TFKonfigurasiProduk::dbKodePilih()
{
    dbKode->setFocus();
    TFlistProduk list(this);
    list.showModal();
    // An empty produk_id means that nothing was picked, and the product on the form stays as it
    // is.
    if (list.produk_id.isEmpty())
        return;
    dbKode->setText(list.produk_id);
    // Called directly, because setting the text from code is not the Enter key that would load the
    // product.
    dbKodeExit();
}

void TFKonfigurasiProduk::btnSimpanClick()
{
    m_binder.commitAll();
    // The product written is the one loaded, whatever was typed into the
    // code since.
    const QString code = dmdData.field(kKode).asString();
    // The kind cannot be typed, so it can only come from a loaded product. Amounts and accounts
    // are not checked.
    if (code.isEmpty() || dmdData.field(kJenis).asString().isEmpty() || dmdData.field(kNama).asString().isEmpty()) {
        ui::Dialogs::warning(u"Pengisian data tidak boleh kosong ..!"_s);
        dbKode->setFocus();
        return;
    }
    if (ui::Dialogs::confirm(u"Yakin Simpan Data Kode Produk "_s + code + u" ..?"_s)) {
        db::Connection &c = app::Dmodul->dbMydac;
        // Nothing here inserts: a code that is no longer in tm_produk is not written.
        if (Produk().exists(c, {code})) {
            Produk().update(c, dmdData);
            ui::Dialogs::information(u"Proses Update Sudah Selesai"_s);
        }
    }
    closeForm();
}

void TFKonfigurasiProduk::btnHapusClick()
{
    const QString code = dbKode->text();
    if (!ui::Dialogs::confirm(u"Yakin Kode Produk "_s + code + u", Di Hapus ..?"_s))
        return;
    Produk().remove(app::Dmodul->dbMydac, {code});
    ui::Dialogs::information(u"Data Sudah Dihapus"_s);
    emptyRecord();
    // emptyRecord does not touch the code box, so the deleted code is removed here.
    dbKode->clear();
    dbKode->setFocus();
}

} // namespace admin
