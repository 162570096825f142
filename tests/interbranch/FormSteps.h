#pragma once

// Steps the inter-branch form tests share.

#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"

#include "support/FormTest.h"

#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

namespace interbranchtest {

// A cell of the current line typed as the grid's editor writes it; false when refused.
inline bool setCell(ui::DbGrid *grid, const QString &field, const QVariant &v, int role = Qt::EditRole)
{
    ui::DatasetModel *model = grid->model();
    const int c = model->columnOf(field);
    EXPECT_GE(c, 0) << field.toStdString();
    return model->setData(model->index(grid->dataset()->recNo(), c), v, role);
}

// The texts of the messages shown so far.
inline QStringList textsOf(const QList<testsupport::ShownMessage> &messages)
{
    QStringList texts;
    for (const testsupport::ShownMessage &m : messages)
        texts << m.text;
    return texts;
}

} // namespace interbranchtest
