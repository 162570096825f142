// The two approval reports driven as a user drives them, over a branch with
// a few requests of every kind: which requests each filter lists, what the
// receivables report computes, its print on the built-in layout and the
// workbooks of F8 and of the right click.

#include "admin/LapApproval.h"
#include "admin/LapApprovalPiutang.h"

#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/report/Error.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/xlsx/Reader.h"

#include "support/MasterFormTest.h"
#include "support/Printers.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace admin;

namespace {

// Requests are told apart by their note (KeteranganApprove). r5 was raised
// before the period and decided in it; r6 was raised and decided on
// 5 May after midnight. p* are receivables requests: p3 has no document,
// p4's invoice is gone, p5 is an edit, p6 was decided before the period.
const char *const kFixture = R"SQL(
DELETE FROM tr_approval; DELETE FROM tr_jual_m; DELETE FROM tm_customer;
DELETE FROM tuser WHERE Userid IN ('k1', 'k2', 'a1', 'a2');
INSERT INTO tuser (Userid, UserName, HakAkses, SuperUser) VALUES
  ('k1', 'Kasir 1', '02', 'N'), ('k2', 'Kasir 2', '02', 'N'), ('a1', 'Admin 1', '01', 'N'), ('a2', 'Admin 2', '01', 'N');
INSERT INTO tm_customer (KodeCust, NamaCust, MJatuhTempo, CreditLimit, PiutangGalvalum,
                         CreditLimitDivisi1, CreditLimitDivisi2, PiutangDivisi1, PiutangDivisi2) VALUES
  ('C1', 'Sinar', 30, 1000, 700, 100, 3000, 10, 20), ('C2', 'Makmur', 60, 5000, 0, 0, 0, 0, 0),
  ('C3', 'Abadi', 45, 0, 0, 0, 0, 0, 0);
INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, KodeSales, Sisa) VALUES
  ('JT', 'J1', '2024-04-07 10:00:00', 'C1', 'S1', 500),
  ('JT', 'J2', '2024-05-01 10:00:00', 'C2', 'S2', 0),
  ('JT', 'J3', '2024-01-01 10:00:00', 'C1', 'S1', 5);
INSERT INTO tr_approval (UID, JenisTrans, ApprovalStatus, TglNaik, TglTurun, UserIDKasir, UserIDAdmin, KodeCust,
                         NamaCust, NoTransaksi, Divisi, KeteranganApprove, HapusSatuNota, HapusBrg, UbahHargaBrg,
                         PiutangSebelum, PiutangSesudah) VALUES
  ('u1', 'PL', 'Done', '2024-05-02 10:00:00', '2024-05-02 10:05:00', 'k1', 'a1', 'C1', 'Sinar', 'X1', '', 'r1', NULL, NULL, NULL, NULL, NULL),
  ('u2', 'JT', 'Denied', '2024-05-03 09:00:00', '2024-05-03 09:01:00', 'k2', 'a1', 'C2', 'Makmur', 'X2', '', 'r2', NULL, NULL, NULL, NULL, NULL),
  ('u3', 'JE', 'Approved', '2024-05-04 08:00:00', '2024-05-04 08:30:00', 'k1', 'a2', 'C1', 'Sinar', 'X3', '', 'r3', 'Tidak', 'Ya', 'Ya', NULL, NULL),
  ('u4', 'BE', 'Approved', '2024-05-04 09:00:00', '2024-05-04 09:30:00', 'k1', 'a2', '', '', 'X4', '', 'r4', 'Tidak', 'Tidak', 'Ya', NULL, NULL),
  ('u5', 'PL', 'Done', '2024-04-30 23:50:00', '2024-05-01 08:00:00', 'k2', 'a2', 'C3', 'Abadi', 'X5', '', 'r5', NULL, NULL, NULL, NULL, NULL),
  ('u6', 'JT', 'Done', '2024-05-05 10:00:00', '2024-05-05 10:10:00', 'k2', 'a1', 'C2', 'Makmur', 'X6', '', 'r6', NULL, NULL, NULL, NULL, NULL),
  ('v1', 'PL', 'Done', '2024-06-02 15:00:00', '2024-06-02 15:10:00', 'k1', 'a1', 'C1', 'Sinar', 'J1', 'DIV2', 'p1', NULL, NULL, NULL, 800, 1200),
  ('v2', 'JT', 'Done', '2024-06-03 09:00:00', '2024-06-03 09:20:00', 'k2', 'a2', 'C2', 'Makmur', 'J2', 'DIV1', 'p2', NULL, NULL, NULL, 100, NULL),
  ('v3', 'PL', 'Done', '2024-06-03 09:00:00', '2024-06-03 09:20:00', 'k1', 'a1', 'C1', 'Sinar', '', '', 'p3', NULL, NULL, NULL, NULL, NULL),
  ('v4', 'JT', 'Done', '2024-06-03 09:00:00', '2024-06-03 09:20:00', 'k1', 'a1', 'C1', 'Sinar', 'JX', '', 'p4', NULL, NULL, NULL, NULL, NULL),
  ('v5', 'JE', 'Done', '2024-06-03 09:00:00', '2024-06-03 09:20:00', 'k1', 'a1', 'C1', 'Sinar', 'J1', '', 'p5', NULL, NULL, NULL, NULL, NULL),
  ('v6', 'PL', 'Done', '2024-05-31 09:00:00', '2024-05-31 23:59:00', 'k1', 'a1', 'C1', 'Sinar', 'J1', '', 'p6', NULL, NULL, NULL, NULL, NULL)
)SQL";

// Gives one field of all rows as text in the dataset's own order, so comparing it with a list
// checks the order of the rows as well as which ones are there.
QStringList column(db::Dataset &data, const QString &field)
{
    QStringList out;
    for (int row = 0; row < data.recordCount(); ++row)
        out << db::values::toString(data.cell(row, data.fieldIndex(field)));
    return out;
}

// Numbers are written with QString::number's default of six significant digits: 1000 gives "1000",
// but 1234567 would give "1.23457e+06", so expected values must stay short.
QString cellText(const xlsx::Cell &cell)
{
    return cell.type == xlsx::CellType::Number ? QString::number(cell.number) : cell.value.toString();
}

// Rows count from 0, and in both exports row 0 is the header. Each column of the sheet gives an
// entry, so a position in the header list is also the position in a data row.
QStringList sheetRow(const xlsx::SheetData &sheet, int row)
{
    QStringList out;
    for (int col = 0; col < sheet.columnCount; ++col)
        out << cellText(sheet.cell(row, col));
    return out;
}

// Gives each test the seeded requests, a branch that is not split and a fixed today. Tests that
// need divisions call setBranchSplit themselves, and exported files and the card opener are
// cleaned up afterwards.
class ApprovalReportsTest : public testsupport::MasterFormTest {
protected:
    ApprovalReportsTest() : MasterFormTest(u"lapapv"_s) {}

    void prepareBranch() override
    {
        branch->exec(QString::fromUtf8(kFixture));
        setBranchSplit(false);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // The expected numbers hang on this date: the receivables report opens on June 2024, and
        // the invoice of 7 April is 61 days old (23 days left in April, 31 in May, 7 in June).
        setToday(QDate(2024, 6, 7));
    }

    void TearDown() override
    {
        // The exports are real files on disk, so each one a test opened is deleted here.
        for (const QString &file : openedFiles())
            QFile::remove(file);
        // The opener is set on the class, not on a form, and would outlive the test. The one set
        // below refers to a local list of its test, so it must not stay behind.
        TfLapApprovalPiutang::setCardOpener({});
        MasterFormTest::TearDown();
    }

    // The branch's rows of the shared branch table: not split, or split into
    // the divisions DIV1 (first) and DIV2.
    void setBranchSplit(bool split)
    {
        const QString cabang = u"`%1`.tm_cabang"_s.arg(testsupport::sharedDatabase());
        // The table lies in the shared database, outside the branch's own. Rows of this branch and
        // any DIV1 or DIV2 are removed first, so the inserts below start from a known state
        // whichever split was set before.
        branch->exec(u"DELETE FROM %1 WHERE DatabaseName = DATABASE() OR Cabang IN ('DIV1', 'DIV2')"_s.arg(cabang));
        if (split)
            branch->exec(u"INSERT INTO %1 (Cabang, DatabaseName, PecahDivisi, UrutDivisi) VALUES "
                         "('DIV1', DATABASE(), 'Ya', 1), ('DIV2', DATABASE(), 'Ya', 2)"_s.arg(cabang));
        else
            branch->exec(u"INSERT INTO %1 (Cabang, DatabaseName, PecahDivisi, UrutDivisi) VALUES "
                         "('DIV1', DATABASE(), 'Tidak', 1)"_s.arg(cabang));
    }

    // Types into an entry; an empty text clears it.
    void put(const QString &name, const QString &text)
    {
        type(name, text);
        if (text.isEmpty())
            press(Qt::Key_Backspace);
    }

    TfLapApproval &openApproval()
    {
        auto &form = open<TfLapApproval>();
        form.dtStart->setValue(QDate(2024, 5, 1));
        form.dtEnd->setValue(QDate(2024, 5, 5));
        return form;
    }
};

// --- Laporan Approval -----------------------------------------------------------

struct ApprovalCase {
    const char *name;
    QDate end;          // the period starts on 1 May
    QString tipe;       // caption of the kind choice
    QString pemohon;
    QString admin;
    QString customer;
    // Positions in cbPrivileges, counted from 0. Ticked boxes must all hold: 6 lists r3 and r4,
    // which share UbahHargaBrg, and 1 added to it leaves r3, the only one of them with HapusBrg.
    std::vector<int> ticked; // "Mode Edit" boxes
    QStringList listed;
};

TEST_F(ApprovalReportsTest, TheFiltersOfTheApprovalReportListTheirRequests)
{
    const QDate may5(2024, 5, 5);
    // The lists are in the expected row order, with r5 first because its times are the earliest.
    // An end date reaches only to its own midnight here: r6, raised on 5 May at 10:00, appears
    // when the end moves to 6 May.
    const ApprovalCase cases[] = {
        {"no filter: raised or decided in the period", may5, {}, {}, {}, {}, {}, {"r5", "r1", "r2", "r3", "r4"}},
        {"a request of the end date after midnight", QDate(2024, 5, 6), {}, {}, {}, {}, {}, {"r5", "r1", "r2", "r3", "r4", "r6"}},
        {"kind Plafon", may5, u"Plafon"_s, {}, {}, {}, {}, {"r5", "r1"}},
        {"kind Jatuh Tempo", may5, u"Jatuh Tempo"_s, {}, {}, {}, {}, {"r2"}},
        {"kind Edit Pembelian", may5, u"Edit Pembelian"_s, {}, {}, {}, {}, {"r4"}},
        {"requester", may5, {}, u"k2"_s, {}, {}, {}, {"r5", "r2"}},
        {"administrator", may5, {}, {}, u"a2"_s, {}, {}, {"r5", "r3", "r4"}},
        {"customer", may5, {}, {}, {}, u"C1"_s, {}, {"r1", "r3"}},
        {"one privilege", may5, {}, {}, {}, {}, {6}, {"r3", "r4"}},
        {"two privileges", may5, {}, {}, {}, {}, {1, 6}, {"r3"}},
        {"requester and kind", may5, u"Edit Penjualan"_s, u"k1"_s, {}, {}, {}, {"r3"}},
    };
    // One form serves all the cases, so each pass sets every filter, and an empty text undoes what
    // the case before had chosen.
    auto &form = openApproval();
    for (const ApprovalCase &c : cases) {
        SCOPED_TRACE(c.name);
        form.dtEnd->setValue(c.end);
        form.cbTipe->setCurrentText(c.tipe);
        form.cbKasir->setCurrentText(c.pemohon);
        form.cbAdmin->setCurrentText(c.admin);
        form.cbCustomer->setCurrentText(c.customer);
        // Sets each box both ways, so ticks left from an earlier case are cleared too.
        for (size_t i = 0; i < form.cbPrivileges.size(); ++i)
            form.cbPrivileges[i]->setChecked(std::find(c.ticked.begin(), c.ticked.end(), int(i)) != c.ticked.end());
        click(u"btnDisplay"_s);
        EXPECT_EQ(column(form.QLap, u"KeteranganApprove"_s), c.listed);
    }
    // Checked once after all the cases: no filter may raise a message, and if one did, its text is
    // shown with the failure.
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u'|').toStdString();
}

TEST_F(ApprovalReportsTest, TheApprovalReportListsNothingUntilBothDatesAreFilled)
{
    // Opened directly and not through openApproval, which would already fill both dates.
    auto &form = open<TfLapApproval>();
    click(u"btnDisplay"_s);
    EXPECT_EQ(form.QLap.recordCount(), 0);
    form.dtStart->setValue(QDate(2024, 5, 1));
    click(u"btnDisplay"_s);
    EXPECT_EQ(form.QLap.recordCount(), 0);
    form.dtEnd->setValue(QDate(2024, 5, 31));
    click(u"btnDisplay"_s);
    // These are r1 to r6. The receivables request p6 was raised on 31 May at 09:00, past the
    // midnight where the period ends, and so is not a seventh.
    EXPECT_EQ(form.QLap.recordCount(), 6);
}

TEST_F(ApprovalReportsTest, TheApprovalGridNamesTheKindAndTicksThePrivilegesAskedFor)
{
    auto &form = openApproval();
    // Of the requests in the period only r3 is of this kind, so the values below are those of r3.
    form.cbTipe->setCurrentText(u"Edit Penjualan"_s);
    click(u"btnDisplay"_s);
    ASSERT_EQ(form.QLap.recordCount(), 1);
    EXPECT_EQ(form.QLap.field(u"JenisTrans"_s).asString(), u"Edit Penjualan"_s);
    EXPECT_EQ(form.QLap.field(u"Pemohon"_s).asString(), u"k1"_s);
    EXPECT_EQ(form.QLap.field(u"Pengapprove"_s).asString(), u"a2"_s);
    ui::DatasetModel *model = form.Grid->model();
    // Reads the check state the grid shows, not the field's text, so the test covers the step from
    // "Ya" and "Tidak" to a tick.
    auto tick = [&](const QString &field) {
        return model->data(model->index(0, model->columnOf(field)), Qt::CheckStateRole).value<Qt::CheckState>();
    };
    EXPECT_EQ(tick(u"HapusBrg"_s), Qt::Checked);
    EXPECT_EQ(tick(u"UbahHargaBrg"_s), Qt::Checked);
    EXPECT_EQ(tick(u"HapusSatuNota"_s), Qt::Unchecked);
    // The fixture gives this privilege no value at all, and it must show unticked just like a
    // "Tidak".
    EXPECT_EQ(tick(u"UbahKodeSales"_s), Qt::Unchecked);
}

TEST_F(ApprovalReportsTest, F8OfTheApprovalReportExportsTheListedRequests)
{
    auto &form = openApproval();
    form.cbTipe->setCurrentText(u"Jatuh Tempo"_s);
    // The answer has to be ready before the key is pressed, because the question comes up while
    // the export runs.
    answerYes(); // the date order of the sheet
    press(Qt::Key_F8);
    ASSERT_EQ(openedFiles().size(), 1) << messageTexts().join(u'|').toStdString();
    const xlsx::SheetData sheet = xlsx::Reader(openedFiles().first()).sheet(0);
    // The header and r2, the only overdue request of the period.
    ASSERT_EQ(sheet.rowCount, 2);
    const QStringList header = sheetRow(sheet, 0);
    EXPECT_EQ(header.mid(0, 4), (QStringList{u"KodeCust"_s, u"NamaCust"_s, u"KeteranganApprove"_s, u"JenisTrans"_s}));
    EXPECT_EQ(header.last(), u"UbahKodeSales"_s);
    const QStringList row = sheetRow(sheet, 1);
    // The workbook writes the kind as one word, "JatuhTempo", while the filter's caption has a
    // blank in it.
    EXPECT_EQ(row.mid(0, 4), (QStringList{u"C2"_s, u"Makmur"_s, u"r2"_s, u"JatuhTempo"_s}));
    // Looked up through the header, so the test does not depend on where these columns stand.
    EXPECT_EQ(row.at(header.indexOf(u"Pemohon"_s)), u"k2"_s);
    EXPECT_EQ(row.at(header.indexOf(u"ApprovalStatus"_s)), u"Denied"_s);
}

// --- Laporan Approval Piutang ---------------------------------------------------------

struct PiutangCase {
    const char *name;
    QDate end;
    QString tipe;
    QString kasir, admin, customer, top, plafon;
    QStringList listed;
};

TEST_F(ApprovalReportsTest, TheFiltersOfTheReceivablesReportListTheirRequests)
{
    auto &form = open<TfLapApprovalPiutang>();
    // The period is already filled when the form opens: the whole month of today, here 1 to 30
    // June.
    EXPECT_EQ(form.dtStart->value(), QDate(2024, 6, 1));
    EXPECT_EQ(form.dtEnd->value(), QDate(2024, 6, 30));
    EXPECT_EQ(form.edTop->text(), u"0"_s);
    EXPECT_EQ(form.edPlafon->text(), u"0"_s);

    const QDate june30(2024, 6, 30);
    // Terms and limit are lower bounds, and 0 lets everything through. C1 has 30 days and a limit
    // of 1000, C2 has 60 days and 5000, so 45 days or a limit of 1001 leaves p2, while exactly
    // 1000 keeps both. "1.001" must be read as 1001; taken as a decimal fraction it would list p1
    // too. The end date counts whole here: p1, decided on 2 June at 15:10, is listed with that day
    // as the end.
    const PiutangCase cases[] = {
        {"no filter: decided plafond and overdue requests of existing invoices", june30, {}, {}, {}, {}, u"0"_s, u"0"_s, {"p1", "p2"}},
        {"the end date counts whole", QDate(2024, 6, 2), {}, {}, {}, {}, u"0"_s, u"0"_s, {"p1"}},
        {"kind Jatuh Tempo", june30, u"Jatuh Tempo"_s, {}, {}, {}, u"0"_s, u"0"_s, {"p2"}},
        {"requester", june30, {}, u"k2"_s, {}, {}, u"0"_s, u"0"_s, {"p2"}},
        {"administrator", june30, {}, {}, u"a1"_s, {}, u"0"_s, u"0"_s, {"p1"}},
        {"customer", june30, {}, {}, {}, u"C1"_s, u"0"_s, u"0"_s, {"p1"}},
        {"a quote is a value to look for", june30, {}, {}, {}, u"C1' OR '1'='1"_s, u"0"_s, u"0"_s, {}},
        {"terms", june30, {}, {}, {}, {}, u"45"_s, u"0"_s, {"p2"}},
        {"limit", june30, {}, {}, {}, {}, u"0"_s, u"1001"_s, {"p2"}},
        {"limit reached exactly", june30, {}, {}, {}, {}, u"0"_s, u"1000"_s, {"p1", "p2"}},
        {"a limit typed with its thousands point", june30, {}, {}, {}, {}, u"0"_s, u"1.001"_s, {"p2"}},
    };
    for (const PiutangCase &c : cases) {
        SCOPED_TRACE(c.name);
        form.dtEnd->setValue(c.end);
        form.cbTipe->setCurrentText(c.tipe);
        // The text filters are typed through the keyboard, as a user would, and an empty one must
        // clear what the case before left in the box.
        put(u"edKasir"_s, c.kasir);
        put(u"edAdmin"_s, c.admin);
        put(u"edCustomer"_s, c.customer);
        put(u"edTop"_s, c.top);
        put(u"edPlafon"_s, c.plafon);
        click(u"btnDisplay"_s);
        EXPECT_EQ(column(form.QLap, u"Keterangan"_s), c.listed);
    }
}

TEST_F(ApprovalReportsTest, TheReceivablesReportComputesTheCreditPositionOfEachRequest)
{
    auto &form = open<TfLapApprovalPiutang>();
    click(u"btnDisplay"_s);
    // Row 0 is p1 and row 1 is p2; the lambdas below take that row number.
    ASSERT_EQ(form.QLap.recordCount(), 2);
    auto text = [&](int r, const QString &f) { return db::values::toString(form.QLap.cell(r, form.QLap.fieldIndex(f))); };
    auto number = [&](int r, const QString &f) { return db::values::toFloat(form.QLap.cell(r, form.QLap.fieldIndex(f))); };
    // p1: the whole limit of a branch that is not split; the oldest invoice
    // with more than 10 open is 61 days old; 1200 owed against 1000.
    EXPECT_EQ(text(0, u"Sales"_s), u"S1"_s);
    // The customer's whole limit of 1000 counts although p1 names DIV2, because the branch is not
    // split.
    EXPECT_EQ(number(0, u"Plafon"_s), 1000);
    EXPECT_EQ(number(0, u"TOP"_s), 30);
    EXPECT_EQ(text(0, u"Masalah"_s), u"Plafon"_s);
    EXPECT_EQ(text(0, u"Acc"_s), u"a1"_s);
    // The time of the decision, not of the request, which was raised at 15:00.
    EXPECT_EQ(text(0, u"Jam"_s), u"15:10"_s);
    // Counted from J1 of 7 April. J3 of 1 January is older, but with only 5 open it does not
    // count.
    EXPECT_EQ(number(0, u"UmurNotaTertua"_s), 61);
    // The limit less the debt before the approval, 1000 - 800; the next line takes the debt after
    // it, 1000 - 1200.
    EXPECT_EQ(number(0, u"SisaPlafonSebelumApprove"_s), 200);
    EXPECT_EQ(number(0, u"KekuranganPlafon"_s), -200);
    // p2: no open invoice gives no age; an empty amount counts as 0.
    EXPECT_EQ(text(1, u"Masalah"_s), u"Jatuh Tempo"_s);
    EXPECT_EQ(text(1, u"UmurNotaTertua"_s), QString());
    // 5000 less the 100 owed before. The debt after the approval is NULL in the fixture and counts
    // as 0, so the whole 5000 remains on the next line.
    EXPECT_EQ(number(1, u"SisaPlafonSebelumApprove"_s), 4900);
    EXPECT_EQ(number(1, u"KekuranganPlafon"_s), 5000);
    // A limit already short is painted white on red.
    const ui::RowStyle shortRow = form.Grid->model()->rowStyleAt(0);
    EXPECT_EQ(shortRow.background, QColor(Qt::red));
    EXPECT_EQ(shortRow.foreground, QColor(Qt::white));
    // An invalid colour means the row has no background of its own: p2 is not short.
    EXPECT_FALSE(form.Grid->model()->rowStyleAt(1).background.isValid());
}

TEST_F(ApprovalReportsTest, OfASplitBranchTheLimitOfTheRequestsDivisionCounts)
{
    // Done before the form is opened, so that the form meets a branch already split.
    setBranchSplit(true);
    auto &form = open<TfLapApprovalPiutang>();
    click(u"btnDisplay"_s);
    ASSERT_EQ(column(form.QLap, u"Keterangan"_s), (QStringList{u"p1"_s, u"p2"_s}));
    auto number = [&](int r, const QString &f) { return db::values::toFloat(form.QLap.cell(r, form.QLap.fieldIndex(f))); };
    // p1 is of the second division, p2 of the first.
    EXPECT_EQ(number(0, u"Plafon"_s), 3000);
    EXPECT_EQ(number(0, u"UtangSekarang"_s), 20);
    EXPECT_EQ(number(0, u"KekuranganPlafon"_s), 1800);
    // The limit of C2 for the first division is 0, and its whole limit of 5000 must not step in
    // for it.
    EXPECT_EQ(number(1, u"Plafon"_s), 0);
}

TEST_F(ApprovalReportsTest, F8PrintsTheReceivablesReportOnItsBuiltInLayout)
{
    // Has to exist before the key is pressed, so that the print job lands in it.
    report::OutputRecorder recorder;
    // No layout file can be found in a folder that does not exist, which leaves the layout built
    // into the program.
    fields().programFolder = u"/nonexistent-velmora"_s;
    open<TfLapApprovalPiutang>();
    // The display button is not clicked first: F8 has to read the rows by itself.
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), size_t(1)) << messageTexts().join(u'|').toStdString();
    const report::Document &doc = recorder.jobs().back().document;
    ASSERT_FALSE(doc.pages.empty());
    QStringList customers, shortfalls;
    QString periode;
    // The detail bands are collected over all pages, so the expected lists hold wherever the page
    // breaks fall.
    for (const report::Page &page : doc.pages) {
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail)) {
            customers << band->text(u"KodeCust"_s);
            shortfalls << band->text(u"KekuranganPlafon"_s);
        }
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::PageHeader))
            periode = band->text(u"Periode"_s);
    }
    EXPECT_EQ(customers, (QStringList{u"C1"_s, u"C2"_s}));
    // The layout puts negative amounts in brackets and parts thousands with a point: -200 prints
    // as (200) and 5000 as 5.000.
    EXPECT_EQ(shortfalls, (QStringList{u"(200)"_s, u"5.000"_s}));
    EXPECT_EQ(periode, u"Periode 01 Jun 2024 s/d 30 Jun 2024"_s);
    EXPECT_EQ(doc.setup.orientation, report::Orientation::Landscape);
}

TEST_F(ApprovalReportsTest, ARightClickOnF8ExportsTheReportsColumns)
{
    auto &form = open<TfLapApprovalPiutang>();
    // The event is sent straight to the button, with the same point given in the button's and in
    // the screen's coordinates.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2), form.btnPrint->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(form.btnPrint, &rightClick);
    ASSERT_EQ(openedFiles().size(), 1) << messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(messageTexts().contains(u"Export finished!"_s)) << messageTexts().join(u'|').toStdString();
    const xlsx::SheetData sheet = xlsx::Reader(openedFiles().first()).sheet(0);
    // The header and the two listed requests, p1 and p2, again without a click on the display
    // button.
    ASSERT_EQ(sheet.rowCount, 3);
    // The constant keeps the column names in one text parted by #, so the header is joined the
    // same way. This fixes the names and their order.
    EXPECT_EQ(sheetRow(sheet, 0).join(u'#'), kApprovalPiutangExcelFields);
    const QStringList first = sheetRow(sheet, 1);
    // The division of the request is exported as DIV2, yet the limit beside it is the whole 1000,
    // since the branch is not split. The comparison starts at the second column and leaves the
    // first one out.
    EXPECT_EQ(first.mid(1, 6), (QStringList{u"15:10"_s, u"C1"_s, u"Sinar"_s, u"S1"_s, u"DIV2"_s, u"1000"_s}));
    EXPECT_EQ(first.mid(7, 7), (QStringList{u"30"_s, u"Plafon"_s, u"a1"_s, u"61"_s, u"800"_s, u"1200"_s, u"-200"_s}));
    // Runs to the end of the row, so it also proves that nothing follows the note. The 200 is what
    // was left of the limit before the approval, 1000 - 800.
    EXPECT_EQ(first.mid(14), (QStringList{u"200"_s, u"p1"_s}));
}

TEST_F(ApprovalReportsTest, ADoubleClickHandsTheRowsCustomerToTheReceivablesCard)
{
    QStringList asked;
    // Takes the place of the card's window, so the test sees the values handed over without a
    // window to close.
    TfLapApprovalPiutang::setCardOpener([&](const QString &kode, const QString &divisi, const QString &nama) {
        asked << kode + u'|' + divisi + u'|' + nama;
    });
    auto &form = open<TfLapApprovalPiutang>();
    click(u"btnDisplay"_s);
    // The row is made current before the signal is sent, as a real double click would do. Row 1 is
    // p2, hence C2, DIV1 and Makmur.
    form.QLap.moveTo(1);
    emit form.Grid->chosen(1);
    EXPECT_EQ(asked, (QStringList{u"C2|DIV1|Makmur"_s}));
}

// Needs no form and no branch, so it runs without the fixture class.
TEST(ApprovalReportLayouts, TheBuiltInReceivablesLayoutReadsUnderItsName)
{
    try {
        EXPECT_EQ(report::builtinLayout(u"LapApprovalPiutang"_s).name, u"LapApprovalPiutang"_s);
    } catch (const report::Error &e) {
        // Turns an unreadable layout into a failure that carries the reader's own message.
        ADD_FAILURE() << e.message().toStdString();
    }
}

} // namespace
