#pragma once

// `TFlistJualGrosir`, "List Jual Grosir": the modal list of stored wholesale
// invoices, a member of the document list (masterdata/DocumentList.h). The
// invoice opens a saved invoice with it; the sales return asks for invoices
// with something left to return, the customer payment for the open invoices
// of one customer, reports for a number:
//
//   wholesale::TFlistJualGrosir list(this);
//   list.HanyaSisa = true;                                  // inputs
//   list.KondisiTambahan = u" KodeCust='C01' and sisa > 0.1"_s;
//   list.showModal();
//   if (!list.NoJualTerpilih.isEmpty()) ...                 // results
//
// The list shows at most 200 invoices, in number order; a click on a column
// title lists them all in that column's order, until the next reload (a
// period change or a key in the search box). Typed text lists the invoices
// whose sort column contains it.

#include "masterdata/DocumentList.h"
#include "platform/db/Currency.h"

#include <QString>

namespace wholesale {

class TFlistJualGrosir : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFlistJualGrosir(QWidget *parent = nullptr);
    ~TFlistJualGrosir() override;

    // Inputs.
    // Only invoices with a quantity not yet returned (Jml - Diretur above 0).
    bool HanyaSisa = false;
    // An extra condition on the invoice header (alias a), without a leading
    // "and"/"where"; written by the calling program, never typed by a user.
    QString KondisiTambahan;

    // Results: an empty NoJualTerpilih means nothing was chosen (Esc in the
    // search box empties it; "Keluar" keeps what it held).
    QString NoJualTerpilih;
    QString TransJualTerpilih;
    db::Currency SisaTerpilih;

protected:
    QStringList conditions() const override;
};

} // namespace wholesale
