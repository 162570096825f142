/*
 * Prints a QString in quotes and a QStringList as {"a", "b"}, through overloads in the global
 * namespace where gtest's argument-dependent lookup finds them.
 */
#pragma once

// Readable Qt values in GoogleTest failure messages.

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *out)
{
    *out << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *out << '}';
}
