/*
 * Multiplies, divides, rounds, parses and prints money amounts. Exact operations widen the count
 * to 128 bits, round through divRound and return through checked, which throws when the result no
 * longer fits. Floating-point input goes through fromLongDouble instead, which rounds with
 * roundLong and tests the range itself. Text input ends in parse, which answers an out-of-range
 * number with no value rather than an exception.
 */
#include "platform/db/Currency.h"

#include "platform/db/Error.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace db {

namespace {

using Int128 = __int128;

// Indexed by the exponent; rounded multiplies two entries when it needs more than 10^10.
constexpr std::int64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                   100000000, 1000000000, 10000000000LL};

// num / den rounded by `mode`; den > 0.
Int128 divRound(Int128 num, Int128 den, RoundMode mode)
{
    Int128 q = num / den; // truncates toward zero
    Int128 r = num % den;
    if (r == 0)
        return q;
    // The sign comes from num because q may already be zero: -1 / 3 gives q = 0, yet Floor must
    // return -1.
    const bool negative = num < 0;
    const Int128 twice = (r < 0 ? -r : r) * 2;
    switch (mode) {
    case RoundMode::TowardZero:
        return q;
    case RoundMode::Floor:
        return negative ? q - 1 : q;
    case RoundMode::Ceiling:
        return negative ? q : q + 1;
    case RoundMode::HalfAwayFromZero:
        if (twice >= den)
            return negative ? q - 1 : q + 1;
        return q;
    case RoundMode::HalfEven:
        // On a tie the even neighbour wins: 5 / 2 has q = 2 and stays 2, 7 / 2 has q = 3 and
        // becomes 4.
        if (twice > den || (twice == den && (q % 2) != 0))
            return negative ? q - 1 : q + 1;
        return q;
    }
    return q;
}

std::int64_t checked(Int128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        Currency::overflow();
    return static_cast<std::int64_t>(v);
}

long double roundLong(long double v, RoundMode mode)
{
    switch (mode) {
    case RoundMode::HalfEven: {
        // With floor, diff is never negative, even below zero: -2.5 gives f = -3 and diff = 0.5,
        // and as -3 is odd the result is -2.
        const long double f = std::floor(v);
        const long double diff = v - f;
        if (diff > 0.5L)
            return f + 1;
        if (diff < 0.5L)
            return f;
        return std::fmod(f, 2.0L) == 0 ? f : f + 1;
    }
    case RoundMode::HalfAwayFromZero:
        return std::round(v);
    case RoundMode::TowardZero:
        return std::trunc(v);
    case RoundMode::Floor:
        return std::floor(v);
    case RoundMode::Ceiling:
        return std::ceil(v);
    }
    return v;
}

} // namespace

void Currency::overflow()
{
    // Not formatted from the limits themselves: rounding them for display
    // would overflow in turn.
    throw Error(Error::Overflow,
                QStringLiteral("Nilai melebihi batas perhitungan (\u00b1 922.337.203.685.477) ..!"));
}

Currency Currency::fromDouble(double value)
{
    return fromLongDouble(static_cast<long double>(value));
}

Currency Currency::fromLongDouble(long double value)
{
    // NaN must be caught here, since both range comparisons below are false for it.
    if (!std::isfinite(value))
        overflow();
    // The range is tested after rounding but before the cast, because converting an out-of-range
    // long double to int64 is undefined.
    const long double scaled = roundLong(value * Scale, RoundMode::HalfEven);
    // 2^63 is exact in long double; the int64 range ends just below it.
    if (scaled >= 9223372036854775808.0L || scaled < -9223372036854775808.0L)
        overflow();
    return Currency(static_cast<std::int64_t>(scaled));
}

std::optional<Currency> Currency::parse(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    Int128 digits = 0;
    int digitCount = 0;
    int fractionDigits = 0;
    bool seenPoint = false;
    bool any = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            any = true;
            // Leading zeros do not count toward the digit limit, but after the point they still
            // move the place: 0.05 gives digits = 5 and fractionDigits = 2.
            if (digits == 0 && c == u'0') {
                if (seenPoint)
                    ++fractionDigits;
                continue;
            }
            // Thirty digits fit in 128 bits with room for the factor of ten that the scaling loop
            // applies before it compares.
            if (++digitCount > 30)
                return std::nullopt;
            digits = digits * 10 + (c.unicode() - u'0');
            if (seenPoint)
                ++fractionDigits;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!any)
        return std::nullopt;
    int exponent = 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        bool ok = false;
        // toInt must accept the whole remainder, so i can then be set to the end. The bound on the
        // exponent keeps shift small.
        exponent = text.mid(i + 1).toInt(&ok);
        if (!ok || exponent > 30 || exponent < -30)
            return std::nullopt;
        i = text.size();
    }
    if (i != text.size())
        return std::nullopt;

    // value = digits * 10^(exponent - fractionDigits); we want it * 10^4.
    int shift = Decimals + exponent - fractionDigits;
    // "1E3" has digits = 1 and shift = 7, so raw becomes 10000000. "0.00015" has digits = 15 and
    // shift = -1, and the tie at 1.5 rounds to 2.
    Int128 raw = digits;
    if (shift >= 0) {
        for (int k = 0; k < shift; ++k) {
            raw *= 10;
            if (raw > Int128(std::numeric_limits<std::int64_t>::max()))
                return std::nullopt;
        }
    } else {
        Int128 den = 1;
        // 10^38 is the largest power of ten Int128 holds. Stopping there changes nothing, as 30
        // digits divided by it already round to zero.
        for (int k = 0; k < -shift && k < 38; ++k)
            den *= 10;
        raw = divRound(raw, den, RoundMode::HalfEven);
    }
    if (raw > Int128(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return Currency(static_cast<std::int64_t>(negative ? -raw : raw));
}

std::optional<Currency> Currency::parseDisplay(QStringView text)
{
    QString s = text.trimmed().toString();
    s.remove(u' ');
    // Points are dropped wherever they stand, so "1.234,5" becomes "1234.5" and "1.5" reads as 15.
    // A second comma turns into a second point, which parse rejects.
    s.remove(u'.');
    s.replace(u',', u'.');
    // parse would take the letter as the start of an exponent, which display text does not have.
    if (s.contains(u'e') || s.contains(u'E'))
        return std::nullopt;
    return parse(s);
}

QString Currency::toSql() const
{
    QString out;
    appendSql(out);
    return out;
}

void Currency::appendSql(QString &out) const
{
    // Written backwards into a buffer: sign, up to 19 digits, "." and four
    // decimals fit in 32 places.
    char16_t text[32];
    char16_t *end = text + 32;
    char16_t *p = end;
    const bool negative = m_raw < 0;
    // Negating in unsigned arithmetic also works for the lowest int64, whose positive counterpart
    // does not fit in the signed type.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(m_raw) : static_cast<unsigned long long>(m_raw);
    unsigned long long fraction = magnitude % Scale;
    if (fraction != 0) {
        int places = Decimals;
        // For raw 500 (0.05) fraction shrinks to 5 and places to 2, so the loop below still writes
        // the inner zero: ".05".
        while (fraction % 10 == 0) { // no trailing zeros
            fraction /= 10;
            --places;
        }
        for (int k = 0; k < places; ++k) {
            *--p = char16_t(u'0' + fraction % 10);
            fraction /= 10;
        }
        *--p = u'.';
    }
    unsigned long long whole = magnitude / Scale;
    // The body runs at least once, so an amount below one unit gets its "0" before the point.
    do {
        *--p = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative)
        *--p = u'-';
    out.append(reinterpret_cast<const QChar *>(p), qsizetype(end - p));
}

QString Currency::toDisplay(int decimals) const
{
    decimals = std::clamp(decimals, 0, Decimals);
    // Rounding comes before the sign test, so -0.001 at two decimals prints as "0,00" without a
    // minus.
    const Currency r = rounded(decimals, RoundMode::HalfAwayFromZero);
    const bool negative = r.m_raw < 0;
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(r.m_raw) : static_cast<unsigned long long>(r.m_raw);
    const QString whole = QString::number(magnitude / Scale);
    QString grouped;
    for (qsizetype k = 0; k < whole.size(); ++k) {
        if (k > 0 && (whole.size() - k) % 3 == 0)
            grouped += u'.';
        grouped += whole[k];
    }
    QString out = (negative ? QStringLiteral("-") : QString()) + grouped;
    if (decimals > 0) {
        // The padding restores leading zeros: a remainder of 500 becomes "0500", whose first two
        // digits are "05".
        const QString fraction = QString::number(magnitude % Scale).rightJustified(Decimals, u'0');
        out += u',' + fraction.left(decimals);
    }
    return out;
}

Currency Currency::rounded(int decimals, RoundMode mode) const
{
    if (decimals >= Decimals)
        return *this;
    const int drop = Decimals - decimals;
    if (drop > 18)
        return Currency();
    if (drop <= 10 && m_raw % kPow10[drop] == 0)
        return *this; // nothing below the place kept (most amounts to the cent)
    // For decimals = -2, drop is 6 and unit is 1000000, or 100 whole units: 1250 is a tie between
    // 12 and 13 hundreds, and half to even gives 1200.
    const Int128 unit = Int128(kPow10[std::min(drop, 10)]) * (drop > 10 ? Int128(kPow10[drop - 10]) : 1);
    return Currency(checked(divRound(m_raw, unit, mode) * unit));
}

Currency Currency::operator*(Currency o) const
{
    // The raw product carries the scale twice, so one is divided out: 1.5 * 0.25 is 15000 * 2500 /
    // 10000 = 3750, or 0.375.
    return Currency(checked(divRound(Int128(m_raw) * o.m_raw, Scale, RoundMode::HalfEven)));
}

Currency Currency::operator*(double factor) const
{
    return fromLongDouble(static_cast<long double>(m_raw) * factor / Scale);
}

Currency Currency::operator/(std::int64_t n) const
{
    if (n == 0)
        throw std::domain_error("currency division by zero");
    Int128 num = m_raw;
    Int128 den = n;
    // divRound needs a positive divisor. Negating in 128 bits cannot overflow, and checked catches
    // the lowest amount divided by -1.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return Currency(checked(divRound(num, den, RoundMode::HalfEven)));
}

Currency Currency::operator/(Currency o) const
{
    if (o.m_raw == 0)
        throw std::domain_error("currency division by zero");
    // The two scales would cancel, so one is multiplied in first: 10 / 4 is 100000 * 10000 / 40000
    // = 25000, or 2.5.
    Int128 num = Int128(m_raw) * Scale;
    Int128 den = o.m_raw;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return Currency(checked(divRound(num, den, RoundMode::HalfEven)));
}

long double Currency::ratio(Currency o) const
{
    if (o.m_raw == 0)
        throw std::domain_error("currency division by zero");
    return static_cast<long double>(m_raw) / static_cast<long double>(o.m_raw);
}

double roundTo(double value, int decimals, RoundMode mode)
{
    if (!std::isfinite(value))
        return value;
    const long double scale = std::pow(10.0L, decimals);
    // Bring the scaled value to 12 significant digits first, so that a value
    // such as 2.675 (stored as 2.67499999...) rounds as it is written.
    long double scaled = static_cast<long double>(value) * scale;
    // Zero is left out because its logarithm is minus infinity, which has no int value.
    if (scaled != 0) {
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(scaled))));
        // For 2.675 at two decimals magnitude is 2, so scaled is rounded at ten decimals to 267.5;
        // half to even then gives 268, and the result is 2.68.
        const long double cleanse = std::pow(10.0L, 12 - magnitude);
        scaled = std::round(scaled * cleanse) / cleanse;
    }
    return static_cast<double>(roundLong(scaled, mode) / scale);
}

} // namespace db
