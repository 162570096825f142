#include "masterdata/Register.h"

#include "app/FormRegistry.h"
#include "masterdata/MasterBarang.h"
#include "masterdata/MasterGolongan.h"
#include "masterdata/MasterGudang.h"
#include "masterdata/MasterKelompokBrg.h"
#include "masterdata/MasterRakitan.h"
#include "masterdata/MasterSales.h"

namespace masterdata {

void registerForms()
{
    app::FormRegistry::addChild<TFMasterBarang>(QStringLiteral("TFMasterBarang"));
    app::FormRegistry::addChild<TFMasterGolongan>(QStringLiteral("TFMasterGolongan"));
    app::FormRegistry::addChild<TFMasterGudang>(QStringLiteral("TFMasterGudang"));
    app::FormRegistry::addChild<TFMasterSales>(QStringLiteral("TFMasterSales"));
    app::FormRegistry::addChild<TfMasterKelompokBrg>(QStringLiteral("TfMasterKelompokBrg"));
    app::FormRegistry::addChild<TFMasterRakitan>(QStringLiteral("TFMasterRakitan"));
}

} // namespace masterdata
