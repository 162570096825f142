// What a user waits for when starting the program: from the command to the
// main window's first pixels on the display, and to the login dialog's,
// ready for typing (opened at once, as by Ctrl+L), each beside a bare Qt
// program that does the least to show a window of that size and a small
// dialog over it (velmora_bench_bareqt). Both are spawned in turn in the same run with the
// same environment; each figure is shown beside the bare one and as a ratio.
//
//   scripts/db setup
//   build/bench/velmora_bench_launch [--runs N] [--program PATH] [--bare PATH]
//       [--run-folder DIR] [--timeout SECONDS]
//
// The program (build/velmora) starts as scripts/run starts it: in the
// checkout's var/run/ (a configuration.ini for the demo branch is written
// there when there is none, as scripts/run writes it), with the checkout's
// secrets file in VELMORA_SECRETS unless that is set, and without arguments.
// VELMORA_STARTUP_PROBE=1 makes it print its timestamps (src/main/StartupProbe.h):
// a window is on the display once its first paint has been flushed and the
// window system has answered a round trip after it; the first paint event,
// earlier, is shown apart for comparison.
// Both run on the bench's own QT_QPA_PLATFORM, offscreen unless set; on a
// virtual X display with `QT_QPA_PLATFORM=xcb xvfb-run -a build/bench/...`.
// The first run of each is shown apart (libraries and server caches may
// still be cold); the others are "warm".

#include "BenchOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One start: milliseconds from just before the spawn to each line.
struct Start {
    double paint = 0;
    double painted = 0;
    double loginReady = 0;
};

std::optional<Start> launch(const QString &program, const QString &folder, const QProcessEnvironment &environment,
                            int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    std::optional<long long> paint;
    std::optional<long long> painted;
    std::optional<long long> loginReady;

    const long long spawned = monotonicNs();
    process.start(QIODevice::ReadOnly);
    const long long deadline = spawned + timeoutMs * 1000000LL;
    while (!loginReady) {
        while (process.canReadLine()) {
            const QList<QByteArray> words = process.readLine().trimmed().split(' ');
            if (words.size() != 2)
                continue;
            if (words[0] == "paint")
                paint = words[1].toLongLong();
            else if (words[0] == "painted")
                painted = words[1].toLongLong();
            else if (words[0] == "login-ready")
                loginReady = words[1].toLongLong();
        }
        if (loginReady)
            break;
        const long long left = deadline - monotonicNs();
        if (left <= 0 || (process.state() == QProcess::NotRunning && !process.bytesAvailable()))
            break;
        process.waitForReadyRead(int(std::max(1LL, left / 1000000LL)));
    }
    if (process.state() != QProcess::NotRunning) {
        if (!loginReady)
            process.kill();
        process.waitForFinished(5000);
    }
    if (!paint || !painted || !loginReady) {
        // A program that cannot reach its server shows a message before its
        // window and waits there.
        std::fprintf(stderr, "bench: %s %s\n", qPrintable(program),
                     process.error() == QProcess::FailedToStart ? "did not start"
                     : !painted ? "showed no painted window (is the local server running? scripts/db start)"
                                : "showed no login dialog");
        const QByteArray errors = process.readAllStandardError();
        if (!errors.isEmpty())
            std::fprintf(stderr, "%s\n", errors.constData());
        return std::nullopt;
    }
    return Start{double(*paint - spawned) / 1e6, double(*painted - spawned) / 1e6, double(*loginReady - spawned) / 1e6};
}

struct Series {
    std::vector<double> ms;
    double first() const { return ms.front(); }
    std::vector<double> warm() const
    {
        std::vector<double> w(ms.begin() + 1, ms.end());
        std::sort(w.begin(), w.end());
        return w;
    }
};

void printRow(const char *figure, const char *which, double program, double bare)
{
    std::printf("%-22s %-12s %10.1f ms %10.1f ms %8.2fx\n", figure, which, program, bare, program / bare);
}

void printFigure(const char *figure, const Series &program, const Series &bare)
{
    printRow(figure, "first", program.first(), bare.first());
    const std::vector<double> p = program.warm();
    const std::vector<double> b = bare.warm();
    if (p.empty())
        return;
    printRow("", "warm min", p.front(), b.front());
    printRow("", "warm median", p[p.size() / 2], b[b.size() / 2]);
    printRow("", "warm max", p.back(), b.back());
}

// The demo branch's settings, as scripts/run writes them for a new run folder.
bool writeDemoConfiguration(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    QTextStream(&file) << "; Velmora on this PC: the demo branch of scripts/db setup. The database\n"
                          "; account and server come from the secrets file (see README.md).\n"
                          "[KONFIGURASI]\ndatabase=retail\nDevMode=N\nProxy=N\nKodeGD=GD\nkoneksiinternet=N\n"
                          "printer=/tmp/velmora-struk.txt\nautojurnal=Y\nPeringatanStock=Y\nLapStockMinim=Y\nPajak=N\n";
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QString binaries = QCoreApplication::applicationDirPath();
    const QString checkout = QStringLiteral(VELMORA_SOURCE_DIR);

    // No database of its own: the program finds its branch as scripts/run sets it up.
    const bench::Options options(QCoreApplication::arguments(), {.runs = 10});
    const int runs = options.runs;
    const int timeoutSeconds = options.integer(u"--timeout"_s, 60, 1);
    QString program = options.text(u"--program"_s, QDir::cleanPath(binaries + u"/../velmora"_s));
    QString bare = options.text(u"--bare"_s, binaries + u"/velmora_bench_bareqt"_s);
    QString folder = options.text(u"--run-folder"_s, checkout + u"/var/run"_s);
    program = QFileInfo(program).absoluteFilePath();
    bare = QFileInfo(bare).absoluteFilePath();
    folder = QFileInfo(folder).absoluteFilePath();
    for (const QString &binary : {program, bare})
        if (!QFileInfo(binary).isExecutable()) {
            std::fprintf(stderr, "bench: %s is not built\n", qPrintable(binary));
            return 1;
        }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.value(u"QT_QPA_PLATFORM"_s).isEmpty())
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    if (environment.value(u"VELMORA_SECRETS"_s).isEmpty())
        environment.insert(u"VELMORA_SECRETS"_s, checkout + u"/var/secrets.ini"_s);
    environment.insert(u"VELMORA_STARTUP_PROBE"_s, u"1"_s);
    const QString secrets = environment.value(u"VELMORA_SECRETS"_s);
    if (!QFileInfo::exists(secrets)) {
        std::fprintf(stderr, "bench: no secrets file at %s; run scripts/db setup first\n", qPrintable(secrets));
        return 1;
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "bench: cannot create the run folder %s\n", qPrintable(folder));
        return 1;
    }
    const QString configuration = folder + u"/configuration.ini"_s;
    if (!QFileInfo::exists(configuration)) {
        if (!writeDemoConfiguration(configuration)) {
            std::fprintf(stderr, "bench: cannot write %s\n", qPrintable(configuration));
            return 1;
        }
        std::printf("wrote %s for the demo branch\n", qPrintable(configuration));
    }

    // Turns alternate which one starts first, so that neither always finds
    // the other's pages in the cache; the first turn starts the program, so
    // that its first figure is a first start of it.
    Series programPaint, programPainted, programLogin, barePaint, barePainted, bareLogin;
    const int timeoutMs = timeoutSeconds * 1000;
    for (int run = 0; run < runs; ++run) {
        std::optional<Start> p, b;
        if (run % 2 == 0) {
            if ((p = launch(program, folder, environment, timeoutMs)))
                b = launch(bare, folder, environment, timeoutMs);
        } else {
            if ((b = launch(bare, folder, environment, timeoutMs)))
                p = launch(program, folder, environment, timeoutMs);
        }
        if (!p || !b)
            return 1;
        programPaint.ms.push_back(p->paint);
        barePaint.ms.push_back(b->paint);
        programPainted.ms.push_back(p->painted);
        programLogin.ms.push_back(p->loginReady);
        barePainted.ms.push_back(b->painted);
        bareLogin.ms.push_back(b->loginReady);
    }

    std::printf("program %s\n  in %s, QT_QPA_PLATFORM=%s, %d runs each, alternating\n", qPrintable(program),
                qPrintable(folder), qPrintable(environment.value(u"QT_QPA_PLATFORM"_s)), runs);
    std::printf("%-22s %-12s %13s %13s %9s\n", "from the command to", "", "program", "bare Qt", "ratio");
    printFigure("main window on screen", programPainted, barePainted);
    printFigure("login dialog on screen", programLogin, bareLogin);
    printFigure("(first paint event)", programPaint, barePaint);

    const std::vector<double> p = programPainted.warm();
    const std::vector<double> b = barePainted.warm();
    const double ratio = p.empty() ? programPainted.first() / barePainted.first() : p[p.size() / 2] / b[b.size() / 2];
    std::printf("goal: main window on screen within 1.5x of the bare window: %.2fx (%s) %s\n", ratio,
                p.empty() ? "first" : "warm median", ratio <= 1.5 ? "met" : "NOT met");
    return 0;
}
