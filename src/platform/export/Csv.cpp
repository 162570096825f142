/*
 * Reads and writes separated text. decode turns file bytes into text, and scan walks that text
 * once, character by character, tracking whether it is inside quotes and handing each finished
 * field to a callback; parse is scan with a callback that collects lists. A null separator is
 * settled by guessSeparator before the walk begins. field and record go the other way and quote
 * what scan would otherwise split or misread.
 */
#include "platform/export/Csv.h"

#include "platform/export/Error.h"

#include <QStringDecoder>

namespace dataexport::csv {

QChar guessSeparator(const QString &text)
{
    int semicolons = 0, commas = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote flips the state twice and so leaves it unchanged. Line breaks inside
        // quotes do not end the count.
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\n' || c == u'\r')
            break;
        else if (c == u';')
            ++semicolons;
        else if (c == u',')
            ++commas;
        else if (c == u'\t')
            ++tabs;
    }
    // A comma must beat the semicolon outright but wins a tie with tabs: "a,b;c" gives ";". Text
    // without any of the three also gives ";".
    if (commas > semicolons && commas >= tabs)
        return u',';
    if (tabs > semicolons && tabs > commas)
        return u'\t';
    return u';';
}

void scan(const QString &text, QChar separator,
          const std::function<void(int record, int column, const QString &value)> &field)
{
    if (separator.isNull())
        separator = guessSeparator(text);
    int record = 0;
    int column = 0;
    int line = 1;            // the text's own line, as an editor counts it
    int quoteLine = 0;       // where the open quoted field started
    QString value;
    bool quoted = false;
    // A quote opens a quoted field only as the field's first character; later ones are ordinary
    // text.
    bool atFieldStart = true;
    bool fieldStarted = false;  // distinguishes an empty last line from an empty field
    const qsizetype n = text.size();
    auto endField = [&] {
        field(record, column, value);
        value.clear();
        ++column;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // In a CRLF the LF is the break and the CR is not, so the pair counts once. This runs
        // before the quote handling so that line numbers stay right across quoted breaks.
        const bool lineBreak = c == u'\n' || (c == u'\r' && (i + 1 >= n || text[i + 1] != u'\n'));
        if (lineBreak)
            ++line;
        if (quoted) {
            if (c == u'"') {
                // Two quotes stand for one, and the second is skipped here; otherwise it would
                // close the field. "a""b" in quotes reads as a"b.
                if (i + 1 < n && text[i + 1] == u'"') {
                    value += u'"';
                    ++i;
                } else {
                    // The field itself goes on until a separator or line break, so text right
                    // after the closing quote is appended to it.
                    quoted = false;
                }
            } else {
                value += c;
            }
            continue;
        }
        if (c == u'"' && atFieldStart) {
            quoted = true;
            quoteLine = line;
            atFieldStart = false;
            fieldStarted = true;
        } else if (c == separator) {
            endField();
            atFieldStart = true;
            // Marks that another field follows, so "a," at the end of the text gives two fields,
            // the second empty.
            fieldStarted = true;
        } else if (c == u'\r' && !lineBreak) {
            continue;  // the CR of a CRLF
        } else if (lineBreak) {
            endField();
            ++record;
            column = 0;
            atFieldStart = true;
            fieldStarted = false;
        } else {
            value += c;
            atFieldStart = false;
            fieldStarted = true;
        }
    }
    if (quoted)
        throw Error(QStringLiteral("Tanda kutip yang dibuka pada baris %1 tidak ditutup sampai akhir file ..!")
                        .arg(quoteLine));
    // Delivers a last record without a line end. "a\nb\n" gives two records and no empty third.
    if (fieldStarted || !value.isEmpty())
        endField();
}

QList<QStringList> parse(const QString &text, QChar separator)
{
    QList<QStringList> records;
    scan(text, separator, [&records](int record, int, const QString &value) {
        while (records.size() <= record)
            records.append(QStringList());
        records[record] << value;
    });
    return records;
}

QString decode(const QByteArray &bytes)
{
    const auto marked = QStringConverter::encodingForData(bytes);
    // A UTF-8 mark goes on to the path below, which removes it after decoding.
    if (marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // Stateless makes a sequence cut off at the end of the data an error too, so a Windows-1252
    // file whose last byte is an accented letter is still recognised as not UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1252");
        // The codec is looked up by name and may be lacking in a Qt build. Latin-1 differs from it
        // only in bytes 0x80 to 0x9F.
        text = ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
    }
    // Left in, the mark would become part of the first field and keep a quote there from opening
    // it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString field(const QString &value, QChar separator)
{
    const bool needsQuotes = value.contains(separator) || value.contains(u'"') || value.contains(u'\n')
        || value.contains(u'\r') || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needsQuotes)
        return value;
    QString quoted = value;
    // Inner quotes are doubled before the outer pair is added: 12" pipe becomes "12"" pipe".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString record(const QStringList &values, QChar separator)
{
    QStringList fields;
    fields.reserve(values.size());
    for (const QString &v : values)
        fields << field(v, separator);
    return fields.join(separator);
}

} // namespace dataexport::csv
