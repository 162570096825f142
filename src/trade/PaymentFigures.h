#pragma once

// The figures a sale's payment dialog keeps in its working record, read into
// the dialog's payment struct (Pembayaran, PembayaranGrosir: the same
// members) by name.

#include "platform/db/Table.h"

namespace trade {

template <class P>
const db::Mapping<P> &paymentFigures()
{
    using namespace Qt::StringLiterals;
    static const db::Mapping<P> m({
        {u"SubTotal"_s, &P::subTotal},
        {u"DiscRp"_s, &P::discRp},
        {u"Tambahan"_s, &P::tambahan},
        {u"Ppn"_s, &P::ppn},
        {u"BayarTunai"_s, &P::bayarTunai},
        {u"BayarVoucher"_s, &P::bayarVoucher},
        {u"BayarCard"_s, &P::bayarCard},
    });
    return m;
}

} // namespace trade
