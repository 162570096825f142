#pragma once

// The master lists as pick lists of report filters (output::ReportFilter):
// the code chosen, empty when none was.

#include "output/ReportFilter.h"

namespace masterdata {

output::PickList itemPick();      // TFlistBarang: KodeBrg
output::PickList groupPick();     // TFlistGolongan: KodeGol
output::PickList supplierPick();  // TFlistSupplier: KodeSupp
output::PickList customerPick();  // TFlistCustomer: KodeCust
output::PickList salesPick();     // TFlistSales: KodeSales
output::PickList warehousePick(); // TFlistGudang: KodeGd

} // namespace masterdata
