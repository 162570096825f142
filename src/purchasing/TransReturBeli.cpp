/*
 * Sets up the shared trade::ReturnForm for the supplier side: one constant description supplies
 * its captions, control names and messages, and two overrides let the user pick the purchase being
 * returned or an existing return. Both overrides run a modal list and hand back whatever it left
 * in its result field, and the remaining behaviour is inherited.
 */
#include "purchasing/TransReturBeli.h"

#include "purchasing/ListPembelian.h"
#include "purchasing/ListReturBeli.h"
#include "purchasing/PurchaseReturnScript.h"

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

const trade::ReturnFormSide &supplierReturnForm()
{
    // Built on the first call and kept until the program ends, so the reference handed to the base
    // form stays valid for every form opened.
    static const trade::ReturnFormSide form{
        .side = &supplierReturn,
        .objectName = u"FTransReturBeli"_s,
        .title = u"Transaksi Retur Pembelian"_s,
        .documentWord = u"Pembelian"_s,
        .itemWord = u"Beli"_s,
        .partnerGroup = u"Supplier"_s,
        .sourceCaption = u"No. Pembelian"_s,
        .partnerBox = u"dbKodeSupp"_s,
        .partnerNameBox = u"dbNamaSupp"_s,
        .numberBox = u"dbNoRetB"_s,
        .numberButton = u"btnNoRetB"_s,
        .numberCode = u"dbTransRetB"_s,
        .sourceBox = u"dbNoBeli"_s,
        .sourceButton = u"btnNoBeli"_s,
        .sourceCode = u"dbTransBeli"_s,
        .emptyLines = u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s,
        .emptyLinesAsWarning = true,
        .supplier = true,
    };
    return form;
}

} // namespace

TFTransReturBeli::TFTransReturBeli(QWidget *parent) : trade::ReturnForm(supplierReturnForm(), parent) {}

QString TFTransReturBeli::chooseSource()
{
    TFlistPembelian list(this);
    // Has to be set before showModal(), which returns after the user has already chosen.
    list.HanyaSisa = true;
    list.showModal();
    return list.NoBeliTerpilih;
}

QString TFTransReturBeli::chooseReturn()
{
    TFListReturBeli list(this);
    list.showModal();
    return list.NoRetBTerpilih;
}

} // namespace purchasing
