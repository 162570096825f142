/*
 * Turns a dataset into "#"-separated text in two steps: the field names are resolved to column
 * indexes and types while the header is written, then the rows are walked once and each value
 * passes through a formatter. The shorter hashFileText supplies hashFileValue as that formatter.
 * The walk moves the dataset's own cursor and leaves it at the end.
 */
#include "output/HashFile.h"

#include "app/Umum.h"
#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/xlsx/SerialDate.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace output {

namespace {

QString decimalComma(QString text)
{
    return text.replace(u'.', u',');
}

} // namespace

QString hashFileValue(const QVariant &value, db::FieldType type)
{
    // Nulls are settled before any conversion, so no branch below has to tell a missing number
    // from zero.
    if (value.isNull())
        return {};
    switch (type) {
    case db::FieldType::Date:
    case db::FieldType::DateTime: {
        const QDate d = db::values::toDate(value);
        const QDateTime at = type == db::FieldType::Date ? QDateTime(d, QTime(0, 0)) : db::values::toDateTime(value);
        return d.isValid() && !xlsx::isNoDate(at) ? d.toString(u"yyyy-MM-dd"_s) : QString();
    }
    case db::FieldType::Integer:
        return QString::number(db::values::toInteger(value));
    case db::FieldType::Currency:
        return decimalComma(db::values::toCurrency(value).toSql());
    case db::FieldType::Float: {
        const double v = db::values::toFloat(value);
        // Below 1e15 a whole double converts to qint64 exactly: 12.0 gives "12", while 12.5,
        // infinities and larger values take the decimal path.
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
            return QString::number(qint64(v));
        return decimalComma(app::FloatToStrDot(v));
    }
    default: {
        QString text = db::values::toString(value);
        // Characters are replaced one for one, so "A#1" becomes "A 1".
        for (QChar &c : text)
            if (c == u'#' || c == u'\r' || c == u'\n')
                c = u' ';
        return text;
    }
    }
}

QStringList fieldListNames(const QString &fieldList)
{
    QStringList names;
    for (const QString &name : fieldList.split(u','))
        if (!name.trimmed().isEmpty())
            names << name.trimmed();
    return names;
}

QString hashFileText(db::Dataset &rows, const QStringList &fields, const QString &firstField)
{
    return hashFileText(rows, fields, firstField, hashFileValue);
}

QString hashFileText(db::Dataset &rows, const QStringList &fields, const QString &firstField,
                     const HashValueText &valueText)
{
    std::vector<int> columns;
    std::vector<db::FieldType> types;
    std::vector<bool> separated;
    QString out = u"sep=#\r\n"_s;
    for (const QString &f : fields) {
        const int i = rows.fieldIndex(f);
        // Fields are checked before the row loop, so an unknown name throws before the cursor
        // moves.
        if (i < 0)
            throw db::Error::usage(u"Field "_s + f + u" tidak ada"_s);
        columns.push_back(i);
        types.push_back(rows.fieldType(i));
        // With fields A and B, firstField "a" gives the header "A#B"; a firstField outside the
        // list gives "#A#B".
        separated.push_back(f.compare(firstField, Qt::CaseInsensitive) != 0);
        if (separated.back())
            out += u'#';
        out += f;
    }
    out += u"\r\n"_s;
    // The file is built in one piece: a year's lines run to hundreds of thousands.
    out.reserve(out.size() + qsizetype(rows.recordCount()) * qsizetype(fields.size() + 1) * 8);
    for (rows.first(); !rows.eof(); rows.next()) {
        for (size_t k = 0; k < columns.size(); ++k) {
            if (separated[k])
                out += u'#';
            out += valueText(rows.currentValue(columns[k]), types[k]);
        }
        out += u"\r\n"_s;
    }
    return out;
}

} // namespace output
