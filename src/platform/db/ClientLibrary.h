#pragma once

// The database client library (MariaDB Connector/C), loaded the first time
// a connection is made rather than with the program: with it come the TLS
// and crypto libraries, whose loading and relocation would otherwise come
// before the main window's first paint. Only Connection.cpp and Query.cpp
// speak to the library, each call through this table:
//
//   const db::ClientLibrary &c = db::clientLibrary();
//   MYSQL *m = c.mysql_init(nullptr);
//
// The table's members carry the library's own names and types.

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
#define VELMORA_CLIENT_CALL(name) decltype(&::name) name = nullptr;
    VELMORA_CLIENT_CALLS(VELMORA_CLIENT_CALL)
#undef VELMORA_CLIENT_CALL
};

// The loaded library's calls. Throws db::Error when the library cannot be
// loaded or lacks a call; the next use tries again.
const ClientLibrary &clientLibrary();

} // namespace db
