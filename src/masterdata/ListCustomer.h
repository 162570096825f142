#pragma once

// The customer pick list: the customers of the user's sales area (all of
// them for a user without an area), filtered on the client as the user
// types. Some callers keep one instance and show it again: the list is then
// not read again and the result fields keep the last choice.

#include "masterdata/ListTemplate.h"

#include <memory>

namespace db {
class MemTable;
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

    // The rows of the list query as the grid shows them, filtered.
    std::unique_ptr<db::MemTable> dmdList;

    void dbcariChange(const QString &text);

protected:
    void FormShow() override;
    void filterChanged() override;

private:
    QString m_searchColumn;
};

} // namespace masterdata
