#pragma once

// `TFlistMasterRakitan`, "List Master Rakitan": the modal picker of a kit
// recipe or one of its lines, for the recipe master and the kit sale forms.
//
//   TFlistMasterRakitan list(this);
//   list.AktifSaja = true;
//   list.showModal();
//   if (!list.KodeRakitan.isEmpty()) ...   // list.DariDetil: a line was chosen

#include "masterdata/ListTemplate.h"
#include "masterdata/PeriodButtons.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ui {
class DateEdit;
class DbGrid;
} // namespace ui

namespace masterdata {

class TFlistMasterRakitan : public ui::ModalForm {
    Q_OBJECT
public:
    using Filter = DocumentPeriod;

    explicit TFlistMasterRakitan(QWidget *parent = nullptr);
    ~TFlistMasterRakitan() override;

    // Input: list active recipes only.
    bool AktifSaja = false;
    // Results: an empty code means nothing was chosen.
    QString KodeRakitan;
    QString NamaRakitan;
    int ItemRakitan = 0;
    bool DariDetil = false;

    Filter filter() const;
    void setFilter(Filter filter);

    void FormShow();
    // Reads the recipes again after the chosen filter, ordered by code.
    void BuatList();
    // Enter or a double-click on a recipe; a double-click on a line.
    void GridMasterDblClick();
    void GridDetilDblClick();
    void GridMasterTitleClick(const QString &field);
    void btnFilterClick();

    QLineEdit *dbcari;
    QRadioButton *rbSemua;
    QRadioButton *rbTahun;
    QRadioButton *rbBulan;
    QRadioButton *rbTanggal;
    QSpinBox *edTahun;
    QDateEdit *edBulan;
    ui::DateEdit *edTanggal;
    QPushButton *btnFilter;
    ui::DbGrid *GridMaster;
    ui::DbGrid *GridDetil;
    QPushButton *btnKeluar;

    db::Query QList;
    db::Query QDetil;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openDetil();
    void escapeInSearchBox();

    // The condition the user set with "Filter", as every pick list has it.
    ListFilter m_userFilter;
    PeriodButtons m_periods;
    bool m_building = false;
};

} // namespace masterdata
