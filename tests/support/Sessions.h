#pragma once

// Saves made by several PCs at once: this test program started again as
// processes of its own, each with its own data module and connection (the
// stores write their audit rows through the process's data module, so one
// process is one PC). The parent starts them and reads what each told:
//
//   TEST(SavesAtOnceSession, Run)                 // a session; skipped in the parent
//   {
//       const std::optional<Session> s = thisSession();
//       if (!s)
//           GTEST_SKIP() << "a session of SavesAtOnce";
//       ...                                       // s->value(u"kind"_s), s->index
//       tellSave([&] { return saveSomething(...); });
//   }
//
//   const SessionsTold told = runSessions(u"SavesAtOnceSession.Run"_s, {{u"kind"_s, kind}}, 8);
//   expectEachSavedOnce(told, 8 * saves, u"^250314[0-9]{4}$"_s);

#include "platform/db/Error.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <type_traits>

namespace testsupport {

// What this process was started with as a session: its index (0..n-1) and
// the values the parent gave; none when it is no session.
struct Session {
    int index = 0;
    QMap<QString, QString> values;
    QString value(const QString &key) const { return values.value(key); }
};
std::optional<Session> thisSession();

// A session tells the parent each save's end, one line each.
void tellSaved(const QString &number);
void tellFailed(const QString &message);
// Runs a store's save and tells how it ended: the number of the document
// saved, else the refusal or the database's error.
template <typename Save>
void tellSave(Save &&save)
{
    try {
        const auto r = save();
        if (r.outcome == std::remove_cvref_t<decltype(r)>::Saved)
            tellSaved(r.number);
        else
            tellFailed(r.message);
    } catch (const db::Error &e) {
        tellFailed(e.message());
    }
}

struct SessionsTold {
    QStringList saved;    // the numbers stored, all sessions together
    QStringList failed;   // the failures' messages, and the sessions that failed or did not end
};
// Starts this program `count` times at once, each running only `test` with
// the values and its index, waits for all (a session still running after
// `timeoutSeconds` is ended) and gathers what they told.
SessionsTold runSessions(const QString &test, const QMap<QString, QString> &values, int count,
                         int timeoutSeconds = 120);
// No session failed, `count` documents were saved, each under a number of
// its own that matches `shape` (a regular expression).
void expectEachSavedOnce(const SessionsTold &told, int count, const QString &shape);

} // namespace testsupport
