#pragma once

// The pick list of a customer's payments, the same for every kind of sale
// paid (the wholesale invoices' `TFlistBayarJ`, the kit sales'
// `TFlistBayarJRakitan`): one row per payment with its customer (a payment
// whose customer is missing is not listed) and, below, the means of the
// current one. The caller sets what differs (the period it opens on, the
// search, a row limit).

#include "masterdata/DocumentList.h"

namespace trade {

// `header` and `means`: the payment's tables (tr_bayarjual_m, tr_bayarjual_d).
masterdata::DocumentListDescription customerPaymentList(const QString &objectName, const QString &caption,
                                                        const QString &header, const QString &means);

} // namespace trade
