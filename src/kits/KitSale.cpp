/*
 * Keeps the figures of a kit sale in step with its lines while the sale is being entered. Lines
 * come from a recipe, an order, a single item or a stored sale; the methods that alter lines,
 * amounts or payments end in recompute(), which rebuilds the sums in the header from scratch. A
 * line that is entered or expanded has its discount settled first. The header is public, so a
 * direct write to one of its amounts needs a recompute() afterwards.
 */
#include "kits/KitSale.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kits {

bool KitSaleLine::isService() const
{
    return JenisBrg.compare(u"Service"_s, Qt::CaseInsensitive) == 0;
}

db::Currency KitSaleLine::total() const
{
    return (Harga - Disc) * Jml;
}

db::Currency KitSaleLine::totalAvg() const
{
    return HargaAvg * Jml;
}

db::Currency KitSaleLine::totalDiskon() const
{
    return Disc * Jml;
}

double factorOf(const trade::ItemUnits &item, const QString &unit)
{
    const trade::UnitPrice p = trade::unitRule(item, unit, true, {}, {});
    return p.matched ? p.konv : 0;
}

KitSaleLine lineOfItem(const trade::ItemUnits &item, int unit, bool hargaGrosir, const QString &sales,
                       const QString &teknisi)
{
    KitSaleLine l;
    l.KodeBrg = item.kodeBrg;
    l.NamaBrg = item.namaBrg;
    l.KodeGd = item.kodeGdJual;
    l.JenisBrg = item.jenisBrg;
    l.Jml = 1;
    const QString name = item.satuan[std::clamp(unit, 0, 3)];
    const trade::UnitPrice p = trade::unitRule(item, name, hargaGrosir, {}, {});
    l.Satuan = name;
    l.Harga = p.harga;
    // An unmatched unit gets factor 1, so the cost below stays at the base average.
    l.Konv = p.matched ? p.konv : 1;
    l.HargaAvg = item.hargaAvg[0] * l.Konv;
    if (l.isService())
        l.Teknisi = teknisi;
    else
        l.Sales = sales;
    return l;
}

bool changeUnit(KitSaleLine &line, const trade::ItemUnits &item, const QString &unit)
{
    const trade::UnitPrice p = trade::unitRuleChosen(item, unit, line.Harga, line.HargaAvg);
    // The check comes before the first write, so a failed change leaves the line whole. Disc is
    // not touched here; it follows the new price when the line passes through setLine().
    if (!p.matched || p.konv <= 0)
        return false;
    line.Satuan = unit;
    line.Harga = p.harga;
    line.Konv = p.konv;
    line.HargaAvg = item.hargaAvg[0] * p.konv;
    return true;
}

void KitSale::expandRecipe(const QString &kode, const QString &nama, const std::vector<RecipeLine> &recipe,
                           const QString &sales, const QString &teknisi)
{
    header.KodeRakitan = kode;
    header.NamaRakitan = nama;
    header.NoPO.clear();
    m_lines.clear();
    // The count is raised to at least 1 for this expansion: with 3 kits a component of 2 per kit
    // gets 6, with 0 kits it gets 2.
    const int count = std::max(header.JmlRakitan, 1);
    for (const RecipeLine &r : recipe) {
        KitSaleLine l;
        l.ItemJual = r.ItemRakitan;
        l.KodeBrg = r.KodeBrg;
        l.NamaBrg = r.NamaBrg;
        l.Satuan = r.Satuan;
        l.KodeGd = r.KodeGd;
        l.JenisBrg = r.JenisBrg;
        l.Harga = r.Harga;
        l.Disc = r.Disc;
        l.HargaAvg = r.HargaAvg;
        l.Konv = r.Konv;
        l.JmlResep = r.Jml;
        l.Jml = r.Jml * count;
        if (l.isService())
            l.Teknisi = teknisi;
        else
            l.Sales = sales;
        if (l.KodeBrg.isEmpty())
            continue;
        settleDiscount(l);
        m_lines.push_back(std::move(l));
    }
    recompute();
}

void KitSale::expandOrder(const KitOrder &order, const QString &sales, const QString &teknisi)
{
    KitSaleHeader &h = header;
    h.NoPO = order.NoPO;
    h.KodeCust = order.KodeCust;
    h.NamaCust = order.NamaCust;
    h.Alamat = order.Alamat;
    h.Kota = order.Kota;
    h.KodeRakitan = order.KodeRakitan;
    h.NamaRakitan = order.NamaRakitan;
    h.Valas = order.Valas;
    h.ExRate = order.ExRate;
    h.Keterangan = order.Keterangan;
    h.PPN = order.PPN;
    h.Tambahan = order.Tambahan;
    h.DiscRp = order.DiscRp;
    h.JmlRakitan = std::max(order.Sisa, 1);
    m_lines.clear();
    for (KitSaleLine l : order.lines) {
        if (l.isService())
            l.Teknisi = teknisi;
        else
            l.Sales = sales;
        // The quantity stays as the order gives it, already the open amount; multiplying by the
        // kit count here would count the kits twice.
        settleDiscount(l);
        m_lines.push_back(std::move(l));
    }
    recompute();
}

void KitSale::setSalesName(const QString &name)
{
    header.Sales = name;
    for (KitSaleLine &l : m_lines)
        if (!l.isService() && l.Teknisi.isEmpty())
            l.Sales = name;
}

void KitSale::setTechnicianName(const QString &name)
{
    header.Teknisi = name;
    for (KitSaleLine &l : m_lines)
        if (l.isService())
            l.Teknisi = name;
}

void KitSale::setKitCount(int count)
{
    // A negative count passes on from here and is refused by checkSale(). Lines without a recipe
    // quantity keep the quantity they have.
    header.JmlRakitan = count == 0 ? 1 : count;
    for (KitSaleLine &l : m_lines)
        if (l.JmlResep != 0)
            l.Jml = l.JmlResep * header.JmlRakitan;
    recompute();
}

void KitSale::settleDiscount(KitSaleLine &l) const
{
    // In percent mode 5 percent of 50 is 2.5 and rounds to 2. In amount mode 125 off 1250 gives 10
    // percent; at price zero the percent is left alone, as there is nothing to divide by.
    if (m_discountPercent)
        l.Disc = (l.Harga * (l.DiscPersen / 100)).rounded(0, db::RoundMode::HalfEven);
    else if (!l.Harga.isZero())
        l.DiscPersen = double(l.Disc.ratio(l.Harga) * 100);
}

void KitSale::addLine(KitSaleLine line)
{
    if (line.KodeBrg.trimmed().isEmpty())
        return;
    settleDiscount(line);
    if (line.ItemJual == 0)
        line.ItemJual = int(m_lines.size()) + 1;
    m_lines.push_back(std::move(line));
    recompute();
}

void KitSale::setLine(int index, KitSaleLine line)
{
    if (index < 0 || index >= int(m_lines.size()))
        return;
    if (line.KodeBrg.trimmed().isEmpty()) {
        removeLine(index);
        return;
    }
    settleDiscount(line);
    m_lines[std::size_t(index)] = std::move(line);
    recompute();
}

void KitSale::removeLine(int index)
{
    if (index < 0 || index >= int(m_lines.size()))
        return;
    m_lines.erase(m_lines.begin() + index);
    recompute();
}

void KitSale::setLines(std::vector<KitSaleLine> lines)
{
    // Discounts are not settled here, so a stored pair of Disc and DiscPersen is kept even if this
    // sale's discount mode differs.
    m_lines = std::move(lines);
    recompute();
}

void KitSale::setHeaderAmounts(db::Currency discRp, db::Currency tambahan, double ppn)
{
    header.DiscRp = discRp;
    header.Tambahan = tambahan;
    header.PPN = ppn;
    recompute();
}

void KitSale::setPayments(db::Currency tunai, db::Currency voucher, db::Currency card)
{
    header.BayarTunai = tunai;
    header.BayarVoucher = voucher;
    header.BayarCard = card;
    recompute();
}

void KitSale::recompute()
{
    KitSaleHeader &h = header;
    h.SubTotal = h.GtAvg = h.GtDiskon = h.Service = {};
    for (const KitSaleLine &l : m_lines) {
        h.SubTotal += l.total();
        h.GtAvg += l.totalAvg();
        h.GtDiskon += l.totalDiskon();
        if (l.isService())
            h.Service += l.total();
    }
    // VAT is taken on the subtotal before the header discount. SubTotal 1000 with PPN 10, DiscRp
    // 50 and Tambahan 20 gives PPNRps 100 and Nilai 1070; payments of 500 leave Sisa 570, and
    // payments above Nilai make it negative.
    h.PPNRps = h.SubTotal * (h.PPN / 100);
    h.Nilai = h.SubTotal - h.DiscRp + h.Tambahan + h.PPNRps;
    h.Sisa = h.Nilai - h.BayarTunai - h.BayarVoucher - h.BayarCard;
}

} // namespace kits
