#pragma once

// `TfRKS`, "Transaksi RKS": a salesman's visit plan. For one salesman and one
// weekday the user ticks the customers to visit; a customer has at most one
// plan row (tr_rks_sales, unique on KodeCust), so ticking a customer planned
// for another day or salesman moves it, after a question.

#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}
namespace ui {
class DbGrid;
}

namespace wholesale {

// The question asked before ticking a customer whose plan row holds
// `oldSales` / `oldHari` for `sales` / `hari`; empty: tick without asking.
QString visitPlanQuestion(const QString &oldSales, const QString &oldHari, const QString &sales, const QString &hari,
                          const QString &namaCust);

// Writes the changed plan rows (fields KodeSales, NamaSales, Hari,
// KodeCust of `rows`, the rows listed in `changed`) in one transaction and
// one statement: a new row for a customer without one, else only its day and
// salesman change.
void saveVisitPlan(db::Connection &connection, db::MemTable &rows, const std::vector<int> &changed);

class TfRKS : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TfRKS(QWidget *parent = nullptr);
    ~TfRKS() override;

    void FormShow() override;
    // Reloads the list for the chosen salesman and day.
    void loadList();
    // The space bar on a row: ticks or unticks it (with the question).
    void toggle(int row);
    void btnSimpanClick();
    bool canTick() const;
    // The salesman typed into its box: a code or name equal to the text in
    // capitals, else the first containing it.
    void lookUpSales(const QString &typed);
    // Sorts the list by a column (the day, salesman and tick descending) and
    // searches that column from then on.
    void sortByTitle(const QString &field);
    // F3: in the search box, on from the row found last; elsewhere, into the
    // box and from the first row.
    void searchAgain();

    QComboBox *dbKodeSales;
    QComboBox *dbHari;
    QLineEdit *edCari;
    QPushButton *btnSimpan, *btnKeluar;
    ui::DbGrid *Grid;
    db::MemTable QRKS;

private:
    QStringList m_changed; // customers whose row was ticked or unticked
};

} // namespace wholesale
