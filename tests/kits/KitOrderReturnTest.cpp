// Kit sales orders and kit returns against the server: the order's lines and
// delivered counts, the return's limits under concurrent saves, the sale's
// returned quantities, the return's Sisa and journal, the posting period,
// posted journals, the lists, and both forms driven by their keys.

#include "kits/KitOrderStore.h"
#include "kits/KitReturnStore.h"
#include "kits/ListReturJualRakitan.h"
#include "kits/ListSalesOrderRakitan.h"
#include "kits/TransReturJualRakitan.h"
#include "kits/TransSalesOrderRakitan.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "output/DocumentPrinter.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Values.h"
#include "platform/ui/DbGrid.h"

#include "support/FaultProxy.h"
#include "support/Journal.h"
#include "support/KitDocuments.h"
#include "support/MasterFormTest.h"
#include "support/Money.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace kits;
using testsupport::rp;

namespace {

using SaveResult = app::DocumentSaveResult;
using DeleteResult = app::DocumentDeleteResult;

bool yes(const QString &)
{
    return true;
}

class KitOrderReturnTest : public testsupport::MasterFormTest {
protected:
    KitOrderReturnTest() : MasterFormTest(u"kitorders"_s) {}

    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tr_retjualrakitan_m; DELETE FROM tr_retjualrakitan_d; DELETE FROM tr_jualrakitan_m;"
            u"DELETE FROM tr_jualrakitan_d; DELETE FROM tr_scrbayarjualrakitan; DELETE FROM tr_pojualrakitan_d;"
            u"DELETE FROM tr_pojualrakitan_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
            u"DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg; DELETE FROM tm_barang; DELETE FROM tm_customer;"
            u"DELETE FROM mperkiraan WHERE Tahun = 2025; DELETE FROM tb_nomor; DELETE FROM mkonfigurasi;"
            u"DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'Trans Jual Rakitan', 'Trans SO Rakitan',"
            u" 'Trans Retur Jual Rkt', 'Sales Order Rakitan', 'Valas');"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar) VALUES ('Valas', '01', 1, 'IDR'),"
            u" ('Valas', '02', 15500, 'USD');"
            u"INSERT INTO mkonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 6);"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'MasterCustomer', '112'),"
            u" ('AutoJurnal', 'Hpp', '511001'), ('AutoJurnal', 'Kas', '111001'),"
            u" ('AutoJurnal', 'PendapatanDiskon', '412001'), ('AutoJurnal', 'PersediaanBarang', '113001'),"
            u" ('AutoJurnal', 'PendapatanPenjualan', '411001'), ('AutoJurnal', 'PendapatanLain', '411002'),"
            u" ('AutoJurnal', 'PPNKeluaran', '213001'),"
            u" ('Trans Jual Rakitan', '1', 'KR'), ('Trans SO Rakitan', '1', 'SR'), ('Trans Retur Jual Rkt', '1', 'RR'),"
            u" ('Sales Order Rakitan', 'ModeCetak', 'lihat');"
            u"DELETE FROM tm_setupall WHERE Groups = 'Set Cetak SalesOrder';"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum) VALUES ('Set Cetak SalesOrder', 'MaxBaris', 33),"
            u" ('Set Cetak SalesOrder', 'MaxBarisRakitan', 33);"
            u"INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, Aktif) VALUES"
            u" ('C001', 'TOKO MAJU', 'Jl. Mawar 1', 'Bandung', 'Y');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, DefaultGdJual, HargaAvg, JenisBrg, HargaGrosir) VALUES"
            u" ('RODA', 'Roda', 'PCS', 'GD1', 30000, 'Inventory', 55000),"
            u" ('RANGKA', 'Rangka', 'PCS', 'GD1', 200000, 'Inventory', 320000),"
            u" ('RAKIT', 'Ongkos Rakit', 'JASA', 'GD1', 0, 'Service', 25000);"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('RODA', 'Roda', 'GD1', 'PCS', 1, 100, 30000), ('RANGKA', 'Rangka', 'GD1', 'PCS', 1, 20, 200000),"
            u" ('RAKIT', 'Ongkos Rakit', 'GD1', 'JASA', 1, 100, 0);"
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK) VALUES"
            u" (2025, '111001', 'Kas', 'True', 2, 'D'), (2025, '112', 'Piutang Dagang', 'False', 1, 'D'),"
            u" (2025, '113001', 'Persediaan', 'True', 2, 'D'), (2025, '213001', 'PPN Keluaran', 'True', 2, 'K'),"
            u" (2025, '411001', 'Penjualan', 'True', 2, 'K'), (2025, '411002', 'Pendapatan Lain', 'True', 2, 'K'),"
            u" (2025, '412001', 'Diskon', 'True', 2, 'D'), (2025, '511001', 'Hpp', 'True', 2, 'D');"
            u"DELETE FROM tm_gudang; INSERT INTO tm_gudang (KodeGd, NamaGd) VALUES ('GD1', 'Gudang Satu');"
            u"DELETE FROM tm_rakitan_d; DELETE FROM tm_rakitan_m;"
            u"INSERT INTO tm_rakitan_m (KodeRakitan, NamaRakitan, Aktif) VALUES ('SEPEDA', 'Sepeda Anak', 'Y');"
            u"INSERT INTO tm_rakitan_d (KodeRakitan, ItemRakitan, KodeBrg, NamaBrg, Jml, Satuan, Harga, Disc) VALUES"
            u" ('SEPEDA', 1, 'RODA', 'Roda', 2, 'PCS', 50000, 0),"
            u" ('SEPEDA', 2, 'RANGKA', 'Rangka', 1, 'PCS', 300000, 0),"
            u" ('SEPEDA', 3, 'RAKIT', 'Ongkos Rakit', 1, 'JASA', 25000, 0);"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserName = u"Admin"_s;
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
        fields().TglKerja = QDate(2025, 3, 14);
    }

    db::Connection &conn() { return dm().dbMydac; }
    QString autocommit() { return testsupport::scalar(conn(), u"SELECT @@autocommit"_s); }

    static JournalAccounts accounts()
    {
        return {u"511001"_s, u"111001"_s, u"412001"_s, u"113001"_s, u"411001"_s, u"411002"_s, u"213001"_s};
    }

    // The recipe's lines for `kits` kits.
    KitSale kit(int kits)
    {
        QString nama;
        KitSale k;
        k.header.JmlRakitan = kits;
        k.expandRecipe(u"SEPEDA"_s, u"Sepeda Anak"_s, readRecipe(conn(), u"SEPEDA"_s, nama), {}, {});
        return k;
    }

    KitSalesOrder order(int kits)
    {
        KitSalesOrder o;
        o.header.TglPo = QDate(2025, 3, 14);
        o.header.KodeCust = u"C001"_s;
        o.kit = kit(kits);
        return o;
    }

    // A stored kit sale of `kits` kits for C001, `paid` of it in cash, drawn
    // from order `noPo` when given.
    QString sale(int kits, double paid = 0, double discRp = 0, double tambahan = 0, double ppn = 0,
                 const QString &noPo = {})
    {
        KitSale s;
        if (noPo.isEmpty()) {
            s = kit(kits);
        } else {
            KitOrder o;
            EXPECT_TRUE(readKitOrder(conn(), noPo, 0, o));
            s.expandOrder(o, {}, {});
            s.setKitCount(kits);
        }
        s.header.TransJual = u"KR"_s;
        s.header.TglJual = QDate(2025, 3, 14);
        s.header.TglJt = s.header.TglJual;
        s.header.KodeCust = u"C001"_s;
        s.header.NamaCust = u"TOKO MAJU"_s;
        s.setHeaderAmounts(rp(discRp), rp(tambahan), ppn);
        s.setPayments(rp(paid), {}, {});
        SaveSettings st;
        st.autojurnal = false;
        st.accounts = accounts();
        return testsupport::savedKitSale(conn(), s, st);
    }

    static ReturnSettings returnSettings(bool edit = false, bool autojurnal = true)
    {
        ReturnSettings s;
        s.editMode = edit;
        s.autojurnal = autojurnal;
        s.userName = u"Admin"_s;
        s.accounts = accounts();
        return s;
    }

    // A new return of `kits` kits of the sale.
    KitReturn returnOf(const QString &noJual, int kits, int itemJual = 0)
    {
        KitReturn r;
        r.header.TransRetJ = u"RR"_s;
        r.header.TglRetJ = QDate(2025, 3, 14);
        EXPECT_TRUE(returnOfSale(conn(), u"KR"_s, noJual, itemJual, r));
        if (kits > 0) {
            EXPECT_TRUE(r.setKitCount(kits, true));
        }
        return r;
    }

    SaveResult saveReturn(KitReturn &r, bool edit = false, bool autojurnal = true)
    {
        return saveKitReturn(conn(), r, returnSettings(edit, autojurnal), yes);
    }

    QString journalOf(const QString &number)
    {
        const auto found = testsupport::journals(*branch, u"m.Sandi_Trans_Id='RR' AND m.Nobukti_Rtl=:no"_s,
                                                 {{u"no"_s, number}});
        if (found.empty())
            return u"<none>"_s;
        return found.front().rows(u"{account} {side} {amount}"_s, u"; "_s) + u" | "_s + found.front().balance();
    }

    // Each sale line's returned quantity and the sale's returned kits.
    QString returned(const QString &noJual)
    {
        return value(u"SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', IFNULL(Diretur, 0)) ORDER BY ItemJual)"
                     u" FROM tr_jualrakitan_d WHERE NoJual='%1'), ' | ',"
                     u" (SELECT ReturRakitan FROM tr_jualrakitan_m WHERE NoJual='%1'))"_s.arg(noJual));
    }
};

QString quantities(const KitSale &k)
{
    QStringList q;
    for (const KitSaleLine &l : k.lines())
        q << QString::number(l.Jml);
    return q.join(u',');
}

// --- kit sales orders ---------------------------------------------------

// The kit count multiplies each component's recipe quantity (0 or none
// becomes 1); one Buat form saves one order after another, each under a
// number of its own, and F8 prints the one just saved.
TEST_F(KitOrderReturnTest, TheOrderFormExpandsTheKitAndSavesOrderAfterOrder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"Report"_s));
    fields().PathAplikasi = folder.path();
    QStringList previews;
    auto previous = output::TDocumentPrinter::setPreview(
        [&previews](const QString &, const QString &caption) { previews << caption; });
    const auto restore = qScopeGuard([&previous] { output::TDocumentPrinter::setPreview(std::move(previous)); });
    fields().StatusForm = u"Buat"_s;
    auto &form = open<TFTransSalesOrderRakitan>();
    EXPECT_EQ(widget<QPushButton>(u"btnCetak"_s)->text(), u"F8 - &Lihat"_s);
    // a new order starts at the branch's currency, as a new kit sale does
    EXPECT_EQ(form.dbValas->currentText() + u' ' + form.dbRate->text(), u"IDR 1"_s);
    press(Qt::Key_F8);
    EXPECT_EQ(messageTexts().value(0), u"Nomor Sales Order Tidak Boleh Blank* ..!"_s);
    clearMessages();
    type(u"dbKodeRakitan"_s, u"SEPEDA"_s);
    press(Qt::Key_Return);
    settle();
    const struct {
        const char *typed;
        int count;
        const char *jml;
    } cases[] = {{"5", 5, "10,5,5"}, {"0", 1, "2,1,1"}, {"", 1, "2,1,1"}, {"3", 3, "6,3,3"}};
    for (const auto &c : cases) {
        type(u"dbJmlRakitan"_s, QString::fromLatin1(c.typed));
        press(Qt::Key_Return);
        settle();
        EXPECT_EQ(form.order().kit.header.JmlRakitan, c.count) << c.typed;
        EXPECT_EQ(quantities(form.order().kit), QString::fromLatin1(c.jml)) << c.typed;
    }
    // 6 x 50.000 + 3 x 300.000 + 3 x 25.000
    EXPECT_EQ(widget<QLineEdit>(u"dbGrandTotal"_s)->text(), u"1.275.000"_s);
    // Left with a count typed, it is applied as Enter applies it; F9 with
    // what is no count refuses it and saves nothing.
    const auto leftWith = [&](const QString &count, const QString &jml) {
        type(u"dbJmlRakitan"_s, count);
        press(Qt::Key_Tab);
        settle();
        EXPECT_EQ(messageTexts(), QStringList());
        EXPECT_EQ(quantities(form.order().kit), jml) << count.toStdString();
    };
    leftWith(u"4"_s, u"8,4,4"_s);
    type(u"dbJmlRakitan"_s, u"x"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Jumlah Rakitan SEPEDA Tidak Valid ..!"_s});
    EXPECT_EQ(focusedName(), u"dbJmlRakitan"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojualrakitan_m"_s), u"0"_s);
    clearMessages();
    leftWith(u"3"_s, u"6,3,3"_s);
    type(u"dbKodeCust"_s, u"C001"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(widget<QLabel>(u"lNamaCust"_s)->text(), u"TOKO MAJU"_s);
    answerYes(); // "Simpan Data Baru ..?"
    press(Qt::Key_F9);
    settle();
    ASSERT_EQ(messageTexts().size(), 2) << messageTexts().join(u" / "_s).toStdString();
    EXPECT_TRUE(messageTexts().value(1).startsWith(u"Simpan Data Baru No : "_s));
    EXPECT_TRUE(form.order().kit.lines().empty());
    clearMessages();
    // F8 shows the order just saved, its kit line first.
    press(Qt::Key_F8);
    EXPECT_EQ(previews, QStringList{u"CetakSalesOrder"_s});
    QFile printed(folder.path() + u"/Report/CetakSalesOrder.txt"_s);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().contains("SEPEDA ANAK"));

    type(u"dbKodeRakitan"_s, u"SEPEDA"_s);
    press(Qt::Key_Return);
    settle();
    answerYes();
    press(Qt::Key_F9);
    settle();
    EXPECT_EQ(value(u"SELECT CONCAT(COUNT(DISTINCT NoPo), '|', GROUP_CONCAT(DISTINCT CONCAT(JmlRakitan, ':',"
                    u" KodeCust, ':', Nilai, ':', TglBatal, ':', (SELECT COUNT(*) FROM tr_pojualrakitan_d d"
                    u" WHERE d.NoPo=m.NoPo)))) FROM tr_pojualrakitan_m m"_s),
              u"2|3:C001:1275000.0000:1899-12-30:3"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(Valas, ':', 0e0 + ExRate)) FROM tr_pojualrakitan_m"_s), u"IDR:1,IDR:1"_s);
}

// The delivered quantities are the sums over the kit sales drawn from the
// order: a re-save of an order loaded before a later sale keeps them; a
// re-save with a line fewer leaves exactly the lines shown.
TEST_F(KitOrderReturnTest, TheOrderKeepsWhatTheSalesDeliveredAndExactlyItsLines)
{
    KitSalesOrder o = order(5);
    ASSERT_EQ(saveKitOrder(conn(), o, false, u"SR"_s, yes).outcome, SaveResult::Saved);
    const QString no = o.header.NoPo;
    sale(2, 0, 0, 0, 0, no);
    KitSalesOrder stale;
    ASSERT_TRUE(loadKitSalesOrder(conn(), no, stale));
    sale(1, 0, 0, 0, 0, no);
    const QString delivered = u"SELECT CONCAT((SELECT SdhTerima FROM tr_pojualrakitan_m WHERE NoPo='%1'), ' | ',"
                              u" (SELECT GROUP_CONCAT(CONCAT(ItemPo, ':', KodeBrg, ':', Jml, ':', SdhTerima)"
                              u" ORDER BY ItemPo) FROM tr_pojualrakitan_d WHERE NoPo='%1'))"_s.arg(no);
    const QString afterSales = u"3 | 1:RODA:10:6,2:RANGKA:5:3,3:RAKIT:5:3"_s;
    EXPECT_EQ(value(delivered), afterSales);

    stale.kit.setHeaderAmounts({}, {}, 10);
    ASSERT_EQ(saveKitOrder(conn(), stale, true, u"SR"_s, yes).outcome, SaveResult::Saved);
    EXPECT_EQ(value(delivered), afterSales);
    EXPECT_EQ(value(u"SELECT CONCAT(PPN, ':', PPNRps, ':', Nilai) FROM tr_pojualrakitan_m"_s),
              u"10:212500.0000:2337500.0000"_s);

    stale.kit.removeLine(2);
    ASSERT_EQ(saveKitOrder(conn(), stale, true, u"SR"_s, yes).outcome, SaveResult::Saved);
    EXPECT_EQ(value(delivered), u"3 | 1:RODA:10:6,2:RANGKA:5:3"_s);
    EXPECT_EQ(autocommit(), u"1"_s);
}

// An order loaded and saved again holds its lines as they were edited,
// numbered 1..n in screen order, and its header's value follows them.
TEST_F(KitOrderReturnTest, AnOrderSavedAgainHoldsItsLinesAsEdited)
{
    const auto changed = [](int at, double jml, double harga) {
        return [=](KitSale &k) {
            KitSaleLine l = k.lines()[size_t(at)];
            l.Jml = jml;
            l.Harga = rp(harga);
            k.setLine(at, l);
        };
    };
    const struct {
        const char *name;
        std::function<void(KitSale &)> edit;
        QString lines;
    } cases[] = {
        {"as loaded", [](KitSale &) {}, u"1:RODA:4:50000,2:RANGKA:2:300000,3:RAKIT:2:25000"_s},
        {"a line's quantity and price", changed(1, 3, 280000), u"1:RODA:4:50000,2:RANGKA:3:280000,3:RAKIT:2:25000"_s},
        {"a line added",
         [](KitSale &k) {
             KitSaleLine l = k.lines()[0];
             l.Jml = 6;
             k.addLine(l);
         },
         u"1:RODA:4:50000,2:RANGKA:2:300000,3:RAKIT:2:25000,4:RODA:6:50000"_s},
        {"the first line removed", [](KitSale &k) { k.removeLine(0); }, u"1:RANGKA:2:300000,2:RAKIT:2:25000"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KitSalesOrder o = order(2);
        ASSERT_EQ(saveKitOrder(conn(), o, false, u"SR"_s, yes).outcome, SaveResult::Saved);
        KitSalesOrder loaded;
        ASSERT_TRUE(loadKitSalesOrder(conn(), o.header.NoPo, loaded));
        c.edit(loaded.kit);
        ASSERT_EQ(saveKitOrder(conn(), loaded, true, u"SR"_s, yes).outcome, SaveResult::Saved);
        EXPECT_EQ(value(u"SELECT CONCAT(GROUP_CONCAT(CONCAT(ItemPo, ':', KodeBrg, ':', Jml, ':', 0e0 + Harga)"
                        u" ORDER BY ItemPo), ' | ', (SELECT Nilai FROM tr_pojualrakitan_m WHERE NoPo='%1')"
                        u" = SUM(Jml * (Harga - Disc))) FROM tr_pojualrakitan_d WHERE NoPo='%1'"_s.arg(o.header.NoPo)),
                  c.lines + u" | 1"_s);
    }
    EXPECT_EQ(autocommit(), u"1"_s);
}

// On a slow link a save costs its round trips: an order waits for the
// server as often with 12 lines as with 2, new or saved again, and no more
// often than its number, its stored rows and its commit need.
TEST_F(KitOrderReturnTest, AnOrderWaitsForTheServerAsOftenWhateverItsLines)
{
    const struct {
        const char *name;
        bool again;
        std::uint64_t trips;
    } cases[] = {{"new", false, 2}, {"saved again", true, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const int count : {2, 12}) {
            KitSalesOrder o = order(1);
            const KitSaleLine first = o.kit.lines().front();
            o.kit.setLines(std::vector<KitSaleLine>(size_t(count), first));
            if (c.again) {
                ASSERT_EQ(saveKitOrder(conn(), o, false, u"SR"_s, yes).outcome, SaveResult::Saved);
                ASSERT_TRUE(loadKitSalesOrder(conn(), o.header.NoPo, o));
            }
            const std::uint64_t before = conn().roundTrips();
            ASSERT_EQ(saveKitOrder(conn(), o, c.again, u"SR"_s, yes).outcome, SaveResult::Saved);
            EXPECT_EQ(conn().roundTrips() - before, c.trips) << count;
            EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojualrakitan_d WHERE NoPo='%1'"_s.arg(o.header.NoPo)),
                      QString::number(count));
        }
    }
    EXPECT_EQ(autocommit(), u"1"_s);
}

// An order goes line by line, its header last, each delete in a transaction
// of its own; what is left keeps its value from its lines.
TEST_F(KitOrderReturnTest, AnOrderIsDeletedLineByLineAndItsHeaderLast)
{
    KitSalesOrder o = order(1);
    ASSERT_EQ(saveKitOrder(conn(), o, false, u"SR"_s, yes).outcome, SaveResult::Saved);
    const QString no = o.header.NoPo;
    QStringList asked;
    const auto ask = [&asked](const QString &q) {
        asked << q;
        return true;
    };
    EXPECT_EQ(deleteKitOrderStored(conn(), no, 2, ask).outcome, DeleteResult::Deleted);
    EXPECT_EQ(value(u"SELECT CONCAT(Nilai, '|', (SELECT GROUP_CONCAT(ItemPo ORDER BY ItemPo) FROM tr_pojualrakitan_d))"
                    u" FROM tr_pojualrakitan_m"_s),
              u"125000.0000|1,3"_s);
    EXPECT_EQ(deleteKitOrderStored(conn(), no, 1, ask).outcome, DeleteResult::Deleted);
    EXPECT_EQ(deleteKitOrderStored(conn(), no, 3, ask).outcome, DeleteResult::Deleted);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojualrakitan_m"_s), u"1"_s);
    const DeleteResult last = deleteKitOrderStored(conn(), no, 0, ask);
    EXPECT_TRUE(last.headerDeleted);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojualrakitan_m"_s), u"0"_s);
    EXPECT_EQ(asked.value(0), u"Yakin Hapus Detil salesorder, No Sales Order : '%1', No Item : 2..?"_s.arg(no));
    EXPECT_EQ(asked.value(3), u"Yakin Hapus Transaksi salesorder, No salesorder : '%1'..?"_s.arg(no));
    EXPECT_EQ(autocommit(), u"1"_s);
}

// A line a kit sale delivered stays: its delete is refused naming the sale,
// and nothing of the order goes.
TEST_F(KitOrderReturnTest, AnOrderLineASaleDeliveredIsNotDeleted)
{
    KitSalesOrder o = order(2);
    ASSERT_EQ(saveKitOrder(conn(), o, false, u"SR"_s, yes).outcome, SaveResult::Saved);
    const QString no = o.header.NoPo;
    const QString sold = sale(1, 0, 0, 0, 0, no);
    bool asked = false;
    const DeleteResult r = deleteKitOrderStored(conn(), no, 2, [&asked](const QString &) { return asked = true; });
    EXPECT_EQ(r.outcome, DeleteResult::Refused);
    EXPECT_FALSE(asked);
    EXPECT_EQ(r.message, u"Detil salesorder No Sales Order : '%1', No Item : 2 sudah dikirim oleh Penjualan Rakitan"
                         u" No : '%2', tidak bisa dihapus ..!"_s.arg(no, sold));
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ItemPo ORDER BY ItemPo) FROM tr_pojualrakitan_d"_s), u"1,2,3"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualrakitan_d d WHERE NOT EXISTS (SELECT 1 FROM tr_pojualrakitan_d p"
                    u" WHERE p.NoPo = d.NoPO AND p.ItemPo = d.ItemPO)"_s),
              u"0"_s);
    EXPECT_EQ(autocommit(), u"1"_s);
}

// --- kit returns ----------------------------------------------------------

// 3 kits sold and 1 returned: at most 2 come back; two returns entered from
// the same state are checked one after the other, and the later one is
// refused, naming what it exceeds.
TEST_F(KitOrderReturnTest, AReturnTakesBackAtMostWhatIsLeftEvenWhenTwoAreSavedAtOnce)
{
    const QString no = sale(3);
    KitReturn first = returnOf(no, 1);
    ASSERT_EQ(saveReturn(first).outcome, SaveResult::Saved);

    KitReturn a = returnOf(no, 0);
    EXPECT_EQ(a.header.JmlRakitanX, 2);
    EXPECT_FALSE(a.setKitCount(3, true));
    EXPECT_EQ(a.header.JmlRakitan, 2);
    KitReturn b = a;
    KitReturn line = returnOf(no, 0, 1); // the wheels alone
    line.header.JmlRakitan = 0;

    ASSERT_EQ(saveReturn(a).outcome, SaveResult::Saved);
    const SaveResult kits = saveReturn(b);
    EXPECT_EQ(kits.outcome, SaveResult::Refused);
    EXPECT_EQ(kits.message, u"Jumlah Rakitan Tidak Boleh Lebih Dari 0..!"_s);
    const SaveResult wheels = saveReturn(line);
    EXPECT_EQ(wheels.outcome, SaveResult::Refused);
    EXPECT_EQ(wheels.message, u"Jumlah Retur Kode Barang : RODA, No Item Jual : 1 Melebihi Sisa Yang Bisa Diretur (0) ..!"_s);
    EXPECT_EQ(wheels.line, 0);
    // The refused returns left nothing, and kept what was entered.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_retjualrakitan_m"_s), u"2"_s);
    EXPECT_EQ(b.lines().size(), 3u);
    EXPECT_TRUE(b.header.NoRetJ.isEmpty());
    EXPECT_EQ(returned(no), u"RODA:6,RANGKA:3,RAKIT:3 | 3"_s);
    EXPECT_EQ(autocommit(), u"1"_s);
}

// The sale's returned quantities and kits are the sums over its returns,
// after saves, edits and line-by-line deletes; the goods come back into the
// sale line's warehouse.
TEST_F(KitOrderReturnTest, ReturnedQuantitiesAreSumsAfterSavesAndDeletes)
{
    const QString no = sale(3);
    const QString stock = u"SELECT StockAkhir FROM tm_stockbrg WHERE KodeBrg='RODA' AND KodeGd='GD1'"_s;
    EXPECT_EQ(value(stock), u"94"_s);
    KitReturn one = returnOf(no, 1);
    ASSERT_EQ(saveReturn(one).outcome, SaveResult::Saved);
    KitReturn two = returnOf(no, 2);
    ASSERT_EQ(saveReturn(two).outcome, SaveResult::Saved);
    EXPECT_EQ(returned(no), u"RODA:6,RANGKA:3,RAKIT:3 | 3"_s);
    EXPECT_EQ(value(stock), u"100"_s);

    KitReturn lower;
    ASSERT_TRUE(loadKitReturn(conn(), u"RR"_s, two.header.NoRetJ, lower));
    ASSERT_TRUE(lower.setKitCount(1, false));
    ASSERT_EQ(saveReturn(lower, true).outcome, SaveResult::Saved);
    EXPECT_EQ(returned(no), u"RODA:4,RANGKA:2,RAKIT:2 | 2"_s);

    const ReturnSettings st = returnSettings(true);
    for (int item : {1, 2, 3})
        ASSERT_EQ(deleteKitReturnStored(conn(), u"RR"_s, two.header.NoRetJ, item, st, yes).outcome,
                  DeleteResult::Deleted);
    EXPECT_EQ(returned(no), u"RODA:2,RANGKA:1,RAKIT:1 | 2"_s);
    const DeleteResult header = deleteKitReturnStored(conn(), u"RR"_s, two.header.NoRetJ, 0, st, yes);
    EXPECT_TRUE(header.headerDeleted);
    EXPECT_EQ(returned(no), u"RODA:2,RANGKA:1,RAKIT:1 | 1"_s);
    EXPECT_EQ(journalOf(two.header.NoRetJ), u"<none>"_s);
    EXPECT_EQ(value(stock), u"96"_s);
}

// A return's Sisa is the part of its value the sale still had open; the
// journal credits the customer with it and cash with the rest, mirrors the
// sale's rows, balances, and is the same at a second save.
TEST_F(KitOrderReturnTest, TheReturnsSisaAndJournal)
{
    // One kit of three: lines 425.000 (a service of 25.000), cost 260.000.
    const struct {
        const char *name;
        double paid, discRp, tambahan, ppn;
        QString sisa;
        QString rows;
    } cases[] = {
        {"open sale", 0, 0, 0, 0, u"425000"_s,
         u"511001 K 260000; 112001 K 425000; 113001 D 260000; 411001 D 400000; 411002 D 25000 | seimbang"_s},
        {"partly paid", 1000000, 0, 0, 0, u"275000"_s,
         u"511001 K 260000; 111001 K 150000; 112001 K 275000; 113001 D 260000; 411001 D 400000;"
         u" 411002 D 25000 | seimbang"_s},
        {"paid", 1275000, 0, 0, 0, u"0"_s,
         u"511001 K 260000; 111001 K 425000; 113001 D 260000; 411001 D 400000; 411002 D 25000 | seimbang"_s},
        // A third of the sale's discount and charge: Nilai 425.000 - 10.000 +
        // 5.000 + VAT 42.500 = 462.500
        {"open, with discount, charge and VAT", 0, 30000, 15000, 10, u"462500"_s,
         u"511001 K 260000; 112001 K 462500; 412001 K 10000; 113001 D 260000; 411001 D 400000; 411002 D 25000;"
         u" 411002 D 5000; 213001 D 42500 | seimbang"_s},
        // the sale's 1.387.500 paid 1.000.000: 387.500 open
        {"partly paid, with discount, charge and VAT", 1000000, 30000, 15000, 10, u"387500"_s,
         u"511001 K 260000; 111001 K 75000; 112001 K 387500; 412001 K 10000; 113001 D 260000; 411001 D 400000;"
         u" 411002 D 25000; 411002 D 5000; 213001 D 42500 | seimbang"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepareBranch();
        const QString no = sale(3, c.paid, c.discRp, c.tambahan, c.ppn);
        KitReturn r = returnOf(no, 1);
        ASSERT_EQ(saveReturn(r).outcome, SaveResult::Saved);
        const QString number = r.header.NoRetJ;
        const QString stored = u"SELECT Sisa FROM tr_retjualrakitan_m WHERE NoRetJ='%1'"_s.arg(number);
        EXPECT_EQ(value(stored), c.sisa);
        EXPECT_EQ(journalOf(number), c.rows);
        EXPECT_TRUE(value(u"SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl='%1'"_s.arg(number))
                        .startsWith(u"KR140325"_s));

        KitReturn again;
        ASSERT_TRUE(loadKitReturn(conn(), u"RR"_s, number, again));
        ASSERT_EQ(saveReturn(again, true).outcome, SaveResult::Saved);
        EXPECT_EQ(value(stored), c.sisa);
        EXPECT_EQ(journalOf(number), c.rows);
    }
}

// A return takes the share of the sale's header discount and charge that
// its lines are of the sale's lines: returns of parts of a sale give them
// back once in all, and a return opened again keeps its share.
TEST_F(KitOrderReturnTest, PartialReturnsShareTheSalesDiscountAndCharge)
{
    // Lines 3 x 425.000, less 30.000, plus 15.000: 1.260.000.
    const QString no = sale(3, 0, 30000, 15000, 0);
    const auto shares = [](const KitReturn &r) {
        return QStringList{r.header.DiscRp.toDisplay(0), r.header.Tambahan.toDisplay(0), r.header.Nilai.toDisplay(0)}
            .join(u'|');
    };
    KitReturn one = returnOf(no, 1);
    EXPECT_EQ(shares(one), u"10.000|5.000|420.000"_s);
    ASSERT_EQ(saveReturn(one).outcome, SaveResult::Saved);
    KitReturn rest = returnOf(no, 2);
    EXPECT_EQ(shares(rest), u"20.000|10.000|840.000"_s);
    ASSERT_EQ(saveReturn(rest).outcome, SaveResult::Saved);
    KitReturn again;
    ASSERT_TRUE(loadKitReturn(conn(), u"RR"_s, one.header.NoRetJ, again));
    EXPECT_EQ(shares(again), u"10.000|5.000|420.000"_s);
    ASSERT_EQ(saveReturn(again, true).outcome, SaveResult::Saved);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', ROUND(SUM(DiscRp)), ROUND(SUM(Tambahan)), ROUND(SUM(Nilai)))"
                    u" FROM tr_retjualrakitan_m"_s),
              u"30000|15000|1260000"_s);
}

// A closed period refuses a return's save, the change of its date out of or
// into it, and its delete; a posted journal refuses its save and delete;
// with `autojurnal` off a return keeps no journal, also when saved again
// with the switch on.
TEST_F(KitOrderReturnTest, PeriodsPostedJournalsAndTheSwitch)
{
    const QString no = sale(3);
    KitReturn r = returnOf(no, 1);
    ASSERT_EQ(saveReturn(r).outcome, SaveResult::Saved);
    const QString number = r.header.NoRetJ;
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-02-28', 'Ya')"_s);

    KitReturn early = returnOf(no, 1);
    early.header.TglRetJ = QDate(2025, 2, 10);
    EXPECT_THROW(saveReturn(early), db::Error);
    KitReturn moved;
    ASSERT_TRUE(loadKitReturn(conn(), u"RR"_s, number, moved));
    moved.header.TglRetJ = QDate(2025, 2, 27);
    EXPECT_THROW(saveReturn(moved, true), db::Error);
    branch->exec(u"UPDATE tm_posting SET TglPosting='2025-03-31'"_s);
    moved.header.TglRetJ = QDate(2025, 4, 2);
    EXPECT_THROW(saveReturn(moved, true), db::Error);
    EXPECT_THROW(deleteKitReturnStored(conn(), u"RR"_s, number, 1, returnSettings(true), yes), db::Error);
    EXPECT_EQ(value(u"SELECT CONCAT(COUNT(*), '|', MIN(TglRetJ)) FROM tr_retjualrakitan_m"_s), u"1|2025-03-14"_s);
    branch->exec(u"DELETE FROM tm_posting"_s);

    // A new date takes the journal along under its number; a return is
    // found by its code and number.
    const QString journalNumber = value(u"SELECT No_bukti FROM tjurnal_m WHERE Sandi_Trans_Id='RR'"_s);
    moved.header.TglRetJ = QDate(2025, 3, 20);
    ASSERT_EQ(saveReturn(moved, true).outcome, SaveResult::Saved);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(No_bukti, '|', Tgl_validasi)) FROM tjurnal_m"
                    u" WHERE Sandi_Trans_Id='RR'"_s),
              journalNumber + u"|2025-03-20"_s);
    branch->exec(u"INSERT INTO tr_retjualrakitan_m (TransRetJ, NoRetJ, TransJual, NoJual, JmlRakitan, Nilai)"
                 u" VALUES ('XX', '%1', 'KR', 'NONE', 0, 999)"_s.arg(number));
    KitReturn byCode;
    ASSERT_TRUE(loadKitReturn(conn(), u"RR"_s, number, byCode));
    EXPECT_EQ(byCode.header.Nilai, rp(425000));
    EXPECT_EQ(byCode.header.TglRetJ, QDate(2025, 3, 20));

    branch->exec(u"UPDATE tjurnal_m SET Pst = 1 WHERE Sandi_Trans_Id='RR'"_s);
    KitReturn posted;
    ASSERT_TRUE(loadKitReturn(conn(), u"RR"_s, number, posted));
    const SaveResult save = saveReturn(posted, true);
    EXPECT_EQ(save.outcome, SaveResult::Refused);
    EXPECT_EQ(save.message, u"No Retur Penjualan : RR-%1, di Jurnal Sudah Diposting, Data Tidak Dapat Di Update"
                            u" atau Delete ..!"_s.arg(number));
    const DeleteResult gone = deleteKitReturnStored(conn(), u"RR"_s, number, 1, returnSettings(true), yes);
    EXPECT_EQ(gone.outcome, DeleteResult::Refused);
    EXPECT_EQ(gone.message, u"No Retur Penjualan Rakitan: RR-%1, di Jurnal Sudah Diposting, Data Tidak Dapat Di"
                            u" Delete ..!"_s.arg(number));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_retjualrakitan_d"_s), u"3"_s);

    KitReturn off = returnOf(no, 1);
    ASSERT_EQ(saveReturn(off, false, false).outcome, SaveResult::Saved);
    EXPECT_EQ(journalOf(off.header.NoRetJ), u"<none>"_s);
    KitReturn on;
    ASSERT_TRUE(loadKitReturn(conn(), u"RR"_s, off.header.NoRetJ, on));
    ASSERT_EQ(saveReturn(on, true, true).outcome, SaveResult::Saved);
    EXPECT_EQ(journalOf(off.header.NoRetJ), u"<none>"_s);
    EXPECT_EQ(autocommit(), u"1"_s);
}

// Bad input is refused in the Parts' style or handled as they say, the
// entries kept, nothing half-saved.
TEST_F(KitOrderReturnTest, BadInputIsRefusedAndNothingHalfSaved)
{
    const QString no = sale(3);
    const auto stored = [this] {
        return value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_pojualrakitan_m), '/',"
                     u" (SELECT COUNT(*) FROM tr_pojualrakitan_d), '/', (SELECT COUNT(*) FROM tr_retjualrakitan_m),"
                     u" '/', (SELECT COUNT(*) FROM tr_retjualrakitan_d))"_s);
    };
    {
        SCOPED_TRACE("an order without customer");
        KitSalesOrder o = order(2);
        o.header.KodeCust.clear();
        const SaveResult r = saveKitOrder(conn(), o, false, u"SR"_s, yes);
        EXPECT_EQ(r.outcome, SaveResult::Invalid);
        EXPECT_EQ(r.message, u"Pengisian Data Tidak Lengkap* ..!"_s);
        EXPECT_EQ(r.focus, SaveResult::Focus::Partner);
        EXPECT_EQ(o.kit.lines().size(), 3u);
    }
    {
        SCOPED_TRACE("an order line of a negative quantity");
        KitSalesOrder o = order(2);
        KitSaleLine l = o.kit.lines().at(1);
        l.Jml = -1;
        o.kit.setLine(1, l);
        const SaveResult r = saveKitOrder(conn(), o, false, u"SR"_s, yes);
        EXPECT_EQ(r.message, u"Jumlah, Harga dan Diskon Kode Barang : RANGKA Tidak Boleh Negatif ..!"_s);
        EXPECT_EQ(r.line, 1);
    }
    {
        SCOPED_TRACE("a return line of a negative quantity");
        KitReturn r = returnOf(no, 1);
        std::vector<KitReturnLine> lines = r.lines();
        lines[2].Jml = -1;
        r.setLines(lines, false);
        const SaveResult s = saveReturn(r);
        EXPECT_EQ(s.message, u"Jumlah Retur Kode Barang : RAKIT Tidak Boleh Negatif ..!"_s);
        EXPECT_EQ(s.line, 2);
    }
    EXPECT_EQ(stored(), u"0/0/0/0"_s);
    {
        SCOPED_TRACE("a return line above what remains, in mode Edit");
        KitReturn r = returnOf(no, 1);
        ASSERT_EQ(saveReturn(r).outcome, SaveResult::Saved);
        KitReturn more;
        ASSERT_TRUE(loadKitReturn(conn(), u"RR"_s, r.header.NoRetJ, more));
        std::vector<KitReturnLine> lines = more.lines();
        lines[1].Jml = 4;
        more.setLines(lines, false);
        const SaveResult s = saveReturn(more, true);
        EXPECT_EQ(s.outcome, SaveResult::Refused);
        EXPECT_EQ(s.message, u"Jumlah Retur Kode Barang : RANGKA, No Item Jual : 2 Melebihi Sisa Yang Bisa Diretur (3) ..!"_s);
        EXPECT_EQ(returned(no), u"RODA:2,RANGKA:1,RAKIT:1 | 1"_s);
        // In mode Buat such a line leaves without a word.
        KitReturn buat = returnOf(no, 1);
        lines = buat.lines();
        lines[1].Jml = 4;
        buat.setLines(lines, true);
        EXPECT_EQ(buat.lines().size(), 2u);
        EXPECT_EQ(buat.header.Nilai, rp(125000));
    }
    {
        SCOPED_TRACE("order numbers holding quotes");
        KitSalesOrder o = order(1);
        o.header.NoPo = u"SO'1\""_s;
        ASSERT_EQ(saveKitOrder(conn(), o, true, u"SR"_s, yes).outcome, SaveResult::Saved);
        KitSalesOrder back;
        ASSERT_TRUE(loadKitSalesOrder(conn(), u"SO'1\""_s, back));
        EXPECT_EQ(back.kit.lines().size(), 3u);
        EXPECT_FALSE(loadKitSalesOrder(conn(), u"' OR '1'='1"_s, back));
    }
    EXPECT_EQ(autocommit(), u"1"_s);
}

// --- the lists ------------------------------------------------------------

TEST_F(KitOrderReturnTest, TheListsQueryTable)
{
    KitSalesOrder open = order(2);
    ASSERT_EQ(saveKitOrder(conn(), open, false, u"SR"_s, yes).outcome, SaveResult::Saved);
    KitSalesOrder done = order(1);
    ASSERT_EQ(saveKitOrder(conn(), done, false, u"SR"_s, yes).outcome, SaveResult::Saved);
    sale(1, 0, 0, 0, 0, done.header.NoPo);
    const struct {
        const char *name;
        bool belumTerima, year;
        QStringList numbers;
    } orders[] = {
        {"all orders", false, false, {open.header.NoPo, done.header.NoPo}},
        {"undelivered only", true, false, {open.header.NoPo}},
        {"undelivered of the year", true, true, {open.header.NoPo}},
    };
    for (const auto &c : orders) {
        SCOPED_TRACE(c.name);
        TFlistSalesOrderRakitan list;
        list.HanyaBelumTerima = c.belumTerima;
        QStringList shown;
        answerDialog([&](QDialog &) {
            if (c.year)
                list.rbTahun->setChecked(true);
            db::Dataset &rows = list.shownRows();
            for (int r = 0; r < rows.recordCount(); ++r)
                shown << db::values::toString(rows.cell(r, rows.fieldIndex(u"NoPo"_s)));
            return int(QDialog::Rejected);
        });
        list.showModal();
        EXPECT_EQ(shown, c.numbers);
    }

    const QString kept = sale(2), gone = sale(1);
    KitReturn a = returnOf(kept, 1), b = returnOf(gone, 1);
    ASSERT_EQ(saveReturn(a).outcome, SaveResult::Saved);
    ASSERT_EQ(saveReturn(b).outcome, SaveResult::Saved);
    branch->exec(u"DELETE FROM tr_jualrakitan_m WHERE NoJual='%1'"_s.arg(gone));
    TFListReturJualRakitan returns;
    QStringList shown;
    answerDialog([&](QDialog &) {
        db::Dataset &rows = returns.shownRows();
        for (int r = 0; r < rows.recordCount(); ++r)
            shown << db::values::toString(rows.cell(r, rows.fieldIndex(u"NoRetJ"_s)));
        returns.GridDetilDblClick(); // a line chooses its return
        return int(QDialog::Accepted);
    });
    returns.showModal();
    EXPECT_EQ(shown, QStringList{a.header.NoRetJ});
    EXPECT_EQ(returns.NoRetJ, a.header.NoRetJ);
    EXPECT_EQ(returns.Nilai, a.header.Nilai);
}

// The return form: a sale picked by its number, the kit-count limit and its
// warning, the save; in mode Edit the stored return by code and number.
TEST_F(KitOrderReturnTest, TheReturnFormTakesBackKitsOfASale)
{
    fields().autojurnal = u"Y"_s;
    const QString no = sale(3);
    KitReturn first = returnOf(no, 1);
    ASSERT_EQ(saveReturn(first).outcome, SaveResult::Saved);

    fields().StatusForm = u"Buat"_s;
    auto &form = open<TFTransReturJualRakitan>();
    type(u"dbNoJual"_s, no);
    press(Qt::Key_Return);
    settle();
    EXPECT_EQ(form.ret().header.JmlRakitanX, 2);
    type(u"dbJmlRakitan"_s, u"3"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts().value(0), u"Jumlah Rakitan Tidak Boleh Lebih Dari 2..!"_s);
    clearMessages();
    type(u"dbJmlRakitan"_s, u"1"_s);
    press(Qt::Key_Return);
    settle();
    EXPECT_EQ(widget<QLineEdit>(u"dbGrandTotal"_s)->text(), u"425.000"_s);
    // Left with a count over what the sale holds, or F9 with what is no
    // count: refused as on Enter, the focus kept, nothing saved.
    type(u"dbJmlRakitan"_s, u"3"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(messageTexts(), QStringList{u"Jumlah Rakitan Tidak Boleh Lebih Dari 2..!"_s});
    EXPECT_EQ(focusedName(), u"dbJmlRakitan"_s);
    clearMessages();
    type(u"dbJmlRakitan"_s, u"x"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Jumlah Rakitan SEPEDA Tidak Valid ..!"_s});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_retjualrakitan_m"_s), u"1"_s);
    clearMessages();
    type(u"dbJmlRakitan"_s, u"1"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(form.ret().header.JmlRakitan, 1);
    EXPECT_EQ(widget<QLineEdit>(u"dbGrandTotal"_s)->text(), u"425.000"_s);

    // F4 the item list and F5 the warehouse list for the current line: the
    // wheels come back to the second warehouse
    branch->exec(u"INSERT INTO tm_gudang (KodeGd, NamaGd, Aktif) VALUES ('GD2', 'Gudang Dua', 'Y')"_s);
    form.dmdDetil.first();
    form.GridDetil->setFocus();
    QString opened;
    answerDialog([&](QDialog &d) {
        opened = QString::fromLatin1(d.metaObject()->className()).section(u"::"_s, -1);
        return int(QDialog::Rejected);
    });
    press(Qt::Key_F4);
    EXPECT_EQ(opened, u"TFlistBarang"_s);
    answerDialog([&](QDialog &) {
        press(Qt::Key_Return); // to the grid
        press(Qt::Key_Down);
        press(Qt::Key_Return); // chooses GD2
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F5);
    settle();
    ASSERT_FALSE(form.ret().lines().empty());
    EXPECT_EQ(form.ret().lines().front().KodeGd, u"GD2"_s);
    answerYes(); // "Simpan Data Baru ..?"
    press(Qt::Key_F9);
    settle();
    EXPECT_TRUE(messageTexts().value(1).startsWith(u"Simpan Data Baru No : RR "_s))
        << messageTexts().join(u" / "_s).toStdString();
    EXPECT_EQ(returned(no), u"RODA:4,RANGKA:2,RAKIT:2 | 2"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m WHERE Sandi_Trans_Id='RR'"_s), u"2"_s);
    EXPECT_EQ(value(u"SELECT d.KodeGd FROM tr_retjualrakitan_d d JOIN tr_retjualrakitan_m m"
                    u" ON m.TransRetJ = d.TransRetJ AND m.NoRetJ = d.NoRetJ"
                    u" WHERE d.KodeBrg = 'RODA' ORDER BY m.NoRetJ DESC LIMIT 1"_s),
              u"GD2"_s);
}

// The answer to a new order's or return's COMMIT is lost with the server out
// of reach: the outcome is unknown and the entries stay. F9 again, with the
// link back, finds the document stored and says so; it is stored once.
TEST_F(KitOrderReturnTest, F9AgainAfterALostCommitTellsTheOrderOrReturnStoredBefore)
{
    fields().StatusForm = u"Buat"_s;
    const QString no = sale(3);
    testsupport::LostCommit link(conn());
    for (const bool order : {true, false}) {
        SCOPED_TRACE(order ? "kit order" : "kit return");
        clearMessages();
        QWidget *form = nullptr;
        if (order) {
            form = &open<TFTransSalesOrderRakitan>();
            type(u"dbKodeRakitan"_s, u"SEPEDA"_s);
            press(Qt::Key_Return);
            settle();
            type(u"dbKodeCust"_s, u"C001"_s);
            press(Qt::Key_Return);
        } else {
            form = &open<TFTransReturJualRakitan>();
            type(u"dbNoJual"_s, no);
            press(Qt::Key_Return);
            settle();
        }
        answerYes(); // "Simpan Data Baru ..?"
        const QString table = order ? u"tr_pojualrakitan_m"_s : u"tr_retjualrakitan_m"_s;
        QString number;
        const QStringList told = f9AgainAfterALostCommit(link, [&] {
            number = value(u"SELECT GROUP_CONCAT(%1) FROM %2"_s.arg(order ? u"NoPo"_s : u"NoRetJ"_s, table));
            ASSERT_FALSE(number.isEmpty());
        });
        EXPECT_EQ(told, QStringList{testsupport::storedBeforeMessage(
                            (order ? u"No SO Rakitan : "_s : u"No Retur Penjualan : RR-"_s) + number)});
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + table), u"1"_s);
        form->close();
        settle();
    }
}

} // namespace
