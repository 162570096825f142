/*
 * Runs a document's query and offers its rows as the data of a report. openRows() has to come
 * first: it replaces m_data with a new object, so labels set earlier, addCompanyLabels() included,
 * would be lost.
 */
#include "output/DocumentNote.h"

#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/ui/Clock.h"

using namespace Qt::StringLiterals;

namespace output {

DocumentNote::DocumentNote(db::Connection &connection) : m_connection(connection), m_rows(connection) {}

void DocumentNote::openRows(const QString &sql, const QVariantMap &values)
{
    m_rows.setSql(sql);
    m_rows.bind(values);
    m_rows.open();
    m_data = report::Data();
    m_data.setPipeline(u"main"_s, m_rows);
    m_data.setPrintTime(ui::Clock::now());
}

void DocumentNote::addCompanyLabels()
{
    const app::MainFields &f = app::mainFields();
    m_data.setParameter(u"NamaPerusahaan"_s, f.NamaPerusahaan.leftJustified(50));
    m_data.setParameter(u"AlamatPerusahaan"_s, f.AlamatPerusahaan.leftJustified(50));
}

} // namespace output
