/*
 * Builds a rule that looks up the flag field for each row it is given and leaves the style at its
 * defaults when the flag does not match.
 */
#include "platform/ui/RowStyles.h"

#include "platform/db/Dataset.h"

namespace ui {

RowStyleRule inactiveRows(const QString &field, const QString &inactive)
{
    return [field, inactive](const db::Dataset &rows, int row) {
        RowStyle style;
        const int flag = rows.fieldIndex(field);
        if (flag >= 0 && db::values::toString(rows.cell(row, flag)) == inactive) {
            // Blue comes first in this number: blue B3, green FF, red FF make a pale yellow.
            style.background = colorFromBgr(0xB3FFFF);
            style.selectedForeground = QColor(Qt::red);
        }
        return style;
    };
}

} // namespace ui
