#pragma once

#include <QChar>
#include <QString>

namespace db {
class Dataset;
}

namespace dataexport {

struct SpreadsheetOptions {
    QString sheetTitle = QStringLiteral("Sheet 1");
    QString pageFooter = QStringLiteral("Page &P of &N");
};

// How values are written as CSV text. The defaults are the user's format, so
// that the spreadsheet program of an Indonesian desktop reads the file as
// columns and numbers, and the import reads it back.
struct CsvOptions {
    QChar separator = u';';
    QChar decimalPoint = u',';
    QString dateFormat = QStringLiteral("dd/MM/yyyy");
    QString dateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    QString trueText = QStringLiteral("True");
    QString falseText = QStringLiteral("False");
};

// Every field of the dataset and every row, in the dataset's order, with the
// field names as the header row. Both throw dataexport::Error (or xlsx::Error)
// naming the file when it cannot be written; no partial file is left behind.
void writeSpreadsheet(db::Dataset &dataset, const QString &path, const SpreadsheetOptions &options = {});
void writeCsv(db::Dataset &dataset, const QString &path, const CsvOptions &options = {});

// One value as the CSV file writes it; null and the program's "no date"
// (xlsx::isNoDate) are an empty field.
QString csvText(const QVariant &value, const CsvOptions &options = {});

} // namespace dataexport
