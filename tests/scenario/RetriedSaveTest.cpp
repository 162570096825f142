// A save whose answer to COMMIT is lost on the way, with the server out of
// reach to be asked, ends with its outcome unknown; the user presses F9
// again once the link is back. Whichever document it was (a cash-desk sale,
// a checkout sale, a kit sale, a branch transfer, a toll dispatch or the
// receipt of the unit's goods), the save
// again keeps the document's number and stores one document: it finds the
// one stored before and says so, or stores the one that was not, under the
// number it drew. So do damaged goods, a warehouse transfer, a raw material
// issue, a production result, an office inventory receipt, a cash-desk
// return, a kit return, a purchase, a stock correction, a purchase order, a
// sales order, a kit order and a kit payment, their stock and journal moved
// once.

#include "assets/InventarisStore.h"
#include "interbranch/MaklonStore.h"
#include "interbranch/MaklonUnit.h"
#include "interbranch/MutasiCabangStore.h"
#include "inventory/BarangRusak.h"
#include "inventory/BarangRusakStore.h"
#include "inventory/KoreksiScript.h"
#include "inventory/KoreksiStock.h"
#include "inventory/PindahGudang2.h"
#include "inventory/PindahGudangStore.h"
#include "kits/KitOrderStore.h"
#include "kits/KitPaymentStore.h"
#include "kits/KitReturnStore.h"
#include "kits/KitSaleStore.h"
#include "pos/ReturnStore.h"
#include "pos/SaleStore.h"
#include "pos/SwalayanStore.h"
#include "production/IssueStore.h"
#include "production/ResultStore.h"
#include "purchasing/PurchaseOrderScript.h"
#include "purchasing/PurchaseScript.h"
#include "wholesale/SalesOrderStore.h"

#include "app/Dmodul.h"
#include "app/DocumentStore.h"
#include "app/MainFields.h"
#include "masterdata/ListBarang.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include "support/FaultProxy.h"
#include "support/MasterFormTest.h"
#include "support/Money.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>

using namespace Qt::StringLiterals;
using testsupport::rp;

namespace {

// The SQL in prepareBranch() and stored() spells 'RS-A' out instead of using this constant, so
// both must change together; otherwise the cleanup and the counts would look at another branch's
// documents.
const QString kOwn = u"RS-A"_s;
const QString kOther = u"RS-B"_s;

// The order matters: the expected results in the first test are an array indexed by these values,
// and its size check takes TollReceipt as the last one. A new kind goes before TollReceipt, with
// its own entry at the same place in that array, a case in each switch that has to know it, and a
// place in the test's list of kinds.
enum class Kind {
    CashDesk,
    Checkout,
    KitSale,
    BranchTransfer,
    TollDispatch,
    DamagedGoods,
    WarehouseTransfer,
    Issue,
    Result,
    OfficeInventory,
    CashDeskReturn,
    KitReturn,
    Purchase,
    Correction,
    PurchaseOrder,
    SalesOrder,
    KitOrder,
    KitPayment,
    TollReceipt,
};

// Used only for the trace of a failing case. The switch has no default, so a compiler that warns
// about unhandled enumerators points out a kind added without a name.
const char *nameOf(Kind kind)
{
    switch (kind) {
    case Kind::CashDesk: return "cash-desk sale";
    case Kind::Checkout: return "checkout sale";
    case Kind::KitSale: return "kit sale";
    case Kind::BranchTransfer: return "branch transfer";
    case Kind::TollDispatch: return "toll dispatch";
    case Kind::DamagedGoods: return "damaged goods";
    case Kind::WarehouseTransfer: return "warehouse transfer";
    case Kind::Issue: return "raw material issue";
    case Kind::Result: return "production result";
    case Kind::OfficeInventory: return "office inventory receipt";
    case Kind::CashDeskReturn: return "cash-desk return";
    case Kind::KitReturn: return "kit return";
    case Kind::Purchase: return "purchase";
    case Kind::Correction: return "stock correction";
    case Kind::PurchaseOrder: return "purchase order";
    case Kind::SalesOrder: return "sales order";
    case Kind::KitOrder: return "kit order";
    case Kind::KitPayment: return "kit payment";
    case Kind::TollReceipt: return "toll receipt";
    }
    // Reached only by a value that is none of the enumerators; it keeps the function from running
    // off its end.
    return "";
}

// Each round works on the same pattern: prepareBranch() lays the data, storeSaleFor() stores
// whatever document the tested one builds on, save() sends the entry, and stored() and moved()
// read back what reached the database. The link member decides what happens to a COMMIT in
// between, and the m_ members carry the earlier document from storeSaleFor() to save() and
// moved().
class RetriedSaveTest : public testsupport::MasterFormTest {
protected:
    RetriedSaveTest() : MasterFormTest(u"retried"_s) {}

    // Puts the branch into one known state, however many documents an earlier round left. The
    // expected counts such as 1/1 are counts of whole tables or of all the branch's rows, so they
    // hold only when nothing is left over.
    void prepareBranch() override
    {
        // Branch transfers and toll documents lie in the shared database, which other branches use
        // too. Its name fills each %1 below, and the deletes there are limited to RS-A instead of
        // emptying the tables.
        const QString s = testsupport::sharedDatabase();
        // Lines in the shared tables are found through a join to their header, so they must be
        // deleted before the headers; the other way round they would stay as orphans. RS1 opens
        // with 100 pieces at 1000 in GD, which the stock correction repeats as its quantity
        // before. The accounts are laid for 2025, the year of the documents' dates. Customer and
        // supplier are not deleted here, hence INSERT IGNORE. Both branches name DATABASE() as
        // theirs, so one database plays sender and receiver.
        branch->exec(
            u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m; DELETE FROM tr_jualrakitan_d;"
            u" DELETE FROM tr_jualrakitan_m; DELETE FROM tm_posting; DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg;"
            u" DELETE FROM tm_barang; DELETE FROM tm_gudang;"
            u" DELETE FROM tr_buanggd_d; DELETE FROM tr_buanggd_m; DELETE FROM tr_pindahgd_d; DELETE FROM tr_pindahgd_m;"
            u" DELETE FROM tr_bbKeluar_d; DELETE FROM tr_bbKeluar_m; DELETE FROM tr_hasilproduksi_d;"
            u" DELETE FROM tr_hasilproduksi_m; DELETE FROM tr_retjualr_d; DELETE FROM tr_retjualr_m;"
            u" DELETE FROM tr_retjualrakitan_d; DELETE FROM tr_retjualrakitan_m; DELETE FROM tr_inventaris_d;"
            u" DELETE FROM tr_inventaris_m; DELETE FROM tm_inventaris; DELETE FROM tr_beli_d; DELETE FROM tr_beli_m;"
            u" DELETE FROM tr_koreksistc_d; DELETE FROM tr_koreksistc_m; DELETE FROM tr_pobeli_d; DELETE FROM tr_pobeli_m;"
            u" DELETE FROM tr_pojual_d; DELETE FROM tr_pojual_m; DELETE FROM tr_pojualrakitan_d;"
            u" DELETE FROM tr_pojualrakitan_m; DELETE FROM tr_scrbayarjualrakitan; DELETE FROM tr_bayarjualrakitan_d;"
            u" DELETE FROM tr_bayarjualrakitan_m;"
            u"INSERT IGNORE INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, Aktif) VALUES"
            u" ('C1', 'TOKO MAJU', 'Jl. Mawar', 'Bandung', 'Y');"
            u"INSERT IGNORE INTO tm_supplier (KodeSupp, NamaSupp, Aktif) VALUES ('SP1', 'PT Pemasok', 'Y');"
            u"INSERT INTO tm_inventaris (KodeBrg, NamaBrg, Kelompok, Satuan) VALUES ('INV1', 'Meja', 'Mebel', 'UNIT');"
            u"INSERT INTO tm_gudang (KodeGd, NamaGd, Aktif) VALUES ('GD', 'Gudang Utama', 'Y'), ('GD02', 'Gudang Toko', 'Y');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg, HargaAVGProd, JenisBrg, DefaultGdJual, Aktif,"
            u" KodeGol) VALUES ('RS1', 'Sabun', 'PCS', 1000, 1000, 'Inventory', 'GD', 'Y', 'G1'),"
            u" ('RS2', 'Sabun Paket', 'PCS', 0, 0, 'Inventory', 'GD', 'Y', 'G1');"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('RS1', 'Sabun', 'GD', 'PCS', 1, 100, 1000);"
            // The toll dispatch's journal accounts.
            u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM mperkiraan WHERE Tahun = 2025;"
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
            u" (2025, '113001', 'Persediaan', 'True', 1, 'D', ''), (2025, '113003', 'Persediaan Maklon', 'True', 1, 'D', ''),"
            u" (2025, '611', 'Beban Barang Rusak', 'True', 0, 'D', ''), (2025, '513001', 'Beban Produksi', 'True', 0, 'D', ''),"
            u" (2025, '211000', 'Hutang Dagang', 'False', 2, 'K', ''), (2025, '311001', 'Selisih Stock', 'True', 2, 'K', ''),"
            u" (2025, '213001', 'Hutang Maklon', 'True', 2, 'K', '');"
            u"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal';"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
            u" ('AutoJurnal', 'PersediaanBarang', '113001'), ('AutoJurnal', 'PersediaanMaklon', '113003'),"
            u" ('AutoJurnal', 'MasterSupplier', '211000'), ('AutoJurnal', 'BebanBarangRusak', '611'),"
            u" ('AutoJurnal', 'HutangMaklon', '213001');"
            u"DELETE d FROM `%1`.tr_jualmaklon_d d JOIN `%1`.tr_jualmaklon_m m ON m.NoJualMaklon = d.NoJualMaklon"
            u" WHERE m.CabangAsal = 'RS-A';"
            u"DELETE FROM `%1`.tr_jualmaklon_m WHERE CabangAsal = 'RS-A';"
            u"DELETE d FROM `%1`.tr_jualmaklon_d d JOIN `%1`.tr_jualmaklon_m m ON m.NoJualMaklon = d.NoJualMaklon"
            u" WHERE m.CabangTujuan = 'RS-A';"
            u"DELETE FROM `%1`.tr_jualmaklon_m WHERE CabangTujuan = 'RS-A';"
            u"DELETE d FROM `%1`.tr_belimaklon_d d JOIN `%1`.tr_belimaklon_m m ON m.NoBeliMaklon = d.NoBeliMaklon"
            u" WHERE m.CabangTujuan = 'RS-A';"
            u"DELETE FROM `%1`.tr_belimaklon_m WHERE CabangTujuan = 'RS-A'; DELETE FROM tb_nilai_belimaklon;"
            u"DELETE d FROM `%1`.tr_mutasicabang_d d JOIN `%1`.tr_mutasicabang_m m ON m.NoMutasi = d.NoMutasi"
            u" WHERE m.CabangAsal = 'RS-A';"
            u"DELETE FROM `%1`.tr_mutasicabang_m WHERE CabangAsal = 'RS-A';"
            u"DELETE FROM `%1`.tm_cabang WHERE Cabang IN ('RS-A', 'RS-B');"
            u"INSERT INTO `%1`.tm_cabang (Cabang, Urut, Produksi, Aktif, DatabaseName, Alamat, Kota) VALUES"
            u" ('RS-A', 1, 'Tidak', 'Ya', DATABASE(), 'Jl. Satu', 'Kota A'),"
            u" ('RS-B', 2, 'Tidak', 'Ya', DATABASE(), 'Jl. Dua', 'Kota B')"_s.arg(s));
    }

    // The base class comes first, since the user, the branch and the link below are set on the
    // data module and connection it has prepared.
    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserId = u"ADMIN"_s;
        dm().UserName = u"Admin"_s;
        fields().NamaCabang = kOwn;
        fields().KodeGD = u"GD"_s;
        // The clock stands on the date that the entries in save() carry, so the result does not
        // depend on the day the test runs, and the 2025 accounts fit.
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
        // The branch connection reaches its server over the branch's network.
        link = std::make_unique<testsupport::LostCommit>(conn());
    }

    // The link was built over conn(), so it goes before the base class takes down what that
    // connection belongs to.
    void TearDown() override
    {
        link.reset();
        MasterFormTest::TearDown();
    }

    // The connection the saves run on and the link is placed over. The fixture lays its data
    // through branch instead.
    db::Connection &conn() { return dm().dbMydac; }

    // One save of an entry of `kind` as its form sends it on F9, with the
    // identity the form keeps for the entry; the message of an error as
    // the user sees it.
    app::DocumentSaveResult save(Kind kind, app::DrawnNumber &drawn)
    {
        // Stands in for the user at the questions a store may ask during a save: each is answered
        // with yes, so no case stops at a prompt.
        const auto yes = [](const QString &) { return true; };
        // Each case builds its entry from scratch or from members that it does not change, so a
        // second call with the same kind sends the same content. Only `drawn` links the two calls,
        // and it is how the store can tell a repeated save from a new document of equal content.
        try {
            switch (kind) {
            case Kind::CashDesk: {
                pos::SaleLine l;
                l.KodeBrg = u"RS1"_s;
                l.KodeGd = u"GD"_s;
                l.NamaBrg = u"Sabun"_s;
                l.Harga = rp(1000);
                l.Jml = 2;
                l.Satuan = u"PCS"_s;
                l.HargaAvg = rp(1000);
                l.Total = rp(2000);
                pos::SaleHeader h;
                h.TransRetail = u"JR"_s;
                h.TglJual = QDate(2025, 3, 14);
                // All three take the line's 2 x 1000 = 2000, so the sale is paid in full and its
                // cost equals its price.
                h.Nilai = h.BayarTunai = h.GtAvg = l.Total;
                pos::SaleSettings s;
                s.userId = u"ADMIN"_s;
                s.userName = u"Admin"_s;
                return pos::saveSale(conn(), h, {l}, s, yes, &drawn);
            }
            case Kind::Checkout: {
                pos::SaleLine l;
                l.ItemJual = 1;
                l.KodeBrg = u"RS1"_s;
                l.KodeGd = u"GD"_s;
                l.NamaBrg = u"Sabun"_s;
                l.Harga = rp(1000);
                l.Jml = 2;
                l.Satuan = u"PCS"_s;
                l.HargaAvg = rp(1000);
                l.Total = rp(2000);
                pos::SaleHeader h;
                h.TransRetail = u"JR"_s;
                h.TglJual = QDate(2025, 3, 14);
                // Unlike the cash-desk case, only the amount paid is handed over here; Nilai and
                // GtAvg stay as the header initialises them.
                h.BayarTunai = l.Total;
                pos::Swalayan::Settings s;
                s.userId = u"ADMIN"_s;
                s.userName = u"Admin"_s;
                return pos::Swalayan::ApplyData(conn(), h, {l}, s, &drawn);
            }
            case Kind::KitSale: {
                kits::KitSaleLine l;
                l.KodeBrg = u"RS1"_s;
                l.NamaBrg = u"Sabun"_s;
                l.Satuan = u"PCS"_s;
                l.KodeGd = u"GD"_s;
                l.JenisBrg = u"Inventory"_s;
                l.Jml = 2;
                l.Harga = rp(1000);
                l.HargaAvg = rp(1000);
                kits::KitSale sale;
                sale.header.TransJual = u"KR"_s;
                sale.header.TglJual = sale.header.TglJt = QDate(2025, 3, 14);
                sale.header.KodeRakitan = u"SET"_s;
                // The line goes in before the payments are set, because the amount paid is read
                // from the header's Nilai further down.
                sale.addLine(l);
                // A sale a kit payment settles is left open to its customer.
                if (m_onCredit)
                    sale.header.KodeCust = u"C1"_s;
                // Paid in full as a rule. For a kit payment the sale gets a zero payment instead,
                // so its 2000 stay open and the payment has something to settle.
                sale.setPayments(m_onCredit ? db::Currency() : sale.header.Nilai, {}, {});
                kits::SaveSettings s;
                s.userName = u"Admin"_s;
                s.cashCustomer = u"CASH"_s;
                return kits::saveKitSale(conn(), sale, s, yes, &drawn);
            }
            case Kind::BranchTransfer: {
                interbranch::MutasiLine l;
                l.KodeBrg = u"RS1"_s;
                l.NamaBrg = u"Sabun"_s;
                l.Satuan = u"PCS"_s;
                l.Jml = 2;
                l.Harga = l.HargaAvg = 1000;
                interbranch::MutasiHeader h;
                h.TglKirim = QDate(2025, 3, 14);
                h.CabangTujuan = kOther;
                // The branch sends as RS-A to RS-B. The document lands in the shared database
                // under CabangAsal, which is the column stored() filters on.
                return interbranch::saveMutasi(conn(), h, {l}, {interbranch::Side::Sender, kOwn, u"ADMIN"_s, true},
                                               &drawn);
            }
            case Kind::TollDispatch: {
                interbranch::JualMaklonLine l;
                l.KodeBrg = u"RS1"_s;
                l.NamaBrg = u"Sabun"_s;
                l.Jml = 2;
                l.Harga = l.HargaAvg = rp(1000);
                l.Satuan = u"PCS"_s;
                interbranch::JualMaklon d;
                d.TglJualMaklon = QDate(2025, 3, 14);
                // The lines travel inside the document here, not as an argument of their own as in
                // the sales above.
                d.lines = {l};
                app::ScriptEnvironment e;
                e.UserId = u"ADMIN"_s;
                e.IPAddress = u"127.0.0.1"_s;
                e.KodeGD = u"GD"_s;
                return interbranch::saveJualMaklon(conn(), d, kOwn, false, e, false, &drawn);
            }
            case Kind::DamagedGoods: {
                inventory::BarangRusakLine l;
                l.KodeBrg = u"RS1"_s;
                l.KodeGdAsal = u"GD"_s;
                l.Jumlah = 2;
                l.Satuan = u"PCS"_s;
                l.Harga = rp(1000);
                inventory::BarangRusakHeader h;
                h.TglBuangGd = QDate(2025, 3, 14);
                inventory::BarangRusakSettings s;
                // With the journal switched on, the 2 x 1000 written off appear as one journal of
                // 2000 between the accounts named below, both of which prepareBranch() lays.
                s.autojurnal = true;
                s.userName = u"Admin"_s;
                s.akunBeban = u"611"_s;
                s.akunPersediaan = u"113001"_s;
                return inventory::saveBarangRusak(conn(), h, {l}, s, yes, &drawn);
            }
            case Kind::WarehouseTransfer: {
                inventory::PindahGudangLine l;
                l.KodeBrg = u"RS1"_s;
                l.KodeGdAsal = u"GD"_s;
                // The two warehouses differ, so one line moves stock twice in the ledger: 2 out of
                // GD and 2 into GD02, which moved() reports as GD:-2,GD02:2.
                l.KodeGdTujuan = u"GD02"_s;
                l.Jumlah = 2;
                l.Satuan = u"PCS"_s;
                l.HargaAVG = rp(1000);
                l.HargaJual = rp(1000);
                inventory::PindahGudangHeader h;
                h.TglPindahGd = QDate(2025, 3, 14);
                h.KodeGDAsal = u"GD"_s;
                h.KodeGDTujuan = u"GD02"_s;
                return inventory::savePindahGudang(conn(), h, {l}, {false, u"ADMIN"_s}, yes, &drawn);
            }
            case Kind::Issue: {
                production::IssueLine l;
                l.KodeBrg = u"RS1"_s;
                l.KodeGd = u"GD"_s;
                l.NamaBrg = u"Sabun"_s;
                l.Jml = 2;
                l.Satuan = u"PCS"_s;
                l.Harga = l.HargaAvg = rp(1000);
                l.Total = l.TotalAvg = rp(2000);
                production::IssueDocument d;
                d.header.Tglbb = QDate(2025, 3, 14);
                d.header.Nilai = rp(2000);
                // One of the accounts laid by prepareBranch() for 2025; the issue's journal of
                // 2000 is expected in moved().
                d.header.KodeBeban = u"513001"_s;
                d.lines = {l};
                return production::saveIssue(conn(), d, {}, yes, &drawn);
            }
            case Kind::Result: {
                production::ResultLine l;
                l.KodeProduk = u"RS2"_s;
                l.KodeBrg = u"RS1"_s;
                l.NamaBrg = u"Sabun"_s;
                l.Satuan = u"PCS"_s;
                // The component is taken from GD02, not from GD where the opening stock lies, so
                // the expected movement is GD02:-2. The product RS2 does not show there, because
                // moved() looks at RS1 alone.
                l.KodeGd = u"GD02"_s;
                l.Harga = rp(1000);
                l.Jml = 2;
                production::ProductionResult r;
                r.header.TglProduksi = QDate(2025, 3, 14);
                r.header.KodeProduk = u"RS2"_s;
                r.header.NamaProduk = u"Sabun Paket"_s;
                r.header.JmlProduksi = 1;
                r.addLine(l);
                // Runs after the line is added and before the save, so that the figures derived
                // from the lines include it.
                r.recompute();
                return production::saveResult(conn(), r, {false, true, u"GD02"_s}, yes, &drawn);
            }
            case Kind::OfficeInventory: {
                assets::InventarisLine l;
                l.KodeBrg = u"INV1"_s;
                l.NamaBrg = u"Meja"_s;
                l.Satuan = u"UNIT"_s;
                l.Jml = 2;
                l.Harga = 1000;
                l.priceTyped = true;
                assets::InventarisHeader h;
                h.TglTransaksi = QDate(2025, 3, 14);
                h.Divisi = u"UMUM"_s;
                h.TipeBarang = u"BARANG"_s;
                return assets::saveInventaris(conn(), h, {l}, {assets::kMasuk, false}, &drawn);
            }
            case Kind::CashDeskReturn: {
                pos::ReturnHeader h;
                h.TransRetJ = u"RR"_s;
                h.TglRetJ = QDate(2025, 3, 14);
                h.TransJual = u"JR"_s;
                // The return refers to the sale that storeSaleFor() stored, and m_returned holds
                // that sale's lines; without that call first there would be no sale to return.
                h.NoJual = m_sale;
                h.Valas = u"IDR"_s;
                h.ExRate = rp(1);
                pos::ReturnSettings s;
                s.userName = u"Admin"_s;
                return pos::saveReturn(conn(), h, m_returned, s, yes, &drawn);
            }
            case Kind::KitReturn: {
                // A copy, so that the member stays as storeSaleFor() took it from the sale and the
                // second save starts from the same lines.
                kits::KitReturn r = m_kitReturn;
                r.header.TransRetJ = u"RK"_s;
                r.header.TglRetJ = QDate(2025, 3, 14);
                kits::ReturnSettings s;
                s.userName = u"Admin"_s;
                return kits::saveKitReturn(conn(), r, s, yes, &drawn);
            }
            case Kind::Purchase: {
                // This store takes its header and lines as rows of named values, so a misspelt
                // field name is not caught by the compiler.
                const purchasing::Row h{{u"TglBeli"_s, QDate(2025, 3, 14)}, {u"KodeSupp"_s, u"SP1"_s},
                                        {u"NamaSupp"_s, u"PT Pemasok"_s}, {u"NoSJ"_s, u"SJ-1"_s},
                                        {u"TglJT"_s, QDate(2025, 3, 14)}};
                // 2 pieces at 1000 with no discount make 2000, which moved() expects both as the
                // purchase's Nilai and as its Sisa, next to one journal of 2000.
                const purchasing::Row l{{u"KodeBrg"_s, u"RS1"_s}, {u"KodeGd"_s, u"GD"_s}, {u"NamaBrg"_s, u"Sabun"_s},
                                        {u"Jml"_s, 2.0}, {u"Konv"_s, 1.0}, {u"Satuan"_s, u"PCS"_s},
                                        {u"Harga"_s, 1000.0}, {u"Disc"_s, 0.0}};
                purchasing::ScriptOptions o;
                o.pickerDate = QDate(2025, 3, 14);
                return purchasing::savePurchase(conn(), h, {l}, u"BL"_s, o, nullptr, &drawn);
            }
            case Kind::Correction: {
                // The form asks first whether the save before stored it.
                if (auto before = inventory::koreksiSavedBefore(conn(), drawn))
                    return *before;
                // Only reached when the question above found no earlier document: on the first F9,
                // or on the second when the COMMIT never took effect.
                inventory::KoreksiHeader h;
                h.TglKoreksi = QDate(2025, 3, 14);
                h.KodePerk = u"311001"_s;
                h.KodeGDKoreksi = u"GD"_s;
                h.JenisKoreksi = u"Kurang"_s;
                inventory::KoreksiLine l;
                l.KodeBrg = u"RS1"_s;
                l.NamaBrg = u"Sabun"_s;
                // The three quantities must agree with each other and with the opening stock: 100
                // before, 2 missing, 98 after.
                l.JmlSebelum = 100;
                l.SelisihKurang = 2;
                l.JmlSesudah = 98;
                l.Harga = rp(1000);
                std::vector<inventory::KoreksiLine> lines{l};
                app::ScriptEnvironment e;
                e.UserId = u"ADMIN"_s;
                e.KodeGD = u"GD"_s;
                // A db::Error leaves through the catch below, so the result after this call is
                // built only when the save went through.
                inventory::saveKoreksi(conn(), e, h, lines, false, &drawn);
                // The save reports the number by writing it into the header, so it is read from h
                // only now. This path answers for a document stored just now; one stored earlier
                // has already been returned by the question at the top of the case.
                return app::DocumentSaveResult::saved(h.NoKoreksi, true);
            }
            case Kind::PurchaseOrder: {
                purchasing::PurchaseOrderLine l;
                l.KodeBrg = u"RS1"_s;
                l.NamaBrg = u"Sabun"_s;
                l.Jml = 2;
                l.Satuan = u"PCS"_s;
                l.Harga = rp(1000);
                purchasing::PurchaseOrder o;
                o.TglPO = QDate(2025, 3, 14);
                o.KodeSupp = u"SP1"_s;
                o.lines = {l};
                app::ScriptEnvironment e;
                e.UserId = u"ADMIN"_s;
                // The order moves neither stock nor journal in this test's expectations; moved()
                // returns nothing for it, and stored() is what proves it was kept once.
                return purchasing::savePurchaseOrder(conn(), o, {}, e, {}, {}, &drawn);
            }
            case Kind::SalesOrder: {
                wholesale::SalesOrderLine l;
                l.KodeBrg = u"RS1"_s;
                l.Jml = 2;
                l.Harga = 1000;
                l.Satuan = u"PCS"_s;
                wholesale::SalesOrderHeader h;
                h.TglPo = QDate(2025, 3, 14);
                h.KodeCust = u"C1"_s;
                h.Valas = u"IDR"_s;
                // This store is handed no connection, unlike the others. The case tests something
                // only as long as the store commits over the connection the link stands on.
                return wholesale::SalesOrderStore::saveAsked(h, {l}, u"SO"_s, false, yes, &drawn);
            }
            case Kind::KitOrder: {
                kits::KitSaleLine l;
                l.KodeBrg = u"RS1"_s;
                l.NamaBrg = u"Sabun"_s;
                l.Satuan = u"PCS"_s;
                l.KodeGd = u"GD"_s;
                l.Jml = 2;
                l.Harga = rp(1000);
                kits::KitSalesOrder o;
                o.header.TglPo = QDate(2025, 3, 14);
                o.header.KodeCust = u"C1"_s;
                o.header.Valas = u"IDR"_s;
                // The order wraps a kit of the same type of lines as the kit sale; customer and
                // date belong to the order's header, the kit's code to the kit inside it.
                o.kit.header.KodeRakitan = u"SET"_s;
                o.kit.addLine(l);
                return kits::saveKitOrder(conn(), o, false, u"SR"_s, yes, &drawn);
            }
            case Kind::KitPayment: {
                kits::KitPaymentInvoice i;
                i.TransJual = u"KR"_s;
                // The sale left open by storeSaleFor(). The payment covers its whole 2000 with one
                // means of payment of the same amount, so the sale's Sisa is expected to fall to
                // 0.
                i.NoJual = m_sale;
                i.Nilai = rp(2000);
                kits::KitPaymentMeans m;
                m.KodeByr = u"TUNAI"_s;
                m.Nilai = rp(2000);
                kits::KitPayment p;
                p.TglBayarJ = QDate(2025, 3, 14);
                p.KodeCust = u"C1"_s;
                p.NamaCust = u"TOKO MAJU"_s;
                p.invoices = {i};
                p.means = {m};
                kits::KitPaymentSettings s;
                s.transCode = u"YK"_s;
                s.userName = u"Admin"_s;
                return kits::saveKitPayment(conn(), p, s, yes, &drawn);
            }
            case Kind::TollReceipt: {
                // A copy of the receipt taken from the unit's dispatch, so that both saves start
                // from the same one; only the date is added here.
                interbranch::BeliMaklon r = m_tollReceipt;
                r.TglBeliMaklon = QDate(2025, 3, 14);
                app::ScriptEnvironment e;
                e.UserId = u"ADMIN"_s;
                e.IPAddress = u"127.0.0.1"_s;
                e.KodeGD = u"GD"_s;
                return interbranch::saveBeliMaklon(conn(), r, false, e, &drawn);
            }
            }
        } catch (const db::Error &e) {
            // Some outcomes come back as a result and others as an exception. Turning the
            // exception into a refusal with its message lets the test check the lost save in one
            // way for every kind.
            return app::DocumentSaveResult::refused(e.message());
        }
        // Each case above returns, so this serves only a value outside the enumeration.
        return {};
    }

    // The documents of `kind` stored, and their lines.
    QString stored(Kind kind)
    {
        // The answer is a text "documents/lines": 1/1 for one document with its one line, 0/0 for
        // none. A header without its line would give 1/0 and a second document 2/2, so a
        // half-stored save shows as well as a doubled one.
        const QString s = testsupport::sharedDatabase();
        // The branch's own documents: their table and their lines' table.
        const auto count = [this](const char *documents, const char *lines) {
            // These tables are counted whole, without a condition, which relies on prepareBranch()
            // having emptied them. The sale stored for a return or a kit payment does not disturb
            // the count, as it lies in other tables.
            return value(u"SELECT CONCAT((SELECT COUNT(*) FROM %1), '/', (SELECT COUNT(*) FROM %2))"_s.arg(
                QLatin1StringView(documents), QLatin1StringView(lines)));
        };
        switch (kind) {
        case Kind::CashDesk:
        case Kind::Checkout: return count("tr_jualr_m", "tr_jualr_d");
        case Kind::KitSale: return count("tr_jualrakitan_m", "tr_jualrakitan_d");
        case Kind::BranchTransfer:
            // Other branches have documents in the same shared tables, so both counts are limited
            // to those RS-A sent.
            return value(u"SELECT CONCAT((SELECT COUNT(*) FROM `%1`.tr_mutasicabang_m WHERE CabangAsal = 'RS-A'), '/',"
                         u" (SELECT COUNT(*) FROM `%1`.tr_mutasicabang_d d JOIN `%1`.tr_mutasicabang_m m"
                         u" ON m.NoMutasi = d.NoMutasi WHERE m.CabangAsal = 'RS-A'))"_s.arg(s));
        case Kind::TollDispatch:
            // A line counts only if it carries the UID of its header, so lines stored without that
            // tie would show as 1/0.
            return value(u"SELECT CONCAT((SELECT COUNT(*) FROM `%1`.tr_jualmaklon_m WHERE CabangAsal = 'RS-A'), '/',"
                         u" (SELECT COUNT(*) FROM `%1`.tr_jualmaklon_d d JOIN `%1`.tr_jualmaklon_m m"
                         u" ON m.UID = d.UID WHERE m.CabangAsal = 'RS-A'))"_s.arg(s));
        case Kind::DamagedGoods: return count("tr_buanggd_m", "tr_buanggd_d");
        case Kind::WarehouseTransfer: return count("tr_pindahgd_m", "tr_pindahgd_d");
        case Kind::Issue: return count("tr_bbKeluar_m", "tr_bbKeluar_d");
        case Kind::Result: return count("tr_hasilproduksi_m", "tr_hasilproduksi_d");
        case Kind::OfficeInventory: return count("tr_inventaris_m", "tr_inventaris_d");
        case Kind::CashDeskReturn: return count("tr_retjualr_m", "tr_retjualr_d");
        case Kind::KitReturn: return count("tr_retjualrakitan_m", "tr_retjualrakitan_d");
        case Kind::Purchase: return count("tr_beli_m", "tr_beli_d");
        case Kind::Correction: return count("tr_koreksistc_m", "tr_koreksistc_d");
        case Kind::PurchaseOrder: return count("tr_pobeli_m", "tr_pobeli_d");
        case Kind::SalesOrder: return count("tr_pojual_m", "tr_pojual_d");
        case Kind::KitOrder: return count("tr_pojualrakitan_m", "tr_pojualrakitan_d");
        // The second figure comes from tr_scrbayarjualrakitan, not from tr_bayarjualrakitan_d;
        // prepareBranch() empties both.
        case Kind::KitPayment: return count("tr_bayarjualrakitan_m", "tr_scrbayarjualrakitan");
        case Kind::TollReceipt:
            // A receipt belongs to the branch the goods go to, so the filter is on CabangTujuan
            // here and not on CabangAsal as for the dispatch.
            return value(u"SELECT CONCAT((SELECT COUNT(*) FROM `%1`.tr_belimaklon_m WHERE CabangTujuan = 'RS-A'), '/',"
                         u" (SELECT COUNT(*) FROM `%1`.tr_belimaklon_d d JOIN `%1`.tr_belimaklon_m m"
                         u" ON m.NoBeliMaklon = d.NoBeliMaklon WHERE m.CabangTujuan = 'RS-A'))"_s.arg(s));
        }
        return {};
    }

    // The stock the document `number` moved, by warehouse in the stock
    // ledger, and the journals of the branch with their sum.
    QString moved(Kind kind, const QString &number)
    {
        // Ledger rows are listed one by one instead of being summed, so a movement booked twice
        // under one number reads GD:-2,GD:-2 and not a single figure. The order by warehouse, then
        // ID, keeps the text the same from run to run.
        const QString stock = value(u"SELECT GROUP_CONCAT(CONCAT(KodeGD, ':', ROUND(Debet - Kredit)) ORDER BY KodeGD, ID)"
                                    u" FROM tr_kartustock_new WHERE KodeBrg = 'RS1' AND NoTrans = :no"_s,
                                    {{u"no"_s, number}});
        // Counts the journals of the whole branch, not only those of `number`, so a second journal
        // under another number is noticed too: 1 2000 would become 2 4000. IFNULL is needed
        // because SUM over no rows is NULL, and CONCAT with a NULL gives NULL.
        const QString journal = value(u"SELECT CONCAT((SELECT COUNT(*) FROM tjurnal_m), ' ',"
                                      u" (SELECT IFNULL(ROUND(SUM(Debet)), 0) FROM tjurnal_d))"_s);
        switch (kind) {
        case Kind::DamagedGoods: return stock + u" | "_s + journal;
        case Kind::WarehouseTransfer: return stock;
        case Kind::Issue: return stock + u" | "_s + journal;
        case Kind::Result: return stock;
        case Kind::OfficeInventory:
            // This receipt is for INV1, which the RS1 ledger query cannot show, so the document's
            // own lines are read: item, quantity and SisaFifo, as in INV1:2:2.
            return value(u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', ROUND(Jml), ':', ROUND(SisaFifo)))"
                         u" FROM tr_inventaris_d WHERE NoTransaksi = :no"_s,
                         {{u"no"_s, number}});
        case Kind::CashDeskReturn:
        case Kind::KitReturn: return stock;
        case Kind::Purchase:
            // No condition is needed because the table was emptied beforehand and stored() expects
            // a single purchase in it. The figures 2000 2000 say that the whole value is still
            // open.
            return stock + u" | "_s + journal + u" | "_s
                   + value(u"SELECT CONCAT(ROUND(Nilai), ' ', ROUND(Sisa)) FROM tr_beli_m"_s);
        case Kind::Correction:
        case Kind::TollReceipt: return stock + u" | "_s + journal;
        case Kind::KitPayment:
            // What a payment changes is the sale it settles, so the sale's number is used here and
            // not the payment's: 2000 open less 2000 paid leaves 0.
            return value(u"SELECT ROUND(Sisa) FROM tr_jualrakitan_m WHERE NoJual = :no"_s, {{u"no"_s, m_sale}});
        // For the other kinds the expected text is empty as well, so only stored() and the number
        // vouch for them.
        default: return {};
        }
    }

    // The sale a return is made of, stored through its own save as the
    // cash desk and the kit sale store it, and the return's lines as its
    // form takes them from the sale (they stay on the screen for F9 again);
    // the unit's goods sent back, taken as a receipt as its form takes them.
    void storeSaleFor(Kind kind)
    {
        // The toll receipt needs goods sent back by the unit instead of a sale. sendBack() gives
        // the number of that dispatch, and the receipt is then built from it for RS-A, as the form
        // would do.
        if (kind == Kind::TollReceipt) {
            const QString back = interbranch::MaklonUnit(conn()).sendBack(
                kOwn, u"PO-1"_s, QDate(2025, 3, 14),
                {{u"RS2"_s, u"Sabun Paket"_s, u"RS1"_s, u"Sabun"_s, rp(1000), rp(500), 2, u"PCS"_s}});
            const auto receipt = interbranch::receiptFromDispatch(conn(), back, kOwn);
            // The ASSERT_ macros return from the function they stand in, which is why this helper
            // returns void. They end the helper only, not the test that called it.
            ASSERT_TRUE(receipt);
            m_tollReceipt = *receipt;
            return;
        }
        // The remaining kinds stand on the data from prepareBranch() alone and need no earlier
        // document.
        if (kind != Kind::CashDeskReturn && kind != Kind::KitReturn && kind != Kind::KitPayment)
            return;
        // The sale has an identity of its own. Sharing the one of the tested entry would make that
        // entry look like a save already begun.
        app::DrawnNumber drawn;
        // Set only around this one save and cleared right after it, so that a later kit sale is
        // again paid in full.
        m_onCredit = kind == Kind::KitPayment;
        const app::DocumentSaveResult sale = save(kind == Kind::CashDeskReturn ? Kind::CashDesk : Kind::KitSale, drawn);
        m_onCredit = false;
        ASSERT_EQ(sale.outcome, app::DocumentSaveResult::Saved) << sale.message.toStdString();
        m_sale = sale.number;
        if (kind == Kind::CashDeskReturn) {
            // JR is the code the cash-desk sale was saved under in save(); the lines are found by
            // code and number together.
            m_returned = pos::saleLinesToReturn(conn(), u"JR"_s, m_sale);
        } else if (kind == Kind::KitReturn) {
            ASSERT_TRUE(kits::returnOfSale(conn(), u"KR"_s, m_sale, 0, m_kitReturn));
        }
    }

    // Stands on conn() from SetUp() to TearDown(). atNextCommit() prepares the loss of the coming
    // COMMIT, and pass() opens the link again.
    std::unique_ptr<testsupport::LostCommit> link;
    // The number of the sale stored for the current round, cash-desk or kit. It is left from the
    // round before until storeSaleFor() sets it, so only the kinds that call sets it for may read
    // it.
    QString m_sale;
    bool m_onCredit = false;
    // The lines and documents from here on are filled once per round and read by both saves, in
    // place of a form's screen that keeps its entry after a failed save.
    std::vector<pos::ReturnLine> m_returned;
    kits::KitReturn m_kitReturn;
    interbranch::BeliMaklon m_tollReceipt;
};

// Calls the stores directly, for each kind and for both fates of the lost COMMIT. The first save
// must end in doubt and keep its number; the second must settle that doubt without a second
// document, stock movement or journal.
TEST_F(RetriedSaveTest, F9AgainAfterALostCommitStoresOneDocument)
{
    // The list is kept by hand, as an enumeration cannot be walked; a kind missing here is not
    // tested, and nothing else would tell.
    for (const Kind kind : {Kind::CashDesk, Kind::Checkout, Kind::KitSale, Kind::BranchTransfer, Kind::TollDispatch,
                            Kind::DamagedGoods, Kind::WarehouseTransfer, Kind::Issue, Kind::Result,
                            Kind::OfficeInventory, Kind::CashDeskReturn, Kind::KitReturn, Kind::Purchase,
                            Kind::Correction, Kind::PurchaseOrder, Kind::SalesOrder, Kind::KitOrder,
                            Kind::KitPayment, Kind::TollReceipt}) {
        // Both cases look the same to the user, since no answer arrives. With true the server
        // carried out the COMMIT and only its answer was lost; with false the document was never
        // stored.
        for (const bool storedFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << nameOf(kind) << (storedFirst ? ", stored" : ", not stored")
                                            << " before the link went");
            // Fresh data for each round, and before storeSaleFor(), whose sale would otherwise be
            // wiped out again.
            layOutBranch();
            storeSaleFor(kind);
            app::DrawnNumber drawn; // the form's, for the entry on its screen
            // Prepared only after storeSaleFor(), since it applies to the next COMMIT and would
            // otherwise hit the sale instead of the tested document.
            link->atNextCommit(storedFirst);
            const app::DocumentSaveResult lost = save(kind, drawn);
            // The save may claim success in neither case, not even when the document is in fact
            // stored, because it cannot know. The Indonesian words looked for below say that the
            // outcome cannot be confirmed yet.
            EXPECT_NE(lost.outcome, app::DocumentSaveResult::Saved);
            EXPECT_TRUE(lost.message.contains(u"belum dapat dipastikan"_s)) << lost.message.toStdString();
            // Checks the setup itself: the document is there or not exactly as the round intends,
            // before the second save has a chance to change it.
            EXPECT_EQ(stored(kind), storedFirst ? u"1/1"_s : u"0/0"_s);
            // Kept aside now, because a successful save empties `drawn`, as the end of the round
            // checks. It must be there even though the outcome is unknown, since the second save
            // looks for the document by it.
            const QString number = drawn.number();
            EXPECT_FALSE(number.isEmpty());

            // The link is back; the entries are still on the screen.
            link->pass();
            const app::DocumentSaveResult again = save(kind, drawn);
            // An ASSERT, as the checks after it make no sense without a stored document; it ends
            // the whole test, including the kinds still to come.
            ASSERT_EQ(again.outcome, app::DocumentSaveResult::Saved) << again.message.toStdString();
            EXPECT_EQ(again.number, number);
            // Tells the two ways to success apart: true when the second save found the document,
            // false when it had to store it now.
            EXPECT_EQ(again.storedBefore, storedFirst);
            if (storedFirst) {
                // The user must learn that nothing was stored this time. The words say that the
                // document was already stored and is not stored twice, and its number must be
                // named with them.
                EXPECT_TRUE(again.message.contains(number) && again.message.contains(u"sudah tersimpan"_s)
                            && again.message.contains(u"tidak disimpan dua kali"_s))
                    << again.message.toStdString();
            }
            EXPECT_EQ(stored(kind), u"1/1"_s);
            // One entry per kind, in the order of the enumeration; empty where moved() reports
            // nothing. For damaged goods, at index 5, GD:-2 | 1 2000 means 2 pieces out of GD and
            // one journal of 2 x 1000. For the toll receipt 3000 is 2 x (1000 + 500), the two
            // amounts storeSaleFor() sends back. The returns and the purchase bring stock in, so
            // theirs is positive.
            const QString once[] = {{}, {}, {}, {}, {}, u"GD:-2 | 1 2000"_s, u"GD:-2,GD02:2"_s, u"GD:-2 | 1 2000"_s,
                                    u"GD02:-2"_s, u"INV1:2:2"_s, u"GD:2"_s, u"GD:2"_s, u"GD:2 | 1 2000 | 2000 2000"_s,
                                    u"GD:-2 | 1 2000"_s, {}, {}, {}, u"0"_s, u"GD:2 | 1 3000"_s};
            // Catches a kind added without its entry, but not two entries in the wrong order.
            static_assert(std::size(once) == size_t(Kind::TollReceipt) + 1);
            EXPECT_EQ(moved(kind, number), once[int(kind)]);
            // The entry's identity goes with its document: the next entry is another.
            EXPECT_TRUE(drawn.isEmpty());
        }
    }
}

// The same through the forms, as their users drive them: an item picked
// with F4, a quantity in the grid, F9 answered; the COMMIT's answer lost,
// F9 again once the link is back. The document is told stored before,
// stored once, and the form is ready for the next one.
TEST_F(RetriedSaveTest, TheFormsF9AgainAfterALostCommitTellsTheDocumentStoredBefore)
{
    // These fields tell the forms that a new document is to be made, so they are set before a form
    // is opened.
    fields().StatusForm = u"Buat"_s;
    fields().StatusMutasiGudang = u"Buat"_s;
    fields().StatusKoreksi = u"BuatKoreksiStock"_s;
    fields().autojurnal = u"Y"_s;
    // The answer has to be arranged before F4 is pressed, because the list opens as a dialog and
    // the key press does not come back until it is closed. The cast to a reference throws if
    // another dialog appears, so a wrong window cannot pass as the item list.
    const auto pickItem = [this] {
        answerDialog([](QDialog &d) {
            dynamic_cast<masterdata::TFlistBarang &>(d).GridlistDblClick();
            return int(QDialog::Accepted);
        });
        press(Qt::Key_F4);
    };
    // Writes 2 into the first row through the grid's model, so the form's own handling of an
    // edited cell takes part. A row must exist already, so the item is picked first.
    const auto typeQuantity = [](ui::DbGrid *grid, const QString &field) {
        ui::DatasetModel *model = grid->model();
        EXPECT_TRUE(model->setData(model->index(0, model->columnOf(field)), 2));
    };
    // The form a case opened, and the lines on its screen.
    struct Entered {
        // Neither pointer owns anything. `lines` points into the form, so it may be used only
        // until the form is closed.
        QWidget *form;
        db::MemTable *lines;
    };
    // One row per form. The lambdas capture the helpers above by reference, which is fine as they
    // run only inside this test.
    const struct {
        Kind kind;
        QString document;                   // as the message names it, before its number
        std::function<Entered()> enter;     // opens the form and enters the document
        bool printAsked;                    // "Cetak ...?" after a save
    } cases[] = {
        {Kind::DamagedGoods, u"No Barang Rusak : "_s,
         [&]() -> Entered {
             auto &f = open<inventory::TFBarangRusak>();
             pickItem();
             typeQuantity(f.GridDetil, u"Jumlah"_s);
             return {&f, &f.dmdDetil};
         },
         false},
        {Kind::WarehouseTransfer, u"Mutasi gudang no. "_s,
         [&]() -> Entered {
             auto &f = open<inventory::TFPindahGudang2>();
             // Must differ from GD, the user's own warehouse set in SetUp(), for the transfer to
             // have somewhere to go.
             f.cbGudangTujuan->setCurrentKey(u"GD02"_s);
             pickItem();
             typeQuantity(f.GridDetil, u"Jumlah"_s);
             return {&f, &f.dmdDetil};
         },
         true},
        {Kind::Correction, u"Koreksi Stock No : "_s,
         [&]() -> Entered {
             auto &f = open<inventory::TFKoreksiStock>();
             // The kind of correction fits the column filled in below: a shortage, entered as
             // SelisihKurang.
             f.cbJenis->setCurrentText(u"Kurang"_s);
             pickItem();
             typeQuantity(f.GridDetil, u"SelisihKurang"_s);
             // The key must be one of the accounts laid by prepareBranch(), here the one that
             // save() uses for the same document.
             f.cbKodePerk->setCurrentKey(u"311001"_s);
             return {&f, &f.dmdDetil};
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(nameOf(c.kind));
        layOutBranch();
        // The messages are counted at the end of each case, so those of the form before must be
        // gone.
        clearMessages();
        const Entered entered = c.enter();
        answerYes(); // "Simpan Data Baru ..?"
        // The first function runs while the entry is still on the screen: the COMMIT has taken
        // effect, yet the form must not have cleared its lines. The second arranges the answer for
        // a question that only follows a successful save.
        f9AgainAfterALostCommit(
            *link,
            [&] {
                EXPECT_EQ(stored(c.kind), u"1/1"_s);
                EXPECT_FALSE(entered.lines->isEmpty());
            },
            [&] {
                // Only the warehouse transfer asks whether to print; an answer arranged for a
                // question that never comes would be left over.
                if (c.printAsked)
                    answerNo();
            });
        EXPECT_EQ(stored(c.kind), u"1/1"_s);
        // Exactly one information message may appear over both presses of F9, so the lost save
        // must not have announced a success as well.
        const QStringList told = messageTexts(ui::MessageKind::Information);
        ASSERT_EQ(told.size(), 1) << messageTexts().join(u" / "_s).toStdString();
        // Compared at both ends only: the form's own wording at the start and the shared sentence
        // at the end. The number in between is drawn during the save and is not known to the test.
        EXPECT_TRUE(told.first().startsWith(c.document)
                    && told.first().endsWith(testsupport::storedBeforeMessage(QString())))
            << told.first().toStdString();
        EXPECT_TRUE(messageTexts(ui::MessageKind::Error).isEmpty()) << messageTexts().join(u" / "_s).toStdString();
        // The counterpart to the check between the two saves: once the document is known to be
        // stored, the form lets go of its lines, so another F9 cannot send them again.
        EXPECT_TRUE(entered.lines->isEmpty());
        // Closed, and given time to finish, before the next case lays the branch out anew under
        // it.
        entered.form->close();
        settle();
    }
}

} // namespace
