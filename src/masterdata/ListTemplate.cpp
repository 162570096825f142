/*
 * Runs a modal pick list from a description: it builds the statement, shows the rows in a grid and
 * copies the chosen row into fields the derived class has bound. The derived constructor binds
 * pointers first; showEvent then calls FormShow, which reads the inputs, composes the SQL and
 * opens it through openList. Filter changes and title clicks come back to openList, which keeps
 * the member's statement apart from the one with the filter added. Column names reach ORDER BY
 * only after orderColumnOf has matched them to the list's own columns, while typed filter text
 * travels as bound values.
 */
#include "masterdata/ListTemplate.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RowStyles.h"
#include "platform/ui/TypingPause.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// Used by both condition() and bind(), so the placeholder written for a value and the name it is
// bound under cannot drift apart.
QString filterParameter(int index)
{
    return u"ListFilter%1"_s.arg(index);
}

} // namespace

// With code KodeBrg and sort a.NamaBrg descending, innerColumns is "a.KodeBrg, a.NamaBrg AS
// NilaiUrut" and innerOrder is "a.NamaBrg DESC, ". Both order pieces end in a comma because the
// caller must put the code column after them.
CodePage pageByCode(db::PagedQuery &rows, const QString &code, const QString &sortExpression, bool descending)
{
    const QString dir = descending ? u" DESC"_s : QString();
    const QString codeColumn = u"a."_s + code;
    std::vector<db::PagedQuery::PageKey> keys;
    CodePage page{codeColumn, {}, {}};
    if (!sortExpression.isEmpty()) {
        keys.push_back({sortExpression, u"NilaiUrut"_s});
        page.innerColumns += u", "_s + sortExpression + u" AS NilaiUrut"_s;
        page.innerOrder = sortExpression + dir + u", "_s;
        page.outerOrder = u"k.NilaiUrut"_s + dir + u", "_s;
    }
    // The code comes last among the keys and separates rows with equal sort values; without it a
    // page boundary inside such a group would be ambiguous.
    keys.push_back({codeColumn, code});
    rows.setPageKeys(std::move(keys), descending);
    return page;
}

db::Connection &listConnection(const PickListDescription &description)
{
    return description.sharedConnection ? app::Dmodul->dbServer : app::Dmodul->dbMydac;
}

// Splits at "or" first and at "and" within each part, so "and" binds tighter. For column Nama,
// "budi and jaya or null" gives ((Nama LIKE :ListFilter0 AND Nama LIKE :ListFilter1) OR ((Nama IS
// NULL OR Nama = ''))), with the values %budi% and %jaya%.
QString ListFilter::condition(const QString &expression, QStringList &values) const
{
    if (isEmpty())
        return {};
    // White space is required on both sides of the word, so a name such as Andorra is not cut
    // apart.
    const QRegularExpression orSplit(u"\\s+or\\s+"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression andSplit(u"\\s+and\\s+"_s, QRegularExpression::CaseInsensitiveOption);
    QStringList ors;
    for (const QString &orPart : text.trimmed().split(orSplit)) {
        QStringList ands;
        for (const QString &term : orPart.split(andSplit)) {
            const QString t = term.trimmed();
            if (t.isEmpty())
                continue;
            if (t.compare(u"null", Qt::CaseInsensitive) == 0) {
                ands << u"(%1 IS NULL OR %1 = '')"_s.arg(expression);
                continue;
            }
            // The number is the value's position in the list, read before the append below; bind()
            // counts the same way from 0, so the two lines must keep this order.
            ands << u"%1 LIKE :%2"_s.arg(expression, filterParameter(int(values.size())));
            values << u'%' + t + u'%';
        }
        if (!ands.isEmpty())
            ors << u'(' + ands.join(u" AND "_s) + u')';
    }
    return ors.isEmpty() ? QString() : u'(' + ors.join(u" OR "_s) + u')';
}

void ListFilter::bind(db::Query &query, const QStringList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bind(filterParameter(i), values[i]);
}

// Writes to the filter only after the dialog is accepted, so a cancel leaves the caller's filter
// untouched.
bool askListFilter(QWidget *parent, const ui::DbGrid &grid, ListFilter &filter)
{
    ui::ModalForm dialog(parent);
    dialog.setObjectName(u"FFilter"_s);
    dialog.setWindowTitle(u"Filter"_s);
    auto *kolom = ui::make<QComboBox>(&dialog, u"cbKolom"_s);
    for (const ui::Column &c : grid.columns())
        kolom->addItem(c.title, c.field);
    // A filter without a column finds nothing here, and the box stays on its first column.
    const int current = kolom->findData(filter.column);
    if (current >= 0)
        kolom->setCurrentIndex(current);
    auto *nilai = ui::make<QLineEdit>(&dialog, u"edNilai"_s);
    nilai->setText(filter.text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"btnOk"_s);
    auto *form = new QFormLayout(&dialog);
    form->addRow(u"Kolom"_s, kolom);
    form->addRow(u"Nilai"_s, nilai);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.showModal() != QDialog::Accepted)
        return false;
    // Only a column of the grid is ever written into a statement; the typed
    // text goes in as bound values.
    filter.column = kolom->currentData().toString();
    filter.text = nilai->text();
    return true;
}

// QList is declared before m_description and so is initialised first: listConnection reads the
// parameter before it is moved away.
ListTemplate::ListTemplate(QWidget *parent, PickListDescription description, QLineEdit *searchBox)
    : ui::ModalForm(parent)
    , QList(std::make_unique<db::Query>(listConnection(description)))
    , m_description(std::move(description))
{
    setObjectName(m_description.objectName);
    setWindowTitle(m_description.caption);
    resize(820, 460);

    lblCari = new QLabel(u"Cari"_s, this);
    dbcari = searchBox ? searchBox : new QLineEdit(this);
    // A search box supplied by the member becomes a child of the dialog, which then owns it like
    // the other widgets.
    dbcari->setParent(this);
    dbcari->setObjectName(u"dbcari"_s);
    lblCari->setBuddy(dbcari);
    btnFilter = ui::button(this, u"Filter"_s, u"btnFilter"_s, [this] { btnFilterClick(); });
    // Clicking the button leaves the keyboard focus where it was, and Tab does not stop on it.
    btnFilter->setFocusPolicy(Qt::NoFocus);
    Gridlist = ui::make<ui::DbGrid>(this, u"Gridlist"_s);
    Gridlist->setAlternateRowColor(ui::colorFromBgr(0xDDFFDD));
    btnKeluar = ui::button(this, u"Keluar"_s, u"btnKeluar"_s, [this] {
        if (m_chosen)
            *m_chosen = false;
        reject();
    });

    m_top = new QHBoxLayout;
    m_top->addWidget(lblCari);
    m_top->addWidget(dbcari, 1);
    m_top->addWidget(btnFilter);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnKeluar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_top);
    layout->addWidget(Gridlist, 1);
    layout->addLayout(bottom);
    ui::FieldRows(this).follow({dbcari, Gridlist});

    // The grid shows the rows of the text as typed before the user goes there.
    const auto toGrid = [this] {
        if (m_searchPause)
            m_searchPause->flush();
        Gridlist->setFocus();
    };
    keys().bind(Qt::Key_Return, toGrid, dbcari);
    keys().bind(Qt::Key_Tab, toGrid, dbcari);
    keys().bind(Qt::Key_Escape, [this] { escapeInSearchBox(); }, dbcari);
    keys().keep(Gridlist, Qt::Key_Return);
    keys().bind(Qt::Key_Escape, [this] { dbcari->setFocus(); }, Gridlist);

    // The grid reports a row number, so the dataset is moved there first; if that fails, nothing
    // is copied and the dialog stays open.
    connect(Gridlist, &ui::DbGrid::chosen, this, [this](int row) {
        ui::runGuarded([&] {
            if (shownRows().moveTo(row))
                GridlistDblClick();
        });
    });
    connect(Gridlist, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::error(message); });

    // These fields become the list of names that orderColumnOf accepts, for settings and title
    // clicks alike.
    for (const ui::Column &c : m_description.columns)
        m_orderColumns << c.field;
    Gridlist->setColumns(m_description.columns);
    Gridlist->setFrozenColumns(m_description.frozenColumns);
    if (m_orderColumns.contains(u"Aktif"_s))
        Gridlist->setRowStyle(ui::inactiveRows(u"Aktif"_s));
    Gridlist->setDataset(QList.get());
    // Only lists described by a statement get the incremental search and its title handler; other
    // members install their own.
    if (!m_description.statement.isEmpty()) {
        Gridlist->setSearchBox(dbcari);
        Gridlist->setSortHandler([this](const QString &field) { incrementalTitleClick(field); });
    }
}

ListTemplate::~ListTemplate()
{
    // The grid observes the dataset, which goes before the widgets do.
    // Detaching it resets the grid's model: the handlers a member connected
    // to the model's signals belong to a part of the form already gone.
    Gridlist->model()->disconnect(this);
    Gridlist->setDataset(nullptr);
}

// Stores addresses, not values, so the fields must live as long as the dialog. The count must
// match because takeChoice pairs the two lists by position, and the assertion checks that only in
// debug builds.
void ListTemplate::bindResults(std::initializer_list<QString *> fields)
{
    Q_ASSERT(fields.size() == size_t(m_description.results.size()));
    m_results.assign(fields);
}

void ListTemplate::bindAmounts(std::initializer_list<db::Currency *> amounts)
{
    Q_ASSERT(amounts.size() == size_t(m_description.amounts.size()));
    m_amounts.assign(amounts);
}

db::Dataset &ListTemplate::shownRows() const
{
    db::Dataset *rows = Gridlist->dataset();
    return rows ? *rows : *QList;
}

void ListTemplate::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    // The window system also sends show events, for example when a window is restored; reacting to
    // them would move the dialog and run the list again.
    if (event->spontaneous())
        return;
    // Subtracts half the dialog from the middle of the usable screen: 820 x 460 on a 1920 x 1040
    // area at 0,0 goes to (959-409, 519-229) = (550, 290).
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Listing starts here and not in the constructor, because the override of FormShow and the
    // caller's inputs are in place only now.
    ui::runGuarded([this] { FormShow(); });
}

void ListTemplate::FormShow()
{
    const QString order
        = m_description.orderSetting.isEmpty() ? orderColumnOf(m_description.orderColumn) : defaultListOrder(m_description.orderSetting);
    QStringList where;
    if (!m_description.condition.isEmpty())
        where << m_description.condition;
    // Looks through the pointer at show time, so a value the caller set after construction counts.
    if (m_activeOnly && *m_activeOnly)
        where << m_description.activeCondition;
    QString sql = m_description.statement;
    if (!where.isEmpty())
        sql += u"\nWHERE "_s + where.join(u" AND "_s);
    const QString clause = orderClause(order, false);
    if (!clause.isEmpty())
        sql += u"\nORDER BY "_s + clause;
    QList->setSql(sql);
    // The values are bound after setSql, since they refer to parameters of the new statement, and
    // before openList runs it.
    if (m_description.values)
        m_description.values(*QList);
    openList();
    setIncrementalState(order, m_description.searchColumn.isEmpty() ? order : m_description.searchColumn);
    dbcari->setFocus();
}

void ListTemplate::btnFilterClick()
{
    // The dialog edits a copy, so m_filter changes only through setFilter.
    ListFilter chosen = m_filter;
    if (askListFilter(this, *Gridlist, chosen))
        setFilter(chosen);
}

void ListTemplate::setFilter(const ListFilter &filter)
{
    m_filter = filter;
    filterChanged();
}

// Before the first show of a list there is no statement: the filter is only stored, and the
// openList call made at show applies it.
void ListTemplate::filterChanged()
{
    if (!listStatement().isEmpty())
        openList();
}

// If QList still holds the text openList last ran, the member's own text is returned; otherwise
// the member has set a new statement and that one counts. Without this, each reopening would add a
// second HAVING to the first.
QString ListTemplate::listStatement() const
{
    const QString &current = QList->sql();
    return !m_filteredSql.isEmpty() && current == m_filteredSql ? m_memberSql : current;
}

void ListTemplate::GridlistDblClick()
{
    // Without a current row, as in an empty list, the dialog stays open and the result fields keep
    // their values.
    if (shownRows().recNo() < 0)
        return;
    takeChoice();
    accept();
}

void ListTemplate::takeChoice()
{
    for (size_t i = 0; i < m_results.size(); ++i)
        *m_results[i] = rowText(m_description.results[qsizetype(i)]);
    for (size_t i = 0; i < m_amounts.size(); ++i)
        *m_amounts[i] = db::values::toCurrency(rowValue(m_description.amounts[qsizetype(i)]));
    if (m_chosen)
        *m_chosen = true;
}

void ListTemplate::searchAfterPause(std::function<void()> search)
{
    m_searchPause = new ui::TypingPause(dbcari, std::move(search));
}

void ListTemplate::escapeInSearchBox()
{
    // A search still waiting for the pause must not run once the dialog is closing.
    if (m_searchPause)
        m_searchPause->cancel();
    if (!m_results.empty())
        m_results.front()->clear();
    reject();
}

// Returns the name as the description spells it: " A.namasales " is trimmed, loses "A." and comes
// back as NamaSales. Text of two characters or fewer is never taken to have an alias.
QString ListTemplate::orderColumnOf(const QString &text) const
{
    QString name = text.trimmed();
    // Settings written by hand sometimes carry the table alias of the query.
    if (name.size() > 2 && name[1] == u'.' && name[0].isLetter())
        name = name.mid(2);
    for (const QString &column : m_orderColumns)
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    return {};
}

QString ListTemplate::defaultListOrder(const QString &subgroup) const
{
    // A setting that cannot be read is shown, and the list goes on unordered.
    QString value;
    // If reading fails, value stays empty, which names no column and so gives no order.
    ui::runGuarded([&] { value = app::SetupTable(app::Dmodul->dbMydac).text(u"Default List Order"_s, subgroup); });
    // The value is deployment data that reaches ORDER BY: only a column of
    // this list passes, whatever else the row holds.
    return orderColumnOf(value.toLower());
}

// Gives the text after ORDER BY without the keyword, or nothing for an unknown column; callers
// must test for empty before they write the keyword.
QString ListTemplate::orderClause(const QString &column, bool descending) const
{
    const QString known = orderColumnOf(column);
    if (known.isEmpty())
        return {};
    return db::quoteIdentifier(known) + (descending ? u" DESC"_s : QString());
}

// From here on openList opens the page reader over QList instead of QList itself, so the member
// must set the page keys before it lists.
db::PagedQuery &ListTemplate::usePaging()
{
    m_paged = std::make_unique<db::PagedQuery>(listConnection(m_description));
    Gridlist->setPagedDataset(m_paged.get());
    return *m_paged;
}

bool ListTemplate::openList()
{
    // A member that places the condition itself is left alone here: its statement runs as set, and
    // it binds the filter's values too.
    if (!m_filterInOwnStatement) {
        // The condition goes after the statement's WHERE as HAVING, which
        // sees the columns by the names the grid shows them under.
        m_memberSql = listStatement();
        QStringList values;
        const QString condition = m_filter.condition(db::quoteIdentifier(m_filter.column), values);
        QString run = m_memberSql;
        if (!condition.isEmpty()) {
            // HAVING must stand before ORDER BY, so the order is saved, taken off and put back.
            // "SELECT ... ORDER BY x" becomes "SELECT ...", then the HAVING line, then the order
            // by x.
            const QString order = db::orderByOf(run);
            run = db::withOrderBy(db::withOrderBy(run, {}) + u"\nHAVING "_s + condition, order);
        }
        if (run != QList->sql())
            QList->replaceSql(run);
        // Only the filter's parameters are bound here, after the text is in place; the member's
        // own values are its caller's task.
        ListFilter::bind(*QList, values);
        m_filteredSql = run;
    }
    // An error is shown and the rows listed before stay: the dialog stays usable.
    return ui::runGuarded([this] {
        if (m_paged)
            m_paged->open(*QList);
        else
            QList->open();
    });
}

// The direction is reset together with the picture, because the statement run at show is
// ascending.
void ListTemplate::setIncrementalState(const QString &orderColumn, const QString &searchColumn)
{
    m_incrementalDescending = false;
    Gridlist->setSortState(orderColumn, false);
    Gridlist->setSearchField(searchColumn);
}

void ListTemplate::orderByTitleClicks(std::function<void()> relist)
{
    m_relist = std::move(relist);
    Gridlist->setSortHandler([this](const QString &field) {
        const QString column = orderColumnOf(field);
        if (column.isEmpty())
            return;
        // The direction turns even when another column is clicked: after an ascending start, a
        // click on NamaSupp sorts descending and a following click on Kota ascending.
        m_titleOrder = {column, column, !m_titleOrder.descending};
        m_relist();
    });
    searchAfterPause([this] {
        // Text changed while the dialog is hidden does not query the database.
        if (isVisible())
            m_relist();
    });
}

void ListTemplate::startTitleOrder()
{
    m_titleOrder = {defaultListOrder(m_description.orderSetting), m_description.searchColumn, false};
}

void ListTemplate::incrementalTitleClick(const QString &field)
{
    const QString column = orderColumnOf(field);
    if (column.isEmpty())
        return;
    bool descending = m_incrementalDescending;
    // Only a click on the column now searched turns the direction round; a click on another column
    // keeps the direction in force.
    if (column.compare(Gridlist->searchField(), Qt::CaseInsensitive) == 0)
        descending = !descending;
    // Takes the statement without the filter, so the new order goes into the member's text and
    // openList adds the condition afresh.
    const QString before = listStatement();
    QList->replaceSql(db::withOrderBy(before, orderClause(column, descending)));
    if (!openList()) {
        // Puts the old order back, so that a later filter change does not run the failed statement
        // again. The direction and the picture are updated only after success.
        QList->replaceSql(before);
        return;
    }
    m_incrementalDescending = descending;
    Gridlist->setSortState(column, descending);
}

QVariant ListTemplate::rowValue(const QString &field) const
{
    db::Dataset &rows = shownRows();
    const int index = rows.fieldIndex(field);
    // An unknown field or a missing current row gives an invalid QVariant, so the dataset is never
    // read at a negative index.
    if (index < 0 || rows.recNo() < 0)
        return {};
    return rows.currentValue(index);
}

QString ListTemplate::rowText(const QString &field) const
{
    return db::values::toString(rowValue(field));
}

} // namespace masterdata
