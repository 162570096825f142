#pragma once

// `TFUmurHutang`, "Umur Hutang": every purchase still open at a cut-off
// date, its balance in one of six columns by the days from its due date to
// the cut-off, with column bounds from the "UmurHut" settings, its print and
// its workbook, on trade::AgeingForm. The open amounts are those of the
// receivables ageing, on the supplier side (trade::openAmountsSql).

#include "trade/AgeingForm.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace purchasing {

// The five bounds in days ("UmurHut" "1".."5"; a missing row is 0).
using AgeingBounds = std::array<int, 5>;
AgeingBounds payablesAgeingBounds(db::Connection &connection);
// The six column headings built from the bounds.
QStringList payablesAgeingHeadings(const AgeingBounds &b);

// The open purchases at the cut-off, one row per purchase, the balance in
// `Periode1`..`Periode6` by the days past due at the cut-off (each column
// tested by its own two bounds; a purchase without due date in none).
// The rows come in no order: orderPayablesAgeing orders them by supplier
// name, due date and number (on the client, from the name rank `Urut`).
output::ReportConditions payablesAgeingStatement(const QDate &cutOff, const AgeingBounds &bounds);
void orderPayablesAgeing(db::Query &rows);

class TFUmurHutang : public trade::AgeingForm {
    Q_OBJECT
public:
    explicit TFUmurHutang(QWidget *parent = nullptr);

    const AgeingBounds &bounds() const { return m_bounds; }
    const QStringList &headings() const { return m_headings; }

    QPushButton *BtPrint;

protected:
    output::ReportConditions statement(const QDate &cutOff) const override;
    void rowsRead() override;
    void fillReportData(int report, report::Data &data) const override;
    void showEvent(QShowEvent *event) override;

private:
    void buildColumns();

    AgeingBounds m_bounds{};
    QStringList m_headings;
    bool m_prepared = false;
};

} // namespace purchasing
