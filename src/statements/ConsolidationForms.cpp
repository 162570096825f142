/*
 * Puts the consolidation functions on screen: a grid for editing the account mapping, and three
 * statement windows over a shared base. The mapping form copies its lines into an in-memory table,
 * keeps the text shown at reading beside the editable one, and compares the two on save to find
 * what to write. A statement window takes the group and dates from its controls, lets the run fill
 * its print and export tables, and stops at a refusal; otherwise it hands the heading, figures and
 * signature to the report. The constructors of the three windows end with finishGroup(), which
 * places the shared filters.
 */
#include "statements/ConsolidationForms.h"

#include "app/Dmodul.h"
#include "app/FormRegistry.h"
#include "app/Umum.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/report/Format.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "statements/Consolidation.h"
#include "statements/StatementStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace statements {

namespace {

const QString kKode = u"Kode_perk"_s;
const QString kNama = u"Nama_perk"_s;
const QString kStd = u"PerkiraanStd"_s;
const QString kKodeStd = u"KodePerkStd"_s;
const QString kAsal = u"Asal"_s; // what the line showed when read

// A line of the mapping list in the grid; `Asal` keeps the standard account
// the line showed when it was read.
const db::Mapping<MappingLine> &gridLine()
{
    static const db::Mapping<MappingLine> m = [] {
        // `Asal` and `PerkiraanStd` both map to perkiraanStd. Writing a line fills the two with
        // the same text; with a setter on this one too, reading back could put the old text over
        // the user's choice.
        db::MappedColumn<MappingLine> shown(kAsal, &MappingLine::perkiraanStd);
        shown.set = nullptr; // written when the list is read, never read back into the line
        return db::Mapping<MappingLine>({
            {kKode, &MappingLine::kode},
            {kNama, &MappingLine::nama},
            {kStd, &MappingLine::perkiraanStd},
            {kKodeStd, &MappingLine::kodePerkStd},
            shown,
        });
    }();
    return m;
}

QString dashDate(const QDate &date)
{
    return report::formatValue(date, u"dd-mmmm-yyyy"_s);
}

} // namespace

// --- the mapping ----------------------------------------------------------------

TfMasterPerkiraanKonsolidasi::TfMasterPerkiraanKonsolidasi(QWidget *parent) : ui::MdiForm(parent)
{
    setObjectName(u"fMasterPerkiraanKonsolidasi"_s);
    setWindowTitle(u"Master Perkiraan Konsolidasi"_s);
    setOpenMaximized(true);
    // The fields are added before the grid is given the dataset. The standard code and `Asal` get
    // no column: they serve the save and stay out of the user's sight.
    for (const QString &f : {kKode, kNama, kStd, kKodeStd, kAsal})
        QPerkiraan.addField(f, db::FieldType::String);

    gridMaster = ui::make<ui::DbGrid>(this, u"gridMaster"_s);
    gridMaster->setDataset(&QPerkiraan);
    gridMaster->setColumns({ui::Column(kKode, u"Kode Perk"_s, 10), ui::Column(kNama, u"Nama Perkiraan"_s, 50),
                            ui::Column(kStd, u"Perkiraan Standard"_s, 71).editable().choices([this] {
                                return standardChoices();
                            })});
    gridMaster->setFrozenColumns(2);
    // The clear key takes the standard account off the line.
    auto *clear = new QShortcut(QKeySequence(Qt::Key_Delete), gridMaster, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(clear, &QShortcut::activated, this, ui::guarded([this] { clearCurrent(); }));

    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ui::heading(this, u"lblJudul"_s, u"Master Perkiraan Konsolidasi"_s));
    layout->addWidget(gridMaster, 1);
    layout->addLayout(ui::buttonBar({btnSimpan, btnKeluar}));
    keys().bindButtons();
}

TfMasterPerkiraanKonsolidasi::~TfMasterPerkiraanKonsolidasi()
{
    // Qt deletes child widgets in the base class destructor, after the form's own members are
    // gone, so the grid lets go of the dataset while it still exists.
    gridMaster->setDataset(nullptr);
}

void TfMasterPerkiraanKonsolidasi::FormShow()
{
    // The year is fixed when the form is shown and then used for the list, the choices and the
    // save. A form left open over New Year thus goes on with the chart it was showing.
    year = ui::Clock::today().year();
    readList();
    gridMaster->setFocus();
}

void TfMasterPerkiraanKonsolidasi::readList()
{
    // Rebuilds the table from the database, which drops unsaved edits. Since `Asal` is filled
    // afresh from the same text as the standard column, a line counts as unchanged right after
    // this.
    QPerkiraan.clear();
    for (const MappingLine &l : readMappingList(app::Dmodul->dbMydac, year)) {
        QPerkiraan.append();
        gridLine().write(l, QPerkiraan);
        QPerkiraan.post();
    }
    QPerkiraan.first();
}

QStringList TfMasterPerkiraanKonsolidasi::standardChoices()
{
    // The texts are "code name", and btnSimpanClick() later takes the code back out as the part
    // before the first blank, so the two must keep to the same form.
    QStringList out;
    for (const Account &a : readStandardAccounts(app::Dmodul->dbMydac, year))
        out << standardText(a);
    return out;
}

void TfMasterPerkiraanKonsolidasi::clearCurrent()
{
    // Changes the grid alone; the stored row goes at the next save, when the empty text meets a
    // filled `Asal`. An account whose code and name equal the standard's shows its own account
    // again after the list is reread, as deriveMapping() gives it without a stored row.
    if (QPerkiraan.isEmpty())
        return;
    QPerkiraan.edit();
    QPerkiraan.field(kStd).setValue(QString());
    QPerkiraan.field(kKodeStd).setValue(QString());
    QPerkiraan.post();
}

void TfMasterPerkiraanKonsolidasi::btnSimpanClick()
{
    // The line the user stands on stays current through the save.
    const QString current = QPerkiraan.isEmpty() ? QString() : QPerkiraan.field(kKode).asString();
    // Posting comes first so that a cell still being edited is in the table before the lines are
    // read from it.
    QPerkiraan.post();
    std::vector<MappingLine> lines = gridLine().readAll(QPerkiraan);
    QStringList before;
    const int asal = QPerkiraan.fieldIndex(kAsal);
    for (size_t r = 0; r < lines.size(); ++r) {
        // `before` is built by row number, so it stays in step with `lines`. Picking a choice
        // changes the text but leaves the old code beside it: a line read as "111 Kas" and now
        // showing "112 Bank" still carries "111" until the code is taken from the text. Lines with
        // unchanged text keep the code they were read with.
        before << db::values::toString(QPerkiraan.cell(int(r), asal));
        // A line picked anew names its code in the text it shows.
        if (lines[r].perkiraanStd != before.back())
            lines[r].kodePerkStd = lines[r].perkiraanStd.section(u' ', 0, 0);
    }
    const QString refusal = saveMapping(app::Dmodul->dbMydac, year, mappingChanges(lines, before));
    // Only a successful save rereads the list, which also renews `Asal`. After a refusal the
    // user's entries stay in the grid to be corrected.
    if (refusal.isEmpty())
        readList();
    // Rereading moves to the first line, so the user's line is looked up again by its code, and
    // this is done before a dialog opens.
    if (!current.isEmpty())
        QPerkiraan.locate(kKode, current);
    if (!refusal.isEmpty()) {
        ui::Dialogs::warning(refusal);
        return;
    }
    ui::Dialogs::information(u"Proses simpan sukses!"_s);
}

// --- the consolidated statements ---------------------------------------------------

namespace {

output::ReportFilter<ConsolidatedForm, ConsolidatedFilter> groupFilters(bool nonZeroBox)
{
    using W = ConsolidatedForm;
    using F = ConsolidatedFilter;
    // The non-zero box is declared for every window but takes effect through `nonZeroBox`, which
    // the constructor passes on; the period window alone sets it.
    output::ReportFilter<W, F> d;
    d.choice(u"Kelompok"_s, u"dbLevel"_s, &W::dbLevel, &F::group)
        .check(u"Saldo  <> 0"_s, u"dbsaldo"_s, &W::dbsaldo, &F::nonZero)
        .sameRow()
        .onlyIf(nonZeroBox);
    return d;
}

} // namespace

ConsolidatedForm::ConsolidatedForm(QWidget *parent, const QString &objectName, const QString &caption,
                                   const QString &layout, bool period, bool nonZeroBox)
    : StatementForm(parent, objectName, caption, layout, period), m_filters(groupFilters(nonZeroBox))
{
    // The filters create the drop-down, so this must come before it is filled. The entries are the
    // exact texts consolidationGroup() compares with, and index -1 leaves the choice open until
    // the user makes one.
    m_filters.create(*this);
    for (const ConsolidationGroup &g : consolidationGroups())
        dbLevel->addItem(g.entry);
    dbLevel->setCurrentIndex(-1);
    KeepHeader = true;
}

void ConsolidatedForm::finishGroup(const std::vector<ui::Column> &columns)
{
    // The group filters go into a grid of their own, which is handed to finish() along with the
    // columns of the statement.
    ui::FieldGrid more;
    m_filters.place(*this, more);
    finish(columns, more.layout());
}

void ConsolidatedForm::refuseRun(const QString &message, bool noGroup)
{
    // The focus moves to the drop-down just when the missing group is the reason; for other
    // refusals a new choice there would not be the evident remedy.
    refuse(message);
    if (noGroup)
        dbLevel->setFocus();
}

void ConsolidatedForm::setHeading(const GroupHeading &heading)
{
    // The names set here are keys the report reads, so they must match its layout. The heading's
    // `jabatan` is left out, as it belongs to the signature.
    setValue(u"NamaPerusahaan"_s, heading.nama);
    setValue(u"AlamatPerusahaan"_s, heading.alamat);
    setValue(u"KotaPerusahaan"_s, heading.kota);
    setValue(u"TeleponPerusahaan"_s, heading.telepon);
}

void ConsolidatedForm::setProfitValues(const DetailedProfitRun &run)
{
    setValue(u"Judul"_s, u"RINCIAN RUGI LABA"_s);
    setProfitFooter(run);
}

TFPrintNeracaKonsolidasi::TFPrintNeracaKonsolidasi(QWidget *parent)
    : ConsolidatedForm(parent, u"FPrintNeracaKonsolidasi"_s, u"Cetak Neraca"_s, u"LapNeraca"_s, false)
{
    setPajakLock(kPajakRefusal);
    finishGroup(balanceSheetColumns());
}

void TFPrintNeracaKonsolidasi::openResults()
{
    // The run comes before the report values, so a refusal leaves them unset. The last line on
    // each side is taken as its total, which relies on neither side being empty. An unbalanced
    // sheet is a warning, not a refusal: by then the figures are stored and the sheet is still
    // shown.
    const ConsolidatedSheetRun run = runConsolidatedBalanceSheet(filter().group, date(), print, exported);
    if (!run.refusal.isEmpty())
        return refuseRun(run.refusal, run.noGroup);
    setHeading(run.heading);
    setValue(u"Judul"_s, u"NERACA"_s);
    setValue(u"TotalANama"_s, run.sheet.assets.back().nama);
    setValue(u"TotalA"_s, run.sheet.assets.back().jumlah);
    setValue(u"TotalPNama"_s, run.sheet.liabilities.back().nama);
    setValue(u"TotalP"_s, run.sheet.liabilities.back().jumlah);
    setSignature(run.heading.kota, date(), run.heading.jabatan, run.heading.nama);
    if (!run.sheet.balanced())
        ui::Dialogs::warning(u"Neraca Tidak Balance ..!"_s);
}

QString TFPrintNeracaKonsolidasi::periodText(const QDate &from, const QDate &) const
{
    return u"Per : "_s + longDate(from);
}

TFPrintRinRugiLabaKonsolidasi::TFPrintRinRugiLabaKonsolidasi(QWidget *parent)
    : ConsolidatedForm(parent, u"FPrintRinRugiLabaKonsolidasi"_s, u"Cetak Rincian Rugi Laba "_s,
                       u"LapRincianRugiLaba"_s, false)
{
    addExportButton(u"&Export To Excel"_s);
    finishGroup(detailColumns());
}

void TFPrintRinRugiLabaKonsolidasi::openResults()
{
    // The invalid first date asks for the routine for a single date, and `false` keeps accounts
    // with a zero balance.
    const ConsolidatedProfitRun run = runConsolidatedProfit({filter().group, QDate(), date(), false}, print, exported);
    if (!run.refusal.isEmpty())
        return refuseRun(run.refusal, run.noGroup);
    // The heading is the group's, but place and signatory come from the branch's own company row.
    // The run does not return those settings, so they are read again here.
    const CompanySettings s = readCompanySettings(app::Dmodul->dbMydac);
    setHeading(run.heading);
    setProfitValues(run.profit);
    setSignature(s.kota, date(), s.jbtRugiLaba, s.nmRugiLaba);
}

QString TFPrintRinRugiLabaKonsolidasi::periodText(const QDate &from, const QDate &) const
{
    return u"Tanggal "_s + dashDate(from);
}

TFPrintRinRugiLabaBulananKonsolidasi::TFPrintRinRugiLabaBulananKonsolidasi(QWidget *parent)
    : ConsolidatedForm(parent, u"FPrintRinRugiLabaBulananKonsolidasi"_s,
                       u"Cetak Rincian Rugi Laba Periode Konsolidasi "_s, u"LapRincianRugiLaba"_s, true, true)
{
    setPajakLock(kPajakRefusal);
    finishGroup(detailColumns());
}

void TFPrintRinRugiLabaBulananKonsolidasi::openResults()
{
    const QDate from = dtAwal->value();
    const QDate to = dtAkhir->value();
    const ConsolidatedFilter f = filter();
    // The dates and the filter are read once, so the run, the warning and the signature work with
    // the same values. A period from 01-12-2023 to 31-01-2024 gets the warning with the year 2024;
    // it comes after the run and does not stop the statement.
    const ConsolidatedProfitRun run = runConsolidatedProfit({f.group, from, to, f.nonZero}, print, exported);
    if (!run.refusal.isEmpty())
        return refuseRun(run.refusal, run.noGroup);
    // A period over the turn of a year is laid out on the chart of its last
    // day's year; the user is told so.
    if (from.year() != to.year())
        ui::Dialogs::warning(u"Periode %1 s/d %2 melewati akhir tahun: rugi laba disusun dengan perkiraan tahun %3 ..!"_s
                                 .arg(from.toString(u"dd-MM-yyyy"_s), to.toString(u"dd-MM-yyyy"_s),
                                      QString::number(to.year())));
    const CompanySettings s = readCompanySettings(app::Dmodul->dbMydac);
    setHeading(run.heading);
    setProfitValues(run.profit);
    setSignature(s.kota, to, s.jbtRugiLaba, s.nmRugiLaba);
}

QString TFPrintRinRugiLabaBulananKonsolidasi::periodText(const QDate &from, const QDate &to) const
{
    return u"Periode "_s + report::formatValue(from, u"dd-mm-yyyy"_s) + u"  s/d  "_s
           + report::formatValue(to, u"dd-mm-yyyy"_s);
}

void registerConsolidationForms()
{
    // The mapping form is registered as a child window and the statements as modal ones. The texts
    // are the keys the forms are registered under, so renaming one means changing whatever opens
    // the form by that name.
    app::FormRegistry::addChild<TfMasterPerkiraanKonsolidasi>(u"TfMasterPerkiraanKonsolidasi"_s);
    app::FormRegistry::addModalWindow<TFPrintNeracaKonsolidasi>(u"TFPrintNeracaKonsolidasi"_s);
    app::FormRegistry::addModalWindow<TFPrintRinRugiLabaKonsolidasi>(u"TFPrintRinRugiLabaKonsolidasi"_s);
    app::FormRegistry::addModalWindow<TFPrintRinRugiLabaBulananKonsolidasi>(u"TFPrintRinRugiLabaBulananKonsolidasi"_s);
}

} // namespace statements
