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
    const QList<QStringList> records = csv::parse(text);
    xlsx::SheetData sheet;
    sheet.name = name;
    int width = 0;
    for (const QStringList &r : records)
        width = std::max(width, int(r.size()));
    // A sheet's used range ends at its last row with a value.
    int height = int(records.size());
    auto blank = [](const QStringList &r) {
        return std::all_of(r.begin(), r.end(), [](const QString &v) { return v.isEmpty(); });
    };
    while (height > 0 && blank(records[height - 1]))
        --height;
    if (height == 0 || width == 0)
        return sheet;
    sheet.rowCount = height;
    sheet.columnCount = width;
    sheet.cells.reserve(qsizetype(height) * width);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            xlsx::Cell cell;
            const QString value = records[r].value(c);
            if (!value.isEmpty()) {
                cell.type = xlsx::CellType::Text;
                cell.value = value;
            }
            sheet.cells << cell;
        }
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
        m_csv = csvSheet(csv::decode(file.readAll()), QFileInfo(path).completeBaseName());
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
