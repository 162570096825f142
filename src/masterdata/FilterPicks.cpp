/*
 * Connects the modal master lists to two kinds of caller: report filters, which receive a code
 * alone, and entry forms, which keep a code box with a name label beside it. A typed code is
 * checked against its table through lookUpCode. A chosen one comes from a list built for that
 * single pick, whose result members are read once showModal() returns.
 */
#include "masterdata/FilterPicks.h"

#include "app/Dmodul.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListCustomer.h"
#include "masterdata/ListGolongan.h"
#include "masterdata/ListGudang.h"
#include "masterdata/ListSales.h"
#include "masterdata/ListSupplier.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace masterdata {

output::PickList itemPick()
{
    // The list type is spelled out because KodeBrg is a member of ItemChoiceList: the pointer
    // alone has that base's type, and the base cannot be built here, its constructor being
    // protected.
    return output::pickFrom<TFlistBarang>(&TFlistBarang::KodeBrg);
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
    return output::pickFrom<TFlistCustomer>(&TFlistCustomer::KodeCust);
}

output::PickList salesPick()
{
    return output::pickFrom(&TFlistSales::KodeSales);
}

output::PickList warehousePick()
{
    return output::pickFrom(&TFlistGudang::KodeGd);
}

output::SharedRange itemLineRange()
{
    // The item code is a column of the document line (%1), whereas groupLineRange filters on %2,
    // since the group belongs to the item and not to the line.
    return {u"Kode Barang"_s, u"dbKodeBarang"_s, 20, itemPick(), u"%1.KodeBrg"_s, u"Brg"_s};
}

output::SharedRange groupLineRange(const QString &caption)
{
    return {caption, u"dbGolongan"_s, 10, groupPick(), u"%2.KodeGol"_s, u"Gol"_s};
}

// `select` must give the code in column 0 and the name in column 1. An empty entry is not skipped:
// it is queried like any other text.
bool lookUpCode(QLineEdit *code, QLabel *name, const QString &select, const QString &key, const QString &what)
{
    const QString typed = code->text().trimmed();
    db::Query q(app::Dmodul->dbMydac, select);
    q.bind(key, typed);
    q.open();
    if (q.isEmpty()) {
        name->clear();
        ui::Dialogs::warning(what + u" "_s + typed + u" Tidak Ada ..!"_s);
        code->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The box takes the code as the table stores it, which also drops blanks typed around it.
    code->setText(q.field(0).asString());
    name->setText(q.field(1).asString());
    return true;
}

bool lookUpSupplier(QLineEdit *code, QLabel *name)
{
    return lookUpCode(code, name, u"SELECT KodeSupp, NamaSupp FROM tm_supplier WHERE KodeSupp = :Kode"_s, u"Kode"_s,
                      u"Kode Supplier"_s);
}

bool lookUpCustomer(QLineEdit *code, QLabel *name)
{
    return lookUpCode(code, name, u"SELECT KodeCust, NamaCust FROM tm_customer WHERE KodeCust = :Kode"_s, u"Kode"_s,
                      u"Kode Customer"_s);
}

namespace {

template <class List>
NamedPick namedPick(QString List::*code, QString List::*name)
{
    // The member pointers are captured by value, so the function stays usable after namedPick
    // returns. Both strings are copied into the pair before the local list is destroyed.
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
    return namedPick<TFlistCustomer>(&TFlistCustomer::KodeCust, &TFlistCustomer::NamaCust);
}

bool pickSupplierInto(QWidget *parent, QLineEdit *codeEntry, QLabel *nameLabel)
{
    return pickInto(parent, &TFlistSupplier::KodeSupp, &TFlistSupplier::NamaSupp, codeEntry, nameLabel);
}

bool pickCustomerInto(QWidget *parent, QLineEdit *codeEntry, QLabel *nameLabel)
{
    return pickInto<TFlistCustomer>(parent, &TFlistCustomer::KodeCust, &TFlistCustomer::NamaCust, codeEntry, nameLabel);
}

} // namespace masterdata
