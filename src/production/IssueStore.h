#pragma once

// The save and the deletes of a raw-material issue, without widgets. The
// form asks its questions through `confirm` and shows what comes back.
//
// A save runs on the branch connection inside the "Set autocommit" bracket
// (db::AutocommitBracket): the posting period of the issue's date (and of a
// changed stored date), the number of a new issue (its date as yymmdd and
// the next of three digits), then in one batch the header, the lines with
// their audit rows, each followed by the read-back stock check of its item
// and warehouse, and last the issue's journal (SimpanJurnal_BahanKeluar with
// the expense account); the checks are judged in line order when the
// batch's answer is back, so a save waits for the server as often whatever
// its lines. The stock ledger
// takes the materials out as the lines are written. The issue keeps exactly
// the lines given: a stored line keeps its number, a new line takes the next
// free one, a stored line no longer given is deleted. A shortage rolls
// everything back and names the item and warehouse; a database error (a
// closed period among them) rolls back and propagates with the server's
// message.

#include "app/DocumentStore.h"
#include "platform/db/Table.h"
#include "production/Issue.h"

#include <QString>

#include <optional>
#include <vector>

namespace production {

const db::RecordTable<IssueHeader> &BahanKeluarM();
const db::RecordTable<IssueLine> &BahanKeluarD();

struct IssueSettings {
    bool editMode = false;    // "EditBB"
    bool stockMinus = false;  // `JualStockMinus` "Y": the materials may go below zero
};

struct IssueDocument {
    IssueHeader header;
    std::vector<IssueLine> lines;
};

// The stock test of a line: none when its item's stock in its warehouse is
// not below zero (a missing stock row is no stock) or stock may go below zero,
// else the warning. It only reads: outside a save it is the stock before the
// issue, inside one the stock after the line just written.
std::optional<QString> CekStock(db::Connection &connection, const IssueLine &line, bool stockMinus);

// The expense accounts an issue of `year` may be charged to: the six-character
// codes beginning with "5" of that year's chart, with their names.
struct ExpenseAccount {
    QString Kode_Perk, Nama_Perk;
};
std::vector<ExpenseAccount> expenseAccounts(db::Connection &connection, int year);

// The next number of `date` from the day's counter, above the highest stored
// of that day (app::nextDayNumber: the date's six digits and "001" first);
// none when the day's 999 are taken.
std::optional<QString> nextIssueNumber(db::Connection &connection, const QDate &date);

// The input checks: outcome Saved when the issue may be saved.
app::DocumentSaveResult checkIssue(db::Connection &connection, const IssueDocument &issue,
                                   const IssueSettings &settings);

// Saves the issue; a new one gets its number in header.Nobb and the stored
// lines their numbers. A number another PC took meanwhile is drawn again, at
// most three times. A new issue's number is drawn once and kept in `drawn`
// (the form's, for the issue on its screen; none: the save's own) until it
// is stored: a save again of an issue whose first save's outcome was not
// known finds it stored and says so (app::savedBefore), or stores it with
// that number.
app::DocumentSaveResult saveIssue(db::Connection &connection, IssueDocument &issue, const IssueSettings &settings,
                                  const app::Confirm &confirm, app::DrawnNumber *drawn = nullptr);

// A stored issue with its lines (each marked as stored); false when there is none.
bool loadIssue(db::Connection &connection, const QString &number, IssueDocument &issue);

// The delete of an opened issue: stored line `item` (the journal written
// again with `account`, or the stored account when none is given), or, once
// the issue has no stored line left, its header and its journal. The stored
// date passes the posting period first.
app::DocumentDeleteResult deleteIssueLine(db::Connection &connection, const QString &number, int item,
                                          const QString &account, const app::Confirm &confirm);

} // namespace production
