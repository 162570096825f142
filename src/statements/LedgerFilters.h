#pragma once

#include "output/ReportFilter.h"

#include <QComboBox>

namespace statements {

// A ledger's filters, beginning with the rows every ledger has: "Kode
// Perkiraan" dbPerk1 s/d dbPerk2 (the accounts fillAccounts offers, read by
// their codes) and "Login" dbUser (fillUsers: read by the writer's name the
// journals store), into the values' perk1, perk2 and user. A ledger adds its
// own rows after them.
template <class W, class F>
output::ReportFilter<W, F> ledgerFilters()
{
    using namespace Qt::StringLiterals;
    output::ReportFilter<W, F> d;
    d.choice(u"Kode Perkiraan"_s, u"dbPerk1"_s, &W::dbPerk1, &F::perk1).byData().wide(36)
        .choice(u"s/d"_s, u"dbPerk2"_s, &W::dbPerk2, &F::perk2).byData().wide(36).sameRow()
        .choice(u"Login"_s, u"dbUser"_s, &W::dbUser, &F::user).byData().wide(30);
    return d;
}

} // namespace statements
