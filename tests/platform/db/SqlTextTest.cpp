/*
 * Checks the functions that rewrite, read and quote parts of a SQL statement, comparing plain
 * strings without a database. One table of cases feeds a parameterized test of the rewriting, and
 * two plain tests below it cover reading the order back and quoting a name. The comparison is on
 * the whole text, so a change in spacing or in the case of a keyword fails as much as a wrong
 * clause does.
 */
#include "platform/db/SqlText.h"

#include <gtest/gtest.h>

namespace {

// Plain literals keep the table an aggregate; the test body turns them from UTF-8 into QString. An
// empty orderBy asks for the clause to go.
struct OrderCase {
    const char *sql;
    const char *orderBy;
    const char *expected;
};

class WithOrderBy : public ::testing::TestWithParam<OrderCase> {};

TEST_P(WithOrderBy, ReplacesOnlyTheOutermostClause)
{
    const OrderCase &c = GetParam();
    EXPECT_EQ(db::withOrderBy(QString::fromUtf8(c.sql), QString::fromUtf8(c.orderBy)), QString::fromUtf8(c.expected));
}

// In the case with "Order\n  By a desc, b limit 10", the keywords match in mixed case and across
// the line break, "a desc, b" goes as a whole, and the tail from limit on stays behind the new
// clause. With no clause to replace, the new one goes before limit, or to the end once trailing
// white space is dropped.
INSTANTIATE_TEST_SUITE_P(
    Statements, WithOrderBy,
    ::testing::Values(
        OrderCase{"select * from tm_barang order by KodeBrg", "NamaBrg DESC",
                  "select * from tm_barang ORDER BY NamaBrg DESC"},
        OrderCase{"select * from tm_barang", "NamaBrg", "select * from tm_barang ORDER BY NamaBrg"},
        OrderCase{"select * from tm_barang\n", "NamaBrg", "select * from tm_barang ORDER BY NamaBrg"},
        OrderCase{"select * from t Order\n  By a desc, b limit 10", "c",
                  "select * from t ORDER BY c limit 10"},
        OrderCase{"select * from t limit 5", "c", "select * from t ORDER BY c limit 5"},
        OrderCase{"select * from t order by a;", "b", "select * from t ORDER BY b;"},
        OrderCase{"select * from t order by a for update", "b", "select * from t ORDER BY b for update"},
        // A clause inside a sub-select or a window belongs to them, not to the statement.
        OrderCase{"select a, (select x from u order by y limit 1) as z from t", "a",
                  "select a, (select x from u order by y limit 1) as z from t ORDER BY a"},
        OrderCase{"select row_number() over (order by a) n from t order by n", "a",
                  "select row_number() over (order by a) n from t ORDER BY a"},
        // Keywords inside literals, quoted names and comments are text.
        OrderCase{"select 'x order by y' as s from t where n like '%limit%'", "s",
                  "select 'x order by y' as s from t where n like '%limit%' ORDER BY s"},
        OrderCase{"select `order by` from t -- order by nothing\nwhere a='it''s'", "1",
                  "select `order by` from t -- order by nothing\nwhere a='it''s' ORDER BY 1"},
        OrderCase{"select a from t /* order by b */ order by a", "b", "select a from t /* order by b */ ORDER BY b"},
        OrderCase{"select a from t where b = 'x\\' order by c'", "a",
                  "select a from t where b = 'x\\' order by c' ORDER BY a"},
        // The order of a union is the clause after its last member.
        OrderCase{"select a from t order by a union select a from u", "a desc",
                  "select a from t order by a union select a from u ORDER BY a desc"},
        OrderCase{"select a from t union all select a from u order by 1", "a",
                  "select a from t union all select a from u ORDER BY a"},
        // An empty order removes the clause.
        OrderCase{"select * from t order by a limit 3", "", "select * from t limit 3"},
        OrderCase{"select * from t", "", "select * from t"}));

TEST(SqlText, ReadsTheCurrentOrder)
{
    // The order comes back as it was written, Desc keeping its case, and ends before limit.
    EXPECT_EQ(db::orderByOf(QStringLiteral("select * from t order by NamaBrg Desc limit 4")),
              QStringLiteral("NamaBrg Desc"));
    // The one order here belongs to the sub-select, so the statement has none. A null QString
    // equals an empty one, so either result passes.
    EXPECT_EQ(db::orderByOf(QStringLiteral("select (select 1 from u order by x) from t")), QString());
    EXPECT_EQ(db::orderByOf(QStringLiteral("select * from t order by a;")), QStringLiteral("a"));
}

TEST(SqlText, QuotesIdentifiers)
{
    EXPECT_EQ(db::quoteIdentifier(QStringLiteral("NamaBrg")), QStringLiteral("`NamaBrg`"));
    // The backtick inside the name is doubled, so the quoted name runs on to the last backtick and
    // the semicolon and dashes stay part of it.
    EXPECT_EQ(db::quoteIdentifier(QStringLiteral("a`; drop table t; --")), QStringLiteral("`a``; drop table t; --`"));
}

} // namespace
