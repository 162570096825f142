#include "platform/db/SqlText.h"

#include <vector>

namespace db {

namespace {

struct Word {
    qsizetype begin;
    qsizetype end;
    QString upper;
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The words of the outermost level of a statement, with their positions.
// Text inside quotes, comments and parentheses is not looked at; a top-level
// ";" is reported as a word of its own.
std::vector<Word> topLevelWords(const QString &sql)
{
    std::vector<Word> words;
    int depth = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            ++i;
            while (i < n) {
                if (sql[i] == u'\\' && c != u'`') {
                    i += 2;
                    continue;
                }
                if (sql[i] == c) {
                    // A doubled quote stays inside the literal.
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
            continue;
        }
        if (c == u'#' || (c == u'-' && i + 2 < n && sql[i + 1] == u'-' && sql[i + 2].isSpace())) {
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            continue;
        }
        if (c == u'(') {
            ++depth;
            ++i;
            continue;
        }
        if (c == u')') {
            depth = std::max(0, depth - 1);
            ++i;
            continue;
        }
        if (depth == 0 && c == u';') {
            words.push_back({i, i + 1, QStringLiteral(";")});
            ++i;
            continue;
        }
        if (isWordChar(c)) {
            const qsizetype begin = i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            if (depth == 0)
                words.push_back({begin, i, sql.mid(begin, i - begin).toUpper()});
            continue;
        }
        ++i;
    }
    return words;
}

struct Clause {
    qsizetype keyword = -1;    // where "ORDER" begins, -1 when there is none
    qsizetype textBegin = -1;  // after "BY"
    qsizetype end = -1;        // where the clause ends (next clause, ";" or the end)
};

// Words that end an ORDER BY clause, or mark where a missing one belongs.
bool endsOrderBy(const std::vector<Word> &w, size_t k)
{
    const QString &u = w[k].upper;
    if (u == u";" || u == u"LIMIT" || u == u"PROCEDURE")
        return true;
    if (u == u"FOR" && k + 1 < w.size() && w[k + 1].upper == u"UPDATE")
        return true;
    if (u == u"LOCK" && k + 1 < w.size() && w[k + 1].upper == u"IN")
        return true;
    return false;
}

Clause findOrderBy(const QString &sql, const std::vector<Word> &w)
{
    Clause clause;
    // The last UNION starts the part whose ORDER BY orders the whole result.
    size_t from = 0;
    for (size_t k = 0; k < w.size(); ++k) {
        if (w[k].upper == u"UNION" || w[k].upper == u"EXCEPT" || w[k].upper == u"INTERSECT")
            from = k + 1;
        if (w[k].upper == u";")
            break;
    }
    size_t k = from;
    for (; k < w.size(); ++k) {
        if (endsOrderBy(w, k))
            break;
        if (w[k].upper == u"ORDER" && k + 1 < w.size() && w[k + 1].upper == u"BY") {
            clause.keyword = w[k].begin;
            clause.textBegin = w[k + 1].end;
            k += 2;
            break;
        }
    }
    for (; k < w.size(); ++k) {
        if (endsOrderBy(w, k))
            break;
    }
    clause.end = k < w.size() ? w[k].begin : sql.size();
    return clause;
}

} // namespace

QString withOrderBy(const QString &sql, const QString &orderBy)
{
    const std::vector<Word> words = topLevelWords(sql);
    const Clause clause = findOrderBy(sql, words);
    const QString wanted = orderBy.trimmed();
    const qsizetype begin = clause.keyword >= 0 ? clause.keyword : clause.end;

    // Keep the text around the clause as it was; trim only the gap we fill.
    QString head = sql.left(begin);
    QString tail = sql.mid(clause.end);
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    qsizetype lead = 0;
    while (lead < tail.size() && tail[lead].isSpace())
        ++lead;
    tail = tail.mid(lead);

    QString out = head;
    if (!wanted.isEmpty())
        out += QStringLiteral(" ORDER BY ") + wanted;
    if (!tail.isEmpty())
        out += (tail.front() == u';' ? QString() : QStringLiteral(" ")) + tail;
    return out;
}

QString orderByOf(const QString &sql)
{
    const std::vector<Word> words = topLevelWords(sql);
    const Clause clause = findOrderBy(sql, words);
    if (clause.keyword < 0)
        return {};
    return sql.mid(clause.textBegin, clause.end - clause.textBegin).trimmed();
}

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QStringLiteral("`"), QStringLiteral("``"));
    return u'`' + quoted + u'`';
}

QString cancelledSql(const QString &tglBatal)
{
    return QStringLiteral("(%1 IS NOT NULL AND %1 > '1900-01-01')").arg(tglBatal);
}

QString likeContaining(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

} // namespace db
