#include "trade/LineStock.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace trade {

LineStock lineStock(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd)
{
    // Read once per line of every save: written out whole, read by place.
    QString sql = u"select a.stockakhir, (select stockmin from tm_barang where kodebrg=a.kodebrg) as minim"
                  u" from tm_stockbrg a where a.kodegd="_s;
    sql.reserve(sql.size() + kodeGd.size() + kodeBrg.size() + 20);
    connection.appendQuoted(sql, kodeGd);
    sql += u" and a.kodebrg=";
    connection.appendQuoted(sql, kodeBrg);
    db::Query q(connection, sql);
    q.open();
    LineStock s;
    if (!q.isEmpty()) {
        s.stock = q.field(0).asFloat();
        s.minimum = q.field(1).asFloat();
    }
    return s;
}

} // namespace trade
