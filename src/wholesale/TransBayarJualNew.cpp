/*
 * Fits the shared payment form to customers paying wholesale sales. The constructor hands the base
 * class a fixed set of words and control names, and the overrides supply a partner, a payment, a
 * document to pay and its open amount. The choices come from modal lists, while the open amount is
 * read from the database.
 */
#include "wholesale/TransBayarJualNew.h"

#include "masterdata/ListCustomer.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/FieldRows.h"
#include "wholesale/ListBayarJ.h"
#include "wholesale/ListJualGrosir.h"

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

// Static, so the reference given to PaymentForm stays valid after this call returns.
const trade::PaymentFormSide &customerPaymentForm()
{
    static const trade::PaymentFormSide form{
        .side = &trade::customerPayment,
        .objectName = u"FTransBayarJualNew"_s,
        .title = u"Pembayaran Penjualan Grosir"_s,
        .caption = u"Pembayaran Penjualan Grosir"_s,
        .partnerWord = u"Customer"_s,
        .documentWord = u"Penjualan"_s,
        .documentGroup = u"Nota Penjualan"_s,
        .documentNumberWord = u"No JualGrosir"_s,
        .partnerBox = u"dbKodeCust"_s,
        .partnerButton = u"btnKodeCust"_s,
        .numberBox = u"dbNoBayarJ"_s,
        .numberButton = u"btnNoBayarJ"_s,
        .numberCode = u"dbTransBayarJ"_s,
        .dateBox = u"dbTglBayarJ"_s,
        .allocationGrid = u"GridScrBayarJual"_s,
    };
    return form;
}

} // namespace

TFTransBayarJualNew::TFTransBayarJualNew(QWidget *parent) : PaymentForm(customerPaymentForm(), parent) {}

TFTransBayarJualNew::~TFTransBayarJualNew() = default;

trade::PaymentPartner TFTransBayarJualNew::choosePartner()
{
    if (!m_customers)
        m_customers = std::make_unique<masterdata::TFlistCustomer>(this);
    m_customers->AktifSaja = false;
    // The list is made once and reused, so the last code must be cleared; otherwise closing it
    // without a choice could return the previous customer.
    m_customers->KodeCust.clear();
    m_customers->showModal();
    return {m_customers->KodeCust, m_customers->NamaCust, m_customers->Alamat, m_customers->Kota};
}

QString TFTransBayarJualNew::choosePayment()
{
    return ui::pickFrom(&TFlistBayarJ::NoBayarJTerpilih)(this);
}

trade::PaymentForm::ChosenDocument TFTransBayarJualNew::chooseDocument(const QString &partner)
{
    TFlistJualGrosir list(this);
    // Has to be set before showModal. A document with 0.05 open is left out, one with 250 is
    // listed.
    list.KondisiTambahan = u" KodeCust="_s + connection().quote(partner) + u" and sisa > 0.1"_s;
    list.showModal();
    return {list.NoJualTerpilih, list.TransJualTerpilih, list.SisaTerpilih};
}

// The passed amount is ignored; the server function computes it afresh for the number.
db::Currency TFTransBayarJualNew::documentOpenAmount(const QString &number, db::Currency)
{
    db::Query q(connection(), u"SELECT GetSisaJual(:NoJual) Sisa;"_s);
    q.bind(u"NoJual"_s, number);
    q.open();
    return q.field(u"Sisa"_s).asCurrency();
}

} // namespace wholesale
