#pragma once

// The ageing reports of both sides on one base: the cut-off date (the first
// period box, the second hidden), the open documents at it read on a
// session of their own ("Batal" stops it) and kept as the server sent them,
// put in the member's order, and the cut-off named in the prints. The member
// declares its filters, columns, prints and statement; the supplier side is
// `purchasing::TFUmurHutang`, the customer side `wholesale::TFUmurPiutang`.

#include "output/ReportForm.h"
#include "platform/db/Query.h"

#include <QDate>

namespace ui {
class DbGrid;
}

namespace trade {

class AgeingForm : public output::ReportForm {
    Q_OBJECT
public:
    AgeingForm(QWidget *parent, const QString &objectName, const QString &caption);
    ~AgeingForm() override;

    ui::DateEdit *dbTglCutOff; // the base's first period box
    ui::DbGrid *Grid = nullptr;
    // The rows shown.
    db::Query QAging;

protected:
    // The grid over the rows (the member gives its columns).
    void makeGrid();
    // The open documents at the cut-off.
    virtual output::ReportConditions statement(const QDate &cutOff) const = 0;
    // The rows are read: the member orders them (and adapts its grid).
    virtual void rowsRead() = 0;

    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
    // The prints name the cut-off date.
    QString periodText(const QDate &from, const QDate &to) const override;
};

} // namespace trade
