#pragma once

// The receivables positions: `TFPrintPosisiPiutang`, "Laporan Posisi
// Piutang" (the balances stored in tm_customer), and
// `TFPrintPosisiPiutangPeriode`, "Laporan Posisi Piutang Periode" (the
// balances counted from the documents for a period, whose "Hitung Piutang"
// has the database recount the listed customers' caches). A double click
// opens the receivables card of the row's customer.

#include "output/ReportForm.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "wholesale/KartuPiutangData.h"
#include "wholesale/PosisiPiutangData.h"
#include "platform/ui/DatasetModel.h"

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class DbGrid;
}

namespace wholesale {

// The amount typed in a range box; none when the box is empty or not a number.
std::optional<double> rangeValue(const QString &text);
// The radio button of a balance sign.
QRadioButton *signButton(QWidget *parent, const QString &caption, const QString &name);
BalanceSign signOf(const QRadioButton *semua, const QRadioButton *positif);

// The stored-balance list of one side: the partner master, its texts and
// names, its print and the card a double click opens.
struct StoredPositionSide {
    PositionSide data;
    QString objectName;   // "FPrintPosisiPiutang"
    QString caption;      // "Laporan Posisi Piutang"
    QString partnerWord;  // "Customer": the filter row and the unknown-code warning
    QString codeBox;      // "dbKodeCust"
    QString nameLabel;    // "lNamaCustomer"
    QString nameField;    // "NamaCust"
    QString rangeCaption; // "Saldo Akhir Piutang"
    QString rangeBox1, rangeBox2; // "edPiutang1", "edPiutang2"
    QString balanceWord;  // "Piutang": the sign buttons' captions
    QString printCaption; // "F9 - &Piutang"
    QString printName;    // "btnPiutang"
    int templateId = 0;   // 805
    QString layout;       // "LapPosisiPiutang"
    std::vector<ui::Column> columns;
    // The partner pick list: the chosen code and name (empty when none).
    std::function<std::pair<QString, QString>(QWidget *)> pick;
    // The partner's card, filled for the code, shown modally.
    std::function<void(QWidget *, const QString &code, const QString &name)> openCard;
};

class StoredPositionForm : public ui::ModalForm {
    Q_OBJECT
public:
    StoredPositionForm(const StoredPositionSide &side, QWidget *parent);
    ~StoredPositionForm() override;

    StoredPositionFilter filter() const;
    void btnDisplayClick();
    // The printed list in the preview.
    void printList();
    // Enter in the code box: the stored code and name, or the warning.
    void checkCode();
    void GridDblClick();
    void sortBy(const QString &field);

    QLineEdit *dbKode;
    QLabel *lNama;
    QLineEdit *edSaldo1, *edSaldo2;
    QCheckBox *cbAktif;
    QRadioButton *rbSemua, *rbPositif, *rbTidakNol;
    QLineEdit *edSearch;
    QPushButton *btnDisplay, *btnPrint, *btnKeluar;
    QGroupBox *gbDesign;
    ui::DbGrid *Grid;
    db::Query QList;

private:
    void pickPartner();
    const StoredPositionSide &m_side;
    QString m_sortField;
    bool m_descending = false;
};

// The customers' side.
const StoredPositionSide &customerStoredPosition();

class TFPrintPosisiPiutang : public StoredPositionForm {
    Q_OBJECT
public:
    explicit TFPrintPosisiPiutang(QWidget *parent = nullptr);

    void btnPiutangClick() { printList(); }
    void CekKodeCust() { checkCode(); }

    QLineEdit *dbKodeCust;
    QLabel *lNamaCustomer;
    QLineEdit *edPiutang1, *edPiutang2;
    QPushButton *btnPiutang;
};

class TFPrintPosisiPiutangPeriode : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFPrintPosisiPiutangPeriode(QWidget *parent = nullptr);
    ~TFPrintPosisiPiutangPeriode() override;

    PeriodPositionFilter filter() const;
    void btnHitungPiutangClick();
    void GridDblClick();
    void titleClick(const QString &field);
    void CekKodeCust();
    const PositionSort &sortState() const { return m_sort; }

    QLineEdit *dbKodeCust;
    QLabel *lNamaCustomer;
    QLineEdit *edSaldo1, *edSaldo2;
    QComboBox *dbArea, *dbSistemBayar, *dbDivisiJual, *dbHari, *dbSales;
    QCheckBox *cbAktif;
    QRadioButton *rbSemua, *rbPositif, *rbTidakNol;
    QPushButton *btnPiutang, *btnHitungPiutang;
    ui::DbGrid *Grid;
    db::Query QList;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
    void showEvent(QShowEvent *event) override;

private:
    void openList();
    void adaptGrid();
    void fillSales();
    void pickCustomer();

    BranchDivisions m_divisions;
    bool m_split = false;
    bool m_prepared = false;
    PositionSort m_sort;
    // The division, area and payment system of the last display.
    QString m_divisi, m_area, m_sistemBayar;
    int m_divisiUrut = 0;
};

} // namespace wholesale
