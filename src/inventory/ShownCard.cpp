/*
 * Passes the shown item's code, name and warehouse name to a report as its heading parameters.
 */
#include "inventory/ShownCard.h"

#include "platform/report/Engine.h"

using namespace Qt::StringLiterals;

namespace inventory {

void ShownCard::setHeading(report::Data &data) const
{
    data.setParameter(u"KodeBrg"_s, kodeBrg);
    data.setParameter(u"NamaBrg"_s, namaBrg);
    data.setParameter(u"NamaGd"_s, namaGd);
}

} // namespace inventory
