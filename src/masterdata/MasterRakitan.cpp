#include "masterdata/MasterRakitan.h"

#include "app/Dmodul.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListGudang.h"
#include "masterdata/MasterKode.h"
#include "masterdata/ListMasterRakitan.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/export/StrictMode.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/KeyBindings.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

namespace {

const QString kKodeBrg = QStringLiteral("KodeBrg");
const QString kNamaBrg = QStringLiteral("NamaBrg");
const QString kJml = QStringLiteral("Jml");
const QString kSatuan = QStringLiteral("Satuan");
const QString kHarga = QStringLiteral("Harga");
const QString kDisc = QStringLiteral("Disc");
const QString kTotal = QStringLiteral("Total");
const QString kKodeGd = QStringLiteral("KodeGd");
const QString kItem = QStringLiteral("ItemRakitan");

QLabel *label(const QString &text, QWidget *parent, const QString &name = {})
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// The value of a memory table's field in its current record, edit buffer included.
QVariant current(const db::MemTable &table, const QString &field)
{
    return table.currentValue(table.fieldIndex(field));
}

} // namespace

db::Currency rakitanLineTotal(double jml, db::Currency harga, double disc)
{
    return (harga - db::Currency::fromDouble(disc)) * jml;
}

void simpanRakitan(db::Connection &connection, const RakitanHeader &header, const std::vector<RakitanLine> &lines,
                   bool exists)
{
    db::Currency nilai;
    for (const RakitanLine &line : lines)
        nilai += rakitanLineTotal(line.Jml, line.Harga, line.Disc);

    // A value a column cannot hold (a code or unit too long, a quantity out
    // of range) is refused, not stored cut or clamped.
    const dataexport::StrictMode strict(connection);
    connection.begin();
    try {
        db::Query q(connection);
        q.setSql(exists ? QStringLiteral("update tm_rakitan_m set TglRakitan=:tgl, namarakitan=:nama, keterangan=:ket, "
                                         "nilai=:nilai, aktif=:aktif where KodeRakitan=:kode")
                        : QStringLiteral("insert into tm_rakitan_m (KodeRakitan, TglRakitan, namarakitan, keterangan, "
                                         "aktif, nilai) values (:kode, :tgl, :nama, :ket, :aktif, :nilai)"));
        q.bind(QStringLiteral("kode"), header.KodeRakitan);
        q.bind(QStringLiteral("tgl"), header.TglRakitan.isValid() ? QVariant(header.TglRakitan) : QVariant());
        q.bind(QStringLiteral("nama"), header.NamaRakitan);
        q.bind(QStringLiteral("ket"), header.Keterangan);
        q.bind(QStringLiteral("aktif"), header.Aktif);
        q.bind(QStringLiteral("nilai"), nilai);
        q.exec();

        int item = 0;
        for (const RakitanLine &line : lines) {
            ++item;
            try {
                db::Query found(connection, QStringLiteral("Select 1 from tm_rakitan_d where KodeRakitan=:kode "
                                                           "and ItemRakitan=:item"));
                found.bind(QStringLiteral("kode"), header.KodeRakitan);
                found.bind(QStringLiteral("item"), item);
                found.open();
                db::Query w(connection);
                w.setSql(found.isEmpty()
                             ? QStringLiteral("insert into tm_rakitan_d (KodeRakitan, ItemRakitan, kodebrg, namabrg, "
                                              "kodegd, harga, disc, jml, satuan) values (:kode, :item, :brg, :nama, "
                                              ":gd, :harga, :disc, :jml, :satuan)")
                             : QStringLiteral("update tm_rakitan_d set kodebrg=:brg, kodegd=:gd, namabrg=:nama, "
                                              "harga=:harga, disc=:disc, jml=:jml, satuan=:satuan "
                                              "where KodeRakitan=:kode and ItemRakitan=:item"));
                w.bind(QStringLiteral("kode"), header.KodeRakitan);
                w.bind(QStringLiteral("item"), item);
                w.bind(QStringLiteral("brg"), line.KodeBrg);
                w.bind(QStringLiteral("nama"), line.NamaBrg);
                w.bind(QStringLiteral("gd"), line.KodeGd);
                w.bind(QStringLiteral("harga"), line.Harga);
                w.bind(QStringLiteral("disc"), line.Disc);
                // Quantities are stored to four decimals, as amounts are.
                w.bind(QStringLiteral("jml"), db::Currency::fromDouble(line.Jml));
                w.bind(QStringLiteral("satuan"), line.Satuan);
                w.exec();
            } catch (const db::Error &e) {
                // A value its column cannot hold (SQLSTATE class 22) or an
                // amount beyond range: the line is ours to name.
                if (!e.sqlState().startsWith(QStringLiteral("22")) && e.code() != db::Error::Overflow)
                    throw;
                throw db::Error(e.code(),
                                QStringLiteral("Baris %1, Kode Barang %2: %3").arg(item).arg(line.KodeBrg, e.message()),
                                e.sqlState(), e.statement());
            }
        }
        // Lines stored under numbers beyond the new count (a line deleted or
        // removed since the last save) would otherwise stay in the recipe.
        db::Query rest(connection, QStringLiteral("delete from tm_rakitan_d where KodeRakitan=:kode and ItemRakitan>:n"));
        rest.bind(QStringLiteral("kode"), header.KodeRakitan);
        rest.bind(QStringLiteral("n"), item);
        rest.exec();
        // When the answer to COMMIT is lost: stored when the header and
        // exactly these lines are there as written.
        connection.commit([&] {
            if (!db::rowStored(connection, QStringLiteral("tm_rakitan_m"),
                               {{QStringLiteral("KodeRakitan"), header.KodeRakitan},
                                {QStringLiteral("TglRakitan"),
                                 header.TglRakitan.isValid() ? QVariant(header.TglRakitan) : QVariant()},
                                {QStringLiteral("NamaRakitan"), header.NamaRakitan},
                                {QStringLiteral("Keterangan"), header.Keterangan},
                                {QStringLiteral("Aktif"), header.Aktif},
                                {QStringLiteral("Nilai"), QVariant::fromValue(nilai)}}))
                return false;
            db::Query count(connection, QStringLiteral("select count(*) from tm_rakitan_d where KodeRakitan=:kode"));
            count.bind(QStringLiteral("kode"), header.KodeRakitan);
            count.open();
            if (count.field(0).asInteger() != qint64(lines.size()))
                return false;
            for (size_t n = 0; n < lines.size(); ++n)
                if (!db::rowStored(connection, QStringLiteral("tm_rakitan_d"),
                                   {{QStringLiteral("KodeRakitan"), header.KodeRakitan},
                                    {QStringLiteral("ItemRakitan"), qint64(n + 1)},
                                    {QStringLiteral("KodeBrg"), lines[n].KodeBrg},
                                    {QStringLiteral("Jml"), QVariant::fromValue(db::Currency::fromDouble(lines[n].Jml))}}))
                    return false;
            return true;
        });
    } catch (...) {
        try {
            connection.rollback();
        } catch (const std::exception &) {
            // The save's own error is the one to report.
        }
        throw;
    }
}

TFMasterRakitan::TFMasterRakitan(QWidget *parent) : ui::MdiForm(parent)
{
    setOpenMaximized(true);
    dmdMaster.addField(QStringLiteral("KodeRakitan"), db::FieldType::String);
    dmdMaster.addField(QStringLiteral("TglRakitan"), db::FieldType::Date);
    dmdMaster.addField(QStringLiteral("NamaRakitan"), db::FieldType::String);
    dmdMaster.addField(QStringLiteral("Keterangan"), db::FieldType::String);
    dmdMaster.addField(QStringLiteral("Aktif"), db::FieldType::String);
    dmdMaster.addField(QStringLiteral("Nilai"), db::FieldType::Currency);

    dmdDetil.addField(kItem, db::FieldType::Integer);
    dmdDetil.addField(kKodeBrg, db::FieldType::String);
    dmdDetil.addField(kNamaBrg, db::FieldType::String);
    dmdDetil.addField(kJml, db::FieldType::Float);
    dmdDetil.addField(kSatuan, db::FieldType::String);
    dmdDetil.addField(kHarga, db::FieldType::Currency);
    dmdDetil.addField(kDisc, db::FieldType::Float);
    dmdDetil.addField(kTotal, db::FieldType::Currency);
    dmdDetil.addField(kKodeGd, db::FieldType::String);
    dmdDetil.beforePost = [this](db::MemTable &) { detilBeforePost(); };
    dmdDetil.afterPost = [this](db::MemTable &) { showNilai(); };
    dmdDetil.afterDelete = [this](db::MemTable &) { showNilai(); };

    build();
}

TFMasterRakitan::~TFMasterRakitan()
{
    dbgDetil->setDataset(nullptr);
}

db::Connection &TFMasterRakitan::connection()
{
    return app::Dmodul->dbMydac;
}

void TFMasterRakitan::build()
{
    setObjectName(QStringLiteral("FMasterRakitan"));
    setWindowTitle(QStringLiteral("Master Rakitan"));

    auto *transaksi = new QGroupBox(QStringLiteral("Transaksi"), this);
    dbKodeRakitan = new ui::MaskEdit(transaksi);
    dbKodeRakitan->setObjectName(QStringLiteral("dbKodeRakitan"));
    dbKodeRakitan->setUpperCaseInput(true);
    dbKodeRakitan->setMaxLength(20);
    dbTglRakitan = new ui::DateEdit(transaksi);
    dbTglRakitan->setObjectName(QStringLiteral("dbTglRakitan"));
    dbNamaRakitan = new QLineEdit(transaksi);
    dbNamaRakitan->setObjectName(QStringLiteral("dbNamaRakitan"));
    dbNamaRakitan->setMaxLength(50);
    rbHargaRetail = new QRadioButton(QStringLiteral("Harga Retail"), transaksi);
    rbHargaRetail->setObjectName(QStringLiteral("rbHargaRetail"));
    rbHargaGrosir = new QRadioButton(QStringLiteral("Harga Grosir"), transaksi);
    rbHargaGrosir->setObjectName(QStringLiteral("rbHargaGrosir"));
    cbAktif = new QCheckBox(QStringLiteral(" Aktif"), transaksi);
    cbAktif->setObjectName(QStringLiteral("cbAktif"));

    auto *header = new QGridLayout(transaksi);
    header->addWidget(label(QStringLiteral("Kode Rakitan*"), transaksi), 0, 0);
    header->addWidget(dbKodeRakitan, 0, 1);
    header->addWidget(label(QStringLiteral("F1"), transaksi), 0, 2);
    header->addWidget(label(QStringLiteral("Tanggal"), transaksi), 1, 0);
    header->addWidget(dbTglRakitan, 1, 1);
    header->addWidget(label(QStringLiteral("Nama Rakitan"), transaksi), 2, 0);
    header->addWidget(dbNamaRakitan, 2, 1, 1, 3);
    auto *sources = new QHBoxLayout;
    sources->addWidget(rbHargaRetail);
    sources->addWidget(rbHargaGrosir);
    sources->addStretch();
    sources->addWidget(cbAktif);
    header->addLayout(sources, 3, 1, 1, 3);
    header->setColumnStretch(3, 1);

    dbgDetil = new ui::DbGrid(this);
    dbgDetil->setObjectName(QStringLiteral("dbgDetil"));
    dbgDetil->setDataset(&dmdDetil);

    dbNilai = new QLineEdit(this);
    dbNilai->setObjectName(QStringLiteral("dbNilai"));
    dbNilai->setReadOnly(true);
    dbNilai->setAlignment(Qt::AlignRight);
    dbNilai->setFocusPolicy(Qt::NoFocus);
    dbKeterangan = new QLineEdit(this);
    dbKeterangan->setObjectName(QStringLiteral("dbKeterangan"));
    dbKeterangan->setMaxLength(100);
    lblQuantity = label(QString(), this, QStringLiteral("lblQuantity"));
    lblDiskon = label(QString(), this, QStringLiteral("lblDiskon"));
    setColumns();

    auto *below = new QGridLayout;
    below->addWidget(label(QStringLiteral("Total"), this), 0, 0);
    below->addWidget(dbNilai, 0, 1);
    below->addWidget(label(QStringLiteral("Keterangan"), this), 1, 0);
    below->addWidget(dbKeterangan, 1, 1, 1, 3);
    auto *hints = new QHBoxLayout;
    hints->addWidget(label(QStringLiteral("F4"), this));
    hints->addWidget(label(QStringLiteral("- List Kode Barang"), this));
    hints->addSpacing(12);
    hints->addWidget(label(QStringLiteral("F5"), this));
    hints->addWidget(lblQuantity);
    hints->addSpacing(12);
    hints->addWidget(label(QStringLiteral("F6"), this));
    hints->addWidget(lblDiskon);
    hints->addStretch();
    below->addLayout(hints, 2, 0, 1, 4);
    below->setColumnStretch(3, 1);

    btnKeluar = button(QStringLiteral("F10 - &Keluar"), QStringLiteral("btnKeluar"), this);
    btnSimpan = button(QStringLiteral("F9 - &Simpan"), QStringLiteral("btnSimpan"), this);
    btnHapus = button(QStringLiteral("&Hapus"), QStringLiteral("btnHapus"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnHapus);
    buttons->addWidget(btnSimpan);
    buttons->addWidget(btnKeluar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(transaksi);
    layout->addWidget(dbgDetil, 1);
    layout->addLayout(below);
    layout->addLayout(buttons);

    setTabOrder(dbKodeRakitan, dbTglRakitan);
    setTabOrder(dbTglRakitan, dbNamaRakitan);
    setTabOrder(dbNamaRakitan, rbHargaRetail);
    setTabOrder(rbHargaRetail, rbHargaGrosir);
    setTabOrder(rbHargaGrosir, cbAktif);
    setTabOrder(cbAktif, dbgDetil);
    setTabOrder(dbgDetil, dbKeterangan);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *hapus = PopupMenu1->addAction(QStringLiteral("Hapus"));
    connect(hapus, &QAction::triggered, this, [this] { btnHapusClick(); });
    dbgDetil->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgDetil->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(dbgDetil->view()->viewport()->mapToGlobal(at)); });

    keys().bindButtons();
    keys().onEnter(dbKodeRakitan, [this] { dbKodeRakitanExit(); });
    keys().bind(Qt::Key_F1, [this] { dbKodeRakitanPilih(); }, dbKodeRakitan);
    keys().bind(Qt::Key_F4, [this] { PilihBarang(); });
    keys().bind(Qt::Key_F5, [this] { SetQuantity(); });
    keys().bind(Qt::Key_F6, [this] { SetDiskon(); });
    // The line grid takes Enter itself: it ends a cell edit (filling the line
    // from a typed item code) or moves on to the next cell.
    keys().keepEnter(dbgDetil);
    keys().bind(Qt::Key_Insert, [this] { TambahBaris(); }, dbgDetil);
    keys().bind(Qt::Key_Down,
                [this] {
                    if (m_status == Status::Kosong)
                        return;
                    if (dmdDetil.isEmpty() || dmdDetil.recNo() == dmdDetil.recordCount() - 1) {
                        if (dmdDetil.isEmpty()
                            || !dmdDetil.field(kKodeBrg).asString().isEmpty())
                            TambahBaris();
                    } else {
                        dmdDetil.moveTo(dmdDetil.recNo() + 1);
                    }
                },
                dbgDetil);

    connect(btnKeluar, &QPushButton::clicked, this, [this] { btnKeluarClick(); });
    connect(btnSimpan, &QPushButton::clicked, this, [this] { btnSimpanClick(); });
    connect(btnHapus, &QPushButton::clicked, this, [this] { btnHapusClick(); });
    connect(dbgDetil, &ui::DbGrid::chosen, this, [this] { gridChosen(); });
    connect(dbgDetil, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::error(message); });
}

void TFMasterRakitan::setColumns()
{
    const bool open = m_status != Status::Kosong;
    dbgDetil->setColumns({ui::Column(kKodeBrg, QStringLiteral("KODE BARANG"), 14).editable(open),
                          ui::Column(kNamaBrg, QStringLiteral("NAMA BARANG"), 30),
                          ui::Column(kJml, QStringLiteral("JUMLAH"), 10, QStringLiteral("#,##0.00"))
                              .editable(open && m_quantityOn),
                          ui::Column(kSatuan, QStringLiteral("SATUAN"), 8),
                          ui::Column(kHarga, QStringLiteral("HARGA"), 12, QStringLiteral("#,##0")),
                          ui::Column(kDisc, QStringLiteral("DISKON"), 10, QStringLiteral("#,##0.00"))
                              .editable(open && m_diskonOn),
                          ui::Column(kTotal, QStringLiteral("TOTAL"), 14, QStringLiteral("#,##0")),
                          ui::Column(kKodeGd, QStringLiteral("GUDANG"), 8)});
    lblQuantity->setText(m_quantityOn ? QStringLiteral("- Set Quantity Off") : QStringLiteral("- Set Quantity On"));
    lblQuantity->setStyleSheet(m_quantityOn ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
    lblDiskon->setText(m_diskonOn ? QStringLiteral("- Set Diskon Off") : QStringLiteral("- Set Diskon On"));
    lblDiskon->setStyleSheet(m_diskonOn ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
}

void TFMasterRakitan::FormShow()
{
    try {
        dbKodeRakitan->setPictureMask(setupChar(connection(), QStringLiteral("Masking"), QStringLiteral("KodeRakitan")));
        const QString source = setupChar(connection(), QStringLiteral("Set Harga Penjualan"), QStringLiteral("MasterRakitan"));
        (source == u"HargaRetail" ? rbHargaRetail : rbHargaGrosir)->setChecked(true);
    } catch (const db::Error &e) {
        rbHargaGrosir->setChecked(true);
        ui::Dialogs::error(e.message());
    }
    m_quantityOn = false;
    m_diskonOn = false;
    setColumns();
    dbKodeRakitan->setFocus();
}

void TFMasterRakitan::setStatus(Status status)
{
    m_status = status;
    setColumns();
}

void TFMasterRakitan::headerToWidgets()
{
    const bool any = !dmdMaster.isEmpty();
    dbTglRakitan->setValue(any ? dmdMaster.field(QStringLiteral("TglRakitan")).asDate() : QDate());
    dbNamaRakitan->setText(any ? dmdMaster.field(QStringLiteral("NamaRakitan")).asString() : QString());
    dbKeterangan->setText(any ? dmdMaster.field(QStringLiteral("Keterangan")).asString() : QString());
    cbAktif->setChecked(any && dmdMaster.field(QStringLiteral("Aktif")).asString() == u"Y");
    showNilai();
}

void TFMasterRakitan::widgetsToHeader()
{
    dmdMaster.edit();
    dmdMaster.field(QStringLiteral("KodeRakitan")).setValue(dbKodeRakitan->text());
    dmdMaster.field(QStringLiteral("TglRakitan")).setValue(dbTglRakitan->value());
    dmdMaster.field(QStringLiteral("NamaRakitan")).setValue(dbNamaRakitan->text());
    dmdMaster.field(QStringLiteral("Keterangan")).setValue(dbKeterangan->text());
    dmdMaster.field(QStringLiteral("Aktif")).setValue(cbAktif->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    dmdMaster.post();
}

// The recipe value follows its lines: the sum of their totals.
void TFMasterRakitan::showNilai()
{
    db::Currency nilai;
    const int total = dmdDetil.fieldIndex(kTotal);
    for (int r = 0; r < dmdDetil.recordCount(); ++r)
        nilai += db::values::toCurrency(dmdDetil.cell(r, total));
    if (!dmdMaster.isEmpty()) {
        dmdMaster.edit();
        dmdMaster.field(QStringLiteral("Nilai")).setValue(nilai);
        dmdMaster.post();
    }
    dbNilai->setText(ui::formatValue(QVariant::fromValue(nilai), db::FieldType::Currency, QStringLiteral("#,##0")));
}

void TFMasterRakitan::dbKodeRakitanExit()
{
    const QString code = dbKodeRakitan->text();
    try {
        db::Query q(connection(), QStringLiteral("Select a.* from tm_rakitan_m a where a.KodeRakitan=:kode"));
        q.bind(QStringLiteral("kode"), code);
        q.open();
        dmdDetil.cancel();
        dmdDetil.clear();
        dmdMaster.cancel();
        dmdMaster.clear();
        if (q.isEmpty()) {
            setStatus(Status::Buat);
            dmdMaster.append();
            dmdMaster.field(QStringLiteral("KodeRakitan")).setValue(code);
            dmdMaster.field(QStringLiteral("TglRakitan"))
                .setValue(app::FUtama ? app::FUtama->TglKerja : QDate());
            dmdMaster.field(QStringLiteral("Aktif")).setValue(QStringLiteral("Y"));
            dmdMaster.post();
            headerToWidgets();
            return;
        }
        if (!ui::Dialogs::confirm(QStringLiteral("Edit Master Rakitan ") + code + QStringLiteral("..?"))) {
            setStatus(Status::Kosong);
            headerToWidgets();
            return;
        }
        setStatus(Status::Edit);
        dmdMaster.append();
        for (int f = 0; f < dmdMaster.fieldCount(); ++f) {
            const int from = q.fieldIndex(dmdMaster.fieldName(f));
            if (from >= 0)
                dmdMaster.setCurrentValue(f, q.cell(0, from));
        }
        dmdMaster.post();
        loadLines(code);
        headerToWidgets();
        dbTglRakitan->setFocus();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
}

void TFMasterRakitan::loadLines(const QString &code)
{
    db::Query q(connection(), QStringLiteral("Select a.* from tm_rakitan_d a where a.KodeRakitan=:kode"));
    q.bind(QStringLiteral("kode"), code);
    q.open();
    dmdDetil.cancel();
    dmdDetil.clear();
    m_filling = true;
    try {
        for (int r = 0; r < q.recordCount(); ++r) {
            dmdDetil.append();
            for (int f = 0; f < dmdDetil.fieldCount(); ++f) {
                const int from = q.fieldIndex(dmdDetil.fieldName(f));
                if (from >= 0)
                    dmdDetil.setCurrentValue(f, q.cell(r, from));
            }
            dmdDetil.post();
        }
    } catch (...) {
        m_filling = false;
        throw;
    }
    m_filling = false;
    dmdDetil.first();
    showNilai();
}

void TFMasterRakitan::detilBeforePost()
{
    const int kode = dmdDetil.fieldIndex(kKodeBrg);
    const QString code = dmdDetil.currentValue(kode).toString();
    const QString stored = dmdDetil.state() == db::Dataset::State::Insert || dmdDetil.recNo() < 0
                               ? QString()
                               : dmdDetil.cell(dmdDetil.recNo(), kode).toString();
    if (!m_filling && !code.isEmpty() && code != stored)
        fillLineFromItem(code);
    const db::Currency total = rakitanLineTotal(db::values::toFloat(current(dmdDetil, kJml)),
                                                db::values::toCurrency(current(dmdDetil, kHarga)),
                                                db::values::toFloat(current(dmdDetil, kDisc)));
    dmdDetil.field(kTotal).setValue(total);
}

void TFMasterRakitan::fillLineFromItem(const QString &code)
{
    db::Query q(connection(), QStringLiteral("select * from tm_barang where kodebrg=:kode"));
    q.bind(QStringLiteral("kode"), code);
    q.open();
    const bool found = !q.isEmpty();
    auto text = [&](const QString &field) { return found ? q.field(field).asString() : QString(); };
    dmdDetil.field(kNamaBrg).setValue(text(QStringLiteral("NamaBrg")));
    dmdDetil.field(kSatuan).setValue(text(QStringLiteral("Satuan")));
    dmdDetil.field(kKodeGd).setValue(text(QStringLiteral("DefaultGdJual")));
    dmdDetil.field(kJml).setValue(1.0);
    db::Currency price;
    if (found)
        price = q.field(rbHargaRetail->isChecked() ? QStringLiteral("HargaRetail") : QStringLiteral("HargaGrosir"))
                    .asCurrency();
    dmdDetil.field(kHarga).setValue(price);
}

void TFMasterRakitan::TambahBaris()
{
    if (m_status == Status::Kosong)
        return;
    try {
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
    if (list.KodeBrg.isEmpty())
        return;
    try {
        if (dmdDetil.isEmpty())
            TambahBaris();
        dmdDetil.edit();
        m_filling = true;
        dmdDetil.field(kKodeBrg).setValue(list.KodeBrg);
        dmdDetil.field(kNamaBrg).setValue(list.NamaBrg);
        dmdDetil.field(kSatuan).setValue(list.Satuan);
        dmdDetil.field(kKodeGd).setValue(list.DefaultGdJual);
        dmdDetil.field(kJml).setValue(1.0);
        dmdDetil.field(kHarga).setValue(rbHargaRetail->isChecked() ? list.HargaRetail : list.HargaGrosir);
        dmdDetil.post();
    } catch (const std::exception &e) {
        dmdDetil.cancel();
        ui::Dialogs::error(QString::fromUtf8(e.what()));
    }
    m_filling = false;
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
    dbKodeRakitan->setText(list.KodeRakitan);
    dbKodeRakitan->setFocus();
    dbKodeRakitanExit();
}

std::vector<RakitanLine> TFMasterRakitan::filledLines()
{
    std::vector<RakitanLine> lines;
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        auto cell = [&](const QString &field) { return dmdDetil.cell(r, dmdDetil.fieldIndex(field)); };
        RakitanLine line;
        line.KodeBrg = cell(kKodeBrg).toString();
        if (line.KodeBrg.isEmpty())
            continue; // a blank row added to the grid but never filled
        line.NamaBrg = cell(kNamaBrg).toString();
        line.KodeGd = cell(kKodeGd).toString();
        line.Jml = db::values::toFloat(cell(kJml));
        line.Satuan = cell(kSatuan).toString();
        line.Harga = db::values::toCurrency(cell(kHarga));
        line.Disc = db::values::toFloat(cell(kDisc));
        lines.push_back(line);
    }
    return lines;
}

void TFMasterRakitan::btnSimpanClick()
{
    commitCellEdit(dbgDetil);
    try {
        dmdDetil.post();
    } catch (const std::exception &e) {
        dmdDetil.cancel();
        ui::Dialogs::error(QString::fromUtf8(e.what()));
        return;
    }
    widgetsToHeader();
    const QString code = dbKodeRakitan->text();
    if (code.isEmpty()) {
        ui::Dialogs::warning(QStringLiteral("Pengisian Data Tidak Lengkap* ..!"));
        dbKodeRakitan->setFocus();
        return;
    }
    const std::vector<RakitanLine> lines = filledLines();
    if (lines.empty()) {
        ui::Dialogs::warning(QStringLiteral("Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"));
        dbgDetil->setFocus();
        return;
    }
    RakitanHeader header;
    header.KodeRakitan = code;
    header.TglRakitan = dbTglRakitan->value();
    header.NamaRakitan = dbNamaRakitan->text();
    header.Keterangan = dbKeterangan->text();
    header.Aktif = cbAktif->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    try {
        db::Query q(connection(), QStringLiteral("Select 1 from tm_rakitan_m where KodeRakitan=:kode"));
        q.bind(QStringLiteral("kode"), code);
        q.open();
        const bool exists = !q.isEmpty();
        const QString question = (exists ? QStringLiteral("Simpan Edit Data No : ") : QStringLiteral("Simpan Data Baru No : "))
                                 + code + QStringLiteral(" ..?");
        if (!ui::Dialogs::confirm(question))
            return;
        simpanRakitan(connection(), header, lines, exists);
        if (m_status == Status::Buat) {
            ui::Dialogs::information(QStringLiteral("Simpan Data Baru No : ") + code + QStringLiteral(", Berhasil .."));
            dmdDetil.clear();
            showNilai();
            dbTglRakitan->setFocus();
        } else {
            // The grid shows the lines under the numbers they now have.
            loadLines(code);
            dbKodeRakitan->setFocus();
        }
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
}

void TFMasterRakitan::btnHapusClick()
{
    if (m_status == Status::Kosong)
        return;
    const QString code = dbKodeRakitan->text();
    const bool lineStored = !dmdDetil.isEmpty() && !dmdDetil.field(kItem).isNull();
    if (m_status == Status::Buat || (!lineStored && !dmdDetil.isEmpty())) {
        // A line that exists only in the grid.
        if (dmdDetil.isEmpty())
            return;
        const QString question = QStringLiteral("Yakin Hapus Input Detil Master Rakitan, Kode Barang : ")
                                 + quotedCode(dmdDetil.field(kKodeBrg).asString()) + QStringLiteral("..?");
        if (ui::Dialogs::confirm(question, {}, ui::Buttons::OkCancel))
            dmdDetil.remove();
        return;
    }
    try {
        db::Query stored(connection(), QStringLiteral("select KodeRakitan as jml from tm_rakitan_d where KodeRakitan=:kode"));
        stored.bind(QStringLiteral("kode"), code);
        stored.open();
        if (stored.isEmpty()) {
            const QString question = QStringLiteral("Yakin Hapus Transaksi MasterRakitan, No MasterRakitan : ")
                                     + quotedCode(code) + QStringLiteral("..?");
            if (!ui::Dialogs::confirm(question, {}, ui::Buttons::OkCancel))
                return;
            db::Query del(connection(), QStringLiteral("delete from tm_rakitan_m where KodeRakitan=:kode"));
            del.bind(QStringLiteral("kode"), code);
            del.exec();
        } else {
            const qint64 item = dmdDetil.field(kItem).asInteger();
            const QString question = QStringLiteral("Yakin Hapus Detil MasterRakitan, Kode Rakitan : ") + quotedCode(code)
                                     + QStringLiteral(", No Item : ") + QString::number(item) + QStringLiteral("..?");
            if (!ui::Dialogs::confirm(question, {}, ui::Buttons::OkCancel))
                return;
            // The stored value keeps equal to the sum of the stored lines.
            db::Connection &c = connection();
            c.begin();
            try {
                db::Query del(c, QStringLiteral("delete from tm_rakitan_d where KodeRakitan=:kode and ItemRakitan=:item"));
                del.bind(QStringLiteral("kode"), code);
                del.bind(QStringLiteral("item"), item);
                del.exec();
                db::Query nilai(c, QStringLiteral("update tm_rakitan_m set Nilai=(select coalesce(sum(Jml*(Harga-Disc)),0) "
                                                  "from tm_rakitan_d where KodeRakitan=:kode) where KodeRakitan=:kode"));
                nilai.bind(QStringLiteral("kode"), code);
                nilai.exec();
                c.commit([&] {
                    return !db::rowStored(c, QStringLiteral("tm_rakitan_d"),
                                          {{QStringLiteral("KodeRakitan"), code}, {QStringLiteral("ItemRakitan"), item}});
                });
            } catch (...) {
                try {
                    c.rollback();
                } catch (const std::exception &) {
                }
                throw;
            }
        }
        dbKodeRakitan->setFocus();
        loadLines(code);
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
}

void TFMasterRakitan::btnKeluarClick()
{
    closeForm();
}

} // namespace masterdata
