#pragma once

// Stock ageing: the current stock of each item and warehouse matched to its
// most recent receipts, newest first, and spread over seven age buckets
// whose limits are the "UmurBarang" settings. Stock that no receipt found
// covers is put into the oldest bucket. The server does the matching.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>

namespace db {
class Connection;
}

namespace inventory {

// The limits T1..T6 in days ("UmurBarang", "Umur1".."Umur6"), whole numbers.
struct AgeLimits {
    std::array<int, 6> t{};
    static AgeLimits read(db::Connection &connection);
    // The bucket 1..7 of an age in days, as an expression of a statement
    // over `age` (an expression too): < T1; T1..T2; (T2..T3]; ... ; > T6.
    QString bucketOf(const QString &age) const;
    // "< T1", "T1+1 s/d T2", ..., "> T6".
    QString label(int bucket) const;
};

// The display's filters; empty ones are left out.
struct AgeFilter {
    QString KodeGol, KodeBrg, KodeGd, GudangBrg, Divisi, Kondisi; // Kondisi "Semua" = none
    int umurMin = 0; // "Umur >=", 0 = none
    // Only the items whose code is not after this one: the report's first
    // rows, read before the rest. Empty: every item.
    QString upToItem;
};

// The one server statement of the display and its bound values: every
// stock row above 0 of an active item (but "H001", "P001") with its
// receipts of the six kinds, the buffer values, ordered by item, warehouse,
// receipt date and number descending. `sharedDatabase` names the shared
// database; `cabang` is this branch's name.
struct AgeStatement {
    QString sql;
    QVariantMap values;
};
AgeStatement ageStatement(const AgeFilter &filter, const QString &sharedDatabase, const QString &cabang);

// The report's rows, matched on the server: the stock of each stock row
// (rounded to hundredths) is matched to its receipts of a quantity above 0,
// newest first, each receipt covering what the newer ones left of it; a row
// for each receipt that covers some, with that quantity (`Jml`), its value
// at the receipt's price (`Total`) and at the average price (`NilaiAvg`),
// and in the bucket of its age (`Umur1`..`Umur7`) the quantity as a whole
// number, halves to even; then a row for what no receipt covers, in the
// oldest bucket, without a receipt. Exact decimal arithmetic throughout.
// Ordered by item, warehouse, newest receipt first (date, number, kind,
// line), the uncovered row last.
AgeStatement ageReportStatement(const AgeFilter &filter, const AgeLimits &limits, const QString &sharedDatabase,
                                const QString &cabang);

// The item code of the report's `stockRows`-th stock row in the report's
// order: the end of a first block of rows to show while the rest is read.
// Empty when the report has no more stock rows than that.
QString firstRowsEnd(db::Connection &connection, const AgeFilter &filter, int stockRows);

} // namespace inventory
