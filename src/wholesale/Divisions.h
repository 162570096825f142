#pragma once

// The divisions a branch sells under (its rows of the shared database's
// branch table split by division), as the invoice and the sales order read
// them into their division box.

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace wholesale {

// The statement of the branch's divisions in their order, with `columns`.
QString divisionsSql(const QString &columns);

// The refusal while the divisions cannot be read: names the shared
// database, says `consequence`, then the server's message.
QString divisionsUnreadMessage(const QString &consequence, const QString &serverMessage);

// Fills `box` with `names`, shows it and its `caption` only when there are
// any, and selects `current` (nothing when it is not among them). Returns
// the index selected, -1 for none.
int showDivisions(QComboBox &box, QWidget &caption, const QStringList &names, const QString &current);

} // namespace wholesale
