// The chart of accounts: the code rules, and "Master Perkiraan" driven
// through its keys, list and buttons against a branch database.

#include "ledger/Chart.h"
#include "ledger/Perkiraan.h"

#include "app/MainFields.h"
#include "masterdata/ListCustomer.h"
#include "masterdata/ListSupplier.h"
#include "platform/db/Connection.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include "support/MasterFormTest.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace ledger;

namespace {

// Main account codes are four characters long and sub account codes six, so 1110 and 111001 are
// accepted while 11100 is neither. openChart gives the form the same two lengths.
const CodeLengths kLengths{4, 6};

// Makes the row of a grid whose `field` holds `code` current, as a click does.
void chooseRow(ui::DbGrid *grid, db::Dataset &rows, const QString &field, const QString &code)
{
    // The record number doubles as the row of the view, so this works only while the grid shows
    // the dataset in its own order. The first match wins.
    for (int r = 0; r < rows.recordCount(); ++r)
        if (rows.cell(r, rows.fieldIndex(field)).toString() == code) {
            grid->view()->setCurrentIndex(grid->view()->model()->index(r, 0));
            return;
        }
    // A missing code is reported with the codes that were there. The failure does not stop the
    // test, and the current row stays as it was.
    QStringList seen;
    for (int r = 0; r < rows.recordCount(); ++r)
        seen << rows.cell(r, rows.fieldIndex(field)).toString();
    ADD_FAILURE() << "no row " << code.toStdString() << " in " << seen.join(u',').toStdString();
}

// --- the code rules -------------------------------------------------------------

struct RuleCase {
    const char *code;
    CodeEntry entry;
    // When this is false, only the refusal is checked and the expectations after it are ignored.
    bool valid;
    const char *subPerk;
    int neraca;
    // An empty text means that the rule leaves the side open.
    const char *dk;
};

TEST(ChartCodeRule, LengthKindLevelAndSideFollowTheCodeAndTheWayItCame)
{
    const CodeEntry E = CodeEntry::Enter, L = CodeEntry::ListClosed;
    // With Enter, a main code ending in 00 is level 0, another main code level 1 and a sub code
    // level 2, as 1100, 1110 and 111001 show. In these rows the first digit gives the side: 1, 5
    // and 6 are D, while 2, 3, 4 and 7 are K. By the list, the level is 1 even for 1100 and
    // 111001.
    const RuleCase cases[] = {
        {"1100", E, true, "False", 0, "D"},     // a class heading
        {"1110", E, true, "False", 1, "D"},
        {"111001", E, true, "True", 2, "D"},
        {"2110", E, true, "False", 1, "K"},
        {"3100", E, true, "False", 0, "K"},
        {"411001", E, true, "True", 2, "K"},
        {"5110", E, true, "False", 1, "D"},
        {"611001", E, true, "True", 2, "D"},
        {"7110", E, true, "False", 1, "K"},
        {" 1110 ", E, true, "False", 1, "D"},   // trimmed
        {"1110", L, true, "False", 1, ""},      // from the list: level 1, no side
        {"1100", L, true, "False", 1, ""},
        {"111001", L, true, "True", 1, ""},
        {"11", E, false, "", 1, ""},
        {"11100", E, false, "", 1, ""},
        {"1110011", L, false, "", 1, ""},
        {"", E, false, "", 1, ""},
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.entry == E ? " Enter" : " list"));
        const CodeRule rule = codeRule(QString::fromLatin1(c.code), kLengths, c.entry);
        EXPECT_EQ(rule.valid, c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(rule.subPerk, QString::fromLatin1(c.subPerk));
        // The flag and the text state the same fact, so they must not drift apart.
        EXPECT_EQ(rule.sub, rule.subPerk == u"True");
        EXPECT_EQ(rule.neraca, c.neraca);
        EXPECT_EQ(rule.dk, QString::fromLatin1(c.dk));
    }
}

// The level stored for a new account is worked out apart from codeRule, whose list path answers
// level 1 for every valid code. Without this step 6100 taken from the list would be stored at
// level 1, where the form test below expects 0.
TEST(ChartCodeRule, ANewAccountIsStoredAtTheLevelOfItsKindAndCode)
{
    EXPECT_EQ(newAccountLevel(u"111001"_s, true), 2);
    EXPECT_EQ(newAccountLevel(u"1100"_s, false), 0);
    EXPECT_EQ(newAccountLevel(u"1110"_s, false), 1);
}

// --- the form -------------------------------------------------------------------

// The chart of two years: 1100 and 1110 in both (named apart), a journal of
// 2026 on 111001, a customer and a supplier to name as master codes.
constexpr auto kChart = R"SQL(
DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM mperkiraan; DELETE FROM userlog;
DELETE FROM tm_customer WHERE KodeCust IN ('C01', 'C''%1'); DELETE FROM tm_supplier WHERE KodeSupp = 'S01';
INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Saldo, Sub, Master_kode) VALUES
  (2026, '1100', 'AKTIVA LANCAR', 0, 'False', 0, 'D', 0, '', ''),
  (2026, '1110', 'KAS', 0, 'False', 1, 'D', 0, '', ''),
  (2026, '111001', 'Kas Besar', 250000, 'True', 2, 'D', 75, '', ''),
  (2026, '4100', 'PENJUALAN', 0, 'False', 0, 'K', 0, '', ''),
  (2026, '4110', 'PENJUALAN BARANG', 0, 'False', 1, 'K', 0, '', ''),
  (2025, '1110', 'KAS 2025', 0, 'False', 1, 'D', 0, '', ''),
  (2025, '111001', 'Kas Besar 2025', 100, 'True', 2, 'D', 0, '', '');
INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Jns_jurnal, Tgl_validasi, Status_Val)
  VALUES ('2026-02-01', 'JU0001', 'pakai kas', 'JU', '2026-02-01', '1');
INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Jns_jurnal)
  VALUES (2026, '2026-02-01', 'JU0001', 1, '111001', 1000, 0, 'JU');
INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C01', 'Toko Satu'), ('C''%1', 'Toko ''Kutip''');
INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('S01', 'Pemasok Satu');
)SQL";

class ChartTest : public testsupport::MasterFormTest {
protected:
    ChartTest() : MasterFormTest(u"chart"_s) {}

    void prepareBranch() override
    {
        branch->exec(QString::fromUtf8(kChart));
        branch->exec(u"DROP TRIGGER IF EXISTS mperkiraan_refuse"_s);
    }

    void TearDown() override
    {
        // Tear-down also runs after a test that stopped at a failed ASSERT. Dropping the trigger
        // here keeps it from refusing the inserts of the next test, and IF EXISTS makes the call
        // harmless where no trigger was made.
        branch->exec(u"DROP TRIGGER IF EXISTS mperkiraan_refuse"_s);
        MasterFormTest::TearDown();
    }

    TFPerkiraan &openChart(int year = 2026)
    {
        // The code lengths and the working date are set before the form is opened. The year of
        // that date selects the chart the form lists, loads and saves, so a test picks its year
        // here.
        fields().PanjangKodePerk = 4;
        fields().PanjangSubKodePerk = 6;
        fields().TglKerja = QDate(year, 3, 10);
        auto &form = open<TFPerkiraan>();
        showWindow(form.window());
        return form;
    }

    // Enter in the code field, as a user types a code.
    void enterCode(const QString &code)
    {
        type(u"dbCode"_s, code);
        // For a code the chart already has, this key brings up the question whether to edit it.
        // Callers must queue their answer before calling enterCode, or the question meets no
        // answer.
        press(Qt::Key_Return);
    }

    // The code list opened and closed: over the account of the list when
    // the chart has it (a choice), else over the typed code.
    void closeListOver(TFPerkiraan &form, const QString &code)
    {
        focus(u"dbCode"_s);
        form.dbCode->setEditText(code);
        form.dbCode->showPopup();
        // findText gives -1 for a code the list does not hold. The typed text is then left alone,
        // and closing the list offers it as a new account.
        const int row = form.dbCode->findText(code);
        if (row >= 0)
            form.dbCode->setCurrentIndex(row);
        form.dbCode->hidePopup();
        settle();
        // The closed list hands the activation back to the form.
        showWindow(form.window());
    }

    QString stored(const QString &columns, const QString &code, int year = 2026)
    {
        return value(u"SELECT CONCAT_WS('|', %1) FROM mperkiraan WHERE Tahun = :t AND Kode_perk = :k"_s.arg(columns),
                     {{u"t"_s, year}, {u"k"_s, code}});
    }

    // The rows are sorted by their text and not by time, so "Buat" comes before "Hapus" whatever
    // was written first. GROUP_CONCAT gives NULL for an empty table, which IFNULL turns into an
    // empty text.
    QString auditRows() { return value(u"SELECT IFNULL(GROUP_CONCAT(log ORDER BY log SEPARATOR ' / '), '') FROM userlog"_s); }
};

struct EntryCase {
    const char *code;
    // True takes the code by closing the list over it, false by typing it and pressing Enter.
    bool byList;
    const char *shownDK;        // after the code was taken
    bool subChecked;
    const char *stored;         // Neraca|Sub_perk|DK|Saldo after the save
};

TEST_F(ChartTest, ANewAccountTakesItsKindLevelAndSideByEitherEntryPath)
{
    // Codes taken from the list show no side, so the K stored for them is the one the test types
    // in afterwards. 5110 shows this: Enter would have given it D. The levels still follow the
    // code: 6100 is stored at 0, 5110 at 1 and 411002 at 2.
    const EntryCase cases[] = {
        {"1200", false, "D", false, "0|False|D|0"},
        {"1120", false, "D", false, "1|False|D|0"},
        {"111002", false, "D", true, "2|True|D|0"},
        {"4120", false, "K", false, "1|False|K|0"},
        {"411001", false, "K", true, "2|True|K|0"},
        {"6100", true, "", false, "0|False|K|0"},
        {"5110", true, "", false, "1|False|K|0"},
        {"411002", true, "", true, "2|True|K|0"},
    };
    TFPerkiraan &form = openChart();
    for (const EntryCase &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        SCOPED_TRACE((code + (c.byList ? u" list"_s : u" Enter"_s)).toStdString());
        clearMessages();
        if (c.byList) {
            // The answer has to wait before the list closes, because closing it over an unknown
            // code is what raises the question.
            answerYes(); // "Menambah data baru ?"
            closeListOver(form, code);
            EXPECT_EQ(messageTexts(), QStringList{u"Menambah data baru ?"_s});
            clearMessages();
        } else {
            enterCode(code);
        }
        EXPECT_EQ(focusedName(), u"dbNamaPerk"_s);
        EXPECT_EQ(form.dbDK->currentText(), QString::fromLatin1(c.shownDK));
        EXPECT_EQ(form.rbSubPerkiraan->isChecked(), c.subChecked);
        // Nothing is stored under a new code yet, so there is nothing to delete.
        EXPECT_FALSE(form.BtDelete->isEnabled());
        type(u"dbNamaPerk"_s, u"Akun "_s + code);
        // This tests for an empty C string, the mark of the cases that show no side.
        if (*c.shownDK == 0) {
            // No side yet: the save asks for one and keeps the entries.
            press(Qt::Key_F9);
            // The single message shows that the save stopped at the missing side before it asked
            // for confirmation, so no answer is queued for this F9.
            EXPECT_EQ(messageTexts(), QStringList{u"Pengisian data salah ..!"_s});
            EXPECT_EQ(focusedName(), u"dbDK"_s);
            EXPECT_EQ(form.dbNamaPerk->text(), u"Akun "_s + code);
            // A small k is typed and a capital K is expected in the table.
            type(u"dbDK"_s, u"k"_s);
        }
        answerYes(); // "Simpan Data Baru..?"
        press(Qt::Key_F9);
        EXPECT_EQ(stored(u"Neraca, Sub_perk, DK, Saldo"_s, code), QString::fromLatin1(c.stored));
        // A successful save empties the code and locks the name, so each case of the loop starts
        // from a reset form.
        EXPECT_EQ(form.dbCode->code(), QString());
        EXPECT_FALSE(form.dbNamaPerk->isEnabled());
    }
}

TEST_F(ChartTest, AWrongLengthIsRefusedAndResetsAlsoForAStoredCode)
{
    // A five-character code cannot be made through the form, so it is inserted directly. Entering
    // it must give the length message and not the edit question, which shows that the length is
    // checked before the chart is searched.
    branch->exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK) VALUES (2026, '11100', 'LIMA', 'False', 1, 'D')"_s);
    TFPerkiraan &form = openChart();
    for (const QString &code : {u"11"_s, u"11100"_s}) {
        clearMessages();
        enterCode(code);
        EXPECT_EQ(messageTexts(), QStringList{u"Pengisian Kode Perkiraan Salah ..!"_s});
        EXPECT_EQ(form.dbCode->code(), QString());
        EXPECT_FALSE(form.btnSimpan->isEnabled());
        EXPECT_EQ(focusedName(), u"dbCode"_s);
    }
    clearMessages();
    press(Qt::Key_Return); // an empty code goes on to "F10 - &Keluar"
    EXPECT_EQ(focusedName(), u"btnKeluar"_s);
}

TEST_F(ChartTest, EditingKeepsTheLevelAndTheKindRadioChangesOnlySubPerk)
{
    TFPerkiraan &form = openChart();
    answerYes(); // "Edit perkiraan 1100..?"
    enterCode(u"1100"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Edit perkiraan 1100..?"_s});
    EXPECT_EQ(form.dbNamaPerk->text(), u"AKTIVA LANCAR"_s);
    EXPECT_TRUE(form.BtDelete->isEnabled());
    type(u"dbNamaPerk"_s, u"AKTIVA 'LANCAR' 100%"_s);
    // The entry takes a decimal comma, and the table then holds 1234.5.
    type(u"dbsaldoawal"_s, u"1234,5"_s);
    // The radio turns 1100 into a sub account. The save below must write Sub_perk True and still
    // leave Neraca at 0, although a new sub account would get level 2.
    form.rbSubPerkiraan->setChecked(true);
    answerYes(); // "Simpan Edit Data..?"
    press(Qt::Key_F9);
    EXPECT_EQ(stored(u"Nama_perk, Saldo_awal, Neraca, Sub_perk"_s, u"1100"_s), u"AKTIVA 'LANCAR' 100%|1234.5|0|True"_s);

    // From the list an account is loaded without a question; the balance
    // the routines keep stays.
    closeListOver(form, u"111001"_s);
    EXPECT_EQ(form.dbNamaPerk->text(), u"Kas Besar"_s);
    EXPECT_TRUE(form.rbSubPerkiraan->isChecked());
    answerYes();
    press(Qt::Key_F9);
    // Saldo was seeded with 75 and is not among the form's entries, so this fails if an edit
    // writes the column back as zero.
    EXPECT_EQ(stored(u"Nama_perk, Neraca, Saldo"_s, u"111001"_s), u"Kas Besar|2|75"_s);
}

TEST_F(ChartTest, OneCodeInTwoYearsIsKeptApart)
{
    TFPerkiraan &form = openChart(2026);
    EXPECT_EQ(form.QKodeRek.recordCount(), 5);
    // Each question uses up one queued answer: first the edit, then the save, then the second edit
    // and at last the delete. A missing or extra answerYes would shift the ones that follow.
    answerYes();
    enterCode(u"1110"_s);
    EXPECT_EQ(form.dbNamaPerk->text(), u"KAS"_s);
    type(u"dbNamaPerk"_s, u"KAS BARU"_s);
    answerYes();
    press(Qt::Key_F9);
    answerYes();
    enterCode(u"1110"_s);
    answerYes(); // "Yakin Hapus Kode Perk '1110'..?"
    click(u"BtDelete"_s);
    EXPECT_EQ(stored(u"Nama_perk"_s, u"1110"_s), u"<none>"_s);
    // The delete must filter on the year as well as the code, or the account of 2025 would go too.
    EXPECT_EQ(stored(u"Nama_perk"_s, u"1110"_s, 2025), u"KAS 2025"_s);
    form.closeForm();
    settle();

    // A year's form lists and loads that year's accounts only.
    TFPerkiraan &earlier = openChart(2025);
    // Only the two accounts of 2025 are in the list, against five for 2026.
    EXPECT_EQ(earlier.QKodeRek.recordCount(), 2);
    answerYes();
    enterCode(u"111001"_s);
    EXPECT_EQ(earlier.dbNamaPerk->text(), u"Kas Besar 2025"_s);
}

TEST_F(ChartTest, TheSaveAndTheHapusButtonWriteTheirAuditRowsThePopUpDeleteNone)
{
    TFPerkiraan &form = openChart();
    enterCode(u"111002"_s);
    type(u"dbNamaPerk"_s, u"Kas Kecil"_s);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(auditRows(), u"Buat Perkiraan (Kode Perkiraan=111002)"_s);

    answerYes(); // "Edit perkiraan 111002..?"
    enterCode(u"111002"_s);
    answerYes(); // OK to "Yakin Hapus Kode Perk '111002'..?"
    click(u"BtDelete"_s);
    EXPECT_EQ(messageTexts().last(), u"Yakin Hapus Kode Perk '111002'..?"_s);
    EXPECT_EQ(stored(u"Nama_perk"_s, u"111002"_s), u"<none>"_s);
    EXPECT_EQ(auditRows(), u"Buat Perkiraan (Kode Perkiraan=111002) / Hapus Perkiraan (kode perkiraan=111002)"_s);

    // The pop-up delete of the list's current account writes none.
    chooseRow(form.Grid1, form.QKodeRek, u"kode_perk"_s, u"4110"_s);
    answerYes(); // OK to "Yakin Hapus Kode Perkiraan '4110'..?"
    form.Hapus1->trigger();
    EXPECT_EQ(messageTexts().last(), u"Yakin Hapus Kode Perkiraan '4110'..?"_s);
    EXPECT_EQ(stored(u"Nama_perk"_s, u"4110"_s), u"<none>"_s);
    // The log still holds just the two earlier rows although 4110 is gone.
    EXPECT_EQ(auditRows(), u"Buat Perkiraan (Kode Perkiraan=111002) / Hapus Perkiraan (kode perkiraan=111002)"_s);
}

TEST_F(ChartTest, ADeleteOfAnAccountThatJournalsUseIsRefusedNamingItAndWritesNothing)
{
    TFPerkiraan &form = openChart();
    answerYes();
    enterCode(u"111001"_s);
    answerYes();
    click(u"BtDelete"_s);
    // The question was answered with yes, so the refusal is the message that follows it. The
    // journal line on 111001 in 2026 is what blocks the delete.
    EXPECT_EQ(messageTexts().last(), u"Kode Perkiraan 111001 Sudah Dipakai Jurnal Tahun 2026, Tidak Bisa Dihapus ..!"_s);
    EXPECT_EQ(stored(u"Nama_perk"_s, u"111001"_s), u"Kas Besar"_s);
    EXPECT_EQ(auditRows(), QString());

    // The same code of a year without journals goes.
    form.closeForm();
    settle();
    // The same code in 2025 has no journal line, so the check for use has to look at the year too.
    openChart(2025);
    answerYes();
    enterCode(u"111001"_s);
    answerYes();
    click(u"BtDelete"_s);
    EXPECT_EQ(stored(u"Nama_perk"_s, u"111001"_s, 2025), u"<none>"_s);
}

TEST_F(ChartTest, AFailedSaveShowsTheServersMessageStoresNothingAndKeepsTheEntries)
{
    // SQLSTATE 45000 is the general state for errors raised by SQL code. The trigger makes the
    // server refuse every insert into the chart with a text the test can recognise.
    branch->exec(u"CREATE TRIGGER mperkiraan_refuse BEFORE INSERT ON mperkiraan FOR EACH ROW"
                 " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'perkiraan ditolak server'"_s);
    TFPerkiraan &form = openChart();
    enterCode(u"111003"_s);
    type(u"dbNamaPerk"_s, u"Kas Cabang"_s);
    answerYes();
    press(Qt::Key_F9);
    // Reading last() from an empty list is not allowed, so the test stops here if no message came.
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messageTexts().last().contains(u"perkiraan ditolak server"_s)) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(messages().last().kind, ui::MessageKind::Error);
    EXPECT_EQ(stored(u"Nama_perk"_s, u"111003"_s), u"<none>"_s);
    // A failed save must not leave an audit row for an account that was never stored.
    EXPECT_EQ(auditRows(), QString());
    EXPECT_EQ(form.dbCode->code(), u"111003"_s);
    EXPECT_EQ(form.dbNamaPerk->text(), u"Kas Cabang"_s);
    EXPECT_TRUE(form.btnSimpan->isEnabled());

    branch->exec(u"DROP TRIGGER mperkiraan_refuse"_s);
    // The entries are not typed again, so this save passes only if the form really kept all of
    // them.
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(stored(u"Nama_perk"_s, u"111003"_s), u"Kas Cabang"_s);
}

TEST_F(ChartTest, TheMasterCodeComesFromTheCustomerOrTheSupplierList)
{
    TFPerkiraan &form = openChart();
    enterCode(u"111004"_s);
    type(u"dbNamaPerk"_s, u"Piutang Toko"_s);
    form.rbSupplier->setChecked(true);
    // The handler checks the type of the dialog, since the chosen radio button decides which list
    // F1 opens. Leaving the supplier list without a choice must not put anything into the field.
    answerDialog([&](QDialog &list) {
        EXPECT_NE(dynamic_cast<masterdata::TFlistSupplier *>(&list), nullptr);
        return int(QDialog::Rejected); // left without a choice
    });
    focus(u"dbMasterKode"_s);
    press(Qt::Key_F1);
    EXPECT_EQ(form.dbMasterKode->text(), QString());
    // Only the radio button changes here, and the same key then opens the customer list.
    form.rbCustomer->setChecked(true);
    answerDialog([&](QDialog &list) {
        EXPECT_NE(dynamic_cast<masterdata::TFlistCustomer *>(&list), nullptr);
        type(u"dbcari"_s, u"Toko Satu"_s);
        press(Qt::Key_Return); // to the grid, the search run
        press(Qt::Key_Return); // chooses
        return int(QDialog::Accepted);
    });
    focus(u"dbMasterKode"_s);
    press(Qt::Key_F1);
    EXPECT_EQ(form.dbMasterKode->text(), u"C01"_s);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(stored(u"Master_kode"_s, u"111004"_s), u"C01"_s);
}

// --- bad input ------------------------------------------------------------------

struct BadInput {
    // This becomes part of the test name, so it must be unique and made of letters and digits.
    const char *name;
    const char *code;
    // After the code and a name: the entry typed into (a radio: clicked)
    // and its text.
    const char *entry;
    const char *text;
    const char *message;
    const char *focus;
};

// Deriving from both classes gives every case the chart database and helpers of ChartTest together
// with its own BadInput. Each case runs as a separate test with a fresh set-up.
class ChartBadInputTest : public ChartTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(ChartBadInputTest, IsRefusedInTheFormsWordsStoresNothingAndKeepsTheEntries)
{
    const BadInput &c = GetParam();
    TFPerkiraan &form = openChart();
    const QString code = QString::fromUtf8(c.code);
    enterCode(code);
    type(u"dbNamaPerk"_s, u"Nama 'Uji' 5%"_s);
    const QString entry = QString::fromLatin1(c.entry);
    // The prefix rb marks a radio button, which is clicked. Any other entry gets the text of the
    // case typed in.
    if (entry.startsWith(u"rb"_s))
        click(entry);
    else {
        // A one-letter combo holds its letter: the user takes it out first.
        focus(entry);
        // dbDK already shows the side that the code gave it, so its one letter is removed before
        // the new one is typed. In an empty entry both keys change nothing.
        press(Qt::Key_End);
        press(Qt::Key_Backspace);
        type(entry, QString::fromUtf8(c.text));
    }
    clearMessages();
    press(Qt::Key_F9);
    // Exactly one message is allowed, so the refusal must come before the question to save.
    EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(focusedName(), QString::fromUtf8(c.focus));
    EXPECT_EQ(stored(u"Nama_perk"_s, code), u"<none>"_s);
    EXPECT_EQ(auditRows(), QString());
    EXPECT_EQ(form.dbCode->code(), code);
    EXPECT_EQ(form.dbNamaPerk->text(), u"Nama 'Uji' 5%"_s);
}

// 113001 also lacks its main account 1130, yet the wrong kind is what gets reported, so the kind
// is checked before the main account. For 129901 the first four characters name 1299, which the
// chart does not hold. The codes starting with 1110 have their main account, so only the bad entry
// can stop them.
INSTANTIATE_TEST_SUITE_P(
    Chart, ChartBadInputTest,
    ::testing::Values(
        BadInput{"MainCodeAsSubAccount", "1130", "rbSubPerkiraan", "",
                 "Kode Perkiraan 1130 Tidak Sesuai Dengan Jenis Sub Perkiraan ..!", "dbCode"},
        BadInput{"SubCodeAsMainAccount", "113001", "rbPerkiraan", "",
                 "Kode Perkiraan 113001 Tidak Sesuai Dengan Jenis Perkiraan ..!", "dbCode"},
        BadInput{"SubAccountWithoutItsMainAccount", "129901", "dbsaldoawal", "100",
                 "Perkiraan Induk 1299 Tahun 2026 Belum Ada ..!", "dbCode"},
        BadInput{"UnknownMasterCode", "111005", "dbMasterKode", "C'%9",
                 "Master Kode C'%9 Tidak Terdaftar Sebagai Customer Atau Supplier ..!", "dbMasterKode"},
        BadInput{"SideNeitherDNorK", "111006", "dbDK", "x", "Pengisian data salah ..!", "dbDK"},
        BadInput{"SubNeracaNeitherSNorEmpty", "111007", "dbSub", "q", "Pengisian data salah ..!", "dbSub"}),
    [](const ::testing::TestParamInfo<BadInput> &param) { return std::string(param.param.name); });

TEST_F(ChartTest, QuotesAndPercentInEveryTextFieldAreStoredAsTyped)
{
    TFPerkiraan &form = openChart();
    // The order matters: 1'%0 is the main account of 1'%0%1, whose first four characters it is, so
    // it must be stored first. The %1 in the codes and names is also a place marker of
    // QString::arg, which would damage the text if a value were put through arg a second time.
    for (const auto &[code, name, master] : {std::tuple{u"1'%0"_s, u"Kas 'Kecil' 100%"_s, u"C'%1"_s},
                                             std::tuple{u"1'%0%1"_s, u"Bank \"Satu\" 5%_"_s, u"S01"_s}}) {
        SCOPED_TRACE(code.toStdString());
        enterCode(code);
        type(u"dbNamaPerk"_s, name);
        type(u"dbMasterKode"_s, master);
        type(u"dbSub"_s, u"s"_s);
        answerYes();
        press(Qt::Key_F9);
        EXPECT_EQ(stored(u"Nama_perk, Master_kode, Sub, DK"_s, code), name + u'|' + master + u"|S|D"_s);
    }
    // The longer code comes first because the two texts first differ where one has a percent sign
    // and the other the closing bracket, and the percent sign sorts lower.
    EXPECT_EQ(auditRows(), u"Buat Perkiraan (Kode Perkiraan=1'%0%1) / Buat Perkiraan (Kode Perkiraan=1'%0)"_s);
    answerYes();
    enterCode(u"1'%0%1"_s);
    EXPECT_EQ(form.dbNamaPerk->text(), u"Bank \"Satu\" 5%_"_s);
}

} // namespace
