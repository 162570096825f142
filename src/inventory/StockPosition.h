#pragma once

// The stock position without widgets: the list statement with its stock
// choices, the recount batches, the split of a stock into units and the "#"
// separated CSV file.

#include "output/ReportForm.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
class Dataset;
}

namespace inventory {

// The stock choices, in the order the window offers them.
QStringList stockChoices();

struct PositionFilter {
    QString kodeGd;      // a pattern ("GD%"): the warehouses summed
    QString kodeBrg;     // a pattern
    QString kodeGol;     // a pattern
    QString namaBrg;     // part of the name
    QString gudangBrg;   // storage place, equal
    QString divisi;      // division, equal (trimmed)
    QString stockChoice; // one of stockChoices(); "Semua" none
    bool aktif = true;
};

// The list: the item's columns, its group's NamaGol, the sums of its stock
// rows of the chosen warehouses (Stock, Stock1..3, stockakhir, StockPO),
// StockMinPO and nilaibrg; inventory items only. `orderBy` is a column of
// the list (never typed text).
output::ReportConditions positionStatement(const PositionFilter &filter, const QString &orderBy);
// The total value (one row, column NilaiBrg) under the same conditions.
output::ReportConditions positionTotalStatement(const PositionFilter &filter);
// The CSV export's statement: without the name, storage-place and kind
// conditions.
output::ReportConditions positionCsvStatement(const PositionFilter &filter);

// The recount, as texts run one after the other on one session: the items
// go into the session's temporary table tmp_hitung_posisi (at most 1,000
// codes a text, values escaped), and the last text recounts them all at once
// ("CALL HitungPosisiStockDaftar(warehouse);", the warehouse as typed, a
// pattern). Nothing without items.
QStringList recountBatches(db::Connection &connection, const QStringList &items, const QString &kodeGd);

// A stock in base units split into the item's units (factors Konv1..3 in
// base units; a missing or zero factor falls back as the print wants it).
struct UnitSplit {
    qint64 bungkus = 0, pak = 0, kg = 0, ons = 0;
    qint64 konversi2 = 0, konversi1 = 0, konversi = 1;
};
UnitSplit splitUnits(qint64 stock, qint64 konv1, qint64 konv2, qint64 konv3);

// The lines of the CSV file: "sep=#", the column names, one line per row,
// values joined by "#". Without `superUser` the column hargaavg is left out.
QStringList positionCsvLines(db::Dataset &rows, bool superUser);

} // namespace inventory
