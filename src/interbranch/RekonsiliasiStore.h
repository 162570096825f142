#pragma once

// The reconciliation of purchases made from older branch transfers, without
// widgets: the purchases whose transfer changed since (by its content
// fingerprint, "Compare Isi", or by its sync id, "Compare ID"), their lines
// beside the transfer's as this branch received them, and the rebuild of a
// purchase's lines from the transfer. All on the branch connection.

#include "output/ReportFilter.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace interbranch {

enum class Compare { Isi, Id };

struct RekonsiliasiFilter {
    QDate tgl1, tgl2;
    QString supp1, supp2, no1, no2;
    bool hanyaBeda = true;   // "Tampilkan hanya yang tidak sama saja"
    bool belumBayar = true;  // "Tampilkan yang belum ada pembayaran saja"
    QString compare;         // "Isi" or "ID"
};

// The purchases made from a transfer that the filter lists, newest sync id first.
output::ReportConditions rekonsiliasiStatement(const RekonsiliasiFilter &filter);
// The lines of the purchase :NoBeli, and of the transfer :UID as received.
QString purchaseLinesSql();
QString transferLinesSql();

// "Compare ID"'s refresh: the sync ids read, emptied and written back as
// they were, in one transaction (fresh ids come from the branches' sync).
void refreshSyncIds(db::Connection &connection);

struct RekonsiliasiResult {
    bool refused = false;
    QString message;
};

// Rebuilds the lines of purchase `noBeli` from its transfer's lines, in one
// transaction: the posting period of its date, the old lines out, one
// ReconcileMutasi per transfer line, its journal written again, and with
// Compare::Id its SyncID and Updater. A database error rolls all of it back
// and reaches the caller.
RekonsiliasiResult reconcilePurchase(db::Connection &connection, const QString &noBeli, Compare mode);

} // namespace interbranch
