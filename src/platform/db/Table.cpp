#include "platform/db/Table.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"

namespace db {

QString valueLiteral(const Connection &connection, FieldType type, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QStringLiteral("NULL");
    switch (type) {
    case FieldType::Float:
        return Currency::fromDouble(values::toFloat(value)).toSql();
    case FieldType::Currency:
        return values::toCurrency(value).toSql();
    case FieldType::DateTime:
        return connection.quote(values::toDateTime(value).toString(u"yyyy-MM-dd HH:mm:ss"));
    case FieldType::Date:
        return connection.quote(values::toDate(value).toString(u"yyyy-MM-dd"));
    case FieldType::Time:
        return connection.quote(values::toString(value));
    case FieldType::Integer:
        return QString::number(values::toInteger(value));
    case FieldType::Boolean:
        return values::toBoolean(value) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::String:
    case FieldType::Blob:
        break;
    }
    return connection.quote(values::toString(value));
}

Table::Table(QString name, std::vector<Column> columns) : Table(std::move(name), Database(), std::move(columns)) {}

Table::Table(QString name, Database database, std::vector<Column> columns)
    : m_name(std::move(name)), m_database(std::move(database)), m_columns(std::move(columns))
{
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[size_t(i)].is(Column::Key))
            m_keys.push_back(i);
}

QString Table::qualifiedName() const
{
    const QString db = database();
    return db.isEmpty() ? m_name : quoteIdentifier(db) + u'.' + m_name;
}

const Column *Table::column(const QString &name) const
{
    for (const Column &c : m_columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const Column &Table::at(const QString &name) const
{
    if (const Column *c = column(name))
        return *c;
    throw Error::usage(QStringLiteral("Kolom '%1' tidak ada di tabel %2").arg(name, m_name));
}

QStringList Table::columnNames() const
{
    QStringList out;
    for (const Column &c : m_columns)
        if (c.stored())
            out << c.name;
    return out;
}

QStringList Table::keyNames() const
{
    QStringList out;
    for (int i : m_keys)
        out << m_columns[size_t(i)].name;
    return out;
}

int Table::size(const QString &name) const
{
    const Column *c = column(name);
    return c ? c->size : 0;
}

void Table::defineFields(MemTable &record) const
{
    for (const Column &c : m_columns)
        record.addField(c.name, c.type, m_name + u'.' + c.name);
}

QString Table::whereKey(const Connection &connection, const QVariantList &key, bool prefix) const
{
    if (m_keys.empty())
        throw Error::usage(QStringLiteral("Tabel %1 tidak punya kunci").arg(m_name));
    if (prefix ? key.size() > qsizetype(m_keys.size()) : key.size() != qsizetype(m_keys.size()))
        throw Error::usage(QStringLiteral("Kunci tabel %1 butuh %2 nilai").arg(m_name).arg(m_keys.size()));
    if (key.isEmpty())
        return {};
    QString where = QStringLiteral(" WHERE ");
    for (size_t k = 0; k < size_t(key.size()); ++k) {
        const Column &c = m_columns[size_t(m_keys[k])];
        if (k)
            where += QStringLiteral(" AND ");
        where += c.name;
        where += QStringLiteral(" = ");
        where += valueLiteral(connection, c.type, key[qsizetype(k)]);
    }
    return where;
}

QString Table::selectSql() const
{
    QStringList where;
    for (int i : m_keys) // keys are columns of the table
        where << m_columns[size_t(i)].name + QStringLiteral(" = :") + m_columns[size_t(i)].name;
    QString sql = QStringLiteral("SELECT ") + columnNames().join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + qualifiedName();
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

QString Table::insertSql(const Connection &connection, const ValueOf &value) const
{
    return insertSql(connection, std::vector<ValueOf>{value});
}

QString Table::insertSql(const Connection &connection, const std::vector<ValueOf> &rows) const
{
    if (rows.empty())
        return {};
    // Built in one text rather than lists joined: a document's lines are
    // hundreds of values.
    QString sql = QStringLiteral("INSERT INTO ") + qualifiedName() + u'(';
    bool first = true;
    for (const Column &c : m_columns) {
        if (!c.is(Column::StampedOnInsert) && !c.inserted())
            continue;
        if (!first)
            sql += QStringLiteral(", ");
        sql += c.name;
        first = false;
    }
    sql += QStringLiteral(") VALUES ");
    sql.reserve(sql.size() + qsizetype(rows.size()) * (qsizetype(m_columns.size()) * 12 + 4));
    for (size_t r = 0; r < rows.size(); ++r) {
        sql += r ? QStringLiteral(", (") : QStringLiteral("(");
        first = true;
        for (const Column &c : m_columns) {
            if (!c.is(Column::StampedOnInsert) && !c.inserted())
                continue;
            if (!first)
                sql += QStringLiteral(", ");
            sql += c.is(Column::StampedOnInsert) ? QStringLiteral("NOW()") : written(connection, c, rows[r](c));
            first = false;
        }
        sql += u')';
    }
    return sql;
}

QString Table::updateSql(const Connection &connection, const ValueOf &value, const QVariantList &oldKey) const
{
    QString sql = QStringLiteral("UPDATE ") + qualifiedName() + QStringLiteral(" SET ");
    QVariantList key;
    bool first = true;
    for (const Column &c : m_columns) {
        const QVariant v = value(c);
        if (c.is(Column::Key))
            key << v;
        if (c.written()) {
            if (!first)
                sql += QStringLiteral(", ");
            sql += c.name;
            sql += QStringLiteral(" = ");
            sql += written(connection, c, v);
            first = false;
        }
    }
    return sql + whereKey(connection, oldKey.isEmpty() ? key : oldKey);
}

QString Table::written(const Connection &connection, const Column &column, const QVariant &value) const
{
    const QString literal = valueLiteral(connection, column.type, value);
    return column.writeAs ? column.writeAs(connection, literal) : literal;
}

QString Table::insertIgnoreSql(const Connection &connection, const ValueOf &value) const
{
    return insertSql(connection, value).replace(0, 6, QStringLiteral("INSERT IGNORE"));
}

QString Table::upsertSql(const Connection &connection, const ValueOf &value, const QStringList &updateColumns) const
{
    QStringList assignments;
    for (const QString &name : updateColumns) {
        const Column &c = at(name);
        assignments << c.name + QStringLiteral(" = VALUES(") + c.name + u')';
    }
    return insertSql(connection, value) + QStringLiteral(" ON DUPLICATE KEY UPDATE ") + assignments.join(QStringLiteral(", "));
}

Table::ValueOf Table::valuesOf(Dataset &record)
{
    return [&record](const Column &c) {
        const int i = record.fieldIndex(c.name);
        return i < 0 ? QVariant() : record.currentValue(i);
    };
}

namespace {

// Whether a column's name is `lower` (a name in lower case) ignoring case,
// as QString::toLower compares them; plain ASCII names are compared without
// lowering a copy.
bool isNamed(const QString &name, const QString &lower)
{
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = name[i].unicode();
        if (a >= 0x80 || (i < lower.size() && lower[i].unicode() >= 0x80))
            return name.toLower() == lower;
        if (i >= lower.size() || (a >= u'A' && a <= u'Z' ? char16_t(a + 32) : a) != lower[i].unicode())
            return false;
    }
    return n == lower.size();
}

} // namespace

Table::ValueOf Table::withValues(ValueOf value, const QVariantMap &given)
{
    std::vector<std::pair<QString, QVariant>> lower;
    lower.reserve(size_t(given.size()));
    for (auto it = given.begin(); it != given.end(); ++it)
        lower.emplace_back(it.key().toLower(), it.value());
    // Two keys of one name in other cases: the last given counts, as one
    // lower-case map would keep it.
    return [value = std::move(value), lower = std::move(lower)](const Column &c) {
        for (auto it = lower.rbegin(); it != lower.rend(); ++it)
            if (isNamed(c.name, it->first))
                return it->second;
        return value(c);
    };
}

QString Table::insertSql(const Connection &connection, Dataset &record) const
{
    return insertSql(connection, valuesOf(record));
}

QString Table::updateSql(const Connection &connection, Dataset &record, const QVariantList &oldKey) const
{
    return updateSql(connection, valuesOf(record), oldKey);
}

QString Table::deleteSql(const Connection &connection, const QVariantList &key) const
{
    return QStringLiteral("DELETE FROM ") + qualifiedName() + whereKey(connection, key);
}

QVariantList Table::keyOf(Dataset &record) const
{
    QVariantList key;
    const ValueOf value = valuesOf(record);
    for (int i : m_keys)
        key << value(m_columns[size_t(i)]);
    return key;
}

QString Table::selectList(const Connection &connection) const
{
    QStringList list;
    for (const Column &c : m_columns) {
        if (c.readAs)
            list << c.readAs(connection, c.name) + QStringLiteral(" AS ") + c.name;
        else if (c.stored())
            list << c.name;
    }
    return list.join(QStringLiteral(", "));
}

int Table::loadRows(Connection &connection, const QVariantList &keyPrefix,
                    const std::function<void(Dataset &row)> &each) const
{
    QStringList order;
    for (int i : m_keys)
        order << m_columns[size_t(i)].name;
    Query q(connection, QStringLiteral("SELECT ") + selectList(connection) + QStringLiteral(" FROM ") + qualifiedName()
                            + whereKey(connection, keyPrefix, true) + QStringLiteral(" ORDER BY ")
                            + order.join(QStringLiteral(", ")));
    q.open();
    for (q.first(); !q.eof(); q.next())
        each(q);
    return q.recordCount();
}

int Table::loadRowsWhere(Connection &connection, const QString &column, const QVariant &value,
                         const std::function<void(Dataset &row)> &each) const
{
    const Column &c = at(column);
    QStringList order;
    for (int i : m_keys)
        order << m_columns[size_t(i)].name;
    Query q(connection, QStringLiteral("SELECT ") + selectList(connection) + QStringLiteral(" FROM ") + qualifiedName()
                            + QStringLiteral(" WHERE ") + c.name + QStringLiteral(" = ")
                            + valueLiteral(connection, c.type, value)
                            + (order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "))));
    q.open();
    for (q.first(); !q.eof(); q.next())
        each(q);
    return q.recordCount();
}

bool Table::load(Connection &connection, const QVariantList &key, Dataset &record) const
{
    Query q(connection, QStringLiteral("SELECT ") + selectList(connection) + QStringLiteral(" FROM ") + qualifiedName()
                            + whereKey(connection, key));
    q.open();
    if (q.isEmpty())
        return false;
    for (int i = 0; i < q.fieldCount(); ++i) {
        const int target = record.fieldIndex(q.fieldName(i));
        if (target >= 0)
            record.setCurrentValue(target, q.currentValue(i));
    }
    return true;
}

bool Table::exists(Connection &connection, const QVariantList &key) const
{
    Query q(connection, QStringLiteral("SELECT 1 FROM ") + qualifiedName() + whereKey(connection, key) + QStringLiteral(" LIMIT 1"));
    q.open();
    return !q.isEmpty();
}

std::int64_t Table::insert(Connection &connection, Dataset &record) const
{
    return connection.exec(insertSql(connection, record));
}

std::int64_t Table::insert(Connection &connection, const ValueOf &value) const
{
    return connection.exec(insertSql(connection, value));
}

std::int64_t Table::insertIgnore(Connection &connection, const ValueOf &value) const
{
    return connection.exec(insertIgnoreSql(connection, value));
}

std::int64_t Table::update(Connection &connection, Dataset &record, const QVariantList &oldKey) const
{
    return connection.exec(updateSql(connection, record, oldKey));
}

std::int64_t Table::update(Connection &connection, const ValueOf &value, const QVariantList &oldKey) const
{
    return connection.exec(updateSql(connection, value, oldKey));
}

std::int64_t Table::remove(Connection &connection, const QVariantList &key) const
{
    return connection.exec(deleteSql(connection, key));
}

} // namespace db
