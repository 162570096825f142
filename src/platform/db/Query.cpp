#include "platform/db/Query.h"

#include "platform/db/CellText.h"
#include "platform/db/ClientLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace db {

namespace {

constexpr unsigned int kBinaryCharset = 63;

// Two digits or four from `at`; -1 when one of them is no digit.
int digitsAt(QByteArrayView text, qsizetype at, int count)
{
    int value = 0;
    for (int k = 0; k < count; ++k) {
        const char c = text[at + k];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "yyyy-mm-dd" as values::toDate reads it from a text; invalid for
// "0000-00-00" and anything it would not read.
QDate plainDate(QByteArrayView text)
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return {};
    const int y = digitsAt(text, 0, 4), m = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2);
    if (y <= 0 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d);
}

FieldType fieldTypeOf(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_BIT:
        return FieldType::Integer;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return FieldType::Float;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return f.decimals <= unsigned(Currency::Decimals) ? FieldType::Currency : FieldType::Float;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return FieldType::Date;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return FieldType::DateTime;
    case MYSQL_TYPE_TIME:
        return FieldType::Time;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_GEOMETRY:
        return f.charsetnr == kBinaryCharset ? FieldType::Blob : FieldType::String;
    default:
        return FieldType::String;
    }
}

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Whether two parameter names are the same name, case ignored (as their
// lower-case forms compare).
bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    if (a == b) // spelled alike, as nearly always
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 128 || y >= 128)
            return a.toString().toLower() == b.toString().toLower();
        if ((x | 0x20) != (y | 0x20) || (x | 0x20) < u'a' || (x | 0x20) > u'z')
            return false;
    }
    return true;
}

} // namespace

Query::Query(Connection &connection) : m_connection(connection) {}

Query::Query(Connection &connection, const QString &sql) : m_connection(connection), m_sql(sql) {}

Query::~Query()
{
    close();
}

void Query::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_placeholdersFound = false;
    m_params.clear();
    m_nextBind = 0;
}

void Query::replaceSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_placeholdersFound = false;
}

void Query::addSql(const QString &line)
{
    close();
    if (!m_sql.isEmpty())
        m_sql += u'\n';
    m_sql += line;
    m_placeholdersFound = false;
}

void Query::clearSql()
{
    setSql(QString());
}

void Query::bind(const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        bind(it.key(), it.value());
}

void Query::bind(const QString &name, const QVariant &value)
{
    // A statement sent again binds its names in the same order: the name
    // after the last one bound is tried first.
    size_t at = m_nextBind < m_params.size() && sameName(m_params[m_nextBind].first, name) ? m_nextBind : 0;
    while (at < m_params.size() && !sameName(m_params[at].first, name))
        ++at;
    if (at < m_params.size())
        m_params[at].second = value;
    else
        m_params.emplace_back(name, value);
    m_nextBind = at + 1;
}

void Query::findPlaceholders() const
{
    m_placeholders.clear();
    const qsizetype n = m_sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = m_sql[i];
        // Quoted texts and identifiers stand as they are.
        if (c == u'\'' || c == u'"' || c == u'`') {
            ++i;
            while (i < n) {
                if (m_sql[i] == u'\\' && c != u'`') {
                    i += 2;
                    continue;
                }
                if (m_sql[i] == c) {
                    if (i + 1 < n && m_sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            i = std::min(i, n);
            continue;
        }
        // Comments: "-- ", "#" to the end of the line, "/* ... */".
        if ((c == u'-' && i + 2 < n && m_sql[i + 1] == u'-' && m_sql[i + 2].isSpace()) || c == u'#') {
            const qsizetype end = m_sql.indexOf(u'\n', i);
            i = end < 0 ? n : end;
            continue;
        }
        if (c == u'/' && i + 1 < n && m_sql[i + 1] == u'*') {
            const qsizetype end = m_sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (c == u':' && i + 1 < n && isIdentifierStart(m_sql[i + 1]) && (i == 0 || m_sql[i - 1] != u':')) {
            qsizetype end = i + 1;
            while (end < n && isIdentifierPart(m_sql[end]))
                ++end;
            m_placeholders.push_back({i, end});
            i = end;
            continue;
        }
        ++i;
    }
    m_placeholdersFound = true;
}

QString Query::expandedSql() const
{
    if (m_params.empty() && !m_sql.contains(u':'))
        return m_sql;
    if (!m_placeholdersFound)
        findPlaceholders();
    if (m_placeholders.empty())
        return m_sql;
    // The text between parameters is copied a stretch at a time.
    QString out;
    out.reserve(m_sql.size() + 16 * qsizetype(m_placeholders.size()) + 32);
    qsizetype copied = 0;
    for (Placeholder &p : m_placeholders) {
        const QStringView name = QStringView(m_sql).mid(p.colon + 1, p.end - p.colon - 1);
        // The value found for this place the last time, while it is still bound so.
        if (p.param >= m_params.size() || !sameName(m_params[p.param].first, name)) {
            const auto it = std::find_if(m_params.cbegin(), m_params.cend(),
                                         [&](const auto &v) { return sameName(v.first, name); });
            if (it == m_params.cend())
                throw Error::usage(QStringLiteral("Parameter '%1' has no value").arg(name));
            p.param = size_t(it - m_params.cbegin());
        }
        out += QStringView(m_sql).mid(copied, p.colon - copied);
        m_connection.appendLiteral(out, m_params[p.param].second);
        copied = p.end;
    }
    out += QStringView(m_sql).mid(copied);
    return out;
}

void Query::open()
{
    close();
    const QString sql = expandedSql();
    // Posted statements go in the same batch, before the read; their
    // errors are theirs, named so.
    const bool carriesPosted = m_connection.hasPosted();
    for (int attempt = 0;; ++attempt) {
        try {
            m_connection.send(sql);
            break;
        } catch (const Error &e) {
            // A read is safe to send again when the session was lost outside
            // a transaction; inside one the error stands.
            // Nor when the user stopped waiting for it, nor when posted
            // statements went with it (whether they ran is not known).
            if (attempt > 0 || carriesPosted || e.code() == Error::TransactionLost || e.code() == Error::NoAnswer
                || !e.isConnectionLost())
                throw;
        }
    }
    // Statements before the first one that returns rows ("SET @a = 1; SELECT ...")
    // are passed over; results after it are read for their errors.
    MYSQL *m = m_connection.handle();
    MYSQL_RES *result = nullptr;
    for (;;) {
        result = m_connection.storeResult();
        if (!result && clientLibrary().mysql_field_count(m) != 0)
            m_connection.raise(sql);
        m_connection.noteStatus();
        if (result)
            break;
        const int more = m_connection.nextResult();
        if (more > 0)
            m_connection.raise(sql);
        if (more < 0)
            throw Error::usage(QStringLiteral("The statement returned no rows to open"));
    }
    const int more = m_connection.nextResult();
    try {
        if (more > 0)
            m_connection.raise(sql);
        if (more == 0)
            m_connection.drainResults(sql);
    } catch (...) {
        clientLibrary().mysql_free_result(result);
        throw;
    }
    takeResult(result);
}

void Query::takeResult(st_mysql_res *result)
{
    m_result = result;
    const ClientLibrary &client = clientLibrary();
    const unsigned int columns = client.mysql_num_fields(result);
    MYSQL_FIELD *fields = client.mysql_fetch_fields(result);
    QStringList names;
    QStringList origins;
    std::vector<FieldType> types;
    names.reserve(columns);
    origins.reserve(columns);
    types.reserve(columns);
    m_flags.reserve(columns);
    m_charsets.reserve(columns);
    for (unsigned int c = 0; c < columns; ++c) {
        const MYSQL_FIELD &f = fields[c];
        names << QString::fromUtf8(f.name, qsizetype(f.name_length));
        // The table name here is the alias the statement gave it.
        if (f.table_length == 0 || f.org_name_length == 0) {
            origins << QString();
        } else {
            QByteArray origin;
            origin.reserve(qsizetype(f.table_length + 1 + f.org_name_length));
            origin.append(f.table, qsizetype(f.table_length)).append('.').append(f.org_name, qsizetype(f.org_name_length));
            origins << QString::fromUtf8(origin);
        }
        types.push_back(fieldTypeOf(f));
        m_flags.push_back(f.flags);
        m_charsets.push_back(f.charsetnr);
    }
    setStructure(names, types, origins);
    m_rows.reserve(size_t(client.mysql_num_rows(result)));
    while (MYSQL_ROW row = client.mysql_fetch_row(result))
        m_rows.push_back(row);
    resetCursor();
}

void Query::close()
{
    if (m_result) {
        clientLibrary().mysql_free_result(m_result);
        m_result = nullptr;
    }
    const bool wasOpen = fieldCount() > 0;
    m_rows.clear();
    m_flags.clear();
    m_charsets.clear();
    m_lastTexts.clear();
    m_valuesColumn = -1;
    m_columnValues.clear();
    m_computed.clear();
    clearStructure();
    if (wasOpen)
        resetCursor();
}

void Query::take(Query &other)
{
    if (&other == this)
        return;
    close();
    m_sql = other.m_sql;
    m_params = other.m_params;
    QStringList origins;
    std::vector<FieldType> types;
    for (int c = 0; c < other.fieldCount(); ++c) {
        types.push_back(other.fieldType(c));
        origins << other.fieldOrigin(c);
    }
    const QStringList names = other.fieldNames();
    m_result = std::exchange(other.m_result, nullptr);
    m_rows = std::move(other.m_rows);
    m_flags = std::move(other.m_flags);
    m_charsets = std::move(other.m_charsets);
    m_valuesColumn = std::exchange(other.m_valuesColumn, -1);
    m_columnValues = std::move(other.m_columnValues);
    m_computed = std::move(other.m_computed);
    other.close();
    setStructure(names, types, origins);
    resetCursor();
}

void Query::refresh()
{
    open();
}

std::int64_t Query::exec()
{
    close();
    const QString sql = expandedSql();
    m_rowsAffected = m_connection.exec(sql);
    m_lastInsertId = m_connection.lastInsertId();
    return m_rowsAffected;
}

void Query::postOpen()
{
    close();
    const std::weak_ptr<Query *> self = m_self;
    auto first = std::make_shared<bool>(true);
    m_connection.post(expandedSql(), [self, first](st_mysql_res *result) {
        const std::shared_ptr<Query *> query = self.lock();
        if (!query || !std::exchange(*first, false)) {
            clientLibrary().mysql_free_result(result);
            return;
        }
        (*query)->takeResult(result);
    });
}

void Query::post()
{
    close();
    m_rowsAffected = 0;
    m_lastInsertId = 0;
    m_connection.post(expandedSql());
}

Dataset::State Query::state() const
{
    return m_result ? State::Browse : State::Inactive;
}

int Query::recordCount() const
{
    return int(m_rows.size());
}

void Query::setColumnValues(int column, std::vector<QVariant> values)
{
    m_valuesColumn = column;
    m_columnValues = std::move(values);
}

void Query::computeColumn(int column, FieldType type, ComputedCell compute)
{
    if (column < 0 || column >= fieldCount())
        throw Error::usage(QStringLiteral("No column %1 to compute").arg(column));
    m_computed.resize(size_t(fieldCount()));
    m_computed[size_t(column)] = std::move(compute);
    setFieldType(column, type);
}

namespace {

// A text as the case-insensitive collation weighs it: capitals, an accented
// letter as its letter.
QByteArray weighedText(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; }))
        return bytes.toByteArray().toUpper();
    const QString decomposed = QString::fromUtf8(bytes).normalized(QString::NormalizationForm_D);
    QString letters;
    letters.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            letters += c.toUpper();
    return letters.toUtf8();
}

// Two weighed texts compared as if the shorter were padded with spaces.
int compareWeighed(QByteArrayView a, QByteArrayView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    if (const int c = std::memcmp(a.data(), b.data(), size_t(common)))
        return c < 0 ? -1 : 1;
    const bool aLonger = a.size() > common;
    const QByteArrayView longer = aLonger ? a : b;
    for (qsizetype i = common; i < longer.size(); ++i) {
        if (longer[i] != ' ') {
            const int sign = (unsigned char)longer[i] < ' ' ? -1 : 1;
            return aLonger ? sign : -sign;
        }
    }
    return 0;
}

// A column's values as the sort compares them: numbers and dates as
// integers or doubles, text as its weighed bytes (the bytes as sent when
// they are their own weight, the common case of codes in capitals), other
// values as written. Held for the rows given, by their place in that list.
struct SortValues {
    enum Kind { Whole, Real, Written, Text } kind = Text;
    std::vector<char> null;
    std::vector<std::int64_t> whole;
    std::vector<double> real;
    std::vector<QByteArrayView> written;
    // The texts that are not their own weight; `written` views their bytes,
    // which stay where they are while the vector grows.
    std::vector<QByteArray> weighed;

    // <0, 0, >0 as the value at place `a` comes before, with or after the
    // one at `b` (NULL first).
    int compare(size_t a, size_t b) const
    {
        if (null[a] || null[b])
            return int(!null[a]) - int(!null[b]);
        switch (kind) {
        case Whole: return whole[a] < whole[b] ? -1 : (whole[b] < whole[a] ? 1 : 0);
        case Real: return real[a] < real[b] ? -1 : (real[b] < real[a] ? 1 : 0);
        case Text: return compareWeighed(written[a], written[b]);
        case Written: {
            const QByteArrayView p = written[a], q = written[b];
            const int c = std::memcmp(p.data(), q.data(), size_t(std::min(p.size(), q.size())));
            return c != 0 ? (c < 0 ? -1 : 1) : (p.size() < q.size() ? -1 : (q.size() < p.size() ? 1 : 0));
        }
        }
        return 0;
    }
};

SortValues sortValues(const Query &q, int column, const std::vector<std::uint32_t> &rows)
{
    SortValues v;
    const FieldType type = q.fieldType(column);
    v.kind = type == FieldType::Integer || type == FieldType::Boolean || type == FieldType::Currency
                     || type == FieldType::Date
                 ? SortValues::Whole
             : type == FieldType::Float  ? SortValues::Real
             : type == FieldType::String ? SortValues::Text
                                         : SortValues::Written;
    const size_t n = rows.size();
    v.null.resize(n);
    for (size_t i = 0; i < n; ++i)
        v.null[i] = q.raw(int(rows[i]), column).isNull();
    if (v.kind == SortValues::Whole) {
        v.whole.resize(n);
        for (size_t i = 0; i < n && v.kind == SortValues::Whole; ++i) {
            if (v.null[i])
                continue;
            const QByteArrayView bytes = q.raw(int(rows[i]), column);
            if (type == FieldType::Currency) {
                const auto amount = amountCell(bytes);
                if (amount)
                    v.whole[i] = amount->raw();
                else // more places than an amount keeps: the column as doubles
                    v.kind = SortValues::Real;
            } else if (type == FieldType::Date) {
                const QDate date = plainDate(bytes);
                if (date.isValid())
                    v.whole[i] = date.toJulianDay();
                else // a date the server writes otherwise ('0000-00-00'): the column as written
                    v.kind = SortValues::Written;
            } else {
                v.whole[i] = bytes.toLongLong();
            }
        }
        if (v.kind == SortValues::Whole)
            return v;
        v.whole.clear();
    }
    if (v.kind == SortValues::Real) {
        v.real.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const QByteArrayView bytes = q.raw(int(rows[i]), column);
            if (!v.null[i])
                std::from_chars(bytes.data(), bytes.data() + bytes.size(), v.real[i]);
        }
        return v;
    }
    v.written.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const QByteArrayView bytes = q.raw(int(rows[i]), column);
        if (v.kind == SortValues::Text && !v.null[i]
            && std::any_of(bytes.begin(), bytes.end(),
                           [](char c) { return (unsigned char)c >= 0x80 || (c >= 'a' && c <= 'z'); })) {
            v.weighed.push_back(weighedText(bytes));
            v.written[i] = v.weighed.back();
        } else {
            v.written[i] = bytes;
        }
    }
    return v;
}

} // namespace

void Query::sortRows(const QStringList &columns, bool descending)
{
    std::vector<int> keys;
    for (const QString &name : columns) {
        keys.push_back(fieldIndex(name));
        if (keys.back() < 0)
            throw Error::usage(QStringLiteral("No column %1 to sort by").arg(name));
        if (size_t(keys.back()) < m_computed.size() && m_computed[size_t(keys.back())])
            throw Error::usage(QStringLiteral("Column %1 is worked out on the client and orders no rows").arg(name));
    }
    const size_t rows = m_rows.size();
    std::vector<std::uint32_t> order(rows);
    std::iota(order.begin(), order.end(), 0);
    if (keys.empty() || rows == 0) {
        resetCursor();
        return;
    }
    // The first column ranks the rows by its distinct values, each weighed
    // and compared once (a partner's name repeats on every row of its
    // documents): equal bytes are equal values. NULL ranks 0, before all.
    std::unordered_map<std::string_view, std::uint32_t> ids;
    std::vector<std::uint32_t> distinct; // a row of each distinct value
    std::vector<std::uint32_t> rank(rows, 0);
    for (size_t row = 0; row < rows; ++row) {
        const QByteArrayView bytes = raw(int(row), keys.front());
        if (bytes.isNull())
            continue;
        const auto [at, added] = ids.try_emplace(std::string_view(bytes.data(), size_t(bytes.size())),
                                                 std::uint32_t(distinct.size()));
        if (added)
            distinct.push_back(std::uint32_t(row));
        rank[row] = at->second;
    }
    {
        const SortValues first = sortValues(*this, keys.front(), distinct);
        std::vector<std::uint32_t> byValue(distinct.size());
        std::iota(byValue.begin(), byValue.end(), 0);
        std::sort(byValue.begin(), byValue.end(),
                  [&first](std::uint32_t a, std::uint32_t b) { return first.compare(a, b) < 0; });
        std::vector<std::uint32_t> rankOf(distinct.size());
        std::uint32_t r = 0;
        for (size_t i = 0; i < byValue.size(); ++i) {
            if (i == 0 || first.compare(byValue[i - 1], byValue[i]) < 0)
                ++r;
            rankOf[byValue[i]] = r;
        }
        const std::uint32_t top = r;
        for (size_t row = 0; row < rows; ++row)
            if (!raw(int(row), keys.front()).isNull())
                rank[row] = rankOf[rank[row]];
        // Descending turns the ranks round, NULL last.
        if (descending)
            for (std::uint32_t &k : rank)
                k = top - k;
        // The rows by rank, alike ones as read.
        std::vector<std::uint32_t> start(size_t(top) + 2, 0);
        for (const std::uint32_t k : rank)
            ++start[k + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (size_t row = 0; row < rows; ++row)
            order[start[rank[row]]++] = std::uint32_t(row);
    }
    // The later columns order only the rows alike in the first, a few at a
    // time, each row's values worked out once.
    if (keys.size() > 1) {
        std::vector<std::uint32_t> all(rows);
        std::iota(all.begin(), all.end(), 0);
        std::vector<SortValues> later;
        for (size_t k = 1; k < keys.size(); ++k)
            later.push_back(sortValues(*this, keys[k], all));
        const auto before = [&later, descending](std::uint32_t a, std::uint32_t b) {
            for (const SortValues &v : later)
                if (const int c = v.compare(a, b))
                    return descending ? c > 0 : c < 0;
            return false;
        };
        for (size_t from = 0; from < rows;) {
            size_t to = from + 1;
            while (to < rows && rank[order[to]] == rank[order[from]])
                ++to;
            if (to - from > 1)
                std::stable_sort(order.begin() + std::ptrdiff_t(from), order.begin() + std::ptrdiff_t(to), before);
            from = to;
        }
    }
    std::vector<char **> sorted;
    sorted.reserve(rows);
    for (const std::uint32_t row : order)
        sorted.push_back(m_rows[row]);
    m_rows = std::move(sorted);
    if (m_valuesColumn >= 0 && m_columnValues.size() == rows) {
        std::vector<QVariant> values;
        values.reserve(rows);
        for (const std::uint32_t row : order)
            values.push_back(std::move(m_columnValues[row]));
        m_columnValues = std::move(values);
    }
    resetCursor();
}

QByteArrayView Query::raw(int row, int column) const
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= fieldCount())
        return {};
    char *const *cells = m_rows[size_t(row)];
    const char *data = cells[column];
    if (!data)
        return {};
    // A stored result holds a row's cells one after another, each ended by
    // a NUL, with a pointer past the last one after the row's cells: a cell
    // ends where the next one that is not NULL begins, as the client
    // library counts its own lengths. No lengths are kept beside the rows.
    int next = column + 1;
    while (next < fieldCount() && !cells[next])
        ++next;
    return QByteArrayView(data, qsizetype(cells[next] - data - 1));
}

QVariant Query::cell(int row, int column) const
{
    if (size_t(column) < m_computed.size() && m_computed[size_t(column)] && row >= 0 && row < int(m_rows.size()))
        return m_computed[size_t(column)](*this, row);
    if (column == m_valuesColumn && row >= 0 && row < int(m_rows.size()))
        return size_t(row) < m_columnValues.size() ? m_columnValues[size_t(row)] : QVariant();
    const QByteArrayView bytes = raw(row, column);
    if (bytes.isNull())
        return {};
    switch (fieldType(column)) {
    case FieldType::Integer: {
        if (m_flags[size_t(column)] & UNSIGNED_FLAG)
            return QVariant(qlonglong(bytes.toULongLong()));
        return QVariant(bytes.toLongLong());
    }
    case FieldType::Float:
        return QVariant(bytes.toDouble());
    case FieldType::Currency: {
        const auto c = amountCell(bytes);
        return c ? QVariant::fromValue(*c) : QVariant();
    }
    case FieldType::Date: {
        const QDate d = plainDate(bytes);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime d = values::toDateTime(QString::fromLatin1(bytes));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Blob:
        return QVariant(bytes.toByteArray());
    default: {
        // A ledger's rows repeat the account's code and name row after row:
        // the same text as the cell read last in the column shares its string.
        if (m_lastTexts.size() != size_t(fieldCount()))
            m_lastTexts.assign(size_t(fieldCount()), {});
        LastText &last = m_lastTexts[size_t(column)];
        if (last.bytes.data() && last.bytes == bytes)
            return QVariant(last.text);
        last.text = QString::fromUtf8(bytes);
        last.bytes = bytes;
        return QVariant(last.text);
    }
    }
}

bool rowStored(Connection &connection, const QString &table, const QList<QPair<QString, QVariant>> &values)
{
    QStringList conditions;
    for (int i = 0; i < values.size(); ++i)
        conditions << QStringLiteral("%1 <=> :v%2").arg(values[i].first).arg(i);
    Query q(connection, QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                            .arg(table, conditions.isEmpty() ? QStringLiteral("1") : conditions.join(QStringLiteral(" AND "))));
    for (int i = 0; i < values.size(); ++i)
        q.bind(QStringLiteral("v%1").arg(i), values[i].second);
    q.open();
    return !q.isEmpty();
}

} // namespace db
