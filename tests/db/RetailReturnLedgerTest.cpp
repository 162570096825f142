// Retail returns against the real server: a return line brings its goods
// back into the sale line's warehouse through the stock ledger, at the sale
// line's cost, and keeps the sale line's Diretur equal to what the
// uncancelled returns hold; the header carries its lines' dates and
// cancellation.

#include "platform/db/Connection.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using db::Connection;
using testsupport::scalar;

namespace {

class RetailReturnLedgerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = testsupport::createBranchDatabase(u"retjualr"_s); }

    static db::ConnectionParams params() { return testsupport::paramsFor(database); }

    static void SetUpSale(Connection &c, const QString &no)
    {
        c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan) VALUES (CONCAT('R-', %1), 'X', 'PCS')"_s.arg(c.quote(no)));
        c.exec(u"INSERT INTO tb_saldoawal (KodeBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg)"
               " VALUES (CONCAT('R-', %1), 'GD', 'PCS', 1, 100, 1000)"_s.arg(c.quote(no)));
        c.exec(u"insert into tr_jualr_m(transretail,NoJualR,tgljual,namacust) values('JR',%1,'2024-03-05','Budi')"_s
                   .arg(c.quote(no)));
        // line 1: 2 dozen at 12 a dozen, cost 6000 a dozen; line 2: 5 pieces
        c.exec(u"insert into tr_jualr_d(transretail,NoJualR,ItemJual,kodebrg,kodegd,jml,konv,satuan,harga,hargaavg)"
               " values('JR',%1,1,CONCAT('R-',%1),'GD',2,12,'LSN',12000,6000),"
               " ('JR',%1,2,CONCAT('R-',%1),'GD',5,1,'PCS',1000,500)"_s.arg(c.quote(no)));
    }

    static QString state(Connection &c, const QString &no)
    {
        return scalar(c, u"SELECT CONCAT_WS(' ', (SELECT StockAkhir FROM tm_stockbrg WHERE KodeBrg = CONCAT('R-', :n)"
                         " AND KodeGd = 'GD'), (SELECT GROUP_CONCAT(IFNULL(Diretur, 0) ORDER BY ItemJual SEPARATOR ' ') FROM tr_jualr_d"
                         " WHERE NoJualR = :n))"_s,
                      {{u"n"_s, no}});
    }

    static QString ledger(Connection &c, const QString &ret)
    {
        return scalar(c, u"SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(' ', KodeMutasi, NoItemTrans, Tanggal, LEFT(DK, 1),"
                         " Debet + Kredit, IFNULL(HargaSatuan, '-')) ORDER BY Batal, NoItemTrans SEPARATOR '; '), '')"
                         " FROM tr_kartustock_new WHERE Sumber = 'tr_retjualr_d' AND NoTrans = :r"_s,
                      {{u"r"_s, ret}});
    }

    static inline QString database;
};

TEST_F(RetailReturnLedgerTest, ReturnLinesMoveStockBackAndKeepTheSaleLinesReturnedQuantity)
{
    Connection c(params());
    SetUpSale(c, u"S1"_s);
    EXPECT_EQ(state(c, u"S1"_s), u"71.0000 0 0"_s);

    struct Step {
        const char *sql;
        const char *state;  // stock, Diretur of sale lines 1 and 2
        const char *ledger; // the return's ledger rows
    };
    const Step steps[] = {
        {"insert into tr_retjualr_m(transretj,noretj,tglretj,transjual,nojual) values('RR','R1','2024-03-06','JR','S1')",
         "71.0000 0 0", ""},
        // one dozen of line 1 comes back at the sale line's cost per piece
        {"insert into tr_retjualr_d(transretj,noretj,itemretj,transjual,nojual,itemjual,kodebrg,kodegd,jml,konv,satuan)"
         " values('RR','R1',1,'JR','S1',1,'R-S1','GD',1,12,'LSN')",
         "83.0000 1 0", "D5 1 2024-03-06 D 12.0000 500.0000"},
        {"insert into tr_retjualr_d(transretj,noretj,itemretj,transjual,nojual,itemjual,kodebrg,kodegd,jml,konv,satuan)"
         " values('RR','R1',2,'JR','S1',2,'R-S1','GD',3,1,'PCS')",
         "86.0000 1 3", "D5 1 2024-03-06 D 12.0000 500.0000; D5 2 2024-03-06 D 3.0000 500.0000"},
        {"update tr_retjualr_d set jml=2 where noretj='R1' and itemretj=2", "85.0000 1 2",
         "D5 1 2024-03-06 D 12.0000 500.0000; D5 2 2024-03-06 D 2.0000 500.0000"},
        // the line now points to the other sale line: both recount
        {"update tr_retjualr_d set itemjual=1 where noretj='R1' and itemretj=2", "85.0000 3 0",
         "D5 1 2024-03-06 D 12.0000 500.0000; D5 2 2024-03-06 D 2.0000 500.0000"},
        {"update tr_retjualr_d set itemjual=2 where noretj='R1' and itemretj=2", "85.0000 1 2",
         "D5 1 2024-03-06 D 12.0000 500.0000; D5 2 2024-03-06 D 2.0000 500.0000"},
        // a second return of the same line adds to it
        {"insert into tr_retjualr_m(transretj,noretj,tglretj,transjual,nojual) values('RR','R2','2024-03-07','JR','S1')",
         "85.0000 1 2", "D5 1 2024-03-06 D 12.0000 500.0000; D5 2 2024-03-06 D 2.0000 500.0000"},
        {"insert into tr_retjualr_d(transretj,noretj,itemretj,transjual,nojual,itemjual,kodebrg,kodegd,jml,konv,satuan)"
         " values('RR','R2',1,'JR','S1',2,'R-S1','GD',1,1,'PCS')",
         "86.0000 1 3", "D5 1 2024-03-06 D 12.0000 500.0000; D5 2 2024-03-06 D 2.0000 500.0000"},
        // the date carries the rows; the cancellation takes the goods out
        // again and the return no longer counts
        {"update tr_retjualr_m set tglretj='2024-03-08' where noretj='R1'", "86.0000 1 3",
         "D5 1 2024-03-08 D 12.0000 500.0000; D5 2 2024-03-08 D 2.0000 500.0000"},
        {"update tr_retjualr_m set tglbatal='2024-03-09' where noretj='R1'", "72.0000 0 1",
         "D5 1 2024-03-08 D 12.0000 500.0000; D5 2 2024-03-08 D 2.0000 500.0000; "
         "KX5 1 2024-03-09 K 12.0000 -; KX5 2 2024-03-09 K 2.0000 -"},
        {"update tr_retjualr_m set tglbatal=null where noretj='R1'", "86.0000 1 3",
         "D5 1 2024-03-08 D 12.0000 500.0000; D5 2 2024-03-08 D 2.0000 500.0000"},
        {"delete from tr_retjualr_d where noretj='R1' and itemretj=1", "74.0000 0 3",
         "D5 2 2024-03-08 D 2.0000 500.0000"},
        // the header takes its remaining lines with it
        {"delete from tr_retjualr_m where noretj='R1'", "72.0000 0 1", ""},
    };
    for (const Step &s : steps) {
        c.exec(QString::fromUtf8(s.sql));
        EXPECT_EQ(state(c, u"S1"_s), QString::fromUtf8(s.state)) << s.sql;
        EXPECT_EQ(ledger(c, u"R1"_s), QString::fromUtf8(s.ledger)) << s.sql;
    }
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tr_retjualr_d WHERE NoRetJ = 'R1'"_s), u"0"_s);
}

TEST_F(RetailReturnLedgerTest, AReturnOfAGoneSaleLineEntersAtTheItemsAverageAndARollbackLeavesNothing)
{
    Connection c(params());
    SetUpSale(c, u"S2"_s);
    c.exec(u"UPDATE tm_barang SET HargaAvg = 777 WHERE KodeBrg = 'R-S2'"_s);
    c.exec(u"insert into tr_retjualr_m(transretj,noretj,tglretj,transjual,nojual) values('RR','R3','2024-03-06','JR','S2')"_s);
    c.exec(u"insert into tr_retjualr_d(transretj,noretj,itemretj,transjual,nojual,itemjual,kodebrg,kodegd,jml,konv)"
           " values('RR','R3',1,'JR','S2',9,'R-S2','GD',2,1)"_s);
    EXPECT_EQ(ledger(c, u"R3"_s), u"D5 1 2024-03-06 D 2.0000 777.0000"_s);
    EXPECT_EQ(state(c, u"S2"_s), u"73.0000 0 0"_s);

    c.exec(u"START TRANSACTION"_s);
    c.exec(u"insert into tr_retjualr_d(transretj,noretj,itemretj,transjual,nojual,itemjual,kodebrg,kodegd,jml,konv)"
           " values('RR','R3',2,'JR','S2',2,'R-S2','GD',4,1)"_s);
    EXPECT_EQ(state(c, u"S2"_s), u"77.0000 0 4"_s);
    c.exec(u"ROLLBACK"_s);
    EXPECT_EQ(state(c, u"S2"_s), u"73.0000 0 0"_s);

    // A number the numbering checks against the return table.
    EXPECT_EQ(scalar(c, u"SELECT nmr_Terpakai('tr_retjualr', 'RR', 'R3')"_s), u"1"_s);
}

} // namespace
