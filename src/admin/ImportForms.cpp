#include "admin/Register.h"

#include "app/Dmodul.h"
#include "app/FormRegistry.h"
#include "output/ZoralExport.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace admin {

namespace {

// File > Export Harga Lock Barang: the active items' minimum prices in a
// workbook that File > Import Harga Lock Barang reads back (code in column
// A, the six amounts in D to I).
void ExportHargaLockBarang1Click()
{
    if (!app::Dmodul)
        return;
    db::Query q(app::Dmodul->dbMydac);
    q.open(u"SELECT KodeBrg, NamaBrg, NamaGol, HargaMinim MinimDefault, HargaMinim1 MinimArea1, "
           u"HargaMinim2 MinimArea2, HargaMinim3 MinimArea3, HargaMinim4 MinimArea4, HargaMinim5 MinimArea5 "
           u"FROM tm_barang b LEFT JOIN tm_golongan g ON g.KodeGol=b.KodeGol WHERE b.Aktif=\"Y\""_s);
    auto exporter = output::TZoralExport::Create(q);
    exporter->AutoFitColumns = true;
    exporter->BandRows = false;
    exporter->Execute();
}

} // namespace

void registerImportForms()
{
    app::FormRegistry::addAction(u"ExportHargaLockBarang1Click"_s, &ExportHargaLockBarang1Click);
}

} // namespace admin
