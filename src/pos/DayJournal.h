#pragma once

// The supermarket checkout's automatic journal: one journal per sale date and
// cashier instead of one per sale, recomputed from the sums of the cashier's
// sales of that date each time the checkout saves a sale or removes a sale or
// one of its lines. Written inside the save's open transaction with the
// client journal writer:
//
//   pos::DayJournal journal(connection, retailCode, accounts, userName);
//   if (journal.write(saleDate, cashier) == ledger::JournalWriter::Posted) {
//       transaction rolls back;
//       ui::Dialogs::warning(pos::DayJournal::postedMessage(saleDate, cashier));
//   }
//
// The caller writes it only when the settings-file switches `autojurnal` and
// `AutojurnalSwalayan` are both "Y"; `isPosted` (checked before a save, with
// the cashier stored with the sale) only when `autojurnal` is "Y".
//
// The journal is found by its kind "JK", the retail transaction code in
// `Sandi_Trans_Id`, the cashier in `Nobukti_Rtl` and the sale date in
// `Tgl_validasi`. The sums leave out cancelled sales (`TglBatal` set) and
// sales that carry a journal of their own (the cash desk's per-sale journal),
// so that no sale reaches the books twice. A date whose sums are all 0 keeps
// no journal. A posted journal is never touched.

#include "ledger/JournalWriter.h"
#include "platform/db/Currency.h"
#include "pos/SaleLines.h"

#include <QDate>
#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace pos {

// The sums over the cashier's sales of a date.
struct DayJournalSums {
    db::Currency cost;      // C: sum of Jml x HargaAvg
    db::Currency gross;     // H: sum of Jml x Harga
    db::Currency discount;  // D: sum of Jml x Disc
};

// The journal rows of the sums, those with an amount only, numbered in this
// order: cost of goods (debit), cash received H - D (debit), discounts
// (debit), stock (credit), revenue gross H (credit). A negative amount goes
// to the other side. Debits equal credits: C + H.
std::vector<ledger::JournalWriter::Line> dayJournalLines(const DayJournalSums &sums, const JournalAccounts &accounts);

class DayJournal {
public:
    DayJournal(db::Connection &connection, QString retailCode, JournalAccounts accounts, QString userName);

    // The sums of the cashier's sales of the date (see above).
    DayJournalSums sums(const QDate &date, const QString &cashier) const;

    // Recomputes and writes the journal of the date and cashier: inserted,
    // rewritten to the new rows, or removed when the sums are all 0.
    // Posted when the journal is posted: nothing is written, the caller
    // rolls back and warns with postedMessage(). An "AutoJurnal" account
    // missing from the chart of the sale's year throws
    // ledger::JournalWriter::Refusal (the caller rolls back and shows it).
    // A sale edited away from its date or cashier needs the journal of the
    // old date and cashier written as well.
    ledger::JournalWriter::Result write(const QDate &date, const QString &cashier) const;

    // True when the journal of the date and cashier exists and is posted.
    bool isPosted(const QDate &date, const QString &cashier) const;

    // "Penjualan Retail Tanggal: <dd mmm yyyy>, Kasir: <cashier>"
    static QString description(const QDate &date, const QString &cashier);
    // description() + ", di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"
    static QString postedMessage(const QDate &date, const QString &cashier);

private:
    db::Connection &m_connection;
    QString m_code;
    JournalAccounts m_accounts;
    QString m_userName;
};

} // namespace pos
