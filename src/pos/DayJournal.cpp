/*
 * Turns one cashier's sales of one date into ledger rows. write() takes the totals from sums(),
 * has dayJournalLines() spread them over the accounts and leaves the storing to
 * ledger::JournalWriter. isPosted() looks a journal up by the same code, cashier and date that
 * write() files it under, so the two must keep using the same key. The connection is held by
 * reference and must outlive the object.
 */
#include "pos/DayJournal.h"

#include "ledger/RetailDayJournal.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

using namespace Qt::StringLiterals;

namespace pos {

std::vector<ledger::JournalWriter::Line> dayJournalLines(const DayJournalSums &s, const JournalAccounts &a)
{
    // Both lists are matched by position, so their order decides which account gets which amount.
    // With cost 70, gross 100 and discount 10, the debits are 70 + 90 + 10 and the credits 70 +
    // 100, 170 on each side.
    return ledger::retailDayLines({s.cost, s.gross, s.discount},
                                  {a.hpp, a.kas, a.pendapatanDiskon, a.persediaanBarang, a.pendapatanPenjualan});
}

DayJournal::DayJournal(db::Connection &connection, QString retailCode, JournalAccounts accounts, QString userName)
    : m_connection(connection), m_code(std::move(retailCode)), m_accounts(std::move(accounts)), m_userName(std::move(userName))
{
}

DayJournalSums DayJournal::sums(const QDate &date, const QString &cashier) const
{
    // A sale with a journal of its own (the cash desk's) is booked there.
    db::Query q(m_connection,
                u"select coalesce(sum(d.Jml*d.HargaAvg),0) as c, coalesce(sum(d.Jml*d.Harga),0) as h,"
                u" coalesce(sum(d.Jml*d.Disc),0) as d"_s
                    + ledger::retailDaySalesSql() + u" and m.TglJual=:tgl and m.kasir=:kasir"_s);
    q.bind(u"tgl"_s, date);
    q.bind(u"kasir"_s, cashier);
    static const db::Mapping<DayJournalSums> sums({
        {u"c"_s, &DayJournalSums::cost},
        {u"h"_s, &DayJournalSums::gross},
        {u"d"_s, &DayJournalSums::discount},
    });
    // An aggregate without GROUP BY yields one row even when no sale matches, and coalesce turns
    // its NULL sums into 0, so the row is read without an emptiness check.
    q.open();
    return sums.read(q);
}

ledger::JournalWriter::Result DayJournal::write(const QDate &date, const QString &cashier) const
{
    const std::vector<ledger::JournalWriter::Line> lines = dayJournalLines(sums(date, cashier), m_accounts);
    const QString text = description(date, cashier);
    ledger::JournalWriter::Document document{m_code, cashier, date, text, m_userName, true, text};
    const ledger::JournalWriter writer(m_connection);
    // No rows means that all sums are 0: a journal left from an earlier save is then removed
    // instead of being kept with old amounts.
    return writer.write(lines.empty() ? ledger::JournalWriter::Action::DeleteMaster : ledger::JournalWriter::Action::Insert,
                        document, lines);
}

bool DayJournal::isPosted(const QDate &date, const QString &cashier) const
{
    // Without a cashier there is no key to search by, so the answer is false and no query runs.
    if (cashier.isEmpty())
        return false;
    const std::optional<ledger::JournalWriter::Found> found = ledger::JournalWriter(m_connection).find(m_code, cashier, date);
    return found && found->posted;
}

QString DayJournal::description(const QDate &date, const QString &cashier)
{
    return ledger::retailDayDescription(date, cashier);
}

QString DayJournal::postedMessage(const QDate &date, const QString &cashier)
{
    ledger::JournalWriter::Document document;
    document.label = description(date, cashier);
    return ledger::JournalWriter::postedMessage(document);
}

} // namespace pos
