/*
 * Appends each registered description to one shared list, duplicates included.
 */
#include "platform/db/TableRegistry.h"

namespace db {

namespace {

std::vector<TableDescription> &descriptions()
{
    // Built on first call, so static initialisers in other files can already append.
    static std::vector<TableDescription> all;
    return all;
}

} // namespace

TableRegistration::TableRegistration(TableDescription description)
{
    descriptions().push_back(description);
}

const std::vector<TableDescription> &registeredTables()
{
    return descriptions();
}

} // namespace db
