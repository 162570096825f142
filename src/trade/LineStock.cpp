#include "trade/LineStock.h"

#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace trade {

LineStock lineStock(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd)
{
    db::Query q(connection, u"select a.stockakhir, (select stockmin from tm_barang where kodebrg=a.kodebrg) as minim"
                            u" from tm_stockbrg a where a.kodegd=:gd and a.kodebrg=:brg"_s);
    q.bind(u"gd"_s, kodeGd);
    q.bind(u"brg"_s, kodeBrg);
    q.open();
    LineStock s;
    if (!q.isEmpty()) {
        s.stock = q.field(u"stockakhir"_s).asFloat();
        s.minimum = q.field(u"minim"_s).asFloat();
    }
    return s;
}

} // namespace trade
