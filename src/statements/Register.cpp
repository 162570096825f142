/*
 * Ties each window class named here to the text key that app::FormRegistry holds it under, the key
 * being the class name letter for letter.
 */
#include "statements/Register.h"

#include "app/FormRegistry.h"
#include "statements/BukuBesarFilter.h"
#include "statements/LapKomparatif.h"
#include "statements/PrintJurnal.h"
#include "statements/RekapBukuBesar.h"
#include "statements/ConsolidationForms.h"
#include "statements/Statements.h"

using namespace Qt::StringLiterals;

namespace statements {

// The compiler does not check a key against its class, so when a class is renamed its key here has
// to be changed by hand.
void registerForms()
{
    app::FormRegistry::addModalWindow<TFPrintNeraca>(u"TFPrintNeraca"_s);
    app::FormRegistry::addModalWindow<TFPrintRugiLaba>(u"TFPrintRugiLaba"_s);
    app::FormRegistry::addModalWindow<TFPrintRincianNeraca>(u"TFPrintRincianNeraca"_s);
    app::FormRegistry::addModalWindow<TFPrintRinRugiLaba>(u"TFPrintRinRugiLaba"_s);
    app::FormRegistry::addModalWindow<TFPrintRinRugiLabaBulanan>(u"TFPrintRinRugiLabaBulanan"_s);
    app::FormRegistry::addChild<TFFormatRugiLaba>(u"TFFormatRugiLaba"_s);
    app::FormRegistry::addModalWindow<TFPrintRekapBukuBesar>(u"TFPrintRekapBukuBesar"_s);
    app::FormRegistry::addChild<TFPrintBukuBesarFilter>(u"TFPrintBukuBesarFilter"_s);
    app::FormRegistry::addModalWindow<TFPrintJurnal>(u"TFPrintJurnal"_s);
    app::FormRegistry::addModalWindow<TFLapNeracaKomp>(u"TFLapNeracaKomp"_s);
    app::FormRegistry::addModalWindow<TFLapBebanKomp>(u"TFLapBebanKomp"_s);
    // The consolidation windows register in a function of their own, which runs only because it is
    // called here.
    registerConsolidationForms();
}

} // namespace statements
