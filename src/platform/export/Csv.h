#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace dataexport::csv {

// Splits CSV text into records of fields. Quoted fields may hold the
// separator, doubled quotes and line breaks; lines end in LF or CRLF. A null
// separator is guessed from the first record: whichever of ";", "," and tab
// occurs most outside quotes (";" on a tie, as the program writes it).
QList<QStringList> parse(const QString &text, QChar separator = QChar());

// The separator parse() would guess for the text.
QChar guessSeparator(const QString &text);

// Decodes file bytes: UTF-8 (with or without a byte-order mark), or, when the
// bytes are not valid UTF-8, Windows-1252 as older spreadsheet programs save.
QString decode(const QByteArray &bytes);

// One field as written: quoted when it holds the separator, a quote, a line
// break, or leading or trailing blanks that a reader would trim.
QString field(const QString &value, QChar separator);
// A record without its line end.
QString record(const QStringList &values, QChar separator);

} // namespace dataexport::csv
