#pragma once

// What the stock card windows have in common: the item code with its list
// (button, F1) and check (Enter), the warehouse code with its drop-down
// (F2), the period boxes, and the item's and warehouse's names beside them.

#include "output/ReportFilter.h"
#include "platform/db/Currency.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace inventory {

class StockCardForm : public output::ReportForm {
    Q_OBJECT
public:
    StockCardForm(QWidget *parent, const QString &objectName, const QString &caption);

    // The item list (`TFlistBarang`): a chosen code goes into the item field
    // and is checked.
    void dbKodeBrgCustomDlg();
    // Looks the item code up: unknown gives "Kode Barang <code> Tidak Ada ..!"
    // and keeps the focus in the field; known shows the stored code and its
    // name. Returns whether it was found.
    bool EditKodeBrg();
    // Shows the chosen warehouse's name.
    void dbKodeGdCloseUp();

    QString kodeBrg() const;
    QString kodeGd() const;
    // The card's filters as entered (`F`: a card statement's filter).
    template <class F>
    F cardFilter() const;

    QLineEdit *dbKodeBrg;
    QPushButton *btnKodeBrg;
    QLabel *lblNamaBrg;
    QComboBox *dbKodeGd;
    QLabel *lblNamaGd;

protected:
    // The filter rows for the member's layout: item, warehouse and period,
    // or the item alone (the others hidden).
    QLayout *filterRows(bool withWarehouseAndPeriod = true);
    // The name of an item / warehouse; empty when unknown.
    static QString namaBrg(const QString &kode);
    static QString namaGd(const QString &kode);
    // Warns "Kode Barang harus diisi" (or the member's text) and puts the focus
    // in the item field when it is empty; returns whether it is filled.
    bool requireItem(const QString &message = QStringLiteral("Kode Barang harus diisi"));
    // "Update Posisi Stock": with the item and warehouse filled, the card is
    // displayed again; when it is the chosen item's and runs to today, its
    // closing balance goes into the warehouse's stock row. The three are the
    // member's record of the card shown, read after the display.
    void updateStockPosition(const QString &shownBrg, const QDate &shownTo, const db::Currency &closing);
};

// The filters of the cards, written once for every card's filter values `F`
// (members kodeBrg, kodeGd, tgl1, tgl2): the item with its list button and
// name, the warehouse with its name, the period; or the item alone.
template <class F>
const output::ReportFilter<StockCardForm, F> &cardFilters(bool withWarehouseAndPeriod = true)
{
    using W = StockCardForm;
    const auto make = [](bool full) {
        output::ReportFilter<W, F> d;
        d.text(QStringLiteral("Kode Barang*"), QStringLiteral("dbKodeBrg"), 20, &W::dbKodeBrg, &F::kodeBrg)
            .trimmed()
            .custom(QString(), QStringLiteral("btnKodeBrg"), &W::btnKodeBrg)
            .sameRow()
            .custom(QString(), QStringLiteral("lblNamaBrg"), &W::lblNamaBrg)
            .sameRow()
            .choice(QStringLiteral("Kode Gudang"), QStringLiteral("dbKodeGd"), &W::dbKodeGd, &F::kodeGd)
            .trimmed()
            .wide(10);
        if (!full)
            d.placedLater();
        d.custom(QString(), QStringLiteral("lblNamaGd"), &W::lblNamaGd).sameRow();
        if (!full)
            d.placedLater();
        else
            d.period(&F::tgl1, &F::tgl2);
        return d;
    };
    static const output::ReportFilter<W, F> full = make(true), itemOnly = make(false);
    return withWarehouseAndPeriod ? full : itemOnly;
}

template <class F>
F StockCardForm::cardFilter() const
{
    return cardFilters<F>().read(*this);
}

} // namespace inventory
