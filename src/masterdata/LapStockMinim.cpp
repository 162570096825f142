#include "masterdata/LapStockMinim.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListGolongan.h"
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

QString reportFolder()
{
    const QString base = app::programFolder();
    return base + u"/Report"_s;
}

} // namespace

StockMinimConditions stockMinimConditions(bool orEqual, const QString &kodeGol, const QString &kodeBrg,
                                          bool showZeroMinimum)
{
    StockMinimConditions c;
    c.stock = orEqual ? u" and a.stockakhir <= b.stockmin "_s : u" and a.stockakhir < b.stockmin "_s;
    c.kodeGol = kodeGol.trimmed();
    c.kodeBrg = kodeBrg.trimmed();
    c.group = c.kodeGol.isEmpty() ? u" and true "_s : u" and b.kodegol = :KodeGol "_s;
    c.item = c.kodeBrg.isEmpty() ? u" and true "_s : u" and a.KodeBrg = :KodeBrg "_s;
    c.minimum = showZeroMinimum ? u" and true "_s : u" and b.stockmin <> 0 "_s;
    return c;
}

QString stockMinimSql(const StockMinimConditions &c)
{
    return u"select a.*, b.StockMin, b.NamaBrg as NamaBarang, b.KodeGol from tm_stockbrg a, tm_barang b "
           u"where a.kodebrg=b.kodebrg and a.kodegd=b.defaultgdjual"_s
           + c.stock + c.group + c.item + c.minimum + u" order by a.KodeBrg"_s;
}

TfLapStockMinim::TfLapStockMinim(QWidget *parent) : ui::MdiForm(parent), QList(app::Dmodul->dbMydac)
{
    setObjectName(u"fLapStockMinim"_s);
    setWindowTitle(u"Daftar Stock Minim"_s);

    edKodeBrg = ui::make<QLineEdit>(this, u"edKodeBrg"_s);
    edKodeGol = ui::make<QLineEdit>(this, u"edKodeGol"_s);
    ui::fitWidth(edKodeBrg, 20);
    ui::fitWidth(edKodeGol, 10);
    btnBarang = ui::button(this, u"..."_s, u"btnBarang"_s, [this] { btnBarangClick(); });
    btnGroup = ui::button(this, u"..."_s, u"btnGroup"_s, [this] { btnGroupClick(); });
    rbKurang = ui::make<QRadioButton>(this, u"rbKurang"_s);
    rbKurang->setText(u"Stock < Stock Minim"_s);
    rbKurang->setChecked(true);
    rbKurangSama = ui::make<QRadioButton>(this, u"rbKurangSama"_s);
    rbKurangSama->setText(u"Stock <= Stock Minim"_s);
    cbStockMin0 = ui::make<QCheckBox>(this, u"cbStockMin0"_s);
    cbStockMin0->setText(u"Tampilkan StockMin 0"_s);
    connect(cbStockMin0, &QCheckBox::toggled, this, [this] { ui::runGuarded([this] { cbStockMin0Click(); }); });

    Grid = ui::make<ui::DbGrid>(this, u"Grid"_s);
    Grid->setDataset(&QList);
    Grid->setColumns({{u"KodeBrg"_s, u"KodeBrg"_s, 12},
                      {u"NamaBarang"_s, u"NamaBarang"_s, 35},
                      {u"KodeGol"_s, u"Group Barang"_s, 10},
                      {u"KodeGd"_s, u"Kode Gudang"_s, 8},
                      {u"StockAkhir"_s, u"Stock Akhir"_s, 10, u"#,##0.##"_s},
                      {u"StockMin"_s, u"Stock Minim"_s, 10, u"#,##0.##"_s}});

    btnDisplay = ui::button(this, u"&Display"_s, u"btnDisplay"_s, [this] { btnDisplayClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });

    ui::FieldGrid fields;
    fields.row(u"Kode Barang"_s, {edKodeBrg, btnBarang})
        .row(u"Group Barang"_s, {edKodeGol, btnGroup})
        .row({rbKurang, rbKurangSama, cbStockMin0});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnDisplay, btnCetak, btnKeluar}));
    layout->addWidget(Grid, 1);
    keys().bindButtons();

    btnDisplayClick();
}

TfLapStockMinim::~TfLapStockMinim()
{
    Grid->setDataset(nullptr);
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

void TfLapStockMinim::btnDisplayClick()
{
    m_conditions = stockMinimConditions(rbKurangSama->isChecked(), edKodeGol->text(), edKodeBrg->text(),
                                        cbStockMin0->isChecked());
    openList();
}

void TfLapStockMinim::cbStockMin0Click()
{
    m_conditions.minimum = cbStockMin0->isChecked() ? u" and true "_s : u" and b.stockmin <> 0 "_s;
    openList();
}

void TfLapStockMinim::btnBarangClick()
{
    TFlistBarang list(this);
    list.showModal();
    if (!list.KodeBrg.isEmpty())
        edKodeBrg->setText(list.KodeBrg);
    edKodeBrg->setFocus(Qt::OtherFocusReason);
}

void TfLapStockMinim::btnGroupClick()
{
    TFlistGolongan list(this);
    list.showModal();
    if (!list.KodeGol.isEmpty())
        edKodeGol->setText(list.KodeGol);
    edKodeGol->setFocus(Qt::OtherFocusReason);
}

report::Layout TfLapStockMinim::layout()
{
    return report::loadLayout(reportFolder(), u"LapStockMinim"_s);
}

void TfLapStockMinim::btnCetakClick()
{
    report::Data data;
    data.setPipeline(u"main"_s, QList);
    data.setParameter(u"NamaPerusahaan"_s, app::mainFields().NamaPerusahaan);
    data.setPrintTime(ui::Clock::now());
    report::Output::preview(layout(), data, windowTitle());
}

} // namespace masterdata
