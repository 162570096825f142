/*
 * Enters the return of sold kits: a new return is drawn from a stored sale, and in Edit mode a
 * stored return is loaded, changed or deleted. m_return is the working record; dmdMaster and
 * dmdDetil are the tables through which the entries and the grid show it. Data goes out through
 * showHeader and showLines, and comes back through headerFromEntries and takeGridLines, so a
 * change to the record has to be shown again and typed entries have to be read before a save.
 * FormShow has to run before a document is loaded or saved, because it reads the transaction codes
 * and the journal accounts that the store calls take.
 */
#include "kits/TransReturJualRakitan.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "kits/KitForms.h"
#include "kits/ListJualRakitan.h"
#include "kits/ListReturJualRakitan.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListGudang.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kits {

namespace {

// The return's number, read in mode Edit.
const db::Mapping<KitReturnHeader> &returnNumber()
{
    // Built on the first call and shared afterwards. It is kept apart from the other entries
    // because headerFromEntries reads the number in Edit mode alone; a new return has its number
    // box hidden.
    static const db::Mapping<KitReturnHeader> m({{u"NoRetJ"_s, &KitReturnHeader::NoRetJ}});
    return m;
}

// What the header shows of the sale the kits come back from.
const db::Mapping<KitReturnHeader> &returnShown()
{
    using H = KitReturnHeader;
    // These fields go from the record to the screen in showHeader and are not read back through
    // this mapping. Text typed as a sale number therefore reaches the record through loadSale, not
    // through headerFromEntries.
    static const db::Mapping<H> m({
        {u"TransJual"_s, &H::TransJual},
        {u"NoJual"_s, &H::NoJual},
        {u"KodeRakitan"_s, &H::KodeRakitan},
        {u"NamaRakitan"_s, &H::NamaRakitan},
        {u"JmlRakitan"_s, &H::JmlRakitan},
        {u"NamaCust"_s, &H::NamaCust},
        {u"Alamat"_s, &H::Alamat},
        {u"Kota"_s, &H::Kota},
        {u"Valas"_s, &H::Valas},
        {u"ExRate"_s, &H::ExRate},
        {u"PPN"_s, &H::PPN},
    });
    return m;
}

// The figures of the lines, the share of the sale's discount among them.
const db::Mapping<KitReturnHeader> &returnFigures()
{
    using H = KitReturnHeader;
    // Kept apart from the other header fields so that showTotals can refresh the figures after a
    // line change without overwriting a date, customer or remark that is typed but not yet read.
    static const db::Mapping<H> m({
        {u"SubTotal"_s, &H::SubTotal},
        {u"DiscRp"_s, &H::DiscRp},
        {u"PPNRps"_s, &H::PPNRps},
        {u"Nilai"_s, &H::Nilai},
    });
    return m;
}

} // namespace

TFTransReturJualRakitan::TFTransReturJualRakitan(QWidget *parent)
    : KitDocumentForm(parent, u"FTransReturJualRakitan"_s, u"Transaksi Retur Penjualan Rakitan"_s)
{
    RetJualRakitanD().defineFields(dmdDetil);
    // Runs before a row typed in the grid is posted. The exception stops the post, so -1 is
    // refused while 0 passes. Rows filled by the program skip the check.
    dmdDetil.beforePost = [this](db::MemTable &) {
        if (isFilling())
            return;
        const double jml = current(dmdDetil, u"Jml"_s).toDouble();
        if (jml < 0)
            throw db::Error::usage(u"Jumlah Retur Kode Barang : "_s + current(dmdDetil, u"KodeBrg"_s).toString()
                                   + u" Tidak Boleh Negatif ..!"_s);
    };
    // The recalculation refills the very table that is still inside its post, so it is queued to
    // run once the post has returned. The isFilling test breaks the circle: without it, the rows
    // posted by showLines would queue another refill.
    dmdDetil.afterPost = [this](db::MemTable &) {
        if (!isFilling())
            QMetaObject::invokeMethod(this, [this] { linesFromGrid(); }, Qt::QueuedConnection);
    };

    lblJudul = ui::make<QLabel>(this, u"lblJudul"_s);
    dbTransRetJ = ui::make<QLabel>(this, u"dbTransRetJ"_s);
    dbTransJual = ui::make<QLabel>(this, u"dbTransJual"_s);
    lblKodeRakitan = ui::make<QLabel>(this, u"lblKodeRakitan"_s);
    lblNamaRakitan = ui::make<QLabel>(this, u"lblNamaRakitan"_s);
    lNamaCust = ui::make<QLabel>(this, u"lNamaCust"_s);
    lAlamat = ui::make<QLabel>(this, u"lAlamat"_s);
    lKota = ui::make<QLabel>(this, u"lKota"_s);

    // The record's own fields come first, then the shown fields and the figures, so that the
    // labels and entries bound below find their fields in dmdMaster.
    RetJualRakitanM().defineFields(dmdMaster);
    addShownFields(dmdMaster, returnShown());
    addShownFields(dmdMaster, returnFigures());
    for (const auto &[label, field] :
         {std::pair{dbTransJual, u"TransJual"_s}, {lblKodeRakitan, u"KodeRakitan"_s}, {lblNamaRakitan, u"NamaRakitan"_s},
          {lNamaCust, u"NamaCust"_s}, {lAlamat, u"Alamat"_s}, {lKota, u"Kota"_s}})
        m_binder.bind(label, field);
    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid transaksi;
    rows.into(transaksi);
    dbNoRetJ = rows.add<QLineEdit>(u"No. Retur*"_s, u"dbNoRetJ"_s,
                                   {.field = u"NoRetJ"_s, .width = 12, .capitals = true, .length = 11,
                                    .pick = {.open = [this] { pickReturn(); }, .button = u"btnNoRetJ"_s},
                                    .before = {dbTransRetJ}, .captionFollows = true});
    dbTglRetJ = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglRetJ"_s, {.field = u"TglRetJ"_s});
    dbNoJual = rows.add<QLineEdit>(u"No. Jual*"_s, u"dbNoJual"_s,
                                   {.field = u"NoJual"_s, .width = 12, .capitals = true, .length = 11,
                                    .pick = {.open = [this] { dbNoJualCustomDlg(); }, .button = u"btnNoJual"_s,
                                             .buttonOnly = true},
                                    .enter = [this] { loadSale(); }, .before = {dbTransJual}});
    transaksi.row(u"Rakitan"_s, {lblKodeRakitan, lblNamaRakitan});
    // What is no count is refused naming the kit.
    dbJmlRakitan = rows.add<QLineEdit>(
        u"Jml"_s, u"dbJmlRakitan"_s,
        {.field = u"JmlRakitan"_s, .format = ui::Format::Whole, .width = 6, .length = 6,
         .leave = [this] { kitCountTaken(); },
         .refused = [this](const QString &) { refuseKitCount(dbJmlRakitan, keys(), m_return.header.KodeRakitan); },
         .enter = [this] { kitCountEntered(); }});

    ui::FieldGrid customer;
    rows.into(customer);
    dbKodeCust = rows.add<QLineEdit>(
        u"Kode"_s, u"dbKodeCust"_s,
        {.field = u"KodeCust"_s, .width = 10, .capitals = true, .length = 10,
         .pick = {.open = [this] { dbKodeCustCustomDlg(); }, .button = u"btnKodeCust"_s, .buttonOnly = true},
         .beside = {lNamaCust}});
    customer.row(u"Alamat"_s, {lAlamat});
    customer.row(u"Kota"_s, {lKota});

    GridDetil = linesGrid(this, dmdDetil, RetJualRakitanD());
    using C = ui::Column;
    // JUMLAH is the one column open to typing. Item, unit and warehouse change through the F4 and
    // F5 lists, which write to the current line in setCurrentLine.
    GridDetil->setColumns({C(u"ItemRetJ"_s, u"NO"_s, 3), C(u"NoJual"_s, u"NO. JUAL"_s, 11),
                           C(u"ItemJual"_s, u"ITEM JUAL"_s, 4), C(u"KodeBrg"_s, u"KODE BARANG"_s, 15),
                           C(u"NamaBrg"_s, u"NAMA BARANG"_s, 28),
                           C(u"Jml"_s, u"JUMLAH"_s, 8, u"#,##0.##"_s).editable(),
                           C(u"Satuan"_s, u"SATUAN"_s, 6), C(u"Harga"_s, u"HARGA"_s, 12, u"#,##0"_s),
                           C(u"Disc"_s, u"DISC"_s, 10, u"#,##0"_s), C(u"Total"_s, u"TOTAL"_s, 14, u"#,##0"_s),
                           C(u"KodeGd"_s, u"GUDANG"_s, 6)});
    PopupMenu1 = addHapusMenu(GridDetil, [this] { Hapus(); });

    ui::FieldGrid footer;
    rows.into(footer);
    dbValas = rows.add<QLineEdit>(u"Mata Uang"_s, u"dbValas"_s, {.field = u"Valas"_s, .width = 8, .readOnly = true});
    dbRate = rows.add<QLineEdit>(u"Rate"_s, u"dbRate"_s,
                                 {.field = u"ExRate"_s, .format = ui::Format::Money, .width = 10, .readOnly = true,
                                  .sameRow = true});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s,
                                       {.field = u"Keterangan"_s, .width = 30, .length = 100});
    const auto money = ui::Format::Money;
    dbTotal = rows.add<QLineEdit>(u"Total"_s, u"dbTotal"_s,
                                  {.field = u"SubTotal"_s, .format = money, .width = 14, .readOnly = true});
    dbDiskon = rows.add<QLineEdit>(u"Discount"_s, u"dbDiskon"_s,
                                   {.field = u"DiscRp"_s, .format = money, .width = 14, .readOnly = true});
    // Made and bound by hand instead of through rows.add, because the amount sits beside the VAT
    // percent in one row and has no caption of its own.
    dbPPNRp = readOnly(ui::make<QLineEdit>(this, u"dbPPNRp"_s));
    m_binder.bind(dbPPNRp, u"PPNRps"_s, money);
    dbPPN = rows.add<QLineEdit>(u"PPN"_s, u"dbPPN"_s,
                                {.field = u"PPN"_s, .format = ui::Format::Quantity, .width = 5, .readOnly = true,
                                 .beside = {dbPPNRp}});
    dbGrandTotal = rows.add<QLineEdit>(u"Grand Total"_s, u"dbGrandTotal"_s,
                                       {.field = u"Nilai"_s, .format = money, .width = 14, .readOnly = true});

    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { Hapus(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });

    QVBoxLayout *layout = documentLayout(this, lblJudul, transaksi, customer, GridDetil);
    layout->addLayout(footer.layout());
    layout->addLayout(ui::buttonBar({btnHapus, btnSimpan, btnKeluar}));

    keys().bindButtons();
    bindNumberBox(dbNoRetJ, true, [this] { loadReturn(); }, false);
    keys().bind(Qt::Key_F1, [this] {
        if (editMode())
            pickReturn();
    });
    keys().bind(Qt::Key_F2, [this] {
        if (!editMode())
            dbNoJualCustomDlg();
    });
    keys().bind(Qt::Key_F3, [this] { dbKodeCustCustomDlg(); });
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgCustomDlg(); });
    keys().bind(Qt::Key_F5, [this] { dbKodeGdCustomDlg(); });
    keys().keepEnter(GridDetil);
}

void TFTransReturJualRakitan::FormShow()
{
    // The codes and accounts are read again each time the form is shown. They have to be in place
    // before clearReturn below, which copies both codes into the empty return.
    const app::SetupTable setup(branchConnection());
    m_accounts = readJournalAccounts(branchConnection());
    m_transJual = setup.list(u"Trans Jual Rakitan"_s).value(0);
    m_transRetJ = setup.list(u"Trans Retur Jual Rkt"_s).value(0);
    dbTransJual->setText(m_transJual);
    dbTransRetJ->setText(m_transRetJ);
    const bool edit = editMode();
    // In mode Buat the number and its list button are hidden.
    showInEditMode({dbNoRetJ}, edit);
    // The list button was created inside rows.add and no member holds it, so it is looked up by
    // its object name and hidden together with the number box.
    if (QWidget *list = findChild<QWidget *>(u"btnNoRetJ"_s))
        list->setVisible(edit);
    // In Edit mode the sale belongs to the stored return and cannot be exchanged; loadSale and
    // dbNoJualCustomDlg refuse that mode as well.
    dbNoJual->setEnabled(!edit);
    lblJudul->setText(edit ? u"Edit Transaksi Retur Penjualan Rakitan"_s : u"Transaksi Retur Penjualan Rakitan"_s);
    clearReturn();
    (edit ? dbNoRetJ : dbNoJual)->setFocus();
}

// Put together afresh for each save or delete, so the mode, the journal switch and the user are
// those of that moment, while the accounts are the ones read in FormShow.
ReturnSettings TFTransReturJualRakitan::settings() const
{
    ReturnSettings s;
    s.editMode = editMode();
    s.autojurnal = app::isOn(app::mainFields().autojurnal);
    s.userName = app::Dmodul->UserName;
    s.accounts = m_accounts;
    return s;
}

void TFTransReturJualRakitan::clearReturn()
{
    // A number drawn for the return being left must not pass to the next one, so it is dropped
    // before the record is emptied.
    m_drawn.forget();
    m_return = KitReturn();
    m_return.header.TransRetJ = m_transRetJ;
    m_return.header.TransJual = m_transJual;
    m_return.header.TglRetJ = app::workDate();
    m_return.header.JmlRakitan = 1;
    // Zero stands for no single sale line chosen; a choice in the sale list sets it again.
    m_itemJual = 0;
    showHeader();
    showLines();
}

// Brings the typed header into m_return. The codes are trimmed, so that "C01 " and "C01" are the
// same customer. In mode Buat NoRetJ keeps what the record holds.
void TFTransReturJualRakitan::headerFromEntries()
{
    KitReturnHeader &h = m_return.header;
    h.TransRetJ = m_transRetJ;
    if (editMode()) {
        readHeaderEntries(m_binder, returnNumber(), h);
        h.NoRetJ = h.NoRetJ.trimmed();
    }
    readHeaderEntries(m_binder, dateCustomerRemark(u"TglRetJ"_s, &KitReturnHeader::TglRetJ), h);
    h.KodeCust = h.KodeCust.trimmed();
}

void TFTransReturJualRakitan::showHeader()
{
    const KitReturnHeader &h = m_return.header;
    showHeaderEntries(dmdMaster, dateCustomerRemark(u"TglRetJ"_s, &KitReturnHeader::TglRetJ), h);
    showHeaderEntries(dmdMaster, returnShown(), h);
    showTotals();
}

void TFTransReturJualRakitan::showTotals()
{
    showHeaderEntries(dmdMaster, returnFigures(), m_return.header);
}

void TFTransReturJualRakitan::showLines()
{
    // The guard lasts to the end of the method and keeps the beforePost and afterPost handlers
    // quiet while the rows are written.
    const auto filling = fillingLines();
    fillLines(dmdDetil, RetJualRakitanD(), m_return.lines());
    showTotals();
}

// Replaces the record's lines with the grid's and tells whether the grid still matches them. False
// means the caller has to call showLines: either a row had no ItemRetJ yet, or setLines left rows
// out. With three rows of which setLines keeps two, 2 differs from 3 and the result is false.
bool TFTransReturJualRakitan::takeGridLines()
{
    std::vector<KitReturnLine> lines;
    bool numbered = true;
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        KitReturnLine l;
        RetJualRakitanD().readRow(dmdDetil, r, l);
        numbered = numbered && l.ItemRetJ != 0;
        lines.push_back(l);
    }
    // Counted before the move, because the vector's contents belong to setLines afterwards.
    const size_t count = lines.size();
    // A new return leaves out a line above what may still come back.
    m_return.setLines(std::move(lines), !editMode());
    return numbered && m_return.lines().size() == count;
}

// The current line from a list's choice, then the figures again.
void TFTransReturJualRakitan::setCurrentLine(const std::vector<std::pair<QString, QString>> &values)
{
    if (dmdDetil.isEmpty())
        return;
    {
        // The inner block ends the guard before the lines are taken back. Under it the post queues
        // no recalculation of its own, so linesFromGrid below does that work once, at once.
        const auto filling = fillingLines();
        // A row already being edited is left in that state, so a quantity typed but not yet posted
        // is stored along with the chosen values.
        if (dmdDetil.state() == db::Dataset::State::Browse)
            dmdDetil.edit();
        for (const auto &[field, value] : values)
            dmdDetil.field(field).setValue(value);
        dmdDetil.post();
    }
    linesFromGrid();
    GridDetil->setFocus();
}

void TFTransReturJualRakitan::dbKodeBrgCustomDlg()
{
    if (dmdDetil.isEmpty())
        return;
    masterdata::TFlistBarang list(this);
    list.showModal();
    if (list.KodeBrg.isEmpty())
        return;
    // Code, unit and warehouse are set together, so the line does not keep the unit or warehouse
    // of the item it held before. A list closed without a choice leaves the line as it was.
    setCurrentLine({{u"KodeBrg"_s, list.KodeBrg}, {u"Satuan"_s, list.Satuan}, {u"KodeGd"_s, list.DefaultGdJual}});
}

void TFTransReturJualRakitan::dbKodeGdCustomDlg()
{
    if (dmdDetil.isEmpty())
        return;
    masterdata::TFlistGudang list(this);
    list.AktifSaja = true;
    list.showModal();
    if (list.KodeGd.isEmpty())
        return;
    setCurrentLine({{u"KodeGd"_s, list.KodeGd}});
}

// The result of takeGridLines is not needed here, since the grid is filled again in either case.
void TFTransReturJualRakitan::linesFromGrid()
{
    takeGridLines();
    showLines();
}

void TFTransReturJualRakitan::dbNoJualCustomDlg()
{
    if (editMode())
        return;
    TFlistJualRakitan list(this);
    list.TransJual = m_transJual;
    list.HanyaBisaRetur = true;
    list.showModal();
    if (list.NoJual.isEmpty())
        return;
    // loadSale takes the number from the box, not as an argument, so the choice is written to the
    // bound field first. The item number must also be set before the call, as it goes into the
    // lookup.
    dmdMaster.field(u"NoJual"_s).setValue(list.NoJual);
    m_itemJual = list.DariDetil ? list.ItemJual : 0;
    loadSale();
}

void TFTransReturJualRakitan::loadSale()
{
    const QString number = dbNoJual->text().trimmed();
    if (number.isEmpty() || editMode())
        return;
    // Reads the typed date into m_return, from which it is carried into the new return two steps
    // below. Without this, loading a sale would put back the earlier date.
    headerFromEntries();
    // The sale is read into a separate record, so that a number not found leaves the return on the
    // screen untouched.
    KitReturn ret;
    ret.header.TransRetJ = m_transRetJ;
    ret.header.TglRetJ = m_return.header.TglRetJ;
    if (!returnOfSale(branchConnection(), m_transJual, number, m_itemJual, ret)) {
        ui::Dialogs::warning(u"No Penjualan Rakitan "_s + m_transJual + u"-"_s + number + u" Tidak Ada ..!"_s);
        dbNoJual->setFocus();
        return;
    }
    m_return = ret;
    showHeader();
    showLines();
    dbJmlRakitan->setFocus();
}

// Applies the typed count to the whole return and shows the lines that follow from it. False means
// the count was not accepted: either the text was no usable count, or setKitCount refused it. In
// the second case the message gives JmlRakitanX as the limit and the focus stays in the box.
bool TFTransReturJualRakitan::kitCountEntered()
{
    const std::optional<int> count = enteredKitCount(m_binder, dbJmlRakitan, keys(), m_return.header.KodeRakitan);
    if (!count)
        return false;
    if (!m_return.setKitCount(*count, !editMode())) {
        ui::Dialogs::warning(u"Jumlah Rakitan Tidak Boleh Lebih Dari "_s
                             + QString::number(m_return.header.JmlRakitanX) + u"..!"_s);
        dbJmlRakitan->setFocus();
        keys().stayOnField();
        return false;
    }
    // The accepted count goes back to its field and is redrawn, so the box shows the record's
    // number and not the raw text.
    showHeaderEntries(dmdMaster, kitCount<KitReturnHeader>(), m_return.header);
    m_binder.showField(u"JmlRakitan"_s);
    showLines();
    return true;
}

bool TFTransReturJualRakitan::kitCountTaken()
{
    // The kits:: prefix is needed, because this method hides the free function of the same name.
    // That function gets the box and the record's count to compare, and kitCountEntered to call
    // for a count not yet entered.
    return kits::kitCountTaken(dbJmlRakitan, m_return.header.JmlRakitan, [this] { return kitCountEntered(); });
}

void TFTransReturJualRakitan::dbKodeCustCustomDlg()
{
    const std::optional<CustomerRow> c = pickCustomer(this);
    if (!c)
        return;
    KitReturnHeader &h = m_return.header;
    h.KodeCust = c->code;
    h.NamaCust = c->name;
    h.Alamat = c->address;
    h.Kota = c->city;
    // Shows the customer's entries alone. A full showHeader would put the record's older date and
    // remark over what has been typed since.
    showHeaderEntries(dmdMaster, customerEntries<KitReturnHeader>(), h);
}

// Loads the stored return named in the number box. The record is read into a local copy first, so
// answering no to the question keeps the present one on the screen.
void TFTransReturJualRakitan::loadReturn()
{
    const QString number = dbNoRetJ->text().trimmed();
    if (number.isEmpty())
        return;
    KitReturn stored;
    if (!loadKitReturn(branchConnection(), m_transRetJ, number, stored)) {
        clearReturn();
        // clearReturn has just emptied the box, so the number that was not found is put back for
        // the user to correct.
        dmdMaster.field(u"NoRetJ"_s).setValue(number);
        return;
    }
    if (!ui::Dialogs::confirm(u"Edit No Retur Penjualan Rakitan "_s + m_transRetJ + u" "_s + number + u"..?"_s))
        return;
    // Held until the method returns, so it covers the filling of the header and the lines and the
    // move of the focus.
    const auto loading = loadingDocument();
    m_return = stored;
    showHeader();
    showLines();
    dbKodeCust->setFocus();
}

void TFTransReturJualRakitan::pickReturn()
{
    TFListReturJualRakitan list(this);
    list.showModal();
    if (list.NoRetJ.isEmpty())
        return;
    dmdMaster.field(u"NoRetJ"_s).setValue(list.NoRetJ);
    loadReturn();
}

void TFTransReturJualRakitan::btnSimpanClick()
{
    // Comes first because accepting a count fills the lines again; taking the grid before that
    // would save the lines of the old count.
    if (!kitCountTaken())
        return;
    // A row still being edited is not yet part of the table's posted data. If beforePost refuses
    // it, the exception ends the save before anything is stored.
    if (dmdDetil.state() != db::Dataset::State::Browse)
        dmdDetil.post();
    // The grid is filled again only when the return changed its lines.
    if (takeGridLines())
        showTotals();
    else
        showLines();
    headerFromEntries();
    // m_drawn is passed by address and outlives this call. A save that fails returns before
    // clearReturn, so a number already drawn stays with this return for the next attempt.
    const app::DocumentSaveResult result = saveKitReturn(branchConnection(), m_return, settings(),
                                                         [](const QString &q) { return ui::Dialogs::confirm(q); },
                                                         &m_drawn);
    app::DocumentForm::OutcomeEntries entries;
    // The focus can go to the number box that is usable in the present mode, as the other one is
    // hidden or disabled.
    entries.number = editMode() ? static_cast<QWidget *>(dbNoRetJ) : static_cast<QWidget *>(dbNoJual);
    entries.grid = GridDetil;
    // The outcome's line is a row index counted from zero and may lie outside the grid. With three
    // rows, 0 to 2 move the cursor, while -1 or 3 leave it.
    entries.line = [this](int line) {
        if (line >= 0 && line < dmdDetil.recordCount())
            dmdDetil.moveTo(line);
    };
    if (!showOutcome(result, entries))
        return;
    // An edited return stays on the screen after the save; a new one is cleared below to make room
    // for the next.
    if (editMode()) {
        dbNoRetJ->setFocus();
        return;
    }
    if (!result.storedBefore)
        ui::Dialogs::information(u"Simpan Data Baru No : "_s + m_transRetJ + u" "_s + result.number
                                 + u", Berhasil .."_s);
    clearReturn();
    dbTglRetJ->setFocus();
}

// In mode Buat nothing is stored yet, so the current line is removed from the grid after a
// question and the figures are worked out again. In Edit mode the delete goes to the database and
// the form then shows what is left there.
void TFTransReturJualRakitan::Hapus()
{
    if (!editMode()) {
        if (!dmdDetil.isEmpty()
            && removeLineAsked(dmdDetil, u"Yakin Hapus Input Detil Retur Penjualan Rakitan, No Item Jual : "_s
                                             + dmdDetil.field(u"ItemJual"_s).asString()
                                             + u", No Penjualan Rakitan : '"_s + dbNoJual->text().trimmed()
                                             + u"' ..?"_s))
            linesFromGrid();
        return;
    }
    const QString number = dbNoRetJ->text().trimmed();
    if (number.isEmpty())
        return;
    // Without lines there is no current item, and zero is passed in its place.
    const int item = dmdDetil.isEmpty() ? 0 : int(dmdDetil.field(u"ItemRetJ"_s).asInteger());
    if (!showOutcome(deleteKitReturnStored(branchConnection(), m_transRetJ, number, item, settings(), askOkCancel)))
        return;
    // Read again instead of adjusting the screen, because the return may still exist with its
    // remaining lines or be gone altogether. If it is gone, the form is cleared and the number
    // stays in the box.
    KitReturn stored;
    if (loadKitReturn(branchConnection(), m_transRetJ, number, stored)) {
        m_return = stored;
        showHeader();
        showLines();
    } else {
        clearReturn();
        dmdMaster.field(u"NoRetJ"_s).setValue(number);
    }
    dbNoRetJ->setFocus();
}

} // namespace kits
