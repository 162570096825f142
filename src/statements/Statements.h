#pragma once

// The financial statement windows: balance sheet, profit and loss by its
// layout file and that file's editor, the detailed balance sheet, the
// detailed profit and loss, and the detailed profit and loss of a period
// and division. Each builds through StatementStore.h and prints through its
// layout (a file of the same name in the Report folder beside the program
// replaces it; "Design" saves there).

#include "statements/StatementForm.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace statements {

// Laporan > Akuntansi > Neraca: the two columns side by side.
class TFPrintNeraca : public StatementForm {
    Q_OBJECT
public:
    explicit TFPrintNeraca(QWidget *parent = nullptr);

protected:
    void openResults() override;
    QString periodText(const QDate &from, const QDate &to) const override;
};

// Laporan > Akuntansi > Rugi Laba: the statement the layout file lays out,
// a page per group.
class TFPrintRugiLaba : public StatementForm {
    Q_OBJECT
public:
    explicit TFPrintRugiLaba(QWidget *parent = nullptr);
    // The layout file read by each build (tests point it elsewhere).
    QString layoutFile;

protected:
    void openResults() override;
    QString periodText(const QDate &from, const QDate &to) const override;
};

// File > Format Laporan Rugi Laba: the layout file in a text box; F9 saves
// it over the file and closes, F10 closes. The file's path stands above the
// text, and when there is no file yet it says so: F9 writes it.
class TFFormatRugiLaba : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFFormatRugiLaba(QWidget *parent = nullptr);
    void FormShow() override;
    void btnSimpanClick();
    QString layoutFile;
    QPlainTextEdit *ForRugiLaba;
    QLabel *lblFile;
};

// Laporan > Akuntansi > Rincian Neraca: every account of the balance-sheet
// classes with subtotals, a side per page.
class TFPrintRincianNeraca : public StatementForm {
    Q_OBJECT
public:
    explicit TFPrintRincianNeraca(QWidget *parent = nullptr);

protected:
    void openResults() override;
    QString periodText(const QDate &from, const QDate &to) const override;
};

// Laporan > Akuntansi > Rincian Rugi Laba.
class TFPrintRinRugiLaba : public StatementForm {
    Q_OBJECT
public:
    explicit TFPrintRinRugiLaba(QWidget *parent = nullptr);

protected:
    void openResults() override;
    QString periodText(const QDate &from, const QDate &to) const override;
};

// Laporan > Akuntansi > Rugi Laba Periode: of a period, the whole company or
// one division, optionally without the accounts of a zero balance.
class TFPrintRinRugiLabaBulanan : public StatementForm {
    Q_OBJECT
public:
    explicit TFPrintRinRugiLabaBulanan(QWidget *parent = nullptr);
    void FormShow() override;
    QComboBox *dbDivisi = nullptr;
    QCheckBox *dbsaldo = nullptr;

protected:
    void openResults() override;
    QString periodText(const QDate &from, const QDate &to) const override;

private:
    void fillDivisions();
};

} // namespace statements
