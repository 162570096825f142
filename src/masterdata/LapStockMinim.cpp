/*
 * Lists and prints the items whose stock in their default sales warehouse is below their minimum
 * or, by choice, equal to it. The filter fields are read into a StockMinimFilter,
 * stockMinimConditions() turns them into pieces of SQL with the codes to bind, and stockMinimSql()
 * joins the pieces. The form keeps them in m_conditions, so that openList() can run the statement
 * again after a single piece has changed.
 */
#include "masterdata/LapStockMinim.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// The filters: the item and the group with their lists, the comparison and
// the zero minimum; the conditions are built from their values.
const output::ReportFilter<TfLapStockMinim, StockMinimFilter> &stockMinimFilters()
{
    using W = TfLapStockMinim;
    using F = StockMinimFilter;
    // The description holds member pointers, not widgets, so one static copy serves each form that
    // is passed to create(), place() and read().
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .text(u"Kode Barang"_s, u"edKodeBrg"_s, 20, &W::edKodeBrg, &F::kodeBrg)
            .pick(itemPick())
            .text(u"Group Barang"_s, u"edKodeGol"_s, 10, &W::edKodeGol, &F::kodeGol)
            .pick(groupPick())
            .options({}, &F::comparison,
                     {{&W::rbKurang, u"rbKurang"_s, u"Stock < Stock Minim"_s, u"<"_s},
                      {&W::rbKurangSama, u"rbKurangSama"_s, u"Stock <= Stock Minim"_s, u"<="_s}},
                     0)
            .check(u"Tampilkan StockMin 0"_s, u"cbStockMin0"_s, &W::cbStockMin0, &F::showZeroMinimum)
            .sameRow();
    return d;
}

} // namespace

StockMinimConditions stockMinimConditions(bool orEqual, const QString &kodeGol, const QString &kodeBrg,
                                          bool showZeroMinimum)
{
    StockMinimConditions c;
    // An item with stock 5 and minimum 5 is listed by the second form only.
    c.stock = orEqual ? u" and a.stockakhir <= b.stockmin "_s : u" and a.stockakhir < b.stockmin "_s;
    c.kodeGol = kodeGol.trimmed();
    c.kodeBrg = kodeBrg.trimmed();
    // The placeholder appears exactly when the trimmed code is not empty, the same test openList()
    // makes before it binds a value. The two must change together.
    c.group = c.kodeGol.isEmpty() ? u" and true "_s : u" and b.kodegol = :KodeGol "_s;
    c.item = c.kodeBrg.isEmpty() ? u" and true "_s : u" and a.KodeBrg = :KodeBrg "_s;
    // Leaving out zero minimums also hides an item with minimum 0 and a stock of -2.
    c.minimum = showZeroMinimum ? u" and true "_s : u" and b.stockmin <> 0 "_s;
    return c;
}

QString stockMinimSql(const StockMinimConditions &c)
{
    // Here `a` is the stock row and `b` the item. Stock in other warehouses does not count, and an
    // item without a stock row in its default sales warehouse is not listed.
    return u"select a.*, b.StockMin, b.NamaBrg as NamaBarang, b.KodeGol from tm_stockbrg a, tm_barang b "
           u"where a.kodebrg=b.kodebrg and a.kodegd=b.defaultgdjual"_s
           + c.stock + c.group + c.item + c.minimum + u" order by a.KodeBrg"_s;
}

TfLapStockMinim::TfLapStockMinim(QWidget *parent)
    : output::ReportForm(parent, u"fLapStockMinim"_s, u"Daftar Stock Minim"_s, output::PeriodRule::Open),
      QList(app::Dmodul->dbMydac)
{
    setOpenMaximized(false);
    // The statement has no date condition, so the period fields have no use here.
    for (QWidget *w : std::initializer_list<QWidget *>{dtAwal, lblSd, dtAkhir})
        w->hide();
    stockMinimFilters().create(*this);
    connect(cbStockMin0, &QCheckBox::toggled, this, [this] { ui::runGuarded([this] { cbStockMin0Click(); }); });

    // The file of the program's Report folder replaces the built-in layout.
    const int list = addReport({0, {}, u"LapStockMinim"_s, nullptr, false, true});
    btnCetak = addPrintButton(u"F8 - &Cetak"_s, u"btnCetak"_s, list);
    btnClose->setText(u"F10 - &Keluar"_s);

    Grid = addGrid(u"Grid"_s, &QList, {{u"KodeBrg"_s, u"KodeBrg"_s, 12},
                                       {u"NamaBarang"_s, u"NamaBarang"_s, 35},
                                       {u"KodeGol"_s, u"Group Barang"_s, 10},
                                       {u"KodeGd"_s, u"Kode Gudang"_s, 8},
                                       {u"StockAkhir"_s, u"Stock Akhir"_s, 10, u"#,##0.##"_s},
                                       {u"StockMin"_s, u"Stock Minim"_s, 10, u"#,##0.##"_s}});

    ui::FieldGrid fields;
    stockMinimFilters().place(*this, fields);
    finishLayout(fields.layout(), {Grid});

    btnDisplayClick();
}

TfLapStockMinim::~TfLapStockMinim()
{
    // Members are destroyed before the base class, so the grid has to let go of QList while it
    // still exists.
    Grid->setDataset(nullptr);
}

void TfLapStockMinim::FormShow()
{
    edKodeBrg->setFocus(Qt::OtherFocusReason);
}

void TfLapStockMinim::openList()
{
    QList.close();
    QList.setSql(stockMinimSql(m_conditions));
    if (!m_conditions.kodeGol.isEmpty())
        QList.bind(u"KodeGol"_s, m_conditions.kodeGol);
    if (!m_conditions.kodeBrg.isEmpty())
        QList.bind(u"KodeBrg"_s, m_conditions.kodeBrg);
    QList.open();
}

void TfLapStockMinim::openResults()
{
    const StockMinimFilter f = stockMinimFilters().read(*this);
    m_conditions = stockMinimConditions(f.comparison == u"<="_s, f.kodeGol, f.kodeBrg, f.showZeroMinimum);
    openList();
}

void TfLapStockMinim::cbStockMin0Click()
{
    // Replaces this one piece and keeps the others, so codes typed since the last display take
    // effect only when openResults() reads the fields again.
    m_conditions.minimum = cbStockMin0->isChecked() ? u" and true "_s : u" and b.stockmin <> 0 "_s;
    openList();
}

void TfLapStockMinim::fillReportData(int, report::Data &data) const
{
    // The report gets the dataset the grid is bound to, so a print follows the list as last
    // opened.
    data.setPipeline(u"main"_s, QList);
}

} // namespace masterdata
