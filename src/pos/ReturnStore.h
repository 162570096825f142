#pragma once

// A retail return without widgets: the sale lines a return may take, its
// totals, its journal rows, its save and its deletes. The return form reads
// its widgets into these and shows what comes back.
//
// A return line points to the sale line it returns (TransJual, NoJual,
// ItemJual) and is in that line's unit. The database keeps the stock and the
// sale line's Diretur with the stored return lines; the save holds the sale
// lines it returns from while it checks that no line returns more than was
// sold and not yet returned, so that two returns saved at the same moment
// cannot both take the last pieces.
//
// A return that takes only part of a sale carries the same part of the
// sale's header discount and surcharge: share = amount x return subtotal /
// sale subtotal.

#include "app/DocumentStore.h"
#include "pos/SaleLines.h"
#include "pos/SaleStore.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>

#include <vector>

namespace pos {

struct ReturnHeader {
    QString TransRetJ, NoRetJ;
    QDate TglRetJ;
    QString NamaCust, Alamat, Kota, Keterangan;
    QString TransJual, NoJual;
    db::Currency DiscRp, Tambahan;
    QString KetTambahan;
    double PPN = 0;
    db::Currency PPNRps, Nilai;
    QString Valas;
    db::Currency ExRate;
    // Not stored: the sum of the line totals and the cost of the goods.
    db::Currency SubTotal, GtAvg;
    QString Kasir;  // the cashier of the sale, for the journal's text
};

struct ReturnLine {
    int ItemRetJ = 0;
    QString TransJual, NoJual;
    int ItemJual = 0;
    QString KodeBrg, KodeGd, NamaBrg;
    db::Currency Harga, Disc;
    double Jml = 0;
    QString Satuan;
    double Konv = 1;
    db::Currency HargaAvg;  // cost of one unit of the line
    double Jmlx = 0;        // the most the line may return (as loaded)

    db::Currency total() const;     // (Harga - Disc) x Jml
    db::Currency totalAvg() const;  // HargaAvg x Jml
};

// tr_retjualr_m and tr_retjualr_d kept in a ReturnHeader and ReturnLines; a
// line's item name and unit cost are read with it.
const db::RecordTable<ReturnHeader> &RetJualRM();
const db::RecordTable<ReturnLine> &RetJualRD();

// The sale a return takes its share of the header discount and surcharge
// from: its whole DiscRp and Tambahan and the sum of its lines.
struct SaleShare {
    bool known = false;  // the sale was found
    db::Currency discRp, tambahan, subTotal;

    static SaleShare of(db::Connection &connection, const QString &transJual, const QString &noJual);
};

// Sets SubTotal, GtAvg, the discount and surcharge shares (kept as they are
// when the sale is not known), PPNRps and Nilai = SubTotal - DiscRp +
// Tambahan + PPNRps.
void computeTotals(ReturnHeader &header, const std::vector<ReturnLine> &lines, const SaleShare &sale);

// The lines of a sale as a new return offers them (all, or line itemJual
// when > 0): quantity and limit = sold less returned, the sale line's price,
// discount, unit, warehouse and cost.
std::vector<ReturnLine> saleLinesToReturn(db::Connection &connection, const QString &transJual,
                                          const QString &noJual, int itemJual = 0);
// The stored lines of a return, limit = quantity; the cost of a unit is the
// sale line's (the item's current average times the factor when that sale
// line is gone).
std::vector<ReturnLine> storedReturnLines(db::Connection &connection, const QString &transRetJ,
                                          const QString &noRetJ);

// The journal rows of a return: cost of sales and cash credited, stock and
// revenue debited; a negative amount on the other side; rows of 0 left out.
std::vector<ledger::JournalWriter::Line> returnJournal(db::Currency gtAvg, db::Currency nilai,
                                                    const JournalAccounts &accounts);
ledger::JournalWriter::Document returnJournalDocument(const ReturnHeader &header, const QString &userName);

struct ReturnSettings {
    bool editMode = false;    // StatusForm "Edit"
    bool autojurnal = false;  // settings file `autojurnal` "Y"
    QString userName;         // the journal's user
    JournalAccounts accounts;
};

// The outcome a document form shows (app::DocumentForm::showOutcome), with
// the number of the return written.
struct ReturnSaveResult : app::DocumentSaveResult {
    QString noRetJ;
};

// Saves the return, its question asked before the items are locked (whether
// a return of mode Edit is stored is read again under the locks; a change
// made meanwhile stops the save): header (a new number from BuatNo in mode
// "Buat"), the lines numbered 1..n (a stored line beyond n goes), the
// limits, the journal; then "Commit". Lines must point to a sale line of the same item
// and return no more than it has left. The header's totals are computed
// from the lines before the save. A new return's number is drawn once and
// kept in `drawn` (the form's, for the return on its screen; none: the
// save's own) until it is stored: a save again of a return whose first
// save's outcome was not known finds it stored and says so
// (app::savedBefore), or stores it with that number.
ReturnSaveResult saveReturn(db::Connection &connection, ReturnHeader &header, std::vector<ReturnLine> lines,
                            const ReturnSettings &settings, const Confirm &confirm,
                            app::DrawnNumber *drawn = nullptr);

// Deletes the stored line itemRetJ of a return (the stored totals and the
// journal follow the lines left) or, when no line is left, the return and
// its journal. The questions are OK/Cancel; a posted journal refuses.
DeleteResult deleteReturn(db::Connection &connection, const QString &transRetJ, const QString &noRetJ, int itemRetJ,
                          const ReturnSettings &settings, const Confirm &confirm);

} // namespace pos
