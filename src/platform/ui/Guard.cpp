/*
 * Runs handlers behind a guard that turns whatever they throw into an error dialog. The connecting
 * helpers and the release filter all pass their handler through runGuarded, so an exception does
 * not travel into Qt's event dispatch. If the dialog throws as well, the text goes to the log
 * instead.
 */
#include "platform/ui/Guard.h"

#include "platform/Error.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QtGlobal>

namespace ui {

QString errorText(const std::exception &e)
{
    if (const auto *p = dynamic_cast<const platform::Error *>(&e))
        return p->message();
    const QString text = QString::fromUtf8(e.what());
    return text.isEmpty() ? QStringLiteral("Terjadi kesalahan yang tidak dikenal") : text;
}

namespace {

// Must not throw: its callers are noexcept, and an exception leaving them would end the program.
void show(const QString &text) noexcept
{
    try {
        Dialogs::error(text);
    } catch (...) {
        qCritical("%s", qUtf8Printable(text));
    }
}

} // namespace

bool runGuarded(const std::function<void()> &handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const std::exception &e) {
        show(errorText(e));
    } catch (...) {
        show(QStringLiteral("Terjadi kesalahan yang tidak dikenal"));
    }
    return false;
}

std::function<void()> guarded(std::function<void()> handler)
{
    return [h = std::move(handler)] { runGuarded(h); };
}

void onClicked(QAbstractButton *button, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button, guarded(std::move(handler)));
}

void onTriggered(QAction *action, std::function<void()> handler)
{
    QObject::connect(action, &QAction::triggered, action, guarded(std::move(handler)));
}

namespace {

// Swallows the press and release of one mouse button, so the widget sees neither, and runs the
// handler on the release. As a child of the widget it is freed along with it.
class ReleaseFilter : public QObject {
public:
    ReleaseFilter(QObject *parent, Qt::MouseButton button, std::function<void()> handler)
        : QObject(parent), m_button(button), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent *>(event)->button() == m_button) {
                if (event->type() == QEvent::MouseButtonRelease)
                    runGuarded(m_handler);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Qt::MouseButton m_button;
    std::function<void()> m_handler;
};

} // namespace

void onReleased(QWidget *widget, Qt::MouseButton button, std::function<void()> handler)
{
    widget->installEventFilter(new ReleaseFilter(widget, button, std::move(handler)));
}

QPushButton *button(QWidget *parent, const QString &caption, const QString &objectName, std::function<void()> handler)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // In a dialog an auto-default button would be clicked by Enter, which the forms leave to their
    // key bindings.
    b->setAutoDefault(false);
    if (handler)
        onClicked(b, std::move(handler));
    return b;
}

void reportEscaped(const char *where) noexcept
{
    QString text;
    try {
        // Rethrows the exception being handled to learn its type, so this must be called from
        // inside a catch block; with none active, throw ends the program.
        throw;
    } catch (const std::exception &e) {
        text = errorText(e);
    } catch (...) {
        text = QStringLiteral("Terjadi kesalahan yang tidak dikenal");
    }
    qCritical("uncaught exception in %s: %s", where, qUtf8Printable(text));
    show(text);
}

} // namespace ui
