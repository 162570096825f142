// Stock ageing: the buckets and their titles at the limits, halves rounded
// to even, the matching of the stock to the newest receipts (the rest of the
// stock in the oldest bucket), and the server's receipt rows of every kind.

#include "inventory/LapUmurBarang.h"
#include "inventory/UmurStock.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

AgeLimits limits()
{
    AgeLimits l;
    l.t = {30, 60, 90, 180, 270, 365};
    return l;
}

TEST(StockAgeing, BucketsAtTheirLimits)
{
    const AgeLimits l = limits();
    struct Case { int age; int bucket; };
    const Case cases[] = {{0, 1}, {29, 1}, {30, 2}, {60, 2}, {61, 3}, {90, 3}, {91, 4}, {180, 4},
                          {181, 5}, {270, 5}, {271, 6}, {365, 6}, {366, 7}, {5000, 7}};
    for (const Case &c : cases)
        EXPECT_EQ(l.bucket(c.age), c.bucket) << c.age;
    const QStringList titles = {u"< 30"_s, u"31 s/d 60"_s, u"61 s/d 90"_s, u"91 s/d 180"_s, u"181 s/d 270"_s,
                                u"271 s/d 365"_s, u"> 365"_s};
    for (int b = 1; b <= 7; ++b)
        EXPECT_EQ(l.label(b), titles.at(b - 1));
}

TEST(StockAgeing, HalvesRoundToEven)
{
    const std::pair<double, qint64> cases[] = {{2.5, 2}, {3.5, 4}, {2.49, 2}, {2.51, 3}, {0.5, 0}, {1.5, 2}, {7, 7}};
    for (const auto &[v, q] : cases)
        EXPECT_EQ(roundHalfEven(v), q) << v;
}

TEST(StockAgeing, StockIsMatchedToTheNewestReceipts)
{
    // A1/GD: stock 10 against 6, 3, 5, 4 (newest first); B1/GD: stock 12
    // against 6 and 3; C1/GD: stock 2.5 and no receipt; A1/GD2: stock 0.
    const std::vector<AgeReceipt> rows = {
        {u"A1"_s, u"GD"_s, 10, true, 6, 5},   {u"A1"_s, u"GD"_s, 10, true, 3, 40},
        {u"A1"_s, u"GD"_s, 10, true, 5, 100}, {u"A1"_s, u"GD"_s, 10, true, 4, 400},
        {u"A1"_s, u"GD2"_s, 0, true, 8, 1},
        {u"B1"_s, u"GD"_s, 12, true, 6, 10},  {u"B1"_s, u"GD"_s, 12, true, 3, 20},
        {u"C1"_s, u"GD"_s, 2.5, false, 0, 0},
    };
    const std::vector<AgeMatch> m = matchAges(rows, limits());
    struct Want { int source; bool uncovered; double jml; int bucket; qint64 quantity; };
    const std::vector<Want> want = {
        {0, false, 6, 1, 6}, {1, false, 3, 2, 3}, {2, false, 1, 4, 1},
        {5, false, 6, 1, 6}, {6, false, 3, 1, 3}, {6, true, 3, 7, 3},
        {7, true, 2.5, 7, 2},
    };
    ASSERT_EQ(m.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(m[i].source, want[i].source) << i;
        EXPECT_EQ(m[i].uncovered, want[i].uncovered) << i;
        EXPECT_DOUBLE_EQ(m[i].jml, want[i].jml) << i;
        EXPECT_EQ(m[i].bucket, want[i].bucket) << i;
        EXPECT_EQ(m[i].quantity, want[i].quantity) << i;
    }
}

class StockAgeingDbTest : public testsupport::MasterFormTest {
protected:
    StockAgeingDbTest() : MasterFormTest(u"invage"_s) {}
    void prepareBranch() override
    {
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
        branch->exec(uR"(
DELETE FROM `%1`.tr_mutasicabang_m WHERE NoMutasi LIKE 'UM%'; DELETE FROM `%1`.tr_mutasicabang_d WHERE NoMutasi LIKE 'UM%';
DELETE FROM `%1`.tr_belimaklon_d WHERE NoBeliMaklon LIKE 'UM%'; DELETE FROM `%1`.tr_belimaklon_m WHERE NoBeliMaklon LIKE 'UM%';
)"_s.arg(testsupport::sharedDatabase()));
        MasterFormTest::TearDown();
    }

    // The rows as "KodeGD|JenisTrans|NoBeli|UmurBrg|Jml|Harga".
    QStringList rows(const AgeFilter &filter)
    {
        const AgeStatement st = ageStatement(filter, testsupport::sharedDatabase(), u"CABX"_s);
        db::Query q(app::Dmodul->dbMydac, st.sql);
        for (auto it = st.values.begin(); it != st.values.end(); ++it)
            q.bind(it.key(), it.value());
        q.open();
        QStringList out;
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
    AgeFilter older;
    older.umurMin = 25;
    older.KodeGd = u"GD2"_s;
    // The stock row stays, without receipts: all of it goes to the oldest bucket.
    EXPECT_EQ(rows(older), (QStringList{u"A1/GD2||||0|0"_s}));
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
    for (int r = 0; r < form.QRows.recordCount(); ++r) {
        QStringList b;
        for (int k = 1; k <= 7; ++k)
            b << form.QRows.cell(r, form.QRows.fieldIndex(u"Umur%1"_s.arg(k))).toString();
        got << form.QRows.cell(r, form.QRows.fieldIndex(u"KodeGD"_s)).toString() + u":"_s + b.join(u","_s);
    }
    ASSERT_GE(got.size(), 2);
    std::sort(got.begin(), got.begin() + 2);
    EXPECT_EQ(got, (QStringList{u"GD:12,0,0,0,0,0,0"_s, u"GD:2,0,0,0,0,0,0"_s, u"GD:0,0,12,0,0,0,0"_s,
                                u"GD:0,0,0,0,3,0,0"_s, u"GD:0,0,0,0,0,0,11"_s, u"GD2:0,4,0,0,0,0,0"_s,
                                u"GD2:0,0,0,0,0,0,1"_s}));
    EXPECT_EQ(form.GridLap->columns().back().title, u"> 60"_s);

    // Cancel in the peak-season question calls nothing and says nothing.
    clearMessages();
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
    f.KodeBrg = u"ATK-010"_s;
    f.KodeGd = u"GD"_s;
    const AgeStatement st = ageStatement(f, shared, u"DEMO"_s);
    db::Query q(demo, st.sql);
    for (auto it = st.values.begin(); it != st.values.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    std::vector<AgeReceipt> rows;
    QStringList dus;
    for (int r = 0; r < q.recordCount(); ++r) {
        rows.push_back({u"ATK-010"_s, u"GD"_s, q.cell(r, q.fieldIndex(u"StockSkrg"_s)).toDouble(),
                        !q.cell(r, q.fieldIndex(u"JenisTrans"_s)).isNull(), q.cell(r, q.fieldIndex(u"Jml"_s)).toDouble(),
                        q.cell(r, q.fieldIndex(u"UmurBrg"_s)).toInt()});
        if (q.cell(r, q.fieldIndex(u"NoBeli"_s)).toString().startsWith(u"DU"_s))
            dus << u"%1:%2"_s.arg(q.cell(r, q.fieldIndex(u"UmurBrg"_s)).toInt()).arg(q.cell(r, q.fieldIndex(u"Jml"_s)).toDouble());
    }
    EXPECT_EQ(dus, (QStringList{u"10:10"_s, u"45:15"_s, u"100:24"_s, u"200:40"_s}));
    const AgeLimits limits = AgeLimits::read(demo);
    EXPECT_EQ(limits.label(7), u"> 365"_s);
    double total = 0;
    for (const AgeMatch &m : matchAges(rows, limits))
        total += m.jml;
    ASSERT_FALSE(rows.empty());
    EXPECT_DOUBLE_EQ(total, rows.front().stock);

    // A second load posts nothing twice.
    const testsupport::ScriptRun again = testsupport::loadDemo(database, shared, consolidation);
    ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();
    EXPECT_EQ(testsupport::scalar(demo, u"SELECT CAST(StockAkhir AS DOUBLE) FROM tm_stockbrg WHERE KodeBrg = 'ATK-010' AND KodeGd = 'GD'"_s),
              u"89"_s);
}

} // namespace
