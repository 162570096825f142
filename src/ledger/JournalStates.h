#pragma once

// The states an automatic journal goes through after its document wrote it:
// unvalidated (dated 0000-00-00, `Status_Val` "0"), validated (dated its
// document date `Tgl_validasi`, "1"), posted (`Pst` 1). The validation forms
// and the posting form change them only through these functions, which hold
// no widget, so the rules are tested without a window:
//
//   - a journal is named by its kind, number and document date, never by
//     number and date alone: a "JU" and a "JK" journal may share both;
//   - a press changes all its journals in one transaction or none of them;
//   - a posted journal is never validated again nor returned;
//   - posting and unposting change one date range in one bracket, which is
//     closed (rolled back, autocommit on) whatever way the run ends.

#include <QDate>
#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace ledger {

// A journal header's key: `Jns_jurnal`, `No_bukti`, `Tgl_validasi`.
struct JournalId {
    QString kind;
    QString number;
    QDate date;
    bool operator==(const JournalId &) const = default;
};

// The two lists: journals awaiting validation, and validated ones to return.
enum class ValidationStep { Validate, Undo };

// A row of a validation list: its journal and its tick. Validation lists
// every journal unticked and validates the ticked ones; its undo lists them
// ticked and returns the ones the user unticked.
struct ListedJournal {
    JournalId id;
    bool ticked = false;
};

// Whether a listed row arrives ticked.
bool tickedWhenListed(ValidationStep step);
// The journals a press changes, in list order.
std::vector<JournalId> journalsToChange(ValidationStep step, const std::vector<ListedJournal> &rows);

// The journal list of a step: the automatic journals in the step's state
// (`Status_Val` "0"; or "1" and not posted) with `Tgl_validasi` from :Awal
// to :Akhir, one row per journal with the columns Status_val, Tanggal,
// Tgl_validasi, Sandi_trans_id, No_bukti, Keterangan, Jns_jurnal, by date
// and number. `where` adds a condition (the list's filter) on the header `m`.
QString journalListSql(ValidationStep step, const QString &where = {});
// The lines of the step's state with the account names of the chart of each
// line's year: Tanggal, Kode_perk, nama_perk, Debet, Kredit. With a journal
// bound (:Jenis, :NoBukti, :Tgl) its lines; `wholeDate`: every line of the
// step's journals of :Tgl (the "select all" view).
QString journalLinesSql(ValidationStep step, bool wholeDate);

// Validates (or returns) the journals in one transaction: validation sets
// `Tanggal` to `Tgl_validasi` and `Status_Val` "1", the undo sets
// 0000-00-00 and "0"; a posted journal is left as it is. Any error rolls the
// whole press back and reaches the caller. Returns how many journals changed.
// The journals of a kind and date go `perStatement` to a statement, each
// found on its key (the server reads an IN list of 1,000 values or more as a
// table and scans the headers for it instead).
int changeValidation(db::Connection &connection, ValidationStep step, const std::vector<JournalId> &journals,
                     int perStatement = 500);

// A posting run's range of journal dates.
struct PostingRange {
    QDate from;
    QDate to;
    bool operator==(const PostingRange &) const = default;
};
// The range a user posts: a user who is no super user posts up to the work
// date, whatever the to-date says (the form hides it from him).
PostingRange postingRange(const QDate &from, const QDate &to, bool superUser, const QDate &workDate);

enum class PostingStep { Post, Unpost };
// "Posting jurnal tanggal 01/12/2026 s/d 15/12/2026 ..?" and its unposting twin.
QString postingQuestion(PostingStep step, const PostingRange &range);
// Posts (or unposts) every journal dated in the range that is not (or is)
// posted, inside "Set autocommit=0" ... "Commit", "Set autocommit=1"; an
// error rolls back, switches autocommit on again and reaches the caller.
// Unvalidated journals (dated 0000-00-00) never fall into a range. Returns
// how many journals changed.
int runPosting(db::Connection &connection, PostingStep step, const PostingRange &range);
// The open (unposted) lines of a range with the account names of the chart
// of :Tahun: Tanggal, No_bukti, Kode_perk, Nama_perk, Keterangan,
// Sandi_Trans_Id, Debet, Kredit, Pst; :Awal, :Akhir, :Tahun bound.
QString openLinesSql();

} // namespace ledger
