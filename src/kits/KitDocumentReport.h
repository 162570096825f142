#pragma once

// The reports of the kit sales and of the kit returns, one form design given
// its side as data (`KitReportSide`): the documents under a set of filters
// (period, customer, item and group ranges, number range, the configured
// transaction code, "Batal", "Sudah Lunas", "Filter (Detail)") with the
// lines of the current one below, a summary print and a detail print with
// their "Template" rows, and a right-click workbook of the documents with
// their lines. `TFBrowsePenjualanRakitan` and `TFBrowseReturJualRakitan` are
// the two sides.
//
// An item or group filter keeps a document when one of its lines meets it
// (the document is listed once); with "Filter (Detail)" the lines shown and
// printed are only those that meet it.

#include "output/FilteredDocuments.h"
#include "platform/ui/DatasetModel.h"

#include <QDate>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kits {

struct KitReportSide {
    QString objectName;
    QString caption;
    QString header;          // tr_jualrakitan_m
    QString lines;           // tr_jualrakitan_d
    QString code;            // TransJual
    QString number;          // NoJual
    QString date;            // TglJual
    QString item;            // ItemJual
    QString transSetting;    // "Trans Jual Rakitan": the `tm_setupall` group of the code
    QString extraColumns;    // more columns of the header row (its alias Mst, the customer c)
    QString extraJoins;      // the tables those columns read beside the customer
    QString customerField;   // "dbCustomer" (1 and 2 appended)
    bool lunasFilters = false;  // "Sudah Lunas" acts on the open amount
    bool itemChoiceFilters = false; // the item drop-down acts on the lines
    bool pickNumber = false;    // the number boxes pick from the kit sale list
    struct Template {
        int id = 0;
        QString subgroup;
        QString layout;
    } summary, detail;
    std::vector<ui::Column> columns;
    std::vector<ui::Column> lineColumns;
};

const KitReportSide &kitSalesReport();
const KitReportSide &kitReturnsReport();

struct KitReportFilter {
    QDate tgl1, tgl2;
    QString customer1, customer2;
    QString barang1, barang2;
    QString barang;          // the item drop-down
    QString golongan1, golongan2;
    QString nomer1, nomer2;
    QString trans;           // the configured code
    Qt::CheckState batal = Qt::Unchecked;
    Qt::CheckState lunas = Qt::PartiallyChecked;
    bool filterDetail = false;
};

// The documents listed, ordered by `orderBy` (a column of the grid).
output::ReportConditions kitReportStatement(const KitReportSide &side, const KitReportFilter &f,
                                            const QString &orderBy);
// The lines of document :Code/:No (with "Filter (Detail)" only those that meet the item filters).
output::ReportConditions kitReportLineStatement(const KitReportSide &side, const KitReportFilter &f);
// Every line of the documents listed, for the detail print and the workbook.
output::ReportConditions kitReportAllLinesStatement(const KitReportSide &side, const KitReportFilter &f);

class KitDocumentReport : public output::MasterDetailReport {
    Q_OBJECT
public:
    KitDocumentReport(const KitReportSide &side, QWidget *parent);

    KitReportFilter filter() const;
    const KitReportSide &side() const { return m_side; }

    QLineEdit *dbCustomer1, *dbCustomer2, *dbKodeBarang1, *dbKodeBarang2, *dbGolongan1, *dbGolongan2;
    QLineEdit *dbNomer1, *dbNomer2, *dbTrans1, *edSearch;
    QComboBox *dbBarang1;
    QCheckBox *DBBatal, *cbLunas, *dbFilter;
    QPushButton *btnSummary, *btnDetail;

protected:
    void FormShow() override;
    void openResults() override;

private:
    // The documents listed, each followed by its lines (the lines of every
    // listed document, read at once).
    void exportListedWithLines();

    const KitReportSide &m_side;
    // The side's filters and the statements they make.
    output::FilteredDocuments<KitDocumentReport, KitReportFilter> m_statements;
    KitReportFilter m_shown;
    int m_summary = 0, m_detail = 0;
};

class TFBrowsePenjualanRakitan : public KitDocumentReport {
    Q_OBJECT
public:
    explicit TFBrowsePenjualanRakitan(QWidget *parent = nullptr) : KitDocumentReport(kitSalesReport(), parent) {}
};

class TFBrowseReturJualRakitan : public KitDocumentReport {
    Q_OBJECT
public:
    explicit TFBrowseReturJualRakitan(QWidget *parent = nullptr) : KitDocumentReport(kitReturnsReport(), parent) {}
};

} // namespace kits
