// The asset registers against the server, written through their row write:
// the vehicle's shown BPKB state, the lock, the key refusals, the search
// column, the change list's print entries and the asset reports' filters
// with each asset's latest change.

#include "assets/AssetRegisterForms.h"
#include "assets/AssetRegisters.h"
#include "assets/AssetReportForms.h"

#include "AssetsFixture.h"

#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "platform/report/Output.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace assets;

namespace {

// Checks the asset registers on two levels, against tables emptied before each test. The first
// tests call the register functions directly: write() stores rows, change() inserts history rows
// by plain SQL, and the list and report statements are compared as rows of text. The later ones
// open the forms, where moving off a grid row is what stores it, and so they type, press Up or
// Down and then read the table. Change numbers are text but rank as numbers, which decides the
// latest change throughout.
class AssetRegistersTest : public assetstest::AssetsTest {
protected:
    AssetRegistersTest() : AssetsTest(u"asetreg"_s) {}

    void SetUp() override
    {
        // The base class goes first, since the branch connection used below is in place once it
        // has run. The tables are then emptied, because several tests count whole tables or expect
        // a form to open on an empty register.
        AssetsTest::SetUp();
        branch->exec(u"DELETE FROM tm_aset_dokumen; DELETE FROM tr_perubahan_aset; DELETE FROM tm_aset_kendaraan;"
                     " DELETE FROM tm_aset_umum"_s);
    }

    // The key in stored tells which row is replaced; left empty, the row is new. This helper
    // expects success and prints the refusal if there is one. Tests that expect a refusal call
    // writeRegisterRow() themselves.
    void write(RegisterKind kind, const QVariantMap &row, const QString &stored = {})
    {
        const RegisterWrite w = writeRegisterRow(conn(), kind, stored, row);
        EXPECT_TRUE(w.written) << w.refusal.toStdString();
    }

    // A change written outside the program.
    void change(const QString &no, const QString &kind, const QString &key, const QString &column, const QString &value)
    {
        // A column name cannot be bound as a parameter, so it is joined into the text while the
        // values are bound. The entry time is the same for each change, so the latest one can be
        // told just by its number.
        db::Query q(conn(), u"INSERT INTO tr_perubahan_aset (NoPerubahan, JenisAset, KodeAset, WaktuEntry, "_s + column
                                + u") VALUES (:no, :kind, :key, '2025-03-01 10:00', :v)"_s);
        q.bind(u"no"_s, no);
        q.bind(u"kind"_s, kind);
        q.bind(u"key"_s, key);
        q.bind(u"v"_s, value);
        q.exec();
    }
};

TEST_F(AssetRegistersTest, TheVehicleShowsItsDocumentsElseItsLatestChangesElseItsOwnBpkbState)
{
    // The three vehicles start with the same state of their own, so a different state in the
    // result must come from a document or a change.
    for (const char *code : {"V1", "V2", "V3"})
        write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, QString::fromLatin1(code)}, {u"StatusBPKB"_s, u"BelumDiterima"_s}});
    // V1 gets both a document and a change. The document's Tersimpan has to win over the change's
    // SudahDiserahkan.
    write(RegisterKind::Dokumen, {{u"KodeDokumen"_s, u"D1"_s}, {u"KodeAset"_s, u"V1"_s}, {u"StatusAset"_s, u"Tersimpan"_s}});
    change(u"9"_s, u"Kendaraan"_s, u"V1"_s, u"StatusBPKB"_s, u"SudahDiserahkan"_s);
    change(u"8"_s, u"Kendaraan"_s, u"V2"_s, u"StatusBPKB"_s, u"SudahDiterima"_s);
    // Compared as text "8" would come after "10", and V2 would wrongly show SudahDiterima.
    change(u"10"_s, u"Kendaraan"_s, u"V2"_s, u"StatusBPKB"_s, u"SudahDiserahkan"_s);   // "10" follows "8"
    EXPECT_EQ(statementRows(registerStatement(RegisterKind::Kendaraan), {u"KodeKendaraan"_s, u"StatusBPKB"_s}),
              (QStringList{u"V1 Tersimpan"_s, u"V2 SudahDiserahkan"_s, u"V3 BelumDiterima"_s}));
}

TEST_F(AssetRegistersTest, TheLockBlocksUnlockingAndDeletingOnly)
{
    write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, u"V1"_s}, {u"NamaKendaraan"_s, u"Pick Up"_s}, {u"Posted"_s, kLocked}});
    const RegisterWrite unlock =
        writeRegisterRow(conn(), RegisterKind::Kendaraan, u"V1"_s, {{u"KodeKendaraan"_s, u"V1"_s}, {u"Posted"_s, u"Tidak"_s}});
    EXPECT_EQ(unlock.refusal, u"Data sudah terkunci dan tidak bisa diubah"_s);
    EXPECT_EQ(storedPosted(conn(), RegisterKind::Kendaraan, u"V1"_s), kLocked);
    // The same row with Posted still locked goes through: the lock guards the Posted value and the
    // row's existence, not its other columns.
    write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, u"V1"_s}, {u"Merk"_s, u"Suzuki"_s}, {u"Posted"_s, kLocked}}, u"V1"_s);
    EXPECT_EQ(value(u"SELECT Merk FROM tm_aset_kendaraan WHERE KodeKendaraan = 'V1'"_s), u"Suzuki"_s);
    bool asked = false;
    // The callback would agree to the deletion, so the refusal cannot be put down to the user's
    // answer.
    const RegisterDelete refused = deleteRegisterRow(conn(), RegisterKind::Kendaraan, u"V1"_s, [&](const QString &) {
        asked = true;
        return true;
    });
    EXPECT_EQ(refused.refusal, u"Data sudah terkunci!, proses hapus dibatalkan"_s);
    // The lock is tested ahead of the question; the user is not asked about a deletion that cannot
    // happen.
    EXPECT_FALSE(asked);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_aset_kendaraan"_s), u"1"_s);

    write(RegisterKind::Umum, {{u"KodeAset"_s, u"A1"_s}, {u"NamaAset"_s, u"Ruko"_s}});
    QString question;
    // A1 was written without Posted and counts as unlocked. The deletion then hangs on the
    // callback's answer, and the question names the row by key and name.
    EXPECT_TRUE(deleteRegisterRow(conn(), RegisterKind::Umum, u"A1"_s, [&](const QString &q) {
                    question = q;
                    return true;
                }).deleted);
    EXPECT_EQ(question, u"Hapus Aset A1 : Ruko?"_s);
}

TEST_F(AssetRegistersTest, ABlankKeyIsRefused)
{
    // Two blanks, nothing and one blank: a key made of spaces is as missing as an empty one. The
    // message names the key column of the register concerned.
    const struct {
        RegisterKind kind;
        const char *key, *refusal;
    } cases[] = {
        {RegisterKind::Umum, "  ", "KodeAset wajib diisi!"},
        {RegisterKind::Kendaraan, "", "KodeKendaraan wajib diisi!"},
        {RegisterKind::Dokumen, " ", "KodeDokumen wajib diisi!"},
    };
    for (const auto &c : cases) {
        const RegisterShape &s = registerShape(c.kind);
        // The name column is filled so that the key is the one thing lacking.
        const RegisterWrite w = writeRegisterRow(conn(), c.kind, {}, {{s.key, QString::fromLatin1(c.key)}, {s.nameColumn, u"x"_s}});
        EXPECT_EQ(w.refusal, QString::fromLatin1(c.refusal));
        EXPECT_FALSE(w.written);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + s.table), u"0"_s);
    }
}

TEST_F(AssetRegistersTest, TheSearchColumnIsTheRegistersOwn)
{
    // An empty name gives the register's default column. A known one is matched without regard to
    // case and returned in the register's spelling, so "merk" becomes Merk. Whatever is not a
    // column of that register falls back to the default: "NoPol; DROP" for vehicles, and NoPol for
    // general assets, which search by NoDokumen.
    const struct {
        RegisterKind kind;
        const char *clicked, *searched;
    } cases[] = {
        {RegisterKind::Umum, "", "NoDokumen"},         {RegisterKind::Kendaraan, "", "NoPol"},
        {RegisterKind::Dokumen, "", "KodeDokumen"},    {RegisterKind::Kendaraan, "merk", "Merk"},
        {RegisterKind::Kendaraan, "NoPol; DROP", "NoPol"}, {RegisterKind::Umum, "NoPol", "NoDokumen"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(registerSearchColumn(c.kind, QString::fromLatin1(c.clicked)), QString::fromLatin1(c.searched)) << c.clicked;

    write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, u"V1"_s}, {u"NoPol"_s, u"H 8123 QA"_s}});
    write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, u"V2"_s}, {u"NoPol"_s, u"H 8%'1"_s}});
    // The plates are "H 8123 QA" and "H 8%'1". As a wildcard "8%" would find both; as literal text
    // it finds V2 alone. The quote is searched like any other character, and an empty text does
    // not narrow the list.
    const struct {
        const char *text;
        QStringList found;
    } searches[] = {{"8123", {u"V1"_s}}, {"8%", {u"V2"_s}}, {"'", {u"V2"_s}}, {"", {u"V1"_s, u"V2"_s}}};
    for (const auto &s : searches)
        EXPECT_EQ(statementRows(registerStatement(RegisterKind::Kendaraan, {}, QString::fromLatin1(s.text)), {u"KodeKendaraan"_s}),
                  s.found)
            << s.text;
    EXPECT_EQ(changePrintEntries(u"Kendaraan"_s), (QStringList{u"Kendaraan"_s, u"BPKB"_s}));
    // A kind without a printed form of its own gives an empty layout name.
    EXPECT_EQ(changePrintLayout(u"Sertifikat"_s), QString());
}

TEST_F(AssetRegistersTest, TheAssetReportsFilterTheRegistersOwnValuesAndCarryTheLatestChange)
{
    write(RegisterKind::Umum, {{u"KodeAset"_s, u"A1"_s}, {u"NamaPenerima"_s, u"Budi"_s}, {u"TglLunas"_s, QDate(2025, 3, 31)}});
    write(RegisterKind::Umum, {{u"KodeAset"_s, u"A2"_s}, {u"NamaPenerima"_s, u"Budi"_s}, {u"NamaPemberi"_s, u"Andi"_s},
                               {u"TglLunas"_s, QDate(2025, 4, 1)}});
    write(RegisterKind::Umum, {{u"KodeAset"_s, u"A3"_s}, {u"NamaPenerima"_s, u"Citra"_s}});
    // Changes 9 and 10 both name a new recipient for A1; Eka from number 10 is the latest, though
    // "9" is greater as text.
    change(u"9"_s, u"Umum"_s, u"A1"_s, u"NamaPenerima"_s, u"Dedi"_s);
    change(u"10"_s, u"Umum"_s, u"A1"_s, u"NamaPenerima"_s, u"Eka"_s);
    // A row shows the asset, its own recipient and the recipient after the latest change. Without
    // a change the own value is repeated, as in "A2 Budi Budi". Filters add up: Budi with Andi
    // leaves A2. An empty name or an unset date filters nothing.
    const struct {
        const char *penerima, *pemberi;
        QDate lunas;
        QStringList rows;
    } cases[] = {
        {"", "", {}, {u"A1 Budi Eka"_s, u"A2 Budi Budi"_s, u"A3 Citra Citra"_s}},
        {"Budi", "", {}, {u"A1 Budi Eka"_s, u"A2 Budi Budi"_s}},
        {"Budi", "Andi", {}, {u"A2 Budi Budi"_s}},
        {"", "", {2025, 3, 31}, {u"A1 Budi Eka"_s}},   // paid off on the very day
        {"Eka", "", {}, {}},                            // the register's own value
    };
    for (const auto &c : cases) {
        AsetFilter f;
        f.Penerima = QString::fromLatin1(c.penerima);
        f.Pemberi = QString::fromLatin1(c.pemberi);
        f.TglLunas = c.lunas;
        EXPECT_EQ(statementRows(asetReportStatement(RegisterKind::Umum, f), {u"KodeAset"_s, u"NamaPenerima"_s, u"NamaPenerima_1"_s}),
                  c.rows)
            << c.penerima << '/' << c.pemberi;
    }
}

TEST_F(AssetRegistersTest, TheGeneralAssetReportDisplaysItsFilteredRows)
{
    write(RegisterKind::Umum, {{u"KodeAset"_s, u"A1"_s}, {u"NamaPenerima"_s, u"Budi"_s}, {u"TglLunas"_s, QDate(2025, 3, 31)}});
    write(RegisterKind::Umum, {{u"KodeAset"_s, u"A2"_s}, {u"NamaPenerima"_s, u"Budi"_s}, {u"TglLunas"_s, QDate(2025, 4, 1)}});
    auto &report = open<TfLapAsetUmum>();
    // Reads the grid's model instead of the statement, so the checks see what the window displays.
    const auto codes = [&] {
        QStringList out;
        const int c = report.GridLap->model()->columnOf(u"KodeAset"_s);
        for (int r = 0; r < report.GridLap->model()->rowCount(); ++r)
            out << report.GridLap->model()->index(r, c).data().toString();
        return out;
    };
    click(u"btnDisplay"_s);
    EXPECT_EQ(codes(), (QStringList{u"A1"_s, u"A2"_s}));
    report.cbPenerima->setEditText(u"Budi"_s);
    // Both assets have Budi as recipient; it is the date that leaves A1 alone.
    report.dtTglLunas->setValue({2025, 3, 31});
    click(u"btnDisplay"_s);
    EXPECT_EQ(codes(), QStringList{u"A1"_s});
    // The date filter is still set, so "%" taken as a wildcard would leave A1. The empty grid
    // shows that it is compared as plain text.
    report.cbPenerima->setEditText(u"%"_s);
    click(u"btnDisplay"_s);
    EXPECT_TRUE(codes().isEmpty());
}

// --- the register forms ------------------------------------------------------------

class AssetRegisterFormsTest : public AssetRegistersTest {
protected:
    QModelIndex cell(AssetRegisterForm &f, int row, const QString &field)
    {
        return f.GridRegister->model()->index(row, f.GridRegister->model()->columnOf(field));
    }
    void typeAt(AssetRegisterForm &f, int row, const QString &field, const QString &text)
    {
        // Typing leaves the focus in the cell's editor, so it is handed back to the grid; the Up
        // or Down key that follows must move the row.
        typeInCell(f.GridRegister->view(), cell(f, row, field), text);
        settle();
        f.GridRegister->view()->setFocus();
    }
    void tick(AssetRegisterForm &f, int row, bool on)
    {
        // Sets the check state through the model, the way a click on the box would, so the form
        // can refuse it at once.
        f.GridRegister->model()->setData(cell(f, row, u"Kunci"_s), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    QString shown(AssetRegisterForm &f, int row, const QString &field) { return cell(f, row, field).data().toString(); }
};

TEST_F(AssetRegisterFormsTest, ARowIsWrittenWhenLeftAndABlankKeyKeepsTheUserOnIt)
{
    const struct {
        // The lambdas spell out their return type: without it they would return the form by value,
        // and a widget cannot be copied.
        std::function<AssetRegisterForm &()> open;
        RegisterKind kind;
        const char *refusal;
    } cases[] = {
        {[this]() -> AssetRegisterForm & { return open<TfAsetUmum>(); }, RegisterKind::Umum, "KodeAset wajib diisi!"},
        {[this]() -> AssetRegisterForm & { return open<TfAsetKendaraan>(); }, RegisterKind::Kendaraan,
         "KodeKendaraan wajib diisi!"},
        {[this]() -> AssetRegisterForm & { return open<TfAsetDokumen>(); }, RegisterKind::Dokumen, "KodeDokumen wajib diisi!"},
    };
    for (const auto &c : cases) {
        const RegisterShape &s = registerShape(c.kind);
        SCOPED_TRACE(s.table.toStdString());
        AssetRegisterForm &f = c.open();
        ASSERT_EQ(f.QRegister.recordCount(), 1);   // an empty register starts a new row
        typeAt(f, 0, s.key, u"K1"_s);
        typeAt(f, 0, s.nameColumn, u"Satu"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + s.table), u"0"_s);   // not before the row is left
        press(Qt::Key_Down);                                                 // a new row: the first one is left
        EXPECT_EQ(value(u"SELECT CONCAT("_s + s.key + u", ' ', "_s + s.nameColumn + u") FROM "_s + s.table), u"K1 Satu"_s);
        ASSERT_EQ(f.QRegister.recordCount(), 2);

        // a row without its key is refused when left, and the grid goes back to it
        typeAt(f, 1, s.nameColumn, u"Dua"_s);
        clearMessages();
        press(Qt::Key_Up);
        settle();
        EXPECT_EQ(messageTexts(), QStringList{QString::fromLatin1(c.refusal)});
        // recNo counts from 0, so 1 is the second row, the one that was refused.
        EXPECT_EQ(f.QRegister.recNo(), 1);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + s.table), u"1"_s);
        // Supplying the key is enough: the name typed before the refusal is still in the row.
        typeAt(f, 1, s.key, u"K2"_s);
        press(Qt::Key_Up);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + s.table), u"2"_s);

        // a changed key renames the stored row
        typeAt(f, 1, s.key, u"K3"_s);
        press(Qt::Key_Up);
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT("_s + s.key + u" ORDER BY 1) FROM "_s + s.table), u"K1,K3"_s);
        f.closeForm();
        settle();
    }
}

TEST_F(AssetRegisterFormsTest, ALockedVehicleCannotBeUnlockedNorDeletedAndItsShownBpkbStateIsWritten)
{
    write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, u"V1"_s}, {u"NamaKendaraan"_s, u"Pick Up"_s},
                                    {u"StatusBPKB"_s, u"BelumDiterima"_s}});
    write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, u"V2"_s}, {u"NamaKendaraan"_s, u"Truk"_s}});
    // V1's own state is BelumDiterima, but its document says Tersimpan, and the list shows the
    // document's.
    write(RegisterKind::Dokumen, {{u"KodeDokumen"_s, u"D1"_s}, {u"KodeAset"_s, u"V1"_s}, {u"StatusAset"_s, u"Tersimpan"_s}});
    auto &f = open<TfAsetKendaraan>();
    EXPECT_EQ(shown(f, 0, u"StatusBPKB"_s), u"Tersimpan"_s);   // the document's state
    // Row 0 has to be the current one, so that Down leaves it and thereby writes it.
    f.GridRegister->view()->setCurrentIndex(cell(f, 0, u"Merk"_s));
    tick(f, 0, true);
    press(Qt::Key_Down);
    // The write stores the state as shown, so the document's Tersimpan replaces V1's own
    // BelumDiterima. The ticked box is stored as "Ya".
    EXPECT_EQ(value(u"SELECT CONCAT(Posted, ' ', StatusBPKB) FROM tm_aset_kendaraan WHERE KodeKendaraan = 'V1'"_s),
              u"Ya Tersimpan"_s);

    press(Qt::Key_Up);
    clearMessages();
    tick(f, 0, false);
    // The refusal comes with the tick itself, before the row is left, and the box goes back to
    // "Y".
    EXPECT_EQ(messageTexts(), QStringList{u"Data sudah terkunci dan tidak bisa diubah"_s});
    EXPECT_EQ(f.QRegister.field(u"Kunci"_s).asString(), u"Y"_s);
    typeAt(f, 0, u"Merk"_s, u"Isuzu"_s);   // other edits stay allowed
    clearMessages();
    click(u"btnHapus"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Data sudah terkunci!, proses hapus dibatalkan"_s});
    // The click on the button may take the focus from the grid, which needs it for Down to store
    // the Merk typed above.
    f.GridRegister->view()->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(value(u"SELECT CONCAT(Posted, ' ', Merk) FROM tm_aset_kendaraan WHERE KodeKendaraan = 'V1'"_s),
              u"Ya Isuzu"_s);

    // Down has moved to V2, which is not locked, so this deletion goes through and V1 remains.
    answerYes();
    click(u"btnHapus"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(KodeKendaraan) FROM tm_aset_kendaraan"_s), u"V1"_s);
}

TEST_F(AssetRegisterFormsTest, TheSearchTakesTheLabelledColumnUntilATitleIsClickedAndTypedTextAsIs)
{
    write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, u"V1"_s}, {u"NoPol"_s, u"H 8123 QA"_s}, {u"Merk"_s, u"Toyota"_s}});
    write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, u"V2"_s}, {u"NoPol"_s, u"H 8%'1"_s}, {u"Merk"_s, u"Suzuki"_s}});
    auto &f = open<TfAsetKendaraan>();
    const auto codes = [&] {
        QStringList out;
        for (int r = 0; r < f.QRegister.recordCount(); ++r)
            out << shown(f, r, u"KodeKendaraan"_s);
        return out;
    };
    EXPECT_EQ(f.lblCari->text(), u"NoPol"_s);
    // The list follows the typing; no Return is pressed. The last case types nothing, so clearing
    // the field has to bring both rows back.
    const struct {
        const char *typed;
        QStringList rows;
    } cases[] = {{"8%'", {u"V2"_s}}, {"8123", {u"V1"_s}}, {"", {u"V1"_s, u"V2"_s}}};
    for (const auto &c : cases) {
        focus(u"edCari"_s);
        f.edCari->selectAll();
        press(Qt::Key_Backspace);
        QTest::keyClicks(f.edCari, QString::fromLatin1(c.typed));
        EXPECT_EQ(codes(), c.rows) << c.typed;
    }
    QHeaderView *header = f.GridRegister->view()->horizontalHeader();
    const int merk = f.GridRegister->model()->columnOf(u"Merk"_s);
    // The column may lie outside the visible part, where a click would miss it.
    f.GridRegister->view()->scrollTo(cell(f, 0, u"Merk"_s));
    // Aimed at the middle of the title, because a press near its edge would resize the column
    // instead.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(merk) + header->sectionSize(merk) / 2, header->height() / 2));
    EXPECT_EQ(f.lblCari->text(), u"Merk"_s);
    // The field is empty after the last case above. "suz" finds Suzuki, so the search ignores
    // case, and it now runs on Merk instead of NoPol.
    QTest::keyClicks(f.edCari, u"suz"_s);
    EXPECT_EQ(codes(), QStringList{u"V2"_s});
}

TEST_F(AssetRegisterFormsTest, TheHistoryListsTheAssetsChangesAndPrintsTheBpkbHandover)
{
    write(RegisterKind::Kendaraan, {{u"KodeKendaraan"_s, u"V1"_s}, {u"NamaKendaraan"_s, u"Pick Up"_s},
                                    {u"NoBPKB"_s, u"BPKB-77"_s}, {u"Merk"_s, u"Suzuki"_s}});
    change(u"8"_s, u"Kendaraan"_s, u"V1"_s, u"NamaPemberi"_s, u"Budi"_s);
    change(u"10"_s, u"Kendaraan"_s, u"V1"_s, u"NamaPemberi"_s, u"Sri"_s);
    // Its number lies between V1's two, but it belongs to another asset and must stay out of V1's
    // history.
    change(u"9"_s, u"Umum"_s, u"A1"_s, u"NamaPemberi"_s, u"Eka"_s);
    // change() fills a single column, so the names the printed form needs are added here to both
    // of V1's changes.
    branch->exec(u"UPDATE tr_perubahan_aset SET NamaAset = 'Pick Up', NamaPenerima = 'Andi' WHERE KodeAset = 'V1'"_s);
    open<TfAsetKendaraan>();
    // Has to exist before the print is triggered, as the jobs checked below are read from it.
    report::OutputRecorder recorder;
    fields().programFolder = u"/nonexistent-velmora"_s;
    QStringList listed, entries, printed;
    answerDialog([&](QDialog &d) {
        auto &list = dynamic_cast<TfListPerubahanAset &>(d);
        db::Dataset &rows = list.shownRows();
        for (rows.first(); !rows.eof(); rows.next())
            listed << rows.field(u"NoPerubahan"_s).asString();
        // The loop left the cursor past the last row. Printing takes the current change, so it
        // goes back to number 10, whose giver is Sri.
        rows.first();
        list.btnCetak->click();
        for (QAction *a : list.menuCetak->actions())
            entries << a->text();
        list.menuCetak->actions().at(1)->trigger();   // "BPKB"
        list.menuCetak->close();
        return int(QDialog::Rejected);
    });
    click(u"XPButton1"_s);
    EXPECT_EQ(listed, (QStringList{u"10"_s, u"8"_s}));   // its own changes, newest first
    EXPECT_EQ(entries, (QStringList{u"Kendaraan"_s, u"BPKB"_s}));
    // Stops the test here if nothing was printed, since back() needs a job.
    ASSERT_EQ(recorder.jobs().size(), 1u);
    EXPECT_EQ(recorder.jobs().back().target, u"Bukti Serah Terima BPKB"_s);
    for (const report::Page &page : recorder.jobs().back().document.pages) {
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::PageHeader))
            printed << band->text(u"Judul"_s);
        // Number and make come from the vehicle register; the change rows written above hold
        // neither.
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
            printed << band->text(u"KodeAset"_s) + u' ' + band->text(u"NoBPKB"_s) + u' ' + band->text(u"Merk"_s);
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Summary))
            printed << band->text(u"Pemberi"_s) + u'/' + band->text(u"Penerima"_s);
    }
    // "Sri/Andi" proves that change 10 was printed; number 8 would give Budi as the giver.
    EXPECT_EQ(printed, (QStringList{u"BUKTI SERAH TERIMA BPKB"_s, u"V1 BPKB-77 Suzuki"_s, u"Sri/Andi"_s}));
}

} // namespace
