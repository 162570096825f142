#pragma once

// The open amounts behind both ageing reports, without widgets: per partner
// and document, the document's value less its returns and settlements dated
// on or before a cut-off. One design serves the receivables (invoices of a
// customer) and the payables (purchases of a supplier): the tables, columns
// and counting rules of a side are data (AgeingSide).

#include <QString>

namespace trade {

struct AgeingSide {
    // The document and its partner.
    QString table;          // "tr_jual_m"
    QString codeField;      // "TransJual"
    QString numberField;    // "NoJual"
    QString dateField;      // "TglJual"
    QString partnerField;   // "KodeCust"
    // The document's value as SQL on alias `d`: what the document itself
    // did not settle.
    QString value;
    // Returns naming the document by number (and code when they carry one).
    QString returnTable;     // "tr_retjual_m"
    QString returnDate;      // "TglRetJ"
    QString returnCodeField; // "TransJual", the returned document's code on the return
    // Payments: the header and its settlement lines.
    QString paymentTable;     // "tr_bayarjual_m"
    QString paymentKey;       // "NoBayarJ"
    QString paymentDate;      // "TglBayarJ"
    QString settlementTable;  // "tr_scrbayarjual"
    // Amounts times the exchange rate of their own row (0 or none counts 1).
    bool atRate = false;
    // Cancelled documents (stk_IsBatal) count as the partner balance counts
    // them (the customers' receivable ignores cancellations); otherwise a
    // document cancelled on or before the cut-off drops out.
    bool countCancelled = false;
};

// The customers' side: what the receivable caches count (the database's
// customer recount), dated up to the cut-off, less the documents cancelled
// by then.
const AgeingSide &customerAgeing();

// SELECT Partner, Trans, NoDok, Nilai: the open amount of each (partner,
// document) at the cut-off, each return and settlement counted for the
// partner of its own document; bound value :Batas (the day after the
// cut-off). A pair whose amount lies strictly between -1 and 1 is settled
// and left out.
QString openAmountsSql(const AgeingSide &side);

} // namespace trade
