/*
 * Lists the branch transfers of a period with the lines of the current one and exports both.
 * headerConditions() turns the filter into conditions on the header alias m, and both the list and
 * the workbook's lines are built from it, so they cover the same transfers. openResults() stores
 * the filter in m_shown, fills QMaster and then opens the lines by NoMutasi. The export reads
 * m_shown rather than the boxes, so a filter edited but not yet displayed has no effect on it.
 */
#include "interbranch/LapMutasiCabangBaru.h"

#include "interbranch/MutasiCabangStore.h"

#include "app/Dmodul.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

// Built once and then used to create, place and read the boxes. The status texts are compared with
// m.StatusMutasi as they stand, so they must equal the stored values; the blank one is for
// transfers in whatever state. The branch boxes are filled in FormShow().
const output::ReportFilter<TFLapMutasiCabangBaru1, MutasiReportFilter> &filters()
{
    using W = TFLapMutasiCabangBaru1;
    using F = MutasiReportFilter;
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tglStart, &F::tglEnd)
            .text(u"KodeBrg"_s, u"dbKodeBrg"_s, 20, &W::dbKodeBrg, &F::kodeBrg)
            .pick(masterdata::itemPick())
            .choice(u"Asal"_s, u"cbAsal"_s, &W::cbAsal, &F::cabangAsal)
            .choice(u"Tujuan"_s, u"cbTujuan"_s, &W::cbTujuan, &F::cabangTujuan)
            .choice(u"Status"_s, u"cbStatus"_s, &W::cbStatus, &F::statusMutasi,
                    {QString(), kBelumTerima, kSudahTerima, kTerkunci})
            .entry(u"Cari"_s, u"edSearch"_s, 20, &W::edSearch);
    return d;
}

// The transfers of the filter, on the header `m`.
output::ReportConditions headerConditions(const MutasiReportFilter &f)
{
    output::ReportConditions c;
    // Each end of the period is tested by itself, so an invalid date leaves that side open instead
    // of binding a null date, which would match nothing. Both ends are inclusive.
    if (f.tglStart.isValid())
        c.add(u"m.TglKirim >= :TglStart"_s, {{u"TglStart"_s, f.tglStart}});
    if (f.tglEnd.isValid())
        c.add(u"m.TglKirim <= :TglEnd"_s, {{u"TglEnd"_s, f.tglEnd}});
    if (!f.kodeBrg.trimmed().isEmpty())
        c.add(u"EXISTS (SELECT 1 FROM "_s + shared(u"tr_mutasicabang_d"_s)
                  + u" x WHERE x.NoMutasi = m.NoMutasi AND x.KodeBrg = :KodeBrg)"_s,
              {{u"KodeBrg"_s, f.kodeBrg.trimmed()}});
    c.equalIfGiven(u"m.CabangAsal"_s, u"Asal"_s, f.cabangAsal.trimmed());
    c.equalIfGiven(u"m.CabangTujuan"_s, u"Tujuan"_s, f.cabangTujuan.trimmed());
    c.equalIfGiven(u"m.StatusMutasi"_s, u"Status"_s, f.statusMutasi.trimmed());
    return c;
}

} // namespace

// The conditions are appended to WHERE TRUE, so the statement also holds when the filter is empty.
// orderBy goes into the text as it is, not as a parameter, so it must be a column name and never
// typed input. The header is the only table in FROM, so the name needs no alias.
output::ReportConditions mutasiReportStatement(const MutasiReportFilter &f, const QString &orderBy)
{
    output::ReportConditions c = headerConditions(f);
    c.sql = u"SELECT m.NoMutasi, m.TglKirim, m.CabangAsal, m.CabangTujuan, m.TotalBerat, m.TotalJual, m.TglTerima,"
            u" m.StatusMutasi, m.Keterangan, m.NoPol, m.TglEntry, m.AdminPengirim, m.AdminPenerima FROM "_s
            + shared(u"tr_mutasicabang_m"_s) + u" m WHERE TRUE"_s + c.sql + u" ORDER BY "_s + orderBy;
    return c;
}

// For one transfer the filter is ignored and :NoMutasi is left for the caller to bind. Otherwise
// the header conditions apply through the join to m, which must keep that alias. They choose
// transfers, not lines: with item A asked for, a transfer of A, B and C gives all three lines.
output::ReportConditions mutasiReportLines(const MutasiReportFilter &f, bool one)
{
    output::ReportConditions c;
    if (one)
        c.sql = u" AND d.NoMutasi = :NoMutasi"_s;
    else
        c = headerConditions(f);
    c.sql = u"SELECT d.NoMutasi, d.NoItem, d.KodeBrg, d.NamaBrg, d.Harga, d.HargaAvg, d.Jml, d.Satuan, d.Total,"
            u" d.BeratSatuan, d.BeratSubTotal, d.ParafPenerima, d.ParafPengirim, d.Approved FROM "_s
            + shared(u"tr_mutasicabang_d"_s) + u" d JOIN "_s + shared(u"tr_mutasicabang_m"_s)
            + u" m ON m.NoMutasi = d.NoMutasi WHERE TRUE"_s + c.sql + u" ORDER BY d.NoMutasi, d.NoItem"_s;
    return c;
}

TFLapMutasiCabangBaru1::TFLapMutasiCabangBaru1(QWidget *parent)
    : output::MasterDetailReport(parent, u"FLapMutasiCabangBaru1"_s, u"Laporan Mutasi Cabang Baru"_s,
                                 output::PeriodRule::Required, app::Dmodul->dbServer)
{
    setOpenMaximized(true);
    filters().create(*this);
    btnExcel = addButton(u"Excel"_s, u"btnExcel"_s, [this] { btnExcelClick(); });
    gbDesign->hide();

    const QString money = u"#,##0.00"_s;
    makeMasterGrid({{u"NoMutasi"_s, u"NoMutasi"_s, 11},
                    {u"TglKirim"_s, u"TglKirim"_s, 11, u"dd/mm/yyyy"_s},
                    {u"CabangAsal"_s, u"CabangAsal"_s, 14},
                    {u"CabangTujuan"_s, u"CabangTujuan"_s, 14},
                    {u"TotalBerat"_s, u"Berat"_s, 12, u"#,##0.00 kg"_s},
                    {u"TotalJual"_s, u"Nilai"_s, 14, money},
                    {u"TglTerima"_s, u"TglTerima"_s, 11, u"dd/mm/yyyy"_s},
                    {u"StatusMutasi"_s, u"StatusMutasi"_s, 12},
                    {u"Keterangan"_s, u"Keterangan"_s, 20},
                    {u"NoPol"_s, u"NoPol"_s, 10},
                    {u"TglEntry"_s, u"TglEntry"_s, 16, u"dd/mm/yyyy hh:nn"_s},
                    {u"AdminPengirim"_s, u"AdminPengirim"_s, 10},
                    {u"AdminPenerima"_s, u"AdminPenerima"_s, 10}});
    // NoMutasi is also the column that openResults() hands to orderBy(), so the two should be
    // changed together.
    makeSortable(dbgMaster, edSearch, u"NoMutasi"_s);
    makeDetailGrid({{u"NoItem"_s, u"NoItem"_s, 4},
                    {u"KodeBrg"_s, u"Kode Barang"_s, 13},
                    {u"NamaBrg"_s, u"Nama Barang"_s, 28},
                    {u"Harga"_s, u"Harga"_s, 11, money},
                    {u"HargaAvg"_s, u"HargaAvg"_s, 11, money},
                    {u"Jml"_s, u"Jumlah"_s, 9, money},
                    {u"Satuan"_s, u"Satuan"_s, 6},
                    {u"Total"_s, u"Total"_s, 13, money},
                    {u"BeratSatuan"_s, u"Berat Satuan"_s, 9, money},
                    {u"BeratSubTotal"_s, u"Berat Total"_s, 9, money},
                    {u"ParafPenerima"_s, u"ParafPenerima"_s, 6},
                    {u"ParafPengirim"_s, u"ParafPengirim"_s, 6},
                    {u"Approved"_s, u"Approved"_s, 6}});
    // NoMutasi is both the field read from the current master row and the parameter name in the
    // statement, so the two must stay the same word.
    followLines([this] { return mutasiReportLines(m_shown, true); }, {u"NoMutasi"_s});

    finishLayout(filters().placed(*this), {dbgMaster, dbgDetail});
}

void TFLapMutasiCabangBaru1::FormShow()
{
    const QDate today = workDate();
    // The period runs from the first of the month to the work date: on 17 March it is 1 to 17
    // March, and on the first of a month a single day.
    dtAwal->setValue(QDate(today.year(), today.month(), 1));
    dtAkhir->setValue(today);
    // The boxes are emptied before they are filled, so a second showing does not repeat the
    // branches. The status box is left alone, since its choices are fixed in filters().
    for (QComboBox *box : {cbAsal, cbTujuan}) {
        box->clear();
        box->addItem(QString());
        box->addItems(allBranches(app::Dmodul->dbMydac));
    }
}

MutasiReportFilter TFLapMutasiCabangBaru1::filter() const
{
    return filters().read(*this);
}

void TFLapMutasiCabangBaru1::openResults()
{
    // m_shown must be set before the lines are opened, because the line statement is built from
    // it.
    m_shown = filter();
    mutasiReportStatement(m_shown, dbgMaster->orderBy(u"NoMutasi"_s)).reopen(QMaster);
    m_lines.openDetail();
}

void TFLapMutasiCabangBaru1::btnExcelClick()
{
    // Before the first display there is nothing to export. A list that was opened but came out
    // empty still passes this test.
    if (!QMaster.isActive())
        return;
    exportMasterDetail(QMaster, mutasiReportLines(m_shown, false), {u"NoMutasi"_s});
    ui::Dialogs::information(u"Export Excel Selesai"_s);
}

} // namespace interbranch
