#pragma once

#include "platform/ui/DatasetModel.h"
#include "platform/ui/GridFilter.h"

#include <QFont>
#include <QHash>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <vector>

class QLineEdit;
class QTableView;

namespace db {
class PagedQuery;
class Table;
}

namespace ui {

class FooterBar;
class GroupBar;
class GridView;

// The data-aware grid of the forms: a table view over a DatasetModel, with
// columns declared as data, frozen leading columns, a footer of texts and
// totals, row colours by rule, click-to-sort titles and an incremental search
// box. A form declares it in a few lines:
//
//   grid->setDataset(&QList);
//   grid->setColumns({{"KodeBrg", "KODE", 10}, {"NamaBrg", "NAMA", 30},
//                     {"HargaRetail", "RETAIL", 12, "#,##0"}});
//   grid->setFrozenColumns(1);
//   grid->setAlternateRowColor(ui::colorFromBgr(0xDDFFDD));
//   grid->setTitleSorting(true);
//   grid->setSearchBox(dbcari);
//
// Columns declared with grouped("HARGA") side by side share one caption in a
// row above their titles; that row shows only when some column has a group.
//   connect(grid, &ui::DbGrid::chosen, this, &TFlistBarang::GridlistDblClick);
//
// The grid is read-only unless a column is declared editable (memory tables
// only). Enter and double-click emit chosen().
class DbGrid : public QWidget {
    Q_OBJECT
public:
    // Called with the field of a clicked title instead of the grid's own
    // sorting; the form re-runs its query and calls setSortState().
    using SortHandler = std::function<void(const QString &field)>;
    // Called with the text of the search box instead of positioning; for
    // lists that filter by re-running their query.
    using SearchHandler = std::function<void(const QString &text)>;

    explicit DbGrid(QWidget *parent = nullptr);
    ~DbGrid() override;

    // As wide as its columns and as tall as a page of rows, so that the
    // window of a report or a list opens showing them where the screen has room.
    QSize sizeHint() const override;

    void setDataset(db::Dataset *dataset);
    // A dataset read a page at a time (a long list, a card of many lines):
    // scrolled to the end of the rows it holds, the grid reads the next page.
    void setPagedDataset(db::PagedQuery *rows);
    db::Dataset *dataset() const;
    void setColumns(std::vector<Column> columns);
    const std::vector<Column> &columns() const;
    DatasetModel *model() const { return m_model; }
    QTableView *view() const;
    // The dataset's current row.
    int currentRow() const;
    // Ends an open cell edit, writing what was typed, so that a save started
    // by a function key sees it; true when a cell was being edited.
    bool commitEdit();
    // The same, telling what became of the open cell: none was open, what
    // was typed is written, or the grid refused it (its message shown, the
    // cell opened again for correction).
    enum class EditEnd { NoneOpen, Written, Refused };
    EditEnd endEdit();
    // Opens the current row's cell of `field` for editing, with the focus
    // in it; a cell edited by a drop-down (Column::choices) shows its list.
    void dropDown(const QString &field);
    // Text cells take no more characters than the table's columns of their
    // fields hold; more, typed or pasted, is refused with a message
    // (ui::limitLength).
    void limitTo(const db::Table &table);
    // The most characters a cell of the field takes; 0 for no limit.
    int sizeLimit(const QString &field) const;

    // Leading columns that stay in place when the grid scrolls sideways.
    void setFrozenColumns(int count);
    int frozenColumns() const { return m_frozenCount; }
    // Every other row in this colour; an invalid colour turns it off.
    void setAlternateRowColor(const QColor &color);
    void setRowStyle(RowStyleRule rule);

    // The caption cell above `column` in the grid's coordinates: the span of
    // the column's run of like-grouped neighbours as laid out now (scrolled,
    // resized, frozen). Empty when the column has no group.
    QRect groupCaptionRect(int column) const;

    // Footer: a fixed text, or the sum of the column over every row of the
    // dataset in the column's format, kept up to date as the dataset changes.
    // The footer shows once a cell is declared.
    void setFooterText(const QString &field, const QString &text);
    void setFooterSum(const QString &field);
    void clearFooter();
    QString footerText(const QString &field) const;

    // Title clicks sort: a query is reopened with its ORDER BY replaced by the
    // clicked column, a memory table is sorted in memory; a second click on
    // the sorted column turns the direction. Off by default, since line grids
    // keep their order.
    void setTitleSorting(bool on);
    bool titleSorting() const { return m_titleSorting; }
    void setSortHandler(SortHandler handler);
    // Sorts by a column of this grid (any other field is refused: false).
    bool sortBy(const QString &field, bool descending = false);
    // Records the order without sorting: the title arrow and the search field.
    void setSortState(const QString &field, bool descending);
    QString sortField() const { return m_sortField; }
    bool isSortDescending() const { return m_sortDescending; }
    // The ORDER BY of a statement the form writes itself: the sort field
    // (`fallback` while there is none) quoted as a name, " DESC" when
    // descending. The sort field is always one of the grid's columns.
    QString orderBy(const QString &fallback) const;

    // The box whose typing searches the grid (or calls the search handler).
    void setSearchBox(QLineEdit *box);
    void setSearchHandler(SearchHandler handler);
    // The field searched; it follows the sort column, the first column at start.
    void setSearchField(const QString &field);
    QString searchField() const;
    // Moves to the first row from `fromRow` on whose search field begins with
    // (or, with Contains, holds) `text`, ignoring case; false (and no move)
    // when none does.
    enum class SearchMatch { Prefix, Contains };
    void setSearchMatch(SearchMatch match) { m_searchMatch = match; }
    bool search(const QString &text, int fromRow = 0);

    // Shows only the rows meeting every condition (the dataset keeps every
    // row; footers, prints and exports see them all); an empty list shows
    // them all. The filter holds over reopens until it is set again.
    // GridFilterDialog lets the user write one.
    void setRowFilter(std::vector<GridCondition> conditions);
    const std::vector<GridCondition> &rowFilter() const { return m_rowFilter; }
    // The rows the filter leaves on screen.
    int shownRowCount() const;

signals:
    void chosen(int row);
    // The rows on screen changed with the filter.
    void rowFilterChanged();
    // A database error of a re-sort or a refused move or edit; the form shows
    // it. While nothing is connected here, a refused cell edit is shown by
    // the grid itself as a warning. A refused cell entry is edited again with
    // its text.
    void failed(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FooterBar;
    friend class GroupBar;
    friend class GridView;

    struct GroupSpan {
        int first = 0;
        int last = 0;
        bool frozen = false;
        QRect rect; // in the grid's coordinates
    };
    std::vector<GroupSpan> groupSpans() const;
    void updateGroupBar();

    void titleClicked(int column);
    void showSortIndicator();
    void followDataset(int row);
    void followView(int row);
    void applyWidths();
    void widenToValues(int first, int count);
    // The width of a text in the grid's font, measured once: a reopen shows
    // mostly the texts it showed before.
    int textWidth(const QString &text);
    static constexpr int kRowsMeasured = 100;
    // The rows a grid asks room for: a window sized to its grid reads a page of them.
    static constexpr int kRowsShown = 18;
    void updateFrozenView();
    bool rowShown(int row) const;
    void applyRowFilter();
    void invalidateFooter();
    void refreshFooter() const;
    void fetchWhenNearTheEnd();

    GridView *m_view = nullptr;
    db::PagedQuery *m_paged = nullptr;
    bool m_fetchesPages = false;
    GridView *m_frozen = nullptr;
    FooterBar *m_footer = nullptr;
    GroupBar *m_groupBar = nullptr;
    DatasetModel *m_model = nullptr;
    QLineEdit *m_searchBox = nullptr;
    int m_frozenCount = 0;
    int m_refusals = 0; // writes the model refused, counted for endEdit()
    bool m_titleSorting = false;
    SortHandler m_sortHandler;
    SearchHandler m_searchHandler;
    QString m_sortField;
    QString m_searchField;
    bool m_sortDescending = false;
    bool m_syncing = false;
    SearchMatch m_searchMatch = SearchMatch::Prefix;
    std::map<QString, int> m_sizeLimits; // by lower-case field name
    std::vector<GridCondition> m_rowFilter;
    int m_shownRows = 0;
    bool m_rowsHidden = false; // the last filter hid rows
    bool m_asciiMeasured = false;
    QFont m_measuredFont;                 // the font of the widths below
    QHash<QString, int> m_textWidths;
    std::array<int, 0x5f> m_asciiAdvance{}; // of ' ' .. '~'

    struct FooterCell {
        bool sum = false;
        QString text;
    };
    std::map<QString, FooterCell> m_footerCells; // lower-case field -> cell
    mutable std::vector<QString> m_footerTexts;   // per shown column
    mutable bool m_footerDirty = true;
};

} // namespace ui
