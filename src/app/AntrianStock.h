#pragma once

// The stock queue's rows that this branch set aside: stock effects of the
// shared database's documents (branch transfers, toll returns) that the
// branch's queue run could not apply (TerapkanAntrianStock), each with the
// server's message. The main window's notification area counts them
// (AntrianStockInbox) and a list shows them with a way to apply one again
// once its document is mended. Both read them here, on the branch
// connection with the shared table qualified by name.

#include <QDateTime>
#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace app {

struct SetAsideEntry {
    qint64 id = 0;
    QString sumber;    // the queued source ("tr_mutasicabang", "tr_returmaklon")
    QString noDokumen; // its document number as stored
    QString dokumen;   // as users read it: "MC-<number>" for a branch transfer
    QDateTime tglBuat; // queued
    QDateTime tglTunda; // set aside
    QString alasan;    // the server's message
};

// The statement of this branch's set-aside rows, oldest first: ID, Sumber,
// NoDokumen, Dokumen (the number as users read it), TglBuat, TglTunda,
// AlasanTunda.
QString setAsideStatement();
// The rows themselves.
std::vector<SetAsideEntry> setAsideEntries(db::Connection &connection);

// Applies set-aside row `id` again, in one transaction of its own (run
// again after a deadlock): its document is synchronised as the queue does
// and, applied, the row is done. A failure throws the server's error and
// leaves the row set aside.
void applyAgain(db::Connection &connection, qint64 id);

} // namespace app
