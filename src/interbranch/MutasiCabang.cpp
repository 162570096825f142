/*
 * Screen for a transfer of goods between two branches; one base form serves the sending and the
 * receiving side, told apart by m_side. The header lives as one row in dmdMaster, bound to the
 * entry boxes, and the lines in dmdDetil, shown by the grid, whose hooks check, number and total a
 * line as it is posted. A number entered, picked or handed over goes through loadDocument to
 * showDocument. Saving reads both tables back into structs for saveMutasi, then either blanks the
 * form or offers the lock and reloads. m_status, m_loaded and m_sender, set by showDocument and
 * reset by NewData, decide what may be changed.
 */
#include "interbranch/MutasiCabang.h"

#include "platform/db/GridRows.h"
#include "interbranch/ListMutasi.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/LineTyping.h"
#include "app/MainFields.h"
#include "masterdata/ListBarang.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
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

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

const QString kNoItem = u"NoItem"_s;
const QString kKodeBrg = u"KodeBrg"_s;
const QString kNamaBrg = u"NamaBrg"_s;
const QString kKodeGol = u"KodeGol"_s;
const QString kNamaGol = u"NamaGol"_s;
const QString kHarga = u"Harga"_s;
const QString kHargaAvg = u"HargaAvg"_s;
const QString kJml = u"Jml"_s;
const QString kSatuan = u"Satuan"_s;
const QString kKonv = u"Konv"_s;
const QString kBeratSatuan = u"BeratSatuan"_s;
const QString kBeratSubTotal = u"BeratSubTotal"_s;
const QString kTotal = u"Total"_s;
const QString kTotalAvg = u"TotalAvg"_s;
// The tick box holds 1 or 0 in the grid; showDocument derives it from this side's initials and
// gridLines turns it back into kYa or kTidak.
const QString kParaf = u"Paraf"_s;
const QString kHargaAwal = u"HargaAwal"_s;
const QString kHargaApproved = u"HargaApproved"_s;

using app::mainFields;

} // namespace

// The side decides which widgets exist: dbTglTerima is created only for the receiver, and dbNoPol,
// btnHapus and btnCetak only for the sender. Code shared by both sides has to test the side or the
// pointer before using them.
MutasiCabangForm::MutasiCabangForm(QWidget *parent, Side side) : app::DocumentForm(parent), m_side(side)
{
    setOpenMaximized(true);
    MutasiCabangM().defineFields(dmdMaster);
    MutasiCabangD().defineFields(dmdDetil);
    dmdDetil.beforePost = [this](db::MemTable &) { beforePost(); };
    // Rows put in by the program while filling or loading skip this rule, so code that fills lines
    // on the user's behalf has to ask mayAddLines itself, as newLine does below.
    dmdDetil.beforeInsert = [this](db::MemTable &) {
        if (!isFilling() && !isLoading() && !mayAddLines())
            throw platform::Error(u"Mutasi ini tidak dapat ditambah barangnya ..!"_s);
    };
    dmdDetil.beforeDelete = [this](db::MemTable &t) {
        if (isFilling() || isLoading())
            return;
        // The receiver is refused whatever the status; the lock is tested only for the sender.
        if (m_side == Side::Receiver)
            throw platform::Error(u"Barang mutasi tidak dapat dihapus dari cabang penerima ..!"_s);
        if (m_status == kTerkunci)
            throw platform::Error(u"Mutasi "_s + shownNumber(m_loaded)
                                  + u" sudah terkunci, barisnya tidak dapat dihapus ..!"_s);
        (void)t;
    };
    app::onLineTyped(*this, dmdDetil, {{kKodeBrg, [this] { itemTyped(); }}});

    lblNomor = ui::make<QLabel>(this, u"lblNomor"_s);
    lblNomor->setText(u"No Mutasi"_s);
    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid head;
    rows.limitTo(MutasiCabangM()).into(head);
    dbNoMutasi = rows.add<QLineEdit>({}, u"dbNoMutasi"_s,
                                     {.field = u"NoMutasi"_s,
                                      .length = 10,
                                      .pick = {.open = [this] { dbNoMutasiCustomDlg(); }, .button = u"btnNoMutasi"_s}});
    btnNoMutasi = rows.pickButton(dbNoMutasi);
    head.layout()->addWidget(lblNomor, 0, 0);
    dbTglKirim = rows.add<ui::DateEdit>(u"Tgl Kirim"_s, u"dbTglKirim"_s, {.field = u"TglKirim"_s});
    if (side == Side::Receiver)
        dbTglTerima = rows.add<ui::DateEdit>(u"Tgl Terima"_s, u"dbTglTerima"_s, {.field = u"TglTerima"_s});
    cbAsal = rows.add<ui::LookupCombo>(u"Asal"_s, u"cbAsal"_s, {.field = u"CabangAsal"_s});
    cbTujuan = rows.add<ui::LookupCombo>(u"Tujuan"_s, u"cbTujuan"_s, {.field = u"CabangTujuan"_s});
    // The origin is never typed: NewData puts the sender's own branch there, and the receiver sees
    // the one stored with the transfer.
    cbAsal->setEnabled(false);
    cbTujuan->setEnabled(side == Side::Sender);
    if (side == Side::Sender)
        dbNoPol = rows.add<QLineEdit>(u"NoPol"_s, u"dbNoPol"_s, {.field = u"NoPol"_s});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s, .width = 40});

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&dmdDetil);
    addHapusMenu(GridDetil, [this] { btnHapusClick(); });
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgCustomDlg(); });
    // Insert, and Down on the last line, start a new line where lines may be added.
    // A blank line waits for its item; the save leaves blank lines out.
    const auto newLine = [this] {
        if (!mayAddLines())
            return;
        {
            // The blank row can be posted at once because beforePost lets a line without an item
            // code through unchecked.
            const auto filling = fillingLines();
            dmdDetil.append();
            dmdDetil.post();
        }
        dmdDetil.last();
        // Column 1 is KodeBrg in the order setColumns builds, so the cursor lands where the item
        // is typed. Moving that column means changing this index too.
        GridDetil->view()->setCurrentIndex(GridDetil->model()->index(dmdDetil.recNo(), 1));
    };
    bindOwnLineKeys(GridDetil, dmdDetil, kKodeBrg, newLine, newLine);

    if (side == Side::Sender) {
        btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
        btnCetak = ui::button(this, u"Cetak SJ"_s, u"btnCetak"_s, [this] {
            // The cast holds because TfMutasiCabangKirim is the class that passes Side::Sender,
            // and the click comes after its construction. Another class built on the sender's side
            // would make it invalid.
            if (!dbNoMutasi->text().trimmed().isEmpty())
                static_cast<TfMutasiCabangKirim *>(this)->CetakSJ(dbNoMutasi->text().trimmed(), false);
        });
    }
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnClose = ui::button(this, u"F10 - &Close"_s, u"btnClose"_s, [this] { close(); });

    auto *top = new QHBoxLayout;
    top->addLayout(head.layout());
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GridDetil, 1);
    layout->addLayout(side == Side::Sender ? ui::buttonBar({btnHapus, btnCetak, btnSimpan, btnClose})
                                           : ui::buttonBar({btnSimpan, btnClose}));
    keys().bindButtons();
    bindNumberBox(dbNoMutasi, false, [this] { loadDocument(); });
    keys().keepEnter(GridDetil);
}

MutasiCabangForm::~MutasiCabangForm()
{
    // The grid is a child widget, so the QWidget base destructor deletes it after the members of
    // the derived classes, dmdDetil among them, are gone. Detaching it here keeps it from reaching
    // a destroyed dataset.
    GridDetil->setDataset(nullptr);
}

QString MutasiCabangForm::cabang() const
{
    // Looked up on first use and then kept for the life of the form. An empty answer is not kept,
    // so the next call asks again.
    if (m_cabang.isEmpty())
        m_cabang = ownBranch(connection(), mainFields().NamaCabang);
    return m_cabang;
}

bool MutasiCabangForm::editMode() const
{
    // The receiver works on transfers that already exist, so it has no mode for new ones.
    if (m_side == Side::Receiver)
        return true;
    // The mode is read from the main window's field at the first call and then stays fixed, so a
    // later change of StatusMutasiKirim does not turn an open form around. Any value other than
    // "Edit" means a new transfer.
    if (m_mode == Mode::Unset)
        m_mode = mainFields().StatusMutasiKirim == u"Edit" ? Mode::Edit : Mode::New;
    return m_mode == Mode::Edit;
}

void MutasiCabangForm::FormShow()
{
    const std::optional<Branch> own = findBranch(connection(), cabang());
    // Set before NewData runs, because setColumns uses it to open the price and show HargaAvg. A
    // branch that is missing or not active counts as not producing.
    m_produksi = own && own->aktif && own->produksi;
    std::vector<std::pair<QVariant, QString>> choices;
    // The sender chooses among the active branches; the receiver's box is only for display and is
    // filled with all of them.
    const QStringList branches = m_side == Side::Sender ? activeBranches(connection(), cabang())
                                                         : allBranches(connection());
    for (const QString &b : branches)
        choices.emplace_back(b, b);
    cbTujuan->fill(choices, true);
    std::vector<std::pair<QVariant, QString>> all;
    for (const QString &b : allBranches(connection()))
        all.emplace_back(b, b);
    cbAsal->fill(all, true);
    showInEditMode({dbNoMutasi, btnNoMutasi, lblNomor}, editMode());
    if (btnHapus)
        btnHapus->setVisible(!editMode());
    // Has to come before the notified number is loaded: it empties the header, the lines and
    // m_loaded, so run afterwards it would wipe the transfer just shown.
    NewData();
    // A transfer handed over by the main window's poll is loaded once.
    const QString notified = mainFields().NoMutasiCabang;
    mainFields().NoMutasiCabang.clear();
    if (!notified.isEmpty()) {
        showNumber(notified);
        loadDocument();
    }
    (editMode() ? static_cast<QWidget *>(dbNoMutasi) : static_cast<QWidget *>(dbTglKirim))->setFocus();
}

// Builds the columns anew from side, mode, status, production flag and access right. Which cells
// can be edited is fixed here, so it has to run again after any change of m_status, as NewData and
// showDocument do. The price opens only for a producing sender on an unlocked transfer, while
// "Approve" stays editable even when locked.
void MutasiCabangForm::setColumns()
{
    using C = ui::Column;
    const bool locked = m_status == kTerkunci;
    std::vector<C> columns{C(kNoItem, u"No"_s, 3), C(kKodeBrg, u"KodeBrg"_s, 13).editable(!locked),
                           C(kNamaBrg, u"NamaBrg"_s, 28),
                           C(kHarga, u"Harga"_s, 11, u"#,##0.00"_s).editable(m_side == Side::Sender && m_produksi
                                                                             && !locked),
                           C(kJml, u"Jml"_s, 8, u"#,##0.00"_s).editable(!locked), C(kSatuan, u"Satuan"_s, 6),
                           C(kBeratSatuan, u"BeratSatuan"_s, 8, u"#,##0.00"_s),
                           C(kBeratSubTotal, u"BeratTotal"_s, 9, u"#,##0.00"_s), C(kTotal, u"Total"_s, 13, u"#,##0.00"_s)};
    // A new transfer is initialled by its sender as it is saved.
    if (editMode())
        columns.push_back(C(kParaf, u"Approve"_s, 6).editable().checkBox());
    if (m_side == Side::Sender && m_produksi)
        columns.push_back(C(kHargaAvg, u"HargaAvg"_s, 11, u"#,##0.00"_s));
    // The two price history columns appear only for access right "01", and go away once the
    // transfer is locked.
    if (app::Dmodul->HakAkses == u"01" && !locked) {
        columns.push_back(C(kHargaAwal, u"HargaAwal"_s, 11, u"#,##0.00"_s));
        columns.push_back(C(kHargaApproved, u"HargaApproved"_s, 11, u"#,##0.00"_s));
    }
    GridDetil->setColumns(columns);
    GridDetil->setFooterText(kSatuan, u"Total : "_s);
    GridDetil->setFooterSum(kBeratSubTotal);
    GridDetil->setFooterSum(kTotal);
}

// Returns the form to an empty transfer with today's date and the own branch at this side's end.
// The status is cleared before setColumns is called, otherwise the grid would keep the locked
// columns of the transfer shown before.
void MutasiCabangForm::NewData()
{
    m_loaded.clear();
    // m_drawn is handed to each saveMutasi call and survives a refused save that keeps the
    // entries; forgetting it here keeps it from carrying over to the next transfer.
    m_drawn.forget();
    m_status.clear();
    m_sender.reset();
    dbNoMutasi->setModified(false);
    {
        const auto loading = loadingDocument();
        // A half-typed line is dropped first, then the stored rows; the line hooks stand aside
        // while the loading guard lives.
        dmdDetil.cancel();
        dmdDetil.clear();
    }
    MutasiHeader header;
    header.TglKirim = ui::Clock::today();
    (m_side == Side::Sender ? header.CabangAsal : header.CabangTujuan) = cabang();
    showHeader(header);
    cbTujuan->setEnabled(m_side == Side::Sender);
    setColumns();
}

std::vector<MutasiLine> MutasiCabangForm::gridLines() const
{
    std::vector<MutasiLine> lines;
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        MutasiLine l;
        MutasiCabangD().readRow(dmdDetil, r, l);
        l.KodeBrg = l.KodeBrg.trimmed();
        if (l.KodeBrg.isEmpty())
            continue;
        // Initials left empty become an explicit kTidak, so saveMutasi gets an answer for both
        // sides. The tick box then overrides only this side's initials; the other side's go back
        // as they were read.
        if (l.ParafPengirim.isEmpty())
            l.ParafPengirim = kTidak;
        if (l.ParafPenerima.isEmpty())
            l.ParafPenerima = kTidak;
        // The "Approve" box is this side's initials.
        if (editMode())
            (m_side == Side::Sender ? l.ParafPengirim : l.ParafPenerima) =
                db::values::toInteger(dmdDetil.cell(r, dmdDetil.fieldIndex(kParaf))) != 0 ? kYa : kTidak;
        lines.push_back(std::move(l));
    }
    return lines;
}

// Replaces the single row of dmdMaster. The new row is left unposted, and showNumber and the entry
// boxes go on writing into it.
void MutasiCabangForm::showHeader(const MutasiHeader &header)
{
    dmdMaster.cancel();
    dmdMaster.clear();
    dmdMaster.append();
    MutasiCabangM().write(header, dmdMaster);
}

// Status and sender are set before the rest because setColumns, mayAddLines and itemDatabase
// depend on them. The loading guard lasts to the end, so stored lines are shown as they are,
// without being checked or totalled again.
void MutasiCabangForm::showDocument(const MutasiHeader &h, const std::vector<MutasiLine> &lines)
{
    const auto loading = loadingDocument();
    m_loaded = h.NoMutasi;
    m_status = h.StatusMutasi;
    m_sender = findBranch(connection(), h.CabangAsal);
    showHeader(h);
    // The sender may redirect the goods only while the status is still kBelumTerima.
    cbTujuan->setEnabled(m_side == Side::Sender && h.StatusMutasi == kBelumTerima);
    fillRows<MutasiLine>(MutasiCabangD(), lines, dmdDetil, [this](const MutasiLine &l) {
        dmdDetil.field(kParaf).setValue(l.paraf(m_side, cabang()) == kYa ? 1 : 0);
    });
    setColumns();
}

void MutasiCabangForm::loadDocument()
{
    dbNoMutasi->setModified(false);
    const QString number = dbNoMutasi->text().trimmed();
    // Entering the number already open does nothing, so edits in the grid are not lost to a
    // reload.
    if (number.isEmpty() || number == m_loaded)
        return;
    const QString refusal = openRefusal(connection(), m_side, cabang(), number);
    if (!refusal.isEmpty()) {
        ui::Dialogs::warning(refusal);
        // A refused number also clears the transfer that was open, whereas declining the question
        // below keeps it and only puts its number back.
        NewData();
        return;
    }
    if (!ui::Dialogs::confirm(u"Edit Mutasi No: "_s + number + u"?"_s, {}, ui::Buttons::OkCancel)) {
        showNumber(m_loaded);
        return;
    }
    // The header is used without a test for its presence, so this relies on openRefusal having
    // turned down a number that has none.
    showDocument(*loadHeader(connection(), number), loadLines(connection(), number));
}

void MutasiCabangForm::showNumber(const QString &number)
{
    // Writes the bound field, not the box. loadDocument reads the box's text, so callers that load
    // next depend on the binding having shown the value by then.
    dmdMaster.field(u"NoMutasi"_s).setValue(number);
}

void MutasiCabangForm::dbNoMutasiCustomDlg()
{
    if (!editMode())
        return;
    TFListMutasi list(this, m_side == Side::Sender ? u"CabangAsal"_s : u"CabangTujuan"_s);
    list.showModal();
    if (!list.Pilih || list.NoMutasi.isEmpty())
        return;
    showNumber(list.NoMutasi);
    loadDocument();
}

// The sender may add lines until the lock, also to a transfer not saved yet. The receiver needs a
// loaded transfer, and a sending branch that findBranch did not find counts as not in use.
bool MutasiCabangForm::mayAddLines() const
{
    if (m_side == Side::Sender)
        return m_status != kTerkunci;
    // The receiver adds lines only to a transfer from a branch that is not in use.
    return !m_loaded.isEmpty() && m_status != kTerkunci && !(m_sender && m_sender->aktif);
}

// Names the sending branch's database when the receiver looks up an item of a branch in use, and
// is empty otherwise. The warning in itemTyped repeats this condition to name the branch searched,
// so the two have to change together.
QString MutasiCabangForm::itemDatabase() const
{
    if (m_side == Side::Receiver && m_sender && m_sender->aktif)
        return checkedDatabase(connection(), m_sender->Cabang, m_sender->DatabaseName);
    return {};
}

// Copies only what belongs to the item into the current line, so the quantity and initials already
// there survive a change of item. The receiver's weight is left alone as well. If no KodeGD is
// set, the receiver's line is made with "GD".
void MutasiCabangForm::setItem(const ItemForLine &item)
{
    const MutasiLine fresh = m_side == Side::Sender ? senderLine(item, m_produksi)
                                                    : receiverLine(item, mainFields().KodeGD.isEmpty()
                                                                             ? u"GD"_s
                                                                             : mainFields().KodeGD);
    // What a line takes of its item; the sender takes its weight too.
    using M = db::Mapping<MutasiLine>;
    using L = MutasiLine;
    static const M ofItem({{kKodeBrg, &L::KodeBrg}, {kNamaBrg, &L::NamaBrg}, {kKodeGol, &L::KodeGol},
                           {kNamaGol, &L::NamaGol}, {kSatuan, &L::Satuan}, {kKonv, &L::Konv},
                           {kHarga, &L::Harga}, {kHargaAvg, &L::HargaAvg}});
    static const M weight({{kBeratSatuan, &L::BeratSatuan}});
    const auto filling = fillingLines();
    ofItem.write(fresh, dmdDetil);
    if (m_side == Side::Sender)
        weight.write(fresh, dmdDetil);
    // Only a line without a quantity starts at 1: a new line gets 1, while a line holding 5 keeps
    // 5 when its item is retyped.
    if (current(dmdDetil, kJml).isNull())
        dmdDetil.field(kJml).setValue(1.0);
}

void MutasiCabangForm::itemTyped()
{
    const QString code = current(dmdDetil, kKodeBrg).toString().trimmed();
    if (code.isEmpty())
        return;
    // An unknown code only brings a warning; the typed code stays in the line for correction and
    // its other fields are not touched.
    const std::optional<ItemForLine> item = findItem(connection(), code, itemDatabase());
    if (!item) {
        ui::Dialogs::warning(u"Barang "_s + code + u" tidak ada"_s
                             + (m_side == Side::Receiver && m_sender && m_sender->aktif
                                    ? u" di cabang "_s + m_sender->Cabang
                                    : QString())
                             + u" ..!"_s);
        return;
    }
    setItem(*item);
}

void MutasiCabangForm::dbKodeBrgCustomDlg()
{
    // The list is refused only when no line may be added and there is none to pick for; otherwise
    // it can still serve an existing line.
    if (!mayAddLines() && dmdDetil.isEmpty())
        return;
    masterdata::TFlistBarang list(this);
    // A transfer moves the stock of "GD".
    list.FilterGudang = connection().quote(u"GD"_s);
    list.showModal();
    if (list.KodeBrg.isEmpty())
        return;
    lineForPick(dmdDetil, kKodeBrg);
    {
        // The code is set under the filling guard and itemTyped is called explicitly afterwards,
        // so the lookup does not hang on the typing hook.
        const auto filling = fillingLines();
        dmdDetil.field(kKodeBrg).setValue(list.KodeBrg);
    }
    itemTyped();
    // A line that passes its checks is posted; a production branch's line
    // waits in the grid for its price.
    if (checkLine(MutasiCabangD().read(dmdDetil)).isEmpty())
        dmdDetil.post();
}

// Runs before each post of a line; throwing here keeps the line from being posted. The line gets
// its number before it is read, so the checks see it complete, and the totals are written last,
// for a line that has passed.
void MutasiCabangForm::beforePost()
{
    if (isLoading() || current(dmdDetil, kKodeBrg).toString().trimmed().isEmpty())
        return;
    numberLine(dmdDetil, kNoItem);
    const MutasiLine line = MutasiCabangD().read(dmdDetil);
    const QString refusal = checkLine(line);
    if (!refusal.isEmpty())
        throw platform::Error(refusal);
    // On a locked transfer the quantity must match the stored one: with 10 stored, typing 12 is
    // refused and typing 10 again passes. A line without storedJml has nothing to compare with.
    if (m_status == kTerkunci && line.storedJml && *line.storedJml != line.Jml)
        throw platform::Error(u"Mutasi "_s + shownNumber(m_loaded)
                              + u" sudah terkunci, jumlah barangnya tidak dapat diubah ..!"_s);
    dmdDetil.field(kBeratSubTotal).setValue(line.beratSubTotal());
    dmdDetil.field(kTotal).setValue(line.total());
    dmdDetil.field(kTotalAvg).setValue(line.totalAvg());
}

void MutasiCabangForm::btnHapusClick()
{
    if (dmdDetil.isEmpty())
        return;
    // Where the delete rule would refuse anyway, the user is not asked first; the attempt itself
    // brings up the rule's message.
    if (m_side == Side::Receiver || m_status == kTerkunci) {
        dmdDetil.remove();  // refused by the line's delete rule
        return;
    }
    removeLineAsked(dmdDetil, u"Hapus item ini ("_s + dmdDetil.field(kKodeBrg).asString() + u":"_s
                                  + dmdDetil.field(kNamaBrg).asString() + u")?"_s);
}

// Order matters: the pending line is posted and the boxes are committed before the header and
// lines are read, otherwise the last entry would be missing from the save.
void MutasiCabangForm::btnSimpanClick()
{
    postPendingLine(dmdDetil, kKodeBrg);
    m_binder.commitAll();
    MutasiHeader header = MutasiCabangM().read(dmdMaster);
    // A new transfer draws its number at the save.
    if (!editMode())
        header.NoMutasi.clear();
    SaveContext context;
    context.side = m_side;
    context.cabang = cabang();
    context.userId = app::Dmodul->UserId;
    context.isNew = !editMode();
    btnSimpan->setEnabled(false);
    // The button is disabled against a second press during the save, and the guard enables it
    // again on every way out, exceptions included.
    const auto enable = qScopeGuard([this] { btnSimpan->setEnabled(true); });
    // A refused or failed save keeps what was entered.
    const app::DocumentSaveResult result = saveMutasi(connection(), header, gridLines(), context, &m_drawn);
    OutcomeEntries entries;
    entries.number = dbNoMutasi;
    entries.grid = GridDetil;
    entries.date = m_side == Side::Sender ? static_cast<QWidget *>(dbTglKirim) : static_cast<QWidget *>(dbTglTerima);
    entries.field = [this](const QString &) { return cbTujuan; };
    entries.line = [this](int line) {
        if (line >= 0 && line < dmdDetil.recordCount())
            dmdDetil.moveTo(line);
    };
    if (!showOutcome(result, entries)) {
        // A refusal about the number clears the form unless its message begins with "Nomor". The
        // choice rests on the message's wording, so changing that text in saveMutasi changes what
        // happens here.
        if (result.focus == app::DocumentSaveResult::Focus::Number && !result.message.startsWith(u"Nomor"))
            NewData();
        return;
    }
    if (!result.storedBefore)
        ui::Dialogs::information(result.message);
    if (result.isNew) {
        afterNewSave(result.number);
        NewData();
        return;
    }
    // The lock is offered before the reload, so the status and columns shown afterwards are
    // already those of a locked transfer if the user agreed.
    offerLock(result.number);
    // showDocument sets this again once both loads have succeeded. Should a load throw, the empty
    // value lets the same number be entered again instead of being skipped as already open.
    m_loaded.clear();
    showDocument(*loadHeader(connection(), result.number), loadLines(connection(), result.number));
}

// Runs after the save has succeeded, so declining or a failed lock leaves the transfer saved and
// unlocked. The lock takes the date of this side: TglKirim for the sender, TglTerima for the
// receiver.
void MutasiCabangForm::offerLock(const QString &number)
{
    if (!lockOffered(connection(), number))
        return;
    if (!ui::Dialogs::confirm(u"Transaksi sudah mendapat approval dari pengirim dan penerima, kunci transaksi ini"
                              u" dan pindahkan stock barang?"_s))
        return;
    try {
        lockMutasi(connection(), number, m_side == Side::Sender ? dbTglKirim->value() : dbTglTerima->value());
    } catch (const platform::Error &e) {
        ui::Dialogs::error(QString::fromUtf8(e.what()));
        return;
    }
    ui::Dialogs::information(u"Posting transaksi berhasil"_s);
}

// --- the sender ----------------------------------------------------------------------

TfMutasiCabangKirim::TfMutasiCabangKirim(QWidget *parent) : MutasiCabangForm(parent, Side::Sender)
{
    setObjectName(u"fMutasiCabangKirim"_s);
    setWindowTitle(u"Mutasi Cabang Kirim"_s);
}

// Each row is one line of the transfer with the header repeated, so a transfer without lines gives
// no rows. The branch table is joined twice, for destination and origin, with left joins so a
// missing branch record only leaves its address empty. The tax is what remains after the rounded
// base, so both add up to the total: 1,000,000 gives 900,901 and 99,099.
void TfMutasiCabangKirim::fillNoteData(db::Connection &c, const QString &number, report::Data &data, db::Query &rows)
{
    rows.setSql(u"SELECT NOW() AS TglCetak, m.*, t.Telp AS TelpCustomer, t.Alamat AS AlamatCustomer,"
                u" t.Kota AS KotaCustomer, s.Telp AS TelpPengirim, s.Alamat AS AlamatPengirim,"
                u" s.Kota AS KotaPengirim, d.kodebrg, d.jml, d.harga, d.NoItem AS itemjual, d.namabrg, d.satuan,"
                u" d.Total, ROUND(m.TotalJual / 1.11) AS sHitungDPP, m.TotalJual - ROUND(m.TotalJual / 1.11)"
                u" AS sHitungPPn FROM %1 m JOIN %2 d ON d.NoMutasi = m.NoMutasi"
                u" LEFT JOIN %3 t ON t.Cabang = m.CabangTujuan LEFT JOIN %3 s ON s.Cabang = m.CabangAsal"
                u" WHERE m.NoMutasi = :No ORDER BY d.NoItem"_s.arg(shared(u"tr_mutasicabang_m"_s),
                                                               shared(u"tr_mutasicabang_d"_s),
                                                               shared(u"tm_cabang"_s)));
    rows.bind(u"No"_s, number);
    rows.open();
    (void)c;
    data.setPipeline(u"main"_s, rows);
    data.setParameter(u"Nomor"_s, shownNumber(number));
    data.setPrintTime(ui::Clock::now());
}

// With `ask` false the question is skipped, as for the form's own print button, where the click is
// the answer.
void TfMutasiCabangKirim::CetakSJ(const QString &number, bool ask)
{
    if (ask && !ui::Dialogs::confirm(u"Cetak Surat Jalan ..?"_s))
        return;
    // Declared before `data`, which is given this query as its pipeline, so the query is destroyed
    // after it.
    db::Query rows(connection());
    report::Data data;
    fillNoteData(connection(), number, data, rows);
    const report::Layout layout = report::loadLayout(app::programFolder() + u"/Report"_s, u"LapSuratJalanMutasi"_s);
    report::Output::preview(layout, data, u"Surat Jalan"_s);
}

// --- the receiver --------------------------------------------------------------------

TfMutasiCabangTerima::TfMutasiCabangTerima(QWidget *parent) : MutasiCabangForm(parent, Side::Receiver)
{
    setObjectName(u"fMutasiCabangTerima"_s);
    setWindowTitle(u"Mutasi Cabang Terima"_s);
}

} // namespace interbranch
