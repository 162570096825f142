#pragma once

// `TFPrintKartuHutang`, "Laporan Kartu Hutang": every movement of what is
// owed to one supplier in date order (purchases, returns, payments, the
// parts of payments made by credit note, debit note, return or deposit, and
// the cancellation of each), headed by the opening row, with the running
// balance, its print and its workbook, on trade::PartnerCardForm. It writes
// nothing. Callers fill it for a supplier and show it (showFor). The
// supplier side of the receivables card (the rows in their order from the
// server, the balance run on the client, trade::runBalance).

#include "trade/KartuPiutangData.h"
#include "trade/PartnerCardForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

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
class TFPrintKartuHutang : public trade::PartnerCardForm {
    Q_OBJECT
public:
    explicit TFPrintKartuHutang(QWidget *parent = nullptr);

    // Enter in the code box: the supplier's stored code and name.
    void EditKodeSupp();

    // Fills a card for the code and shows it modally with the code box
    // disabled (the positions' double click).
    static void showFor(QWidget *parent, const QString &kodeSupp, const QString &namaSupp);

    QLineEdit *dbKodeSupp;
    QPushButton *btnKodeSupp;
    QLabel *lNamaSupplier;

protected:
    QString cardCode() const override;
    void codeEntered() override { EditKodeSupp(); }
    void fill(const QString &orderBy) override;

private:
    PayablesCardFilter filter() const;
};

} // namespace purchasing
