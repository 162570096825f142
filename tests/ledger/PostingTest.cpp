// Daily posting: the range a user may post, a run over a range (validated
// journals only, a second run changes nothing), a failed run that leaves
// nothing posted and the connection in autocommit mode, and the form for a
// super user and for another user.

#include "JournalStatesFixture.h"

#include "ledger/ProsesPosting.h"
#include "platform/db/Error.h"
#include "platform/ui/Edits.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ledger::JournalId;
using ledger::PostingRange;
using ledger::PostingStep;

namespace {

TEST(PostingRules, OtherUsersPostUpToTheWorkDate)
{
    const QDate from(2026, 3, 1), to(2026, 3, 31), work(2026, 3, 15);
    const struct {
        bool superUser;
        QDate to;
        PostingRange range;
    } cases[] = {
        {true, to, {from, to}},
        {true, QDate(2026, 3, 5), {from, QDate(2026, 3, 5)}},
        {false, to, {from, work}},               // the to-date past the work date is not his
        {false, QDate(2026, 3, 5), {from, work}}, // nor one before it
    };
    for (const auto &c : cases)
        EXPECT_EQ(ledger::postingRange(from, c.to, c.superUser, work), c.range) << c.superUser;
    EXPECT_EQ(ledger::postingQuestion(PostingStep::Post, {from, work}), u"Posting jurnal tanggal 01/03/2026 s/d 15/03/2026 ..?"_s);
    EXPECT_EQ(ledger::postingQuestion(PostingStep::Unpost, {from, work}),
              u"UnPosting jurnal tanggal 01/03/2026 s/d 15/03/2026 ..?"_s);
}

class PostingTest : public ledgertest::JournalStatesFixture {
protected:
    PostingTest() : JournalStatesFixture(u"jpost"_s) {}

    // Validated journals of d1, d2 and d3 and an unvalidated one of d2.
    void SetUp() override
    {
        JournalStatesFixture::SetUp();
        fields().TglKerja = d2;
        j1 = automatic(u"BR"_s, u"J1"_s, d1);
        j2 = automatic(u"BR"_s, u"J2"_s, d2);
        j3 = automatic(u"BR"_s, u"J3"_s, d3);
        open2 = automatic(u"BR"_s, u"U2"_s, d2);
        ledger::changeValidation(dm().dbMydac, ledger::ValidationStep::Validate, {j1, j2, j3});
    }
    // "Pst" of j1, j2, j3 and the unvalidated journal.
    QString posted() { return value(u"SELECT GROUP_CONCAT(Pst ORDER BY Nobukti_Rtl SEPARATOR '') FROM tjurnal_m"_s); }
    QString autocommit() { return testsupport::scalar(dm().dbMydac, u"SELECT @@autocommit"_s); }

    JournalId j1, j2, j3, open2;
};

TEST_F(PostingTest, ARunPostsTheValidatedJournalsOfItsRange)
{
    const struct {
        const char *run;
        PostingStep step;
        PostingRange range;
        int changed;
        const char *after; // Pst of J1 J2 J3 U2
    } runs[] = {
        {"a range without journals", PostingStep::Post, {QDate(2026, 2, 1), QDate(2026, 2, 28)}, 0, "0000"},
        {"d1 to d2: the unvalidated journal stays open", PostingStep::Post, {d1, d2}, 2, "1100"},
        {"the same range again changes nothing", PostingStep::Post, {d1, d2}, 0, "1100"},
        {"d2 to d3 posts d3", PostingStep::Post, {d2, d3}, 1, "1110"},
        {"unposting d2 to d3", PostingStep::Unpost, {d2, d3}, 2, "1000"},
        {"and again changes nothing", PostingStep::Unpost, {d2, d3}, 0, "1000"},
    };
    for (const auto &r : runs) {
        SCOPED_TRACE(r.run);
        EXPECT_EQ(ledger::runPosting(dm().dbMydac, r.step, r.range), r.changed);
        EXPECT_EQ(posted(), QString::fromLatin1(r.after));
        EXPECT_EQ(autocommit(), u"1"_s);
    }
    // Posting never touches the dates and states of validation.
    EXPECT_EQ(states({j1, open2}), (QStringList{u"2026-03-10|1|1"_s, u"0000-00-00|0|0"_s}));
}

TEST_F(PostingTest, AFailedRunLeavesNothingPostedAndAutocommitOn)
{
    refuseChangesOf(j2);
    for (const PostingStep step : {PostingStep::Post, PostingStep::Unpost}) {
        if (step == PostingStep::Unpost) {
            branch->exec(u"DROP TRIGGER t_jurnal_ditolak"_s);
            ledger::runPosting(dm().dbMydac, PostingStep::Post, {d1, d3});
            refuseChangesOf(j2);
        }
        const QString before = posted();
        EXPECT_THROW(ledger::runPosting(dm().dbMydac, step, {d1, d3}), db::Error);
        EXPECT_EQ(posted(), before);
        EXPECT_FALSE(dm().dbMydac.inTransaction());
        EXPECT_EQ(autocommit(), u"1"_s);
    }
}

TEST_F(PostingTest, AnotherUserPostsUpToTheWorkDate)
{
    dm().SuperUser = u"N"_s;
    auto &f = open<ledger::TFProsesPosting>();
    EXPECT_FALSE(f.dbTanggal1->isVisible());
    EXPECT_FALSE(f.lblSd->isVisible());
    EXPECT_FALSE(f.btnUnPosting->isVisible());
    // From d1 on: the open lines up to the work date, whatever the hidden to-date holds.
    f.dbTanggal->setValue(d1);
    f.dbTanggal1->setValue(d3);
    focus(u"dbTanggal"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(f.QList.recordCount(), 4); // J1 and J2, two lines each
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), (QStringList{u"Posting jurnal tanggal 10/03/2026 s/d 11/03/2026 ..?"_s,
                                           u"Proses Posting sudah selesai"_s}));
    EXPECT_EQ(posted(), u"1100"_s);
    EXPECT_EQ(f.QList.recordCount(), 0);
}

TEST_F(PostingTest, ASuperUserUnpostsARangeAfterTheQuestion)
{
    dm().SuperUser = u"Y"_s;
    ledger::runPosting(dm().dbMydac, PostingStep::Post, {d1, d3});
    auto &f = open<ledger::TFProsesPosting>();
    EXPECT_TRUE(f.btnUnPosting->isVisible());
    f.dbTanggal->setValue(d2);
    f.dbTanggal1->setValue(d3);
    answerNo();
    click(u"btnUnPosting"_s);
    EXPECT_EQ(posted(), u"1110"_s);
    answerYes();
    click(u"btnUnPosting"_s);
    EXPECT_EQ(messageTexts().back(), u"Proses UnPosting sudah selesai"_s);
    EXPECT_EQ(messageTexts().at(1), u"UnPosting jurnal tanggal 11/03/2026 s/d 12/03/2026 ..?"_s);
    EXPECT_EQ(posted(), u"1000"_s);
    // The grid lists the lines just opened again.
    EXPECT_EQ(f.QList.recordCount(), 4);
}

} // namespace
