#pragma once

// Stock ageing: the current stock of each item and warehouse matched to its
// most recent receipts, newest first, and spread over seven age buckets
// whose limits are the "UmurBarang" settings. Stock that no receipt found
// covers is put into the oldest bucket.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <vector>

namespace db {
class Connection;
}

namespace inventory {

// The limits T1..T6 in days ("UmurBarang", "Umur1".."Umur6"), whole numbers.
struct AgeLimits {
    std::array<int, 6> t{};
    static AgeLimits read(db::Connection &connection);
    // Bucket 1..7 of an age in days: < T1; T1..T2; (T2..T3]; ... ; > T6.
    int bucket(int age) const;
    // "< T1", "T1+1 s/d T2", ..., "> T6".
    QString label(int bucket) const;
};

// A whole number, halves to the even number (2.5 -> 2, 3.5 -> 4).
qint64 roundHalfEven(double value);

// One row of the server's list: a receipt of an item in a warehouse, or the
// stock row alone when no receipt was found for it.
struct AgeReceipt {
    QString KodeBrg, KodeGd;
    double stock = 0;        // current stock of the pair
    bool hasReceipt = false;
    double jml = 0;          // received quantity
    int age = 0;             // days
};

// A report row: the receipt row it comes from, the quantity of stock matched
// to it and its bucket. `uncovered` rows carry the stock no receipt covered
// (bucket 7) and come after the pair's receipts.
struct AgeMatch {
    int source = 0;
    bool uncovered = false;
    double jml = 0;
    int bucket = 7;
    qint64 quantity = 0;     // jml rounded, halves to even
};

// Walks rows ordered by item, warehouse and newest receipt first.
std::vector<AgeMatch> matchAges(const std::vector<AgeReceipt> &rows, const AgeLimits &limits);

// The display's filters; empty ones are left out.
struct AgeFilter {
    QString KodeGol, KodeBrg, KodeGd, GudangBrg, Divisi, Kondisi; // Kondisi "Semua" = none
    int umurMin = 0; // "Umur >=", 0 = none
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

} // namespace inventory
