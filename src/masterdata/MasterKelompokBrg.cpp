/*
 * Runs two grids with different write rules. Posting or deleting a row of QMaster writes to
 * tm_kelompok_m from the table's hooks, while a cluster chosen for an item goes through
 * SetKelompok into QDetail and m_pending and reaches tm_kelompok_d when btnSimpanClick upserts it.
 * openDetail reloads the items and empties m_pending, so a save has to finish before it is called.
 * QKelompok is one query shared by the drop-down list and the name lookup; each OpenKelompok call
 * replaces its rows, so they must be read before the next call.
 */
#include "masterdata/MasterKelompokBrg.h"

#include "app/Dmodul.h"
#include "output/ZoralExport.h"
#include "masterdata/MasterKode.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

VELMORA_COLUMN_TABLE(KelompokM, u"tm_kelompok_m"_s, {
    {u"ID_KELOMPOK"_s, FieldType::Integer, 0, Column::Key | Column::AutoIncrement},
    {u"NAMA_KELOMPOK"_s, FieldType::String, 150},
    {u"AKTIF"_s, FieldType::String, 5},
});

// KodeBrg alone is the key, which is what limits an item to one cluster: a second assignment
// overwrites ID_Kelompok instead of adding a row.
VELMORA_COLUMN_TABLE(KelompokD, u"tm_kelompok_d"_s, {
    {u"KodeBrg"_s, FieldType::String, 20, Column::Key},
    {u"ID_Kelompok"_s, FieldType::Integer},
});

namespace {

const QString kId = u"ID_KELOMPOK"_s;
const QString kNama = u"NAMA_KELOMPOK"_s;
const QString kAktif = u"AKTIF"_s;
// Not a column of tm_kelompok_m. openMaster computes it, because the check box works with "Y" and
// "N" while the table stores "Ya" and "Tidak".
const QString kAktifCek = u"AktifCek"_s;
const QString kKodeBrg = u"KodeBrg"_s;
const QString kIdDetail = u"ID_Kelompok"_s;
const QString kKelompok = u"Kelompok"_s;

// The "Kelompok" cell: a drop-down of the active clusters that narrows to
// the names containing what the user types.
class KelompokDelegate : public QStyledItemDelegate {
public:
    KelompokDelegate(TfMasterKelompokBrg *form, QObject *parent) : QStyledItemDelegate(parent), m_form(form) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(u"cbKelompok"_s);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The built-in completer is removed because the textEdited handler below narrows the list
        // itself, with a new query for each edit.
        combo->setCompleter(nullptr);
        ui::runGuarded([this] { m_form->OpenKelompok(); });
        fill(combo);
        QPointer<QComboBox> guard(combo);
        // textEdited reports typing by the user and not text set by code, so the setEditText call
        // below does not start the handler again.
        connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this, guard](const QString &typed) {
            if (!guard)
                return;
            const QString text = typed.toUpper();
            ui::runGuarded([this, &text] { m_form->OpenKelompok(text); });
            const QSignalBlocker quiet(guard.data());
            fill(guard);
            // Refilling an emptied combo selects its first item and shows that name in the edit
            // line, so the typed text has to be put back afterwards.
            guard->setEditText(typed);
            if (text.isEmpty())
                guard->showPopup();
        });
        return combo;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        combo->setEditText(index.data(Qt::DisplayRole).toString());
    }

    // Leaves the model argument unused and stores through SetKelompok, so that the choice is also
    // recorded as pending. Blank text removes the assignment. Other text must equal the name of an
    // active cluster; if the lookup fails or finds nothing, the cell keeps its earlier value.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        const QString text = combo->currentText().trimmed();
        if (text.isEmpty()) {
            m_form->SetKelompok(index.row(), QVariant(), QString());
            return;
        }
        // The value confirmed is the active cluster of that name.
        if (!ui::runGuarded([this, &text] { m_form->OpenKelompok(text, true); }))
            return;
        db::Query &list = m_form->QKelompok;
        if (list.isEmpty())
            return;
        m_form->SetKelompok(index.row(), list.cell(0, 0), list.cell(0, 1).toString());
    }

private:
    // Shows whatever OpenKelompok loaded last, so that call has to come first. Cell 1 is the
    // visible name and cell 0, the id, is kept as the item's data.
    void fill(QComboBox *combo) const
    {
        combo->clear();
        db::Query &list = m_form->QKelompok;
        for (int r = 0; r < list.recordCount(); ++r)
            combo->addItem(list.cell(r, 1).toString(), list.cell(r, 0));
    }

    TfMasterKelompokBrg *m_form;
};

} // namespace

TfMasterKelompokBrg::TfMasterKelompokBrg(QWidget *parent) : ui::MdiForm(parent), QKelompok(app::Dmodul->dbMydac)
{
    setOpenMaximized(true);
    setObjectName(u"fMasterKelompokBrg"_s);
    setWindowTitle(u"Master Kelompok Barang"_s);

    GridMaster = ui::make<ui::DbGrid>(this, u"GridMaster"_s);
    GridMaster->setDataset(&QMaster);
    GridMaster->setAlternateRowColor(ui::colorFromBgr(0xDDFFDD));
    GridMaster->setColumns({ui::Column(kId, u"ID_KELOMPOK"_s, 12),
                            ui::Column(kNama, u"NAMA_KELOMPOK"_s, 50).editable(),
                            ui::Column(kAktifCek, u"Aktif"_s, 6).checkBox().editable()});

    lblCari = new QLabel(u"NamaBrg"_s, this);
    lblCari->setObjectName(u"lblCari"_s);
    edCari = ui::make<QLineEdit>(this, u"edCari"_s);

    GridDetail = ui::make<ui::DbGrid>(this, u"GridDetail"_s);
    GridDetail->setDataset(&QDetail);
    GridDetail->setAlternateRowColor(ui::colorFromBgr(0xDDFFDD));
    GridDetail->setColumns({ui::Column(kKodeBrg, u"KODEBRG"_s, 16),
                            ui::Column(u"NamaBrg"_s, u"NamaBrg"_s, 40),
                            ui::Column(kIdDetail, u"ID"_s, 6),
                            ui::Column(kKelompok, u"Kelompok"_s, 30).editable()});
    // The 3 is the position of the Kelompok column in the list above, counted from zero; it has to
    // change if the columns are reordered.
    GridDetail->view()->setItemDelegateForColumn(3, new KelompokDelegate(this, GridDetail));
    GridDetail->setSortHandler([this](const QString &field) { GridDetailTitleClick(field); });

    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });

    auto *search = new QHBoxLayout;
    search->addWidget(lblCari);
    search->addWidget(edCari, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GridMaster, 1);
    layout->addLayout(search);
    layout->addWidget(GridDetail, 2);
    layout->addLayout(ui::buttonBar({btnSimpan, btnHapus, btnCetak, btnKeluar}));

    // These two hooks are the link between the upper grid and the database: without them an edit
    // would stay in memory.
    QMaster.beforePost = [this](db::MemTable &) { masterBeforePost(); };
    QMaster.beforeDelete = [this](db::MemTable &) { masterBeforeDelete(); };
    // Ticking the box changes AktifCek, and this copies the state to the stored column: "Y" gives
    // "Ya", anything else "Tidak". The name test also keeps the assignment to AKTIF from leading
    // to another one.
    QMaster.onFieldChange = [this](db::MemTable &table, int field) {
        if (table.fieldName(field).compare(kAktifCek, Qt::CaseInsensitive) == 0)
            table.field(kAktif).setValue(table.field(kAktifCek).asString() == u"Y" ? u"Ya"_s
                                                                                  : u"Tidak"_s);
    };

    // The captions name F8, F9 and F10; the keys run those buttons.
    keys().bindButtons();
    keys().keepEnter(GridMaster);
    keys().keepEnter(GridDetail);
    keys().bind(Qt::Key_Insert, [this] { TambahKelompok(); }, GridMaster);
    // Down on the last cluster starts a new one, unless that one is still blank.
    keys().bind(Qt::Key_Down,
                [this] {
                    // recNo counts from zero. With three clusters, Down on row 2 tries to start a
                    // new one, while on row 0 or 1 it moves to the next.
                    if (QMaster.isEmpty() || QMaster.recNo() == QMaster.recordCount() - 1) {
                        if (QMaster.isEmpty() || !QMaster.field(kNama).asString().isEmpty())
                            TambahKelompok();
                    } else {
                        QMaster.moveTo(QMaster.recNo() + 1);
                    }
                },
                GridMaster);

    ui::onChanged(edCari, &QLineEdit::textChanged, [this] { edCariChange(edCari->text()); });
    for (ui::DbGrid *grid : {GridMaster, GridDetail})
        connect(grid, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::error(message); });
}

// QMaster and QDetail are members and are destroyed before the child widgets, which QWidget's
// destructor deletes later. The grids are detached here so that they do not outlive the datasets
// they point to.
TfMasterKelompokBrg::~TfMasterKelompokBrg()
{
    GridMaster->setDataset(nullptr);
    GridDetail->setDataset(nullptr);
}

// Reloads both grids at each call. Through openDetail this also drops assignments that were not
// saved.
void TfMasterKelompokBrg::FormShow()
{
    ui::runGuarded([this] {
        openMaster();
        openDetail();
    });
    m_searchField = u"NamaBrg"_s;
    lblCari->setText(u"NamaBrg"_s);
}

void TfMasterKelompokBrg::openMaster()
{
    db::Query q(app::Dmodul->dbMydac,
                u"SELECT *, if(AKTIF='Ya','Y','N') AS AktifCek FROM tm_kelompok_m"_s);
    q.open();
    QMaster.loadFrom(q);
}

// The left joins keep items that have no cluster; their ID_Kelompok and Kelompok are null.
void TfMasterKelompokBrg::openDetail()
{
    // The cluster's name comes with the row, also for an inactive cluster.
    db::Query q(app::Dmodul->dbMydac,
                u"SELECT  b.KodeBrg, b.NamaBrg, d.ID_Kelompok, m.NAMA_KELOMPOK AS Kelompok "
                u"FROM tm_barang b LEFT JOIN tm_kelompok_d d ON d.KodeBrg=b.KodeBrg "
                u"LEFT JOIN tm_kelompok_m m ON m.ID_KELOMPOK=d.ID_Kelompok"_s);
    q.open();
    // The old filter is taken off before the rows are replaced, and applyFilter then sets it again
    // from the search box.
    QDetail.setFilter({});
    QDetail.loadFrom(q);
    m_pending.clear();
    applyFilter();
}

// The id decides the statement: a null id means the row was not stored yet and is inserted, any
// other id is updated. The map's keys must be spelled exactly like the names in the KelompokM
// column table, since values are looked up by column name.
void TfMasterKelompokBrg::masterBeforePost()
{
    const QVariant id = QMaster.field(kId).value();
    // A row without a name is not a cluster yet.
    if (id.isNull() && QMaster.field(kNama).asString().isEmpty())
        return;
    QString aktif = QMaster.field(kAktif).asString();
    if (aktif.isEmpty())
        aktif = u"Ya"_s;
    const QVariantMap values{{kId, id}, {kNama, QMaster.field(kNama).asString()}, {kAktif, aktif}};
    const auto value = [&](const db::Column &c) { return values.value(c.name); };
    db::Connection &c = app::Dmodul->dbMydac;
    if (!id.isNull()) {
        KelompokM().update(c, value);
        return;
    }
    KelompokM().insert(c, value);
    // The generated id goes back into the row, so that the next post of the same row takes the
    // update branch instead of inserting the cluster again.
    QMaster.field(kId).setValue(QVariant(qint64(c.lastInsertId())));
}

// A row that was never stored has a null id and there is nothing to delete in the table.
void TfMasterKelompokBrg::masterBeforeDelete()
{
    const QVariant id = QMaster.field(kId).value();
    if (!id.isNull())
        KelompokM().remove(app::Dmodul->dbMydac, {id});
}

// The post succeeds without touching the database, because masterBeforePost returns early for a
// row with neither id nor name. The cursor is then placed in column 1, the name, and a later post
// with a name does the insert.
void TfMasterKelompokBrg::TambahKelompok()
{
    try {
        QMaster.append();
        QMaster.field(kAktif).setValue(u"Ya"_s);
        QMaster.field(kAktifCek).setValue(u"Y"_s);
        QMaster.post();
        QMaster.last();
        GridMaster->view()->setCurrentIndex(GridMaster->model()->index(QMaster.recNo(), 1));
    } catch (const std::exception &e) {
        QMaster.cancel();
        ui::Dialogs::error(QString::fromUtf8(e.what()));
    }
}

// With text "ABC" the bound value is "%ABC%", or "ABC" when exact is set. Empty text adds no
// condition, and then nothing may be bound, since the statement has no :cari.
void TfMasterKelompokBrg::OpenKelompok(const QString &text, bool exact)
{
    QString cari;
    if (!text.isEmpty())
        cari = exact ? u" AND Nama_Kelompok = :cari"_s : u" AND Nama_Kelompok LIKE :cari"_s;
    QKelompok.setSql(u"SELECT   ID_Kelompok,Nama_Kelompok FROM tm_kelompok_m WHERE Aktif = \"Ya\" "_s + cari);
    if (!text.isEmpty())
        QKelompok.bind(u"cari"_s, exact ? text : u'%' + text + u'%');
    QKelompok.open();
}

void TfMasterKelompokBrg::SetKelompok(int row, const QVariant &id, const QString &name)
{
    try {
        QDetail.moveTo(row);
        QDetail.edit();
        QDetail.field(kIdDetail).setValue(id);
        QDetail.field(kKelompok).setValue(name);
        QDetail.post();
        // Recorded after the post, so a failed post leaves nothing pending. The map holds one
        // entry per item: choosing cluster 3 and then 5 leaves 5 to be written.
        m_pending.insert(QDetail.field(kKodeBrg).asString(), id);
    } catch (const std::exception &e) {
        QDetail.cancel();
        ui::Dialogs::error(QString::fromUtf8(e.what()));
    }
}

void TfMasterKelompokBrg::edCariChange(const QString &)
{
    applyFilter();
}

void TfMasterKelompokBrg::applyFilter()
{
    const QString text = edCari->text().toLower();
    if (text.isEmpty()) {
        if (QDetail.isFiltered())
            QDetail.setFilter({});
        return;
    }
    const QString field = m_searchField;
    // Field and text are captured as copies, so a change of search column takes effect when
    // applyFilter runs again. Both sides are in lower case for the comparison.
    QDetail.setFilter([field, text](const db::Record &r) { return r.asString(field).toLower().contains(text); });
}

// The label takes the column's title, not its field name: a click on ID_Kelompok shows "ID".
void TfMasterKelompokBrg::GridDetailTitleClick(const QString &field)
{
    m_searchField = field;
    for (const ui::Column &c : GridDetail->columns())
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            lblCari->setText(c.title);
    applyFilter();
}

void TfMasterKelompokBrg::btnSimpanClick()
{
    // A cell editor that is still open has to hand over its value first, or the last choice would
    // be missing from m_pending.
    GridDetail->commitEdit();
    try {
        QDetail.post();
    } catch (const std::exception &e) {
        QDetail.cancel();
        ui::Dialogs::error(QString::fromUtf8(e.what()));
        return;
    }
    if (!ui::Dialogs::confirm(u"Simpan sekarang?"_s, {}, ui::Buttons::OkCancel))
        return;
    db::Connection &c = app::Dmodul->dbMydac;
    // Each written row leaves the cache, so a failure keeps only the rest.
    while (!m_pending.isEmpty()) {
        const auto it = m_pending.begin();
        const QVariantMap values{{kKodeBrg, it.key()}, {kIdDetail, it.value()}};
        const auto value = [&](const db::Column &col) { return values.value(col.name); };
        // An existing row for the item gets the new ID_Kelompok. A removed assignment is written
        // as a null id; its row is not deleted.
        c.exec(KelompokD().upsertSql(c, value, {kIdDetail}));
        m_pending.erase(it);
    }
    ui::Dialogs::information(u"Proses simpan berhasil!"_s);
    openDetail();
}

void TfMasterKelompokBrg::btnHapusClick()
{
    if (QMaster.isEmpty())
        return;
    const QString question = u"Yakin Hapus Kelompok Brg "_s + quotedCode(QMaster.field(kNama).asString()) + u"..?"_s;
    if (!ui::Dialogs::confirm(question, {}, ui::Buttons::OkCancel))
        return;
    // Triggers masterBeforeDelete, which deletes the stored row.
    QMaster.remove();
}

// Exports QDetail as it stands in memory, so assignments not yet saved are included. The labels
// repeat the grid's titles.
void TfMasterKelompokBrg::btnCetakClick()
{
    auto exporter = output::TZoralExport::Create(QDetail);
    exporter->setDisplayLabel(kKodeBrg, u"KODEBRG"_s);
    exporter->setDisplayLabel(u"NamaBrg"_s, u"NamaBrg"_s);
    exporter->setDisplayLabel(kIdDetail, u"ID"_s);
    exporter->setDisplayLabel(kKelompok, u"Kelompok"_s);
    exporter->AutoFitColumns = true;
    exporter->FreezeHeader = true;
    exporter->Execute();
}

void TfMasterKelompokBrg::btnKeluarClick()
{
    closeForm();
}

} // namespace masterdata
