/*
 * Lists warehouse transfers with their lines, prints them and exports them to a workbook or a CSV
 * file. One filter table describes the boxes, their pick lists and most conditions; free functions
 * turn a filter into statements, and the form opens or exports those. openResults copies the boxes
 * into m_shown, and the line statements read that copy, so list and lines belong to the same
 * filter even when the boxes have changed since. The CSV export instead reads the boxes at the
 * moment of the click.
 */
#include "inventory/BrowseMutasiGD.h"

#include "inventory/StockCommon.h"
#include "inventory/StockDocumentLists.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Umum.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "output/HashFile.h"
#include "output/ZoralExport.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/SqlText.h"
#include "platform/db/Values.h"
#include "platform/report/Engine.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

// A warehouse key of blanks counts as not given, so it adds no condition.
QString trimmed(const QString &s)
{
    return s.trimmed();
}

// The file's range rule: as the list's, and the second alone "up to".
void exportRange(output::ReportConditions &c, const QString &column, const QString &name, const QString &first,
                 const QString &second)
{
    c.equalOrBetween(column, name, first, second, true);
}

// The filters of the list; the group and item ranges are conditions of the
// lines (%1 the line, %2 its item).
const output::ReportFilter<TFBrowseMutasiGD, MutasiGDFilter> &transferFilters()
{
    using W = TFBrowseMutasiGD;
    using F = MutasiGDFilter;
    // Built once and shared by all forms of this kind. That works because it stores pointers to
    // members and not to widgets; each call names the form or filter it applies to.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tgl1, &F::tgl2)
            .where(u"m.TglPindahGd"_s)
            .range(u"Nomor"_s, u"dbNomor"_s, 11, &W::dbNomor1, &W::dbNomor2, &F::nomor1, &F::nomor2)
            .where(u"m.NoPindahGd"_s, u"Nomor"_s)
            .exact(false)
            .pick([](QWidget *parent) {
                // The caller gets the chosen number back as text. Cancelled transfers are kept off
                // this pick list by the added condition.
                TFListPindahGd list(parent);
                list.NoPilihan.clear();
                list.KondisiTambahan = u"and tglbatal is null"_s;
                list.showModal();
                return list.NoPilihan;
            })
            .range(u"Group Barang"_s, u"dbGolongan"_s, 10, &W::dbGolongan1, &W::dbGolongan2, &F::golongan1,
                   &F::golongan2)
            .onLines(u"%2.KodeGol"_s, u"Gol"_s)
            .exact(false)
            .pick(masterdata::groupPick())
            .range(u"Kode Barang"_s, u"dbKodeBarang"_s, 20, &W::dbKodeBarang1, &W::dbKodeBarang2, &F::kodeBarang1,
                   &F::kodeBarang2)
            .onLines(u"%1.KodeBrg"_s, u"Brg"_s)
            .exact(false)
            .pick(masterdata::itemPick())
            .lookup(u"Gudang Asal"_s, u"dbGudangAsal"_s, &W::dbGudangAsal, &F::gudangAsal)
            .lookup(u"Gudang Tujuan"_s, u"dbGudangTujuan"_s, &W::dbGudangTujuan, &F::gudangTujuan)
            .check(u"Filter (Detail)"_s, u"dbFilter"_s, &W::dbFilter, &F::filterDetail)
            .with(&W::btnExport)
            .entry(u"Search"_s, u"edSearch"_s, 0, &W::edSearch);
    return d;
}

// Fills the aliases into the line conditions: with d and b the item range tests d.KodeBrg and the
// group range b.KodeGol, with x and y they test x.KodeBrg and y.KodeGol.
output::ReportConditions itemConditions(const MutasiGDFilter &f, const QString &line, const QString &item)
{
    return transferFilters().lineConditions(f, {line, item});
}

// The transfers and their lines.
const output::DocumentLines &transferLines()
{
    // The placeholders %1 and %2 stand for the aliases of line and item, so one description serves
    // statements that name them differently. The outer join keeps lines whose item is missing from
    // tm_barang.
    static const output::DocumentLines d{
        .documents = u"tr_pindahgd_m m"_s,
        .alias = u"m"_s,
        .documentColumns = u"m.*"_s,
        .lines = u"tr_pindahgd_d %1 LEFT JOIN tm_barang %2 ON %2.KodeBrg = %1.KodeBrg"_s,
        .lineColumns = u"%1.*, %2.NamaBrg"_s,
        .keys = {u"NoPindahGd"_s},
        .number = u"NoPindahGd"_s,
        .item = u"ItemDet"_s,
    };
    return d;
}

// Chooses the transfers. Group and item belong to the lines, so they enter through withLine, while
// number, period and warehouses are tested on the header.
output::ReportConditions headerConditions(const MutasiGDFilter &f)
{
    output::ReportConditions c = transferFilters().conditions(f);
    transferLines().withLine(c, itemConditions(f, u"d"_s, u"b"_s));
    c.equalIfGiven(u"m.KodeGDAsal"_s, u"GdAsal"_s, trimmed(f.gudangAsal));
    c.equalIfGiven(u"m.KodeGDTujuan"_s, u"GdTujuan"_s, trimmed(f.gudangTujuan));
    return c;
}

} // namespace

output::ReportConditions mutasiListStatement(const MutasiGDFilter &f, const QString &orderBy)
{
    return transferLines().list(headerConditions(f), orderBy);
}

// Takes the line conditions together with filterDetail, the check box that decides about narrowing
// the lines. The statement has a NoPindahGd parameter that the caller fills for one transfer.
output::ReportConditions mutasiLineStatement(const MutasiGDFilter &f)
{
    return transferLines().one(itemConditions(f, u"d"_s, u"b"_s), f.filterDetail);
}

output::ReportConditions mutasiAllLinesStatement(const MutasiGDFilter &f)
{
    // Two sets of the line conditions meet in this statement, one choosing the documents and one
    // for the lines themselves. The second uses x and y so its aliases do not collide with d and b
    // inside headerConditions.
    return transferLines().all(headerConditions(f), itemConditions(f, u"x"_s, u"y"_s), f.filterDetail);
}

// Builds a flat statement with one row per line and the header's columns repeated. The totals
// TotAVG and TotJual therefore appear three times for a transfer of three lines and must not be
// added up over the rows.
output::ReportConditions mutasiExportStatement(const MutasiGDFilter &f)
{
    output::ReportConditions c;
    // Both dates always: an empty box is the day before 1900.
    const QDate none(1899, 12, 30);
    // The upper bound is the day after the second date, exclusive, so times within the last day
    // are included: 31 January becomes "before 1 February" and a transfer at 17:45 on the 31st is
    // found. With only the second box filled, the range starts at the fixed early date and works
    // as "up to".
    c.add(u"m.TglPindahGd >= :Tgl1 AND m.TglPindahGd < :Tgl2"_s,
          {{u"Tgl1"_s, f.tgl1.isValid() ? f.tgl1 : none},
           {u"Tgl2"_s, (f.tgl2.isValid() ? f.tgl2 : none).addDays(1)}});
    // The ranges test the columns of the joined tables directly, since each row is a line here. A
    // group range thus limits the exported lines themselves, whatever filterDetail says.
    exportRange(c, u"m.NoPindahGd"_s, u"Nomor"_s, f.nomor1, f.nomor2);
    exportRange(c, u"b.KodeGol"_s, u"Gol"_s, f.golongan1, f.golongan2);
    exportRange(c, u"d.KodeBrg"_s, u"Brg"_s, f.kodeBarang1, f.kodeBarang2);
    c.equalIfGiven(u"m.KodeGDAsal"_s, u"GdAsal"_s, trimmed(f.gudangAsal));
    c.equalIfGiven(u"m.KodeGDTujuan"_s, u"GdTujuan"_s, trimmed(f.gudangTujuan));
    // The collected conditions are appended after WHERE TRUE, so each can begin with AND without
    // one of them being the first. The old c.sql is read while the new text is being built, before
    // the assignment replaces it. DATE() drops the time of day from the exported column.
    c.sql = u"SELECT DATE(m.TglPindahGd) AS TglPindahGd, m.NoPindahGd, m.KodeGDAsal, m.KodeGDTujuan, m.Keterangan,"
            u" m.TotAVG, m.`User`, m.TotJual, d.ItemDet, d.KodeBrg, b.NamaBrg, d.HargaAVG, d.HargaJual, d.Jumlah,"
            u" d.Satuan, d.TotalAVG, d.TotalJual"
            u" FROM tr_pindahgd_d d JOIN tr_pindahgd_m m ON m.NoPindahGd = d.NoPindahGd"
            u" LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg"
            u" LEFT JOIN tm_golongan g ON g.KodeGol = b.KodeGol WHERE TRUE"_s
            + c.sql + u" ORDER BY m.TglPindahGd, m.NoPindahGd, d.ItemDet"_s;
    return c;
}

// These names must match the result columns of mutasiExportStatement, since the text is written by
// looking the fields up by name. A column added to one belongs in the other as well.
QStringList mutasiExportFields()
{
    return {u"TglPindahGd"_s, u"NoPindahGd"_s, u"KodeGDAsal"_s, u"KodeGDTujuan"_s, u"Keterangan"_s, u"TotAVG"_s,
            u"User"_s, u"TotJual"_s, u"ItemDet"_s, u"KodeBrg"_s, u"NamaBrg"_s, u"HargaAVG"_s, u"HargaJual"_s,
            u"Jumlah"_s, u"Satuan"_s, u"TotalAVG"_s, u"TotalJual"_s};
}

// A configured field list selects the columns and their order; when it names nothing, all columns
// are written. The last argument stays TglPindahGd even if the list leaves that field out.
QString mutasiExportText(db::Dataset &rows, const QString &fieldList)
{
    const QStringList all = mutasiExportFields();
    const QStringList named = output::fieldListNames(fieldList);
    return output::hashFileText(rows, named.isEmpty() ? all : named, all.first());
}

TFBrowseMutasiGD::TFBrowseMutasiGD(QWidget *parent)
    : output::MasterDetailReport(parent, u"FBrowseMutasiGD"_s, u"Laporan Mutasi Gudang"_s, output::PeriodRule::Open),
      QExportLines(app::Dmodul->dbMydac)
{
    setOpenMaximized(true);
    namePeriodBoxes(u"dbTgl1"_s, u"dbTgl2"_s);
    // Creates the filter boxes first, because makeSortable below is given edSearch.
    transferFilters().create(*this);

    output::ReportForm::Report detail{0, u"LapMutasiGDDetail"_s, u"LapMutasiGDDetail"_s, nullptr, true, true};
    // The exporter is set before the report is handed to addReport, and the two buttons after it
    // need the number addReport returns.
    detail.exporter = [this] { exportWorkbook(); };
    reportDetail = addReport(detail);
    btnDetail = addPrintButton(u"F8 - De&tail"_s, u"btnDetail"_s, reportDetail);
    btnDesign2 = addDesignButton(u"2"_s, u"btnDesign2"_s, reportDetail);
    // Made before finishLayout, because the filter table places this button beside the check box
    // and reads the pointer then.
    btnExport = ui::button(this, u"Export Excel"_s, u"btnExport"_s, [this] { btnExportClick(); });

    makeMasterGrid({{u"NoPindahGd"_s, u"No Pindah"_s, 11},
                           {u"TglPindahGd"_s, u"Tgl Pindah Gd"_s, 11, u"dd/mm/yyyy"_s},
                           {u"KodeGDAsal"_s, u"GD Asal"_s, 6},
                           {u"KodeGDTujuan"_s, u"GD Tujuan"_s, 6},
                           {u"Keterangan"_s, u"Keterangan"_s, 30},
                           {u"TotAVG"_s, u"Total Nilai AVG"_s, 14, u"#,##0.00"_s},
                           {u"TotJual"_s, u"Total Nilai Jual"_s, 14, u"#,##0.00"_s},
                           {u"User"_s, u"User"_s, 8}});
    makeSortable(dbgMaster, edSearch, u"NoPindahGd"_s);

    makeDetailGrid({{u"ItemDet"_s, u"Item"_s, 4},
                           {u"KodeBrg"_s, u"Kode Barang"_s, 15},
                           {u"NamaBrg"_s, u"Nama Barang"_s, 30},
                           {u"HargaAVG"_s, u"Harga AVG"_s, 12, u"#,##0.00"_s},
                           {u"HargaJual"_s, u"Harga Jual"_s, 12, u"#,##0.00"_s},
                           {u"Jumlah"_s, u"Jumlah"_s, 9, u"#,##0.00"_s},
                           {u"Satuan"_s, u"Satuan"_s, 6},
                           {u"TotalAVG"_s, u"Total AVG"_s, 14, u"#,##0.00"_s},
                           {u"TotalJual"_s, u"Total Jual"_s, 14, u"#,##0.00"_s}});
    // The functions are called later, whenever lines are needed, and read m_shown at that time.
    // The first gives the lines of the current transfer, the second those of all listed ones for
    // the detail report.
    followLines([this] { return mutasiLineStatement(m_shown); }, transferLines().keys,
                [this] { return mutasiAllLinesStatement(m_shown); }, {reportDetail});

    finishLayout(transferFilters().placed(*this), {dbgMaster, dbgDetail});
}

// Opens the report on the work date alone and with no warehouse chosen. The empty keys matter:
// equalIfGiven then leaves the warehouses out, so transfers between any of them are listed.
void TFBrowseMutasiGD::FormShow()
{
    dtAwal->setValue(workDate());
    dtAkhir->setValue(workDate());
    std::vector<std::pair<QVariant, QString>> choices;
    for (const auto &[code, name] : activeWarehouses(app::Dmodul->dbMydac))
        choices.emplace_back(code, code + u" - "_s + name);
    dbGudangAsal->fill(choices, true);
    dbGudangTujuan->fill(choices, true);
    dbGudangAsal->setCurrentKey(QVariant());
    dbGudangTujuan->setCurrentKey(QVariant());
}

MutasiGDFilter TFBrowseMutasiGD::filter() const
{
    return transferFilters().read(*this);
}

void TFBrowseMutasiGD::openResults()
{
    // Taken before the list is reopened, since reopening moves the grid to a row and its lines are
    // then read with m_shown.
    m_shown = filter();
    const output::ReportConditions s = mutasiListStatement(m_shown, dbgMaster->orderBy(u"NoPindahGd"_s));
    // The grid follows the reopened documents to their first row, which
    // reads that row's lines (openDetail) once.
    s.reopen(QMaster);
}

// Without a first date the heading is empty, even if a second one is given. With only the first,
// the "S/D" part is left off.
QString TFBrowseMutasiGD::periodText(const QDate &from, const QDate &to) const
{
    if (!from.isValid())
        return {};
    QString text = u"Periode    "_s + from.toString(u"dd/MM/yyyy"_s);
    if (to.isValid())
        text += u" S/D "_s + to.toString(u"dd/MM/yyyy"_s);
    return text;
}

// Exports the transfers of the list on screen with their lines. It uses a query of its own for the
// lines, so the detail grid keeps its row and contents.
void TFBrowseMutasiGD::exportWorkbook()
{
    const output::ReportConditions s = mutasiLineStatement(m_shown);
    // Closed before the text is replaced, as the query may still be open from an earlier export.
    QExportLines.close();
    QExportLines.setSql(s.sql);
    s.bindTo(QExportLines);
    // The key parameter is given a starting value here; followMaster names the same key, so that
    // the lines follow the master row being written.
    QExportLines.bind(u"NoPindahGd"_s, QString());
    auto exporter = output::TZoralExport::CreateMasterDetail(QMaster, QExportLines,
                                                             output::TZoralExport::followMaster({u"NoPindahGd"_s}));
    exporter->Execute();
}

void TFBrowseMutasiGD::btnExportClick()
{
    const QString path = ui::Dialogs::saveFileName(u"Export Excel"_s, {}, u"CSV Comma Delimited File (*.csv)"_s);
    if (path.isEmpty())
        return;
    // Uses the boxes as they stand, so the file can be written without opening the list first and
    // may differ from what the grid shows.
    const output::ReportConditions s = mutasiExportStatement(filter());
    db::Query rows(app::Dmodul->dbMydac, s.sql);
    s.bindTo(rows);
    rows.open();
    // The whole text is built before the file is opened, because Truncate empties an existing
    // file. If the query throws, the earlier file is still intact.
    const QString text = mutasiExportText(rows, app::mainFields().LapBeliExportField);
    // "Maret" becomes "Maret.csv", while "Maret.CSV" is kept as typed because the ending is
    // compared without regard to case.
    QFile file(path.endsWith(u".csv"_s, Qt::CaseInsensitive) ? path : path + u".csv"_s);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::Error(u"File "_s + file.fileName() + u" tidak dapat ditulis ..!"_s);
    file.write(text.toUtf8());
}

} // namespace inventory
