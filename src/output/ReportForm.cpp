/*
 * Carries what report windows have in common: a period, filters, a button bar and grids, and on
 * top of them display, print, export and layout design. ReportConditions and the period functions
 * gather SQL fragments with their bound values, which become the statements that fill the grids.
 * ReportFrame holds the shared state: a display that succeeds sets m_displayed and the shown
 * dates, and print, export and design go by these. ReportForm and ReportDialog put the same frame
 * on an MDI window and a modal one. MasterDetail reopens the lines whenever the master's current
 * record changes. A form registers its reports first, as buttons take the returned indexes, and
 * calls finishLayout last.
 */
#include "output/ReportForm.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "output/ZoralExport.h"
#include "platform/db/CancellableRead.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Progress.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QProgressDialog>
#include <QTableView>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace output {

// --- conditions ---------------------------------------------------------------

ReportConditions &ReportConditions::add(const QString &clause, const QVariantMap &clauseValues)
{
    // Clauses are joined with a leading "and", so the text in front must already end in a
    // condition, and an empty clause would leave a dangling "and".
    sql += u" and "_s + clause;
    // Values are kept by name: a second clause that uses the same name replaces the first one's
    // value, and both clauses then read the new one.
    for (auto it = clauseValues.cbegin(); it != clauseValues.cend(); ++it)
        values.insert(it.key(), it.value());
    return *this;
}

// The first text alone gives a "like", both give a "between", and the second alone is ignored.
// With the name Kode, "A" and "C" become "between :Kode1 and :Kode2". No wildcard is added, so a
// "like" matches a part of a text when the user typed the wildcard.
ReportConditions &ReportConditions::likeOrBetween(const QString &column, const QString &name, const QString &first,
                                                  const QString &second)
{
    const QString a = first.trimmed();
    const QString b = second.trimmed();
    if (a.isEmpty())
        return *this;
    const QString n1 = name + u'1';
    if (b.isEmpty())
        return add(column + u" like :"_s + n1, {{n1, a}});
    const QString n2 = name + u'2';
    return add(column + u" between :"_s + n1 + u" and :"_s + n2, {{n1, a}, {n2, b}});
}

// Unlike likeOrBetween, a single first value must match exactly. A second value alone means "up
// to" when secondAloneIsUpTo is set, and no condition otherwise; it is still bound under the name
// ending in 2.
ReportConditions &ReportConditions::equalOrBetween(const QString &column, const QString &name, const QString &first,
                                                   const QString &second, bool secondAloneIsUpTo)
{
    const QString a = first.trimmed();
    const QString b = second.trimmed();
    const QString n1 = name + u'1';
    const QString n2 = name + u'2';
    if (!a.isEmpty() && !b.isEmpty())
        return add(column + u" between :"_s + n1 + u" and :"_s + n2, {{n1, a}, {n2, b}});
    if (!a.isEmpty())
        return add(column + u" = :"_s + n1, {{n1, a}});
    if (!b.isEmpty() && secondAloneIsUpTo)
        return add(column + u" <= :"_s + n2, {{n2, b}});
    return *this;
}

ReportConditions &ReportConditions::equalIfGiven(const QString &column, const QString &name, const QString &value)
{
    // The value is not trimmed here, so one of blanks counts as given and is compared as it
    // stands.
    if (value.isEmpty())
        return *this;
    return add(column + u" = :"_s + name, {{name, value}});
}

ReportConditions &ReportConditions::likeIfGiven(const QString &column, const QString &name, const QString &value)
{
    if (value.isEmpty())
        return *this;
    return add(column + u" like :"_s + name, {{name, value}});
}

// Gives every choice its own parameter: name Cab with two choices becomes "IN (:Cab0, :Cab1)". The
// numbered names can meet those of likeOrBetween and equalOrBetween, which end in 1 and 2, so one
// statement must not use the same name for both.
ReportConditions &ReportConditions::oneOf(const QString &column, const QString &name, const QStringList &choices)
{
    // With nothing chosen no row may match. Leaving the condition out would show all rows instead.
    if (choices.isEmpty())
        return add(u"FALSE"_s);
    QStringList names;
    QVariantMap choiceValues;
    for (int i = 0; i < choices.size(); ++i) {
        names << u':' + name + QString::number(i);
        choiceValues.insert(name + QString::number(i), choices[i]);
    }
    return add(column + u" IN ("_s + names.join(u", "_s) + u')', choiceValues);
}

ReportConditions &ReportConditions::append(const ReportConditions &other)
{
    // No separator is put between the two texts: it relies on the other's text starting with its
    // own " and ", as add leaves it.
    sql += other.sql;
    for (auto it = other.values.cbegin(); it != other.values.cend(); ++it)
        values.insert(it.key(), it.value());
    return *this;
}

void ReportConditions::bindTo(db::Query &query) const
{
    query.bind(values);
}

// Here sql must be a whole statement, not a mere run of conditions. The query is closed before its
// text changes, and the values are bound once the new text with its parameters is in place.
void ReportConditions::reopen(db::Query &query) const
{
    query.close();
    query.setSql(sql);
    bindTo(query);
    query.open();
}

// --- the period ---------------------------------------------------------------

QString periodRefusal(PeriodRule rule, const QDate &from, const QDate &to)
{
    // An open period accepts missing dates and even reversed ones; periodConditions then yields a
    // range that no row can meet.
    if (rule == PeriodRule::Open)
        return {};
    if (!from.isValid() || !to.isValid())
        return u"Tgl Awal && Tgl Akhir harus diisi"_s;
    if (to < from)
        return u"Tgl Awal <= Tgl Akhir"_s;
    return {};
}

// The end is written as "before the next day", so rows with a time on the last day still count: 1
// to 31 March becomes ">= 1 March and < 1 April", which takes in 31 March 17:00. The result is a
// fragment to append to a statement, not a statement.
ReportConditions periodConditions(PeriodRule rule, const QString &column, const QDate &from, const QDate &to)
{
    ReportConditions c;
    const bool hasFrom = from.isValid();
    const bool hasTo = to.isValid();
    if (rule == PeriodRule::Open && hasFrom && !hasTo) {
        // One day: the whole of it, whether the column holds a time or not.
        c.add(column + u" >= :TglAwal and "_s + column + u" < :TglAwalEnd"_s,
              {{u"TglAwal"_s, from}, {u"TglAwalEnd"_s, from.addDays(1)}});
        return c;
    }
    // An open period with just the second date comes here too and adds no condition at all.
    if (!hasFrom || !hasTo)
        return c;
    c.add(column + u" >= :TglAwal and "_s + column + u" < :TglAkhirEnd"_s,
          {{u"TglAwal"_s, from}, {u"TglAkhirEnd"_s, to.addDays(1)}});
    return c;
}

// Tells whether the period reaches back before kPajakFirstYear while the switch is on. Years alone
// are compared, and one early date of the two is enough.
bool pajakLocked(const QString &pajakSwitch, const QDate &from, const QDate &to, bool emptyIsEarly)
{
    if (!app::isOn(pajakSwitch))
        return false;
    if (emptyIsEarly && (!from.isValid() || !to.isValid()))
        return true;
    // The validity tests matter because an invalid date has the year 0 and would otherwise count
    // as early.
    return (from.isValid() && from.year() < kPajakFirstYear) || (to.isValid() && to.year() < kPajakFirstYear);
}

namespace {

// The wait of a read behind a progress dialog: a busy bar, as a single
// statement has no measure.
std::function<bool()> progressWait(ui::Progress &progress)
{
    progress.dialog()->setRange(0, 0);
    return [step = progress.step()] { return step(0, 0); };
}

} // namespace

// The read gets the connection's parameters and the expanded text, not the query itself, so the
// statement's values must be bound before the call. A null result means the read was stopped.
std::shared_ptr<db::MemTable> readWithProgress(QWidget *parent, const QString &title, db::Query &statement)
{
    ui::Progress progress(parent, title);
    return db::readCancellable(statement.connection().params(), statement.expandedSql(), progressWait(progress));
}

bool readWithProgress(QWidget *parent, const QString &title, db::Query &statement, db::Query &into)
{
    ui::Progress progress(parent, title);
    return db::readCancellable(statement.connection().params(), statement.expandedSql(), progressWait(progress), into);
}

QString periodCaption(const QDate &from, const QDate &to)
{
    // Both dates are needed here, while periodRangeCaption makes do with the first.
    if (!from.isValid() || !to.isValid())
        return {};
    return u"Periode : "_s + report::formatValue(from, u"dd mmm yyyy"_s) + u" s/d "_s
           + report::formatValue(to, u"dd mmm yyyy"_s);
}

void addBranchDivisions(QComboBox *box)
{
    // Rows are limited to those that name the database in use, and come in the order set by
    // UrutDivisi. The box is not cleared first, so entries it already has stay in front, and a
    // second call would add the divisions again.
    db::Query q(app::Dmodul->dbMydac,
                u"SELECT Cabang FROM %1 WHERE PecahDivisi = 'Ya' AND DatabaseName = DATABASE() ORDER BY UrutDivisi"_s
                    .arg(app::Dmodul->sharedTable(u"tm_cabang"_s)));
    q.open();
    for (q.first(); !q.eof(); q.next())
        box->addItem(q.field(0).asString());
}

// Fills the box and notes for each kind how many leading characters of an item code identify it.
// The box is filled even when the setting hides it.
void SalesKinds::fill(QLabel *label, ui::LookupCombo *box)
{
    std::vector<std::pair<QVariant, QString>> kinds;
    for (const app::SetupTable::Row &kind : app::SetupTable(app::Dmodul->dbMydac).groupRows(u"JnsPenjualan"_s)) {
        kinds.emplace_back(kind.text, kind.subgroup);
        m_lengths.insert(kind.text, int(kind.number.toDouble()));
    }
    box->fill(kinds, true);
    const bool shown = app::isOn(app::mainFields().ShowJenisPenjualan);
    label->setVisible(shown);
    box->setVisible(shown);
}

// Compares the start of the item code with the kind: kind "AB" with length 2 keeps the items whose
// first two characters are AB. A kind longer than its length can never match, and a length of 0 or
// less drops the condition, so all kinds show.
void SalesKinds::addCondition(ReportConditions &conditions, const QString &itemColumn, const QString &kind, int length)
{
    if (!kind.isEmpty() && length > 0)
        conditions.add(u"LEFT("_s + itemColumn + u", :JenisLen) = :JenisKode"_s,
                       {{u"JenisLen"_s, length}, {u"JenisKode"_s, kind}});
}

QString periodRangeCaption(const QDate &from, const QDate &to)
{
    if (!from.isValid())
        return {};
    QString text = u"Periode    "_s + report::formatValue(from, u"dd-mmm-yyyy"_s);
    if (to.isValid())
        text += u" S/D "_s + report::formatValue(to, u"dd-mmm-yyyy"_s);
    return text;
}

// --- tri-state boxes ------------------------------------------------------------

QCheckBox *triStateBox(QWidget *parent, const QString &caption, const QString &objectName, Qt::CheckState start)
{
    auto *box = ui::make<QCheckBox>(parent, objectName);
    box->setText(caption);
    box->setTristate(true);
    box->setCheckState(start);
    return box;
}

// The middle state yields an empty text, meaning no restriction. Callers must test for it before
// ReportConditions::add, which would put an "and" with nothing behind it.
QString triStateClause(Qt::CheckState state, const QString &whenChecked, const QString &whenUnchecked)
{
    switch (state) {
    case Qt::Checked:
        return whenChecked;
    case Qt::Unchecked:
        return whenUnchecked;
    case Qt::PartiallyChecked:
        break;
    }
    return {};
}

// --- the form -------------------------------------------------------------------

namespace {

// The company's logo, scaled to fit its height and keeping its proportions;
// it takes no room without a picture.
class LogoPicture : public QLabel {
public:
    using QLabel::QLabel;
    // Limits the height to kLogoHeight and derives the width from the proportions: with a limit of
    // 50, a picture of 300 by 100 asks for 150 by 50. A lower picture keeps its own size. The test
    // for height 0 also guards the division.
    QSize sizeHint() const override
    {
        const QPixmap picture = pixmap();
        if (picture.isNull() || picture.height() == 0)
            return {0, 0};
        const int height = std::min(picture.height(), ReportFrame::kLogoHeight);
        return {picture.width() * height / picture.height(), height};
    }
    // The same size as minimum keeps the layout from squeezing the logo when the window gets
    // narrow.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QPixmap picture = pixmap();
        if (picture.isNull())
            return;
        // Scaled to the room really given, which can differ from the hint, and drawn against the
        // right edge.
        const QPixmap scaled = picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter(this).drawPixmap(width() - scaled.width(), 0, scaled);
    }
};

// `Report` in the folder of the program file.
QString programReportFolder()
{
    const QString base = app::programFolder();
    return base + u"/Report"_s;
}

using app::isSuperUser;

// The hourglass while a display runs, and the normal cursor again however it ends.
class BusyCursor {
public:
    // Qt stacks override cursors, so every set needs exactly one restore. That is why the class
    // cannot be copied: a copy would restore once too often.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

// Makes the widgets without placing them; finishLayout does that once the form has added its own.
// The close function is passed in because the two kinds of window end differently.
ReportFrame::ReportFrame(QWidget &window, ui::KeyBindings &keys, PeriodRule rule, std::function<void()> close)
    : m_window(window), m_keys(keys), m_close(std::move(close)), m_rule(rule)
{
    dtAwal = ui::make<ui::DateEdit>(&window, u"dtAwal"_s);
    dtAkhir = ui::make<ui::DateEdit>(&window, u"dtAkhir"_s);
    lblSd = new QLabel(u"s/d"_s, &window);
    btnDisplay = ui::button(&window, u"&Display"_s, u"btnDisplay"_s, [this] { btnDisplayClick(); });
    btnClose = ui::button(&window, u"F10 - Cl&ose"_s, u"btnClose"_s, [this] { btnCloseClick(); });
    keys.bind(Qt::Key_F3, btnDisplay);

    Panel1 = ui::make<QWidget>(&window, u"Panel1"_s);
    Logo = new LogoPicture(Panel1);
    Logo->setObjectName(u"Logo"_s);

    auto *designRow = new QHBoxLayout;
    gbDesign = ui::group(&window, u"Design Report"_s, designRow);
    gbDesign->setObjectName(u"gbDesign"_s);
    gbDesign->setVisible(false); // shown with its first button, to super users
}

ReportFrame::~ReportFrame() = default;

// The window base has to be built before the frame, since the frame's constructor gets the window
// and its key bindings and creates child widgets at once.
ReportForm::ReportForm(QWidget *parent, const QString &objectName, const QString &caption, PeriodRule rule)
    : ui::MdiForm(parent), ReportFrame(*this, keys(), rule, [this] { closeForm(); })
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setOpenMaximized(true);
}

ReportForm::~ReportForm() = default;

// Closing goes through reject, so a caller that looks at the dialog's result sees it as cancelled.
ReportDialog::ReportDialog(QWidget *parent, const QString &objectName, const QString &caption, PeriodRule rule)
    : ui::ModalForm(parent), ReportFrame(*this, keys(), rule, [this] { reject(); })
{
    setObjectName(objectName);
    setWindowTitle(caption);
}

ReportDialog::~ReportDialog() = default;

// Returns the report's index, which the print and design buttons, fillData and showMasterDetail's
// list use to name it. A report with a template id is also registered in the setup table, under
// its layout's file name.
int ReportFrame::addReport(const Report &report)
{
    if (report.templateId != 0 && app::Dmodul)
        app::SetupTable(app::Dmodul->dbMydac)
            .registerTemplate(report.templateId, report.subgroup, report.layout + u".rtm"_s);
    m_reports.push_back(report);
    return int(m_reports.size()) - 1;
}

// Collects the button for the bar but does not place it, so it has to be added before
// finishLayout, which builds the bar from this list in order.
QPushButton *ReportFrame::addButton(const QString &caption, const QString &objectName, std::function<void()> click)
{
    auto *b = ui::button(&m_window, caption, objectName, std::move(click));
    m_printButtons.push_back(b);
    return b;
}

// A click prints and a right click exports. Both ask reportToPrint at that moment, so the report
// can depend on what the form holds then, not on what it held when the button was made.
QPushButton *ReportFrame::addPrintButton(const QString &caption, const QString &objectName, int report)
{
    auto *b = ui::button(&m_window, caption, objectName, [this, report] { printReport(reportToPrint(report)); });
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(b, &QWidget::customContextMenuRequested, &m_window,
            [this, report] { ui::runGuarded([this, report] { exportReport(reportToPrint(report)); }); });
    m_printButtons.push_back(b);
    // A print added once the form is laid out (a member of a member) joins the bar before "Close".
    if (m_buttonBar)
        m_buttonBar->insertWidget(m_buttonBar->indexOf(btnClose), b);
    return b;
}

ui::DbGrid *ReportFrame::addGrid(const QString &objectName, db::Dataset *rows, std::vector<ui::Column> columns)
{
    auto *grid = ui::make<ui::DbGrid>(&m_window, objectName);
    grid->setDataset(rows);
    grid->setColumns(std::move(columns));
    return grid;
}

// The object names are fixed, so a form can have one such pair without doubling them. Each report
// also gets its design button, "1" for the summary and "2" for the detail.
std::pair<QPushButton *, QPushButton *> ReportFrame::addSummaryDetailButtons(int summary, int detail,
                                                                            const QString &summaryCaption,
                                                                            const QString &detailCaption)
{
    QPushButton *summaryButton = addPrintButton(summaryCaption, u"btnSummary"_s, summary);
    QPushButton *detailButton = addPrintButton(detailCaption, u"btnDetail"_s, detail);
    addDesignButton(u"1"_s, u"btnDesign1"_s, summary);
    addDesignButton(u"2"_s, u"btnDesign2"_s, detail);
    return {summaryButton, detailButton};
}

QPushButton *ReportFrame::addDesignButton(const QString &caption, const QString &objectName, int report)
{
    // Goes straight to the given report, without the detour through reportToPrint that the print
    // buttons take.
    auto *b = ui::button(gbDesign, caption, objectName, [this, report] { designReport(report); });
    gbDesign->layout()->addWidget(b);
    gbDesign->setVisible(isSuperUser());
    m_designButtons.push_back(b);
    return b;
}

// An empty message leaves the lock off, as display tests the message before it looks at the
// period.
void ReportFrame::setPajakLock(const QString &message, bool emptyIsEarly)
{
    m_pajakMessage = message;
    m_pajakEmptyIsEarly = emptyIsEarly;
}

void ReportFrame::makeSortable(ui::DbGrid *grid, QLineEdit *searchBox, const QString &field)
{
    grid->setTitleSorting(true);
    if (searchBox)
        grid->setSearchBox(searchBox);
    grid->setSortState(field, false);
    QObject::connect(grid, &ui::DbGrid::failed, &m_window, [](const QString &message) { ui::Dialogs::error(message); });
}

// Call once, after the filters, buttons and grids exist: it places them all, fixes the tab order
// by what it finds, and then binds the buttons' keys.
void ReportFrame::finishLayout(QLayout *filters, const std::vector<QWidget *> &grids)
{
    // The filters keep the window's colour when the panel takes the company's.
    auto *filterArea = new QWidget(Panel1);
    QPalette plain = filterArea->palette();
    // Setting the colour to its own value looks idle, but it marks the role as set on this widget,
    // so a later change of the panel's palette no longer passes down to it.
    plain.setColor(QPalette::Window, plain.color(QPalette::Window));
    filterArea->setPalette(plain);
    // Without this the area would not paint its own background, and the panel's colour would show
    // through.
    filterArea->setAutoFillBackground(true);
    auto *filterRow = new QHBoxLayout(filterArea);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->addLayout(filters);
    filterRow->addWidget(gbDesign, 0, Qt::AlignTop);
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(3, 3, 3, 3);
    top->addWidget(filterArea);
    top->addStretch(1);
    top->addWidget(Logo, 0, Qt::AlignTop | Qt::AlignRight);

    auto *bar = new QHBoxLayout;
    bar->addWidget(btnDisplay);
    for (QPushButton *b : m_printButtons)
        bar->addWidget(b);
    bar->addWidget(btnClose);
    bar->addStretch(1);
    m_buttonBar = bar;

    m_grids = grids;
    auto *layout = new QVBoxLayout(&m_window);
    layout->addWidget(Panel1);
    layout->addLayout(bar);
    // The last grid gets twice the stretch of the others: with two grids, the spare height goes
    // one third to the upper and two thirds to the lower.
    for (size_t i = 0; i < grids.size(); ++i)
        layout->addWidget(grids[i], i + 1 == grids.size() ? 2 : 1);

    // Enter and Tab go as the form stands on the screen: through the
    // filters, then the bar's buttons, then the grids. The period boxes and
    // the buttons were made here before the member made its filters, so the
    // buttons would otherwise come straight after the period (and a member's
    // "Design", made before its filters, between them).
    std::vector<QWidget *> after{btnDisplay};
    after.insert(after.end(), m_printButtons.begin(), m_printButtons.end());
    after.push_back(btnClose);
    after.insert(after.end(), grids.begin(), grids.end());
    // "Design" beside the filters is no filter: Enter never lands on it.
    after.insert(after.end(), m_designButtons.begin(), m_designButtons.end());
    // A filter is an entry above the bar, or one a grid's area holds beside
    // its grid (a search box above the lines).
    const auto isFilter = [this, &grids](QWidget *w) {
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || gbDesign->isAncestorOf(w))
            return false;
        if (Panel1->isAncestorOf(w))
            return true;
        // Anything inside an item view, the view itself included, belongs to a grid and not to the
        // filters, so the parents are searched up to the top.
        for (QWidget *p = w; p; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView *>(p))
                return false;
        return std::any_of(grids.begin(), grids.end(), [w](QWidget *g) { return g->isAncestorOf(w); });
    };
    QWidget *lastFilter = nullptr;
    // Goes once round the focus ring, back to the window. The last match wins, as the buttons have
    // to follow the final filter.
    for (QWidget *w = m_window.nextInFocusChain(); w && w != &m_window; w = w->nextInFocusChain())
        if (isFilter(w))
            lastFilter = w;
    if (lastFilter) {
        // Qt leaves a widget where it is when the ring already leads to it
        // from the one before, round through the window after the last
        // widget made; a placeholder at the end of the ring keeps it from
        // leading round while the buttons move.
        QWidget end(&m_window);
        end.setFocusPolicy(Qt::StrongFocus);
        QWidget *previous = lastFilter;
        for (QWidget *w : after) {
            // A grid takes the focus through the view it wraps.
            while (w->focusPolicy() == Qt::NoFocus && w->focusProxy())
                w = w->focusProxy();
            // Links each widget behind the one before it, so the order of the list becomes the
            // order of the Tab key.
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
    m_keys.bindButtons();
}

void ReportFrame::btnDisplayClick()
{
    display(true);
}

// Checks the period and lets openResults build the results. Four ends are possible: an exception
// or a refusal closes the results, a stop restores the former state, and success records the
// period. A caller learns the outcome from m_displayed.
void ReportFrame::display(bool pajakLock)
{
    const QDate from = dtAwal->value();
    const QDate to = dtAkhir->value();
    if (pajakLock && !m_pajakMessage.isEmpty() && pajakLocked(app::mainFields().Pajak, from, to, m_pajakEmptyIsEarly)) {
        // This refusal comes before any state changes, so an earlier display stays on the screen
        // and can still be printed. A refused period below closes it instead.
        ui::Dialogs::error(m_pajakMessage);
        return;
    }
    const QString refusal = periodRefusal(m_rule, from, to);
    if (!refusal.isEmpty()) {
        m_displayed = false;
        closeResults();
        ui::Dialogs::error(refusal);
        return;
    }
    BusyCursor busy;
    // Kept for a stopped read. With March shown, asking for April and stopping leaves March valid,
    // and the shown dates are still March's. printReport clears m_displayed beforehand, so there a
    // stop leads to no print.
    const bool wasDisplayed = m_displayed;
    m_displayed = false;
    m_stopped = false;
    m_refused = false;
    // A report that paints its first rows or waits for the server lets
    // events run: a click or key meanwhile (a second Display, a print, a
    // close) would find the results half built or the form gone.
    const ui::InputBlock block;
    try {
        openResults();
    } catch (...) {
        // Half-built results must not stay open. m_displayed is already false, and the exception
        // goes on to the caller.
        closeResults();
        throw;
    }
    if (m_refused) {
        closeResults();
        return;
    }
    if (m_stopped) {
        // "Batal": what was shown before stays, with its period.
        m_displayed = wasDisplayed;
        return;
    }
    m_displayed = true;
    // Prints take their period from these dates and not from the boxes, which the user may have
    // changed since the display.
    m_shownFrom = from;
    m_shownTo = to;
}

// Reads behind the progress dialog and hands the rows over only when the read is complete, so a
// stop leaves the target as it was. On false the caller should return from openResults; display
// then sees m_stopped.
bool ReportFrame::readResults(db::Query &statement, db::MemTable &into)
{
    const auto rows = readWithProgress(&m_window, m_window.windowTitle(), statement);
    if (!rows) {
        m_stopped = true;
        return false;
    }
    into.take(*rows);
    return true;
}

bool ReportFrame::readResults(db::Query &statement, db::Query &into)
{
    if (!readWithProgress(&m_window, m_window.windowTitle(), statement, into)) {
        m_stopped = true;
        return false;
    }
    return true;
}

void ReportFrame::showFirstRows(ui::DbGrid *grid)
{
    // Painting is forced now, before further reading holds up the event loop, and firstRowsPainted
    // lets the form go on from there.
    grid->repaint();
    // The rows laid out and painted now; the user's keys and clicks wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    firstRowsPainted();
}

void ReportFrame::btnCloseClick()
{
    m_close();
}

QString ReportFrame::periodText(const QDate &from, const QDate &to) const
{
    return m_rangeCaption ? periodRangeCaption(from, to) : periodCaption(from, to);
}

void ReportFrame::exportMasterDetail(db::Dataset &master, const ReportConditions &lines, const QStringList &keys) const
{
    if (!m_displayed || !master.isActive())
        return;
    // A query of its own reads the lines, so the one behind the detail grid keeps its place. The
    // key parameters are not bound here; followMaster gets their names.
    db::Query q(app::Dmodul->dbMydac);
    q.setSql(lines.sql);
    lines.bindTo(q);
    TZoralExport::CreateMasterDetail(master, q, TZoralExport::followMaster(keys))->Execute();
}

// Keeps the address, so the object must live as long as the frame uses it. withLines lists the
// indexes of the reports that print the lines as well as the master.
void ReportFrame::showMasterDetail(MasterDetail &lines, std::vector<int> withLines)
{
    m_masterDetail = &lines;
    m_linesReports = std::move(withLines);
}

void ReportFrame::closeResults()
{
    if (m_masterDetail)
        m_masterDetail->close();
}

void ReportFrame::fillReportData(int report, report::Data &data) const
{
    if (m_masterDetail)
        m_masterDetail->setPipelines(
            data, std::find(m_linesReports.cbegin(), m_linesReports.cend(), report) != m_linesReports.cend());
}

void ReportFrame::exportMasterDetail(const MasterDetail &lines) const
{
    exportMasterDetail(lines.master(), lines.lineStatement(), lines.keyNames());
}

// Gathers what a layout can show: the company's details unless KeepHeader is set, the form's own
// data, the period and the print time.
void ReportFrame::fillData(int report, report::Data &data) const
{
    if (!KeepHeader) {
        const app::MainFields &main = app::mainFields();
        data.setParameter(u"NamaPerusahaan"_s, main.NamaPerusahaan);
        data.setParameter(u"AlamatPerusahaan"_s, main.AlamatPerusahaan);
        data.setParameter(u"KotaPerusahaan"_s, main.KotaPerusahaan);
        data.setParameter(u"TeleponPerusahaan"_s, main.TeleponPerusahaan);
    }
    fillReportData(report, data);
    if (m_reports[size_t(report)].withPeriod)
        data.setParameter(u"Periode"_s, periodText(m_shownFrom, m_shownTo));
    else
        data.setParameter(u"Periode"_s, QString());
    data.setPrintTime(ui::Clock::now());
}

// Chooses the layout: a file in the program's Report folder for a report without a template that
// asks for it, else the file named in the setup table, else the built-in one. loadLayout gets the
// built-in layout along with the folder and name.
report::Layout ReportFrame::layoutOf(int report) const
{
    const Report &r = m_reports.at(size_t(report));
    const report::Layout builtIn = report::builtinLayout(r.layout);
    if (r.templateId == 0 && r.programReportFolder)
        return report::loadLayout(builtIn, programReportFolder(), r.layout);
    if (r.templateId == 0 || !app::Dmodul)
        return builtIn;
    const QString file = app::SetupTable(app::Dmodul->dbMydac).templateFile(app::runFolder(), r.subgroup);
    if (file.isEmpty())
        return builtIn;
    const QFileInfo info(file);
    // Just the last suffix is cut off: "Jual.v2.rtm" gives the name "Jual.v2".
    return report::loadLayout(builtIn, info.path(), info.completeBaseName());
}

// The path handed to the layout editor. Folder and file are replaced independently by the setup
// table: layout "Jual" with the folder text "Cetak" and an empty remark gives Cetak/Jual.rtm under
// the run folder.
QString ReportFrame::layoutPath(int report) const
{
    const Report &r = m_reports.at(size_t(report));
    if (r.templateId == 0 && r.programReportFolder)
        return programReportFolder() + u'/' + r.layout + u".rtm"_s;
    QString folder = u"Report"_s;
    QString file = r.layout + u".rtm"_s;
    if (r.templateId != 0 && app::Dmodul) {
        const app::SetupTable::Setting s = app::SetupTable(app::Dmodul->dbMydac).callsetup(u"Template"_s, r.subgroup);
        if (!s.text.isEmpty())
            folder = s.text;
        if (!s.remark.isEmpty())
            file = s.remark;
    }
    return app::runFolder() + u'/' + folder + u'/' + file;
}

void ReportFrame::printReport(int report)
{
    if (m_reports.at(size_t(report)).displayOnPrint) {
        m_displayed = false; // a refused or failed build prints nothing
        display(true);
    }
    const Report &r = m_reports.at(size_t(report));
    // Covers a display never made as well as one just refused or stopped. Reports marked
    // withoutDisplay do not depend on it.
    if (!m_displayed && !r.withoutDisplay)
        return;
    // Comes before the test for emptiness and before the data is gathered, so both see the rows it
    // reads.
    if (r.readAll)
        r.readAll();
    // Works just for a report with exportData, as nothing else here can tell whether there are
    // rows. A closed dataset counts as empty.
    if (r.silentWhenEmpty && r.exportData && (!r.exportData->isActive() || r.exportData->isEmpty()))
        return;
    report::Data data;
    fillData(report, data);
    report::Output::preview(layoutOf(report), data, m_window.windowTitle());
}

// Follows printReport, but builds with the lock test of pajakLocked left out. A report's own
// exporter takes precedence; otherwise its dataset is written with the columns of the grid that
// shows it.
void ReportFrame::exportReport(int report)
{
    if (m_reports.at(size_t(report)).displayOnPrint) {
        m_displayed = false; // a refused or failed build prints nothing
        display(false);
    }
    const Report &r = m_reports.at(size_t(report));
    const bool shown = m_displayed || r.withoutDisplay;
    if (shown && r.readAll)
        r.readAll();
    if (shown && r.exporter) {
        r.exporter();
        return;
    }
    db::Dataset *dataset = r.exportData;
    if (!shown || !dataset)
        return;
    const ui::DbGrid *grid = r.shownIn;
    // A grid named by the report wins. Failing that, the first grid on the same dataset is taken,
    // and with none the rows are exported without a grid's columns.
    for (QWidget *w : m_grids)
        if (auto *g = qobject_cast<const ui::DbGrid *>(w); !grid && g && g->dataset() == dataset)
            grid = g;
    exportRows(*dataset, grid);
}

void ReportFrame::exportRows(db::Dataset &rows, const ui::DbGrid *shown)
{
    // The columns as the screen shows them: the grid's visible columns
    // that the rows hold, in its order, under its titles.
    QStringList fields;
    QStringList titles;
    if (shown) {
        const std::vector<ui::Column> &columns = shown->columns();
        for (size_t c = 0; c < columns.size(); ++c) {
            if (shown->view()->isColumnHidden(int(c)))
                continue;
            // A negative index means that the rows have no such field. The loop below then
            // compares the names without underscores and without regard to case, and stops at the
            // first match.
            int field = rows.fieldIndex(columns[c].field);
            // The same column under a name spelt without its "_" ("TotJumlah").
            const QString plain = QString(columns[c].field).remove(u'_');
            for (int f = 0; field < 0 && f < rows.fieldCount(); ++f)
                if (QString(rows.fieldName(f)).remove(u'_').compare(plain, Qt::CaseInsensitive) == 0)
                    field = f;
            if (field < 0)
                continue;
            fields << rows.fieldName(field);
            // A title broken over two lines in the grid, such as "Harga" above "Jual", becomes the
            // single line "Harga Jual".
            titles << columns[c].title.split(u'\n').join(u' ').simplified();
        }
    }
    std::unique_ptr<TZoralExport> exporter;
    // Reached without a grid, and also when none of its visible columns is found in the rows.
    if (fields.isEmpty()) {
        exporter = TZoralExport::Create(rows);
    } else {
        QStringList quoted;
        // The names travel as one comma-separated text, so the quotes keep a name that contains a
        // comma in one piece.
        for (const QString &f : fields)
            quoted << u'"' + f + u'"';
        exporter = TZoralExport::CreateFields(rows, u',', quoted.join(u','));
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (!titles[i].isEmpty())
                exporter->setDisplayLabel(fields[i], titles[i]);
    }
    exporter->AutoFitColumns = true;
    exporter->FreezeHeader = true;
    exporter->Execute();
}

void ReportFrame::addGridExport(ui::DbGrid *grid, const QString &caption, const QString &objectName,
                               std::function<void()> exporter)
{
    auto *action = new QAction(caption, grid->view());
    action->setObjectName(objectName);
    // Whether anything is displayed is tested when the action is chosen, since the action itself
    // is made once and stays in the menu.
    QObject::connect(action, &QAction::triggered, &m_window, ui::guarded([this, exporter = std::move(exporter)] {
                if (m_displayed)
                    exporter();
            }));
    grid->view()->addAction(action);
    // Under this policy Qt builds the context menu from the view's actions; otherwise the added
    // action would not appear there.
    grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ReportFrame::designReport(int report)
{
    const Report &r = m_reports.at(size_t(report));
    // The editor needs data to show, so a display is tried first. The second test catches one that
    // was refused or stopped.
    if (!m_displayed && !r.withoutDisplay)
        btnDisplayClick();
    if (!m_displayed && !r.withoutDisplay)
        return;
    if (r.readAll)
        r.readAll();
    report::Data data;
    fillData(report, data);
    // The editor starts from the built-in layout and gets the path separately, not the layout that
    // layoutOf would load.
    report::LayoutEditor editor(report::builtinLayout(r.layout), data, layoutPath(report), &m_window);
    editor.setWindowTitle(u"Design Report - "_s + r.layout);
    ui::Dialogs::exec(editor);
}

QDate ReportFrame::workDate()
{
    return app::workDate();
}

QLineEdit *ReportFrame::addEntry(const QString &objectName, int characters)
{
    auto *e = ui::make<QLineEdit>(&m_window, objectName);
    ui::fitWidth(e, characters);
    return e;
}

// The boxes are hidden, not removed: display still reads them and applies the period rule, so the
// rule must accept the values they hold.
void ReportFrame::withoutPeriod()
{
    dtAwal->hide();
    dtAkhir->hide();
    lblSd->hide();
}

QPushButton *ReportFrame::keluarButtons()
{
    btnDisplay->setText(u"Display"_s);
    btnClose->setText(u"F10 - &Keluar"_s);
    btnClose->setObjectName(u"btnKeluar"_s);
    return btnClose;
}

void ReportFrame::namePeriodBoxes(const QString &from, const QString &to)
{
    dtAwal->setObjectName(from);
    dtAkhir->setObjectName(to);
}

// --- MasterDetail ---------------------------------------------------------------

MasterDetail::MasterDetail(db::Query &master, db::Query &detail) : m_master(master), m_detail(detail) {}

MasterDetail::~MasterDetail()
{
    // The grids outlive the form's queries (they end with the window).
    QObject::disconnect(m_followed);
    // The grids may be unset, as follow need not have been called. The connection is cut first, so
    // that taking the dataset away cannot run openDetail on queries about to go.
    if (m_masterGrid)
        m_masterGrid->setDataset(nullptr);
    if (m_detailGrid)
        m_detailGrid->setDataset(nullptr);
}

// Ties the detail to the master's current record. Call it once: a second call would overwrite the
// stored connection and leave the first one active. The keys name a parameter of the statement and
// the master field that fills it.
void MasterDetail::follow(ui::DbGrid *masterGrid, ui::DbGrid *detailGrid, std::function<ReportConditions()> statement,
                          std::vector<Key> keys)
{
    m_masterGrid = masterGrid;
    m_detailGrid = detailGrid;
    m_statement = std::move(statement);
    m_keys = std::move(keys);
    m_followed = QObject::connect(masterGrid->model(), &ui::DatasetModel::currentRecordChanged, masterGrid,
                                  ui::guarded([this] { openDetail(); }));
}

// The query is kept by address and must outlive this object's use of it. Nothing is read until a
// report that prints the lines is prepared.
void MasterDetail::printAll(db::Query &into, std::function<ReportConditions()> statement)
{
    m_allLines = &into;
    m_allStatement = std::move(statement);
}

// Runs the line statement anew for the master's current record. The statement is built at each
// call, so it follows whatever the form's function returns at that time.
void MasterDetail::openDetail()
{
    if (!m_master.isActive()) {
        m_detail.close();
        return;
    }
    const ReportConditions s = m_statement();
    m_detail.close();
    m_detail.setSql(s.sql);
    s.bindTo(m_detail);
    const bool any = m_master.recNo() >= 0 && !m_master.isEmpty();
    // Bound after the statement's own values, so a key wins where the names agree. Without a
    // current record the keys are empty texts, which keeps the query open with its columns while
    // normally finding no lines.
    for (const Key &key : m_keys)
        m_detail.bind(key.name, any ? m_master.field(key.field).asString() : QString());
    m_detail.open();
}

void MasterDetail::close()
{
    // Master first: should its closing report a change of record, openDetail finds it inactive and
    // closes the detail instead of reading again.
    m_master.close();
    m_detail.close();
}

// The master goes in as it stands, while all the lines are read afresh for each print that needs
// them. Without printAll there is no "lines" pipeline, even if the report asks for it.
void MasterDetail::setPipelines(report::Data &data, bool withLines) const
{
    data.setPipeline(u"main"_s, m_master);
    if (withLines && m_allLines) {
        m_allStatement().reopen(*m_allLines);
        data.setPipeline(u"lines"_s, *m_allLines);
    }
}

// These are the parameter names in the line statement, not the master's field names.
QStringList MasterDetail::keyNames() const
{
    QStringList names;
    for (const Key &key : m_keys)
        names << key.name;
    return names;
}

} // namespace output
