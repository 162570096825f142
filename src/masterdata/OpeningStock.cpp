/*
 * Ties the members of OpeningRow to the columns of tb_saldoawal, keyed by KodeBrg, so that rows
 * pass as structs; exact() marks the quantity, which is written as held.
 */
#include "masterdata/OpeningStock.h"

#include "platform/db/RecordTableDescription.h"
#include "platform/db/TableRegistry.h"

using namespace Qt::StringLiterals;

namespace masterdata {

VELMORA_RECORD_TABLE(SaldoAwal, OpeningRow, u"tb_saldoawal"_s, {
    {u"KodeBrg"_s, &Row::KodeBrg, 20, Column::Key},
    {u"NamaBrg"_s, &Row::NamaBrg, 50},
    {u"KodeGol"_s, &Row::KodeGol, 10},
    {u"KodeGd"_s, &Row::KodeGd, 5},
    {u"Satuan"_s, &Row::Satuan, 10},
    {u"Konv"_s, &Row::Konv},
    Mapped(u"SaldoAwal"_s, &Row::SaldoAwal).exact(),
    {u"HargaAvg"_s, &Row::HargaAvg},
});

} // namespace masterdata
