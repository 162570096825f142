#pragma once

// Consolidation: each company maps its accounts onto the group's standard
// chart (kept in the consolidation database), and the group routines gather
// the companies of a group through that mapping into the branch's
// mperkiraan_konsolidasi, neracaawal and, for a date, the profit-and-loss
// balances of its chart. The pieces without widgets: which accounts take
// part, how an account's standard account is found, the six groups with
// their routines and heading databases, and the runs of the consolidated
// statements over the branch connection.

#include "platform/db/Currency.h"
#include "statements/StatementStore.h"

#include <QDate>
#include <QString>

#include <vector>

namespace db {
class Connection;
class MemTable;
}

namespace statements {

// --- the mapping --------------------------------------------------------------

inline const QString kMappingGroup = QStringLiteral("MappingPerkiraan");

// An account takes part in the mapping when its code is three characters
// long (a main account), or begins with "6" or "321".
bool inConsolidationScope(const QString &kode);

struct Account {
    QString kode;
    QString nama;
};

// A stored mapping row: the company's code (NilaiChar), the standard code
// (SubGroups) and the standard account's name as chosen (KetNilai).
struct MappingRow {
    QString kode;
    QString std;
    QString stdName;
};

// One line of the mapping list: the company's account and the standard
// account it maps to, shown as "code name" (empty: none).
struct MappingLine {
    QString kode;
    QString nama;
    QString perkiraanStd;
    QString kodePerkStd;
};

// The standard account of each company account, by the first rule that
// applies: the standard chart has the same code under the same name (texts
// compared as the database compares them) and the account maps to itself,
// whatever row is stored; else its stored row; else none.
std::vector<MappingLine> deriveMapping(const std::vector<Account> &company, const std::vector<Account> &standard,
                                       const std::vector<MappingRow> &rows);

// "code name" of a standard account, as the list and the drop-down show it.
QString standardText(const Account &a);

// What a save writes for one line: the rows of the code are deleted, and a
// row is inserted when the line names a standard account.
struct MappingChange {
    QString kode;
    QString std;     // empty: the mapping is removed
    QString stdName; // the shown text without the code and its blank
};
// The lines a save writes: every line that shows a standard account, and a
// line whose standard account the user cleared (`before` is what the line
// showed when the list was read, in the same order).
std::vector<MappingChange> mappingChanges(const std::vector<MappingLine> &lines, const QStringList &before);

// The company's accounts of `year` in scope, with their derived standard
// accounts; the standard accounts of `year` in scope.
std::vector<MappingLine> readMappingList(db::Connection &connection, int year);
std::vector<Account> readStandardAccounts(db::Connection &connection, int year);

// Writes the changes in one transaction. A standard account the standard
// chart of `year` lacks refuses the whole save, naming it; the refusal is
// returned and nothing is written.
QString saveMapping(db::Connection &connection, int year, const std::vector<MappingChange> &changes);

// --- the groups ----------------------------------------------------------------

struct ConsolidationGroup {
    QString entry;          // the drop-down's text
    QString routine;        // for a date
    QString periodRoutine;  // for a period
    QString headingDatabase; // empty: the consolidation database
};

// The six groups, in the drop-down's order.
const std::vector<ConsolidationGroup> &consolidationGroups();
// The group of a drop-down text, compared exactly; null for another text.
const ConsolidationGroup *consolidationGroup(const QString &entry);

inline const QString kNoGroupRefusal = QStringLiteral("Mohon pilih kelompok neraca terlebih dahulu!");

// The company row that heads a group's statements.
struct GroupHeading {
    QString refusal; // the heading database is not on the server
    QString nama;    // NmNeraca
    QString alamat;  // AlamatKantor
    QString kota;    // Kotatdtgn
    QString telepon;
    QString jabatan; // JbtNeraca
};
GroupHeading readGroupHeading(db::Connection &connection, const ConsolidationGroup &group);

// --- the consolidated statements -------------------------------------------------

// The consolidated balance sheet at `date`: the group's routine for the date
// in the branch database, the balance sheet laid out from the consolidated
// chart of the date's year and the consolidated result, all in one
// transaction; a refused input or a failing routine writes nothing (the
// routine's refusal propagates as the server's message).
struct ConsolidatedSheetRun {
    QString refusal;
    bool noGroup = false; // the refusal is kNoGroupRefusal
    BalanceSheet sheet;
    GroupHeading heading;
};
ConsolidatedSheetRun runConsolidatedBalanceSheet(const QString &entry, const QDate &date, db::MemTable &print,
                                                 db::MemTable &exported);

// The consolidated detailed profit and loss at `date` (from the first of its
// year: the routine for a date, the lines from the branch chart's
// profit-and-loss balances it wrote) or over `from` .. `date` (the routine
// for a period, the lines from the consolidated chart of the last day's
// year, of a zero balance left out when `nonZeroOnly`).
struct ConsolidatedProfitRequest {
    QString entry;
    QDate from; // invalid: at `date`
    QDate date;
    bool nonZeroOnly = false;
};
struct ConsolidatedProfitRun {
    QString refusal;
    bool noGroup = false;
    DetailedProfitRun profit;
    GroupHeading heading;
};
ConsolidatedProfitRun runConsolidatedProfit(const ConsolidatedProfitRequest &request, db::MemTable &print,
                                            db::MemTable &exported);

} // namespace statements
