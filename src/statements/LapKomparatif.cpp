/*
 * Runs a database routine for one date, loads the work table it fills into the form's print and
 * export datasets, and sets the title, address and signature values. ComparativeForm holds that
 * whole path; a derived form supplies the routine, table and title through the constructor, its
 * period line, and optionally a check in checkRows. The check runs last, so it sees loaded rows
 * and can only warn about them. The period texts are plain functions of the date and need no
 * database.
 */
#include "statements/LapKomparatif.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "statements/StatementStore.h"

using namespace Qt::StringLiterals;

namespace statements {

namespace {

QString slashed(const QDate &date)
{
    return report::formatValue(date, u"dd/mm/yyyy"_s);
}

// Steps back one day from the first of the date's month, so month lengths and year ends need no
// special case: 15/03/2024 gives 29/02/2024, and 10/01/2024 gives 31/12/2023.
QDate endOfMonthBefore(const QDate &date)
{
    return QDate(date.year(), date.month(), 1).addDays(-1);
}

} // namespace

QString balanceComparisonPeriod(const QDate &date)
{
    const QString start = u"01/01/"_s + QString::number(date.year());
    return u"Bln Lalu Periode : "_s + start + u" s/d "_s + slashed(endOfMonthBefore(date)) + u". Bln Skrg Periode : "_s
           + start + u" s/d "_s + slashed(date);
}

// The month before takes its year from its own last day, not from the date, so 31/01/2024 is
// compared with 01/12/2023 s/d 31/12/2023.
QString expenseComparisonPeriod(const QDate &date)
{
    const QDate previousEnd = endOfMonthBefore(date);
    return u"Bln Lalu Periode : "_s + slashed(QDate(previousEnd.year(), previousEnd.month(), 1)) + u" s/d "_s
           + slashed(previousEnd) + u". Bln Skrg Periode : "_s + slashed(QDate(date.year(), date.month(), 1))
           + u" s/d "_s + slashed(date);
}

ComparativeForm::ComparativeForm(QWidget *parent, const QString &objectName, const QString &caption,
                                 const QString &layout, const QString &routine, const QString &table,
                                 const QString &title)
    : StatementForm(parent, objectName, caption, layout, false), m_routine(routine), m_table(table), m_title(title)
{
    const QString amount = u"#,0.00;-#,0.00"_s;
    finish({{u"Jenis"_s, u"JENIS"_s, 8},
            {u"Kode_perk"_s, u"Kode Perk"_s, 10},
            {u"Nama_perk"_s, u"Nama Perkiraan"_s, 30},
            {u"JumlahBlnIni"_s, u"S/D Bulan Ini"_s, 16, amount},
            {u"JumlahBlnLalu"_s, u"S/D Bulan Lalu"_s, 16, amount},
            {u"SelisihRp"_s, u"Selisih Rupiah"_s, 16, amount},
            {u"SelisihPersen"_s, u"Selisih %"_s, 10, u"#,0.00 %;-#,0.00 %"_s}});
}

// The date is set after the base's FormShow so that this value is the one that stays: the last day
// of the work date's month, 30/04/2024 for any work date in April 2024.
void ComparativeForm::FormShow()
{
    StatementForm::FormShow();
    const QDate work = workDate();
    dtAwal->setValue(QDate(work.year(), work.month(), work.daysInMonth()));
}

void ComparativeForm::openResults()
{
    closeResults(); // a refused build shows nothing of the last one
    const QDate d = date();
    db::Connection &c = app::Dmodul->dbMydac;
    // Checked before the routine is called, so a refused year leaves the work table untouched and
    // the form empty.
    if (const QString refusal = chartRefusal(c, d.year()); !refusal.isEmpty())
        return refuse(refusal);
    {
        // The routine fills the session's own copy of its work table.
        db::Transaction tx(c);
        // A routine or table name cannot be a bound parameter, so both are put into the text; they
        // come from the derived constructors, never from input. The date is bound.
        db::Query call(c, u"CALL %1(:Tanggal)"_s.arg(m_routine));
        call.bind(u"Tanggal"_s, d.toString(u"yyyy-MM-dd"_s));
        call.exec();
        db::Query q(c, u"SELECT * FROM %1 ORDER BY Jenis, Row_id"_s.arg(m_table));
        q.open();
        // Both datasets are filled from the one result, so the print and the workbook show the
        // same rows.
        print.loadFrom(q);
        exported.loadFrom(q);
        tx.commit();
    }
    const CompanySettings s = readCompanySettings(c);
    setValue(u"Judul"_s, m_title);
    setValue(u"AlamatPerusahaan"_s, app::mainFields().AlamatPerusahaan);
    setValue(u"KotaPerusahaan"_s, app::mainFields().KotaPerusahaan);
    setSignature(s.kota, d, s.jbtNeraca, s.nmNeraca);
    checkRows();
}

TFLapNeracaKomp::TFLapNeracaKomp(QWidget *parent)
    : ComparativeForm(parent, u"FLapNeracaKomp"_s, u"Neraca Komperatif"_s, u"LapNeracaKomperatif"_s,
                      u"NeracaKomparatif"_s, u"LapNeracaKomperatif"_s, u"REKAP NERACA"_s)
{
}

// Compares the JumlahBlnIni amounts of the rows whose Row_id is 999, one for AKTIVA and one for
// any other Jenis. A later such row of the same side replaces the earlier one rather than adding
// to it. A difference only warns: the rows stay loaded and can still be printed.
void TFLapNeracaKomp::checkRows()
{
    db::Currency assets, liabilities;
    const int jenis = print.fieldIndex(u"Jenis"_s), row = print.fieldIndex(u"Row_id"_s),
              amount = print.fieldIndex(u"JumlahBlnIni"_s);
    for (int r = 0; r < print.recordCount(); ++r) {
        if (print.cell(r, row).toInt() != 999)
            continue;
        (print.cell(r, jenis).toString() == u"AKTIVA" ? assets : liabilities) =
            db::values::toCurrency(print.cell(r, amount));
    }
    if (assets != liabilities)
        ui::Dialogs::warning(u"Rekap Neraca Tidak Balance ..!"_s);
}

// Only the first date counts, as the form is built for a single date.
QString TFLapNeracaKomp::periodText(const QDate &from, const QDate &) const
{
    return balanceComparisonPeriod(from);
}

TFLapBebanKomp::TFLapBebanKomp(QWidget *parent)
    : ComparativeForm(parent, u"FLapBebanKomp"_s, u"Beban Komperatif"_s, u"LapBebanKomperatif"_s,
                      u"lapbebankomperatif"_s, u"lapbebankomperatif"_s, u"LAPORAN BEBAN KOMPERATIF"_s)
{
}

QString TFLapBebanKomp::periodText(const QDate &from, const QDate &) const
{
    return expenseComparisonPeriod(from);
}

} // namespace statements
