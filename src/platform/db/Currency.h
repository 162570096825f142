#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace db {

enum class RoundMode {
    HalfEven,           // ties to the even digit, as the run-time Round and currency arithmetic
    HalfAwayFromZero,   // ties away from zero, as SQL ROUND and display formatting
    TowardZero,         // truncation
    Floor,
    Ceiling,
};

// Fixed-point money with four decimals: an int64 counting ten-thousandths.
// Every amount of the system is held in this type from the database to the
// screen; it is never computed in double.
//
// Amounts reach about 922 trillion either side of zero. A result beyond that
// (or a non-finite number) throws db::Error with the code Error::Overflow,
// which every handler of database errors shows; no operation wraps around.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;
    static constexpr int Decimals = 4;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(std::int64_t tenThousandths) { return Currency(tenThousandths); }
    static Currency fromInteger(std::int64_t units) { return Currency(checkedMul(units, Scale)); }
    // Rounds to four decimals, ties to even (as a float assigned to a currency).
    // NaN, infinities and values beyond the range throw.
    static Currency fromDouble(double value);
    static Currency fromLongDouble(long double value);

    // Parses a number in SQL notation: optional sign, digits, "." and decimals,
    // optional exponent ("1234.5", "-0.25", "1E3"). Decimals beyond the fourth
    // are rounded half to even. Blank or unreadable text gives no value.
    static std::optional<Currency> parse(QStringView text);
    // Parses a number as the user interface writes it: "." between thousands
    // and "," before the decimals ("1.234.567,89"). Unreadable text gives no value.
    static std::optional<Currency> parseDisplay(QStringView text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    long double toLongDouble() const { return static_cast<long double>(m_raw) / Scale; }
    constexpr bool isZero() const { return m_raw == 0; }

    // "1234.5", "1000", "-0.25": "." as decimal separator, no thousands
    // separator, at most four decimals, no trailing zeros. The SQL form.
    QString toSql() const;
    // toSql() written at the end of `out`, for statement builders.
    void appendSql(QString &out) const;
    // Display form with "." between thousands and "," before exactly
    // `decimals` decimals (0 to 4), rounded half away from zero: "1.234.567,89".
    QString toDisplay(int decimals = 2) const;

    // Rounds to `decimals` places; a negative count rounds to tens, hundreds, ...
    Currency rounded(int decimals, RoundMode mode = RoundMode::HalfEven) const;

    Currency operator-() const { return Currency(checkedSub(0, m_raw)); }
    Currency operator+(Currency o) const { return Currency(checkedAdd(m_raw, o.m_raw)); }
    Currency operator-(Currency o) const { return Currency(checkedSub(m_raw, o.m_raw)); }
    Currency &operator+=(Currency o) { m_raw = checkedAdd(m_raw, o.m_raw); return *this; }
    Currency &operator-=(Currency o) { m_raw = checkedSub(m_raw, o.m_raw); return *this; }

    Currency operator*(std::int64_t n) const { return Currency(checkedMul(m_raw, n)); }
    // Exact product rounded to four decimals, ties to even.
    Currency operator*(Currency o) const;
    // Amount times a quantity or a percentage held as floating point (the
    // quantities of the system are floats); the product is taken in extended
    // precision and rounded to four decimals, ties to even.
    Currency operator*(double factor) const;
    // Division rounded to four decimals, ties to even. Division by zero throws.
    Currency operator/(std::int64_t n) const;
    Currency operator/(Currency o) const;
    // The plain ratio of two amounts (a percentage, a unit factor).
    long double ratio(Currency o) const;

    constexpr auto operator<=>(const Currency &) const = default;

    // Throws the overflow error (for callers that detect it themselves).
    [[noreturn]] static void overflow();

private:
    constexpr explicit Currency(std::int64_t raw) : m_raw(raw) {}

    static std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
    {
        std::int64_t r;
        if (__builtin_add_overflow(a, b, &r))
            overflow();
        return r;
    }
    static std::int64_t checkedSub(std::int64_t a, std::int64_t b)
    {
        std::int64_t r;
        if (__builtin_sub_overflow(a, b, &r))
            overflow();
        return r;
    }
    static std::int64_t checkedMul(std::int64_t a, std::int64_t b)
    {
        std::int64_t r;
        if (__builtin_mul_overflow(a, b, &r))
            overflow();
        return r;
    }

    std::int64_t m_raw = 0;
};

inline Currency operator*(std::int64_t n, Currency c) { return c * n; }
inline Currency operator*(double f, Currency c) { return c * f; }

// Rounds a floating-point value to `decimals` places (negative: tens,
// hundreds, ...) with the given tie rule. For quantities and percentages.
double roundTo(double value, int decimals, RoundMode mode = RoundMode::HalfEven);

} // namespace db

Q_DECLARE_METATYPE(db::Currency)
