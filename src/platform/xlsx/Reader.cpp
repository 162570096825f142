/*
 * Opens an xlsx workbook, a zip archive of XML parts, and turns its sheets into SheetData. The
 * constructor opens the archive, and load() follows the relationships from the package root to the
 * workbook and keeps the sheet list, date system, shared strings and cell styles in Private. A
 * sheet's content is parsed when sheet() asks for it, afresh on each call; readCell() resolves
 * string and style indexes against the tables of load(), which therefore has to run first.
 * Failures are thrown as Error.
 */
#include "platform/xlsx/Reader.h"

#include "platform/xlsx/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <pugixml.hpp>
#include "platform/xlsx/Libraries.h"

#include <cstring>
#include <limits>

namespace xlsx {

namespace {

// A part larger than this is refused rather than unpacked into memory.
constexpr zip_uint64_t MaxPartSize = zip_uint64_t(1) << 30;

// The result points into `qualified` and lives no longer than it does: "x:row" gives "row", and
// "row" gives itself.
const char *localName(const char *qualified)
{
    const char *colon = std::strrchr(qualified, ':');
    return colon ? colon + 1 : qualified;
}

bool named(const pugi::xml_node &node, const char *name)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), name) == 0;
}

// The first match among the direct children. Without one the result is a null node, which pugixml
// lets callers go on using: it has no children and its text is "". Chains such as child(child(doc,
// "a"), "b") therefore need no checks in between.
pugi::xml_node child(const pugi::xml_node &node, const char *name)
{
    for (pugi::xml_node c : node.children()) {
        if (named(c, name))
            return c;
    }
    return {};
}

// A `return` inside the callback ends only that one element; the loop goes on with the next.
template<typename F>
void forEachChild(const pugi::xml_node &node, const char *name, F &&f)
{
    for (pugi::xml_node c : node.children()) {
        if (named(c, name))
            f(c);
    }
}

// Attributes with a namespace prefix ("r:id") are found by their local name;
// generators choose the prefix freely.
pugi::xml_attribute attribute(const pugi::xml_node &node, const char *name)
{
    for (pugi::xml_attribute a : node.attributes()) {
        if (std::strcmp(localName(a.name()), name) == 0)
            return a;
    }
    return {};
}

// Copies out of pugixml's memory, so the string may outlive the document. A missing attribute or
// node reads as "" and gives an empty string.
QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// Strings escape characters that XML cannot hold as "_xHHHH_"; "_x005F_"
// escapes an underscore that would otherwise start such a sequence.
QString unescapeOoxml(const QString &s)
{
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A sequence is seven characters long, so the one at i + 6 must still be inside the
        // string. When the four in the middle are not hexadecimal, the underscore is copied as it
        // is.
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const ushort code = s.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                // The loop's own ++i steps over the seventh character. The output is not scanned
                // again: "_x005F_x0041_" becomes "_x0041_", not "A".
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The text of a shared or inline string: plain <t>, or the <t> of each run;
// phonetic hints (<rPh>) are not part of the text.
QString stringItemText(const pugi::xml_node &item)
{
    QString result;
    for (pugi::xml_node c : item.children()) {
        if (named(c, "t"))
            result += text(c.child_value());
        else if (named(c, "r"))
            result += text(child(c, "t").child_value());
    }
    return unescapeOoxml(result);
}

QString builtInFormatCode(int id)
{
    static const QHash<int, QString> codes = {
        {0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")},
        {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}, {9, QStringLiteral("0%")},
        {10, QStringLiteral("0.00%")}, {11, QStringLiteral("0.00E+00")}, {12, QStringLiteral("# ?/?")},
        {13, QStringLiteral("# ?\?/??")}, {14, QStringLiteral("mm-dd-yy")}, {15, QStringLiteral("d-mmm-yy")},
        {16, QStringLiteral("d-mmm")}, {17, QStringLiteral("mmm-yy")}, {18, QStringLiteral("h:mm AM/PM")},
        {19, QStringLiteral("h:mm:ss AM/PM")}, {20, QStringLiteral("h:mm")}, {21, QStringLiteral("h:mm:ss")},
        {22, QStringLiteral("m/d/yy h:mm")}, {37, QStringLiteral("#,##0 ;(#,##0)")},
        {38, QStringLiteral("#,##0 ;[Red](#,##0)")}, {39, QStringLiteral("#,##0.00;(#,##0.00)")},
        {40, QStringLiteral("#,##0.00;[Red](#,##0.00)")}, {45, QStringLiteral("mm:ss")},
        {46, QStringLiteral("[h]:mm:ss")}, {47, QStringLiteral("mmss.0")}, {48, QStringLiteral("##0.0E+0")},
        {49, QStringLiteral("@")},
    };
    // An id without an entry is shown as a general number.
    return codes.value(id, QStringLiteral("General"));
}

// The defaults also serve cells whose style index lies outside the style list.
struct NumberStyle {
    int id = 0;
    QString code = QStringLiteral("General");
};

// A target with a leading slash counts from the archive's root, others from the folder of the part
// that names them. From "xl", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml" and
// "../a.xml" gives "a.xml". Part names in the archive have no leading slash, so it is dropped.
QString resolveTarget(const QString &sourceFolder, const QString &target)
{
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(sourceFolder.isEmpty() ? target : sourceFolder + u'/' + target);
}

QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". An empty part stands for the package
// itself and gives "_rels/.rels".
QString relsPathOf(const QString &part)
{
    const QString folder = folderOf(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

// "NaN" and "INF" in any case are numbers too (some writers store them):
// the cell is read, and whoever uses it decides what such a value means.
bool parseNumber(const char *s, double &out)
{
    bool ok = false;
    // Trimmed because parseXml() keeps white space around values.
    const QByteArray text = QByteArray(s).trimmed();
    out = text.toDouble(&ok);
    if (ok)
        return true;
    const QByteArray lower = text.toLower();
    const bool negative = lower.startsWith('-');
    const QByteArray word = lower.startsWith('-') || lower.startsWith('+') ? lower.mid(1) : lower;
    if (word == "nan") {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (word == "inf" || word == "infinity") {
        out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    return false;
}

} // namespace

const Cell &SheetData::cell(int row, int column) const
{
    static const Cell empty;
    // Checked before the key is built, because a column outside the limit would fall among the
    // keys of another row.
    if (row < 0 || column < 0 || column >= MaxColumns)
        return empty;
    const auto it = m_cells.constFind(key(row, column));
    return it == m_cells.constEnd() ? empty : it.value();
}

// An empty cell is not stored: it erases what was at its position. For other cells the used range
// grows to take the new position in.
void SheetData::setCell(int row, int column, Cell cell)
{
    // Q_ASSERT does nothing in a release build, so callers have to keep to the limits themselves,
    // as readSheet() does.
    Q_ASSERT(row >= 0 && row < MaxRows && column >= 0 && column < MaxColumns);
    if (cell.isEmpty()) {
        m_cells.remove(key(row, column));
        return;
    }
    m_cells.insert(key(row, column), std::move(cell));
    // The first cell sets the range outright; a minimum taken with the initial values could pull
    // in rows and columns that hold nothing.
    if (rowCount == 0) {
        firstRow = row;
        firstColumn = column;
        rowCount = 1;
        columnCount = 1;
        return;
    }
    // Both corners are worked out before a field changes, while lastRow() and lastColumn() still
    // describe the old range. With rows 2 to 4 in use, a cell in row 7 gives top 2, bottom 7 and a
    // count of 6.
    const int top = std::min(firstRow, row), left = std::min(firstColumn, column);
    const int bottom = std::max(lastRow(), row), right = std::max(lastColumn(), column);
    firstRow = top;
    firstColumn = left;
    rowCount = bottom - top + 1;
    columnCount = right - left + 1;
}

// Finds the next row that holds a cell, skipping gaps, or -1 after the last; nextRow(-1) starts at
// the first. The search begins at column 0 of the following row, and the division takes the row
// back out of the key: 49157 / 16384 = 3.
int SheetData::nextRow(int row) const
{
    const auto it = m_cells.lowerBound(key(std::max(row + 1, 0), 0));
    return it == m_cells.constEnd() ? -1 : int(it.key() / MaxColumns);
}

const Cell &SheetData::cell(QStringView ref) const
{
    static const Cell empty;
    // Text that is no valid reference reads as an empty cell, the same as a position without
    // content.
    const auto pos = parseCellRef(ref);
    return pos ? cell(pos->row, pos->column) : empty;
}

struct Reader::Private {
    QString path;
    zip_t *archive = nullptr;
    DateSystem dateSystem = DateSystem::Excel1900;
    QStringList sheetNames;
    QStringList sheetParts;
    QStringList sharedStrings;
    std::vector<NumberStyle> styles;  // by cell style index

    // Closes the archive without writing. This also runs when the Reader constructor throws after
    // opening it, since `d` is complete by then.
    ~Private()
    {
        if (archive)
            zipLibrary().zip_discard(archive);
    }

    // Never returns, so the code after a call may rely on the condition it tested.
    [[noreturn]] void corrupt(const QString &reason) const
    {
        throw Error(QStringLiteral("\"%1\" is not a readable xlsx workbook: %2").arg(path, reason));
    }

    // Case is ignored here and in readPart(), so a part found by one is found by the other.
    bool hasPart(const QString &name) const
    {
        return zipLibrary().zip_name_locate(archive, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

    QByteArray readPart(const QString &name) const
    {
        const zip_int64_t index = zipLibrary().zip_name_locate(archive, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            corrupt(QStringLiteral("the part %1 is missing").arg(name));
        zip_stat_t st;
        zipLibrary().zip_stat_init(&st);
        // The size may be used only when libzip marks it as valid; it decides the length of the
        // buffer below.
        if (zipLibrary().zip_stat_index(archive, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            corrupt(QStringLiteral("the part %1 cannot be examined: %2").arg(name, text(zipLibrary().zip_strerror(archive))));
        // Refused by the declared size, before memory is taken for it.
        if (st.size > MaxPartSize)
            corrupt(QStringLiteral("the part %1 is too large").arg(name));
        zip_file_t *file = zipLibrary().zip_fopen_index(archive, zip_uint64_t(index), 0);
        if (!file)
            corrupt(QStringLiteral("the part %1 cannot be opened: %2").arg(name, text(zipLibrary().zip_strerror(archive))));
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        qsizetype done = 0;
        bool failed = false;
        // One call may deliver less than was asked for. A read of 0 before the declared size is
        // reached means the part is cut short and counts as a failure, as an error does.
        while (done < data.size()) {
            const zip_int64_t n = zipLibrary().zip_fread(file, data.data() + done, zip_uint64_t(data.size() - done));
            if (n <= 0) {
                failed = true;
                break;
            }
            done += qsizetype(n);
        }
        // The checksum is verified on the read that reaches the end.
        char probe;
        if (!failed && zipLibrary().zip_fread(file, &probe, 1) < 0)
            failed = true;
        // The message belongs to the open file and has to be copied before zip_fclose(). corrupt()
        // comes after the close, since throwing earlier would leave the file open.
        const QString reason = failed ? text(zipLibrary().zip_error_strerror(zipLibrary().zip_file_get_error(file))) : QString();
        zipLibrary().zip_fclose(file);
        if (failed)
            corrupt(QStringLiteral("the part %1 cannot be read: %2").arg(name, reason));
        return data;
    }

    void parseXml(pugi::xml_document &doc, const QString &name, const QByteArray &data) const
    {
        // parse_ws_pcdata keeps text made only of white space; without it a string of a single
        // space would come out empty. load_buffer() makes its own copy, so `data` may be a
        // temporary.
        const pugi::xml_parse_result result = doc.load_buffer(
            data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_ws_pcdata);
        if (!result)
            corrupt(QStringLiteral("the part %1 is not well-formed XML (%2 at byte %3)")
                        .arg(name, text(result.description()))
                        .arg(result.offset));
    }

    // Relationship id to target part, for the part `source`.
    QHash<QString, QString> relationships(const QString &source, QHash<QString, QString> *byType = nullptr) const
    {
        QHash<QString, QString> targets;
        const QString relsPath = relsPathOf(source);
        // A part without relationships has no such file, which is no error: the map is empty and
        // callers fall back to their defaults.
        if (!hasPart(relsPath))
            return targets;
        pugi::xml_document doc;
        parseXml(doc, relsPath, readPart(relsPath));
        forEachChild(child(doc, "Relationships"), "Relationship", [&](const pugi::xml_node &rel) {
            // An external target lies outside the archive and cannot be read as a part.
            if (text(rel.attribute("TargetMode").value()) == QLatin1String("External"))
                return;
            const QString target = resolveTarget(folderOf(source), text(rel.attribute("Target").value()));
            targets.insert(text(rel.attribute("Id").value()), target);
            if (byType) {
                // The key is the last segment of the type, such as "styles" or "sharedStrings".
                // When several relationships have one type, the last replaces the others, so
                // `byType` suits only types that occur once; sheets are found by id.
                const QString type = text(rel.attribute("Type").value());
                byType->insert(type.mid(type.lastIndexOf(u'/') + 1), target);
            }
        });
        return targets;
    }

    // Runs once, from the constructor. The order matters: the package names the workbook, and the
    // workbook's relationships name the sheets, strings and styles.
    void load()
    {
        QHash<QString, QString> rootByType;
        relationships(QString(), &rootByType);
        // The usual path stands in when the package does not name its workbook; strings and styles
        // below are treated alike.
        const QString workbookPart = rootByType.value(QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml"));

        QHash<QString, QString> workbookByType;
        const QHash<QString, QString> workbookRels = relationships(workbookPart, &workbookByType);

        pugi::xml_document workbook;
        parseXml(workbook, workbookPart, readPart(workbookPart));
        const pugi::xml_node root = child(workbook, "workbook");
        if (!root)
            corrupt(QStringLiteral("the part %1 holds no workbook").arg(workbookPart));
        // Both spellings of an XML boolean count. With anything else, or without the attribute,
        // the default date system stays.
        const QString date1904 = text(attribute(child(root, "workbookPr"), "date1904").value());
        if (date1904 == QLatin1String("1") || date1904 == QLatin1String("true"))
            dateSystem = DateSystem::Excel1904;

        forEachChild(child(root, "sheets"), "sheet", [&](const pugi::xml_node &sheet) {
            const QString id = text(attribute(sheet, "id").value());
            // Names and parts are parallel lists, and each sheet adds to both. An id without a
            // target adds an empty part, which is reported only when that sheet is read, so the
            // other sheets stay usable.
            sheetNames << text(sheet.attribute("name").value());
            sheetParts << workbookRels.value(id);
        });

        const QString stringsPart = workbookByType.value(QStringLiteral("sharedStrings"), QStringLiteral("xl/sharedStrings.xml"));
        // A workbook may do without shared strings; the list is then empty and a cell that refers
        // to it is reported by readCell().
        if (hasPart(stringsPart)) {
            pugi::xml_document doc;
            parseXml(doc, stringsPart, readPart(stringsPart));
            // Every <si> adds an entry, even an empty one, because cells name strings by their
            // position.
            forEachChild(child(doc, "sst"), "si", [&](const pugi::xml_node &si) {
                sharedStrings << stringItemText(si);
            });
        }

        const QString stylesPart = workbookByType.value(QStringLiteral("styles"), QStringLiteral("xl/styles.xml"));
        if (hasPart(stylesPart)) {
            pugi::xml_document doc;
            parseXml(doc, stylesPart, readPart(stylesPart));
            const pugi::xml_node sheet = child(doc, "styleSheet");
            // Has to be filled before the cell styles are read, as they look their codes up here.
            QHash<int, QString> custom;
            forEachChild(child(sheet, "numFmts"), "numFmt", [&](const pugi::xml_node &f) {
                custom.insert(f.attribute("numFmtId").as_int(), text(f.attribute("formatCode").value()));
            });
            // Position in this list is the style index of a cell, so no entry may be left out.
            forEachChild(child(sheet, "cellXfs"), "xf", [&](const pugi::xml_node &xf) {
                NumberStyle style;
                style.id = xf.attribute("numFmtId").as_int();
                // A code given in the file wins over the built-in one with the same id.
                style.code = custom.contains(style.id) ? custom.value(style.id) : builtInFormatCode(style.id);
                styles.push_back(style);
            });
        }
    }

    // Turns one <c> element into a Cell by its "t" attribute; `ref` serves the messages only.
    // Format and formula are filled in first, so they are kept even when the cell has no value.
    Cell readCell(const pugi::xml_node &c, const QString &ref) const
    {
        Cell cell;
        // A missing style reads as 0, the first entry of the list.
        const unsigned styleIndex = c.attribute("s").as_uint(0);
        const NumberStyle style = styleIndex < styles.size() ? styles[styleIndex] : NumberStyle{};
        cell.numberFormat = style.code;
        cell.formula = text(child(c, "f").child_value());

        const QString type = text(c.attribute("t").value());
        const pugi::xml_node v = child(c, "v");
        // Tested before <v> is required, because an inline string keeps its text in <is>.
        if (type == QLatin1String("inlineStr")) {
            cell.type = CellType::Text;
            cell.value = stringItemText(child(c, "is"));
            return cell;
        }
        if (!v)
            return cell;
        const char *raw = v.child_value();

        if (type == QLatin1String("s")) {
            bool ok = false;
            // The value is an index into the shared strings: with 3 strings, 0 to 2 are accepted.
            // Others are refused rather than read as empty text, which would hide the loss.
            const int index = QByteArray(raw).trimmed().toInt(&ok);
            if (!ok || index < 0 || index >= sharedStrings.size())
                corrupt(QStringLiteral("cell %1 names a shared string that does not exist").arg(ref));
            cell.type = CellType::Text;
            cell.value = sharedStrings[index];
        } else if (type == QLatin1String("str")) {
            cell.type = CellType::Text;
            cell.value = unescapeOoxml(text(raw));
        } else if (type == QLatin1String("b")) {
            cell.type = CellType::Boolean;
            const QByteArray flag = QByteArray(raw).trimmed();
            cell.value = flag == "1" || flag == "true";
        } else if (type == QLatin1String("e")) {
            cell.type = CellType::Error;
            cell.value = text(raw);
        } else if (type == QLatin1String("d")) {
            const QString iso = text(raw).trimmed();
            const QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
            // The "T" is tested as well, because Qt also reads a bare date as a date with time at
            // midnight. Without it, or when the time is unreadable, the first ten characters are
            // tried as a date.
            if (dt.isValid() && iso.contains(u'T')) {
                cell.type = CellType::DateTime;
                cell.value = dt;
            } else if (const QDate date = QDate::fromString(iso.left(10), Qt::ISODate); date.isValid()) {
                cell.type = CellType::Date;
                cell.value = date;
            } else {
                corrupt(QStringLiteral("cell %1 holds the unreadable date \"%2\"").arg(ref, iso));
            }
        } else {
            double number = 0;
            if (!parseNumber(raw, number))
                corrupt(QStringLiteral("cell %1 holds the unreadable number \"%2\"").arg(ref, text(raw)));
            cell.type = CellType::Number;
            cell.value = number;
            // The plain number stays available here when `value` becomes a date below.
            cell.number = number;
            if (isDateFormat(style.id, style.code)) {
                // Dates are stored as numbers and differ from them only by format. A number that
                // gives no date keeps the type Number despite its format. A format with a time
                // gives DateTime, another date format drops the time of day.
                if (const auto dt = dateTimeFromSerial(number, dateSystem)) {
                    if (isTimeFormat(style.id, style.code)) {
                        cell.type = CellType::DateTime;
                        cell.value = *dt;
                    } else {
                        cell.type = CellType::Date;
                        cell.value = dt->date();
                    }
                }
            }
        }
        return cell;
    }

    SheetData readSheet(int index) const
    {
        SheetData data;
        data.name = sheetNames[index];
        const QString part = sheetParts[index];
        // load() leaves the part empty when the sheet's id led nowhere.
        if (part.isEmpty())
            corrupt(QStringLiteral("the sheet \"%1\" has no content part").arg(data.name));
        pugi::xml_document doc;
        parseXml(doc, part, readPart(part));
        const pugi::xml_node sheetData = child(child(doc, "worksheet"), "sheetData");

        int row = -1;
        forEachChild(sheetData, "row", [&](const pugi::xml_node &r) {
            const int rowNumber = r.attribute("r").as_int(0);
            // Row numbers are optional and one-based. Rows marked 3, unmarked and 10 become 2, 3
            // and 9.
            row = rowNumber > 0 ? rowNumber - 1 : row + 1;
            if (row >= MaxRows)
                corrupt(QStringLiteral("the sheet \"%1\" has a row beyond the last").arg(data.name));
            int column = -1;
            forEachChild(r, "c", [&](const pugi::xml_node &c) {
                const QString ref = text(c.attribute("r").value());
                if (!ref.isEmpty()) {
                    const auto pos = parseCellRef(ref);
                    if (!pos)
                        corrupt(QStringLiteral("the sheet \"%1\" has a cell with the reference \"%2\"").arg(data.name, ref));
                    column = pos->column;
                    // The cell's own reference wins over the number of its row, and later rows
                    // without a number count on from it.
                    row = pos->row;
                } else {
                    // A cell without a reference follows its left neighbour; the first one in a
                    // row gets column 0, as the count starts at -1.
                    ++column;
                }
                if (column >= MaxColumns)
                    corrupt(QStringLiteral("the sheet \"%1\" has a cell beyond the last column").arg(data.name));
                Cell cell = readCell(c, QStringLiteral("%1!%2").arg(data.name, cellRef(row, column)));
                // Skipped before the limit is tested, so cells without content do not count
                // towards it.
                if (cell.isEmpty())
                    return;
                // A second cell for a position already filled replaces it and adds nothing to the
                // count, so it is let through at the limit.
                if (data.cellCount() >= MaxSheetCells && data.cell(row, column).isEmpty())
                    throw Error(QStringLiteral("Lembar \"%1\" pada file \"%2\" berisi lebih dari %3 sel terisi, "
                                               "terlalu banyak untuk diimpor ..!")
                                    .arg(data.name, path)
                                    .arg(MaxSheetCells));
                data.setCell(row, column, std::move(cell));
            });
        });
        return data;
    }
};

Reader::Reader(const QString &path) : d(std::make_unique<Private>())
{
    d->path = path;
    const QFileInfo info(path);
    if (!info.exists())
        throw Error(QStringLiteral("The workbook \"%1\" does not exist").arg(path));
    if (!info.isFile())
        throw Error(QStringLiteral("\"%1\" is not a file").arg(path));

    int code = 0;
    // encodeName() gives the path in the encoding the file system calls expect. The archive is
    // opened for reading only.
    d->archive = zipLibrary().zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!d->archive) {
        // Without an archive there is nothing to ask for a message, so it is made from the code.
        // The text is copied before zip_error_fini() releases it.
        zip_error_t error;
        zipLibrary().zip_error_init_with_code(&error, code);
        const QString reason = text(zipLibrary().zip_error_strerror(&error));
        zipLibrary().zip_error_fini(&error);
        // A file of another kind gets the same message as a damaged workbook; other codes, such as
        // a refused access, are reported as a failure to open.
        if (code == ZIP_ER_NOZIP)
            d->corrupt(QStringLiteral("it is not a zip archive"));
        throw Error(QStringLiteral("Cannot open the workbook \"%1\": %2").arg(path, reason));
    }
    d->load();
}

Reader::~Reader() = default;

QStringList Reader::sheetNames() const { return d->sheetNames; }

DateSystem Reader::dateSystem() const { return d->dateSystem; }

SheetData Reader::sheet(int index) const
{
    // Indexes start at 0, but the message counts from 1 as the user does.
    if (index < 0 || index >= d->sheetNames.size())
        throw Error(QStringLiteral("The workbook \"%1\" has no sheet number %2").arg(d->path).arg(index + 1));
    return d->readSheet(index);
}

SheetData Reader::sheet(const QString &name) const
{
    for (int i = 0; i < d->sheetNames.size(); ++i) {
        // Case is ignored, and the first match in workbook order is taken.
        if (d->sheetNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return d->readSheet(i);
    }
    throw Error(QStringLiteral("The workbook \"%1\" has no sheet named \"%2\"").arg(d->path, name));
}

} // namespace xlsx
