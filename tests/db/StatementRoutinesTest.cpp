// The statement routines against the real server, on a small chart with
// known balances: the amount format, the comparative balance sheet and the
// comparative expenses.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using db::Connection;
using testsupport::scalar;

namespace {

// One chart and seven journals serve all the tests, and the expected figures of the balance sheet,
// the expenses and the consolidation are worked out from them. A changed amount or date here
// changes the figures in all three.
class StatementRoutinesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Has to come before the first params(), which reads this member.
        database = testsupport::createBranchDatabase(u"statements"_s);
        Connection c(params());
        // The routines find the two result accounts here: in the expected balance sheet 321001
        // carries the result of earlier years and 321002 that of the current year.
        c.exec(u"INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk, PerkiraanSHUThnLalu,"
               " PerkiraanSHUThnBerjalan) VALUES (1, 3, 3, '321001', '321002')"_s);
        // opening: cash 1000 = payables 400 + capital 600
        c.exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Neraca, DK, Saldo_awal) VALUES"
               " (2024,'1','AKTIVA',0,'D',0), (2024,'11','Aktiva Lancar',1,'D',0), (2024,'111001','Kas',2,'D',1000),"
               " (2024,'112001','Piutang',2,'D',0),"
               " (2024,'2','KEWAJIBAN',0,'K',0), (2024,'21','Hutang',1,'K',0), (2024,'211001','Hutang Dagang',2,'K',400),"
               " (2024,'3','MODAL',0,'K',0), (2024,'31','Modal',1,'K',0), (2024,'311001','Modal Disetor',2,'K',600),"
               " (2024,'312','Prive',1,'K',0), (2024,'32','Laba',1,'K',0), (2024,'321001','Laba Ditahan',2,'K',0),"
               " (2024,'321002','Laba Berjalan',2,'K',0),"
               " (2024,'4','PENDAPATAN',0,'K',0), (2024,'41','Penjualan',1,'K',0), (2024,'411001','Penjualan',2,'K',0),"
               " (2024,'5','HPP',0,'D',0), (2024,'51','Hpp',1,'D',0), (2024,'511001','Hpp Barang',2,'D',0),"
               " (2024,'6','BEBAN',0,'D',0), (2024,'61','Beban Operasional',1,'D',0), (2024,'611001','Gaji',2,'D',0),"
               " (2024,'611002','Listrik',2,'D',0),"
               " (2023,'111001','Kas',2,'D',0), (2023,'611001','Gaji',2,'D',0)"_s);
        // validated journals, one unvalidated and one after the dates asked
        journal(c, "J1", "2024-01-15", true, {{"111001", 500, 0}, {"411001", 0, 500}});
        // With J1 this closes January: cash 1000 + 500 - 200 = 1300, result 500 - 200 = 300.
        journal(c, "J2", "2024-01-20", true, {{"511001", 200, 0}, {"111001", 0, 200}});
        // Expenses of 150, of which 100 are paid in cash and 50 are owed, which takes payables
        // from 400 to 450.
        journal(c, "J3", "2024-02-10", true, {{"611001", 100, 0}, {"111001", 0, 100}, {"611002", 50, 0}, {"211001", 0, 50}});
        // Cash at the end of February: 1300 - 100 + 300 = 1500.
        journal(c, "J4", "2024-02-20", true, {{"111001", 300, 0}, {"411001", 0, 300}});
        // Not validated, though dated inside February: a routine that counted it would be off by
        // 999 in cash and in sales.
        journal(c, "J5", "2024-02-25", false, {{"111001", 999, 0}, {"411001", 0, 999}});
        // Later than every date asked for, so 77 may not appear in any expected figure.
        journal(c, "J6", "2024-03-05", true, {{"611001", 77, 0}, {"111001", 0, 77}});
        // Falls in the year before: it fills the December column of the January expenses and must
        // leave the 2024 balances alone, which start from Saldo_awal.
        journal(c, "J7", "2023-12-15", true, {{"611001", 70, 0}, {"111001", 0, 70}});
    }

    // One side of a line is 0. Nothing checks that the lines of a journal balance, so the caller
    // has to see to it.
    struct Line {
        const char *account;
        double debit;
        double credit;
    };

    // Writes the header and then its lines. The connection is a parameter because the
    // consolidation test also writes a journal into the second company's database.
    static void journal(Connection &c, const char *number, const char *date, bool validated,
                        std::initializer_list<Line> lines)
    {
        // A journal that is not validated gets the empty date and status 0, but its real date
        // still goes into Tgl_validasi and into the detail rows. The first value arrives already
        // quoted, so %1 has no quotes around it.
        c.exec(u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Status_Val, Jns_jurnal, Tgl_validasi)"
               " VALUES (%1, '%2', '%3', 'JU', '%4')"_s.arg(validated ? u"'%1'"_s.arg(QLatin1String(date)) : u"'0000-00-00'"_s,
                                                            QLatin1String(number), validated ? u"1"_s : u"0"_s,
                                                            QLatin1String(date)));
        int row = 0;
        for (const Line &l : lines) {
            // The first arg call fills %1 and %2 together; each later one fills the lowest number
            // left, so the order row, account, debit, credit must follow the placeholders.
            c.exec(u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Jns_jurnal)"
                   " VALUES (YEAR('%1'), '%1', '%2', %3, '%4', %5, %6, 'JU')"_s.arg(QLatin1String(date), QLatin1String(number))
                       .arg(++row)
                       .arg(QLatin1String(l.account))
                       .arg(l.debit)
                       .arg(l.credit));
        }
    }

    static db::ConnectionParams params() { return testsupport::paramsFor(database); }

    // The work table's rows: "Jenis Row_id Kode Nama: ini lalu selisih persen", by Jenis and Row_id.
    static QString rows(Connection &c, const QString &table)
    {
        // CONCAT_WS drops NULL values, which would move the later amounts one place to the left. A
        // NULL amount is therefore written as '-', as in the heading row KEWAJIBAN.
        return scalar(c, u"SELECT GROUP_CONCAT(CONCAT_WS(' ', Jenis, Row_id, Kode_perk, CONCAT(Nama_perk, ':'),"
                         " IFNULL(ROUND(JumlahBlnIni, 2), '-'), IFNULL(ROUND(JumlahBlnLalu, 2), '-'),"
                         " IFNULL(ROUND(SelisihRp, 2), '-'), IFNULL(ROUND(SelisihPersen, 2), '-'))"
                         " ORDER BY Jenis, Row_id SEPARATOR ' | ') FROM %1"_s.arg(table));
    }

    static inline QString database;
};

TEST_F(StatementRoutinesTest, FormatAkuntansiWritesTheIndonesianFormatWithNegativesInBrackets)
{
    Connection c(params());
    // The sign is judged after rounding: -0.004 becomes 0,00 without brackets. 999.999 carries
    // over into a new group of thousands, and NULL reads as zero.
    const struct {
        const char *value;
        const char *text;
    } cases[] = {
        {"1234567.891", "1.234.567,89"}, {"-1234.5", "(1.234,50)"}, {"0", "0,00"},   {"NULL", "0,00"},
        {"0.005", "0,01"},               {"-0.004", "0,00"},        {"999.999", "1.000,00"}, {"12", "12,00"},
    };
    for (const auto &k : cases) {
        EXPECT_EQ(scalar(c, u"SELECT FormatAkuntansi(%1)"_s.arg(QLatin1String(k.value))), QString::fromUtf8(k.text))
            << k.value;
    }
}

TEST_F(StatementRoutinesTest, ComparativeBalanceSheetOfADateBesideTheEndOfThePreviousMonth)
{
    Connection c(params());
    // A row left from an earlier run; the call has to clear it, so no row 5 may show under AKTIVA.
    c.exec(u"INSERT INTO LapNeracaKomperatif (Jenis, Row_id, Kode_perk) VALUES ('AKTIVA', 5, 'SISA')"_s);
    // at 29 Feb: cash 1500, payables 450, capital 600, result 800 - 200 - 150 = 450; at 31 Jan: 1300, 400, 600, 300
    c.exec(u"CALL NeracaKomparatif(\"2024-02-29\")"_s);
    // The percentage is taken of the previous balance: 200 / 1300 = 15.38 and 50 / 400 = 12.50,
    // with 0.00 where that balance is 0. Row_id 4 is missing where account 312 would stand. The
    // result of 450 shows on 321002 and not on its parent 32, and the total is 450 + 600 + 450 =
    // 1500.
    EXPECT_EQ(rows(c, u"LapNeracaKomperatif"_s),
              u"AKTIVA 1 11 Aktiva Lancar: 1500.00 1300.00 200.00 15.38 | "
              "AKTIVA 999 TOTAL AKTIVA: 1500.00 1300.00 200.00 15.38 | "
              "PASIVA 1 2 KEWAJIBAN: - - - - | "
              "PASIVA 2 21 Hutang: 450.00 400.00 50.00 12.50 | "
              "PASIVA 3 31 Modal: 600.00 600.00 0.00 0.00 | "
              "PASIVA 5 32 Laba: 0.00 0.00 0.00 0.00 | "
              "PASIVA 6 321001 Laba Rugi Tahun Lalu: 0.00 0.00 0.00 0.00 | "
              "PASIVA 7 321002 Laba Rugi Tahun Berjalan: 450.00 300.00 150.00 50.00 | "
              "PASIVA 999 TOTAL PASIVA: 1500.00 1300.00 200.00 15.38"_s);
    // the chart's balances are not written
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM mperkiraan WHERE IFNULL(Saldo, 0) <> 0"_s), u"0"_s);

    // January: the previous balance is the year's opening
    c.exec(u"CALL NeracaKomparatif(\"2024-01-31\")"_s);
    // The 1000 is the Saldo_awal of 2024. Carrying the 2023 rows forward would give 0 - 70 = -70
    // instead.
    EXPECT_EQ(scalar(c, u"SELECT CONCAT(JumlahBlnIni, ' ', JumlahBlnLalu) FROM LapNeracaKomperatif WHERE Kode_perk = '11'"_s),
              u"1300 1000"_s);
    // Two rows of AKTIVA and seven of PASIVA; rows kept from the February call would raise the
    // count.
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM LapNeracaKomperatif"_s), u"9"_s) << "only that date's rows";
}

TEST_F(StatementRoutinesTest, ComparativeExpensesOfTheMonthBesideTheWholePreviousMonth)
{
    Connection c(params());
    c.exec(u"CALL lapbebankomperatif(\"2024-02-29\")"_s);
    // Only movements of the month count here, not balances: sales have no row, and January's 200
    // of cost stands in the previous column. The total's percentage is -50 / 200 = -25.00.
    EXPECT_EQ(rows(c, u"lapbebankomperatif"_s),
              u"BEBAN 1 51 Hpp: 0.00 200.00 -200.00 -100.00 | "
              "BEBAN 2 511001 Hpp Barang: 0.00 200.00 -200.00 -100.00 | "
              "BEBAN 3 61 Beban Operasional: 150.00 0.00 150.00 0.00 | "
              "BEBAN 4 611001 Gaji: 100.00 0.00 100.00 0.00 | "
              "BEBAN 5 611002 Listrik: 50.00 0.00 50.00 0.00 | "
              "BEBAN 999  TOTAL BEBAN: 150.00 200.00 -50.00 -25.00"_s);
    // mid-month in January: 1 to 15 January beside the whole of December
    c.exec(u"CALL lapbebankomperatif(\"2024-01-15\")"_s);
    // J2, dated 20 January, is after the day asked for, so its 200 is missing, while the 70 of 15
    // December shows in full.
    EXPECT_EQ(rows(c, u"lapbebankomperatif"_s),
              u"BEBAN 1 51 Hpp: 0.00 0.00 0.00 0.00 | "
              "BEBAN 2 511001 Hpp Barang: 0.00 0.00 0.00 0.00 | "
              "BEBAN 3 61 Beban Operasional: 0.00 70.00 -70.00 -100.00 | "
              "BEBAN 4 611001 Gaji: 0.00 70.00 -70.00 -100.00 | "
              "BEBAN 5 611002 Listrik: 0.00 0.00 0.00 0.00 | "
              "BEBAN 999  TOTAL BEBAN: 0.00 70.00 -70.00 -100.00"_s);
    try {
        c.exec(u"CALL lapbebankomperatif(\"kemarin\")"_s);
        ADD_FAILURE() << "a text that is no date must be refused";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), u"Tanggal laporan tidak sah: kemarin"_s);
    }
}

// Two companies consolidated into the branch of the connection: the first
// (this fixture's chart) maps by same code and name, the second through its
// mapping rows; accounts outside the standard chart stay out. A group that
// names a database no company row of the shared database names is refused
// before anything is read or written (the routine may read every branch of
// the server).
TEST_F(StatementRoutinesTest, ConsolidationGathersTheGroupsCompaniesIntoTheStandardChart)
{
    Connection c(params());
    const QString other = testsupport::createBranchDatabase(u"company2"_s);
    const QString consolidation = scalar(c, u"SELECT NamaDatabase FROM tb_basisdata WHERE Peran = 'konsolidasi'"_s);
    // The name is put into the statements below, so the test has to end here when no database has
    // that role.
    ASSERT_NE(consolidation, u"<none>"_s);
    {
        Connection b(testsupport::paramsFor(other));
        // This company uses codes of its own. Account 9999 gets no mapping row, so its opening 5
        // must not turn up in any consolidated balance.
        b.exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Neraca, DK, Saldo_awal) VALUES"
               " (2024,'1101','Kas Kecil',2,'D',50), (2024,'4101','Penjualan Toko',2,'K',0), (2024,'9999','Lain',2,'D',5)"_s);
        // SubGroups holds the standard code and NilaiChar the company's own code for it.
        b.exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
               " ('MappingPerkiraan','111001','1101'), ('MappingPerkiraan','411001','4101')"_s);
        // Brings 1101 to 50 + 25 = 75 and 4101 to 25, the second company's share in the sums
        // below.
        journal(b, "B1", "2024-02-05", true, {{"1101", 25, 0}, {"4101", 0, 25}});
    }
    // The standard chart has no accounts under 3, 5 or 6, so the first company's capital and
    // expenses stay out and the two sides need not balance. Group All holds both companies, Ventok
    // only the first.
    c.exec(u"INSERT INTO `%1`.mperkiraan (Tahun, Kode_perk, Nama_perk, Neraca, DK) VALUES"
           " (2024,'1','AKTIVA',0,'D'), (2024,'11','Aktiva Lancar',1,'D'), (2024,'111001','Kas',2,'D'),"
           " (2024,'2','KEWAJIBAN',0,'K'), (2024,'211001','Hutang Dagang',2,'K'),"
           " (2024,'4','PENDAPATAN',0,'K'), (2024,'411001','Penjualan',2,'K');"
           " INSERT INTO `%1`.tm_grup_konsolidasi (Grup, DatabaseName) VALUES ('All', '%2'), ('All', '%3'), ('Ventok', '%2')"_s
               .arg(consolidation, database, other));
    // Both companies have to be registered before the first call, or the group is refused as at
    // the end of this test.
    c.exec(u"INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName) VALUES ('%2', '%2'), ('%3', '%3')"_s.arg(
        testsupport::sharedDatabase(), database, other));
    // Reads the consolidated chart from the connection's own branch as one line of text, so a
    // whole result can be compared, and kept, as a string.
    auto chart = [&c] {
        return scalar(c, u"SELECT GROUP_CONCAT(CONCAT(Kode_perk, ' ', ROUND(Saldo, 2)) ORDER BY Kode_perk SEPARATOR ', ')"
                         " FROM mperkiraan_konsolidasi WHERE Tahun = 2024"_s);
    };

    // at 29 Feb: cash 1500 + 75, payables 450, sales of the year 800 + 25
    c.exec(u"CALL ProsesNeracaAll(\"2024-02-29\")"_s);
    // Parent accounts carry the sum of those below them: 1 and 11 both repeat the 1575 of 111001.
    EXPECT_EQ(chart(), u"1 1575.00, 11 1575.00, 111001 1575.00, 2 450.00, 211001 450.00, 4 825.00, 411001 825.00"_s);
    EXPECT_EQ(scalar(c, u"SELECT ROUND(saldo1, 2) FROM neracaawal WHERE kode_perk = '411001'"_s), u"825"_s);
    EXPECT_EQ(scalar(c, u"SELECT ROUND(saldo, 2) FROM saldoperkiraan WHERE kode_perk = '411001'"_s), u"825"_s);
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM mperkiraan WHERE IFNULL(Saldo, 0) <> 0"_s), u"0"_s)
        << "the branch's chart is not written";

    // February only: balances at its end, sales of the month 300 + 25
    c.exec(u"CALL ProsesNeracaAllPeriode(\"2024-02-01\", \"2024-02-29\")"_s);
    // Only the sales accounts differ from the call before, 325 against 825; cash and payables are
    // still balances at the end date.
    EXPECT_EQ(chart(), u"1 1575.00, 11 1575.00, 111001 1575.00, 2 450.00, 211001 450.00, 4 325.00, 411001 325.00"_s);
    EXPECT_EQ(scalar(c, u"SELECT ROUND(saldo_hariini, 2) FROM neracaawal WHERE kode_perk = '4'"_s), u"325"_s);

    // another group gathers only its own companies
    c.exec(u"CALL ProsesNeracaVentok(\"2024-02-29\")"_s);
    // Kept to compare with the chart after the refused call below.
    const QString ventok = chart();
    EXPECT_EQ(ventok, u"1 1500.00, 11 1500.00, 111001 1500.00, 2 450.00, 211001 450.00, 4 800.00, 411001 800.00"_s);

    // the second company's row gone from the shared database: its group stops
    c.exec(u"DELETE FROM `%1`.tm_cabang WHERE DatabaseName = '%2'"_s.arg(testsupport::sharedDatabase(), other));
    EXPECT_EQ(testsupport::refusal([&c] { c.exec(u"CALL ProsesNeracaAll(\"2024-02-29\")"_s); }),
              u"Database %1 di grup konsolidasi All bukan database cabang yang terdaftar di tm_cabang ..!"_s.arg(other));
    // Still the result of the Ventok run: the refused call has neither emptied nor changed the
    // chart.
    EXPECT_EQ(chart(), ventok);
}

} // namespace
