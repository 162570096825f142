#include "statements/BukuBesarFilter.h"

#include "app/Dmodul.h"
#include "app/Utama.h"
#include "app/MainFields.h"
#include "app/Umum.h"
#include "ledger/JournalStore.h"
#include "output/HashFile.h"
#include "output/ReportFilter.h"
#include "output/ZoralExport.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridFilter.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Layout.h"
#include "statements/LedgerCommon.h"
#include "statements/StatementForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace statements {

namespace {

const output::ReportFilter<TFPrintBukuBesarFilter, SubsidiaryLedgerFilter> &filters()
{
    using W = TFPrintBukuBesarFilter;
    using F = SubsidiaryLedgerFilter;
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .choice(u"Kode Perkiraan"_s, u"dbPerk1"_s, &W::dbPerk1, &F::perk1).byData().wide(36)
            .choice(u"s/d"_s, u"dbPerk2"_s, &W::dbPerk2, &F::perk2).byData().wide(36).sameRow()
            .choice(u"Login"_s, u"dbUser"_s, &W::dbUser, &F::user).byData().wide(30)
            .choice(u"Divisi"_s, u"dbdivisi"_s, &W::dbdivisi, &F::division).wide(20).trimmed()
            .check(u"Tampilkan Semua"_s, u"CbDebetKredit"_s, &W::CbDebetKredit, &F::all).sameRow();
    return d;
}

// The order of an account's lines, for the running figures and the rows.
const QString kLineOrder = u"r.tanggal, r.tgl_edit, r.no_bukti, r.row_id"_s;

QString running(const QString &sum)
{
    return u"SUM(%1) OVER (PARTITION BY r.kode_perk ORDER BY %2 ROWS UNBOUNDED PRECEDING)"_s.arg(sum, kLineOrder);
}

} // namespace

const QStringList &subsidiaryLedgerFields()
{
    static const QStringList fields{
        u"kode_perk"_s, u"tanggal"_s,   u"no_bukti"_s,  u"sandi_trans_id"_s, u"nobukti_rtl"_s, u"keterangan"_s,
        u"debet"_s,     u"kredit"_s,    u"saldo"_s,     u"nama_perk"_s,      u"norek_simp"_s,  u"norek_pinj"_s,
        u"norek_dep"_s, u"row_id"_s,    u"dk"_s,        u"saldo_kemarin"_s,  u"KetA"_s,        u"KetB"_s,
        u"tDebet"_s,    u"tKredit"_s,   u"xDebet"_s,    u"xKredit"_s,        u"xSaldo"_s,      u"PerkLawan"_s,
        u"Divisi"_s};
    return fields;
}

output::ReportConditions subsidiaryLedgerStatement(const SubsidiaryLedgerFilter &f)
{
    // The lines of `tjurnal` (a header validated in the period), read from
    // the lines' account index first and each header found by its key.
    output::ReportConditions lines;
    lines.add(u"d.Tanggal BETWEEN :TglAwal AND :TglAkhir AND m.Tanggal BETWEEN :TglAwal AND :TglAkhir"_s,
              {{u"TglAwal"_s, f.from}, {u"TglAkhir"_s, f.to}});
    lines.add(u"d.Kode_perk BETWEEN :Perk1 AND :Perk2"_s, {{u"Perk1"_s, f.perk1}, {u"Perk2"_s, f.perk2}});
    lines.equalIfGiven(u"m.`User`"_s, u"Login"_s, f.user.trimmed());
    output::ReportConditions shown;
    if (!f.all)
        shown.add(u"(r.debet > 0 OR r.kredit > 0)"_s);
    shown.equalIfGiven(u"r.Divisi"_s, u"Divisi"_s, f.division.trimmed());

    const QString mutation = u"IF(r.dk = 'D', ROUND(IFNULL(r.debet, 0), 2) - ROUND(IFNULL(r.kredit, 0), 2),"
                             u" ROUND(IFNULL(r.kredit, 0), 2) - ROUND(IFNULL(r.debet, 0), 2))"_s;
    const QString first = u"ROW_NUMBER() OVER (PARTITION BY r.kode_perk ORDER BY %1) = 1"_s.arg(kLineOrder);
    output::ReportConditions c;
    c.values = lines.values;
    for (auto it = shown.values.begin(); it != shown.values.end(); ++it)
        c.values.insert(it.key(), it.value());
    c.sql = u"SELECT r.kode_perk, r.tanggal, r.no_bukti, r.sandi_trans_id, r.nobukti_rtl, r.keterangan, r.debet,"
            u" r.kredit, ROUND(r.saldo_kemarin, 2) + %1 AS saldo, r.nama_perk, r.norek_simp, r.norek_pinj,"
            u" r.norek_dep, r.row_id, r.dk, r.saldo_kemarin,"
            u" IF(%2, 'Saldo Awal', 'Pemindahkan') AS KetA, IF(%2, '', 'Dipindahkan') AS KetB,"
            u" %3 AS tDebet, %4 AS tKredit, %3 - IFNULL(r.debet, 0) AS xDebet, %4 - IFNULL(r.kredit, 0) AS xKredit,"
            u" ROUND(r.saldo_kemarin, 2) + %1 - %5 AS xSaldo, r.PerkLawan, r.Divisi"
            u" FROM (SELECT b.kode_perk, b.nama_perk, b.dk, IFNULL(b.saldo_kemarin, 0) AS saldo_kemarin,"
            u" j.Tanggal AS tanggal, j.No_bukti AS no_bukti, j.Sandi_Trans_Id AS sandi_trans_id,"
            u" j.Nobukti_Rtl AS nobukti_rtl, j.Keterangan AS keterangan, j.Debet AS debet, j.Kredit AS kredit,"
            u" j.Norek_Simp AS norek_simp, j.Norek_Pinj AS norek_pinj, j.Norek_Dep AS norek_dep, j.Row_id AS row_id,"
            u" j.Tgl_Edit AS tgl_edit, j.PerkLawan, j.Divisi"
            u" FROM bukubesarawal b LEFT JOIN ("
            u"SELECT STRAIGHT_JOIN d.Kode_perk, m.Tanggal, m.No_bukti, m.Sandi_Trans_Id, m.Nobukti_Rtl, m.Keterangan,"
            u" d.Debet, d.Kredit, CAST(NULL AS CHAR(10) CHARACTER SET utf8mb4) AS Norek_Simp,"
            u" CAST(NULL AS CHAR(10) CHARACTER SET utf8mb4) AS Norek_Pinj,"
            u" CAST(NULL AS CHAR(10) CHARACTER SET utf8mb4) AS Norek_Dep, d.Row_id, m.Tgl_Edit, d.Divisi,"
            u" IF(p.Kode_perk IS NULL, NULL, CONCAT(p.Kode_perk, ' : ', IFNULL(pm.Nama_perk, ''))) AS PerkLawan"
            u" FROM tjurnal_d d JOIN tjurnal_m m ON m.Jns_jurnal = d.Jns_jurnal AND m.No_bukti = d.No_bukti"
            u" AND m.Tgl_validasi = d.Tanggal"
            // The counter-account: lines 1 and 2, 3 and 4, ... of a journal pair up.
            u" LEFT JOIN tjurnal_d p ON p.Jns_jurnal = d.Jns_jurnal AND p.No_bukti = d.No_bukti"
            u" AND p.Tanggal = d.Tanggal AND p.Row_id = IF(d.Row_id % 2 = 1, d.Row_id + 1, d.Row_id - 1)"
            u" LEFT JOIN mperkiraan pm ON pm.Tahun = p.Tahun AND pm.Kode_perk = p.Kode_perk"
            u" WHERE TRUE"_s.arg(running(mutation), first, running(u"IFNULL(r.debet, 0)"_s),
                                  running(u"IFNULL(r.kredit, 0)"_s), mutation)
            + lines.sql
            + u") j ON j.Kode_perk = b.kode_perk"
              u" WHERE b.neraca = 2 AND b.kode_perk BETWEEN :Perk1 AND :Perk2) r WHERE TRUE"_s
            + shown.sql + u" ORDER BY r.kode_perk, "_s + kLineOrder;
    return c;
}

QString subsidiaryLedgerFile(db::Dataset &rows, const QString &fieldList, QString *refusal)
{
    const QStringList named = output::fieldListNames(fieldList);
    QStringList fields;
    for (int i = 0; i < rows.fieldCount(); ++i)
        if (named.isEmpty() || named.contains(rows.fieldName(i), Qt::CaseInsensitive))
            fields << rows.fieldName(i);
    if (fields.isEmpty()) {
        if (refusal)
            *refusal = u"Field %1 tidak ada di Buku Besar Pembantu ..!"_s.arg(named.join(u", "_s));
        return {};
    }
    // The amounts are written rounded to hundreds, as this file always was.
    const auto value = [](const QVariant &v, db::FieldType type) {
        if (!v.isNull() && (type == db::FieldType::Currency || type == db::FieldType::Float)) {
            const double hundreds = std::round(db::values::toFloat(v) / 100.0) * 100.0;
            return report::formatValue(QVariant(hundreds), u"#,##0.00"_s);
        }
        return output::hashFileValue(v, type);
    };
    return output::hashFileText(rows, fields, rows.fieldName(0), value);
}

TFPrintBukuBesarFilter::TFPrintBukuBesarFilter(QWidget *parent)
    : output::ReportForm(parent, u"FPrintBukuBesarFilter"_s, u"Buku Besar Pembantu"_s, output::PeriodRule::Required)
{
    setPajakLock(kPajakRefusal);
    filters().create(*this);
    CbDebetKredit->setChecked(true);
    Report r;
    r.layout = u"LapBukuBesarFilter"_s;
    r.programReportFolder = true;
    r.exporter = [this] { exportWorkbook(); };
    m_report = addReport(r);
    btnCetak = addPrintButton(u"F9 - Cetak"_s, u"btnCetak"_s, m_report);
    btnExport = addButton(u"Export Excel"_s, u"btnExport"_s, [this] { btnExportClick(); });
    addDesignButton(u"&Design"_s, u"btnDesign"_s, m_report);
    grid = ui::make<ui::DbGrid>(this, u"grid"_s);
    grid->setDataset(&QMaster);
    const QString amount = u"#,##0.00;(#,##0.00)"_s;
    grid->setColumns({{u"kode_perk"_s, u"KODE PERK"_s, 10},
                      {u"PerkLawan"_s, u"PERK_LAWAN"_s, 26},
                      {u"tanggal"_s, u"TANGGAL"_s, 10, u"dd/mm/yyyy"_s},
                      {u"no_bukti"_s, u"NO BUKTI"_s, 14},
                      {u"sandi_trans_id"_s, u"TRANS"_s, 5},
                      {u"nobukti_rtl"_s, u"NOMOR"_s, 12},
                      {u"keterangan"_s, u"KETERANGAN"_s, 30},
                      {u"debet"_s, u"DEBET"_s, 15, amount},
                      {u"kredit"_s, u"KREDIT"_s, 15, amount},
                      {u"saldo"_s, u"SALDO"_s, 16, amount},
                      {u"Divisi"_s, u"DIVISI"_s, 12}});
    lblJumlah = ui::make<QLabel>(this, u"lblJumlah"_s);
    btnCari = ui::make<QPushButton>(this, u"btnCari"_s);
    btnCari->setText(u"&Filter"_s);
    connect(btnCari, &QPushButton::clicked, this, [this] { ui::GridFilterDialog::run(grid, this); });
    connect(grid, &ui::DbGrid::rowFilterChanged, this, [this] {
        if (isDisplayed())
            showCount();
    });
    ui::FieldGrid rows;
    rows.row(u"Tanggal Awal"_s, {dtAwal, lblSd, dtAkhir});
    filters().place(*this, rows);
    auto *filterRows = new QVBoxLayout;
    filterRows->addLayout(rows.layout());
    QHBoxLayout *below = ui::buttonBar({btnCari});
    below->insertWidget(1, lblJumlah);
    filterRows->addLayout(below);
    finishLayout(filterRows, {grid});
}

TFPrintBukuBesarFilter::~TFPrintBukuBesarFilter()
{
    grid->setDataset(nullptr);
    app::setMainStatusText(kCountPanel, {});
}

void TFPrintBukuBesarFilter::showCount()
{
    const QString text = u"Jumlah Tampil: "_s + QString::number(grid->shownRowCount());
    lblJumlah->setText(text);
    app::setMainStatusText(kCountPanel, text);
}

void TFPrintBukuBesarFilter::FormShow()
{
    dtAwal->setValue(workDate());
    dtAkhir->setValue(workDate());
    db::Connection &c = app::Dmodul->dbMydac;
    fillAccounts(dbPerk1, c, workDate().year());
    fillAccounts(dbPerk2, c, workDate().year());
    dbPerk1->setCurrentIndex(0);
    dbPerk2->setCurrentIndex(0);
    fillUsers(dbUser, c);
    dbdivisi->clear();
    dbdivisi->addItem(QString());
    for (const ledger::Division &d : ledger::JournalStore(c).divisions())
        dbdivisi->addItem(d.name);
    dtAwal->setFocus();
}

void TFPrintBukuBesarFilter::openResults()
{
    closeResults(); // a refused display shows nothing of the last one
    SubsidiaryLedgerFilter f = filters().read(*this);
    f.from = dtAwal->value();
    f.to = dtAkhir->value();
    if (const QString refusal = ledgerRangeRefusal(f.perk1, f.perk2, f.from, f.to); !refusal.isEmpty()) {
        ui::Dialogs::warning(refusal);
        return refuseResults();
    }
    // The opening balances are filled and read in one transaction: another
    // user's refill of the shared work table waits for this one.
    db::Connection &c = app::Dmodul->dbMydac;
    db::Transaction tx(c);
    app::HitungSaldoBukuBesar(f.from.toString(u"yyyy-MM-dd"_s));
    db::Query q(c);
    subsidiaryLedgerStatement(f).reopen(q);
    QMaster.loadFrom(q);
    tx.commit();
    grid->setRowFilter({}); // a new display shows all its rows
    showCount();
    grid->setFocus();
}

void TFPrintBukuBesarFilter::closeResults()
{
    QMaster.clear();
    lblJumlah->clear();
    app::setMainStatusText(kCountPanel, {});
}

void TFPrintBukuBesarFilter::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, QMaster);
    const Signatory s = readSignatory(app::Dmodul->dbMydac, SignatoryKind::Jurnal);
    data.setParameter(u"AlamatPerusahaan"_s, app::mainFields().AlamatPerusahaan);
    data.setParameter(u"KotaPerusahaan"_s, app::mainFields().KotaPerusahaan);
    data.setParameter(u"KotaTdtgn"_s, s.kota + u", "_s + longDate(workDate()));
    data.setParameter(u"JabatanTdtgn"_s, s.jabatan);
    data.setParameter(u"NamaTdtgn"_s, s.nama);
}

QString TFPrintBukuBesarFilter::periodText(const QDate &from, const QDate &to) const
{
    return ledgerPeriodText(from, to);
}

void TFPrintBukuBesarFilter::exportWorkbook()
{
    if (!isDisplayed())
        return;
    auto exporter = output::TZoralExport::CreateFields(
        QMaster, QChar(), u"Kode_Perk,PerkLawan, Tanggal, No_Bukti, sandi_trans_id, Nobukti_Rtl, Keterangan,"
                          u" Debet,Kredit, Saldo, Divisi"_s);
    exporter->FreezeHeader = true;
    exporter->Execute();
}

void TFPrintBukuBesarFilter::btnExportClick()
{
    if (!isDisplayed())
        return;
    QString refusal;
    const QString text = subsidiaryLedgerFile(QMaster, app::mainFields().LapBeliExportField, &refusal);
    if (!refusal.isEmpty())
        return ui::Dialogs::warning(refusal);
    QString path = ui::Dialogs::saveFileName(u"Export Excel"_s, {}, u"CSV Comma Delimited File (*.csv)"_s);
    if (path.isEmpty())
        return;
    if (!path.endsWith(u".csv"_s, Qt::CaseInsensitive))
        path += u".csv"_s;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return ui::Dialogs::warning(u"File "_s + path + u" tidak dapat ditulis ..!"_s);
    file.write(text.toUtf8());
}

} // namespace statements
