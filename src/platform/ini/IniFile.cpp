/*
 * Parses INI text into one hash of strings and answers lookups from it. load() decodes a file's
 * bytes and hands the text to loadText(); the lookups build their key with the same keyOf() as the
 * parser, so both sides agree on case and blanks. load() empties the hash first, while loadText()
 * called alone adds to what is already there.
 */
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace ini {

namespace {

QString keyOf(const QString &section, const QString &key)
{
    // loadText() splits on line breaks, so no stored section or key contains one and two different
    // pairs cannot collide: "B = 1" under "[A]" is stored as "a\nb".
    return section.trimmed().toLower() + u'\n' + key.trimmed().toLower();
}

} // namespace

bool IniFile::load(const QString &path)
{
    m_values.clear();
    m_exists = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Files written on Windows may be in the ANSI code page rather than UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Latin-1 has a character for every byte, so this second reading cannot fail.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    loadText(text);
    m_exists = true;
    return true;
}

void IniFile::loadText(const QString &text)
{
    m_exists = true;
    QString section;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (QString line : lines) {
        // trimmed() keeps a byte-order mark, which would hide the "[" of a first section.
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            const qsizetype end = trimmed.indexOf(u']');
            // A header without "]" leaves the previous section in force for the keys below it.
            if (end > 0)
                section = trimmed.mid(1, end - 1);
            continue;
        }
        if (trimmed.startsWith(u';'))
            continue;
        // The first "=" splits the line, so "a=b=c" gives "a" the value "b=c".
        const qsizetype eq = trimmed.indexOf(u'=');
        if (eq <= 0)
            continue;
        QString value = trimmed.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        const QString k = keyOf(section, trimmed.left(eq));
        if (!m_values.contains(k))
            m_values.insert(k, value);
    }
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return m_values.contains(keyOf(section, key));
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return m_values.value(keyOf(section, key), defaultValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const auto it = m_values.constFind(keyOf(section, key));
    if (it == m_values.constEnd())
        return defaultValue;
    bool ok = false;
    // Text such as "12x" or a number beyond the range of int clears ok.
    const int value = it.value().toInt(&ok);
    return ok ? value : defaultValue;
}

} // namespace ini
