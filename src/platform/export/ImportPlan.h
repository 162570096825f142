#pragma once

#include "platform/db/Values.h"
#include "platform/xlsx/Reader.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace db {
class Connection;
}

namespace dataexport {

// A column an import may fill, with the type its values are read as.
struct TargetColumn {
    QString name;
    db::FieldType type = db::FieldType::String;

    friend bool operator==(const TargetColumn &, const TargetColumn &) = default;
};

// The columns of `table` named in `columns` (all of the table's columns when
// empty), with their types as the server reports them. The names must be
// plain identifiers; they come from the calling form, never from a file.
std::vector<TargetColumn> describeTable(db::Connection &connection, const QString &table,
                                        const QStringList &columns = {});

// Texts that stand for values in a cell.
struct ValueTexts {
    QString trueText = QStringLiteral("True");
    QString falseText = QStringLiteral("False");
    QString nullText = QStringLiteral("Null");
};

// One data row of the file, read for the columns that are mapped.
struct ImportRow {
    int fileRow = 0;       // 1-based among the data rows of the sheet (the title row not counted)
    QVariantList values;   // one per ImportPlan::insertColumns(), typed; null is a NULL
    QString problem;       // a cell that cannot be read as its column's type; empty when none
};

// A cell read as a value for a column of `type`.
struct CellValue {
    QVariant value;
    QString problem;
};
// Cell rules: an empty cell and the null text are NULL; the true and false
// texts are 1 and 0 in numeric columns; text amounts are read in the user's
// format ("1.234,5", "." between thousands and "," before decimals) or, when
// they have no "," and their dots do not group thousands, as plain numbers
// ("1234.5"); text dates as dd/mm/yyyy or yyyy-mm-dd (with an optional time);
// number cells in date columns as the spreadsheet's day serials; numbers in
// text columns without a trailing ".0" (a code typed as 1001 stays "1001").
CellValue readCell(const xlsx::Cell &cell, db::FieldType type, const ValueTexts &texts = {},
                   xlsx::DateSystem dateSystem = xlsx::DateSystem::Excel1900);

// How the cells of a sheet become rows for a table: which column of the sheet
// feeds which target column, whether the first row holds titles, and the
// texts that stand for values. Columns of the sheet count from 0 at the first
// column of its used range.
class ImportPlan {
public:
    explicit ImportPlan(std::vector<TargetColumn> targets = {});

    const std::vector<TargetColumn> &targets() const { return m_targets; }

    bool firstRowTitles = true;
    // Targets every row must give a value (a code): a blank cell, one of
    // blanks only, or the column left unmapped is a problem of the row. The
    // server's strict mode refuses an over-long or out-of-range value but
    // takes an empty text.
    QStringList required;
    ValueTexts texts;
    xlsx::DateSystem dateSystem = xlsx::DateSystem::Excel1900;

    // What the user sees for each column of the sheet: the titles of the first
    // row, or the column letters ("A", "B", ...) when it holds data; an
    // empty title also shows the letter.
    QStringList sourceColumns(const xlsx::SheetData &sheet) const;

    // Maps every target to the sheet column whose title equals its name,
    // ignoring case and surrounding blanks; targets without one stay unmapped.
    // Without a title row nothing is mapped.
    void matchByTitle(const xlsx::SheetData &sheet);
    // -1 leaves the target unmapped. An unknown target name is ignored.
    void map(const QString &target, int sourceColumn);
    int sourceOf(const QString &target) const;
    void clearMapping();

    // The mapped targets in their order: the columns an INSERT names. Unmapped
    // columns are left to the table's defaults.
    QStringList insertColumns() const;

    // The data rows of the sheet as they will be written; rows without a value
    // in any mapped column are skipped (their numbers are not reused). A
    // non-negative `limit` stops after that many rows (the preview).
    std::vector<ImportRow> readRows(const xlsx::SheetData &sheet, int limit = -1) const;

private:
    std::vector<TargetColumn> m_targets;
    std::vector<int> m_sources;  // per target; -1: unmapped
};

} // namespace dataexport
