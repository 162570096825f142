#include "interbranch/BeliMaklon.h"

#include "interbranch/ListMaklon.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Values.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

const QString kItem = u"ItemBeliMaklon"_s;
const QString kKodeBrg = u"KodeBrg"_s;
const QString kNamaBrg = u"NamaBrg"_s;
const QString kKodeBrgMentah = u"KodeBrgMentah"_s;
const QString kNamaBrgMentah = u"NamaBrgMentah"_s;
const QString kHarga = u"Harga"_s;
const QString kHargaAvg = u"HargaAvg"_s;
const QString kHargaJual = u"HargaJual"_s;
const QString kSisa = u"Sisa"_s;
const QString kJml = u"Jml"_s;
const QString kSatuan = u"Satuan"_s;
const QString kTotal = u"Total"_s;
const QString kSaved = u"Saved"_s;

db::Connection &connection()
{
    return app::Dmodul->dbMydac;
}

} // namespace

TfBeliMaklon::TfBeliMaklon(QWidget *parent) : app::DocumentForm(parent)
{
    setOpenMaximized(true);
    setObjectName(u"fBeliMaklon"_s);
    setWindowTitle(u"Terima Maklon"_s);
    using db::FieldType;
    for (const auto &[name, type] : std::initializer_list<std::pair<QString, FieldType>>{
             {kItem, FieldType::Integer}, {kKodeBrg, FieldType::String}, {kNamaBrg, FieldType::String},
             {kKodeBrgMentah, FieldType::String}, {kNamaBrgMentah, FieldType::String}, {kHarga, FieldType::Float},
             {kHargaAvg, FieldType::Float}, {kHargaJual, FieldType::Float}, {kSisa, FieldType::Float},
             {kJml, FieldType::Float}, {kSatuan, FieldType::String}, {kTotal, FieldType::Float},
             {kSaved, FieldType::Integer}})
        dmdDetil.addField(name, type);
    dmdDetil.beforePost = [this](db::MemTable &t) {
        if (!isFilling() && !isLoading())
            checkQuantity();
        numberLine(t, kItem);
        t.field(kTotal).setValue(t.field(kHargaJual).asFloat() * t.field(kJml).asFloat());
    };
    // Lines come from the unit's dispatch only.
    dmdDetil.beforeInsert = [this](db::MemTable &) {
        if (!isFilling() && !isLoading())
            throw platform::Error(u"Barang terima maklon diambil dari kiriman DSV ..!"_s);
    };

    lblJudul = ui::make<QLabel>(this, u"lblJudul"_s);
    ui::FieldRows rows(this);
    ui::FieldGrid head;
    rows.into(head);
    lblKode = ui::make<QLabel>(this, u"lblKode"_s);
    lblKode->setText(u"BM-"_s);
    dbNoBeli = rows.add<QLineEdit>(u"No Beli"_s, u"dbNoBeli"_s,
                                   {.width = 12, .length = 12, .pick = {.open = [this] { dbNoBeliCustomDlg(); }},
                                    .before = {lblKode}, .captionFollows = true});
    btnNoBeli = rows.pickButton(dbNoBeli);
    dbNoPO = rows.add<QLineEdit>(u"No PO"_s, u"dbNoPO"_s,
                                 {.width = 12, .length = 12, .pick = {.open = [this] { dbNoPOCustomDlg(); }}});
    dbTglBeli = rows.add<ui::DateEdit>(u"Tgl Beli"_s, u"dbTglBeli"_s);
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.width = 40, .length = 255});
    dbNoPO->setReadOnly(true);

    gridDetail = ui::make<ui::DbGrid>(this, u"gridDetail"_s);
    gridDetail->setDataset(&dmdDetil);
    using C = ui::Column;
    gridDetail->setColumns({C(kItem, u"No"_s, 4), C(kKodeBrg, u"KodeBrg"_s, 14), C(kNamaBrg, u"NamaBrg"_s, 28),
                            C(kHarga, u"HargaAvg"_s, 12, u"#,##0.00"_s),
                            C(kHargaJual, u"HargaJual"_s, 12, u"#,##0.00"_s),
                            C(kSisa, u"Sisa PO"_s, 9, u"#,##0.00"_s),
                            C(kJml, u"Jml"_s, 9, u"#,##0.00"_s).editable(), C(kSatuan, u"Satuan"_s, 6),
                            C(kTotal, u"Total"_s, 14, u"#,##0.00"_s)});
    gridDetail->setFooterText(kSatuan, u"Total : "_s);
    gridDetail->setFooterSum(kTotal);
    addHapusMenu(gridDetail, [this] { btnHapusClick(); });

    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });

    auto *top = new QHBoxLayout;
    top->addLayout(head.layout());
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblJudul);
    layout->addLayout(top);
    layout->addWidget(gridDetail, 1);
    layout->addLayout(ui::buttonBar({btnSimpan, btnHapus, btnKeluar}));
    keys().bindButtons();
    bindNumberBox(dbNoBeli, true, [this] { loadDocument(); });
    keys().keepEnter(gridDetail);
}

TfBeliMaklon::~TfBeliMaklon()
{
    gridDetail->setDataset(nullptr);
}

bool TfBeliMaklon::editMode() const
{
    return app::isEditMode();
}

void TfBeliMaklon::FormShow()
{
    // The number row (its code and list button too) is mode Edit's alone.
    showInEditMode({dbNoBeli, lblKode, btnNoBeli}, editMode());
    lblJudul->setText(editMode() ? u"Edit Terima Maklon"_s : u"Buat Terima Maklon"_s);
    reset();
    (editMode() ? dbNoBeli : dbNoPO)->setFocus();
}

void TfBeliMaklon::reset()
{
    m_doc = BeliMaklon();
    m_doc.TglBeliMaklon = app::workDate();
    showDocument(m_doc);
}

void TfBeliMaklon::showDocument(const BeliMaklon &d)
{
    const auto loading = loadingDocument();
    m_doc = d;
    dbNoBeli->setText(d.NoBeliMaklon);
    dbNoBeli->setModified(false);
    dbNoPO->setText(d.NoPOMaklon);
    dbTglBeli->setValue(d.TglBeliMaklon);
    dbKeterangan->setText(d.Keterangan);
    dmdDetil.cancel();
    dmdDetil.clear();
    for (const BeliMaklonLine &l : d.lines) {
        dmdDetil.append();
        dmdDetil.field(kItem).setValue(l.ItemBeliMaklon);
        dmdDetil.field(kKodeBrg).setValue(l.KodeBrg);
        dmdDetil.field(kNamaBrg).setValue(l.NamaBrg);
        dmdDetil.field(kKodeBrgMentah).setValue(l.KodeBrgMentah);
        dmdDetil.field(kNamaBrgMentah).setValue(l.NamaBrgMentah);
        dmdDetil.field(kHarga).setValue(l.Harga.toDouble());
        dmdDetil.field(kHargaAvg).setValue(l.HargaAvg.toDouble());
        dmdDetil.field(kHargaJual).setValue(l.HargaJual.toDouble());
        dmdDetil.field(kSisa).setValue(l.Sisa);
        dmdDetil.field(kJml).setValue(l.Jml);
        dmdDetil.field(kSatuan).setValue(l.Satuan);
        dmdDetil.field(kTotal).setValue(l.total().toDouble());
        dmdDetil.field(kSaved).setValue(l.saved ? 1 : 0);
        dmdDetil.post();
    }
    if (!dmdDetil.isEmpty())
        dmdDetil.first();
}

// A line's quantity within what is open on the unit's dispatch.
void TfBeliMaklon::checkQuantity()
{
    const double jml = std::round(dmdDetil.field(kJml).asFloat() * 10000) / 10000;
    if (jml > dmdDetil.field(kSisa).asFloat())
        throw platform::Error(u"Jumlah input melebihi sisa PO!"_s);
}

BeliMaklon TfBeliMaklon::document() const
{
    BeliMaklon d = m_doc;
    d.NoBeliMaklon = editMode() ? dbNoBeli->text().trimmed() : QString();
    d.TglBeliMaklon = dbTglBeli->value();
    d.Keterangan = dbKeterangan->text();
    d.lines.clear();
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        auto cell = [&](const QString &f) { return dmdDetil.cell(r, dmdDetil.fieldIndex(f)); };
        BeliMaklonLine l;
        l.KodeBrg = cell(kKodeBrg).toString().trimmed();
        if (l.KodeBrg.isEmpty())
            continue;
        l.ItemBeliMaklon = int(db::values::toInteger(cell(kItem)));
        l.NamaBrg = cell(kNamaBrg).toString();
        l.KodeBrgMentah = cell(kKodeBrgMentah).toString();
        l.NamaBrgMentah = cell(kNamaBrgMentah).toString();
        l.Harga = db::Currency::fromDouble(db::values::toFloat(cell(kHarga)));
        l.HargaAvg = db::Currency::fromDouble(db::values::toFloat(cell(kHargaAvg)));
        l.HargaJual = db::Currency::fromDouble(db::values::toFloat(cell(kHargaJual)));
        l.Jml = db::values::toFloat(cell(kJml));
        l.Satuan = cell(kSatuan).toString();
        l.Sisa = db::values::toFloat(cell(kSisa));
        l.saved = db::values::toInteger(cell(kSaved)) != 0;
        d.lines.push_back(l);
    }
    return d;
}

void TfBeliMaklon::loadDocument()
{
    dbNoBeli->setModified(false);
    const QString number = dbNoBeli->text().trimmed();
    if (number.isEmpty()) {
        reset();
        return;
    }
    if (number == m_doc.NoBeliMaklon)
        return;
    const std::optional<BeliMaklon> d = loadBeliMaklon(connection(), number);
    if (!d) {
        ui::Dialogs::error(u"No Beli Maklon : "_s + number + u" tidak ada!"_s);
        reset();
        return;
    }
    showDocument(*d);
}

void TfBeliMaklon::dbNoBeliCustomDlg()
{
    TfListBeliMaklon list(this);
    list.showModal();
    if (!list.Pilih || list.NoBeliMaklon.isEmpty())
        return;
    dbNoBeli->setText(list.NoBeliMaklon);
    loadDocument();
}

void TfBeliMaklon::dbNoPOCustomDlg()
{
    if (editMode())
        return;
    TfListJualMaklonBeli list(this);
    list.showModal();
    if (!list.Pilih || list.NoJualMaklon.isEmpty())
        return;
    takeDispatch(list.NoJualMaklon);
}

void TfBeliMaklon::takeDispatch(const QString &noJualMaklon)
{
    std::optional<BeliMaklon> d = receiptFromDispatch(connection(), noJualMaklon, tollBranch());
    if (!d) {
        ui::Dialogs::error(u"Kiriman DSV JM-"_s + noJualMaklon + u" tidak ada ..!"_s);
        return;
    }
    d->TglBeliMaklon = app::workDate();
    showDocument(*d);
}

void TfBeliMaklon::btnSimpanClick()
{
    postPendingLine(dmdDetil, kKodeBrg);
    BeliMaklon d = document();
    const app::DocumentSaveResult r = saveBeliMaklon(connection(), d, editMode(), app::ScriptEnvironment::current());
    if (r.outcome == app::DocumentSaveResult::Refused) {
        ui::Dialogs::warning(r.message);
        return;
    }
    OutcomeEntries entries;
    entries.number = dbNoBeli;
    entries.grid = gridDetail;
    entries.date = dbTglBeli;
    entries.line = [this](int line) {
        if (line >= 0 && line < dmdDetil.recordCount())
            dmdDetil.moveTo(line);
    };
    if (!showOutcome(r, entries))
        return;
    ui::Dialogs::information(r.message);
    reset();
}

void TfBeliMaklon::btnHapusClick()
{
    const bool saved = !dmdDetil.isEmpty() && current(dmdDetil, kSaved).toInt() != 0;
    if (!dmdDetil.isEmpty() && !saved) {
        const auto filling = fillingLines();
        dmdDetil.cancel();
        dmdDetil.remove();
        return;
    }
    const QString number = m_doc.NoBeliMaklon;
    if (number.isEmpty())
        return;
    app::DocumentDeleteResult r;
    if (dmdDetil.recordCount() < 2) {
        if (!ui::Dialogs::confirm(u"Hapus satu nota beli maklon No: "_s + number + u"?"_s, {}, ui::Buttons::OkCancel))
            return;
        r = deleteBeliMaklon(connection(), number, app::ScriptEnvironment::current());
    } else {
        if (!ui::Dialogs::confirm(u"Hapus barang "_s + current(dmdDetil, kKodeBrg).toString() + u": "_s
                                      + current(dmdDetil, kNamaBrg).toString() + u"?"_s,
                                  {}, ui::Buttons::OkCancel))
            return;
        r = deleteBeliMaklonLine(connection(), number, current(dmdDetil, kItem).toInt(),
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

} // namespace interbranch
