#include "masterdata/MasterKelompokBrg.h"

#include "app/Dmodul.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyBindings.h"
#include "masterdata/MasterKode.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

namespace {

const QString kId = QStringLiteral("ID_KELOMPOK");
const QString kNama = QStringLiteral("NAMA_KELOMPOK");
const QString kAktif = QStringLiteral("AKTIF");
const QString kAktifCek = QStringLiteral("AktifCek");
const QString kKodeBrg = QStringLiteral("KodeBrg");
const QString kIdDetail = QStringLiteral("ID_Kelompok");
const QString kKelompok = QStringLiteral("Kelompok");

// The "Kelompok" cell: a drop-down of the active clusters that narrows to
// the names containing what the user types.
class KelompokDelegate : public QStyledItemDelegate {
public:
    KelompokDelegate(TfMasterKelompokBrg *form, QObject *parent) : QStyledItemDelegate(parent), m_form(form) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cbKelompok"));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        m_form->OpenKelompok();
        fill(combo);
        QPointer<QComboBox> guard(combo);
        connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this, guard](const QString &typed) {
            if (!guard)
                return;
            const QString text = typed.toUpper();
            m_form->OpenKelompok(text);
            const QSignalBlocker quiet(guard.data());
            fill(guard);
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

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        const QString text = combo->currentText().trimmed();
        if (text.isEmpty()) {
            m_form->SetKelompok(index.row(), QVariant(), QString());
            return;
        }
        // The value confirmed is the active cluster of that name.
        m_form->OpenKelompok(text, true);
        db::Query &list = m_form->QKelompok;
        if (list.isEmpty())
            return;
        m_form->SetKelompok(index.row(), list.cell(0, 0), list.cell(0, 1).toString());
    }

private:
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
    setObjectName(QStringLiteral("fMasterKelompokBrg"));
    setWindowTitle(QStringLiteral("Master Kelompok Barang"));

    GridMaster = new ui::DbGrid(this);
    GridMaster->setObjectName(QStringLiteral("GridMaster"));
    GridMaster->setDataset(&QMaster);
    GridMaster->setAlternateRowColor(ui::colorFromBgr(0xDDFFDD));
    GridMaster->setColumns({ui::Column(kId, QStringLiteral("ID_KELOMPOK"), 12),
                            ui::Column(kNama, QStringLiteral("NAMA_KELOMPOK"), 50).editable(),
                            ui::Column(kAktifCek, QStringLiteral("Aktif"), 6).checkBox().editable()});

    lblCari = new QLabel(QStringLiteral("NamaBrg"), this);
    lblCari->setObjectName(QStringLiteral("lblCari"));
    edCari = new QLineEdit(this);
    edCari->setObjectName(QStringLiteral("edCari"));

    GridDetail = new ui::DbGrid(this);
    GridDetail->setObjectName(QStringLiteral("GridDetail"));
    GridDetail->setDataset(&QDetail);
    GridDetail->setAlternateRowColor(ui::colorFromBgr(0xDDFFDD));
    GridDetail->setColumns({ui::Column(kKodeBrg, QStringLiteral("KODEBRG"), 16),
                            ui::Column(QStringLiteral("NamaBrg"), QStringLiteral("NamaBrg"), 40),
                            ui::Column(kIdDetail, QStringLiteral("ID"), 6),
                            ui::Column(kKelompok, QStringLiteral("Kelompok"), 30).editable()});
    GridDetail->view()->setItemDelegateForColumn(3, new KelompokDelegate(this, GridDetail));
    GridDetail->setSortHandler([this](const QString &field) { GridDetailTitleClick(field); });

    btnSimpan = button(QStringLiteral("F9 - &Simpan"), QStringLiteral("btnSimpan"), this);
    btnHapus = button(QStringLiteral("&Hapus"), QStringLiteral("btnHapus"), this);
    btnCetak = button(QStringLiteral("F8 - &Cetak"), QStringLiteral("btnCetak"), this);
    btnKeluar = button(QStringLiteral("F10 - &Keluar"), QStringLiteral("btnKeluar"), this);

    auto *search = new QHBoxLayout;
    search->addWidget(lblCari);
    search->addWidget(edCari, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSimpan);
    buttons->addWidget(btnHapus);
    buttons->addWidget(btnCetak);
    buttons->addWidget(btnKeluar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GridMaster, 1);
    layout->addLayout(search);
    layout->addWidget(GridDetail, 2);
    layout->addLayout(buttons);

    QMaster.beforePost = [this](db::MemTable &) { masterBeforePost(); };
    QMaster.beforeDelete = [this](db::MemTable &) { masterBeforeDelete(); };
    QMaster.onFieldChange = [this](db::MemTable &table, int field) {
        if (table.fieldName(field).compare(kAktifCek, Qt::CaseInsensitive) == 0)
            table.field(kAktif).setValue(table.field(kAktifCek).asString() == u"Y" ? QStringLiteral("Ya")
                                                                                  : QStringLiteral("Tidak"));
    };

    // The captions name F8, F9 and F10; the keys run those buttons.
    keys().bindButtons();
    keys().keepEnter(GridMaster);
    keys().keepEnter(GridDetail);
    keys().bind(Qt::Key_Insert, [this] { TambahKelompok(); }, GridMaster);
    // Down on the last cluster starts a new one, unless that one is still blank.
    keys().bind(Qt::Key_Down,
                [this] {
                    if (QMaster.isEmpty() || QMaster.recNo() == QMaster.recordCount() - 1) {
                        if (QMaster.isEmpty() || !QMaster.field(kNama).asString().isEmpty())
                            TambahKelompok();
                    } else {
                        QMaster.moveTo(QMaster.recNo() + 1);
                    }
                },
                GridMaster);

    connect(edCari, &QLineEdit::textChanged, this, [this](const QString &text) { edCariChange(text); });
    connect(btnSimpan, &QPushButton::clicked, this, [this] { btnSimpanClick(); });
    connect(btnHapus, &QPushButton::clicked, this, [this] { btnHapusClick(); });
    connect(btnCetak, &QPushButton::clicked, this, [this] { btnCetakClick(); });
    connect(btnKeluar, &QPushButton::clicked, this, [this] { btnKeluarClick(); });
    for (ui::DbGrid *grid : {GridMaster, GridDetail})
        connect(grid, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::error(message); });
}

TfMasterKelompokBrg::~TfMasterKelompokBrg()
{
    GridMaster->setDataset(nullptr);
    GridDetail->setDataset(nullptr);
}

void TfMasterKelompokBrg::FormShow()
{
    try {
        openMaster();
        openDetail();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
    m_searchField = QStringLiteral("NamaBrg");
    lblCari->setText(QStringLiteral("NamaBrg"));
}

void TfMasterKelompokBrg::openMaster()
{
    db::Query q(app::Dmodul->dbMydac,
                QStringLiteral("SELECT *, if(AKTIF='Ya','Y','N') AS AktifCek FROM tm_kelompok_m"));
    q.open();
    QMaster.loadFrom(q);
}

void TfMasterKelompokBrg::openDetail()
{
    // The cluster's name comes with the row, also for an inactive cluster.
    db::Query q(app::Dmodul->dbMydac,
                QStringLiteral("SELECT  b.KodeBrg, b.NamaBrg, d.ID_Kelompok, m.NAMA_KELOMPOK AS Kelompok "
                               "FROM tm_barang b LEFT JOIN tm_kelompok_d d ON d.KodeBrg=b.KodeBrg "
                               "LEFT JOIN tm_kelompok_m m ON m.ID_KELOMPOK=d.ID_Kelompok"));
    q.open();
    QDetail.setFilter({});
    QDetail.loadFrom(q);
    m_pending.clear();
    applyFilter();
}

void TfMasterKelompokBrg::masterBeforePost()
{
    const QVariant id = QMaster.field(kId).value();
    const QString name = QMaster.field(kNama).asString();
    QString aktif = QMaster.field(kAktif).asString();
    if (aktif.isEmpty())
        aktif = QStringLiteral("Ya");
    db::Connection &c = app::Dmodul->dbMydac;
    if (id.isNull()) {
        // A row without a name is not a cluster yet.
        if (name.isEmpty())
            return;
        db::Query q(c, QStringLiteral("INSERT INTO tm_kelompok_m (NAMA_KELOMPOK, AKTIF) VALUES (:nama, :aktif)"));
        q.bind(QStringLiteral("nama"), name);
        q.bind(QStringLiteral("aktif"), aktif);
        q.exec();
        QMaster.field(kId).setValue(QVariant(qint64(q.lastInsertId())));
        return;
    }
    db::Query q(c, QStringLiteral("UPDATE tm_kelompok_m SET NAMA_KELOMPOK=:nama, AKTIF=:aktif WHERE ID_KELOMPOK=:id"));
    q.bind(QStringLiteral("nama"), name);
    q.bind(QStringLiteral("aktif"), aktif);
    q.bind(QStringLiteral("id"), id);
    q.exec();
}

void TfMasterKelompokBrg::masterBeforeDelete()
{
    const QVariant id = QMaster.field(kId).value();
    if (id.isNull())
        return;
    db::Query q(app::Dmodul->dbMydac, QStringLiteral("DELETE FROM tm_kelompok_m WHERE ID_KELOMPOK=:id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
}

void TfMasterKelompokBrg::TambahKelompok()
{
    try {
        QMaster.append();
        QMaster.field(kAktif).setValue(QStringLiteral("Ya"));
        QMaster.field(kAktifCek).setValue(QStringLiteral("Y"));
        QMaster.post();
        QMaster.last();
        GridMaster->view()->setCurrentIndex(GridMaster->model()->index(QMaster.recNo(), 1));
    } catch (const std::exception &e) {
        QMaster.cancel();
        ui::Dialogs::error(QString::fromUtf8(e.what()));
    }
}

void TfMasterKelompokBrg::OpenKelompok(const QString &text, bool exact)
{
    QString cari;
    if (!text.isEmpty())
        cari = exact ? QStringLiteral(" AND Nama_Kelompok = :cari") : QStringLiteral(" AND Nama_Kelompok LIKE :cari");
    try {
        QKelompok.setSql(QStringLiteral("SELECT   ID_Kelompok,Nama_Kelompok FROM tm_kelompok_m WHERE Aktif = \"Ya\" ")
                         + cari);
        if (!text.isEmpty())
            QKelompok.bind(QStringLiteral("cari"), exact ? text : u'%' + text + u'%');
        QKelompok.open();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
}

void TfMasterKelompokBrg::SetKelompok(int row, const QVariant &id, const QString &name)
{
    try {
        QDetail.moveTo(row);
        QDetail.edit();
        QDetail.field(kIdDetail).setValue(id);
        QDetail.field(kKelompok).setValue(name);
        QDetail.post();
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
    QDetail.setFilter([field, text](const db::Record &r) { return r.asString(field).toLower().contains(text); });
}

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
    commitCellEdit(GridDetail);
    try {
        QDetail.post();
    } catch (const std::exception &e) {
        QDetail.cancel();
        ui::Dialogs::error(QString::fromUtf8(e.what()));
        return;
    }
    if (!ui::Dialogs::confirm(QStringLiteral("Simpan sekarang?"), {}, ui::Buttons::OkCancel))
        return;
    try {
        db::Query q(app::Dmodul->dbMydac,
                    QStringLiteral("INSERT INTO tm_kelompok_d(KodeBrg,ID_Kelompok) VALUES(:KodeBrg,:ID_Kelompok) "
                                   "ON DUPLICATE KEY UPDATE ID_Kelompok=:ID_Kelompok"));
        // Each written row leaves the cache, so a failure keeps only the rest.
        while (!m_pending.isEmpty()) {
            const auto it = m_pending.begin();
            q.bind(QStringLiteral("KodeBrg"), it.key());
            q.bind(QStringLiteral("ID_Kelompok"), it.value());
            q.exec();
            m_pending.erase(it);
        }
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
        return;
    }
    ui::Dialogs::information(QStringLiteral("Proses simpan berhasil!"));
    try {
        openDetail();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
}

void TfMasterKelompokBrg::btnHapusClick()
{
    if (QMaster.isEmpty())
        return;
    const QString question = QStringLiteral("Yakin Hapus Kelompok Brg ") + quotedCode(QMaster.field(kNama).asString())
                             + QStringLiteral("..?");
    if (!ui::Dialogs::confirm(question, {}, ui::Buttons::OkCancel))
        return;
    try {
        QMaster.remove();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
}

void TfMasterKelompokBrg::btnCetakClick()
{
    try {
        auto exporter = output::TZoralExport::Create(QDetail);
        exporter->setDisplayLabel(kKodeBrg, QStringLiteral("KODEBRG"));
        exporter->setDisplayLabel(QStringLiteral("NamaBrg"), QStringLiteral("NamaBrg"));
        exporter->setDisplayLabel(kIdDetail, QStringLiteral("ID"));
        exporter->setDisplayLabel(kKelompok, QStringLiteral("Kelompok"));
        exporter->AutoFitColumns = true;
        exporter->FreezeHeader = true;
        exporter->Execute();
    } catch (const std::exception &e) {
        ui::Dialogs::error(QString::fromUtf8(e.what()));
    }
}

void TfMasterKelompokBrg::btnKeluarClick()
{
    closeForm();
}

} // namespace masterdata
