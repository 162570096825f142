#pragma once

#include "support/AppSession.h"
#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include "app/SharedRows.h"
#include "platform/ui/MdiHost.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace testsupport {

class LostCommit;

// What a form tells when F9 finds its document already stored by a save
// whose COMMIT lost its answer: `document` is the document as the message
// names it, with its number ("No SO : 0001").
QString storedBeforeMessage(const QString &document);

// The fixture of a test of forms over a branch database: the suite's branch
// database (loaded once per program and prefix), the data module and main
// window fields on it (an AppSession), an MDI host for the forms, and the
// forms closed and the session ended after every test.
//
//   class MasterContohTest : public testsupport::MasterFormTest {
//   protected:
//       MasterContohTest() : MasterFormTest(u"mcontoh"_s) {}
//       void prepareBranch() override { branch->exec(u"DELETE FROM tm_contoh"_s); }
//   };
//   TEST_F(MasterContohTest, Saves)
//   {
//       auto &form = open<TFMasterContoh>();
//       type(u"dbKode"_s, u"K1"_s);
//       ...
//       EXPECT_EQ(value(u"SELECT Nama FROM tm_contoh WHERE Kode = 'K1'"_s), u"Satu"_s);
//   }
class MasterFormTest : public FormTest {
protected:
    explicit MasterFormTest(QString prefix);

    void SetUp() override;
    void TearDown() override;

    // Runs before every test, before the session opens: the suite's
    // starting rows. `branch` is set.
    virtual void prepareBranch() {}
    // Runs prepareBranch() with the branch's stock-queue event held off, as
    // every set-up does: a run of the event would meet the rows half laid out.
    void layOutBranch();

    // Opens a form in the MDI host and lets it settle.
    template <class F>
    F &open()
    {
        F *form = host().open<F>();
        settle();
        return *form;
    }

    // A value the test reads back from the branch (see testsupport::scalar).
    QString value(const QString &sql, const QVariantMap &bound = {});
    // The same through the program's own branch connection, which alone sees
    // its session's report work tables.
    QString sessionValue(const QString &sql, const QVariantMap &bound = {});

    // Runs `display` (a press that reads a long report) while another
    // session holds `table` locked, so that the reading waits, and presses
    // "Batal" on `form`'s progress dialog once it shows; true when it showed.
    bool stopWhileLocked(QWidget &form, const QString &table, const std::function<void()> &display);

    // A session of another desk on the branch, connected; it waits at most a
    // second for a row another session holds, then fails.
    std::unique_ptr<db::Connection> anotherDesk();
    // What another desk's save meets when it locks `rows` as every save does
    // (app::lockShared), while this desk is held at a question: empty when
    // it got them, else the server's message.
    QString lockFromAnotherDesk(const app::SharedRows &rows);
    // Runs `save`, answering its `questions` questions Yes; while each is
    // open, another desk locks `rows` (lockFromAnotherDesk) and this desk
    // must hold no transaction. What the other desk met, one per question.
    QStringList lockWhileAsked(const app::SharedRows &rows, int questions, const std::function<void()> &save);

    // F9 on the form in front while `link`'s next COMMIT loses its answer
    // after the server stored the save: the user must be told the one error
    // that the outcome is not known yet. Then `whileLost` runs (the server
    // still out of reach, the entries still on the form), the link passes,
    // the messages are cleared, `beforeAgain` runs (answers the second press
    // asks for) and F9 is pressed again. What the user was told then.
    QStringList f9AgainAfterALostCommit(LostCommit &link, const std::function<void()> &whileLost = {},
                                        const std::function<void()> &beforeAgain = {});

    app::MainFields &fields() { return session->fields(); }
    app::TDmodul &dm() { return session->dm(); }

    db::Connection *branch = nullptr;
    std::unique_ptr<AppSession> session;

private:
    QString m_prefix;
};

} // namespace testsupport
