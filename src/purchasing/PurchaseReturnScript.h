#pragma once

// The supplier side of the return design (trade/ReturnScript.h): goods
// sent back to a supplier from a stored purchase. A return line is in the
// purchase line's unit and takes its Konv; Harga is per base unit and Disc a
// percent, so a line's value is Harga x Konv x Jml x (1 - Disc/100), as the
// purchase's. The save and delete move stock out ("ReturBeli"), recount the
// supplier's payable and the purchase's open amount, and write no audit rows.

#include "trade/ReturnScript.h"
#include "trade/Settlement.h"

namespace purchasing {

// tr_beli_m settled by tr_scrbayarbeli and tr_retbeli_m (no paid date).
const trade::Settlement &purchaseSettlement();
const trade::ReturnSide &supplierReturn();
const db::RecordTable<trade::ReturnHeader> &RetBeliM();
const db::RecordTable<trade::ReturnLine> &RetBeliD();

} // namespace purchasing
