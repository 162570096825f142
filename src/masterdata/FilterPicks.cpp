#include "masterdata/FilterPicks.h"

#include "masterdata/ListBarang.h"
#include "masterdata/ListCustomer.h"
#include "masterdata/ListGolongan.h"
#include "masterdata/ListGudang.h"
#include "masterdata/ListSales.h"
#include "masterdata/ListSupplier.h"

namespace masterdata {

output::PickList itemPick()
{
    return output::pickFrom(&TFlistBarang::KodeBrg);
}

output::PickList groupPick()
{
    return output::pickFrom(&TFlistGolongan::KodeGol);
}

output::PickList supplierPick()
{
    return output::pickFrom(&TFlistSupplier::KodeSupp);
}

output::PickList customerPick()
{
    return output::pickFrom(&TFlistCustomer::KodeCust);
}

output::PickList salesPick()
{
    return output::pickFrom(&TFlistSales::KodeSales);
}

output::PickList warehousePick()
{
    return output::pickFrom(&TFlistGudang::KodeGd);
}

} // namespace masterdata
