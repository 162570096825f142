#pragma once

// The rows of a ledger report: each account of a range followed by its rows
// (the day totals of the general ledger, the lines of the subsidiary
// ledger), an account without rows standing alone on one row when the
// report shows such accounts. The server reads the accounts and their rows
// as two plain statements, each from an index without a sort or a work
// table; the rows are paired here.
//
// Read-only. The cells are converted as they are read, so a display of
// 200,000 lines copies none of them: the grid reads the rows on screen, a
// print or an export every row once.

#include "platform/db/Dataset.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

namespace db {
class Query;
}

namespace statements {

// An account code as the server's collation compares it: letters in either
// case and trailing blanks alike.
QByteArray accountKey(QByteArrayView code);

class LedgerRows : public db::Dataset {
public:
    // Where a column's values come from: a column of the accounts' or of
    // the rows' statement (by index), or a value of the form's own
    // (`value`, given the row of this dataset).
    struct Column {
        QString name;
        enum class From { Account, Row, Own } from = From::Row;
        int index = 0;
        db::FieldType type = db::FieldType::String; // for From::Own
        std::function<QVariant(int row)> value{};
    };

    LedgerRows();
    ~LedgerRows() override;

    // Takes both statements, opened: `accounts` one row per account in
    // account order, `rows` any number per account, each account's in their
    // order; the first column of each is the account code. A row whose account is not
    // among `accounts` is left out. With `lonelyAccounts` an account without
    // rows gets one row of its own (its row columns NULL). `less`, when
    // given, reorders the rows of each account (stable; it compares two rows
    // of the rows' statement); `prepare` then computes what the own columns
    // show, before anything that shows the dataset is told of its rows.
    void load(std::unique_ptr<db::Query> accounts, std::unique_ptr<db::Query> rows, bool lonelyAccounts,
              std::vector<Column> columns, const std::function<bool(int rowA, int rowB)> &less = {},
              const std::function<void()> &prepare = {});
    void clear();

    // Of a row of this dataset: the row of the accounts' statement, and of
    // the rows' statement (-1 for an account standing alone).
    int accountOf(int row) const { return m_pairs[size_t(row)].account; }
    int rowOf(int row) const { return m_pairs[size_t(row)].row; }
    // Whether the row is its account's first.
    bool startsAccount(int row) const { return row == 0 || accountOf(row - 1) != accountOf(row); }
    const db::Query &accounts() const { return *m_accounts; }
    const db::Query &rows() const { return *m_rows; }

    State state() const override { return m_accounts ? State::Browse : State::Inactive; }
    int recordCount() const override { return int(m_pairs.size()); }
    QVariant cell(int row, int column) const override;

private:
    struct Pair {
        int account;
        int row;
    };
    std::unique_ptr<db::Query> m_accounts;
    std::unique_ptr<db::Query> m_rows;
    std::vector<Column> m_columns;
    std::vector<Pair> m_pairs;
};

} // namespace statements
