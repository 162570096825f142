/*
 * Fills the place filters of the stock reports by appending to boxes it never clears, so pass each
 * box only once.
 */
#include "inventory/PlaceChoices.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "output/ReportForm.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace inventory {

void fillPlaceChoices(QComboBox *gudangBrg, QComboBox *divisi)
{
    gudangBrg->addItem(QString());
    gudangBrg->addItems(app::SetupTable(app::Dmodul->dbMydac).list(u"GudangBrg"_s));
    divisi->addItem(QString());
    output::addBranchDivisions(divisi);
}

} // namespace inventory
