// Saving and deleting sales orders on the branch connection: the number
// drawn by BuatNo, one audit row per line, the stored value as the lines
// show it (quantity x (price - discount), then VAT), the stored lines
// exactly the given ones after a renumbering, delivered quantities kept by
// the database, and a failing statement leaving nothing behind.

#include "wholesale/SalesOrderLines.h"
#include "wholesale/SalesOrderStore.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/MasterFormTest.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wholesale;

namespace {

class SalesOrderStoreTest : public testsupport::MasterFormTest {
protected:
    SalesOrderStoreTest() : MasterFormTest(u"wsostore"_s) {}

    void prepareBranch() override
    {
        branch->exec(u"DELETE FROM tr_pojual_d; DELETE FROM tr_pojual_m; DELETE FROM tr_jual_d; DELETE FROM tr_jual_m; DELETE FROM userlog;"
                     u"DROP TRIGGER IF EXISTS t_pojual_d_gagal;"
                     u"CREATE TRIGGER t_pojual_d_gagal AFTER INSERT ON tr_pojual_d FOR EACH ROW"
                     u" IF NEW.KodeBrg = 'GAGAL' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'baris gagal'; END IF"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserId = u"ADMIN"_s;
    }

    static SalesOrderHeader header(const QString &number = {})
    {
        SalesOrderHeader h;
        h.NoPo = number;
        h.TglPo = QDate(2026, 3, 2);
        h.KodeCust = u"C'01"_s;
        h.KodeSales = u"S01"_s;
        h.Valas = u"IDR"_s;
        h.PPN = 10;
        h.Total = 999; // what the screen showed; the server recomputes it
        return h;
    }

    static SalesOrderLine line(const QString &code, double jml, double harga, double disc = 0, double konv = 1)
    {
        SalesOrderLine l;
        l.KodeBrg = code;
        l.Jml = jml;
        l.Harga = harga;
        l.Disc = disc;
        l.Konv = konv;
        l.Satuan = u"PCS"_s;
        l.Berat = 2;
        l.BeratTotal = 2 * jml;
        return l;
    }

    QString lines(const QString &number)
    {
        return value(u"SELECT GROUP_CONCAT(CONCAT_WS(':', ItemPO, KodeBrg, ROUND(Jml,2), ROUND(SdhTerima,2))"
                     u" ORDER BY ItemPO SEPARATOR ' ') FROM tr_pojual_d WHERE NoPO = :n"_s,
                     {{u"n"_s, number}});
    }
    QString audit() { return value(u"SELECT GROUP_CONCAT(log ORDER BY log SEPARATOR ' | ') FROM userlog"_s); }
};

TEST_F(SalesOrderStoreTest, ANewOrderIsNumberedAndStoresItsValueAsTheLinesShowIt)
{
    const QString number = SalesOrderStore::save(header(), {line(u"B1"_s, 2, 1000, 10, 12), line(u"B2"_s, 1, 500)},
                                                 u"SO"_s);
    EXPECT_TRUE(number.startsWith(u"26"_s) && number.size() == 8) << number.toStdString();
    EXPECT_EQ(lines(number), u"1:B1:2.00:0.00 2:B2:1.00:0.00"_s);
    // 2 x (1000 - 10) + 500 = 2480 (Konv and a discount percent do not enter), then 10 % VAT.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', ROUND(Nilai,2), ROUND(PPNRps,2), Updater, KodeCust, Divisi, TglBatal)"
                    u" FROM tr_pojual_m"_s),
              u"2728.00|248.00|1|C'01|Galvalum|1899-12-30"_s);
    EXPECT_EQ(audit(), u"Transaksi Sales Order Baru (NoSO=%1) | Transaksi Sales Order Baru (NoSO=%1)"_s.arg(number));
    EXPECT_FALSE(dm().dbMydac.inTransaction());
    EXPECT_EQ(SalesOrderStore::save(header(), {line(u"B1"_s, 1, 1)}, u"SO"_s).toLongLong(), number.toLongLong() + 1);
}

// An edited order holds exactly the lines given, renumbered; a line of the
// old numbering above the new count does not survive, and what invoices
// delivered stays the database's.
TEST_F(SalesOrderStoreTest, AnEditedOrderHoldsExactlyTheGivenLines)
{
    const QString number = SalesOrderStore::save(
        header(), {line(u"B1"_s, 5, 100), line(u"B2"_s, 4, 100), line(u"B3"_s, 3, 100)}, u"SO"_s);
    branch->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglBatal) VALUES ('JT', 'J1', '2026-03-03', '1899-12-30')"_s);
    branch->exec(u"INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, Jml, NOPO, ItemPO) VALUES"
                 u" ('JT', 'J1', 1, 'B1', 2, :n, 1)"_s.replace(u":n"_s, branch->quote(number)));
    branch->exec(u"DELETE FROM userlog"_s);
    // The second line was removed on the screen and one was added.
    SalesOrderStore::save(header(number), {line(u"B1"_s, 5, 100), line(u"B3"_s, 3, 100), line(u"B4"_s, 1, 100)},
                          u"SO"_s);
    EXPECT_EQ(lines(number), u"1:B1:5.00:2.00 2:B3:3.00:0.00 3:B4:1.00:0.00"_s);
    SalesOrderStore::save(header(number), {line(u"B1"_s, 5, 100)}, u"SO"_s);
    EXPECT_EQ(lines(number), u"1:B1:5.00:2.00"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', ROUND(Nilai), Updater) FROM tr_pojual_m"_s), u"550|4"_s);
    const QString update = u"Transaksi Update Sales Order (NoSO="_s + number + u")"_s;
    EXPECT_EQ(audit(), QStringList(4, update).join(u" | "_s));
}

// Every column the save writes, as stored: amounts to four decimals, the
// VAT rate and a line's discount percent with their 15 digits, an empty
// date the zero date of the order's dates, an empty division "Galvalum".
TEST_F(SalesOrderStoreTest, AnOrdersRowsAreStoredAsTheyHaveAlwaysBeen)
{
    const auto row = [&](const QString &number) {
        return value(u"SELECT CONCAT_WS('|', DivisiJual, KetLimitPlafon, TglPO, TglBatal, KodeCust, KodeSales, Divisi,"
                     u" Valas, ExRate, Keterangan, DiscRp, Tambahan, KetTambahan, PPN, SyaratByr, KetSyaratByr, Updater)"
                     u" FROM tr_pojual_m WHERE NoPO = :n"_s,
                     {{u"n"_s, number}});
    };
    const auto rows = [&](const QString &number) {
        return value(u"SELECT GROUP_CONCAT(CONCAT_WS('|', ItemPO, KodeBrg, BeratSatuan, BeratPO, Keterangan, Harga, Disc,"
                     u" Jml, Satuan, Konv, IFNULL(TglFinish, 'null')) ORDER BY ItemPO SEPARATOR ' / ')"
                     u" FROM tr_pojual_d WHERE NoPO = :n"_s,
                     {{u"n"_s, number}});
    };
    SalesOrderHeader h = header();
    h.DivisiJual = u"Grosir"_s;
    h.KetLimitPlafon = u"di atas 'plafon'"_s;
    h.ExRate = 1.0 / 3.0;
    h.Keterangan = u"catatan"_s;
    h.DiscRp = 1234.56789;
    h.Tambahan = 2.5;
    h.KetTambahan = u"ongkos"_s;
    h.PPN = 11.123456789;
    h.SyaratByr = 30;
    h.KetSyaratByr = u"hari"_s;
    SalesOrderLine a = line(u"B1"_s, 1.5, 1000.123456, 2.0 / 3.0, 12);
    a.Berat = 0.12345;
    a.Keterangan = u"baris"_s;
    SalesOrderLine b = line(u"B2"_s, 2, 10);
    b.TglFinish = QDate(2026, 4, 1);
    const QString number = SalesOrderStore::save(h, {a, b}, u"SO"_s);
    EXPECT_EQ(row(number), u"Grosir|di atas 'plafon'|2026-03-02|1899-12-30|C'01|S01|Galvalum|IDR|0.3333|catatan|"
                           u"1234.5679|2.5|ongkos|11.123456789|30|hari|1"_s);
    EXPECT_EQ(rows(number), u"1|B1|0.1235|3|baris|1000.1235|0.666666666666667|1.5|PCS|12|1899-12-30 / "
                            u"2|B2|2|4||10|0|2|PCS|1|2026-04-01"_s);

    // Saved again: the header and the stored line updated, a line added.
    h.NoPo = number;
    h.Divisi = u"Baja"_s;
    h.PPN = 0.1 + 0.2;
    a.Disc = 1.0 / 7.0;
    b.TglFinish = {};
    const SalesOrderLine c = line(u"B3"_s, 3, 7.77777);
    SalesOrderStore::save(h, {a, b, c}, u"SO"_s);
    EXPECT_EQ(row(number), u"Grosir|di atas 'plafon'|2026-03-02|1899-12-30|C'01|S01|Baja|IDR|0.3333|catatan|"
                           u"1234.5679|2.5|ongkos|0.3|30|hari|2"_s);
    EXPECT_EQ(rows(number), u"1|B1|0.1235|3|baris|1000.1235|0.142857142857143|1.5|PCS|12|1899-12-30 / "
                            u"2|B2|2|4||10|0|2|PCS|1|1899-12-30 / 3|B3|2|6||7.7778|0|3|PCS|1|1899-12-30"_s);
}

TEST_F(SalesOrderStoreTest, AFailingStatementLeavesNothingBehindAuditRowsIncluded)
{
    const QString number = SalesOrderStore::save(header(), {line(u"B1"_s, 5, 100)}, u"SO"_s);
    branch->exec(u"DELETE FROM userlog"_s);
    EXPECT_THROW(SalesOrderStore::save(header(number), {line(u"B1"_s, 9, 100), line(u"GAGAL"_s, 1, 1)}, u"SO"_s),
                 db::Error);
    EXPECT_FALSE(dm().dbMydac.inTransaction());
    EXPECT_EQ(lines(number), u"1:B1:5.00:0.00"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT Updater FROM tr_pojual_m"_s), u"1"_s);

    EXPECT_THROW(SalesOrderStore::save(header(), {line(u"GAGAL"_s, 1, 1)}, u"SO"_s), db::Error);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojual_m"_s), u"1"_s);
}

TEST_F(SalesOrderStoreTest, RemovalsOfTheOrderFormAndOfTheReport)
{
    const QString a = SalesOrderStore::save(header(), {line(u"B1"_s, 5, 100), line(u"B2"_s, 2, 300, 50)}, u"SO"_s);
    const QString b = SalesOrderStore::save(header(), {line(u"B1"_s, 1, 100)}, u"SO"_s);
    branch->exec(u"DELETE FROM userlog"_s);

    // A stored line of one order raises that order's counter only.
    SalesOrderStore::removeLine(a, 1);
    EXPECT_EQ(lines(a), u"2:B2:2.00:0.00"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(Updater ORDER BY NoPO) FROM tr_pojual_m"_s), u"2,1"_s);
    EXPECT_EQ(audit(), u"Transaksi Hapus Detail Sales Order (NoSO="_s + a + u", ItemPO=1)"_s);

    // The report's line delete stores the value of the remaining lines as
    // the save does: 2 x (300 - 50) + 10 % VAT.
    SalesOrderStore::save(header(a), {line(u"B1"_s, 5, 100), line(u"B2"_s, 2, 300, 50)}, u"SO"_s);
    SalesOrderStore::removeLineFromReport(a, 1);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', ROUND(Nilai), ROUND(PPNRps)) FROM tr_pojual_m WHERE NoPO = :n"_s,
                    {{u"n"_s, a}}),
              u"550|50"_s);
    SalesOrderStore::removeLineFromReport(a, 2);
    EXPECT_EQ(value(u"SELECT ROUND(Nilai) FROM tr_pojual_m WHERE NoPO = :n"_s, {{u"n"_s, a}}), u"0"_s);

    SalesOrderStore::removeHeader(a);
    SalesOrderStore::removeOrderFromReport(b);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojual_m"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojual_d"_s), u"0"_s);
}

// The price query reads the levels of items whose codes hold quotes: the
// base minimum from the item's PersenMinim, the levels' from PersenMinim1.
TEST_F(SalesOrderStoreTest, ThePriceQueryReadsEveryLevelOfQuotedCodes)
{
    branch->exec(u"DELETE FROM tm_barang WHERE KodeBrg IN ('Q''1', 'Q2');"
                 "INSERT INTO tm_barang (KodeBrg, NamaBrg, HargaAvg, HargaGrosir, PersenMinim, PersenMinim1,"
                 " HargaGrosir1, HargaGrosir2, HargaGrosir5, PersenMinim2) VALUES"
                 " ('Q''1', 'Kutip', 700, 1000, 10, 20, 1100, 1200, 1500, 30), ('Q2', 'Biasa', 5, NULL, NULL, NULL,"
                 " NULL, NULL, NULL, NULL)"_s);
    db::Query q(*branch, salesorder::priceQuery(*branch, {u"Q'1"_s, u"Q2"_s, u"X') OR ('1'='1"_s}));
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    ASSERT_TRUE(q.locate(u"KodeBrg"_s, u"Q'1"_s));
    salesorder::ItemPrices p = salesorder::pricesOf(q);
    EXPECT_DOUBLE_EQ(p.HargaAvg, 700);
    EXPECT_DOUBLE_EQ(p.HargaMinim[0], 900);   // 1000 less its PersenMinim 10 %
    EXPECT_DOUBLE_EQ(p.PersenMinim[0], 20);   // reported from PersenMinim1
    EXPECT_DOUBLE_EQ(p.HargaMinim[1], 880);   // 1100 less PersenMinim1 20 %
    EXPECT_DOUBLE_EQ(p.HargaMinim[2], 960);   // PersenMinim1 too, not PersenMinim2
    EXPECT_DOUBLE_EQ(p.PersenMinim[2], 30);
    EXPECT_DOUBLE_EQ(p.HargaMinim[5], 1200);
    ASSERT_TRUE(q.locate(u"KodeBrg"_s, u"Q2"_s));
    p = salesorder::pricesOf(q);
    EXPECT_DOUBLE_EQ(p.HargaGrosir[0], 0);    // nulls read as 0
    EXPECT_DOUBLE_EQ(p.HargaMinim[3], 0);
}

} // namespace

namespace {

// The form's save without its widgets: each missing entry names the entry to
// focus and writes nothing, a "No" writes nothing, a yes saves.
TEST_F(SalesOrderStoreTest, TheFormsSaveChecksItsEntriesAsksAndAnswersTheOutcome)
{
    using R = app::DocumentSaveResult;
    struct Case {
        QString number, customer;
        bool withLine, edit, yes;
        R::Outcome outcome;
        R::Focus focus;
        QStringList asked;
    };
    const Case cases[] = {
        {{}, u"C01"_s, true, true, false, R::Invalid, R::Focus::Number, {}},
        {{}, u" "_s, true, false, false, R::Invalid, R::Focus::Partner, {}},
        {{}, u"C01"_s, false, false, false, R::Invalid, R::Focus::Grid, {}},
        {{}, u"C01"_s, true, false, false, R::Declined, R::Focus::None, {u"Simpan Data Baru ..?"_s}},
        {u"SO1"_s, u"C01"_s, true, true, true, R::Saved, R::Focus::None, {u"Simpan Data Baru No : SO1 ..?"_s}},
    };
    for (const Case &c : cases) {
        SalesOrderHeader h = header(c.number);
        h.KodeCust = c.customer;
        QStringList asked;
        const R result = SalesOrderStore::saveAsked(
            h, c.withLine ? std::vector{line(u"B1"_s, 1, 100)} : std::vector<SalesOrderLine>{}, u"SO"_s, c.edit,
            [&](const QString &q) {
                asked << q;
                return c.yes;
            });
        EXPECT_EQ(result.outcome, c.outcome) << c.customer.toStdString();
        EXPECT_EQ(result.focus, c.focus);
        EXPECT_EQ(asked, c.asked);
    }
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(NoPO) FROM tr_pojual_m"_s), u"SO1"_s);
}

} // namespace
