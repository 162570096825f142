#include "inventory/LapUmurBarang.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "app/Utama.h"
#include "inventory/PrintKartuStock.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "platform/report/Engine.h"
#include "platform/ui/Edits.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

std::vector<ui::Column> columns(const QStringList &buckets)
{
    std::vector<ui::Column> c = {
        {u"DivisiBrg"_s, u"Divisi"_s, 10},
        {u"KodeBrg"_s, u"Kode Barang"_s, 14},
        {u"NamaBrg"_s, u"Nama Barang"_s, 30},
        {u"Kondisi"_s, u"Kondisi"_s, 7},
        {u"KodeGol"_s, u"KodeGol"_s, 8},
        {u"NamaGol"_s, u"Nama~Golongan"_s, 14},
        {u"GudangBrg"_s, u"Gudang~Barang"_s, 10},
        {u"KodeGD"_s, u"Kode GD"_s, 7},
        {u"Satuan"_s, u"Satuan"_s, 6},
        {u"UmurBrg"_s, u"Umur Brg"_s, 9, u"#,##0 Hari"_s},
        {u"JenisTrans"_s, u"Trans"_s, 5},
        {u"TglBeli"_s, u"Tgl Beli"_s, 10, u"dd/mm/yyyy"_s},
        {u"NoBeli"_s, u"No Beli"_s, 14},
        {u"Harga"_s, u"Harga Beli"_s, 11, u"#,##0.00"_s},
        {u"Total"_s, u"Nilai Beli"_s, 12, u"#,##0.00"_s},
        {u"KodeSupp"_s, u"Kode Supplier"_s, 9},
        {u"NamaSupp"_s, u"Nama Supplier"_s, 20},
        {u"Jml"_s, u"Jml"_s, 9, u"#,##0.00"_s},
        {u"HargaAvg"_s, u"HargaAvg"_s, 11, u"#,##0.00"_s},
        ui::Column(u"JenisBuffer"_s, u"Jenis"_s, 12).grouped(u"Buffer Stock"_s),
        ui::Column(u"SafetyStock"_s, u"Safety"_s, 7, u"#,##0"_s).grouped(u"Buffer Stock"_s),
        ui::Column(u"ROP"_s, u"ROP"_s, 7, u"#,##0"_s).grouped(u"Buffer Stock"_s),
        {u"NilaiAvg"_s, u"NilaiAvg"_s, 12, u"#,##0.00"_s},
    };
    for (int b = 0; b < 7; ++b)
        c.push_back({u"Umur%1"_s.arg(b + 1), buckets.value(b), 9, u"#,##0"_s});
    return c;
}

// The filters (made in the order Enter goes through them: the age after the
// warehouse code, placed below the division); the statement reads their values.
const output::ReportFilter<TfLapUmurBarang, AgeFilter> &ageFilters()
{
    using W = TfLapUmurBarang;
    using F = AgeFilter;
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .text(u"Kode Barang"_s, u"dbKodeBrg"_s, 20, &W::dbKodeBrg, &F::KodeBrg)
            .pick(masterdata::itemPick())
            .text(u"Group Barang"_s, u"dbKodeGol"_s, 10, &W::dbKodeGol, &F::KodeGol)
            .pick(masterdata::groupPick())
            .text(u"Kode Gudang"_s, u"dbKodeGd"_s, 10, &W::dbKodeGd, &F::KodeGd)
            .pick(masterdata::warehousePick())
            .number(u"Umur >="_s, u"edUmur"_s, 6, &W::edUmur, &F::umurMin)
            .placedLater()
            .choice(u"Gudang Barang"_s, u"cbGudangBrg"_s, &W::cbGudangBrg, &F::GudangBrg)
            .choice(u"Divisi"_s, u"cbDivisi"_s, &W::cbDivisi, &F::Divisi)
            .place(u"Umur >="_s)
            .with(&W::edUmur)
            .place(u"Hari"_s)
            .sameRow()
            .choice(u"Kondisi"_s, u"cbKondisi"_s, &W::cbKondisi, &F::Kondisi, {u"Semua"_s, u"Bagus"_s, u"Afkir"_s})
            .place()
            .with(&W::btnHitungBuffer)
            .with(&W::ProgressBar1);
    return d;
}

} // namespace

TfLapUmurBarang::TfLapUmurBarang(QWidget *parent)
    : output::ReportForm(parent, u"fLapUmurBarang"_s, u"Laporan Umur Barang"_s, output::PeriodRule::Open)
{
    withoutPeriod();
    for (const QString &f : {u"DivisiBrg"_s, u"KodeBrg"_s, u"NamaBrg"_s, u"Kondisi"_s, u"KodeGol"_s, u"NamaGol"_s,
                             u"GudangBrg"_s, u"KodeGD"_s, u"Satuan"_s})
        QRows.addField(f, db::FieldType::String);
    QRows.addField(u"UmurBrg"_s, db::FieldType::Integer);
    QRows.addField(u"JenisTrans"_s, db::FieldType::String);
    QRows.addField(u"TglBeli"_s, db::FieldType::Date);
    QRows.addField(u"NoBeli"_s, db::FieldType::String);
    QRows.addField(u"Harga"_s, db::FieldType::Currency);
    QRows.addField(u"Total"_s, db::FieldType::Currency);
    QRows.addField(u"KodeSupp"_s, db::FieldType::String);
    QRows.addField(u"NamaSupp"_s, db::FieldType::String);
    QRows.addField(u"Jml"_s, db::FieldType::Currency);
    QRows.addField(u"HargaAvg"_s, db::FieldType::Currency);
    QRows.addField(u"NilaiAvg"_s, db::FieldType::Currency);
    QRows.addField(u"JenisBuffer"_s, db::FieldType::String);
    QRows.addField(u"SafetyStock"_s, db::FieldType::Currency);
    QRows.addField(u"ROP"_s, db::FieldType::Currency);
    for (int b = 1; b <= 7; ++b)
        QRows.addField(u"Umur%1"_s.arg(b), db::FieldType::Integer);

    ageFilters().create(*this);
    edUmur->setValidator(new QIntValidator(1, 10000, edUmur));
    cbGudangBrg->setPlaceholderText(u"Pilih Gudang"_s);
    ProgressBar1 = ui::make<QProgressBar>(this, u"ProgressBar1"_s);
    ProgressBar1->setValue(0);

    // The layout files are looked for in the program's Report folder; without
    // them the built-in layouts print.
    reportRingkas = addReport({0, {}, u"LapUmurBarang"_s, nullptr, false, true});
    reportDetail = addReport({0, {}, u"LapUmurBarangDetail"_s, &QRows, false, true});
    btnCetak = addPrintButton(u"F8 - &Cetak"_s, u"btnCetak"_s, reportRingkas);
    btnCetakDetail = addPrintButton(u"F9 - &Cetak Detail"_s, u"btnCetakDetail"_s, reportDetail);
    addDesignButton(u"1"_s, u"btn1"_s, reportRingkas);
    addDesignButton(u"2"_s, u"btn2"_s, reportDetail);
    btnHitungBuffer = ui::button(this, u"Hitung Buffer"_s, u"btnHitungBuffer"_s, [this] { btnHitungBufferClick(); });

    GridLap = ui::make<ui::DbGrid>(this, u"GridLap"_s);
    GridLap->setDataset(&QRows);
    GridLap->setColumns(columns({}));
    GridLap->setFrozenColumns(2);
    GridLap->setTitleSorting(true);
    // The first click orders descending, every further click the other way.
    GridLap->setSortHandler([this](const QString &field) {
        ui::runGuarded([this, field] {
            m_descending = !m_descending;
            QRows.sortBy(field, m_descending);
            GridLap->setSortState(field, m_descending);
        });
    });
    GridLap->setRowStyle([](const db::Dataset &, int) { return ui::RowStyle(); });
    openStockCard = [this](const QString &kodeBrg, const QString &kodeGd) {
        TFPrintKartuStock::showFor(this, kodeBrg, kodeGd);
    };
    connect(GridLap, &ui::DbGrid::chosen, this, ui::guarded([this] {
        if (QRows.isEmpty() || QRows.recNo() < 0)
            return;
        openStockCard(QRows.field(u"KodeBrg"_s).asString(), app::mainFields().KodeGD);
    }));

    ui::FieldGrid filters;
    ageFilters().place(*this, filters);
    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(filters.layout());
    finishLayout(filterBox, {GridLap});

    keys().bind(Qt::Key_F4, [this] { btnDisplayClick(); });
    cbGudangBrg->addItem(QString());
    cbGudangBrg->addItems(app::SetupTable(app::Dmodul->dbMydac).list(u"GudangBrg"_s));
    cbDivisi->addItem(QString());
    db::Query divisi(app::Dmodul->dbMydac,
                     u"SELECT Cabang FROM %1 WHERE PecahDivisi = 'Ya' AND DatabaseName = DATABASE() ORDER BY UrutDivisi"_s
                         .arg(app::Dmodul->sharedTable(u"tm_cabang"_s)));
    divisi.open();
    for (divisi.first(); !divisi.eof(); divisi.next())
        cbDivisi->addItem(divisi.field(0).asString());
}

TfLapUmurBarang::~TfLapUmurBarang()
{
    GridLap->setDataset(nullptr);
}

AgeFilter TfLapUmurBarang::filter() const
{
    return ageFilters().read(*this);
}

void TfLapUmurBarang::setBucketTitles(const QStringList &titles)
{
    GridLap->setDataset(nullptr);
    GridLap->setColumns(columns(titles));
    GridLap->setDataset(&QRows);
}

void TfLapUmurBarang::openResults()
{
    db::Connection &c = app::Dmodul->dbMydac;
    const AgeLimits limits = AgeLimits::read(c);
    const AgeStatement st = ageStatement(filter(), app::Dmodul->sharedDatabase,
                                         app::mainFields().NamaCabang);
    db::Query statement(c, st.sql);
    for (auto it = st.values.begin(); it != st.values.end(); ++it)
        statement.bind(it.key(), it.value());
    // Read on a session of its own behind a progress dialog: "Batal" ends the
    // statement and keeps the rows shown before.
    db::Query q(c);
    if (!output::readWithProgress(this, windowTitle(), statement, q))
        return;

    std::vector<AgeReceipt> rows;
    rows.reserve(size_t(q.recordCount()));
    const int kode = q.fieldIndex(u"KodeBrg"_s), gd = q.fieldIndex(u"KodeGD"_s), stock = q.fieldIndex(u"StockSkrg"_s),
              jenis = q.fieldIndex(u"JenisTrans"_s), jml = q.fieldIndex(u"Jml"_s), umur = q.fieldIndex(u"UmurBrg"_s);
    for (int r = 0; r < q.recordCount(); ++r)
        rows.push_back({q.cell(r, kode).toString(), q.cell(r, gd).toString(), db::values::toFloat(q.cell(r, stock)),
                        !q.cell(r, jenis).isNull(), db::values::toFloat(q.cell(r, jml)), q.cell(r, umur).toInt()});
    QStringList titles;
    if (!rows.empty())
        for (int b = 1; b <= 7; ++b)
            titles << limits.label(b);

    GridLap->setDataset(nullptr);
    QRows.clear();
    ProgressBar1->setRange(0, int(rows.size()));
    static const QStringList copied = {u"DivisiBrg"_s, u"KodeBrg"_s, u"NamaBrg"_s, u"Kondisi"_s, u"KodeGol"_s,
                                       u"NamaGol"_s, u"GudangBrg"_s, u"KodeGD"_s, u"Satuan"_s, u"HargaAvg"_s,
                                       u"JenisBuffer"_s, u"SafetyStock"_s, u"ROP"_s};
    static const QStringList receipt = {u"UmurBrg"_s, u"JenisTrans"_s, u"TglBeli"_s, u"NoBeli"_s, u"Harga"_s,
                                        u"KodeSupp"_s, u"NamaSupp"_s};
    // The columns on both sides looked up once, not once per row.
    std::vector<std::pair<int, int>> copiedColumns, receiptColumns; // report column, statement column
    for (const QString &f : copied)
        copiedColumns.push_back({QRows.fieldIndex(f), q.fieldIndex(f)});
    for (const QString &f : receipt)
        receiptColumns.push_back({QRows.fieldIndex(f), q.fieldIndex(f)});
    const int qHarga = q.fieldIndex(u"Harga"_s), qAvg = q.fieldIndex(u"HargaAvg"_s);
    const int rJml = QRows.fieldIndex(u"Jml"_s), rTotal = QRows.fieldIndex(u"Total"_s),
              rNilaiAvg = QRows.fieldIndex(u"NilaiAvg"_s);
    int rUmur[7];
    for (int b = 1; b <= 7; ++b)
        rUmur[b - 1] = QRows.fieldIndex(u"Umur%1"_s.arg(b));
    int shown = 0;
    for (const AgeMatch &m : matchAges(rows, limits)) {
        QRows.append();
        for (const auto &[to, from] : copiedColumns)
            QRows.setCurrentValue(to, q.cell(m.source, from));
        if (!m.uncovered)
            for (const auto &[to, from] : receiptColumns)
                QRows.setCurrentValue(to, q.cell(m.source, from));
        const double harga = m.uncovered ? 0.0 : db::values::toFloat(q.cell(m.source, qHarga));
        const double avg = db::values::toFloat(q.cell(m.source, qAvg));
        QRows.setCurrentValue(rJml, QVariant::fromValue(db::Currency::fromDouble(m.jml)));
        QRows.setCurrentValue(rTotal, QVariant::fromValue(db::Currency::fromDouble(m.jml * harga)));
        QRows.setCurrentValue(rNilaiAvg, QVariant::fromValue(db::Currency::fromDouble(m.jml * avg)));
        for (int b = 1; b <= 7; ++b)
            QRows.setCurrentValue(rUmur[b - 1], b == m.bucket ? m.quantity : qint64(0));
        QRows.post();
        if (m.source >= shown)
            ProgressBar1->setValue(shown = m.source);
    }
    QRows.first();
    setBucketTitles(titles);
    ProgressBar1->setValue(0);
}

void TfLapUmurBarang::closeResults()
{
}

void TfLapUmurBarang::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, QRows);
}

void TfLapUmurBarang::btnHitungBufferClick()
{
    const ui::Answer a = ui::Dialogs::ask(u"Apakah peak season?"_s, ui::Buttons::YesNoCancel);
    if (a == ui::Answer::Cancel)
        return;
    db::Query q(app::Dmodul->dbMydac, u"CALL CalculateStockBufferZSL(:level)"_s);
    q.bind(u"level"_s, a == ui::Answer::Yes ? 95 : 80);
    q.exec();
    ui::Dialogs::information(u"Proses selesai!"_s);
}

} // namespace inventory
