#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace report {

// What an expression can read while a band is placed.
class Scope {
public:
    virtual ~Scope() = default;
    // A field of the band's row (for a sub-report band, then of its master row).
    virtual std::optional<QVariant> field(const QString &name) const = 0;
    // A value the form sets before printing: a period caption, a company name.
    virtual std::optional<QVariant> parameter(const QString &name) const = 0;
    // The current value of the sum element of that name.
    virtual std::optional<QVariant> sum(const QString &name) const = 0;
    // page(), pageCount(), today(), now().
    virtual QVariant system(const QString &name) const = 0;
};

// A small expression language for report elements:
//
//   'text' or "text"        a text; 12 or 1.5 a number
//   Kode_perk, [Nama perk]  a field of the band's row
//   :Periode                a parameter set by the form
//   @TotalDebet             the running value of a sum element
//   page() pageCount()      the page number and page count, as numbered
//   today() now()           the print date and time
//   iif(c, a, b)  format(v, '#,##0')  upper(s)  lower(s)  trim(s)
//   a & b                   concatenation; + adds numbers and joins texts
//   - * /                   arithmetic, exact on amounts
//   = <> < > <= >=          comparisons (texts ignoring case)
//
// Names of fields, parameters, sums and functions ignore case.
class Expression {
public:
    Expression() = default;
    // Throws report::Error naming the position of a syntax error.
    static Expression parse(const QString &text);

    // Throws report::Error when a name is unknown.
    QVariant evaluate(const Scope &scope) const;
    bool isEmpty() const { return !m_eval; }
    QString text() const { return m_text; }

    using Eval = std::function<QVariant(const Scope &)>;

private:
    QString m_text;
    Eval m_eval;
};

} // namespace report
