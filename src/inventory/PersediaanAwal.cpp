/*
 * Keeps the opening stock of items: quantity, unit factor and purchase price, typed directly
 * instead of derived from a count. The code box and the list both end in loadRecord, which copies
 * a dataset row into dmdData, after which the unit box is filled from m_units. Saving turns the
 * chosen unit into a factor and a price through openingPrice and stores them with the quantity.
 * The unit box starts disabled and is enabled by the handlers that load an item, and a save is
 * refused while it is empty.
 */
#include "inventory/PersediaanAwal.h"

#include "app/Dmodul.h"
#include "app/Utama.h"
#include "inventory/PrintPersediaanAwal.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

db::Connection &connection()
{
    return app::Dmodul->dbMydac;
}

} // namespace

TFPersediaanAwal::TFPersediaanAwal(QWidget *parent) : OpeningEntryForm(parent, u"FPersediaanAwal"_s, u"Persediaan Awal"_s)
{
    // The field names set here decide what loadRecord copies, so they must be defined before any
    // row is loaded and before finish appends the first record.
    SaldoAwal().defineFields(dmdData);
    lblSatuan = ui::make<QLabel>(this, u"lblSatuan"_s);

    ui::FieldGrid fields;
    ui::FieldRows rows(this, m_binder);
    rows.into(fields);
    addItemRows(rows, fields);
    // The label beside the price follows the chosen unit, so the user sees what the price refers
    // to: choosing PCS shows " / PCS", and no unit shows nothing.
    dbsatuan = rows.add<QComboBox>(u"Satuan"_s, u"dbsatuan"_s, {.changed = [this] {
                                       const QString t = dbsatuan->currentText();
                                       lblSatuan->setText(t.isEmpty() ? QString() : u" / "_s + t);
                                   }});
    dbsatuan->setEnabled(false);
    m_item.unit = dbsatuan;
    dbSaldoAwal = rows.add<QLineEdit>(u"Saldo Awal"_s, u"dbSaldoAwal"_s, {.field = u"SaldoAwal"_s, .format = ui::Format::WholeGrouped});
    dbHargaAvg = rows.add<QLineEdit>(u"Harga Beli Pers."_s, u"dbHargaAvg"_s,
                                     {.field = u"HargaAvg"_s, .format = ui::Format::TwoDecimals,
                                      .leave = [this] { btnSimpan->setFocus(); }, .beside = {lblSatuan}});

    addButtons();

    finish(fields, {btnDisplay, btnEdit, btnCetak, btnHapus, btnSimpan, btnKeluar},
           {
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
}

// Copies by field name, so the query of EditKodeBrg and the list's QGrid both fit although their
// columns differ. A field the source lacks keeps the value it has, which is why the caller needs a
// fresh record first; takeListRow has already made one.
void TFPersediaanAwal::loadRecord(db::Dataset &source, int row)
{
    for (int f = 0; f < dmdData.fieldCount(); ++f) {
        const int from = source.fieldIndex(dmdData.fieldName(f));
        if (from >= 0)
            dmdData.setCurrentValue(f, source.cell(row, from));
    }
    m_item.show(dmdData);
}

// Name, group and unit come from the item master and not from the opening row. Because of the
// inner join, an opening row whose item is missing there counts as not found.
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
        // An unknown code clears the whole entry, the code box included; a known item without an
        // opening gets a new row, shown in its base unit.
        if (!m_units.found) {
            emptyEntry();
            return;
        }
        startRecord();
        showNewOpening();
        return;
    }
    if (!ui::Dialogs::confirm(u"Edit Kode Barang "_s + code + u"..?"_s))
        return;
    startRecord();
    loadRecord(q, 0);
    m_item.showUnits(m_units, m_units.names.value(0));
    dbSaldoAwal->setFocus();
}

void TFPersediaanAwal::GridListDblClick()
{
    const int row = takeListRow(u"Edit Kode Barangnu "_s);
    if (row < 0)
        return;
    loadRecord(QGrid, row);
    dbsatuan->setEnabled(true);
    m_item.showUnits(m_units, dmdData.field(u"Satuan"_s).asString());
    dbSaldoAwal->setFocus();
}

// Differs from GridListDblClick in the unit: the one in the box before the row is loaded wins, and
// the row's own is used only when the box was empty.
void TFPersediaanAwal::btnEditClick()
{
    // The unit chosen before stays chosen.
    const QString unit = dbsatuan->currentText();
    const int row = takeListRow(u"Edit Nama Barang "_s);
    if (row < 0)
        return;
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
    // The units are read for the code in the box at this moment, as m_units may belong to a code
    // loaded earlier.
    const ItemUnits units = readItemUnits(connection(), code);
    // The price was typed for the chosen unit, so it is passed on together with that unit; the
    // result carries the factor and the price that go into the row.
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
        // The quantity stays as typed and only the factor gives its size: a SaldoAwal of 5 with a
        // Konv of 12 stands for 60 base units, which is how opnameGridSql multiplies it.
        row.Konv = price.konv;
        row.HargaAvg = price.hargaAvg;
        saveOpening(connection(), row);
    }
    emptyEntry();
    dbKode->setFocus();
}

// Works on the code box, unlike the delete of TFOpnameAwal, which takes the list's current row.
// The code is copied before emptyEntry clears the box, and the list is read again so that the
// deleted opening leaves it.
void TFPersediaanAwal::btnHapusClick()
{
    const QString code = dbKode->text();
    if (!deleteConfirmed(code))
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
    // The left join keeps openings without a stock row, with an empty StockAkhir. The columns of
    // a.* are also what loadRecord copies when a list row is taken into the entry.
    QGrid.open();
}

void TFPersediaanAwal::btnCetakClick()
{
    TFPrintPersediaanAwal dialog(this);
    dialog.showModal();
}

} // namespace inventory
