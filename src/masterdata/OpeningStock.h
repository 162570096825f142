#pragma once

// The opening-stock row of an item (tb_saldoawal: one row per item, in the
// one warehouse KodeGd). The item master starts it for a new item and keeps
// its name, unit and group in step; the opening forms of the stores keep its
// quantity and price.

#include "platform/db/Currency.h"
#include "platform/db/Table.h"

#include <QString>

namespace masterdata {

struct OpeningRow {
    QString KodeBrg, NamaBrg, KodeGol, KodeGd, Satuan;
    double Konv = 1;
    // In the unit whose factor is Konv; written as it is held, so that a
    // count that is no whole number of the unit (19 pieces as boxes of 12)
    // multiplies back to the count.
    double SaldoAwal = 0;
    db::Currency HargaAvg; // per base unit
};

// tb_saldoawal, its rows kept in OpeningRow.
const db::RecordTable<OpeningRow> &SaldoAwal();

} // namespace masterdata
