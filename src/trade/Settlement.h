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
};

// The wholesale invoice's.
const Settlement &invoiceSettlement();

// The documents the two statements below recompute: a condition on the
// document (alias a), and a table joined to it that picks them. A payment's
// documents are joined from its allocations rather than asked for with
// "IN (SELECT ...)": the server runs such a condition of an UPDATE once per
// document of the whole table, so the save would grow with the branch.
struct SettledDocuments {
    QString join;  // "JOIN ... ON ...=a.<document number>", or empty
    QString where; // "1" when the join alone picks them
};

// The documents the payment `payment` (a literal) allocates something to.
SettledDocuments allocatedDocuments(const Settlement &s, const QString &payment);

// "UPDATE <document> a SET a.Sisa=a.Nilai - <allocations> - <returns> WHERE
// <where>;": `where` is a condition on the document (alias a). A payment
// number (a literal) in `withoutPayment` leaves that payment's allocations out
// (a payment being deleted).
QString openAmountStatement(const Settlement &s, const SettledDocuments &documents, const QString &withoutPayment = {});
QString openAmountStatement(const Settlement &s, const QString &where, const QString &withoutPayment = {});

// "UPDATE <document> a SET a.TglLunas = ... WHERE <where>;" by the rule above;
// `withoutPayment` as for openAmountStatement.
QString paidDateStatement(const Settlement &s, const SettledDocuments &documents, const QString &withoutPayment = {});
QString paidDateStatement(const Settlement &s, const QString &where, const QString &withoutPayment = {});

// The two statements for one document (`number`, a literal), its
// allocations and returns read first by plain SELECT ... INTO, which takes
// no lock: a subquery of an UPDATE locks the document's range of returns
// and allocations and the gap after it, where another desk's new return or
// payment of the next document goes, and the two saves would deadlock.
// Every save that writes a document's allocations or returns takes the
// document's partner first, before it reads anything, so what it reads is
// current.
QStringList openAmountStatements(const Settlement &s, const QString &number);
QStringList paidDateStatements(const Settlement &s, const QString &number);

} // namespace trade
