#pragma once

// The "#"-separated files of the reports' "Export Excel" buttons (the
// purchase lines, the warehouse transfers): a first line "sep=#" that tells
// the spreadsheet program the separator, a line of field names, then one
// line per row. A "#" stands before every value but that of the file's first
// field, so a selection without that field gives lines that begin with "#".
// Nothing is quoted: a "#", carriage return or line feed inside a text value
// is written as a blank, so that every line keeps its fields.

#include "platform/db/Values.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace db {
class Dataset;
}

namespace output {

// One value: empty for NULL and for the program's "no date"
// (xlsx::isNoDate); dates and date-times "YYYY-MM-DD" (the date part); integers as digits; other numbers as plain text with "," as the
// decimal separator and no thousands separator (a whole number without
// decimals); texts as stored, "#", CR and LF as blanks.
QString hashFileValue(const QVariant &value, db::FieldType type);

// The names of a comma-separated field list (the settings-file
// `LapBeliExportField`), trimmed, empty names left out.
QStringList fieldListNames(const QString &fieldList);

// The file's text, lines ended by CR LF: `fields` of `rows` in the order
// given, "#" before each but `firstField` (compared without regard to
// case). A field the rows lack is refused naming it.
QString hashFileText(db::Dataset &rows, const QStringList &fields, const QString &firstField);
// The same with every value written by `valueText` (a report that writes
// its amounts its own way); hashFileValue is the usual one.
using HashValueText = std::function<QString(const QVariant &value, db::FieldType type)>;
QString hashFileText(db::Dataset &rows, const QStringList &fields, const QString &firstField,
                     const HashValueText &valueText);

} // namespace output
