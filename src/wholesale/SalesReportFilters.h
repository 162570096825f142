#pragma once

// The filters the wholesale sales and sales-return reports share (forms with
// the members dbTrans, dbNomer1/2, dbCustomer1/2, dbGolongan1/2 and
// dbKodeBarang1/2, values with tgl1/2, nomer1/2, customer1/2, golongan1/2
// and barang1/2).

#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"

namespace wholesale {

// The period on `dateColumn`; "Nomor": the fixed transaction code and the
// number range on `numberColumn`, picked from `numberPick`; the customer
// range; the item group and item ranges of the lines `d` with items `b`,
// their values named Gol%1 and Brg%1.
template <class W, class F>
output::ReportFilter<W, F> salesDocumentFilters(const QString &dateColumn, const QString &numberColumn,
                                                const output::PickList &numberPick)
{
    return output::ReportFilter<W, F>()
        .period(&F::tgl1, &F::tgl2)
        .where(dateColumn)
        .entry(QStringLiteral("Nomor"), QStringLiteral("dbTrans"), 3, &W::dbTrans)
        .range(QString(), QStringLiteral("dbNomer"), 12, &W::dbNomer1, &W::dbNomer2, &F::nomer1, &F::nomer2)
        .sameRow()
        .where(numberColumn, QStringLiteral("Nomor"))
        .pick(numberPick)
        .range(QStringLiteral("Customer"), QStringLiteral("dbCustomer"), 11, &W::dbCustomer1, &W::dbCustomer2,
               &F::customer1, &F::customer2)
        .where(QStringLiteral("m.KodeCust"), QStringLiteral("Cust"))
        .pick(masterdata::customerPick())
        .range(QStringLiteral("Group Barang"), QStringLiteral("dbGolongan"), 11, &W::dbGolongan1, &W::dbGolongan2,
               &F::golongan1, &F::golongan2)
        .onLines(QStringLiteral("b.KodeGol"), QStringLiteral("Gol%1"))
        .pick(masterdata::groupPick())
        .range(QStringLiteral("Kode Barang"), QStringLiteral("dbKodeBarang"), 20, &W::dbKodeBarang1,
               &W::dbKodeBarang2, &F::barang1, &F::barang2)
        .onLines(QStringLiteral("d.KodeBrg"), QStringLiteral("Brg%1"))
        .pick(masterdata::itemPick());
}

} // namespace wholesale
