#include "platform/db/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <mysql.h>

#include <QStringList>

namespace db {

namespace {

constexpr unsigned int kBinaryCharset = 63;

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
    m_params.clear();
}

void Query::replaceSql(const QString &sql)
{
    close();
    m_sql = sql;
}

void Query::addSql(const QString &line)
{
    close();
    if (!m_sql.isEmpty())
        m_sql += u'\n';
    m_sql += line;
}

void Query::clearSql()
{
    setSql(QString());
}

void Query::bind(const QString &name, const QVariant &value)
{
    QString key = name.toLower();
    for (auto &[known, bound] : m_params) {
        if (known == key) {
            bound = value;
            return;
        }
    }
    m_params.emplace_back(std::move(key), value);
}

const QVariant *Query::boundValue(QStringView name) const
{
    for (const auto &[known, bound] : m_params)
        if (known == name)
            return &bound;
    const QString lower = name.toString().toLower();
    for (const auto &[known, bound] : m_params)
        if (known == lower)
            return &bound;
    return nullptr;
}

QString Query::expandedSql() const
{
    if (m_params.empty() && !m_sql.contains(u':'))
        return m_sql;
    // The text between parameters is copied a stretch at a time.
    QString out;
    out.reserve(m_sql.size() + 32);
    const qsizetype n = m_sql.size();
    qsizetype copied = 0;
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
            const QStringView name = QStringView(m_sql).mid(i + 1, end - i - 1);
            const QVariant *value = boundValue(name);
            if (!value)
                throw Error::usage(QStringLiteral("Parameter '%1' has no value").arg(name));
            out += QStringView(m_sql).mid(copied, i - copied);
            m_connection.appendLiteral(out, *value);
            i = end;
            copied = i;
            continue;
        }
        ++i;
    }
    out += QStringView(m_sql).mid(copied);
    return out;
}

void Query::open()
{
    close();
    const QString sql = expandedSql();
    for (int attempt = 0;; ++attempt) {
        try {
            m_connection.send(sql);
            break;
        } catch (const Error &e) {
            // A read is safe to send again when the session was lost outside
            // a transaction; inside one the error stands.
            if (attempt > 0 || e.code() == Error::TransactionLost || !e.isConnectionLost())
                throw;
        }
    }
    // Statements before the first one that returns rows ("SET @a = 1; SELECT ...")
    // are passed over; results after it are read for their errors.
    MYSQL *m = m_connection.handle();
    MYSQL_RES *result = nullptr;
    for (;;) {
        result = mysql_store_result(m);
        if (!result && mysql_field_count(m) != 0)
            m_connection.raise(sql);
        m_connection.noteStatus();
        if (result)
            break;
        const int more = mysql_next_result(m);
        if (more > 0)
            m_connection.raise(sql);
        if (more < 0)
            throw Error::usage(QStringLiteral("The statement returned no rows to open"));
    }
    const int more = mysql_next_result(m);
    try {
        if (more > 0)
            m_connection.raise(sql);
        if (more == 0)
            m_connection.drainResults(sql);
    } catch (...) {
        mysql_free_result(result);
        throw;
    }
    takeResult(result);
}

void Query::takeResult(st_mysql_res *result)
{
    m_result = result;
    const unsigned int columns = mysql_num_fields(result);
    MYSQL_FIELD *fields = mysql_fetch_fields(result);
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
    const auto rowCount = mysql_num_rows(result);
    m_rows.reserve(size_t(rowCount));
    m_lengths.reserve(size_t(rowCount) * columns);
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        m_rows.push_back(row);
        const unsigned long *lengths = mysql_fetch_lengths(result);
        m_lengths.insert(m_lengths.end(), lengths, lengths + columns);
    }
    resetCursor();
}

void Query::close()
{
    if (m_result) {
        mysql_free_result(m_result);
        m_result = nullptr;
    }
    const bool wasOpen = fieldCount() > 0;
    m_rows.clear();
    m_lengths.clear();
    m_flags.clear();
    m_charsets.clear();
    clearStructure();
    if (wasOpen)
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

Dataset::State Query::state() const
{
    return m_result ? State::Browse : State::Inactive;
}

int Query::recordCount() const
{
    return int(m_rows.size());
}

QVariant Query::cell(int row, int column) const
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= fieldCount())
        return {};
    const char *data = m_rows[size_t(row)][column];
    if (!data)
        return {};
    const unsigned long length = m_lengths[size_t(row) * size_t(fieldCount()) + size_t(column)];
    const QByteArray bytes = QByteArray::fromRawData(data, qsizetype(length));
    switch (fieldType(column)) {
    case FieldType::Integer: {
        if (m_flags[size_t(column)] & UNSIGNED_FLAG)
            return QVariant(qlonglong(bytes.toULongLong()));
        return QVariant(bytes.toLongLong());
    }
    case FieldType::Float:
        return QVariant(bytes.toDouble());
    case FieldType::Currency: {
        const auto c = Currency::parse(QString::fromLatin1(bytes));
        return c ? QVariant::fromValue(*c) : QVariant();
    }
    case FieldType::Date: {
        const QDate d = values::toDate(QString::fromLatin1(bytes));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime d = values::toDateTime(QString::fromLatin1(bytes));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Blob:
        return QVariant(QByteArray(data, qsizetype(length)));
    default:
        return QVariant(QString::fromUtf8(bytes));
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
