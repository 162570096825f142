#pragma once

// A grid's working table and the structs its rows are kept in, through a
// mapping (a table's description or a grid's own):
//
//   defineFields(notaRow(), dmdScr);           // the grid's fields
//   fillRows(notaRow(), payment.notes, dmdScr); // the rows on screen
//   payment.notes = notaRow().readAll(dmdScr);  // and back
//
// candidate for the platform: the rows of a document's grid kept in step
// with its structs.

#include "platform/db/MemTable.h"
#include "platform/db/Table.h"

#include <functional>
#include <type_traits>
#include <vector>

namespace interbranch {

// One field per mapped column, in order, added to the working table.
template <class T>
void defineFields(const db::Mapping<T> &mapping, db::MemTable &table)
{
    for (const db::MappedColumn<T> &m : mapping.mapped())
        table.addField(m.column.name, m.column.type);
}

// The table holding `rows`, in their order, the first one current; `also`
// writes what a row shows beside its members (before the row is posted).
template <class T>
void fillRows(const db::Mapping<T> &mapping, const std::vector<T> &rows, db::MemTable &table,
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

} // namespace interbranch
