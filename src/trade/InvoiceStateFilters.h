#pragma once

#include "output/ReportFilter.h"

#include <QCheckBox>
#include <QRadioButton>

namespace trade {

// The tax and settlement filters of an invoice report of either side, over
// its document `m`: the choice "PPN" / "Non PPN" / "Semua" (the last chosen)
// of IsTransPPN, and beside it the three-state "Sudah Lunas" box over the
// open amount (grey: both). The form has the buttons rbPPN, rbNonPPN and
// rbSemua and the box dbLunas; its values `ppn` ("Ya", "Tidak" or empty) and
// `lunas`. A report's description adds them in their place in its order.
template <class W, class F>
void taxAndSettledFilters(output::ReportFilter<W, F> &d)
{
    using namespace Qt::StringLiterals;
    d.options(QString(), &F::ppn,
              {{&W::rbPPN, u"rbPPN"_s, u"PPN"_s, u"Ya"_s},
               {&W::rbNonPPN, u"rbNonPPN"_s, u"Non PPN"_s, u"Tidak"_s},
               {&W::rbSemua, u"rbSemua"_s, u"Semua"_s, QString()}},
              2)
        .where(u"m.IsTransPPN"_s, u"PPN"_s)
        .triState(u"Sudah Lunas"_s, u"dbLunas"_s, &W::dbLunas, &F::lunas, Qt::PartiallyChecked)
        .sameRow()
        .clauses(u"IFNULL(m.Sisa, 0) = 0"_s, u"IFNULL(m.Sisa, 0) <> 0"_s);
}

} // namespace trade
