#include "pos/RetailInvoice.h"

#include "app/SetupTable.h"
#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/report/Format.h"
#include "platform/report/LayoutFile.h"
#include "platform/ui/Clock.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace pos {

const QString RetailInvoice::kLayout = u"LapInvoiceRetail"_s;

RetailInvoice::RetailInvoice(db::Connection &connection) : m_connection(connection), m_rows(connection) {}

void RetailInvoice::open(const QString &transRetail, const QString &noJualR)
{
    m_rows.setSql(u"Select a.*,b.kodebrg,b.disc,b.jml,b.harga,b.namabrg,b.satuan,Jml*(Harga-Disc) as Total"
                  u" from tr_jualr_m a,tr_jualr_d b where a.nojualr=b.nojualr and a.TransRetail=b.TransRetail"
                  u" and a.TransRetail=:trans and a.NoJualR=:nomor order by b.ItemJual"_s);
    m_rows.bind(u"trans"_s, transRetail);
    m_rows.bind(u"nomor"_s, noJualR);
    m_rows.open();
    m_data = report::Data();
    m_data.setPipeline(u"main"_s, m_rows);
    m_data.setPrintTime(ui::Clock::now());

    db::Query company(m_connection, u"select NmNeraca, KotaTdTgn from mKonfigurasi where idKonfigurasi=1"_s);
    company.open();
    m_data.setParameter(u"NamaPerusahaan"_s, company.isEmpty() ? QString() : company.field(u"NmNeraca"_s).asString());
    m_data.setParameter(u"KotaTdTgn"_s, company.isEmpty() ? QString() : company.field(u"KotaTdTgn"_s).asString());

    const db::Currency nilai = m_rows.isEmpty() ? db::Currency() : m_rows.field(u"Nilai"_s).asCurrency();
    const db::Currency tunai = m_rows.isEmpty() ? db::Currency() : m_rows.field(u"BayarTunai"_s).asCurrency();
    const auto money = [](db::Currency amount) { return report::formatValue(QVariant::fromValue(amount), u"#,##0"_s); };
    m_data.setParameter(u"Bayar"_s, money(tunai));
    m_data.setParameter(u"Kembali"_s, money(tunai - nilai));
    m_data.setParameter(u"Terbilang"_s, app::Terbilang(nilai.toDouble()) + u"Rupiah"_s);
}

report::Layout RetailInvoice::layout(const QString &programFolder) const
{
    return app::SetupTable(m_connection).templateLayout(programFolder, kLayout, kLayout);
}

QString RetailInvoice::layoutPath(const QString &programFolder) const
{
    const app::SetupTable::Setting s = app::SetupTable(m_connection).callsetup(app::SetupTable::kTemplate, kLayout);
    const QString folder = s.text.isEmpty() ? u"Report"_s : s.text;
    const QString file = s.remark.isEmpty() ? kLayout + u".rtm"_s : s.remark;
    return programFolder + u'/' + folder + u'/' + file;
}

} // namespace pos
