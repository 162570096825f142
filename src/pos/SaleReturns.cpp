/*
 * Looks for a stored return line that points to the given sale line and answers with a refusal
 * text naming that return, or with an empty string when there is none, so callers test the result
 * for emptiness.
 */
#include "pos/SaleReturns.h"

#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace pos {

QString saleLineReturnRefusal(db::Connection &connection, const QString &transRetail, const QString &noJualR,
                              int itemJual)
{
    // One match is enough to refuse; the ordering makes the message name the lowest NoRetJ.
    db::Query q(connection, u"select TransRetJ, NoRetJ from tr_retjualr_d"
                            u" where NoJual=:no and TransJual=:code and ItemJual=:item order by NoRetJ limit 1"_s);
    q.bind(u"no"_s, noJualR);
    q.bind(u"code"_s, transRetail);
    q.bind(u"item"_s, itemJual);
    q.open();
    if (q.isEmpty())
        return {};
    return u"Item Jual : "_s + QString::number(itemJual) + u", No Penjualan : "_s + noJualR
           + u" Sudah Diretur Di No Retur : "_s + q.field(u"TransRetJ"_s).asString() + u"-"_s
           + q.field(u"NoRetJ"_s).asString() + u", Tidak Dapat Dihapus atau Diubah ..!"_s;
}

} // namespace pos
