// Opening stock and the stock take: the unit conversion of a typed price,
// the stock-take formula, the stock following every change of the opening
// row (the ledger agrees), the posting period (opening exempt, stock take
// checked), the refused and the allowed item delete, and both forms driven
// headless.

#include "inventory/BarangRusakStore.h"
#include "inventory/OpnameAwal.h"
#include "inventory/PersediaanAwal.h"
#include "inventory/PrintKartuStockHargaAVG.h"
#include "inventory/PrintPersediaanAwal.h"
#include "inventory/SaldoAwal.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/LayoutFile.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include "support/MasterFormTest.h"
#include "support/StockDocuments.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

// A1 and B1 in pieces, a box of 12 and a carton of 144; C1 without larger
// units. B1 is named by a purchase line.
const QString kFixture = uR"(
DELETE FROM tb_saldoawal; DELETE FROM tr_koreksistc_d; DELETE FROM tr_koreksistc_m; DELETE FROM tr_beli_d; DELETE FROM tr_beli_m;
DELETE FROM tm_barang; DELETE FROM tm_stockbrg; DELETE FROM tr_kartustock_new;
DELETE FROM tm_gudang; DELETE FROM tm_posting;
INSERT INTO tm_gudang (KodeGd, NamaGd) VALUES ('GD', 'Gudang Utama'), ('GD2', 'Gudang Dua');
INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, JenisBrg, Satuan, Satuan1, Konv1, Satuan2, Konv2, DefaultGdJual, HargaAvg)
VALUES ('A1', 'Apel', 'BUAH', 'Inventory', 'PCS', 'BOX', 12, 'DUS', 144, 'GD', 4500),
       ('B1', 'Belimbing', 'BUAH', 'Inventory', 'PCS', 'BOX', 12, NULL, 0, 'GD', 0),
       ('C1', 'Ceri', 'BUAH', 'Inventory', 'PCS', NULL, 0, NULL, 0, 'GD', 0);
INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, NamaSupp) VALUES ('BT', 'B0001', '2025-03-05', 'Supp');
INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Konv) VALUES ('BT', 'B0001', 1, 'B1', 'GD', 2, 1);
)"_s;

class OpeningStockTest : public testsupport::MasterFormTest {
protected:
    OpeningStockTest() : MasterFormTest(u"invopen"_s) {}
    void prepareBranch() override { branch->exec(kFixture); }
    void SetUp() override
    {
        MasterFormTest::SetUp();
        setToday(QDate(2025, 3, 25));
    }

    db::Connection &conn() { return app::Dmodul->dbMydac; }
    QString stock(const QString &item, const QString &gd = u"GD"_s)
    {
        return value(u"SELECT 0 + StockAkhir FROM tm_stockbrg WHERE KodeBrg = :k AND KodeGd = :g"_s, {{u"k"_s, item}, {u"g"_s, gd}});
    }
    QString ledger(const QString &item, const QString &gd = u"GD"_s)
    {
        return value(u"SELECT 0 + IFNULL(SUM(Debet - Kredit), 0) FROM tr_kartustock_new WHERE KodeBrg = :k AND KodeGD = :g AND Batal = 0"_s,
                     {{u"k"_s, item}, {u"g"_s, gd}});
    }
    QString opening(const QString &item)
    {
        return value(u"SELECT CONCAT_WS('|', KodeGd, Satuan, 0 + Konv, 0 + SaldoAwal, CAST(HargaAvg AS DOUBLE)) FROM tb_saldoawal WHERE KodeBrg = :k"_s,
                     {{u"k"_s, item}});
    }
    // A1 as 5 boxes and C1 as 3 pieces, listed in `form`; then the list's
    // first row taken with F4, its question answered `yes`.
    void listOpenings(OpeningEntryForm &form, bool yes)
    {
        OpeningRow a = row(u"A1"_s, 12, 5, 5000);
        a.NamaBrg = u"Apel"_s;
        saveOpening(conn(), a);
        saveOpening(conn(), row(u"C1"_s, 1, 3, 100));
        click(u"btnDisplay"_s);
        ASSERT_EQ(form.QGrid.recordCount(), 2);
        clickCell(form.GridList, 0, u"KodeBrg"_s);
        yes ? answerYes() : answerNo();
        press(Qt::Key_F4);
    }
    OpeningRow row(const QString &item, double konv, double saldo, qint64 harga)
    {
        OpeningRow r;
        r.KodeBrg = item;
        r.NamaBrg = item;
        r.KodeGol = u"BUAH"_s;
        r.KodeGd = u"GD"_s;
        r.Satuan = u"PCS"_s;
        r.Konv = konv;
        r.SaldoAwal = saldo;
        r.HargaAvg = db::Currency::fromDouble(double(harga));
        return r;
    }
};

TEST_F(OpeningStockTest, TypedPriceIsConvertedToTheBaseUnit)
{
    const ItemUnits units = readItemUnits(conn(), u"A1"_s);
    ASSERT_TRUE(units.found);
    EXPECT_EQ(units.choices(), (QStringList{u"PCS"_s, u"BOX"_s, u"DUS"_s}));
    struct Case { QString unit; double typed; double konv; double perBase; };
    const Case cases[] = {
        {u"BOX"_s, 60000, 12, 5000},   // 5 boxes of 12 at 60,000 a box: 5,000 a piece
        {u"PCS"_s, 700, 1, 700},
        {u"DUS"_s, 144000, 144, 1000},
        {u"KRAT"_s, 500, 1, 0},        // no such unit
    };
    for (const Case &c : cases) {
        const OpeningPrice p = openingPrice(units, c.unit, db::Currency::fromDouble(c.typed));
        EXPECT_EQ(p.konv, c.konv) << c.unit.toStdString();
        EXPECT_EQ(p.hargaAvg.toDouble(), c.perBase) << c.unit.toStdString();
    }
}

TEST(StockTakeFormula, NewOpeningFromTheCount)
{
    struct Case { double konv, counted, stock, oldOpening, expected; };
    const Case cases[] = {
        {12, 4, 130, 100, 18},     // 48 - 130 + 100
        {1, 130, 130, 100, 100},   // the count equals the stock: opening unchanged
        {12, 2, 0, 0, 24},         // no opening row yet: the count in base units
        {1, 0, 15, 10, -5},        // nothing counted
        {3, 1.0 / 3.0, 0, 0, 1},   // four decimals
        {1, 0.12345, 0, 0, 0.1235},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(stockTakeOpening(c.konv, c.counted, c.stock, c.oldOpening), c.expected)
            << c.konv << " x " << c.counted;
}

TEST_F(OpeningStockTest, StockFollowsEveryChangeOfTheOpeningRow)
{
    saveOpening(conn(), row(u"A1"_s, 12, 5, 5000));
    EXPECT_EQ(opening(u"A1"_s), u"GD|PCS|12|5|5000"_s);
    EXPECT_EQ(stock(u"A1"_s), u"60"_s);
    EXPECT_EQ(ledger(u"A1"_s), u"60"_s);

    OpeningRow moved = row(u"A1"_s, 1, 7, 4000);
    moved.KodeGd = u"GD2"_s;
    saveOpening(conn(), moved);
    EXPECT_EQ(stock(u"A1"_s, u"GD2"_s), u"7"_s);
    EXPECT_EQ(ledger(u"A1"_s, u"GD2"_s), u"7"_s);
    EXPECT_EQ(stock(u"A1"_s), u"0"_s);
    EXPECT_EQ(ledger(u"A1"_s), u"0"_s);

    deleteOpening(conn(), u"A1"_s);
    EXPECT_EQ(opening(u"A1"_s), u"<none>"_s);
    EXPECT_EQ(stock(u"A1"_s, u"GD2"_s), u"0"_s);
    EXPECT_EQ(ledger(u"A1"_s, u"GD2"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg = 'A1'"_s), u"1"_s);
}

TEST_F(OpeningStockTest, StockTakeBringsTheStockToTheCount)
{
    saveOpening(conn(), row(u"A1"_s, 1, 10, 4000));
    branch->exec(uR"(INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi) VALUES ('KS1', '2025-03-12');
INSERT INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, KodeGd, SelisihLebih, SelisihKurang, Konv) VALUES ('KS1', 1, 'A1', 'GD', 5, 0, 1);
CALL StockAfter('Koreksi', 'KS1');)"_s);
    ASSERT_EQ(stock(u"A1"_s), u"15"_s);
    // 2 boxes counted: 24 - 15 + 10 = 19 pieces, stored as boxes.
    const double opening19 = stockTakeOpening(12, 2, currentStock(conn(), u"A1"_s, u"GD"_s), 10);
    ASSERT_DOUBLE_EQ(opening19, 19);
    OpeningRow r = row(u"A1"_s, 12, 0, 9999);
    r.Satuan = u"PCS"_s;
    saveStockTake(conn(), r, opening19, QDate(2025, 3, 25));
    EXPECT_EQ(stock(u"A1"_s), u"24"_s);
    EXPECT_EQ(ledger(u"A1"_s), u"24"_s);
    // The existing row keeps its price; the quantity is stored in boxes.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', 0 + Konv, CAST(ROUND(SaldoAwal * Konv, 4) AS DOUBLE), CAST(HargaAvg AS DOUBLE)) FROM tb_saldoawal WHERE KodeBrg = 'A1'"_s),
              u"12|19|4000"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog WHERE log = 'Opname Awal (KodeBrg=A1, KodeGd=GD)'"_s), u"1"_s);
}

TEST_F(OpeningStockTest, AStockTakeStoresTheCountInTheUnitUnroundedWithOrWithoutAnOpeningRow)
{
    // 19 pieces counted, kept in boxes of 12: 1.58333.. boxes, which must
    // multiply back to the 19 counted whether the item had a row or not.
    for (const bool hadRow : {false, true}) {
        SCOPED_TRACE(hadRow ? "existing row" : "new row");
        branch->exec(u"DELETE FROM tb_saldoawal"_s);
        if (hadRow)
            saveOpening(conn(), row(u"A1"_s, 1, 0, 4000));
        saveStockTake(conn(), row(u"A1"_s, 12, 0, 4000), 19, QDate(2025, 3, 25));
        EXPECT_EQ(value(u"SELECT CAST(ROUND(SaldoAwal * Konv, 6) AS DOUBLE) FROM tb_saldoawal WHERE KodeBrg = 'A1'"_s),
                  u"19"_s);
    }
}

TEST_F(OpeningStockTest, ClosedPeriodRefusesTheStockTakeButNotTheOpeningStock)
{
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);
    saveOpening(conn(), row(u"A1"_s, 1, 10, 4000));   // exempt
    EXPECT_EQ(stock(u"A1"_s), u"10"_s);
    EXPECT_THROW(saveStockTake(conn(), row(u"A1"_s, 1, 0, 0), 30, QDate(2025, 3, 15)), db::Error);
    EXPECT_EQ(opening(u"A1"_s), u"GD|PCS|1|10|4000"_s);
    EXPECT_EQ(stock(u"A1"_s), u"10"_s);
    saveStockTake(conn(), row(u"A1"_s, 1, 0, 0), 30, QDate(2025, 4, 1));
    EXPECT_EQ(stock(u"A1"_s), u"30"_s);
}

TEST_F(OpeningStockTest, ItemDeleteIsRefusedWhileADocumentNamesTheItem)
{
    saveOpening(conn(), row(u"B1"_s, 1, 3, 100));
    saveOpening(conn(), row(u"C1"_s, 1, 4, 100));
    EXPECT_EQ(documentNaming(conn(), u"B1"_s), u"tr_beli_d"_s);
    EXPECT_EQ(documentNaming(conn(), u"C1"_s), QString());

    EXPECT_EQ(deleteItem(conn(), u"B1"_s), u"Barang B1 masih dipakai transaksi, tidak bisa dihapus ..!"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg = 'B1'"_s), u"1"_s);
    EXPECT_EQ(opening(u"B1"_s), u"GD|PCS|1|3|100"_s);
    EXPECT_EQ(stock(u"B1"_s), u"3"_s);

    EXPECT_EQ(deleteItem(conn(), u"C1"_s), QString());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg = 'C1'"_s), u"0"_s);
    EXPECT_EQ(opening(u"C1"_s), u"<none>"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_stockbrg WHERE KodeBrg = 'C1'"_s), u"0"_s);
}

TEST_F(OpeningStockTest, OpeningFormSavesBoxesAsBasePrice)
{
    auto &form = open<TFPersediaanAwal>();
    // An unknown code empties the entry; saving then asks for the unit.
    type(u"dbKode"_s, u"ZZ9"_s);
    focus(u"dbKode"_s);
    press(Qt::Key_Return);
    press(Qt::Key_F9);
    EXPECT_TRUE(messageTexts().contains(u"Isi satuan terlebih dahulu!"_s));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tb_saldoawal"_s), u"0"_s);

    type(u"dbKode"_s, u"A1"_s);
    focus(u"dbKode"_s);
    press(Qt::Key_Return);
    form.dbsatuan->setCurrentText(u"BOX"_s);
    type(u"dbSaldoAwal"_s, u"5"_s);
    type(u"dbHargaAvg"_s, u"60000"_s);
    answerYes();   // "Simpan Data Baru..?"
    press(Qt::Key_F9);
    EXPECT_EQ(opening(u"A1"_s), u"GD|PCS|12|5|5000"_s);
    EXPECT_EQ(stock(u"A1"_s), u"60"_s);
    EXPECT_TRUE(form.dbKode->text().isEmpty());

    click(u"btnDisplay"_s);
    EXPECT_EQ(form.QGrid.recordCount(), 1);
}

TEST_F(OpeningStockTest, StockTakeFormRewritesTheOpening)
{
    saveOpening(conn(), row(u"A1"_s, 1, 10, 4000));
    auto &form = open<TFOpnameAwal>();
    press(Qt::Key_F9);   // nothing typed
    EXPECT_TRUE(messageTexts().contains(u"Pengisian Data Tidak Lengkap* ..!"_s));

    type(u"dbKode"_s, u"A1"_s);
    focus(u"dbKode"_s);
    answerYes();   // "Edit Kode Barang A1..?"
    press(Qt::Key_Return);
    form.lSatuan->setCurrentText(u"BOX"_s);
    type(u"dbSaldoAwal"_s, u"3"_s);
    focus(u"dbHargaAvg"_s);
    EXPECT_EQ(form.dmdData.field(u"SaldoAwal"_s).asFloat(), 36.0);
    answerYes();   // "Simpan Edit Data..?"
    press(Qt::Key_F9);
    EXPECT_EQ(stock(u"A1"_s), u"36"_s);
    EXPECT_EQ(ledger(u"A1"_s), u"36"_s);

    // The item delete: off until switched on; a used item is refused.
    click(u"btnDisplay"_s);
    ASSERT_EQ(form.QGrid.recordCount(), 1);
    EXPECT_FALSE(form.btnHapus->isEnabled());
    press(Qt::Key_F5);
    EXPECT_TRUE(form.btnHapus->isEnabled());
    answerYes();   // "Yakin Hapus Nama Barang 'A1'..?"
    click(u"btnHapus"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg = 'A1'"_s), u"0"_s);
}

// F4 on the list of opening rows, or Edit, takes the chosen row into the
// entry once its question is answered yes; a no leaves the entry as it is.
TEST_F(OpeningStockTest, TheOpeningListsRowIsTakenIntoTheEntry)
{
    auto &form = open<TFPersediaanAwal>();
    listOpenings(form, false);
    EXPECT_TRUE(form.dbKode->text().isEmpty());
    EXPECT_FALSE(form.dbsatuan->isEnabled());

    clickCell(form.GridList, 0, u"KodeBrg"_s);
    answerYes();
    press(Qt::Key_F4);
    EXPECT_EQ(form.dbKode->text(), u"A1"_s);
    EXPECT_EQ(form.lblNama->text(), u"Apel"_s);
    EXPECT_EQ(form.lblGd->text(), u"GD"_s);
    EXPECT_EQ(form.dbsatuan->currentText(), u"PCS"_s);
    EXPECT_EQ(form.dmdData.field(u"SaldoAwal"_s).asFloat(), 5.0);
    EXPECT_EQ(focusedName(), u"dbSaldoAwal"_s);

    // Edit keeps the unit chosen before.
    form.dbsatuan->setCurrentText(u"BOX"_s);
    clickCell(form.GridList, 0, u"KodeBrg"_s);
    answerYes();
    click(u"btnEdit"_s);
    EXPECT_EQ(form.dbKode->text(), u"A1"_s);
    EXPECT_EQ(form.dbsatuan->currentText(), u"BOX"_s);
    EXPECT_EQ(messageTexts(ui::MessageKind::Confirmation),
              (QStringList{u"Edit Kode Barangnu A1..?"_s, u"Edit Kode Barangnu A1..?"_s, u"Edit Nama Barang A1..?"_s}));
}

TEST_F(OpeningStockTest, TheStockTakeListsRowIsTakenIntoTheEntry)
{
    auto &form = open<TFOpnameAwal>();
    listOpenings(form, true);
    EXPECT_EQ(form.dbKode->text(), u"A1"_s);
    EXPECT_EQ(form.lblGol->text(), u"BUAH"_s);
    EXPECT_EQ(form.lSatuan->currentText(), u"PCS"_s);
    // The opening in pieces, and the listed stock standing as the count
    // until one is typed.
    EXPECT_EQ(form.dmdData.field(u"SaldoAwal"_s).asFloat(), 60.0);
    const double listed = form.QGrid.cell(0, form.QGrid.fieldIndex(u"StockAkhir"_s)).toDouble();
    EXPECT_EQ(form.dmdData.field(u"StockAkhir"_s).asFloat(), listed);
    EXPECT_EQ(form.dmdData.field(u"StockAkhirOpn"_s).asFloat(), listed);
    EXPECT_EQ(form.Lama->text(), QString::number(listed));

    clickCell(form.GridList, 1, u"KodeBrg"_s);
    answerYes();
    click(u"btnEdit"_s);
    EXPECT_EQ(form.dbKode->text(), u"C1"_s);
    EXPECT_EQ(form.lblNama->text(), value(u"SELECT NamaBrg FROM tb_saldoawal WHERE KodeBrg = 'C1'"_s));
    EXPECT_EQ(form.dmdData.field(u"SaldoAwal"_s).asFloat(), 3.0);
    EXPECT_TRUE(form.dmdData.field(u"StockAkhirOpn"_s).isNull());
    EXPECT_EQ(messageTexts(ui::MessageKind::Confirmation),
              (QStringList{u"Edit Kode Barang A1..?"_s, u"Edit Nama Barang C1..?"_s}));
}

TEST_F(OpeningStockTest, PrintValuesTheBaseQuantityAtTheBasePrice)
{
    saveOpening(conn(), row(u"A1"_s, 12, 5, 5000));
    saveOpening(conn(), row(u"B1"_s, 1, 3, 100));
    saveOpening(conn(), row(u"C1"_s, 1, 9, 100));
    db::Query q(conn(), persediaanAwalSql(0));
    q.bind(u"awal"_s, u"A1"_s);
    q.bind(u"akhir"_s, u"B1"_s);
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.cell(0, q.fieldIndex(u"TotHarga"_s)).toDouble(), 300000.0);   // 5 x 12 x 5,000
    EXPECT_EQ(q.cell(1, q.fieldIndex(u"TotHarga"_s)).toDouble(), 300.0);
    for (const char *name : {"PersediaanAwal", "OpnameAwal", "LapUmurBarang", "LapUmurBarangDetail"})
        EXPECT_EQ(report::builtinLayout(QString::fromLatin1(name)).name, QString::fromLatin1(name));
}

// The average-cost card shows its cost columns on silver and the running
// stock in bold; the other columns keep the grid's plain look.
TEST_F(OpeningStockTest, TheAverageCostCardMarksItsCostAndStockColumns)
{
    saveOpening(conn(), row(u"A1"_s, 12, 5, 5000));
    auto &card = open<TFPrintKartuStockHargaAVG>();
    card.dbKodeBrg->setText(u"A1"_s);
    card.btnDisplayClick();
    ASSERT_GT(card.QKartu.recordCount(), 0);
    ui::DatasetModel *model = card.GridData->model();
    const auto cell = [&](const QString &field, int role) { return model->index(0, model->columnOf(field)).data(role); };
    for (const QString &field : {u"HargaAVG"_s, u"TotalHargaAVG"_s}) {
        EXPECT_EQ(cell(field, Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192)) << field.toStdString();
        EXPECT_FALSE(cell(field, Qt::FontRole).value<QFont>().bold()) << field.toStdString();
    }
    EXPECT_TRUE(cell(u"SaldoStock"_s, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(cell(u"SaldoStock"_s, Qt::BackgroundRole).value<QColor>().isValid());
    EXPECT_FALSE(cell(u"Keterangan"_s, Qt::BackgroundRole).value<QColor>().isValid());
    EXPECT_FALSE(cell(u"Keterangan"_s, Qt::FontRole).value<QFont>().bold());
}

// The opening row's price enters the item's average cost as a receipt's
// does, whenever the row is written, changed by a stock take or deleted, and
// the average-cost card replays to the same cost.
TEST_F(OpeningStockTest, TheOpeningRowsPriceMovesTheAverageCostAsTheCardReplaysIt)
{
    auto &card = open<TFPrintKartuStockHargaAVG>();
    card.dbKodeBrg->setText(u"A1"_s);
    struct Case {
        const char *name;
        std::function<void()> step;
        QString cost; // HargaAvg of A1 afterwards, and the card's last average
    };
    const Case cases[] = {
        {"5 boxes at 5,000 a piece on no stock: the master's 4,500 gives way",
         [&] { saveOpening(conn(), row(u"A1"_s, 12, 5, 5000)); }, u"5000.00"_s},
        {"5 pieces corrected in at 4,000 average in",
         [&] {
             branch->exec(uR"(INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi) VALUES ('KS3', '2025-03-12');
INSERT INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, KodeGd, SelisihLebih, SelisihKurang, Konv, Harga) VALUES ('KS3', 1, 'A1', 'GD', 5, 0, 1, 4000);
CALL StockAfter('Koreksi', 'KS3');)"_s);
         },
         u"4923.08"_s},
        {"a stock take of 6 boxes: 67 pieces of opening at its 5,000",
         [&] {
             saveStockTake(conn(), row(u"A1"_s, 12, 0, 9999),
                           stockTakeOpening(12, 6, currentStock(conn(), u"A1"_s, u"GD"_s), 60), QDate(2025, 3, 25));
         },
         u"4930.56"_s},
        {"the opening deleted: the correction's cost is left", [&] { deleteOpening(conn(), u"A1"_s); },
         u"4000.00"_s},
    };
    for (const Case &c : cases) {
        c.step();
        EXPECT_EQ(value(u"SELECT CAST(ROUND(HargaAvg, 2) AS CHAR) FROM tm_barang WHERE KodeBrg = 'A1'"_s), c.cost)
            << c.name;
        card.btnDisplayClick();
        card.QKartu.last();
        EXPECT_EQ(QString::number(card.QKartu.field(u"HargaAVG"_s).asCurrency().toDouble(), 'f', 2), c.cost) << c.name;
    }
}

// The opening row stands first on the item's card, so whatever the order in
// which the opening row, receipts, sales and stock takes are saved, the
// stored average cost is what the card replays to. O: the opening row, 10
// pieces at 200; R: 10 pieces corrected in at 100; S: 5 pieces leave as
// damaged goods; T: a stock take that counts 2 pieces more than the stock.
// The documents share a date, so that the card keeps the order they were
// saved in.
TEST_F(OpeningStockTest, TheAverageCostIsTheCardsReplayWhateverTheOrder)
{
    int number = 0;
    const std::map<QChar, std::function<void()>> steps{
        {u'O', [&] { saveOpening(conn(), row(u"A1"_s, 1, 10, 200)); }},
        {u'R',
         [&] {
             const QString no = u"KR%1"_s.arg(++number);
             branch->exec(uR"(INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi) VALUES ('%1', '2025-03-20');
INSERT INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, KodeGd, SelisihLebih, SelisihKurang, Konv, Harga) VALUES ('%1', 1, 'A1', 'GD', 10, 0, 1, 100);
CALL StockAfter('Koreksi', '%1');)"_s.arg(no));
         }},
        {u'S',
         [&] {
             BarangRusakHeader h;
             h.TglBuangGd = QDate(2025, 3, 20);
             BarangRusakLine l;
             l.KodeBrg = u"A1"_s;
             l.KodeGdAsal = u"GD"_s;
             l.Jumlah = 5;
             l.Satuan = u"PCS"_s;
             testsupport::savedBarangRusak(conn(), h, {l});
         }},
        {u'T',
         [&] {
             const QString old = value(u"SELECT 0 + IFNULL(SUM(SaldoAwal * Konv), 0) FROM tb_saldoawal WHERE KodeBrg = 'A1'"_s);
             const double count = currentStock(conn(), u"A1"_s, u"GD"_s) + 2;
             saveStockTake(conn(), row(u"A1"_s, 1, 0, 200), stockTakeOpening(1, count, count - 2, old.toDouble()),
                           QDate(2025, 3, 25));
         }},
    };
    struct Case {
        QString order;
        QString cost;   // the stored average at the end, to four decimals
    };
    const Case cases[] = {
        {u"ORS"_s, u"150.0000"_s},  {u"ORST"_s, u"154.5455"_s}, {u"RSO"_s, u"150.0000"_s},
        {u"RSTO"_s, u"150.0000"_s}, {u"TRSO"_s, u"150.0000"_s}, {u"ROSTR"_s, u"134.3435"_s},
    };
    for (const Case &c : cases) {
        branch->exec(kFixture + u"DELETE FROM tr_buanggd_d; DELETE FROM tr_buanggd_m;"_s);
        for (const QChar step : c.order) {
            steps.at(step)();
            const QString at = c.order + u" at "_s + step;
            branch->exec(u"CALL stk_RataKartu('A1', @rata)"_s);
            EXPECT_EQ(value(u"SELECT CAST(@rata AS CHAR)"_s),
                      value(u"SELECT CAST(HargaAvg AS CHAR) FROM tm_barang WHERE KodeBrg = 'A1'"_s))
                << at.toStdString();
        }
        EXPECT_EQ(value(u"SELECT CAST(HargaAvg AS CHAR) FROM tm_barang WHERE KodeBrg = 'A1'"_s), c.cost)
            << c.order.toStdString();
    }
}

TEST_F(OpeningStockTest, StockTakeReadsTheStockOfTheOpeningRowsWarehouse)
{
    OpeningRow r = row(u"A1"_s, 1, 10, 4000);
    r.KodeGd = u"GD2"_s;
    saveOpening(conn(), r);
    branch->exec(uR"(INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi) VALUES ('KS2', '2025-03-12');
INSERT INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, KodeGd, SelisihLebih, SelisihKurang, Konv) VALUES ('KS2', 1, 'A1', 'GD', 50, 0, 1);
CALL StockAfter('Koreksi', 'KS2');)"_s);
    auto &form = open<TFOpnameAwal>();
    type(u"dbKode"_s, u"A1"_s);
    focus(u"dbKode"_s);
    answerYes();   // "Edit Kode Barang A1..?"
    press(Qt::Key_Return);
    EXPECT_EQ(form.dmdData.field(u"StockAkhir"_s).asFloat(), 10.0);   // GD2's, not GD's 50
    EXPECT_EQ(form.dmdData.field(u"KodeGd"_s).asString(), u"GD2"_s);
}

} // namespace
