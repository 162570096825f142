#pragma once

// `TFPrintKartuHutang`, "Laporan Kartu Hutang": every movement of what is
// owed to one supplier in date order (purchases, returns, payments, the
// parts of payments made by credit note, debit note, return or deposit, and
// the cancellation of each), headed by the opening row, with the running
// balance, its print and its workbook. It writes nothing. Callers set
// `dbKodeSupp` (and `lNamaSupplier`), call btnDisplayClick(), disable the
// code box and show it modally. The supplier side of the receivables card
// (the rows in their order from the server, the balance run on the client,
// trade::runBalance).

#include "output/ReportForm.h"
#include "platform/db/MemTable.h"
#include "trade/KartuPiutangData.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace report {
class Layout;
}
namespace ui {
class DbGrid;
}

namespace purchasing {

// The card's statement: the fourteen kinds of documents of the supplier
// dated from `start` on, and the opening row summing those before it, by
// day, kind and number (with `orderBy`, a column and its direction, in that
// order); the opening row's balance in Saldo, 0 elsewhere.
output::ReportConditions payablesCardStatement(const QString &kodeSupp, const QString &orderBy = {},
                                               const QDate &start = trade::kCardStart);
// Opens the card's statement in `card` and runs the balance in that order
// from the first row's.
void openPayablesCard(db::Query &card, const QString &kodeSupp, const QString &orderBy = {});

// The card's filter: the supplier.
struct PayablesCardFilter {
    QString kodeSupp;
};

// "Display" / F3 (the base's) fills the card.
class TFPrintKartuHutang : public output::ReportDialog {
    Q_OBJECT
public:
    explicit TFPrintKartuHutang(QWidget *parent = nullptr);
    ~TFPrintKartuHutang() override;

    // Enter in the code box: the supplier's stored code and name.
    void EditKodeSupp();
    // F8: the printed card in the preview; a right click exports the card.
    void btnCetakClick();
    void exportCard();
    // A title click: the card re-sorted on that column.
    void sortBy(const QString &field);

    // Fills a card for the code and shows it modally with the code box
    // disabled (the positions' double click).
    static void showFor(QWidget *parent, const QString &kodeSupp, const QString &namaSupp);

    QLineEdit *dbKodeSupp;
    QPushButton *btnKodeSupp;
    QLabel *lNamaSupplier;
    QPushButton *btnCetak;
    QPushButton *btnKeluar; // the base's "Close" (keluarButtons())
    ui::DbGrid *Grid;
    db::MemTable dmdData;

protected:
    void openResults() override;
    void fillReportData(int report, report::Data &data) const override;
    // The card has no period: "--".
    QString periodText(const QDate &from, const QDate &to) const override;

private:
    void pickSupplier();
    void fill(const QString &orderBy);
    PayablesCardFilter filter() const;

    QString m_header;
    QString m_sortField = QStringLiteral("NoBukti");
    bool m_sortDescending = false;
};

} // namespace purchasing
