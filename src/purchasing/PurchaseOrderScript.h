#pragma once

// The purchase order without its window: the line arithmetic, the totals,
// the number, and the save, line-delete and delete scripts that the order
// form runs on app::DocumentScript. Tests build and run them directly.
//
// Every save rewrites the order: its old rows are deleted and the header and
// lines inserted again, then the value and VAT are recomputed in SQL from the
// lines just written. The counters the database keeps (received and
// remaining quantities, the order's totals and finished flag) follow from its
// triggers; the order's own UpdatePO survives the rewrite and is raised by one.

#include "app/DocumentScript.h"
#include "app/DocumentStore.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace purchasing {

// The discount types of a line.
inline const QString kPersen = QStringLiteral("Persen");
inline const QString kRupiah = QStringLiteral("Rupiah");

struct PurchaseOrder;
struct PurchaseOrderLine;
const db::RecordTable<PurchaseOrder> &PurchaseOrderHeaderTable(); // tr_pobeli_m
const db::RecordTable<PurchaseOrderLine> &PurchaseOrderLineTable(); // tr_pobeli_d; NoPO given beside the line

struct PurchaseOrderLine {
    int ItemPO = 0;
    QString KodeBrg;
    QString NamaBrg;
    double Jml = 0;
    QString Satuan;
    double Konv = 1;
    db::Currency Harga;   // per base unit
    double Disc = 0;      // as typed: a percent or an amount, as TipeDisc says
    QString TipeDisc = kPersen;
    double DiscPersen = 0;
    db::Currency DiscRp;  // per base unit
    db::Currency Total;
    double Diterima = 0;  // kept by the database

    // DiscPersen and DiscRp from Disc, TipeDisc and the price now.
    void applyDiscount();
    // Konv x Jml x (Harga - DiscRp).
    db::Currency value() const;
};

struct PurchaseOrder {
    QString NoPO;
    QDate TglPO;
    QString KodeSupp;
    double PPN = 0;
    db::Currency PPNRps;
    db::Currency SubTotal;
    db::Currency Nilai;
    QString Keterangan;
    QString CabangPO;
    QString NomorPO;
    QDate TglRealisasi;   // invalid: not realised
    std::vector<PurchaseOrderLine> lines;

    // SubTotal, PPNRps and Nilai from the lines' totals and PPN.
    void computeTotals();
};

// The ordering group companies of the "Cabang" list, in order.
const QStringList &cabangPOList();

// "SELECT NoBaru('PB', DATE(NOW()), 'Transaksi Purchase Order Pembelian')":
// a new number, drawn for a new order.
QString drawPurchaseOrderNumber(db::Connection &connection);

// The save: the rewrite, the recomputation, the counter, the audit row
// ("Transaksi Buat PO Pembelian, NoPO: ..." for a new order, "Transaksi Edit
// PO Pembelian, NoPO: ..." for an edited one). The order carries its number
// and its lines are numbered 1..n already (see prepareForSave).
void buildSaveScript(app::DocumentScript &script, const PurchaseOrder &order, bool newOrder);
// The number written into the order, its lines numbered 1..n in order,
// their discounts and totals and the order's totals computed again.
void prepareForSave(PurchaseOrder &order, const QString &number);

// One line of a saved order removed; the order's value and VAT recomputed
// from the lines that stay, its UpdatePO raised. No audit row.
void buildLineDeleteScript(app::DocumentScript &script, const QString &noPO, int itemPO);
// The whole order removed, lines and header. No audit row.
void buildDeleteScript(app::DocumentScript &script, const QString &noPO);

// An order's script on `connection`: the runner writes no debug copy of its
// own, since the order's copy is written only after the script ran (a
// failing script leaves none).
app::DocumentScript purchaseOrderScript(db::Connection &connection, app::ScriptEnvironment environment);

// Runs an order's script: the lone "COMMIT;" first (its failure rolled back
// and told to `openingFailed`, the save goes on), the batch, "COMMIT;"; then
// "simpan_po_pembelian.sql" in `environment`'s debug folder when it asks for
// a copy. Throws the database's error after "ROLLBACK;".
void runPurchaseOrderScript(app::DocumentScript &script, const app::ScriptEnvironment &environment,
                            const std::function<void(const QString &)> &openingFailed = {});

// The header's input checks (the date, the supplier): Invalid naming the
// entry, or Saved when they pass. savePurchaseOrder makes them too; the form
// makes them before it touches its lines.
app::DocumentSaveResult checkPurchaseOrderHeader(const PurchaseOrder &order);
// The order form's save. The input checks first (Invalid: the date, the
// supplier, no line, a line whose quantity is 0 or below, with its index in
// `line`), before a number is drawn; then the number (`number`, or one drawn
// when empty), prepareForSave, `shown` told the order as it is stored, and
// the script run. Saved with the number; the database's error is thrown.
// A new order's number is drawn once and kept in `drawn` (the form's, for
// the order on its screen; none: the save's own) until it is stored: a save
// again of an order whose first save's outcome was not known finds it
// stored and says so (app::savedBefore), or stores it with that number.
app::DocumentSaveResult savePurchaseOrder(db::Connection &connection, PurchaseOrder order, const QString &number,
                                          const app::ScriptEnvironment &environment,
                                          const std::function<void(const PurchaseOrder &)> &shown,
                                          const std::function<void(const QString &)> &openingFailed,
                                          app::DrawnNumber *drawn = nullptr);
// One line of a saved order removed after the question (`kodeBrg` names it).
app::DocumentDeleteResult deletePurchaseOrderLine(db::Connection &connection, const QString &noPO, int itemPO,
                                                  const QString &kodeBrg, const app::Confirm &confirm,
                                                  const app::ScriptEnvironment &environment,
                                                  const std::function<void(const QString &)> &openingFailed);
// The whole order removed after the question.
app::DocumentDeleteResult deletePurchaseOrder(db::Connection &connection, const QString &noPO,
                                              const app::Confirm &confirm, const app::ScriptEnvironment &environment,
                                              const std::function<void(const QString &)> &openingFailed);

} // namespace purchasing
