// Stock position, the average-cost card, buffer stock and the movements of
// the shared database, against the real server.

#include "StockChecks.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QThread>

#include <thread>

using namespace Qt::StringLiterals;
using db::Connection;
using namespace stockchecks;
using testsupport::scalar;

namespace {

class StockPositionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = testsupport::createBranchDatabase(u"stockpos"_s); }

    static db::ConnectionParams params() { return testsupport::paramsFor(database); }

    static QString failure(Connection &c, const QString &sql)
    {
        try {
            c.exec(sql);
        } catch (const db::Error &e) {
            return e.message();
        }
        return QString();
    }

    // A purchase of one line through its save routines.
    static void purchase(Connection &c, const QString &no, const QString &date, const QString &item, double qty,
                         double price, const QString &warehouse = u"GD"_s)
    {
        c.exec(u"CALL StockBefore(\"Pembelian\",%1);"
               "INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli) VALUES ('BT',%1,%2);"
               "INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Konv,Harga) VALUES ('BT',%1,1,%3,%6,%4,1,%5);"
               "CALL StockAfter(\"Pembelian\",%1)"_s.arg(c.quote(no), c.quote(date), c.quote(item), QString::number(qty),
                                                        QString::number(price), c.quote(warehouse)));
    }

    // An invoice of one line through its save routines.
    static void invoice(Connection &c, const QString &no, const QString &dateSql, const QString &item, double qty)
    {
        c.exec(u"INSERT INTO tr_jual_m (TransJual,NoJual,TglJual) VALUES ('JT',%1,%2);"
               "INSERT INTO tr_jual_d (TransJual,NoJual,ItemJual,KodeBrg,KodeGd,Jml,Konv) VALUES ('JT',%1,1,%3,'GD',%4,1);"
               "CALL StockAfter(\"Penjualan\",%1)"_s.arg(c.quote(no), dateSql, c.quote(item), QString::number(qty)));
    }

    static inline QString database;
};

TEST_F(StockPositionTest, HitungPosisiStockSetsStockRowsBackToTheLedger)
{
    Connection c(params());
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Konv1, Konv2, Konv3) VALUES ('HP-A', 'PAKU', 'PCS', 12, 144, 0)"_s);
    purchase(c, u"HP01"_s, u"2024-05-01"_s, u"HP-A"_s, 288, 10);
    purchase(c, u"HP02"_s, u"2024-05-01"_s, u"HP-A"_s, 24, 10, u"GD01"_s);
    // report write-backs and the old purchase line delete write around the ledger
    c.exec(u"UPDATE tm_stockbrg SET StockAkhir = 999 WHERE KodeBrg = 'HP-A'"_s);

    struct Case {
        const char *call;
        const char *gd;
        const char *gd01;
    };
    const Case cases[] = {
        {"CALL HitungPosisiStock('HP-A', 'GD')", "288.0000", "999.0000"},
        {"CALL HitungPosisiStock(\"HP-A\", \"GD%\")", "288.0000", "24.0000"},
    };
    for (const Case &k : cases) {
        c.exec(QString::fromLatin1(k.call));
        EXPECT_EQ(stock(c, u"HP-A"_s, u"GD"_s), QString::fromLatin1(k.gd)) << k.call;
        EXPECT_EQ(stock(c, u"HP-A"_s, u"GD01"_s), QString::fromLatin1(k.gd01)) << k.call;
    }
    EXPECT_EQ(pairsOutOfStep(c), QString());
    // the stock in the item's units, 0 where a factor is missing
    EXPECT_EQ(scalar(c, u"SELECT CONCAT_WS('|', Stock0, Stock1, Stock2, Stock3) FROM tm_stockbrg WHERE KodeBrg = 'HP-A' AND KodeGd = 'GD'"_s),
              u"288.0000|24.0000|2.0000|0.0000"_s);
    // an exact warehouse without a stock row gets one
    c.exec(u"CALL HitungPosisiStock('HP-A', 'GD02')"_s);
    EXPECT_EQ(scalar(c, u"SELECT CONCAT_WS('|', NamaBrg, StockAkhir) FROM tm_stockbrg WHERE KodeBrg = 'HP-A' AND KodeGd = 'GD02'"_s),
              u"PAKU|0.0000"_s);

    // every item at once only from HitungStockGD
    struct Refusal {
        const char *call;
        const char *message;
    };
    const Refusal refusals[] = {
        {"CALL HitungPosisiStock('%', 'GD')", "HitungPosisiStock: kode barang '%' tidak dapat dihitung, isi satu kode barang ..!"},
        {"CALL HitungPosisiStock('HP-%', 'GD')",
         "HitungPosisiStock: kode barang 'HP-%' tidak dapat dihitung, isi satu kode barang ..!"},
        {"CALL HitungPosisiStock('', 'GD')", "HitungPosisiStock: kode barang '' tidak dapat dihitung, isi satu kode barang ..!"},
    };
    for (const Refusal &r : refusals) {
        EXPECT_EQ(failure(c, QString::fromLatin1(r.call)), QString::fromLatin1(r.message)) << r.call;
    }
}

TEST_F(StockPositionTest, AListOfItemsIsRecountedAsEachItemAlone)
{
    Connection c(params());
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Konv1, Konv2, Konv3) VALUES"
           u" ('HL-A', 'BAUT', 'PCS', 12, 144, 0), ('HL-B', 'MUR', 'PCS', 0, 0, 0), ('HL-C', 'RING', 'PCS', 10, 0, 0),"
           u" ('HL-D', 'KLEM', 'PCS', 0, 0, 0)"_s);
    purchase(c, u"HL01"_s, u"2024-05-01"_s, u"HL-A"_s, 288, 10);
    purchase(c, u"HL02"_s, u"2024-05-01"_s, u"HL-A"_s, 24, 10, u"GD01"_s);
    purchase(c, u"HL03"_s, u"2024-05-02"_s, u"HL-B"_s, 7, 10, u"GD01"_s);
    purchase(c, u"HL04"_s, u"2024-05-02"_s, u"HL-C"_s, 30, 10);
    invoice(c, u"HL05"_s, u"'2024-05-03'"_s, u"HL-C"_s, 4);
    // HL-D has a stock row and no ledger rows; HL-B none in GD.
    c.exec(u"INSERT INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir) VALUES ('HL-D', 'GD', 'KLEM', 5)"_s);
    const QString rows = u"SELECT GROUP_CONCAT(CONCAT_WS('|', KodeBrg, KodeGd, NamaBrg, StockAkhir, Stock0, Stock1, Stock2,"
                         u" Stock3) ORDER BY KodeBrg, KodeGd SEPARATOR ' ') FROM tm_stockbrg WHERE KodeBrg LIKE 'HL-%'"_s;
    // What report write-backs leave behind: stock rows that no longer follow the ledger; and HL-B
    // without a stock row in GD.
    const QString scramble = u"UPDATE tm_stockbrg SET StockAkhir = 999, Stock0 = 1, Stock1 = 1, Stock2 = 1, Stock3 = 1"
                             u" WHERE KodeBrg LIKE 'HL-%'; DELETE FROM tm_stockbrg WHERE KodeBrg = 'HL-B' AND KodeGd = 'GD'"_s;
    const QStringList items{u"HL-A"_s, u"HL-B"_s, u"HL-C"_s, u"HL-D"_s};
    for (const char *gd : {"GD", "GD%", ""}) {
        SCOPED_TRACE(gd);
        const QString warehouse = c.quote(QString::fromLatin1(gd));
        c.exec(scramble);
        for (const QString &item : items)
            c.exec(u"CALL HitungPosisiStock(%1, %2)"_s.arg(c.quote(item), warehouse));
        const QString eachAlone = scalar(c, rows);
        c.exec(scramble);
        c.exec(u"CREATE TEMPORARY TABLE IF NOT EXISTS tmp_hitung_posisi (KodeBrg VARCHAR(20) NOT NULL PRIMARY KEY);"
               u"DELETE FROM tmp_hitung_posisi; INSERT INTO tmp_hitung_posisi VALUES ('HL-A'), ('HL-B'), ('HL-C'), ('HL-D');"
               u"CALL HitungPosisiStockDaftar(%1)"_s.arg(warehouse));
        EXPECT_EQ(scalar(c, rows), eachAlone);
        // A whole warehouse's list (codes without items beside them) sums the ledger once.
        c.exec(scramble);
        c.exec(u"INSERT INTO tmp_hitung_posisi SELECT CONCAT('HL-X', seq) FROM seq_1_to_10001;"
               u"CALL HitungPosisiStockDaftar(%1)"_s.arg(warehouse));
        EXPECT_EQ(scalar(c, rows), eachAlone) << "long list";
    }
    EXPECT_EQ(pairsOutOfStep(c), QString());
}

TEST_F(StockPositionTest, HitungStockGDPostsCopiedDocumentsAndRecountsEveryItem)
{
    // As the second database holds them: documents copied in without their
    // routines, and stock rows that say anything.
    Connection c(params());
    c.exec(u"INSERT INTO tr_beli_m (TransBeli,NoBeli,TglBeli) VALUES ('BT','CL01','2024-05-02');"
           "INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Konv,Harga) VALUES ('BT','CL01',1,'CL-A','GD',10,1,5);"
           "INSERT INTO tr_jual_m (TransJual,NoJual,TglJual) VALUES ('JT','CL02','2024-05-03');"
           "INSERT INTO tr_jual_d (TransJual,NoJual,ItemJual,KodeBrg,KodeGd,Jml,Konv) VALUES ('JT','CL02',1,'CL-A','GD',3,1);"
           "INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES ('CL-B', 'GD', 50)"_s);
    c.exec(u"CALL HitungStockGD('GD')"_s);
    EXPECT_EQ(stock(c, u"CL-A"_s, u"GD"_s), u"7.0000"_s);
    EXPECT_EQ(stock(c, u"CL-B"_s, u"GD"_s), u"0.0000"_s);
    EXPECT_EQ(ledgerOf(c, u"tr_beli_d"_s, u"CL01"_s), u"D1 1 CL-A GD 2024-05-02 D 10.0000"_s);
    EXPECT_EQ(pairsOutOfStep(c), QString());
    // the permission ends with the call
    EXPECT_NE(failure(c, u"CALL HitungPosisiStock('%', 'GD')"_s), QString());
}

TEST_F(StockPositionTest, TheCardReplaysTheLedgerWithTheMovingAverage)
{
    Connection c(params());
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan) VALUES ('KS-A', 'LEM', 'PCS')"_s);
    // the first session TRUNCATEs before its first call
    c.exec(u"TRUNCATE tr_kartuStock"_s);
    purchase(c, u"KS01"_s, u"2024-06-01"_s, u"KS-A"_s, 10, 100);
    invoice(c, u"KS02"_s, u"'2024-06-02'"_s, u"KS-A"_s, 4);
    purchase(c, u"KS03"_s, u"2024-06-03"_s, u"KS-A"_s, 6, 200, u"GD01"_s);
    const QString card = u"SELECT GROUP_CONCAT(CONCAT_WS(' ', KodeGD, TglTransaksi, NoBukti, Debet, Kredit, SaldoStock, HargaAVG,"
                         " TotalHargaAVG) ORDER BY Urut SEPARATOR '; ') FROM tr_kartuStock"_s;

    c.exec(u"TRUNCATE tr_kartuStock; CALL tr_kartuStock(\"KS-A\", DATE(DATE_ADD(NOW(), INTERVAL 10 YEAR)),"
           " DATE(DATE_ADD(NOW(), INTERVAL 10 YEAR)))"_s);
    EXPECT_EQ(scalar(c, card),
              u"GD 2024-06-01 BT-KS01 10.0000 0.0000 10.0000 100.0000 1000.0000; "
              "GD 2024-06-02 JT-KS02 0.0000 4.0000 6.0000 100.0000 600.0000; "
              "GD01 2024-06-03 BT-KS03 6.0000 0.0000 12.0000 150.0000 1800.0000"_s);
    // entered in date order, the replay ends where the posting did
    EXPECT_EQ(scalar(c, u"SELECT CAST(HargaAVG AS CHAR) FROM tr_kartuStock ORDER BY Urut DESC LIMIT 1"_s), averageCost(c, u"KS-A"_s));

    // one warehouse: its rows and its stock, the item's average
    c.exec(u"TRUNCATE tr_kartuStock; CALL tr_kartuStockGD('KS-A', 'GD01', '2034-01-01', '2034-01-01')"_s);
    EXPECT_EQ(scalar(c, card), u"GD01 2024-06-03 BT-KS03 6.0000 0.0000 6.0000 150.0000 900.0000"_s);

    // a document entered late is replayed in date order
    purchase(c, u"KS04"_s, u"2024-05-15"_s, u"KS-A"_s, 10, 40);
    c.exec(u"CALL tr_kartuStock('KS-A', NULL, '2034-01-01')"_s);
    EXPECT_EQ(scalar(c, u"SELECT GROUP_CONCAT(CONCAT_WS(' ', NoBukti, HargaAVG) ORDER BY Urut SEPARATOR '; ') FROM tr_kartuStock"_s),
              u"BT-KS04 40.0000; BT-KS01 70.0000; JT-KS02 70.0000; BT-KS03 105.4545"_s);

    // the opening stock enters the replay at its own cost, before everything
    c.exec(u"INSERT INTO tb_saldoawal (KodeBrg, KodeGd, Konv, SaldoAwal, HargaAvg) VALUES ('KS-A', 'GD', 1, 20, 10)"_s);
    c.exec(u"CALL tr_kartuStock('KS-A', NULL, '2034-01-01')"_s);
    EXPECT_EQ(scalar(c, u"SELECT GROUP_CONCAT(CONCAT_WS(' ', NoBukti, SaldoStock, HargaAVG) ORDER BY Urut SEPARATOR '; ')"
                        " FROM tr_kartuStock"_s),
              u"SA-KS-A 20.0000 10.0000; BT-KS04 30.0000 20.0000; BT-KS01 40.0000 40.0000; JT-KS02 36.0000 40.0000; "
              "BT-KS03 42.0000 62.8571"_s);
    c.exec(u"DELETE FROM tb_saldoawal WHERE KodeBrg = 'KS-A'"_s);
    c.exec(u"CALL tr_kartuStock('KS-A', NULL, '2034-01-01')"_s);

    // each session has its own card; the permanent table stays empty
    Connection other(params());
    other.exec(u"CALL tr_kartuStockGD('KS-A', 'GD01', NULL, '2034-01-01')"_s);
    EXPECT_EQ(scalar(other, u"SELECT COUNT(*) FROM tr_kartuStock"_s), u"1"_s);
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tr_kartuStock"_s), u"4"_s);
    Connection third(params());
    EXPECT_EQ(scalar(third, u"SELECT COUNT(*) FROM tr_kartuStock"_s), u"0"_s);
}

TEST_F(StockPositionTest, BufferStockFromTheIssuesOfTheLast90Days)
{
    Connection c(params());
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, JenisBrg, Aktif) VALUES"
           " ('BF-A', 'A', 'PCS', 'Inventory', 'Y'), ('BF-B', 'B', 'PCS', 'Inventory', 'Y'),"
           " ('BF-C', 'C', 'PCS', 'Non Inv', 'Y'), ('BF-D', 'D', 'PCS', 'Inventory', 'T')"_s);
    invoice(c, u"BF01"_s, u"DATE_SUB(CURDATE(), INTERVAL 1 DAY)"_s, u"BF-A"_s, 9);
    invoice(c, u"BF02"_s, u"DATE_SUB(CURDATE(), INTERVAL 2 DAY)"_s, u"BF-A"_s, 9);
    invoice(c, u"BF03"_s, u"DATE_SUB(CURDATE(), INTERVAL 120 DAY)"_s, u"BF-A"_s, 50); // too old
    invoice(c, u"BF04"_s, u"DATE_SUB(CURDATE(), INTERVAL 3 DAY)"_s, u"BF-B"_s, 5);
    c.exec(u"UPDATE tr_jual_m SET TglBatal = CURDATE() WHERE NoJual = 'BF04'"_s); // cancelled: no issue
    c.exec(u"INSERT INTO tr_bufferstock (KodeBrg, SafetyStock, ROP) VALUES ('OLD', 1, 1)"_s);
    const QString rows = u"SELECT GROUP_CONCAT(CONCAT_WS(' ', KodeBrg, SafetyStock, ROP, JenisBuffer) ORDER BY KodeBrg"
                         " SEPARATOR '; ') FROM tr_bufferstock"_s;
    // d = 18/90 = 0.2, s = sqrt(162/90 - 0.04), L = 7
    struct Case {
        int level;
        const char *rows;
    };
    const Case cases[] = {
        {95, "BF-A 6 8 Slow Moving; BF-B 0 0 Tidak Bergerak"},
        {80, "BF-A 3 5 Slow Moving; BF-B 0 0 Tidak Bergerak"},
    };
    for (const Case &k : cases) {
        c.exec(u"CALL CalculateStockBufferZSL(%1)"_s.arg(k.level));
        EXPECT_EQ(scalar(c, rows), QString::fromLatin1(k.rows)) << k.level;
    }
}

// --- branch transfers through the shared database ---------------------------------

TEST_F(StockPositionTest, ALockedBranchTransferMovesTheStockOfBothBranches)
{
    const QString receiver = testsupport::createBranchDatabase(u"stockpos_b"_s);
    const QString shared = testsupport::sharedDatabase();
    Connection a(params());
    Connection b(testsupport::paramsFor(receiver));
    a.exec(u"INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName) VALUES ('TRF-A', %2), ('TRF-B', %3)"_s.arg(
        shared, a.quote(database), a.quote(receiver)));
    for (Connection *c : {&a, &b})
        c->exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES ('MC-A', 'SEMEN', 'PCS', 0)"_s);
    a.exec(u"INSERT INTO `%1`.tr_mutasicabang_m (NoMutasi, TglKirim, TglTerima, CabangAsal, CabangTujuan, StatusMutasi)"
           " VALUES ('2400000001', '2024-07-01', '2024-07-03', 'TRF-A', 'TRF-B', 'Sudah Terima');"
           "INSERT INTO `%1`.tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg, Jml, Konv, Harga, ParafPengirim,"
           " ParafPenerima) VALUES ('2400000001', 1, 'MC-A', 2, 10, 700, 'Ya', 'Ya')"_s.arg(shared));
    // not locked: no stock moves
    a.exec(u"CALL HitungPosisiStock('MC-A', 'GD')"_s);
    EXPECT_EQ(stock(a, u"MC-A"_s, u"GD"_s), u"0.0000"_s);

    a.exec(u"UPDATE `%1`.tr_mutasicabang_m SET StatusMutasi = 'Terkunci' WHERE NoMutasi = '2400000001'"_s.arg(shared));
    // the sender's next stock position applies it at once
    a.exec(u"CALL HitungPosisiStock('MC-A', 'GD')"_s);
    EXPECT_EQ(stock(a, u"MC-A"_s, u"GD"_s), u"-20.0000"_s);
    EXPECT_EQ(ledgerOf(a, u"tr_mutasicabang_d"_s, u"2400000001"_s), u"K12 1 MC-A GD 2024-07-01 K 20.0000"_s);

    // the receiver's event applies it by itself
    QString arrived;
    for (int i = 0; i < 600 && arrived != u"20.0000"_s; ++i) {
        QThread::msleep(100);
        arrived = stock(b, u"MC-A"_s, u"GD"_s);
    }
    EXPECT_EQ(arrived, u"20.0000"_s);
    EXPECT_EQ(ledgerOf(b, u"tr_mutasicabang_d"_s, u"2400000001"_s), u"D12 1 MC-A GD 2024-07-03 D 20.0000"_s);
    EXPECT_EQ(averageCost(b, u"MC-A"_s), u"70.0000"_s);
    EXPECT_EQ(scalar(a, u"SELECT COUNT(*) FROM `%1`.tb_antrian_stock WHERE NoDokumen = '2400000001' AND TglProses IS NULL"_s
                            .arg(shared)),
              u"0"_s);

    // applying again changes nothing; a lock cannot be taken back, and a
    // transfer that is gone moves nothing
    a.exec(u"INSERT INTO `%1`.tb_antrian_stock (DatabaseName, Sumber, NoDokumen) VALUES (%2, 'tr_mutasicabang', '2400000001')"_s
               .arg(shared, a.quote(database)));
    a.exec(u"CALL HitungPosisiStock('MC-A', 'GD')"_s);
    EXPECT_EQ(stock(a, u"MC-A"_s, u"GD"_s), u"-20.0000"_s);
    a.exec(u"UPDATE `%1`.tr_mutasicabang_m SET StatusMutasi = 'Sudah Terima' WHERE NoMutasi = '2400000001'"_s.arg(shared));
    EXPECT_EQ(scalar(a, u"SELECT StatusMutasi FROM `%1`.tr_mutasicabang_m WHERE NoMutasi = '2400000001'"_s.arg(shared)),
              u"Terkunci"_s);
    a.exec(u"DELETE FROM `%1`.tr_mutasicabang_m WHERE NoMutasi = '2400000001'"_s.arg(shared));
    a.exec(u"CALL HitungPosisiStock('MC-A', 'GD')"_s);
    b.exec(u"CALL HitungPosisiStock('MC-A', 'GD')"_s);
    EXPECT_EQ(stock(a, u"MC-A"_s, u"GD"_s), u"0.0000"_s);
    EXPECT_EQ(stock(b, u"MC-A"_s, u"GD"_s), u"0.0000"_s);
    EXPECT_EQ(pairsOutOfStep(a), QString());
    EXPECT_EQ(pairsOutOfStep(b), QString());
}

// Toll returns are written into the shared database by the processing unit's
// own system; their stock reaches the branch through the queue.
TEST_F(StockPositionTest, TollReturnsReachTheBranchThroughTheQueue)
{
    const QString shared = testsupport::sharedDatabase();
    Connection c(params());
    c.exec(u"INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName) VALUES ('RTM-A', %2)"_s.arg(shared, c.quote(database)));
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES ('RM-A', 'KAIN', 'M', 20)"_s);
    c.exec(u"INSERT INTO tb_saldoawal (KodeBrg, KodeGd, Konv, SaldoAwal, HargaAvg) VALUES ('RM-A', 'GD', 1, 10, 20)"_s);
    struct Step {
        const char *sql; // %1: the shared database
        const char *ledger;
        const char *stock;
        const char *cost;
    };
    const Step steps[] = {
        {"INSERT INTO `%1`.tr_returmaklon_m VALUES ('RM2400001', '2024-09-01', 'DSV', 'RTM-A');"
         "INSERT INTO `%1`.tr_returmaklon_d VALUES ('RM2400001', 1, 'RM-A', 'GD', 10, 30)",
         "D14 1 RM-A GD 2024-09-01 D 10.0000", "20.0000", "25.0000"},
        // without a cost of its own the line comes back at the current average
        {"UPDATE `%1`.tr_returmaklon_d SET HargaAvg = NULL, Jml = 5 WHERE NoReturMaklon = 'RM2400001'",
         "D14 1 RM-A GD 2024-09-01 D 5.0000", "15.0000", "20.0000"},
        {"INSERT INTO `%1`.tr_returmaklon_m VALUES ('RM2400002', '2024-09-02', 'RTM-A', 'DSV');"
         "INSERT INTO `%1`.tr_returmaklon_d VALUES ('RM2400002', 1, 'RM-A', 'GD', 4, 20)",
         "D14 1 RM-A GD 2024-09-01 D 5.0000", "11.0000", "20.0000"},
        {"DELETE FROM `%1`.tr_returmaklon_d WHERE NoReturMaklon = 'RM2400001';"
         "DELETE FROM `%1`.tr_returmaklon_m WHERE NoReturMaklon = 'RM2400001'",
         "", "6.0000", "20.0000"},
    };
    for (const Step &k : steps) {
        c.exec(QString::fromLatin1(k.sql).arg(shared));
        c.exec(u"CALL HitungPosisiStock('RM-A', 'GD')"_s);
        EXPECT_EQ(ledgerOf(c, u"tr_returmaklon_d"_s, u"RM2400001"_s), QString::fromLatin1(k.ledger)) << k.sql;
        EXPECT_EQ(stock(c, u"RM-A"_s, u"GD"_s), QString::fromLatin1(k.stock)) << k.sql;
        EXPECT_EQ(averageCost(c, u"RM-A"_s), QString::fromLatin1(k.cost)) << k.sql;
        EXPECT_EQ(pairsOutOfStep(c), QString()) << k.sql;
    }
    EXPECT_EQ(ledgerOf(c, u"tr_returmaklon_d"_s, u"RM2400002"_s), u"K14 1 RM-A GD 2024-09-02 K 4.0000"_s);
}

// A run of the queue that meets a document another session is synchronising
// does not wait for it: that session may be waiting for row locks the run
// already holds. The document stays queued and the next run applies it. The
// session holds the document until its transaction ends, not only while it
// synchronises: a run that took the document meanwhile would wait for the
// rows it left uncommitted.
TEST_F(StockPositionTest, TheQueueLeavesADocumentAnotherSessionHoldsForItsNextRun)
{
    const QString shared = testsupport::sharedDatabase();
    Connection a(params());
    Connection b(params());
    Connection c(params());
    a.exec(u"INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName) VALUES ('RTM-Q', %2)"_s.arg(shared, a.quote(database)));
    a.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES ('RQ-A', 'BENANG', 'KG', 10),"
           " ('RQ-B', 'KAPAS', 'KG', 10)"_s);
    // Items that have moved before: the first stock row of an item would lock
    // the gap it goes into, where the other item's row goes too.
    a.exec(u"INSERT INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir) VALUES ('RQ-A', 'GD', 'BENANG', 0),"
           " ('RQ-B', 'GD', 'KAPAS', 0)"_s);
    a.exec(u"INSERT INTO `%1`.tr_returmaklon_m VALUES ('RQ2400001', '2024-10-01', 'DSV', 'RTM-Q'),"
           " ('RQ2400002', '2024-10-02', 'DSV', 'RTM-Q');"
           "INSERT INTO `%1`.tr_returmaklon_d VALUES ('RQ2400001', 1, 'RQ-B', 'GD', 3, 10),"
           " ('RQ2400002', 1, 'RQ-A', 'GD', 4, 10)"_s.arg(shared));
    const QString queued = u"SELECT COUNT(*) > 0 FROM `%1`.tb_antrian_stock WHERE DatabaseName = %2 AND NoDokumen = 'RQ2400001'"
                           " AND TglProses IS NULL"_s.arg(shared, a.quote(database));
    const auto canTake = [&c](const QString &no) {
        c.exec(u"START TRANSACTION; CALL stk_CobaKunci('RM', %1, @k)"_s.arg(c.quote(no)));
        const QString taken = scalar(c, u"SELECT @k"_s);
        c.exec(u"ROLLBACK"_s);
        return taken == u"1"_s;
    };

    // b has synchronised the first document in a save still open.
    b.exec(u"START TRANSACTION; CALL stk_Maklon_Sinkron('RM', 'RQ2400001')"_s);
    a.exec(u"SET SESSION innodb_lock_wait_timeout = 5"_s);
    EXPECT_EQ(failure(a, u"CALL HitungPosisiStock('RQ-A', 'GD')"_s), QString());
    EXPECT_EQ(ledgerOf(a, u"tr_returmaklon_d"_s, u"RQ2400001"_s), QString());
    EXPECT_EQ(ledgerOf(a, u"tr_returmaklon_d"_s, u"RQ2400002"_s), u"D14 1 RQ-A GD 2024-10-02 D 4.0000"_s);
    EXPECT_EQ(stock(a, u"RQ-A"_s, u"GD"_s), u"4.0000"_s);
    EXPECT_EQ(scalar(a, queued), u"1"_s);
    // The run gave back every lock it took: b's own is the only one left.
    EXPECT_FALSE(canTake(u"RQ2400001"_s));
    EXPECT_TRUE(canTake(u"RQ2400002"_s));
    // a document on one of the last slots (1015) has its lock too
    EXPECT_TRUE(canTake(u"RQ2400016"_s));

    b.exec(u"COMMIT"_s);
    EXPECT_TRUE(canTake(u"RQ2400001"_s));
    a.exec(u"CALL HitungPosisiStock('RQ-A', 'GD')"_s);
    EXPECT_EQ(ledgerOf(a, u"tr_returmaklon_d"_s, u"RQ2400001"_s), u"D14 1 RQ-B GD 2024-10-01 D 3.0000"_s);
    EXPECT_EQ(stock(a, u"RQ-A"_s, u"GD"_s), u"4.0000"_s);
    EXPECT_EQ(stock(a, u"RQ-B"_s, u"GD"_s), u"3.0000"_s);
    EXPECT_EQ(scalar(a, queued), u"0"_s);
    EXPECT_EQ(pairsOutOfStep(a), QString());
}

// The event runs every 5 seconds and the server logs every warning a run
// leaves: a run that finds the queue empty (the usual case) leaves none.
TEST_F(StockPositionTest, ARunOverAnEmptyQueueLeavesNoWarning)
{
    Connection c(params());
    c.exec(u"CALL TerapkanAntrianStock()"_s);
    EXPECT_EQ(scalar(c, u"SELECT @@warning_count"_s), u"0"_s);
}

// A queued transfer the branch cannot post (a quantity its books cannot
// hold, written by a program that did not check it) is set aside with the
// server's message; the transfers queued before and after it are applied,
// nothing of it is. The runs leave it alone; applying it again refuses
// while it still stands, and clears it once the transfer is taken back.
TEST_F(StockPositionTest, ABadQueueRowIsSetAsideAndTheRowsAroundItAreApplied)
{
    const QString shared = testsupport::sharedDatabase();
    Connection c(params());
    c.exec(u"INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName) VALUES ('TRQ-S', NULL), ('TRQ-R', %2)"_s.arg(
        shared, c.quote(database)));
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES ('TQ-A', 'KAWAT', 'ROL', 0)"_s);
    // Three transfers to this branch, locked one after the other.
    for (const auto &[no, jml] : {std::pair{"2400000101", "2"}, {"2400000102", "1000000000000"}, {"2400000103", "3"}})
        c.exec(u"INSERT INTO `%1`.tr_mutasicabang_m (NoMutasi, TglKirim, TglTerima, CabangAsal, CabangTujuan,"
               " StatusMutasi) VALUES ('%2', '2024-07-01', '2024-07-03', 'TRQ-S', 'TRQ-R', 'Sudah Terima');"
               "INSERT INTO `%1`.tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg, Jml, Konv, Harga, ParafPengirim,"
               " ParafPenerima) VALUES ('%2', 1, 'TQ-A', %3, 1, 50000, 'Ya', 'Ya');"
               "UPDATE `%1`.tr_mutasicabang_m SET StatusMutasi = 'Terkunci' WHERE NoMutasi = '%2'"_s.arg(
                   shared, QString::fromLatin1(no), QString::fromLatin1(jml)));
    const QString queue = u"SELECT GROUP_CONCAT(CONCAT(NoDokumen, ':', TglProses IS NOT NULL, ':', TglTunda IS NOT NULL,"
                          " ':', IFNULL(AlasanTunda, '-')) ORDER BY ID SEPARATOR ' | ') FROM `%1`.tb_antrian_stock"
                          " WHERE DatabaseName = %2 AND NoDokumen LIKE '24000001%'"_s.arg(shared, c.quote(database));
    const QString waiting = u"SELECT COUNT(*) FROM `%1`.tb_antrian_stock WHERE DatabaseName = %2"
                            " AND TglProses IS NULL AND TglTunda IS NULL"_s.arg(shared, c.quote(database));
    // This session's run, or the branch's event running beside it.
    auto applyQueue = [&] {
        c.exec(u"CALL TerapkanAntrianStock()"_s);
        for (int i = 0; i < 300 && scalar(c, waiting) != u"0"; ++i)
            QThread::msleep(100);
    };
    const QString refusal = u"Jumlah atau Nilai Barang TQ-A Melebihi Batas, Transaksi Tidak Dapat Disimpan ..!"_s;

    applyQueue();
    EXPECT_EQ(scalar(c, queue), u"2400000101:1:0:- | 2400000102:0:1:"_s + refusal + u" | 2400000103:1:0:-"_s);
    EXPECT_EQ(ledgerOf(c, u"tr_mutasicabang_d"_s, u"2400000101"_s), u"D12 1 TQ-A GD 2024-07-03 D 2.0000"_s);
    EXPECT_EQ(ledgerOf(c, u"tr_mutasicabang_d"_s, u"2400000102"_s), QString());
    EXPECT_EQ(ledgerOf(c, u"tr_mutasicabang_d"_s, u"2400000103"_s), u"D12 1 TQ-A GD 2024-07-03 D 3.0000"_s);
    EXPECT_EQ(stock(c, u"TQ-A"_s, u"GD"_s), u"5.0000"_s);
    EXPECT_EQ(averageCost(c, u"TQ-A"_s), u"50000.0000"_s);
    EXPECT_EQ(pairsOutOfStep(c), QString());
    // The check of the books names it while it waits.
    auto queueBreaks = [&c] { return testsupport::consistencyBreaks(c).filter(QRegularExpression(u"^Antrian\\|"_s)); };
    EXPECT_EQ(queueBreaks(), QStringList{u"Antrian|tr_mutasicabang 2400000102|TglTunda|<null>|<null>"_s});

    const QString id = scalar(c, u"SELECT ID FROM `%1`.tb_antrian_stock WHERE DatabaseName = %2"
                                 " AND NoDokumen = '2400000102'"_s.arg(shared, c.quote(database)));
    // The runs leave it alone: the time it was set aside stays.
    c.exec(u"UPDATE `%1`.tb_antrian_stock SET TglTunda = '2024-01-01 00:00:00' WHERE ID = %2"_s.arg(shared, id));
    applyQueue();
    EXPECT_EQ(scalar(c, u"SELECT TglTunda FROM `%1`.tb_antrian_stock WHERE ID = %2"_s.arg(shared, id)),
              u"2024-01-01 00:00:00"_s);

    const QString again = u"START TRANSACTION; CALL TerapkanAntrianStockUlang(%1); COMMIT"_s.arg(id);
    // Still as it was: refused with the same message, and it stays set aside.
    EXPECT_EQ(failure(c, again), refusal);
    c.exec(u"ROLLBACK"_s);
    EXPECT_EQ(scalar(c, queue), u"2400000101:1:0:- | 2400000102:0:1:"_s + refusal + u" | 2400000103:1:0:-"_s);

    // Taken back at the source (a locked transfer's lines cannot change). The
    // branch's own runs are held off meanwhile, so that they leave the change
    // queued by the delete to the user.
    Connection user(params());
    auto held = std::make_unique<testsupport::QueueRunsHeld>(params());
    user.exec(u"DELETE FROM `%1`.tr_mutasicabang_m WHERE NoMutasi = '2400000102'"_s.arg(shared));
    user.exec(again);
    EXPECT_EQ(scalar(c, queue), u"2400000101:1:0:- | 2400000102:1:1:"_s + refusal
                                    + u" | 2400000103:1:0:- | 2400000102:0:0:-"_s);
    held.reset();
    EXPECT_EQ(failure(c, again), u"Antrian stock "_s + id + u" tidak ada atau sudah diterapkan ..!"_s);
    c.exec(u"ROLLBACK"_s);
    applyQueue();
    EXPECT_EQ(ledgerOf(c, u"tr_mutasicabang_d"_s, u"2400000102"_s), QString());
    EXPECT_EQ(stock(c, u"TQ-A"_s, u"GD"_s), u"5.0000"_s);
    EXPECT_EQ(pairsOutOfStep(c), QString());
    EXPECT_EQ(queueBreaks(), QStringList());
}

// A toll return back from "DSV" takes its items for their cost in key
// order, the line without a cost of its own at its item's average: a
// purchase of both items saved meanwhile (its items in key order too) waits
// for it or it for the purchase, and both are stored.
TEST_F(StockPositionTest, ATollReturnTakesItsItemsInKeyOrderBesideAPurchaseOfThem)
{
    const QString shared = testsupport::sharedDatabase();
    Connection buyer(params());
    Connection queue(params());
    buyer.exec(u"INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName) VALUES ('RTM-K', %2)"_s.arg(shared, buyer.quote(database)));
    buyer.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES ('RK-A', 'KAIN', 'M', 10),"
               " ('RK-B', 'KANCING', 'PCS', 20)"_s);
    // the event passes its runs meanwhile; the test syncs the return itself
    const testsupport::QueueRunsHeld held(params());
    queue.connect();
    // an earlier return, applied: the next one's ledger rows follow its rows
    buyer.exec(u"INSERT INTO `%1`.tr_returmaklon_m VALUES ('RK2400000', '2024-10-31', 'DSV', 'RTM-K');"
               "INSERT INTO `%1`.tr_returmaklon_d VALUES ('RK2400000', 1, 'RK-A', 'GD', 1, 10);"
               "CALL stk_Maklon_Sinkron('RM', 'RK2400000');"
               "INSERT INTO `%1`.tr_returmaklon_m VALUES ('RK2400001', '2024-11-01', 'DSV', 'RTM-K');"
               "INSERT INTO `%1`.tr_returmaklon_d VALUES ('RK2400001', 1, 'RK-A', 'GD', 2, 12),"
               " ('RK2400001', 2, 'RK-B', 'GD', 3, NULL)"_s.arg(shared));

    buyer.exec(u"START TRANSACTION"_s);
    purchase(buyer, u"RKB0001"_s, u"2024-11-02"_s, u"RK-A"_s, 5, 10);
    QString returnError;
    std::thread sync([&queue, &returnError] {
        try {
            queue.exec(u"START TRANSACTION; CALL stk_Maklon_Sinkron('RM', 'RK2400001'); COMMIT"_s);
        } catch (const db::Error &e) {
            returnError = e.message();
        }
    });
    // the return waits for the purchase's first item
    Connection watcher(params());
    EXPECT_TRUE(waitForStatement(watcher, queue.threadId(), u"%FROM tm_barang WHERE KodeBrg = %FOR UPDATE"_s));
    EXPECT_EQ(failure(buyer, u"INSERT INTO tr_beli_d (TransBeli,NoBeli,ItemBeli,KodeBrg,KodeGd,Jml,Konv,Harga) VALUES"
                             " ('BT','RKB0001',2,'RK-B','GD',4,1,20); CALL StockAfter(\"Pembelian\",'RKB0001'); COMMIT"_s),
              QString());
    sync.join();
    EXPECT_EQ(returnError, QString());
    EXPECT_EQ(stock(buyer, u"RK-A"_s, u"GD"_s), u"8.0000"_s);
    EXPECT_EQ(stock(buyer, u"RK-B"_s, u"GD"_s), u"7.0000"_s);
    EXPECT_EQ(ledgerOf(buyer, u"tr_returmaklon_d"_s, u"RK2400001"_s),
              u"D14 1 RK-A GD 2024-11-01 D 2.0000; D14 2 RK-B GD 2024-11-01 D 3.0000"_s);
    EXPECT_EQ(pairsOutOfStep(buyer), QString());
}

// A run of the queue holds no entry but its own branch's: another branch's
// branch transfer, locked meanwhile, queues itself without waiting for the
// run. (With a lock wait limit of one second a wait shows as an error. The
// run still holds the place of this branch's next entry, which the other
// branches' databases, named after this one, are clear of.)
TEST_F(StockPositionTest, AQueueRunHoldsNoEntryOfAnotherBranch)
{
    const QString shared = testsupport::sharedDatabase();
    Connection run(params());
    Connection other(params());
    run.exec(u"INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName) VALUES ('RTQ-A', %2), ('RTQ-X', 'zz_rtq_cabang_x'),"
             " ('RTQ-Y', 'zz_rtq_cabang_y');"
             "INSERT INTO `%1`.tr_mutasicabang_m (NoMutasi, TglKirim, CabangAsal, CabangTujuan, StatusMutasi) VALUES"
             " ('2400000091', '2024-12-01', 'RTQ-A', 'RTQ-Y', 'Belum Terima'),"
             " ('2400000092', '2024-12-02', 'RTQ-X', 'RTQ-Y', 'Belum Terima')"_s.arg(shared, run.quote(database)));
    // this branch's own entries are all applied
    run.exec(u"UPDATE `%1`.tr_mutasicabang_m SET StatusMutasi = 'Terkunci' WHERE NoMutasi = '2400000091';"
             "CALL TerapkanAntrianStock()"_s.arg(shared));

    run.exec(u"START TRANSACTION; CALL TerapkanAntrianStock()"_s);
    other.exec(u"SET SESSION innodb_lock_wait_timeout = 1"_s);
    EXPECT_EQ(failure(other, u"UPDATE `%1`.tr_mutasicabang_m SET StatusMutasi = 'Terkunci' WHERE NoMutasi = '2400000092'"_s
                                 .arg(shared)),
              QString());
    run.exec(u"COMMIT"_s);
    EXPECT_EQ(scalar(other, u"SELECT COUNT(*) FROM `%1`.tb_antrian_stock WHERE NoDokumen = '2400000092'"_s.arg(shared)),
              u"2"_s);
}

TEST_F(StockPositionTest, TollDispatchAndReceiptMoveTheStockOfThisBranchOnly)
{
    const QString shared = testsupport::sharedDatabase();
    Connection c(params());
    c.exec(u"INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName) VALUES ('TOL-A', %2), ('TOL-X', 'lain')"_s.arg(
        shared, c.quote(database)));
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES ('TL-M', 'BAHAN', 'KG', 12),"
           " ('TL-F', 'JADI', 'PCS', 0)"_s);
    c.exec(u"INSERT INTO tb_saldoawal (KodeBrg, KodeGd, Konv, SaldoAwal, HargaAvg) VALUES ('TL-M', 'GD', 1, 50, 12)"_s);
    const QString jm = u"INSERT INTO `%1`.tr_jualmaklon_m (NoJualMaklon, CabangAsal, CabangTujuan, TglJualMaklon)"
                       " VALUES (%2, %3, 'DSV', '2024-08-01');"
                       "INSERT INTO `%1`.tr_jualmaklon_d (NoJualMaklon, ItemJualMaklon, KodeBrg, Jml, KodeGD)"
                       " VALUES (%2, 1, 'TL-M', 20, 'GD')"_s;
    struct Step {
        QString sql;
        const char *source;
        const char *number;
        const char *ledger;
        const char *material;
        const char *finished;
        const char *cost;
    };
    const Step steps[] = {
        {jm.arg(shared, u"'JM2400001'"_s, u"'TOL-A'"_s) + u";CALL stk_JualMaklon_Simpan('JM2400001')"_s, "tr_jualmaklon_d",
         "JM2400001", "K13 1 TL-M GD 2024-08-01 K 20.0000", "30.0000", "<none>", "0.0000"},
        {u"UPDATE `%1`.tr_jualmaklon_d SET Jml = 15 WHERE NoJualMaklon = 'JM2400001';"
         "CALL stk_JualMaklon_Simpan('JM2400001')"_s.arg(shared),
         "tr_jualmaklon_d", "JM2400001", "K13 1 TL-M GD 2024-08-01 K 15.0000", "35.0000", "<none>", "0.0000"},
        // another branch's dispatch is not this branch's stock
        {jm.arg(shared, u"'JM2400002'"_s, u"'TOL-X'"_s) + u";CALL stk_JualMaklon_Simpan('JM2400002')"_s, "tr_jualmaklon_d",
         "JM2400002", "", "35.0000", "<none>", "0.0000"},
        {u"INSERT INTO `%1`.tr_belimaklon_m (NoBeliMaklon, CabangAsal, CabangTujuan, TglBeliMaklon) VALUES ('BM2400001', 'DSV', 'TOL-A', '2024-08-05');"
         "INSERT INTO `%1`.tr_belimaklon_d (NoBeliMaklon, ItemBeliMaklon, KodeBrg, KodeBrgMentah, HargaAvg, HargaJual, Jml, KodeGD)"
         " VALUES ('BM2400001', 1, 'TL-F', 'TL-M', 36, 4, 5, 'GD');"
         "CALL stk_BeliMaklon_Simpan('BM2400001')"_s.arg(shared),
         "tr_belimaklon_d", "BM2400001", "D13 1 TL-F GD 2024-08-05 D 5.0000", "35.0000", "5.0000", "40.0000"},
        // a delete removes the lines before the routine runs
        {u"DELETE FROM `%1`.tr_belimaklon_d WHERE NoBeliMaklon = 'BM2400001';"
         "DELETE FROM `%1`.tr_belimaklon_m WHERE NoBeliMaklon = 'BM2400001';"
         "CALL stk_BeliMaklon_Hapus('BM2400001')"_s.arg(shared),
         "tr_belimaklon_d", "BM2400001", "", "35.0000", "0.0000", "40.0000"},
        {u"DELETE FROM `%1`.tr_jualmaklon_d WHERE NoJualMaklon = 'JM2400001';"
         "DELETE FROM `%1`.tr_jualmaklon_m WHERE NoJualMaklon = 'JM2400001';"
         "CALL stk_JualMaklon_Hapus('JM2400001')"_s.arg(shared),
         "tr_jualmaklon_d", "JM2400001", "", "50.0000", "0.0000", "40.0000"},
    };
    for (const Step &s : steps) {
        c.exec(s.sql);
        EXPECT_EQ(ledgerOf(c, QString::fromLatin1(s.source), QString::fromLatin1(s.number)), QString::fromLatin1(s.ledger))
            << qPrintable(s.sql);
        EXPECT_EQ(stock(c, u"TL-M"_s, u"GD"_s), QString::fromLatin1(s.material)) << qPrintable(s.sql);
        EXPECT_EQ(stock(c, u"TL-F"_s, u"GD"_s), QString::fromLatin1(s.finished)) << qPrintable(s.sql);
        EXPECT_EQ(averageCost(c, u"TL-F"_s), QString::fromLatin1(s.cost)) << qPrintable(s.sql);
        EXPECT_EQ(pairsOutOfStep(c), QString()) << qPrintable(s.sql);
    }
}

} // namespace
