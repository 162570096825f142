#pragma once

// `TFPerkiraan`, "Master Perkiraan": the accounts of the chart of the work
// date's year. A code is entered with Enter or taken from the code list
// (F1); the entries open for it, F9 saves it, "&Hapus" and the list's
// pop-up "Hapus" delete an account. The rules and the writes are
// ledger/Chart.h; the form gathers its entries and shows the answers.

#include "ledger/Chart.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Connection;
}
namespace ui {
class CodeCombo;
class DbGrid;
}

namespace ledger {

class TFPerkiraan : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFPerkiraan(QWidget *parent = nullptr);
    ~TFPerkiraan() override;

    void FormShow() override;
    // Empties the entries and locks them; the code field takes the focus.
    void awal();
    void initpanel(bool open);
    // Enter in the code field, and the code list closed over a code.
    void dbCodeKeyDown();
    void dbcodeCloseUp();
    void Grid1DblClick();
    void dbMasterKodeCustomDlg();
    void btnSimpanClick();
    void BtDeleteClick();
    void Hapus1Click();
    void btnKeluarClick();

    // The year every statement of the form works on.
    int formYear() const { return m_year; }

    ui::CodeCombo *dbCode;
    QLineEdit *dbNamaPerk;
    QLineEdit *dbsaldoawal;
    QLineEdit *dbMasterKode;
    QComboBox *dbDK;
    QComboBox *dbSub;
    QRadioButton *rbPerkiraan;
    QRadioButton *rbSubPerkiraan;
    QRadioButton *rbCustomer;
    QRadioButton *rbSupplier;
    ui::DbGrid *Grid1;
    QAction *Hapus1;
    QPushButton *btnSimpan;
    QPushButton *btnKeluar;
    QPushButton *BtDelete;

    // The account in the entries.
    db::MemTable dmdPerkiraan;
    // The year's chart, listed in Grid1 and in the code field's list.
    db::Query QKodeRek;

private:
    db::Connection &connection();
    CodeLengths lengths() const;
    void reloadChart();
    void emptyRecord();
    // Takes `code`, entered by `entry`: false when the entries stay locked.
    bool takeCode(CodeEntry entry);
    // Loads the stored account of the year into the entries.
    bool loadAccount(const QString &code);
    void prepareNew(const QString &code, const CodeRule &rule);
    void focusRefused(const QString &field);
    // The delete of both ways: the question names the code; only "&Hapus"
    // writes the audit row.
    void removeAccount(const QString &code, const QString &question, bool audit);

    ui::RecordBinder m_binder{dmdPerkiraan, this};
    int m_year = 0;
    QString m_loadedCode;
};

} // namespace ledger
