#pragma once

#include "platform/db/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

enum class FieldType {
    String,
    Integer,
    Float,
    Currency, // decimals of up to four places; amounts
    Date,
    DateTime,
    Time,
    Boolean,
    Blob,
};

// Conversions of a stored value to the typed reads of a field. A null value
// reads as an empty text, zero, no date or false. Text converts as the
// server writes numbers and dates ("1234.5", "2024-01-31", "2024-01-31 08:15:00");
// a zero date ("0000-00-00") is no date.
namespace values {

QString toString(const QVariant &v);
qint64 toInteger(const QVariant &v);
double toFloat(const QVariant &v);
Currency toCurrency(const QVariant &v);
QDate toDate(const QVariant &v);
QDateTime toDateTime(const QVariant &v);
bool toBoolean(const QVariant &v);
// Whether the stored value is a number (an amount included).
bool isNumber(const QVariant &v);

// The program's "no date": day zero, 1899-12-30 (at midnight), which the
// documents store where a date is not set (a sale never cancelled). Screens
// and exports show it empty.
bool isNoDate(const QDate &date);
bool isNoDate(const QDateTime &moment);

// Whether two names or codes are equal ignoring case, as QString::compare
// with Qt::CaseInsensitive finds them; plain ASCII texts (nearly all) are
// compared without folding.
bool sameIgnoringCase(QStringView a, QStringView b);
// Whether two names are equal in lower case, as QString::toLower makes
// them; plain ASCII names are compared without lowering copies.
bool sameLowered(QStringView a, QStringView b);

// A date as "yyyy-MM-dd" and a moment as "yyyy-MM-dd HH:mm:ss", as
// QDate::toString and QDateTime::toString write them with those formats
// (empty when invalid), without parsing the format each time.
QString isoDate(const QDate &date);
QString isoDateTime(const QDateTime &moment);

// The value converted to what a field of `type` stores (used when a memory
// table is written). An empty text stored into a non-text field gives null.
QVariant coerce(const QVariant &v, FieldType type);

// Order of two values for sorting and comparisons: null first, then numbers
// by value, dates by date, texts ignoring case. Returns <0, 0 or >0.
int compare(const QVariant &a, const QVariant &b);

// Equality as a locate sees it, for a field of `type`: texts ignoring case
// unless `caseSensitive`, and `partial` accepts a text that merely starts with
// `wanted`; other values after converting `wanted` to the field's type.
bool matches(const QVariant &stored, const QVariant &wanted, FieldType type, bool caseSensitive, bool partial);

} // namespace values
} // namespace db
