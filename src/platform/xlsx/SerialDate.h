#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringView>

#include <optional>

namespace xlsx {

// Workbooks count days from one of two epochs; the 1904 one is flagged in
// the workbook and seldom seen outside old Macintosh files.
enum class DateSystem { Excel1900, Excel1904 };

// Converts a serial day number (whole days plus a fraction of a day) to a
// date and time, as the spreadsheet shows it. In the 1900 system serial 1
// is 1900-01-01 and serial 60 is the 29 February 1900 that the format counts
// although it never existed; it is read as 1900-02-28 so that every later
// serial lands on its true date. A serial below 1 is a time of day alone and
// gets the date 1899-12-30, the zero of most other date-time types. The time
// is rounded to the millisecond. Negative or absurd serials give nothing.
std::optional<QDateTime> dateTimeFromSerial(double serial, DateSystem system = DateSystem::Excel1900);
std::optional<QDate> dateFromSerial(double serial, DateSystem system = DateSystem::Excel1900);

// The program's "no date": day zero, 1899-12-30 at midnight, which the
// documents store where a date is not set (a sale never cancelled). Exports
// write it as an empty cell.
bool isNoDate(const QDateTime &value);

// Whether a number format shows a date or a time: the built-in ids 14-22 and
// 45-47, or a format code with d, m, y, h or s outside quoted text, [..]
// sections and escaped characters.
bool isDateFormat(int numFmtId, QStringView formatCode);
// Whether a date format shows a time of day (h or s outside quotes and brackets,
// or one of the built-in time ids).
bool isTimeFormat(int numFmtId, QStringView formatCode);

} // namespace xlsx
