/*
 * Describes tm_stockbrg to the table layer: its two key columns, the item name, nine currency
 * columns and a date. The description is built on the first call and the same object is returned
 * from then on.
 */
#include "masterdata/WarehouseStock.h"

#include "platform/db/TableRegistry.h"

using namespace Qt::StringLiterals;

namespace masterdata {

const db::Table &warehouseStock()
{
    static const db::Table t = [] {
        std::vector<db::Column> c{
            {u"KodeBrg"_s, db::FieldType::String, 20, db::Column::Key},
            {u"KodeGd"_s, db::FieldType::String, 10, db::Column::Key},
            {u"NamaBrg"_s, db::FieldType::String, 100},
        };
        // The quantities and the opening value, all of four decimals.
        for (const QString &name : {u"StockAwal"_s, u"Stock"_s, u"StockAkhir"_s, u"Stock0"_s, u"Stock1"_s, u"Stock2"_s,
                                    u"Stock3"_s, u"StockPO"_s, u"NilaiAwal"_s})
            c.push_back({name, db::FieldType::Currency});
        c.push_back({u"TglAwal"_s, db::FieldType::Date});
        return db::Table(u"tm_stockbrg"_s, std::move(c));
    }();
    // The reference stays valid until the program ends, so callers may keep it.
    return t;
}
VELMORA_TABLE(warehouseStock);

} // namespace masterdata
