/*
 * Converts sheet cells into values that fit the columns of a database table, and keeps the mapping
 * between the two. describeTable() supplies the target names and types, matchByTitle() and map()
 * fill m_sources, and readRows() passes each mapped cell to readCell(), which picks a conversion
 * by cell type and then by column type. Failures travel as text in CellValue and ImportRow, so one
 * bad cell does not stop the reading. m_sources runs parallel to m_targets and holds a file column
 * counted from the sheet's first column, or -1.
 */
#include "platform/export/ImportPlan.h"

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/xlsx/CellRef.h"
#include "platform/xlsx/SerialDate.h"

#include <QRegularExpression>

#include <cmath>

namespace dataexport {

namespace {

bool isIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return plain.match(name).hasMatch();
}

// Names go into the SQL text itself, so they are checked rather than escaped: a backtick, a space
// or a dot, as in "db.table", throws a usage error.
QString quotedIdentifier(const QString &name)
{
    if (!isIdentifier(name))
        throw db::Error::usage(QStringLiteral("Not a column or table name: \"%1\"").arg(name));
    return u'`' + name + u'`';
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The text of a number in SQL form ("-1234.5"), or empty when the text is not
// a number. "," is the decimal separator of the user's format; dots that group
// thousands are dropped. A leading zero group ("0.125") is no grouping.
QString sqlNumber(QString text)
{
    text = text.trimmed();
    // Ordinary and no-break spaces are dropped inside the number too, so "12 500" reads as 12500.
    text.remove(u' ');
    text.remove(QChar(0x00A0));
    static const QRegularExpression userFormat(QStringLiteral("^[-+]?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d*)?$"));
    static const QRegularExpression grouped(QStringLiteral("^[-+]?[1-9]\\d{0,2}(\\.\\d{3})+$"));
    static const QRegularExpression plain(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    // With a comma the text must follow the user's format in full: "1.234,50" becomes "1234.50"
    // and "5," becomes "5", while "1,234.5" is refused.
    if (text.contains(u',')) {
        if (!userFormat.match(text).hasMatch())
            return {};
        text.remove(u'.');
        text.replace(u',', u'.');
        if (text.endsWith(u'.'))
            text.chop(1);
        return text;
    }
    // Without a comma, dots count as grouping only if three digits follow each one: "1.234" is
    // 1234, but "1.25" and "0.125" keep their decimal point. This test must precede the plain one,
    // which would accept "1.234" as a fraction.
    if (grouped.match(text).hasMatch())
        return text.remove(u'.');
    return plain.match(text).hasMatch() ? text : QString();
}

// Tries each date format with each time format and takes the first that fits the whole text.
// Formats with slashes put the day first, so "05/03/2024" is 5 March. A date without a time
// becomes midnight.
std::optional<QDateTime> parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    static const QStringList dateFormats{QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy"),
                                         QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd-MM-yyyy"),
                                         QStringLiteral("d-M-yyyy"), QStringLiteral("dd.MM.yyyy")};
    static const QStringList timeFormats{QString(), QStringLiteral(" HH:mm:ss"), QStringLiteral(" H:mm:ss"),
                                         QStringLiteral(" HH:mm"), QStringLiteral(" H:mm"),
                                         QStringLiteral("THH:mm:ss")};
    for (const QString &d : dateFormats) {
        for (const QString &tf : timeFormats) {
            const QDateTime dt = QDateTime::fromString(t, d + tf);
            if (dt.isValid())
                return dt;
            if (tf.isEmpty()) {
                const QDate date = QDate::fromString(t, d);
                if (date.isValid())
                    return QDateTime(date, QTime(0, 0));
            }
        }
    }
    return std::nullopt;
}

// Whole numbers are written without a fraction or exponent, so a code held as 123.0 reads "123".
// Others get 15 significant digits, which hides binary rounding: 0.1 + 0.2 gives "0.3".
QString numberText(double n)
{
    if (n == std::floor(n) && std::fabs(n) < 1e15)
        return QString::number(qlonglong(n));
    return QString::number(n, 'g', 15);
}

// A null value with a text is a failure; a null value without one is a plain NULL. Callers tell
// the two apart by the text alone.
CellValue problem(const QString &what)
{
    return {QVariant(), what};
}

// A number beyond the range of an amount: the message of the amount's own
// overflow error, after the value as written.
CellValue beyondMoney(const QString &written)
{
    try {
        db::Currency::overflow();
    } catch (const db::Error &e) {
        return problem(QStringLiteral("%1: %2").arg(written, e.message()));
    }
    return problem(written);
}

// Takes number text in the user's format or in plain SQL form and fits it to the column type;
// types other than Integer and Currency get a double.
CellValue fromNumberText(const QString &text, db::FieldType type)
{
    const QString sql = sqlNumber(text);
    if (sql.isEmpty())
        return problem(QStringLiteral("\"%1\" is not a number").arg(text));
    switch (type) {
    case db::FieldType::Integer: {
        bool whole = false;
        const qlonglong n = sql.toLongLong(&whole);
        if (whole)
            return {QVariant(n), {}};
        // Text with a decimal part fails as an integer but may still be whole. Currency keeps a
        // scaled integer, so the remainder shows a fraction exactly: "1.234,00" gives 1234, while
        // "12,5" is refused.
        const auto c = db::Currency::parse(sql);
        if (!c || c->raw() % db::Currency::Scale != 0)
            return problem(QStringLiteral("\"%1\" is not a whole number").arg(text));
        return {QVariant(qlonglong(c->raw() / db::Currency::Scale)), {}};
    }
    case db::FieldType::Currency: {
        // The text is a number by now: what does not parse is out of range.
        const auto c = db::Currency::parse(sql);
        if (!c)
            return beyondMoney(text);
        return {QVariant::fromValue(*c), {}};
    }
    default: {
        bool ok = false;
        const double d = sql.toDouble(&ok);
        if (!ok)
            return problem(QStringLiteral("\"%1\" is not a number").arg(text));
        return {QVariant(d), {}};
    }
    }
}

CellValue fromText(const QString &text, db::FieldType type, const ValueTexts &texts)
{
    // Tested before the type, so the null text gives NULL in a text column as well.
    if (sameText(text.trimmed(), texts.nullText))
        return {};
    const bool isTrue = sameText(text.trimmed(), texts.trueText);
    const bool isFalse = sameText(text.trimmed(), texts.falseText);
    switch (type) {
    case db::FieldType::String:
        // The text is stored untrimmed; trimming serves only the comparisons above.
        return {QVariant(text), {}};
    case db::FieldType::Blob:
        return {QVariant(text.toUtf8()), {}};
    case db::FieldType::Boolean:
    case db::FieldType::Integer:
    case db::FieldType::Float:
    case db::FieldType::Currency:
        // The words for true and false become 1 and 0 in number columns too, each in the column's
        // own value type.
        if (isTrue || isFalse) {
            if (type == db::FieldType::Currency)
                return {QVariant::fromValue(db::Currency::fromInteger(isTrue ? 1 : 0)), {}};
            if (type == db::FieldType::Float)
                return {QVariant(isTrue ? 1.0 : 0.0), {}};
            return {QVariant(qlonglong(isTrue ? 1 : 0)), {}};
        }
        if (text.trimmed().isEmpty())
            return {};
        // A Boolean column takes whole numbers as they are, without reducing them to 0 or 1.
        return fromNumberText(text, type == db::FieldType::Boolean ? db::FieldType::Integer : type);
    case db::FieldType::Date:
    case db::FieldType::DateTime: {
        // Blank text and a zero date, with or without a time, become NULL instead of a "not a
        // date" problem.
        if (text.trimmed().isEmpty() || text.trimmed().startsWith(QLatin1String("0000-00-00")))
            return {};
        const auto dt = parseDateTime(text);
        if (!dt)
            return problem(QStringLiteral("\"%1\" is not a date").arg(text));
        return {type == db::FieldType::Date ? QVariant(dt->date()) : QVariant(*dt), {}};
    }
    case db::FieldType::Time: {
        for (const auto *format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
            const QTime t = QTime::fromString(text.trimmed(), QLatin1String(format));
            if (t.isValid())
                return {QVariant(t), {}};
        }
        return problem(QStringLiteral("\"%1\" is not a time").arg(text));
    }
    }
    return {QVariant(text), {}};
}

CellValue fromNumber(double n, db::FieldType type, const ValueTexts &texts, xlsx::DateSystem system)
{
    switch (type) {
    case db::FieldType::String:
    case db::FieldType::Blob:
        // Goes through the text path so that the null text is honoured here as well.
        return fromText(numberText(n), type, texts);
    case db::FieldType::Boolean:
    case db::FieldType::Integer:
        // The limit lies just under the largest qlonglong, about 9.22e18; converting a double
        // beyond that range is undefined in C++.
        if (n != std::floor(n) || std::fabs(n) > 9.2e18)
            return problem(QStringLiteral("%1 is not a whole number").arg(numberText(n)));
        return {QVariant(qlonglong(n)), {}};
    case db::FieldType::Float:
        return {QVariant(n), {}};
    case db::FieldType::Currency:
        try {
            return {QVariant::fromValue(db::Currency::fromDouble(n)), {}};
        } catch (const db::Error &) {
            return beyondMoney(numberText(n));
        }
    case db::FieldType::Date:
        if (const auto d = xlsx::dateFromSerial(n, system))
            return {QVariant(*d), {}};
        break;
    case db::FieldType::DateTime:
        if (const auto dt = xlsx::dateTimeFromSerial(n, system))
            return {QVariant(*dt), {}};
        break;
    case db::FieldType::Time:
        // Only the fraction of the day counts: 45000.75 leaves 0.75, which is 18:00.
        if (const auto dt = xlsx::dateTimeFromSerial(n - std::floor(n), system))
            return {QVariant(dt->time()), {}};
        break;
    }
    return problem(QStringLiteral("%1 is not a date").arg(numberText(n)));
}

} // namespace

std::vector<TargetColumn> describeTable(db::Connection &connection, const QString &table, const QStringList &columns)
{
    QStringList select;
    for (const QString &c : columns)
        select << quotedIdentifier(c);
    db::Query q(connection);
    // LIMIT 0 brings the names and types of the columns without reading a row. With no columns
    // given, "*" describes the whole table.
    q.open(QStringLiteral("SELECT %1 FROM %2 LIMIT 0")
               .arg(select.isEmpty() ? QStringLiteral("*") : select.join(QStringLiteral(", ")),
                    quotedIdentifier(table)));
    std::vector<TargetColumn> targets;
    for (int i = 0; i < q.fieldCount(); ++i)
        targets.push_back({q.fieldName(i), q.fieldType(i)});
    return targets;
}

CellValue readCell(const xlsx::Cell &cell, db::FieldType type, const ValueTexts &texts, xlsx::DateSystem dateSystem)
{
    using T = db::FieldType;
    switch (cell.type) {
    case xlsx::CellType::Empty:
        return {};
    case xlsx::CellType::Text:
        return fromText(cell.value.toString(), type, texts);
    case xlsx::CellType::Number:
        // "nan" and "inf" read as numbers from a hand-written workbook.
        if (!std::isfinite(cell.number))
            return problem(QStringLiteral("%1 is not a number").arg(numberText(cell.number)));
        return fromNumber(cell.number, type, texts, dateSystem);
    case xlsx::CellType::Boolean:
        // Passed on as text, so a text column receives the word and a number column receives 1 or
        // 0.
        return fromText(cell.value.toBool() ? texts.trueText : texts.falseText, type, texts);
    case xlsx::CellType::Date:
    case xlsx::CellType::DateTime: {
        const QDateTime dt = cell.type == xlsx::CellType::Date ? QDateTime(cell.value.toDate(), QTime(0, 0))
                                                              : cell.value.toDateTime();
        switch (type) {
        case T::Date:
            return {QVariant(dt.date()), {}};
        case T::DateTime:
            return {QVariant(dt), {}};
        case T::Time:
            return {QVariant(dt.time()), {}};
        case T::String:
        case T::Blob:
            // Text columns get the year-first form, for example "2024-03-05", whatever format the
            // cell displays.
            return fromText(cell.type == xlsx::CellType::Date ? dt.date().toString(u"yyyy-MM-dd")
                                                             : dt.toString(u"yyyy-MM-dd HH:mm:ss"),
                            type, texts);
        default:
            // A number column fed a date takes the day serial the cell holds.
            return fromNumber(cell.number, type, texts, dateSystem);
        }
    }
    case xlsx::CellType::Error:
        return problem(QStringLiteral("the cell shows the error %1").arg(cell.value.toString()));
    }
    return {};
}

// The size comes from the member, as the parameter has been moved from; m_targets must therefore
// be declared before m_sources. Every target starts unmapped.
ImportPlan::ImportPlan(std::vector<TargetColumn> targets)
    : m_targets(std::move(targets)), m_sources(m_targets.size(), -1)
{
}

QStringList ImportPlan::sourceColumns(const xlsx::SheetData &sheet) const
{
    QStringList names;
    for (int c = 0; c < sheet.columnCount; ++c) {
        QString title;
        if (firstRowTitles) {
            const xlsx::Cell &cell = sheet.cell(sheet.firstRow, sheet.firstColumn + c);
            title = cell.type == xlsx::CellType::Number ? numberText(cell.number) : cell.value.toString().trimmed();
        }
        // A blank title, or a sheet read without titles, falls back to the column's letters, so
        // each file column has a name to choose. The offset matters when the cells do not start in
        // column A.
        names << (title.isEmpty() ? xlsx::columnName(sheet.firstColumn + c) : title);
    }
    return names;
}

// Discards the current mapping, including choices made by hand. Case is ignored, and of several
// equal titles the leftmost wins. Without a title row everything stays unmapped.
void ImportPlan::matchByTitle(const xlsx::SheetData &sheet)
{
    clearMapping();
    if (!firstRowTitles)
        return;
    const QStringList titles = sourceColumns(sheet);
    for (size_t t = 0; t < m_targets.size(); ++t) {
        for (int c = 0; c < titles.size(); ++c) {
            if (sameText(titles[c], m_targets[t].name.trimmed())) {
                m_sources[t] = c;
                break;
            }
        }
    }
}

// A negative source unmaps the target, and a name that is not among the targets changes nothing.
void ImportPlan::map(const QString &target, int sourceColumn)
{
    for (size_t t = 0; t < m_targets.size(); ++t)
        if (sameText(m_targets[t].name, target))
            m_sources[t] = sourceColumn < 0 ? -1 : sourceColumn;
}

int ImportPlan::sourceOf(const QString &target) const
{
    for (size_t t = 0; t < m_targets.size(); ++t)
        if (sameText(m_targets[t].name, target))
            return m_sources[t];
    return -1;
}

void ImportPlan::clearMapping()
{
    std::fill(m_sources.begin(), m_sources.end(), -1);
}

// Lists the mapped targets in target order. readRows() skips the same targets in the same order,
// so name i here belongs to value i of each row; a change to one needs the same change in the
// other.
QStringList ImportPlan::insertColumns() const
{
    QStringList names;
    for (size_t t = 0; t < m_targets.size(); ++t)
        if (m_sources[t] >= 0)
            names << m_targets[t].name;
    return names;
}

// A negative limit reads all rows. The limit counts rows returned, so skipped rows do not use it
// up.
std::vector<ImportRow> ImportPlan::readRows(const xlsx::SheetData &sheet, int limit) const
{
    std::vector<ImportRow> rows;
    if (sheet.isEmpty())
        return rows;
    const int firstData = sheet.firstRow + (firstRowTitles ? 1 : 0);
    // Only the rows that hold cells are visited: a sheet whose few cells lie
    // far apart costs what its cells cost.
    for (int r = sheet.nextRow(firstData - 1); r >= 0; r = sheet.nextRow(r)) {
        if (limit >= 0 && int(rows.size()) >= limit)
            break;
        ImportRow row;
        // Counts from 1 at the first data row, and blank rows in between count too: with data from
        // sheet row 4, sheet row 6 is number 3.
        row.fileRow = r - firstData + 1;
        bool anyValue = false;
        // Keeps the first problem of the row; later ones are dropped.
        auto note = [&](const QString &column, const QString &where, const QString &what) {
            if (row.problem.isEmpty())
                row.problem = where.isEmpty() ? QStringLiteral("Column %1: %2").arg(column, what)
                                              : QStringLiteral("Column %1, cell %2: %3").arg(column, where, what);
        };
        for (size_t t = 0; t < m_targets.size(); ++t) {
            const QString &name = m_targets[t].name;
            const bool needed = required.contains(name, Qt::CaseInsensitive);
            if (m_sources[t] < 0) {
                // A required column without a source marks every returned row, but adds no value,
                // as the column is not in insertColumns() either.
                if (needed)
                    note(name, {}, QStringLiteral("Kolom %1 belum dipilih dari file ..!").arg(name));
                continue;
            }
            const int column = sheet.firstColumn + m_sources[t];
            const xlsx::Cell &cell = sheet.cell(r, column);
            // Looks at mapped cells only, so a row filled solely in unmapped columns is skipped
            // below.
            anyValue = anyValue || !cell.isEmpty();
            CellValue v;
            try {
                v = readCell(cell, m_targets[t].type, texts, dateSystem);
            } catch (const db::Error &e) {
                v = problem(e.message());
            }
            // Runs only when the conversion succeeded, so a more precise message is not replaced.
            // Text of nothing but spaces counts as empty.
            if (v.problem.isEmpty() && needed && (v.value.isNull()
                                                   || (v.value.typeId() == QMetaType::QString
                                                       && v.value.toString().trimmed().isEmpty())))
                v.problem = QStringLiteral("%1 tidak boleh kosong ..!").arg(name);
            if (!v.problem.isEmpty())
                note(name, xlsx::cellRef(r, column), v.problem);
            // Added even when the cell has a problem, since a gap would shift the later values to
            // the wrong columns.
            row.values << v.value;
        }
        // A row whose mapped cells are all empty is left out, together with any problem about its
        // required columns.
        if (anyValue)
            rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace dataexport
