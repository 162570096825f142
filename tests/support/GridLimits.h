#pragma once

// The text cells a user types into hold no more than their table's columns:
// each of `fields` is an editable column of the grid, limited to the width
// the server gives that column of `table`.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace testsupport {

inline void expectGridLimitedTo(db::Connection &connection, const ui::DbGrid &grid, const QString &table,
                                const QStringList &fields)
{
    using namespace Qt::StringLiterals;
    for (const QString &field : fields) {
        SCOPED_TRACE((table + u'.' + field).toStdString());
        const auto column = std::find_if(grid.columns().begin(), grid.columns().end(), [&](const ui::Column &c) {
            return c.field.compare(field, Qt::CaseInsensitive) == 0;
        });
        ASSERT_NE(column, grid.columns().end());
        EXPECT_TRUE(column->canEdit);
        db::Query q(connection, u"SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA ="
                                " DATABASE() AND TABLE_NAME = :t AND COLUMN_NAME = :c"_s);
        q.bind(u"t"_s, table);
        q.bind(u"c"_s, field);
        q.open();
        ASSERT_FALSE(q.isEmpty());
        EXPECT_EQ(grid.sizeLimit(field), int(q.field(0).asInteger()));
    }
}

} // namespace testsupport
