// What a user waits for when starting the program: from the command to the
// main window's first pixels on the display, and to the login dialog's,
// ready for typing (opened at once, as by Ctrl+L), each beside a bare Qt
// program that does the least to show a window of that size and a small
// dialog over it (velmora_bench_bareqt). Both are spawned in turn in the same run with the
// same environment; each figure is shown beside the bare one and as a ratio.
//
//   scripts/db setup
//   build/bench/velmora_bench_launch [--runs N] [--program PATH] [--bare PATH]
//       [--run-folder DIR] [--timeout SECONDS] [--first-uses N]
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
// The first turns (one, or --first-uses N, each figure then the median of
// those turns) are shown apart as first uses, and both sides come to them
// after the same events, those of a desktop session where the program was
// just installed or updated: the display has been drawn over once (a display
// server just started pays for touching its frame buffer on the first large
// window, whichever client draws it), a Qt program has run (the bare one,
// unmeasured: the platform plugin, its libraries and the font cache are in
// memory for both), and before each such turn both program files are dropped
// from the page cache (their pages are read from the disk). The other turns
// are "warm".
// On X (QT_QPA_PLATFORM=xcb) the bench also watches the screen itself: the
// first change of the display's pixels after the spawn, as the X server
// reports it through its DAMAGE extension, whichever client's timestamps say
// otherwise. The ratios are medians of each run's ratio.

#include "BenchOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#ifdef VELMORA_HAVE_XCB_DAMAGE
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#endif

using namespace Qt::StringLiterals;

namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The first change of the screen's pixels after arm(), as the X server
// reports it: a damage object on the root window covers every window drawn
// over it. A watching thread stamps the notification when it arrives.
class ScreenDamage
{
public:
#ifdef VELMORA_HAVE_XCB_DAMAGE
    ScreenDamage()
    {
        const char *display = std::getenv("DISPLAY");
        if (!display || !*display)
            return;
        m_x = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_x)) {
            close();
            return;
        }
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_x, &xcb_damage_id);
        if (!extension || !extension->present) {
            close();
            return;
        }
        m_notify = extension->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_x, xcb_damage_query_version(m_x, 1, 1), nullptr));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
        m_damage = xcb_generate_id(m_x);
        xcb_damage_create(m_x, m_damage, root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(m_x);
        m_watch = std::thread([this] { watch(); });
    }
    ~ScreenDamage()
    {
        if (m_watch.joinable()) {
            m_stop = true;
            m_watch.join();
        }
        close();
    }
    bool ok() const { return m_watch.joinable(); }

    // Has the X server draw over the whole screen once and waits until it
    // has: a window of the screen's size with a background, mapped, then
    // destroyed. A desktop has long done so before anyone starts a program;
    // a display server just started has not yet touched its frame buffer,
    // and the first client to draw a large window would pay for that.
    void prime()
    {
        if (!ok())
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data;
        const xcb_window_t window = xcb_generate_id(m_x);
        const uint32_t values[] = {screen->white_pixel, 1};
        xcb_create_window(m_x, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(m_x, window);
        free(xcb_get_input_focus_reply(m_x, xcb_get_input_focus(m_x), nullptr));
        xcb_destroy_window(m_x, window);
        free(xcb_get_input_focus_reply(m_x, xcb_get_input_focus(m_x), nullptr));
    }

    // Forgets what was drawn so far: from here on, the first notification
    // counts. The server stamps each event with the last request of ours it
    // had read; after the round trip below, only new drawing carries the
    // round trip's own number (nothing else is sent until the next arm).
    void arm()
    {
        if (!ok())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_armed = false;
            m_first.reset();
        }
        xcb_damage_subtract(m_x, m_damage, XCB_NONE, XCB_NONE);
        const xcb_get_input_focus_cookie_t roundTrip = xcb_get_input_focus(m_x);
        free(xcb_get_input_focus_reply(m_x, roundTrip, nullptr));
        const std::lock_guard lock(m_mutex);
        m_sequence = uint16_t(roundTrip.sequence);
        m_armed = true;
    }
    std::optional<long long> first() const
    {
        const std::lock_guard lock(m_mutex);
        return m_first;
    }

private:
    void watch()
    {
        pollfd x{xcb_get_file_descriptor(m_x), POLLIN, 0};
        while (!m_stop) {
            if (poll(&x, 1, 50) < 0)
                continue;
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_x)) {
                const long long now = monotonicNs();
                if ((event->response_type & 0x7f) == m_notify) {
                    const std::lock_guard lock(m_mutex);
                    if (m_armed && !m_first && event->sequence == m_sequence)
                        m_first = now;
                }
                free(event);
            }
            if (xcb_connection_has_error(m_x))
                return;
        }
    }
    void close()
    {
        if (m_x)
            xcb_disconnect(m_x);
        m_x = nullptr;
    }

    xcb_connection_t *m_x = nullptr;
    xcb_damage_damage_t m_damage = 0;
    uint8_t m_notify = 0;
    std::thread m_watch;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    bool m_armed = false;
    uint16_t m_sequence = 0;
    std::optional<long long> m_first;
#else
    bool ok() const { return false; }
    void prime() {}
    void arm() {}
    std::optional<long long> first() const { return std::nullopt; }
#endif
};

// Drops a file's pages from the page cache (written ones first), so that
// its next use reads it from the disk; false when the system refused.
bool dropFromPageCache(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool dropped = ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return dropped;
}

// One start: milliseconds from just before the spawn to each line; damage is
// 0 when the screen is not watched.
struct Start {
    double paint = 0;
    double painted = 0;
    double loginReady = 0;
    double damage = 0;
};

std::optional<Start> launch(const QString &program, const QString &folder, const QProcessEnvironment &environment,
                            int timeoutMs, ScreenDamage &screen)
{
    // The last start's window has gone; the root repainted where it stood.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    screen.arm();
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
    const std::optional<long long> damage = screen.first();
    if (screen.ok() && !damage) {
        std::fprintf(stderr, "bench: the X server reported no drawing while %s started\n", qPrintable(program));
        return std::nullopt;
    }
    return Start{double(*paint - spawned) / 1e6, double(*painted - spawned) / 1e6, double(*loginReady - spawned) / 1e6,
                 damage ? double(*damage - spawned) / 1e6 : 0.0};
}

// One side's figures, turn by turn: the first `firstUses` turns are first
// uses, the rest warm.
struct Series {
    std::vector<double> ms;
    size_t firstUses = 1;
    std::vector<double> sorted(size_t from, size_t to) const
    {
        const auto at = [this](size_t turn) { return ms.begin() + long(std::min(turn, ms.size())); };
        std::vector<double> part(at(from), at(to));
        std::sort(part.begin(), part.end());
        return part;
    }
    std::vector<double> first() const { return sorted(0, firstUses); }
    std::vector<double> warm() const { return sorted(firstUses, ms.size()); }
};

void printRow(const char *figure, const char *which, double program, double bare)
{
    std::printf("%-22s %-12s %10.1f ms %10.1f ms %8.2fx\n", figure, which, program, bare, program / bare);
}

// The median of the turns' own ratios (program over bare of the same turn),
// over the turns [from, to).
double medianRatio(const Series &program, const Series &bare, size_t from, size_t to)
{
    std::vector<double> ratios;
    for (size_t i = from; i < std::min(to, program.ms.size()); ++i)
        ratios.push_back(program.ms[i] / bare.ms[i]);
    if (ratios.empty())
        return 0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

double firstUseRatio(const Series &program, const Series &bare)
{
    return medianRatio(program, bare, 0, program.firstUses);
}

// The warm turns' ratio; the first use's where there is no warm turn.
double warmRatio(const Series &program, const Series &bare)
{
    if (program.ms.size() <= program.firstUses)
        return firstUseRatio(program, bare);
    return medianRatio(program, bare, program.firstUses, program.ms.size());
}

void printFigure(const char *figure, const Series &program, const Series &bare)
{
    const std::vector<double> pf = program.first();
    const std::vector<double> bf = bare.first();
    if (pf.size() == 1) {
        printRow(figure, "first", pf.front(), bf.front());
    } else {
        printRow(figure, "first median", pf[pf.size() / 2], bf[bf.size() / 2]);
        std::printf("%-22s %-12s %38.2fx\n", "", "first ratios", firstUseRatio(program, bare));
    }
    const std::vector<double> p = program.warm();
    const std::vector<double> b = bare.warm();
    if (p.empty())
        return;
    printRow("", "warm min", p.front(), b.front());
    printRow("", "warm median", p[p.size() / 2], b[b.size() / 2]);
    printRow("", "warm max", p.back(), b.back());
    std::printf("%-22s %-12s %38.2fx\n", "", "run ratios", warmRatio(program, bare));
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
    // How many of the turns are first uses (each after both program files
    // were dropped from the page cache); the rest are warm.
    const int firstUses = std::min(runs, options.integer(u"--first-uses"_s, 1, 1));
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
    // the other's pages in the cache; the first turn starts the program.
    std::printf("load at start %s\n", qPrintable(bench::loadAverage()));
    ScreenDamage screen;
    if (environment.value(u"QT_QPA_PLATFORM"_s) == u"xcb"_s && !screen.ok())
        std::printf("the screen is not watched (no DISPLAY, or no DAMAGE extension)\n");
    screen.prime();
    const int timeoutMs = timeoutSeconds * 1000;
    if (!launch(bare, folder, environment, timeoutMs, screen))
        return 1;
    Series programPaint, programPainted, programLogin, barePaint, barePainted, bareLogin, programDamage, bareDamage;
    for (Series *series : {&programPaint, &programPainted, &programLogin, &barePaint, &barePainted, &bareLogin,
                           &programDamage, &bareDamage})
        series->firstUses = size_t(firstUses);
    for (int run = 0; run < runs; ++run) {
        if (run < firstUses)
            for (const QString &binary : {program, bare})
                if (!dropFromPageCache(binary))
                    std::printf("%s stays in the page cache: its first start is no first use\n", qPrintable(binary));
        std::optional<Start> p, b;
        if (run % 2 == 0) {
            if ((p = launch(program, folder, environment, timeoutMs, screen)))
                b = launch(bare, folder, environment, timeoutMs, screen);
        } else {
            if ((b = launch(bare, folder, environment, timeoutMs, screen)))
                p = launch(program, folder, environment, timeoutMs, screen);
        }
        if (!p || !b)
            return 1;
        programPaint.ms.push_back(p->paint);
        barePaint.ms.push_back(b->paint);
        programPainted.ms.push_back(p->painted);
        programLogin.ms.push_back(p->loginReady);
        barePainted.ms.push_back(b->painted);
        bareLogin.ms.push_back(b->loginReady);
        programDamage.ms.push_back(p->damage);
        bareDamage.ms.push_back(b->damage);
    }

    std::printf("program %s\n  in %s, QT_QPA_PLATFORM=%s, %d runs each (%d of them first uses), alternating\n",
                qPrintable(program), qPrintable(folder), qPrintable(environment.value(u"QT_QPA_PLATFORM"_s)), runs,
                firstUses);
    std::printf("%-22s %-12s %13s %13s %9s\n", "from the command to", "", "program", "bare Qt", "ratio");
    if (screen.ok())
        printFigure("first pixels (X damage)", programDamage, bareDamage);
    printFigure("main window on screen", programPainted, barePainted);
    printFigure("login dialog on screen", programLogin, bareLogin);
    printFigure("(first paint event)", programPaint, barePaint);

    const bool damage = screen.ok();
    const Series &goalProgram = damage ? programDamage : programPainted;
    const Series &goalBare = damage ? bareDamage : barePainted;
    const double ratio = warmRatio(goalProgram, goalBare);
    const double firstRatio = firstUseRatio(goalProgram, goalBare);
    std::printf("goal: %s within 1.5x of the bare window: %.2fx (%s) %s; first use %.2fx (%s of %d) %s\n",
                damage ? "first pixels on the display" : "main window on screen", ratio,
                runs > firstUses ? "median of the warm runs' ratios" : "first", ratio <= 1.5 ? "met" : "NOT met",
                firstRatio, firstUses > 1 ? "median of the ratios" : "ratio", firstUses,
                firstRatio <= 1.5 ? "met" : "NOT met");
    std::printf("load at end %s\n", qPrintable(bench::loadAverage()));
    return 0;
}
