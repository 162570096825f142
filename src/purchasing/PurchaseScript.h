#pragma once

// The purchase without its window: the table descriptions, the line and
// header arithmetic, the purchase-order and branch-transfer loads, the edit
// gate, and the save, line delete and whole delete scripts on
// app::DocumentScript. The form gathers its records into rows (column name
// -> value) and hands them here; tests do the same without a window.

#include "app/DocumentScript.h"
#include "app/DocumentStore.h"
#include "platform/db/Currency.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Table;
template <class T>
class Mapping;
}

namespace purchasing {

using Row = QVariantMap; // column name -> value; an absent column writes NULL

const db::Table &BeliM(); // tr_beli_m
const db::Table &BeliD(); // tr_beli_d; IDBeli NULL inserts a line, a stored IDBeli updates it

// Jml x Konv x Harga x (1 - Disc/100), to four decimals.
db::Currency lineTotal(double Jml, double Konv, db::Currency Harga, double Disc);

struct HeaderTotals {
    db::Currency PPNRps;
    db::Currency Nilai;
};
// base = Subtotal - DiscRp + Tambahan; PPNRps = base x PPN/100; Nilai = base x (1 + PPN/100).
HeaderTotals headerTotals(db::Currency Subtotal, db::Currency DiscRp, db::Currency Tambahan, double PPN);

// One unit of an item as the line's unit list offers it.
struct Unit {
    QString Satuan;
    double Konversi = 1;
    db::Currency HargaAvg;
};
// The base unit (factor 1, HargaAvg), then Satuan1..3 with their factors
// (HargaAvg x factor; the third HargaAvg3 x Konv3); units without a name left out.
std::vector<Unit> itemUnits(db::Connection &connection, const QString &KodeBrg);

// The line numbers of a purchase that a purchase return points to, with the
// return's number (the first, when several do).
std::map<int, QString> returnedLines(db::Connection &connection, const QString &NoBeli);

// The lines' new numbers in grid order, 1, 2, 3, ...; a stored line that a
// return points to keeps its number, and the others skip it.
// `stored`: each line's stored number (0 for a line not stored).
std::vector<int> renumberLines(const std::vector<int> &stored, const QSet<int> &kept);

// An order line as a purchase takes it over.
struct OrderLine {
    int ItemPO = 0;
    QString KodeBrg;
    double Jml = 0;   // the order line's remaining quantity (0 when fully received)
    QString Satuan;
    db::Currency Harga;
    double Konv = 1;
    double Disc = 0;  // DiscPersen when TipeDisc is "Persen", else 0
};
struct Order {
    QString NoPO;
    double PPN = 0;
    QString Keterangan;
    std::vector<OrderLine> lines; // in the order the database returns them
};
std::optional<Order> loadOrder(db::Connection &connection, const QString &NoPO);
// What an order line gives a purchase line, by the line's column names: its
// item first (the item's defaults follow it), then its figures over the
// defaults.
const db::Mapping<OrderLine> &orderLineItem();
const db::Mapping<OrderLine> &orderLineFigures();

// The edit gate of a stored purchase opened in edit mode.
enum class EditGate {
    OtherWarehouse, // "Tidak boleh melakukan edit, karena gudang tidak sama!"
    HasPayments,    // view only
    Approved,       // Save and Hapus enabled
    AskApproval,    // view only until an administrator approves
};
EditGate editGate(const QString &firstLineKodeGd, const QString &KodeGD, int payments, const QString &approvalStatus);
// Today's newest "BE" request for the number: its ApprovalStatus, or empty;
// its UID into `uid` when asked.
QString todaysApproval(db::Connection &connection, const QString &NoBeli, QString *uid = nullptr);
// Raises a "BE" request unless one is pending today. True when one was raised.
bool raiseEditRequest(db::Connection &connection, const QString &NoBeli, const QString &UserId);
int paymentCount(db::Connection &connection, const QString &NoBeli);

// What the scripts take besides the rows.
struct ScriptOptions {
    bool editMode = false;
    QString koneksiinternet;   // "Y": a purchase received from a transfer marks it "Sudah Terima"
    QString sharedDatabase = QStringLiteral("dbmutasicabang");
    QDate pickerDate;          // the date picker's date (CekTglPosting)
    QString NilaiText;         // the form's Nilai as shown in the audit row ("#,##0.00")
};

// "SELECT BuatNo('Tr_Beli', code, 'yyyy-mm-dd', code, '07000001') AS NoBeli"
QString buatNoSql(const db::Connection &connection, const QString &code, const QDate &TglBeli);

// The save: header and lines carry the number, codes and line numbers already.
void buildSave(app::DocumentScript &script, const Row &header, const std::vector<Row> &lines,
               const ScriptOptions &options);
// The delete of one stored line (`line` with its stored number in
// OldItemBeli); `remaining`: the lines left in the form.
void buildLineDelete(app::DocumentScript &script, const Row &header, const Row &line,
                     const std::vector<Row> &remaining, const ScriptOptions &options);
// The delete of the whole purchase; `lines`: the lines loaded in the form.
void buildDelete(app::DocumentScript &script, const Row &header, const std::vector<Row> &lines,
                 const ScriptOptions &options);

// The purchase form's header checks: the number shown (mode Edit), the
// delivery note, the supplier. Invalid naming the entry, or Saved.
app::DocumentSaveResult checkPurchaseHeader(const Row &header, bool editMode, const QString &shownNumber);
// The purchase form's save, with the form's empty lines left out already:
// Invalid when no line is left (Focus::Grid), when a line names no warehouse
// (Focus::Grid, its index in `line`: its stock would go to no warehouse) or
// when the setup names no purchase code (`transBeli`); then the number (the
// header's NoBeli, drawn when empty), the header's code, currency and rate,
// the lines numbered 1..n (a line a return points to keeps its number),
// `shown` told the header and lines as they are to be stored (the form
// shows them, so that a number drawn by a failed attempt is used again, and
// hands back the rows and options as it then holds them), and the script
// "simpan_pembelian.sql" run. Saved with the number; the database's error
// is thrown. A new purchase's number is drawn once and kept in `drawn` (the
// form's, for the purchase on its screen; none: the save's own) until it is
// stored: a save again of a purchase whose first save's outcome was not
// known finds it stored and says so (app::savedBefore), or stores it with
// that number.
using ShownPurchase = std::function<void(Row &header, std::vector<Row> &lines, ScriptOptions &options)>;
app::DocumentSaveResult savePurchase(db::Connection &connection, Row header, std::vector<Row> lines,
                                     const QString &transBeli, ScriptOptions options, const ShownPurchase &shown,
                                     app::DrawnNumber *drawn = nullptr);

// The distinct non-empty NoPO values of the lines, in first-seen order.
QStringList orderNumbers(const std::vector<Row> &lines);

} // namespace purchasing
