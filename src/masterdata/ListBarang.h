#pragma once

// The item pick list: items with their stock in one warehouse (the caller's,
// this PC's, or each item's own default sales warehouse), filtered by name as
// the user types and sorted by a title click.

#include "masterdata/ListTemplate.h"

#include "platform/db/Currency.h"

class QCheckBox;

namespace masterdata {

class TFlistBarang : public ListTemplate {
    Q_OBJECT
public:
    explicit TFlistBarang(QWidget *parent = nullptr);
    ~TFlistBarang() override;

    // Inputs.
    // Only items whose DivisiBrg equals it; empty lists every division.
    QString Divisi;
    // The warehouse of the stock condition: a quoted warehouse code ("'GD01'")
    // or the column expression "a.defaultgdjual" (each item in its own default
    // sales warehouse). Filled at show when the caller leaves it empty.
    QString FilterGudang;

    // Results.
    QString KodeBrg; // empty when nothing was chosen
    QString NamaBrg;
    QString Satuan;
    QString DefaultGdBeli;
    QString DefaultGdJual;
    QString KodeGol;
    QString JenisBrg;
    db::Currency HargaGrosir;
    db::Currency HargaRetail;
    db::Currency HargaAVGProd;
    db::Currency StockAkhir; // base units, of the stock row the list showed
    db::Currency HargaAvg;   // read afresh from tm_barang at the choice
    bool Dipilih = false;

    QCheckBox *cbAktif;  // "Yang Aktif Saja"
    QCheckBox *cbStock;  // "Stock Akhir > 0"
    QCheckBox *cbGudang; // "Stock Digudang Penjualan"

    void dbcariChange(const QString &text);
    void GridlistTitleButtonClick(const QString &field);
    // Builds the statement of the next run from the search text, the inputs,
    // the check boxes and the order.
    void QListBeforeOpen();

protected:
    void FormShow() override;
    void takeChoice() override;
    void filterChanged() override;

private:
    void runList();

    QString m_defaultOrder;
    QString m_orderColumn;
    QString m_lastClicked;
    bool m_descending = false;
    db::PagedQuery *m_rows = nullptr;
    QString m_sortTable;
    bool m_numbered = false;
};

} // namespace masterdata
