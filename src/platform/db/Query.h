#pragma once

#include "platform/db/Dataset.h"

#include <QList>
#include <QMap>
#include <QByteArrayView>
#include <QPair>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct st_mysql_res;

namespace db {

class Connection;

// A statement on a connection and, after open(), its rows held on the client.
// Parameters written ":Name" in the text are replaced by escaped literals of
// the values bound to them (names ignore case); a ":" inside quotes, comments
// or an assignment ":=" is left alone.
class Query : public Dataset {
public:
    explicit Query(Connection &connection);
    Query(Connection &connection, const QString &sql);
    ~Query() override;

    Connection &connection() { return m_connection; }

    // Replaces the text and forgets the bound values.
    void setSql(const QString &sql);
    // Replaces the text and keeps the bound values (a new ORDER BY).
    void replaceSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    // Appends a line to the statement text.
    void addSql(const QString &line);
    void clearSql();

    void bind(const QString &name, const QVariant &value);
    void bind(const QString &name, Currency value) { bind(name, QVariant::fromValue(value)); }
    // Binds every value of the map under its name.
    void bind(const QVariantMap &values);
    // The statement text with the bound values in place.
    QString expandedSql() const;

    // Runs the statement and keeps its first result set. A lost connection
    // outside a transaction is reopened and the statement sent once more.
    void open();
    void open(const QString &sql) { setSql(sql); open(); }
    void close();
    // Closes and opens again with the same text and values.
    void refresh();
    // Takes over the text, values, rows and column values of `other` (a
    // query of the same connection), which is left closed: a statement
    // opened aside replaces the rows shown only once it succeeded.
    void take(Query &other);
    // What `column` reads from now on, one value per row in row order: a
    // figure the client computes over the rows as read (a running balance),
    // until the query is opened again.
    void setColumnValues(int column, std::vector<QVariant> values);
    // A cell the client works out from the other cells of its row.
    using ComputedCell = std::function<QVariant(const Query &rows, int row)>;
    // What `column` (one the statement sends empty: "NULL AS Umur") reads
    // from now on, as a `type`: `compute` works it out from the row's own
    // cells whenever it is read, so that the server neither reckons nor
    // sends a figure the client can (a list's age columns from its dates
    // and amount). Until the query is opened again; it stays with its row
    // when the rows are sorted (which cannot order by it) and goes with them
    // to take().
    void computeColumn(int column, FieldType type, ComputedCell compute);
    // Puts the rows held in the order of `columns` (each ascending, NULL
    // first) as the server's ORDER BY gives it: numbers by value, dates as
    // written, text as the server's case-insensitive collation weighs it
    // (capitals and small letters alike, an accented letter as its letter,
    // trailing spaces ignored); rows alike in every column keep their order.
    // For rows read unsorted: sorting 100,000 wide rows costs the server
    // more than reading them. Column values the client gave move with their
    // rows. Descending turns every column's order round (NULL last).
    void sortRows(const QStringList &columns, bool descending = false);

    // Runs a statement (or several separated by ";") that returns no rows;
    // returns the affected rows of the last statement.
    std::int64_t exec();
    std::int64_t exec(const QString &sql) { setSql(sql); return exec(); }
    // Sends the statement by Connection::post(): its answer is read, and
    // its error thrown, when the connection next sends or reads.
    void post();
    // Posts the read (Connection::post): it is sent with the connection's
    // next statement, and the query is open, with the rows of its first
    // result set, once that statement's answer came (Connection::
    // finishPosted() when none follows). Several reads of a save thus cost
    // one round trip; each is read as open() reads it. Not open when the
    // read was dropped unsent (a rollback) or failed.
    void postOpen();
    // Runs several statements as one batch: the first failing statement stops
    // it and its error, the server's number and message, is thrown.
    void execBatch() { exec(); }
    void execBatch(const QString &sql) { exec(sql); }
    std::int64_t rowsAffected() const { return m_rowsAffected; }
    std::int64_t lastInsertId() const { return m_lastInsertId; }

    State state() const override;
    int recordCount() const override;
    QVariant cell(int row, int column) const override;
    // The cell as the server sent it (a null view for NULL), for callers
    // that compare or sum many rows without converting each cell.
    QByteArrayView raw(int row, int column) const;

private:
    void takeResult(st_mysql_res *result);
    // Where the text's parameters stand, worked out once per text (a
    // statement sent again with other values is not read again).
    void findPlaceholders() const;

    Connection &m_connection;
    QString m_sql;
    // The bound values by their names as bound; a name is bound once,
    // whatever its case (a later bind replaces the value).
    std::vector<std::pair<QString, QVariant>> m_params;
    size_t m_nextBind = 0; // where bind() looks first
    struct Placeholder {
        qsizetype colon = 0, end = 0; // ":Name" is m_sql[colon, end)
        size_t param = 0;             // where its value was found last
    };
    mutable std::vector<Placeholder> m_placeholders;
    mutable bool m_placeholdersFound = false;
    st_mysql_res *m_result = nullptr;
    std::vector<char **> m_rows;
    std::vector<unsigned int> m_flags;
    std::vector<unsigned int> m_charsets;
    // Per text column, the cell read last and its string.
    struct LastText {
        QByteArrayView bytes;
        QString text;
    };
    mutable std::vector<LastText> m_lastTexts;
    int m_valuesColumn = -1; // the column setColumnValues() gave its values
    std::vector<QVariant> m_columnValues;
    std::vector<ComputedCell> m_computed; // by column, where computeColumn() gave one
    std::int64_t m_rowsAffected = 0;
    std::int64_t m_lastInsertId = 0;
    // What a posted read's answer finds this query by, while it lives.
    std::shared_ptr<Query *> m_self = std::make_shared<Query *>(this);
};

// Whether `table` holds a row whose columns equal the values (NULL equal to
// NULL); the names are written into the statement as given. Callers use it
// to find out whether a transaction whose answer to COMMIT was lost stored
// its row (Connection::commit(isStored)).
bool rowStored(Connection &connection, const QString &table, const QList<QPair<QString, QVariant>> &values);

} // namespace db
