#pragma once

// The save and the deletes of a cash-desk sale, without widgets. The form
// asks its questions through `confirm` and shows what comes back. The save
// asks before it locks anything; whether a sale of mode Edit is stored,
// which its question names, is read again under the locks, and a change
// another PC made meanwhile stops the save (app/AskedFigures.h).
//
// A save sends its statements one by one inside db::AutocommitBracket on the
// connection: the header (a new number from BuatNo for a new sale), every
// line with its audit row and its stock check, the held sale it took over,
// the automatic journal; then "Commit". A stored sale without a journal of
// its own (one made at the checkout) is booked in the day journal of its
// date and cashier (pos/DayJournal.h): its change or delete recomputes that
// day journal (the old date's and cashier's too) in the same transaction,
// when the day journals are kept or that day's journal exists. A refusal (a stock shortage, a posted
// journal, an unknown journal account) rolls the whole sale back; so does a
// database error, which propagates with the server's message. A date in a
// closed posting period (the sale's new and stored date) is refused by the
// server's CekTglPosting.

#include "app/DocumentStore.h"
#include "pos/SaleLines.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pos {

struct SaleHeader {
    QString TransRetail;
    QString NoJualR;
    QDate TglJual;
    QString NamaCust, Alamat, Kota;
    db::Currency DiscRp;
    double PPN = 0;
    db::Currency PPNRps, Tambahan;
    QString KetTambahan;
    db::Currency BayarVoucher, BayarTunai, BayarCard;
    QString TipeCard, NoCard, BankCard, NamaCard;
    db::Currency Nilai;
    QString NoClose, Kasir, KodeSales, BankPerkiraan;
    // Sums of the lines, for the journal.
    db::Currency GtAvg, GtDiskon, Service;
};

struct SaleLine {
    int ItemJual = 0;             // the line's number in the grid
    QString KodeBrg, KodeGd, NamaBrg;
    db::Currency Harga, Disc;
    double DiscPersen = 0;
    double Jml = 0;
    QString Satuan;
    double Konv = 1;
    db::Currency HargaRetail, HargaAvg, Total;
};

struct SaleSettings {
    bool editMode = false;        // StatusForm "Edit"
    bool autojurnal = false;      // settings file `autojurnal` "Y"
    bool dayJournal = false;      // `autojurnal` and `AutojurnalSwalayan` "Y": the checkout's day journals are kept
    bool stockMinus = false;      // `JualStockMinus` "Y": a sale may take the stock below zero
    bool peringatanStock = false; // `PeringatanStock` "Y": warn at the item's minimum
    QString userId;               // the cashier
    QString userName;             // the journal's user
    QString heldSale;             // the held sale taken over (removed with the save)
    JournalAccounts accounts;
};

// The outcome a document form shows (app::DocumentForm::showOutcome): Refused
// is a stock shortage, a posted journal or a journal account, rolled back;
// `warnings` are the minimum-stock warnings, shown after the commit. With
// the number of the sale written.
struct SaveResult : app::DocumentSaveResult {
    QString noJualR;
};

// tr_jualr_m and tr_jualr_d as the cash desk reads and writes them, kept in
// a SaleHeader and SaleLines.
const db::RecordTable<SaleHeader> &JualRM();
const db::RecordTable<SaleLine> &JualRD();

using app::Confirm;

// The `tr_jualr_d` values of a line stored as number `itemJual` of the sale
// `header`.
db::Table::ValueOf saleLineValues(const SaleHeader &header, const SaleLine &line, int itemJual);

// The input checks of a save: empty when the sale may be saved.
SaveResult checkSale(const SaleHeader &header, const std::vector<SaleLine> &lines, bool editMode);

// A new sale's number is drawn once and kept in `drawn` (the form's, for
// the sale on its screen; none: the save's own) until the sale is stored: a
// save again of a sale whose first save's outcome was not known finds it
// stored and says so (app::savedBefore), or stores it with that number.
SaveResult saveSale(db::Connection &connection, SaleHeader &header, const std::vector<SaleLine> &lines,
                    const SaleSettings &settings, const Confirm &confirm, app::DrawnNumber *drawn = nullptr);

// The stock check of a line after its statement: the line's stock is not
// negative. Adds the minimum warning (when asked for) to `warnings`; the
// shortage message to `shortage` when the stock is negative.
bool CekStock(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd, bool peringatanStock,
              QStringList &warnings, QString &shortage);

// The journal of the sale as it stands (its figures and accounts).
std::vector<ledger::JournalWriter::Line> saleJournal(const SaleHeader &header, const JournalAccounts &accounts);
ledger::JournalWriter::Document journalDocument(const SaleHeader &header, const QString &userName);

using DeleteResult = app::DocumentDeleteResult;

// Deletes a stored line (and renews the stored totals and the journal), or,
// when no stored line is left, the stored header and its journal. The
// question names what goes (OK/Cancel); a posted journal refuses first.
DeleteResult deleteStored(db::Connection &connection, const QString &code, const QString &number, int itemJual,
                          const QString &kodeBrg, const SaleSettings &settings, const Confirm &confirm);

} // namespace pos
