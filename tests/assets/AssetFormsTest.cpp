// The office-inventory masters and pick lists, driven through their
// widgets: the vehicle code preset, load-or-new by code, save, delete after
// the question, refused codes; the lists' kinds and groups, the document
// list's mode and the received pieces listed once per identifying field.

#include "assets/AssetLists.h"
#include "assets/InventarisStore.h"
#include "assets/MasterInventaris.h"

#include "AssetsFixture.h"

#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbGrid.h"

#include <QComboBox>
#include <QLineEdit>

#include "support/AssetDocuments.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace assets;

namespace {

// Drives the inventory master forms and the pick lists through real widgets and compares the
// outcome with what the database then holds. The master tests type into named fields, press F9 to
// save and read the row back by SQL. The list tests store documents through save() and line(),
// then check the list statements directly, the dialogs, or both. A dialog's handler is handed to
// answerDialog() before showModal(), because it has to act while the dialog is up; the picked
// values are read from the dialog object afterwards.
class AssetFormsTest : public assetstest::AssetsTest {
protected:
    AssetFormsTest() : AssetsTest(u"invforms"_s) {}

    // Date and division are fixed, so documents differ just by mode, kind and lines. The returned
    // text identifies the stored document: a receipt and an issue of the same line give different
    // ones.
    QString save(const QString &mode, const QString &kind, std::vector<InventarisLine> lines)
    {
        InventarisHeader h;
        h.TglTransaksi = QDate(2025, 3, 14);
        h.Divisi = u"WUJ"_s;
        h.TipeBarang = kind;
        return testsupport::savedInventaris(conn(), h, std::move(lines), mode);
    }

    // A line as the form makes it: the item's group copied.
    static InventarisLine line(const QString &item, double jml, double harga, const QString &group = {})
    {
        // Identifying fields such as KodeKendaraan, NomorSurat or KodeInventaris stay unset here;
        // a test that needs one sets it on the returned line before saving.
        InventarisLine l;
        l.KodeBrg = item;
        l.Kelompok = group;
        l.Jml = jml;
        l.Harga = harga;
        return l;
    }

    // A column of every row a statement lists, joined by " ".
    QString listed(const QString &sql, const QString &column)
    {
        db::Query q(conn(), sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(column).asString();
        // An empty value keeps its place between the separators, so stocks of blank, 3 and blank
        // come out as " 3 ". The order of the rows counts too.
        return out.join(u' ');
    }
};

TEST_F(AssetFormsTest, TheVehicleMasterPresetsTheNextCodeAndSaves)
{
    TfMasterKendaraan form;
    showWindow(&form);
    // The fixture already holds vehicle 1000001, so the preset is one higher.
    EXPECT_EQ(form.dbKode->text(), u"1000002"_s);
    EXPECT_EQ(focusedName(), u"dbNamaKendaraan"_s);
    type(u"dbNamaKendaraan"_s, u"Truk Dua"_s);
    type(u"dbNoPol"_s, u"B 9 ZZ"_s);
    type(u"dbTahun"_s, u"2021"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', NamaKendaraan, NoPol, Tahun) FROM tm_kendaraan WHERE KodeKendaraan = '1000002'"_s),
              u"Truk Dua|B 9 ZZ|2021"_s);
    // The save leaves the form ready for another new vehicle: 1000002 is now taken, so 1000003 is
    // offered without reopening the form.
    EXPECT_EQ(form.dbKode->text(), u"1000003"_s);

    // an existing code shows its row; a year out of range is the database's refusal, the entries stay
    type(u"dbKode"_s, u"1000001"_s);
    EXPECT_EQ(form.dbNamaKendaraan->text(), u"Pickup Satu"_s);
    type(u"dbTahun"_s, u"1900"_s);
    // Cleared so that the count below covers this save alone.
    clearMessages();
    press(Qt::Key_F9);
    // ASSERT rather than EXPECT, since front() on an empty list is undefined.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages().front().text.startsWith(u"Error, proses simpan gagal."_s));
    EXPECT_EQ(form.dbTahun->text(), u"1900"_s);
    // The refused save must leave the stored year as it was, although the field still shows 1900.
    EXPECT_EQ(value(u"SELECT Tahun FROM tm_kendaraan WHERE KodeKendaraan = '1000001'"_s), u"2020"_s);

    // deleted after the question, then the preset again
    answerYes();
    click(u"btnHapus"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_kendaraan WHERE KodeKendaraan = '1000001'"_s), u"0"_s);
    // The freed 1000001 is not offered again: 1000002 is still stored, so the next code remains
    // 1000003.
    EXPECT_EQ(form.dbKode->text(), u"1000003"_s);
}

TEST_F(AssetFormsTest, TheItemMasterRefusesACodeWithQuotesOrPercent)
{
    TfMasterInventaris form;
    showWindow(&form);
    // Unlike the vehicle master, this form opens without a preset code.
    EXPECT_EQ(form.dbKode->text(), QString());
    for (const QString &code : {u"SP'9"_s, u"SP%"_s}) {
        type(u"dbKode"_s, code);
        type(u"dbNamaBrg"_s, u"Baut"_s);
        clearMessages();
        press(Qt::Key_F9);
        ASSERT_EQ(messages().size(), 1u) << code.toStdString();
        EXPECT_EQ(messages().front().text, u"Kode "_s + code + u" tidak boleh memuat tanda kutip atau % ..!"_s);
        // The refusal keeps the entries, so the user has just the code to correct.
        EXPECT_EQ(form.dbNamaBrg->text(), u"Baut"_s);
    }
    // Looked up by name rather than by code, so one query covers both refused codes.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_inventaris WHERE NamaBrg = 'Baut'"_s), u"0"_s);

    // the name is required: blank, nothing is stored and the focus is on it
    type(u"dbKode"_s, u"sp09"_s);
    // Two spaces rather than an empty text: a name of blanks counts as missing.
    type(u"dbNamaBrg"_s, u"  "_s);
    clearMessages();
    press(Qt::Key_F9);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages().front().text, u"Nama Barang harus diisi!"_s);
    EXPECT_EQ(focusedName(), u"dbNamaBrg"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_inventaris WHERE KodeBrg = 'SP09'"_s), u"0"_s);

    // The code is not typed again. The refused save left sp09 in its field, so the name and the
    // group complete the entry.
    type(u"dbNamaBrg"_s, u"Baut"_s);
    form.dbKelompok->setCurrentText(u"SPAREPART"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT Kelompok FROM tm_inventaris WHERE KodeBrg = 'SP09'"_s), u"SPAREPART"_s);
}

TEST_F(AssetFormsTest, TheItemListNarrowsByKind)
{
    // Gives SP01 a stock of 3, which the stock check further down relies on.
    save(kMasuk, u"SPAREPART"_s, {line(u"SP01"_s, 3, 10)});
    // IV02 is listed under both INVENTARIS and SPAREPART, so the kinds overlap. An empty kind and
    // an unknown one such as LAIN list the items of every kind instead of none.
    const struct {
        const char *kind, *items;
    } cases[] = {
        {"INVENTARIS", "IV01 IV02"},  {"DOKUMEN", "DK01"}, {"KENDARAAN", "KD01"},
        {"SPAREPART", "IV02 SP01 SP02"}, {"", "DK01 IV01 IV02 KD01 SP01 SP02"},
        {"LAIN", "DK01 IV01 IV02 KD01 SP01 SP02"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(listed(itemListStatement(QString::fromLatin1(c.kind)), u"KodeBrg"_s), QString::fromLatin1(c.items))
            << c.kind;
    // a new spare part without lines has a blank stock
    EXPECT_EQ(listed(itemListStatement(u"SPAREPART"_s), u"Stock"_s), u" 3 "_s);

    // the dialog: the search is a literal text in the clicked column
    answerDialog([this](QDialog &d) {
        auto &list = dynamic_cast<TfListBarangInventaris &>(d);
        EXPECT_EQ(list.Gridlist->dataset()->recordCount(), 3);
        // As a wildcard "%" would keep the three rows; taken literally it matches none.
        list.dbcari->setText(u"%"_s);
        list.dbcari->setFocus();
        press(Qt::Key_Return);
        EXPECT_EQ(list.Gridlist->dataset()->recordCount(), 0);
        list.dbcari->setText(u"rem"_s);
        list.dbcari->setFocus();
        press(Qt::Key_Return);
        EXPECT_EQ(list.Gridlist->dataset()->recordCount(), 1);
        // The search for "rem" left one row, so the double click picks that one, and its code and
        // the Pilih flag are checked once the dialog has closed.
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    TfListBarangInventaris list;
    list.Jenis = u"SPAREPART"_s;
    list.showModal();
    EXPECT_TRUE(list.Pilih);
    EXPECT_EQ(list.KodeBrg, u"SP02"_s);
}

TEST_F(AssetFormsTest, TheDocumentListShowsOneModeAndPiecesOncePerIdentifier)
{
    // One line with two identifying fields filled, so it counts as two pieces: the vehicle code
    // and the letter number.
    InventarisLine vehicle = line(u"KD01"_s, 1, 1000, u"KENDARAAN"_s);
    vehicle.KodeKendaraan = u"1000001"_s;
    vehicle.NomorSurat = u"BPKB-77"_s;
    const QString receipt = save(kMasuk, u"KENDARAAN"_s, {vehicle});
    // The same vehicle is issued again. Its pieces must still be listed once each, neither doubled
    // nor dropped by the second document.
    const QString issue = save(kKeluar, u"KENDARAAN"_s, {vehicle});
    save(kMasuk, u"INVENTARIS"_s, {[] { auto l = line(u"IV01"_s, 1, 50, u"INVENTARIS KANTOR"_s); l.KodeInventaris = u"MJ-1"_s; return l; }()});

    for (const QString &mode : {kMasuk, kKeluar}) {
        answerDialog([&](QDialog &d) {
            auto &list = dynamic_cast<TfListInventaris &>(d);
            EXPECT_EQ(list.windowTitle(), u"List Transaksi Inventaris "_s + mode);
            QStringList numbers;
            for (int r = 0; r < list.shownRows().recordCount(); ++r)
                numbers << list.shownRows().cell(r, list.shownRows().fieldIndex(u"NoTransaksi"_s)).toString();
            numbers.sort();
            // Two receipts were saved, the vehicle and MJ-1, against a single issue.
            EXPECT_EQ(numbers.size(), mode == kMasuk ? 2 : 1);
            for (const QString &n : numbers)
                EXPECT_TRUE(n.startsWith(mode == kMasuk ? u"IM"_s : u"IK"_s)) << n.toStdString();
            return int(QDialog::Rejected);
        });
        TfListInventaris list;
        list.Mode = mode;
        list.showModal();
    }
    EXPECT_NE(receipt, issue);

    // Each piece reads identifier:field:plate. The plate is filled for the vehicle code alone, so
    // the other pieces end in a bare colon. Sparepart has no piece because no such line was saved.
    const struct {
        const char *kind, *pieces;
    } cases[] = {
        {"", "MJ-1:KodeInventaris: 1000001:KodeKendaraan:B 1234 XY BPKB-77:NomorSurat:"},
        {"Kendaraan", "1000001:KodeKendaraan:B 1234 XY BPKB-77:NomorSurat:"},
        {"Inventaris", "MJ-1:KodeInventaris:"},
        {"Sparepart", ""},
    };
    for (const auto &c : cases) {
        db::Query q(conn(), pieceListStatement(QString::fromLatin1(c.kind)));
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(u"IDInventaris"_s).asString() + u':' + q.field(u"TipeID"_s).asString() + u':'
                       + q.field(u"NoPol"_s).asString();
        EXPECT_EQ(out.join(u' '), QString::fromLatin1(c.pieces)) << c.kind;
    }
}

TEST_F(AssetFormsTest, EmployeesComeFromThePayrollDatabase)
{
    const QString payroll = testsupport::createScratchDatabase(u"payroll"_s);
    const QString p = db::quoteIdentifier(payroll);
    // Both companies use the codes D1 and U1 under different names, so a department or unit is
    // found by company and code together. K2 is stored ahead of K1 to show that the list does its
    // own sorting.
    branch->exec(u"CREATE TABLE %1.tm_perusahaan (KodePerusahaan VARCHAR(10), NamaPerusahaan VARCHAR(100));"
                 "CREATE TABLE %1.tm_departemen (KodePerusahaan VARCHAR(10), KodeDepartemen VARCHAR(10), NamaDepartemen VARCHAR(100));"
                 "CREATE TABLE %1.tm_unit (KodePerusahaan VARCHAR(10), KodeUnit VARCHAR(10), NamaUnit VARCHAR(100));"
                 "CREATE TABLE %1.tm_karyawan (NIK VARCHAR(20), NamaKaryawan VARCHAR(100), NomorWhatsApp VARCHAR(20),"
                 " KodePerusahaan VARCHAR(10), KodeDepartemen VARCHAR(10), KodeDivisi VARCHAR(10));"
                 "INSERT INTO %1.tm_perusahaan VALUES ('A', 'PT A'), ('B', 'PT B');"
                 "INSERT INTO %1.tm_departemen VALUES ('A', 'D1', 'Umum'), ('B', 'D1', 'Gudang');"
                 "INSERT INTO %1.tm_unit VALUES ('A', 'U1', 'Kantor'), ('B', 'U1', 'Pabrik');"
                 "INSERT INTO %1.tm_karyawan VALUES ('K2', 'Sri', '0812', 'B', 'D1', 'U1'), ('K1', 'Budi', '0813', 'A', 'D1', 'U1')"_s
                     .arg(p));
    setPayrollDatabase(payroll);
    answerDialog([this, payroll](QDialog &d) {
        auto &list = dynamic_cast<TfListKaryawan &>(d);
        EXPECT_EQ(listed(employeeListStatement(payroll), u"NIK"_s), u"K1 K2"_s);
        // Moves the list to K2, the second row, so the double click below has to take the current
        // row rather than the first.
        EXPECT_TRUE(list.shownRows().locate(u"NIK"_s, u"K2"_s));
        // K2 belongs to company B, hence Gudang and Pabrik. Matching by D1 and U1 alone would also
        // bring in Umum and Kantor of company A.
        EXPECT_EQ(list.shownRows().field(u"NamaDepartemen"_s).asString() + u'/' + list.shownRows().field(u"NamaUnit"_s).asString()
                      + u'/' + list.shownRows().field(u"NamaPerusahaan"_s).asString(),
                  u"Gudang/Pabrik/PT B"_s);
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    TfListKaryawan list;
    list.showModal();
    // The payroll name is a setting that outlives this test, so it is set back before the last
    // check.
    setPayrollDatabase(u"dbpayroll"_s);
    EXPECT_EQ(list.NIK + u' ' + list.NamaKaryawan, u"K2 Sri"_s);
}

} // namespace
