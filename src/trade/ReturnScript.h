#pragma once

// A return of goods from a stored document, without widgets: what can still
// be returned from the source document's lines, the return's totals, and its
// save, whole delete and line delete as scripts for app::DocumentScript.
//
// One design serves the sales return (goods back from a customer's invoice)
// and the purchase return (goods back to a supplier from a purchase): the
// tables, columns, routine words and texts of a side are data (ReturnSide),
// and the statements are written from them. customerReturn() is the sales
// side; an empty auditDocument writes no audit rows.
//
// A return line points to the source line it returns (NoJual, ItemJual) and
// is in that line's unit. The quantity already returned from a source line
// is the sum of all return lines naming it; the database keeps the source
// line's Diretur, the stock, the partner's balance and the journal through
// the routines the scripts call. A return that takes only part of its
// source carries the same part of the source's header discount and extra
// charge (the return's line value over the source's line value); the script
// recomputes that share with the value, so the save and the line delete
// store the same figures.

#include "app/DocumentStore.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"
#include "trade/Settlement.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace app {
class DocumentScript;
struct ScriptEnvironment;
} // namespace app
namespace db {
class Connection;
} // namespace db

namespace trade {

struct ReturnHeader;
struct ReturnLine;

struct ReturnSide {
    // The return.
    QString headerTable;    // "tr_retjual_m"
    QString lineTable;      // "tr_retjual_d"
    QString codeField;      // "TransRetJ"
    QString numberField;    // "NoRetJ"
    QString dateField;      // "TglRetJ"
    QString itemField;      // "ItemRetJ"
    QString partnerField;   // "KodeCust"
    // The source document and its lines.
    QString sourceLines;    // "tr_jual_d"
    QString sourceNumber;   // "NoJual"
    QString sourceItem;     // "ItemJual"
    QString sourceCodeField; // "TransJual", the source's code column
    Settlement settlement;
    // The partner master (name, address, city).
    QString partnerTable;   // "tm_customer"
    QString partnerName;    // "NamaCust"
    // Routines: the stock and balance routines' document kind, the balance
    // routines' stem (<balance>Before/After), the journal routines' word,
    // BuatNo's series.
    QString kind;           // "ReturJual"
    QString balance;        // "Piutang"
    QString journalWord;    // "ReturGrosir"
    QString numberSeries;   // "Tr_RetJual"
    QString firstNumber;    // "07000001"
    // Settings groups of the codes.
    QString codeGroup;       // "Trans Retur Jual"
    QString sourceCodeGroup; // "Trans Jual Grosir"
    QString sourceCode;      // "JT", the code a return names its source by
    // Debug copies and audit texts.
    QString saveDebugFile;   // "simpan_retur_penjualan.sql"
    QString deleteDebugFile; // "hapus_retur_penjualan.sql"
    QString auditDocument;   // "Retur Jual": ": Transaksi Buat Retur Jual, No Retur: "
    QString auditLine;       // "Item Retur Penjualan": ": Hapus Item Retur Penjualan, NoRetJ: "
    QString overReturnMessage; // the script's refusal of a return above the open amount
    // A line's value as SQL on a source line and on a return line (no alias),
    // and whether Disc is a percent of Harga (else an amount off Harga).
    QString sourceValueSql;
    QString returnValueSql;
    bool discountPercent = false;
    // A new return line takes the source line's Konv (else 1).
    bool sourceKonv = false;
    // The source line's cost of one unit, as SQL on the source line (alias a).
    QString sourceCostSql;
    // Whether the delete also calls the After routines as the save does.
    bool afterOnDelete = false;
    // Whether the script sets DiscRp and Tambahan to the returned share of
    // the source's (else the header's own, edited on the screen, are kept).
    bool scriptShare = true;
    // The save's log text (without version label) when set; else the
    // auditDocument text with the version label.
    QString (*saveLog)(bool editMode, const ReturnHeader &header) = nullptr;
    // The descriptions of the return's rows: the stored return is read and
    // its inserts written from them. The lines' description takes the
    // return's code, number and line number beside the line, and reads the
    // item's name (NamaBrg) and SisaRetur as display fields.
    const db::RecordTable<ReturnHeader> &(*header)();
    const db::RecordTable<ReturnLine> &(*lines)();
};


struct ReturnLine {
    int ItemRetJ = 0;
    QString TransJual, NoJual;
    int ItemJual = 0;
    QString KodeBrg, NamaBrg, KodeGd, Satuan;
    double Jml = 0;
    db::Currency Harga, Disc;
    double Konv = 1;
    db::Currency HargaAVG;  // the source line's cost of one unit
    QVariant UpdRetJX;      // carried as read
    // The most this line may hold: sold less everything returned from the
    // source line, plus this line's own stored quantity.
    double SisaRetur = 0;

    db::Currency total() const; // Jml x (Harga - Disc), four decimals
    // The line's value on `side`: with a percent discount
    // Harga x Konv x Jml x (1 - Disc/100).
    db::Currency total(const ReturnSide &side) const;
};

struct ReturnHeader {
    QString TransRetJ, NoRetJ;
    QDateTime TglRetJ;
    QVariant TglBatal;       // carried as read
    QString KodeCust, NamaCust, Alamat, Kota, Keterangan;
    QString TRansJual, NoJual;
    db::Currency DiscRp, Tambahan;
    double PPN = 0;
    db::Currency PPNRps, Nilai;
    QString Valas = QStringLiteral("IDR");
    db::Currency ExRate = db::Currency::fromInteger(1);
    // Not stored: the sum of the line totals.
    db::Currency SubTotal;
};

const ReturnSide &customerReturn();
const db::RecordTable<ReturnHeader> &RetJualM();
const db::RecordTable<ReturnLine> &RetJualD();

// A side's return columns under its names: the header's (`sourceCodeColumn`
// and `currencyColumn` as the side's table spells them) and the lines' (Disc a
// float when it is a percent), each with the side's `own` columns after the
// shared ones and the display fields last.
std::vector<db::MappedColumn<ReturnHeader>> returnHeaderColumns(const ReturnSide &side, const QString &sourceCodeColumn,
                                                                const QString &currencyColumn,
                                                                const std::vector<db::MappedColumn<ReturnHeader>> &own);
std::vector<db::MappedColumn<ReturnLine>> returnLineColumns(const ReturnSide &side,
                                                            const std::vector<db::MappedColumn<ReturnLine>> &own);

// The source document as a new return starts from it: its header, the whole
// discount and extra charge with its line value (for the share), and the
// lines that still have something to return (sold less returned above 0 at
// four decimals), each proposing all that is left.
struct ReturnSource {
    bool found = false;
    ReturnHeader header;     // customer, remark, VAT, currency, whole DiscRp/Tambahan
    db::Currency lineValue;  // sum of the source lines' Jml x (Harga - Disc)
    std::vector<ReturnLine> lines;
};
ReturnSource loadReturnSource(db::Connection &connection, const ReturnSide &side, const QString &sourceNumber);
// The whole discount, extra charge and line value of the source (for a stored return).
ReturnSource loadSourceShare(db::Connection &connection, const ReturnSide &side, const QString &sourceNumber);

// A stored return: false when there is none.
bool loadReturnHeader(db::Connection &connection, const ReturnSide &side, const QString &number, ReturnHeader &header);
std::vector<ReturnLine> loadReturnLines(db::Connection &connection, const ReturnSide &side, const QString &number);

// More than the line may hold, compared at four decimals (equal passes).
bool aboveRemaining(double jml, double sisaRetur);
// The share of a source header amount that a return of `part` of the
// source's line value `whole` carries.
db::Currency headerShare(db::Currency amount, db::Currency part, db::Currency whole);

// The screen's totals: SubTotal, the shares of DiscRp and Tambahan (of the
// source's whole amounts), PPNRps = (SubTotal + Tambahan - DiscRp) x PPN / 100
// and Nilai = SubTotal + Tambahan - DiscRp + PPNRps.
void computeReturnTotals(ReturnHeader &header, const std::vector<ReturnLine> &lines, const ReturnSource &source);
void computeReturnTotals(const ReturnSide &side, ReturnHeader &header, const std::vector<ReturnLine> &lines,
                         const ReturnSource &source);

// The first refusal the lines meet before a save, or empty: a quantity of 0
// or less, a quantity above what the line may hold.
QString checkReturnLines(const std::vector<ReturnLine> &lines);
extern const QString kAboveRemaining; // "Jumlah Retur tidak boleh lebih besar dari sisa retur"

// "Select BuatNo('Tr_RetJual', code, date, code, '07000001') as NoRetJ".
QString drawReturnNumber(db::Connection &connection, const ReturnSide &side, const QString &code, const QDate &date);

// The scripts. `header.NoRetJ` is the number; the lines are numbered as
// they come. The save's audit says "Buat" or "Edit" by `editMode`.
void buildReturnSave(app::DocumentScript &script, const ReturnSide &side, const ReturnHeader &header,
                     const std::vector<ReturnLine> &lines, bool editMode);
void buildReturnDelete(app::DocumentScript &script, const ReturnSide &side, const ReturnHeader &header);
void buildReturnLineDelete(app::DocumentScript &script, const ReturnSide &side, const ReturnHeader &header,
                           const ReturnLine &line);

// --- the return form's save and deletes, without widgets --------------------

// What a side's form says in its questions and refusals.
struct ReturnTexts {
    QString documentWord;        // "Penjualan"
    QString emptyLines;          // the refusal of a return without lines
    bool emptyLinesAsWarning = false;
};

// The entries checked before a save: a line at least, in mode Edit the
// return's and the source's numbers, then the lines' own refusal. Saved when
// nothing is missing.
app::DocumentSaveResult checkReturnSave(const std::vector<ReturnLine> &lines, bool editMode, bool numbersGiven,
                                        const ReturnTexts &texts);

// A new return's first step when the form keeps the number `drawn` from a
// save whose outcome was not known: that return (of code `code`) found
// stored, the answer that says so (app::savedBefore); none when it is not.
std::optional<app::DocumentSaveResult> returnSavedBefore(db::Connection &connection, const ReturnSide &side,
                                                         const QString &code, const ReturnTexts &texts,
                                                         app::DrawnNumber &drawn);

// The save once the number is in the header (drawn by the form, so that it
// stays there when the script fails). A database error is thrown.
app::DocumentSaveResult writeReturn(db::Connection &connection, const app::ScriptEnvironment &environment,
                                    const ReturnSide &side, const ReturnHeader &header,
                                    const std::vector<ReturnLine> &lines, bool editMode);

// Mode Edit: the whole stored return `number`, or one of its lines (`line`
// given), deleted after the question (OK/Cancel through `confirm`).
app::DocumentDeleteResult deleteReturnAsked(db::Connection &connection, const app::ScriptEnvironment &environment,
                                            const ReturnSide &side, const QString &number, const ReturnHeader &stored,
                                            const ReturnLine *line, const ReturnTexts &texts,
                                            const app::Confirm &confirm);

} // namespace trade
