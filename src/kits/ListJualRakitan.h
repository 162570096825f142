#pragma once

// `TFlistJualRakitan`, "List Jual Rakitan": the modal list of stored kit
// sales, a member of the document list (masterdata/DocumentList.h). The kit
// sale opens a saved sale with it (F1), the kit return picks a sale or one of
// its lines, the kit payment one customer's open sales:
//
//   kits::TFlistJualRakitan list(this);
//   list.HanyaBisaRetur = true;     // only sales with something left to return
//   list.KodeCust = u"C001"_s;      // one customer's sales
//   list.HanyaSisa = true;          // only sales with an open amount
//   list.showModal();
//   if (!list.NoJual.isEmpty()) ... // the choice, and DariDetil/ItemJual
//
// The conditions are named inputs with bound values, never SQL text from
// the caller. Cash sales are painted light yellow.

#include "masterdata/DocumentList.h"
#include "platform/db/Currency.h"

#include <QString>

namespace kits {

class TFlistJualRakitan : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFlistJualRakitan(QWidget *parent = nullptr);
    ~TFlistJualRakitan() override;

    // Inputs.
    bool HanyaBisaRetur = false;
    QString KodeCust;       // only this customer's sales; empty: every customer
    bool HanyaSisa = false; // only sales with an open amount

    // Results: NoJual empty when nothing was chosen.
    QString NoJual, TransJual;
    QString Valas, Keterangan, NamaCust, Alamat, Kota, KodeRakitan, NamaRakitan, StatusCash;
    QString KodeCustTerpilih;
    db::Currency Sisa, ExRate, Tambahan, DiscRp;
    double PPN = 0;
    int JmlRakitan = 0;
    int ReturRakitan = 0; // only for a sale chosen in the upper grid
    int ItemJual = 0;     // only for a line chosen in the lower grid
    bool DariDetil = false;

protected:
    QStringList conditions() const override;
    void bindConditions(db::Query &query) const override;
    void takeChoice() override;
    void documentChosen() override;
};

} // namespace kits
