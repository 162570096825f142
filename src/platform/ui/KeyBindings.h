#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace ui {

// The keyboard rules of one form, declared in one place:
//
//   keys().bindButtons();                        // "F9 - &Simpan" is clicked by F9
//   keys().bind(Qt::Key_F1, [this] { pickNumber(); });
//   keys().setEscapeCloses(true);
//   keys().keep(gridBarang, Qt::Key_Return);     // the grid chooses with Enter
//
// Enter moves to the next field and Esc to the previous one (in tab order,
// wrapping round), Enter on a push button clicks it. Bindings see the keys
// before the focused widget does, except for keys a widget keeps and while a
// popup (an open combo list, a completer) is up.
class KeyBindings : public QObject {
    Q_OBJECT
public:
    explicit KeyBindings(QWidget *form);
    ~KeyBindings() override;

    QWidget *form() const { return m_form; }

    // Function keys click the visible, enabled button whose caption starts
    // with the key's name ("F8 - &Cetak", "F10 - &Keluar"). The caption is
    // read when the key is pressed, so a caption changed at run time
    // ("F8 - &Lihat") keeps working and a button renamed away loses the key.
    void bindButtons(bool on = true) { m_captions = on; }

    // A key runs a handler. With a scope, only while the focus is in that
    // widget (or inside it); scoped bindings come before the form's own.
    void bind(QKeyCombination key, std::function<void()> handler, QWidget *scope = nullptr);
    // A key clicks a button when it is visible and enabled.
    void bind(QKeyCombination key, QAbstractButton *button, QWidget *scope = nullptr);
    void unbind(QKeyCombination key, QWidget *scope = nullptr);

    // Runs `hook` first whenever the key does something in this form (a
    // bound handler or a captioned button), wherever the focus is; when it
    // answers false the key does nothing more. A document form ends a cell
    // still being typed in before its save this way.
    void before(QKeyCombination key, std::function<bool()> hook);

    // Enter in this widget runs the handler and then moves on to the next
    // field, unless the handler moved the focus itself or closed the form.
    void onEnter(QWidget *field, std::function<void()> handler);
    // Called by such a handler that refused the value: the focus stays in
    // the field (no move on), whatever a message box in between did to it.
    void stayOnField() { m_stay = true; }

    // The widget (and its inner widgets) receives this key itself: a grid
    // where Enter chooses, a memo where Enter starts a new line.
    void keep(QWidget *widget, QKeyCombination key);
    void keepEnter(QWidget *widget);
    void keepEscape(QWidget *widget);

    void setEnterMoves(bool on) { m_enterMoves = on; }
    void setEscapeMovesBack(bool on) { m_escapeMovesBack = on; }
    // Esc closes the form (a dialog is rejected) instead of moving back.
    void setEscapeCloses(bool on) { m_escapeCloses = on; }
    bool escapeCloses() const { return m_escapeCloses; }

    void focusNext();
    void focusPrevious();
    void closeForm();

    // The button that a caption-bound function key would click now, or null.
    QAbstractButton *buttonFor(QKeyCombination key) const;

    // Decides what the key does with the focus on `focused`; an empty
    // action means the key is not the form's.
    std::function<void()> actionFor(QWidget *focused, QKeyCombination key) const;

    // The bindings of the form that holds `widget`, if it has any.
    static KeyBindings *of(QWidget *widget);

private:
    struct Binding {
        QKeyCombination key;
        QPointer<QWidget> scope;
        bool scoped = false;
        std::function<void()> handler;
        QPointer<QAbstractButton> button;
        bool buttonBinding = false;
    };
    struct Kept {
        QPointer<QWidget> widget;
        QKeyCombination key;
    };

    struct Before {
        QKeyCombination key;
        std::function<bool()> hook;
    };

    std::function<void()> ownActionFor(QWidget *focused, QKeyCombination key) const;
    bool keeps(QWidget *focused, QKeyCombination key) const;
    bool inside(QWidget *widget, const QWidget *scope) const;
    bool clickable(const QAbstractButton *button) const;
    void moveFocus(bool forward);

    QWidget *m_form;
    std::vector<Binding> m_bindings;
    std::vector<Kept> m_kept;
    std::vector<Before> m_before;
    bool m_captions = false;
    bool m_enterMoves = true;
    bool m_stay = false;
    bool m_escapeMovesBack = true;
    bool m_escapeCloses = false;
};

} // namespace ui
