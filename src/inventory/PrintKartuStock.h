#pragma once

// `TFPrintKartuStock`, "Laporan Kartu Stock": every movement of one item
// (one warehouse, one period, or all) in date order with its running
// balance; prints, exports, and writes the closing balance of a card that
// runs to today into the item's stock row.

#include "inventory/BalanceCardForm.h"
#include "inventory/StockCard.h"
#include "platform/db/Query.h"

#include <optional>

class QLineEdit;

namespace inventory {

class TFPrintKartuStock : public BalanceCardForm {
    Q_OBJECT
public:
    explicit TFPrintKartuStock(QWidget *parent = nullptr);
    ~TFPrintKartuStock() override;

    // The drill-down of the stock reports: the card of one item and
    // warehouse over all dates, displayed at once, the filters fixed.
    static void showFor(QWidget *parent, const QString &kodeBrg, const QString &kodeGd);

    // Computes the card, then writes it back (a card that runs to today).
    using output::ReportForm::btnDisplayClick;
    void FormShow() override;
    // A title click: the card sorted by that column (a second click on it
    // turns the direction), the running balance recomputed in the new order
    // (the shown card's statement again, sorted by the server).
    void GridDataTitleButtonClick(const QString &field);

    // The card's rows as the server sent them, with their running balance;
    // a row's values are read when the grid or the print reaches it.
    db::Query dmdData;
    QLineEdit *edSearch;

protected:
    void openResults() override;

private:
    // Writes the closing balance into `kodeGd`'s row when the card runs to today.
    bool writeBack(const QString &kodeGd);
    // Runs the card statement sorted by `sortField` aside; on success its rows
    // replace the card's (`emptied`, an item of kind "Non Inv": none, the
    // closing balance kept). Throws db::Error.
    void showCard(const KartuStockFilter &filter, const QString &sortField, bool descending, bool emptied);

    std::optional<KartuStockFilter> m_shownFilter; // of the card shown
    bool m_shownEmptied = false;                   // a "Non Inv" item's card
};

} // namespace inventory
