#include "masterdata/MasterGolongan.h"

#include "app/Dmodul.h"
#include "masterdata/ListGolongan.h"
#include "masterdata/PrintMaster.h"
#include "platform/export/ExportDialog.h"
#include "platform/export/ImportDialog.h"
#include "platform/ui/DbGrid.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace masterdata {

namespace {

KodeMember golongan()
{
    KodeMember m;
    m.objectName = QStringLiteral("FMasterGolongan");
    m.caption = QStringLiteral("Master Group Barang");
    m.table = QStringLiteral("tm_golongan");
    m.keyColumn = QStringLiteral("KodeGol");
    m.nameColumn = QStringLiteral("NamaGol");
    m.maskSubgroup = QStringLiteral("KodeGol");
    m.codeNoun = QStringLiteral("Kode Group Barang");
    m.gridSql = QStringLiteral("select kodegol,namagol,keterangan,aktif from tm_golongan");
    m.gridColumns = {{QStringLiteral("kodegol"), QStringLiteral("KODE"), 10},
                     {QStringLiteral("namagol"), QStringLiteral("NAMA"), 40},
                     {QStringLiteral("keterangan"), QStringLiteral("KETERANGAN"), 50},
                     {QStringLiteral("aktif"), QStringLiteral("AKTIF"), 6}};
    m.loadSql = QStringLiteral("Select * from tm_golongan where kodegol=:kode");
    m.editQuestion = [](const QString &code) { return QStringLiteral("Edit Group Barang ") + code + QStringLiteral("..?"); };
    m.deleteQuestion = [](const QString &quoted) {
        return QStringLiteral("Yakin Hapus Group Barang ") + quoted + QStringLiteral("..?");
    };
    return m;
}

} // namespace

TFMasterGolongan::TFMasterGolongan(QWidget *parent) : TFMasterKode(golongan(), parent)
{
    btnImport = new QPushButton(QStringLiteral("F11 - &Import Excel"), buttonRow());
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setAutoDefault(false);
    btnExport = new QPushButton(QStringLiteral("F12 - &Export Excel"), buttonRow());
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExport->setAutoDefault(false);
    auto *row = static_cast<QHBoxLayout *>(buttonRow()->layout());
    row->insertWidget(0, btnExport);
    row->insertWidget(0, btnImport);
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
}

TFMasterGolongan::~TFMasterGolongan() = default;

QString TFMasterGolongan::pickCode()
{
    TFlistGolongan list(this);
    list.showModal();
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
    settings.table = QStringLiteral("tm_golongan"); // every column of the table is offered
    settings.required = {QStringLiteral("KodeGol")};
    settings.batchSize = 200;
    settings.errorLogFolder = app::FUtama->PathAplikasi;
    dataexport::runImport(app::Dmodul->dbMydac, settings, this);
    refreshGrid();
}

void TFMasterGolongan::btnExportClick()
{
    db::Query &query = app::Dmodul->QryUmum;
    query.close();
    query.open(QStringLiteral("Select * from tm_golongan"));
    dataexport::ExportDialog dialog(query, this);
    dialog.showModal();
}

} // namespace masterdata
