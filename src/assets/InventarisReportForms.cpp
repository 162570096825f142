/*
 * Builds four inventory report screens from one form class, with the kind given at construction
 * deciding captions, filters, queries and columns. One filter set per kind creates the controls,
 * places them in rows and later reads them back into an InventarisFilter. The constructor fills
 * the choice lists, registers the report on QLap and gives the grid its first columns. Each search
 * then goes through openResults, which reads the filter, reopens QLap with that kind's statement
 * and rebuilds the columns. Controls that only some kinds have are tested for null before use.
 */
#include "assets/InventarisReportForms.h"

#include "assets/AssetLists.h"
#include "assets/InventarisStore.h"

#include "app/Dmodul.h"
#include "output/ReportFilter.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

using W = InventarisReportForm;
using F = InventarisFilter;
using Filters = output::ReportFilter<W, F>;

// One row of fixed settings per report kind. `layout` goes to addReport, and `period` decides both
// whether the form keeps its period and what addReport is told about it.
struct Config {
    QString objectName, caption, layout;
    bool period;
};

// The enum value is used directly as the array index, so the rows must stay in step with
// InventarisReport; a new kind without a row here would read past the end. The table is static, so
// the returned reference stays valid.
const Config &configOf(InventarisReport kind)
{
    // In the order of InventarisReport.
    static const Config configs[] = {
        {u"TfLapInventarisMasuk"_s, u"Laporan Inventaris Masuk"_s, u"LapInventarisMasuk"_s, true},
        {u"TfLapInventarisKeluar"_s, u"Laporan Inventaris Keluar"_s, u"LapInventarisKeluar"_s, true},
        {u"TfLapPerubahanInventaris"_s, u"Laporan Perubahan Status Inventaris"_s, u"LapPerubahanInventaris"_s, false},
        {u"TfLapInventaris"_s, u"Laporan Sparepart dan Peralatan"_s, u"LapInventarisSparepart"_s, false},
    };
    return configs[static_cast<int>(kind)];
}

// Shows the vehicle list modally and returns the code the list holds once it has closed. The code
// is read from the object itself, so the list has to live until after showModal returns.
QString pickVehicle(QWidget *parent)
{
    TfListKendaraan list(parent);
    list.showModal();
    return list.KodeKendaraan;
}

QString pickItem(QWidget *parent)
{
    TfListBarangInventaris list(parent);
    list.showModal();
    return list.KodeBrg;
}

// `kind` must be set before showModal, because the call returns only once the list is closed. The
// Sparepart report passes "Sparepart", the Perubahan report an empty string.
QString pickPiece(QWidget *parent, const QString &kind)
{
    TfListIDInventaris list(parent);
    list.Jenis = kind;
    list.showModal();
    return list.IDInventaris;
}

// The filters of each report, in the order of their rows.
const Filters &filtersOf(InventarisReport kind)
{
    // Describes the controls of one kind through pointers to members, so no widget exists yet at
    // this point. The order of the calls is the order of the rows.
    const auto build = [](InventarisReport k) {
        Filters d;
        const bool moved = k == InventarisReport::Masuk || k == InventarisReport::Keluar;
        if (moved)
            d.period(&F::TglStart, &F::TglEnd);
        // Perubahan gets neither a division nor a group box, which is why the constructor tests
        // cbKelompok before filling it.
        if (k != InventarisReport::Perubahan) {
            d.choice(u"Divisi"_s, u"cbDivisi"_s, &W::cbDivisi, &F::Divisi, QStringList{QString()} + divisions())
                .choice(u"Kelompok"_s, u"cbKelompok"_s, &W::cbKelompok, &F::Kelompok);
        }
        // the vehicles' tax date, shown (and counted) while the group is "KENDARAAN"
        if (k == InventarisReport::Sparepart)
            d.place().sameRow().with(&W::lblTglPajak)
                .date(QString(), u"dtTglPajak"_s, &W::dtTglPajak, &F::TglPajak).sameRow().whenShown();
        // These four boxes belong to every kind, so the constructor can fill them without a null
        // test.
        d.choice(u"Lokasi"_s, u"cbLokasi"_s, &W::cbLokasi, &F::Lokasi)
            .choice(u"Pemberi"_s, u"cbPemberi"_s, &W::cbPemberi, &F::Pemberi)
            .choice(u"Penerima"_s, u"cbPenerima"_s, &W::cbPenerima, &F::Penerima)
            .choice(u"No Surat /Seri/ID"_s, u"cbNoSurat"_s, &W::cbNoSurat, &F::NoSurat);
        // `k` is captured by value because the pick function is kept in the filter set and runs
        // long after this call has returned.
        if (k == InventarisReport::Perubahan || k == InventarisReport::Sparepart)
            d.text(u"Kode / Seri / No Inv."_s, u"dbKodeInventaris"_s, 15, &W::dbKodeInventaris, &F::KodeInventaris)
                .pick([k](QWidget *parent) {
                    return pickPiece(parent, k == InventarisReport::Sparepart ? u"Sparepart"_s : QString());
                })
                .trimmed();
        if (k != InventarisReport::Sparepart)
            d.text(u"Kode Kendaraan"_s, u"dbKodeKendaraan"_s, 12, &W::dbKodeKendaraan, &F::KodeKendaraan)
                .pick(pickVehicle)
                .trimmed();
        if (k == InventarisReport::Sparepart)
            d.text(u"Kode Brg"_s, u"dbKodeBrg"_s, 15, &W::dbKodeBrg, &F::KodeBrg).pick(pickItem).trimmed();
        if (k != InventarisReport::Perubahan) {
            // Only the first grouping depends on the kind: Sparepart groups by division, location
            // or group, while receipts and issues group by giver, letter number or receiver. The
            // second grouping offers the same choices to all three.
            const QStringList group1 = k == InventarisReport::Sparepart
                                           ? QStringList{QString(), u"Divisi"_s, u"Lokasi"_s, u"Kelompok"_s}
                                           : QStringList{QString(), u"Pemberi"_s, u"NomorSurat"_s, u"Penerima"_s};
            d.choice(u"Group 1"_s, u"cbGroup1"_s, &W::cbGroup1, &F::group1, group1)
                .choice(u"Group 2"_s, u"cbGroup2"_s, &W::cbGroup2, &F::group2,
                        {QString(), u"Divisi"_s, u"Lokasi"_s, u"Kelompok"_s})
                .check(u"Aktif (masih ada stock)"_s, u"cbAktif"_s, &W::cbAktif, &F::aktif);
        }
        if (k == InventarisReport::Sparepart)
            d.check(u"Detail"_s, u"cbDetail"_s, &W::cbDetail, &F::detail).sameRow();
        return d;
    };
    // Built once, at the first call for any kind, and shared by all later forms; divisions() is
    // therefore read only that one time. The order must match InventarisReport, as the value is
    // the index.
    static const Filters filters[] = {build(InventarisReport::Masuk), build(InventarisReport::Keluar),
                                      build(InventarisReport::Perubahan), build(InventarisReport::Sparepart)};
    return filters[static_cast<int>(kind)];
}

using C = ui::Column;

} // namespace

InventarisReportForm::InventarisReportForm(QWidget *parent, InventarisReport kind)
    : output::GridReport(parent, configOf(kind).objectName, configOf(kind).caption, output::PeriodRule::Required),
      m_kind(kind)
{
    const Config &config = configOf(kind);
    if (!config.period)
        withoutPeriod();
    // Both ends start at the work date, so the first period offered is a single day.
    dtAwal->setValue(workDate());
    dtAkhir->setValue(workDate());
    // The Sparepart filter set refers to this label by member pointer, so it has to exist before
    // the filters are laid out.
    if (kind == InventarisReport::Sparepart)
        lblTglPajak = new QLabel(u"Tgl Pajak"_s, this);
    // Creates the controls of this kind. Everything below that touches a box or an edit depends on
    // this having run.
    filtersOf(kind).create(*this);
    db::Connection &c = QLap.connection();
    // Pairs each box with the column its values come from; the names differ for two of them, as
    // cbPemberi lists PenanggungJawab and cbPenerima lists PemegangInventaris.
    const std::pair<QComboBox *, QString> lists[] = {
        {cbLokasi, u"Lokasi"_s}, {cbPemberi, u"PenanggungJawab"_s}, {cbPenerima, u"PemegangInventaris"_s},
        {cbNoSurat, u"NomorSurat"_s}};
    for (const auto &[box, column] : lists) {
        box->setEditable(true);
        // The boxes accept typed text that is not in the list; without NoInsert, pressing Enter
        // would add that text to the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(lineValues(c, column));
    }
    if (cbKelompok) {
        // Sparepart offers only its two groups, and only if they occur in the table. The other
        // kinds offer every group in use, with NULL and blank ones left out.
        cbKelompok->addItems(choiceList(c, kind == InventarisReport::Sparepart
                                               ? u"SELECT DISTINCT Kelompok FROM tm_inventaris WHERE Kelompok IN"
                                                 " ('PERALATAN', 'SPAREPART') ORDER BY 1"_s
                                               : u"SELECT DISTINCT Kelompok FROM tm_inventaris WHERE"
                                                 " IFNULL(Kelompok, '') <> '' ORDER BY 1"_s));
    }
    if (cbAktif)
        cbAktif->setChecked(true);
    if (dtTglPajak) {
        dtTglPajak->clear();
        const auto showTaxDate = [this] {
            const bool vehicles = cbKelompok->currentText().trimmed().compare(u"KENDARAAN"_s, Qt::CaseInsensitive) == 0;
            lblTglPajak->setVisible(vehicles);
            dtTglPajak->setVisible(vehicles);
        };
        ui::onChanged(cbKelompok, &QComboBox::currentTextChanged, showTaxDate);
        showTaxDate();
    }
    // Each kind has only some of these edits: Masuk and Keluar have just the vehicle code,
    // Perubahan the vehicle and piece codes, Sparepart the piece and item codes. The others are
    // skipped as null.
    for (QLineEdit *e : {dbKodeKendaraan, dbKodeInventaris, dbKodeBrg})
        if (e)
            ui::typeInCapitals(e);

    // The print and design buttons both take the number returned here, so the report has to be
    // added before them.
    const int report = addReport({0, {}, config.layout, &QLap, config.period, true});
    addPrintButton(u"F8 - Print"_s, u"btnPrint"_s, report);
    addDesignButton(u"1"_s, u"btnDesign1"_s, report);
    GridLap = makeGrid(u"GridLap"_s, {});
    // Gives the grid its headings before any search, using a default filter. GridLap must already
    // have been made.
    showColumns(F{});
    ui::FieldGrid rows;
    filtersOf(kind).place(*this, rows);
    finishLayout(rows.layout(), {GridLap});
}

// Rebuilds the whole column list for the kind. For Perubahan it also looks at the rows in QLap, so
// after a search it must run once the query is open.
void InventarisReportForm::showColumns(const InventarisFilter &f)
{
    const QString id = u"IDENTITAS"_s, status = u"STATUS / DETAIL INVENTARIS"_s;
    std::vector<C> columns;
    switch (m_kind) {
    case InventarisReport::Masuk:
    case InventarisReport::Keluar:
        columns.push_back({u"Divisi"_s, u"Divisi"_s, 10});
        if (m_kind == InventarisReport::Keluar)
            columns.push_back({u"TglTransaksi"_s, u"TglTransaksi"_s, 10, u"dd/mm/yyyy"_s});
        columns.push_back({u"NoTransaksi"_s, u"No Transaksi"_s, 12});
        columns.push_back({u"KodeBrg"_s, u"KodeBrg"_s, 12});
        columns.push_back({u"Kelompok"_s, u"Kelompok"_s, 12});
        columns.push_back({u"NamaBrg"_s, u"NamaBrg"_s, 24});
        columns.push_back(C(u"KodeKendaraan"_s, u"KodeKendaraan"_s, 10).grouped(id));
        columns.push_back(C(u"NomorSurat"_s, u"No. Seri"_s, 12).grouped(id));
        if (m_kind == InventarisReport::Keluar)
            columns.push_back(C(u"NomorSuratLama"_s, u"No. Seri Lama"_s, 12).grouped(id));
        columns.push_back(C(u"Pemberi"_s, u"Pemberi"_s, 12).grouped(status));
        columns.push_back(C(u"Penerima"_s, u"Penerima"_s, 12).grouped(status));
        columns.push_back(C(u"Lokasi"_s, u"Lokasi"_s, 12).grouped(status));
        columns.push_back({u"Stock"_s, u"Jumlah"_s, 8, u"#,##0.##"_s});
        columns.push_back({u"Nilai"_s, u"Nilai Inventaris"_s, 14, u"#,##0"_s});
        columns.push_back({u"Keterangan"_s, u"Keterangan"_s, 20});
        break;
    case InventarisReport::Perubahan: {
        // The group in the first row decides the columns for the whole result. With no open query
        // or no rows the group is empty, which also keeps cell(0, ...) from reading a missing row.
        const QString first = QLap.isActive() && !QLap.isEmpty() ? QLap.cell(0, QLap.fieldIndex(u"Kelompok"_s)).toString()
                                                                   : QString();
        // Maps field names to headings. A field not found here is shown under its own name, so a
        // new status column works without an entry.
        static const std::map<QString, QString> titles{
            {u"TipeBarang"_s, u"Nama Brg / Dokumen"_s}, {u"Posisi"_s, u"Detail Tambahan"_s},
            {u"PenanggungJawab"_s, u"Pemberi"_s},       {u"PemegangInventaris"_s, u"Penerima"_s},
            {u"NomorSurat"_s, u"No. Surat / Seri"_s},   {u"Lokasi"_s, u"Ruangan / Lokasi"_s}};
        columns.push_back({u"Tanggal"_s, u"Tanggal"_s, 14, u"dd/mm/yyyy hh:nn"_s});
        for (const QString &field : statusColumns(first)) {
            const auto t = titles.find(field);
            columns.push_back({field, t == titles.end() ? field : t->second, 12});
        }
        break;
    }
    case InventarisReport::Sparepart:
        columns = {{u"Divisi"_s, u"Divisi"_s, 10},
                   {u"Kelompok"_s, u"Kelompok"_s, 12},
                   {u"Kode"_s, u"Kode"_s, 12},
                   {u"NamaBrg"_s, u"Inventaris"_s, 24}};
        // With detail on, the grid shows serial, place, people and the price; otherwise it shows
        // stock and total value. Stock is in both branches, so a change to its format has to be
        // made twice.
        if (f.detail) {
            columns.push_back({u"NomorSurat"_s, u"No. Seri"_s, 12});
            columns.push_back({u"Lokasi"_s, u"Lokasi"_s, 12});
            columns.push_back({u"Posisi"_s, u"Detail Tambahan"_s, 14});
            columns.push_back({u"Pemberi"_s, u"Pemberi"_s, 12});
            columns.push_back({u"Penerima"_s, u"Penerima"_s, 12});
            columns.push_back({u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s});
            columns.push_back({u"Stock"_s, u"Stock"_s, 8, u"#,##0.##"_s});
        } else {
            columns.push_back({u"Stock"_s, u"Stock"_s, 8, u"#,##0.##"_s});
            columns.push_back({u"Nilai"_s, u"Nilai"_s, 14, u"#,##0"_s});
        }
        columns.push_back({u"Keterangan"_s, u"Keterangan"_s, 20});
        break;
    }
    GridLap->setColumns(columns);
}

void InventarisReportForm::openResults()
{
    InventarisFilter f = filtersOf(m_kind).read(*this);
    // The period comes from the form's own two date edits and is copied in after read(), so these
    // values are the ones the statement gets.
    if (m_kind == InventarisReport::Masuk || m_kind == InventarisReport::Keluar) {
        f.TglStart = dtAwal->value();
        f.TglEnd = dtAkhir->value();
    }
    // Every kind reopens the same QLap that was handed to addReport, so the print draws on the
    // query left by the last search.
    switch (m_kind) {
    case InventarisReport::Masuk: receivedStatement(f).reopen(QLap); break;
    case InventarisReport::Keluar: issuedStatement(f).reopen(QLap); break;
    case InventarisReport::Perubahan: statusStatement(f).reopen(QLap); break;
    case InventarisReport::Sparepart: sparepartStatement(f).reopen(QLap); break;
    }
    // Must follow the reopen: Perubahan picks its columns from the first row, and an earlier call
    // would use the previous result. Passing the same `f` keeps the detail columns in line with
    // the query.
    showColumns(f);
}

} // namespace assets
