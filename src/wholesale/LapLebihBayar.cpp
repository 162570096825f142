/*
 * Lists the invoices whose payments exceed their value by more than 1, shows the payments behind
 * the selected one and writes both to a workbook. salesOverpayment() and purchaseOverpayment()
 * supply the statements, columns and key field of one side, and OverpaymentReport works from that
 * data without asking which side it has. FormShow and a title click both go through openMaster,
 * which appends the order from OverpaymentOrder to the master statement; the detail grid then
 * follows the master by numberField. Because next() changes its own state, it has to be called
 * exactly once per opening.
 */
#include "wholesale/LapLebihBayar.h"

#include "app/Dmodul.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wholesale {

void OverpaymentOrder::click(const QString &column)
{
    // m_repeat is left alone when another column is chosen, so it keeps naming the last column
    // that was clicked while it was already the sort; next() compares against it.
    if (column.compare(m_sort, Qt::CaseInsensitive) != 0)
        m_sort = column;
    else
        m_repeat = column;
}

// Starting from TglJual, the first opening gives TglJual ASC; a click on TglJual gives DESC,
// another one ASC. A click on NoJual then gives NoJual ASC, and going back to TglJual turns the
// direction at once to DESC, because m_repeat still names it.
QString OverpaymentOrder::next()
{
    if (m_sort.compare(m_repeat, Qt::CaseInsensitive) != 0)
        m_direction = u"ASC"_s;
    else
        m_direction = m_direction == u"DESC" ? u"ASC"_s : u"DESC"_s;
    // An identifier cannot be a bound parameter, so the column goes into the SQL text and has to
    // be quoted.
    return u" ORDER BY "_s + db::quoteIdentifier(m_sort) + u' ' + m_direction;
}

OverpaymentSide salesOverpayment()
{
    OverpaymentSide s;
    s.objectName = u"FLapLebihBayarJual"_s;
    s.caption = u"Laporan Lebih Bayar Penjualan Grosir"_s;
    // The sum is built in the inner query so that the outer WHERE can test it by name. An invoice
    // of 100 with payments of 60 and 45 has a NilaiBayar of 105 and is listed with 5; one paid 101
    // is not, as the difference must be above 1. The inner join drops invoices without payments.
    // The text must end without an ORDER BY, which openMaster adds.
    s.master = u"SELECT x.* FROM (SELECT m.TglJual, m.NoJual, m.KodeCust, m.NamaCust, m.Alamat, m.Nilai,"
               " SUM(scr.Nilai) NilaiBayar, SUM(scr.Nilai) - m.Nilai SelisihBayar"
               " FROM tr_jual_m m JOIN tr_scrbayarjual scr ON m.NoJual = scr.NoJual GROUP BY m.NoJual) x"
               " WHERE x.NilaiBayar - x.Nilai > 1"_s;
    s.detail = u"SELECT m.TglBayarJ, scr.NoBayarJ, m.KodeCust, c.NamaCust, scr.Nilai, m.Keterangan"
               " FROM tr_scrbayarjual scr JOIN tr_bayarjual_m m ON scr.NoBayarJ = m.NoBayarJ"
               " JOIN tm_customer c ON m.KodeCust = c.KodeCust WHERE scr.NoJual = :NoJual"_s;
    // Serves both as a column of the master and as the parameter name in the detail statement, so
    // the three spellings have to agree.
    s.numberField = u"NoJual"_s;
    s.firstSort = u"TglJual"_s;
    s.masterColumns = {
        {u"TglJual"_s, u"Tgl Penjualan"_s, 10, u"dd/mm/yyyy"_s},
        {u"NoJual"_s, u"No Jual"_s, 11},
        ui::Column(u"KodeCust"_s, u"Kode"_s, 10).grouped(u"Customer"_s),
        ui::Column(u"NamaCust"_s, u"Nama Customer"_s, 40).grouped(u"Customer"_s),
        {u"Alamat"_s, u"Alamat"_s, 40},
        {u"Nilai"_s, u"Nilai Jual"_s, 14, u"#,##0.00"_s},
        {u"NilaiBayar"_s, u"Nilai Bayar"_s, 14, u"#,##0.00"_s},
        {u"SelisihBayar"_s, u"Selisih Bayar"_s, 14, u"#,##0.00"_s},
    };
    s.detailColumns = {
        {u"TglBayarJ"_s, u"Tgl Bayar"_s, 10, u"dd/mm/yyyy"_s},
        {u"NoBayarJ"_s, u"No Bayar"_s, 11},
        {u"KodeCust"_s, u"Kode Cust"_s, 10},
        {u"NamaCust"_s, u"Nama Cust"_s, 40},
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0.00"_s},
        {u"Keterangan"_s, u"Keterangan"_s, 60},
    };
    return s;
}

OverpaymentSide purchaseOverpayment()
{
    OverpaymentSide s;
    s.objectName = u"FLapLebihBayarBeli"_s;
    s.caption = u"Laporan Lebih Bayar Pembelian "_s;
    // The left join keeps an overpaid purchase in the list even when its supplier has no row in
    // tm_supplier; name and address are then NULL.
    s.master = u"SELECT x.* FROM (SELECT m.TglBeli, m.NoBeli, m.KodeSupp, s.NamaSupp, s.Alamat, m.Nilai,"
               " SUM(scr.Nilai) NilaiBayar, SUM(scr.Nilai) - m.Nilai SelisihBayar"
               " FROM tr_beli_m m JOIN tr_scrbayarbeli scr ON m.NoBeli = scr.NoBeli"
               " LEFT JOIN tm_supplier s ON s.KodeSupp = m.KodeSupp GROUP BY m.NoBeli) x"
               " WHERE x.NilaiBayar - x.Nilai > 1"_s;
    s.detail = u"SELECT m.TglBayarB, scr.NoBayarB, m.KodeSupp, c.NamaSupp, scr.Nilai, m.Keterangan"
               " FROM tr_scrbayarbeli scr JOIN tr_bayarbeli_m m ON scr.NoBayarB = m.NoBayarB"
               " JOIN tm_supplier c ON m.KodeSupp = c.KodeSupp WHERE scr.NoBeli = :NoBeli"_s;
    s.numberField = u"NoBeli"_s;
    s.firstSort = u"TglBeli"_s;
    s.masterColumns = {
        {u"TglBeli"_s, u"TglBeli"_s, 10, u"dd/mm/yyyy"_s},
        {u"NoBeli"_s, u"NoBeli"_s, 11},
        {u"KodeSupp"_s, u"KodeSupp"_s, 10},
        {u"NamaSupp"_s, u"NamaSupp"_s, 40},
        {u"Alamat"_s, u"Alamat"_s, 40},
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0"_s},
        {u"NilaiBayar"_s, u"Nilai Bayar"_s, 14, u"#,##0"_s},
        {u"SelisihBayar"_s, u"Selisih Bayar"_s, 14, u"#,##0"_s},
    };
    s.detailColumns = {
        {u"TglBayarB"_s, u"Tgl Bayar"_s, 10, u"dd/mm/yyyy"_s},
        {u"NoBayarB"_s, u"NoBayar"_s, 11},
        {u"KodeSupp"_s, u"KodeSupp"_s, 10},
        {u"NamaSupp"_s, u"Nama Supp"_s, 40},
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0"_s},
        {u"Keterangan"_s, u"Keterangan"_s, 60},
    };
    return s;
}

// m_order must read m_side.firstSort and not side.firstSort, as side has been moved from by then.
// This works because m_side is declared before m_order in the class, and members are initialised
// in declaration order.
OverpaymentReport::OverpaymentReport(QWidget *parent, OverpaymentSide side)
    : ui::MdiForm(parent), QMaster(app::Dmodul->dbMydac), QDetail(app::Dmodul->dbMydac), m_side(std::move(side)),
      m_order(m_side.firstSort)
{
    setObjectName(m_side.objectName);
    setWindowTitle(m_side.caption);
    setOpenMaximized(true);

    auto *title = new QLabel(m_side.caption, this);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    title->setFont(font);
    dbgMaster = ui::make<ui::DbGrid>(this, u"dbgMaster"_s);
    dbgMaster->setDataset(&QMaster);
    dbgMaster->setColumns(m_side.masterColumns);
    dbgMaster->setSortHandler([this](const QString &field) { titleClicked(field); });
    dbgDetail = ui::make<ui::DbGrid>(this, u"dbgDetail"_s);
    dbgDetail->setDataset(&QDetail);
    dbgDetail->setColumns(m_side.detailColumns);
    // The statement carries no values of its own; its one parameter is the key field named here,
    // which belongs to the current master row.
    m_lines.follow(dbgMaster, dbgDetail, [this] { return output::ReportConditions{m_side.detail, {}}; },
                   {m_side.numberField});
    btnSummary = ui::button(this, u"F7 - &Summary"_s, u"btnSummary"_s, [this] { btnSummaryClick(); });
    // Qt emits customContextMenuRequested only under this policy; with it a right click does the
    // same as a left click.
    btnSummary->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnSummary, &QWidget::customContextMenuRequested, this, ui::guarded([this] { btnSummaryClick(); }));
    btnClose = ui::button(this, u"F10 - &Close"_s, u"btnClose"_s, [this] { close(); });
    keys().bind(Qt::Key_F10, btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(dbgMaster, 3);
    layout->addWidget(dbgDetail, 2);
    layout->addLayout(ui::buttonBar({btnSummary, btnClose}));
}

void OverpaymentReport::FormShow()
{
    openMaster();
}

void OverpaymentReport::titleClicked(const QString &field)
{
    m_order.click(field);
    openMaster();
}

void OverpaymentReport::openMaster()
{
    // The old result is closed before its statement is replaced. Both the first showing and every
    // resort pass here, so each of them advances the order by one step.
    QMaster.close();
    QMaster.setSql(m_side.master + m_order.next());
    // The grid follows the opened rows to their first one, which reads
    // that row's payments (openDetail) once.
    QMaster.open();
}

void OverpaymentReport::btnSummaryClick()
{
    if (!QMaster.isActive())
        return;
    // The export runs the payments through a query of its own, so QDetail keeps the rows of the
    // invoice selected on screen.
    db::Query detail(app::Dmodul->dbMydac, m_side.detail);
    auto exporter =
        output::TZoralExport::CreateMasterDetail(QMaster, detail, output::TZoralExport::followMaster({m_side.numberField}));
    exporter->Execute();
}

TFLapLebihBayarJual::TFLapLebihBayarJual(QWidget *parent) : OverpaymentReport(parent, salesOverpayment()) {}

TFLapLebihBayarBeli::TFLapLebihBayarBeli(QWidget *parent) : OverpaymentReport(parent, purchaseOverpayment()) {}

} // namespace wholesale
