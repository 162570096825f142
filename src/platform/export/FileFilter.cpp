/*
 * Builds Qt file dialog filters from pipe-separated caption and pattern pairs.
 */
#include "platform/export/FileFilter.h"

#include <QStringList>

namespace dataexport {

QString qtFileFilter(const QString &pipeFilter, int preselected)
{
    const QStringList parts = pipeFilter.split(u'|');
    QStringList entries;
    // Pieces are taken in pairs; a last caption without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        entries << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns);
    }
    // Index 0, a negative one or one past the end leaves the order unchanged.
    if (preselected > 0 && preselected < entries.size())
        entries.move(preselected, 0);
    return entries.join(QStringLiteral(";;"));
}

QString importFileFilter()
{
    // Entry 2 is the one with both workbook kinds.
    return qtFileFilter(QStringLiteral("Excel 97 Files|*.xls|Excel 2007 Files|*.xlsx|"
                                       "Excel 97 - 2007 Files|*.xls;*.xlsx|CSV Files|*.csv"),
                        2);
}

} // namespace dataexport
