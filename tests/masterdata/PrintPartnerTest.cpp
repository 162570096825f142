/*
 * Tests the customer and supplier reports against a small branch database whose figures can be
 * worked out by hand. The fixture loads the rows, fixes the day and points the program folders at
 * a temporary directory; a test then opens a form, sets its filters and displays, and reads the
 * form's dataset, grid, messages or recorded print jobs. One test skips the forms and runs the
 * report statements directly. Settings that shape a form, such as the user's area, the division
 * rows or the super user flag, are put in place before that form opens.
 */
#include "masterdata/PrintPartner.h"
#include "masterdata/Register.h"

#include "app/FormRegistry.h"
#include "app/MainFields.h"
#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/MdiHost.h"

#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"
#include "support/Workbooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace masterdata;

namespace {

// Today is 20 May 2024, the period May 2024. The branch is split into the
// divisions DV1 and DV2.
//   C1  salesman S1 (area A1), active, term 30: J1 1000 (DV1, 10 May, due
//       1 April, 700 open after a payment of 300 on 15 May) and J2 200 (DV2,
//       18 May, open). Its stored receivable cache is stale (12345).
//   C2  salesman S2 (area A2), inactive, term 60, visits on Wednesday as its
//       division-1 day: J3 500 (February, due 1 March, open).
//   XA1, X_1  active, no invoice (their codes differ where "_" matches any
//       character); C4 without an "Aktif" flag, no invoice.
const char *const kFixture = R"SQL(
DELETE FROM tm_customer; DELETE FROM tm_sales; DELETE FROM tm_supplier;
DELETE FROM tr_jual_m; DELETE FROM tr_retjual_m; DELETE FROM tr_bayarjual_m; DELETE FROM tr_scrbayarjual;
DELETE FROM tm_kecamatan; DELETE FROM tm_kabkota; DELETE FROM tm_setupall WHERE Groups = 'Area';
INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Area', '01', 'A1'), ('Area', '02', 'A2');
INSERT INTO tm_sales (KodeSales, NamaSales, Area, Aktif) VALUES
  ('S1', 'Sales Satu', 'A1', 'Y'), ('S2', 'Sales Dua', 'A2', 'Y');
INSERT INTO tm_customer (KodeCust, NamaCust, KodeSales, Aktif, MJatuhTempo, Kota, Kecamatan, Hari, Hari1, fax,
                         CreditLimit, PiutangGalvalum, SalesDivisi1) VALUES
  ('C1', 'Toko Satu', 'S1', 'Y', 30, 'KOTA A', 'KEC A', 'Senin', NULL, 'Pemilik Satu', 5000, 12345, 'S2'),
  ('C2', 'Toko Dua', 'S2', 'N', 60, 'KOTA B', 'KEC B', NULL, 'Rabu', NULL, 0, 0, NULL),
  ('XA1', 'Toko XA', 'S1', 'Y', 45, 'KOTA A', NULL, NULL, NULL, NULL, 0, 0, NULL),
  ('X_1', 'Toko X', 'S1', 'Y', 45, 'KOTA A', NULL, NULL, NULL, NULL, 0, 0, NULL),
  ('C4', 'Toko Empat', 'S1', NULL, 45, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL);
INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, Nilai, Sisa, Divisi, DivisiJual) VALUES
  ('JT', 'J1', '2024-05-10 09:00', '2024-04-01', 'C1', 1000, 700, 'Galvalum', 'DV1'),
  ('JT', 'J2', '2024-05-18 09:00', '2024-06-17', 'C1', 200, 200, 'Galvalum', 'DV2'),
  ('JT', 'J3', '2024-02-10 09:00', '2024-03-01', 'C2', 500, 500, 'Galvalum', 'DV1');
INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('B1', '2024-05-15 10:00', 'C1');
INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai, ExRate)
  VALUES ('B1', 1, 'JT', 'J1', 300, 1);
INSERT INTO tm_kabkota (ID, KabKota, Tipe, Provinsi, Aktif) VALUES
  (1, 'KOTA A', 'Kota', 'PROV A', 'Y'), (2, 'KOTA B', 'Kota', 'PROV B', 'Y'), (3, 'KOTA LAMA', 'Kota', 'PROV A', 'N');
INSERT INTO tm_kecamatan (ID, Kecamatan, IDKabKota, Aktif) VALUES (1, 'KEC A', 1, 'Y'), (2, 'KEC B', 2, 'Y');
INSERT INTO tm_supplier (KodeSupp, NamaSupp, Hutang, Aktif) VALUES
  ('P1', 'Pemasok Satu', 1500, 'Y'), ('P2', 'Pemasok Dua', 0, 'Y'), ('P3', 'Pemasok Tiga', -20, NULL),
  ('P4', 'Pemasok Empat', 300, 'N');
)SQL";

// Shared ground of the tests: the branch rows, a fixed day and two readers that turn dataset cells
// into text. Expected values in the tests follow from kFixture, so a changed row there can move
// results in several tests at once.
class PrintPartnerTest : public testsupport::MasterFormTest {
protected:
    PrintPartnerTest() : MasterFormTest(u"printpartner"_s) {}

    // Loads kFixture into the branch, then replaces this branch's division rows in the shared
    // database. UrutDivisi gives the number that ends the division columns: DV1 is 1 and DV2 is 2,
    // so PenjualanBlnIni1 holds the sales of DV1.
    void prepareBranch() override
    {
        // The whole script goes through one exec call, so the connection has to accept several
        // statements at once. Its DELETEs come first, which keeps rows already in those tables out
        // of the counts.
        branch->exec(QString::fromUtf8(kFixture));
        // The shared table can hold rows of other databases, so both the DELETE and the INSERT are
        // tied to DATABASE(), the branch in use.
        branch->exec(u"DELETE FROM `%1`.tm_cabang WHERE DatabaseName = DATABASE(); "
                     "INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName, PecahDivisi, UrutDivisi) "
                     "VALUES ('DV1', DATABASE(), 'Ya', 1), ('DV2', DATABASE(), 'Ya', 2)"_s
                         .arg(testsupport::sharedDatabase()));
    }

    // Fixes the day and the folders after the base has set itself up, and before a test opens a
    // form.
    void SetUp() override
    {
        MasterFormTest::SetUp();
        // The month figures, the default period and the age of invoices all hang on this day. J1,
        // due on 1 April, is 49 days past due on 20 May and so falls beyond the 45 day limit; with
        // a day before 16 May it would not.
        setToday(QDate(2024, 5, 20));
        // A failed assertion here ends SetUp, and GoogleTest then skips the test body, so no form
        // runs with an unusable folder.
        ASSERT_TRUE(m_folder.isValid());
        // The display writes qcustomer.txt, which a test reads back from this folder. Without
        // these two paths the file would not be found there.
        fields().PathAplikasi = m_folder.path();
        fields().programFolder = m_folder.path();
    }

    // Gives one text per row in the order of the dataset, so a comparison checks the sorting as
    // well as the choice of rows. A dataset without rows gives an empty list.
    static QStringList column(db::Dataset &data, const QString &field)
    {
        QStringList out;
        const int index = data.fieldIndex(field);
        for (int row = 0; row < data.recordCount(); ++row)
            out << db::values::toString(data.cell(row, index));
        return out;
    }

    // The value of a field in the row of a customer.
    static QString cell(db::Dataset &data, const QString &kode, const QString &field)
    {
        const int key = data.fieldIndex(u"KodeCust"_s);
        const int index = data.fieldIndex(field);
        for (int row = 0; row < data.recordCount(); ++row)
            if (db::values::toString(data.cell(row, key)) == kode)
                return db::values::toString(data.cell(row, index));
        // A marker instead of an empty text, so that a customer missing from the result cannot
        // pass for one whose field is empty.
        return u"<none>"_s;
    }

    // Belongs to the fixture object, which GoogleTest creates anew for each test. The directory
    // and its files are removed when that object is destroyed.
    QTemporaryDir m_folder;
};

// Runs each filter on a freshly opened form and compares the customer codes, including their
// order. With the receivable box left as it opens, only C1 (900) and C2 (500) can appear, so cases
// that need the customers without invoices clear it first.
TEST_F(PrintPartnerTest, TheCustomerFiltersChooseTheRows)
{
    struct Case {
        const char *name;
        // Changes the open form before the display; whatever it leaves alone keeps the value the
        // form opened with.
        std::function<void(TFPrintCustomer &)> set;
        QStringList expected;
    };
    // findText gives -1 for a text the box does not offer, and setCurrentIndex(-1) then leaves the
    // box without a selection. The filter would be lost and the row comparison would show it.
    const auto pick = [](QComboBox *box, const QString &text) { box->setCurrentIndex(box->findText(text)); };
    const QList<Case> cases{
        {"receivable not 0, active or not", [](TFPrintCustomer &) {}, {u"C1"_s, u"C2"_s}},
        {"every customer", [](TFPrintCustomer &f) { f.cbPiutang->setChecked(false); },
         {u"C1"_s, u"C2"_s, u"C4"_s, u"XA1"_s, u"X_1"_s}},
        {"active: a missing flag counts as active",
         [](TFPrintCustomer &f) {
             // C4 has no invoice and no flag. It can show that a missing flag counts as active
             // only once the receivable condition is gone.
             f.cbPiutang->setChecked(false);
             f.cbAktif->setCheckState(Qt::Checked);
         },
         {u"C1"_s, u"C4"_s, u"XA1"_s, u"X_1"_s}},
        {"inactive only",
         [](TFPrintCustomer &f) {
             f.cbPiutang->setChecked(false);
             // The box has three states. Unchecked asks for inactive customers, while the state it
             // opens with sets no condition, as the first case shows by listing the inactive C2.
             f.cbAktif->setCheckState(Qt::Unchecked);
         },
         {u"C2"_s}},
        {"the code keeps its wildcards",
         [](TFPrintCustomer &f) {
             // Neither XA1 nor X_1 owes anything. In the typed code "_" stands for any one
             // character, so X_1 finds both.
             f.cbPiutang->setChecked(false);
             f.dbKodeCust->setText(u"X_1"_s);
         },
         {u"XA1"_s, u"X_1"_s}},
        {"term at least 45", [](TFPrintCustomer &f) { f.edTermin->setText(u"45"_s); }, {u"C2"_s}},
        {"an empty term sets no condition", [](TFPrintCustomer &f) { f.edTermin->clear(); }, {u"C1"_s, u"C2"_s}},
        {"salesman", [](TFPrintCustomer &f) { f.dbKodeSales->setText(u"S2"_s); }, {u"C2"_s}},
        {"area from the box", [=](TFPrintCustomer &f) { pick(f.cbArea, u"A1"_s); }, {u"C1"_s}},
        {"city and sub-district",
         [=](TFPrintCustomer &f) {
             // The city alone would leave C1, XA1 and X_1; the sub-district narrows them to C1,
             // the only one of the three with KEC A.
             f.cbPiutang->setChecked(false);
             pick(f.cbKota, u"KOTA A"_s);
             pick(f.cbKecamatan, u"KEC A"_s);
         },
         {u"C1"_s}},
        {"visit day: the division day when the customer has none",
         [=](TFPrintCustomer &f) { pick(f.cbHari, u"Rabu"_s); }, {u"C2"_s}},
        {"an open invoice younger than 45 days", [](TFPrintCustomer &f) { f.cbNota45Lebih->setChecked(true); },
         {u"C1"_s}},
        {"none younger than 45 days", [](TFPrintCustomer &f) { f.cbNota45Kurang->setChecked(true); }, {u"C2"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so that no filter carries over from the case before.
        auto &form = open<TFPrintCustomer>();
        c.set(form);
        click(u"btnDisplay"_s);
        // Read before closeForm, because the dataset belongs to the form.
        QStringList got = column(form.QCustomer, u"KodeCust"_s);
        EXPECT_EQ(got, c.expected) << messageTexts().join(u'|').toStdString();
        form.closeForm();
        settle();
    }
}

// The area of the user wins over the selection in the box. C2 is expected because its salesman S2
// belongs to A2, and C1 must stay out even when A1 is selected.
TEST_F(PrintPartnerTest, AUserWithAnAreaSeesOnlyThatAreaWhateverTheBoxSays)
{
    // Set before the form opens, since the test expects the box to offer this one area from the
    // start.
    fields().Area = u"A2"_s;
    auto &form = open<TFPrintCustomer>();
    EXPECT_EQ(form.cbArea->count(), 1);
    EXPECT_EQ(form.cbArea->currentText(), u"A2"_s);
    form.cbArea->addItem(u"A1"_s); // even a box that offers another area
    form.cbArea->setCurrentIndex(1);
    click(u"btnDisplay"_s);
    EXPECT_EQ(column(form.QCustomer, u"KodeCust"_s), (QStringList{u"C2"_s}));
}

// Every filter reaches the statement as a value: text that would end a
// literal, or a pattern, matches nothing but itself.
TEST_F(PrintPartnerTest, HostileFilterTextIsAValueNotSql)
{
    // Mixes both kinds of quotes, a backslash, a comment mark and brackets, so that it would
    // change the statement under any of the usual ways of quoting a literal.
    const QString hostile = u"x' OR '1'='1' -- \" OR \"1\"=\"1 \\' ) OR (1=1"_s;
    CustomerReportFilter f;
    // Without the receivable condition all five customers qualify. A count of 0 below can then
    // come only from the text under test.
    f.piutangTidakNol = false;
    f.today = QDate(2024, 5, 20);
    f.tglAwal = QDate(2024, 5, 1);
    f.tglAkhir = QDate(2024, 5, 31);
    db::Connection &c = dm().dbMydac;
    // Runs on the connection that q uses and before the first customer statement is opened,
    // because the report takes its receivables from what this call prepares.
    c.exec(customerReceivableCall());
    db::Query q(c);
    const QStringList customerColumns{u"KodeCust"_s, u"NamaCust"_s, u"Aktif"_s, u"Hari"_s, u"PiutangGalvalum"_s};

    // The order matters: the division setter has to stay last, because the loop recognises it by
    // its position and expects 5 rows there instead of 0. A new filter that should match nothing
    // belongs above it.
    const std::vector<std::function<void(CustomerReportFilter &)>> setters{
        [&](CustomerReportFilter &x) { x.kodeCust = hostile; },
        [&](CustomerReportFilter &x) { x.kodeSales = hostile; },
        [&](CustomerReportFilter &x) { x.area = hostile; },
        [&](CustomerReportFilter &x) { x.kota = hostile; },
        [&](CustomerReportFilter &x) { x.kecamatan = hostile; },
        [&](CustomerReportFilter &x) { x.hari = hostile; },
        [&](CustomerReportFilter &x) { x.divisi1 = hostile; },
    };
    for (size_t i = 0; i < setters.size(); ++i) {
        SCOPED_TRACE(i);
        // A copy for each pass, so that a single field carries the text and f stays unchanged for
        // the order column check at the end.
        CustomerReportFilter g = f;
        setters[i](g);
        const ReportStatement s = customerReportStatement(g, customerColumns);
        // Looks at the statement before it runs: the text must travel beside the SQL and not
        // inside it. The row count afterwards shows that it is also compared as plain text.
        EXPECT_FALSE(s.sql.contains(u"1'='1"_s));
        prepareReport(q, s);
        q.open();
        // The division name only names a column's share: every customer stays.
        EXPECT_EQ(q.recordCount(), i + 1 == setters.size() ? 5 : 0);
    }

    SupplierReportFilter sf;
    sf.kodeSupp = hostile;
    // The other supplier conditions keep their defaults, payables above 0 and active. That is why
    // the pattern P% further down finds P1 alone: P2 and P3 owe 0 or less, and P4 is inactive.
    prepareReport(q, supplierReportStatement(sf));
    q.open();
    EXPECT_EQ(q.recordCount(), 0);
    sf.kodeSupp = u"P%"_s; // a pattern still works
    prepareReport(q, supplierReportStatement(sf));
    q.open();
    EXPECT_EQ(column(q, u"KodeSupp"_s), (QStringList{u"P1"_s}));

    // An order column is a name, not a text of SQL.
    f.orderField = u"KodeCust` DESC, (SELECT SLEEP(5)) -- "_s;
    prepareReport(q, customerReportStatement(f, customerColumns));
    // The whole text is taken as one column name. No such column exists, so the database refuses
    // the statement when it is opened, and not already while it is prepared.
    EXPECT_THROW(q.open(), db::Error);
}

// Compares the computed columns of C1 and C2 with sums over the fixture's documents. The
// receivable of C1 is 700 + 200 = 900, which leaves 5000 - 900 = 4100 of its credit limit; C2 has
// a limit of 0 and owes 500, hence -500.
TEST_F(PrintPartnerTest, TheFiguresComeFromTheDocumentsAndTheDivisionsNameTheirColumns)
{
    auto &form = open<TFPrintCustomer>();
    click(u"btnDisplay"_s);
    db::Query &q = form.QCustomer;
    // One column of the report with the texts expected for C1 and C2. An empty text for C2 stands
    // for a null or an empty field.
    struct Expect {
        const char *field;
        const char *c1;
        const char *c2;
    };
    const Expect expected[] = {
        {"AREA", "A1", "A2"},
        {"TotalPiutang", "900", "500"},      // not the stale cache of 12345
        {"PiutangGalvalum", "900", "500"},
        {"SisaCredit", "4100", "-500"},
        {"PenjualanBlnIni", "1200", "0"},    // J1 and J2 in May; J3 in February
        {"PenjualanBlnIni1", "1000", "0"},
        {"PenjualanBlnIni2", "200", "0"},
        {"PembayaranBlnIni", "300", "0"},
        {"PembayaranBlnIni1", "300", "0"},
        {"PembayaranBlnIni2", "0", "0"},
        {"PiutangLebih45", "700", "500"},    // J2 is not due yet
        {"Hari", "Senin", "Rabu"},
        {"NamaPemilik", "Pemilik Satu", ""},
        {"NamaSalesCust", "Sales Satu", "Sales Dua"},
        {"SalesDivisi1", "Sales Dua", ""},
        {"Provinsi", "PROV A", "PROV B"},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.field);
        EXPECT_EQ(cell(q, u"C1"_s, QString::fromLatin1(e.field)), QString::fromUtf8(e.c1));
        const QString c2 = cell(q, u"C2"_s, QString::fromLatin1(e.field));
        // A null cell reads as "<null>", as with the owner of C2. It is turned into an empty text
        // so that the table can write "" for both.
        EXPECT_EQ(c2 == u"<null>"_s ? QString() : c2, QString::fromUtf8(e.c2));
    }
    // The footer adds the displayed rows, 900 + 500, and shows the sum with a dot between the
    // thousands.
    EXPECT_EQ(form.Grid->footerText(u"TotalPiutang"_s), u"1.400"_s);

    QStringList titles;
    // The division columns end in their number, so this picks out the titles that take a division
    // name.
    for (const ui::Column &col : form.Grid->columns())
        if (col.field.endsWith(u'1') || col.field.endsWith(u'2'))
            titles << col.title;
    EXPECT_TRUE(titles.contains(u"Sales DV1"_s)) << titles.join(u'|').toStdString();
    EXPECT_TRUE(titles.contains(u"CreditLimit DV2"_s));
    EXPECT_TRUE(titles.contains(u"Pembayaran Bln Ini DV1"_s));
    EXPECT_TRUE(titles.contains(u"Hari RKS DV2"_s));

    // The statement as run is kept in qcustomer.txt.
    QFile saved(QDir(m_folder.path()).filePath(u"qcustomer.txt"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(text.contains(u"tmp_piutang"_s));
    // The first day of the current month, which is the start of the period when nobody changes it.
    // The saved text shows the date as a literal, so it can be read without a separate list of
    // values.
    EXPECT_TRUE(text.contains(u"'2024-05-01'"_s));
}

// With no division rows, C1 keeps its total sales of 1200 while the division shares fall to 0,
// although its invoices still carry DV1 and DV2. Column titles also stay as they are, since there
// is no name to put in.
TEST_F(PrintPartnerTest, ABranchWithoutDivisionsCountsNoDivisionSalesAndKeepsTheTitles)
{
    // Has to come before the form opens, as it takes back the rows that prepareBranch inserted.
    branch->exec(u"DELETE FROM `%1`.tm_cabang WHERE DatabaseName = DATABASE()"_s.arg(testsupport::sharedDatabase()));
    auto &form = open<TFPrintCustomer>();
    click(u"btnDisplay"_s);
    EXPECT_EQ(cell(form.QCustomer, u"C1"_s, u"PenjualanBlnIni"_s), u"1200"_s);
    EXPECT_EQ(cell(form.QCustomer, u"C1"_s, u"PenjualanBlnIni1"_s), u"0"_s);
    EXPECT_EQ(cell(form.QCustomer, u"C1"_s, u"PembayaranBlnIni1"_s), u"0"_s);
    for (const ui::Column &col : form.Grid->columns()) {
        if (col.field == u"SalesDivisi1"_s) {
            EXPECT_EQ(col.title, u"SalesDivisi1"_s);
        }
    }
}

// Calls orderBy as a click on a title would. The first call sorts NamaCust upwards (Toko Dua), the
// second on the same column turns it downwards (Toko XA), and a change of column stays downwards,
// so the term of 60 puts C2 first.
TEST_F(PrintPartnerTest, TitleClicksOrderAndTurnTheDirection)
{
    auto &form = open<TFPrintCustomer>();
    form.cbPiutang->setChecked(false);
    click(u"btnDisplay"_s);
    EXPECT_EQ(column(form.QCustomer, u"KodeCust"_s).first(), u"C1"_s);
    form.orderBy(u"NamaCust"_s);
    EXPECT_EQ(column(form.QCustomer, u"NamaCust"_s).first(), u"Toko Dua"_s);
    form.orderBy(u"NamaCust"_s);
    EXPECT_EQ(column(form.QCustomer, u"NamaCust"_s).first(), u"Toko XA"_s);
    form.orderBy(u"MJatuhTempo"_s); // another column keeps the direction
    EXPECT_EQ(column(form.QCustomer, u"KodeCust"_s).first(), u"C2"_s);
    EXPECT_EQ(form.Grid->sortField(), u"MJatuhTempo"_s);
}

// Enter in a code field looks the code up. An unknown one gives a message and, on the customer
// form, keeps the focus in the field; a known one gives no message and fills the name label.
TEST_F(PrintPartnerTest, AnUnknownCodeIsRefusedOnEnter)
{
    auto &form = open<TFPrintCustomer>();
    // Typed in small letters, yet the message names ZZ9: the field puts the code in capitals.
    type(u"dbKodeCust"_s, u"zz9"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts(), (QStringList{u"Kode Customer ZZ9 Tidak Ada ..!"_s}));
    EXPECT_EQ(focusedName(), u"dbKodeCust"_s);
    // Messages add up until they are cleared, so the check for no message after the valid code
    // needs an empty list.
    clearMessages();
    form.dbKodeCust->setText(u"c1"_s);
    form.dbKodeCust->setFocus();
    press(Qt::Key_Return);
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(form.lblNamaCust->text(), u"Toko Satu"_s);
    form.closeForm();
    settle();

    auto &supplier = open<TFPrintSupplier>();
    type(u"dbKodeSupp"_s, u"P9"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts(), (QStringList{u"Kode Supplier P9 Tidak Ada ..!"_s}));
    EXPECT_TRUE(supplier.lblNamaSupp->text().isEmpty());
}

// Enter serves as the key to the next filter. The expected order is part of how the form is used,
// so a moved or added field has to be entered here too.
TEST_F(PrintPartnerTest, EnterWalksTheCustomerFiltersInTheirOrder)
{
    open<TFPrintCustomer>();
    focus(u"cbArea"_s);
    QStringList walked{focusedName()};
    // Eleven steps after the starting field give the twelve names compared below.
    for (int i = 0; i < 11; ++i) {
        press(Qt::Key_Return);
        walked << focusedName();
    }
    EXPECT_EQ(walked.join(u' '), u"cbArea cbKota cbKecamatan dtAwal dtAkhir cbHari edTermin cbPiutang "
                                  "cbNota45Kurang cbNota45Lebih cbAktif edCari"_s);
}

// Prints and export work from the rows already displayed, so the display comes first. F7 gives the
// customer list and F8 the receivable summary, both with C1 at 900 and C2 at 500.
TEST_F(PrintPartnerTest, TheCustomerPrintsAndTheExcelExportTakeTheDisplayedRows)
{
    // Created before the keys are pressed, so that it takes in the jobs they produce.
    report::OutputRecorder recorder;
    auto &form = open<TFPrintCustomer>();
    click(u"btnDisplay"_s);
    press(Qt::Key_F7);
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), size_t(2)) << messageTexts().join(u'|').toStdString();
    // Folds a print job into one text, the title followed by code|value for each detail band, as
    // in "title:C1|900,C2|500". Going through the pages in order keeps the printed order of the
    // rows.
    const auto printed = [&](size_t job, const QString &field) {
        QStringList out;
        QString title;
        for (const report::Page &page : recorder.jobs().at(job).document.pages) {
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                out << band->text(u"Kode"_s) + u'|' + band->text(field);
            // Each page repeats the header, so the title of the last page is the one that stays.
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::PageHeader))
                title = band->text(u"Judul"_s);
        }
        return title + u':' + out.join(u',');
    };
    EXPECT_EQ(printed(0, u"Piutang"_s), u"D A T A  C U S T O M E R:C1|900,C2|500"_s);
    EXPECT_EQ(printed(1, u"Piutang"_s), u"Laporan Piutang (Summary):C1|900,C2|500"_s);

    form.btnPiutangRightClick();
    ASSERT_EQ(openedFiles().size(), 1);
    // A workbook can keep a cell's text in the shared strings or in the sheet itself, so both
    // parts are joined before the search. The heading found below is the field name, not the title
    // with the division that the grid shows.
    const std::string strings = testsupport::part(openedFiles().front(), "xl/sharedStrings.xml")
                                + testsupport::part(openedFiles().front(), "xl/worksheets/sheet1.xml");
    EXPECT_NE(strings.find("PembayaranBlnIni1"), std::string::npos);
    EXPECT_NE(strings.find("Toko Dua"), std::string::npos);
}

// Checks the choice of suppliers on fresh forms first, then which keys print. Clearing the
// payables box asks for balances of 0 or less, so P1 with 1500 drops out; P3 has no flag and is
// listed among the active ones.
TEST_F(PrintPartnerTest, TheSupplierReportListsByBalanceAndPrintsWithF8AndF9)
{
    struct Case {
        const char *name;
        bool hutang;
        bool aktif;
        QStringList expected;
    };
    const Case cases[] = {
        {"payables above 0", true, true, {u"P1"_s}},
        {"without it: 0 or less, not all", false, true, {u"P2"_s, u"P3"_s}},
        {"inactive with payables", true, false, {u"P4"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto &form = open<TFPrintSupplier>();
        form.cbHutang->setChecked(c.hutang);
        form.cbAktif->setChecked(c.aktif);
        press(Qt::Key_F3);
        EXPECT_EQ(column(form.QSupplier, u"KodeSupp"_s), c.expected);
        form.closeForm();
        settle();
    }

    report::OutputRecorder recorder;
    open<TFPrintSupplier>();
    press(Qt::Key_F3);
    press(Qt::Key_F7); // its caption says F7, but F7 prints nothing
    // Checked before F8 and F9, because their jobs go to the same recorder and would hide one made
    // by F7.
    EXPECT_TRUE(recorder.jobs().empty());
    press(Qt::Key_F8);
    press(Qt::Key_F9);
    ASSERT_EQ(recorder.jobs().size(), size_t(2)) << messageTexts().join(u'|').toStdString();
    QStringList titles;
    // Reads the title from the first page of each job. The order of the jobs shows which key made
    // which print: F8 the list, F9 the summary.
    for (const auto &job : recorder.jobs())
        for (const report::PlacedBand *band : job.document.pages.at(0).bandsOf(report::BandKind::PageHeader))
            titles << band->text(u"Judul"_s);
    EXPECT_EQ(titles, (QStringList{u"D A T A  S U P P L I E R"_s, u"Laporan Hutang (Summary)"_s}));
}

// Opens both reports by name through the registry, as an ordinary user and as a super user, and
// then checks the four layout rows in the settings table.
TEST_F(PrintPartnerTest, TheMenuOpensBothReportsAndTheirLayoutRowsAreRegistered)
{
    // Comes before openChild, which can find a form by name only after its registration.
    masterdata::registerForms();
    for (const QString &superUser : {u"N"_s, u"Y"_s}) {
        // Set before the form is opened, so that the form sees the right user when it decides on
        // the design box.
        dm().SuperUser = superUser;
        for (const QString &name : {u"TFPrintCustomer"_s, u"TFPrintSupplier"_s}) {
            SCOPED_TRACE((name + superUser).toStdString());
            ui::MdiForm *form = app::FormRegistry::openChild(name, host());
            ASSERT_NE(form, nullptr);
            // "Design Report" only for super users.
            auto *design = form->findChild<QWidget *>(u"gbDesign"_s);
            ASSERT_NE(design, nullptr);
            EXPECT_EQ(design->isVisible(), superUser == u"Y"_s);
            form->closeForm();
            settle();
        }
    }
    // Joins the four rows into one text, sorted by id so that the comparison does not depend on
    // the order of reading. CONCAT gives null when one of its parts is null, and GROUP_CONCAT
    // leaves such a row out, so an incomplete row fails the comparison just as a missing one does.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(setupall_id, '=', SubGroups, '/', NilaiChar, '/', KetNilai) "
                    "ORDER BY setupall_id SEPARATOR ' ') FROM tm_setupall WHERE setupall_id IN (790, 791, 793, 794)"_s),
              u"790=LapCustomer/Report/LapCustomer.rtm 791=LapCustomerSummary/Report/LapCustomerSummary.rtm "
              "793=LapSupplier/Report/LapSupplier.rtm 794=LapSupplierSummary/Report/LapSupplierSummary.rtm"_s);
}

} // namespace
