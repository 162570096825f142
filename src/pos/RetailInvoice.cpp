/*
 * Fills the data of the graphic invoice for one stored sale: first its lines through the shared
 * document print, then the company's name and city, and last the amounts worked out from the
 * header.
 */
#include "pos/RetailInvoice.h"

#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

using namespace Qt::StringLiterals;

namespace pos {

const QString RetailInvoice::kLayout = u"LapInvoiceRetail"_s;

RetailInvoice::RetailInvoice(db::Connection &connection) : output::StoredDocumentPrint(connection, kLayout) {}

void RetailInvoice::open(const QString &transRetail, const QString &noJualR)
{
    openSaleLines(u"tr_jualr_m"_s, u"tr_jualr_d"_s, u"TransRetail"_s, u"NoJualR"_s, transRetail, noJualR);

    db::Query company(m_connection, u"select NmNeraca, KotaTdTgn from mKonfigurasi where idKonfigurasi=1"_s);
    company.open();
    // Without a configuration row both parameters are still set, as empty texts, so the layout
    // finds them in either case.
    m_data.setParameter(u"NamaPerusahaan"_s, company.isEmpty() ? QString() : company.field(u"NmNeraca"_s).asString());
    m_data.setParameter(u"KotaTdTgn"_s, company.isEmpty() ? QString() : company.field(u"KotaTdTgn"_s).asString());

    const db::Currency nilai = amount(u"Nilai"_s);
    const db::Currency tunai = amount(u"BayarTunai"_s);
    const auto money = [](db::Currency amount) { return report::formatValue(QVariant::fromValue(amount), u"#,##0"_s); };
    m_data.setParameter(u"Bayar"_s, money(tunai));
    // The change is not read from the sale but worked out here: 100,000 in cash for a sale of
    // 87,500 gives 12,500.
    m_data.setParameter(u"Kembali"_s, money(tunai - nilai));
    m_data.setParameter(u"Terbilang"_s, app::Terbilang(nilai.toDouble()) + u"Rupiah"_s);
}

} // namespace pos
