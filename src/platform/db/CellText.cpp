/*
 * Turns the bytes of a cell into an amount or a whole number, digit by digit. amountCell() tries
 * plainDecimal() first and leaves what that refuses to Currency::parse; integerCell() has no
 * second try.
 */
#include "platform/db/CellText.h"

#include <QString>

#include <algorithm>
#include <cstdint>

namespace db {

namespace {

// The usual shape of an amount: an optional minus, digits and at most four
// decimals, eighteen digits in all. Anything else gives no value.
std::optional<Currency> plainDecimal(QByteArrayView text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == '-';
    if (negative)
        ++i;
    std::int64_t raw = 0;
    int digits = 0;
    int decimals = -1; // -1: no point yet
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 18 || decimals >= Currency::Decimals)
                return std::nullopt;
            raw = raw * 10 + (c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            // From here digits count as decimals; a second point fails the test above and refuses
            // the text.
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // Pads to the fixed scale: with four decimals, "-12.5" is read as 125 with one decimal,
    // becomes 125000 and is then negated.
    for (int k = std::max(decimals, 0); k < Currency::Decimals; ++k)
        raw *= 10;
    return Currency::fromRaw(negative ? -raw : raw);
}

} // namespace

std::optional<Currency> amountCell(QByteArrayView cell)
{
    if (cell.isNull())
        return std::nullopt;
    if (const auto c = plainDecimal(cell))
        return c;
    return Currency::parse(QString::fromLatin1(cell));
}

std::optional<qint64> integerCell(QByteArrayView cell)
{
    const bool negative = !cell.isEmpty() && cell[0] == '-';
    const QByteArrayView digits = negative ? cell.sliced(1) : cell;
    // A lone "-" is empty here. Eighteen digits stay below 10^18, which fits a qint64, so the loop
    // needs no overflow check.
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

} // namespace db
