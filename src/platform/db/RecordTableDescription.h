#pragma once

// A struct's table description in one declaration: the function that returns
// it (built once, on first use) and its registration for the schema check.
//
//   VELMORA_RECORD_TABLE(JualRakitanD, KitSaleLine, u"tr_jualrakitan_d"_s, {
//       {u"NoJual"_s, FieldType::String, 11, Column::Key},
//       {u"KodeBrg"_s, &Row::KodeBrg, 20},
//   });
//
// defines `const db::RecordTable<KitSaleLine> &JualRakitanD()` in the
// namespace it stands in. Everything after the struct is handed to the
// db::RecordTable constructor as written (the table's name, a database, the
// columns); inside, the struct is `Row`, a column with rules of its own a
// `Mapped` (db::MappedColumn<Row>), and db::Column and db::FieldType are
// named without their namespace.
//
//   VELMORA_COLUMN_TABLE(Gudang, u"tm_gudang"_s, {
//       {u"KodeGd"_s, FieldType::String, 10, Column::Key},
//   });
//
// is the same for a table without a struct: `const db::Table &Gudang()`.

#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"

#define VELMORA_RECORD_TABLE(description, RowStruct, ...)                                                           \
    const ::db::RecordTable<RowStruct> &description()                                                               \
    {                                                                                                                \
        using Row = RowStruct;                                                                                       \
        using Mapped [[maybe_unused]] = ::db::MappedColumn<Row>;                                                     \
        using ::db::Column;                                                                                          \
        using ::db::FieldType;                                                                                       \
        static const ::db::RecordTable<Row> t(__VA_ARGS__);                                                          \
        return t;                                                                                                    \
    }                                                                                                                \
    VELMORA_TABLE(description)

#define VELMORA_COLUMN_TABLE(description, ...)                                                                       \
    const ::db::Table &description()                                                                                 \
    {                                                                                                                \
        using ::db::Column;                                                                                          \
        using ::db::FieldType;                                                                                       \
        static const ::db::Table t(__VA_ARGS__);                                                                     \
        return t;                                                                                                    \
    }                                                                                                                \
    VELMORA_TABLE(description)
