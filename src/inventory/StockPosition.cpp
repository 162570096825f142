/*
 * Builds the SQL for the stock position list, its total value and its CSV export, and turns
 * fetched rows into CSV lines. The three statements go through one helper that sums the stock per
 * item in a subquery and left joins it to the items, while text and bound values collect in one
 * ReportConditions. Items without a stock row therefore stay in the result, with a stock of 0. The
 * recount texts and the unit split stand apart from these statements.
 */
#include "inventory/StockPosition.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Values.h"

#include <QDate>
#include <QDateTime>

#include <vector>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

// The stock choices, each with the condition it puts on the summed stock
// ("Semua" puts none).
struct StockChoice {
    QString name, condition;
};
// Both the offered names and the lookup in choiceClause read this table, so a name and its
// condition cannot drift apart. The conditions are fixed SQL fragments that follow the stock
// expression, hence the leading space.
const std::vector<StockChoice> &stockChoiceTable()
{
    static const std::vector<StockChoice> choices{
        {u"Stock > 0"_s, u" > 0"_s},
        {u"Stock = 0"_s, u" = 0"_s},
        {u"Stock < 0"_s, u" < 0"_s},
        {u"Stock <= 0"_s, u" <= 0"_s},
        {u"Stock Diawah Min"_s, u" < IFNULL(b.StockMin, 0)"_s},
        {u"Stock Diatas Max"_s, u" > IFNULL(b.StockMax, 0)"_s},
        {u"Semua"_s, {}},
    };
    return choices;
}

} // namespace

QStringList stockChoices()
{
    QStringList names;
    for (const StockChoice &c : stockChoiceTable())
        names << c.name;
    return names;
}

namespace {

// The summed stock of the item's rows in the chosen warehouses.
QString stockPart(const PositionFilter &f, output::ReportConditions &c, bool withWarehouse)
{
    output::ReportConditions where;
    where.likeIfGiven(u"KodeBrg"_s, u"Brg"_s, f.kodeBrg.trimmed()).likeIfGiven(u"KodeGd"_s, u"Gd"_s, f.kodeGd.trimmed());
    // The values must travel with the SQL text: the placeholders in the subquery are bound through
    // the caller's object.
    c.values.insert(where.values);
    // Grouping by item gives at most one row per item, so the join cannot multiply items. With a
    // pattern that covers several warehouses, kodegd shows only the greatest code, while the sums
    // cover them all.
    return u"SELECT KodeBrg, SUM(IFNULL(Stock0, 0)) AS Stock, SUM(IFNULL(Stock1, 0)) AS Stock1,"
           u" SUM(IFNULL(Stock2, 0)) AS Stock2, SUM(IFNULL(Stock3, 0)) AS Stock3,"
           u" SUM(IFNULL(StockAkhir, 0)) AS stockakhir, SUM(IFNULL(StockPO, 0)) AS StockPO"_s
           + (withWarehouse ? u", MAX(KodeGd) AS kodegd"_s : QString())
           + u" FROM tm_stockbrg WHERE TRUE"_s + where.sql + u" GROUP BY KodeBrg"_s;
}

QString choiceClause(const QString &choice)
{
    // An item without stock rows counts as 0 here, so "Stock = 0" finds it as well. "Semua" and a
    // name that is not in the table both add no condition.
    for (const StockChoice &c : stockChoiceTable())
        if (c.name == choice && !c.condition.isEmpty())
            return u"IFNULL(s.stockakhir, 0)"_s + c.condition;
    return {};
}

// The item conditions; `listOnly` adds those the CSV leaves out.
QString itemConditions(const PositionFilter &f, output::ReportConditions &c, bool listOnly)
{
    output::ReportConditions w;
    // An item whose Aktif is NULL counts as active.
    w.add(u"IFNULL(b.Aktif, 'Y') = :Aktif"_s, {{u"Aktif"_s, f.aktif ? u"Y"_s : u"N"_s}})
        .likeIfGiven(u"b.KodeBrg"_s, u"Brg"_s, f.kodeBrg.trimmed())
        .equalIfGiven(u"b.DivisiBrg"_s, u"Divisi"_s, f.divisi.trimmed())
        .likeIfGiven(u"b.KodeGol"_s, u"Gol"_s, f.kodeGol.trimmed());
    if (listOnly) {
        // The name is bound as a value, but a % or _ typed in it still works as a wildcard.
        if (const QString nama = f.namaBrg.trimmed(); !nama.isEmpty())
            w.add(u"b.NamaBrg LIKE :Nama"_s, {{u"Nama"_s, u'%' + nama + u'%'}});
        w.equalIfGiven(u"b.GudangBrg"_s, u"GudangBrg"_s, f.gudangBrg.trimmed()).add(u"b.JenisBrg = 'Inventory'"_s);
    }
    if (const QString choice = choiceClause(f.stockChoice); !choice.isEmpty())
        w.add(choice);
    c.values.insert(w.values);
    return u" WHERE TRUE"_s + w.sql;
}

// The items (b) joined to their summed stock (s) under the filter: `head`
// is the statement up to the stock part ("... LEFT JOIN ("), `tail` what
// follows the conditions. The CSV sums the stock with its warehouse and
// leaves the list's own item conditions out.
output::ReportConditions itemsWithStock(const PositionFilter &f, bool csv, const QString &head, const QString &tail)
{
    output::ReportConditions c;
    // The item code is bound as Brg both here and in itemConditions, from the same trimmed text,
    // so merging the two sets of values loses nothing.
    const QString stock = stockPart(f, c, csv);
    c.sql = head + stock + u") s ON s.KodeBrg = b.KodeBrg"_s + itemConditions(f, c, !csv) + tail;
    return c;
}

} // namespace

output::ReportConditions positionStatement(const PositionFilter &f, const QString &orderBy)
{
    return itemsWithStock(f, false,
                          u"SELECT b.*, g.NamaGol, IFNULL(s.Stock, 0) AS Stock, IFNULL(s.Stock1, 0) AS Stock1,"
                          u" IFNULL(s.Stock2, 0) AS Stock2, IFNULL(s.Stock3, 0) AS Stock3, IFNULL(s.stockakhir, 0) AS stockakhir,"
                          u" IFNULL(s.StockPO, 0) AS StockPO, IFNULL(s.stockakhir, 0) - IFNULL(s.StockPO, 0) AS StockMinPO,"
                          u" ROUND(IFNULL(s.stockakhir, 0) * IFNULL(b.HargaAvg, 0), 4) AS nilaibrg"
                          u" FROM tm_barang b LEFT JOIN tm_golongan g ON g.KodeGol = b.KodeGol"
                          u" LEFT JOIN ("_s,
                          u" ORDER BY "_s + orderBy);
}

output::ReportConditions positionTotalStatement(const PositionFilter &f)
{
    // No group table is joined, because the conditions use only b and s. The sum is rounded once
    // at the end, so it can differ slightly from adding up the rounded nilaibrg of the list.
    return itemsWithStock(f, false,
                          u"SELECT ROUND(SUM(IFNULL(s.stockakhir, 0) * IFNULL(b.HargaAvg, 0)), 4) AS NilaiBrg"
                          u" FROM tm_barang b LEFT JOIN ("_s,
                          {});
}

output::ReportConditions positionCsvStatement(const PositionFilter &f)
{
    // The alias hargaavg is the name positionCsvLines looks for when it leaves out the price
    // column; renaming it here would let the price through.
    return itemsWithStock(f, true,
                          u"SELECT b.KodeBrg, b.NamaBrg, b.GudangBrg, b.DivisiBrg, b.KodeGol, g.NamaGol AS namagol, b.Satuan,"
                          u" b.HargaAvg AS hargaavg, b.Aktif AS aktif, b.StockMin, b.StockMax AS Stockmax, s.kodegd,"
                          u" IFNULL(s.Stock, 0) AS Stock, IFNULL(s.stockakhir, 0) AS StockReal, IFNULL(s.StockPO, 0) AS `Jml SO`,"
                          u" IFNULL(s.stockakhir, 0) - IFNULL(s.StockPO, 0) AS `StockReal - Jml SO`,"
                          u" ROUND(IFNULL(s.stockakhir, 0) * IFNULL(b.HargaAvg, 0), 4) AS NilaiBrg"
                          u" FROM tm_barang b LEFT JOIN tm_golongan g ON g.KodeGol = b.KodeGol LEFT JOIN ("_s,
                          u" ORDER BY b.KodeBrg"_s);
}

QStringList recountBatches(db::Connection &connection, const QStringList &items, const QString &kodeGd)
{
    if (items.isEmpty())
        return {};
    // A heap table: the session empties it for every recount, and an InnoDB
    // temporary table keeps the deleted rows (purge never visits temporary
    // tables). Even every item of a branch stays far below the heap limit.
    QStringList batches{u"CREATE TEMPORARY TABLE IF NOT EXISTS tmp_hitung_posisi (KodeBrg VARCHAR(20) NOT NULL PRIMARY KEY)"
                        u" ENGINE=MEMORY;"
                        u"DELETE FROM tmp_hitung_posisi;"_s};
    // For 2,500 items this gives inserts of 1,000, 1,000 and 500 codes, so five texts with the
    // first and the last. IGNORE skips a repeated code, which would otherwise break the primary
    // key.
    for (qsizetype from = 0; from < items.size(); from += 1000) {
        QStringList values;
        for (const QString &item : items.mid(from, 1000))
            values << u'(' + connection.quote(item) + u')';
        batches << u"INSERT IGNORE INTO tmp_hitung_posisi (KodeBrg) VALUES "_s + values.join(u',') + u';';
    }
    batches << u"CALL HitungPosisiStockDaftar(%1);"_s.arg(connection.quote(kodeGd));
    return batches;
}

// With a stock of 137 and factors 5, 10 and 50: bungkus is 137 / 50 = 2, pak is 37 / 10 = 3, kg is
// 7 / 5 = 1 and ons is 2, which adds up to 100 + 30 + 5 + 2. The conversions come out as konversi2
// = 5, konversi1 = 10 and konversi = 50.
UnitSplit splitUnits(qint64 s, qint64 k1, qint64 k2, qint64 k3)
{
    UnitSplit u;
    // Negative factors become 0, so the tests for > 0 below also guard each division.
    k1 = std::max<qint64>(k1, 0);
    k2 = std::max<qint64>(k2, 0);
    k3 = std::max<qint64>(k3, 0);
    u.bungkus = k3 > 0 ? s / k3 : 0;
    if (k2 > 0)
        u.pak = (k3 > 0 ? s % k3 : s) / k2;
    if (k1 > 0)
        u.kg = (k2 > 0 ? s % k2 : s) / k1;
    const qint64 belowK2 = k2 > 0 ? s % k2 : s;
    u.ons = k1 > 0 ? belowK2 % k1 : belowK2;
    u.konversi2 = k2 > 0 ? k3 / k2 : 0;
    const qint64 k3k1 = k1 > 0 ? k3 / k1 : 0;
    // Without a usable k3 the ratio falls back to k2 / k1: factors 5, 10 and 0 give 2.
    u.konversi1 = k3k1 > 0 ? k3k1 : (k1 > 0 ? k2 / k1 : 0);
    // The largest given unit wins, and 1 stands in when there is none, so konversi is never 0.
    u.konversi = k3 > 0 ? k3 : k2 > 0 ? k2 : k1 > 0 ? k1 : 1;
    return u;
}

namespace {

QString csvValue(const QVariant &v, db::FieldType type)
{
    if (v.isNull())
        return {};
    QString text;
    switch (type) {
    case db::FieldType::Date:
        return db::values::toDate(v).toString(u"yyyy-MM-dd"_s);
    case db::FieldType::DateTime:
        return db::values::toDateTime(v).date().toString(u"yyyy-MM-dd"_s);
    case db::FieldType::Integer:
        return QString::number(db::values::toInteger(v));
    case db::FieldType::Float:
        // Fifteen significant digits keep binary noise out of the text: 0.1 + 0.2 prints as 0.3.
        text = QString::number(db::values::toFloat(v), 'g', 15);
        break;
    case db::FieldType::Currency:
        text = db::values::toCurrency(v).toSql();
        break;
    default:
        text = db::values::toString(v);
        break;
    }
    // A leading "0" would be dropped by the spreadsheet: a tab keeps it text.
    return text.startsWith(u'0') ? u'\t' + text : text;
}

} // namespace

QStringList positionCsvLines(db::Dataset &rows, bool superUser)
{
    // Keeps the dataset's own column indexes, so that names and values stay aligned once a column
    // is skipped.
    std::vector<int> columns;
    QStringList names;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        if (!superUser && rows.fieldName(i).compare(u"hargaavg"_s, Qt::CaseInsensitive) == 0)
            continue;
        columns.push_back(i);
        names << rows.fieldName(i);
    }
    // The sep line tells Excel which separator to use, so it must come first. Without rows the
    // result is just these two lines.
    QStringList lines{u"sep=#"_s, names.join(u'#')};
    for (int row = 0; row < rows.recordCount(); ++row) {
        QStringList values;
        for (int i : columns)
            values << csvValue(rows.cell(row, i), rows.fieldType(i));
        lines << values.join(u'#');
    }
    return lines;
}

} // namespace inventory
