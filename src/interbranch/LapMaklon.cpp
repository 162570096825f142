/*
 * Runs the two toll reports through one form class, whose MaklonReportKind picks the tables,
 * columns, grids and print layouts. maklonReportStatement() fills QMaster with one row per
 * document and maklonReportLines() fetches the lines; both build on conditions(), so list and
 * lines agree. openResults() copies the filter boxes into m_shown, and the line statements work
 * from that copy until the next display. The constructor builds boxes and grids first, then
 * FormShow() sets the dates and decides whether the warehouse box is seen.
 */
#include "interbranch/LapMaklon.h"

#include "interbranch/ListMaklon.h"
#include "interbranch/MaklonStore.h"
#include "interbranch/MutasiCabangStore.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "platform/db/SqlText.h"
#include "platform/report/Engine.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

// Compared with NamaCabang in both FormShow() and filter(). The two tests must agree, or a hidden
// warehouse box could still narrow the list.
const QString kRegionBranch = u"QDZ"_s;

// Each description is built once, on first use, and then serves create(), placed() and read(), so
// a box added here is made, laid out and read from one place. Boxes and values are reached through
// member pointers, so a new box needs its member in MaklonReport and in MaklonReportFilter.
const output::ReportFilter<MaklonReport, MaklonReportFilter> &filters(MaklonReportKind kind)
{
    using W = MaklonReport;
    using F = MaklonReportFilter;
    // Takes the empty description by value and returns it extended, so both kinds get the same
    // first boxes without sharing one object.
    static const auto common = [](output::ReportFilter<W, F> d) {
        return d.period(&F::tglStart, &F::tglEnd)
            .text(u"Golongan"_s, u"dbKodeGol"_s, 15, &W::dbKodeGol, &F::kodeGol)
            .pick(masterdata::groupPick())
            .text(u"KodeBrg"_s, u"dbKodeBrg"_s, 20, &W::dbKodeBrg, &F::kodeBrg)
            .pick(masterdata::itemPick());
    };
    static const output::ReportFilter<W, F> jual =
        common(output::ReportFilter<W, F>())
            .text(u"NoJualMaklon"_s, u"dbNoJualMaklon"_s, 12, &W::dbNoJualMaklon, &F::noJualMaklon)
            .pick(output::pickFrom(&TfListJualMaklon::NoJualMaklon))
            .choice(u"Gudang"_s, u"cbGudang"_s, &W::cbGudang, &F::region, {QString(), u"Dawelu"_s, u"Fostra"_s})
            .entry(u"Cari"_s, u"edSearch"_s, 20, &W::edSearch);
    // Beli has no document number box: dbNoJualMaklon stays null there, so code common to both
    // kinds must not touch it.
    static const output::ReportFilter<W, F> beli =
        common(output::ReportFilter<W, F>())
            .choice(u"Gudang"_s, u"cbGudang"_s, &W::cbGudang, &F::region, {u"Dawelu"_s, u"Fostra"_s})
            .entry(u"Cari"_s, u"edSearch"_s, 20, &W::edSearch);
    return kind == MaklonReportKind::Jual ? jual : beli;
}

// Turns the region into the code compared with m.KodeGD: "Dawelu" gives GD, "Fostra" gives GDT.
// The texts must match the choices in filters() letter for letter; anything else, the blank choice
// included, gives an empty code, meaning no warehouse condition.
QString warehouseOf(const QString &region)
{
    if (region == u"Dawelu")
        return u"GD"_s;
    if (region == u"Fostra")
        return u"GDT"_s;
    return {};
}

// The documents of the filter on header `m`, line `d` and item `b`.
output::ReportConditions conditions(MaklonReportKind kind, const MaklonReportFilter &f, const QString &cabang)
{
    const bool jual = kind == MaklonReportKind::Jual;
    const QString date = jual ? u"m.TglJualMaklon"_s : u"m.TglBeliMaklon"_s;
    output::ReportConditions c;
    // The two kinds mirror each other: for Jual the branch sends and DSV receives, for Beli DSV
    // sends and the branch receives.
    if (jual)
        c.add(u"m.CabangTujuan = 'DSV' AND m.CabangAsal = :Cabang"_s, {{u"Cabang"_s, cabang}});
    else
        c.add(u"m.CabangAsal = 'DSV' AND m.CabangTujuan = :Cabang"_s, {{u"Cabang"_s, cabang}});
    // BETWEEN includes both end dates. The Beli select list uses the names :TglStart and :TglEnd
    // again, so renaming them here would break that statement.
    c.add(date + u" BETWEEN :TglStart AND :TglEnd"_s, {{u"TglStart"_s, f.tglStart}, {u"TglEnd"_s, f.tglEnd}});
    c.equalIfGiven(u"m.KodeGD"_s, u"KodeGD"_s, warehouseOf(f.region));
    // This and the next condition test a line and its item, not the header, so a document passes
    // as soon as one of its lines does. With either given, a document without lines drops out,
    // because its d and b columns are NULL.
    c.equalIfGiven(u"b.KodeGol"_s, u"KodeGol"_s, f.kodeGol.trimmed());
    c.equalIfGiven(u"d.KodeBrg"_s, u"KodeBrg"_s, f.kodeBrg.trimmed());
    if (jual)
        c.equalIfGiven(u"m.NoJualMaklon"_s, u"NoJualMaklon"_s, f.noJualMaklon.trimmed());
    return c;
}

// The left joins keep a document without lines, and a line whose item is not in tm_barang, as long
// as no item or group is asked for. Lines hang on their header by UID, not by document number.
QString tables(MaklonReportKind kind)
{
    const bool jual = kind == MaklonReportKind::Jual;
    return (jual ? shared(u"tr_jualmaklon_m"_s) + u" m LEFT JOIN "_s + shared(u"tr_jualmaklon_d"_s)
                 : shared(u"tr_belimaklon_m"_s) + u" m LEFT JOIN "_s + shared(u"tr_belimaklon_d"_s))
           + u" d ON d.UID = m.UID LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg"_s;
}

} // namespace

// Wraps the text from conditions() into the full statement and leaves c.values as they are, so the
// named parameters still find their values. A document with three passing lines leaves the join as
// three rows, and GROUP BY folds them into one.
output::ReportConditions maklonReportStatement(MaklonReportKind kind, const MaklonReportFilter &f,
                                               const QString &cabang)
{
    output::ReportConditions c = conditions(kind, f, cabang);
    const bool jual = kind == MaklonReportKind::Jual;
    // Each document once, with the group and item of one of its lines that passed.
    c.sql = (jual ? u"SELECT m.NoJualMaklon, m.CabangTujuan, m.TglJualMaklon, m.TglEntry, m.Nilai, m.Keterangan,"
                    u" m.Diterima, m.UserIDPengirim, m.UserIDPenerima, m.UID,"_s
                  : u"SELECT m.NoBeliMaklon, m.NoPOMaklon, m.CabangAsal, m.CabangTujuan, m.TglBeliMaklon, m.TglEntry,"
                    u" m.Nilai, m.NilaiAVG, m.Keterangan, m.UID, :TglStart AS TglStart, :TglEnd AS TglEnd,"_s)
            + u" MIN(b.KodeGol) AS KodeGol, MIN(d.KodeBrg) AS KodeBrg FROM "_s + tables(kind) + u" WHERE TRUE"_s
            + c.sql + u" GROUP BY "_s + (jual ? u"m.NoJualMaklon"_s : u"m.NoBeliMaklon"_s) + u" ORDER BY "_s
            + (jual ? u"m.NoJualMaklon"_s : u"m.NoBeliMaklon"_s);
    return c;
}

output::ReportConditions maklonReportLines(MaklonReportKind kind, const MaklonReportFilter &f, const QString &cabang,
                                           bool one)
{
    const bool jual = kind == MaklonReportKind::Jual;
    const QString key = jual ? u"NoJualMaklon"_s : u"NoBeliMaklon"_s;
    output::ReportConditions c;
    // For one document the filter is not consulted and c.values stays empty; the caller supplies
    // :No.
    if (one) {
        c.sql = u" AND m."_s + key + u" = :No"_s;
    } else {
        // The lines of the documents listed: those the header conditions pass.
        output::ReportConditions all = conditions(kind, f, cabang);
        // The values must travel with the text, since the subquery uses the same parameter names.
        // Its own m and d hide the outer ones, so an item condition chooses documents, not lines:
        // asked for item A, a document holding A and B yields both lines.
        c.values = all.values;
        c.sql = u" AND m."_s + key + u" IN (SELECT m."_s + key + u" FROM "_s + tables(kind) + u" WHERE TRUE"_s + all.sql
                + u')';
    }
    const QString lines = jual ? shared(u"tr_jualmaklon_d"_s) : shared(u"tr_belimaklon_d"_s);
    const QString header = jual ? shared(u"tr_jualmaklon_m"_s) : shared(u"tr_belimaklon_m"_s);
    // The amount is worked out per line: 3 pieces at a HargaAvg of 1,500 give a TotalAvg of 4,500.
    // Sorting by document and then item keeps the lines of one document together.
    c.sql = u"SELECT d.*, "_s + (jual ? u"d.HargaJual * d.Jml AS TotalJual"_s : u"d.HargaAvg * d.Jml AS TotalAvg"_s)
            + u" FROM "_s + lines + u" d JOIN "_s + header + u" m ON m.UID = d.UID WHERE "_s
            + (jual ? u"TRUE"_s : u"m.CabangAsal = 'DSV'"_s) + c.sql + u" ORDER BY d."_s + key + u", d."_s
            + (jual ? u"ItemJualMaklon"_s : u"ItemBeliMaklon"_s);
    return c;
}

// m_kind is set before the body runs, because keyField() reads it there. The boxes come first, as
// makeSortable() needs edSearch, and finishLayout() last, once both grids exist.
MaklonReport::MaklonReport(QWidget *parent, MaklonReportKind kind)
    : output::MasterDetailReport(parent, kind == MaklonReportKind::Jual ? u"fLapJualMaklon"_s : u"fLapBeliMaklon"_s,
                                 kind == MaklonReportKind::Jual ? u"Laporan Jual Maklon"_s : u"Laporan Beli Maklon"_s,
                                 output::PeriodRule::Required),
      m_kind(kind)
{
    const bool jual = kind == MaklonReportKind::Jual;
    if (!jual)
        setOpenMaximized(true);
    filters(kind).create(*this);
    Report summary;
    summary.layout = jual ? u"LapJualMaklon"_s : u"LapBeliMaklon"_s;
    summary.exportData = &QMaster;
    summary.programReportFolder = true;
    m_summary = addReport(summary);
    Report detail;
    detail.layout = jual ? u"LapJualMaklonDetails"_s : u"LapBeliMaklonDetail"_s;
    detail.programReportFolder = true;
    // Runs at export time, so it uses the m_shown and the branch of that moment. `false` asks for
    // the lines of the whole list, and keyField() ties them to their master rows.
    detail.exporter = [this] {
        exportMasterDetail(QMaster, maklonReportLines(m_kind, m_shown, tollBranch(), false),
                           {keyField()});
    };
    m_detail = addReport(detail);
    btnSummary = addPrintButton(u"Summary"_s, u"btnSummary"_s, m_summary);
    btnDetail = addPrintButton(u"Detail"_s, u"btnDetail"_s, m_detail);
    gbDesign->hide();

    const QString money = u"#,##0.00"_s;
    if (jual) {
        makeMasterGrid({{u"NoJualMaklon"_s, u"NoJualMaklon"_s, 12}, {u"CabangTujuan"_s, u"CabangTujuan"_s, 10},
                        {u"TglJualMaklon"_s, u"TglJualMaklon"_s, 11, u"dd/mm/yyyy"_s},
                        {u"Nilai"_s, u"Nilai"_s, 14, money}, {u"Keterangan"_s, u"Keterangan"_s, 20},
                        {u"Diterima"_s, u"Diterima"_s, 6}, {u"UserIDPengirim"_s, u"UserIDPengirim"_s, 10},
                        {u"UserIDPenerima"_s, u"UserIDPenerima"_s, 10}, {u"KodeGol"_s, u"KodeGol"_s, 8},
                        {u"KodeBrg"_s, u"KodeBrg"_s, 12}});
        makeDetailGrid({{u"ItemJualMaklon"_s, u"No"_s, 4}, {u"KodeBrg"_s, u"KodeBrg"_s, 12},
                        {u"NamaBrg"_s, u"NamaBrg"_s, 28}, {u"Jml"_s, u"Jml"_s, 9, money},
                        {u"Satuan"_s, u"Satuan"_s, 6}, {u"HargaAvg"_s, u"HargaAvg"_s, 12, money},
                        {u"Harga"_s, u"Harga"_s, 12, money}, {u"Total"_s, u"Total"_s, 14, money}});
    } else {
        makeMasterGrid({{u"NoBeliMaklon"_s, u"NoBeliMaklon"_s, 12}, {u"NoPOMaklon"_s, u"NoPOMaklon"_s, 12},
                        {u"CabangAsal"_s, u"CabangAsal"_s, 8}, {u"CabangTujuan"_s, u"CabangTujuan"_s, 10},
                        {u"TglBeliMaklon"_s, u"TglBeliMaklon"_s, 11, u"dd/mm/yyyy"_s},
                        {u"Nilai"_s, u"Nilai"_s, 14, money}, {u"NilaiAVG"_s, u"Nilai AVG"_s, 14, money},
                        {u"Keterangan"_s, u"Keterangan"_s, 20}});
        makeDetailGrid({{u"ItemBeliMaklon"_s, u"No"_s, 4}, {u"KodeBrg"_s, u"KodeBrg"_s, 12},
                        {u"NamaBrg"_s, u"NamaBrg"_s, 28}, {u"Jml"_s, u"Jml"_s, 9, money},
                        {u"Satuan"_s, u"Satuan"_s, 6}, {u"HargaAvg"_s, u"HargaAvg"_s, 12, money},
                        {u"HargaJual"_s, u"HargaJual"_s, 12, money}, {u"Total"_s, u"Total Jual"_s, 14, money},
                        {u"TotalAvg"_s, u"Total Avg"_s, 14, money}});
    }
    makeSortable(dbgMaster, edSearch, keyField());
    // The first statement feeds the grid, with :No taken from the key column of the current master
    // row; the second brings the lines of the whole list for the m_detail report.
    followLines([this] { return maklonReportLines(m_kind, m_shown, tollBranch(), true); }, {{u"No"_s, keyField()}},
                [this] { return maklonReportLines(m_kind, m_shown, tollBranch(), false); }, {m_detail});

    finishLayout(filters(kind).placed(*this), {dbgMaster, dbgDetail});
}

QString MaklonReport::keyField() const
{
    return m_kind == MaklonReportKind::Jual ? u"NoJualMaklon"_s : u"NoBeliMaklon"_s;
}

void MaklonReport::FormShow()
{
    const QDate today = workDate();
    dtAwal->setValue(today);
    dtAkhir->setValue(today);
    // The region box is the "QDZ" branch's alone.
    const bool regions = app::mainFields().NamaCabang == kRegionBranch;
    cbGudang->setVisible(regions);
    // The caption has no member of its own and is found by its text. If the caption in filters()
    // changes, this must change too, or the label stays visible without its box.
    for (QLabel *caption : findChildren<QLabel *>())
        if (caption->text() == u"Gudang")
            caption->setVisible(regions);
    // Index -1 means nothing chosen in a QComboBox; the Beli box has no blank entry that could say
    // so.
    if (!regions)
        cbGudang->setCurrentIndex(-1);
}

MaklonReportFilter MaklonReport::filter() const
{
    MaklonReportFilter f = filters(m_kind).read(*this);
    if (app::mainFields().NamaCabang != kRegionBranch)
        f.region.clear();
    return f;
}

// The copy is taken before the statement is built from it, and the lines are opened after QMaster,
// whose current row gives their key.
void MaklonReport::openResults()
{
    m_shown = filter();
    maklonReportStatement(m_kind, m_shown, tollBranch()).reopen(QMaster);
    m_lines.openDetail();
}

} // namespace interbranch
