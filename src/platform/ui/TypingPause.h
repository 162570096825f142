#pragma once

// A search that reads the database runs once the user pauses in typing,
// not on every key: the keys go into the box at once, and one query runs
// for the text as it stands after the pause.
//
//   m_search = new ui::TypingPause(dbcari, [this] { runList(); });
//
// Enter (or any step that needs the result now) calls flush() first. The
// action runs through the guard.

#include <QObject>

#include <functional>

class QLineEdit;
class QTimer;

namespace ui {

class TypingPause : public QObject {
public:
    static constexpr int kDefaultDelayMs = 250;

    // Restarts the pause on every change of `edit`'s text.
    TypingPause(QLineEdit *edit, std::function<void()> action, int delayMs = kDefaultDelayMs);
    ~TypingPause() override;

    bool isPending() const;
    // Runs a pending action now.
    void flush();
    // Forgets a pending action.
    void cancel();

    // Runs every pending action of the program now, as if the user had
    // paused everywhere (for tests and benchmarks that type).
    static void flushAll();

private:
    std::function<void()> m_action;
    QTimer *m_timer;
};

} // namespace ui
