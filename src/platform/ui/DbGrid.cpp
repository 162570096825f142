/*
 * Shows a dataset's rows in a table view, with optional frozen columns, group captions, a footer,
 * sorting and searching. A DatasetModel passes the dataset's changes to the views, while
 * followDataset and followView keep the dataset's current record and the view's current cell in
 * step, sharing m_syncing so that neither answers the other. Cell editors come from RowDelegate
 * and write through the model, whose refusals return as writeFailed and are counted for endEdit.
 * Frozen columns are a second view over the same model and selection, laid on top of the main one.
 * Footer texts and text widths are kept until a change makes them stale.
 */
#include "platform/ui/DbGrid.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"

#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/Table.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// Paints a highlighted row with the text colour its row rule asks for (a
// list shows inactive items in red even while they are selected).
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(DbGrid *grid, QObject *parent) : QStyledItemDelegate(parent), m_grid(grid) {}

    // A column with a choice list is edited in a drop-down of its texts.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (const Column *c = column(index); c && c->choiceList) {
            auto *box = new QComboBox(parent);
            // The object name ties the three editing steps together: setEditorData and
            // setModelData tell this kind of box from the "choiceRows" kind by it, so a changed
            // name must change there too.
            box->setObjectName(QStringLiteral("choices"));
            QStringList texts;
            runGuarded([&] { texts = c->choiceList(); });
            box->addItems(texts);
            return box;
        }
        if (const Column *c = column(index); c && c->choiceRowList) {
            auto *box = new QComboBox(parent);
            box->setObjectName(QStringLiteral("choiceRows"));
            std::vector<Column::Choice> rows;
            runGuarded([&] { rows = c->choiceRowList(); });
            QStringList captions;
            for (const Column::Choice &r : rows) {
                // The caption is the item's text and the value its data under Qt::UserRole, which
                // is where findData and itemData look when the cell is loaded and written.
                box->addItem(r.caption, r.value);
                captions << r.caption;
            }
            if (c->narrowChoices) {
                box->setEditable(true);
                // An editable combo box would otherwise add the typed text as a new item on Enter,
                // an item with no value behind it.
                box->setInsertPolicy(QComboBox::NoInsert);
                // The completer knows the captions alone. With value "K01" and caption "Kas",
                // typing "as" offers Kas; typing "K01" offers nothing, yet setModelData still
                // takes it as a value.
                auto *completer = new QCompleter(captions, box);
                completer->setFilterMode(Qt::MatchContains);
                completer->setCaseSensitivity(Qt::CaseInsensitive);
                completer->setCompletionMode(QCompleter::PopupCompletion);
                box->setCompleter(completer);
            }
            return box;
        }
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The base class may make another kind of editor for a value that is not text; the
        // caption, the length limit and the take rule are for line edits alone.
        if (const Column *c = column(index); c && qobject_cast<QLineEdit *>(editor)) {
            // A refusal names the column by its title.
            editor->setProperty("caption", titleLines(c->title.isEmpty() ? c->field : c->title).join(u' '));
            limitLength(static_cast<QLineEdit *>(editor), m_grid->sizeLimit(c->field));
            // The editor remembers the column's number and not the rule itself, so eventFilter
            // looks the rule up afresh and checks the number against the columns as they are then.
            if (c->takeRule)
                editor->setProperty("takenWhen", index.column());
        }
        return editor;
    }
    // A key released in the editor of a takenWhen column that changed its
    // text: a text the rule accepts is written as Enter would, and the grid
    // goes on to the next column unless the write was refused. A text
    // already seen (a refused one edited again, a key that types nothing)
    // waits for the user.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *line = qobject_cast<QLineEdit *>(object);
        if (line && event->type() == QEvent::KeyRelease && line->property("takenWhen").isValid()
            && line->text() != line->property("seenText").toString()) {
            // Noted before the rule is asked, so the rule sees a given text once in a row. Typing
            // 8, 9, 9 with a release after each key asks it about "8", "89" and "899"; releasing
            // Shift afterwards asks nothing.
            line->setProperty("seenText", line->text());
            const auto &columns = m_grid->columns();
            const auto at = size_t(line->property("takenWhen").toInt());
            bool take = false;
            if (at < columns.size() && columns[at].takeRule)
                runGuarded([&] { take = columns[at].takeRule(line->text()); });
            if (take) {
                // Disarms the editor: a further key released in it while it is closing must not
                // write the cell a second time.
                line->setProperty("takenWhen", QVariant());
                // commitData reaches the view directly, so setModelData has run, and has set this
                // flag on a refusal, by the time closeEditor is emitted below. Without the reset
                // an older refusal would keep the grid from moving on.
                m_refused = false;
                emit commitData(line);
                emit closeEditor(line, m_refused ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor); box && box->objectName() == QStringLiteral("choices")) {
            // MatchFixedString ignores case, so a stored "LUNAS" selects the listed "Lunas". A
            // value missing from the list gives index -1, and setModelData then leaves the cell as
            // it was.
            box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString(), Qt::MatchFixedString));
            return;
        }
        if (auto *box = qobject_cast<QComboBox *>(editor); box && box->objectName() == QStringLiteral("choiceRows")) {
            const QString value = index.data(Qt::EditRole).toString();
            box->setCurrentIndex(box->findData(value, Qt::UserRole, Qt::MatchFixedString));
            if (box->isEditable())
                box->setEditText(value);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
        // The text loaded from the cell counts as seen, so an arrow key released just after the
        // cell opens does not put an untouched value to the take rule.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setProperty("seenText", line->text());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor); box && box->objectName() == QStringLiteral("choices")) {
            if (box->currentIndex() >= 0)
                model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        if (auto *box = qobject_cast<QComboBox *>(editor); box && box->objectName() == QStringLiteral("choiceRows")) {
            int row = box->currentIndex();
            if (box->isEditable()) {
                const QString text = box->currentText().trimmed();
                if (text.isEmpty()) {
                    // An empty cell left empty is not written, which spares the record an edit
                    // that changes nothing.
                    if (!index.data(Qt::EditRole).toString().isEmpty())
                        model->setData(index, QString(), Qt::EditRole);
                    return;
                }
                // Captions are tried before values. With the rows (value "1", caption "Tunai") and
                // (value "2", caption "1"), typing "1" finds the second row and writes "2". Text
                // matching neither leaves row at -1 and nothing is written.
                row = box->findText(text, Qt::MatchFixedString);
                if (row < 0)
                    row = box->findData(text, Qt::UserRole, Qt::MatchFixedString);
            }
            // Choosing the value the cell already holds writes nothing, so opening and closing a
            // drop-down does not send the record through an edit and a post. Unlike the look-ups
            // above, this comparison heeds case.
            if (row >= 0 && box->itemData(row).toString() != index.data(Qt::EditRole).toString())
                model->setData(index, box->itemData(row).toString(), Qt::EditRole);
            return;
        }
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // A refused entry is not lost: once its editor has closed, the
            // cell is edited again with the refused text, for correction.
            const QString text = line->text();
            if (!model->setData(index, text, Qt::EditRole)) {
                m_refused = true;
                reopen(index, text);
            }
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Selected text is painted in the palette's HighlightedText colour, so the rule's colour
        // has to be put there; the foreground colour of the cell has no say while the row is
        // highlighted.
        if (option->state & QStyle::State_Selected) {
            const QVariant c = index.data(DatasetModel::SelectedForegroundRole);
            if (c.isValid())
                option->palette.setColor(QPalette::HighlightedText, c.value<QColor>());
        }
    }

private:
    // Opens a cell again on the refused text. The call is queued because the old editor is still
    // open while setModelData runs, and opening the cell at once would meet that editor. With the
    // view as its context, the call is dropped if the view is destroyed first.
    void reopen(const QModelIndex &index, const QString &text) const
    {
        QTableView *view = m_grid->view();
        // Rows may be inserted or removed before the queued call runs; a persistent index moves
        // with its row and turns invalid when the row goes, which the check below catches.
        const QPersistentModelIndex at(index);
        QMetaObject::invokeMethod(
            view,
            [view, at, text] {
                if (!at.isValid() || !view->isVisible())
                    return;
                view->setCurrentIndex(at);
                view->edit(at);
                // For a cell being edited, indexWidget gives its editor, so this is the line edit
                // just opened, or null when the cell did not open. Marking the text as seen keeps
                // the take rule quiet until the user changes it.
                if (auto *line = qobject_cast<QLineEdit *>(view->indexWidget(at))) {
                    line->setText(text);
                    line->setProperty("seenText", text);
                    line->selectAll();
                }
            },
            Qt::QueuedConnection);
    }

    // The declared column behind an index, or null when the form declared none and the model shows
    // the dataset's own fields. The pointer leads into the model's list, so it must not be kept
    // past a setColumns.
    const Column *column(const QModelIndex &index) const
    {
        const auto &columns = m_grid->columns();
        return index.isValid() && size_t(index.column()) < columns.size() ? &columns[size_t(index.column())] : nullptr;
    }

    DbGrid *m_grid;
    mutable bool m_refused = false; // the last text written from an editor was refused
};

} // namespace

// The titles of a grid. Each title's size is worked out once for its text:
// every reset of the rows asks for all of them again, and each costs a
// layout of the text. A DatasetModel's titles have no font, icon or size of
// their own, so the text, the sort arrow, the font and the style decide it.
class GridTitles : public QHeaderView {
public:
    explicit GridTitles(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        // Polishing may change the font, so it has to come before the font is compared with the
        // one the kept sizes were measured in.
        ensurePolished();
        if (!model())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        if (font() != m_font) {
            m_sizes.clear();
            m_font = font();
        }
        QString key = model()->headerData(logicalIndex, orientation()).toString();
        // The sort arrow takes room, so a title has one size with it and another without it. The
        // appended character keeps the two apart under one text; columns with equal titles share
        // an entry.
        key += isSortIndicatorShown() ? u'\x1' : u'\x0';
        if (const auto found = m_sizes.constFind(key); found != m_sizes.constEnd())
            return *found;
        const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        // Bounds the memory when titles keep changing: a full table is emptied and fills again
        // from the titles in use.
        if (m_sizes.size() >= 256)
            m_sizes.clear();
        m_sizes.insert(key, size);
        return size;
    }
    void changeEvent(QEvent *event) override
    {
        // A new style can change the margins with the font staying the same, which the font
        // comparison in sectionSizeFromContents would not notice.
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
            m_sizes.clear();
        QHeaderView::changeEvent(event);
    }

private:
    mutable QFont m_font;
    mutable QHash<QString, QSize> m_sizes;
};

// The table view behind both the scrolling and the frozen part of a DbGrid. It reports Enter as a
// chosen row, and lets typing open a cell, starting a first row when the grid is empty.
class GridView : public QTableView {
public:
    GridView(DbGrid *grid, QWidget *parent) : QTableView(parent), m_grid(grid)
    {
        // The header is replaced before anything is set on it, since horizontalHeader() gives the
        // new one from here on and settings made on the former header would be lost.
        auto *titles = new GridTitles(this);
        titles->setSectionsClickable(true);
        setHorizontalHeader(titles);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setWordWrap(false);
        verticalHeader()->hide();
        // Rows are the font's height plus 6 pixels, 22 for a font 16 high. It is worked out once
        // here, so a font set later does not change the row height by itself.
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        horizontalHeader()->setHighlightSections(false);
        horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        setItemDelegate(new RowDelegate(grid, this));
    }

    void setEditable(bool editable)
    {
        // A list highlights whole rows, while a grid for entry highlights the cell that typing
        // will go into. followDataset reads this setting back to select in the same way.
        setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
        setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                 : QAbstractItemView::NoEditTriggers);
        // A list hands Tab on to the next control; a line grid moves between cells.
        setTabKeyNavigation(editable);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState
            && currentIndex().isValid()) {
            // An accepted key goes no further; passed on to a dialog, Enter could press its
            // default button. The signal carries the model's row, and it is sent for editable
            // cells too, unlike the one for a double click.
            event->accept();
            emit m_grid->chosen(currentIndex().row());
            return;
        }
        if (typesIntoACell(*event)) {
            // An empty grid starts its first row as the form's Insert (or
            // Down) key does, and the key is typed into it.
            if (model() && model()->rowCount() == 0 && !startFirstRow()) {
                // No row could be started, so there is no cell to open; the key gets the view's
                // ordinary treatment.
                QTableView::keyPressEvent(event);
                return;
            }
            if (!currentIndex().isValid() && model() && model()->rowCount() > 0)
                setCurrentIndex(firstEditable(0));
            // A click on the current cell waits a double-click's time before
            // it opens the cell, and the view drops a key typed meanwhile: the
            // key opens the cell at once instead. Asking for the edit of a
            // changed current cell, a trigger the grid does not use, ends
            // that wait and opens nothing.
            edit(currentIndex(), QAbstractItemView::CurrentChanged, nullptr);
        }
        QTableView::keyPressEvent(event);
    }

private:
    // A key that types text into a cell of an editable grid.
    bool typesIntoACell(const QKeyEvent &event) const
    {
        if (state() == EditingState || !(editTriggers() & QAbstractItemView::AnyKeyPressed))
            return false;
        // Shortcuts such as Ctrl+C are commands and must not open a cell. Shift is not tested,
        // since capitals need it.
        if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = event.text();
        // "a" passes; Delete does not, its character not being printable. A lone space is left to
        // the view's own handling, which on a check box column turns the tick.
        return !text.isEmpty() && text.front().isPrint() && !(text.front().isSpace() && text.size() == 1);
    }

    // The form's own key for a new row, Insert, else Down; true when a row is there now.
    bool startFirstRow()
    {
        // sendEvent returns after the key has been handled, by an event filter on this view or by
        // the view itself, so the row count below is already the new one. These presses carry no
        // text, so typesIntoACell refuses them and keyPressEvent does not come back here.
        for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_Down}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(this, &press);
            if (model()->rowCount() > 0) {
                if (!currentIndex().isValid())
                    setCurrentIndex(firstEditable(0));
                return true;
            }
        }
        return false;
    }

    // The first visible cell of the row that can be edited. The flags are asked for this very row,
    // as a column's editableWhen rule may differ between rows. When no cell qualifies it falls
    // back to column 0. The model must be set.
    QModelIndex firstEditable(int row) const
    {
        for (int c = 0; c < model()->columnCount(); ++c)
            if (!isColumnHidden(c) && (model()->flags(model()->index(row, c)) & Qt::ItemIsEditable))
                return model()->index(row, c);
        return model()->index(row, 0);
    }

    DbGrid *m_grid;
};

// Paints one cell under each visible column, reading places and widths from the main view's header
// at every paint. It has no layout of its own to keep, but it must be repainted after each scroll
// or resize, which the DbGrid constructor connects.
class FooterBar : public QWidget {
public:
    explicit FooterBar(DbGrid *grid) : QWidget(grid), m_grid(grid)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }

    QSize sizeHint() const override { return {100, fontMetrics().height() + 8}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Brings the texts up to date just before they are drawn, so a hundred row changes between
        // two paints cost one summing.
        m_grid->refreshFooter();
        QPainter p(this);
        const QTableView *view = m_grid->m_view;
        const QHeaderView *header = view->horizontalHeader();
        // Header positions count from the viewport's left edge. The bar and the view share the
        // same left edge in the layout, so adding the viewport's x turns them into positions in
        // this bar.
        const int origin = view->viewport()->x();
        int frozenWidth = 0;
        for (int c = 0; c < m_grid->m_frozenCount && c < header->count(); ++c)
            frozenWidth += header->isSectionHidden(c) ? 0 : header->sectionSize(c);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        int frozenX = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const bool frozen = c < m_grid->m_frozenCount;
            // Frozen columns stand side by side from the left whatever the scrolling; the others
            // take their scrolled position, which can be negative or lie beneath the frozen ones.
            const int x = frozen ? frozenX : header->sectionViewportPosition(c);
            const int w = header->sectionSize(c);
            if (frozen)
                frozenX += w;
            QRect cell(origin + x, 1, w, height() - 1);
            p.save();
            // Keeps scrolled cells from painting over the frozen ones. With 100 pixels frozen and
            // the view scrolled by 30, the first scrolling column starts at 70; the clip begins at
            // 100, so its first 30 pixels are not drawn.
            p.setClipRect(frozen ? QRect(0, 0, width(), height())
                                 : QRect(origin + frozenWidth, 0, width() - origin - frozenWidth, height()));
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
            const QString text = size_t(c) < m_grid->m_footerTexts.size() ? m_grid->m_footerTexts[size_t(c)] : QString();
            if (!text.isEmpty()) {
                // A footer text is aligned like the column's cells, asked of the first row.
                // Without rows there is no cell to ask, and the text stands left.
                const QVariant align = m_grid->m_model->index(0, c).isValid()
                                           ? m_grid->m_model->index(0, c).data(Qt::TextAlignmentRole)
                                           : QVariant();
                const Qt::Alignment a = align.isValid() ? align.value<Qt::Alignment>() : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
                p.setPen(palette().color(QPalette::ButtonText));
                p.drawText(cell.adjusted(3, 0, -4, 0), int(a), text);
            }
            p.restore();
        }
    }

private:
    DbGrid *m_grid;
};

// The row of group captions above the titles: one cell per run of adjacent
// columns sharing a group, laid over their title sections.
class GroupBar : public QWidget {
public:
    explicit GroupBar(DbGrid *grid) : QWidget(grid), m_grid(grid)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Window);
    }

    QSize sizeHint() const override { return {100, fontMetrics().height() + 8}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QTableView *view = m_grid->m_view;
        const QHeaderView *header = view->horizontalHeader();
        // groupSpans gives rectangles in the grid's coordinates; taking away the bar's own
        // position turns them into the bar's.
        const QPoint offset = -pos();
        const int viewportLeft = view->viewport()->mapTo(m_grid, QPoint(0, 0)).x();
        const int viewportRight = viewportLeft + view->viewport()->width();
        int frozenWidth = 0;
        for (int c = 0; c < m_grid->m_frozenCount && c < header->count(); ++c)
            frozenWidth += header->isSectionHidden(c) ? 0 : header->sectionSize(c);
        for (const DbGrid::GroupSpan &span : m_grid->groupSpans()) {
            const QRect clip = span.frozen ? QRect(viewportLeft, 0, frozenWidth, height())
                                           : QRect(viewportLeft + frozenWidth, 0,
                                                   viewportRight - viewportLeft - frozenWidth, height());
            const QRect cell = span.rect.translated(offset);
            // The visible part of the run. A run from 0 to 300 of which the first 200 pixels are
            // scrolled away is drawn whole but clipped, with its caption centred in the remaining
            // 100.
            const QRect shown = cell.intersected(clip);
            if (shown.isEmpty())
                continue;
            p.save();
            p.setClipRect(clip);
            p.fillRect(cell, palette().color(QPalette::Button));
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::ButtonText));
            // The caption stays readable while part of its run is scrolled away.
            p.drawText(shown.adjusted(3, 0, -3, 0), Qt::AlignCenter,
                       m_grid->m_model->column(span.first).group);
            p.restore();
        }
    }

private:
    DbGrid *m_grid;
};

// Builds the parts and wires them. The order matters in places: the view needs its model before
// its selection model can be connected, and slots on one signal run in the order they are
// connected here, so after a reset the widths are settled before the row filter is applied.
DbGrid::DbGrid(QWidget *parent) : QWidget(parent)
{
    m_model = new DatasetModel(this);
    m_view = new GridView(this, this);
    m_view->setModel(m_model);
    m_view->setEditable(false);
    m_footer = new FooterBar(this);
    m_footer->hide();
    m_groupBar = new GroupBar(this);
    m_groupBar->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupBar);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    // Focus given to the grid goes to the view, where the keys are handled.
    setFocusProxy(m_view);

    QHeaderView *header = m_view->horizontalHeader();
    header->setSectionsClickable(false);
    connect(header, &QHeaderView::sectionClicked, this, &DbGrid::titleClicked);
    // A frozen column exists in both views, so a width changed in the main one is copied to the
    // other, and the overlay is resized to the new total.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (m_frozen && column < m_frozenCount) {
            m_frozen->setColumnWidth(column, size);
            updateFrozenView();
        }
        m_footer->update();
        m_groupBar->update();
    });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_groupBar, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::geometriesChanged, m_groupBar, qOverload<>(&QWidget::update));

    connect(m_model, &DatasetModel::currentRecordChanged, this, &DbGrid::followDataset);
    // setModel gave the view this selection model. Another setModel on the view would replace it
    // and leave this connection on the old one.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { followView(current.row()); });
    connect(m_model, &DatasetModel::writeFailed, this, [this](const QString &message) {
        // Counted before anyone is told, so endEdit can see that a write was refused by comparing
        // the count before and after.
        ++m_refusals;
        // A refused edit is never silent: a grid whose form does not show
        // its failures shows them itself.
        if (isSignalConnected(QMetaMethod::fromSignal(&DbGrid::failed)))
            emit failed(message);
        else
            Dialogs::warning(message);
    });
    // On an editable cell a double click opens the editor, so it picks the row on read-only cells
    // alone.
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && !(index.flags() & Qt::ItemIsEditable))
            emit chosen(index.row());
    });

    // Column widths survive a reopen or refill of the dataset while its
    // columns stay: the view keeps its sections through a reset that leaves
    // their number as it was, so they are neither read nor set again (either
    // lays the view's rows out there and then, at every refill of a form's
    // lines, rather than once when it is painted).
    auto columnsBefore = std::make_shared<int>(-1);
    // The count is shared by the two lambdas: taken just before the reset and compared just after
    // it. An equal count keeps the widths and at most widens them, while a different one sets
    // every width anew.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this, columnsBefore] { *columnsBefore = m_model->columnCount(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this, columnsBefore] {
        if (*columnsBefore == m_model->columnCount()) {
            widenToValues(0, kRowsMeasured);
        } else {
            applyWidths();
        }
        updateFrozenView();
        showSortIndicator();
        m_groupBar->update();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::invalidateFooter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DbGrid::invalidateFooter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        // Trims the inserted rows to those that are measured. If kRowsMeasured were 50, inserting
        // rows 48 to 60 would measure min(60, 49) - 48 + 1 = 2 rows, 48 and 49.
        if (first < kRowsMeasured)
            widenToValues(first, std::min(last, kRowsMeasured - 1) - first + 1);
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        if (from.row() < kRowsMeasured)
            widenToValues(from.row(), std::min(to.row(), kRowsMeasured - 1) - from.row() + 1);
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DbGrid::invalidateFooter);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DbGrid::invalidateFooter);
    // A new row or a changed value can pass or fail the conditions, so the whole filter is applied
    // again. Without a filter this costs nothing, however often the signals come.
    const auto refilter = [this] {
        if (!m_rowFilter.empty())
            applyRowFilter();
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, refilter);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, refilter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, refilter);
    connect(m_model, &QAbstractItemModel::dataChanged, this, refilter);
}

// Replaces the conditions and applies them at once. An empty list shows all rows again, since
// rowShown then refuses none.
void DbGrid::setRowFilter(std::vector<GridCondition> conditions)
{
    m_rowFilter = std::move(conditions);
    applyRowFilter();
}

// A row is shown when it meets all the conditions. One whose field no column shows is passed over,
// so it hides nothing. Both the stored value and the shown text are handed on, the text being what
// the user reads in the cell.
bool DbGrid::rowShown(int row) const
{
    for (const GridCondition &c : m_rowFilter) {
        const int column = m_model->columnOf(c.field);
        if (column < 0)
            continue;
        const QModelIndex cell = m_model->index(row, column);
        if (!meetsCondition(c, cell.data(DatasetModel::ValueRole), cell.data(Qt::DisplayRole).toString()))
            return false;
    }
    return true;
}

void DbGrid::applyRowFilter()
{
    m_shownRows = 0;
    // No filter and no row hidden by the last one: nothing to walk, however
    // many rows a ledger shows.
    if (m_rowFilter.empty() && !m_rowsHidden) {
        m_shownRows = m_model->rowCount();
        emit rowFilterChanged();
        return;
    }
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const bool shown = rowShown(r);
        // Rows are hidden in the views alone; the model and the dataset keep them, so footer sums
        // still count them. Both views must hide the same rows or the frozen cells would stand
        // beside the wrong ones.
        m_view->setRowHidden(r, !shown);
        if (m_frozen)
            m_frozen->setRowHidden(r, !shown);
        m_shownRows += shown ? 1 : 0;
    }
    // Remembered so that clearing the filter walks the rows once more to show them, after which an
    // empty filter takes the short way above.
    m_rowsHidden = m_shownRows < m_model->rowCount();
    emit rowFilterChanged();
}

// Without a filter the model is asked, because m_shownRows is set by applyRowFilter alone and is
// not kept up while rows come and go unfiltered.
int DbGrid::shownRowCount() const
{
    return m_rowFilter.empty() ? m_model->rowCount() : m_shownRows;
}

// Takes the lengths of the table's text columns as limits for the cell editors. Names are kept in
// lower case, as sizeLimit looks them up, and a later table overwrites a field of the same name.
// An editor reads its limit when it is created, so one already open keeps its own.
void DbGrid::limitTo(const db::Table &table)
{
    for (const db::Column &c : table.columns())
        if (c.type == db::FieldType::String && c.size > 0)
            m_sizeLimits[c.name.toLower()] = c.size;
}

int DbGrid::sizeLimit(const QString &field) const
{
    const auto found = m_sizeLimits.find(field.toLower());
    return found == m_sizeLimits.end() ? 0 : found->second;
}

// Opens the current record's cell in this column with its list unfolded. It does nothing when no
// column shows the field or there is no current record; a cell that opens no drop-down just
// becomes current or opens its ordinary editor.
void DbGrid::dropDown(const QString &field)
{
    const int column = m_model->columnOf(field);
    const int row = m_model->currentRow();
    if (column < 0 || row < 0)
        return;
    const QModelIndex at = m_model->index(row, column);
    view()->setFocus();
    view()->setCurrentIndex(at);
    view()->edit(at);
    if (auto *box = qobject_cast<QComboBox *>(view()->indexWidget(at))) {
        box->setFocus();
        box->showPopup();
    }
}

// Ends an open cell editor by taking the focus from it, upon which Qt's delegate writes the text
// and closes the editor. True means that an editor held the focus, not that its text was accepted;
// endEdit tells the two apart.
bool DbGrid::commitEdit()
{
    QTableView *table = view();
    QWidget *focused = QApplication::focusWidget();
    if (!focused || focused == table || !table->viewport()->isAncestorOf(focused))
        return false;
    table->setFocus();
    return true;
}

// Compares the number of refusals around the commit: 2 before and 3 after means this entry was
// refused. It relies on the write, and its writeFailed, happening within commitEdit.
DbGrid::EditEnd DbGrid::endEdit()
{
    const int refusals = m_refusals;
    if (!commitEdit())
        return EditEnd::NoneOpen;
    return m_refusals == refusals ? EditEnd::Written : EditEnd::Refused;
}

DbGrid::~DbGrid()
{
    // Stop observing before the views go, so a last notification finds no half-destroyed grid.
    m_model->setDataset(nullptr);
}

void DbGrid::setDataset(db::Dataset *dataset)
{
    m_paged = nullptr;
    m_model->setDataset(dataset);
}

void DbGrid::setPagedDataset(db::PagedQuery *rows)
{
    // setDataset forgets the paged query, so m_paged has to be set after it.
    setDataset(rows);
    m_paged = rows;
    // The connections are made once for the grid's life. They do no harm with a plain dataset, as
    // fetchWhenNearTheEnd returns when m_paged is null.
    if (m_fetchesPages)
        return;
    m_fetchesPages = true;
    QScrollBar *bar = m_view->verticalScrollBar();
    // Queued: the scroll bar changes while the grid is taking in rows.
    connect(bar, &QScrollBar::valueChanged, this, &DbGrid::fetchWhenNearTheEnd, Qt::QueuedConnection);
    connect(bar, &QScrollBar::rangeChanged, this, &DbGrid::fetchWhenNearTheEnd, Qt::QueuedConnection);
    // A page that does not fill the grid brings the next one at once.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::fetchWhenNearTheEnd, Qt::QueuedConnection);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DbGrid::fetchWhenNearTheEnd, Qt::QueuedConnection);
}

void DbGrid::fetchWhenNearTheEnd()
{
    if (!m_paged || !m_paged->canFetchMore() || !isVisible())
        return;
    const QScrollBar *bar = m_view->verticalScrollBar();
    // Fetches within a page of the end: with a maximum of 980 and a page of 20, 959 waits and 960
    // fetches. When the rows do not fill the view the maximum is 0, which also passes, so pages
    // keep coming until the view is full or the query has no more.
    if (bar->value() < bar->maximum() - bar->pageStep())
        return;
    runGuarded([this] { m_paged->fetchMore(); });
}

db::Dataset *DbGrid::dataset() const
{
    return m_model->dataset();
}

void DbGrid::setColumns(std::vector<Column> columns)
{
    // Worked out before the list is moved into the model, after which it can no longer be read
    // here. One editable column makes the whole grid a grid for entry.
    const bool editable = std::any_of(columns.begin(), columns.end(), [](const Column &c) { return c.canEdit; });
    m_model->setColumns(std::move(columns));
    m_view->setEditable(editable);
    if (m_frozen)
        m_frozen->setEditable(editable);
    applyWidths();
    updateFrozenView();
    updateGroupBar();
    // Selects the current record again, now as whole rows or single cells, whichever setEditable
    // has just chosen.
    if (dataset())
        followDataset(dataset()->recNo());
}

void DbGrid::updateGroupBar()
{
    const auto &cols = m_model->columns();
    const bool any = std::any_of(cols.begin(), cols.end(), [](const Column &c) { return !c.group.isEmpty(); });
    m_groupBar->setVisible(any);
    m_groupBar->update();
}

// Runs of visible adjacent columns with one group; the frozen columns form
// runs of their own, since they do not scroll with the rest.
std::vector<DbGrid::GroupSpan> DbGrid::groupSpans() const
{
    std::vector<GroupSpan> spans;
    // isHidden is true for a bar hidden on purpose, not for one whose window has yet to appear, so
    // captions can be worked out before the grid is on the screen.
    if (m_groupBar->isHidden())
        return spans;
    const bool frozenShown = m_frozen && m_frozenCount > 0;
    const int top = m_groupBar->y();
    const int height = m_groupBar->height();
    QString current;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        const bool frozen = frozenShown && c < m_frozenCount;
        const QHeaderView *header = (frozen ? m_frozen : m_view)->horizontalHeader();
        // Each header counts from its own viewport; mapped to the grid, frozen and scrolled
        // sections can be compared and painted together.
        const int x = header->viewport()->mapTo(this, QPoint(header->sectionViewportPosition(c), 0)).x();
        const QRect cell(x, top, header->sectionSize(c), height);
        const QString group = m_model->column(c).group;
        if (group.isEmpty()) {
            // A column without a group ends the run. Columns grouped Stok, Stok, none, Stok give
            // two spans, 0 to 1 and 3 to 3. A hidden column is skipped above and ends nothing.
            current.clear();
            continue;
        }
        if (!spans.empty() && group == current && spans.back().frozen == frozen) {
            spans.back().last = c;
            spans.back().rect = spans.back().rect.united(cell);
        } else {
            spans.push_back({c, c, frozen, cell});
        }
        current = group;
    }
    return spans;
}

// The rectangle, in the grid's coordinates, of the caption over a column, covering its whole run.
// It is empty when the column has no caption or the bar is hidden.
QRect DbGrid::groupCaptionRect(int column) const
{
    for (const GroupSpan &span : groupSpans()) {
        if (column >= span.first && column <= span.last)
            return span.rect;
    }
    return {};
}

const std::vector<Column> &DbGrid::columns() const
{
    return m_model->columns();
}

QTableView *DbGrid::view() const
{
    return m_view;
}

// The dataset's own record number, or -1 without a dataset. Rows of the model can lie one further
// down while a record is being inserted, so this is not a row to index the view with.
int DbGrid::currentRow() const
{
    return dataset() ? dataset()->recNo() : -1;
}

QSize DbGrid::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    int columns = m_view->horizontalHeader()->length() + 2 * m_view->frameWidth()
                  + m_view->verticalScrollBar()->sizeHint().width();
    if (!m_view->verticalHeader()->isHidden())
        columns += m_view->verticalHeader()->sizeHint().width();
    // Room for a page of rows to read, where the window has it.
    const int rows = m_view->horizontalHeader()->sizeHint().height()
                     + kRowsShown * m_view->verticalHeader()->defaultSectionSize() + 2 * m_view->frameWidth()
                     + m_view->horizontalScrollBar()->sizeHint().height();
    // Swaps the view's own height in the layout's hint for that of a page of rows and keeps the
    // bars around it. With a hint of 220, of which the view has 192, and 400 wanted for the rows,
    // the result is 220 + 208 = 428.
    return {std::max(hint.width(), columns), hint.height() + std::max(0, rows - m_view->sizeHint().height())};
}

void DbGrid::applyWidths()
{
    const int charWidth = m_view->fontMetrics().averageCharWidth();
    const QFontMetrics titleMetrics(m_view->horizontalHeader()->font());
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const Column column = m_model->column(c);
        const QStringList lines = titleLines(column.title);
        int chars = column.width;
        if (chars <= 0) {
            // Without a declared width the longest title line decides, plus 2 characters and at
            // least 6. "Kode|Customer" has lines of 4 and 8, so it gets 10 characters, which at 7
            // pixels each makes 10 * 7 + 10 = 80 pixels.
            chars = 6;
            for (const QString &line : lines)
                chars = std::max(chars, int(line.size()) + 2);
        }
        // Never narrower than the title: a declared width counts average
        // characters, which capital titles outrun.
        int width = chars * charWidth + 10;
        for (const QString &line : lines)
            width = std::max(width, titleMetrics.horizontalAdvance(line) + 16);
        m_view->setColumnWidth(c, width);
    }
    updateGeometry();
    // Comes after the declared widths are set, because it can widen a column but not take back a
    // width.
    widenToValues(0, kRowsMeasured);
    m_footer->update();
}

// The width of a text in m_measuredFont, kept for the next time the same text is shown.
// widenToValues drops the kept widths when the view's font changes, so a caller must have passed
// that check first.
int DbGrid::textWidth(const QString &text)
{
    if (const auto found = m_textWidths.constFind(text); found != m_textWidths.constEnd())
        return *found;
    // Bounded: a grid scrolled through many rows keeps a few thousand.
    if (m_textWidths.size() >= 4096)
        m_textWidths.clear();
    const int width = QFontMetrics(m_measuredFont).horizontalAdvance(text);
    m_textWidths.insert(text, width);
    return width;
}

// Widens columns whose shown values in rows [first, first + count) would be
// cut; never narrows one, so a user's or the declaration's width stays when
// the values fit. Only the first rows are measured, to keep opening a large
// list cheap; free-text columns grow to a bound.
void DbGrid::widenToValues(int first, int count)
{
    // first + count may reach beyond the last row, and an empty model gives no rows; both end
    // here.
    const int rows = std::min(m_model->rowCount(), first + count);
    if (first >= rows)
        return;
    const QFontMetrics metrics(m_view->font());
    if (!m_asciiMeasured || m_view->font() != m_measuredFont) {
        m_asciiMeasured = true;
        m_measuredFont = m_view->font();
        m_textWidths.clear();
        // One advance for each plain character from the space to the tilde, 95 in all, held at the
        // character's code less 0x20. fitsAnyway adds these up instead of laying out the text.
        for (char16_t ch = 0x20; ch < 0x7f; ++ch)
            m_asciiAdvance[ch - 0x20] = metrics.horizontalAdvance(QChar(ch));
    }
    const int bound = 60 * metrics.averageCharWidth();
    // A plain text is never wider than its characters' advances side by
    // side, with a pixel each for rounding; one that fits the column so is
    // not measured (measuring is what costs when a display fills the grid).
    const auto fitsAnyway = [this](const QString &text, int columnWidth) {
        int width = 12;
        for (const QChar ch : text) {
            if (ch.unicode() < 0x20 || ch.unicode() >= 0x7f)
                return false;
            width += m_asciiAdvance[ch.unicode() - 0x20] + 1;
            if (width > columnWidth)
                return false;
        }
        return true;
    };
    bool widened = false;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_view->isColumnHidden(c) || m_model->column(c).tick)
            continue;
        const int columnWidth = m_view->columnWidth(c);
        const bool styled = m_model->hasStyle(c);
        int needed = 0;
        for (int r = first; r < rows; ++r) {
            // A bold cell is wider.
            const QVariant font = styled ? m_model->index(r, c).data(Qt::FontRole) : QVariant();
            const QString text = m_model->text(r, c);
            if (!font.isValid() && fitsAnyway(text, columnWidth))
                continue;
            // The rule's font may state no more than bold; resolve fills in the family and size
            // from the view's font. Such widths go past textWidth, whose kept values belong to the
            // plain font.
            const int width = font.isValid()
                                  ? QFontMetrics(font.value<QFont>().resolve(m_view->font())).horizontalAdvance(text)
                                  : textWidth(text);
            needed = std::max(needed, width + 12);
        }
        // With an average character of 7 pixels the bound is 420: a text of 900 widens its column
        // to 420 and no further. A column already wider than that stays as it is.
        needed = std::min(needed, bound);
        if (needed > m_view->columnWidth(c)) {
            m_view->setColumnWidth(c, needed);
            widened = true;
        }
    }
    if (widened) {
        updateFrozenView();
        // The window that holds the grid may give it the room it now asks.
        updateGeometry();
    }
}

void DbGrid::setFrozenColumns(int count)
{
    // The second view is created on first need and kept from then on; a count of 0 hides it. Its
    // editing, selection, colours and header clicks are copied from the main view as they stand
    // now, and the setters keep both views alike afterwards.
    m_frozenCount = std::max(0, count);
    if (m_frozenCount > 0 && !m_frozen) {
        m_frozen = new GridView(this, m_view);
        m_frozen->setModel(m_model);
        // With one selection model the two views have one current cell and one highlight, so
        // followDataset need set it in the main view alone. It has to follow setModel, which gives
        // the view a selection model of its own.
        m_frozen->setSelectionModel(m_view->selectionModel());
        // The keyboard stays with the main view, so a click on a frozen column does not carry the
        // focus to a second table.
        m_frozen->setFocusPolicy(Qt::NoFocus);
        m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setFrameShape(QFrame::NoFrame);
        m_frozen->setEditable(m_view->editTriggers() != QAbstractItemView::NoEditTriggers);
        m_frozen->setSelectionBehavior(m_view->selectionBehavior());
        m_frozen->setAlternatingRowColors(m_view->alternatingRowColors());
        m_frozen->setPalette(m_view->palette());
        m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_frozen->horizontalHeader()->setSectionsClickable(m_view->horizontalHeader()->sectionsClickable());
        // Both are children of the main view; this lifts the overlay above the scrolling cells,
        // which would otherwise cover it.
        m_view->viewport()->stackUnder(m_frozen);
        // Scrolling either view scrolls the other. The two connections do not run in circles,
        // since a scroll bar set to the value it already has sends no signal.
        connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, m_view->verticalScrollBar(), &QScrollBar::setValue);
        connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
        connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked, this, &DbGrid::titleClicked);
        connect(m_frozen, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
            if (index.isValid() && !(index.flags() & Qt::ItemIsEditable))
                emit chosen(index.row());
        });
        connect(m_frozen->horizontalHeader(), &QHeaderView::sectionResized, m_groupBar,
                qOverload<>(&QWidget::update));
        m_view->installEventFilter(this);
    }
    updateFrozenView();
    m_groupBar->update();
}

void DbGrid::updateFrozenView()
{
    if (!m_frozen)
        return;
    m_frozen->setVisible(m_frozenCount > 0);
    if (m_frozenCount == 0)
        return;
    int width = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const bool shown = c < m_frozenCount;
        m_frozen->setColumnHidden(c, !shown);
        if (shown) {
            m_frozen->setColumnWidth(c, m_view->columnWidth(c));
            width += m_view->columnWidth(c);
        }
    }
    m_frozen->horizontalHeader()->setFixedHeight(m_view->horizontalHeader()->height());
    // Covers the main view's title row and cells from its left edge, as wide as the frozen columns
    // together. The same columns lie hidden beneath it in the main view.
    m_frozen->setGeometry(m_view->viewport()->x(), m_view->frameWidth(), width,
                          m_view->viewport()->height() + m_view->horizontalHeader()->height());
    m_frozen->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
}

// The overlay is in no layout, so it has to be placed again whenever the main view is resized or
// shown. The event goes on to the view as usual.
bool DbGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        updateFrozenView();
        m_groupBar->update();
    }
    return QWidget::eventFilter(watched, event);
}

// An invalid colour turns the striping off. Frozen columns set up later take the striping and
// palette over from the main view, so either call may come first.
void DbGrid::setAlternateRowColor(const QColor &color)
{
    for (QTableView *v : {static_cast<QTableView *>(m_view), static_cast<QTableView *>(m_frozen)}) {
        if (!v)
            continue;
        v->setAlternatingRowColors(color.isValid());
        if (color.isValid()) {
            QPalette palette = v->palette();
            palette.setColor(QPalette::AlternateBase, color);
            v->setPalette(palette);
        }
    }
}

void DbGrid::setRowStyle(RowStyleRule rule)
{
    m_model->setRowStyle(std::move(rule));
}

void DbGrid::setFooterText(const QString &field, const QString &text)
{
    // Kept by field name in lower case and not by column, so it can be set before the columns are.
    // It replaces a sum set for the same field, as setFooterSum replaces a text.
    m_footerCells[field.toLower()] = {false, text};
    m_footer->show();
    invalidateFooter();
}

void DbGrid::setFooterSum(const QString &field)
{
    m_footerCells[field.toLower()] = {true, {}};
    m_footer->show();
    invalidateFooter();
}

void DbGrid::clearFooter()
{
    m_footerCells.clear();
    m_footer->hide();
    invalidateFooter();
}

// Refreshes first, so it may be asked before the footer has been painted. A field no column shows
// gives an empty text.
QString DbGrid::footerText(const QString &field) const
{
    refreshFooter();
    const int column = m_model->columnOf(field);
    return column >= 0 && size_t(column) < m_footerTexts.size() ? m_footerTexts[size_t(column)] : QString();
}

void DbGrid::invalidateFooter()
{
    m_footerDirty = true;
    m_footer->update();
}

// Sums are taken afresh over the whole dataset, once per change, when the
// footer is next painted or read.
void DbGrid::refreshFooter() const
{
    if (m_footerDirty) {
        m_footerTexts.assign(size_t(m_model->columnCount()), QString());
        db::Dataset *ds = dataset();
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const Column col = m_model->column(c);
            const auto it = m_footerCells.find(col.field.toLower());
            if (it == m_footerCells.end())
                continue;
            if (!it->second.sum) {
                m_footerTexts[size_t(c)] = it->second.text;
                continue;
            }
            const int field = m_model->fieldOf(c);
            if (!ds || field < 0)
                continue;
            db::Currency total;
            // Runs over the dataset's records and not the view's rows, so records hidden by the
            // row filter are in the sum.
            for (int r = 0; r < ds->recordCount(); ++r)
                total += db::values::toCurrency(ds->cell(r, field));
            // Shown in the column's own format: 1500 and 2250 under "#,##0" give "3.750". The
            // total is formatted as an amount whatever type the field has.
            m_footerTexts[size_t(c)] = formatValue(QVariant::fromValue(total), db::FieldType::Currency, col.format);
        }
        m_footerDirty = false;
    }
}

void DbGrid::setTitleSorting(bool on)
{
    m_titleSorting = on;
    // Titles react to clicks for either reason. setSortHandler calls back here so that adding or
    // removing a handler updates both headers.
    const bool clickable = m_titleSorting || m_sortHandler;
    m_view->horizontalHeader()->setSectionsClickable(clickable);
    if (m_frozen)
        m_frozen->horizontalHeader()->setSectionsClickable(clickable);
}

void DbGrid::setSortHandler(SortHandler handler)
{
    m_sortHandler = std::move(handler);
    setTitleSorting(m_titleSorting);
}

void DbGrid::titleClicked(int column)
{
    const QString field = m_model->column(column).field;
    if (m_model->fieldOf(column) >= 0) {
        // A handler takes the click in place of the grid's own sorting, and the arrow stays as it
        // was unless the handler calls sortBy or setSortState. Otherwise the first click on a
        // title sorts upwards, the next one downwards, and a click on another title starts upwards
        // again.
        if (m_sortHandler)
            ui::runGuarded([&] { m_sortHandler(field); });
        else if (m_titleSorting)
            sortBy(field, field.compare(m_sortField, Qt::CaseInsensitive) == 0 ? !m_sortDescending : false);
    }
    // The header turns its own arrow on every click; ours says what was done.
    showSortIndicator();
}

// The chosen order as a term for SQL. While nothing is sorted the fallback stands alone and
// upwards, whatever the direction was last.
QString DbGrid::orderBy(const QString &fallback) const
{
    const QString field = m_sortField.isEmpty() ? fallback : m_sortField;
    return db::quoteIdentifier(field) + (m_sortDescending && !m_sortField.isEmpty() ? QStringLiteral(" DESC") : QString());
}

// Sorts by reopening a query with a new order or by reordering a memory table. The sort state
// changes after success alone, so the arrow keeps matching the rows when a sort fails. Any other
// kind of dataset gives false without a message.
bool DbGrid::sortBy(const QString &field, bool descending)
{
    const int column = m_model->columnOf(field);
    const int index = m_model->fieldOf(column);
    db::Dataset *ds = dataset();
    if (!ds || column < 0 || index < 0)
        return false;
    // The name reaching SQL is the dataset's own, never the caller's text.
    const QString name = ds->fieldName(index);
    if (auto *query = dynamic_cast<db::Query *>(ds)) {
        // A name the result repeats (two joined tables) is ordered by position.
        const QStringList names = ds->fieldNames();
        const bool repeated = std::count_if(names.cbegin(), names.cend(), [&](const QString &n) {
                                  return n.compare(name, Qt::CaseInsensitive) == 0;
                              }) > 1;
        // Positions in ORDER BY count from 1, so a repeated name at field 2, sorted downwards,
        // becomes "3 DESC".
        const QString term = (repeated ? QString::number(index + 1) : db::quoteIdentifier(name))
                             + (descending ? QStringLiteral(" DESC") : QString());
        const QString before = query->sql();
        try {
            query->replaceSql(db::withOrderBy(before, term));
            query->open();
        } catch (const std::exception &e) {
            // Puts the former statement back and opens it, so that a failed sort does not leave
            // the grid without its rows.
            query->replaceSql(before);
            try {
                query->open();
            } catch (const std::exception &) {
                // The first message is the one worth showing.
            }
            emit failed(QString::fromUtf8(e.what()));
            return false;
        }
    } else if (auto *table = dynamic_cast<db::MemTable *>(ds)) {
        try {
            table->sortBy(name, descending);
        } catch (const std::exception &e) {
            emit failed(QString::fromUtf8(e.what()));
            return false;
        }
    } else {
        return false;
    }
    setSortState(m_model->column(column).field, descending);
    return true;
}

void DbGrid::setSortState(const QString &field, bool descending)
{
    m_sortField = field;
    m_sortDescending = descending;
    // The search follows the sort: after sorting by a column, typing in the search box looks in
    // that column. A form wanting another has to call setSearchField after this.
    m_searchField = field;
    showSortIndicator();
}

void DbGrid::showSortIndicator()
{
    // Without a sorted field, or with one that no column shows, the column is -1 and both headers
    // drop their arrow.
    const int column = m_sortField.isEmpty() ? -1 : m_model->columnOf(m_sortField);
    const Qt::SortOrder order = m_sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
    for (QTableView *v : {static_cast<QTableView *>(m_view), static_cast<QTableView *>(m_frozen)}) {
        if (!v)
            continue;
        v->horizontalHeader()->setSortIndicatorShown(column >= 0);
        v->horizontalHeader()->setSortIndicator(column, order);
    }
}

void DbGrid::setSearchBox(QLineEdit *box)
{
    // Cuts every connection from the former box to this grid, so its typing no longer searches
    // here. A null box just detaches.
    if (m_searchBox)
        disconnect(m_searchBox, nullptr, this, nullptr);
    m_searchBox = box;
    if (box) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString &text) {
            // Looked up at each keystroke, so a handler may be set or removed after the box.
            if (m_searchHandler)
                m_searchHandler(text);
            else
                search(text);
        });
        connect(box, &QObject::destroyed, this, [this] { m_searchBox = nullptr; });
    }
}

void DbGrid::setSearchHandler(SearchHandler handler)
{
    m_searchHandler = std::move(handler);
}

void DbGrid::setSearchField(const QString &field)
{
    m_searchField = field;
}

// The field set by setSearchField or by the last sort, else the first column's; empty when the
// grid has no columns.
QString DbGrid::searchField() const
{
    if (!m_searchField.isEmpty())
        return m_searchField;
    return m_model->columnCount() > 0 ? m_model->column(0).field : QString();
}

// Moves the dataset to the first record from fromRow on that matches, and the view follows through
// currentRecordChanged. An empty text, a field the dataset lacks or no match gives false and
// leaves the current record alone.
bool DbGrid::search(const QString &text, int fromRow)
{
    db::Dataset *ds = dataset();
    const int column = m_model->columnOf(searchField());
    if (!ds || text.isEmpty() || column < 0 || m_model->fieldOf(column) < 0)
        return false;
    const int field = m_model->fieldOf(column);
    const Column col = m_model->column(column);
    for (int r = std::max(0, fromRow); r < ds->recordCount(); ++r) {
        const QVariant value = ds->cell(r, field);
        // What the user sees is what they type: dates and amounts as shown.
        const QString shown = ds->fieldType(field) == db::FieldType::String
                                  ? db::values::toString(value)
                                  : formatValue(value, ds->fieldType(field), col.format);
        // An amount of 12500 under "#,##0" reads "12.500". Matched from the start, "12.5" finds it
        // and "125" does not.
        if (m_searchMatch == SearchMatch::Contains ? shown.contains(text, Qt::CaseInsensitive)
                                                   : shown.startsWith(text, Qt::CaseInsensitive)) {
            try {
                ds->moveTo(r);
            } catch (const std::exception &e) {
                emit failed(QString::fromUtf8(e.what()));
                return false;
            }
            return true;
        }
    }
    return false;
}

// Puts the view's highlight on the dataset's current record. Setting the current cell fires
// currentRowChanged at once, and m_syncing keeps followView from taking that for a move by the
// user.
void DbGrid::followDataset(int row)
{
    if (m_syncing)
        return;
    m_syncing = true;
    if (row < 0 || row >= m_model->rowCount()) {
        m_view->selectionModel()->clear();
    } else {
        // Stays in the user's column while the record changes. With no current cell it starts at
        // column 0 and steps over hidden columns, so a grid whose first column is hidden lands on
        // the next one.
        int column = std::max(m_view->currentIndex().column(), 0);
        while (column < m_model->columnCount() - 1 && m_view->isColumnHidden(column))
            ++column;
        const QModelIndex index = m_model->index(row, column);
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (m_view->selectionBehavior() == QAbstractItemView::SelectRows)
            flags |= QItemSelectionModel::Rows;
        m_view->selectionModel()->setCurrentIndex(index, flags);
        m_view->scrollTo(index);
    }
    m_syncing = false;
}

// Takes the dataset to the row the user moved to. A record being inserted is first posted or
// cancelled, and when that or the move is refused, the view goes back to where the dataset still
// stands.
void DbGrid::followView(int row)
{
    db::Dataset *ds = dataset();
    if (m_syncing || !ds || row < 0 || row == m_model->currentRow())
        return;
    m_syncing = true;
    QString error;
    bool refused = false;
    try {
        // Leaving a new row posts it, or drops it when nothing was typed into it.
        if (m_model->pendingRow() >= 0) {
            if (auto *table = dynamic_cast<db::MemTable *>(ds); table && !table->isModified())
                table->cancel();
            else if (table)
                table->post();
        }
        // The rows may have moved meanwhile; the view's current row moved with them.
        const int target = m_model->datasetRow(m_view->currentIndex().row());
        if (target >= 0)
            ds->moveTo(target);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
        refused = true;
    }
    // Cleared before followDataset is called, which returns at once while it is set and would
    // leave the highlight on the row that was refused.
    m_syncing = false;
    if (refused) {
        followDataset(m_model->currentRow());
        // A post stopped without a word (a line without its item) says nothing.
        if (!error.isEmpty())
            emit failed(error);
    }
}

} // namespace ui
