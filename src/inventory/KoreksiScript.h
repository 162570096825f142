#pragma once

// The stock correction without widgets: its tables, the lines as a save
// stores them, and the save, line-delete and delete scripts that the form
// runs through app::DocumentScript. The database moves the stock
// (StockBefore / StockAfter "Koreksi") and writes the journal
// (SimpanJurnal_Koreksi / DeleteJurnal_Koreksi); the scripts only order the
// statements and carry the values as escaped literals.
//
// A "Tambah" document raises the stock by each line's SelisihLebih and
// debits the fixed inventory account "113001"; a "Kurang" document lowers
// it by SelisihKurang and credits "113001". Quantities are base units.

#include "app/DocumentStore.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

namespace app {
class DocumentScript;
struct ScriptEnvironment;
}
namespace db {
class Connection;
}

namespace inventory {

// The inventory account of every correction.
inline const QString kAkunPersediaanKoreksi = QStringLiteral("113001");

struct KoreksiHeader {
    QString NoKoreksi;
    QDate TglKoreksi;
    QString KodePerk, KodeGDKoreksi, JenisKoreksi, Keterangan;
};

struct KoreksiLine {
    int ItemDet = 0;
    int SavedItemDet = 0;  // the stored line number as loaded; 0 for a line never stored
    QString KodeBrg, NamaBrg;
    double JmlSebelum = 0, SelisihLebih = 0, SelisihKurang = 0, JmlSesudah = 0;
    db::Currency Harga;

    // The line's value for the document's kind (the difference x Harga).
    db::Currency total(const QString &jenis) const;
};

// tr_koreksistc_m and tr_koreksistc_d, kept in the structs above. A line's
// NoKoreksi, Konv and KodeGd are the document's, given at the save; its
// item's name and its stored number are shown only.
const db::RecordTable<KoreksiHeader> &KoreksiM();
const db::RecordTable<KoreksiLine> &KoreksiD();

bool isTambah(const QString &jenis);
bool isKurang(const QString &jenis);

// Numbers the lines 1..n and sets what the save stores by the kind: on
// "Kurang" SelisihLebih 0 and JmlSesudah = JmlSebelum - SelisihKurang, on
// "Tambah" SelisihKurang 0 and JmlSesudah = JmlSebelum + SelisihLebih.
void prepareKoreksiLines(const QString &jenis, std::vector<KoreksiLine> &lines);

// The save script: the period check of the date (and of the stored date
// when it changed), StockBefore, the header and line upserts, the stored
// lines beyond the screen's removed, Nilai, StockAfter, the journal and the
// audit row. `storedDate`: the stored header's date, invalid for none.
void buildKoreksiSave(app::DocumentScript &script, const KoreksiHeader &header,
                      const std::vector<KoreksiLine> &lines, bool editMode, const QDate &storedDate);
// Deletes the stored line itemDet: the kind read into @JenisKoreksi, the
// stock taken back and applied again, Nilai and the journal renewed.
void buildKoreksiDeleteItem(app::DocumentScript &script, const KoreksiHeader &header, int itemDet,
                            const QString &kodeBrg);
// Deletes the whole document with its journal.
void buildKoreksiDeleteAll(app::DocumentScript &script, const KoreksiHeader &header, bool withLines);

// The whole save: a number drawn first when the header has none (kept in
// `header` whatever follows, so a retry uses it), the lines prepared, the
// script run ("simpan_koreksi.sql"). Throws the database's error after
// "ROLLBACK;". A new document's number is also kept in `drawn` (the form's,
// for the document on its screen) until it is stored.
void saveKoreksi(db::Connection &connection, const app::ScriptEnvironment &environment, KoreksiHeader &header,
                 std::vector<KoreksiLine> &lines, bool editMode, app::DrawnNumber *drawn = nullptr);
// A new document's first step, before its question, when the form keeps the
// number `drawn` from a save whose outcome was not known: that document
// found stored, the answer that says so (app::savedBefore); none when it is
// not stored.
std::optional<app::DocumentSaveResult> koreksiSavedBefore(db::Connection &connection, app::DrawnNumber &drawn);
// Deletes line itemDet ("hapus_koreksi_item.sql") or the whole document
// ("hapus_koreksi_all.sql"), each after a lone "COMMIT;".
void deleteKoreksiItem(db::Connection &connection, const app::ScriptEnvironment &environment,
                       const KoreksiHeader &header, int itemDet, const QString &kodeBrg);
void deleteKoreksi(db::Connection &connection, const app::ScriptEnvironment &environment,
                   const KoreksiHeader &header, bool withLines);

// The next number (BuatNo 'Tr_koreksi', 'KR'), drawn on its own before the save.
QString drawKoreksiNumber(db::Connection &connection, const QDate &date);

// The stored header's date; invalid when the number is not stored.
QDate storedKoreksiDate(db::Connection &connection, const QString &number);

} // namespace inventory
