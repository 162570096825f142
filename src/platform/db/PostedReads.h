#pragma once

// Reads posted behind a save's statements (Query::postOpen), one a line of a
// document: they go to the server with the statements, one round trip for
// all of them, and are judged in the order they were posted once the answer
// came:
//
//   db::PostedReads stock;
//   for (const Line &l : lines) {
//       connection.post(...the line...);
//       stock.add(trade::postLineStock(connection, l.KodeBrg, l.KodeGd));
//   }
//   if (const int i = stock.first(connection, isShort); i >= 0) ... refuse line i

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class PostedReads {
public:
    void add(std::unique_ptr<Query> read) { m_reads.push_back(std::move(read)); }
    void reserve(std::size_t count) { m_reads.reserve(count); }
    bool empty() const { return m_reads.empty(); }
    std::size_t size() const { return m_reads.size(); }

    // Waits for the answer to what is still posted, when a read is in it.
    void finish(Connection &connection)
    {
        if (!m_reads.empty() && !m_reads.back()->isActive())
            connection.finishPosted();
    }
    // The read at `i`, answered (finish first).
    Query &operator[](std::size_t i) { return *m_reads[i]; }
    // The place of the first read `fails` holds for, in the order posted,
    // after waiting for the answer (finish); -1 for none.
    int first(Connection &connection, const std::function<bool(Query &read)> &fails)
    {
        finish(connection);
        for (std::size_t i = 0; i < m_reads.size(); ++i)
            if (fails(*m_reads[i]))
                return int(i);
        return -1;
    }

private:
    std::vector<std::unique_ptr<Query>> m_reads;
};

} // namespace db
