/*
 * Ties each master-data form class to the text name that the form registry keeps for it, adding
 * ten of them as child forms and two as modal ones.
 */
#include "masterdata/Register.h"

#include "app/FormRegistry.h"
#include "masterdata/LapStockMinim.h"
#include "masterdata/MasterBarang.h"
#include "masterdata/MasterGolongan.h"
#include "masterdata/MasterGudang.h"
#include "masterdata/MasterKelompokBrg.h"
#include "masterdata/MasterRakitan.h"
#include "masterdata/MasterSales.h"
#include "masterdata/MasterSupplier.h"
#include "masterdata/PrintMaster.h"
#include "masterdata/PrintPartner.h"

using namespace Qt::StringLiterals;

namespace masterdata {

void registerForms()
{
    // The name repeats the class spelling letter by letter, so TfMasterKelompokBrg and
    // TfLapStockMinim below keep their lower-case f.
    app::FormRegistry::addChild<TFMasterBarang>(u"TFMasterBarang"_s);
    app::FormRegistry::addChild<TFMasterGolongan>(u"TFMasterGolongan"_s);
    app::FormRegistry::addChild<TFMasterGudang>(u"TFMasterGudang"_s);
    app::FormRegistry::addChild<TFMasterSales>(u"TFMasterSales"_s);
    app::FormRegistry::addChild<TFMasterSupplier>(u"TFMasterSupplier"_s);
    app::FormRegistry::addChild<TfMasterKelompokBrg>(u"TfMasterKelompokBrg"_s);
    app::FormRegistry::addChild<TFMasterRakitan>(u"TFMasterRakitan"_s);
    app::FormRegistry::addChild<TfLapStockMinim>(u"TfLapStockMinim"_s);
    app::FormRegistry::addChild<TFPrintCustomer>(u"TFPrintCustomer"_s);
    app::FormRegistry::addChild<TFPrintSupplier>(u"TFPrintSupplier"_s);
    // These two are separate classes from the TFPrintCustomer and TFPrintSupplier registered
    // above, and they go through addModal instead of addChild.
    app::FormRegistry::addModal<TFPrintMasterCustomer>(u"TFPrintMasterCustomer"_s);
    app::FormRegistry::addModal<TFPrintMasterSupplier>(u"TFPrintMasterSupplier"_s);
}

} // namespace masterdata
