#pragma once

// The processing unit "DSV" as far as a branch sees it, for the tests and the
// demo: the unit's own system (outside this program) marks a branch's
// dispatch received and sends the processed goods back to the branch as a
// dispatch of its own under its toll order number. Both write the shared
// toll tables on the connection given, as the unit's side would.

#include "platform/db/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class QTextStream;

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

    // The branches' dispatches the unit has not received yet, oldest first.
    struct Waiting {
        QString NoJualMaklon, CabangAsal;
        QDate TglJualMaklon;
        db::Currency Nilai;
        int lines = 0;
    };
    std::vector<Waiting> waiting();

    // What the unit made of one raw item of a dispatch.
    struct Made {
        QString KodeBrg;          // the raw item of the dispatch line
        // No name: the finished item's in its branch, else its code.
        QString KodeBrgJadi, NamaBrgJadi;
        double Jml = 0;           // finished quantity
        db::Currency HargaJual;   // processing price per finished unit
        QString Satuan;           // empty: the finished item's unit in its branch, else the raw line's
    };
    // Receives the branch's dispatch `noJualMaklon` (if not yet) and sends
    // the finished goods back to its branch under the dispatch's number as
    // the order number; each finished unit carries the cost of the raw
    // material it took. Throws std::invalid_argument naming what is wrong
    // (no such dispatch, a raw item it does not hold).
    QString process(const QString &noJualMaklon, const QDate &date, const std::vector<Made> &made);

private:
    db::Connection &m_connection;
};

} // namespace interbranch

namespace interbranch {

// The unit's side from the command line (the velmora_maklon_unit program,
// scripts/maklon-unit):
//   list                                   the dispatches waiting for the unit
//   receive NO                             marks dispatch NO received
//   send-back NO RAW=DONE,QTY,PRICE[,UNIT[,NAME]]...  [--date yyyy-mm-dd]
//                                          receives NO and sends the goods made of it back
// Writes what it did to `out`; returns the exit code (2 for a wrong command
// line, 1 for a refusal).
int runMaklonUnit(db::Connection &connection, const QStringList &arguments, QTextStream &out);

} // namespace interbranch
