#pragma once

// Every table description of the program in one registry, so that one test
// can check them all against the schema. A description is a function that
// returns its db::Table (or db::RecordTable); the file that defines it
// registers it right after:
//
//   const db::Table &Golongan()
//   {
//       static const db::Table t(u"tm_golongan"_s, {...});
//       return t;
//   }
//   VELMORA_TABLE(Golongan);

#include <vector>

namespace db {

class Table;

using TableDescription = const Table &(*)();

// Registers a description when the program starts (what VELMORA_TABLE
// expands to).
struct TableRegistration {
    explicit TableRegistration(TableDescription description);
};

// The registered descriptions, in the order the program registered them.
const std::vector<TableDescription> &registeredTables();

} // namespace db

#define VELMORA_TABLE_NAME2(a, b) a##b
#define VELMORA_TABLE_NAME(a, b) VELMORA_TABLE_NAME2(a, b)
#define VELMORA_TABLE(description)                                                                                   \
    static const ::db::TableRegistration VELMORA_TABLE_NAME(velmoraTableRegistration, __COUNTER__)(                  \
        +[]() -> const ::db::Table & { return description(); })
