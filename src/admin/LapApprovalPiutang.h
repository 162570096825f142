#pragma once

// `TfLapApprovalPiutang`, "Laporan Approval Piutang": the decided plafond and
// overdue requests of wholesale invoices with the customer's credit position
// (limit, receivable before and after the approval, what the limit lacks,
// the age of the oldest open invoice). F8 prints it on the layout
// "LapApprovalPiutang" (a file of that name in the program's Report folder
// replaces the built-in one), each print on a fresh display; a right click
// on F8 writes it to a workbook.

#include "admin/ApprovalReportForm.h"

#include <QDate>
#include <QString>

#include <functional>

class QLineEdit;

namespace ui {
class LookupCombo;
}

namespace admin {

// The fields the workbook of the report holds, in its column order.
extern const QString kApprovalPiutangExcelFields;

// The values of the report's filters.
struct ApprovalPiutangFilter {
    QDate tglStart, tglEnd; // decided in the period, both ends counted whole
    QString tipe;           // JenisTrans ("PL", "JT"); empty: both
    QString kasir, admin, kodeCust;
    qint64 top = 0;         // the customer's terms at least
    qint64 plafon = 0;      // the limit at least
};

// The report's statement over the filters; `cabangTable` is the shared
// branch table, `today` the day the age of the oldest invoice is counted to.
output::ReportConditions approvalPiutangStatement(const ApprovalPiutangFilter &f, const QString &cabangTable,
                                                  const QDate &today);

class TfLapApprovalPiutang : public ApprovalReportForm {
    Q_OBJECT
public:
    // Opens the receivables card of a customer and division (code, division,
    // name); until a card is set the double click does nothing.
    using CardOpener = std::function<void(const QString &kodeCust, const QString &divisi, const QString &namaCust)>;
    static void setCardOpener(CardOpener opener);

    explicit TfLapApprovalPiutang(QWidget *parent = nullptr);

    ApprovalPiutangFilter filter() const;
    void GridDblClick();

    ui::LookupCombo *cbTipe;
    QLineEdit *edKasir;
    QLineEdit *edAdmin;
    QLineEdit *edCustomer;
    QLineEdit *edTop;
    QLineEdit *edPlafon;

protected:
    void openResults() override;
    void fillReportData(int report, report::Data &data) const override;
};

} // namespace admin
