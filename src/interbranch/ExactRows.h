#pragma once

// The statements of a described table with every value written as a bound
// value is (a float at its full precision, a date 'yyyy-mm-dd', an empty
// text as ''), for the shared tables whose rows have always been written
// so: the transfer's triggers compare a line's price and quantity with the
// stored ones, and a value cut to four decimals would count as changed.
// candidate for the platform: a description's statements with exact floats.

#include "platform/db/Table.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace interbranch {

// "INSERT INTO <table> (<the inserted columns>) VALUES (..),\n(..)<tail>"
// (a column stamped on insert takes NOW()): a statement ends after the row
// that takes it to `limit` characters (0: every row in one statement).
QStringList exactInsertSql(const db::Connection &connection, const db::Table &table,
                           const std::vector<db::Table::ValueOf> &rows, const QString &tail = {},
                           qsizetype limit = 0);
// The insert of one row.
QString exactInsertSql(const db::Connection &connection, const db::Table &table, const db::Table::ValueOf &row,
                       const QString &tail = {});
// The insert of one row that leaves a row whose key is taken as it is.
QString exactInsertIgnoreSql(const db::Connection &connection, const db::Table &table, const db::Table::ValueOf &row);
// " ON DUPLICATE KEY UPDATE <column> = VALUES(<column>), ..": an insert's
// tail that writes those columns of a row whose key is taken.
QString onDuplicateUpdate(const db::Table &table, const QStringList &columns);

// "UPDATE <table> SET <column> = <value>, .. WHERE <key>" of the `columns`
// given; a column of `rules` takes its value through that expression, "%1"
// standing for the value.
QString exactUpdateSql(const db::Connection &connection, const db::Table &table, const db::Table::ValueOf &value,
                       const QStringList &columns, const QHash<QString, QString> &rules = {});

} // namespace interbranch
