#pragma once

// Every handler a user sets off (a key, a button, a menu item, a modal
// form's answer) runs through the guard: an exception it throws is shown to
// the user as a message and the program stays up. A form's handler therefore
// writes no catch block just to show an error:
//
//   ui::onClicked(btnSimpan, [this] { btnSimpanClick(); });
//   keys().bind(Qt::Key_F1, [this] { pilihBarang(); });   // guarded by KeyBindings
//   ui::onChanged(cbKota, &QComboBox::currentTextChanged, [this] { fillSubDistricts(); });
//
// A handler that must do more than show the error (undo a widget, move the
// focus back) still catches what it expects.

#include <QObject>
#include <QString>

#include <exception>
#include <functional>

class QAbstractButton;
class QAction;
class QPushButton;
class QWidget;

namespace ui {

// The text the user is shown for an exception: the message of a platform
// error (the server's own text for a database error), what() of any other.
QString errorText(const std::exception &e);

// Runs `handler`; shows what it throws. False when it threw.
bool runGuarded(const std::function<void()> &handler) noexcept;

// The handler wrapped in the guard, for signals and callbacks.
std::function<void()> guarded(std::function<void()> handler);

// Connects a click (or a menu action) to a guarded handler.
void onClicked(QAbstractButton *button, std::function<void()> handler);
void onTriggered(QAction *action, std::function<void()> handler);
// Runs a guarded handler when `button` (the right or middle mouse button) is
// released over the widget, which then sees nothing of it: a print button's
// designer on the right button, say.
void onReleased(QWidget *widget, Qt::MouseButton button, std::function<void()> handler);

// Connects a change signal (a text, a choice, a check changed) to a guarded
// handler, as a click is: `ui::onChanged(cbKota, &QComboBox::currentTextChanged,
// [this] { fillSubDistricts(); })`. The handler reads the widget itself.
template <class Sender, class Signal>
QMetaObject::Connection onChanged(Sender *sender, Signal signal, std::function<void()> handler)
{
    return QObject::connect(sender, signal, sender, guarded(std::move(handler)));
}

// A form's button: named for the tests and the function-key bindings, never
// a dialog's default button (Enter moves between fields there), clicking a
// guarded handler when one is given.
QPushButton *button(QWidget *parent, const QString &caption, const QString &objectName,
                    std::function<void()> handler = {});

// The last net: shows and logs an exception that escaped every handler of an
// event (the program installs it around its event loop). Never throws.
void reportEscaped(const char *where) noexcept;

} // namespace ui
