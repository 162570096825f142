#pragma once

// Typing into a production document's line grid as its user does: a new line
// with its item code, a cell typed over, a unit chosen in its drop-down.

#include "platform/ui/DbGrid.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QMetaObject>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

template <class Base>
class GridTyping : public Base {
protected:
    using Base::Base;

    // A new line at the end of the grid (Down on its last line) and its item code typed.
    void typeLine(ui::DbGrid *grid, const QString &code)
    {
        grid->view()->setFocus();
        const int rows = grid->model()->rowCount();
        if (rows > 0)
            grid->view()->setCurrentIndex(grid->model()->index(rows - 1, 0));
        QTest::keyClick(grid->view(), rows > 0 ? Qt::Key_Down : Qt::Key_Insert);
        this->settle();
        typeCell(grid, QStringLiteral("KodeBrg"), code);
    }
    // The drop-down of a cell: `text` chosen among what it offers.
    void chooseInCell(ui::DbGrid *grid, const QString &field, const QString &text)
    {
        QTableView *view = grid->view();
        const QModelIndex at = grid->model()->index(grid->currentRow(), grid->model()->columnOf(field));
        view->setCurrentIndex(at);
        view->edit(at);
        auto *box = qobject_cast<QComboBox *>(view->indexWidget(at));
        ASSERT_NE(box, nullptr);
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString() << " not offered";
        box->setCurrentIndex(i);
        QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, box));
        QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, box),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        this->settle();
    }
    void typeCell(ui::DbGrid *grid, const QString &field, const QString &text)
    {
        const QModelIndex cell = grid->model()->index(grid->currentRow(), grid->model()->columnOf(field));
        this->typeInCell(grid->view(), cell, text);
        this->settle();
    }
    QString cell(ui::DbGrid *grid, int row, const QString &field)
    {
        return grid->model()->index(row, grid->model()->columnOf(field)).data().toString();
    }
};
