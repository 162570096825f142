#pragma once

// What the user sees while the server does not answer a statement of the
// screen's thread (db::AnswerWait): a dialog that says how long the program
// has waited, closes by itself once the answer comes, and offers to go on
// waiting ("Tunggu": asked again later) or to stop ("Berhenti": the session
// is dropped and the statement fails with the program's message, which says
// what became of the work). A statement of a worker thread is not asked
// about here: its own progress dialog can stop it.

#include <functional>

class QWidget;

namespace ui {

// The dialog's answer: true to go on waiting.
bool askServerWait(int waitedSeconds, const std::function<bool()> &answered);

// Shows, over the active window, that the program waits for the server
// ("Menunggu jawaban server database ..." with the seconds so far) and
// turns the pointer into the busy one: the db::WaitProgress of the screen's
// thread, told once the waiting has gone on for half a second. It is painted
// at once, without running the event loop; it goes when the event loop runs
// again, that is when the work that waited is done.
void showServerProgress(int waitedMs);
// The indication showServerProgress put up, while it is up (tests).
QWidget *serverProgress();

// Makes askServerWait the process's db::AnswerWait and showServerProgress
// its db::WaitProgress (ui::Application does so).
void installServerWait();

} // namespace ui
