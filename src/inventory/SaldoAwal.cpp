/*
 * Reads an item's units and master prices, builds and stores its opening stock row, turns a count
 * into a new opening, and deletes an item that no document names. A typed price reaches the base
 * unit through the factors readItemUnits loads. For a stock take, currentStock gives the figure
 * stockTakeOpening needs, and saveStockTake stores the result in the row's own unit.
 */
#include "inventory/SaldoAwal.h"

#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace inventory {

// PCS, BOX, BOX and an empty name give PCS, BOX, so a position in this list is not always an index
// into factors; match gives that.
QStringList ItemUnits::choices() const
{
    QStringList out;
    for (const QString &n : names)
        if (!n.isEmpty() && !out.contains(n))
            out << n;
    return out;
}

int ItemUnits::match(const QString &unit) const
{
    // A name held twice resolves to its lower index, so the earlier factor applies.
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i) == unit)
            return i;
    return -1;
}

namespace {

const db::Mapping<ItemUnits> &itemNames()
{
    static const db::Mapping<ItemUnits> m({
        {u"KodeBrg"_s, &ItemUnits::KodeBrg},
        {u"NamaBrg"_s, &ItemUnits::NamaBrg},
        {u"KodeGol"_s, &ItemUnits::KodeGol},
        {u"DefaultGdJual"_s, &ItemUnits::DefaultGdJual},
    });
    return m;
}

} // namespace

const db::Mapping<ItemUnits> &itemPrices()
{
    static const db::Mapping<ItemUnits> m({
        {u"HargaAvg"_s, &ItemUnits::HargaAvg},
        {u"HargaGrosir"_s, &ItemUnits::HargaGrosir},
        {u"HargaRetail"_s, &ItemUnits::HargaRetail},
    });
    return m;
}

ItemUnits readItemUnits(db::Connection &connection, const QString &kodeBrg)
{
    ItemUnits u;
    db::Query q(connection, u"SELECT KodeBrg, NamaBrg, KodeGol, DefaultGdJual, Satuan, Satuan1, Satuan2, Satuan3, "
                            "Konv1, Konv2, Konv3, HargaAvg, HargaGrosir, HargaRetail FROM tm_barang WHERE KodeBrg = :kode"_s);
    q.bind(u"kode"_s, kodeBrg);
    q.open();
    // Without a row, found stays false and names stays empty, so match returns -1 and openingPrice
    // falls back to factor 1.
    if (q.isEmpty())
        return u;
    u.found = true;
    itemNames().read(q, u);
    // Names and factors share their indexes. Truncation turns 12.7 into 12 but 0.5 into 0, a zero
    // openingPrice must catch before dividing.
    u.names = {q.field(u"Satuan"_s).asString(), q.field(u"Satuan1"_s).asString(), q.field(u"Satuan2"_s).asString(),
               q.field(u"Satuan3"_s).asString()};
    // The factors are whole numbers.
    u.factors = {1, std::trunc(q.field(u"Konv1"_s).asFloat()), std::trunc(q.field(u"Konv2"_s).asFloat()),
                 std::trunc(q.field(u"Konv3"_s).asFloat())};
    itemPrices().read(q, u);
    return u;
}

OpeningRow newOpening(const ItemUnits &units)
{
    OpeningRow row;
    row.KodeBrg = units.KodeBrg;
    row.NamaBrg = units.NamaBrg;
    row.KodeGol = units.KodeGol;
    row.KodeGd = units.DefaultGdJual;
    row.Satuan = units.names.value(0);
    return row;
}

OpeningPrice openingPrice(const ItemUnits &units, const QString &unit, db::Currency typedPrice)
{
    const int i = units.match(unit);
    if (i < 0)
        return {1, db::Currency()};
    const double f = units.factors.value(i);
    // The base unit keeps the typed price. Another unit with factor 0 returns factor 0 and no
    // price, as nothing can be divided by it. A price of 120 for a box of 12 gives 10 per base
    // unit.
    if (i == 0 || f == 0)
        return {i == 0 ? 1.0 : f, i == 0 ? typedPrice : db::Currency()};
    return {f, db::Currency::fromDouble(typedPrice.toDouble() / f)};
}

namespace {

double round4(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

} // namespace

void saveOpening(db::Connection &connection, const OpeningRow &row)
{
    // The key is the item alone, so a row with another KodeGd replaces the item's row instead of
    // adding a second.
    if (SaldoAwal().exists(connection, {row.KodeBrg}))
        SaldoAwal().update(connection, row);
    else
        SaldoAwal().insert(connection, row);
}

void deleteOpening(db::Connection &connection, const QString &kodeBrg)
{
    SaldoAwal().remove(connection, {kodeBrg});
}

double stockTakeOpening(double konv, double counted, double stockAkhir, double saldoAwalx)
{
    // Stock less opening is the net movement, and the new opening plus that movement must equal
    // the count: 48 counted, stock 130 and opening 100 give 18, and 18 + 30 = 48. The result is
    // negative when the count is below the net movement.
    return round4(konv * counted - stockAkhir + saldoAwalx);
}

double currentStock(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd)
{
    db::Query q(connection, u"SELECT StockAkhir FROM tm_stockbrg WHERE KodeBrg = :kode AND KodeGd = :gd"_s);
    q.bind(u"kode"_s, kodeBrg);
    q.bind(u"gd"_s, kodeGd);
    q.open();
    return q.isEmpty() ? 0.0 : q.field(0).asFloat();
}

void saveStockTake(db::Connection &connection, OpeningRow row, double baseOpening, const QDate &countDate)
{
    // The factor is a divisor below, so zero becomes 1; row is a copy, and the caller's stays
    // unchanged.
    if (row.Konv == 0)
        row.Konv = 1;
    // Not rounded: a count that is no whole number of the unit would drift
    // from the count once multiplied back (19 pieces as 1.5833 boxes).
    row.SaldoAwal = baseOpening / row.Konv;
    // Rounded after the division, so the quotient uses the full factor.
    row.Konv = round4(row.Konv);
    db::Transaction tx(connection);
    app::cekTglPosting(connection, countDate);
    app::WriteUserLog(u"Opname Awal (KodeBrg="_s + row.KodeBrg + u", KodeGd="_s + row.KodeGd + u")"_s);
    // An existing row keeps its price.
    if (SaldoAwal().exists(connection, {row.KodeBrg}))
        db::Query(connection).exec(SaldoAwal().updateColumnsSql(
            connection, SaldoAwal().valuesOf(row),
            {u"NamaBrg"_s, u"KodeGol"_s, u"KodeGd"_s, u"Satuan"_s, u"Konv"_s, u"SaldoAwal"_s}));
    else
        SaldoAwal().insert(connection, row);
    tx.commit();
}

QString documentNaming(db::Connection &connection, const QString &kodeBrg)
{
    // Every document table of the branch that has an item column; the stock
    // ledger, the stock rows, the opening row and the computed buffer rows
    // are not documents.
    db::Query tables(connection, u"SELECT TABLE_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                 "AND COLUMN_NAME IN ('KodeBrg', 'KodeProduk') AND TABLE_NAME LIKE 'tr\\_%' "
                                 "AND TABLE_NAME NOT IN ('tr_kartustock_new', 'tr_bufferstock') "
                                 "GROUP BY TABLE_NAME ORDER BY TABLE_NAME"_s);
    tables.open();
    QStringList names;
    for (int r = 0; r < tables.recordCount(); ++r)
        names << tables.cell(r, 0).toString();
    for (const QString &t : names) {
        db::Query cols(connection, u"SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                   "AND TABLE_NAME = :t AND COLUMN_NAME IN ('KodeBrg', 'KodeProduk')"_s);
        cols.bind(u"t"_s, t);
        cols.open();
        QStringList conds;
        // A table with both columns gets two conditions joined by OR, sharing the one bound :kode.
        for (int r = 0; r < cols.recordCount(); ++r)
            conds << u"`%1` = :kode"_s.arg(cols.cell(r, 0).toString());
        // An identifier cannot be a bound value, so the table name goes into the SQL text, where a
        // backtick inside it must be doubled or it would end the name.
        QString safe = t;
        safe.replace(u'`', u"``"_s);
        db::Query q(connection, u"SELECT 1 FROM `%1` WHERE %2 LIMIT 1"_s.arg(safe, conds.join(u" OR "_s)));
        q.bind(u"kode"_s, kodeBrg);
        q.open();
        if (!q.isEmpty())
            return t;
    }
    return {};
}

QString deleteItem(db::Connection &connection, const QString &kodeBrg)
{
    db::Transaction tx(connection);
    // Checked before the log entry and the deletes, so a refusal returns with neither run.
    const QString table = documentNaming(connection, kodeBrg);
    if (!table.isEmpty())
        return u"Barang "_s + kodeBrg + u" masih dipakai transaksi, tidak bisa dihapus ..!"_s;
    app::WriteUserLog(u"Hapus via Opname Awal (KodeBrg="_s + kodeBrg + u")"_s);
    for (const QString &sql : {u"DELETE FROM tm_barang WHERE KodeBrg = :kode"_s,
                               u"DELETE FROM tb_saldoawal WHERE KodeBrg = :kode"_s,
                               u"DELETE FROM tm_stockbrg WHERE KodeBrg = :kode"_s}) {
        db::Query q(connection, sql);
        q.bind(u"kode"_s, kodeBrg);
        q.exec();
    }
    tx.commit();
    return {};
}

} // namespace inventory
