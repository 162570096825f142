/*
 * Maps a company's accounts onto the standard chart and runs the consolidated statements. Reading
 * the mapping joins the two charts with the stored rows through functions that need no database;
 * saving checks the edited lines against the standard chart and then deletes and inserts rows. A
 * statement run resolves the drop-down text to a group, checks the settings and the heading, then
 * in one transaction calls the group's routine, reads mperkiraan_konsolidasi back and fills the
 * print and export tables. The reading has to follow the routine on the same connection. Refusals
 * found by these checks come back as text, empty when there is none.
 */
#include "statements/Consolidation.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace statements {

namespace {

// Texts as the server compares them: ignoring case and trailing blanks.
QString comparable(const QString &text)
{
    // Blanks at the end go, while leading blanks and other white space still count: "Kas  " and
    // "KAS" both become "kas", but " Kas" stays different.
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n).toCaseFolded();
}

// The consolidation database's name, quoted as an identifier (the branch
// refuses a name that is not the one it was installed with).
QString consolidationDatabase(db::Connection &c)
{
    db::Query q(c, u"SELECT cfg_NamaDatabase('konsolidasi')"_s);
    q.open();
    return q.field(0).asString();
}

// The table name is put into the statement text, since a name cannot be bound, so callers pass a
// fixed name or one built on the quoted database name. The scope is applied here, which holds the
// company's and the standard list to the same rule, and the code order carries through to the
// mapping list.
std::vector<Account> accounts(db::Connection &c, const QString &table, int year)
{
    db::Query q(c, u"SELECT Kode_perk, Nama_perk FROM %1 WHERE Tahun = :Tahun ORDER BY Kode_perk"_s.arg(table));
    q.bind(u"Tahun"_s, year);
    q.open();
    std::vector<Account> out;
    for (q.first(); !q.eof(); q.next()) {
        Account a{q.field(0).asString(), q.field(1).asString()};
        if (inConsolidationScope(a.kode))
            out.push_back(a);
    }
    return out;
}

QString isoDate(const QDate &date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

// The settings of the branch's company row the consolidated statements
// need, or why they cannot start.
QString settingsRefusal(db::Connection &c, int year, const CompanySettings &s, bool sheet)
{
    // The chart is checked first, then the account this kind of statement needs: retained earnings
    // for a balance sheet, the current result for a profit and loss. The code length is asked of
    // both. An empty text lets the run go on.
    const QString chart = chartRefusal(c, year);
    if (!chart.isEmpty())
        return chart;
    const auto missing = [](const QString &caption) { return u"%1 belum diisi di Konfigurasi ..!"_s.arg(caption); };
    if (sheet && s.retainedEarnings.isEmpty())
        return missing(u"Perkiraan Laba Rugi Tahun Lalu"_s);
    if (!sheet && s.currentResult.isEmpty())
        return missing(u"Perkiraan Laba Rugi Tahun Berjalan"_s);
    if (s.mainLength <= 0)
        return missing(u"Panjang Kode Perkiraan"_s);
    return {};
}

// The consolidated chart of a year in code order.
std::vector<ChartRow> consolidatedChart(db::Connection &c, int year, const QString &condition = {})
{
    // `condition` is appended as it stands after the year test, so it must start with " AND" and
    // be built from fixed text, not from user input; the year alone is bound.
    db::Query q(c, u"SELECT Kode_perk, Nama_perk, Neraca, Sub, DK, Saldo FROM mperkiraan_konsolidasi "
                   u"WHERE Tahun = :Tahun"_s
                       + condition + u" ORDER BY Kode_perk"_s);
    q.bind(u"Tahun"_s, year);
    q.open();
    return readChartRows(q, false);
}

// The consolidated result of the year: the class headings of class 4 less
// those of classes 5 and 6, each in its own side's sign. Read from the
// consolidated chart itself, so that rows of the branch's own accounts that
// the run does not write cannot enter it.
db::Currency consolidatedResult(db::Connection &c, int year)
{
    // A row of another class gives NULL, which SUM skips, and IFNULL turns a year without rows
    // into 0. Headings of 1000 in class 4, 600 in class 5 and 100 in class 6 give 1000 - 600 - 100
    // = 300, a profit; a negative sum is a loss.
    db::Query q(c, u"SELECT IFNULL(SUM(CASE LEFT(Kode_perk, 1) WHEN '4' THEN Saldo WHEN '5' THEN -Saldo "
                   u"WHEN '6' THEN -Saldo END), 0) FROM mperkiraan_konsolidasi WHERE Tahun = :Tahun AND Neraca = 0"_s);
    q.bind(u"Tahun"_s, year);
    q.open();
    return q.field(0).asCurrency();
}

} // namespace

// --- the mapping --------------------------------------------------------------

bool inConsolidationScope(const QString &kode)
{
    // The length is taken untrimmed, so a trailing blank counts. "111", "3211" and "6105" take
    // part; "1111" and "3221" do not.
    return kode.size() == 3 || kode.startsWith(u'6') || kode.startsWith(u"321"_s);
}

QString standardText(const Account &a)
{
    return a.kode + u' ' + a.nama;
}

std::vector<MappingLine> deriveMapping(const std::vector<Account> &company, const std::vector<Account> &standard,
                                       const std::vector<MappingRow> &rows)
{
    QHash<QString, QString> standardName;
    for (const Account &a : standard)
        standardName.insert(comparable(a.kode), comparable(a.nama));
    // Of several stored rows for one code the first wins. The map points into `rows`, which must
    // stay unchanged while the map is in use.
    QHash<QString, const MappingRow *> mapped;
    for (const MappingRow &r : rows)
        if (!mapped.contains(comparable(r.kode)))
            mapped.insert(comparable(r.kode), &r);
    std::vector<MappingLine> out;
    for (const Account &a : company) {
        MappingLine line{a.kode, a.nama, {}, {}};
        const auto same = standardName.constFind(comparable(a.kode));
        // Code and name must both agree. Company "111 Kas" against standard "111 KAS" maps to
        // itself even when a stored row points to "112"; if the standard 111 is named "Bank", the
        // stored row decides. A stored row with a blank standard code counts as none.
        if (same != standardName.constEnd() && *same == comparable(a.nama)) {
            line.perkiraanStd = standardText(a);
            line.kodePerkStd = a.kode;
        } else if (const MappingRow *r = mapped.value(comparable(a.kode)); r && !r->std.trimmed().isEmpty()) {
            line.perkiraanStd = r->std + u' ' + r->stdName;
            line.kodePerkStd = r->std;
        }
        // An account without a match still gets its line, with the standard part empty, so the
        // result has one line per company account in the same order.
        out.push_back(line);
    }
    return out;
}

std::vector<MappingChange> mappingChanges(const std::vector<MappingLine> &lines, const QStringList &before)
{
    std::vector<MappingChange> out;
    // Lines pair with `before` by index, so both must come from the same reading of the grid. A
    // line that is empty now but was filled before gives a change with an empty `std`, which
    // deletes the stored row; one empty both times gives nothing.
    for (size_t i = 0; i < lines.size(); ++i) {
        const MappingLine &l = lines[i];
        if (l.perkiraanStd.isEmpty()) {
            if (qsizetype(i) < before.size() && !before.at(qsizetype(i)).isEmpty())
                out.push_back({l.kode, {}, {}});
            continue;
        }
        // The code can be empty while the text is filled, as when a line is cleared and then given
        // its former text; it is then the part before the first blank. "112 Bank Umum" gives code
        // "112" and name "Bank Umum". A known code is cut off by its length instead, so a blank
        // inside it does not spill into the name.
        const QString code = l.kodePerkStd.isEmpty() ? l.perkiraanStd.section(u' ', 0, 0) : l.kodePerkStd;
        const QString name = l.perkiraanStd.startsWith(code + u' ') ? l.perkiraanStd.mid(code.size() + 1)
                                                                     : l.perkiraanStd.section(u' ', 1);
        out.push_back({l.kode, code, name});
    }
    return out;
}

std::vector<Account> readStandardAccounts(db::Connection &connection, int year)
{
    return accounts(connection, consolidationDatabase(connection) + u".mperkiraan"_s, year);
}

std::vector<MappingLine> readMappingList(db::Connection &connection, int year)
{
    std::vector<MappingRow> rows;
    for (const app::SetupTable::Row &r : app::SetupTable(connection).rows({kMappingGroup}))
        rows.push_back({r.text, r.subgroup, r.remark});
    // Both charts are read for `year`, but the stored rows are picked by group alone, so the same
    // rows serve whichever year is listed.
    return deriveMapping(accounts(connection, u"mperkiraan"_s, year), readStandardAccounts(connection, year), rows);
}

QString saveMapping(db::Connection &connection, int year, const std::vector<MappingChange> &changes)
{
    // The check runs before the transaction opens, so one unknown code leaves the stored rows of
    // the other lines untouched too. The codes come from the scoped list, so a standard account
    // out of scope is refused as well. Removals carry an empty `std` and skip the check.
    QHash<QString, bool> known;
    for (const Account &a : readStandardAccounts(connection, year))
        known.insert(comparable(a.kode), true);
    for (const MappingChange &ch : changes)
        if (!ch.std.isEmpty() && !known.contains(comparable(ch.std)))
            return u"Perkiraan standar %1 untuk perkiraan %2 tidak ada di perkiraan standar tahun %3 ..!"_s.arg(
                ch.std, ch.kode, QString::number(year));
    db::retryDeadlocks([&] {
        db::Transaction tx(connection);
        const app::SetupTable setup(connection);
        for (const MappingChange &ch : changes) {
            // The old rows of the code go first, so a changed mapping replaces its row instead of
            // adding a second one.
            setup.removeText(kMappingGroup, ch.kode);
            if (!ch.std.isEmpty()) {
                app::SetupTable::Row row;
                row.group = kMappingGroup;
                row.subgroup = ch.std;
                row.text = ch.kode;
                row.remark = ch.stdName;
                setup.add(row);
            }
        }
        tx.commit();
    });
    return {};
}

// --- the groups ----------------------------------------------------------------

const std::vector<ConsolidationGroup> &consolidationGroups()
{
    // The routine names go into CALL statements as text, so they must come from this fixed table.
    // Being static and constant, the list also keeps the pointers handed out by
    // consolidationGroup() valid.
    static const std::vector<ConsolidationGroup> groups{
        {u"Semua"_s, u"ProsesNeracaAll"_s, u"ProsesNeracaAllPeriode"_s, {}},
        {u"SemuaTanpaDrevanholt"_s, u"ProsesNeracaAllTanpaDrevanholt"_s, u"ProsesNeracaAllPeriodeTanpaDrevanholt"_s, {}},
        {u"Larvoseta"_s, u"ProsesNeracaLarvoseta"_s, u"ProsesNeracaLarvosetaPeriode"_s, {}},
        {u"LarvosetaTanpaDrevanholt"_s, u"ProsesNeracaLarvosetaTanpaDrevanholt"_s,
         u"ProsesNeracaLarvosetaPeriodeTanpaDrevanholt"_s, {}},
        {u"Ventok"_s, u"ProsesNeracaVentok"_s, u"ProsesNeracaVentokPeriode"_s, u"dbvesko"_s},
        {u"Orvado"_s, u"ProsesNeracaOrvado"_s, u"ProsesNeracaOrvadoPeriode"_s, {}},
    };
    return groups;
}

const ConsolidationGroup *consolidationGroup(const QString &entry)
{
    for (const ConsolidationGroup &g : consolidationGroups())
        if (g.entry == entry)
            return &g;
    return nullptr;
}

GroupHeading readGroupHeading(db::Connection &connection, const ConsolidationGroup &group)
{
    GroupHeading h;
    QString database;
    if (group.headingDatabase.isEmpty()) {
        database = consolidationDatabase(connection);
    } else {
        // A fixed name, still put into the statement only when the server has it.
        db::Query known(connection, u"SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :Nama"_s);
        known.bind(u"Nama"_s, group.headingDatabase);
        known.open();
        if (known.isEmpty()) {
            h.refusal = u"Database %1 untuk kepala laporan grup %2 tidak ada di server ..!"_s.arg(group.headingDatabase,
                                                                                              group.entry);
            return h;
        }
        // A backtick within the name is doubled so that it cannot end the identifier early. The
        // name from consolidationDatabase() already comes quoted and is used as it is.
        database = u"`"_s + QString(group.headingDatabase).replace(u"`"_s, u"``"_s) + u"`"_s;
    }
    db::Query q(connection, u"SELECT NmNeraca, AlamatKantor, Kotatdtgn, Telepon, JbtNeraca FROM %1.mKonfigurasi "
                            u"WHERE idKonfigurasi = 1"_s.arg(database));
    q.open();
    static const db::Mapping<GroupHeading> heading({
        {u"NmNeraca"_s, &GroupHeading::nama},
        {u"AlamatKantor"_s, &GroupHeading::alamat},
        {u"Kotatdtgn"_s, &GroupHeading::kota},
        {u"Telepon"_s, &GroupHeading::telepon},
        {u"JbtNeraca"_s, &GroupHeading::jabatan},
    });
    // Without the row the heading stays blank and `refusal` stays empty, so the statement still
    // runs.
    if (!q.isEmpty())
        heading.read(q, h);
    return h;
}

// --- the consolidated statements -------------------------------------------------

// What a consolidated statement checks before it gathers anything: the
// entry's group, the company settings of the year (read into `s`) and the
// group's heading. False, with the run's refusal (and noGroup) set, when one
// of them refuses.
template <class Run>
bool readyToGather(db::Connection &c, const QString &entry, int year, CompanySettings &s, bool balanceSheet,
                   const ConsolidationGroup *&group, Run &run)
{
    // The group is looked up before the database is asked anything, so a missing choice is
    // reported ahead of missing settings. The caller may use `group` and `s` only when the result
    // is true.
    group = consolidationGroup(entry);
    if (!group) {
        run.refusal = kNoGroupRefusal;
        run.noGroup = true;
        return false;
    }
    s = readCompanySettings(c);
    run.refusal = settingsRefusal(c, year, s, balanceSheet);
    if (!run.refusal.isEmpty())
        return false;
    run.heading = readGroupHeading(c, *group);
    run.refusal = run.heading.refusal;
    return run.refusal.isEmpty();
}

ConsolidatedSheetRun runConsolidatedBalanceSheet(const QString &entry, const QDate &date, db::MemTable &print,
                                                 db::MemTable &exported)
{
    db::Connection &c = app::Dmodul->dbMydac;
    ConsolidatedSheetRun run;
    const ConsolidationGroup *group = nullptr;
    CompanySettings s;
    if (!readyToGather(c, entry, date.year(), s, true, group, run))
        return run;

    // Read committed: the worker's gathering takes no locks on the member
    // companies' rows, so their own saves never wait for a consolidation.
    db::retryDeadlocks([&] {
        db::Transaction tx(c, db::Transaction::Isolation::ReadCommitted);
        // The routine must run before the chart and the result are read, because it fills the
        // table both come from. The body may run again after a deadlock, so `run.sheet` is
        // assigned anew and not added to.
        c.exec(u"CALL %1(%2)"_s.arg(group->routine, c.quote(isoDate(date))));
        run.sheet = buildBalanceSheet(consolidatedChart(c, date.year()), {s.retainedEarnings, s.mainLength, true},
                                      consolidatedResult(c, date.year()));
        storeBalanceSheet(c, run.sheet, print, exported);
        tx.commit();
    });
    return run;
}

ConsolidatedProfitRun runConsolidatedProfit(const ConsolidatedProfitRequest &request, db::MemTable &print,
                                            db::MemTable &exported)
{
    db::Connection &c = app::Dmodul->dbMydac;
    ConsolidatedProfitRun run;
    const int year = request.date.year();
    // An invalid `from` selects the routine for a single date. Either way the year of `date` picks
    // the chart: 2023-12-01 to 2024-01-31 reads the rows of 2024.
    const bool period = request.from.isValid();
    const ConsolidationGroup *group = nullptr;
    CompanySettings s;
    if (!readyToGather(c, request.entry, year, s, false, group, run))
        return run;

    db::retryDeadlocks([&] {
        db::Transaction tx(c, db::Transaction::Isolation::ReadCommitted);
        if (period)
            c.exec(u"CALL %1(%2, %3)"_s.arg(group->periodRoutine, c.quote(isoDate(request.from)),
                                            c.quote(isoDate(request.date))));
        else
            c.exec(u"CALL %1(%2)"_s.arg(group->routine, c.quote(isoDate(request.date))));
        // The result has its own query without the line filter below, so leaving out zero balances
        // does not alter it. The tests on the first character of the code keep classes 4 and 5 as
        // lines.
        run.profit.result = consolidatedResult(c, year);
        const std::vector<ChartRow> source =
            consolidatedChart(c, year, u" AND LEFT(Kode_perk, 1) > '3' AND LEFT(Kode_perk, 1) < '6'"_s
                                           + (request.nonZeroOnly ? u" AND IFNULL(Saldo, 0) <> 0"_s : QString()));
        storeDetailedProfit(c, buildDetailedProfit(source, run.profit.result, s.currentResult),
                            {year, s.currentResult, s.taxAccount, s.mainLength, period}, run.profit, print, exported);
        tx.commit();
    });
    return run;
}

} // namespace statements
