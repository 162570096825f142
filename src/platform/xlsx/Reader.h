#pragma once

#include "platform/xlsx/CellRef.h"
#include "platform/xlsx/SerialDate.h"

#include <QList>
#include <QMap>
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

// The most cells with a value one sheet may hold, whatever file it comes
// from: a workbook's sheet or a CSV file. A larger sheet is refused with a
// message rather than read into memory.
inline constexpr qsizetype MaxSheetCells = 2'000'000;

// The cells of one sheet. Only cells with a value are stored, so that memory
// follows the cells present, never the size of the range they span. The used
// range is the smallest rectangle holding every stored cell. Rows and columns
// are the sheet's own, counted from 0.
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
    // Any position; an empty cell where nothing is stored.
    const Cell &cell(int row, int column) const;
    const Cell &cell(QStringView ref) const;

    // Stores a cell and widens the used range to hold it; an empty cell
    // removes what the position held (the range stays). Positions must lie
    // within MaxRows and MaxColumns.
    void setCell(int row, int column, Cell cell);
    // The number of cells stored.
    qsizetype cellCount() const { return m_cells.size(); }
    // The first row after `row` that holds a stored cell; -1 when none does.
    // Walks the rows present without visiting the empty ones between them.
    int nextRow(int row) const;

private:
    static qint64 key(int row, int column) { return qint64(row) * MaxColumns + column; }

    QMap<qint64, Cell> m_cells;  // row-major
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
