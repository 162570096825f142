#include "interbranch/JualMaklon.h"

#include "interbranch/ListMaklon.h"
#include "interbranch/MutasiCabangStore.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/ListBarang.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

const QString kItem = u"ItemJualMaklon"_s;
const QString kKodeBrg = u"KodeBrg"_s;
const QString kNamaBrg = u"NamaBrg"_s;
const QString kHargaAvg = u"HargaAvg"_s;
const QString kHarga = u"Harga"_s;
const QString kJml = u"Jml"_s;
const QString kSatuan = u"Satuan"_s;
const QString kTotal = u"Total"_s;
const QString kSaved = u"Saved"_s;

db::Connection &connection()
{
    return app::Dmodul->dbMydac;
}

} // namespace

TfJualMaklon::TfJualMaklon(QWidget *parent) : app::DocumentForm(parent)
{
    setOpenMaximized(true);
    setObjectName(u"fJualMaklon"_s);
    setWindowTitle(u"Kirim Maklon"_s);
    using db::FieldType;
    for (const auto &[name, type] : std::initializer_list<std::pair<QString, FieldType>>{
             {kItem, FieldType::Integer}, {kKodeBrg, FieldType::String}, {kNamaBrg, FieldType::String},
             {kHargaAvg, FieldType::Float}, {kHarga, FieldType::Float}, {kJml, FieldType::Float},
             {kSatuan, FieldType::String}, {kTotal, FieldType::Float}, {kSaved, FieldType::Integer}})
        dmdDetil.addField(name, type);
    dmdDetil.beforePost = [this](db::MemTable &t) {
        numberLine(t, kItem);
        t.field(kTotal).setValue(t.field(kHarga).asFloat() * t.field(kJml).asFloat());
    };
    dmdDetil.onFieldChange = [this](db::MemTable &t, int field) {
        if (isFilling() || isLoading())
            return;
        if (t.fieldName(field) == kKodeBrg)
            itemTyped();
        else if (t.fieldName(field) == kJml)
            lineChanged();
    };

    lblJudul = ui::make<QLabel>(this, u"lblJudul"_s);
    ui::FieldRows rows(this);
    ui::FieldGrid head;
    rows.into(head);
    lblKode = ui::make<QLabel>(this, u"lblKode"_s);
    lblKode->setText(u"JM-"_s);
    dbNoJual = rows.add<QLineEdit>(u"No Jual"_s, u"dbNoJual"_s,
                                   {.width = 12, .length = 12, .pick = {.open = [this] { dbNoJualCustomDlg(); }},
                                    .before = {lblKode}, .captionFollows = true});
    btnNoJual = rows.pickButton(dbNoJual);
    dbTglJual = rows.add<ui::DateEdit>(u"Tgl Jual"_s, u"dbTglJual"_s);
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.width = 40, .length = 255});
    dbNoPol = rows.add<QLineEdit>(u"NOPOL"_s, u"dbNoPol"_s, {.width = 10, .capitals = true, .length = 10});
    dbDSV = rows.add<QComboBox>(u"DSV"_s, u"dbDSV"_s, {.width = 16, .items = QStringList{QString()} + divisiDSVChoices()});

    gridDetail = ui::make<ui::DbGrid>(this, u"gridDetail"_s);
    gridDetail->setDataset(&dmdDetil);
    using C = ui::Column;
    gridDetail->setColumns({C(kItem, u"No"_s, 4), C(kKodeBrg, u"KodeBrg"_s, 14).editable(),
                            C(kNamaBrg, u"NamaBrg"_s, 30), C(kHarga, u"Harga"_s, 12, u"#,##0.00"_s),
                            C(kJml, u"Jml"_s, 9, u"#,##0.00"_s).editable(), C(kSatuan, u"Satuan"_s, 6),
                            C(kTotal, u"Total"_s, 14, u"#,##0.00"_s)});
    gridDetail->setFooterText(kSatuan, u"Total : "_s);
    gridDetail->setFooterSum(kTotal);
    addHapusMenu(gridDetail, [this] { btnHapusClick(); });
    bindLineKeys(gridDetail, dmdDetil, kKodeBrg);
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgCustomDlg(); });

    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    ui::onReleased(btnCetak, Qt::RightButton,
                   [this] { printNote(m_loaded.isEmpty() ? dbNoJual->text().trimmed() : m_loaded, true); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });

    auto *top = new QHBoxLayout;
    top->addLayout(head.layout());
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblJudul);
    layout->addLayout(top);
    layout->addWidget(gridDetail, 1);
    layout->addLayout(ui::buttonBar({btnSimpan, btnHapus, btnCetak, btnKeluar}));
    keys().bindButtons();
    bindNumberBox(dbNoJual, true, [this] { loadDocument(); });
    keys().keepEnter(gridDetail);
}

TfJualMaklon::~TfJualMaklon()
{
    gridDetail->setDataset(nullptr);
}

bool TfJualMaklon::editMode() const
{
    return app::isEditMode();
}

void TfJualMaklon::FormShow()
{
    // The number row (its code and list button too) is mode Edit's alone.
    showInEditMode({dbNoJual, lblKode, btnNoJual}, editMode());
    lblJudul->setText(editMode() ? u"Edit Kirim Maklon"_s : u"Buat Kirim Maklon"_s);
    reset();
    (editMode() ? static_cast<QWidget *>(dbNoJual) : static_cast<QWidget *>(dbTglJual))->setFocus();
}

void TfJualMaklon::reset()
{
    m_loaded.clear();
    m_uid.clear();
    m_entered = {};
    dbNoJual->clear();
    dbNoJual->setModified(false);
    dbTglJual->setValue(app::workDate());
    dbKeterangan->clear();
    dbNoPol->clear();
    dbDSV->setCurrentIndex(0);
    const auto loading = loadingDocument();
    dmdDetil.cancel();
    dmdDetil.clear();
}

void TfJualMaklon::putLine(const JualMaklonLine &l)
{
    dmdDetil.field(kItem).setValue(l.ItemJualMaklon);
    dmdDetil.field(kKodeBrg).setValue(l.KodeBrg);
    dmdDetil.field(kNamaBrg).setValue(l.NamaBrg);
    dmdDetil.field(kHargaAvg).setValue(l.HargaAvg.toDouble());
    dmdDetil.field(kHarga).setValue(l.Harga.toDouble());
    dmdDetil.field(kJml).setValue(l.Jml);
    dmdDetil.field(kSatuan).setValue(l.Satuan);
    dmdDetil.field(kTotal).setValue(l.total().toDouble());
    dmdDetil.field(kSaved).setValue(l.saved ? 1 : 0);
}

void TfJualMaklon::showDocument(const JualMaklon &d)
{
    const auto loading = loadingDocument();
    m_loaded = d.NoJualMaklon;
    m_uid = d.UID;
    m_entered = d.TglEntry;
    dbNoJual->setText(d.NoJualMaklon);
    dbNoJual->setModified(false);
    dbTglJual->setValue(d.TglJualMaklon);
    dbKeterangan->setText(d.Keterangan);
    dbNoPol->setText(d.NoPol);
    dbDSV->setCurrentIndex(std::max(0, dbDSV->findText(d.DivisiDSV)));
    dmdDetil.cancel();
    dmdDetil.clear();
    for (const JualMaklonLine &l : d.lines) {
        dmdDetil.append();
        putLine(l);
        dmdDetil.post();
    }
    if (!dmdDetil.isEmpty())
        dmdDetil.first();
}

JualMaklon TfJualMaklon::document() const
{
    JualMaklon d;
    d.NoJualMaklon = editMode() ? dbNoJual->text().trimmed() : QString();
    d.UID = m_uid;
    d.TglEntry = m_entered;
    d.TglJualMaklon = dbTglJual->value();
    d.Keterangan = dbKeterangan->text();
    d.NoPol = dbNoPol->text();
    d.DivisiDSV = dbDSV->currentText();
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        auto cell = [&](const QString &f) { return dmdDetil.cell(r, dmdDetil.fieldIndex(f)); };
        JualMaklonLine l;
        l.KodeBrg = cell(kKodeBrg).toString().trimmed();
        if (l.KodeBrg.isEmpty())
            continue;
        l.ItemJualMaklon = int(db::values::toInteger(cell(kItem)));
        l.NamaBrg = cell(kNamaBrg).toString();
        l.HargaAvg = db::Currency::fromDouble(db::values::toFloat(cell(kHargaAvg)));
        l.Harga = db::Currency::fromDouble(db::values::toFloat(cell(kHarga)));
        l.Jml = db::values::toFloat(cell(kJml));
        l.Satuan = cell(kSatuan).toString();
        l.saved = db::values::toInteger(cell(kSaved)) != 0;
        d.lines.push_back(l);
    }
    return d;
}

void TfJualMaklon::loadDocument()
{
    dbNoJual->setModified(false);
    const QString number = dbNoJual->text().trimmed();
    if (number.isEmpty()) {
        reset();
        return;
    }
    if (number == m_loaded)
        return;
    const std::optional<JualMaklon> d = loadJualMaklon(connection(), number, tollBranch());
    if (!d) {
        ui::Dialogs::error(u"No Jual Maklon : "_s + number + u" tidak ada!"_s);
        reset();
        return;
    }
    showDocument(*d);
}

void TfJualMaklon::dbNoJualCustomDlg()
{
    TfListJualMaklon list(this);
    list.showModal();
    if (!list.Pilih || list.NoJualMaklon.isEmpty())
        return;
    dbNoJual->setText(list.NoJualMaklon);
    loadDocument();
}

void TfJualMaklon::itemTyped()
{
    if (editMode() && dbNoJual->text().trimmed().isEmpty()) {
        ui::Dialogs::error(u"No Jual harus diisi!"_s);
        return;
    }
    const QString code = current(dmdDetil, kKodeBrg).toString().trimmed();
    const JualMaklonLine l = jualMaklonItem(connection(), code).value_or(JualMaklonLine{});
    const auto filling = fillingLines();
    dmdDetil.field(kNamaBrg).setValue(l.NamaBrg);
    dmdDetil.field(kHargaAvg).setValue(l.HargaAvg.toDouble());
    dmdDetil.field(kHarga).setValue(l.Harga.toDouble());
    dmdDetil.field(kSatuan).setValue(l.Satuan);
    dmdDetil.field(kJml).setValue(l.KodeBrg.isEmpty() ? 0.0 : 1.0);
    lineChanged();
}

void TfJualMaklon::lineChanged()
{
    const auto filling = fillingLines();
    dmdDetil.field(kTotal).setValue(current(dmdDetil, kHarga).toDouble() * current(dmdDetil, kJml).toDouble());
}

void TfJualMaklon::dbKodeBrgCustomDlg()
{
    masterdata::TFlistBarang list(this);
    // The goods leave this PC's warehouse.
    list.FilterGudang = connection().quote(app::mainFields().KodeGD);
    list.showModal();
    if (list.KodeBrg.isEmpty())
        return;
    lineForPick(dmdDetil, kKodeBrg);
    dmdDetil.field(kKodeBrg).setValue(list.KodeBrg);
    dmdDetil.post();
}

void TfJualMaklon::btnSimpanClick()
{
    postPendingLine(dmdDetil, kKodeBrg);
    JualMaklon d = document();
    const app::DocumentSaveResult r =
        saveJualMaklon(connection(), d, tollBranch(), editMode(), app::ScriptEnvironment::current());
    if (r.outcome == app::DocumentSaveResult::Refused) {
        ui::Dialogs::warning(r.message);
        return;
    }
    OutcomeEntries entries;
    entries.number = dbNoJual;
    entries.grid = gridDetail;
    entries.date = dbTglJual;
    entries.line = [this](int line) {
        if (line >= 0 && line < dmdDetil.recordCount())
            dmdDetil.moveTo(line);
    };
    if (!showOutcome(r, entries))
        return;
    if (r.isNew) {
        if (ui::Dialogs::confirm(r.message))
            printNote(d.NoJualMaklon);
    } else {
        ui::Dialogs::information(r.message);
    }
    reset();
}

void TfJualMaklon::btnHapusClick()
{
    if (dmdDetil.isEmpty())
        return;
    const bool saved = current(dmdDetil, kSaved).toInt() != 0;
    if (!saved) {
        dmdDetil.cancel();
        dmdDetil.remove();
        return;
    }
    const QString number = m_loaded;
    app::DocumentDeleteResult r;
    if (dmdDetil.recordCount() < 2) {
        if (!ui::Dialogs::confirm(u"Hapus satu nota jual maklon No: "_s + number + u"?"_s, {}, ui::Buttons::OkCancel))
            return;
        r = deleteJualMaklon(connection(), number, app::ScriptEnvironment::current());
    } else {
        const QString code = current(dmdDetil, kKodeBrg).toString();
        if (!ui::Dialogs::confirm(u"Hapus barang "_s + code + u": "_s + current(dmdDetil, kNamaBrg).toString()
                                      + u"?"_s,
                                  {}, ui::Buttons::OkCancel))
            return;
        r = deleteJualMaklonLine(connection(), number, current(dmdDetil, kItem).toInt(),
                                 app::ScriptEnvironment::current());
    }
    if (r.outcome != app::DocumentDeleteResult::Deleted) {
        ui::Dialogs::error(r.message);
        return;
    }
    ui::Dialogs::information(r.message);
    if (r.headerDeleted) {
        reset();
        return;
    }
    const auto loading = loadingDocument();
    dmdDetil.remove();
}

void TfJualMaklon::btnCetakClick()
{
    const QString number = m_loaded.isEmpty() ? dbNoJual->text().trimmed() : m_loaded;
    if (!number.isEmpty())
        printNote(number);
}

void TfJualMaklon::printNote(const QString &number, bool design)
{
    db::Query rows(connection());
    rows.setSql(u"SELECT m.NoJualMaklon, m.CabangAsal, m.CabangTujuan, m.NoPOMaklon, m.NoPol, m.TglJualMaklon,"
                u" m.TglEntry, m.Nilai, m.Keterangan, m.Diterima, m.UID, m.UserIDPengirim, m.UserIDPenerima,"
                u" d.ItemJualMaklon, d.KodeBrg, d.NamaBrg, d.KodeBrgJadi, d.NamaBrgJadi, d.HargaAvg, d.Harga, d.Jml,"
                u" d.Satuan, d.Total, c.NamaPerusahaan, c.Alamat, c.Kota FROM %1 m LEFT JOIN %2 d ON d.UID = m.UID"
                u" LEFT JOIN %3 c ON c.Cabang = m.CabangAsal WHERE m.NoJualMaklon = :No AND m.CabangAsal = :Cabang"
                u" ORDER BY d.ItemJualMaklon"_s.arg(shared(u"tr_jualmaklon_m"_s), shared(u"tr_jualmaklon_d"_s),
                                                   shared(u"tm_cabang"_s)));
    rows.bind(u"No"_s, number);
    rows.bind(u"Cabang"_s, tollBranch());
    rows.open();
    report::Data data;
    data.setPipeline(u"main"_s, rows);
    data.setParameter(u"Nomor"_s, number.isEmpty() ? QString() : u"JM-"_s + number);
    data.setPrintTime(ui::Clock::now());
    const QString folder = app::programFolder() + u"/Report"_s;
    const QString name = u"LapSuratJalanMaklon"_s;
    if (design) {
        // The designer edits the layout file the note prints with, over the
        // dispatch on screen (or none).
        report::LayoutEditor editor(report::builtinLayout(name), data, report::layoutFilePath(folder, name), this);
        editor.setWindowTitle(u"Design Report - "_s + name);
        ui::Dialogs::exec(editor);
        return;
    }
    const report::Layout layout = report::loadLayout(folder, name);
    report::Output::preview(layout, data, u"Surat Jalan"_s);
}

} // namespace interbranch
