// Manual journals drawn and saved by several PCs at once, as the journal
// form does (a new number, then the save): every journal is stored, each
// under a number of its own in the day's shape, and none is refused.

#include "ledger/JournalEntry.h"

#include "platform/db/Connection.h"
#include "support/AppSession.h"
#include "support/Sessions.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledger;

namespace {

// Eight sessions of six saves make 48 journals for one day. The number pattern checked at the end
// leaves three digits for the counter, so the product has to fit in them.
constexpr int kSessions = 8;
constexpr int kSaves = 6;
const QDate kDay(2024, 1, 15);

app::DocumentSaveResult saveManualJournal(db::Connection &c, int session)
{
    // Number and save follow each other here without a lock, so the sessions compete for the same
    // day's counter. The amount differs by session (session 3 books 1003) and stands once on each
    // side, which balances the journal.
    JournalHeader h;
    h.date = kDay;
    h.number = drawJournalNumber(c, nullptr, nullptr, kDay);
    h.description = u"Jurnal PC%1"_s.arg(session);
    h.user = u"PC%1"_s.arg(session);
    const db::Currency amount = db::Currency::fromDouble(1000 + session);
    const std::vector<JournalLine> lines{{u"611001"_s, {}, amount, {}, 0}, {u"111001"_s, {}, {}, amount, 0}};
    return saveJournal(c, h, lines, [](const QString &) { return true; });
}

// One PC saving journals one after another.
TEST(LedgerSavesAtOnceSession, Run)
{
    // This body is meant for the started sessions. In an ordinary run there is no session, and it
    // skips.
    const std::optional<testsupport::Session> s = testsupport::thisSession();
    if (!s)
        GTEST_SKIP() << "a session of LedgerSavesAtOnceTest";
    testsupport::AppSession app(testsupport::paramsFor(s->value(u"branch"_s)));
    app.dm().UserId = u"PC%1"_s.arg(s->index);
    app.dm().UserName = app.dm().UserId;
    for (int n = 0; n < kSaves; ++n)
        testsupport::tellSave([&] { return saveManualJournal(app.dm().dbMydac, s->index); });
}

TEST(LedgerSavesAtOnceTest, EveryManualJournalIsStoredUnderANumberOfItsOwn)
{
    // A session must not start sessions of its own.
    if (testsupport::thisSession())
        GTEST_SKIP();
    const QString branch = testsupport::createBranchDatabase(u"jrnatonce"_s);
    db::Connection c(testsupport::paramsFor(branch));
    // Emptied journal tables let the counts below cover this run alone; both accounts must exist
    // for 2024, the year of kDay.
    c.exec(u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
           u"DELETE FROM tm_setupall WHERE Groups = 'Divisi';"
           u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, DK) VALUES"
           u" (2024, '111001', 'Kas', 'True', 'D'), (2024, '611001', 'Beban Listrik', 'True', 'D')"_s);
    const testsupport::SessionsTold told =
        testsupport::runSessions(u"LedgerSavesAtOnceSession.Run"_s, {{u"branch"_s, branch}}, kSessions);
    testsupport::expectEachSavedOnce(told, kSessions * kSaves, u"^JU240115[0-9]{3}$"_s);
    EXPECT_EQ(testsupport::scalar(c, u"SELECT COUNT(*) FROM tjurnal_m WHERE Jns_jurnal = 'JU'"_s),
              QString::number(told.saved.size()));
    // Two lines a journal: 48 saves leave 96 rows, so a header stored without its lines would
    // show.
    EXPECT_EQ(testsupport::scalar(c, u"SELECT COUNT(*) FROM tjurnal_d WHERE Jns_jurnal = 'JU'"_s),
              QString::number(2 * told.saved.size()));
}

} // namespace
