/*
 * Holds the item rules that need no window and the statements that keep tm_barang and its
 * opening-stock rows in step. The margin and price functions are plain calculations on amounts
 * that may be empty. For the record, one static table definition gives the working record its
 * fields and the statements their columns, and forEachColumn() pairs the members with column
 * names, so that loading a row, filling the working record and writing a statement share one
 * mapping. A save or a removal changes both tables inside one transaction and hands commit() a
 * check that settles a lost answer.
 */
#include "masterdata/ItemModel.h"
#include "masterdata/OpeningStock.h"

#include "app/Dmodul.h"

#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QVariant>

#include <cmath>
#include <limits>
#include <memory>

namespace masterdata {

using namespace Qt::StringLiterals;

namespace {

using Int128 = __int128;

// Integer division rounded to the nearest, ties to the even quotient.
Int128 divideHalfEven(Int128 num, Int128 den)
{
    // The sign moves to the numerator, so that the remainder below is compared with a positive
    // divisor.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Int128 q = num / den;
    Int128 r = num % den;
    // C++ division cuts toward zero, so a negative remainder is lifted to make q the floor and r a
    // value from 0 to den - 1. For -7 / 2, q = -3 and r = -1 become q = -4 and r = 1.
    if (r < 0) {
        r += den;
        --q;
    }
    const Int128 twice = 2 * r;
    // Rounding can only go up from the floor. 5 / 2 is a tie at q = 2, which is even and stays; 7
    // / 2 is a tie at q = 3 and becomes 4; -7 / 2 stays at -4.
    if (twice > den || (twice == den && (q % 2 != 0)))
        ++q;
    return q;
}

bool emptyOrZero(const Amount &a)
{
    return !a || a->isZero();
}

// Divides by the cost, so a caller must deal with a zero cost first, as both callers here do. A
// cost of 80 and a price of 100 give 20 x 100 / 80 = 25.
db::Currency marginFormula(db::Currency cost, db::Currency price)
{
    // One rounding only: the difference times 100 is exact, the division
    // rounds to four decimals.
    return ((price - cost) * std::int64_t(100)) / cost;
}

} // namespace

db::Currency marginRecomputed(Amount averageCost, Amount price)
{
    // The price is tested as well as the cost, so a price of 0 gives 0 here, not the -100 that
    // marginAfterPriceEdit() returns.
    if (emptyOrZero(averageCost) || emptyOrZero(price))
        return {};
    return marginFormula(*averageCost, *price);
}

std::optional<db::Currency> marginAfterPriceEdit(Amount averageCost, Amount price)
{
    if (!averageCost || !price)
        return std::nullopt;
    // A zero cost is settled before the formula would divide by it. A zero price is let through on
    // purpose of the rule: cost 50 and price 0 give -50 x 100 / 50 = -100.
    if (averageCost->isZero())
        return db::Currency{};
    return marginFormula(*averageCost, *price);
}

db::Currency priceFromMargin(Amount averageCost, Amount margin)
{
    const db::Currency a = averageCost.value_or(db::Currency{});
    const db::Currency m = margin.value_or(db::Currency{});
    // A x (100 + M) / 100 exactly, in ten-thousandths squared, then one
    // rounding to the whole unit: rounding to four decimals on the way
    // could move a value onto (or off) the tie.
    const Int128 product = Int128(a.raw()) * Int128((m + db::Currency::fromInteger(100)).raw());
    // The product carries the scale twice and the 100 of the percentage once, so one whole unit is
    // worth Scale x Scale x 100. Cost 15 and margin 10 give 150,000 x 1,100,000 / 10,000,000,000 =
    // 16.5, a tie that goes to the even 16.
    const Int128 perWholeUnit = Int128(db::Currency::Scale) * db::Currency::Scale * 100;
    const Int128 units = divideHalfEven(product, perWholeUnit);
    // Beyond this the whole units times the scale leave the currency's range.
    const Int128 limit = std::numeric_limits<std::int64_t>::max() / db::Currency::Scale;
    // The test has to come before the cast to 64 bits, which would drop the upper bits of a larger
    // value without notice.
    if (units > limit || units < -limit)
        db::Currency::overflow();
    return db::Currency::fromInteger(std::int64_t(units));
}

double storedFactor(double factor)
{
    // A factor of 1 / 3 becomes 0.3333. save() applies this before it builds the statement, so the
    // factor sent and the one compared after a lost COMMIT are the same.
    return db::roundTo(factor, 4, db::RoundMode::HalfEven);
}

double baseQuantity(double quantity, double factor)
{
    return quantity * factor;
}

int priceLevelForArea(const QString &areaText)
{
    // The digits are tried in level order, not in the order of the text: "Area 52" gives 2,
    // because 2 is tried before 5, and "Area 10" gives 1.
    for (int level = 1; level <= 5; ++level)
        if (areaText.contains(QChar(u'0' + level)))
            return level;
    return 0;
}

// Expects a level from 0 to 5, the range priceLevelForArea() returns, since itemTable() has no
// columns for other levels. Level 0 gives HargaGrosir and level 3 gives HargaGrosir3.
QString priceColumn(int level)
{
    return level == 0 ? u"HargaGrosir"_s : u"HargaGrosir%1"_s.arg(level);
}

QString minimumPriceColumn(int level)
{
    return level == 0 ? u"HargaMinim"_s : u"HargaMinim%1"_s.arg(level);
}

QString minimumMarginColumn(int level)
{
    return level == 0 ? u"PersenMinim"_s : u"PersenMinim%1"_s.arg(level);
}

db::Currency newItemMinimumMargin()
{
    return db::Currency::fromInteger(10);
}

// --- the table ---------------------------------------------------------------

const db::Table &itemTable()
{
    using T = db::FieldType;
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const db::Table table = [] {
        std::vector<db::Column> c{
            {u"KodeBrg"_s, T::String, 20, db::Column::Key},
            {u"NamaBrg"_s, T::String, 100},
            {u"KodeGol"_s, T::String, 10},
            {u"KodeSupp"_s, T::String, 10},
            {u"DivisiBrg"_s, T::String, 50},
            {u"JenisBrg"_s, T::String, 10},
            {u"Kondisi"_s, T::String, 20},
            {u"GudangBrg"_s, T::String, 50},
            {u"Berat"_s, T::Currency},
            {u"Satuan"_s, T::String, 10},
        };
        // Appends the columns stem1 to stem<count>: Konv with 3 gives Konv1, Konv2 and Konv3. The
        // names have to agree with those forEachColumn() builds, because values are matched to
        // columns by name.
        const auto numbered = [&c](const QString &stem, int count, T type, int size = 0, int flags = 0) {
            for (int n = 1; n <= count; ++n)
                c.push_back({stem + QString::number(n), type, size, flags});
        };
        const auto one = [&c](const QString &name, T type, int size = 0, int flags = 0) {
            c.push_back({name, type, size, flags});
        };
        numbered(u"Satuan"_s, 3, T::String, 10);
        numbered(u"Konv"_s, 3, T::Float);
        numbered(u"KodeBrg"_s, 3, T::String, 20);
        numbered(u"HargaSet"_s, 3, T::Currency);
        for (const QString &name : {u"HargaRetail"_s, u"PersenRetail"_s, u"HargaGrosir"_s, u"PersenGrosir"_s})
            one(name, T::Currency);
        numbered(u"HargaGrosir"_s, 5, T::Currency);
        numbered(u"PersenGrosir"_s, 5, T::Currency);
        one(u"HargaMinim"_s, T::Currency);
        numbered(u"HargaMinim"_s, 5, T::Currency);
        one(u"PersenMinim"_s, T::Currency);
        numbered(u"PersenMinim"_s, 5, T::Currency);
        for (const QString &name : {u"StockMin"_s, u"StockMax"_s, u"RestockLokal"_s, u"RestockImport"_s})
            one(name, T::Integer);
        one(u"DefaultGdBeli"_s, T::String, 5);
        one(u"DefaultGdJual"_s, T::String, 5);
        one(u"EditNamaBrg"_s, T::String, 1);
        one(u"Aktif"_s, T::String, 1);
        one(u"Keterangan"_s, T::String, 100);
        // Kept by the purchases and the production; the item master shows
        // them and never writes them.
        one(u"HargaAvg"_s, T::Currency, 0, db::Column::ReadOnly);
        numbered(u"HargaAvg"_s, 3, T::Currency, 0, db::Column::ReadOnly);
        one(u"HargaAVGProd"_s, T::Currency, 0, db::Column::ReadOnly);
        // The moment of the first save, stamped by the server.
        one(u"TglRelease"_s, T::DateTime, 0, db::Column::StampedOnInsert);
        return db::Table(u"tm_barang"_s, std::move(c));
    }();
    return table;
}
VELMORA_TABLE(itemTable);

// --- the record and its columns ------------------------------------------------

namespace {

QString numbered(const QString &stem, int n)
{
    return stem + QString::number(n);
}

// Every member of an item with the column it is kept in, in one list.
template <typename Item, typename Visit>
void forEachColumn(Item &i, Visit &&visit)
{
    // Item may be const or not, so one list serves both directions: itemFrom() passes a record to
    // fill, valuesOf() and copyToWorkingRecord() one to read. A member added to ItemRecord has to
    // be listed here too, or it is neither loaded nor saved.
    visit(u"KodeBrg"_s, i.KodeBrg);
    visit(u"NamaBrg"_s, i.NamaBrg);
    visit(u"KodeGol"_s, i.KodeGol);
    visit(u"KodeSupp"_s, i.KodeSupp);
    visit(u"DivisiBrg"_s, i.DivisiBrg);
    visit(u"JenisBrg"_s, i.JenisBrg);
    visit(u"Kondisi"_s, i.Kondisi);
    visit(u"GudangBrg"_s, i.GudangBrg);
    visit(u"Berat"_s, i.Berat);
    visit(u"Satuan"_s, i.Satuan);
    // An array of members is kept in the columns <stem>1, <stem>2, ...
    const auto numberedColumns = [&visit](const QString &stem, auto &members) {
        // The index counts from 0 and the columns from 1, so Konv[0] goes with Konv1 and
        // HargaArea[4] with HargaGrosir5.
        for (size_t k = 0; k < members.size(); ++k)
            visit(numbered(stem, int(k + 1)), members[k]);
    };
    numberedColumns(u"Satuan"_s, i.SatuanBesar);
    numberedColumns(u"Konv"_s, i.Konv);
    numberedColumns(u"KodeBrg"_s, i.KodeBrgBesar);
    numberedColumns(u"HargaSet"_s, i.HargaSet);
    numberedColumns(u"HargaAvg"_s, i.HargaAvgBesar);
    visit(u"HargaRetail"_s, i.HargaRetail);
    visit(u"PersenRetail"_s, i.PersenRetail);
    visit(u"HargaGrosir"_s, i.HargaGrosir);
    visit(u"PersenGrosir"_s, i.PersenGrosir);
    numberedColumns(u"HargaGrosir"_s, i.HargaArea);
    numberedColumns(u"PersenGrosir"_s, i.PersenArea);
    numberedColumns(u"HargaMinim"_s, i.HargaMinimArea);
    numberedColumns(u"PersenMinim"_s, i.PersenMinimArea);
    visit(u"HargaMinim"_s, i.HargaMinim);
    visit(u"PersenMinim"_s, i.PersenMinim);
    visit(u"StockMin"_s, i.StockMin);
    visit(u"StockMax"_s, i.StockMax);
    visit(u"RestockLokal"_s, i.RestockLokal);
    visit(u"RestockImport"_s, i.RestockImport);
    visit(u"DefaultGdBeli"_s, i.DefaultGdBeli);
    visit(u"DefaultGdJual"_s, i.DefaultGdJual);
    visit(u"EditNamaBrg"_s, i.EditNamaBrg);
    visit(u"Aktif"_s, i.Aktif);
    visit(u"Keterangan"_s, i.Keterangan);
    visit(u"HargaAvg"_s, i.HargaAvg);
    visit(u"HargaAVGProd"_s, i.HargaAVGProd);
}

// The generic lambdas below choose among these overloads by the member's type. A currency is
// wrapped with fromValue() so that it stays a db::Currency inside the variant and does not pass
// through a double.
QVariant toVariant(const QString &v)
{
    return v;
}
QVariant toVariant(db::Currency v)
{
    return QVariant::fromValue(v);
}
QVariant toVariant(qint64 v)
{
    return v;
}
QVariant toVariant(double v)
{
    return v;
}

// The way back from a variant to a member. A member of a new type needs an overload here as well
// as one of toVariant(), or the generic lambdas do not compile.
void assign(QString &m, const QVariant &v)
{
    m = db::values::toString(v);
}
void assign(db::Currency &m, const QVariant &v)
{
    m = db::values::toCurrency(v);
}
void assign(qint64 &m, const QVariant &v)
{
    m = db::values::toInteger(v);
}
void assign(double &m, const QVariant &v)
{
    m = db::values::toFloat(v);
}

// An item read from anything that gives a value by column name.
template <typename ValueOf>
ItemRecord itemFrom(ValueOf &&valueOf)
{
    // The source must know the names forEachColumn() visits: find() offers the fields of a row
    // selected with b.*, fromWorkingRecord() those of the working record.
    ItemRecord i;
    forEachColumn(i, [&](const QString &name, auto &member) { assign(member, valueOf(name)); });
    return i;
}

// The item's values by column, for the statements of the table.
db::Table::ValueOf valuesOf(const ItemRecord &item)
{
    // The returned function shares ownership of the map, so it stays usable after the item is
    // gone. Names are lowered on both sides, so their case does not matter. A column without a
    // member, such as TglRelease, gives an invalid QVariant.
    auto values = std::make_shared<QHash<QString, QVariant>>();
    forEachColumn(item, [&](const QString &name, const auto &member) { values->insert(name.toLower(), toVariant(member)); });
    return [values](const db::Column &c) { return values->value(c.name.toLower()); };
}

bool isLargerUnitCode(const QString &column)
{
    // KodeBrg has seven characters, so the length of eight admits KodeBrg1 to KodeBrg3 and keeps
    // out the key itself.
    return column.size() == 8 && column.startsWith(u"KodeBrg"_s, Qt::CaseInsensitive);
}

} // namespace

void defineWorkingRecord(db::MemTable &t)
{
    itemTable().defineFields(t);
}

void setNewRecordDefaults(db::MemTable &t)
{
    t.field(u"PersenMinim"_s).setValue(newItemMinimumMargin());
    t.field(u"RestockLokal"_s).setValue(QVariant(0));
    t.field(u"RestockImport"_s).setValue(QVariant(0));
}

void copyToWorkingRecord(const ItemRecord &i, db::MemTable &t)
{
    // This also fills HargaSet1 to HargaSet3 with their decimals, so the loop below must come
    // after it: 1250.40 is then replaced by 1250. The item passed in is not changed.
    forEachColumn(i, [&t](const QString &name, const auto &member) { t.field(name).setValue(toVariant(member)); });
    // The item master keeps the larger-unit prices in whole units.
    for (int n = 1; n <= 3; ++n)
        t.field(numbered(u"HargaSet"_s, n)).setValue(i.HargaSet[size_t(n - 1)].rounded(0));
}

ItemRecord fromWorkingRecord(db::Dataset &t)
{
    return itemFrom([&t](const QString &name) { return t.field(name).value(); });
}

bool hasRequiredEntries(const ItemRecord &i)
{
    return !i.KodeBrg.isEmpty() && !i.NamaBrg.isEmpty() && !i.KodeGol.isEmpty() && !i.GudangBrg.isEmpty();
}

// --- database ----------------------------------------------------------------

std::optional<LoadedItem> ItemStore::find(const QString &kodeBrg)
{
    // The names come from subqueries, not joins, so an item whose group, supplier or warehouse
    // code is unknown is still found, with a NULL name. The limit of 1 keeps a repeated code from
    // making a subquery fail.
    db::Query q(m_connection,
                u"select b.*,"
                " (select g.NamaGol from tm_golongan g where g.KodeGol = b.KodeGol limit 1) as NamaGolLookup,"
                " (select s.NamaSupp from tm_supplier s where s.KodeSupp = b.KodeSupp limit 1) as NamaSuppLookup,"
                " (select d.NamaGd from tm_gudang d where d.KodeGd = b.DefaultGdBeli limit 1) as NamaGdBeliLookup,"
                " (select d.NamaGd from tm_gudang d where d.KodeGd = b.DefaultGdJual limit 1) as NamaGdJualLookup"
                " from tm_barang b where b.KodeBrg = :kode"_s);
    q.bind(u"kode"_s, kodeBrg);
    q.open();
    if (q.isEmpty())
        return std::nullopt;

    LoadedItem loaded;
    loaded.item = itemFrom([&q](const QString &name) { return q.field(name).value(); });
    loaded.NamaGol = q.field(u"NamaGolLookup"_s).asString();
    loaded.NamaSupp = q.field(u"NamaSuppLookup"_s).asString();
    loaded.NamaGdBeli = q.field(u"NamaGdBeliLookup"_s).asString();
    loaded.NamaGdJual = q.field(u"NamaGdJualLookup"_s).asString();
    return loaded;
}

bool ItemStore::exists(const QString &kodeBrg)
{
    return itemTable().exists(m_connection, {kodeBrg});
}

void ItemStore::refreshOpeningStock(const ItemRecord &i)
{
    // Runs inside the transaction of save(). The warehouse and the average cost are filled only
    // for an insert; the update names three columns, so those two stay as they are in stored rows.
    OpeningRow row;
    row.KodeBrg = i.KodeBrg;
    row.NamaBrg = i.NamaBrg;
    row.Satuan = i.Satuan;
    row.KodeGol = i.KodeGol;
    if (!SaldoAwal().exists(m_connection, {i.KodeBrg})) {
        // A new item starts in its sales warehouse at its average cost and
        // without a quantity; the opening forms keep the quantities.
        row.KodeGd = i.DefaultGdJual;
        row.HargaAvg = i.HargaAvg;
        SaldoAwal().insert(m_connection, row);
        return;
    }
    // Rows of every warehouse follow the item's name, unit and group; their
    // quantities are not the item master's to touch.
    db::Query(m_connection)
        .exec(SaldoAwal().updateColumnsSql(m_connection, SaldoAwal().valuesOf(row),
                                           {u"NamaBrg"_s, u"Satuan"_s, u"KodeGol"_s}));
}

void ItemStore::save(const ItemRecord &item, bool existing)
{
    const db::Table &table = itemTable();
    // Works on a copy, because the rounded factors must reach both the statement and the check
    // after COMMIT, while the caller's item stays as it was.
    ItemRecord written = item;
    // The factors are floats in the table, written with four decimals.
    for (double &factor : written.Konv)
        factor = storedFactor(factor);
    const db::Table::ValueOf all = valuesOf(written);
    // Barcodes of the larger units are written back only by the edit of a
    // stored item.
    const db::Table::ValueOf value = existing ? all : [&all](const db::Column &c) {
        // For a new item KodeBrg1 to KodeBrg3 give an empty value even when the record holds
        // barcodes.
        return isLargerUnitCode(c.name) ? QVariant() : all(c);
    };

    db::Transaction tx(m_connection);
    if (existing) {
        table.update(m_connection, value);
    } else {
        table.insert(m_connection, value);
    }
    refreshOpeningStock(written);
    // When the answer to COMMIT is lost, the item as written tells whether
    // it was stored (the opening-stock rows go with it).
    tx.commit([&] {
        // For an insert the key alone is proof, the row being new. For an update the row is there
        // either way, so its written columns are compared too.
        QList<QPair<QString, QVariant>> stored{qMakePair(u"KodeBrg"_s, QVariant(written.KodeBrg))};
        if (existing) {
            for (const db::Column &c : table.columns()) {
                // Columns the save does not write say nothing about its outcome, and the key is
                // already in the list.
                if (!c.written() || c.is(db::Column::Key))
                    continue;
                QVariant v = value(c);
                // A binary double has no exact form for 0.3333, so a factor is compared as a
                // four-decimal amount. Nothing is lost, since storedFactor() has already rounded
                // it.
                if (c.type == db::FieldType::Float && !v.isNull())
                    v = QVariant::fromValue(db::Currency::fromDouble(db::values::toFloat(v)));
                stored << qMakePair(c.name, v);
            }
        }
        return db::rowStored(m_connection, table.name(), stored);
    });
}

void ItemStore::remove(const QString &kodeBrg)
{
    db::Transaction tx(m_connection);
    itemTable().remove(m_connection, {kodeBrg});
    // Goes by the item code alone, so the opening rows of all warehouses are deleted with the
    // item.
    db::Query q(m_connection, u"delete from tb_SaldoAwal where kodeBrg = :kode"_s);
    q.bind(u"kode"_s, kodeBrg);
    q.exec();
    // The item's absence shows that the commit took place; the opening rows went in the same
    // transaction and need no check of their own.
    tx.commit([&] { return !exists(kodeBrg); });
}

CodeName ItemStore::firstWarehouse()
{
    // Inactive warehouses count here, unlike in activeWarehouseName().
    db::Query q(m_connection, u"Select kodegd,namagd from tm_gudang order by kodegd limit 1"_s);
    q.open();
    if (q.isEmpty())
        return {};
    return {q.field(0).asString(), q.field(1).asString()};
}

QStringList ItemStore::divisions(const QString &database)
{
    // The table name is put into the text because a bound value cannot stand for an identifier;
    // the database name is bound.
    db::Query q(m_connection, u"select Cabang from %1 where PecahDivisi = 'Ya' and DatabaseName = :db"
                              " order by UrutDivisi, Cabang"_s.arg(app::Dmodul->sharedTable(u"tm_cabang"_s)));
    q.bind(u"db"_s, database);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(0).asString();
    return out;
}

// The statement must name its parameter :kode and select the name as its second column. A row with
// an empty name gives an empty string, so it stays distinct from an unknown code.
std::optional<QString> ItemStore::lookupName(const QString &sql, const QString &code)
{
    db::Query q(m_connection, sql);
    q.bind(u"kode"_s, code);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return q.field(1).asString();
}

std::optional<QString> ItemStore::activeGroupName(const QString &kodeGol)
{
    return lookupName(u"select kodegol,namagol from tm_golongan where aktif='Y' and kodegol = :kode"_s, kodeGol);
}

std::optional<QString> ItemStore::activeSupplierName(const QString &kodeSupp)
{
    return lookupName(u"select kodesupp,namasupp from tm_supplier where aktif='Y' and kodesupp = :kode"_s, kodeSupp);
}

std::optional<QString> ItemStore::activeWarehouseName(const QString &kodeGd)
{
    return lookupName(u"select kodeGd,namaGd from tm_gudang where aktif='Y' and kodegd = :kode"_s, kodeGd);
}

} // namespace masterdata
