/*
 * Edits one inventory document, a receipt or an issue, as a header and an in-memory table of lines
 * shown in a grid, and loads, saves, deletes and prints it through the inventory functions. A
 * typed cell raises a field event that fills in the rest of the line; beforePost completes the
 * line, and on an issue afterPost queues a pass that splits the lines over open receipts. Saving
 * turns the grid back into InventarisLine values. Code that writes lines itself holds a
 * fillingLines() guard, which keeps the field event and the split from reacting to the form's own
 * changes.
 */
#include "assets/Inventaris.h"
#include "app/Umum.h"

#include "assets/AssetLists.h"
#include "assets/AssetPrints.h"

#include "app/Branding.h"
#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

// The line's price was typed by the user (not a receipt's): what no open
// receipt covers is issued at it.
const QString kPriceTyped = u"PriceTyped"_s;

// The line fields as the grid holds them.
const QStringList kTextFields{u"KodeBrg"_s,        u"NamaBrg"_s,           u"Kelompok"_s,       u"Satuan"_s,
                              u"TipeBarang"_s,     u"KodeKendaraan"_s,     u"InputNamaKendaraan"_s,
                              u"InputNoPol"_s,     u"KodeInventaris"_s,    u"NomorSurat"_s,     u"NomorSuratLama"_s,
                              u"PenanggungJawab"_s, u"PemegangInventaris"_s, u"Mengetahui"_s,   u"Lokasi"_s,
                              u"Posisi"_s,         u"Keterangan"_s};

} // namespace

// Reads the menu's global fields once, defines the line table with its hooks, then builds the
// widgets and keys. Captions that depend on the mode, the department list and the first document
// are left to FormShow.
TfInventaris::TfInventaris(QWidget *parent) : app::DocumentForm(parent)
{
    setOpenMaximized(true);
    setObjectName(u"fInventaris"_s);
    setWindowTitle(u"Inventaris Masuk"_s);
    // The mode pair of the menu item that made this form, for its whole life.
    m_mode = app::mainFields().JenisInventaris == kKeluar ? kKeluar : kMasuk;
    m_edit = app::mainFields().StatusInventaris == u"Edit";

    QDetail.addField(u"NoItem"_s, db::FieldType::Integer);
    for (const QString &f : kTextFields)
        QDetail.addField(f, db::FieldType::String);
    QDetail.addField(u"StdUmur"_s, db::FieldType::Integer);
    QDetail.addField(u"UmurGanti"_s, db::FieldType::Integer);
    QDetail.addField(u"TglNomorSuratLama"_s, db::FieldType::Date);
    QDetail.addField(u"Jml"_s, db::FieldType::Float);
    QDetail.addField(u"Harga"_s, db::FieldType::Float);
    QDetail.addField(u"Total"_s, db::FieldType::Float);
    // Copied by hand in lineAt, currentLine and showLines, beside the fields that InventarisD
    // moves.
    QDetail.addField(kPriceTyped, db::FieldType::Boolean);
    QDetail.beforePost = [this](db::MemTable &) { beforePost(); };
    // Only issues are split over receipts. Posts made while lines are filled or loaded are the
    // form's own; reacting to them would let showIssueLines queue itself again through showLines.
    QDetail.afterPost = [this](db::MemTable &) {
        if (m_mode == kKeluar && !isFilling() && !isLoading())
            showIssueLinesSoon();
    };
    // Reacts to a change made by the user. Fields set from code come through here too, which is
    // why such code holds the guard tested first.
    QDetail.onFieldChange = [this](db::MemTable &t, int field) {
        if (isFilling() || isLoading())
            return;
        const QString name = t.fieldName(field);
        // Code that sets Harga holds the guard, so a change that gets this far was typed, and that
        // is what gives the mark its meaning.
        if (name == u"Harga") {
            const auto filling = fillingLines();
            QDetail.field(kPriceTyped).setValue(true);
        } else if (name == u"KodeBrg")
            itemEntered();
        else if (name == u"NomorSuratLama")
            oldSerialChosen();
        else if (name == u"NomorSurat" && m_mode == kKeluar) {
            // The document's data goes into the line first, so the price is looked up for the
            // completed line. For a spare part's serial number documentChosen changes nothing and
            // only the price is looked up.
            documentChosen();
            lookUpIssuePrice(true);
        }
    };

    lblKode = ui::make<QLabel>(this, u"lblKode"_s);
    lblNo = ui::make<QLabel>(this, u"lblNo"_s);
    lblTanggal = ui::make<QLabel>(this, u"lblTanggal"_s);
    lblF1 = ui::make<QLabel>(this, u"lblF1"_s);
    lblF1->setText(u"F1"_s);
    // The number and date rows are laid out here: the code "IM"/"IK" stands
    // before the number, and the captions change with the mode.
    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid head;
    // The pick does nothing on a new document, which gets its number only when it is saved.
    dbNoTransaksi = rows.add<QLineEdit>(
        {}, u"dbNoTransaksi"_s,
        {.field = u"NoTransaksi"_s, .length = 12,
         .pick = {.open = [this] { if (m_edit) dbNoTransaksiCustomDlg(); }, .button = u"btnNoTransaksi"_s,
                  .anywhere = true}});
    btnNoTransaksi = rows.pickButton(dbNoTransaksi);
    dbTglTransaksi = rows.add<ui::DateEdit>({}, u"dbTglTransaksi"_s, {.field = u"TglTransaksi"_s});
    head.row({lblNo, lblKode, dbNoTransaksi, btnNoTransaksi, lblF1});
    head.row({lblTanggal, dbTglTransaksi});
    rows.into(head);
    dbDivisi = rows.add<QComboBox>(u"Departemen"_s, u"dbDivisi"_s, {.field = u"Divisi"_s, .width = 16});
    // Editable, so kinds beyond the two listed can be typed; kindChanged also knows DOKUMEN and
    // KENDARAAN.
    dbTipeBrg = ui::make<QComboBox>(this, u"dbTipeBrg"_s);
    dbTipeBrg->setEditable(true);
    dbTipeBrg->addItems({QString(), u"INVENTARIS"_s, u"SPAREPART"_s});
    rows.entry(u"Inventaris/Aset"_s, dbTipeBrg,
               {.field = u"TipeBarang"_s, .width = 14, .changed = [this] { kindChanged(); }});

    GridDetail = ui::make<ui::DbGrid>(this, u"GridDetail"_s);
    GridDetail->limitTo(InventarisD());
    GridDetail->setDataset(&QDetail);
    GridDetail->setFooterText(u"Harga"_s, u"Total : "_s);
    GridDetail->setFooterSum(u"Total"_s);

    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });

    auto *top = new QHBoxLayout;
    top->addLayout(head.layout());
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GridDetail, 1);
    layout->addLayout(ui::buttonBar({btnSimpan, btnHapus, btnCetak, btnKeluar}));

    bindNumberBox(dbNoTransaksi, true, [this] { loadDocument(); });
    keys().bindButtons();
    keys().keepEnter(GridDetail);
    // The kind decides the columns shown and the item list offered, so with none chosen the check
    // warns, opens the kind's list and answers false.
    bindLineKeys(GridDetail, QDetail, u"KodeBrg"_s, [this] {
        if (!kind().isEmpty())
            return true;
        ui::Dialogs::warning(u"Mohon pilih tipe inventaris / aset terlebih dahulu!"_s);
        dbTipeBrg->setFocus();
        dbTipeBrg->showPopup();
        return false;
    });
    // In the grid: F1 the item list; F2 the list of the cell (the item code's,
    // the vehicle code's; in an empty grid, the item's, whose cell a new line
    // starts in); Delete empties the vehicle.
    keys().bind(Qt::Key_F2, [this] {
        const QString field = currentColumnField();
        if (QDetail.isEmpty() || field == u"KodeBrg")
            dbKodeBrgCustomDlg();
        else if (field == u"KodeKendaraan")
            dbKodeKendaraanCustomDlg();
    }, GridDetail->view());
    keys().bind(Qt::Key_F1, [this] { dbKodeBrgCustomDlg(); }, GridDetail->view());
    // Name and plate are copies of the vehicle's data, so they are emptied together with its code.
    keys().bind(Qt::Key_Delete, [this] {
        if (QDetail.isEmpty() || currentColumnField() != u"KodeKendaraan")
            return;
        const auto filling = fillingLines();
        QDetail.edit();
        for (const QString &f : {u"KodeKendaraan"_s, u"InputNamaKendaraan"_s, u"InputNoPol"_s})
            QDetail.field(f).clear();
    }, GridDetail->view());
}

// Child widgets are destroyed by the QWidget base, after this form's own members are gone, so the
// grid has to let go of QDetail while it still exists.
TfInventaris::~TfInventaris()
{
    GridDetail->setDataset(nullptr);
}

// The field of the grid's current cell, or an empty text when no cell is current (column -1). It
// relies on kindChanged hiding unused columns instead of leaving them out, which keeps a view
// column equal to its place in the list.
QString TfInventaris::currentColumnField() const
{
    const int column = GridDetail->view()->currentIndex().column();
    const auto &columns = GridDetail->columns();
    return column >= 0 && size_t(column) < columns.size() ? columns[size_t(column)].field : QString();
}

// Trimmed and in upper case, so that a typed " dokumen " compares equal to "DOKUMEN".
QString TfInventaris::kind() const
{
    return dbTipeBrg->currentText().trimmed().toUpper();
}

void TfInventaris::FormShow()
{
    setWindowTitle(u"Inventaris Masuk"_s);
    lblNo->setText(u"No. "_s + m_mode);
    lblTanggal->setText(u"Tanggal "_s + m_mode);
    lblKode->setText(m_mode == kKeluar ? u"IK"_s : u"IM"_s);
    btnCetak->setVisible(m_mode == kKeluar);
    showInEditMode({dbNoTransaksi, btnNoTransaksi, lblF1, lblKode, lblNo}, m_edit);
    // Emptying and refilling the list changes the box's text, which must not reach the header as
    // if it had been entered.
    m_binder.withoutWriting([this] {
        dbDivisi->clear();
        dbDivisi->addItem(QString());
        dbDivisi->addItems(divisions());
    });
    clearTransaction();
    // Has to follow clearTransaction, which shows another header and would overwrite the preset.
    presetDivision();
    (m_edit ? static_cast<QWidget *>(dbNoTransaksi) : static_cast<QWidget *>(dbTglTransaksi))->setFocus();
}

void TfInventaris::presetDivision()
{
    // The "Q7V Larvoseta" branch enters its documents for "Q7V".
    const app::BrandingRow *q7v = app::brandingForColor(app::clHighlight);
    if (q7v && app::mainFields().NamaCabang == q7v->NamaCabang)
        dbDivisi->setCurrentText(u"Q7V"_s);
}

// Goes back to the starting state. While m_loaded holds a number, that document is read again from
// the database and unsaved changes are lost; otherwise an empty document is shown.
void TfInventaris::clearTransaction()
{
    // m_drawn is handed to each save and survives a failed one, so that the next try gets it
    // again; a fresh start drops it.
    m_drawn.forget();
    InventarisHeader header;
    std::vector<InventarisLine> lines;
    if (!m_loaded.isEmpty())
        loadInventaris(connection(), m_loaded, m_mode, header, lines);
    header.TglTransaksi = ui::Clock::today();
    showHeader(std::move(header));
    showLines(lines);
    // The header may have brought another kind, so the columns are set again.
    kindChanged();
}

// The header shown; the number box keeps what it holds.
void TfInventaris::showHeader(InventarisHeader header)
{
    // Text still in an entry is committed first, so the number taken over on the next line is the
    // one the box holds.
    m_binder.commitAll();
    header.NoTransaksi = m_header.row().NoTransaksi;
    m_header.set(std::move(header));
}

// Loads the document whose number is in the box, in the current mode. An empty or unknown number
// starts an empty document instead and leaves the number in the box.
void TfInventaris::loadDocument()
{
    dbNoTransaksi->setModified(false);
    m_binder.commitAll();
    m_loaded = m_header.row().NoTransaksi.trimmed().toUpper();
    InventarisHeader header;
    std::vector<InventarisLine> lines;
    if (m_loaded.isEmpty() || !loadInventaris(connection(), m_loaded, m_mode, header, lines)) {
        // Cleared before clearTransaction, which would otherwise try to read that number again.
        m_loaded.clear();
        clearTransaction();
        return;
    }
    // Held while the stored lines go in, so that showing a document neither looks up prices nor
    // queues a split.
    const auto loading = loadingDocument();
    showHeader(std::move(header));
    showLines(lines);
    kindChanged();
}

void TfInventaris::dbNoTransaksiCustomDlg()
{
    TfListInventaris list(this);
    list.Mode = m_mode;
    list.showModal();
    if (list.NoTransaksi.isEmpty())
        return;
    m_header.edit([&](InventarisHeader &h) { h.NoTransaksi = list.NoTransaksi; });
    loadDocument();
}

// Sets the grid's columns for the current kind and mode. The whole list is set each time in the
// same order and the unused columns are hidden, so a column's position does not depend on the
// kind. A SPAREPART issue, for example, shows the vehicle and old serial columns, while a
// SPAREPART receipt hides them and keeps the serial, quantity and price.
void TfInventaris::kindChanged()
{
    using C = ui::Column;
    const QString k = kind();
    const bool issue = m_mode == kKeluar;
    const bool dokumen = k == u"DOKUMEN", kendaraan = k == u"KENDARAAN", inventaris = k == u"INVENTARIS",
               sparepart = k == u"SPAREPART";
    struct Shown {
        C column;
        bool visible;
    };
    const QString serialTitle = sparepart ? u"No. Seri"_s : u"No. Dokumen"_s;
    // An issued document takes its name from its receipt in documentChosen, so the name cannot be
    // typed there.
    const bool nameEditable = !(dokumen && issue);
    std::vector<Shown> shown{
        {C(u"NoItem"_s, u"No"_s, 4), true},
        {C(u"KodeBrg"_s, u"Kode"_s, 10).editable(), !k.isEmpty()},
        {C(u"NamaBrg"_s, u"Nama Inventaris"_s, 24), !k.isEmpty()},
        {C(u"KodeKendaraan"_s, u"KodeKendaraan"_s, 10), dokumen || kendaraan || (sparepart && issue)},
        {C(u"InputNamaKendaraan"_s, u"NamaKendaraan"_s, 16), dokumen || kendaraan || (sparepart && issue)},
        {C(u"InputNoPol"_s, u"NoPol"_s, 10), dokumen || kendaraan || (sparepart && issue)},
        {C(u"KodeInventaris"_s, u"KodeInventaris"_s, 12).editable(), inventaris},
        {C(u"NomorSuratLama"_s, u"No. Seri Lama"_s, 12).editable().choices([this] { return oldSerials(); }),
         sparepart && issue},
        {dokumen && issue
             ? C(u"NomorSurat"_s, serialTitle, 14).editable().choiceRows([this] { return documentChoices(); }, true)
             : C(u"NomorSurat"_s, serialTitle, 14).editable(),
         dokumen || sparepart},
        {C(u"TipeBarang"_s, inventaris ? u"Nama Barang"_s : u"Nama Dokumen"_s, 18).editable(nameEditable),
         dokumen || inventaris},
        {C(u"PenanggungJawab"_s, u"Pemberi"_s, 12).editable(), true},
        {C(u"PemegangInventaris"_s, u"Penerima"_s, 12).editable(), true},
        {C(u"Lokasi"_s, u"Lokasi"_s, 12).editable(), true},
        {C(u"Posisi"_s, u"Detail Tambahan"_s, 14).editable(), true},
        {C(u"Satuan"_s, u"Satuan"_s, 6), inventaris || sparepart},
        {C(u"Jml"_s, u"Jml"_s, 6, u"#,##0.##"_s).editable(), inventaris || sparepart},
        {issue ? C(u"Harga"_s, u"Harga"_s, 12, u"#,##0.##"_s).editable().choiceRows([this] { return priceChoices(); })
               : C(u"Harga"_s, u"Harga"_s, 12, u"#,##0.##"_s).editable(),
         inventaris || sparepart},
        {C(u"Total"_s, u"Total"_s, 14, u"#,##0"_s), inventaris || sparepart},
        {C(u"Keterangan"_s, u"Keterangan"_s, 16).editable(), true},
        {C(u"TglNomorSuratLama"_s, u"TglNomorSuratLama"_s, 10, u"dd/mm/yyyy"_s), sparepart && issue},
    };
    std::vector<C> columns;
    for (const Shown &s : shown)
        columns.push_back(s.column);
    // Hiding goes by position, so it follows once the new columns are in place.
    GridDetail->setColumns(columns);
    for (size_t i = 0; i < shown.size(); ++i)
        GridDetail->view()->setColumnHidden(int(i), !shown[i].visible);
}

// Besides giving the list for the drop-down, this refills m_serialDates, which oldSerialChosen
// reads; that is why a const method casts its constness away.
QStringList TfInventaris::oldSerials() const
{
    // Serial numbers of issue lines of the kind's groups, with their issue date.
    auto &self = const_cast<TfInventaris &>(*this);
    self.m_serialDates.clear();
    const DocumentKind *d = documentKind(kind());
    QString sql = u"SELECT d.NomorSurat, MAX(m.TglTransaksi) AS Tgl FROM tr_inventaris_d d JOIN tr_inventaris_m m"
                  " ON m.NoTransaksi = d.NoTransaksi AND m.Tipe = d.TipeTransaksi"
                  " WHERE d.TipeTransaksi = 'Keluar' AND IFNULL(d.NomorSurat, '') <> ''"_s;
    // A kind unknown to documentKind restricts nothing, and serials of all groups are listed.
    if (d) {
        QStringList quoted;
        for (const QString &g : d->groups)
            quoted << connection().quote(g);
        sql += u" AND d.Kelompok IN ("_s + quoted.join(u',') + u')';
    }
    // A serial issued on 3 January and again on 9 May is listed once, with 9 May as its date.
    db::Query q(connection(), sql + u" GROUP BY d.NomorSurat ORDER BY d.NomorSurat"_s);
    q.open();
    // The leading blank lets the user empty the cell again.
    QStringList serials{QString()};
    for (q.first(); !q.eof(); q.next()) {
        serials << q.field(u"NomorSurat"_s).asString();
        self.m_serialDates[serials.last()] = q.field(u"Tgl"_s).asDate();
    }
    return serials;
}

std::vector<ui::Column::Choice> TfInventaris::documentChoices() const
{
    std::vector<ui::Column::Choice> rows;
    for (const ReceivedDocument &d : receivedDocuments(connection()))
        rows.push_back({d.NomorSurat, d.caption()});
    return rows;
}

// An issue's document takes the name, giver and receiver it was received with.
void TfInventaris::documentChosen()
{
    const QString number = current(QDetail, u"NomorSurat"_s).toString().trimmed();
    if (number.isEmpty() || kind() != u"DOKUMEN")
        return;
    // Upper and lower case count as equal and the first match is taken. A number not among the
    // received documents leaves the line as it was.
    for (const ReceivedDocument &d : receivedDocuments(connection())) {
        if (d.NomorSurat.compare(number, Qt::CaseInsensitive) != 0)
            continue;
        const auto filling = fillingLines();
        QDetail.field(u"TipeBarang"_s).setValue(d.TipeBarang);
        QDetail.field(u"PenanggungJawab"_s).setValue(d.PenanggungJawab);
        QDetail.field(u"PemegangInventaris"_s).setValue(d.PemegangInventaris);
        return;
    }
}

// The price drop-down of an issue line: the oldest open receipt's price.
std::vector<ui::Column::Choice> TfInventaris::priceChoices() const
{
    // Without an open receipt the list is empty, and a price can still be typed.
    const auto price = issuePrice(connection(), currentLine());
    if (!price)
        return {};
    // Trailing zeros are cut and the decimal point becomes a comma: 12.5 is written "12.5000" and
    // ends as "12,5", and 12500 is written "12500.0000" and ends as "12500". The four decimals
    // guarantee a point, so zeros of the whole part are not cut.
    return {{QString::number(price->Harga, 'f', 4).remove(QRegularExpression(u"\\.?0+$"_s)).replace(u'.', u','),
             issuePriceCaption(*price)}};
}

// Fills the line from the item master. It runs from the field event for a typed code and is called
// directly after a pick, where the event is held back.
void TfInventaris::itemEntered()
{
    const QString code = current(QDetail, u"KodeBrg"_s).toString().trimmed().toUpper();
    if (code.isEmpty())
        return;
    db::Query q(connection(), u"SELECT * FROM tm_inventaris WHERE KodeBrg = :kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    if (q.isEmpty())
        return;   // an unknown code changes nothing
    {
        const auto filling = fillingLines();
        QDetail.field(u"KodeBrg"_s).setValue(q.field(u"KodeBrg"_s).asString());
        QDetail.field(u"NamaBrg"_s).setValue(q.field(u"NamaBrg"_s).asString());
        QDetail.field(u"Kelompok"_s).setValue(q.field(u"Kelompok"_s).asString());
        QDetail.field(u"Satuan"_s).setValue(q.field(u"Satuan"_s).asString());
        QDetail.field(u"StdUmur"_s).setValue(q.field(u"StandarUmur"_s).asInteger());
        // Quantity, price and price mark belonged to the item entered before, so the line starts
        // again at 1 and 0 with no typed price.
        QDetail.field(u"Jml"_s).setValue(1.0);
        QDetail.field(u"Harga"_s).setValue(0.0);
        QDetail.field(kPriceTyped).setValue(false);
    }
    // With no open receipt the price of 0 just set stays, so nothing needs zeroing.
    if (m_mode == kKeluar)
        lookUpIssuePrice(false);
}

// Sets the price of the open receipt that issuePrice finds for the line. When there is none,
// `zeroWhenNone` decides: true drops a price that belonged to the former number or vehicle, false
// leaves the price and its typed mark alone.
void TfInventaris::lookUpIssuePrice(bool zeroWhenNone)
{
    const auto price = issuePrice(connection(), currentLine());
    const auto filling = fillingLines();
    if (price)
        QDetail.field(u"Harga"_s).setValue(price->Harga);
    else if (zeroWhenNone)
        QDetail.field(u"Harga"_s).setValue(0.0);
    if (price || zeroWhenNone)
        QDetail.field(kPriceTyped).setValue(false);
}

// Queues one split for the next turn of the event loop. Several posts before then share it, since
// the pending flag turns the later calls away. The call is bound to this form, so Qt drops it if
// the form is destroyed first.
void TfInventaris::showIssueLinesSoon()
{
    if (m_issueLinesPending)
        return;
    m_issueLinesPending = true;
    // After the grid has finished writing the cell.
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before the run, so a later post can queue another pass whatever becomes of this
        // one.
        m_issueLinesPending = false;
        ui::runGuarded([this] { showIssueLines(); });
    }, Qt::QueuedConnection);
}

// An issue's lines as the save will store them: each line taken from its
// open receipts oldest first, one line per receipt at its price, what none
// covers at the typed price or 0.
void TfInventaris::showIssueLines()
{
    // Time has passed since the post that queued this, so the state is tested again. A line now
    // being edited must be left alone, because showLines would cancel the edit and replace the
    // whole table.
    if (m_mode != kKeluar || QDetail.state() != db::Dataset::State::Browse || isFilling() || isLoading())
        return;
    std::vector<InventarisLine> coded, blank;
    // For each grid row its index in `coded`, or -1 for a row without an item code. Those rows
    // take no part in the split and are put back at the end.
    std::vector<int> codedRow(size_t(QDetail.recordCount()), -1);
    for (int r = 0; r < QDetail.recordCount(); ++r) {
        InventarisLine l = lineAt(r);
        if (l.KodeBrg.isEmpty()) {
            blank.push_back(l);
        } else {
            codedRow[size_t(r)] = int(coded.size());
            coded.push_back(l);
        }
    }
    std::vector<int> from;
    // `from` receives, for each resulting line, the index of the coded line it came from; the
    // search for the current line below depends on it.
    std::vector<InventarisLine> shown = issueLines(connection(), coded, m_edit ? m_loaded : QString(), &from);
    // Quantities and prices are floating point and compared with a small tolerance. A missing
    // price differs from a price of 0, so a line that only gains a price still counts as changed.
    const auto same = [](const InventarisLine &a, const InventarisLine &b) {
        return std::abs(a.Jml - b.Jml) < 1e-9 && a.Harga.has_value() == b.Harga.has_value()
               && std::abs(a.Harga.value_or(0) - b.Harga.value_or(0)) < 1e-9;
    };
    // When the split changes nothing the grid is left untouched, cursor included.
    if (shown.size() == coded.size() && std::equal(shown.begin(), shown.end(), coded.begin(), same))
        return;
    // The current line stays current (its first part).
    const int row = QDetail.isEmpty() ? -1 : QDetail.recNo();
    // Rows A, blank and B give codedRow {0, -1, 1}; if A splits in two, `from` is {0, 0, 1}. With
    // B current, the first 1 in `from` stands at 2, so the target is row 2. With the blank row
    // current, the target is the 3 split lines plus the 0 blanks before it, row 3. This counts on
    // `shown` not yet holding the blank rows, so it comes before they are appended.
    int target = row;
    if (row >= 0 && codedRow[size_t(row)] >= 0)
        target = int(std::find(from.begin(), from.end(), codedRow[size_t(row)]) - from.begin());
    else if (row >= 0)
        target = int(shown.size()) + int(std::count_if(codedRow.begin(), codedRow.begin() + row, [](int c) { return c < 0; }));
    const int column = GridDetail->view()->currentIndex().column();
    shown.insert(shown.end(), blank.begin(), blank.end());
    // Splitting adds lines and blank rows move to the end, so the numbers are given again from 1.
    int n = 0;
    for (InventarisLine &l : shown)
        l.NoItem = ++n;
    showLines(shown);
    // showLines leaves the first record current, so the user's row is restored here, and then the
    // cell in the column noted before the table was rebuilt.
    if (target >= 0 && target < QDetail.recordCount()) {
        QDetail.moveTo(target);
        if (column >= 0)
            GridDetail->view()->setCurrentIndex(GridDetail->model()->index(target, column));
    }
}

// Takes the date on which the old serial was last issued and works out its age today, then lets
// checkLine judge the line.
void TfInventaris::oldSerialChosen()
{
    const QString serial = current(QDetail, u"NomorSuratLama"_s).toString().trimmed();
    if (serial.isEmpty())
        return;
    // The dates were cached when the drop-down was last filled. A serial that is typed without
    // opening it may be missing, so the list is read once more before it counts as unknown.
    if (m_serialDates.find(serial) == m_serialDates.end())
        oldSerials();
    const auto found = m_serialDates.find(serial);
    if (found == m_serialDates.end())
        return;
    {
        const auto filling = fillingLines();
        QDetail.field(u"TglNomorSuratLama"_s).setValue(found->second);
        QDetail.field(u"UmurGanti"_s).setValue(replacementAge(found->second, ui::Clock::today()));
    }
    // Read only after the date and age are set, so the check sees them.
    InventarisLine l = currentLine();
    const LineCheck check = checkLine(l, kind(), m_mode);
    if (!check.warning.isEmpty())
        ui::Dialogs::warning(check.warning);   // the line is still accepted
}

// Reads a row by its index without moving the current record; currentLine does the same for the
// line at hand.
InventarisLine TfInventaris::lineAt(int row) const
{
    InventarisLine l;
    InventarisD().readRow(QDetail, row, l);
    l.priceTyped = QDetail.cell(row, QDetail.fieldIndex(kPriceTyped)).toBool();
    return l;
}

InventarisLine TfInventaris::currentLine() const
{
    InventarisLine l = InventarisD().read(QDetail);
    l.priceTyped = current(QDetail, kPriceTyped).toBool();
    return l;
}

// Runs on each post, including those showLines makes, as its hook has no test for filling. Loaded
// and split lines therefore have their totals worked out here too.
void TfInventaris::beforePost()
{
    // The grid stores every cell as it is typed: the line is completed here,
    // and checked whole when the document is saved.
    InventarisLine l = currentLine();
    settleQuantity(l);
    const auto filling = fillingLines();
    if (l.Jml != db::values::toFloat(current(QDetail, u"Jml"_s)))
        QDetail.field(u"Jml"_s).setValue(l.Jml);
    numberLine(QDetail, u"NoItem"_s);
    // Taken from the settled line, so the total matches the quantity that is stored with it.
    QDetail.field(u"Total"_s).setValue(l.total());
}

// The lines handed to the save. Rows without an item code are left out.
std::vector<InventarisLine> TfInventaris::gridLines() const
{
    std::vector<InventarisLine> lines;
    for (int r = 0; r < QDetail.recordCount(); ++r) {
        InventarisLine l = lineAt(r);
        if (!l.KodeBrg.isEmpty())
            lines.push_back(l);
    }
    return lines;
}

// Replaces all lines. An edit in progress is dropped, and the guard is held until the last post so
// that none of them queues a split.
void TfInventaris::showLines(const std::vector<InventarisLine> &lines)
{
    QDetail.cancel();
    QDetail.clear();
    const auto filling = fillingLines();
    for (const InventarisLine &l : lines) {
        QDetail.append();
        InventarisD().write(l, QDetail);
        QDetail.field(kPriceTyped).setValue(l.priceTyped);
        QDetail.post();
    }
    if (!QDetail.isEmpty())
        QDetail.first();
}

void TfInventaris::dbKodeBrgCustomDlg()
{
    TfListBarangInventaris list(this);
    list.Jenis = kind();
    list.showModal();
    if (!list.Pilih || list.KodeBrg.isEmpty())
        return;
    {
        // Under the guard, setting the code does not start itemEntered through the field event; it
        // is called once below, after the block has released the guard.
        const auto filling = fillingLines();
        lineForPick(QDetail, u"KodeBrg"_s);
        QDetail.field(u"KodeBrg"_s).setValue(list.KodeBrg);
    }
    itemEntered();
    // The grid shows the line once it is stored, as a code typed into the cell is.
    QDetail.post();
}

void TfInventaris::dbKodeKendaraanCustomDlg()
{
    TfListKendaraan list(this);
    list.showModal();
    if (!list.Pilih)
        return;
    {
        const auto filling = fillingLines();
        // In Browse state no line is open for writing: an empty grid gets a new line, otherwise
        // the current one is opened. A line already being entered takes the vehicle as it is.
        if (QDetail.state() == db::Dataset::State::Browse) {
            if (QDetail.isEmpty())
                QDetail.append();
            else
                QDetail.edit();
        }
        QDetail.field(u"KodeKendaraan"_s).setValue(list.KodeKendaraan);
        QDetail.field(u"InputNoPol"_s).setValue(list.NoPol);
        QDetail.field(u"InputNamaKendaraan"_s).setValue(list.NamaKendaraan);
    }
    // The field event has no branch for the vehicle, so the price is looked up here. It becomes 0
    // when no open receipt fits the line.
    if (m_mode == kKeluar)
        lookUpIssuePrice(true);
}

// Posts the line being typed, saves header and lines, and shows the outcome. After a success a new
// document's form is emptied, while an edited one is read again, since m_loaded still holds its
// number.
void TfInventaris::btnSimpanClick()
{
    postPendingLine(QDetail, u"KodeBrg"_s);
    InventarisHeader header = m_header.row();
    // A stored document is saved under the number it was loaded by.
    header.NoTransaksi = m_edit ? m_loaded : QString();
    header.TipeBarang = header.TipeBarang.trimmed().toUpper();
    // Keeps a second click from starting another save while this one runs; both ways out switch
    // the button on again.
    btnSimpan->setEnabled(false);
    app::DocumentSaveResult result;
    try {
        result = saveInventaris(connection(), header, gridLines(), {m_mode, m_edit}, &m_drawn);
    } catch (...) {
        btnSimpan->setEnabled(true);
        throw;   // shown by the guard; the entries stay for correction
    }
    btnSimpan->setEnabled(true);
    // Tells showOutcome which entry belongs to which kind of refusal. A refused field other than
    // Divisi leads to the kind box.
    const bool saved = showOutcome(
        result, OutcomeEntries{.number = dbNoTransaksi,
                               .grid = GridDetail,
                               .field = [this](const QString &f) -> QWidget * {
                                   return f == u"Divisi" ? static_cast<QWidget *>(dbDivisi) : dbTipeBrg;
                               },
                               .line = [this](int line) { QDetail.moveTo(line); },
                               .date = dbTglTransaksi});
    if (!saved) {
        if (result.outcome == app::DocumentSaveResult::Invalid && result.field == u"Divisi")
            dbDivisi->showPopup();
        return;
    }
    if (!result.storedBefore)
        ui::Dialogs::information(result.message);
    // Kept for printing, since clearTransaction takes the new document off the screen.
    m_lastSaved = result.number;
    clearTransaction();
    presetDivision();
}

// On a new document nothing is stored yet, so only the form changes. On a stored one
// deleteInventaris gets the current line's number, asks through the callback and reports whether
// the header went as well.
void TfInventaris::btnHapusClick()
{
    if (!m_edit) {
        // A new document: the date's period is checked, the rest stays in the form.
        app::cekTglPosting(connection(), m_header.row().TglTransaksi);
        // With one line or none the entry is emptied without a question; with more, only the
        // current line goes, after the question.
        if (QDetail.recordCount() < 2) {
            showLines({});
            m_header.edit([](InventarisHeader &h) {
                h.TipeBarang.clear();
                h.Divisi.clear();
            });
            return;
        }
        removeLineAsked(QDetail, u"Hapus item ini"_s);
        return;
    }
    if (m_loaded.isEmpty())
        return;
    // 0 stands for a document shown without lines.
    const int item = QDetail.isEmpty() ? 0 : int(QDetail.field(u"NoItem"_s).asInteger());
    const app::DocumentDeleteResult result = deleteInventaris(
        connection(), m_loaded, m_mode, item, [](const QString &q) { return ui::Dialogs::confirm(q, {}, ui::Buttons::OkCancel); });
    if (result.outcome != app::DocumentDeleteResult::Deleted)
        return;
    ui::Dialogs::information(result.message);
    // With the header gone there is nothing left to read again, so clearTransaction must find no
    // number. Otherwise it reloads the document without the deleted line.
    if (result.headerDeleted)
        m_loaded.clear();
    clearTransaction();
}

void TfInventaris::btnCetakClick()
{
    // Prints what is stored, not what is on screen: the loaded document, or on a new-document form
    // the one saved last. Before the first save there is no number and nothing happens.
    const QString number = m_edit ? m_loaded : m_lastSaved;
    if (number.isEmpty())
        return;
    printHandover(connection(), number, m_mode);
}

} // namespace assets
