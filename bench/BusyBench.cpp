// A busy branch (bench/BusyMix.h): sessions at once, each a process of its
// own saving, without pause, a document of every kind the program saves in
// turn (cash-desk, checkout and kit sales, returns, invoices, orders,
// payments, purchases, stock documents, journals, production, branch
// transfers and their lock, office inventory), each through its store's
// save as its form calls it. Prints per kind the saves, the failures (with
// their first distinct messages) and the save's time (median, 95th
// percentile, longest), the save rate, what breaks the invariants afterwards
// (goal: nothing) and the machine's load with each figure.
//
//   build-release/bench/velmora_bench_busy [--mix same|branch] [--host H]
//       [--port P] [--socket S] [--user U] [--database NAME] [--sessions N]
//       [--most N] [--saves N]
//
// --mix same (the default): every document on the customer BZC, the
// supplier BZS and the items BZ01..BZ06; one session alone, then --sessions
// (16; goal: the 95th percentile of a save at most 300 ms), then --most
// (32; goal: no save fails) at once.
// --mix branch: each document on one of 200 customers, one of 20 suppliers
// and three of 5,000 items drawn by their popularity; one session alone,
// then --sessions (16) at once (goal: at least half of 16 times the one
// session's rate).
//
// --saves: documents per session (default 50, two of each kind). The
// password comes from VELMORA_DB_PASSWORD. The bench loads db/ with the demo
// rows into the database (default "velmora_bench_busy"), dropping what it
// held, and adds the shared rows. The rate of N sessions is all their saves
// over the longest session's time.

#include "BenchFill.h"
#include "BenchOptions.h"
#include "BusyBranch.h"
#include "BusyMix.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;
namespace mix = bench::busy::mix;

namespace {

QString load()
{
    QFile f(u"/proc/loadavg"_s);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : u"?"_s;
}

double rate(const bench::busy::Tally &t)
{
    return t.seconds > 0 ? t.saves / t.seconds : 0.0;
}

void report(int sessions, const mix::Run &run)
{
    const bench::busy::Tally &t = run.tally;
    std::printf("\n%d session%s: %d saved, %d failed, %.2f s, %.1f saves/s; save p50 %.1f ms, p95 %.1f ms, max %.1f ms"
                " (load %s)\n",
                sessions, sessions == 1 ? "" : "s", t.saves, t.failed, t.seconds, rate(t), mix::quantile(run.ms, 0.5),
                mix::quantile(run.ms, 0.95), mix::quantile(run.ms, 1), qPrintable(load()));
    std::printf("  %-22s %6s %6s %7s %9s %9s %9s\n", "kind", "saved", "failed", "skipped", "p50 ms", "p95 ms",
                "max ms");
    for (int k = 0; k < mix::kKinds; ++k) {
        const mix::KindFigures &f = run.kinds[size_t(k)];
        std::printf("  %-22s %6d %6d %7d %9.1f %9.1f %9.1f\n", mix::kindName(mix::Kind(k)), f.saved, f.failed,
                    f.skipped, mix::quantile(f.ms, 0.5), mix::quantile(f.ms, 0.95), mix::quantile(f.ms, 1));
        for (const QString &e : f.errors)
            std::printf("      error: %s\n", qPrintable(e));
    }
    for (const QString &e : t.errors) // a session that ended without its tally
        std::printf("  session: %s\n", qPrintable(e));
    std::fflush(stdout);
}

bool invariantsHold(const db::ConnectionParams &params)
{
    db::Connection c(params);
    const QStringList faults = bench::busy::invariantFaults(c);
    std::printf("\ninvariants (CekKonsistensi): %s (load %s)\n", faults.isEmpty() ? "hold" : "BROKEN", qPrintable(load()));
    for (const QString &f : faults)
        std::printf("  %s\n", f.toUtf8().constData());
    return faults.isEmpty();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const bench::Options options(application.arguments(), {.database = u"velmora_bench_busy"_s});
    const db::ConnectionParams &params = options.params;
    const QString shared = params.database + u"_shared"_s;
    const QString kind = options.text(u"--mix"_s, u"same"_s);
    if (kind != u"same"_s && kind != u"branch"_s) {
        std::fprintf(stderr, "bench: --mix is same or branch\n");
        return 2;
    }
    mix::Shape shape;
    shape.branch = kind == u"branch"_s;
    const int saves = options.integer(u"--saves"_s, 2 * mix::kKinds, 1);
    if (const int session = options.integer(u"--session"_s, -1); session >= 0) {
        mix::runSession(params, shared, shape, session, saves);
        return 0;
    }
    const int sessions = options.integer(u"--sessions"_s, 16, 1);
    const int most = options.integer(u"--most"_s, 32, 1);

    std::printf("busy branch, mix %s: %d saves a session (load %s)\n", qPrintable(kind), saves, qPrintable(load()));
    std::fflush(stdout);
    bench::loadBranch(params, true, true);
    {
        db::Connection c(params);
        bench::busy::prepare(c);
        mix::prepare(c, shape, shared);
    }
    const QStringList arguments = application.arguments().mid(1);
    const QString program = QCoreApplication::applicationFilePath();
    const auto run = [&](int n) {
        const mix::Run r = mix::runSessions(program, arguments, u"--session"_s, n, saves, 1800);
        report(n, r);
        return r;
    };
    const mix::Run one = run(1);
    const mix::Run many = run(sessions);
    bool met = one.tally.failed == 0 && many.tally.failed == 0;
    std::printf("\n");
    if (shape.branch) {
        const double alone = rate(one.tally), together = rate(many.tally);
        std::printf("rate %.1f saves/s against %.1f x %d = %.1f: %.0f %% (goal: at least 50 %%) (load %s)\n", together,
                    alone, sessions, alone * sessions, alone > 0 ? 100.0 * together / (alone * sessions) : 0.0,
                    qPrintable(load()));
        met = met && together >= 0.5 * alone * sessions;
    } else {
        const double p95 = mix::quantile(many.ms, 0.95);
        std::printf("95th percentile of a save at %d sessions: %.1f ms (goal: at most 300 ms) (load %s)\n", sessions,
                    p95, qPrintable(load()));
        const mix::Run most32 = run(most);
        std::printf("\nfailed saves at %d sessions: %d (goal: 0)\n", most, most32.tally.failed);
        met = met && p95 <= 300 && most32.tally.failed == 0;
    }
    met = invariantsHold(params) && met;
    return met ? 0 : 1;
}
