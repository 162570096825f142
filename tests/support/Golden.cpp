/*
 * Either checks a test's bytes against a stored file or, in update mode, records them as that
 * file.
 */
#include "support/Golden.h"

#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace testsupport {

void expectGolden(const QString &folder, const QString &name, const QByteArray &actual, const GoldenDiff &diff)
{
    const QString path = sourcePath(folder) + name;
    // Only the presence of the variable counts, so even VELMORA_UPDATE_GOLDEN=0 rewrites the file.
    if (qEnvironmentVariableIsSet("VELMORA_UPDATE_GOLDEN")) {
        // Opening for writing creates a missing file but not its directory.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(actual);
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no golden file " << path.toStdString() << " (VELMORA_UPDATE_GOLDEN=1 writes it)";
        return;
    }
    const QByteArray expected = f.readAll();
    if (expected == actual)
        return;
    // An empty diff function tests false, which selects the plain text form.
    ADD_FAILURE() << name.toStdString() << " differs\n"
                  << (diff ? diff(expected, actual)
                           : "expected:\n" + expected.toStdString() + "\nactual:\n" + actual.toStdString());
}

} // namespace testsupport
