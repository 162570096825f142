#pragma once

// What the stock documents of this folder (correction, damaged goods,
// warehouse transfer) share without widgets: the outcome of a save or a
// delete and the question callback (app/DocumentStore.h), the posting-period check, the stock of an
// item in a warehouse and the active warehouses.

#include "app/DocumentStore.h"
#include "app/SharedRows.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace inventory {

using Confirm = app::Confirm;
using StockSaveResult = app::DocumentSaveResult;
using StockDeleteResult = app::DocumentDeleteResult;

// A condition true for a document whose cancellation date column
// `tglBatal` says it is not cancelled: no date, or one not after 1900-01-01
// (the stock ledger's stk_IsBatal, written out so that an index can serve).
// A cancelled document moves nothing, so stock figures leave its lines out.
QString notCancelled(const QString &tglBatal);


// The day a stored stock document is dated (`dateColumn` of `table`, found
// by `numberColumn`); invalid, and `found` false, when there is none.
QDate storedDocumentDate(db::Connection &connection, const QString &table, const QString &numberColumn,
                         const QString &dateColumn, const QString &number, bool &found);

// The steps of a stock document's save before its transaction: a new
// document whose kept number `drawn` is found stored in `table` (by
// `numberColumn`) answers that it was saved before (app::savedBefore,
// `label` naming it, `number` set to it); in mode Edit whether the
// document is stored and its stored date (`dateColumn`) are read into
// `stored`; then the save's question. The answer when the save goes no
// further, none when it goes on.
struct StockDocumentTable {
    QString table, numberColumn, dateColumn;
};
struct StoredDocument {
    bool found = false;
    QDate date;  // invalid when not found
};
std::optional<StockSaveResult> beforeStockSave(db::Connection &connection, const StockDocumentTable &where,
                                               bool editMode, app::DrawnNumber &drawn,
                                               const std::function<QString(const QString &)> &label, QString &number,
                                               const Confirm &confirm, StoredDocument &stored);

// A stock document's first step inside its transaction: the items of its
// lines (`items`) and the stored document's rows (`stored`; empty header:
// none) locked as every save takes them (app::lockShared), then the posting
// period of its date and of the stored date it leaves (`oldDate`, when valid
// and another).
void lockStockDocument(db::Connection &connection, const QStringList &items, const app::SharedRows::Stored &stored,
                       const QDate &date, const QDate &oldDate);

// StockAkhir of an item in a warehouse (0 without a stock row), base units.
double stockOf(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd);

// The active warehouses (`Aktif` "Y" or empty) as code and name, by code.
std::vector<std::pair<QString, QString>> activeWarehouses(db::Connection &connection);

// The counter accounts of the stock correction in a year's chart: codes
// beginning with "3" and longer than 3 characters, as code and "code (name)".
std::vector<std::pair<QString, QString>> koreksiAccounts(db::Connection &connection, int year);

} // namespace inventory
