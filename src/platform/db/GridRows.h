#pragma once

// A grid's working table and the structs its rows are kept in, through a
// mapping (a table's description or a grid's own):
//
//   db::defineFields(notaRow(), dmdScr);             // the grid's fields
//   db::fillRows(notaRow(), payment.notes, dmdScr);  // the rows on screen
//   payment.notes = notaRow().readAll(dmdScr);       // and back
//
// The observers hear of every row written; a caller that holds
// table.quietObservers() around fillRows has its grid lay the rows out once.
// (db::StructLines does the same for a table whose fields are the members a
// mapping keeps, of the types the record holds them in.)

#include "platform/db/MemTable.h"
#include "platform/db/Table.h"

#include <functional>
#include <type_traits>
#include <vector>

namespace db {

// One field per mapped column, in order, of the column's type, added to the
// working table.
template <class T>
void defineFields(const Mapping<T> &mapping, MemTable &table)
{
    for (const MappedColumn<T> &m : mapping.mapped())
        table.addField(m.column.name, m.column.type);
}

// The table holding `rows`, in their order, the first one current; `also`
// writes what a row shows beside its members (a line's total), into the
// record before it is posted.
template <class T>
void fillRows(const Mapping<T> &mapping, const std::vector<T> &rows, MemTable &table,
              const std::function<void(const std::type_identity_t<T> &)> &also = {})
{
    table.cancel();
    table.clear();
    for (const T &row : rows) {
        table.append();
        mapping.write(row, table);
        if (also)
            also(row);
        table.post();
    }
    if (!table.isEmpty())
        table.first();
}

} // namespace db
