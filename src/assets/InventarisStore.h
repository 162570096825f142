#pragma once

// Office inventory without widgets: the receipt ("Masuk") and issue
// ("Keluar") documents in tr_inventaris_m/_d, their kinds and item groups,
// the first-in-first-out issue price, the line checks, the save and the
// deletes, the item and vehicle masters' rules, the status change of a
// received piece and the journal validation's run.
//
// The database keeps Debet, Kredit, PerubahanStock and SisaFifo of the
// lines, the header's Total and TglEntry, the lines of a deleted header and
// the status history; the FIFO remainders of the items a save or delete
// touched are recounted inside the same transaction (HitungFifoInventaris).

#include "app/DocumentStore.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace assets {

const db::Table &MasterInventaris();   // tm_inventaris
const db::Table &MasterKendaraan();    // tm_kendaraan

inline const QString kMasuk = QStringLiteral("Masuk");
inline const QString kKeluar = QStringLiteral("Keluar");

// The kind of a document (`TipeBarang`): the item groups its lookups offer
// and the field that identifies a single piece on its lines. A kind not in
// the table has no groups (the lookups stay unfiltered) and no field.
struct DocumentKind {
    QString kind;
    QStringList groups;
    QString idField;
};
const std::vector<DocumentKind> &documentKinds();
const DocumentKind *documentKind(const QString &kind);

// The nine division codes of the "Departemen" box, in their order.
const QStringList &divisions();

// The identifying column a received piece is found by ("KodeKendaraan",
// "KodeInventaris" or "NomorSurat"); empty for any other text, which no
// statement then names.
QString pieceColumn(const QString &tipeId);

// A text for a LIKE condition that finds `text` anywhere, with "%", "_" and
// "\" taken literally.
QString likeContains(const QString &text);

// A code holding a quote, a backslash or "%": refused by the masters.
bool codeHasForbiddenCharacters(const QString &code);

struct InventarisHeader {
    QString NoTransaksi;
    QString Tipe;          // kMasuk / kKeluar
    QDate TglTransaksi;
    QString Divisi;
    QString TipeBarang;
    QString Keterangan;
};

struct InventarisLine {
    int NoItem = 0;
    QString KodeBrg, NamaBrg, Kelompok, Satuan;
    int StdUmur = 0;
    QString TipeBarang;
    QString KodeKendaraan, InputNamaKendaraan, InputNoPol;
    QString KodeInventaris, NomorSurat, NomorSuratLama;
    QDate TglNomorSuratLama;
    std::optional<int> UmurGanti;
    QString PenanggungJawab, PemegangInventaris, Mengetahui, Lokasi, Posisi;
    double Jml = 0;
    std::optional<double> Harga;   // none: no price at all
    bool priceTyped = false;       // Harga is the user's, not a receipt's
    QString Keterangan;

    // Harga x Jml, four decimals.
    double total() const;
};

// The header and the lines as the tables keep them. A line's document
// number and kind are given at the save; its item code is read trimmed; an
// empty date, replacement age or price is NULL (the save stores a line
// without a price at 0); its total follows from it.
const db::RecordTable<InventarisHeader> &InventarisM();
const db::RecordTable<InventarisLine> &InventarisD();

// The open receipt an issue line is priced from: the oldest receipt line of
// the item with a price and an open remainder whose codes match the line's
// (a code matches when the line gives it and the receipt holds the same; a
// line with none of vehicle code, document number and inventory code takes
// from any receipt of its item). `own`: the issue being edited, whose
// takings count as open.
struct IssuePrice {
    double Harga = 0;
    QString NoTransaksi;
    QDate TglTransaksi;
    QString Divisi, Keterangan;
    double SisaFifo = 0;
};
std::optional<IssuePrice> issuePrice(db::Connection &connection, const InventarisLine &line,
                                     const QString &own = {});
// The lines an issue stores for `lines`: each taken from its open receipts,
// oldest first, one line per receipt at its price (what earlier lines took
// is no longer open for later ones); what no open receipt covers is one
// more line at the price the user typed (`priceTyped`), else at 0.
// `from`, when given, gets the index in `lines` of each line given back.
std::vector<InventarisLine> issueLines(db::Connection &connection, const std::vector<InventarisLine> &lines,
                                       const QString &own = {}, std::vector<int> *from = nullptr);
// The row the issue price drop-down shows: the price and the receipt it
// comes from (number, date, division, note).
QString issuePriceCaption(const IssuePrice &price);

// The documents received (groups "DOKUMEN" and "SURAT JAMINAN") that an
// issue of documents picks from, each once, in number order.
struct ReceivedDocument {
    QString NomorSurat, TipeBarang, PenanggungJawab, PemegangInventaris;
    QString caption() const;   // number | name | giver | receiver
};
std::vector<ReceivedDocument> receivedDocuments(db::Connection &connection);

// The check of one line before it is stored in the grid, in the form's
// order: the document number of a "DOKUMEN" line, the replacement-age
// warning, the price, the quantity (forced to 1 for a piece with an
// inventory code or document number; 0 or below refused) and the total.
struct LineCheck {
    QString refusal;
    QString warning;
};
LineCheck checkLine(InventarisLine &line, const QString &kind, const QString &mode);
// A piece with an inventory code or a document number is one piece.
void settleQuantity(InventarisLine &line);

// Whole days from the old serial's issue date to `today`.
int replacementAge(const QDate &issued, const QDate &today);

struct InventarisSettings {
    QString mode;          // kMasuk / kKeluar
    bool editMode = false;
};

// Saves the document in one transaction: the header checks, the posting
// period of the new and the stored date, the number from NoBaru ("IM"/"IK")
// for a new one, the header, the lines 1..n (an issue's as issueLines gives
// them), and
// the FIFO recount of every item it touched. Refusals leave everything as
// it was. A new document's number is drawn once and kept in `drawn` (the
// form's, for the document on its screen; none: the save's own) until it is
// stored: a save again of a document whose first save's outcome was not
// known finds it stored and says so (app::savedBefore), or stores it with
// that number.
app::DocumentSaveResult saveInventaris(db::Connection &connection, InventarisHeader &header,
                                       std::vector<InventarisLine> lines, const InventarisSettings &settings,
                                       app::DrawnNumber *drawn = nullptr);

// The stored document of a mode; false when there is none. Its prices
// count as typed (`priceTyped`).
bool loadInventaris(db::Connection &connection, const QString &number, const QString &mode, InventarisHeader &header,
                    std::vector<InventarisLine> &lines);

// The delete of a stored document (mode Edit): the posting period of its
// stored date first; with fewer than two lines the header (after "Hapus
// transaksi ini?") and its audit row, else the line `noItem` (after "Hapus
// item ini?") and its audit row; the FIFO recount of the items.
app::DocumentDeleteResult deleteInventaris(db::Connection &connection, const QString &number, const QString &mode,
                                           int noItem, const app::Confirm &confirm);

// The next vehicle code: "1" and six digits following the highest stored
// code of seven characters whose last six are digits ("1000001" without one).
QString nextVehicleCode(db::Connection &connection);

// The status change of a received piece: the first receipt line of the item
// with that value in its identifying column gets the five values. False
// when there is no such line.
// The condition and order after "FROM tr_inventaris_d d ..." that finds
// the first receipt line of a piece by `column` (pieceColumn) = :id and
// its item :brg.
QString firstReceiptLine(const QString &column);

struct PieceStatus {
    QString Lokasi, Posisi, PenanggungJawab, PemegangInventaris, Mengetahui;
};
// The five values of the piece's first receipt line; none without one.
std::optional<PieceStatus> readPieceStatus(db::Connection &connection, const QString &tipeId, const QString &kodeBrg,
                                           const QString &idValue);
bool writePieceStatus(db::Connection &connection, const QString &tipeId, const QString &kodeBrg,
                      const QString &idValue, const PieceStatus &status);

// One row of the journal validation whose mark the user changed.
struct ValidationMark {
    QString Tipe;          // kMasuk / kKeluar
    QString NoTransaksi;
    bool journal = false;  // "Yes": make it, "No": remove it
};
// Makes or removes the journals of the marked rows in one transaction; a
// refusal (a posted journal) rolls every row back and propagates.
void runValidation(db::Connection &connection, const std::vector<ValidationMark> &marks);

// The journal validation's documents: spare-part documents of the period
// with lines, receipts first, with "Yes"/"No" in ProsesJurnal.
QString validationStatement(const QString &tipe);

} // namespace assets
