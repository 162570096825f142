#pragma once

// What the user sees while the server does not answer a statement of the
// screen's thread (db::AnswerWait): a dialog that says how long the program
// has waited, closes by itself once the answer comes, and offers to go on
// waiting ("Tunggu": asked again later) or to stop ("Berhenti": the session
// is dropped and the statement fails with the program's message, which says
// what became of the work). A statement of a worker thread is not asked
// about here: its own progress dialog can stop it.

#include <functional>

namespace ui {

// The dialog's answer: true to go on waiting.
bool askServerWait(int waitedSeconds, const std::function<bool()> &answered);

// Makes askServerWait the process's db::AnswerWait (ui::Application does so).
void installServerWait();

} // namespace ui
