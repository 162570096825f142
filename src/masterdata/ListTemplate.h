#pragma once

// The pick-list dialog that every entry form, master form and report opens
// to choose an item, customer, supplier, warehouse, item group, salesman or
// technician. Callers follow one convention:
//
//   TFlistGudang list(this);
//   list.AktifSaja = true;                  // inputs, if the member has any
//   list.showModal();
//   if (!list.KodeGd.isEmpty()) dbGudang->setText(list.KodeGd);
//
// An empty result code means nothing was chosen. Every member has the search
// box "dbcari", the grid "Gridlist" and the button "Keluar" ("btnKeluar"):
// Enter or a double-click in the grid chooses and closes; Esc in the search
// box clears the result code and closes; Esc in the grid goes back to the
// search box; "Keluar" closes leaving the result fields as they were.

#include "platform/db/Dataset.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace db {
class Connection;
class Query;
} // namespace db
namespace ui {
class DbGrid;
}

namespace masterdata {

// The rows of a statement read a page at a time as the grid reaches them, so
// that a list over a large table opens as fast as over a small one and holds
// only the rows the user has scrolled past. The statement must order its rows
// completely (end its ORDER BY with a key), or pages could overlap.
class PagedQuery : public db::Dataset {
public:
    explicit PagedQuery(db::Connection &connection, int pageSize = 200);

    // Where a statement wants its page window ("LIMIT n OFFSET m") when it
    // must not simply go at the end: inside a derived table that sorts only
    // the keys before the wide rows are joined.
    static constexpr const char *kPageWindow = "/*page window*/";
    ~PagedQuery() override;

    // Runs `statement` (its text with its bound values) for the first page.
    void open(const db::Query &statement);
    void close();
    // Reads the next page; false when there is none. Throws db::Error.
    bool fetchMore();
    bool canFetchMore() const { return m_more; }

    State state() const override;
    int recordCount() const override { return m_count; }
    QVariant cell(int row, int column) const override;

private:
    bool readPage();

    db::Connection &m_connection;
    int m_pageSize;
    QString m_sql;
    std::vector<std::unique_ptr<db::Query>> m_pages;
    int m_count = 0;
    bool m_more = false;
    bool m_active = false;
};

class ListTemplate : public ui::ModalForm {
    Q_OBJECT
public:
    ~ListTemplate() override;

    // The list query. Some callers read its current row after the dialog
    // has closed.
    std::unique_ptr<db::Query> QList;

    QLabel *lblCari;
    QLineEdit *dbcari;
    QPushButton *btnFilter;
    ui::DbGrid *Gridlist;
    QPushButton *btnKeluar;

    // The rows the grid shows (the list query, or a filtered copy of it).
    db::Dataset &shownRows() const;

    // Double-click or Enter in the grid: copies the result fields of the
    // current row and closes.
    void GridlistDblClick();

    // The column names a "Default List Order" setting may name for this list.
    const QStringList &orderColumns() const { return m_orderColumns; }
    // `text` as one of orderColumns() (ignoring case and a one-letter table
    // alias such as "a."), or empty when it names none of them.
    QString orderColumnOf(const QString &text) const;

protected:
    // `searchBox` is the member's own edit when it needs a special one
    // (upper-case input); the template creates a plain one otherwise.
    ListTemplate(QWidget *parent, const QString &objectName, const QString &caption,
                 QLineEdit *searchBox = nullptr);

    // Runs when the dialog is shown.
    virtual void FormShow() = 0;
    // Copies the result fields from the current row of shownRows().
    virtual void takeChoice() = 0;
    // Esc in the search box: the result code is cleared.
    virtual void clearResultCode() = 0;
    // "Keluar", before the dialog closes.
    virtual void keluarClicked() {}

    // The panel above the grid, after "Cari", the search box and "Filter".
    QHBoxLayout *topPanel() const { return m_top; }

    // Columns whose names may come from the settings table or a title click
    // and reach ORDER BY. Only these names are ever written into SQL.
    void setOrderColumns(QStringList columns) { m_orderColumns = std::move(columns); }

    // nilaichar of the settings row "Default List Order" / `subgroup`, lower
    // case, checked against orderColumns(): a value that names no column of
    // the list gives no order at all.
    QString defaultListOrder(const QString &subgroup) const;

    // Opens (or re-opens) the list query; a database error is shown in the
    // error box and the dialog stays open. False on an error.
    bool openList();
    // The grid shows the list query through a PagedQuery, reading further
    // pages as it scrolls towards the last row read.
    void usePaging();

    // Rows whose Aktif is "N": pale yellow, red text while highlighted.
    void paintInactiveRows();

    // The incremental search of the warehouse, item-group, salesman and
    // technician lists: typing positions the grid on the first row whose
    // search column begins with the text; a title click orders by that
    // column, flipping between ascending and descending when it is the
    // current search column and keeping the direction otherwise.
    void useIncrementalSearch();
    // The order and search state at show: `orderColumn` carries the order
    // picture, `searchColumn` is searched first (both may be empty).
    void setIncrementalState(const QString &orderColumn, const QString &searchColumn);
    QString orderClause(const QString &column, bool descending) const;

    // The value of a field in the current row of shownRows().
    QVariant rowValue(const QString &field) const;
    QString rowText(const QString &field) const;

    void showEvent(QShowEvent *event) override;

private:
    void escapeInSearchBox();
    void incrementalTitleClick(const QString &field);
    void fetchWhenNearTheEnd();

    QHBoxLayout *m_top;
    QStringList m_orderColumns;
    bool m_incrementalDescending = false;
    std::unique_ptr<PagedQuery> m_paged;
};

} // namespace masterdata
