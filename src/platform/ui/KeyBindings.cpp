#include "platform/ui/KeyBindings.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace ui {

namespace {

// The keypad's Enter is the same key as Return to every form.
QKeyCombination normalized(QKeyCombination key)
{
    Qt::Key k = key.key();
    if (k == Qt::Key_Enter)
        k = Qt::Key_Return;
    return QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, k);
}

// The function key a caption names: "F9 - &Simpan" -> F9. "F1K" names none.
int captionKey(const QString &caption)
{
    static const QRegularExpression prefix(QStringLiteral("^F(\\d{1,2})(?![0-9A-Za-z])"));
    QString text = caption;
    text.remove(QLatin1Char('&'));
    const QRegularExpressionMatch m = prefix.match(text.trimmed());
    if (!m.hasMatch())
        return 0;
    const int n = m.captured(1).toInt();
    if (n < 1 || n > 35)
        return 0;
    return Qt::Key_F1 + n - 1;
}

bool isPushButton(const QWidget *w)
{
    return qobject_cast<const QPushButton *>(w) || qobject_cast<const QToolButton *>(w);
}

// The form of the MDI frame that `widget` is, or of the area's current
// frame when the key reached the window or its MDI area itself: what has
// the keys when the focus was left on a frame or on no widget at all, as a
// popup or a dialog of the main window leaves it once it closes, or as a
// form leaves it that opens with its first field hidden.
QWidget *mdiFormOf(QWidget *widget)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(widget);
    if (!frame) {
        auto *area = qobject_cast<QMdiArea *>(widget);
        if (!area && widget->parentWidget())
            area = qobject_cast<QMdiArea *>(widget->parentWidget());   // its viewport
        if (!area && widget->isWindow())
            area = widget->findChild<QMdiArea *>();
        frame = area ? area->currentSubWindow() : nullptr;
    }
    return frame && frame->isVisible() ? frame->widget() : nullptr;
}

// The widget of `form` that takes the keys: the one last focused in it,
// else its first field that takes the focus.
QWidget *focusInside(QWidget *form)
{
    if (QWidget *last = form->focusWidget(); last && last->isVisible() && last->isEnabled())
        return last;
    for (QWidget *w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (form->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return form;
}

// Key presses go to the focused widget, not through its form, so the forms'
// bindings are reached through one filter on the application that looks up
// the form of the widget receiving the key.
class KeyDispatcher : public QObject {
public:
    static void ensureInstalled()
    {
        static KeyDispatcher *dispatcher = [] {
            auto *d = new KeyDispatcher(qApp);
            qApp->installEventFilter(d);
            return d;
        }();
        Q_UNUSED(dispatcher);
    }

protected:
    explicit KeyDispatcher(QObject *parent) : QObject(parent) {}

    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        if (!receiver->isWidgetType() || QApplication::activePopupWidget())
            return false;
        auto *widget = static_cast<QWidget *>(receiver);
        // A key that the focused widget ignored travels on to its parents;
        // it was decided on when the focused widget saw it.
        const QWidget *focus = QApplication::focusWidget();
        if (focus ? widget != focus : !widget->isWindow())
            return false;
        KeyBindings *keys = KeyBindings::of(widget);
        QWidget *inside = nullptr;
        if (!keys) {
            QWidget *form = mdiFormOf(widget);
            keys = form ? KeyBindings::of(form) : nullptr;
            if (!keys)
                return false;
            inside = focusInside(form);
            widget = inside;
        }
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        std::function<void()> action = keys->actionFor(widget, keyEvent->keyCombination());
        if (!action)
            return false;
        event->accept();
        // The focus goes back into the form whose key this is.
        if (inside && type == QEvent::KeyPress)
            inside->setFocus(Qt::OtherFocusReason);
        // Claiming the override keeps application shortcuts from taking the
        // key; the key press that follows runs the action, through the guard.
        // A date being typed is taken first, so that the action sees it; one
        // that is not a date is refused and the key goes no further.
        if (type == QEvent::KeyPress) {
            auto *date = qobject_cast<DateEdit *>(widget);
            if (!date && widget->parentWidget())
                date = qobject_cast<DateEdit *>(widget->parentWidget());
            if (date && !date->takeTyped())
                return true;
            runGuarded(action);
        }
        return true;
    }
};

} // namespace

KeyBindings::KeyBindings(QWidget *form) : QObject(form), m_form(form)
{
    Q_ASSERT(form);
    KeyDispatcher::ensureInstalled();
}

KeyBindings::~KeyBindings() = default;

KeyBindings *KeyBindings::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *keys = w->findChild<KeyBindings *>(QString(), Qt::FindDirectChildrenOnly);
            keys && keys->m_form == w)
            return keys;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void KeyBindings::bind(QKeyCombination key, std::function<void()> handler, QWidget *scope)
{
    unbind(key, scope);
    m_bindings.push_back({normalized(key), scope, scope != nullptr, std::move(handler), nullptr, false});
}

void KeyBindings::bind(QKeyCombination key, QAbstractButton *button, QWidget *scope)
{
    unbind(key, scope);
    QPointer<QAbstractButton> target(button);
    m_bindings.push_back({normalized(key), scope, scope != nullptr,
                          [target] {
                              if (target)
                                  target->click();
                          },
                          target, true});
}

void KeyBindings::unbind(QKeyCombination key, QWidget *scope)
{
    key = normalized(key);
    std::erase_if(m_bindings, [&](const Binding &b) {
        return b.key == key && b.scoped == (scope != nullptr) && b.scope == scope;
    });
}

void KeyBindings::before(QKeyCombination key, std::function<bool()> hook)
{
    m_before.push_back({normalized(key), std::move(hook)});
}

void KeyBindings::onEnter(QWidget *field, std::function<void()> handler)
{
    QPointer<QWidget> target(field);
    QPointer<KeyBindings> self(this);
    bind(Qt::Key_Return,
         [self, target, handler = std::move(handler)] {
             if (self)
                 self->m_stay = false;
             handler();
             // The handler may have refused the value and kept the focus
             // there or elsewhere, or closed the form.
             if (self && self->m_stay) {
                 self->m_stay = false;
                 if (target)
                     target->setFocus();
                 return;
             }
             if (self && target && self->m_form->isVisible() && self->inside(QApplication::focusWidget(), target))
                 self->focusNext();
         },
         field);
}

void KeyBindings::keep(QWidget *widget, QKeyCombination key)
{
    m_kept.push_back({widget, normalized(key)});
}

void KeyBindings::keepEnter(QWidget *widget)
{
    keep(widget, Qt::Key_Return);
}

void KeyBindings::keepEscape(QWidget *widget)
{
    keep(widget, Qt::Key_Escape);
}

bool KeyBindings::inside(QWidget *widget, const QWidget *scope) const
{
    return widget && scope && (widget == scope || scope->isAncestorOf(widget));
}

bool KeyBindings::keeps(QWidget *focused, QKeyCombination key) const
{
    for (const Kept &k : m_kept)
        if (k.key == key && inside(focused, k.widget))
            return true;
    return false;
}

bool KeyBindings::clickable(const QAbstractButton *button) const
{
    return button && button->isEnabled() && button->isVisibleTo(m_form) && m_form->isAncestorOf(button)
        && button->window() == m_form->window();
}

QAbstractButton *KeyBindings::buttonFor(QKeyCombination key) const
{
    key = normalized(key);
    if (!m_captions || key.keyboardModifiers() != Qt::NoModifier)
        return nullptr;
    const auto buttons = m_form->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons)
        if (captionKey(button->text()) == key.key() && clickable(button))
            return button;
    return nullptr;
}

std::function<void()> KeyBindings::actionFor(QWidget *focused, QKeyCombination key) const
{
    key = normalized(key);
    std::function<void()> action = ownActionFor(focused, key);
    if (!action)
        return action;
    std::vector<std::function<bool()>> hooks;
    for (const Before &b : m_before)
        if (b.key == key)
            hooks.push_back(b.hook);
    if (hooks.empty())
        return action;
    return [hooks = std::move(hooks), action = std::move(action)] {
        for (const auto &hook : hooks)
            if (!hook())
                return;
        action();
    };
}

std::function<void()> KeyBindings::ownActionFor(QWidget *focused, QKeyCombination key) const
{
    if (keeps(focused, key))
        return {};

    // A form's own handlers first: those for the focused field, then the rest.
    for (bool scoped : {true, false}) {
        for (const Binding &b : m_bindings) {
            if (b.key != key || b.scoped != scoped)
                continue;
            if (scoped && !inside(focused, b.scope))
                continue;
            // A disabled, hidden or deleted button leaves the key to the field.
            if (b.buttonBinding && !clickable(b.button))
                continue;
            return b.handler;
        }
    }

    if (key.keyboardModifiers() != Qt::NoModifier)
        return {};

    QPointer<KeyBindings> self(const_cast<KeyBindings *>(this));
    if (QAbstractButton *button = buttonFor(key)) {
        QPointer<QAbstractButton> target(button);
        return [target] {
            if (target)
                target->click();
        };
    }
    if (key.key() == Qt::Key_Return && m_enterMoves) {
        if (isPushButton(focused) && inside(focused, m_form)) {
            QPointer<QAbstractButton> target(static_cast<QAbstractButton *>(focused));
            return [target] {
                if (target)
                    target->click();
            };
        }
        return [self] {
            if (self)
                self->focusNext();
        };
    }
    if (key.key() == Qt::Key_Escape) {
        if (m_escapeCloses)
            return [self] {
                if (self)
                    self->closeForm();
            };
        if (m_escapeMovesBack)
            return [self] {
                if (self)
                    self->focusPrevious();
            };
    }
    return {};
}

void KeyBindings::focusNext()
{
    moveFocus(true);
}

void KeyBindings::focusPrevious()
{
    moveFocus(false);
}

void KeyBindings::moveFocus(bool forward)
{
    const auto takesFocus = [this](QWidget *w) {
        return w != m_form && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()
            && w->isEnabled() && !w->isWindow() && m_form->isAncestorOf(w) && w->window() == m_form->window()
            && w->isVisibleTo(m_form);
    };
    QWidget *start = QApplication::focusWidget();
    if (!inside(start, m_form))
        start = m_form;
    // The focus chain of a window is a ring through all its widgets; the
    // form's fields are the ones inside it, in tab order.
    QWidget *w = start;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            return;
        if (takesFocus(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void KeyBindings::closeForm()
{
    if (auto *dialog = qobject_cast<QDialog *>(m_form)) {
        dialog->reject();
        return;
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_form->parentWidget())) {
        sub->close();
        return;
    }
    m_form->close();
}

} // namespace ui
