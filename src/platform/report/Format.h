#pragma once

#include <QString>
#include <QVariant>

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

} // namespace report
