/*
 * Produces the subsidiary ledger: the journal lines of an account range with running balances, for
 * the grid, the printed report, a workbook and a "#" text file. The form turns its boxes into a
 * filter, refreshes the opening balances and calls readSubsidiaryLedger(), which reads accounts,
 * lines and chart separately and joins them in memory. LedgerRows orders the rows with the
 * comparator given to it, and a prepare step then works out the running figures row by row. The
 * outputs share the form's QMaster, so a display has to be opened before the exports do anything.
 */
#include "statements/BukuBesarFilter.h"

#include "app/Dmodul.h"
#include "app/Utama.h"
#include "app/MainFields.h"
#include "app/Umum.h"
#include "ledger/JournalStore.h"
#include "output/HashFile.h"
#include "output/ReportFilter.h"
#include "output/ZoralExport.h"
#include "platform/db/CellText.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridFilter.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Layout.h"
#include "statements/LedgerCommon.h"
#include "statements/LedgerFilters.h"
#include "statements/StatementForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace statements {

namespace {

// One table ties each box to its member of the filter struct. The form uses it to create the
// boxes, to place them and to read them back, so a new filter is added here once. It is built on
// first use.
const output::ReportFilter<TFPrintBukuBesarFilter, SubsidiaryLedgerFilter> &filters()
{
    using W = TFPrintBukuBesarFilter;
    using F = SubsidiaryLedgerFilter;
    static const output::ReportFilter<W, F> d =
        ledgerFilters<W, F>()
            .choice(u"Divisi"_s, u"dbdivisi"_s, &W::dbdivisi, &F::division).wide(20).trimmed()
            .check(u"Tampilkan Semua"_s, u"CbDebetKredit"_s, &W::CbDebetKredit, &F::all).sameRow();
    return d;
}

// A text as the server's collation orders it: letters in either case alike
// and trailing blanks left out (the document numbers of a day's lines).
int compareText(QByteArrayView a, QByteArrayView b)
{
    // Trailing blanks go first, so "A1 " equals "a1". The views are shortened, not the data behind
    // them.
    while (!a.isEmpty() && a.back() == ' ')
        a.chop(1);
    while (!b.isEmpty() && b.back() == ' ')
        b.chop(1);
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values, which a plain char holding a non-ASCII byte can give.
        const int x = std::toupper(static_cast<unsigned char>(a[i]));
        const int y = std::toupper(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With the common part equal, the shorter text comes first: "JU1" before "JU10".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// A date or date-time as the server sends it ("2024-03-01 08:15:00") as a
// number of its digits, which sort as the text does; NULL -1, before all.
qint64 timeKey(QByteArrayView text)
{
    if (text.isNull())
        return -1;
    // "2024-03-01 08:15:00" becomes 20240301081500, which fits easily in 64 bits. Keys compare
    // properly only between texts of the same form: a bare date gives 8 digits and would sort
    // before any date with a time.
    qint64 key = 0;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            key = key * 10 + (c - '0');
    return key;
}

// The columns of the lines' statement.
enum LineColumn { lKode, lTanggal, lNoBukti, lSandi, lNobuktiRtl, lKeterangan, lDebet, lKredit, lRowId, lTglEdit,
                  lJenis, lLawan, lDivisi };

// The account of a row's paired line (column `column` of the rows'
// statement) as "code : name", the name from `chart` (code, name); NULL
// without a paired line. Worked out when a cell is read, so a display of
// 200,000 lines names only the rows on screen.
std::function<QVariant(int)> pairedAccount(const LedgerRows *rows, int column, std::shared_ptr<const db::Query> chart)
{
    // Maps each account key to its row in the chart, so naming a cell takes one hash lookup
    // instead of a search. The chart therefore has to be open already. If a key occurs twice, the
    // later row wins.
    auto nameAt = std::make_shared<QHash<QByteArray, int>>();
    nameAt->reserve(chart->recordCount());
    for (int r = 0; r < chart->recordCount(); ++r)
        nameAt->insert(accountKey(chart->raw(r, 0)), r);
    // The returned function shares ownership of the chart and the map but holds a bare pointer to
    // the rows, so the LedgerRows object has to outlive it and stay at its address.
    return [rows, column, chart, nameAt](int row) {
        // A negative line means the row stands for an account without a line, so there is no
        // paired account to show.
        const int line = rows->rowOf(row);
        const QByteArrayView code = line < 0 ? QByteArrayView() : rows->rows().raw(line, column);
        if (code.isNull())
            return QVariant();
        // A code missing from the chart still shows, with an empty name: "101 : ".
        const int at = nameAt->value(accountKey(code), -1);
        return QVariant(QString::fromUtf8(code) + u" : "_s + (at < 0 ? QString() : chart->cell(at, 1).toString()));
    };
}

} // namespace

const QStringList &subsidiaryLedgerFields()
{
    // The same names in the same order as the columns given to load() in readSubsidiaryLedger();
    // change both together.
    static const QStringList fields{
        u"kode_perk"_s, u"tanggal"_s,   u"no_bukti"_s,  u"sandi_trans_id"_s, u"nobukti_rtl"_s, u"keterangan"_s,
        u"debet"_s,     u"kredit"_s,    u"saldo"_s,     u"nama_perk"_s,      u"norek_simp"_s,  u"norek_pinj"_s,
        u"norek_dep"_s, u"row_id"_s,    u"dk"_s,        u"saldo_kemarin"_s,  u"KetA"_s,        u"KetB"_s,
        u"tDebet"_s,    u"tKredit"_s,   u"xDebet"_s,    u"xKredit"_s,        u"xSaldo"_s,      u"PerkLawan"_s,
        u"Divisi"_s};
    return fields;
}

// Gathers the conditions, reads accounts, lines and chart, then hands everything to `into` with a
// comparator and a step that fills the running figures. The opening balances have to be refreshed
// beforehand on the same connection, as openResults() does.
void readSubsidiaryLedger(db::Connection &connection, const SubsidiaryLedgerFilter &f, LedgerRows &into)
{
    // The lines of `tjurnal` (a header validated in the period), read from
    // the lines' date index, which holds every column of the line read here,
    // with no sort and no work table on the server: each header found by
    // its key beside them, and the account of the line paired with it in its
    // journal (1 with 2, 3 with 4, ...) from the same index, where the lines
    // of a journal lie side by side. The rows put them in account order; the
    // paired account's name is looked up here, in the chart of the lines'
    // year (the range lies in one year).
    output::ReportConditions lines;
    // Both the line's date and the header's date have to lie in the period. The join also asks
    // that the header was validated on the line's date, so a line whose header is not validated
    // drops out.
    lines.add(u"d.Tanggal BETWEEN :TglAwal AND :TglAkhir AND m.Tanggal BETWEEN :TglAwal AND :TglAkhir"_s,
              {{u"TglAwal"_s, f.from}, {u"TglAkhir"_s, f.to}});
    lines.add(u"d.Kode_perk BETWEEN :Perk1 AND :Perk2"_s, {{u"Perk1"_s, f.perk1}, {u"Perk2"_s, f.perk2}});
    lines.equalIfGiven(u"m.`User`"_s, u"Login"_s, f.user.trimmed());
    lines.equalIfGiven(u"d.Divisi"_s, u"Divisi"_s, f.division.trimmed());
    if (!f.all)
        lines.add(u"(d.Debet > 0 OR d.Kredit > 0)"_s);
    // The SELECT list has to keep the order of LineColumn, because cells are read by position. The
    // conditions collected so far are appended after WHERE TRUE, so they have to be added before
    // this assignment. STRAIGHT_JOIN makes the server read the lines first and look up each header
    // from them. For the pair, Row_id 3 looks for 4 and 4 looks for 3; the left join keeps a line
    // that has no partner.
    lines.sql = u"SELECT STRAIGHT_JOIN d.Kode_perk, m.Tanggal AS tanggal, m.No_bukti AS no_bukti,"
                u" m.Sandi_Trans_Id AS sandi_trans_id, m.Nobukti_Rtl AS nobukti_rtl, m.Keterangan AS keterangan,"
                u" d.Debet AS debet, d.Kredit AS kredit, d.Row_id AS row_id, m.Tgl_Edit AS tgl_edit, m.Jns_jurnal,"
                u" p.Kode_perk AS lawan, d.Divisi"
                u" FROM tjurnal_d d FORCE INDEX (ix_tjurnal_d_tanggal) JOIN tjurnal_m m"
                u" ON m.Jns_jurnal = d.Jns_jurnal AND m.No_bukti = d.No_bukti AND m.Tgl_validasi = d.Tanggal"
                u" LEFT JOIN tjurnal_d p FORCE INDEX (ix_tjurnal_d_tanggal) ON p.Tanggal = d.Tanggal"
                u" AND p.Jns_jurnal = d.Jns_jurnal AND p.No_bukti = d.No_bukti"
                u" AND p.Row_id = IF(d.Row_id % 2 = 1, d.Row_id + 1, d.Row_id - 1) WHERE TRUE"_s
                + lines.sql;
    auto chart = std::make_shared<db::Query>(
        connection, u"SELECT Kode_perk, Nama_perk FROM mperkiraan WHERE Tahun = :Tahun"_s);
    chart->bind(u"Tahun"_s, f.from.year());

    auto accountRows = readLedgerAccounts(connection, f.perk1, f.perk2);
    auto lineRows = std::make_unique<db::Query>(connection);
    lines.reopen(*lineRows);
    // The chart has to be open before pairedAccount() is called below, since that indexes its rows
    // at once.
    chart->open();

    // The running figures of each row, filled below once the rows are in
    // their order; `KetA`/`KetB` follow from the row's place.
    struct Figures {
        std::vector<db::Currency> saldo, tDebet, tKredit, xDebet, xKredit, xSaldo;
    };
    // Shared, because the column functions outlive this call while the vectors are filled later,
    // by prepare. They read the vectors by display row, so a cell can be read only after prepare
    // has run.
    auto figures = std::make_shared<Figures>();
    using C = LedgerRows::Column;
    const auto figure = [figures](std::vector<db::Currency> Figures::*column) {
        return [figures, column](int row) { return QVariant::fromValue(((*figures).*column)[size_t(row)]); };
    };
    const auto none = [](int) { return QVariant(); };
    const LedgerRows *rows = &into;
    const C::From A = C::From::Account, R = C::From::Row, O = C::From::Own;
    const db::FieldType money = db::FieldType::Currency, text = db::FieldType::String;
    // An account's lines in date, entry time and journal-number order: each
    // line's sort values read once.
    struct Order {
        qint64 tanggal, tglEdit;
        QByteArrayView noBukti, jenis;
        qint64 rowId;
    };
    // The views in `order` point into the cells of lineRows. Moving the unique_ptr into load()
    // leaves the query itself where it is, so they stay valid.
    std::vector<Order> order(size_t(lineRows->recordCount()));
    for (int r = 0; r < lineRows->recordCount(); ++r)
        order[size_t(r)] = {timeKey(lineRows->raw(r, lTanggal)), timeKey(lineRows->raw(r, lTglEdit)),
                            lineRows->raw(r, lNoBukti), lineRows->raw(r, lJenis),
                            db::integerCell(lineRows->raw(r, lRowId)).value_or(0)};
    // Captures `order` by reference, so it can be used only until this function returns.
    const auto less = [&order](int a, int b) {
        const Order &x = order[size_t(a)], &y = order[size_t(b)];
        if (x.tanggal != y.tanggal)
            return x.tanggal < y.tanggal;
        if (x.tglEdit != y.tglEdit)
            return x.tglEdit < y.tglEdit;
        if (const int c = compareText(x.noBukti, y.noBukti))
            return c < 0;
        if (x.rowId != y.rowId)
            return x.rowId < y.rowId;
        // The journal type is the last tie-break: two journals may use the same document number
        // and row id, and the order should not depend on how the server returned them.
        return compareText(x.jenis, y.jenis) < 0;
    };
    // Walks the rows in display order and restarts at each account. With a debit account opening
    // at 100, a debit of 50 gives saldo 150 and xSaldo 100; a credit of 30 after it gives saldo
    // 120, tDebet 50, tKredit 30, xDebet 50, xKredit 0 and xSaldo 150. It relies on the rows being
    // sorted already, since each figure builds on the row before.
    const auto prepare = [&into, figures] {
        // The running figures: from the account's opening balance (to the
        // cent), each line's amounts to the cent by the account's side.
        const int n = into.recordCount();
        for (auto *column : {&figures->saldo, &figures->tDebet, &figures->tKredit, &figures->xDebet, &figures->xKredit,
                             &figures->xSaldo})
            column->resize(size_t(n));
        const db::Query &a = into.accounts();
        const db::Query &l = into.rows();
        const auto amount = [](QByteArrayView cell) { return db::amountCell(cell).value_or(db::Currency()); };
        const auto cents = [](db::Currency c) { return c.rounded(2, db::RoundMode::HalfAwayFromZero); };
        db::Currency saldo, tDebet, tKredit;
        bool debitSide = true;
        for (int row = 0; row < n; ++row) {
            if (into.startsAccount(row)) {
                const int account = into.accountOf(row);
                // Columns 2 and 3 of the account rows are the side and the opening balance, the
                // same positions that `dk` and `saldo_kemarin` use below.
                saldo = cents(amount(a.raw(account, 3)));
                tDebet = tKredit = db::Currency();
                const QByteArrayView dk = a.raw(account, 2);
                // "D" in either case makes a debit account; any other value, NULL included, is
                // treated as a credit account, where credits raise the balance.
                debitSide = !dk.isNull() && compareText(dk, "D") == 0;
            }
            const int line = into.rowOf(row);
            // A row without a line counts as zero on both sides, so its saldo is simply the
            // opening balance.
            const db::Currency debet = line < 0 ? db::Currency() : amount(l.raw(line, lDebet));
            const db::Currency kredit = line < 0 ? db::Currency() : amount(l.raw(line, lKredit));
            const db::Currency change = debitSide ? cents(debet) - cents(kredit) : cents(kredit) - cents(debet);
            saldo += change;
            tDebet += debet;
            tKredit += kredit;
            figures->saldo[size_t(row)] = saldo;
            figures->tDebet[size_t(row)] = tDebet;
            figures->tKredit[size_t(row)] = tKredit;
            // The figures before the line are found by taking the line off again, so on an
            // account's first row xDebet and xKredit are 0 and xSaldo is the opening balance.
            figures->xDebet[size_t(row)] = tDebet - debet;
            figures->xKredit[size_t(row)] = tKredit - kredit;
            figures->xSaldo[size_t(row)] = saldo - change;
        }
    };
    // The third argument is true when everything is asked for and no division is chosen; a
    // division of blanks counts as none. In the column table the number is a position in the
    // account rows for A and in the line rows for R, while O columns are worked out by their
    // function and ignore it.
    into.load(std::move(accountRows), std::move(lineRows), f.all && f.division.trimmed().isEmpty(),
              {{u"kode_perk"_s, A, 0},
               {u"tanggal"_s, R, lTanggal},
               {u"no_bukti"_s, R, lNoBukti},
               {u"sandi_trans_id"_s, R, lSandi},
               {u"nobukti_rtl"_s, R, lNobuktiRtl},
               {u"keterangan"_s, R, lKeterangan},
               {u"debet"_s, R, lDebet},
               {u"kredit"_s, R, lKredit},
               {u"saldo"_s, O, 0, money, figure(&Figures::saldo)},
               {u"nama_perk"_s, A, 1},
               {u"norek_simp"_s, O, 0, text, none},
               {u"norek_pinj"_s, O, 0, text, none},
               {u"norek_dep"_s, O, 0, text, none},
               {u"row_id"_s, R, lRowId},
               {u"dk"_s, A, 2},
               {u"saldo_kemarin"_s, A, 3},
               {u"KetA"_s, O, 0, text,
                [rows](int row) { return QVariant(rows->startsAccount(row) ? u"Saldo Awal"_s : u"Pemindahkan"_s); }},
               {u"KetB"_s, O, 0, text,
                [rows](int row) { return QVariant(rows->startsAccount(row) ? QString(u""_s) : u"Dipindahkan"_s); }},
               {u"tDebet"_s, O, 0, money, figure(&Figures::tDebet)},
               {u"tKredit"_s, O, 0, money, figure(&Figures::tKredit)},
               {u"xDebet"_s, O, 0, money, figure(&Figures::xDebet)},
               {u"xKredit"_s, O, 0, money, figure(&Figures::xKredit)},
               {u"xSaldo"_s, O, 0, money, figure(&Figures::xSaldo)},
               {u"PerkLawan"_s, O, 0, text, pairedAccount(rows, lLawan, std::move(chart))},
               {u"Divisi"_s, R, lDivisi}}, less, prepare);
}

QString subsidiaryLedgerFile(db::Dataset &rows, const QString &fieldList, QString *refusal)
{
    // An empty list selects every field. Otherwise names match in either case, unknown ones are
    // passed over as long as one matches, and the output keeps the order of the rows, not of the
    // list.
    const QStringList named = output::fieldListNames(fieldList);
    QStringList fields;
    for (int i = 0; i < rows.fieldCount(); ++i)
        if (named.isEmpty() || named.contains(rows.fieldName(i), Qt::CaseInsensitive))
            fields << rows.fieldName(i);
    if (fields.isEmpty()) {
        // The caller may pass a null `refusal`; the empty result is then the one sign of failure.
        if (refusal)
            *refusal = u"Field %1 tidak ada di Buku Besar Pembantu ..!"_s.arg(named.join(u", "_s));
        return {};
    }
    // The amounts are written rounded to hundreds, as this file always was.
    const auto value = [](const QVariant &v, db::FieldType type) {
        if (!v.isNull() && (type == db::FieldType::Currency || type == db::FieldType::Float)) {
            // Halves round away from zero: 1,250 is written as 1,300.00, 1,249 as 1,200.00 and 49
            // as 0.00. NULL amounts and other types skip this and go to hashFileValue().
            const double hundreds = std::round(db::values::toFloat(v) / 100.0) * 100.0;
            return report::formatValue(QVariant(hundreds), u"#,##0.00"_s);
        }
        return output::hashFileValue(v, type);
    };
    // The first field, kode_perk, is passed separately from the chosen fields, so it has to stay
    // first in the rows.
    return output::hashFileText(rows, fields, rows.fieldName(0), value);
}

TFPrintBukuBesarFilter::TFPrintBukuBesarFilter(QWidget *parent)
    : output::ReportForm(parent, u"FPrintBukuBesarFilter"_s, u"Buku Besar Pembantu"_s, output::PeriodRule::Required)
{
    setPajakLock(kPajakRefusal);
    // Creates the filter boxes, CbDebetKredit among them, so it has to come before the lines that
    // use them.
    filters().create(*this);
    CbDebetKredit->setChecked(true);
    Report r;
    r.layout = u"LapBukuBesarFilter"_s;
    r.programReportFolder = true;
    r.exporter = [this] { exportWorkbook(); };
    // The print and design buttons below need this number, so the report is registered first.
    m_report = addReport(r);
    btnCetak = addPrintButton(u"F9 - Cetak"_s, u"btnCetak"_s, m_report);
    btnExport = addButton(u"Export Excel"_s, u"btnExport"_s, [this] { btnExportClick(); });
    addDesignButton(u"&Design"_s, u"btnDesign"_s, m_report);
    // "Display" takes no Alt key: Alt+D is "&Design"'s.
    keluarButtons();
    grid = ui::make<ui::DbGrid>(this, u"grid"_s);
    grid->setDataset(&QMaster);
    const QString amount = u"#,##0.00;(#,##0.00)"_s;
    grid->setColumns({{u"kode_perk"_s, u"KODE PERK"_s, 10},
                      {u"PerkLawan"_s, u"PERK_LAWAN"_s, 26},
                      {u"tanggal"_s, u"TANGGAL"_s, 10, u"dd/mm/yyyy"_s},
                      {u"no_bukti"_s, u"NO BUKTI"_s, 14},
                      {u"sandi_trans_id"_s, u"TRANS"_s, 5},
                      {u"nobukti_rtl"_s, u"NOMOR"_s, 12},
                      {u"keterangan"_s, u"KETERANGAN"_s, 30},
                      {u"debet"_s, u"DEBET"_s, 15, amount},
                      {u"kredit"_s, u"KREDIT"_s, 15, amount},
                      {u"saldo"_s, u"SALDO"_s, 16, amount},
                      {u"Divisi"_s, u"DIVISI"_s, 12}});
    lblJumlah = ui::make<QLabel>(this, u"lblJumlah"_s);
    btnCari = ui::make<QPushButton>(this, u"btnCari"_s);
    btnCari->setText(u"&Filter"_s);
    connect(btnCari, &QPushButton::clicked, this, [this] { ui::GridFilterDialog::run(grid, this); });
    // Filtering changes how many rows are on screen, so the count is renewed, but not while no
    // display is open, when the label should stay empty.
    connect(grid, &ui::DbGrid::rowFilterChanged, this, [this] {
        if (isDisplayed())
            showCount();
    });
    ui::FieldGrid rows;
    rows.row(u"Tanggal Awal"_s, {dtAwal, lblSd, dtAkhir});
    filters().place(*this, rows);
    auto *filterRows = new QVBoxLayout;
    filterRows->addLayout(rows.layout());
    QHBoxLayout *below = ui::buttonBar({btnCari});
    below->insertWidget(1, lblJumlah);
    filterRows->addLayout(below);
    finishLayout(filterRows, {grid});
}

TFPrintBukuBesarFilter::~TFPrintBukuBesarFilter()
{
    // QMaster is a member and is destroyed before the base class deletes the child widgets, so the
    // grid has to let go of it first. The status panel belongs to the main window and would
    // otherwise keep the old count.
    grid->setDataset(nullptr);
    app::setMainStatusText(kCountPanel, {});
}

void TFPrintBukuBesarFilter::showCount()
{
    const QString text = u"Jumlah Tampil: "_s + QString::number(grid->shownRowCount());
    lblJumlah->setText(text);
    app::setMainStatusText(kCountPanel, text);
}

void TFPrintBukuBesarFilter::FormShow()
{
    dtAwal->setValue(workDate());
    dtAkhir->setValue(workDate());
    db::Connection &c = app::Dmodul->dbMydac;
    fillLedgerBoxes(dbPerk1, dbPerk2, dbUser, c, workDate().year());
    // Cleared first so that showing the form again does not list the divisions twice. The blank
    // entry added next stands for every division.
    dbdivisi->clear();
    dbdivisi->addItem(QString());
    for (const ledger::Division &d : ledger::JournalStore(c).divisions())
        dbdivisi->addItem(d.name);
    dtAwal->setFocus();
}

// Checks the range before touching the database, then refreshes the opening balances, reads the
// rows and commits, in that order. A refused range leaves the display empty.
void TFPrintBukuBesarFilter::openResults()
{
    closeResults(); // a refused display shows nothing of the last one
    SubsidiaryLedgerFilter f = filters().read(*this);
    f.from = dtAwal->value();
    f.to = dtAkhir->value();
    if (const QString refusal = ledgerRangeRefusal(f.perk1, f.perk2, f.from, f.to); !refusal.isEmpty()) {
        ui::Dialogs::warning(refusal);
        return refuseResults();
    }
    // The opening balances are filled and read in one transaction: another
    // user's refill of the shared work table waits for this one.
    db::Connection &c = app::Dmodul->dbMydac;
    db::Transaction tx(c);
    // Has to run before the read, which takes each account's opening balance from what this call
    // has filled.
    app::HitungSaldoBukuBesar(f.from.toString(u"yyyy-MM-dd"_s), f.perk1, f.perk2);
    readSubsidiaryLedger(c, f, QMaster);
    // Committed after the read, so the balances cannot be replaced between filling and reading
    // them.
    tx.commit();
    grid->setRowFilter({}); // a new display shows all its rows
    showCount();
    grid->setFocus();
}

// Empties the three places that show a display: the rows, the label and the main window's status
// panel. openResults() calls it first as well.
void TFPrintBukuBesarFilter::closeResults()
{
    QMaster.clear();
    lblJumlah->clear();
    app::setMainStatusText(kCountPanel, {});
}

// The report prints from the same rows as the grid. The signatory is read from the database each
// time, so a change there shows on the next print without reopening the form.
void TFPrintBukuBesarFilter::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, QMaster);
    const Signatory s = readSignatory(app::Dmodul->dbMydac, SignatoryKind::Jurnal);
    data.setParameter(u"AlamatPerusahaan"_s, app::mainFields().AlamatPerusahaan);
    data.setParameter(u"KotaPerusahaan"_s, app::mainFields().KotaPerusahaan);
    data.setParameter(u"KotaTdtgn"_s, s.kota + u", "_s + longDate(workDate()));
    data.setParameter(u"JabatanTdtgn"_s, s.jabatan);
    data.setParameter(u"NamaTdtgn"_s, s.nama);
}

QString TFPrintBukuBesarFilter::periodText(const QDate &from, const QDate &to) const
{
    return ledgerPeriodText(from, to);
}

void TFPrintBukuBesarFilter::exportWorkbook()
{
    if (!isDisplayed())
        return;
    // The names follow the grid's columns in the same order; a column added to the grid has to be
    // added here too if the workbook should have it.
    auto exporter = output::TZoralExport::CreateFields(
        QMaster, QChar(), u"Kode_Perk,PerkLawan, Tanggal, No_Bukti, sandi_trans_id, Nobukti_Rtl, Keterangan,"
                          u" Debet,Kredit, Saldo, Divisi"_s);
    exporter->FreezeHeader = true;
    exporter->Execute();
}

void TFPrintBukuBesarFilter::btnExportClick()
{
    if (!isDisplayed())
        return;
    QString refusal;
    // The text is built before the user is asked for a file name, so a field list that matches
    // nothing is reported first and no file is created.
    const QString text = subsidiaryLedgerFile(QMaster, app::mainFields().LapBeliExportField, &refusal);
    if (!refusal.isEmpty())
        return ui::Dialogs::warning(refusal);
    QString path = ui::Dialogs::saveFileName(u"Export Excel"_s, {}, u"CSV Comma Delimited File (*.csv)"_s);
    // An empty path means the user cancelled, which ends the export without a message.
    if (path.isEmpty())
        return;
    // The ending is matched in either case, so "buku.CSV" stays as typed and "buku" becomes
    // "buku.csv".
    if (!path.endsWith(u".csv"_s, Qt::CaseInsensitive))
        path += u".csv"_s;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return ui::Dialogs::warning(u"File "_s + path + u" tidak dapat ditulis ..!"_s);
    file.write(text.toUtf8());
}

} // namespace statements
