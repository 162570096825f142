#pragma once

// What the stock card windows have in common: the item code with its list
// (button, F1) and check (Enter), the warehouse code with its drop-down
// (F2), the period boxes, and the item's and warehouse's names beside them.

#include "output/ReportForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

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

    QLineEdit *dbKodeBrg;
    QPushButton *btnKodeBrg;
    QLabel *lblNamaBrg;
    QComboBox *dbKodeGd;
    QLabel *lblNamaGd;

protected:
    // The filter rows (item, warehouse, period) for the member's layout.
    QLayout *filterRows(bool withWarehouse = true, bool withPeriod = true);
    // The name of an item / warehouse; empty when unknown.
    static QString namaBrg(const QString &kode);
    static QString namaGd(const QString &kode);
    // Warns "Kode Barang harus diisi" (or the member's text) and puts the focus
    // in the item field when it is empty; returns whether it is filled.
    bool requireItem(const QString &message = QStringLiteral("Kode Barang harus diisi"));
};

} // namespace inventory
