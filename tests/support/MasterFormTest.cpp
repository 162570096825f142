/*
 * Sets up a branch database and a program session around each test, and gives the tests helpers
 * for situations that need a second party. One group plays a COMMIT whose answer is lost; the
 * other opens extra connections that hold or request locks while the form under test is busy. The
 * helpers need the branch that SetUp() assigns before it lays out rows and opens the session.
 */
#include "support/MasterFormTest.h"

#include "support/FaultProxy.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Form.h"

#include <QProgressDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace testsupport {

MasterFormTest::MasterFormTest(QString prefix) : m_prefix(std::move(prefix)) {}

void MasterFormTest::SetUp()
{
    FormTest::SetUp();
    branch = &branchDatabase(m_prefix);
    layOutBranch();
    session = std::make_unique<AppSession>(branch->params());
}

void MasterFormTest::layOutBranch()
{
    // The branch's stock-queue event passes its runs while its queue lock is
    // held, and a run under way keeps it until it is done.
    const QueueRunsHeld held(branch->params());
    // The hold lasts until the end of this function, so it covers the whole of prepareBranch().
    prepareBranch();
}

void MasterFormTest::TearDown()
{
    for (ui::MdiForm *form : host().forms())
        form->closeForm();
    // Lets the closing of the forms finish while the session still exists.
    settle();
    session.reset();
    FormTest::TearDown();
}

QString storedBeforeMessage(const QString &document)
{
    return document
           + u" sudah tersimpan pada simpan sebelumnya, saat jawaban server database terputus; data tidak disimpan"
             u" dua kali."_s;
}

QStringList MasterFormTest::f9AgainAfterALostCommit(LostCommit &link, const std::function<void()> &whileLost,
                                                    const std::function<void()> &beforeAgain)
{
    link.atNextCommit(true);
    press(Qt::Key_F9);
    settle();
    const QStringList errors = messageTexts(ui::MessageKind::Error);
    // Exactly one error with this wording must appear; otherwise the second F9 is not pressed and
    // the list comes back empty.
    if (errors.size() != 1 || !errors.first().contains(u"belum dapat dipastikan"_s)) {
        ADD_FAILURE() << "F9 through the lost COMMIT told: " << messageTexts().join(u" / "_s).toStdString();
        return {};
    }
    if (whileLost)
        whileLost();

    link.pass();
    // Drops what the first press told, so that the result holds only messages from after this
    // point.
    clearMessages();
    if (beforeAgain)
        beforeAgain();
    press(Qt::Key_F9);
    settle();
    return messageTexts();
}

QString MasterFormTest::value(const QString &sql, const QVariantMap &bound)
{
    return scalar(*branch, sql, bound);
}

QString MasterFormTest::sessionValue(const QString &sql, const QVariantMap &bound)
{
    return scalar(app::Dmodul->dbMydac, sql, bound);
}

bool MasterFormTest::stopWhileLocked(QWidget &form, const QString &table, const std::function<void()> &display)
{
    db::Connection holder(branch->params());
    holder.connect();
    holder.exec(u"LOCK TABLES %1 WRITE"_s.arg(table));
    bool stopped = false;
    // Set up before display(), which keeps this thread busy; the timer can fire during the wait
    // only if display() lets events run. The table is unlocked only after display() returns, so
    // the cancel has to end the wait, not the lock being freed.
    QTimer::singleShot(700, &form, [&form, &stopped] {
        auto *progress = form.findChild<QProgressDialog *>(u"progress"_s);
        stopped = progress && progress->isVisible();
        if (progress)
            progress->cancel();
    });
    display();
    holder.exec(u"UNLOCK TABLES"_s);
    return stopped;
}

std::unique_ptr<db::Connection> MasterFormTest::anotherDesk()
{
    auto desk = std::make_unique<db::Connection>(branch->params());
    desk->connect();
    // The other desk runs on the same thread as the desk holding the rows, so a long wait would
    // only stall the test: nothing could free the rows meanwhile.
    desk->exec(u"SET SESSION innodb_lock_wait_timeout = 1"_s);
    return desk;
}

QString MasterFormTest::lockFromAnotherDesk(const app::SharedRows &rows)
{
    const std::unique_ptr<db::Connection> desk = anotherDesk();
    try {
        // Declared after the connection and inside the try, so the rollback comes before the
        // connection goes, also when lockShared throws.
        db::Transaction tx(*desk); // rolled back: the other desk only wanted the rows
        app::lockShared(*desk, rows);
    } catch (const db::Error &e) {
        return e.message();
    }
    return {};
}

QStringList MasterFormTest::lockWhileAsked(const app::SharedRows &rows, int questions,
                                           const std::function<void()> &save)
{
    QStringList otherDesk;
    // Runs while a question is open, which is when the save must not keep rows from others.
    onBoxShown([&] {
        otherDesk << lockFromAnotherDesk(rows);
        EXPECT_EQ(scalar(dm().dbMydac, u"SELECT @@autocommit"_s), u"1"_s) << "a transaction is open at a question";
    });
    // The answers are lined up first, because save() asks its questions before it returns.
    for (int i = 0; i < questions; ++i)
        answerYes();
    save();
    // The handler refers to locals of this function, so it must be removed before they go.
    onBoxShown({});
    return otherDesk;
}

} // namespace testsupport
