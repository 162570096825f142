#include "platform/ui/InputBlock.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {

bool isUserInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // The window manager's close button; the program's own close() is
        // no input.
        return event->spontaneous();
    default:
        return false;
    }
}

// The window an event is meant for: a widget's, a shortcut's or action's
// owner's, or the widget behind a native window. Null when none is known.
QWidget *windowOf(QObject *receiver)
{
    for (QObject *o = receiver; o; o = o->parent()) {
        if (o->isWidgetType())
            return static_cast<QWidget *>(o)->window();
        if (o->isWindowType()) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            const auto it = std::find_if(windows.cbegin(), windows.cend(),
                                         [o](const QWidget *w) { return w->windowHandle() == o; });
            return it == windows.cend() ? nullptr : *it;
        }
    }
    return nullptr;
}

} // namespace

InputBlock::InputBlock()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        m_windows.emplace_back(window);
    qApp->installEventFilter(this);
}

InputBlock::~InputBlock()
{
    qApp->removeEventFilter(this);
}

bool InputBlock::blocks(const QWidget *window) const
{
    // Input for no known window (a shortcut of an action of nobody's) is
    // dropped too: nothing that was open may be reached.
    return !window || std::any_of(m_windows.cbegin(), m_windows.cend(),
                                  [window](const QPointer<QWidget> &w) { return w.data() == window; });
}

bool InputBlock::eventFilter(QObject *receiver, QEvent *event)
{
    return isUserInput(event) && blocks(windowOf(receiver));
}

} // namespace ui
