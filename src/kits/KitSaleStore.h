#pragma once

// The save and the deletes of a kit sale, without widgets. The form asks its
// questions through `confirm` and shows what comes back. Every question is
// asked before anything is locked; what it rests on (whether the sale is
// stored, which lines it has) is read again under the locks, and a change
// another PC made meanwhile stops the save or delete (app/AskedFigures.h).
//
// A save sends its statements one by one inside db::AutocommitBracket: the
// shared rows locked in the one order every save takes them, the posting
// period of the sale's new and stored date (CekTglPosting), the number
// (BuatNo) of a new sale, the header, every line numbered 1..n in screen
// order with its audit row, the delivered counters of the kit sales order it
// draws on and the read-back stock check (a new sale without order lines:
// the lines in one statement, then each line's stock), the automatic
// journal; then "Commit". A refusal (a stock shortage, a posted journal, a journal
// account) rolls the whole sale back, and so does a database error, which
// propagates with the server's message; the bracket has switched autocommit
// on again in every case.

#include "app/DocumentStore.h"
#include "kits/KitSale.h"
#include "ledger/JournalWriter.h"
#include "ledger/RetailDayJournal.h"
#include "platform/db/Table.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

#include <vector>

namespace kits {

// tr_jualrakitan_m and tr_jualrakitan_d as the kit sale reads and writes them.
const db::RecordTable<KitSaleHeader> &JualRakitanM();
const db::RecordTable<KitSaleLine> &JualRakitanD();

// The "AutoJurnal" accounts the kit sale books on.
struct JournalAccounts {
    QString hpp, kas, pendapatanDiskon, persediaanBarang, pendapatanPenjualan, pendapatanLain;
    QString ppnKeluaran; // "PPNKeluaran", else "PendapatanPenjualan"
};
JournalAccounts readJournalAccounts(db::Connection &connection);

// The sale's journal rows, in row order: cost of goods, the cash received
// (Nilai less what stays open), the customer's open amount, the discounts
// (lines and header), stock, revenue gross of the line discounts without the
// service lines, the service lines, the extra charge and the VAT. A negative
// amount goes to the other side. Debits and credits both make GtAvg + Nilai
// + GtDiskon + DiscRp. A kit return has the same figures and books these
// rows the other way round.
template <class Figures>
std::vector<ledger::JournalWriter::Line> saleJournal(const Figures &h, const QString &customerAccount,
                                                     const JournalAccounts &a)
{
    using namespace Qt::StringLiterals;
    const db::Currency open = std::max(h.Sisa, db::Currency());
    return ledger::sidedLines({
        {a.hpp, u"Hpp"_s, h.GtAvg, true},
        {a.kas, u"Kas"_s, h.Nilai - open, true},
        {customerAccount, u"MasterCustomer"_s, open, true},
        {a.pendapatanDiskon, u"PendapatanDiskon"_s, h.GtDiskon + h.DiscRp, true},
        {a.persediaanBarang, u"PersediaanBarang"_s, h.GtAvg, false},
        {a.pendapatanPenjualan, u"PendapatanPenjualan"_s, h.SubTotal + h.GtDiskon - h.Service, false},
        {a.pendapatanLain, u"PendapatanLain"_s, h.Service, false},
        {a.pendapatanLain, u"PendapatanLain"_s, h.Tambahan, false},
        {a.ppnKeluaran, u"PPNKeluaran"_s, h.PPNRps, false},
    });
}
ledger::JournalWriter::Document journalDocument(const KitSaleHeader &header, const QString &userName);

// Writes the journal of a kit document (sale, return) for `action`, inside
// the document's bracket: the rows `rows` gives for the customer's own
// account, which is looked up (or made) only when the customer has a share
// in the journal. Empty, or the refusal to show (a posted journal, an
// account missing from the chart, rows that do not balance).
struct JournalCustomer {
    QString code, name;
    db::Currency share; // what the journal books to the customer
};
QString writeKitJournal(db::Connection &connection, ledger::JournalWriter::Action action,
                        const ledger::JournalWriter::Document &document, const JournalCustomer &customer,
                        const std::function<std::vector<ledger::JournalWriter::Line>(const QString &)> &rows);

struct SaveSettings {
    bool editMode = false;     // StatusForm "Edit"
    bool autojurnal = false;   // settings file `autojurnal` "Y"
    bool stockMinus = false;   // `JualStockMinus` "Y": a sale may take the stock below zero
    QString userName;          // the journal's user
    QString cashCustomer;      // "Set Cetak Invoice"/"NamaCustLunas"
    JournalAccounts accounts;
};

using SaveResult = app::DocumentSaveResult;
using DeleteResult = app::DocumentDeleteResult;

using app::Confirm;

// The input checks of a save: outcome Saved when the sale may be saved.
SaveResult checkSale(const KitSale &sale, bool editMode);

// Saves the sale as it stands; a new sale gets its number in header.NoJual.
// The number is drawn once and kept in `drawn` (the form's, for the sale on
// its screen; none: the save's own) until the sale is stored: a save again
// of a sale whose first save's outcome was not known finds it stored and
// says so (app::savedBefore), or stores it with that number.
SaveResult saveKitSale(db::Connection &connection, KitSale &sale, const SaveSettings &settings,
                       const Confirm &confirm, app::DrawnNumber *drawn = nullptr);

// The components of a kit recipe, with each item's default sale
// warehouse, kind and average cost; `nama` takes the recipe's name. Empty
// when there is no such recipe.
std::vector<RecipeLine> readRecipe(db::Connection &connection, const QString &kode, QString &nama);

// The item of a typed code, or with `byBarcode` of a barcode of any of its
// units (`unit` then names that unit, 0 the base unit); false when none.
bool readItem(db::Connection &connection, const QString &code, bool byBarcode, trade::ItemUnits &item, int &unit);
bool warehouseExists(db::Connection &connection, const QString &code);
// The kit sales order `noPO` with its open lines (only line `itemPO` when
// it is not 0); false when there is no such order.
bool readKitOrder(db::Connection &connection, const QString &noPO, int itemPO, KitOrder &order);

// Counts again what the kit sales delivered of kit sales order `noPO`:
// every line's `sdhterima` (the quantity of the sale lines naming it) and
// the header's (the kits of its sales). Both are posted
// (db::Connection::post): they run with the connection's next statement.
void recountKitOrder(db::Connection &connection, const QString &noPO);

// What kit payments and kit returns already settle of a sale, at their rates.
db::Currency HitungBayar(db::Connection &connection, const QString &code, const QString &number);

// A stored sale with its lines (their item kinds read from the items);
// false when there is none.
bool loadKitSale(db::Connection &connection, const QString &code, const QString &number, KitSale &sale);

// Deletes stored line `itemJual` (the stored totals and the journal follow
// the lines left), or, when the sale has no stored line left, the sale and
// its journal. The question names what goes (OK/Cancel); a posted journal
// or a closed period refuses.
DeleteResult deleteStored(db::Connection &connection, const QString &code, const QString &number, int itemJual,
                          const SaveSettings &settings, const Confirm &confirm);

} // namespace kits
