#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using db::Connection;
using db::Query;

namespace {

using testsupport::scalar;

// The server's error number of a statement that must fail, 0 when it succeeds.
int errorOf(Connection &c, const QString &sql)
{
    try {
        c.exec(sql);
    } catch (const db::Error &e) {
        return e.code();
    }
    return 0;
}

constexpr int ErrNoReferencedRow = 1452; // child row refused by a foreign key
constexpr int ErrRowIsReferenced = 1451; // parent row still used
constexpr int ErrNoDefaultForField = 1364; // a column without default left out (strict sessions)

class CoreSchemaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = testsupport::createBranchDatabase(QStringLiteral("coreschema")); }

    // A chart of 2024 with two detail accounts, and one unvalidated automatic
    // journal of a sale dated 15 January 2024 over them.
    static void writeSaleJournal(Connection &c, const QString &number)
    {
        c.exec(QStringLiteral("INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK) VALUES "
                              "(2024, '111001', 'Kas', 'True', 2, 'D'), (2024, '411001', 'Penjualan', 'True', 2, 'K')"));
        // As a client writer does it: double-quoted literals, header first.
        c.exec(QStringLiteral(
                   "INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, Pst, "
                   "Jns_jurnal, Tgl_validasi, Tgl_Edit, User) VALUES (\"0000-00-00\", \"%1\", \"Penjualan 24000001\", "
                   "\"JT\", \"0\", \"24000001\", 0, \"JK\", \"2024-01-15\", NOW(), \"adm\")")
                   .arg(number));
        c.exec(QStringLiteral("INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, "
                              "Jns_jurnal) VALUES (2024, '2024-01-15', '%1', 1, '111001', 150000.5, 0, 'JK'), "
                              "(2024, '2024-01-15', '%1', 2, '411001', 0, 150000.5, 'JK')")
                   .arg(number));
    }

    static inline QString database;
};

TEST_F(CoreSchemaTest, WholeDbFolderLoadsIntoFreshDatabasesAndLoadsAgain)
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString branch = QStringLiteral("t_corefull_") + pid;
    const QString shared = QStringLiteral("t_coreshared_") + pid;
    const QString consolidation = QStringLiteral("t_corecons_") + pid;

    // All folders, the shared ones included, into databases of this test
    // alone; the second run proves every file can run again over itself.
    for (int run = 1; run <= 2; ++run) {
        const testsupport::ScriptRun load = testsupport::runScript(
            QStringLiteral("db-load"), {QStringLiteral("--branch"), branch, QStringLiteral("--shared"), shared,
                                        QStringLiteral("--consolidation"), consolidation, QStringLiteral("--quiet")});
        EXPECT_EQ(load.exitCode, 0) << "run " << run << ":\n" << load.output.toStdString();
    }

    Connection c(testsupport::paramsFor(branch));
    // Start-up reads the shared branch table on the branch connection, with
    // qualified names: the division warehouses of this branch, active ones only.
    c.exec(QStringLiteral("INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName, PecahDivisi, UrutDivisi) VALUES "
                          "('Dawelu', DATABASE(), 'Ya', 1), ('Fostra', DATABASE(), 'Ya', 2), "
                          "('Lain', 'cabang_lain', 'Tidak', NULL)")
               .arg(shared));
    c.exec(QStringLiteral("INSERT INTO `%1`.tm_gudang (Cabang, KodeGD, NamaGD, Aktif) VALUES "
                          "('Dawelu', 'GD', 'Gudang Dawelu', 'Ya'), ('Fostra', 'GDT', 'Gudang Fostra', 'Ya'), "
                          "('Fostra', 'GDX', 'Tutup', 'Tidak'), ('Lain', 'GD', 'Gudang Lain', 'Ya')")
               .arg(shared));
    Query q(c, QStringLiteral("SELECT a.Cabang, b.KodeGD, b.NamaGD FROM `%1`.tm_cabang a JOIN `%1`.tm_gudang b "
                              "ON a.Cabang = b.Cabang WHERE a.DatabaseName = DATABASE() AND b.Aktif = 'Ya' "
                              "ORDER BY a.UrutDivisi")
                   .arg(shared));
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field(QStringLiteral("KodeGD")).asString(), QStringLiteral("GD"));
    q.next();
    EXPECT_EQ(q.field(QStringLiteral("Cabang")).asString(), QStringLiteral("Fostra"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT PecahDivisi FROM `%1`.tm_cabang WHERE DatabaseName=DATABASE() LIMIT 0,1")
                            .arg(shared)),
              QStringLiteral("Ya"));

    Connection admin(testsupport::serverParams());
    for (const QString &name : {branch, shared, consolidation})
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
}

// The demo branch registers itself in the shared database the loader was
// given, whatever its name, and in no other.
TEST_F(CoreSchemaTest, DemoRowsGoIntoTheSharedDatabaseTheLoaderWasGiven)
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString branch = QStringLiteral("t_coredemo_") + pid;
    const QString shared = QStringLiteral("t_coredemoshared_") + pid;
    const QString consolidation = QStringLiteral("t_coredemocons_") + pid;

    const testsupport::ScriptRun load = testsupport::runScript(
        QStringLiteral("db-load"), {QStringLiteral("--branch"), branch, QStringLiteral("--shared"), shared,
                                    QStringLiteral("--consolidation"), consolidation, QStringLiteral("--demo"),
                                    QStringLiteral("--quiet")});
    EXPECT_EQ(load.exitCode, 0) << load.output.toStdString();

    Connection c(testsupport::paramsFor(branch));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT CONCAT(Cabang, '/', NamaPerusahaan) FROM `%1`.tm_cabang "
                                       "WHERE DatabaseName = DATABASE()")
                            .arg(shared)),
              branch.left(20).toUpper() + QStringLiteral("/PT DREVANHOLT"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT GROUP_CONCAT(KodeGD ORDER BY KodeGD) FROM `%1`.tm_gudang "
                                       "WHERE Cabang = LEFT(UPPER(DATABASE()), 20)")
                            .arg(shared)),
              QStringLiteral("GD,GD2,GD3"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                                       "'dbmutasicabang' AND table_name = 'tm_cabang'")),
              QStringLiteral("1"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM dbmutasicabang.tm_cabang WHERE DatabaseName = DATABASE()")),
              QStringLiteral("0"));

    Connection admin(testsupport::serverParams());
    for (const QString &name : {branch, shared, consolidation})
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
}

TEST_F(CoreSchemaTest, UnvalidatedJournalIsValidatedAndPostedThroughTheView)
{
    Connection c(testsupport::paramsFor(database));
    writeSaleJournal(c, QStringLiteral("JT150124001"));
    const QString lines = QStringLiteral("SELECT COUNT(*) FROM tjurnal WHERE No_bukti = 'JT150124001' AND ");

    // Unvalidated: the view shows the zero date, so no statement range meets it.
    EXPECT_EQ(scalar(c, lines + QStringLiteral("Tanggal = '0000-00-00' AND Status_Val = '0' AND Pst = 0")),
              QStringLiteral("2"));
    EXPECT_EQ(scalar(c, lines + QStringLiteral("Tanggal BETWEEN '2024-01-01' AND '2024-12-31'")), QStringLiteral("0"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM tjurnal_m WHERE Tanggal = '0000-00-00' "
                                       "AND YEAR(Tgl_validasi) = 2024")),
              QStringLiteral("1"));
    // The columns no writer fills are there, empty.
    EXPECT_EQ(scalar(c, lines + QStringLiteral("Norek_Simp IS NULL AND Norek_Pinj IS NULL AND Norek_Dep IS NULL "
                                               "AND Status_AB IS NULL")),
              QStringLiteral("2"));

    // Validation writes the header through the view, once per journal.
    EXPECT_EQ(c.exec(QStringLiteral("UPDATE tjurnal SET Tanggal = '2024-01-15', Status_Val = '1' "
                                    "WHERE Tgl_validasi = '2024-01-15' AND No_bukti = 'JT150124001'")),
              1);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT CONCAT(Tanggal, '/', Status_Val, '/', Pst) FROM tjurnal_m "
                                       "WHERE No_bukti = 'JT150124001'")),
              QStringLiteral("2024-01-15/1/0"));
    // Now it counts in the books, balanced.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT CONCAT(SUM(Debet), '/', SUM(Kredit)) FROM tjurnal "
                                       "WHERE Tanggal BETWEEN '2024-01-01' AND '2024-01-31'")),
              QStringLiteral("150000.5000/150000.5000"));

    // Posting a range locks it; undoing the validation of a posted journal
    // (which only touches unposted ones) leaves it alone.
    EXPECT_EQ(c.exec(QStringLiteral("UPDATE tjurnal SET Pst = 1 WHERE Tanggal BETWEEN '2024-01-01' AND '2024-01-31' "
                                    "AND Pst = 0")),
              1);
    EXPECT_EQ(c.exec(QStringLiteral("UPDATE tjurnal SET Tanggal = '0000-00-00', Status_Val = '0' "
                                    "WHERE No_bukti = 'JT150124001' AND Pst = 0")),
              0);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT Pst FROM tjurnal WHERE Sandi_Trans_Id = 'JT' AND Nobukti_Rtl = '24000001' "
                                       "LIMIT 1")),
              QStringLiteral("1"));
}

TEST_F(CoreSchemaTest, ForeignKeyKeepsLinesToTheChartOfTheirYear)
{
    Connection c(testsupport::paramsFor(database));
    writeSaleJournal(c, QStringLiteral("JT150124002"));
    const QString line = QStringLiteral("INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, "
                                        "Kredit, Jns_jurnal) VALUES (%1, '%2', 'JT150124002', 9, '%3', 1, 0, 'JK')");

    // The account exists only in the chart of 2024.
    EXPECT_EQ(errorOf(c, line.arg(QStringLiteral("2025"), QStringLiteral("2025-01-15"), QStringLiteral("111001"))),
              ErrNoReferencedRow);
    // An "AutoJurnal" account left empty gives an empty code: refused too.
    EXPECT_EQ(errorOf(c, line.arg(QStringLiteral("2024"), QStringLiteral("2024-01-15"), QString())), ErrNoReferencedRow);
    // A writer that forgets the year cannot slip a line past the check: the
    // strict session refuses the missing year before the key is looked up.
    EXPECT_EQ(errorOf(c, QStringLiteral("INSERT INTO tjurnal_d (Tanggal, No_bukti, Row_id, Kode_perk, Debet, Jns_jurnal) "
                                        "VALUES ('2024-01-15', 'JT150124002', 9, '111001', 1, 'JK')")),
              ErrNoDefaultForField);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM tjurnal_d WHERE No_bukti = 'JT150124002'")),
              QStringLiteral("2"));

    // An account that lines of its year use cannot be deleted; the same code
    // of another year, unused, can.
    EXPECT_EQ(errorOf(c, QStringLiteral("DELETE FROM mperkiraan WHERE Tahun = 2024 AND Kode_perk = '111001'")),
              ErrRowIsReferenced);
    c.exec(QStringLiteral("INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (2023, '111001', 'Kas')"));
    EXPECT_EQ(c.exec(QStringLiteral("DELETE FROM mperkiraan WHERE Tahun = 2023 AND Kode_perk = '111001'")), 1);
}

TEST_F(CoreSchemaTest, TablesAnswerToEverySpellingAndZeroDatesAreKept)
{
    Connection c(testsupport::paramsFor(database));
    c.exec(QStringLiteral("INSERT INTO mKonfigurasi (idKonfigurasi, NmNeraca, AlamatKantor, PanjangKodePerk, "
                          "PanjangSubKodePerk) VALUES (1, 'PT Contoh', 'Jl. Raya 1', 3, 6)"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT NmNeraca FROM mkonfigurasi WHERE idkonfigurasi = 1")),
              QStringLiteral("PT Contoh"));
    EXPECT_EQ(c.exec(QStringLiteral("UPDATE MKONFIGURASI SET noclose = 'CL24000001', saldoawaltranskasir = 2500.5 "
                                    "WHERE idKonfigurasi = 1")),
              1);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT CONCAT(NoClose, '/', SaldoAwalTransKasir) FROM mKonfigurasi")),
              QStringLiteral("CL24000001/2500.5000"));

    writeSaleJournal(c, QStringLiteral("JT150124003"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM tJurnal_d WHERE No_bukti = 'JT150124003'")),
              QStringLiteral("2"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT Nama_perk FROM mPerkiraan WHERE Tahun = 2024 AND Kode_perk = '111001'")),
              QStringLiteral("Kas"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT CAST(Tanggal AS CHAR) FROM TJURNAL_M WHERE No_bukti = 'JT150124003'")),
              QStringLiteral("0000-00-00"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM tJurnal WHERE No_bukti = 'JT150124003'")),
              QStringLiteral("2"));

    // The audit writers insert without a column list, with double quotes.
    c.exec(QStringLiteral("INSERT INTO userlog VALUES(curdate(),curtime(),\"Login\",\"Admin - adm\",\"10.0.0.5\","
                          "\"localhost\")"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT user FROM UserLog WHERE left(log,5)=\"Login\" AND tgllog = curdate()")),
              QStringLiteral("Admin - adm"));

    // A number drawn for a journal still skips numbers stored in the header.
    c.exec(QStringLiteral("INSERT INTO tjurnal_m (No_bukti) VALUES ('BKM240301001')"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT gennobuktijurnal('BKM240301')")), QStringLiteral("BKM240301002"));
}

TEST_F(CoreSchemaTest, EncryptedPasswordsSurviveEveryByte)
{
    Connection c(testsupport::paramsFor(database));
    // Many keys and texts so that the stored bytes cover every value 0..255,
    // including those that are not valid UTF-8.
    c.exec(QStringLiteral("INSERT INTO tuser (Userid, UserName, Password, HakAkses, SuperUser, IpLogin) "
                          "SELECT CONCAT('u', seq), CONCAT('User ', seq), AES_ENCRYPT(CONCAT('Sandi#', seq), "
                          "CONCAT('kunci', seq)), '01', 'N', '*' FROM seq_1_to_300"));
    c.exec(QStringLiteral("INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, Visible) "
                          "SELECT 'PasswordAdmin', CONCAT('Uji', seq), AES_ENCRYPT(CONCAT('Admin#', seq), 'abc'), 'N' "
                          "FROM seq_1_to_300"));
    ASSERT_EQ(scalar(c, QStringLiteral("SELECT COUNT(DISTINCT ASCII(SUBSTR(NilaiChar, s.seq, 1))) FROM tm_setupall, "
                                       "seq_1_to_16 s WHERE Groups = 'PasswordAdmin'")),
              QStringLiteral("256"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM tuser, seq_1_to_300 WHERE Userid = CONCAT('U', seq) "
                                       "AND AES_DECRYPT(Password, CONCAT('kunci', seq)) = CONCAT('Sandi#', seq)")),
              QStringLiteral("300"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM tm_setupall, seq_1_to_300 WHERE Groups = 'passwordadmin' "
                                       "AND SubGroups = CONCAT('Uji', seq) "
                                       "AND AES_DECRYPT(NilaiChar, 'abc') = CONCAT('Admin#', seq)")),
              QStringLiteral("300"));

    // Ordinary settings still compare with the program's texts, ignoring case.
    c.exec(QStringLiteral("INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'Kas', '111001')"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT CONCAT(setupall_id > 300, '/', IFNULL(Visible, 'Y')) FROM tm_setupall "
                                       "WHERE Groups = 'autojurnal' AND SubGroups = 'KAS' AND NilaiChar = _utf8mb4'111001'")),
              QStringLiteral("1/Y"));
}

// The audit log has a primary key of its own, invisible to its writers'
// inserts without a column list and to "SELECT *"; a database loaded before
// it had one gets it on the next load, its rows kept and numbered.
TEST_F(CoreSchemaTest, TheAuditLogHasAnInvisibleKeyThatAnOlderDatabaseGetsOnItsNextLoad)
{
    const QString older = testsupport::createScratchDatabase(QStringLiteral("userlog"));
    {
        Connection c(testsupport::paramsFor(older));
        c.exec(QStringLiteral("CREATE TABLE userlog (tgllog DATE NULL, jamlog TIME NULL, log VARCHAR(255) NULL, "
                              "user VARCHAR(65) NULL, userip VARCHAR(15) NULL, userhost VARCHAR(60) NULL, "
                              "KEY ix_userlog_tgllog (tgllog)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;"
                              "INSERT INTO userlog VALUES ('2024-01-02', '08:00:00', 'Login', 'adm', '10.0.0.1', 'pc1'),"
                              " ('2024-01-02', '09:00:00', 'Logout', 'adm', '10.0.0.1', 'pc1')"));
    }
    // the loader over the database as it stands, as an upgrade runs it
    const testsupport::ScriptRun load = testsupport::runScript(
        QStringLiteral("db-load"), {QStringLiteral("--branch"), older, QStringLiteral("--shared"), testsupport::sharedDatabase(),
                                    QStringLiteral("--consolidation"), testsupport::createScratchDatabase(QStringLiteral("userlogkns")),
                                    QStringLiteral("--branch-only"), QStringLiteral("--quiet")});
    ASSERT_EQ(load.exitCode, 0) << load.output.toStdString();

    for (const QString &name : {database, older}) {
        SCOPED_TRACE(name.toStdString());
        Connection c(testsupport::paramsFor(name));
        c.exec(QStringLiteral("INSERT INTO userlog VALUES (CURDATE(), CURTIME(), 'Cetak', 'adm', '10.0.0.2', 'pc2')"));
        EXPECT_EQ(scalar(c, QStringLiteral("SELECT CONCAT(COLUMN_KEY, ' ', EXTRA) FROM information_schema.COLUMNS "
                                           "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'userlog' AND COLUMN_NAME = 'idlog'")),
                  QStringLiteral("PRI auto_increment, INVISIBLE"));
        Query all(c, QStringLiteral("SELECT * FROM userlog"));
        all.open();
        EXPECT_EQ(all.fieldCount(), 6);
    }
    Connection c(testsupport::paramsFor(older));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT GROUP_CONCAT(idlog, ' ', log ORDER BY idlog) FROM userlog")),
              QStringLiteral("1 Login,2 Logout,3 Cetak"));
}

} // namespace
