/*
 * Turns spreadsheet day numbers into Qt dates and tells from a number format whether a number
 * stands for a date or a time. dateFromSerial runs through dateTimeFromSerial and drops the time.
 * The two format tests try the built-in id first and read the format code only when the id does
 * not settle the answer.
 */
#include "platform/xlsx/SerialDate.h"

#include "platform/db/Values.h"

#include <cmath>

namespace xlsx {

namespace {

constexpr qint64 MsPerDay = 86400000;

// The characters of a format code that are printed as themselves or are
// colours and conditions, not date or number placeholders, are skipped; the
// rest is lower-cased.
QString placeholders(QStringView code)
{
    QString out;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            // Stops on the closing quote, which the loop's own ++i then passes; an unclosed quote
            // swallows the rest of the code.
            while (++i < code.size() && code[i] != u'"') {}
        } else if (c == u'[') {
            while (++i < code.size() && code[i] != u']') {}
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;  // the next character is literal text, padding or fill
        } else {
            out += c.toLower();
        }
    }
    return out;
}

bool builtInDate(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }
bool builtInTime(int id) { return (id >= 18 && id <= 22) || (id >= 45 && id <= 47); }

} // namespace

bool isDateFormat(int numFmtId, QStringView formatCode)
{
    if (builtInDate(numFmtId))
        return true;
    const QString p = placeholders(formatCode);
    for (QChar c : p) {
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u's')
            return true;
    }
    return false;
}

bool isTimeFormat(int numFmtId, QStringView formatCode)
{
    if (builtInTime(numFmtId))
        return true;
    if (builtInDate(numFmtId))
        return false;
    const QString p = placeholders(formatCode);
    // An m may mean month or minute, so it marks a date format but proves no time: "dd/mm/yyyy"
    // gives false here.
    return p.contains(u'h') || p.contains(u's');
}

std::optional<QDateTime> dateTimeFromSerial(double serial, DateSystem system)
{
    // 9999-12-31 is the last day either system can show.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return std::nullopt;
    // Rounded before the split, so that a fraction just short of midnight carries into the day:
    // 1.9999999999 becomes day 2 at 00:00.
    qint64 ms = std::llround(serial * double(MsPerDay));
    qint64 days = ms / MsPerDay;
    const qint64 timeMs = ms % MsPerDay;

    QDate date;
    if (system == DateSystem::Excel1904) {
        date = QDate(1904, 1, 1).addDays(days);
    } else if (days == 0) {
        date = QDate(1899, 12, 30);
    } else if (days < 60) {
        date = QDate(1899, 12, 31).addDays(days);
    } else if (days == 60) {
        date = QDate(1900, 2, 28);
    } else {
        // Serial 59 gives 1900-02-28 in the branch above; from 61 on the count starts one day
        // earlier, so 61 gives 1900-03-01.
        date = QDate(1899, 12, 30).addDays(days);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(timeMs)));
}

bool isNoDate(const QDateTime &value)
{
    return db::values::isNoDate(value);
}

std::optional<QDate> dateFromSerial(double serial, DateSystem system)
{
    const auto dt = dateTimeFromSerial(serial, system);
    if (!dt)
        return std::nullopt;
    return dt->date();
}

} // namespace xlsx
