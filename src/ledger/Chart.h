#pragma once

// The chart of accounts of a book year (mperkiraan) as the chart form keeps
// it: the rules an account code follows, and the save and delete of one
// account. No widgets: `TFPerkiraan` gathers its entries, calls these and
// shows their answers.
//
// A code is a main account (PanjangKodePerk characters; a class heading when
// it ends in "00") or a sub-account (PanjangSubKodePerk characters, beginning
// with its main account's code). Its first character is its class: classes
// 1, 5 and 6 are debit-normal, the others credit-normal.

#include "app/DocumentStore.h"
#include "platform/db/Table.h"

#include <QString>

namespace db {
class Connection;
class Table;
}

namespace ledger {

// The two code lengths of the company row.
struct CodeLengths {
    int main = 0;
    int sub = 0;
};

// How a code reached the form: Enter in the code field, or the code list
// closed over it.
enum class CodeEntry { Enter, ListClosed };

// What a code prepares for its account.
struct CodeRule {
    bool valid = false;     // its length is one of the two
    bool sub = false;       // the kind: "Sub Perkiraan" for the sub length
    QString subPerk;        // "True" / "False"
    int neraca = 1;         // the level a new account is prepared with
    QString dk;             // the default side of a new account: "D", "K" or none
};

// The code after trimming, against the lengths. Enter prepares the class's
// side and level 0 for a main code ending in "00"; a code confirmed from the
// closed list starts at level 1 without a side, which the save asks for.
CodeRule codeRule(const QString &code, const CodeLengths &lengths, CodeEntry entry);

// "D" for a code of class 1, 5 or 6, else "K".
QString normalSide(const QString &code);
// The level a new account is stored at: 2 for a sub-account, 0 for a main
// code ending in "00" (a class heading), else 1.
int newAccountLevel(const QString &code, bool sub);

// The entries of one account.
struct ChartAccount {
    int year = 0;
    QString code;
    QString name;
    double openingBalance = 0;
    bool sub = false;       // "Sub Perkiraan" chosen
    QString dk;
    QString subNeraca;      // "S" or empty
    QString masterCode;
};

// The columns of mperkiraan the chart form writes. The level and the
// computed balance are written by the insert only: an edit never changes an
// account's level, and the balance routines keep `Saldo`, `Saldo_BlnLalu`.
const db::RecordTable<ChartAccount> &chartEntryTable();

// The entry a refusal names, for the form's focus.
namespace chartfield {
inline const QString code = QStringLiteral("Kode_perk");
inline const QString name = QStringLiteral("Nama_perk");
inline const QString dk = QStringLiteral("DK");
inline const QString sub = QStringLiteral("Sub");
inline const QString masterCode = QStringLiteral("Master_kode");
}

// Checks the entries, asks "Simpan Edit Data..?" or "Simpan Data Baru..?",
// and writes the account of its year in one transaction with its audit row
// ("Update Perkiraan (Kode Perkiraan=...)" / "Buat Perkiraan (...)").
// A refusal names the entry to focus (Focus::Field, `field` one of
// chartfield). A database error is thrown after the rollback.
app::DocumentSaveResult saveAccount(db::Connection &connection, const ChartAccount &account,
                                    const CodeLengths &lengths, const app::Confirm &confirm);

// Deletes the account of the year after `question` (OK/Cancel), in one
// transaction; with `audit` the row "Hapus Perkiraan (kode perkiraan=...)"
// is written inside it. An account that journal lines of the year use is
// refused, naming it.
app::DocumentDeleteResult deleteAccount(db::Connection &connection, int year, const QString &code,
                                        const QString &question, bool audit, const app::Confirm &confirm);

} // namespace ledger
