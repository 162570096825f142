// The office-inventory report statements against the server, over
// documents saved through their save: the stock card with its opening
// row, the stock position's stock choice, the received and issued sums,
// the "Group 1" splits and the spare parts' net stock.

#include "assets/InventarisReports.h"
#include "assets/InventarisStore.h"

#include "AssetsFixture.h"
#include "support/AssetDocuments.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace assets;

namespace {

class InventarisReportsTest : public assetstest::AssetsTest {
protected:
    InventarisReportsTest() : AssetsTest(u"invreports"_s) {}

    // A document of the lines "item qty price [serial [giver]]" saved on `date`,
    // entered at `entered` (the server's clock for the entry time).
    QString save(const QString &mode, const QDate &date, std::vector<QStringList> lines, const QString &entered = {})
    {
        if (!entered.isEmpty())
            conn().exec(u"SET timestamp = UNIX_TIMESTAMP('"_s + entered + u"')"_s);
        InventarisHeader h;
        h.TglTransaksi = date;
        h.Divisi = u"WUJ"_s;
        h.TipeBarang = u"SPAREPART"_s;
        std::vector<InventarisLine> ls;
        for (const QStringList &l : lines) {
            InventarisLine line;
            line.KodeBrg = l.value(0);
            line.Kelompok = l.value(0) == u"SP02" ? u"PERALATAN"_s : u"SPAREPART"_s;
            line.Jml = l.value(1).toDouble();
            line.Harga = l.value(2).toDouble();
            line.NomorSurat = l.value(3);
            line.PenanggungJawab = l.value(4);
            ls.push_back(line);
        }
        const QString number = testsupport::savedInventaris(conn(), h, ls, mode);
        conn().exec(u"SET timestamp = DEFAULT"_s);
        return number;
    }

    // SP01: receipts of 5 and 3 early in March, an issue of 2 on the 14th;
    // SP02: a receipt of 1 and its issue (nothing left).
    void history()
    {
        save(kMasuk, {2025, 3, 1}, {{u"SP01"_s, u"5"_s, u"100"_s}}, u"2025-03-01 08:00:00"_s);
        save(kMasuk, {2025, 3, 5}, {{u"SP01"_s, u"3"_s, u"120"_s}}, u"2025-03-05 08:00:00"_s);
        save(kMasuk, {2025, 3, 14}, {{u"SP02"_s, u"1"_s, u"50"_s, u"SN-1"_s, u"Andi"_s}}, u"2025-03-14 08:00:00"_s);
        save(kKeluar, {2025, 3, 14}, {{u"SP01"_s, u"2"_s, u"0"_s}}, u"2025-03-14 09:00:00"_s);
        save(kKeluar, {2025, 3, 14}, {{u"SP02"_s, u"1"_s, u"0"_s, u"SN-1"_s}}, u"2025-03-14 10:00:00"_s);
    }
};

TEST_F(InventarisReportsTest, TheStockCardOpensWithTheBalanceBeforeItsStart)
{
    history();
    const QStringList columns{u"Kode"_s, u"Debet"_s, u"Kredit"_s, u"Saldo"_s};
    const struct {
        const char *item;
        QDate from, to;
        QStringList card;
    } cases[] = {
        {"SP01", {2025, 3, 10}, {2025, 3, 31}, {u"SALDO AWAL   8"_s, u"Transaksi Inventaris Keluar 0 2 6"_s}},
        {"SP01", {2025, 2, 1}, {2025, 3, 31},
         {u"Transaksi Inventaris Masuk 5 0 5"_s, u"Transaksi Inventaris Masuk 3 0 8"_s,
          u"Transaksi Inventaris Keluar 0 2 6"_s}},
        // the same day: in the order entered (the number sorts before the receipt's)
        {"SP02", {2025, 3, 14}, {2025, 3, 14},
         {u"Transaksi Inventaris Masuk 1 0 1"_s, u"Transaksi Inventaris Keluar 0 1 0"_s}},
        {"SP01", {2025, 4, 1}, {2025, 4, 30}, {u"SALDO AWAL   6"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(statementRows(kartuStatement({QString::fromLatin1(c.item).toLower(), {}, c.from, c.to}), columns), c.card);
    }
    EXPECT_EQ(kartuPeriode({2025, 3, 1}, {2025, 3, 31}), u"01 Maret 2025 s/d 31 Maret 2025"_s);
    // another division: nothing
    EXPECT_TRUE(statementRows(kartuStatement({u"SP01"_s, u"Q7V"_s, {2025, 3, 10}, {2025, 3, 31}}), columns).isEmpty());
}

// The card's rows take their division, type and item number from their own
// line and header: two lines of one document stay two rows, and the opening
// row shows the chosen division.
TEST_F(InventarisReportsTest, TheStockCardRowsKeepTheirOwnLineAndHeader)
{
    history();
    save(kMasuk, {2025, 3, 20}, {{u"SP01"_s, u"4"_s, u"100"_s}, {u"SP01"_s, u"1"_s, u"90"_s}}, u"2025-03-20 08:00:00"_s);
    const QStringList columns{u"Urut"_s, u"Divisi"_s, u"NoItem"_s, u"Kode"_s, u"Saldo"_s};
    EXPECT_EQ(statementRows(kartuStatement({u"SP01"_s, u"WUJ"_s, {2025, 3, 10}, {2025, 3, 31}}), columns),
              (QStringList{u"1 WUJ 0 SALDO AWAL 8"_s, u"2 WUJ 1 Transaksi Inventaris Keluar 6"_s,
                           u"2 WUJ 1 Transaksi Inventaris Masuk 10"_s, u"2 WUJ 2 Transaksi Inventaris Masuk 11"_s}));
}

TEST_F(InventarisReportsTest, TheStockPositionKeepsRowsByItsStockChoice)
{
    history();
    const QStringList columns{u"Divisi"_s, u"KodeBrg"_s, u"Stock"_s, u"Nilai"_s};
    const struct {
        StockChoice choice;
        QStringList rows;
    } cases[] = {
        {StockChoice::Positive, {u"SEMUA SP01 6 660"_s}},
        {StockChoice::Zero, {u"SEMUA SP02 0 0"_s}},
        {StockChoice::ZeroOrBelow, {u"SEMUA SP02 0 0"_s}},
        {StockChoice::Negative, {}},
        {StockChoice::All, {u"SEMUA SP01 6 660"_s, u"SEMUA SP02 0 0"_s}},
    };
    for (const auto &c : cases) {
        PosisiFilter f;
        f.stock = c.choice;
        EXPECT_EQ(statementRows(posisiStatement(f), columns), c.rows) << int(c.choice);
    }
    PosisiFilter grouped;
    grouped.groupDivisi = true;
    grouped.KodeBrg = u"sp01"_s;
    EXPECT_EQ(statementRows(posisiStatement(grouped), columns), QStringList{u"WUJ SP01 6 660"_s});
    grouped.Lokasi = u"Gudang' OR '1'='1"_s;   // bound, matches nothing
    EXPECT_TRUE(statementRows(posisiStatement(grouped), columns).isEmpty());
}

TEST_F(InventarisReportsTest, ReceivedAndIssuedSumsWithAktifOnAndOff)
{
    history();
    InventarisFilter f;
    f.TglStart = {2025, 3, 1};
    f.TglEnd = {2025, 3, 31};
    const QStringList columns{u"TipeTransaksi"_s, u"KodeBrg"_s, u"Stock"_s, u"Nilai"_s};
    EXPECT_EQ(statementRows(receivedStatement(f), columns),
              (QStringList{u"Masuk SP01 5 500"_s, u"Masuk SP01 3 360"_s, u"Masuk SP02 1 50"_s}));
    EXPECT_EQ(statementRows(issuedStatement(f), columns), (QStringList{u"Keluar SP01 2 200"_s, u"Keluar SP02 1 50"_s}));
    f.aktif = false;
    EXPECT_EQ(statementRows(receivedStatement(f), columns).size(), 5);   // the issues too, each at 0
    EXPECT_TRUE(statementRows(receivedStatement(f), columns).contains(u"Keluar SP01 0 0"_s));
    f.aktif = true;
    f.TglStart = {2025, 3, 10};
    EXPECT_EQ(statementRows(receivedStatement(f), columns), QStringList{u"Masuk SP02 1 50"_s});
    f.Pemberi = u"Andi%"_s;   // compared as typed
    EXPECT_TRUE(statementRows(receivedStatement(f), columns).isEmpty());
}

TEST_F(InventarisReportsTest, GroupOneSplitsADocumentsItemRow)
{
    save(kMasuk, {2025, 3, 3},
         {{u"SP01"_s, u"1"_s, u"10"_s, u"SN-A"_s, u"Andi"_s}, {u"SP01"_s, u"1"_s, u"10"_s, u"SN-B"_s, u"Budi"_s},
          {u"SP01"_s, u"1"_s, u"10"_s, u"SN-C"_s, u"Budi"_s}});
    InventarisFilter f;
    f.TglStart = {2025, 3, 1};
    f.TglEnd = {2025, 3, 31};
    const struct {
        const char *group1;
        QStringList rows;
    } cases[] = {
        {"", {u"SP01 3"_s}},
        {"NomorSurat", {u"SP01 1"_s, u"SP01 1"_s, u"SP01 1"_s}},
        {"Pemberi", {u"SP01 1"_s, u"SP01 2"_s}},
        {"Penerima", {u"SP01 3"_s}},
        {"NoSuchColumn", {u"SP01 3"_s}},
    };
    for (const auto &c : cases) {
        f.group1 = QString::fromLatin1(c.group1);
        QStringList got = statementRows(receivedStatement(f), {u"KodeBrg"_s, u"Stock"_s});
        got.sort();   // the split rows of one item come in no set order
        EXPECT_EQ(got, c.rows) << c.group1;
    }
}

TEST_F(InventarisReportsTest, TheSparePartNetStockHidesItemsThatCancelOut)
{
    history();
    InventarisFilter f;
    const QStringList columns{u"Divisi"_s, u"Kode"_s, u"Stock"_s, u"Nilai"_s};
    EXPECT_EQ(statementRows(sparepartStatement(f), columns), QStringList{u"WUJ SP01 6 660"_s});
    f.aktif = false;
    EXPECT_EQ(statementRows(sparepartStatement(f), columns), (QStringList{u"WUJ SP01 6 660"_s, u"WUJ SP02 0 0"_s}));
    f.detail = true;
    EXPECT_EQ(statementRows(sparepartStatement(f), {u"Kode"_s, u"NomorSurat"_s, u"Stock"_s}),
              (QStringList{u"SP01  6"_s, u"SP02 SN-1 0"_s}));
    EXPECT_EQ(statusColumns(u"surat jaminan"_s), statusColumns(u"SURAT PINJAMAN"_s));
}

} // namespace
