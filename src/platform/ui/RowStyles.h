#pragma once

// Row colours that several grids share.
//
//   grid->setRowStyle(ui::inactiveRows(u"Aktif"_s));

#include "platform/ui/DatasetModel.h"

#include <QString>

namespace ui {

// Rows whose flag `field` holds `inactive` ("N" of a Y/N flag, "Tidak" of a
// Ya/Tidak one: a row no longer in use): pale yellow, red text while
// highlighted. Rows of a dataset without the field keep the grid's colours.
RowStyleRule inactiveRows(const QString &field, const QString &inactive = QStringLiteral("N"));

} // namespace ui
