#pragma once

// Laporan > Akuntansi > Buku Besar Pembantu: every journal line of a range
// of accounts over a period, with its counter-account, the running balance
// per account from its opening balance and the figures brought forward and
// carried; shown in the grid ("Display"), printed (F9, LapBukuBesarFilter),
// sent to a workbook (a right click on F9) or to a "#" file ("Export Excel").

#include "output/ReportForm.h"
#include "statements/LedgerRows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace db {
class Connection;
}

namespace ui {
class DbGrid;
}

namespace statements {

struct SubsidiaryLedgerFilter {
    QDate from;
    QDate to;
    QString perk1;
    QString perk2;
    QString user;     // the writer's name the journals store; empty: every writer
    QString division; // empty: every division
    bool all = true;  // "Tampilkan Semua": accounts and lines without amounts too
};

// The grid's rows, read after the opening balances are in `bukubesarawal`,
// in account, date, entry time and journal-number order: the fields the "#"
// file writes (subsidiaryLedgerFields()) with the running figures of the
// rows shown: `saldo` after the line, `tDebet`/`tKredit` the account's sums
// up to it, `xDebet`/`xKredit`/`xSaldo` the same before it, `KetA` "Saldo
// Awal" on an account's first row and "Pemindahkan" after, `KetB` empty and
// "Dipindahkan". `PerkLawan` is the line paired with it in its journal (1
// with 2, 3 with 4, ...), as "code : name".
void readSubsidiaryLedger(db::Connection &connection, const SubsidiaryLedgerFilter &f, LedgerRows &into);
const QStringList &subsidiaryLedgerFields();

// The "#" file of the rows: the fields `fieldList` names (comma-separated,
// in the rows' order), or all of them when it names none; amounts rounded
// to hundreds and written "#,##0.00". Empty with `refusal` set when the
// list names no field of the rows.
QString subsidiaryLedgerFile(db::Dataset &rows, const QString &fieldList, QString *refusal);

class TFPrintBukuBesarFilter : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFPrintBukuBesarFilter(QWidget *parent = nullptr);
    ~TFPrintBukuBesarFilter() override;
    void FormShow() override;
    void btnExportClick();

    QComboBox *dbPerk1 = nullptr;
    QComboBox *dbPerk2 = nullptr;
    QComboBox *dbUser = nullptr;
    QComboBox *dbdivisi = nullptr;
    QCheckBox *CbDebetKredit = nullptr;
    QPushButton *btnCetak = nullptr;
    QPushButton *btnExport = nullptr;
    // The grid's filter dialog: filters the rows on screen.
    QPushButton *btnCari = nullptr;
    QLabel *lblJumlah = nullptr;
    ui::DbGrid *grid = nullptr;
    LedgerRows QMaster;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
    QString periodText(const QDate &from, const QDate &to) const override;

private:
    // "Jumlah Tampil: " and the rows on screen, here and in the third panel
    // of the main window's status bar.
    static constexpr int kCountPanel = 2;
    void showCount();
    void exportWorkbook();
    int m_report = 0;
};

} // namespace statements
