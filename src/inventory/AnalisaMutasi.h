#pragma once

// Stock movement analysis: for every item of the list, the stock on the
// first day of a period, what came in and went out during it by kind of
// movement, and what was left on its last day, in base units and in money.
// Everything is recomputed from the stock documents: one grouped statement
// per kind, its opening and its period summed in one pass over its lines,
// then a keyed lookup per item.

#include "platform/db/Currency.h"
#include "platform/db/Dataset.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace inventory {

struct MutasiFilter {
    QDate tgl1, tgl2;
    QString KodeGol, KodeBrg, KodeGd, Divisi; // empty = all
    QString Cabang;                           // this branch's name in the shared documents
    bool abaikanSaldo0 = true;                // "Abaikan Saldo 0"
    // Only the items whose code is not after this one: the analysis's first
    // rows, read before the rest. Empty: every item.
    QString upToItem;
};

// One statement and its bound values. `name` is the result it fills:
// "QBarang" for the item list, else the kind's query name.
struct MutasiStatement {
    QString name;
    QString sql;
    QVariantMap values;
};

// The item list first, then every kind's opening and period statements.
// `sharedDatabase` names the shared database of the branch documents.
std::vector<MutasiStatement> mutasiStatements(const MutasiFilter &filter, const QString &sharedDatabase);

struct MutasiRow {
    static constexpr int kFields = 63;
    int Nomor = 0;
    QString KodeBarang, NamaBarang, KodeGOl, NamaGol;
    std::array<db::Currency, kFields> v{}; // every quantity and value field, in the order of mutasiFields()
    // A field by its name; 0 for a name that is none.
    db::Currency operator[](const QString &field) const;
};

// The names of the quantity and value fields of a row, in display order.
const QStringList &mutasiFields();

// The rows of the analysis as a dataset, read where they were built (no copy
// into a memory table): "Nomor", "KodeBarang", "NamaBarang", "KodeGOl",
// "NamaGol", then mutasiFields() as amounts. Read only.
class MutasiRows : public db::Dataset {
public:
    MutasiRows();
    void setRows(std::vector<MutasiRow> rows);
    void clear() { setRows({}); }
    const std::vector<MutasiRow> &rows() const { return m_rows; }

    State state() const override { return State::Browse; }
    int recordCount() const override { return int(m_rows.size()); }
    QVariant cell(int row, int column) const override;

private:
    std::vector<MutasiRow> m_rows;
};

// The code of the `items`-th item of the analysis's list: the end of a first
// block of rows to show while the rest is read. Empty when the list has no
// more items than that.
QString mutasiFirstRowsEnd(db::Connection &connection, const MutasiFilter &filter, int items);

// Runs the statements and builds one row per item of the list.
// `progress(done, total)` is called once per item; `statementsRun(done,
// total)` after each statement, which take most of the time.
std::vector<MutasiRow> analisaMutasi(db::Connection &connection, const MutasiFilter &filter,
                                     const QString &sharedDatabase,
                                     const std::function<void(int, int)> &progress = {},
                                     const std::function<void(int, int)> &statementsRun = {});
// The same, each statement read on a session of its own while the caller
// waits in `goOn(statements done, total)` (a progress dialog's step): an
// answer false ends the statement running on the server and gives
// std::nullopt, nothing built. Only reads: a stop leaves nothing behind.
std::optional<std::vector<MutasiRow>> analisaMutasiStoppable(db::Connection &connection, const MutasiFilter &filter,
                                                             const QString &sharedDatabase,
                                                             const std::function<bool(int, int)> &goOn);

// Recounts the stock rows of the items in warehouse `kodeGd` from the stock
// ledger, all in one transaction. An empty warehouse changes nothing.
void hitungUlangStock(db::Connection &connection, const QString &kodeGd, const QStringList &kodeBrg);

} // namespace inventory
