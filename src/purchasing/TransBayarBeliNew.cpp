/*
 * Supplies the supplier-specific parts of the shared payment form: its texts and widget names, and
 * the lists for picking a supplier, a payment and an open purchase. The base class receives the
 * description at construction and calls the overrides when it needs a choice or a refusal.
 */
#include "purchasing/TransBayarBeliNew.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/ListSupplier.h"
#include "platform/db/Connection.h"
#include "purchasing/ListBayarB.h"
#include "purchasing/ListPembelian.h"
#include "purchasing/SupplierPaymentScript.h"

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

const trade::PaymentFormSide &supplierPaymentForm()
{
    // A static, so the reference handed to the base class stays valid for as long as any form
    // lives.
    static const trade::PaymentFormSide form{
        .side = &supplierPayment,
        .objectName = u"FTransBayarBeliNew"_s,
        .title = u"Pembayaran Penbelian Grosir"_s,
        .caption = u"Pembayaran Pembelian"_s,
        .partnerWord = u"Supplier"_s,
        .documentWord = u"Pembelian"_s,
        .documentGroup = u"Nota Penbelian"_s,
        .documentNumberWord = u"No Beli"_s,
        .partnerBox = u"dbKodeSupp"_s,
        .partnerButton = u"btnKodeSupp"_s,
        .numberBox = u"dbNoBayarB"_s,
        .numberButton = u"btnNoBayarB"_s,
        .numberCode = u"dbTransBayarB"_s,
        .dateBox = u"dbTglBayarB"_s,
        .allocationGrid = u"GridScrBayarBeli"_s,
        .floorCheck = true,
        .activePartnersOnly = true,
    };
    return form;
}

} // namespace

TFTransBayarBeliNew::TFTransBayarBeliNew(QWidget *parent) : trade::PaymentForm(supplierPaymentForm(), parent) {}

trade::PaymentPartner TFTransBayarBeliNew::choosePartner()
{
    masterdata::TFlistSupplier list(this);
    list.AktifSaja = true;
    list.showModal();
    // A closed list without a choice returns an empty partner.
    if (!list.Dipilih)
        return {};
    return {list.KodeSupp, list.NamaSupp, list.Alamat, list.Kota};
}

QString TFTransBayarBeliNew::choosePayment()
{
    TFlistBayarB list(this);
    list.showModal();
    return list.NoBayarBTerpilih;
}

trade::PaymentForm::ChosenDocument TFTransBayarBeliNew::chooseDocument(const QString &partner)
{
    TFlistPembelian list(this);
    // The condition is pasted into SQL text, hence quote for the supplier code. Purchases with 1
    // or less still open are not offered: 1.00 is left out, 1.50 is listed.
    list.KondisiTambahan = u" kodesupp="_s + connection().quote(partner) + u" and IFNULL(sisa,0) > 1"_s;
    list.showModal();
    return {list.NoBeliTerpilih, list.PembelianTerpilih.TransBeli, list.PembelianTerpilih.Sisa};
}

QString TFTransBayarBeliNew::documentRefusal(const QString &number)
{
    return warehouseRefusal(connection(), number, app::mainFields().KodeGD);
}

} // namespace purchasing
