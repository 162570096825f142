#pragma once

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/db/Connection.h"

namespace testsupport {

// The main window's fields and the data module as the forms find them: a
// MainFields and a TDmodul whose branch connection is opened with `params`,
// installed as app::FUtama and app::Dmodul for as long as the session lives.
// The test fills in the fields and the session data (HakAkses, SuperUser,
// PathAplikasi, ...) itself. Forms and queries that use the data module must
// be gone before the session is destroyed.
class AppSession {
public:
    explicit AppSession(const db::ConnectionParams &params, app::Secrets secrets = {});
    AppSession(const AppSession &) = delete;
    AppSession &operator=(const AppSession &) = delete;
    // Clears app::FUtama and app::Dmodul when they still point at this session.
    ~AppSession();

    app::MainFields &fields() { return m_fields; }
    app::TDmodul &dm() { return m_dm; }

private:
    app::MainFields m_fields;
    app::TDmodul m_dm;
};

} // namespace testsupport
