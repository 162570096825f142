/*
 * Works out which desktop entries can open a file, judging the file by its name alone. Environment
 * variables give the search folders, the user's before the system's, and that order sets the order
 * of the result. applicationsFor first walks the association files, taking entries and collecting
 * removals as it goes, then scans the application folders for entries that declare the type. Both
 * passes share one found list and one removed set, so a name appears once, at its earliest place.
 * Nothing is cached: each call reads the files again.
 */
#include "platform/ui/DesktopApps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <QTextStream>

namespace ui {

namespace {

// Relative and empty parts are dropped, and the fallback is used only when nothing is left:
// "/a:b::/c" gives /a and /c, while "b" alone gives the fallback.
QStringList pathList(const char *variable, const QString &fallback)
{
    QStringList dirs;
    for (const QString &d : qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d))
            dirs << d;
    return dirs.isEmpty() ? fallback.split(u':') : dirs;
}

QString homeDir(const char *variable, const QString &underHome)
{
    const QString d = qEnvironmentVariable(variable);
    // An unset variable reads as an empty string, which is not an absolute path, so it takes the
    // home folder branch too.
    return QDir::isAbsolutePath(d) ? d : QDir::homePath() + underHome;
}

// The `applications` folders, the user's first.
QStringList applicationFolders()
{
    QStringList folders{homeDir("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/applications")};
    for (const QString &d : pathList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        folders << d + QStringLiteral("/applications");
    return folders;
}

// The `mimeapps.list` files, the most important first.
QStringList associationFiles()
{
    QStringList files{homeDir("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/mimeapps.list")};
    for (const QString &d : pathList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        files << d + QStringLiteral("/mimeapps.list");
    for (const QString &d : applicationFolders())
        files << d + QStringLiteral("/mimeapps.list");
    return files;
}

// The entries of `key` in `section` of a desktop-style file: "a;b;".
QHash<QString, QStringList> readSection(const QString &file, const QString &section)
{
    QHash<QString, QStringList> entries;
    QFile f(file);
    // A file that can't be opened counts as one without entries, so callers may pass paths that
    // don't exist.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    QTextStream in(&f);
    bool inside = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            inside = line == u'[' + section + u']';
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Needs at least one character before the "=", so blank lines and "=x" are skipped.
        if (!inside || eq <= 0 || line.startsWith(u'#'))
            continue;
        // "text/plain=a.desktop;b.desktop;" yields two names under "text/plain". A key repeated in
        // the section keeps its last value.
        entries[line.left(eq).trimmed()] = line.mid(eq + 1).split(u';', Qt::SkipEmptyParts);
    }
    return entries;
}

// The desktop entry of that name (a file in an `applications` folder, a
// name "vendor-app.desktop" also as "vendor/app.desktop"); empty when none.
QString entryFile(const QStringList &folders, const QString &name)
{
    for (const QString &folder : folders) {
        const QString plain = folder + u'/' + name;
        if (QFileInfo::exists(plain))
            return plain;
        // replace() changes the string in place, so it works on a copy and the next folder still
        // starts from the given name.
        QString nested = name;
        const QString path = folder + u'/' + nested.replace(u'-', u'/');
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

bool isHidden(const QString &file)
{
    const auto entry = readSection(file, QStringLiteral("Desktop Entry"));
    return entry.value(QStringLiteral("Hidden")).value(0).trimmed() == u"true";
}

} // namespace

QStringList applicationsFor(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // The default type stands for "unknown", so an unrecognised extension ends here with no
    // applications.
    if (!type.isValid() || type.isDefault())
        return {};
    QStringList names = type.aliases();
    // The main name goes before the aliases, so its entries are taken first within a section.
    names.prepend(type.name());
    const QSet<QString> types(names.begin(), names.end());
    const QStringList folders = applicationFolders();

    QStringList found;
    QSet<QString> removed;
    const auto take = [&](const QString &entry) {
        if (found.contains(entry) || removed.contains(entry))
            return;
        const QString file = entryFile(folders, entry);
        if (!file.isEmpty() && !isHidden(file))
            found << entry;
    };
    for (const QString &file : associationFiles()) {
        for (const QString &section : {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")}) {
            const auto entries = readSection(file, section);
            for (const QString &t : names)
                for (const QString &entry : entries.value(t))
                    take(entry);
        }
        // Read after this file's own additions: a removal holds back entries from less important
        // files and from the folder scan below, but not those already found.
        const auto gone = readSection(file, QStringLiteral("Removed Associations"));
        for (const QString &t : names)
            for (const QString &entry : gone.value(t))
                removed.insert(entry);
    }
    // The entries that declare the type themselves.
    for (const QString &folder : folders) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const auto entry = readSection(file, QStringLiteral("Desktop Entry"));
            bool declares = false;
            for (const QString &t : entry.value(QStringLiteral("MimeType")))
                declares = declares || types.contains(t.trimmed());
            if (!declares || entry.value(QStringLiteral("Hidden")).value(0).trimmed() == u"true")
                continue;
            // Turns a path below the folder into the form the association files use,
            // "vendor/app.desktop" into "vendor-app.desktop"; otherwise the checks below would
            // miss a duplicate or a removal.
            const QString name = QDir(folder).relativeFilePath(file).replace(u'/', u'-');
            if (!found.contains(name) && !removed.contains(name))
                found << name;
        }
    }
    return found;
}

} // namespace ui
