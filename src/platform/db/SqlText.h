#pragma once

#include <QString>

namespace db {

// Pure text helpers for statements that forms build and views re-sort. They
// read the text as the server would: quoted strings, quoted names, comments
// and parentheses (sub-selects, window functions) are skipped, so only the
// clauses of the outermost statement are found.

// The statement with its ORDER BY replaced by `orderBy` ("NamaBrg DESC"), or
// with one added before a trailing LIMIT, FOR UPDATE, LOCK IN SHARE MODE or
// ";" when it has none. An empty `orderBy` removes the clause.
QString withOrderBy(const QString &sql, const QString &orderBy);

// The text of the outermost ORDER BY clause, without the keywords; empty
// when the statement has none.
QString orderByOf(const QString &sql);

// A column name quoted for the server: `Nama``Aneh`.
QString quoteIdentifier(const QString &name);

// A text typed into a search box as the value of `LIKE` that finds it
// anywhere: "%" + text + "%", with the text's own "\\", "%" and "_" escaped
// (the server's escape character), so that "50%" finds "50%" and not "50".
QString likeContaining(const QString &text);

// The database's rule for a cancelled document (stk_IsBatal) written out on
// a cancellation date column: a date after 1900-01-01 (1899-12-30 and the
// zero date mean "not cancelled"). A report over many rows writes the rule
// into its statement rather than calling the function once per row.
QString cancelledSql(const QString &tglBatal);

} // namespace db
