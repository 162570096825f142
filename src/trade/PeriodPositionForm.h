#pragma once

// The balances of a period of both sides, on one form class given its side
// as data (`PeriodPositionSide`): the partners' balances counted from the
// documents of the period under the side's filters, sorted by a title click
// (trade::PositionSort) and printed; a double click opens the partner's
// card. The member declares its filters (ReportFilter over its own class,
// which names the code entry, its "..." and the name beside it), its print
// buttons and its statement; the supplier side is
// `purchasing::TfPrintPosisiHutangPeriode`, the customer side
// `wholesale::TFPrintPosisiPiutangPeriode`.

#include "output/ReportForm.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DatasetModel.h"
#include "trade/PartnerEntry.h"
#include "trade/PosisiPiutangData.h"

#include <functional>
#include <vector>

namespace ui {
class DbGrid;
class FieldGrid;
}

namespace trade {

// One side of the period's balances: its form, its partner and its grid.
struct PeriodPositionSide {
    QString objectName; // "FPrintPosisiPiutangPeriode"
    QString caption;    // "Laporan Posisi Piutang Periode"
    QString codeField;  // "KodeCust": the first sort and the card's code
    QString nameField;  // "NamaCust": the card's name
    PartnerPick pick;   // "btnKodeCust", "lNamaCustomer" and the customers' list
    // The code typed, looked up with its name beside it (false: refused).
    std::function<bool(QLineEdit *code, QLabel *name)> lookUp;
    // The partner's card, filled for the code, shown modally.
    std::function<void(QWidget *parent, const QString &code, const QString &name)> openCard;
    std::vector<ui::Column> columns;
};

class PeriodPositionForm : public output::ReportForm {
    Q_OBJECT
public:
    PeriodPositionForm(const PeriodPositionSide &side, QWidget *parent);
    ~PeriodPositionForm() override;

    void GridDblClick();
    void titleClick(const QString &field);
    // Enter in the code box (a code typed): the stored code and name, then the next box.
    void checkCode();
    const PositionSort &sortState() const { return m_sort; }

    ui::DbGrid *Grid = nullptr;
    db::MemTable QList;

protected:
    // The member's filters are created: the "..." and the name label of its
    // code entry, made here (the member's filter rows place them).
    void makePartnerWidgets(QLineEdit *code, QPushButton *&pick, QLabel *&name);
    // After the print buttons: the grid, the filters the member places, the
    // layout and the keys (F1, F2: the pick list; Enter in the code box).
    void finishForm(const std::function<void(ui::FieldGrid &)> &placeFilters);
    // The period's statement in the order given.
    virtual output::ReportConditions statement(const QString &orderBy) const = 0;
    // Once, when first shown, after the dates are set and before the focus
    // goes to the code box: the member's own lists.
    virtual void prepare() {}
    // False (and said) when a date of the period is empty.
    bool periodGiven() const;
    // The statement read under a progress dialog that can stop it.
    void openList();

    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
    void showEvent(QShowEvent *event) override;

private:
    const PeriodPositionSide &m_side;
    PartnerEntry m_partner;
    PositionSort m_sort;
    bool m_prepared = false;
};

} // namespace trade
