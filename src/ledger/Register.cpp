/*
 * Ties the ledger's form classes to the names the application opens them by. Each entry pairs a
 * class with its own name as text and picks one of two kinds, child or modal window.
 */
#include "ledger/Register.h"

#include "app/FormRegistry.h"
#include "ledger/JournalForm.h"
#include "ledger/JournalRebuild.h"
#include "ledger/Perkiraan.h"
#include "ledger/PostingPeriod.h"
#include "ledger/PrintPerkiraan.h"
#include "ledger/ProsesPosting.h"
#include "ledger/TaxBatch.h"
#include "ledger/ValidasiJurnal.h"
#include "ledger/YearEnd.h"

using namespace Qt::StringLiterals;

namespace ledger {

void registerForms()
{
    // The name is plain text that the compiler does not compare with the class, so renaming a
    // class means changing both. Case counts as well: TfProsesPajak is spelled with a small f.
    app::FormRegistry::addChild<TFPerkiraan>(u"TFPerkiraan"_s);
    app::FormRegistry::addModal<TFPrintPerkiraan>(u"TFPrintPerkiraan"_s);
    app::FormRegistry::addChild<TFJurnalUmumEdit>(u"TFJurnalUmumEdit"_s);
    app::FormRegistry::addChild<TFJurnalBKM>(u"TFJurnalBKM"_s);
    app::FormRegistry::addChild<TFJurnalBKK>(u"TFJurnalBKK"_s);
    app::FormRegistry::addChild<TFJurnalBBM>(u"TFJurnalBBM"_s);
    app::FormRegistry::addChild<TFJurnalBBK>(u"TFJurnalBBK"_s);
    app::FormRegistry::addChild<TFValidasiJurnal>(u"TFValidasiJurnal"_s);
    app::FormRegistry::addChild<TFKoreksiValidasiJurnal>(u"TFKoreksiValidasiJurnal"_s);
    app::FormRegistry::addChild<TFProsesPosting>(u"TFProsesPosting"_s);
    app::FormRegistry::addChild<TFPostingTrans>(u"TFPostingTrans"_s);
    app::FormRegistry::addModal<TFProsesAkhirtahun>(u"TFProsesAkhirtahun"_s);
    app::FormRegistry::addChild<TFUpdateAutoJurnal>(u"TFUpdateAutoJurnal"_s);
    app::FormRegistry::addChild<TfProsesPajak>(u"TfProsesPajak"_s);
}

} // namespace ledger
