#pragma once

#include <QHash>
#include <QString>

namespace ini {

// A settings file in the Windows INI format, read the way the Windows reader
// does: section and key names ignore case, values are trimmed and lose one
// pair of surrounding quotes, the first of repeated keys counts, lines that
// are not "key=value" or "[section]" (comments with ";" among them) are
// ignored. Only reads.
class IniFile {
public:
    IniFile() = default;
    // Reads the file; false (and no keys) when it does not exist or cannot be read.
    bool load(const QString &path);
    void loadText(const QString &text);

    bool exists() const { return m_exists; }
    bool hasKey(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // The default when the key is missing or its value is not a whole number.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;

private:
    QHash<QString, QString> m_values; // "section\nkey" in lower case -> value
    bool m_exists = false;
};

} // namespace ini
