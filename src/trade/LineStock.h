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
#include <utility>
#include <vector>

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

// The stock of every line of a document whose lines went to the server in
// one statement, read in one statement posted behind it: one result for the
// whole document, each item and warehouse once. A line's stock is told by its
// place once the answer came.
class LinesStock {
public:
    // The item and the warehouse of each line, in line order.
    LinesStock(db::Connection &connection, std::vector<std::pair<QString, QString>> lines);
    ~LinesStock();
    LinesStock(const LinesStock &) = delete;
    LinesStock &operator=(const LinesStock &) = delete;

    std::size_t size() const { return m_lines.size(); }
    // The stock of line `i` (waiting for the answer first).
    LineStock operator[](std::size_t i);

private:
    db::Connection &m_connection;
    std::vector<std::pair<QString, QString>> m_lines;
    std::unique_ptr<db::Query> m_read;
    struct Row {
        QString kodeBrg, kodeGd;
        LineStock stock;
    };
    std::vector<Row> m_rows; // as the server answered
    bool m_answered = false;
};

} // namespace trade
