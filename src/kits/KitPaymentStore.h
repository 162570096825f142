#pragma once

// The kit payment without widgets: a customer's payment of one or more kit
// sales (the settled invoices, `tr_scrbayarjualrakitan`) with its means of
// payment (`tr_bayarjualrakitan_d`), the arithmetic of its two totals, and
// its save and deletes.
//
// A save asks its question first, before anything is locked (whether a
// payment of mode Edit is stored, which the question names, is read again
// under the lock: a change made meanwhile stops the save). It then sends its
// statements one by one inside db::AutocommitBracket: the customer's row
// locked, the payment date checked against the posting periods (the stored
// date too), the number (BuatNo) of a new payment, the header, the invoice
// rows and the means rows numbered 1..n in screen order (stored rows
// numbered above n removed, so the stored payment is what the screen
// shows), an audit row per means row, the two-row journal (cash
// against the customer's account) through ledger::JournalWriter; then
// "Commit". Each kit sale's open amount follows its invoice rows through the
// database's triggers. A refusal (a posted journal, a journal account)
// rolls back everything; a database error propagates with the server's
// message and the bracket rolls back.

#include "app/DocumentStore.h"
#include "ledger/JournalWriter.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace kits {

// A rate of 0 (or none) counts as 1.
db::Currency kurs(db::Currency rate);

struct KitPaymentInvoice {   // a kit sale settled
    int ItemsBayarJ = 0;
    QString TransJual, NoJual;
    db::Currency Nilai;      // paid on it, in its currency
    db::Currency Sisa;       // its open amount as read (net of this payment's stored row)
    QString Valas;
    db::Currency ExRate;
    std::optional<db::Currency> stored; // the amount stored before this edit (NilaiX)

    db::Currency total() const { return Nilai * kurs(ExRate); }
    // What may be paid on it: its open amount, plus what this payment had
    // stored on it.
    db::Currency limit() const { return Sisa + stored.value_or(db::Currency()); }
};

struct KitPaymentMeans {     // a means of payment
    int ItemDBayarJ = 0;
    QString KodeByr, NoBg, Bank, Trans, NoBukti;
    QDate TglJt;
    db::Currency Nilai;
    QString Valas;
    db::Currency ExRate;

    db::Currency total() const { return Nilai * kurs(ExRate); }
};

struct KitPayment {
    QString NoBayarJ;
    QDate TglBayarJ;
    QString KodeCust, NamaCust, Alamat, Kota, Keterangan;
    std::vector<KitPaymentInvoice> invoices;
    std::vector<KitPaymentMeans> means;

    db::Currency totalInvoices() const;  // SubTotalScr
    db::Currency totalMeans() const;     // SubTotal
    db::Currency selisih() const { return totalInvoices() - totalMeans(); }
};

// "Nilai tidak boleh lebih dari : <limit> ..!" when the amount paid on an
// invoice is above what is open on it; empty otherwise. It only warns.
QString overPaymentWarning(const KitPaymentInvoice &invoice);
// The means row "Insert Pembayaran Otomatis" appends for an invoice row just
// posted: the first payment code, the invoice's amount, currency and rate.
KitPaymentMeans automaticMeans(const KitPaymentInvoice &invoice, const QString &kodeByr);

struct KitPaymentSettings {
    bool editMode = false;   // StatusForm "Edit"
    bool autojurnal = false; // settings file `autojurnal` "Y"
    QString transCode;       // "Trans Bayar Jual Rkt"
    QString kasAccount;      // "AutoJurnal"/"Kas"
    QString userName;
};

// tr_bayarjualrakitan_m (with the customer's name, address and city read
// along), tr_scrbayarjualrakitan (with the sale's open amount read along as
// Sisa) and tr_bayarjualrakitan_d as the kit payment reads and writes them.
const db::RecordTable<KitPayment> &BayarJualRakitanM();
const db::RecordTable<KitPaymentInvoice> &ScrBayarJualRakitan();
const db::RecordTable<KitPaymentMeans> &BayarJualRakitanD();

// The input checks of a save, before anything is sent: outcome Saved when it
// may be saved.
app::DocumentSaveResult checkKitPayment(const KitPayment &payment, bool editMode);

// Saves the payment; a new one gets its number in payment.NoBayarJ, and the
// rows their numbers 1..n.
// A new payment's number is drawn once and kept in `drawn` (the form's,
// for the payment on its screen; none: the save's own) until it is stored:
// a save again of a payment whose first save's outcome was not known finds
// it stored and says so (app::savedBefore), or stores it with that number.
app::DocumentSaveResult saveKitPayment(db::Connection &connection, KitPayment &payment,
                                       const KitPaymentSettings &settings, const app::Confirm &confirm,
                                       app::DrawnNumber *drawn = nullptr);

// The stored payment with its customer, invoice rows (each with its sale's
// open amount) and means rows; none when there is no such payment.
std::optional<KitPayment> loadKitPayment(db::Connection &connection, const QString &number);

// The deletes of mode Edit, each with the posted-journal check and the
// payment date's posting period before its questions and again in its one
// bracket, after the questions:
// a means row (the journal follows the means left); when the payment has no
// stored means row, the whole payment;
app::DocumentDeleteResult deleteKitPaymentMeans(db::Connection &connection, const QString &number, int item,
                                                const KitPaymentSettings &settings, const app::Confirm &confirm);
// an invoice row (the journal follows);
app::DocumentDeleteResult deleteKitPaymentInvoice(db::Connection &connection, const QString &number, int item,
                                                  const KitPaymentSettings &settings, const app::Confirm &confirm);
// "Hapus Semua": its three questions, then what their answers chose: the
// means rows, the invoice rows, the header with whatever rows are left and
// the journal.
app::DocumentDeleteResult deleteKitPaymentAll(db::Connection &connection, const QString &number,
                                              const KitPaymentSettings &settings, const app::Confirm &confirm);

// The payment's journal document and rows (cash debit, customer credit, both
// the means total).
ledger::JournalWriter::Document kitPaymentJournalDocument(const KitPayment &payment, const KitPaymentSettings &s);

} // namespace kits
