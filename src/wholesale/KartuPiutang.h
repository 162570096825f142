#pragma once

// `TFPrintKartuPiutang`, "Laporan Kartu Piutang": the receivable movements of
// one customer (invoices, returns, payment lines) in date order with the
// running balance and the credit still free, its print and its workbook.
// Callers fill it before showing it: they set `dbKodeCust` (and
// `dbDivisiJual`, `lNamaCustomer`), call btnDisplayClick() and show it
// modally. Each filling has the database recount the customer's receivable
// caches from its documents.

#include "output/ReportForm.h"
#include "platform/db/MemTable.h"
#include "trade/KartuPiutangData.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DbGrid;
}

namespace wholesale {

// The card's filters: the customer and, where the branch has divisions, one of them.
struct ReceivablesCardFilter {
    QString kodeCust;
    QString divisi;
};

// "Display" / F3 (the base's) fills the card and has the caches recounted.
class TFPrintKartuPiutang : public output::ReportDialog {
    Q_OBJECT
public:
    explicit TFPrintKartuPiutang(QWidget *parent = nullptr);
    ~TFPrintKartuPiutang() override;

    // Enter in the code box: the customer's stored code and name.
    void EditKodeCust();
    // F8: the printed card in the preview; a right click exports the card.
    void btnCetakClick();
    void exportCard();
    // A title click: the card re-sorted on that column (nothing written).
    void sortBy(const QString &field);

    report::Layout layout() const;
    const trade::BranchDivisions &divisions() const { return m_divisions; }

    QLineEdit *dbKodeCust;
    QPushButton *btnKodeCust;
    QLabel *lNamaCustomer;
    QLabel *lblDivisiJual;
    QComboBox *dbDivisiJual;
    QPushButton *btnCetak;
    QPushButton *btnKeluar; // the base's "Close" (keluarButtons())
    ui::DbGrid *Grid;
    db::MemTable dmdData;

protected:
    void showEvent(QShowEvent *event) override;
    void openResults() override;
    void fillReportData(int report, report::Data &data) const override;
    // The card has no period: "--".
    QString periodText(const QDate &from, const QDate &to) const override;

private:
    void loadDivisions();
    void pickCustomer();
    ReceivablesCardFilter filter() const;
    // The card's rows as the server computes them; `orderBy` as
    // trade::CardOptions takes it.
    void fill(const QString &orderBy);

    trade::BranchDivisions m_divisions;
    QString m_header;
    QString m_sortField = QStringLiteral("NoBukti");
    bool m_sortDescending = false;
    bool m_shownOnce = false;
};

} // namespace wholesale
