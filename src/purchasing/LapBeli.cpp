/*
 * Builds the SQL of the purchase report and runs the window that shows it. One filter description
 * creates the boxes, reads them into a PurchaseReportFilter and yields conditions, which the
 * statement functions wrap into complete SQL. A display copies the boxes into m_shown, opens the
 * purchases and then the lines of the current one; re-sorting and following the current purchase
 * keep using that copy. The text export goes its own way: it reads the boxes afresh and uses a
 * statement with its own range rules.
 */
#include "purchasing/LapBeli.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "output/HashFile.h"
#include "platform/Error.h"
#include "platform/db/SqlText.h"
#include "platform/report/Engine.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"
#include "purchasing/ListPembelian.h"
#include "trade/InvoiceStateFilters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

bool given(const QString &text)
{
    return !text.trimmed().isEmpty();
}

// "Semua" is the choice for no restriction, so it counts as not given, just like a blank box. The
// comparison is case-sensitive.
bool mutasiGiven(const PurchaseReportFilter &f)
{
    return given(f.mutasi) && f.mutasi.trimmed() != u"Semua";
}

// The filters of the report; the item group and item code are conditions
// of a line `d` with its item `b`.
const output::ReportFilter<TFBrowsePembelian, PurchaseReportFilter> &purchaseFilters()
{
    using W = TFBrowsePembelian;
    using F = PurchaseReportFilter;
    // Built once, on the first call, and then shared by reference by the condition functions and
    // each form.
    static const output::ReportFilter<W, F> d = [] {
        output::ReportFilter<W, F> d;
        // Entries without a column here (No. Nota, Divisi, Mutasi Cabang and the warehouse) only
        // fill the filter; their SQL is written by hand in purchaseConditions and lineConditions.
        // A new entry of that kind needs its condition added there.
        d.period(&F::tgl1, &F::tgl2)
            .where(u"m.TglBeli"_s)
            .entry(u"Nomor"_s, u"dbTrans"_s, 3, &W::dbTrans)
            .range(QString(), u"dbNomer"_s, 12, &W::dbNomer1, &W::dbNomer2, &F::nomor1, &F::nomor2)
            .sameRow()
            .where(u"m.NoBeli"_s, u"Nomor"_s)
            .pick(output::pickFrom(&TFlistPembelian::NoBeliTerpilih))
            .range(u"Supplier"_s, u"dbSupplier"_s, 11, &W::dbSupplier1, &W::dbSupplier2, &F::supplier1, &F::supplier2)
            .where(u"m.KodeSupp"_s, u"Supp"_s)
            .pick(masterdata::supplierPick())
            .range(u"Group Barang"_s, u"dbGolongan"_s, 11, &W::dbGolongan1, &W::dbGolongan2, &F::golongan1,
                   &F::golongan2)
            .onLines(u"b.KodeGol"_s, u"Gol"_s)
            .pick(masterdata::groupPick())
            .range(u"Kode Barang"_s, u"dbKodeBarang"_s, 20, &W::dbKodeBarang1, &W::dbKodeBarang2, &F::barang1,
                   &F::barang2)
            .onLines(u"d.KodeBrg"_s, u"Brg"_s)
            .pick(masterdata::itemPick())
            .choices(u"No. Nota"_s, u"dbNoSJ"_s, &W::dbNoSJ1, &W::dbNoSJ2, &F::nosj1, &F::nosj2)
            .choice(u"Divisi"_s, u"dbDivisiJual"_s, &W::dbDivisiJual, &F::divisi, {QString()})
            .choice(u"Mutasi Cabang"_s, u"dbMutasi"_s, &W::dbMutasi, &F::mutasi, {u"Semua"_s, u"Ya"_s, u"Tidak"_s})
            .sameRow()
            .with(&W::lblGudang)
            .choice(QString(), u"dbKodeGD"_s, &W::dbKodeGD, &F::gudang, {QString(), u"Dawelu"_s, u"Fostra"_s})
            .sameRow()
            .whenShown();
        trade::taxAndSettledFilters(d);
        // The first clause keeps purchases that have a TglBatal, the second those that have none.
        // The box starts unchecked, as does the default of the filter's batal.
        d.triState(u"Batal"_s, u"DBBatal"_s, &W::DBBatal, &F::batal, Qt::Unchecked)
            .sameRow()
            .clauses(u"m.TglBatal IS NOT NULL"_s, u"m.TglBatal IS NULL"_s)
            .check(u"Filter (Detail)"_s, u"dbFilter"_s, &W::dbFilter, &F::filterDetail)
            .sameRow()
            .entry(u"Search"_s, u"edSearch"_s, 0, &W::edSearch)
            .with(&W::btnExport);
        return d;
    }();
    return d;
}

// The item group and item code of a line `d` with its item `b`.
output::ReportConditions itemConditions(const PurchaseReportFilter &f)
{
    return purchaseFilters().lineConditions(f, {});
}

// The purchase `m` with its supplier `s`.
output::ReportConditions purchaseConditions(const PurchaseReportFilter &f)
{
    output::ReportConditions c = purchaseFilters().conditions(f);
    // Fixed to the code that the disabled dbTrans box displays. The filter has no field for it, so
    // the two texts must be changed together.
    c.add(u"m.TransBeli = :TransBeli"_s, {{u"TransBeli"_s, u"BT"_s}});
    // Item, warehouse, branch-transfer and delivery-note filters select the
    // purchases through their lines: one without lines is not listed then.
    if (given(f.golongan1) || given(f.barang1) || given(f.gudang) || mutasiGiven(f) || given(f.nosj1)) {
        // All line conditions go into one EXISTS, so a single line must meet them together: a
        // purchase with the group on one line and the warehouse on another is not listed.
        output::ReportConditions lines = itemConditions(f);
        // "Dawelu" becomes GD and any other non-blank choice GDT. The warehouse only selects
        // purchases; lineConditions ignores it, so a listed purchase still shows its lines from
        // other warehouses.
        if (given(f.gudang))
            lines.add(u"d.KodeGd = :Gudang"_s, {{u"Gudang"_s, f.gudang.trimmed() == u"Dawelu" ? u"GD"_s : u"GDT"_s}});
        // The values of the inner conditions join those of the outer statement, so parameter names
        // must stay distinct across both levels.
        c.add(u"EXISTS (SELECT 1 FROM tr_beli_d d LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg"
              " WHERE d.NoBeli = m.NoBeli"_s
                  + lines.sql + u')',
              lines.values);
        // This is a condition on the purchase itself. It can stand inside this block because a
        // given nosj1 is one of the reasons to enter it.
        c.likeOrBetween(u"m.NoSJ"_s, u"NoSJ"_s, f.nosj1, f.nosj2);
    }
    // equalIfGiven would compare with the word "Semua" literally, hence the test before it.
    if (mutasiGiven(f))
        c.equalIfGiven(u"s.SupplierMutasi"_s, u"Mutasi"_s, f.mutasi.trimmed());
    return c;
}

// The lines shown: the division always, the item conditions with "Filter (Detail)".
output::ReportConditions lineConditions(const PurchaseReportFilter &f)
{
    output::ReportConditions c;
    // This assignment replaces the whole of c, so it has to come before the division is added. The
    // division hides lines only: a purchase stays listed even if none of its lines match.
    if (f.filterDetail)
        c = itemConditions(f);
    c.equalIfGiven(u"b.DivisiBrg"_s, u"Divisi"_s, f.divisi.trimmed());
    return c;
}

// Ends before WHERE so that each caller adds its own. Diretur is summed by purchase and item code,
// not by line: if 2 pieces of an item came back and the purchase has two lines of it, both lines
// show 2. Without returns it is 0.
const QString kLines = QStringLiteral(
    "SELECT d.IDBeli, d.TransBeli, d.NoBeli, d.ItemBeli, d.NoPO, d.ItemPO, d.KodeBrg, d.KodeGd, d.NamaBrg, d.Jml,"
    " d.Satuan, d.Konv, d.Harga, d.Disc, d.total,"
    " IFNULL((SELECT SUM(r.Jml) FROM tr_retbeli_d r WHERE r.NoBeli = d.NoBeli AND r.KodeBrg = d.KodeBrg), 0)"
    " AS Diretur, d.JmlTitip, d.hargajual, d.UIDMutasi, d.ItemMutasi"
    " FROM tr_beli_d d LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg");

} // namespace

// The inner query is wrapped as x so that orderBy can name computed columns such as namasupps.
// orderBy enters the text unchanged and must be ready SQL. TotSebelumPPN is Nilai * 100 / 103,
// rounded to a whole number: 50,000 gives 48,543.69 and so 48,544. The inner join leaves out
// purchases whose supplier is not in tm_supplier.
output::ReportConditions purchaseReportStatement(const PurchaseReportFilter &f, const QString &orderBy)
{
    // c.sql first holds only the conditions, each bringing its own AND, which is why the statement
    // has WHERE TRUE before them. The finished text then replaces it while the bound values stay
    // in c.
    output::ReportConditions c = purchaseConditions(f);
    // A period is read through the date index, not the key (whose order the
    // server would rather keep, reading every purchase of the code).
    c.sql = u"SELECT * FROM (SELECT m.*, s.NamaSupp AS namasupps, ROUND(m.Nilai * 100 / 103) AS TotSebelumPPN"
            " FROM tr_beli_m m"_s
        + (f.tgl1.isValid() ? u" USE INDEX (ix_tr_beli_m_tgl)"_s : QString())
        + u" JOIN tm_supplier s ON s.KodeSupp = m.KodeSupp WHERE TRUE"_s + c.sql + u") x ORDER BY "_s + orderBy;
    return c;
}

// :NoBeli gets no value here; it comes from the current purchase, through the key that the
// constructor gives to followLines.
output::ReportConditions purchaseReportLineStatement(const PurchaseReportFilter &f)
{
    output::ReportConditions c = lineConditions(f);
    c.sql = kLines + u" WHERE d.NoBeli = :NoBeli"_s + c.sql + u" ORDER BY d.ItemBeli"_s;
    return c;
}

// The purchase conditions work inside the subquery on m and s, the line conditions outside on d
// and b. The subquery repeats the supplier join of the list so that both cover the same purchases.
output::ReportConditions purchaseReportAllLinesStatement(const PurchaseReportFilter &f)
{
    output::ReportConditions c = purchaseConditions(f);
    const output::ReportConditions lines = lineConditions(f);
    c.sql = kLines
        + u" WHERE d.NoBeli IN (SELECT m.NoBeli FROM tr_beli_m m JOIN tm_supplier s ON s.KodeSupp = m.KodeSupp"
          " WHERE TRUE"_s
        + c.sql + u')' + lines.sql + u" ORDER BY d.NoBeli, d.ItemBeli"_s;
    // With "Filter (Detail)" both sets hold the item parameters under the same names. Merging them
    // is harmless because both come from the same filter fields.
    c.values.insert(lines.values);
    return c;
}

// Puts the conditions straight on the lines, so item group, item and division restrict the file
// whether or not "Filter (Detail)" is checked.
output::ReportConditions purchaseExportStatement(const PurchaseReportFilter &f)
{
    output::ReportConditions c;
    c.equalIfGiven(u"b.DivisiBrg"_s, u"Divisi"_s, f.divisi.trimmed());
    c.append(output::periodConditions(output::PeriodRule::Open, u"m.TglBeli"_s, f.tgl1, f.tgl2));
    // The last argument decides whether the second box alone sets an upper limit. With true, only
    // "K200" in the second item box exports items up to and including K200; with false, as for
    // suppliers, it sets no limit.
    c.equalOrBetween(u"m.NoBeli"_s, u"Nomor"_s, f.nomor1, f.nomor2, true);
    c.equalOrBetween(u"m.KodeSupp"_s, u"Supp"_s, f.supplier1, f.supplier2, false);
    c.equalOrBetween(u"b.KodeGol"_s, u"Gol"_s, f.golongan1, f.golongan2, true);
    c.equalOrBetween(u"d.KodeBrg"_s, u"Brg"_s, f.barang1, f.barang2, true);
    // TotalHarga counts missing numbers as 0: a Harga of 10,000 less a Disc of 500, times 12
    // pieces, gives 114,000.
    c.sql = u"SELECT m.TglBeli, m.NoBeli, m.KodeSupp, m.NamaSupp, m.Keterangan, m.NoSJ, m.TglJT, m.DiscRp,"
            " m.Tambahan, m.KetTambahan, m.PPN, m.Nilai, m.Sisa, d.ItemBeli, d.NoPO, d.ItemPO, d.KodeBrg, d.KodeGd,"
            " d.NamaBrg, d.Harga, d.Disc, d.Jml, d.JmlTitip, d.Satuan, d.Konv, d.Diretur, d.total,"
            " (IFNULL(d.Harga, 0) - IFNULL(d.Disc, 0)) * IFNULL(d.Jml, 0) AS TotalHarga"
            " FROM tr_beli_d d JOIN tr_beli_m m ON m.NoBeli = d.NoBeli"
            " LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg LEFT JOIN tm_golongan g ON g.KodeGol = b.KodeGol"
            " WHERE TRUE"_s
        + c.sql + u" ORDER BY m.TglBeli, m.NoBeli, d.ItemBeli"_s;
    return c;
}

// The names must match the columns selected by purchaseExportStatement, since the rows are read by
// them.
const QStringList &purchaseExportFields()
{
    static const QStringList fields{
        u"TglBeli"_s, u"NoBeli"_s,    u"KodeSupp"_s, u"NamaSupp"_s, u"Keterangan"_s, u"NoSJ"_s,       u"TglJT"_s,
        u"DiscRp"_s,  u"Tambahan"_s,  u"KetTambahan"_s, u"PPN"_s,   u"Nilai"_s,      u"Sisa"_s,       u"ItemBeli"_s,
        u"NoPO"_s,    u"ItemPO"_s,    u"KodeBrg"_s,  u"KodeGd"_s,   u"NamaBrg"_s,    u"Harga"_s,      u"Disc"_s,
        u"Jml"_s,     u"JmlTitip"_s,  u"Satuan"_s,   u"Konv"_s,     u"Diretur"_s,    u"total"_s,      u"TotalHarga"_s,
    };
    return fields;
}

// Walks the full list rather than the requested one, so order and spelling stay fixed, repeats
// collapse and unknown names drop out: "nobeli,TglBeli,Foo" yields TglBeli, NoBeli.
QString purchaseExportText(db::Dataset &rows, const QString &fieldList)
{
    const QStringList &all = purchaseExportFields();
    const QStringList named = output::fieldListNames(fieldList);
    QStringList fields;
    if (named.isEmpty())
        fields = all;
    else
        for (const QString &f : all)
            if (named.contains(f, Qt::CaseInsensitive))
                fields << f;
    return output::hashFileText(rows, fields, all.first());
}

// --- the form ---------------------------------------------------------------------

TFBrowsePembelian::TFBrowsePembelian(QWidget *parent)
    : output::MasterDetailReport(parent, u"FBrowsePembelian"_s, u"Laporan Pembelian"_s, output::PeriodRule::Open)
{
    captionRanges();
    // The dates start empty: a first display lists every purchase.
    namePeriodBoxes(u"dbTgl1"_s, u"dbTgl2"_s);
    setPajakLock(u"ERROR data tahun kemarin belum diposting dan belum mendapat approval dari manajemen."_s, true);

    // The filter description refers to lblGudang and btnExport by member pointer, so both must
    // exist before placed() is called at the end of this constructor.
    lblGudang = new QLabel(u"Gudang"_s, this);
    purchaseFilters().create(*this);
    dbTrans->setText(u"BT"_s);
    dbTrans->setEnabled(false);
    {
        // The leading empty entry lets the user choose no note. The query skips NULL and empty
        // notes, so no second blank appears.
        QStringList notes{QString()};
        db::Query q(app::Dmodul->dbMydac, u"SELECT DISTINCT NoSJ FROM tr_beli_m WHERE IFNULL(NoSJ, '') <> ''"
                                          " ORDER BY NoSJ"_s);
        q.open();
        for (q.first(); !q.eof(); q.next())
            notes << q.field(u"NoSJ"_s).asString();
        for (QComboBox *b : {dbNoSJ1, dbNoSJ2}) {
            b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            b->setInsertPolicy(QComboBox::NoInsert);
            b->addItems(notes);
        }
    }
    const bool qdz = app::mainFields().NamaCabangPendek == u"QDZ";
    dbKodeGD->setVisible(qdz);
    lblGudang->setVisible(qdz);
    output::addBranchDivisions(dbDivisiJual);

    m_summary = addReport({820, u"LapPembelianSummary"_s, u"LapPembelianSummary"_s, &QMaster, true});
    // This report has no single dataset of its own: it needs the purchases together with their
    // lines, and so brings its own exporter.
    output::ReportForm::Report detail{821, u"LapPembelianDetail"_s, u"LapPembelianDetail"_s, nullptr, true};
    detail.exporter = [this] { exportWithLines(); };
    m_detail = addReport(detail);
    btnSummary = addPrintButton(u"F7 - &Summary"_s, u"btnSummary"_s, m_summary);
    btnDetail = addPrintButton(u"F8 - De&tail"_s, u"btnDetail"_s, m_detail);
    btnExport = ui::button(this, u"Export Excel"_s, u"btnExport"_s, [this] { btnExportClick(); });
    addDesignButton(u"1"_s, u"btnDesign1"_s, m_summary);
    addDesignButton(u"2"_s, u"btnDesign2"_s, m_detail);

    makeMasterGrid({
        {u"TransBeli"_s, u"Trans"_s, 6},
        {u"NoBeli"_s, u"No Beli"_s, 13},
        {u"TglBeli"_s, u"Tgl Beli"_s, 12, u"dd/mm/yyyy"_s},
        {u"NoSJ"_s, u"No Nota"_s, 14},
        ui::Column(u"KodeSupp"_s, u"Kode"_s, 9).grouped(u"Supplier"_s),
        ui::Column(u"namasupps"_s, u"Nama"_s, 30).grouped(u"Supplier"_s),
        {u"PPN"_s, u"PPN"_s, 6, u"#,##0.00"_s},
        {u"Nilai"_s, u"Nilai"_s, 15, u"#,##0.00"_s},
        {u"Sisa"_s, u"Sisa"_s, 15, u"#,##0.00"_s},
        {u"TglJT"_s, u"TglJT"_s, 12, u"dd/mm/yyyy"_s},
        {u"Keterangan"_s, u"Keterangan"_s, 25},
        {u"TotSebelumPPN"_s, u"TotatlSebelumPPN"_s, 18, u"#,##0.00"_s},
    });
    makeSortable(dbgMaster, edSearch, u"NoBeli"_s);
    dbgMaster->setSortHandler([this](const QString &field) { titleClicked(field); });

    makeDetailGrid({
        {u"ItemBeli"_s, u"Item"_s, 5},
        ui::Column(u"NoPO"_s, u"No"_s, 11).grouped(u"PO"_s),
        ui::Column(u"ItemPO"_s, u"Item"_s, 4).grouped(u"PO"_s),
        {u"KodeBrg"_s, u"Kode Brg"_s, 14},
        {u"NamaBrg"_s, u"Nama Barang"_s, 36},
        {u"KodeGd"_s, u"Kode Gudang"_s, 12},
        {u"Harga"_s, u"Harga"_s, 12, u"#,##0.00"_s},
        {u"Disc"_s, u"Disc"_s, 8, u"#,##0.00"_s},
        {u"Jml"_s, u"Jumlah"_s, 8, u"#,##0.00"_s},
        {u"Satuan"_s, u"Satuan"_s, 6},
        {u"total"_s, u"Total"_s, 14, u"#,##0.00"_s},
        {u"Diretur"_s, u"Diretur"_s, 8, u"#,##0.00"_s},
    });
    // Both functions read m_shown when they are called, so lines and detail print match the
    // purchases on screen even after the boxes have been edited.
    followLines([this] { return purchaseReportLineStatement(m_shown); }, {u"NoBeli"_s},
                [this] { return purchaseReportAllLinesStatement(m_shown); }, {m_detail});

    finishLayout(purchaseFilters().placed(*this), {dbgMaster, dbgDetail});
}

PurchaseReportFilter TFBrowsePembelian::filter() const
{
    return purchaseFilters().read(*this);
}

// Before the first display only the column is remembered; openResults then starts it ascending.
// Afterwards the purchases are read again in the new order, still under m_shown.
void TFBrowsePembelian::titleClicked(const QString &field)
{
    m_order.click(field);
    m_order.show(*dbgMaster);
    if (isDisplayed())
        openMaster();
}

void TFBrowsePembelian::openResults()
{
    m_shown = filter();
    // Every display lists ascending by the current sort column.
    m_order.descending = false;
    m_order.show(*dbgMaster);
    openMaster();
}

// The lines are opened last because they depend on the current row of the freshly opened QMaster.
void TFBrowsePembelian::openMaster()
{
    const output::ReportConditions s = purchaseReportStatement(m_shown, m_order.orderBy(QString()));
    s.reopen(QMaster);
    m_lines.openDetail();
}

// Uses the boxes as they stand now, not m_shown, so it works without a display and can differ from
// the list.
void TFBrowsePembelian::btnExportClick()
{
    QString path = ui::Dialogs::saveFileName(u"Export Excel"_s, {}, u"CSV Comma Delimited File (*.csv)"_s);
    if (path.isEmpty())
        return;
    if (!path.endsWith(u".csv"_s, Qt::CaseInsensitive))
        path += u".csv"_s;
    // The query runs and the text is built before the file is opened with Truncate, so a failing
    // query leaves an existing file untouched.
    const output::ReportConditions s = purchaseExportStatement(filter());
    db::Query rows(app::Dmodul->dbMydac, s.sql);
    s.bindTo(rows);
    rows.open();
    const QString text = purchaseExportText(rows, app::mainFields().LapBeliExportField);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::Error(u"File "_s + file.fileName() + u" tidak dapat ditulis ..!"_s);
    file.write(text.toUtf8());
}

} // namespace purchasing
