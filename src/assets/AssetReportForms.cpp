/*
 * Builds one grid report form in three configurations, for general assets, vehicles or documents,
 * chosen by RegisterKind. Captions and fixed choices, the set of filters and the grid's columns
 * each come from a lookup by kind, and the constructor turns them into widgets and fills the boxes
 * from the database. When results are asked for, openResults reads the same filter set back into
 * an AsetFilter and reopens QLap with the statement built from it. The filter set is thus the link
 * between the boxes and the query, and its create() has to run before code touches a box.
 */
#include "assets/AssetReportForms.h"

#include "assets/InventarisReports.h"

#include "app/Dmodul.h"
#include "output/MiddleButtonDesign.h"
#include "output/ReportFilter.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QCompleter>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

using W = AssetReportForm;
using F = AsetFilter;
using Filters = output::ReportFilter<W, F>;

// What differs between the three forms in names, wording and fixed choices. An empty `jenis` means
// the constructor fills that list from the stored documents.
struct Config {
    QString objectName, caption, layout;
    QString jenisCaption, kodeCaption, statusCaption;
    QStringList jenis, status;
};

// Built once on the first call and kept for the rest of the run, so the base class initialisers
// can already use the returned reference while the form is being constructed.
const Config &configOf(RegisterKind kind)
{
    // The leading blank entry is the choice that leaves the filter unset.
    static const QStringList states{QString(), u"Tersimpan"_s, u"KembaliKePemilik"_s, u"Rusak"_s, u"Hilang"_s};
    // In the order of RegisterKind.
    static const Config configs[] = {
        {u"TfLapAsetUmum"_s, u"Laporan Aset Umum"_s, u"LapAsetUmum"_s, u"Jenis"_s, u"Kode Aset"_s,
         u"Status Sertifikat"_s,
         {QString(), u"Rumah/Bangunan"_s, u"Kantor"_s, u"Tanah"_s, u"Mesin"_s, u"AlatBerat"_s}, states},
        {u"TfLapAsetKendaraan"_s, u"Laporan Kendaraan"_s, u"LapAsetKendaraan"_s, u"Jenis Kendaraan"_s,
         u"Kode Kendaraan"_s, u"Status BPKB"_s, {QString(), u"R2"_s, u"R4"_s, u"Truk"_s, u"Alat Berat"_s}, states},
        {u"TfLapAsetDokumen"_s, u"Laporan Dokumen"_s, u"LapAsetDokumen"_s, u"Kelompok"_s, u"Kode Dokumen"_s,
         u"Status Dokumen"_s, {}, states},
    };
    // The enum's value is the index, so a kind added to RegisterKind needs an entry above or this
    // reads past the array's end.
    return configs[static_cast<int>(kind)];
}

// The filters of a kind, each tying a caption and an object name to a widget member of the form
// and a field of AsetFilter. The form creates, places and reads its boxes through this set, so a
// new filter needs the two members and an entry here, but no reading code of its own.
const Filters &filtersOf(RegisterKind kind)
{
    const auto build = [](RegisterKind k) {
        const Config &c = configOf(k);
        Filters d;
        d.choice(c.jenisCaption, u"cbJenis"_s, &W::cbJenis, &F::Jenis, c.jenis)
            .choice(c.kodeCaption, u"cbKode"_s, &W::cbKode, &F::Kode);
        // For the other two kinds cbNoDokumen stays null.
        if (k == RegisterKind::Dokumen)
            d.choice(u"No Surat/Dokumen"_s, u"cbNoDokumen"_s, &W::cbNoDokumen, &F::NoDokumen);
        d.choice(u"Pemberi"_s, u"cbPemberi"_s, &W::cbPemberi, &F::Pemberi)
            .choice(u"Penerima"_s, u"cbPenerima"_s, &W::cbPenerima, &F::Penerima)
            .choice(u"Lokasi"_s, u"cbLokasi"_s, &W::cbLokasi, &F::Lokasi)
            .choice(c.statusCaption, u"cbStatus"_s, &W::cbStatus, &F::Status, c.status);
        // Documents have no purchase filters, so cbStatusPembelian and dtTglLunas stay null on
        // their form and must be tested before use.
        if (k != RegisterKind::Dokumen)
            d.choice(u"Status Pembelian"_s, u"cbStatusPembelian"_s, &W::cbStatusPembelian, &F::StatusPembelian,
                     {QString(), u"Kredit"_s, u"Lunas"_s})
                .date(u"Tgl Lunas <"_s, u"dtTglLunas"_s, &W::dtTglLunas, &F::TglLunas);
        return d;
    };
    // All three sets are built together on the first call and stand in the order of RegisterKind,
    // as the enum's value is the index.
    static const Filters filters[] = {build(RegisterKind::Umum), build(RegisterKind::Kendaraan),
                                      build(RegisterKind::Dokumen)};
    return filters[static_cast<int>(kind)];
}

// A list that takes typed text and offers the entries containing it.
void narrowAsTyped(QComboBox *box, const QStringList &items)
{
    // Has to come first: a combo box has a completer only while it is editable, and the lines
    // below use it untested.
    box->setEditable(true);
    // Without this, Enter would add the typed text to the list as a new entry.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    // Typing "12" offers "AB120" as well as "1201"; the default matches from the start of the
    // entry only.
    box->completer()->setFilterMode(Qt::MatchContains);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // An editable combo box completes inline by default, which can only extend the typed text; a
    // match in the middle of an entry needs the popup.
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
}

using C = ui::Column;

// Gives status, NIP and name columns for giver, receiver and responsible person. The field is the
// prefix plus the role, so "NIP" and "Penerima" read NIPPenerima, under a group heading; only the
// third heading is the caller's.
std::vector<C> roleColumns(const QString &acknowledging)
{
    std::vector<C> columns;
    for (const auto &[role, caption] : {std::pair{u"Pemberi"_s, u"Pemberi"_s}, std::pair{u"Penerima"_s, u"Penerima"_s},
                                        std::pair{u"PenanggungJawab"_s, acknowledging}}) {
        columns.push_back(C(u"Status"_s + role, u"Status"_s, 10).grouped(caption));
        columns.push_back(C(u"NIP"_s + role, u"NIP"_s, 10).grouped(caption));
        columns.push_back(C(u"Nama"_s + role, u"Nama"_s, 16).grouped(caption));
    }
    return columns;
}

std::vector<C> columnsOf(RegisterKind kind)
{
    std::vector<C> c;
    const auto add = [&](std::initializer_list<C> more) { c.insert(c.end(), more.begin(), more.end()); };
    const auto roles = [&] {
        const auto r = roleColumns(u"Mengetahui"_s);
        c.insert(c.end(), r.begin(), r.end());
    };
    switch (kind) {
    case RegisterKind::Umum:
        add({{u"KodeAset"_s, u"KodeAset"_s, 10}, {u"NamaAset"_s, u"NamaAset"_s, 22}, {u"JenisAset"_s, u"JenisAset"_s, 12},
             {u"StatusSertifikat"_s, u"StatusSertifikat"_s, 12}, {u"NoDokumen"_s, u"NoDokumen"_s, 14},
             {u"AtasNama"_s, u"AtasNama"_s, 16}, {u"StatusPembelian"_s, u"StatusPembelian"_s, 8},
             {u"Lokasi"_s, u"Lokasi"_s, 14}, {u"StatusAset"_s, u"StatusAset"_s, 10},
             {u"KeteranganAset"_s, u"KeteranganAset"_s, 20}});
        roles();
        add({{u"Harga"_s, u"Harga"_s, 14, u"#,##0"_s}, C(u"TglBeli"_s, u"TglBeli"_s, 10, u"dd/mm/yyyy"_s).grouped(u"Tanggal"_s),
             C(u"TglLunas"_s, u"TglLunas"_s, 10, u"dd/mm/yyyy"_s).grouped(u"Tanggal"_s)});
        break;
    case RegisterKind::Kendaraan:
        add({{u"KodeKendaraan"_s, u"KodeKendaraan"_s, 10}, {u"JenisKendaraan"_s, u"JenisKendaraan"_s, 8},
             {u"Merk"_s, u"Merk"_s, 10}, {u"AtasNama"_s, u"AtasNama"_s, 16}, {u"StatusPembelian"_s, u"StatusPembelian"_s, 8},
             {u"Keterangan"_s, u"Keterangan"_s, 18}, {u"Lokasi"_s, u"Lokasi"_s, 14}, {u"StatusAset"_s, u"StatusAset"_s, 10}});
        roles();
        for (const char *f : {"NoBPKB", "NoMesin", "NoPol", "NoRangka"})
            c.push_back(C(QString::fromLatin1(f), QString::fromLatin1(f), 12).grouped(u"Identitas Kendaraan"_s));
        add({{u"StatusBPKB"_s, u"StatusBPKB"_s, 12}, {u"Harga"_s, u"Harga"_s, 14, u"#,##0"_s}, {u"Tahun"_s, u"Tahun"_s, 6}});
        for (const char *f : {"TglBeli", "TglCicilan", "TglLunas", "TglSTNK", "TglSuratPajak", "TglKIR",
                              "TglMulaiPerawatan", "TglSelesaiPerawatan"})
            c.push_back(C(QString::fromLatin1(f), QString::fromLatin1(f), 10, u"dd/mm/yyyy"_s).grouped(u"Tanggal"_s));
        break;
    case RegisterKind::Dokumen:
        // A column added to the document register's shape appears here by itself; only StatusAset
        // gets another title.
        for (const QString &f : registerShape(RegisterKind::Dokumen).columns)
            c.push_back({f, f == u"StatusAset" ? u"StatusDokumen"_s : f, 12});
        // The names ending in "_1" are the latest change's values, which the report statement sets
        // beside the register's own.
        for (const char *f : {"NoPerubahan_1", "WaktuEntry", "NamaPemberi_1", "NamaPenerima_1", "NamaPenanggungJawab_1",
                              "StatusAset_1", "Lokasi_1"})
            c.push_back({QString::fromLatin1(f), QString::fromLatin1(f), 12});
        break;
    }
    return c;
}

} // namespace

AssetReportForm::AssetReportForm(QWidget *parent, RegisterKind kind)
    : output::GridReport(parent, configOf(kind).objectName, configOf(kind).caption, output::PeriodRule::Open),
      m_kind(kind)
{
    withoutPeriod();
    filtersOf(kind).create(*this);
    db::Connection &c = QLap.connection();
    const RegisterShape &s = registerShape(kind);
    // the codes (vehicles: also found by their plate)
    narrowAsTyped(cbKode, choiceList(c, u"SELECT "_s + s.key + u" FROM "_s + s.table + u" ORDER BY 1"_s));
    if (kind == RegisterKind::Kendaraan) {
        db::Query plates(c, u"SELECT KodeKendaraan, IFNULL(NoPol, '') FROM tm_aset_kendaraan ORDER BY 1"_s);
        plates.open();
        // The plate becomes the entry's tooltip. The entry is found by its text and not by
        // position, so the two queries need not agree in order; a code missing from the list gives
        // -1, which setItemData ignores.
        for (plates.first(); !plates.eof(); plates.next())
            cbKode->setItemData(cbKode->findText(plates.field(0).asString()), plates.field(1).asString(), Qt::ToolTipRole);
    }
    // The suggestions come from the document register on all three forms, with null and empty
    // values dropped.
    const auto documents = [&](const QString &column) {
        return choiceList(c, u"SELECT DISTINCT "_s + column + u" FROM tm_aset_dokumen WHERE IFNULL("_s + column
                                 + u", '') <> '' ORDER BY 1"_s);
    };
    narrowAsTyped(cbPemberi, documents(u"NamaPemberi"_s));
    narrowAsTyped(cbPenerima, documents(u"NamaPenerima"_s));
    narrowAsTyped(cbLokasi, documents(u"Lokasi"_s));
    if (kind == RegisterKind::Dokumen) {
        cbJenis->addItems(documents(u"KelompokDokumen"_s));
        narrowAsTyped(cbNoDokumen, choiceList(c, u"SELECT DISTINCT NomorSurat FROM tr_inventaris_d WHERE"
                                                 " IFNULL(NomorSurat, '') <> '' ORDER BY 1"_s));
    }
    if (dtTglLunas)
        dtTglLunas->clear();

    // The index returned ties the print button, its middle-button design and the design button to
    // the same layout.
    const int report = addReport({0, {}, configOf(kind).layout, &QLap, false, true});
    output::designOnMiddleButton(*this, addPrintButton(u"F8 - Print"_s, u"btnPrint"_s, report), report);
    addDesignButton(u"1"_s, u"btnDesign1"_s, report);
    GridLap = makeGrid(u"GridLap"_s, columnsOf(kind));
    ui::FieldGrid rows;
    filtersOf(kind).place(*this, rows);
    finishLayout(rows.layout(), {GridLap});
}

// The statement is built anew from the boxes as they stand, so nothing of an earlier search
// carries over.
void AssetReportForm::openResults()
{
    asetReportStatement(m_kind, filtersOf(m_kind).read(*this)).reopen(QLap);
}

} // namespace assets
