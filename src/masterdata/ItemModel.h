#pragma once

// The item record `tm_barang` without a window: the margin and price rules
// that keep the price levels in step with the average cost, the units and
// price levels, the one-record working table of the item master, and the
// statements that read and write an item and its opening-stock rows.

#include "platform/db/Currency.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace db {
class Connection;
class Dataset;
class MemTable;
class Table;
}

namespace masterdata {

// --- margins and prices ------------------------------------------------------

// An empty entry (a blank field, a NULL column) is told apart from zero,
// since the rules treat the two differently.
using Amount = std::optional<db::Currency>;

// The margin of a price over the average cost, (P - A) / A x 100 to four
// decimals. The recomputing form: 0 whenever the cost or the price is zero
// or empty (loading an item, leaving the cost or a unit factor).
db::Currency marginRecomputed(Amount averageCost, Amount price);

// The price-edit form (leaving a price field): no value (the margin stays
// as it is) when the cost or the price is empty; 0 when the cost is zero;
// else the formula, so that a price of 0 gives -100.
std::optional<db::Currency> marginAfterPriceEdit(Amount averageCost, Amount price);

// A x (1 + M / 100) rounded to a whole unit with ties to the even unit;
// an empty cost or margin counts as 0.
db::Currency priceFromMargin(Amount averageCost, Amount margin);

// --- units -------------------------------------------------------------------

// The base unit and the three larger units of an item.
enum class Unit { Base = 0, Larger1 = 1, Larger2 = 2, Larger3 = 3 };

// A unit factor as the item record stores it: four decimals.
double storedFactor(double factor);
// A quantity in a unit of `factor` base units, in base units, as the stock
// tables hold it.
double baseQuantity(double quantity, double factor);

// --- price levels ------------------------------------------------------------

// The wholesale level a customer's area text selects: the first of the
// digits 1 to 5, tested in that order, that the text contains; 0 (the
// default level) when it holds none of them.
int priceLevelForArea(const QString &areaText);
// The columns of a level (0 default, 1 to 5 the areas).
QString priceColumn(int level);
QString minimumPriceColumn(int level);
QString minimumMarginColumn(int level);

// --- the record --------------------------------------------------------------

// `tm_barang` as the item master reads and writes it; the working record's
// fields are its columns.
const db::Table &itemTable();

struct ItemRecord {
    QString KodeBrg;
    QString NamaBrg;
    QString KodeGol;
    QString KodeSupp;
    QString DivisiBrg;
    QString JenisBrg;
    QString Kondisi;
    QString GudangBrg;
    db::Currency Berat;
    QString Satuan;
    std::array<QString, 3> SatuanBesar;    // Satuan1 to Satuan3
    std::array<double, 3> Konv{};          // Konv1 to Konv3
    std::array<QString, 3> KodeBrgBesar;   // KodeBrg1 to KodeBrg3, the larger units' barcodes
    std::array<db::Currency, 3> HargaSet;  // HargaSet1 to HargaSet3
    db::Currency HargaRetail;
    db::Currency PersenRetail;
    db::Currency HargaGrosir;
    db::Currency PersenGrosir;
    std::array<db::Currency, 5> HargaArea;    // HargaGrosir1 to HargaGrosir5
    std::array<db::Currency, 5> PersenArea;   // PersenGrosir1 to PersenGrosir5
    db::Currency HargaMinim;
    std::array<db::Currency, 5> HargaMinimArea;  // HargaMinim1 to HargaMinim5
    db::Currency PersenMinim;
    std::array<db::Currency, 5> PersenMinimArea; // PersenMinim1 to PersenMinim5
    qint64 StockMin = 0;
    qint64 StockMax = 0;
    qint64 RestockLokal = 0;
    qint64 RestockImport = 0;
    QString DefaultGdBeli;
    QString DefaultGdJual;
    QString EditNamaBrg;
    QString Aktif = QStringLiteral("Y");
    QString Keterangan;
    // Kept by others; read, never written by the item master.
    db::Currency HargaAvg;
    std::array<db::Currency, 3> HargaAvgBesar; // HargaAvg1 to HargaAvg3
    db::Currency HargaAVGProd;
};

// The minimum margin a new item starts with.
db::Currency newItemMinimumMargin();

// --- the working record of the item master -----------------------------------

// Defines the fields of the item master's one-record table `dmdData`: the
// columns of itemTable().
void defineWorkingRecord(db::MemTable &table);
// The defaults of a freshly appended working record.
void setNewRecordDefaults(db::MemTable &table);
// Copies an item into the current working record (edit or insert state).
void copyToWorkingRecord(const ItemRecord &item, db::MemTable &table);
// The item the current working record holds. The controls that are not
// part of the record (code, units, item kind, active box) are filled in by
// the caller.
ItemRecord fromWorkingRecord(db::Dataset &table);

// The entries a save cannot do without: code, name, group and storage
// location.
bool hasRequiredEntries(const ItemRecord &item);

// --- the database side -------------------------------------------------------

struct CodeName {
    QString code;
    QString name;
};

// An item as the item master loads it: the row with the names of its
// group, supplier and default warehouses.
struct LoadedItem {
    ItemRecord item;
    QString NamaGol;
    QString NamaSupp;
    QString NamaGdBeli;
    QString NamaGdJual;
};

// Reads and writes `tm_barang` and `tb_saldoawal` for the item master. Every
// value goes in as an escaped literal; database errors propagate as
// db::Error.
class ItemStore {
public:
    explicit ItemStore(db::Connection &connection) : m_connection(connection) {}

    std::optional<LoadedItem> find(const QString &kodeBrg);
    bool exists(const QString &kodeBrg);

    // Writes the item (an INSERT of a new row, an UPDATE of a stored one)
    // and creates or renames its opening-stock rows, in one transaction:
    // either all of it is stored or nothing is. When the answer to COMMIT
    // is lost, the item is looked up: save() returns when it is stored as
    // written and throws when it is not.
    void save(const ItemRecord &item, bool existing);
    // Removes the item and its opening-stock rows, in one transaction; a lost
    // answer to COMMIT is settled by looking the item up, as for save().
    void remove(const QString &kodeBrg);

    // The warehouse with the lowest code; empty when there is none.
    CodeName firstWarehouse();
    // Divisions of the branch database `database` in the shared branch table.
    QStringList divisions(const QString &database);

    // The lookups of the field checks: the name, or nothing when the code is
    // unknown (or inactive).
    std::optional<QString> activeGroupName(const QString &kodeGol);
    std::optional<QString> activeSupplierName(const QString &kodeSupp);
    std::optional<QString> activeWarehouseName(const QString &kodeGd);

private:
    void refreshOpeningStock(const ItemRecord &item);
    std::optional<QString> lookupName(const QString &sql, const QString &code);

    db::Connection &m_connection;
};

} // namespace masterdata
