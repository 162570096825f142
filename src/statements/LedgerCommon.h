#pragma once

// What the ledger reports share (the general ledger, the subsidiary ledger
// and the journal report): the signatory of a report from the company row,
// the account and login lists of their filters, and the refusals of a
// range that cannot be printed.

#include <QDate>
#include <QString>

#include <memory>

class QComboBox;

namespace db {
class Connection;
class Query;
}

namespace statements {

// Who signs a ledger report: the company row's town and the name and title
// of `Kind` ("BukuBesar" or "Jurnal": NmBukuBesar / JbtBukuBesar ...).
struct Signatory {
    QString kota;
    QString nama;
    QString jabatan;
};
enum class SignatoryKind { BukuBesar, Jurnal };
Signatory readSignatory(db::Connection &connection, SignatoryKind kind);

// The accounts of `year` offered by a ledger's code boxes: the sub-accounts
// (`Sub_perk` 'True'), or with `length` the accounts of that many
// characters; the item's text "code - name", its data the code. The first
// item is empty when `emptyFirst`.
void fillAccounts(QComboBox *box, db::Connection &connection, int year, int length = 0, bool emptyFirst = false);

// The users of the login box: an empty first item, then "Userid - UserName"
// with the name as data, which is what the journals store as their writer.
void fillUsers(QComboBox *box, db::Connection &connection);

// The balance-sheet accounts between two codes with the opening balances
// `HitungSaldoBukuBesar` left in `bukubesarawal`, read in code order:
// kode_perk, nama_perk, dk, saldo_kemarin (0 where none), the accounts the
// ledgers list their lines under.
std::unique_ptr<db::Query> readLedgerAccounts(db::Connection &connection, const QString &code1, const QString &code2);

// A ledger's first boxes as it opens: both account boxes on the first of
// the accounts of `year` (fillAccounts), the login box (fillUsers).
void fillLedgerBoxes(QComboBox *code1, QComboBox *code2, QComboBox *user, db::Connection &connection, int year);

// "Tanggal dd-mm-yyyy s/d dd-mm-yyyy", the period line of the ledger reports.
QString ledgerPeriodText(const QDate &from, const QDate &to);

// Why a ledger of these codes and dates cannot be printed; empty when it can.
// The codes must both be chosen and in order, and the dates lie in one year
// (the opening balance counts from the first of January of the first date).
QString ledgerRangeRefusal(const QString &code1, const QString &code2, const QDate &from, const QDate &to);

} // namespace statements
