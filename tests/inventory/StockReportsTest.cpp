// The ledger card's opening row, the cost update of the average-cost card,
// the sales-order card, and the stock position: its stock choices, recount
// batches, unit split, CSV file and drill-downs.

#include "inventory/PrintKartuSO.h"
#include "inventory/PrintKartuStock.h"
#include "inventory/PrintKartuStockBaru.h"
#include "inventory/PrintKartuStockHargaAVG.h"
#include "inventory/PrintPosisiStock.h"
#include "inventory/StockCard.h"
#include "inventory/StockPosition.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/xlsx/Reader.h"

#include "support/MasterFormTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

// Runs splitUnits on a stock in base units with factors k1 to k3 that grow from the smallest pack
// to the largest. 1234 with 10, 100 and 1000 gives 1 bungkus, 2 pak, 3 kg and 4 ons, each unit
// taking the remainder the larger one left.
TEST(UnitSplit, AStockSplitsIntoItsUnits)
{
    // The first four fields are the arguments; the other seven are the expected split and the
    // three factors reported with it, from the smallest to the largest.
    struct Case {
        qint64 stock, k1, k2, k3;
        qint64 bungkus, pak, kg, ons, konversi2, konversi1, konversi;
    };
    // Factors that are 0 move the rest towards the kg/ons end. Without k3, 1234 becomes 12 pak, 3
    // kg and 4 ons, and konversi holds 100 instead of 1000. With no factor at all, the whole stock
    // lands in ons and konversi is 1, not 0.
    const Case cases[] = {
        {1234, 10, 100, 1000, 1, 2, 3, 4, 10, 100, 1000},
        {1234, 10, 100, 0, 0, 12, 3, 4, 0, 10, 100},      // no third unit
        {1234, 10, 0, 0, 0, 0, 123, 4, 0, 0, 10},         // one unit only
        {1234, 0, 0, 0, 0, 0, 0, 1234, 0, 0, 1},          // the base unit only
        {0, 10, 100, 1000, 0, 0, 0, 0, 10, 100, 1000},
    };
    for (const Case &c : cases) {
        const UnitSplit u = splitUnits(c.stock, c.k1, c.k2, c.k3);
        // Comparing the seven values as one vector makes a failure print the full split beside the
        // expected one, and the streamed text names the stock and factors that caused it.
        EXPECT_EQ((std::vector<qint64>{u.bungkus, u.pak, u.kg, u.ons, u.konversi2, u.konversi1, u.konversi}),
                  (std::vector<qint64>{c.bungkus, c.pak, c.kg, c.ons, c.konversi2, c.konversi1, c.konversi}))
            << c.stock << " " << c.k1 << "/" << c.k2 << "/" << c.k3;
    }
}

TEST(PositionCsv, ColumnsStayAlignedAndLeadingZerosStayText)
{
    // One field per type the writer formats differently: a currency as 1234.5, a date as
    // 2025-03-01, and text or a fraction that starts with 0 behind a tab. So 01A and 0.5 get the
    // tab, while 1234.5 and 7 do not.
    db::MemTable rows;
    rows.addField(u"KodeBrg"_s, db::FieldType::String);
    rows.addField(u"hargaavg"_s, db::FieldType::Currency);
    rows.addField(u"Stock"_s, db::FieldType::Float);
    rows.addField(u"TglRelease"_s, db::FieldType::Date);
    rows.addField(u"Urut"_s, db::FieldType::Integer);
    rows.append();
    rows.field(u"KodeBrg"_s).setValue(u"01A"_s);
    rows.field(u"hargaavg"_s).setValue(db::Currency::fromDouble(1234.5));
    rows.field(u"Stock"_s).setValue(0.5);
    rows.field(u"TglRelease"_s).setValue(QDate(2025, 3, 1));
    rows.field(u"Urut"_s).setValue(7);
    rows.post();
    rows.append();
    // This row leaves the cost, date and Urut unset. Such fields must still take their place as
    // empty cells, which is why 12 is followed by two separators with nothing after them.
    rows.field(u"KodeBrg"_s).setValue(u"B#1"_s);
    rows.field(u"Stock"_s).setValue(12.0);
    rows.post();

    // With superUser false the hargaavg column has to vanish from the header and from the data
    // rows alike; dropping it from one of them would shift the values under the wrong titles.
    struct Case {
        bool superUser;
        QStringList lines;
    };
    const Case cases[] = {
        {true,
         {u"sep=#"_s, u"KodeBrg#hargaavg#Stock#TglRelease#Urut"_s, u"\t01A#1234.5#\t0.5#2025-03-01#7"_s,
          u"B#1##12##"_s}},
        {false, {u"sep=#"_s, u"KodeBrg#Stock#TglRelease#Urut"_s, u"\t01A#\t0.5#2025-03-01#7"_s, u"B#1#12##"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(positionCsvLines(rows, c.superUser), c.lines) << c.superUser;
}

// Seeds one small set of items, ledger rows, stock rows and orders, and fixes today's date, so the
// tests below can state exact balances. A change to the seed rows changes expected numbers in
// several tests at once.
class StockReportsTest : public testsupport::MasterFormTest {
protected:
    StockReportsTest() : MasterFormTest(u"invreports"_s) {}

    void prepareBranch() override
    {
        // The tables are emptied first so that record counts are exact. L1 and H1 have ledger rows
        // but no stock row, S1 and S2 the reverse, which lets the position tests see what a
        // recount changes. X1 is inactive and J1 is not an inventory item. AutoJurnal starts at
        // 'N'; the test of the posted journal switches it to 'Y'.
        branch->exec(uR"(
DELETE FROM tm_barang; DELETE FROM tm_stockbrg; DELETE FROM tr_kartustock_new; DELETE FROM tm_golongan;
DELETE FROM tr_pojual_m; DELETE FROM tr_pojual_d; DELETE FROM tr_jual_m; DELETE FROM tr_jual_d;
DELETE FROM tm_customer; DELETE FROM tm_gudang; DELETE FROM tjurnal_m;
DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups = 'Aktif';
INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'Aktif', 'N');
INSERT INTO tm_gudang (KodeGd, NamaGd) VALUES ('GD', 'Gudang Utama'), ('GD01', 'Gudang Satu'), ('TK', 'Toko');
INSERT INTO tm_golongan (KodeGol, NamaGol) VALUES ('G1', 'Buah');
INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C1', 'Cici');
INSERT INTO tm_barang (KodeBrg, NamaBrg, JenisBrg, KodeGol, Satuan, Aktif, StockMin, StockMax, HargaAvg) VALUES
  ('L1', 'Lemon', 'Inventory', 'G1', 'PCS', 'Y', 0, 100, 10),
  ('H1', 'Hijau', 'Inventory', 'G1', 'PCS', 'Y', 0, 100, 0),
  ('S1', 'Salak', 'Inventory', 'G1', 'PCS', 'Y', 10, 100, 2),
  ('S2', 'Semangka', 'Inventory', 'G1', 'PCS', 'Y', 0, 5, 3),
  ('Z1', 'Zaitun', 'Inventory', 'G1', 'PCS', 'Y', 0, 100, 1),
  ('X1', 'Lama', 'Inventory', 'G1', 'PCS', 'N', 0, 100, 1),
  ('J1', 'Jasa', 'Non Inv', 'G1', 'PCS', 'Y', 0, 100, 1);
-- ledger rows: L1 3 in (GD) and 8 out (GD01) in January, 1 in (GD) in February
INSERT INTO tr_kartustock_new (KodeBrg, KodeGD, Tanggal, TanggalEntry, Tipe, KodeMutasi, TransID, NoTrans,
  NoItemTrans, Keterangan, DK, Debet, Kredit, Sumber, HargaSatuan) VALUES
  ('L1', 'GD', '2025-01-05', '2025-01-05 08:00:00', 'Pembelian', 'D1', 'BT', 'B1', 1, 'Supp', 'Debet', 3, 0, 'tr_beli_d', 10),
  ('L1', 'GD01', '2025-01-06', '2025-01-06 08:00:00', 'JualGrosir', 'K6', 'JT', 'W1', 1, 'Budi', 'Kredit', 0, 8, 'tr_jual_d', NULL),
  ('L1', 'GD', '2025-02-10', '2025-02-10 08:00:00', 'Pembelian', 'D1', 'BT', 'B2', 1, 'Supp', 'Debet', 1, 0, 'tr_beli_d', 10),
  ('H1', 'GD', '2025-01-05', '2025-01-05 08:00:00', 'Pembelian', 'D1', 'BT', 'B9', 1, 'Supp', 'Debet', 2, 0, 'tr_beli_d', 1234.5);
-- stock rows for the position: S1 8 in GD (under its minimum of 10), S2 6 in GD and 4 in GD01, Z1 none
INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir, StockPO) VALUES ('S1', 'GD', 8, 2), ('S2', 'GD', 6, 0),
  ('S2', 'GD01', 4, 0), ('Z1', 'GD', 0, 0), ('X1', 'GD', 5, 0), ('J1', 'GD', 5, 0);
-- a sales order of S1: 10 with 4 delivered, 10 with 10 delivered, 2 boxes of 12 with none
INSERT INTO tr_pojual_m (NoPO, TglPO, KodeCust) VALUES ('SO1', '2025-03-01', 'C1');
INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Konv, Satuan) VALUES
  ('SO1', 1, 'S1', 10, 1, 'PCS'), ('SO1', 2, 'S1', 10, 1, 'PCS'), ('SO1', 3, 'S1', 2, 12, 'BOX');
INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, NamaCust) VALUES ('JT', 'W5', '2025-03-02', 'Cici');
INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, Jml, Konv, NOPO, ItemPO, HargaAvg) VALUES
  ('JT', 'W5', 1, 'S1', 4, 1, 'SO1', 1, 5), ('JT', 'W5', 2, 'S1', 10, 1, 'SO1', 2, 5), ('JT', 'W5', 3, 'H1', 1, 1, NULL, NULL, 5);
)"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // The base set-up runs first, then today becomes 25 March 2025. The stock card's Update
        // compares its end date with today, so with the real clock the result would depend on the
        // day of the run.
        setToday(QDate(2025, 3, 25));
    }

    // Runs the statement built for the filter directly on the branch, without a window, and
    // returns each row as Keterangan|KodeGD|DK|Debet|Kredit. The rows are not sorted here, so a
    // comparison also checks the order the statement gives them.
    QStringList ledgerCard(const LedgerCardFilter &f)
    {
        const output::ReportConditions s = ledgerCardStatement(f);
        db::Query q(*branch);
        q.setSql(s.sql);
        s.bindTo(q);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << QStringList{q.field(u"Keterangan"_s).asString(), q.field(u"KodeGD"_s).asString(),
                               q.field(u"DK"_s).asString(), q.field(u"Debet"_s).asCurrency().toSql(),
                               q.field(u"Kredit"_s).asCurrency().toSql()}
                       .join(u'|');
        return out;
    }
};

TEST_F(StockReportsTest, TheLedgerCardsOpeningRow)
{
    // An empty gudang means no warehouse filter, and a null QDate means that end of the period is
    // open.
    struct Case {
        const char *name;
        QString gudang;
        QDate from, to;
        QStringList rows;
    };
    // The opening row nets what lies before the start: 3 in less 8 out is -5, shown as a positive
    // 5 on the Kredit side with no warehouse. Limited to GD only the 3 in count, so it is 3 on the
    // Debet side. In the third case the February row is listed despite an end of 5 January. In the
    // last case both dates apply and the end day itself is included, so the sale of 6 January
    // drops out.
    const Case cases[] = {
        {"3 in and 8 out before the start: an opening of 5 on the Kredit side", {}, QDate(2025, 2, 1), {},
         {u"SALDO AWAL||Kredit|0|5"_s, u"Supp|GD|Debet|1|0"_s}},
        {"one warehouse: its own opening", u"GD"_s, QDate(2025, 2, 1), {},
         {u"SALDO AWAL|GD|Debet|3|0"_s, u"Supp|GD|Debet|1|0"_s}},
        {"an end date alone sets no condition and builds no opening", {}, {}, QDate(2025, 1, 5),
         {u"Supp|GD|Debet|3|0"_s, u"Budi|GD01|Kredit|0|8"_s, u"Supp|GD|Debet|1|0"_s}},
        {"nothing before the start: no opening", {}, QDate(2024, 1, 1), QDate(2025, 1, 5),
         {u"Supp|GD|Debet|3|0"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ledgerCard({u"L1"_s, c.gudang, c.from, c.to}), c.rows) << c.name;
}

TEST_F(StockReportsTest, TheLedgerCardWindowKeepsItsBalance)
{
    // The first click has no item code and must stop with the message. The later one shows two
    // rows, the opening and the February purchase.
    auto &f = open<TFPrintKartuStockBaru>();
    f.btnDisplayClick();
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Barang harus diisi"_s});

    f.dbKodeBrg->setText(u"L1"_s);
    f.dtAwal->setValue(QDate(2025, 2, 1));
    f.btnDisplayClick();
    ASSERT_EQ(f.dmdData.recordCount(), 2);
    f.dmdData.first();
    // The running balance carries the sign that the opening row expresses through its side: 5 on
    // Kredit is -5, and the purchase of 1 brings the closing balance to -4.
    EXPECT_EQ(f.dmdData.field(u"Saldo"_s).asCurrency().toSql(), u"-5"_s);
    EXPECT_EQ(f.dmdData.field(u"NoBukti"_s).asString(), u"-"_s);
    EXPECT_EQ(f.closingBalance().toSql(), u"-4"_s);

    // Update with a card that ends before today: nothing is written.
    branch->exec(u"INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES ('L1', 'GD', 99)"_s);
    // The filters now change without a new display. The card on screen was for all warehouses and
    // closed at -4, while the 4 expected below is GD's own 3 + 1, so the update has to work from
    // the current filters.
    f.dbKodeGd->setEditText(u"GD"_s);
    f.dtAkhir->setValue(QDate(2025, 2, 28));
    f.btnUpdatePosisiClick();
    EXPECT_EQ(value(u"SELECT StockAkhir + 0 FROM tm_stockbrg WHERE KodeBrg = 'L1' AND KodeGd = 'GD'"_s), u"99"_s);
    // With no end date the card runs up to today and its closing balance may replace the stored
    // stock. A balance that ends on 28 February would overwrite the current stock with an old one.
    f.dtAkhir->clear();
    f.btnUpdatePosisiClick();
    EXPECT_EQ(value(u"SELECT StockAkhir + 0 FROM tm_stockbrg WHERE KodeBrg = 'L1' AND KodeGd = 'GD'"_s), u"4"_s);
    EXPECT_EQ(messageTexts().last(), u"Update Stock Selesai"_s);
}

// updateHpp chooses what to write from the text before the dash and finds the document by the text
// after it: JT-W5 is the sale W5. The wholesale sale has a line to correct as well as the item, a
// purchase just the item, and a KR document neither.
TEST_F(StockReportsTest, UpdateHppByTheLastDocumentsPrefix)
{
    struct Case {
        const char *name;
        QString noBukti;
        HppUpdate result;
        QString hargaAvg;     // tm_barang.HargaAvg of H1 afterwards
        QString lineHargaAvg; // tr_jual_d.HargaAvg of W5's H1 line afterwards
    };
    const Case cases[] = {
        {"a purchase: the item's cost", u"BT-B9"_s, HppUpdate::Done, u"1234.5"_s, u"5"_s},
        {"a wholesale sale: the sale line's cost too", u"JT-W5"_s, HppUpdate::Done, u"1234.5"_s, u"1234.5"_s},
        {"a correction: nothing", u"KR-K1"_s, HppUpdate::NotApplicable, u"0"_s, u"5"_s},
    };
    for (const Case &c : cases) {
        // Both costs go back to 0 and 5 before each case, so a value left by the previous case
        // cannot pass for a result of this one. The 5 also shows when the sale line was left
        // alone.
        branch->exec(u"UPDATE tm_barang SET HargaAvg = 0 WHERE KodeBrg = 'H1';"
                     u"UPDATE tr_jual_d SET HargaAvg = 5 WHERE NoJual = 'W5'"_s);
        EXPECT_EQ(updateHpp(*branch, u"H1"_s, c.noBukti, db::Currency::fromDouble(1234.5)), c.result) << c.name;
        EXPECT_EQ(value(u"SELECT HargaAvg + 0 FROM tm_barang WHERE KodeBrg = 'H1'"_s), c.hargaAvg) << c.name;
        EXPECT_EQ(value(u"SELECT HargaAvg + 0 FROM tr_jual_d WHERE NoJual = 'W5' AND KodeBrg = 'H1'"_s),
                  c.lineHargaAvg)
            << c.name;
    }

    // A journal that cannot be rebuilt (posted) rolls the whole update back.
    branch->exec(u"UPDATE tm_barang SET HargaAvg = 0 WHERE KodeBrg = 'H1';"
                 u"UPDATE tr_jual_d SET HargaAvg = 5 WHERE NoJual = 'W5';"
                 u"UPDATE tm_setupall SET NilaiChar = 'Y' WHERE Groups = 'AutoJurnal' AND SubGroups = 'Aktif';"
                 u"INSERT INTO tjurnal_m (No_bukti, Tanggal, Sandi_Trans_Id, Nobukti_Rtl, Pst, Jns_jurnal) VALUES"
                 u" ('JKX', '2025-03-02', 'JT', 'W5', 1, 'JK')"_s);
    // The item and the sale line are written in the same call as the journal, so the error must
    // undo all of it. If the costs stayed, they would no longer agree with the posted journal of
    // W5.
    EXPECT_THROW(updateHpp(*branch, u"H1"_s, u"JT-W5"_s, db::Currency::fromDouble(1234.5)), db::Error);
    EXPECT_EQ(value(u"SELECT HargaAvg + 0 FROM tm_barang WHERE KodeBrg = 'H1'"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT HargaAvg + 0 FROM tr_jual_d WHERE NoJual = 'W5' AND KodeBrg = 'H1'"_s), u"5"_s);
}

// On the demo branch, whose invoice DEMOJT0181 sells 10 dozen books (factor
// 12) and 2.5 boxes of pens: "Update HPP" with the books' cost of 3,000 a
// piece gives the line 36,000 a dozen, and the invoice's journal books the
// cost of goods of both lines from their own units.
TEST(UpdateHppDemo, ALineInALargerUnitTakesTheCostTimesItsFactor)
{
    // The demo data goes into a scratch database of its own, apart from the seeded branch of the
    // fixture above.
    const QString database = testsupport::createScratchDatabase(u"invhppdemo"_s);
    const testsupport::ScriptRun run = testsupport::loadDemo(database);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    db::Connection demo(testsupport::paramsFor(database));
    const auto scalar = [&demo](const QString &sql) { return testsupport::scalar(demo, sql); };

    // The cost passed in is per piece, and the line stores it per line unit: 3,000 x 12 = 36,000.
    EXPECT_EQ(updateHpp(demo, u"ATK-001"_s, u"JT-DEMOJT0181"_s, db::Currency::fromInteger(3000)), HppUpdate::Done);
    // The casts to DOUBLE drop the trailing zeros of decimal columns, so the text reads 12 and
    // 36000. ATK-002 is in the list to show that the other line of the invoice keeps its own cost
    // of 24,000.
    EXPECT_EQ(scalar(u"SELECT GROUP_CONCAT(CONCAT_WS(' ', KodeBrg, CAST(Konv AS DOUBLE), CAST(HargaAvg AS DOUBLE)) ORDER BY ItemJual)"
                     u" FROM tr_jual_d WHERE NoJual = 'DEMOJT0181'"_s),
              u"ATK-001 12 36000,ATK-002 12 24000"_s);
    // The item master holds the cost per base unit, so it gets 3,000 and not the line's 36,000.
    EXPECT_EQ(scalar(u"SELECT HargaAvg + 0 FROM tm_barang WHERE KodeBrg = 'ATK-001'"_s), u"3000"_s);
    // 10 x 36,000 + 2.5 x 24,000 on the cost-of-goods account.
    EXPECT_EQ(scalar(u"SELECT SUM(d.Debet) + 0 FROM tjurnal_m m"
                     u" JOIN tjurnal_d d ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti"
                     u" AND d.Tanggal = m.Tgl_validasi"
                     u" WHERE m.Sandi_Trans_Id = 'JT' AND m.Nobukti_Rtl = 'DEMOJT0181' AND d.Kode_perk ="
                     u" (SELECT NilaiChar FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups = 'Hpp')"_s),
              u"420000"_s);
}

TEST_F(StockReportsTest, TheAverageCostCardAndItsUpdate)
{
    auto &f = open<TFPrintKartuStockHargaAVG>();
    f.btnDisplayClick();
    EXPECT_EQ(messageTexts(), QStringList{u"KodeBrg tidak boleh kosong!"_s});

    f.dbKodeBrg->setText(u"H1"_s);
    // No display succeeded before this click, so the button has to load the card itself. H1 has a
    // single purchase at 1234.5, which makes that the average cost, and the row's NoBukti BT-B9
    // carries the prefix updateHpp decides by.
    f.XPButton1Click();
    ASSERT_EQ(f.QKartu.recordCount(), 1);
    EXPECT_EQ(f.QKartu.field(u"NoBukti"_s).asString(), u"BT-B9"_s);
    EXPECT_EQ(messageTexts().last(), u"Proses Update HPP sukses"_s);
    EXPECT_EQ(value(u"SELECT HargaAvg + 0 FROM tm_barang WHERE KodeBrg = 'H1'"_s), u"1234.5"_s);
}

TEST_F(StockReportsTest, TheSalesOrderCardListsOpenLinesInTheirOwnUnit)
{
    auto &f = open<TFPrintKartuSO>();
    f.btnDisplayClick();
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Barang harus diisi"_s});

    f.dbKodeBrg->setText(u"S1"_s);
    f.btnDisplayClick();
    QStringList rows;
    for (f.QKartu.first(); !f.QKartu.eof(); f.QKartu.next())
        rows << f.QKartu.field(u"NoPO"_s).asString() + u'|' + f.QKartu.field(u"NamaCust"_s).asString() + u'|'
                    + f.QKartu.field(u"SisaPO"_s).asCurrency().toSql();
    // Sorted so that the test does not depend on the order in which the card lists the lines.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{u"SO1|Cici|2"_s, u"SO1|Cici|6"_s}));
    // The footer adds the remainders as they stand, 6 pieces and 2 boxes, without converting them,
    // and writes the sum with a decimal comma.
    EXPECT_EQ(f.GridData->footerText(u"SisaPO"_s), u"8,00"_s);

    // The quotes must be taken as part of the item code. No item has that code, so the list is
    // empty, and the footer has to follow it down to zero instead of keeping the earlier 8,00.
    f.dbKodeBrg->setText(u"S2' OR '1'='1"_s);
    f.btnDisplayClick();
    EXPECT_EQ(f.QKartu.recordCount(), 0);
    EXPECT_EQ(f.GridData->footerText(u"SisaPO"_s), u"0,00"_s);
}

TEST_F(StockReportsTest, TheDrillDownWindowsOpenDisplayedWithTheirFiltersFixed)
{
    // The answer must be set before showFor, which opens the dialog that the function then checks.
    // Returning Rejected closes the dialog and lets the test go on to the next window.
    answerDialog([](QDialog &d) {
        auto &f = static_cast<ui::MdiFormDialog &>(d).form<TFPrintKartuSO>();
        EXPECT_FALSE(f.dbKodeBrg->isEnabled());
        EXPECT_EQ(f.QKartu.recordCount(), 2);
        return int(QDialog::Rejected);
    });
    TFPrintKartuSO::showFor(nullptr, u"S1"_s);

    answerDialog([](QDialog &d) {
        auto &f = static_cast<ui::MdiFormDialog &>(d).form<TFPrintKartuStock>();
        // S1 has no ledger rows in the seed data, so a record count could not show that the card
        // was loaded; isDisplayed tells it instead.
        EXPECT_TRUE(f.isDisplayed());
        EXPECT_FALSE(f.dbKodeBrg->isEnabled());
        EXPECT_FALSE(f.dbKodeGd->isEnabled());
        EXPECT_EQ(f.dbKodeGd->currentText(), u"GD01"_s);
        EXPECT_FALSE(f.dtAwal->value().isValid());
        return int(QDialog::Rejected);
    });
    TFPrintKartuStock::showFor(nullptr, u"S1"_s, u"GD01"_s);

    // This window is opened with an item alone, yet its warehouse box is locked too. The one
    // record is H1's purchase.
    answerDialog([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Laporan Kartu Stock HargaAVG"_s);
        auto &f = static_cast<ui::MdiFormDialog &>(d).form<TFPrintKartuStockHargaAVG>();
        EXPECT_FALSE(f.dbKodeBrg->isEnabled());
        EXPECT_FALSE(f.dbKodeGd->isEnabled());
        EXPECT_EQ(f.QKartu.recordCount(), 1);
        return int(QDialog::Rejected);
    });
    TFPrintKartuStockHargaAVG::showFor(nullptr, u"H1"_s);
}

// Adds the reader for the stock position's list to the fixture, which keeps the same seed rows and
// fixed date.
class PositionTest : public StockReportsTest {
protected:
    // Returns the rows as code=stock in list order. It walks QLap itself, so the cursor ends
    // behind the last row and a caller that needs a certain row has to locate it afterwards.
    QStringList listed(TFPrintPosisiStock &f)
    {
        QStringList out;
        for (f.QLap.first(); !f.QLap.eof(); f.QLap.next())
            out << f.QLap.field(u"KodeBrg"_s).asString() + u'=' + f.QLap.field(u"stockakhir"_s).asCurrency().toSql();
        return out;
    }
};

// recountBatches returns the SQL texts of one recount: the first creates the temporary table, the
// last calls the procedure with the warehouse pattern, and those between insert at most 1000 items
// each. 2500 items thus need three inserts, of 1000, 1000 and 500.
TEST_F(PositionTest, TheRecountListsItsItemsAndRecountsThemAtOnce)
{
    struct Case {
        int items;
        std::vector<int> codes; // per text that lists items
    };
    const Case cases[] = {{2500, {1000, 1000, 500}}, {1000, {1000}}, {1, {1}}, {0, {}}};
    for (const Case &c : cases) {
        QStringList items;
        // The codes contain a quote so that the test can see it escaped. The unescaped form 'B'0'
        // would end the string early and break the statement.
        for (int i = 0; i < c.items; ++i)
            items << u"B'%1"_s.arg(i);
        const QStringList texts = recountBatches(*branch, items, u"GD%"_s);
        std::vector<int> codes;
        // Skips the first and last text, leaving the inserts. Counting the opening of each value,
        // up to the B before the quote, works however the quote itself is escaped.
        for (const QString &text : texts.mid(1, texts.size() - 2)) {
            codes.push_back(int(text.count(u"('B"_s)));
            EXPECT_FALSE(text.contains(u"'B'0'"_s));
        }
        EXPECT_EQ(codes, c.codes) << c.items;
        if (c.items > 0) {
            EXPECT_TRUE(texts.first().startsWith(u"CREATE TEMPORARY TABLE IF NOT EXISTS tmp_hitung_posisi"_s));
            EXPECT_EQ(texts.last(), u"CALL HitungPosisiStockDaftar('GD%');"_s);
        } else {
            // With no items there must be no text at all, not even the call of the procedure.
            EXPECT_TRUE(texts.isEmpty());
        }
    }
}

TEST_F(PositionTest, TheStockChoicesAndTheRecount)
{
    auto &f = open<TFPrintPosisiStock>();
    // The recount sets the stock rows from the ledger: give S1 and S2 ledger rows as their stock rows.
    branch->exec(u"INSERT INTO tr_kartustock_new (KodeBrg, KodeGD, Tanggal, TanggalEntry, Tipe, KodeMutasi, TransID,"
                 u" NoTrans, NoItemTrans, Keterangan, DK, Debet, Kredit, Sumber) VALUES"
                 u" ('S1', 'GD', '2025-01-01', NOW(), 'SaldoAwal', 'AX', 'SA', 'S1', 0, '', 'Debet', 8, 0, 'tb_saldoawal'),"
                 u" ('S2', 'GD', '2025-01-01', NOW(), 'SaldoAwal', 'AX', 'SA', 'S2', 0, '', 'Debet', 6, 0, 'tb_saldoawal'),"
                 u" ('S2', 'GD01', '2025-01-01', NOW(), 'SaldoAwal', 'AX', 'SA', 'S2x', 0, '', 'Debet', 4, 0, 'tb_saldoawal')"_s);
    // The warehouse is required: without it the click stops at the message, before a recount or a
    // query, and the list stays closed.
    f.dbKodeGd->clear();
    f.btnDisplayClick();
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Gudang Wajib Diisi* ..!"_s});
    EXPECT_FALSE(f.QLap.isActive());

    struct Case {
        QString gudang;
        QString choice;
        bool aktif;
        QStringList rows;
    };
    // The cases run in this order on the same rows, so a recount affects the cases after it. The
    // choice first picks items by their stored stock, and is applied again after the recount. That
    // is why H1 and L1, with ledger stock but no stock row, are missing from the first case. GD%
    // is a pattern that covers GD and GD01, so S2 shows 6 + 4 = 10.
    const Case cases[] = {
        {u"GD"_s, u"Stock > 0"_s, true, {u"S1=8"_s, u"S2=6"_s}},
        {u"GD%"_s, u"Stock > 0"_s, true, {u"S1=8"_s, u"S2=10"_s}},
        // H1 had no stock row, its ledger gives it 2 at the recount
        {u"GD"_s, u"Stock = 0"_s, true, {u"Z1=0"_s}},
        {u"GD"_s, u"Stock Diawah Min"_s, true, {u"S1=8"_s}},
        {u"GD%"_s, u"Stock Diatas Max"_s, true, {u"S2=10"_s}},
        {u"GD"_s, u"Stock <= 0"_s, true, {u"Z1=0"_s}},
        {u"GD"_s, u"Semua"_s, false, {u"X1=0"_s}},
        {u"GD' OR '1'='1"_s, u"Semua"_s, true, {u"H1=0"_s, u"L1=0"_s, u"S1=0"_s, u"S2=0"_s, u"Z1=0"_s}},
    };
    // Each display recounts the listed items first: X1 has no ledger rows, so 0.
    for (const Case &c : cases) {
        // The last gudang matches no warehouse, quotes included. The active inventory items are
        // still listed, each with a stock of 0.
        f.dbKodeGd->setText(c.gudang);
        f.cbStock->setCurrentText(c.choice);
        f.cbAktif->setChecked(c.aktif);
        f.btnDisplayClick();
        EXPECT_EQ(listed(f), c.rows) << c.gudang.toStdString() << " " << c.choice.toStdString();
    }
    // The session's list of items is a heap table: every display empties it again.
    EXPECT_TRUE(testsupport::tableDefinition(app::Dmodul->dbMydac, u"tmp_hitung_posisi"_s).contains(u"ENGINE=MEMORY"_s));
}

// F10 or a click on "Keluar" while the display recounts reaches no window:
// the list shows, the form stays open and takes input again.
TEST_F(PositionTest, AKeyOrClickWhileTheRecountRunsReachesNoWindow)
{
    // input() puts the key or click in the queue and F3 then starts the display, so the event is
    // waiting while the recount runs.
    auto &f = open<TFPrintPosisiStock>();
    for (const auto &[name, input] : queuedCloses()) {
        f.dbKodeGd->setText(u"GD"_s);
        f.cbStock->setCurrentText(u"Semua"_s);
        focus(u"dbKodeGd"_s);
        input();
        press(Qt::Key_F3);
        // Compares the open form with f before touching it again. Had the queued event closed the
        // form, f would refer to a destroyed object, hence the ASSERT.
        ASSERT_EQ(host().find<TFPrintPosisiStock>(), &f) << name;
        EXPECT_FALSE(listed(f).isEmpty()) << name;
        EXPECT_TRUE(f.isEnabled() && f.btnDisplay->isEnabled()) << name;
    }
}

TEST_F(PositionTest, HitungJmlSOCountsOpenOrdersInBaseUnits)
{
    // Set before the form opens. The count of open orders goes to this warehouse's stock row,
    // where it replaces the seeded StockPO of 2.
    fields().KodeGD = u"GD"_s;
    auto &f = open<TFPrintPosisiStock>();
    f.btnCekStockPOClick();
    EXPECT_EQ(messageTexts(), QStringList{u"Hitung Jumlah SO Selesai !!"_s});
    // 6 pieces still open, and 2 boxes of 12: 30 pieces; the card lists 6 and 2 in their own units.
    EXPECT_EQ(value(u"SELECT StockPO + 0 FROM tm_stockbrg WHERE KodeBrg = 'S1' AND KodeGd = 'GD'"_s), u"30"_s);
    f.dbKodeGd->setText(u"GD"_s);
    f.dbKodeBrg->setText(u"S1"_s);
    f.cbStock->setCurrentText(u"Semua"_s);
    f.btnDisplayClick();
    ASSERT_EQ(f.QLap.recordCount(), 1);
    // The recount leaves no stock without ledger rows; the orders stay.
    EXPECT_EQ(f.QLap.field(u"StockPO"_s).asCurrency().toSql(), u"30"_s);
    // This test adds no ledger rows for S1, so the recount brings its stock of 8 down to 0. What
    // remains after the orders is 0 - 30 = -30.
    EXPECT_EQ(f.QLap.field(u"StockMinPO"_s).asCurrency().toSql(), u"-30"_s);
}

TEST_F(PositionTest, AFailedRecountSaysWhyAndKeepsTheList)
{
    // The recount refuses an item code that is a pattern.
    branch->exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, JenisBrg, Aktif) VALUES ('P%1', 'Pola', 'Inventory', 'Y');"
                 u"INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES ('P%1', 'GD', 3)"_s);
    // P%1 has a stock row of 3, so the display picks it for the recount and the recount fails. The
    // message has to name the code, and the window must stay usable: list open, grid still
    // attached to it, button enabled.
    auto &f = open<TFPrintPosisiStock>();
    f.dbKodeGd->setText(u"GD"_s);
    f.btnDisplayClick();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messageTexts().front().contains(u"P%1"_s)) << messageTexts().front().toStdString();
    EXPECT_TRUE(f.QLap.isActive());
    EXPECT_GE(f.QLap.recordCount(), 1);
    EXPECT_EQ(f.GridLap->dataset(), &f.QLap);
    EXPECT_TRUE(f.btnDisplay->isEnabled());
}

TEST_F(PositionTest, DrillDownsOpenTheCardsOfTheRow)
{
    auto &f = open<TFPrintPosisiStock>();
    QStringList opened;
    // Replacing the two hooks records the calls instead of opening modal card windows, which would
    // wait for an answer.
    f.openStockCard = [&](const QString &b, const QString &g) { opened << u"kartu "_s + b + u' ' + g; };
    f.openSalesOrderCard = [&](const QString &b) { opened << u"so "_s + b; };
    f.dbKodeGd->setText(u"GD"_s);
    f.cbStock->setCurrentText(u"Semua"_s);
    f.btnDisplayClick();
    // The drill-down takes the item from the row the cursor is on. The column then decides the
    // card: StockPO opens the sales orders by item, NamaBrg the stock card by item and warehouse.
    ASSERT_TRUE(f.QLap.locate(u"KodeBrg"_s, u"S1"_s));
    f.GridLapDblClick(u"StockPO"_s);
    f.GridLapDblClick(u"NamaBrg"_s);
    EXPECT_EQ(opened, (QStringList{u"so S1"_s, u"kartu S1 GD"_s}));
}

TEST_F(PositionTest, TheValuePrintsRightClickExportsTheListsNineteenColumns)
{
    auto &f = open<TFPrintPosisiStock>();
    f.dbKodeGd->setText(u"GD"_s);
    f.cbStock->setCurrentText(u"Semua"_s);
    f.btnDisplayClick();
    // Taken before the export, as the sheet is compared with what the list showed.
    const QStringList rows = listed(f);
    ASSERT_FALSE(rows.isEmpty());
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2), f.btnNilai->mapToGlobal(QPoint(2, 2)));
    // sendEvent delivers the right click at once, so the export is finished and its file recorded
    // when the next line runs.
    QApplication::sendEvent(f.btnNilai, &rightClick);
    ASSERT_EQ(openedFiles().size(), 1) << messageTexts().join(u'|').toStdString();
    const xlsx::SheetData sheet = xlsx::Reader(openedFiles().first()).sheet(0);
    QFile::remove(openedFiles().first());
    QStringList header;
    for (int c = 0; c < sheet.columnCount; ++c)
        header << sheet.cell(0, c).value.toString();
    // The header cells joined with # must equal the field list, ignoring case, which checks the
    // names, their number and their order in one comparison.
    EXPECT_EQ(header.join(u'#').toLower(), kPositionExcelFields.toLower());
    ASSERT_EQ(sheet.rowCount, rows.size() + 1);
    // The stock column is looked up by name in the field list, so the row check below keeps
    // working if columns are moved. The code is expected in the first column and the sheet rows in
    // list order, one below the header.
    const int stock = int(kPositionExcelFields.split(u'#').indexOf(u"StockAkhir"_s));
    for (int r = 0; r < rows.size(); ++r)
        EXPECT_EQ(sheet.cell(r + 1, 0).value.toString() + u'=' + QString::number(sheet.cell(r + 1, stock).number), rows[r]);
}

TEST_F(PositionTest, TheCsvFileOfANonSuperUserHasNoCost)
{
    // Set before the window opens. A user who is not a super user must not get the cost column in
    // the file.
    dm().SuperUser = u"N"_s;
    auto &f = open<TFPrintPosisiStock>();
    f.dbKodeGd->setText(u"GD"_s);
    f.cbStock->setCurrentText(u"Semua"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"posisi.csv"_s);
    chooseSaveFile(path);
    // No display came before this click, so the transfer has to fetch the rows itself.
    f.btnTransferExcelClick();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file ends its lines with CR LF. Skipping empty parts drops the piece after the last line
    // end, which would otherwise count as a line without columns.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    // At least three lines: the separator hint, the header and one data row. With fewer, the loop
    // over the rows would check nothing and still pass.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], u"sep=#"_s);
    EXPECT_FALSE(lines[1].contains(u"hargaavg"_s, Qt::CaseInsensitive));
    const int columns = int(lines[1].split(u'#').size());
    for (const QString &line : lines.mid(2))
        EXPECT_EQ(int(line.split(u'#').size()), columns) << line.toStdString();

    // A cancelled choice writes nothing.
    QFile::remove(path);
    chooseSaveFile(QString());
    f.btnTransferExcelClick();
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
