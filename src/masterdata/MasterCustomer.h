#pragma once

// `TFMasterCustomer` ("Master Customer"): the customers, one at a time. The
// customer being edited lives in the one-record working table `dmdData`.
// Who may change credit limits and payment terms, and how often, is decided
// by the free functions below, which the form and its tests share.

#include "masterdata/PartnerMaster.h"
#include "platform/db/Currency.h"
#include "platform/ui/FocusLeaveLoad.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;

namespace db {
class Connection;
class Table;
}
namespace ui {
class DateEdit;
class FieldGrid;
class FieldRows;
class LookupCombo;
class MaskEdit;
}

namespace masterdata {

class TFlistCustomer;

// tm_customer, the customers. The receivable caches, the accounts and the
// sales defaults belong to the receivables routines and the forms that own
// them: they are read, never written by this description.
const db::Table &Customer();
// tr_rks_sales, the salesmen's visit plan: one row per customer.
const db::Table &RksSales();

// What the logged-in user may edit on the form.
struct CustomerRights {
    bool jatuhTempo = false;   // "Jatuh Tempo"
    bool plafon = false;       // "Plafon Piutang" and the division limits
    bool aktif = false;        // " Aktif"
    bool mutasi = false;       // " Mutasi Cabang"
    bool namaStored = false;   // "Nama *" of a stored customer (a new one: anybody)
};
CustomerRights customerRights(const QString &level, const QString &userId);

// How often a user may change the credit limits (or the payment term) of a
// stored customer: never, once per customer (the `PlafonMR`/`TerminMR`
// mark), or as often as needed.
enum class ChangeRight { Refused, Once, Unlimited };
ChangeRight limitChangeRight(const QString &level, const QString &userId);

// A division limit above this needs the regional manager, unless the user
// is of level "22" or is "piutangho".
db::Currency divisionLimitCeiling();
bool exceedsDivisionCeiling(db::Currency limit, const QString &level, const QString &userId);

// A customer's receivable as the database counts it (mtr_HitungPiutang):
// documents dated up to `until` (all of them for an invalid date).
struct Receivable {
    db::Currency galvalum;
    db::Currency non;
    db::Currency total;
    db::Currency divisi1;
    db::Currency divisi2;
};
Receivable customerReceivable(db::Connection &connection, const QString &code, const QDate &until);

// A save's visit plan: each salesman with his day, written into the
// customer's one row of tr_rks_sales (a salesman without a day, or a day
// without a salesman, writes nothing). Division 2's row names the main
// salesman as its KodeSales.
struct VisitPlan {
    QString customer;
    QString sales, day;
    QString sales1, day1;
    QString sales2, day2;
};
void writeVisitPlan(db::Connection &connection, const VisitPlan &plan);

class TFMasterCustomer : public PartnerMaster {
    Q_OBJECT
public:
    explicit TFMasterCustomer(QWidget *parent = nullptr);
    ~TFMasterCustomer() override;

    // Reads the lists, the divisions, the code mask and the user's rights.
    void FormShow() override;
    // Leaving the code box or Enter in it: recomputes the customer's
    // receivables and loads it after a question, or starts a new one.
    void EditKodeCust();
    // F1 or the list button: the customer pick list.
    void dbKodeCustomDlg();
    // Leaving a division limit: the ceiling.
    void dbCreditLimit1Exit();
    void dbCreditLimit2Exit();
    void btnSimpanClick(); // F9
    void btnCetakClick();  // F8

    // Header (after the code and the name).
    QSpinBox *dbJatuhTempo;
    QLabel *lblPiutang;
    QLineEdit *dbPiutang;
    QLabel *lblPiutang2;
    QLineEdit *dbPiutang2;
    ui::DateEdit *dbTglLahir;

    // Tab "Profile".
    QLineEdit *dbAlamat;
    QComboBox *cbKota;
    QComboBox *cbKecamatan;
    QLineEdit *dbTelp;
    QLineEdit *dbPemilik;       // Fax
    QLineEdit *dbAlamatPemilik; // webpage
    QLineEdit *dbKTP;           // email
    QComboBox *cbCustType;
    QComboBox *cbArea;
    QLineEdit *dbCreditLimit;
    QLineEdit *dbJmlArmada;
    QComboBox *cbLevelToko;
    QComboBox *cbSistemPembayaran;
    QLineEdit *dbStatusKepemilikan;
    ui::LookupCombo *cbSales;
    QComboBox *cbHari;
    QLineEdit *dbNPWP;
    QLineEdit *dbNPWPNama;
    QLineEdit *dbNPWPAlamat;
    QLineEdit *dbBankVA;
    QLineEdit *dbNoVA;
    // The divisions: shown only in a branch split into divisions.
    QGroupBox *pnlDivisi;
    QLabel *lblPlafon1, *lblPlafon2;
    QLineEdit *dbCreditLimit1, *dbCreditLimit2;
    QLabel *lblSales1, *lblSales2;
    ui::LookupCombo *cbSales1, *cbSales2;
    QLabel *lblHari1, *lblHari2;
    QComboBox *cbHari1, *cbHari2;
    QLabel *lblBankVA1, *lblBankVA2;
    QLineEdit *dbBankVA1, *dbBankVA2;
    QLabel *lblNoVA1, *lblNoVA2;
    QLineEdit *dbNoVA1, *dbNoVA2;

    // Tab "Keterangan".
    QLineEdit *dbKeterangan;

    // loadedCode(): also empty for a customer of another area.
    // The divisions of this branch (their `Cabang`), in their order.
    const QStringList &divisions() const { return m_divisions; }
    // The name-change trace that the audit rows of a save carry.
    const QString &nameTrace() const { return m_trace; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // An empty record: 45 days' term, active, no tax, no branch transfer.
    void startEmptyRecord() override;
    void clearForm() override;
    QString typedCode() const override;
    bool refusesDelete(const QString &code) override;

private:
    void build();
    // The parts of build(), in the order of the tab order.
    void buildHeader(ui::FieldRows &rows, ui::FieldGrid &header);
    void buildProfile(ui::FieldRows &rows, ui::FieldGrid &profileFields);
    void buildDivisions(ui::FieldRows &rows, ui::FieldGrid &divisionFields);
    void fillSalesmen();
    void fillCities();
    void fillSubDistricts();
    void applyDivisions();
    void applyRights();
    void traceName();
    // Recounts the customer's division receivables and stores them in its row.
    void storeDivisionReceivables(const QString &code);
    // The header's receivable: the position as of today, or the divisions'.
    void showReceivable(const QString &code);
    void readVisitDays(const QString &code);
    // Restores the remembered limit when the user may not go above the ceiling.
    void checkCeiling(const QString &field);
    // Refuses a change of the limits or the term that the user may not make
    // (the message), or adds the once-only marks it sets to `marks`.
    QString changeRefusal(db::Connection &c, const QString &code, QStringList &marks);
    // The other area's customer of that code, when it is one; then it is
    // not this user's to change.
    bool ofAnotherArea(const QString &code);
    QString auditText(const QString &prefix, const QString &code);

    std::unique_ptr<TFlistCustomer> m_list;
    QStandardItemModel *m_cities = nullptr;
    CustomerRights m_rights;
    QStringList m_divisions;
    QString m_trace;
    int m_traceCount = 0;
    QString m_tracedName;
    db::Currency m_limitOnEntry;
    db::Currency m_storedDivisi1;
    db::Currency m_storedDivisi2;
    // Leaving the code box loads the code.
    ui::FocusLeaveLoad m_codeLeave{this, [this] { EditKodeCust(); }};
};

} // namespace masterdata
