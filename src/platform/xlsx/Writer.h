#pragma once

#include "platform/db/Currency.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace xlsx {

// How one cell looks. Cells that look alike share one format in the file.
struct CellFormat {
    QString numberFormat;      // "#,##0.00", "dd/mm/yyyy", ...; empty: the kind's default
    bool bold = false;
    bool border = false;       // a thin border on all four sides
    QColor fill;               // background; invalid: none (or the sheet's band colour)
    Qt::Alignment alignment;   // horizontal alignment; none: the spreadsheet's default

    friend bool operator==(const CellFormat &, const CellFormat &) = default;
};

class Workbook;

// One worksheet of a workbook being written. Rows and columns count from 0.
// Every write throws xlsx::Error naming the sheet and the cell when the
// library refuses it (outside the sheet, text too long, ...).
class Sheet {
public:
    ~Sheet();
    Sheet(const Sheet &) = delete;
    Sheet &operator=(const Sheet &) = delete;

    QString name() const;

    void writeText(int row, int column, const QString &text, const CellFormat &format = {});
    void writeNumber(int row, int column, double value, const CellFormat &format = {});
    // Written as a number; default format "#,##0.00".
    void writeCurrency(int row, int column, db::Currency value, const CellFormat &format = {});
    // Default formats "dd/mm/yyyy" and "dd/mm/yyyy hh:mm:ss". An invalid
    // date and the program's "no date" (xlsx::isNoDate) leave the cell blank
    // (with its format); another date before 1900 is written as its text.
    void writeDate(int row, int column, QDate value, const CellFormat &format = {});
    void writeDateTime(int row, int column, const QDateTime &value, const CellFormat &format = {});
    void writeBoolean(int row, int column, bool value, const CellFormat &format = {});
    void writeBlank(int row, int column, const CellFormat &format = {});
    // By the value's type: text, integers and floating point numbers,
    // db::Currency, QDate, QDateTime, bool; a null value is a blank cell.
    void write(int row, int column, const QVariant &value, const CellFormat &format = {});

    // Bold captions with a border, from `firstColumn` on.
    void writeHeaderRow(int row, const QStringList &captions, int firstColumn = 0);

    // Width in characters of the default font, as the spreadsheet counts it.
    void setColumnWidth(int column, double width);
    void setColumnWidths(int firstColumn, int lastColumn, double width);
    // Rows above `row` and columns left of `column` stay in view while scrolling.
    void freezePanes(int row, int column);
    // The footer of printed pages, in the spreadsheet's header codes
    // ("Page &P of &N").
    void setFooter(const QString &footer);
    // From `firstRow` on, every second row (firstRow + 1, firstRow + 3, ...)
    // gets `colour` as its background, in the cells written after this call
    // whose format names no fill of its own.
    void setBandedRows(int firstRow, const QColor &colour);

private:
    friend class Workbook;
    struct Private;
    explicit Sheet(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

// A workbook written to `path` on close(). Nothing is written before close();
// a workbook dropped without close() leaves no file behind.
class Workbook {
public:
    explicit Workbook(const QString &path);
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // Sheet names must be unique, at most 31 characters, without []:*?/\ ;
    // a refused name throws. The sheet lives as long as the workbook.
    Sheet &addSheet(const QString &name);

    // Writes the file; throws xlsx::Error with the reason when it cannot.
    // Returns the path, ready to be opened in the spreadsheet program.
    QString close();

    QString path() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace xlsx
