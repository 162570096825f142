/*
 * Checks the shared report form and its helper functions for periods, ranges, choice boxes and
 * check boxes. The helpers are tried on their own, with their conditions run as real SQL on small
 * probe tables. For the form, a sample report lists the seeded sales, and subclasses of it vary
 * how a print is built, paged or refused. A form test opens such a report, sets the period,
 * displays it with F3 and uses its buttons. Results are then read from the recorded print jobs and
 * from the exported workbooks. The expected counts rest on the three sales that the fixture
 * inserts.
 */
#include "output/ReportForm.h"
#include "output/MiddleButtonDesign.h"
#include "output/ReportStart.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Layout.h"
#include "platform/xlsx/Reader.h"
#include "support/MasterFormTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "platform/db/PagedQuery.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The smallest member of the base: the retail sales of a period.
class SampleReport : public output::ReportForm {
public:
    // With designable false the form gets no design button, which lets the subclasses be reports
    // with nothing to design.
    explicit SampleReport(QWidget *parent = nullptr, bool designable = true)
        : ReportForm(parent, u"FSampleReport"_s, u"Contoh"_s, output::PeriodRule::Open), Q(app::Dmodul->dbMydac)
    {
        grid = ui::make<ui::DbGrid>(this, u"grid"_s);
        grid->setDataset(&Q);
        grid->setColumns({{u"NoJualR"_s, u"No"_s, 10}, {u"NamaCust"_s, u"Nama"_s, 20}, {u"Nilai"_s, u"Nilai"_s, 12}});
        search = ui::make<QLineEdit>(this, u"search"_s);
        // The report is registered before its buttons, because the number returned here tells the
        // print and design buttons which report they serve. The id 9901 is looked up again in
        // tm_setupall by the display test.
        report = addReport({9901, u"LapContohBase"_s, u"QRepMasterPrint"_s, &Q, true});
        btnPrint = addPrintButton(u"F8 - Print"_s, u"btnPrint"_s, report);
        if (designable)
            addDesignButton(u"1"_s, u"btnDesign1"_s, report);
        ui::FieldGrid filters;
        filters.row(u"Periode"_s, {dtAwal, lblSd, dtAkhir}).row(u"Search"_s, search);
        auto *box = new QVBoxLayout;
        box->addLayout(filters.layout());
        finishLayout(box, {grid});
        // Header clicks then sort the list and typing in the search box moves to a matching row,
        // both of which the display test relies on.
        makeSortable(grid, search, u"NoJualR"_s);
    }
    // Q is a member and dies before the QWidget base deletes its child widgets, so the grid
    // outlives it for a moment. Detaching here keeps the grid from reaching a destroyed query.
    ~SampleReport() override { grid->setDataset(nullptr); }

    void openResults() override
    {
        // Counts the runs that get as far as the query. A subclass that refuses before calling
        // this method leaves the count as it was.
        ++opened;
        const output::ReportConditions c =
            output::periodConditions(output::PeriodRule::Open, u"TglJual"_s, dtAwal->value(), dtAkhir->value());
        // The query is closed before its text changes, and the values are bound after setSql
        // because they belong to the new statement. WHERE TRUE lets the condition be appended
        // whether it is empty or not.
        Q.close();
        Q.setSql(u"SELECT NoJualR, NamaCust, Nilai FROM tr_jualr_m WHERE TRUE"_s + c.sql + u" ORDER BY NoJualR"_s);
        c.bindTo(Q);
        Q.open();
    }
    void closeResults() override { Q.close(); }
    // The report number is ignored, so each report of this form and its subclasses prints the same
    // rows of Q.
    void fillReportData(int, report::Data &out) const override
    {
        out.setPipeline(u"main"_s, Q);
        // The labels of the shared statement layout this sample prints on.
        for (const QString &label : {u"lblGroupPT"_s, u"lblNamaPT"_s, u"lblAlamat"_s, u"lblJudul"_s, u"lblPeriode"_s,
                                     u"lblKota_tdtgn"_s, u"lblJabatan_tdtgn"_s, u"lblNama_tdtgn"_s})
            out.setParameter(label, QString());
    }

    ui::DbGrid *grid;
    QLineEdit *search;
    QPushButton *btnPrint;
    db::Query Q;
    // Number given by addReport, also used to ask the form for the layout and its path.
    int report = 0;
    int opened = 0;
};

// A list with nothing to design: no design box, for a super user neither.
class ListOnlyReport : public SampleReport {
public:
    explicit ListOnlyReport(QWidget *parent = nullptr) : SampleReport(parent, false) {}
};

// A report built afresh by each print, whose build refuses the years
// before 2024.
class RebuiltReport : public SampleReport {
public:
    explicit RebuiltReport(QWidget *parent = nullptr) : SampleReport(parent, false)
    {
        // No id or title is set in this report, just the layout, the export rows and the flag
        // under test.
        Report r;
        r.layout = u"QRepMasterPrint"_s;
        r.exportData = &Q;
        // Makes a print run openResults first, so that no F3 is needed: one click on a fresh form
        // takes opened from 0 to 1.
        r.displayOnPrint = true;
        btnRebuilt = addPrintButton(u"F7 - Cetak"_s, u"btnRebuilt"_s, addReport(r));
    }
    void openResults() override
    {
        // The check comes before the base call, so a refused period neither runs the query nor
        // raises opened. A null date has year 0 and is refused as well.
        if (dtAwal->value().year() < 2024)
            return refuseResults();
        SampleReport::openResults();
    }
    QPushButton *btnRebuilt;
};

// A report whose print of no rows shows nothing.
class SilentReport : public SampleReport {
public:
    explicit SilentReport(QWidget *parent = nullptr) : SampleReport(parent, false)
    {
        Report r;
        r.layout = u"QRepMasterPrint"_s;
        r.exportData = &Q;
        // The flag belongs to this one report. The inherited btnPrint keeps a report without it,
        // so one form shows both behaviours side by side.
        r.silentWhenEmpty = true;
        btnSilent = addPrintButton(u"F7 - Cetak"_s, u"btnSilent"_s, addReport(r));
    }
    QPushButton *btnSilent;
};

// Gives the tests a branch database with known sales and a way to run a condition on made-up
// values.
class ReportFormTest : public testsupport::MasterFormTest {
protected:
    ReportFormTest() : MasterFormTest(u"repbase"_s) {}

    void prepareBranch() override
    {
        // Detail rows go before their masters so that none is left behind without one. The names
        // are deliberately not in the order of the numbers: A1, A2, A3 are Cici, Agus, Budi, so
        // sorting by name visibly changes the first row.
        branch->exec(u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m;"
                     "INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, NamaCust, Nilai) VALUES"
                     " ('JR', 'A1', '2024-03-01', 'Cici', 300), ('JR', 'A2', '2024-03-02', 'Agus', 100),"
                     " ('JR', 'A3', '2024-03-03', 'Budi', 200)"_s);
    }

    // How many of the probe values a condition keeps.
    QString kept(const output::ReportConditions &c, const QString &probe)
    {
        // The condition must be written on a column called v, the one column of the probe. The
        // surviving values come back sorted and joined by a bar, so the order of the probe does
        // not matter. When none survives, GROUP_CONCAT gives NULL, which the tests expect to read
        // as an empty string.
        db::Query q(*branch, u"SELECT GROUP_CONCAT(v ORDER BY v SEPARATOR '|') FROM ("_s + probe + u") t WHERE TRUE"_s
                                 + c.sql);
        c.bindTo(q);
        q.open();
        return q.field(0).asString();
    }
};

// The times sit at the edges of days: midnight and 23:59 on the first, noon on the second, morning
// on the third. A condition comparing with the bare end date would lose the later times of that
// day. The CAST in the first SELECT names the column and makes it a DATETIME.
const QString kDays = u"SELECT CAST('2024-03-01 00:00:00' AS DATETIME) AS v UNION ALL SELECT '2024-03-01 23:59:00'"
                      " UNION ALL SELECT '2024-03-02 12:00:00' UNION ALL SELECT '2024-03-03 08:00:00'"_s;

TEST_F(ReportFormTest, PeriodRules)
{
    const QDate d1(2024, 3, 1), d2(2024, 3, 2);
    struct Case {
        const char *what;
        output::PeriodRule rule;
        QDate from, to;
        const char *refusal;
        // Null marks a period that is refused, for which no condition is built. An empty string
        // would instead mean that the condition runs and keeps no row.
        const char *kept;
    };
    const Case cases[] = {
        {"open: the first alone is that whole day", output::PeriodRule::Open, d1, {}, "",
         "2024-03-01 00:00:00|2024-03-01 23:59:00"},
        {"open: both, both ends in", output::PeriodRule::Open, d1, d2, "",
         "2024-03-01 00:00:00|2024-03-01 23:59:00|2024-03-02 12:00:00"},
        {"open: the second alone is no condition", output::PeriodRule::Open, {}, d1, "",
         "2024-03-01 00:00:00|2024-03-01 23:59:00|2024-03-02 12:00:00|2024-03-03 08:00:00"},
        {"required: both needed", output::PeriodRule::Required, d1, {}, "Tgl Awal && Tgl Akhir harus diisi", nullptr},
        {"required: the first needed", output::PeriodRule::Required, {}, d1, "Tgl Awal && Tgl Akhir harus diisi",
         nullptr},
        {"required: not backwards", output::PeriodRule::Required, d2, d1, "Tgl Awal <= Tgl Akhir", nullptr},
        {"required: one day", output::PeriodRule::Required, d1, d1, "", "2024-03-01 00:00:00|2024-03-01 23:59:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An empty refusal means that the period is accepted.
        EXPECT_EQ(output::periodRefusal(c.rule, c.from, c.to), QString::fromUtf8(c.refusal));
        if (c.kept) {
            // With 1 and 2 March as the ends, noon of 2 March is kept and the morning of 3 March
            // is not, so the end date counts as a whole day.
            EXPECT_EQ(kept(output::periodConditions(c.rule, u"v"_s, c.from, c.to), kDays), QString::fromUtf8(c.kept));
        }
    }
}

TEST_F(ReportFormTest, RangeConditionsBindHostileText)
{
    // The doubled quote is SQL escaping; the fourth value is x'y, with a single quote in it.
    const QString codes = u"SELECT 'A1' AS v UNION ALL SELECT 'A2' UNION ALL SELECT 'B1' UNION ALL SELECT 'x''y'"_s;
    struct Case {
        const char *what;
        const char *first;
        const char *second;
        const char *kept;
    };
    // A2 to B1 keeps both of its ends, while A1 sorts before the range and x'y after it. The last
    // three texts would change the statement if pasted into it; as bound values they match no code
    // and keep nothing.
    const Case cases[] = {
        {"first alone is a pattern", "A%", "", "A1|A2"},
        {"both: a range with both ends", "A2", "B1", "A2|B1"},
        {"second alone: no condition", "", "A1", "A1|A2|B1|x'y"},
        {"a quote is a value", "x'y", "", "x'y"},
        {"a condition in the text is a value", "' OR '1'='1", "", ""},
        {"a comment in the text is a value", "A1' -- ", "", ""},
        {"a backslash is a value", "A1\\", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        output::ReportConditions r;
        r.likeOrBetween(u"v"_s, u"Kode"_s, QString::fromUtf8(c.first), QString::fromUtf8(c.second));
        EXPECT_EQ(kept(r, codes), QString::fromUtf8(c.kept));
        // The fragment holds no quote even for plain codes, which shows that the values are left
        // to bindTo and not written into the SQL.
        EXPECT_FALSE(r.sql.contains(u'\''));
    }
}

TEST_F(ReportFormTest, OneOfKeepsTheListedCodesOnly)
{
    const QString codes = u"SELECT 'JR' AS v UNION ALL SELECT 'JS' UNION ALL SELECT 'RT'"_s;
    struct Case {
        const char *what;
        QStringList choices;
        const char *kept;
    };
    // An empty list has to keep nothing; dropping the condition would keep all three codes. RT and
    // JR come back as JR|RT because the probe sorts its result.
    const Case cases[] = {
        {"one code", {u"JS"_s}, "JS"},
        {"two codes", {u"RT"_s, u"JR"_s}, "JR|RT"},
        {"no code: no row", {}, ""},
        {"a quote is a value", {u"JR' OR '1'='1"_s}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        output::ReportConditions r;
        r.oneOf(u"v"_s, u"Trans"_s, c.choices);
        EXPECT_EQ(kept(r, codes), QString::fromUtf8(c.kept));
        EXPECT_FALSE(r.sql.contains(u'\''));
    }
}

TEST_F(ReportFormTest, AFilledChoiceBoxStartsEmptyAndIsFilledAfresh)
{
    QComboBox box;
    // An item from before the first fill, which must be gone afterwards.
    box.addItem(u"stale"_s);
    const QString names = u"SELECT NamaCust FROM tr_jualr_m ORDER BY NamaCust"_s;
    output::fillChoices(&box, names);
    // Joins the items with bars, so a leading bar in the expected text stands for the empty first
    // choice.
    const auto items = [&box] {
        QStringList l;
        for (int i = 0; i < box.count(); ++i)
            l << box.itemText(i);
        return l.join(u'|');
    };
    EXPECT_EQ(items(), u"|Agus|Budi|Cici"_s);
    // Filled again after a sale: the box follows the rows, nothing kept twice.
    branch->exec(u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, NamaCust, Nilai)"
                 " VALUES ('JR', 'A4', '2024-03-04', 'Dedi', 50)"_s);
    output::fillChoices(&box, names);
    EXPECT_EQ(items(), u"|Agus|Budi|Cici|Dedi"_s);
}

// Plain functions that need neither the fixture nor its database.
TEST(ReportFormPieces, PajakLockAndTriStateClauses)
{
    struct Case {
        const char *pajak;
        QDate from, to;
        bool locked;
        // Decides how a missing date counts under Y: the same period from 1 January 2023 with no
        // end is open when this is false and locked when it is true.
        bool emptyIsEarly = false;
    };
    // Under Y one early end is enough to lock: a start on 31 December 2022 locks although the end
    // is in 2023, and so does an end in 2022 after a start in 2023. A start on 1 January 2023
    // itself does not. N and an empty flag stay unlocked even for 2020.
    const Case cases[] = {
        {"Y", QDate(2023, 1, 1), QDate(), false},
        {"Y", QDate(2023, 1, 1), QDate(), true, true},
        {"Y", QDate(), QDate(2023, 1, 1), true, true},
        {"N", QDate(), QDate(), false, true},
        {"Y", QDate(2022, 12, 31), QDate(2023, 1, 31), true},
        {"Y", QDate(2023, 1, 1), QDate(2022, 1, 1), true},
        {"Y", QDate(2023, 1, 1), QDate(2023, 12, 31), false},
        {"N", QDate(2020, 1, 1), QDate(2020, 12, 31), false},
        {"", QDate(2020, 1, 1), QDate(2020, 12, 31), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(output::pajakLocked(QString::fromLatin1(c.pajak), c.from, c.to, c.emptyIsEarly), c.locked)
            << c.pajak << " " << c.from.toString(Qt::ISODate).toStdString();

    EXPECT_EQ(output::triStateClause(Qt::Checked, u"a"_s, u"b"_s), u"a"_s);
    EXPECT_EQ(output::triStateClause(Qt::Unchecked, u"a"_s, u"b"_s), u"b"_s);
    // The middle state gives no clause at all, so a list filtered by it would show both kinds.
    EXPECT_EQ(output::triStateClause(Qt::PartiallyChecked, u"a"_s, u"b"_s), QString());
    EXPECT_EQ(output::periodCaption(QDate(2024, 3, 1), QDate(2024, 3, 31)), u"Periode : 01 Mar 2024 s/d 31 Mar 2024"_s);
    EXPECT_EQ(output::periodCaption(QDate(2024, 3, 1), QDate()), QString());
}

TEST_F(ReportFormTest, TriStateBoxGoesThroughItsThreeStates)
{
    QWidget parent;
    QCheckBox *box = output::triStateBox(&parent, u"Batal"_s, u"DBBatal"_s);
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    QList<Qt::CheckState> seen;
    // Three clicks make one full round. The order of the two states in between is left open; the
    // third click must be back at unchecked.
    for (int i = 0; i < 3; ++i) {
        box->click();
        seen << box->checkState();
    }
    EXPECT_TRUE(seen.contains(Qt::Checked));
    EXPECT_TRUE(seen.contains(Qt::PartiallyChecked));
    EXPECT_EQ(seen.last(), Qt::Unchecked);
}

TEST_F(ReportFormTest, DisplaySortsByTitleSearchesAndExportsOnRightClick)
{
    auto &form = open<SampleReport>();
    // isVisibleTo asks whether the box would show inside its form, so the answer does not depend
    // on the form being on screen.
    EXPECT_FALSE(form.gbDesign->isVisibleTo(&form));
    // The id and layout name passed to addReport are expected as a row of the setup table, with
    // .rtm added to the name.
    EXPECT_EQ(value(u"SELECT KetNilai FROM tm_setupall WHERE SetupAll_ID = 9901"_s), u"QRepMasterPrint.rtm"_s);

    // Nothing prints or exports before a display.
    report::OutputRecorder recorder;
    click(u"btnPrint"_s);
    // Emitting the signal stands in for a right click, which exports where a left click prints.
    emit form.btnPrint->customContextMenuRequested({});
    EXPECT_TRUE(recorder.jobs().empty());
    EXPECT_TRUE(openedFiles().isEmpty());

    form.dtAwal->setValue(QDate(2024, 3, 1));
    form.dtAkhir->setValue(QDate(2024, 3, 3));
    press(Qt::Key_F3);
    // An assertion, because the steps below read the current record and make no sense without the
    // rows.
    ASSERT_EQ(form.Q.recordCount(), 3);

    QHeaderView *header = form.grid->view()->horizontalHeader();
    // Sorting also moves to the first row: Agus when ascending, Cici after the second click.
    emit header->sectionClicked(1); // Nama
    EXPECT_EQ(form.Q.field(u"NamaCust"_s).asString(), u"Agus"_s);
    emit header->sectionClicked(1); // again: descending
    EXPECT_EQ(form.Q.field(u"NamaCust"_s).asString(), u"Cici"_s);
    EXPECT_TRUE(form.grid->isSortDescending());
    // The search works on the column sorted last, still the name, so Bu finds Budi, whose number
    // is A3. Searched by number it would find nothing.
    type(u"search"_s, u"Bu"_s);
    EXPECT_EQ(form.Q.field(u"NoJualR"_s).asString(), u"A3"_s);

    click(u"btnPrint"_s);
    // Any message the form raised is added to the failure text, since a refused print would
    // otherwise show just a wrong count.
    EXPECT_EQ(recorder.jobs().size(), 1u) << messageTexts().join(u"|"_s).toStdString();
    emit form.btnPrint->customContextMenuRequested({});
    ASSERT_EQ(openedFiles().size(), 1);
    const xlsx::SheetData sheet = xlsx::Reader(openedFiles().last()).sheet(0);
    EXPECT_EQ(sheet.rowCount, 4); // the titles and the three sales
}

TEST_F(ReportFormTest, AReportBuiltOnEachPrintPrintsNothingWhenItsBuildIsRefused)
{
    auto &form = open<RebuiltReport>();
    report::OutputRecorder recorder;
    form.dtAwal->setValue(QDate(2024, 3, 1));
    form.dtAkhir->setValue(QDate(2024, 3, 3));
    click(u"btnRebuilt"_s); // no display before: the print builds
    EXPECT_EQ(form.opened, 1);
    EXPECT_EQ(recorder.jobs().size(), 1u);
    // The rows are already there, yet the count rises to 2: a displayed result is not reused for
    // the next print.
    click(u"btnRebuilt"_s);
    EXPECT_EQ(form.opened, 2);
    EXPECT_EQ(recorder.jobs().size(), 2u);

    // The year is below the 2024 limit in openResults. The two prints before it matter, as they
    // left rows that must not be printed under the new period.
    form.dtAwal->setValue(QDate(2023, 3, 1));
    click(u"btnRebuilt"_s);
    EXPECT_EQ(recorder.jobs().size(), 2u);
    EXPECT_FALSE(form.isDisplayed());
    click(u"btnPrint"_s); // nor does the plain print show the rows of before
    EXPECT_EQ(recorder.jobs().size(), 2u);
}

// A report whose grid has a pop-up export of its rows.
class PopupReport : public SampleReport {
public:
    explicit PopupReport(QWidget *parent = nullptr) : SampleReport(parent, false)
    {
        // The lambda makes no check of its own for a display, and the test expects that triggering
        // it too early exports nothing.
        addGridExport(grid, u"Transfer To Excel"_s, u"actTransfer"_s, [this] { exportRows(Q); });
    }
};

TEST_F(ReportFormTest, AGridsPopUpExportsItsRowsAfterADisplay)
{
    auto &form = open<PopupReport>();
    auto *action = form.grid->view()->findChild<QAction *>(u"actTransfer"_s);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(form.grid->view()->actions().contains(action));
    action->trigger();
    EXPECT_TRUE(openedFiles().isEmpty()); // nothing before a display
    form.dtAwal->setValue(QDate(2024, 3, 1));
    form.dtAkhir->setValue(QDate(2024, 3, 3));
    press(Qt::Key_F3);
    action->trigger();
    ASSERT_EQ(openedFiles().size(), 1);
    EXPECT_EQ(xlsx::Reader(openedFiles().last()).sheet(0).rowCount, 4); // the titles and the three sales
}

// A report whose grid reads its rows two at a time; its print and export
// read them all.
class PagedReport : public SampleReport {
public:
    // The base constructor has already attached Q to the grid; here the paged rows, two to a page,
    // take its place.
    explicit PagedReport(QWidget *parent = nullptr) : SampleReport(parent, false), rows(app::Dmodul->dbMydac, 2)
    {
        grid->setPagedDataset(&rows);
        Report r;
        r.layout = u"QRepMasterPrint"_s;
        r.exportData = &Q;
        // Calls the base version by name, not the override, so Q is read in full while the grid's
        // pages are not reopened. The counter raised here is the form's own field, not the
        // callback of the same name.
        r.readAll = [this] {
            ++readAll;
            SampleReport::openResults();
        };
        btnAll = addPrintButton(u"F7 - Cetak"_s, u"btnAll"_s, addReport(r));
    }
    // The paged rows belong to this class and are gone by the time the base destructor detaches
    // the grid, so it has to be done here already.
    ~PagedReport() override { grid->setDataset(nullptr); }
    void openResults() override
    {
        SampleReport::openResults();
        // Follows the base call because the pages are drawn from Q, which must have its statement
        // and values by then.
        rows.open(Q);
    }
    db::PagedQuery rows;
    QPushButton *btnAll;
    int readAll = 0;
};

TEST_F(ReportFormTest, APagedGridsReportReadsEveryRowForItsPrintAndExport)
{
    auto &form = open<PagedReport>();
    report::OutputRecorder recorder;
    click(u"btnAll"_s);
    EXPECT_EQ(form.readAll, 0); // nothing before a display
    form.dtAwal->setValue(QDate(2024, 3, 1));
    form.dtAkhir->setValue(QDate(2024, 3, 3));
    press(Qt::Key_F3);
    // Lets pending events run, so that the grid can fetch its second page before the rows are
    // counted.
    settle();
    // a page that does not fill the grid brings the next one
    EXPECT_EQ(form.grid->model()->rowCount(), 3);
    // The second page starts after the 2 rows already read, and its limit is one more than the
    // page size of 2.
    EXPECT_TRUE(form.rows.lastStatement().endsWith(u"LIMIT 3 OFFSET 2"_s)) << form.rows.lastStatement().toStdString();

    click(u"btnAll"_s);
    // The display did not count as a full read; the print made the first one and the export below
    // makes its own.
    EXPECT_EQ(form.readAll, 1);
    EXPECT_EQ(recorder.jobs().size(), 1u);
    emit form.btnAll->customContextMenuRequested({});
    EXPECT_EQ(form.readAll, 2);
    ASSERT_EQ(openedFiles().size(), 1);
    EXPECT_EQ(xlsx::Reader(openedFiles().last()).sheet(0).rowCount, 4); // the titles and the three sales
}

TEST_F(ReportFormTest, AReportSilentWhenEmptyPrintsOnlyRows)
{
    auto &form = open<SilentReport>();
    report::OutputRecorder recorder;
    // The end date stays empty, which under the open rule limits the list to that single day.
    form.dtAwal->setValue(QDate(2024, 4, 1)); // no sale that day
    press(Qt::Key_F3);
    click(u"btnSilent"_s);
    click(u"btnPrint"_s); // the other report prints its empty page
    // Two buttons were clicked and one job came out, the one from btnPrint. The silent report must
    // not explain itself with a message either.
    EXPECT_EQ(recorder.jobs().size(), 1u);
    EXPECT_TRUE(messageTexts().isEmpty());

    // This one day holds the sale A1, enough for the silent report to print.
    form.dtAwal->setValue(QDate(2024, 3, 1));
    press(Qt::Key_F3);
    click(u"btnSilent"_s);
    EXPECT_EQ(recorder.jobs().size(), 2u);
}

TEST_F(ReportFormTest, DesignBoxForSuperUsersAndATemplateFileReplacesTheLayout)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The template path is built from this folder, so the test writes its layout in a temporary
    // place. The user flag is set before the forms open too.
    fields().PathAplikasi = folder.path();
    dm().SuperUser = u"Y"_s;
    auto &form = open<SampleReport>();
    EXPECT_TRUE(form.gbDesign->isVisibleTo(&form));
    auto &list = open<ListOnlyReport>();
    EXPECT_FALSE(list.gbDesign->isVisibleTo(&list));
    EXPECT_EQ(form.layoutOf(form.report).name, u"QRepMasterPrint"_s); // no file: the built-in one
    EXPECT_EQ(form.layoutPath(form.report), folder.path() + u"/Report/QRepMasterPrint.rtm"_s);

    // The file gives its report another name than the built-in layout. Seeing that name on the
    // same open form shows that the template is looked up at the time of the call.
    report::saveLayoutText(form.layoutPath(form.report), u"report Pengganti\nband detail height=5\n"_s);
    EXPECT_EQ(form.layoutOf(form.report).name, u"Pengganti"_s);
}

TEST_F(ReportFormTest, TheMiddleButtonOnAPrintButtonOpensTheDesignerForSuperUsersOnly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    fields().PathAplikasi = folder.path();
    auto &form = open<SampleReport>();
    // Connected once, before the user flag changes, so the loop shows that the right to design is
    // judged at the click and not when the button is set up.
    output::designOnMiddleButton(form, form.btnPrint, form.report);
    for (const bool super : {false, true}) {
        dm().SuperUser = super ? u"Y"_s : u"N"_s;
        QString shown;
        // The answer is prepared before the click, since the dialog may run while the click is
        // handled. For an ordinary user none is prepared, and shown has to stay empty.
        if (super)
            answerDialog([&](QDialog &d) {
                shown = d.windowTitle();
                return int(QDialog::Rejected);
            });
        QTest::mouseClick(form.btnPrint, Qt::MiddleButton);
        settle();
        EXPECT_EQ(shown, super ? u"Design Report - QRepMasterPrint"_s : QString()) << super;
    }
}

} // namespace
