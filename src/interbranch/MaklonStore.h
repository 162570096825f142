#pragma once

// Toll manufacturing without widgets: the dispatch of raw material to the
// processing unit "DSV" ("Kirim Maklon", JM), the receipt of the processed
// goods the unit sends back ("Terima Maklon", BM), both documents of the
// shared database, and the branch's payment of those receipts ("Pembayaran
// Maklon", YM). Each save and delete is one app::DocumentScript on the branch
// connection with the shared tables qualified by name; the branch database's
// routines move the stock and write the journals in the same transaction.

#include "app/DocumentScript.h"
#include "app/DocumentStore.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace interbranch {

inline const QString kDSV = QStringLiteral("DSV");
// A toll number as users see it, with its code once: the numbers drawn for
// the documents (`NoBaru` with "JM" or "BM") begin with their code and stand
// as they are ("JM250000001"); another gets the code and "-" before it.
QString tollNumber(const QString &code, const QString &number);
// The divisions of the processing unit a dispatch may name.
const QStringList &divisiDSVChoices();
// This branch in the toll documents: its row of the shared branch table
// (interbranch::ownBranch of the main window's NamaCabang), which the
// branch's stock routines know it by.
QString tollBranch();

// --- the dispatch ------------------------------------------------------------------

struct JualMaklonLine {
    int ItemJualMaklon = 0;
    QString KodeBrg, NamaBrg;
    db::Currency HargaAvg, Harga;
    double Jml = 0;
    QString Satuan;
    // On the unit's dispatches back only: its order, the finished item and
    // the processing price per unit.
    QString NoPOMaklon, KodeBrgJadi, NamaBrgJadi;
    db::Currency HargaJual;
    bool saved = false;   // stored by an earlier save

    db::Currency total() const { return db::Currency::fromDouble(Harga.toDouble() * Jml); }
};

struct JualMaklon {
    QString NoJualMaklon;   // empty until the first save
    QString UID;
    QString CabangAsal, CabangTujuan = kDSV;
    QString NoPOMaklon;     // the unit's order, on its dispatches back
    QDate TglJualMaklon;
    QDateTime TglEntry;     // kept on a save again
    QString Keterangan, NoPol, DivisiDSV;
    QString Alamat, Kota;   // of the sending branch when it was saved
    QString Diterima;
    std::vector<JualMaklonLine> lines;

    db::Currency nilai() const;
};

// The dispatch `number` this branch sent; none when it has no such dispatch
// (another branch's number included).
std::optional<JualMaklon> loadJualMaklon(db::Connection &connection, const QString &number, const QString &namaCabang);
// The line of a new item: name, average cost as price, unit, one piece.
std::optional<JualMaklonLine> jualMaklonItem(db::Connection &connection, const QString &kodeBrg);

// The save script (for a number and UID already drawn). Unless `stockMinus`
// (the branch allows negative stock, `JualStockMinus`), an item the dispatch
// takes below zero in this PC's warehouse refuses it: "Stock Kode Barang : ..".
app::DocumentScript jualMaklonScript(db::Connection &connection, const JualMaklon &doc, const QString &namaCabang,
                                     const app::ScriptEnvironment &environment, bool stockMinus = false);
// Checks, number (drawn before the script; a failed save loses it) and
// script. On success `doc` carries its number and UID.
// A new dispatch's number and UID are drawn once and kept in `drawn` (the
// form's, for the dispatch on its screen; none: the save's own) until it is
// stored: a save again of a dispatch whose first save's outcome was not
// known finds it stored and says so (app::savedBefore), or stores it with
// that number.
app::DocumentSaveResult saveJualMaklon(db::Connection &connection, JualMaklon &doc, const QString &namaCabang,
                                       bool editMode, const app::ScriptEnvironment &environment,
                                       bool stockMinus = false, app::DrawnNumber *drawn = nullptr);
// The whole dispatch, or one stored line of it (its totals and journal
// rewritten). A dispatch the unit received is refused.
app::DocumentDeleteResult deleteJualMaklon(db::Connection &connection, const QString &number,
                                           const app::ScriptEnvironment &environment);
app::DocumentDeleteResult deleteJualMaklonLine(db::Connection &connection, const QString &number, int item,
                                               const app::ScriptEnvironment &environment);

// --- the receipt -------------------------------------------------------------------

struct BeliMaklonLine {
    int ItemBeliMaklon = 0;
    QString KodeBrg, NamaBrg;             // the finished item
    QString KodeBrgMentah, NamaBrgMentah; // the raw item it was made of
    db::Currency Harga, HargaAvg, HargaJual;
    double Jml = 0;
    QString Satuan;
    double Sisa = 0;                      // still open on the unit's dispatch (this line's own quantity included)
    bool saved = false;

    db::Currency total() const { return db::Currency::fromDouble(HargaJual.toDouble() * Jml); }
};

struct BeliMaklon {
    QString NoBeliMaklon;
    QString UID;
    QString CabangAsal = kDSV, CabangTujuan;
    QString NoPOMaklon;
    QString NoJualMaklonTerima;
    QDate TglBeliMaklon;
    QString Keterangan;
    std::vector<BeliMaklonLine> lines;

    db::Currency nilai() const;
};

// The unit's dispatch `noJualMaklon` to this branch as a new receipt: the
// lines still open, each with its open quantity (none: no such dispatch).
std::optional<BeliMaklon> receiptFromDispatch(db::Connection &connection, const QString &noJualMaklon,
                                              const QString &namaCabang);
std::optional<BeliMaklon> loadBeliMaklon(db::Connection &connection, const QString &number);
// The quantity of the finished item `kodeBrg` still open on order `noPO`:
// what the unit sent back minus what receipts other than `exceptReceipt` took.
double openQuantity(db::Connection &connection, const QString &noPO, const QString &kodeBrg,
                    const QString &exceptReceipt);

app::DocumentScript beliMaklonScript(db::Connection &connection, const BeliMaklon &doc, bool editMode,
                                     const app::ScriptEnvironment &environment);
// A new receipt keeps in `drawn` (the form's, for the receipt on its screen)
// the number and UID it drew until it is known stored: a save again after
// an outcome that was not known finds it stored and says so
// (app::savedBefore), or stores it with that number.
app::DocumentSaveResult saveBeliMaklon(db::Connection &connection, BeliMaklon &doc, bool editMode,
                                       const app::ScriptEnvironment &environment, app::DrawnNumber *drawn = nullptr);
// A receipt a payment settles is refused.
app::DocumentDeleteResult deleteBeliMaklon(db::Connection &connection, const QString &number,
                                           const app::ScriptEnvironment &environment);
app::DocumentDeleteResult deleteBeliMaklonLine(db::Connection &connection, const QString &number, int item,
                                               const app::ScriptEnvironment &environment);

// --- the payment -------------------------------------------------------------------

inline constexpr db::Currency kTolerance = db::Currency::fromRaw(2 * db::Currency::Scale);

struct BayarNota {           // a receipt settled
    int ItemSBayarB = 0;
    QString NoBeliMaklon;
    db::Currency Nilai;
    db::Currency Sisa;        // the receipt's open amount now
    std::optional<db::Currency> saved; // the amount stored before this edit
};

struct BayarCara {           // a means of payment
    int ItemDBayarB = 0;
    QString KodeByr;
    db::Currency Nilai;
    QString NoBG, Bank;
    QDate TglJT;
    bool saved = false;
};

struct BayarBeliMaklon {
    QString NoBayarB;
    QDate TglBayarB;
    bool bySupplier = false;  // payer "Supplier" (else "Divisi")
    QString KodeSupp, Divisi, Keterangan;
    QString NamaSupp, Alamat, Kota;  // the supplier's, shown only
    std::vector<BayarNota> notes;
    std::vector<BayarCara> means;

    db::Currency totalScr() const;
    db::Currency totalDetail() const;
    db::Currency selisih() const { return totalScr() - totalDetail(); }
};

// A settled row's amount against the receipt's open amount: the refusal, or
// empty when it may be posted.
QString checkNota(const BayarNota &nota);
// The means row the automatic payment adds for a settled row just posted
// (none while the payment balances).
std::optional<BayarCara> automaticMeans(const BayarBeliMaklon &payment, const BayarNota &posted, const QString &kodeByr);

// The receipt's open amount (GetSisaBeliMaklon).
db::Currency sisaBeliMaklon(db::Connection &connection, const QString &noBeliMaklon);
std::optional<BayarBeliMaklon> loadBayarBeliMaklon(db::Connection &connection, const QString &number);

app::DocumentScript bayarBeliMaklonScript(db::Connection &connection, const BayarBeliMaklon &payment, bool editMode,
                                          const app::ScriptEnvironment &environment);
// `drawn` keeps a new payment's number across failed attempts.
app::DocumentSaveResult saveBayarBeliMaklon(db::Connection &connection, BayarBeliMaklon &payment, bool editMode,
                                            const QString &transCode, app::DrawnNumber &drawn,
                                            const app::ScriptEnvironment &environment, const app::Confirm &confirm);
app::DocumentDeleteResult deleteBayarBeliMaklon(db::Connection &connection, const QString &number,
                                                const QString &transCode, const app::ScriptEnvironment &environment,
                                                const app::Confirm &confirm);

// The toll tables: the dispatches and receipts of the shared database and
// this branch's payments of the receipts.
const db::RecordTable<JualMaklon> &JualMaklonM();
const db::RecordTable<JualMaklonLine> &JualMaklonD();
const db::RecordTable<BeliMaklon> &BeliMaklonM();
const db::RecordTable<BeliMaklonLine> &BeliMaklonD();
const db::RecordTable<BayarBeliMaklon> &BayarBeliMaklonM();
const db::RecordTable<BayarNota> &ScrBayarBeliMaklon();
const db::RecordTable<BayarCara> &BayarBeliMaklonD();

} // namespace interbranch
