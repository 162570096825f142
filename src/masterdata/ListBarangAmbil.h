#pragma once

// The item basket: the item list with one row per item and stock row, in
// which Space ticks items into the caller's basket `dmdAmbil` (a document's
// several lines at once):
//
//   TFlistBarangAmbil list(this);
//   list.Divisi = divisiJual;
//   for (each line) { list.dmdAmbil.append(); list.dmdAmbil.field(u"KodeBrg"_s).setValue(code); list.dmdAmbil.post(); }
//   list.showModal();
//   for (each row of list.dmdAmbil) ...           // KodeBrg, NamaBrg, Jml, Satuan, Konv, HargaMinim, Berat
//
// The dialog never empties the basket; the caller's own lines come in ticked
// (shown in bold) and Space on them takes them out.

#include "masterdata/ItemChoiceList.h"

#include "platform/db/Currency.h"
#include "platform/db/MemTable.h"

#include <QSet>

namespace masterdata {

class TFlistBarangAmbil : public ItemChoiceList {
    Q_OBJECT
public:
    explicit TFlistBarangAmbil(QWidget *parent = nullptr);
    ~TFlistBarangAmbil() override;

    // The basket: KodeBrg, NamaBrg, Jml, Satuan, Konv, HargaAVG, HargaMinim,
    // PersenMinim, Berat.
    db::MemTable dmdAmbil;

    // The lowest price a basket line takes: the average cost plus 10 %, in
    // whole hundreds (a half hundred to the even one).
    static db::Currency hargaMinim(db::Currency hargaAvg);

    // Space in the grid: the current item goes into the basket, or out of it
    // when it is there.
    void GridlistSpace();
    void QListBeforeOpen();

protected:
    void FormShow() override;

private:
    void runList() override;
    void restyle();

    QString m_warehouse; // quoted code, or the item's own default sales warehouse
    QSet<QString> m_inBasket;
    ui::RowStyleRule m_inactive;
};

} // namespace masterdata
