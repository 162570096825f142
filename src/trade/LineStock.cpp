#include "trade/LineStock.h"

#include "platform/db/CodeKey.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <set>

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

// The items' stock in the warehouses: every pair of the two lists (a
// document's lines name one warehouse or a few), the pairs not asked for
// are passed over when read.
QString linesStockSql(db::Connection &connection, const std::vector<std::pair<QString, QString>> &lines)
{
    // Codes spelled alike are named once (others the server finds equal
    // only make a longer list).
    std::set<QString> itemsSeen, warehousesSeen;
    QString items, warehouses;
    for (const auto &[kodeBrg, kodeGd] : lines) {
        if (itemsSeen.insert(kodeBrg).second) {
            if (!items.isEmpty())
                items += u',';
            connection.appendQuoted(items, kodeBrg);
        }
        if (warehousesSeen.insert(kodeGd).second) {
            if (!warehouses.isEmpty())
                warehouses += u',';
            connection.appendQuoted(warehouses, kodeGd);
        }
    }
    return u"select a.kodebrg, a.kodegd, a.stockakhir, (select stockmin from tm_barang where kodebrg=a.kodebrg)"
           u" as minim from tm_stockbrg a where a.kodebrg in ("_s
           + items + u") and a.kodegd in ("_s + warehouses + u')';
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

LinesStock::LinesStock(db::Connection &connection, std::vector<std::pair<QString, QString>> lines)
    : m_connection(connection), m_lines(std::move(lines))
{
    if (m_lines.empty())
        return;
    m_read = std::make_unique<db::Query>(connection, linesStockSql(connection, m_lines));
    m_read->postOpen();
}

LinesStock::~LinesStock() = default;

LineStock LinesStock::operator[](std::size_t i)
{
    if (!m_answered && m_read) {
        if (!m_read->isActive())
            m_connection.finishPosted();
        for (m_read->first(); !m_read->eof(); m_read->next())
            m_rows.push_back({m_read->field(0).asString(), m_read->field(1).asString(),
                              LineStock{m_read->field(2).asFloat(), m_read->field(3).asFloat()}});
        m_read.reset();
    }
    m_answered = true;
    const auto &[kodeBrg, kodeGd] = m_lines[i];
    // A line's codes are nearly always spelled as stored; else they are
    // compared as the key columns compare them.
    for (const Row &r : m_rows) {
        if (r.kodeBrg == kodeBrg && r.kodeGd == kodeGd)
            return r.stock;
    }
    const QString item = db::codeKey(kodeBrg), warehouse = db::codeKey(kodeGd);
    for (const Row &r : m_rows) {
        if (db::codeKey(r.kodeBrg) == item && db::codeKey(r.kodeGd) == warehouse)
            return r.stock;
    }
    return {};
}

} // namespace trade
