#pragma once

// `TfPrintKartuStockInventaris` ("Kartu Stock Inventaris"): the stock card
// of one office-inventory item over a period, and
// `TfPrintPosisiStockInventaris` ("Posisi Stock Inventaris"): the stock and
// value of every item, whose double click opens the card for today. Both
// are report forms; their statements are assets/InventarisReports'.

#include "output/ReportForm.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"

namespace assets {

struct KartuValues {
    QDate TglStart, TglEnd;
    QString Divisi, KodeBrg;
};

class TfPrintKartuStockInventaris : public output::ReportForm {
    Q_OBJECT
public:
    explicit TfPrintKartuStockInventaris(QWidget *parent = nullptr);
    ~TfPrintKartuStockInventaris() override;

    // The card of `kodeBrg` for today, shown modally over `parent`.
    static void showFor(QWidget *parent, const QString &kodeBrg);

    QComboBox *cbDivisi = nullptr;
    QLineEdit *dbKodeBrg = nullptr;
    QLabel *lblNamaBrg = nullptr;
    ui::DbGrid *GridKartu = nullptr;
    // The card's rows as the grid reaches them, a page at a time; the print
    // and the export read all of them into QKartuCetak.
    db::PagedQuery QKartu;
    db::Query QKartuCetak;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
    QString periodText(const QDate &from, const QDate &to) const override;

private:
    void itemEntered();
    void readAllRows();
    int m_report = 0;
    output::ReportConditions m_shown; // the statement of the last display
};

struct PosisiValues {
    QString Divisi, Lokasi, Kelompok, KodeBrg, stock;
    bool groupDivisi = false;
};

class TfPrintPosisiStockInventaris : public output::ReportForm {
    Q_OBJECT
public:
    explicit TfPrintPosisiStockInventaris(QWidget *parent = nullptr);
    ~TfPrintPosisiStockInventaris() override;

    QComboBox *cbDivisi = nullptr, *cbLokasi = nullptr, *cbKelompok = nullptr, *cbStock = nullptr;
    QLineEdit *dbKodeBrg = nullptr;
    QLabel *lblNamaBrg = nullptr;
    QCheckBox *cbGroupDivisi = nullptr;
    ui::DbGrid *GridPosisi = nullptr;
    db::Query QPosisi;

    // What a double click on a row opens (the card of the row's item).
    std::function<void(const QString &kodeBrg)> openCard;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
};

// The item's name, empty when there is no such item.
QString inventoryItemName(db::Connection &connection, const QString &kodeBrg);

} // namespace assets
