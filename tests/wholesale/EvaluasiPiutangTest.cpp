// The receivable evaluation: who may change which target, the open invoices
// under the age, division and salesman filters, and the targets written when
// the cursor leaves a row (head-office targets kept for other users, the
// supervisor's target once set).

#include "wholesale/EvaluasiPiutang.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/xlsx/Reader.h"

#include "support/MasterFormTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wholesale;

namespace {

// Every age below counts back from this fixed moment, so an invoice dated 2026-03-17 is 14 days
// old whenever the test runs. Moving it shifts the invoices across the 14, 15 and 30 day limits
// and breaks the expected lists.
const QDateTime kNow{QDate(2026, 3, 31), QTime(10, 0)};

TEST(TargetRightsTest, HeadOfficeTargetsByLevelOrUser)
{
    struct Case {
        const char *level, *user;
        bool headOffice;
    };
    // Level "01" is enough for any user, while "piutangho" and "direktur" get the right by name at
    // levels "02" and "22". The last two cases pin exact matching: "1" does not count as "01", and
    // "Direktur " with a capital and a trailing blank is not "direktur".
    const Case cases[] = {
        {"01", "budi", true}, {"02", "piutangho", true}, {"22", "direktur", true},
        {"02", "budi", false}, {"1", "budi", false},      {"02", "Direktur ", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(targetRights(QString::fromLatin1(c.level), QString::fromLatin1(c.user)).headOffice, c.headOffice)
            << c.level << " " << c.user;
}

// Runs the evaluation at two levels over the same rows: list() and invoices() run the statement
// directly on the branch, while the form tests open the window and drive its buttons and QDisplay.
// Both rest on the five invoices that the default filter lets through.
class EvaluasiPiutangTest : public testsupport::MasterFormTest {
protected:
    EvaluasiPiutangTest() : MasterFormTest(u"wevaluasi"_s) {}

    void prepareBranch() override
    {
        // Each invoice sits on a limit. At 2026-03-31, J14, J15, J29 and J30 are as many days old
        // as their names say, the three dated 2026-03-11 are 20 days old and differ in Sisa (1,
        // -1, -1.5), and JFU lies a day ahead. The customer has S1 for division 1 and S2 for
        // division 2, though every invoice carries S1. `%1` becomes this program's own shared
        // database, where only this branch's row is removed.
        branch->exec(
            u"DELETE FROM tr_scrbayarjual; DELETE FROM tr_bayarjual_m; DELETE FROM tr_jual_m; DELETE FROM tm_customer;"
            "DELETE FROM tm_sales; DELETE FROM `%1`.tm_cabang WHERE DatabaseName = DATABASE();"
            "INSERT INTO tm_sales (KodeSales, NamaSales, Area, aktif) VALUES ('S1', 'Slamet', 'UTARA', 'Y'),"
            " ('S2', 'Dodi', 'SELATAN', 'Y');"
            "INSERT INTO tm_customer (KodeCust, NamaCust, KodeSales, SalesDivisi1, SalesDivisi2, Hari, MJatuhTempo) VALUES"
            " ('C1', 'Toko Satu', 'S1', 'S1', 'S2', 'Senin', 30);"
            "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, KodeSales, Nilai, Sisa, DivisiJual, Target3) VALUES"
            " ('JT', 'J14', '2026-03-17', 'C1', 'S1', 100, 100, 'D1', NULL),"
            " ('JT', 'J15', '2026-03-16', 'C1', 'S1', 100, 100, 'D1', '2026-04-10'),"
            " ('JT', 'J29', '2026-03-02', 'C1', 'S1', 100, 100, 'D2', NULL),"
            " ('JT', 'J30', '2026-03-01', 'C1', 'S1', 100, 100, 'D1', NULL),"
            " ('JT', 'JP1', '2026-03-11', 'C1', 'S1', 100, 1, 'D1', NULL),"
            " ('JT', 'JM1', '2026-03-11', 'C1', 'S1', 100, -1, 'D1', NULL),"
            " ('JT', 'JM2', '2026-03-11', 'C1', 'S1', 100, -1.5, 'D1', NULL),"
            " ('JT', 'JFU', '2026-04-01', 'C1', 'S1', 100, 100, 'D1', NULL);"
            "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('P1', '2026-03-05', 'C1'),"
            " ('P2', '2026-03-20', 'C1');"
            "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) VALUES"
            " ('P1', 1, 'JT', 'J30', 1500), ('P2', 1, 'JT', 'J30', 2500), ('P2', 2, 'JT', 'J29', 10)"_s
                .arg(testsupport::sharedDatabase()));
    }

    // The statement's rows in the list's order, as the form reads them.
    void list(const EvaluationFilter &f, db::MemTable &rows)
    {
        // The statement text and its values come separately, so the values must be bound before
        // the query opens. Sorting happens on the opened result, and the memory copy then takes
        // over that order.
        const output::ReportConditions s = evaluationStatement(f);
        db::Query statement(*branch, s.sql);
        s.bindTo(statement);
        statement.open();
        orderEvaluation(statement);
        rows.loadFrom(statement);
        // Leaves the copy on its first row, which the payment history check reads without moving.
        rows.first();
    }

    QStringList invoices(const EvaluationFilter &f)
    {
        db::MemTable q;
        list(f, q);
        QStringList out;
        // Collects the numbers in row order, so the expected lists check the sorting as well as
        // the choice of invoices.
        for (q.first(); !q.eof(); q.next())
            out << q.field(u"NoJual"_s).asString();
        return out;
    }
};

TEST_F(EvaluasiPiutangTest, TheFiltersChooseTheOpenInvoices)
{
    // `set` changes only what a case needs on top of a default filter; the other conditions keep
    // their defaults.
    struct Case {
        const char *name;
        std::function<void(EvaluationFilter &)> set;
        QStringList invoices; // oldest first
    };
    // In the default case JP1 and JM1 drop out because a remainder of exactly 1 or -1 does not
    // count as open, while JM2 with -1.5 does. JFU has an age of -1 and stays out, even in the "<"
    // 15 case.
    const Case cases[] = {
        {"ages from 14, open beyond 1 either way", [](EvaluationFilter &) {},
         {u"J30"_s, u"J29"_s, u"JM2"_s, u"J15"_s, u"J14"_s}},
        {"between 14 and 30, both ends out",
         [](EvaluationFilter &f) { f.umur = {u"Antara"_s, 14, 30}; }, {u"J29"_s, u"JM2"_s, u"J15"_s}},
        {"younger than 15", [](EvaluationFilter &f) { f.umur = {u"<"_s, 15, 0}; }, {u"J14"_s}},
        {"supervisor target set", [](EvaluationFilter &f) { f.targetSPV = {u"="_s, QDate(2026, 4, 10), {}}; },
         {u"J15"_s}},
        {"division 2 takes its salesman", [](EvaluationFilter &f) {
             // J29 is the only D2 invoice. Division 2 looks at the customer's SalesDivisi2, which
             // is S2, so asking for S1 finds nothing although the invoice itself carries S1.
             f.divisi = u"D2"_s;
             f.divisiUrut = 2;
             f.sales = u"S1"_s;
         }, {}},
        {"division 2 by its salesman", [](EvaluationFilter &f) {
             // The area also follows the division's salesman: S2 works in SELATAN, so J29 is
             // found, whereas S1's area is UTARA.
             f.divisi = u"D2"_s;
             f.divisiUrut = 2;
             f.area = u"SELATAN"_s;
         }, {u"J29"_s}},
        {"visit day", [](EvaluationFilter &f) { f.hari = u"Senin"_s; f.umur = {u"="_s, 14, 0}; }, {u"J14"_s}},
        {"quote in the area", [](EvaluationFilter &f) { f.area = u"x' OR '1'='1"_s; }, {}},
    };
    for (const Case &c : cases) {
        // A fresh filter for each case, so that no condition carries over from the one before.
        EvaluationFilter f;
        f.now = kNow;
        c.set(f);
        EXPECT_EQ(invoices(f), c.invoices) << c.name;
    }
    // The payment history of an invoice and the customer's last month.
    EvaluationFilter f;
    f.now = kNow;
    db::MemTable q;
    list(f, q);
    // J30 was paid 1500 and 2500, giving TotBayar 4000, and HisBayar shows the payment of
    // 2026-03-20. The month's total is per customer, not per invoice: 1500 + 2500 + 10 (paid on
    // J29) = 4010. The day comes back in capitals although the customer row holds "Senin".
    EXPECT_EQ(QStringList({q.field(u"NoJual"_s).asString(), QString::number(q.field(u"TotBayar"_s).asFloat()),
                           q.field(u"HisBayar"_s).asString(), q.field(u"BlnByrAkhir"_s).asString(),
                           QString::number(q.field(u"TotBlnByrAkhir"_s).asFloat()), q.field(u"Hari"_s).asString()})
                  .join(u'|'),
              u"J30|4000|2026-03-20 2.500|2026/03|4010|SENIN"_s);
}

TEST_F(EvaluasiPiutangTest, TargetsAreWrittenOnLeavingARowWithinTheRights)
{
    // Level "05" with user "budi" has no head-office right, so the form must hide the import and
    // must not store a head-office target.
    setNow(kNow);
    dm().HakAkses = u"05"_s;
    dm().UserId = u"budi"_s;
    auto &form = open<TfLapEvaluasiPiutang>();
    // isVisibleTo asks whether the button would show if the form did, so the check does not depend
    // on the form being on screen.
    EXPECT_FALSE(form.btnImport->isVisibleTo(&form));
    click(u"btnDisplay"_s);
    // Stops the test here if the count differs, because the edits below address rows by index.
    ASSERT_EQ(form.QDisplay.recordCount(), 5);
    // Rows: J30, J29, JM2, J15, J14. J15's supervisor target is set: it stays.
    const auto edit = [&form](int row, const QString &field, const QVariant &v) {
        form.QDisplay.moveTo(row);
        form.QDisplay.edit();
        form.QDisplay.field(field).setValue(v);
        form.QDisplay.post();
    };
    // All four edits stay on J15, so they are written together once the cursor moves on. Only the
    // amount and the status may reach the table: the supervisor's target is already 2026-04-10,
    // and the head-office one is outside this user's rights.
    edit(3, u"TargetLunasSPV"_s, QDate(2026, 5, 1));
    edit(3, u"TargetHO1"_s, QDate(2026, 5, 2));
    edit(3, u"TargetNominal"_s, 75);
    edit(3, u"StatusPenjualan"_s, u"BAD DEBT"_s);
    form.QDisplay.moveTo(4);
    edit(4, u"TargetLunasSPV"_s, QDate(2026, 5, 3));
    // Leaving J14 is what triggers its write; without this move the new target would not be in the
    // table when it is read below.
    form.QDisplay.moveTo(0);
    // Target1 holds the form's TargetHO1 and Target3 its TargetLunasSPV. CONCAT_WS skips NULL
    // values, so IFNULL puts "-" in their place and keeps each figure in its position.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT_WS('|', NoJual, IFNULL(Target1, '-'), IFNULL(Target3, '-'),"
                    " ROUND(IFNULL(TargetNominal, 0)), IFNULL(StatusPenjualan, '-')) ORDER BY NoJual)"
                    " FROM tr_jual_m WHERE NoJual IN ('J14', 'J15')"_s),
              u"J14|-|2026-05-03|0|-,J15|-|2026-04-10|75|BAD DEBT"_s);
}

// A write the database refuses on leaving a row says why and writes nothing.
TEST_F(EvaluasiPiutangTest, ATargetWriteTheDatabaseRefusesIsReported)
{
    setNow(kNow);
    dm().HakAkses = u"05"_s;
    dm().UserId = u"budi"_s;
    auto &form = open<TfLapEvaluasiPiutang>();
    click(u"btnDisplay"_s);
    ASSERT_EQ(form.QDisplay.recordCount(), 5);
    // Created after the display has loaded, so that the write on leaving the row is what meets it.
    // SIGNAL with state 45000 makes the UPDATE fail with the given text.
    branch->exec(u"CREATE TRIGGER tr_jual_m_refuse BEFORE UPDATE ON tr_jual_m FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Target ditolak'"_s);
    // Row 4 is J14, whose supervisor target is still open.
    form.QDisplay.moveTo(4);
    form.QDisplay.edit();
    form.QDisplay.field(u"TargetLunasSPV"_s).setValue(QDate(2026, 5, 3));
    form.QDisplay.post();
    form.QDisplay.moveTo(0);
    settle();
    branch->exec(u"DROP TRIGGER tr_jual_m_refuse"_s);
    EXPECT_TRUE(messageTexts().join(u'|').contains(u"Target ditolak"_s)) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(value(u"SELECT IFNULL(Target3, '-') FROM tr_jual_m WHERE NoJual = 'J14'"_s), u"-"_s);
}

// "Batal" while the open invoices are read keeps the rows shown before.
TEST_F(EvaluasiPiutangTest, AStoppedDisplayKeepsTheRowsShownBefore)
{
    setNow(kNow);
    auto &form = open<TfLapEvaluasiPiutang>();
    click(u"btnDisplay"_s);
    ASSERT_EQ(form.QDisplay.recordCount(), 5);
    // Another session holds the invoices: the reading waits until stopped.
    EXPECT_TRUE(stopWhileLocked(form, u"tr_jual_m"_s, [this] { click(u"btnDisplay"_s); }));
    // The count and the current row are both as the first display left them, and the user's own
    // stop brings up no message.
    ASSERT_EQ(form.QDisplay.recordCount(), 5);
    EXPECT_EQ(form.QDisplay.field(u"NoJual"_s).asString(), u"J30"_s);
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(EvaluasiPiutangTest, AHeadOfficeTargetThatHasPassedIsDrawnRedAndBold)
{
    // Yesterday's target is overdue; today's and an empty one are not.
    branch->exec(u"UPDATE tr_jual_m SET Target1 = CASE NoJual WHEN 'J30' THEN '2026-03-30'"
                 " WHEN 'J29' THEN '2026-03-31' ELSE NULL END"_s);
    setNow(kNow);
    auto &form = open<TfLapEvaluasiPiutang>();
    click(u"btnDisplay"_s);
    ASSERT_EQ(form.QDisplay.recordCount(), 5);
    // The colours are read through the grid's model, as the view asks for them, so nothing has to
    // be painted.
    const auto *model = form.Grid->model();
    const int column = model->columnOf(u"TargetHO1"_s);
    QStringList red;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex cell = model->index(row, column);
        // Both signs are required at once. A cell without a colour of its own yields an invalid
        // QColor, which does not equal red.
        if (cell.data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red) && cell.data(Qt::FontRole).value<QFont>().bold())
            red << form.QDisplay.cell(row, form.QDisplay.fieldIndex(u"NoJual"_s)).toString();
    }
    EXPECT_EQ(red, QStringList{u"J30"_s});
    // Only that cell: its neighbour keeps the row's colours.
    EXPECT_FALSE(model->index(0, column - 1).data(Qt::ForegroundRole).isValid());
}

TEST_F(EvaluasiPiutangTest, OperatorsShowTheirDatesAndTheExportFollowsItsFieldList)
{
    auto &form = open<TfLapEvaluasiPiutang>();
    struct Case {
        QComboBox *op;
        QString text;
        bool from, to;
    };
    // An empty operator hides both fields, a comparison shows the first, and "Antara" (between)
    // shows both. Going from empty to "=" to "Antara" on the same box also checks that fields come
    // back after being hidden.
    const Case cases[] = {
        {form.dbTipeFilter, u">="_s, true, false},
        {form.dbTipeFilter, u"Antara"_s, true, true},
        {form.cbHO1, QString(), false, false},
        {form.cbHO1, u"="_s, true, false},
        {form.cbHO1, u"Antara"_s, true, true},
        {form.cbSPV, u"<"_s, true, false},
    };
    for (const Case &c : cases) {
        c.op->setCurrentText(c.text);
        // The age fields and the date fields are of different widget types, so the cast gives the
        // conditional expression a common type.
        QWidget *from = c.op == form.dbTipeFilter ? static_cast<QWidget *>(form.dbUmur1)
                        : c.op == form.cbHO1      ? form.dtHO1a
                                                  : form.dtSPVa;
        QWidget *to = c.op == form.dbTipeFilter ? static_cast<QWidget *>(form.dbUmur2)
                      : c.op == form.cbHO1      ? form.dtHO1b
                                                : form.dtSPVb;
        EXPECT_EQ(from->isVisibleTo(&form), c.from) << c.text.toStdString();
        EXPECT_EQ(to->isVisibleTo(&form), c.to) << c.text.toStdString();
    }
    // One division row: no division filter, nor its caption.
    EXPECT_FALSE(form.dbDivisi->isVisibleTo(&form));
    EXPECT_FALSE(form.lblDivisi->isVisibleTo(&form));

    form.dbTipeFilter->setCurrentText(u">="_s);
    setNow(kNow);
    click(u"btnDisplay"_s);
    // The answer has to be set before the click, since the question comes up while the export
    // runs.
    answerYes(); // "Apakah format tanggal excel menggunakan format Indonesia?"
    click(u"btnExcel"_s);
    // Without an opened file, last() below would have nothing to return, so the test stops here
    // and shows the messages instead.
    ASSERT_EQ(openedFiles().size(), 1) << messageTexts().join(u'|').toStdString();
    const xlsx::SheetData sheet = xlsx::Reader(openedFiles().last()).sheet(0);
    // Reads the heading row from the first to the last used column, so an extra, missing or moved
    // column changes the joined text. The rows below it are not looked at.
    QStringList titles;
    for (int c = sheet.firstColumn; c <= sheet.lastColumn(); ++c)
        titles << sheet.cell(sheet.firstRow, c).value.toString();
    EXPECT_EQ(titles.join(u','),
              u"AREA,Sales,KodeCust,NamaCust,NoJual,TglJual,UmurNota,Top,SistemPembayaran,Nominal,Hari,"
              "StatusPenjualan,TargetHO1,TargetHO2,TargetLunasSPV,TargetNominal,KeteranganSPVAdmin,KeteranganHO,"
              "TotBayar,HisBayar,BlnByrAkhir,TotBlnByrAkhir,SalesMaster,SalesTransaksi"_s);
    EXPECT_EQ(messageTexts().last(), u"Export Excel Selesai"_s);
}

} // namespace
