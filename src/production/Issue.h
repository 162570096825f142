#pragma once

// A raw-material issue ("Pengeluaran Bahan Baku") as a document without
// widgets: materials taken out of their warehouses and charged at their cost
// to one expense account (the header of tr_bbKeluar_m, the lines of
// tr_bbKeluar_d).
//
// Only cost enters the issue's value: a line's cost total is HargaAvg x Jml
// (HargaAvg is the cost of one unit of the line's unit), its price Harga is
// kept beside it. The value is the lines' cost total less the discount, plus
// the extra charge and the VAT the payment dialog set:
//
//   Nilai = SubTotal - DiscRp + Tambahan + SubTotal x PPN / 100
//
// An item enters a line with quantity 1 in its base unit (factor 1), from
// its default sales warehouse, both prices at its average cost; choosing a
// unit re-prices the line by the item's unit columns (trade::unitRule).

#include "platform/db/Currency.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace trade {
struct ItemUnits;
}

namespace production {

// The document code of every raw-material issue.
inline const QString kIssueCode = QStringLiteral("BB");

struct IssueHeader {
    QString Transbb = kIssueCode;
    QString Nobb;
    QDate Tglbb;
    db::Currency Nilai;
    QString KodeBeban;
    QString Divisi;                   // read with the header, never written here
};

struct IssueLine {
    int Itembb = 0;                   // the line's number (a stored line's own)
    QString KodeBrg, KodeGd, NamaBrg;
    double Jml = 0;
    QString Satuan;
    double Konv = 1;
    db::Currency HargaAvg, Harga, Disc;
    double DiscPersen = 0;
    db::Currency Total;               // (Harga - Disc) x Jml
    // Not stored: the cost total as last posted, the item's kind, and where
    // the line came from (the issue's code and number for a stored line, a
    // hold's number for a held one, empty for a line typed here).
    db::Currency TotalAvg;
    QString JenisBrg;
    QString TransRetail, NoJualR;

    // HargaAvg x Jml, to four decimals: what the line adds to the value.
    db::Currency totalAvg() const;
    // A line of the stored issue `number` (not a held or a new one).
    bool isStoredOf(const QString &number) const;
};

// What the payment dialog changes on the issue; all zero until it is applied.
struct IssueCharges {
    db::Currency DiscRp, Tambahan;
    double PPN = 0;
};

struct IssueFigures {
    db::Currency SubTotal, PpnRps, Nilai;
};
// The value of lines under the charges.
IssueFigures issueFigures(const std::vector<IssueLine> &lines, const IssueCharges &charges);

// The line an item enters as: quantity 1 in the base unit, factor 1, from
// the item's default sales warehouse, its average cost as price and cost.
IssueLine lineOfItem(const trade::ItemUnits &item);

// The unit in line.Satuan re-prices the line: the base unit its retail price
// and average cost, a larger unit its set price, its own cost and its whole
// factor. A unit the item does not have keeps the prices, takes factor 1 and
// answers "Satuan Belum ada ".
std::optional<QString> applyUnit(IssueLine &line, const trade::ItemUnits &item);

// The rules of a posted line: Disc and DiscPersen by the "DiskonPersen"
// setting (`discountInPercent`), then Total and TotalAvg. A line whose factor is 0 is
// refused (the message names its unit); nothing changes then.
std::optional<QString> postLine(IssueLine &line, bool discountInPercent);

// The warning of a line whose item went below zero in its warehouse.
QString stockRefusalText(const IssueLine &line);

} // namespace production
