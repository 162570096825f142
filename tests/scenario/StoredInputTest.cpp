// What the books cannot carry is refused, whichever save sends it: the cash
// desk, the warehouse transfer, the production result, the raw-material
// issue and the journal form each meet a quantity below zero, an item the
// master lacks, a quantity no stock comes to, a date of year 9999 and a text
// longer than its column with a message, and store nothing (no document, no
// ledger or stock row, no journal). Stock going below zero where
// `JualStockMinus` allows it is still stored.

#include "inventory/PindahGudangStore.h"
#include "ledger/JournalEntry.h"
#include "pos/SaleStore.h"
#include "production/IssueStore.h"
#include "production/ResultStore.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include "support/MasterFormTest.h"
#include "support/Money.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::rp;

namespace {

// What a case changes in an otherwise sound document of one line.
struct Input {
    // Cases fill this struct with designated initializers, which C++ accepts only in the order the
    // fields are declared; moving a field means reordering the cases that name it.
    QString item = {};   // empty: the save's own item (BRG1 sold and moved out of GD, BHN1 used in GP)
    // Well inside the opening stock of 100, and 2 at 1000 gives a line total of 2000, so a case
    // that changes another field is not refused over its quantity.
    double quantity = 2;
    double price = 1000; // cost and price of the line
    // The same day SetUp puts on the clock, so an unchanged document is dated today.
    QDate date = QDate(2025, 3, 14);
    QString text = u"Catatan"_s;
};

// Fixture whose save helpers each build one sound document from an Input, send it through the real
// save, and give back the refusal text, or an empty string once stored. This common shape lets one
// table of cases drive five different saves.
class StoredInputTest : public testsupport::MasterFormTest {
protected:
    StoredInputTest() : MasterFormTest(u"storedinput"_s) {}

    void prepareBranch() override
    {
        // Old rows go before new ones come in, so leftovers cannot collide with the seed or be
        // counted later. BRG1 opens with 100 in GD and BHN1 with 100 in GP, both at cost 1000,
        // while ROTI, the product, has no opening stock. The two years crossed with six accounts
        // make twelve chart rows; a.* is matched by position, so its columns must stay in the
        // order of the insert list after Tahun.
        branch->exec(
            u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m; DELETE FROM tr_pindahgd_d; DELETE FROM tr_pindahgd_m;"
            u"DELETE FROM tr_hasilproduksi_d; DELETE FROM tr_hasilproduksi_m; DELETE FROM tr_bbKeluar_d;"
            u"DELETE FROM tr_bbKeluar_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
            u"DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg; DELETE FROM tm_barang; DELETE FROM tm_gudang;"
            u"DELETE FROM mperkiraan WHERE Tahun IN (2025, 9999); DELETE FROM mkonfigurasi;"
            u"DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'AkunGudang');"
            u"INSERT INTO mkonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 6);"
            u"INSERT INTO tm_gudang (KodeGd, NamaGd, Aktif) VALUES ('GD', 'Gudang Utama', 'Y'),"
            u" ('GP', 'Gudang Produksi', 'Y'), ('GD02', 'Gudang Toko', 'Y');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg, HargaAVGProd, JenisBrg, Aktif) VALUES"
            u" ('BRG1', 'Sabun', 'PCS', 1000, 1000, 'Inventory', 'Y'), ('BHN1', 'Tepung', 'PCS', 1000, 1000, 'Inventory', 'Y'),"
            u" ('ROTI', 'Roti', 'PCS', 0, 0, 'Inventory', 'Y');"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('BRG1', 'Sabun', 'GD', 'PCS', 1, 100, 1000), ('BHN1', 'Tepung', 'GP', 'PCS', 1, 100, 1000);"
            // The chart carried to year 9999 as well, so that only the date
            // itself stands between such a document and the books.
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK)"
            u" SELECT y.Tahun, a.* FROM (SELECT 2025 AS Tahun UNION SELECT 9999) y,"
            u" (SELECT '111001', 'Kas', 'True', 2, 'D' UNION SELECT '113001', 'Persediaan', 'True', 2, 'D'"
            u"  UNION SELECT '411001', 'Penjualan', 'True', 2, 'K' UNION SELECT '412001', 'Diskon', 'True', 2, 'D'"
            u"  UNION SELECT '421001', 'Lain', 'True', 2, 'K' UNION SELECT '511001', 'Hpp', 'True', 2, 'D') a;"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AkunGudang', 'GD', '113001'),"
            u" ('AkunGudang', 'GP', '113001'), ('AkunGudang', 'GD02', '113001'),"
            u" ('AutoJurnal', 'PersediaanBarang', '113001'), ('AutoJurnal', 'PendapatanLain', '421001')"_s);
    }

    void SetUp() override
    {
        // The base set-up runs first, so the user and the clock set below stand over whatever it
        // leaves.
        MasterFormTest::SetUp();
        dm().UserId = u"ADMIN"_s;
        dm().UserName = u"Admin"_s;
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    // The saves run on this connection, and it is the one the refusal test asks about an open
    // transaction.
    db::Connection &conn() { return dm().dbMydac; }

public:
    // The refusal a save gives, empty when it stored the document.
    template <class Result>
    static QString refusalOf(const Result &r)
    {
        // Any outcome other than Saved counts as a refusal. One that carried no message would look
        // like a stored document, which is why the tests also look at the books or the stock.
        return r.outcome == app::DocumentSaveResult::Saved ? QString() : r.message;
    }
    static QString attempt(const std::function<QString()> &save)
    {
        // A save may refuse by its result or by throwing; both end up as plain text here, so a
        // case need not know which way was taken. Other exceptions pass through and fail the test.
        try {
            return save();
        } catch (const db::Error &e) {
            return e.message();
        }
    }

    // The helpers are public because the tests take their addresses as &StoredInputTest::saveSale.
    // A TEST_F body belongs to a derived class, and C++ does not let that form a pointer to a
    // protected member through the base name.
    QString saveSale(const Input &in)
    {
        // Price and average cost are both in.price, and the line total is also the header's value,
        // cash paid and cost total. With the defaults all of these are 2000, so the sale is
        // exactly paid; a quantity of -5 makes them -5000.
        pos::SaleLine l;
        l.KodeBrg = in.item.isEmpty() ? u"BRG1"_s : in.item;
        l.KodeGd = u"GD"_s;
        l.NamaBrg = u"Tepung"_s;
        l.Harga = rp(in.price);
        l.Jml = in.quantity;
        l.Satuan = u"PCS"_s;
        l.HargaAvg = rp(in.price);
        l.Total = rp(in.price) * in.quantity;
        pos::SaleHeader h;
        h.TransRetail = u"JR"_s;
        h.TglJual = in.date;
        // The free text goes in as the customer name, so the long-text case meets the limit of
        // NamaCust and not of a remark.
        h.NamaCust = in.text;
        h.Nilai = l.Total;
        h.BayarTunai = l.Total;
        h.GtAvg = l.Total;
        pos::SaleSettings s;
        s.autojurnal = true;
        // With stock below zero allowed, a sale of 1e12 pieces cannot be turned away merely for
        // lack of stock, and the case reaches the limit on the quantity itself.
        s.stockMinus = true;
        s.userId = u"ADMIN"_s;
        s.userName = u"Admin"_s;
        // Filled by position, so the order matters. The six codes are all in the seeded chart, for
        // 2025 and for 9999.
        s.accounts = {u"511001"_s, u"111001"_s, u"412001"_s, u"113001"_s, u"411001"_s, u"421001"_s};
        return refusalOf(pos::saveSale(conn(), h, {l}, s, [](const QString &) { return true; }));
    }

    QString saveTransfer(const Input &in)
    {
        // Moves one item from GD to GD02. Money appears only on the line, as cost and selling
        // price; the header is given no total.
        inventory::PindahGudangLine l;
        l.KodeBrg = in.item.isEmpty() ? u"BRG1"_s : in.item;
        l.KodeGdAsal = u"GD"_s;
        l.KodeGdTujuan = u"GD02"_s;
        l.Jumlah = in.quantity;
        l.Satuan = u"PCS"_s;
        l.HargaAVG = rp(in.price);
        l.HargaJual = rp(in.price);
        inventory::PindahGudangHeader h;
        h.TglPindahGd = in.date;
        h.KodeGDAsal = u"GD"_s;
        h.KodeGDTujuan = u"GD02"_s;
        h.Keterangan = in.text;
        return refusalOf(inventory::savePindahGudang(conn(), h, {l}, {false, u"ADMIN"_s},
                                                     [](const QString &) { return true; }));
    }

    QString saveResult(const Input &in)
    {
        // The Input describes the material used up, not the product: item, quantity and price go
        // to this line, while the product stays ROTI.
        production::ResultLine l;
        l.KodeBrg = in.item.isEmpty() ? u"BHN1"_s : in.item;
        l.NamaBrg = u"Tepung"_s;
        l.Satuan = u"PCS"_s;
        l.KodeGd = u"GP"_s;
        l.Jml = in.quantity;
        l.Harga = rp(in.price);
        production::ProductionResult r;
        r.header.TglProduksi = in.date;
        r.header.KodeProduk = u"ROTI"_s;
        r.header.NamaProduk = u"Roti"_s;
        r.header.Keterangan = in.text;
        r.setLines({l});
        r.header.JmlProduksi = 10;
        // Comes after the lines and the produced quantity of 10 are in place, so that what it
        // works out rests on both.
        r.recompute();
        return refusalOf(production::saveResult(conn(), r, {false, true, u"GP"_s}, [](const QString &) { return true; }));
    }

    QString saveIssue(const Input &in)
    {
        production::IssueLine l;
        l.KodeBrg = in.item.isEmpty() ? u"BHN1"_s : in.item;
        l.KodeGd = u"GP"_s;
        // The text becomes the item name on the line, so here the long-text case tests a line
        // column, not a header one.
        l.NamaBrg = in.text;
        l.Jml = in.quantity;
        l.Satuan = u"PCS"_s;
        l.HargaAvg = rp(in.price);
        l.Harga = rp(in.price);
        l.Total = rp(in.price) * in.quantity;
        production::IssueDocument issue;
        issue.header.Tglbb = in.date;
        issue.header.KodeBeban = u"511001"_s;
        issue.header.Nilai = l.Total;
        issue.lines = {l};
        return refusalOf(production::saveIssue(conn(), issue, {false, true}, [](const QString &) { return true; }));
    }

    QString saveJournal(const Input &in)
    {
        ledger::JournalHeader h;
        h.date = in.date;
        // The other helpers set no document number; the journal gets a fixed one, so this helper
        // can store only one such journal per test without repeating it.
        h.number = u"JU250314001"_s;
        h.description = in.text;
        h.user = u"Admin"_s;
        // One amount is used on both lines, on opposite sides, so the entry balances whatever the
        // quantity and price: 2000 against 2000 by default. The item is not used.
        const db::Currency amount = rp(in.price) * in.quantity;
        return refusalOf(ledger::saveJournal(conn(), h, {{u"111001"_s, {}, amount, {}, 0}, {u"411001"_s, {}, {}, amount, 0}},
                                             [](const QString &) { return true; }));
    }

    // Documents, lines, ledger rows beside the opening stock, stock rows and
    // their sum, journals.
    QString books()
    {
        // Gives six figures joined by slashes, meant only to be compared with an earlier reading.
        // CONCAT_WS skips NULL, so an empty stock table, whose SUM is NULL, yields five parts
        // instead of six. A transfer can leave the stock sum as it was, but the document, line and
        // ledger counts would still show it.
        return value(u"SELECT CONCAT_WS('/',"
                     u" (SELECT COUNT(*) FROM tr_jualr_m) + (SELECT COUNT(*) FROM tr_pindahgd_m)"
                     u"  + (SELECT COUNT(*) FROM tr_hasilproduksi_m) + (SELECT COUNT(*) FROM tr_bbKeluar_m),"
                     u" (SELECT COUNT(*) FROM tr_jualr_d) + (SELECT COUNT(*) FROM tr_pindahgd_d)"
                     u"  + (SELECT COUNT(*) FROM tr_hasilproduksi_d) + (SELECT COUNT(*) FROM tr_bbKeluar_d),"
                     u" (SELECT COUNT(*) FROM tr_kartustock_new WHERE Sumber <> 'tb_saldoawal'),"
                     u" (SELECT COUNT(*) FROM tm_stockbrg), (SELECT ROUND(SUM(StockAkhir)) FROM tm_stockbrg),"
                     u" (SELECT COUNT(*) FROM tjurnal_m) + (SELECT COUNT(*) FROM tjurnal_d))"_s);
    }

    using Save = QString (StoredInputTest::*)(const Input &);
};

// SetUp runs once for the whole table, not per case, so the cases share one database and each
// relies on those before it having stored nothing.
TEST_F(StoredInputTest, WhatTheBooksCannotCarryIsRefusedAndNothingIsStored)
{
    // Far beyond the largest limit expected below, 200 characters.
    const QString longText(10000, u'x');
    const struct {
        const char *name;
        Save save;
        // A case names only what it spoils. The 1e12 cases also set the price to 0, because 1e12
        // at 1000 would make a value of 1e15; at 0 the value stays 0 and only the quantity can be
        // out of range.
        Input input;
        const char *refusal; // the whole message, as a pattern
    } cases[] = {
        {"sale of -5", &StoredInputTest::saveSale, {.quantity = -5},
         R"(Jumlah Barang BRG1 No \S+ Tidak Boleh Minus, Transaksi Tidak Dapat Disimpan \.\.!)"},
        {"sale of an unknown item", &StoredInputTest::saveSale, {.item = u"ZZ9"_s},
         R"(Kode Barang ZZ9 Tidak Ditemukan, Transaksi Tidak Dapat Disimpan \.\.!)"},
        {"sale of 1e12 pieces", &StoredInputTest::saveSale, {.quantity = 1e12, .price = 0},
         R"(Jumlah atau Nilai Barang BRG1 Melebihi Batas, Transaksi Tidak Dapat Disimpan \.\.!)"},
        {"sale of year 9999", &StoredInputTest::saveSale, {.date = QDate(9999, 3, 14)},
         R"(Tanggal 14-03-9999 Di Luar Batas, Transaksi Tidak Dapat Disimpan atau Dihapus \.\.!)"},
        {"sale to a long name", &StoredInputTest::saveSale, {.text = longText},
         R"(NamaCust Terlalu Panjang, Maksimal 50 Karakter \.\.!)"},
        {"transfer of -5", &StoredInputTest::saveTransfer, {.quantity = -5},
         R"(Jumlah Barang BRG1 No \S+ Tidak Boleh Minus, Transaksi Tidak Dapat Disimpan \.\.!)"},
        {"transfer of an unknown item", &StoredInputTest::saveTransfer, {.item = u"ZZ9"_s},
         R"(Kode Barang ZZ9 Tidak Ditemukan, Transaksi Tidak Dapat Disimpan \.\.!)"},
        {"transfer of 1e12 pieces", &StoredInputTest::saveTransfer, {.quantity = 1e12, .price = 0},
         R"(Jumlah atau Nilai Barang BRG1 Melebihi Batas, Transaksi Tidak Dapat Disimpan \.\.!)"},
        {"transfer of year 9999", &StoredInputTest::saveTransfer, {.date = QDate(9999, 3, 14)},
         R"(Tanggal 14-03-9999 Di Luar Batas, Transaksi Tidak Dapat Disimpan atau Dihapus \.\.!)"},
        {"transfer with a long remark", &StoredInputTest::saveTransfer, {.text = longText},
         R"(Keterangan Terlalu Panjang, Maksimal 200 Karakter \.\.!)"},
        {"result of an unknown material", &StoredInputTest::saveResult, {.item = u"ZZ9"_s},
         R"(Kode Barang ZZ9 Tidak Ditemukan, Transaksi Tidak Dapat Disimpan \.\.!)"},
        {"result of 1e12 pieces", &StoredInputTest::saveResult, {.quantity = 1e12, .price = 0},
         R"(Jumlah atau Nilai Barang BHN1 Melebihi Batas, Transaksi Tidak Dapat Disimpan \.\.!)"},
        {"result of year 9999", &StoredInputTest::saveResult, {.date = QDate(9999, 3, 14)},
         R"(Tanggal 14-03-9999 Barang \S+ Di Luar Batas, Transaksi Tidak Dapat Disimpan \.\.!)"},
        {"result with a long remark", &StoredInputTest::saveResult, {.text = longText},
         R"(Keterangan Terlalu Panjang, Maksimal 100 Karakter \.\.!)"},
        {"issue of an unknown item", &StoredInputTest::saveIssue, {.item = u"ZZ9"_s},
         R"(Kode Barang ZZ9 Tidak Ditemukan, Transaksi Tidak Dapat Disimpan \.\.!)"},
        {"issue of 1e12 pieces", &StoredInputTest::saveIssue, {.quantity = 1e12, .price = 0},
         R"(Jumlah atau Nilai Barang BHN1 Melebihi Batas, Transaksi Tidak Dapat Disimpan \.\.!)"},
        {"issue of year 9999", &StoredInputTest::saveIssue, {.date = QDate(9999, 3, 14)},
         R"(Tanggal 14-03-9999 Di Luar Batas, Transaksi Tidak Dapat Disimpan atau Dihapus \.\.!)"},
        {"issue of a long item name", &StoredInputTest::saveIssue, {.text = longText},
         R"(NamaBrg Terlalu Panjang, Maksimal 50 Karakter \.\.!)"},
        {"journal with a long remark", &StoredInputTest::saveJournal, {.text = longText},
         R"(Keterangan Terlalu Panjang, Maksimal 90 Karakter \.\.!)"},
    };
    // Read once, before the first case, so a document that slips through also fails the cases
    // after it.
    const QString before = books();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString refusal = attempt([&] { return (this->*c.save)(c.input); });
        // The anchors make the pattern cover the whole message, and \z, unlike $, does not allow a
        // trailing newline. An empty string, meaning the document was stored, fails too. \S+ in a
        // pattern stands for a number not known beforehand.
        EXPECT_TRUE(QRegularExpression(u"\\A(?:"_s + QString::fromLatin1(c.refusal) + u")\\z"_s).match(refusal).hasMatch())
            << refusal.left(300).toStdString();
        EXPECT_EQ(books(), before);
        // A refusal must also close its transaction, or the next case would start inside it.
        EXPECT_FALSE(conn().inTransaction());
    }
}

// Stock below zero is each form's matter: where `JualStockMinus` allows it,
// a sale, a production result and an issue beyond the stock are stored and
// move the stock below zero, and so does a transfer (which never asks).
TEST_F(StoredInputTest, StockBelowZeroIsStoredWhereTheSettingAllowsIt)
{
    const struct {
        const char *name;
        Save save;
        // The warehouse is the one the goods leave; for the transfer, the arrival in GD02 is not
        // checked.
        const char *item, *warehouse;
    } cases[] = {
        {"sale", &StoredInputTest::saveSale, "BRG1", "GD"},
        {"transfer", &StoredInputTest::saveTransfer, "BRG1", "GD"},
        {"result", &StoredInputTest::saveResult, "BHN1", "GP"},
        {"issue", &StoredInputTest::saveIssue, "BHN1", "GP"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString stock = u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg = :b AND KodeGd = :g"_s;
        const QVariantMap pair{{u"b"_s, QString::fromLatin1(c.item)}, {u"g"_s, QString::fromLatin1(c.warehouse)}};
        // Read anew for each case because pairs of cases share a stock row: from 100, the sale
        // brings BRG1 in GD to -50 and the transfer then to -200.
        const double was = value(stock, pair).toDouble();
        // 150 is more than the opening 100, so even the first case on a row ends below zero. An
        // empty string means stored without a refusal.
        EXPECT_EQ(attempt([&] { return (this->*c.save)({.quantity = 150}); }), QString());
        // Confirms the movement itself, not just the lack of a message. ROUND in the query gives
        // whole numbers, so comparing doubles for equality is exact.
        EXPECT_EQ(value(stock, pair).toDouble(), was - 150);
    }
}

} // namespace
