#pragma once

// `TFUmurPiutang`, "Laporan Umur Piutang": every wholesale invoice still open
// at a cut-off date, its balance in one of six age columns by the days from
// the invoice date to the cut-off, the days beyond 45 ("OD"), two prints, the
// workbook, and the receivables card of a row's customer on a double click,
// on trade::AgeingForm.

#include "trade/AgeingForm.h"

#include <QDate>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wholesale {

struct AgeingFilter {
    QDate cutOff;
    QString divisi;     // the invoice's product division ("Galvalum", "Non Galvalum")
    QString divisiJual; // the invoice's division of sale
    QString kodeCust;
    QString kodeSales;  // the invoice's salesman
    QString sistemBayar; // contained in the customer's payment system
};

// The open invoices at the cut-off, one row per invoice, in no order
// (orderAgeing orders them); the age ("UmurPiutang", "OD") and age columns
// come empty, for ageRows.
output::ReportConditions ageingStatement(const AgeingFilter &f);
// Which of the six age columns (0: "0 - 14 Hari" ... 5: "> 45 Hari") an
// invoice of `age` days is in: by its age, or, sold and due the same day,
// 0 on that day and 5 after it (-1 before it).
int ageColumn(long age, bool dueOnTheSaleDay);
// The rows' age at `cutOff` (the days from the sale date, none for a date
// with a zero month or day), the days beyond 45 ("OD") and the balance in
// its age column (none without a due date or an age), worked out on the
// client from each row's dates and balance.
void ageRows(db::Query &rows, const QDate &cutOff);
// The list's order: by customer name, due date and invoice number. Given on
// the client from the statement's name rank `Urut`: a sort of a year's wide
// rows on the server costs more than reading them.
void orderAgeing(db::Query &rows);

class TFUmurPiutang : public trade::AgeingForm {
    Q_OBJECT
public:
    explicit TFUmurPiutang(QWidget *parent = nullptr);

    AgeingFilter filter() const;
    // Double click: the card of the row's customer and division.
    void GridDblClick();

    QComboBox *dbDivisi;
    QComboBox *dbDivisiJual;
    QComboBox *dbSales;
    QLineEdit *dbCustomer1;
    QPushButton *btnCustomer1;
    QLineEdit *dbSistemBayar;
    QLineEdit *edSearch;
    QLabel *lblCari;
    QPushButton *BtPrint, *BitBtn1;

protected:
    output::ReportConditions statement(const QDate &cutOff) const override;
    void rowsRead() override;
    void showEvent(QShowEvent *event) override;

private:
    void adaptColumns();
    void pickCustomer();

    int m_ageing = 0;
    int m_od = 0;
    bool m_hasDivisions = false;
    bool m_prepared = false;
    QStringList m_divisionNames;
};

} // namespace wholesale
