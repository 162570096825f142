#pragma once

// The database client library (MariaDB Connector/C, and with it TLS and
// crypto), loaded at the first connection (platform/LateLibrary.h). Only
// Connection.cpp and Query.cpp speak to it, each call through this table:
//
//   const db::ClientLibrary &c = db::clientLibrary();
//   MYSQL *m = c.mysql_init(nullptr);

#include "platform/LateLibrary.h"

#include <mysql.h>

namespace db {

#define VELMORA_CLIENT_CALLS(X)                                                                            \
    X(mariadb_get_infov) X(mysql_affected_rows) X(mysql_close) X(mysql_errno) X(mysql_error)                \
    X(mysql_fetch_field_direct) X(mysql_fetch_fields) X(mysql_fetch_lengths) X(mysql_fetch_row)            \
    X(mysql_field_count) X(mysql_free_result) X(mysql_get_socket) X(mysql_init) X(mysql_insert_id)         \
    X(mysql_next_result_cont) X(mysql_next_result_start) X(mysql_num_fields) X(mysql_num_rows)             \
    X(mysql_optionsv) X(mysql_ping_cont) X(mysql_ping_start) X(mysql_real_connect)                         \
    X(mysql_real_escape_string) X(mysql_real_query_cont) X(mysql_real_query_start) X(mysql_sqlstate)       \
    X(mysql_store_result_cont) X(mysql_store_result_start) X(mysql_thread_id)

struct ClientLibrary {
    VELMORA_CLIENT_CALLS(VELMORA_LATE_MEMBER)
};

// Loads the library and resolves its calls. Throws db::Error when the library
// cannot be loaded or lacks a call.
ClientLibrary loadClientLibrary();

// The loaded library's calls (inline: called for every row read). A load that
// throws leaves the table unset, and the next use tries again.
inline const ClientLibrary &clientLibrary()
{
    static const ClientLibrary calls = loadClientLibrary();
    return calls;
}

} // namespace db
