/*
 * Exports a dataset's fields to an xlsx workbook with one sheet. ExecuteEx opens and rewinds the
 * dataset, settles the list of columns, writes the header and then the rows, and closes the
 * workbook either on the caller's path or on a temporary one. The public options are read during
 * that run, so they have to be set before it. Errors while preparing or saving end the export,
 * whereas errors in the header or the rows are shown and the workbook is still saved, without the
 * finished message.
 */
#include "output/ZoralExcel.h"

#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/xlsx/CellRef.h"
#include "platform/xlsx/Error.h"
#include "platform/xlsx/Writer.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <optional>

namespace output {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString messageOf(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The system colours a form may name ($FF0000nn) are the desktop's; the two
// a header plausibly uses get their usual look, the rest no fill.
QColor sheetColour(quint32 colour)
{
    // A zero top byte marks a plain $00BBGGRR colour: 0xF4F5EF is red EF, green F5, blue F4.
    // NoColour has 0x1F there, so it reaches the default case and gives an invalid QColor, meaning
    // no fill.
    if ((colour >> 24) == 0)
        return ui::colorFromBgr(colour);
    switch (colour) {
    case 0xFF00000F: return QColor(0xF0, 0xF0, 0xF0);  // button face
    case 0xFF000005: return QColor(0xFF, 0xFF, 0xFF);  // window background
    default: return {};
    }
}

bool isDateOrTime(db::FieldType type)
{
    return type == db::FieldType::Date || type == db::FieldType::DateTime || type == db::FieldType::Time;
}

bool isNumeric(db::FieldType type)
{
    return type == db::FieldType::Integer || type == db::FieldType::Float || type == db::FieldType::Currency;
}

// The forms write minutes as "n"; in the sheet "n" is no placeholder and
// would make the format unreadable. Quoted text stays as it is.
QString minutesAsM(const QString &format)
{
    QString out = format;
    bool quoted = false;
    // The text "hh:nn" becomes "hh:mm". A backslash skips the character after it, so an escaped n
    // stays a literal n, and each double quote switches the quoted state.
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] == u'"')
            quoted = !quoted;
        else if (!quoted && out[i] == u'\\')
            ++i;
        else if (!quoted && out[i] == u'n')
            out[i] = u'm';
        else if (!quoted && out[i] == u'N')
            out[i] = u'M';
    }
    return out;
}

void writeValue(xlsx::Sheet &sheet, int row, int column, const QVariant &value, db::FieldType type,
                const xlsx::CellFormat &format)
{
    // Nulls are settled before the switch, so the conversions below see just real values. The
    // blank cell still carries its format, which keeps borders and banding unbroken across the
    // row.
    if (value.isNull()) {
        sheet.writeBlank(row, column, format);
        return;
    }
    switch (type) {
    case db::FieldType::String:
        sheet.writeText(row, column, db::values::toString(value), format);
        return;
    case db::FieldType::Integer:
        sheet.writeNumber(row, column, double(db::values::toInteger(value)), format);
        return;
    case db::FieldType::Float:
        sheet.writeNumber(row, column, db::values::toFloat(value), format);
        return;
    case db::FieldType::Currency:
        sheet.writeCurrency(row, column, db::values::toCurrency(value), format);
        return;
    case db::FieldType::Date:
        sheet.writeDate(row, column, db::values::toDate(value), format);
        return;
    case db::FieldType::DateTime:
        sheet.writeDateTime(row, column, db::values::toDateTime(value), format);
        return;
    case db::FieldType::Time:
        // A time is stored as a number, and the number format makes it show as a time. A value
        // that yields no fraction leaves a blank cell instead of a wrong time.
        if (const auto fraction = zoralexport::dayFraction(value))
            sheet.writeNumber(row, column, *fraction, format);
        else
            sheet.writeBlank(row, column, format);
        return;
    case db::FieldType::Boolean:
        sheet.writeBoolean(row, column, db::values::toBoolean(value), format);
        return;
    case db::FieldType::Blob:
        // Binary data has no cell value; the cell keeps its look.
        sheet.writeBlank(row, column, format);
        return;
    }
}

} // namespace

// One sheet column: its position in the vector is its zero-based column in the sheet, which need
// not equal its field index in the dataset.
struct TZoralExcel::Column {
    QString header;
    int field = -1;  // -1: a listed name the dataset does not have
    db::FieldType type = db::FieldType::String;
};

TZoralExcel::TZoralExcel(db::Dataset &query, QChar delimiter, const QString &fields) : m_dataset(&query)
{
    if (delimiter.isNull())
        delimiter = u',';
    // Blank names are dropped, so "A,,B" gives two fields. A list with nothing but blanks leaves
    // m_fields empty, which ExecuteEx takes as a request for the visible fields.
    for (const QString &name : fields.split(delimiter)) {
        if (!name.trimmed().isEmpty())
            m_fields << name.trimmed();
    }
}

TZoralExcel::~TZoralExcel() = default;

std::unique_ptr<TZoralExcel> TZoralExcel::Create(db::Dataset &query)
{
    return std::unique_ptr<TZoralExcel>(new TZoralExcel(query, {}, {}));
}

std::unique_ptr<TZoralExcel> TZoralExcel::CreateFields(db::Dataset &query, QChar delimiter, const QString &fields)
{
    return std::unique_ptr<TZoralExcel>(new TZoralExcel(query, delimiter, fields));
}

QString TZoralExcel::ColumnLetter(int column)
{
    if (column == 0)
        return {};
    if (column < 0 || column > MaxColumns)
        throw xlsx::Error(QStringLiteral("Invalid column index %1 requested (1-%2 allowed).").arg(column).arg(MaxColumns));
    // Callers count from 1 and columnName from 0, so 3 is passed on as 2 and gives "C".
    return xlsx::columnName(column - 1);
}

QString TZoralExcel::numberFormatFor(const Column &column) const
{
    // The field's own display format wins for numbers, dates and times, so DateMonthFirst and
    // WithDecimals affect just the fields without one. Strings and booleans ignore it. The column
    // must have a real field index, which ExecuteEx checks before calling.
    const QString display = displayFormat(*m_dataset, column.field).trimmed();
    if (isNumeric(column.type) && !display.isEmpty())
        return display;
    // "@" is the text format: it keeps a code such as 00123 from being taken for a number if the
    // cell is edited later.
    if (column.type == db::FieldType::String)
        return QStringLiteral("@");
    if (isDateOrTime(column.type) && !display.isEmpty())
        return minutesAsM(display);

    const QString date = DateMonthFirst ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("dd/mm/yyyy");
    switch (column.type) {
    case db::FieldType::Integer:
        return QStringLiteral("#,##0");
    case db::FieldType::Boolean:
        return QStringLiteral("TRUE;FALSE");
    case db::FieldType::Float:
    case db::FieldType::Currency:
        return WithDecimals ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0");
    case db::FieldType::Date:
        return date;
    case db::FieldType::Time:
        return QStringLiteral("hh:mm:ss");
    case db::FieldType::DateTime:
        return date + QStringLiteral(" hh:mm:ss");
    default:
        return QStringLiteral("@");
    }
}

void TZoralExcel::ExecuteEx(bool makeVisible, const QString &fileName)
{
    if (!m_dataset) {
        ui::Dialogs::warning(QStringLiteral("No valid dataset(s) assigned for export."));
        return;
    }

    // Stays -1 until the position is known, and RestorePosition leaves the dataset alone for a
    // negative row.
    int savedRow = -1;
    try {
        if (!m_dataset->isActive()) {
            // Only a db::Query can be opened here; any other closed dataset ends in the error box
            // below.
            auto *query = dynamic_cast<db::Query *>(m_dataset);
            if (!query)
                throw db::Error::usage(QStringLiteral("the dataset is not open"));
            query->open();
        }
        savedRow = m_dataset->recNo();
        m_dataset->first();
    } catch (const std::exception &e) {
        ui::Dialogs::error(QStringLiteral("Error preparing dataset(s): ") + messageOf(e));
        return;
    }
    // The grids on the dataset stay on the record the user had chosen.
    struct RestorePosition {
        db::Dataset *dataset;
        int row;
        ~RestorePosition()
        {
            // This runs on each way out of ExecuteEx from here on. An exception leaving a
            // destructor would end the program, so a failed move is swallowed.
            try {
                if (row >= 0)
                    dataset->moveTo(row);
            } catch (const std::exception &) {
            }
        }
    } restore{m_dataset, savedRow};

    std::vector<Column> columns;
    if (!m_fields.isEmpty()) {
        // Columns follow the order of the list, and a listed field is exported even when it is not
        // visible. An unknown name keeps its place, so the columns after it do not shift.
        for (const QString &name : m_fields) {
            const int field = m_dataset->fieldIndex(name);
            if (field < 0)
                columns.push_back({name + QStringLiteral(" (Not Found)"), -1, db::FieldType::String});
            else
                columns.push_back({displayLabel(*m_dataset, field), field, m_dataset->fieldType(field)});
        }
    } else {
        for (int field = 0; field < m_dataset->fieldCount(); ++field) {
            if (isVisible(*m_dataset, field))
                columns.push_back({displayLabel(*m_dataset, field), field, m_dataset->fieldType(field)});
        }
    }
    if (columns.empty()) {
        ui::Dialogs::warning(QStringLiteral("No fields selected or found for export."));
        return;
    }

    QString path = fileName;
    try {
        // Called for its check alone: it throws when there are more columns than a sheet can hold,
        // before a temporary file is reserved.
        ColumnLetter(int(columns.size()));
        if (path.isEmpty())
            path = zoralexport::reserveTemporaryWorkbook();
    } catch (const std::exception &e) {
        ui::Dialogs::error(messageOf(e));
        return;
    }

    bool failed = false;  // an error box was shown: the export is not "finished"
    xlsx::Workbook book(path);
    xlsx::Sheet &sheet = book.addSheet(QStringLiteral("Sheet1"));
    std::optional<zoralexport::ColumnFit> fit;
    if (AutoFitColumns)
        fit.emplace();

    // Header row.
    xlsx::CellFormat headerFormat;
    headerFormat.bold = true;
    headerFormat.border = Borders;
    if (ColourHeader && HeaderColour != NoColour)
        headerFormat.fill = sheetColour(HeaderColour);
    bool hasDates = false;
    bool hasNumbers = false;
    for (size_t c = 0; c < columns.size(); ++c) {
        try {
            sheet.writeText(0, int(c), columns[c].header, headerFormat);
            if (fit)
                fit->noteText(int(c), columns[c].header, true);
        } catch (const std::exception &e) {
            // The two texts are filled in by a single arg call, so a percent sign and digit inside
            // a header are not taken for a placeholder.
            ui::Dialogs::error(QStringLiteral("Error writing header for column %1 (%2): %3")
                                   .arg(c + 1)
                                   .arg(columns[c].header, messageOf(e)));
            failed = true;
        }
        if (columns[c].field >= 0) {
            hasDates = hasDates || isDateOrTime(columns[c].type);
            hasNumbers = hasNumbers || isNumeric(columns[c].type);
        }
    }
    // Asked before numberFormatFor runs, since it reads both answers. They overwrite the public
    // options and so remain set for a later export with the same object.
    if (AskFormats) {
        if (hasDates)
            DateMonthFirst = ui::Dialogs::confirm(QStringLiteral("Use US date format (mm/dd/yyyy) in Excel?"));
        if (hasNumbers)
            WithDecimals = ui::Dialogs::confirm(QStringLiteral("Include decimal places for numbers (e.g., 1,234.56)?")
                                                + CrLf
                                                + QStringLiteral("(Choosing No will format as integers like 1,235)"));
    }

    // Data rows, read without moving the dataset.
    const int records = m_dataset->recordCount();
    if (records >= 1) {
        // Formats are worked out once per column rather than per cell. A column without a field
        // keeps an empty format.
        std::vector<QString> numberFormats(columns.size());
        for (size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].field >= 0)
                numberFormats[c] = numberFormatFor(columns[c]);
        }
        const QColor band1 = sheetColour(BandColour1);
        const QColor band2 = sheetColour(BandColour2);
        try {
            for (int r = 0; r < records; ++r) {
                xlsx::CellFormat format;
                format.border = Borders;
                // Banding counts data rows from 0, so the first row under the header gets
                // BandColour1.
                if (BandRows)
                    format.fill = r % 2 == 0 ? band1 : band2;
                for (size_t c = 0; c < columns.size(); ++c) {
                    const Column &column = columns[c];
                    format.numberFormat = numberFormats[c];
                    // A column without a field yields a null value, which writeValue turns into a
                    // blank cell.
                    const QVariant value = column.field >= 0 ? m_dataset->cell(r, column.field) : QVariant();
                    // Sheet row 0 holds the header, so record 0 goes to row 1.
                    writeValue(sheet, r + 1, int(c), value, column.type, format);
                    if (fit && column.field >= 0)
                        fit->noteValue(int(c), value, column.type, format.numberFormat);
                }
            }
        } catch (const std::exception &e) {
            ui::Dialogs::error(QStringLiteral("Critical Error writing data block to Excel.") + CrLf + messageOf(e));
            // The rest of the rows is given up, but the export carries on to saving with what was
            // written so far.
            failed = true;
        }
    }

    if (fit) {
        try {
            // Column widths are cosmetic, so a failure here is ignored and does not set failed.
            fit->apply(sheet);
        } catch (const std::exception &) {
        }
    }
    if (FreezeHeader) {
        try {
            sheet.freezePanes(1, 0);
        } catch (const std::exception &e) {
            ui::Dialogs::warning(QStringLiteral("Warning: Could not set Freeze Panes: ") + messageOf(e));
        }
    }

    if (!fileName.isEmpty()) {
        try {
            const QFileInfo target(fileName);
            // The folder has to exist before close() is called on a path inside it.
            if (!QDir().mkpath(target.absolutePath()))
                throw xlsx::Error(QStringLiteral("Cannot create the folder \"%1\"").arg(target.absolutePath()));
            book.close();
            setWrittenFile(fileName);
        } catch (const std::exception &e) {
            ui::Dialogs::error(QStringLiteral("Error saving file: ") + fileName + CrLf + messageOf(e));
            return;
        }
        if (ShowFinishedMessage && !failed)
            ui::Dialogs::information(FinishedText + CrLf + QStringLiteral("Saved to: ") + fileName);
        return;
    }

    try {
        book.close();
        setWrittenFile(path);
    } catch (const std::exception &e) {
        // The temporary file was reserved by this export, so it is removed on failure. The branch
        // above does not remove the caller's file.
        QFile::remove(path);
        ui::Dialogs::error(QStringLiteral("Error saving file: ") + path + CrLf + messageOf(e));
        return;
    }
    // The path has already been recorded by setWrittenFile, so a silent export ends here without a
    // message.
    if (!makeVisible)
        return;
    // A false result skips the finished message.
    if (!ui::Dialogs::showFile(path, QStringLiteral("File Excel"), QStringLiteral("Excel 2007 Files (*.xlsx)")))
        return;
    if (ShowFinishedMessage && !failed)
        ui::Dialogs::information(FinishedText);
}

} // namespace output
