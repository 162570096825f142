// The master-list prints driven as a user drives them, over a branch
// database with a few groups, warehouses, salesmen, customers, suppliers
// and items.
// What would go to the printer is recorded and read back as data: which
// rows, in which order, with which running number, header and totals.

#include "masterdata/ListBarang.h"
#include "masterdata/ListCustomer.h"
#include "masterdata/ListGolongan.h"
#include "masterdata/ListGudang.h"
#include "masterdata/ListSales.h"
#include "masterdata/ListSupplier.h"
#include "masterdata/MasterBarang.h"
#include "masterdata/MasterGolongan.h"
#include "masterdata/MasterGudang.h"
#include "masterdata/MasterSales.h"
#include "masterdata/MasterSupplier.h"
#include "masterdata/PrintMaster.h"
#include "masterdata/PrintMasterBarang.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Error.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/MdiHost.h"

#include "support/MasterFormTest.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>

using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

const QString kPrefix = QStringLiteral("printmaster");

// Groups, warehouses and salesmen follow one pattern, so that one table of
// sort cases serves all three: by code 1, 2, 3; by name 3, 2, 1; by remark
// 2, 3, 1. The third of each is inactive.
//
// Customers and suppliers: by code 1, 2, 3; by name 3, 2, 1; by address
// 2, 3, 1; by city 3, 1, 2.
//
// Items: A003 is inactive; A004 has no average cost; the stored margins
// are stale (99) and must not print.
const char *const kFixture = R"SQL(
DELETE FROM tm_golongan; DELETE FROM tm_gudang; DELETE FROM tm_sales; DELETE FROM tm_supplier; DELETE FROM tm_barang;
DELETE FROM tm_customer;
DELETE FROM tm_setupall WHERE setupall_id IN (880, 881) OR Groups = 'Template';
INSERT INTO tm_golongan (KodeGol, NamaGol, Keterangan, Aktif) VALUES
  ('G1', 'LOGAM', 'C', 'Y'), ('G2', 'KAYU', 'A', 'Y'), ('G3', 'ANEKA', 'B', 'N');
INSERT INTO tm_gudang (KodeGd, NamaGd, Keterangan, Aktif) VALUES
  ('W1', 'UTAMA', 'C', 'Y'), ('W2', 'CABANG', 'A', 'Y'), ('W3', 'BEKAS', 'B', 'N');
INSERT INTO tm_sales (KodeSales, NamaSales, Keterangan, Aktif) VALUES
  ('S1', 'DEDI', 'C', 'Y'), ('S2', 'BAMBANG', 'A', 'Y'), ('S3', 'ANTO', 'B', 'N');
INSERT INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota, Telp, Fax, email, webpage, SuppType, Aktif) VALUES
  ('P1', 'SUMBER', 'Jl. C', 'MEDAN', '061-1', '061-9', 'p1@x.id', 'p1.id', 'LOKAL', 'Y'),
  ('P2', 'ANEKA', 'Jl. A', 'TEBING', '', '', '', '', 'IMPOR', 'Y'),
  ('P3', 'ABADI', 'Jl. B', 'BINJAI', '', '', '', '', '', 'N');
INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, Telp, Fax, email, webpage, CustType, Aktif) VALUES
  ('K1', 'DEDI', 'Jl. C', 'MEDAN', '061-1', '061-9', 'k1@x.id', 'k1.id', 'GROSIR', 'Y'),
  ('K2', 'BUDI', 'Jl. A', 'TEBING', '', '', '', '', 'RETAIL', 'Y'),
  ('K3', 'ANDI', 'Jl. B', 'BINJAI', '', '', '', '', '', 'N');
INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, Aktif, HargaAvg, HargaGrosir, HargaRetail,
                       PersenGrosir, PersenRetail, Keterangan, Satuan, DefaultGdBeli, DefaultGdJual) VALUES
  ('A001', 'BAUT',   'G1', 'P1', 'Y', 1000, 1200, 1500, 99, 99, 'baja', 'PCS', 'W1', 'W2'),
  ('A002', 'MUR',    'G2', 'P2', 'Y', 2000, 2500, 3000, 99, 99, '',     'BOX', 'W2', 'W2'),
  ('A003', 'PAKU',   'G1', 'P2', 'N',  500,  600,  700, 99, 99, '',     'KG',  'W1', 'W1'),
  ('A004', 'KAWAT',  'G2', 'P1', 'Y',    0,  800,  900, 99, 99, '',     'ROL', 'W1', 'W1'),
  ('A005', 'ANTING', 'G1', 'P2', 'Y', 4000, 5000, 6000, 99, 99, '',     'PCS', 'W2', 'W1')
)SQL";

// The texts of one element in the bands of one kind, page after page.
QStringList texts(const report::Document &document, report::BandKind kind, const QString &element)
{
    // One entry is added for each band, so comparing the result with a list checks how many bands
    // were placed as well as their texts and order. A page footer element in a two-page document
    // gives two entries.
    QStringList out;
    for (const report::Page &page : document.pages) {
        for (const report::PlacedBand *band : page.bandsOf(kind))
            out << band->text(element);
    }
    return out;
}

// Gives one entry for each printed row, across page breaks. An empty list therefore means that no
// row was printed, and this is what the range tests compare with when they expect {}.
QStringList detail(const report::Document &document, const QString &element)
{
    return texts(document, report::BandKind::Detail, element);
}

// The text of an element in the page header of a page.
QString header(const report::Document &document, const QString &element, size_t page = 0)
{
    // The page must exist: at() is not a way to ask whether it does, so tests that read many
    // headers check doc.pages first. A page without a header band gives a null QString, which
    // compares equal to an empty text, so an expected QString() cannot tell a missing band from an
    // empty element.
    const auto bands = document.pages.at(page).bandsOf(report::BandKind::PageHeader);
    return bands.empty() ? QString() : bands.front()->text(element);
}

QString summary(const report::Document &document, const QString &element)
{
    // Takes the last summary band of the document, where the grand totals over all pages stand. No
    // summary band at all gives a null QString instead of reading back() of an empty list.
    const QStringList all = texts(document, report::BandKind::Summary, element);
    return all.isEmpty() ? QString() : all.back();
}

// Shared base of the dialog tests. A test calls open() to show one print dialog, fills its fields
// by key presses, and calls printWith(), which returns the document caught by the recorder;
// texts(), detail(), header() and summary() then read it. The members are protected, so code
// outside the class, such as the tables of cases below, reaches open() only through a public
// method of a derived class.
class PrintMasterTest : public testsupport::MasterFormTest {
protected:
    PrintMasterTest() : MasterFormTest(kPrefix) {}

    // The script empties the master tables before it inserts, so leftovers of an earlier test
    // cannot add rows to a list. It also removes setup rows 880 and 881, which lets a test insert
    // its own row 880 without meeting one already there.
    void prepareBranch() override { branch->exec(QString::fromUtf8(kFixture)); }

    // Fixes everything the printed header depends on, so the tests can compare whole texts: with
    // today set to 7 May 2024, TglCetak must read "07 Mei 2024". The application path points to a
    // fresh temporary folder, so no layout file exists until a test writes one. SuperUser starts
    // as "N"; a test that needs the item dialog's design buttons sets "Y" before it opens the
    // dialog.
    void SetUp() override
    {
        MasterFormTest::SetUp();
        // A failed ASSERT leaves SetUp at once, and the framework then skips the test body, so no
        // test runs against a folder that could not be created.
        ASSERT_TRUE(folder.isValid());
        fields().PathAplikasi = folder.path();
        fields().NamaPerusahaan = QStringLiteral("PT VELMORA JAYA");
        fields().AlamatPerusahaan = QStringLiteral("Jl. Mawar 1");
        fields().KotaPerusahaan = QStringLiteral("Medan");
        dm().SuperUser = QStringLiteral("N");
        dm().HakAkses = QStringLiteral("01");
        setToday(QDate(2024, 5, 7));
    }

    void TearDown() override
    {
        // The dialog goes first, while everything the base class set up is still there for its
        // destructor to use.
        dialog.reset();
        MasterFormTest::TearDown();
    }

    // Creates the dialog and shows it as its master form would (a print
    // dialog, not an MDI form: this hides MasterFormTest::open).
    template <class D>
    D &open()
    {
        // The fixture owns the dialog, and reset() deletes the one opened before. A reference
        // returned by an earlier open() is therefore dead after the next call, so a test that
        // opens two dialogs must finish with the first before it opens the second.
        auto *d = new D;
        dialog.reset(d);
        showWindow(d);
        return *d;
    }

    // Typing an empty text sends no characters and would leave the old content standing, so
    // Backspace is pressed to remove it. One Backspace clears a longer text only when type()
    // leaves that text selected; this method depends on that.
    void choose(const QString &field, const QString &text)
    {
        type(field, text);
        if (text.isEmpty())
            press(Qt::Key_Backspace);
    }
    void sortBy(int choice) { widget<QComboBox>(QStringLiteral("cbUrut"))->setCurrentIndex(choice); }

    // Presses a key and returns what it printed.
    const report::Document &printWith(int key)
    {
        // Earlier jobs are dropped so that the last job can only come from this key. The returned
        // reference points into the recorder, so it is good only until the next printWith() or
        // clear(): read one document completely before printing the next.
        recorder.clear();
        press(key);
        // A missing print is a failure here, not an empty result. Without this, a case that
        // expects no rows would also pass when the key did nothing. The static document only gives
        // the returned reference something to refer to while the test runs on; it has no pages.
        if (recorder.jobs().empty()) {
            ADD_FAILURE() << "nothing was printed; said: " << messageTexts().join(u'|').toStdString();
            static const report::Document none;
            return none;
        }
        // F7 and F8 must lead to a preview, not straight to the printer. The check sits here so
        // that every print made through this helper is covered.
        EXPECT_EQ(recorder.jobs().back().kind, report::OutputKind::Preview);
        return recorder.jobs().back().document;
    }

    QString setupRow(int id)
    {
        db::Query q(*branch, QStringLiteral("SELECT Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible"
                                            " FROM tm_setupall WHERE setupall_id = :id"));
        q.bind(QStringLiteral("id"), id);
        q.open();
        if (q.isEmpty())
            return QStringLiteral("<none>");
        QStringList parts;
        for (int i = 0; i < q.fieldCount(); ++i)
            parts << q.field(i).asString();
        return parts.join(u'|');
    }

    // Puts a layout where the dialogs look for one, in the Report folder below PathAplikasi. That
    // folder has to be created first, because the temporary folder starts empty. The file is
    // closed when the QFile goes out of scope, so its text is on disk before the next key press.
    // The ASSERT leaves only this helper; the calling test goes on.
    void writeLayoutFile(const QString &name, const QString &text)
    {
        QDir(folder.path()).mkpath(QStringLiteral("Report"));
        QFile file(QDir(folder.path()).filePath(QStringLiteral("Report/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    // Stands in for the application folder and is deleted with its contents when the fixture goes,
    // so a layout saved in one test cannot change the prints of another.
    QTemporaryDir folder;
    report::OutputRecorder recorder;
    // Owns the dialog on show, at most one at a time. It is declared last and so destroyed first,
    // before the recorder and the folder, should TearDown not have released it.
    std::unique_ptr<QWidget> dialog;
};

// --- the simple lists ------------------------------------------------------------

struct ListMember {
    const char *name;
    // Takes the running fixture as an argument because the table is filled before any test object
    // exists; the dialog can only be created once a test calls this.
    std::function<TFPrintMasterList &(PrintMasterTest &)> open;
    const char *caption;
    const char *title;
    const char *startLabel;
    const char *endLabel;
    // In the order of the combo box, so the position in this list is the index that sortBy()
    // takes.
    QStringList sorts;
    QStringList codes; // in code order; the third is inactive
    QStringList names;
};

// The test framework finds this overload by the argument's type when it prints a parameter, so it
// must stay in the namespace of ListMember. Without it, a failure message would show the raw bytes
// of the struct instead of the name.
void PrintTo(const ListMember &m, std::ostream *out)
{
    *out << m.name;
}

// Runs every TEST_P below once for each entry of kListMembers. The three dialogs can share their
// tests because their rows follow the same pattern in the fixture, so expected results are written
// as indexes into the member's codes.
class ListFamilyTest : public PrintMasterTest, public ::testing::WithParamInterface<ListMember> {
public:
    // Public on purpose: the lambdas in the table are no members of the class and may not call the
    // protected open() themselves.
    template <class D>
    TFPrintMasterList &openMember()
    {
        return open<D>();
    }
    TFPrintMasterList &openDialog() { return GetParam().open(*this); }
    // Counts from 0, so code(2) is the last and inactive entry, "G3" for the groups.
    QString code(int i) const { return GetParam().codes.at(i); }
};

const ListMember kListMembers[] = {
    {"Golongan",
     [](PrintMasterTest &t) -> TFPrintMasterList & {
         // The table's function type names only the base fixture, so the lambda casts down to
         // reach openMember(). The cast holds because openDialog() is the caller and passes *this,
         // which is a ListFamilyTest. An entry must not be opened from another kind of fixture.
         return static_cast<ListFamilyTest &>(t).openMember<TFPrintMasterGolongan>();
     },
     "Cetak Master Group Barang", "MASTER GROUP BARANG", "Kode Group", "s/d  Kode Group",
     {"Kode Group", "Nama Group", "Keterangan"}, {"G1", "G2", "G3"}, {"LOGAM", "KAYU", "ANEKA"}},
    {"Gudang",
     [](PrintMasterTest &t) -> TFPrintMasterList & {
         return static_cast<ListFamilyTest &>(t).openMember<TFPrintMasterGudang>();
     },
     "Cetak Master Gudang", "MASTER GUDANG", "Kode Gudang", "s/d  Kode Gudang",
     {"Kode Gudang", "Nama Gudang", "Keterangan"}, {"W1", "W2", "W3"}, {"UTAMA", "CABANG", "BEKAS"}},
    {"Sales",
     [](PrintMasterTest &t) -> TFPrintMasterList & {
         return static_cast<ListFamilyTest &>(t).openMember<TFPrintMasterSales>();
     },
     "Cetak Master Sales Counter", "MASTER SALES", "Kode Sales", "s/d  Kode Sales",
     {"Kode Sales", "Nama Sales", "Keterangan"}, {"S1", "S2", "S3"}, {"DEDI", "BAMBANG", "ANTO"}},
};

// The third argument names each test after its member instead of its position, which shows in a
// failure which dialog broke. Such names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Members, ListFamilyTest, ::testing::ValuesIn(kListMembers),
                         [](const ::testing::TestParamInfo<ListMember> &member) { return std::string(member.param.name); });

TEST_P(ListFamilyTest, OpensWithItsCaptionsAndTheWholeRangeOfCodes)
{
    TFPrintMasterList &d = openDialog();
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(d.lblKodeAwal->text(), QString::fromUtf8(GetParam().startLabel));
    EXPECT_EQ(d.lblKodeAkhir->text(), QString::fromUtf8(GetParam().endLabel));
    QStringList sorts;
    for (int i = 0; i < d.cbUrut->count(); ++i)
        sorts << d.cbUrut->itemText(i);
    EXPECT_EQ(sorts, GetParam().sorts);
    EXPECT_EQ(d.cbUrut->currentIndex(), 0);
    EXPECT_EQ(d.btnCetak->text(), QStringLiteral("F8 - &Cetak"));
    EXPECT_EQ(d.btnKeluar->text(), QStringLiteral("F10 - &Keluar"));
    EXPECT_EQ(d.dbKodeAwal->text(), code(0));
    // The proposed range ends at the third code although that entry is inactive: the limits come
    // from all the codes, not only the active ones.
    EXPECT_EQ(d.dbKodeAkhir->text(), code(2));
    EXPECT_EQ(focusedName(), QStringLiteral("dbKodeAwal"));
}

// Sort choice 0 is still set from opening, so the rows come by code and the expected columns are
// in fixture order. The inactive third row is printed too, with "N" in its column; these lists do
// not filter by activity as the F8 item list does.
TEST_P(ListFamilyTest, F8PrintsEveryRowOfTheRangeNumberedUnderTheCompanyHeader)
{
    openDialog();
    const report::Document &doc = printWith(Qt::Key_F8);
    ASSERT_FALSE(doc.pages.empty());
    EXPECT_EQ(detail(doc, QStringLiteral("Kode")), GetParam().codes);
    EXPECT_EQ(detail(doc, QStringLiteral("Nama")), GetParam().names);
    EXPECT_EQ(detail(doc, QStringLiteral("No")), QStringList({"1", "2", "3"}));
    EXPECT_EQ(detail(doc, QStringLiteral("Keterangan")), QStringList({"C", "A", "B"}));
    EXPECT_EQ(detail(doc, QStringLiteral("Aktif")), QStringList({"Y", "Y", "N"}));
    EXPECT_EQ(header(doc, QStringLiteral("Judul")), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(header(doc, QStringLiteral("NamaPerusahaan")), QStringLiteral("PT VELMORA JAYA"));
    EXPECT_EQ(header(doc, QStringLiteral("AlamatPerusahaan")), QStringLiteral("Jl. Mawar 1"));
    EXPECT_EQ(header(doc, QStringLiteral("KotaPerusahaan")), QStringLiteral("Medan"));
    EXPECT_EQ(header(doc, QStringLiteral("TglCetak")), QStringLiteral("Tgl Cetak : 07 Mei 2024"));
    EXPECT_EQ(header(doc, QStringLiteral("Halaman")), QStringLiteral("Hal : 1"));
    EXPECT_EQ(header(doc, QStringLiteral("JudulNo")), QStringLiteral("NO"));
    EXPECT_EQ(doc.setup.orientation, report::Orientation::Portrait);
    EXPECT_EQ(doc.setup.paper, QSizeF(210, 297));
}

TEST_P(ListFamilyTest, TheCompanyHeaderIsReadWhenPrinting)
{
    openDialog();
    // Changed after the dialog is already on show. A dialog that copied the company name on
    // opening would still print the old one.
    fields().NamaPerusahaan = QStringLiteral("CV BARU");
    const report::Document &doc = printWith(Qt::Key_F8);
    EXPECT_EQ(header(doc, QStringLiteral("NamaPerusahaan")), QStringLiteral("CV BARU"));
}

// Which codes a range prints: indexes into the member's codes.
struct RangeCase {
    const char *start; // "1" stands for the member's first code, "" for empty
    const char *end;
    // Counts from 0 while start and end count from 1, so the range "2" to "3" prints {1, 2}.
    std::vector<int> printed;
};

TEST_P(ListFamilyTest, TheCodeRangeSelectsTheRows)
{
    const RangeCase cases[] = {
        {"1", "3", {0, 1, 2}},
        {"2", "2", {1}},
        {"2", "3", {1, 2}},
        {"", "2", {0, 1}},   // an empty start selects from the empty text upward
        {"1", "", {}},       // an empty end selects nothing
        {"3", "1", {}},
    };
    openDialog();
    // Turns the one-based text into a member's code: "2" becomes 2 - 1 = 1, and code(1) is "G2"
    // for the groups. An empty text has to be caught first, because toInt() gives 0 for it and the
    // index would be -1.
    const auto codeOf = [this](const char *n) {
        return QString::fromUtf8(n).isEmpty() ? QString() : code(QString::fromUtf8(n).toInt() - 1);
    };
    for (const RangeCase &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " .. " + c.end);
        choose(QStringLiteral("dbKodeAwal"), codeOf(c.start));
        choose(QStringLiteral("dbKodeAkhir"), codeOf(c.end));
        // One dialog serves all cases, which works because each case sets both fields anew. Even
        // "3" to "1" must produce a document, only one without rows; printWith() fails when no
        // print is recorded.
        const report::Document &doc = printWith(Qt::Key_F8);
        QStringList expected;
        for (int i : c.printed)
            expected << code(i);
        EXPECT_EQ(detail(doc, QStringLiteral("Kode")), expected);
    }
}

TEST_P(ListFamilyTest, EachSortChoiceOrdersTheRows)
{
    // The orders follow from the fixture. The group names LOGAM, KAYU, ANEKA sort as ANEKA, KAYU,
    // LOGAM, which gives {2, 1, 0}; the remarks C, A, B sort as A, B, C, which gives {1, 2, 0}.
    // The three orders differ, so a sort choice wired to the wrong column shows up.
    const std::pair<int, std::vector<int>> cases[] = {
        {0, {0, 1, 2}}, // code
        {1, {2, 1, 0}}, // name
        {2, {1, 2, 0}}, // remark
    };
    openDialog();
    for (const auto &[choice, order] : cases) {
        SCOPED_TRACE(choice);
        sortBy(choice);
        const report::Document &doc = printWith(Qt::Key_F8);
        QStringList expected;
        for (int i : order)
            expected << code(i);
        EXPECT_EQ(detail(doc, QStringLiteral("Kode")), expected);
        // The running number belongs to the printed position, not to the record, so it reads 1, 2,
        // 3 under every sort choice.
        EXPECT_EQ(detail(doc, QStringLiteral("No")), QStringList({"1", "2", "3"}));
    }
}

TEST_P(ListFamilyTest, EnterAndEscapeWalkTheFieldsAndF10Closes)
{
    TFPrintMasterList &d = openDialog();
    EXPECT_EQ(focusedName(), QStringLiteral("dbKodeAwal"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("dbKodeAkhir"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("cbUrut"));
    press(Qt::Key_Escape);
    EXPECT_EQ(focusedName(), QStringLiteral("dbKodeAkhir"));
    press(Qt::Key_F10);
    settle();
    // The fixture still owns the dialog after it closes, so d can be asked here. Closing must hide
    // the dialog, not delete it.
    EXPECT_FALSE(d.isVisible());
}

TEST_F(PrintMasterTest, F1AndF2PutThePickedCodeInTheirFieldAndKeepItWhenNothingIsPicked)
{
    TFPrintMasterGolongan &d = open<TFPrintMasterGolongan>();
    // Prepares the answer to the next pick list: a code is chosen and accepted, an empty code
    // cancels the list. It has to be called before the key press, because the list opens and
    // closes inside that press. The inner lambda takes the code by value since it runs after
    // pick() has returned, and each return is cast to int so that all have one type.
    const auto pick = [this](const QString &code) {
        answerDialog([code](QDialog &dlg) {
            auto *list = dynamic_cast<TFlistGolongan *>(&dlg);
            EXPECT_NE(list, nullptr);
            if (!list)
                return int(QDialog::Rejected);
            list->KodeGol = code;
            return int(code.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
        });
    };
    // Focus starts on neither code field, so the later checks prove that F1 and F2 move it to the
    // field they fill.
    focus(QStringLiteral("cbUrut"));
    pick(QStringLiteral("G2"));
    press(Qt::Key_F1);
    EXPECT_EQ(d.dbKodeAwal->text(), QStringLiteral("G2"));
    EXPECT_EQ(focusedName(), QStringLiteral("dbKodeAwal"));

    pick(QStringLiteral("G2"));
    press(Qt::Key_F2);
    EXPECT_EQ(d.dbKodeAkhir->text(), QStringLiteral("G2"));
    EXPECT_EQ(focusedName(), QStringLiteral("dbKodeAkhir"));

    // Cancelling must leave G2 in the start field. The print that follows confirms it on the data:
    // with G2 also at the end, the range holds just that one group.
    pick(QString());
    press(Qt::Key_F1);
    EXPECT_EQ(d.dbKodeAwal->text(), QStringLiteral("G2"));
    EXPECT_EQ(detail(printWith(Qt::Key_F8), QStringLiteral("Kode")), QStringList({"G2"}));
}

// --- the customer and supplier lists ------------------------------------------------

struct PartnerMember {
    const char *name;
    std::function<TFPrintMasterList &(PrintMasterTest &)> open;
    const char *caption;
    const char *title;
    // One label is enough for both fields: the end label is expected to be "s/d  " followed by
    // this text.
    const char *codeLabel;
    QStringList sorts;
    QStringList codes; // in code order; the third is inactive
    // In code order. The third is empty, which also checks that a partner without a type prints an
    // empty cell and not a neighbour's value.
    QStringList types;
};

void PrintTo(const PartnerMember &m, std::ostream *out)
{
    *out << m.name;
}

// The counterpart of ListFamilyTest for the dialogs with address columns, a fourth sort choice and
// a design button. It has its own parameter type because these dialogs open with no sort chosen
// and print other columns.
class PartnerListTest : public PrintMasterTest, public ::testing::WithParamInterface<PartnerMember> {
public:
    template <class D>
    TFPrintMasterList &openMember()
    {
        return open<D>();
    }
    TFPrintMasterList &openDialog() { return GetParam().open(*this); }
    // Turns a case's row indexes into the member's codes, so {2, 0} becomes K3, K1 for customers
    // and P3, P1 for suppliers.
    QStringList codes(const std::vector<int> &indexes) const
    {
        QStringList out;
        for (int i : indexes)
            out << GetParam().codes.at(i);
        return out;
    }
};

const PartnerMember kPartnerMembers[] = {
    {"Customer",
     [](PrintMasterTest &t) -> TFPrintMasterList & {
         return static_cast<PartnerListTest &>(t).openMember<TFPrintMasterCustomer>();
     },
     "Cetak Master Customer", "MASTER CUSTOMER", "Kode Customer",
     {"Kode Customer", "Nama Customer", "Alamat", "Kota"}, {"K1", "K2", "K3"}, {"GROSIR", "RETAIL", ""}},
    {"Supplier",
     [](PrintMasterTest &t) -> TFPrintMasterList & {
         return static_cast<PartnerListTest &>(t).openMember<TFPrintMasterSupplier>();
     },
     "Cetak Master Supplier", "MASTER SUPPLIER", "Kode Supplier",
     {"Kode Supplier", "Nama Supplier", "Alamat", "Kota"}, {"P1", "P2", "P3"}, {"LOKAL", "IMPOR", ""}},
};

INSTANTIATE_TEST_SUITE_P(Members, PartnerListTest, ::testing::ValuesIn(kPartnerMembers),
                         [](const ::testing::TestParamInfo<PartnerMember> &m) { return std::string(m.param.name); });

TEST_P(PartnerListTest, OpensWithNoSortChosenAndPrintsTheTenColumnsOnA4Plus)
{
    TFPrintMasterList &d = openDialog();
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(d.lblKodeAwal->text(), QString::fromUtf8(GetParam().codeLabel));
    EXPECT_EQ(d.lblKodeAkhir->text(), QStringLiteral("s/d  ") + QString::fromUtf8(GetParam().codeLabel));
    QStringList sorts;
    for (int i = 0; i < d.cbUrut->count(); ++i)
        sorts << d.cbUrut->itemText(i);
    EXPECT_EQ(sorts, GetParam().sorts);
    EXPECT_EQ(d.cbUrut->currentIndex(), -1);
    // The pointer is checked with ASSERT because the next line reads through it; a null would end
    // the whole test run instead of failing this one test.
    ASSERT_NE(d.btnDesign, nullptr);
    EXPECT_EQ(d.btnDesign->text(), QStringLiteral("Design"));
    EXPECT_EQ(d.dbKodeAwal->text(), GetParam().codes.front());
    EXPECT_EQ(d.dbKodeAkhir->text(), GetParam().codes.back());

    const report::Document &doc = printWith(Qt::Key_F8);
    // Without a sort choice the rows come unordered: all of the range, in
    // whatever order the server reads them.
    QStringList printed = detail(doc, QStringLiteral("Kode"));
    // The expected codes are in ascending order, so sorting the printed ones compares the two as
    // sets and does not depend on the server's reading order.
    printed.sort();
    EXPECT_EQ(printed, GetParam().codes);
    // The SQL itself is examined because the printed rows cannot prove it: the server may happen
    // to return them in code order without being told to.
    EXPECT_FALSE(masterListSql(d.kind(), -1).contains(QStringLiteral("order by"), Qt::CaseInsensitive));
    EXPECT_EQ(header(doc, QStringLiteral("Judul")), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(header(doc, QStringLiteral("NamaPerusahaan")), QStringLiteral("PT VELMORA JAYA"));
    EXPECT_EQ(doc.setup.paper, QSizeF(210, 330));

    // The column checks below compare position by position in code order, so an order has to be
    // chosen first. This also replaces the document that doc refers to, which is why everything
    // about the first print is read above.
    sortBy(0);
    const report::Document &byCode = printWith(Qt::Key_F8);
    EXPECT_EQ(detail(byCode, QStringLiteral("No")), QStringList({"1", "2", "3"}));
    const std::pair<const char *, QStringList> columns[] = {
        {"Alamat", {"Jl. C", "Jl. A", "Jl. B"}}, {"Kota", {"MEDAN", "TEBING", "BINJAI"}},
        {"Telp", {"061-1", "", ""}},             {"Fax", {"061-9", "", ""}},
        {"Aktif", {"Y", "Y", "N"}},              {"Type", GetParam().types},
    };
    for (const auto &[column, values] : columns)
        EXPECT_EQ(detail(byCode, QString::fromLatin1(column)), values) << column;
    EXPECT_EQ(detail(byCode, QStringLiteral("Email")).front(), GetParam().codes.front().toLower() + QStringLiteral("@x.id"));
    EXPECT_EQ(detail(byCode, QStringLiteral("WebPage")).front(), GetParam().codes.front().toLower() + QStringLiteral(".id"));
}

TEST_P(PartnerListTest, TheRangeAndEachSortChoiceSelectAndOrderTheRows)
{
    struct Case {
        int start, end; // indexes into the codes, -1 for an empty field
        int sort;
        std::vector<int> printed;
    };
    // The orders come from the fixture. The cities MEDAN, TEBING, BINJAI sort as BINJAI, MEDAN,
    // TEBING, which gives {2, 0, 1}. The case {1, 2, 1} joins range and sort: the second and third
    // partner by name are ANDI, BUDI for customers and ABADI, ANEKA for suppliers, so {2, 1} in
    // both.
    const Case cases[] = {
        {0, 2, 0, {0, 1, 2}}, // code
        {0, 2, 1, {2, 1, 0}}, // name
        {0, 2, 2, {1, 2, 0}}, // address
        {0, 2, 3, {2, 0, 1}}, // city
        {1, 2, 1, {2, 1}},
        {0, 1, 3, {0, 1}},
        {1, 1, 0, {1}},
        {-1, 0, 0, {0}},      // an empty start selects from the empty text upward
        {0, -1, 0, {}},       // an empty end selects nothing
        {2, 0, 0, {}},        // a start above the end prints an empty list
    };
    openDialog();
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " .. " << c.end << " by " << c.sort);
        choose(QStringLiteral("dbKodeAwal"), c.start < 0 ? QString() : GetParam().codes.at(c.start));
        choose(QStringLiteral("dbKodeAkhir"), c.end < 0 ? QString() : GetParam().codes.at(c.end));
        sortBy(c.sort);
        EXPECT_EQ(detail(printWith(Qt::Key_F8), QStringLiteral("Kode")), codes(c.printed));
    }
}

TEST_P(PartnerListTest, DesignSavesTheLayoutToTheReportFolderAndTheNextPrintUsesIt)
{
    TFPrintMasterList &d = openDialog();
    // The layout's file name is the dialog's object name without its first character, so renaming
    // the dialog object would also change which file is read and written.
    const QString name = d.kind().objectName.mid(1);
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Report/") + name + QStringLiteral(".rtm"));
    EXPECT_EQ(d.layoutPath(), path);
    const QString title = QString::fromUtf8(GetParam().title);
    // Capturing by reference is fine here, as the editor runs inside the click below while these
    // locals still exist.
    answerDialog([&](QDialog &dlg) {
        auto *editor = dynamic_cast<report::LayoutEditor *>(&dlg);
        EXPECT_NE(editor, nullptr);
        auto *text = editor ? editor->findChild<QPlainTextEdit *>() : nullptr;
        EXPECT_NE(text, nullptr);
        if (!text)
            return int(QDialog::Rejected);
        // No file has been saved yet, so the editor must start from the built-in layout.
        EXPECT_EQ(editor->text(), report::layoutToText(masterListLayout(d.kind())));
        // The quotes are part of the search text, so only the complete quoted title is replaced.
        // If the title were not found, the text would stay as it was and the header check after
        // the print would fail.
        text->setPlainText(editor->text().replace(u'"' + title + u'"', u"\"DAFTAR\""_s));
        EXPECT_TRUE(editor->save());
        return int(QDialog::Accepted);
    });
    click(QStringLiteral("btnDesign"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(header(printWith(Qt::Key_F8), QStringLiteral("Judul")), QStringLiteral("DAFTAR"));
}

TEST_F(PrintMasterTest, TheCustomerAndSupplierDialogsOpenTheirOwnPickLists)
{
    TFPrintMasterCustomer &customer = open<TFPrintMasterCustomer>();
    answerDialog([](QDialog &dlg) {
        // The cast is the actual check: it succeeds only when the key opened the customer list and
        // not another pick list.
        auto *list = dynamic_cast<TFlistCustomer *>(&dlg);
        EXPECT_NE(list, nullptr);
        if (list)
            list->KodeCust = QStringLiteral("K2");
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    EXPECT_EQ(customer.dbKodeAkhir->text(), QStringLiteral("K2"));

    // This deletes the customer dialog, so the reference customer may not be used from here on.
    TFPrintMasterSupplier &supplier = open<TFPrintMasterSupplier>();
    answerDialog([](QDialog &dlg) {
        auto *list = dynamic_cast<TFlistSupplier *>(&dlg);
        EXPECT_NE(list, nullptr);
        if (list)
            list->KodeSupp = QStringLiteral("P2");
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F1);
    EXPECT_EQ(supplier.dbKodeAwal->text(), QStringLiteral("P2"));
}

TEST_F(PrintMasterTest, TheWarehouseAndSalesmanDialogsOpenTheirOwnPickLists)
{
    // One key is tried on each dialog: F2 fills the end field for warehouses and F1 the start
    // field for salesmen. Which field each key serves is tested in full on the group dialog.
    TFPrintMasterGudang &gudang = open<TFPrintMasterGudang>();
    answerDialog([](QDialog &dlg) {
        auto *list = dynamic_cast<TFlistGudang *>(&dlg);
        EXPECT_NE(list, nullptr);
        if (list)
            list->KodeGd = QStringLiteral("W2");
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    EXPECT_EQ(gudang.dbKodeAkhir->text(), QStringLiteral("W2"));

    TFPrintMasterSales &sales = open<TFPrintMasterSales>();
    answerDialog([](QDialog &dlg) {
        auto *list = dynamic_cast<TFlistSales *>(&dlg);
        EXPECT_NE(list, nullptr);
        if (list)
            list->KodeSales = QStringLiteral("S3");
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F1);
    EXPECT_EQ(sales.dbKodeAwal->text(), QStringLiteral("S3"));
}

TEST_F(PrintMasterTest, ACodeWithAQuoteReachesTheServerAsAValue)
{
    open<TFPrintMasterGolongan>();
    // Taken as plain text, this start sorts after "G1" and before "G2", so the range up to G2
    // holds G2 alone. If the text became part of the statement, its quotes would alter the
    // condition and either other rows or an error message would appear.
    choose(QStringLiteral("dbKodeAwal"), QStringLiteral("G1' or '1'='1"));
    choose(QStringLiteral("dbKodeAkhir"), QStringLiteral("G2"));
    EXPECT_EQ(detail(printWith(Qt::Key_F8), QStringLiteral("Kode")), QStringList({"G2"}));
    EXPECT_TRUE(messageTexts().isEmpty());
}

// --- the item list -----------------------------------------------------------------

TEST_F(PrintMasterTest, TheItemDialogOpensWithItsCaptionsAndTheWholeRangeOfItems)
{
    TFPrintMasterBarang &d = open<TFPrintMasterBarang>();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Cetak Master Barang"));
    EXPECT_EQ(d.lblKodeAwal->text(), QStringLiteral("Kode Barang"));
    EXPECT_EQ(d.lblKodeAkhir->text(), QStringLiteral("s/d"));
    EXPECT_EQ(d.lblKodeGol->text(), QStringLiteral("Kode Group"));
    QStringList sorts;
    for (int i = 0; i < d.cbUrut->count(); ++i)
        sorts << d.cbUrut->itemText(i);
    EXPECT_EQ(sorts, QStringList({"Kode Barang", "Nama Barang", "Nama Group Barang", "Nama Supplier"}));
    EXPECT_EQ(d.cbUrut->currentIndex(), 0);
    EXPECT_EQ(d.btnCetak->text(), QStringLiteral("F8 - &Cetak"));
    EXPECT_EQ(d.btnPersen->text(), QStringLiteral("F7 - &Persen"));
    EXPECT_EQ(d.btnKeluar->text(), QStringLiteral("F10 - &Keluar"));
    EXPECT_EQ(d.btnDesign1->text(), QStringLiteral("Design 1"));
    EXPECT_EQ(d.btnDesign2->text(), QStringLiteral("Design 2"));
    EXPECT_EQ(d.dbKodeAwal->text(), QStringLiteral("A001"));
    // The range runs to the last item, and the group starts empty, which means all groups.
    EXPECT_EQ(d.dbKodeAkhir->text(), QStringLiteral("A005"));
    EXPECT_TRUE(d.dbKodeGol->text().isEmpty());
}

TEST_F(PrintMasterTest, TheItemListPrintsTheActiveItemsWithNamesPricesAndTotals)
{
    open<TFPrintMasterBarang>();
    const report::Document &doc = printWith(Qt::Key_F8);
    ASSERT_FALSE(doc.pages.empty());
    EXPECT_EQ(doc.setup.orientation, report::Orientation::Landscape);
    // The paper size is given upright, 210 by 330 mm, even for a landscape report; the orientation
    // is held separately and does not swap width and height.
    EXPECT_EQ(doc.setup.paper, QSizeF(210, 330));
    // A003 lies inside the range but is inactive, so the F8 list leaves it out and numbers the
    // remaining four without a gap.
    EXPECT_EQ(detail(doc, QStringLiteral("KodeBrg")), QStringList({"A001", "A002", "A004", "A005"}));
    EXPECT_EQ(detail(doc, QStringLiteral("No")), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(detail(doc, QStringLiteral("NamaBrg")), QStringList({"BAUT", "MUR", "KAWAT", "ANTING"}));
    EXPECT_EQ(detail(doc, QStringLiteral("NamaGol")), QStringList({"LOGAM", "KAYU", "KAYU", "LOGAM"}));
    EXPECT_EQ(detail(doc, QStringLiteral("NamaSupp")), QStringList({"SUMBER", "ANEKA", "SUMBER", "ANEKA"}));
    EXPECT_EQ(detail(doc, QStringLiteral("Aktif")), QStringList({"Y", "Y", "Y", "Y"}));
    EXPECT_EQ(detail(doc, QStringLiteral("HargaAvg")), QStringList({"1.000", "2.000", "0", "4.000"}));
    EXPECT_EQ(detail(doc, QStringLiteral("HargaGrosir")), QStringList({"1.200", "2.500", "800", "5.000"}));
    EXPECT_EQ(detail(doc, QStringLiteral("HargaRetail")), QStringList({"1.500", "3.000", "900", "6.000"}));
    EXPECT_EQ(detail(doc, QStringLiteral("Keterangan")), QStringList({"baja", "", "", ""}));
    EXPECT_EQ(detail(doc, QStringLiteral("Satuan")), QStringList({"PCS", "BOX", "ROL", "PCS"}));
    EXPECT_EQ(detail(doc, QStringLiteral("DefaultGdBeli")), QStringList({"W1", "W2", "W1", "W2"}));
    EXPECT_EQ(detail(doc, QStringLiteral("DefaultGdJual")), QStringList({"W2", "W2", "W1", "W1"}));

    EXPECT_EQ(header(doc, QStringLiteral("Judul")), QStringLiteral("MASTER BARANG"));
    EXPECT_EQ(header(doc, QStringLiteral("NamaPerusahaan")), QStringLiteral("PT VELMORA JAYA"));
    EXPECT_EQ(header(doc, QStringLiteral("KotaPerusahaan")), QStringLiteral("Medan"));
    EXPECT_EQ(header(doc, QStringLiteral("TglCetak")), QStringLiteral("Tgl Cetak : 07 Mei 2024"));
    EXPECT_EQ(header(doc, QStringLiteral("GroupBarang")), QString());

    EXPECT_EQ(summary(doc, QStringLiteral("LabelGrandTotal")), QStringLiteral("Grand Total : "));
    // Totals cover the printed rows only: 1000 + 2000 + 0 + 4000 = 7000. Counting the inactive
    // A003 would give 7.500, the figure the margin list shows.
    EXPECT_EQ(summary(doc, QStringLiteral("GrandHargaAvg")), QStringLiteral("7.000"));
    EXPECT_EQ(summary(doc, QStringLiteral("GrandHargaGrosir")), QStringLiteral("9.500"));
    EXPECT_EQ(summary(doc, QStringLiteral("GrandHargaRetail")), QStringLiteral("11.400"));
    const QStringList subTotals = texts(doc, report::BandKind::PageFooter, QStringLiteral("SubHargaRetail"));
    // The list fits on one page, so there is a single footer and its sub-total equals the grand
    // total, 1500 + 3000 + 900 + 6000 = 11400.
    EXPECT_EQ(subTotals, QStringList({"11.400"}));
    EXPECT_EQ(texts(doc, report::BandKind::PageFooter, QStringLiteral("LabelSubTotal")),
              QStringList({"Sub Total : "}));
}

TEST_F(PrintMasterTest, EachItemSortChoiceOrdersTheList)
{
    // Choices 2 and 3 sort by the names from the other tables, not by their codes. KAYU (G2) comes
    // before LOGAM (G1), so A002 and A004 lead; ANEKA (P2) comes before SUMBER (P1), so A002 and
    // A005 lead. Sorting by code would turn both orders round.
    const std::pair<int, QStringList> cases[] = {
        {0, {"A001", "A002", "A004", "A005"}}, // code
        {1, {"A005", "A001", "A004", "A002"}}, // name
        {2, {"A002", "A004", "A001", "A005"}}, // group name, then code
        {3, {"A002", "A005", "A001", "A004"}}, // supplier name, then code
    };
    open<TFPrintMasterBarang>();
    for (const auto &[choice, order] : cases) {
        SCOPED_TRACE(choice);
        sortBy(choice);
        const report::Document &doc = printWith(Qt::Key_F8);
        EXPECT_EQ(detail(doc, QStringLiteral("KodeBrg")), order);
        EXPECT_EQ(detail(doc, QStringLiteral("No")), QStringList({"1", "2", "3", "4"}));
    }
}

TEST_F(PrintMasterTest, TheItemCodeRangeSelectsTheItems)
{
    struct Case {
        const char *start;
        const char *end;
        QStringList printed;
    };
    // The first range spans A003 as well, but only the active A002 and A004 are printed: range and
    // activity apply together.
    const Case cases[] = {
        {"A002", "A004", {"A002", "A004"}},
        {"", "A001", {"A001"}},
        {"A001", "", {}},
        {"A004", "A004", {"A004"}},
    };
    open<TFPrintMasterBarang>();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " .. " + c.end);
        choose(QStringLiteral("dbKodeAwal"), QString::fromUtf8(c.start));
        choose(QStringLiteral("dbKodeAkhir"), QString::fromUtf8(c.end));
        EXPECT_EQ(detail(printWith(Qt::Key_F8), QStringLiteral("KodeBrg")), c.printed);
    }
}

TEST_F(PrintMasterTest, AChosenGroupLimitsTheListAndNamesItselfAndClearingItPrintsAllAgain)
{
    TFPrintMasterBarang &d = open<TFPrintMasterBarang>();
    answerDialog([](QDialog &dlg) {
        auto *list = dynamic_cast<TFlistGolongan *>(&dlg);
        EXPECT_NE(list, nullptr);
        if (list) {
            list->KodeGol = QStringLiteral("G1");
            list->NamaGol = QStringLiteral("LOGAM");
        }
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F3);
    EXPECT_EQ(d.dbKodeGol->text(), QStringLiteral("G1"));
    EXPECT_EQ(d.lblNamaGol->text(), QStringLiteral("LOGAM"));
    EXPECT_EQ(focusedName(), QStringLiteral("dbKodeGol"));

    const report::Document &doc = printWith(Qt::Key_F8);
    EXPECT_EQ(detail(doc, QStringLiteral("KodeBrg")), QStringList({"A001", "A005"}));
    EXPECT_EQ(header(doc, QStringLiteral("GroupBarang")), QStringLiteral("Group Barang : LOGAM"));

    const report::Document &margins = printWith(Qt::Key_F7);
    // The same group limits both lists, but F7 also prints the inactive A003. The F8 document had
    // to be read before this print, since its reference ended with it.
    EXPECT_EQ(detail(margins, QStringLiteral("KodeBrg")), QStringList({"A001", "A003", "A005"}));
    EXPECT_EQ(header(margins, QStringLiteral("GroupBarang")), QStringLiteral("Group Barang : LOGAM"));

    type(QStringLiteral("dbKodeGol"), QStringLiteral("G2"));
    // A typed group code gets its name when the field is left with Enter. Clearing the field and
    // pressing Enter must likewise empty the name, otherwise the header would still show a group
    // that no longer limits the list.
    press(Qt::Key_Return);
    EXPECT_EQ(d.lblNamaGol->text(), QStringLiteral("KAYU"));

    choose(QStringLiteral("dbKodeGol"), QString());
    press(Qt::Key_Return);
    EXPECT_EQ(d.lblNamaGol->text(), QString());
    const report::Document &all = printWith(Qt::Key_F8);
    EXPECT_EQ(detail(all, QStringLiteral("KodeBrg")), QStringList({"A001", "A002", "A004", "A005"}));
    EXPECT_EQ(header(all, QStringLiteral("GroupBarang")), QString());
}

TEST_F(PrintMasterTest, TheMarginListPrintsInactiveItemsWithRecomputedMarginsAndAverages)
{
    open<TFPrintMasterBarang>();
    const report::Document &doc = printWith(Qt::Key_F7);
    ASSERT_FALSE(doc.pages.empty());
    EXPECT_EQ(doc.setup.orientation, report::Orientation::Portrait);
    EXPECT_EQ(doc.setup.paper, QSizeF(210, 297));
    EXPECT_EQ(detail(doc, QStringLiteral("KodeBrg")), QStringList({"A001", "A002", "A003", "A004", "A005"}));
    EXPECT_EQ(detail(doc, QStringLiteral("No")), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(detail(doc, QStringLiteral("Aktif")), QStringList({"Y", "Y", "N", "Y", "Y"}));
    EXPECT_EQ(detail(doc, QStringLiteral("HargaAvg")), QStringList({"1.000", "2.000", "500", "0", "4.000"}));
    // A004 has no average cost: its margins are 0.
    EXPECT_EQ(detail(doc, QStringLiteral("PersenGrosir")), QStringList({"20,00", "25,00", "20,00", "0,00", "25,00"}));
    EXPECT_EQ(detail(doc, QStringLiteral("HargaGrosir")), QStringList({"1.200", "2.500", "600", "800", "5.000"}));
    EXPECT_EQ(detail(doc, QStringLiteral("PersenRetail")), QStringList({"50,00", "50,00", "40,00", "0,00", "50,00"}));
    EXPECT_EQ(detail(doc, QStringLiteral("HargaRetail")), QStringList({"1.500", "3.000", "700", "900", "6.000"}));
    EXPECT_EQ(header(doc, QStringLiteral("Judul")), QStringLiteral("MASTER BARANG"));
    EXPECT_EQ(header(doc, QStringLiteral("JudulPersenGrosir")), QStringLiteral("% Untung"));

    EXPECT_EQ(summary(doc, QStringLiteral("LabelGrandTotal")), QStringLiteral("Grand Total : "));
    EXPECT_EQ(summary(doc, QStringLiteral("GrandHargaAvg")), QStringLiteral("7.500"));
    EXPECT_EQ(summary(doc, QStringLiteral("GrandHargaGrosir")), QStringLiteral("10.100"));
    EXPECT_EQ(summary(doc, QStringLiteral("GrandHargaRetail")), QStringLiteral("12.100"));
    // The average is the plain mean of the printed margins, and A004 counts with its 0: (20 + 25 +
    // 20 + 0 + 25) / 5 = 18. For retail, (50 + 50 + 40 + 0 + 50) / 5 = 38. It is not the margin on
    // the totals, which for 10100 over 7500 would be about 34,67.
    EXPECT_EQ(summary(doc, QStringLiteral("GrandRataPersenGrosir")), QStringLiteral("18,00"));
    EXPECT_EQ(summary(doc, QStringLiteral("GrandRataPersenRetail")), QStringLiteral("38,00"));
    EXPECT_EQ(texts(doc, report::BandKind::PageFooter, QStringLiteral("SubRataPersenRetail")), QStringList({"38,00"}));
}

TEST_F(PrintMasterTest, ALongListCarriesItsNumberingAndTotalsPageByPage)
{
    // 40 more active items of cost 10 each: more than one landscape page.
    QStringList values;
    for (int i = 1; i <= 40; ++i)
        values << QStringLiteral("('B%1', 'BARANG %1', 'G1', 'P1', 'Y', 10, 20, 30)").arg(i, 3, 10, QLatin1Char('0'));
    branch->exec(QStringLiteral("INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, Aktif, HargaAvg,"
                                " HargaGrosir, HargaRetail) VALUES ")
                 + values.join(u','));
    open<TFPrintMasterBarang>();
    // The range keeps the fixture's own A items out, so all 40 printed rows cost 10 and every sum
    // can be told from a row count.
    choose(QStringLiteral("dbKodeAwal"), QStringLiteral("B001"));
    choose(QStringLiteral("dbKodeAkhir"), QStringLiteral("B040"));
    const report::Document &doc = printWith(Qt::Key_F8);
    // Fatal, because the checks below read the header of page index 1, which exists only when the
    // list really breaks.
    ASSERT_GT(doc.pages.size(), size_t(1)) << "the list should run onto a second page";

    QStringList numbers;
    for (int i = 1; i <= 40; ++i)
        numbers << QString::number(i);
    EXPECT_EQ(detail(doc, QStringLiteral("No")), numbers);
    EXPECT_EQ(header(doc, QStringLiteral("Halaman"), 1), QStringLiteral("Hal : 2"));
    EXPECT_EQ(header(doc, QStringLiteral("Judul"), 1), QStringLiteral("MASTER BARANG"));
    EXPECT_EQ(header(doc, QStringLiteral("JudulKodeBrg"), 1), QStringLiteral("KODE BARANG"));

    // Each page's sub-total is the sum of its own rows.
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE(p);
        const auto rows = doc.pages[p].rows();
        const auto footers = doc.pages[p].bandsOf(report::BandKind::PageFooter);
        ASSERT_FALSE(footers.empty());
        // A page with 25 rows must show 250. Plain QString::number() matches the printed format
        // only because no sum here reaches 1000, where a thousands dot would appear. A footer that
        // carried the running total over would fail on the second page.
        EXPECT_EQ(footers.front()->text(QStringLiteral("SubHargaAvg")), QString::number(rows.size() * 10));
    }
    EXPECT_EQ(summary(doc, QStringLiteral("GrandHargaAvg")), QStringLiteral("400"));
}

// --- layout rows, files and the designers -----------------------------------------

TEST_F(PrintMasterTest, ShowingTheItemDialogWritesItsTemplateRowsOverWhatTheyHeld)
{
    // Row 880 is filled with another report's values to show that opening the dialog overwrites
    // each column, while row 881 does not exist beforehand and has to be created.
    branch->exec(QStringLiteral("INSERT INTO tm_setupall (setupall_id, Groups, SubGroups, NilaiNum, NilaiChar,"
                                " KetNilai, Visible) VALUES (880, 'Template', 'ReturRakitan', 5, 'Lain',"
                                " 'ReturRakitan.rtm', 'N')"));
    open<TFPrintMasterBarang>();
    EXPECT_EQ(setupRow(880), QStringLiteral("Template|MasterBarang|0|Report|MasterBarang.rtm|Y"));
    EXPECT_EQ(setupRow(881), QStringLiteral("Template|MasterBarangPersen|0|Report|MasterBarangPersen.rtm|Y"));
}

TEST_F(PrintMasterTest, ALayoutFileInTheReportFolderReplacesTheBuiltInList)
{
    open<TFPrintMasterBarang>();
    // Printed once before the file exists and again after, in the same open dialog. The second
    // print must pick the file up, so the layout has to be looked up for each print and not kept
    // from the first.
    EXPECT_EQ(header(printWith(Qt::Key_F8), QStringLiteral("Judul")), QStringLiteral("MASTER BARANG"));

    writeLayoutFile(QStringLiteral("MasterBarang.rtm"), QStringLiteral(
        "report MasterBarang\n"
        "page paper=a4 margins=10,10,10,10\n"
        "band pageHeader height=10\n"
        "  text name=Judul rect=0,0,190,8 text=\"DAFTAR BARANG\"\n"
        "band detail height=5\n"
        "  field name=KodeBrg rect=0,0,30,5 source=KodeBrg\n"
        "  field name=NamaGol rect=30,0,60,5 source=namagol\n"));
    const report::Document &fromFile = printWith(Qt::Key_F8);
    EXPECT_EQ(header(fromFile, QStringLiteral("Judul")), QStringLiteral("DAFTAR BARANG"));
    EXPECT_EQ(detail(fromFile, QStringLiteral("KodeBrg")), QStringList({"A001", "A002", "A004", "A005"}));
    EXPECT_EQ(detail(fromFile, QStringLiteral("NamaGol")), QStringList({"LOGAM", "KAYU", "KAYU", "LOGAM"}));

    // The margin list has no file of its own and keeps its built-in layout.
    EXPECT_EQ(header(printWith(Qt::Key_F7), QStringLiteral("JudulPersenGrosir")), QStringLiteral("% Untung"));
}

TEST_F(PrintMasterTest, AMarginLayoutFileReplacesTheBuiltInMarginList)
{
    // The element is called Untung while its data comes from PersenRetail: tests read a text by
    // the element's name, not by its source. The format is written with a point but prints with a
    // comma, so 50 under "#,##0.0" becomes "50,0". The file has no page line and no header band,
    // and must still be accepted.
    writeLayoutFile(QStringLiteral("MasterBarangPersen.rtm"), QStringLiteral(
        "report MasterBarangPersen\n"
        "band detail height=5\n"
        "  field name=KodeBrg rect=0,0,30,5 source=KodeBrg\n"
        "  field name=Untung rect=30,0,30,5 source=PersenRetail format=\"#,##0.0\"\n"));
    open<TFPrintMasterBarang>();
    const report::Document &doc = printWith(Qt::Key_F7);
    EXPECT_EQ(detail(doc, QStringLiteral("Untung")), QStringList({"50,0", "50,0", "40,0", "0,0", "50,0"}));
}

TEST_F(PrintMasterTest, AFaultyLayoutFileIsReportedAndNothingPrints)
{
    writeLayoutFile(QStringLiteral("MasterBarang.rtm"), QStringLiteral("report MasterBarang\nband nonsense\n"));
    open<TFPrintMasterBarang>();
    recorder.clear();
    // The key is pressed directly because printWith() would count the missing print as a failure,
    // and here nothing may be printed. The message must name the file so the user knows which one
    // to correct.
    press(Qt::Key_F8);
    EXPECT_TRUE(recorder.jobs().empty());
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().back().kind, ui::MessageKind::Error);
    EXPECT_TRUE(messages().back().text.contains(QStringLiteral("MasterBarang.rtm"))) << messages().back().text.toStdString();
}

TEST_F(PrintMasterTest, TheDesignButtonsAreShownOnlyToSuperUsers)
{
    const std::pair<const char *, bool> cases[] = {{"N", false}, {"", false}, {"Y", true}};
    for (const auto &[flag, shown] : cases) {
        SCOPED_TRACE(flag);
        // Set before the dialog is created, since the buttons are checked right after it is shown.
        // Each round opens a new dialog, which replaces the previous one.
        dm().SuperUser = QString::fromUtf8(flag);
        TFPrintMasterBarang &d = open<TFPrintMasterBarang>();
        EXPECT_EQ(d.btnDesign1->isVisible(), shown);
        EXPECT_EQ(d.btnDesign2->isVisible(), shown);
        // isVisible() is false for every child of a hidden window, so this check shows that the
        // design buttons are missing because of the flag and not because the dialog is not on
        // show.
        EXPECT_TRUE(d.btnPersen->isVisible());
    }
}

TEST_F(PrintMasterTest, Design1EditsTheListLayoutWhoseSavedFileTheNextPrintUses)
{
    dm().SuperUser = QStringLiteral("Y");
    TFPrintMasterBarang &d = open<TFPrintMasterBarang>();
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Report/MasterBarang.rtm"));
    EXPECT_EQ(d.listLayoutPath(), path);
    answerDialog([&](QDialog &dlg) {
        auto *editor = dynamic_cast<report::LayoutEditor *>(&dlg);
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return int(QDialog::Rejected);
        EXPECT_EQ(editor->text(), report::layoutToText(itemListLayout()));
        // refresh() has to run before document() is read, so that the preview is built from the
        // current text; an empty problem() then says that the layout was read without error.
        editor->refresh();
        EXPECT_TRUE(editor->problem().isEmpty()) << editor->problem().toStdString();
        // The preview shows the rows the dialog would print.
        EXPECT_EQ(detail(editor->document(), QStringLiteral("KodeBrg")),
                  QStringList({"A001", "A002", "A004", "A005"}));
        auto *text = editor->findChild<QPlainTextEdit *>();
        EXPECT_NE(text, nullptr);
        if (!text)
            return int(QDialog::Rejected);
        text->setPlainText(editor->text().replace(QStringLiteral("\"MASTER BARANG\""),
                                                  QStringLiteral("\"MASTER BARANG AKTIF\"")));
        EXPECT_TRUE(editor->save());
        return int(QDialog::Accepted);
    });
    click(QStringLiteral("btnDesign1"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(header(printWith(Qt::Key_F8), QStringLiteral("Judul")), QStringLiteral("MASTER BARANG AKTIF"));
}

TEST_F(PrintMasterTest, Design2EditsTheMarginLayoutWithItsRecomputedRows)
{
    dm().SuperUser = QStringLiteral("Y");
    TFPrintMasterBarang &d = open<TFPrintMasterBarang>();
    EXPECT_EQ(d.marginLayoutPath(), QDir(folder.path()).filePath(QStringLiteral("Report/MasterBarangPersen.rtm")));
    answerDialog([](QDialog &dlg) {
        auto *editor = dynamic_cast<report::LayoutEditor *>(&dlg);
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return int(QDialog::Rejected);
        EXPECT_EQ(editor->text(), report::layoutToText(itemMarginLayout()));
        editor->refresh();
        EXPECT_EQ(detail(editor->document(), QStringLiteral("PersenRetail")),
                  QStringList({"50,00", "50,00", "40,00", "0,00", "50,00"}));
        // Rejected without saving, so no file may be left behind; the check after the click
        // confirms that just opening and previewing a layout writes nothing.
        return int(QDialog::Rejected);
    });
    click(QStringLiteral("btnDesign2"));
    EXPECT_FALSE(QFile::exists(d.marginLayoutPath()));
}

// --- the masters open their dialogs -------------------------------------------------

struct MasterCase {
    const char *name;
    // Stored as a function because each entry needs another form type as a template argument. The
    // table fills it with an instance of openMaster and fills isItsDialog with an instance of is.
    std::function<void(ui::MdiHost &)> open;
    std::function<bool(QDialog &)> isItsDialog;
    const char *caption;
};

void PrintTo(const MasterCase &c, std::ostream *out)
{
    *out << c.name;
}

template <class F>
void openMaster(ui::MdiHost &host)
{
    host.open<F>();
}

template <class D>
bool is(QDialog &dialog)
{
    return dynamic_cast<D *>(&dialog) != nullptr;
}

class MasterPrintKeyTest : public PrintMasterTest, public ::testing::WithParamInterface<MasterCase> {};

const MasterCase kMasters[] = {
    {"Barang", openMaster<TFMasterBarang>, is<TFPrintMasterBarang>, "Cetak Master Barang"},
    {"Golongan", openMaster<TFMasterGolongan>, is<TFPrintMasterGolongan>, "Cetak Master Group Barang"},
    {"Gudang", openMaster<TFMasterGudang>, is<TFPrintMasterGudang>, "Cetak Master Gudang"},
    {"Sales", openMaster<TFMasterSales>, is<TFPrintMasterSales>, "Cetak Master Sales Counter"},
    {"Supplier", openMaster<TFMasterSupplier>, is<TFPrintMasterSupplier>, "Cetak Master Supplier"},
};

INSTANTIATE_TEST_SUITE_P(Masters, MasterPrintKeyTest, ::testing::ValuesIn(kMasters),
                         [](const ::testing::TestParamInfo<MasterCase> &master) { return std::string(master.param.name); });

// Two dialog levels are at work. The first F8 goes to the master form and opens the print dialog;
// the handler runs while that dialog is open, and its own F8 reaches the print dialog and prints.
// The handler then closes the dialog, and only after that does the outer press return.
TEST_P(MasterPrintKeyTest, F8OnTheMasterOpensItsPrintDialog)
{
    const MasterCase &c = GetParam();
    c.open(host());
    settle();
    focus(QStringLiteral("dbKode"));
    // Without this flag the test would pass when F8 opens nothing, because the checks in the
    // handler would never run.
    bool opened = false;
    answerDialog([&](QDialog &dlg) {
        opened = true;
        EXPECT_TRUE(c.isItsDialog(dlg)) << dlg.metaObject()->className();
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.caption));
        // It prints from inside, as a user does before closing it.
        recorder.clear();
        press(Qt::Key_F8);
        EXPECT_FALSE(recorder.jobs().empty());
        return int(QDialog::Rejected);
    });
    press(Qt::Key_F8);
    EXPECT_TRUE(opened);
}

// Every layout the program carries in its resources reads, and names itself
// like its file: a fault in one would stop every print of its report, and a
// copied file under the wrong name would be reported under another's name.
// The layouts of the output library are linked here as well.
TEST(BuiltinLayouts, EveryLayoutInTheResourcesReadsUnderItsFileName)
{
    QStringList names;
    QDirIterator it(report::builtinLayoutFolder(), {QStringLiteral("*.rtm")}, QDir::Files);
    while (it.hasNext())
        names << it.nextFileInfo().completeBaseName();
    // Searching for the known names first keeps the loop below honest: if the resource folder were
    // empty or the path wrong, the loop would check nothing and pass.
    for (const char *expected : {"Barcode", "QRepMasterPrint", "MasterBarang", "MasterBarangPersen",
                                 "PrintMasterGolongan", "PrintMasterGudang", "PrintMasterSales",
                                 "PrintMasterCustomer", "PrintMasterSupplier"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(expected))) << expected;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // The error is caught for each layout separately, so one unreadable layout is reported
        // under its name and the others are still checked.
        try {
            const report::Layout layout = report::builtinLayout(name);
            EXPECT_EQ(layout.name, name);
            EXPECT_TRUE(layout.detail.isPresent() || layout.pageHeader.isPresent());
        } catch (const report::Error &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

// Without a file in the folder the built-in layout of the name prints; a
// name the program carries no layout for is a fault that names it.
TEST(BuiltinLayouts, AFolderWithoutTheFileGivesTheBuiltInLayout)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_TRUE(report::loadLayout(empty.path(), QStringLiteral("MasterBarang")) == itemListLayout());
    EXPECT_TRUE(report::loadLayout(empty.path(), QStringLiteral("MasterBarangPersen")) == itemMarginLayout());
    try {
        report::loadLayout(empty.path(), QStringLiteral("TidakAda"));
        // Reached only when loadLayout() returns normally, which is itself the failure; a thrown
        // error jumps over this line to the handler, where the message must contain the requested
        // name.
        ADD_FAILURE() << "no error for a layout that does not exist";
    } catch (const report::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("TidakAda"))) << e.message().toStdString();
    }
}

} // namespace
