#include "masterdata/MasterGudang.h"

#include "masterdata/ListGudang.h"
#include "masterdata/PrintMaster.h"

namespace masterdata {

namespace {

KodeMember gudang()
{
    KodeMember m;
    m.objectName = QStringLiteral("FMasterGudang");
    m.caption = QStringLiteral("Master Gudang");
    m.table = QStringLiteral("tm_gudang");
    m.keyColumn = QStringLiteral("KodeGd");
    m.nameColumn = QStringLiteral("NamaGd");
    m.maskSubgroup = QStringLiteral("KodeGd");
    m.codeNoun = QStringLiteral("Kode Gudang");
    m.gridSql = QStringLiteral("select kodeGd,namaGd,keterangan,aktif from tm_Gudang");
    m.gridColumns = {{QStringLiteral("kodeGd"), QStringLiteral("KODE"), 10},
                     {QStringLiteral("namaGd"), QStringLiteral("NAMA"), 40},
                     {QStringLiteral("keterangan"), QStringLiteral("KETERANGAN"), 50},
                     {QStringLiteral("aktif"), QStringLiteral("AKTIF"), 6}};
    m.loadSql = QStringLiteral("Select * from tm_Gudang where kodeGd=:kode");
    m.newStartsActive = true;
    m.editQuestion = [](const QString &code) { return QStringLiteral("Edit Gudang ") + code + QStringLiteral("..?"); };
    m.deleteQuestion = [](const QString &quoted) {
        return QStringLiteral("Yakin Hapus Gudang ") + quoted + QStringLiteral("..?");
    };
    return m;
}

} // namespace

TFMasterGudang::TFMasterGudang(QWidget *parent) : TFMasterKode(gudang(), parent)
{
}

TFMasterGudang::~TFMasterGudang() = default;

QString TFMasterGudang::pickCode()
{
    TFlistGudang list(this);
    list.showModal();
    return list.KodeGd;
}

void TFMasterGudang::openPrint()
{
    TFPrintMasterGudang dialog(this);
    dialog.showModal();
}

} // namespace masterdata
