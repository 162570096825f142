#pragma once

// What the stock documents of this folder (correction, damaged goods,
// warehouse transfer) share without widgets: the outcome of a save or a
// delete, the question callback, the posting-period check, the stock of an
// item in a warehouse and the active warehouses.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace inventory {

// Asks the user a question; true for Yes/OK.
using Confirm = std::function<bool(const QString &question)>;

struct StockSaveResult {
    enum Outcome {
        Invalid,   // an input check: nothing sent
        Declined,  // "No" to the question: nothing written
        Refused,   // a refusal found on the way: everything rolled back
        Saved,
    };
    enum class Focus { None, Number, Grid, Warehouse };
    Outcome outcome = Invalid;
    QString message;
    Focus focus = Focus::None;
    QString number;
    bool isNew = false;
    // Warnings found inside the transaction, shown after the commit.
    QStringList warnings;
};

struct StockDeleteResult {
    enum Outcome { Deleted, Declined, Refused };
    Outcome outcome = Declined;
    QString message;
    bool headerDeleted = false;
};

// A condition true for a document whose cancellation date column
// `tglBatal` says it is not cancelled: no date, or one not after 1900-01-01
// (the stock ledger's stk_IsBatal, written out so that an index can serve).
// A cancelled document moves nothing, so stock figures leave its lines out.
QString notCancelled(const QString &tglBatal);

// "CALL CekTglPosting('yyyy-mm-dd')": a closed period throws the server's refusal.
void cekTglPosting(db::Connection &connection, const QDate &date);

// StockAkhir of an item in a warehouse (0 without a stock row), base units.
double stockOf(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd);

// The active warehouses (`Aktif` "Y" or empty) as code and name, by code.
std::vector<std::pair<QString, QString>> activeWarehouses(db::Connection &connection);

// The counter accounts of the stock correction in a year's chart: codes
// beginning with "3" and longer than 3 characters, as code and "code (name)".
std::vector<std::pair<QString, QString>> koreksiAccounts(db::Connection &connection, int year);

} // namespace inventory
