#pragma once

// `TFPrintKartuPiutang`, "Laporan Kartu Piutang": the receivable movements of
// one customer (invoices, returns, payment lines) in date order with the
// running balance and the credit still free, its print and its workbook, on
// trade::PartnerCardForm. Callers fill it before showing it (showFor, or
// `dbKodeCust`, `dbDivisiJual`, `lNamaCustomer` set and btnDisplayClick()).
// Each filling has the database recount the customer's receivable caches
// from its documents.

#include "trade/KartuPiutangData.h"
#include "trade/PartnerCardForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wholesale {

// The card's filters: the customer and, where the branch has divisions, one of them.
struct ReceivablesCardFilter {
    QString kodeCust;
    QString divisi;
};

// "Display" / F3 (the base's) fills the card and has the caches recounted.
class TFPrintKartuPiutang : public trade::PartnerCardForm {
    Q_OBJECT
public:
    explicit TFPrintKartuPiutang(QWidget *parent = nullptr);

    // Enter in the code box: the customer's stored code and name.
    void EditKodeCust();

    // Fills a card for the code and shows it modally with the code box
    // disabled (the double click of the lists of customers).
    static void showFor(QWidget *parent, const QString &kodeCust, const QString &namaCust);

    report::Layout layout() const;
    const trade::BranchDivisions &divisions() const { return m_divisions; }

    QLineEdit *dbKodeCust;
    QPushButton *btnKodeCust;
    QLabel *lNamaCustomer;
    QLabel *lblDivisiJual;
    QComboBox *dbDivisiJual;

protected:
    void showEvent(QShowEvent *event) override;
    void openResults() override;
    QString cardCode() const override;
    void codeEntered() override { EditKodeCust(); }
    // The card's rows as the server computes them; `orderBy` as
    // trade::CardOptions takes it.
    void fill(const QString &orderBy) override;
    // The caches are the database's own recount of the customer, never the
    // figure of this (possibly one-division) card.
    void filled(const QString &code) override;

private:
    void loadDivisions();
    ReceivablesCardFilter filter() const;

    trade::BranchDivisions m_divisions;
    bool m_shownOnce = false;
};

} // namespace wholesale
