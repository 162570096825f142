#pragma once

#include "platform/xlsx/Reader.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace dataexport {

// A file to import from: an .xlsx workbook or a .csv text file, presented as
// sheets of cells so that the rest of the import does not care which. A CSV
// file is one sheet of text cells named after the file.
//
// The constructor throws dataexport::Error for a file it cannot read: a
// missing file, an Excel 97-2003 workbook (.xls, a binary format this program
// does not read) or any other kind of file; a damaged workbook throws
// xlsx::Error. Both messages name the file and can be shown as they stand.
class SourceFile {
public:
    explicit SourceFile(const QString &path);
    ~SourceFile();
    SourceFile(const SourceFile &) = delete;
    SourceFile &operator=(const SourceFile &) = delete;

    const QString &path() const { return m_path; }
    bool isCsv() const { return m_csv.has_value(); }

    QStringList sheetNames() const;
    xlsx::SheetData sheet(int index) const;
    // Number cells shown as dates count days from this epoch.
    xlsx::DateSystem dateSystem() const;

private:
    QString m_path;
    std::unique_ptr<xlsx::Reader> m_workbook;
    std::optional<xlsx::SheetData> m_csv;
};

// The cells of CSV text as a sheet (for tests and for text handed over by
// other means than a file).
xlsx::SheetData csvSheet(const QString &text, const QString &name = QStringLiteral("Sheet1"));

} // namespace dataexport
