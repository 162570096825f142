#pragma once

// Reads of the stock ledger for the database tests: the stock of a pair, the
// pairs whose stock row is not the sum of their ledger rows, the warehouses
// where an item's documents, ledger and stock disagree, the ledger rows of
// one document, and an item's average cost; and a wait for another
// session's statement.

#include "platform/db/Connection.h"

#include "support/TestDatabase.h"

#include <QString>
#include <QThread>

#include <cstdint>

namespace stockchecks {

using namespace Qt::StringLiterals;

// StockAkhir of a pair as text, "<none>" without a stock row.
inline QString stock(db::Connection &c, const QString &item, const QString &warehouse)
{
    return testsupport::scalar(c, u"SELECT CAST(StockAkhir AS CHAR) FROM tm_stockbrg WHERE KodeBrg = :b AND KodeGd = :g"_s,
                               {{u"b"_s, item}, {u"g"_s, warehouse}});
}

// Pairs whose stock row differs from the sum of their ledger rows, a pair
// with ledger rows and no stock row included; empty when all agree.
inline QString pairsOutOfStep(db::Connection &c)
{
    return testsupport::scalar(
        c, u"SELECT IFNULL(GROUP_CONCAT(CONCAT(p.KodeBrg, '/', p.KodeGd, ' stock ', IFNULL(s.StockAkhir, 'none'),"
           " ' ledger ', IFNULL(l.Saldo, 0)) SEPARATOR '; '), '') FROM ("
           " SELECT KodeBrg, KodeGd FROM tm_stockbrg UNION SELECT KodeBrg, KodeGD FROM tr_kartustock_new) p"
           " LEFT JOIN tm_stockbrg s ON s.KodeBrg = p.KodeBrg AND s.KodeGd = p.KodeGd"
           " LEFT JOIN (SELECT KodeBrg, KodeGD, SUM(Debet - Kredit) AS Saldo FROM tr_kartustock_new"
           "  GROUP BY KodeBrg, KodeGD) l ON l.KodeBrg = p.KodeBrg AND l.KodeGD = p.KodeGd"
           " WHERE IFNULL(s.StockAkhir, 0) <> IFNULL(l.Saldo, 0) OR (s.KodeBrg IS NULL AND l.KodeBrg IS NOT NULL)"_s);
}

// The warehouses where the item's stock counted again from its documents
// (stk_PeriksaBarang), its ledger and its stock rows disagree, "warehouse
// documents/ledger/stock" each; empty when they agree.
inline QString documentsOutOfStep(db::Connection &c, const QString &item)
{
    c.exec(u"CALL stk_PeriksaBarang(%1)"_s.arg(c.quote(item)));
    return testsupport::scalar(c, u"SELECT IFNULL(GROUP_CONCAT(CONCAT(KodeGd, ' ', Dokumen, '/', Buku, '/', Stock)"
                                  " ORDER BY KodeGd SEPARATOR '; '), '') FROM tmp_stk_periksa"_s);
}

// The ledger rows of one document, "code line item warehouse date D/K
// quantity" each, reversals last.
inline QString ledgerOf(db::Connection &c, const QString &source, const QString &number)
{
    return testsupport::scalar(
        c, u"SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(' ', KodeMutasi, NoItemTrans, KodeBrg, KodeGD, Tanggal,"
           " LEFT(DK, 1), Debet + Kredit) ORDER BY Batal, NoItemTrans, KodeMutasi, ID SEPARATOR '; '), '')"
           " FROM tr_kartustock_new WHERE Sumber = :s AND NoTrans = :n"_s,
        {{u"s"_s, source}, {u"n"_s, number}});
}

// tm_barang.HargaAvg of an item as text.
inline QString averageCost(db::Connection &c, const QString &item)
{
    return testsupport::scalar(c, u"SELECT CAST(HargaAvg AS CHAR) FROM tm_barang WHERE KodeBrg = :b"_s, {{u"b"_s, item}});
}

// Waits until the session `threadId` runs a statement like `pattern` (a
// LIKE pattern; inside a routine, the routine's statement), which the caller
// knows to wait for another session's lock; true when it does. (The
// server's transaction list shows no lock wait of a statement that waits
// while it is being planned, as a read by the whole key does.)
inline bool waitForStatement(db::Connection &watcher, std::uint64_t threadId, const QString &pattern)
{
    const QString sql = u"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1 AND INFO LIKE :p"_s.arg(threadId);
    for (int i = 0; i < 2000; ++i) {
        if (testsupport::scalar(watcher, sql, {{u"p"_s, pattern}}) == u"1"_s)
            return true;
        QThread::msleep(5);
    }
    return false;
}

// True once session `threadId` has been held in one statement for half a
// second (within 10 s): waiting for a lock, whichever statement takes it.
inline bool waitForLock(db::Connection &watcher, std::uint64_t threadId)
{
    const QString sql = u"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1 AND INFO IS NOT NULL"
                        " AND TIME_MS > 500"_s.arg(threadId);
    for (int i = 0; i < 2000; ++i) {
        if (testsupport::scalar(watcher, sql) == u"1"_s)
            return true;
        QThread::msleep(5);
    }
    return false;
}

} // namespace stockchecks
