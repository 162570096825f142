// The stock card: the statement over every stock source (row shape, side,
// warehouse, description), the period and the opening rows, the ordering,
// the agreement of a card without dates with the stock ledger, and the card
// window's running balance and write-back.

#include "inventory/PrintKartuStock.h"
#include "inventory/PrintKartuStockBaru.h"
#include "inventory/StockCard.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Error.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include "support/EventBeside.h"
#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

// One document of every stock source for item A1 (a box holds 12), in the
// warehouses GD and GD01, March 2025; the shared documents of branch CABX.
QString stockSources(const QString &shared)
{
    // The documents are entered first and posted by the CALLs at the end, which need them in
    // place; the position of A1 is worked out last of all. MC2 is entered pending and then locked
    // with a receipt date, while MC1 stays pending, so both states of a branch transfer occur.
    // Only %1 is filled in by arg(): a % with no digit behind it, as in LIKE 'MC%', stays as it
    // is.
    return uR"(
DELETE FROM tm_barang; DELETE FROM tm_stockbrg; DELETE FROM tb_saldoawal; DELETE FROM tr_kartustock_new;
DELETE FROM tm_customer; DELETE FROM tm_gudang;
DELETE FROM tr_beli_m; DELETE FROM tr_beli_d; DELETE FROM tr_retbeli_m; DELETE FROM tr_retbeli_d;
DELETE FROM tr_jualr_m; DELETE FROM tr_jualr_d; DELETE FROM tr_retjualr_m; DELETE FROM tr_retjualr_d;
DELETE FROM tr_jual_m; DELETE FROM tr_jual_d; DELETE FROM tr_retjual_m; DELETE FROM tr_retjual_d;
DELETE FROM tr_koreksistc_m; DELETE FROM tr_koreksistc_d; DELETE FROM tr_pindahgd_m; DELETE FROM tr_pindahgd_d;
DELETE FROM tr_buanggd_m; DELETE FROM tr_buanggd_d; DELETE FROM tr_hasilproduksi_m; DELETE FROM tr_hasilproduksi_d;
DELETE FROM tr_bbKeluar_m; DELETE FROM tr_bbKeluar_d; DELETE FROM tr_jualrakitan_m; DELETE FROM tr_jualrakitan_d;
DELETE FROM tr_retjualrakitan_m; DELETE FROM tr_retjualrakitan_d;
DELETE FROM `%1`.tr_jualmaklon_d; DELETE FROM `%1`.tr_jualmaklon_m; DELETE FROM `%1`.tr_belimaklon_d;
DELETE FROM `%1`.tr_belimaklon_m; DELETE FROM `%1`.tr_returmaklon_d; DELETE FROM `%1`.tr_returmaklon_m;
DELETE FROM `%1`.tr_mutasicabang_m WHERE NoMutasi LIKE 'MC%'; DELETE FROM `%1`.tr_mutasicabang_d WHERE NoMutasi LIKE 'MC%';
DELETE FROM `%1`.tb_antrian_stock;
DELETE FROM `%1`.tm_cabang WHERE DatabaseName = DATABASE() OR Cabang IN ('CABX', 'CABY');
INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName) VALUES ('CABX', DATABASE());
INSERT INTO tm_gudang (KodeGd, NamaGd) VALUES ('GD', 'Gudang Utama'), ('GD01', 'Gudang Satu');
INSERT INTO tm_barang (KodeBrg, NamaBrg, JenisBrg, Satuan) VALUES ('A1', 'Apel', 'Inventory', 'PCS'),
  ('C1', 'Ceri', 'Inventory', 'PCS'), ('N1', 'Jasa', 'Non Inv', 'PCS');
INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C1', 'Cici');
INSERT INTO tb_saldoawal (KodeBrg, KodeGd, SaldoAwal, Konv) VALUES ('A1', 'GD', 10, 1);
INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, NamaSupp, TglBatal) VALUES ('BT', 'B1', '2025-03-05', 'Supp', '2025-03-20');
INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Konv) VALUES ('BT', 'B1', 1, 'A1', 'GD', 2, 12);
INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB) VALUES ('RB', 'R1', '2025-03-06');
INSERT INTO tr_retbeli_d (TransRetB, NoRetB, ItemRetB, KodeBrg, KodeGd, Jml, Konv) VALUES ('RB', 'R1', 1, 'A1', 'GD', 1, NULL);
INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, NamaCust, KodeSales) VALUES ('JR', 'S1', '2025-03-07', 'Ani', 'S1');
INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, Jml, Konv) VALUES ('JR', 'S1', 1, 'A1', 'GD', 2, 1);
INSERT INTO tr_retjualr_m (TransRetJ, NoRetJ, TglRetJ, NamaCust) VALUES ('RR', 'T1', '2025-03-08', 'Ani');
INSERT INTO tr_retjualr_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Konv) VALUES ('RR', 'T1', 1, 'A1', 'GD', 1, 1);
INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, NamaCust, KodeSales) VALUES ('JT', 'W1', '2025-03-09', 'Budi', NULL);
INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml, Konv) VALUES ('JT', 'W1', 1, 'A1', 'GD01', 3, 1);
INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust) VALUES ('RJ', 'V1', '2025-03-11', 'C1');
INSERT INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Konv) VALUES ('RJ', 'V1', 1, 'A1', 'GD01', 1, 1);
INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, Keterangan) VALUES ('KS1', '2025-03-12', 'opname');
INSERT INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, KodeGd, SelisihLebih, SelisihKurang, Konv) VALUES
  ('KS1', 1, 'A1', 'GD', 5, 0, 1), ('KS1', 2, 'A1', 'GD01', 0, 2, 1);
INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd) VALUES ('MG1', '2025-03-13');
INSERT INTO tr_pindahgd_d (NoPindahGd, ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Konv) VALUES ('MG1', 1, 'A1', 'GD', 'GD01', 4, 1);
INSERT INTO tr_buanggd_m (NoBuangGd, TglBuangGd) VALUES ('BR1', '2025-03-14');
INSERT INTO tr_buanggd_d (NoBuangGd, ItemDet, KodeBrg, KodeGdAsal, Jumlah, Konv) VALUES ('BR1', 1, 'A1', 'GD', 1, 1);
INSERT INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeProduk, KodeGD, JmlProduksi) VALUES ('HP', 'P1', '2025-03-15', 'A1', 'GD', 6);
INSERT INTO tr_hasilproduksi_d (TransProd, NoProduksi, ItemBrg, KodeBrg, KodeGd, Jml, Konv) VALUES ('HP', 'P1', 1, 'A1', 'GD', 2, 1);
INSERT INTO tr_bbKeluar_m (Transbb, Nobb, Tglbb) VALUES ('BB', 'BB1', '2025-03-16');
INSERT INTO tr_bbKeluar_d (Transbb, Nobb, Itembb, KodeBrg, KodeGd, Jml, Konv) VALUES ('BB', 'BB1', 1, 'A1', 'GD', 1, 1);
INSERT INTO tr_jualrakitan_m (TransJual, NoJual, TglJual, NamaCust) VALUES ('JK', 'K1', '2025-03-17', 'Dedi');
INSERT INTO tr_jualrakitan_d (TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml, Konv) VALUES ('JK', 'K1', 1, 'A1', 'GD', 1, 1);
INSERT INTO tr_retjualrakitan_m (TransRetJ, NoRetJ, TglRetJ) VALUES ('RK', 'KR1', '2025-03-18');
INSERT INTO tr_retjualrakitan_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Konv) VALUES ('RK', 'KR1', 1, 'A1', 'GD', 1, 1);
INSERT INTO `%1`.tr_jualmaklon_m (NoJualMaklon, CabangAsal, CabangTujuan, TglJualMaklon) VALUES ('JM1', 'CABX', 'DSV', '2025-03-19');
INSERT INTO `%1`.tr_jualmaklon_d (NoJualMaklon, ItemJualMaklon, KodeBrg, Jml, KodeGD) VALUES ('JM1', 1, 'A1', 2, 'GD');
INSERT INTO `%1`.tr_belimaklon_m (NoBeliMaklon, CabangAsal, CabangTujuan, TglBeliMaklon) VALUES ('BM1', 'DSV', 'CABX', '2025-03-19');
INSERT INTO `%1`.tr_belimaklon_d (NoBeliMaklon, ItemBeliMaklon, KodeBrg, Jml, KodeGD) VALUES ('BM1', 1, 'A1', 3, 'GD');
INSERT INTO `%1`.tr_returmaklon_m (NoReturMaklon, CabangAsal, CabangTujuan, TglReturMaklon) VALUES
  ('RM1', 'CABX', 'DSV', '2025-03-19'), ('RM2', 'DSV', 'CABX', '2025-03-19');
INSERT INTO `%1`.tr_returmaklon_d (NoReturMaklon, itemReturMaklon, KodeBrg, KodeGd, Jml) VALUES
  ('RM1', 1, 'A1', 'GD', 1), ('RM2', 1, 'A1', 'GD', 1);
INSERT INTO `%1`.tr_mutasicabang_m (NoMutasi, TglKirim, CabangAsal, CabangTujuan, StatusMutasi) VALUES
  ('MC1', '2025-03-21', 'CABX', 'CABY', 'Belum Terima'), ('MC2', '2025-03-22', 'CABY', 'CABX', 'Belum Terima');
INSERT INTO `%1`.tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg, Jml, Konv, Pengirim, Penerima, ParafPengirim, ParafPenerima) VALUES
  ('MC1', 1, 'A1', 5, 1, 'CABX', 'CABY', 'Ya', 'Ya'), ('MC2', 1, 'A1', 2, 1, 'CABY', 'CABX', 'Ya', 'Ya');
UPDATE `%1`.tr_mutasicabang_m SET StatusMutasi = 'Terkunci', TglTerima = '2025-03-22' WHERE NoMutasi = 'MC2';
CALL StockAfter('Pembelian', 'B1'); CALL StockAfter('ReturBeli', 'R1'); CALL StockAfter('Penjualan', 'W1');
CALL StockAfter('ReturJual', 'V1'); CALL StockAfter('Koreksi', 'KS1');
CALL stk_Maklon_Sinkron('JM', 'JM1'); CALL stk_Maklon_Sinkron('BM', 'BM1'); CALL stk_Maklon_Sinkron('RM', 'RM1');
CALL stk_Maklon_Sinkron('RM', 'RM2'); CALL HitungPosisiStock('A1', '%');
)"_s.arg(shared);
}

// Runs the card statement directly on the branch, without a window. The window tests further down
// derive from this class, so the rows laid out here, the fixed day and card() serve them too.
class StockCardTest : public testsupport::MasterFormTest {
protected:
    StockCardTest() : MasterFormTest(u"invcard"_s) {}

    void prepareBranch() override { branch->exec(stockSources(testsupport::sharedDatabase())); }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // The card finds this branch in the group's branch table, not by the name on the main window.
        fields().NamaCabang = u"PT LAIN"_s;
        // The day is held after the last movement, that of 22 March, and inside the same month. A
        // card that ends on 28 February is therefore one that ended last month, which the window
        // treats differently when it writes stock back.
        setToday(QDate(2025, 3, 25));
    }

    // The card's rows as "Urut|Kode|KodeGd|Tanggal|Debet|Kredit|nobukti|itembukti|Saldo".
    QStringList card(const QString &kodeBrg, const QString &kodeGd, const QDate &from = {}, const QDate &to = {})
    {
        // A date left out stays null and sets no limit on its side; an empty warehouse means all
        // of them.
        KartuStockFilter f;
        f.kodeBrg = kodeBrg;
        f.kodeGd = kodeGd;
        f.tgl1 = from;
        f.tgl2 = to;
        f.sharedDatabase = testsupport::sharedDatabase();
        // The statement comes with its values apart from its text. The text has to be set before
        // the values are bound, and both before the query is opened.
        const output::ReportConditions s = BuatSQLKartuStock(f);
        db::Query q(*branch);
        q.setSql(s.sql);
        s.bindTo(q);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << QStringList{q.field(u"Urut"_s).asString(), q.field(u"Kode"_s).asString(),
                               q.field(u"KodeGd"_s).asString(), q.field(u"Tanggal"_s).asDate().toString(u"yyyy-MM-dd"_s),
                               q.field(u"Debet"_s).asCurrency().toSql(), q.field(u"Kredit"_s).asCurrency().toSql(),
                               q.field(u"nobukti"_s).asString(), q.field(u"itembukti"_s).asString(),
                               q.field(u"Saldo"_s).asCurrency().toSql()}
                       .join(u'|');
        return out;
    }
};

TEST_F(StockCardTest, EverySourceGivesItsRowsInDateAndCodeOrder)
{
    // Quantities are in base units: 2 boxes of 12 give 24, and R1, which has no factor, counts as
    // 1. The purchase B1 was cancelled, so it stands twice, coming in on the 5th and going out on
    // the 20th. Movements of one day are ordered by code, as D13, D14, K13 and K14 on the 19th
    // show. Only the opening row carries a Saldo; for movements it is 0, and the running balance
    // is left to the window.
    const QStringList expected = {
        u"AX|SALDO AWAL|GD|1999-12-31|0|0|||10"_s,
        u"D1|Supp|GD|2025-03-05|24|0|BT-B1|1|0"_s,
        u"K1|RETBELI|GD|2025-03-06|0|1|RB-R1|1|0"_s,
        u"K4|AniS1|GD|2025-03-07|0|2|JR-S1|1|0"_s,
        u"D5|Ani|GD|2025-03-08|1|0|RR-T1|1|0"_s,
        u"K6|Budi|GD01|2025-03-09|0|3|JT-W1|1|0"_s,
        u"D7|Cici|GD01|2025-03-11|1|0|RJ-V1|1|0"_s,
        u"D3|KOREKSI STOCK - opname|GD|2025-03-12|5|0|KR-KS1|1|0"_s,
        u"K3|KOREKSI STOCK - opname|GD01|2025-03-12|0|2|KR-KS1|2|0"_s,
        u"K11|Mutasi Keluar Ke GD01|GD|2025-03-13|0|4|MG1|1|0"_s,
        u"K11|Mutasi Masuk dr GD|GD01|2025-03-13|4|0|MG1|1|0"_s,
        u"KB|BARANG RUSAK|GD|2025-03-14|0|1|BR1|1|0"_s,
        u"D2|Hasil Produksi|GD|2025-03-15|6|0|P1|1|0"_s,
        u"K2|Bahan Produksi|GD|2025-03-15|0|2|P1|1|0"_s,
        u"K15|BAHAN BAKU KELUAR|GD|2025-03-16|0|1|BB-BB1|1|0"_s,
        u"K8|Dedi|GD|2025-03-17|0|1|JK-K1|1|0"_s,
        u"D9|RETUR JUAL RAKITAN|GD|2025-03-18|1|0|RK-KR1|1|0"_s,
        u"D13|Beli Maklon dari DSV|GD|2025-03-19|3|0|BM1|1|0"_s,
        u"D14|Retur Maklon dari DSV|GD|2025-03-19|1|0|RM2|1|0"_s,
        u"K13|Jual Maklon Ke DSV|GD|2025-03-19|0|2|JM1|1|0"_s,
        u"K14|Retur Maklon ke DSV|GD|2025-03-19|0|1|RM1|1|0"_s,
        u"KX1|BATAL BELI|GD|2025-03-20|0|24|BT-B1|1|0"_s,
        // pending: on both sides; locked: received only
        u"K12|(Pending) Mutasi Keluar Ke CABY|GD|2025-03-21|5|5|MC1|1|0"_s,
        u"D12|Mutasi Masuk dari CABY|GD|2025-03-22|2|0|MC2|1|0"_s,
    };
    const QStringList rows = card(u"A1"_s, {});
    EXPECT_EQ(rows, expected);
    // Goes through the rows once more to name the one that differs, which a comparison of whole
    // lists makes hard to see. It stops at the shorter list, so a missing row cannot lead past the
    // end.
    for (int i = 0; i < std::min(rows.size(), expected.size()); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "row " << i;
}

TEST_F(StockCardTest, PeriodWarehouseAndOpeningRows)
{
    struct Case {
        const char *name;
        QString gudang;
        QDate from, to;
        QStringList expected;  // only the rows named; the first rows of the card
        int count;             // rows of the card
    };
    // The start lies behind five movements of March. GD opens with 10 + 24 - 1 - 2 + 1 = 32, and
    // GD01, which by then has only the sale of 3, with -3: an opening may be negative.
    const QDate start(2025, 3, 10), end(2025, 3, 19);
    // The counts follow the list of the test above: 18 of its movements lie on or after 10 March,
    // and 15 of these up to the 19th, because the cancellation and the two branch transfers come
    // later. GD01 has no opening stock, so without a start date it has no opening row either.
    const Case cases[] = {
        {"a start date: what lies before is one opening row per warehouse; the cancellation of a purchase"
         " dated before the start is inside",
         {}, start, {},
         {u"AX|SALDO AWAL|GD|2025-03-09|0|0|||32"_s, u"AX|SALDO AWAL|GD01|2025-03-09|0|0|||-3"_s,
          u"D7|Cici|GD01|2025-03-11|1|0|RJ-V1|1|0"_s},
         2 + 18},
        {"both dates: the cancellation after the end stays out", {}, start, end,
         {u"AX|SALDO AWAL|GD|2025-03-09|0|0|||32"_s}, 2 + 15},
        {"one warehouse: the transfer in once, no branch transfers outside GD", u"GD01"_s, {}, {},
         {u"K6|Budi|GD01|2025-03-09|0|3|JT-W1|1|0"_s, u"D7|Cici|GD01|2025-03-11|1|0|RJ-V1|1|0"_s,
          u"K3|KOREKSI STOCK - opname|GD01|2025-03-12|0|2|KR-KS1|2|0"_s,
          u"K11|Mutasi Masuk dr GD|GD01|2025-03-13|4|0|MG1|1|0"_s},
         4},
        {"an end date alone: everything up to it", u"GD"_s, {}, QDate(2025, 3, 6),
         {u"AX|SALDO AWAL|GD|1999-12-31|0|0|||10"_s, u"D1|Supp|GD|2025-03-05|24|0|BT-B1|1|0"_s,
          u"K1|RETBELI|GD|2025-03-06|0|1|RB-R1|1|0"_s},
         3},
        {"an item without movements: no rows", {}, {}, {}, {}, 0},
        {"hostile warehouse text is a value", u"GD' OR '1'='1"_s, {}, {}, {}, 0},
    };
    for (const Case &c : cases) {
        // The item depends on the wording of the case's name: one that begins with "an item" takes
        // C9, an item the branch does not have. Rewording that name would turn the case into a
        // card of A1.
        const QString item = QString::fromUtf8(c.name).startsWith(u"an item"_s) ? u"C9"_s : u"A1"_s;
        const QStringList rows = card(item, c.gudang, c.from, c.to);
        // The count is checked apart from the rows because most cases list only the beginning of
        // the card.
        EXPECT_EQ(rows.size(), c.count) << c.name << "\n" << rows.join(u'\n').toStdString();
        EXPECT_EQ(rows.mid(0, c.expected.size()), c.expected) << c.name;
    }
    EXPECT_EQ(card(u"A1' OR '1'='1"_s, {}), QStringList{});
    // The three items of the set-up are still there after both hostile texts have been passed
    // through the statement.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_barang"_s), u"3"_s);
}

TEST_F(StockCardTest, ACardWithoutDatesEqualsTheLedgerInEveryWarehouse)
{
    KartuStockFilter f;
    f.kodeBrg = u"A1"_s;
    f.sharedDatabase = testsupport::sharedDatabase();
    const output::ReportConditions s = BuatSQLKartuStock(f);
    db::Query q(*branch);
    q.setSql(s.sql);
    s.bindTo(q);
    q.open();
    // The end balance of each warehouse is its opening plus what came in less what went out.
    // Adding Saldo in each row counts the opening once, since movements have 0 there. The pending
    // transfer MC1 has 5 on both sides and cancels itself out, which is why the card can agree
    // with a ledger that does not hold it.
    std::map<QString, db::Currency> cardBalance;
    for (q.first(); !q.eof(); q.next())
        cardBalance[q.field(u"KodeGd"_s).asString()] = cardBalance[q.field(u"KodeGd"_s).asString()]
                                                        + q.field(u"Saldo"_s).asCurrency()
                                                        + q.field(u"Debet"_s).asCurrency()
                                                        - q.field(u"Kredit"_s).asCurrency();
    // Needs no opening of its own: the ledger keeps the opening stock as a Debet row.
    db::Query ledger(*branch, u"SELECT KodeGD, SUM(Debet - Kredit) FROM tr_kartustock_new WHERE KodeBrg = 'A1'"
                              u" GROUP BY KodeGD"_s);
    ledger.open();
    std::map<QString, db::Currency> ledgerBalance;
    for (ledger.first(); !ledger.eof(); ledger.next())
        ledgerBalance[ledger.field(0).asString()] = ledger.field(1).asCurrency();
    // Without this check an empty ledger would pass, since the loop below would compare nothing.
    ASSERT_EQ(ledgerBalance.size(), 2u);
    for (const auto &[gudang, balance] : ledgerBalance)
        EXPECT_EQ(cardBalance[gudang].toSql(), balance.toSql()) << gudang.toStdString();
    // Catches a warehouse that is on the card but not in the ledger, which the loop over the
    // ledger does not visit.
    EXPECT_EQ(cardBalance.size(), ledgerBalance.size());
}

TEST_F(StockCardTest, TheCorrectionRemarkIsCutToTheCardsWidth)
{
    // The text is cut to 100 characters together with its beginning: "KOREKSI STOCK - " takes 16,
    // which leaves 84 of the 120. A remark of blanks counts as none and takes the dash away with
    // it.
    branch->exec(u"UPDATE tr_koreksistc_m SET Keterangan = REPEAT('x', 120) WHERE NoKoreksi = 'KS1'"_s);
    const QStringList rows = card(u"A1"_s, u"GD"_s, QDate(2025, 3, 12), QDate(2025, 3, 12));
    // Row 0 is the opening, since GD had movements before the 12th; row 1 is the correction.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].section(u'|', 1, 1), u"KOREKSI STOCK - "_s + QString(84, u'x'));
    branch->exec(u"UPDATE tr_koreksistc_m SET Keterangan = '  ' WHERE NoKoreksi = 'KS1'"_s);
    EXPECT_EQ(card(u"A1"_s, u"GD"_s, QDate(2025, 3, 12), QDate(2025, 3, 12))[1].section(u'|', 1, 1),
              u"KOREKSI STOCK"_s);
}

// Each source takes the period and the warehouse itself: a document dated
// with an hour on the period's last day is inside, one on the day before
// the start is in the opening; a correction line without a warehouse takes
// its header's; a sales return counts in its invoice line's unit.
TEST_F(StockCardTest, EachSourceTakesThePeriodByDayAndItsOwnWarehouse)
{
    branch->exec(uR"(
INSERT INTO tm_barang (KodeBrg, NamaBrg, JenisBrg, Satuan) VALUES ('E1', 'Esok', 'Inventory', 'PCS');
INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, NamaSupp, TglBatal) VALUES ('BT', 'B3', '2025-03-19 18:30:00', 'Supp',
  '2025-03-21 17:45:00');
INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Konv) VALUES ('BT', 'B3', 1, 'E1', 'GD', 1, 12);
INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, KodeGDKoreksi) VALUES ('KS2', '2025-03-10', 'GD01');
INSERT INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, KodeGd, SelisihLebih, SelisihKurang, Konv) VALUES
  ('KS2', 1, 'E1', '', 7, 0, 1);
INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, NamaCust) VALUES ('JT', 'W3', '2025-03-12 10:00:00', 'Budi');
INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml, Konv) VALUES ('JT', 'W3', 1, 'E1', 'GD01', 2, 6);
INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust) VALUES ('RJ', 'V2', '2025-03-13 23:59:59', 'C1');
INSERT INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Konv, NoJual, ItemJual) VALUES
  ('RJ', 'V2', 1, 'E1', 'GD01', 1, 1, 'W3', 1);
)"_s);
    struct Case {
        const char *name;
        QString gudang;
        QDate from, to;
        QStringList rows;
    };
    // The openings can be followed by hand. GD01 has 7 - 12 = -5 at the end of the 12th and 1
    // after the return of 6 on the 13th, the opening of the last case. GD opens the 20th with the
    // 12 of B3, which is cancelled only on the 21st, so a card of the 20th alone shows two
    // openings and no movement.
    const Case cases[] = {
        {"one warehouse: the correction of its header, the sale, the return at its invoice line's factor at the"
         " last second of the last day",
         u"GD01"_s, QDate(2025, 3, 10), QDate(2025, 3, 13),
         {u"D3|KOREKSI STOCK|GD01|2025-03-10|7|0|KR-KS2|1|0"_s, u"K6|Budi|GD01|2025-03-12|0|12|JT-W3|1|0"_s,
          u"D7|Cici|GD01|2025-03-13|6|0|RJ-V2|1|0"_s}},
        {"the start on the return's day: what came before in the opening", u"GD01"_s, QDate(2025, 3, 13), {},
         {u"AX|SALDO AWAL|GD01|2025-03-12|0|0|||-5"_s, u"D7|Cici|GD01|2025-03-13|6|0|RJ-V2|1|0"_s}},
        {"an end date alone: the purchase in the evening of the last day", u"GD"_s, {}, QDate(2025, 3, 19),
         {u"D1|Supp|GD|2025-03-19|12|0|BT-B3|1|0"_s}},
        {"the day after the purchase: it is the opening; its cancellation in the afternoon of the last day",
         u"GD"_s, QDate(2025, 3, 20), QDate(2025, 3, 21),
         {u"AX|SALDO AWAL|GD|2025-03-19|0|0|||12"_s, u"KX1|BATAL BELI|GD|2025-03-21|0|12|BT-B3|1|0"_s}},
        {"every warehouse, one day before the cancellation: the openings of both, nothing in the period", {},
         QDate(2025, 3, 20), QDate(2025, 3, 20),
         {u"AX|SALDO AWAL|GD|2025-03-19|0|0|||12"_s, u"AX|SALDO AWAL|GD01|2025-03-19|0|0|||1"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(card(u"E1"_s, c.gudang, c.from, c.to), c.rows) << c.name;
}

// The branch's stock-queue event runs every few seconds beside the tests.
// Laying the starting rows out again and again, as every set-up does (their
// shared documents queue themselves for this branch), while the event's own
// body runs over and over on another session: neither meets the other in a
// deadlock.
TEST_F(StockCardTest, TheStartingRowsAreLaidOutBesideTheStockQueueEvent)
{
    // Given the branch's parameters and not its connection, because the event's body has to run on
    // a session of its own to meet the laying out at all.
    testsupport::EventBeside event(branch->params(), u"ev_TerapkanAntrianStock"_s);
    QString error;
    // The first error ends the rounds but not the test: its text is kept, so that the event can
    // still be stopped and its own error reported along with it.
    try {
        for (int round = 0; round < 60; ++round)
            layOutBranch();
    } catch (const db::Error &e) {
        error = e.message();
    }
    // Stopped before its error and its number of runs are read, so that neither changes any more.
    event.stop();
    EXPECT_EQ(error, QString());
    EXPECT_EQ(event.error(), QString());
    // With no run of the event, the rounds would have had nothing beside them and their success
    // would mean nothing.
    EXPECT_GT(event.runs(), 0);
}

// Adds the windows to the card tests. Item C1 is laid out with numbers easy to follow, 10, then
// 15, then 12, so that the balance shown and the balance written to tm_stockbrg can both be told
// at a glance.
class KartuStockWindowTest : public StockCardTest {
protected:
    void prepareBranch() override
    {
        // The base rows come first, because they empty the tables that the rows of C1 are then
        // added to.
        StockCardTest::prepareBranch();
        // C1: 10 in GD before March, a purchase of 5 and a sale of 3 in March.
        branch->exec(uR"(
DELETE FROM tb_saldoawal WHERE KodeBrg = 'C1';
INSERT INTO tb_saldoawal (KodeBrg, KodeGd, SaldoAwal, Konv) VALUES ('C1', 'GD', 10, 1);
INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, NamaSupp) VALUES ('BT', 'B2', '2025-03-05', 'Supp');
INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Konv) VALUES ('BT', 'B2', 1, 'C1', 'GD', 5, 1);
INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, NamaCust) VALUES ('JT', 'W2', '2025-03-06', 'Budi');
INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml, Konv) VALUES ('JT', 'W2', 1, 'C1', 'GD', 3, 1);
CALL StockAfter('Pembelian', 'B2'); CALL StockAfter('Penjualan', 'W2');
)"_s);
    }

    // Reads the Saldo column from the window's own table in the order shown, so it also tells how
    // the rows are sorted. It moves the table's cursor to the end.
    QStringList balances(TFPrintKartuStock &f)
    {
        QStringList out;
        for (f.dmdData.first(); !f.dmdData.eof(); f.dmdData.next())
            out << f.dmdData.field(u"Saldo"_s).asCurrency().toSql();
        return out;
    }
    std::pair<QStringList, QStringList> bothCards();
    // Reads the stored position and not the window's, to tell whether a display has written its
    // balance back.
    QString stockOf(const QString &item, const QString &gd)
    {
        return value(u"SELECT StockAkhir + 0 FROM tm_stockbrg WHERE KodeBrg = :b AND KodeGd = :g"_s,
                     {{u"b"_s, item}, {u"g"_s, gd}});
    }
};

TEST_F(KartuStockWindowTest, TheRunningBalanceAndItsWriteBack)
{
    auto &f = open<TFPrintKartuStock>();
    EXPECT_EQ(f.dbKodeGd->currentText(), u"GD"_s);

    // No item: refused, nothing written.
    f.btnDisplayClick();
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Barang harus diisi"_s});
    EXPECT_EQ(f.dmdData.recordCount(), 0);

    // 99 is a balance that no card of C1 gives, so the stored value shows afterwards whether the
    // window has written it.
    branch->exec(u"UPDATE tm_stockbrg SET StockAkhir = 99 WHERE KodeBrg = 'C1'"_s);
    f.dbKodeBrg->setText(u"C1"_s);
    f.dtAwal->setValue(QDate(2025, 3, 1));
    f.btnDisplayClick();
    // The opening of 10 gathers what lies before 1 March; the purchase of 5 makes 15 and the sale
    // of 3 makes 12. The last of these is the closing balance, and it replaces the 99.
    EXPECT_EQ(balances(f), (QStringList{u"10"_s, u"15"_s, u"12"_s}));
    EXPECT_EQ(f.closingBalance().toSql(), u"12"_s);
    EXPECT_EQ(stockOf(u"C1"_s, u"GD"_s), u"12"_s);

    // A card ending last month is shown, not written back.
    branch->exec(u"UPDATE tm_stockbrg SET StockAkhir = 99 WHERE KodeBrg = 'C1'"_s);
    // The start is still 1 March, so the period holds no movement and only the opening row is
    // left. Its 10 must not reach the stock, because the branch's day is in March.
    f.dtAkhir->setValue(QDate(2025, 2, 28));
    f.btnDisplayClick();
    EXPECT_EQ(balances(f), (QStringList{u"10"_s}));
    EXPECT_EQ(stockOf(u"C1"_s, u"GD"_s), u"99"_s);

    // No warehouse: the one warehouse holding the item's stock gets the card.
    f.dtAkhir->clear();
    // With both dates gone the card covers everything, and so its end is the stock of today.
    f.dtAwal->clear();
    f.dbKodeGd->setEditText(QString());
    f.btnDisplayClick();
    EXPECT_EQ(stockOf(u"C1"_s, u"GD"_s), u"12"_s);

    // A1 holds stock in GD and GD01: a card of both is written nowhere.
    branch->exec(u"UPDATE tm_stockbrg SET StockAkhir = StockAkhir + 1000 WHERE KodeBrg = 'A1'"_s);
    f.dbKodeBrg->setText(u"A1"_s);
    f.btnDisplayClick();
    // Both rows of A1 were raised by 1000, so a smallest value below that would show that one of
    // them had been overwritten with the balance of the two warehouses together.
    EXPECT_EQ(value(u"SELECT MIN(StockAkhir) >= 1000 FROM tm_stockbrg WHERE KodeBrg = 'A1'"_s), u"1"_s);

    // "Update Posisi Stock" without a warehouse.
    clearMessages();
    // The warehouse is still the empty one from the steps above.
    f.btnUpdatePosisiClick();
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Gudang Tidak Boleh Kosong!"_s});

    // A "Non Inv" item shows an empty card.
    f.dbKodeBrg->setText(u"N1"_s);
    f.dbKodeGd->setEditText(u"GD"_s);
    f.btnDisplayClick();
    EXPECT_EQ(f.dmdData.recordCount(), 0);
}

// Item A1 as the stock card window and the ledger card window show it,
// each row "description|warehouse|date|in|out", sorted (the card's opening
// row with its opening quantity as the ledger's opening stock; a pending
// branch transfer is on the card alone, since it moves nothing).
std::pair<QStringList, QStringList> KartuStockWindowTest::bothCards()
{
    // Takes both windows through the same keys and fields by way of their common base. The rows
    // are passed separately, and the flag tells which window they come from, because the two keep
    // the opening quantity in different columns.
    const auto rowsOf = [this](StockCardForm &f, db::Dataset &data, bool card) {
        f.dbKodeBrg->setText(u"A1"_s);
        f.dbKodeGd->setEditText(QString());
        press(Qt::Key_F3);
        QStringList rows;
        for (data.first(); !data.eof(); data.next()) {
            const QString kode = data.field(u"Kode"_s).asString();
            if (kode.startsWith(u"(Pending)"_s))
                continue;
            const bool opening = card && data.field(u"Urut"_s).asString() == u"AX"_s;
            rows << QStringList{kode, data.field(u"KodeGd"_s).asString(),
                                data.field(u"Tanggal"_s).asDate().toString(u"yyyy-MM-dd"_s),
                                data.field(opening ? u"SaldoAwal"_s : u"Debet"_s).asCurrency().toSql(),
                                data.field(u"Kredit"_s).asCurrency().toSql()}
                        .join(u'|');
        }
        // Sorted as text, so that the two windows are compared by what they show and not by the
        // order they show it in.
        rows.sort();
        return rows;
    };
    auto &card = open<TFPrintKartuStock>();
    QStringList cardRows = rowsOf(card, card.dmdData, true);
    // The first window is closed, and its closing settled, before the second is opened, so that
    // only one of them is there to take F3.
    card.close();
    settle();
    auto &ledger = open<TFPrintKartuStockBaru>();
    QStringList ledgerRows = rowsOf(ledger, ledger.dmdData, false);
    ledger.close();
    settle();
    return {cardRows, ledgerRows};
}

// The ledger card shows every movement as the stock card does: the same
// description, warehouse, date and quantity, row for row.
TEST_F(KartuStockWindowTest, TheLedgerCardDescribesEveryMovementAsTheStockCard)
{
    // A salesman on the invoice and a long correction remark, posted again.
    branch->exec(u"UPDATE tr_jual_m SET KodeSales = 'S2' WHERE NoJual = 'W1';"
                 u"UPDATE tr_koreksistc_m SET Keterangan = REPEAT('x', 120) WHERE NoKoreksi = 'KS1';"
                 u"CALL StockAfter('Penjualan', 'W1'); CALL StockAfter('Koreksi', 'KS1')"_s);
    const auto [cardRows, ledgerRows] = bothCards();
    // The 24 rows of the source list less the pending MC1. The check also keeps two empty lists
    // from passing as equal.
    ASSERT_EQ(cardRows.size(), 23);
    // The salesman's code follows the customer's name without a space, as in the card statement's
    // text for S1.
    EXPECT_TRUE(cardRows.contains(u"BudiS2|GD01|2025-03-09|0|3"_s));
    EXPECT_EQ(ledgerRows, cardRows);
}

// Ledger rows posted with other texts (before the ledger wrote the card's)
// get the card's texts from the data file that every setup loads.
TEST_F(KartuStockWindowTest, TheDataFileGivesOlderLedgerRowsTheCardsTexts)
{
    // Overwrites the texts of the kinds that the data file is expected to set again. The two lists
    // have to go together: a kind named here but not handled there would keep LAMA and fail the
    // count of zero below.
    branch->exec(u"UPDATE tr_kartustock_new SET Keterangan = 'LAMA' WHERE Batal = 0 AND (Sumber IN ('tr_jual_d',"
                 u" 'tr_retjual_d', 'tr_koreksistc_d', 'tr_buanggd_d', 'tr_mutasicabang_d')"
                 u" OR (Sumber = 'tr_pindahgd_d' AND Urut = 1) OR KodeMutasi IN ('K2', 'D2', 'K13', 'D13', 'K14', 'D14'))"_s);
    // Makes sure the update met some rows; otherwise the later count of zero would hold without
    // the file doing anything.
    ASSERT_NE(value(u"SELECT COUNT(*) FROM tr_kartustock_new WHERE Keterangan = 'LAMA'"_s), u"0"_s);
    QFile file(testsupport::sourcePath(u"db/data/10_stock_ledger_texts.sql"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    branch->exec(QString::fromUtf8(file.readAll()));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_kartustock_new WHERE Keterangan = 'LAMA'"_s), u"0"_s);
    // That LAMA is gone does not yet show that the new texts are right, so the ledger is also
    // compared with the card row by row.
    const auto [cardRows, ledgerRows] = bothCards();
    EXPECT_EQ(ledgerRows, cardRows);
}

TEST_F(KartuStockWindowTest, TitleSortRecomputesTheBalance)
{
    auto &f = open<TFPrintKartuStock>();
    f.dbKodeBrg->setText(u"C1"_s);
    f.dtAwal->setValue(QDate(2025, 3, 1));
    f.btnDisplayClick();
    // Kredit ascending: opening (0), purchase (0), sale (3); descending puts the sale first.
    f.GridDataTitleButtonClick(u"Kredit"_s);
    EXPECT_EQ(balances(f), (QStringList{u"10"_s, u"15"_s, u"12"_s}));
    f.GridDataTitleButtonClick(u"Kredit"_s);
    // The balance is added up again in the order shown, beginning at 0: the sale gives -3, the
    // opening of 10 then 7, the purchase of 5 then 12. The rows in between change with the order,
    // the last one does not.
    EXPECT_EQ(balances(f), (QStringList{u"-3"_s, u"7"_s, u"12"_s}));
}

// The running balance over the opening rows, a movement on the period's
// first day, and two warehouses whose rows fall on one day and document.
TEST_F(KartuStockWindowTest, TheBalanceRunsFromTheOpeningRowsThroughEveryWarehouse)
{
    struct Case {
        const char *name;
        QString gudang;
        QDate from, to;
        QStringList rows; // "Urut|KodeGd|Tanggal|Debet|Kredit|Saldo"
    };
    // One balance runs through both warehouses. In the first case GD01 has nothing before the 9th
    // and so no opening row: 32 - 3 + 1 + 5 - 2 = 33. In the third both have one, and they are
    // added up: GD with 37 and GD01 with -4 make 33; the transfer then takes 4 out and puts 4 in,
    // which gives 29 and 33 again.
    const Case cases[] = {
        {"a sale on the first day, after the opening; a correction in two warehouses on the last", {},
         QDate(2025, 3, 9), QDate(2025, 3, 12),
         {u"AX|GD|2025-03-08|0|0|32"_s, u"K6|GD01|2025-03-09|0|3|29"_s, u"D7|GD01|2025-03-11|1|0|30"_s,
          u"D3|GD|2025-03-12|5|0|35"_s, u"K3|GD01|2025-03-12|0|2|33"_s}},
        {"one warehouse without anything before the start: no opening row", u"GD01"_s, QDate(2025, 3, 9),
         QDate(2025, 3, 12),
         {u"K6|GD01|2025-03-09|0|3|-3"_s, u"D7|GD01|2025-03-11|1|0|-2"_s, u"K3|GD01|2025-03-12|0|2|-4"_s}},
        {"a transfer on the first day: both openings, then its two sides", {}, QDate(2025, 3, 13),
         QDate(2025, 3, 13),
         {u"AX|GD|2025-03-12|0|0|37"_s, u"AX|GD01|2025-03-12|0|0|33"_s, u"K11|GD|2025-03-13|0|4|29"_s,
          u"K11|GD01|2025-03-13|4|0|33"_s}},
        {"one warehouse: its opening and its side of the transfer", u"GD"_s, QDate(2025, 3, 13), QDate(2025, 3, 14),
         {u"AX|GD|2025-03-12|0|0|37"_s, u"K11|GD|2025-03-13|0|4|33"_s, u"KB|GD|2025-03-14|0|1|32"_s}},
    };
    auto &f = open<TFPrintKartuStock>();
    // One window serves all the cases, so each sets all four fields; one left out would keep the
    // value of the case before.
    for (const Case &c : cases) {
        f.dbKodeBrg->setText(u"A1"_s);
        f.dbKodeGd->setEditText(c.gudang);
        f.dtAwal->setValue(c.from);
        f.dtAkhir->setValue(c.to);
        f.btnDisplayClick();
        QStringList rows;
        for (f.dmdData.first(); !f.dmdData.eof(); f.dmdData.next())
            rows << QStringList{f.dmdData.field(u"Urut"_s).asString(), f.dmdData.field(u"KodeGd"_s).asString(),
                                f.dmdData.field(u"Tanggal"_s).asDate().toString(u"yyyy-MM-dd"_s),
                                f.dmdData.field(u"Debet"_s).asCurrency().toSql(),
                                f.dmdData.field(u"Kredit"_s).asCurrency().toSql(),
                                f.dmdData.field(u"Saldo"_s).asCurrency().toSql()}
                        .join(u'|');
        EXPECT_EQ(rows, c.rows) << c.name;
        // Section 5 is the Saldo of the last row. The closing balance must be that one, also when
        // it is negative, as in the second case.
        EXPECT_EQ(f.closingBalance().toSql(), c.rows.last().section(u'|', 5)) << c.name;
    }
}

// The window sorts the card's rows itself: they come in the order of the
// card statement, a document number in small letters among capitals and
// line 10 after line 2 included.
TEST_F(KartuStockWindowTest, TheWindowShowsTheRowsInTheCardStatementsOrder)
{
    // Each row of a9 would move if the window sorted in a simpler way. By character codes a9 would
    // stand after B1, and so it would by time of day, as it is dated 08:00. With line numbers as
    // text, 10 would stand before 2. With the warehouse ahead of the line, GD01 would not come
    // first.
    branch->exec(uR"(
INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, NamaSupp) VALUES ('BT', 'a9', '2025-03-05 08:00:00', 'Supp');
INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Konv) VALUES
  ('BT', 'a9', 10, 'A1', 'GD', 1, 1), ('BT', 'a9', 2, 'A1', 'GD01', 1, 1), ('BT', 'a9', 3, 'A1', 'GD', 0.5, 1);
)"_s);
    auto &f = open<TFPrintKartuStock>();
    // Without a start the rows of a9 are shown themselves; from 9 March on they are part of the
    // openings, where the 0.5 has to come through as well.
    for (const QDate &from : {QDate(), QDate(2025, 3, 9)}) {
        f.dbKodeBrg->setText(u"A1"_s);
        f.dbKodeGd->setEditText(QString());
        f.dtAwal->setValue(from);
        f.dtAkhir->clear();
        f.btnDisplayClick();
        QStringList shown;
        for (f.dmdData.first(); !f.dmdData.eof(); f.dmdData.next()) {
            // The window's Saldo is the running balance, while the statement's is the opening
            // quantity and 0 for movements. To compare the two, the opening is taken from
            // SaldoAwal and the other rows get a 0.
            const bool opening = f.dmdData.field(u"Urut"_s).asString() == u"AX"_s;
            shown << QStringList{f.dmdData.field(u"Urut"_s).asString(), f.dmdData.field(u"Kode"_s).asString(),
                                 f.dmdData.field(u"KodeGd"_s).asString(),
                                 f.dmdData.field(u"Tanggal"_s).asDate().toString(u"yyyy-MM-dd"_s),
                                 f.dmdData.field(u"Debet"_s).asCurrency().toSql(),
                                 f.dmdData.field(u"Kredit"_s).asCurrency().toSql(),
                                 f.dmdData.field(u"NoBukti"_s).asString(), f.dmdData.field(u"ItemBukti"_s).asString(),
                                 opening ? f.dmdData.field(u"SaldoAwal"_s).asCurrency().toSql() : u"0"_s}
                         .join(u'|');
        }
        const QStringList statement = card(u"A1"_s, {}, from);
        EXPECT_EQ(shown, statement) << from.toString(Qt::ISODate).toStdString();
        // Checked only for the card without a start, where row 0 is the opening and the purchases
        // of 5 March follow it. It ties the order to written rows, which a comparison with the
        // statement alone would not do.
        if (!from.isValid()) {
            EXPECT_EQ(shown.mid(1, 4), (QStringList{u"D1|Supp|GD01|2025-03-05|1|0|BT-a9|2|0"_s,
                                                    u"D1|Supp|GD|2025-03-05|0.5|0|BT-a9|3|0"_s,
                                                    u"D1|Supp|GD|2025-03-05|1|0|BT-a9|10|0"_s,
                                                    u"D1|Supp|GD|2025-03-05|24|0|BT-B1|1|0"_s}));
        }
    }
}

TEST_F(KartuStockWindowTest, UpdatePosisiStockWritesTheChosenWarehouse)
{
    auto &f = open<TFPrintKartuStock>();
    branch->exec(u"UPDATE tm_stockbrg SET StockAkhir = 99 WHERE KodeBrg = 'C1'"_s);
    f.dbKodeBrg->setText(u"C1"_s);
    f.dbKodeGd->setEditText(u"GD"_s);
    // Pressed without displaying a card first: the button works out the balance itself and writes
    // 12 in place of the 99.
    f.btnUpdatePosisiClick();
    EXPECT_EQ(stockOf(u"C1"_s, u"GD"_s), u"12"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Update Stock Selesai"_s});
}

TEST_F(KartuStockWindowTest, ThePrintShowsTheCardWithItsItemWarehouseAndPeriod)
{
    // Set up before anything is printed, so that the job lands here and its pages can be read.
    report::OutputRecorder recorder;
    auto &f = open<TFPrintKartuStock>();
    f.dbKodeBrg->setText(u"C1"_s);
    f.dtAwal->setValue(QDate(2025, 3, 1));
    f.btnDisplayClick();
    f.printReport(0);
    ASSERT_EQ(recorder.jobs().size(), 1u);
    const report::Document &doc = recorder.jobs().back().document;
    QStringList header, saldo;
    // The header texts are collected over all the pages, three from each header band, so the size
    // of 3 checked below also says that the print has a single page header.
    for (const report::Page &page : doc.pages) {
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::PageHeader))
            header << band->text(u"Barang"_s) << band->text(u"Gudang"_s) << band->text(u"Periode"_s);
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
            saldo << band->text(u"Saldo"_s);
    }
    ASSERT_EQ(header.size(), 3);
    EXPECT_EQ(header[0], u"C1 - Ceri"_s);
    EXPECT_EQ(header[1], u"Gudang : Gudang Utama"_s);
    // The end date is empty and prints as "--". The month's name between the day and the year is
    // not compared.
    EXPECT_TRUE(header[2].startsWith(u"Periode : 01 "_s) && header[2].endsWith(u"2025 s/d --"_s)) << header[2].toStdString();
    // The same balances as in the window, printed with a decimal comma and two places.
    EXPECT_EQ(saldo, (QStringList{u"10,00"_s, u"15,00"_s, u"12,00"_s}));
}

TEST(StockCardLayouts, EveryBuiltInLayoutReads)
{
    // A layout that cannot be read throws. The error is caught inside the loop, so that the names
    // after it are still tried and each failure is reported with its own name.
    for (const char *name : {"LapKartuSO", "LapKartuStock", "LapKartuStockAVG", "LapMinMaxStock", "LapPosisiStock",
                             "LapPosisiStockNilai"}) {
        try {
            EXPECT_EQ(report::builtinLayout(QString::fromLatin1(name)).name, QString::fromLatin1(name));
        } catch (const report::Error &e) {
            ADD_FAILURE() << name << ": " << e.message().toStdString();
        }
    }
}

// The demo branch: its folder ATK-009 moves through every source the other
// demo rows lack, and its card without dates ends where its ledger does.
TEST(StockCardDemo, TheDemoItemsCardShowsEverySourceAndEqualsItsLedger)
{
    // A scratch database keeps the demo's rows away from the branch of the other tests.
    const QString database = testsupport::createScratchDatabase(u"invdemo"_s);
    const testsupport::ScriptRun run = testsupport::loadDemo(database);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    db::Connection demo(testsupport::paramsFor(database));

    KartuStockFilter f;
    f.kodeBrg = u"ATK-009"_s;
    f.sharedDatabase = testsupport::sharedDatabase();
    const output::ReportConditions s = BuatSQLKartuStock(f);
    db::Query q(demo);
    q.setSql(s.sql);
    s.bindTo(q);
    q.open();
    QStringList codes;
    db::Currency balance;
    // Collects the code of each row and adds up one balance over all the warehouses together, to
    // match the ledger sum below, which is not split by warehouse either.
    for (q.first(); !q.eof(); q.next()) {
        codes << q.field(u"Urut"_s).asString();
        balance = balance + q.field(u"Saldo"_s).asCurrency() + q.field(u"Debet"_s).asCurrency()
                  - q.field(u"Kredit"_s).asCurrency();
    }
    codes.removeDuplicates();
    // Sorted as text, which is why D2 stands after D14 and K8 at the very end.
    codes.sort();
    EXPECT_EQ(codes, (QStringList{u"D12"_s, u"D13"_s, u"D14"_s, u"D2"_s, u"D9"_s, u"K1"_s, u"K12"_s, u"K13"_s,
                                  u"K14"_s, u"K15"_s, u"K2"_s, u"K8"_s}));
    const QString ledger = testsupport::scalar(demo, u"SELECT SUM(Debet - Kredit) FROM tr_kartustock_new"
                                                     u" WHERE KodeBrg = 'ATK-009'"_s);
    // A sum that cannot be read as a number becomes -999, so it cannot pass for a balance of 0.
    EXPECT_EQ(balance.toSql(), db::Currency::parse(ledger).value_or(db::Currency::fromInteger(-999)).toSql());
    // The fixed value is checked as well, since the card and the ledger could agree with each
    // other and both be wrong.
    EXPECT_EQ(balance.toSql(), u"4"_s);
}

} // namespace
