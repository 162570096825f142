/*
 * Converts between spreadsheet references such as "AB12" and zero-based positions. Columns count
 * in base 26 without a zero digit, so both directions work on the one-based number and shift by
 * one at the edge.
 */
#include "platform/xlsx/CellRef.h"

namespace xlsx {

std::optional<int> parseColumnName(QStringView letters)
{
    // Three letters are enough for the last column and keep the sum small.
    if (letters.isEmpty() || letters.size() > 3)
        return std::nullopt;
    int column = 0;
    for (QChar ch : letters) {
        const char16_t c = ch.toUpper().unicode();
        if (c < u'A' || c > u'Z')
            return std::nullopt;
        // "AB": A gives 1, B gives 1 * 26 + 2 = 28, returned as 27.
        column = column * 26 + (c - u'A' + 1);
    }
    if (column > MaxColumns)
        return std::nullopt;
    return column - 1;
}

std::optional<CellPos> parseCellRef(QStringView ref)
{
    qsizetype i = 0;
    auto skipDollar = [&] {
        if (i < ref.size() && ref[i] == u'$')
            ++i;
    };
    skipDollar();
    const qsizetype lettersStart = i;
    while (i < ref.size() && ref[i].isLetter())
        ++i;
    const auto column = parseColumnName(ref.mid(lettersStart, i - lettersStart));
    if (!column)
        return std::nullopt;
    skipDollar();
    const QStringView digits = ref.mid(i);
    // Seven digits fit an int, and refusing a leading zero keeps the row at 1 or more.
    if (digits.isEmpty() || digits.size() > 7 || digits[0] == u'0')
        return std::nullopt;
    int row = 0;
    for (QChar ch : digits) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        row = row * 10 + (ch.unicode() - u'0');
    }
    if (row > MaxRows)
        return std::nullopt;
    return CellPos{row - 1, *column};
}

QString columnName(int column)
{
    QString name;
    // Column 27: n = 28 gives 27 % 26 = 1, "B"; then n = 27 / 26 = 1 gives "A" in front.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString cellRef(int row, int column)
{
    return columnName(column) + QString::number(row + 1);
}

} // namespace xlsx
