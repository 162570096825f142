/*
 * Sets up the shared return form for goods that customers send back. One settings object gives the
 * base class its captions and widget names, and the two overrides let the user pick a number from
 * a modal list.
 */
#include "wholesale/TransReturJual.h"

#include "platform/ui/FieldRows.h"
#include "wholesale/ListJualGrosir.h"
#include "wholesale/ListReturJual.h"

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

const trade::ReturnFormSide &customerReturnForm()
{
    // Built once at first use and kept until the program ends, so the reference returned stays
    // valid for each form opened.
    static const trade::ReturnFormSide form{
        .side = &trade::customerReturn,
        .objectName = u"FTransReturJual"_s,
        .title = u"Transaksi Retur Penjualan Grosir"_s,
        .documentWord = u"Penjualan"_s,
        .itemWord = u"Jual"_s,
        .partnerGroup = u"Customer"_s,
        .sourceCaption = u"No. Jual"_s,
        .partnerBox = u"dbKodeCust"_s,
        .partnerNameBox = u"dbNamaCust"_s,
        .numberBox = u"dbNoRetJ"_s,
        .numberButton = u"btnNoRetJ"_s,
        .numberCode = u"dbTransRetJ"_s,
        .sourceBox = u"dbNoJual"_s,
        .sourceButton = u"btnNoJual"_s,
        .sourceCode = u"dbTransJual"_s,
        .emptyLines = u"Rincian barang belum diisi!"_s,
    };
    return form;
}

} // namespace

TFTransReturJual::TFTransReturJual(QWidget *parent) : ReturnForm(customerReturnForm(), parent) {}

QString TFTransReturJual::chooseSource()
{
    TFlistJualGrosir list(this);
    // Has to be set before showModal, which returns after the list is closed.
    list.HanyaSisa = true;
    list.showModal();
    return list.NoJualTerpilih;
}

QString TFTransReturJual::chooseReturn()
{
    return ui::pickFrom(&TFListReturJual::NoRetJTerpilih)(this);
}

} // namespace wholesale
