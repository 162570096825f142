#pragma once

// Statement builders that turn the records a document form edited in memory
// into SQL text for its one-script save.

#include <QString>

namespace db {
class Connection;
class Dataset;
}

namespace app {

// One insert-or-update statement per record of `dataset`, written into
// `sql`. Only fields whose origin is `alias`.column (the table name when the
// alias is blank) and that are not flagged hidden become columns. A record
// whose key field (flag KeyField) differs from its stored key (flags
// KeyField|HiddenField, not null) gets an UPDATE that renames the key in
// place. Throws db::Error when a listed column is not a field. Walks the
// dataset from its first record to its end. `connection` quotes the texts.
void BuildUpsertSQL(const QString &table, const QString &alias, db::Dataset &dataset, const QString &updateColumns,
                    const QString &keyColumns, QString &sql, const db::Connection &connection);

// One plain INSERT per record, with the same choice of columns.
void BuildInsertSQL(const QString &table, const QString &alias, db::Dataset &dataset, QString &sql,
                    const db::Connection &connection);

} // namespace app
