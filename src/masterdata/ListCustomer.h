#pragma once

// The customer pick list: the customers of the user's sales area (all of
// them for a user without an area) in name order, read a page at a time as
// the grid scrolls; the search box asks the database once the user pauses.
// Some callers keep one instance and show it again: the search then starts
// afresh and the result fields keep the last choice.

#include "masterdata/ListTemplate.h"

namespace db {
class PagedQuery;
}

namespace masterdata {

// The input and the results of the customer lists. A member's pointer
// (&TFlistCustomer::KodeCust) is one of this struct: a template that takes
// the list's type from it names the list (pickInto<TFlistCustomer>(...)).
struct CustomerPick {
    // Input: only customers whose Aktif is "Y".
    bool AktifSaja = false;

    // Results; KodeCust is empty when nothing was chosen.
    QString KodeCust;
    QString NamaCust;
    QString Alamat;
    QString Kota;
    QString KodeSales;
    QString NamaSales;
    QString KodeSalesNon;
    QString NamaSalesNon;
};

// A customer list: `lead` columns, then the customer's code, name, address
// and contacts, then `amounts`, then its state and salesman; a choice
// returns the fields of CustomerPick.
PickListDescription customerListDescription(const QString &objectName, const QString &caption,
                                            std::vector<ui::Column> lead, std::vector<ui::Column> amounts);

class TFlistCustomer : public ListTemplate, public CustomerPick {
    Q_OBJECT
public:
    explicit TFlistCustomer(QWidget *parent = nullptr);
    ~TFlistCustomer() override;

protected:
    void FormShow() override;
    void filterChanged() override;

private:
    void runList();

    db::PagedQuery *m_rows = nullptr;
    QString m_searchColumn;
    bool m_listed = false;
};

} // namespace masterdata
