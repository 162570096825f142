/*
 * Makes the purchasing and payables windows known to app::FormRegistry, so that a caller can ask
 * for one by name without including its class. Each entry pairs a form class with a text that
 * repeats the class name, and goes in through addChild or addModal. The includes above supply the
 * complete class types the template calls need.
 */
#include "purchasing/Register.h"

#include "app/FormRegistry.h"
#include "purchasing/KartuHutang.h"
#include "purchasing/LapBayarBeli.h"
#include "purchasing/LapBeli.h"
#include "purchasing/LapPO.h"
#include "purchasing/LapReturBeli.h"
#include "purchasing/PosisiHutang.h"
#include "purchasing/TransBayarBeliNew.h"
#include "purchasing/TransBeli.h"
#include "purchasing/TransPurchaseOrder.h"
#include "purchasing/TransReturBeli.h"
#include "purchasing/UmurHutang.h"

using namespace Qt::StringLiterals;

namespace purchasing {

void registerForms()
{
    // Nothing in the compiler ties the text to the class: after a rename the old text still
    // compiles, so change both together, along with whoever asks for that name.
    app::FormRegistry::addChild<TFBrowsePembayaranPembelian>(u"TFBrowsePembayaranPembelian"_s);
    app::FormRegistry::addChild<TFLapReturBeli>(u"TFLapReturBeli"_s);
    app::FormRegistry::addChild<TFTransBeli>(u"TFTransBeli"_s);
    app::FormRegistry::addChild<TFTransPurchaseOrder>(u"TFTransPurchaseOrder"_s);
    // Payables reports; the positions' double click opens the card.
    app::FormRegistry::addModal<TFPrintKartuHutang>(u"TFPrintKartuHutang"_s);
    app::FormRegistry::addModal<TFPrintPosisiHutang>(u"TFPrintPosisiHutang"_s);
    app::FormRegistry::addChild<TfPrintPosisiHutangPeriode>(u"TfPrintPosisiHutangPeriode"_s);
    app::FormRegistry::addChild<TFUmurHutang>(u"TFUmurHutang"_s);
    app::FormRegistry::addChild<TFTransBayarBeliNew>(u"TFTransBayarBeliNew"_s);
    app::FormRegistry::addChild<TFTransReturBeli>(u"TFTransReturBeli"_s);
    app::FormRegistry::addChild<TFBrowsePembelian>(u"TFBrowsePembelian"_s);
    app::FormRegistry::addChild<TfLapPO>(u"TfLapPO"_s);
    app::FormRegistry::addChild<TfLapPONota>(u"TfLapPONota"_s);
}

} // namespace purchasing
