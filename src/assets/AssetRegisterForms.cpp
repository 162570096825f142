/*
 * Shows an asset register in a grid over an in-memory table and writes a row to the database when
 * the user leaves it. Opening numbers the rows with RowId and notes under that number the stored
 * key and lock of each; writing, deleting and the lock check go by these notes, since the cells
 * may already hold other values. Searching, exporting, showing the history and closing first have
 * a changed row written, and stop when that is refused. The change list builds its statement from
 * the asset set by its caller, and its print menu fills report data from the current change and
 * previews it.
 */
#include "assets/AssetRegisterForms.h"

#include "assets/AssetPrints.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RowLeave.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

using C = ui::Column;

const QString kKunci = u"Kunci"_s;
const QString kRowId = u"RowId"_s;

const QStringList kStates{u"Aktif"_s, u"DalamPerbaikan"_s, u"Dijual"_s, u"Rusak"_s, u"Dibuang"_s, u"Hilang"_s};
const QStringList kBookStates{u"BelumDiterima"_s, u"SudahDiterima"_s, u"SudahDiserahkan"_s, u"Tersimpan"_s};
const QStringList kPurchase{u"Kredit"_s, u"Lunas"_s};

C listed(const QString &field, const QString &title, int width, const QStringList &texts)
{
    // The blank first entry lets the user clear the cell. The lambda holds its own copy of the
    // texts, because the lists given by the callers are temporaries.
    return C(field, title, width).editable().choices([texts] { return QStringList{QString()} + texts; });
}

C text(const QString &field, const QString &title, int width)
{
    return C(field, title, width).editable();
}

// The three role bands: status, employee number (F1: the employee list), name.
std::vector<C> roles()
{
    std::vector<C> out;
    for (const auto &[role, band] : {std::pair{u"Pemberi"_s, u"Pemberi"_s},
                                     std::pair{u"PenanggungJawab"_s, u"PenanggungJawab"_s},
                                     std::pair{u"Penerima"_s, u"Penerima"_s}}) {
        // The field names are put together from the role, such as StatusPenerima, NIPPenerima and
        // NamaPenerima. pickForCell depends on this pattern to find the name that belongs to a
        // number.
        out.push_back(listed(u"Status"_s + role, u"Status"_s, 11, {u"Karyawan"_s, u"NonKaryawan"_s}).grouped(band));
        out.push_back(text(u"NIP"_s + role, u"NIP"_s, 12).grouped(band));
        out.push_back(text(u"Nama"_s + role, u"Nama"_s, 18).grouped(band));
    }
    return out;
}

std::vector<C> columnsOf(RegisterKind kind)
{
    // The lock's tick comes first and the register's code second in each of the three registers;
    // the two frozen columns and the cell chosen by addRow depend on this order.
    std::vector<C> cols{C(kKunci, u"Kunci"_s, 5).checkBox().editable()};
    const auto add = [&cols](std::vector<C> more) { cols.insert(cols.end(), more.begin(), more.end()); };
    const auto dated = [](const QString &field, const QString &title) {
        return text(field, title, 10).grouped(u"Tanggal"_s);
    };
    switch (kind) {
    case RegisterKind::Umum:
        add({text(u"KodeAset"_s, u"KodeAset"_s, 12),
             listed(u"JenisAset"_s, u"JenisAset"_s, 14,
                    {u"Rumah/Bangunan"_s, u"Kantor"_s, u"Tanah"_s, u"Mesin"_s, u"AlatBerat"_s}),
             text(u"NamaAset"_s, u"NamaAset"_s, 24), text(u"AtasNama"_s, u"AtasNama"_s, 18),
             listed(u"StatusAset"_s, u"StatusAset"_s, 14, kStates), text(u"KeteranganAset"_s, u"KeteranganAset"_s, 24),
             text(u"NoDokumen"_s, u"No Sertifikat/Dokumen"_s, 18),
             listed(u"StatusSertifikat"_s, u"StatusSertifikat"_s, 15, kBookStates), text(u"Lokasi"_s, u"Lokasi"_s, 16)});
        add(roles());
        add({text(u"Harga"_s, u"Harga"_s, 14).aligned(Qt::AlignRight | Qt::AlignVCenter),
             listed(u"StatusPembelian"_s, u"StatusPembelian"_s, 8, kPurchase), dated(u"TglBeli"_s, u"TglBeli"_s),
             dated(u"TglLunas"_s, u"TglLunas"_s)});
        break;
    case RegisterKind::Kendaraan:
        add({text(u"KodeKendaraan"_s, u"KodeKendaraan"_s, 12), text(u"NamaKendaraan"_s, u"NamaKendaraan"_s, 22),
             listed(u"JenisKendaraan"_s, u"JenisKendaraan"_s, 10, {u"R2"_s, u"R4"_s, u"Truk"_s, u"Alat Berat"_s}),
             listed(u"StatusBPKB"_s, u"StatusBPKB"_s, 15, kBookStates), text(u"Tahun"_s, u"Tahun"_s, 6),
             text(u"Merk"_s, u"Merk"_s, 12), text(u"AtasNama"_s, u"AtasNama"_s, 18),
             listed(u"StatusAset"_s, u"StatusAset"_s, 14, kStates), text(u"Lokasi"_s, u"Lokasi"_s, 16)});
        add(roles());
        add({text(u"Harga"_s, u"Harga"_s, 14), text(u"NoBPKB"_s, u"NoBPKB"_s, 14), text(u"NoMesin"_s, u"NoMesin"_s, 14),
             text(u"NoPol"_s, u"NoPol"_s, 11), text(u"NoRangka"_s, u"NoRangka"_s, 16),
             listed(u"StatusPembelian"_s, u"StatusPembelian"_s, 8, kPurchase), dated(u"TglBeli"_s, u"TglBeli"_s),
             dated(u"TglCicilan"_s, u"TglCicilan"_s), dated(u"TglKIR"_s, u"TglKIR"_s),
             dated(u"TglLunas"_s, u"TglLunas"_s), dated(u"TglSTNK"_s, u"TglSTNK"_s),
             dated(u"TglSuratPajak"_s, u"TglPajak"_s), text(u"Keterangan"_s, u"Keterangan"_s, 24)});
        break;
    case RegisterKind::Dokumen:
        // NamaAset is the one column here that can't be typed in: pickForCell fills it together
        // with KodeAset. StatusAset is shown as StatusDokumen and offers the states of a document
        // instead of those in kStates.
        add({text(u"KodeDokumen"_s, u"KodeDokumen"_s, 12), text(u"KelompokDokumen"_s, u"KelompokDokumen"_s, 16),
             text(u"TipeDokumen"_s, u"TipeDokumen"_s, 14), text(u"NoDokumen"_s, u"NoDokumen"_s, 16),
             listed(u"Asli"_s, u"Asli"_s, 5, {u"Asli"_s, u"Copy"_s}), text(u"NamaDokumen"_s, u"NamaDokumen"_s, 20),
             text(u"AtasNama"_s, u"AtasNama"_s, 18), text(u"PemilikDokumen"_s, u"PemilikDokumen"_s, 16),
             text(u"Perihal"_s, u"Perihal"_s, 20), text(u"KodeAset"_s, u"KodeAset"_s, 12),
             C(u"NamaAset"_s, u"NamaAset"_s, 20),
             listed(u"StatusAset"_s, u"StatusDokumen"_s, 16,
                    {u"Tersimpan"_s, u"KembaliKePemilik"_s, u"Dijual"_s, u"Rusak"_s, u"Hilang"_s}),
             text(u"Lokasi"_s, u"Lokasi"_s, 16)});
        add(roles());
        add({text(u"Keterangan"_s, u"Keterangan"_s, 24)});
        break;
    }
    return cols;
}

QString captionOf(RegisterKind kind)
{
    switch (kind) {
    case RegisterKind::Umum: return u"Master Aset Umum"_s;
    case RegisterKind::Kendaraan: return u"Master Kendaraan"_s;
    case RegisterKind::Dokumen: break;
    }
    return u"Master Dokumen"_s;
}

// The title shown for a field, whatever the case of its name; a field without a column gives its
// own name back.
QString titleOf(const std::vector<C> &columns, const QString &field)
{
    for (const C &c : columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.title;
    return field;
}

} // namespace

AssetRegisterForm::AssetRegisterForm(QWidget *parent, RegisterKind kind) : ui::MdiForm(parent), m_kind(kind)
{
    const RegisterShape &shape = registerShape(kind);
    setOpenMaximized(true);
    setObjectName(u"f"_s + QString(metaObject()->className()).section(u"::"_s, -1).mid(2));
    setWindowTitle(captionOf(kind));

    GridRegister = ui::make<ui::DbGrid>(this, u"GridRegister"_s);
    GridRegister->setDataset(&QRegister);
    GridRegister->setColumns(columnsOf(kind));
    GridRegister->setFrozenColumns(2);
    GridRegister->setAlternateRowColor(ui::colorFromBgr(0xDDFFDD));
    // A title click chooses the column searched; the rows keep their order.
    GridRegister->setSortHandler([this](const QString &field) { titleClicked(field); });
    // A false result from writeRow tells the grid's row guard that the row was refused.
    m_rows = new ui::RowLeave(GridRegister, [this](int row) { return writeRow(row); });
    connect(GridRegister, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::warning(message); });

    ui::FieldGrid top;
    ui::FieldRows rows(this);
    rows.into(top);
    // Must be set before the search box is made, as the caption of the box is the title of this
    // column.
    m_searchColumn = shape.searchDefault;
    edCari = rows.add<QLineEdit>(titleOf(GridRegister->columns(), m_searchColumn), u"edCari"_s,
                                 {.width = 30, .changed = [this] {
                                      // The reload replaces all rows of the table, so a changed
                                      // row has to be written first. When it is refused, the old
                                      // rows stay in the grid although the search text has
                                      // changed.
                                      if (m_rows->leaveChangedRow())
                                          openRegister();
                                  }});
    lblCari = rows.caption(edCari);

    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnExport = ui::button(this, u"F12 - &Export Excel"_s, u"btnExport"_s, [this] { btnExportClick(); });
    btnHistory = ui::button(this, u"History Perubahan"_s, u"XPButton1"_s, [this] { btnHistoryClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top.layout());
    layout->addWidget(GridRegister, 1);
    layout->addLayout(ui::buttonBar({btnHistory, btnHapus, btnExport, btnKeluar}));

    // New rows continue the numbering of the loaded ones: with three rows loaded, m_nextRowId is 3
    // and the next row gets RowId 4. The number is unique within the form until the register is
    // opened again.
    QRegister.onNewRecord = [this](db::MemTable &t) {
        t.field(kRowId).setValue(++m_nextRowId);
        t.field(kKunci).setValue(u"N"_s);
    };
    // Clearing the tick of a locked row is refused at once, the tick set back.
    QRegister.beforePost = [this](db::MemTable &t) {
        // A new row has no entry here, or one with an empty lock after a refused write, so its
        // tick may still be set and cleared freely. Once the row is stored as locked, only a tick
        // of "Y" can be posted; its other cells stay editable.
        const auto stored = m_stored.constFind(t.field(kRowId).asInteger());
        if (stored != m_stored.cend() && stored->posted == kLocked && t.field(kKunci).asString() != u"Y")
            throw std::runtime_error("Data sudah terkunci dan tidak bisa diubah");
    };

    keys().bindButtons();
    keys().keepEnter(GridRegister);
    keys().bind(Qt::Key_F1, [this] { pickForCell(); }, GridRegister->view());
    keys().bind(Qt::Key_Insert, [this] { addRow(); }, GridRegister->view());
    // Down on the last row starts a new one.
    keys().bind(Qt::Key_Down,
                [this] {
                    // recNo counts from zero: among five rows the last is number 4. An empty table
                    // is treated like its last row, so Down starts a row there too.
                    if (QRegister.isEmpty() || QRegister.recNo() == QRegister.recordCount() - 1)
                        addRow();
                    else
                        QRegister.moveTo(QRegister.recNo() + 1);
                },
                GridRegister->view());
}

AssetRegisterForm::~AssetRegisterForm()
{
    // The table is a member and is destroyed before the base class deletes the child widgets.
    // Without this the grid would still point to it at that time.
    GridRegister->setDataset(nullptr);
}

void AssetRegisterForm::FormShow()
{
    // The rows must be loaded before the test, so that a blank row to type in is added only to a
    // register that shows none.
    openRegister();
    if (QRegister.isEmpty())
        addRow();
    GridRegister->view()->setFocus();
}

// Loads the rows that match the search and starts the notes in m_stored afresh. Edits not yet
// written are lost, so callers with a changed row go through leaveChangedRow first.
void AssetRegisterForm::openRegister()
{
    const RegisterShape &shape = registerShape(m_kind);
    const output::ReportConditions c = registerStatement(m_kind, m_searchColumn, edCari->text());
    db::Query q(app::Dmodul->dbMydac);
    // The register's statement becomes the inner table x, to which the tick and the row number are
    // added. Numbering and final order both go by the key, so the first row shown has RowId 1. The
    // outer ORDER BY is needed because the order of an inner select does not carry over to the
    // result.
    q.setSql(u"SELECT IF(x.Posted = 'Ya', 'Y', 'N') AS Kunci, ROW_NUMBER() OVER (ORDER BY x."_s + shape.key
             + u") AS RowId, x.* FROM ("_s + c.sql + u") x ORDER BY x."_s + shape.key);
    c.bindTo(q);
    q.open();
    // An edit still open belongs to the old rows and is dropped before they are replaced.
    QRegister.cancel();
    QRegister.loadFrom(q);
    // RowIds start at 1 again with each load, so an old entry would be taken for that of another
    // row.
    m_stored.clear();
    for (int r = 0; r < QRegister.recordCount(); ++r)
        m_stored.insert(rowId(r), {rowKey(r), cellOf(r, u"Posted"_s).toString()});
    // The loaded rows have the numbers 1 to recordCount, so the next new row follows directly.
    m_nextRowId = QRegister.recordCount();
}

// Reads a cell of any row without moving the current record, which writeRow needs for a row being
// left. A field the table lacks gives a null value.
QVariant AssetRegisterForm::cellOf(int row, const QString &field) const
{
    const int f = QRegister.fieldIndex(field);
    return f < 0 ? QVariant() : QRegister.cell(row, f);
}

qint64 AssetRegisterForm::rowId(int row) const
{
    return cellOf(row, kRowId).toLongLong();
}

QString AssetRegisterForm::rowKey(int row) const
{
    // Trimmed, so that a key of blanks counts as no key.
    return cellOf(row, registerShape(m_kind).key).toString().trimmed();
}

// Writes one row of the grid to its table and returns false when it is refused, after showing the
// reason. The notes in m_stored change only after a successful write.
bool AssetRegisterForm::writeRow(int row)
{
    const RegisterShape &shape = registerShape(m_kind);
    QVariantMap values;
    // Columns the loaded table does not have are left out of the values, and writeRegisterRow then
    // does not touch them.
    for (const QString &c : shape.columns)
        if (QRegister.hasField(c))
            values.insert(c, cellOf(row, c));
    // This comes after the loop because the loop may have copied the loaded Posted; the tick
    // decides what is written.
    values.insert(u"Posted"_s, cellOf(row, kKunci).toString() == u"Y" ? kLocked : u"Tidak"_s);
    // For a new row this creates an entry with an empty key, which makes the write an insert.
    // After a refusal the entry stays empty, so the next attempt is an insert again.
    Stored &stored = m_stored[rowId(row)];
    // The row is found by its stored key and not by the cell: when the user changes A1 to A2, the
    // row stored as A1 is updated to A2.
    const RegisterWrite w = writeRegisterRow(app::Dmodul->dbMydac, m_kind, stored.key, values);
    if (!w.written) {
        ui::Dialogs::warning(w.refusal);
        return false;
    }
    // From here on the row is known by its new key and lock, so a tick just written can't be
    // cleared any more.
    stored = {values.value(shape.key).toString().trimmed(), values.value(u"Posted"_s).toString()};
    return true;
}

void AssetRegisterForm::addRow()
{
    if (!QRegister.isEmpty() && QRegister.recNo() == QRegister.recordCount() - 1 && rowKey(QRegister.recNo()).isEmpty())
        return;   // the last row has no key yet
    // Posted at once, so that the row is part of the table before the cursor is put on it. The
    // empty row is not written to the database here; that waits for writeRow.
    QRegister.append();
    QRegister.post();
    QRegister.last();
    // Column 1 is the register's code, the first cell to fill in; column 0 is the tick.
    GridRegister->view()->setCurrentIndex(GridRegister->model()->index(QRegister.recNo(), 1));
}

void AssetRegisterForm::titleClicked(const QString &field)
{
    // A field that is not a stored column gives the default search column back, so a result
    // different from the click marks it as foreign. A click on Kunci therefore changes nothing.
    const QString column = registerSearchColumn(m_kind, field);
    if (column.compare(field, Qt::CaseInsensitive) != 0)
        return;   // not a column of the register's own
    m_searchColumn = column;
    lblCari->setText(titleOf(GridRegister->columns(), column));
    // With no search text the column makes no difference to the rows, so no reload is needed. The
    // new column and caption stay even when the changed row is refused; they then count from the
    // next load.
    if (!edCari->text().isEmpty() && m_rows->leaveChangedRow())
        openRegister();
}

void AssetRegisterForm::btnHapusClick()
{
    if (QRegister.isEmpty())
        return;
    const int row = QRegister.recNo();
    // Empty for a row never written. Such a row is only taken out of the grid, without a question
    // or a database call.
    const QString stored = m_stored.value(rowId(row)).key;
    if (!stored.isEmpty()) {
        // Deleting goes by the stored key, since the cell may hold a changed one that is not in
        // the table yet.
        const RegisterDelete d = deleteRegisterRow(app::Dmodul->dbMydac, m_kind, stored,
                                                   [](const QString &q) { return ui::Dialogs::confirm(q); });
        // Refusal and deletion are reported apart: when the user answers no, or the row is gone
        // from the table, there is neither a refusal nor a deletion, and the row stays in the grid
        // without a message.
        if (!d.refusal.isEmpty())
            ui::Dialogs::warning(d.refusal);
        if (!d.deleted)
            return;
    }
    // The note goes first, because rowId reads the number from the row that the next call removes.
    m_stored.remove(rowId(row));
    QRegister.remove();
}

void AssetRegisterForm::btnExportClick()
{
    // The export reads the database and not the grid, so a changed row has to be stored to be in
    // it.
    if (!m_rows->leaveChangedRow())
        return;
    db::Query q(app::Dmodul->dbMydac);
    // The same column and text as in the grid's search limit the export. The tick and RowId are
    // missing from it, as openRegister adds them around this statement.
    registerStatement(m_kind, m_searchColumn, edCari->text()).reopen(q);
    auto ex = output::TZoralExport::Create(q);
    ex->AutoFitColumns = true;
    ex->FreezeHeader = true;
    ex->Execute();
}

void AssetRegisterForm::btnHistoryClick()
{
    // The row is written first, so that the key read below is the stored one even if the user has
    // just changed it.
    if (!m_rows->leaveChangedRow() || QRegister.isEmpty())
        return;
    TfListPerubahanAset list(this);
    // Both values have to be set before the list is shown, since its statement is built from them.
    list.JenisAset = registerShape(m_kind).changeKind;
    list.KodeAset = rowKey(QRegister.recNo());
    list.showModal();
}

void AssetRegisterForm::pickForCell()
{
    if (QRegister.isEmpty())
        return;
    const QModelIndex at = GridRegister->view()->currentIndex();
    if (!at.isValid())
        return;
    // The cell's column index is used directly as an index into the column list, so both must keep
    // the same order.
    const QString field = GridRegister->columns().at(size_t(at.column())).field;
    QVariantMap chosen;
    if (field.startsWith(u"NIP"_s)) {
        TfListKaryawan list(this);
        list.showModal();
        if (!list.Pilih)
            return;
        // Cutting the three letters "NIP" leaves the role: NIPPenerima also sets NamaPenerima.
        chosen = {{field, list.NIK}, {u"Nama"_s + field.mid(3), list.NamaKaryawan}};
    } else if (m_kind == RegisterKind::Dokumen && field == u"KodeAset") {
        TfListAset list(this);
        list.showModal();
        if (!list.Pilih)
            return;
        chosen = {{u"KodeAset"_s, list.Kode}, {u"NamaAset"_s, list.NamaAset}};
    } else {
        return;
    }
    // Number and name are set in one edit and posted together, so they can't come apart. The
    // database gets them when the row is left.
    QRegister.edit();
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
        QRegister.field(it.key()).setValue(it.value());
    QRegister.post();
}

void AssetRegisterForm::closeEvent(QCloseEvent *event)
{
    // Closing leaves the row: a refused one keeps the form open.
    bool left = false;
    // The flag is set only when the call returns, so an error thrown while writing counts like a
    // refusal and the form stays open.
    ui::runGuarded([this, &left] { left = m_rows->leaveChangedRow(); });
    if (!left) {
        event->ignore();
        return;
    }
    ui::MdiForm::closeEvent(event);
}

// --- the change list ---------------------------------------------------------------

namespace {

// Describes the change list's columns, search and result. The single entry in results pairs with
// the one target that the constructor gives to bindResults, so a further result needs a further
// target there.
masterdata::PickListDescription changeList(const std::function<void(db::Query &)> &values)
{
    return {.objectName = u"fListPerubahanAset"_s,
            .caption = u"List Perubahan Aset"_s,
            .columns = {C(u"NoPerubahan"_s, u"NoPerubahan"_s, 10), C(u"PerubahanKe"_s, u"PerubahanKe"_s, 6),
                        C(u"Tanggal"_s, u"Tanggal"_s, 10, u"dd/mm/yyyy"_s), C(u"KodeAset"_s, u"KodeAset"_s, 12),
                        C(u"NamaAset"_s, u"NamaAset"_s, 20), C(u"JenisAset"_s, u"JenisAset"_s, 10),
                        C(u"NamaPemberi"_s, u"Pemberi"_s, 14), C(u"NamaPenerima"_s, u"Penerima"_s, 14),
                        C(u"NamaPenanggungJawab"_s, u"Mengetahui"_s, 14), C(u"Lokasi"_s, u"Lokasi"_s, 12),
                        C(u"StatusPembelian"_s, u"StatusPembelian"_s, 8), C(u"StatusAset"_s, u"StatusAset"_s, 12),
                        C(u"StatusSertifikat"_s, u"StatusSertifikat"_s, 14), C(u"StatusBPKB"_s, u"StatusBPKB"_s, 14),
                        C(u"NoBPKB"_s, u"NoBPKB"_s, 12), C(u"NoDokumen"_s, u"NoDokumen"_s, 14)},
            .values = values,
            .searchColumn = u"NoPerubahan"_s,
            .results = {u"NoPerubahan"_s}};
}

} // namespace

// Both lambdas use members of this class, which are built after the base, so the base constructor
// may keep them but must not run them. The statement is stored in m_statement because its text and
// its values are asked for separately: the text must be fetched first, or the values bound would
// belong to an older statement.
TfListPerubahanAset::TfListPerubahanAset(QWidget *parent)
    : AssetList(parent, changeList([this](db::Query &q) { m_statement.bindTo(q); }), [this] {
          m_statement = changeListStatement(JenisAset, KodeAset);
          return m_statement.sql;
      })
{
    bindResults({&NoPerubahan});
    bindChosen(Pilih);
    btnCetak = ui::button(this, u"Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    topPanel()->addWidget(btnCetak);
}

void TfListPerubahanAset::btnCetakClick()
{
    db::Dataset &rows = shownRows();
    if (rows.isEmpty())
        return;
    // popup returns while the menu is still open, so the menu can't be deleted at the end of this
    // method; the next click removes it.
    delete menuCetak;
    menuCetak = new QMenu(this);
    menuCetak->setObjectName(u"PopupCetak"_s);
    // The entries depend on the kind in the current row, not on the JenisAset set by the caller,
    // which may be blank. The outer lambda copies the entry, as the loop's reference is gone when
    // the user picks one.
    for (const QString &entry : changePrintEntries(rows.field(u"JenisAset"_s).asString()))
        menuCetak->addAction(entry, this, [this, entry] { ui::runGuarded([this, &entry] { cetak(entry); }); });
    menuCetak->popup(QCursor::pos());
}

void TfListPerubahanAset::cetak(const QString &entry)
{
    // Empty for an entry without a layout, which then ends the method before anything is read.
    const QString name = changePrintLayout(entry);
    db::Dataset &rows = shownRows();
    if (name.isEmpty() || rows.isEmpty())
        return;
    const bool vehicle = rows.field(u"JenisAset"_s).asString() == u"Kendaraan";
    const QString folder = app::programFolder() + u"/Report"_s;
    // The vehicle's loan receipt is for a vehicle's change only.
    if (entry == u"Kendaraan" && !vehicle)
        return;
    report::Data data;
    // False when the change is no longer in the table, for instance deleted since the list was
    // loaded; nothing is shown then.
    if (!fillChange(app::Dmodul->dbMydac, rows.field(u"NoPerubahan"_s).asString(), data))
        return;
    // Keyed by layout name, so a layout file replaced while the list is open is not read again
    // until the list is opened anew.
    auto layout = m_layouts.find(name);
    if (layout == m_layouts.end())
        layout = m_layouts.emplace(name, report::loadLayout(folder, name)).first;
    report::Output::preview(layout->second, data,
                            entry == u"BPKB" ? u"Bukti Serah Terima BPKB"_s : u"Bukti Peminjaman Inventaris"_s);
}

} // namespace assets
