/*
 * Edits, saves and deletes a recipe: one header row and its numbered component lines. The form
 * holds them in memory as dmdMaster and dmdDetil. Entering a code starts a new recipe or loads a
 * stored one, and posting a line recomputes its total and then the header's Nilai. A save posts
 * the open line, reads both tables into structs and passes them to saveRakitan, which asks the
 * user and then calls simpanRakitan. The free functions work without the form and take their
 * question as a callback. While m_status is Kosong, lines can be neither added, picked nor
 * deleted.
 */
#include "masterdata/MasterRakitan.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListGudang.h"
#include "masterdata/MasterKode.h"
#include "masterdata/ListMasterRakitan.h"
#include "app/SetupTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/export/StrictMode.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// These names are shared by the fields of dmdDetil, the grid columns and pickedItem. loadLines
// matches them by name with the columns of tm_rakitan_d, so a renamed one would no longer be
// filled from the table. Total has no column there and is computed at each post.
const QString kKodeBrg = u"KodeBrg"_s;
const QString kNamaBrg = u"NamaBrg"_s;
const QString kJml = u"Jml"_s;
const QString kSatuan = u"Satuan"_s;
const QString kHarga = u"Harga"_s;
const QString kDisc = u"Disc"_s;
const QString kTotal = u"Total"_s;
const QString kKodeGd = u"KodeGd"_s;
const QString kItem = u"ItemRakitan"_s;

QLabel *label(const QString &text, QWidget *parent, const QString &name = {})
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// What an item picked from the list fills of its line (the discount and
// the line's number stay as they are).
const db::Mapping<RakitanLine> &pickedItem()
{
    using L = RakitanLine;
    // Written into the current grid line by PilihBarang. Disc and ItemRakitan are left out on
    // purpose of the mapping, so a line that gets another item keeps its discount and its stored
    // number.
    static const db::Mapping<RakitanLine> m({
        {kKodeBrg, &L::KodeBrg},
        {kNamaBrg, &L::NamaBrg},
        {kSatuan, &L::Satuan},
        {kKodeGd, &L::KodeGd},
        {kJml, &L::Jml},
        {kHarga, &L::Harga},
    });
    return m;
}

} // namespace

const db::RecordTable<RakitanHeader> &RakitanHeaders()
{
    using db::Column;
    using db::FieldType;
    using H = RakitanHeader;
    // Nilai has no member in the struct, so reading a header from the form does not bring it
    // along; simpanRakitan computes it from the lines and passes it to valuesOf as an extra value.
    static const db::RecordTable<RakitanHeader> t(u"tm_rakitan_m"_s, {
        {u"KodeRakitan"_s, &H::KodeRakitan, 20, Column::Key},
        db::MappedColumn<H>(u"TglRakitan"_s, &H::TglRakitan).nullWhenEmpty(),
        {u"NamaRakitan"_s, &H::NamaRakitan, 50},
        {u"Keterangan"_s, &H::Keterangan, 100},
        {u"Aktif"_s, &H::Aktif, 1},
        {u"Nilai"_s, FieldType::Currency},
    });
    return t;
}

const db::Table &RakitanM()
{
    return RakitanHeaders();
}
VELMORA_TABLE(RakitanM);

const db::RecordTable<RakitanLine> &RakitanLines()
{
    using db::Column;
    using db::FieldType;
    using L = RakitanLine;
    // The two key columns have no members: a line does not know its recipe or its number.
    // simpanRakitan supplies both, the number from the line's position in the vector.
    static const db::RecordTable<RakitanLine> t(u"tm_rakitan_d"_s, {
        {u"KodeRakitan"_s, FieldType::String, 20, Column::Key},
        {u"ItemRakitan"_s, FieldType::Integer, 0, Column::Key},
        {u"KodeBrg"_s, &L::KodeBrg, 20},
        {u"NamaBrg"_s, &L::NamaBrg, 50},
        {u"KodeGd"_s, &L::KodeGd, 5},
        // Quantities are stored to four decimals, as amounts are.
        {u"Jml"_s, &L::Jml},
        {u"Satuan"_s, &L::Satuan, 10},
        {u"Harga"_s, &L::Harga},
        {u"Disc"_s, &L::Disc},
    });
    return t;
}

const db::Table &RakitanD()
{
    return RakitanLines();
}
VELMORA_TABLE(RakitanD);

db::Currency rakitanLineTotal(double jml, db::Currency harga, double disc)
{
    // Disc is an amount per unit, not a percentage: 3 units at 10000 with Disc 500 give (10000 -
    // 500) * 3 = 28500. deleteRakitan repeats this formula in SQL, so the two must change
    // together.
    return (harga - db::Currency::fromDouble(disc)) * jml;
}

void simpanRakitan(db::Connection &connection, const RakitanHeader &header, const std::vector<RakitanLine> &lines,
                   bool exists)
{
    // Nilai is summed here from the lines being written, not taken from the form: 2 at 10000 less
    // 500 and 1 at 4000 give 19000 + 4000 = 23000.
    db::Currency nilai;
    for (const RakitanLine &line : lines)
        nilai += rakitanLineTotal(line.Jml, line.Harga, line.Disc);
    // An empty date is looked up as NULL after a lost COMMIT, because the TglRakitan column is
    // declared nullWhenEmpty and is written that way.
    const QVariant tgl = header.TglRakitan.isValid() ? QVariant(header.TglRakitan) : QVariant();
    const db::Table::ValueOf headerValue =
        RakitanHeaders().valuesOf(header, {{u"Nilai"_s, QVariant::fromValue(nilai)}});

    // A value a column cannot hold (a code or unit too long, a quantity out
    // of range) is refused, not stored cut or clamped.
    const dataexport::StrictMode strict(connection);
    // Declared after strict and so destroyed before it: strict mode still holds while the
    // transaction ends, also when an exception leaves the function before the commit.
    db::Transaction tx(connection);
    if (exists)
        RakitanM().update(connection, headerValue);
    else
        RakitanM().insert(connection, headerValue);

    // Kept outside the loop because the delete below needs the last number given. Saving 3 lines
    // over a stored recipe of 5 writes 1 to 3 and then deletes 4 and 5.
    int item = 0;
    for (const RakitanLine &line : lines) {
        ++item;
        const db::Table::ValueOf lineValue =
            RakitanLines().valuesOf(line, {{u"KodeRakitan"_s, header.KodeRakitan}, {u"ItemRakitan"_s, item}});
        try {
            // Whether a line is stored is asked for each number, since an existing header says
            // nothing about it: a recipe that grew from 2 lines to 3 needs two updates and one
            // insert.
            if (RakitanD().exists(connection, {header.KodeRakitan, item}))
                RakitanD().update(connection, lineValue);
            else
                RakitanD().insert(connection, lineValue);
        } catch (const db::Error &e) {
            // A value its column cannot hold (SQLSTATE class 22, or a text
            // refused before it was sent) or an amount beyond range: the
            // line is ours to name.
            if (!e.sqlState().startsWith(u"22"_s) && e.code() != db::Error::Overflow && e.code() != db::Error::TooLong)
                throw;
            // The code, SQLSTATE and statement are passed on unchanged, so a caller can still tell
            // the kinds of error apart. The item code and message go into one arg call, which
            // replaces both places at once; a percent sign with a digit inside the item code is
            // then not taken for a placeholder.
            throw db::Error(e.code(), u"Baris %1, Kode Barang %2: %3"_s.arg(item).arg(line.KodeBrg, e.message()),
                            e.sqlState(), e.statement());
        }
    }
    // Lines stored under numbers beyond the new count (a line deleted or
    // removed since the last save) would otherwise stay in the recipe.
    db::Query rest(connection, u"delete from tm_rakitan_d where KodeRakitan=:kode and ItemRakitan>:n"_s);
    rest.bind(u"kode"_s, header.KodeRakitan);
    rest.bind(u"n"_s, item);
    rest.exec();
    // When the answer to COMMIT is lost: stored when the header and
    // exactly these lines are there as written.
    tx.commit([&] {
        if (!db::rowStored(connection, u"tm_rakitan_m"_s,
                           {{u"KodeRakitan"_s, header.KodeRakitan},
                            {u"TglRakitan"_s, tgl},
                            {u"NamaRakitan"_s, header.NamaRakitan},
                            {u"Keterangan"_s, header.Keterangan},
                            {u"Aktif"_s, header.Aktif},
                            {u"Nilai"_s, QVariant::fromValue(nilai)}}))
            return false;
        // The count rules out a surplus line that the search by number below would not notice.
        // With n rows in all and each number from 1 to n found, no other line can be there.
        db::Query count(connection, u"select count(*) from tm_rakitan_d where KodeRakitan=:kode"_s);
        count.bind(u"kode"_s, header.KodeRakitan);
        count.open();
        if (count.field(0).asInteger() != qint64(lines.size()))
            return false;
        // Numbers are n + 1 because the vector counts from 0 and the stored lines from 1. Jml is
        // compared as Currency, at the four decimals the column keeps: a quantity of 0.33333 would
        // not equal its stored 0.3333 as a plain double.
        for (size_t n = 0; n < lines.size(); ++n)
            if (!db::rowStored(connection, u"tm_rakitan_d"_s,
                               {{u"KodeRakitan"_s, header.KodeRakitan},
                                {u"ItemRakitan"_s, qint64(n + 1)},
                                {u"KodeBrg"_s, lines[n].KodeBrg},
                                {u"Jml"_s, QVariant::fromValue(db::Currency::fromDouble(lines[n].Jml))}}))
                return false;
        return true;
    });
}

app::DocumentSaveResult saveRakitan(db::Connection &connection, const RakitanHeader &header,
                                    const std::vector<RakitanLine> &lines, const app::Confirm &confirm)
{
    // The early returns below leave the outcome at its initial value and set only the message and
    // the place for the focus. No row is written before the question is answered with yes.
    app::DocumentSaveResult result;
    if (header.KodeRakitan.isEmpty()) {
        result.message = u"Pengisian Data Tidak Lengkap* ..!"_s;
        result.focus = app::DocumentSaveResult::Focus::Number;
        return result;
    }
    if (lines.empty()) {
        result.message = u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s;
        result.focus = app::DocumentSaveResult::Focus::Grid;
        return result;
    }
    // Read once, and used for three things that have to agree: the wording of the question, isNew,
    // and the choice between insert and update in simpanRakitan.
    const bool exists = RakitanM().exists(connection, {header.KodeRakitan});
    result.isNew = !exists;
    result.number = header.KodeRakitan;
    if (!confirm((exists ? u"Simpan Edit Data No : "_s : u"Simpan Data Baru No : "_s) + header.KodeRakitan + u" ..?"_s)) {
        result.outcome = app::DocumentSaveResult::Declined;
        return result;
    }
    simpanRakitan(connection, header, lines, exists);
    result.outcome = app::DocumentSaveResult::Saved;
    return result;
}

app::DocumentDeleteResult deleteRakitan(db::Connection &connection, const QString &code, qint64 item,
                                        const app::Confirm &confirm)
{
    app::DocumentDeleteResult result;
    // The stored lines decide, not those in the grid, so a header cannot be removed here while
    // lines found by this query still belong to it.
    db::Query stored(connection, u"select KodeRakitan as jml from tm_rakitan_d where KodeRakitan=:kode"_s);
    stored.bind(u"kode"_s, code);
    stored.open();
    if (stored.isEmpty()) {
        if (!confirm(u"Yakin Hapus Transaksi MasterRakitan, No MasterRakitan : "_s + quotedCode(code) + u"..?"_s))
            return result;
        RakitanM().remove(connection, {code});
        result.headerDeleted = true;
    } else {
        if (!confirm(u"Yakin Hapus Detil MasterRakitan, Kode Rakitan : "_s + quotedCode(code) + u", No Item : "_s
                     + QString::number(item) + u"..?"_s))
            return result;
        // The stored value keeps equal to the sum of the stored lines.
        db::Transaction tx(connection);
        // The lines left keep their numbers: removing 2 from 1, 2, 3 leaves 1 and 3. The next save
        // numbers them 1 and 2 again and deletes the stored 3.
        RakitanD().remove(connection, {code, item});
        // The sum over no rows is NULL in SQL, so coalesce turns it into 0 when the last line has
        // just been removed.
        db::Query nilai(connection, u"update tm_rakitan_m set Nilai=(select coalesce(sum(Jml*(Harga-Disc)),0) "
                                    u"from tm_rakitan_d where KodeRakitan=:kode) where KodeRakitan=:kode"_s);
        nilai.bind(u"kode"_s, code);
        nilai.exec();
        // When the answer to COMMIT is lost, the delete counts as done if the line can no longer
        // be found.
        tx.commit([&] {
            return !db::rowStored(connection, u"tm_rakitan_d"_s, {{u"KodeRakitan"_s, code}, {u"ItemRakitan"_s, item}});
        });
    }
    result.outcome = app::DocumentDeleteResult::Deleted;
    return result;
}

TFMasterRakitan::TFMasterRakitan(QWidget *parent) : app::DocumentForm(parent)
{
    setOpenMaximized(true);
    // The fields come before build, which binds the entries and the grid to these two tables.
    // newHeader then has to run before showNilai, which writes into the header record.
    RakitanM().defineFields(dmdMaster);

    dmdDetil.addField(kItem, db::FieldType::Integer);
    dmdDetil.addField(kKodeBrg, db::FieldType::String);
    dmdDetil.addField(kNamaBrg, db::FieldType::String);
    dmdDetil.addField(kJml, db::FieldType::Float);
    dmdDetil.addField(kSatuan, db::FieldType::String);
    dmdDetil.addField(kHarga, db::FieldType::Currency);
    dmdDetil.addField(kDisc, db::FieldType::Float);
    dmdDetil.addField(kTotal, db::FieldType::Currency);
    dmdDetil.addField(kKodeGd, db::FieldType::String);
    // The two steps depend on each other: detilBeforePost puts the line's total into the record
    // being posted, and showNilai afterwards adds up the posted totals. A delete changes the sum
    // as well but posts nothing, so it has its own hook.
    dmdDetil.beforePost = [this](db::MemTable &) { detilBeforePost(); };
    dmdDetil.afterPost = [this](db::MemTable &) { showNilai(); };
    dmdDetil.afterDelete = [this](db::MemTable &) { showNilai(); };

    build();
    newHeader();
    showNilai();
}

TFMasterRakitan::~TFMasterRakitan()
{
    // The grid is a child widget and is deleted by the base class, after the member dmdDetil is
    // already gone. Detached here, it cannot reach for a destroyed dataset.
    dbgDetil->setDataset(nullptr);
}

void TFMasterRakitan::build()
{
    setObjectName(u"FMasterRakitan"_s);
    setWindowTitle(u"Master Rakitan"_s);

    auto *transaksi = new QGroupBox(u"Transaksi"_s, this);
    dbKodeRakitan = ui::make<ui::MaskEdit>(transaksi, u"dbKodeRakitan"_s);
    dbKodeRakitan->setUpperCaseInput(true);
    // The length comes from the key column's description, 20 characters, so the entry and the
    // table stay in step when the column is resized.
    dbKodeRakitan->setMaxLength(RakitanM().size(u"KodeRakitan"_s));
    rbHargaRetail = new QRadioButton(u"Harga Retail"_s, transaksi);
    rbHargaRetail->setObjectName(u"rbHargaRetail"_s);
    rbHargaGrosir = new QRadioButton(u"Harga Grosir"_s, transaksi);
    rbHargaGrosir->setObjectName(u"rbHargaGrosir"_s);

    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid header;
    rows.into(header);
    rows.entry(u"Kode Rakitan*"_s, dbKodeRakitan,
               {.field = u"KodeRakitan"_s,
                .pick = {.open = [this] { dbKodeRakitanPilih(); }, .keyOnly = true},
                .enter = [this] { dbKodeRakitanExit(); },
                .beside = {label(u"F1"_s, transaksi)}});
    dbTglRakitan = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglRakitan"_s, {.field = u"TglRakitan"_s});
    dbNamaRakitan = rows.add<QLineEdit>(u"Nama Rakitan"_s, u"dbNamaRakitan"_s, {.field = u"NamaRakitan"_s});
    rows.follow({rbHargaRetail, rbHargaGrosir});
    cbAktif = rows.check(u" Aktif"_s, u"cbAktif"_s, {.field = u"Aktif"_s, .before = {rbHargaRetail, rbHargaGrosir}});
    transaksi->setLayout(header.layout());

    dbgDetil = ui::make<ui::DbGrid>(this, u"dbgDetil"_s);
    dbgDetil->setDataset(&dmdDetil);
    rows.follow(dbgDetil);

    ui::FieldGrid below;
    rows.into(below);
    dbNilai = rows.add<QLineEdit>(u"Total"_s, u"dbNilai"_s,
                                  {.field = u"Nilai"_s, .format = ui::Format::Money, .width = 16, .readOnly = true});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s});
    m_binder.limitTo(RakitanM());
    lblQuantity = label(QString(), this, u"lblQuantity"_s);
    lblDiskon = label(QString(), this, u"lblDiskon"_s);
    // Has to follow the creation of dbgDetil and both labels, since setColumns writes to all
    // three.
    setColumns();

    below.row({label(u"F4"_s, this), label(u"- List Kode Barang"_s, this), label(u"F5"_s, this), lblQuantity,
              label(u"F6"_s, this), lblDiskon});

    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(transaksi);
    layout->addWidget(dbgDetil, 1);
    layout->addLayout(below.layout());
    layout->addLayout(ui::buttonBar({btnHapus, btnSimpan, btnKeluar}));

    // The grid's menu runs the same handler as the Hapus button, so both follow the same rules on
    // stored and unsaved lines.
    PopupMenu1 = addHapusMenu(dbgDetil, [this] { btnHapusClick(); });

    keys().bindButtons();
    keys().bind(Qt::Key_F4, [this] { PilihBarang(); });
    keys().bind(Qt::Key_F5, [this] { SetQuantity(); });
    keys().bind(Qt::Key_F6, [this] { SetDiskon(); });
    // The line grid takes Enter itself: it ends a cell edit (filling the line
    // from a typed item code) or moves on to the next cell.
    keys().keepEnter(dbgDetil);
    keys().bind(Qt::Key_Insert, [this] { TambahBaris(); }, dbgDetil);
    keys().bind(Qt::Key_Down,
                [this] {
                    // The handler takes over the Down key in the grid, so without an open recipe
                    // it does nothing at all, not even move.
                    if (m_status == Status::Kosong)
                        return;
                    // recNo counts from 0, so in a grid of 3 rows the last one is 2. Down adds a
                    // line there only if the current one names an item; otherwise repeated presses
                    // would pile up blank rows. An empty grid gets its first line this way.
                    if (dmdDetil.isEmpty() || dmdDetil.recNo() == dmdDetil.recordCount() - 1) {
                        if (dmdDetil.isEmpty()
                            || !dmdDetil.field(kKodeBrg).asString().isEmpty())
                            TambahBaris();
                    } else {
                        dmdDetil.moveTo(dmdDetil.recNo() + 1);
                    }
                },
                dbgDetil);

    connect(dbgDetil, &ui::DbGrid::chosen, this, ui::guarded([this] { gridChosen(); }));
    connect(dbgDetil, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::error(message); });
}

// Rebuilds the grid's columns whenever something that decides their editing changes: the status,
// or the F5 and F6 switches. Name, unit, price and total are never typed; they come from the item
// or are computed, and the warehouse is set through its list. The item code has to stay the first
// column, because TambahBaris puts the cursor on column 0.
void TFMasterRakitan::setColumns()
{
    const bool open = m_status != Status::Kosong;
    dbgDetil->setColumns({ui::Column(kKodeBrg, u"KODE BARANG"_s, 14).editable(open),
                          ui::Column(kNamaBrg, u"NAMA BARANG"_s, 30),
                          ui::Column(kJml, u"JUMLAH"_s, 10, u"#,##0.00"_s).editable(open && m_quantityOn),
                          ui::Column(kSatuan, u"SATUAN"_s, 8),
                          ui::Column(kHarga, u"HARGA"_s, 12, u"#,##0"_s),
                          ui::Column(kDisc, u"DISKON"_s, 10, u"#,##0.00"_s).editable(open && m_diskonOn),
                          ui::Column(kTotal, u"TOTAL"_s, 14, u"#,##0"_s),
                          ui::Column(kKodeGd, u"GUDANG"_s, 8)});
    // The labels tell what the next key press will do, not the present state: while quantities can
    // be edited the text offers to switch that off, in red.
    lblQuantity->setText(m_quantityOn ? u"- Set Quantity Off"_s : u"- Set Quantity On"_s);
    lblQuantity->setStyleSheet(m_quantityOn ? u"color: red"_s : u"color: blue"_s);
    lblDiskon->setText(m_diskonOn ? u"- Set Diskon Off"_s : u"- Set Diskon On"_s);
    lblDiskon->setStyleSheet(m_diskonOn ? u"color: red"_s : u"color: blue"_s);
}

void TFMasterRakitan::FormShow()
{
    // A setting other than HargaRetail, an empty one included, selects the wholesale prices. So
    // does a database error, which is shown but leaves the form usable with one price button
    // checked.
    try {
        const app::SetupTable setup(connection());
        dbKodeRakitan->setPictureMask(setup.text(u"Masking"_s, u"KodeRakitan"_s));
        const QString source = setup.text(u"Set Harga Penjualan"_s, u"MasterRakitan"_s);
        (source == u"HargaRetail" ? rbHargaRetail : rbHargaGrosir)->setChecked(true);
    } catch (const db::Error &e) {
        rbHargaGrosir->setChecked(true);
        ui::Dialogs::error(e.message());
    }
    // Both switches start off at each showing, so quantities and discounts cannot be changed in
    // the grid until F5 or F6 is pressed. setColumns must run after them to take effect.
    m_quantityOn = false;
    m_diskonOn = false;
    setColumns();
    dbKodeRakitan->setFocus();
}

bool TFMasterRakitan::retailPrices() const
{
    // Looked at only when a line is filled from an item. Switching the price kind later leaves the
    // lines already filled at their old prices.
    return rbHargaRetail->isChecked();
}

// The status is set through here and not directly, because the grid's columns are open or locked
// according to it.
void TFMasterRakitan::setStatus(Status status)
{
    m_status = status;
    setColumns();
}

void TFMasterRakitan::newHeader()
{
    // A pending edit is dropped before the table is cleared. The appended record is what the
    // header entries and the setValue calls of the other methods write into.
    dmdMaster.cancel();
    dmdMaster.clear();
    dmdMaster.append();
}

// The recipe value follows its lines: the sum of their totals.
void TFMasterRakitan::showNilai()
{
    // Sums the rows as they stand in the table, so a line still being edited counts with its last
    // posted total. Methods that empty dmdDetil with clear call this themselves afterwards;
    // without lines Nilai becomes 0.
    db::Currency nilai;
    const int total = dmdDetil.fieldIndex(kTotal);
    for (int r = 0; r < dmdDetil.recordCount(); ++r)
        nilai += db::values::toCurrency(dmdDetil.cell(r, total));
    dmdMaster.field(u"Nilai"_s).setValue(nilai);
}

// Ends in one of three ways. An unknown code opens a new recipe with today's working date and
// Aktif set to Y; a known one is either opened for editing with its lines or, if the user
// declines, put away again with the grid locked.
void TFMasterRakitan::dbKodeRakitanExit()
{
    // Taken first, because newHeader below replaces the record this entry is bound to.
    const QString code = dbKodeRakitan->text();
    dmdDetil.cancel();
    dmdDetil.clear();
    newHeader();
    if (!RakitanM().load(connection(), {code}, dmdMaster)) {
        setStatus(Status::Buat);
        dmdMaster.field(u"KodeRakitan"_s).setValue(code);
        dmdMaster.field(u"TglRakitan"_s).setValue(app::workDate());
        dmdMaster.field(u"Aktif"_s).setValue(u"Y"_s);
        showNilai();
        return;
    }
    if (!ui::Dialogs::confirm(u"Edit Master Rakitan "_s + code + u"..?"_s)) {
        // The header has been loaded by now, so it is thrown away again; otherwise the entries
        // would show a recipe that is not open for editing.
        setStatus(Status::Kosong);
        newHeader();
        dmdMaster.field(u"KodeRakitan"_s).setValue(code); // the code stays in its entry
        showNilai();
        return;
    }
    setStatus(Status::Edit);
    loadLines(code);
    dbTglRakitan->setFocus();
}

void TFMasterRakitan::loadLines(const QString &code)
{
    db::Query q(connection(), u"Select a.* from tm_rakitan_d a where a.KodeRakitan=:kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    dmdDetil.cancel();
    dmdDetil.clear();
    {
        // While this guard lives, isFilling tells detilBeforePost not to look the items up.
        // Without it each loaded line would lose its stored quantity, price and name to the
        // current values in tm_barang.
        const auto filling = fillingLines();
        for (int r = 0; r < q.recordCount(); ++r) {
            dmdDetil.append();
            for (int f = 0; f < dmdDetil.fieldCount(); ++f) {
                // Fields are matched by name, not by position. Total is not in the query, so its
                // index is negative and it is skipped; detilBeforePost computes it at the post.
                const int from = q.fieldIndex(dmdDetil.fieldName(f));
                if (from >= 0)
                    dmdDetil.setCurrentValue(f, q.cell(r, from));
            }
            dmdDetil.post();
        }
    }
    dmdDetil.first();
    // Needed for a recipe without lines, where no post has run to bring Nilai up to date.
    showNilai();
}

// Runs before each post of a line. If the user typed another item code, the line is filled from
// that item first, and the total is computed after that so it uses the new quantity and price.
void TFMasterRakitan::detilBeforePost()
{
    const int kode = dmdDetil.fieldIndex(kKodeBrg);
    const QString code = dmdDetil.currentValue(kode).toString();
    // The code the row had before this edit; a row being inserted has none. Comparing with it
    // keeps a change of quantity or discount from triggering the lookup, which would set the
    // quantity back to 1.
    const QString stored = dmdDetil.state() == db::Dataset::State::Insert || dmdDetil.recNo() < 0
                               ? QString()
                               : dmdDetil.cell(dmdDetil.recNo(), kode).toString();
    if (!isFilling() && !code.isEmpty() && code != stored)
        fillLineFromItem(code);
    const db::Currency total = rakitanLineTotal(db::values::toFloat(current(dmdDetil, kJml)),
                                                db::values::toCurrency(current(dmdDetil, kHarga)),
                                                db::values::toFloat(current(dmdDetil, kDisc)));
    dmdDetil.field(kTotal).setValue(total);
}

// An unknown code stays in the line, with name, unit and warehouse emptied, quantity 1 and price
// 0. The discount is not touched, as with an item picked from the list.
void TFMasterRakitan::fillLineFromItem(const QString &code)
{
    db::Query q(connection(), u"select * from tm_barang where kodebrg=:kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    const bool found = !q.isEmpty();
    auto text = [&](const QString &field) { return found ? q.field(field).asString() : QString(); };
    dmdDetil.field(kNamaBrg).setValue(text(u"NamaBrg"_s));
    dmdDetil.field(kSatuan).setValue(text(u"Satuan"_s));
    dmdDetil.field(kKodeGd).setValue(text(u"DefaultGdJual"_s));
    dmdDetil.field(kJml).setValue(1.0);
    db::Currency price;
    if (found)
        price = q.field(retailPrices() ? u"HargaRetail"_s : u"HargaGrosir"_s)
                    .asCurrency();
    dmdDetil.field(kHarga).setValue(price);
}

void TFMasterRakitan::TambahBaris()
{
    if (m_status == Status::Kosong)
        return;
    try {
        // The blank line is posted at once so that it is a real row the cursor can stand on. Its
        // code is empty, so detilBeforePost makes no lookup; the cursor goes to the item code
        // cell.
        dmdDetil.append();
        dmdDetil.post();
        dmdDetil.last();
        const QModelIndex cell = dbgDetil->model()->index(dmdDetil.recNo(), 0);
        dbgDetil->view()->setCurrentIndex(cell);
    } catch (const std::exception &e) {
        dmdDetil.cancel();
        ui::Dialogs::error(QString::fromUtf8(e.what()));
    }
}

void TFMasterRakitan::PilihBarang()
{
    if (m_status == Status::Kosong)
        return;
    TFlistBarang list(this);
    list.showModal();
    // An empty code means the list was closed without a choice, and the line stays as it was.
    if (list.KodeBrg.isEmpty())
        return;
    try {
        // An empty grid has no row to edit, so one is added first. Otherwise the picked item
        // replaces the one in the current line.
        if (dmdDetil.isEmpty())
            TambahBaris();
        dmdDetil.edit();
        // The list has already supplied the item's data. The guard keeps detilBeforePost from
        // fetching it again because of the changed code; the total is still computed at the post.
        const auto filling = fillingLines();
        RakitanLine picked;
        picked.KodeBrg = list.KodeBrg;
        picked.NamaBrg = list.NamaBrg;
        picked.Satuan = list.Satuan;
        picked.KodeGd = list.DefaultGdJual;
        picked.Jml = 1.0;
        picked.Harga = retailPrices() ? list.HargaRetail : list.HargaGrosir;
        pickedItem().write(picked, dmdDetil);
        dmdDetil.post();
    } catch (const std::exception &e) {
        dmdDetil.cancel();
        ui::Dialogs::error(QString::fromUtf8(e.what()));
    }
    dbgDetil->setFocus();
}

void TFMasterRakitan::PilihGudang()
{
    if (m_status == Status::Kosong || dmdDetil.isEmpty())
        return;
    TFlistGudang list(this);
    list.AktifSaja = true;
    list.showModal();
    if (list.KodeGd.isEmpty())
        return;
    try {
        // The item code does not change in this edit, so the post makes no lookup and the chosen
        // warehouse is not overwritten by the item's default.
        dmdDetil.edit();
        dmdDetil.field(kKodeGd).setValue(list.KodeGd);
        dmdDetil.post();
    } catch (const std::exception &e) {
        dmdDetil.cancel();
        ui::Dialogs::error(QString::fromUtf8(e.what()));
    }
}

void TFMasterRakitan::gridChosen()
{
    QTableView *view = dbgDetil->view();
    const QModelIndex at = view->currentIndex();
    if (!at.isValid())
        return;
    // The warehouse is recognised by its field and not by its position, so the columns can be
    // reordered. As the last column now, it is where Enter ends up after passing through the
    // others.
    if (dbgDetil->columns()[size_t(at.column())].field == kKodeGd) {
        PilihGudang();
        return;
    }
    // Enter on a cell goes on to the next cell, as Tab does.
    if (at.column() + 1 < dbgDetil->model()->columnCount())
        view->setCurrentIndex(at.sibling(at.row(), at.column() + 1));
}

void TFMasterRakitan::SetQuantity()
{
    // Can be switched without an open recipe as well; the column then becomes editable once the
    // status allows it.
    m_quantityOn = !m_quantityOn;
    setColumns();
}

void TFMasterRakitan::SetDiskon()
{
    m_diskonOn = !m_diskonOn;
    setColumns();
}

void TFMasterRakitan::dbKodeRakitanPilih()
{
    TFlistMasterRakitan list(this);
    list.AktifSaja = false;
    list.showModal();
    if (list.KodeRakitan.isEmpty())
        return;
    // Written into the bound field first, since dbKodeRakitanExit reads the code from the entry. A
    // picked recipe then takes the same path as a typed one, with the question before editing.
    dmdMaster.field(u"KodeRakitan"_s).setValue(list.KodeRakitan);
    dbKodeRakitan->setFocus();
    dbKodeRakitanExit();
}

std::vector<RakitanLine> TFMasterRakitan::filledLines()
{
    std::vector<RakitanLine> lines = RakitanLines().readAll(dmdDetil);
    // A blank row added to the grid but never filled is no line.
    std::erase_if(lines, [](const RakitanLine &line) { return line.KodeBrg.isEmpty(); });
    return lines;
}

void TFMasterRakitan::btnSimpanClick()
{
    try {
        // A cell edit still open is posted first, or the save would miss it. If the post fails,
        // the edit is cancelled and nothing is saved.
        dmdDetil.post();
    } catch (const std::exception &e) {
        dmdDetil.cancel();
        ui::Dialogs::error(QString::fromUtf8(e.what()));
        return;
    }
    // Moves what is still only in the entries into dmdMaster, which the header is read from just
    // below.
    m_binder.commitAll();
    const QString code = dbKodeRakitan->text();
    dmdMaster.field(u"KodeRakitan"_s).setValue(code);
    RakitanHeader header = RakitanHeaders().read(dmdMaster);
    // Whatever is not Y, an empty value included, is stored as N, so the column holds one of the
    // two.
    header.Aktif = header.Aktif == u"Y" ? u"Y"_s : u"N"_s;
    const app::DocumentSaveResult result =
        saveRakitan(connection(), header, filledLines(), [](const QString &q) { return ui::Dialogs::confirm(q); });
    // When nothing was saved the form is left as it is, so the user can correct the entries and
    // save again.
    if (!showOutcome(result, dbKodeRakitan, dbgDetil))
        return;
    if (m_status == Status::Buat) {
        ui::Dialogs::information(u"Simpan Data Baru No : "_s + code + u", Berhasil .."_s);
        dmdDetil.clear();
        showNilai();
        dbTglRakitan->setFocus();
    } else {
        // The grid shows the lines under the numbers they now have.
        loadLines(code);
        dbKodeRakitan->setFocus();
    }
}

void TFMasterRakitan::btnHapusClick()
{
    if (m_status == Status::Kosong)
        return;
    const QString code = dbKodeRakitan->text();
    // Only loadLines gives a line its number. A row added since then has none, and there is
    // nothing in the table to delete for it.
    const bool lineStored = !dmdDetil.isEmpty() && !dmdDetil.field(kItem).isNull();
    if (m_status == Status::Buat || (!lineStored && !dmdDetil.isEmpty())) {
        // A line that exists only in the grid.
        removeLineAsked(dmdDetil, u"Yakin Hapus Input Detil Master Rakitan, Kode Barang : "_s
                                      + quotedCode(dmdDetil.isEmpty() ? QString() : dmdDetil.field(kKodeBrg).asString())
                                      + u"..?"_s);
        return;
    }
    // Reached with a stored line, or in a recipe opened for editing whose grid is empty. The
    // latter passes item 0, which no saved line bears since numbering starts at 1, and
    // deleteRakitan removes the header if no lines are stored.
    const app::DocumentDeleteResult result =
        deleteRakitan(connection(), code, dmdDetil.isEmpty() ? 0 : dmdDetil.field(kItem).asInteger(),
                      [](const QString &q) { return ui::Dialogs::confirm(q, {}, ui::Buttons::OkCancel); });
    if (result.outcome != app::DocumentDeleteResult::Deleted)
        return;
    dbKodeRakitan->setFocus();
    loadLines(code);
}

void TFMasterRakitan::btnKeluarClick()
{
    closeForm();
}

} // namespace masterdata
