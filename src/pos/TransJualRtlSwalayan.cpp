/*
 * Runs a retail checkout screen: item codes become lines held in memory, a running total follows
 * them, and payment stores the sale and prints its receipt. Item entry, the exit hooks of the
 * unit, quantity and discount boxes, and the loading of held or stored sales post into dmdDetil,
 * whose before-post hook keeps m_nilai in step. CekStock tests a line after it was changed and
 * enables payment; control then passes through dbBayarKeyDown, ApplyData and NoBaru, which empties
 * the screen. Some captions also serve as state: lTotal tells whether the big box shows total or
 * change, btnBatal whether F10 leaves or cancels. In mode Edit, removals from a loaded sale reach
 * the database before the screen.
 */
#include "pos/TransJualRtlSwalayan.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "masterdata/CariBarang.h"
#include "output/DocumentPrinter.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RadioGroup.h"
#include "pos/DeskSettings.h"
#include "pos/LineFields.h"
#include "pos/ListJualRetail.h"
#include "trade/RetailSwalayanTmp.h"
#include "pos/SaleStore.h"
#include "pos/SwalayanStore.h"
#include "pos/TransJualRtlClosing.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pos {

namespace {

const QString kTotalLalu = u"TotalLalu"_s;  // the total the line was last posted with
const QString kKode = u"Kode"_s;            // the header record's field of the code box

// The colours of the checkout's boxes and panels (blue-green-red values).
QString background(int bgr)
{
    // The lowest byte is red and the third is blue, the reverse of the usual RGB order. Example:
    // 12316413 is 0xBBEEFD, so red is FD, green EE and blue BB, and the style sheet gets #fdeebb.
    const QColor c(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    return u"background-color: %1"_s.arg(c.name());
}
constexpr int kReadOnly = 12316413;
constexpr int kPanelBuat = 16310477;
constexpr int kPanelEdit = 14875339;
constexpr int kReplacing = 11205595;

// Back into a box whose leaving was refused, once the focus change that
// left it is over.
void refocus(QWidget *box)
{
    // Queued, because a setFocus made while the focus is still moving would be overruled by the
    // move itself. The box is also the context object, so Qt drops the call if the box is
    // destroyed before it runs.
    QMetaObject::invokeMethod(box, [box] { box->setFocus(); }, Qt::QueuedConnection);
}

using app::mainFields;

QString properCase(const QString &text)
{
    // The print mode is compared case-sensitively with "Cetak" and "Lihat", so "CETAK" or "cetak"
    // from the setup must first become "Cetak". An empty text stays empty.
    return text.left(1).toUpper() + text.mid(1).toLower();
}

// The header entries of the checkout's working record: the sale's number
// and date, the cash handed over, and beside the code box a stored sale's
// transaction code (the screen's own number and code are the form's: see
// screenHeader).
const db::Mapping<SaleHeader> &headerEntries()
{
    // Built once, on first use, and shared by reading (screenHeader) and writing (EditNoJualR).
    // The item code field doubles as the place of the transaction code, so after items were
    // entered its content is not a transaction code; screenHeader overwrites what it read there.
    static const db::Mapping<SaleHeader> m({
        {u"NoJualR"_s, &SaleHeader::NoJualR},
        {u"TglJual"_s, &SaleHeader::TglJual},
        {u"BayarTunai"_s, &SaleHeader::BayarTunai},
        {kKodeBrg, &SaleHeader::TransRetail},
    });
    return m;
}

// The number a save drew, shown in the number box.
const db::Mapping<SaleHeader> &savedNumber()
{
    static const db::Mapping<SaleHeader> m({{u"NoJualR"_s, &SaleHeader::NoJualR}});
    return m;
}

// The sale chosen in the sales list, into the number box.
const db::Mapping<TFlistJualRetail> &chosenSale()
{
    static const db::Mapping<TFlistJualRetail> m({{u"NoJualR"_s, &TFlistJualRetail::PilihNoJualR}});
    return m;
}

// The item found by the item search, into the code box.
const db::Mapping<masterdata::TFCariBarang> &foundItem()
{
    static const db::Mapping<masterdata::TFCariBarang> m({{kKode, &masterdata::TFCariBarang::KodeBrg}});
    return m;
}

} // namespace

// The order matters: the fields of both records are defined before build() binds boxes and grid
// columns to them, and the header record is appended last, so that showNilai has a record to write
// into.
TFTransJualRtlSwalayan::TFTransJualRtlSwalayan(QWidget *parent) : app::DocumentForm(parent)
{
    setOpenMaximized(true);
    using db::FieldType;
    for (const auto &[name, type] : std::initializer_list<std::pair<QString, FieldType>>{
             {u"NoJualR"_s, FieldType::String}, {u"TglJual"_s, FieldType::Date}, {u"Nilai"_s, FieldType::Currency},
             {u"BayarTunai"_s, FieldType::Currency}, {u"Kembali"_s, FieldType::Currency},
             {u"Tampil"_s, FieldType::Currency},
             // The code box, and the item it last added: its code and name.
             {kKode, FieldType::String}, {kKodeBrg, FieldType::String}, {kNamaBrg, FieldType::String}})
        dmdMaster.addField(name, type);
    // The lines as the sale's description defines them, with the total a
    // line was last posted with.
    JualRD().defineFields(dmdDetil);
    dmdDetil.addField(kTotalLalu, FieldType::Currency);
    // Since each post passes through this hook, the code that changes lines need not add up the
    // total itself. Removing or clearing lines is not a post, so removeCurrentLine, NoBaru,
    // RefreshGrid and btnLoadClick correct m_nilai by hand.
    dmdDetil.beforePost = [this](db::MemTable &) { detilBeforePost(); };
    dmdDetil.addObserver(this);
    build();
    // The header is one working record appended here; NoBaru empties fields of it instead of
    // adding another.
    dmdMaster.append();
    dmdMaster.field(u"TglJual"_s).setValue(app::workDate());
    showNilai();
}

TFTransJualRtlSwalayan::~TFTransJualRtlSwalayan()
{
    // The grid is a child widget, which Qt deletes only in the QWidget destructor. It is detached
    // from the lines here, while both still exist.
    GridDetil->setDataset(nullptr);
    dmdDetil.removeObserver(this);
}

// Use this to write header fields: a record in the browse state is first put into edit, and one
// already being edited or appended is left as it is, with its pending values.
db::MemTable &TFTransJualRtlSwalayan::entries()
{
    if (dmdMaster.state() == db::Dataset::State::Browse)
        dmdMaster.edit();
    return dmdMaster;
}

QString TFTransJualRtlSwalayan::number() const
{
    // Taken from the box and not from the record, so a number typed but not yet committed counts,
    // and one of blanks only is the same as none.
    return dbNoJualR->text().trimmed();
}

void TFTransJualRtlSwalayan::build()
{
    setObjectName(u"FTransJualRtlSwalayan"_s);
    setWindowTitle(u"Transaksi Penjualan Swalayan"_s);

    pnlTop = ui::make<QWidget>(this, u"pnlTop"_s);
    pnlTop->setAutoFillBackground(true);
    dbTglJual = m_binder.bind(ui::make<ui::DateEdit>(pnlTop, u"dbTglJual"_s), u"TglJual"_s);
    dbTglJual->setVisible(false);
    lNamaBrg = m_binder.bind(ui::readOnly(ui::make<QLineEdit>(pnlTop, u"lNamaBrg"_s)), kNamaBrg);
    lKodeBrg = m_binder.bind(ui::readOnly(ui::make<QLineEdit>(pnlTop, u"lKodeBrg"_s)), kKodeBrg);
    dbsatuan = ui::make<QComboBox>(pnlTop, u"dbsatuan"_s);
    dbsatuan->setEditable(true);
    // Text typed or scanned into the box must not join the list of units by itself; dbsatuanExit
    // decides whether it is a unit of the item.
    dbsatuan->setInsertPolicy(QComboBox::NoInsert);

    gbHarga = new QGroupBox(u"Harga"_s, pnlTop);
    gbHarga->setObjectName(u"gbHarga"_s);
    ui::radioGroup(gbHarga, Qt::Horizontal,
                   {{&rbRetail, u"Retail"_s, u"rbRetail"_s}, {&rbGrosir, u"Grosir"_s, u"rbGrosir"_s}});
    // Hidden but still in use: readSettings checks one of the two buttons, addLine takes the price
    // by it, and dbJumlahExit hands it to priceBreak.
    gbHarga->setVisible(false);

    // Enter walks the item's entries round; the number box (mode Edit) stands
    // second but comes after them.
    ui::FieldGrid entry;
    ui::FieldRows rows(this, m_binder);
    rows.into(entry);
    dbKodeBrg = rows.add<QLineEdit>(u"Kode Barang"_s, u"dbKodeBrg"_s,
                                    {.field = kKode,
                                     .width = 16,
                                     .length = JualRD().size(u"KodeBrg"_s),
                                     .enter = [this] { dbKodeBrgKeyDown(); },
                                     .edited = [this] { dbKodeBrgKeyUp(); },
                                     .beside = {lKodeBrg}});
    entry.at(2, 0, u"Nama Barang"_s, {lNamaBrg});
    rows.entry(u"Satuan"_s, dbsatuan,
               {.length = JualRD().size(u"Satuan"_s), .enter = [this] { dbJumlah->setFocus(); }});
    // Enter only moves the focus on; taking the quantity, repricing and testing stock are the work
    // of the leave hook. The unit and discount boxes are divided the same way.
    dbJumlah = rows.add<QLineEdit>(u"Jumlah"_s, u"dbJumlah"_s,
                                   {.width = 8, .leave = [this] { dbJumlahExit(); }, .enter = [this] { dbDiskon->setFocus(); }});
    dbDiskon = rows.add<QLineEdit>(u"Diskon"_s, u"dbDiskon"_s,
                                   {.width = 10, .leave = [this] { dbDiskonExit(); }, .enter = [this] { dbKodeBrg->setFocus(); }});
    dbNoJualR = rows.add<QLineEdit>(u"No Penjualan"_s, u"dbNoJualR"_s,
                                    {.field = u"NoJualR"_s,
                                     .width = 12,
                                     .length = JualRM().size(u"NoJualR"_s),
                                     .enter = [this] { EditNoJualR(number()); },
                                     .at = {1, 0}});
    auto *topLayout = new QHBoxLayout(pnlTop);
    topLayout->addLayout(entry.layout());
    topLayout->addWidget(dbTglJual);
    topLayout->addWidget(gbHarga);

    pnlBayar = new QGroupBox(u"Pembayaran"_s, this);
    pnlBayar->setObjectName(u"pnlBayar"_s);
    dbBayar = m_binder.bind(ui::make<QLineEdit>(pnlBayar, u"dbBayar"_s), u"BayarTunai"_s, ui::Format::Money);
    dbKembali = m_binder.bind(ui::make<QLineEdit>(pnlBayar, u"dbKembali"_s), u"Kembali"_s, ui::Format::WholeGrouped);
    dbKembali->setReadOnly(true);
    dbKembali->setFocusPolicy(Qt::NoFocus);
    ui::fitWidth(dbBayar, 14);
    ui::fitWidth(dbKembali, 14);
    ui::FieldGrid bayar;
    bayar.row(u"Bayar"_s, dbBayar).row(u"Kembali"_s, dbKembali);
    pnlBayar->setLayout(bayar.layout());
    pnlBayar->setVisible(false);

    auto *totalBox = new QWidget(this);
    lTotal = ui::make<QLabel>(totalBox, u"lTotal"_s);
    lTotal->setText(u"Total"_s);
    // Bound to a field of its own and not to "Nilai", so the box can go on showing the change of
    // the finished sale while the total is already back at zero.
    dbTotal = m_binder.bind(ui::make<QLineEdit>(totalBox, u"dbTotal"_s), u"Tampil"_s, ui::Format::WholeGrouped);
    dbTotal->setReadOnly(true);
    dbTotal->setFocusPolicy(Qt::NoFocus);
    dbTotal->setAlignment(Qt::AlignRight);
    QFont big = dbTotal->font();
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    dbTotal->setFont(big);
    // The payment panel takes room beside it; the amount due must stay whole.
    ui::shrinkFontToFit(dbTotal);
    lTotal->setFont(big);
    lSetQuantity = ui::make<QLabel>(totalBox, u"lSetQuantity"_s);
    lSetQuantity->setText(u"- Set Quantity On"_s);
    lSetQuantity->setVisible(false);
    lSetDisc = ui::make<QLabel>(totalBox, u"lSetDisc"_s);
    auto *totalLayout = new QVBoxLayout(totalBox);
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(lTotal);
    totalRow->addWidget(dbTotal, 1);
    totalLayout->addLayout(totalRow);
    auto *switches = new QHBoxLayout;
    switches->addWidget(ui::make<QLabel>(totalBox, u"lF5"_s));
    switches->addWidget(lSetQuantity);
    switches->addWidget(lSetDisc);
    switches->addStretch(1);
    totalLayout->addLayout(switches);

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&dmdDetil);
    GridDetil->setColumns({ui::Column(kItemJual, u"No"_s, 4), ui::Column(kKodeBrg, u"KodeBrg"_s, 15),
                           ui::Column(kNamaBrg, u"NamaBrg"_s, 35), ui::Column(kJml, u"Jml"_s, 7, u"#,##0.##"_s),
                           ui::Column(kSatuan, u"Satuan"_s, 7), ui::Column(kHarga, u"Harga"_s, 11, u"#,##0"_s),
                           ui::Column(kDisc, u"Diskon"_s, 9, u"#,##0"_s), ui::Column(kTotal, u"Total"_s, 12, u"#,##0"_s)});
    PopupMenu1 = addHapusMenu(GridDetil, [this] { btnHapusClick(); });
    connect(GridDetil, &ui::DbGrid::chosen, this, ui::guarded([this] { gridChosen(); }));
    connect(GridDetil, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::message(message); });

    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnClosing = ui::button(this, u"&Closing"_s, u"btnClosing"_s, [this] { btnClosingClick(); });
    btnLoad = ui::button(this, u"F3 - &Load"_s, u"btnLoad"_s, [this] { btnLoadClick(); });
    btnBayar = ui::button(this, u"F7 - &Bayar"_s, u"btnBayar"_s, [this] { btnBayarClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnPending = ui::button(this, u"F9 - &Pending"_s, u"btnPending"_s, [this] { btnPendingClick(); });
    btnBatal = ui::button(this, u"F10 - &Keluar"_s, u"btnBatal"_s, [this] { btnBatalClick(); });
    // Payment stays shut until a stock test passes, held lines are loaded or a line is removed.
    // btnBayarClick relies on this state too, because keys reach it without the button.
    btnBayar->setEnabled(false);

    auto *upper = new QHBoxLayout;
    upper->addWidget(pnlTop);
    upper->addWidget(pnlBayar);
    upper->addWidget(totalBox, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addWidget(GridDetil, 1);
    layout->addLayout(ui::buttonBar({btnHapus, btnClosing, btnLoad, btnBayar, btnCetak, btnPending, btnBatal}));


    // The form sees every key first: its own keys, then the buttons' F-keys.
    keys().bindButtons();
    keys().bind(Qt::Key_F1, [this] { if (editMode()) dbNoJualRCustomDlg(); });
    keys().bind(Qt::Key_F2, [this] { dbKodeBrgCustomDlg(); });
    keys().bind(Qt::Key_F5, [this] { btnlSetQuantityClick(); });
    keys().bind(Qt::Key_Insert, [this] { btnlSetQuantityClick(); });
    keys().bind(Qt::Key_F6, [this] { btnlSetDiscClick(); });
    keys().bind(Qt::Key_F7, [this] { btnBayarClick(); });
    keys().bind(Qt::Key_F8, [this] { if (btnCetak->isEnabled()) btnCetakClick(); });
    keys().bind(Qt::Key_F10, [this] { btnBatalClick(); });
    keys().setEscapeMovesBack(true);
    keys().onEnter(dbBayar, [this] { dbBayarKeyDown(); });
    // The keypad keys have to work wherever the cashier's focus is, so the filter sits on the
    // entry boxes and on the grid's inner view, which is the widget that receives the keys.
    for (QWidget *w : std::initializer_list<QWidget *>{dbKodeBrg, dbsatuan, dbJumlah, dbDiskon, dbBayar, dbNoJualR,
                                                       GridDetil->view()})
        w->installEventFilter(this);
}

// Handles two things before the watched widget sees them: the keypad keys of the form, which are
// swallowed, and the leaving of the unit box, which is acted on and then passed on like the
// remaining events.
bool TFTransJualRtlSwalayan::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // The keypad's *, + and - are keys of the form, not characters.
        auto *key = static_cast<QKeyEvent *>(event);
        // The modifier bit tells the keypad's keys from the same characters on the main keyboard,
        // which can still be typed into a code.
        if (key->modifiers() & Qt::KeypadModifier) {
            std::function<void()> action;
            if (key->key() == Qt::Key_Asterisk)
                action = [this] { dbKodeBrgCustomDlg(); };
            else if (key->key() == Qt::Key_Plus)
                action = [this] { btnlSetQuantityClick(); };
            else if (key->key() == Qt::Key_Minus)
                action = [this] { btnBayarClick(); };
            if (action) {
                ui::runGuarded(action);
                // Returning true stops the key here; otherwise the "*", "+" or "-" would also be
                // typed into the focused box.
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == dbsatuan) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening the drop-down list or switching to another window also takes the focus but is no
        // leaving. Testing the unit then would refuse a half-made choice and bring up a warning
        // over the open list.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !dbsatuan->view()->isVisible())
            ui::runGuarded([this] { dbsatuanExit(); });
    }
    return app::DocumentForm::eventFilter(watched, event);
}

// Runs at each FormShow, so also after each stored sale. That sets m_transRetail back to the first
// configured code, undoing the code dbNoJualRCustomDlg may have taken from a chosen sale; work on
// that sale, its receipt included, must be done before.
void TFTransJualRtlSwalayan::readSettings()
{
    const app::SetupTable setup(connection());
    const QStringList codes = setup.list(u"Trans Jual Retail"_s);
    m_transRetail = codes.isEmpty() ? QString() : codes.first();
    m_namaCustLunas = setup.text(u"Set Cetak Invoice"_s, u"NamaCustLunas"_s);
    // Only the exact text "HargaGrosir" selects the wholesale price; an empty or other setting
    // means retail.
    const QString harga = setup.text(u"Set Harga Penjualan"_s, u"PenjualanRetail"_s);
    (harga == u"HargaGrosir" ? rbGrosir : rbRetail)->setChecked(true);
    m_modeCetak = properCase(setup.text(u"Penjualan Retail"_s, u"ModeCetak"_s));
    m_formatCetak = setup.text(u"Penjualan Retail"_s, u"FormatCetak"_s);
    // With the account of service lines, for a cash-desk sale edited here
    // (its own journal follows the edit).
    m_accounts = readJournalAccounts(setup);
}

// Prepares the screen at opening and again after a stored sale. The discount caption names what
// the next press would do, so "- Set Diskon On" means entry is off now; on the first call the
// label is still empty, the comparison fails and entry is turned off. It leaves the big box alone,
// so the change shown by dbBayarKeyDown survives the call.
void TFTransJualRtlSwalayan::FormShow()
{
    // Each (re)initialisation flips the discount switch; the first turns it off.
    setDiskonEntry(lSetDisc->text() == u"- Set Diskon On");
    m_append = true;
    m_headerNotStarted = true;
    const bool edit = editMode();
    dbNoJualR->setEnabled(edit);
    dbNoJualR->setStyleSheet(edit ? QString() : background(kReadOnly));
    pnlTop->setStyleSheet(u"#pnlTop { %1 }"_s.arg(background(edit ? kPanelEdit : kPanelBuat)));
    dmdMaster.field(u"TglJual"_s).setValue(app::workDate());
    dbTglJual->setEnabled(true);
    readSettings();
    // Reprinting needs a stored sale, so the button waits until EditNoJualR has loaded one that
    // has lines.
    btnCetak->setEnabled(false);
    btnCetak->setText(m_modeCetak == u"Lihat" ? u"F8 - &Lihat"_s : u"F8 - &Cetak"_s);
    dbJumlah->setReadOnly(!m_quantityOn);
    dbJumlah->setStyleSheet(m_quantityOn ? QString() : background(kReadOnly));
    (edit ? static_cast<QWidget *>(dbNoJualR) : dbKodeBrg)->setFocus();
}

// Keeps flag, caption, colour and box together. The caption states the opposite of the new state,
// and FormShow reads it back, so a changed wording must be changed there as well. The read-only
// state is what dbDiskonExit tests.
void TFTransJualRtlSwalayan::setDiskonEntry(bool on)
{
    m_diskonOn = on;
    lSetDisc->setText(on ? u"- Set Diskon Off"_s : u"- Set Diskon On"_s);
    lSetDisc->setStyleSheet(on ? u"color: red"_s : u"color: blue"_s);
    dbDiskon->setReadOnly(!on);
    dbDiskon->setStyleSheet(on ? QString() : background(kReadOnly));
}

// --- lines and the running total ---------------------------------------------

void TFTransJualRtlSwalayan::detilBeforePost()
{
    const db::Currency total = checkoutTotal(dmdDetil.field(kHarga).asCurrency(), dmdDetil.field(kDisc).asCurrency(),
                                             dmdDetil.field(kJml).asFloat());
    // Only the difference from the last posting is added. Example: a line last posted at 20,000
    // that now comes to 30,000 adds 10,000; a new line starts from a remembered 0 and adds its
    // whole total; a line posted again unchanged adds 0. Code that appends a line must therefore
    // set the remembered total to 0 before the post.
    m_nilai += total - dmdDetil.field(kTotalLalu).asCurrency();
    dmdDetil.field(kTotal).setValue(total);
    // Must follow the addition above, which still needs the old value.
    dmdDetil.field(kTotalLalu).setValue(total);
    showNilai();
}

void TFTransJualRtlSwalayan::showNilai()
{
    if (dmdMaster.state() == db::Dataset::State::Browse)
        dmdMaster.edit();
    dmdMaster.field(u"Nilai"_s).setValue(m_nilai);
    // While the caption says "Kembali" the box shows the change of the last sale, and the new
    // total of zero must not overwrite it. Whoever sets the caption back to "Total" calls this
    // method afterwards to bring the total up.
    if (lTotal->text() == u"Total")
        dmdMaster.field(u"Tampil"_s).setValue(m_nilai);
}

void TFTransJualRtlSwalayan::currentRowChanged(int)
{
    showLine();
}

// Copies the current line into the unit, quantity and discount boxes, or empties them when there
// is no line. It is called after posts as well as on row changes, so typed text is replaced by the
// formatted value the line really holds.
void TFTransJualRtlSwalayan::showLine()
{
    // The boxes show the line; their exit hooks stay quiet meanwhile.
    const auto filling = fillingLines();
    const bool any = !dmdDetil.isEmpty();
    const QString unit = any ? dmdDetil.field(kSatuan).asString() : QString();
    // A stored or held line may carry a unit that is not in the list of the item entered last; it
    // is added so that the box can offer it.
    if (dbsatuan->findText(unit) < 0 && !unit.isEmpty())
        dbsatuan->addItem(unit);
    dbsatuan->setCurrentText(unit);
    dbJumlah->setText(any ? ui::displayText(dmdDetil.field(kJml).value(), ui::Format::Quantity) : QString());
    dbDiskon->setText(any ? ui::displayText(dmdDetil.field(kDisc).value(), ui::Format::Money) : QString());
}

void TFTransJualRtlSwalayan::fillUnits(const ItemUnits &item)
{
    {
        // The guard covers only this block, and showLine takes its own. Clearing the list also
        // loses the box's text, which is why showLine has to follow and put the line's unit back.
        const auto filling = fillingLines();
        dbsatuan->clear();
        dbsatuan->addItems(unitsOf(item));
    }
    showLine();
}

// Reads the item master anew at each call, so prices and units are those stored now and not those
// at the time the line was entered. No result means the code does not exist, and callers must
// handle that.
std::optional<ItemUnits> TFTransJualRtlSwalayan::readItem(const QString &code)
{
    db::Query q(connection(), u"SELECT * FROM tm_barang WHERE KodeBrg=:kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return ItemUnits::fromRecord(q);
}

// Rows count from 0 and item numbers from 1. Example: after the second of four lines is removed,
// row is 1 and the old numbers 3 and 4 become 2 and 3. The posts change no amounts, so the running
// total stays, but the cursor ends on the last line and the caller has to place it again.
void TFTransJualRtlSwalayan::renumberFrom(int row)
{
    for (int r = row; r < dmdDetil.recordCount(); ++r) {
        dmdDetil.moveTo(r);
        dmdDetil.edit();
        dmdDetil.field(kItemJual).setValue(r + 1);
        dmdDetil.post();
    }
}

void TFTransJualRtlSwalayan::removeCurrentLine()
{
    // An open edit is dropped first, so that the amount taken off below belongs to the line as it
    // was last posted.
    if (dmdDetil.state() != db::Dataset::State::Browse)
        dmdDetil.cancel();
    if (dmdDetil.isEmpty())
        return;
    const int row = dmdDetil.recNo();
    // The remembered total is what this line contributed to m_nilai. It has to be read before
    // remove(), after which the current row is another one or none.
    m_nilai -= dmdDetil.field(kTotalLalu).asCurrency();
    dmdDetil.remove();
    renumberFrom(row);
    // The cursor goes to the line that moved up, or to the new last one. Example: removing row 2
    // of three lines leaves two, and min(2, 1) selects row 1.
    if (!dmdDetil.isEmpty())
        dmdDetil.moveTo(std::min(row, dmdDetil.recordCount() - 1));
    showNilai();
}

void TFTransJualRtlSwalayan::setBatalCaption()
{
    // The caption is more than a label: btnBatalClick compares it to decide between closing the
    // form and cancelling the sale. It has to be refreshed whenever lines appear or the last one
    // goes.
    btnBatal->setText(dmdDetil.isEmpty() ? u"F10 - &Keluar"_s : u"F10 - &Batal"_s);
}

void TFTransJualRtlSwalayan::startHeader()
{
    // Runs once per sale, with its first item: from then on the date is locked, so one sale cannot
    // change its date between lines.
    if (!m_headerNotStarted)
        return;
    m_headerNotStarted = false;
    dbTglJual->setEnabled(false);
    dbTglJual->setStyleSheet(background(kReadOnly));
}

// --- item entry ----------------------------------------------------------------

void TFTransJualRtlSwalayan::dbKodeBrgKeyDown()
{
    const QString text = dbKodeBrg->text();
    // Blank and over-long texts are ignored without a message. A typed code goes on as not
    // scanned, which brings the purchase price test and the walk on to the unit box.
    if (text.size() > 13 || text.trimmed().isEmpty())
        return;
    addLine(text.trimmed(), false);
}

void TFTransJualRtlSwalayan::dbKodeBrgKeyUp()
{
    const QString upper = dbKodeBrg->text().toUpper();
    // Set only when it differs, because setText moves the cursor to the end and would disturb
    // typing in the middle of a code.
    if (upper != dbKodeBrg->text())
        dbKodeBrg->setText(upper);
    // With barcode mode on, a code is taken as soon as 13 characters are there, without waiting
    // for Enter.
    if (app::isOnAnyCase(mainFields().ModeBarcode) && dbKodeBrg->text().size() >= 13)
        addLine(dbKodeBrg->text().trimmed(), true);
}

// Adds the item as a new line, or puts it in place of the line chosen in the grid. The line is
// posted with quantity 1 in the item's first unit before the stock test, because CekStock reads
// the current line; if the test fails the line is taken out again. An unknown code stays selected
// in the box, so the next entry replaces it.
void TFTransJualRtlSwalayan::addLine(const QString &code, bool byBarcode)
{
    // The first item of the next sale ends the display of the last sale's change. The amount
    // itself is refreshed by the showNilai calls that follow, also on the paths that add no line.
    if (lTotal->text() != u"Total") {
        lTotal->setText(u"Total"_s);
        m_kembali = db::Currency();
    }
    startHeader();
    const std::optional<ItemUnits> found = readItem(code);
    if (!found) {
        ui::Dialogs::warning(u"Kode Barang "_s + code + u", Tidak Ada di Master Barang ..!"_s);
        dbKodeBrg->selectAll();
        showNilai();
        return;
    }
    const ItemUnits &item = *found;
    // A typed item whose average purchase price for the first unit is below 1 is refused as not
    // yet priced; a scanned one is not held up by this.
    if (!byBarcode && item.hargaAvg[0] < db::Currency::fromInteger(1)) {
        ui::Dialogs::message(u"Harga Beli Belum Di Set, Cek Master Barang...!!!"_s);
        showNilai();
        return;
    }
    if (m_append || dmdDetil.isEmpty()) {
        const int n = dmdDetil.recordCount() + 1;
        dmdDetil.append();
        dmdDetil.field(kItemJual).setValue(n);
        dmdDetil.field(kTotalLalu).setValue(db::Currency());
    } else {
        // Replacing keeps the line's number and its remembered total, so the post takes the old
        // amount off the sale and adds the new one in a single step.
        dmdDetil.edit();
    }
    itemFields().write(item, dmdDetil);
    dmdDetil.field(kSatuan).setValue(item.satuan[0]);
    // The single-quantity price; dbJumlahExit may replace it by a quantity price once a larger
    // quantity is entered.
    dmdDetil.field(kHarga).setValue(rbGrosir->isChecked() ? item.hargaGrosir : item.hargaRetail);
    dmdDetil.field(kHargaAvg).setValue(item.hargaAvg[0]);
    dmdDetil.field(kJml).setValue(1.0);
    dmdDetil.field(kDisc).setValue(db::Currency());
    dmdDetil.field(kDiscPersen).setValue(0.0);
    dmdDetil.field(kKonv).setValue(1.0);
    dmdDetil.post();
    // The same item also goes into the header record, which the read-only code and name boxes
    // beside the entry are bound to.
    itemFields().write(item, entries());
    fillUnits(item);

    m_append = true;
    dbKodeBrg->setStyleSheet(QString());
    entries().field(kKode).clear();
    if (CekStock(&item)) {
        setBatalCaption();
        // After a scan the focus stays in the code box, so the next article can be scanned at
        // once; a typed item goes on to its unit.
        if (!byBarcode)
            dbsatuan->setFocus();
    } else {
        removeCurrentLine();
        setBatalCaption();
    }
}

// Puts the found code into the code box and adds no line itself. When the search was left without
// a choice, the change of the last sale stays on display.
void TFTransJualRtlSwalayan::dbKodeBrgCustomDlg()
{
    entries().field(kKode).clear();
    masterdata::TFCariBarang cari(this);
    cari.showModal();
    foundItem().write(cari, entries());
    if (!cari.KodeBrg.isEmpty()) {
        lTotal->setText(u"Total"_s);
        showNilai();
    }
    dbKodeBrg->setFocus();
}

// Tests the current line, so it must already be posted with its final unit and quantity. On
// success it also enables payment; on a shortage it warns and returns false, and the caller
// decides whether the line goes (addLine) or stays to be corrected (the exit hooks). `known`
// spares a second read of the item.
bool TFTransJualRtlSwalayan::CekStock(const ItemUnits *known)
{
    // With sales below stock allowed there is nothing to compare, and payment opens without a
    // query.
    if (app::isOn(mainFields().JualStockMinus)) {
        btnBayar->setEnabled(true);
        return true;
    }
    if (dmdDetil.isEmpty())
        return false;
    const QString kode = dmdDetil.field(kKodeBrg).asString();
    const QString gudang = dmdDetil.field(kKodeGd).asString();
    const std::optional<double> stock = Swalayan::closingStock(connection(), kode, gudang);
    const std::optional<ItemUnits> item = known ? std::optional<ItemUnits>(*known) : readItem(kode);
    const double inUnit =
        stock && item ? stockInUnit(*item, dmdDetil.field(kSatuan).asString(), *stock) : wholeFactor(stock.value_or(0));
    // The stock is converted into the line's unit before the comparison, and an exact match
    // passes: 5 in stock allows 5, not 6. An item without a stock figure counts as short, whatever
    // the quantity.
    if (stock && inUnit >= dmdDetil.field(kJml).asFloat()) {
        btnBayar->setEnabled(true);
        return true;
    }
    ui::Dialogs::warning(Swalayan::shortageMessage(kode, gudang, wholeFactor(stock.value_or(0))));
    btnBatal->setText(u"F10 - &Batal"_s);
    if (dbJumlah->hasFocus()) {
        pnlBayar->setVisible(false);
        btnBayar->setEnabled(false);
    }
    return false;
}

void TFTransJualRtlSwalayan::dbsatuanExit()
{
    if (isFilling() || dmdDetil.isEmpty() || dmdDetil.field(kKodeBrg).asString().isEmpty())
        return;
    const QString unit = dbsatuan->currentText().trimmed();
    // Merely walking through the box must not reprice the line, so an unchanged unit ends here
    // without a query.
    if (unit == dmdDetil.field(kSatuan).asString())
        return;
    const QString kode = dmdDetil.field(kKodeBrg).asString();
    const std::optional<ItemUnits> item = readItem(kode);
    const UnitPrice p = item ? unitRule(*item, unit, false, dmdDetil.field(kHarga).asCurrency(),
                                        dmdDetil.field(kHargaAvg).asCurrency())
                             : UnitPrice{};
    if (!p.matched) {
        // A text that is none of the item's units (a second scan that landed
        // in the box) is refused and never becomes the line's unit: the box
        // shows the line's unit again, selected, for the cashier to choose.
        ui::Dialogs::warning(u"Satuan "_s + unit + u", Tidak Ada di Master Barang "_s + kode + u" ..!"_s);
        showLine();
        dbsatuan->lineEdit()->selectAll();
        refocus(dbsatuan);
        return;
    }
    // Factor and prices of the unit go in together with its name in one post, so the total is
    // never computed from a new unit with an old price.
    dmdDetil.edit();
    unitPriceFields().write(p, dmdDetil);
    dmdDetil.field(kSatuan).setValue(unit);
    dmdDetil.post();
    // The line is tested as it now stands; a shortage keeps the change.
    if (!CekStock())
        refocus(dbsatuan);
}

// Opens the quantity box and selects its text, so that typing replaces the 1 that addLine put
// there. While the box is read-only, dbJumlahExit ignores it.
void TFTransJualRtlSwalayan::btnlSetQuantityClick()
{
    m_quantityOn = true;
    lSetQuantity->setText(u"- Set Quantity Off"_s);
    lSetQuantity->setStyleSheet(u"color: red"_s);
    dbJumlah->setReadOnly(false);
    dbJumlah->setStyleSheet(QString());
    dbJumlah->setFocus();
    dbJumlah->selectAll();
}

void TFTransJualRtlSwalayan::dbJumlahExit()
{
    if (isFilling() || dbJumlah->isReadOnly() || dmdDetil.isEmpty())
        return;
    const std::optional<QVariant> typed = ui::parseEntry(dbJumlah->text(), ui::Format::Quantity);
    // An empty or unreadable entry keeps the line's quantity; it does not become 0.
    const double jml = typed && !typed->isNull() ? db::values::toFloat(*typed) : dmdDetil.field(kJml).asFloat();
    const std::optional<ItemUnits> item = readItem(dmdDetil.field(kKodeBrg).asString());
    // Quantity and the price that belongs to it are set before the one post, so detilBeforePost
    // computes the total from both. If the item is no longer in the master, the line keeps its
    // price.
    dmdDetil.edit();
    dmdDetil.field(kJml).setValue(jml);
    if (item)
        dmdDetil.field(kHarga).setValue(priceBreak(*item, dmdDetil.field(kSatuan).asString(), jml,
                                                   rbRetail->isChecked(), dmdDetil.field(kHarga).asCurrency()));
    dmdDetil.post();
    showLine();
    // The line keeps the quantity that was too large, and the focus goes back to the box for
    // another one.
    if (!CekStock()) {
        refocus(dbJumlah);
        return;
    }
    lSetQuantity->setStyleSheet(u"color: blue"_s);
    if (m_diskonOn)
        dbDiskon->setFocus();
    else
        dbKodeBrg->setFocus();
    dbKodeBrg->selectAll();
    // Ends the replacing of a line chosen in the grid: the next code makes a new line.
    m_append = true;
}

void TFTransJualRtlSwalayan::btnlSetDiscClick()
{
    setDiskonEntry(!m_diskonOn);
    if (m_diskonOn)
        dbDiskon->setFocus();
}

void TFTransJualRtlSwalayan::dbDiskonExit()
{
    if (isFilling() || dmdDetil.isEmpty())
        return;
    if (!dbDiskon->isReadOnly()) {
        // A line without an item code cannot be sold, so it is removed instead of discounted.
        if (dmdDetil.field(kKodeBrg).asString().isEmpty()) {
            removeCurrentLine();
        } else {
            const std::optional<QVariant> typed = ui::parseEntry(dbDiskon->text(), ui::Format::Money);
            dmdDetil.edit();
            if (typed && !typed->isNull())
                dmdDetil.field(kDisc).setValue(db::values::toCurrency(*typed));
            const double persen = dmdDetil.field(kDiscPersen).asFloat();
            // A percentage between 0 and 100, both excluded, wins over the typed amount: a price
            // of 20,000 with 10 percent gives a discount of 2,000. Otherwise the percentage is set
            // to 0, so the line does not carry one that disagrees with its amount.
            if (persen > 0 && persen < 100)
                dmdDetil.field(kDisc).setValue(dmdDetil.field(kHarga).asCurrency() * (persen / 100.0));
            else
                dmdDetil.field(kDiscPersen).setValue(0.0);
            dmdDetil.post();
            showLine();
        }
    }
    // Discount entry holds for one visit to the box and has to be switched on again for the next
    // line.
    setDiskonEntry(false);
}

// Only marks the current row for replacement, with the box colour as the sign; addLine does the
// work. The row that is current when the next code arrives is the one replaced.
void TFTransJualRtlSwalayan::gridChosen()
{
    if (dmdDetil.isEmpty())
        return;
    entries().field(kKode).setValue(dmdDetil.field(kKodeBrg).value());
    entries().field(kNamaBrg).setValue(dmdDetil.field(kNamaBrg).value());
    dbKodeBrg->setStyleSheet(background(kReplacing));
    m_append = false;
    dbKodeBrg->setFocus();
}

// --- payment and save -------------------------------------------------------------

void TFTransJualRtlSwalayan::btnBayarClick()
{
    entries().field(kKode).clear();
    // The F7 binding and the keypad's minus call this method directly, so a disabled button alone
    // would not keep them out.
    if (!btnBayar->isEnabled())
        return;
    pnlBayar->setVisible(true);
    dbBayar->setFocus();
    dbBayar->selectAll();
}

void TFTransJualRtlSwalayan::dbBayarKeyDown()
{
    // Enter does not leave the payment box, so the typed cash has to be brought into the record
    // before it is read below.
    m_binder.commitAll();
    if (editMode() && number().isEmpty()) {
        ui::Dialogs::warning(u"Edit Penjualan, No Penjualan Tidak Boleh Blank ..!"_s);
        return;
    }
    const db::Currency change = dmdMaster.field(u"BayarTunai"_s).asCurrency() - m_nilai;
    dmdMaster.field(u"Kembali"_s).setValue(change);
    m_kembali = change;
    // Exact payment passes with a change of 0. Example: 50,000 handed over for 42,500 gives 7,500
    // back, while 40,000 gives -2,500 and is refused with the panel left open.
    if (change < db::Currency()) {
        ui::Dialogs::warning(u"Pembayaran Kurang ..!"_s);
        return;
    }
    const ui::Answer answer = ui::Dialogs::ask(
        u"Penjualan No: "_s + number() + u" Simpan dan Cetak (Y), Simpan saja (N), Batal (Cancel) ..?"_s,
        ui::Buttons::YesNoCancel);
    // With lines on the screen and the panel open, btnBatalClick just closes the panel, so the
    // sale itself stays for more items or another payment.
    if (answer == ui::Answer::Cancel) {
        entries().field(kKode).clear();
        btnBatalClick();
        return;
    }
    const bool hadLines = !dmdDetil.isEmpty();
    // After a failed save the lines remain on the screen, so the payment can be tried again.
    if (!ApplyData()) {
        pnlBayar->setVisible(false);
        dbKodeBrg->setFocus();
        return;
    }
    // The number must be kept and the receipt printed before NoBaru clears the number box and
    // FormShow reads the transaction code and print settings anew.
    const QString saved = number();
    if (answer == ui::Answer::Yes && hadLines)
        printReceipt(saved);
    NoBaru();
    // The caption changes first and the amount follows, both after NoBaru, whose showNilai could
    // otherwise put the new total of zero over the change. The change then stays until the next
    // item.
    lTotal->setText(u"Kembali"_s);
    dmdMaster.field(u"Tampil"_s).setValue(change);
    FormShow();
}

bool TFTransJualRtlSwalayan::ApplyData()
{
    m_binder.commitAll();
    // A line still being edited is posted first, so its amount passes through the running total
    // and it is among the lines read below.
    if (dmdDetil.state() != db::Dataset::State::Browse)
        dmdDetil.post();
    // A new sale is handed over without a number and gets one during the save; an edited sale
    // keeps the number in its box.
    SaleHeader h = screenHeader(editMode() ? number() : QString());
    const std::vector<SaleLine> lines = screenLines();
    const Swalayan::Settings s = deskSettings(editMode(), m_heldSale, m_accounts);
    Swalayan::Result result;
    try {
        // m_drawn outlives this call, so a repeated save of the same sale hands over the same
        // object; only NoBaru empties it.
        result = Swalayan::ApplyData(connection(), h, lines, s, &m_drawn);
    } catch (const platform::Error &e) {
        // The number is shown even though the save failed, if the header already carries one.
        if (!h.NoJualR.isEmpty())
            savedNumber().write(h, entries());
        ui::Dialogs::error(e.message());
        return false;
    }
    if (!h.NoJualR.isEmpty())
        savedNumber().write(h, entries());
    if (result.outcome == Swalayan::Result::Refused) {
        ui::Dialogs::warning(result.message);
        return false;
    }
    // The message only informs: the sale counts as saved, and the caller goes on to the receipt
    // and the next sale.
    if (result.storedBefore)
        ui::Dialogs::information(result.message);
    dbTglJual->setEnabled(false);
    return true;
}

SaleHeader TFTransJualRtlSwalayan::screenHeader(const QString &noJualR)
{
    // The mapping also reads the item code field as the transaction code. After an item was
    // entered that field holds the item's code, so the assignment of m_transRetail below must come
    // after this read.
    SaleHeader h = headerEntries().read(dmdMaster);
    h.TransRetail = m_transRetail;
    h.NoJualR = noJualR;
    h.NamaCust = m_namaCustLunas;
    // An edited sale keeps the cashier it was stored with; for a new one this is empty, since
    // NoBaru clears it.
    h.Kasir = m_storedKasir;
    return h;
}

std::vector<SaleLine> TFTransJualRtlSwalayan::screenLines(int leftOut)
{
    // Read as one (the grid's fields found once, not once a cell).
    std::vector<SaleLine> lines = JualRD().readAll(dmdDetil);
    // `leftOut` is a row counted from 0, and a value outside the lines leaves nothing out.
    // Example: with three lines and leftOut 1, the first and third remain and are numbered 1 and 2
    // below. The screen's own lines are not touched.
    if (leftOut >= 0 && leftOut < int(lines.size()))
        lines.erase(lines.begin() + leftOut);
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i].ItemJual = int(i) + 1;
    return lines;
}

void TFTransJualRtlSwalayan::NoBaru()
{
    // The drawn number may be dropped only when the sale is finished or given up. This method is
    // therefore called after a save, a hold, a closing, a deletion or a confirmed cancel, and not
    // after a failed save.
    m_drawn.forget();
    pnlBayar->setVisible(false);
    dbKodeBrg->setFocus();
    m_headerNotStarted = true;
    m_append = true;
    dbKodeBrg->setStyleSheet(QString());
    for (const QString &f : {kKode, kNamaBrg, kKodeBrg, u"NoJualR"_s})
        entries().field(f).clear();
    // A pending edit is discarded rather than posted, and clear() does not pass the before-post
    // hook, so the total is set to zero by hand.
    dmdDetil.cancel();
    dmdDetil.clear();
    m_nilai = db::Currency();
    m_heldSale.clear();
    m_storedKasir.clear();
    m_storedLoaded = false;
    if (dmdMaster.state() == db::Dataset::State::Browse)
        dmdMaster.edit();
    dmdMaster.field(u"Kembali"_s).setValue(db::Currency());
    dmdMaster.field(u"BayarTunai"_s).setValue(db::Currency());
    showNilai();
    showLine();
    setBatalCaption();
    btnBayar->setEnabled(false);
}

// --- Edit mode -------------------------------------------------------------------

void TFTransJualRtlSwalayan::dbNoJualRCustomDlg()
{
    TFlistJualRtlSwalayan list(this);
    list.showModal();
    if (!list.PilihNoJualR.isEmpty()) {
        // Must happen before EditNoJualR, which looks the sale up by transaction code and number
        // together. A choice without a code keeps the current one.
        if (!list.PilihTransRetail.isEmpty())
            m_transRetail = list.PilihTransRetail;
        chosenSale().write(list, entries());
        EditNoJualR(list.PilihNoJualR);
    }
}

// Loads a stored sale after a confirmation. The header goes into the entries first, because
// RefreshGrid takes the number from the box when it reads the lines. A declined question leaves
// the screen as it was.
void TFTransJualRtlSwalayan::EditNoJualR(const QString &noJualR)
{
    if (noJualR.trimmed().isEmpty())
        return;
    if (!ui::Dialogs::confirm(u"Edit No Penjualan "_s + m_transRetail + u" "_s + noJualR + u"..?"_s))
        return;
    m_headerNotStarted = false;
    db::Query q(connection(), u"SELECT * FROM tr_jualr_m WHERE TransRetail=:code AND NoJualR=:no"_s);
    q.bind(u"code"_s, m_transRetail);
    q.bind(u"no"_s, noJualR);
    q.open();
    if (q.isEmpty()) {
        // The number is cleared before RefreshGrid, which then looks for lines without a number
        // and empties the grid, so no lines of another sale stay beside the failed search.
        for (const QString &f : {kKodeBrg, u"NoJualR"_s, u"TglJual"_s})
            entries().field(f).clear();
        m_storedKasir.clear();
        m_storedLoaded = false;
        RefreshGrid();
        return;
    }
    const SaleHeader stored = JualRM().read(q);
    headerEntries().write(stored, entries());
    m_storedKasir = stored.Kasir;
    // Tells that the screen stands for a sale in the database: from now on btnHapusClick deletes
    // there too, and held lines are appended instead of replacing the lines.
    m_storedLoaded = true;
    RefreshGrid();
    btnCetak->setEnabled(!dmdDetil.isEmpty() && (m_modeCetak == u"Cetak" || m_modeCetak == u"Lihat"));
    dbKodeBrg->setFocus();
}

void TFTransJualRtlSwalayan::RefreshGrid()
{
    db::Query q(connection(), u"SELECT * FROM tr_jualr_d WHERE TransRetail=:code AND NoJualR=:no ORDER BY ItemJual"_s);
    q.bind(u"code"_s, m_transRetail);
    q.bind(u"no"_s, number());
    q.open();
    dmdDetil.cancel();
    dmdDetil.clear();
    // Set to zero after the clear, because each line posted in the loop adds its total again.
    m_nilai = db::Currency();
    for (const SaleLine &line : JualRD().readAll(q)) {
        dmdDetil.append();
        storedLineFields().write(line, dmdDetil);
        // Numbered on the screen 1..n, as the save stores them.
        dmdDetil.field(kItemJual).setValue(dmdDetil.recordCount() + 1);
        // Posted from a remembered 0, so that the running sum counts the line.
        dmdDetil.field(kTotalLalu).setValue(db::Currency());
        dmdDetil.post();
    }
    // The loop leaves the cursor on the last line; the screen starts at the first.
    if (!dmdDetil.isEmpty())
        dmdDetil.moveTo(0);
    showNilai();
    showLine();
    setBatalCaption();
}

// With an empty grid this removes the whole sale, otherwise the current line. In both cases a
// loaded sale is changed in the database first, and a refusal leaves the screen unchanged, so the
// two do not drift apart.
void TFTransJualRtlSwalayan::btnHapusClick()
{
    if (dmdDetil.isEmpty()) {
        const QString no = number();
        if (!ui::Dialogs::confirm(u"Yakin Hapus No Penjualan,  : '"_s + no + u"'..?"_s, {}, ui::Buttons::OkCancel))
            return;
        // Without a loaded sale nothing is deleted from the database, even if a number stands in
        // the box; the screen is just emptied.
        if (editMode() && m_storedLoaded && !no.isEmpty()) {
            // The sale as stored goes; what was typed of it does not matter.
            SaleHeader h = screenHeader(no);
            h.NamaCust.clear();
            h.BayarTunai = db::Currency();
            const Swalayan::Result r = Swalayan::removeSale(connection(), h, deskSettings(true, {}, m_accounts));
            if (r.outcome == Swalayan::Result::Refused) {
                ui::Dialogs::warning(r.message);
                return;
            }
            dbNoJualR->setFocus();
        }
        NoBaru();
        if (editMode())
            dbNoJualR->setFocus();
        return;
    }
    if (dmdDetil.state() != db::Dataset::State::Browse)
        dmdDetil.post();
    const QString kode = dmdDetil.field(kKodeBrg).asString();
    if (!ui::Dialogs::confirm(u"Yakin Hapus Detil Penjualan, Kode Barang : '"_s + kode + u"'..?"_s, {},
                              ui::Buttons::OkCancel))
        return;
    if (editMode() && m_storedLoaded) {
        const int row = dmdDetil.recNo();
        const SaleHeader h = screenHeader(number());
        // The store receives the remaining lines already renumbered, along with the number and
        // code of the one that goes. The number is read from the grid before removeCurrentLine
        // renumbers it.
        const std::vector<SaleLine> left = screenLines(row);
        const Swalayan::Result r = Swalayan::removeLine(connection(), h, int(dmdDetil.field(kItemJual).asInteger()),
                                                        kode, left, deskSettings(true, {}, m_accounts));
        if (r.outcome == Swalayan::Result::Refused) {
            ui::Dialogs::warning(r.message);
            return;
        }
    }
    removeCurrentLine();
    btnBayar->setEnabled(true);
    setBatalCaption();
}

// --- hold, load, cancel, closing, print ------------------------------------------------

void TFTransJualRtlSwalayan::btnPendingClick()
{
    if (dmdDetil.state() != db::Dataset::State::Browse)
        dmdDetil.post();
    // Parking comes before NoBaru, so if it throws, the lines are still on the screen.
    trade::HeldSales::park(connection(), dmdDetil, app::Dmodul->UserId, ui::Clock::now());
    NoBaru();
}

void TFTransJualRtlSwalayan::btnLoadClick()
{
    trade::TFRetailSwalayanTmp list(this);
    list.showModal();
    if (!list.Pilih || list.NoPending.isEmpty()) {
        dbKodeBrg->setFocus();
        return;
    }
    const std::vector<trade::HeldLine> held = trade::HeldSales::load(connection(), list.NoPending);
    if (held.empty())
        return;
    // Remembered for the save, which receives it through deskSettings; NoBaru forgets it.
    m_heldSale = list.NoPending;
    // A new sale takes the held lines in place of its own; a stored sale
    // being edited keeps its lines and the held ones follow them, all counted.
    if (!(editMode() && m_storedLoaded)) {
        dmdDetil.cancel();
        dmdDetil.clear();
        m_nilai = db::Currency();
    }
    startHeader();
    if (lTotal->text() != u"Total")
        lTotal->setText(u"Total"_s);
    for (const trade::HeldLine &l : held) {
        dmdDetil.append();
        dmdDetil.field(kItemJual).setValue(dmdDetil.recordCount() + 1);
        heldLineFields().write(l, dmdDetil);
        // Set after the mapping was written and before the post, so that the held line counts with
        // its full total.
        dmdDetil.field(kTotalLalu).setValue(db::Currency());
        dmdDetil.post();
    }
    btnBayar->setEnabled(true);
    showNilai();
    setBatalCaption();
    dbKodeBrg->setFocus();
}

void TFTransJualRtlSwalayan::btnBatalClick()
{
    dbKodeBrg->setFocus();
    entries().field(kKode).clear();
    // F10 works in steps: without lines it closes the form, with the payment panel open it closes
    // only the panel, and otherwise it asks before emptying the sale. Leaving a sale during
    // payment thus takes two presses and a confirmation.
    if (btnBatal->text() == u"F10 - &Keluar") {
        closeForm();
        return;
    }
    if (pnlBayar->isVisible()) {
        pnlBayar->setVisible(false);
        dbKodeBrg->setFocus();
        return;
    }
    if (ui::Dialogs::confirm(u"Yakin Batal Input Penjualan ..?"_s, {}, ui::Buttons::OkCancel))
        NoBaru();
}

void TFTransJualRtlSwalayan::btnClosingClick()
{
    // Brings a date still being typed into the record, because the closing draws its number for
    // that date.
    m_binder.commitAll();
    TFTransJualRtlClosing closing(this);
    closing.Tanggal = dmdMaster.field(u"TglJual"_s).asDate();
    closing.showModal();
    // Only a closing that was saved and printed empties the screen; after a dialog left without
    // one, the sale in progress stays.
    if (closing.Hasil)
        NoBaru();
}

void TFTransJualRtlSwalayan::btnCetakClick()
{
    if (number().isEmpty()) {
        ui::Dialogs::warning(u"Nomor Penjualan Tidak Boleh Blank* ..!"_s);
        if (editMode())
            dbNoJualR->setFocus();
        return;
    }
    if (m_modeCetak != u"Cetak" && m_modeCetak != u"Lihat")
        return;
    const app::SetupTable setup(connection());
    // Read again at each print, so a changed setup takes effect without reopening the form. The
    // new mode may no longer allow printing, which is why it is tested a second time.
    m_modeCetak = properCase(setup.text(u"Penjualan Retail"_s, u"ModeCetak"_s));
    m_formatCetak = setup.text(u"Penjualan Retail"_s, u"FormatCetak"_s);
    const bool printable = m_modeCetak == u"Cetak" || m_modeCetak == u"Lihat";
    btnCetak->setEnabled(printable);
    btnCetak->setText(m_modeCetak == u"Lihat" ? u"F8 - &Lihat"_s : u"F8 - &Cetak"_s);
    if (printable && m_formatCetak == u"Struk")
        printReceipt(number());
}

void TFTransJualRtlSwalayan::printReceipt(const QString &noJualR)
{
    output::TDocumentPrinter printer;
    // The layout group is put together from the format setting: "Struk" leads to "Set Cetak
    // Struk". The sale is found by m_transRetail and the number, so m_transRetail must still be
    // the code of the sale to print.
    printer.CetakStruk(1, 999, m_modeCetak, u"Set Cetak "_s + m_formatCetak, m_transRetail, noJualR, u"Retail"_s,
                       output::TDocumentPrinter::ReceiptStyle::Checkout);
}

} // namespace pos
