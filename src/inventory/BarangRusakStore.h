#pragma once

// The damaged-goods document without widgets: its lines' value, its journal
// rows, its save and its deletes, statement by statement inside the
// "Set autocommit" bracket. The database moves the stock with each stored
// line (row triggers); the save reads it back after every line and rolls
// everything back when a warehouse would go below 0.
//
// The journal ("JK", transaction code "BR") is the form's own, written when
// the settings file's `autojurnal` is "Y": the damaged-goods expense
// ("AutoJurnal"/"BebanBarangRusak") debited and the inventory
// ("AutoJurnal"/"PersediaanBarang") credited with the document's value. It is
// found by code and number whatever its date, so it follows a date change.

#include "inventory/StockCommon.h"

#include "ledger/JournalWriter.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace inventory {

struct BarangRusakLine {
    int ItemDet = 0;
    QString KodeBrg, NamaBrg, KodeGdAsal;
    double Jumlah = 0;
    QString Satuan;
    double Konv = 1;      // an empty or zero factor is stored as 1
    db::Currency Harga;   // cost of one base unit

    // Jumlah x Konv x Harga: the cost is per base unit.
    db::Currency total() const;
};

struct BarangRusakHeader {
    QString NoBuangGd;
    QDate TglBuangGd;
    QString Keterangan;
};

// The header and the lines as the tables keep them; a line's document
// number is given at the save, its item's name is read with it.
const db::RecordTable<BarangRusakHeader> &BuangGdM();
const db::RecordTable<BarangRusakLine> &BuangGdD();

struct BarangRusakSettings {
    bool editMode = false;     // StatusForm "Edit"
    bool autojurnal = false;   // settings file `autojurnal` "Y"
    QString userName;          // the journal's user
    QString akunBeban;         // "AutoJurnal"/"BebanBarangRusak"
    QString akunPersediaan;    // "AutoJurnal"/"PersediaanBarang"
};

db::Currency barangRusakTotal(const std::vector<BarangRusakLine> &lines);
std::vector<ledger::JournalWriter::Line> barangRusakJournal(db::Currency total, const BarangRusakSettings &settings);
ledger::JournalWriter::Document barangRusakJournalDocument(const QString &number, const QDate &date,
                                                        const QString &userName);

// The stored lines of a document in ItemDet order, with the item names.
std::vector<BarangRusakLine> storedBarangRusakLines(db::Connection &connection, const QString &number);

// Saves the document: the items locked in key order (app::lockShared), the
// header (a new number from BuatNo in mode "Buat"), the lines numbered 1..n
// in screen order (stored lines beyond n go), each followed by its stock
// check, the journal, "Commit". A closed posting period of the new or the
// stored date refuses with the server's message. A deadlock runs the save
// again with the same number. A new document's number is drawn once and
// kept in `drawn` (the form's, for the document on its screen; none: the
// save's own) until it is stored: a save again of a document whose first
// save's outcome was not known finds it stored and says so
// (app::savedBefore), or stores it with that number.
StockSaveResult saveBarangRusak(db::Connection &connection, BarangRusakHeader &header,
                                std::vector<BarangRusakLine> lines, const BarangRusakSettings &settings,
                                const Confirm &confirm, app::DrawnNumber *drawn = nullptr);

// Mode "Edit": deletes the stored line itemDet (the journal follows the lines
// left) or, when the document has no stored line, the header and its journal.
// The question is asked before anything is locked; OK/Cancel.
StockDeleteResult deleteBarangRusak(db::Connection &connection, const QString &number, int itemDet,
                                    const BarangRusakSettings &settings, const Confirm &confirm);

} // namespace inventory
