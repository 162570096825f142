#pragma once

// The recipe list (`TFlistMasterProduksi`, "List Master Produksi") and the
// production result list (`TFlistHasilProduksi`, "List Hasil Produksi"),
// members of the document list (masterdata/DocumentList.h): the recipes or
// results of a kind in a period, with their lines below.
//
//   production::TFlistMasterProduksi list(this);
//   list.FilterJenis = u"BJ"_s;
//   list.showModal();
//   if (!list.KodePilih.isEmpty()) ...

#include "masterdata/DocumentList.h"

#include <QString>

namespace production {

// The descriptions, so that tests read their statements without a dialog.
masterdata::DocumentListDescription recipeListDescription();
masterdata::DocumentListDescription resultListDescription();

// The recipes or results of one kind (JenisProduksi).
class ProductionDocumentList : public masterdata::DocumentList {
    Q_OBJECT
public:
    QString FilterJenis; // input: the kind

protected:
    ProductionDocumentList(QWidget *parent, masterdata::DocumentListDescription description);
};

class TFlistMasterProduksi : public ProductionDocumentList {
    Q_OBJECT
public:
    explicit TFlistMasterProduksi(QWidget *parent = nullptr);
    QString KodePilih; // result: the recipe chosen, empty for none
};

class TFlistHasilProduksi : public ProductionDocumentList {
    Q_OBJECT
public:
    explicit TFlistHasilProduksi(QWidget *parent = nullptr);
    QString NoPilih; // result: the number chosen, empty for none
};

} // namespace production
