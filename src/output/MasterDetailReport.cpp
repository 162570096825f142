/*
 * Builds the SQL of a document list and its lines, and wires the form that shows them in two
 * grids. DocumentLines only assembles text and carries the bound values along in ReportConditions;
 * it runs nothing. The form owns three queries on one connection: QMaster and QDetail feed the
 * grids, QAllLines the detail print. Both grids have to exist before followLines hands them to
 * m_lines.
 */
#include "output/MasterDetailReport.h"

#include "app/Dmodul.h"
#include "output/ReportStart.h"
#include "platform/ui/Layout.h"

using namespace Qt::StringLiterals;

namespace output {

namespace {

// "<alias>.<column> = <other>.<column>" for each key, joined by " AND ".
QString keysMatch(const std::vector<MasterDetail::Key> &keys, const QString &alias, const QString &other)
{
    // An empty key list gives an empty text, and withLine puts nothing else between WHERE and the
    // line conditions, so `keys` needs at least one entry.
    QStringList parts;
    for (const MasterDetail::Key &key : keys)
        parts << alias + u'.' + key.field + u" = "_s + other + u'.' + key.field;
    return parts.join(u" AND "_s);
}

} // namespace

ReportConditions DocumentLines::list(ReportConditions conditions, const QString &orderBy) const
{
    // Condition text is appended straight after "WHERE TRUE", so it must be empty or start with
    // its own AND. The outer SELECT reuses the alias, which lets orderBy name computed columns as
    // well as stored ones.
    conditions.sql = u"SELECT * FROM (SELECT "_s + documentColumns + u" FROM "_s + documents + joins + u" WHERE TRUE"_s
                     + conditions.sql + u") "_s + alias + u" ORDER BY "_s + orderBy;
    return conditions;
}

void DocumentLines::withLine(ReportConditions &conditions, const ReportConditions &lineConditions) const
{
    // The subquery is tied to the outer document through its alias, so a document with several
    // matching lines is still listed once. The values travel with the text that uses them.
    conditions.add(u"EXISTS (SELECT 1 FROM "_s + lines.arg(u"d"_s, u"b"_s) + u" WHERE "_s
                       + keysMatch(keys, u"d"_s, alias) + lineConditions.sql + u')',
                   lineConditions.values);
}

ReportConditions DocumentLines::one(const ReportConditions &lineConditions, bool filtered) const
{
    QStringList named;
    for (const MasterDetail::Key &key : keys)
        named << u"d."_s + key.field + u" = :"_s + key.name;
    // Unfiltered, this starts from empty conditions, so no values stay behind for placeholders the
    // statement lacks.
    ReportConditions c = filtered ? lineConditions : ReportConditions();
    c.sql = u"SELECT "_s + lineColumns.arg(u"d"_s, u"b"_s) + u" FROM "_s + lines.arg(u"d"_s, u"b"_s) + u" WHERE "_s
            + named.join(u" AND "_s) + c.sql + u" ORDER BY d."_s + item;
    return c;
}

ReportConditions DocumentLines::all(ReportConditions conditions, const ReportConditions &lineConditions,
                                    bool filtered) const
{
    // Line conditions go after the documents' own, in text and values alike, so the two keep the
    // same order.
    if (filtered)
        conditions.append(lineConditions);
    // The joins follow the ON clause because they may refer to the documents' alias, which is
    // known only from there on.
    conditions.sql = u"SELECT "_s + lineColumns.arg(u"x"_s, u"y"_s) + u" FROM "_s + lines.arg(u"x"_s, u"y"_s)
                     + u" JOIN "_s + documents + u" ON "_s + keysMatch(keys, alias, u"x"_s) + joins + u" WHERE TRUE"_s
                     + conditions.sql + u" ORDER BY x."_s + number + u", x."_s + item;
    return conditions;
}

MasterDetailReport::MasterDetailReport(QWidget *parent, const QString &objectName, const QString &caption,
                                       PeriodRule rule)
    : MasterDetailReport(parent, objectName, caption, rule, app::Dmodul->dbMydac)
{
}

MasterDetailReport::MasterDetailReport(QWidget *parent, const QString &objectName, const QString &caption,
                                       PeriodRule rule, db::Connection &from)
    : ReportForm(parent, objectName, caption, rule), QMaster(from), QDetail(from), QAllLines(from)
{
}

void MasterDetailReport::periodOnWorkDay()
{
    captionRanges();
    namePeriodBoxes(u"dbTgl1"_s, u"dbTgl2"_s);
    showWorkDay(*this);
}

ui::DbGrid *MasterDetailReport::makeMasterGrid(std::vector<ui::Column> columns)
{
    dbgMaster = addGrid(u"dbgMaster"_s, &QMaster, std::move(columns));
    return dbgMaster;
}

ui::DbGrid *MasterDetailReport::makeDetailGrid(std::vector<ui::Column> columns)
{
    dbgDetail = addGrid(u"dbgDetail"_s, &QDetail, std::move(columns));
    return dbgDetail;
}

void MasterDetailReport::followLines(std::function<ReportConditions()> lines, std::vector<MasterDetail::Key> keys,
                                     std::function<ReportConditions()> allLines, std::vector<int> withLines)
{
    // The grid pointers are passed as they stand now, so makeMasterGrid and makeDetailGrid, or the
    // member's own assignments, come first.
    m_lines.follow(dbgMaster, dbgDetail, std::move(lines), std::move(keys));
    m_lines.printAll(QAllLines, std::move(allLines));
    showMasterDetail(m_lines, std::move(withLines));
}

void MasterDetailReport::followLines(std::function<ReportConditions()> lines, std::vector<MasterDetail::Key> keys)
{
    m_lines.follow(dbgMaster, dbgDetail, std::move(lines), std::move(keys));
    // The empty list means no print asks for lines, so QAllLines gets no statement here.
    showMasterDetail(m_lines, {});
}

} // namespace output
