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

// "UPDATE <document> a SET a.Sisa=a.Nilai - <allocations> - <returns> WHERE
// <where>;": `where` is a condition on the document (alias a). A payment
// number (a literal) in `withoutPayment` leaves that payment's allocations out
// (a payment being deleted).
QString openAmountStatement(const Settlement &s, const QString &where, const QString &withoutPayment = {});

// "UPDATE <document> a SET a.TglLunas = ... WHERE <where>;" by the rule above;
// `withoutPayment` as for openAmountStatement.
QString paidDateStatement(const Settlement &s, const QString &where, const QString &withoutPayment = {});

} // namespace trade
