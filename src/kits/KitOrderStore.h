#pragma once

// The kit sales order as a document without widgets, with its save and its
// deletes. An order is a customer's order for a number of one kit, stored as
// the kit's component lines (tr_pojualrakitan_m and _d); a kit sale drawn
// from it counts what it delivered into `SdhTerima`.
//
// The kit, the kit count and the lines with their figures are a KitSale
// (kits/KitSale.h): a recipe is expanded the way the kit sale expands it, the
// kit count multiplies each component's recipe quantity, and every change
// recomputes SubTotal, PPNRps and Nilai from the lines. The order adds the
// fields of its own header.
//
// A save runs inside db::AutocommitBracket: the customer and the items
// locked in the one order every save takes them, the number (BuatNo) of a
// new order, the header, the lines numbered 1..n in screen order (a stored
// line numbered above n goes), and the delivered quantities counted again
// from the kit sales, so that an order saved while a kit sale delivers it
// keeps the right count. All but the number's read are posted
// (db::Connection::post): a new order waits for the server twice (the
// locks with its number, the rest with the COMMIT), whatever its lines. A
// database error rolls the whole order back and propagates with the
// server's message.

#include "app/DocumentStore.h"
#include "kits/KitSale.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>

namespace kits {

struct KitOrderHeader {
    QString NoPo;
    QDate TglPo;
    QDate TglBatal = QDate(1899, 12, 30); // an order is not cancelled from this form
    QString KodeCust, NamaCust, Alamat, Kota;
    QString Valas;
    db::Currency ExRate = db::Currency::fromInteger(1);
    QString Keterangan, KetTambahan;
    int SyaratByr = 0;
    QString KetSyaratByr;
    int SdhTerima = 0; // kits delivered, counted from the kit sales
};

struct KitSalesOrder {
    KitOrderHeader header;
    // The kit (KodeRakitan, NamaRakitan), the kit count (JmlRakitan), the
    // VAT percent and the lines with their figures (SubTotal, PPNRps, Nilai).
    KitSale kit;
};

// tr_pojualrakitan_m and tr_pojualrakitan_d as the order reads and writes
// them; a line's number (ItemPo) is its ItemJual in the KitSale.
const db::RecordTable<KitOrderHeader> &PoJualRakitanM();
const db::RecordTable<KitSaleLine> &PoJualRakitanD();

using app::Confirm;

// Saves the order as it stands; a new order (`editMode` false) draws its
// number with BuatNo under `transPo` (the "Trans SO Rakitan" code) and gets
// it in header.NoPo.
// A new order's number is drawn once and kept in `drawn` (the form's,
// for the order on its screen; none: the save's own) until it is stored:
// a save again of a order whose first save's outcome was not known finds
// it stored and says so (app::savedBefore), or stores it with that number.
app::DocumentSaveResult saveKitOrder(db::Connection &connection, KitSalesOrder &order, bool editMode,
                                     const QString &transPo, const Confirm &confirm,
                                     app::DrawnNumber *drawn = nullptr);

// The stored order `noPo` with its customer's name, address and city, the
// kit's name and its lines; false when there is none.
bool loadKitSalesOrder(db::Connection &connection, const QString &noPo, KitSalesOrder &order);

// Deletes the stored line `itemPo`, or the header when the order has no
// stored line left: an order goes line by line and its header last. The
// question names what goes (OK/Cancel); what is left of the order keeps its
// figures (VAT and value) from its lines. One transaction a delete.
app::DocumentDeleteResult deleteKitOrderStored(db::Connection &connection, const QString &noPo, int itemPo,
                                               const Confirm &confirm);

} // namespace kits
