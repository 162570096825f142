/*
 * Exercises a request without any inbox: what sending stores, when an open row is taken over, how
 * a poll turns the stored status into events, and what cancelling and finishing write. The tests
 * play the administrator by updating tr_approval themselves and then call pollTimer() directly, so
 * none has to wait for the timer. Requests of one test share a task list, through which the
 * all-approved event depends on its neighbours. A request must be sent before its row can be
 * decided or polled.
 */
#include "app/Approval.h"
#include "platform/db/Connection.h"

#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QTimer>

using app::TApproval;
using app::TApprovalStatus;
using app::TApprovalType;
using app::TPrivilege;
using namespace Qt::StringLiterals;

namespace {

class ApprovalTest : public testsupport::FormTest {
protected:
    // Customer and supplier are both filled in, so the stored row reveals which of the two a kind
    // uses.
    void SetUp() override
    {
        FormTest::SetUp();
        conn = &branchDatabase(u"approval"_s);
        conn->exec(u"DELETE FROM tr_approval"_s);
        data.KodeCust = u"C01"_s;
        data.NamaCust = u"Toko Maju"_s;
        data.KodeSupp = u"S01"_s;
        data.NamaSupp = u"Pabrik Baja"_s;
        data.KodeBrg = u"B01"_s;
        data.NamaBrg = u"Semen"_s;
        // The raw value counts ten-thousandths: 15005000 is stored as 1500.5000.
        data.NilaiJual = db::Currency::fromRaw(15005000);
        data.NoTransaksi = u"JL-001"_s;
    }

    // Only builds the request; each test decides when to send it. User, division and level are
    // fixed, so two calls with the same type and unchanged data describe the same matter.
    std::unique_ptr<TApproval> request(TApprovalType type, app::TPrivilegeSet privileges = {},
                                       const QString &task = u"apSatu"_s)
    {
        return std::make_unique<TApproval>(task, *conn, tasks, data, type, privileges, u"kasir"_s, u"GDA"_s,
                                           u"22"_s);
    }
    // The column list goes into the SQL as it is, while the UID is bound. NULL columns vanish from
    // the result, so a value's position depends on which columns are set.
    QString row(const QString &columns, const QString &uid)
    {
        return testsupport::scalar(*conn, u"SELECT CONCAT_WS('|', "_s + columns + u") FROM tr_approval WHERE UID = :u"_s,
                                   {{u"u"_s, uid}});
    }
    // Changes the status alone, leaving the administrator and note columns as they were; the
    // request notices at its next poll.
    void decide(const QString &uid, const QString &status)
    {
        conn->exec(u"UPDATE tr_approval SET ApprovalStatus = %1 WHERE UID = %2"_s.arg(conn->quote(status),
                                                                                         conn->quote(uid)));
    }

    db::Connection *conn = nullptr;
    app::TTransaction data;
    app::TArrayOfTApprovalTask tasks;
};

// Each kind is sent twice. The first sending must insert a row with just that kind's columns, the
// second must find it and insert nothing.
TEST_F(ApprovalTest, EachKindStoresItsColumnsWithThisPcsAddress)
{
    struct Case {
        TApprovalType type;
        QString stored; // the columns below, '|'-joined (CONCAT_WS skips NULLs)
    };
    const QString columns = u"JenisTrans, ApprovalStatus, KodeCust, NamaCust, KodeSupp, NamaSupp, KodeBrg, NamaBrg,"
                            " NilaiJual, NoTransaksi, UserIDKasir, Divisi, LevelApproval, HapusSatuNota, UbahJmlBrg"_s;
    // For example, atPlafon leaves the document number NULL, so its value is followed directly by
    // "kasir". The two edit kinds end in "Ya|Tidak" because the request asks for pvHapusNota and
    // not for a change of quantity. Both minimum kinds and atJualTunai store 0.0000 although the
    // data holds 1500.5.
    const Case cases[] = {
        {TApprovalType::atPlafon, u"PL|Pending|C01|Toko Maju|1500.5000|kasir|GDA|22"_s},
        {TApprovalType::atJatuhTempo, u"JT|Pending|C01|Toko Maju|1500.5000|kasir|GDA|22"_s},
        {TApprovalType::atEditPembelian, u"BE|Pending|S01|Pabrik Baja|1500.5000|JL-001|kasir|Ya|Tidak"_s},
        {TApprovalType::atEditPenjualan, u"JE|Pending|C01|Toko Maju|1500.5000|JL-001|kasir|Ya|Tidak"_s},
        {TApprovalType::atMinGPM, u"MG|Pending|C01|Toko Maju|B01|Semen|0.0000|JL-001|kasir"_s},
        {TApprovalType::atMinHPP, u"HP|Pending|C01|Toko Maju|B01|Semen|0.0000|JL-001|kasir"_s},
        {TApprovalType::atReprint, u"CN|Pending|C01|Toko Maju|1500.5000|JL-001|kasir"_s},
        {TApprovalType::atJualTunai, u"TN|Pending|C01|Toko Maju|0.0000|kasir"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(app::approvalCode(c.type).toStdString());
        tasks.clear();
        int before = 0, after = 0;
        auto r = request(c.type, {TPrivilege::pvHapusNota});
        r->OnBeforeRequest = [&](TApproval &) { ++before; };
        r->OnAfterRequest = [&](TApproval &) { ++after; };
        EXPECT_EQ(r->SendRequest(), TApproval::SendResult::Sent);
        EXPECT_EQ(row(columns, r->GetUID()), c.stored);
        EXPECT_EQ(row(u"IP"_s, r->GetUID()), conn->localAddress());
        EXPECT_FALSE(r->ip().isEmpty());
        EXPECT_EQ(before, 1);
        EXPECT_EQ(after, 1);
        EXPECT_TRUE(r->timer()->isActive());
        EXPECT_EQ(r->timer()->interval(), 5000);
        // The same matter again today takes the open request over.
        auto again = request(c.type, {}, u"apDua"_s);
        // A request starts with a UID of its own and gives it up for the stored one when it takes
        // over an open row, so its later polls follow that row.
        EXPECT_NE(again->GetUID(), r->GetUID());
        EXPECT_EQ(again->SendRequest(), TApproval::SendResult::AlreadyOpen);
        EXPECT_EQ(again->GetUID(), r->GetUID());
    }
    // The table is not emptied between kinds, so sixteen sendings leaving eight rows proves that
    // no repeat was inserted.
    EXPECT_EQ(testsupport::scalar(*conn, u"SELECT COUNT(*) FROM tr_approval"_s), u"8"_s);
}

// An approved row still counts as open, since its document is not finished yet; a denied or done
// one does not. Day, customer and requester must match as well.
TEST_F(ApprovalTest, OnlyTodaysOpenRequestOfTheSameMatterIsTakenOver)
{
    struct Case {
        const char *name;
        QString update; // applied to the first request's row
        bool takenOver;
    };
    const Case cases[] = {
        {"pending today", u""_s, true},
        {"approved today", u"ApprovalStatus = 'Approved'"_s, true},
        {"denied today", u"ApprovalStatus = 'Denied'"_s, false},
        {"done today", u"ApprovalStatus = 'Done'"_s, false},
        {"raised yesterday", u"TglNaik = NOW() - INTERVAL 1 DAY"_s, false},
        {"another customer", u"KodeCust = 'C02'"_s, false},
        {"another requester", u"UserIDKasir = 'lain'"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        conn->exec(u"DELETE FROM tr_approval"_s);
        auto first = request(TApprovalType::atPlafon);
        ASSERT_EQ(first->SendRequest(), TApproval::SendResult::Sent);
        // No WHERE is needed, as the first request's row is the only one in the table.
        if (!c.update.isEmpty())
            conn->exec(u"UPDATE tr_approval SET "_s + c.update);
        auto second = request(TApprovalType::atPlafon);
        // The search alone already adopts the UID of the row it finds, without SendRequest(); when
        // it finds none, the request keeps its own.
        EXPECT_EQ(second->FindOpenRequest(), c.takenOver);
        EXPECT_EQ(second->GetUID() == first->GetUID(), c.takenOver);
    }
}

// Polling goes on while the row is pending or holds an unknown text, and stops on a decision or
// when the row is gone. The last two cases share the status NotFound, so only the timer tells them
// apart.
TEST_F(ApprovalTest, PollFollowsTheRowAndKeepsPollingOnlyWhilePending)
{
    struct Case {
        QString stored; // empty: the row is gone
        TApprovalStatus status;
        bool polling;
        QString events;
    };
    // In the approved case OnAllApproved is heard twice within one poll, so a handler must bear
    // being called again.
    const Case cases[] = {
        {u"Pending"_s, TApprovalStatus::Pending, true, u"pending"_s},
        {u"Approved"_s, TApprovalStatus::Approved, false, u"approve all all"_s},
        {u"Denied"_s, TApprovalStatus::Denied, false, u"deny"_s},
        {u"Cancelled"_s, TApprovalStatus::Cancelled, false, u"cancel"_s},
        {u"Done"_s, TApprovalStatus::Done, false, u"finish"_s},
        {u"Lain"_s, TApprovalStatus::NotFound, true, u""_s}, // an unknown text reads as still pending
        {u""_s, TApprovalStatus::NotFound, false, u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // An earlier round's task would count in the all-approved check, and an open row left
        // behind would be taken over instead of a new one being sent.
        tasks.clear();
        conn->exec(u"DELETE FROM tr_approval"_s);
        auto r = request(TApprovalType::atJatuhTempo);
        QStringList events;
        r->OnPendingRequest = [&](TApproval &) { events << u"pending"_s; };
        r->OnApprove = [&](TApproval &) { events << u"approve"_s; };
        r->OnAllApproved = [&](TApproval &) { events << u"all"_s; };
        r->OnDeny = [&](TApproval &) { events << u"deny"_s; };
        r->OnCancel = [&](TApproval &) { events << u"cancel"_s; };
        r->OnFinish = [&](TApproval &) { events << u"finish"_s; };
        ASSERT_EQ(r->SendRequest(), TApproval::SendResult::Sent);
        if (c.stored.isEmpty())
            conn->exec(u"DELETE FROM tr_approval"_s);
        else
            decide(r->GetUID(), c.stored);
        r->pollTimer();
        EXPECT_EQ(r->status(), c.status);
        EXPECT_EQ(r->timer()->isActive(), c.polling);
        EXPECT_EQ(events.join(u' '), c.events);
    }
}

// Approving the first request is not enough while the second is pending, so the count stays 0
// until the second poll. Both handlers add to one counter, so the 2 does not tell which of them
// ran.
TEST_F(ApprovalTest, AllApprovedWaitsForEveryRequestOfTheForm)
{
    auto plafon = request(TApprovalType::atPlafon, {}, u"apPlafon"_s);
    auto tempo = request(TApprovalType::atJatuhTempo, {}, u"apTempo"_s);
    int all = 0;
    plafon->OnAllApproved = [&](TApproval &) { ++all; };
    tempo->OnAllApproved = [&](TApproval &) { ++all; };
    ASSERT_EQ(plafon->SendRequest(), TApproval::SendResult::Sent);
    ASSERT_EQ(tempo->SendRequest(), TApproval::SendResult::Sent);
    decide(plafon->GetUID(), u"Approved"_s);
    plafon->pollTimer();
    EXPECT_EQ(all, 0);
    decide(tempo->GetUID(), u"Approved"_s);
    tempo->pollTimer();
    EXPECT_EQ(all, 2);
}

// Privileges are read from the row at the poll that finds it approved, not from what was asked:
// two are requested, one is blanked before approval, and only pvHapusBarang is granted.
TEST_F(ApprovalTest, AnApprovedEditGrantsExactlyThePrivilegesMarkedYa)
{
    auto r = request(TApprovalType::atEditPenjualan, {TPrivilege::pvHapusBarang, TPrivilege::pvUbahKodeSales});
    ASSERT_EQ(r->SendRequest(), TApproval::SendResult::Sent);
    r->pollTimer();
    EXPECT_TRUE(r->granted().isEmpty()); // still pending
    conn->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Approved', UbahKodeSales = ''"_s);
    r->pollTimer();
    EXPECT_EQ(r->granted(), app::TPrivilegeSet{TPrivilege::pvHapusBarang});
    EXPECT_FALSE(r->HasPrivilege(TPrivilege::pvNotApplicable));
    // The summary also names privileges that were not granted: Hapus Nota was never requested and
    // reads Denied, just like one turned down.
    EXPECT_TRUE(r->PrivilegesSummary().startsWith(u"Hapus Nota\t\t: Denied\nHapus Barang\t\t: Approved\n"_s));
    EXPECT_EQ(r->PrivilegesSummary().count(u'\n'), 7);
}

// Cancelling reports success even when a denied or done row stays as it is. Finishing then sets
// Done whatever the status was, so a cancelled or denied row ends as Done too.
TEST_F(ApprovalTest, CancelTouchesOnlyOpenRowsAndFinishWritesTheDocument)
{
    struct Case {
        QString stored;
        QString afterCancel;
    };
    const Case cases[] = {
        {u"Pending"_s, u"Cancelled"_s},
        {u"Approved"_s, u"Cancelled"_s},
        {u"Denied"_s, u"Denied"_s},
        {u"Done"_s, u"Done"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        auto r = request(TApprovalType::atPlafon);
        ASSERT_EQ(r->SendRequest(), TApproval::SendResult::Sent);
        decide(r->GetUID(), c.stored);
        EXPECT_TRUE(r->CancelRequest());
        EXPECT_EQ(row(u"ApprovalStatus"_s, r->GetUID()), c.afterCancel);
        // A plafon request stores no document number when sent, so JL-777 can only have come from
        // FinishRequest(). SetTransaction() has to come first to hand over the new number.
        data.NoTransaksi = u"JL-777"_s;
        r->SetTransaction(data);
        EXPECT_TRUE(r->FinishRequest());
        EXPECT_EQ(row(u"ApprovalStatus, Divisi, NoTransaksi"_s, r->GetUID()), u"Done|GDA|JL-777"_s);
        conn->exec(u"DELETE FROM tr_approval"_s);
    }
}

} // namespace
