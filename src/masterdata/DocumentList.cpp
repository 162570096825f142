/*
 * Shows a list of documents with the lines of the current one below it, driven by a description
 * that supplies the statements, columns and options. Period buttons, typed search, column filter
 * and title clicks all end in reopenOk(), which writes the statement anew from the current state,
 * binds its values, opens it and then reopens the lines. Moving to another document reopens only
 * the lines. A choice made in either grid passes through takeChoice(), where m_line tells a line
 * from a document.
 */
#include "masterdata/DocumentList.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/SqlText.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TypingPause.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

using app::workDate;

// Translates the description into the one the base class takes. The key field serves as first
// order, as search column and, when no results are named, as the single result.
PickListDescription pickList(const DocumentListDescription &d)
{
    PickListDescription p;
    p.objectName = d.objectName;
    p.caption = d.caption;
    p.columns = d.columns;
    p.frozenColumns = d.frozenColumns;
    // The template searches and sorts its own statement; the base writes it.
    p.statement = d.statement;
    p.orderColumn = d.keyField;
    p.searchColumn = d.keyField;
    p.results = d.results.isEmpty() ? QStringList{d.keyField} : d.results;
    p.amounts = d.amounts;
    p.sharedConnection = d.sharedConnection;
    return p;
}

} // namespace

// The base and QDetil are built from the description before it is moved into m_documents. Members
// are initialised in the order of their declaration, so QDetil has to stay declared ahead of
// m_documents, or it would read a description already moved from.
DocumentList::DocumentList(QWidget *parent, DocumentListDescription description)
    : ListTemplate(parent, pickList(description))
    , QDetil(listConnection(pickList(description)))
    , m_documents(std::move(description))
{
    resize(1000, 640);
    btnKeluar->setText(u"&Keluar"_s);

    m_periods = PeriodButtons::make(this, u"db"_s);
    m_periods.into(rbSemua, rbTahun, rbBulan, rbTanggal, dbTahun, dbBulan, dbTanggal);
    auto *periods = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{rbSemua, rbTahun, dbTahun, rbBulan, dbBulan, rbTanggal, dbTanggal})
        periods->addWidget(w);
    gbFilter = ui::group(this, m_documents.filterTitle, periods);
    topPanel()->addWidget(gbFilter);

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&QDetil);
    GridDetil->setColumns(m_documents.detailColumns);
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->insertWidget(box->indexOf(Gridlist) + 1, GridDetil, 1);
    ui::FieldRows(this).follow({Gridlist, GridDetil});
    rbSemua->setChecked(true);
    m_sortColumn = m_documents.keyField;
    m_startColumn = m_documents.keyField;
    // Only the month button and its field stay visible; FormShow() then chooses "bulan" without
    // reading the filter setting.
    if (m_documents.monthOnly) {
        for (QWidget *w : std::initializer_list<QWidget *>{rbSemua, rbTahun, dbTahun, rbTanggal, dbTanggal})
            w->hide();
        rbBulan->setText(u"Periode"_s);
    }

    if (!m_documents.countCaption.isEmpty()) {
        lblJumlah = ui::make<QLabel>(this, u"lblJumlah"_s);
        lblJumlah->setText(m_documents.countCaption);
        if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
            box->insertWidget(box->indexOf(GridDetil), lblJumlah);
    }
    btnFilter->setVisible(m_documents.filterButton);
    // The base writes the whole statement: period, conditions, search,
    // filter, order and limit.
    filterInOwnStatement();
    Gridlist->setSortHandler([this](const QString &field) { ui::runGuarded([&] { sortBy(field); }); });
    if (m_documents.paged)
        m_paged = &usePaging();
    // A search that reads the server: the contains-search, and the position
    // in a list read a page at a time.
    if (m_documents.search == DocumentSearch::Contains || m_paged) {
        // The empty handler takes the place of the grid's own search, so typing only leads to a
        // reopening once the pause has passed.
        Gridlist->setSearchHandler([](const QString &) {});
        searchAfterPause([this] { reopen(); });
    }

    connect(GridDetil, &ui::DbGrid::chosen, this, ui::guarded([this] { GridDetilDblClick(); }));
    connect(Gridlist->model(), &ui::DatasetModel::currentRecordChanged, this, ui::guarded([this] { openDetil(); }));
    // Connected after rbSemua is checked above, so that the constructor does not set off a refresh
    // itself.
    m_periods.onChange(this, [this] { RefreshGrid(); });
}

DocumentList::~DocumentList()
{
    // QDetil is a member and is destroyed before the child widgets, which go with the QWidget
    // base. Without this the grid would still point at a dataset that no longer exists.
    GridDetil->setDataset(nullptr);
}

DocumentList::Period DocumentList::period() const
{
    return m_periods.chosen();
}

void DocumentList::setPeriod(Period period)
{
    m_periods.choose(period);
}

// Gives a half-open range, so documents with a time on the last day are included: March 2024
// becomes from 2024-03-01 and before 2024-04-01. The two dates are filled exactly when a condition
// is returned; reopenOk() relies on this when it decides whether to bind them.
QString DocumentList::periodCondition(QString &from, QString &to) const
{
    QDate first, next;
    switch (period()) {
    case Period::Semua: return {};
    case Period::Tahun:
        first = QDate(dbTahun->value(), 1, 1);
        next = first.addYears(1);
        break;
    case Period::Bulan:
        first = QDate(dbBulan->date().year(), dbBulan->date().month(), 1);
        next = first.addMonths(1);
        break;
    case Period::Tanggal:
        first = dbTanggal->value();
        next = first.addDays(1);
        break;
    }
    // An invalid date counts as no period, and the list is then not limited by date.
    if (!first.isValid())
        return {};
    from = first.toString(u"yyyy-MM-dd"_s);
    to = next.toString(u"yyyy-MM-dd"_s);
    return u"%1>=:PeriodeAwal and %1<:PeriodeAkhir"_s.arg(m_documents.dateColumn);
}

void DocumentList::FormShow()
{
    dbcari->setFocus();
    const QDate today = periodDate.isValid() ? periodDate : workDate();
    if (!m_documents.orderSetting.isEmpty()) {
        // When the setting names no order, the date column is used without its table prefix: a
        // column written as a.Tanggal is looked up as Tanggal.
        m_startColumn = defaultListOrder(m_documents.orderSetting);
        if (m_startColumn.isEmpty())
            m_startColumn = orderColumnOf(m_documents.dateColumn.section(u'.', -1));
    }
    // Setting the date and choosing the period can each report a change. While this flag is up
    // RefreshGrid() returns at once, so the list is read a single time, at the end.
    m_building = true;
    m_periods.setDate(today);
    QString choice;
    // A setting that cannot be read leaves "Semua".
    if (m_documents.monthOnly)
        choice = u"bulan"_s;
    else if (!m_documents.filterSetting.isEmpty())
        ui::runGuarded([&] {
            choice = app::SetupTable(app::Dmodul->dbMydac)
                         .text(u"Default List Filter"_s, m_documents.filterSetting)
                         .trimmed()
                         .toLower();
        });
    // A choice that is empty or not recognised falls back on the default period of the
    // description.
    if (!m_periods.chooseNamed(choice))
        setPeriod(m_documents.defaultPeriod);
    m_building = false;
    RefreshGrid();
}

void DocumentList::RefreshGrid()
{
    if (m_building)
        return;
    if (!m_documents.keepSortOnRefresh) {
        m_sortColumn = m_startColumn;
        m_descending = false;
    }
    // A position belongs to the list it was typed in, so it is dropped on a refresh, whereas a
    // contains-search stays. The signals are blocked because clearing the field would otherwise
    // start a search of its own.
    if (m_documents.search == DocumentSearch::Position) {
        const QSignalBlocker quiet(dbcari);
        dbcari->clear();
    }
    reopen();
}

void DocumentList::sortBy(const QString &field)
{
    const QString column = orderColumnOf(field);
    if (column.isEmpty())
        return;
    const bool wasDescending = m_descending;
    const bool wasUnlimited = m_unlimited;
    const QString before = m_sortColumn;
    // Only a second click on the same column turns the direction round; another column takes over
    // the current one.
    if (column.compare(m_sortColumn, Qt::CaseInsensitive) == 0)
        m_descending = !m_descending;
    m_sortColumn = column;
    m_unlimited = m_documents.titleClickDropsLimit;
    // If the list cannot be opened, column, direction and limit go back to their former values, so
    // the next click or refresh does not start from an order that failed.
    if (!reopenOk()) {
        m_sortColumn = before;
        m_descending = wasDescending;
        m_unlimited = wasUnlimited;
    }
}

// A reopening by search or refresh puts the row limit back, even if a title click had lifted it.
void DocumentList::reopen()
{
    m_unlimited = false;
    reopenOk();
}

// WHERE cannot see the names given to columns in the SELECT, so a computed or joined column needs
// its expression from the description; other fields are taken from the table aliased a.
QString DocumentList::expressionOf(const QString &field) const
{
    for (const auto &[name, expression] : m_documents.fieldExpressions)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return expression;
    return u"a."_s + db::quoteIdentifier(field);
}

// Builds, binds and opens the list from the current state, and returns whether it could be opened.
// Each named value bound below must match a condition added here, so the flags that add a
// condition also decide its binding.
bool DocumentList::reopenOk()
{
    QStringList where;
    if (!m_documents.condition.isEmpty())
        where << m_documents.condition;
    QString from, to;
    const QString byPeriod = periodCondition(from, to);
    if (!byPeriod.isEmpty())
        where << byPeriod;
    where << m_documents.conditions << conditions();
    // Conditions on what the list shows (computed columns included) go
    // after WHERE as HAVING, which sees the columns by their names.
    QStringList having;
    const QString search = dbcari->text();
    const QString sortColumn = orderColumnOf(m_sortColumn);
    const bool searching = m_documents.search == DocumentSearch::Contains && !search.isEmpty() && !sortColumn.isEmpty();
    if (searching)
        having << db::quoteIdentifier(sortColumn) + u" LIKE :Cari"_s;
    // A list read a page at a time starts at the text typed: at the first
    // document whose sort column follows it (or, descending, precedes it).
    const bool starting = m_paged && m_documents.search == DocumentSearch::Position && !search.isEmpty()
                          && !sortColumn.isEmpty();
    // Descending, only as many characters as were typed are compared. With "B2" typed, "B25" sorts
    // after "B2" and a plain <= would leave it out, but its first two characters equal "B2" and
    // keep it in. Ascending, "B25" >= "B2" already holds.
    if (starting)
        where << (m_descending ? u"LEFT(%1,%2)<=:Cari"_s.arg(expressionOf(sortColumn)).arg(search.size())
                               : u"%1>=:Cari"_s.arg(expressionOf(sortColumn)));
    QStringList filterValues;
    const QString byFilter = filterCondition(db::quoteIdentifier(filter().column), filterValues);
    if (!byFilter.isEmpty())
        having << byFilter;

    // A description may give a separate statement for use with a period; it applies only when a
    // period condition was really produced.
    QString sql = !byPeriod.isEmpty() && !m_documents.periodStatement.isEmpty() ? m_documents.periodStatement
                                                                                 : m_documents.statement;
    // The page marker has to follow a condition, so a paged statement gets a WHERE even when there
    // is nothing to limit, with TRUE in its place.
    if (m_paged)
        sql += u"\nwhere "_s + (where.isEmpty() ? u"TRUE"_s : where.join(u" and "_s)) + u' '
               + QString::fromLatin1(db::PagedQuery::kPageAfter);
    else if (!where.isEmpty())
        sql += u"\nwhere "_s + where.join(u" and "_s);
    if (!having.isEmpty())
        sql += u"\nhaving "_s + having.join(u" and "_s);
    if (m_paged) {
        // The order is complete: the sort column, then the key.
        std::vector<db::PagedQuery::PageKey> keys;
        QStringList order;
        const QString direction = m_descending ? u" DESC"_s : QString();
        QStringList fields;
        if (!sortColumn.isEmpty())
            fields << sortColumn;
        // The key fields settle the order among rows with the same sort value; without them a page
        // could begin in the middle of such a group and skip or repeat rows. A field already
        // present is not added again, as when the list is sorted by its key.
        for (const QString &k : QStringList{m_documents.keyField} + m_documents.orderKey)
            if (!fields.contains(k, Qt::CaseInsensitive))
                fields << k;
        // The page keys and the ORDER BY come from the same loop because they must agree in fields
        // and sequence. One direction applies to all of them.
        for (const QString &f : fields) {
            keys.push_back({expressionOf(f), f});
            order << expressionOf(f) + direction;
        }
        m_paged->setPageKeys(std::move(keys), m_descending);
        sql += u"\nORDER BY "_s + order.join(u", "_s);
    } else {
        QString order = orderClause(m_sortColumn, m_descending);
        // A list ordered by a column other than its key by its settings
        // keeps the documents of one value in the key's order.
        if (!m_documents.orderSetting.isEmpty() && !order.isEmpty()
            && orderColumnOf(m_sortColumn).compare(m_documents.keyField, Qt::CaseInsensitive) != 0)
            order += u", "_s + orderClause(m_documents.keyField, m_descending);
        if (!order.isEmpty())
            sql += u"\nORDER BY "_s + order;
        if (m_documents.rowLimit > 0 && !m_unlimited)
            sql += u" LIMIT %1"_s.arg(m_documents.rowLimit);
    }
    QList->setSql(sql);
    if (!from.isEmpty()) {
        QList->bind(u"PeriodeAwal"_s, from);
        QList->bind(u"PeriodeAkhir"_s, to);
    }
    // The functions given to bindValue() are called at every reopening, so the statement gets
    // their present values.
    for (const auto &[name, value] : m_values)
        QList->bind(name, value());
    bindConditions(*QList);
    // The two kinds of search exclude each other, so they can share the name Cari: one binds a
    // contains-pattern, the other the text as typed.
    if (searching)
        QList->bind(u"Cari"_s, db::likeContaining(search));
    else if (starting)
        QList->bind(u"Cari"_s, search);
    ListFilter::bind(*QList, filterValues);
    // The lines follow the documents listed, even when these could not be read.
    const bool ok = openList();
    if (ok) {
        Gridlist->setSortState(m_sortColumn, m_descending);
        Gridlist->setSearchField(m_sortColumn);
    }
    if (lblJumlah)
        lblJumlah->setText(m_documents.countCaption + QString::number(shownRows().recordCount()));
    openDetil();
    return ok;
}

void DocumentList::bindValue(const QString &name, std::function<QVariant()> value)
{
    m_values.emplace_back(name, std::move(value));
}

void DocumentList::openDetil()
{
    if (m_documents.detailStatement.isEmpty())
        return;
    // With no current document the keys are bound as empty strings, so no value is read from a row
    // that is not there.
    QDetil.setSql(m_documents.detailStatement);
    for (const QString &k : m_documents.detailKeys)
        QDetil.bind(k, shownRows().recNo() >= 0 ? rowValue(k) : QVariant(QString()));
    QDetil.open();
}

// Keeps the addresses of the caller's variables, which takeChoice() writes later; both must live
// as long as a choice can still be made.
void DocumentList::bindLineChoice(bool &fromLine, int &item, const QString &lineField)
{
    m_fromLine = &fromLine;
    m_lineItem = &item;
    m_lineField = lineField;
}

void DocumentList::takeChoice()
{
    ListTemplate::takeChoice();
    // The item is set to 0 when a document was chosen, so a number from an earlier line choice
    // does not linger.
    if (m_fromLine) {
        *m_fromLine = m_line;
        *m_lineItem = m_line ? int(QDetil.field(m_lineField).asInteger()) : 0;
    }
    if (m_line)
        lineChosen();
    else
        documentChosen();
}

void DocumentList::GridDetilDblClick()
{
    if (!m_documents.lineChoice || shownRows().recNo() < 0 || !QDetil.isActive() || QDetil.isEmpty())
        return;
    // The line takes the same path as a double click on its document. The flag is up only during
    // that call, so a later choice in the upper grid counts as a document again.
    m_line = true;
    GridlistDblClick();
    m_line = false;
}

} // namespace masterdata
