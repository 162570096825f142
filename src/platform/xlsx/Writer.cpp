/*
 * Builds a workbook through the C library behind writerLibrary() and has it written to disk on
 * close(). Workbook holds the library's workbook, the Sheet objects and one cache of cell formats;
 * each Sheet points back to that workbook and cache. A cell write checks the position, resolves
 * the format, calls the library and turns an error code into an Error naming the cell.
 * Sheet::write only picks the typed writer for a QVariant. Closing sets the shared workbook
 * pointer to null, so that later cell writes throw instead of reaching freed memory.
 */
#include "platform/xlsx/Writer.h"

#include "platform/xlsx/CellRef.h"
#include "platform/xlsx/Error.h"
#include "platform/xlsx/SerialDate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include "platform/xlsx/Libraries.h"

#include <vector>

namespace xlsx {

namespace {

const QString DefaultCurrencyFormat = QStringLiteral("#,##0.00");
const QString DefaultDateFormat = QStringLiteral("dd/mm/yyyy");
const QString DefaultDateTimeFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");

QString libraryMessage(lxw_error error)
{
    return QString::fromUtf8(writerLibrary().lxw_strerror(error));
}

// The cache key of a cell's look: equal keys share one library format, so whatever
// Private::format() applies must take part here. The \x1f separators keep neighbouring fields from
// running together. Vertical alignment and the fill's alpha are left out, as format() applies
// neither.
QString formatKey(const CellFormat &f)
{
    return QStringLiteral("%1\x1f%2%3\x1f%4\x1f%5")
        .arg(f.numberFormat)
        .arg(f.bold ? 'b' : '-')
        .arg(f.border ? 'r' : '-')
        .arg(f.fill.isValid() ? f.fill.name() : QString())
        .arg(int(f.alignment & Qt::AlignHorizontal_Mask));
}

// Readers turn "_xHHHH_" into the character HHHH; the library escapes only
// control characters, so text that holds such a sequence itself gets its
// underscore escaped, and reads back as written.
QByteArray cellText(const QString &text)
{
    // The group leaves out the leading underscore, which the replacement writes in escaped form:
    // "_x0041_" becomes "_x005F_x0041_". The plain search for "_x" below spares ordinary text the
    // regular expression.
    static const QRegularExpression escapeLike(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    if (!text.contains(QLatin1String("_x")))
        return text.toUtf8();
    QString escaped = text;
    escaped.replace(escapeLike, QStringLiteral("_x005F_\\1"));
    return escaped.toUtf8();
}

} // namespace

// Owns none of what it points to: book and formats lie in Workbook::Private, and the worksheet and
// formats belong to the library's workbook. A Sheet is therefore usable only while its Workbook
// lives.
struct Sheet::Private {
    lxw_workbook *const *book = nullptr;  // null once the workbook is closed
    lxw_worksheet *sheet = nullptr;
    QString name;
    QHash<QString, lxw_format *> *formats = nullptr;  // shared by the workbook's sheets
    // -1 means no banding.
    int bandFirstRow = -1;
    QColor bandColour;

    // Returns the library format for a cell in this row, from the cache or newly made, or null
    // when the cell needs no format at all. It dereferences *book, so checkPosition() must have
    // passed first. The CellFormat is taken by value because the default number format and the
    // band colour are filled in before the lookup.
    lxw_format *format(int row, CellFormat f, const QString &defaultNumberFormat)
    {
        if (f.numberFormat.isEmpty())
            f.numberFormat = defaultNumberFormat;
        // With bandFirstRow 4, row 5 is coloured (offset 1) and row 6 is not (offset 2). This must
        // come before the key is built, or banded and plain rows would share a format.
        if (!f.fill.isValid() && bandFirstRow >= 0 && row > bandFirstRow && (row - bandFirstRow) % 2 == 1)
            f.fill = bandColour;
        if (f == CellFormat{})
            return nullptr;

        const QString key = formatKey(f);
        // A missing key yields a null pointer, so one lookup both tests and fetches.
        if (lxw_format *existing = formats->value(key))
            return existing;
        lxw_format *format = writerLibrary().workbook_add_format(*book);
        if (!format)
            throw Error(QStringLiteral("Sheet \"%1\": out of memory for a cell format").arg(name));
        if (!f.numberFormat.isEmpty())
            writerLibrary().format_set_num_format(format, f.numberFormat.toUtf8().constData());
        if (f.bold)
            writerLibrary().format_set_bold(format);
        if (f.border)
            writerLibrary().format_set_border(format, LXW_BORDER_THIN);
        if (f.fill.isValid()) {
            writerLibrary().format_set_pattern(format, LXW_PATTERN_SOLID);
            // rgb() carries the alpha in its top byte, while the library takes 0xRRGGBB:
            // 0xFFFFCC00 becomes 0xFFCC00.
            writerLibrary().format_set_bg_color(format, lxw_color_t(f.fill.rgb() & 0xFFFFFF));
        }
        switch (int(f.alignment & Qt::AlignHorizontal_Mask)) {
        case Qt::AlignLeft: writerLibrary().format_set_align(format, LXW_ALIGN_LEFT); break;
        case Qt::AlignHCenter: writerLibrary().format_set_align(format, LXW_ALIGN_CENTER); break;
        case Qt::AlignRight: writerLibrary().format_set_align(format, LXW_ALIGN_RIGHT); break;
        default: break;
        }
        formats->insert(key, format);
        return format;
    }

    // Runs before the library sees a position, because its row and column types are unsigned and a
    // negative int would turn into a large number. The message counts rows and columns from 1.
    void checkPosition(int row, int column) const
    {
        if (!*book)
            throw Error(QStringLiteral("Sheet \"%1\": the workbook has already been closed").arg(name));
        if (row < 0 || column < 0 || row >= MaxRows || column >= MaxColumns)
            throw Error(QStringLiteral("Sheet \"%1\": row %2, column %3 lies outside the sheet")
                            .arg(name).arg(row + 1).arg(column + 1));
    }

    // The row and column serve only the message; the library has already accepted or refused the
    // call.
    void check(lxw_error error, int row, int column) const
    {
        if (error != LXW_NO_ERROR)
            throw Error(QStringLiteral("Sheet \"%1\", cell %2: %3")
                            .arg(name, cellRef(row, column), libraryMessage(error)));
    }
};

Sheet::Sheet(std::unique_ptr<Private> p) : d(std::move(p)) {}
Sheet::~Sheet() = default;

QString Sheet::name() const { return d->name; }

void Sheet::writeText(int row, int column, const QString &text, const CellFormat &format)
{
    // Must stay a statement of its own ahead of the library call, whose arguments already use the
    // open workbook through format(). The temporary from cellText() lives until that call returns.
    d->checkPosition(row, column);
    d->check(writerLibrary().worksheet_write_string(d->sheet, row, column, cellText(text).constData(),
                                    d->format(row, format, {})),
             row, column);
}

void Sheet::writeNumber(int row, int column, double value, const CellFormat &format)
{
    d->checkPosition(row, column);
    d->check(writerLibrary().worksheet_write_number(d->sheet, row, column, value, d->format(row, format, {})),
             row, column);
}

void Sheet::writeCurrency(int row, int column, db::Currency value, const CellFormat &format)
{
    d->checkPosition(row, column);
    d->check(writerLibrary().worksheet_write_number(d->sheet, row, column, value.toDouble(),
                                    d->format(row, format, DefaultCurrencyFormat)),
             row, column);
}

void Sheet::writeDate(int row, int column, QDate value, const CellFormat &format)
{
    // The date-only default is filled in here, before writeDateTime() would supply its
    // date-and-time default. An invalid date is passed on as an invalid QDateTime, which ends as a
    // blank cell.
    writeDateTime(row, column, value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime(), [&] {
        CellFormat f = format;
        if (f.numberFormat.isEmpty())
            f.numberFormat = DefaultDateFormat;
        return f;
    }());
}

void Sheet::writeDateTime(int row, int column, const QDateTime &value, const CellFormat &format)
{
    d->checkPosition(row, column);
    // Resolved ahead of the branches because the blank, text and date cells all carry it, band
    // colour included.
    lxw_format *fmt = d->format(row, format, DefaultDateTimeFormat);
    if (!value.isValid() || isNoDate(value)) {
        d->check(writerLibrary().worksheet_write_blank(d->sheet, row, column, fmt), row, column);
        return;
    }
    const QDate date = value.date();
    if (date.year() < 1900 || date.year() > 9999) {
        // Serial dates start in 1900; an earlier date would show as a wrong one.
        d->check(writerLibrary().worksheet_write_string(d->sheet, row, column,
                                        value.toString(Qt::ISODate).toUtf8().constData(), fmt),
                 row, column);
        return;
    }
    const QTime time = value.time();
    // The library takes seconds as a double, so milliseconds travel as a fraction: 30 s and 250 ms
    // become 30.25.
    lxw_datetime dt{date.year(), date.month(), date.day(), time.hour(), time.minute(),
                    time.second() + time.msec() / 1000.0};
    d->check(writerLibrary().worksheet_write_datetime(d->sheet, row, column, &dt, fmt), row, column);
}

void Sheet::writeBoolean(int row, int column, bool value, const CellFormat &format)
{
    d->checkPosition(row, column);
    d->check(writerLibrary().worksheet_write_boolean(d->sheet, row, column, value ? 1 : 0, d->format(row, format, {})),
             row, column);
}

void Sheet::writeBlank(int row, int column, const CellFormat &format)
{
    d->checkPosition(row, column);
    lxw_format *fmt = d->format(row, format, {});
    // The library skips a blank cell without a format, as the spreadsheet does.
    d->check(writerLibrary().worksheet_write_blank(d->sheet, row, column, fmt), row, column);
}

void Sheet::write(int row, int column, const QVariant &value, const CellFormat &format)
{
    // Tested before the type, since a null QVariant can still carry one: a null integer would
    // otherwise be written as 0.
    if (value.isNull()) {
        writeBlank(row, column, format);
        return;
    }
    const int type = value.typeId();
    // The id of this custom type is assigned at run time, so it cannot be a case label in the
    // switch.
    if (type == qMetaTypeId<db::Currency>()) {
        writeCurrency(row, column, value.value<db::Currency>(), format);
        return;
    }
    switch (type) {
    case QMetaType::Bool:
        writeBoolean(row, column, value.toBool(), format);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        // Integers pass through double too, which holds them exactly up to 2^53.
        writeNumber(row, column, value.toDouble(), format);
        break;
    case QMetaType::QDate:
        writeDate(row, column, value.toDate(), format);
        break;
    case QMetaType::QDateTime:
        writeDateTime(row, column, value.toDateTime(), format);
        break;
    case QMetaType::QByteArray:
        writeText(row, column, QString::fromUtf8(value.toByteArray()), format);
        break;
    default:
        writeText(row, column, value.toString(), format);
        break;
    }
}

void Sheet::writeHeaderRow(int row, const QStringList &captions, int firstColumn)
{
    // The header names no fill, so captions take the band colour if their row falls on a coloured
    // band. The row given to setBandedRows() itself never does.
    CellFormat header;
    header.bold = true;
    header.border = true;
    for (int i = 0; i < captions.size(); ++i)
        writeText(row, firstColumn + i, captions[i], header);
}

void Sheet::setColumnWidth(int column, double width)
{
    setColumnWidths(column, column, width);
}

void Sheet::setColumnWidths(int firstColumn, int lastColumn, double width)
{
    // Both ends are checked, with row 0 standing in because a width concerns no particular row. An
    // error is reported at the first column.
    d->checkPosition(0, firstColumn);
    d->checkPosition(0, lastColumn);
    d->check(writerLibrary().worksheet_set_column(d->sheet, firstColumn, lastColumn, width, nullptr), 0, firstColumn);
}

void Sheet::freezePanes(int row, int column)
{
    d->checkPosition(row, column);
    writerLibrary().worksheet_freeze_panes(d->sheet, row, column);
}

void Sheet::setFooter(const QString &footer)
{
    const QByteArray text = footer.toUtf8();
    if (writerLibrary().worksheet_set_footer(d->sheet, text.constData()) != LXW_NO_ERROR)
        throw Error(QStringLiteral("The page footer \"%1\" is too long").arg(footer));
}

void Sheet::setBandedRows(int firstRow, const QColor &colour)
{
    // An invalid colour switches banding off. Cells already written keep their formats, since only
    // later calls of format() read these fields.
    d->bandFirstRow = colour.isValid() ? firstRow : -1;
    d->bandColour = colour;
}

struct Workbook::Private {
    QString path;
    QByteArray nativePath;  // the library keeps the pointer until close
    lxw_workbook *book = nullptr;
    // Held by pointer so that the references handed out by addSheet() stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<Sheet>> sheets;
    QHash<QString, lxw_format *> formats;

    // The gate for work on the workbook: throws once close() has set the pointer to null.
    lxw_workbook *open() const
    {
        if (!book)
            throw Error(QStringLiteral("Workbook \"%1\" has already been closed").arg(path));
        return book;
    }
};

// Both throws happen while book is null, so there is no library workbook to free, although the
// destructor does not run for a constructor that throws.
Workbook::Workbook(const QString &path) : d(std::make_unique<Private>())
{
    d->path = path;
    d->nativePath = QFile::encodeName(path);
    if (path.isEmpty())
        throw Error(QStringLiteral("No file name was given for the workbook"));
    d->book = writerLibrary().workbook_new(d->nativePath.constData());
    if (!d->book)
        throw Error(QStringLiteral("Cannot start the workbook \"%1\": out of memory").arg(path));
}

Workbook::~Workbook()
{
    // Reached with a workbook only if close() was never called; it is then freed without being
    // written. After close() the pointer is null, which prevents a second free.
    if (d->book)
        writerLibrary().lxw_workbook_free(d->book);
}

Sheet &Workbook::addSheet(const QString &name)
{
    lxw_workbook *book = d->open();
    const QByteArray utf8 = name.toUtf8();
    if (!name.isEmpty()) {
        // Validated separately because adding a sheet reports failure only as a null pointer,
        // without the reason.
        const lxw_error error = writerLibrary().workbook_validate_sheet_name(book, utf8.constData());
        if (error != LXW_NO_ERROR)
            throw Error(QStringLiteral("Sheet name \"%1\" is refused: %2").arg(name, libraryMessage(error)));
    }
    lxw_worksheet *sheet = writerLibrary().workbook_add_worksheet(book, name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet)
        throw Error(QStringLiteral("Cannot add the sheet \"%1\" to \"%2\"").arg(name, d->path));

    auto p = std::make_unique<Sheet::Private>();
    // The address of the pointer, not its value, so that the null set in close() reaches the
    // sheet.
    p->book = &d->book;
    p->sheet = sheet;
    // Read back from the library, which chooses a name itself when none was given.
    p->name = QString::fromUtf8(sheet->name);
    p->formats = &d->formats;
    // Plain new, because the Sheet constructor is private and make_unique could not call it.
    d->sheets.push_back(std::unique_ptr<Sheet>(new Sheet(std::move(p))));
    return *d->sheets.back();
}

QString Workbook::close()
{
    lxw_workbook *book = d->open();
    // Must come before the pointer is cleared, since addSheet() needs an open workbook.
    if (d->sheets.empty())
        addSheet({});  // a workbook needs one sheet to be a valid file
    d->book = nullptr;  // the library frees the workbook whatever the outcome
    const lxw_error error = writerLibrary().workbook_close(book);
    if (error == LXW_NO_ERROR)
        return d->path;

    const QFileInfo target(d->path);
    // Throws ahead of the removal below, so a file already at the path stays when the new one
    // could not be created. A missing folder gets a plainer reason than the library's own message.
    if (error == LXW_ERROR_CREATING_XLSX_FILE) {
        const QString reason = !target.absoluteDir().exists()
            ? QStringLiteral("the folder \"%1\" does not exist").arg(target.absolutePath())
            : libraryMessage(error);
        throw Error(QStringLiteral("Cannot create \"%1\": %2").arg(d->path, reason));
    }
    // Whatever was written is an unreadable workbook.
    QFile::remove(d->path);
    throw Error(QStringLiteral("Cannot write \"%1\": %2").arg(d->path, libraryMessage(error)));
}

QString Workbook::path() const { return d->path; }

} // namespace xlsx
