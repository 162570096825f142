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

class TFlistCustomer : public ListTemplate {
    Q_OBJECT
public:
    explicit TFlistCustomer(QWidget *parent = nullptr);
    ~TFlistCustomer() override;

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
