/*
 * Writes a dataset, header row first, to a workbook or to a CSV file. The workbook receives the
 * cells as typed values, while the CSV path turns each one into text with csvText and lets
 * csv::record add quotes where the chosen separator or the content needs them. The CSV text is
 * built whole in memory and reaches its final path at commit.
 */
#include "platform/export/DatasetWriter.h"

#include "platform/db/Currency.h"
#include "platform/db/Dataset.h"
#include "platform/export/Csv.h"
#include "platform/export/Error.h"
#include "platform/xlsx/SerialDate.h"
#include "platform/xlsx/Writer.h"

#include <QDir>
#include <QSaveFile>

#include <cmath>

namespace dataexport {

namespace {

QString withDecimalPoint(QString number, QChar point)
{
    // The texts passed in carry a point and no thousands separators, so replacing points touches
    // the decimal one alone. A decimal comma with a comma separator still works, because
    // csv::record quotes the field.
    if (point != u'.')
        number.replace(u'.', point);
    return number;
}

} // namespace

QString csvText(const QVariant &value, const CsvOptions &options)
{
    if (value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<db::Currency>())
        return withDecimalPoint(value.value<db::Currency>().toSql(), options.decimalPoint);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? options.trueText : options.falseText;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Infinity and NaN have no numeric form in a CSV cell and are left empty.
        if (!std::isfinite(d))
            return {};
        return withDecimalPoint(QString::number(d, 'g', 15), options.decimalPoint);
    }
    case QMetaType::QDate:
        // The test takes a moment, so the date is passed as midnight, the time at which day zero
        // means "no date".
        if (xlsx::isNoDate(QDateTime(value.toDate(), QTime(0, 0))))
            return {};
        return value.toDate().toString(options.dateFormat);
    case QMetaType::QDateTime:
        if (xlsx::isNoDate(value.toDateTime()))
            return {};
        return value.toDateTime().toString(options.dateTimeFormat);
    default:
        return db::values::toString(value);
    }
}

void writeSpreadsheet(db::Dataset &dataset, const QString &path, const SpreadsheetOptions &options)
{
    xlsx::Workbook book(path);
    xlsx::Sheet &sheet = book.addSheet(options.sheetTitle);
    if (!options.pageFooter.isEmpty())
        sheet.setFooter(options.pageFooter);
    sheet.writeHeaderRow(0, dataset.fieldNames());
    // Row 0 holds the field names, so record r goes to row r + 1.
    for (int r = 0; r < dataset.recordCount(); ++r)
        for (int c = 0; c < dataset.fieldCount(); ++c)
            sheet.write(r + 1, c, dataset.cell(r, c));
    book.close();
}

void writeCsv(db::Dataset &dataset, const QString &path, const CsvOptions &options)
{
    // QSaveFile writes to a temporary file and replaces the target at commit(). An exception
    // before that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("The file %1 cannot be written: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    // CRLF, as spreadsheet programs on every desktop write and read CSV.
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = csv::record(dataset.fieldNames(), options.separator) + lineEnd;
    for (int r = 0; r < dataset.recordCount(); ++r) {
        QStringList values;
        for (int c = 0; c < dataset.fieldCount(); ++c)
            values << csvText(dataset.cell(r, c), options);
        text += csv::record(values, options.separator) + lineEnd;
    }
    // The result of write() need not be tested: QSaveFile remembers a write error and commit()
    // then returns false. The bytes are UTF-8 without a byte-order mark.
    file.write(text.toUtf8());
    if (!file.commit())
        throw Error(QStringLiteral("The file %1 cannot be written: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace dataexport
