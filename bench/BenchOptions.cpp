/*
 * Turns a bench's command line into connection parameters and settings, and takes its timings. The
 * constructor fills one table of keys, and the accessors convert a value only when asked, so a
 * bench can read keys of its own later. measure collects the statements a piece of work sends
 * through the connection's hook and replays them bare, while takeTurns leaves the timing to the
 * sides it calls.
 */
#include "BenchOptions.h"

#include "BareClient.h"
#include "BenchFill.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <ctime>

using namespace Qt::StringLiterals;

namespace bench {

QString loginUser()
{
    return qEnvironmentVariable("USER");
}

Options::Options(const QStringList &arguments, const Defaults &defaults)
{
    // "--key value" pairs and flags without a value ("--alone"), in any order.
    for (int i = 1; i < arguments.size(); ++i) {
        // Only a double dash marks the next key, so a negative number such as "-1" is still taken
        // as a value.
        const bool valued = i + 1 < arguments.size() && !arguments[i + 1].startsWith(u"--"_s);
        values_.insert(arguments[i], valued ? arguments[i + 1] : QString());
        if (valued)
            ++i;
    }
    params.host = text(u"--host"_s, params.host);
    params.port = integer(u"--port"_s, params.port);
    params.socket = text(u"--socket"_s);
    params.user = text(u"--user"_s, defaults.user);
    params.password = qEnvironmentVariable("VELMORA_DB_PASSWORD");
    params.database = text(u"--database"_s, defaults.database);
    runs = integer(u"--runs"_s, defaults.runs, defaults.fewestRuns);
}

int Options::integer(const QString &key, int fallback, int least) const
{
    const auto it = values_.constFind(key);
    // `least` bounds a given value only; the fallback is returned as it stands. With `least` 1, a
    // bare "--runs" reads as 0 and becomes 1.
    return it == values_.cend() ? fallback : std::max(least, it->toInt());
}

qint64 Options::longInteger(const QString &key, qint64 fallback) const
{
    const auto it = values_.constFind(key);
    return it == values_.cend() ? fallback : it->toLongLong();
}

double Options::number(const QString &key, double fallback) const
{
    const auto it = values_.constFind(key);
    return it == values_.cend() ? fallback : it->toDouble();
}

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : QStringLiteral("?");
}

qint64 timed(db::Connection &c, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    c.exec(sql);
    return t.nsecsElapsed();
}

double Figures::median() const
{
    return bench::median(ms);
}

double Figures::max() const
{
    return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
}

Replayed measure(db::Connection &c, MYSQL *bare, int runs, const std::function<void()> &work,
                const std::function<void()> &after)
{
    Replayed m;
    for (int run = 0; run < runs; ++run) {
        QStringList statements;
        c.setStatementHook([&](const QString &sql) { statements << sql; });
        QElapsedTimer t;
        t.start();
        work();
        m.program.push_back(double(t.nsecsElapsed()) / 1e6);
        // The hook holds a reference to this run's list, so it must be gone before the list is,
        // and before `after` can add its own statements.
        c.setStatementHook({});
        if (after)
            after();
        m.plain.push_back(double(bench::replayBare(bare, statements)) / 1e6);
        if (after)
            after();
        m.statements = statements.size();
    }
    return m;
}

void takeTurns(int runs, const std::vector<std::function<void()>> &sides)
{
    const size_t n = sides.size();
    for (int run = 0; run < runs; ++run) {
        for (size_t k = 0; k < n; ++k) {
            const size_t start = size_t(run) % n;
            // With three sides, run 0 goes 0, 1, 2, run 1 goes 1, 0, 2 and run 2 goes 2, 0, 1.
            // Adding n before subtracting k keeps the unsigned index from wrapping below zero.
            const size_t side = run % 2 ? (start + n - k) % n : (start + k) % n;
            sides[side]();
        }
    }
}

double medianRatio(const std::vector<double> &a, const std::vector<double> &b, size_t from)
{
    std::vector<double> ratios;
    // Pairs the sides run by run; runs without a partner and those whose b is not above zero are
    // left out.
    for (size_t i = from; i < std::min(a.size(), b.size()); ++i)
        if (b[i] > 0)
            ratios.push_back(a[i] / b[i]);
    return median(std::move(ratios));
}

} // namespace bench
