#pragma once

// The manual journals ("JU") and the cash and bank vouchers without widgets:
// the line rules, the totals and their balance, the prefill of a new line,
// the row numbers a save writes, the numbering, the divisions, and the load,
// save and delete of a journal on the branch connection.
//
// A voucher is a manual journal whose header carries its kind in
// `JenisBukti` and its payer or payee in `Penerima`; its first line is the
// cash or bank line. The four kinds differ only in the constants of their
// VoucherMember; the journal form and the voucher forms share everything else.
//
// The save writes what the grid holds: stored lines keep their `Row_id`, a
// stored line no longer in the grid is deleted inside the save's
// transaction, and a new line takes a `Row_id` above every stored line of
// the journal. The date of the journal (and the date it is stored under,
// when that differs) passes `CekTglPosting` first, on save and on delete.

#include "app/DocumentStore.h"
#include "ledger/JournalStore.h"
#include "platform/db/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Connection;
}

namespace ledger {

// One of the four voucher forms.
struct VoucherMember {
    QString formClass;      // "TFJurnalBKM"
    QString kind;           // `JenisBukti` and the number's prefix: "BKM"
    QString caption;        // "Bukti Kas Masuk"
    QString partyLabel;     // "Pemberi" or "Penerima"
    bool receipt = true;    // the first line carries the debit, the others the credit
    bool bank = false;      // first line 111002 to 111999; else 111001
    QString title;          // the print's title: "BUKTI KAS MASUK"
    QString printParty;     // the print's party caption: "Dari" or "Penerima"
    QString amountFormat;   // the print's amounts: "#,0.00 ;(#,0.00)" or "#,##0"
    QString layout;         // the print's layout and its file in the Report folder: "LapBKM"
    QString designCaption;  // "&Design BKM"

    // The account may stand on the first line (the cash or bank line).
    bool firstLineAccount(const QString &code) const;
};

// BKM, BKK, BBM, BBK in this order.
const std::vector<VoucherMember> &voucherMembers();
// The member of a kind ("BKM"), or null.
const VoucherMember *voucherMember(const QString &kind);

struct JournalLine {
    QString account;          // `Kode_perk`
    QString name;             // `Nama_perk` (shown only)
    db::Currency debit;
    db::Currency credit;
    int rowId = 0;            // the stored line's `Row_id`; 0 for a new line
};

// Why a line leaves the grid when it is posted (the three removal rules).
enum class LineFault {
    None,
    NoAmount,     // debit and credit both empty (or 0)
    BothAmounts,  // debit and credit both above 0
    NoAccount,    // neither code nor name
};
LineFault lineFault(const JournalLine &line);

struct JournalTotals {
    db::Currency debit;
    db::Currency credit;
    // Exactly balanced, to the fourth decimal.
    bool balanced() const { return debit == credit; }
};
JournalTotals journalTotals(const std::vector<JournalLine> &lines);

// The amounts a new line that is not the first starts with.
enum class PrefillRule {
    Journal,  // the difference as it is, on the side that balances
    Voucher,  // a debit surplus rounded to two decimals into Kredit, a credit surplus to a whole amount into Debet
};
struct Prefill {
    db::Currency debit;
    db::Currency credit;
};
Prefill prefillFor(const JournalTotals &totals, PrefillRule rule);

// The `Row_id` each line is written under: a stored line keeps its own, a
// new line takes the next number above every stored line of the journal and
// every line before it.
std::vector<int> rowIdsForSave(const std::vector<JournalLine> &lines, const std::vector<int> &storedRowIds);


// Which division the journal form starts with, and whether the user may change it.
struct DivisionChoice {
    int current = -1;        // index into the list; -1 without divisions
    bool locked = false;     // the box is read-only and shows the division
};
// In use (the first row active) and the user is not "admin": the division of
// the PC's warehouse (the first when none matches), locked; otherwise the
// first row, open.
DivisionChoice chooseDivision(const std::vector<Division> &divisions, const QString &userId, const QString &warehouse);

// The prefix of a new number: "JU" + division code + yymmdd for a journal of
// an active division, "JU" + yymmdd for one without, kind + yymmdd for a voucher.
QString journalNumberPrefix(const VoucherMember *voucher, const Division *division, const QDate &date);
// Draws a new number of the journal or voucher (JournalStore).
QString drawJournalNumber(db::Connection &connection, const VoucherMember *voucher, const Division *division,
                          const QDate &date);

// A journal of kind "JU" as the store holds it.
struct StoredJournal {
    bool found = false;
    bool posted = false;
    QString description;
    QString division;        // the first line's `Divisi`
    QString party;           // `Penerima`
    QString voucherKind;     // `JenisBukti`
    std::vector<JournalLine> lines;
};
// The lines of the journal of that date and number in `Row_id` order, with
// the names of their accounts in the chart of the journal's year; a voucher
// form reads only its own kind (`voucherKind` empty: any manual journal).
StoredJournal loadJournal(db::Connection &connection, const QDate &date, const QString &number,
                          const QString &voucherKind = {});

struct JournalHeader {
    QDate date;
    QString number;
    QString description;
    QString division;       // the journal form's division, written on every line
    const VoucherMember *voucher = nullptr;
    QString party;          // a voucher's `Penerima`
    QString user;           // `User`
    // The last load found the journal: it is saved as an edit ("Simpan Edit
    // Data..?") of the journal stored under storedDate.
    bool loaded = false;
    QDate storedDate;
};

// "Data tanggal 'dd-mmm-yyyy' nomor bukti <number> tidak bisa di Edit, hubungi administrator ...!"
QString postedEditMessage(const QDate &date, const QString &number);
// "... tidak bisa dihapus, hubungi administrator ...!"
QString postedDeleteMessage(const QDate &date, const QString &number);

// Checks, asks and writes the journal in one transaction. Invalid: refused
// before the question, nothing sent, the grid stays; Declined: "No";
// Refused: the server refused inside the transaction (a closed period, an
// account missing in the chart of the journal's year on a voucher, a lost
// connection), everything rolled back, the message is the server's; Saved.
// The number written is the result's `number`.
// `drawn` (the form's, for the entry on its screen) holds the number of a new
// journal whose save did not come back stored: F9 again on that number finds
// out first whether the journal is stored (an answer to COMMIT lost) and says
// so (app::savedBefore) instead of refusing its number as another's.
app::DocumentSaveResult saveJournal(db::Connection &connection, const JournalHeader &header,
                                    const std::vector<JournalLine> &lines, const app::Confirm &confirm,
                                    app::DrawnNumber *drawn = nullptr);

// Deletes the journal of that date and number (lines, then header) in one
// transaction after the OK/Cancel question; a posted journal and a closed
// period are refused.
app::DocumentDeleteResult deleteJournal(db::Connection &connection, const QDate &date, const QString &number,
                                        const app::Confirm &confirm);

} // namespace ledger
