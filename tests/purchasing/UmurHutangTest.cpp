// The payables ageing: each open purchase in the column its days past due at
// the cut-off select, under the settings' bounds (ascending bounds and all
// zero), the documents that count as of the cut-off, the headings, and the
// form.

#include "purchasing/UmurHutang.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Edits.h"

#include "support/MasterFormTest.h"
#include "support/Rows.h"

#include <QProgressDialog>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace purchasing;

namespace {

const QDate kCutOff{2026, 3, 31};

class UmurHutangTest : public testsupport::MasterFormTest {
protected:
    UmurHutangTest() : MasterFormTest(u"pumur"_s) {}

    void prepareBranch() override
    {
        branch->exec(u"DELETE FROM tr_scrbayarbeli; DELETE FROM tr_bayarbeli_d; DELETE FROM tr_bayarbeli_m;"
                     "DELETE FROM tr_retbeli_m; DELETE FROM tr_beli_m; DELETE FROM tm_supplier;"
                     "DELETE FROM tm_setupall WHERE Groups = 'UmurHut';"
                     "INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('S1', 'Pemasok Satu');"_s);
        // number, days from the cut-off to the due date (none: no due date)
        const struct {
            const char *no;
            std::optional<int> due;
        } purchases[] = {{"D+14", 14}, {"D+10", 10}, {"D+0", 0}, {"D-8", -8}, {"D-15", -15}, {"D-16", -16},
                         {"NODUE", std::nullopt}, {"RET", 3}, {"PAID", 3}, {"CASH", 3}, {"BATAL", 3}};
        for (const auto &p : purchases) {
            const QString due = p.due ? u"'%1'"_s.arg(kCutOff.addDays(*p.due).toString(Qt::ISODate)) : u"NULL"_s;
            branch->exec(u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, TglJT, TglBatal, KodeSupp, Nilai)"
                         " VALUES ('BL', '%1', '2026-03-01', %2, '1899-12-30', 'S1', 100)"_s.arg(
                             QString::fromLatin1(p.no), due));
        }
        branch->exec(
            // CASH was paid 60 at the purchase; BATAL was cancelled before the cut-off.
            u"UPDATE tr_beli_m SET BayarTunai = 60 WHERE NoBeli = 'CASH';"
            "UPDATE tr_beli_m SET TglBatal = '2026-03-20' WHERE NoBeli = 'BATAL';"
            // RET: one return counts, one is after the cut-off, one cancelled.
            "INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, TglBatal, KodeSupp, TRansBeli, NoBeli, Nilai) VALUES"
            " ('RB', 'R1', '2026-03-25', NULL, 'S1', 'BL', 'RET', 10), ('RB', 'R2', '2026-04-02', NULL, 'S1', 'BL', 'RET', 20),"
            " ('RB', 'R3', '2026-03-25', '2026-03-26', 'S1', 'BL', 'RET', 30);"
            // PAID: one payment counts, one is after the cut-off, one cancelled.
            "INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, TglBatal, KodeSupp) VALUES"
            " ('Y1', '2026-03-30', '1899-12-30', 'S1'), ('Y2', '2026-04-01', NULL, 'S1'), ('Y3', '2026-03-30', '2026-03-31', 'S1');"
            "INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai) VALUES"
            " ('Y1', 1, 'BL', 'PAID', 40), ('Y2', 1, 'BL', 'PAID', 50), ('Y3', 1, 'BL', 'PAID', 5)"_s);
    }

    // "purchase:column:balance" of each listed row.
    QStringList aged(const AgeingBounds &bounds)
    {
        const output::ReportConditions s = payablesAgeingStatement(kCutOff, bounds);
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList in;
            for (int i = 1; i <= 6; ++i)
                if (q.field(u"Periode"_s + QString::number(i)).asFloat() != 0)
                    in << QString::number(i);
            out << q.field(u"nobeli"_s).asString() + u':' + in.join(u',') + u':'
                    + QString::number(q.field(u"nilaihutang"_s).asFloat());
        }
        out.sort();
        return out;
    }
};

TEST_F(UmurHutangTest, EachBalanceLandsInTheColumnOfItsDaysPastDue)
{
    EXPECT_EQ(aged({-14, -7, 0, 8, 15}), (QStringList{
                                             u"CASH:3:40"_s,  // net of what was paid at the purchase
                                             u"D+0:3:100"_s,  // due on the cut-off
                                             u"D+10:2:100"_s, // due in ten days
                                             u"D+14:1:100"_s,
                                             u"D-15:5:100"_s,
                                             u"D-16:6:100"_s,
                                             u"D-8:4:100"_s,
                                             u"NODUE::100"_s, // no due date: no column, the balance shows
                                             u"PAID:3:60"_s,  // the payment by the cut-off, not cancelled
                                             u"RET:3:90"_s,   // the return by the cut-off, not cancelled
                                         }));
    // No settings: every bound 0.
    EXPECT_EQ(aged({0, 0, 0, 0, 0}), (QStringList{u"CASH:1:40"_s, u"D+0:1:100"_s, u"D+10:1:100"_s, u"D+14:1:100"_s,
                                                  u"D-15:6:100"_s, u"D-16:6:100"_s, u"D-8:6:100"_s, u"NODUE::100"_s,
                                                  u"PAID:1:60"_s, u"RET:1:90"_s}));
    EXPECT_EQ(payablesAgeingHeadings({-14, -7, 0, 8, 15}),
              (QStringList{u" s/d -14 hari"_s, u"-14 s/d -7 hari"_s, u"-7 s/d 0 hari"_s, u"0 s/d 8 hari"_s,
                           u"8 s/d 15 hari"_s, u"15 hari dst"_s}));
}

TEST_F(UmurHutangTest, TheFormReadsItsBoundsAndNeedsACutOff)
{
    branch->exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, Visible) VALUES ('UmurHut', '1', -14, 'Y'),"
                 " ('UmurHut', '2', -7, 'Y'), ('UmurHut', '3', 0, 'Y'), ('UmurHut', '4', 8, 'Y'), ('UmurHut', '5', 15, 'Y')"_s);
    fields().TglKerja = kCutOff;
    auto &form = open<TFUmurHutang>();
    EXPECT_EQ(form.headings().value(1), u"-14 s/d -7 hari"_s);
    EXPECT_EQ(form.dbTglCutOff->value(), kCutOff);
    form.dbTglCutOff->clear();
    press(Qt::Key_F3);
    EXPECT_FALSE(form.QAging.isActive() && form.QAging.recordCount() > 0);
    EXPECT_TRUE(messageTexts().isEmpty());
    form.dbTglCutOff->setValue(kCutOff);
    press(Qt::Key_F3);
    EXPECT_EQ(form.QAging.recordCount(), 10);
}

// The list comes by supplier name, then due date (none first), then number.
TEST_F(UmurHutangTest, TheFormListsByNameThenDueDate)
{
    branch->exec(u"INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('S0', 'Zamrud'), ('S9', 'aneka');"
                 "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, TglJT, KodeSupp, Nilai) VALUES"
                 " ('BL', 'Z1', '2026-03-01', '2026-03-01', 'S0', 100), ('BL', 'A1', '2026-03-01', '2026-03-30', 'S9', 100),"
                 " ('BL', 'A2', '2026-03-01', '2026-03-29', 'S9', 100)"_s);
    fields().TglKerja = kCutOff;
    auto &form = open<TFUmurHutang>();
    press(Qt::Key_F3);
    EXPECT_EQ(testsupport::columnOf(form.QAging, u"nobeli"_s), (QStringList{u"A2"_s, u"A1"_s, u"NODUE"_s, u"D-16"_s, u"D-15"_s, u"D-8"_s, u"D+0"_s, u"CASH"_s,
                                  u"PAID"_s, u"RET"_s, u"D+10"_s, u"D+14"_s, u"Z1"_s}));
}

// "Batal" while the ageing is read keeps the rows and the cut-off shown
// before, without a message.
TEST_F(UmurHutangTest, AStoppedDisplayKeepsTheRowsShownBefore)
{
    fields().TglKerja = kCutOff;
    auto &form = open<TFUmurHutang>();
    press(Qt::Key_F3);
    ASSERT_EQ(form.QAging.recordCount(), 10);
    db::Connection holder(branch->params());
    holder.connect();
    holder.exec(u"LOCK TABLES tr_beli_m WRITE"_s);
    form.dbTglCutOff->setValue(kCutOff.addDays(-40));
    QTimer::singleShot(200, &form, [&form] {
        if (auto *progress = form.findChild<QProgressDialog *>(u"progress"_s))
            progress->cancel();
    });
    press(Qt::Key_F3);
    holder.exec(u"UNLOCK TABLES"_s);
    EXPECT_EQ(form.QAging.recordCount(), 10);
    EXPECT_EQ(form.shownFrom(), kCutOff);
    EXPECT_TRUE(messageTexts().isEmpty());
}

} // namespace
