// The yardstick of bench/LaunchBench.cpp: the least a Qt program must do to
// put a main window of the program's size on the screen and then a small
// login-like dialog over it. It prints, on the monotonic clock in
// nanoseconds, the lines the program's start-up probe prints:
//
//   paint <ns>          at the window's first paint event
//   painted <ns>        when its pixels are on the display (the paint's
//                       backing store flushed, then a round trip to the
//                       window system)
//   login-paint <ns>    at the dialog's first paint event
//   login-ready <ns>    when the dialog's pixels are on the display, after
//                       which it ends
//
// Not meant to be run by hand; the launcher starts it.

#include "main/WindowSystemRoundTrip.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QMetaObject>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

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

void openDialog(QWidget *window)
{
    // Roughly what the login dialog holds: two entries and two buttons.
    QDialog dialog(window, Qt::Dialog | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLineEdit(&dialog));
    auto *password = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(password);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("Login"), &dialog));
    buttons->addWidget(new QPushButton(QStringLiteral("Keluar"), &dialog));
    layout->addLayout(buttons);
    dialog.exec();
}

// As the program's start-up probe: queued behind the paint being handled,
// then a round trip to the window system.
template <typename Then>
void stampOnDisplay(QObject *context, const char *what, Then then)
{
    program::onDisplay(context, [what, then] {
        stamp(what);
        then();
    });
}

class FirstPaints : public QObject {
public:
    explicit FirstPaints(QMainWindow &window) : m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (watched == &m_window && !m_painted) {
            m_painted = true;
            stamp("paint");
            stampOnDisplay(this, "painted",
                           [this] { QTimer::singleShot(0, &m_window, [this] { openDialog(&m_window); }); });
        } else if (!m_dialogPainted && qobject_cast<QDialog *>(watched)) {
            m_dialogPainted = true;
            stamp("login-paint");
            stampOnDisplay(this, "login-ready", [] { _exit(0); });
        }
        return false;
    }

private:
    QMainWindow &m_window;
    bool m_painted = false;
    bool m_dialogPainted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The program's style (ui::applyStyle).
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    QApplication::setFont(font);

    QMainWindow window;
    window.resize(1024, 768);
    FirstPaints probe(window);
    application.installEventFilter(&probe);
    window.showMaximized();
    return QApplication::exec();
}
