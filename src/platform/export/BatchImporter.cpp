/*
 * Inserts rows through one prepared form of statement, keeping a single transaction open at a time
 * and replacing it after each full batch. A run first refuses a foreign open transaction, then
 * sets strict mode, then opens its first batch, and that order has to stay. A row that fails, or a
 * cancellation, undoes the open batch, is logged and ends the run with an ImportResult that still
 * counts the earlier batches. Each commit is handed batchStored, which looks the batch's rows up
 * by primary key to tell whether they arrived.
 */
#include "platform/export/BatchImporter.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/export/StrictMode.h"
#include "platform/ui/Clock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <optional>

using namespace Qt::StringLiterals;

namespace dataexport {

namespace {

QString identifier(const QString &name)
{
    // A name cannot be a bound parameter and goes into the SQL text itself. The pattern admits no
    // backtick, which would end the quoting, and no dot, so a name qualified by its database is
    // refused.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!plain.match(name).hasMatch())
        throw db::Error::usage(QStringLiteral("Not a column or table name: \"%1\"").arg(name));
    return u'`' + name + u'`';
}

QString valueText(const QVariant &v)
{
    // Written out so that the log tells a null from an empty text.
    return v.isNull() ? QStringLiteral("Null") : db::values::toString(v);
}

} // namespace

QString ImportResult::describe() const
{
    if (outcome == Outcome::Done)
        return {};
    if (outcome == Outcome::Cancelled)
        return failedRow > 0 ? QStringLiteral("Import cancelled before row %1.").arg(failedRow)
                             : QStringLiteral("Import cancelled.");
    // The message goes in last, so a "%1" inside the server's text is not taken for a placeholder.
    return QStringLiteral("Row %1: %2").arg(failedRow).arg(message);
}

// The connection is held by reference and must outlive the importer.
BatchImporter::BatchImporter(db::Connection &connection, QString table, QStringList columns)
    : m_connection(connection), m_table(std::move(table)), m_columns(std::move(columns))
{
}

QString BatchImporter::errorLogPath() const
{
    return errorLogFolder.isEmpty() ? QString() : QDir(errorLogFolder).filePath(QStringLiteral("error.log"));
}

ImportResult BatchImporter::run(const std::vector<ImportRow> &rows)
{
    QStringList names, params;
    // Parameters are named by position, giving for columns a and b "(`a`, `b`) VALUES (:v0, :v1)".
    // A bad name throws here, before any statement is sent.
    for (int i = 0; i < m_columns.size(); ++i) {
        names << identifier(m_columns[i]);
        params << QStringLiteral(":v%1").arg(i);
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(identifier(m_table), names.join(QStringLiteral(", ")),
                                    params.join(QStringLiteral(", ")));
    // A batchSize of zero or less works as one row per transaction.
    const int perBatch = std::max(1, batchSize);
    const int total = int(rows.size());

    ImportResult result;
    // The caller's open transaction would be committed with the first batch:
    // the import is refused before anything is sent.
    m_connection.refuseOpenTransaction();
    // A value the column cannot hold is refused, not cut or clamped. Declared
    // before the transaction, so that the mode is restored after it ended.
    StrictMode strict(m_connection);
    // Held in an optional so that one transaction can be ended and the next begun in place, and a
    // failure can end it early through reset().
    std::optional<db::Transaction> batch(std::in_place, m_connection);
    int inBatch = 0;
    size_t batchStart = 0; // the index of the open batch's first row
    // Captures batchStart and inBatch by reference, so both must still describe the open batch
    // when commit runs; they are advanced after it returns.
    const auto stored = [&] { return batchStored(rows, batchStart, inBatch); };
    for (const ImportRow &row : rows) {
        // Cancellation is asked before the row's own problem is looked at, so a row with both is
        // reported as cancelled.
        const bool cancelled = cancelRequested && cancelRequested();
        if (cancelled || !row.problem.isEmpty()) {
            result.outcome = cancelled ? ImportResult::Outcome::Cancelled : ImportResult::Outcome::Failed;
            result.failedRow = row.fileRow;
            result.message = cancelled ? u"Cancelled by the user"_s : row.problem;
            batch->rollback();
            logFailure(&row, result);
            return result;
        }
        try {
            db::Query q(m_connection);
            q.setSql(insert);
            for (int i = 0; i < m_columns.size(); ++i)
                q.bind(u"v%1"_s.arg(i), row.values.value(i));
            q.exec();
            // With batchSize 10 and 25 rows, commits fall after rows 10 and 20, and the last five
            // go with the commit after the loop; batchStart moves 0, 10, 20.
            if (++inBatch == perBatch) {
                batch->commit(stored);
                result.rowsStored += inBatch;
                batchStart += size_t(inBatch);
                inBatch = 0;
                batch.emplace(m_connection);
                // A commit whose answer was lost continued on a new session.
                strict.apply();
            }
        } catch (const db::Error &e) {
            result.outcome = ImportResult::Outcome::Failed;
            // When the commit threw and not the insert, this is the batch's last row, and
            // rowsStored still holds the earlier batches alone.
            result.failedRow = row.fileRow;
            result.message = e.message();
            // Rolls back; a lost connection has already ended the transaction,
            // and rolling back is still what reopens it.
            batch.reset();
            logFailure(&row, result);
            return result;
        }
        // Includes rows not yet committed, so a later rollback can leave rowsStored below the last
        // figure shown.
        if (progress)
            progress(result.rowsStored + inBatch, total);
    }
    // Ends the last, partly filled batch. It is empty when the rows divide evenly into batches or
    // there are none, hence the checks for empty `rows` below.
    try {
        batch->commit(stored);
    } catch (const db::Error &e) {
        result.outcome = ImportResult::Outcome::Failed;
        result.failedRow = rows.empty() ? 0 : rows.back().fileRow;
        result.message = e.message();
        batch.reset();
        logFailure(rows.empty() ? nullptr : &rows.back(), result);
        return result;
    }
    result.rowsStored += inBatch;
    return result;
}

bool BatchImporter::batchStored(const std::vector<ImportRow> &rows, size_t first, int count)
{
    // A batch is committed whole or not at all; its rows are found by the
    // table's primary key, which the import must then carry whole.
    db::Query keys(m_connection, QStringLiteral("SHOW KEYS FROM %1 WHERE Key_name = 'PRIMARY'").arg(identifier(m_table)));
    keys.open();
    QList<int> keyColumns;
    for (keys.first(); !keys.eof(); keys.next()) {
        const QString name = keys.field(QStringLiteral("Column_name")).asString();
        // Searched from the end so that -1 means not found; case is ignored in the column names.
        int i = int(m_columns.size()) - 1;
        while (i >= 0 && m_columns[i].compare(name, Qt::CaseInsensitive) != 0)
            --i;
        if (i < 0)
            throw db::Error::usage(QStringLiteral("The import does not carry the key column %1").arg(name));
        keyColumns << i;
    }
    if (keyColumns.isEmpty())
        throw db::Error::usage(QStringLiteral("%1 has no primary key").arg(m_table));
    for (size_t r = first; r < first + size_t(count) && r < rows.size(); ++r) {
        QList<QPair<QString, QVariant>> key;
        for (const int i : keyColumns)
            key << qMakePair(identifier(m_columns[i]), rows[r].values.value(i));
        // One missing row settles it for the batch, since its rows were committed together.
        if (!db::rowStored(m_connection, identifier(m_table), key))
            return false;
    }
    return true;
}

void BatchImporter::logFailure(const ImportRow *row, const ImportResult &result) const
{
    const QString path = errorLogPath();
    if (path.isEmpty())
        return;
    QFile log(path);
    // A log that cannot be opened is passed over, so the caller still gets the import's own
    // result.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QStringList shown;
    if (row)
        for (int i = 0; i < m_columns.size(); ++i)
            shown << QStringLiteral("%1=%2").arg(m_columns[i], valueText(row->values.value(i)));
    // Tab-separated: time, table, description, then the values as "a=1; b=Null", left empty when
    // there is no row. One arg() call fills all four, so a percent sign in a value stays as it is.
    const QString line = QStringLiteral("%1\t%2\t%3\t%4\n")
                             .arg(ui::Clock::now().toString(u"yyyy-MM-dd HH:mm:ss"), m_table, result.describe(),
                                  shown.join(QStringLiteral("; ")));
    log.write(line.toUtf8());
}

} // namespace dataexport
