#include "wholesale/LapBayarJual.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/ListCustomer.h"
#include "output/ZoralExcel.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

// The settled-invoice lines that count: transaction code and invoice number (LIKE).
output::ReportConditions settledConditions(const CustomerPaymentFilter &f, const QString &alias, const QString &suffix)
{
    output::ReportConditions c;
    c.likeIfGiven(alias + u".TransJual"_s, u"Trans"_s + suffix, f.trans.trimmed());
    c.likeIfGiven(alias + u".NoJual"_s, u"NoJual"_s + suffix, f.noJual.trimmed());
    return c;
}

const QString kFirstSettled = u"(SELECT MIN(x.ItemSBayarJ) FROM tr_scrbayarjual x WHERE x.NoBayarJ = h.NoBayarJ"_s;

output::ReportConditions paymentConditions(const CustomerPaymentFilter &f)
{
    output::ReportConditions c;
    if (!f.jenis.trimmed().isEmpty())
        c.add(u"EXISTS (SELECT 1 FROM tr_bayarjual_d k WHERE k.NoBayarJ = h.NoBayarJ AND k.KodeByr LIKE :Jenis)"_s,
              {{u"Jenis"_s, f.jenis.trimmed()}});
    const QString batal = output::triStateClause(f.batal, u"h.TglBatal IS NOT NULL AND h.TglBatal > '1900-01-01'"_s,
                                                 u"(h.TglBatal IS NULL OR h.TglBatal < '1900-01-01')"_s);
    if (!batal.isEmpty())
        c.add(batal);
    c.likeOrBetween(u"h.NoBayarJ"_s, u"Nomor"_s, f.nomer1, f.nomer2);
    c.likeOrBetween(u"h.KodeCust"_s, u"Cust"_s, f.customer1, f.customer2);
    if (f.mutasi != u"Semua")
        c.equalIfGiven(u"c.CustomerMutasi"_s, u"Mutasi"_s, f.mutasi.trimmed());
    c.append(output::periodConditions(output::PeriodRule::Open, u"h.TglBayarJ"_s, f.tgl1, f.tgl2));
    if (!f.gudang.trimmed().isEmpty())
        c.add(u"(SELECT g.KodeGd FROM tr_jual_d g WHERE g.NoJual = s.NoJual ORDER BY g.ItemJual LIMIT 0,1) = :Gudang"_s,
              {{u"Gudang"_s, f.gudang.trimmed() == u"Dawelu" ? u"GD"_s : u"GDT"_s}});
    c.equalIfGiven(u"j.DivisiJual"_s, u"Divisi"_s, f.divisi.trimmed());
    return c;
}

} // namespace

output::ReportConditions customerPaymentStatement(const CustomerPaymentFilter &f, const QString &orderBy)
{
    const output::ReportConditions first = settledConditions(f, u"x"_s, QString());
    output::ReportConditions c = paymentConditions(f);
    for (auto it = first.values.cbegin(); it != first.values.cend(); ++it)
        c.values.insert(it.key(), it.value());
    c.sql = u"SELECT * FROM (SELECT h.*, j.DivisiJual, j.TglJual, s.NoJual,"
            " (SELECT g.KodeGd FROM tr_jual_d g WHERE g.NoJual = s.NoJual ORDER BY g.ItemJual LIMIT 0,1) KodeGD,"
            " c.NamaCust, DATEDIFF(h.TglBayarJ, j.TglJual) UmurBayar"
            " FROM tr_bayarjual_m h JOIN tm_customer c ON c.KodeCust = h.KodeCust"
            " JOIN tr_scrbayarjual s ON s.NoBayarJ = h.NoBayarJ AND s.ItemSBayarJ = "_s
        + kFirstSettled + first.sql + u")"
          " LEFT JOIN tr_jual_m j ON j.NoJual = s.NoJual WHERE TRUE"_s
        + c.sql + u") x ORDER BY "_s + orderBy;
    return c;
}

output::ReportConditions settledInvoiceStatement(const CustomerPaymentFilter &f)
{
    output::ReportConditions c;
    if (f.filterDetail)
        c = settledConditions(f, u"s"_s, QString());
    c.sql = u"SELECT s.*, j.TglJual, CASE WHEN s.ExRate = 0 THEN s.Nilai ELSE ROUND(s.Nilai * s.ExRate, 4) END NilaiRp"
            " FROM tr_scrbayarjual s LEFT JOIN tr_jual_m j ON j.TransJual = s.TransJual AND j.NoJual = s.NoJual"
            " WHERE s.NoBayarJ = :NoBayarJ"_s
        + c.sql + u" ORDER BY s.ItemSBayarJ"_s;
    return c;
}

output::ReportConditions paymentMeansStatement(const CustomerPaymentFilter &f)
{
    output::ReportConditions c;
    if (f.filterDetail)
        c.likeIfGiven(u"d.KodeByr"_s, u"Jenis"_s, f.jenis.trimmed());
    c.sql = u"SELECT d.*, d.Nilai NilaiRp FROM tr_bayarjual_d d WHERE d.NoBayarJ = :NoBayarJ"_s + c.sql
        + u" ORDER BY d.ItemDBayarJ"_s;
    return c;
}

namespace {

// The payments listed, as a sub-select of their numbers.
output::ReportConditions listedPayments(const CustomerPaymentFilter &f)
{
    return customerPaymentStatement(f, u"NoBayarJ"_s);
}

} // namespace

output::ReportConditions allSettledStatement(const CustomerPaymentFilter &f)
{
    output::ReportConditions c = listedPayments(f);
    output::ReportConditions lines;
    if (f.filterDetail)
        lines = settledConditions(f, u"s"_s, u"D"_s);
    c.sql = u"SELECT s.*, j.TglJual, CASE WHEN s.ExRate = 0 THEN s.Nilai ELSE ROUND(s.Nilai * s.ExRate, 4) END NilaiRp"
            " FROM tr_scrbayarjual s LEFT JOIN tr_jual_m j ON j.TransJual = s.TransJual AND j.NoJual = s.NoJual"
            " WHERE s.NoBayarJ IN (SELECT NoBayarJ FROM ("_s
        + c.sql + u") p)"_s + lines.sql + u" ORDER BY s.NoBayarJ, s.ItemSBayarJ"_s;
    for (auto it = lines.values.cbegin(); it != lines.values.cend(); ++it)
        c.values.insert(it.key(), it.value());
    return c;
}

output::ReportConditions allMeansStatement(const CustomerPaymentFilter &f)
{
    output::ReportConditions c = listedPayments(f);
    output::ReportConditions lines;
    if (f.filterDetail)
        lines.likeIfGiven(u"d.KodeByr"_s, u"JenisD"_s, f.jenis.trimmed());
    c.sql = u"SELECT d.*, d.Nilai NilaiRp FROM tr_bayarjual_d d WHERE d.NoBayarJ IN (SELECT NoBayarJ FROM ("_s + c.sql
        + u") p)"_s + lines.sql + u" ORDER BY d.NoBayarJ, d.ItemDBayarJ"_s;
    for (auto it = lines.values.cbegin(); it != lines.values.cend(); ++it)
        c.values.insert(it.key(), it.value());
    return c;
}

output::ReportConditions paymentExportStatement(const CustomerPaymentFilter &f)
{
    output::ReportConditions c = output::periodConditions(output::PeriodRule::Open, u"h.TglBayarJ"_s, f.tgl1, f.tgl2);
    c.likeOrBetween(u"h.NoBayarJ"_s, u"Nomor"_s, f.nomer1, f.nomer2);
    c.likeOrBetween(u"h.KodeCust"_s, u"Cust"_s, f.customer1, f.customer2);
    c.equalIfGiven(u"s.NoJual"_s, u"NoJual"_s, f.noJual.trimmed());
    c.likeIfGiven(u"d.KodeByr"_s, u"Jenis"_s, f.jenis.trimmed());
    if (f.mutasi != u"Semua")
        c.equalIfGiven(u"c.CustomerMutasi"_s, u"Mutasi"_s, f.mutasi.trimmed());
    c.equalIfGiven(u"j.DivisiJual"_s, u"Divisi"_s, f.divisi.trimmed());
    c.sql = u"SELECT h.NoBayarJ, h.KodeCust, c.NamaCust, s.ItemSBayarJ NoUrut, s.NoJual, s.Nilai, d.KodeByr, d.Bank,"
            " DATE(h.TglBayarJ) TglBayarJ, j.TglJual, DATEDIFF(h.TglBayarJ, j.TglJual) UmurBayar, j.DivisiJual,"
            " c.CustomerMutasi"
            " FROM tr_scrbayarjual s JOIN tr_bayarjual_m h ON h.NoBayarJ = s.NoBayarJ"
            " LEFT JOIN tr_bayarjual_d d ON d.NoBayarJ = s.NoBayarJ AND d.ItemDBayarJ = s.ItemSBayarJ"
            " LEFT JOIN tr_jual_m j ON j.NoJual = s.NoJual LEFT JOIN tm_customer c ON c.KodeCust = h.KodeCust"
            " WHERE TRUE"_s
        + c.sql + u" ORDER BY h.NoBayarJ, s.ItemSBayarJ"_s;
    return c;
}

TFBrowseBayarJual::TFBrowseBayarJual(QWidget *parent)
    : output::ReportForm(parent, u"FBrowseBayarJual"_s, u"Laporan Pembayaran Penjualan Grosir"_s,
                         output::PeriodRule::Open),
      QMaster(app::Dmodul->dbMydac), QScrBayar(app::Dmodul->dbMydac), QDetail(app::Dmodul->dbMydac),
      QPrint(app::Dmodul->dbMydac), QAllScr(app::Dmodul->dbMydac), QAllMeans(app::Dmodul->dbMydac)
{
    dtAwal->setObjectName(u"dbTgl1"_s);
    dtAkhir->setObjectName(u"dbTgl2"_s);
    dtAwal->clear();
    dtAkhir->clear();
    setPajakLock(u"ERROR data tahun kemarin belum diposting dan belum mendapat approval dari manajemen."_s, true);

    dbTrans2 = addEntry(u"dbTrans2"_s, 3);
    dbTrans2->setText(u"JT"_s);
    dbTrans2->setEnabled(false);
    dbNojual = addEntry(u"dbNojual"_s, 12);
    dbJenis = ui::make<QComboBox>(this, u"dbJenis"_s);
    dbJenis->addItem(QString());
    {
        db::Query q(app::Dmodul->dbMydac, u"SELECT NilaiChar KodeBayar, KetNilai FROM tm_setupall"
                                          " WHERE Groups = 'Kode Bayar Jual' AND Visible = 'Y' ORDER BY SubGroups"_s);
        q.open();
        for (q.first(); !q.eof(); q.next())
            dbJenis->addItem(q.field(u"KodeBayar"_s).asString() + u"  "_s + q.field(u"KetNilai"_s).asString(),
                             q.field(u"KodeBayar"_s).asString());
    }
    DBBatal = output::triStateBox(this, u"Batal"_s, u"DBBatal"_s, Qt::Unchecked);
    dbFilter = ui::make<QCheckBox>(this, u"dbFilter"_s);
    dbFilter->setText(u"Filter (Detail)"_s);
    dbNomer1 = addEntry(u"dbNomer1"_s, 12);
    dbNomer2 = addEntry(u"dbNomer2"_s, 12);
    dbCustomer1 = addEntry(u"dbCustomer1"_s, 11);
    dbCustomer2 = addEntry(u"dbCustomer2"_s, 11);
    const auto drop = [this](QLineEdit *target) {
        return ui::button(this, u"..."_s, target->objectName() + u"Btn"_s, [this, target] { pick(target); });
    };
    dbMutasi = ui::make<QComboBox>(this, u"dbMutasi"_s);
    dbMutasi->addItems({u"Semua"_s, u"Ya"_s, u"Tidak"_s});
    dbKodeGD = ui::make<QComboBox>(this, u"dbKodeGD"_s);
    dbKodeGD->addItems({QString(), u"Dawelu"_s, u"Fostra"_s});
    lblGudang = new QLabel(u"Gudang"_s, this);
    const bool qdz = app::FUtama && app::FUtama->NamaCabangPendek == u"QDZ";
    dbKodeGD->setVisible(qdz);
    lblGudang->setVisible(qdz);
    dbDivisi = ui::make<QComboBox>(this, u"dbDivisi"_s);
    dbDivisi->addItem(QString());
    {
        db::Query q(app::Dmodul->dbMydac,
                    u"SELECT Cabang FROM %1 WHERE PecahDivisi = 'Ya' AND DatabaseName = DATABASE() ORDER BY UrutDivisi"_s
                        .arg(app::Dmodul->sharedTable(u"tm_cabang"_s)));
        q.open();
        for (q.first(); !q.eof(); q.next())
            dbDivisi->addItem(q.field(u"Cabang"_s).asString());
    }
    edSearch = ui::make<QLineEdit>(this, u"edSearch"_s);

    m_report = addReport({0, QString(), u"LapBayarJualPembayaran"_s, nullptr, true});
    btnBayar = addPrintButton(u"F8 - Sesuai Pembayaran"_s, u"btnBayar"_s, m_report);
    connect(btnBayar, &QWidget::customContextMenuRequested, this, ui::guarded([this] { btnBayarMouseUp(); }));
    addDesignButton(u"2"_s, u"btnDesign2"_s, m_report);

    dbgMaster = ui::make<ui::DbGrid>(this, u"dbgMaster"_s);
    dbgMaster->setDataset(&QMaster);
    dbgMaster->setColumns({
        {u"NoBayarJ"_s, u"No Bayar"_s, 11},
        {u"TglBayarJ"_s, u"Tanggal"_s, 10, u"dd/mm/yyyy"_s},
        ui::Column(u"KodeCust"_s, u"Kode"_s, 10).grouped(u"Customer"_s),
        ui::Column(u"NamaCust"_s, u"Nama"_s, 30).grouped(u"Customer"_s),
        {u"Keterangan"_s, u"Keterangan"_s, 30},
        {u"TglJual"_s, u"TglJual"_s, 10, u"dd/mm/yyyy"_s},
        {u"UmurBayar"_s, u"UmurBayar"_s, 6, u"#,##0"_s},
    });
    makeSortable(dbgMaster, edSearch, u"NoBayarJ"_s);
    dbgMaster->setSortHandler([this](const QString &field) { titleClicked(field); });
    connect(dbgMaster->model(), &ui::DatasetModel::currentRecordChanged, this, ui::guarded([this] { openLines(); }));

    dbgScrBayar = ui::make<ui::DbGrid>(this, u"dbgScrBayar"_s);
    dbgScrBayar->setDataset(&QScrBayar);
    dbgScrBayar->setColumns({
        {u"ItemSBayarJ"_s, u"Item"_s, 4},
        ui::Column(u"TransJual"_s, u"Trans"_s, 4).grouped(u"Penjualan"_s),
        ui::Column(u"NoJual"_s, u"No"_s, 11).grouped(u"Penjualan"_s),
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0.00"_s},
        ui::Column(u"Valas"_s, u"Mata Uang"_s, 6).grouped(u"Valas"_s),
        ui::Column(u"ExRate"_s, u"Ex Rate"_s, 8, u"#,##0.00"_s).grouped(u"Valas"_s),
    });
    dbgDetail = ui::make<ui::DbGrid>(this, u"dbgDetail"_s);
    dbgDetail->setDataset(&QDetail);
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

    ui::FieldGrid filters;
    filters.row(u"Periode"_s, {dtAwal, lblSd, dtAkhir})
        .row(u"Nomor"_s, {dbNomer1, new QLabel(u"s/d"_s, this), dbNomer2})
        .row(u"Customer"_s, {dbCustomer1, drop(dbCustomer1), new QLabel(u"s/d"_s, this), dbCustomer2,
                             drop(dbCustomer2)})
        .row(u"Nomor Jual"_s, {dbTrans2, dbNojual})
        .row(u"Nomor Bukti"_s, {dbJenis, DBBatal, dbFilter})
        .row(u"Mutasi Cabang"_s, {dbMutasi, new QLabel(u"Divisi"_s, this), dbDivisi, lblGudang, dbKodeGD})
        .row(u"Search"_s, {edSearch});
    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(filters.layout());
    auto *lines = new QWidget(this);
    auto *linesBox = new QHBoxLayout(lines);
    linesBox->setContentsMargins(0, 0, 0, 0);
    linesBox->addWidget(dbgScrBayar);
    linesBox->addWidget(dbgDetail);
    finishLayout(filterBox, {dbgMaster, lines});
}

TFBrowseBayarJual::~TFBrowseBayarJual()
{
    dbgMaster->setDataset(nullptr);
    dbgScrBayar->setDataset(nullptr);
    dbgDetail->setDataset(nullptr);
}

CustomerPaymentFilter TFBrowseBayarJual::filter() const
{
    CustomerPaymentFilter f;
    f.tgl1 = dtAwal->value();
    f.tgl2 = dtAkhir->value();
    f.trans = dbTrans2->text();
    f.noJual = dbNojual->text();
    f.jenis = dbJenis->currentData().toString();
    f.batal = DBBatal->checkState();
    f.nomer1 = dbNomer1->text();
    f.nomer2 = dbNomer2->text();
    f.customer1 = dbCustomer1->text();
    f.customer2 = dbCustomer2->text();
    f.mutasi = dbMutasi->currentText();
    f.gudang = dbKodeGD->isVisibleTo(this) ? dbKodeGD->currentText() : QString();
    f.divisi = dbDivisi->currentText();
    f.filterDetail = dbFilter->isChecked();
    return f;
}

// A title click: on the current column the direction turns; another column
// keeps the direction of the last turn.
void TFBrowseBayarJual::titleClicked(const QString &field)
{
    if (field.compare(m_sortField, Qt::CaseInsensitive) == 0)
        m_sortDescending = !m_sortDescending;
    else
        m_sortField = field;
    dbgMaster->setSortState(m_sortField, m_sortDescending);
    if (isDisplayed())
        openMaster();
}

void TFBrowseBayarJual::openResults()
{
    m_shown = filter();
    openMaster();
}

void TFBrowseBayarJual::openMaster()
{
    const output::ReportConditions s = customerPaymentStatement(
        m_shown, db::quoteIdentifier(m_sortField) + (m_sortDescending ? u" DESC"_s : u" ASC"_s));
    QMaster.close();
    QMaster.setSql(s.sql);
    s.bindTo(QMaster);
    QMaster.open();
    openLines();
}

void TFBrowseBayarJual::closeResults()
{
    QMaster.close();
    QScrBayar.close();
    QDetail.close();
}

void TFBrowseBayarJual::openLines()
{
    if (!QMaster.isActive()) {
        QScrBayar.close();
        QDetail.close();
        return;
    }
    const QString number = QMaster.recNo() >= 0 ? QMaster.field(u"NoBayarJ"_s).asString() : QString();
    const output::ReportConditions s = settledInvoiceStatement(m_shown);
    QScrBayar.close();
    QScrBayar.setSql(s.sql);
    s.bindTo(QScrBayar);
    QScrBayar.bind(u"NoBayarJ"_s, number);
    QScrBayar.open();
    const output::ReportConditions m = paymentMeansStatement(m_shown);
    QDetail.close();
    QDetail.setSql(m.sql);
    m.bindTo(QDetail);
    QDetail.bind(u"NoBayarJ"_s, number);
    QDetail.open();
}

void TFBrowseBayarJual::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, QMaster);
    const output::ReportConditions s = allSettledStatement(m_shown);
    QAllScr.close();
    QAllScr.setSql(s.sql);
    s.bindTo(QAllScr);
    QAllScr.open();
    data.setPipeline(u"nota"_s, QAllScr);
    const output::ReportConditions m = allMeansStatement(m_shown);
    QAllMeans.close();
    QAllMeans.setSql(m.sql);
    m.bindTo(QAllMeans);
    QAllMeans.open();
    data.setPipeline(u"bayar"_s, QAllMeans);
}

QString TFBrowseBayarJual::periodText(const QDate &from, const QDate &to) const
{
    return output::periodRangeCaption(from, to);
}

void TFBrowseBayarJual::btnBayarMouseUp()
{
    const output::ReportConditions s = paymentExportStatement(filter());
    QPrint.close();
    QPrint.setSql(s.sql);
    s.bindTo(QPrint);
    QPrint.open();
    auto excel = output::TZoralExcel::Create(QPrint);
    excel->ShowFinishedMessage = true;
    excel->AutoFitColumns = true;
    excel->ColourHeader = true;
    excel->BandRows = true;
    excel->FreezeHeader = true;
    excel->Execute();
}

void TFBrowseBayarJual::pick(QLineEdit *target)
{
    masterdata::TFlistCustomer list(this);
    list.KodeCust.clear();
    list.showModal();
    if (!list.KodeCust.isEmpty())
        target->setText(list.KodeCust);
    target->setFocus(Qt::OtherFocusReason);
}

} // namespace wholesale
