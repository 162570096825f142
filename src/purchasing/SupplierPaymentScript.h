#pragma once

// The supplier side of the payment design (trade/PaymentScript.h): money
// paid for purchases. Its script has no refusals of its own (the form's
// check that both sides have the same whole amount is the guard) and no paid
// date; a payment may only settle purchases of this PC's warehouse.

#include "trade/PaymentScript.h"

namespace purchasing {

const trade::PaymentSide &supplierPayment();
const db::RecordTable<trade::PaymentHeader> &BayarBeliM();
const db::RecordTable<trade::PaymentAllocation> &ScrBayarBeli();
const db::RecordTable<trade::PaymentMeans> &BayarBeliD();

using trade::equalFloors;
extern const QString kUnequalFloors; // "Jumlah Nota Pembelian Dengan Pembayaran Harus Sama ..!"

// The warehouse of a purchase: that of its first line (lowest ItemBeli) with
// one; empty when none has.
QString purchaseWarehouse(db::Connection &connection, const QString &noBeli);
// Empty when the purchase may be settled from a PC of warehouse `kodeGd`,
// else "Error, gudang tidak sama!".
QString warehouseRefusal(db::Connection &connection, const QString &noBeli, const QString &kodeGd);

} // namespace purchasing
