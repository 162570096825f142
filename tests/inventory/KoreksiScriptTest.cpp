// Stock corrections against the server: the save script's order and
// literals, the stock and journal a save, an edit that switches the kind, a
// line delete and a delete leave, the lines a save keeps, and the rollback
// of a closed period that keeps the drawn number.

#include "inventory/KoreksiScript.h"

#include "InventoryFixture.h"

#include "app/DocumentScript.h"
#include "platform/db/Error.h"
#include "support/Journal.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

// Runs the correction functions against a real branch database and compares what the tables hold
// afterwards. The helpers build a header and lines in memory; saveKoreksi writes the drawn number
// back into that header, so a test must hand the same object to the later edit or delete.
// stored(), journal() and stock() condense document, journal and stock into short strings, and the
// tests compare these after a step. The first test saves nothing: it builds the script and
// inspects its lines.
class KoreksiScriptTest : public inventorytest::InventoryTest {
protected:
    KoreksiScriptTest() : InventoryTest(u"invkoreksi"_s) {}

    static app::ScriptEnvironment env()
    {
        app::ScriptEnvironment e;
        e.UserId = u"ADMIN"_s;
        e.IPAddress = u"10.0.0.5"_s;
        // The log text starts with this caption, so the expected userlog strings below depend on
        // it.
        e.versionCaption = u"Velmora 1.0"_s;
        e.KodeGD = u"GD"_s;
        return e;
    }

    // NoKoreksi stays empty, which lets the first save draw a number.
    static KoreksiHeader header(const QString &jenis)
    {
        KoreksiHeader h;
        h.TglKoreksi = QDate(2025, 3, 14);
        h.KodePerk = u"311001"_s;
        h.KodeGDKoreksi = u"GD"_s;
        h.JenisKoreksi = jenis;
        h.Keterangan = u"Opname O'Brien"_s;
        return h;
    }

    // Takes both differences as the screen may hold them; which one counts is decided later by the
    // kind in the header.
    static KoreksiLine line(const QString &item, double sebelum, double lebih, double kurang, double harga)
    {
        KoreksiLine l;
        l.KodeBrg = item;
        l.JmlSebelum = sebelum;
        l.SelisihLebih = lebih;
        l.SelisihKurang = kurang;
        l.Harga = db::Currency::fromDouble(harga);
        return l;
    }

    // Lists debits before credits as account:debit/credit, so the result does not depend on which
    // side was stored first. A journal left over from an earlier save would add entries and fail
    // the comparison.
    QString journal()
    {
        QStringList debits, credits;
        for (const testsupport::Journal &j : testsupport::journals(*branch, u"m.Sandi_Trans_Id = 'KR'"_s))
            for (const testsupport::JournalRow &r : j.lines)
                (r.side == u"D" ? debits : credits) << r.account + u':' + r.debit + u'/' + r.credit;
        return (debits + credits).join(u',');
    }
    // Gives kind|value|item:goods:surplus/shortage=after, for example
    // "Tambah|11000|1:BRG1:5/0=105". The join needs at least one line, and the result is meant for
    // a single stored document.
    QString stored()
    {
        return value(u"SELECT CONCAT_WS('|', m.JenisKoreksi, ROUND(m.Nilai), GROUP_CONCAT(CONCAT(d.ItemDet, ':',"
                     u" d.KodeBrg, ':', ROUND(d.SelisihLebih), '/', ROUND(d.SelisihKurang), '=', ROUND(d.JmlSesudah))"
                     u" ORDER BY d.ItemDet)) FROM tr_koreksistc_m m JOIN tr_koreksistc_d d ON d.NoKoreksi = m.NoKoreksi"
                     u" GROUP BY m.NoKoreksi"_s);
    }
};

TEST_F(KoreksiScriptTest, TheSaveScriptCallsTheRoutinesInOrderWithEscapedValues)
{
    KoreksiHeader h = header(u"Tambah"_s);
    h.NoKoreksi = u"KR25000001"_s;
    std::vector<KoreksiLine> lines{line(u"BRG1"_s, 100, 5, 0, 1000)};
    // The builder is called directly here, so the lines are prepared first; the other tests hand
    // raw lines to saveKoreksi.
    prepareKoreksiLines(h.JenisKoreksi, lines);
    app::DocumentScript script(conn(), u"simpan_koreksi.sql"_s, env());
    buildKoreksiSave(script, h, lines, false, QDate(2025, 3, 1));
    QStringList heads;
    // Cuts a statement at its first bracket and keeps three words, so "CALL StockBefore(...)"
    // becomes "CALL StockBefore" and the order can be compared without the values.
    for (const QString &l : script.lines())
        heads << l.section(u'(', 0, 0).section(u' ', 0, 2);
    // The posting checks come before the first write, and StockBefore and StockAfter enclose the
    // changes to the document rows. The script lines hold no COMMIT.
    EXPECT_EQ(heads, (QStringList{u"START TRANSACTION;"_s, u"SELECT KodeBrg FROM"_s, u"CALL CekTglPosting"_s,
                                  u"CALL CekTglPosting"_s,
                                  u"CALL StockBefore"_s, u"INSERT INTO tr_koreksistc_m"_s, u"INSERT INTO tr_koreksistc_d"_s,
                                  u"DELETE FROM tr_koreksistc_d"_s, u"UPDATE tr_koreksistc_m SET"_s,
                                  u"CALL StockAfter"_s, u"CALL SimpanJurnal_Koreksi"_s, u"INSERT INTO userlog"_s}));
    EXPECT_TRUE(script.lines().join(u'\n').contains(u"'Opname O\\'Brien'"_s));
    EXPECT_TRUE(script.lines().last().contains(u"'Velmora 1.0: Transaksi Koreksi Baru, No Koreksi: KR25000001'"_s));
}

TEST_F(KoreksiScriptTest, ASwitchOfTheKindZeroesTheOtherDifferenceAndTurnsStockAndJournal)
{
    KoreksiHeader h = header(u"Tambah"_s);
    std::vector<KoreksiLine> lines{line(u"BRG1"_s, 100, 5, 0, 1000), line(u"BRG2"_s, 10, 2, 0, 3000)};
    saveKoreksi(conn(), env(), h, lines, false);
    EXPECT_EQ(h.NoKoreksi, u"25000001"_s);
    // 5 x 1,000 + 2 x 3,000 = 11,000, and the quantities after are 100 + 5 and 10 + 2.
    EXPECT_EQ(stored(), u"Tambah|11000|1:BRG1:5/0=105,2:BRG2:2/0=12"_s);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s) + u" "_s + stock(u"BRG2"_s, u"GD"_s), u"105 12"_s);
    EXPECT_EQ(journal(), u"113001:11000/0,311001:0/11000"_s);

    // The screen still shows the surplus; turned into "Kurang" with a shortage of 3.
    h.JenisKoreksi = u"Kurang"_s;
    lines = {line(u"BRG1"_s, 100, 5, 3, 1000), line(u"BRG2"_s, 10, 2, 0, 3000)};
    saveKoreksi(conn(), env(), h, lines, true);
    EXPECT_EQ(stored(), u"Kurang|3000|1:BRG1:0/3=97,2:BRG2:0/0=10"_s);
    // The old surplus has to be taken back before the shortage counts: 105 - 5 - 3 = 97, and 12 -
    // 2 = 10.
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s) + u" "_s + stock(u"BRG2"_s, u"GD"_s), u"97 10"_s);
    EXPECT_EQ(journal(), u"311001:3000/0,113001:0/3000"_s);
    // Both saves can fall in the same second; the second sort key then puts "Edit" before "Baru".
    EXPECT_EQ(value(u"SELECT log FROM userlog ORDER BY jamlog DESC, log DESC LIMIT 1"_s),
              u"Velmora 1.0: Transaksi Koreksi Edit, No Koreksi: 25000001"_s);
}

TEST_F(KoreksiScriptTest, DeletesRenewTheValueAndASaveKeepsTheScreensLines)
{
    KoreksiHeader h = header(u"Kurang"_s);
    // BRG1 stands on two lines, so lines must be told apart by their number and not by item alone.
    std::vector<KoreksiLine> lines{line(u"BRG1"_s, 100, 0, 2, 1000), line(u"BRG2"_s, 10, 0, 1, 3000),
                                   line(u"BRG1"_s, 100, 0, 4, 1000)};
    saveKoreksi(conn(), env(), h, lines, false);
    // Stock falls by both lines, 100 - 2 - 4, while JmlSesudah of a line is worked out from that
    // line's own JmlSebelum: 98 and 96.
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s), u"94"_s);

    // Line 2 leaves at once; the value is that of the remaining shortages.
    deleteKoreksiItem(conn(), env(), h, 2, u"BRG2"_s);
    // 2 x 1,000 + 4 x 1,000 = 6,000; the remaining lines keep the numbers 1 and 3.
    EXPECT_EQ(stored(), u"Kurang|6000|1:BRG1:0/2=98,3:BRG1:0/4=96"_s);
    EXPECT_EQ(stock(u"BRG2"_s, u"GD"_s), u"10"_s);
    EXPECT_EQ(journal(), u"311001:6000/0,113001:0/6000"_s);

    // The screen renumbers its two lines and saves: nothing stays beyond them.
    lines = {line(u"BRG1"_s, 100, 0, 2, 1000), line(u"BRG1"_s, 100, 0, 4, 1000)};
    saveKoreksi(conn(), env(), h, lines, true);
    EXPECT_EQ(stored(), u"Kurang|6000|1:BRG1:0/2=98,2:BRG1:0/4=96"_s);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s), u"94"_s);

    deleteKoreksi(conn(), env(), h, true);
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_koreksistc_m), (SELECT COUNT(*) FROM tr_koreksistc_d),"
                    u" (SELECT COUNT(*) FROM tjurnal_m))"_s),
              u"000"_s);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s), u"100"_s);
}

TEST_F(KoreksiScriptTest, AClosedPeriodRollsBackAndTheDrawnNumberIsKept)
{
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);
    KoreksiHeader h = header(u"Tambah"_s);
    std::vector<KoreksiLine> lines{line(u"BRG1"_s, 100, 5, 0, 1000)};
    // The header is filled by reference, so the number drawn before the failure is still in it
    // after the throw.
    EXPECT_THROW(saveKoreksi(conn(), env(), h, lines, false), db::Error);
    const QString drawn = h.NoKoreksi;
    EXPECT_FALSE(drawn.isEmpty());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_koreksistc_m"_s), u"0"_s);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s), u"100"_s);
    // A transaction left open would take in the statements that follow on this connection.
    EXPECT_FALSE(conn().inTransaction());

    // The period opened again: the retry uses the same number.
    branch->exec(u"DELETE FROM tm_posting"_s);
    saveKoreksi(conn(), env(), h, lines, false);
    EXPECT_EQ(h.NoKoreksi, drawn);
    EXPECT_EQ(value(u"SELECT NoKoreksi FROM tr_koreksistc_m"_s), drawn);
}

// A correction of a closed period stays as it is whatever date the screen
// shows: its line delete and its delete check the date it is stored under.
TEST_F(KoreksiScriptTest, AClosedPeriodKeepsItsCorrectionWhateverDateTheScreenShows)
{
    KoreksiHeader h = header(u"Kurang"_s);
    std::vector<KoreksiLine> lines{line(u"BRG1"_s, 100, 0, 2, 1000), line(u"BRG2"_s, 10, 0, 1, 3000)};
    saveKoreksi(conn(), env(), h, lines, false);
    // Closed after the save, so that the correction already stands inside the closed period.
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);
    // This date lies after the closing date and would pass a check; the refusal must therefore
    // name the stored 14 March.
    h.TglKoreksi = QDate(2025, 4, 2);
    const std::function<void()> removals[] = {
        [&] { deleteKoreksiItem(conn(), env(), h, 2, u"BRG2"_s); },
        [&] { deleteKoreksi(conn(), env(), h, true); },
    };
    // Both removals can run on the same document because a refused one leaves it unchanged. The
    // value stays 2 x 1,000 + 1 x 3,000 = 5,000.
    for (const auto &removal : removals) {
        EXPECT_EQ(testsupport::refusal(removal), u"Tanggal 14-03-2025 berada dalam periode yang sudah diposting"
                                                 " (s/d 31-03-2025). Transaksi tidak dapat disimpan atau dihapus."_s);
        EXPECT_EQ(stored(), u"Kurang|5000|1:BRG1:0/2=98,2:BRG2:0/1=9"_s);
        EXPECT_EQ(stock(u"BRG2"_s, u"GD"_s), u"9"_s);
        EXPECT_EQ(journal(), u"311001:5000/0,113001:0/5000"_s);
    }
}

} // namespace
