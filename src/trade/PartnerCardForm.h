#pragma once

// The card of one partner, on one form class given its side as data
// (`PartnerCardSide`): every movement of what the partner owes or is owed in
// date order with the running balance, re-sorted by a title click, printed
// ("F8 - &Cetak") and exported to a workbook by a right click. It writes
// nothing. The member declares its filters (the code entry, its "..." and
// the name beside it, made here) and reads the rows; the supplier side is
// `purchasing::TFPrintKartuHutang`, the customer side
// `wholesale::TFPrintKartuPiutang`.

#include "output/ReportForm.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/TitleSort.h"
#include "trade/PartnerEntry.h"

#include <functional>
#include <vector>

namespace ui {
class DbGrid;
class FieldGrid;
}

namespace trade {

// One side of the card: its form, its partner, its print and its grid.
struct PartnerCardSide {
    QString objectName;     // "FPrintKartuPiutang"
    QString caption;        // "Laporan Kartu Piutang"
    QString table;          // "tm_customer"
    QString codeField;      // "KodeCust"
    QString nameField;      // "NamaCust"
    PartnerPick pick;       // "btnKodeCust", "lNamaCustomer" and the customers' list
    QString missingCode;    // "Kode Customer harus diisi"
    QString headerParameter; // "Customer": the print's "<code> - <name>"
    // The print: its "Template" row and layout (the export and the rows
    // held are the card's own).
    output::ReportFrame::Report print;
    std::vector<ui::Column> columns;
    // The columns a title click sorts on (the statement's own).
    QStringList sortable;
};

class PartnerCardForm : public output::ReportDialog {
    Q_OBJECT
public:
    PartnerCardForm(const PartnerCardSide &side, QWidget *parent);
    ~PartnerCardForm() override;

    // The card filled for the code (and the name shown beside it), shown
    // modally with the code box disabled (the positions' double click).
    void showFilledFor(const QString &code, const QString &name);
    // F8: the printed card in the preview; a right click exports the card.
    void btnCetakClick();
    void exportCard();
    // A title click: the card re-sorted on that column (nothing written).
    void sortBy(const QString &field);

    QPushButton *btnCetak;
    QPushButton *btnKeluar; // the base's "Close" (keluarButtons())
    ui::DbGrid *Grid = nullptr;
    db::MemTable dmdData;

protected:
    // The member's filters are created: the code entry's "..." and name
    // label, made here (the member's filter rows place them).
    void makePartnerWidgets(QLineEdit *code, QPushButton *&pick, QLabel *&name);
    // The buttons, the print, the grid, the filters the member places, the
    // layout and the keys (F1 in the code box: the pick list; Enter: codeEntered()).
    void finishForm(const std::function<void(ui::FieldGrid &)> &placeFilters);
    // The code of the card as the member's filters read it.
    virtual QString cardCode() const = 0;
    // Enter in the code box: the member looks the code up.
    virtual void codeEntered() = 0;
    // The card's rows into dmdData; `orderBy` a column and its direction, or
    // empty for the card's own order.
    virtual void fill(const QString &orderBy) = 0;
    // After a display filled the card of `code`.
    virtual void filled(const QString &code) { Q_UNUSED(code); }

    // The code checked, the heading read and the card filled in its order.
    void openResults() override;
    void fillReportData(int report, report::Data &data) const override;
    // The card has no period: "--".
    QString periodText(const QDate &from, const QDate &to) const override;

private:
    const PartnerCardSide &m_side;
    PartnerEntry m_partner;
    QString m_header;
    ui::TitleSort m_sort{QStringLiteral("NoBukti")};
};

} // namespace trade
