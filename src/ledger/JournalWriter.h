#pragma once

// The automatic journal ("JK") that a document form writes itself, inside the
// document's open transaction (db::AutocommitBracket or db::Transaction):
//
//   ledger::JournalWriter writer(connection);
//   ledger::JournalWriter::Document doc{code, number, date, text, userName};
//   doc.label = u"No Penjualan Retail : "_s + code + u'-' + number;
//   try {
//       if (writer.write(ledger::JournalWriter::Action::Insert, doc, lines) == ledger::JournalWriter::Posted) {
//           bracket.rollback();
//           ui::Dialogs::warning(ledger::JournalWriter::postedMessage(doc));
//       }
//   } catch (const ledger::JournalWriter::Refusal &e) { ... roll back, show e.message() ... }
//
// A document's journal is the header of kind "JK" with the document's
// transaction code in `Sandi_Trans_Id` and its number in `Nobukti_Rtl`,
// whatever its date: a document whose date changed finds its journal, which
// moves to the new date with it under the same number, and a deleted
// document takes its journal along. A posted journal (`Pst` 1) is never
// touched: write() reports Posted and the caller rolls back and shows
// postedMessage(), which names the document by the caller's label.
//
// The lines are the caller's rows in the caller's order. A row without an
// amount on either side is dropped and takes no row number: the rows left
// are numbered 1, 2, ... as they come. When no row is left, the document
// keeps no journal (a found one is removed). The rows left must balance
// (debits equal credits) and every account must be an account of the chart
// for the document's year; write() checks both before it writes anything
// and throws UnbalancedError ("<label>, Jurnal Tidak Balance (Debet ...,
// Kredit ...)") or AccountError naming the line's setting ("Akun
// AutoJurnal 'Kas' belum diisi / tidak ada di perkiraan tahun 2024") rather
// than writing half a journal or meeting the foreign key of the store.
//
// The customer's or supplier's own account a document books to comes from
// partnerAccount(): the chart row under the "MasterCustomer" or
// "MasterSupplier" account that carries the partner's code, made when the
// partner has none yet (the database's journals use the same routine).

#include "platform/Error.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Query;
class Table;
}

namespace ledger {

class JournalWriter {
public:
    enum class Action {
        Insert,        // a new document: the journal is written (rewritten when one is found)
        Update,        // a changed document: a found journal is rewritten; none found, nothing is written
        DeleteDetail,  // a line of the document was deleted: as Update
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
        QString label;        // names the document in a refusal: "No Barang Rusak : BR26000001";
                              // empty: "<code>-<number>"
        QString numberCode;   // the code a new journal's number starts with (a kit return's is its
                              // sale's); empty: `code`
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

    // A journal write() refuses to write; the caller rolls back and shows it.
    class Refusal : public platform::Error {
    public:
        using platform::Error::Error;
    };
    class AccountError : public Refusal {
    public:
        using Refusal::Refusal;
    };
    class UnbalancedError : public Refusal {
    public:
        using Refusal::Refusal;
    };

    enum class Partner { Customer, Supplier };

    explicit JournalWriter(db::Connection &connection) : m_connection(connection) {}

    // The document's journal, whatever its date.
    std::optional<Found> find(const QString &code, const QString &number) const;
    // The journal of a code and number on one date (a journal kept per date).
    std::optional<Found> find(const QString &code, const QString &number, const QDate &date) const;
    // True when the document's journal exists and is posted.
    bool isPosted(const QString &code, const QString &number) const;

    Result write(Action action, const Document &document, const std::vector<Line> &lines) const;

    // The account of a customer or supplier in the chart of `year`: the
    // sub-account under the master account ("MasterCustomer" or
    // "MasterSupplier") whose `Master_kode` is the partner's code, of that
    // year, else copied into it from another year, else made as the next
    // number under the master's code ("Piutang Dagang " / "Hutang Dagang " and
    // the name with only its first letter in capitals, level 2). An empty
    // partner code books to the master account itself. A missing master
    // account throws AccountError.
    QString partnerAccount(Partner partner, const QString &code, const QString &name, int year) const;

    // "<label>, di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"
    static QString postedMessage(const Document &document);
    // "<label><code>-<number>, di Jurnal Sudah Diposting, Data Tidak Dapat Di Delete ..!"
    static QString postedDeleteMessage(const QString &label, const QString &code, const QString &number);

private:
    // Throws AccountError naming the first line whose account is not in the
    // chart of `year`, as readAccounts() read it (posted: read with the next
    // statement, or now).
    void checkAccounts(int year, const std::vector<Line> &lines, db::Query &accounts) const;
    // Posts the read of the lines' accounts in the chart of `year`.
    std::unique_ptr<db::Query> readAccounts(int year, const std::vector<Line> &lines) const;
    static void checkBalance(const Document &document, const std::vector<Line> &lines);
    void insertLine(const QString &number, const QDate &date, int row, const Line &line) const;
    void rewrite(const Found &found, const Document &document, const std::vector<Line> &lines) const;
    void remove(const Found &found) const;

    db::Connection &m_connection;
};

// A journal's header as `tjurnal_m` holds it.
struct JournalHeaderRow {
    QDate date;              // `Tanggal`: the date it was posted under (zero until then for "JK")
    QString number;          // `No_bukti`
    QString description;     // `Keterangan`
    QString code;            // `Sandi_Trans_Id`: the document's transaction code
    QString validated;       // `Status_Val`: "1" validated, "0" not yet
    QString documentNumber;  // `Nobukti_Rtl`: the document's number
    int posted = 0;          // `Pst`
    QString kind;            // `Jns_jurnal`: "JK" or "JU"
    QDate validatedOn;       // `Tgl_validasi`
    QDateTime edited;        // `Tgl_Edit`
    QString user;            // `User`
    QVariant party;          // `Penerima`: a voucher's payer or payee, NULL otherwise
    QVariant voucherKind;    // `JenisBukti`: a voucher's kind, NULL otherwise
};

// A journal's line as `tjurnal_d` holds it.
struct JournalLineRow {
    int year = 0;            // `Tahun`: the chart the account belongs to
    QDate date;              // `Tanggal`
    QString number;          // `No_bukti`
    int rowId = 0;           // `Row_id`
    QString account;         // `Kode_perk`
    db::Currency debit;      // `Debet`
    db::Currency credit;     // `Kredit`
    QVariant division;       // `Divisi`: a manual journal's division, NULL otherwise
    QString kind;            // `Jns_jurnal`
};

// The journal tables and the chart of accounts, as the schema holds them.
const db::RecordTable<JournalHeaderRow> &journalHeaderTable(); // tjurnal_m
const db::RecordTable<JournalLineRow> &journalLineTable();     // tjurnal_d
const db::Table &chartTable();             // mperkiraan
const db::Table &consolidatedChartTable(); // mperkiraan_konsolidasi

} // namespace ledger
