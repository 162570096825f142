#pragma once

// `output::ReportForm`: the one base of the report forms (sales, returns,
// profit, and every later report of wholesale, purchasing, inventory and
// the ledger). A member form gives its filters, its grids, its queries and
// its reports; the base gives the rest:
//
// - the period boxes "Periode" ... "s/d" and their rule (PeriodRule);
// - "Display" and F3: the `Pajak` lock, the period check, the busy cursor,
//   then the member's openResults(); a refused period closes the results;
// - title sorting and the incremental search of the result grids;
// - the print buttons (F7, F8, ...): the report in the preview with the
//   period caption of the last display as the layout's `:Periode`;
//   a right click on a print button exports that report's dataset to a
//   workbook (TZoralExport, all fields);
// - the layouts: each report's "Template" row written when the form opens
//   (app::SetupTable::registerTemplate); a file that row names replaces the
//   built-in layout, a missing file means the built-in one;
// - the "Design Report" box (one button per report), shown to super users.
//
// The pieces without widgets (conditions, period rule, tri-state clause,
// `Pajak` lock, captions) are free functions, so a report's statement is
// tested without a form.

#include "platform/ui/Form.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace db {
class Dataset;
class MemTable;
class Query;
}
namespace report {
class Data;
class Layout;
}
namespace ui {
class DateEdit;
struct Column;
class DbGrid;
class KeyBindings;
class LookupCombo;
}

namespace output {

// --- conditions ---------------------------------------------------------------

// The WHERE part a report adds to its statement: clauses that each start
// with " and ", naming values as `:Name`, and the values themselves, bound
// when the statement opens. User text never becomes statement text.
struct ReportConditions {
    QString sql;
    QVariantMap values;

    // Appends `clause` (" and ..." is added in front) with its values.
    ReportConditions &add(const QString &clause, const QVariantMap &clauseValues = {});
    // Two boxes over one column: the first alone gives `column like :<name>1`
    // (the user's own "%" a pattern), both give `column between :<name>1 and
    // :<name>2`, the second alone or neither gives nothing. Texts are trimmed.
    ReportConditions &likeOrBetween(const QString &column, const QString &name, const QString &first,
                                    const QString &second);
    // Two boxes over one column, compared exactly: both give `column between
    // :<name>1 and :<name>2`, the first alone `column = :<name>1`, the second
    // alone `column <= :<name>2` with `secondAloneIsUpTo`, else nothing.
    // Texts are trimmed.
    ReportConditions &equalOrBetween(const QString &column, const QString &name, const QString &first,
                                     const QString &second, bool secondAloneIsUpTo);
    // `column = :<name>` when the value is not empty.
    ReportConditions &equalIfGiven(const QString &column, const QString &name, const QString &value);
    // `column like :<name>` when the value is not empty (as typed, no wildcards added).
    ReportConditions &likeIfGiven(const QString &column, const QString &name, const QString &value);
    // `column IN (:<name>0, :<name>1, ...)` over the values; no value, no row.
    ReportConditions &oneOf(const QString &column, const QString &name, const QStringList &choices);
    // Appends another set (its value names must differ from ours).
    ReportConditions &append(const ReportConditions &other);

    // Binds every value to the query (whose text holds `sql`).
    void bindTo(db::Query &query) const;
    // Closes the query, gives it `sql` and the values, and opens it.
    void reopen(db::Query &query) const;
};

// --- the period ---------------------------------------------------------------

enum class PeriodRule {
    // Either box may be empty: the first alone is that one day, both are the
    // days between them (both included), the second alone or neither is no
    // condition.
    Open,
    // Both dates are needed and the second may not be before the first.
    Required,
};

// Why a period is refused under the rule; empty when it passes.
// Required: "Tgl Awal && Tgl Akhir harus diisi", "Tgl Awal <= Tgl Akhir".
QString periodRefusal(PeriodRule rule, const QDate &from, const QDate &to);

// The date condition of a period on `column` (a DATE or DATETIME column),
// values :TglAwal and :TglAkhir: under Open as described above, under
// Required always the range. Days compare whole: a DATETIME column of the
// last day is inside.
ReportConditions periodConditions(PeriodRule rule, const QString &column, const QDate &from, const QDate &to);

// The `Pajak` lock: with the switch "Y", a period reaching into a year
// before kPajakFirstYear is refused (the years not yet posted and approved).
// With `emptyIsEarly` an empty date counts as such a year, so under the
// lock both dates must be filled.
inline constexpr int kPajakFirstYear = 2023;
bool pajakLocked(const QString &pajakSwitch, const QDate &from, const QDate &to, bool emptyIsEarly = false);

// A long report's rows (a year of documents): the statement (its values
// bound) runs on a session of its own while a progress dialog titled `title`
// over `parent` shows a busy bar and "Batal". The rows, or nullptr when the
// user stopped it (the statement is ended on the server and nothing was
// read). Until the dialog shows, keys and clicks wait as for a read on this
// thread.
std::shared_ptr<db::MemTable> readWithProgress(QWidget *parent, const QString &title, db::Query &statement);
// The same, `into` taking the rows over as the server sent them (a long
// result converts only what is read of it); false, `into` unchanged, when
// the user stopped it.
bool readWithProgress(QWidget *parent, const QString &title, db::Query &statement, db::Query &into);

// "Periode : 01 Jan 2026 s/d 31 Jan 2026" (dates "dd mmm yyyy"); empty
// without both dates.
QString periodCaption(const QDate &from, const QDate &to);

// "Periode    01-Jan-2026 S/D 31-Jan-2026" (dates "dd-mmm-yyyy"), the sales
// reports' caption; the end is left out when it is empty, all of it without
// a start.
QString periodRangeCaption(const QDate &from, const QDate &to);

// Adds the divisions of this branch (the rows of the shared tm_cabang of
// this database that split by division), in their order, to a report's box.
void addBranchDivisions(QComboBox *box);

// The sales kinds of the settings (group "JnsPenjualan"): a kind's items are
// those whose code starts with the kind's code, as many characters of it as
// the kind says.
class SalesKinds {
public:
    // Fills `box` with the kinds (an empty choice first); it and `label`
    // show where the main settings ask for sales kinds.
    void fill(QLabel *label, ui::LookupCombo *box);
    // How many characters of an item code the kind compares (0: none).
    int length(const QString &kind) const { return m_lengths.value(kind); }
    // `LEFT(<itemColumn>, :JenisLen) = :JenisKode` for a kind that compares
    // some characters; nothing else.
    static void addCondition(ReportConditions &conditions, const QString &itemColumn, const QString &kind,
                             int length);

private:
    QHash<QString, int> m_lengths;
};

// --- tri-state boxes ------------------------------------------------------------

// A box of three states (unchecked, checked, grey) that starts as given.
QCheckBox *triStateBox(QWidget *parent, const QString &caption, const QString &objectName,
                       Qt::CheckState start = Qt::Unchecked);
// The clause of a three-state box: checked gives `whenChecked`, unchecked
// `whenUnchecked`, grey nothing (an empty text).
QString triStateClause(Qt::CheckState state, const QString &whenChecked, const QString &whenUnchecked);

// --- a master grid over the lines of its current row -----------------------------

// The lines under a master grid: a list of documents (or a summary) and,
// below it, the lines of the row the master grid stands on. Whenever the
// master grid comes to another row, the lines' statement is read again with
// its own values and the row's key values bound; while the master is closed
// the lines are closed too. The prints take the master rows as "main" and
// every row's lines as "lines".
//
// A member of the form declared after its queries, so that it lets the grids
// go before the queries end:
//
//     db::Query QMaster, QDetail;
//     mutable db::Query QAllLines;
//     output::MasterDetail m_lines{QMaster, QDetail};
//
//     m_lines.follow(dbgMaster, dbgDetail, [this] { return lineStatement(m_shown); }, {u"NoJual"_s});
//     m_lines.printAll(QAllLines, [this] { return allLinesStatement(m_shown); });
class MasterDetail {
public:
    // A value of the lines' statement taken from the master's current row:
    // `:name` gets its field `field`, an empty text when there is no row.
    // A single text is both the name and the field.
    struct Key {
        Key(const QString &nameAndField) : name(nameAndField), field(nameAndField) {}
        Key(const QString &name, const QString &field) : name(name), field(field) {}
        QString name;
        QString field;
    };

    MasterDetail(db::Query &master, db::Query &detail);
    ~MasterDetail();
    MasterDetail(const MasterDetail &) = delete;
    MasterDetail &operator=(const MasterDetail &) = delete;

    // The grids over the master and the lines (their datasets already set):
    // coming to a row of `masterGrid` reads its lines. `statement` gives the
    // lines of one master row (called at each read); `keys` are the values
    // that name the row in it.
    void follow(ui::DbGrid *masterGrid, ui::DbGrid *detailGrid, std::function<ReportConditions()> statement,
                std::vector<Key> keys);
    // The lines of every master row for the prints, read into `into` when a
    // print asks for them (setPipelines).
    void printAll(db::Query &into, std::function<ReportConditions()> statement);

    // Reads the lines of the master's current row.
    void openDetail();
    // Closes the master and its lines (a refused period).
    void close();
    // "main" the master rows; with `withLines` also "lines", every row's
    // lines read afresh.
    void setPipelines(report::Data &data, bool withLines) const;

    db::Query &master() const { return m_master; }
    // The statement of one row's lines, the keys left to bind.
    ReportConditions lineStatement() const { return m_statement(); }
    // The names the keys are bound under.
    QStringList keyNames() const;

private:
    db::Query &m_master;
    db::Query &m_detail;
    ui::DbGrid *m_masterGrid = nullptr;
    ui::DbGrid *m_detailGrid = nullptr;
    QMetaObject::Connection m_followed;
    std::function<ReportConditions()> m_statement;
    std::vector<Key> m_keys;
    db::Query *m_allLines = nullptr;
    std::function<ReportConditions()> m_allStatement;
};

// --- the form -------------------------------------------------------------------

// What a report is made of, in whichever window it shows: the period boxes,
// "Display", the print buttons and their reports, the design box, the
// branding panel. `ReportForm` is it in an MDI window, `ReportDialog` in a
// modal dialog (a list the menu or another form shows modally).
class ReportFrame {
public:
    // One printed report of the form.
    struct Report {
        // The "Template" row written when the form opens; 0 for none (the
        // report prints on its built-in layout only).
        int templateId = 0;
        // The row's subgroup ("LapPenjRetailSummary").
        QString subgroup;
        // The built-in layout, whose name is also the file's base name
        // ("LapPenjualanRetailSummary" for "LapPenjualanRetailSummary.rtm").
        QString layout;
        // What a right click on its print button exports; null: no export.
        db::Dataset *exportData = nullptr;
        // The layout's `:Periode` gets the period caption of the last display.
        bool withPeriod = true;
        // Without a "Template" row: the file `Report/<layout>.rtm` in the
        // folder of the program file replaces the built-in layout when it
        // is there (and "Design" saves there).
        bool programReportFolder = false;
        // A member's own export for the right click (a master-detail
        // workbook), used instead of exportData.
        std::function<void()> exporter{};
        // The print and the right click display first, so that each builds
        // the report afresh (a statement printed from the work tables it
        // fills); the right click passes the `Pajak` lock.
        bool displayOnPrint = false;
        // A print of no rows (exportData empty) shows nothing and says
        // nothing.
        bool silentWhenEmpty = false;
        // Prints, exports and designs the rows the member holds whether a
        // display made them or not (a card its caller fills and shows).
        bool withoutDisplay = false;
        // Where the grid shows the rows a page at a time: reads every row
        // of the display into the report's own dataset, run before each
        // print, design and export (after the display).
        std::function<void()> readAll{};
        // The grid that shows what exportData holds (the same rows in
        // another dataset): the workbook takes its visible columns and
        // their titles. Null: the form's grid over exportData, if any.
        const ui::DbGrid *shownIn = nullptr;
    };

    virtual ~ReportFrame();
    ReportFrame(const ReportFrame &) = delete;
    ReportFrame &operator=(const ReportFrame &) = delete;

    // "Display" / F3: the `Pajak` lock (when set), the period rule, then the
    // member's queries under the busy cursor. The period is remembered for
    // the prints.
    void btnDisplayClick();
    void btnCloseClick();
    // The report in the preview (the member's data, the period caption);
    // nothing is printed before a display.
    void printReport(int report);
    // The report's dataset into a workbook (after a display).
    void exportReport(int report);
    // The layout editor of the report, on the data shown (super users).
    void designReport(int report);

    // The layout a report prints on now: the file of its "Template" row in
    // the program's folder when there is one, else the built-in layout.
    report::Layout layoutOf(int report) const;
    // The path "Design" saves to.
    QString layoutPath(int report) const;

    bool isDisplayed() const { return m_displayed; }
    QDate shownFrom() const { return m_shownFrom; }
    QDate shownTo() const { return m_shownTo; }
    const std::vector<Report> &reports() const { return m_reports; }

    ui::DateEdit *dtAwal;
    ui::DateEdit *dtAkhir;
    QPushButton *btnDisplay;
    QLabel *lblSd; // "s/d" between the dates
    QPushButton *btnClose;
    QGroupBox *gbDesign;
    // The company branding (app::TFUtama::BrandChildForm, BrandReportForm):
    // the panel round the filters takes the company's colour, the picture
    // at its top right the company's logo, drawn at most kLogoHeight high.
    QWidget *Panel1;
    QLabel *Logo;
    static constexpr int kLogoHeight = 60;

protected:
    // The parts made on `window`, whose keys they bind; `close` closes the
    // window ("Close").
    ReportFrame(QWidget &window, ui::KeyBindings &keys, PeriodRule rule, std::function<void()> close);

    // --- configuration, in the member's constructor ---------------------------

    // Adds a report and writes its "Template" row; returns its index.
    int addReport(const Report &report);
    // A print button of a report; a right click exports it. The F-key of the
    // caption ("F7 - &Summary") presses it.
    QPushButton *addPrintButton(const QString &caption, const QString &objectName, int report);
    // The two prints of a summary-and-detail report: "F7 - &Summary"
    // (btnSummary) and "F8 - De&tail" (btnDetail), or the captions given,
    // then their design buttons "1" and "2"; returns the two print buttons.
    std::pair<QPushButton *, QPushButton *> addSummaryDetailButtons(
        int summary, int detail, const QString &summaryCaption = QStringLiteral("F7 - &Summary"),
        const QString &detailCaption = QStringLiteral("F8 - De&tail"));
    // A button of the bar after the print buttons that is no print (a
    // report's "Excel" of the grid); its click runs under the guard.
    QPushButton *addButton(const QString &caption, const QString &objectName, std::function<void()> click);
    // A result grid of the form, named `objectName`, over `rows` with its
    // columns.
    ui::DbGrid *addGrid(const QString &objectName, db::Dataset *rows, std::vector<ui::Column> columns);
    // A button of the "Design Report" box.
    QPushButton *addDesignButton(const QString &caption, const QString &objectName, int report);
    // Switches the `Pajak` lock on, with the refusal the form shows; with
    // `emptyIsEarly` an empty date is refused under the lock too.
    void setPajakLock(const QString &message, bool emptyIsEarly = false);
    // Title clicks sort the grid (its query reopened), the box searches the
    // sorted column; `field` is the first sort column.
    void makeSortable(ui::DbGrid *grid, QLineEdit *searchBox, const QString &field);
    // The work date of the session (today when none): where the periods start.
    static QDate workDate();
    // A filter entry of the form, `characters` wide.
    QLineEdit *addEntry(const QString &objectName, int characters);
    // The report has no period: its boxes are hidden.
    void withoutPeriod();
    // The buttons as the lists and cards caption them: "Display" (no Alt
    // key) and "F10 - &Keluar" (object name btnKeluar) for "Close"; gives
    // the close button.
    QPushButton *keluarButtons();
    // The period boxes under the object names the form knows them by
    // ("dbTgl1"/"dbTgl2", "dtStart"/"dtEnd").
    void namePeriodBoxes(const QString &from, const QString &to);
    // Lays the form out: the filters (the member places the period row,
    // `{dtAwal, lblSd, dtAkhir}`, where it wants it) beside the design box,
    // the buttons, then the grids, the last one stretching.
    void finishLayout(QLayout *filters, const std::vector<QWidget *> &grids);
    // For openResults() of a long report: runs the statement (its values
    // bound) on a session of its own under a progress dialog with "Batal",
    // and loads its rows into `into`. A stopped run leaves `into` and the
    // display (its period included) as they were and answers false.
    bool readResults(db::Query &statement, db::MemTable &into);
    // The same, the rows kept in `into` as the server sent them: a cell is
    // converted when it is read (a grid reads the rows on screen), so a
    // long list that is shown, not edited, is not copied row by row.
    bool readResults(db::Query &statement, db::Query &into);
    // For openResults() that refused its input (and said why): the display
    // ends with nothing shown, and a print waits for the next display.
    void refuseResults() { m_refused = true; }
    // For openResults() of a long report that reads its first rows on their
    // own and has put them in `grid`: the grid is painted at once, before
    // the member reads the whole report (behind a progress dialog), so the
    // user reads while the rest comes. The member then shows the whole
    // report, or, stopped, the rows shown before and calls stopResults().
    void showFirstRows(ui::DbGrid *grid);
    // For openResults() stopped by the user: what was shown before stays,
    // with its period (readResults() says so itself).
    void stopResults() { m_stopped = true; }
    // Told by showFirstRows() once the first rows are painted.
    virtual void firstRowsPainted() {}

    // --- what the member gives ------------------------------------------------

    // Opens the member's result queries (the period is already checked).
    virtual void openResults() = 0;
    // Closes them when a period is refused; by default the master grid and
    // its lines of showMasterDetail().
    virtual void closeResults();
    // Sets the report's pipelines and own parameters; the base sets
    // `:Periode` and the print time after it, and before it the company
    // heading of the main window (`NamaPerusahaan`, `AlamatPerusahaan`,
    // `KotaPerusahaan`, `TeleponPerusahaan`) unless KeepHeader. By default
    // the master rows of showMasterDetail() as "main", and every row's lines
    // as "lines" to the reports that print them; nothing without one.
    virtual void fillReportData(int report, report::Data &data) const;
    // The caption of the period in the prints; periodCaption() by default,
    // periodRangeCaption() after captionRanges().
    virtual QString periodText(const QDate &from, const QDate &to) const;
    // The prints caption the period as the sales reports do
    // ("Periode    01-Jan-2026 S/D 31-Jan-2026").
    void captionRanges() { m_rangeCaption = true; }
    // The report a print button's report stands for now (a member that
    // swaps layouts by the grid's order).
    virtual int reportToPrint(int report) const { return report; }

    PeriodRule periodRule() const { return m_rule; }

    // The member heads its prints with a company of its own (its
    // fillReportData sets the heading's parameters): the main window's
    // company is left out.
    bool KeepHeader = false;

    // The right click's workbook of the displayed master rows, each followed
    // by its lines: `lines` selects the lines of every master row, matched on
    // `keys`. Nothing before a display.
    void exportMasterDetail(db::Dataset &master, const ReportConditions &lines, const QStringList &keys) const;
    // The same for a master grid and its lines: each row's lines by the
    // statement of one row, its keys named as the master's fields.
    void exportMasterDetail(const MasterDetail &lines) const;
    // The form's master grid over its lines (a member of the form): the
    // base closes them with the results and prints them, the lines to the
    // reports of `withLines` (MasterDetail::setPipelines).
    void showMasterDetail(MasterDetail &lines, std::vector<int> withLines);
    // A pop-up item of a result grid ("Transfer To Excel") that runs
    // `exporter` under the guard once a display was made (nothing before).
    void addGridExport(ui::DbGrid *grid, const QString &caption, const QString &objectName,
                       std::function<void()> exporter);
    // The workbook of a dataset's rows (the right click's export): the
    // columns `shown` shows, under the titles it gives them, where it has
    // columns; else all fields under their names.
    static void exportRows(db::Dataset &rows, const ui::DbGrid *shown = nullptr);

private:
    void fillData(int report, report::Data &data) const;
    // Display with or without the `Pajak` lock.
    void display(bool pajakLock);

    QWidget &m_window;
    ui::KeyBindings &m_keys;
    std::function<void()> m_close;
    PeriodRule m_rule;
    QString m_pajakMessage;
    bool m_pajakEmptyIsEarly = false;
    bool m_rangeCaption = false;
    std::vector<Report> m_reports;
    std::vector<QPushButton *> m_printButtons;
    QHBoxLayout *m_buttonBar = nullptr;
    std::vector<QPushButton *> m_designButtons;
    std::vector<QWidget *> m_grids; // as finishLayout() placed them
    MasterDetail *m_masterDetail = nullptr;
    std::vector<int> m_linesReports; // the reports that print its lines
    bool m_displayed = false;
    bool m_stopped = false; // openResults() was stopped by the user
    bool m_refused = false; // openResults() refused its input
    QDate m_shownFrom;
    QDate m_shownTo;
};

// A report in an MDI window that opens maximised; "Close" closes it.
class ReportForm : public ui::MdiForm, public ReportFrame {
    Q_OBJECT
public:
    ReportForm(QWidget *parent, const QString &objectName, const QString &caption, PeriodRule rule);
    ~ReportForm() override;

signals:
    // A long report showed its first rows and reads the rest (showFirstRows).
    void firstRowsShown();

protected:
    void firstRowsPainted() override { emit firstRowsShown(); }
};

// A report in a modal dialog; "Close" rejects it.
class ReportDialog : public ui::ModalForm, public ReportFrame {
    Q_OBJECT
public:
    ReportDialog(QWidget *parent, const QString &objectName, const QString &caption, PeriodRule rule);
    ~ReportDialog() override;
};

} // namespace output
