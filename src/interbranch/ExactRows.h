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

// "INSERT INTO <table> (<the inserted columns>) VALUES (..),\n(..)<tail>":
// a statement ends after the row that takes it to `limit` characters (0:
// every row in one statement).
QStringList exactInsertSql(const db::Connection &connection, const db::Table &table,
                           const std::vector<db::Table::ValueOf> &rows, const QString &tail = {},
                           qsizetype limit = 0);

// "UPDATE <table> SET <column> = <value>, .. WHERE <key>" of the `columns`
// given; a column of `rules` takes its value through that expression, "%1"
// standing for the value.
QString exactUpdateSql(const db::Connection &connection, const db::Table &table, const db::Table::ValueOf &value,
                       const QStringList &columns, const QHash<QString, QString> &rules = {});

} // namespace interbranch
