#include "platform/report/Format.h"

#include "platform/db/Values.h"

#include <QDateTime>
#include <QStringList>

namespace report {

namespace {

const char *const longMonths[] = {"Januari", "Februari", "Maret", "April", "Mei", "Juni",
                                  "Juli", "Agustus", "September", "Oktober", "November", "Desember"};
const char *const shortMonths[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                   "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};

bool isPlaceholder(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

struct NumberSection {
    QString prefix;
    QString suffix;
    bool thousands = false;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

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
            s.thousands = s.thousands || !afterPoint;
        } else if (afterPoint) {
            ++s.maxDecimals;
            if (c == u'0')
                s.minDecimals = s.maxDecimals;
        } else if (c == u'0') {
            ++s.minInteger;
        }
    }
    s.maxDecimals = std::min(s.maxDecimals, int(db::Currency::Decimals));
    s.minDecimals = std::min(s.minDecimals, s.maxDecimals);
    return s;
}

// `amount` is not negative and already rounded to the section's decimals.
QString formatNumber(db::Currency amount, const NumberSection &s)
{
    const std::int64_t raw = amount.raw();
    QString integer = QString::number(raw / db::Currency::Scale);
    QString fraction = QString::number(raw % db::Currency::Scale)
                           .rightJustified(db::Currency::Decimals, u'0')
                           .left(s.maxDecimals);
    while (fraction.size() > s.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (integer == u"0" && s.minInteger == 0)
        integer.clear();
    if (integer.size() < s.minInteger)
        integer = integer.rightJustified(s.minInteger, u'0');
    if (s.thousands) {
        for (int i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, u'.');
    }
    QString out = s.prefix + integer;
    if (!fraction.isEmpty())
        out += u',' + fraction;
    return out + s.suffix;
}

QString formatAmount(const QVariant &value, const QString &format)
{
    const QStringList sections = format.split(u';');
    const db::Currency amount = db::values::toCurrency(value);
    const NumberSection positive = parseSection(sections[0]);
    const db::Currency rounded = amount.rounded(positive.maxDecimals, db::RoundMode::HalfAwayFromZero);
    if (rounded.isZero() && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumber(rounded, parseSection(sections[2]));
    if (rounded < db::Currency()) {
        if (sections.size() >= 2 && !sections[1].isEmpty()) {
            const NumberSection negative = parseSection(sections[1]);
            return formatNumber((-amount).rounded(negative.maxDecimals, db::RoundMode::HalfAwayFromZero),
                                negative);
        }
        return u'-' + formatNumber(-rounded, positive);
    }
    return formatNumber(rounded, positive);
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QString formatDate(const QDateTime &when, const QString &format)
{
    const QDate date = when.date();
    const QTime time = when.time();
    QString out;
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
        int n = 1;
        if (c == u'd') {
            n = run(c);
            out += n >= 2 ? twoDigits(date.day()) : QString::number(date.day());
        } else if (c == u'm') {
            n = run(c);
            if (afterHour && n <= 2)
                out += n == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            else if (n >= 4)
                out += QString::fromLatin1(longMonths[date.month() - 1]);
            else if (n == 3)
                out += QString::fromLatin1(shortMonths[date.month() - 1]);
            else
                out += n == 2 ? twoDigits(date.month()) : QString::number(date.month());
            afterHour = false;
        } else if (c == u'y') {
            n = run(c);
            out += n >= 4 ? QString::number(date.year()) : twoDigits(date.year() % 100);
        } else if (c == u'h') {
            n = run(c);
            out += n >= 2 ? twoDigits(time.hour()) : QString::number(time.hour());
            afterHour = true;
        } else if (c == u'n') {
            n = run(c);
            out += n >= 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            afterHour = false;
        } else if (c == u's') {
            n = run(c);
            out += n >= 2 ? twoDigits(time.second()) : QString::number(time.second());
            afterHour = false;
        } else {
            out += format[i];
        }
        i += n;
    }
    return out;
}

bool isDateValue(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QDate || type == QMetaType::QDateTime;
}

} // namespace

QString formatValue(const QVariant &value, const QString &format)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (isDateValue(value) && db::values::isNoDate(db::values::toDateTime(value)))
        return {};
    if (format.isEmpty())
        return isDateValue(value) ? formatDate(db::values::toDateTime(value), QStringLiteral("dd/mm/yyyy"))
                                  : db::values::toString(value);
    if (format.contains(u'#') || format.contains(u'0'))
        return formatAmount(value, format);
    const QDateTime when = db::values::toDateTime(value);
    if (db::values::isNoDate(when))
        return {};
    if (!when.isValid())
        return db::values::toString(value);
    return formatDate(when, format);
}

bool printsAsZero(const QVariant &value, const QString &format)
{
    if (value.isNull() || !value.isValid() || isDateValue(value))
        return false;
    bool number = value.typeId() == qMetaTypeId<db::Currency>();
    if (value.typeId() == QMetaType::QString)
        value.toString().toDouble(&number);
    else if (!number)
        number = value.canConvert<double>();
    if (!number)
        return false;
    const int decimals = format.isEmpty() ? 4 : parseSection(format.split(u';').first()).maxDecimals;
    return db::values::toCurrency(value).rounded(decimals, db::RoundMode::HalfAwayFromZero).isZero();
}

} // namespace report
