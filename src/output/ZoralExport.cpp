/*
 * Writes the records of an open dataset, or of a master with its detail, to a temporary .xlsx
 * workbook and shows that file to the user. A factory function fixes the arrangement of the
 * columns; captions, formats and options have to be set before Execute, which reads them while it
 * builds the sheet. Execute writes the heading row, asks for the date order if a date column is
 * present, derives one number format per column and then copies the records by moving the
 * datasets' own cursors. A column's position in the list built with the headings is both its sheet
 * column and the index of its format. An error while the sheet is being filled is held back until
 * the workbook is closed and shown, then thrown again.
 */
#include "output/ZoralExport.h"

#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/xlsx/CellRef.h"
#include "platform/xlsx/Error.h"
#include "platform/xlsx/SerialDate.h"
#include "platform/xlsx/Writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace output {

// ---------------------------------------------------------------------------
// TExportClass

TExportClass::TExportClass() = default;
TExportClass::~TExportClass() = default;

void TExportClass::setDisplayLabel(const QString &field, const QString &label)
{
    // The lower-case key makes "Kode" and "KODE" the same field; a second call for a field
    // replaces its caption.
    m_labels.insert(field.toLower(), label);
}

void TExportClass::setDisplayFormat(const QString &field, const QString &format)
{
    m_formats.insert(field.toLower(), format);
}

void TExportClass::setVisible(const QString &field, bool visible)
{
    if (visible)
        m_hidden.remove(field.toLower());
    else
        m_hidden.insert(field.toLower());
}

QString TExportClass::displayLabel(const db::Dataset &dataset, int field) const
{
    const QString name = dataset.fieldName(field);
    // The name is the fallback only when no entry exists: a caption set to an empty string is
    // returned empty.
    return m_labels.value(name.toLower(), name);
}

QString TExportClass::displayFormat(const db::Dataset &dataset, int field) const
{
    // Without an entry this is an empty string, which numberFormatFor reads as "use the default
    // for the type".
    return m_formats.value(dataset.fieldName(field).toLower());
}

bool TExportClass::isVisible(const db::Dataset &dataset, int field) const
{
    // Either source is enough to hide a field, so setVisible(name, true) cannot show one that the
    // dataset itself flags as hidden.
    return !(dataset.fieldFlags(field) & db::Dataset::HiddenField)
        && !m_hidden.contains(dataset.fieldName(field).toLower());
}

// ---------------------------------------------------------------------------
// Shared pieces

namespace zoralexport {

// One pass with a single quote flag. With a comma as delimiter, the text KODE,"NAMA BARANG" HARGA
// gives KODE, NAMA BARANG and HARGA.
QStringList splitFieldList(const QString &text, QChar delimiter)
{
    if (delimiter.isNull())
        delimiter = u',';
    QStringList names;
    QString name;
    bool quoted = false;
    auto endName = [&] {
        // Empty names are dropped, so ", " between two fields, which ends a name twice, adds
        // nothing extra.
        if (!name.isEmpty())
            names << name;
        name.clear();
    };
    for (const QChar c : text) {
        if (c == u'"') {
            // The quote is tested first and is never part of a name. Inside quotes the delimiter
            // and blanks are ordinary characters; a quote left open runs to the end of the text.
            quoted = !quoted;
        } else if (quoted) {
            name += c;
        } else if (c == delimiter || c.isSpace()) {
            endName();
        } else {
            name += c;
        }
    }
    // The last name has no delimiter behind it and would be lost without this call.
    endName();
    return names;
}

QString reserveTemporaryWorkbook()
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/Velmora-XXXXXX.xlsx"));
    // The spreadsheet program opens the file after the export has ended.
    file.setAutoRemove(false);
    if (!file.open())
        throw xlsx::Error(QStringLiteral("Cannot create a workbook in \"%1\": %2")
                              .arg(QDir::tempPath(), file.errorString()));
    // The file object closes on return, but the empty file stays on disk and keeps the name taken
    // until the workbook is written to it.
    return file.fileName();
}

// A QTime or QDateTime gives its time of day, so 06:00 is 21600000 / 86400000 = 0.25. Other values
// are read as text of the form h:m or h:m:s, which may exceed a day or be negative: "36:00:00"
// gives 1.5.
std::optional<double> dayFraction(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QTime) {
        const QTime t = value.toTime();
        return t.isValid() ? std::optional<double>(t.msecsSinceStartOfDay() / 86400000.0) : std::nullopt;
    }
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? std::optional<double>(dt.time().msecsSinceStartOfDay() / 86400000.0) : std::nullopt;
    }
    QString text = value.toString().trimmed();
    // The sign is taken off before the parts are read because it belongs to the whole duration.
    // Left on the hours, "-01:30" would count as -60 + 30 minutes, and "-00:30" would lose its
    // sign.
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const QStringList parts = text.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    bool okH = false, okM = false, okS = true;
    const double hours = parts[0].toDouble(&okH);
    const double minutes = parts[1].toDouble(&okM);
    const double seconds = parts.size() == 3 ? parts[2].toDouble(&okS) : 0.0;
    if (!okH || !okM || !okS)
        return std::nullopt;
    // The parts are not limited to 59, so "1:90" counts as 150 minutes. "-01:30:00" is 5400 /
    // 86400 = 0.0625, returned as -0.0625.
    const double days = (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
    return negative ? -days : days;
}

// Only the longest line of a text counts, since a line break does not widen the cell. A bold
// caption of 4 characters needs 4 * 1.15 + 2 = 6.6, a plain text of 10 needs 12.
void ColumnFit::noteText(int column, const QString &text, bool bold)
{
    qsizetype longest = 0;
    for (const QStringView line : QStringView(text).split(u'\n'))
        longest = std::max(longest, line.size());
    // Bold glyphs are wider; the margin stands for the cell's padding.
    const double width = double(longest) * (bold ? 1.15 : 1.0) + 2.0;
    // Columns skipped by the resize get 0.0. A noted column has at least the margin of 2, so apply
    // can take 0 to mean "never noted".
    if (column >= int(m_widths.size()))
        m_widths.resize(size_t(column) + 1, 0.0);
    m_widths[size_t(column)] = std::max(m_widths[size_t(column)], width);
}

void ColumnFit::noteValue(int column, const QVariant &value, db::FieldType type, const QString &numberFormat)
{
    if (value.isNull())
        return;
    switch (type) {
    case db::FieldType::String:
    case db::FieldType::Blob:
    case db::FieldType::Boolean:
        noteText(column, db::values::toString(value));
        break;
    case db::FieldType::Time:
        // A time is measured by the length of its format, not of its formatted value: "HH:mm:ss"
        // counts as 8 characters.
        noteText(column, numberFormat.isEmpty() ? db::values::toString(value) : numberFormat);
        break;
    default:
        noteText(column, ui::formatValue(value, type, numberFormat));
        break;
    }
}

void ColumnFit::apply(xlsx::Sheet &sheet) const
{
    for (size_t c = 0; c < m_widths.size(); ++c) {
        // 255 is the widest column a spreadsheet accepts, so one long text must not push the width
        // past it.
        if (m_widths[c] > 0)
            sheet.setColumnWidth(int(c), std::min(m_widths[c], 255.0));
    }
}

} // namespace zoralexport

// ---------------------------------------------------------------------------
// TZoralExport

namespace {

// A yes to this question selects day before month, a no month before day.
const QString DateQuestion = QStringLiteral("Apakah format tanggal excel menggunakan format Indonesia?");

// The light header shade of every other header cell, $00BBGGRR.
constexpr quint32 HeaderShade = 0xF4F5EF;

// The forms' display formats write minutes as "n" and separate dates with
// "-"; the spreadsheet wants "m" and "/". Quoted text and escaped characters
// are literal and stay as they are. In a number format "-" is a minus sign
// and stays.
QString excelFormat(const QString &display)
{
    // Copies a format and passes only the characters outside quotes and escapes to `change`. A
    // backslash is copied together with the character after it; one at the very end has nothing to
    // protect and is treated like any other character.
    auto convert = [](const QString &format, auto &&change) {
        QString out;
        out.reserve(format.size());
        bool quoted = false;
        for (qsizetype i = 0; i < format.size(); ++i) {
            const QChar c = format[i];
            if (c == u'"') {
                quoted = !quoted;
                out += c;
            } else if (!quoted && c == u'\\' && i + 1 < format.size()) {
                out += c;
                out += format[++i];
            } else {
                out += quoted ? c : change(c);
            }
        }
        return out;
    };
    // Minutes are renamed before the date test, so that the test sees the spreadsheet's own
    // letters. "dd-mm-yyyy hh:nn" becomes "dd-mm-yyyy hh:mm" here and "dd/mm/yyyy hh:mm" below.
    QString format = convert(display, [](QChar c) {
        return c == u'n' ? QChar(u'm') : c == u'N' ? QChar(u'M') : c;
    });
    if (xlsx::isDateFormat(0, format))
        format = convert(format, [](QChar c) { return c == u'-' ? QChar(u'/') : c; });
    return format;
}

// Decides whether the user is asked for the date order. Time is left out because it has no day and
// month to put in order.
bool isDateColumn(db::FieldType type)
{
    return type == db::FieldType::Date || type == db::FieldType::DateTime;
}

} // namespace

// What a heading leaves behind for the data rows. The dataset is kept per column because a
// master-detail row takes its cells from two of them; `field` is the index within that dataset.
struct TZoralExport::Column {
    db::Dataset *dataset = nullptr;
    int field = -1;
    db::FieldType type = db::FieldType::String;
    bool masterOfDetail = false;  // a master field of a master-detail export
    QString numberFormat;         // empty: the cells get none
};

TZoralExport::TZoralExport(Mode mode, db::Dataset &dataset, db::Dataset *detail, QChar delimiter,
                           const QString &fields)
    : m_mode(mode), m_dataset(&dataset), m_detail(detail)
{
    if (mode == Mode::ListedFields) {
        m_fields = zoralexport::splitFieldList(fields, delimiter);
        // A list without a single name, such as "" or " , ", exports the whole dataset instead of
        // an empty sheet.
        if (m_fields.isEmpty())
            m_mode = Mode::AllFields;
    }
}

TZoralExport::~TZoralExport() = default;

std::unique_ptr<TZoralExport> TZoralExport::Create(db::Dataset &query)
{
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<TZoralExport>(new TZoralExport(Mode::AllFields, query, nullptr, {}, {}));
}

std::unique_ptr<TZoralExport> TZoralExport::CreateFields(db::Dataset &query, QChar delimiter, const QString &fields)
{
    return std::unique_ptr<TZoralExport>(new TZoralExport(Mode::ListedFields, query, nullptr, delimiter, fields));
}

std::unique_ptr<TZoralExport> TZoralExport::CreateMasterDetail(db::Dataset &master, db::Dataset &detail,
                                                               DetailLink link)
{
    std::unique_ptr<TZoralExport> exporter(new TZoralExport(Mode::MasterDetail, master, &detail, {}, {}));
    // This is the only place that sets the link; in the other arrangements it stays empty.
    exporter->m_link = std::move(link);
    return exporter;
}

std::unique_ptr<TZoralExport> TZoralExport::CreateMemDataFields(db::Dataset &data, QChar delimiter,
                                                                const QString &fields)
{
    return CreateFields(data, delimiter, fields);
}

std::unique_ptr<TZoralExport> TZoralExport::CreateMemData(db::Dataset &data)
{
    return Create(data);
}

TZoralExport::DetailLink TZoralExport::followMaster(const QStringList &parameters)
{
    // The names are captured by value, so the link stays usable after the caller's list is gone.
    return [parameters](db::Dataset &master, db::Dataset &detail) {
        auto *query = dynamic_cast<db::Query *>(&detail);
        // A dataset of another kind has no parameters to bind, so it is refused when the link is
        // called, not when it is made.
        if (!query)
            throw db::Error::usage(QStringLiteral("The detail of a master-detail export by parameters must be a query"));
        for (const QString &name : parameters)
            query->bind(name, master.field(name).value());
        query->open();
    };
}

// Must run after the user has answered the date question, because it reads DateMonthFirst. An
// empty result leaves the cells without a number format.
QString TZoralExport::numberFormatFor(const Column &column) const
{
    const QString monthFirst = QStringLiteral("mm/dd/yyyy");
    const QString dayFirst = QStringLiteral("dd/mm/yyyy");
    const QString dateFormat = DateMonthFirst ? monthFirst : dayFirst;
    const QString display = excelFormat(displayFormat(*column.dataset, column.field)).trimmed();

    switch (column.type) {
    case db::FieldType::String:
        // "@" is the spreadsheet's text format: a code such as "00123" stays text when the user
        // edits the cell. A display format on a text field has no effect.
        return QStringLiteral("@");
    case db::FieldType::Integer:
        // Integer fields of the master ignore their display format; those of the detail are
        // treated like the other numbers below.
        if (column.masterOfDetail)
            return QStringLiteral("#,##0");
        [[fallthrough]];
    case db::FieldType::Currency:
    case db::FieldType::Float:
        // A display format wins over both switches, and WithDecimals off wins over DecimalPoint.
        if (!display.isEmpty())
            return display;
        if (!WithDecimals)
            return QStringLiteral("#,##0");
        return DecimalPoint ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0,00");
    case db::FieldType::Date:
        // Only a master-detail export lets a display format override the user's answer. With a
        // single dataset the answer decides for every date column.
        if (m_mode == Mode::MasterDetail && !display.isEmpty())
            return display;
        return dateFormat;
    case db::FieldType::DateTime:
        if (m_mode == Mode::MasterDetail && !display.isEmpty())
            return display;
        return dateFormat + QStringLiteral(" HH:mm");
    case db::FieldType::Time:
        return display.isEmpty() ? QStringLiteral("HH:mm:ss") : display;
    case db::FieldType::Boolean:
    case db::FieldType::Blob:
        break;
    }
    return {};
}

namespace {

// One cell from the current record of the column's dataset. Booleans and
// blobs have no cell, as in the exports users know.
void writeCell(xlsx::Sheet &sheet, int row, int column, db::Dataset &dataset, int field, db::FieldType type,
               const xlsx::CellFormat &format, zoralexport::ColumnFit *fit)
{
    // Reads whatever record the dataset stands on, so the caller has to position it first.
    db::Field f = dataset.field(field);
    switch (type) {
    case db::FieldType::String:
        sheet.writeText(row, column, f.asString(), format);
        break;
    case db::FieldType::Currency:
        sheet.writeCurrency(row, column, f.asCurrency(), format);
        break;
    case db::FieldType::Float:
        sheet.writeNumber(row, column, f.asFloat(), format);
        break;
    case db::FieldType::Integer:
        sheet.writeNumber(row, column, double(f.asInteger()), format);
        break;
    case db::FieldType::Date:
        // No date (null, or a zero date) is an empty cell, not day zero of the sheet.
        sheet.writeDate(row, column, f.asDate(), format);
        break;
    case db::FieldType::DateTime:
        sheet.writeDateTime(row, column, f.asDateTime(), format);
        break;
    case db::FieldType::Time:
        // A null or unreadable time becomes a blank cell that still carries the column's format,
        // so that it cannot be mistaken for midnight.
        if (const auto fraction = zoralexport::dayFraction(f.value()))
            sheet.writeNumber(row, column, *fraction, format);
        else
            sheet.writeBlank(row, column, format);
        break;
    case db::FieldType::Boolean:
    case db::FieldType::Blob:
        // Leaves before the width is noted, so such a column is as wide as its caption needs.
        return;
    }
    if (fit)
        fit->noteValue(column, f.value(), type, format.numberFormat);
}

} // namespace

void TZoralExport::Execute()
{
    // A linked detail query may be closed until the master's first record
    // opens it; its fields head the detail columns.
    if (m_detail && m_link && !m_detail->isActive() && m_dataset->isActive()) {
        // If the master has no records, a closed detail stays closed and the check below throws,
        // since the detail's headings cannot be known.
        m_dataset->first();
        if (!m_dataset->eof())
            m_link(*m_dataset, *m_detail);
    }
    if (!m_dataset->isActive() || (m_detail && !m_detail->isActive()))
        throw db::Error::usage(QStringLiteral("Dataset untuk ekspor Excel belum dibuka"));

    const int columnCount = m_mode == Mode::ListedFields ? int(m_fields.size())
        : m_mode == Mode::AllFields                      ? m_dataset->fieldCount()
                                                         : m_dataset->fieldCount() + m_detail->fieldCount();
    // The limit is 26 one-letter plus 26 * 26 two-letter columns, 702 in all. Like the check
    // above, it runs before the file is reserved, so a refusal leaves no workbook behind.
    if (columnCount > MaxColumns)
        throw xlsx::Error(QStringLiteral("Ekspor Excel memuat paling banyak %1 kolom (sampai kolom %2); "
                                         "data ini memiliki %3 kolom.")
                              .arg(MaxColumns)
                              .arg(xlsx::columnName(MaxColumns - 1))
                              .arg(columnCount));

    const QString path = zoralexport::reserveTemporaryWorkbook();
    std::exception_ptr failure;
    {
        // The inner block ends the workbook's life before the file is shown.
        xlsx::Workbook book(path);
        xlsx::Sheet &sheet = book.addSheet(QStringLiteral("Sheet1"));
        std::vector<Column> columns;
        std::optional<zoralexport::ColumnFit> fit;
        if (AutoFitColumns)
            fit.emplace();

        try {
            // Header row. An unknown field of the list stops here, after the
            // captions before it.
            bool hasDates = false;
            auto addColumn = [&](db::Dataset &dataset, int field, bool master) {
                // Taken before the push_back below, so the heading, the Column entry and later the
                // data cells share one index.
                const int c = int(columns.size());
                xlsx::CellFormat header;
                header.bold = true;
                // Shades columns A, C, E and so on; the headings of a master-detail export stay
                // unshaded.
                if (m_mode != Mode::MasterDetail && c % 2 == 0)
                    header.fill = ui::colorFromBgr(HeaderShade);
                const QString caption = displayLabel(dataset, field);
                sheet.writeText(0, c, caption, header);
                if (fit)
                    fit->noteText(c, caption, true);
                Column column;
                column.dataset = &dataset;
                column.field = field;
                column.type = dataset.fieldType(field);
                column.masterOfDetail = master;
                columns.push_back(column);
                hasDates = hasDates || isDateColumn(column.type);
            };
            if (m_mode == Mode::ListedFields) {
                // The columns follow the order of the list, and a name given twice yields two
                // columns.
                for (const QString &name : m_fields)
                    addColumn(*m_dataset, m_dataset->field(name).index(), false);
            } else {
                // The master's columns come first, the detail's follow to their right.
                for (int i = 0; i < m_dataset->fieldCount(); ++i)
                    addColumn(*m_dataset, i, m_mode == Mode::MasterDetail);
                if (m_mode == Mode::MasterDetail) {
                    for (int i = 0; i < m_detail->fieldCount(); ++i)
                        addColumn(*m_detail, i, false);
                }
            }

            // Asked before the formats are built and the rows written, because both depend on the
            // answer. Without a date column DateMonthFirst keeps its value.
            if (hasDates)
                DateMonthFirst = !ui::Dialogs::confirm(DateQuestion);

            // Built once per column and reused for each row.
            std::vector<xlsx::CellFormat> formats(columns.size());
            for (size_t c = 0; c < columns.size(); ++c)
                formats[c].numberFormat = numberFormatFor(columns[c]);

            auto writeRow = [&](int row) {
                for (size_t c = 0; c < columns.size(); ++c) {
                    const Column &column = columns[c];
                    writeCell(sheet, row, int(c), *column.dataset, column.field, column.type, formats[c],
                              fit ? &*fit : nullptr);
                }
            };

            // Row 0 holds the headings.
            int row = 1;
            // The caller may have left the dataset on another record; without this the rows before
            // it would be missing.
            m_dataset->first();
            if (m_mode != Mode::MasterDetail) {
                for (; !m_dataset->eof(); m_dataset->next())
                    writeRow(row++);
            } else {
                for (; !m_dataset->eof(); m_dataset->next()) {
                    // Has to come before the detail is rewound, as it may open the detail again
                    // with other records. A detail that was closed at the start is thus linked
                    // twice for the first master record.
                    if (m_link)
                        m_link(*m_dataset, *m_detail);
                    // The master stands still in this loop, so its values repeat on each detail
                    // row, and a master record without details produces no row. Row 150000 is
                    // still written; the record after it raises the error.
                    for (m_detail->first(); !m_detail->eof(); m_detail->next()) {
                        // Rather than drop rows unseen, the export stops and says so.
                        if (row > MaxMasterDetailRows)
                            throw xlsx::Error(QStringLiteral("Ekspor Excel master-detail memuat paling banyak %1 "
                                                             "baris data; baris berikutnya tidak diekspor.")
                                                  .arg(MaxMasterDetailRows));
                        writeRow(row++);
                    }
                }
            }

            // Widths can be set only now that the values have been noted. After an error this step
            // and the freezing are skipped, so a partial workbook has default widths and a
            // scrolling heading.
            if (fit)
                fit->apply(sheet);
            if (FreezeHeader)
                sheet.freezePanes(1, 0);
        } catch (...) {
            // Kept rather than passed on, so that the workbook can still be closed and shown.
            failure = std::current_exception();
        }

        // What was written is shown to the user also after a failure.
        try {
            book.close();
        } catch (...) {
            // A workbook that could not be closed is not shown: its file is removed, and an
            // earlier error takes precedence over the one from closing.
            QFile::remove(path);
            if (!failure)
                failure = std::current_exception();
            std::rethrow_exception(failure);
        }
    }

    // Reached only after a successful close, so writtenFile never names a workbook that was
    // removed here.
    setWrittenFile(path);
    ui::Dialogs::showFile(path, QStringLiteral("File Excel"), QStringLiteral("Excel 2007 Files (*.xlsx)"));
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace output
