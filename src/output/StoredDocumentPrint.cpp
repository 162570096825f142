/*
 * Reads a stored document's rows and finds the layout to print them with. A derived print hands
 * over its layout name, then opens its rows through openRows or openSaleLines, which amount reads
 * from. The layout lookups use just the connection and the name, so they do not depend on the
 * rows.
 */
#include "output/StoredDocumentPrint.h"

#include "app/SetupTable.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace output {

StoredDocumentPrint::StoredDocumentPrint(db::Connection &connection, QString layoutName)
    : DocumentNote(connection), m_layoutName(std::move(layoutName))
{
}

report::Layout StoredDocumentPrint::layout(const QString &programFolder) const
{
    return app::SetupTable(m_connection).templateLayout(programFolder, m_layoutName, m_layoutName);
}

QString StoredDocumentPrint::layoutPath(const QString &programFolder) const
{
    // Folder and file fall back separately: with both empty, a layout named Nota gives
    // Report/Nota.rtm under the program folder.
    const app::SetupTable::Setting s = app::SetupTable(m_connection).callsetup(app::SetupTable::kTemplate, m_layoutName);
    const QString folder = s.text.isEmpty() ? u"Report"_s : s.text;
    const QString file = s.remark.isEmpty() ? m_layoutName + u".rtm"_s : s.remark;
    return programFolder + u'/' + folder + u'/' + file;
}

void StoredDocumentPrint::openRows(const QString &sql, const QString &code, const QString &number)
{
    DocumentNote::openRows(sql, {{u"code"_s, code}, {u"number"_s, number}});
}

void StoredDocumentPrint::openSaleLines(const QString &master, const QString &detail, const QString &codeColumn,
                                        const QString &numberColumn, const QString &code, const QString &number)
{
    // The discount is per unit: 3 at 10000 less 500 each total 28500. The inner join gives no row
    // for a header without lines.
    openRows(u"Select a.*, b.kodebrg, b.disc, b.jml, b.harga, b.namabrg, b.satuan, Jml*(Harga-Disc) as Total"
             u" from %1 a join %2 b on b.%3=a.%3 and b.%4=a.%4"
             u" where a.%3=:code and a.%4=:number order by b.ItemJual"_s.arg(master, detail, codeColumn, numberColumn),
             code, number);
}

db::Currency StoredDocumentPrint::amount(const QString &field)
{
    return m_rows.isEmpty() ? db::Currency() : m_rows.field(field).asCurrency();
}

} // namespace output
