// The visit plan report: customers by their salesman column with their open
// invoices, the division's salesman and day, and the targets written under
// the evaluation's rights (the head-office targets for those allowed, the
// weekly target only while empty).

#include "wholesale/LapKunjungan.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include "support/MasterFormTest.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wholesale;

namespace {

// Checks the visit plan in two ways: as a bare statement run on the branch database, and through
// the TfLapRKS form that displays it and writes targets back. The fixture seeds two customers and
// three invoices, and rows() turns a filter into text lines that can be compared. The form tests
// set the user's rights or the branch's division row first, then display and look at the outcome.
// The first two tests work with the fixed time below instead of the real clock.
const QDateTime kNow{QDate(2026, 3, 31), QTime(10, 0)};

class LapKunjunganTest : public testsupport::MasterFormTest {
protected:
    LapKunjunganTest() : MasterFormTest(u"wlaprks"_s) {}

    void prepareBranch() override
    {
        // The tm_cabang row of the current database lives in the shared database and has to go
        // too, because a leftover row with divisions would make the branch a split one. C1 has a
        // different salesman and day per division, so the tests can tell which pair was used; C2
        // has the same in both. J3 has a Sisa of 0, which leaves C2 without an open invoice.
        branch->exec(
            u"DELETE FROM tr_scrbayarjual; DELETE FROM tr_bayarjual_m; DELETE FROM tr_jual_m; DELETE FROM tm_customer;"
            "DELETE FROM tm_sales; DELETE FROM `%1`.tm_cabang WHERE DatabaseName = DATABASE();"
            "INSERT INTO tm_sales (KodeSales, NamaSales, Area, aktif) VALUES ('S1', 'Slamet', 'UTARA', 'Y'),"
            " ('S2', 'Dodi', 'SELATAN', 'Y');"
            "INSERT INTO tm_customer (KodeCust, NamaCust, KodeSales, SalesDivisi1, SalesDivisi2, Hari, Hari1, Hari2) VALUES"
            " ('C1', 'Toko Satu', 'S1', 'S1', 'S2', 'Senin', 'Senin', 'Rabu'),"
            " ('C2', 'Toko Dua', 'S1', 'S1', 'S1', 'Selasa', 'Selasa', 'Selasa');"
            "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, KodeSales, Nilai, Sisa, DivisiJual, Target1,"
            " Target3) VALUES ('JT', 'J1', '2026-03-01', 'C1', 'S1', 100, 100, 'D1', NULL, NULL),"
            " ('JT', 'J2', '2026-03-02', 'C1', 'S1', 100, 100, 'D2', NULL, '2026-04-05'),"
            " ('JT', 'J3', '2026-03-03', 'C2', 'S1', 100, 0, 'D1', NULL, NULL)"_s
                .arg(testsupport::sharedDatabase()));
    }

    // Runs the statement built for the filter and joins four fields of each row with a bar, in the
    // order the database returns them. A customer without an open invoice ends in an empty last
    // part, as in "Slamet|SELASA|C2|".
    QStringList rows(const VisitReportFilter &f)
    {
        const output::ReportConditions s = visitReportStatement(f);
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << QStringList{q.field(u"NamaSales"_s).asString(), q.field(u"Hari"_s).asString(),
                               q.field(u"KodeCust"_s).asString(), q.field(u"NoJual"_s).asString()}
                       .join(u'|');
        return out;
    }
};

TEST_F(LapKunjunganTest, CustomersComeWithTheirOpenInvoicesByTheDivisionsSalesman)
{
    VisitReportFilter f;
    f.now = kNow;
    // Sorting by invoice number makes the expected lists stable; the customer without an invoice
    // comes first.
    f.orderBy = u"NoJual"_s;
    // Unsplit branch: the customer's salesman and day; a customer with nothing open once, empty.
    EXPECT_EQ(rows(f), (QStringList{u"Slamet|SELASA|C2|"_s, u"Slamet|SENIN|C1|J1"_s, u"Slamet|SENIN|C1|J2"_s}));
    // Division 2 of a split branch: SalesDivisi2 and Hari2, its invoices only.
    f.split = true;
    f.divisi = u"D2"_s;
    f.divisiUrut = 2;
    EXPECT_EQ(rows(f), (QStringList{u"Slamet|SELASA|C2|"_s, u"Dodi|RABU|C1|J2"_s}));
    // The day is matched against the division's own day column: C1 is found under Rabu, its Hari2,
    // although its Hari is Senin.
    f.hari = u"Rabu"_s;
    EXPECT_EQ(rows(f), QStringList{u"Dodi|RABU|C1|J2"_s});
    // The quotes have to be treated as part of the day's text. No customer has such a day, so
    // nothing is listed; spliced into the SQL, the text would change the condition itself.
    f.hari = u"x' OR '1'='1"_s;
    EXPECT_TRUE(rows(f).isEmpty());
}

TEST_F(LapKunjunganTest, TargetsFollowTheRights)
{
    struct Case {
        const char *level, *user;
        QString stored; // J1 Target1 | J2 Target3 after the edits
    };
    // Either level 01 or the user direktur is enough to store J1's Target1. J2's Target3 keeps its
    // seeded 2026-04-05 in all three cases, because it is not empty when the edit arrives.
    const Case cases[] = {
        {"05", "budi", u"-|2026-04-05"_s},
        {"01", "budi", u"2026-04-20|2026-04-05"_s},
        {"05", "direktur", u"2026-04-20|2026-04-05"_s},
    };
    for (const Case &c : cases) {
        // Clears what an earlier case stored, otherwise a refused write could not be told from an
        // old value. Target3 needs no reset since no case may change it.
        branch->exec(u"UPDATE tr_jual_m SET Target1 = NULL"_s);
        setNow(kNow);
        dm().HakAkses = QString::fromLatin1(c.level);
        dm().UserId = QString::fromLatin1(c.user);
        TfLapRKS form;
        form.FormShow();
        form.btnDisplayClick();
        // Three rows are C2 without an invoice, J1 and J2. C2's row goes through edit, post and
        // writeRow as well, with no value set.
        ASSERT_EQ(form.QDisplay.recordCount(), 3) << c.user;
        for (int r = 0; r < 3; ++r) {
            const QString no = form.QDisplay.cell(r, form.QDisplay.fieldIndex(u"NoJual"_s)).toString();
            form.QDisplay.moveTo(r);
            form.QDisplay.edit();
            if (no == u"J1")
                form.QDisplay.field(u"Target1"_s).setValue(QDate(2026, 4, 20));
            if (no == u"J2")
                form.QDisplay.field(u"TargetMingguan"_s).setValue(QDate(2026, 4, 30));
            form.QDisplay.post();
            form.writeRow(r);
        }
        // CONCAT yields NULL as soon as one part is NULL, so a missing Target1 is turned into a
        // dash to keep the J2 half readable.
        EXPECT_EQ(value(u"SELECT CONCAT(IFNULL((SELECT Target1 FROM tr_jual_m WHERE NoJual = 'J1'), '-'), '|',"
                        " (SELECT Target3 FROM tr_jual_m WHERE NoJual = 'J2'))"_s),
                  c.stored)
            << c.level << " " << c.user;
    }
}

TEST_F(LapKunjunganTest, ABranchWithDivisionsAsksForOne)
{
    // The division row has to exist before the form is opened and displayed. No division is
    // chosen, so the display must stop with the message and leave the query without rows.
    branch->exec(u"INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName, PecahDivisi, UrutDivisi) VALUES"
                 " ('RKS-D1', DATABASE(), 'Ya', 1)"_s.arg(testsupport::sharedDatabase()));
    auto &form = open<TfLapRKS>();
    click(u"btnDisplay"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Divisi wajib dipilih"_s});
    EXPECT_EQ(form.QDisplay.recordCount(), 0);
}

} // namespace
