// Warehouse transfers against the server: the pricing of a line by this
// PC's warehouse, the checks of a posted line, the numbers of a date (a
// number taken meanwhile drawn again, a spent date refused), the stock of
// both warehouses by base units, the values times the factor, the
// minimum-stock warnings handed back after the commit, and the deletes.

#include "inventory/PindahGudangStore.h"

#include "InventoryFixture.h"

#include "platform/db/Error.h"
#include "platform/db/Transaction.h"

#include "support/TestDatabase.h"
#include "support/Money.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

using testsupport::rp;

TEST(TransferPricing, ThePcWarehouseDecidesCostAndSellingPrice)
{
    struct Case {
        const char *pc;
        double avg, prod;
        double cost;
        std::optional<double> jual;
    };
    const Case cases[] = {
        {"GD", 1000, 800, 1000, std::nullopt},
        {"GD01", 1000, 800, 800, std::nullopt},
        {"GD01", 1000, 0, 1000, 1000},
        {"GD02", 1000, -5, 1000, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pc) + " " + std::to_string(c.prod));
        const LinePrice p = transferPrice(QString::fromLatin1(c.pc), rp(c.avg), rp(c.prod));
        EXPECT_EQ(p.hargaAvg, rp(c.cost));
        EXPECT_EQ(p.hargaJual.has_value(), c.jual.has_value());
        if (c.jual) {
            EXPECT_EQ(*p.hargaJual, rp(*c.jual));
        }
    }
}

TEST(TransferPricing, APostedLineIsCheckedByTheHeaderSource)
{
    struct Case {
        const char *name;
        const char *asal;
        std::optional<double> jual;
        bool jumlahGiven;
        double jumlah;
        QString refusal;
        std::optional<double> jualAfter;
    };
    const Case cases[] = {
        {"out of GD01 without selling price", "GD01", std::nullopt, true, 1, u"Harga Jual Tidak Boleh Blank !"_s, {}},
        {"out of GD01 with its own price", "GD01", 1500, true, 1, {}, 1500},
        {"elsewhere the price is the cost", "GD", 1500, true, 1, {}, 1000},
        {"no quantity", "GD", std::nullopt, false, 0, u"Jumlah Tidak Boleh Blank/ Kurang dari 0 !"_s, {}},
        {"a negative quantity", "GD", std::nullopt, true, -1, u"Jumlah Tidak Boleh Blank/ Kurang dari 0 !"_s, {}},
        {"0 is accepted", "GD", std::nullopt, true, 0, {}, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PindahGudangLine l;
        l.HargaAVG = rp(1000);
        l.Jumlah = c.jumlah;
        if (c.jual)
            l.HargaJual = rp(*c.jual);
        EXPECT_EQ(postTransferLine(l, QString::fromLatin1(c.asal), c.jumlahGiven), c.refusal);
        if (c.jualAfter) {
            EXPECT_EQ(l.HargaJual, rp(*c.jualAfter));
        }
    }
}

TEST(TransferPricing, ValuesCountBaseUnits)
{
    PindahGudangLine l;
    l.Jumlah = 2;
    l.Konv = 12;
    l.HargaAVG = rp(1000);
    l.HargaJual = rp(1100);
    EXPECT_EQ(l.totalAvg(), rp(24000));
    EXPECT_EQ(l.totalJual(), rp(26400));
}

class PindahGudangStoreTest : public inventorytest::InventoryTest {
protected:
    PindahGudangStoreTest() : InventoryTest(u"invpindah"_s) {}

    static PindahGudangLine line(const QString &item, double jumlah, double konv, double avg,
                                 const QString &asal = u"GD"_s, const QString &tujuan = u"GD02"_s)
    {
        PindahGudangLine l;
        l.KodeBrg = item;
        l.KodeGdAsal = asal;
        l.KodeGdTujuan = tujuan;
        l.Jumlah = jumlah;
        l.Konv = konv;
        l.Satuan = konv == 12 ? u"BOX"_s : u"PCS"_s;
        l.HargaAVG = rp(avg);
        l.HargaJual = rp(avg);
        return l;
    }

    static PindahGudangHeader header(const QString &number = {})
    {
        PindahGudangHeader h;
        h.NoPindahGd = number;
        h.TglPindahGd = QDate(2024, 1, 15);
        h.KodeGDAsal = u"GD"_s;
        h.KodeGDTujuan = u"GD02"_s;
        h.Keterangan = u"Ke toko"_s;
        return h;
    }

    StockSaveResult save(PindahGudangHeader &h, std::vector<PindahGudangLine> lines, bool edit = false,
                         bool answer = true)
    {
        PindahGudangSettings s;
        s.editMode = edit;
        s.userId = u"ADMIN"_s;
        questions.clear();
        return savePindahGudang(conn(), h, std::move(lines), s, [this, answer](const QString &q) {
            questions << q;
            // No question while a transaction holds the stock rows.
            EXPECT_FALSE(conn().inTransaction());
            return answer;
        });
    }

    QStringList questions;
};

TEST_F(PindahGudangStoreTest, NumbersRestartEveryDateAndAClashDrawsTheNext)
{
    PindahGudangHeader h = header();
    ASSERT_EQ(save(h, {line(u"BRG1"_s, 1, 1, 1000)}).outcome, StockSaveResult::Saved);
    EXPECT_EQ(h.NoPindahGd, u"2401150001"_s);
    PindahGudangHeader second = header();
    ASSERT_EQ(save(second, {line(u"BRG1"_s, 1, 1, 1000)}).outcome, StockSaveResult::Saved);
    EXPECT_EQ(second.NoPindahGd, u"2401150002"_s);
    EXPECT_EQ(nextTransferNumber(conn(), QDate(2024, 1, 16)), u"2401160001"_s);

    // Numbers stored by another PC after this one drew: the next free one.
    branch->exec(u"INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd) VALUES ('2401150003', '2024-01-15'),"
                 u" ('2401150004', '2024-01-15')"_s);
    {
        db::Transaction tx(conn());
        EXPECT_EQ(insertTransferHeader(conn(), header(), u"2401150003"_s, u"ADMIN"_s, {}, {}), u"2401150005"_s);
        tx.commit();
    }
    // Every try clashes: a clear refusal, nothing stored.
    branch->exec(u"INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd) VALUES ('2401150006', '2024-01-15'),"
                 u" ('2401150007', '2024-01-15'), ('2401150008', '2024-01-15'), ('2401150009', '2024-01-15')"_s);
    {
        db::Transaction tx(conn());
        EXPECT_THROW(insertTransferHeader(conn(), header(), u"2401150006"_s, u"ADMIN"_s, {}, {}), TransferNumberError);
    }
    // A date whose 9 999 numbers are spent refuses the next transfer.
    branch->exec(u"INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd) VALUES ('2401179999', '2024-01-17')"_s);
    PindahGudangHeader full = header();
    full.TglPindahGd = QDate(2024, 1, 17);
    const StockSaveResult r = save(full, {line(u"BRG1"_s, 1, 1, 1000)});
    EXPECT_EQ(r.outcome, StockSaveResult::Refused);
    EXPECT_EQ(r.message, u"Nomor Mutasi Gudang Tanggal 17/01/2024 Sudah Habis, Data Tidak Dapat Disimpan ..!"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pindahgd_d WHERE NoPindahGd LIKE '240117%'"_s), u"0"_s);
}

TEST_F(PindahGudangStoreTest, ALargerUnitMovesBaseUnitsAndIsValuedByThem)
{
    PindahGudangHeader h = header();
    const StockSaveResult r = save(h, {line(u"BRG1"_s, 2, 12, 1000), line(u"BRG2"_s, 3, 1, 3000)});
    ASSERT_EQ(r.outcome, StockSaveResult::Saved);
    EXPECT_EQ(questions, QStringList{u"Simpan Data Baru ..?"_s});
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s) + u" "_s + stock(u"BRG1"_s, u"GD02"_s), u"76 24"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', ROUND(TotAVG), ROUND(TotJual), `User`) FROM tr_pindahgd_m"_s),
              u"33000|33000|ADMIN"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(ItemDet, ':', Konv, ':', ROUND(TotalAVG)) ORDER BY ItemDet)"
                    u" FROM tr_pindahgd_d"_s),
              u"1:12:24000,2:1:9000"_s);
    EXPECT_EQ(value(u"SELECT log FROM userlog"_s), u"Transaksi Buat Baru Pindah Gudang (NoPindah=2401150001)"_s);

    // Edited: the lines are rewritten, the stock follows.
    ASSERT_EQ(save(h, {line(u"BRG1"_s, 1, 12, 1000)}, true).outcome, StockSaveResult::Saved);
    EXPECT_EQ(questions, QStringList{u"Simpan Edit Data No : "_s + h.NoPindahGd + u" ..?"_s});
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s) + u" "_s + stock(u"BRG2"_s, u"GD02"_s), u"88 0"_s);

    // Deleted line by line, then the header.
    const auto yes = [](const QString &) { return true; };
    ASSERT_EQ(deletePindahGudang(conn(), h.NoPindahGd, 1, yes).outcome, StockDeleteResult::Deleted);
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_pindahgd_m), ROUND(TotAVG)) FROM tr_pindahgd_m"_s), u"10"_s);
    EXPECT_TRUE(deletePindahGudang(conn(), h.NoPindahGd, 0, yes).headerDeleted);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pindahgd_m"_s), u"0"_s);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s) + u" "_s + stock(u"BRG1"_s, u"GD02"_s), u"100 0"_s);
}

TEST_F(PindahGudangStoreTest, MinimumStockWarningsComeAfterTheCommitAndNegativeStockPasses)
{
    struct Case {
        const char *name;
        std::vector<double> jumlah;  // lines of BRG1 out of GD
        QStringList warnings;
    };
    const QString minimal = u"Stock Kode Barang : BRG1, Di Gudang : GD, sudah atau kurang dari minimal!"_s;
    const Case cases[] = {
        {"leaves 97, above the minimum", {3}, {}},
        {"leaves 4 of minimum 5", {96}, {minimal}},
        {"two lines of the item together leave 4", {50, 46}, {minimal}},
        {"below 0 passes silently", {105}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        branch->exec(u"DELETE FROM tr_pindahgd_d; DELETE FROM tr_pindahgd_m"_s);
        PindahGudangHeader h = header();
        std::vector<PindahGudangLine> lines;
        for (double j : c.jumlah)
            lines.push_back(line(u"BRG1"_s, j, 1, 1000));
        const StockSaveResult r = save(h, lines);
        EXPECT_EQ(r.outcome, StockSaveResult::Saved);
        EXPECT_EQ(r.warnings, c.warnings);
        EXPECT_FALSE(conn().inTransaction());
    }
}

TEST_F(PindahGudangStoreTest, RefusalsWriteNothing)
{
    struct Case {
        const char *name;
        PindahGudangHeader header;
        std::vector<PindahGudangLine> lines;
        bool answer;
        StockSaveResult::Outcome outcome;
        QString message;
    };
    PindahGudangHeader same = header();
    same.KodeGDTujuan = u"GD"_s;
    const Case cases[] = {
        {"header source is the destination", same, {line(u"BRG1"_s, 1, 1, 1000)}, true, StockSaveResult::Invalid,
         u"Kode gudang asal, tidak boleh sama dengan kode gudang tujuan ..!"_s},
        {"no lines", header(), {}, true, StockSaveResult::Invalid,
         u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s},
        {"a line's source is its destination", header(), {line(u"BRG1"_s, 1, 1, 1000, u"GD02"_s, u"GD02"_s)}, true,
         StockSaveResult::Invalid, u"Kode gudang asal, tidak boleh sama dengan kode gudang tujuan ..!"_s},
        {"a line without destination", header(), {line(u"BRG1"_s, 1, 1, 1000, u"GD"_s, u""_s)}, true,
         StockSaveResult::Invalid, u"Kode Gudang Tujuan Barang : BRG1 Belum Diisi ..!"_s},
        {"edit mode without number", header(), {line(u"BRG1"_s, 1, 1, 1000)}, true, StockSaveResult::Invalid,
         u"Pengisian Data Tidak Lengkap* ..!"_s},
        {"No to the question", header(), {line(u"BRG1"_s, 1, 1, 1000)}, false, StockSaveResult::Declined, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PindahGudangHeader h = c.header;
        const StockSaveResult r = save(h, c.lines, std::string(c.name).starts_with("edit"), c.answer);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pindahgd_m"_s), u"0"_s);
    }
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2024-01-31', 'Ya')"_s);
    PindahGudangHeader h = header();
    EXPECT_THROW(save(h, {line(u"BRG1"_s, 1, 1, 1000)}), db::Error);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pindahgd_m"_s), u"0"_s);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD02"_s), u"0"_s);
}

} // namespace
