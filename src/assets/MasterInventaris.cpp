/*
 * Builds two master screens on CodeMaster, one over tm_inventaris and one over tm_kendaraan. Each
 * constructor gives the base its table and texts, adds the field rows and calls finish() once they
 * are all in place. The rowLoaded overrides refill the drop-downs from values already stored and
 * then show the row again, with the binder's writing held off during the refill. pickCode opens
 * the matching list, and only the vehicle screen overrides resetCode to propose a code.
 */
#include "assets/MasterInventaris.h"

#include "assets/AssetLists.h"
#include "assets/InventarisStore.h"

#include "app/Dmodul.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Edits.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

// An editable drop-down offering the distinct values already stored in a
// column; a new value may be typed.
QComboBox *storedValues(QComboBox *combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// The column is quoted but the table name goes into the statement as it stands, so pass only fixed
// names from the code. IFNULL leaves out NULL and empty values alike.
void fillStored(QComboBox *combo, const QString &table, const QString &column)
{
    // Kept because clear() empties the edit text and the first item added becomes the current one.
    const QString text = combo->currentText();
    const QString c = db::quoteIdentifier(column);
    db::Query q(app::Dmodul->dbMydac, u"SELECT DISTINCT "_s + c + u" AS v FROM "_s + table + u" WHERE IFNULL("_s + c
                                          + u", '') <> '' ORDER BY "_s + c);
    q.open();
    // Without the block, clearing and refilling would emit text changes that the user never made.
    QSignalBlocker block(combo);
    combo->clear();
    for (q.first(); !q.eof(); q.next())
        combo->addItem(q.field(u"v"_s).asString());
    // On an editable box this restores the text even when it is not among the items, as with a
    // value that was typed but never stored.
    combo->setCurrentText(text);
}

} // namespace

TfMasterInventaris::TfMasterInventaris(QWidget *parent)
    : CodeMaster(parent, MasterInventaris(),
                 {u"FMasterInventaris"_s, u"Master Inventaris"_s, u"Kode Barang"_s, u"Proses simpan gagal!"_s,
                  [](const QString &code) { return u"Hapus Barang Inventaris Kode: "_s + code + u"?"_s; }})
{
    dbNamaBrg = rows().add<QLineEdit>(u"Nama Barang*"_s, u"dbNamaBrg"_s, {.field = u"NamaBrg"_s, .width = 40, .required = true});
    dbKelompok = storedValues(rows().add<QComboBox>(u"Jenis Barang"_s, u"dbKelompok"_s, {.field = u"Kelompok"_s, .width = 24}));
    dbSatuan = storedValues(rows().add<QComboBox>(u"Satuan"_s, u"dbSatuan"_s, {.field = u"Satuan"_s, .width = 12}));
    dbStandarUmur = rows().add<QLineEdit>(u"Standar Umur"_s, u"dbStandarUmur"_s,
                                          {.field = u"StandarUmur"_s, .format = ui::Format::Whole, .width = 8});
    finish();
}

// An empty string means the list was closed without a choice.
QString TfMasterInventaris::pickCode()
{
    TfListBarangInventaris list(this);
    list.showModal();
    return list.Pilih ? list.KodeBrg : QString();
}

void TfMasterInventaris::rowLoaded()
{
    // The refill changes the boxes' contents, and withoutWriting keeps that from reaching the
    // loaded row. Reading the table again at each load means a unit saved with one item is offered
    // for the next.
    m_binder.withoutWriting([this] {
        fillStored(dbKelompok, u"tm_inventaris"_s, u"Kelompok"_s);
        fillStored(dbSatuan, u"tm_inventaris"_s, u"Satuan"_s);
    });
    m_binder.showAll();
}

TfMasterKendaraan::TfMasterKendaraan(QWidget *parent)
    : CodeMaster(parent, MasterKendaraan(),
                 {u"FMasterKendaraan"_s, u"Master Kendaraan"_s, u"Kode"_s, u"Error, proses simpan gagal."_s,
                  [](const QString &code) { return u"Hapus Master Kendaraan Kode: "_s + code + u"?"_s; }})
{
    auto &r = rows();
    dbNamaKendaraan = r.add<QLineEdit>(u"Nama"_s, u"dbNamaKendaraan"_s, {.field = u"NamaKendaraan"_s, .width = 40});
    dbJenisKendaraan = storedValues(r.add<QComboBox>(u"Jenis"_s, u"dbJenisKendaraan"_s, {.field = u"JenisKendaraan"_s, .width = 20}));
    dbModel = storedValues(r.add<QComboBox>(u"Model"_s, u"dbModel"_s, {.field = u"Model"_s, .width = 20}));
    dbMerk = r.add<QLineEdit>(u"Merk"_s, u"dbMerk"_s, {.field = u"Merk"_s, .width = 20});
    dbTahun = r.add<QLineEdit>(u"Tahun"_s, u"dbTahun"_s, {.field = u"Tahun"_s, .format = ui::Format::Whole, .width = 6});
    dbTglPengambilan = r.add<ui::DateEdit>(u"Tgl Pembelian"_s, u"dbTglPengambilan"_s, {.field = u"TglPengambilan"_s});
    dbTglLunas = r.add<ui::DateEdit>(u"Tgl Lunas"_s, u"dbTglLunas"_s, {.field = u"TglLunas"_s});
    dbNoRangka = r.add<QLineEdit>(u"No. Rangka"_s, u"dbNoRangka"_s, {.field = u"NoRangka"_s, .width = 24});
    dbNoMesin = r.add<QLineEdit>(u"No. Mesin"_s, u"dbNoMesin"_s, {.field = u"NoMesin"_s, .width = 24});
    dbNoPol = r.add<QLineEdit>(u"Nomor Plat"_s, u"dbNoPol"_s, {.field = u"NoPol"_s, .width = 12});
    dbTglPajak = r.add<ui::DateEdit>(u"Tgl Pajak"_s, u"dbTglPajak"_s, {.field = u"TglPajak"_s});
    dbTglSTNK = r.add<ui::DateEdit>(u"Tgl STNK"_s, u"dbTglSTNK"_s, {.field = u"TglSTNK"_s});
    dbTglKIR = r.add<ui::DateEdit>(u"Tgl KIR"_s, u"dbTglKIR"_s, {.field = u"TglKIR"_s});
    finish();
}

QString TfMasterKendaraan::pickCode()
{
    TfListKendaraan list(this);
    list.showModal();
    return list.Pilih ? list.KodeKendaraan : QString();
}

// Proposes the next number, for example 1000042 when the highest matching code is 1000041. The
// code is set before loadCode() runs, and the focus goes to the name because the code needs no
// typing.
void TfMasterKendaraan::resetCode()
{
    dbKode->setText(nextVehicleCode(app::Dmodul->dbMydac));
    loadCode();
    dbNamaKendaraan->setFocus();
}

void TfMasterKendaraan::rowLoaded()
{
    m_binder.withoutWriting([this] {
        fillStored(dbJenisKendaraan, u"tm_kendaraan"_s, u"JenisKendaraan"_s);
        fillStored(dbModel, u"tm_kendaraan"_s, u"Model"_s);
    });
    // Comes after the refill, so the boxes end up showing the row's own values.
    m_binder.showAll();
}

} // namespace assets
