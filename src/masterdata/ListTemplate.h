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
// "Filter" ("btnFilter") asks for a column and a text and lists only the rows
// whose value in that column contains it.
//
// A member is a PickListDescription and its public fields:
//
//   const PickListDescription kGudang{
//       .objectName = u"FlistGudang"_s,
//       .caption = u"List Gudang"_s,
//       .columns = {{u"KodeGd"_s, u"KODE"_s, 10}, {u"NamaGd"_s, u"NAMA"_s, 30}, ...},
//       .statement = u"SELECT KodeGd, NamaGd, Keterangan, Aktif FROM tm_gudang"_s,
//       .activeCondition = u"Aktif = 'Y'"_s,
//       .orderSetting = u"ListGudang"_s,
//       .results = {u"KodeGd"_s, u"NamaGd"_s},
//   };
//   TFlistGudang::TFlistGudang(QWidget *parent) : ListTemplate(parent, kGudang)
//   {
//       bindResults({&KodeGd, &NamaGd});
//       bindActiveOnly(AktifSaja);
//   }
//
// A caller that needs a column of the chosen row that no result field
// carries reads it from shownRows() after showModal() returns: its current
// row is the one chosen. QList is the statement only, and not every member
// shows its rows (the item list reads them a page at a time elsewhere).

#include "platform/db/Currency.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QHBoxLayout;
class QWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace db {
class Connection;
class PagedQuery;
class Query;
} // namespace db
namespace ui {
class DbGrid;
class TypingPause;
} // namespace ui

namespace masterdata {

// The condition of the "Filter" dialog: the rows whose `column` contains the
// text; "or" and "and" join terms, "null" asks for an empty value and "%" is
// a wildcard. Empty: no condition.
struct ListFilter {
    QString column;
    QString text;

    bool isEmpty() const { return column.isEmpty() || text.trimmed().isEmpty(); }
    // The condition on `expression` (a column of the list, never typed
    // text); its values are appended to `values`, to be bound as
    // :ListFilter0, :ListFilter1, ... Empty when the filter is.
    QString condition(const QString &expression, QStringList &values) const;
    static void bind(db::Query &query, const QStringList &values);
};

// The "Filter" dialog ("FFilter": the column "cbKolom" among the columns of
// `grid`, the text "edNilai") preset with `filter`; false when cancelled.
bool askListFilter(QWidget *parent, const ui::DbGrid &grid, ListFilter &filter);

// What a pick list is: its dialog, its grid, where its rows come from, how
// they are ordered and searched, and which fields a choice returns. Every
// member has a default, so that a description names only what it needs.
struct PickListDescription {
    QString objectName{}; // "FlistGudang"
    QString caption{};    // "List Gudang"
    // The grid's columns. Their fields are the only names a setting or a
    // title click may write into ORDER BY.
    std::vector<ui::Column> columns{};
    // Leading columns that stay in place when the grid scrolls sideways.
    int frozenColumns = 0;

    // A list of a table as it stands: `statement` (SELECT ... FROM) under
    // `condition`, and under `activeCondition` too when the member's
    // "only active rows" input is set; `values` binds what they refer to.
    // The template shows it, and typing positions the grid on the first row
    // whose search column begins with the text; a title click orders by
    // that column. Members that read their rows their own way leave it
    // empty and show the list themselves.
    QString statement{};
    QString condition{};
    QString activeCondition{};
    std::function<void(db::Query &)> values{};

    // The subgroup of the "Default List Order" setting that orders the list;
    // without one, `orderColumn` does.
    QString orderSetting{};
    QString orderColumn{};
    // The column searched first; empty: the order column.
    QString searchColumn{};

    // The fields a choice copies into the member's result fields (see
    // ListTemplate::bindResults); the first is the result code.
    QStringList results{};
    // The fields a choice copies into the member's amounts (see
    // ListTemplate::bindAmounts).
    QStringList amounts{};

    // The list reads the shared database through the data module's second
    // connection (dbServer, whose default database is the shared one)
    // instead of the branch connection; the settings rows stay the branch's.
    bool sharedConnection = false;
};

// A list read a page at a time by its code column `a.<code>` and an
// optional sort expression: the page is found in a derived table `k` of the
// codes and sort values (as NilaiUrut) alone, after the last row read, and
// only that page's rows are then read whole. Sets the page keys of `rows`
// and gives the pieces of the statement.
struct CodePage {
    QString innerColumns; // "a.<code>" and ", <sort> AS NilaiUrut"
    QString innerOrder;   // "<sort>[ DESC], ", empty without a sort
    QString outerOrder;   // "k.NilaiUrut[ DESC], ", empty without a sort
};
CodePage pageByCode(db::PagedQuery &rows, const QString &code, const QString &sortExpression, bool descending);

// The connection a list of this description reads through.
db::Connection &listConnection(const PickListDescription &description);

class ListTemplate : public ui::ModalForm {
    Q_OBJECT
public:
    ~ListTemplate() override;

    // The list statement. Read the chosen row through shownRows(), not here.
    std::unique_ptr<db::Query> QList;

    QLabel *lblCari;
    QLineEdit *dbcari;
    QPushButton *btnFilter;
    ui::DbGrid *Gridlist;
    QPushButton *btnKeluar;

    const PickListDescription &description() const { return m_description; }

    // The rows the grid shows (the list query, a page reader over it, or a
    // memory copy of it). After the dialog has closed with a choice, its
    // current row is the chosen row.
    db::Dataset &shownRows() const;

    // "Filter": asks for the condition and lists the rows again with it.
    void btnFilterClick();
    const ListFilter &filter() const { return m_filter; }
    // Lists the rows again under `filter` (as an accepted dialog does).
    void setFilter(const ListFilter &filter);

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
    ListTemplate(QWidget *parent, PickListDescription description, QLineEdit *searchBox = nullptr);

    // The member's result fields, in the order of description().results.
    void bindResults(std::initializer_list<QString *> fields);
    // The member's amounts, in the order of description().amounts: a choice
    // copies them from the chosen row as it copies the result fields.
    void bindAmounts(std::initializer_list<db::Currency *> amounts);
    // The member's "only active rows" input, read when the list is shown.
    void bindActiveOnly(const bool &activeOnly) { m_activeOnly = &activeOnly; }
    // The member's flag that says whether the dialog closed with a choice:
    // set by a choice, cleared by "Keluar".
    void bindChosen(bool &chosen) { m_chosen = &chosen; }

    // Runs when the dialog is shown (through the guard). By default it lists
    // description().statement, ordered by the setting and searched incrementally.
    virtual void FormShow();
    // Copies the result fields from the current row of shownRows().
    virtual void takeChoice();

    // The panel above the grid, after "Cari", the search box and "Filter".
    QHBoxLayout *topPanel() const { return m_top; }

    // nilaichar of the settings row "Default List Order" / `subgroup`, lower
    // case, checked against orderColumns(): a value that names no column of
    // the list gives no order at all.
    QString defaultListOrder(const QString &subgroup) const;

    // Opens (or re-opens) the list query; a database error is shown in the
    // error box and the dialog stays open. False on an error. Unless the
    // member puts the filter into its statement itself, the rows are limited
    // to those of the "Filter" condition on the grid's column of that name.
    bool openList();

    // Runs after the filter changed: lists the rows again. By default the
    // list query is opened again as it stands.
    virtual void filterChanged();
    // The member builds its statement with filterCondition() itself (its
    // page window sits inside a derived table, say).
    void filterInOwnStatement() { m_filterInOwnStatement = true; }
    // The filter's condition on `expressionOf(column)`, with its values
    // bound to `query` when it is opened; empty without a filter.
    QString filterCondition(const QString &expression, QStringList &values) const
    {
        return m_filter.condition(expression, values);
    }
    // The grid shows the list query through a db::PagedQuery, reading
    // further pages as it scrolls towards the last row read; the member
    // sets its page keys on it.
    db::PagedQuery &usePaging();

    // The member's search reads the database: it runs once the user pauses
    // in typing (at once on Enter or Tab), not on every key.
    void searchAfterPause(std::function<void()> search);

    // The order and search state at show: `orderColumn` carries the order
    // picture, `searchColumn` is searched first (both may be empty).
    void setIncrementalState(const QString &orderColumn, const QString &searchColumn);

    // A member that builds its statement itself and is ordered by title
    // clicks: a click on one of its columns orders by that column, turned
    // round at every click, and searches it; typing lists the rows again,
    // while the dialog is shown, once the user pauses. `relist` builds the
    // statement from titleOrder() and opens it. Call it where the
    // constructor ends.
    void orderByTitleClicks(std::function<void()> relist);
    struct TitleOrder {
        QString column; // as set; may name no column of the list
        QString searchColumn;
        bool descending = false;
    };
    const TitleOrder &titleOrder() const { return m_titleOrder; }
    // At show: the order of the "Default List Order" setting, ascending,
    // searching description().searchColumn.
    void startTitleOrder();
    QString orderClause(const QString &column, bool descending) const;

    // The value of a field in the current row of shownRows().
    QVariant rowValue(const QString &field) const;
    QString rowText(const QString &field) const;

    void showEvent(QShowEvent *event) override;

private:
    void escapeInSearchBox();
    void incrementalTitleClick(const QString &field);

    // QList's statement as the member wrote it, and as it last ran with the
    // filter's condition added.
    QString listStatement() const;

    PickListDescription m_description;
    QHBoxLayout *m_top;
    QStringList m_orderColumns;
    std::vector<QString *> m_results;
    std::vector<db::Currency *> m_amounts;
    const bool *m_activeOnly = nullptr;
    bool *m_chosen = nullptr;
    ListFilter m_filter;
    bool m_filterInOwnStatement = false;
    QString m_memberSql;
    QString m_filteredSql;
    bool m_incrementalDescending = false;
    TitleOrder m_titleOrder;
    std::function<void()> m_relist;
    std::unique_ptr<db::PagedQuery> m_paged;
    ui::TypingPause *m_searchPause = nullptr;
};

} // namespace masterdata
