#pragma once

#include "platform/export/ImportPlan.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace dataexport {

struct ImportResult {
    enum class Outcome { Done, Failed, Cancelled };

    Outcome outcome = Outcome::Done;
    int rowsStored = 0;   // rows committed, also when the import stopped early
    int failedRow = 0;    // the file's data row (1-based) that stopped the import; 0 when none did
    QString message;      // the server's message, or what could not be read; empty when done

    bool succeeded() const { return outcome == Outcome::Done; }
    // "Row 14: Duplicate entry ..." for the user; empty when done.
    QString describe() const;
};

// Appends rows to a table in transactions of a given number of rows, so that
// a long file does not hold one huge transaction and a failure late in the
// file keeps what was stored before it:
//
//   BatchImporter importer(connection, "tm_barang", plan.insertColumns());
//   importer.batchSize = 10;
//   ImportResult r = importer.run(plan.readRows(sheet));
//
// Rows are only inserted: a row whose key exists is refused by the server
// and stops the import like any other refusal. The inserts run in the
// server's strict mode, so a text too long for its column or a number out of
// its column's range is refused as well, never stored cut or clamped. A refused row (or one whose
// cells could not be read, or a cancellation before a row) rolls back the
// rows of its batch; earlier batches stay committed. While the connection
// has a transaction open that other work began, the import is refused before
// anything is sent (db::Connection::refuseOpenTransaction throws), since
// that work's statements would otherwise be committed with the first batch
// and the importer is not the one to end them. When the
// answer to a batch's COMMIT is lost, its rows are looked up by the table's
// primary key: counted as stored when they are there, reported as the
// failure of the batch's last row when they are not.
class BatchImporter {
public:
    // The column names must be those the form offers (ImportPlan::insertColumns()
    // of a plan built from describeTable()); they are checked to be identifiers.
    BatchImporter(db::Connection &connection, QString table, QStringList columns);

    int batchSize = 10;
    // Rows done and the total, after every row.
    std::function<void(int done, int total)> progress;
    // Asked before every row; true stops the import as a failure would.
    std::function<bool()> cancelRequested;
    // When set, a failed row and its message are appended to "error.log" in
    // this folder.
    QString errorLogFolder;

    ImportResult run(const std::vector<ImportRow> &rows);

    // The log file used when errorLogFolder is set.
    QString errorLogPath() const;

private:
    void logFailure(const ImportRow *row, const ImportResult &result) const;
    bool batchStored(const std::vector<ImportRow> &rows, size_t first, int count);

    db::Connection &m_connection;
    QString m_table;
    QStringList m_columns;
};

} // namespace dataexport
