/*
 * Configures the shared code-list form for the tm_gudang table. gudang() fills a KodeMember with
 * the column names, queries and questions, and the constructor passes it to TFMasterKode, which
 * does the loading, saving and deleting from that description. What is left here are the two
 * overrides that open this form's own dialogs.
 */
#include "masterdata/MasterGudang.h"

#include "masterdata/ListGudang.h"
#include "masterdata/PrintMaster.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"

using namespace Qt::StringLiterals;

namespace masterdata {

VELMORA_COLUMN_TABLE(Gudang, u"tm_gudang"_s, {
    {u"KodeGd"_s, FieldType::String, 10, Column::Key},
    {u"NamaGd"_s, FieldType::String, 50},
    {u"Keterangan"_s, FieldType::String, 100},
    {u"Aktif"_s, FieldType::String, 1},
});

namespace {

KodeMember gudang()
{
    KodeMember m;
    m.objectName = u"FMasterGudang"_s;
    m.caption = u"Master Gudang"_s;
    m.table = &Gudang();
    m.keyColumn = u"KodeGd"_s;
    m.nameColumn = u"NamaGd"_s;
    m.maskSubgroup = u"KodeGd"_s;
    m.codeNoun = u"Kode Gudang"_s;
    m.gridSql = u"select kodeGd,namaGd,keterangan,aktif from tm_Gudang"_s;
    m.gridColumns = {{u"kodeGd"_s, u"KODE"_s, 10},
                     {u"namaGd"_s, u"NAMA"_s, 40},
                     {u"keterangan"_s, u"KETERANGAN"_s, 50},
                     {u"aktif"_s, u"AKTIF"_s, 6}};
    m.loadSql = u"Select * from tm_Gudang where kodeGd=:kode"_s;
    // A code that loadSql does not find gets Aktif "Y" in dbKodeExit, instead of the state the box
    // had.
    m.newStartsActive = true;
    m.editQuestion = [](const QString &code) { return u"Edit Gudang "_s + code + u"..?"_s; };
    // btnHapusClick has already put the code in quotes, so none are added here.
    m.deleteQuestion = [](const QString &quoted) { return u"Yakin Hapus Gudang "_s + quoted + u"..?"_s; };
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
