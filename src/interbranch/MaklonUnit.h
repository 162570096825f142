#pragma once

// The processing unit "DSV" as far as a branch sees it, for the tests and the
// demo: the unit's own system (outside this program) marks a branch's
// dispatch received and sends the processed goods back to the branch as a
// dispatch of its own under its toll order number. Both write the shared
// toll tables on the connection given, as the unit's side would.

#include "platform/db/Currency.h"

#include <QDate>
#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace interbranch {

class MaklonUnit {
public:
    explicit MaklonUnit(db::Connection &connection) : m_connection(connection) {}

    // The branch's dispatch `noJualMaklon` received by `user` of the unit.
    void receive(const QString &noJualMaklon, const QString &user = QStringLiteral("dsv"));

    struct Line {
        QString KodeBrg, NamaBrg;           // the raw item processed
        QString KodeBrgJadi, NamaBrgJadi;   // the finished item
        db::Currency HargaAvg;              // the raw item's cost per unit
        db::Currency HargaJual;             // the processing price per unit
        double Jml = 0;
        QString Satuan;
    };
    // The finished goods of order `noPO` sent to `branch`: the new dispatch's number.
    QString sendBack(const QString &branch, const QString &noPO, const QDate &date, const std::vector<Line> &lines);

private:
    db::Connection &m_connection;
};

} // namespace interbranch
