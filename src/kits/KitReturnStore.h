#pragma once

// The kit sale return as a document without widgets, with its save and its
// deletes. A return takes back kits of one kit sale as lines against the
// sale's component lines (tr_retjualrakitan_m and _d); the goods come back
// into the sale line's warehouse through the stock ledger.
//
// What may come back: a line at most what was sold less what other returns
// took (`Jmlx`), the kit count at most the kits sold less the kits returned
// (`JmlRakitanX`). The kit count sets each line to that many kits of it (the
// sale line's quantity per kit). Every change recomputes the figures from
// the lines: SubTotal, GtAvg (cost), GtDiskon, Service, PPNRps and Nilai.
//
// A save sends its statements one by one inside db::AutocommitBracket: the
// customer and the items locked, then the sale's rows, so that two returns
// of one sale are checked one after the other against what the sale has
// left; the posting period of the new and the stored date; the number
// (BuatNo) of a new return; the header with its `Sisa`; the lines numbered
// 1..n (a stored line numbered above n goes); the sale's returned kits
// (`returrakitan`, the returned quantities `diretur` following their lines);
// the automatic journal. A refusal rolls the whole return back, and so does
// a database error, which propagates with the server's message.
//
// A return's `Sisa` is the part of its value set against the sale's open
// amount: the sale's open amount without this return, at most the return's
// value. The journal credits the customer with it and cash with the rest.

#include "app/DocumentStore.h"
#include "kits/KitSaleStore.h"
#include "ledger/JournalWriter.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace kits {

struct KitReturnHeader {
    QString TransRetJ, NoRetJ;
    QDate TglRetJ;
    QString KodeCust, NamaCust, Alamat, Kota;
    QString KodeRakitan, NamaRakitan;
    int JmlRakitan = 1; // kits returned
    QString Keterangan;
    QString TransJual, NoJual;
    db::Currency DiscRp, Tambahan;
    QString KetTambahan;
    double PPN = 0;
    db::Currency PPNRps, Nilai, Sisa;
    QString Valas;
    db::Currency ExRate = db::Currency::fromInteger(1);
    // Not stored: the kits sold, the most that may come back, and the
    // figures of the lines.
    int JmlTerjual = 0;
    int JmlRakitanX = 0;
    db::Currency SubTotal, GtAvg, GtDiskon, Service;
    // Not stored: the sale's header discount and charge, the value of its
    // lines, and what its other returns took of that discount and charge.
    // A return takes the share of them that its lines are of the sale's, so
    // that partial returns never give them back twice.
    db::Currency SaleDiscRp, SaleTambahan, SaleValue, OtherDiscRp, OtherTambahan;
};

struct KitReturnLine {
    int ItemRetJ = 0;
    QString TransJual, NoJual;
    int ItemJual = 0;
    QString KodeBrg, NamaBrg, KodeGd, Satuan;
    db::Currency Harga, Disc, HargaAvg; // HargaAvg: the sale line's cost per unit
    double Jml = 0;
    double Konv = 1;
    // Not stored: the most that may come back, the sale line's quantity per
    // kit, the item's kind.
    double Jmlx = 0;
    double JmlPerKit = 0;
    QString JenisBrg;

    db::Currency total() const;       // Jml x (Harga - Disc)
    db::Currency totalAvg() const;    // Jml x HargaAvg
    db::Currency totalDiskon() const; // Jml x Disc
};

class KitReturn {
public:
    KitReturnHeader header;

    const std::vector<KitReturnLine> &lines() const { return m_lines; }
    // The lines as given (a line without a number numbered by its place);
    // with `dropOver` a line above what
    // may still come back is left out without a word (a new return).
    void setLines(std::vector<KitReturnLine> lines, bool dropOver);
    void removeLine(int index);
    // The kit count (0 becomes 1) sets each line to that many kits of it;
    // false, nothing changed, above JmlRakitanX. With `dropOver` a line then
    // above what may still come back is left out.
    bool setKitCount(int count, bool dropOver);
    // The figures of the lines; DiscRp and Tambahan their share of the
    // sale's (what the sale's other returns left at the most); PPNRps and
    // Nilai from them.
    void recompute();

private:
    std::vector<KitReturnLine> m_lines;
};

// tr_retjualrakitan_m and tr_retjualrakitan_d as the return reads and writes them.
const db::RecordTable<KitReturnHeader> &RetJualRakitanM();
const db::RecordTable<KitReturnLine> &RetJualRakitanD();

// The return's journal rows: the kit sale's rows on the other side, the
// customer's share being the return's Sisa. Debits and credits both make
// GtAvg + Nilai + GtDiskon + DiscRp.
std::vector<ledger::JournalWriter::Line> returnJournal(const KitReturnHeader &header, const QString &customerAccount,
                                                       const JournalAccounts &accounts);

// The part of `nilai` (at `rate`) a return sets against its sale's open
// amount, from the sale's `sisa` as stored. A stored return (`stored`) has
// already moved it by its old value: `oldNilai` at `oldRate`, of which
// `oldSisa` was set against it.
struct StoredReturn {
    db::Currency nilai, sisa, rate;
};
db::Currency returnSisa(db::Currency saleSisa, const std::optional<StoredReturn> &stored, db::Currency nilai,
                        db::Currency rate);

struct ReturnSettings {
    bool editMode = false;   // StatusForm "Edit"
    bool autojurnal = false; // settings file `autojurnal` "Y"
    QString userName;        // the journal's user
    JournalAccounts accounts;
};

// A new return of the kit sale `transJual`-`noJual` (only its line
// `itemJual` when not 0): the sale's customer, kit, currency, remark, VAT,
// its share of the charge and discount, and every line with something left to return, at
// all that is left; the kit count at the kits not yet returned. False when
// there is no such sale.
bool returnOfSale(db::Connection &connection, const QString &transJual, const QString &noJual, int itemJual,
                  KitReturn &ret);

// The stored return with its sale's figures and its lines; false when there
// is none (or its sale is gone).
bool loadKitReturn(db::Connection &connection, const QString &transRetJ, const QString &noRetJ, KitReturn &ret);

// Saves the return as it stands; a new return gets its number in header.NoRetJ.
// A new return's number is drawn once and kept in `drawn` (the form's,
// for the return on its screen; none: the save's own) until it is stored:
// a save again of a return whose first save's outcome was not known finds
// it stored and says so (app::savedBefore), or stores it with that number.
app::DocumentSaveResult saveKitReturn(db::Connection &connection, KitReturn &ret, const ReturnSettings &settings,
                                      const app::Confirm &confirm, app::DrawnNumber *drawn = nullptr);

// Deletes stored line `itemRetJ`, or the header when no stored line is
// left: a return goes line by line and its header last. The sale's returned
// quantities and kits, and the journal, follow. A posted journal or a
// closed period refuses; the question names what goes (OK/Cancel).
app::DocumentDeleteResult deleteKitReturnStored(db::Connection &connection, const QString &transRetJ,
                                                const QString &noRetJ, int itemRetJ, const ReturnSettings &settings,
                                                const app::Confirm &confirm);

} // namespace kits
