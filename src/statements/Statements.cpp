/*
 * Holds the windows that print the statements and the editor for the profit and loss layout file.
 * A statement window sets up its grid and filters in its constructor; openResults() then calls the
 * matching run, which fills the print and export tables, stops with refuse() if the run was
 * refused, and otherwise sets the heading, the footer values and the signature. The refusal has to
 * be checked first, because the other parts of a refused run are not filled. The editor writes the
 * same file that the profit and loss window hands to its run, so a saved change shows in the next
 * build.
 */
#include "statements/Statements.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "app/Umum.h"
#include "output/ReportFilter.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "statements/StatementStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextStream>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace statements {

namespace {

// The runs do not hand back the settings they used, so the windows read the row again for the city
// and the signatory. This happens only after a run has succeeded.
CompanySettings company()
{
    return readCompanySettings(app::Dmodul->dbMydac);
}

QString dashDate(const QDate &date)
{
    return report::formatValue(date, u"dd-mmmm-yyyy"_s);
}

} // namespace

// --- balance sheet ------------------------------------------------------------

TFPrintNeraca::TFPrintNeraca(QWidget *parent)
    : StatementForm(parent, u"FPrintNeraca"_s, u"Cetak Neraca"_s, u"LapNeraca"_s, false)
{
    setPajakLock(kPajakRefusal);
    finish(balanceSheetColumns());
}

// Builds the sheet and passes the last line of each side, its total, to the print as separate
// values, since the rows of the print leave the totals out.
void TFPrintNeraca::openResults()
{
    const BalanceSheetRun run = runBalanceSheet(date(), print, exported);
    // Returning here is required: a refused run has no sheet, and assetsLabel() and the totals
    // below take the last element of its line lists.
    if (!run.refusal.isEmpty())
        return refuse(run.refusal);
    const CompanySettings s = company();
    setValue(u"Judul"_s, u"NERACA"_s);
    setValue(u"TotalANama"_s, run.assetsLabel());
    setValue(u"TotalA"_s, run.sheet.assets.back().jumlah);
    setValue(u"TotalPNama"_s, run.liabilitiesLabel());
    setValue(u"TotalP"_s, run.sheet.liabilities.back().jumlah);
    setSignature(s.kota, date(), s.jbtNeraca, s.nmNeraca);
    // Only a warning: the rows and values are already set and the method ends normally, so an
    // unbalanced sheet can still be displayed and printed.
    if (!run.sheet.balanced())
        ui::Dialogs::warning(u"Neraca Tidak Balance ..!"_s);
}

// A window with a single date uses only the first of the two dates.
QString TFPrintNeraca::periodText(const QDate &from, const QDate &) const
{
    return u"Per : "_s + longDate(from);
}

// --- profit and loss -------------------------------------------------------------

TFPrintRugiLaba::TFPrintRugiLaba(QWidget *parent)
    : StatementForm(parent, u"FPrintRugiLaba"_s, u"Cetak Rugi Laba "_s, u"LapRugiLaba"_s, false),
      layoutFile(profitLayoutFile())
{
    setPajakLock(kPajakRefusal);
    // Two pairs of account and amount, so that a statement line can carry its figure in the inner
    // or the outer amount column.
    finish({{u"Uraian"_s, u"Uraian"_s, 50}, {u"perk1"_s, u"Perk"_s, 10}, {u"jumlah1"_s, u"Jumlah"_s, 18},
            {u"perk2"_s, u"Perk"_s, 10}, {u"jumlah2"_s, u"Jumlah"_s, 18}});
}

void TFPrintRugiLaba::openResults()
{
    const ProfitRun run = runProfitStatement(date(), layoutFile, print);
    if (!run.refusal.isEmpty())
        return refuse(run.refusal);
    // This run fills only the print table, while the window exports from its own one, so the rows
    // are copied across. Without this a right click would not export the new build.
    exported.loadFrom(print);
    const CompanySettings s = company();
    setValue(u"Judul"_s, u"PERHITUNGAN RUGI LABA"_s);
    setSignature(s.kota, date(), s.jbtRugiLaba, s.nmRugiLaba);
}

QString TFPrintRugiLaba::periodText(const QDate &from, const QDate &) const
{
    return u"Per "_s + dashDate(from);
}

TFFormatRugiLaba::TFFormatRugiLaba(QWidget *parent) : ui::MdiForm(parent), layoutFile(profitLayoutFile())
{
    setObjectName(u"FFormatRugiLaba"_s);
    setWindowTitle(u"Format Laporan Rugi Laba"_s);
    setOpenMaximized(true);
    ForRugiLaba = ui::make<QPlainTextEdit>(this, u"ForRugiLaba"_s);
    // The layout is parsed line by line, so long lines are shown unbroken; the fixed-width font
    // keeps columns aligned.
    ForRugiLaba->setLineWrapMode(QPlainTextEdit::NoWrap);
    ForRugiLaba->setFont(QFont(u"DejaVu Sans Mono"_s));
    auto *btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    auto *btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });
    lblFile = ui::make<QLabel>(this, u"lblFile"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblFile);
    layout->addWidget(ForRugiLaba, 1);
    layout->addLayout(ui::buttonBar({btnSimpan, btnKeluar}));
    keys().bindButtons();
}

// A missing file is no error here: the label tells the user that saving will create it. The focus
// is set before the file is tried, so typing can start in both cases.
void TFFormatRugiLaba::FormShow()
{
    const QString path = QDir::toNativeSeparators(layoutFile);
    QFile file(layoutFile);
    ForRugiLaba->setFocus();
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        lblFile->setText(u"File %1 belum ada; F9 - Simpan membuatnya."_s.arg(path));
        return;
    }
    lblFile->setText(u"File %1"_s.arg(path));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    ForRugiLaba->setPlainText(in.readAll());
}

// Creates the folder if needed and ends the text with a line feed. On success the form closes; on
// failure it stays open, so the typed text is not lost.
void TFFormatRugiLaba::btnSimpanClick()
{
    QDir().mkpath(QFileInfo(layoutFile).path());
    QSaveFile file(layoutFile);
    QString text = ForRugiLaba->toPlainText();
    if (!text.endsWith(u'\n'))
        text += u'\n';
    // QSaveFile writes to a temporary file and replaces the old layout only in commit(), so a
    // failed write leaves the previous file as it was. The conditions run in order and the first
    // failure skips the rest.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        ui::Dialogs::error(u"File format laporan %1 tidak bisa disimpan: %2 ..!"_s.arg(
            QDir::toNativeSeparators(layoutFile), file.errorString()));
        return;
    }
    closeForm();
}

// --- detailed balance sheet ------------------------------------------------------

TFPrintRincianNeraca::TFPrintRincianNeraca(QWidget *parent)
    : StatementForm(parent, u"FPrintRincianNeraca"_s, u"Cetak Rincian Neraca"_s, u"LapRincianNeraca"_s, false)
{
    addExportButton(u"Export To Excel"_s);
    finish(detailColumns());
}

// No totals are set as values here, as each printed row already carries the name and amount of its
// side's total.
void TFPrintRincianNeraca::openResults()
{
    const DetailedSheetRun run = runDetailedBalanceSheet(date(), print, exported);
    if (!run.refusal.isEmpty())
        return refuse(run.refusal);
    const CompanySettings s = company();
    setValue(u"Judul"_s, u"RINCIAN NERACA"_s);
    setSignature(s.kota, date(), s.jbtNeraca, s.nmNeraca);
    // As with the plain balance sheet, the warning does not hold back the display or the print.
    if (!run.balanced())
        ui::Dialogs::warning(u"Rincian Neraca Tidak Balance ..!"_s);
}

QString TFPrintRincianNeraca::periodText(const QDate &from, const QDate &) const
{
    return u"Tanggal "_s + dashDate(from);
}

// --- detailed profit and loss -------------------------------------------------

TFPrintRinRugiLaba::TFPrintRinRugiLaba(QWidget *parent)
    : StatementForm(parent, u"FPrintRinRugiLaba"_s, u"Cetak Rincian Rugi Laba "_s, u"LapRincianRugiLaba"_s, false)
{
    addExportButton(u"&Export To Excel"_s);
    finish(detailColumns());
}

void TFPrintRinRugiLaba::openResults()
{
    // The invalid start date asks for the statement of the whole year up to the date; no division
    // is given and accounts with a zero balance stay in.
    const DetailedProfitRun run = runDetailedProfit({QDate(), date(), {}, false}, print, exported);
    if (!run.refusal.isEmpty())
        return refuse(run.refusal);
    const CompanySettings s = company();
    setValue(u"Judul"_s, u"RINCIAN RUGI LABA"_s);
    setProfitFooter(run);
    setSignature(s.kota, date(), s.jbtRugiLaba, s.nmRugiLaba);
}

QString TFPrintRinRugiLaba::periodText(const QDate &from, const QDate &) const
{
    return u"Tanggal "_s + dashDate(from);
}

namespace {

// The division (none: the whole company) and whether the accounts of a
// zero balance are left out.
struct DivisionProfitFilter {
    QString divisi;
    bool nonZero = false;
};

// One description serves both directions: build() creates the two controls in the window and
// read() returns their current values as a filter. The division may be typed freely and is
// trimmed, so a text of blanks means the whole company.
const output::ReportFilter<TFPrintRinRugiLabaBulanan, DivisionProfitFilter> &divisionFilters()
{
    using W = TFPrintRinRugiLabaBulanan;
    using F = DivisionProfitFilter;
    static const output::ReportFilter<W, F> d = output::ReportFilter<W, F>()
                                                    .choice(u"Divisi"_s, u"dbDivisi"_s, &W::dbDivisi, &F::divisi)
                                                    .editable()
                                                    .wide(20)
                                                    .trimmed()
                                                    .check(u"Saldo  <> 0"_s, u"dbsaldo"_s, &W::dbsaldo, &F::nonZero)
                                                    .sameRow();
    return d;
}

} // namespace

TFPrintRinRugiLabaBulanan::TFPrintRinRugiLabaBulanan(QWidget *parent)
    : StatementForm(parent, u"FPrintRinRugiLabaBulanan"_s, u"Cetak Rincian Rugi Laba Periode "_s,
                    u"LapRincianRugiLaba"_s, true)
{
    setPajakLock(kPajakRefusal);
    // The filter controls have to be built before finish(), which takes their layout and places it
    // after the dates.
    ui::FieldGrid more;
    divisionFilters().build(*this, more);
    finish(detailColumns(), more.layout());
}

// The divisions are read again whenever the window is shown, so that changes in the setup table
// appear in the list.
void TFPrintRinRugiLabaBulanan::FormShow()
{
    StatementForm::FormShow();
    fillDivisions();
}

// Refills the list without losing the user's entry: the text is saved before clear() and put back
// at the end, which in an editable box also works for a text not in the list. The empty first
// entry stands for the whole company.
void TFPrintRinRugiLabaBulanan::fillDivisions()
{
    const QString typed = dbDivisi->currentText();
    dbDivisi->clear();
    dbDivisi->addItem(QString());
    for (const app::SetupTable::Row &r : app::SetupTable(app::Dmodul->dbMydac).groupRows(u"Divisi"_s))
        dbDivisi->addItem(r.subgroup);
    dbDivisi->setCurrentText(typed);
}

void TFPrintRinRugiLabaBulanan::openResults()
{
    const DivisionProfitFilter f = divisionFilters().read(*this);
    const QString &division = f.divisi;
    // The end date decides the year of the chart and of the account names; the start date is what
    // turns the run into a period statement.
    const DetailedProfitRun run = runDetailedProfit({dtAwal->value(), dtAkhir->value(), division, f.nonZero}, print, exported);
    if (!run.refusal.isEmpty())
        return refuse(run.refusal);
    const CompanySettings s = company();
    // The heading names the division only when one is chosen.
    setValue(u"Judul"_s, division.isEmpty() ? u"RINCIAN RUGI LABA"_s : u"RINCIAN RUGI LABA DIVISI "_s + division);
    setProfitFooter(run);
    // The signature carries the end of the period as its date.
    setSignature(s.kota, dtAkhir->value(), s.jbtRugiLaba, s.nmRugiLaba);
}

QString TFPrintRinRugiLabaBulanan::periodText(const QDate &from, const QDate &to) const
{
    return u"Periode "_s + report::formatValue(from, u"dd-mm-yyyy"_s) + u"  s/d  "_s
           + report::formatValue(to, u"dd-mm-yyyy"_s);
}

} // namespace statements
