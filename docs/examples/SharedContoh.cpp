/*
 * Reads one setting from the current database's row in a shared table.
 */
#include "SharedContoh.h"

#include "app/Dmodul.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace contoh {

bool branchSplitsDivisions()
{
    const QString sql = u"SELECT PecahDivisi FROM %1 WHERE DatabaseName = DATABASE()"_s
                            .arg(app::Dmodul->sharedTable(u"tm_cabang"_s));   // `dbmutasicabang`.tm_cabang
    db::Query q(app::Dmodul->dbMydac, sql);
    q.open();
    // No row means false; the empty check comes first because field() reads a row.
    return !q.isEmpty() && q.field(u"PecahDivisi"_s).asString() == u"Ya";
}

} // namespace contoh
