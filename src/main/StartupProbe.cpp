#include "main/StartupProbe.h"
#include "main/WindowSystemRoundTrip.h"

#include "app/Login.h"
#include "app/Menu.h"
#include "app/Utama.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMetaObject>

#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace program {

namespace {

// The launcher stamps its spawn on the same clock.
long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void stamp(const char *what)
{
    std::printf("%s %lld\n", what, monotonicNs());
    std::fflush(stdout);
}

// Stamps once the pixels of the paint being handled are on the display
// (the window system has drawn every request sent before its answer);
// `then` runs after the stamp.
template <typename Then>
void stampOnDisplay(QObject *context, const char *what, Then then)
{
    program::onDisplay(context, [what, then] {
        stamp(what);
        then();
    });
}

class StartupProbe : public QObject {
public:
    explicit StartupProbe(app::TFUtama &main) : QObject(&main), m_main(main) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (watched == &m_main && !m_painted) {
            m_painted = true;
            stamp("paint");
            // Then, as the user's Ctrl+L once the window is there.
            stampOnDisplay(this, "painted", [this] {
                if (QAction *logIn = m_main.mainMenu()->action(u"LogIn1"_s))
                    QMetaObject::invokeMethod(logIn, &QAction::trigger, Qt::QueuedConnection);
            });
        } else if (!m_dialogPainted && qobject_cast<app::TFLogin *>(watched)) {
            m_dialogPainted = true;
            stamp("login-paint");
            stampOnDisplay(this, "login-ready", [] { _exit(0); });
        }
        return false;
    }

private:
    app::TFUtama &m_main;
    bool m_painted = false;
    bool m_dialogPainted = false;
};

} // namespace

void installStartupProbe(app::TFUtama &main)
{
    if (!qEnvironmentVariableIsSet("VELMORA_STARTUP_PROBE"))
        return;
    qApp->installEventFilter(new StartupProbe(main));
}

} // namespace program
