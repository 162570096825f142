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

namespace {

template <class List>
NamedPick namedPick(QString List::*code, QString List::*name)
{
    return [code, name](QWidget *parent) {
        List list(parent);
        list.showModal();
        return std::pair{list.*code, list.*name};
    };
}

} // namespace

NamedPick supplierNamedPick()
{
    return namedPick(&TFlistSupplier::KodeSupp, &TFlistSupplier::NamaSupp);
}

NamedPick customerNamedPick()
{
    return namedPick(&TFlistCustomer::KodeCust, &TFlistCustomer::NamaCust);
}

bool pickSupplierInto(QWidget *parent, QLineEdit *codeEntry, QLabel *nameLabel)
{
    return pickInto(parent, &TFlistSupplier::KodeSupp, &TFlistSupplier::NamaSupp, codeEntry, nameLabel);
}

bool pickCustomerInto(QWidget *parent, QLineEdit *codeEntry, QLabel *nameLabel)
{
    return pickInto(parent, &TFlistCustomer::KodeCust, &TFlistCustomer::NamaCust, codeEntry, nameLabel);
}

} // namespace masterdata
