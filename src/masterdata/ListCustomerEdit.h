#pragma once

// The customer list of the sales documents: every customer (or the active
// ones) with its credit data, searched by the server as the user types, and
// an entry panel that adds a new customer on the spot:
//
//   TFlistCustomerEdit list(this);
//   list.AktifSaja = true;
//   list.showModal();
//   if (!list.KodeCust.isEmpty()) ...        // and list.shownRows() for the row's other columns
//
// "F9 - &Simpan" asks "Simpan Customer Baru ..?": Yes stores the entered
// customer under a code from genkodecust and returns it; No returns the
// highlighted customer.

#include "masterdata/ListCustomer.h"

#include "platform/db/Currency.h"
#include "platform/db/MemTable.h"
#include "platform/ui/RecordBinder.h"

class QComboBox;

namespace db {
class Connection;
class Table;
} // namespace db

namespace masterdata {

// The columns of tm_customer that a customer added from the list writes.
const db::Table &NewCustomer();

// Stores a new customer: its code from genkodecust (by the first three
// characters of the name), its name, address, city and type, active; in one
// transaction of `connection`. Returns the code. Refused (db::Error, nothing
// stored) while a transaction of the caller is open on the connection, since
// its commit would commit the caller's work too. Throws db::Error.
QString storeNewCustomer(db::Connection &connection, const QString &nama, const QString &alamat, const QString &kota,
                         const QString &custType);

class TFlistCustomerEdit : public ListTemplate, public CustomerPick {
    Q_OBJECT
public:
    explicit TFlistCustomerEdit(QWidget *parent = nullptr);
    ~TFlistCustomerEdit() override;

    // Further results.
    db::Currency Piutang;
    db::Currency CreditLimit;
    db::Currency PiutangGalvalum;
    db::Currency PiutangNon;
    db::Currency CreditLimitNon;

    // The entry row: KodeCust, NamaCust, Alamat, Kota.
    db::MemTable dmdInput;

    // "Input Customer"
    QLineEdit *dbNama;
    QLineEdit *dbAlamat;
    QComboBox *cbKota;
    QPushButton *btnSimpan;

    void btnSimpanClick();

protected:
    void FormShow() override;
    void filterChanged() override;

private:
    void runList();
    QString orderExpression(const QString &column) const;

    QString m_custType;
    db::PagedQuery *m_rows = nullptr;
    ui::RecordBinder m_binder{dmdInput, this};
};

} // namespace masterdata
