#include "main/ProgramForms.h"

#include "masterdata/ListBarang.h"
#include "masterdata/Register.h"
#include "output/Barcode.h"

namespace program {

void registerProgramForms()
{
    output::registerBarcodeForms();
    masterdata::registerForms();
    output::TFBarcode::setItemPicker([](QWidget *owner) {
        masterdata::TFlistBarang list(owner);
        list.showModal();
        return list.KodeBrg;
    });
}

} // namespace program
