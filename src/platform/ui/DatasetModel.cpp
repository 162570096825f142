/*
 * Shows a db::Dataset as a Qt table, through columns that the caller declares or, when there are
 * none, one per field. The model observes the dataset and turns its notifications into the
 * matching Qt row signals, while resolveFields() rebuilds the field numbers, cell formats and row
 * count inside a model reset. A record being inserted has no stored row yet, so it is shown as an
 * extra row at m_pending, and datasetRow() and modelRow() translate between the two numberings.
 * Edits go through setData() into a db::MemTable, whose own notifications then update the view.
 */
#include "platform/ui/DatasetModel.h"

#include "platform/db/MemTable.h"
#include "platform/ui/Language.h"

#include <QFont>
#include <QScopedValueRollback>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace ui {

// The lowest byte is red and the third is blue, the reverse of QRgb: 0x0000FF gives pure red and
// 0xFF0000 pure blue. Bits above the third byte are ignored.
QColor colorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

bool isNumericType(db::FieldType type)
{
    return type == db::FieldType::Integer || type == db::FieldType::Float || type == db::FieldType::Currency;
}

// One digit placeholder is enough to count as a number format. The caller has to rule out date
// fields itself.
bool isNumberFormat(const QString &format)
{
    return format.contains(u'0') || format.contains(u'#');
}

// "Y", "Ya", "T", "true" or a non-zero number.
bool isTicked(const QVariant &value)
{
    if (value.isNull())
        return false;
    const QString s = db::values::toString(value).trimmed();
    if (s.compare(u"Y", Qt::CaseInsensitive) == 0 || s.compare(u"Ya", Qt::CaseInsensitive) == 0
        || s.compare(u"T", Qt::CaseInsensitive) == 0
        || s.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok && d != 0.0;
}

// The date letters of the original display formats in Qt's: "m" is the
// month unless it follows an hour, "n" the minute.
QString qtDateFormat(const QString &format)
{
    // afterHour carries over separators and seconds until a day or year letter clears it.
    // "dd/mm/yyyy hh:mm" thus becomes "dd/MM/yyyy hh:mm": the first "mm" comes before any hour,
    // the second after one.
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        const QChar lower = c.toLower();
        if (lower == u'm') {
            out += afterHour ? u'm' : u'M';
            continue;
        }
        if (lower == u'n') {
            out += u'm';
            continue;
        }
        if (lower == u'h')
            afterHour = true;
        else if (lower == u'd' || lower == u'y')
            afterHour = false;
        if (lower == u'd' || lower == u'y' || lower == u'h' || lower == u's')
            out += lower;
        else
            out += c;
    }
    return out;
}

// Writes a number without thousands separators and with a decimal comma, for editors and for cells
// without a number format. A Float is cut to 15 significant digits, which hides binary noise such
// as 0.1 + 0.2 showing a long tail.
QString plainNumber(const QVariant &value, db::FieldType type)
{
    if (type == db::FieldType::Integer)
        return QString::number(db::values::toInteger(value));
    if (type == db::FieldType::Float) {
        QString s = QString::number(db::values::toFloat(value), 'g', 15);
        return s.replace(u'.', u',');
    }
    return db::values::toCurrency(value).toSql().replace(u'.', u',');
}

} // namespace

// Parses the format anew on each call. The model keeps a ready CellFormat per column in m_formats
// instead, so that painting many cells parses it once.
QString formatValue(const QVariant &value, db::FieldType type, const QString &format)
{
    return CellFormat(type, format).text(value);
}

// Does all the parsing of the format up front, so that text() only has to follow m_kind and the
// parts found here. Date fields become Kind::Date even without a format; a field that is neither a
// date nor has a number format keeps the kind it started with.
CellFormat::CellFormat(db::FieldType type, const QString &format) : m_type(type), m_format(format)
{
    const bool dateType = type == db::FieldType::Date || type == db::FieldType::DateTime;
    if (!format.isEmpty() && isNumberFormat(format) && !dateType) {
        // "#,##0.00": the decimals after ".", thousands when there is a ",";
        // text before and after the digits ("Rp #,##0") is kept. Only the
        // first section of a "positive;negative" format is used.
        m_kind = Kind::Number;
        const QString first = format.section(u';', 0, 0);
        const auto isPicture = [](QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; };
        // The picture runs from the first to the last of "#", "0", "," and "."; what lies outside
        // is prefix or suffix. For "Rp #,##0.00" begin is 3 and end is 11, so the picture is
        // "#,##0.00" and the prefix "Rp ".
        qsizetype begin = 0;
        while (begin < first.size() && !isPicture(first[begin]))
            ++begin;
        qsizetype end = first.size();
        while (end > begin && !isPicture(first[end - 1]))
            --end;
        const QString picture = first.mid(begin, end - begin);
        const qsizetype point = picture.indexOf(u'.');
        // With the picture "#,##0.00" the point is at 5 of 8 characters, which leaves 2 decimals.
        // The cap matters because number() takes its fraction digits from Currency's scale and has
        // no more than that to give.
        m_decimals = std::min(point < 0 ? 0 : int(picture.size() - point - 1), int(db::Currency::Decimals));
        m_thousands = picture.left(point < 0 ? picture.size() : point).contains(u',');
        m_prefix = first.left(begin);
        m_suffix = first.mid(end);
        return;
    }
    if (!dateType)
        return;
    m_kind = Kind::Date;
    m_qtFormat = format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : qtDateFormat(format);
    // Any letter that Qt reads as part of a time makes the format unfit for a bare QDate, so
    // date() then goes through a QDateTime.
    m_dateOnly = std::none_of(m_qtFormat.cbegin(), m_qtFormat.cend(), [](QChar c) {
        return c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u'z' || c == u't' || c == u'a' || c == u'A';
    });
    // Runs of day, month and year digits between characters that stand as
    // they are; anything else (names, times, quotes) the locale writes.
    for (qsizetype i = 0; i < m_qtFormat.size();) {
        const QChar c = m_qtFormat[i];
        qsizetype run = 1;
        while (i + run < m_qtFormat.size() && m_qtFormat[i + run] == c)
            ++run;
        // Only forms written purely in digits qualify: one or two letters for day and month, two
        // or four for the year. "dd/MM/yyyy" gives five parts, while the "MMM" in "dd MMM yyyy" is
        // a month name and empties the list.
        const bool digits = ((c == u'd' || c == u'M') && run <= 2) || (c == u'y' && (run == 2 || run == 4));
        if (digits) {
            m_parts.push_back({c.unicode(), int(run), {}});
        } else if (c.isLetter() || c == u'\'') {
            // An empty m_parts is the signal that the locale must write the date. Keeping the
            // parts collected so far would print a date cut short.
            m_parts.clear();
            break;
        } else {
            for (qsizetype k = 0; k < run; ++k)
                m_parts.push_back({0, 0, c});
        }
        i += run;
    }
}

// A null value gives an empty string whatever the kind, so an unset number does not look like a
// zero.
QString CellFormat::text(const QVariant &value) const
{
    if (value.isNull())
        return {};
    switch (m_kind) {
    case Kind::Number:
        return number(value);
    case Kind::Date:
        return date(value);
    case Kind::Plain:
        break;
    }
    if (isNumericType(m_type))
        return plainNumber(value, m_type);
    return db::values::toString(value);
}

QString CellFormat::number(const QVariant &value) const
{
    // As Currency::toDisplay writes it: rounded half away from zero, "."
    // between thousands (left out when the format has no ","), "," before
    // the decimals.
    const db::Currency rounded = db::values::toCurrency(value).rounded(m_decimals, db::RoundMode::HalfAwayFromZero);
    // The sign is read after rounding, so -0.001 with two decimals shows "0,00" and not "-0,00".
    // Negating in unsigned arithmetic also holds for the smallest 64-bit value, whose positive
    // counterpart does not fit a signed one.
    const std::int64_t raw = rounded.raw();
    unsigned long long magnitude = raw < 0 ? 0ULL - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
    char16_t digits[24];
    int count = 0;
    unsigned long long whole = magnitude / db::Currency::Scale;
    // Collects the digits from the last to the first. The do loop runs at least once, so an amount
    // below one still gets its leading "0".
    do {
        digits[count++] = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    char16_t out[48];
    int n = 0;
    if (raw < 0)
        out[n++] = u'-';
    for (int k = count - 1; k >= 0; --k) {
        out[n++] = digits[k];
        // k is the number of digits still to come, so a separator goes in whenever that is a
        // multiple of three but not zero. 1234567 gets one after the 1 (k = 6) and one after the 4
        // (k = 3), giving "1.234.567".
        if (m_thousands && k > 0 && k % 3 == 0)
            out[n++] = u'.';
    }
    if (m_decimals > 0) {
        out[n++] = u',';
        unsigned long long fraction = magnitude % db::Currency::Scale;
        // unit starts at a tenth of the scale and shrinks tenfold per digit, so zeros just after
        // the comma are written too: 5 and 7 hundredths come out as "5,07".
        for (int k = 0, unit = int(db::Currency::Scale) / 10; k < m_decimals; ++k, unit /= 10) {
            out[n++] = char16_t(u'0' + fraction / unsigned(unit));
            fraction %= unsigned(unit);
        }
    }
    if (m_prefix.isEmpty() && m_suffix.isEmpty())
        return QString(reinterpret_cast<const QChar *>(out), n);
    QString text;
    text.reserve(m_prefix.size() + n + m_suffix.size());
    text.append(m_prefix).append(reinterpret_cast<const QChar *>(out), n).append(m_suffix);
    return text;
}

// Tries the cheapest way first: digits written directly, then the locale on the bare date, then a
// full QDateTime. The "no date" value and invalid ones show as empty text in each of them.
QString CellFormat::date(const QVariant &value) const
{
    // A plain date in a format of date letters only is shown without a
    // turn through the local clock, which costs when a grid fills.
    if (value.typeId() == QMetaType::QDate && (!m_format.isEmpty() || m_type == db::FieldType::Date)) {
        const QDate date = value.toDate();
        if (date.isValid() && (m_dateOnly || m_format.isEmpty())) {
            if (db::values::isNoDate(date))
                return {};
            // digitDate() has room for four year digits and no sign, so years outside 1 to 9999
            // are left to the slower ways.
            if (!m_parts.empty() && date.year() >= 1 && date.year() <= 9999)
                return digitDate(date, m_parts);
            if (!m_format.isEmpty())
                return programLocale().toString(date, m_qtFormat);
        }
    }
    const QDateTime moment = db::values::toDateTime(value);
    if (!moment.isValid() || db::values::isNoDate(moment))
        return {};
    if (!m_format.isEmpty())
        return programLocale().toString(moment, m_qtFormat);
    // Without a format, a date-time at exactly midnight is taken as a plain date and shown without
    // "00:00:00".
    if (m_type == db::FieldType::Date || moment.time() == QTime(0, 0))
        return moment.date().toString(QStringLiteral("dd/MM/yyyy"));
    return moment.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// Fills a fixed buffer from the parts found by the constructor. It relies on a year of 1 to 9999,
// which date() checks before calling.
QString CellFormat::digitDate(const QDate &date, const std::vector<DatePart> &parts) const
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    char16_t out[64];
    int n = 0;
    for (const DatePart &p : parts) {
        // A part writes at most four characters, so checking for four before each one keeps the
        // buffer from overflowing. A format too long for it is handed to the locale as a whole.
        if (n + 4 > int(std::size(out)))
            return programLocale().toString(date, m_qtFormat);
        int v = 0;
        switch (p.letter) {
        case 0:
            out[n++] = p.literal.unicode();
            // Continues the outer loop, because a literal has no digits to write below.
            continue;
        case u'd':
            v = day;
            break;
        case u'M':
            v = month;
            break;
        default:
            // "yy" keeps the last two digits, so 2005 becomes 5 and is padded to "05" by the count
            // test below.
            v = p.count == 2 ? year % 100 : year;
            break;
        }
        if (p.count == 4) {
            out[n++] = char16_t(u'0' + v / 1000);
            out[n++] = char16_t(u'0' + v / 100 % 10);
        }
        // A single "d" or "M" writes the tens digit only when there is one: day 7 gives "7", day
        // 17 gives "17".
        if (p.count >= 2 || v >= 10)
            out[n++] = char16_t(u'0' + v / 10 % 10);
        out[n++] = char16_t(u'0' + v % 10);
    }
    return QString(reinterpret_cast<const QChar *>(out), n);
}

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

// The dataset is not owned, but it holds a pointer to this observer, which has to be withdrawn
// before the model goes.
DatasetModel::~DatasetModel()
{
    if (m_dataset)
        m_dataset->removeObserver(this);
}

void DatasetModel::datasetDestroyed()
{
    // A form's queries may go before its widgets; show nothing from then on.
    beginResetModel();
    // Cleared before resolveFields(), which then sets the field numbers to -1 and the row count to
    // 0 without touching the dataset that is going away. Declared columns stay, so the headers
    // remain.
    m_dataset = nullptr;
    resolveFields();
    endResetModel();
}

void DatasetModel::setDataset(db::Dataset *dataset)
{
    if (dataset == m_dataset)
        return;
    beginResetModel();
    if (m_dataset)
        m_dataset->removeObserver(this);
    m_dataset = dataset;
    if (m_dataset)
        m_dataset->addObserver(this);
    resolveFields();
    endResetModel();
    // Announced after the reset has ended, when a receiver can already ask for rows by the new
    // numbering. Detaching the dataset announces no current record.
    if (m_dataset)
        emit currentRecordChanged(currentRow());
}

void DatasetModel::setColumns(std::vector<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    resolveFields();
    endResetModel();
}

// Without declared columns, one is made up for each field, titled with the field's name. A number
// out of range gives an empty Column, so callers need no check first.
Column DatasetModel::column(int column) const
{
    if (!m_columns.empty())
        return column >= 0 && column < int(m_columns.size()) ? m_columns[size_t(column)] : Column{};
    Column implied;
    if (m_dataset && column >= 0 && column < m_dataset->fieldCount()) {
        implied.field = m_dataset->fieldName(column);
        implied.title = implied.field;
    }
    return implied;
}

int DatasetModel::fieldOf(int column) const
{
    return column >= 0 && column < int(m_fields.size()) ? m_fields[size_t(column)] : -1;
}

// Turns a view row into a stored row, with -1 for the row being inserted. With m_pending at 2,
// view rows 0 and 1 stay as they are, row 2 gives -1 and row 3 gives stored row 2.
int DatasetModel::datasetRow(int row) const
{
    if (m_pending < 0 || row < m_pending)
        return row;
    return row == m_pending ? -1 : row - 1;
}

// The reverse of datasetRow(): with m_pending at 2, stored row 2 is shown at row 3. It never
// yields the pending row itself.
int DatasetModel::modelRow(int datasetRow) const
{
    return m_pending >= 0 && datasetRow >= m_pending ? datasetRow + 1 : datasetRow;
}

int DatasetModel::currentRow() const
{
    if (m_pending >= 0)
        return m_pending;
    return m_dataset ? modelRow(m_dataset->recNo()) : -1;
}

QVariant DatasetModel::valueAt(int row, int field) const
{
    if (!m_dataset || row < 0 || row >= m_rowCount)
        return {};
    // The record being inserted exists only in the dataset's edit buffer, so its values come from
    // there and not from a stored cell.
    if (row == m_pending)
        return m_dataset->currentValue(field);
    const int stored = datasetRow(row);
    // m_rowCount can run ahead of the dataset: when a removal is reported the record is already
    // gone, while the views still ask by the old count. Rows past the end then read as null.
    return stored < m_dataset->recordCount() ? m_dataset->cell(stored, field) : QVariant();
}

QString DatasetModel::text(int row, int column) const
{
    const int field = fieldOf(column);
    // A resolved field proves that the column is in range, so it is tested before m_columns is
    // indexed. Tick columns have no text, as in data().
    if (!m_dataset || field < 0 || row < 0 || row >= m_rowCount
        || (!m_columns.empty() && m_columns[size_t(column)].tick))
        return {};
    return m_formats[size_t(column)].text(valueAt(row, field));
}

bool DatasetModel::hasStyle(int column) const
{
    return m_rowStyle
           || (column >= 0 && size_t(column) < m_columns.size() && m_columns[size_t(column)].cellStyle);
}

// Compares names without regard to case and returns the first match, or -1. Going through column()
// makes it work for undeclared columns too.
int DatasetModel::columnOf(const QString &field) const
{
    const int count = columnCount();
    for (int c = 0; c < count; ++c) {
        if (column(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void DatasetModel::setRowStyle(RowStyleRule rule)
{
    m_rowStyle = std::move(rule);
    // No row has changed its content, so only the style roles are announced and the texts need not
    // be fetched again.
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole, SelectedForegroundRole, Qt::FontRole});
}

RowStyle DatasetModel::rowStyleAt(int row) const
{
    // A rule reads stored rows; the row being inserted keeps the grid's colours.
    const int stored = datasetRow(row);
    if (!m_rowStyle || !m_dataset || stored < 0 || stored >= m_dataset->recordCount())
        return {};
    return m_rowStyle(*m_dataset, stored);
}

// Lays the column's own style over the row's. A valid colour of the cell wins, an invalid one lets
// the row's show through, and bold adds up, so a cell rule cannot take away the bold of its row.
RowStyle DatasetModel::cellStyleAt(int row, int column) const
{
    RowStyle style = rowStyleAt(row);
    const int stored = datasetRow(row);
    if (column < 0 || size_t(column) >= m_columns.size() || !m_columns[size_t(column)].cellStyle || !m_dataset
        || stored < 0 || stored >= m_dataset->recordCount())
        return style;
    const RowStyle own = m_columns[size_t(column)].cellStyle(*m_dataset, stored);
    if (own.background.isValid())
        style.background = own.background;
    if (own.foreground.isValid())
        style.foreground = own.foreground;
    if (own.selectedForeground.isValid())
        style.selectedForeground = own.selectedForeground;
    style.bold = style.bold || own.bold;
    return style;
}

// Three separators mean a line break in a title: "~", "|" and a slash with spaces around it.
// "Kg/Pcs" stays on one line, while "Kg / Pcs" takes two.
QStringList titleLines(const QString &title)
{
    QString text = title;
    text.replace(QStringLiteral(" / "), QStringLiteral("\n"));
    text.replace(QLatin1Char('~'), QLatin1Char('\n'));
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

// Decides the default alignment. A text field with a number format counts as numeric as well. A
// field of 0 or more implies a dataset, since resolveFields() gives -1 without one.
bool DatasetModel::isNumeric(int column) const
{
    const int field = fieldOf(column);
    if (field < 0)
        return false;
    const db::FieldType type = m_dataset->fieldType(field);
    return isNumericType(type) || (type == db::FieldType::String && isNumberFormat(m_columns.empty() ? QString() : m_columns[size_t(column)].format));
}

// Implied columns are never writable. setData() relies on the dynamic_cast here when it later
// casts the dataset to MemTable without a check.
bool DatasetModel::isWritable(int column) const
{
    return !m_columns.empty() && column >= 0 && column < int(m_columns.size()) && m_columns[size_t(column)].canEdit
        && fieldOf(column) >= 0 && dynamic_cast<db::MemTable *>(m_dataset) != nullptr;
}

bool DatasetModel::isWritable(const QModelIndex &index) const
{
    if (!index.isValid() || !isWritable(index.column()))
        return false;
    const Column &c = m_columns[size_t(index.column())];
    // The row rule is asked by stored row, so it must expect -1 for the row being inserted.
    return !c.editableRow || c.editableRow(datasetRow(index.row()));
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataset || !index.isValid() || index.row() >= m_rowCount)
        return {};
    const int field = fieldOf(index.column());
    const bool check = !m_columns.empty() && m_columns[size_t(index.column())].tick;
    switch (role) {
    case Qt::DisplayRole:
        if (field < 0 || check)
            return {};
        return m_formats[size_t(index.column())].text(valueAt(index.row(), field));
    case Qt::EditRole: {
        if (field < 0)
            return {};
        const QVariant v = valueAt(index.row(), field);
        const db::FieldType type = m_dataset->fieldType(field);
        // The editor gets a real QDate here, but plain text for numbers, with a decimal comma and
        // no thousands separators, and an empty string for a null number.
        if (type == db::FieldType::Date)
            return db::values::toDate(v);
        if (isNumericType(type))
            return v.isNull() ? QString() : plainNumber(v, type);
        return db::values::toString(v);
    }
    case ValueRole:
        return field < 0 ? QVariant() : valueAt(index.row(), field);
    case Qt::CheckStateRole:
        if (!check || field < 0)
            return {};
        return isTicked(valueAt(index.row(), field)) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        const Qt::Alignment declared = m_columns.empty() ? Qt::Alignment() : m_columns[size_t(index.column())].alignment;
        // A declared alignment without a vertical part is centred vertically; one that has a
        // vertical part is kept whole.
        if (declared)
            return QVariant::fromValue(declared | ((declared & Qt::AlignVertical_Mask) ? Qt::Alignment() : Qt::AlignVCenter));
        if (check)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant::fromValue(Qt::Alignment((isNumeric(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case SelectedForegroundRole: {
        const RowStyle style = cellStyleAt(index.row(), index.column());
        const QColor &c = role == Qt::BackgroundRole ? style.background
                          : role == Qt::ForegroundRole ? style.foreground
                                                       : style.selectedForeground;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole: {
        if (!cellStyleAt(index.row(), index.column()).bold)
            return {};
        // Only bold is set, so a delegate that resolves this font against the view's keeps the
        // view's family and size.
        QFont font;
        font.setBold(true);
        return font;
    }
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header is left to the base class, which numbers the rows from 1.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        return titleLines(column(section).title).join(QLatin1Char('\n'));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // A tick column is switched by its check box and opens no editor, so it gets the checkable
    // flag instead of the editable one, matching the role that setData() accepts for it.
    if (isWritable(index))
        f |= m_columns[size_t(index.column())].tick ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

// Converts the value first, then writes it in one of two ways: into the open insert row, which
// stays open, or into a stored row as a complete edit and post. Refused input and exceptions from
// the table end in writeFailed and false.
bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // A view commits the open editor of a row being removed as it moves its
    // current cell away; the dataset's rows have moved up already, so the
    // text would land on another row, or on none.
    if (m_removing || !isWritable(index) || index.row() >= m_rowCount)
        return false;
    const Column &c = m_columns[size_t(index.column())];
    const int field = fieldOf(index.column());
    const db::FieldType type = m_dataset->fieldType(field);
    QVariant stored;
    if (c.tick) {
        if (role != Qt::CheckStateRole)
            return false;
        // The state arrives either as the enum or as a plain int, depending on the caller. A
        // partial check counts as off, because only Qt::Checked is taken as on.
        const int state = value.metaType() == QMetaType::fromType<Qt::CheckState>() ? int(value.value<Qt::CheckState>())
                                                                                   : value.toInt();
        const bool on = state == Qt::Checked;
        stored = type == db::FieldType::String ? QVariant(on ? QStringLiteral("Y") : QStringLiteral("N")) : QVariant(on ? 1 : 0);
    } else {
        if (role != Qt::EditRole)
            return false;
        stored = value;
        if (isNumericType(type) && value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            // Gives the lambda's false straight back to the view after telling the user why. The
            // title's line break marks become spaces, since the message is a single line.
            const auto refuse = [&](const QString &why) {
                QString title = c.title.isEmpty() ? m_dataset->fieldName(field) : c.title;
                title.replace(u'~', u' ').replace(u'|', u' ');
                emit writeFailed(QStringLiteral("%1 %2 %3 ..!").arg(title.simplified(), text, why));
                return false;
            };
            // An amount keeps four decimals; a fifth typed is refused, not rounded away.
            const qsizetype comma = text.lastIndexOf(u',');
            // Counts the characters after the last comma: "1,23456" has five and is refused,
            // "1,2345" has four and passes. Other numeric types are not held to this.
            const bool tooFine = type == db::FieldType::Currency && comma >= 0 && text.size() - comma - 1 > 4;
            if (text.isEmpty()) {
                // Clearing the text stores null, not zero.
                stored = QVariant();
            } else if (tooFine) {
                return refuse(QStringLiteral("Lebih Dari 4 Desimal"));
            } else if (const auto amount = db::Currency::parseDisplay(text)) {
                stored = QVariant::fromValue(*amount);
            } else {
                return refuse(QStringLiteral("Bukan Angka"));
            }
        }
    }
    auto *table = static_cast<db::MemTable *>(m_dataset);
    // Posting the pending row below can move or remove view rows, which would leave the plain
    // index pointing at another record. The persistent one is carried along by the begin and end
    // calls.
    const QPersistentModelIndex cell(index);
    try {
        // The row being inserted takes the value and stays open until it is left.
        if (index.row() == m_pending) {
            table->setCurrentValue(field, stored);
            return true;
        }
        // Another row is written: the row being inserted is posted first.
        if (m_pending >= 0)
            table->post();
    } catch (const std::exception &e) {
        emit writeFailed(QString::fromUtf8(e.what()));
        return false;
    }
    // Worked out only after the post. With the pending row at 0 and the edited cell at view row 3,
    // a post that lands further down moves the cell to row 2, which is then also its stored row. A
    // reset in between leaves the index invalid, and nothing is written.
    const int row = cell.isValid() ? datasetRow(cell.row()) : -1;
    if (row < 0 || row >= table->recordCount())
        return false;
    try {
        table->moveTo(row);
        table->edit();
        table->setCurrentValue(field, stored);
        table->post();
    } catch (const std::exception &e) {
        // Ends the edit, so a refused value does not keep the record open. A failure in the
        // pending row above is not cancelled, which leaves the user's new record as it was.
        table->cancel();
        emit writeFailed(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// Rebuilds everything derived from the dataset and the columns. Callers wrap it in a model reset,
// because both row and column counts may change. m_fields and m_formats get one entry per shown
// column and are indexed alike.
void DatasetModel::resolveFields()
{
    m_fields.clear();
    if (m_dataset) {
        if (m_columns.empty()) {
            for (int i = 0; i < m_dataset->fieldCount(); ++i)
                m_fields.push_back(i);
        } else {
            for (const Column &c : m_columns)
                m_fields.push_back(m_dataset->fieldIndex(c.field));
        }
    } else {
        m_fields.assign(m_columns.size(), -1);
    }
    m_formats.clear();
    for (size_t c = 0; c < m_fields.size(); ++c) {
        const int field = m_fields[c];
        // The test for a negative field comes first and also covers the missing dataset, whose
        // fields are all -1. Such columns still get a format, so that the two lists stay the same
        // length.
        m_formats.emplace_back(field < 0 || field >= m_dataset->fieldCount() ? db::FieldType::String
                                                                              : m_dataset->fieldType(field),
                               m_columns.empty() ? QString() : m_columns[c].format);
    }
    const bool active = m_dataset && m_dataset->isActive();
    m_pending = active ? m_dataset->insertRow() : -1;
    // Kept as the model's own count and not asked of the dataset each time: views must see the old
    // number between a begin call and its end call. An inactive dataset shows no rows but keeps
    // its columns.
    m_rowCount = active ? m_dataset->recordCount() + (m_pending >= 0 ? 1 : 0) : 0;
}

void DatasetModel::datasetReset()
{
    beginResetModel();
    resolveFields();
    endResetModel();
    emit currentRecordChanged(currentRow());
}

void DatasetModel::rowInserted(int row)
{
    if (m_pending >= 0) {
        // The record being inserted is posted: where it was shown, its row
        // is the stored one now; elsewhere (a filtered table) it moves.
        const int was = std::exchange(m_pending, -1);
        // The row is already on screen at the right place, so the row count stays and only its
        // content is announced. m_postingNew is true just while that signal runs.
        if (was == row) {
            const QScopedValueRollback posting(m_postingNew, true);
            rowChanged(row);
            return;
        }
        // Posted elsewhere, say shown at 2 but stored at 5: row 2 is removed here and row 5
        // inserted below. The flag makes setData() refuse an editor that commits during the
        // removal, and it drops before the insertion.
        const QScopedValueRollback removing(m_removing, true);
        beginRemoveRows({}, was, was);
        --m_rowCount;
        endRemoveRows();
    }
    beginInsertRows({}, row, row);
    ++m_rowCount;
    endInsertRows();
}

void DatasetModel::rowRemoved(int row)
{
    const QScopedValueRollback removing(m_removing, true);
    const int shown = modelRow(row);
    beginRemoveRows({}, shown, shown);
    --m_rowCount;
    endRemoveRows();
}

void DatasetModel::rowChanged(int row)
{
    if (columnCount() > 0) {
        const int shown = modelRow(row);
        emit dataChanged(index(shown, 0), index(shown, columnCount() - 1));
    }
}

void DatasetModel::currentRowChanged(int row)
{
    // While a record is being inserted it remains the current one, whatever stored row the dataset
    // reports.
    emit currentRecordChanged(m_pending >= 0 ? m_pending : modelRow(row));
}

// Announces the whole pending row whichever field changed, so that other cells computed from it
// are drawn again too. Without a pending row it does nothing.
void DatasetModel::fieldChanged(int)
{
    if (m_pending >= 0 && columnCount() > 0)
        emit dataChanged(index(m_pending, 0), index(m_pending, columnCount() - 1));
}

void DatasetModel::insertStarted(int row)
{
    if (m_pending >= 0) {   // not heard of the last one's end: read everything again
        datasetReset();
        return;
    }
    // m_rowCount itself is allowed, which places the new row after the last one.
    row = std::clamp(row, 0, m_rowCount);
    beginInsertRows({}, row, row);
    m_pending = row;
    ++m_rowCount;
    endInsertRows();
    emit currentRecordChanged(row);
}

void DatasetModel::insertCancelled(int)
{
    if (m_pending < 0)
        return;
    {
        // The inner block ends the flag's life before the signal below, so a receiver of
        // currentRecordChanged may write to cells again.
        const QScopedValueRollback removing(m_removing, true);
        const int was = m_pending;
        beginRemoveRows({}, was, was);
        // Changed between the begin and end calls, so that views see the pending row until its
        // removal has been announced.
        m_pending = -1;
        --m_rowCount;
        endRemoveRows();
    }
    emit currentRecordChanged(currentRow());
}

} // namespace ui
