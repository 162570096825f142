/*
 * Converts stored QVariant values to the types a field reads, and compares them. The readers test
 * null first and handle Currency and the native types directly, and other values mostly go through
 * toString and are parsed from that text. coerce picks a reader by field type, compare decides by
 * the types of its two operands which reader both pass through, and matches joins the two for a
 * lookup. The remaining functions are fast paths for ASCII text and fixed date forms, which hand
 * unusual input to Qt. Nothing here keeps state between calls.
 */
#include "platform/db/Values.h"

#include <cmath>

#include <algorithm>

namespace db::values {

namespace {

// Currency is a custom type without a QMetaType enumerator, so a switch on typeId() has no case
// for it. The readers that treat amounts specially must call this before their switch.
bool isCurrency(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

// The number of `count` digits at `from`, -1 when one of them is no digit.
// Read by hand: the server's dates come in one fixed form, and a year of
// report rows holds hundreds of thousands of them (parsing them through a
// format string cost seconds).
int digits(const QString &s, qsizetype from, int count)
{
    int n = 0;
    // at() does no range check in a release build, so callers establish the length first. "2024"
    // builds up as 2, 20, 202, 2024.
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// "yyyy-MM-dd" at the start; invalid for "0000-00-00", a date that does not
// exist or another form.
QDate parseDate(const QString &s)
{
    // The length test has to come first, because it covers the at() calls and the digits read
    // below. Text after the tenth character is ignored, so a full moment also gives its date.
    if (s.size() < 10 || s.at(4) != u'-' || s.at(7) != u'-')
        return {};
    const int y = digits(s, 0, 4), m = digits(s, 5, 2), d = digits(s, 8, 2);
    // Year zero and the -1 of a failed read both end here. A month or day of zero passes and is
    // refused by QDate, as is 2024-02-30.
    if (y <= 0 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d);
}

// A date as parseDate reads it, with "HH:mm:ss" from the 12th character;
// midnight when that is missing or no time of day.
QDateTime parseDateTime(const QString &s)
{
    const QDate d = parseDate(s);
    if (!d.isValid())
        return {};
    QTime t(0, 0);
    // The character between date and time is not looked at, so a blank or a "T" both serve.
    // Anything after the 19th character, such as fractions of a second, is dropped.
    if (s.size() >= 19 && s.at(13) == u':' && s.at(16) == u':') {
        const int h = digits(s, 11, 2), m = digits(s, 14, 2), sec = digits(s, 17, 2);
        // An hour of 24 or a non-digit leaves the midnight set above, so a bad time never discards
        // a good date.
        if (h >= 0 && m >= 0 && sec >= 0 && QTime::isValid(h, m, sec))
            t = QTime(h, m, sec);
    }
    return QDateTime(d, t);
}

QString floatText(double d)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written "0.3", not
    // "0.30000000000000004". From 1e15 on the text takes exponent form.
    return QString::number(d, 'g', 15);
}

} // namespace

bool isNumber(const QVariant &v)
{
    // Bool counts as a number here, which lets compare order it against integers and toBoolean
    // read it through toFloat.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return isCurrency(v);
    }
}

QString toString(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (isCurrency(v))
        return v.value<Currency>().toSql();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return floatText(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(u"yyyy-MM-dd");
    case QMetaType::QDateTime:
        return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
    case QMetaType::QTime:
        return v.toTime().toString(u"HH:mm:ss");
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

qint64 toInteger(const QVariant &v)
{
    if (v.isNull())
        return 0;
    // Rounding to no decimals leaves a whole multiple of Scale, so the division drops nothing.
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    if (isCurrency(v))
        return v.value<Currency>().rounded(0, RoundMode::HalfEven).raw() / Currency::Scale;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Halves go away from zero for floating values: a double 2.5 gives 3, where the amount 2.5
        // gives 2.
        return std::llround(v.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const QString s = v.toString().trimmed();
        // Whole-number text is tried first, which keeps every digit of a large key. Text such as
        // "2.5" then goes through Currency and gives 2, and text that is neither gives 0.
        const qint64 n = s.toLongLong(&ok);
        if (ok)
            return n;
        if (auto c = Currency::parse(s))
            return c->rounded(0, RoundMode::HalfEven).raw() / Currency::Scale;
        return 0;
    }
    default:
        return v.toLongLong();
    }
}

double toFloat(const QVariant &v)
{
    if (v.isNull())
        return 0.0;
    if (isCurrency(v))
        return v.value<Currency>().toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return v.toDouble();
}

Currency toCurrency(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (isCurrency(v))
        return v.value<Currency>();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Currency::fromDouble(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return Currency::fromInteger(v.toLongLong());
    default:
        // Text and the numeric types not listed above are parsed from their text form. What does
        // not parse becomes a default Currency, not an error.
        return Currency::parse(toString(v)).value_or(Currency());
    }
}

QDate toDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    default:
        // A number is not taken as a day count: 45000 becomes the text "45000", too short for a
        // date, and gives an invalid one.
        return parseDate(toString(v));
    }
}

QDateTime toDateTime(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    default:
        return parseDateTime(toString(v));
    }
}

namespace {

// `value` in `width` digits with leading zeros, written before `p`.
char16_t *putDigits(char16_t *p, int value, int width)
{
    // Digits come off the low end, hence the backward writing: 7 in two digits writes "7", then
    // "0" before it. The returned pointer is where the preceding piece must end. Digits beyond
    // `width` are lost, so callers check the year's range.
    for (int k = 0; k < width; ++k) {
        *--p = char16_t(u'0' + value % 10);
        value /= 10;
    }
    return p;
}

} // namespace

namespace {

bool plainText(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
}

char16_t lowerPlain(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

} // namespace

bool sameIgnoringCase(QStringView a, QStringView b)
{
    // Every character folds to one of its own: equal texts are equally long.
    // A difference between plain characters, all before them plain too,
    // decides as the folded comparison would.
    const qsizetype n = a.size();
    if (n == b.size()) {
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t x = a[i].unicode(), y = b[i].unicode();
            // A character outside ASCII can equal a plain one (U+212A folds to "k"), so one on
            // either side hands the whole comparison to Qt.
            if (x >= 0x80 || y >= 0x80)
                return a.compare(b, Qt::CaseInsensitive) == 0;
            if (lowerPlain(x) != lowerPlain(y))
                return false;
        }
        return true;
    }
    return plainText(a) && plainText(b) ? false : a.compare(b, Qt::CaseInsensitive) == 0;
}

// Not interchangeable with sameIgnoringCase: the Greek final sigma and the ordinary small sigma
// are equal when folded, but stay different in lower case.
bool sameLowered(QStringView a, QStringView b)
{
    // Only U+0130 changes its length in lower case, to a text that is not
    // plain: plain texts of other lengths differ.
    const qsizetype n = a.size();
    if (n == b.size()) {
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t x = a[i].unicode(), y = b[i].unicode();
            if (x >= 0x80 || y >= 0x80)
                return a.toString().toLower() == b.toString().toLower();
            if (lowerPlain(x) != lowerPlain(y))
                return false;
        }
        return true;
    }
    return plainText(a) && plainText(b) ? false : a.toString().toLower() == b.toString().toLower();
}

QString isoDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // putDigits has room for four year digits and no sign, so years outside 1 to 9999 go to Qt's
    // formatter.
    if (y < 1 || y > 9999)
        return date.toString(u"yyyy-MM-dd");
    char16_t text[10];
    // Filled from the end: for 2024-01-31 the day goes to cells 8 and 9, the month to 5 and 6, the
    // year to 0 to 3, with hyphens at 7 and 4.
    char16_t *p = text + 10;
    p = putDigits(p, d, 2);
    *--p = u'-';
    p = putDigits(p, m, 2);
    *--p = u'-';
    putDigits(p, y, 4);
    // The buffer has no terminator, so the length must be passed. The cast works because a QChar
    // is one 16-bit unit.
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QString isoDateTime(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    const QDate date = moment.date();
    if (date.year() < 1 || date.year() > 9999)
        return moment.toString(u"yyyy-MM-dd HH:mm:ss");
    const QTime time = moment.time();
    // Nine cells hold the blank and "HH:mm:ss"; milliseconds are not written.
    char16_t text[9];
    char16_t *p = text + 9;
    p = putDigits(p, time.second(), 2);
    *--p = u':';
    p = putDigits(p, time.minute(), 2);
    *--p = u':';
    p = putDigits(p, time.hour(), 2);
    *--p = u' ';
    QString out = isoDate(date);
    out.append(reinterpret_cast<const QChar *>(text), 9);
    return out;
}

bool isNoDate(const QDate &date)
{
    return date == QDate(1899, 12, 30);
}

bool isNoDate(const QDateTime &moment)
{
    // Another time on that day is a real moment: 1899-12-30 08:15:00 is not "no date".
    return moment.isValid() && isNoDate(moment.date()) && moment.time() == QTime(0, 0);
}

bool toBoolean(const QVariant &v)
{
    if (v.isNull())
        return false;
    if (isNumber(v))
        return toFloat(v) != 0.0;
    const QString s = toString(v).trimmed();
    if (s.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    // Text other than "true" counts by its numeric value: "2" is true, while "0.0" and "yes" are
    // false.
    const double d = s.toDouble(&ok);
    return ok && d != 0.0;
}

QVariant coerce(const QVariant &v, FieldType type)
{
    if (v.isNull())
        return {};
    // Without this, blank text would be stored as 0 or false by the readers below. Blanks alone
    // count as empty too; String and Blob fields keep them.
    if (type != FieldType::String && type != FieldType::Blob && v.typeId() == QMetaType::QString
        && v.toString().trimmed().isEmpty())
        return {};
    switch (type) {
    case FieldType::String:
        return toString(v);
    case FieldType::Integer:
        return toInteger(v);
    case FieldType::Float:
        return toFloat(v);
    case FieldType::Currency:
        return QVariant::fromValue(toCurrency(v));
    case FieldType::Date: {
        const QDate d = toDate(v);
        // A date that cannot be read, "0000-00-00" among them, is stored as null and not as an
        // invalid date.
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime d = toDateTime(v);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time:
        return v.typeId() == QMetaType::QTime ? v : QVariant(QTime::fromString(toString(v), u"HH:mm:ss"));
    case FieldType::Boolean:
        return toBoolean(v);
    case FieldType::Blob:
        return v.typeId() == QMetaType::QByteArray ? v : QVariant(toString(v).toUtf8());
    }
    return v;
}

int compare(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull();
    const bool bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    // One amount is enough to compare both sides as amounts, so an amount of 12.5 equals the text
    // "12.50". This must precede the number test, which also accepts Currency.
    if (isCurrency(a) || isCurrency(b)) {
        const Currency x = toCurrency(a);
        const Currency y = toCurrency(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (isNumber(a) && isNumber(b)) {
        // Whole numbers stay in 64 bits, because a double cannot tell 9007199254740993 from
        // 9007199254740992.
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double
            && a.typeId() != QMetaType::Float && b.typeId() != QMetaType::Float) {
            const qint64 x = a.toLongLong();
            const qint64 y = b.toLongLong();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const bool aDate = a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime;
    const bool bDate = b.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDateTime;
    // A plain date counts as midnight: 2024-01-31 equals 2024-01-31 00:00:00 and sorts before
    // 08:15 that day.
    if (aDate || bDate) {
        const QDateTime x = toDateTime(a);
        const QDateTime y = toDateTime(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // A number beside a text also ends here and is compared as text, so 10 sorts before "9".
    return QString::compare(toString(a), toString(b), Qt::CaseInsensitive);
}

bool matches(const QVariant &stored, const QVariant &wanted, FieldType type, bool caseSensitive, bool partial)
{
    if (wanted.isNull())
        return stored.isNull();
    if (stored.isNull())
        return false;
    if (type == FieldType::String) {
        const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const QString s = toString(stored);
        const QString w = toString(wanted);
        // With `partial`, an empty but non-null `wanted` matches any stored text, since every text
        // starts with it.
        return partial ? s.startsWith(w, cs) : s.compare(w, cs) == 0;
    }
    // `stored` is not null here, so a `wanted` that coerce turns into null, such as the date
    // "2024-13-01", matches nothing.
    return compare(stored, coerce(wanted, type)) == 0;
}

} // namespace db::values
