#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace report {

// A value as a report prints it.
//
// Number formats: up to three sections separated by ";" (positive, negative,
// zero), each with "#" and "0" digit places, "," asking for thousands
// separators and "." before the decimals; other characters print as they
// stand ("(#,##0.00)"). Without a negative section a "-" precedes the number.
// Printed with Indonesian separators: "#,##0.00" gives "1.234.567,89".
//
// Date formats: d, dd, m, mm, mmm, mmmm, yy, yyyy, h, hh, nn (minutes),
// ss, and "mm" right after an hour means minutes; month names are Indonesian.
//
// Without a format: dates as "dd/mm/yyyy", anything else as its text.
// A null value prints as an empty text whatever the format.
QString formatValue(const QVariant &value, const QString &format);

// Whether a number would print as zero in the format's decimals (a field
// marked "blank when zero" then prints nothing). Not numbers: false.
bool printsAsZero(const QVariant &value, const QString &format);

// A display format read once, for the many values printed with it (a
// report's column): apply() gives what formatValue() gives, printsAsZero()
// what printsAsZero() gives, without reading the format again per value.
class ValueFormat {
public:
    ValueFormat() = default;
    explicit ValueFormat(const QString &format);

    QString apply(const QVariant &value) const;
    bool printsAsZero(const QVariant &value) const;

    struct NumberSection {
        QString prefix;
        QString suffix;
        bool thousands = false;
        int minInteger = 0;
        int minDecimals = 0;
        int maxDecimals = 0;
    };
    // One letter run of a date format, or one character printed as it stands.
    struct DatePart {
        enum Kind { Literal, Day, Month, MonthShort, MonthLong, Year, Hour, Minute, Second } kind = Literal;
        int letters = 1;
        QChar literal;
    };

private:
    enum class Kind { Plain, Number, Date };
    QString amount(const QVariant &value) const;

    Kind m_kind = Kind::Plain;
    QString m_format;
    NumberSection m_positive;
    NumberSection m_negative;
    NumberSection m_zero;
    bool m_hasNegative = false;
    bool m_hasZero = false;
    int m_zeroDecimals = 4; // the decimals that decide "prints as zero"
    std::vector<DatePart> m_date;
};

} // namespace report
