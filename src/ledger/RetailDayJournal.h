#pragma once

// The retail day journal's rows: one journal per sale date and cashier of
// the cash sales that carry no journal of their own, as the supermarket
// checkout writes it after each sale and the journal rebuild writes it over
// a range. Both take their rows from here, so a rebuilt day equals the
// journal the checkout wrote.

#include "ledger/JournalWriter.h"
#include "platform/db/Currency.h"

#include <QDate>
#include <QString>

#include <initializer_list>
#include <vector>

namespace ledger {

// The sums over the cashier's sales of a date.
struct RetailDaySums {
    db::Currency cost;      // C: sum of Jml x HargaAvg
    db::Currency gross;     // H: sum of Jml x Harga
    db::Currency discount;  // D: sum of Jml x Disc
};

// The "AutoJurnal" accounts of the rows.
struct RetailDayAccounts {
    QString hpp;
    QString kas;
    QString pendapatanDiskon;
    QString persediaanBarang;
    QString pendapatanPenjualan;
};

// One amount of a journal and the side it goes to while it is positive.
struct SidedAmount {
    QString account;
    QString setting;       // the "AutoJurnal" subgroup the account comes from
    db::Currency amount;
    bool debit = true;
};
// The rows of the amounts in their order: an amount of 0 is dropped, a
// negative one goes to the other side.
std::vector<JournalWriter::Line> sidedLines(std::initializer_list<SidedAmount> amounts);

// The journal rows of the sums, those with an amount only, numbered in this
// order: cost of goods (debit), cash received H - D (debit), discounts
// (debit), stock (credit), revenue gross H (credit). A negative amount goes
// to the other side. Debits equal credits: C + H.
std::vector<JournalWriter::Line> retailDayLines(const RetailDaySums &sums, const RetailDayAccounts &accounts);

// The sales lines that count, as the FROM and WHERE of a statement over
// tr_jualr_m m and tr_jualr_d d: cancelled sales and sales with a journal of
// their own (the cash desk's per-sale journal) left out. The caller adds
// its date and cashier conditions with AND.
QString retailDaySalesSql();

// "Penjualan Retail Tanggal: <dd mmm yyyy>, Kasir: <cashier>"
QString retailDayDescription(const QDate &date, const QString &cashier);

} // namespace ledger
