// The log browser: rows by period and kind, the pickers each period
// enables, and a search text that is always a value to look for.

#include "admin/ListLog.h"

#include "platform/ui/Edits.h"

#include "support/MasterFormTest.h"

#include <QRadioButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

class ListLogTest : public testsupport::MasterFormTest {
protected:
    ListLogTest() : MasterFormTest(u"alistlog"_s) {}

    void prepareBranch() override
    {
        // Dates are relative to the server's today, so the period limits hold on whatever day the
        // test runs. The rows 6 and 7 days back lie on either side of the week's limit; those 6
        // and 18 months back share a calendar month, which the row 5 months back does not. The
        // four backslashes become two in the SQL text and one in the stored log, and the doubled
        // quote is stored as one.
        branch->exec(u"DELETE FROM userlog;"
                     "INSERT INTO userlog VALUES"
                     " (CURDATE(), '08:00:00', 'Login', 'Admin - adm', '10.0.0.5', 'localhost'),"
                     " (CURDATE(), '08:01:00', 'Transaksi Buat PO Pembelian, NoPO: PO1', 'adm', '10.0.0.5', 'localhost'),"
                     " (CURDATE(), '08:02:00', 'Update konfigurasi', 'adm', '10.0.0.5', 'localhost'),"
                     " (CURDATE(), '08:03:00', 'Hapus user (user=O''Brien)', 'adm', '10.0.0.5', 'localhost'),"
                     " (CURDATE(), '08:04:00', 'Folder C:\\\\data', 'adm', '10.0.0.5', 'localhost'),"
                     " (CURDATE(), '08:05:00', 'Diskon 50% habis', 'adm', '10.0.0.5', 'localhost'),"
                     " (CURDATE() - INTERVAL 6 DAY, '09:00:00', 'Transaksi Hapus penjualan retail', 'adm', '', 'localhost'),"
                     " (CURDATE() - INTERVAL 7 DAY, '09:00:00', 'Transaksi Tujuh hari lalu', 'adm', '', 'localhost'),"
                     " (CURDATE() - INTERVAL 10 DAY, '09:00:00', 'Rubah Password', 'budi', '', 'localhost'),"
                     " (CURDATE() - INTERVAL 12 DAY, '09:00:00', 'Login lama', 'budi', '', 'localhost'),"
                     " (CURDATE() - INTERVAL 5 MONTH, '10:00:00', 'Login lima bulan', 'budi', '', 'localhost'),"
                     " (CURDATE() - INTERVAL 6 MONTH, '10:00:00', 'Update user (user=budi', 'adm', '', 'localhost'),"
                     " (CURDATE() - INTERVAL 18 MONTH, '10:00:00', 'Hapus konfigurasi', 'adm', '', 'localhost')"_s);
    }

    // Asks the database and not the local clock, so the pickers get the same days as the seeded
    // rows even if the two clocks differ.
    QDate serverDate(const QString &sql) { return QDate::fromString(value(sql), Qt::ISODate); }

    admin::TFListLog &form() { return open<admin::TFListLog>(); }

    // Reads the form's own result set and sorts it, so the tests check which rows are listed and
    // not their order.
    static QStringList shown(admin::TFListLog &f)
    {
        QStringList logs;
        for (int r = 0; r < f.QLog.recordCount(); ++r)
            logs << f.QLog.cell(r, f.QLog.fieldIndex(u"log"_s)).toString();
        std::sort(logs.begin(), logs.end());
        return logs;
    }
};

TEST_F(ListLogTest, PeriodsAndKindsChooseTheRows)
{
    // Written in sorted order, as the helper above returns the rows.
    const QStringList today{u"Diskon 50% habis"_s, u"Folder C:\\data"_s, u"Hapus user (user=O'Brien)"_s, u"Login"_s,
                            u"Transaksi Buat PO Pembelian, NoPO: PO1"_s, u"Update konfigurasi"_s};
    struct Case {
        QString period, kind;
        QStringList expected;
    };
    // The three kinds divide today's six rows without overlap: one transaction, one login, and the
    // other four under rbKonfigurasi, whether or not their text mentions a configuration.
    const Case cases[] = {
        {u"rbHariIni"_s, u"rbTypeSemua"_s, today},
        {u"rbHariIni"_s, u"rbTransaksi"_s, {u"Transaksi Buat PO Pembelian, NoPO: PO1"_s}},
        {u"rbHariIni"_s, u"rbLogin"_s, {u"Login"_s}},
        {u"rbHariIni"_s, u"rbKonfigurasi"_s,
         {u"Diskon 50% habis"_s, u"Folder C:\\data"_s, u"Hapus user (user=O'Brien)"_s, u"Update konfigurasi"_s}},
        // Today and the six days before it, not the day a week back.
        {u"rbSeminggu"_s, u"rbTransaksi"_s,
         {u"Transaksi Buat PO Pembelian, NoPO: PO1"_s, u"Transaksi Hapus penjualan retail"_s}},
        {u"rbSemua"_s, u"rbLogin"_s, {u"Login"_s, u"Login lama"_s, u"Login lima bulan"_s}},
    };
    auto &f = form();
    // Nothing has been clicked yet, so this fixes the opening state: today, all kinds.
    EXPECT_EQ(shown(f), today);
    for (const Case &c : cases) {
        SCOPED_TRACE((c.period + u' ' + c.kind).toStdString());
        // Period and kind are both clicked in each round, so no case depends on what the one
        // before it left selected.
        click(c.period);
        click(c.kind);
        EXPECT_EQ(shown(f), c.expected);
    }
}

TEST_F(ListLogTest, MonthAndDateRangePickers)
{
    auto &f = form();
    // The form opens on today's rows, a period that needs no date, so all three pickers start
    // disabled.
    for (ui::DateEdit *picker : {f.dtBulan, f.dtAwal, f.dtAkhir})
        EXPECT_FALSE(picker->isEnabled());

    // "Bulan :" without a month keeps the period shown before.
    click(u"rbSemua"_s);
    // Taken with every period listed, which differs from the opening list, so the next check can
    // tell "unchanged" from "back to today".
    const QStringList all = shown(f);
    click(u"rbBulan"_s);
    EXPECT_TRUE(f.dtBulan->isEnabled());
    EXPECT_FALSE(f.dtAwal->isEnabled());
    EXPECT_EQ(shown(f), all);
    // A month lists that month of every year.
    f.dtBulan->setValue(serverDate(u"SELECT CURDATE() - INTERVAL 6 MONTH"_s));
    // The rows 6 and 18 months back are in the same month of different years, and both are listed.
    EXPECT_EQ(shown(f), (QStringList{u"Hapus konfigurasi"_s, u"Update user (user=budi"_s}));

    click(u"rbTgl"_s);
    EXPECT_TRUE(f.dtAwal->isEnabled());
    EXPECT_TRUE(f.dtAkhir->isEnabled());
    EXPECT_FALSE(f.dtBulan->isEnabled());
    // Both ends included.
    f.dtAwal->setValue(serverDate(u"SELECT CURDATE() - INTERVAL 10 DAY"_s));
    // The range runs from 10 to 7 days back. The rows on those two days are listed, their
    // neighbours at 12 and 6 days are not.
    f.dtAkhir->setValue(serverDate(u"SELECT CURDATE() - INTERVAL 7 DAY"_s));
    EXPECT_EQ(shown(f), (QStringList{u"Rubah Password"_s, u"Transaksi Tujuh hari lalu"_s}));

    click(u"rbHariIni"_s);
    // Going back to a fixed period has to disable the range pickers again.
    EXPECT_FALSE(f.dtAwal->isEnabled());
    EXPECT_FALSE(f.dtAkhir->isEnabled());
}

TEST_F(ListLogTest, TheSearchTextIsAValueToLookFor)
{
    struct Case {
        QString cari;
        QStringList expected;
    };
    // The third and fourth texts contain quotes and SQL words. No log holds them, so the right
    // result is no rows; taken as part of the condition, they could list rows that do not match.
    const Case cases[] = {
        {u"O'Brien"_s, {u"Hapus user (user=O'Brien)"_s}},
        {u"C:\\data"_s, {u"Folder C:\\data"_s}},
        {u"' OR '1'='1"_s, {}},
        {u"x' OR log LIKE '%"_s, {}},
        {u"50%"_s, {u"Diskon 50% habis"_s}}, // "%" stays a wildcard
    };
    auto &f = form();
    // Every period is listed first, so an empty result means that the text is nowhere in the log
    // and not merely absent from today.
    click(u"rbSemua"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cari.toStdString());
        // The list follows the typing; no button is pressed before the rows are checked.
        type(u"edCari"_s, c.cari);
        EXPECT_EQ(shown(f), c.expected);
        // The statement itself must not contain the typed text, whatever rows it returns.
        EXPECT_FALSE(f.QLog.sql().contains(c.cari));
    }
}

} // namespace
