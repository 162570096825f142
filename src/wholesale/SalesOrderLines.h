#pragma once

// The arithmetic of a sales order, without a window: the price of a line
// from the item's price columns and the customer's area, the minimum price
// and its warning, the line total, the running subtotal and the header's
// VAT and total, and the order value the save stores. The order form and
// the save use these alone, so that what is shown and what is stored agree.

#include <QString>
#include <QList>
#include <QStringList>

#include <array>

namespace db {
class Connection;
class Dataset;
} // namespace db

namespace wholesale::salesorder {

// An amount as the order form keeps it: four decimals.
double round4(double value);

// The price columns of one item as the price query reads them; index 0 is
// the base level (HargaGrosir, PersenMinim, HargaMinim), 1 to 5 the levels
// of the customer areas (HargaGrosir1 ...).
struct ItemPrices {
    QString KodeBrg;
    double HargaAvg = 0;
    std::array<double, 6> HargaGrosir{};
    std::array<double, 6> PersenMinim{};
    std::array<double, 6> HargaMinim{};
};

// The price query over `codes` (item codes, each an escaped literal of
// `connection`): every column with a null as 0. The base minimum price takes
// the item's PersenMinim, the levels 1 to 5 all take PersenMinim1; the
// reported PersenMinim of the base level is PersenMinim1.
QString priceQuery(const db::Connection &connection, const QStringList &codes);
// The current row of the price query.
ItemPrices pricesOf(db::Dataset &row);

// The price level of a customer's area: the first of the digits 1 to 5
// (tried in this order) that occurs anywhere in the area; 0 when none does.
int priceLevel(const QString &area);

struct LinePrice {
    double Harga = 0;
    double HargaMinim = 0;
    double PersenMinim = 0;
    // The chosen level has no price: "Harga minim belum diset!" was due
    // and Harga fell back to HargaAvg.
    bool minimumNotSet = false;
};
// With the minimum-margin control off the line takes HargaAvg and the base
// minimum; with it on, the level of the customer's area.
LinePrice linePrice(const ItemPrices &item, bool marginControl, const QString &areaCust);

// The warning of a price below the minimum, or an empty text: only for a
// customer whose CustomerMutasi is "Tidak".
QString minimumPriceWarning(const QString &customerMutasi, const QString &namaBrg, double harga, double hargaMinim);

// A price per `fromKonv` base units restated per `toKonv` base units (a line
// moved to another unit): the unit's price follows its factor, to four
// decimals. A factor of 0 or below counts as 1.
double unitPrice(double price, double fromKonv, double toKonv);

// The number a new line shows before the save renumbers: the count of the
// grid's lines (`counted`), unless another line shows that number already
// (a stored line in the middle went, so the count repeats the last number):
// then one above the highest shown.
int nextLineNumber(const QList<int> &numbers, int counted);

// Jml x (Harga - Disc), to four decimals; Konv does not enter it.
double lineTotal(double jml, double harga, double disc);

struct HeaderTotals {
    double SubTotal = 0;
    double PpnRps = 0;
    double Total = 0;
};
// PpnRps = SubTotal x PPN / 100; Total = SubTotal - DiscRp + Tambahan + PpnRps.
HeaderTotals headerTotals(double subTotal, double ppn, double discRp, double tambahan);

// The running subtotal of the line totals as lines are posted and removed.
// A line remembers the total last taken over (TotalX); a change adds the
// difference. A total of 0 or below is taken over as well, so the subtotal
// stays the sum of the line totals.
class RunningSubtotal {
public:
    double value() const { return m_value; }
    void reset() { m_value = 0; }
    // Returns the line's new TotalX.
    double post(bool newLine, double total, double totalX);
    void remove(double total) { m_value = round4(m_value - total); }

private:
    double m_value = 0;
};

// The order value the save stores from the stored lines: the statements
// that set Nilai to the sum of Jml x (Harga - Disc), then PPNRps and Nilai
// with the VAT rate, for the order `quotedNumber` (an escaped literal).
QStringList storedValueStatements(const QString &quotedNumber);

} // namespace wholesale::salesorder
