#include "masterdata/OpeningStock.h"

#include "platform/db/TableRegistry.h"

using namespace Qt::StringLiterals;

namespace masterdata {

const db::RecordTable<OpeningRow> &SaldoAwal()
{
    static const db::RecordTable<OpeningRow> t(u"tb_saldoawal"_s, {
        {u"KodeBrg"_s, &OpeningRow::KodeBrg, 20, db::Column::Key},
        {u"NamaBrg"_s, &OpeningRow::NamaBrg, 50},
        {u"KodeGol"_s, &OpeningRow::KodeGol, 10},
        {u"KodeGd"_s, &OpeningRow::KodeGd, 5},
        {u"Satuan"_s, &OpeningRow::Satuan, 10},
        {u"Konv"_s, &OpeningRow::Konv},
        db::MappedColumn<OpeningRow>(u"SaldoAwal"_s, &OpeningRow::SaldoAwal).exact(),
        {u"HargaAvg"_s, &OpeningRow::HargaAvg},
    });
    return t;
}
VELMORA_TABLE(SaldoAwal);

} // namespace masterdata
