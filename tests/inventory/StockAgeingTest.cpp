// Stock ageing: the buckets and their titles at the limits, halves rounded
// to even, the matching of the stock to the newest receipts on the server
// (the rest of the stock in the oldest bucket), the server's receipt rows of
// every kind, and the form's first rows shown while the rest is read.

#include "inventory/LapUmurBarang.h"
#include "inventory/UmurStock.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/ui/DbGrid.h"

#include "support/FirstRows.h"
#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

// Checks how stock is aged: each stock row is matched to its receipts from the newest back, and
// what no receipt covers counts as the oldest. The tests climb from the bucket titles, worked out
// in memory, through ageStatement, which lists the receipts, and ageReportStatement, which matches
// them in SQL, to the form that shows the result. The fixture dates its documents back from
// CURDATE(), so the ages hold on whatever day the tests run. Part of its rows lie in the shared
// database, so they are deleted both before and after each test.
AgeLimits limits()
{
    AgeLimits l;
    l.t = {30, 60, 90, 180, 270, 365};
    return l;
}

TEST(StockAgeing, BucketTitlesAtTheirLimits)
{
    const AgeLimits l = limits();
    const QStringList titles = {u"< 30"_s, u"31 s/d 60"_s, u"61 s/d 90"_s, u"91 s/d 180"_s, u"181 s/d 270"_s,
                                u"271 s/d 365"_s, u"> 365"_s};
    // Buckets count from 1, as the report's columns Umur1 to Umur7 do, while the list counts from
    // 0. Six limits make seven buckets: the first title has only an upper limit, the last only a
    // lower one, and each between starts one day after the limit before it, as in 31 s/d 60.
    for (int b = 1; b <= 7; ++b)
        EXPECT_EQ(l.label(b), titles.at(b - 1));
}

class StockAgeingDbTest : public testsupport::MasterFormTest {
protected:
    StockAgeingDbTest() : MasterFormTest(u"invage"_s) {}
    void prepareBranch() override
    {
        // Rows that must not count stand beside those that must: UMK2 is a reduction, UM2 has not
        // been received, UM3 goes to CABZ and X1 is inactive. The branch's own tables are emptied
        // whole, but the transfer and maklon tables of the shared database lose only the numbers
        // beginning with UM, because other tests keep rows there too. The limits 7 to 60 are
        // entered for the form, which reads them from tm_setupall.
        branch->exec(uR"(
DELETE FROM tb_saldoawal; DELETE FROM tr_beli_d; DELETE FROM tr_beli_m; DELETE FROM tr_koreksistc_d; DELETE FROM tr_koreksistc_m;
DELETE FROM tr_pindahgd_d; DELETE FROM tr_pindahgd_m; DELETE FROM tr_hasilproduksi_d; DELETE FROM tr_hasilproduksi_m;
DELETE FROM tm_barang; DELETE FROM tm_stockbrg; DELETE FROM tr_kartustock_new; DELETE FROM tr_bufferstock;
DELETE FROM `%1`.tr_mutasicabang_m WHERE NoMutasi LIKE 'UM%'; DELETE FROM `%1`.tr_mutasicabang_d WHERE NoMutasi LIKE 'UM%';
DELETE FROM `%1`.tr_belimaklon_d WHERE NoBeliMaklon LIKE 'UM%'; DELETE FROM `%1`.tr_belimaklon_m WHERE NoBeliMaklon LIKE 'UM%';
DELETE FROM tm_setupall WHERE Groups = 'UmurBarang';
INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum) VALUES ('UmurBarang', 'Umur1', 7), ('UmurBarang', 'Umur2', 14),
  ('UmurBarang', 'Umur3', 21), ('UmurBarang', 'Umur4', 28), ('UmurBarang', 'Umur5', 35), ('UmurBarang', 'Umur6', 60);
INSERT INTO tm_barang (KodeBrg, NamaBrg, JenisBrg, Satuan, Aktif) VALUES ('A1', 'Apel', 'Inventory', 'PCS', 'Y'),
  ('H001', 'Hadiah', 'Inventory', 'PCS', 'Y'), ('X1', 'Lama', 'Inventory', 'PCS', 'N');
INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES ('A1', 'GD', 40), ('A1', 'GD2', 5), ('H001', 'GD', 3), ('X1', 'GD', 3);
INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NamaSupp) VALUES ('BT', 'UMB1', CURDATE() - INTERVAL 2 DAY, 'S1', 'Supp');
INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Konv, Harga) VALUES
  ('BT', 'UMB1', 1, 'A1', 'GD', 1, 12, 1200), ('BT', 'UMB1', 2, 'A1', 'GD', 2, 1, 100);
INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, JenisKoreksi) VALUES ('UMK1', CURDATE() - INTERVAL 10 DAY, 'Tambah'),
  ('UMK2', CURDATE() - INTERVAL 11 DAY, 'Kurang');
INSERT INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, KodeGd, SelisihLebih, Harga) VALUES
  ('UMK1', 1, 'A1', 'GD2', 4, 50), ('UMK2', 1, 'A1', 'GD', 9, 50);
INSERT INTO `%1`.tr_mutasicabang_m (NoMutasi, TglKirim, TglTerima, CabangAsal, CabangTujuan, StatusMutasi) VALUES
  ('UM1', CURDATE() - INTERVAL 21 DAY, CURDATE() - INTERVAL 20 DAY, 'CABY', 'CABX', 'Terkunci'),
  ('UM2', CURDATE() - INTERVAL 21 DAY, NULL, 'CABY', 'CABX', 'Belum Terima'),
  ('UM3', CURDATE() - INTERVAL 21 DAY, CURDATE() - INTERVAL 20 DAY, 'CABY', 'CABZ', 'Terkunci');
INSERT INTO `%1`.tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg, Jml, Konv, Harga) VALUES
  ('UM1', 1, 'A1', 2, 6, 600), ('UM2', 1, 'A1', 7, 1, 1), ('UM3', 1, 'A1', 7, 1, 1);
INSERT INTO `%1`.tr_belimaklon_m (NoBeliMaklon, CabangAsal, CabangTujuan, TglBeliMaklon) VALUES
  ('UMM1', 'DSV', 'CABX', CURDATE() - INTERVAL 30 DAY);
INSERT INTO `%1`.tr_belimaklon_d (NoBeliMaklon, ItemBeliMaklon, KodeBrg, Jml, KodeGD, HargaJual) VALUES
  ('UMM1', 1, 'A1', 3, 'GD', 70);
INSERT INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeProduk, KodeGD, JmlProduksi, Nilai) VALUES
  ('HP', 'UMP1', CURDATE() - INTERVAL 40 DAY, 'A1', 'GD', 0, 500);
)"_s.arg(testsupport::sharedDatabase()));
    }

    // The shared rows are the whole program's: the other suites never see these.
    void TearDown() override
    {
        // The same deletions open prepareBranch, since a run that is broken off never gets here
        // and leaves its rows behind. They come before the base class's TearDown because they
        // still need the branch connection.
        branch->exec(uR"(
DELETE FROM `%1`.tr_mutasicabang_m WHERE NoMutasi LIKE 'UM%'; DELETE FROM `%1`.tr_mutasicabang_d WHERE NoMutasi LIKE 'UM%';
DELETE FROM `%1`.tr_belimaklon_d WHERE NoBeliMaklon LIKE 'UM%'; DELETE FROM `%1`.tr_belimaklon_m WHERE NoBeliMaklon LIKE 'UM%';
)"_s.arg(testsupport::sharedDatabase()));
        MasterFormTest::TearDown();
    }

    // The rows as "KodeGD|JenisTrans|NoBeli|UmurBrg|Jml|Harga".
    QStringList rows(const AgeFilter &filter)
    {
        // CABX is the branch the statement is asked for; it decides which of the shared transfers
        // count as received here.
        const AgeStatement st = ageStatement(filter, testsupport::sharedDatabase(), u"CABX"_s);
        db::Query q(app::Dmodul->dbMydac, st.sql);
        q.bind(st.values);
        q.open();
        QStringList out;
        // Cells are found by field name, so the order of the statement's columns does not matter.
        // Quantity and price pass through double, which drops trailing zeros: 12.0000 reads as 12.
        // A stock row without any receipt keeps its item and warehouse and has empty texts for
        // kind, number and age.
        for (int r = 0; r < q.recordCount(); ++r)
            out << u"%1|%2|%3|%4|%5|%6"_s.arg(q.cell(r, q.fieldIndex(u"KodeBrg"_s)).toString() + u"/"_s +
                                                  q.cell(r, q.fieldIndex(u"KodeGD"_s)).toString(),
                                              q.cell(r, q.fieldIndex(u"JenisTrans"_s)).toString(),
                                              q.cell(r, q.fieldIndex(u"NoBeli"_s)).toString(),
                                              q.cell(r, q.fieldIndex(u"UmurBrg"_s)).toString())
                       .arg(q.cell(r, q.fieldIndex(u"Jml"_s)).toDouble())
                       .arg(q.cell(r, q.fieldIndex(u"Harga"_s)).toDouble());
        return out;
    }
};

TEST_F(StockAgeingDbTest, ReceiptsOfEveryKindNewestFirst)
{
    // Purchases and transfers in base units, every line of a purchase; only
    // the locked transfer into this branch; corrections that add, at their
    // line's warehouse; a production result of 0 has price 0; "H001" and
    // inactive items are left out, and so are a cancelled purchase and a
    // cancelled warehouse transfer, which received nothing.
    branch->exec(u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, TglBatal) VALUES"
                 u" ('BT', 'UMB2', CURDATE() - INTERVAL 1 DAY, CURDATE());"
                 u"INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Konv, Harga) VALUES"
                 u" ('BT', 'UMB2', 1, 'A1', 'GD', 5, 1, 100);"
                 u"INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd, TglBatal) VALUES"
                 u" ('UMG1', CURDATE() - INTERVAL 1 DAY, CURDATE());"
                 u"INSERT INTO tr_pindahgd_d (NoPindahGd, ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Konv) VALUES"
                 u" ('UMG1', 1, 'A1', 'GD', 'GD2', 3, 1)"_s);
    // Quantities are turned into base units and prices with them: the first line of UMB1, 1 at a
    // factor of 12 for 1200, reads as 12 at 100, and UM1, 2 at a factor of 6 for 600, also as 12
    // at 100. UM1 is 20 days old, counted from its receipt and not from its dispatch a day
    // earlier.
    QStringList all = rows({});
    // The two lines of one purchase tie on every ordering key.
    if (all.size() >= 2)
        std::sort(all.begin(), all.begin() + 2);
    EXPECT_EQ(all, (QStringList{
                            u"A1/GD|BT|UMB1|2|12|100"_s,
                            u"A1/GD|BT|UMB1|2|2|100"_s,
                            u"A1/GD|MC|UM1|20|12|100"_s,
                            u"A1/GD|BM|UMM1|30|3|70"_s,
                            u"A1/GD|HP|UMP1|40|0|0"_s,
                            u"A1/GD2|KS|UMK1|10|4|50"_s,
                        }));
    // The one receipt in GD2 is the correction UMK1, 10 days old, so a minimum age of 25 leaves
    // that warehouse with none.
    AgeFilter older;
    older.umurMin = 25;
    older.KodeGd = u"GD2"_s;
    // The stock row stays, without receipts: all of it goes to the oldest bucket.
    EXPECT_EQ(rows(older), (QStringList{u"A1/GD2||||0|0"_s}));
}

// The matching on the server, with the fixture's limits 7, 14, 21, 28, 35
// and 60 days: each stock row's stock against its receipts above 0, newest
// first; what no receipt covers in the oldest bucket; quantities whole in
// their bucket, halves to even; exact to the ten-thousandth.
TEST_F(StockAgeingDbTest, TheStockIsMatchedToTheNewestReceipts)
{
    // One purchase line, with its age in days counted back from today. Lines that share a number
    // share a purchase, and their days must agree, because the header is entered once with the
    // days of the line that comes first.
    struct Receipt {
        const char *no;
        int days, line;
        const char *item, *gd;
        double jml, harga;
    };
    struct Stock {
        const char *item, *gd;
        double stock;
    };
    // A stock row takes from its newest receipt first and stops when its stock is used up. EA
    // holds 10: it takes 6 from EA1 and 3 from EA2, only 1 of the 5 from EA3, and never reaches
    // EA4, so no row names EA4.
    const Stock stock[] = {
        {"EA", "GD", 10},   // four receipts, three reached
        {"EB", "GD", 12},   // more than all receipts
        {"EC", "GD", 2.5},  // no receipt
        {"ED", "GD", 9},    // exactly all receipts
        {"EE", "GD", 0},    // no stock,
        {"EE", "GD2", -3},  // less than none
        {"EF", "GD", 7},    // two purchases of one day, one of two lines
        {"EH", "GD", 4},    // one purchase into two warehouses
        {"EH", "GD2", 3},
        {"EI", "GD", 3.5},  // halves
        {"EJ", "GD", 4.5},
        {"EK", "GD", 3.5},
        {"EL", "GD", 100},  // ages at the limits
        {"EM", "GD", 2},    // a receipt of nothing
        {"EN", "GD", 1.0001},
    };
    std::vector<Receipt> receipts = {
        {"EA1", 5, 1, "EA", "GD", 6, 100}, {"EA2", 10, 1, "EA", "GD", 3, 10}, {"EA3", 20, 1, "EA", "GD", 5, 10},
        {"EA4", 70, 1, "EA", "GD", 4, 10},
        {"EB1", 1, 1, "EB", "GD", 6, 10},  {"EB2", 2, 1, "EB", "GD", 3, 10},
        {"ED1", 3, 1, "ED", "GD", 5, 10},  {"ED2", 8, 1, "ED", "GD", 4, 10},
        {"EE1", 1, 1, "EE", "GD", 5, 10},  {"EE2", 1, 1, "EE", "GD2", 5, 10},
        {"EF1", 4, 1, "EF", "GD", 3, 10},  {"EF1", 4, 2, "EF", "GD", 2, 10}, {"EF2", 4, 1, "EF", "GD", 3, 10},
        {"EH1", 2, 1, "EH", "GD", 5, 10},  {"EH1", 2, 2, "EH", "GD2", 1, 10},
        {"EI1", 1, 1, "EI", "GD", 1.5, 10}, {"EJ1", 1, 1, "EJ", "GD", 4, 10},
        {"EM1", 1, 1, "EM", "GD", 0, 10},  {"EM2", 2, 1, "EM", "GD", 1, 10},
        {"EN1", 1, 1, "EN", "GD", 0.3333, 3},
    };
    // The ages lie on both sides of each limit. An age equal to the first limit already falls in
    // the second bucket, while one equal to a later limit stays in the bucket that ends there: 6
    // days counts in Umur1, 7 and 14 in Umur2, 15 in Umur3, 60 in Umur6 and 61 in Umur7.
    const int ages[] = {6, 7, 14, 15, 21, 22, 28, 29, 35, 36, 60, 61};
    // Twelve receipts of one piece against a stock of 100 are all reached, which leaves 88
    // uncovered.
    for (int i = 0; i < 12; ++i)
        receipts.push_back({"EL", ages[i], i + 1, "EL", "GD", 1, 10}); // one purchase per day, EL01.. by line
    // IGNORE lets an item come up again for its second warehouse, as EE and EH do. Four decimals
    // carry a stock such as 1.0001 whole into the statement.
    for (const Stock &st : stock)
        branch->exec(u"INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, JenisBrg, Satuan, Aktif) VALUES ('%1', 'Uji', 'Inventory', 'PCS', 'Y');"
                     u"INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES ('%1', '%2', %3)"_s
                         .arg(QString::fromLatin1(st.item), QString::fromLatin1(st.gd))
                         .arg(st.stock, 0, 'f', 4));
    // The number EL stands for a series: the line number is added with two digits, giving EL01 to
    // EL12, each a purchase of its own, since a purchase has a single date. For EF1 and EH1, which
    // have two lines, the header's second insert is ignored and only the line is added.
    for (const Receipt &r : receipts) {
        const QString no = QString::fromLatin1(r.no) == u"EL"_s ? u"EL%1"_s.arg(r.line, 2, 10, QChar(u'0'))
                                                                 : QString::fromLatin1(r.no);
        branch->exec(u"INSERT IGNORE INTO tr_beli_m (TransBeli, NoBeli, TglBeli) VALUES ('BT', '%1', CURDATE() - INTERVAL %2 DAY);"
                     u"INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Konv, Harga)"
                     u" VALUES ('BT', '%1', %3, '%4', '%5', %6, 1, %7)"_s.arg(no)
                         .arg(r.days)
                         .arg(r.line)
                         .arg(QString::fromLatin1(r.item), QString::fromLatin1(r.gd))
                         .arg(r.jml, 0, 'f', 4)
                         .arg(r.harga, 0, 'f', 4));
    }
    AgeLimits limits;
    limits.t = {7, 14, 21, 28, 35, 60};
    const AgeStatement st = ageReportStatement({}, limits, testsupport::sharedDatabase(), u"CABX"_s);
    db::Query q(app::Dmodul->dbMydac, st.sql);
    q.bind(st.values);
    q.open();
    // "item/warehouse|receipt|matched|value|the seven buckets"
    QStringList got;
    // Going through Currency and at most ten significant digits makes 6.0000 compare as 6, while
    // 0.3333 keeps its four places.
    const auto number = [&](int r, const char *field) {
        return QString::number(db::values::toCurrency(q.cell(r, q.fieldIndex(QString::fromLatin1(field)))).toDouble(), 'g', 10);
    };
    for (int r = 0; r < q.recordCount(); ++r) {
        // The fixture's A1 has stock too and is part of this report; the items entered by this
        // test are told apart by their first letter.
        if (!q.cell(r, q.fieldIndex(u"KodeBrg"_s)).toString().startsWith(u'E'))
            continue;
        QStringList buckets;
        for (int b = 1; b <= 7; ++b)
            buckets << q.cell(r, q.fieldIndex(u"Umur%1"_s.arg(b))).toString();
        got << u"%1/%2|%3|%4|%5|%6"_s.arg(q.cell(r, q.fieldIndex(u"KodeBrg"_s)).toString(),
                                          q.cell(r, q.fieldIndex(u"KodeGD"_s)).toString(),
                                          q.cell(r, q.fieldIndex(u"NoBeli"_s)).toString(), number(r, "Jml"),
                                          number(r, "Total"), buckets.join(u','));
    }
    // Only the buckets are rounded; the matched quantity and its value are not. Halves go to the
    // even side: 1.5 shows as 2, 2.5 as 2, 3.5 as 4 and 0.5 as 0, so a row may have quantity and
    // still show seven zeros. On one day the higher purchase number comes first: EF's 7 pieces
    // take 3 from EF2, then 3 and 1 from the two lines of EF1. EE, with no stock or less than
    // none, has no row at all, nor has the empty receipt EM1.
    EXPECT_EQ(got, (QStringList{
                       u"EA/GD|EA1|6|600|6,0,0,0,0,0,0"_s,
                       u"EA/GD|EA2|3|30|0,3,0,0,0,0,0"_s,
                       u"EA/GD|EA3|1|10|0,0,1,0,0,0,0"_s,
                       u"EB/GD|EB1|6|60|6,0,0,0,0,0,0"_s,
                       u"EB/GD|EB2|3|30|3,0,0,0,0,0,0"_s,
                       u"EB/GD||3|0|0,0,0,0,0,0,3"_s,
                       u"EC/GD||2.5|0|0,0,0,0,0,0,2"_s,
                       u"ED/GD|ED1|5|50|5,0,0,0,0,0,0"_s,
                       u"ED/GD|ED2|4|40|0,4,0,0,0,0,0"_s,
                       u"EF/GD|EF2|3|30|3,0,0,0,0,0,0"_s,
                       u"EF/GD|EF1|3|30|3,0,0,0,0,0,0"_s,
                       u"EF/GD|EF1|1|10|1,0,0,0,0,0,0"_s,
                       u"EH/GD|EH1|4|40|4,0,0,0,0,0,0"_s,
                       u"EH/GD2|EH1|1|10|1,0,0,0,0,0,0"_s,
                       u"EH/GD2||2|0|0,0,0,0,0,0,2"_s,
                       u"EI/GD|EI1|1.5|15|2,0,0,0,0,0,0"_s,
                       u"EI/GD||2|0|0,0,0,0,0,0,2"_s,
                       u"EJ/GD|EJ1|4|40|4,0,0,0,0,0,0"_s,
                       u"EJ/GD||0.5|0|0,0,0,0,0,0,0"_s,
                       u"EK/GD||3.5|0|0,0,0,0,0,0,4"_s,
                       u"EL/GD|EL01|1|10|1,0,0,0,0,0,0"_s,
                       u"EL/GD|EL02|1|10|0,1,0,0,0,0,0"_s,
                       u"EL/GD|EL03|1|10|0,1,0,0,0,0,0"_s,
                       u"EL/GD|EL04|1|10|0,0,1,0,0,0,0"_s,
                       u"EL/GD|EL05|1|10|0,0,1,0,0,0,0"_s,
                       u"EL/GD|EL06|1|10|0,0,0,1,0,0,0"_s,
                       u"EL/GD|EL07|1|10|0,0,0,1,0,0,0"_s,
                       u"EL/GD|EL08|1|10|0,0,0,0,1,0,0"_s,
                       u"EL/GD|EL09|1|10|0,0,0,0,1,0,0"_s,
                       u"EL/GD|EL10|1|10|0,0,0,0,0,1,0"_s,
                       u"EL/GD|EL11|1|10|0,0,0,0,0,1,0"_s,
                       u"EL/GD|EL12|1|10|0,0,0,0,0,0,1"_s,
                       u"EL/GD||88|0|0,0,0,0,0,0,88"_s,
                       u"EM/GD|EM2|1|10|1,0,0,0,0,0,0"_s,
                       u"EM/GD||1|0|0,0,0,0,0,0,1"_s,
                       u"EN/GD|EN1|0.3333|0.9999|0,0,0,0,0,0,0"_s,
                       u"EN/GD||0.6667|0|0,0,0,0,0,0,1"_s,
                   }));
}

// The report's filters choose its stock rows; a stock row's receipts are
// matched alike with or without them, but for "Umur >=", which leaves out
// the younger receipts before the matching.
TEST_F(StockAgeingDbTest, TheFiltersChooseTheStockRowsToMatch)
{
    // F1 and F2 differ in group and condition but share both purchases, so a filter on either is
    // seen to drop a stock row together with its own lines only. The purchases are 3 and 50 days
    // old, on either side of the minimum age of 25 used below.
    branch->exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, JenisBrg, Satuan, Aktif, KodeGol, Kondisi) VALUES"
                 u" ('F1', 'Uji', 'Inventory', 'PCS', 'Y', 'G1', 'Baik'), ('F2', 'Uji', 'Inventory', 'PCS', 'Y', 'G2', 'Rusak');"
                 u"INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES ('F1', 'GD', 5), ('F2', 'GD', 4);"
                 u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli) VALUES ('BT', 'UMF1', CURDATE() - INTERVAL 3 DAY),"
                 u" ('BT', 'UMF2', CURDATE() - INTERVAL 50 DAY);"
                 u"INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Konv, Harga) VALUES"
                 u" ('BT', 'UMF1', 1, 'F1', 'GD', 3, 1, 10), ('BT', 'UMF1', 2, 'F2', 'GD', 2, 1, 10),"
                 u" ('BT', 'UMF2', 1, 'F1', 'GD', 1, 1, 10), ('BT', 'UMF2', 2, 'F2', 'GD', 5, 1, 10)"_s);
    AgeLimits limits;
    limits.t = {7, 14, 21, 28, 35, 60};
    // "item/warehouse|receipt|matched"
    const auto report = [&](const AgeFilter &filter) {
        const AgeStatement st = ageReportStatement(filter, limits, testsupport::sharedDatabase(), u"CABX"_s);
        db::Query q(app::Dmodul->dbMydac, st.sql);
        q.bind(st.values);
        q.open();
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << u"%1/%2|%3|%4"_s.arg(q.cell(r, q.fieldIndex(u"KodeBrg"_s)).toString(),
                                        q.cell(r, q.fieldIndex(u"KodeGD"_s)).toString(),
                                        q.cell(r, q.fieldIndex(u"NoBeli"_s)).toString())
                       .arg(db::values::toCurrency(q.cell(r, q.fieldIndex(u"Jml"_s))).toDouble());
        return out;
    };
    // F1 holds 5: 3 from UMF1, 1 from UMF2, and 1 that nothing covers, which is the row without a
    // number. F2 holds 4: 2 from UMF1 and 2 of UMF2's 5, so it has no such row.
    const QStringList f1 = {u"F1/GD|UMF1|3"_s, u"F1/GD|UMF2|1"_s, u"F1/GD||1"_s};
    const QStringList f2 = {u"F2/GD|UMF1|2"_s, u"F2/GD|UMF2|2"_s};
    const QStringList a1gd2 = {u"A1/GD2|UMK1|4"_s, u"A1/GD2||1"_s};
    const QStringList all = report({});
    // The report runs in item order, so the five rows of F1 and F2 come last, behind those of A1.
    EXPECT_EQ(all.mid(all.size() - 5), f1 + f2);
    // The field is passed as a pointer to member, so each case below sets exactly the filter it
    // names and leaves the others empty.
    const auto with = [](QString AgeFilter::*field, const QString &value, int umurMin = 0) {
        AgeFilter f;
        f.*field = value;
        f.umurMin = umurMin;
        return f;
    };
    struct Case {
        AgeFilter filter;
        QStringList rows;
    };
    // "Semua" as the condition gives the same rows as no filter, while a warehouse group that no
    // warehouse has gives none. With a minimum age of 25 F1 loses UMF1, and UMF2 cannot make up
    // for it, having a single piece: the uncovered rest grows from 1 to 4. GD2 loses its only
    // receipt, so all 5 pieces are uncovered.
    const Case cases[] = {
        {with(&AgeFilter::KodeGol, u"G1"_s), f1},
        {with(&AgeFilter::Kondisi, u"Rusak"_s), f2},
        {with(&AgeFilter::Kondisi, u"Semua"_s), all},
        {with(&AgeFilter::KodeBrg, u"F2"_s), f2},
        {with(&AgeFilter::KodeGd, u"GD2"_s), a1gd2},
        {with(&AgeFilter::GudangBrg, u"NONE"_s), {}},
        {with(&AgeFilter::KodeGol, u"G1"_s, 25), {u"F1/GD|UMF2|1"_s, u"F1/GD||4"_s}},
        {with(&AgeFilter::KodeGd, u"GD2"_s, 25), {u"A1/GD2||5"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(report(c.filter), c.rows) << qPrintable(c.filter.KodeGol + c.filter.Kondisi + c.filter.KodeBrg +
                                                          c.filter.KodeGd + QString::number(c.filter.umurMin));
}

// The first stock rows show on their own while the whole report is read;
// "Batal" during that read puts back the rows shown before.
TEST_F(StockAgeingDbTest, TheFirstRowsShowWhileTheRestIsRead)
{
    // The shared documents UM1 and UMM1 are addressed to CABX, so the form has to stand for that
    // branch to show them.
    fields().NamaCabang = u"CABX"_s;
    branch->exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, JenisBrg, Satuan, Aktif) VALUES ('B1', 'Buku', 'Inventory', 'PCS', 'Y');"
                 u"INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES ('B1', 'GD', 2)"_s);
    auto &form = open<TfLapUmurBarang>();
    // A limit of one still brings both stock rows of A1 at first, as the list expected below
    // shows; only B1 waits for the full read.
    form.firstStockRows = 1;
    // Reads whichever dataset the grid shows at that moment and not QRows, since the change from
    // one to the other is what is being tested. A grid without a dataset gives an empty list.
    const auto shown = [&form] {
        QStringList out;
        db::Dataset *rows = form.GridLap->dataset();
        for (int r = 0; rows && r < rows->recordCount(); ++r)
            out << rows->cell(r, rows->fieldIndex(u"KodeBrg"_s)).toString() + u'/' +
                       rows->cell(r, rows->fieldIndex(u"KodeGD"_s)).toString() + u'/' +
                       rows->cell(r, rows->fieldIndex(u"NoBeli"_s)).toString();
        return out;
    };
    testsupport::FirstRowsWatch watch(form, shown);
    // References, so that clearing the list and setting the flag further down act on the watch
    // itself and not on copies.
    QStringList &first = watch.first;
    bool &stop = watch.stop;
    focus(u"dbKodeBrg"_s);
    press(Qt::Key_F4);
    // A1's two stock rows, then the whole report.
    EXPECT_EQ(first, (QStringList{u"A1/GD/UMB1"_s, u"A1/GD/UMB1"_s, u"A1/GD/UM1"_s, u"A1/GD/UMM1"_s, u"A1/GD/"_s,
                                  u"A1/GD2/UMK1"_s, u"A1/GD2/"_s}));
    const QStringList all = shown();
    EXPECT_EQ(all, first + QStringList{u"B1/GD/"_s});
    EXPECT_EQ(form.GridLap->dataset(), &form.QRows);

    // The stock is changed before the read that gets stopped, because the item, warehouse and
    // number of each row would look the same after a full read. Only the quantity of B1 tells the
    // two apart: 2 means the earlier rows are back, 5 would mean new ones.
    branch->exec(u"UPDATE tm_stockbrg SET StockAkhir = 5 WHERE KodeBrg = 'B1'"_s);
    stop = true;
    first.clear();
    press(Qt::Key_F4);
    EXPECT_EQ(first.size(), 7);
    EXPECT_EQ(shown(), all);
    EXPECT_EQ(form.GridLap->dataset(), &form.QRows);
    // Rows count from 0, so 7 is the eighth: B1, after the seven rows of A1.
    EXPECT_EQ(db::values::toCurrency(form.QRows.cell(7, form.QRows.fieldIndex(u"Jml"_s))).toDouble(), 2);
    EXPECT_TRUE(form.isDisplayed());
}

TEST_F(StockAgeingDbTest, DisplaySpreadsTheStockOverTheBuckets)
{
    fields().NamaCabang = u"CABX"_s;
    auto &form = open<TfLapUmurBarang>();
    focus(u"dbKodeBrg"_s);
    press(Qt::Key_F4);
    // A1/GD, stock 40: 12 + 2 (2 days), 12 (20 days), 3 (30 days), the
    // production result of 0 matches nothing, 11 no receipt covers;
    // A1/GD2, stock 5: 4 (10 days) and 1 uncovered.
    QStringList got;
    // Each row of the report fills one bucket, so a stock row is spread over as many rows as it
    // has receipts, plus one for the uncovered rest.
    for (int r = 0; r < form.QRows.recordCount(); ++r) {
        QStringList b;
        for (int k = 1; k <= 7; ++k)
            b << form.QRows.cell(r, form.QRows.fieldIndex(u"Umur%1"_s.arg(k))).toString();
        got << form.QRows.cell(r, form.QRows.fieldIndex(u"KodeGD"_s)).toString() + u":"_s + b.join(u","_s);
    }
    // Stops the test when there are fewer than two rows, since the sort below would then reach
    // past the end. The two lines of one purchase may come in either order; sorted as text, 12
    // stands before 2.
    ASSERT_GE(got.size(), 2);
    std::sort(got.begin(), got.begin() + 2);
    EXPECT_EQ(got, (QStringList{u"GD:12,0,0,0,0,0,0"_s, u"GD:2,0,0,0,0,0,0"_s, u"GD:0,0,12,0,0,0,0"_s,
                                u"GD:0,0,0,0,3,0,0"_s, u"GD:0,0,0,0,0,0,11"_s, u"GD2:0,4,0,0,0,0,0"_s,
                                u"GD2:0,0,0,0,0,0,1"_s}));
    // The title is built from Umur6 = 60 in tm_setupall, which shows that the form took its limits
    // from the branch.
    EXPECT_EQ(form.GridLap->columns().back().title, u"> 60"_s);

    // Cancel in the peak-season question calls nothing and says nothing.
    clearMessages();
    // The answer is set before the click, because the question has already been asked and answered
    // when the click returns.
    answerCancel();
    click(u"btnHitungBuffer"_s);
    EXPECT_EQ(messageTexts(), (QStringList{u"Apakah peak season?"_s}));
    clearMessages();
    answerYes();
    click(u"btnHitungBuffer"_s);
    EXPECT_EQ(messageTexts(), (QStringList{u"Apakah peak season?"_s, u"Proses selesai!"_s}));
}

// The demo branch: the drawing book's purchases of several ages reach the
// ageing, the one in dozens in pieces, the rest of its stock uncovered.
TEST(StockAgeingDemo, TheDemoPurchasesSpreadOverTheBuckets)
{
    // Shared and consolidation databases of its own: the demo's shared rows
    // stay out of the other demo tests' way.
    const QString database = testsupport::createScratchDatabase(u"invagedemo"_s);
    const QString shared = testsupport::createScratchDatabase(u"invageshared"_s);
    const QString consolidation = testsupport::createScratchDatabase(u"invagecons"_s);
    const testsupport::ScriptRun run = testsupport::loadDemo(database, shared, consolidation);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    db::Connection demo(testsupport::paramsFor(database));
    AgeFilter f;
    // Item and warehouse together narrow the report to a single stock row, so the quantities added
    // up below can be compared with one StockAkhir.
    f.KodeBrg = u"ATK-010"_s;
    f.KodeGd = u"GD"_s;
    const AgeStatement st = ageStatement(f, shared, u"DEMO"_s);
    db::Query q(demo, st.sql);
    q.bind(st.values);
    q.open();
    // Only the purchases whose numbers begin with DU are listed, so another receipt of the item
    // would not upset the expected list. They come newest first, as age and quantity in pieces.
    QStringList dus;
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.cell(r, q.fieldIndex(u"NoBeli"_s)).toString().startsWith(u"DU"_s))
            dus << u"%1:%2"_s.arg(q.cell(r, q.fieldIndex(u"UmurBrg"_s)).toInt()).arg(q.cell(r, q.fieldIndex(u"Jml"_s)).toDouble());
    EXPECT_EQ(dus, (QStringList{u"10:10"_s, u"45:15"_s, u"100:24"_s, u"200:40"_s}));
    // The limits come from the demo's own set-up here, not from a list in the test; the last title
    // shows that they end at 365.
    const AgeLimits limits = AgeLimits::read(demo);
    EXPECT_EQ(limits.label(7), u"> 365"_s);
    // The report's rows cover the stock, no more.
    const AgeStatement report = ageReportStatement(f, limits, shared, u"DEMO"_s);
    db::Query matched(demo, report.sql);
    matched.bind(report.values);
    matched.open();
    db::Currency total;
    // Adds the rows with a receipt and those without, so the sum has to be the whole stock of 89,
    // neither less nor counted twice where several receipts share it.
    for (int r = 0; r < matched.recordCount(); ++r)
        total = total + db::values::toCurrency(matched.cell(r, matched.fieldIndex(u"Jml"_s)));
    ASSERT_FALSE(matched.isEmpty());
    EXPECT_EQ(total.toDouble(), 89);

    // A second load posts nothing twice.
    const testsupport::ScriptRun again = testsupport::loadDemo(database, shared, consolidation);
    ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();
    // The cast drops the decimals, so that the text can be compared with a plain 89.
    EXPECT_EQ(testsupport::scalar(demo, u"SELECT CAST(StockAkhir AS DOUBLE) FROM tm_stockbrg WHERE KodeBrg = 'ATK-010' AND KodeGd = 'GD'"_s),
              u"89"_s);
}

} // namespace
