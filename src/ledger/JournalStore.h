#pragma once

// The journal store: the headers `tjurnal_m`, their lines `tjurnal_d` and
// the view `tjurnal` that joins them (descriptions: journalHeaderTable(),
// journalLineTable() in JournalWriter.h).
//
// Kinds: "JU" journals are typed in (manual journals and the cash and bank
// vouchers) and are born validated; "JK" journals follow documents (the
// database's SimpanJurnal_* routines and ledger::JournalWriter) and are born
// unvalidated. A journal is (kind, number, Tgl_validasi), its lines carry
// Tgl_validasi as their Tanggal.
//
// States: unvalidated (Tanggal '0000-00-00', Status_Val '0'), validated
// (Tanggal = Tgl_validasi, Status_Val '1'), posted (Pst 1). Every statement
// selects journals by Tanggal in a range, which an unvalidated journal never
// meets; a posted journal is locked.
//
// Numbers: gennobuktijurnal (or, for a division that numbers its own manual
// journals, gennobuktijurnaldivisi) with a prefix:
//
//   ledger::JournalStore store(connection);
//   const auto divisions = store.divisions();
//   const ledger::Division *own = ledger::divisionOfWarehouse(divisions, kodeGD);
//   number = store.drawManualNumber(date, own);          // JUAB240115001 or JU240115001
//   number = store.drawNumber(ledger::voucherPrefix(u"BKM"_s, date));  // BKM240115001

#include <QDate>
#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace ledger {

inline const QString kManualJournal = QStringLiteral("JU");
inline const QString kAutomaticJournal = QStringLiteral("JK");

enum class JournalState { Unvalidated, Validated, Posted };

// The state of a header from its Tanggal (invalid for '0000-00-00') and Pst.
JournalState journalState(const QDate &tanggal, int pst);

// A row of the settings group "Divisi".
struct Division {
    QString name;      // SubGroups: shown to the user, written into tjurnal_d.Divisi
    QString code;      // NilaiChar: two characters, in the number after "JU"
    bool numbered = false; // NilaiNum 1: its manual journals are numbered per division
    QString warehouse; // KetNilai: the warehouse code of the division's PCs
};

// The divisions offered to users, in stored order: every row but
// "Produksi", which only the database "dbvesko" offers.
std::vector<Division> offeredDivisions(const std::vector<Division> &rows, const QString &database);
// Divisions are in use when the first one numbers its own journals.
bool divisionsInUse(const std::vector<Division> &divisions);
// The division of a PC's warehouse (letter case ignored), else the first;
// nullptr when there is none.
const Division *divisionOfWarehouse(const std::vector<Division> &divisions, const QString &warehouse);

// "JU" + the division's code when it numbers its own journals + yymmdd.
QString manualPrefix(const QDate &date, const Division *division);
// "BKM", "BKK", "BBM" or "BBK" + yymmdd.
QString voucherPrefix(const QString &kind, const QDate &date);
// A document's automatic journal: its transaction code + ddmmyy.
QString documentPrefix(const QString &code, const QDate &date);

class JournalStore {
public:
    explicit JournalStore(db::Connection &connection) : m_connection(connection) {}

    // offeredDivisions() of the settings rows, for the connection's database.
    std::vector<Division> divisions() const;

    // A new number beginning with the prefix (gennobuktijurnal).
    QString drawNumber(const QString &prefix) const;
    // A manual journal's number: gennobuktijurnaldivisi for a division that
    // numbers its own, else gennobuktijurnal.
    QString drawManualNumber(const QDate &date, const Division *division) const;


private:
    db::Connection &m_connection;
};

} // namespace ledger
