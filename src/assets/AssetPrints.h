#pragma once

// The office-inventory prints: the handover receipt of an issue
// ("PenerimaanBarang") and the loan receipt of a received piece
// ("PeminjamanInventarisKendaraan" for a vehicle, "PeminjamanInventaris"
// otherwise). A layout file of that name in the Report folder of the program
// replaces the built-in one. Each is previewed (print and PDF from there).

#include <QDate>
#include <QString>

namespace db {
class Connection;
}
namespace report {
class Data;
}

namespace assets {

// The date line under a print: the branch's town, then the date as
// "DD MMMM YYYY" ("Wistenoro, " for the "QDZ" branch, else "Larvoseta, ").
QString townDateLine(const QString &namaCabang, const QDate &today);

// The rows and values of the handover receipt of a stored document.
void fillHandover(db::Connection &connection, const QString &number, const QString &mode, report::Data &data);
void printHandover(db::Connection &connection, const QString &number, const QString &mode);

// The loan receipt's layout name for a piece identified by `tipeId`.
QString loanLayoutName(const QString &tipeId);
// The stored receipt line of the piece with its vehicle; false when none.
bool fillLoan(db::Connection &connection, const QString &tipeId, const QString &kodeBrg, const QString &idValue,
              report::Data &data);
void printLoan(db::Connection &connection, const QString &tipeId, const QString &kodeBrg, const QString &idValue);

// The row of one change of an asset (tr_perubahan_aset) with its vehicle's
// identity, for the handover and loan receipts printed from the change list.
// The loan receipts' field names are given too (KodeKendaraan,
// PenanggungJawab, ...), so that their layouts print a change as they print
// a received piece. False when there is no such change.
bool fillChange(db::Connection &connection, const QString &noPerubahan, report::Data &data);

} // namespace assets
