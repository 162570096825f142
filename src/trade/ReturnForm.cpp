/*
 * Enters, changes, deletes and prints returns against an earlier sale or purchase, with
 * ReturnFormSide deciding which side the form serves. QMaster holds the header and QDetail the
 * lines; the mappings below copy them to and from ReturnHeader and ReturnLine, on which the
 * checking, totalling and storing functions work. A document is loaded by newReturn, showHeader,
 * setting m_source and then showLines, in that order, because newReturn clears what the later
 * steps set. A posted line passes detailBeforePost and then recompute, which writes the totals
 * back into the header. Saving settles open edits, checks the lines, makes sure there is a number
 * and only then writes.
 */
#include "trade/ReturnForm.h"

#include "app/Context.h"
#include "app/DocumentScript.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "app/Utama.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trade {

namespace {

using app::mainFields;

// A setup group without entries gives an empty text; first() may not be called on an empty list.
QString firstOf(db::Connection &c, const QString &group)
{
    const QStringList values = app::SetupTable(c).list(group);
    return values.isEmpty() ? QString() : values.first();
}

// The working record of the header, under the sales side's names whichever
// side the form serves.
const db::Mapping<ReturnHeader> &formHeader()
{
    using db::FieldType;
    using H = ReturnHeader;
    // This list also creates the fields of QMaster in the constructor, so a column added here is
    // both stored in the dataset and copied by read and write.
    static const db::Mapping<H> m({
        {u"TransRetJ"_s, &H::TransRetJ},
        {u"NoRetJ"_s, &H::NoRetJ},
        {u"TglRetJ"_s, FieldType::Date, &H::TglRetJ},
        {u"KodeCust"_s, &H::KodeCust},
        {u"NamaCust"_s, &H::NamaCust},
        {u"Alamat"_s, &H::Alamat},
        {u"Kota"_s, &H::Kota},
        {u"Keterangan"_s, &H::Keterangan},
        {u"TRansJual"_s, &H::TRansJual},
        {u"NoJual"_s, &H::NoJual},
        {u"DiscRp"_s, &H::DiscRp},
        {u"Tambahan"_s, &H::Tambahan},
        {u"PPN"_s, &H::PPN},
        {u"PPNRps"_s, &H::PPNRps},
        {u"Nilai"_s, &H::Nilai},
        {u"Valas"_s, &H::Valas},
        {u"ExRate"_s, &H::ExRate},
        {u"SubTotal"_s, &H::SubTotal},
    });
    return m;
}

// The figures the totals write back into the header.
const db::Mapping<ReturnHeader> &headerTotals()
{
    using H = ReturnHeader;
    // Kept apart from formHeader so that recompute writes back just these five figures and leaves
    // the partner, the source number, the VAT percentage and the remark as they are.
    static const db::Mapping<H> m({
        {u"SubTotal"_s, &H::SubTotal},
        {u"DiscRp"_s, &H::DiscRp},
        {u"Tambahan"_s, &H::Tambahan},
        {u"PPNRps"_s, &H::PPNRps},
        {u"Nilai"_s, &H::Nilai},
    });
    return m;
}

// The grid's lines; Total is the form's own figure (detailBeforePost).
const db::Mapping<ReturnLine> &formLine()
{
    using db::FieldType;
    using L = ReturnLine;
    // Konv may be null in a row; lines() and currentLine() turn that into 1 after reading through
    // this mapping.
    static const db::Mapping<L> m({
        {u"ItemRetJ"_s, &L::ItemRetJ},
        {u"TransJual"_s, &L::TransJual},
        {u"NoJual"_s, &L::NoJual},
        {u"ItemJual"_s, &L::ItemJual},
        {u"KodeBrg"_s, &L::KodeBrg},
        {u"NamaBrg"_s, &L::NamaBrg},
        {u"Jml"_s, &L::Jml},
        {u"Satuan"_s, &L::Satuan},
        {u"Harga"_s, &L::Harga},
        {u"Disc"_s, &L::Disc},
        {u"Total"_s, FieldType::Currency},
        {u"KodeGd"_s, &L::KodeGd},
        {u"Konv"_s, &L::Konv},
        {u"HargaAVG"_s, &L::HargaAVG},
        {u"SisaRetur"_s, &L::SisaRetur},
        {u"UpdRetJX"_s, FieldType::Integer, &L::UpdRetJX},
    });
    return m;
}

} // namespace

// Tells from the main window's colour whether FormShow offers the print button; with other colours
// than these three it stays hidden.
bool returnPrintShown(app::ColorCode color)
{
    return color == app::clOlive || color == app::clNavy || color == app::clHotLight;
}

ReturnForm::ReturnForm(const ReturnFormSide &formSide, QWidget *parent)
    : app::DocumentForm(parent), m_form(formSide), m_side(formSide.side())
{
    setOpenMaximized(true);
    // The fields must exist before build() ties the edit boxes and the grid to them and before
    // newReturn() fills in the first header.
    for (const auto &m : formHeader().mapped())
        QMaster.addField(m.column.name, m.column.type);
    for (const auto &m : formLine().mapped())
        QDetail.addField(m.column.name, m.column.type);
    // The check runs before a line is stored and the totals after it, so the totals never count a
    // line that was refused. Deleting a line recomputes them as well.
    QDetail.beforePost = [this](db::MemTable &) { detailBeforePost(); };
    QDetail.afterPost = [this](db::MemTable &) { recompute(); };
    QDetail.afterDelete = [this](db::MemTable &) { recompute(); };
    build();
    newReturn();
}

ReturnForm::~ReturnForm()
{
    // The grid is a child widget and is destroyed by the QWidget base class, after the members of
    // this form are gone, so it has to let go of the dataset here.
    GridDetil->setDataset(nullptr);
}

void ReturnForm::build()
{
    setObjectName(m_form.objectName);
    setWindowTitle(m_form.title);
    LblForm = ui::heading(this, u"LblForm"_s);

    // F1 opens the return list and F2 the source list wherever the focus is.
    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid customer;
    rows.into(customer);
    dbKodeCust = rows.add<QLineEdit>(u"Kode"_s, m_form.partnerBox, {.field = u"KodeCust"_s, .width = 11, .readOnly = true});
    dbNamaCust = rows.add<QLineEdit>(u"Nama"_s, m_form.partnerNameBox, {.field = u"NamaCust"_s, .width = 40, .readOnly = true});
    dbAlamat = rows.add<QLineEdit>(u"Alamat"_s, u"dbAlamat"_s, {.field = u"Alamat"_s, .width = 40, .readOnly = true});
    dbKota = rows.add<QLineEdit>(u"Kota"_s, u"dbKota"_s, {.field = u"Kota"_s, .width = 25, .readOnly = true});

    ui::FieldGrid trans;
    rows.into(trans);
    dbTransRetJ = ui::make<QLabel>(this, m_form.numberCode);
    lblF1 = new QLabel(u"F1"_s, this);
    dbNoRetJ = rows.add<QLineEdit>(
        u"No. Retur*"_s, m_form.numberBox,
        {.width = 12, .length = 11,
         .pick = {.open = [this] { dbNoRetJCustomDlg(); }, .button = m_form.numberButton, .buttonOnly = true},
         .before = {dbTransRetJ},
         .beside = {lblF1}});
    btnNoRetJ = rows.pickButton(dbNoRetJ);
    dbTglRetJ = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglRetJ"_s, {.field = u"TglRetJ"_s});
    dbTransJual = ui::make<QLabel>(this, m_form.sourceCode);
    dbNoJual = rows.add<QLineEdit>(
        m_form.sourceCaption, m_form.sourceBox,
        {.field = u"NoJual"_s, .width = 12, .capitals = !m_form.supplier, .length = 11,
         .pick = {.open = [this] { dbNoJualCustomDlg(); }, .button = m_form.sourceButton, .buttonOnly = true},
         .before = {dbTransJual},
         .beside = {new QLabel(u"F2"_s, this)}});
    btnNoJual = rows.pickButton(dbNoJual);
    if (m_form.supplier)
        // Filled from the purchase list only.
        dbNoJual->setReadOnly(true);
    else
        connect(dbNoJual, &QLineEdit::editingFinished, this, ui::guarded([this] { LoadInvoiceLines(); }));

    auto *top = new QHBoxLayout;
    top->addWidget(ui::group(this, m_form.partnerGroup, customer.layout()));
    top->addWidget(ui::group(this, u"Transaksi"_s, trans.layout()));
    top->addStretch(1);

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&QDetail);
    using C = ui::Column;
    // The price can be typed on the purchase side only, quantity and discount on both. These are
    // the three fields btnSimpanClick remembers before it commits an open cell, so a further
    // editable column would have to be added there too.
    if (m_form.supplier) {
        GridDetil->setColumns({C(u"ItemRetJ"_s, u"NO"_s, 3), C(u"KodeBrg"_s, u"KODE BARANG"_s, 15),
                               C(u"NamaBrg"_s, u"NAMA BARANG"_s, 30),
                               C(u"SisaRetur"_s, u"Sisa Retur"_s, 9, u"#,##0.00"_s),
                               C(u"Jml"_s, u"Jml Retur"_s, 9, u"#,##0.00"_s).editable(), C(u"Satuan"_s, u"SATUAN"_s, 7),
                               C(u"Harga"_s, u"HARGA"_s, 12, u"#,##0.00"_s).editable(),
                               C(u"Disc"_s, u"DISKON"_s, 8, u"#,##0.00"_s).editable(),
                               C(u"Total"_s, u"Total"_s, 13, u"#,##0.00"_s)});
        GridDetil->setTitleSorting(true);
    } else {
        GridDetil->setColumns({C(u"ItemRetJ"_s, u"NO"_s, 3), C(u"NoJual"_s, u"NO. JUAL"_s, 11),
                               C(u"ItemJual"_s, u"ITEM JUAL"_s, 5), C(u"KodeBrg"_s, u"KODE BARANG"_s, 15),
                               C(u"NamaBrg"_s, u"NAMA BARANG"_s, 30),
                               C(u"Jml"_s, u"JUMLAH"_s, 9, u"#,##0.00"_s).editable(), C(u"Satuan"_s, u"SATUAN"_s, 7),
                               C(u"Harga"_s, u"HARGA"_s, 12, u"#,##0.00"_s),
                               C(u"Disc"_s, u"DISC"_s, 10, u"#,##0.00"_s).editable(),
                               C(u"Total"_s, u"TOTAL"_s, 13, u"#,##0.00"_s), C(u"KodeGd"_s, u"GUDANG"_s, 6)});
    }
    // The flag tells btnSimpanClick that a line was refused. It clears the flag before committing
    // the open cell and looks at it afterwards, since the refusal reaches it by this signal and
    // not as a return value.
    connect(GridDetil, &ui::DbGrid::failed, this, [this](const QString &message) {
        m_lineRefused = true;
        ui::Dialogs::warning(message);
    });

    rows.follow(GridDetil);

    // The sales side shows its discount and VAT and has no extra charge.
    ui::FieldGrid foot;
    rows.into(foot);
    const auto money = ui::Format::Money;
    dbValas = rows.add<QComboBox>(u"Mata Uang"_s, u"dbValas"_s, {.field = u"Valas"_s, .at = {0, 0}});
    dbValas->setEnabled(false);
    dbExRate = rows.add<QLineEdit>(u"Rate"_s, u"dbExRate"_s,
                                   {.field = u"ExRate"_s, .format = money, .width = 16, .readOnly = true, .at = {1, 0}});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s,
                                       {.field = u"Keterangan"_s, .width = 40, .length = 200, .at = {2, 0}});
    dbSubTotal = rows.add<QLineEdit>(u"Total"_s, u"dbSubTotal"_s,
                                     {.field = u"SubTotal"_s, .format = money, .width = 16, .readOnly = true, .at = {0, 1}});
    // Typing the purchase side's discount, extra charge or VAT recomputes the
    // VAT amount and the value, keeping what was typed.
    const auto headerEdited = [this] { recompute(false); };
    const bool salesSide = !m_form.supplier;
    dbDiscRp = rows.add<QLineEdit>(u"Discount"_s, u"dbDiscRp"_s,
                                   {.field = u"DiscRp"_s, .format = money, .width = 16, .readOnly = salesSide,
                                    .leave = headerEdited, .at = {1, 1}});
    dbTambahan = rows.add<QLineEdit>(u"Tambahan"_s, u"dbTambahan"_s,
                                     {.field = u"Tambahan"_s, .format = money, .width = 16, .readOnly = salesSide,
                                      .leave = headerEdited, .captionFollows = true, .at = {2, 1}});
    // The sales side only hides the box; its field stays in QMaster and takes part in the totals
    // and in the stored header.
    dbTambahan->setVisible(m_form.supplier);
    dbPPN = rows.add<QLineEdit>(u"PPN"_s, u"dbPPN"_s,
                                {.field = u"PPN"_s, .format = ui::Format::TwoDecimals, .width = 6, .readOnly = salesSide,
                                 .leave = headerEdited, .beside = {new QLabel(u"% = "_s, this)}, .at = {3, 1}});
    dbPPNRps = rows.add<QLineEdit>(QString(), u"dbPPNRps"_s,
                                   {.field = u"PPNRps"_s, .format = money, .width = 16, .readOnly = true, .sameRow = true});
    dbNilai = rows.add<QLineEdit>(u"Grand Total"_s, u"dbNilai"_s,
                                  {.field = u"Nilai"_s, .format = money, .width = 16, .readOnly = true, .at = {4, 1}});
    m_binder.limitTo(m_side.header());
    GridDetil->limitTo(m_side.lines());

    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblForm);
    layout->addLayout(top);
    layout->addWidget(GridDetil, 1);
    layout->addLayout(foot.layout());
    layout->addLayout(ui::buttonBar({btnCetak, btnHapus, btnSimpan, btnKeluar}));

    keys().bindButtons();
    // The return number box is shown in edit mode only, so its visibility decides which list a key
    // opens: F1 the returns while editing, F2 the sources while entering a new return.
    keys().bind(Qt::Key_F1, [this] { if (dbNoRetJ->isVisible()) dbNoRetJCustomDlg(); });
    keys().bind(Qt::Key_F2, [this] { if (!dbNoRetJ->isVisible()) dbNoJualCustomDlg(); });
    bindNumberBox(dbNoRetJ, false, [this] { openReturn(dbNoRetJ->text().trimmed()); }, false);
    // The print button is reached with the mouse or its accelerator only.
    for (Qt::Key key : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F8})
        keys().bind(key, [] {});
    keys().keepEnter(GridDetil);
}

void ReturnForm::FormShow()
{
    // Hidden first, so it stays hidden on the purchase side and also when no main window is found
    // among the top-level widgets.
    btnCetak->setVisible(false);
    if (!m_form.supplier)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *main = dynamic_cast<app::TFUtama *>(w))
                btnCetak->setVisible(returnPrintShown(main->Color()));
    dbValas->clear();
    dbValas->addItems(app::SetupTable(connection()).list(u"Valas"_s));
    dbTransJual->setText(firstOf(connection(), m_side.sourceCodeGroup));
    // This code goes into each return saved from here, through header(), until openReturn replaces
    // it with the code stored in an opened return.
    m_code = firstOf(connection(), m_side.codeGroup);
    dbTransRetJ->setText(m_code);
    const bool edit = editMode();
    dbNoJual->setEnabled(!edit);
    btnNoJual->setEnabled(!edit);
    showInEditMode({dbNoRetJ, btnNoRetJ, lblF1}, edit);
    LblForm->setText((edit ? u"Edit Transaksi Retur "_s : u"Transaksi Retur "_s) + m_form.documentWord);
    // Has to come before the date is set, because it clears QMaster and appends a fresh header
    // record.
    newReturn();
    QMaster.field(u"TglRetJ"_s).setValue(ui::Clock::today());
    (edit ? static_cast<QWidget *>(dbNoRetJ) : static_cast<QWidget *>(dbNoJual))->setFocus();
}

// Empties the form for another document. It also forgets the drawn number and the loaded source,
// so callers that load something must set m_source, m_loadedJual and the boxes after this call.
// m_code is kept.
void ReturnForm::newReturn()
{
    m_drawn.forget();
    {
        // While this guard lives, recompute returns at once, so clearing the lines does not write
        // totals into a header that is itself being replaced.
        const auto loading = loadingDocument();
        // An edit still open is dropped before the records are cleared, so a half-typed line or
        // header is not carried along.
        QDetail.cancel();
        QDetail.clear();
        QMaster.cancel();
        QMaster.clear();
        QMaster.append();
        // The amounts start as zero rather than null, so the boxes show figures and the totals
        // start from defined values.
        for (const char *f : {"DiscRp", "Tambahan", "PPNRps", "Nilai", "SubTotal"})
            QMaster.field(QString::fromLatin1(f)).setValue(db::Currency());
        QMaster.field(u"ExRate"_s).setValue(db::Currency::fromInteger(1));
        QMaster.field(u"PPN"_s).setValue(0.0);
        m_source = trade::ReturnSource();
        m_loadedJual.clear();
        m_shownSource.clear();
    }
    // This box is not bound to a field of QMaster, so clearing the dataset does not empty it.
    dbNoRetJ->clear();
}

void ReturnForm::showHeader(const trade::ReturnHeader &h)
{
    trade::ReturnHeader shown = h;
    // The form works at a rate of 1 whatever rate the document carries. The copy leaves the
    // caller's header untouched.
    shown.ExRate = db::Currency::fromInteger(1);
    formHeader().write(shown, QMaster);
    // Remembers the source number that was really loaded; header() saves this one and not what may
    // since have been typed into the box.
    m_shownSource = h.NoJual;
}

// Replaces the grid's lines and then totals them once. Posting under the loading guard skips the
// quantity check, so stored lines open even if they would be refused when typed, but
// detailBeforePost still fills in their Total.
void ReturnForm::showLines(const std::vector<trade::ReturnLine> &lines, bool share)
{
    {
        const auto loading = loadingDocument();
        QDetail.cancel();
        QDetail.clear();
        for (const trade::ReturnLine &l : lines) {
            QDetail.append();
            formLine().write(l, QDetail);
            QDetail.post();
    }
    if (!QDetail.isEmpty())
        QDetail.first();
    }
    // Stands outside the block above on purpose: while the loading guard is alive recompute would
    // return without doing anything.
    recompute(share);
}

// Gives the lines as the checks, the totals and the save use them: rows without an item code are
// left out, so the result can be shorter than the grid.
std::vector<trade::ReturnLine> ReturnForm::lines() const
{
    std::vector<trade::ReturnLine> all = formLine().readAll(QDetail);
    const int konv = QDetail.fieldIndex(u"Konv"_s);
    std::vector<trade::ReturnLine> out;
    for (int r = 0; r < int(all.size()); ++r) {
        trade::ReturnLine &l = all[size_t(r)];
        if (l.KodeBrg.trimmed().isEmpty())
            continue;
        // A missing conversion counts as 1, so the quantity stands for itself; a stored value,
        // also 0, is kept. The cell is asked because a null can no longer be told from a number
        // once it is in the record. The rows of all and QDetail still match here, as nothing has
        // been skipped from all.
        if (QDetail.cell(r, konv).isNull())
            l.Konv = 1.0;
        out.push_back(std::move(l));
    }
    return out;
}

trade::ReturnHeader ReturnForm::header()
{
    // Takes over text still standing in the boxes; without it the field being typed in would be
    // read with its old value.
    m_binder.commitAll();
    trade::ReturnHeader h = formHeader().read(QMaster);
    // A source number typed but not found leaves the earlier document's lines in the grid, so the
    // number that belongs to those lines is saved, not the typed one.
    h.NoJual = m_shownSource;
    h.TransRetJ = m_code;
    if (h.TRansJual.isEmpty())
        h.TRansJual = m_side.sourceCode;
    return h;
}

// The same reading as in lines(), for the one record being edited, so the check and the Total see
// the values before they are posted.
trade::ReturnLine ReturnForm::currentLine()
{
    trade::ReturnLine l = formLine().read(QDetail);
    if (current(QDetail, u"Konv"_s).isNull())
        l.Konv = 1.0;
    return l;
}

void ReturnForm::detailBeforePost()
{
    const trade::ReturnLine l = currentLine();
    // Only lines the user enters or changes are checked. The exception keeps the line from being
    // posted, so neither its Total nor the document totals change.
    if (!isLoading()) {
        const QString refusal = trade::checkReturnLines({l});
        if (!refusal.isEmpty())
            throw platform::Error(refusal);
    }
    // Total is the form's own column and no ReturnLine member stands behind it, so it is renewed
    // at each post, also while a document is loading.
    QDetail.field(u"Total"_s).setValue(l.total(m_side));
}

// With share set, the discount and the other shared figures are worked out from m_source; without
// it an empty source is passed and the header's own figures are the starting point.
void ReturnForm::recompute(bool share)
{
    // During loading the lines are still incomplete; showLines calls this again when the last one
    // is in.
    if (isLoading())
        return;
    trade::ReturnHeader h = formHeader().read(QMaster);
    trade::computeReturnTotals(m_side, h, lines(), share ? m_source : trade::ReturnSource());
    headerTotals().write(h, QMaster);
}

void ReturnForm::dbNoJualCustomDlg()
{
    if (editMode())
        return;
    const QString chosen = chooseSource();
    if (chosen.isEmpty())
        return;
    dbNoJual->setText(chosen);
    // Called directly because setText does not raise editingFinished, which is what starts the
    // loading when a number is typed.
    LoadInvoiceLines();
    GridDetil->setFocus();
}

void ReturnForm::LoadInvoiceLines()
{
    const QString noJual = dbNoJual->text().trimmed();
    // editingFinished comes each time the box is left. Without the comparison with m_loadedJual,
    // passing through it would load the same source again and throw away the quantities already
    // entered.
    if (noJual.isEmpty() || noJual == m_loadedJual || editMode())
        return;
    // Read before the form is cleared, so an unknown number leaves the current entry as it was.
    trade::ReturnSource source = trade::loadReturnSource(connection(), m_side, noJual);
    if (!source.found)
        return;
    newReturn();
    trade::ReturnHeader h = source.header;
    h.TransRetJ = m_code;
    // A return made from a source gets the working date at midnight, which replaces the date of
    // the source document and the date set in FormShow.
    h.TglRetJ = QDateTime(app::workDate(), QTime(0, 0));
    showHeader(h);
    // Set after newReturn, which clears it, and before showLines, whose recompute shares out the
    // source's figures.
    m_source = source;
    m_loadedJual = noJual;
    showLines(source.lines);
}

void ReturnForm::dbNoRetJCustomDlg()
{
    if (!editMode())
        return;
    const QString chosen = chooseReturn();
    if (!chosen.isEmpty())
        openReturn(chosen);
}

// Shows a stored return for editing. The header is read into a local first, so an empty or unknown
// number changes nothing on screen.
void ReturnForm::openReturn(const QString &number)
{
    trade::ReturnHeader h;
    if (number.isEmpty() || !trade::loadReturnHeader(connection(), m_side, number, h))
        return;
    newReturn();
    showHeader(h);
    // A return stored without a code keeps the code now in use, so header() has one to save.
    m_code = h.TransRetJ.isEmpty() ? m_code : h.TransRetJ;
    dbNoRetJ->setText(number);
    // The source is read again for its share, because the stored return alone does not tell
    // recompute how to divide the source's figures. It must be in place before showLines runs.
    m_source = trade::loadSourceShare(connection(), m_side, h.NoJual);
    m_loadedJual = h.NoJual;
    // The purchase side keeps the discount and extra charge stored with the return.
    showLines(trade::loadReturnLines(connection(), m_side, number), m_side.scriptShare);
}

void ReturnForm::btnSimpanClick()
{
    // A cell still being typed into: its line takes what was typed when that
    // leaves it a total, and keeps what it had otherwise; a refused quantity
    // ends the save.
    const int typedRow = GridDetil->view()->currentIndex().row();
    // Taken before commitEdit, which overwrites the row. Without a current row the values are null
    // and are not used, as the code below tests typedRow again.
    QVariantList before;
    for (const QString &f : {u"Jml"_s, u"Harga"_s, u"Disc"_s})
        before << (typedRow >= 0 ? QDetail.cell(typedRow, QDetail.fieldIndex(f)) : QVariant());
    m_lineRefused = false;
    if (GridDetil->commitEdit()) {
        if (m_lineRefused)
            return;
        const trade::ReturnLine typed = currentLine();
        // The committed line is put back when it has no item or its total is zero or less: if a
        // typed discount uses up the whole amount, the former quantity, price and discount return.
        // The post computes Total and the document totals anew.
        if (typedRow >= 0 && (typed.KodeBrg.trimmed().isEmpty() || typed.total(m_side) <= db::Currency())) {
            QDetail.moveTo(typedRow);
            QDetail.edit();
            int i = 0;
            for (const QString &f : {u"Jml"_s, u"Harga"_s, u"Disc"_s})
                QDetail.field(f).setValue(before.at(i++));
            QDetail.post();
        }
    }
    // A line still being entered is kept only with an item and a total.
    if (QDetail.state() != db::Dataset::State::Browse) {
        const trade::ReturnLine l = currentLine();
        if (l.KodeBrg.trimmed().isEmpty() || l.total(m_side) <= db::Currency())
            QDetail.cancel();
        else
            QDetail.post();
    }
    m_binder.commitAll();
    std::vector<trade::ReturnLine> rows = lines();
    const bool edit = editMode();
    const bool numbersGiven = !dbNoRetJ->text().trimmed().isEmpty() && !dbNoJual->text().trimmed().isEmpty();
    // Checked before a number is drawn, so a refused save uses up no number.
    if (!showOutcome(trade::checkReturnSave(rows, edit, numbersGiven, texts()), dbNoRetJ, GridDetil))
        return;
    trade::ReturnHeader h = header();
    // Only a new return can have been stored by an earlier attempt whose answer was lost. Asking
    // first keeps a second press of the button from storing the same return twice.
    if (!edit) {
        // The save before, whose outcome was not known, may have stored it.
        if (const auto before = trade::returnSavedBefore(connection(), m_side, m_code, texts(), m_drawn)) {
            showOutcome(*before, {});
            newReturn();
            dbNoJual->clear();
            return;
        }
        // The number stays with the entry, also when the script below fails.
        h.NoRetJ = m_drawn.take([&] {
            return h.NoRetJ.trimmed().isEmpty() ? trade::drawReturnNumber(connection(), m_side, m_code, h.TglRetJ.date())
                                                : h.NoRetJ;
        });
        // Written into the header record so that the next attempt finds the number in header() and
        // the expression above returns it instead of drawing another.
        QMaster.field(u"NoRetJ"_s).setValue(h.NoRetJ);
    } else if (h.NoRetJ.trimmed().isEmpty()) {
        h.NoRetJ = trade::drawReturnNumber(connection(), m_side, m_code, h.TglRetJ.date());
        QMaster.field(u"NoRetJ"_s).setValue(h.NoRetJ);
    }
    // On failure the lines, the number and m_drawn all stay, so the user can press save again and
    // the entry goes on under the same number.
    if (!showOutcome(trade::writeReturn(connection(), app::ScriptEnvironment::current(), m_side, h, rows, edit), {}))
        return;
    if (!edit)
        m_drawn.forget();
    ui::Dialogs::message(u"Proses simpan retur "_s + m_form.documentWord.toLower() + u" no "_s + m_code + u"-"_s + h.NoRetJ + u" berhasil!"_s);
    newReturn();
    dbNoJual->clear();
}

void ReturnForm::btnHapusClick()
{
    // A hidden number box means a new return, which exists in the grid only: the current line is
    // removed there after a question and the database is not touched.
    if (!dbNoRetJ->isVisible()) {
        if (QDetail.isEmpty())
            return;
        removeLineAsked(QDetail, u"Yakin Hapus Input Detil Retur %1, No Item %2 : "_s.arg(m_form.documentWord,
                                                                                          m_form.itemWord)
                                     + QDetail.field(u"ItemJual"_s).asString()
                                     + u", No %1 : '"_s.arg(m_form.documentWord) + dbNoJual->text().trimmed()
                                     + u"' ..?"_s);
        return;
    }
    const QString number = dbNoRetJ->text().trimmed();
    // The header is read afresh, so the deletion works on the return as it is stored now and not
    // on changes made on screen.
    trade::ReturnHeader stored;
    if (number.isEmpty() || !trade::loadReturnHeader(connection(), m_side, number, stored))
        return;
    const app::ScriptEnvironment environment = app::ScriptEnvironment::current();
    // Taking away the last line would leave a return without lines, so the null line pointer asks
    // for the whole return to be deleted.
    if (QDetail.recordCount() <= 1) {
        if (showOutcome(trade::deleteReturnAsked(connection(), environment, m_side, number, stored, nullptr, texts(),
                                                 askOkCancel)))
            newReturn();
        return;
    }
    const std::vector<trade::ReturnLine> rows = lines();
    const int at = QDetail.recNo();
    if (at < 0 || at >= int(rows.size()))
        return;
    const trade::ReturnLine &line = rows[size_t(at)];
    // The return is opened again from the database, so the remaining lines and totals on screen
    // are the stored ones. Unsaved changes to other lines are dropped by this.
    if (showOutcome(trade::deleteReturnAsked(connection(), environment, m_side, number, stored, &line, texts(),
                                             askOkCancel)))
        openReturn(number);
}

trade::ReturnTexts ReturnForm::texts() const
{
    return {m_form.documentWord, m_form.emptyLines, m_form.emptyLinesAsWarning};
}

void ReturnForm::btnCetakClick()
{
    const QString number = dbNoRetJ->text().trimmed();
    if (number.isEmpty())
        return;
    // Prints what is stored, not what is on screen, so changes must be saved first. Total is price
    // times quantity times conversion before discount, with a missing conversion taken as 1: 5,000
    // x 2 gives 10,000, and with a conversion of 12 it gives 120,000. The left joins keep a line
    // in the print even if its item is no longer in tm_barang.
    db::Query q(connection(),
                u"SELECT d.*, IFNULL(d.Harga,0) * IFNULL(d.Jml,0) * IFNULL(Konv,1) Total, m.*, b.NamaBrg,"
                u" (SELECT NmNeraca FROM mkonfigurasi LIMIT 1) NamaNeraca FROM tr_retjual_d d\n"
                u"LEFT JOIN tr_retjual_m m ON m.NoRetJ=d.NoRetJ\n"
                u"LEFT JOIN tm_customer c ON c.KodeCust=m.KodeCust\n"
                u"LEFT JOIN tm_barang b ON b.KodeBrg=d.KodeBrg\n"
                u"WHERE d.NoRetJ=:NoRetJ"_s);
    q.bind(u"NoRetJ"_s, number);
    q.open();
    const QString base = app::programFolder();
    report::Data data;
    data.setPipeline(u"main"_s, q);
    data.setPrintTime(ui::Clock::now());
    report::Output::preview(report::loadLayout(base + u"/Report"_s, u"LapReturGrosir"_s), data, windowTitle());
}

} // namespace trade
