/*
 * Edits one payment in memory and stores it through the payment functions of this namespace.
 * QMaster holds the header, QScr the documents being paid and QDetail the means of payment; hooks
 * on the two line sets keep m_totals in step, and showTotals() copies the sums to the header. Each
 * line keeps its last posted amount in OldNilai, so a later post moves the totals by the
 * difference. Loading runs under fillingLines(), where the post hooks leave the totals alone and
 * the caller sets them. A save posts pending lines, checks, draws a number for a new payment and
 * writes.
 */
#include "trade/PaymentForm.h"

#include "app/Context.h"
#include "app/DocumentScript.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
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

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trade {

namespace {

using app::mainFields;

// The allocations' and means' sums as the header shows them.
const db::Mapping<PaymentTotals> &shownTotals()
{
    static const db::Mapping<PaymentTotals> m({
        {u"TotalScr"_s, &PaymentTotals::TotalScr},
        {u"TotalDetail"_s, &PaymentTotals::TotalDetail},
    });
    return m;
}

// The partner in the header: its code under the side's column.
db::Mapping<PaymentPartner> partnerFields(const QString &partnerField)
{
    // Built anew on each call, unlike the static mapping above, because the code's column name
    // depends on the side.
    return db::Mapping<PaymentPartner>({
        {partnerField, &PaymentPartner::code},
        {u"NamaCust"_s, &PaymentPartner::name},
        {u"Alamat"_s, &PaymentPartner::address},
        {u"Kota"_s, &PaymentPartner::city},
    });
}

db::Currency currentMoney(const db::MemTable &table, const QString &field)
{
    return db::values::toCurrency(app::DocumentForm::current(table, field));
}

using app::workDate;

} // namespace

QString PaymentForm::documentRefusal(const QString &)
{
    // An empty text lets takeInvoice() go on with the document; any other text is shown there and
    // the document is not taken.
    return {};
}

db::Currency PaymentForm::documentOpenAmount(const QString &, db::Currency listSisa)
{
    // The amount returned becomes the line's Sisa, which scrBeforePost() hands to the limit check.
    // Here it is simply the amount the pick list gave.
    return listSisa;
}

PaymentForm::PaymentForm(const PaymentFormSide &formSide, QWidget *parent)
    : app::DocumentForm(parent), m_form(formSide), m_side(formSide.side())
{
    setOpenMaximized(true);
    using db::FieldType;
    // The working header has the stored header's columns, followed by partner and total columns
    // kept for display. The date column is made a plain Date whatever type the table declares;
    // document() turns it back into a date with a time.
    for (const db::Column &c : m_side.header().columns())
        QMaster.addField(c.name, c.name == m_side.dateField ? FieldType::Date : c.type);
    for (const char *f : {"NamaCust", "Alamat", "Kota"})
        QMaster.addField(QString::fromLatin1(f), FieldType::String);
    for (const char *f : {"TotalScr", "TotalDetail", "Selisih"})
        QMaster.addField(QString::fromLatin1(f), FieldType::Currency);
    // Both line sets take their table's columns and add the working amounts. SavedNilai stays null
    // on a line that was not loaded from a stored payment, and the line delete buttons and
    // takeInvoice() rely on that null.
    for (db::MemTable *set : {&QScr, &QDetail}) {
        const db::Table &table = set == &QScr ? static_cast<const db::Table &>(m_side.allocations()) : m_side.means();
        for (const db::Column &c : table.columns())
            set->addField(c.name, c.name == u"TglJT" ? FieldType::Date : c.type);
        // Sisa is not read from the allocation table: openPayment() joins it from the document,
        // and takeInvoice() sets it for a newly chosen one.
        if (set == &QScr)
            set->addField(u"Sisa"_s, FieldType::Currency);
        for (const char *f : {"Total", "OldNilai", "SavedNilai"})
            set->addField(QString::fromLatin1(f), FieldType::Currency);
    }
    QScr.beforePost = [this](db::MemTable &) { scrBeforePost(); };
    QScr.afterPost = [this](db::MemTable &) { scrAfterPost(); };
    QScr.beforeDelete = [this](db::MemTable &) {
        // Taken off before the delete, while the row is still the current one; afterwards the
        // field would no longer be that row's.
        m_totals.TotalScr -= currentMoney(QScr, u"OldNilai"_s);
    };
    QScr.afterDelete = [this](db::MemTable &) { showTotals(); };
    QDetail.beforePost = [this](db::MemTable &) { detailBeforePost(); };
    QDetail.afterPost = [this](db::MemTable &) { showTotals(); };
    QDetail.beforeDelete = [this](db::MemTable &) {
        m_totals.TotalDetail -= currentMoney(QDetail, u"OldNilai"_s);
    };
    QDetail.afterDelete = [this](db::MemTable &) { showTotals(); };
    // The fields and hooks are in place before build() attaches boxes and grids to the sets.
    // emptyPayment() comes last because it clears the number box that build() creates.
    build();
    emptyPayment();
}

PaymentForm::~PaymentForm()
{
    // The grids are child widgets and are deleted after this body has run, so they are detached
    // before the line sets go.
    GridScrBayarJual->setDataset(nullptr);
    GridDetil->setDataset(nullptr);
}

void PaymentForm::build()
{
    setObjectName(m_form.objectName);
    setWindowTitle(m_form.title);
    LblForm = ui::heading(this, u"LblForm"_s);

    ui::FieldGrid customer, trans;
    ui::FieldRows rows(this, m_binder);
    // Each into() sends the rows added after it to that group, so moving a box across such a call
    // moves it to the other group on screen.
    rows.into(customer);
    // A partner is chosen with F2 or typed; a typed code is looked up when the box is left.
    // The box is typed into, as every code box of the field rows is (Enter and Esc
    // reach it in the tab order); the look-up takes only a partner the list offers.
    btnKodeCust = ui::button(this, u"..."_s, m_form.partnerButton, [this] { dbKodeCustCustomDlg(); });
    dbKodeCust = rows.add<QLineEdit>(u"Kode"_s, m_form.partnerBox,
                                     {.field = m_side.partnerField,
                                      .width = 11,
                                      .capitals = true,
                                      .length = 10,
                                      .leave = [this] { dbKodeCustExit(); },
                                      .beside = {btnKodeCust, new QLabel(u"F2"_s, this)}});
    rows.follow(btnKodeCust);
    dbNamaCust = rows.add<QLineEdit>(u"Nama"_s, u"dbNamaCust"_s, {.field = u"NamaCust"_s, .width = 40, .readOnly = true});
    dbAlamat = rows.add<QLineEdit>(u"Alamat"_s, u"dbAlamat"_s, {.field = u"Alamat"_s, .width = 40, .readOnly = true});
    dbKota = rows.add<QLineEdit>(u"Kota"_s, u"dbKota"_s, {.field = u"Kota"_s, .width = 25, .readOnly = true});

    rows.into(trans);
    btnNoBayarJ = ui::button(this, u"..."_s, m_form.numberButton, [this] { dbNoBayarJCustomDlg(); });
    lblF1 = new QLabel(u"F1"_s, this);
    // This box is bound to no header field: its text is a number to open, and Enter opens it.
    // openPayment() then puts the stored number back into it.
    dbNoBayarJ = rows.add<QLineEdit>(u"No. Pembayaran*"_s, m_form.numberBox,
                                     {.width = 12,
                                      .capitals = true,
                                      .length = 11,
                                      .enter = [this] { openPayment(dbNoBayarJ->text().trimmed()); },
                                      .beside = {btnNoBayarJ, lblF1}});
    rows.follow(btnNoBayarJ);
    dbTransBayarJ = ui::make<QLabel>(this, m_form.numberCode);
    trans.row(u"Kode *"_s, dbTransBayarJ);
    dbTglBayarJ = rows.add<ui::DateEdit>(u"Tanggal"_s, m_form.dateBox, {.field = m_side.dateField});
    cbBayarOtomatis = rows.check(u"Insert Pembayaran Otomatis"_s, u"cbBayarOtomatis"_s);

    auto *top = new QHBoxLayout;
    top->addWidget(ui::group(this, m_form.partnerWord, customer.layout()));
    top->addWidget(ui::group(this, u"Transaksi"_s, trans.layout()));
    top->addStretch(1);

    dbKeterangan = m_binder.bind(ui::make<QLineEdit>(this, u"dbKeterangan"_s), u"Keterangan"_s);
    ui::limitLength(dbKeterangan, 200);
    ui::fitWidth(dbKeterangan, 50);
    dbSelisih = ui::readOnly(m_binder.bind(ui::make<QLineEdit>(this, u"dbSelisih"_s), u"Selisih"_s, ui::Format::Money));
    ui::fitWidth(dbSelisih, 16);
    auto *legend = new QHBoxLayout;
    legend->addWidget(new QLabel(u"F3 : Nota "_s + m_form.documentWord + u"   F4 : Kode Bayar"_s, this));
    legend->addSpacing(20);
    legend->addWidget(new QLabel(u"Keterangan :"_s, this));
    legend->addWidget(dbKeterangan);
    legend->addWidget(new QLabel(u"Selisih :"_s, this));
    legend->addWidget(dbSelisih);
    legend->addStretch(1);

    using C = ui::Column;
    GridScrBayarJual = ui::make<ui::DbGrid>(this, m_form.allocationGrid);
    GridScrBayarJual->setDataset(&QScr);
    // Nilai is the one column typed into here. The document's code and number come from the pick
    // list through takeInvoice(), which sets Sisa with them.
    GridScrBayarJual->setColumns({C(m_side.allocationItem, u"No"_s, 4),
                                  C(m_side.documentCode, u"Trans"_s, 5).grouped(m_form.documentGroup),
                                  C(m_side.documentNumber, u"Nomor"_s, 14).grouped(m_form.documentGroup),
                                  C(u"Nilai"_s, u"Nilai Bayar"_s, 15, u"#,##0.00"_s).editable(),
                                  C(u"Sisa"_s, u"Sisa Bayar"_s, 15, u"#,##0.00"_s),
                                  C(u"Total"_s, u"Total"_s, 15, u"#,##0.00"_s)});
    GridScrBayarJual->setFooterSum(u"Total"_s);
    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&QDetail);
    // The choices are given as functions because both lists are still empty when the grid is
    // built; readLookups() fills them when the form is shown.
    GridDetil->setColumns({C(m_side.meansItem, u"No"_s, 4),
                           C(u"KodeByr"_s, u"Kode Byr"_s, 10).editable().choices([this] { return m_payCodes; }),
                           C(u"Nilai"_s, u"Nilai"_s, 15, u"#,##0.00"_s).editable(),
                           C(u"NoBG"_s, u"NoBg"_s, 14).editable().grouped(u"BG"_s),
                           C(u"Bank"_s, u"Bank"_s, 12).editable().grouped(u"BG"_s).choices([this] { return m_banks; }),
                           C(u"TglJT"_s, u"TglJT"_s, 11, u"dd/mm/yyyy"_s).editable().grouped(u"BG"_s),
                           C(u"Total"_s, u"Total"_s, 15, u"#,##0.00"_s)});
    GridDetil->setFooterSum(u"Total"_s);
    GridScrBayarJual->limitTo(m_side.allocations());
    GridDetil->limitTo(m_side.means());
    for (ui::DbGrid *grid : {GridScrBayarJual, GridDetil})
        connect(grid, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::error(message); });

    btnSimpan = ui::button(this, u"Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Nota"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnHapusAll = ui::button(this, u"Hapus Semua"_s, u"btnHapusAll"_s, [this] { btnHapusAllClick(); });
    XPButton1 = ui::button(this, u"&K. Bayar"_s, u"XPButton1"_s, [this] { XPButton1Click(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblForm);
    layout->addLayout(top);
    layout->addLayout(legend);
    layout->addWidget(GridScrBayarJual, 1);
    layout->addWidget(GridDetil, 1);
    layout->addLayout(ui::buttonBar({btnSimpan, btnHapus, btnHapusAll, XPButton1, btnKeluar}));

    keys().bindButtons();
    // The number box is visible in edit mode alone, so F1 does nothing while a new payment is
    // entered. F2 is held back the same way by the locked partner box.
    keys().bind(Qt::Key_F1, [this] { if (dbNoBayarJ->isVisible()) dbNoBayarJCustomDlg(); });
    keys().bind(Qt::Key_F2, [this] { if (dbKodeCust->isEnabled()) dbKodeCustCustomDlg(); });
    keys().bind(Qt::Key_F3, [this] { dbNoJualCustomDlg(); });
    keys().bind(Qt::Key_F4, [this] { dbKodeBayarDropDown(); });
    keys().bind(Qt::Key_Insert, [this] { newAllocationLine(); }, GridScrBayarJual);
    keys().bind(Qt::Key_Down,
                [this] {
                    // recNo() counts from 0: with three lines the last is 2, and Down there starts
                    // a new line instead of moving.
                    if (QScr.isEmpty() || QScr.recNo() == QScr.recordCount() - 1)
                        newAllocationLine();
                    else
                        QScr.moveTo(QScr.recNo() + 1);
                },
                GridScrBayarJual);
    keys().bind(Qt::Key_F8, [] {});
    keys().bind(Qt::Key_F9, [this] { btnSimpanClick(); });
    keys().keepEnter(GridScrBayarJual);
    keys().keepEnter(GridDetil);
}

void PaymentForm::readLookups()
{
    // Means not marked visible are left out. The first code left is also the default for lines the
    // form makes itself, and value(0) gives an empty text when the list is empty.
    m_payCodes.clear();
    for (const app::SetupTable::Row &means : app::SetupTable(connection()).groupRows(m_side.meansGroup))
        if (means.visible == u"Y")
            m_payCodes << means.text;
    // The accounts are those of the work date's year, so the choices can change when the form is
    // shown in another year.
    db::Query banks(connection(), u"SELECT Kode_perk FROM mperkiraan WHERE sub_perk='true' AND kode_perk LIKE '111%'"
                                  u" AND tahun=:Tahun ORDER BY Kode_perk"_s);
    banks.bind(u"Tahun"_s, workDate().toString(u"yyyy"_s));
    banks.open();
    // The list starts with an empty entry, so a line can be set back to having no bank.
    m_banks = QStringList{QString()};
    for (banks.first(); !banks.eof(); banks.next())
        m_banks << banks.field(u"Kode_perk"_s).asString();
    const QStringList code = app::SetupTable(connection()).list(m_side.codeGroup);
    // Only the first code of the group is used; it is passed on when a number is drawn and when a
    // payment is deleted. An empty group leaves it empty.
    m_code = code.isEmpty() ? QString() : code.first();
    dbTransBayarJ->setText(m_code);
}

void PaymentForm::FormShow()
{
    readLookups();
    // Edit mode starts at the payment number and locks the partner, which comes from the stored
    // payment. A new payment hides the number and starts at the partner, with automatic means
    // lines switched on.
    const bool edit = editMode();
    cbBayarOtomatis->setChecked(!edit);
    btnHapus->setVisible(true);
    LblForm->setText(edit ? u"Edit "_s + m_form.caption : m_form.caption);
    dbNoBayarJ->setVisible(edit);
    btnNoBayarJ->setVisible(edit);
    lblF1->setVisible(edit);
    dbKodeCust->setEnabled(!edit);
    btnKodeCust->setEnabled(!edit);
    emptyPayment();
    // emptyPayment() has just replaced the header row, so the default date must be written after
    // it. In edit mode the date comes with the payment that is opened.
    if (!edit)
        QMaster.field(m_side.dateField).setValue(workDate());
    (edit ? static_cast<QWidget *>(dbNoBayarJ) : static_cast<QWidget *>(dbKodeCust))->setFocus();
}

void PaymentForm::emptyLines()
{
    {
        // While this guard lives, the post hooks neither check limits nor count amounts. It ends
        // with the block, so later typing is counted again.
        const auto filling = fillingLines();
        for (db::MemTable *set : {&QScr, &QDetail}) {
            set->cancel();
            set->clear();
        }
    }
    // Reset after the sets are cleared, not before: the delete hooks take amounts off the totals
    // without asking whether lines are being filled.
    m_totals = trade::PaymentTotals();
    showTotals();
}

void PaymentForm::emptyPayment()
{
    QMaster.cancel();
    QMaster.clear();
    // The bound boxes and showTotals() need a header row to work on, so a fresh one is appended
    // before emptyLines() writes the zero totals into it.
    QMaster.append();
    // With no accepted code remembered, the next code typed counts as a change and is looked up.
    m_partnerCode.clear();
    emptyLines();
    dbNoBayarJ->clear();
}

void PaymentForm::showTotals()
{
    // The header shows copies of the sums, so code that assigns m_totals directly must call this
    // afterwards or the old figures stay on screen.
    shownTotals().write(m_totals, QMaster);
    QMaster.field(u"Selisih"_s).setValue(m_totals.selisih());
}

void PaymentForm::scrBeforePost()
{
    // Each line is booked in IDR at rate 1, which is why Total below is simply Nilai.
    QScr.field(u"Valas"_s).setValue(u"IDR"_s);
    QScr.field(u"ExRate"_s).setValue(db::Currency::fromInteger(1));
    const db::Currency nilai = currentMoney(QScr, u"Nilai"_s);
    if (!isFilling()) {
        // A line that was never stored passes no saved amount, which is different from a saved
        // amount of zero. When the check refuses, the throw keeps the line from being posted and
        // no total has moved yet.
        const QVariant saved = current(QScr, u"SavedNilai"_s);
        const db::Currency sisa = currentMoney(QScr, u"Sisa"_s);
        if (trade::overAllocated(nilai, saved.isNull() ? std::nullopt : std::optional(db::values::toCurrency(saved)), sisa))
            throw platform::Error(trade::overAllocationMessage(m_side, sisa));
    }
    // A line without a number gets its place plus one. A negative recNo() is lifted to 0, so -1
    // gives 1 and 2 gives 3.
    if (db::values::toInteger(current(QScr, m_side.allocationItem)) == 0)
        QScr.field(m_side.allocationItem).setValue(std::max(QScr.recNo(), 0) + 1);
    QScr.field(u"Total"_s).setValue(nilai);
    // A new line left before a document was chosen moves no total (the save drops it).
    const bool blank = current(QScr, m_side.documentNumber).toString().trimmed().isEmpty();
    if (!isFilling() && !blank) {
        // Only the change is counted: with a total of 500, a line going from 100 to 150 gives 500
        // - 100 + 150 = 550.
        m_totals.TotalScr = m_totals.TotalScr - currentMoney(QScr, u"OldNilai"_s) + nilai;
        // The means line is left to scrAfterPost(), since this post is still under way. Loaded and
        // blank lines do not set the flag, so they bring no automatic means line.
        m_autoPending = true;
    }
    // Posting the line again with the same amount now takes off and adds the same figure, leaving
    // the total as it is.
    QScr.field(u"OldNilai"_s).setValue(nilai);
}

void PaymentForm::scrAfterPost()
{
    showTotals();
    if (!m_autoPending)
        return;
    // Lowered before anything else is posted, so one change of an allocation leads to one means
    // line at most.
    m_autoPending = false;
    const std::optional<db::Currency> means = trade::automaticMeans(cbBayarOtomatis->isChecked(), m_totals);
    if (!means)
        return;
    QDetail.append();
    QDetail.field(u"KodeByr"_s).setValue(m_payCodes.value(0));
    QDetail.field(u"Nilai"_s).setValue(*means);
    // The line has counted nothing so far. From zero, detailBeforePost() adds the whole amount to
    // TotalDetail, and the afterPost hook shows the new sums.
    QDetail.field(u"OldNilai"_s).setValue(db::Currency());
    QDetail.post();
}

void PaymentForm::detailBeforePost()
{
    QDetail.field(u"Valas"_s).setValue(u"IDR"_s);
    QDetail.field(u"ExRate"_s).setValue(db::Currency::fromInteger(1));
    if (db::values::toInteger(current(QDetail, m_side.meansItem)) == 0)
        QDetail.field(m_side.meansItem).setValue(std::max(QDetail.recNo(), 0) + 1);
    const db::Currency nilai = currentMoney(QDetail, u"Nilai"_s);
    QDetail.field(u"Total"_s).setValue(nilai);
    // Means have no limit check here; outside loading, each post moves TotalDetail by the change
    // in the line's amount.
    if (!isFilling())
        m_totals.TotalDetail = m_totals.TotalDetail - currentMoney(QDetail, u"OldNilai"_s) + nilai;
    QDetail.field(u"OldNilai"_s).setValue(nilai);
}

void PaymentForm::dbNoBayarJCustomDlg()
{
    if (!editMode())
        return;
    const QString chosen = choosePayment();
    if (chosen.isEmpty())
        return;
    // The form is emptied before the payment is opened, so if the question in openPayment() is
    // declined, no earlier payment is left on screen beside the choice.
    emptyPayment();
    dbNoBayarJ->setText(chosen);
    openPayment(chosen);
}

void PaymentForm::openPayment(const QString &number, bool ask)
{
    if (number.trimmed().isEmpty())
        return;
    // The left join lets a payment open even when its partner's row no longer exists; it then
    // shows no name or address.
    db::Query head(connection(), u"Select a.*, b.%1 as namapartner, b.Alamat, b.Kota from %2 a"
                                 u" left join %3 b on b.%4=a.%4 where a.%5=:No"_s.arg(
                                     m_side.partnerName, m_side.headerTable, m_side.partnerTable, m_side.partnerField,
                                     m_side.numberField));
    head.bind(u"No"_s, number);
    head.open();
    if (head.isEmpty()) {
        dbNoBayarJ->clear();
        ui::Dialogs::message(u"No Bayar tidak ada!"_s);
        return;
    }
    // From here on the number is used as the table spells it, not as it was typed.
    const QString stored = head.field(m_side.numberField).asString();
    // btnSimpanClick() passes `ask` as false to reload the payment it has just written without a
    // question.
    if (ask && !ui::Dialogs::confirm(u"Edit No Pembayaran "_s + stored + u"..?"_s)) {
        dbNoBayarJ->clear();
        return;
    }
    // The payment on screen is dropped only now. A number that is not found, or a declined
    // question, has cleared the number box and left the rest alone.
    emptyPayment();
    dbNoBayarJ->setText(stored);
    for (const db::Column &c : m_side.header().columns())
        QMaster.field(c.name).setValue(c.name == m_side.dateField ? QVariant(head.field(c.name).asDate())
                                                                  : head.field(c.name).value());
    // Must match the code in the header; otherwise dbKodeCustExit() would take the loaded code for
    // a newly typed one.
    m_partnerCode = head.field(m_side.partnerField).asString();
    QMaster.field(u"NamaCust"_s).setValue(head.field(u"namapartner"_s).asString());
    QMaster.field(u"Alamat"_s).setValue(head.field(u"Alamat"_s).asString());
    QMaster.field(u"Kota"_s).setValue(head.field(u"Kota"_s).asString());

    // Holds to the end of the method. The stored lines are posted without limit check or counting,
    // and load() adds up the sums itself.
    const auto filling = fillingLines();
    auto load = [&](db::MemTable &set, const QString &sql, const QString &item) {
        db::Query q(connection(), sql);
        q.bind(u"No"_s, stored);
        q.open();
        db::Currency sum;
        for (q.first(); !q.eof(); q.next()) {
            set.append();
            // Columns are matched by name, and those the working set does not have are passed
            // over.
            for (int f = 0; f < q.fieldCount(); ++f)
                if (set.fieldIndex(q.fieldName(f)) >= 0)
                    set.field(q.fieldName(f)).setValue(q.field(q.fieldName(f)).value());
            const db::Currency nilai = q.field(u"Nilai"_s).asCurrency();
            set.field(u"OldNilai"_s).setValue(nilai);
            // Marks the line as stored: the line delete buttons now refuse it, and the limit check
            // is given the amount it already had.
            set.field(u"SavedNilai"_s).setValue(nilai);
            set.field(u"Total"_s).setValue(nilai);
            set.post();
            sum += nilai;
        }
        if (!set.isEmpty())
            set.first();
        Q_UNUSED(item);
        return sum;
    };
    // Sisa is read from the document itself through the join, so it is the open amount of now, not
    // of when the payment was made. A document that no longer exists leaves it null.
    m_totals.TotalScr = load(QScr,
                             u"SELECT a.*, b.Sisa FROM %1 a LEFT JOIN %2 b ON b.%3 = a.%3 WHERE a.%4=:No ORDER BY a.%5"_s
                                 .arg(m_side.allocationTable, m_side.settlement.documentTable, m_side.documentNumber,
                                      m_side.numberField, m_side.allocationItem),
                             m_side.allocationItem);
    m_totals.TotalDetail = load(QDetail, u"SELECT a.* FROM %1 a WHERE a.%2=:No ORDER BY a.%3"_s.arg(
                                             m_side.meansTable, m_side.numberField, m_side.meansItem),
                                m_side.meansItem);
    showTotals();
}

PaymentPartner PaymentForm::partnerByCode(const QString &code)
{
    // The code column is both read and compared, so the caller gets the stored spelling back. The
    // filter on Aktif is added only for a side that asks for it.
    db::Query q(connection(), u"SELECT %1, %2, Alamat, Kota FROM %3 WHERE %1=:Kode%4"_s.arg(
                                  m_side.partnerField, m_side.partnerName, m_side.partnerTable,
                                  m_form.activePartnersOnly ? u" AND Aktif = 'Y'"_s : QString()));
    q.bind(u"Kode"_s, code);
    q.open();
    // An empty partner stands for a code that was not found, or that is inactive where the side
    // takes active ones only. Callers test its code.
    if (q.isEmpty())
        return {};
    return {q.field(m_side.partnerField).asString(), q.field(m_side.partnerName).asString(),
            q.field(u"Alamat"_s).asString(), q.field(u"Kota"_s).asString()};
}

void PaymentForm::takePartner(const PaymentPartner &p)
{
    // This is the last accepted code, which dbKodeCustExit() compares with the box to see whether
    // anything was typed.
    m_partnerCode = p.code;
    partnerFields(m_side.partnerField).write(p, QMaster);
}

void PaymentForm::dbKodeCustCustomDlg()
{
    if (editMode())
        return;
    const PaymentPartner chosen = choosePartner();
    if (!chosen.code.isEmpty())
        takePartner(chosen);
    emptyLines();
    dbKodeCust->setFocus();
}

bool PaymentForm::dbKodeCustExit()
{
    const QString typed = QMaster.field(m_side.partnerField).asString().trimmed();
    // Leaving the box with its code unchanged does no look-up and keeps the lines already entered.
    if (typed == m_partnerCode)
        return true;
    if (typed.isEmpty()) {
        // An emptied box is accepted and takes the lines with it, since they were chosen among the
        // former partner's documents. Callers that need a partner test for one themselves.
        takePartner({});
        emptyLines();
        return true;
    }
    const PaymentPartner found = partnerByCode(typed);
    if (found.code.isEmpty()) {
        // An unknown code is no partner: the partner shown stays, and the
        // refusal is the one of a payment without a partner.
        QMaster.field(m_side.partnerField).setValue(m_partnerCode);
        ui::Dialogs::warning(u"Kode %1 Diisi Dulu ..!"_s.arg(m_form.partnerWord));
        return false;
    }
    // Writes the found code into the header, so the box shows it as stored. The lines entered for
    // the partner before are then dropped.
    takePartner(found);
    emptyLines();
    return true;
}

void PaymentForm::dbNoJualCustomDlg()
{
    // A key can get here while the code is still only in its box. Committing brings it into
    // QMaster, where dbKodeCustExit() reads it.
    m_binder.commitAll();
    if (!editMode() && !dbKodeCustExit())
        return;
    const QString partner = QMaster.field(m_side.partnerField).asString().trimmed();
    if (partner.isEmpty() || dbKodeCust->text().trimmed().isEmpty()) {
        ui::Dialogs::warning(u"Kode %1 Diisi Dulu ..!"_s.arg(m_form.partnerWord));
        if (dbKodeCust->isEnabled())
            dbKodeCust->setFocus();
        return;
    }
    const ChosenDocument chosen = chooseDocument(partner);
    if (!chosen.number.isEmpty())
        takeInvoice(chosen.number, chosen.code, chosen.sisa);
}

void PaymentForm::takeInvoice(const QString &noJual, const QString &transJual, db::Currency sisa)
{
    if (const QString refusal = documentRefusal(noJual); !refusal.isEmpty()) {
        ui::Dialogs::message(refusal);
        return;
    }
    // The current line takes the invoice, replacing the one it had; a
    // stored line with an amount keeps its own. A further invoice goes on a
    // new line (Down or Insert first).
    if (QScr.isEmpty()) {
        QScr.append();
    } else {
        const QVariant saved = current(QScr, u"SavedNilai"_s);
        if (!saved.isNull() && !db::values::toCurrency(saved).isZero())
            return;
        QScr.edit();
    }
    // The line proposes the list's amount to pay, while the open amount goes into Sisa as its
    // limit. The two are equal unless documentOpenAmount() returns something else.
    const db::Currency open = documentOpenAmount(noJual, sisa);
    QScr.field(m_side.documentNumber).setValue(noJual);
    QScr.field(m_side.documentCode).setValue(transJual);
    QScr.field(u"Nilai"_s).setValue(sisa);
    QScr.field(u"Sisa"_s).setValue(open);
    // A line that changes its document keeps the amount last posted. Going from an invoice of 200
    // to one of 300 then moves the total by 100, while a fresh line starts from zero.
    if (current(QScr, u"OldNilai"_s).isNull())
        QScr.field(u"OldNilai"_s).setValue(db::Currency());
    try {
        QScr.post();
    } catch (...) {
        // A refused post would leave the line open for editing with the refused invoice in it. The
        // line is given up first and the error then goes on to the caller.
        QScr.cancel();
        throw;
    }
}

void PaymentForm::dbKodeBayarDropDown()
{
    // Whatever is still being typed in the grid is committed before the set is tested for being
    // empty.
    GridDetil->commitEdit();
    if (QDetail.isEmpty()) {
        // The first means line carries the difference still open.
        QDetail.append();
        QDetail.field(u"KodeByr"_s).setValue(m_payCodes.value(0));
        QDetail.field(u"Nilai"_s).setValue(m_totals.selisih());
        QDetail.field(u"OldNilai"_s).setValue(db::Currency());
        QDetail.post();
    }
    GridDetil->dropDown(u"KodeByr"_s);
}

void PaymentForm::newAllocationLine()
{
    GridScrBayarJual->commitEdit();
    postPendingLine(QScr, m_side.documentNumber);
    // While the current line has no document yet it is used as the new line, so repeated Insert or
    // Down does not pile up blank ones.
    if (!QScr.isEmpty() && current(QScr, m_side.documentNumber).toString().trimmed().isEmpty())
        return;
    QScr.append();
}

void PaymentForm::dropBlankAllocations()
{
    // Runs from the last row to the first, because a removal shifts only the rows behind it: with
    // blanks at 1 and 2, removing 2 leaves 1 in its place. The row is made current first, since
    // remove() works on the current row.
    for (int r = QScr.recordCount() - 1; r >= 0; --r)
        if (QScr.cell(r, QScr.fieldIndex(m_side.documentNumber)).toString().trimmed().isEmpty()
            && QScr.moveTo(r))
            QScr.remove();
}

trade::PaymentDocument PaymentForm::document()
{
    trade::PaymentDocument doc;
    doc.header = m_side.header().read(QMaster);
    // The header set holds a plain date, so the document gets that day at 00:00, replacing what
    // the general read put there.
    doc.header.TglBayarJ = QDateTime(QMaster.field(m_side.dateField).asDate(), QTime(0, 0));
    doc.allocations = m_side.allocations().readAll(QScr);
    doc.means = m_side.means().readAll(QDetail);
    return doc;
}

void PaymentForm::btnSimpanClick()
{
    const bool edit = editMode();
    // document() reads the sets, not the widgets. The boxes, the partner and the open lines must
    // therefore be brought in first, or the last thing typed would be missing from the save.
    m_binder.commitAll();
    // The partner box is locked while editing, so its code needs checking only for a new payment.
    if (!edit && !dbKodeCustExit())
        return;
    if (edit && dbNoBayarJ->text().trimmed().isEmpty()) {
        ui::Dialogs::warning(u"Pengisian Data Tidak Lengkap* ..!"_s);
        dbNoBayarJ->setFocus();
        return;
    }
    postPendingLine(QScr, m_side.documentNumber);
    postPendingLine(QDetail, u"KodeByr"_s);
    // Done after pending lines are posted and before the document is read, so lines without a
    // document number reach neither the check nor the write.
    dropBlankAllocations();
    OutcomeEntries entries;
    entries.number = dbNoBayarJ;
    entries.grid = GridScrBayarJual;
    // An outcome about the means table is pointed to the means grid; for other lines this gives no
    // grid.
    entries.field = [this](const QString &lines) { return lines == m_side.meansTable ? GridDetil : nullptr; };
    trade::PaymentDocument doc = document();
    if (!showOutcome(trade::checkPaymentSave(m_side, doc, m_totals, m_form.floorCheck), entries))
        return;
    // The save before, whose outcome was not known, may have stored it.
    if (!edit) {
        // When the earlier save did go through, its outcome is shown and the form moves on,
        // instead of writing the same payment again.
        if (const auto before = trade::paymentSavedBefore(connection(), m_side, m_drawn)) {
            showOutcome(*before, entries);
            nextPayment();
            return;
        }
    }
    btnSimpan->setEnabled(false);
    // Switches the button back on however the method ends: a declined question, a refused write, a
    // thrown error or success.
    const auto enable = qScopeGuard([this] { btnSimpan->setEnabled(true); });
    const QString question = edit              ? u"Simpan Edit Data No : "_s + dbNoBayarJ->text() + u" ..?"_s
                             : m_form.floorCheck ? u"Simpan Data Baru No : "_s + dbNoBayarJ->text() + u" ..?"_s
                                                 : u"Simpan Data Baru..?"_s;
    // Asked before a number is drawn, so declining uses none up.
    if (!ui::Dialogs::confirm(question))
        return;
    const QDate date = QMaster.field(m_side.dateField).asDate();
    // A new payment's number is drawn once and kept until it is saved, also
    // when the save below fails.
    QString number;
    if (edit) {
        number = dbNoBayarJ->text().trimmed();
        m_drawn.keep(number);
    } else {
        number = m_drawn.take([&] { return trade::drawPaymentNumber(connection(), m_side, m_code, date); });
    }
    QMaster.field(m_side.numberField).setValue(number);
    // The document was read before the number was known, so the number is put into it as well as
    // into the header on screen.
    doc.header.NoBayarJ = number;
    // A refused write returns before forget(), so the next attempt and the look-up of an earlier
    // save still have the drawn number.
    if (!showOutcome(trade::writePayment(connection(), app::ScriptEnvironment::current(), m_side, doc, number, date, edit,
                                         m_totals.TotalScr),
                     entries))
        return;

    if (edit) {
        // Read back from the database, so the lines get new SavedNilai, OldNilai and Sisa values
        // and a further edit starts from what is stored now.
        openPayment(number, false);
        dbNoBayarJ->setFocus();
        return;
    }
    // Reached only after a successful write; the next new payment then draws a number of its own.
    m_drawn.forget();
    ui::Dialogs::information(u"Simpan Data Baru No : "_s + number + u", Berhasil .."_s);
    nextPayment();
}

void PaymentForm::nextPayment()
{
    // The same partner's next payment: the documents stay at zero with their new open amounts.
    {
        // Under the guard the zero amounts below are posted without a limit check, without
        // counting and without bringing automatic means lines.
        const auto filling = fillingLines();
        QDetail.cancel();
        QDetail.clear();
        db::Query sisa(connection(), u"SELECT Sisa FROM %1 WHERE TRUE AND %2=:No"_s.arg(m_side.settlement.documentTable,
                                                                                        m_side.documentNumber));
        for (int r = 0; r < QScr.recordCount(); ++r) {
            QScr.moveTo(r);
            sisa.bind(u"No"_s, current(QScr, m_side.documentNumber));
            sisa.open();
            QScr.edit();
            // A document that is no longer found is shown with nothing open.
            QScr.field(u"Sisa"_s).setValue(sisa.isEmpty() ? db::Currency() : sisa.field(u"Sisa"_s).asCurrency());
            QScr.field(u"Nilai"_s).setValue(db::Currency());
            // Goes to zero together with the totals reset below, so the next amount typed on the
            // line is counted in full.
            QScr.field(u"OldNilai"_s).setValue(db::Currency());
            QScr.post();
        }
    }
    m_totals = trade::PaymentTotals();
    // The number belongs to the payment just saved, and a new one is drawn at the next save.
    // Partner, date and Keterangan stay in the header for the next payment.
    QMaster.field(m_side.numberField).setValue(QVariant());
    // Only the customer's header has a UID.
    if (QMaster.hasField(u"UID"_s))
        QMaster.field(u"UID"_s).setValue(QVariant());
    showTotals();
    dbTglBayarJ->setFocus();
}

void PaymentForm::btnHapusClick()
{
    if (QScr.isEmpty())
        return;
    // A line loaded from a stored payment is refused here, even when its stored amount is zero.
    // Only lines added since can be taken out one by one.
    if (!current(QScr, u"SavedNilai"_s).isNull()) {
        ui::Dialogs::warning(u"Tidak boleh hapus no nota ini karena sudah tersimpan sebagai pembayaran!"_s);
        return;
    }
    // Removing the line runs the delete hooks, which take its amount off TotalScr and show the new
    // sums.
    if (ui::Dialogs::confirm(u"Hapus Detil Nota Pembayaran untuk nota "_s + m_side.documentPrefix
                             + current(QScr, m_side.documentNumber).toString() + u" sebesar "_s
                             + currentMoney(QScr, u"Nilai"_s).toDisplay(2) + u"?"_s))
        QScr.remove();
}

void PaymentForm::XPButton1Click()
{
    if (QDetail.isEmpty())
        return;
    // The same rule as for the allocations: a means line that came from a stored payment is not
    // removed singly.
    if (!current(QDetail, u"SavedNilai"_s).isNull()) {
        ui::Dialogs::warning(u"Tidak boleh hapus kode bayar ini karena sudah tersimpan sebagai pembayaran!"_s);
        return;
    }
    if (ui::Dialogs::confirm(u"Hapus Detil Pembayaran "_s + current(QDetail, u"KodeByr"_s).toString() + u" sebesar "_s
                             + currentMoney(QDetail, u"Nilai"_s).toDisplay(2) + u"?"_s))
        QDetail.remove();
}

void PaymentForm::btnHapusAllClick()
{
    // A hidden number box means a new payment with nothing stored to delete. The current means
    // line and then the current allocation are offered for removal, each with its own question.
    if (!dbNoBayarJ->isVisible()) {
        if (!QDetail.isEmpty())
            removeLineAsked(QDetail, u"Yakin Hapus Input Detil Pembayaran "_s + m_form.documentWord + u", Kode Bayar : '"_s
                                         + current(QDetail, u"KodeByr"_s).toString() + u"', Nilai : "_s
                                         + app::DocumentScript::amount(currentMoney(QDetail, u"Nilai"_s)) + u"..?"_s);
        if (!QScr.isEmpty())
            removeLineAsked(QScr, u"Yakin Hapus Input Detil Nota Pembayaran, "_s + m_form.documentNumberWord + u" : '"_s
                                      + current(QScr, m_side.documentNumber).toString() + u"', Nilai : "_s
                                      + app::DocumentScript::amount(currentMoney(QScr, u"Nilai"_s)) + u"..?"_s);
        return;
    }
    const QString number = dbNoBayarJ->text().trimmed();
    if (number.isEmpty())
        return;
    // Here the stored payment itself is deleted, by its number. When showOutcome() returns false,
    // the payment stays on screen as it was.
    if (!showOutcome(trade::deletePaymentAsked(connection(), app::ScriptEnvironment::current(), m_side, m_code, number,
                                               m_form.documentWord, askOkCancel)))
        return;
    emptyPayment();
    // Set after the emptying, which has put a fresh header row in place of the deleted payment's.
    QMaster.field(m_side.dateField).setValue(ui::Clock::today());
}

} // namespace trade
