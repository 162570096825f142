#include "support/AppSession.h"

#include "support/TestDatabase.h"

#include <utility>

namespace testsupport {

AppSession::AppSession(const db::ConnectionParams &params, app::Secrets secrets)
    : m_dm(m_fields, std::move(secrets))
{
    // The program's own shared database, also for data modules created later
    // (the main window makes its own).
    app::TDmodul::setDefaultSharedDatabase(sharedDatabaseName());
    m_dm.sharedDatabase = sharedDatabaseName();
    m_dm.dbMydac.setParams(params);
    m_dm.dbMydac.connect();
    // The second connection reaches the same server, its default database the shared one.
    db::ConnectionParams shared = params;
    shared.database = sharedDatabaseName();
    m_dm.dbServer.setParams(shared);
    app::FUtama = &m_fields;
    app::Dmodul = &m_dm;
}

AppSession::~AppSession()
{
    if (app::Dmodul == &m_dm)
        app::Dmodul = nullptr;
    if (app::FUtama == &m_fields)
        app::FUtama = nullptr;
}

} // namespace testsupport
