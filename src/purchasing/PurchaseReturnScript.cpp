/*
 * Describes supplier returns as data for the shared return code in trade: the tables and fields of
 * the return, of the purchase it draws on and of its settlement. supplierReturn() is the hub: it
 * takes in purchaseSettlement(), and both table descriptions get their columns from it. The
 * descriptions written out here are function-local statics, built on first use.
 */
#include "purchasing/PurchaseReturnScript.h"

#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"

using namespace Qt::StringLiterals;

namespace purchasing {

const trade::Settlement &purchaseSettlement()
{
    static const trade::Settlement s{
        .documentTable = u"tr_beli_m"_s,
        .documentNumber = u"NoBeli"_s,
        .allocationTable = u"tr_scrbayarbeli"_s,
        .paymentTable = u"tr_bayarbeli_m"_s,
        .paymentNumber = u"NoBayarB"_s,
        .paymentDate = u"TglBayarB"_s,
        .returnTable = u"tr_retbeli_m"_s,
        .returnDate = u"TglRetB"_s,
        .paidDate = false,
    };
    return s;
}

const db::RecordTable<trade::ReturnHeader> &RetBeliM()
{
    using db::Column;
    using db::FieldType;
    static const db::RecordTable<trade::ReturnHeader> t(
        u"tr_retbeli_m"_s, trade::returnHeaderColumns(supplierReturn(), u"TRansBeli"_s, u"valas"_s, {
            {u"TransUIDRetBeli"_s, FieldType::Integer, 0, Column::ReadOnly},
        }));
    return t;
}
VELMORA_TABLE(RetBeliM);

VELMORA_RECORD_TABLE(RetBeliD, trade::ReturnLine, u"tr_retbeli_d"_s, trade::returnLineColumns(supplierReturn(), {
    // Not carried by the form: written empty.
    {u"UpdRetBX"_s, FieldType::Integer},
}));

namespace {

// One arg() call fills all four places in a single pass, so a percent sign inside a number or code
// is not taken for a placeholder. KodeCust holds the supplier here.
QString saveLog(bool editMode, const trade::ReturnHeader &h)
{
    return u"Transaksi %1 Retur Beli, No Retur: %2, Nilai: %3, Supp: %4"_s.arg(
        editMode ? u"Edit"_s : u"Buat"_s, h.NoRetJ, h.Nilai.toDisplay(2), h.KodeCust);
}

} // namespace

const trade::ReturnSide &supplierReturn()
{
    // Serves purchase and return lines alike, so both are valued the same way. A missing Konv
    // counts as 1, a missing Disc as none, a missing Jml or Harga gives 0. Konv 12, Jml 2, Harga
    // 1000, Disc 10: 12*2*1000*0.9 = 21600.
    static const QString value = u"IFNULL(Konv,1)*IFNULL(Jml,0)*IFNULL(Harga,0)*(1-IFNULL(Disc,0)/100)"_s;
    // RetBeliM and RetBeliD go in as addresses, not calls: building them calls supplierReturn(),
    // which would enter this static's initialisation again.
    static const trade::ReturnSide side{
        .headerTable = u"tr_retbeli_m"_s,
        .lineTable = u"tr_retbeli_d"_s,
        .codeField = u"TransRetB"_s,
        .numberField = u"NoRetB"_s,
        .dateField = u"TglRetB"_s,
        .itemField = u"ItemRetB"_s,
        .partnerField = u"KodeSupp"_s,
        .sourceLines = u"tr_beli_d"_s,
        .sourceNumber = u"NoBeli"_s,
        .sourceItem = u"ItemBeli"_s,
        .sourceCodeField = u"TransBeli"_s,
        .settlement = purchaseSettlement(),
        .partnerTable = u"tm_supplier"_s,
        .partnerName = u"NamaSupp"_s,
        .kind = u"ReturBeli"_s,
        .balance = u"Hutang"_s,
        .journalWord = u"ReturBeli"_s,
        .numberSeries = u"Tr_RetBeli"_s,
        .firstNumber = u"07000001"_s,
        .codeGroup = u"Trans Retur Beli"_s,
        .sourceCodeGroup = u"Trans Beli"_s,
        .sourceCode = u"BT"_s,
        .saveDebugFile = u"simpan_retur_pembelian.sql"_s,
        .deleteDebugFile = u"hapus_retur_pembelian.sql"_s,
        .auditDocument = {},
        .auditLine = {},
        .overReturnMessage = u"Jumlah retur melebihi sisa utang"_s,
        .sourceValueSql = value,
        .returnValueSql = value,
        .discountPercent = true,
        .sourceKonv = true,
        .sourceCostSql = u"IFNULL(a.Harga,0)"_s,
        .afterOnDelete = true,
        .scriptShare = false,
        .saveLog = &saveLog,
        .header = &RetBeliM,
        .lines = &RetBeliD,
    };
    return side;
}

} // namespace purchasing
