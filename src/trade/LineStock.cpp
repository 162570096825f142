#include "trade/LineStock.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace trade {

namespace {

// Read once per line of every save: written out whole, read by place.
QString lineStockSql(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd)
{
    QString sql = u"select a.stockakhir, (select stockmin from tm_barang where kodebrg=a.kodebrg) as minim"
                  u" from tm_stockbrg a where a.kodegd="_s;
    sql.reserve(sql.size() + kodeGd.size() + kodeBrg.size() + 20);
    connection.appendQuoted(sql, kodeGd);
    sql += u" and a.kodebrg=";
    connection.appendQuoted(sql, kodeBrg);
    return sql;
}

} // namespace

LineStock lineStock(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd)
{
    db::Query q(connection, lineStockSql(connection, kodeBrg, kodeGd));
    q.open();
    return lineStock(q);
}

std::unique_ptr<db::Query> postLineStock(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd)
{
    auto q = std::make_unique<db::Query>(connection, lineStockSql(connection, kodeBrg, kodeGd));
    q->postOpen();
    return q;
}

LineStock lineStock(db::Query &read)
{
    LineStock s;
    if (read.isActive() && !read.isEmpty()) {
        s.stock = read.field(0).asFloat();
        s.minimum = read.field(1).asFloat();
    }
    return s;
}

} // namespace trade
