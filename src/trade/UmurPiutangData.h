#pragma once

// The open amounts behind both ageing reports, without widgets: per partner
// and document, the document's value less its returns and settlements dated
// on or before a cut-off. One design serves the receivables (invoices of a
// customer) and the payables (purchases of a supplier): the tables, columns
// and counting rules of a side are data (AgeingSide).

#include <QString>
#include <QStringList>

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
    // What settled the document (alias `d`) by its own partner's returns and
    // payments, not cancelled, whatever their date, as the document keeps it
    // (empty: the side keeps none, and every return and settlement up to the
    // cut-off is read). With it, a cut-off reads only the returns and
    // payments dated or cancelled after it, besides those that name no
    // document of their partner.
    QString keptSettled;
    // Columns of the document each open row carries under their own names
    // (the dates, the salesman, the division), so that no reader joins the
    // documents again.
    QStringList carried;
    // Where the returns and the settlement lines keep whether they name a
    // document of their own partner (1; 0 or NULL: none, or not counted),
    // the column: then only the rows not marked are looked up one by one
    // for those that name no document of their partner. Kept with
    // keptSettled, by the same saves.
    QString keptNamed;
};

// The customers' side: what the receivable caches count (the database's
// customer recount), dated up to the cut-off, less the documents cancelled
// by then.
const AgeingSide &customerAgeing();

// What a report reads from the open amounts: its select list and joins over
// alias `p` (Partner, Trans, NoDok, Nilai and the side's carried columns),
// and its conditions ("" or " AND ..."), applied to every row.
struct OpenAmountsQuery {
    QString columns;
    QString joins;
    QString where;
};

// The open amount of each (partner, document) at the cut-off, each return
// and settlement counted for the partner of its own document; bound value
// :Batas (the day after the cut-off). A pair whose amount lies strictly
// between -1 and 1 is settled and left out. The rows come in no order.
//
// A standing document of the partner is read once with the sums of what
// returned and settled it (grouped per document beforehand); returns and
// settlements that name no standing document of their partner (another
// partner's, a cancelled or later one, or none) form rows of their own,
// carrying the named document's columns where it exists.
QString openAmountsSql(const AgeingSide &side, const OpenAmountsQuery &query);

// A join of alias `k` whose column Urut ranks the partner's name in the
// server's collation (NULL or 0 for no name: "IFNULL(k.Urut, 0)"), so that
// a reader can order a long list by name on the client, where a sort of the
// wide rows on the server costs more than the statement itself.
QString nameRankJoin(const QString &partners, const QString &code, const QString &name, const QString &partnerColumn);

} // namespace trade
