/*
 * Pairs the rows of two opened statements, accounts and their lines, into one read-only dataset
 * without copying their cells. load takes ownership of both queries, finds each line's account by
 * code and records pairs of row numbers; cell then follows a pair back to the query that holds the
 * value. The queries must therefore live as long as the pairs, and clear drops them together.
 */
#include "statements/LedgerRows.h"

#include "platform/db/Query.h"

#include <QHash>

#include <algorithm>

namespace statements {

// Only trailing blanks go, and only ASCII letters are raised: "11a  " and "11A" give the same key,
// " 11A" another.
QByteArray accountKey(QByteArrayView code)
{
    while (!code.isEmpty() && code.back() == ' ')
        code.chop(1);
    return code.toByteArray().toUpper();
}

LedgerRows::LedgerRows() = default;

LedgerRows::~LedgerRows() = default;

void LedgerRows::load(std::unique_ptr<db::Query> accounts, std::unique_ptr<db::Query> rows, bool lonelyAccounts,
                      std::vector<Column> columns, const std::function<bool(int, int)> &less,
                      const std::function<void()> &prepare)
{
    m_pairs.clear();
    m_accounts = std::move(accounts);
    m_rows = std::move(rows);
    m_columns = std::move(columns);

    QStringList names;
    std::vector<db::FieldType> types;
    for (const Column &c : m_columns) {
        names << c.name;
        types.push_back(c.from == Column::From::Account ? m_accounts->fieldType(c.index)
                        : c.from == Column::From::Row   ? m_rows->fieldType(c.index)
                                                        : c.type);
    }
    setStructure(names, types);

    // Each row's account; rows read in account order look up the account of
    // the row before only once. A code sent as the accounts' statement sent
    // it is found by its bytes, any other by its collation key.
    const int accountCount = m_accounts->recordCount();
    QHash<QByteArray, int> accountAt;
    accountAt.reserve(accountCount);
    for (int a = 0; a < accountCount; ++a)
        accountAt.insert(accountKey(m_accounts->raw(a, 0)), a);
    // The keys are views of the bytes held by m_accounts, which this call keeps open. Each leads
    // to the index accountAt holds for its key, so codes that differ only in case or trailing
    // blanks all lead to one account.
    QHash<QByteArrayView, int> sentAt;
    sentAt.reserve(accountCount);
    for (int a = 0; a < accountCount; ++a)
        sentAt.insert(m_accounts->raw(a, 0), accountAt.value(accountKey(m_accounts->raw(a, 0))));
    const int rowCount = m_rows->recordCount();
    std::vector<int> accountOfRow(size_t(rowCount), -1);
    std::vector<int> rowsOfAccount(size_t(accountCount), 0);
    QByteArrayView lastCode;
    int lastAccount = -1;
    for (int r = 0; r < rowCount; ++r) {
        const QByteArrayView code = m_rows->raw(r, 0);
        // A run of equal codes costs one lookup. Rows out of account order still find their
        // account, only with more lookups; -1 marks a row that is left out.
        if (lastCode.isNull() || code != lastCode) {
            lastCode = code;
            lastAccount = sentAt.value(code, -1);
            if (lastAccount < 0)
                lastAccount = accountAt.value(accountKey(code), -1);
        }
        accountOfRow[size_t(r)] = lastAccount;
        if (lastAccount >= 0)
            ++rowsOfAccount[size_t(lastAccount)];
    }

    // The accounts in their order, each with its rows in theirs.
    std::vector<size_t> next(static_cast<size_t>(accountCount));
    // Running totals give each account its first slot. Row counts 2, 0, 3 start at 0, 2, 3 with
    // six pairs in all when lonely accounts are shown, and at 0, 2, 2 with five when they are not.
    size_t total = 0;
    for (int a = 0; a < accountCount; ++a) {
        next[size_t(a)] = total;
        total += rowsOfAccount[size_t(a)] > 0 ? size_t(rowsOfAccount[size_t(a)]) : lonelyAccounts ? 1 : 0;
    }
    m_pairs.assign(total, Pair{-1, -1});
    for (int a = 0; a < accountCount; ++a)
        if (rowsOfAccount[size_t(a)] == 0 && lonelyAccounts)
            m_pairs[next[size_t(a)]] = Pair{a, -1};
    // Each row takes its account's next free slot, which keeps the rows' own order within the
    // account.
    for (int r = 0; r < rowCount; ++r)
        if (const int a = accountOfRow[size_t(r)]; a >= 0)
            m_pairs[next[size_t(a)]++] = Pair{a, r};

    // Sorts inside each account's run only, so accounts keep their order. A lonely account is
    // passed over because its row is -1, which less could not look up.
    if (less) {
        auto start = m_pairs.begin();
        while (start != m_pairs.end()) {
            const int account = start->account;
            const auto end = std::find_if(start, m_pairs.end(), [account](const Pair &p) { return p.account != account; });
            if (start->row >= 0)
                std::stable_sort(start, end, [&less](const Pair &a, const Pair &b) { return less(a.row, b.row); });
            start = end;
        }
    }
    // Runs once the pairs are final, so it may use accountOf, rowOf and startsAccount; the cursor
    // is reset only after it.
    if (prepare)
        prepare();
    resetCursor();
}

void LedgerRows::clear()
{
    m_pairs.clear();
    m_accounts.reset();
    m_rows.reset();
    m_columns.clear();
    clearStructure();
    resetCursor();
}

// A position outside the dataset gives an empty value, as does a row column of a lonely account.
// An own column is asked with this dataset's row number, not the statement's.
QVariant LedgerRows::cell(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= int(m_columns.size()))
        return {};
    const Column &c = m_columns[size_t(column)];
    const Pair &p = m_pairs[size_t(row)];
    switch (c.from) {
    case Column::From::Account:
        return m_accounts->cell(p.account, c.index);
    case Column::From::Row:
        return p.row >= 0 ? m_rows->cell(p.row, c.index) : QVariant();
    case Column::From::Own:
        return c.value(row);
    }
    return {};
}

} // namespace statements
