/*
 * Turns the text of a report expression into a tree of nested closures once, so that it can then
 * be evaluated against many scopes without reading the text again. A recursive-descent parser
 * builds the tree: each precedence level calls the next tighter one for its operands and wraps the
 * results in a new closure. Syntax errors therefore surface while parsing, but names of fields,
 * parameters and sums are looked up only when the closures run, and an unknown one throws then.
 * Null operands pass through arithmetic as null and through text joining as empty text.
 */
#include "platform/report/Expression.h"

#include "platform/db/Currency.h"
#include "platform/db/Values.h"
#include "platform/report/Error.h"
#include "platform/report/Format.h"

#include <QDateTime>

#include <vector>

namespace report {

namespace {

using Eval = Expression::Eval;

// Goes by the stored type, not the content: a text such as '12' is not a number, so '1' + '2'
// joins to "12". The amount type is a registered metatype without a constant id, so it cannot be a
// case label and is tested first.
bool isNumber(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<db::Currency>())
        return true;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Leaves out amounts and floating-point values, which makes arithmetic() compute them as Currency.
bool isInteger(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString asText(const QVariant &v)
{
    return formatValue(v, {});
}

// Whole numbers stay whole under + - *, but division always goes through Currency, so 7 / 2 is not
// cut to 3. A null operand or a zero divisor gives a null value, which prints as empty text
// instead of stopping the report.
QVariant arithmetic(QChar op, const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return {};
    if (isInteger(a) && isInteger(b) && op != u'/') {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return op == u'+' ? x + y : op == u'-' ? x - y : x * y;
    }
    const db::Currency x = db::values::toCurrency(a), y = db::values::toCurrency(b);
    db::Currency r;
    if (op == u'+')
        r = x + y;
    else if (op == u'-')
        r = x - y;
    else if (op == u'*')
        r = x * y;
    else if (y.isZero())
        return {};
    else
        r = x / y;
    return QVariant::fromValue(r);
}

// Keeps only a reference to the text, so the text must outlive the parser. The closures it returns
// copy the names, literals and operands they need and never refer back to the parser, which may be
// gone when they run.
class Parser {
public:
    explicit Parser(const QString &text) : m_text(text) {}

    Eval parseAll()
    {
        Eval e = comparison();
        skipSpace();
        // The grammar stops at the first thing it cannot use, so leftovers must be refused here:
        // "1 2" fails at position 3, and so does the second "=" of "a = b = c".
        if (m_pos < m_text.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(m_text[m_pos]));
        return e;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        // m_pos counts from 0, the message from 1.
        throw Error(QStringLiteral("expression \"%1\", position %2: %3").arg(m_text).arg(m_pos + 1).arg(what));
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Skips spaces even when the token does not match, but moves past the token only on a match.
    // It tests a prefix, so a caller must try longer tokens before shorter ones that begin the
    // same way.
    bool accept(QStringView token)
    {
        skipSpace();
        if (QStringView(m_text).mid(m_pos).startsWith(token)) {
            m_pos += token.size();
            return true;
        }
        return false;
    }

    void expect(QStringView token)
    {
        if (!accept(token))
            fail(QStringLiteral("\"%1\" expected").arg(token));
    }

    Eval comparison()
    {
        Eval left = additive();
        // The two-character operators come first. With "<" ahead of "<=", the text "a <= b" would
        // match "<" and then fail on the "=".
        static const char16_t *const ops[] = {u"<>", u"<=", u">=", u"=", u"<", u">"};
        for (const char16_t *op : ops) {
            const QString name = QString::fromUtf16(op);
            if (accept(name)) {
                Eval right = additive();
                return [left, right, name](const Scope &s) -> QVariant {
                    const int c = db::values::compare(left(s), right(s));
                    if (name == u"=")
                        return c == 0;
                    if (name == u"<>")
                        return c != 0;
                    if (name == u"<")
                        return c < 0;
                    if (name == u">")
                        return c > 0;
                    if (name == u"<=")
                        return c <= 0;
                    return c >= 0;
                };
            }
        }
        return left;
    }

    // Groups from the left: 10 - 3 - 2 is (10 - 3) - 2 = 5. "&" has the same precedence as + and
    // -, so 'a' & 1 + 2 is ('a' & 1) + 2 and gives "a12". Each new closure copies the previous
    // `left` before replacing it.
    Eval additive()
    {
        Eval left = multiplicative();
        for (;;) {
            if (accept(u"&")) {
                Eval right = multiplicative();
                left = [left, right](const Scope &s) -> QVariant { return asText(left(s)) + asText(right(s)); };
            } else if (accept(u"+")) {
                Eval right = multiplicative();
                left = [left, right](const Scope &s) -> QVariant {
                    const QVariant a = left(s), b = right(s);
                    // Adding or joining is decided per evaluation, because a field's type is not
                    // known while parsing. A value without a type is not a number, so added to 5
                    // it gives the text "5"; a null of a numeric type gives null.
                    if (isNumber(a) && isNumber(b))
                        return arithmetic(u'+', a, b);
                    return asText(a) + asText(b);
                };
            } else if (accept(u"-")) {
                Eval right = multiplicative();
                left = [left, right](const Scope &s) { return arithmetic(u'-', left(s), right(s)); };
            } else {
                return left;
            }
        }
    }

    // Takes unary() operands, so 2 * -3 needs no parentheses, and 2 + 3 * 4 gives 14 because
    // additive() receives the product as one operand.
    Eval multiplicative()
    {
        Eval left = unary();
        for (;;) {
            QChar op;
            if (accept(u"*"))
                op = u'*';
            else if (accept(u"/"))
                op = u'/';
            else
                return left;
            Eval right = unary();
            left = [left, right, op](const Scope &s) { return arithmetic(op, left(s), right(s)); };
        }
    }

    Eval unary()
    {
        if (accept(u"-")) {
            Eval operand = unary();
            // Subtracting from an integer 0 keeps whole numbers whole and amounts exact, and
            // leaves a null null.
            return [operand](const Scope &s) { return arithmetic(u'-', qint64(0), operand(s)); };
        }
        return primary();
    }

    QString identifier()
    {
        skipSpace();
        const int start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_'))
            ++m_pos;
        if (m_pos == start)
            fail(QStringLiteral("a name expected"));
        return m_text.mid(start, m_pos - start);
    }

    // The first character decides the kind of operand. Digits are tested before names, so a field
    // whose name starts with a digit must be written in brackets.
    Eval primary()
    {
        skipSpace();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("unexpected end"));
        const QChar c = m_text[m_pos];
        if (c == u'\'' || c == u'"') {
            // There is no escape character: a text ends at the next quote of its own kind, and the
            // other kind may stand inside it, as in "it's".
            const int close = m_text.indexOf(c, m_pos + 1);
            if (close < 0)
                fail(QStringLiteral("unterminated text"));
            const QString literal = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            return [literal](const Scope &) { return QVariant(literal); };
        }
        if (c.isDigit()) {
            const int start = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
                ++m_pos;
            const QString digits = m_text.mid(start, m_pos - start);
            QVariant value;
            // A decimal point makes the literal an exact amount, never a double; without one it is
            // a 64-bit integer.
            if (digits.contains(u'.'))
                value = QVariant::fromValue(db::Currency::parse(digits).value_or(db::Currency()));
            else
                value = digits.toLongLong();
            return [value](const Scope &) { return value; };
        }
        if (accept(u"(")) {
            Eval inner = comparison();
            expect(u")");
            return inner;
        }
        if (accept(u":")) {
            const QString name = identifier();
            return [name](const Scope &s) {
                if (auto v = s.parameter(name))
                    return *v;
                throw Error(QStringLiteral("unknown parameter \"%1\"").arg(name));
            };
        }
        if (accept(u"@")) {
            const QString name = identifier();
            return [name](const Scope &s) {
                if (auto v = s.sum(name))
                    return *v;
                throw Error(QStringLiteral("unknown sum \"%1\"").arg(name));
            };
        }
        if (accept(u"[")) {
            const int close = m_text.indexOf(u']', m_pos);
            if (close < 0)
                fail(QStringLiteral("\"]\" expected"));
            const QString name = m_text.mid(m_pos, close - m_pos).trimmed();
            m_pos = close + 1;
            return fieldOf(name);
        }
        const QString name = identifier();
        // Only the parenthesis makes a name a function: `page` alone is a field, `page()` a call.
        // Function names are lowered here, while field names reach the scope as written.
        if (accept(u"("))
            return call(name.toLower());
        return fieldOf(name);
    }

    static Eval fieldOf(const QString &name)
    {
        return [name](const Scope &s) {
            if (auto v = s.field(name))
                return *v;
            throw Error(QStringLiteral("unknown field \"%1\"").arg(name));
        };
    }

    Eval call(const QString &name)
    {
        std::vector<Eval> args;
        if (!accept(u")")) {
            do
                args.push_back(comparison());
            while (accept(u","));
            expect(u")");
        }
        // Must run before a branch indexes `args`. The closing parenthesis has been read by then,
        // so the reported position lies after the call.
        auto arity = [&](size_t n) {
            if (args.size() != n)
                fail(QStringLiteral("%1() takes %2 argument(s)").arg(name).arg(n));
        };
        if (name == u"page" || name == u"pagecount" || name == u"today" || name == u"now") {
            arity(0);
            // The scope receives the lowered name: pageCount() arrives as "pagecount".
            return [name](const Scope &s) { return s.system(name); };
        }
        if (name == u"iif") {
            arity(3);
            // Only the chosen branch is evaluated, so an unknown name in the other one does not
            // throw.
            return [c = args[0], a = args[1], b = args[2]](const Scope &s) {
                return db::values::toBoolean(c(s)) ? a(s) : b(s);
            };
        }
        if (name == u"format") {
            arity(2);
            return [v = args[0], f = args[1]](const Scope &s) -> QVariant {
                // The format is itself an expression, so it is evaluated and read again for each
                // value.
                return formatValue(v(s), asText(f(s)));
            };
        }
        if (name == u"upper" || name == u"lower" || name == u"trim") {
            arity(1);
            return [name, v = args[0]](const Scope &s) -> QVariant {
                const QString t = asText(v(s));
                return name == u"upper" ? t.toUpper() : name == u"lower" ? t.toLower() : t.trimmed();
            };
        }
        fail(QStringLiteral("unknown function %1()").arg(name));
    }

    const QString &m_text;
    // Index of the next unread character; it only moves forward, as the grammar never backs up.
    int m_pos = 0;
};

} // namespace

Expression Expression::parse(const QString &text)
{
    Expression e;
    e.m_text = text;
    // A blank text leaves m_eval unset; isEmpty() is then true and evaluate() returns a null value
    // instead of a syntax error.
    if (!text.trimmed().isEmpty())
        e.m_eval = Parser(text).parseAll();
    return e;
}

QVariant Expression::evaluate(const Scope &scope) const
{
    return m_eval ? m_eval(scope) : QVariant();
}

} // namespace report
