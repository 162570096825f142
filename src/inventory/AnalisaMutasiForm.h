#pragma once

// `TFAnalisaMutasi`, "Mutasi Persediaan": the stock movement analysis of a
// period by item, its print and export, the stock card of a row, and the
// recount of the shown items' stock in the warehouse shown.

#include "inventory/AnalisaMutasi.h"
#include "output/ReportForm.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ui {
class DbGrid;
}

namespace inventory {

class TFAnalisaMutasi : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFAnalisaMutasi(QWidget *parent = nullptr);
    ~TFAnalisaMutasi() override;

    MutasiFilter filter() const;
    void btnUpdateClick();

    // The drill-down of a double click (tests replace it).
    std::function<void(const QString &kodeBrg, const QString &kodeGd)> openStockCard;

    QLineEdit *dbKodeGol, *dbKodeBarang, *dbCabang, *Search;
    QComboBox *dbDivisiJual;
    QCheckBox *chkSaldo0;
    QProgressBar *pg;
    QPushButton *BitBtn1, *btnUpdate;
    ui::DbGrid *wwDBGrid1;
    MutasiRows dmdDisplay;
    int reportMutasi = 0;
    // The items whose rows show first, while the rest is read: a screen of
    // rows (the grid shows about 30), each item's lines read by the item
    // index of each kind; fewer items read fewer pages not yet in memory.
    int firstItems = 50;

protected:
    void openResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    MutasiRows m_firstRows; // the first rows, shown while the rest is read
    QString m_shownGd;      // the warehouse of the last display
};

} // namespace inventory
