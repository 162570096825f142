#pragma once

#include "platform/xlsx/CellRef.h"
#include "platform/xlsx/SerialDate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace xlsx {

enum class CellType {
    Empty,
    Text,       // QString
    Number,     // double
    Boolean,    // bool
    Date,       // QDate: a number shown with a date format without a time
    DateTime,   // QDateTime: a number shown with a date format with a time
    Error,      // QString: "#N/A", "#DIV/0!", ...
};

struct Cell {
    CellType type = CellType::Empty;
    QVariant value;
    // The number as stored, also for dates (their serial); 0 for other types.
    double number = 0;
    // The cell's number format code ("General", "dd/mm/yyyy", ...).
    QString numberFormat;
    // The formula without "=" when the cell holds one; the value is its
    // result as last computed by the program that saved the file.
    QString formula;

    bool isEmpty() const { return type == CellType::Empty; }
};

// The used range of one sheet: the smallest rectangle holding every cell
// with a value. Rows and columns are the sheet's own, counted from 0.
class SheetData {
public:
    QString name;
    int firstRow = 0;
    int firstColumn = 0;
    int rowCount = 0;      // 0 for a sheet without values
    int columnCount = 0;

    bool isEmpty() const { return rowCount == 0; }
    int lastRow() const { return firstRow + rowCount - 1; }
    int lastColumn() const { return firstColumn + columnCount - 1; }
    // Any position; an empty cell outside the used range.
    const Cell &cell(int row, int column) const;
    const Cell &cell(QStringView ref) const;

    // Row-major cells of the used range.
    QList<Cell> cells;
};

// Reads an .xlsx workbook. The constructor opens the file and reads the
// workbook's parts that every sheet needs; a missing, unreadable or corrupt
// file throws xlsx::Error naming the file and the reason.
class Reader {
public:
    explicit Reader(const QString &path);
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    QStringList sheetNames() const;
    DateSystem dateSystem() const;

    SheetData sheet(int index = 0) const;
    // Sheet names compare case-insensitively, as in the spreadsheet.
    SheetData sheet(const QString &name) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace xlsx
