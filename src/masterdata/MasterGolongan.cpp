/*
 * Fits the general code form TFMasterKode to the goods groups in tm_golongan and adds Excel import
 * and export. golongan() gathers the table, key, SQL and prompts into one KodeMember, which the
 * constructor hands to the base before adding its own two buttons. Import writes to the same table
 * that the grid lists, while export reads it through a query shared with the rest of the program.
 */
#include "masterdata/MasterGolongan.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "masterdata/ListGolongan.h"
#include "masterdata/PrintMaster.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/export/ExportDialog.h"
#include "platform/export/ImportDialog.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace masterdata {

VELMORA_COLUMN_TABLE(Golongan, u"tm_golongan"_s, {
    {u"KodeGol"_s, FieldType::String, 10, Column::Key},
    {u"NamaGol"_s, FieldType::String, 50},
    {u"Keterangan"_s, FieldType::String, 100},
    {u"Aktif"_s, FieldType::String, 1},
});

namespace {

KodeMember golongan()
{
    KodeMember m;
    m.objectName = u"FMasterGolongan"_s;
    m.caption = u"Master Group Barang"_s;
    m.table = &Golongan();
    m.keyColumn = u"KodeGol"_s;
    m.nameColumn = u"NamaGol"_s;
    m.maskSubgroup = u"KodeGol"_s;
    m.codeNoun = u"Kode Group Barang"_s;
    m.gridSql = u"select kodegol,namagol,keterangan,aktif from tm_golongan"_s;
    // The field names repeat the columns selected by gridSql, so change the two together.
    m.gridColumns = {{u"kodegol"_s, u"KODE"_s, 10},
                     {u"namagol"_s, u"NAMA"_s, 40},
                     {u"keterangan"_s, u"KETERANGAN"_s, 50},
                     {u"aktif"_s, u"AKTIF"_s, 6}};
    m.loadSql = u"Select * from tm_golongan where kodegol=:kode"_s;
    m.editQuestion = [](const QString &code) { return u"Edit Group Barang "_s + code + u"..?"_s; };
    m.deleteQuestion = [](const QString &quoted) { return u"Yakin Hapus Group Barang "_s + quoted + u"..?"_s; };
    return m;
}

} // namespace

TFMasterGolongan::TFMasterGolongan(QWidget *parent) : TFMasterKode(golongan(), parent)
{
    btnImport = ui::button(this, u"F11 - &Import Excel"_s, u"btnImport"_s, [this] { btnImportClick(); });
    btnExport = ui::button(this, u"F12 - &Export Excel"_s, u"btnExport"_s, [this] { btnExportClick(); });
    // Both buttons go in at position 0, so the second insertion pushes the first to the right: the
    // row starts with Import, then Export.
    buttonRow()->insertWidget(0, btnExport);
    buttonRow()->insertWidget(0, btnImport);
}

TFMasterGolongan::~TFMasterGolongan() = default;

QString TFMasterGolongan::pickCode()
{
    TFlistGolongan list(this);
    list.showModal();
    // Copied out before the local dialog is destroyed on return.
    return list.KodeGol;
}

void TFMasterGolongan::openPrint()
{
    TFPrintMasterGolongan dialog(this);
    dialog.showModal();
}

void TFMasterGolongan::btnImportClick()
{
    dataexport::ImportSettings settings;
    settings.table = u"tm_golongan"_s; // every column of the table is offered
    settings.required = {u"KodeGol"_s};
    settings.batchSize = 200;
    settings.errorLogFolder = app::runFolder();
    dataexport::runImport(app::Dmodul->dbMydac, settings, this);
    // Imported rows do not pass through the form, so the grid is read again, whatever the outcome
    // of the import.
    refreshGrid();
}

void TFMasterGolongan::btnExportClick()
{
    db::Query &query = app::Dmodul->QryUmum;
    // The query object is shared, so an earlier result may still be open on it.
    query.close();
    query.open(u"Select * from tm_golongan"_s);
    dataexport::ExportDialog dialog(query, this);
    dialog.showModal();
}

} // namespace masterdata
