#pragma once

// The stock cards without widgets: the card statement over every document
// that moves stock, the running balance and the write-back of the closing
// balance, the card read from the stock ledger, the cost update of the
// average-cost card and the sales-order card.

#include "output/ReportForm.h"
#include "platform/db/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class Query;
}

namespace inventory {

// The toll-manufacturing unit as the shared documents name it.
inline constexpr char16_t kTollUnit[] = u"DSV";

struct KartuStockFilter {
    QString kodeBrg;      // required
    QString kodeGd;       // empty: every warehouse
    QDate tgl1, tgl2;     // each optional
    QString sharedDatabase = QStringLiteral("dbmutasicabang");
};

// The card statement of one item: columns Urut, Kode, KodeGd, Tanggal,
// Debet, Kredit, nobukti, itembukti, Saldo; the period's movements of every
// source and their cancellations, and one opening row ("AX") per warehouse
// with what came before the period. Every filter value is a bound `:Name`.
//
// Movement codes: D1 purchase, K1 purchase return, K4 retail sale, D5
// retail return, K6 wholesale invoice, D7 sales return, D3/K3 stock
// correction, K11 warehouse transfer (both sides), KB damaged goods, K2
// production materials, D2 production result, K15 raw-material issue, K8
// kit sale, D9 kit return, K13/K14/D13/D14 toll documents, K12/D12 branch
// transfers; a cancellation takes the code with "X" after its first letter
// turned (KX1 reverses D1, DX6 reverses K6, ...).
//
// Every source takes the same period and opening rule, so a card without
// dates equals the stock ledger. A card without a start date puts the
// movements before 2000-01-01 into the opening row, dated 1999-12-31.
output::ReportConditions BuatSQLKartuStock(const KartuStockFilter &filter);

// The card table of the stock card window as one statement: the rows of
// BuatSQLKartuStock as columns KodeGd, Tanggal, Kode, NoBukti, ItemBukti,
// Debet, Kredit, Saldo (0: fillBalance gives it), Urut and SaldoAwal (what
// an opening row brings). Without `sortField` the rows come unsorted, for
// orderCard; with it sorted by that column (a card column; the balance: as
// the card's order gives it), `descending` or not, rows alike in it in the
// card's order. Every filter value is a bound `:Name`.
output::ReportConditions cardRowsStatement(const KartuStockFilter &filter, const QString &sortField = {},
                                           bool descending = false);
// Puts the rows of cardRowsStatement (open, without a sort field) in the
// card's order, the order BuatSQLKartuStock gives.
void orderCard(db::Query &card);
// Gives the card's rows (cardRowsStatement, open) their running balance in
// their order: Saldo becomes the balance before the row + SaldoAwal + Debet
// - Kredit, in fixed point. Returns the closing balance.
db::Currency fillBalance(db::Query &card);

// Whether a card whose period ends on `end` (invalid: no end) runs to today.
bool cardRunsToPresent(const QDate &end, const QDate &today);
// The warehouse a card's closing balance is written to: the chosen one, or
// with none chosen the one warehouse among the item's stock rows whose
// stock is not zero; empty when there is none or more than one.
QString writeBackWarehouse(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd);
// Sets StockAkhir of the item's row of that warehouse (an existing row
// only). Returns whether a row changed.
bool writeStockAkhir(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd,
                     db::Currency closing);

// --- the card from the stock ledger -------------------------------------------

struct LedgerCardFilter {
    QString kodeBrg;
    QString kodeGd;
    QDate tgl1, tgl2;
};
// The ledger rows of the item (and warehouse) in the period, after one
// opening row when a start date is given and any ledger row lies before
// it: columns Tanggal, TanggalEntry, KodeGD, Tipe, Keterangan, TransID,
// NoTrans, NoItemTrans, DK, Debet, Kredit. An end date alone sets no
// condition.
output::ReportConditions ledgerCardStatement(const LedgerCardFilter &filter);

// --- the average-cost card ------------------------------------------------------

enum class HppUpdate { NotApplicable, Done };
// "Update HPP" with the card's last row: a purchase ("BT-") sets the item's
// HargaAvg; a wholesale sale ("JT-") also sets that sale's lines of the item
// (the cost times each line's factor: a line's cost is per unit of the line,
// which a return of it takes over) and has the sale's journal rebuilt; any
// other number changes nothing.
// All in one transaction; an error rolls back and propagates.
HppUpdate updateHpp(db::Connection &connection, const QString &kodeBrg, const QString &lastNoBukti,
                    db::Currency hargaAvg);
// The statements of the update (empty for NotApplicable), values escaped.
QStringList hppUpdateStatements(db::Connection &connection, const QString &kodeBrg, const QString &lastNoBukti,
                                db::Currency hargaAvg);

// --- the sales-order card ------------------------------------------------------------

// The open order lines of an item: NoPO, TglPO, KodeCust, NamaCust, SisaPO
// (in the order line's own unit).
output::ReportConditions salesOrderCardStatement(const QString &kodeBrg);

// The period label of the card prints: "--", "a s/d b", "a s/d --", " s/d b".
QString cardPeriodLabel(const QDate &from, const QDate &to);

} // namespace inventory
