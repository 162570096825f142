/*
 * Registers the forms of the subsystems and then connects subsystems that do not include one
 * another, by handing one area's list or opener to another as a callback. main() runs this on a
 * separate thread that starts before the application object is made, so a step added here must not
 * create a widget. The callbacks build their forms only when they are called.
 */
#include "main/ProgramForms.h"

#include "admin/LapApprovalPiutang.h"
#include "admin/Register.h"
#include "assets/Register.h"
#include "app/PasswordApproval.h"
#include "interbranch/Picks.h"
#include "interbranch/Register.h"
#include "inventory/PrintKartuStockHargaAVG.h"
#include "inventory/Register.h"
#include "ledger/Register.h"
#include "kits/Register.h"
#include "production/Register.h"
#include "masterdata/ListBarang.h"
#include "masterdata/Register.h"
#include "output/Barcode.h"
#include "pos/AnalisaRugiLabaRetail.h"
#include "pos/Register.h"
#include "purchasing/ListPembelian.h"
#include "purchasing/Register.h"
#include "statements/Register.h"
#include "wholesale/ListJualGrosir.h"
#include "wholesale/Register.h"

namespace program {

void registerProgramForms()
{
    admin::registerForms();
    app::registerApprovalForms();
    output::registerBarcodeForms();
    masterdata::registerForms();
    ledger::registerForms();
    pos::registerForms();
    wholesale::registerForms();
    purchasing::registerForms();
    inventory::registerForms();
    statements::registerForms();
    interbranch::registerForms();
    assets::registerForms();
    kits::registerForms();
    production::registerForms();
    // The list lives only for this call, and its KodeBrg is returned by value once showModal() is
    // back, without looking at how the list was closed.
    output::TFBarcode::setItemPicker([](QWidget *owner) {
        masterdata::TFlistBarang list(owner);
        list.showModal();
        return list.KodeBrg;
    });
    admin::TfLapApprovalPiutang::setCardOpener(wholesale::openReceivablesCard);
    // Both pick functions give access to a stored callback that is assigned here; the member
    // pointer names the field of the list that carries the chosen number.
    interbranch::invoicePick() = ui::pickFrom(&wholesale::TFlistJualGrosir::NoJualTerpilih);
    interbranch::purchasePick() = ui::pickFrom(&purchasing::TFlistPembelian::NoBeliTerpilih);
    pos::TFAnalisaRugiLabaRetail::setStockCardOpener(inventory::TFPrintKartuStockHargaAVG::showFor);
}

} // namespace program
