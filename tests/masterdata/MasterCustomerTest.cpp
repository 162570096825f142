// The customer master driven through its keys and buttons against a branch
// database: who may change limits and terms, the division limit ceiling, the
// visit plan, the audit rows, and saves that never overwrite a customer the
// form did not load.

#include "masterdata/ListCustomer.h"
#include "masterdata/MasterCustomer.h"
#include "masterdata/MasterSupplier.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Edits.h"

#include "support/AppSession.h"
#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <functional>
#include <memory>

using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

// Fixture for the customer master. A test stores rows with insertStored, sets the divisions, opens
// the form with openAs, and then works it through enterCode, typed boxes and keys. Results are
// read back from the branch with stored and auditRows, so a test checks what was written and not
// only what the form shows.
class MasterCustomerTest : public testsupport::MasterFormTest {
protected:
    MasterCustomerTest() : MasterFormTest(u"mcust"_s) {}

    void prepareBranch() override
    {
        // The rows are chosen to tell filters and orders apart. UNGARAN and TUTUP are inactive,
        // WELERI belongs to KENDAL, and S02 is the one salesman of AREA2. The sub-districts
        // TEMBALANG (1) and CANDISARI (3) are in ID order but not in alphabetical order, so a list
        // sorted by name would show up.
        branch->exec(u"DELETE FROM tm_customer; DELETE FROM tr_rks_sales; DELETE FROM userlog; DELETE FROM tr_jual_m; "
                     "DELETE FROM tm_sales; DELETE FROM tm_kecamatan; DELETE FROM tm_kabkota; "
                     "DELETE FROM tm_setupall WHERE Groups IN ('CustType','Area') "
                     "  OR (Groups = 'Masking' AND SubGroups = 'KodeCust'); "
                     "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES "
                     "('CustType','02','GROSIR'), ('CustType','01','RETAIL'), ('Area','01','AREA1'), ('Area','02','AREA2'); "
                     "INSERT INTO tm_sales (KodeSales, NamaSales, Area, Aktif) VALUES "
                     "('S01','Budi','AREA1','Y'), ('S02','Ani','AREA2','Y'), ('S03','Cici','AREA1','Y'); "
                     "INSERT INTO tm_kabkota (ID, KabKota, Tipe, Provinsi, Aktif) VALUES "
                     "(2,'SEMARANG','Kota','Jawa Tengah','Y'), (1,'KENDAL','Kabupaten','Jawa Tengah','Y'), "
                     "(3,'UNGARAN','Kota','Jawa Tengah','N'); "
                     "INSERT INTO tm_kecamatan (ID, Kecamatan, IDKabKota, Aktif) VALUES "
                     "(1,'TEMBALANG',2,'Y'), (2,'WELERI',1,'Y'), (3,'CANDISARI',2,'Y'), (4,'TUTUP',2,'N')"_s);
        // The division rows live in the shared database, not in the branch, so the deletes above
        // do not reach them.
        setDivisions(0);
    }

    // Starts from a level and user with no special rights, and with no area. KodeGD is set because
    // its value GD1 is part of the audit text for an edited customer.
    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().HakAkses = u"10"_s;
        dm().UserId = u"kasir"_s;
        fields().Area = QString();
        fields().KodeGD = u"GD1"_s;
    }

    // The triggers are dropped here as well as in their test, because a failed ASSERT there leaves
    // before its own DROP. The division rows go too, as they sit in the shared database and would
    // outlive this branch's tables.
    void TearDown() override
    {
        branch->exec(u"DROP TRIGGER IF EXISTS tr_rks_sales_refuse; DROP TRIGGER IF EXISTS tm_customer_keep"_s);
        setDivisions(0);
        MasterFormTest::TearDown();
    }

    // This branch split into `count` divisions (0: not split).
    void setDivisions(int count)
    {
        // The shared table holds rows of other databases as well, so the delete is limited to
        // DATABASE(), the branch in use.
        const QString cabang = u"`%1`.tm_cabang"_s.arg(testsupport::sharedDatabase());
        branch->exec(u"DELETE FROM %1 WHERE DatabaseName = DATABASE()"_s.arg(cabang));
        // The position in this array gives UrutDivisi: CUSTDIV-G becomes division 1 and CUSTDIV-N
        // division 2. The count passed in must not exceed these two names, as the loop indexes the
        // array with it.
        const char *names[] = {"CUSTDIV-G", "CUSTDIV-N"};
        for (int n = 0; n < count; ++n)
            branch->exec(u"INSERT INTO %1 (Cabang, DatabaseName, PecahDivisi, UrutDivisi) VALUES "
                         "('%2', DATABASE(), 'Ya', %3) ON DUPLICATE KEY UPDATE DatabaseName = DATABASE(), "
                         "PecahDivisi = 'Ya', UrutDivisi = %3"_s.arg(cabang, QString::fromLatin1(names[n])).arg(n + 1));
    }

    // A stored customer of salesman S01 (AREA1).
    void insertStored(const QString &code = u"C01"_s, const QString &sales = u"S01"_s, const QString &plafonMR = {})
    {
        // The Area column is AREA1 whatever salesman is given, so a customer with S02 differs from
        // the others through its salesman alone. An empty plafonMR becomes NULL, the state of a
        // limit nobody has changed yet. Piutang 777 is a marker that a save of the form must leave
        // alone.
        db::Query q(*branch, u"INSERT INTO tm_customer (KodeCust, NamaCust, MJatuhTempo, Editnama, Alamat, Kota, Kecamatan, "
                     "Telp, Fax, email, webpage, CustType, CreditLimit, Aktif, LevelToko, KodeSales, Hari, "
                     "CreditLimitDivisi1, CreditLimitDivisi2, Piutang, PlafonMR, TglLhrCust, Area) VALUES "
                     "(:k, 'Toko Lama', 30, 'Y', 'Jl. Lama', 'SEMARANG', 'TEMBALANG', '111', 'Pak Lama', '3374', "
                     "'Jl. Pemilik', 'RETAIL', 1000000, 'Y', 'TB 1', :s, 'Senin', 2000000, 3000000, 777, "
                     "NULLIF(:mr, ''), '1980-05-06', 'AREA1')"_s);
        q.bind(u"k"_s, code);
        q.bind(u"s"_s, sales);
        q.bind(u"mr"_s, plafonMR);
        q.exec();
    }

    // Return in the code box triggers the lookup, and for a stored customer the load question
    // comes up during it. The answer must therefore be set with answerYes or answerNo before this
    // call.
    void enterCode(const QString &code)
    {
        type(u"dbKode"_s, code);
        press(Qt::Key_Return);
    }

    // Fills what an active customer needs.
    void fillRequired(TFMasterCustomer &f)
    {
        type(u"dbNama"_s, u"Toko Baru"_s);
        type(u"dbAlamat"_s, u"Jl. Baru"_s);
        f.cbKota->setEditText(u"SEMARANG"_s);
        f.cbKecamatan->setEditText(u"TEMBALANG"_s);
        type(u"dbTelp"_s, u"222"_s);
        type(u"dbPemilik"_s, u"Bu Baru"_s);
        type(u"dbAlamatPemilik"_s, u"Jl. Pemilik Baru"_s);
        f.cbLevelToko->setCurrentText(u"AGEN"_s);
    }

    // CONCAT_WS leaves out NULL values, which would shift the later parts, so the two change marks
    // are turned into '-' first. The untouched customer reads "Toko Lama|Jl.
    // Lama|30|1000000.0000|2000000.0000|-|-|777.0000".
    QString stored(const QString &code = u"C01"_s)
    {
        return value(u"SELECT CONCAT_WS('|', NamaCust, Alamat, MJatuhTempo, CreditLimit, CreditLimitDivisi1, "
                     "IFNULL(PlafonMR,'-'), IFNULL(TerminMR,'-'), Piutang) FROM tm_customer WHERE KodeCust = :k"_s,
                     {{u"k"_s, code}});
    }

    // The order is alphabetical, not the order of writing, so an "After Update" row comes before
    // its "Before Update" row. The whole log is read, so a test with several cases must empty it
    // between them.
    QStringList auditRows()
    {
        db::Query q(*branch, u"SELECT log FROM userlog ORDER BY log"_s);
        q.open();
        QStringList rows;
        for (int r = 0; r < q.recordCount(); ++r)
            rows << q.cell(r, 0).toString();
        return rows;
    }

    // Level, user and area are set before the form opens, because its locks are expected to be
    // right as soon as it is shown. An empty area puts no limit on the customers: those of AREA1
    // salesmen load without it.
    TFMasterCustomer &openAs(const QString &level, const QString &user, const QString &area = {})
    {
        dm().HakAkses = level;
        dm().UserId = user;
        fields().Area = area;
        auto &f = open<TFMasterCustomer>();
        showWindow(f.window());
        return f;
    }
};

TEST_F(MasterCustomerTest, TheDescriptionsMatchTheSchema)
{
    testsupport::expectDescriptionMatchesSchema(*branch, Customer());
    testsupport::expectDescriptionMatchesSchema(*branch, RksSales());
}

// --- rights -------------------------------------------------------------------------

TEST_F(MasterCustomerTest, RightsAndTheCeilingFollowTheLevelAndTheUser)
{
    // The pair lies on both sides of the boundary: 50,000,000 is still allowed to everybody, and
    // one more is refused to those the ceiling binds.
    const db::Currency ceiling = db::Currency::fromInteger(50'000'000);
    const db::Currency above = db::Currency::fromInteger(50'000'001);
    // One row gives the expected answer of the rights functions and, through the same flags, the
    // expected locks of the opened form, so the two cannot drift apart unnoticed.
    struct Case {
        const char *level, *user;
        bool term, plafon, aktif, mutasi, nama;
        ChangeRight change;
        bool ceilingRefusesAbove;
    };
    // Level and user name work together. The name piutangho gives a level 10 user the term and
    // limit rights without a count, yet at level 30 the level wins and the change is allowed Once.
    // The name still lifts the ceiling there, which binds mgr at the same level.
    const Case cases[] = {
        {"22", "mgr", true, true, true, true, true, ChangeRight::Once, false},
        {"30", "mgr", true, true, true, false, false, ChangeRight::Once, true},
        {"10", "piutangho", true, true, false, false, false, ChangeRight::Unlimited, false},
        {"30", "piutangho", true, true, true, false, false, ChangeRight::Once, false},
        {"10", "kasir", false, false, false, false, false, ChangeRight::Refused, true},
        {"01", "admin", false, false, false, false, false, ChangeRight::Refused, true},
    };
    for (const Case &c : cases) {
        const QString level = QString::fromLatin1(c.level), user = QString::fromLatin1(c.user);
        SCOPED_TRACE(level.toStdString() + "/" + user.toStdString());
        const CustomerRights r = customerRights(level, user);
        EXPECT_EQ(r.jatuhTempo, c.term);
        EXPECT_EQ(r.plafon, c.plafon);
        EXPECT_EQ(r.aktif, c.aktif);
        EXPECT_EQ(r.mutasi, c.mutasi);
        EXPECT_EQ(r.namaStored, c.nama);
        EXPECT_EQ(limitChangeRight(level, user), c.change);
        EXPECT_FALSE(exceedsDivisionCeiling(ceiling, level, user)); // the ceiling itself is allowed
        EXPECT_EQ(exceedsDivisionCeiling(above, level, user), c.ceilingRefusesAbove);

        // The form locks what the user may not change.
        auto &f = openAs(level, user);
        EXPECT_EQ(f.dbJatuhTempo->isReadOnly(), !c.term);
        EXPECT_EQ(f.dbCreditLimit->isReadOnly(), !c.plafon);
        EXPECT_EQ(f.dbCreditLimit1->isReadOnly(), !c.plafon);
        EXPECT_EQ(f.cbAktif->isEnabled(), c.aktif);
        EXPECT_EQ(f.cbMutasi->isEnabled(), c.mutasi);
        // This is the lock before a code is entered. It concerns the names of stored customers:
        // for a new code the box opens even for kasir at level 10, as the test of a new customer
        // checks.
        EXPECT_EQ(f.dbNama->isReadOnly(), !c.nama);
        // Each case needs a form opened under its own level and user, so this one is closed before
        // the next case changes them.
        f.closeForm();
        settle();
    }
}

TEST_F(MasterCustomerTest, ADivisionLimitAboveTheCeilingReturnsToItsValueForAUserWhoMayNotGoThere)
{
    // The branch must be split before the form opens, since the division panel is checked right
    // after opening.
    setDivisions(2);
    insertStored();
    // Level 30 with mgr is the useful pair here: it may change limits, so the boxes are open, but
    // it is bound by the ceiling.
    auto &f = openAs(u"30"_s, u"mgr"_s);
    EXPECT_TRUE(f.pnlDivisi->isVisibleTo(&f));
    answerYes();
    enterCode(u"C01"_s);
    // Removes the load question, so that the next comparison sees the ceiling message alone.
    clearMessages();

    // 60,000,000 is above the ceiling of 50,000,000, so the field goes back to the stored
    // 2,000,000 and not to zero or to the ceiling.
    type(u"dbCreditLimit1"_s, u"60000000"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts(),
              QStringList{u"Plafon Piutang melebihi ketentuan maksimal nilai limit. Perlu otorisasi Manager Regional"_s});
    EXPECT_EQ(f.dmdData.field(u"CreditLimitDivisi1"_s).asCurrency(), db::Currency::fromInteger(2'000'000));

    clearMessages();
    // Exactly the ceiling is accepted without a message, and this value is the one saved below.
    type(u"dbCreditLimit1"_s, u"50000000"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts(), QStringList{});
    // Saved by its key while still typing over the ceiling in the second box.
    type(u"dbCreditLimit2"_s, u"70000000"_s);
    answerYes();
    press(Qt::Key_F9);
    // The order of the messages matters: F9 first takes over the box still being typed in, which
    // refuses 70,000,000 and restores 3,000,000, and only then asks to save. Asking first could
    // let the refused value into the row.
    EXPECT_EQ(messageTexts(),
              (QStringList{u"Plafon Piutang melebihi ketentuan maksimal nilai limit. Perlu otorisasi Manager Regional"_s,
                           u"Simpan Edit Data..?"_s}));
    // PlafonMR has become "Sudah", so a change of a division limit uses up the single change just
    // as one of the main limit does.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', CreditLimitDivisi1, CreditLimitDivisi2, PlafonMR) FROM tm_customer"_s),
              "50000000.0000|3000000.0000|Sudah");
}

TEST_F(MasterCustomerTest, ASavedChangeOfLimitOrTermFollowsTheRightsTable)
{
    // Each case starts from a stored customer with the given PlafonMR, applies one change and
    // saves. The row is compared in both outcomes, so a refusal must also leave the database as it
    // was.
    struct Case {
        const char *name, *level, *user, *plafonMR;
        std::function<void(TFMasterCustomer &)> change;
        const char *message; // empty: saved
        const char *row;
    };
    // The field is set directly in the data set because the boxes are read-only for kasir. The
    // save is thereby shown to check the right itself and not to rely on the lock.
    const auto limit = [](TFMasterCustomer &f) { f.dmdData.field(u"CreditLimit"_s).setValue(db::Currency::fromInteger(5'000'000)); };
    const auto term = [](TFMasterCustomer &f) { f.dmdData.field(u"MJatuhTempo"_s).setValue(60); };
    const auto address = [this](TFMasterCustomer &) { type(u"dbAlamat"_s, u"Jl. Pindah"_s); };
    // The marks for limit and term are separate: with PlafonMR at "Sudah" a manager's second limit
    // is refused, yet the first term is saved and sets TerminMR. Changes by piutangho at level 10
    // go through in spite of a mark and set none themselves, so TerminMR stays '-' after the term
    // change.
    const Case cases[] = {
        {"address only", "10", "kasir", "", address, "", "Toko Lama|Jl. Pindah|30|1000000.0000|2000000.0000|-|-|777.0000"},
        {"limit refused", "10", "kasir", "", limit, "User ini tidak boleh mengubah plafon, proses simpan dibatalkan!",
         "Toko Lama|Jl. Lama|30|1000000.0000|2000000.0000|-|-|777.0000"},
        {"term refused", "10", "kasir", "", term,
         "User ini tidak boleh mengubah termin jatuh tempo, proses simpan dibatalkan!",
         "Toko Lama|Jl. Lama|30|1000000.0000|2000000.0000|-|-|777.0000"},
        {"manager, first limit", "30", "mgr", "", limit, "", "Toko Lama|Jl. Lama|30|5000000.0000|2000000.0000|Sudah|-|777.0000"},
        {"manager, second limit", "22", "mgr", "Sudah", limit,
         "Sudah pernah melakukan edit plafon untuk customer ini, proses simpan dibatalkan!",
         "Toko Lama|Jl. Lama|30|1000000.0000|2000000.0000|Sudah|-|777.0000"},
        {"manager, first term", "22", "mgr", "Sudah", term, "", "Toko Lama|Jl. Lama|60|1000000.0000|2000000.0000|Sudah|Sudah|777.0000"},
        {"piutangho, limit", "10", "piutangho", "Sudah", limit, "", "Toko Lama|Jl. Lama|30|5000000.0000|2000000.0000|Sudah|-|777.0000"},
        {"piutangho, term", "10", "piutangho", "", term, "", "Toko Lama|Jl. Lama|60|1000000.0000|2000000.0000|-|-|777.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case stores C01 anew and counts audit rows, so both the customer and the log of
        // the previous case must go first.
        branch->exec(u"DELETE FROM tm_customer; DELETE FROM userlog"_s);
        insertStored(u"C01"_s, u"S01"_s, QString::fromLatin1(c.plafonMR));
        auto &f = openAs(QString::fromLatin1(c.level), QString::fromLatin1(c.user));
        answerYes();
        enterCode(u"C01"_s);
        c.change(f);
        clearMessages();
        // The earlier answer was for the load question; this one is for the save question that F9
        // brings up.
        answerYes();
        press(Qt::Key_F9);
        const QString refusal = QString::fromUtf8(c.message);
        if (refusal.isEmpty()) {
            // A completed save empties the form, and the log holds one row from before the update
            // and one from after it.
            EXPECT_EQ(messageTexts(), QStringList{u"Simpan Edit Data..?"_s});
            EXPECT_EQ(f.dbKode->text(), "");
            EXPECT_EQ(auditRows().size(), 2);
        } else {
            // The refusal follows the save question, so the right is checked after the user has
            // confirmed.
            EXPECT_EQ(messageTexts(), (QStringList{u"Simpan Edit Data..?"_s, refusal}));
            // The form stays as it was; the "Before" audit row stays too.
            EXPECT_EQ(f.dbKode->text(), "C01");
            // The limit in the audit text comes from the form's data, not from the stored row. In
            // the "limit refused" case the log therefore says 5,000,000 while the customer keeps
            // 1,000,000.
            EXPECT_EQ(auditRows(), QStringList{u"Before Update customer C01 : Toko Lama 1:Toko  GD1 CreditLimit= "_s
                                               + f.dmdData.field(u"CreditLimit"_s).asCurrency().toSql()
                                               + u" -  CustomerMutasi=Tidak"_s});
        }
        EXPECT_EQ(stored(), QString::fromUtf8(c.row));
        // Refusal and success must both end the transaction on the form's connection, otherwise
        // later statements on it would join the one left open.
        EXPECT_FALSE(dm().dbMydac.inTransaction());
        f.closeForm();
        settle();
    }
}

// --- loading and saving ----------------------------------------------------------------

TEST_F(MasterCustomerTest, ANewCustomerIsSavedWithItsAuditRowAndANullBirthDateWhenNoneIsGiven)
{
    struct Case {
        const char *name;
        std::function<void(TFMasterCustomer &)> touch;
        const char *birth;
    };
    // A birth date that was not touched must reach the table as NULL, not as some default date.
    // The second case shows that a given date is stored unchanged.
    const Case cases[] = {
        {"no birth date", [](TFMasterCustomer &) {}, "<null>"},
        {"birth date", [](TFMasterCustomer &f) { f.dbTglLahir->setValue(QDate(1985, 7, 9)); }, "1985-07-09"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        branch->exec(u"DELETE FROM tm_customer; DELETE FROM userlog"_s);
        auto &f = openAs(u"10"_s, u"kasir"_s);
        clearMessages();
        // Typed in lower case on purpose: the audit text below has C02, so the form turns the code
        // into upper case.
        enterCode(u"c02"_s);
        EXPECT_EQ(messageTexts(), QStringList{}); // a new code: no question
        EXPECT_FALSE(f.dbNama->isReadOnly());
        // A new customer gets a term of 45 days although kasir may not change terms, and the value
        // is saved as it stands.
        EXPECT_EQ(f.dbJatuhTempo->value(), 45);
        fillRequired(f);
        c.touch(f);
        answerYes();
        press(Qt::Key_F9);
        EXPECT_EQ(messageTexts(), QStringList{u"Simpan Data Baru..?"_s});
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', NamaCust, MJatuhTempo, Aktif, isPPN, CustomerMutasi, Kota, Kecamatan, "
                        "LevelToko) FROM tm_customer WHERE KodeCust = 'C02'"_s),
                  "Toko Baru|45|Y|Tidak|Tidak|SEMARANG|TEMBALANG|AGEN");
        EXPECT_EQ(value(u"SELECT TglLhrCust FROM tm_customer WHERE KodeCust = 'C02'"_s), QString::fromLatin1(c.birth));
        // A new customer leaves a single row, without the name trace and the GD1 that the rows of
        // an edit carry.
        EXPECT_EQ(auditRows(), QStringList{u"Buat customer C02 : Toko Baru CreditLimit= 0 -  CustomerMutasi=Tidak"_s});
        f.closeForm();
        settle();
    }
}

TEST_F(MasterCustomerTest, AnActiveCustomerNeedsItsProfileAnInactiveOneDoesNot)
{
    auto &f = openAs(u"22"_s, u"mgr"_s);
    enterCode(u"C03"_s);
    type(u"dbNama"_s, u"Tanpa Alamat"_s);
    clearMessages();
    press(Qt::Key_F9);
    // The missing address and the other profile fields stop the save before any question is asked,
    // so no answer is set up for this key press.
    EXPECT_EQ(messageTexts(), QStringList{u"Pengisian Data Tidak Lengkap* ..!"_s});
    EXPECT_EQ(focusedName(), "dbKode");
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_customer"_s), "0");

    // The profile is required only of active customers. With the box unchecked the same entries, a
    // code and a name, are enough.
    f.cbAktif->setChecked(false);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', NamaCust, Aktif) FROM tm_customer WHERE KodeCust = 'C03'"_s),
              "Tanpa Alamat|N");
}

TEST_F(MasterCustomerTest, AStoredCustomerLoadsAfterYesAndItsSaveWritesBothAuditRowsWithTheNameTrace)
{
    insertStored();
    // The plan says Kamis while the customer row says Senin, so the day shown by the form reveals
    // which of the two it reads.
    branch->exec(u"INSERT INTO tr_rks_sales (KodeSales, Hari, KodeCust, Aktif) VALUES ('S01', 'Kamis', 'C01', 'YA')"_s);
    auto &f = openAs(u"22"_s, u"mgr"_s);
    answerYes();
    enterCode(u"C01"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Edit Customer C01..?"_s});
    EXPECT_EQ(f.dbNama->text(), "Toko Lama");
    EXPECT_EQ(f.cbKota->currentText(), "SEMARANG");
    EXPECT_EQ(f.cbCustType->currentText(), "RETAIL");
    EXPECT_EQ(f.cbSales->currentKey().toString(), "S01");
    EXPECT_EQ(f.cbHari->currentText(), "Kamis"); // the visit plan's day
    EXPECT_EQ(f.dbJatuhTempo->value(), 30);
    EXPECT_EQ(f.dbTglLahir->value(), QDate(1980, 5, 6));
    EXPECT_TRUE(f.cbAktif->isChecked());
    EXPECT_EQ(focusedName(), "dbNPWP");
    // Only the sub-districts of the customer's city.
    QStringList places;
    for (int i = 0; i < f.cbKecamatan->count(); ++i)
        places << f.cbKecamatan->itemText(i);
    // WELERI is missing because it belongs to KENDAL, and TUTUP because it is inactive. The order
    // is that of the IDs, 1 before 3.
    EXPECT_EQ(places, (QStringList{u"TEMBALANG"_s, u"CANDISARI"_s}));

    // Leaving the box is what takes a name over, so the focus moves away after each one. The
    // loaded name is entry 1 and the two typed names are 2 and 3. Each entry shows only "Toko ",
    // which all three names share.
    type(u"dbNama"_s, u"Toko Ganti"_s);
    focus(u"dbAlamat"_s);
    type(u"dbNama"_s, u"Toko Lagi"_s);
    focus(u"dbAlamat"_s);
    EXPECT_EQ(f.nameTrace(), "1:Toko  2:Toko  3:Toko ");
    clearMessages();
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Simpan Edit Data..?"_s});
    const QString tail = u" : Toko Lagi 1:Toko  2:Toko  3:Toko  GD1 CreditLimit= 1000000 -  CustomerMutasi=Tidak"_s;
    // Both rows carry the final name: even the "Before" row is built from what the form holds at
    // the save, not from the stored "Toko Lama".
    EXPECT_EQ(auditRows(), (QStringList{u"After Update customer C01"_s + tail, u"Before Update customer C01"_s + tail}));
    // What the form does not write stays; the edit is stamped.
    EXPECT_EQ(stored(), "Toko Lagi|Jl. Lama|30|1000000.0000|2000000.0000|-|-|777.0000");
    EXPECT_EQ(value(u"SELECT TS IS NOT NULL FROM tm_customer"_s), "1");
}

TEST_F(MasterCustomerTest, ASaveAfterNoToTheLoadQuestionDoesNotOverwriteTheStoredCustomer)
{
    insertStored();
    auto &f = openAs(u"22"_s, u"mgr"_s);
    answerNo();
    enterCode(u"C01"_s);
    EXPECT_EQ(f.dbNama->text(), "");
    // After No the form does not hold the stored customer, although its code is still in the box.
    // The entries that follow must therefore not be taken for an edit of C01.
    EXPECT_TRUE(f.loadedCode().isEmpty());
    fillRequired(f);
    clearMessages();
    press(Qt::Key_F9);
    // The save is refused without a question, and the checks below show that neither the customer
    // nor the log was written.
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Customer C01 Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"_s});
    EXPECT_EQ(stored(), "Toko Lama|Jl. Lama|30|1000000.0000|2000000.0000|-|-|777.0000");
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), "0");
    EXPECT_EQ(focusedName(), "dbKode");
}

TEST_F(MasterCustomerTest, ACustomerOfAnotherAreaIsOfferedAsNewAndNeitherOverwrittenNorDeleted)
{
    // The row's own Area column still says AREA1, the user's area, so the customer counts as
    // foreign through its salesman S02 alone.
    insertStored(u"C09"_s, u"S02"_s); // salesman of AREA2
    auto &f = openAs(u"22"_s, u"mgr"_s, u"AREA1"_s);
    clearMessages();
    enterCode(u"C09"_s);
    EXPECT_EQ(messageTexts(), QStringList{}); // no "Edit Customer" question
    EXPECT_EQ(f.dbNama->text(), "");
    fillRequired(f);
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Customer C09 Milik Area Lain, Data Tersimpan Tidak Ditimpa ..!"_s});
    EXPECT_EQ(stored(u"C09"_s), "Toko Lama|Jl. Lama|30|1000000.0000|2000000.0000|-|-|777.0000");

    clearMessages();
    answerYes(); // OK
    click(u"btnHapus"_s);
    // Deleting asks first and checks the area afterwards, so even a confirmed delete leaves the
    // foreign customer in place.
    EXPECT_EQ(messageTexts(), (QStringList{u"Yakin Hapus Master Customer 'C09'..?"_s,
                                           u"Kode Customer C09 Milik Area Lain, Tidak Bisa Dihapus ..!"_s}));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_customer"_s), "1");

    // The user's own area's customers load as usual.
    insertStored(u"C01"_s, u"S03"_s);
    clearMessages();
    answerYes();
    enterCode(u"C01"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Edit Customer C01..?"_s});
}

// --- the receivable -----------------------------------------------------------------------

TEST_F(MasterCustomerTest, TheReceivableIsCountedWhenACodeIsEnteredAndShownAfterYes)
{
    // Invoices of C01: today's at a rate of 2, one dated tomorrow, one of the
    // other product part, one of another customer.
    const auto invoices = [this](const QString &divisi1, const QString &divisi2) {
        // J1 counts (1500 - 500) * 2 = 2000. J2 counts its full 300, so a rate of 0 works like a
        // rate of 1. J3 and J4 have large amounts, 4000 and 9000, so that counting either by
        // mistake cannot go unnoticed.
        branch->exec(u"DELETE FROM tr_jual_m; INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, "
                     "BayarTunai, ExRate, Divisi, DivisiJual) VALUES "
                     "('JL', 'J1', '2025-03-10 09:00', 'C01', 1500, 500, 2, 'Galvalum', '%1'), "
                     "('JL', 'J2', '2025-03-11 09:00', 'C01', 300, 0, 0, 'Galvalum', '%2'), "
                     "('JL', 'J3', '2025-03-10 09:00', 'C01', 4000, 0, 1, 'Non Galvalum', '%1'), "
                     "('JL', 'J4', '2025-03-10 09:00', 'C02', 9000, 0, 1, 'Galvalum', '%1')"_s.arg(divisi1, divisi2));
    };
    // Fixes today at the date of J1, which puts J2 one day in the future.
    setToday(QDate(2025, 3, 10));
    insertStored();
    struct Case {
        const char *name;
        int divisions;
        const char *shown, *shown2, *stored;
    };
    // Unsplit, the box shows 2000 because J2 is not due to count until tomorrow, while both stored
    // columns get 2000 + 300 = 2300. Split, each division gets its own sum, and J2 is shown at
    // once as the 300 of division 2.
    const Case cases[] = {
        // Without divisions: the position as of today; every invoice in the caches.
        {"not split", 0, "2.000,00", "", "2300.0000|2300.0000"},
        {"two divisions", 2, "2.000,00", "300,00", "2000.0000|300.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setDivisions(c.divisions);
        invoices(u"CUSTDIV-G"_s, u"CUSTDIV-N"_s);
        // No count gives -1, so any other value afterwards must have been written by the lookup in
        // this case.
        branch->exec(u"UPDATE tm_customer SET PiutangDivisi1 = -1, PiutangDivisi2 = -1"_s);
        auto &f = openAs(u"10"_s, u"kasir"_s);
        // No comes first, to show that the stored counts do not depend on the answer; the same
        // code is then entered again with Yes.
        answerNo();
        enterCode(u"C01"_s);
        // Counted and stored whatever the answer; shown only for a loaded customer.
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', PiutangDivisi1, PiutangDivisi2) FROM tm_customer"_s),
                  QString::fromLatin1(c.stored));
        EXPECT_EQ(f.dbPiutang->text(), "");
        f.dbKode->setFocus();
        answerYes();
        enterCode(u"C01"_s);
        EXPECT_EQ(f.dbPiutang->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(f.dbPiutang2->text(), QString::fromUtf8(c.shown2));
        EXPECT_FALSE(dm().dbMydac.inTransaction());
        f.closeForm();
        settle();
    }
}

// --- the visit plan -----------------------------------------------------------------------

TEST_F(MasterCustomerTest, TheVisitPlanOfEverySalesmanLandsInTheCustomersOneRow)
{
    // With two divisions the form takes three pairs of salesman and day: the customer's own and
    // one for each division. All of them belong in one plan row.
    setDivisions(2);
    auto &f = openAs(u"22"_s, u"mgr"_s);
    enterCode(u"C05"_s);
    fillRequired(f);
    f.cbSales->setCurrentKey(u"S01"_s);
    f.cbHari->setCurrentText(u"Senin"_s);
    f.cbSales1->setCurrentKey(u"S03"_s);
    f.cbHari1->setCurrentText(u"Selasa"_s);
    f.cbSales2->setCurrentKey(u"S02"_s);
    f.cbHari2->setCurrentText(u"Rabu"_s);
    answerYes();
    press(Qt::Key_F9);
    // COUNT(*) shows that there is one row and not one for each salesman. With a single row each
    // MAX simply returns its column, which lets the values stand beside the count.
    const QString plan = u"SELECT CONCAT_WS('|', COUNT(*), MAX(KodeSales), MAX(Hari), MAX(KodeSales1), MAX(Hari1), "
                         "MAX(KodeSales2), MAX(Hari2), MAX(NamaSales), MAX(Aktif)) FROM tr_rks_sales WHERE KodeCust = 'C05'"_s;
    EXPECT_EQ(value(plan), "1|S01|Senin|S03|Selasa|S02|Rabu|Budi|YA");
    // The row's salesman is division 1's; a stored customer's day, too, in
    // a branch of two divisions.
    const QString row = u"SELECT CONCAT_WS('|', KodeSales, Hari, SalesDivisi1, Hari1) FROM tm_customer"_s;
    EXPECT_EQ(value(row), "S03|Senin|S03|Selasa");

    // A later save moves the days of that same row.
    answerYes();
    // The save has emptied the form, so the customer is loaded again. Its salesman is now S03, as
    // the first save stored, and the next save carries S03 into the plan row.
    enterCode(u"C05"_s);
    EXPECT_EQ(f.cbHari1->currentText(), "Selasa");
    f.cbHari->setCurrentText(u"Jumat"_s);
    f.cbHari2->setCurrentText(u"Sabtu"_s);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(value(plan), "1|S03|Jumat|S03|Selasa|S02|Sabtu|Budi|YA");
    // The first save of the new customer kept its own day, Senin. The second is an edit, so the
    // day now comes from division 1: Selasa, and not the Jumat that went into the plan.
    EXPECT_EQ(value(row), "S03|Selasa|S03|Selasa");
}

// --- atomicity ----------------------------------------------------------------------------

TEST_F(MasterCustomerTest, ASaveOrDeleteThatFailsHalfwayLeavesNothingBehind)
{
    // Makes the database refuse the plan row, one of several writes in a save, so that the others
    // have something to be rolled back with.
    branch->exec(u"CREATE TRIGGER tr_rks_sales_refuse BEFORE INSERT ON tr_rks_sales FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rencana kunjungan ditolak'"_s);
    auto &f = openAs(u"22"_s, u"mgr"_s);
    enterCode(u"C07"_s);
    fillRequired(f);
    // A salesman and a day give the save a plan row to insert, and that insert is what sets off
    // the trigger.
    f.cbSales->setCurrentKey(u"S01"_s);
    f.cbHari->setCurrentText(u"Senin"_s);
    clearMessages();
    answerYes();
    press(Qt::Key_F9);
    // An ASSERT, because the next lines read the last message. The two are the save question and
    // the database error.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().last().kind, ui::MessageKind::Error);
    EXPECT_TRUE(messages().last().text.contains(u"rencana kunjungan ditolak"_s));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_customer"_s), "0");
    // The audit row belongs to the same transaction as the customer, so the failed save leaves no
    // trace in the log.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), "0");
    EXPECT_FALSE(dm().dbMydac.inTransaction());
    EXPECT_EQ(f.dbKode->text(), "C07"); // the entries stay for another try
    EXPECT_EQ(f.dbNama->text(), "Toko Baru");

    branch->exec(u"DROP TRIGGER tr_rks_sales_refuse"_s);
    // The second attempt uses the entries as they stand, without typing anything again, so a
    // failed save must leave the form able to save.
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_customer"_s), "1");

    branch->exec(u"CREATE TRIGGER tm_customer_keep BEFORE DELETE ON tm_customer FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'hapus ditolak'"_s);
    // The successful save has emptied the code box, and the delete needs the code.
    f.dbKode->setText(u"C07"_s);
    clearMessages();
    answerYes();
    click(u"btnHapus"_s);
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_customer"_s), "1");
    EXPECT_FALSE(dm().dbMydac.inTransaction());
    branch->exec(u"DROP TRIGGER tm_customer_keep"_s);
    // The code is still in the box after the failed delete, so pressing the button again is
    // enough; only the completed delete empties it.
    answerYes();
    click(u"btnHapus"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_customer"_s), "0");
    EXPECT_EQ(f.dbKode->text(), "");
}

// --- keys ---------------------------------------------------------------------------------

TEST_F(MasterCustomerTest, F1PicksACustomerToLoadAndF8OpensTheCustomerListPrint)
{
    insertStored();
    auto &f = openAs(u"22"_s, u"mgr"_s);
    // Stands in for the user's choice in the list: it sets the code and accepts the dialog. It has
    // to be in place before F1 is pressed, as does the answer to the load question.
    answerDialog([](QDialog &dialog) {
        auto *list = qobject_cast<TFlistCustomer *>(&dialog);
        EXPECT_NE(list, nullptr);
        if (list)
            list->KodeCust = u"C01"_s;
        return int(QDialog::Accepted);
    });
    answerYes();
    press(Qt::Key_F1);
    settle();
    EXPECT_EQ(messageTexts(), QStringList{u"Edit Customer C01..?"_s});
    EXPECT_EQ(f.dbNama->text(), "Toko Lama");
    EXPECT_EQ(focusedName(), "dbNPWP");

    QString opened;
    // The handler runs while F8 is being processed, so the name can be read right after the key
    // press. Rejected closes the print dialog without going on to print.
    answerDialog([&opened](QDialog &dialog) {
        opened = dialog.objectName();
        return int(QDialog::Rejected);
    });
    press(Qt::Key_F8);
    EXPECT_EQ(opened, "FPrintMasterCustomer");
}

// --- lists ---------------------------------------------------------------------------------

TEST_F(MasterCustomerTest, TheCityBoxesOfCustomerAndSupplierListTheActiveCitiesInTheirOrder)
{
    const auto items = [](QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    auto &customer = openAs(u"10"_s, u"kasir"_s);
    // KENDAL has ID 1 but was inserted after SEMARANG with ID 2, so the order of insertion would
    // fail here. UNGARAN is inactive and left out.
    EXPECT_EQ(items(customer.cbKota), (QStringList{u"KENDAL"_s, u"SEMARANG"_s}));
    // Each city with its type and province beside it.
    EXPECT_EQ(customer.cbKota->model()->index(0, 1).data().toString(), "Kabupaten");
    EXPECT_EQ(customer.cbKota->model()->index(1, 2).data().toString(), "Jawa Tengah");
    // In a branch without divisions the panel and the second receivable box are hidden.
    EXPECT_FALSE(customer.pnlDivisi->isVisibleTo(&customer));
    EXPECT_FALSE(customer.dbPiutang2->isVisibleTo(&customer));
    customer.closeForm();
    settle();
    auto &supplier = open<TFMasterSupplier>();
    EXPECT_EQ(items(supplier.cbKota), (QStringList{u"KENDAL"_s, u"SEMARANG"_s}));
}

TEST_F(MasterCustomerTest, TheDivisionCaptionsNameTheDivisions)
{
    setDivisions(2);
    auto &f = openAs(u"10"_s, u"kasir"_s);
    // An ASSERT, because the captions below read both entries by index. They are compared with the
    // form's own list, so the test does not depend on how the divisions are named.
    ASSERT_EQ(f.divisions().size(), 2);
    EXPECT_EQ(f.lblPlafon1->text(), u"Plafon "_s + f.divisions().at(0));
    EXPECT_EQ(f.lblHari2->text(), u"Hari RKS "_s + f.divisions().at(1));
    EXPECT_EQ(f.lblPiutang2->text(), u"Piutang "_s + f.divisions().at(1));
    EXPECT_TRUE(f.dbPiutang2->isVisibleTo(&f));
}

// --- the demo branch ----------------------------------------------------------------------

class MasterCustomerDemoTest : public testsupport::FormTest {};

TEST_F(MasterCustomerDemoTest, TheDemoBranchHasCustomersInTwoAreasAndTheListsTheFormReads)
{
    const QString database = testsupport::createScratchDatabase(u"cdemo"_s);
    const testsupport::ScriptRun run = testsupport::loadDemo(database);
    // Without a complete demo script the remaining checks would say nothing, so the test stops
    // here and prints the script's output.
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    db::Connection demo(testsupport::paramsFor(database));
    // Follows each customer to its salesman's area; a customer whose salesman does not exist drops
    // out of the join.
    EXPECT_EQ(testsupport::scalar(demo, u"SELECT GROUP_CONCAT(DISTINCT s.Area ORDER BY s.Area) FROM tm_customer c "
                                        "JOIN tm_sales s ON s.KodeSales = c.KodeSales"_s),
              "AREA1,AREA2");

    // This test opens its own session on the demo database. It is held by a pointer so that it can
    // be ended at a chosen point, after the form.
    auto session = std::make_unique<testsupport::AppSession>(testsupport::paramsFor(database));
    session->dm().HakAkses = u"22"_s;
    session->dm().UserId = u"admin"_s;
    session->fields().Area = u"AREA1"_s;
    auto *form = host().open<TFMasterCustomer>();
    showWindow(form->window());
    EXPECT_GT(form->cbCustType->count(), 1);
    EXPECT_GT(form->cbKota->count(), 0);
    EXPECT_GT(form->cbArea->count(), 1);

    answerYes();
    // The user is limited to AREA1, so the load question also shows that C0001 belongs to a
    // salesman of that area.
    type(u"dbKode"_s, u"C0001"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts(), QStringList{u"Edit Customer C0001..?"_s});
    EXPECT_EQ(form->cbHari->currentText(), "Senin");
    form->closeForm();
    settle();
    // The session ends only after the form is closed and settled, because the form works on the
    // session's connection.
    session.reset();
}

} // namespace
