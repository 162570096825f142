// The stock ledger against the real server: the opening stock and the retail
// sale lines move tm_stockbrg through the ledger, inside the writer's
// transaction, and every stock row equals its ledger sum. Also the
// posting-period check that every document save calls, and the demo branch's
// cash desk.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include "StockChecks.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;
using db::Connection;
using testsupport::scalar;

namespace {

// One statement and the stock of pairs ("item/warehouse") after it.
struct LedgerStep {
    const char *sql;
    std::initializer_list<std::pair<const char *, const char *>> stock;
};

class StockLedgerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = testsupport::createBranchDatabase(u"stockledger"_s); }

    static db::ConnectionParams params() { return testsupport::paramsFor(database); }

    // StockAkhir of a pair as text, "<none>" without a stock row.
    static QString stock(Connection &c, const QString &item, const QString &warehouse)
    {
        return scalar(c, u"SELECT CAST(StockAkhir AS CHAR) FROM tm_stockbrg WHERE KodeBrg = :b AND KodeGd = :g"_s,
                      {{u"b"_s, item}, {u"g"_s, warehouse}});
    }

    // Pairs whose stock row differs from the sum of their ledger rows, a
    // pair with ledger rows and no stock row included; empty when all agree.
    static QString pairsOutOfStep(Connection &c)
    {
        return scalar(
            c, u"SELECT IFNULL(GROUP_CONCAT(CONCAT(p.KodeBrg, '/', p.KodeGd, ' stock ', IFNULL(s.StockAkhir, 'none'),"
               " ' ledger ', IFNULL(l.Saldo, 0)) SEPARATOR '; '), '') FROM ("
               " SELECT KodeBrg, KodeGd FROM tm_stockbrg UNION SELECT KodeBrg, KodeGD FROM tr_kartustock_new) p"
               " LEFT JOIN tm_stockbrg s ON s.KodeBrg = p.KodeBrg AND s.KodeGd = p.KodeGd"
               " LEFT JOIN (SELECT KodeBrg, KodeGD, SUM(Debet - Kredit) AS Saldo FROM tr_kartustock_new"
               "  GROUP BY KodeBrg, KodeGD) l ON l.KodeBrg = p.KodeBrg AND l.KodeGD = p.KodeGd"
               " WHERE IFNULL(s.StockAkhir, 0) <> IFNULL(l.Saldo, 0) OR (s.KodeBrg IS NULL AND l.KodeBrg IS NOT NULL)"_s);
    }

    // The ledger rows of one document, one "code line item warehouse date
    // D/K quantity" each, reversals last.
    static QString ledgerOf(Connection &c, const QString &source, const QString &number)
    {
        return scalar(c, u"SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(' ', KodeMutasi, NoItemTrans, KodeBrg, KodeGD, Tanggal,"
                         " LEFT(DK, 1), Debet + Kredit) ORDER BY Batal, NoItemTrans, ID SEPARATOR '; '), '')"
                         " FROM tr_kartustock_new WHERE Sumber = :s AND NoTrans = :n"_s,
                      {{u"s"_s, source}, {u"n"_s, number}});
    }

    // The item itself, as the item master holds it: lines of unknown items are refused.
    static void item(Connection &c, const QString &code)
    {
        c.exec(u"INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, Satuan) VALUES (%1, %1, 'PCS')"_s.arg(c.quote(code)));
    }

    static void opening(Connection &c, const QString &item, double quantity)
    {
        StockLedgerTest::item(c, item);
        c.exec(u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg)"
               " VALUES (%1, %1, 'GD', 'PCS', 1, %2, 1000)"_s.arg(c.quote(item), QString::number(quantity)));
    }

    // A sale header as the cash desk writes it (double-quoted literals).
    static void sale(Connection &c, const QString &number, const QString &date)
    {
        c.exec(u"insert into tr_jualr_m(transretail,NoJualR,tgljual,tglentry,namacust,kasir) values(\"JR\",%1,%2,"
               "\"2024-03-05:10:11:12\",\"Budi\",\"admin\")"_s.arg(c.quote(number), c.quote(date)));
    }

    static void line(Connection &c, const QString &number, int item, const QString &code, const QString &warehouse,
                     double quantity, double factor)
    {
        c.exec(u"insert into tr_jualr_d(transretail,NoJualR,ItemJual,kodebrg,kodegd,namabrg,harga,disc,discpersen,jml,"
               "konv,satuan,hargaretail,total,hargaavg) values(\"JR\",%1,%2,%3,%4,\"Barang\",1000,0,0,%5,%6,\"PCS\",0,"
               "1000,500)"_s.arg(c.quote(number), QString::number(item), c.quote(code), c.quote(warehouse),
                                 QString::number(quantity), QString::number(factor)));
    }

    static void runSteps(Connection &c, std::initializer_list<LedgerStep> steps)
    {
        for (const LedgerStep &step : steps) {
            c.exec(QString::fromUtf8(step.sql));
            for (const auto &[pair, expected] : step.stock) {
                const QStringList p = QString::fromLatin1(pair).split(u'/');
                EXPECT_EQ(stock(c, p[0], p[1]), QString::fromLatin1(expected)) << step.sql << "\n  -> " << pair;
            }
            EXPECT_EQ(pairsOutOfStep(c), QString()) << step.sql;
        }
    }

    static inline QString database;
};

TEST_F(StockLedgerTest, OpeningStockIsOneLedgerRowPerItemInBaseUnits)
{
    Connection c(params());
    runSteps(c, {
                    {"INSERT INTO tb_saldoawal (KodeBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) "
                     "VALUES ('SA-A', 'GD', 'LSN', 12, 10, 3000)",
                     {{"SA-A/GD", "120.0000"}}},
                    {"UPDATE tb_saldoawal SET SaldoAwal = 5 WHERE KodeBrg = 'SA-A'", {{"SA-A/GD", "60.0000"}}},
                    // a missing or zero factor counts 1
                    {"UPDATE tb_saldoawal SET Konv = 0 WHERE KodeBrg = 'SA-A'", {{"SA-A/GD", "5.0000"}}},
                    {"UPDATE tb_saldoawal SET Konv = NULL, SaldoAwal = 7.5 WHERE KodeBrg = 'SA-A'",
                     {{"SA-A/GD", "7.5000"}}},
                    // another warehouse takes the stock with it
                    {"UPDATE tb_saldoawal SET KodeGd = 'GD2', Konv = 12, SaldoAwal = 2 WHERE KodeBrg = 'SA-A'",
                     {{"SA-A/GD", "0.0000"}, {"SA-A/GD2", "24.0000"}}},
                    {"UPDATE tb_saldoawal SET HargaAvg = 3100 WHERE KodeBrg = 'SA-A'", {{"SA-A/GD2", "24.0000"}}},
                    // another item code: the old item loses it
                    {"UPDATE tb_saldoawal SET KodeBrg = 'SA-B' WHERE KodeBrg = 'SA-A'",
                     {{"SA-A/GD2", "0.0000"}, {"SA-B/GD2", "24.0000"}}},
                    // a negative opening is an issue
                    {"UPDATE tb_saldoawal SET SaldoAwal = -3 WHERE KodeBrg = 'SA-B'", {{"SA-B/GD2", "-36.0000"}}},
                    {"DELETE FROM tb_saldoawal WHERE KodeBrg = 'SA-B'", {{"SA-B/GD2", "0.0000"}}},
                });
    EXPECT_EQ(ledgerOf(c, u"tb_saldoawal"_s, u"SA-B"_s), QString());

    // The opening row is dated before every document and carries its cost;
    // the stock row it creates carries the item's name.
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan) VALUES ('SA-C', 'KAPUR TULIS', 'PCS')"_s);
    c.exec(u"INSERT INTO tb_saldoawal (KodeBrg, KodeGd, Konv, SaldoAwal, HargaAvg) VALUES ('SA-C', 'GD', 6, 4, 250)"_s);
    EXPECT_EQ(ledgerOf(c, u"tb_saldoawal"_s, u"SA-C"_s), u"AX 0 SA-C GD 1999-12-31 D 24.0000"_s);
    EXPECT_EQ(scalar(c, u"SELECT CONCAT_WS('|', Tipe, TransID, HargaSatuan) FROM tr_kartustock_new WHERE NoTrans = 'SA-C'"_s),
              u"SaldoAwal|SA|250.0000"_s);
    EXPECT_EQ(scalar(c, u"SELECT CONCAT_WS('|', NamaBrg, StockAkhir) FROM tm_stockbrg WHERE KodeBrg = 'SA-C'"_s),
              u"KAPUR TULIS|24.0000"_s);
}

TEST_F(StockLedgerTest, SaleLinesMoveTheStockOfTheirItemAndWarehouse)
{
    Connection c(params());
    opening(c, u"JR-A"_s, 100);
    opening(c, u"JR-B"_s, 50);
    sale(c, u"T0000001"_s, u"2024-03-05"_s);
    // As the cash desk's save writes and renumbers the lines.
    runSteps(c, {
                    {"insert into tr_jualr_d(transretail,NoJualR,ItemJual,kodebrg,kodegd,jml,konv,satuan) "
                     "values(\"JR\",\"T0000001\",1,\"JR-A\",\"GD\",2,12,\"LSN\")",
                     {{"JR-A/GD", "76.0000"}}},
                    {"insert into tr_jualr_d(transretail,NoJualR,ItemJual,kodebrg,kodegd,jml,konv,satuan) "
                     "values(\"JR\",\"T0000001\",2,\"JR-B\",\"GD\",1.5,1,\"PCS\")",
                     {{"JR-B/GD", "48.5000"}, {"JR-A/GD", "76.0000"}}},
                    {"update tr_jualr_d set jml=3 where transretail='JR' and NoJualR='T0000001' and ItemJual=1",
                     {{"JR-A/GD", "64.0000"}}},
                    {"update tr_jualr_d set satuan='PCS',Konv=1 where NoJualR='T0000001' and ItemJual=1",
                     {{"JR-A/GD", "97.0000"}}},
                    // a missing factor counts 1
                    {"update tr_jualr_d set Konv=0 where NoJualR='T0000001' and ItemJual=1", {{"JR-A/GD", "97.0000"}}},
                    {"update tr_jualr_d set kodegd='GD2' where NoJualR='T0000001' and ItemJual=1",
                     {{"JR-A/GD", "100.0000"}, {"JR-A/GD2", "-3.0000"}}},
                    {"update tr_jualr_d set kodebrg='JR-B',kodegd='GD' where NoJualR='T0000001' and ItemJual=1",
                     {{"JR-A/GD2", "0.0000"}, {"JR-B/GD", "45.5000"}}},
                    // renumbered lines keep their stock
                    {"update tr_jualr_d set itemjual=3 where NoJualR='T0000001' and ItemJual=1",
                     {{"JR-B/GD", "45.5000"}}},
                    {"update tr_jualr_d set itemjual=1 where NoJualR='T0000001' and ItemJual=2",
                     {{"JR-B/GD", "45.5000"}}},
                });
    EXPECT_EQ(ledgerOf(c, u"tr_jualr_d"_s, u"T0000001"_s),
              u"K4 1 JR-B GD 2024-03-05 K 1.5000; K4 3 JR-B GD 2024-03-05 K 3.0000"_s);

    // A rewrite that changes no quantity leaves the ledger rows as they are.
    const QString before = scalar(c, u"SELECT GROUP_CONCAT(ID ORDER BY ID) FROM tr_kartustock_new WHERE NoTrans = 'T0000001'"_s);
    c.exec(u"update tr_jualr_d set harga=1250,disc=50,total=3600,namabrg='X' where NoJualR='T0000001'"_s);
    c.exec(u"update tr_jualr_m set NoJualR='T0000001',TglJual='2024-03-05',namacust='Ani',Nilai=5000 "
           "where NoJualR='T0000001' and transretail='JR'"_s);
    EXPECT_EQ(scalar(c, u"SELECT GROUP_CONCAT(ID ORDER BY ID) FROM tr_kartustock_new WHERE NoTrans = 'T0000001'"_s), before);

    runSteps(c, {
                    {"delete from tr_jualr_d where TransRetail='JR' and NoJualR='T0000001' and ItemJual=3",
                     {{"JR-B/GD", "48.5000"}}},
                    {"delete from tr_jualr_d where TransRetail='JR' and NoJualR='T0000001' and ItemJual=1",
                     {{"JR-B/GD", "50.0000"}, {"JR-A/GD", "100.0000"}}},
                    {"delete from tr_jualr_m where TransRetail='JR' and NoJualR='T0000001'", {{"JR-A/GD", "100.0000"}}},
                });
    EXPECT_EQ(ledgerOf(c, u"tr_jualr_d"_s, u"T0000001"_s), QString());
}

TEST_F(StockLedgerTest, TheHeaderDateAndCancellationCarryTheLinesWithThem)
{
    Connection c(params());
    opening(c, u"BT-A"_s, 100);
    sale(c, u"T0000004"_s, u"2024-03-05"_s);
    line(c, u"T0000004"_s, 1, u"BT-A"_s, u"GD"_s, 2, 5);
    line(c, u"T0000004"_s, 2, u"BT-A"_s, u"GD"_s, 1, 1);
    EXPECT_EQ(stock(c, u"BT-A"_s, u"GD"_s), u"89.0000"_s);

    struct Case {
        const char *sql;
        const char *stock;
        const char *ledger;
    };
    const Case cases[] = {
        {"update tr_jualr_m set TglJual='2024-03-09' where NoJualR='T0000004'", "89.0000",
         "K4 1 BT-A GD 2024-03-09 K 10.0000; K4 2 BT-A GD 2024-03-09 K 1.0000"},
        {"update tr_jualr_m set TglBatal='2024-03-10 14:00:00' where NoJualR='T0000004'", "100.0000",
         "K4 1 BT-A GD 2024-03-09 K 10.0000; K4 2 BT-A GD 2024-03-09 K 1.0000; "
         "DX4 1 BT-A GD 2024-03-10 D 10.0000; DX4 2 BT-A GD 2024-03-10 D 1.0000"},
        {"update tr_jualr_m set TglBatal='2024-03-11' where NoJualR='T0000004'", "100.0000",
         "K4 1 BT-A GD 2024-03-09 K 10.0000; K4 2 BT-A GD 2024-03-09 K 1.0000; "
         "DX4 1 BT-A GD 2024-03-11 D 10.0000; DX4 2 BT-A GD 2024-03-11 D 1.0000"},
        // a line added to a cancelled sale is cancelled with it
        {"insert into tr_jualr_d(transretail,NoJualR,ItemJual,kodebrg,kodegd,jml,konv) "
         "values('JR','T0000004',3,'BT-A','GD',4,1)",
         "100.0000",
         "K4 1 BT-A GD 2024-03-09 K 10.0000; K4 2 BT-A GD 2024-03-09 K 1.0000; K4 3 BT-A GD 2024-03-09 K 4.0000; "
         "DX4 1 BT-A GD 2024-03-11 D 10.0000; DX4 2 BT-A GD 2024-03-11 D 1.0000; DX4 3 BT-A GD 2024-03-11 D 4.0000"},
        // the "empty" dates some documents store are no cancellation
        {"update tr_jualr_m set TglBatal='1899-12-30' where NoJualR='T0000004'", "85.0000",
         "K4 1 BT-A GD 2024-03-09 K 10.0000; K4 2 BT-A GD 2024-03-09 K 1.0000; K4 3 BT-A GD 2024-03-09 K 4.0000"},
        {"update tr_jualr_m set TglBatal='2024-03-12' where NoJualR='T0000004'", "100.0000", nullptr},
        // a line deleted from a cancelled sale takes its reversal with it
        {"delete from tr_jualr_d where NoJualR='T0000004' and ItemJual=3", "100.0000",
         "K4 1 BT-A GD 2024-03-09 K 10.0000; K4 2 BT-A GD 2024-03-09 K 1.0000; "
         "DX4 1 BT-A GD 2024-03-12 D 10.0000; DX4 2 BT-A GD 2024-03-12 D 1.0000"},
        {"update tr_jualr_d set jml=3 where NoJualR='T0000004' and ItemJual=2", "100.0000",
         "K4 1 BT-A GD 2024-03-09 K 10.0000; K4 2 BT-A GD 2024-03-09 K 3.0000; "
         "DX4 1 BT-A GD 2024-03-12 D 10.0000; DX4 2 BT-A GD 2024-03-12 D 3.0000"},
        {"update tr_jualr_m set TglBatal=NULL where NoJualR='T0000004'", "87.0000",
         "K4 1 BT-A GD 2024-03-09 K 10.0000; K4 2 BT-A GD 2024-03-09 K 3.0000"},
        // a deleted header takes the lines left behind with it, cancelled or not
        {"update tr_jualr_m set TglBatal='2024-03-13' where NoJualR='T0000004'", "100.0000", nullptr},
        {"delete from tr_jualr_m where NoJualR='T0000004'", "100.0000", ""},
    };
    for (const Case &k : cases) {
        c.exec(QString::fromUtf8(k.sql));
        EXPECT_EQ(stock(c, u"BT-A"_s, u"GD"_s), QString::fromLatin1(k.stock)) << k.sql;
        if (k.ledger) {
            EXPECT_EQ(ledgerOf(c, u"tr_jualr_d"_s, u"T0000004"_s), QString::fromLatin1(k.ledger)) << k.sql;
        }
        EXPECT_EQ(pairsOutOfStep(c), QString()) << k.sql;
    }
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tr_jualr_d WHERE NoJualR = 'T0000004'"_s), u"0"_s);

    // A line stored before its header moves the stock at once, and takes the
    // header's date when the header comes.
    line(c, u"T0000005"_s, 1, u"BT-A"_s, u"GD"_s, 7, 1);
    EXPECT_EQ(stock(c, u"BT-A"_s, u"GD"_s), u"93.0000"_s);
    EXPECT_EQ(scalar(c, u"SELECT Tanggal = CURDATE() FROM tr_kartustock_new WHERE NoTrans = 'T0000005'"_s), u"1"_s);
    sale(c, u"T0000005"_s, u"2024-02-01"_s);
    EXPECT_EQ(ledgerOf(c, u"tr_jualr_d"_s, u"T0000005"_s), u"K4 1 BT-A GD 2024-02-01 K 7.0000"_s);
    EXPECT_EQ(stock(c, u"BT-A"_s, u"GD"_s), u"93.0000"_s);

    // A header given another number leaves its lines behind, still moving
    // the stock, without a date of their own.
    c.exec(u"update tr_jualr_m set NoJualR='T0000015' where NoJualR='T0000005'"_s);
    EXPECT_EQ(stock(c, u"BT-A"_s, u"GD"_s), u"93.0000"_s);
    EXPECT_EQ(scalar(c, u"SELECT Tanggal = CURDATE() FROM tr_kartustock_new WHERE NoTrans = 'T0000005'"_s), u"1"_s);
    EXPECT_EQ(ledgerOf(c, u"tr_jualr_d"_s, u"T0000015"_s), QString());
    EXPECT_EQ(pairsOutOfStep(c), QString());
}

TEST_F(StockLedgerTest, TheSaleIsSeenInsideItsTransactionAndRollbackLeavesNothing)
{
    Connection desk(params());
    Connection other(params());
    opening(desk, u"TX-A"_s, 10);
    item(desk, u"TX-NEW"_s);

    // As the cash desk's save: its own read of the stock row right after the
    // line statement sees the line; another desk sees the committed stock.
    desk.exec(u"Set autocommit=0"_s);
    sale(desk, u"T0000007"_s, u"2024-03-05"_s);
    line(desk, u"T0000007"_s, 1, u"TX-A"_s, u"GD"_s, 4, 1);
    line(desk, u"T0000007"_s, 2, u"TX-NEW"_s, u"GD2"_s, 1, 6); // a pair without a stock row yet
    EXPECT_EQ(scalar(desk, u"select cast(a.stockakhir as char) from tm_stockbrg a where a.kodegd='GD' and a.kodebrg='TX-A'"_s),
              u"6.0000"_s);
    EXPECT_EQ(stock(desk, u"TX-NEW"_s, u"GD2"_s), u"-6.0000"_s);
    EXPECT_EQ(stock(other, u"TX-A"_s, u"GD"_s), u"10.0000"_s);
    EXPECT_EQ(stock(other, u"TX-NEW"_s, u"GD2"_s), u"<none>"_s);
    desk.exec(u"Rollback"_s);
    desk.exec(u"Set autocommit=1"_s);

    EXPECT_EQ(stock(desk, u"TX-A"_s, u"GD"_s), u"10.0000"_s);
    EXPECT_EQ(stock(desk, u"TX-NEW"_s, u"GD2"_s), u"<none>"_s);
    EXPECT_EQ(ledgerOf(desk, u"tr_jualr_d"_s, u"T0000007"_s), QString());
    EXPECT_EQ(scalar(desk, u"SELECT COUNT(*) FROM tr_jualr_m WHERE NoJualR = 'T0000007'"_s), u"0"_s);
    EXPECT_EQ(pairsOutOfStep(desk), QString());

    // Two desks selling the same item at once: the second waits for the
    // first's stock row and both sales count.
    desk.exec(u"Set autocommit=0"_s);
    sale(desk, u"T0000008"_s, u"2024-03-05"_s);
    line(desk, u"T0000008"_s, 1, u"TX-A"_s, u"GD"_s, 3, 1);
    QString secondError;
    std::thread second([&secondError] {
        try {
            Connection c(params());
            c.exec(u"Set autocommit=0"_s);
            sale(c, u"T0000009"_s, u"2024-03-05"_s);
            line(c, u"T0000009"_s, 1, u"TX-A"_s, u"GD"_s, 2, 1);
            c.exec(u"Commit"_s);
        } catch (const db::Error &e) {
            secondError = e.message();
        }
    });
    desk.exec(u"Commit"_s);
    desk.exec(u"Set autocommit=1"_s);
    second.join();
    EXPECT_EQ(secondError, QString());
    EXPECT_EQ(stock(other, u"TX-A"_s, u"GD"_s), u"5.0000"_s);
    EXPECT_EQ(pairsOutOfStep(other), QString());
}

// Two desks saving new sales of different items at the same moment, their
// statements interleaved: neither waits for the other. (With a lock wait
// limit of one second a wait shows as an error instead of a hang.)
TEST_F(StockLedgerTest, TwoDesksSavingNewSalesOfOtherItemsDoNotWaitForEachOther)
{
    Connection a(params());
    Connection b(params());
    opening(a, u"CC-A"_s, 50);
    opening(a, u"CC-B"_s, 50);
    for (Connection *c : {&a, &b}) {
        c->exec(u"SET SESSION innodb_lock_wait_timeout = 1"_s);
        c->exec(u"Set autocommit=0"_s);
    }
    sale(a, u"T0000021"_s, u"2024-03-05"_s);
    sale(b, u"T0000022"_s, u"2024-03-05"_s);
    line(a, u"T0000021"_s, 1, u"CC-A"_s, u"GD"_s, 1, 1);
    line(b, u"T0000022"_s, 1, u"CC-B"_s, u"GD"_s, 2, 1);
    line(a, u"T0000021"_s, 2, u"CC-A"_s, u"GD"_s, 3, 1);
    line(b, u"T0000022"_s, 2, u"CC-B"_s, u"GD"_s, 4, 1);
    // and an edit of a stored line while the other desk writes a new sale
    a.exec(u"update tr_jualr_d set jml=5 where NoJualR='T0000021' and ItemJual=1"_s);
    sale(b, u"T0000023"_s, u"2024-03-05"_s);
    line(b, u"T0000023"_s, 1, u"CC-B"_s, u"GD"_s, 1, 1);
    a.exec(u"update tr_jualr_m set TglJual='2024-03-06' where NoJualR='T0000021'"_s);
    for (Connection *c : {&a, &b}) {
        c->exec(u"Commit"_s);
        c->exec(u"Set autocommit=1"_s);
    }
    EXPECT_EQ(stock(a, u"CC-A"_s, u"GD"_s), u"42.0000"_s);
    EXPECT_EQ(stock(a, u"CC-B"_s, u"GD"_s), u"43.0000"_s);
    EXPECT_EQ(pairsOutOfStep(a), QString());
}

// The cash desk's edit of the sale just saved (its lines changed, one
// deleted) while another desk saves a new sale: neither waits.
TEST_F(StockLedgerTest, EditingTheLatestSaleDoesNotHoldUpANewSaleAtAnotherDesk)
{
    Connection a(params());
    Connection b(params());
    opening(a, u"ED-A"_s, 50);
    opening(a, u"ED-B"_s, 50);
    sale(a, u"T0000031"_s, u"2024-03-05"_s);
    line(a, u"T0000031"_s, 1, u"ED-A"_s, u"GD"_s, 1, 1);
    line(a, u"T0000031"_s, 2, u"ED-A"_s, u"GD"_s, 2, 1);
    for (Connection *c : {&a, &b}) {
        c->exec(u"SET SESSION innodb_lock_wait_timeout = 1"_s);
        c->exec(u"Set autocommit=0"_s);
    }
    // the cash desk's statements
    a.exec(u"update tr_jualr_m set NoJualR='T0000031',TglJual='2024-03-05',Nilai=3000 where NoJualR='T0000031' and transretail='JR'"_s);
    a.exec(u"update tr_jualr_d set kodebrg='ED-A',kodegd='GD',itemjual=2,jml=5,Konv=1 where transretail='JR' and NoJualR='T0000031' and ItemJual=2"_s);
    a.exec(u"delete from tr_jualr_d where TransRetail='JR' and NoJualR='T0000031' and ItemJual=1"_s);
    sale(b, u"T0000032"_s, u"2024-03-05"_s);
    line(b, u"T0000032"_s, 1, u"ED-B"_s, u"GD"_s, 1, 1);
    line(b, u"T0000032"_s, 2, u"ED-B"_s, u"GD"_s, 2, 1);
    a.exec(u"update tr_jualr_d set jml=6 where transretail='JR' and NoJualR='T0000031' and ItemJual=2"_s);
    for (Connection *c : {&a, &b}) {
        c->exec(u"Commit"_s);
        c->exec(u"Set autocommit=1"_s);
    }
    EXPECT_EQ(stock(a, u"ED-A"_s, u"GD"_s), u"44.0000"_s);
    EXPECT_EQ(stock(a, u"ED-B"_s, u"GD"_s), u"47.0000"_s);
    EXPECT_EQ(pairsOutOfStep(a), QString());
}

TEST_F(StockLedgerTest, StockRowsWrittenAroundTheLedgerAreSetBackToIt)
{
    Connection c(params());
    opening(c, u"RP-A"_s, 30);
    c.exec(u"UPDATE tm_stockbrg SET StockAkhir = 999 WHERE KodeBrg = 'RP-A'"_s);
    c.exec(u"INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES ('RP-B', 'GD', 12)"_s);
    c.exec(u"CALL stk_SaldoAwal_Sinkron(NULL)"_s);
    EXPECT_EQ(stock(c, u"RP-A"_s, u"GD"_s), u"30.0000"_s);
    EXPECT_EQ(stock(c, u"RP-B"_s, u"GD"_s), u"0.0000"_s);
    EXPECT_EQ(ledgerOf(c, u"tb_saldoawal"_s, u"RP-A"_s), u"AX 0 RP-A GD 1999-12-31 D 30.0000"_s);
    EXPECT_EQ(pairsOutOfStep(c), QString());
}

// --- posting periods ---------------------------------------------------------

TEST_F(StockLedgerTest, PostingPeriodsRefuseDatesUpToTheirClosingDate)
{
    Connection c(params());
    auto check = [&c](const QString &argument) {
        try {
            c.exec(u"CALL CekTglPosting(%1)"_s.arg(argument));
        } catch (const db::Error &e) {
            return e.message();
        }
        return QString();
    };
    auto closedUpTo = [](const char *date, const char *until) {
        return u"Tanggal %1 berada dalam periode yang sudah diposting (s/d %2). Transaksi tidak dapat disimpan atau dihapus."_s
            .arg(QString::fromLatin1(date), QString::fromLatin1(until));
    };
    struct Case {
        const char *argument;
        QString refusal; // empty: the date is open
    };

    c.exec(u"DELETE FROM tm_posting"_s);
    // An empty table closes nothing.
    EXPECT_EQ(check(u"'1990-01-01'"_s), QString());

    // Closed up to 31 January 2024; an inactive row closes nothing.
    c.exec(u"INSERT INTO tm_posting (TglPosting, Keterangan, Aktif) VALUES ('2024-01-31', 'Januari', 'Ya'),"
           " ('2024-03-31', 'Maret belum', 'Tidak'), ('2023-12-31', 'Desember', 'Ya')"_s);
    const Case closedJanuary[] = {
        {"'2024-01-31'", closedUpTo("31-01-2024", "31-01-2024")},
        {"\"2024-01-15\"", closedUpTo("15-01-2024", "31-01-2024")},
        {"DATE_FORMAT('2024-01-10 08:00:00', '%Y-%m-%d')", closedUpTo("10-01-2024", "31-01-2024")},
        {"'2024-01-31 23:59:59'", closedUpTo("31-01-2024", "31-01-2024")},
        {"'2023-06-30'", closedUpTo("30-06-2023", "31-01-2024")},
        {"'2024-02-01'", {}},
        {"'2024-03-15'", {}},
        // no date: a check that cannot read its date refuses
        {"''", u"Tanggal Transaksi Kosong, Transaksi Tidak Dapat Disimpan atau Dihapus ..!"_s},
        {"NULL", u"Tanggal Transaksi Kosong, Transaksi Tidak Dapat Disimpan atau Dihapus ..!"_s},
        {"'0000-00-00'", u"Tanggal Transaksi Kosong, Transaksi Tidak Dapat Disimpan atau Dihapus ..!"_s},
        {"'kemarin'", u"Tanggal kemarin Tidak Dikenal, Transaksi Tidak Dapat Disimpan atau Dihapus ..!"_s},
        {"'2024-02-30'", u"Tanggal 2024-02-30 Tidak Dikenal, Transaksi Tidak Dapat Disimpan atau Dihapus ..!"_s},
    };
    for (const Case &k : closedJanuary)
        EXPECT_EQ(check(QString::fromLatin1(k.argument)), k.refusal) << k.argument;

    // A financial posting date closes as well, whether its row is active or not.
    c.exec(u"INSERT INTO tm_posting (TglPosting, Aktif, TglPostingKeuangan) VALUES (NULL, 'Tidak', '2024-02-15')"_s);
    const Case closedFinancially[] = {
        {"'2024-02-10'", closedUpTo("10-02-2024", "15-02-2024")},
        {"'2024-01-20'", closedUpTo("20-01-2024", "15-02-2024")},
        {"'2024-02-16'", {}},
    };
    for (const Case &k : closedFinancially)
        EXPECT_EQ(check(QString::fromLatin1(k.argument)), k.refusal) << k.argument;

    // The refusal stops a save that has already written: its rollback
    // leaves nothing.
    opening(c, u"PT-A"_s, 20);
    c.exec(u"Set autocommit=0"_s);
    sale(c, u"T0000010"_s, u"2024-02-10"_s);
    line(c, u"T0000010"_s, 1, u"PT-A"_s, u"GD"_s, 5, 1);
    EXPECT_NE(check(u"'2024-02-10'"_s), QString());
    c.exec(u"Rollback"_s);
    c.exec(u"Set autocommit=1"_s);
    EXPECT_EQ(stock(c, u"PT-A"_s, u"GD"_s), u"20.0000"_s);
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tr_jualr_m WHERE NoJualR = 'T0000010'"_s), u"0"_s);
    c.exec(u"DELETE FROM tm_posting"_s);
}

// --- held sales --------------------------------------------------------------

TEST_F(StockLedgerTest, ASecondParkingUnderAHeldKeyIsRefusedNotMixedIn)
{
    Connection a(params());
    Connection b(params());
    const QString park = u"INSERT INTO tr_savetmp (NoJualR, ItemJual, KodeBrg, NamaBrg, KodeGd, Harga, HargaAvg, Satuan,"
                         " Disc, DiscPersen, Konv, Jml, Jam, kasir) VALUES ('0307140509', %1, %2, 'Barang', 'GD',"
                         " 1000.5, 800, 'PCS', 0, 0, 1, 2, '2024-03-07 14:05:09', %3)"_s;
    a.exec(park.arg(u"1"_s, u"'PK-A'"_s, u"'kasir1'"_s));
    a.exec(park.arg(u"2"_s, u"'PK-B'"_s, u"'kasir1'"_s));
    // Another desk parking in the same second meets the key and parks elsewhere.
    int error = 0;
    try {
        b.exec(park.arg(u"1"_s, u"'PK-C'"_s, u"'kasir2'"_s));
    } catch (const db::Error &e) {
        error = e.code();
    }
    EXPECT_EQ(error, 1062);
    EXPECT_EQ(scalar(a, u"SELECT GROUP_CONCAT(CONCAT_WS(' ', ItemJual, KodeBrg, kasir, Harga) ORDER BY ItemJual)"
                        " FROM tr_savetmp WHERE NoJualR = '0307140509'"_s),
              u"1 PK-A kasir1 1000.5000,2 PK-B kasir1 1000.5000"_s);
}

// --- the demo branch ---------------------------------------------------------

TEST(StockLedgerDemoTest, TheDemoBranchCanSellAtTheCashDesk)
{
    const QString database = testsupport::createScratchDatabase(u"stkdemo"_s);
    auto load = [&database] {
        const testsupport::ScriptRun run = testsupport::loadDemo(database);
        return run.exitCode == 0 ? QString() : run.output;
    };
    ASSERT_EQ(load(), QString());
    Connection demo(testsupport::paramsFor(database));

    // Every account the automatic journals book to is in this year's chart,
    // and the card dialog has accounts to offer.
    EXPECT_EQ(scalar(demo, u"SELECT GROUP_CONCAT(s.SubGroups ORDER BY s.SubGroups) FROM tm_setupall s"
                           " JOIN mperkiraan p ON p.Kode_perk = s.NilaiChar AND p.Tahun = YEAR(CURDATE())"
                           " WHERE s.Groups = 'AutoJurnal'"_s),
              u"BebanBarangRusak,BebanSparepart,Hpp,HutangMaklon,Kas,KreditInventarisMasuk,MasterCustomer,MasterSupplier,"
              "PendapatanDiskon,PendapatanLain,PendapatanPenjualan,PersediaanBarang,PersediaanMaklon,PersediaanSparepart"_s);
    EXPECT_NE(scalar(demo, u"select count(*) from mperkiraan where left(kode_perk,3)='111' and tahun=YEAR(CURDATE())"_s),
              u"0"_s);
    EXPECT_EQ(scalar(demo, u"SELECT NilaiChar FROM tm_setupall WHERE Groups = 'Trans Jual Retail' ORDER BY SubGroups"_s),
              u"JR"_s);
    // The receipt and the closing report have a width to print in.
    EXPECT_EQ(scalar(demo, u"SELECT GROUP_CONCAT(Groups ORDER BY Groups) FROM tm_setupall"
                           " WHERE SubGroups = 'MaxChar' AND NilaiNum > 0"_s),
              u"Set Cetak Closing,Set Cetak Struk"_s);

    // Each item in two units has stock in the warehouse it sells from.
    const QString sellable = u"SELECT GROUP_CONCAT(b.KodeBrg ORDER BY b.KodeBrg) FROM tm_barang b"
                             " JOIN tm_stockbrg s ON s.KodeBrg = b.KodeBrg AND s.KodeGd = b.DefaultGdJual"
                             " WHERE b.Satuan1 <> '' AND b.Konv1 > 1 AND s.StockAkhir > 0"_s;
    EXPECT_EQ(scalar(demo, sellable), u"ATK-001,ATK-002,BB-COKLAT,BB-SUSU,BB-TELUR,MNM-001"_s);
    // Every stock row is its ledger, and every item's ledger is what its
    // documents move (the opening, the sales and returns of both desks, the
    // purchases, the corrections, ...): no demo document is stored unposted.
    EXPECT_EQ(stockchecks::pairsOutOfStep(demo), QString());
    const QStringList items = scalar(demo, u"SELECT GROUP_CONCAT(KodeBrg ORDER BY KodeBrg) FROM tm_barang"_s).split(u',');
    ASSERT_TRUE(items.contains(u"ATK-001"_s));
    for (const QString &item : items)
        EXPECT_EQ(stockchecks::documentsOutOfStep(demo, item), QString()) << item.toStdString();
    // No stock goes below zero at any date, the opening stock is in the
    // ledger as the opening rows hold it.
    const QString belowZero =
        u"SELECT IFNULL(GROUP_CONCAT(DISTINCT CONCAT(KodeBrg, '/', KodeGD) ORDER BY KodeBrg, KodeGD), '') FROM ("
        " SELECT KodeBrg, KodeGD, SUM(Debet - Kredit) OVER (PARTITION BY KodeBrg, KodeGD ORDER BY Tanggal, Batal, ID)"
        " AS Saldo FROM tr_kartustock_new) x WHERE Saldo < 0"_s;
    EXPECT_EQ(scalar(demo, belowZero), QString());
    EXPECT_EQ(scalar(demo, u"SELECT CAST(SUM(Debet - Kredit) AS CHAR) FROM tr_kartustock_new WHERE KodeMutasi = 'AX'"_s),
              scalar(demo, u"SELECT CAST(CAST(SUM(SaldoAwal * Konv) AS DECIMAL(19,4)) AS CHAR) FROM tb_saldoawal"_s));

    // A second load changes none of it.
    const QString allStock = u"SELECT GROUP_CONCAT(CONCAT_WS(' ', KodeBrg, KodeGd, StockAkhir) ORDER BY KodeBrg, KodeGd)"
                             " FROM tm_stockbrg"_s;
    const QString ledger = u"SELECT CONCAT_WS(' ', COUNT(*), SUM(Debet), SUM(Kredit)) FROM tr_kartustock_new"_s;
    const QString stockBefore = scalar(demo, allStock), ledgerBefore = scalar(demo, ledger);
    ASSERT_EQ(load(), QString());
    EXPECT_EQ(scalar(demo, allStock), stockBefore);
    EXPECT_EQ(scalar(demo, ledger), ledgerBefore);
    EXPECT_EQ(scalar(demo, sellable), u"ATK-001,ATK-002,BB-COKLAT,BB-SUSU,BB-TELUR,MNM-001"_s);
    EXPECT_EQ(scalar(demo, u"SELECT COUNT(*) FROM tm_setupall WHERE Groups = 'AutoJurnal'"_s), u"14"_s);
}

} // namespace
