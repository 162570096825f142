#pragma once

// Free routines that forms of every subsystem call: amounts as SQL text and
// as print text, numbers in Indonesian words, fixed-width text for the
// dot-matrix prints, this PC's address.

#include "platform/db/Currency.h"

#include <QString>

namespace db {
class Connection;
}

namespace app {

// "CALL CekTglPosting": a date in a closed posting period throws the
// server's refusal.
void cekTglPosting(db::Connection &connection, const QDate &date);
// The same call posted (db::Connection::post): the refusal is thrown by the
// save's next statement, which does not run.
void postCekTglPosting(db::Connection &connection, const QDate &date);

// This branch as the shared branch table names it: `namaCabang` (the main
// window's NamaCabang) when it names a row, else the row of this database
// (the branch's own before its divisions); empty when neither is found.
QString ownBranch(db::Connection &connection, const QString &namaCabang);

// Runs one statement on the data module's shared query (closing what it held).
// Database errors propagate.
void ExecSQL(const QString &sql);
// An audit row through the shared query: the server's date and time, the
// message, the logged-in user's id and this PC's address.
void WriteUserLog(const QString &message);
// WriteUserLog's row sent by db::Connection::post: for a save's loop, whose
// next statement on the same connection reads the answer.
void PostUserLog(const QString &message);
// An audit row through the log query with the user text given.
void WriteUserLog2(const QString &event, const QString &user);

// "1234.5", "1000", "-0.25": the SQL form of an amount (at most four
// decimals, "." as separator, no trailing zeros).
QString CurrToStrDot(db::Currency amount);
QString CurrToStrDot(double amount);
// A float in general format with "." and up to 15 significant digits;
// exponent form outside that range ("1E20", "1E-6").
QString FloatToStrDot(double value);
// "#,##0.00;(#,##0.00)" with the display separators; zero gives "-  " with
// mode 1 and an empty text with mode 0.
QString FormatAmount(int mode, db::Currency amount);

// A number below one trillion in Indonesian words ("Dua Belas Juta ");
// fractions are not written. Callers append "Rupiah".
QString Terbilang(double value);
double IntDiv(double x, double y);
double ModF(double x, double y);
QString DigitWord(double value);

QString ProperCase(const QString &text);
QString TrimTrailingSpaces(const QString &text);
// The text repeated `count` times, or the text itself when it is longer than count.
QString ReplicateStr(const QString &text, int count);
// None of the three ever cuts the text; a width of zero or less leaves it as it is.
QString CenterText(const QString &text, int width);
QString PadRight(const QString &text, int width);
QString PadLeft(const QString &text, int width);
// Four lines of `width` characters, one after another (4 x width characters),
// broken at blanks, commas and points where possible.
QString SplitToLines(const QString &text, int width);

// This PC's host name and the address the branch server sees it by (the
// local end of the connection's socket); without a connection the first
// IPv4 address that is not a loopback address. False with an error text
// when there is none.
bool GetLocalHostAndIP(QString &hostName, QString &ip, QString &error, const db::Connection *branch = nullptr);

// Balances before a financial statement or ledger is printed. Dates are texts
// "yyyy-mm-dd" (a malformed one throws db::Error before any statement runs);
// the year of a run is that of the report date. They refill the work tables
// `neracaawal`, `bukubesarawal` and `saldoperkiraan` (each account's balance,
// and for the comparative run its balance at the comparison date, in
// `saldo` / `saldo_blnlalu`), the session's own (freshWorkTable), one
// statement at a time through ExecSQL and so inside whatever transaction the
// caller has open. They write no row of the chart (`mperkiraan`), so they run
// on a read-only server. Database errors propagate and leave what was done up
// to then.

// The report work table `table` (neracaawal, bukubesarawal, the statements'
// tables) made afresh and empty as the session's own temporary table of the
// same name and columns: each user's run fills and reads its own rows, on a
// read-only server too. Commits nothing of an open transaction.
void freshWorkTable(db::Connection &connection, const QString &table);

// A three-level chart: balances before and at `tanggal`, rolled up.
void HitungSaldoAwal(const QString &tanggal);
// The rolling up of a three-level run into `saldoperkiraan` (made afresh),
// which the year-end closing repeats after it has moved the year's result:
// a main account (a code of
// `mainLength` characters) is the sum of the sub-accounts its code begins, a
// class heading the sum of its class's main accounts, each account counted
// for or against the sum by its side (DK), as the balance sheet counts it
// (accumulated depreciation under the fixed assets, a sales discount under
// the sales); an account without sub-accounts is its own balance.
void rollUpBalances(int year, int mainLength);
// The year's result on the credit side from the balances of a three-level
// run in `neracaawal`: class 4 less classes 5 and 6, each account counted by
// its side in the chart of `year` (a sales discount kept on the debit side
// lowers the income). `class6Detail` leaves out the class-6 accounts of up
// to three characters, as the detailed statement of a period does.
db::Currency yearResult(int year, bool class6Detail = false);
// The same with the journals counted from `tanggalAwal` and, when `divisi`
// is not empty, only those of that division.
void HitungSaldoAwalDivisi(const QString &tanggal, const QString &tanggalAwal, const QString &divisi);
// A four-level chart at `tanggal` and at the comparison date `tanggalBlnLalu`.
void HitungSaldoAwalKomparatif(const QString &tanggal, const QString &tanggalBlnLalu);
// The ledger's opening balances: every account's balance before `tanggal`.
void HitungSaldoBukuBesar(const QString &tanggal);
// The same for the accounts from `kodeAwal` to `kodeAkhir` only, the lines
// read by account: what a ledger of that range prints.
void HitungSaldoBukuBesar(const QString &tanggal, const QString &kodeAwal, const QString &kodeAkhir);

} // namespace app
