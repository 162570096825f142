#pragma once

// The consolidation windows: the mapping of the company's accounts onto the
// group's standard chart, and the consolidated balance sheet, detailed
// profit and loss and profit and loss of a period of a group, each built by
// the group's routine and printed on the layouts of the company's own
// statements, headed by the group's company row.

#include "output/ReportFilter.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"
#include "statements/StatementForm.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace ui {
class DbGrid;
}

namespace statements {

struct GroupHeading;

// Master > Perkiraan Konsolidasi: each account of the year in scope beside
// the standard account it maps to, picked from the standard chart's list
// (Delete clears it); F9 saves the mapping rows, F10 closes. The year is
// the clock's.
class TfMasterPerkiraanKonsolidasi : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TfMasterPerkiraanKonsolidasi(QWidget *parent = nullptr);
    ~TfMasterPerkiraanKonsolidasi() override;
    void FormShow() override;
    void btnSimpanClick();

    ui::DbGrid *gridMaster;
    QPushButton *btnSimpan;
    QPushButton *btnKeluar;
    db::MemTable QPerkiraan;
    int year = 0;

private:
    void readList();
    QStringList standardChoices();
    void clearCurrent();
};

// The group chosen and whether the accounts of a zero balance are left out.
struct ConsolidatedFilter {
    QString group;
    bool nonZero = false;
};

// What the three consolidated statements share: the group drop-down
// "Kelompok" after the dates (with the box "Saldo  <> 0" where a statement
// has it), and the group's company row at the top of the print.
class ConsolidatedForm : public StatementForm {
    Q_OBJECT
public:
    QComboBox *dbLevel = nullptr;
    QCheckBox *dbsaldo = nullptr;   // null where the statement has no such box

protected:
    ConsolidatedForm(QWidget *parent, const QString &objectName, const QString &caption, const QString &layout,
                     bool period, bool nonZeroBox = false);
    // Lays the form out with the row "Kelompok".
    void finishGroup(const std::vector<ui::Column> &columns);
    ConsolidatedFilter filter() const { return m_filters.read(*this); }
    // A refusal of the run; no group chosen puts the focus on the drop-down.
    void refuseRun(const QString &message, bool noGroup);
    void setHeading(const GroupHeading &heading);
    // The detailed profit and loss's title and foot, of a group's run.
    void setProfitValues(const DetailedProfitRun &run);

private:
    output::ReportFilter<ConsolidatedForm, ConsolidatedFilter> m_filters;
};

// Laporan > Akuntansi > Neraca Konsolidasi.
class TFPrintNeracaKonsolidasi : public ConsolidatedForm {
    Q_OBJECT
public:
    explicit TFPrintNeracaKonsolidasi(QWidget *parent = nullptr);

protected:
    void openResults() override;
    QString periodText(const QDate &from, const QDate &to) const override;
};

// Laporan > Akuntansi > Rugi Laba Konsolidasi.
class TFPrintRinRugiLabaKonsolidasi : public ConsolidatedForm {
    Q_OBJECT
public:
    explicit TFPrintRinRugiLabaKonsolidasi(QWidget *parent = nullptr);

protected:
    void openResults() override;
    QString periodText(const QDate &from, const QDate &to) const override;
};

// Laporan > Akuntansi > Rugi Laba Periode Konsolidasi.
class TFPrintRinRugiLabaBulananKonsolidasi : public ConsolidatedForm {
    Q_OBJECT
public:
    explicit TFPrintRinRugiLabaBulananKonsolidasi(QWidget *parent = nullptr);

protected:
    void openResults() override;
    QString periodText(const QDate &from, const QDate &to) const override;
};

void registerConsolidationForms();

} // namespace statements
