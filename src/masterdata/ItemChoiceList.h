#pragma once

// The item list and the item basket (TFlistBarang, TFlistBarangAmbil) give
// the same results for the item chosen by Enter or a double click: the
// item's fields of the chosen row. A member declares its columns and
// statement; the results are bound here.

#include "masterdata/ItemList.h"

#include "platform/db/Currency.h"

namespace masterdata {

class ItemChoiceList : public ItemList {
public:
    ~ItemChoiceList() override;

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
    db::Currency HargaAvg;   // of the row the list showed

protected:
    // `description` names no results: they are the fields above.
    ItemChoiceList(QWidget *parent, PickListDescription description, const QString &sortTable);
};

} // namespace masterdata
