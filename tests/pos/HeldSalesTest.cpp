/*
 * Tests how a sale is parked in tr_savetmp and taken up again later. park() stores the lines under
 * a key made from the moment and returns that key, which load() and remove() then take. The dialog
 * shows the parked sales with their lines and hands the chosen key back to its caller. Each
 * database test starts with an empty table, so the queries can count rows without a filter, and
 * they see only what is committed.
 */
#include "trade/RetailSwalayanTmp.h"

#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "support/MasterFormTest.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using db::Currency;

namespace {

// Makes a line from the three values the tests vary and fixes the rest. itemJual is left alone,
// since the numbers 1, 2, 3 expected later are given by the parking, in the order of the list.
trade::HeldLine line(const char *kode, double jml, std::int64_t harga)
{
    trade::HeldLine l;
    l.kodeBrg = QString::fromUtf8(kode);
    l.namaBrg = u"Barang "_s + l.kodeBrg;
    l.kodeGd = u"GD"_s;
    l.satuan = u"Pcs"_s;
    l.harga = Currency::fromInteger(harga);
    // An integer division: 10000 gives the 5000 expected after loading, while an odd price would
    // be rounded down.
    l.hargaAvg = Currency::fromInteger(harga / 2);
    l.disc = 250;
    l.discPersen = 2.5;
    l.konv = 1;
    l.jml = jml;
    return l;
}

// The key is month, day, hour, minute and second, two digits each: 7 March 14:05:09 gives
// 0307140509. The second check, one year later, yields the same key.
TEST(HeldSaleKey, IsTheMomentWithoutTheYear)
{
    const QDateTime moment(QDate(2024, 3, 7), QTime(14, 5, 9));
    EXPECT_EQ(trade::HeldSales::keyAt(moment), u"0307140509"_s);
    EXPECT_EQ(trade::HeldSales::keyAt(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9))), u"0307140509"_s);
}

class HeldSalesTest : public testsupport::MasterFormTest {
protected:
    HeldSalesTest() : MasterFormTest(u"posheld"_s) {}

    void prepareBranch() override { branch->exec(u"DELETE FROM tr_savetmp"_s); }

    // The 450 milliseconds matter: the stored time must come out without them, and 300 more still
    // fall in the same second.
    const QDateTime moment{QDate(2024, 3, 7), QTime(14, 5, 9, 450)};
    db::Connection &conn() { return dm().dbMydac; }
};

TEST_F(HeldSalesTest, ParkingWritesEveryLineUnderTheMomentsKey)
{
    const QString key = trade::HeldSales::park(conn(), {line("A1", 2, 10000), line("B2", 1, 5000), line("C3", 3, 700)},
                                             u"kasir1"_s, moment);
    EXPECT_EQ(key, u"0307140509"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(ItemJual, ':', KodeBrg) ORDER BY ItemJual) FROM tr_savetmp"
                    " WHERE NoJualR = '0307140509'"_s),
              u"1:A1,2:B2,3:C3"_s);
    // One distinct Jam over all three rows shows that the lines of a sale share one time, cut to
    // the second.
    EXPECT_EQ(value(u"SELECT CONCAT(COUNT(DISTINCT Jam), ' ', MIN(Jam), ' ', MIN(kasir)) FROM tr_savetmp"_s),
              u"1 2024-03-07 14:05:09 kasir1"_s);

    // The way back has to keep the values and the item order: the first element is A1 and the last
    // C3.
    const std::vector<trade::HeldLine> back = trade::HeldSales::load(conn(), key);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].itemJual, 1);
    EXPECT_EQ(back[0].namaBrg, u"Barang A1"_s);
    EXPECT_EQ(back[0].kodeGd, u"GD"_s);
    EXPECT_EQ(back[0].satuan, u"Pcs"_s);
    EXPECT_EQ(back[0].harga, Currency::fromInteger(10000));
    EXPECT_EQ(back[0].hargaAvg, Currency::fromInteger(5000));
    EXPECT_DOUBLE_EQ(back[0].disc, 250);
    EXPECT_DOUBLE_EQ(back[0].discPersen, 2.5);
    EXPECT_DOUBLE_EQ(back[0].jml, 2);
    EXPECT_EQ(back[2].kodeBrg, u"C3"_s);
}

TEST_F(HeldSalesTest, ParkingNothingWritesNothing)
{
    // The type is spelled out to name the overload that takes a list of lines; the call further
    // down passes a grid.
    EXPECT_EQ(trade::HeldSales::park(conn(), std::vector<trade::HeldLine>{}, u"kasir1"_s, moment), QString());
    // A grid line without item code is not parked.
    db::MemTable grid;
    for (const char *f : {"KodeBrg", "NamaBrg", "KodeGd", "Satuan"})
        grid.addField(QString::fromLatin1(f), db::FieldType::String);
    for (const char *f : {"Harga", "HargaAvg"})
        grid.addField(QString::fromLatin1(f), db::FieldType::Currency);
    for (const char *f : {"Disc", "DiscPersen", "Konv", "Jml"})
        grid.addField(QString::fromLatin1(f), db::FieldType::Float);
    grid.append();
    // The code is a blank rather than an empty string, so a code of spaces has to count as missing
    // too.
    grid.field(u"KodeBrg"_s).setValue(u" "_s);
    grid.post();
    // With its only line skipped the grid counts as empty: the key comes back empty and no row is
    // written.
    EXPECT_EQ(trade::HeldSales::park(conn(), grid, u"kasir1"_s, moment), QString());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_savetmp"_s), u"0"_s);
}

// Two desks parking in the same second get two keys; neither parking takes
// lines of the other.
TEST_F(HeldSalesTest, ParkingsOfTheSameSecondKeepTheirLinesApart)
{
    const QString first = trade::HeldSales::park(conn(), {line("A1", 1, 100), line("A2", 1, 100)}, u"kasir1"_s, moment);
    // 450 + 300 ms is still second 09, so the plain key is already taken. The next parking gets
    // the key with 1 appended, the one after that with 2.
    const QString second = trade::HeldSales::park(conn(), {line("B1", 1, 100)}, u"kasir2"_s, moment.addMSecs(300));
    const QString third = trade::HeldSales::park(conn(), {line("C1", 1, 100)}, u"kasir3"_s, moment);
    EXPECT_EQ(first, u"0307140509"_s);
    EXPECT_EQ(second, u"03071405091"_s);
    EXPECT_EQ(third, u"03071405092"_s);
    // Item numbers start at 1 again under each key, and each row keeps the cashier who parked it.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(NoJualR, '/', ItemJual, ':', KodeBrg, ':', kasir)"
                    " ORDER BY NoJualR, ItemJual) FROM tr_savetmp"_s),
              u"0307140509/1:A1:kasir1,0307140509/2:A2:kasir1,03071405091/1:B1:kasir2,03071405092/1:C1:kasir3"_s);
}

// The sale that took a held sale over removes it in its own transaction: a
// rolled-back sale leaves it, a committed one takes it away.
TEST_F(HeldSalesTest, RemovalBelongsToTheCallersTransaction)
{
    const QString key = trade::HeldSales::park(conn(), {line("A1", 1, 100)}, u"kasir1"_s, moment);
    {
        // This transaction is never committed, so leaving the block rolls the deletion back.
        db::Transaction tx(conn());
        trade::HeldSales::remove(conn(), key);
        // The count is still 1 inside the open transaction because value() reads through another
        // session, which does not see the uncommitted deletion.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_savetmp"_s), u"1"_s); // other session
    }
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_savetmp"_s), u"1"_s);
    {
        db::Transaction tx(conn());
        trade::HeldSales::remove(conn(), key);
        tx.commit();
    }
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_savetmp"_s), u"0"_s);
    trade::HeldSales::remove(conn(), {}); // an empty key removes nothing and fails nowhere
}

// The sales are parked a minute apart and get the keys 0307140509 and 0307140609. Choosing a sale
// leaves it in the table, so the second dialog still starts with both.
TEST_F(HeldSalesTest, DialogChoosesDeletesOrLeavesAParkedSale)
{
    trade::HeldSales::park(conn(), {line("A1", 1, 100)}, u"kasir1"_s, moment);
    trade::HeldSales::park(conn(), {line("B1", 2, 200), line("B2", 1, 300)}, u"kasir2"_s, moment.addSecs(60));

    {
        trade::TFRetailSwalayanTmp dialog;
        QStringList lines;
        // The answer has to be set up before showModal(), which does not return until the dialog
        // is closed.
        answerDialog([&](QDialog &) {
            // Record numbers start at 0, so this goes to the second sale. settle() gives the
            // detail grid time to follow before its lines are read.
            dialog.GridMaster->dataset()->moveTo(1);
            settle();
            db::Dataset &d = *dialog.GridDetil->dataset();
            for (int r = 0; r < d.recordCount(); ++r)
                lines << db::values::toString(d.cell(r, d.fieldIndex(u"KodeBrg"_s)));
            // F3 takes the current sale: Pilih becomes true and NoPending holds its key.
            press(Qt::Key_F3);
            return int(QDialog::Rejected);
        });
        dialog.showModal();
        EXPECT_EQ(lines, (QStringList{u"B1"_s, u"B2"_s}));
        EXPECT_TRUE(dialog.Pilih);
        EXPECT_EQ(dialog.NoPending, u"0307140609"_s);
    }
    {
        trade::TFRetailSwalayanTmp dialog;
        // The -1 tells a callback that never ran from a table that was emptied.
        int keysLeft = -1;
        answerDialog([&](QDialog &) {
            // The reply to the confirmation is prepared first, because the question comes up while
            // the click is still being handled.
            answerYes();
            click(u"XPButton1"_s);
            keysLeft = dialog.GridMaster->dataset()->recordCount();
            // F10 leaves without choosing, so Pilih stays false and NoPending empty even though a
            // sale was deleted before.
            press(Qt::Key_F10);
            return int(QDialog::Rejected);
        });
        dialog.showModal();
        EXPECT_EQ(messageTexts(), QStringList{u"Yakin Hapus Pending Penjualan, No : '0307140509'..?"_s});
        EXPECT_EQ(keysLeft, 1);
        EXPECT_FALSE(dialog.Pilih);
        EXPECT_EQ(dialog.NoPending, QString());
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(DISTINCT NoJualR) FROM tr_savetmp"_s), u"0307140609"_s);
    }
}

} // namespace
