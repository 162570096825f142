/*
 * Builds the division query and its failure text, and puts the names read with it into a combo
 * box.
 */
#include "wholesale/Divisions.h"

#include "app/Dmodul.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace wholesale {

QString divisionsSql(const QString &columns)
{
    return u"SELECT %1 FROM %2 WHERE PecahDivisi='Ya' AND DatabaseName=DATABASE() ORDER BY UrutDivisi ASC"_s.arg(
        columns, app::Dmodul->sharedTable(u"tm_cabang"_s));
}

QString divisionsUnreadMessage(const QString &consequence, const QString &serverMessage)
{
    return u"Data divisi di database bersama %1 tidak dapat dibaca, %2 ..!\n"_s.arg(app::Dmodul->sharedDatabase,
                                                                                   consequence)
        + serverMessage;
}

int showDivisions(QComboBox &box, QWidget &caption, const QStringList &names, const QString &current)
{
    box.clear();
    box.addItems(names);
    // An empty `current` skips the lookup, and findText gives -1 for a name that is not listed.
    const int index = current.isEmpty() ? -1 : box.findText(current);
    // Set even for -1, since filling an empty combo box selects its first entry by itself.
    box.setCurrentIndex(index);
    box.setVisible(!names.isEmpty());
    caption.setVisible(!names.isEmpty());
    return index;
}

} // namespace wholesale
