// A busy branch (bench/BusyBranch.h): one session alone, then --sessions
// sessions at once (16 unless told), each a process of its own saving
// --saves documents (invoices, customer payments, purchases and cash-desk
// sales in turn) on the same six items, the same customer and the same
// supplier, without pause. Prints the saves that failed (goal 0), what
// breaks the invariants afterwards (goal: nothing), the save rates and the
// machine's load.
//
//   build-release/bench/velmora_bench_busy [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--sessions N] [--saves N]
//
// The password comes from VELMORA_DB_PASSWORD. The bench loads db/ with the
// demo rows into the database (default "velmora_bench_busy"), dropping what
// it held, and adds the shared rows.
//
// The rate of N sessions is all their saves over the longest session's time;
// the goal is at least half of the one-session rate times N.

#include "BenchFill.h"
#include "BenchOptions.h"
#include "BusyBranch.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString load()
{
    QFile f(u"/proc/loadavg"_s);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : u"?"_s;
}

void report(const char *what, const bench::busy::Tally &t)
{
    std::printf("%s: %d saved, %d failed, %.2f s, %.1f saves/s (load %s)\n", what, t.saves, t.failed, t.seconds,
                t.seconds > 0 ? t.saves / t.seconds : 0.0, load().toUtf8().constData());
    for (const QString &e : t.errors)
        std::printf("  error: %s\n", e.toUtf8().constData());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const bench::Options options(application.arguments(), {.database = u"velmora_bench_busy"_s});
    const db::ConnectionParams &params = options.params;
    const int saves = options.integer(u"--saves"_s, 40, 4);
    if (const int session = options.integer(u"--session"_s, -1); session >= 0) {
        bench::busy::printTally(bench::busy::runSession(params, session, saves));
        return 0;
    }
    const int sessions = options.integer(u"--sessions"_s, 16, 1);
    bench::loadBranch(params, true, true);
    {
        db::Connection c(params);
        bench::busy::prepare(c);
    }
    QStringList arguments = application.arguments().mid(1);
    const QString program = QCoreApplication::applicationFilePath();
    const bench::busy::Tally one = bench::busy::runSessions(program, arguments, u"--session"_s, 1, saves, 600);
    report("1 session", one);
    const bench::busy::Tally many = bench::busy::runSessions(program, arguments, u"--session"_s, sessions, saves, 1800);
    const QString what = u"%1 sessions"_s.arg(sessions);
    report(what.toUtf8().constData(), many);
    const double alone = one.seconds > 0 ? one.saves / one.seconds : 0;
    const double together = many.seconds > 0 ? many.saves / many.seconds : 0;
    std::printf("rate %.1f saves/s against %.1f x %d = %.1f: %.0f %% (goal: at least 50 %%)\n", together, alone,
                sessions, alone * sessions, alone > 0 ? 100.0 * together / (alone * sessions) : 0.0);
    db::Connection c(params);
    const QStringList faults = bench::busy::invariantFaults(c);
    std::printf("invariants: %s\n", faults.isEmpty() ? "hold" : "BROKEN");
    for (const QString &f : faults)
        std::printf("  %s\n", f.toUtf8().constData());
    return many.failed == 0 && one.failed == 0 && faults.isEmpty() ? 0 : 1;
}
