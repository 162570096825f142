#include "production/IssuePrint.h"

#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/ui/Clock.h"
#include "production/Issue.h"


using namespace Qt::StringLiterals;

namespace production {

void registerIssuePrint(db::Connection &connection)
{
    app::SetupTable(connection).registerTemplate(kIssueLayout, kIssueLayout + u".rtm"_s);
}

IssuePrint::IssuePrint(db::Connection &connection) : m_connection(connection), m_rows(connection) {}

void IssuePrint::open(const QString &number)
{
    m_rows.setSql(u"Select a.*, b.itembb, b.kodebrg, b.disc, b.jml, b.hargaAvg, b.namabrg, b.satuan,"
                  u" b.Jml*b.HargaAvg as TotalAvg from tr_bbKeluar_m a join tr_bbKeluar_d b"
                  u" on b.Transbb=a.Transbb and b.Nobb=a.Nobb"
                  u" where a.Transbb=:code and a.Nobb=:no order by b.Itembb"_s);
    m_rows.bind(u"code"_s, kIssueCode);
    m_rows.bind(u"no"_s, number);
    m_rows.open();
    // The value in words is the header's, also when the issue has no line.
    db::Query header(m_connection, u"Select Nilai from tr_bbKeluar_m where Transbb=:code and Nobb=:no"_s);
    header.bind(u"code"_s, kIssueCode);
    header.bind(u"no"_s, number);
    header.open();
    const db::Currency nilai = header.isEmpty() ? db::Currency() : header.field(0).asCurrency();

    m_data = report::Data();
    m_data.setPipeline(u"main"_s, m_rows);
    m_data.setPrintTime(ui::Clock::now());
    const app::MainFields &f = app::mainFields();
    m_data.setParameter(u"NamaPerusahaan"_s, f.NamaPerusahaan.leftJustified(50));
    m_data.setParameter(u"AlamatPerusahaan"_s, f.AlamatPerusahaan.leftJustified(50));
    m_data.setParameter(u"Terbilang"_s, app::Terbilang(nilai.toDouble()) + u"Rupiah"_s);
    m_data.setParameter(u"Nilai"_s, nilai.toDouble());
}

report::Layout IssuePrint::layout(const QString &programFolder) const
{
    return app::SetupTable(m_connection).templateLayout(programFolder, kIssueLayout, kIssueLayout);
}

} // namespace production
