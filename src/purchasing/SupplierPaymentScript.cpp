/*
 * Describes the supplier side of the shared payment design as data: one PaymentSide holds the
 * table, column, series and message texts, and three record tables derive their columns from it.
 * The description and the tables refer to each other, which works because the side keeps only the
 * addresses of the table functions. Two queries beside it answer which warehouse a purchase
 * belongs to and whether it may be settled here.
 */
#include "purchasing/SupplierPaymentScript.h"

#include "platform/db/RecordTableDescription.h"
#include "purchasing/PurchaseReturnScript.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"


using namespace Qt::StringLiterals;

namespace purchasing {

const QString kUnequalFloors = u"Jumlah Nota Pembelian Dengan Pembayaran Harus Sama ..!"_s;

// Only the columns the form writes: the others take their defaults when the
// rows are rewritten.
using trade::PaymentAllocation;
using trade::PaymentHeader;
using trade::PaymentMeans;

// The column list is built by calling supplierPayment(), so that function must never call
// BayarBeliM(), ScrBayarBeli() or BayarBeliD() while its own static is being initialised; it would
// re-enter itself.
VELMORA_RECORD_TABLE(BayarBeliM, PaymentHeader, u"tr_bayarbeli_m"_s,
                     trade::paymentHeaderColumns(supplierPayment(), {}, {}));

VELMORA_RECORD_TABLE(ScrBayarBeli, PaymentAllocation, u"tr_scrbayarbeli"_s,
                     trade::paymentAllocationColumns(supplierPayment(), {}));

VELMORA_RECORD_TABLE(BayarBeliD, PaymentMeans, u"tr_bayarbeli_d"_s, trade::paymentMeansColumns(supplierPayment(), {}));

const trade::PaymentSide &supplierPayment()
{
    // Built once, at the first call, and shared by reference afterwards. It reads kUnequalFloors,
    // a global of this file, so the first call has to come after the globals are initialised.
    static const trade::PaymentSide side{
        .headerTable = u"tr_bayarbeli_m"_s,
        .allocationTable = u"tr_scrbayarbeli"_s,
        .meansTable = u"tr_bayarbeli_d"_s,
        .numberField = u"NoBayarB"_s,
        .dateField = u"TglBayarB"_s,
        .partnerField = u"KodeSupp"_s,
        .allocationItem = u"ItemSBayarB"_s,
        .meansItem = u"ItemDBayarB"_s,
        .documentCode = u"TransBeli"_s,
        .documentNumber = u"NoBeli"_s,
        .settlement = purchaseSettlement(),
        .partnerTable = u"tm_supplier"_s,
        .partnerName = u"NamaSupp"_s,
        .kind = u"Pembayaran"_s,
        .balance = u"Hutang"_s,
        .journalWord = u"BayarBeli"_s,
        .numberSeries = u"Tr_BayarBeli"_s,
        .firstNumber = u"07000001"_s,
        .codeGroup = u"Trans Bayar Beli"_s,
        .meansGroup = u"Kode Bayar Beli"_s,
        .documentPrefix = u"BT-"_s,
        .auditPrefix = u"YB-"_s,
        .saveDebugFile = u"simpan_bayarbeli.sql"_s,
        .deleteDebugFile = u"hapus_bayarbeli.sql"_s,
        .auditSaveWord = u"Pembayaran"_s,
        .auditDeleteWord = u"Pembayaran Pembelian"_s,
        .documentLabel = u"Pembayaran Pembelian"_s,
        .overAllocation = u"Nilai pembayaran tidak boleh lebih dari sisa pembelian ("_s,
        .overPayment = {},
        .unequal = kUnequalFloors,
        .duplicateLabel = u"Nomor Beli : "_s,
        .invalidDocument = u"Error! Proses simpan gagal! Nota pembelian tidak valid ..!"_s,
        .otherPartner =
            u"ERROR! Proses simpan gagal!. Supplier yg diatas tidak sama dgn Supplier yg ada di nota pembelian* ..!"_s,
        .header = &BayarBeliM,
        .allocations = &ScrBayarBeli,
        .means = &BayarBeliD,
        .scriptChecks = false,
        .partnerLabel = u"Supp"_s,
    };
    return side;
}

QString purchaseWarehouse(db::Connection &connection, const QString &noBeli)
{
    db::Query q(connection, u"SELECT KodeGD FROM tr_beli_d WHERE NoBeli=:NoBeli AND IFNULL(KodeGD,'') <> ''"
                            u" ORDER BY ItemBeli LIMIT 1"_s);
    q.bind(u"NoBeli"_s, noBeli);
    q.open();
    return q.isEmpty() ? QString() : q.field(u"KodeGD"_s).asString();
}

QString warehouseRefusal(db::Connection &connection, const QString &noBeli, const QString &kodeGd)
{
    // A purchase without any warehouse, or an unknown number, yields an empty text and so passes
    // only when kodeGd is empty too.
    if (purchaseWarehouse(connection, noBeli) == kodeGd)
        return {};
    return u"Error, gudang tidak sama!"_s;
}

} // namespace purchasing
