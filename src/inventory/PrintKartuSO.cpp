/*
 * Lists the open sales-order lines of one item, totals them and prints the same rows. Display
 * reaches openResults, which runs the statement on a query of its own and only then reopens
 * QKartu, the dataset shared by grid and report. The item code and name are stored when the list
 * is filled, so a print made after the edit box has changed still carries the heading of the rows
 * shown.
 */
#include "inventory/PrintKartuSO.h"

#include "app/Dmodul.h"
#include "inventory/StockCard.h"
#include "platform/db/Connection.h"
#include "platform/db/Values.h"
#include "platform/report/Engine.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace inventory {

TFPrintKartuSO::TFPrintKartuSO(QWidget *parent)
    : StockCardForm(parent, u"FPrintKartuSO"_s, u"Laporan Kartu SO"_s), QKartu(app::Dmodul->dbMydac)
{
    m_report = addReport({0, {}, u"LapKartuSO"_s, &QKartu, false, true});
    btnCetak = addPrintButton(u"F8 - &Cetak"_s, u"btnCetak"_s, m_report);
    btn1 = addDesignButton(u"1"_s, u"btn1"_s, m_report);

    GridData = addGrid(u"GridData"_s, &QKartu, {
        {u"TglPO"_s, u"Tanggal SO"_s, 10, u"dd/mm/yyyy"_s},
        {u"NoPO"_s, u"Nomer SO"_s, 12},
        {u"KodeCust"_s, u"Kode Cust"_s, 10},
        {u"NamaCust"_s, u"Nama Customer"_s, 30},
        {u"SisaPO"_s, u"Sisa SO"_s, 12, u"#,##0.00"_s},
    });
    // The footer reads zero until the first display puts a total there.
    GridData->setFooterText(u"SisaPO"_s, ui::formatValue(QVariant::fromValue(db::Currency()), db::FieldType::Currency, u"#,##0.00"_s));

    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(filterRows(false));
    finishLayout(filterBox, {GridData});
}

TFPrintKartuSO::~TFPrintKartuSO()
{
    // QKartu is a member and dies before the base class deletes the child widgets, so the grid
    // must let go of it first.
    GridData->setDataset(nullptr);
}

// Nothing is displayed from here: the code set in the edit box makes FormActivate list the item
// once the window becomes active.
void TFPrintKartuSO::showFor(QWidget *parent, const QString &kodeBrg)
{
    ui::MdiFormDialog dialog(parent, new TFPrintKartuSO);
    auto &card = dialog.form<TFPrintKartuSO>();
    card.dbKodeBrg->setText(kodeBrg);
    card.dbKodeBrg->setEnabled(false);
    card.btnKodeBrg->setEnabled(false);
    dialog.showModal();
}

void TFPrintKartuSO::changeEvent(QEvent *event)
{
    StockCardForm::changeEvent(event);
    // This event also arrives when the window loses activation; the second test keeps only the
    // gain. Each return to the window therefore reads the list again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::runGuarded([this] { FormActivate(); });
}

void TFPrintKartuSO::FormActivate()
{
    if (!kodeBrg().isEmpty())
        btnDisplayClick();
}

void TFPrintKartuSO::openResults()
{
    if (!requireItem())
        return;
    const output::ReportConditions s = salesOrderCardStatement(kodeBrg());
    db::Query q(app::Dmodul->dbMydac);
    q.setSql(s.sql);
    s.bindTo(q);
    q.open();   // an error leaves the list shown before
    s.reopen(QKartu);
    // Summed from the rows just fetched, so footer and list agree: open quantities of 10 and 2.5
    // give 12.50, and an empty list gives zero.
    db::Currency total;
    for (int row = 0; row < QKartu.recordCount(); ++row)
        total = total + db::values::toCurrency(QKartu.cell(row, QKartu.fieldIndex(u"SisaPO"_s)));
    GridData->setFooterText(u"SisaPO"_s, ui::formatValue(QVariant::fromValue(total), db::FieldType::Currency, u"#,##0.00"_s));
    m_shownBrg = kodeBrg();
    const QString nama = namaBrg(m_shownBrg);
    lblNamaBrg->setText(nama);
    m_shownNamaBrg = u" - "_s + nama;
}

void TFPrintKartuSO::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, QKartu);
    data.setParameter(u"KodeBrg"_s, m_shownBrg);
    data.setParameter(u"NamaBrg"_s, m_shownNamaBrg);
}

} // namespace inventory
