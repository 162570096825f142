/*
 * Holds the database steps that the stock documents share around a save, and the small lookups
 * their windows need. A save calls beforeStockSave first, outside its transaction, to catch a
 * repeated save and to ask the user; lockStockDocument then opens the work inside the transaction.
 * The stored date read by the first is what the second can take as oldDate. The remaining
 * functions each run one query or build one SQL condition and keep no state.
 */
#include "inventory/StockCommon.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include "app/DocumentQuestions.h"
#include "app/Umum.h"

using namespace Qt::StringLiterals;

namespace inventory {

// Table and column names cannot be bound, so they are joined into the statement as they stand and
// must be names fixed in the code, not user input. Only the number is bound. DATE() drops a time
// of day, which lets the result be compared with a plain date.
QDate storedDocumentDate(db::Connection &connection, const QString &table, const QString &numberColumn,
                         const QString &dateColumn, const QString &number, bool &found)
{
    db::Query q(connection, u"SELECT DATE("_s + dateColumn + u") AS Tgl FROM "_s + table + u" WHERE "_s + numberColumn
                                + u" = :no"_s);
    q.bind(u"no"_s, number);
    q.open();
    found = !q.isEmpty();
    return found ? q.field(u"Tgl"_s).asDate() : QDate();
}

std::optional<StockSaveResult> beforeStockSave(db::Connection &connection, const StockDocumentTable &where,
                                               bool editMode, app::DrawnNumber &drawn,
                                               const std::function<QString(const QString &)> &label, QString &number,
                                               const Confirm &confirm, StoredDocument &stored)
{
    // Comes before the question, so that a document already stored under its drawn number is
    // answered at once and the user is not asked to save it again.
    if (auto before = app::savedBefore(!editMode, drawn, app::storedIn(connection, where.table, where.numberColumn),
                                       label, &number))
        return before;
    // Cleared for a new document too, so nothing from an earlier save stays in the caller's
    // record.
    stored = {};
    if (editMode)
        stored.date = storedDocumentDate(connection, where.table, where.numberColumn, where.dateColumn, number,
                                         stored.found);
    if (!confirm(app::saveQuestion(editMode, stored.found, number)))
        return StockSaveResult::declined();
    return std::nullopt;
}

void lockStockDocument(db::Connection &connection, const QStringList &items, const app::SharedRows::Stored &stored,
                       const QDate &date, const QDate &oldDate)
{
    app::SharedRows shared;
    shared.items = items;
    shared.stored = stored;
    // The locks come before the period checks, so those checks run with the document's shared rows
    // already held.
    app::lockShared(connection, shared);
    app::cekTglPosting(connection, date);
    // A document moved from 31 January to 2 February changes the figures of both periods, so both
    // are checked. An unchanged date is not checked twice.
    if (oldDate.isValid() && oldDate != date)
        app::cekTglPosting(connection, oldDate);
}

double stockOf(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd)
{
    db::Query q(connection, u"SELECT IFNULL(StockAkhir, 0) AS StockAkhir FROM tm_stockbrg"
                            u" WHERE KodeBrg = :brg AND KodeGd = :gd"_s);
    q.bind(u"brg"_s, kodeBrg);
    q.bind(u"gd"_s, kodeGd);
    q.open();
    // Two cases give 0: no row for the item in this warehouse, and a row whose StockAkhir is NULL,
    // which IFNULL turns into 0.
    return q.isEmpty() ? 0.0 : q.field(u"StockAkhir"_s).asFloat();
}

QString notCancelled(const QString &tglBatal)
{
    // "m.TglBatal" gives "(m.TglBatal IS NULL OR m.TglBatal <= '1900-01-01')". The brackets keep
    // the OR together when the caller joins it to other conditions with AND.
    return u"(%1 IS NULL OR %1 <= '1900-01-01')"_s.arg(tglBatal);
}

std::vector<std::pair<QString, QString>> activeWarehouses(db::Connection &connection)
{
    // A NULL in Aktif is read as empty and so counts as active; any value other than "Y" or empty
    // leaves the warehouse out.
    db::Query q(connection, u"SELECT KodeGd, NamaGd FROM tm_gudang WHERE IFNULL(Aktif, '') IN ('Y', '')"
                            u" ORDER BY KodeGd"_s);
    q.open();
    std::vector<std::pair<QString, QString>> rows;
    for (q.first(); !q.eof(); q.next())
        rows.emplace_back(q.field(u"KodeGd"_s).asString(), q.field(u"NamaGd"_s).asString());
    return rows;
}

std::vector<std::pair<QString, QString>> koreksiAccounts(db::Connection &connection, int year)
{
    // The length test leaves out the short codes: "3" and "310" are dropped, while "3101" is kept
    // and shown as "3101 (name)".
    db::Query q(connection, u"SELECT Kode_perk, Nama_perk FROM mperkiraan WHERE Tahun = :tahun"
                            u" AND Kode_perk LIKE '3%' AND CHAR_LENGTH(Kode_perk) > 3 ORDER BY Kode_perk"_s);
    q.bind(u"tahun"_s, year);
    q.open();
    std::vector<std::pair<QString, QString>> rows;
    for (q.first(); !q.eof(); q.next()) {
        const QString code = q.field(u"Kode_perk"_s).asString();
        rows.emplace_back(code, code + u" ("_s + q.field(u"Nama_perk"_s).asString() + u')');
    }
    return rows;
}

} // namespace inventory
