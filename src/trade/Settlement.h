#pragma once

// What settles a document on credit: the payments allocated to it and the
// returns taken from it. The sales invoice and the purchase are settled the
// same way, so the tables and columns are data (`Settlement`), and the two
// statements every settling document runs after it changed (the open amount
// and the paid date) are written once here for both.
//
// The paid date follows one rule wherever an open amount is recomputed: an
// open amount below 2 is paid, on the latest date of the payments that
// allocated something to the document, or, when none did, of its returns;
// 2 or more is open (no date).

#include <QString>
#include <QStringList>

namespace trade {

struct Settlement {
    // The settled document.
    QString documentTable;   // "tr_jual_m"
    QString documentNumber;  // "NoJual"
    // The payments: their allocations to documents and their headers.
    QString allocationTable; // "tr_scrbayarjual"
    QString paymentTable;    // "tr_bayarjual_m"
    QString paymentNumber;   // "NoBayarJ"
    QString paymentDate;     // "TglBayarJ"
    // The returns.
    QString returnTable;     // "tr_retjual_m"
    QString returnDate;      // "TglRetJ"
    // Whether the document keeps a paid date (TglLunas).
    bool paidDate = true;
    // The column where the document keeps what settled it by its own
    // partner's returns and payments (empty: it keeps none; the rule is the
    // view tr_jual_dilunasi's), and the document's code and partner columns,
    // which the returns and the payments' headers and allocations carry under
    // the same names.
    QString keptSettled;   // "Dilunasi"
    // Where the allocations and returns keep whether they name a document of
    // their own partner (1 or 0; the rule is mtr_NotaSendiri's): a
    // payment's save marks its allocations (empty: none kept).
    QString keptNamed;     // "NotaSendiri"
    QString documentCode;  // "TransJual"
    QString partner;       // "KodeCust"
};

// The wholesale invoice's.
const Settlement &invoiceSettlement();

// The open amount and (where the document keeps one) the paid date of every
// document the payment `payment` (a literal) allocates something to, by the
// rule above, and what settled them where they keep it, in one UPDATE: the
// documents' allocations and returns are summed once, grouped per
// document, and the paid date is worked out from the same sums, so the
// documents are read and written once. A payment
// number in `withoutPayment` leaves that payment's allocations out (a payment
// being deleted).
QString paymentSettlementStatement(const Settlement &s, const QString &payment, const QString &withoutPayment = {});

// A payment's save marks each of its allocations (`payment`, a literal) by
// whether it names a document of the payment's partner (`partner`, a
// literal), where they keep the mark (`keptNamed`; else empty).
QString paymentMarksStatement(const Settlement &s, const QString &payment, const QString &partner);

// The two statements for one document (`number`, a literal), its
// allocations and returns read first by plain SELECT ... INTO, which takes
// no lock: a subquery of an UPDATE locks the document's range of returns
// and allocations and the gap after it, where another desk's new return or
// payment of the next document goes, and the two saves would deadlock.
// Every save that writes a document's allocations or returns takes the
// document's partner first, before it reads anything, so what it reads is
// current.
// Where the document keeps what settled it, the statements also count that
// again for the documents of the number (mtr_HitungDilunasi, which reads
// without locks too).
QStringList openAmountStatements(const Settlement &s, const QString &number);
QStringList paidDateStatements(const Settlement &s, const QString &number);

} // namespace trade
