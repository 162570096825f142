/*
 * Reads and writes the rows of tm_setupall over a connection held by reference, which is the
 * object's only state. Lookups by group and subgroup go through find(), on which the text, number
 * and callsetup() reads are built, and whole rows are decoded in one place by column position.
 * Report templates are ordinary rows of one group: their text and remark are joined into a path,
 * checked on disk and read over a built-in layout. Encrypted texts have reads and writes of their
 * own, because the server does the AES work inside the statement.
 */
#include "app/SetupTable.h"

#include "platform/report/Layout.h"
#include "platform/report/LayoutFile.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QFileInfo>

#include <cmath>

namespace app {

namespace {

// readRow() takes the fields by position, so this order is binding: NilaiNum is field 3, NilaiChar
// field 4. A column added or moved here has to be matched there.
const QString kColumns = QStringLiteral("setupall_id, Groups, SubGroups, NilaiNum, NilaiChar, NilaiTgl, KetNilai, Visible");

// Decodes the row the query stands on without moving it, so the caller must first have made sure
// that there is one.
SetupTable::Row readRow(db::Query &q)
{
    SetupTable::Row r;
    r.id = int(q.field(0).asInteger());
    r.group = q.field(1).asString();
    r.subgroup = q.field(2).asString();
    r.number = q.field(3).asCurrency();
    r.text = q.field(4).asString();
    r.date = q.field(5).asDate();
    r.remark = q.field(6).asString();
    r.visible = q.field(7).asString();
    return r;
}

// Runs an insert or update of a setting with its values bound.
void writeSetting(db::Query &q, const QString &group, const QString &subgroup, db::Currency number,
                  const QString &text, const QString &remark, const QString &visible)
{
    // These six names are shared by the statements of both IsiSetup() overloads, so a renamed
    // placeholder has to change in each of them. Anything else a statement needs must be bound
    // before the call, since the statement runs at the end of it.
    q.bind(QStringLiteral("grp"), group);
    q.bind(QStringLiteral("sub"), subgroup);
    q.bind(QStringLiteral("num"), number);
    q.bind(QStringLiteral("txt"), text);
    q.bind(QStringLiteral("ket"), remark);
    q.bind(QStringLiteral("vis"), visible);
    q.exec();
}

// An invalid QDate becomes a null QVariant, so that the column is stored as NULL.
QVariant dateValue(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// The difference matters to visibleGroups(): it reads NULL as 'Y', whereas a stored empty string
// is not equal to 'Y' and would hide the row.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

const QString SetupTable::kTemplate = QStringLiteral("Template");

// Ordering by id makes the lowest setupall_id win when a pair is stored twice; LIMIT 1 alone would
// leave the choice to the server.
std::optional<SetupTable::Row> SetupTable::find(const QString &group, const QString &subgroup) const
{
    db::Query q(m_connection, QStringLiteral("SELECT ") + kColumns
                                  + QStringLiteral(" FROM tm_setupall WHERE Groups = :grp AND SubGroups = :sub"
                                                   " ORDER BY setupall_id LIMIT 1"));
    q.bind(QStringLiteral("grp"), group);
    q.bind(QStringLiteral("sub"), subgroup);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return readRow(q);
}

namespace {

// Shared by the immediate and the posted lookup, so both select the columns that rowOf() expects.
void setFindSubgroup(db::Query &q, const QString &subgroup)
{
    q.setSql(QStringLiteral("SELECT ") + kColumns
             + QStringLiteral(" FROM tm_setupall WHERE SubGroups = :sub ORDER BY setupall_id LIMIT 1"));
    q.bind(QStringLiteral("sub"), subgroup);
}

} // namespace

std::optional<SetupTable::Row> SetupTable::findSubgroup(const QString &subgroup) const
{
    db::Query q(m_connection);
    setFindSubgroup(q, subgroup);
    q.open();
    return rowOf(q);
}

// The query belongs to the caller because its answer is read later: it has to stay alive until
// rowOf() has been called on it.
void SetupTable::postFindSubgroup(db::Query &query, const QString &subgroup)
{
    setFindSubgroup(query, subgroup);
    query.postOpen();
}

std::optional<SetupTable::Row> SetupTable::rowOf(db::Query &query)
{
    // An inactive query gives nullopt just as an empty result does, so the caller cannot tell the
    // two apart from this value.
    if (!query.isActive() || query.isEmpty())
        return std::nullopt;
    return readRow(query);
}

QString SetupTable::pickListStatement()
{
    return QStringLiteral("SELECT SubGroups AS subgroups, NilaiChar AS nilaichar FROM tm_setupall");
}

// A row with an empty text and a missing row look the same here; find() tells them apart.
QString SetupTable::text(const QString &group, const QString &subgroup) const
{
    const std::optional<Row> r = find(group, subgroup);
    return r ? r->text : QString();
}

db::Currency SetupTable::number(const QString &group, const QString &subgroup) const
{
    const std::optional<Row> r = find(group, subgroup);
    return r ? r->number : db::Currency();
}

// Duplicates are kept: a subgroup stored twice gives two entries, the lower id first, where find()
// would give one row.
QStringList SetupTable::list(const QString &group) const
{
    db::Query q(m_connection,
                QStringLiteral("SELECT NilaiChar FROM tm_setupall WHERE Groups = :grp ORDER BY SubGroups, setupall_id"));
    q.bind(QStringLiteral("grp"), group);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(0).asString();
    return out;
}

// The number of groups varies, so the IN list is built from literals quoted by the connection
// instead of bound names. Two groups give two literals with a comma between them.
std::vector<SetupTable::Row> SetupTable::rows(const QStringList &groups) const
{
    QStringList literals;
    for (const QString &g : groups)
        literals << m_connection.quote(g);
    std::vector<Row> out;
    // An empty list has to stop here, since IN () is a syntax error in MySQL.
    if (literals.isEmpty())
        return out;
    db::Query q(m_connection, QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM tm_setupall WHERE Groups IN (")
                                  + literals.join(u',') + QStringLiteral(") ORDER BY setupall_id"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        out.push_back(readRow(q));
    return out;
}

// Only the presence of a row matters, so a constant is selected and the search ends at the first
// match.
bool SetupTable::contains(const QString &group, const QString &text) const
{
    db::Query q(m_connection,
                QStringLiteral("SELECT 1 FROM tm_setupall WHERE Groups = :grp AND NilaiChar = :txt LIMIT 1"));
    q.bind(QStringLiteral("grp"), group);
    q.bind(QStringLiteral("txt"), text);
    q.open();
    return !q.isEmpty();
}

void SetupTable::put(const Row &row) const
{
    // The overwrite relies on setupall_id being a unique key: the insert is tried and a clash
    // turns it into the update. The seven other columns are then all replaced, so an invalid
    // row.date clears a stored date.
    db::Query q(m_connection,
                QStringLiteral("INSERT INTO tm_setupall(setupall_id, Groups, SubGroups, NilaiNum, NilaiChar, NilaiTgl,"
                               " KetNilai, Visible) VALUES (:id, :grp, :sub, :num, :txt, :tgl, :ket, :vis)"
                               " ON DUPLICATE KEY UPDATE Groups = VALUES(Groups), SubGroups = VALUES(SubGroups),"
                               " NilaiNum = VALUES(NilaiNum), NilaiChar = VALUES(NilaiChar), NilaiTgl = VALUES(NilaiTgl),"
                               " KetNilai = VALUES(KetNilai), Visible = VALUES(Visible)"));
    q.bind(QStringLiteral("id"), row.id);
    q.bind(QStringLiteral("grp"), row.group);
    q.bind(QStringLiteral("sub"), row.subgroup);
    q.bind(QStringLiteral("num"), row.number);
    q.bind(QStringLiteral("txt"), row.text);
    q.bind(QStringLiteral("tgl"), row.date.isValid() ? QVariant(row.date) : QVariant());
    q.bind(QStringLiteral("ket"), row.remark);
    q.bind(QStringLiteral("vis"), row.visible);
    q.exec();
}

SetupTable::Setting SetupTable::callsetup(const QString &group, const QString &subgroup) const
{
    const std::optional<Row> r = find(group, subgroup);
    if (!r)
        return {};
    // lround() rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. Callers that need
    // the fraction use number().
    return {int(std::lround(r->number.toDouble())), r->text, r->remark};
}

void SetupTable::IsiSetup(int id, const QString &group, const QString &subgroup, db::Currency number,
                          const QString &text, const QString &remark, const QString &visible) const
{
    db::Query q(m_connection,
                QStringLiteral("INSERT INTO tm_setupall(setupall_id, Groups, SubGroups, NilaiNum, NilaiChar, KetNilai,"
                               " Visible) VALUES (:id, :grp, :sub, :num, :txt, :ket, :vis)"
                               " ON DUPLICATE KEY UPDATE Groups = VALUES(Groups), SubGroups = VALUES(SubGroups),"
                               " NilaiNum = VALUES(NilaiNum), NilaiChar = VALUES(NilaiChar),"
                               " KetNilai = VALUES(KetNilai), Visible = VALUES(Visible)"));
    q.bind(QStringLiteral("id"), id);
    writeSetting(q, group, subgroup, number, text, remark, visible);
}

void SetupTable::registerTemplate(int id, const QString &report, const QString &file, const QString &folder) const
{
    // A read-only server (a replica) has the row its primary registered;
    // the report opens there all the same.
    if (m_connection.serverReadOnly())
        return;
    // The folder goes into the text and the file into the remark, the places templatePath() reads
    // them from. Note that the parameters come in the opposite order.
    IsiSetup(id, kTemplate, report, db::Currency(), folder, file, QStringLiteral("Y"));
}

void SetupTable::IsiSetup(const QString &group, const QString &subgroup, db::Currency number, const QString &text,
                          const QString &remark, const QString &visible) const
{
    // COUNT(*) without grouping gives one row even when nothing matches, so field 0 can be read
    // without an isEmpty() test.
    db::Query q(m_connection, QStringLiteral("SELECT COUNT(*) FROM tm_setupall WHERE Groups = :grp AND SubGroups = :sub"));
    q.bind(QStringLiteral("grp"), group);
    q.bind(QStringLiteral("sub"), subgroup);
    q.open();
    const bool stored = q.field(0).asInteger() > 0;
    // The update has no LIMIT: if the pair is stored three times, all three rows take the values.
    // Both texts use the same six placeholders, so one writeSetting() call serves either.
    q.setSql(stored ? QStringLiteral("UPDATE tm_setupall SET NilaiNum = :num, NilaiChar = :txt, KetNilai = :ket,"
                                     " Visible = :vis WHERE Groups = :grp AND SubGroups = :sub")
                    : QStringLiteral("INSERT INTO tm_setupall(Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)"
                                     " VALUES (:grp, :sub, :num, :txt, :ket, :vis)"));
    writeSetting(q, group, subgroup, number, text, remark, visible);
}

void SetupTable::registerTemplate(const QString &report, const QString &file, const QString &folder) const
{
    if (m_connection.serverReadOnly())
        return;
    IsiSetup(kTemplate, report, db::Currency(), folder, file, QStringLiteral("Y"));
}

QString SetupTable::templatePath(const QString &programFolder, const QString &report) const
{
    const Setting s = callsetup(kTemplate, report);
    // With the program folder /opt/app, the text "Report" and the remark "Sales.rtm", the path is
    // /opt/app/Report/Sales.rtm. An empty remark covers both a missing row and a row that names no
    // file, because callsetup() returns empty texts for the former.
    return s.remark.isEmpty() ? QString() : programFolder + u'/' + s.text + u'/' + s.remark;
}

QString SetupTable::templateFile(const QString &programFolder, const QString &report) const
{
    const QString path = templatePath(programFolder, report);
    // isFile() also turns down a folder of that name, so a caller gets either the path of a file
    // or an empty string.
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

report::Layout SetupTable::templateLayout(const QString &programFolder, const QString &report,
                                          const QString &builtin) const
{
    // The built-in layout is needed on both ways out: as the result when there is no file, and as
    // the base the file is read over.
    const report::Layout layout = report::builtinLayout(builtin);
    const QString file = templateFile(programFolder, report);
    if (file.isEmpty())
        return layout;
    const QFileInfo info(file);
    // completeBaseName() drops only the last suffix, so "Sales.Daily.rtm" is passed on as
    // "Sales.Daily".
    return report::loadLayout(layout, info.path(), info.completeBaseName());
}

QStringList SetupTable::visibleGroups() const
{
    // Grouping after the filter lists a group once if any of its rows is visible: rows 'N' and
    // NULL list it, a lone 'N' does not.
    db::Query q(m_connection, QStringLiteral("SELECT Groups FROM tm_setupall WHERE IFNULL(Visible, 'Y') = 'Y'"
                                             " GROUP BY Groups ORDER BY Groups"));
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(0).asString();
    return out;
}

// Visible is not filtered here, so a group listed by visibleGroups() also brings its hidden rows.
std::vector<SetupTable::Row> SetupTable::groupRows(const QString &group) const
{
    db::Query q(m_connection, QStringLiteral("SELECT ") + kColumns
                                  + QStringLiteral(" FROM tm_setupall WHERE Groups = :grp ORDER BY SubGroups, setupall_id"));
    q.bind(QStringLiteral("grp"), group);
    q.open();
    std::vector<Row> out;
    for (q.first(); !q.eof(); q.next())
        out.push_back(readRow(q));
    return out;
}

bool SetupTable::exists(int id) const
{
    db::Query q(m_connection, QStringLiteral("SELECT 1 FROM tm_setupall WHERE setupall_id = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    return !q.isEmpty();
}

int SetupTable::add(const Row &row) const
{
    db::Query q(m_connection, QStringLiteral("INSERT INTO tm_setupall(Groups, SubGroups, NilaiNum, NilaiTgl, NilaiChar,"
                                             " KetNilai, Visible) VALUES (:grp, :sub, :num, :tgl, :txt, :ket, :vis)"));
    q.bind(QStringLiteral("grp"), row.group);
    q.bind(QStringLiteral("sub"), row.subgroup);
    q.bind(QStringLiteral("num"), row.number);
    q.bind(QStringLiteral("tgl"), dateValue(row.date));
    q.bind(QStringLiteral("txt"), row.text);
    q.bind(QStringLiteral("ket"), row.remark);
    q.bind(QStringLiteral("vis"), textOrNull(row.visible));
    q.exec();
    // The server keeps the last generated id per connection, so it has to be read before another
    // insert runs on this one.
    return int(q.lastInsertId());
}

// Builds the SET list from the bits: Number | Text is 0x2 | 0x8 = 0xA and gives "NilaiNum = :num,
// NilaiChar = :txt". Groups and Visible have no bit, so they cannot be changed this way.
void SetupTable::update(const Row &row, int columns) const
{
    QStringList set;
    if (columns & SubGroup)
        set << QStringLiteral("SubGroups = :sub");
    if (columns & Number)
        set << QStringLiteral("NilaiNum = :num");
    if (columns & Date)
        set << QStringLiteral("NilaiTgl = :tgl");
    if (columns & Text)
        set << QStringLiteral("NilaiChar = :txt");
    if (columns & Remark)
        set << QStringLiteral("KetNilai = :ket");
    // Without a column the statement would have an empty SET list, which the server rejects.
    if (set.isEmpty())
        return;
    db::Query q(m_connection, QStringLiteral("UPDATE tm_setupall SET ") + set.join(QStringLiteral(", "))
                                  + QStringLiteral(" WHERE setupall_id = :id AND Groups = :grp"));
    // All values are bound, whichever columns were chosen, so bind() has to accept a name that the
    // statement does not contain.
    q.bind(QStringLiteral("id"), row.id);
    q.bind(QStringLiteral("grp"), row.group);
    q.bind(QStringLiteral("sub"), row.subgroup);
    q.bind(QStringLiteral("num"), row.number);
    q.bind(QStringLiteral("tgl"), dateValue(row.date));
    q.bind(QStringLiteral("txt"), row.text);
    q.bind(QStringLiteral("ket"), row.remark);
    q.exec();
}

void SetupTable::removeText(const QString &group, const QString &text) const
{
    db::Query q(m_connection, QStringLiteral("DELETE FROM tm_setupall WHERE Groups = :grp AND NilaiChar = :txt"));
    q.bind(QStringLiteral("grp"), group);
    q.bind(QStringLiteral("txt"), text);
    q.exec();
}

void SetupTable::remove(int id, const QString &group, const QString &subgroup) const
{
    // All three values must match, so a row that has meanwhile moved to another subgroup stays.
    // Nothing tells the caller that no row was deleted.
    db::Query q(m_connection,
                QStringLiteral("DELETE FROM tm_setupall WHERE setupall_id = :id AND Groups = :grp AND SubGroups = :sub"));
    q.bind(QStringLiteral("id"), id);
    q.bind(QStringLiteral("grp"), group);
    q.bind(QStringLiteral("sub"), subgroup);
    q.exec();
}

QHash<QString, QString> SetupTable::decryptedTexts(const QString &group, const QString &key) const
{
    db::Query q(m_connection, QStringLiteral("SELECT SubGroups, AES_DECRYPT(NilaiChar, :kunci) FROM tm_setupall"
                                             " WHERE Groups = :grp ORDER BY setupall_id"));
    q.bind(QStringLiteral("kunci"), key);
    q.bind(QStringLiteral("grp"), group);
    q.open();
    // Rows arrive in id order and a subgroup already present is skipped, which keeps the lowest
    // id; inserting without the test would keep the last one.
    QHash<QString, QString> texts;
    for (q.first(); !q.eof(); q.next())
        if (!texts.contains(q.field(0).asString()))
            texts.insert(q.field(0).asString(), q.field(1).isNull() ? QString() : q.field(1).asString());
    return texts;
}

SetupTable::Decrypted SetupTable::decryptedText(const QString &group, const QString &subgroup, const QString &key) const
{
    db::Query q(m_connection, QStringLiteral("SELECT AES_DECRYPT(NilaiChar, :kunci) FROM tm_setupall"
                                             " WHERE Groups = :grp AND SubGroups = :sub ORDER BY setupall_id LIMIT 1"));
    q.bind(QStringLiteral("kunci"), key);
    q.bind(QStringLiteral("grp"), group);
    q.bind(QStringLiteral("sub"), subgroup);
    q.open();
    // Three outcomes: no row leaves rowFound false, a NULL from the server sets rowFound but
    // leaves text unset, and a decrypted value sets both, even if it is an empty string.
    Decrypted out;
    if (q.isEmpty())
        return out;
    out.rowFound = true;
    if (!q.field(0).isNull())
        out.text = q.field(0).asString();
    return out;
}

qint64 SetupTable::putEncrypted(const QString &group, const QString &subgroup, const QString &text,
                                const QString &key) const
{
    // AES_ENCRYPT yields binary data, so a row written here has to be read back with the
    // decrypting methods and the same key, not with text().
    db::Query q(m_connection, QStringLiteral("UPDATE tm_setupall SET NilaiChar = AES_ENCRYPT(:teks, :kunci)"
                                             " WHERE Groups = :grp AND SubGroups = :sub"));
    q.bind(QStringLiteral("teks"), text);
    q.bind(QStringLiteral("kunci"), key);
    q.bind(QStringLiteral("grp"), group);
    q.bind(QStringLiteral("sub"), subgroup);
    // An update that matches no row is not an error, so the count is passed on for callers that
    // must know whether anything was stored.
    return q.exec();
}

} // namespace app
