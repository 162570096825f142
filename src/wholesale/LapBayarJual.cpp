#include "wholesale/LapBayarJual.h"

#include "app/Dmodul.h"
#include "masterdata/ListCustomer.h"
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
    connect(btnBayar, &QWidget::customContextMenuRequested, this, ui::guarded([this] { btnBayarMouseUp(); }));
    dbgMaster->setColumns({
        {u"NoBayarJ"_s, u"No Bayar"_s, 11},
        {u"TglBayarJ"_s, u"Tanggal"_s, 10, u"dd/mm/yyyy"_s},
        ui::Column(u"KodeCust"_s, u"Kode"_s, 10).grouped(u"Customer"_s),
        ui::Column(u"NamaCust"_s, u"Nama"_s, 30).grouped(u"Customer"_s),
        {u"Keterangan"_s, u"Keterangan"_s, 30},
        {u"TglJual"_s, u"TglJual"_s, 10, u"dd/mm/yyyy"_s},
        {u"UmurBayar"_s, u"UmurBayar"_s, 6, u"#,##0"_s},
    });
    dbgScrBayar->setColumns({
        {u"ItemSBayarJ"_s, u"Item"_s, 4},
        ui::Column(u"TransJual"_s, u"Trans"_s, 4).grouped(u"Penjualan"_s),
        ui::Column(u"NoJual"_s, u"No"_s, 11).grouped(u"Penjualan"_s),
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0.00"_s},
        ui::Column(u"Valas"_s, u"Mata Uang"_s, 6).grouped(u"Valas"_s),
        ui::Column(u"ExRate"_s, u"Ex Rate"_s, 8, u"#,##0.00"_s).grouped(u"Valas"_s),
    });
    dbgDetail->setColumns({
        {u"ItemDBayarJ"_s, u"Item"_s, 4},
        {u"KodeByr"_s, u"Kode Bayar"_s, 8},
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0.00"_s},
        ui::Column(u"NoBG"_s, u"No BG"_s, 12).grouped(u"BG"_s),
        ui::Column(u"Bank"_s, u"Bank"_s, 12).grouped(u"BG"_s),
        ui::Column(u"TglJT"_s, u"Tgl JT"_s, 10, u"dd/mm/yyyy"_s).grouped(u"BG"_s),
        ui::Column(u"Valas"_s, u"Mata Uang"_s, 6).grouped(u"Valas"_s),
        ui::Column(u"ExRate"_s, u"Rate"_s, 8, u"#,##0.00"_s).grouped(u"Valas"_s),
        {u"TglLunas"_s, u"Tgl Lunas"_s, 10, u"dd/mm/yyyy"_s},
    });
}

TFBrowseBayarJual::~TFBrowseBayarJual() = default;

void TFBrowseBayarJual::btnBayarMouseUp()
{
    const output::ReportConditions s = trade::paymentExportStatement(filter());
    s.reopen(QPrint);
    auto excel = output::TZoralExcel::Create(QPrint);
    excel->ShowFinishedMessage = true;
    excel->AutoFitColumns = true;
    excel->ColourHeader = true;
    excel->BandRows = true;
    excel->FreezeHeader = true;
    excel->Execute();
}

QString TFBrowseBayarJual::choosePartner()
{
    masterdata::TFlistCustomer list(this);
    list.KodeCust.clear();
    list.showModal();
    return list.KodeCust;
}

QString TFBrowseBayarJual::choosePayment()
{
    TFlistBayarJ list(this);
    list.showModal();
    return list.NoBayarJTerpilih;
}

QString TFBrowseBayarJual::chooseDocument()
{
    TFlistJualGrosir list(this);
    list.showModal();
    return list.NoJualTerpilih;
}

} // namespace wholesale
