#pragma once

// The kit sale as a document without widgets: the header of tr_jualrakitan_m
// with the figures the form shows, and the component lines of
// tr_jualrakitan_d. A kit recipe is expanded into one line per component;
// the kit count multiplies each component's recipe quantity (3 kits of a
// recipe with 2 wheels sell 6 wheels); every change of a line, of the
// header amounts or of the payments recomputes all figures from the lines,
// so the totals never drift from what the lines say.

#include "platform/db/Currency.h"
#include "trade/ItemUnits.h"

#include <QDate>
#include <QString>

#include <vector>

namespace kits {

struct KitSaleHeader {
    QString TransJual, NoJual, NoPO;
    QDate TglJual;
    QString KodeCust, NamaCust, Sales, Teknisi, Alamat, Kota;
    QString KodeRakitan, NamaRakitan;
    int JmlRakitan = 1;
    db::Currency DiscRp;
    double PPN = 0;
    db::Currency PPNRps;
    QString TipePPN;
    db::Currency Tambahan;
    QString KetTambahan;
    db::Currency Nilai, Sisa;
    QString KodeSales;
    QDate TglJt;
    QString NPWP;
    db::Currency BayarTunai, BayarVoucher, BayarCard;
    QString TipeCard, NoCard, BankCard, NamaCard, NoTitip;
    db::Currency NilaiTitip;
    QString Valas;
    db::Currency ExRate = db::Currency::fromInteger(1);
    QString NoFPajak;
    QDate TglFPajak;
    QString Keterangan, Kendaraan, NoPol, StatusCash;
    // The figures of the lines (not stored): the sum of the line totals, of
    // their costs, of their discounts and of the service lines' totals.
    db::Currency SubTotal, GtAvg, GtDiskon, Service;
};

struct KitSaleLine {
    int ItemJual = 0;
    QString NoPO;
    int ItemPO = 0;
    QString KodeBrg, NamaBrg, Satuan, KodeGd, Sales, Teknisi;
    db::Currency Harga, HargaAvg, Disc;
    double DiscPersen = 0;
    double Jml = 0;
    // Base units in one unit of the line; HargaAvg is per unit of the line.
    double Konv = 1;
    // Not stored: the item's kind ("Service" lines carry the technician) and
    // the quantity one kit takes (0 for a line not drawn from the recipe).
    QString JenisBrg;
    double JmlResep = 0;

    bool isService() const;
    db::Currency total() const;        // Jml x (Harga - Disc)
    db::Currency totalAvg() const;     // Jml x HargaAvg
    db::Currency totalDiskon() const;  // Jml x Disc
};

// One component of a kit recipe (tm_rakitan_d with the item's default sale
// warehouse, kind and average cost).
struct RecipeLine {
    int ItemRakitan = 0;
    QString KodeBrg, NamaBrg, Satuan, KodeGd, JenisBrg;
    double Jml = 0;
    double Konv = 1; // of the recipe line's unit; HargaAvg is per that unit
    db::Currency Harga, Disc, HargaAvg;
};

// A line of `item` in its unit number `unit` (0: the base unit), one of it:
// the base unit at the wholesale or the retail price by the price level, a
// larger unit at its own price; the unit's factor, and as cost the item's
// average times that factor. Service lines carry `teknisi`, the others `sales`.
KitSaleLine lineOfItem(const trade::ItemUnits &item, int unit, bool hargaGrosir, const QString &sales,
                       const QString &teknisi);
// The line in another unit of its item: price, factor and cost follow the
// unit. False, the line unchanged, when the item has no such unit.
bool changeUnit(KitSaleLine &line, const trade::ItemUnits &item, const QString &unit);
// The factor of `unit` of the item (1 for the base unit); 0 when the item
// has no such unit.
double factorOf(const trade::ItemUnits &item, const QString &unit);

// A kit sales order as a sale draws on it: its header, the kits still open
// (ordered less delivered) and its lines at what is still open of each, each
// knowing its quantity per kit.
struct KitOrder {
    QString NoPO, KodeCust, NamaCust, Alamat, Kota, KodeRakitan, NamaRakitan, Valas, Keterangan;
    int JmlRakitan = 0; // kits ordered
    int Sisa = 0;       // kits still open
    db::Currency ExRate = db::Currency::fromInteger(1), DiscRp, Tambahan;
    double PPN = 0;
    std::vector<KitSaleLine> lines;
};

class KitSale {
public:
    // `discountPercent`: the discount is entered as a percent of the price
    // (settings-file key DiskonPersen "Y"), else as an amount per unit.
    explicit KitSale(bool discountPercent = false) : m_discountPercent(discountPercent) {}

    KitSaleHeader header;

    const std::vector<KitSaleLine> &lines() const { return m_lines; }
    bool discountPercent() const { return m_discountPercent; }

    // The recipe's components replace the lines, at the recipe's prices and
    // the kit count already entered; service components carry `teknisi`,
    // the others `sales`.
    void expandRecipe(const QString &kode, const QString &nama, const std::vector<RecipeLine> &recipe,
                      const QString &sales, const QString &teknisi);
    // The order's open lines replace the lines; the header takes the order's
    // customer (name, address and city too), kit, currency, remark, VAT,
    // charge and discount, and its open kits as the kit count.
    void expandOrder(const KitOrder &order, const QString &sales, const QString &teknisi);
    // The kit count (0 becomes 1): each recipe line takes count x its recipe
    // quantity.
    void setKitCount(int count);
    // The salesman's name in the header and on every line that carries a
    // salesman (not a service line, none with a technician); the
    // technician's in the header and on the service lines.
    void setSalesName(const QString &name);
    void setTechnicianName(const QString &name);

    // A line added, changed or removed; the line's discount follows its
    // price (DiscPersen from Disc, or Disc from DiscPersen rounded to a whole
    // amount, halves to even) and every figure is recomputed. A line without
    // item code is not kept.
    void addLine(KitSaleLine line);
    void setLine(int index, KitSaleLine line);
    void removeLine(int index);
    // Lines as stored (a reopened sale): taken as they are, numbered as stored.
    void setLines(std::vector<KitSaleLine> lines);

    void setHeaderAmounts(db::Currency discRp, db::Currency tambahan, double ppn);
    void setPayments(db::Currency tunai, db::Currency voucher, db::Currency card);

    // Every figure from the lines and the header amounts: SubTotal, GtAvg,
    // GtDiskon, Service, PPNRps = SubTotal x PPN / 100, Nilai = SubTotal -
    // DiscRp + Tambahan + PPNRps, Sisa = Nilai - the payments.
    void recompute();

private:
    void settleDiscount(KitSaleLine &line) const;

    bool m_discountPercent = false;
    std::vector<KitSaleLine> m_lines;
};

} // namespace kits
