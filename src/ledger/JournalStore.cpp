/*
 * Works out journal states, the divisions offered and number prefixes from plain values; only the
 * methods of JournalStore reach the database. divisions() passes the settings rows through
 * offeredDivisions(), and drawManualNumber() hands manualPrefix() to the database function that
 * completes the number. The connection is the only state.
 */
#include "ledger/JournalStore.h"

#include "app/SetupTable.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace ledger {

JournalState journalState(const QDate &tanggal, int pst)
{
    // Pst is tested first, so a posted header counts as Posted even with an invalid tanggal.
    if (pst == 1)
        return JournalState::Posted;
    return tanggal.isValid() ? JournalState::Validated : JournalState::Unvalidated;
}

std::vector<Division> offeredDivisions(const std::vector<Division> &rows, const QString &database)
{
    std::vector<Division> offered;
    for (const Division &d : rows) {
        if (d.name.trimmed().compare(u"Produksi"_s, Qt::CaseInsensitive) == 0
            && database.compare(u"dbvesko"_s, Qt::CaseInsensitive) != 0)
            continue;
        offered.push_back(d);
    }
    return offered;
}

bool divisionsInUse(const std::vector<Division> &divisions)
{
    return !divisions.empty() && divisions.front().numbered;
}

const Division *divisionOfWarehouse(const std::vector<Division> &divisions, const QString &warehouse)
{
    for (const Division &d : divisions) {
        if (d.warehouse.trimmed().compare(warehouse.trimmed(), Qt::CaseInsensitive) == 0)
            return &d;
    }
    // The pointer leads into the caller's vector and holds only while that vector lives unchanged.
    return divisions.empty() ? nullptr : &divisions.front();
}

QString manualPrefix(const QDate &date, const Division *division)
{
    return kManualJournal + (division && division->numbered ? division->code.trimmed() : QString())
           + date.toString(u"yyMMdd"_s);
}

QString voucherPrefix(const QString &kind, const QDate &date)
{
    return kind + date.toString(u"yyMMdd"_s);
}

QString documentPrefix(const QString &code, const QDate &date)
{
    // Day first, unlike the two prefixes above: code "BR" on 15 January 2024 gives "BR150124".
    return code + date.toString(u"ddMMyy"_s);
}

std::vector<Division> JournalStore::divisions() const
{
    std::vector<Division> rows;
    for (const app::SetupTable::Row &r : app::SetupTable(m_connection).rows({u"Divisi"_s}))
        rows.push_back({r.subgroup, r.text.trimmed(), r.number == db::Currency::fromInteger(1), r.remark.trimmed()});
    return offeredDivisions(rows, m_connection.params().database);
}

QString JournalStore::drawNumber(const QString &prefix) const
{
    db::Query q(m_connection, u"select gennobuktijurnal(:prefix) as Nobukti"_s);
    q.bind(u"prefix"_s, prefix);
    q.open();
    return q.field(u"Nobukti"_s).asString();
}

QString JournalStore::drawManualNumber(const QDate &date, const Division *division) const
{
    // No division, or one without its own numbering, uses the plain series: "JU240115" for 15
    // January 2024, where a numbering division "AB" gets "JUAB240115" from the other function.
    if (!division || !division->numbered)
        return drawNumber(manualPrefix(date, nullptr));
    db::Query q(m_connection, u"select gennobuktijurnaldivisi(:prefix) as Nobukti"_s);
    q.bind(u"prefix"_s, manualPrefix(date, division));
    q.open();
    return q.field(u"Nobukti"_s).asString();
}

} // namespace ledger
