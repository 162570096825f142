#include "platform/export/SourceFile.h"

#include "platform/export/Csv.h"
#include "platform/export/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dataexport {

namespace {

// Excel 97-2003 workbooks are OLE compound files; the extension alone does not
// tell, since such files are often renamed to .xlsx by hand.
bool isCompoundFile(const QByteArray &head)
{
    static const QByteArray magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    return head.startsWith(magic);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

xlsx::SheetData csvSheet(const QString &text, const QString &name)
{
    xlsx::SheetData sheet;
    sheet.name = name;
    // Only fields with a value become cells, and the limits of a workbook's
    // sheet hold, so that a file of separators costs no more than its text.
    csv::scan(text, QChar(), [&sheet](int record, int column, const QString &value) {
        if (value.isEmpty())
            return;
        if (record >= xlsx::MaxRows)
            throw Error(QStringLiteral("File berisi lebih dari %1 baris ..!").arg(xlsx::MaxRows));
        if (column >= xlsx::MaxColumns)
            throw Error(QStringLiteral("Baris %1 berisi lebih dari %2 kolom ..!").arg(record + 1).arg(xlsx::MaxColumns));
        if (sheet.cellCount() >= xlsx::MaxSheetCells)
            throw Error(QStringLiteral("File berisi lebih dari %1 sel terisi, terlalu banyak untuk diimpor ..!")
                            .arg(xlsx::MaxSheetCells));
        xlsx::Cell cell;
        cell.type = xlsx::CellType::Text;
        cell.value = value;
        sheet.setCell(record, column, std::move(cell));
    });
    // The columns and rows of a CSV file count from its first, also when
    // that one is blank; the range ends at the last value.
    if (!sheet.isEmpty()) {
        sheet.rowCount = sheet.lastRow() + 1;
        sheet.columnCount = sheet.lastColumn() + 1;
        sheet.firstRow = 0;
        sheet.firstColumn = 0;
    }
    return sheet;
}

SourceFile::SourceFile(const QString &path) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The file %1 cannot be opened: %2").arg(shown(path), file.errorString()));
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QByteArray head = file.peek(8);
    if (suffix == u"xls" || isCompoundFile(head))
        throw Error(QStringLiteral("The file %1 is an Excel 97-2003 workbook (.xls), which this program cannot "
                                   "read.\nOpen it in the spreadsheet program, save it as an Excel workbook "
                                   "(.xlsx) and import that file.")
                        .arg(shown(path)));
    if (suffix == u"csv" || suffix == u"txt") {
        const QString text = csv::decode(file.readAll());
        // UTF-16 without a byte-order mark, or a binary file under a text name.
        if (text.contains(QChar(0)))
            throw Error(QStringLiteral("File %1 bukan file teks CSV yang dapat dibaca ..!").arg(shown(path)));
        try {
            m_csv = csvSheet(text, QFileInfo(path).completeBaseName());
        } catch (const Error &e) {
            throw Error(QStringLiteral("File %1:\n%2").arg(shown(path), e.message()));
        }
        return;
    }
    if (suffix == u"xlsx" || head.startsWith("PK")) {
        file.close();
        m_workbook = std::make_unique<xlsx::Reader>(path);
        return;
    }
    throw Error(QStringLiteral("The file %1 is neither an Excel workbook (.xlsx) nor a CSV file (.csv).")
                    .arg(shown(path)));
}

SourceFile::~SourceFile() = default;

QStringList SourceFile::sheetNames() const
{
    if (m_csv)
        return {m_csv->name};
    return m_workbook->sheetNames();
}

xlsx::SheetData SourceFile::sheet(int index) const
{
    if (m_csv)
        return index == 0 ? *m_csv : xlsx::SheetData{};
    return m_workbook->sheet(index);
}

xlsx::DateSystem SourceFile::dateSystem() const
{
    return m_workbook ? m_workbook->dateSystem() : xlsx::DateSystem::Excel1900;
}

} // namespace dataexport
