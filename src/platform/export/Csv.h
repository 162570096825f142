#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace dataexport::csv {

// Splits CSV text into records of fields. A field that starts with a quote
// may hold the separator, doubled quotes and line breaks; a quote inside an
// unquoted field is kept as written (12" pipe). Lines end in LF, CRLF or a
// lone CR. A null separator is guessed from the first record: whichever of
// ";", "," and tab occurs most outside quotes (";" on a tie, as the program
// writes it). A quoted field that is never closed would swallow the rest of
// the text: it throws dataexport::Error naming the line it opens on.
QList<QStringList> parse(const QString &text, QChar separator = QChar());

// The same reading field by field, without holding the records: `field` gets
// the record's index (0-based), the field's column (0-based) and its text.
// Every record gives at least one field. Throws as parse() does, and passes
// on what `field` throws.
void scan(const QString &text, QChar separator,
          const std::function<void(int record, int column, const QString &value)> &field);

// The separator parse() would guess for the text.
QChar guessSeparator(const QString &text);

// Decodes file bytes: UTF-16 or UTF-32 when a byte-order mark says so (as
// spreadsheet programs save "Unicode text"), UTF-8 (with or without a
// byte-order mark), or, when the bytes are not valid UTF-8, Windows-1252 as
// older spreadsheet programs save.
QString decode(const QByteArray &bytes);

// One field as written: quoted when it holds the separator, a quote, a line
// break, or leading or trailing blanks that a reader would trim.
QString field(const QString &value, QChar separator);
// A record without its line end.
QString record(const QStringList &values, QChar separator);

} // namespace dataexport::csv
