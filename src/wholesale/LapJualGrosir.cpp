/*
 * Builds, shows, prints and exports the wholesale sales report. One filter definition creates the
 * widgets, reads them into a WholesaleSalesFilter and yields SQL conditions, from which the
 * statement functions compose the text and its bound values. openResults keeps the filter it read
 * in m_shown, and the invoice grid, the line grid, the prints and the detail workbook all run from
 * that copy. A title click or an export after the display therefore still works on the invoices
 * listed, even if the fields were edited since. Only the e-Faktur run reads the fields afresh.
 */
#include "wholesale/LapJualGrosir.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"
#include "trade/InvoiceStateFilters.h"
#include "wholesale/EFaktur.h"
#include "wholesale/ListJualGrosir.h"
#include "wholesale/SalesReportFilters.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <tuple>

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

// The filters of the report. The item group and code are conditions of a
// line `d` with its item `b`; the item name, the warehouse and the cluster
// are made in the order Enter goes but placed in later rows.
const output::ReportFilter<TFBrowsePenjualan, WholesaleSalesFilter> &wholesaleSalesFilters()
{
    using W = TFBrowsePenjualan;
    using F = WholesaleSalesFilter;
    // Built once, on the first call, and shared by each later one. It holds only member pointers
    // and texts, no widgets, so the calls that use a form take it as an argument.
    static const output::ReportFilter<W, F> d = [] {
        auto d = salesDocumentFilters<W, F>(u"m.TglJual"_s, u"m.NoJual"_s,
                                            output::pickFrom(&TFlistJualGrosir::NoJualTerpilih))
            .text(QString(), u"dbFilterBrg"_s, 20, &W::dbFilterBrg, &F::namaBarang)
            .placedLater()
            .choice(QString(), u"dbKodeGD"_s, &W::dbKodeGD, &F::gudang, {QString(), u"Dawelu"_s, u"Fostra"_s})
            .whenShown()
            .placedLater()
            .choice(u"Divisi"_s, u"dbDivisiJual"_s, &W::dbDivisiJual, &F::divisi)
            .where(u"m.DivisiJual"_s, u"Divisi"_s)
            .trimmed()
            .choice(u"Area"_s, u"dbArea"_s, &W::dbArea, &F::area)
            .sameRow()
            .where(u"s.Area"_s, u"Area"_s)
            .trimmed()
            .place()
            .sameRow()
            .with(&W::lblGudang)
            .with(&W::dbKodeGD)
            .choice(u"Marketing"_s, u"dbKasir"_s, &W::dbKasir, &F::sales)
            .where(u"m.Sales"_s, u"Sales"_s)
            .trimmed()
            .choice(u"Mutasi Cabang"_s, u"dbMutasi"_s, &W::dbMutasi, &F::mutasi, {u"Semua"_s, u"Ya"_s, u"Tidak"_s})
            .sameRow()
            .custom(QString(), u"dbKelompok"_s, &W::dbKelompok)
            .placedLater()
            .choice(u"Jenis"_s, u"dbJenis"_s, &W::dbJenis, &F::jenis, {QString(), u"Tunai"_s, u"Tempo"_s})
            .sameRow()
            .where(u"m.JenisTransaksi"_s, u"Jenis"_s)
            .trimmed()
            .place(u"Kel Barang"_s)
            .with(&W::dbKelompok)
            .place(u"Filter Barang"_s)
            .sameRow()
            .with(&W::dbFilterBrg)
            .with(&W::lblJnsPenjualan)
            .lookup(QString(), u"dbJnsPenjualan"_s, &W::dbJnsPenjualan, &F::jenisKode, 20)
            .sameRow()
            .whenShown();
        // The shared function takes the builder itself, so the chain stops here and goes on
        // afterwards. The filters it adds come between the sales kind and "Filter (Detail)";
        // moving the call changes that order.
        trade::taxAndSettledFilters(d);
        d.check(u"Filter (Detail)"_s, u"dbFilter"_s, &W::dbFilter, &F::filterDetail)
            .sameRow()
            .entry(u"Search"_s, u"edSearch"_s, 0, &W::edSearch)
            .with(&W::btnOmzet)
            .with(&W::btnEFaktur);
        return d;
    }();
    return d;
}

// Conditions on a line `d` with its item `b` and cluster row `k`.
output::ReportConditions lineConditions(const WholesaleSalesFilter &f, bool withItems)
{
    // The item group and item code conditions join only when withItems is set. The cluster and
    // item name conditions below apply in either case, so a caller that passes false still narrows
    // the lines by those two.
    output::ReportConditions c;
    if (withItems)
        c = wholesaleSalesFilters().lineConditions(f, {QString()});
    // A chosen cluster goes by its ID and wins over typed text. The text is tried only without an
    // ID, and then matches names of active clusters that contain it.
    if (!f.kelompok.trimmed().isEmpty())
        c.add(u"d.KodeBrg IN (SELECT KodeBrg FROM tm_kelompok_d WHERE ID_Kelompok = :Kelompok)"_s,
              {{u"Kelompok"_s, f.kelompok.trimmed()}});
    else if (!f.kelompokNama.trimmed().isEmpty())
        c.add(u"d.KodeBrg IN (SELECT kd.KodeBrg FROM tm_kelompok_d kd JOIN tm_kelompok_m km"
              " ON km.ID_KELOMPOK = kd.ID_Kelompok WHERE km.AKTIF = 'Ya'"
              " AND km.NAMA_KELOMPOK LIKE CONCAT('%', :KelompokNama, '%'))"_s,
              {{u"KelompokNama"_s, f.kelompokNama.trimmed().toUpper()}});
    if (!f.namaBarang.trimmed().isEmpty())
        c.add(u"b.NamaBrg LIKE CONCAT('%', :NamaBrg, '%')"_s, {{u"NamaBrg"_s, f.namaBarang.trimmed()}});
    return c;
}

// Conditions that pick invoices, shared by the master, all-lines and export statements. They refer
// to the aliases m, c and s, so each statement using them must join the invoice, customer and
// salesman tables under those names. The line filters go into an EXISTS with its own d and b,
// which keeps an invoice with several matching lines from being counted more than once.
output::ReportConditions invoiceConditions(const WholesaleSalesFilter &f)
{
    output::ReportConditions c = wholesaleSalesFilters().conditions(f);
    output::ReportConditions lines = lineConditions(f, true);
    // The combo shows warehouse names while the lines store codes: "Dawelu" becomes GD and any
    // other choice GDT. An empty choice adds no condition.
    if (!f.gudang.trimmed().isEmpty())
        lines.add(u"d.KodeGd = :Gudang"_s, {{u"Gudang"_s, f.gudang == u"Dawelu" ? u"GD"_s : u"GDT"_s}});
    output::SalesKinds::addCondition(lines, u"d.KodeBrg"_s, f.jenisKode, f.jenisLength);
    // Only a line filter asks for a matching line: an invoice without lines
    // is listed too (with no line figures).
    if (!lines.sql.isEmpty())
        c.add(u"EXISTS (SELECT 1 FROM tr_jual_d d JOIN tm_barang b ON b.KodeBrg = d.KodeBrg"
              " WHERE d.TransJual = m.TransJual AND d.NoJual = m.NoJual"_s
                  + lines.sql + u')',
              lines.values);
    // "Semua" is a real entry of the combo and has to be skipped here, or it would be compared
    // with CustomerMutasi as if it were a value.
    if (f.mutasi != u"Semua")
        c.equalIfGiven(u"c.CustomerMutasi"_s, u"Mutasi"_s, f.mutasi.trimmed());
    return c;
}

} // namespace

// Makes the ORDER BY term for one column. The name is quoted as an identifier because it becomes
// part of the SQL text and cannot be bound as a value.
QString wholesaleSalesOrder(const QString &field, bool descending)
{
    const QString column = db::quoteIdentifier(field);
    // The two ages are texts such as "9 Hari" and "120 Hari", and as text "9 Hari" would sort
    // after "120 Hari". The cast reads the first three characters as a number: "9 H" gives 9 and
    // "120" gives 120.
    QString order = field.compare(u"UmurNota", Qt::CaseInsensitive) == 0
                || field.compare(u"UmurLunas", Qt::CaseInsensitive) == 0
        ? u"CAST(LEFT(TRIM("_s + column + u"),3) AS SIGNED)"_s
        : column;
    return order + (descending ? u" DESC"_s : u" ASC"_s);
}

// Selects the master rows. orderBy is inserted as SQL text, so it must come from
// wholesaleSalesOrder and not from raw input. The filter values stay in the returned object next
// to the text that names them.
output::ReportConditions wholesaleSalesStatement(const WholesaleSalesFilter &f, const QString &orderBy)
{
    output::ReportConditions c = invoiceConditions(f);
    // The right side still reads the conditions from c.sql before the assignment replaces them.
    // The outer SELECT lets the order name derived columns such as UmurNota. That age is NULL once
    // Sisa is 1 or less, and UmurLunas is NULL until there is a TglLunas: an invoice settled ten
    // days after its sale shows "10 Hari".
    c.sql = u"SELECT * FROM (SELECT m.*,"
            " CASE WHEN m.Sisa > 1 THEN CONCAT(DATEDIFF(NOW(), m.TglJual), ' Hari') END UmurNota,"
            " CASE WHEN m.TglLunas IS NOT NULL THEN CONCAT(DATEDIFF(m.TglLunas, m.TglJual), ' Hari') END UmurLunas,"
            " m.Kasir Admin, m.KodeSales SalesTransaksi, c.KodeSales SalesMaster, c.LevelToko, s.Area,"
            " IFNULL(m.BayarCard, 0) + IFNULL(m.BayarVoucher, 0) + IFNULL(m.BayarTunai, 0) UangMuka"
            // The invoices first (by their date), whatever the optimizer
            // guesses from the few customers: a year read through the
            // customers' index and sorted in a temporary table took twice as long.
            " FROM tr_jual_m m STRAIGHT_JOIN tm_customer c ON c.KodeCust = m.KodeCust"
            " LEFT JOIN tm_sales s ON s.KodeSales = c.KodeSales WHERE TRUE"_s
        + c.sql + u") x ORDER BY "_s + orderBy;
    return c;
}

// The result leaves :NoJual without a value; the grid link set up in the constructor names that
// field, so the current invoice supplies it.
output::ReportConditions wholesaleSalesLineStatement(const WholesaleSalesFilter &f)
{
    output::ReportConditions c = lineConditions(f, f.filterDetail);
    // The line total takes the discount per unit: 3 pieces at 10,000 with a discount of 500 give 3
    // * 9,500 = 28,500. Items are joined with LEFT JOIN, so a line whose item is gone from
    // tm_barang still shows unless an item condition asks for it.
    c.sql = u"SELECT d.*, d.Jml * (d.Harga - d.Disc) Total,"
            " IFNULL((SELECT SUM(r.Jml) FROM tr_retjual_d r WHERE r.NoJual = d.NoJual AND r.KodeBrg = d.KodeBrg), 0)"
            " Diretur, CONCAT(DATEDIFF(m.TglJual, d.TglBeliUmur), ' hari') UmurBrg"
            " FROM tr_jual_d d JOIN tr_jual_m m ON m.TransJual = d.TransJual AND m.NoJual = d.NoJual"
            " LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg WHERE d.NoJual = :NoJual"_s
        + c.sql + u" ORDER BY d.ItemJual"_s;
    return c;
}

// Combines two sets of conditions, those that pick the invoices and those that pick the lines
// printed for them. Both can come from the same filters and so use the same parameter names. The
// line set gets a D in its names, in the text above all and then in the values, and both places
// must be changed together when a filter is added.
output::ReportConditions wholesaleSalesAllLinesStatement(const WholesaleSalesFilter &f)
{
    output::ReportConditions c = invoiceConditions(f);
    // Without "Filter (Detail)" an invoice found through an item code prints with its other lines
    // too, as the item conditions then stay in the invoice part alone.
    const output::ReportConditions lines = lineConditions(f, f.filterDetail);
    // An invoice without lines gets one empty line of zero, so that it
    // prints with its number, value and line total like the others.
    c.sql = u"SELECT d.*, m.NoJual NoJualInduk, IFNULL(d.Jml * (d.Harga - d.Disc), 0) Total FROM tr_jual_m m"
            " JOIN tm_customer c ON c.KodeCust = m.KodeCust LEFT JOIN tm_sales s ON s.KodeSales = c.KodeSales"
            " LEFT JOIN tr_jual_d d ON d.TransJual = m.TransJual AND d.NoJual = m.NoJual"
            " LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg WHERE TRUE"_s
        + c.sql + QString(lines.sql).replace(u":KelompokNama"_s, u":KelompokNamaD"_s).replace(u":Kelompok "_s, u":KelompokD "_s).replace(u":Kelompok)"_s, u":KelompokD)"_s).replace(u":NamaBrg"_s, u":NamaBrgD"_s)
              .replace(u":Gol"_s, u":GolD"_s).replace(u":Brg"_s, u":BrgD"_s)
        + u" ORDER BY m.NoJual, d.ItemJual"_s;
    // Renames the values the way the replacements above renamed the text: Kelompok becomes
    // KelompokD, and a name like Gol1 would become GolD1, matching :GolD1.
    for (auto it = lines.values.cbegin(); it != lines.values.cend(); ++it) {
        QString name = it.key();
        // KelompokNama must be tried before Kelompok. Otherwise the shorter stem would match first
        // and give KelompokDNama, while the text says :KelompokNamaD.
        for (const QString &stem : {u"KelompokNama"_s, u"Kelompok"_s, u"NamaBrg"_s, u"Gol"_s, u"Brg"_s})
            if (name.startsWith(stem)) {
                name = stem + u'D' + name.mid(stem.size());
                break;
            }
        c.values.insert(name, it.value());
    }
    return c;
}

// Works from the lines with an inner join, so an invoice without lines gives no row here, unlike
// in the detail print. Cluster, item name and warehouse only help to pick the invoices; they do
// not narrow the lines exported.
output::ReportConditions wholesaleSalesLineExportStatement(const WholesaleSalesFilter &f)
{
    output::ReportConditions c = invoiceConditions(f);
    output::ReportConditions items;
    // The names GolX and BrgX keep these conditions apart from the same filters inside the EXISTS,
    // so both sets of values fit into one map at the end.
    if (f.filterDetail) {
        items.likeOrBetween(u"b.KodeGol"_s, u"GolX"_s, f.golongan1, f.golongan2);
        items.likeOrBetween(u"d.KodeBrg"_s, u"BrgX"_s, f.barang1, f.barang2);
    }
    c.sql = u"SELECT d.NoJual, d.ItemJual, d.KodeBrg, b.NamaBrg, d.Jml, d.Satuan, d.Harga, d.Disc,"
            " d.Jml * (d.Harga - d.Disc) Total, m.KodeCust, m.TglJual, m.NamaCust"
            " FROM tr_jual_d d JOIN tr_jual_m m ON m.TransJual = d.TransJual AND m.NoJual = d.NoJual"
            " JOIN tm_customer c ON c.KodeCust = m.KodeCust LEFT JOIN tm_sales s ON s.KodeSales = c.KodeSales"
            " LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg WHERE TRUE"_s
        + c.sql + items.sql + u" ORDER BY d.NoJual, d.ItemJual"_s;
    c.values.insert(items.values);
    return c;
}

// Reads tr_jual_m alone, so the other filters of the report have no effect on the turnover.
output::ReportConditions salesmanTurnoverStatement(const WholesaleSalesFilter &f)
{
    output::ReportConditions c;
    // The end is the day after the period, exclusive. For a period from the 1st to the 31st, sales
    // at any time on the 31st still count. If either date is invalid, no period condition is
    // added.
    if (f.tgl1.isValid() && f.tgl2.isValid())
        c.add(u"TglJual >= :OmzetAwal AND TglJual < :OmzetAkhir"_s,
              {{u"OmzetAwal"_s, f.tgl1}, {u"OmzetAkhir"_s, f.tgl2.addDays(1)}});
    c.equalIfGiven(u"Sales"_s, u"OmzetSales"_s, f.sales.trimmed());
    c.sql = u"SELECT KodeSales, Sales, SUM(Nilai) Omzet FROM tr_jual_m WHERE TRUE"_s + c.sql
        + u" GROUP BY Sales ORDER BY Sales"_s;
    return c;
}

namespace {

// Fills a combo from a query of one or two columns. With two, the second is the text shown and the
// first is the item data; with one, it serves as both. The optional empty entry at index 0 stands
// for no choice and carries no data.
void fillCombo(QComboBox *box, const QString &sql, const QVariantMap &values = {}, bool withEmpty = true)
{
    box->clear();
    if (withEmpty)
        box->addItem(QString());
    db::Query q(app::Dmodul->dbMydac, sql);
    q.bind(values);
    q.open();
    for (q.first(); !q.eof(); q.next())
        box->addItem(q.fieldCount() > 1 ? q.cell(q.recNo(), 1).toString() : q.cell(q.recNo(), 0).toString(),
                     q.cell(q.recNo(), 0));
}


} // namespace

// The order of the steps matters: the filter widgets are created first, then filled, then the
// reports and buttons are added, and the layout comes last because it places widgets from all
// these steps.
TFBrowsePenjualan::TFBrowsePenjualan(QWidget *parent)
    : output::MasterDetailReport(parent, u"FBrowsePenjualan"_s, u"Laporan Penjualan Grosir"_s,
                                 output::PeriodRule::Open),
      QOmzet(app::Dmodul->dbMydac), QLineExport(app::Dmodul->dbMydac)
{
    periodOnWorkDay();
    setPajakLock(u"ERROR data tahun kemarin belum diposting dan belum mendapat approval dari manajemen."_s, true);

    // These two labels are not made by the filter definition, which only places them through
    // with(), so the form has to create them itself.
    lblGudang = new QLabel(u"Gudang"_s, this);
    lblJnsPenjualan = new QLabel(u"Jenis Penjualan"_s, this);
    wholesaleSalesFilters().create(*this);
    dbTrans->setText(u"JT"_s);
    dbTrans->setEnabled(false);
    // The warehouse choice and its label show only in the branch with this short name.
    const bool qdz = app::mainFields().NamaCabangPendek == u"QDZ";
    dbKodeGD->setVisible(qdz);
    lblGudang->setVisible(qdz);
    // Lists only the divisions of the branch whose database is the one connected, in their
    // UrutDivisi order. The table is addressed through sharedTable, and arg() inserts that name
    // because a table name cannot be bound.
    fillCombo(dbDivisiJual,
              u"SELECT Cabang FROM %1 WHERE PecahDivisi = 'Ya' AND DatabaseName = DATABASE() ORDER BY UrutDivisi"_s.arg(
                  app::Dmodul->sharedTable(u"tm_cabang"_s)));
    dbArea->clear();
    dbArea->addItem(QString());
    for (const QString &area : app::SetupTable(app::Dmodul->dbMydac).list(u"Area"_s))
        dbArea->addItem(area, area);
    // An empty branch area makes the second half of the OR true and lists the active salesmen of
    // all areas.
    fillCombo(dbKasir, u"SELECT NamaSales FROM tm_sales WHERE Aktif = 'Y' AND (Area = :Area OR :Area = '')"
                       " ORDER BY NamaSales"_s,
              {{u"Area"_s, app::mainFields().Area}});
    dbKelompok->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    dbKelompok->setEditable(true);
    dbKelompok->setInsertPolicy(QComboBox::NoInsert);
    fillCombo(dbKelompok, u"SELECT ID_Kelompok, Nama_Kelompok FROM tm_kelompok_m WHERE Aktif = 'Ya'"
                          " ORDER BY Nama_Kelompok"_s);
    // Typing narrows the list to the clusters whose name contains the text.
    dbKelompok->completer()->setFilterMode(Qt::MatchContains);
    dbKelompok->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // The sales kinds, shown where the settings file asks for them.
    m_salesKinds.fill(lblJnsPenjualan, dbJnsPenjualan);

    // addReport returns the handle that fillReportData later compares, so the returned values must
    // be kept, not the numbers passed in.
    m_summary = addReport({884, u"LapPenjGrosirSummary"_s, u"LapPenjualanGrosirSummary"_s, &QMaster, true});
    m_detail = addReport({885, u"LapPenjGrosirDetail"_s, u"LapPenjualanGrosirDetail"_s, nullptr, true});
    // The turnover layout lives in the program's Report folder (no "Template" row).
    m_omzet = addReport({0, QString(), u"LapOmzetSales"_s, &QOmzet, true, true});
    // btnDetail has no value before this call, so the connection for its right click has to follow
    // it.
    std::tie(btnSummary, btnDetail) = addSummaryDetailButtons(m_summary, m_detail);
    connect(btnDetail, &QWidget::customContextMenuRequested, this, ui::guarded([this] { exportWithLines(); }));
    btnOmzet = addPrintButton(u"Omzet Sales"_s, u"btnOmzet"_s, m_omzet);
    btnEFaktur = ui::button(this, u"e-Faktur"_s, u"btnEFaktur"_s, [this] { btnEFakturClick(); });
    addDesignButton(u"3"_s, u"btnDesign3"_s, m_omzet);

    makeMasterGrid({
        {u"TransJual"_s, u"Trans"_s, 4},
        {u"NoJual"_s, u"No Jual"_s, 11},
        {u"TglJual"_s, u"Tgl Jual"_s, 10, u"dd/mm/yyyy"_s},
        {u"JenisTransaksi"_s, u"JenisTransaksi"_s, 8},
        {u"Divisi"_s, u"Divisi"_s, 10},
        {u"Area"_s, u"Area"_s, 8},
        ui::Column(u"KodeCust"_s, u"Kode"_s, 10).grouped(u"Customer"_s),
        ui::Column(u"NamaCust"_s, u"Nama"_s, 30).grouped(u"Customer"_s),
        {u"LevelToko"_s, u"LevelToko"_s, 10},
        {u"Keterangan"_s, u"Keterangan"_s, 20},
        {u"TglJT"_s, u"Tgl JT"_s, 10, u"dd/mm/yyyy"_s},
        {u"TotalBerat"_s, u"TotalBerat"_s, 10, u"#,##0.00"_s},
        {u"UmurNota"_s, u"Umur Nota"_s, 9},
        {u"TglLunas"_s, u"Tgl Lunas"_s, 10, u"dd/mm/yyyy"_s},
        {u"UmurLunas"_s, u"Umur Lunas"_s, 9},
        {u"UangMuka"_s, u"Uang Muka"_s, 12, u"#,##0"_s},
        {u"Sisa"_s, u"Sisa Bayar"_s, 14, u"#,##0"_s},
        {u"Nilai"_s, u"Nilai Jual"_s, 14, u"#,##0"_s},
        {u"KetLimitPlafon"_s, u"Keterangan|Limit Plafon"_s, 20},
        {u"Admin"_s, u"Admin"_s, 10},
        ui::Column(u"SalesTransaksi"_s, u"SalesTransaksi"_s, 10).grouped(u"Sales"_s),
        ui::Column(u"SalesMaster"_s, u"SalesMaster"_s, 10).grouped(u"Sales"_s),
        {u"JmlCetakSJ"_s, u"JmlCetakSJ"_s, 6},
        {u"JmlCetak"_s, u"JmlCetakInvoice"_s, 6},
    });
    makeSortable(dbgMaster, edSearch, u"NoJual"_s);
    // A title click reads the invoices again in the new order through titleClicked instead of
    // sorting the rows already loaded.
    dbgMaster->setSortHandler([this](const QString &field) { titleClicked(field); });
    auto *lineExport = new QAction(u"Transfer To Excel (Detail)"_s, dbgMaster->view());
    lineExport->setObjectName(u"actTransferDetail"_s);
    connect(lineExport, &QAction::triggered, this, ui::guarded([this] { exportLines(); }));
    dbgMaster->view()->addAction(lineExport);
    // With this policy Qt builds the right-click menu from the actions added to the view. Without
    // it the export action would not appear there.
    dbgMaster->view()->setContextMenuPolicy(Qt::ActionsContextMenu);

    makeDetailGrid({
        {u"ItemJual"_s, u"Item"_s, 4},
        {u"KodeBrg"_s, u"Kode Barang"_s, 14},
        {u"NamaBrg"_s, u"Nama Barang"_s, 36},
        {u"Jml"_s, u"Jumlah"_s, 8, u"#,##0.##"_s},
        {u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s},
        {u"Disc"_s, u"Disc"_s, 8, u"#,##0"_s},
        {u"Total"_s, u"Total"_s, 14, u"#,##0"_s},
        ui::Column(u"Satuan"_s, u"Satuan"_s, 6).grouped(u"Satuan"_s),
        ui::Column(u"Konv"_s, u"Konv"_s, 5, u"#,##0.##"_s).grouped(u"Satuan"_s),
        {u"Diretur"_s, u"Diretur"_s, 7, u"#,##0.##"_s},
        {u"UmurBrg"_s, u"UmurBrg"_s, 8},
        {u"NOPO"_s, u"NOSO"_s, 11},
        {u"ItemPO"_s, u"NoUrut SO"_s, 5},
    });
    // Both lambdas read m_shown when they are called, not now, so the lines always belong to the
    // filter that filled the master grid.
    m_lines.follow(dbgMaster, dbgDetail, [this] { return wholesaleSalesLineStatement(m_shown); }, {u"NoJual"_s});
    m_lines.printAll(QAllLines, [this] { return wholesaleSalesAllLinesStatement(m_shown); });

    // Must stay after the buttons are made: the filter definition also places btnOmzet and
    // btnEFaktur, which do not exist when create() runs.
    finishLayout(wholesaleSalesFilters().placed(*this), {dbgMaster, dbgDetail});
}

// Reads the declared filters and then adds what the definition cannot supply: the cluster, whose
// combo accepts free text, and the code length of the sales kind.
WholesaleSalesFilter TFBrowsePenjualan::filter() const
{
    WholesaleSalesFilter f = wholesaleSalesFilters().read(*this);
    const QString cluster = dbKelompok->currentText().trimmed();
    // MatchFixedString compares the whole text without regard to case, so a fully typed name
    // counts as chosen even if it was not picked from the list.
    const int chosen = cluster.isEmpty() ? -1 : dbKelompok->findText(cluster, Qt::MatchFixedString);
    // Index 0 is the empty entry and -1 means no match, so only a higher index has an ID. Part of
    // a name gives -1 and is passed on as kelompokNama; an empty text leaves both fields empty.
    if (chosen > 0)
        f.kelompok = dbKelompok->itemData(chosen).toString();
    else
        f.kelompokNama = cluster;
    f.jenisLength = m_salesKinds.length(f.jenisKode);
    return f;
}

// The same title again reverses the order, and another title starts ascending. As the form starts
// on NoJual ascending, a first click on that title already turns it descending.
void TFBrowsePenjualan::titleClicked(const QString &field)
{
    if (field.compare(m_sortField, Qt::CaseInsensitive) == 0) {
        m_sortDescending = !m_sortDescending;
    } else {
        m_sortField = field;
        m_sortDescending = false;
    }
    dbgMaster->setSortState(m_sortField, m_sortDescending);
    // Before a display there is no stored filter to run, so the click only records the order,
    // which the next display uses.
    if (isDisplayed())
        openMaster();
}

// m_shown must be set before openMaster, because the line statement that runs when the master grid
// reaches its first row reads it too.
void TFBrowsePenjualan::openResults()
{
    m_shown = filter();
    openMaster();
    const output::ReportConditions t = salesmanTurnoverStatement(m_shown);
    t.reopen(QOmzet);
}

// Also called for a change of order alone; it leaves m_shown and the turnover as they are.
void TFBrowsePenjualan::openMaster()
{
    const output::ReportConditions s = wholesaleSalesStatement(m_shown, wholesaleSalesOrder(m_sortField, m_sortDescending));
    // The grid follows the reopened documents to their first row, which
    // reads that row's lines (openDetail) once.
    s.reopen(QMaster);
}

void TFBrowsePenjualan::closeResults()
{
    m_lines.close();
    QOmzet.close();
}

// The turnover print has its own query as its only pipeline. The other two get theirs from
// m_lines, with the flag true for the detail print alone.
void TFBrowsePenjualan::fillReportData(int report, report::Data &data) const
{
    if (report == m_omzet) {
        data.setPipeline(u"main"_s, QOmzet);
        return;
    }
    m_lines.setPipelines(data, report == m_detail);
}

void TFBrowsePenjualan::exportLines()
{
    // The export runs from m_shown, which is filled only by a display.
    if (!isDisplayed())
        return;
    const output::ReportConditions s = wholesaleSalesLineExportStatement(m_shown);
    // Uses a query of its own, so the export does not disturb the datasets behind the two grids.
    s.reopen(QLineExport);
    auto exporter = output::TZoralExport::Create(QLineExport);
    exporter->AutoFitColumns = true;
    exporter->FreezeHeader = true;
    exporter->Execute();
}

// Works without a display, since it takes its filter from the fields and not from m_shown.
void TFBrowsePenjualan::btnEFakturClick()
{
    // The period, number and customer as the report's filters read them.
    const WholesaleSalesFilter v = wholesaleSalesFilters().read(*this);
    // Filled by position, so the order here must follow the fields of EFakturFilter. The other
    // filters of the form do not limit the file.
    const EFakturFilter f{v.tgl1, v.tgl2, v.nomer1, v.nomer2, v.customer1, v.customer2};
    // The file is chosen first: a cancelled choice draws no number.
    QString path = ui::Dialogs::saveFileName(u"e-Faktur"_s, efakturFileName(f.tgl1, f.tgl2) + u".csv"_s,
                                             u"CSV Comma Delimited File (*.csv)"_s);
    if (path.isEmpty())
        return;
    // Adds the suffix when the name lacks it: "pajak" becomes "pajak.csv", while "pajak.CSV" stays
    // as it is.
    if (!path.endsWith(u".csv"_s, Qt::CaseInsensitive))
        path += u".csv"_s;
    // The run shows how far it is and may be stopped ("Batal"): a stopped
    // run stores no number and writes no file.
    ui::Progress progress(this, u"e-Faktur"_s);
    const EFakturResult result = writeEFaktur(app::Dmodul->dbMydac, f, path, progress.step());
    // Tested before written, because a stopped run has no file either and would otherwise end in
    // the error message below.
    if (result.cancelled)
        return;
    if (!result.written) {
        ui::Dialogs::error(kEFakturPenuh);
        return;
    }
    ui::Dialogs::information(u"Faktur CSV Sudah Tersimpan"_s);
}

} // namespace wholesale
