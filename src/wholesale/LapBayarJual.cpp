/*
 * Sets up the shared payment report form for customer payments and adds an Excel export on a right
 * click of btnBayar. The base form is given the report definition, the pick lists and two extra
 * columns. The export runs its own statement through QPrint, built from the form's current filter.
 */
#include "wholesale/LapBayarJual.h"

#include "app/Dmodul.h"
#include "masterdata/FilterPicks.h"
#include "output/ZoralExcel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "wholesale/ListBayarJ.h"
#include "wholesale/ListJualGrosir.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace wholesale {

TFBrowseBayarJual::TFBrowseBayarJual(QWidget *parent)
    : trade::PaymentReportForm(trade::customerPaymentReport(), parent), QPrint(app::Dmodul->dbMydac)
{
    setPicks(masterdata::customerPick(), output::pickFrom(&TFlistBayarJ::NoBayarJTerpilih),
             output::pickFrom(&TFlistJualGrosir::NoJualTerpilih));
    // Qt emits this signal only while the button's context menu policy is Qt::CustomContextMenu,
    // so the export depends on that setting.
    connect(btnBayar, &QWidget::customContextMenuRequested, this, ui::guarded([this] { btnBayarMouseUp(); }));
    setCustomerColumns(u"ItemSBayarJ"_s, {{u"TglJual"_s, u"TglJual"_s, 10, u"dd/mm/yyyy"_s},
                                          {u"UmurBayar"_s, u"UmurBayar"_s, 6, u"#,##0"_s}});
}

TFBrowseBayarJual::~TFBrowseBayarJual() = default;

void TFBrowseBayarJual::btnBayarMouseUp()
{
    const output::ReportConditions s = trade::paymentExportStatement(filter());
    // Run again on each export, before the exporter is created on QPrint, so the workbook follows
    // the filter as it stands at the click.
    s.reopen(QPrint);
    auto excel = output::TZoralExcel::Create(QPrint);
    excel->ShowFinishedMessage = true;
    excel->AutoFitColumns = true;
    excel->ColourHeader = true;
    excel->BandRows = true;
    excel->FreezeHeader = true;
    excel->Execute();
}

} // namespace wholesale
