/*
 * Computes the financial statements and leaves each one as rows in memory tables for printing and
 * export. A run reads the company settings and gives back a refusal text before anything is
 * written when an input is missing. Otherwise it opens a transaction, has the balances computed at
 * the date, reads the chart of accounts with them, fills a work table and reads that back in print
 * order. The balances belong to the database session, so their calculation has to come before the
 * chart is read. The two store functions open no transaction themselves and count on the caller's.
 */
#include "statements/StatementStore.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/db/Values.h"

#include <QFile>
#include <QHash>
#include <QStringConverter>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace statements {

namespace {

// Both sides of the balance sheet share one row type and one column list; they differ in the table
// name and in the width of Nama_perk, 30 characters for the assets and 60 for the liabilities.
// Callers pass one of the two table names exactly, since every name but LapNeracaA selects the
// liabilities.
const db::RecordTable<SheetLine> &sheetColumn(const QString &name)
{
    using C = db::MappedColumn<SheetLine>;
    static const auto columns = [](const QString &table, int nameSize) {
        return db::RecordTable<SheetLine>(table, {C(u"Row_id"_s, &SheetLine::row), C(u"No"_s, &SheetLine::no, 5),
                                                  C(u"Nama_perk"_s, &SheetLine::nama, nameSize),
                                                  C(u"Kode_perk"_s, &SheetLine::kode, 10),
                                                  C(u"jumlah"_s, &SheetLine::jumlah, 30)});
    };
    static const db::RecordTable<SheetLine> a = columns(u"LapNeracaA"_s, 30);
    static const db::RecordTable<SheetLine> p = columns(u"LapNeracaP"_s, 60);
    return name == u"LapNeracaA" ? a : p;
}
const db::Table &LapNeracaA() { return sheetColumn(u"LapNeracaA"_s); }
const db::Table &LapNeracaP() { return sheetColumn(u"LapNeracaP"_s); }
VELMORA_TABLE(LapNeracaA);
VELMORA_TABLE(LapNeracaP);

// An amount of the statement as it is printed; empty where the row has none.
db::MappedColumn<ProfitRow> printedAmount(const QString &name, std::optional<db::Currency> ProfitRow::*member)
{
    db::MappedColumn<ProfitRow> c(name, db::FieldType::String, 30);
    // Only an absent amount becomes an empty text; an amount of zero is present and still goes
    // through FormatAmount, so the two stay apart in the print. The member pointer is captured by
    // value because the getter outlives this call inside the column list.
    c.get = [member](const ProfitRow &r) { return r.*member ? app::FormatAmount(1, *(r.*member)) : QString(); };
    return c;
}

// Row_id is a text column here, so a plain ORDER BY would put "10" before "2";
// runProfitStatement() casts it to a number when it reads the rows back.
VELMORA_RECORD_TABLE(LapRugiLaba, ProfitRow, u"laprugilaba"_s, {
    {u"Kelompok"_s, &ProfitRow::kelompok},
    {u"Row_id"_s, db::FieldType::String, &ProfitRow::rowId, 10},
    {u"Uraian"_s, &ProfitRow::uraian, 80},
    {u"perk1"_s, &ProfitRow::perk1, 15},
    {u"perk2"_s, &ProfitRow::perk2, 15},
    {u"kode"_s, &ProfitRow::kode, 3},
    printedAmount(u"jumlah1"_s, &ProfitRow::jumlah1),
    printedAmount(u"jumlah2"_s, &ProfitRow::jumlah2),
});

// The amounts are stored as printed text of up to 30 characters, which is why the export of this
// table has to turn them back into numbers with amountOf(). The section totals live in the same
// table under Row_id 999.
VELMORA_RECORD_TABLE(LapRincianRugiLaba, DetailLine, u"LapRincianRugiLaba"_s, {
    Mapped(u"Jenis"_s, &DetailLine::jenis, 15),
    Mapped(u"Row_id"_s, &DetailLine::row),
    Mapped(u"Kode_perk"_s, &DetailLine::kode, 10),
    Mapped(u"Nama_perk"_s, &DetailLine::nama, 60),
    Mapped(u"jumlah"_s, &DetailLine::jumlah, 30),
    Mapped(u"tot_jumlah"_s, &DetailLine::totJumlah, 30),
});

db::Connection &branch()
{
    return app::Dmodul->dbMydac;
}

QString isoDate(const QDate &date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

// Runs one SELECT and loads its whole result into the memory table, so the rows stay available
// after the work table is made afresh by a later run.
void readInto(db::Connection &c, const QString &sql, const QVariantMap &values, db::MemTable &into)
{
    db::Query q(c, sql);
    q.bind(values);
    q.open();
    into.loadFrom(q);
}

// The chart with the balances of the session's last balance run as its
// column Saldo (NULL where the run gave none), read as a table.
const QString kChartWithBalances =
    u"(SELECT m.Tahun, m.Kode_perk, m.Nama_perk, m.Neraca, m.Sub, m.DK, b.saldo AS Saldo "
    u"FROM mperkiraan m LEFT JOIN saldoperkiraan b ON b.kode_perk = m.Kode_perk)"_s;

// The accounts of a year in code order, with their balances.
std::vector<ChartRow> chartOf(db::Connection &c, int year, const QString &condition = {})
{
    db::Query q(c, u"SELECT Kode_perk, Nama_perk, Neraca, Sub, DK, Saldo FROM %1 c WHERE Tahun = :Tahun"_s.arg(
                       kChartWithBalances)
                       + condition + u" ORDER BY Kode_perk"_s);
    // The condition is appended after the WHERE clause, so it must be empty or start with " AND",
    // and it may use the columns of the derived table c, Saldo included. An account without a
    // balance is still returned, because the chart is outer-joined to the balances.
    q.bind(u"Tahun"_s, year);
    q.open();
    return readChartRows(q, true);
}

QString missingSetting(const QString &caption)
{
    return u"%1 belum diisi di Konfigurasi ..!"_s.arg(caption);
}

// An amount text of the work tables as a number: "(1.234,50)" is -1234.5,
// "-  " and an empty text 0.
QString amountOf(const QString &column)
{
    // The order of the replacements matters: the thousands dots go first and only then does the
    // comma become the decimal point. The other way round, "1.234,50" would lose its decimal point
    // and read as 123450. The opening bracket becomes the minus sign and the closing one is
    // dropped; the blank and "-" cases are caught before, since they hold no digits to cast.
    return u"CAST(REPLACE(REPLACE(REPLACE(REPLACE(IF(TRIM(IFNULL(%1, '')) IN ('', '-'), '0', TRIM(%1)), '.', ''), "
           u"',', '.'), '(', '-'), ')', '') AS DECIMAL(15,2))"_s
        .arg(column);
}

// What a run needs from the company row. Each run lists just its own needs, so an empty tax
// account stops the detailed profit and loss but not a balance sheet.
enum class Need { RetainedEarnings, CurrentResult, TaxAccount, MainLength, SubLength };

// Why a run of `year` cannot start: no chart of the year, or a value of the
// company row it needs left empty; empty when it can.
QString inputRefusal(db::Connection &c, int year, const CompanySettings &s, std::initializer_list<Need> needs)
{
    // The missing chart is reported ahead of any missing setting. After it the needs are tested in
    // the order the caller lists them, and the first one that fails gives the message, so the user
    // sees one problem at a time.
    const QString chart = chartRefusal(c, year);
    if (!chart.isEmpty())
        return chart;
    for (Need n : needs) {
        switch (n) {
        case Need::RetainedEarnings:
            if (s.retainedEarnings.isEmpty())
                return missingSetting(u"Perkiraan Laba Rugi Tahun Lalu"_s);
            break;
        case Need::CurrentResult:
            if (s.currentResult.isEmpty())
                return missingSetting(u"Perkiraan Laba Rugi Tahun Berjalan"_s);
            break;
        case Need::TaxAccount:
            if (s.taxAccount.isEmpty())
                return missingSetting(u"Perkiraan Taksiran Pajak"_s);
            break;
        case Need::MainLength:
        case Need::SubLength:
            // A code length of zero or less counts as not filled in, because account codes are cut
            // to these lengths. Both lengths share one message.
            if ((n == Need::MainLength ? s.mainLength : s.subLength) <= 0)
                return missingSetting(u"Panjang Kode Perkiraan"_s);
            break;
        }
    }
    return {};
}

} // namespace

std::vector<ChartRow> readChartRows(const db::Dataset &q, bool floatBalances)
{
    // Two mappings that differ only in how Saldo is read: the float variant replaces the setter so
    // that the value passes through a double and is rounded into a Currency, while the other takes
    // the amount as the column's default mapping gives it.
    static const auto chart = [](bool floats) {
        db::MappedColumn<ChartRow> saldo(u"Saldo"_s, &ChartRow::saldo);
        if (floats)
            saldo.set = [](ChartRow &r, const QVariant &v) { r.saldo = db::Currency::fromDouble(db::values::toFloat(v)); };
        return db::Mapping<ChartRow>({
            {u"Kode_perk"_s, &ChartRow::kode},
            {u"Nama_perk"_s, &ChartRow::nama},
            {u"Neraca"_s, &ChartRow::level},
            {u"Sub"_s, &ChartRow::sub},
            {u"DK"_s, &ChartRow::dk},
            saldo,
        });
    };
    // Built once and shared by later calls; the flag merely picks between them.
    static const db::Mapping<ChartRow> floatChart = chart(true), amountChart = chart(false);
    std::vector<ChartRow> rows = (floatBalances ? floatChart : amountChart).readAll(q);
    // Sub is trimmed here, for both kinds of chart, so the statement builders can compare it
    // without regard to padding.
    for (ChartRow &r : rows)
        r.sub = r.sub.trimmed();
    return rows;
}

// Reads the one configuration row with id 1. It gives no error when the row is missing; the checks
// in inputRefusal() turn the empty values into a message.
CompanySettings readCompanySettings(db::Connection &connection)
{
    db::Query q(connection, u"SELECT PerkiraanSHUThnLalu, PerkiraanSHUThnBerjalan, PerkiraanTaksiranPajak, "
                            u"PanjangKodePerk, PanjangSubKodePerk, Kotatdtgn, NmNeraca, JbtNeraca, NmRugiLaba, "
                            u"JbtRugiLaba FROM mKonfigurasi WHERE idKonfigurasi = 1"_s);
    q.open();
    static const db::Mapping<CompanySettings> settings({
        {u"PerkiraanSHUThnLalu"_s, &CompanySettings::retainedEarnings},
        {u"PerkiraanSHUThnBerjalan"_s, &CompanySettings::currentResult},
        {u"PerkiraanTaksiranPajak"_s, &CompanySettings::taxAccount},
        {u"PanjangKodePerk"_s, &CompanySettings::mainLength},
        {u"PanjangSubKodePerk"_s, &CompanySettings::subLength},
        {u"Kotatdtgn"_s, &CompanySettings::kota},
        {u"NmNeraca"_s, &CompanySettings::nmNeraca},
        {u"JbtNeraca"_s, &CompanySettings::jbtNeraca},
        {u"NmRugiLaba"_s, &CompanySettings::nmRugiLaba},
        {u"JbtRugiLaba"_s, &CompanySettings::jbtRugiLaba},
    });
    CompanySettings s;
    // Without the row the settings keep their defaults, empty texts and lengths of 0, and a run
    // then refuses with the first setting on its list.
    if (q.isEmpty())
        return s;
    settings.read(q, s);
    // The account codes are trimmed because they are compared with chart codes and tested for
    // being empty: a code of blanks alone has to count as not filled in.
    for (QString *account : {&s.retainedEarnings, &s.currentResult, &s.taxAccount})
        *account = account->trimmed();
    return s;
}

QString chartRefusal(db::Connection &connection, int year)
{
    // Only the existence of a row matters, so the query stops at the first one.
    db::Query q(connection, u"SELECT 1 FROM mperkiraan WHERE Tahun = :Tahun LIMIT 1"_s);
    q.bind(u"Tahun"_s, year);
    q.open();
    return q.isEmpty() ? u"Belum ada data saldo awal tahun %1"_s.arg(year) : QString();
}

// --- balance sheet ------------------------------------------------------------

BalanceSheetRun runBalanceSheet(const QDate &date, db::MemTable &print, db::MemTable &exported)
{
    db::Connection &c = branch();
    BalanceSheetRun run;
    const CompanySettings s = readCompanySettings(c);
    // The sheet stays unbuilt when this refuses, so callers must look at the refusal before they
    // use the labels or totals of the run.
    run.refusal = inputRefusal(c, date.year(), s, {Need::RetainedEarnings, Need::MainLength});
    if (!run.refusal.isEmpty())
        return run;

    // Opened only after the checks. If a statement below throws, commit() is not reached and the
    // balances and the work tables of this run are not kept.
    db::Transaction tx(c);
    // Has to precede chartOf(), which joins the balances of the session's last balance run;
    // without it the sheet would show the figures of an earlier date or none.
    app::HitungSaldoAwal(isoDate(date));
    run.sheet = buildBalanceSheet(chartOf(c, date.year()), {s.retainedEarnings, s.mainLength}, app::yearResult(date.year()));
    storeBalanceSheet(c, run.sheet, print, exported);
    tx.commit();
    return run;
}

void storeBalanceSheet(db::Connection &c, const BalanceSheet &sheet, db::MemTable &print, db::MemTable &exported)
{
    // Both tables are emptied before either is filled, since the read below joins them and a
    // leftover line of one side would appear beside the new lines of the other.
    app::freshWorkTable(c, u"LapNeracaA"_s);
    app::freshWorkTable(c, u"LapNeracaP"_s);
    // Turns all lines of a side into the values of a single INSERT statement, instead of one round
    // trip to the server for each line.
    const auto insert = [&c](const db::RecordTable<SheetLine> &table, const std::vector<SheetLine> &lines) {
        std::vector<db::Table::ValueOf> rows;
        for (const SheetLine &l : lines)
            rows.push_back(table.valuesOf(l));
        c.exec(table.insertSql(c, rows));
    };
    insert(sheetColumn(u"LapNeracaA"_s), sheet.assets);
    insert(sheetColumn(u"LapNeracaP"_s), sheet.liabilities);

    // Either column may be the longer one: its lines stand beside empty ones.
    const QString sideBySide =
        u"SELECT a.Row_id, a.No AS ano, a.Nama_perk AS anama_perk, a.Kode_perk AS akode_perk, %1 AS ajumlah, "
        u"b.No AS bno, b.Nama_perk AS bnama_Perk, b.Kode_perk AS bkodeperk, %2 AS bjumlah "
        u"FROM LapNeracaA a LEFT JOIN LapNeracaP b ON b.Row_id = a.Row_id WHERE a.Row_id <> 999 "
        u"UNION ALL SELECT b.Row_id, a.No, a.Nama_perk, a.Kode_perk, %1, b.No, b.Nama_perk, b.Kode_perk, %2 "
        u"FROM LapNeracaP b LEFT JOIN LapNeracaA a ON a.Row_id = b.Row_id WHERE a.Row_id IS NULL%3 "
        u"ORDER BY Row_id"_s;
    readInto(c, sideBySide.arg(u"a.jumlah"_s, u"b.jumlah"_s, u" AND b.Row_id <> 999"_s), {}, print);
    // The export uses the same query with the amounts cast to numbers and the totals kept: the
    // third placeholder stays empty and the filter of the first half is cut out by its exact text.
    // A change to that WHERE clause in the query must be made in this replace as well, or the
    // asset total would silently drop out.
    readInto(c, sideBySide.arg(amountOf(u"a.jumlah"_s), amountOf(u"b.jumlah"_s), QString())
                    .replace(u"WHERE a.Row_id <> 999 "_s, QString()),
             {}, exported);
}

// --- profit and loss by layout file --------------------------------------------

QString profitLayoutFile()
{
    return app::programFolder() + u"/Report/LapRugiLaba.txt"_s;
}

// Refusals come in a fixed order: an unreadable layout file, then the chart and the code lengths,
// then an error in the layout itself. Only when all of these pass are the balances computed and
// the layout evaluated against them.
ProfitRun runProfitStatement(const QDate &date, const QString &layoutFile, db::MemTable &print)
{
    db::Connection &c = branch();
    ProfitRun run;
    QFile file(layoutFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        run.refusal = u"File format laporan %1 tidak ditemukan ..!"_s.arg(QDir::toNativeSeparators(layoutFile));
        return run;
    }
    QTextStream in(&file);
    // The same encoding in which the layout editor, TFFormatRugiLaba, saves the file.
    in.setEncoding(QStringConverter::Utf8);
    QStringList fileLines;
    while (!in.atEnd())
        fileLines << in.readLine();

    const CompanySettings s = readCompanySettings(c);
    run.refusal = inputRefusal(c, date.year(), s, {Need::MainLength, Need::SubLength});
    // Parsed even if a refusal is already set, so the lengths handed over may be 0 here; the
    // parser's own refusal is taken over only when no earlier one stands.
    const ParsedLayout layout = parseProfitLayout(fileLines, s.mainLength, s.subLength);
    if (run.refusal.isEmpty())
        run.refusal = layout.refusal;
    if (!run.refusal.isEmpty())
        return run;

    db::Transaction tx(c);
    app::HitungSaldoAwal(isoDate(date));
    // Balances by account code for the evaluation. A code that the layout names but the year's
    // chart lacks yields a default Currency from value() and does not stop the run.
    QHash<QString, db::Currency> balances;
    for (const ChartRow &r : chartOf(c, date.year()))
        balances.insert(r.kode, r.saldo);
    const std::vector<ProfitRow> rows = evaluateProfitLayout(
        layout.lines, [&balances](const QString &kode) { return balances.value(kode); }, s.mainLength);
    app::freshWorkTable(c, u"laprugilaba"_s);
    std::vector<db::Table::ValueOf> values;
    for (const ProfitRow &r : rows)
        values.push_back(LapRugiLaba().valuesOf(r));
    // A layout that yields no rows skips the INSERT, and the print is then read from the empty
    // work table.
    if (!values.empty())
        c.exec(LapRugiLaba().insertSql(c, values));
    readInto(c, u"SELECT * FROM laprugilaba ORDER BY Kelompok, CAST(Row_id AS UNSIGNED)"_s, {}, print);
    tx.commit();
    return run;
}

// --- detailed balance sheet ------------------------------------------------------

namespace {

// The balance of an account of the chart in the sign of its side of the sheet.
const QString kSignedSaldo = u"IF(LEFT(Kode_perk, 1) = '1' AND DK = 'K', -1, 1) * IFNULL(Saldo, 0)"_s;

} // namespace

// Unlike the plain balance sheet, this one is built by the database in a single INSERT from a
// union of four parts: the accounts, a subtotal for each main account, and a total for each side.
// The printed amounts are formatted there too, while Tot_Nilai keeps the subtotals and totals as
// numbers.
DetailedSheetRun runDetailedBalanceSheet(const QDate &date, db::MemTable &print, db::MemTable &exported)
{
    db::Connection &c = branch();
    DetailedSheetRun run;
    const CompanySettings s = readCompanySettings(c);
    run.refusal = inputRefusal(c, date.year(), s, {Need::CurrentResult, Need::MainLength});
    if (!run.refusal.isEmpty())
        return run;

    db::Transaction tx(c);
    app::HitungSaldoAwal(isoDate(date));
    // Taken after the balances are computed. The result is not read from the chart: it replaces
    // the balance on the line of the current-result account and is added to the total of the
    // liabilities side.
    const db::Currency result = app::yearResult(date.year());
    app::freshWorkTable(c, u"laprincianneraca"_s);
    // An asset kept on the credit side counts against the assets, as in
    // the balance sheet. The order key K: the side's letter and the code padded with "0" (an
    // account) or "9" (its main account's subtotal) to the longest code of
    // the year, at least six characters; the totals come last. Lines are
    // numbered in that order by the window function, the totals are 999.
    db::Query build(c, uR"(
INSERT INTO laprincianneraca (Jenis, Row_id, Kode_Perk, Nama_Perk, Jumlah, Tot_Jumlah, Tot_Nilai)
SELECT Jenis, IF(Total = 1, 999, ROW_NUMBER() OVER (PARTITION BY Jenis ORDER BY Total, K)),
       Kode, Nama, Jumlah, Tot_Jumlah, Tot_Nilai
FROM (
  SELECT IF(LEFT(p.Kode_perk, 1) = '1', 'AKTIVA', 'PASIVA') AS Jenis, 0 AS Total,
         CONCAT(IF(LEFT(p.Kode_perk, 1) = '1', 'A', 'P'), RPAD(p.Kode_perk, w.W, '0')) AS K,
         p.Kode_perk AS Kode, p.Nama_perk AS Nama,
         IF(p.Neraca IN (0, 1), '', FormatAkuntansi(IF(p.Kode_perk = :CR, :R, %1))) AS Jumlah,
         '' AS Tot_Jumlah, NULL AS Tot_Nilai
    FROM mperkiraan p JOIN w
   WHERE p.Tahun = :Tahun AND LEFT(p.Kode_perk, 1) IN ('1', '2', '3')
     AND NOT (LEFT(p.Kode_perk, 1) = '1' AND p.Neraca = 0)
  UNION ALL
  SELECT IF(LEFT(p.Kode_perk, 1) = '1', 'AKTIVA', 'PASIVA'), 0,
         CONCAT(IF(LEFT(p.Kode_perk, 1) = '1', 'A', 'P'), RPAD(CONCAT(p.Kode_perk, '999'), w.W, '9')),
         '', '', '', FormatAkuntansi(IFNULL(s.Nilai, 0)), IFNULL(s.Nilai, 0)
    FROM mperkiraan p JOIN w
    LEFT JOIN (SELECT LEFT(Kode_perk, :L) AS Kode, SUM(%1) AS Nilai FROM mperkiraan
                WHERE Tahun = :Tahun AND Neraca = 2 GROUP BY LEFT(Kode_perk, :L)) s ON s.Kode = p.Kode_perk
   WHERE p.Tahun = :Tahun AND p.Neraca = 1 AND LEFT(p.Kode_perk, 1) IN ('1', '2', '3')
  UNION ALL
  SELECT 'AKTIVA', 1, 'A', '', 'TOTAL AKTIVA', '', FormatAkuntansi(t.Nilai), t.Nilai
    FROM (SELECT IFNULL(SUM(%1), 0) AS Nilai FROM mperkiraan
           WHERE Tahun = :Tahun AND Neraca = 2 AND LEFT(Kode_perk, 1) = '1') t
  UNION ALL
  SELECT 'PASIVA', 1, 'P', '', 'TOTAL KEWAJIBAN & EQUITAS', '', FormatAkuntansi(t.Nilai + :R), t.Nilai + :R
    FROM (SELECT IFNULL(SUM(Saldo), 0) AS Nilai FROM mperkiraan
           WHERE Tahun = :Tahun AND Neraca = 2 AND LEFT(Kode_perk, 1) IN ('2', '3')) t
) x)"_s.arg(kSignedSaldo)
                          .replace(u"FROM mperkiraan p"_s, u"FROM "_s + kChartWithBalances + u" p"_s)
                          .replace(u"FROM mperkiraan\n"_s, u"FROM "_s + kChartWithBalances + u" c\n"_s)
                          .replace(u"JOIN w"_s, u"JOIN (SELECT GREATEST(6, IFNULL(MAX(CHAR_LENGTH(Kode_perk)), 0)) AS W "
                                                u"FROM mperkiraan WHERE Tahun = :Tahun) w"_s));
    // The year is bound once and serves every part of the union, including the one that finds the
    // longest code. L is the length of a main account's code: with 3, the detail accounts 11101
    // and 11102 are summed into the subtotal of 111.
    build.bind(u"Tahun"_s, date.year());
    build.bind(u"CR"_s, s.currentResult);
    build.bind(u"R"_s, result);
    build.bind(u"L"_s, s.mainLength);
    // An example of the order key with a longest code of 6: account 1101 gets A110100 and the
    // subtotal of its main account 11 gets A119999, so the subtotal follows all accounts beginning
    // with 11 and stands before account 12, A120000.
    build.exec();

    // Reads the totals from the numeric column, so that balanced() compares amounts and not
    // formatted texts.
    db::Query totals(c, u"SELECT Jenis, Tot_Nilai FROM laprincianneraca WHERE Row_id = 999"_s);
    totals.open();
    for (totals.first(); !totals.eof(); totals.next())
        (totals.field(0).asString() == u"AKTIVA" ? run.totalAssets : run.totalLiabilities) = totals.field(1).asCurrency();
    // Each line carries the name and amount of its side's total, joined from row 999, so the
    // layout can print the total without a row of its own for it.
    readInto(c, u"SELECT l.Jenis, l.Row_id, l.Kode_Perk, l.Nama_Perk, l.Jumlah, l.Tot_Jumlah, t.Nama_Perk AS TotalNama, "
                u"t.Tot_Jumlah AS TotalJumlah FROM laprincianneraca l "
                u"LEFT JOIN laprincianneraca t ON t.Jenis = l.Jenis AND t.Row_id = 999 "
                u"WHERE l.Row_id <> 999 ORDER BY l.Jenis, l.Row_id"_s,
             {}, print);
    // The export keeps row 999 as the last line of each side, and its amounts stay the formatted
    // texts.
    readInto(c, u"SELECT Jenis, Row_id, Kode_Perk, Nama_Perk, Jumlah, Tot_Jumlah FROM laprincianneraca "
                u"ORDER BY Jenis, Row_id"_s,
             {}, exported);
    tx.commit();
    return run;
}

// --- detailed profit and loss -------------------------------------------------

DetailedProfitRun runDetailedProfit(const DetailedProfitRequest &request, db::MemTable &print, db::MemTable &exported)
{
    db::Connection &c = branch();
    DetailedProfitRun run;
    const int year = request.date.year();
    // A valid start date is what makes this a period statement. It selects the balance routine,
    // the kind of year result and the way the tax is found, so the three always go together.
    const bool period = request.from.isValid();
    const CompanySettings s = readCompanySettings(c);
    run.refusal = inputRefusal(c, year, s, {Need::CurrentResult, Need::TaxAccount, Need::MainLength});
    if (!run.refusal.isEmpty())
        return run;

    db::Transaction tx(c);
    // The division takes effect only through the period routine; without a start date it is
    // ignored.
    if (period)
        app::HitungSaldoAwalDivisi(isoDate(request.date), isoDate(request.from), request.division);
    else
        app::HitungSaldoAwal(isoDate(request.date));
    run.result = app::yearResult(year, period);
    // The codes are compared as text: a first character above '3' and below '6' leaves the
    // accounts of 4 and 5. With nonZeroOnly an account without any balance counts as zero and is
    // left out too, whatever its level.
    const std::vector<ChartRow> source =
        chartOf(c, year, u" AND LEFT(Kode_perk, 1) > '3' AND LEFT(Kode_perk, 1) < '6'"_s
                             + (request.nonZeroOnly ? u" AND IFNULL(Saldo, 0) <> 0"_s : QString()));
    // run.result must be set before this point, as storeDetailedProfit() fills in only the account
    // names and the tax of the run.
    storeDetailedProfit(c, buildDetailedProfit(source, run.result, s.currentResult),
                        {year, s.currentResult, s.taxAccount, s.mainLength, period}, run, print, exported);
    tx.commit();
    return run;
}

void storeDetailedProfit(db::Connection &c, const std::vector<DetailLine> &lines, const ProfitFooting &footing,
                         DetailedProfitRun &run, db::MemTable &print, db::MemTable &exported)
{
    app::freshWorkTable(c, u"LapRincianRugiLaba"_s);
    std::vector<db::Table::ValueOf> rows;
    for (const DetailLine &l : lines)
        rows.push_back(LapRincianRugiLaba().valuesOf(l));
    // All lines go in with one statement, the section totals among them, since the print joins
    // them back by Row_id 999.
    c.exec(LapRincianRugiLaba().insertSql(c, rows));

    // The footer: the names of the result and income-tax accounts and the
    // tax, all of the statement's own year.
    db::Query footer(c, u"SELECT (SELECT Nama_perk FROM mperkiraan WHERE Tahun = :Tahun AND Kode_perk = :CR), "
                        u"(SELECT Nama_perk FROM mperkiraan WHERE Tahun = :Tahun AND Kode_perk = :Pajak), "
                        u"IF(:Periode, (SELECT IFNULL(SUM(Saldo), 0) FROM %1 c WHERE Tahun = :Tahun "
                        u"AND LEFT(Kode_perk, 1) = LEFT(:Pajak, 1) AND CHAR_LENGTH(Kode_perk) > 3), "
                        u"(SELECT IFNULL(Saldo, 0) FROM %1 c WHERE Tahun = :Tahun AND Kode_perk = LEFT(:Pajak, :L)))"_s.arg(
                            kChartWithBalances));
    // The tax is found in two ways. For a period it is the sum of all accounts longer than 3
    // characters that share the first digit of the tax account; otherwise it is the balance of its
    // main account. With tax account 61101 and a main length of 3, the first adds up the longer
    // codes starting with 6, the second reads account 611.
    footer.bind(u"Tahun"_s, footing.year);
    footer.bind(u"CR"_s, footing.currentResult);
    footer.bind(u"Pajak"_s, footing.taxAccount);
    footer.bind(u"Periode"_s, footing.period ? 1 : 0);
    footer.bind(u"L"_s, footing.mainLength);
    footer.open();
    // The query selects scalar subqueries without a FROM, so it returns exactly one row even when
    // an account is missing, and the fields can be read without a test for an empty result.
    run.resultName = footer.field(0).asString();
    run.taxName = footer.field(1).asString();
    // The balances of the branch's chart are floats, so the sum is rounded into a Currency here.
    run.tax = db::Currency::fromDouble(footer.field(2).asFloat());

    // As in the detailed balance sheet, the total of the section travels on each of its lines and
    // row 999 itself is left out.
    readInto(c, u"SELECT l.Jenis, l.Row_id, l.Kode_perk, l.Nama_perk, l.jumlah, l.tot_jumlah, t.Nama_perk AS TotalNama, "
                u"t.tot_jumlah AS TotalJumlah FROM LapRincianRugiLaba l "
                u"LEFT JOIN LapRincianRugiLaba t ON t.Jenis = l.Jenis AND t.Row_id = 999 "
                u"WHERE l.Row_id <> 999 ORDER BY l.Jenis, l.Row_id"_s,
             {}, print);
    // Here the totals stay in and both amount columns become numbers; the account codes are not
    // converted, so they remain text in the exported sheet.
    readInto(c, u"SELECT Jenis, Row_id, Kode_perk AS Kode_Perk, Nama_perk AS Nama_Perk, %1 AS Jumlah, %2 AS TotJumlah "
                u"FROM LapRincianRugiLaba ORDER BY Jenis, Row_id"_s.arg(amountOf(u"jumlah"_s), amountOf(u"tot_jumlah"_s)),
             {}, exported);
}

} // namespace statements
