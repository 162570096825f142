/*
 * Computes each answer afresh from the main window's fields or the data module, so a changed date,
 * folder or mode counts from the next call. An unset date falls back to the clock, an unset folder
 * to Qt's.
 */
#include "app/Context.h"

#include "app/Dmodul.h"
#include "platform/ui/Clock.h"

#include <QCoreApplication>
#include <QDir>

namespace app {

QDate workDate()
{
    const QDate chosen = mainFields().TglKerja;
    return chosen.isValid() ? chosen : ui::Clock::today();
}

QString programFolder()
{
    const QString folder = mainFields().programFolder;
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

QString runFolder()
{
    const QString folder = mainFields().PathAplikasi;
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

bool isSuperUser()
{
    return Dmodul && Dmodul->SuperUser == QLatin1String("Y");
}

bool isEditMode()
{
    return mainFields().StatusForm == QLatin1String("Edit");
}

} // namespace app
