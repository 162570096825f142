#pragma once

// The save and delete script of the documents that write several tables and
// call the database's bookkeeping routines (purchase, purchase order, returns,
// invoices, payments, stock correction, toll manufacturing).
//
// A document builds its script GUI-free, as plain statements in order, and
// the form hands it to run():
//
//   app::DocumentScript script(connection, u"simpan_pembelian.sql"_s, app::ScriptEnvironment::current());
//   script.startTransaction();
//   script.cekTglPosting(date);
//   script.call(u"StockBefore"_s, {script.text(u"Pembelian"_s), script.text(number)});
//   script.add(header.insertSql(...));
//   ...
//   script.journal(u"Pembelian"_s, number);       // SimpanJurnal_Pembelian[_Divisi] or nothing
//   script.audit(u"Simpan Pembelian : "_s + number);
//   script.run();                                 // throws the database's error after "ROLLBACK;"
//
// Right after its START TRANSACTION a save locks the partner and item rows
// it shares with other documents (lockShared, app/SharedRows.h), so that
// every kind of document takes them in one order.
//
// run() writes the debug copy (when asked for) before anything is sent,
// runs the script's statements in the server's strict mode (a value its
// column cannot hold is refused with a message naming the column),
// refuses to start while a transaction that other work left open is still
// open (db::Connection::refuseOpenTransaction: nothing is sent, the other
// work's rows stay as they are), sends a lone "COMMIT;" when asked, sends the script as one batch and commits it through the
// connection, which tells a lost answer to COMMIT as it ended: stored (run
// returns) or not (Error::TransactionLost). On any failure it sends
// "ROLLBACK;" and rethrows the first error, whose text is the database's
// own. A deadlock (server error 1213) runs the same script again, a bounded
// number of times (db::retryDeadlocks), without a word to the user.
// Nothing the form holds is touched: a failed save can be corrected and run
// again with the same number.

#include "app/SharedRows.h"
#include "platform/db/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace db {
class Connection;
class Error;
}

namespace app {

// What a script needs from the running program, gathered once per save so
// that tests can give their own.
struct ScriptEnvironment {
    struct Warehouse {
        QString KodeGD;
        QString NamaGD;
    };

    QString UserId;           // the logged-in user's id (data module)
    QString IPAddress;        // this PC's address (data module)
    QString versionCaption;   // the main window's version label (`lblVer`), the audit rows' prefix
    QString KodeGD;           // this PC's warehouse (configuration.ini)
    // This branch's active division warehouses (the main window's
    // `QPecahGudang`); empty when the branch is not split.
    std::vector<Warehouse> divisions;
    // Where the debug copy goes (the program's folder at start-up) and
    // whether it is written ("debug" as the first argument, or a debugger).
    QString debugFolder;
    bool debugCopy = false;

    // The running program's values: the data module, the main fields and,
    // when the main window exists, its version label and warehouse list.
    // A test may install its own source with setCurrentSource().
    static ScriptEnvironment current();
    static void setCurrentSource(std::function<ScriptEnvironment()> source);

    // "debug" as the first argument after the program's name (exact), or a
    // debugger attached to the process.
    static bool debugRequested(const QStringList &argumentsAfterProgram);
    static bool debuggerAttached();
};

// The journal routine a document's script calls, by the division rule: no
// divisions, the plain routine; divisions holding this PC's warehouse
// (letter case ignored), the "_Divisi" routine with the warehouse's name;
// divisions without it, none.
struct JournalChoice {
    enum Kind { Plain, Division, None };
    Kind kind = Plain;
    QString NamaGD; // for Division
};
JournalChoice chooseJournal(const std::vector<ScriptEnvironment::Warehouse> &divisions, const QString &KodeGD);

class DocumentScript {
public:
    // `debugFileName`: the debug copy's name ("simpan_pembelian.sql"); empty
    // for a script that writes none.
    DocumentScript(db::Connection &connection, QString debugFileName, ScriptEnvironment environment);

    db::Connection &connection() const { return m_connection; }
    const ScriptEnvironment &environment() const { return m_environment; }

    // Literals.
    QString text(const QString &value) const;          // quoted, escaped by the connection
    static QString date(const QDate &value);           // 'yyyy-mm-dd'
    static QString dateTime(const QDateTime &value);   // 'yyyy-mm-dd hh:mm:ss'
    static QString amount(db::Currency value);         // 1234.5 ("." separator, no grouping)
    static QString amount(double value);

    // Statements, in order.
    void add(const QString &statement);                // one complete statement (or a builder's piece) ending in ";"
    void add(const QStringList &statements);
    void startTransaction();                           // "START TRANSACTION;"
    // The locks of the rows shared with other documents (app/SharedRows.h);
    // the stored document's partner and items are read now.
    void lockShared(const SharedRows &rows);
    void cekTglPosting(const QDate &date);             // "CALL CekTglPosting('yyyy-mm-dd');" (NULL when invalid)
    // The period check of the date the document is stored under, read by the
    // database from the document's header table ("tr_jual_m", "tr_retjual_m",
    // "tr_bayarjual_m", "tr_beli_m", "tr_retbeli_m", "tr_bayarbeli_m",
    // "tr_koreksistc_m") by its number; a document not stored yet passes.
    // Every edit and delete sends it, whatever date the screen shows.
    void cekTglPostingStored(const QString &headerTable, const QString &number);
    // "CALL routine(a, b);" with arguments that are literals already.
    void call(const QString &routine, const QStringList &literalArguments);
    // "CALL ShowError('message', condition);" (the condition is SQL).
    void showError(const QString &message, const QString &condition);
    // The save's journal routine by the division rule: "CALL
    // SimpanJurnal_<word>('number');", "CALL SimpanJurnal_<word>_Divisi('number',
    // 'NamaGD');" or nothing. Returns the choice made.
    JournalChoice journal(const QString &routineWord, const QString &number);
    // The audit row: curdate(), curtime(), the message (after the version
    // caption when `versionPrefix`), the user id, this PC's address, "localhost".
    void audit(const QString &message, bool versionPrefix = true);

    const QStringList &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    // The script as the debug copy holds it: one line per entry.
    QString scriptText() const;
    QString debugFilePath() const;

    enum class Opening {
        Direct,     // the script's batch is sent first
        LoneCommit, // "COMMIT;" is sent first; a failure there is rolled back and reported
    };
    // Runs the script (see above). `openingFailed` hears the text of a
    // failed lone "COMMIT;" (the documents that show it); the save goes on.
    void run(Opening opening = Opening::Direct,
             const std::function<void(const QString &)> &openingFailed = {});

    // Test seam: told each text as it is sent to the server by run().
    void setSentHook(std::function<void(const QString &)> hook) { m_sent = std::move(hook); }

private:
    void send(const QString &sql);
    // Throws `e`, a value the strict mode refused told in the script's words.
    [[noreturn]] void throwRefusal(const db::Error &e) const;
    void writeDebugCopy() const;
    void open(Opening opening, const std::function<void(const QString &)> &openingFailed);

    db::Connection &m_connection;
    QString m_debugFileName;
    ScriptEnvironment m_environment;
    QStringList m_lines;
    std::function<void(const QString &)> m_sent;
};

} // namespace app
