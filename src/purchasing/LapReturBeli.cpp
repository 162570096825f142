#include "purchasing/LapReturBeli.h"

#include "app/Dmodul.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListGolongan.h"
#include "masterdata/ListSupplier.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/report/Engine.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"
#include "purchasing/ListReturBeli.h"
#include "purchasing/PurchaseScript.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

// A filter field: no condition while it is NULL or empty, else equality.
QString nullOrEqual(const QString &column, const QString &name)
{
    return u" AND (:%1 IS NULL OR :%1 = '' OR %2 = :%1)"_s.arg(name, column);
}

QVariant textOrNull(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// The purchase's lines; Total is filled in on this side (loadPurchaseLines),
// in place of the stored column of the same name.
const QString kLines = u"SELECT d.TransBeli, d.NoBeli, d.ItemBeli, d.NoPO, d.ItemPO, d.KodeBrg, d.NamaBrg, d.KodeGd,"
                       " d.Harga, d.Disc, d.Jml, d.Satuan, d.Konv, CAST(0 AS DECIMAL(19,4)) Total, d.Diretur"
                       " FROM tr_beli_d d"_s;

} // namespace

output::ReportConditions purchaseReturnStatement(const PurchaseReturnFilter &f, const QString &orderBy)
{
    output::ReportConditions c;
    c.values = {{u"TglStart"_s, dateOrNull(f.tglStart)}, {u"TglEnd"_s, dateOrNull(f.tglEnd)},
                {u"NoRetur"_s, textOrNull(f.noRetur)},   {u"KodeSupp"_s, textOrNull(f.kodeSupp)},
                {u"KodeGol"_s, textOrNull(f.kodeGol)},   {u"KodeBrg"_s, textOrNull(f.kodeBrg)}};
    c.sql = u"SELECT * FROM (SELECT a.*,"
            " (SELECT TglBeli FROM tr_beli_m WHERE NoBeli = a.NoBeli ORDER BY TransBeli LIMIT 1) TglBeli,"
            " (SELECT NamaSupp FROM tm_supplier WHERE KodeSupp = a.KodeSupp) Namasupp"
            " FROM tr_retbeli_m a LEFT JOIN tr_retbeli_d b ON b.NoRetB = a.NoRetB"
            " LEFT JOIN tm_barang c ON c.KodeBrg = b.KodeBrg"
            " WHERE TRUE AND a.TglRetB >= :TglStart AND a.TglRetB <= :TglEnd"_s
        + nullOrEqual(u"a.NoRetB"_s, u"NoRetur"_s) + nullOrEqual(u"a.KodeSupp"_s, u"KodeSupp"_s)
        + nullOrEqual(u"c.KodeGol"_s, u"KodeGol"_s) + nullOrEqual(u"b.KodeBrg"_s, u"KodeBrg"_s)
        + u" GROUP BY a.NoRetB) r ORDER BY "_s + orderBy;
    return c;
}

QString purchaseLinesStatement()
{
    return kLines + u" WHERE d.NoBeli = :NoBeli ORDER BY d.ItemBeli"_s;
}

output::ReportConditions purchaseReturnAllLinesStatement(const PurchaseReturnFilter &f)
{
    output::ReportConditions c = purchaseReturnStatement(f, u"NoRetB"_s);
    c.sql = kLines + u" WHERE d.NoBeli IN (SELECT NoBeli FROM ("_s + c.sql + u") r) ORDER BY d.NoBeli, d.ItemBeli"_s;
    return c;
}

void loadPurchaseLines(db::Dataset &source, db::MemTable &target)
{
    target.loadFrom(source);
    const int total = target.fieldIndex(u"Total"_s);
    for (int row = 0; row < target.recordCount(); ++row) {
        target.moveTo(row);
        const db::Currency value =
            lineTotal(target.field(u"Jml"_s).asFloat(),
                      target.field(u"Konv"_s).isNull() ? 1.0 : target.field(u"Konv"_s).asFloat(),
                      target.field(u"Harga"_s).asCurrency(), target.field(u"Disc"_s).asFloat());
        target.edit();
        target.setCurrentValue(total, QVariant::fromValue(value));
        target.post();
    }
    target.first();
}

TFLapReturBeli::TFLapReturBeli(QWidget *parent)
    : output::ReportForm(parent, u"FLapReturBeli"_s, u"Laporan Retur Beli"_s, output::PeriodRule::Open),
      QMaster(app::Dmodul->dbMydac)
{
    vtFilter.addField(u"TglStart"_s, db::FieldType::Date);
    vtFilter.addField(u"TglEnd"_s, db::FieldType::Date);
    vtFilter.addField(u"NoRetur"_s, db::FieldType::String);
    vtFilter.addField(u"KodeSupp"_s, db::FieldType::String);
    vtFilter.addField(u"KodeGol"_s, db::FieldType::String);
    vtFilter.addField(u"KodeBrg"_s, db::FieldType::String);
    vtFilter.append();
    const QDate today = ui::Clock::today();
    vtFilter.setCurrentValue(vtFilter.fieldIndex(u"TglStart"_s), QDate(today.year(), today.month(), 1));
    vtFilter.setCurrentValue(vtFilter.fieldIndex(u"TglEnd"_s),
                             QDate(today.year(), today.month(), today.daysInMonth()));

    dbNoRetur = addEntry(u"dbNoRetur"_s, 12);
    dbNoRetur->setMaxLength(12);
    dbKodeSupp = addEntry(u"dbKodeSupp"_s, 12);
    dbKodeSupp->setMaxLength(12);
    dbKodeGol = addEntry(u"dbKodeGol"_s, 20);
    dbKodeGol->setMaxLength(40);
    dbKodeBrg = addEntry(u"dbKodeBrg"_s, 20);
    dbKodeBrg->setMaxLength(50);
    m_binder.bind(dtAwal, u"TglStart"_s);
    m_binder.bind(dtAkhir, u"TglEnd"_s);
    m_binder.bind(dbNoRetur, u"NoRetur"_s);
    m_binder.bind(dbKodeSupp, u"KodeSupp"_s);
    m_binder.bind(dbKodeGol, u"KodeGol"_s);
    m_binder.bind(dbKodeBrg, u"KodeBrg"_s);
    m_binder.showAll();
    const auto drop = [this](QLineEdit *target, int which) {
        return ui::button(this, u"..."_s, target->objectName() + u"Btn"_s,
                          [this, target, which] { pick(target, which); });
    };
    edSearch = ui::make<QLineEdit>(this, u"edSearch"_s);

    Report summary{0, QString(), u"LapReturPembelianSummary"_s, &QMaster, true};
    summary.programReportFolder = true;
    m_summary = addReport(summary);
    Report detail{0, QString(), u"LapReturPembelianDetail"_s, nullptr, true};
    detail.programReportFolder = true;
    detail.exporter = [this] { exportReturnsWithLines(); };
    m_detail = addReport(detail);
    btnSummary = addPrintButton(u"F7 - &Summary"_s, u"btnSummary"_s, m_summary);
    btnDetail = addPrintButton(u"F8 - De&tail"_s, u"btnDetail"_s, m_detail);
    addDesignButton(u"1"_s, u"btnDesign1"_s, m_summary);
    addDesignButton(u"2"_s, u"btnDesign2"_s, m_detail);

    dbgMaster = ui::make<ui::DbGrid>(this, u"dbgMaster"_s);
    dbgMaster->setDataset(&QMaster);
    dbgMaster->setColumns({
        {u"NoRetB"_s, u"No Retur"_s, 14},
        {u"TglRetB"_s, u"Tgl Retur"_s, 12, u"dd/mm/yyyy"_s},
        {u"NoBeli"_s, u"No Beli"_s, 13},
        {u"TglBeli"_s, u"TglBeli"_s, 12, u"dd/mm/yyyy"_s},
        ui::Column(u"KodeSupp"_s, u"Kode"_s, 10).grouped(u"Supplier"_s),
        {u"PPN"_s, u"PPN"_s, 6, u"#,##0.##"_s},
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0.00"_s},
        {u"Sisa"_s, u"Sisa"_s, 14, u"#,##0.00"_s},
        {u"Keterangan"_s, u"Keterangan"_s, 30},
    });
    makeSortable(dbgMaster, edSearch, u"NoRetB"_s);
    connect(dbgMaster->model(), &ui::DatasetModel::currentRecordChanged, this, ui::guarded([this] { openDetail(); }));

    dbgDetail = ui::make<ui::DbGrid>(this, u"dbgDetail"_s);
    dbgDetail->setDataset(&QDetail);
    dbgDetail->setColumns({
        {u"ItemBeli"_s, u"Item"_s, 4},
        ui::Column(u"NoPO"_s, u"No"_s, 13).grouped(u"PO"_s),
        ui::Column(u"ItemPO"_s, u"Item"_s, 4).grouped(u"PO"_s),
        {u"KodeBrg"_s, u"Kode Brg"_s, 14},
        {u"NamaBrg"_s, u"Nama Barang"_s, 36},
        {u"KodeGd"_s, u"Kode Gudang"_s, 11},
        {u"Harga"_s, u"Harga"_s, 12, u"#,##0.00"_s},
        {u"Disc"_s, u"Disc"_s, 8, u"#,##0.00"_s},
        {u"Jml"_s, u"Jumlah"_s, 8, u"#,##0.00"_s},
        {u"Satuan"_s, u"Satuan"_s, 6},
        {u"Total"_s, u"Total"_s, 14, u"#,##0.00"_s},
        {u"Diretur"_s, u"Diretur"_s, 8, u"#,##0.00"_s},
    });

    ui::FieldGrid filters;
    filters.row(u"Periode"_s, {dtAwal, lblSd, dtAkhir})
        .row(u"No Retur"_s, {dbNoRetur, drop(dbNoRetur, 0)})
        .row(u"Supplier"_s, {dbKodeSupp, drop(dbKodeSupp, 1)})
        .row(u"Group Barang"_s, {dbKodeGol, drop(dbKodeGol, 2)})
        .row(u"Kode Barang"_s, {dbKodeBrg, drop(dbKodeBrg, 3)})
        .row(u"Search"_s, {edSearch});
    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(filters.layout());
    finishLayout(filterBox, {dbgMaster, dbgDetail});
}

TFLapReturBeli::~TFLapReturBeli()
{
    dbgMaster->setDataset(nullptr);
    dbgDetail->setDataset(nullptr);
}

PurchaseReturnFilter TFLapReturBeli::filter()
{
    m_binder.commitAll();
    PurchaseReturnFilter f;
    f.tglStart = vtFilter.field(u"TglStart"_s).asDate();
    f.tglEnd = vtFilter.field(u"TglEnd"_s).asDate();
    f.noRetur = vtFilter.field(u"NoRetur"_s).asString();
    f.kodeSupp = vtFilter.field(u"KodeSupp"_s).asString();
    f.kodeGol = vtFilter.field(u"KodeGol"_s).asString();
    f.kodeBrg = vtFilter.field(u"KodeBrg"_s).asString();
    return f;
}

void TFLapReturBeli::openResults()
{
    m_shown = filter();
    const QString field = dbgMaster->sortField().isEmpty() ? u"NoRetB"_s : dbgMaster->sortField();
    const QString order = db::quoteIdentifier(field) + (dbgMaster->isSortDescending() ? u" DESC"_s : u" ASC"_s);
    const output::ReportConditions s = purchaseReturnStatement(m_shown, order);
    s.reopen(QMaster);
    openDetail();
}

void TFLapReturBeli::closeResults()
{
    QMaster.close();
    QDetail.clear();
}

void TFLapReturBeli::openDetail()
{
    db::Query lines(app::Dmodul->dbMydac, purchaseLinesStatement());
    lines.bind(u"NoBeli"_s, QMaster.isActive() && QMaster.recNo() >= 0 ? QMaster.field(u"NoBeli"_s).asString()
                                                                          : QString());
    lines.open();
    loadPurchaseLines(lines, QDetail);
}

void TFLapReturBeli::fillReportData(int report, report::Data &data) const
{
    data.setPipeline(u"main"_s, QMaster);
    if (report == m_detail) {
        const output::ReportConditions s = purchaseReturnAllLinesStatement(m_shown);
        db::Query lines(app::Dmodul->dbMydac, s.sql);
        s.bindTo(lines);
        lines.open();
        loadPurchaseLines(lines, QAllLines);
        data.setPipeline(u"lines"_s, QAllLines);
    }
}

QString TFLapReturBeli::periodText(const QDate &from, const QDate &to) const
{
    return output::periodRangeCaption(from, to);
}

void TFLapReturBeli::exportReturnsWithLines()
{
    if (!isDisplayed() || !QMaster.isActive())
        return;
    db::MemTable lines;
    db::Query source(app::Dmodul->dbMydac, purchaseLinesStatement());
    auto exporter = output::TZoralExport::CreateMasterDetail(
        QMaster, lines, [&source, &lines](db::Dataset &master, db::Dataset &) {
            source.bind(u"NoBeli"_s, master.field(u"NoBeli"_s).asString());
            source.open();
            loadPurchaseLines(source, lines);
        });
    exporter->AutoFitColumns = true;
    exporter->FreezeHeader = true;
    exporter->Execute();
}

void TFLapReturBeli::pick(QLineEdit *target, int which)
{
    QString chosen;
    if (which == 0) {
        TFListReturBeli list(this);
        list.showModal();
        chosen = list.NoRetBTerpilih;
    } else if (which == 1) {
        masterdata::TFlistSupplier list(this);
        list.showModal();
        chosen = list.KodeSupp;
    } else if (which == 2) {
        masterdata::TFlistGolongan list(this);
        list.showModal();
        chosen = list.KodeGol;
    } else {
        masterdata::TFlistBarang list(this);
        list.showModal();
        chosen = list.KodeBrg;
    }
    if (!chosen.isEmpty())
        target->setText(chosen);
    target->setFocus(Qt::OtherFocusReason);
}

} // namespace purchasing
