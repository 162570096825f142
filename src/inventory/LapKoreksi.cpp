/*
 * Lists the stock correction lines of a period with signed quantity and value, on a grid and in
 * print. One static filter definition creates the entry boxes, reads them into a
 * KoreksiReportFilter and yields the conditions on item, group, warehouse and kind. On a run,
 * openResults reads the boxes, has koreksiReportStatement build the SQL with its values and
 * reopens QLap, which the print is registered with too. FormShow resets the boxes and refills the
 * account list for the work year.
 */
#include "inventory/LapKoreksi.h"

#include "inventory/StockCommon.h"

#include "app/Dmodul.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "output/ReportStart.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

// The filters of the report; the account list is the form's (read by it).
const output::ReportFilter<TfLapKoreksi, KoreksiReportFilter> &koreksiFilters()
{
    using W = TfLapKoreksi;
    using F = KoreksiReportFilter;
    // The calls .where, .trimmed and .pick refine the entry named just before them. The COA and
    // period entries have no .where, so koreksiReportStatement adds their conditions itself.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .text(u"Kode Barang"_s, u"dbKodeBrg"_s, 20, &W::dbKodeBrg, &F::KodeBrg)
            .where(u"d.KodeBrg"_s, u"KodeBrg"_s)
            .trimmed()
            .pick(masterdata::itemPick())
            .text(u"Group Barang"_s, u"dbKodeGol"_s, 10, &W::dbKodeGol, &F::KodeGol)
            .where(u"b.KodeGol"_s, u"KodeGol"_s)
            .trimmed()
            .pick(masterdata::groupPick())
            .text(u"Kode Gudang"_s, u"dbKodeGD"_s, 10, &W::dbKodeGD, &F::KodeGD)
            .where(u"m.KodeGDKoreksi"_s, u"KodeGD"_s)
            .trimmed()
            .pick(masterdata::warehousePick())
            .choice(u"Jenis Koreksi"_s, u"dbJenisKoreksi"_s, &W::dbJenisKoreksi, &F::JenisKoreksi,
                    {QString(), u"Tambah"_s, u"Kurang"_s})
            .where(u"m.JenisKoreksi"_s, u"JenisKoreksi"_s)
            .trimmed()
            .lookup(u"COA"_s, u"dbCOA"_s, &W::dbCOA, &F::COA)
            .period(&F::TglStart, &F::TglEnd);
    return d;
}

} // namespace

output::ReportConditions koreksiReportStatement(const KoreksiReportFilter &f)
{
    output::ReportConditions c;
    // BETWEEN includes both end days. It also drops a line without a header, whose TglKoreksi is
    // NULL, although the joins are LEFT; a line without an item stays unless a group is asked for.
    c.add(u"m.TglKoreksi BETWEEN :TglStart AND :TglEnd"_s,
          {{u"TglStart"_s, f.TglStart}, {u"TglEnd"_s, f.TglEnd}});
    c.append(koreksiFilters().conditions(f));
    c.equalIfGiven(u"m.KodePerk"_s, u"COA"_s, f.COA.trimmed());
    // The conditions must be complete by now: c.sql is read as the tail after WHERE TRUE, then
    // overwritten with the whole statement. A kind other than 'Tambah' counts as a shortage, and
    // -ABS makes it negative whichever sign is stored. With Harga 1000, a 'Kurang' line of 3 gives
    // -3 and -3000, debit KodePerk, credit 113001; a 'Tambah' line of 5 gives 5 and 5000 with the
    // accounts swapped.
    c.sql = u"SELECT d.*, m.TglKoreksi, m.KodePerk, m.KodeGDKoreksi, m.JenisKoreksi, m.Keterangan, m.Nilai,"
            u" IF(m.JenisKoreksi = 'Tambah', IFNULL(d.SelisihLebih, 0), -ABS(IFNULL(d.SelisihKurang, 0))) AS JmlKoreksi,"
            u" IF(m.JenisKoreksi = 'Tambah', IFNULL(d.SelisihLebih, 0), -ABS(IFNULL(d.SelisihKurang, 0)))"
            u" * IFNULL(d.Harga, 0) AS NilaiKoreksi,"
            u" IF(m.JenisKoreksi = 'Tambah', '113001', m.KodePerk) AS Debet,"
            u" IF(m.JenisKoreksi = 'Tambah', m.KodePerk, '113001') AS Kredit,"
            u" b.NamaBrg, b.KodeGol"
            u" FROM tr_koreksistc_d d LEFT JOIN tr_koreksistc_m m ON m.NoKoreksi = d.NoKoreksi"
            u" LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg WHERE TRUE"_s
            + c.sql;
    return c;
}

TfLapKoreksi::TfLapKoreksi(QWidget *parent)
    : output::GridReport(parent, u"fLapKoreksi"_s, u"Laporan Koreksi"_s, output::PeriodRule::Required)
{
    setOpenMaximized(true);
    namePeriodBoxes(u"dbTglStart"_s, u"dbTglEnd"_s);
    koreksiFilters().create(*this);

    // Added before the button, which needs the number returned here to know its report.
    reportKoreksi = addReport({0, u"LapKoreksi"_s, u"LapKoreksi"_s, &QLap});
    btnCetak = addPrintButton(u"F8 - &Cetak"_s, u"btnCetak"_s, reportKoreksi);

    dbgLap = makeGrid(u"dbgLap"_s, {{u"TglKoreksi"_s, u"TglKoreksi"_s, 10, u"dd/mm/yyyy"_s},
                                   {u"NoKoreksi"_s, u"NoKoreksi"_s, 12},
                                   {u"JenisKoreksi"_s, u"J. Koreksi"_s, 7},
                                   {u"KodeBrg"_s, u"Kode Barang"_s, 15},
                                   {u"NamaBrg"_s, u"Nama Barang"_s, 30},
                                   {u"KodeGol"_s, u"Kode Gol"_s, 8},
                                   {u"KodeGd"_s, u"Kode GD"_s, 6},
                                   {u"JmlKoreksi"_s, u"Jml~Koreksi"_s, 10, u"#,##0"_s},
                                   {u"Harga"_s, u"Harga Avg"_s, 12, u"#,##0"_s},
                                   {u"NilaiKoreksi"_s, u"Nilai Koreksi"_s, 14, u"#,##0"_s},
                                   {u"Keterangan"_s, u"Keterangan"_s, 30}});

    QLayout *box = koreksiFilters().placed(*this);
    btnDisplay->setText(u"F3 - &Display"_s);
    btnClose->setText(u"F10 - &Keluar"_s);
    finishLayout(box, {dbgLap});
    lblHeading = new QLabel(u"Laporan Koreksi Barang"_s, this);
    lblHeading->setObjectName(u"lblHeading"_s);
    QFont big = lblHeading->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblHeading->setFont(big);
    // Done after finishLayout, so that index 0 lies above everything already placed. The cast is
    // unchecked: the form's layout has to be a QBoxLayout.
    static_cast<QBoxLayout *>(layout())->insertWidget(0, lblHeading);
}

void TfLapKoreksi::FormShow()
{
    output::showWorkMonth(*this);
    for (QLineEdit *e : {dbKodeBrg, dbKodeGol, dbKodeGD})
        e->clear();
    dbJenisKoreksi->setCurrentIndex(0);
    // The accounts of the year; an empty entry clears the filter again.
    std::vector<std::pair<QVariant, QString>> accounts;
    for (const auto &[code, text] : koreksiAccounts(app::Dmodul->dbMydac, workDate().year()))
        accounts.emplace_back(code, text);
    dbCOA->fill(accounts, true);
    dbCOA->setCurrentKey(QVariant());
}

KoreksiReportFilter TfLapKoreksi::filter() const
{
    return koreksiFilters().read(*this);
}

void TfLapKoreksi::openResults()
{
    const output::ReportConditions s = koreksiReportStatement(filter());
    s.reopen(QLap);
}

QString TfLapKoreksi::periodText(const QDate &from, const QDate &to) const
{
    // The locale is fixed, so month names are Indonesian on a machine set to another language: May
    // 2024 gives "Periode 01 Mei 2024 s/d 31 Mei 2024".
    const QLocale id(QLocale::Indonesian, QLocale::Indonesia);
    return u"Periode "_s + id.toString(from, u"dd MMM yyyy"_s) + u" s/d "_s + id.toString(to, u"dd MMM yyyy"_s);
}

} // namespace inventory
