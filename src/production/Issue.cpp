/*
 * Works out the money of a raw-material issue from values alone, without a database. A line starts
 * in lineOfItem, is re-priced by applyUnit when its unit changes, and gets its discount and totals
 * in postLine; issueFigures then adds up the lines' cost and applies the charges. Both the line's
 * TotalAvg and the issue's subtotal come from totalAvg(), so they agree.
 */
#include "production/Issue.h"

#include "trade/BayarJualRetail.h"
#include "trade/ItemUnits.h"
#include "trade/LineValues.h"

using namespace Qt::StringLiterals;

namespace production {

db::Currency IssueLine::totalAvg() const
{
    return HargaAvg * Jml;
}

bool IssueLine::isStoredOf(const QString &number) const
{
    return !number.isEmpty() && TransRetail == kIssueCode && NoJualR == number && Itembb > 0;
}

IssueFigures issueFigures(const std::vector<IssueLine> &lines, const IssueCharges &charges)
{
    // The payment dialog's arithmetic, so that the value it shows is the one saved.
    trade::Pembayaran p;
    for (const IssueLine &l : lines)
        p.subTotal += l.totalAvg();
    p.discRp = charges.DiscRp;
    p.tambahan = charges.Tambahan;
    p.ppn = charges.PPN;
    return {p.subTotal, p.ppnRps(), p.nilai()};
}

IssueLine lineOfItem(const trade::ItemUnits &item)
{
    IssueLine l;
    l.KodeBrg = item.kodeBrg;
    l.NamaBrg = item.namaBrg.left(50);
    l.JenisBrg = item.jenisBrg;
    l.Satuan = item.satuan[0];
    l.KodeGd = item.kodeGdJual;
    l.HargaAvg = item.hargaAvg[0];
    l.Harga = item.hargaAvg[0];
    l.Jml = 1;
    l.Konv = 1;
    return l;
}

std::optional<QString> applyUnit(IssueLine &line, const trade::ItemUnits &item)
{
    const trade::UnitPrice p = trade::unitRule(item, line.Satuan, false, line.Harga, line.HargaAvg);
    // The rule's answer is written before the match is tested, so the returned text is a warning
    // about a line already changed, not a refusal.
    line.Harga = p.harga;
    line.HargaAvg = p.hargaAvg;
    line.Konv = p.konv;
    if (!p.matched)
        return u"Satuan Belum ada "_s;
    return std::nullopt;
}

std::optional<QString> postLine(IssueLine &line, bool discountInPercent)
{
    if (line.Konv == 0)
        return u"Konversi satuan "_s + line.Satuan + u" di Master Barang belum diisi"_s;
    const trade::LineDiscount d = trade::lineDiscount(line.Harga, line.Disc, line.DiscPersen, discountInPercent);
    line.Disc = d.disc;
    line.DiscPersen = d.discPersen;
    // Harga 1,000, Disc 100 and Jml 3 give Total 2,700; with HargaAvg 800, TotalAvg is 2,400. Disc
    // must be settled first, as Total uses it.
    line.Total = (line.Harga - line.Disc) * line.Jml;
    line.TotalAvg = line.totalAvg();
    return std::nullopt;
}

QString stockRefusalText(const IssueLine &line)
{
    return u"Stock Kode Barang : "_s + line.KodeBrg + u", Di Gudang : "_s + line.KodeGd + u", Tidak Mencukupi ..!"_s;
}

} // namespace production
