/*
 * Rebinds and reopens a lines query for the document row that is current now.
 */
#include "app/MasterLines.h"

#include "platform/db/Query.h"

namespace app {

void openLinesOf(db::Dataset &documents, db::Query &lines, const QString &sql, const QVariantMap &values,
                 const QStringList &keys)
{
    if (!documents.isActive()) {
        lines.close();
        return;
    }
    lines.close();
    lines.setSql(sql);
    lines.bind(values);
    const bool any = documents.recNo() >= 0 && !documents.isEmpty();
    // Without a current document each key is still bound, to an empty string, so no key parameter
    // keeps an old value.
    for (const QString &key : keys)
        lines.bind(key, any ? documents.field(key).asString() : QString());
    lines.open();
}

} // namespace app
