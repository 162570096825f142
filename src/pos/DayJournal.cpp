#include "pos/DayJournal.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

using namespace Qt::StringLiterals;

namespace pos {

std::vector<ledger::JournalWriter::Line> dayJournalLines(const DayJournalSums &s, const JournalAccounts &a)
{
    struct Row {
        QString account;
        QString setting;
        db::Currency amount;
        bool debit;
    };
    // The line prices are gross and the discounts are given apart, so the
    // cash received is the gross less the discounts and the revenue is
    // credited gross.
    const Row rows[] = {
        {a.hpp, u"Hpp"_s, s.cost, true},
        {a.kas, u"Kas"_s, s.gross - s.discount, true},
        {a.pendapatanDiskon, u"PendapatanDiskon"_s, s.discount, true},
        {a.persediaanBarang, u"PersediaanBarang"_s, s.cost, false},
        {a.pendapatanPenjualan, u"PendapatanPenjualan"_s, s.gross, false},
    };
    const db::Currency zero;
    std::vector<ledger::JournalWriter::Line> lines;
    for (const Row &r : rows) {
        if (r.amount == zero)
            continue;
        const bool debit = r.amount > zero ? r.debit : !r.debit;
        const db::Currency amount = r.amount > zero ? r.amount : -r.amount;
        lines.push_back({r.account, debit ? amount : zero, debit ? zero : amount, r.setting});
    }
    return lines;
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
                u" coalesce(sum(d.Jml*d.Disc),0) as d"
                u" from tr_jualr_m m join tr_jualr_d d on d.TransRetail=m.TransRetail and d.NoJualR=m.NoJualR"
                u" where m.TglJual=:tgl and m.kasir=:kasir and m.TglBatal is null"
                u" and not exists (select 1 from tjurnal_m j where j.Jns_jurnal='JK'"
                u" and j.Sandi_Trans_Id=m.TransRetail and j.Nobukti_Rtl=m.NoJualR)"_s);
    q.bind(u"tgl"_s, date);
    q.bind(u"kasir"_s, cashier);
    q.open();
    DayJournalSums s;
    s.cost = q.field(u"c"_s).asCurrency();
    s.gross = q.field(u"h"_s).asCurrency();
    s.discount = q.field(u"d"_s).asCurrency();
    return s;
}

ledger::JournalWriter::Result DayJournal::write(const QDate &date, const QString &cashier) const
{
    const std::vector<ledger::JournalWriter::Line> lines = dayJournalLines(sums(date, cashier), m_accounts);
    const QString text = description(date, cashier);
    ledger::JournalWriter::Document document{m_code, cashier, date, text, m_userName, true, text};
    const ledger::JournalWriter writer(m_connection);
    return writer.write(lines.empty() ? ledger::JournalWriter::Action::DeleteMaster : ledger::JournalWriter::Action::Insert,
                        document, lines);
}

bool DayJournal::isPosted(const QDate &date, const QString &cashier) const
{
    if (cashier.isEmpty())
        return false;
    const std::optional<ledger::JournalWriter::Found> found = ledger::JournalWriter(m_connection).find(m_code, cashier, date);
    return found && found->posted;
}

QString DayJournal::description(const QDate &date, const QString &cashier)
{
    return u"Penjualan Retail Tanggal: "_s + report::formatValue(QVariant(date), u"dd mmm yyyy"_s) + u", Kasir: "_s
           + cashier;
}

QString DayJournal::postedMessage(const QDate &date, const QString &cashier)
{
    ledger::JournalWriter::Document document;
    document.label = description(date, cashier);
    return ledger::JournalWriter::postedMessage(document);
}

} // namespace pos
