#pragma once

// Retail returns point to their sale lines by line number. A sale line that
// a return points to may be neither deleted nor given another number, or
// the return (and the line's Diretur) would follow the wrong goods.

#include <QString>

namespace db {
class Connection;
}

namespace pos {

// The refusal for deleting or renumbering stored sale line
// (transRetail, noJualR, itemJual), naming the return that points to it;
// empty when none does.
QString saleLineReturnRefusal(db::Connection &connection, const QString &transRetail, const QString &noJualR,
                              int itemJual);

} // namespace pos
