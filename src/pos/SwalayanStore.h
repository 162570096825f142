#pragma once

// The supermarket checkout's writes, without widgets: the save of a paid
// sale (new or loaded for editing) and, in mode "Edit", the removal of a
// stored line or sale. Each runs in one db::Transaction of the branch
// connection:
//
//   save:        CekTglPosting, the number (BuatNo), the header, the stored
//                lines the sale no longer has deleted, every line written and
//                its stock read back (a negative stock refuses the whole sale
//                unless `JualStockMinus` is "Y"; the lines and their reads go
//                as one batch, one round trip whatever the lines), the held
//                sale it took over,
//                the day journal of the sale's date and cashier; commit.
//   removals:    CekTglPosting, the posted-journal check, the delete, the
//                rewrite of the sale that is left (ApplyDel), the day
//                journal; commit. A posted journal refuses before anything
//                is deleted, and so does a return that points to a stored
//                line the removal would delete or renumber.
//
// An edited sale keeps its cashier, so that the cashier's closing and day
// journal stay right; the day journal recomputed is that cashier's. The
// `Peny` columns of a rewritten line are never written.

#include "pos/SaleLines.h"
#include "pos/SaleStore.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace pos::Swalayan {

// The cash desk's settings; the checkout reads no minimum-stock warning.
using Settings = SaleSettings;

// The outcome of a save or a removal, as every document's store answers
// it: Saved (written and committed) or Refused (rolled back: `message` says
// why); a sale without lines writes nothing and counts as done (Nothing).
struct Result : app::DocumentSaveResult {
    static constexpr Outcome Nothing = Declined;
    QString noJualR;             // the number the sale was saved under
};

// "Stock Kode Barang : <item>, Di Gudang : <gd>, Tidak Mencukupi ..!, Maksimal: <stock>"
QString shortageMessage(const QString &kodeBrg, const QString &kodeGd, double stock);

// The closing stock of an item in a warehouse (`tm_stockbrg.stockakhir`, in
// base units); nothing when the item has no stock row there.
std::optional<double> closingStock(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd);

// Writes the sale on screen. A new sale (`header.NoJualR` empty in mode
// "Buat") draws its number and gets the user as cashier; a loaded sale keeps
// its number, date and cashier (`header.Kasir`, as loaded). The lines are
// stored as numbers 1..n in their order. `header.NoJualR` holds the number
// drawn, also when the save is refused afterwards. The number is kept in
// `drawn` (the form's, for the sale on its screen; none: the save's own)
// until the sale is stored: a save again of a sale whose first save's
// outcome was not known finds it stored and says so (app::savedBefore), or
// stores it with that number.
Result ApplyData(db::Connection &connection, SaleHeader &header, const std::vector<SaleLine> &lines,
                 const Settings &settings, app::DrawnNumber *drawn = nullptr);

// Rewrites a stored sale to the header and lines on screen (header as in the
// save, lines 1..n, stored lines beyond n deleted), without stock test,
// journal or held sale. Runs in the caller's transaction.
void ApplyDel(db::Connection &connection, const SaleHeader &header, const std::vector<SaleLine> &lines);

// Mode "Edit": removes stored line `itemJual` of the sale and rewrites the
// sale to the lines left on screen (renumbered 1..n), with the day journal,
// in one transaction.
Result removeLine(db::Connection &connection, const SaleHeader &header, int itemJual, const QString &kodeBrg,
                  const std::vector<SaleLine> &linesLeft, const Settings &settings);

// Mode "Edit": removes the stored sale (header and any line left) and
// recomputes the day journal, in one transaction.
Result removeSale(db::Connection &connection, const SaleHeader &header, const Settings &settings);

} // namespace pos::Swalayan
