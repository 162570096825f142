/*
 * Turns one table description into SQL text and runs it. The constructors work out the key order
 * and the insert column list once; the statement builders then ask a ValueOf callback for each
 * value and append it as a literal, checking text length on the way. The `...Sql` methods only
 * return text, while the methods taking a non-const Connection send it or open a Query. Key values
 * are passed by position, in the order the key columns are declared, and whereKey is the one place
 * that checks their number. Misuse and overlong texts throw while the text is being built, so that
 * statement is never sent.
 */
#include "platform/db/Table.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"

#include <algorithm>

namespace db {

namespace {

// valueLiteral() written at the end of `out`.
void appendValueLiteral(QString &out, const Connection &connection, FieldType type, const QVariant &value)
{
    // Null is settled before the type is looked at, so the zero dates below are reached only by a
    // value that is present but gives no valid date.
    if (value.isNull() || !value.isValid()) {
        out += u"NULL";
        return;
    }
    switch (type) {
    case FieldType::Float:
        // The float goes through Currency, which is what holds it to four decimals at most.
        // Columns that need more digits carry Column::Exact, and whereKey and appendWritten then
        // bypass this function.
        Currency::fromDouble(values::toFloat(value)).appendSql(out);
        return;
    case FieldType::Currency:
        values::toCurrency(value).appendSql(out);
        return;
    // A date left empty is stored as the server's zero date, as the columns
    // have always held it; strict sessions refuse the empty text.
    case FieldType::DateTime: {
        const QDateTime moment = values::toDateTime(value);
        connection.appendQuoted(out, moment.isValid() ? values::isoDateTime(moment) : QStringLiteral("0000-00-00 00:00:00"));
        return;
    }
    case FieldType::Date: {
        const QDate date = values::toDate(value);
        connection.appendQuoted(out, date.isValid() ? values::isoDate(date) : QStringLiteral("0000-00-00"));
        return;
    }
    case FieldType::Time:
        connection.appendQuoted(out, values::toString(value));
        return;
    case FieldType::Integer:
        out += QString::number(values::toInteger(value));
        return;
    case FieldType::Boolean:
        out += values::toBoolean(value) ? u"True" : u"False";
        return;
    case FieldType::String:
    // Texts and blobs leave the switch and share the quoted, escaped form at the end.
    case FieldType::Blob:
        break;
    }
    connection.appendQuoted(out, values::toString(value));
}

} // namespace

QString valueLiteral(const Connection &connection, FieldType type, const QVariant &value)
{
    QString out;
    appendValueLiteral(out, connection, type, value);
    return out;
}

// The empty Database makes database() answer an empty name, so statements name the table without a
// qualifier.
Table::Table(QString name, std::vector<Column> columns) : Table(std::move(name), Database(), std::move(columns)) {}

Table::Table(QString name, Database database, std::vector<Column> columns)
    : m_name(std::move(name)), m_database(std::move(database)), m_columns(std::move(columns))
{
    // Declaration order of the key columns becomes the order in which callers give key values, and
    // the last one counts as the line number in lineColumn. Reordering key columns in a
    // description therefore changes the meaning of every positional key passed to it.
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[size_t(i)].is(Column::Key))
            m_keys.push_back(i);
    m_insertColumns = QStringLiteral("(");
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const Column &c = m_columns[size_t(i)];
        // inserted() is false for a stamped column, so it has to be let in by name here;
        // appendInsertRow gives it NOW(). With columns A (key), B (AutoIncrement), C
        // (StampedOnInsert) and D, the text becomes "(A, C, D) VALUES " and m_inserted holds 0, 2,
        // 3. Both must stay in the same order, since the row's values are matched to the names by
        // position alone.
        if (!c.is(Column::StampedOnInsert) && !c.inserted())
            continue;
        // Tests what has been listed so far rather than `i`, because the first columns may have
        // been skipped.
        if (!m_inserted.empty())
            m_insertColumns += QStringLiteral(", ");
        m_insertColumns += c.name;
        m_inserted.push_back(i);
    }
    m_insertColumns += QStringLiteral(") VALUES ");
}

QString Table::qualifiedName() const
{
    // The name is asked for again at each call, so a database that changes after construction is
    // followed. Only the database part is quoted; the table name goes in as given.
    const QString db = database();
    return db.isEmpty() ? m_name : quoteIdentifier(db) + u'.' + m_name;
}

const Column *Table::column(const QString &name) const
{
    // The pointer returned refers into m_columns and is valid only as long as this table lives.
    for (const Column &c : m_columns)
        if (values::sameIgnoringCase(c.name, name))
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
    // A column that does not exist and a column without a limit both answer 0, so callers cannot
    // tell them apart here; at() does.
    return c ? c->size : 0;
}

QString Table::tooLongMessage(const QString &field, int size)
{
    return field + QStringLiteral(" Terlalu Panjang, Maksimal %1 Karakter ..!").arg(size);
}

void Table::checkText(const Column &column, const QVariant &value)
{
    if (column.size <= 0 || column.type != FieldType::String || value.isNull() || !value.isValid())
        return;
    const QString text = values::toString(value);
    // A text never has more characters than QChars, so one that fits by this count needs no closer
    // look.
    if (text.size() <= column.size)
        return;
    // The server counts characters; a character outside the basic plane is
    // two QChars here.
    qsizetype characters = text.size();
    // Each surrogate pair is counted once by taking off its low half. For a size of 3, "ab"
    // followed by one emoji is 4 QChars with one low surrogate, which makes 3 characters, and it
    // is accepted.
    for (const QChar c : text)
        if (c.isLowSurrogate())
            --characters;
    if (characters > column.size)
        throw Error(Error::TooLong, tooLongMessage(column.name, column.size));
}

void Table::checkText(const QString &name, const QVariant &value) const
{
    checkText(at(name), value);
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
    // Without `prefix` every key column must have a value, so an update or delete cannot widen to
    // several keys because one was left out. With `prefix` fewer values are allowed and they apply
    // to the leading key columns: for keys A and B, one value 7 gives " WHERE A = 7".
    if (prefix ? key.size() > qsizetype(m_keys.size()) : key.size() != qsizetype(m_keys.size()))
        throw Error::usage(QStringLiteral("Kunci tabel %1 butuh %2 nilai").arg(m_name).arg(m_keys.size()));
    // Only a prefix can be empty at this point, and no condition means the whole table. Callers
    // that add to the result must be ready for an empty text, as deleteLinesAfterSql is.
    if (key.isEmpty())
        return {};
    QString where;
    where.reserve(8 + key.size() * 40);
    where += QStringLiteral(" WHERE ");
    for (size_t k = 0; k < size_t(key.size()); ++k) {
        const Column &c = m_columns[size_t(m_keys[k])];
        if (k)
            where += QStringLiteral(" AND ");
        where += c.name;
        where += QStringLiteral(" = ");
        // An exact column is compared with the same form of literal that appendWritten stores, so
        // a value with more than four decimals is not shortened in the condition. A null key value
        // gives "= NULL", which matches no row in SQL.
        if (c.is(Column::Exact))
            connection.appendLiteral(where, key[qsizetype(k)]);
        else
            appendValueLiteral(where, connection, c.type, key[qsizetype(k)]);
    }
    return where;
}

QString Table::selectSql() const
{
    QStringList where;
    // Each placeholder carries the name of its key column, so the caller binds by column name. A
    // table without keys gets no WHERE and selects every row.
    for (int i : m_keys) // keys are columns of the table
        where << m_columns[size_t(i)].name + QStringLiteral(" = :") + m_columns[size_t(i)].name;
    QString sql = QStringLiteral("SELECT ") + columnNames().join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + qualifiedName();
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

QString Table::insertSql(const Connection &connection, const ValueOf &value) const
{
    // A single row is passed as an array of one, so both overloads share the same builder.
    return insertRowsSql(connection, &value, 1);
}

QString Table::insertSql(const Connection &connection, const std::vector<ValueOf> &rows) const
{
    return insertRowsSql(connection, rows.data(), rows.size());
}

QString Table::insertRowsSql(const Connection &connection, const ValueOf *rows, size_t count) const
{
    // There is no valid INSERT without rows, so the text is empty and the caller has to check for
    // that before running it.
    if (count == 0)
        return {};
    // Built in one text rather than lists joined: a document's lines are
    // hundreds of values.
    QString sql;
    // Only an estimate to avoid regrowing the text: 12 is the length of "INSERT INTO ", and 16
    // characters are allowed for each value. A wrong guess costs a reallocation, not correctness.
    sql.reserve(12 + qualifiedName().size() + m_insertColumns.size()
                + qsizetype(count) * (qsizetype(m_inserted.size()) * 16 + 4));
    appendInsertHead(sql);
    for (size_t r = 0; r < count; ++r) {
        if (r)
            sql += QStringLiteral(", ");
        appendInsertRow(sql, connection, rows[r]);
    }
    return sql;
}

void Table::appendInsertHead(QString &sql) const
{
    sql += QStringLiteral("INSERT INTO ");
    sql += qualifiedName();
    sql += m_insertColumns;
}

void Table::appendInsertRow(QString &sql, const Connection &connection, const ValueOf &row) const
{
    sql += u'(';
    bool first = true;
    for (int i : m_inserted) {
        const Column &c = m_columns[size_t(i)];
        if (!first)
            sql += QStringLiteral(", ");
        // The server's clock is used, and the row is not asked for a value, so anything it holds
        // for this column is ignored.
        if (c.is(Column::StampedOnInsert))
            sql += QStringLiteral("NOW()");
        else
            appendWritten(sql, connection, c, row(c));
        first = false;
    }
    sql += u')';
}

QString Table::updateSql(const Connection &connection, const ValueOf &value, const QVariantList &oldKey) const
{
    QString sql = QStringLiteral("UPDATE ") + qualifiedName() + QStringLiteral(" SET ");
    QVariantList key;
    bool first = true;
    for (const Column &c : m_columns) {
        // The value is fetched even for columns the SET leaves out, because a key drawn by the
        // server is not written but is still needed in the WHERE.
        const QVariant v = value(c);
        if (c.is(Column::Key))
            key << v;
        // A writable key column appears in the SET as well, which is what makes a rename work:
        // with the row holding 'B' and `oldKey` holding 'A', the text sets the key to 'B' where it
        // is 'A'. Without `oldKey` the row's own key is used on both sides.
        if (c.written()) {
            if (!first)
                sql += QStringLiteral(", ");
            sql += c.name;
            sql += QStringLiteral(" = ");
            appendWritten(sql, connection, c, v);
            first = false;
        }
    }
    return sql + whereKey(connection, oldKey.isEmpty() ? key : oldKey);
}

void Table::appendWritten(QString &sql, const Connection &connection, const Column &column, const QVariant &value) const
{
    // The length is checked on the plain value, before writeAs wraps it, so the size limits what
    // the user typed and not the result of an encrypting function.
    checkText(column, value);
    // writeAs receives a finished literal, already quoted and escaped, and its result enters the
    // statement unchanged. It must not quote `inner` again.
    if (column.writeAs)
        sql += column.writeAs(connection, column.is(Column::Exact) ? connection.literal(value)
                                                                   : valueLiteral(connection, column.type, value));
    else if (column.is(Column::Exact))
        connection.appendLiteral(sql, value);
    else
        appendValueLiteral(sql, connection, column.type, value);
}

QString Table::insertIgnoreSql(const Connection &connection, const ValueOf &value) const
{
    // Replaces the six letters of "INSERT" at the very start, giving "INSERT IGNORE INTO ...".
    // This relies on appendInsertHead putting that word first.
    return insertSql(connection, value).replace(0, 6, QStringLiteral("INSERT IGNORE"));
}

QString Table::onDuplicateUpdate(const QStringList &columns) const
{
    QString sql = QStringLiteral(" ON DUPLICATE KEY UPDATE ");
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column &c = at(columns[i]);
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += c.name;
        // VALUES(column) stands for what the row in conflict would have inserted, so in a
        // statement of many rows each one updates with its own values.
        sql += QStringLiteral(" = VALUES(");
        sql += c.name;
        sql += u')';
    }
    return sql;
}

QString Table::upsertSql(const Connection &connection, const ValueOf &value, const QStringList &updateColumns) const
{
    return insertSql(connection, value) + onDuplicateUpdate(updateColumns);
}

QStringList Table::upsertSql(const Connection &connection, const std::vector<ValueOf> &rows,
                             const QStringList &updateColumns, qsizetype limit) const
{
    // Built once, ahead of the loop, so an unknown update column is refused even when there are no
    // rows.
    const QString tail = onDuplicateUpdate(updateColumns);
    QStringList statements;
    QString sql;
    for (const ValueOf &row : rows) {
        // An empty text marks the start of a new statement, both for the first row and after a
        // full one was closed and cleared below.
        if (sql.isEmpty()) {
            sql.reserve((limit > 0 ? std::min(limit, qsizetype(rows.size()) * 256) : qsizetype(rows.size()) * 256)
                        + 1024);
            appendInsertHead(sql);
        } else {
            sql += QStringLiteral(", ");
        }
        appendInsertRow(sql, connection, row);
        // The length is tested after the row is added, so a statement can exceed `limit` by nearly
        // a whole row, plus the tail, which is not counted. With a head of 100, rows of 400 and a
        // limit of 1000, the text grows to 500, 902 and 1304 and is closed after the third row.
        // The limit has to leave that margin below what the server accepts.
        if (limit > 0 && sql.size() >= limit) {
            statements << sql + tail;
            sql.clear();
        }
    }
    if (!sql.isEmpty())
        statements << sql + tail;
    return statements;
}

QString Table::updateColumnsSql(const Connection &connection, const ValueOf &value, const QStringList &columns,
                                const QHash<QString, QString> &rules) const
{
    QString sql = QStringLiteral("UPDATE ") + qualifiedName() + QStringLiteral(" SET ");
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // The columns listed are written whatever their flags say: ReadOnly or InsertOnly does not
        // keep one out here, so the caller's list decides. at() finds a name in any case and
        // throws for an unknown one.
        const Column &c = at(columns[i]);
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += c.name;
        sql += QStringLiteral(" = ");
        // Rules are looked up by the name as the description spells it, and this lookup is
        // case-sensitive, unlike the one for `columns`.
        const auto rule = rules.constFind(c.name);
        if (rule == rules.cend()) {
            appendWritten(sql, connection, c, value(c));
        } else {
            QString literal;
            appendWritten(literal, connection, c, value(c));
            // The literal is built apart so that it can take the place of "%1": a rule "Stok + %1"
            // with the value 5 gives "Stok = Stok + 5".
            sql += rule->arg(literal);
        }
    }
    QVariantList key;
    // The key comes from `value` and not from `columns`, so the callback must answer for the key
    // columns even when they are not being updated.
    for (int i : m_keys)
        key << value(m_columns[size_t(i)]);
    return sql + whereKey(connection, key);
}

QString Table::insertColumnsSql(const Connection &connection, const ValueOf &value, const QStringList &columns,
                                OnDuplicate onDuplicate, const QHash<QString, QString> &rules) const
{
    QString names, values;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column &c = at(columns[i]);
        if (i > 0) {
            names += QStringLiteral(", ");
            values += QStringLiteral(", ");
        }
        names += c.name;
        const auto rule = rules.constFind(c.name);
        if (rule == rules.cend()) {
            appendWritten(values, connection, c, value(c));
        } else if (rule->contains(QStringLiteral("%1"))) {
            QString literal;
            appendWritten(literal, connection, c, value(c));
            values += rule->arg(literal);
        } else {
            // The expression is used alone and the row is never asked for this column, so no value
            // is needed for it and no length is checked.
            values += *rule;
        }
    }
    return (onDuplicate == OnDuplicate::Ignore ? QStringLiteral("INSERT IGNORE INTO ") : QStringLiteral("INSERT INTO "))
           + qualifiedName() + u'(' + names + QStringLiteral(") VALUES (") + values + u')';
}

Table::ValueOf Table::valuesOf(Dataset &record)
{
    // The callback keeps a reference and reads whichever record is current when it is called. The
    // dataset must outlive it, and several callbacks made from one dataset all give the same row
    // if they are used only after the cursor has moved on.
    return [&record](const Column &c) {
        const int i = record.fieldIndex(c.name);
        return i < 0 ? QVariant() : record.currentValue(i);
    };
}

namespace {

// Whether a column's name and a given name are equal in lower case; a
// plain given name of another length is another name (see sameLowered).
bool isNamed(const QString &name, const QString &given, bool givenPlain)
{
    if (name.size() != given.size() && givenPlain)
        return false;
    return values::sameLowered(name, given);
}

} // namespace

Table::ValueOf Table::withValues(ValueOf value, const QVariantMap &given)
{
    struct Given {
        QString name;
        bool plain;
        QVariant value;
    };
    std::vector<Given> named;
    named.reserve(size_t(given.size()));
    for (auto it = given.begin(); it != given.end(); ++it) {
        const QString &name = it.key();
        // Worked out once per given name, because the callback below compares names again for
        // every column of every row.
        const bool plain = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
        named.push_back({name, plain, it.value()});
    }
    // Two keys of one name in other cases: the last given counts, as one
    // lower-case map would keep it.
    return [value = std::move(value), named = std::move(named)](const Column &c) {
        // The map is ordered by key with case counting, so of "NOJUAL" and "NoJual" the second
        // comes later and wins in this backward search. A given null is returned as it is and
        // writes NULL; the row's own value is used only when no name matches.
        for (auto it = named.rbegin(); it != named.rend(); ++it)
            if (isNamed(c.name, it->name, it->plain))
                return it->value;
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
    // whereKey throws for a missing key value or a table without keys, so this text cannot turn
    // into a delete of the whole table.
    return QStringLiteral("DELETE FROM ") + qualifiedName() + whereKey(connection, key);
}

QString Table::writeSql(const Connection &connection, const ValueOf &value, bool stored,
                        const QVariantList &oldKey) const
{
    return stored ? updateSql(connection, value, oldKey) : insertSql(connection, value);
}

QString Table::lineColumn(const QVariantList &document) const
{
    // The document key is everything but the line number: with keys NoJual and NoUrut exactly one
    // value is expected. A table with a single key column takes an empty `document`, and its lines
    // are then all the rows.
    if (m_keys.empty() || document.size() != qsizetype(m_keys.size()) - 1)
        throw Error::usage(QStringLiteral("Baris tabel %1 butuh %2 nilai kunci dokumen")
                               .arg(m_name)
                               .arg(qsizetype(m_keys.size()) - 1));
    return m_columns[size_t(m_keys.back())].name;
}

std::set<qint64> Table::lineNumbers(Connection &connection, const QVariantList &document) const
{
    const QString line = lineColumn(document);
    Query q(connection, QStringLiteral("SELECT ") + line + QStringLiteral(" FROM ") + qualifiedName()
                            + whereKey(connection, document, true));
    q.open();
    std::set<qint64> numbers;
    for (q.first(); !q.eof(); q.next())
        numbers.insert(q.field(0).asInteger());
    return numbers;
}

QString Table::deleteLinesAfterSql(const Connection &connection, const QVariantList &document, std::int64_t last) const
{
    const QString line = lineColumn(document);
    const QString where = whereKey(connection, document, true);
    return QStringLiteral("DELETE FROM ") + qualifiedName() + where
           + (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + line + QStringLiteral(" > ")
           + QString::number(last);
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
        // The alias gives the expression's result the column's own name, which load and
        // Mapping::read need to find the field. A display field without readAs is left out, so the
        // record keeps what the form put there.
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
    // ORDER BY needs no test for an empty list, since whereKey throws for a table without keys. An
    // empty `keyPrefix` reads the whole table.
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
    // Leaves before any field is set, which keeps the record untouched when the row is missing.
    if (q.isEmpty())
        return false;
    for (int i = 0; i < q.fieldCount(); ++i) {
        // Fields are matched by name and not by position, so the record may have fewer fields,
        // extra ones or another order.
        const int target = record.fieldIndex(q.fieldName(i));
        if (target >= 0)
            record.setCurrentValue(target, q.currentValue(i));
    }
    return true;
}

bool Table::exists(Connection &connection, const QVariantList &key) const
{
    QString sql = QStringLiteral("SELECT 1 FROM ");
    sql += qualifiedName();
    sql += whereKey(connection, key);
    // One row is enough to answer the question, and selecting a constant avoids fetching any
    // column.
    sql += QStringLiteral(" LIMIT 1");
    Query q(connection, sql);
    q.open();
    return !q.isEmpty();
}

std::int64_t Table::insert(Connection &connection, Dataset &record) const
{
    // The text is complete before exec is called, so a value that is too long throws with nothing
    // sent. The other methods that run a write statement work the same way.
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

std::int64_t Table::store(Connection &connection, const ValueOf &value, bool stored, const QVariantList &oldKey) const
{
    // `oldKey` matters only when `stored` is true; an insert ignores it.
    return connection.exec(writeSql(connection, value, stored, oldKey));
}

std::int64_t Table::removeLinesAfter(Connection &connection, const QVariantList &document, std::int64_t last) const
{
    return connection.exec(deleteLinesAfterSql(connection, document, last));
}

} // namespace db
