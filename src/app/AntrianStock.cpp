/*
 * Reads the stock queue's rows set aside for the connected branch and applies one again through
 * the stored procedure TerapkanAntrianStockUlang.
 */
#include "app/AntrianStock.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Without a Dmodul the default shared database is used, so the statement can be built before the
// data module exists.
QString queueTable()
{
    return Dmodul ? Dmodul->sharedTable(u"tb_antrian_stock"_s)
                  : db::quoteIdentifier(TDmodul::defaultSharedDatabase()) + u".tb_antrian_stock"_s;
}

} // namespace

QString setAsideStatement()
{
    // DATABASE() limits the shared table to the connection's own branch; a row counts while it has
    // a TglTunda but no TglProses.
    return u"SELECT ID, Sumber, NoDokumen, IF(Sumber = 'tr_mutasicabang', CONCAT('MC-', NoDokumen), NoDokumen)"
           u" AS Dokumen, TglBuat, TglTunda, AlasanTunda FROM %1 WHERE DatabaseName = DATABASE()"
           u" AND TglProses IS NULL AND TglTunda IS NOT NULL ORDER BY ID"_s.arg(queueTable());
}

std::vector<SetAsideEntry> setAsideEntries(db::Connection &connection)
{
    db::Query q(connection, setAsideStatement());
    q.open();
    std::vector<SetAsideEntry> entries;
    for (q.first(); !q.eof(); q.next())
        entries.push_back({q.field(u"ID"_s).asInteger(), q.field(u"Sumber"_s).asString(),
                           q.field(u"NoDokumen"_s).asString(), q.field(u"Dokumen"_s).asString(),
                           q.field(u"TglBuat"_s).asDateTime(),
                           q.field(u"TglTunda"_s).asDateTime(), q.field(u"AlasanTunda"_s).asString()});
    return entries;
}

void applyAgain(db::Connection &connection, qint64 id)
{
    // A deadlock rolls back the whole transaction, so each try opens its own. An outer transaction
    // is refused, since its earlier work would be lost and not repeated.
    db::retryDeadlocks([&] {
        connection.refuseOpenTransaction();
        db::Transaction tx(connection);
        db::Query q(connection, u"CALL TerapkanAntrianStockUlang(:ID)"_s);
        q.bind(u"ID"_s, id);
        q.exec();
        tx.commit();
    });
}

} // namespace app
