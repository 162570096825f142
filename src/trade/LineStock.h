#pragma once

// The read-back stock check of a document line: after the line's statement
// the stock ledger has booked it, so the item's stock in the line's
// warehouse tells whether the document may go on. Every document that takes
// stock out line by line (the cash desk, the kit sale, production) reads it
// here and words its own refusal. Before any of it, the document's dates
// pass the posting period.

#include <QDate>
#include <QString>

#include <memory>

namespace db {
class Connection;
class Query;
}

namespace trade {

struct LineStock {
    double stock = 0;     // tm_stockbrg.StockAkhir; no row reads as 0
    double minimum = 0;   // tm_barang.StockMin; 0 without a stock row
    bool shortage() const { return stock < 0; }
};

LineStock lineStock(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd);

// The same read posted (db::Query::postOpen), for a document that reads
// every line's stock after its statement: the lines' reads come back
// together with the next statement, one round trip for all of them.
// lineStock(read) tells the stock once the answer came.
std::unique_ptr<db::Query> postLineStock(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd);
LineStock lineStock(db::Query &read);

} // namespace trade
