#include "inventory/PersediaanAwal.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "app/Utama.h"
#include "inventory/ItemCodeEntry.h"
#include "inventory/PrintPersediaanAwal.h"
#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

db::Connection &connection()
{
    return app::Dmodul->dbMydac;
}

} // namespace

TFPersediaanAwal::TFPersediaanAwal(QWidget *parent) : ui::MdiForm(parent), QGrid(app::Dmodul->dbMydac)
{
    setObjectName(u"FPersediaanAwal"_s);
    setWindowTitle(u"Persediaan Awal"_s);
    setOpenMaximized(true);
    SaldoAwal().defineFields(dmdData);

    lblNama = ui::make<QLabel>(this, u"lblNama"_s);
    lblGol = ui::make<QLabel>(this, u"lblGol"_s);
    lblGd = ui::make<QLabel>(this, u"lblGd"_s);
    lblSatuan = ui::make<QLabel>(this, u"lblSatuan"_s);

    ui::FieldGrid fields;
    ui::FieldRows rows(this, m_binder);
    rows.into(fields);
    dbKode = itemCodeRow(this, rows, lblNama, [this] { EditKodeBrg(); });
    fields.row(u"Group / Gudang"_s, {lblGol, lblGd});
    dbsatuan = rows.add<QComboBox>(u"Satuan"_s, u"dbsatuan"_s, {.changed = [this] {
                                       const QString t = dbsatuan->currentText();
                                       lblSatuan->setText(t.isEmpty() ? QString() : u" / "_s + t);
                                   }});
    dbsatuan->setEnabled(false);
    m_item = {lblNama, lblGol, lblGd, dbsatuan};
    dbSaldoAwal = rows.add<QLineEdit>(u"Saldo Awal"_s, u"dbSaldoAwal"_s, {.field = u"SaldoAwal"_s, .format = ui::Format::WholeGrouped});
    dbHargaAvg = rows.add<QLineEdit>(u"Harga Beli Pers."_s, u"dbHargaAvg"_s,
                                     {.field = u"HargaAvg"_s, .format = ui::Format::TwoDecimals,
                                      .leave = [this] { btnSimpan->setFocus(); }, .beside = {lblSatuan}});
    edCari = ui::make<QLineEdit>(this, u"edCari"_s);

    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnEdit = ui::button(this, u"F4 - &Edit"_s, u"btnEdit"_s, [this] { btnEditClick(); });
    btnDisplay = ui::button(this, u"Display"_s, u"btnDisplay"_s, [this] { RefreshGrid(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });

    GridList = ui::make<ui::DbGrid>(this, u"GridList"_s);
    GridList->setDataset(&QGrid);
    GridList->setColumns({
        ui::Column(u"KodeBrg"_s, u"Kode"_s, 14).grouped(u"Barang"_s),
        ui::Column(u"NamaBrg"_s, u"Nama"_s, 30).grouped(u"Barang"_s),
        ui::Column(u"KodeGol"_s, u"Kode Gol"_s, 8),
        ui::Column(u"KodeGd"_s, u"Kode GD"_s, 7),
        ui::Column(u"Satuan"_s, u"Satuan"_s, 7),
        ui::Column(u"Konv"_s, u"Konv"_s, 6, u"#,##0"_s),
        ui::Column(u"SaldoAwal"_s, u"Saldo Awal"_s, 10, u"#,##0.####"_s),
        ui::Column(u"StockAkhir"_s, u"StockAkhir"_s, 10, u"#,##0.####"_s),
        ui::Column(u"HargaAvg"_s, u"Hrg Beli Akhir"_s, 12, u"#,##0.00"_s),
    });
    GridList->setTitleSorting(true);
    GridList->setSearchBox(edCari);
    connect(GridList, &ui::DbGrid::chosen, this, ui::guarded([this] { GridListDblClick(); }));
    connect(GridList, &ui::DbGrid::failed, this, [](const QString &m) { ui::Dialogs::error(m); });

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"Cari"_s, this));
    search->addWidget(edCari);
    search->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnDisplay, btnEdit, btnCetak, btnHapus, btnSimpan, btnKeluar}));
    layout->addLayout(search);
    layout->addWidget(GridList, 1);

    keys().bindButtons();
    keys().bind(Qt::Key_F3, [this] { RefreshGrid(); });
    keys().bind(Qt::Key_F4, [this] { GridListDblClick(); }, GridList);
    keys().bind(Qt::Key_Escape, [this] { edCari->setFocus(); }, GridList);
    keys().keepEnter(GridList);

    dmdData.append();
}

TFPersediaanAwal::~TFPersediaanAwal()
{
    GridList->setDataset(nullptr);
}

void TFPersediaanAwal::FormShow()
{
    ui::runGuarded([this] {
        dbKode->setPictureMask(app::SetupTable(connection()).text(u"Masking"_s, u"kodebrg"_s));
    });
    dbKode->setFocus();
}

void TFPersediaanAwal::emptyEntry()
{
    dmdData.cancel();
    dmdData.clear();
    dmdData.append();
    dbKode->clear();
    m_item.clear();
    m_units = {};
}

void TFPersediaanAwal::loadRecord(db::Dataset &source, int row)
{
    dmdData.cancel();
    dmdData.clear();
    dmdData.append();
    for (int f = 0; f < dmdData.fieldCount(); ++f) {
        const int from = source.fieldIndex(dmdData.fieldName(f));
        if (from >= 0)
            dmdData.setCurrentValue(f, source.cell(row, from));
    }
    m_item.show(dmdData);
}

void TFPersediaanAwal::EditKodeBrg()
{
    dbsatuan->setEnabled(true);
    const QString code = dbKode->text();
    m_units = readItemUnits(connection(), code);
    db::Query q(connection(), u"SELECT a.KodeBrg, a.Konv, a.SaldoAwal, a.HargaAvg, a.KodeGd, b.NamaBrg, b.KodeGol, "
                              "b.Satuan FROM tb_saldoawal a JOIN tm_barang b ON b.KodeBrg = a.KodeBrg "
                              "WHERE a.KodeBrg = :kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    if (q.isEmpty()) {
        if (!m_units.found) {
            emptyEntry();
            return;
        }
        dmdData.cancel();
        dmdData.clear();
        dmdData.append();
        SaldoAwal().write(newOpening(m_units), dmdData);
        m_item.show(dmdData);
        m_item.showUnits(m_units, m_units.names.value(0));
        return;
    }
    if (!ui::Dialogs::confirm(u"Edit Kode Barang "_s + code + u"..?"_s))
        return;
    loadRecord(q, 0);
    m_item.showUnits(m_units, m_units.names.value(0));
    dbSaldoAwal->setFocus();
}

void TFPersediaanAwal::GridListDblClick()
{
    const int row = GridList->currentRow();
    if (row < 0)
        return;
    const QString code = QGrid.cell(row, QGrid.fieldIndex(u"KodeBrg"_s)).toString();
    if (!ui::Dialogs::confirm(u"Edit Kode Barangnu "_s + code + u"..?"_s))
        return;
    dbKode->setText(code);
    m_units = readItemUnits(connection(), code);
    loadRecord(QGrid, row);
    dbsatuan->setEnabled(true);
    m_item.showUnits(m_units, dmdData.field(u"Satuan"_s).asString());
    dbSaldoAwal->setFocus();
}

void TFPersediaanAwal::btnEditClick()
{
    const int row = GridList->currentRow();
    if (row < 0)
        return;
    const QString code = QGrid.cell(row, QGrid.fieldIndex(u"KodeBrg"_s)).toString();
    if (!ui::Dialogs::confirm(u"Edit Nama Barang "_s + code + u"..?"_s))
        return;
    const QString unit = dbsatuan->currentText();
    dbKode->setText(code);
    m_units = readItemUnits(connection(), code);
    loadRecord(QGrid, row);
    dbsatuan->setEnabled(true);
    m_item.showUnits(m_units, unit.isEmpty() ? dmdData.field(u"Satuan"_s).asString() : unit);
    dbSaldoAwal->setFocus();
}

void TFPersediaanAwal::btnSimpanClick()
{
    if (dbsatuan->currentText().isEmpty()) {
        ui::Dialogs::warning(u"Isi satuan terlebih dahulu!"_s);
        dbsatuan->setFocus();
        return;
    }
    m_binder.commitAll();
    const QString code = dbKode->text();
    const ItemUnits units = readItemUnits(connection(), code);
    const OpeningPrice price = openingPrice(units, dbsatuan->currentText(), dmdData.field(u"HargaAvg"_s).asCurrency());
    if (code.isEmpty()) {
        ui::Dialogs::warning(u"Pengisian Data Tidak Lengkap* ..!"_s);
        dbKode->setFocus();
        return;
    }
    const bool exists = SaldoAwal().exists(connection(), {code});
    if (ui::Dialogs::confirm(exists ? u"Simpan Edit Data..?"_s : u"Simpan Data Baru..?"_s)) {
        OpeningRow row = SaldoAwal().read(dmdData);
        row.KodeBrg = code;
        // The base unit's name; the factor says which unit the quantity is in.
        if (units.found)
            row.Satuan = units.names.value(0);
        row.Konv = price.konv;
        row.HargaAvg = price.hargaAvg;
        saveOpening(connection(), row);
    }
    emptyEntry();
    dbKode->setFocus();
}

void TFPersediaanAwal::btnHapusClick()
{
    const QString code = dbKode->text();
    QString quoted = code;
    quoted.replace(u'\'', u"''"_s);
    if (!ui::Dialogs::confirm(u"Yakin Hapus Nama Barang '"_s + quoted + u"'..?"_s, {}, ui::Buttons::OkCancel))
        return;
    deleteOpening(connection(), code);
    dbKode->setFocus();
    emptyEntry();
    RefreshGrid();
}

void TFPersediaanAwal::RefreshGrid()
{
    QGrid.close();
    // One row per stock row of the item, each with that warehouse's stock.
    QGrid.setSql(u"SELECT a.*, b.StockAkhir FROM tb_saldoawal a LEFT JOIN tm_stockbrg b ON b.KodeBrg = a.KodeBrg "
                 "ORDER BY a.KodeBrg"_s);
    QGrid.open();
}

void TFPersediaanAwal::btnCetakClick()
{
    TFPrintPersediaanAwal dialog(this);
    dialog.showModal();
}

} // namespace inventory
