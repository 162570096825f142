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
//   };
//   class TFlistJualRetail : public masterdata::DocumentList {
//       ...
//       void documentChosen() override;   // copy the result fields from QList
//       void lineChosen() override;       // ... and from QDetil
//       void choiceCleared() override;    // Esc in the search box
//   };
//
// What the base does: "Semua", "Tahun", "Bulan" and "Tanggal" ("rbSemua"
// ... with "dbTahun", "dbBulan", "dbTanggal"), preset at show from the
// settings row "Default List Filter" / filterSetting and the work date; the
// list re-read on every change of the period, ordered by the key; a title
// click orders by that column (again: the other direction) and the search
// box "dbcari" searches the sort column; "Filter" limits the rows to those
// whose chosen column contains a text; Enter or a double click in the upper
// grid "Gridlist" chooses the document, a double click in the lower grid
// "GridDetil" a line; Esc in the search box clears the choice and closes, Esc
// in the grid goes back to the search box; "&Keluar" closes.

#include "masterdata/ListTemplate.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

#include <vector>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QSpinBox;

namespace ui {
class DateEdit;
class DbGrid;
} // namespace ui

namespace masterdata {

struct DocumentListDescription {
    QString objectName{};
    QString caption{};
    // The caption of the period group ("FILTER TGL. JUAL RETAIL").
    QString filterTitle{};
    // The subgroup of the "Default List Filter" row that presets the period.
    QString filterSetting{};

    // "SELECT ... FROM <table> a" without WHERE and ORDER BY; the period,
    // the member's conditions and the "Filter" condition are added to it.
    QString statement{};
    // The date column the period filters ("a.TglJual").
    QString dateColumn{};
    // The document number: the list is ordered and first searched by it.
    QString keyField{};
    // How ORDER BY names the key; empty: "a." + keyField.
    QString keyColumn{};
    std::vector<ui::Column> columns{};
    int frozenColumns = 0;

    // The lines of the current document: ":Name" parameters named after the
    // fields of detailKeys, bound from the current document.
    QString detailStatement{};
    QStringList detailKeys{};
    std::vector<ui::Column> detailColumns{};
};

class DocumentList : public ui::ModalForm {
    Q_OBJECT
public:
    enum class Period { Semua, Tahun, Bulan, Tanggal };

    ~DocumentList() override;

    const DocumentListDescription &description() const { return m_description; }

    Period period() const;
    void setPeriod(Period period);
    // The period as the SQL condition on the date column, with its value;
    // empty for "Semua".
    QString periodCondition(QString &value) const;

    // Reads the documents again under the period and the conditions,
    // ordered by the key; the search box is emptied and searches the key.
    void RefreshGrid();
    // A title click: orders by that column; the sorted column turns its
    // direction, another keeps it.
    void GridlistTitleButtonClick(const QString &field);
    void btnFilterClick();
    const ListFilter &filter() const { return m_filter; }

    QLineEdit *dbcari;
    QPushButton *btnFilter;
    QGroupBox *gbFilter;
    QRadioButton *rbSemua, *rbTahun, *rbBulan, *rbTanggal;
    QSpinBox *dbTahun;
    QDateEdit *dbBulan;
    ui::DateEdit *dbTanggal;
    ui::DbGrid *Gridlist;
    ui::DbGrid *GridDetil;
    QPushButton *btnKeluar;

    db::Query QList;
    db::Query QDetil;

protected:
    DocumentList(QWidget *parent, DocumentListDescription description);

    // The member's own conditions on the list (without "where"/"and"); they
    // bind no values.
    virtual QStringList conditions() const { return {}; }
    // Enter or double click on a document; a double click on a line. The
    // base closes the dialog afterwards.
    virtual void documentChosen() = 0;
    virtual void lineChosen() = 0;
    // Esc in the search box, before the dialog closes.
    virtual void choiceCleared() = 0;

    // Runs when the dialog is shown: the work date, the preset period, the list.
    virtual void FormShow();
    void showEvent(QShowEvent *event) override;

private:
    void openDetil();
    void chooseDocument();
    void chooseLine();

    DocumentListDescription m_description;
    ListFilter m_filter;
    bool m_building = false;
};

} // namespace masterdata
