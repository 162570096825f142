/*
 * Feeds the printed note of one stored issue: open() reads the header joined to its lines for the
 * rows, then the header's value for the labels, and layout() picks the layout through the
 * "Template" row that registerIssuePrint writes. Both queries are bound from the same key, the
 * issue code and the number.
 */
#include "production/IssuePrint.h"

#include "app/SetupTable.h"
#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "production/Issue.h"

using namespace Qt::StringLiterals;

namespace production {

void registerIssuePrint(db::Connection &connection)
{
    app::SetupTable(connection).registerTemplate(kIssueLayout, kIssueLayout + u".rtm"_s);
}

void IssuePrint::open(const QString &number)
{
    const QVariantMap key{{u"code"_s, kIssueCode}, {u"no"_s, number}};
    // The header's columns repeat on each line's row, and TotalAvg is computed by the server,
    // since the table stores no cost total.
    openRows(u"Select a.*, b.itembb, b.kodebrg, b.disc, b.jml, b.hargaAvg, b.namabrg, b.satuan,"
             u" b.Jml*b.HargaAvg as TotalAvg from tr_bbKeluar_m a join tr_bbKeluar_d b"
             u" on b.Transbb=a.Transbb and b.Nobb=a.Nobb"
             u" where a.Transbb=:code and a.Nobb=:no order by b.Itembb"_s,
             key);
    // The value in words is the header's, also when the issue has no line.
    db::Query header(m_connection, u"Select Nilai from tr_bbKeluar_m where Transbb=:code and Nobb=:no"_s);
    header.bind(key);
    header.open();
    const db::Currency nilai = header.isEmpty() ? db::Currency() : header.field(0).asCurrency();

    addCompanyLabels();
    m_data.setParameter(u"Terbilang"_s, app::Terbilang(nilai.toDouble()) + u"Rupiah"_s);
    m_data.setParameter(u"Nilai"_s, nilai.toDouble());
}

report::Layout IssuePrint::layout(const QString &programFolder) const
{
    return app::SetupTable(m_connection).templateLayout(programFolder, kIssueLayout, kIssueLayout);
}

} // namespace production
