// Stock movement analysis: every movement kind with its sign and value on a
// fixture of one document per kind, the period boundaries (time of day never
// matters), pending transfers, the filters, the two valuations, and the
// write-back through the stock recount.

#include "inventory/AnalisaMutasi.h"
#include "inventory/AnalisaMutasiForm.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include <QLineEdit>

#include "support/FirstRows.h"
#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

// Runs the stock movement analysis against a scratch branch filled with a handful of dated
// documents and compares figures worked out by hand. prepareBranch lays down the rows, march
// supplies the filter they are dated for, run calls the analysis, and find picks one item's row
// out of the result. Later tests add April documents of their own for item X1, or drive the
// analysis window over the same March rows. Part of the fixture lives in the shared database, so
// TearDown has to remove it there. The demo test at the end uses neither this class nor its rows,
// but loads three databases of its own.
class StockMovementTest : public testsupport::MasterFormTest {
protected:
    StockMovementTest() : MasterFormTest(u"invmut"_s) {}
    void prepareBranch() override
    {
        // The rows are built to trip wrong arithmetic. MB1 at 08:00 on the first day and MRB1 at
        // 23:00 on the last must both count, while MB0 belongs to the opening and MB2 falls
        // outside. A NULL Konv (MB1, MG1) counts as 1. Only MM1 and MM2 are locked transfers
        // touching CABX; MM3 and MM4 are pending, and MM5 runs between two other branches.
        // Changing a number here changes the expected figures in several tests below.
        branch->exec(uR"(
DELETE FROM tb_saldoawal; DELETE FROM tr_beli_d; DELETE FROM tr_beli_m; DELETE FROM tr_retbeli_d; DELETE FROM tr_retbeli_m;
DELETE FROM tr_hasilproduksi_d; DELETE FROM tr_hasilproduksi_m; DELETE FROM tr_jual_d; DELETE FROM tr_jual_m;
DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m; DELETE FROM tr_retjual_d; DELETE FROM tr_retjual_m;
DELETE FROM tr_retjualr_d; DELETE FROM tr_retjualr_m; DELETE FROM tr_koreksistc_d; DELETE FROM tr_koreksistc_m;
DELETE FROM tr_pindahgd_d; DELETE FROM tr_pindahgd_m; DELETE FROM tm_barang; DELETE FROM tm_golongan; DELETE FROM tm_stockbrg;
INSERT INTO tm_golongan (KodeGol, NamaGol) VALUES ('G1', 'Satu'), ('G2', 'Dua');
INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, DivisiBrg, JenisBrg, Satuan, Aktif, HargaAvg) VALUES
  ('A1', 'Apel', 'G1', 'D1', 'Inventory', 'PCS', 'Y', 50), ('B1', 'Bahan', 'G1', 'D2', 'Inventory', 'PCS', 'Y', 0),
  ('X1', 'Lama', 'G2', 'D2', 'Inventory', 'PCS', 'N', 0), ('SAP', 'Sap', 'G1', 'D1', 'Inventory', 'PCS', 'Y', 0),
  ('Y1', 'Tanpa golongan', 'G9', 'D1', 'Inventory', 'PCS', 'Y', 0);
INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGol, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES
  ('A1', 'Apel', 'G1', 'GD', 'DUS', 12, 2, 100);
INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli) VALUES ('BT', 'MB0', '2026-02-10'), ('BT', 'MB1', '2026-03-01 08:00'),
  ('BT', 'MB2', '2026-04-01');
INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Konv, Harga, Disc) VALUES
  ('BT', 'MB0', 1, 'A1', 'GD', 1, 6, 60, 10), ('BT', 'MB1', 1, 'A1', 'GD', 10, NULL, 50, 0),
  ('BT', 'MB2', 1, 'A1', 'GD', 100, 1, 50, 0);
INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB) VALUES ('RB', 'MRB1', '2026-03-31 23:00');
INSERT INTO tr_retbeli_d (TransRetB, NoRetB, ItemRetB, KodeBrg, KodeGd, Jml, Konv, Harga) VALUES ('RB', 'MRB1', 1, 'A1', 'GD', 1, 2, 40);
INSERT INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeProduk, KodeGD, JmlProduksi, Nilai) VALUES
  ('HP', 'MP1', '2026-03-05', 'A1', 'GD', 5, 250);
INSERT INTO tr_hasilproduksi_d (TransProd, NoProduksi, KodeProduk, ItemBrg, KodeBrg, KodeGd, Jml, Konv, Total) VALUES
  ('HP', 'MP1', 'A1', 1, 'B1', 'GD', 3, 1, 90);
INSERT INTO tr_jual_m (TransJual, NoJual, TglJual) VALUES ('JL', 'MJ1', '2026-03-06');
INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml, Konv, Harga, Disc, HargaAvg) VALUES
  ('JL', 'MJ1', 1, 'A1', 'GD', 2, 3, 90, 5, 40);
INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual) VALUES ('JR', 'MJR1', '2026-03-07');
INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, Jml, Konv, Harga, HargaAvg) VALUES
  ('JR', 'MJR1', 1, 'A1', 'GD', 1, 1, 80, 45);
INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ) VALUES ('RJ', 'MRJ1', '2026-03-08');
INSERT INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Konv, Harga, HargaAVG) VALUES
  ('RJ', 'MRJ1', 1, 'A1', 'GD', 1, 2, 90, 20);
INSERT INTO tr_retjualr_m (TransRetJ, NoRetJ, TglRetJ) VALUES ('RR', 'MRR1', '2026-03-09');
INSERT INTO tr_retjualr_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Konv, Harga, Disc) VALUES
  ('RR', 'MRR1', 1, 'A1', 'GD', 1, 1, 60, 10);
INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd, KodeGDAsal, KodeGDTujuan) VALUES ('MG1', '2026-03-10', 'GD', 'GD2');
INSERT INTO tr_pindahgd_d (NoPindahGd, ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Konv, TotalAVG, TotalJual) VALUES
  ('MG1', 1, 'A1', 'GD', 'GD2', 3, NULL, 120, 150);
INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, JenisKoreksi) VALUES ('MK1', '2026-03-15', 'Tambah'), ('MK2', '2026-03-15', 'Kurang');
INSERT INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, KodeGd, SelisihLebih, SelisihKurang, Harga) VALUES
  ('MK1', 1, 'A1', 'GD', 3, 0, 10), ('MK2', 1, 'A1', 'GD', 0, 1, 10);
INSERT INTO `%1`.tr_mutasicabang_m (NoMutasi, TglKirim, TglTerima, CabangAsal, CabangTujuan, StatusMutasi) VALUES
  ('MM1', '2026-03-09', '2026-03-10', 'CABY', 'CABX', 'Terkunci'),
  ('MM2', '2026-03-11', '2026-03-12', 'CABX', 'CABY', 'Terkunci'),
  ('MM3', '2026-03-11', '2026-03-12', 'CABY', 'CABX', 'Sudah Terima'),
  ('MM4', '2026-02-01', NULL, 'CABX', 'CABY', 'Belum Terima'),
  ('MM5', '2026-03-11', '2026-03-12', 'CABY', 'CABZ', 'Terkunci');
INSERT INTO `%1`.tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg, Jml, Konv, Total, TotalAvg) VALUES
  ('MM1', 1, 'A1', 2, 5, 700, 600), ('MM2', 1, 'A1', 1, 1, 35, 30), ('MM3', 1, 'A1', 4, 1, 1, 1),
  ('MM4', 1, 'A1', 7, 1, 1, 1), ('MM5', 1, 'A1', 9, 1, 1, 1);
INSERT INTO `%1`.tr_belimaklon_m (NoBeliMaklon, CabangAsal, CabangTujuan, TglBeliMaklon) VALUES ('MBM1', 'DSV', 'CABX', '2026-03-16');
INSERT INTO `%1`.tr_belimaklon_d (NoBeliMaklon, ItemBeliMaklon, KodeBrg, Jml, KodeGD, Harga) VALUES ('MBM1', 1, 'A1', 4, 'GD', 25);
INSERT INTO `%1`.tr_jualmaklon_m (NoJualMaklon, CabangAsal, CabangTujuan, TglJualMaklon) VALUES ('MJM1', 'CABX', 'DSV', '2026-03-17');
INSERT INTO `%1`.tr_jualmaklon_d (NoJualMaklon, ItemJualMaklon, KodeBrg, Jml, KodeGD, HargaAvg) VALUES ('MJM1', 1, 'A1', 5, 'GD', 20);
INSERT INTO `%1`.tr_returmaklon_m (NoReturMaklon, TglReturMaklon, CabangAsal, CabangTujuan) VALUES ('MRM1', '2026-03-18', 'DSV', 'CABX');
INSERT INTO `%1`.tr_returmaklon_d (NoReturMaklon, itemReturMaklon, KodeBrg, KodeGd, Jml, HargaAvg) VALUES ('MRM1', 1, 'A1', 'GD', 7, 20);
-- A1's cost as "Update HPP" left it (its opening and receipts above moved
-- it): the closing stock is valued at it.
UPDATE tm_barang SET HargaAvg = 50 WHERE KodeBrg = 'A1';
)"_s.arg(testsupport::sharedDatabase()));
    }

    // The MM, MBM, MJM and MRM documents sit in the shared database, so they are deleted by the
    // prefix of their number. A shared document added to prepareBranch needs a prefix matched
    // here, or it stays behind for whatever uses that database next.
    void TearDown() override
    {
        // arg replaces every %1 with the shared database's name. The % signs of the LIKE patterns
        // survive because a quote follows them; a digit directly after one would turn it into a
        // place marker.
        branch->exec(uR"(
DELETE FROM `%1`.tr_mutasicabang_m WHERE NoMutasi LIKE 'MM%'; DELETE FROM `%1`.tr_mutasicabang_d WHERE NoMutasi LIKE 'MM%';
DELETE FROM `%1`.tr_belimaklon_d WHERE NoBeliMaklon LIKE 'MBM%'; DELETE FROM `%1`.tr_belimaklon_m WHERE NoBeliMaklon LIKE 'MBM%';
DELETE FROM `%1`.tr_jualmaklon_d WHERE NoJualMaklon LIKE 'MJM%'; DELETE FROM `%1`.tr_jualmaklon_m WHERE NoJualMaklon LIKE 'MJM%';
DELETE FROM `%1`.tr_returmaklon_d WHERE NoReturMaklon LIKE 'MRM%'; DELETE FROM `%1`.tr_returmaklon_m WHERE NoReturMaklon LIKE 'MRM%';
)"_s.arg(testsupport::sharedDatabase()));
        // Runs last, since the deletes above still need the branch connection.
        MasterFormTest::TearDown();
    }

    // CABX is the branch whose side decides whether a transfer or a maklon document comes in or
    // goes out. No warehouse is set, and abaikanSaldo0 keeps its default, which is the valuation
    // at the item's average cost.
    static MutasiFilter march()
    {
        MutasiFilter f;
        f.tgl1 = QDate(2026, 3, 1);
        f.tgl2 = QDate(2026, 3, 31);
        f.Cabang = u"CABX"_s;
        return f;
    }

    // Leaves out both progress callbacks, so the tests that watch progress or stop the read call
    // the analysis directly.
    std::vector<MutasiRow> run(const MutasiFilter &f)
    {
        return analisaMutasi(app::Dmodul->dbMydac, f, testsupport::sharedDatabase());
    }

    // Gives a pointer into the caller's vector, or null when the item has no row. The vector must
    // outlive the pointer, so keep the rows in a named variable if the pointer is stored.
    static const MutasiRow *find(const std::vector<MutasiRow> &rows, const QString &kode)
    {
        for (const MutasiRow &r : rows)
            if (r.KodeBarang == kode)
                return &r;
        return nullptr;
    }
};

TEST_F(StockMovementTest, EveryKindWithItsSignAndValue)
{
    MutasiFilter gd = march();
    // With GD chosen, the transfer MG1 from GD to GD2 is seen from its source only: 3 go out and
    // MutasiMasuk stays 0.
    gd.KodeGd = u"GD"_s;
    const std::vector<MutasiRow> rows = run(gd);
    const MutasiRow *a = find(rows, u"A1"_s);
    ASSERT_NE(a, nullptr);
    // The opening: 2 boxes of 12 at 100 a piece, the February purchase of 6
    // at 60 less 10%; the purchase of April is outside.
    struct Case { const char *field; double value; };
    // Quantities are Jml times Konv: MJ1 sells 2 x 3 = 6 and MM1 brings 2 x 5 = 10. Mutasi is the
    // net of both transfer kinds, 10 - 1 - 3 = 6. MaklonJual is 5 sold less 7 returned, hence -2
    // and, at 20 each, -40. Pending transfers have columns of their own and stay out of the
    // balance, even MM4, which was sent in February.
    const Case cases[] = {
        {"SaldoAwalAsli", 24}, {"SaldoAwal", 30}, {"NilaiSaldoAwal", 2724}, {"SANilaiBeli", 324},
        {"Pembelian", 10}, {"NilaiBeli", 500}, {"ReturBeli", 2}, {"NilaiReturBeli", 80},
        {"ProduksiJadi", 5}, {"NilaiProduksiJadi", 250}, {"Produksi", 5}, {"NilaiProduksi", 250},
        {"PenjualanGrosir", 6}, {"NilaiJual", 70}, {"PenjualanRetail", 1}, {"NilaiJualR", 45},
        {"Penjualan", 7}, {"NilaiJualTotal", 115}, {"ReturJualGrosir", 2}, {"NilaiReturJual", 40},
        {"ReturJualRetail", 1}, {"NilaiReturJualR", 50}, {"ReturJual", 3}, {"NilaiReturJualTotal", 90},
        {"MutasiMasuk", 0}, {"MutasiKeluar", 3}, {"NilaiMutasiKeluar", 120},
        {"MutasiCabangMasuk", 10}, {"NilaiMutasiCabangMasuk", 700}, {"MutasiCabangKeluar", 1},
        {"NilaiMutasiCabangKeluar", 30}, {"Mutasi", 6}, {"NilaiMutasi", 550},
        {"MutasiPendingMasuk", 4}, {"MutasiPendingKeluar", 7},
        {"KoreksiTambah", 3}, {"NilaiKoreksiTambah", 30}, {"KoreksiKurang", 1}, {"NilaiKoreksiKurang", 10},
        {"MaklonBeli", 4}, {"NilaiMaklonBeli", 100}, {"MaklonJual", -2}, {"NilaiMaklonJual", -40},
        {"SaldoAkhir", 53}, {"NilaiSaldoAkhir", 2650}, // 53 at the item's average cost of 50
    };
    // SaldoAkhir follows from the other columns: 30 opening + 10 bought - 2 returned + 5 produced
    // - 7 sold + 3 returned by customers + 6 net transfers + 3 - 1 corrections + 4 maklon in + 2
    // for the negative maklon sale = 53. A movement with the wrong sign therefore shows up both in
    // its own column and here.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ((*a)[QString::fromLatin1(c.field)].toDouble(), c.value) << c.field;

    // The materials of the production leave B1; with the switch on a
    // balance of 0 is worth 0.
    const MutasiRow *b = find(rows, u"B1"_s);
    ASSERT_NE(b, nullptr);
    // B1 is only a material of MP1: 3 pieces with a line total of 90. It has no opening, so its
    // balance goes below zero to -3 instead of stopping at 0.
    EXPECT_DOUBLE_EQ((*b)[u"ProduksiBahan"_s].toDouble(), 3);
    EXPECT_DOUBLE_EQ((*b)[u"NilaiProduksiBahan"_s].toDouble(), 90);
    EXPECT_DOUBLE_EQ((*b)[u"SaldoAkhir"_s].toDouble(), -3);

    // The other valuation carries the values of the movements forward.
    gd.abaikanSaldo0 = false;
    // Here the closing value is the opening value plus and minus the values of the movements: 2724
    // + 500 - 80 + 250 - 115 + 90 + 550 + 30 - 10 + 100 + 40 = 4079. The quantity of 53 plays no
    // part in it.
    const std::vector<MutasiRow> off = run(gd);
    EXPECT_DOUBLE_EQ((*find(off, u"A1"_s))[u"NilaiSaldoAkhir"_s].toDouble(), 4079);

    // Without a warehouse the transfer goes out and comes in again.
    const std::vector<MutasiRow> all = run(march());
    // Over all warehouses MG1 cancels itself in quantity, so the balance is 53 + 3 = 56. The
    // values do not cancel: the outgoing side takes TotalAVG (120) and the incoming side TotalJual
    // (150).
    const MutasiRow *whole = find(all, u"A1"_s);
    ASSERT_NE(whole, nullptr);
    EXPECT_DOUBLE_EQ((*whole)[u"MutasiMasuk"_s].toDouble(), 3);
    EXPECT_DOUBLE_EQ((*whole)[u"NilaiMutasiMasuk"_s].toDouble(), 150);
    EXPECT_DOUBLE_EQ((*whole)[u"SaldoAkhir"_s].toDouble(), 56);
}

// The progress shown follows every statement, then every item.
TEST_F(StockMovementTest, ProgressFollowsTheStatementsThenTheItems)
{
    std::vector<std::pair<int, int>> statements, items;
    // The first callback counts items, the second statements. Swapping them still compiles, as
    // both take the same two integers.
    const std::vector<MutasiRow> rows = analisaMutasi(
        app::Dmodul->dbMydac, march(), testsupport::sharedDatabase(),
        [&](int done, int total) { items.emplace_back(done, total); },
        [&](int done, int total) {
            // No item may be reported while statements are still running; the items list has to be
            // empty at each of these calls.
            EXPECT_TRUE(items.empty());
            statements.emplace_back(done, total);
        });
    // The expected count comes from the statement list for the same filter, so adding a statement
    // to the analysis needs no change here.
    const int n = int(mutasiStatements(march(), testsupport::sharedDatabase()).size());
    ASSERT_EQ(int(statements.size()), n);
    // Reports run from 1 to n without gaps or repeats: the first is (1, n) and the last (n, n).
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(statements[size_t(i)], std::make_pair(i + 1, n));
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(items.size(), rows.size());
    EXPECT_EQ(items.back(), std::make_pair(int(rows.size()), int(rows.size())));
}

// Read behind a progress dialog: the same rows, each statement on a session
// of its own; a stop gives nothing, and no row is built.
TEST_F(StockMovementTest, AStoppableRunGivesTheSameRowsOrNothing)
{
    const std::vector<MutasiRow> plain = run(march());
    std::vector<std::pair<int, int>> seen;
    // The callback's answer steers the read: true goes on, false stops it. This one always goes
    // on, so the result must be complete.
    const auto read = analisaMutasiStoppable(app::Dmodul->dbMydac, march(), testsupport::sharedDatabase(),
                                             [&](int done, int total) {
                                                 seen.emplace_back(done, total);
                                                 return true;
                                             });
    // Asserted before the result is dereferenced, because a stopped read has no rows to point to.
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), plain.size());
    for (size_t r = 0; r < plain.size(); ++r) {
        EXPECT_EQ((*read)[r].KodeBarang, plain[r].KodeBarang);
        // Fields are compared by their SQL text, so a difference in the last decimal fails where a
        // comparison of doubles could let it pass.
        for (const QString &field : mutasiFields())
            EXPECT_EQ((*read)[r][field].toSql(), plain[r][field].toSql()) << field.toStdString();
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().second, int(mutasiStatements(march(), testsupport::sharedDatabase()).size()));
    // The callback agrees at its first call and refuses at its second, so the stop comes after the
    // read has started.
    int asked = 0;
    EXPECT_FALSE(analisaMutasiStoppable(app::Dmodul->dbMydac, march(), testsupport::sharedDatabase(),
                                        [&](int, int) { return ++asked < 2; }));
}

// The first rows on their own: up to an item, each row as the whole
// analysis gives it, every figure; the bound is the list's n-th item.
TEST_F(StockMovementTest, TheFirstItemsReadAloneGiveTheirRowsOfTheWhole)
{
    const std::vector<MutasiRow> all = run(march());
    ASSERT_EQ(all.size(), size_t(3)); // A1, B1, X1
    for (int items = 1; items <= 3; ++items) {
        MutasiFilter first = march();
        // The bound is looked up with the unbounded filter and then set on a copy. For 2 items it
        // is B1, and the bounded run gives A1 and B1.
        first.upToItem = mutasiFirstRowsEnd(app::Dmodul->dbMydac, march(), items);
        EXPECT_EQ(first.upToItem, all[size_t(items - 1)].KodeBarang);
        const std::vector<MutasiRow> rows = run(first);
        ASSERT_EQ(rows.size(), size_t(items));
        for (size_t r = 0; r < rows.size(); ++r) {
            // The running number must match too, so that rows shown early do not change when the
            // whole list replaces them.
            EXPECT_EQ(rows[r].Nomor, all[r].Nomor);
            EXPECT_EQ(rows[r].KodeBarang, all[r].KodeBarang);
            for (const QString &field : mutasiFields())
                EXPECT_EQ(rows[r][field].toSql(), all[r][field].toSql()) << items << field.toStdString();
        }
    }
    // The list has three items, so asking for the end of the first four gives an empty text
    // instead of the last item.
    EXPECT_TRUE(mutasiFirstRowsEnd(app::Dmodul->dbMydac, march(), 4).isEmpty());
}

// The window shows the first items' rows while it reads the rest; "Batal"
// during that read puts back the rows shown before.
TEST_F(StockMovementTest, TheWindowShowsTheFirstRowsWhileItReadsTheRest)
{
    fields().NamaCabang = u"CABX"_s;
    auto &form = open<TFAnalisaMutasi>();
    // One item is enough for the first step, so the early rows (A1 alone) differ visibly from the
    // full three.
    form.firstItems = 1;
    form.dtAwal->setValue(QDate(2026, 3, 1));
    form.dtAkhir->setValue(QDate(2026, 3, 31));
    // Reads whatever dataset the grid is bound to at that moment, not dmdDisplay, because the grid
    // may be on another dataset during the read. A grid without a dataset gives an empty list.
    const auto shown = [&form] {
        QStringList out;
        db::Dataset *rows = form.wwDBGrid1->dataset();
        for (int r = 0; rows && r < rows->recordCount(); ++r)
            out << rows->cell(r, rows->fieldIndex(u"KodeBarang"_s)).toString() + u':' +
                       QString::number(db::values::toCurrency(rows->cell(r, rows->fieldIndex(u"SaldoAkhir"_s))).toDouble());
        return out;
    };
    // Both references point into watch: first collects what was shown during the read, and stop
    // asks for the read to be cancelled. They are valid only as long as watch is.
    testsupport::FirstRowsWatch watch(form, shown);
    QStringList &first = watch.first;
    bool &stop = watch.stop;
    focus(u"dbKodeGol"_s);
    press(Qt::Key_F3);
    EXPECT_EQ(first, (QStringList{u"A1:53"_s}));
    // A1 closes at 53 and not at 56, so the window analysed warehouse GD and not the whole branch.
    EXPECT_EQ(shown(), (QStringList{u"A1:53"_s, u"B1:-3"_s, u"X1:0"_s}));

    stop = true;
    // Emptied so that the size checked below counts the second read alone.
    first.clear();
    // A completed read up to 1 March would close A1 at 30 + 10 = 40, the opening and MB1. The 53
    // still shown afterwards therefore proves that the old rows came back.
    form.dtAkhir->setValue(QDate(2026, 3, 1));
    press(Qt::Key_F3);
    EXPECT_EQ(first.size(), 1);
    EXPECT_EQ(shown(), (QStringList{u"A1:53"_s, u"B1:-3"_s, u"X1:0"_s}));
    EXPECT_EQ(form.wwDBGrid1->dataset(), &form.dmdDisplay);
    // The period the form reports belongs to the rows on screen: it stays at 31 March although the
    // date box now holds 1 March.
    EXPECT_EQ(form.shownTo(), QDate(2026, 3, 31));
}

// Display and at once F10 (or a click on "Keluar"): the key or click comes
// while the analysis reads and reaches no window; the form stays open with
// the whole analysis.
TEST_F(StockMovementTest, AKeyOrClickWhileTheAnalysisReadsReachesNoWindow)
{
    fields().NamaCabang = u"CABX"_s;
    for (const auto &[name, input] : queuedCloses()) {
        auto &form = open<TFAnalisaMutasi>();
        form.dtAwal->setValue(QDate(2026, 3, 1));
        form.dtAkhir->setValue(QDate(2026, 3, 31));
        focus(u"dbKodeGol"_s);
        // Sent before F3, so that the input is already waiting when the analysis starts to read.
        input();
        press(Qt::Key_F3);
        // Looked up in the host first and asserted, so that a form closed by the input ends the
        // test here instead of being used in the checks below.
        ASSERT_EQ(host().find<TFAnalisaMutasi>(), &form) << name;
        EXPECT_EQ(form.dmdDisplay.recordCount(), 3) << name;
        EXPECT_EQ(form.wwDBGrid1->dataset(), &form.dmdDisplay) << name;
    }
}

// A wholesale return is counted in its invoice line's unit: one box back of
// a line sold in boxes of 12, stored with factor 1 as the return form writes
// it, is 12 pieces, worth its line's cost.
TEST_F(StockMovementTest, AReturnCountsWithItsInvoiceLinesFactor)
{
    // The return line carries factor 1 but names its invoice line (JL, AJ1, 1), whose factor is
    // 12. That link is what lets the analysis find the real unit.
    branch->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual) VALUES ('JL', 'AJ1', '2026-04-02');"
                 "INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml, Konv, Harga, HargaAvg)"
                 " VALUES ('JL', 'AJ1', 1, 'X1', 'GD', 1, 12, 150, 120);"
                 "INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ) VALUES ('RJ', 'ARJ1', '2026-04-03');"
                 "INSERT INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml,"
                 " Konv, Harga, HargaAVG) VALUES ('RJ', 'ARJ1', 1, 'JL', 'AJ1', 1, 'X1', 'GD', 1, 1, 150, 120)"_s);
    MutasiFilter april;
    april.tgl1 = QDate(2026, 4, 1);
    april.tgl2 = QDate(2026, 4, 30);
    april.Cabang = u"CABX"_s;
    // Limits the run to X1, which has no March documents; MB2, the fixture's own April purchase,
    // is of A1.
    april.KodeBrg = u"X1"_s;
    const std::vector<MutasiRow> rows = run(april);
    const MutasiRow *x = find(rows, u"X1"_s);
    ASSERT_NE(x, nullptr);
    EXPECT_DOUBLE_EQ((*x)[u"PenjualanGrosir"_s].toDouble(), 12);
    // Quantity and value use different factors: 1 box x 12 = 12 pieces, but 1 x 120 = 120 in
    // value, since HargaAVG is already the cost of the box. Applying 12 to both would give 1440.
    EXPECT_DOUBLE_EQ((*x)[u"ReturJualGrosir"_s].toDouble(), 12);
    EXPECT_DOUBLE_EQ((*x)[u"NilaiReturJual"_s].toDouble(), 120);
}

// A cancelled document moves nothing: its lines are neither bought, sold,
// returned nor moved, and the item closes at the stock of its ledger. A
// "no date" of 1899-12-30 is not a cancellation.
TEST_F(StockMovementTest, ACancelledDocumentMovesNothing)
{
    // Each cancelled document has a live counterpart kind in the analysis, and CJ2 is the one that
    // stands: its TglBatal is the 1899-12-30 placeholder. Quantities differ between the documents,
    // so a wrong total points to the document that slipped in.
    branch->exec(uR"(
INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, TglBatal) VALUES ('BT', 'CB1', '2026-04-02', '2026-04-03');
INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Konv, Harga) VALUES ('BT', 'CB1', 1, 'X1', 'GD', 10, 1, 50);
INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, TglBatal) VALUES ('RB', 'CRB1', '2026-04-02', '2026-04-03');
INSERT INTO tr_retbeli_d (TransRetB, NoRetB, ItemRetB, KodeBrg, KodeGd, Jml, Konv, Harga) VALUES ('RB', 'CRB1', 1, 'X1', 'GD', 2, 1, 50);
INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglBatal) VALUES ('JL', 'CJ1', '2026-04-02', '2026-04-03'),
  ('JL', 'CJ2', '2026-04-02', '1899-12-30');
INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml, Konv, Harga, HargaAvg) VALUES
  ('JL', 'CJ1', 1, 'X1', 'GD', 4, 1, 90, 40), ('JL', 'CJ2', 1, 'X1', 'GD', 1, 1, 90, 40);
INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, TglBatal) VALUES ('JR', 'CJR1', '2026-04-02', '2026-04-03');
INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, Jml, Konv, Harga, HargaAvg) VALUES
  ('JR', 'CJR1', 1, 'X1', 'GD', 3, 1, 80, 45);
INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, TglBatal) VALUES ('RJ', 'CRJ1', '2026-04-02', '2026-04-03');
INSERT INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Konv, Harga, HargaAVG) VALUES
  ('RJ', 'CRJ1', 1, 'X1', 'GD', 1, 1, 90, 40);
INSERT INTO tr_retjualr_m (TransRetJ, NoRetJ, TglRetJ, TglBatal) VALUES ('RR', 'CRR1', '2026-04-02', '2026-04-03');
INSERT INTO tr_retjualr_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Konv, Harga) VALUES
  ('RR', 'CRR1', 1, 'X1', 'GD', 1, 1, 60);
INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd, KodeGDAsal, KodeGDTujuan, TglBatal) VALUES
  ('CMG1', '2026-04-02', 'GD', 'GD2', '2026-04-03');
INSERT INTO tr_pindahgd_d (NoPindahGd, ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Konv, TotalAVG, TotalJual) VALUES
  ('CMG1', 1, 'X1', 'GD', 'GD2', 5, 1, 200, 250);
CALL StockAfter('Pembelian', 'CB1'); CALL StockAfter('ReturBeli', 'CRB1'); CALL StockAfter('Penjualan', 'CJ1');
CALL StockAfter('Penjualan', 'CJ2'); CALL StockAfter('ReturJual', 'CRJ1');
)"_s);
    MutasiFilter april;
    april.tgl1 = QDate(2026, 4, 1);
    april.tgl2 = QDate(2026, 4, 30);
    april.Cabang = u"CABX"_s;
    april.KodeBrg = u"X1"_s;
    // Run once over all warehouses and once for GD: the first sees both sides of the transfer
    // CMG1, the second only its source.
    for (const QString &gudang : {QString(), u"GD"_s}) {
        SCOPED_TRACE(gudang.toStdString());
        april.KodeGd = gudang;
        const std::vector<MutasiRow> rows = run(april);
        const MutasiRow *x = find(rows, u"X1"_s);
        ASSERT_NE(x, nullptr);
        struct Case { const char *field; double value; };
        // Only CJ2 leaves a trace: 1 piece sold at a cost of 40. X1 has no opening, so it closes
        // at 0 - 1 = -1.
        const Case cases[] = {
            {"Pembelian", 0}, {"NilaiBeli", 0}, {"ReturBeli", 0}, {"NilaiReturBeli", 0},
            {"PenjualanGrosir", 1}, {"NilaiJual", 40}, {"PenjualanRetail", 0}, {"NilaiJualR", 0},
            {"ReturJualGrosir", 0}, {"NilaiReturJual", 0}, {"ReturJualRetail", 0}, {"NilaiReturJualR", 0},
            {"MutasiMasuk", 0}, {"MutasiKeluar", 0}, {"NilaiMutasiKeluar", 0}, {"SaldoAkhir", -1},
        };
        for (const Case &c : cases)
            EXPECT_DOUBLE_EQ((*x)[QString::fromLatin1(c.field)].toDouble(), c.value) << c.field;
    }
    // The ledger agrees: the one sale that stands is the item's stock.
    EXPECT_EQ(testsupport::scalar(app::Dmodul->dbMydac,
                                  u"SELECT CAST(SUM(Debet - Kredit) AS DOUBLE) FROM tr_kartustock_new WHERE KodeBrg = 'X1'"_s),
              u"-1"_s);
}

// Y1 is dropped because its group G9 is not in tm_golongan. Under D1 the fixture holds A1, SAP and
// Y1, and the two exclusions leave A1 alone.
TEST_F(StockMovementTest, FiltersChooseTheItems)
{
    struct Case { QString gol, kode, divisi; QStringList items; };
    const Case cases[] = {
        {{}, {}, {}, {u"A1"_s, u"B1"_s, u"X1"_s}}, // inactive items in, "SAP" and items without a group out
        {u"G2"_s, {}, {}, {u"X1"_s}},
        {{}, u"B1"_s, {}, {u"B1"_s}},
        {{}, {}, u"D1"_s, {u"A1"_s}},
    };
    for (const Case &c : cases) {
        MutasiFilter f = march();
        f.KodeGol = c.gol;
        f.KodeBrg = c.kode;
        f.Divisi = c.divisi;
        QStringList got;
        // Codes are gathered in the order the analysis returns them, so the comparison checks the
        // sorting as well as the choice.
        for (const MutasiRow &r : run(f))
            got << r.KodeBarang;
        EXPECT_EQ(got, c.items) << c.gol.toStdString() << c.kode.toStdString() << c.divisi.toStdString();
    }
    // A group filter reaches the movement queries too: G1 keeps A1's
    // purchases, G2 has none of them.
    MutasiFilter g1 = march();
    g1.KodeGol = u"G1"_s;
    // The rows are a temporary that lives until the end of this expression, which is long enough
    // for the pointer from find. Storing that pointer in a variable would leave it dangling.
    EXPECT_DOUBLE_EQ((*find(run(g1), u"A1"_s))[u"Pembelian"_s].toDouble(), 10);
}

TEST_F(StockMovementTest, WriteBackLeavesTheStockOfTheLedger)
{
    // A stock of 999 matches nothing in the fixture, so an untouched row and a recounted one can
    // be told apart.
    branch->exec(u"UPDATE tm_stockbrg SET StockAkhir = 999 WHERE KodeBrg = 'A1' AND KodeGd = 'GD'"_s);
    hitungUlangStock(app::Dmodul->dbMydac, {}, {u"A1"_s}); // no warehouse: nothing changes
    EXPECT_EQ(testsupport::scalar(app::Dmodul->dbMydac,
                                  u"SELECT CAST(StockAkhir AS DOUBLE) FROM tm_stockbrg WHERE KodeBrg = 'A1' AND KodeGd = 'GD'"_s),
              u"999"_s);
    hitungUlangStock(app::Dmodul->dbMydac, u"GD"_s, {u"A1"_s});
    const QString ledger = testsupport::scalar(
        app::Dmodul->dbMydac,
        u"SELECT CAST(SUM(Debet - Kredit) AS DOUBLE) FROM tr_kartustock_new WHERE KodeBrg = 'A1' AND KodeGD = 'GD'"_s);
    // Guards the last check: if the ledger itself came to 999, the comparison would pass without
    // any recount.
    EXPECT_NE(ledger, u"999"_s);
    EXPECT_EQ(testsupport::scalar(app::Dmodul->dbMydac,
                                  u"SELECT CAST(StockAkhir AS DOUBLE) FROM tm_stockbrg WHERE KodeBrg = 'A1' AND KodeGd = 'GD'"_s),
              ledger);
}

TEST_F(StockMovementTest, WindowShowsTheAnalysisAndOpensTheCardOfItsWarehouse)
{
    fields().NamaCabang = u"CABX"_s;
    fields().PathAplikasi = u"/nonexistent-velmora"_s;
    // Has to exist before the print button is clicked, because it catches the job that the checks
    // below read.
    report::OutputRecorder recorder;
    auto &form = open<TFAnalisaMutasi>();
    form.dtAwal->setValue(QDate(2026, 3, 1));
    form.dtAkhir->setValue(QDate(2026, 3, 31));
    focus(u"dbKodeGol"_s);
    press(Qt::Key_F3);
    QStringList got;
    for (int r = 0; r < form.dmdDisplay.recordCount(); ++r)
        got << u"%1 %2:%3"_s.arg(form.dmdDisplay.cell(r, form.dmdDisplay.fieldIndex(u"Nomor"_s)).toInt())
                   .arg(form.dmdDisplay.cell(r, form.dmdDisplay.fieldIndex(u"KodeBarang"_s)).toString())
                   .arg(db::values::toCurrency(form.dmdDisplay.cell(r, form.dmdDisplay.fieldIndex(u"SaldoAkhir"_s))).toDouble());
    // B1 is listed with its negative balance and X1 with 0: the window hides neither.
    EXPECT_EQ(got, (QStringList{u"1 A1:53"_s, u"2 B1:-3"_s, u"3 X1:0"_s}));

    // The print, on its built-in layout: a line per item, the closing value.
    click(u"BitBtn1"_s);
    ASSERT_EQ(recorder.jobs().size(), size_t(1)) << messageTexts().join(u'|').toStdString();
    QStringList printed;
    QString total;
    for (const report::Page &page : recorder.jobs().back().document.pages) {
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
            printed << band->text(u"KodeBarang"_s) + u":"_s + band->text(u"SaldoAkhir"_s);
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Summary))
            total = band->text(u"NilaiAkhir"_s);
    }
    // The print writes figures with a comma for decimals and a dot for thousands, so 53 appears as
    // 53,00 and the total as 2.650.
    EXPECT_EQ(printed, (QStringList{u"A1:53,00"_s, u"B1:-3,00"_s, u"X1:0,00"_s}));
    // A1 gives 53 x 50 = 2650. B1 and X1 have an average cost of 0 and add nothing, in spite of
    // B1's balance of -3.
    EXPECT_EQ(total, u"2.650"_s);

    // The card opens on the warehouse of the display, not what the box holds now.
    QString card;
    // Replaces the form's handler, so choosing a row records the item and warehouse here. The
    // lambda writes to the local card by reference, so it must not be called after this test ends.
    form.openStockCard = [&](const QString &kode, const QString &gd) { card = kode + u"/"_s + gd; };
    form.findChild<QLineEdit *>(u"dbCabang"_s)->setText(u"GD2"_s);
    // Stands in for the user choosing the first row, which is A1.
    emit form.wwDBGrid1->chosen(0);
    EXPECT_EQ(card, u"A1/GD"_s);

    // Without a start date nothing is computed and the result stays.
    clearMessages();
    // clearMessages comes first because the check compares the whole list of messages and not just
    // the last one.
    form.dtAwal->setValue(QDate());
    press(Qt::Key_F3);
    EXPECT_EQ(messageTexts(), (QStringList{u"Tanggal harus diisi semua!"_s}));
    EXPECT_EQ(form.dmdDisplay.recordCount(), 3);
}

// The demo branch: for its items whose every movement is of a kind the
// analysis counts (the opening, both desks' sales, the wholesale return, a
// correction), this month's analysis closes at the item's stock. The pens
// ATK-002 are left out: the analysis counts the lines of their cancelled
// invoice as sold.
TEST(StockMovementDemo, ThisMonthsAnalysisClosesAtTheStockOfTheDemoItems)
{
    // Shared and consolidation databases of its own: the demo's shared rows
    // stay out of the other demo tests' way.
    const QString database = testsupport::createScratchDatabase(u"invmutdemo"_s);
    // The same shared database goes to the demo script and to the analysis; with another one the
    // analysis would look for branch documents where none were loaded.
    const QString shared = testsupport::createScratchDatabase(u"invmutshared"_s);
    const QString consolidation = testsupport::createScratchDatabase(u"invmutcons"_s);
    const testsupport::ScriptRun run = testsupport::loadDemo(database, shared, consolidation);
    // Stops with the script's own output, since a half-loaded demo would only give misleading
    // stock differences.
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    db::Connection demo(testsupport::paramsFor(database));

    // The month of the server's date, which the demo rows are dated by.
    const QDate today = QDate::fromString(testsupport::scalar(demo, u"SELECT CURDATE()"_s), Qt::ISODate);
    ASSERT_TRUE(today.isValid());
    MutasiFilter f;
    f.tgl1 = QDate(today.year(), today.month(), 1);
    // The last day of the month, found by stepping back from the next one: 1 February 2026 becomes
    // 1 March, then 28 February. This also holds in leap years and across the turn of the year.
    f.tgl2 = f.tgl1.addMonths(1).addDays(-1);
    const std::vector<MutasiRow> rows = analisaMutasi(demo, f, shared);

    for (const QString &item : {u"ATK-001"_s, u"MNM-001"_s, u"SMN-001"_s}) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const MutasiRow &r) { return r.KodeBarang == item; });
        ASSERT_NE(row, rows.end()) << item.toStdString();
        // Summed over all warehouses, because the filter above names none and the analysis
        // therefore closes for the whole branch.
        const QString stock = testsupport::scalar(demo, u"SELECT CAST(SUM(StockAkhir) AS CHAR) FROM tm_stockbrg"
                                                        u" WHERE KodeBrg = :b"_s, {{u"b"_s, item}});
        // Both sides are compared as the SQL text of a currency, so the number of decimals the
        // server prints does not matter. A stock that cannot be parsed becomes -999999, which
        // makes the check fail with a recognisable figure.
        EXPECT_EQ((*row)[u"SaldoAkhir"_s].toSql(),
                  db::Currency::parse(stock).value_or(db::Currency::fromInteger(-999999)).toSql())
            << item.toStdString();
    }
}

} // namespace
