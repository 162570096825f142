#pragma once

// The automatic journal ("JK") that a document form writes itself, inside the
// document's open transaction (db::AutocommitBracket or db::Transaction):
//
//   ledger::JournalWriter writer(connection);
//   ledger::JournalWriter::Document doc{code, number, date, text, userName};
//   if (writer.write(ledger::JournalWriter::Action::Insert, doc, lines) == ledger::JournalWriter::Posted) {
//       bracket.rollback();
//       ui::Dialogs::warning(ledger::JournalWriter::postedMessage(u"No Penjualan Retail : "_s, code, number));
//   }
//
// A document's journal is the header of kind "JK" with the document's
// transaction code in `Sandi_Trans_Id` and its number in `Nobukti_Rtl`,
// whatever its date: a document whose date changed finds its journal, which
// moves to the new date with it, and a deleted document takes its journal
// along. A posted journal (`Pst` 1) is never touched: write() reports
// Posted and the caller rolls back.
//
// Every line's account must be an account of the chart for the document's
// year; write() checks them before it writes and throws AccountError naming
// the line's setting ("Akun AutoJurnal 'Kas' belum diisi / tidak ada di
// perkiraan tahun 2024") instead of the foreign-key error of the store.

#include "platform/Error.h"
#include "platform/db/Currency.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
class Table;
}

namespace ledger {

class JournalWriter {
public:
    enum class Action {
        Insert,        // a new document: the journal is written (rewritten when one is found)
        Update,        // a changed document: a found journal is rewritten; none found, nothing is written
        DeleteDetail,  // a line of the document was deleted: as Update, without inserting rows
        DeleteMaster,  // the document was deleted: its journal goes
    };
    enum Result { Written, Posted };

    struct Document {
        QString code;         // transaction code (`Sandi_Trans_Id`)
        QString number;       // document number (`Nobukti_Rtl`)
        QDate date;           // document date (`Tgl_validasi`)
        QString description;  // `Keterangan`
        QString user;         // `User`: the logged-in user's name
        bool perDate = false; // one journal per date: found by code, number and date (the checkout's day journal)
    };
    struct Line {
        QString account;      // `Kode_perk`
        db::Currency debit;
        db::Currency credit;
        QString setting;      // the "AutoJurnal" subgroup the account comes from (for the refusal)
    };
    struct Found {
        QString number;       // `No_bukti`
        QDate date;           // `Tgl_validasi`
        bool validated = false;
        bool posted = false;
    };

    class AccountError : public platform::Error {
    public:
        using platform::Error::Error;
    };

    explicit JournalWriter(db::Connection &connection) : m_connection(connection) {}

    // The document's journal, whatever its date.
    std::optional<Found> find(const QString &code, const QString &number) const;
    // The journal of a code and number on one date (a journal kept per date).
    std::optional<Found> find(const QString &code, const QString &number, const QDate &date) const;
    // True when the document's journal exists and is posted.
    bool isPosted(const QString &code, const QString &number) const;

    Result write(Action action, const Document &document, const std::vector<Line> &lines) const;

    // "<label><code>-<number>, di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"
    static QString postedMessage(const QString &label, const QString &code, const QString &number);
    // "<label><code>-<number>, di Jurnal Sudah Diposting, Data Tidak Dapat Di Delete ..!"
    static QString postedDeleteMessage(const QString &label, const QString &code, const QString &number);

private:
    void checkAccounts(int year, const std::vector<Line> &lines) const;
    void insertLine(const QString &number, const QDate &date, int row, const Line &line) const;
    void rewrite(const Found &found, const Document &document, const std::vector<Line> &lines, bool insertMissing) const;
    void remove(const Found &found) const;

    db::Connection &m_connection;
};

// The journal tables and the chart of accounts, as the schema holds them.
const db::Table &journalHeaderTable();     // tjurnal_m
const db::Table &journalLineTable();       // tjurnal_d
const db::Table &chartTable();             // mperkiraan
const db::Table &consolidatedChartTable(); // mperkiraan_konsolidasi

} // namespace ledger
