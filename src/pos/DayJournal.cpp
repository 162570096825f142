#include "pos/DayJournal.h"

namespace pos {

std::vector<app::JournalWriter::Line> dayJournalLines(const DayJournalSums &, const JournalAccounts &)
{
    return {};
}

DayJournal::DayJournal(db::Connection &connection, QString retailCode, JournalAccounts accounts, QString userName)
    : m_connection(connection), m_code(std::move(retailCode)), m_accounts(std::move(accounts)), m_userName(std::move(userName))
{
}

DayJournalSums DayJournal::sums(const QDate &, const QString &) const { return {}; }
app::JournalWriter::Result DayJournal::write(const QDate &, const QString &) const { return app::JournalWriter::Written; }
bool DayJournal::isPosted(const QDate &, const QString &) const { return false; }
QString DayJournal::description(const QDate &, const QString &) { return {}; }
QString DayJournal::postedMessage(const QDate &, const QString &) { return {}; }

} // namespace pos
