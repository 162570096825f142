#pragma once

// What the user types or picks into a document form's lines: a change of
// one of the named fields runs its handler; the form's own filling and a
// document loading (app::DocumentForm's isFilling, isLoading) run none. An
// item picked from a list is entered as if typed.
//
//   app::onLineTyped(*this, dmdDetil, {{kKodeBrg, [this] { itemTyped(); }},
//                                      {kSatuan, [this] { unitChosen(); }}});
//   app::enterPicked(dmdDetil, kKodeBrg, list.KodeBrg);

#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

namespace db {
class MemTable;
}

namespace app {

class DocumentForm;

using LineTypedHandlers = std::initializer_list<std::pair<QString, std::function<void()>>>;

// Takes the lines' onFieldChange.
void onLineTyped(const DocumentForm &form, db::MemTable &lines, LineTypedHandlers handlers);

// The line a pick fills (DocumentForm::lineForPick) takes `code` in
// `codeField`, which runs what typing it runs, and is posted.
void enterPicked(db::MemTable &lines, const QString &codeField, const QString &code);

} // namespace app
