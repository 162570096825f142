#include "statements/Register.h"

#include "app/FormRegistry.h"
#include "statements/ConsolidationForms.h"
#include "statements/Statements.h"

using namespace Qt::StringLiterals;

namespace statements {

void registerForms()
{
    app::FormRegistry::addModalWindow<TFPrintNeraca>(u"TFPrintNeraca"_s);
    app::FormRegistry::addModalWindow<TFPrintRugiLaba>(u"TFPrintRugiLaba"_s);
    app::FormRegistry::addModalWindow<TFPrintRincianNeraca>(u"TFPrintRincianNeraca"_s);
    app::FormRegistry::addModalWindow<TFPrintRinRugiLaba>(u"TFPrintRinRugiLaba"_s);
    app::FormRegistry::addModalWindow<TFPrintRinRugiLabaBulanan>(u"TFPrintRinRugiLabaBulanan"_s);
    app::FormRegistry::addChild<TFFormatRugiLaba>(u"TFFormatRugiLaba"_s);
    registerConsolidationForms();
}

} // namespace statements
