#pragma once

// The master lists as pick lists of report filters (output::ReportFilter):
// the code chosen, empty when none was.

#include "output/ReportFilter.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <utility>

namespace masterdata {

output::PickList itemPick();      // TFlistBarang: KodeBrg
output::PickList groupPick();     // TFlistGolongan: KodeGol
output::PickList supplierPick();  // TFlistSupplier: KodeSupp
output::PickList customerPick();  // TFlistCustomer: KodeCust
output::PickList salesPick();     // TFlistSales: KodeSales
output::PickList warehousePick(); // TFlistGudang: KodeGd

// The item and group ranges of the reports of documents with lines: "Kode
// Barang" (dbKodeBarang1/2) on the line's item (:Brg1/2), and the group
// (dbGolongan1/2, captioned as the report does) on the item's group (:Gol1/2).
output::SharedRange itemLineRange();
output::SharedRange groupLineRange(const QString &caption);

// The code typed, looked up in its master table (`select` reads code and name
// by the value `key`): both shown; an unknown code is refused with the warning
// "<what> <code> Tidak Ada ..!", the name cleared, the focus back on the entry.
bool lookUpCode(QLineEdit *code, QLabel *name, const QString &select, const QString &key, const QString &what);
// lookUpCode over tm_supplier and tm_customer.
bool lookUpSupplier(QLineEdit *code, QLabel *name);
bool lookUpCustomer(QLineEdit *code, QLabel *name);

// The pick list's choice put into the code entry, its name beside it;
// false when the list was left without one.
template <class List>
bool pickInto(QWidget *parent, QString List::*code, QString List::*name, QLineEdit *codeEntry, QLabel *nameLabel)
{
    List list(parent);
    list.showModal();
    if ((list.*code).isEmpty())
        return false;
    codeEntry->setText(list.*code);
    nameLabel->setText(list.*name);
    return true;
}

// A pick list giving the code chosen and its name (both empty: none).
using NamedPick = std::function<std::pair<QString, QString>(QWidget *parent)>;
NamedPick supplierNamedPick();
NamedPick customerNamedPick();

// pickInto over the supplier and the customer lists: code and name.
bool pickSupplierInto(QWidget *parent, QLineEdit *codeEntry, QLabel *nameLabel);
bool pickCustomerInto(QWidget *parent, QLineEdit *codeEntry, QLabel *nameLabel);

} // namespace masterdata
