#pragma once

// The branch transfer without widgets: the branches of the shared database,
// the item of a line and its price, the checks of a line, the number, the
// save of either side and the lock, all on the branch connection with the
// shared tables qualified by name, so that the writes share its
// transactions. The database keeps the initials, the approval and the guard
// of a locked transfer (triggers of the shared database); the lock moves the
// stock of both branches through the shared queue.

#include "app/DocumentStore.h"
#include "app/Umum.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace interbranch {

enum class Side { Sender, Receiver };

inline const QString kBelumTerima = QStringLiteral("Belum Terima");
inline const QString kSudahTerima = QStringLiteral("Sudah Terima");
inline const QString kTerkunci = QStringLiteral("Terkunci");
inline const QString kYa = QStringLiteral("Ya");
inline const QString kTidak = QStringLiteral("Tidak");

// A table of the shared database, qualified for a statement of the branch connection.
QString shared(const QString &table);
// The shared database's name (the shared tables' descriptions name it).
QString sharedDatabaseName();

// A row of the shared branch table.
struct Branch {
    QString Cabang;
    bool produksi = false;
    bool aktif = false;
    QString DatabaseName;
};
// The branch named `cabang`; none when it has no row.
std::optional<Branch> findBranch(db::Connection &connection, const QString &cabang);
// This branch as the shared branch table names it (the program's one rule,
// which the main window's transfer poll follows too).
using app::ownBranch;
// The active branches other than `except`, in their display order.
QStringList activeBranches(db::Connection &connection, const QString &except = {});
// Every branch, in display order.
QStringList allBranches(db::Connection &connection);

// A branch database's name as an identifier for a statement: refused
// ("Database cabang <branch> tidak dikenal ..!") unless the server holds a
// database of exactly that name.
QString checkedDatabase(db::Connection &connection, const QString &cabang, const QString &databaseName);

struct MutasiLine {
    int NoItem = 0;
    QString KodeBrg, KodeGol, NamaGol, NamaBrg;
    double HargaAvg = 0;
    double Harga = 0;
    double Jml = 0;
    QString Satuan;
    double Konv = 1;
    double BeratSatuan = 0;
    QString Pengirim, Penerima;
    QString ParafPengirim = kTidak, ParafPenerima = kTidak;
    QString Approved = kTidak;
    QString ChangedBy;
    std::optional<double> HargaAwal, HargaApproved;
    // The quantity stored before this edit (none for a line not stored yet).
    std::optional<double> storedJml;

    double beratSubTotal() const { return Jml * BeratSatuan; }
    double totalAvg() const { return Jml * HargaAvg; }
    double total() const { return Jml * Harga; }
    // The "Approve" column of a side: its own initials while it changed the
    // line last, else the database's approval.
    QString paraf(Side side, const QString &cabang) const;
};

struct MutasiHeader {
    QString NoMutasi;
    QDate TglKirim, TglTerima;
    QString CabangAsal, CabangTujuan, Keterangan, NoPol;
    QString StatusMutasi = kBelumTerima;
    QString AdminPengirim, AdminPenerima;
    double TotalBerat = 0, TotalJual = 0, TotalAvg = 0;
};

// The shared tables of the transfer: the header and its lines. A line's
// header number is given at the save; its computed figures are written from
// the line's; the grid's fields "StoredJml" (the quantity as stored) and
// "Paraf" (this side's initials) are the form's.
const db::RecordTable<MutasiHeader> &MutasiCabangM();
const db::RecordTable<MutasiLine> &MutasiCabangD();

// The four checks of a posted line, in their order; empty when it may be posted.
QString checkLine(const MutasiLine &line);

// The item of a new line: its name, group, base unit, weight and prices.
struct ItemForLine {
    QString KodeBrg, NamaBrg, KodeGol, NamaGol, Satuan;
    double HargaAvg = 0, HargaAvgProd = 0, Berat = 0;
};
// The item from `database` (empty: this branch's own item table); the group
// name from this branch's groups. None when the item is unknown there.
std::optional<ItemForLine> findItem(db::Connection &connection, const QString &code, const QString &database = {});

// A new line of the sender: in a production branch the cost is the item's
// production cost and the price is left for the user (0); elsewhere the
// price is the average cost.
MutasiLine senderLine(const ItemForLine &item, bool produksi);
// A line the receiver adds: the price is the average cost, the cost the
// production cost on a PC whose warehouse is not "GD"; no weight.
MutasiLine receiverLine(const ItemForLine &item, const QString &pcWarehouse);

// The number shown to users: "MC-" + the number.
inline QString shownNumber(const QString &number)
{
    return QStringLiteral("MC-") + number;
}
// The number of a new transfer dated `date`: a row of the shared number
// table, its id left-padded to seven digits after the two-digit year.
QString drawNumber(db::Connection &connection, const QDate &date);

// The stored transfer, and its lines in NoItem order.
std::optional<MutasiHeader> loadHeader(db::Connection &connection, const QString &number);
std::vector<MutasiLine> loadLines(db::Connection &connection, const QString &number);

// Whether a number may be opened by this side of `cabang`: empty when it
// may, else the refusal ("No Mutasi ... tidak ada!", "... ini bukan
// transaksi mutasi ...!").
QString openRefusal(db::Connection &connection, Side side, const QString &cabang, const QString &number,
                    bool forSave = false);

struct SaveContext {
    Side side = Side::Sender;
    QString cabang;  // this branch (NamaCabang)
    QString userId;
    bool isNew = false;
};

// Saves one side's transfer: the checks, the posting period of this side's
// date, then in one transaction (run again after a deadlock) the header,
// every line by the upsert and the lines numbered beyond the grid removed,
// and the engine's limits checked on the lines as stored
// (stk_PeriksaMutasiCabang). Saved with the number; Invalid or Refused with
// the message, nothing written. A new transfer's number is drawn once and
// kept in `drawn` (the form's, for the transfer on its screen; none: the
// save's own) until it is stored: a save again of a transfer whose first
// save's outcome was not known finds it stored and says so
// (app::savedBefore), or stores it with that number.
app::DocumentSaveResult saveMutasi(db::Connection &connection, MutasiHeader header, std::vector<MutasiLine> lines,
                                   const SaveContext &context, app::DrawnNumber *drawn = nullptr);

// After a save: true when the stored transfer is not locked and every
// line is approved.
bool lockOffered(db::Connection &connection, const QString &number);
// Locks the transfer after the posting period of `date` (this side's date)
// was checked; the database moves the stock. The engine's limits are checked
// again in the lock's transaction (its refusal is thrown, nothing locked).
void lockMutasi(db::Connection &connection, const QString &number, const QDate &date);

} // namespace interbranch
