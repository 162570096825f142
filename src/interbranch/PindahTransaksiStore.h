#pragma once

// The moving of documents to the second database, without widgets: the
// lists of the four kinds (purchases, wholesale invoices, supplier payments,
// customer payments), the save that copies a document there or takes it
// back out through the kind's routine and keeps its isPindah flag, and the
// stock recount of the second database. The second database is named by the
// settings row "PindahTransaksi"/"Database".

#include "output/ReportFilter.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Connection;
}

namespace interbranch {

enum class PindahKind { Pembelian, PenjualanGrosir, BayarPembelian, BayarPenjualan };

struct PindahKindInfo {
    PindahKind kind;
    QString choice;        // the text of the "Transaksi" choice
    QString numberField;   // the document's number in the list
    QString headerTable;   // whose isPindah the save writes
    QString insertRoutine, deleteRoutine;
    bool hasLines;         // purchases and invoices: the lower grid, the group and item filters
    bool supplierSide;     // "Kode Supp" (else "Kode Cust")
};
const std::vector<PindahKindInfo> &pindahKinds();
// The kind of a "Transaksi" choice; nullptr for none.
const PindahKindInfo *pindahKindOf(const QString &choice);

inline const QString kStatusSemua = QStringLiteral("Semua");
inline const QString kBelumDipindah = QStringLiteral("Belum Dipindah");
inline const QString kSudahDipindah = QStringLiteral("Sudah Dipindah");

struct PindahFilter {
    QDate tgl1, tgl2;
    QString no1, no2, gol1, gol2, brg1, brg2, orang1, orang2;
    QString status = kStatusSemua;
    QString transaksi;  // the kind's choice, as the form shows it
};

// The documents of `kind` that the filter lists, ordered by `orderBy` (a
// column of the list).
output::ReportConditions pindahListStatement(PindahKind kind, const PindahFilter &filter, const QString &orderBy);
// The lines of the purchase or invoice :No.
QString pindahLinesSql(PindahKind kind);

// The second database's name, checked against the server's databases: a
// refusal "Database pindah <name> tidak dikenal ..!" (platform::Error) for a
// name the server does not hold as a branch database, or this one.
QString secondDatabase(db::Connection &connection);

struct PindahChange {
    QString number;
    bool moved = false;  // the tick as the user left it
};

struct PindahResult {
    int applied = 0;  // documents whose routine ran
};

// Applies the ticks: for each document whose stored flag differs from its
// tick, one transaction that calls the kind's INSERT (ticked) or DELETE
// routine and writes the flag. Refused before anything is written when the
// second database is unknown.
PindahResult pindahkan(db::Connection &connection, PindahKind kind, const std::vector<PindahChange> &changes);

// "Proses Stock": the second database's stock recounted (warehouses GD and
// GD01) on a connection of its own; the branch connection is not touched.
void prosesStockPindah(db::Connection &branch);

} // namespace interbranch
