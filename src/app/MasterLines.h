#pragma once

// The lines pane of a list of documents: the second query shows the lines
// of the document the first one stands on, and follows it row by row.
//
//   void TFBrowseX::openDetail()
//   {
//       const output::ReportConditions s = xLineStatement(m_shown);
//       app::openLinesOf(QMaster, QDetail, s.sql, s.values, {u"TransX"_s, u"NoX"_s});
//   }

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Dataset;
class Query;
} // namespace db

namespace app {

// Reopens `lines` as `sql` with `values`, each of `keys` bound to that field
// of the document `documents` stands on (empty when it stands on none).
// A closed `documents` closes `lines`.
void openLinesOf(db::Dataset &documents, db::Query &lines, const QString &sql, const QVariantMap &values,
                 const QStringList &keys);

} // namespace app
