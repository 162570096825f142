#pragma once

// The arithmetic and rules of a wholesale invoice, without widgets: the
// price a customer's area gives an item, which customers are the company's
// own warehouses, the rule every line passes before it is posted (warnings,
// line number, discount, totals), the header totals, the lines drawn from a
// sales order, the remaining credit by division and the checks the save runs
// (cost, stock, minimum price, overdue, credit). The form
// (TransJualGrosir) reads its datasets into these and shows the answers.

#include "platform/db/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Dataset;
template <class T> class Mapping;
} // namespace db

namespace wholesale {

// The price columns of an item (`tm_barang`), NULL read as 0.
struct ItemPrices {
    QString KodeBrg;
    QString NamaBrg;
    QString Satuan;
    double Berat = 0;
    db::Currency HargaAvg;
    db::Currency HargaGrosir;            // no level
    db::Currency HargaGrosirN[6];        // HargaGrosir1..5 (index 0 unused)
    double PersenMinimN[6] = {};         // PersenMinim1..5 (index 0 unused)
    db::Currency HargaMinim;             // no level
    db::Currency HargaMinimN[6];         // HargaMinim1..5 (index 0 unused)
    db::Currency HargaLockMinim;
    QString DivisiBrg;

    static ItemPrices fromRecord(db::Dataset &item);
};

// The customer columns the rules read.
struct CustomerRules {
    QString KodeCust;
    QString NamaCust;
    QString CustomerMutasi;              // "Ya": another branch of the group
    QString CustomerRetur;
    QString Area;
};

// The customers that are the company's own warehouses. Their whole name is
// compared with the entries (the leading "#VK" entry never matches); a name
// that is only part of an entry is an ordinary customer. The price list
// also holds "GUDANG VESKO", which is priced at cost but still warned.
bool isInternalForPrice(const QString &namaCust);
bool isInternalForWarning(const QString &namaCust);

// The price level of an area: the first of the digits 1..5 (tested in that
// order) that the text contains; 0 when none.
int priceLevel(const QString &area);

// What choosing an item sets on a line's price.
struct LinePrice {
    db::Currency Harga;
    db::Currency HargaAvg;
    db::Currency HargaMinim;
    db::Currency HargaLockMinim;
    double PersenMinim = 0;
};
// `minGpm`: the "Approval"/"MinGPM" switch is "Y". An ordinary customer
// under the switch gets the price of its area's level; every other case
// (switch off, a branch customer, an internal customer) the average cost.
LinePrice priceFor(const ItemPrices &item, const CustomerRules &customer, bool minGpm);

// One invoice line as the form holds it.
struct InvoiceLine {
    int ItemJual = 0;                    // 0: not numbered yet
    int SavedItemJual = 0;               // the stored number (0: never saved)
    QString NOPO;
    int ItemPO = 0;
    QString KodeBrg;
    QString LoadedKodeBrg;               // the code when the invoice was loaded
    QString NamaBrg;
    QString Satuan;
    double Jml = 0;
    double SavedJml = 0;
    double Konv = 1;
    db::Currency Harga;
    db::Currency Disc;
    double DiscPersen = 0;
    double Berat = 0;
    double SubTotalBerat = 0;
    QString KodeGd;
    db::Currency HargaAvg;
    std::optional<db::Currency> AvgSimpan;
    db::Currency HargaMinim;
    db::Currency HargaLockMinim;
    double PersenMinim = 0;
    QString PromoJual;
    db::Currency Total;
    db::Currency OldTotal;
    double OldSubTotalBerat = 0;

    // Jml x (Harga - Disc): the one line value of screen, print and SQL.
    db::Currency value() const;
};

// The header figures the lines and the footer drive.
struct InvoiceTotals {
    db::Currency SubTotal;
    double TotalBerat = 0;
    db::Currency Tambahan;
    db::Currency DiscRp;
    db::Currency PPN;                    // percent
    db::Currency PPNRps;
    db::Currency Nilai;

    // PPNRps and Nilai from SubTotal, Tambahan, DiscRp and PPN.
    void recompute();
};

// The outcome of the line rule.
struct LinePost {
    bool posted = false;                 // false: a line without item, cancelled
    QStringList warnings;                // shown; the line stays
};

// The rule a line passes before it is posted. `stock` is the item's stock in
// this PC's warehouse (read only for a line with a saved quantity);
// `counter` numbers new lines; `diskonPersen` is the settings-file switch.
LinePost postLine(InvoiceLine &line, InvoiceTotals &totals, const CustomerRules &customer,
                  std::optional<double> stock, int &counter, bool diskonPersen);
// A line removed before it was saved.
void removeLine(const InvoiceLine &line, InvoiceTotals &totals);

// The customer's remaining credit shown on the invoice: division order 1 or
// 2 its division columns, no division (0) the plain limit; none for another
// order (a division not found).
struct CustomerCredit {
    db::Currency CreditLimit, PiutangGalvalum;
    db::Currency CreditLimitDivisi1, PiutangDivisi1;
    db::Currency CreditLimitDivisi2, PiutangDivisi2;
};
std::optional<db::Currency> remainingCredit(const CustomerCredit &customer, int urutDivisi);

// One line of a sales order to draw (`tr_pojual_d` with the item's columns).
struct OrderLine {
    QString NoPO;
    int ItemPO = 0;
    QString KodeBrg;
    QString NamaBrg;
    QString Satuan;
    double Konv = 1;                     // the factor of the order line's unit
    double Jml = 0;
    double SdhTerima = 0;
    db::Currency Harga;
    db::Currency Disc;
    double Berat = 0;
    db::Currency HargaAvg;               // the item's current average cost (base unit)
};
// The order lines as a query of `tr_pojual_d` joined with the item's
// Berat, HargaAvg and NamaBrg reads them (NoPO is the caller's).
const db::Mapping<OrderLine> &orderLineRead();
// The invoice line an order line gives: its open quantity (never below the
// delivered one: a fully delivered line gives 0), its price and discount,
// its unit with the unit's factor, the cost of one such unit.
InvoiceLine lineFromOrder(const OrderLine &order, const QString &kodeGd);

// The checks of the save.

// The cost control of one line: both rounded to two decimals, the line
// passes when Harga >= cost. The cost is AvgSimpan for a line whose item is
// the one it was loaded with (AvgSimpan NULL: HargaAvg), else the item's
// current average cost.
db::Currency lineCost(const InvoiceLine &line, db::Currency currentAvg);
bool passesCost(db::Currency harga, db::Currency cost);

// What the cost control does with a line below cost.
enum class BelowCost { Refuse, Request, Pass };
BelowCost belowCostAction(const CustomerRules &customer, bool level99);

// The stock control over the lines in grid order: the first line whose item's
// stock is below the invoice's quantity of that item less its saved
// quantity, or none. Items "SAP", "SAPAM", "SAPA", "SAPAB" are not checked.
// `stockOf` gives the stock of an item in this PC's warehouse.
struct StockShortage {
    int row = -1;
    QString message;                     // two lines
};
template <class StockOf>
std::optional<StockShortage> checkStock(const std::vector<InvoiceLine> &lines, StockOf stockOf);
bool skipsStockControl(const QString &kodeBrg);
QString stockShortageMessage(const InvoiceLine &line);

// The minimum-price rows of the lines: for every line below HargaMinim or
// below a positive HargaLockMinim.
struct BelowMinimum {
    QString itemText;                    // 'A','B'
    QString message;                     // one text line per row and price
    bool any() const { return !itemText.isEmpty(); }
};
BelowMinimum belowMinimum(const std::vector<InvoiceLine> &lines);
// Whether the minimum-price control applies to the customer.
bool minimumControlApplies(const CustomerRules &customer, bool minGpm);

// The overdue rule: the oldest invoice open (Sisa > 1) of the customer, its
// date plus the term (NULL term: 45 days) before today.
bool overdue(const std::optional<QDate> &oldestOpen, std::optional<int> term, const QDate &today);
// The bad-debt rule: the oldest open invoice more than 65 days old.
bool badDebt(const std::optional<QDate> &oldestOpen, const QDate &today);
// The credit control: fails when the remaining credit is below the growth of
// the invoice over its stored value (a user of level "99" passes; no
// remaining credit shown passes).
bool creditFails(const std::optional<db::Currency> &remaining, db::Currency nilai, db::Currency nilaiLama, bool level99);

// "Harga barang <code>:<name> di bawah HPP!" and the second line.
QString belowCostRefusal(const InvoiceLine &line);

// The readers the form uses (NULL read as 0).
CustomerRules customerRules(db::Dataset &customer);
CustomerCredit customerCredit(db::Dataset &customer);

template <class StockOf>
std::optional<StockShortage> checkStock(const std::vector<InvoiceLine> &lines, StockOf stockOf)
{
    struct Sums {
        double stock = 0, jml = 0, saved = 0;
    };
    std::map<QString, Sums> work;
    for (size_t i = 0; i < lines.size(); ++i) {
        const InvoiceLine &l = lines[i];
        if (skipsStockControl(l.KodeBrg))
            continue;
        auto found = work.find(l.KodeBrg);
        if (found == work.end())
            found = work.emplace(l.KodeBrg, Sums{stockOf(l.KodeBrg), 0, 0}).first;
        found->second.jml += l.Jml * l.Konv;
        found->second.saved += l.SavedJml * l.Konv;
        // Compared in ten-thousandths, as the quantities are stored. Only
        // what the invoice takes beyond its saved quantities needs stock: an
        // unchanged or lowered quantity passes even when the stock went
        // below zero since.
        const double grows = db::roundTo(found->second.jml - found->second.saved, 4);
        if (grows > 0 && db::roundTo(found->second.stock, 4) < grows)
            return StockShortage{int(i), stockShortageMessage(l)};
    }
    return std::nullopt;
}

} // namespace wholesale
