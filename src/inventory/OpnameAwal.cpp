/*
 * Sets an item's opening stock from a counted stock and lists the opening rows with their
 * purchases, sales and value. An item enters through the code box or the list; showCount then puts
 * its stock and opening into dmdData twice, once to be edited and once as the starting point.
 * Leaving the count box recomputes the opening from these, and btnSimpanClick does so again before
 * saveStockTake. The list comes from opnameGridSql, whose aliases the grid columns, the sort list
 * and the list handlers share, so a renamed alias has to change in all of them. Printing and
 * layout design work on the same QGrid.
 */
#include "inventory/OpnameAwal.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/Utama.h"
#include "masterdata/PrintMaster.h"
#include "masterdata/PrintMasterBarang.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/db/Table.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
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

// The day of the count: the work date.
QDate countDate()
{
    return app::workDate();
}

// The third panel of the main window's status bar.
void setStatusCount(const QString &text)
{
    app::setMainStatusText(2, text);
}

double num(db::MemTable &t, const QString &f)
{
    return t.field(f).asFloat();
}

} // namespace

// With both codes the filter is a range; with `awal` alone it is a LIKE on the bound text, so AB%
// finds all codes starting with AB and AB without a wildcard only that code; with `akhir` alone
// there is no filter. `order` goes into the statement as text and cannot be bound, so the caller
// must pass nothing but known column names.
QString opnameGridSql(const QString &awal, const QString &akhir, const QString &order)
{
    QString where;
    if (!awal.isEmpty() && !akhir.isEmpty())
        where = u" WHERE a.KodeBrg BETWEEN :awal AND :akhir"_s;
    else if (!awal.isEmpty())
        where = u" WHERE a.KodeBrg LIKE :awal"_s;
    // The purchases and sales are summed in subqueries, not joins, so several detail lines do not
    // multiply the opening row. The outer SELECT is needed because Trans and the ORDER BY use the
    // aliases of the inner one. saldoawil is the opening in base units: a SaldoAwal of 5 with a
    // Konv of 12 gives 60, and a NULL Konv counts as 1. HargaAvg1 keeps the master price apart
    // from the HargaAvg that a.* brings, as a derived table may not have two columns of one name.
    // TanpaBarang is 1 when the item has no row in tm_barang.
    return u"SELECT x.*, x.Beli - x.Jual AS Trans FROM (SELECT a.*, a.SaldoAwal * IFNULL(a.Konv, 1) AS saldoawil, "
           "IFNULL((SELECT SUM(IFNULL(d.Jml, 0) - IFNULL(d.Diretur, 0)) FROM tr_beli_d d WHERE d.KodeBrg = a.KodeBrg), 0) AS Beli, "
           "IFNULL((SELECT SUM(IFNULL(d.Jml, 0) - IFNULL(d.Diretur, 0)) FROM tr_jualr_d d WHERE d.KodeBrg = a.KodeBrg), 0) + "
           "IFNULL((SELECT SUM(IFNULL(d.Jml, 0) - IFNULL(d.Diretur, 0)) FROM tr_jual_d d WHERE d.KodeBrg = a.KodeBrg), 0) + "
           "IFNULL((SELECT SUM(IFNULL(d.Jml, 0) - IFNULL(d.Diretur, 0)) FROM tr_jualrakitan_d d WHERE d.KodeBrg = a.KodeBrg), 0) AS Jual, "
           "s.StockAkhir, b.HargaAvg AS HargaAvg1, b.HargaRetail, b.HargaGrosir, "
           "IFNULL(s.StockAkhir, 0) * IFNULL(b.HargaAvg, 0) AS Nilaibrg, (b.KodeBrg IS NULL) AS TanpaBarang "
           "FROM tb_saldoawal a LEFT JOIN tm_stockbrg s ON s.KodeBrg = a.KodeBrg "
           "LEFT JOIN tm_barang b ON b.KodeBrg = a.KodeBrg"_s
        + where + u") x ORDER BY "_s + order;
}

TFOpnameAwal::TFOpnameAwal(QWidget *parent) : OpeningEntryForm(parent, u"FOpnameAwal"_s, u"Opname Awal"_s)
{
    // These fields must exist before finish appends the first record. SaldoAwalx and StockAkhir
    // keep the opening and the stock as loaded, while SaldoAwal and StockAkhirOpn change with the
    // count.
    for (const QString &f : {u"KodeBrg"_s, u"NamaBrg"_s, u"KodeGol"_s, u"KodeGd"_s, u"Satuan"_s})
        dmdData.addField(f, db::FieldType::String);
    for (const QString &f : {u"Konv"_s, u"StockAkhirOpn"_s, u"StockAkhir"_s, u"SaldoAwalx"_s, u"SaldoAwal"_s})
        dmdData.addField(f, db::FieldType::Float);
    for (const QString &f : {u"HargaAvg"_s, u"HargaGrosir"_s, u"HargaRetail"_s})
        dmdData.addField(f, db::FieldType::Currency);

    Lama = ui::make<QLabel>(this, u"Lama"_s);
    edKodeAkhir = ui::make<QLineEdit>(this, u"edKodeAkhir"_s);

    ui::FieldGrid fields;
    ui::FieldRows rows(this, m_binder);
    rows.into(fields);
    addItemRows(rows, fields, Lama);
    lSatuan = rows.add<QComboBox>(u"Satuan"_s, u"lSatuan"_s);
    m_item.unit = lSatuan;
    dbSaldoAwal = rows.add<QLineEdit>(u"Saldo Akhir Opn"_s, u"dbSaldoAwal"_s,
                                      {.field = u"StockAkhirOpn"_s, .format = ui::Format::WholeGrouped,
                                       .leave = [this] { dbSaldoAwalExit(); }});
    dbSaldoBaru = rows.add<QLineEdit>(u"Saldo Awal"_s, u"dbSaldoBaru"_s, {.field = u"SaldoAwal"_s, .format = ui::Format::Quantity});
    dbSaldoBaru->setReadOnly(true);   // shown as the count gives it, still a stop of Enter
    dbHargaAvg = rows.add<QLineEdit>(u"Harga Beli Akhir"_s, u"dbHargaAvg"_s, {.field = u"HargaAvg"_s, .format = ui::Format::WholeGrouped});
    dbHargaGrosir = rows.add<QLineEdit>(u"Harga Grosir"_s, u"dbHargaGrosir"_s,
                                        {.field = u"HargaGrosir"_s, .format = ui::Format::WholeGrouped});
    // Leaving the last price goes to the save button, because the next row holds the filter of the
    // list and is not part of the entry.
    dbHargaRetail = rows.add<QLineEdit>(u"Harga Retail"_s, u"dbHargaRetail"_s,
                                        {.field = u"HargaRetail"_s, .format = ui::Format::WholeGrouped,
                                         .leave = [this] { btnSimpan->setFocus(); }});
    edKodeAwal = rows.add<QLineEdit>(u"Kode Brg"_s, u"edKodeAwal"_s, {.beside = {new QLabel(u"s/d"_s, this), edKodeAkhir}});
    rows.follow(edKodeAkhir);
    lblJumlah = ui::make<QLabel>(this, u"lblJumlah"_s);

    addButtons();
    // The item delete is off until "- Hapus On" (F5) switches it on.
    btnHapus->setEnabled(false);
    btnHapusOn = ui::button(this, u"- Hapus On"_s, u"btnHapusOn"_s, [this] { btnHapusOnClick(); });
    btnHapusOn->setStyleSheet(u"color: blue"_s);
    btnDesign = ui::button(this, u"&Design"_s, u"btnDesign"_s, [this] { btnDesignClick(); });

    // Each field named here has to be a column that opnameGridSql returns; a title sorts the list
    // only if RefreshGrid also has the field among its sortable ones.
    finish(fields, {btnDisplay, btnEdit, btnHapusOn, btnHapus, btnCetak, btnDesign, btnSimpan, btnKeluar},
           {
               ui::Column(u"KodeBrg"_s, u"Kode"_s, 14).grouped(u"Barang"_s),
               ui::Column(u"NamaBrg"_s, u"Nama"_s, 30).grouped(u"Barang"_s),
               ui::Column(u"KodeGol"_s, u"KodeGol"_s, 8),
               ui::Column(u"KodeGd"_s, u"KodeGD"_s, 7),
               ui::Column(u"Satuan"_s, u"Satuan"_s, 7),
               ui::Column(u"Beli"_s, u"Beli"_s, 9, u"#,##0"_s),
               ui::Column(u"saldoawil"_s, u"Saldo~Awal"_s, 9, u"#,##0.#"_s),
               ui::Column(u"Jual"_s, u"Jual"_s, 9, u"#,##0"_s),
               ui::Column(u"Trans"_s, u"( Beli -~Jual )"_s, 9, u"#,##0"_s),
               ui::Column(u"StockAkhir"_s, u"Saldo~Akhir"_s, 9, u"#,##0"_s),
               ui::Column(u"HargaAvg1"_s, u"Beli"_s, 11, u"#,##0"_s).grouped(u"Harga Master Barang"_s),
               ui::Column(u"HargaGrosir"_s, u"Grosir"_s, 11, u"#,##0"_s).grouped(u"Harga Master Barang"_s),
               ui::Column(u"HargaRetail"_s, u"Retail"_s, 11, u"#,##0"_s).grouped(u"Harga Master Barang"_s),
               ui::Column(u"Nilaibrg"_s, u"Nilai Barang~(S.Akhir * Beli)"_s, 14, u"#,##0"_s),
           },
           lblJumlah);
    GridList->setFrozenColumns(2);
    // Marks the opening rows whose item is gone from the item master. The index is tested first,
    // as the dataset may not have the column.
    GridList->setRowStyle([](const db::Dataset &data, int row) {
        ui::RowStyle style;
        const int gone = data.fieldIndex(u"TanpaBarang"_s);
        if (gone >= 0 && data.cell(row, gone).toInt() == 1) {
            style.background = ui::colorFromBgr(0xC1FFFE);
            style.selectedForeground = Qt::red;
        }
        return style;
    });
    keys().bind(Qt::Key_F5, [this] { btnHapusOnClick(); });
    // The key obeys the same switch as the button, so Delete on the list does nothing until
    // btnHapusOnClick has enabled btnHapus.
    keys().bind(Qt::Key_Delete, [this] {
        if (btnHapus->isEnabled())
            btnHapusClick();
    }, GridList);
}

TFOpnameAwal::~TFOpnameAwal()
{
    // The status bar belongs to the main window and stays after this form is closed, so the record
    // count has to be taken out of it.
    setStatusCount(QString());
}

void TFOpnameAwal::FormShow()
{
    showCodeMask();
    ui::runGuarded([this] {
        // The template is registered before it is read, so that the read can find a row on the
        // first use as well. The file name is kept without its extension: OpnameAwal.rtm becomes
        // OpnameAwal. An empty file or folder falls back on the default name and the Report
        // folder.
        masterdata::registerTemplate(connection(), 889, u"OpnameAwal"_s, {u"Report"_s, u"OpnameAwal.rtm"_s});
        const masterdata::TemplateRow row = masterdata::readTemplate(connection(), u"OpnameAwal"_s);
        QString name = row.file.isEmpty() ? u"OpnameAwal"_s : row.file;
        if (name.endsWith(u".rtm"_s, Qt::CaseInsensitive))
            name.chop(4);
        const QString base = app::runFolder();
        // A relative folder is taken below the run folder, while an absolute one is used as it
        // stands, as QDir::filePath does. Both members are set last, so an earlier failure leaves
        // them empty and the print falls back on the default name.
        m_layoutFolder = QDir(base).filePath(row.folder.isEmpty() ? u"Report"_s : row.folder);
        m_layoutName = name;
    });
    dbKode->setFocus();
}

void TFOpnameAwal::emptyEntry()
{
    OpeningEntryForm::emptyEntry();
    Lama->clear();
}

// Both pairs start out equal: the count box opens with the present stock, and the untouched copies
// stay as the base for dbSaldoAwalExit. `opening` must already be in base units. The label shows
// the stock in Indonesian grouping, so 1250 reads 1.250.
void TFOpnameAwal::showCount(double stock, double opening)
{
    dmdData.field(u"SaldoAwal"_s).setValue(opening);
    dmdData.field(u"SaldoAwalx"_s).setValue(opening);
    dmdData.field(u"StockAkhir"_s).setValue(stock);
    dmdData.field(u"StockAkhirOpn"_s).setValue(stock);
    Lama->setText(QLocale(QLocale::Indonesian).toString(stock, 'f', 0));
}

void TFOpnameAwal::EditKodeBrg()
{
    const QString code = dbKode->text();
    m_units = readItemUnits(connection(), code);
    db::Query q(connection(), u"SELECT * FROM tb_saldoawal WHERE KodeBrg = :kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    // A code without an opening row gets a fresh record, filled only if the item itself is known;
    // an unknown code leaves it blank. No question is asked here, since no stored row is about to
    // be edited.
    if (q.isEmpty()) {
        startRecord();
        if (m_units.found)
            showNewOpening();
        return;
    }
    if (!ui::Dialogs::confirm(u"Edit Kode Barang "_s + code + u"..?"_s))
        return;
    const QString gd = q.field(u"KodeGd"_s).asString();
    // The stock of the opening row's warehouse.
    const double stock = currentStock(connection(), code, gd);
    double konv = q.field(u"Konv"_s).asFloat();
    // A factor of 0 would turn the opening below into 0, so it counts as 1.
    if (konv == 0)
        konv = 1;
    startRecord();
    dmdData.field(u"KodeBrg"_s).setValue(code);
    dmdData.field(u"NamaBrg"_s).setValue(q.field(u"NamaBrg"_s).asString());
    dmdData.field(u"KodeGol"_s).setValue(q.field(u"KodeGol"_s).asString());
    dmdData.field(u"KodeGd"_s).setValue(gd);
    dmdData.field(u"Satuan"_s).setValue(q.field(u"Satuan"_s).asString());
    dmdData.field(u"Konv"_s).setValue(konv);
    // The prices come from the item's units read above and not from the opening row.
    itemPrices().write(m_units, dmdData);
    m_item.show(dmdData);
    // The row stores the opening in its own unit, and showCount wants base units: 5 with a factor
    // of 12 is passed as 60.
    showCount(stock, q.field(u"SaldoAwal"_s).asFloat() * konv);
    m_item.showUnits(m_units, q.field(u"Satuan"_s).asString());
    dbSaldoAwal->setFocus();
}

// Reads the units again for the code now in the box, so it does not depend on m_units. If the
// chosen unit matches none of them, Konv keeps its former value.
void TFOpnameAwal::setKonvFromUnit()
{
    const ItemUnits units = readItemUnits(connection(), dbKode->text());
    const int i = units.match(lSatuan->currentText());
    if (i >= 0)
        dmdData.field(u"Konv"_s).setValue(units.factors.value(i));
}

// The new opening is computed from SaldoAwalx, the opening as loaded, and never from SaldoAwal,
// which it overwrites. Leaving the box several times, or saving afterwards, therefore gives the
// same result and does not add the difference twice. Konv has to be set first because the count is
// read with it.
void TFOpnameAwal::dbSaldoAwalExit()
{
    setKonvFromUnit();
    dmdData.field(u"SaldoAwal"_s).setValue(stockTakeOpening(num(dmdData, u"Konv"_s), num(dmdData, u"StockAkhirOpn"_s),
                                                            num(dmdData, u"StockAkhir"_s), num(dmdData, u"SaldoAwalx"_s)));
}

void TFOpnameAwal::btnSimpanClick()
{
    // A shortcut can start the save while the cursor is still in a box, so the typed values have
    // to reach dmdData before its fields are read below.
    m_binder.commitAll();
    setKonvFromUnit();
    const QString code = dbKode->text();
    if (code.isEmpty()) {
        ui::Dialogs::warning(u"Pengisian Data Tidak Lengkap* ..!"_s);
        dbKode->setFocus();
        return;
    }
    // The new opening follows the count as it stands now; without a count
    // the opening shown is saved as it is.
    if (!dmdData.field(u"StockAkhirOpn"_s).isNull())
        dbSaldoAwalExit();
    // Decides only the wording of the question; new and existing rows are saved by the same call.
    const bool exists = SaldoAwal().exists(connection(), {code});
    if (ui::Dialogs::confirm(exists ? u"Simpan Edit Data..?"_s : u"Simpan Data Baru..?"_s)) {
        OpeningRow row = SaldoAwal().read(dmdData);
        // The code box decides which item is saved, whatever code the record carries.
        row.KodeBrg = code;
        // A typed price refers to the unit of the unit box, as in the
        // opening stock form; an existing row keeps its price.
        row.HargaAvg = openingPrice(m_units.found ? m_units : readItemUnits(connection(), code), lSatuan->currentText(),
                                    dmdData.field(u"HargaAvg"_s).asCurrency()).hargaAvg;
        saveStockTake(connection(), row, num(dmdData, u"SaldoAwal"_s), countDate());
    }
    // The entry is emptied after a refused question too, so the typed values are lost then; only
    // an empty code returns early and keeps them.
    emptyEntry();
    dbKode->setFocus();
}

// Fills the entry from the list row as last refreshed, without reading the opening row again; only
// the units come fresh from the database, through takeListRow.
void TFOpnameAwal::GridListDblClick()
{
    const int row = takeListRow(u"Edit Kode Barang "_s);
    if (row < 0)
        return;
    for (const QString &f : {u"KodeBrg"_s, u"NamaBrg"_s, u"KodeGol"_s, u"KodeGd"_s, u"Satuan"_s, u"Konv"_s,
                             u"HargaGrosir"_s, u"HargaRetail"_s})
        dmdData.field(f).setValue(listCell(row, f));
    // The list also has a HargaAvg, the opening row's own; the box takes the item master's price
    // instead.
    dmdData.field(u"HargaAvg"_s).setValue(listCell(row, u"HargaAvg1"_s));
    m_item.show(dmdData);
    // saldoawil has already been multiplied by Konv in the statement, so it must not be multiplied
    // again here.
    showCount(listCell(row, u"StockAkhir"_s).toDouble(), listCell(row, u"saldoawil"_s).toDouble());
    m_item.showUnits(m_units, listCell(row, u"Satuan"_s).toString());
    dbSaldoAwal->setFocus();
}

// Unlike GridListDblClick, this takes HargaAvg from the opening row and does not call showCount.
// StockAkhirOpn is therefore still null until a count is entered, which is the case btnSimpanClick
// tests for.
void TFOpnameAwal::btnEditClick()
{
    const int row = takeListRow(u"Edit Nama Barang "_s);
    if (row < 0)
        return;
    for (const QString &f : {u"KodeBrg"_s, u"NamaBrg"_s, u"KodeGol"_s, u"KodeGd"_s, u"Satuan"_s, u"Konv"_s, u"HargaAvg"_s})
        dmdData.field(f).setValue(listCell(row, f));
    dmdData.field(u"SaldoAwal"_s).setValue(listCell(row, u"saldoawil"_s).toDouble());
    lblNama->setText(listCell(row, u"NamaBrg"_s).toString());
    m_item.showUnits(m_units, listCell(row, u"Satuan"_s).toString());
    dbSaldoAwal->setFocus();
}

// The enabled state of btnHapus is itself the switch, with no flag beside it; the caption names
// what the next click will do.
void TFOpnameAwal::btnHapusOnClick()
{
    const bool on = !btnHapus->isEnabled();
    btnHapus->setEnabled(on);
    btnHapusOn->setText(on ? u"- Hapus Off"_s : u"- Hapus On"_s);
    btnHapusOn->setStyleSheet(on ? u"color: red"_s : u"color: blue"_s);
}

// Deletes the item of the list's current row, not the one in the code box. deleteItem answers with
// the reason for a refusal, or with an empty text when the item is deleted; after a refusal the
// entry is kept.
void TFOpnameAwal::btnHapusClick()
{
    const int row = GridList->currentRow();
    if (row < 0)
        return;
    const QString code = listCell(row, u"KodeBrg"_s).toString();
    if (!deleteConfirmed(code))
        return;
    const QString refusal = deleteItem(connection(), code);
    if (!refusal.isEmpty()) {
        ui::Dialogs::warning(refusal);
        return;
    }
    emptyEntry();
}

void TFOpnameAwal::RefreshGrid()
{
    QString order = u"KodeBrg"_s;
    const QString field = GridList->sortField();
    // The sort field becomes part of the SQL text, so only names in this list are let through;
    // anything else sorts by KodeBrg. Sorting StockAkhir downwards gives "StockAkhir DESC".
    static const QStringList sortable = {u"KodeBrg"_s, u"NamaBrg"_s, u"KodeGol"_s, u"KodeGd"_s, u"Satuan"_s, u"Beli"_s,
                                         u"saldoawil"_s, u"Jual"_s, u"StockAkhir"_s, u"HargaAvg1"_s, u"HargaGrosir"_s,
                                         u"HargaRetail"_s, u"Nilaibrg"_s, u"Trans"_s};
    if (sortable.contains(field))
        order = field + (GridList->isSortDescending() ? u" DESC"_s : QString());
    QGrid.close();
    QGrid.setSql(opnameGridSql(edKodeAwal->text(), edKodeAkhir->text(), order));
    // The two tests mirror those of opnameGridSql: :akhir is in the statement only when both codes
    // are given, so it is bound only then. A change to one place needs the same change in the
    // other.
    if (!edKodeAwal->text().isEmpty())
        QGrid.bind(u"awal"_s, edKodeAwal->text());
    if (!edKodeAwal->text().isEmpty() && !edKodeAkhir->text().isEmpty())
        QGrid.bind(u"akhir"_s, edKodeAkhir->text());
    QGrid.open();
    // The total is added up from the rows fetched, so it follows the code filter.
    double total = 0;
    const int v = QGrid.fieldIndex(u"Nilaibrg"_s);
    for (int r = 0; r < QGrid.recordCount(); ++r)
        total += QGrid.cell(r, v).toDouble();
    GridList->setFooterText(u"Nilaibrg"_s, QLocale(QLocale::Indonesian).toString(total, 'f', 0));
    const QString count = u"Jumlah Record : "_s + QString::number(QGrid.recordCount());
    lblJumlah->setText(count);
    setStatusCount(count);
}

// Prints the rows QGrid holds at the moment, with the filter and order of the last refresh; it
// runs no query of its own.
void TFOpnameAwal::btnCetakClick()
{
    report::Data data;
    data.setPipeline(u"main"_s, QGrid);
    masterdata::setCompanyHeader(data);
    // A missing layout file: the built-in layout.
    const report::Layout layout =
        report::loadLayout(report::builtinLayout(u"OpnameAwal"_s), m_layoutFolder, m_layoutName.isEmpty() ? u"OpnameAwal"_s : m_layoutName);
    report::Output::preview(layout, data, windowTitle());
}

void TFOpnameAwal::btnDesignClick()
{
    report::Data data;
    data.setPipeline(u"main"_s, QGrid);
    masterdata::setCompanyHeader(data);
    // Uses the same folder, name and fallback as btnCetakClick, so the editor is given the path
    // from which the print loads its layout.
    report::LayoutEditor editor(report::builtinLayout(u"OpnameAwal"_s), data,
                                report::layoutFilePath(m_layoutFolder, m_layoutName.isEmpty() ? u"OpnameAwal"_s : m_layoutName), this);
    editor.setWindowTitle(u"Design Report - OpnameAwal"_s);
    ui::Dialogs::exec(editor);
}

} // namespace inventory
