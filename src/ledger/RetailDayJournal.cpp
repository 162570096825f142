/*
 * Turns the summed retail sales of a cashier's day into balanced journal rows, and supplies the
 * SQL fragment and description that go with them. retailDayLines() fixes accounts, sides and
 * order, and sidedLines() settles zero and negative amounts.
 */
#include "ledger/RetailDayJournal.h"

#include "platform/report/Format.h"

using namespace Qt::StringLiterals;

namespace ledger {

std::vector<JournalWriter::Line> sidedLines(std::initializer_list<SidedAmount> amounts)
{
    const db::Currency zero;
    std::vector<JournalWriter::Line> lines;
    for (const SidedAmount &r : amounts) {
        if (r.amount == zero)
            continue;
        // A row carries a positive amount on one side: -500 meant for debit becomes 500 in credit.
        const bool debit = r.amount > zero ? r.debit : !r.debit;
        const db::Currency amount = r.amount > zero ? r.amount : -r.amount;
        lines.push_back({r.account, debit ? amount : zero, debit ? zero : amount, r.setting});
    }
    return lines;
}

std::vector<JournalWriter::Line> retailDayLines(const RetailDaySums &s, const RetailDayAccounts &a)
{
    // The line prices are gross and the discounts are given apart, so the
    // cash received is the gross less the discounts and the revenue is
    // credited gross.
    return sidedLines({
        {a.hpp, u"Hpp"_s, s.cost, true},
        {a.kas, u"Kas"_s, s.gross - s.discount, true},
        {a.pendapatanDiskon, u"PendapatanDiskon"_s, s.discount, true},
        {a.persediaanBarang, u"PersediaanBarang"_s, s.cost, false},
        {a.pendapatanPenjualan, u"PendapatanPenjualan"_s, s.gross, false},
    });
}

QString retailDaySalesSql()
{
    // Starts with a space so that it can follow a select list directly. The detail rows are joined
    // on both TransRetail and NoJualR.
    return u" from tr_jualr_m m join tr_jualr_d d on d.TransRetail=m.TransRetail and d.NoJualR=m.NoJualR"
           u" where m.TglBatal is null"
           u" and not exists (select 1 from tjurnal_m j where j.Jns_jurnal='JK'"
           u" and j.Sandi_Trans_Id=m.TransRetail and j.Nobukti_Rtl=m.NoJualR)"_s;
}

QString retailDayDescription(const QDate &date, const QString &cashier)
{
    return u"Penjualan Retail Tanggal: "_s + report::formatValue(QVariant(date), u"dd mmm yyyy"_s) + u", Kasir: "_s
           + cashier;
}

} // namespace ledger
