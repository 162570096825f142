#pragma once

// The older kind of branch transfer without widgets: a wholesale invoice of
// this branch to a customer that is a branch (CustomerMutasi "Ya") copied
// into the shared database (tr_mutasi_m, tr_mutasi_d and the shared items),
// the list of invoices to send, the report's statements and the delete of
// one transfer. The send writes over two connections without a common
// transaction: the invoice's UID and branches on the branch connection
// first, then one script on the shared connection, and only once that is
// known stored the invoices' "Dikirim"; sending again is safe, since every
// send deletes the transfer's lines and updates its header.

#include "output/ReportFilter.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace interbranch {

inline const QString kDikirim = QStringLiteral("Dikirim");

// The group's short branch codes (settings rows "CabangPendek"), the values
// the main window's NamaCabangPendek takes in the branches.
QStringList branchCodes(db::Connection &connection);

// --- the send -----------------------------------------------------------------

struct KirimFilter {
    QDate tgl1, tgl2;
    QString cust1, cust2, no1, no2, tujuan;
};

// The invoices to customers with CustomerMutasi "Ya" that the filter lists,
// one row each with Kirim "N", ordered by `orderBy` (a column of the list).
output::ReportConditions kirimListStatement(const KirimFilter &filter, const QString &orderBy);
// The lines of one invoice (:NoJual), Total = Jml x (Harga - Disc).
QString kirimLinesSql();

struct KirimRow {
    QString NoJual;
    QString Keterangan;
    QString CabangTujuan;
};

struct KirimResult {
    bool refused = false;
    QString message;
    int sent = 0;
};

// Sends `rows` as transfers from the branch `asal`: refused before anything
// is written when an invoice has no lines or names a destination that is not
// one of `codes`. `progress` follows the rows (1..n).
KirimResult kirimMutasi(db::Connection &branch, db::Connection &shared, const std::vector<KirimRow> &rows,
                        const QString &asal, const QStringList &codes,
                        const std::function<void(int)> &progress = {});

// --- the report ---------------------------------------------------------------

struct LapMutasiLamaFilter {
    QDate tgl1, tgl2;
    QString brg1, brg2, asal, tujuan;
};

// The transfers, one row per UID, ordered by `orderBy`; on the shared connection.
output::ReportConditions lapMutasiLamaStatement(const LapMutasiLamaFilter &filter, const QString &orderBy);
// The lines of the transfers the filter lists (for the workbook), or of one
// (:UID, left to the caller) with `one`.
output::ReportConditions lapMutasiLamaLines(const LapMutasiLamaFilter &filter, bool one);

// Deletes the transfer `uid` (its lines, then its header) in one transaction
// of the shared connection; the audit row is written by `audit` only once
// the delete is committed.
void hapusMutasiLama(db::Connection &shared, const QString &uid, const std::function<void(const QString &)> &audit);

} // namespace interbranch
