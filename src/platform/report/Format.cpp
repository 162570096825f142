/*
 * Reads a display format into number sections or date parts and prints values with the result. The
 * constructor settles once whether the format is plain, a number or a date, and apply() then
 * follows that kind for each value. Numbers are rounded and given their sign before the digit
 * layout, which only places digits, separators and surrounding text; dates are printed by walking
 * the parsed parts. The free functions at the end build a ValueFormat for a single value.
 */
#include "platform/report/Format.h"

#include "platform/db/Values.h"

#include <QDateTime>
#include <QStringList>
#include <QVarLengthArray>

namespace report {

namespace {

using NumberSection = ValueFormat::NumberSection;
using DatePart = ValueFormat::DatePart;

// Indexed by month - 1. The text buffer widens these byte by byte, so an entry may hold only
// Latin-1 characters.
const char *const longMonths[] = {"Januari", "Februari", "Maret", "April", "Mei", "Juni",
                                  "Juli", "Agustus", "September", "Oktober", "November", "Desember"};
const char *const shortMonths[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                   "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};

bool isPlaceholder(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

// The first and last placeholder bound the number; what lies outside becomes prefix and suffix.
// "(#,##0.00)" gives prefix "(", suffix ")", thousands on, one integer digit at least and exactly
// two decimals. A section with no placeholder is all prefix, so "#,##0;;-" prints zero as "-".
NumberSection parseSection(const QString &text)
{
    NumberSection s;
    int first = 0;
    while (first < text.size() && !isPlaceholder(text[first]))
        ++first;
    int last = text.size() - 1;
    while (last >= first && !isPlaceholder(text[last]))
        --last;
    s.prefix = text.left(first);
    s.suffix = text.mid(last + 1);
    bool afterPoint = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            // A comma asks for thousands separators only before the decimal point.
            s.thousands = s.thousands || !afterPoint;
        } else if (afterPoint) {
            ++s.maxDecimals;
            if (c == u'0')
                s.minDecimals = s.maxDecimals;
        } else if (c == u'0') {
            ++s.minInteger;
        }
    }
    // formatNumber() holds just Currency::Decimals fraction digits and indexes them by these
    // counts, so a longer format must be cut here or it would read past the array.
    s.maxDecimals = std::min(s.maxDecimals, int(db::Currency::Decimals));
    s.minDecimals = std::min(s.minDecimals, s.maxDecimals);
    return s;
}

// Text put together in a buffer on the stack and made a QString once.
class TextBuffer {
public:
    void add(QChar c) { m_text.append(c.unicode()); }
    void add(QStringView text) { m_text.append(text.utf16(), text.size()); }
    void add(const char *latin1)
    {
        // The cast to unsigned char keeps bytes above 127 from being sign-extended into other
        // characters.
        while (*latin1)
            m_text.append(char16_t(static_cast<unsigned char>(*latin1++)));
    }
    // `n` in one or two digits as a date part prints it; any other in full.
    void addNumber(int n, bool twoWide)
    {
        if (n < 0 || n > 99) {
            add(twoWide ? QString::number(n).rightJustified(2, u'0') : QString::number(n));
            return;
        }
        if (twoWide || n > 9)
            m_text.append(char16_t(u'0' + n / 10));
        m_text.append(char16_t(u'0' + n % 10));
    }
    QString text() const { return QString(reinterpret_cast<const QChar *>(m_text.constData()), m_text.size()); }

private:
    // Up to 64 characters stay on the stack; longer texts move to the heap.
    QVarLengthArray<char16_t, 64> m_text;
};

// `amount` is not negative and already rounded to the section's decimals.
// Indonesian separators: "." between thousands, "," before the decimals.
QString formatNumber(db::Currency amount, const NumberSection &s)
{
    const std::int64_t raw = amount.raw();
    // The whole units' digits, last first.
    char16_t whole[24];
    int wholeDigits = 0;
    // Runs at least once, so zero yields the digit "0". A 64-bit value has at most 20 digits,
    // which fits `whole`.
    for (std::uint64_t units = std::uint64_t(raw / db::Currency::Scale); wholeDigits == 0 || units > 0; units /= 10)
        whole[wholeDigits++] = char16_t(u'0' + units % 10);
    // Without a "0" place before the point, a zero whole part is dropped: 0.5 under "#.##" prints
    // ",5".
    if (wholeDigits == 1 && whole[0] == u'0' && s.minInteger == 0)
        wholeDigits = 0;
    char16_t fraction[db::Currency::Decimals];
    int rest = int(raw % db::Currency::Scale);
    for (int i = db::Currency::Decimals - 1; i >= 0; --i, rest /= 10)
        fraction[i] = char16_t(u'0' + rest % 10);
    int fractionDigits = s.maxDecimals;
    // Drops trailing zeros down to the minimum: 2.50 under "0.0#" prints "2,5". Digits past
    // maxDecimals are ignored, not rounded, which is why the amount must arrive rounded.
    while (fractionDigits > s.minDecimals && fraction[fractionDigits - 1] == u'0')
        --fractionDigits;

    TextBuffer out;
    out.add(s.prefix);
    // `i` is the place counted from the units, and places beyond the number's own digits are
    // filled with zeros. A separator follows each place divisible by three except the units:
    // 1234567 breaks after places 6 and 3 into "1.234.567", and 5 under "0,000" gives "0.005".
    for (int i = std::max(wholeDigits, s.minInteger) - 1; i >= 0; --i) {
        out.add(QChar(i < wholeDigits ? whole[i] : u'0'));
        if (s.thousands && i > 0 && i % 3 == 0)
            out.add(QChar(u'.'));
    }
    if (fractionDigits > 0) {
        out.add(QChar(u','));
        out.add(QStringView(fraction, fractionDigits));
    }
    out.add(s.suffix);
    return out.text();
}

// The letter runs of a date format: d, dd, m, mm, mmm, mmmm, yy, yyyy, h,
// hh, nn, ss; "m" right after an hour is the minute.
std::vector<DatePart> parseDate(const QString &format)
{
    std::vector<DatePart> parts;
    // Literals leave this flag set, so it survives the ":" of "hh:mm". In "dd/mm/yyyy hh:mm" the
    // first "mm" is therefore the month and the second the minute. A run of three or more is a
    // month name even after an hour.
    bool afterHour = false;
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format[i].toLower();
        DatePart part;
        int n = 1;
        if (c == u'd') {
            n = run(c);
            part.kind = DatePart::Day;
        } else if (c == u'm') {
            n = run(c);
            if (afterHour && n <= 2)
                part.kind = DatePart::Minute;
            else if (n >= 4)
                part.kind = DatePart::MonthLong;
            else if (n == 3)
                part.kind = DatePart::MonthShort;
            else
                part.kind = DatePart::Month;
            afterHour = false;
        } else if (c == u'y') {
            n = run(c);
            part.kind = DatePart::Year;
        } else if (c == u'h') {
            n = run(c);
            part.kind = DatePart::Hour;
            afterHour = true;
        } else if (c == u'n') {
            n = run(c);
            part.kind = DatePart::Minute;
            afterHour = false;
        } else if (c == u's') {
            n = run(c);
            part.kind = DatePart::Second;
            afterHour = false;
        } else {
            // Taken from the format itself, not from the lowered `c`, so the character keeps its
            // case.
            part.literal = format[i];
        }
        part.letters = n;
        parts.push_back(part);
        i += n;
    }
    return parts;
}

// Month names are looked up by month - 1, so parts that contain them need a valid date; apply()
// checks validity before passing m_date.
QString formatDate(const QDate &date, const QTime &time, const std::vector<DatePart> &parts)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    TextBuffer out;
    for (const DatePart &p : parts) {
        const bool two = p.letters >= 2;
        switch (p.kind) {
        case DatePart::Literal:
            out.add(p.literal);
            break;
        case DatePart::Day:
            out.addNumber(day, two);
            break;
        case DatePart::Month:
            out.addNumber(month, two);
            break;
        case DatePart::MonthShort:
            out.add(shortMonths[month - 1]);
            break;
        case DatePart::MonthLong:
            out.add(longMonths[month - 1]);
            break;
        case DatePart::Year:
            // Four or more letters print the full year, fewer its last two digits with a leading
            // zero: 2005 gives "05" for "yy" and for a single "y".
            if (p.letters >= 4)
                out.add(QString::number(year));
            else
                out.addNumber(year % 100, true);
            break;
        case DatePart::Hour:
            out.addNumber(time.hour(), two);
            break;
        case DatePart::Minute:
            out.addNumber(time.minute(), two);
            break;
        case DatePart::Second:
            out.addNumber(time.second(), two);
            break;
        }
    }
    return out.text();
}

const std::vector<DatePart> &plainDate()
{
    // Parsed on first use and shared by all formats of the plain kind.
    static const std::vector<DatePart> parts = parseDate(QStringLiteral("dd/mm/yyyy"));
    return parts;
}

// Looks only at the stored type: a text that reads like a date is not a date value.
bool isDateValue(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QDate || type == QMetaType::QDateTime;
}

// A value's date and time as the formats read them: a date is at midnight.
// No conversion through the local clock for a plain date.
struct Moment {
    QDate date;
    QTime time;
    bool valid = false;

    explicit Moment(const QVariant &value)
    {
        if (value.typeId() == QMetaType::QDate) {
            date = value.toDate();
            if (date.isValid()) {
                time = QTime(0, 0);
                valid = true;
                return;
            }
        }
        const QDateTime when = db::values::toDateTime(value);
        date = when.date();
        time = when.time();
        valid = when.isValid();
    }

    // The marker date counts as "no date" only at midnight; with a time of day it is printed like
    // any other moment.
    bool isNoDate() const { return valid && db::values::isNoDate(date) && time == QTime(0, 0); }
};

} // namespace

ValueFormat::ValueFormat(const QString &format) : m_format(format)
{
    if (format.isEmpty())
        return;
    const QStringList sections = format.split(u';');
    // Set before the kind is known, so printsAsZero() has its decimals under a date format too.
    // With an empty format the default of 4 stays.
    m_zeroDecimals = parseSection(sections[0]).maxDecimals;
    // A single "#" or "0" anywhere makes this a number format; any other text that is not empty is
    // read as a date format.
    if (format.contains(u'#') || format.contains(u'0')) {
        m_kind = Kind::Number;
        m_positive = parseSection(sections[0]);
        // An empty section counts as absent: in "#,##0;;-" negatives fall back to the first
        // section with a "-" in front.
        m_hasNegative = sections.size() >= 2 && !sections[1].isEmpty();
        if (m_hasNegative)
            m_negative = parseSection(sections[1]);
        m_hasZero = sections.size() >= 3 && !sections[2].isEmpty();
        if (m_hasZero)
            m_zero = parseSection(sections[2]);
        return;
    }
    m_kind = Kind::Date;
    m_date = parseDate(format);
}

QString ValueFormat::amount(const QVariant &value) const
{
    const db::Currency amount = db::values::toCurrency(value);
    const db::Currency rounded = amount.rounded(m_positive.maxDecimals, db::RoundMode::HalfAwayFromZero);
    // Zero is tested after rounding and before the sign, so -0.004 under "0.00" prints "0,00" and
    // not "-0,00".
    if (rounded.isZero() && m_hasZero)
        return formatNumber(rounded, m_zero);
    if (rounded < db::Currency()) {
        if (m_hasNegative)
            return formatNumber((-amount).rounded(m_negative.maxDecimals, db::RoundMode::HalfAwayFromZero), m_negative);
        // The sign is turned because formatNumber() takes no negative amounts. The "-" lands
        // before the prefix: -5 under "Rp 0" prints "-Rp 5".
        return u'-' + formatNumber(-rounded, m_positive);
    }
    return formatNumber(rounded, m_positive);
}

QString ValueFormat::apply(const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return {};
    const bool date = isDateValue(value);
    // Date values are caught before the switch so that a "no date" prints empty under number and
    // plain formats too. A plain format shows a date without its time; under a number format any
    // other date goes on to amount().
    if (date && m_kind != Kind::Date) {
        const Moment when(value);
        if (when.isNoDate())
            return {};
        if (m_kind == Kind::Plain)
            return formatDate(when.date, when.time, plainDate());
    }
    switch (m_kind) {
    case Kind::Plain:
        return db::values::toString(value);
    case Kind::Number:
        return amount(value);
    case Kind::Date:
        break;
    }
    const Moment when(value);
    if (when.isNoDate())
        return {};
    // A value that cannot be read as a date prints as its own text under a date format, so nothing
    // is lost from the report.
    if (!when.valid)
        return db::values::toString(value);
    return formatDate(when.date, when.time, m_date);
}

bool ValueFormat::printsAsZero(const QVariant &value) const
{
    if (value.isNull() || !value.isValid() || isDateValue(value))
        return false;
    // Amounts are recognised by type. A text counts only if all of it reads as a number, other
    // types if they convert to double.
    bool number = value.typeId() == qMetaTypeId<db::Currency>();
    if (value.typeId() == QMetaType::QString)
        value.toString().toDouble(&number);
    else if (!number)
        number = value.canConvert<double>();
    if (!number)
        return false;
    // Uses the first section's decimals, as amount() does for its zero test: 0.004 prints as zero
    // under "0.00" but not without a format, where four decimals decide.
    return db::values::toCurrency(value).rounded(m_zeroDecimals, db::RoundMode::HalfAwayFromZero).isZero();
}

QString formatValue(const QVariant &value, const QString &format)
{
    return ValueFormat(format).apply(value);
}

bool printsAsZero(const QVariant &value, const QString &format)
{
    return ValueFormat(format).printsAsZero(value);
}

} // namespace report
