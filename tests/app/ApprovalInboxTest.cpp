/*
 * Drives approval requests from both ends against a test database: a requester raises rows in
 * tr_approval on the branch connection, and an administrator's inbox finds and decides them
 * through a second session. The usual path is raise() to insert a row, only() to poll it into the
 * menu, the answers to the coming dialogs, trigger() on the entry, and status() to read the row
 * back. Answers must be set up before trigger(), because the dialogs open inside that call. Both
 * sides meet only in the table, so tests that raise requests in a loop empty it each round.
 */
#include "app/Approval.h"
#include "app/ApprovalComponent.h"
#include "app/ApprovalInbox.h"
#include "app/PasswordNotaLimit.h"
#include "platform/db/Connection.h"

#include "support/AppSession.h"
#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <memory>

using app::TApproval;
using app::TApprovalType;
using app::TFPasswordNotaLimit;
using namespace Qt::StringLiterals;

namespace {

// storePassword() encrypts with this key and the session receives it as ApprovalPasswordKey; the
// two must agree or no stored password can match.
const QString kKey = u"kuncitest"_s;

// The requester works on the branch connection of the test; the
// administrator's inbox on the data module's own session.
class ApprovalInboxTest : public testsupport::FormTest {
protected:
    // The password rows are in place before the session opens, and the inbox comes last. The
    // session reuses the requester's connection parameters, so it sees the same rows without
    // sharing the connection.
    void SetUp() override
    {
        FormTest::SetUp();
        requester = &branchDatabase(u"approval"_s);
        // Clearing first lets the fixed item codes be inserted again on every run and leaves no
        // password rows but those stored below.
        requester->exec(u"DELETE FROM tr_approval; DELETE FROM tm_setupall WHERE Groups = 'PasswordAdmin';"
                        "DELETE FROM tm_barang WHERE KodeBrg IN ('B01', 'B02');"
                        "INSERT INTO tm_barang (KodeBrg, NamaBrg) VALUES ('B01', 'Semen'), ('B02', 'Paku')"_s);
        // Each password is "sandi-" plus its row name, so a test can derive it: row Reprint takes
        // "sandi-Reprint". JualTunai gets no row here; the password test adds one itself.
        for (const QString &row : {u"JualGrosir"_s, u"PlafonLimit"_s, u"PlafonLimitMO"_s, u"Reprint"_s,
                                   u"EditPenjualan"_s, u"MinGPM"_s})
            storePassword(row, u"sandi-"_s + row, kKey);
        app::Secrets secrets;
        secrets.ApprovalPasswordKey = kKey;
        session = std::make_unique<testsupport::AppSession>(requester->params(), secrets);
        session->dm().UserId = u"admin"_s;
        // Level 22 is the starting point for each test; those that need another level change it
        // before they poll.
        session->dm().HakAkses = u"22"_s;
        inbox = std::make_unique<app::ApprovalInbox>(menu, &counter);
    }
    void TearDown() override
    {
        // Torn down in the reverse of SetUp(): the inbox goes while the session still exists, and
        // both go before the base fixture.
        inbox.reset();
        session.reset();
        FormTest::TearDown();
    }

    // The key is a parameter so that a test can also write a row the session's key does not
    // decrypt.
    void storePassword(const QString &row, const QString &password, const QString &key)
    {
        requester->exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('PasswordAdmin', %1,"
                        " AES_ENCRYPT(%2, %3))"_s.arg(requester->quote(row), requester->quote(password),
                                                      requester->quote(key)));
    }
    // Fills the shared transaction data, sends the request and expects a new row, so a call that
    // would take over an open request fails here. The caller owns the result and needs it later
    // for its UID.
    std::unique_ptr<TApproval> raise(TApprovalType type, const QString &level = u""_s, const QString &task = u"ap"_s,
                                     const QString &customer = u"C01"_s)
    {
        data.KodeCust = customer;
        data.NamaCust = u"Toko Maju"_s;
        // The codes are a ready-made quoted list, and the inbox resolves both to item names in the
        // listing test.
        data.KodeBrg = u"'B01','B02'"_s;
        data.NoTransaksi = u"JL-001"_s;
        auto r = std::make_unique<TApproval>(task, *requester, tasks, data, type,
                                             app::TPrivilegeSet{app::TPrivilege::pvHapusBarang}, u"kasir"_s,
                                             u"GDA"_s, level);
        EXPECT_EQ(r->SendRequest(), TApproval::SendResult::Sent);
        return r;
    }
    // The password dialog answered with `password` (and a note where one is asked).
    void answerPassword(const QString &password, QString *row = nullptr)
    {
        // The cast is to a reference, so any other dialog opening at this point throws instead of
        // being filled in by mistake. The row is read before the click, which may end the dialog.
        answerDialog([this, password, row](QDialog &d) {
            auto &dialog = dynamic_cast<TFPasswordNotaLimit &>(d);
            if (row)
                *row = dialog.passwordRow();
            type(u"edPassword"_s, password);
            if (dialog.edKeterangan->isVisible())
                type(u"edKeterangan"_s, u"boleh"_s);
            click(u"btnBuka"_s);
            return dialog.result();
        });
    }
    // CONCAT_WS leaves out NULL columns, so an undecided row reads "Pending" and a decision
    // without a note "Denied|admin".
    QString status(const TApproval &r)
    {
        return testsupport::scalar(*requester, u"SELECT CONCAT_WS('|', ApprovalStatus, UserIDAdmin, KeteranganApprove)"
                                               " FROM tr_approval WHERE UID = :u"_s,
                                   {{u"u"_s, r.GetUID()}});
    }
    // On an empty menu value(0) gives a null pointer rather than reading past the end, which is
    // why callers assert the entry before they trigger it.
    QAction *only()
    {
        inbox->poll();
        EXPECT_EQ(menu.actions().size(), 1);
        return menu.actions().value(0);
    }

    // Not owned; it points at the branch connection handed out by the base fixture.
    db::Connection *requester = nullptr;
    std::unique_ptr<testsupport::AppSession> session;
    QMenu menu;
    QLabel counter;
    std::unique_ptr<app::ApprovalInbox> inbox;
    app::TTransaction data;
    app::TArrayOfTApprovalTask tasks;
};

// The form learns of the decision only by polling: its first poll reports pending, the second,
// after the inbox has written the row, reports the approval and stops the timer.
TEST_F(ApprovalInboxTest, ARequestDecidedInTheInboxReachesTheWaitingForm)
{
    auto request = raise(TApprovalType::atJatuhTempo);
    QStringList heard;
    request->OnApprove = [&](TApproval &) { heard << u"approve"_s; };
    request->OnPendingRequest = [&](TApproval &) { heard << u"pending"_s; };
    request->pollTimer();

    QAction *entry = only();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), u"JT | C01  : Toko Maju kasir"_s);
    EXPECT_EQ(counter.text(), u"1"_s);
    EXPECT_TRUE(inbox->pending());
    answerPassword(u"sandi-JualGrosir"_s);
    answerYes();
    entry->trigger();
    EXPECT_EQ(status(*request), u"Approved|admin|boleh"_s);

    request->pollTimer();
    EXPECT_EQ(heard, (QStringList{u"pending"_s, u"approve"_s}));
    EXPECT_FALSE(request->timer()->isActive());
    // The approved row no longer counts as pending, so this poll empties the menu and brings the
    // counter from 1 to 0.
    inbox->poll();
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_EQ(counter.text(), u"0"_s);
    EXPECT_FALSE(inbox->pending());
}

// A refused password must leave the row untouched and raise no question. The last case types the
// very text that was stored, yet is refused because its row was encrypted under another key.
TEST_F(ApprovalInboxTest, OnlyTheRightPasswordOfTheKindLetsTheAdministratorDecide)
{
    storePassword(u"JualTunai"_s, u"sandi-JualTunai"_s, u"kunci-lain"_s); // written under another key
    struct Case {
        const char *name;
        TApprovalType type;
        QString typed;
        bool asked; // the question comes
        QString message;
    };
    const Case cases[] = {
        {"right", TApprovalType::atReprint, u"sandi-Reprint"_s, true,
         u"Approve Transaksi CN | JL-001 | C01   : Toko Maju kasir"_s},
        {"another kind's", TApprovalType::atMinGPM, u"sandi-Reprint"_s, false, u"Password salah ..!"_s},
        {"empty", TApprovalType::atEditPenjualan, u""_s, false, u"Password salah ..!"_s},
        {"undecryptable row", TApprovalType::atJualTunai, u"sandi-JualTunai"_s, false, u"Password salah ..!"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        requester->exec(u"DELETE FROM tr_approval"_s);
        clearMessages();
        auto request = raise(c.type);
        QAction *entry = only();
        ASSERT_TRUE(entry);
        answerPassword(c.typed);
        if (c.asked)
            answerNo();
        entry->trigger();
        // Answering No records a denial with the administrator's name; after a refused password
        // UserIDAdmin is still NULL, so only "Pending" comes back.
        EXPECT_EQ(status(*request), c.asked ? u"Denied|admin"_s : u"Pending"_s);
        EXPECT_EQ(messageTexts().join(u'|'), c.message);
    }
}

// One handler makes all three attempts, as the dialog stays open after the first two. The third
// adds the closing message to its refusal, giving four messages, and the result stays empty.
TEST_F(ApprovalInboxTest, ThreeWrongPasswordsCloseTheDialog)
{
    session->dm().HakAkses = u"22"_s;
    TFPasswordNotaLimit dialog;
    dialog.setMode(TFPasswordNotaLimit::Mode::Reprint);
    answerDialog([this, &dialog](QDialog &) {
        for (int i = 0; i < 3; ++i) {
            type(u"edPassword"_s, u"salah"_s);
            click(u"btnBuka"_s);
        }
        return dialog.result();
    });
    dialog.showModal();
    EXPECT_EQ(dialog.Hasil(), u""_s);
    EXPECT_EQ(messageTexts(), (QStringList{u"Password salah ..!"_s, u"Password salah ..!"_s, u"Password salah ..!"_s,
                                           u"Anda Sudah Mencoba 3 Kali ..!"_s}));
}

// Both rounds share one session and inbox, so a remembered password shows up as a missing dialog.
// For atReprint only round 0 answers one; round 1 goes straight to the question. For atJatuhTempo
// both rounds are asked.
TEST_F(ApprovalInboxTest, ReprintPasswordHoldsForTheRunOverduePasswordForOneDecision)
{
    struct Case {
        TApprovalType type;
        int dialogs; // password dialogs for two requests in a row
    };
    const Case cases[] = {{TApprovalType::atReprint, 1}, {TApprovalType::atJatuhTempo, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(app::approvalCode(c.type).toStdString());
        for (int i = 0; i < 2; ++i) {
            // The approved row of round 0 would otherwise be taken over by the next request, and
            // raise() would not get Sent.
            requester->exec(u"DELETE FROM tr_approval"_s);
            auto request = raise(c.type);
            QAction *entry = only();
            ASSERT_TRUE(entry);
            if (i < c.dialogs)
                answerPassword(u"sandi-"_s + (c.type == TApprovalType::atReprint ? u"Reprint"_s : u"JualGrosir"_s));
            answerYes();
            entry->trigger();
            EXPECT_TRUE(status(*request).startsWith(u"Approved|admin"_s));
        }
    }
}

TEST_F(ApprovalInboxTest, ThePlafonRequestsLevelAndTheAdministratorsChooseThePassword)
{
    struct Rule {
        QString requestLevel, database, userLevel, row;
    };
    // Level 30 on the request selects PlafonLimitMO in dbcabang but PlafonLimit in the second
    // database. The last rule shows that an administrator of level 30 gets PlafonLimitMO even for
    // a request of level 22.
    const Rule rules[] = {
        {u"30"_s, u"dbcabang"_s, u"22"_s, u"PlafonLimitMO"_s},
        {u"30"_s, u"dbq7v_quandi"_s, u"22"_s, u"PlafonLimit"_s},
        {u""_s, u"dbcabang"_s, u"22"_s, u"PlafonLimit"_s},
        {u"22"_s, u"dbcabang"_s, u"30"_s, u"PlafonLimitMO"_s},
    };
    for (const Rule &r : rules)
        EXPECT_EQ(TFPasswordNotaLimit::plafonRow(r.requestLevel, r.database, r.userLevel), r.row)
            << r.requestLevel.toStdString() << "/" << r.database.toStdString() << "/" << r.userLevel.toStdString();

    struct Case {
        QString requestLevel, userLevel, row;
    };
    // The same choice made through the inbox, where the database is the session's own; the row is
    // taken from the dialog that actually opened.
    const Case cases[] = {
        {u"30"_s, u"30"_s, u"PlafonLimitMO"_s},
        {u""_s, u"22"_s, u"PlafonLimit"_s},
        {u"22"_s, u"22"_s, u"PlafonLimit"_s},
        {u""_s, u"01"_s, u"PlafonLimitMO"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.requestLevel + u"/"_s + c.userLevel).toStdString());
        requester->exec(u"DELETE FROM tr_approval"_s);
        // Set before polling, since the inbox filters by level: an administrator of level 22 would
        // not be shown the request of level 30.
        session->dm().HakAkses = c.userLevel;
        auto request = raise(TApprovalType::atPlafon, c.requestLevel);
        QAction *entry = only();
        ASSERT_TRUE(entry);
        QString row;
        answerPassword(u"sandi-"_s + c.row, &row);
        answerYes();
        entry->trigger();
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(status(*request), u"Approved|admin|boleh"_s);
    }
}

// At level 22 two of the four requests appear: the one without a level and the one below minimum.
// Level 30 adds the third, while yesterday's stays hidden from both.
TEST_F(ApprovalInboxTest, TheInboxListsTodaysPendingRequestsOfItsLevel)
{
    auto anyLevel = raise(TApprovalType::atPlafon, u""_s, u"a"_s);
    // A different customer makes this a separate matter; with C01 it would take over the request
    // above.
    auto level30 = raise(TApprovalType::atPlafon, u"30"_s, u"b"_s, u"C02"_s);
    auto yesterday = raise(TApprovalType::atReprint, u""_s, u"c"_s);
    requester->exec(u"UPDATE tr_approval SET TglNaik = NOW() - INTERVAL 1 DAY WHERE UID = %1"_s.arg(
        requester->quote(yesterday->GetUID())));
    auto belowMinimum = raise(TApprovalType::atMinGPM, u""_s, u"d"_s);
    inbox->poll();
    QStringList captions;
    QString items;
    for (QAction *a : menu.actions()) {
        captions << a->text();
        items += a->property("DaftarBarang").toString();
    }
    captions.sort();
    EXPECT_EQ(captions, (QStringList{u"MG | JL-001 | C01   : Toko Maju kasir"_s, u"PL | C01  : Toko Maju kasir"_s}));
    // Each item line ends in a newline, so two items split into three parts, the last one empty
    // and sorted to the front. More parts would mean that both entries carried the list.
    QStringList lines = items.split(u'\n');
    lines.sort();
    EXPECT_EQ(lines, (QStringList{u""_s, u"B01  :  Semen"_s, u"B02  :  Paku"_s}));
    session->dm().HakAkses = u"30"_s;
    inbox->poll();
    EXPECT_EQ(menu.actions().size(), 3);
}

// A refused call leaves no request behind. Once created, the request is kept: the later change to
// atReprint yields the same object, still with code PL.
TEST_F(ApprovalInboxTest, TheComponentCreatesItsRequestOnceItHasWhatItNeeds)
{
    app::TZoralApprovalComponent component;
    component.setObjectName(u"apPlafon"_s);
    component.TaskList = &tasks;
    EXPECT_THROW(component.Approval(), std::runtime_error); // no connection
    component.setConnection(requester);
    EXPECT_THROW(component.Approval(), std::runtime_error); // no customer
    EXPECT_FALSE(component.hasApproval());
    data.KodeCust = u"C01"_s;
    data.NamaCust = u"Toko Maju"_s;
    component.SetTransaction(data);
    TApproval &request = component.Approval();
    component.setApprovalType(TApprovalType::atReprint);
    EXPECT_EQ(&component.Approval(), &request);
    EXPECT_EQ(request.code(), u"PL"_s);
    EXPECT_EQ(request.taskName(), u"apPlafon"_s);
    EXPECT_EQ(component.GetUID(), request.GetUID());
    ASSERT_EQ(tasks.size(), 1u);
}

} // namespace
