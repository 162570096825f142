#include "masterdata/ListTemplate.h"

#include "app/Dmodul.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyBindings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

namespace {

QString filterParameter(int index)
{
    return QStringLiteral("ListFilter%1").arg(index);
}

} // namespace

QString ListFilter::condition(const QString &expression, QStringList &values) const
{
    if (isEmpty())
        return {};
    const QRegularExpression orSplit(QStringLiteral("\\s+or\\s+"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression andSplit(QStringLiteral("\\s+and\\s+"), QRegularExpression::CaseInsensitiveOption);
    QStringList ors;
    for (const QString &orPart : text.trimmed().split(orSplit)) {
        QStringList ands;
        for (const QString &term : orPart.split(andSplit)) {
            const QString t = term.trimmed();
            if (t.isEmpty())
                continue;
            if (t.compare(u"null", Qt::CaseInsensitive) == 0) {
                ands << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(expression);
                continue;
            }
            ands << QStringLiteral("%1 LIKE :%2").arg(expression, filterParameter(int(values.size())));
            values << u'%' + t + u'%';
        }
        if (!ands.isEmpty())
            ors << u'(' + ands.join(QStringLiteral(" AND ")) + u')';
    }
    return ors.isEmpty() ? QString() : u'(' + ors.join(QStringLiteral(" OR ")) + u')';
}

void ListFilter::bind(db::Query &query, const QStringList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bind(filterParameter(i), values[i]);
}

bool askListFilter(QWidget *parent, const ui::DbGrid &grid, ListFilter &filter)
{
    ui::ModalForm dialog(parent);
    dialog.setObjectName(QStringLiteral("FFilter"));
    dialog.setWindowTitle(QStringLiteral("Filter"));
    auto *kolom = new QComboBox(&dialog);
    kolom->setObjectName(QStringLiteral("cbKolom"));
    for (const ui::Column &c : grid.columns())
        kolom->addItem(c.title, c.field);
    const int current = kolom->findData(filter.column);
    if (current >= 0)
        kolom->setCurrentIndex(current);
    auto *nilai = new QLineEdit(&dialog);
    nilai->setObjectName(QStringLiteral("edNilai"));
    nilai->setText(filter.text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    auto *form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("Kolom"), kolom);
    form->addRow(QStringLiteral("Nilai"), nilai);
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

PagedQuery::PagedQuery(db::Connection &connection, int pageSize)
    : m_connection(connection), m_pageSize(std::max(1, pageSize))
{
}

PagedQuery::~PagedQuery() = default;

db::Dataset::State PagedQuery::state() const
{
    return m_active ? State::Browse : State::Inactive;
}

void PagedQuery::open(const db::Query &statement)
{
    std::vector<std::unique_ptr<db::Query>> previous;
    previous.swap(m_pages);
    m_sql = statement.expandedSql();
    m_count = 0;
    m_more = true;
    try {
        readPage();
    } catch (...) {
        // The rows shown before stay shown: the dialog stays usable.
        m_pages.swap(previous);
        m_more = false;
        throw;
    }
    const db::Query &first = *m_pages.front();
    std::vector<db::FieldType> types;
    QStringList origins;
    for (int i = 0; i < first.fieldCount(); ++i) {
        types.push_back(first.fieldType(i));
        origins << first.fieldOrigin(i);
    }
    setStructure(first.fieldNames(), types, origins);
    m_active = true;
    resetCursor();
}

void PagedQuery::close()
{
    m_pages.clear();
    m_count = 0;
    m_more = false;
    m_active = false;
    clearStructure();
    resetCursor();
}

// A page asks for one row more than it keeps: that row says whether another
// page follows, without counting the whole result first.
bool PagedQuery::readPage()
{
    if (!m_more)
        return false;
    auto page = std::make_unique<db::Query>(m_connection);
    const QString window = QStringLiteral("LIMIT %1 OFFSET %2").arg(m_pageSize + 1).arg(m_count);
    const QString marker = QString::fromLatin1(kPageWindow);
    page->setSql(m_sql.contains(marker) ? QString(m_sql).replace(marker, window) : m_sql + u'\n' + window);
    page->open();
    const int rows = std::min(page->recordCount(), m_pageSize);
    m_more = page->recordCount() > m_pageSize;
    m_count += rows;
    m_pages.push_back(std::move(page));
    return rows > 0;
}

bool PagedQuery::fetchMore()
{
    const int before = m_count;
    if (!readPage())
        return false;
    for (int row = before; row < m_count; ++row)
        notify([row](db::DatasetObserver &o) { o.rowInserted(row); });
    return true;
}

QVariant PagedQuery::cell(int row, int column) const
{
    if (row < 0 || row >= m_count)
        return {};
    return m_pages[size_t(row / m_pageSize)]->cell(row % m_pageSize, column);
}

ListTemplate::ListTemplate(QWidget *parent, const QString &objectName, const QString &caption, QLineEdit *searchBox)
    : ui::ModalForm(parent)
    , QList(std::make_unique<db::Query>(app::Dmodul->dbMydac))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    resize(820, 460);

    lblCari = new QLabel(QStringLiteral("Cari"), this);
    dbcari = searchBox ? searchBox : new QLineEdit(this);
    dbcari->setParent(this);
    dbcari->setObjectName(QStringLiteral("dbcari"));
    lblCari->setBuddy(dbcari);
    btnFilter = new QPushButton(QStringLiteral("Filter"), this);
    btnFilter->setObjectName(QStringLiteral("btnFilter"));
    btnFilter->setAutoDefault(false);
    btnFilter->setFocusPolicy(Qt::NoFocus);
    Gridlist = new ui::DbGrid(this);
    Gridlist->setObjectName(QStringLiteral("Gridlist"));
    Gridlist->setAlternateRowColor(ui::colorFromBgr(0xDDFFDD));
    btnKeluar = new QPushButton(QStringLiteral("Keluar"), this);
    btnKeluar->setObjectName(QStringLiteral("btnKeluar"));
    btnKeluar->setAutoDefault(false);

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
    setTabOrder(dbcari, Gridlist);

    keys().bind(Qt::Key_Return, [this] { Gridlist->setFocus(); }, dbcari);
    keys().bind(Qt::Key_Tab, [this] { Gridlist->setFocus(); }, dbcari);
    keys().bind(Qt::Key_Escape, [this] { escapeInSearchBox(); }, dbcari);
    keys().keep(Gridlist, Qt::Key_Return);
    keys().bind(Qt::Key_Escape, [this] { dbcari->setFocus(); }, Gridlist);

    connect(Gridlist, &ui::DbGrid::chosen, this, [this](int row) {
        if (shownRows().moveTo(row))
            GridlistDblClick();
    });
    connect(Gridlist, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::error(message); });
    connect(btnKeluar, &QPushButton::clicked, this, [this] {
        keluarClicked();
        reject();
    });
    connect(btnFilter, &QPushButton::clicked, this, [this] { btnFilterClick(); });
}

ListTemplate::~ListTemplate()
{
    // The grid observes the dataset, which goes before the widgets do.
    Gridlist->setDataset(nullptr);
}

db::Dataset &ListTemplate::shownRows() const
{
    db::Dataset *rows = Gridlist->dataset();
    return rows ? *rows : *QList;
}

void ListTemplate::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    if (event->spontaneous())
        return;
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormShow();
}

void ListTemplate::btnFilterClick()
{
    ListFilter chosen = m_filter;
    if (askListFilter(this, *Gridlist, chosen))
        setFilter(chosen);
}

void ListTemplate::setFilter(const ListFilter &filter)
{
    m_filter = filter;
    filterChanged();
}

void ListTemplate::filterChanged()
{
    if (!listStatement().isEmpty())
        openList();
}

QString ListTemplate::listStatement() const
{
    const QString &current = QList->sql();
    return !m_filteredSql.isEmpty() && current == m_filteredSql ? m_memberSql : current;
}

void ListTemplate::GridlistDblClick()
{
    if (shownRows().recNo() < 0)
        return;
    takeChoice();
    accept();
}

void ListTemplate::escapeInSearchBox()
{
    clearResultCode();
    reject();
}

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
    db::Query q(app::Dmodul->dbMydac,
                QStringLiteral("SELECT NilaiChar FROM tm_setupall WHERE Groups = 'Default List Order' "
                               "AND SubGroups = :Sub ORDER BY setupall_id LIMIT 1"));
    q.bind(QStringLiteral("Sub"), subgroup);
    try {
        q.open();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
        return {};
    }
    if (q.isEmpty())
        return {};
    // The value is deployment data that reaches ORDER BY: only a column of
    // this list passes, whatever else the row holds.
    return orderColumnOf(q.field(0).asString().toLower());
}

QString ListTemplate::orderClause(const QString &column, bool descending) const
{
    const QString known = orderColumnOf(column);
    if (known.isEmpty())
        return {};
    return db::quoteIdentifier(known) + (descending ? QStringLiteral(" DESC") : QString());
}

void ListTemplate::usePaging()
{
    m_paged = std::make_unique<PagedQuery>(app::Dmodul->dbMydac);
    Gridlist->setDataset(m_paged.get());
    QScrollBar *bar = Gridlist->view()->verticalScrollBar();
    // Queued: the scroll bar changes while the grid is taking in rows.
    connect(bar, &QScrollBar::valueChanged, this, &ListTemplate::fetchWhenNearTheEnd, Qt::QueuedConnection);
    connect(bar, &QScrollBar::rangeChanged, this, &ListTemplate::fetchWhenNearTheEnd, Qt::QueuedConnection);
}

void ListTemplate::fetchWhenNearTheEnd()
{
    if (!m_paged || !m_paged->canFetchMore() || !isVisible())
        return;
    const QScrollBar *bar = Gridlist->view()->verticalScrollBar();
    if (bar->value() < bar->maximum() - bar->pageStep())
        return;
    try {
        m_paged->fetchMore();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
}

bool ListTemplate::openList()
{
    if (!m_filterInOwnStatement) {
        // The condition goes after the statement's WHERE as HAVING, which
        // sees the columns by the names the grid shows them under.
        m_memberSql = listStatement();
        QStringList values;
        const QString condition = m_filter.condition(db::quoteIdentifier(m_filter.column), values);
        QString run = m_memberSql;
        if (!condition.isEmpty()) {
            const QString order = db::orderByOf(run);
            run = db::withOrderBy(db::withOrderBy(run, {}) + QStringLiteral("\nHAVING ") + condition, order);
        }
        if (run != QList->sql())
            QList->replaceSql(run);
        ListFilter::bind(*QList, values);
        m_filteredSql = run;
    }
    try {
        if (m_paged)
            m_paged->open(*QList);
        else
            QList->open();
        return true;
    } catch (const std::exception &e) {
        const auto *dbError = dynamic_cast<const db::Error *>(&e);
        ui::Dialogs::error(dbError ? dbError->message() : QString::fromUtf8(e.what()));
        return false;
    }
}

void ListTemplate::paintInactiveRows()
{
    Gridlist->setRowStyle([](const db::Dataset &rows, int row) {
        ui::RowStyle style;
        const int aktif = rows.fieldIndex(QStringLiteral("Aktif"));
        if (aktif >= 0 && db::values::toString(rows.cell(row, aktif)) == u"N") {
            style.background = ui::colorFromBgr(0xB3FFFF);
            style.selectedForeground = QColor(Qt::red);
        }
        return style;
    });
}

void ListTemplate::useIncrementalSearch()
{
    Gridlist->setSearchBox(dbcari);
    Gridlist->setSortHandler([this](const QString &field) { incrementalTitleClick(field); });
}

void ListTemplate::setIncrementalState(const QString &orderColumn, const QString &searchColumn)
{
    m_incrementalDescending = false;
    Gridlist->setSortState(orderColumn, false);
    Gridlist->setSearchField(searchColumn);
}

void ListTemplate::incrementalTitleClick(const QString &field)
{
    const QString column = orderColumnOf(field);
    if (column.isEmpty())
        return;
    bool descending = m_incrementalDescending;
    if (column.compare(Gridlist->searchField(), Qt::CaseInsensitive) == 0)
        descending = !descending;
    const QString before = listStatement();
    QList->replaceSql(db::withOrderBy(before, orderClause(column, descending)));
    if (!openList()) {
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
    if (index < 0 || rows.recNo() < 0)
        return {};
    return rows.currentValue(index);
}

QString ListTemplate::rowText(const QString &field) const
{
    return db::values::toString(rowValue(field));
}

} // namespace masterdata
