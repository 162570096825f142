/*
 * Checks the account-balance routines against a real database: it stores a small chart of accounts
 * with journals, runs a routine for a date and compares the work tables it leaves with balances
 * added up by hand. Before each test the fixture empties and refills the shared database through
 * one connection, then connects the data module and publishes it through app::FUtama and
 * app::Dmodul, since the routines take no connection as an argument. Results are read back through
 * the data module's connection, because the computed balances belong to its session. Later tests
 * loop over a list of all four routines to check what they have in common: years without accounts
 * and malformed dates.
 */
#include "app/Dmodul.h"
#include "app/Secrets.h"
#include "app/Umum.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Code -> amount; std::nullopt where the column is NULL, which the
// statements read differently from 0.
using Amounts = std::map<std::string, std::optional<double>>;
// Keeps the expected tables readable. Comparing optionals keeps NULL and 0 apart, so an expected
// empty fails against a stored 0 and the other way round.
constexpr std::nullopt_t empty = std::nullopt;

// One posting of a journal. The division defaults to the empty string, so a journal that leaves it
// out, such as J2, is found without a division filter but not under "Toko".
struct Line {
    const char *kode;
    double debet;
    double kredit;
    const char *divisi = "";
};

// The company row says: main codes of 3 characters, level-2 codes of a
// four-level chart of 5.
//
// 2024, a three-level chart: headings 100, 200 and 700 (700 without main
// accounts), main accounts 110, 120 (no sub-accounts, an opening balance of
// its own that only the ledger counts) and 210, sub-accounts below them.
// 11002 has no opening balance at all.
//
// 2025, a four-level chart: classes 1 and 2, main accounts 110 and 210,
// level-2 accounts 11001, 11002, 21001 and the posting accounts of level 3.
//
// 2023 holds one account with a stored balance that no run for 2024 or 2025
// may touch, and a journal on its last day.
const char *const kChart =
    "INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk, PanjangTPKodePerk) "
    "VALUES (1, 3, 5, 5);"
    "INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Neraca, DK, Saldo, Saldo_BlnLalu) VALUES "
    "(2023, '11001', 'Kas', 900, 2, 'D', 77, 66),"
    "(2023, '21001', 'Hutang Dagang', 0, 2, 'K', 0, 0),"
    "(2024, '100', 'AKTIVA', 0, 0, 'D', 5, 0),"
    "(2024, '110', 'Kas dan Bank', 0, 1, 'D', 5, 0),"
    "(2024, '11001', 'Kas', 1000, 2, 'D', 5, 0),"
    "(2024, '11002', 'Bank', NULL, 2, 'D', 5, 0),"
    "(2024, '120', 'Piutang', 40, 1, 'D', 5, 0),"
    "(2024, '200', 'PASIVA', 0, 0, 'K', 5, 0),"
    "(2024, '210', 'Hutang', 0, 1, 'K', 5, 0),"
    "(2024, '21001', 'Hutang Dagang', 500, 2, 'K', 5, 0),"
    "(2024, '21002', 'Hutang Lain', 0, 2, 'K', 5, 0),"
    "(2024, '700', 'LAIN-LAIN', 0, 0, 'K', 5, 0),"
    "(2025, '1', 'AKTIVA', 0, 0, 'D', 5, 5),"
    "(2025, '110', 'Kas dan Bank', 0, 1, 'D', 5, 5),"
    "(2025, '11001', 'Kas', 0, 2, 'D', 5, 5),"
    "(2025, '1100101', 'Kas Besar', 100, 3, 'D', 5, 5),"
    "(2025, '1100102', 'Kas Kecil', NULL, 3, 'D', 5, 5),"
    "(2025, '11002', 'Bank', 0, 2, 'D', 5, 5),"
    "(2025, '1100201', 'Bank A', 300, 3, 'D', 5, 5),"
    "(2025, '2', 'PASIVA', 0, 0, 'K', 5, 5),"
    "(2025, '210', 'Hutang', 0, 1, 'K', 5, 5),"
    "(2025, '21001', 'Hutang Dagang', 0, 2, 'K', 5, 5),"
    "(2025, '2100101', 'Hutang A', 400, 3, 'K', 5, 5)";

// Every test gets a new object of this class, with new connections and a new data module, while
// the database itself is created once and shared by the whole suite.
class SaldoAwalTest : public ::testing::Test {
protected:
    // Runs once before the first test. The name goes into a static member because the test objects
    // that need it do not exist yet.
    static void SetUpTestSuite() { database = testsupport::createBranchDatabase(QStringLiteral("saldoawal")); }

    // Puts the same rows in place before each test, so expected amounts can be added up from the
    // chart and the journals below. The steps depend on each other: parameters before connecting,
    // old rows removed before new ones go in, and the global pointers set before a test calls a
    // routine.
    void SetUp() override
    {
        fixture.setParams(testsupport::paramsFor(database));
        fixture.connect();
        // Rows of the previous test are still in the shared database. Without this, the inserts
        // below would add to them and the balances would depend on which tests ran earlier.
        fixture.exec(QStringLiteral("DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM mperkiraan;"
                                    "DELETE FROM mKonfigurasi; DELETE FROM neracaawal; DELETE FROM bukubesarawal"));
        fixture.exec(QString::fromLatin1(kChart));

        // Validated journals carry their date in Tanggal; J4 is unvalidated.
        journal("JU", "J1", "2024-01-10", "2024-01-10", {{"11001", 200, 0, "Toko"}, {"21001", 0, 200, "Toko"}});
        // Moves 30 back out of both accounts, so from February on 11001 stands at 1000 + 200 - 30
        // = 1170 and 21001 at 500 + 200 - 30 = 670. Booked on another division than J1, it must
        // drop out when only "Toko" is counted.
        journal("JU", "J6", "2024-02-01", "2024-02-01", {{"21001", 30, 0, "Gudang"}, {"11001", 0, 30, "Gudang"}});
        // Falls on the report date most tests use, 2024-03-15, so it separates the balance before
        // the date from the one through it: 21002 goes from 0 to 50.
        journal("JU", "J2", "2024-03-15", "2024-03-15", {{"11002", 50, 0}, {"21002", 0, 50}});
        // One day after that report date. Counting it by mistake would lift 11001 from 1170 to
        // 2170.
        journal("JU", "J3", "2024-03-16", "2024-03-16", {{"11001", 1000, 0}, {"21001", 0, 1000}});
        // The header has no date, but its lines are dated 2024-02-01 like those of J6. A routine
        // that looked at the lines alone would count 7 too much.
        journal("JK", "J4", "0000-00-00", "2024-02-01", {{"11001", 7, 0}, {"21001", 0, 7}});
        // Last day of the year before. If it leaked into 2024, 11001 would start at 1003 instead
        // of 1000.
        journal("JU", "J5", "2023-12-31", "2023-12-31", {{"11001", 3, 0}, {"21001", 0, 3}});

        // The 2025 journals post to level-3 accounts only. K1 lies before both dates of the
        // comparative test, K2 between them and K3 on the report date, so each date sees a
        // different set.
        journal("JU", "K1", "2025-01-20", "2025-01-20", {{"1100101", 50, 0}, {"2100101", 0, 50}});
        journal("JU", "K2", "2025-03-01", "2025-03-01", {{"1100102", 20, 0}, {"1100201", 0, 20}});
        journal("JU", "K3", "2025-03-10", "2025-03-10", {{"1100201", 5, 0}, {"2100101", 0, 5}});
        // Unvalidated, with an amount large enough to stand out: counted by mistake, it would turn
        // the 150 of 1100101 into 1149.
        journal("JK", "K4", "0000-00-00", "2025-01-05", {{"1100101", 999, 0}, {"2100101", 0, 999}});

        // The data module has a connection of its own, separate from the fixture's. Tests read
        // results through this one, which also lets them see the work of a transaction that is
        // still open.
        dmodul.dbMydac.setParams(testsupport::paramsFor(database));
        dmodul.dbMydac.connect();
        app::FUtama = &fields;
        app::Dmodul = &dmodul;
    }

    // Also runs after a failed test. The pointers are cleared because the objects they refer to
    // are members of this fixture and are destroyed with it.
    void TearDown() override
    {
        // A test that stops between begin and rollback leaves its transaction open; ending it here
        // keeps its changes out of the next test.
        if (dmodul.dbMydac.inTransaction())
            dmodul.dbMydac.rollback();
        app::Dmodul = nullptr;
        app::FUtama = nullptr;
    }

    // Stores one journal: a header and its lines. The header takes its date from tanggal, the
    // lines take theirs from validasi, so "0000-00-00" as tanggal gives an unvalidated header over
    // lines that still have a real date. Values are pasted into the SQL as they are, so arguments
    // must not contain quotes.
    void journal(const char *jenis, const char *nomor, const char *tanggal, const char *validasi,
                 const std::vector<Line> &lines)
    {
        // The lines' year comes from validasi because tanggal may be all zeros: J4 is filed under
        // 2024, not under 0.
        const QString year = QString::fromLatin1(validasi).left(4);
        QString sql = QStringLiteral("INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Status_Val, Pst, Jns_jurnal, "
                                     "Tgl_validasi) VALUES ('%1', '%2', 'uji', '%3', 0, '%4', '%5');")
                          .arg(QString::fromLatin1(tanggal), QString::fromLatin1(nomor),
                               QString::fromLatin1(tanggal) == u"0000-00-00" ? QStringLiteral("0") : QStringLiteral("1"),
                               QString::fromLatin1(jenis),
                               QString::fromLatin1(validasi));
        // Row numbers start at 1 in each journal, as the increment comes before the value is used.
        int row = 0;
        for (const Line &l : lines) {
            // QString::number writes a double with six significant digits by default, so test
            // amounts should stay within that: 1234567 would be stored as 1.23457e+06.
            sql += QStringLiteral("INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, "
                                  "Divisi, Jns_jurnal) VALUES (%1, '%2', '%3', %4, '%5', %6, %7, '%8', '%9');")
                       .arg(year, QString::fromLatin1(validasi), QString::fromLatin1(nomor), QString::number(++row),
                            QString::fromLatin1(l.kode), QString::number(l.debet), QString::number(l.kredit),
                            QString::fromLatin1(l.divisi), QString::fromLatin1(jenis));
        }
        // Header and lines go out together in a single call, after the loop has put the whole text
        // together.
        fixture.exec(sql);
    }

    // Two columns: a code and an amount.
    Amounts read(const QString &sql)
    {
        db::Query q(dmodul.dbMydac, sql);
        q.open();
        Amounts out;
        for (q.first(); !q.eof(); q.next()) {
            const db::Field amount = q.field(1);
            // NULL is tested before the amount is converted, so that it arrives as nullopt and not
            // as a number.
            out[q.field(0).asString().toStdString()] =
                amount.isNull() ? std::optional<double>() : std::optional<double>(amount.asFloat());
        }
        return out;
    }

    // Reads one column of the statement work table for all its accounts. In the expectations
    // below, saldo_kemarin is the balance before the report date and saldo_hariini the one through
    // it. The column name is pasted into the SQL, so it has to be a plain identifier.
    Amounts work(const char *column)
    {
        return read(QStringLiteral("SELECT kode_perk, %1 FROM neracaawal").arg(QString::fromLatin1(column)));
    }

    // What the chart itself keeps, which no run writes.
    Amounts stored(const char *column, int year)
    {
        return read(QStringLiteral("SELECT Kode_perk, %1 FROM mperkiraan WHERE Tahun = %2")
                        .arg(QString::fromLatin1(column), QString::number(year)));
    }

    // The balances of the last run, the session's own.
    Amounts balances(const char *column)
    {
        return read(QStringLiteral("SELECT kode_perk, %1 FROM saldoperkiraan").arg(QString::fromLatin1(column)));
    }

    // Rows as text, "NULL" for NULL, to see that nothing moved.
    QStringList rowsOf(const QString &sql)
    {
        db::Query q(dmodul.dbMydac, sql);
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << (q.field(i).isNull() ? QStringLiteral("NULL") : q.field(i).asString());
            rows << cells.join(u'|');
        }
        return rows;
    }

    // The fixed order matters, here and in the other row lists: they are compared as lists, and
    // without ORDER BY the same rows could come back in a different sequence.
    QStringList statementWork() { return rowsOf(QStringLiteral("SELECT * FROM neracaawal ORDER BY kode_perk")); }

    // Covers all years at once. The chart is filled with odd stored balances such as 5, 77 and 66,
    // so that a routine writing a computed balance or a 0 there would show up as a difference.
    QStringList storedBalances()
    {
        return rowsOf(QStringLiteral("SELECT Tahun, Kode_perk, Saldo, Saldo_BlnLalu FROM mperkiraan ORDER BY Tahun, Kode_perk"));
    }

    // Everything the routines may write.
    QStringList snapshot()
    {
        return statementWork() + rowsOf(QStringLiteral("SELECT * FROM bukubesarawal ORDER BY kode_perk"))
            + rowsOf(QStringLiteral("SELECT * FROM saldoperkiraan ORDER BY kode_perk")) + storedBalances();
    }

    static inline QString database;
    db::Connection fixture;
    app::MainFields fields;
    // Declared after fields because it is constructed with them: members are built in order of
    // declaration and destroyed in reverse.
    app::TDmodul dmodul{fields, app::Secrets{}};
};

TEST_F(SaldoAwalTest, ThreeLevelChartRollsSubAccountsUpToMainAccountsAndClasses)
{
    const QStringList chart = storedBalances();
    app::HitungSaldoAwal(QStringLiteral("2024-03-15"));

    // Only sub-accounts carry balances in the work table. 11001: 1000 + 200
    // - 30, J3 after the date and the unvalidated J4 not counted. 11002 has no
    // opening balance: unknown before the date, 0 + 50 through it.
    EXPECT_EQ(work("saldo_kemarin"), (Amounts{{"100", empty}, {"110", empty}, {"11001", 1170}, {"11002", empty},
                                              {"120", empty}, {"200", empty}, {"210", empty}, {"21001", 670},
                                              {"21002", 0}, {"700", empty}}));
    // Through the date, an unknown opening balance counts as 0 once the lines are added, so 11002
    // becomes 50 and J2 lifts 21002 to 50.
    EXPECT_EQ(work("saldo_hariini"), (Amounts{{"100", empty}, {"110", empty}, {"11001", 1170}, {"11002", 50},
                                              {"120", empty}, {"200", empty}, {"210", empty}, {"21001", 670},
                                              {"21002", 50}, {"700", empty}}));

    // Main accounts sum their sub-accounts; 120 has none (its own opening
    // balance does not count here); classes sum their main accounts, and
    // class 7 without main accounts has no balance at all.
    EXPECT_EQ(balances("saldo"), (Amounts{{"100", 1220}, {"110", 1220}, {"11001", 1170}, {"11002", 50},
                                          {"120", 0}, {"200", 720}, {"210", 720}, {"21001", 670},
                                          {"21002", 50}, {"700", empty}}));
    // saldo1 is taken before the classes are summed, so class rows keep 0.
    EXPECT_EQ(work("saldo1"), (Amounts{{"100", 0}, {"110", 1220}, {"11001", 1170}, {"11002", 50}, {"120", 0},
                                       {"200", 0}, {"210", 720}, {"21001", 670}, {"21002", 50}, {"700", 0}}));

    // The chart's own rows are not written, of any year.
    EXPECT_EQ(storedBalances(), chart);
}

// The statement routine also fills the ledger table with codes, names and levels but leaves its
// opening balance NULL. Account 210 shows that this is not a copied value, as its own opening
// balance in the chart is 0.
TEST_F(SaldoAwalTest, LedgerTableGetsTheChartButNoOpeningBalanceFromTheStatementRoutine)
{
    app::HitungSaldoAwal(QStringLiteral("2024-03-15"));

    db::Query q(dmodul.dbMydac, QStringLiteral("SELECT kode_perk, nama_perk, neraca, dk, saldo_kemarin FROM bukubesarawal "
                                        "WHERE kode_perk IN ('11002', '210')  ORDER BY kode_perk"));
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString(),
                         q.field(4).isNull() ? QStringLiteral("NULL") : q.field(4).asString());
    EXPECT_EQ(rows, (QStringList{QStringLiteral("11002|Bank|2|D|NULL"), QStringLiteral("210|Hutang|1|K|NULL")}));
}

// Walks the report date across the journals. A journal must be missing from the first balance and
// present in the second on its own day, and be present in both a day later. Each run replaces the
// results of the one before.
TEST_F(SaldoAwalTest, BeforeTheDateExcludesItsJournalsThroughTheDateIncludesThem)
{
    struct Case {
        const char *date;
        // Balances before and through the date, first for the debit account 11001, then for the
        // credit account 21001, whose balance grows with Kredit.
        std::optional<double> kemarin11001, hariini11001, kemarin21001, hariini21001;
    };
    // On 2024-02-01 J6 takes 30 from both accounts, 1200 to 1170 and 700 to 670; on 2024-03-16 J3
    // adds 1000 to each.
    const Case cases[] = {
        {"2024-01-01", 1000, 1000, 500, 500},  // nothing of 2023 counts
        {"2024-01-10", 1000, 1200, 500, 700},  // J1 is on the date
        {"2024-01-11", 1200, 1200, 700, 700},
        {"2024-02-01", 1200, 1170, 700, 670},  // the unvalidated J4 of that day never counts
        {"2024-03-16", 1170, 2170, 670, 1670},
        {"2024-12-31", 2170, 2170, 1670, 1670},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        app::HitungSaldoAwal(QString::fromLatin1(c.date));
        const Amounts kemarin = work("saldo_kemarin");
        const Amounts hariini = work("saldo_hariini");
        EXPECT_EQ(kemarin.at("11001"), c.kemarin11001);
        EXPECT_EQ(hariini.at("11001"), c.hariini11001);
        EXPECT_EQ(kemarin.at("21001"), c.kemarin21001);
        EXPECT_EQ(hariini.at("21001"), c.hariini21001);
        EXPECT_EQ(balances("saldo").at("11001"), c.hariini11001);
    }
}

// The start date limits only the journals: the opening balance still counts in full. From
// 2024-02-01, 11001 is 1000 - 30 = 970, without the 200 of J1. A division limits them the same
// way: "Toko" keeps J1 and drops J6, giving 1000 + 200 = 1200.
TEST_F(SaldoAwalTest, DivisionVariantCountsFromItsStartDateAndOnlyTheChosenDivision)
{
    struct Case {
        const char *from;
        const char *division;
        Amounts kemarin, hariini, saldo;
    };
    const Case cases[] = {
        {"2024-01-01", "",
         {{"11001", 1170}, {"11002", empty}, {"21001", 670}, {"21002", 0}},
         {{"11001", 1170}, {"11002", 50}, {"21001", 670}, {"21002", 50}},
         {{"110", 1220}, {"210", 720}, {"100", 1220}, {"200", 720}}},
        // J1 lies before the window
        {"2024-02-01", "",
         {{"11001", 970}, {"11002", empty}, {"21001", 470}, {"21002", 0}},
         {{"11001", 970}, {"11002", 50}, {"21001", 470}, {"21002", 50}},
         {{"110", 1020}, {"210", 520}, {"100", 1020}, {"200", 520}}},
        // only J1 is booked on "Toko"
        {"2024-01-01", "Toko",
         {{"11001", 1200}, {"11002", empty}, {"21001", 700}, {"21002", 0}},
         {{"11001", 1200}, {"11002", 0}, {"21001", 700}, {"21002", 0}},
         {{"110", 1200}, {"210", 700}, {"100", 1200}, {"200", 700}}},
        // a name with a quote and a backslash is a value, not SQL
        {"2024-01-01", "Toko' OR '1'='1\\",
         {{"11001", 1000}, {"11002", empty}, {"21001", 500}, {"21002", 0}},
         {{"11001", 1000}, {"11002", 0}, {"21001", 500}, {"21002", 0}},
         {{"110", 1000}, {"210", 500}, {"100", 1000}, {"200", 500}}},
    };
    // Cuts a result down to the codes an expectation names, so each case lists only the accounts
    // of interest. at() throws for a code the result lacks, so a missing account fails the test
    // instead of being skipped.
    const auto pick = [](const Amounts &all, const Amounts &like) {
        Amounts out;
        for (const auto &entry : like)
            out[entry.first] = all.at(entry.first);
        return out;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.division);
        app::HitungSaldoAwalDivisi(QStringLiteral("2024-03-15"), QString::fromLatin1(c.from),
                                   QString::fromLatin1(c.division));
        EXPECT_EQ(pick(work("saldo_kemarin"), c.kemarin), c.kemarin);
        EXPECT_EQ(pick(work("saldo_hariini"), c.hariini), c.hariini);
        EXPECT_EQ(pick(balances("saldo"), c.saldo), c.saldo);
    }
}

// Amounts are posted at level 3 and summed upwards: 1100101 and 1100102 give 150 + 20 = 170 for
// 11001, 1100201 gives 285 for 11002, and both together give 455 for 110 and class 1. At the
// comparison date K2 and K3 are not counted yet, so the same path gives 150 + 300 = 450.
TEST_F(SaldoAwalTest, ComparativeVariantRollsFourLevelsAtTheDateAndAtTheComparisonDate)
{
    const QStringList chart = storedBalances();
    app::HitungSaldoAwalKomparatif(QStringLiteral("2025-03-10"), QStringLiteral("2025-02-28"));

    // Level 3 carries the postings. K2 falls between the two dates, K3 on the
    // report date, K4 is unvalidated; 1100102 has no opening balance.
    EXPECT_EQ(work("saldo_kemarin"),
              (Amounts{{"1", empty}, {"110", empty}, {"11001", empty}, {"1100101", 150}, {"1100102", empty},
                       {"11002", empty}, {"1100201", 280}, {"2", empty}, {"210", empty}, {"21001", empty},
                       {"2100101", 450}}));
    EXPECT_EQ(work("saldo_hariini"),
              (Amounts{{"1", empty}, {"110", empty}, {"11001", empty}, {"1100101", 150}, {"1100102", 20},
                       {"11002", empty}, {"1100201", 285}, {"2", empty}, {"210", empty}, {"21001", empty},
                       {"2100101", 455}}));
    // The comparison column: levels 3, 2 and 1; class rows are not filled.
    EXPECT_EQ(work("saldo_blnLalu"),
              (Amounts{{"1", empty}, {"110", 450}, {"11001", 150}, {"1100101", 150}, {"1100102", 0},
                       {"11002", 300}, {"1100201", 300}, {"2", empty}, {"210", 450}, {"21001", 450},
                       {"2100101", 450}}));
    EXPECT_EQ(work("saldo1"), (Amounts{{"1", 0}, {"110", 455}, {"11001", 170}, {"1100101", 150}, {"1100102", 20},
                                       {"11002", 285}, {"1100201", 285}, {"2", 0}, {"210", 455}, {"21001", 455},
                                       {"2100101", 455}}));

    EXPECT_EQ(balances("saldo"), (Amounts{{"1", 455}, {"110", 455}, {"11001", 170}, {"1100101", 150},
                                          {"1100102", 20}, {"11002", 285}, {"1100201", 285}, {"2", 455},
                                          {"210", 455}, {"21001", 455}, {"2100101", 455}}));
    // Only the summed levels are compared here; the posting accounts' amounts at the comparison
    // date are checked in saldo_blnLalu above. Unlike that column, this one does have class rows,
    // with 450 each.
    Amounts previous = balances("saldo_blnlalu");
    for (const char *postingAccount : {"1100101", "1100102", "1100201", "2100101"})
        previous.erase(postingAccount);
    EXPECT_EQ(previous, (Amounts{{"1", 450}, {"110", 450}, {"11001", 150}, {"11002", 300}, {"2", 450}, {"210", 450},
                                 {"21001", 450}}));

    EXPECT_EQ(storedBalances(), chart);
}

// The ledger does not sum upwards: each account gets its own opening balance plus its own lines.
// So 110 stays at 0 although 11001 below it has 1170, and 120 shows the 40 that the statements
// leave out. J2 is on the date and not counted, which leaves 21002 at 0.
TEST_F(SaldoAwalTest, LedgerOpeningBalancesCoverEveryLevelBeforeTheDate)
{
    // Run for another date than the ledger below, so that neracaawal holds different amounts, 2170
    // for 11001, and would visibly change if the ledger run wrote to it.
    app::HitungSaldoAwal(QStringLiteral("2024-12-31"));
    const QStringList before = statementWork();

    app::HitungSaldoBukuBesar(QStringLiteral("2024-03-15"));

    EXPECT_EQ(read(QStringLiteral("SELECT kode_perk, saldo_kemarin FROM bukubesarawal")),
              (Amounts{{"100", 0}, {"110", 0}, {"11001", 1170}, {"11002", empty}, {"120", 40}, {"200", 0},
                       {"210", 0}, {"21001", 670}, {"21002", 0}, {"700", 0}}));
    EXPECT_EQ(statementWork(), before) << "neracaawal is not the ledger's";

    // A second run must replace the first one's balances. J1 is dated on this day and therefore
    // excluded, which puts 21001 back at its opening 500. The underscore in the pattern stands for
    // exactly one character.
    app::HitungSaldoBukuBesar(QStringLiteral("2024-01-10"));
    EXPECT_EQ(read(QStringLiteral("SELECT kode_perk, saldo_kemarin FROM bukubesarawal WHERE kode_perk LIKE '2100_'")),
              (Amounts{{"21001", 500}, {"21002", 0}}));
}

// A ledger of a range of codes fills only those accounts, with the balances
// the whole chart's run gives them: lines before the date counted, an
// account without lines at its opening balance, an unknown one left empty.
TEST_F(SaldoAwalTest, LedgerOpeningBalancesOfARangeAreTheWholeChartsForItsAccounts)
{
    struct Case {
        const char *date, *from, *to;
        Amounts expected;
    };
    // Codes are compared as text, not as numbers: "11001" to "21001" takes in 120, 200 and 210,
    // but not 110, which sorts before "11001", nor 21002. No code of the chart lies between "3"
    // and "6", so that range gives no rows.
    const Case cases[] = {
        {"2024-03-15", "11001", "21001",
         {{"11001", 1170}, {"11002", empty}, {"120", 40}, {"200", 0}, {"210", 0}, {"21001", 670}}},
        {"2024-01-01", "11001", "11002", {{"11001", 1000}, {"11002", empty}}},
        {"2024-12-31", "21002", "21002", {{"21002", 50}}},
        {"2024-03-15", "3", "6", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.from + ".." + c.to);
        app::HitungSaldoBukuBesar(QString::fromLatin1(c.date));
        Amounts whole = read(QStringLiteral("SELECT kode_perk, saldo_kemarin FROM bukubesarawal WHERE kode_perk "
                                            "BETWEEN '%1' AND '%2'").arg(QString::fromLatin1(c.from), QString::fromLatin1(c.to)));
        EXPECT_EQ(whole, c.expected);

        // The table still holds the whole chart from the run above. It is read without a filter
        // afterwards, so accounts outside the range that were left behind would fail the
        // comparison.
        app::HitungSaldoBukuBesar(QString::fromLatin1(c.date), QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(read(QStringLiteral("SELECT kode_perk, saldo_kemarin FROM bukubesarawal")), c.expected);
    }
}

// The routines read lines by their own date and check each against its
// header; none of these lines may count for 2024, whichever routine reads.
TEST_F(SaldoAwalTest, LinesOfOtherYearsAndOfUnvalidatedOrMissingHeadersCountNowhere)
{
    struct Case {
        const char *what;
        std::function<void()> add;
    };
    // Each added amount is different (11, 13, 19, 17), so the size of a wrong balance tells which
    // kind of line was counted.
    const Case cases[] = {
        {"a line without its header",
         [&] {
             fixture.exec(QStringLiteral("INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, "
                                         "Kredit, Divisi, Jns_jurnal) VALUES (2024, '2024-06-01', 'X1', 1, '11001', "
                                         "11, 0, 'Toko', 'JU')"));
         }},
        {"an unvalidated journal of another kind with a validated one's number and date",
         [&] { journal("JK", "J1", "0000-00-00", "2024-01-10", {{"11001", 13, 0, "Toko"}, {"21001", 0, 13, "Toko"}}); }},
        {"a journal validated and then unvalidated again",
         [&] {
             journal("JU", "J7", "2024-05-05", "2024-05-05", {{"11001", 19, 0, "Toko"}, {"21001", 0, 19, "Toko"}});
             fixture.exec(QStringLiteral("UPDATE tjurnal_m SET Tanggal = '0000-00-00', Status_Val = '0' "
                                         "WHERE No_bukti = 'J7'"));
         }},
        {"the next year's first day",
         [&] { journal("JU", "L1", "2025-01-01", "2025-01-01", {{"11001", 17, 0, "Toko"}, {"21001", 0, 17, "Toko"}}); }},
    };
    // The additions pile up: nothing is removed between cases, so the last one runs with all four
    // kinds of stray lines present. The expected amounts stay those of the original journals, 1000
    // + 200 - 30 + 1000 = 2170 for 11001, and 2170 + 50 = 2220 for class 100.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.add();

        app::HitungSaldoAwal(QStringLiteral("2024-12-31"));
        EXPECT_EQ(work("saldo_hariini").at("11001"), 2170);
        EXPECT_EQ(work("saldo_hariini").at("21001"), 1670);
        EXPECT_EQ(balances("saldo").at("100"), 2220);

        app::HitungSaldoAwalDivisi(QStringLiteral("2024-12-31"), QStringLiteral("2024-01-01"), QStringLiteral("Toko"));
        EXPECT_EQ(work("saldo_hariini").at("11001"), 1200);

        app::HitungSaldoBukuBesar(QStringLiteral("2024-12-31"));
        EXPECT_EQ(read(QStringLiteral("SELECT kode_perk, saldo_kemarin FROM bukubesarawal WHERE kode_perk = '11001'")),
                  (Amounts{{"11001", 2170}}));
        app::HitungSaldoBukuBesar(QStringLiteral("2024-12-31"), QStringLiteral("11001"), QStringLiteral("11001"));
        EXPECT_EQ(read(QStringLiteral("SELECT kode_perk, saldo_kemarin FROM bukubesarawal")), (Amounts{{"11001", 2170}}));
    }
}

using Routine = std::function<void(const QString &)>;

// Brings the four routines to one signature, a single date. The two that need a second date get
// one built from the first four characters of the given date, so it falls in the same year. The
// list is built on the first call and then reused.
const std::vector<std::pair<const char *, Routine>> &routines()
{
    static const std::vector<std::pair<const char *, Routine>> all = {
        {"HitungSaldoAwal", [](const QString &d) { app::HitungSaldoAwal(d); }},
        {"HitungSaldoAwalDivisi", [](const QString &d) { app::HitungSaldoAwalDivisi(d, d.left(4) + QStringLiteral("-01-01"), QStringLiteral("Toko")); }},
        {"HitungSaldoAwalKomparatif", [](const QString &d) { app::HitungSaldoAwalKomparatif(d, d.left(4) + QStringLiteral("-01-31")); }},
        {"HitungSaldoBukuBesar", [](const QString &d) { app::HitungSaldoBukuBesar(d); }},
    };
    return all;
}

// 2030 has no accounts in the chart. A run for 2024 comes first in each round, so the tables are
// filled beforehand and can only be empty afterwards because the routine under test cleared them.
TEST_F(SaldoAwalTest, AYearWithoutAccountsLeavesEmptyWorkTablesAndNoStoredBalanceChanged)
{
    for (const auto &[name, routine] : routines()) {
        SCOPED_TRACE(name);
        app::HitungSaldoAwal(QStringLiteral("2024-03-15"));
        const Amounts before2023 = stored("Saldo", 2023);
        const Amounts before2024 = stored("Saldo", 2024);
        const Amounts before2025 = stored("Saldo", 2025);

        routine(QStringLiteral("2030-06-30"));

        // The ledger routine is left out because it does not fill the statement tables, which
        // would still hold the 2024 run. The name is turned into a std::string so that the text is
        // compared and not the pointers.
        if (std::string(name) != "HitungSaldoBukuBesar") {
            EXPECT_EQ(work("saldo1"), Amounts{});
            EXPECT_EQ(balances("saldo"), Amounts{});
        }
        // Checked for all four, since the statement routines prepare the ledger table too.
        EXPECT_EQ(read(QStringLiteral("SELECT kode_perk, saldo_kemarin FROM bukubesarawal")), Amounts{});
        EXPECT_EQ(stored("Saldo", 2023), before2023);
        EXPECT_EQ(stored("Saldo", 2024), before2024);
        EXPECT_EQ(stored("Saldo", 2025), before2025);
    }
}

// The first run fills the work tables, so the snapshot has rows to lose. If a routine cleared a
// table before checking its date, the final comparison would fail even though the error was
// thrown.
TEST_F(SaldoAwalTest, MalformedDatesAreRefusedBeforeAnyStatementRuns)
{
    app::HitungSaldoAwal(QStringLiteral("2024-03-15"));
    const QStringList before = snapshot();
    // Covers missing zeros, another order or separator, a trailing blank and added text, as well
    // as dates with the right shape that no calendar has, such as 2024-02-30.
    const char *const bad[] = {"",           "2024-3-15",  "15-03-2024", "2024-02-30", "2024-03-15 ",
                               "0000-00-00", "2024/03/15", "2024-03-15' OR '1'='1"};
    for (const auto &[name, routine] : routines()) {
        for (const char *text : bad) {
            SCOPED_TRACE(std::string(name) + " '" + text + "'");
            EXPECT_THROW(routine(QString::fromLatin1(text)), db::Error);
        }
    }
    // The second date of the two-date routines is checked as well.
    EXPECT_THROW(app::HitungSaldoAwalDivisi(QStringLiteral("2024-03-15"), QStringLiteral("2024-1-1"), QString()),
                 db::Error);
    // The first date is valid here, so the error can only come from the second.
    EXPECT_THROW(app::HitungSaldoAwalKomparatif(QStringLiteral("2025-03-10"), QStringLiteral("x")), db::Error);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SaldoAwalTest, RunsInsideTheCallersTransaction)
{
    // Run before the transaction so that the work tables already exist with the rows for March
    // when the runs inside it make them afresh.
    app::HitungSaldoAwal(QStringLiteral("2024-03-15"));
    // Holds the chart's balances only. The last check compares a full snapshot with it, which can
    // match only if all three work tables are empty after the rollback, with neither the December
    // rows nor the earlier March ones.
    const QStringList before = storedBalances();

    dmodul.dbMydac.begin();
    app::HitungSaldoAwal(QStringLiteral("2024-12-31"));
    app::HitungSaldoBukuBesar(QStringLiteral("2024-12-31"));
    // the session's own work tables are made afresh without a COMMIT
    EXPECT_EQ(testsupport::scalar(dmodul.dbMydac, QStringLiteral("SELECT @@in_transaction")), QStringLiteral("1"));
    dmodul.dbMydac.rollback();

    EXPECT_EQ(storedBalances(), before);
    // and keep nothing of the run rolled back
    EXPECT_EQ(snapshot(), before);
}

} // namespace
