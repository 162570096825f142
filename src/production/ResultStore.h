#pragma once

// The save and the deletes of a production result, without widgets. The
// form asks its questions through `confirm` and shows what comes back.
//
// A save runs in one db::Transaction of the branch connection: the items
// locked in key order (the materials and the finished item), the number of
// a new result (the date as yymmdd and the next of its four-digit
// sequence, kept when a deadlock runs the save again), the header, every line numbered 1..n in screen order with its
// audit row and the read-back stock check of its material, no stored line
// above n, the production journal (SimpanJurnal_Produksi) and the posting
// period of the new and of a changed stored date; then the commit. The
// stock ledger takes the materials out of their warehouses as the lines are
// written and brings the finished item in at the materials' cost. A
// shortage rolls everything back and names the item and warehouse; a
// database error (a closed period among them) rolls back and propagates
// with the server's message.

#include "app/DocumentStore.h"
#include "platform/db/Table.h"
#include "production/Result.h"

#include <QString>

#include <optional>
#include <vector>

namespace production {

const db::RecordTable<ResultHeader> &HasilProduksiM();
const db::RecordTable<ResultLine> &HasilProduksiD();

struct ResultSettings {
    bool editMode = false;    // "EditProduksi"
    bool stockMinus = false;  // `JualStockMinus` "Y": the materials may go below zero
    QString kodeGD;           // the warehouse of this PC
};

// A recipe as a result loads it: the finished item, its current name and
// group, the yield per batch and the materials at their current cost.
struct RecipeForResult {
    QString KodeProduk, NamaProduk, KodeGol;
    double perBatch = 0;
    std::vector<RecipeMaterial> materials;
};
std::optional<RecipeForResult> readRecipeForResult(db::Connection &connection, const QString &kodeMaster);

// The next number of `date` from the day's counter, above the highest stored
// (app::nextDayNumber: the date's six digits and "0001" first); none when the
// day's 9,999 numbers are taken.
std::optional<QString> nextNumber(db::Connection &connection, const QDate &date);

// The input checks: outcome Saved when the result may be saved.
app::DocumentSaveResult checkResult(const ProductionResult &result, const ResultSettings &settings);

// Saves the result; a new one gets its number in header.NoProduksi. A
// number another PC took meanwhile is drawn again, at most three times. A
// new result's number is drawn once and kept in `drawn` (the form's, for the
// result on its screen; none: the save's own) until it is stored: a save
// again of a result whose first save's outcome was not known finds it stored
// and says so (app::savedBefore), or stores it with that number.
app::DocumentSaveResult saveResult(db::Connection &connection, ProductionResult &result,
                                   const ResultSettings &settings, const app::Confirm &confirm,
                                   app::DrawnNumber *drawn = nullptr);

// A stored result with its lines; false when there is none.
bool loadResult(db::Connection &connection, const QString &number, ProductionResult &result);

// Deletes stored line `item` (Nilai follows the lines left, the journal is
// written again), or, when the result has no stored line left, the header
// and its journal. A posted journal or a closed period refuses.
app::DocumentDeleteResult deleteResultLine(db::Connection &connection, const QString &number, int item,
                                           const app::Confirm &confirm);
// The whole result: lines, header and journal.
app::DocumentDeleteResult deleteResult(db::Connection &connection, const QString &number, const app::Confirm &confirm);

} // namespace production
