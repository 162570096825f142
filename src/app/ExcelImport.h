#pragma once

// The bulk updates of the File menu read from a workbook: the items' minimum
// prices, the supervisor's target of wholesale invoices, and the customers'
// payment system and visit days. Each reads the first sheet of the workbook
// the user chooses, one row after another, and ends with a summary of the
// statements it built and the rows it could not write.

#include "platform/db/Currency.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class Connection;
}
namespace xlsx {
struct Cell;
enum class DateSystem;
}

namespace app {

// Cell rules of the imports.
// An amount: a number (or a date's serial) rounded to four decimals; a text
// in the user's format with "," before the decimals ("1500,5") and no
// thousands separator; an empty cell 0. Any other text ("1.500,5", "abc"),
// a truth value, an error and a number beyond what an amount holds are no
// amount: the problem says why, in the words the import reports.
struct ImportAmount {
    db::Currency value;
    QString problem; // empty when the cell is an amount
};
ImportAmount importAmount(const xlsx::Cell &cell);
// A date: a date cell, a day serial, or a text "dd/mm/yyyy" with an optional
// time; an invalid date for an empty, zero or unreadable cell.
QDate importDate(const xlsx::Cell &cell, xlsx::DateSystem system);
// A text: trimmed; a number as its digits ("1001", not "1001.0").
QString importText(const xlsx::Cell &cell);

class TExcelImport {
public:
    using StatusText = std::function<void(const QString &text)>;

    // Statements on `connection`; the progress and the closing text go to
    // `status` (panel 1 of the main window's status bar); `userName` is the
    // logged-in user's name that panel shows again at the end.
    TExcelImport(db::Connection &connection, StatusText status, QString userName);
    // On the data module's branch connection, with the status hook below.
    TExcelImport();

    // The main window sets where the progress of imports started without a
    // status of their own (the receivables report's) is shown.
    static void setDefaultStatus(StatusText status);

    // True from the question to the summary, so that a form running an
    // import can disable its button meanwhile; `running` is told both edges.
    static bool isRunning();
    std::function<void(bool running)> running;

    void ImportHargaLockBarang();
    void ImportTargetSPV();
    void ImportRKS();
    void ImportRKS4();

    // Statements of the target and customer imports are written in batches
    // of this many, each batch in one transaction.
    static constexpr int BatchSize = 5;

private:
    enum class Kind { Prices, Target, Customers, Customers4 };
    void run(Kind kind);

    db::Connection &m_connection;
    StatusText m_status;
    QString m_userName;
};

} // namespace app
