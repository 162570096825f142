#include "masterdata/ItemModel.h"

#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QList>
#include <QPair>
#include <QVariant>

#include <cmath>
#include <limits>

namespace masterdata {

namespace {

using Int128 = __int128;

// Integer division rounded to the nearest, ties to the even quotient.
Int128 divideHalfEven(Int128 num, Int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Int128 q = num / den;
    Int128 r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    const Int128 twice = 2 * r;
    if (twice > den || (twice == den && (q % 2 != 0)))
        ++q;
    return q;
}

bool emptyOrZero(const Amount &a)
{
    return !a || a->isZero();
}

db::Currency marginFormula(db::Currency cost, db::Currency price)
{
    // One rounding only: the difference times 100 is exact, the division
    // rounds to four decimals.
    return ((price - cost) * std::int64_t(100)) / cost;
}

} // namespace

db::Currency marginRecomputed(Amount averageCost, Amount price)
{
    if (emptyOrZero(averageCost) || emptyOrZero(price))
        return {};
    return marginFormula(*averageCost, *price);
}

std::optional<db::Currency> marginAfterPriceEdit(Amount averageCost, Amount price)
{
    if (!averageCost || !price)
        return std::nullopt;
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
    const Int128 perWholeUnit = Int128(db::Currency::Scale) * db::Currency::Scale * 100;
    const Int128 units = divideHalfEven(product, perWholeUnit);
    // Beyond this the whole units times the scale leave the currency's range.
    const Int128 limit = std::numeric_limits<std::int64_t>::max() / db::Currency::Scale;
    if (units > limit || units < -limit)
        db::Currency::overflow();
    return db::Currency::fromInteger(std::int64_t(units));
}

double storedFactor(double factor)
{
    return db::roundTo(factor, 4, db::RoundMode::HalfEven);
}

double baseQuantity(double quantity, double factor)
{
    return quantity * factor;
}

int priceLevelForArea(const QString &areaText)
{
    for (int level = 1; level <= 5; ++level)
        if (areaText.contains(QChar(u'0' + level)))
            return level;
    return 0;
}

QString priceColumn(int level)
{
    return level == 0 ? QStringLiteral("HargaGrosir") : QStringLiteral("HargaGrosir%1").arg(level);
}

QString minimumPriceColumn(int level)
{
    return level == 0 ? QStringLiteral("HargaMinim") : QStringLiteral("HargaMinim%1").arg(level);
}

QString minimumMarginColumn(int level)
{
    return level == 0 ? QStringLiteral("PersenMinim") : QStringLiteral("PersenMinim%1").arg(level);
}

db::Currency newItemMinimumMargin()
{
    return db::Currency::fromInteger(10);
}

// --- working record ----------------------------------------------------------

namespace {

QString numbered(const char *stem, int n)
{
    return QString::fromLatin1(stem) + QString::number(n);
}

db::Currency money(db::Dataset &t, const QString &name)
{
    return t.field(name).asCurrency();
}

QString text(db::Dataset &t, const QString &name)
{
    return t.field(name).asString();
}

void set(db::MemTable &t, const QString &name, const QVariant &value)
{
    t.field(name).setValue(value);
}

void set(db::MemTable &t, const QString &name, db::Currency value)
{
    t.field(name).setValue(value);
}

} // namespace

void defineWorkingRecord(db::MemTable &t)
{
    using T = db::FieldType;
    const auto add = [&t](const QString &name, T type) { t.addField(name, type); };
    for (const char *name : {"KodeBrg", "NamaBrg", "Keterangan", "Aktif", "Satuan", "KodeGol", "KodeSupp"})
        add(QString::fromLatin1(name), T::String);
    add(QStringLiteral("HargaRetail"), T::Currency);
    add(QStringLiteral("HargaGrosir"), T::Currency);
    for (const char *name : {"DefaultGdBeli", "DefaultGdJual", "JenisBrg", "EditNamaBrg"})
        add(QString::fromLatin1(name), T::String);
    add(QStringLiteral("StockMin"), T::Integer);
    add(QStringLiteral("StockMax"), T::Integer);
    add(QStringLiteral("HargaAvg"), T::Currency);
    add(QStringLiteral("PersenRetail"), T::Currency);
    add(QStringLiteral("PersenGrosir"), T::Currency);
    for (int n = 1; n <= 3; ++n)
        add(numbered("HargaAvg", n), T::Currency);
    for (int n = 1; n <= 3; ++n)
        add(numbered("HargaSet", n), T::Integer);
    for (int n = 1; n <= 3; ++n)
        add(numbered("dbSatuan", n), T::String);
    for (int n = 1; n <= 3; ++n)
        add(numbered("Konv", n), T::Float);
    for (int n = 1; n <= 3; ++n)
        add(numbered("KodeBrg", n), T::String);
    add(QStringLiteral("HargaAVGProd"), T::Currency);
    add(QStringLiteral("GudangBrg"), T::String);
    add(QStringLiteral("PersenMinim"), T::Currency);
    add(QStringLiteral("Berat"), T::Currency);
    for (int n = 1; n <= 5; ++n)
        add(numbered("HargaGrosir", n), T::Currency);
    for (int n = 1; n <= 5; ++n)
        add(numbered("PersenMinim", n), T::Currency);
    for (int n = 1; n <= 5; ++n)
        add(numbered("PersenGrosir", n), T::Currency);
    add(QStringLiteral("Divisi"), T::String);
    add(QStringLiteral("RestockLokal"), T::Integer);
    add(QStringLiteral("RestockImport"), T::Integer);
    add(QStringLiteral("Kondisi"), T::String);
    add(QStringLiteral("HargaMinim"), T::Currency);
    for (int n = 1; n <= 5; ++n)
        add(numbered("HargaMinim", n), T::Currency);
}

void setNewRecordDefaults(db::MemTable &t)
{
    set(t, QStringLiteral("PersenMinim"), newItemMinimumMargin());
    set(t, QStringLiteral("RestockLokal"), 0);
    set(t, QStringLiteral("RestockImport"), 0);
}

void copyToWorkingRecord(const ItemRecord &i, db::MemTable &t)
{
    set(t, QStringLiteral("KodeBrg"), i.KodeBrg);
    set(t, QStringLiteral("NamaBrg"), i.NamaBrg);
    set(t, QStringLiteral("Keterangan"), i.Keterangan);
    set(t, QStringLiteral("Aktif"), i.Aktif);
    set(t, QStringLiteral("Satuan"), i.Satuan);
    set(t, QStringLiteral("KodeGol"), i.KodeGol);
    set(t, QStringLiteral("KodeSupp"), i.KodeSupp);
    set(t, QStringLiteral("HargaRetail"), i.HargaRetail);
    set(t, QStringLiteral("HargaGrosir"), i.HargaGrosir);
    set(t, QStringLiteral("DefaultGdBeli"), i.DefaultGdBeli);
    set(t, QStringLiteral("DefaultGdJual"), i.DefaultGdJual);
    set(t, QStringLiteral("JenisBrg"), i.JenisBrg);
    set(t, QStringLiteral("EditNamaBrg"), i.EditNamaBrg);
    set(t, QStringLiteral("StockMin"), i.StockMin);
    set(t, QStringLiteral("StockMax"), i.StockMax);
    set(t, QStringLiteral("HargaAvg"), i.HargaAvg);
    set(t, QStringLiteral("PersenRetail"), i.PersenRetail);
    set(t, QStringLiteral("PersenGrosir"), i.PersenGrosir);
    for (int n = 1; n <= 3; ++n) {
        const auto k = size_t(n - 1);
        set(t, numbered("HargaAvg", n), i.HargaAvgBesar[k]);
        // The item master keeps the larger-unit prices in whole units.
        set(t, numbered("HargaSet", n), QVariant(qlonglong(i.HargaSet[k].rounded(0).raw() / db::Currency::Scale)));
        set(t, numbered("dbSatuan", n), i.SatuanBesar[k]);
        set(t, numbered("Konv", n), i.Konv[k]);
        set(t, numbered("KodeBrg", n), i.KodeBrgBesar[k]);
    }
    set(t, QStringLiteral("HargaAVGProd"), i.HargaAVGProd);
    set(t, QStringLiteral("GudangBrg"), i.GudangBrg);
    set(t, QStringLiteral("PersenMinim"), i.PersenMinim);
    set(t, QStringLiteral("Berat"), i.Berat);
    for (int n = 1; n <= 5; ++n) {
        const auto k = size_t(n - 1);
        set(t, numbered("HargaGrosir", n), i.HargaArea[k]);
        set(t, numbered("PersenMinim", n), i.PersenMinimArea[k]);
        set(t, numbered("PersenGrosir", n), i.PersenArea[k]);
        set(t, numbered("HargaMinim", n), i.HargaMinimArea[k]);
    }
    set(t, QStringLiteral("Divisi"), i.DivisiBrg);
    set(t, QStringLiteral("RestockLokal"), i.RestockLokal);
    set(t, QStringLiteral("RestockImport"), i.RestockImport);
    set(t, QStringLiteral("Kondisi"), i.Kondisi);
    set(t, QStringLiteral("HargaMinim"), i.HargaMinim);
}

ItemRecord fromWorkingRecord(db::Dataset &t)
{
    ItemRecord i;
    i.KodeBrg = text(t, QStringLiteral("KodeBrg"));
    i.NamaBrg = text(t, QStringLiteral("NamaBrg"));
    i.Keterangan = text(t, QStringLiteral("Keterangan"));
    i.Aktif = text(t, QStringLiteral("Aktif"));
    i.Satuan = text(t, QStringLiteral("Satuan"));
    i.KodeGol = text(t, QStringLiteral("KodeGol"));
    i.KodeSupp = text(t, QStringLiteral("KodeSupp"));
    i.HargaRetail = money(t, QStringLiteral("HargaRetail"));
    i.HargaGrosir = money(t, QStringLiteral("HargaGrosir"));
    i.DefaultGdBeli = text(t, QStringLiteral("DefaultGdBeli"));
    i.DefaultGdJual = text(t, QStringLiteral("DefaultGdJual"));
    i.JenisBrg = text(t, QStringLiteral("JenisBrg"));
    i.EditNamaBrg = text(t, QStringLiteral("EditNamaBrg"));
    i.StockMin = t.field(QStringLiteral("StockMin")).asInteger();
    i.StockMax = t.field(QStringLiteral("StockMax")).asInteger();
    i.HargaAvg = money(t, QStringLiteral("HargaAvg"));
    i.PersenRetail = money(t, QStringLiteral("PersenRetail"));
    i.PersenGrosir = money(t, QStringLiteral("PersenGrosir"));
    for (int n = 1; n <= 3; ++n) {
        const auto k = size_t(n - 1);
        i.HargaAvgBesar[k] = money(t, numbered("HargaAvg", n));
        i.HargaSet[k] = db::Currency::fromInteger(t.field(numbered("HargaSet", n)).asInteger());
        i.SatuanBesar[k] = text(t, numbered("dbSatuan", n));
        i.Konv[k] = t.field(numbered("Konv", n)).asFloat();
        i.KodeBrgBesar[k] = text(t, numbered("KodeBrg", n));
    }
    i.HargaAVGProd = money(t, QStringLiteral("HargaAVGProd"));
    i.GudangBrg = text(t, QStringLiteral("GudangBrg"));
    i.PersenMinim = money(t, QStringLiteral("PersenMinim"));
    i.Berat = money(t, QStringLiteral("Berat"));
    for (int n = 1; n <= 5; ++n) {
        const auto k = size_t(n - 1);
        i.HargaArea[k] = money(t, numbered("HargaGrosir", n));
        i.PersenMinimArea[k] = money(t, numbered("PersenMinim", n));
        i.PersenArea[k] = money(t, numbered("PersenGrosir", n));
        i.HargaMinimArea[k] = money(t, numbered("HargaMinim", n));
    }
    i.DivisiBrg = text(t, QStringLiteral("Divisi"));
    i.RestockLokal = t.field(QStringLiteral("RestockLokal")).asInteger();
    i.RestockImport = t.field(QStringLiteral("RestockImport")).asInteger();
    i.Kondisi = text(t, QStringLiteral("Kondisi"));
    i.HargaMinim = money(t, QStringLiteral("HargaMinim"));
    return i;
}

bool hasRequiredEntries(const ItemRecord &i)
{
    return !i.KodeBrg.isEmpty() && !i.NamaBrg.isEmpty() && !i.KodeGol.isEmpty() && !i.GudangBrg.isEmpty();
}

// --- database ----------------------------------------------------------------

namespace {

using Columns = QList<QPair<QString, QVariant>>;

QVariant amount(db::Currency c)
{
    return QVariant::fromValue(c);
}

// The factors are floats in the table, written with four decimals.
QVariant factor(double f)
{
    return QVariant::fromValue(db::Currency::fromDouble(storedFactor(f)));
}

// The columns that both the insert and the update write, with their values.
Columns ownedColumns(const ItemRecord &i)
{
    Columns c;
    c << qMakePair(QStringLiteral("DivisiBrg"), QVariant(i.DivisiBrg))
      << qMakePair(QStringLiteral("Kondisi"), QVariant(i.Kondisi))
      << qMakePair(QStringLiteral("RestockLokal"), QVariant(i.RestockLokal))
      << qMakePair(QStringLiteral("RestockImport"), QVariant(i.RestockImport))
      << qMakePair(QStringLiteral("GudangBrg"), QVariant(i.GudangBrg))
      << qMakePair(QStringLiteral("NamaBrg"), QVariant(i.NamaBrg))
      << qMakePair(QStringLiteral("Berat"), amount(i.Berat))
      << qMakePair(QStringLiteral("Satuan"), QVariant(i.Satuan));
    for (int n = 1; n <= 3; ++n)
        c << qMakePair(numbered("Satuan", n), QVariant(i.SatuanBesar[size_t(n - 1)]));
    c << qMakePair(QStringLiteral("EditNamaBrg"), QVariant(i.EditNamaBrg))
      << qMakePair(QStringLiteral("StockMin"), QVariant(i.StockMin))
      << qMakePair(QStringLiteral("StockMax"), QVariant(i.StockMax))
      << qMakePair(QStringLiteral("KodeGol"), QVariant(i.KodeGol))
      << qMakePair(QStringLiteral("KodeSupp"), QVariant(i.KodeSupp))
      << qMakePair(QStringLiteral("HargaRetail"), amount(i.HargaRetail))
      << qMakePair(QStringLiteral("HargaGrosir"), amount(i.HargaGrosir));
    for (int n = 1; n <= 5; ++n)
        c << qMakePair(numbered("HargaGrosir", n), amount(i.HargaArea[size_t(n - 1)]));
    c << qMakePair(QStringLiteral("PersenRetail"), amount(i.PersenRetail))
      << qMakePair(QStringLiteral("PersenGrosir"), amount(i.PersenGrosir));
    for (int n = 1; n <= 5; ++n)
        c << qMakePair(numbered("PersenGrosir", n), amount(i.PersenArea[size_t(n - 1)]));
    c << qMakePair(QStringLiteral("HargaMinim"), amount(i.HargaMinim));
    for (int n = 1; n <= 5; ++n)
        c << qMakePair(numbered("HargaMinim", n), amount(i.HargaMinimArea[size_t(n - 1)]));
    c << qMakePair(QStringLiteral("PersenMinim"), amount(i.PersenMinim));
    for (int n = 1; n <= 5; ++n)
        c << qMakePair(numbered("PersenMinim", n), amount(i.PersenMinimArea[size_t(n - 1)]));
    for (int n = 1; n <= 3; ++n)
        c << qMakePair(numbered("HargaSet", n), amount(i.HargaSet[size_t(n - 1)]));
    for (int n = 1; n <= 3; ++n)
        c << qMakePair(numbered("Konv", n), factor(i.Konv[size_t(n - 1)]));
    c << qMakePair(QStringLiteral("DefaultGdBeli"), QVariant(i.DefaultGdBeli))
      << qMakePair(QStringLiteral("DefaultGdJual"), QVariant(i.DefaultGdJual))
      << qMakePair(QStringLiteral("JenisBrg"), QVariant(i.JenisBrg))
      << qMakePair(QStringLiteral("Keterangan"), QVariant(i.Keterangan))
      << qMakePair(QStringLiteral("Aktif"), QVariant(i.Aktif));
    return c;
}

QString firstString(db::Query &q)
{
    return q.isEmpty() ? QString() : q.field(0).asString();
}

} // namespace

std::optional<LoadedItem> ItemStore::find(const QString &kodeBrg)
{
    db::Query q(m_connection, QStringLiteral(
        "select b.*,"
        " (select g.NamaGol from tm_golongan g where g.KodeGol = b.KodeGol limit 1) as NamaGolLookup,"
        " (select s.NamaSupp from tm_supplier s where s.KodeSupp = b.KodeSupp limit 1) as NamaSuppLookup,"
        " (select d.NamaGd from tm_gudang d where d.KodeGd = b.DefaultGdBeli limit 1) as NamaGdBeliLookup,"
        " (select d.NamaGd from tm_gudang d where d.KodeGd = b.DefaultGdJual limit 1) as NamaGdJualLookup"
        " from tm_barang b where b.KodeBrg = :kode"));
    q.bind(QStringLiteral("kode"), kodeBrg);
    q.open();
    if (q.isEmpty())
        return std::nullopt;

    LoadedItem loaded;
    ItemRecord &i = loaded.item;
    const auto s = [&q](const char *name) { return q.field(QString::fromLatin1(name)).asString(); };
    const auto m = [&q](const QString &name) { return q.field(name).asCurrency(); };
    const auto mc = [&m](const char *name) { return m(QString::fromLatin1(name)); };
    i.KodeBrg = s("KodeBrg");
    i.NamaBrg = s("NamaBrg");
    i.KodeGol = s("KodeGol");
    i.KodeSupp = s("KodeSupp");
    i.DivisiBrg = s("DivisiBrg");
    i.JenisBrg = s("JenisBrg");
    i.Kondisi = s("Kondisi");
    i.GudangBrg = s("GudangBrg");
    i.Berat = mc("Berat");
    i.Satuan = s("Satuan");
    for (int n = 1; n <= 3; ++n) {
        const auto k = size_t(n - 1);
        i.SatuanBesar[k] = q.field(numbered("Satuan", n)).asString();
        i.Konv[k] = q.field(numbered("Konv", n)).asFloat();
        i.KodeBrgBesar[k] = q.field(numbered("KodeBrg", n)).asString();
        i.HargaSet[k] = m(numbered("HargaSet", n));
        i.HargaAvgBesar[k] = m(numbered("HargaAvg", n));
    }
    i.HargaRetail = mc("HargaRetail");
    i.PersenRetail = mc("PersenRetail");
    i.HargaGrosir = mc("HargaGrosir");
    i.PersenGrosir = mc("PersenGrosir");
    for (int n = 1; n <= 5; ++n) {
        const auto k = size_t(n - 1);
        i.HargaArea[k] = m(numbered("HargaGrosir", n));
        i.PersenArea[k] = m(numbered("PersenGrosir", n));
        i.HargaMinimArea[k] = m(numbered("HargaMinim", n));
        i.PersenMinimArea[k] = m(numbered("PersenMinim", n));
    }
    i.HargaMinim = mc("HargaMinim");
    i.PersenMinim = mc("PersenMinim");
    i.StockMin = q.field(QStringLiteral("StockMin")).asInteger();
    i.StockMax = q.field(QStringLiteral("StockMax")).asInteger();
    i.RestockLokal = q.field(QStringLiteral("RestockLokal")).asInteger();
    i.RestockImport = q.field(QStringLiteral("RestockImport")).asInteger();
    i.DefaultGdBeli = s("DefaultGdBeli");
    i.DefaultGdJual = s("DefaultGdJual");
    i.EditNamaBrg = s("EditNamaBrg");
    i.Aktif = s("Aktif");
    i.Keterangan = s("Keterangan");
    i.HargaAvg = mc("HargaAvg");
    i.HargaAVGProd = mc("HargaAVGProd");
    loaded.NamaGol = s("NamaGolLookup");
    loaded.NamaSupp = s("NamaSuppLookup");
    loaded.NamaGdBeli = s("NamaGdBeliLookup");
    loaded.NamaGdJual = s("NamaGdJualLookup");
    return loaded;
}

bool ItemStore::exists(const QString &kodeBrg)
{
    db::Query q(m_connection, QStringLiteral("select KodeBrg from tm_barang where KodeBrg = :kode"));
    q.bind(QStringLiteral("kode"), kodeBrg);
    q.open();
    return !q.isEmpty();
}

void ItemStore::insertItem(const ItemRecord &i)
{
    // The column order of the original insert: code, division, condition,
    // the moment of insertion, then the rest.
    QStringList names{QStringLiteral("KodeBrg")};
    QStringList values{QStringLiteral(":KodeBrg")};
    const Columns owned = ownedColumns(i);
    for (const auto &[name, value] : owned) {
        names << name;
        values << u':' + name;
        if (name == u"Kondisi") {
            names << QStringLiteral("TglRelease");
            values << QStringLiteral("NOW()");
        }
    }
    db::Query q(m_connection, QStringLiteral("insert into tm_barang (%1) values (%2)")
                                  .arg(names.join(u", "), values.join(u", ")));
    q.bind(QStringLiteral("KodeBrg"), i.KodeBrg);
    for (const auto &[name, value] : owned)
        q.bind(name, value);
    q.exec();
}

void ItemStore::updateItem(const ItemRecord &i)
{
    Columns columns = ownedColumns(i);
    // Barcodes of the larger units are written back only by the edit of
    // a stored item.
    for (int n = 1; n <= 3; ++n)
        columns << qMakePair(numbered("KodeBrg", n), QVariant(i.KodeBrgBesar[size_t(n - 1)]));
    QStringList assignments;
    for (const auto &[name, value] : columns)
        assignments << name + QStringLiteral(" = :") + name;
    db::Query q(m_connection, QStringLiteral("update tm_barang set %1 where KodeBrg = :KodeBrgKey")
                                  .arg(assignments.join(u", ")));
    for (const auto &[name, value] : columns)
        q.bind(name, value);
    q.bind(QStringLiteral("KodeBrgKey"), i.KodeBrg);
    q.exec();
}

void ItemStore::refreshOpeningStock(const ItemRecord &i)
{
    db::Query found(m_connection, QStringLiteral("select KodeBrg from tb_saldoawal where KodeBrg = :kode limit 1"));
    found.bind(QStringLiteral("kode"), i.KodeBrg);
    found.open();
    db::Query q(m_connection);
    if (!found.isEmpty()) {
        // Rows of every warehouse follow the item's name, unit and group;
        // their quantities are not the item master's to touch.
        q.setSql(QStringLiteral("update tb_saldoawal set NamaBrg = :nama, Satuan = :satuan, KodeGol = :gol"
                                " where KodeBrg = :kode"));
    } else {
        q.setSql(QStringLiteral("insert into tb_saldoawal (KodeBrg, NamaBrg, Satuan, KodeGol, Konv, SaldoAwal, HargaAvg, KodeGd)"
                                " values (:kode, :nama, :satuan, :gol, 1, 0, :avg, :gd)"));
        q.bind(QStringLiteral("avg"), QVariant::fromValue(i.HargaAvg));
        q.bind(QStringLiteral("gd"), i.DefaultGdJual);
    }
    q.bind(QStringLiteral("kode"), i.KodeBrg);
    q.bind(QStringLiteral("nama"), i.NamaBrg);
    q.bind(QStringLiteral("satuan"), i.Satuan);
    q.bind(QStringLiteral("gol"), i.KodeGol);
    q.exec();
}

void ItemStore::save(const ItemRecord &item, bool existing)
{
    m_connection.begin();
    try {
        if (existing)
            updateItem(item);
        else
            insertItem(item);
        refreshOpeningStock(item);
        // When the answer to COMMIT is lost, the item as written tells
        // whether it was stored (the opening-stock rows go with it).
        m_connection.commit([&] {
            Columns written{qMakePair(QStringLiteral("KodeBrg"), QVariant(item.KodeBrg))};
            if (existing) {
                written << ownedColumns(item);
                for (int n = 1; n <= 3; ++n)
                    written << qMakePair(numbered("KodeBrg", n), QVariant(item.KodeBrgBesar[size_t(n - 1)]));
            }
            return db::rowStored(m_connection, QStringLiteral("tm_barang"), written);
        });
    } catch (...) {
        m_connection.rollback();
        throw;
    }
}

void ItemStore::remove(const QString &kodeBrg)
{
    m_connection.begin();
    try {
        db::Query q(m_connection, QStringLiteral("delete from tm_Barang where kodeBrg = :kode"));
        q.bind(QStringLiteral("kode"), kodeBrg);
        q.exec();
        q.setSql(QStringLiteral("delete from tb_SaldoAwal where kodeBrg = :kode"));
        q.bind(QStringLiteral("kode"), kodeBrg);
        q.exec();
        m_connection.commit([&] { return !exists(kodeBrg); });
    } catch (...) {
        m_connection.rollback();
        throw;
    }
}

QStringList ItemStore::settingsList(const QString &group)
{
    db::Query q(m_connection, QStringLiteral("select nilaichar from tm_setupall where groups = :grp order by SubGroups"));
    q.bind(QStringLiteral("grp"), group);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(0).asString();
    return out;
}

QString ItemStore::codeMask()
{
    db::Query q(m_connection, QStringLiteral(
        "select nilaichar from tm_setupall where groups = 'Masking' and subgroups = 'KodeBrg' limit 1"));
    q.open();
    return firstString(q);
}

CodeName ItemStore::firstWarehouse()
{
    db::Query q(m_connection, QStringLiteral("Select kodegd,namagd from tm_gudang order by kodegd limit 1"));
    q.open();
    if (q.isEmpty())
        return {};
    return {q.field(0).asString(), q.field(1).asString()};
}

QStringList ItemStore::divisions(const QString &database)
{
    db::Query q(m_connection, QStringLiteral(
        "select Cabang from dbmutasicabang.tm_cabang where PecahDivisi = 'Ya' and DatabaseName = :db"
        " order by UrutDivisi, Cabang"));
    q.bind(QStringLiteral("db"), database);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(0).asString();
    return out;
}

std::optional<QString> ItemStore::lookupName(const QString &sql, const QString &code)
{
    db::Query q(m_connection, sql);
    q.bind(QStringLiteral("kode"), code);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return q.field(1).asString();
}

std::optional<QString> ItemStore::activeGroupName(const QString &kodeGol)
{
    return lookupName(QStringLiteral("select kodegol,namagol from tm_golongan where aktif='Y' and kodegol = :kode"),
                      kodeGol);
}

std::optional<QString> ItemStore::activeSupplierName(const QString &kodeSupp)
{
    return lookupName(QStringLiteral("select kodesupp,namasupp from tm_supplier where aktif='Y' and kodesupp = :kode"),
                      kodeSupp);
}

std::optional<QString> ItemStore::activeWarehouseName(const QString &kodeGd)
{
    return lookupName(QStringLiteral("select kodeGd,namaGd from tm_gudang where aktif='Y' and kodegd = :kode"), kodeGd);
}

bool ItemStore::isUnit(const QString &name)
{
    db::Query q(m_connection,
                QStringLiteral("Select nilaichar from tm_setupall where groups='Satuan' and nilaichar = :nama"));
    q.bind(QStringLiteral("nama"), name);
    q.open();
    return !q.isEmpty();
}

} // namespace masterdata
