/*
 * Works out the prices, minimums and totals of a sales order and builds the SQL that computes the
 * stored order value. priceQuery and pricesOf belong together: the second reads the columns by the
 * aliases the first gives them, and its result feeds linePrice. Totals pass through round4 at each
 * step, so sums stay on four decimals. Apart from RunningSubtotal, which holds its sum between
 * calls, the functions work from their arguments.
 */
#include "wholesale/SalesOrderLines.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Table.h"
#include "platform/report/Format.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace wholesale::salesorder {

double round4(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

QString priceQuery(const db::Connection &connection, const QStringList &codes)
{
    QStringList quoted;
    quoted.reserve(codes.size());
    for (const QString &c : codes)
        quoted << connection.quote(c);
    // IN () with nothing inside is a syntax error in MySQL, so an empty list still gets one
    // literal.
    if (quoted.isEmpty())
        quoted << u"''"_s;
    QString sql = u"SELECT KodeBrg, IFNULL(HargaAvg,0) HargaAvg, IFNULL(HargaGrosir,0) HargaGrosir,"
                  " IFNULL(PersenMinim1,0) PersenMinim,"
                  " IFNULL(HargaGrosir,0) - IFNULL(HargaGrosir,0) * IFNULL(PersenMinim,0) / 100 HargaMinim"_s;
    for (int n = 1; n <= 5; ++n) {
        const QString i = QString::number(n);
        sql += u", IFNULL(HargaGrosir%1,0) HargaGrosir%1, IFNULL(PersenMinim%1,0) PersenMinim%1,"
               " IFNULL(HargaGrosir%1,0) - IFNULL(HargaGrosir%1,0) * IFNULL(PersenMinim1,0) / 100 HargaMinim%1"_s.arg(i);
    }
    sql += u" FROM tm_barang WHERE KodeBrg IN ("_s + quoted.join(u',') + u")"_s;
    return sql;
}

ItemPrices pricesOf(db::Dataset &row)
{
    static const db::Mapping<ItemPrices> item({
        {u"KodeBrg"_s, &ItemPrices::KodeBrg},
        {u"HargaAvg"_s, &ItemPrices::HargaAvg},
    });
    ItemPrices p = item.read(row);
    for (int n = 0; n <= 5; ++n) {
        // The base columns carry no digit: index 0 reads HargaGrosir, index 3 reads HargaGrosir3.
        const QString s = n == 0 ? QString() : QString::number(n);
        p.HargaGrosir[size_t(n)] = row.field(u"HargaGrosir"_s + s).asFloat();
        p.PersenMinim[size_t(n)] = row.field(u"PersenMinim"_s + s).asFloat();
        p.HargaMinim[size_t(n)] = row.field(u"HargaMinim"_s + s).asFloat();
    }
    return p;
}

int priceLevel(const QString &area)
{
    // The loop runs over the digits, not over the text, so the lowest digit present wins: "B31"
    // gives 1, not 3.
    for (int n = 1; n <= 5; ++n)
        if (area.contains(QChar(u'0' + n)))
            return n;
    return 0;
}

LinePrice linePrice(const ItemPrices &item, bool marginControl, const QString &areaCust)
{
    LinePrice p;
    if (!marginControl) {
        p.Harga = item.HargaAvg;
        p.PersenMinim = item.PersenMinim[0];
        p.HargaMinim = item.HargaMinim[0];
        return p;
    }
    const auto level = size_t(priceLevel(areaCust));
    p.Harga = item.HargaGrosir[level];
    p.PersenMinim = item.PersenMinim[level];
    p.HargaMinim = item.HargaMinim[level];
    // A null price column arrives here as 0 too. Only Harga falls back; the percentage and the
    // minimum stay those of the chosen level.
    if (p.Harga == 0) {
        p.minimumNotSet = true;
        p.Harga = item.HargaAvg;
    }
    return p;
}

QString minimumPriceWarning(const QString &customerMutasi, const QString &namaBrg, double harga, double hargaMinim)
{
    if (customerMutasi != u"Tidak" || !(harga < hargaMinim))
        return {};
    return namaBrg + u", Harga Jual Dibawah Harga Minim (Rp. "_s + report::formatValue(hargaMinim, u"#,##0"_s)
        + u") !!"_s;
}

double unitPrice(double price, double fromKonv, double toKonv)
{
    const double from = fromKonv > 0 ? fromKonv : 1;
    const double to = toKonv > 0 ? toKonv : 1;
    // 1200 for 12 base units, restated for 1, gives 1200 / 12 * 1 = 100.
    return round4(price / from * to);
}

int nextLineNumber(const QList<int> &numbers, int counted)
{
    // With 1, 2 and 4 shown and counted 4, the 4 is taken and the result is 5; a count of 0
    // proposes 1.
    const int proposed = std::max(counted, 1);
    if (!numbers.contains(proposed))
        return proposed;
    int highest = 0;
    for (int n : numbers)
        highest = std::max(highest, n);
    return highest + 1;
}

double lineTotal(double jml, double harga, double disc)
{
    return round4(jml * (harga - disc));
}

HeaderTotals headerTotals(double subTotal, double ppn, double discRp, double tambahan)
{
    HeaderTotals t;
    t.SubTotal = round4(subTotal);
    // VAT is taken before discount and addition: 1000 at 11 percent, less 100, plus 50, gives 110
    // VAT and a total of 1060.
    t.PpnRps = round4(t.SubTotal * ppn / 100.0);
    t.Total = round4(t.SubTotal - discRp + tambahan + t.PpnRps);
    return t;
}

double RunningSubtotal::post(bool newLine, double total, double totalX)
{
    // A stored line going from 300 to 250 turns a subtotal of 1000 into 950. The caller must keep
    // the returned value as the next totalX, or the next difference is wrong.
    m_value = round4(m_value + (newLine ? total : total - totalX));
    return total;
}

QStringList storedValueStatements(const QString &quotedNumber)
{
    // The order matters twice. The second statement needs the net sum the first one leaves in
    // Nilai, and MySQL assigns from left to right, so PPNRps must be set before Nilai takes the
    // VAT in. A net 1000 at 11 percent gives 110 and 1110; running the second statement alone
    // again would add VAT twice.
    return {
        u"UPDATE tr_pojual_m a SET a.Nilai=(SELECT IFNULL(SUM(IFNULL(Jml,0) * (IFNULL(Harga,0) - IFNULL(Disc,0))),0)"
        " FROM tr_pojual_d WHERE NoPO=a.NoPO) WHERE a.NoPO="_s + quotedNumber,
        u"UPDATE tr_pojual_m a SET a.PPNRps = (IFNULL(a.PPN,0)/100*a.Nilai), a.Nilai= a.Nilai * (1+ (IFNULL(a.PPN,0)/100))"
        " WHERE a.NoPO="_s + quotedNumber,
    };
}

} // namespace wholesale::salesorder
