/*
 * Runs the form that enters, edits, prints and deletes stock corrections. The header row and the
 * grid lines live in `koreksi`, with dmdDetil as the lines' dataset; a typed code fills its line
 * through itemEntered, and beforePost computes the line when it is posted. newDocument and
 * loadDocument put a document on screen, and both read the account choices before they show a
 * stored or new header. Saving and deleting go to the functions of KoreksiScript, which write to
 * the database, and the print reads the stored document back rather than the screen.
 */
#include "inventory/KoreksiStock.h"

#include "inventory/StockCommon.h"
#include "inventory/StockDocumentLists.h"
#include "inventory/StockFormSteps.h"
#include "inventory/StockLineFields.h"

#include "app/Context.h"
#include "app/DocumentQuestions.h"
#include "app/DocumentScript.h"
#include "app/Dmodul.h"
#include "app/LineTyping.h"
#include "app/MainFields.h"
#include "masterdata/ListBarang.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

const QString kJmlSebelum = u"JmlSebelum"_s;
const QString kSelisihLebih = u"SelisihLebih"_s;
const QString kSelisihKurang = u"SelisihKurang"_s;
const QString kJmlSesudah = u"JmlSesudah"_s;
const QString kTotal = u"Total"_s;
const QString kSavedItemDet = u"SavedItemDet"_s;

using app::mainFields;

// The stop of a post that shows nothing (a line without an item code).
class SilentAbandon : public platform::Error {
public:
    SilentAbandon() : platform::Error(QString()) {}
};

} // namespace

TFKoreksiStock::TFKoreksiStock(QWidget *parent) : app::DocumentForm(parent, u"FKoreksiStock"_s, u"Koreksi Stock"_s)
{
    // KoreksiLine has no field for its total, so the column is added here and beforePost fills it;
    // the save does not carry it.
    dmdDetil.addField(kTotal, db::FieldType::Currency);
    dmdDetil.beforePost = [this](db::MemTable &) { beforePost(); };
    app::onLineTyped(*this, dmdDetil, {{kKodeBrg, [this] { itemEntered(); }}});

    ui::FieldRows rows(this, koreksi.binder);
    ui::FieldGrid head;
    rows.into(head);
    // The caption shows and hides with the number box.
    dbNoKoreksi = rows.add<QLineEdit>(
        u"Nomer *"_s, u"dbNoKoreksi"_s,
        {.field = u"NoKoreksi"_s,
         .width = 15,
         .pick = {.open = [this] { dbNoKoreksiCustomDlg(); }, .button = u"btnNoKoreksi"_s, .anywhere = true},
         .captionFollows = true});
    btnNoKoreksi = rows.pickButton(dbNoKoreksi);
    lblNomer = rows.caption(dbNoKoreksi);
    dbTglKoreksi = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglKoreksi"_s,
                                          {.field = u"TglKoreksi"_s, .changed = [this] { readAccounts(dbTglKoreksi->value()); }});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s});
    // The accounts stand beside the entries, in the rows the kind puts them in,
    // and come next after the remark.
    cbPersediaan = ui::make<QComboBox>(this, u"cbPersediaan"_s);
    cbPersediaan->addItem(kAkunPersediaanKoreksi + u" (Persediaan)"_s);
    cbKodePerk = ui::make<ui::LookupCombo>(this, u"cbKodePerk"_s);
    koreksi.binder.bind(cbKodePerk, u"KodePerk"_s);
    rows.follow({cbPersediaan, cbKodePerk});
    cbJenis = rows.add<QComboBox>(u"Jenis"_s, u"cbJenis"_s,
                                  {.field = u"JenisKoreksi"_s,
                                   .items = {u"Tambah"_s, u"Kurang"_s},
                                   .changed = [this] { QMasterJenisKoreksiChange(); }});
    cbGudang = rows.add<ui::LookupCombo>(u"Kode GD"_s, u"cbGudang"_s, {.field = u"KodeGDKoreksi"_s});
    lblDebet = new QLabel(u"Debet"_s, this);
    lblKredit = new QLabel(u"Kredit"_s, this);

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    bindDocument(koreksi, GridDetil);

    XPButton1 = ui::button(this, u"&Hapus"_s, u"XPButton1"_s, [this] { XPButton1Click(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnSimpan = ui::button(this, u"F9 - &Save"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnClose = ui::button(this, u"F10 - &Close"_s, u"btnClose"_s, [this] { close(); });

    m_debetRow = new QHBoxLayout;
    m_kreditRow = new QHBoxLayout;
    auto *accounts = new QVBoxLayout;
    auto *debet = new QHBoxLayout;
    debet->addWidget(lblDebet);
    debet->addLayout(m_debetRow, 1);
    auto *kredit = new QHBoxLayout;
    kredit->addWidget(lblKredit);
    kredit->addLayout(m_kreditRow, 1);
    accounts->addLayout(debet);
    accounts->addLayout(kredit);
    accounts->addStretch(1);
    layOutDocument({head.layout(), accounts}, GridDetil, ui::buttonBar({XPButton1, btnCetak, btnSimpan, btnClose}));

    // F8, F9 and F10 click the buttons that name them.
    keys().bindButtons();
    keys().bind(Qt::Key_F2, [this] { cbGudang->setFocus(); cbGudang->showPopup(); });
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgCustomDlg(); });
    bindNumberBox(dbNoKoreksi, false, [this] { loadDocument(); });
    keys().keepEnter(GridDetil);
    // A line is typed in as well as picked with F4: Insert, Down after a line
    // with an item, or a key typed into the empty grid starts one, which is
    // posted when it is left.
    bindLineKeys(GridDetil, dmdDetil, kKodeBrg, {}, NewLine::Pending);
    // The account boxes and the grid columns depend on the kind, so they get their places here
    // rather than in the layout code above.
    QMasterJenisKoreksiChange();
}

TFKoreksiStock::~TFKoreksiStock()
{
    // Qt deletes the child grid in the QWidget destructor, after this form's own members are gone,
    // so the grid has to let go of its dataset first.
    GridDetil->setDataset(nullptr);
}

// Every StatusKoreksi other than "BuatKoreksiStock" counts as editing, an empty one too. The
// menu's value is read at the first call, which FormShow makes at the latest.
bool TFKoreksiStock::editMode() const
{
    // An open form keeps the mode it was shown with, whatever the menu asks later.
    if (!m_editMode)
        m_editMode = mainFields().StatusKoreksi != u"BuatKoreksiStock";
    return *m_editMode;
}

QString TFKoreksiStock::jenis() const
{
    return cbJenis->currentIndex() < 0 ? QString() : cbJenis->currentText();
}

void TFKoreksiStock::FormShow()
{
    const bool edit = editMode();
    showInEditMode({dbNoKoreksi, btnNoKoreksi, lblNomer, btnCetak}, edit);
    // The document shown on opening has "Tambah" preset; the newDocument(false) calls after a save
    // or delete leave the kind blank, so the user has to choose it before a line can be posted.
    newDocument(true);
    (edit ? static_cast<QWidget *>(dbNoKoreksi) : static_cast<QWidget *>(dbTglKoreksi))->setFocus();
}

// Refills the account box only when the year changes: going from 3 January to 5 June of one year
// runs no query. An invalid date counts as today's year.
void TFKoreksiStock::readAccounts(const QDate &date)
{
    // The counter accounts of the document's year, which the journal checks.
    const int year = date.isValid() ? date.year() : ui::Clock::today().year();
    if (year == m_accountYear)
        return;
    const QVariant chosen = cbKodePerk->currentKey();
    std::vector<std::pair<QVariant, QString>> choices;
    for (const auto &[code, text] : koreksiAccounts(connection(), year))
        choices.emplace_back(code, text);
    cbKodePerk->fill(choices, true);
    // Filling replaces the choices, so the account chosen before is set again by its code.
    // m_accountYear follows last: if the query throws, the old year stands and the next call tries
    // again.
    cbKodePerk->setCurrentKey(chosen);
    m_accountYear = year;
}

void TFKoreksiStock::newDocument(bool presetKind)
{
    // Without this the next save could take the number kept for the document just left.
    m_drawn.forget();
    const auto warehouses = activeWarehouses(connection());
    std::vector<std::pair<QVariant, QString>> choices;
    for (const auto &[code, name] : warehouses)
        choices.emplace_back(code, code + u" - "_s + name);
    koreksi.binder.withoutWriting([&] { cbGudang->fill(choices, true); });
    // The count is kept because btnSimpanClick insists on a warehouse only when at least one is
    // active.
    m_activeWarehouses = int(warehouses.size());
    cbGudang->setEnabled(m_activeWarehouses > 1);
    KoreksiHeader h;
    h.TglKoreksi = ui::Clock::today();
    // The branch's warehouse when it is an active one.
    const QString gudang = mainFields().KodeGD.isEmpty() ? u"GD"_s : mainFields().KodeGD;
    for (const auto &[code, name] : warehouses)
        if (code == gudang)
            h.KodeGDKoreksi = code;
    if (presetKind)
        h.JenisKoreksi = cbJenis->itemText(0);
    // Zero matches no year, so readAccounts queries again even when the year is the same and picks
    // up accounts added since.
    m_accountYear = 0;
    readAccounts(h.TglKoreksi);
    koreksi.show({h, {}});
    QMasterJenisKoreksiChange();
}

// Lays the form out for the kind: "Tambah" puts the inventory account in the debit row and the
// counter account in the credit row, "Kurang" the reverse. A blank kind leaves the last layout
// standing.
void TFKoreksiStock::QMasterJenisKoreksiChange()
{
    const QString kind = jenis();
    if (!isTambah(kind) && !isKurang(kind))
        return;
    const bool tambah = isTambah(kind);
    // Either box may be in either row from the last kind, so both are taken out of both;
    // removeWidget does nothing for a widget the layout does not hold.
    m_debetRow->removeWidget(cbPersediaan);
    m_debetRow->removeWidget(cbKodePerk);
    m_kreditRow->removeWidget(cbPersediaan);
    m_kreditRow->removeWidget(cbKodePerk);
    m_debetRow->addWidget(tambah ? static_cast<QWidget *>(cbPersediaan) : cbKodePerk);
    m_kreditRow->addWidget(tambah ? static_cast<QWidget *>(cbKodePerk) : cbPersediaan);
    using C = ui::Column;
    // Just the kind's own difference gets a column, so the other cannot be typed; besides it, the
    // code and the price are the editable cells.
    GridDetil->setColumns({C(kItemDet, u"No."_s, 3), C(kKodeBrg, u"Kode Barang"_s, 15).editable(),
                           C(kNamaBrg, u"Nama Barang"_s, 30), C(kJmlSebelum, u"JmlSebelum"_s, 10, u"#,##0.####"_s),
                           tambah ? C(kSelisihLebih, u"SelisihLebih"_s, 10, u"#,##0.####"_s).editable()
                                  : C(kSelisihKurang, u"SelisihKurang"_s, 10, u"#,##0.####"_s).editable(),
                           C(kJmlSesudah, u"JmlSesudah"_s, 10, u"#,##0.####"_s),
                           C(kHarga, u"Harga Beli"_s, 12, u"#,##0"_s).editable(), C(kTotal, u"Total"_s, 14, u"#,##0"_s)});
    GridDetil->setFooterSum(tambah ? kSelisihLebih : kSelisihKurang);
    GridDetil->setFooterSum(kTotal);
}

void TFKoreksiStock::itemEntered()
{
    const QString code = current(dmdDetil, kKodeBrg).toString().trimmed().toUpper();
    if (code.isEmpty())
        return;
    const QString gudang = koreksi.header.row().KodeGDKoreksi;
    // HitungPosisiStock runs before the SELECT, so StockAkhir is read as the procedure leaves it
    // for this item and warehouse.
    db::Query calc(connection(), u"CALL HitungPosisiStock(:kode, :gd)"_s);
    calc.bind(u"kode"_s, code);
    calc.bind(u"gd"_s, gudang);
    calc.exec();
    // The left join keeps an item that has no stock row in this warehouse, with 0 as its stock; an
    // empty result therefore means that the item code itself is unknown.
    db::Query q(connection(), u"SELECT b.NamaBrg, b.HargaAvg, IFNULL(s.StockAkhir, 0) AS StockAkhir FROM tm_barang b"
                              u" LEFT JOIN tm_stockbrg s ON s.KodeBrg = b.KodeBrg AND s.KodeGd = :gd"
                              u" WHERE b.KodeBrg = :kode"_s);
    q.bind(u"kode"_s, code);
    q.bind(u"gd"_s, gudang);
    q.open();
    const auto filling = fillingLines();
    dmdDetil.field(kKodeBrg).setValue(code);
    if (q.isEmpty()) {
        ui::Dialogs::message(u"KodeBrg "_s + code + u" tidak ada!"_s);
        return;
    }
    const double sebelum = db::Currency::fromDouble(q.field(u"StockAkhir"_s).asFloat()).toDouble();
    dmdDetil.field(kNamaBrg).setValue(q.field(u"NamaBrg"_s).asString());
    dmdDetil.field(kJmlSebelum).setValue(sebelum);
    // A new code voids the differences typed for the old one, so JmlSesudah equals JmlSebelum
    // until one is typed.
    dmdDetil.field(kSelisihLebih).setValue(0.0);
    dmdDetil.field(kSelisihKurang).setValue(0.0);
    dmdDetil.field(kJmlSesudah).setValue(sebelum);
    dmdDetil.field(kHarga).setValue(q.field(u"HargaAvg"_s).asCurrency());
}

// Computes the line as it is posted, and stops the post by throwing. Under "Tambah", JmlSebelum
// 10, SelisihLebih 3 and Harga 2000 give JmlSesudah 13 and Total 6000. prepareKoreksiLines works
// JmlSesudah out again at the save, because the kind may have been switched after the line was
// posted.
void TFKoreksiStock::beforePost()
{
    if (current(dmdDetil, kKodeBrg).toString().trimmed().isEmpty())
        throw SilentAbandon();
    const QString kind = jenis();
    if (kind.isEmpty()) {
        cbJenis->setFocus();
        throw platform::Error(u"Pilih jenis koreksi terlebih dahulu!"_s);
    }
    KoreksiLine l;
    l.JmlSebelum = db::values::toFloat(current(dmdDetil, kJmlSebelum));
    l.SelisihLebih = db::values::toFloat(current(dmdDetil, kSelisihLebih));
    l.SelisihKurang = db::values::toFloat(current(dmdDetil, kSelisihKurang));
    l.Harga = db::values::toCurrency(current(dmdDetil, kHarga));
    dmdDetil.field(kJmlSesudah).setValue(isTambah(kind) ? l.JmlSebelum + l.SelisihLebih : l.JmlSebelum - l.SelisihKurang);
    dmdDetil.field(kTotal).setValue(l.total(kind));
    numberLine(dmdDetil, kItemDet);
}

void TFKoreksiStock::dbKodeBrgCustomDlg()
{
    masterdata::TFlistBarang list(this);
    if (pickItem(list, koreksi.header.row().KodeGDKoreksi))
        app::enterPicked(dmdDetil, kKodeBrg, list.KodeBrg);
}

KoreksiHeader TFKoreksiStock::header()
{
    // What is still being typed into an entry counts.
    koreksi.binder.commitAll();
    KoreksiHeader h = koreksi.header.row();
    h.NoKoreksi = h.NoKoreksi.trimmed();
    return h;
}

std::vector<KoreksiLine> TFKoreksiStock::gridLines()
{
    std::vector<KoreksiLine> lines;
    for (KoreksiLine &l : koreksi.lines.lines()) {
        l.KodeBrg = l.KodeBrg.trimmed();
        if (!l.KodeBrg.isEmpty())
            lines.push_back(std::move(l));
    }
    return lines;
}

void TFKoreksiStock::loadDocument()
{
    dbNoKoreksi->setModified(false);
    const QString number = dbNoKoreksi->text().trimmed();
    KoreksiHeader h = koreksi.header.row();
    const bool stored = KoreksiM().load(connection(), {number}, h);
    // The number stays as typed.
    h.NoKoreksi = number;
    if (!stored) {
        h.Keterangan.clear();
        h.KodePerk.clear();
        koreksi.show({h, {}});
        return;
    }
    h.JenisKoreksi = h.JenisKoreksi.trimmed();
    // A stored kind that is neither is shown as blank, so beforePost asks for one before a line is
    // posted.
    if (!isTambah(h.JenisKoreksi) && !isKurang(h.JenisKoreksi))
        h.JenisKoreksi.clear();
    // Comes before show: a document of another year needs that year's accounts in the box, or
    // dropUnoffered below would clear its KodePerk.
    readAccounts(h.TglKoreksi);
    koreksi.show({h, {}});
    dropUnoffered();
    // Both products can be added because prepareKoreksiLines leaves one difference of a saved line
    // at 0: SelisihKurang 4 at 2500 gives 0 + 10000.
    db::Query d(connection(), u"SELECT d.*, b.NamaBrg,"
                              u" IFNULL(d.SelisihLebih, 0) * IFNULL(d.Harga, 0) + IFNULL(d.SelisihKurang, 0) * IFNULL(d.Harga, 0)"
                              u" AS Total FROM tr_koreksistc_d d LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg"
                              u" WHERE d.NoKoreksi = :no ORDER BY d.ItemDet"_s);
    d.bind(u"no"_s, number);
    d.open();
    {
        const auto filling = fillingLines();
        for (d.first(); !d.eof(); d.next()) {
            dmdDetil.append();
            for (const QString &f : {kItemDet, kKodeBrg, kNamaBrg, kJmlSebelum, kSelisihLebih, kSelisihKurang,
                                     kJmlSesudah, kHarga, kTotal})
                dmdDetil.field(f).setValue(d.field(f).value());
            // Keeps the number the line has in the database apart from ItemDet, which the save may
            // change; XPButton1Click deletes by it.
            dmdDetil.field(kSavedItemDet).setValue(d.field(kItemDet).value());
            dmdDetil.post();
        }
    }
    if (!dmdDetil.isEmpty())
        dmdDetil.first();
    QMasterJenisKoreksiChange();
}

void TFKoreksiStock::dbNoKoreksiCustomDlg()
{
    if (!editMode())
        return;
    const QString picked = pickStockDocument<TFlistKoreksiStock>(this);
    if (!picked.isEmpty()) {
        showNumber(picked);
        loadDocument();
    }
    dbNoKoreksi->setFocus();
}

void TFKoreksiStock::btnSimpanClick()
{
    const bool edit = editMode();
    KoreksiHeader h = header();
    if (edit && h.NoKoreksi.isEmpty()) {
        ui::Dialogs::error(u"Edit Koreksi: Nomor Koreksi tidak boleh kosong!"_s);
        return;
    }
    // The line being typed counts: posted when it has its item, else dropped.
    postPendingLine(dmdDetil, kKodeBrg);
    if (dmdDetil.isEmpty()) {
        ui::Dialogs::error(u"Rincian barang belum diisi!"_s);
        return;
    }
    // With no active warehouse at all there is nothing to choose, so the save goes on without one.
    if (m_activeWarehouses > 0 && h.KodeGDKoreksi.trimmed().isEmpty()) {
        ui::Dialogs::error(u"Mohon pilih gudang terlebih dahulu!"_s);
        return;
    }
    if (!h.TglKoreksi.isValid()) {
        ui::Dialogs::message(u"Tanggal tidak boleh kosong!"_s);
        dbTglKoreksi->setFocus();
        return;
    }
    if (h.KodePerk.trimmed().isEmpty()) {
        ui::Dialogs::message(u"Kode Perkiraan (COA) tidak boleh kosong!"_s);
        cbKodePerk->setFocus();
        return;
    }
    // The save before, whose outcome was not known, may have stored it.
    if (!edit) {
        // A match ends the click: the document is reported as saved and a new one is started, so
        // it is not saved a second time.
        if (const auto before = koreksiSavedBefore(connection(), m_drawn)) {
            ui::Dialogs::information(before->message);
            newDocument(false);
            return;
        }
    }
    if (!ui::Dialogs::confirm(app::saveQuestion(edit, true, h.NoKoreksi)))
        return;
    // A second click or F9 during the save finds the button disabled; the scope guard enables it
    // again on every way out, exceptions included.
    btnSimpan->setEnabled(false);
    const auto enable = qScopeGuard([this] { btnSimpan->setEnabled(true); });
    std::vector<KoreksiLine> lines = gridLines();
    try {
        // `h` is passed by reference, so a number drawn before a failure is in it when the catch
        // block shows it.
        saveKoreksi(connection(), app::ScriptEnvironment::current(), h, lines, edit, &m_drawn);
    } catch (...) {
        // A number drawn stays on screen for the next try.
        showNumber(h.NoKoreksi);
        throw;
    }
    showNumber(h.NoKoreksi);
    // Printing comes before newDocument, which clears the number that btnCetakClick reads from the
    // header.
    if (ui::Dialogs::confirm(u"Simpan Data No : "_s + h.NoKoreksi + u", Berhasil ..!, Cetak?"_s))
        btnCetakClick();
    newDocument(false);
}

// Removes a line or the whole document, depending on the mode, on whether the line was stored and
// on how many lines are left. On a new form, a line never stored goes from the screen only; a
// stored line or document goes from the database at once, without waiting for a save.
void TFKoreksiStock::XPButton1Click()
{
    const bool neverStored = dmdDetil.isEmpty() || current(dmdDetil, kSavedItemDet).isNull()
                             || db::values::toInteger(current(dmdDetil, kSavedItemDet)) == 0;
    const QString number = header().NoKoreksi;
    if (!editMode() && neverStored) {
        if (dmdDetil.isEmpty()) {
            if (ui::Dialogs::confirm(u"Yakin Hapus Transaksi Koreksi ini ..?"_s, {}, ui::Buttons::OkCancel))
                newDocument(false);
            return;
        }
        removeLineAsked(dmdDetil, u"Yakin Hapus Input Detil Koreksi, Kode Barang : '"_s
                                      + current(dmdDetil, kKodeBrg).toString() + u"'..?"_s);
        return;
    }
    // With one line or none left the whole document is meant: in edit mode it is deleted with its
    // header instead of leaving a header without lines.
    if (dmdDetil.recordCount() < 2) {
        if (!editMode()) {
            if (ui::Dialogs::confirm(u"Yakin Hapus Transaksi Koreksi ini ..?"_s, {}, ui::Buttons::OkCancel))
                newDocument(false);
            return;
        }
        if (number.isEmpty())
            return;
        if (!ui::Dialogs::confirm(u"Yakin Hapus Transaksi Koreksi No : '"_s + number + u"' ..?"_s, {},
                                  ui::Buttons::OkCancel))
            return;
        deleteKoreksi(connection(), app::ScriptEnvironment::current(), header(), !dmdDetil.isEmpty());
        newDocument(false);
        return;
    }
    const QString code = current(dmdDetil, kKodeBrg).toString();
    const int item = int(db::values::toInteger(current(dmdDetil, kSavedItemDet)));
    if (!ui::Dialogs::confirm(u"Yakin Hapus Input Detil Koreksi, KodeBrg: "_s + code + u" No Koreksi : KR-"_s + number
                                  + u" ..?"_s,
                              {}, ui::Buttons::OkCancel))
        return;
    deleteKoreksiItem(connection(), app::ScriptEnvironment::current(), header(), item, code);
    // The line leaves the grid only after the script has run; if that throws, it stays on screen.
    dmdDetil.remove();
}

// Reads the stored document, so entries changed on screen and not saved are not printed.
void TFKoreksiStock::fillPrintData(const QString &number, report::Data &data)
{
    if (!QPrint)
        QPrint = std::make_unique<db::Query>(connection());
    QPrint->close();
    // A "Kurang" line prints as a negative: SelisihKurang 3 at 2000 gives Koreksi -3 and Total
    // -6000, and ABS gives the same for a difference stored with a minus. The debit and credit
    // accounts swap with the kind, and their names come from the mperkiraan rows of the document's
    // year, not the current one.
    QPrint->setSql(u"SELECT d.*, m.TglKoreksi, m.KodePerk, m.KodeGDKoreksi, m.JenisKoreksi, b.NamaBrg,"
                   u" IF(m.JenisKoreksi = 'Tambah', IFNULL(d.SelisihLebih, 0), -ABS(IFNULL(d.SelisihKurang, 0))) AS Koreksi,"
                   u" IF(m.JenisKoreksi = 'Tambah', IFNULL(d.SelisihLebih, 0), -ABS(IFNULL(d.SelisihKurang, 0)))"
                   u" * IFNULL(d.Harga, 0) AS Total,"
                   u" IF(m.JenisKoreksi = 'Tambah', '113001', m.KodePerk) AS Debet,"
                   u" IF(m.JenisKoreksi = 'Tambah', m.KodePerk, '113001') AS Kredit,"
                   u" (SELECT Nama_perk FROM mperkiraan WHERE Tahun = YEAR(m.TglKoreksi)"
                   u"  AND Kode_perk = IF(m.JenisKoreksi = 'Tambah', '113001', m.KodePerk)) AS NamaPerkDebet,"
                   u" (SELECT Nama_perk FROM mperkiraan WHERE Tahun = YEAR(m.TglKoreksi)"
                   u"  AND Kode_perk = IF(m.JenisKoreksi = 'Tambah', m.KodePerk, '113001')) AS NamaPerkKredit"
                   u" FROM tr_koreksistc_d d LEFT JOIN tr_koreksistc_m m ON m.NoKoreksi = d.NoKoreksi"
                   u" LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg WHERE d.NoKoreksi = :no"
                   u" ORDER BY d.NoKoreksi, d.ItemDet"_s);
    QPrint->bind(u"no"_s, number);
    QPrint->open();
    data.setPipeline(u"main"_s, *QPrint);
    data.setPrintTime(ui::Clock::now());
}

// Clears an account or warehouse that its box does not offer, such as a warehouse no longer
// active. Otherwise the box would show no choice while the header still held the code, and the
// checks in btnSimpanClick would let it pass. The header has to be shown first, since the boxes
// are asked for their keys.
void TFKoreksiStock::dropUnoffered()
{
    koreksi.header.edit([this](KoreksiHeader &h) {
        if (cbKodePerk->currentKey().isNull())
            h.KodePerk.clear();
        if (cbGudang->currentKey().isNull())
            h.KodeGDKoreksi.clear();
    });
}

void TFKoreksiStock::showNumber(const QString &number)
{
    koreksi.header.edit([&](KoreksiHeader &h) { h.NoKoreksi = number; });
}

void TFKoreksiStock::btnCetakClick()
{
    const QString number = header().NoKoreksi;
    // Without a number there is no stored document to read, so the click does nothing.
    if (number.isEmpty())
        return;
    report::Data data;
    fillPrintData(number, data);
    // The layout that comes with the program, in the Report folder beside the program file.
    const QString folder =
        app::programFolder();
    report::Output::preview(report::loadLayout(folder + u"/Report"_s, u"CetakKoreksi"_s), data, windowTitle());
}

} // namespace inventory
