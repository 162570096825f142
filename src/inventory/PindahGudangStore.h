#pragma once

// The warehouse transfer without widgets: the pricing of a line, the checks
// of a posted line, the numbering by date, the save and the deletes, in one
// transaction of the branch connection. The database moves the stock of both
// warehouses with each stored line (row triggers) and writes the journal
// (SimpanJurnal_MutasiGD / DeleteJurnal_MutasiGD).
//
// Values are per base unit: a line of 2 boxes of 12 at an average cost of
// 1 000 moves 24 pieces and is valued 24 000 (TotalAVG = Jumlah x Konv x
// HargaAVG, TotalJual likewise).

#include "inventory/StockCommon.h"

#include "platform/Error.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace inventory {

// The main warehouse and the production warehouse.
inline const QString kGudangUtama = QStringLiteral("GD");
inline const QString kGudangProduksi = QStringLiteral("GD01");

struct PindahGudangLine {
    int ItemDet = 0;
    QString KodeBrg, NamaBrg, KodeGdAsal, KodeGdTujuan;
    double Jumlah = 0;
    QString Satuan;
    double Konv = 1;
    db::Currency HargaAVG;
    std::optional<db::Currency> HargaJual;  // empty until priced or typed

    db::Currency totalAvg() const;
    db::Currency totalJual() const;
};

struct PindahGudangHeader {
    QString NoPindahGd;
    QDate TglPindahGd;
    QString KodeGDAsal, KodeGDTujuan, Keterangan;
};

// The header and the lines as the tables keep them: the header's user and
// totals, and a line's document number, are given at the save; a line's
// totals follow from it, its item's name is read with it.
const db::RecordTable<PindahGudangHeader> &PindahGdM();
const db::RecordTable<PindahGudangLine> &PindahGdD();

// The cost and selling price of a new line by this PC's warehouse: away from
// "GD" the production cost when it is above 0 (selling price left empty),
// else the average cost for both; on "GD" the average cost.
struct LinePrice {
    db::Currency hargaAvg;
    std::optional<db::Currency> hargaJual;
};
LinePrice transferPrice(const QString &pcWarehouse, db::Currency hargaAvg, db::Currency hargaAvgProd);

// The checks and fills of a posted line (the header's source warehouse
// decides the selling price): empty when the line may be posted, else the
// warning and the line stays in edit. A source other than "GD01" sets the
// selling price to the cost.
QString postTransferLine(PindahGudangLine &line, const QString &headerAsal, bool jumlahGiven);

// The next number of a date: "yymmdd" and the next 4-digit sequence of the
// date's counter, above the numbers stored for that date ("yymmdd0001" for
// the first; app::nextDayNumber). Empty when the date's 9 999 numbers are
// spent.
QString nextTransferNumber(db::Connection &connection, const QDate &date);

// A date's numbers are spent, or every try clashed.
class TransferNumberError : public platform::Error {
public:
    using platform::Error::Error;
};

// Inserts the header under `candidate`; a number saved meanwhile by another
// PC (the key clash) draws the next one, at most 3 times. Returns the number
// stored; throws the clear refusal when every try clashed.
QString insertTransferHeader(db::Connection &connection, const PindahGudangHeader &header, QString candidate,
                             const QString &userId, db::Currency totAvg, db::Currency totJual);

struct PindahGudangSettings {
    bool editMode = false;  // the number box is shown
    QString userId;
};

// Saves the transfer. The question is asked before the transaction begins;
// minimum-stock warnings are collected and returned for after the commit.
// A new transfer's number is drawn once and kept in `drawn` (the form's, for
// the transfer on its screen; none: the save's own) until it is stored: a
// save again of a transfer whose first save's outcome was not known finds it
// stored and says so (app::savedBefore), or stores it with that number.
StockSaveResult savePindahGudang(db::Connection &connection, PindahGudangHeader &header,
                                 std::vector<PindahGudangLine> lines, const PindahGudangSettings &settings,
                                 const Confirm &confirm, app::DrawnNumber *drawn = nullptr);

// Deletes the stored line itemDet (the header's totals and the journal
// follow) or, with no stored line, the header and its journal.
StockDeleteResult deletePindahGudang(db::Connection &connection, const QString &number, int itemDet,
                                     const Confirm &confirm);

// The stored lines of a transfer in ItemDet order, with item and warehouse names.
std::vector<PindahGudangLine> storedPindahGudangLines(db::Connection &connection, const QString &number);

} // namespace inventory
