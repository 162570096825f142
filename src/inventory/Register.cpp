/*
 * Enters the stock forms in the application's form registry, each under a name equal to its class
 * name. The template argument gives the class and the string gives the name; the method called
 * decides whether the form is a modal window or a child.
 */
#include "inventory/Register.h"

#include "app/FormRegistry.h"
#include "inventory/AnalisaMutasiForm.h"
#include "inventory/BarangRusak.h"
#include "inventory/BrowseMutasiGD.h"
#include "inventory/KoreksiStock.h"
#include "inventory/LapKoreksi.h"
#include "inventory/LapUmurBarang.h"
#include "inventory/OpnameAwal.h"
#include "inventory/PersediaanAwal.h"
#include "inventory/PindahGudang2.h"
#include "inventory/PrintKartuSO.h"
#include "inventory/PrintKartuStock.h"
#include "inventory/PrintKartuStockBaru.h"
#include "inventory/PrintKartuStockHargaAVG.h"
#include "inventory/PrintPosisiStock.h"

using namespace Qt::StringLiterals;

namespace inventory {

// A new form needs its header included above and one line here.
void registerForms()
{
    // The stock reports open modally from the menu.
    app::FormRegistry::addModalWindow<TFPrintKartuSO>(u"TFPrintKartuSO"_s);
    app::FormRegistry::addModalWindow<TFPrintKartuStock>(u"TFPrintKartuStock"_s);
    app::FormRegistry::addModalWindow<TFPrintKartuStockBaru>(u"TFPrintKartuStockBaru"_s);
    app::FormRegistry::addModalWindow<TFPrintKartuStockHargaAVG>(u"TFPrintKartuStockHargaAVG"_s);
    app::FormRegistry::addModalWindow<TFPrintPosisiStock>(u"TFPrintPosisiStock"_s);
    // From here on the forms are registered as children, unlike the modal windows above.
    app::FormRegistry::addChild<TFBarangRusak>(u"TFBarangRusak"_s);
    app::FormRegistry::addChild<TFBrowseMutasiGD>(u"TFBrowseMutasiGD"_s);
    app::FormRegistry::addChild<TFKoreksiStock>(u"TFKoreksiStock"_s);
    app::FormRegistry::addChild<TFPindahGudang2>(u"TFPindahGudang2"_s);
    // The lower-case "f" belongs to the class name as well, so the string keeps it.
    app::FormRegistry::addChild<TfLapKoreksi>(u"TfLapKoreksi"_s);

    // Opening stock and the stock take.
    app::FormRegistry::addChild<TFOpnameAwal>(u"TFOpnameAwal"_s);
    app::FormRegistry::addChild<TFPersediaanAwal>(u"TFPersediaanAwal"_s);
    app::FormRegistry::addChild<TfLapUmurBarang>(u"TfLapUmurBarang"_s);
    app::FormRegistry::addChild<TFAnalisaMutasi>(u"TFAnalisaMutasi"_s);
}

} // namespace inventory
