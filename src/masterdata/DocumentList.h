#pragma once

// The document list: the modal picker of stored documents (sales, returns,
// purchases, transfers ...) with a period filter, the documents in an upper
// grid and the lines of the current one in a lower grid. Every document list
// of the program is a member; a member is a DocumentListDescription and its
// result fields:
//
//   const DocumentListDescription kJualRetail{
//       .objectName = u"FlistJualRetail"_s,
//       .caption = u"List Penjualan Retail"_s,
//       .filterTitle = u"FILTER TGL. JUAL RETAIL"_s,
//       .filterSetting = u"ListJualRetail"_s,          // "Default List Filter" row
//       .statement = u"Select a.* from tr_jualr_m a"_s,
//       .dateColumn = u"a.TglJual"_s,
//       .keyField = u"NoJualR"_s,
//       .columns = {...},
//       .detailStatement = u"select * from tr_jualr_d where NoJualR=:NoJualR order by ItemJual"_s,
//       .detailKeys = {u"NoJualR"_s},
//       .detailColumns = {...},
//       .results = {u"NoJualR"_s, u"NamaCust"_s},
//       .amounts = {u"Nilai"_s},
//   };
//   TFlistJualRetail::TFlistJualRetail(QWidget *parent) : DocumentList(parent, kJualRetail)
//   {
//       bindResults({&PilihNoJualR, &PilihNamaCust});
//       bindAmounts({&PilihNilai});
//       bindLineChoice(PilihDetil, PilihItemJual, u"ItemJual"_s); // a line, and its number
//   }
//
// What the base adds to the pick-list template (ListTemplate: "Cari"
// "dbcari", "Filter", "Gridlist", the keys, the result fields, the order
// and search of title clicks): the group "Semua", "Tahun", "Bulan" and
// "Tanggal" ("rbSemua" ... with "dbTahun", "dbBulan", "dbTanggal"), preset at
// show from the settings row "Default List Filter" / filterSetting and the
// work date, the list re-read on every change of the period, ordered and
// searched by the key; and the lower grid "GridDetil" with the lines of the
// current document, where a double click chooses a line.
//
// The rules in which the lists differ are data of the description: whether
// the search box positions the grid (typing finds the first row whose sort
// column begins with the text) or lists again only the rows whose sort
// column contains it; a row limit; a fixed condition of the statement; the
// period at opening when the settings row names none; whether a new period
// keeps the order the user clicked; a count label; the "Filter" button.

#include "masterdata/ListTemplate.h"
#include "masterdata/PeriodButtons.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QSpinBox;

namespace db {
class PagedQuery;
}
namespace ui {
class DateEdit;
class DbGrid;
} // namespace ui

namespace masterdata {

// What typing in the search box does.
enum class DocumentSearch {
    // Moves to the first row whose sort column begins with the text.
    Position,
    // Lists again the rows whose sort column contains the text (after a
    // pause in typing, at once on Enter or Tab).
    Contains,
};

struct DocumentListDescription {
    QString objectName{};
    QString caption{};
    // The caption of the period group ("FILTER TGL. JUAL RETAIL").
    QString filterTitle{};
    // The subgroup of the "Default List Filter" row that presets the period.
    QString filterSetting{};

    // The statement while a period is in force, where it must differ: an
    // index hint that keeps the server from walking a large table in the
    // key's order to find one month's documents. Empty: `statement`.
    QString periodStatement{};
    // "SELECT ... FROM <table> a" without WHERE and ORDER BY; the period and
    // the member's conditions are added to it, the "Filter" condition by the
    // template.
    QString statement{};
    // A condition always in force (a join written in WHERE: "a.kodecust=b.kodecust").
    QString condition{};
    // Conditions in force after the period's ("a.JenisProduksi=:Jenis"),
    // their ":Name" values given by the member's bindValue().
    QStringList conditions{};
    // The date column the period filters ("a.TglJual"); the period is a
    // range on it, so that an index on the column serves it.
    QString dateColumn{};
    // The document number: the list is ordered and first searched by it.
    QString keyField{};
    std::vector<ui::Column> columns{};
    int frozenColumns = 0;

    // The lines of the current document: ":Name" parameters named after the
    // fields of detailKeys, bound from the current document.
    QString detailStatement{};
    QStringList detailKeys{};
    std::vector<ui::Column> detailColumns{};

    // The fields a choice copies into the member's result fields (see
    // ListTemplate::bindResults); the first, the number, is emptied by Esc.
    // None given: the number (keyField) alone.
    QStringList results{};
    // The fields a choice copies into the member's amounts (see
    // ListTemplate::bindAmounts), a line's choice too.
    QStringList amounts{};

    // The period checked at opening when the "Default List Filter" row is
    // missing, names no period, or no filterSetting is given.
    DocumentPeriod defaultPeriod = DocumentPeriod::Semua;
    DocumentSearch search = DocumentSearch::Position;
    // At most this many documents are listed (0: all).
    int rowLimit = 0;
    // A new period or search keeps the order the user chose by a title
    // click; otherwise every refresh lists by the key again.
    bool keepSortOnRefresh = false;
    // The label "lblJumlah" shows this caption and the number of documents
    // listed ("Jumlah SO = "); empty: no label.
    QString countCaption{};
    // A double click on a line chooses it (and its document); off: the
    // lines are shown only.
    bool lineChoice = true;
    // A list over a large table reads its documents a page at a time
    // (db::PagedQuery, keyset pages on the sort column and orderKey); a
    // Position search then lists from the first document whose sort column
    // begins with the text (or follows it) onwards, read from the server.
    bool paged = false;
    // The fields after the sort column that make the order complete (the
    // table's key, "TransBeli" beside "NoBeli"), for paging.
    QStringList orderKey{};
    // How a field of the list is written in the statement's WHERE, where it
    // is not "a.<field>" ({"namasuppm", "b.namasuppm"}), for paging.
    std::vector<std::pair<QString, QString>> fieldExpressions{};
    // The template's "Filter" button; lists whose filter is not wanted leave it out.
    bool filterButton = true;
    // A title click re-reads the documents without rowLimit, until the next
    // refresh, search or filter.
    bool titleClickDropsLimit = false;
    // The subgroup of the "Default List Order" row whose column the list
    // starts ordered and searched by (a value naming none of the list's
    // columns counts as no row); without one, or without the row, the date
    // column. The key then follows the sort column in the order. Empty: the
    // list starts by the key.
    QString orderSetting{};
    // The period is one month, picked in "dbBulan" alone (the other choices
    // are hidden and the "Default List Filter" row is not read).
    bool monthOnly = false;
    // The documents and their lines are read through the shared database's
    // connection (see PickListDescription::sharedConnection).
    bool sharedConnection = false;
};

class DocumentList : public ListTemplate {
    Q_OBJECT
public:
    using Period = DocumentPeriod;

    ~DocumentList() override;

    const DocumentListDescription &documents() const { return m_documents; }

    Period period() const;
    void setPeriod(Period period);
    // The period as the SQL condition on the date column (":PeriodeAwal" <=
    // date < ":PeriodeAkhir"), with its two values; empty for "Semua".
    QString periodCondition(QString &from, QString &to) const;

    // The day whose month, year or date the period starts on, set before
    // showing; invalid: the work date.
    QDate periodDate;

    // Reads the documents again under the period and the conditions,
    // ordered by the key (or the clicked order, see keepSortOnRefresh); the
    // search box is emptied (Position) and searches the sort column.
    void RefreshGrid();
    // The column the list is ordered and searched by, and its direction.
    const QString &sortColumn() const { return m_sortColumn; }
    bool sortDescending() const { return m_descending; }
    // A title click: orders by `field` (again: the other direction).
    void sortBy(const QString &field);
    // A double click on a line: the document's results, then lineChosen().
    void GridDetilDblClick();

    QGroupBox *gbFilter;
    QLabel *lblJumlah = nullptr;
    QRadioButton *rbSemua, *rbTahun, *rbBulan, *rbTanggal;
    QSpinBox *dbTahun;
    QDateEdit *dbBulan;
    ui::DateEdit *dbTanggal;
    ui::DbGrid *GridDetil;

    // The lines of the current document.
    db::Query QDetil;

protected:
    DocumentList(QWidget *parent, DocumentListDescription description);

    // The member's own conditions on the list (without "where"/"and"),
    // with ":Name" values it binds in bindConditions().
    virtual QStringList conditions() const { return {}; }
    virtual void bindConditions(db::Query &) const {}
    // The value of a ":Name" parameter of the description's conditions,
    // read at every refresh.
    void bindValue(const QString &name, std::function<QVariant()> value);
    // The member's fields for where a choice came from: `fromLine` is set
    // by a line of the lower grid and cleared by a document, `item` takes
    // the chosen line's `lineField` (0 for a document).
    void bindLineChoice(bool &fromLine, int &item, const QString &lineField);
    // After the result fields were copied: a document chosen in the upper
    // grid, or a line (the current row of QDetil) in the lower one.
    virtual void documentChosen() {}
    virtual void lineChosen() {}

    void FormShow() override;
    void takeChoice() override;
    void filterChanged() override { reopen(); }

private:
    void openDetil();
    void reopen();
    bool reopenOk();
    QString expressionOf(const QString &field) const;

    DocumentListDescription m_documents;
    PeriodButtons m_periods;
    std::vector<std::pair<QString, std::function<QVariant()>>> m_values;
    bool *m_fromLine = nullptr;
    int *m_lineItem = nullptr;
    QString m_lineField;
    QString m_sortColumn;
    QString m_startColumn;   // the column every refresh starts ordered by
    db::PagedQuery *m_paged = nullptr;
    bool m_descending = false;
    bool m_unlimited = false;
    bool m_building = false;
    bool m_line = false;
};

} // namespace masterdata
