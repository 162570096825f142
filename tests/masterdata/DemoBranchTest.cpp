// The demo branch as a new user meets it: db/ loaded with its demo rows, the
// item master fills its lists from them and saves a new item at once, and a
// second load adds nothing twice.

#include "masterdata/ListBarang.h"
#include "masterdata/MasterBarang.h"

#include "app/AutoJurnalCheck.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/MdiHost.h"

#include "support/AppSession.h"
#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

using masterdata::TFMasterBarang;
using testsupport::scalar;

namespace {

class DemoBranchTest : public testsupport::FormTest {
protected:
    static void SetUpTestSuite()
    {
        database = new QString(testsupport::createScratchDatabase(QStringLiteral("demo")));
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    // Loads db/ with the demo rows into the test's database, as
    // `scripts/db setup` does for the demo branch.
    static QString loadDemo()
    {
        const testsupport::ScriptRun run = testsupport::loadDemo(*database);
        return run.exitCode == 0 ? QString() : run.output + QStringLiteral("(failed)");
    }

    static QString *database;
};

QString *DemoBranchTest::database = nullptr;

TEST_F(DemoBranchTest, ANewUserSavesAnItemOnTheDemoBranchAndAReloadAddsNothingTwice)
{
    ASSERT_EQ(loadDemo(), QString());
    db::Connection demo(testsupport::paramsFor(*database));
    const QString settingsRows = scalar(demo, QStringLiteral("SELECT COUNT(*) FROM tm_setupall"));
    // Items in two units, with opening stock in the larger unit and stock
    // rows in base units: the opening less what the demo's stored sales of
    // both desks took, plus what its returns brought back (cancelled ones
    // move nothing); the checkout's item in one unit and the two materials
    // sent for toll manufacturing have their opening stock too. The three
    // raw materials of the material issue come in two units as well.
    EXPECT_EQ(scalar(demo, QStringLiteral("SELECT COUNT(*) FROM tm_barang WHERE Satuan1 <> '' AND Konv1 > 1")), "6");
    EXPECT_EQ(scalar(demo, QStringLiteral(
                  "SELECT COUNT(*) FROM tb_saldoawal s JOIN tm_stockbrg b ON b.KodeBrg = s.KodeBrg AND b.KodeGd = s.KodeGd"
                  " WHERE b.StockAkhir = s.SaldoAwal * s.Konv"
                  " - (SELECT IFNULL(SUM(d.Jml * d.Konv), 0) FROM tr_jualr_d d"
                  "    WHERE d.KodeBrg = s.KodeBrg AND d.KodeGd = s.KodeGd)"
                  " - (SELECT IFNULL(SUM(d.Jml * d.Konv), 0) FROM tr_jual_d d"
                  "    JOIN tr_jual_m m ON m.TransJual = d.TransJual AND m.NoJual = d.NoJual"
                  "    WHERE d.KodeBrg = s.KodeBrg AND d.KodeGd = s.KodeGd AND stk_IsBatal(m.TglBatal) = 0)"
                  " + (SELECT IFNULL(SUM(d.Jml * d.Konv), 0) FROM tr_retjual_d d JOIN tr_retjual_m m ON m.NoRetJ = d.NoRetJ"
                  "    WHERE d.KodeBrg = s.KodeBrg AND d.KodeGd = s.KodeGd AND stk_IsBatal(m.TglBatal) = 0)"
                  " + (SELECT IFNULL(SUM(d.Jml * d.Konv), 0) FROM tr_retjualr_d d JOIN tr_retjualr_m m ON m.NoRetJ = d.NoRetJ"
                  "    WHERE d.KodeBrg = s.KodeBrg AND d.KodeGd = s.KodeGd AND stk_IsBatal(m.TglBatal) = 0)")),
              "6");   // and the checkout's item in one unit
    // The wholesale invoices are among those sales.
    EXPECT_NE(scalar(demo, QStringLiteral("SELECT COUNT(*) FROM tr_jual_d WHERE KodeBrg IN (SELECT KodeBrg FROM tb_saldoawal)")),
              "0");

    {
        auto session = std::make_unique<testsupport::AppSession>(testsupport::paramsFor(*database));
        auto *form = host().open<TFMasterBarang>();
        showWindow(form->window());
        EXPECT_GT(form->dbSatuan->count(), 0);
        EXPECT_GT(form->dbGudangBrg->count(), 0);
        EXPECT_GT(form->dbJenisBrg->count(), 0);

        type(QStringLiteral("dbKode"), QStringLiteral("DEMO-01"));
        press(Qt::Key_Return);
        type(QStringLiteral("dbNamaBrg"), QStringLiteral("PENGHAPUS PENSIL"));
        type(QStringLiteral("dbKodeGol"), QStringLiteral("ATK"));
        press(Qt::Key_Return);
        answerYes();
        press(Qt::Key_F9);
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Simpan Data Baru..?")});
        form->closeForm();
        settle();
        session.reset();
    }
    EXPECT_EQ(scalar(demo, QStringLiteral("SELECT CONCAT_WS('|', NamaBrg, KodeGol, Satuan, GudangBrg, JenisBrg, DefaultGdJual)"
                                          " FROM tm_barang WHERE KodeBrg = 'DEMO-01'")),
              "PENGHAPUS PENSIL|ATK|PCS|RAK A|INVENTORY|GD");

    // A second load keeps what is there and doubles no settings row.
    ASSERT_EQ(loadDemo(), QString());
    EXPECT_EQ(scalar(demo, QStringLiteral("SELECT COUNT(*) FROM tm_setupall")), settingsRows);
    EXPECT_EQ(scalar(demo, QStringLiteral("SELECT NamaBrg FROM tm_barang WHERE KodeBrg = 'DEMO-01'")), "PENGHAPUS PENSIL");
}

// The demo branch keeps the engine's rules as it is loaded and loaded again:
// stock rows equal the ledger, partner balances their recount, journals
// balance, average costs their card's replay, every document has lines.
// The administrator's check says so, and so does its routine row by row.
TEST_F(DemoBranchTest, TheDemoBranchKeepsTheEnginesRulesAfterEveryLoad)
{
    for (int load = 1; load <= 2; ++load) {
        ASSERT_EQ(loadDemo(), QString()) << "load " << load;
        const testsupport::ScriptRun check = testsupport::runScript(QStringLiteral("db-check"), {QStringLiteral("--database"), *database});
        EXPECT_EQ(check.exitCode, 0) << "load " << load << "\n" << check.output.toStdString();
        EXPECT_EQ(check.output, QStringLiteral("db-check: %1: every rule holds\n").arg(*database)) << "load " << load;
        db::Connection demo(testsupport::paramsFor(*database));
        EXPECT_EQ(testsupport::consistencyBreaks(demo), QStringList()) << "load " << load;
    }
}

// The demo's toll documents of this branch, its dispatch to the unit and
// its receipt from it, carry lines with values, and the engine booked their
// stock and journals as a save does.
TEST_F(DemoBranchTest, TheDemoTollDocumentsHaveLinesValuesAndJournals)
{
    ASSERT_EQ(loadDemo(), QString());
    db::Connection c(testsupport::paramsFor(*database));
    const QString shared = testsupport::sharedDatabase();
    const QString branch = QStringLiteral("LEFT(UPPER(DATABASE()), 20)");
    // Number: value | lines | lines' total, for each toll document of the branch.
    const auto documents = [&](const QString &kind, const QString &side) {
        return scalar(c, QStringLiteral(
                             "SELECT GROUP_CONCAT(CONCAT(m.No%1Maklon, ':', 0e0 + m.Nilai, '|', (SELECT COUNT(*) FROM `%2`.tr_%3maklon_d d"
                             " WHERE d.No%1Maklon = m.No%1Maklon), '|', (SELECT 0e0 + SUM(d.Total) FROM `%2`.tr_%3maklon_d d"
                             " WHERE d.No%1Maklon = m.No%1Maklon)) ORDER BY m.No%1Maklon)"
                             " FROM `%2`.tr_%3maklon_m m WHERE m.%4 = %5")
                             .arg(kind, shared, kind.toLower(), side, branch));
    };
    EXPECT_EQ(documents(QStringLiteral("Jual"), QStringLiteral("CabangAsal")), QStringLiteral("D000001:12000|1|12000"));
    EXPECT_EQ(documents(QStringLiteral("Beli"), QStringLiteral("CabangTujuan")), QStringLiteral("D000001:1500|1|1500"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT GROUP_CONCAT(Sandi_Trans_Id ORDER BY Sandi_Trans_Id) FROM tjurnal_m"
                                       " WHERE Sandi_Trans_Id IN ('JM', 'BM') AND Nobukti_Rtl = 'D000001'")),
              QStringLiteral("BM,JM"));
}

// The demo branch's automatic-journal accounts are complete for this year:
// the login warns only once one of them is taken away.
TEST_F(DemoBranchTest, TheDemoBranchsAutoJurnalAccountsAreCompleteUntilOneIsRemoved)
{
    ASSERT_EQ(loadDemo(), QString());
    db::Connection c(testsupport::paramsFor(*database));
    const int year = scalar(c, QStringLiteral("SELECT YEAR(CURDATE())")).toInt();
    EXPECT_EQ(app::autoJurnalProblems(c, year), QStringList());
    c.exec(QStringLiteral("DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups = 'Hpp'"));
    EXPECT_EQ(app::autoJurnalProblems(c, year),
              QStringList{QStringLiteral("Akun AutoJurnal 'Hpp' belum diisi / tidak ada di perkiraan tahun %1").arg(year)});
    ASSERT_EQ(loadDemo(), QString()); // puts the row back
    EXPECT_EQ(app::autoJurnalProblems(c, year), QStringList());
}


} // namespace
