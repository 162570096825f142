// Damaged goods against the server: the stock each stored line takes out,
// the whole rollback when a line drives a warehouse below 0, the lines a
// save leaves, the client-written journal (autojurnal, found whatever its
// date, moved with the date, posted refused, a missing account named) and
// the posting period, the items taken in key order beside another save.

#include "inventory/BarangRusakStore.h"

#include "InventoryFixture.h"

#include "platform/db/Error.h"

#include "support/Journal.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QThread>

#include <thread>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

// Shared helpers for the tests below: they build lines and settings, save through the fixture's
// connection and turn the resulting journal into one comparable string. The expected stocks start
// from 100 of BRG1 and 10 of BRG2 in warehouse GD.
class BarangRusakStoreTest : public inventorytest::InventoryTest {
protected:
    BarangRusakStoreTest() : InventoryTest(u"invrusak"_s) {}

    // The stock taken is Jumlah times Konv, and the price is per piece: 2 with Konv 12 at 1000
    // takes 24 pieces and journals 24000. With the default Konv of 1, Jumlah is already in pieces.
    static BarangRusakLine line(const QString &item, const QString &gd, double jumlah, double harga, double konv = 1)
    {
        BarangRusakLine l;
        l.KodeBrg = item;
        l.KodeGdAsal = gd;
        l.Jumlah = jumlah;
        l.Konv = konv;
        l.Harga = db::Currency::fromDouble(harga);
        return l;
    }

    // With edit false the header is stored as a new document; with true the save replaces the one
    // whose number the header carries. Account 611 gets the debit and 114 the credit.
    BarangRusakSettings settings(bool edit, bool autojurnal)
    {
        BarangRusakSettings s;
        s.editMode = edit;
        s.autojurnal = autojurnal;
        s.userName = u"Admin"_s;
        s.akunBeban = u"611"_s;
        s.akunPersediaan = u"114"_s;
        return s;
    }

    // The header goes in by reference because a new save fills in NoBuangGd, which later edits and
    // deletes of the same document rely on. The callback answers true, so no question stops a
    // save.
    StockSaveResult save(BarangRusakHeader &h, std::vector<BarangRusakLine> lines, const BarangRusakSettings &s)
    {
        return saveBarangRusak(conn(), h, std::move(lines), s, [](const QString &) { return true; });
    }

    QString journal()
    {
        const auto found = testsupport::journals(*branch, u"m.Sandi_Trans_Id = 'BR'"_s);
        if (found.empty())
            return u"<none>"_s;
        const testsupport::Journal &j = found.front();
        return j.date + u'|' + j.pst + u'|' + j.rows(u"{account}:{debit}/{credit}"_s);
    }
};

TEST_F(BarangRusakStoreTest, TheJournalFollowsTheSwitchTheDateAndRefusesWhenPosted)
{
    struct Case {
        const char *name;
        bool autojurnal;
        QDate editDate;    // the stored document saved again on this date (invalid: not edited)
        bool posted;       // the journal is posted before the edit
        QString outcome;   // the journal after everything
        StockSaveResult::Outcome editOutcome;
    };
    const Case cases[] = {
        {"switch off: no journal", false, {}, false, u"<none>"_s, StockSaveResult::Saved},
        // 2 boxes of 12 at 1 000 a piece: 24 000.
        {"switch on: a new document's journal", true, {}, false, u"2025-03-14|0|611:24000/0,114:0/24000"_s,
         StockSaveResult::Saved},
        {"a changed date moves the journal", true, QDate(2025, 3, 20), false, u"2025-03-20|0|611:24000/0,114:0/24000"_s,
         StockSaveResult::Saved},
        {"a posted journal refuses the edit", true, QDate(2025, 3, 20), true, u"2025-03-14|1|611:24000/0,114:0/24000"_s,
         StockSaveResult::Refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database. Unless the previous case's document were gone, its 24
        // pieces would still count and the stock check below would not find 76 again.
        branch->exec(u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tr_buanggd_d; DELETE FROM tr_buanggd_m"_s);
        BarangRusakHeader h;
        h.TglBuangGd = QDate(2025, 3, 14);
        h.Keterangan = u"Pecah"_s;
        ASSERT_EQ(save(h, {line(u"BRG1"_s, u"GD"_s, 2, 1000, 12)}, settings(false, c.autojurnal)).outcome,
                  StockSaveResult::Saved);
        // 100 less 2 boxes of 12 leaves 76.
        EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s), u"76"_s);
        // No WHERE is needed: the tables were emptied above, so the only journal is the one just
        // saved.
        if (c.posted)
            branch->exec(u"UPDATE tjurnal_m SET Pst = 1"_s);
        // A default QDate is invalid, so the first two cases skip the edit and their editOutcome
        // is not looked at.
        if (c.editDate.isValid()) {
            // The same header is used again, so its number stays and only the date differs between
            // the two saves.
            h.TglBuangGd = c.editDate;
            const StockSaveResult r = save(h, {line(u"BRG1"_s, u"GD"_s, 2, 1000, 12)}, settings(true, c.autojurnal));
            EXPECT_EQ(r.outcome, c.editOutcome);
            if (c.posted) {
                EXPECT_EQ(r.message, u"No Barang Rusak : "_s + h.NoBuangGd
                                         + u", di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s);
            }
        }
        // After a refused edit this still expects 2025-03-14 and Pst 1, although the header in
        // memory already carries the 20th.
        EXPECT_EQ(journal(), c.outcome);
    }
}

TEST_F(BarangRusakStoreTest, AThirdLineBelowZeroRollsTheWholeDocumentBack)
{
    BarangRusakHeader h;
    h.TglBuangGd = QDate(2025, 3, 14);
    // Taken in turn, BRG1 goes from 100 to 95 and BRG2 from 10 to 9, then the last line would
    // bring BRG2 to -1. The first two lines fit on their own, so the refusal has to undo them as
    // well.
    const StockSaveResult r = save(h,
                                   {line(u"BRG1"_s, u"GD"_s, 5, 1000), line(u"BRG2"_s, u"GD"_s, 1, 3000),
                                    line(u"BRG2"_s, u"GD"_s, 10, 3000)},
                                   settings(false, true));
    EXPECT_EQ(r.outcome, StockSaveResult::Refused);
    EXPECT_EQ(r.message, u"Stock Kode Barang : BRG2, Di Gudang : GD, Tidak Mencukupi ..!"_s);
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_buanggd_m), (SELECT COUNT(*) FROM tr_buanggd_d),"
                    u" (SELECT COUNT(*) FROM tjurnal_m))"_s),
              u"000"_s);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s) + u" "_s + stock(u"BRG2"_s, u"GD"_s), u"100 10"_s);
    // The connection must be back in autocommit after a refusal, or later statements on it would
    // stay in an open transaction.
    EXPECT_EQ(testsupport::scalar(conn(), u"SELECT @@autocommit"_s), u"1"_s);
}

TEST_F(BarangRusakStoreTest, ASaveLeavesExactlyTheLinesOnScreen)
{
    BarangRusakHeader h;
    h.TglBuangGd = QDate(2025, 3, 14);
    ASSERT_EQ(save(h,
                   {line(u"BRG1"_s, u"GD"_s, 1, 1000), line(u"BRG2"_s, u"GD"_s, 2, 3000),
                    line(u"BRG1"_s, u"GD"_s, 3, 1000)},
                   settings(false, true))
                  .outcome,
              StockSaveResult::Saved);
    // Line 2 deleted on its own, the screen renumbers the rest and saves.
    ASSERT_EQ(deleteBarangRusak(conn(), h.NoBuangGd, 2, settings(true, true), [](const QString &) { return true; }).outcome,
              StockDeleteResult::Deleted);
    // The save left 10 - 2 = 8, and deleting the line gives its 2 back.
    EXPECT_EQ(stock(u"BRG2"_s, u"GD"_s), u"10"_s);
    ASSERT_EQ(save(h, {line(u"BRG1"_s, u"GD"_s, 1, 1000), line(u"BRG1"_s, u"GD"_s, 3, 1000)}, settings(true, true)).outcome,
              StockSaveResult::Saved);
    // The stored lines were numbered 1 and 3 after the delete and must now be 1 and 2. BRG1
    // appearing twice stays two lines and is not merged.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(ItemDet, ':', KodeBrg, ':', ROUND(Jumlah)) ORDER BY ItemDet)"
                    u" FROM tr_buanggd_d"_s),
              u"1:BRG1:1,2:BRG1:3"_s);
    // 100 - 1 - 3 = 96. If the edit did not first give back what the old lines took, this would be
    // 92.
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s), u"96"_s);
    // The amount follows the remaining lines: 1 x 1000 + 3 x 1000 = 4000, down from 10000 with the
    // BRG2 line.
    EXPECT_EQ(journal(), u"2025-03-14|0|611:4000/0,114:0/4000"_s);

    // The last stored lines go one by one, then the header with its journal.
    for (int item : {2, 1})
        ASSERT_EQ(deleteBarangRusak(conn(), h.NoBuangGd, item, settings(true, true), [](const QString &) { return true; })
                      .outcome,
                  StockDeleteResult::Deleted);
    // Deleting the last line leaves the header in place; it takes a separate call to remove it.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_buanggd_m"_s), u"1"_s);
    // Item 0 stands for the document itself, where 1 and up name a single line.
    const StockDeleteResult last =
        deleteBarangRusak(conn(), h.NoBuangGd, 0, settings(true, true), [](const QString &) { return true; });
    EXPECT_TRUE(last.headerDeleted);
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_buanggd_m), (SELECT COUNT(*) FROM tjurnal_m))"_s), u"00"_s);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s), u"100"_s);
}

TEST_F(BarangRusakStoreTest, RefusalsBeforeAndInsideTheBracket)
{
    struct Case {
        const char *name;
        std::function<void()> prepare;
        std::vector<BarangRusakLine> lines;
        StockSaveResult::Outcome outcome;
        // "*" means the full text is not compared, only that it names the BebanBarangRusak
        // account.
        QString message;
    };
    const Case cases[] = {
        {"no lines", [] {}, {}, StockSaveResult::Invalid,
         u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s},
        {"a line without warehouse", [] {}, {line(u"BRG1"_s, u""_s, 1, 1000)}, StockSaveResult::Invalid,
         u"Kode Gudang Asal Barang : BRG1 Belum Diisi ..!"_s},
        {"a missing expense account", [this] { branch->exec(u"DELETE FROM mperkiraan WHERE Kode_perk = '611'"_s); },
         {line(u"BRG1"_s, u"GD"_s, 1, 1000)}, StockSaveResult::Refused, u"*"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // What prepare changes stays for the cases after it, so the row that deletes account 611
        // has to come last.
        c.prepare();
        BarangRusakHeader h;
        h.TglBuangGd = QDate(2025, 3, 14);
        const StockSaveResult r = save(h, c.lines, settings(false, true));
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.message == u"*") {
            EXPECT_TRUE(r.message.contains(u"BebanBarangRusak"_s)) << r.message.toStdString();
        } else {
            EXPECT_EQ(r.message, c.message);
        }
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_buanggd_m"_s), u"0"_s);
    }
    // A closed period: the server's refusal, nothing kept.
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);
    BarangRusakHeader h;
    h.TglBuangGd = QDate(2025, 3, 14);
    // The journal is switched off here because account 611 is already gone, so the error can only
    // come from the closed period. This refusal arrives as an exception, not as an outcome, so
    // callers must handle both.
    EXPECT_THROW(save(h, {line(u"BRG1"_s, u"GD"_s, 1, 1000)}, settings(false, false)), db::Error);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_buanggd_m"_s), u"0"_s);
    EXPECT_EQ(testsupport::scalar(conn(), u"SELECT @@autocommit"_s), u"1"_s);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s), u"100"_s);
}

} // namespace

// Another save has taken both items (key order) and moved the first; a
// damaged-goods document listing them the other way round waits for it at
// its items instead of moving the second item first, so the other save moves
// the second one too and both are stored, neither ended as a deadlock.
TEST_F(BarangRusakStoreTest, ItTakesItsItemsInKeyOrderBesideAnotherSaveOfThem)
{
    // Three connections are needed: this one holds the locks, the fixture's runs the save, and the
    // watcher can still query while both are busy.
    db::Connection other(branch->params());
    db::Connection watcher(branch->params());
    // The row locks and the BRG1 movement stay held until the COMMIT further down, because the
    // transaction is left open.
    other.exec(u"START TRANSACTION;"
               u"SELECT KodeBrg FROM tm_barang WHERE KodeBrg IN ('BRG1', 'BRG2') ORDER BY KodeBrg FOR UPDATE;"
               u"CALL stk_BuangGd_PostBaris('BRX0001', 1, 'BRG1', 'GD', 1, 1)"_s);
    BarangRusakHeader h;
    h.TglBuangGd = QDate(2025, 3, 14);
    StockSaveResult saved;
    QString saveError;
    // The error is caught inside the thread, since an exception leaving it would end the whole
    // test program. The lines are given with BRG2 first, so key order can only come from the
    // store.
    std::thread desk([&] {
        try {
            saved = save(h, {line(u"BRG2"_s, u"GD"_s, 1, 3000), line(u"BRG1"_s, u"GD"_s, 2, 1000)},
                         settings(false, true));
        } catch (const db::Error &e) {
            saveError = e.message();
        }
    });
    // the save is seen at its items' lock, behind the other save
    const QString waiting = u"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1"
                            u" AND INFO LIKE '%FROM tm_barang%FOR UPDATE%'"_s.arg(conn().threadId());
    bool waited = false;
    // Polls up to 2000 times with 5 ms between, roughly 10 seconds, and stops as soon as the save
    // is seen waiting.
    for (int i = 0; i < 2000 && !waited; ++i) {
        waited = testsupport::scalar(watcher, waiting) == u"1"_s;
        if (!waited)
            QThread::msleep(5);
    }
    // EXPECT and not ASSERT: returning here would destroy a thread that is still joinable, which
    // terminates the program.
    EXPECT_TRUE(waited);
    QString otherError;
    try {
        // Had the save locked BRG2 first, this call would wait for it while it waited for BRG1, a
        // deadlock. The COMMIT then lets the save go on.
        other.exec(u"CALL stk_BuangGd_PostBaris('BRX0001', 2, 'BRG2', 'GD', 1, 1); COMMIT"_s);
    } catch (const db::Error &e) {
        otherError = e.message();
        // The rollback frees the locks, so the save can finish and the join below does not hang on
        // them.
        other.exec(u"ROLLBACK"_s);
    }
    // saved and saveError are written by the thread, so they may be read only after this join.
    desk.join();
    EXPECT_EQ(otherError, QString());
    EXPECT_EQ(saveError, QString());
    EXPECT_EQ(saved.outcome, StockSaveResult::Saved);
    // Both documents count: BRG1 100 - 1 - 2 = 97, BRG2 10 - 1 - 1 = 8.
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s) + u" "_s + stock(u"BRG2"_s, u"GD"_s), u"97 8"_s);
}
