// The branch's consistency check (CekKonsistensi) against the real server:
// a branch whose books hold gives no row, and each rule, broken once, gives
// the row that names what broke it.

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using db::Connection;
using testsupport::consistencyBreaks;

namespace {

class ConsistencyCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createBranchDatabase(u"konsisten"_s);
        Connection c(testsupport::paramsFor(database));
        // An item with its opening stock, a customer, a supplier and a
        // chart account, all as the engine writes them.
        c.exec(uR"(
INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES ('K1', 'Kapur', 'PCS', 100);
INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg)
  VALUES ('K1', 'Kapur', 'GD', 'PCS', 1, 10, 100);
INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('KC1', 'Pelanggan');
INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('KS1', 'Pemasok');
INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (2025, '11101', 'Kas'), (2025, '41101', 'Penjualan');
)"_s);
    }

    static inline QString database;
};

TEST_F(ConsistencyCheckTest, EachBrokenRuleIsOneRowNamingIt)
{
    Connection c(testsupport::paramsFor(database));
    EXPECT_EQ(consistencyBreaks(c), QStringList());

    struct Case {
        const char *name;
        QString sql;
        QStringList rows;
    };
    const Case cases[] = {
        {"a stock row written around the ledger",
         u"UPDATE tm_stockbrg SET StockAkhir = 7 WHERE KodeBrg = 'K1'"_s,
         {u"Stock|K1 / GD|StockAkhir|7|10"_s}},
        {"a receivable cache that is not its recount",
         u"UPDATE tm_customer SET PiutangNon = 5 WHERE KodeCust = 'KC1'"_s,
         {u"Piutang|KC1|PiutangNon|5|0"_s}},
        {"a payable that is not its recount",
         u"UPDATE tm_supplier SET Hutang = 250 WHERE KodeSupp = 'KS1'"_s,
         {u"Hutang|KS1|Hutang|250|0"_s}},
        {"a journal that does not balance",
         u"INSERT INTO tjurnal_m (Jns_jurnal, No_bukti, Tgl_validasi) VALUES ('JU', 'X1', '2025-03-01');"
         u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Jns_jurnal) VALUES"
         u" (2025, '2025-03-01', 'X1', 1, '11101', 100, 0, 'JU'), (2025, '2025-03-01', 'X1', 2, '41101', 0, 90, 'JU')"_s,
         {u"Jurnal|JU X1 2025-03-01|Debet / Kredit|100|90"_s}},
        {"an average cost its card does not replay to",
         u"UPDATE tm_barang SET HargaAvg = 120 WHERE KodeBrg = 'K1'"_s,
         {u"HargaAvg|K1|HargaAvg|120|100"_s}},
        {"a purchase header without lines",
         u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp) VALUES ('BT', 'B1', '2025-03-01', 'KS1')"_s,
         // its payable is counted from the header: none, its value is 0
         {u"TanpaBaris|tr_beli_m BT-B1|tr_beli_d|0|<null>"_s}},
    };
    for (const Case &k : cases) {
        db::Transaction tx(c); // rolled back at the end of the case
        c.exec(k.sql);
        EXPECT_EQ(consistencyBreaks(c), k.rows) << k.name;
    }
    EXPECT_EQ(consistencyBreaks(c), QStringList());
}

// A sale line stored without a cost (the column left out, as an import or
// the demo writes it) takes the item's average, so its journal books the
// cost of goods; a line that moved stock without a cost, or a journal
// without its cost of goods, is a break of its own.
TEST_F(ConsistencyCheckTest, ASaleLineWithoutACostTakesTheAverageAndItsJournalBooksIt)
{
    Connection c(testsupport::paramsFor(database));
    db::Transaction tx(c);
    c.exec(uR"(
INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (2025, '11201', 'Piutang'), (2025, '11401', 'Persediaan'),
  (2025, '51101', 'Hpp');
INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'Kas', '11101'),
  ('AutoJurnal', 'Hpp', '51101'), ('AutoJurnal', 'PersediaanBarang', '11401'),
  ('AutoJurnal', 'PendapatanPenjualan', '41101'), ('AutoJurnal', 'MasterCustomer', '11201');
INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, NamaCust, Nilai)
  VALUES ('JT', 'J1', '2025-03-01', 'KC1', 'Pelanggan', 300);
INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml, Konv, Harga, Disc)
  VALUES ('JT', 'J1', 1, 'K1', 'GD', 2, 1, 150, 0);
CALL StockAfter('Penjualan', 'J1');
CALL PiutangAfter('Penjualan', 'J1');
CALL SimpanJurnal_JualGrosir('J1');
)"_s);
    EXPECT_EQ(testsupport::scalar(c, u"SELECT 0 + HargaAvg FROM tr_jual_d WHERE NoJual = 'J1'"_s), u"100"_s);
    EXPECT_EQ(testsupport::scalar(c, u"SELECT 0 + SUM(Debet) FROM tjurnal_d WHERE Kode_perk = '51101'"_s), u"200"_s);
    EXPECT_EQ(consistencyBreaks(c), QStringList());

    c.exec(u"UPDATE tr_jual_d SET HargaAvg = 0 WHERE NoJual = 'J1'"_s);
    EXPECT_EQ(consistencyBreaks(c), (QStringList{u"HargaBaris|tr_jual_d JT-J1 / 1|HargaAvg|0|100"_s,
                                                 u"JurnalHpp|tr_jual_m JT-J1|Hpp|200|0"_s}));
}

} // namespace
