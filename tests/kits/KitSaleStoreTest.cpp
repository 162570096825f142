// The kit-sale save against the server: the decision table of the stock
// check, a shortage rolling the whole sale back (order counters, journal and
// audit rows included), the closed posting period, the journal balancing
// with the cash received, the open amount net of payments and returns, and
// the deletes.

#include "kits/KitInvoice.h"
#include "kits/KitSaleStore.h"
#include "kits/ListJualRakitan.h"
#include "kits/TransJualRakitan.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/Output.h"
#include "platform/ui/Edits.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DatasetModel.h"

#include "support/FaultProxy.h"
#include "support/KitDocuments.h"
#include "support/Journal.h"
#include "support/MasterFormTest.h"
#include "support/Statements.h"
#include "support/Money.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace kits;
using testsupport::rp;

namespace {

class KitSaleStoreTest : public testsupport::MasterFormTest {
protected:
    KitSaleStoreTest() : MasterFormTest(u"kitsave"_s) {}

    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tr_jualrakitan_d; DELETE FROM tr_jualrakitan_m; DELETE FROM tr_scrbayarjualrakitan;"
            u"DELETE FROM tr_retjualrakitan_m; DELETE FROM tr_pojualrakitan_d; DELETE FROM tr_pojualrakitan_m;"
            u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting; DELETE FROM userlog;"
            u"DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg; DELETE FROM tm_barang; DELETE FROM tm_customer;"
            u"DELETE FROM mperkiraan WHERE Tahun = 2025; DELETE FROM tb_nomor; DELETE FROM mkonfigurasi;"
            u"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal';"
            u"INSERT INTO mkonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 6);"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'MasterCustomer', '112');"
            u"INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C001', 'TOKO MAJU');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, DefaultGdJual, HargaAvg, JenisBrg) VALUES"
            u" ('RODA', 'Roda', 'PCS', 'GD1', 30000, 'Inventory'), ('ADA', 'Bel', 'PCS', 'GD1', 9000, 'Inventory'),"
            u" ('KOSONG', 'Lampu', 'PCS', 'GD1', 5000, 'Inventory'), ('KURANG', 'Rem', 'PCS', 'GD1', 7000, 'Inventory'),"
            u" ('RAKIT', 'Ongkos Rakit', 'JASA', 'GD1', 0, 'Service');"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('RODA', 'Roda', 'GD1', 'PCS', 1, 100, 30000), ('ADA', 'Bel', 'GD1', 'PCS', 1, 10, 9000),"
            u" ('KURANG', 'Rem', 'GD1', 'PCS', 1, 1, 7000), ('RAKIT', 'Ongkos Rakit', 'GD1', 'JASA', 1, 100, 0);"
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK) VALUES"
            u" (2025, '111001', 'Kas', 'True', 2, 'D'), (2025, '112', 'Piutang Dagang', 'False', 1, 'D'),"
            u" (2025, '113001', 'Persediaan', 'True', 2, 'D'), (2025, '213001', 'PPN Keluaran', 'True', 2, 'K'),"
            u" (2025, '411001', 'Penjualan', 'True', 2, 'K'), (2025, '411002', 'Pendapatan Lain', 'True', 2, 'K'),"
            u" (2025, '412001', 'Diskon', 'True', 2, 'D'), (2025, '511001', 'Hpp', 'True', 2, 'D');"
            u"INSERT INTO tr_pojualrakitan_m (NoPo, TglPo, KodeCust, KodeRakitan, JmlRakitan, SdhTerima) VALUES"
            u" ('PO1', '2025-03-10', 'C001', 'SEPEDA', 5, 0);"
            u"INSERT INTO tr_pojualrakitan_d (NoPo, ItemPo, KodeBrg, Jml, SdhTerima, Harga, Satuan) VALUES"
            u" ('PO1', 1, 'RODA', 10, 0, 50000, 'PCS'), ('PO1', 2, 'RAKIT', 5, 0, 25000, 'JASA');"
            u"UPDATE tm_barang SET HargaGrosir=55000, HargaRetail=60000, Satuan1='LSN', Konv1=12, HargaSet1=550000,"
            u" KodeBrg1='8990000000017', StockMin=95 WHERE KodeBrg='RODA';"
            u"DELETE FROM tm_gudang; INSERT INTO tm_gudang (KodeGd, NamaGd) VALUES ('GD1', 'Gudang Satu');"
            u"DELETE FROM tm_rakitan_d; DELETE FROM tm_rakitan_m;"
            u"DELETE FROM tm_setupall WHERE Groups IN ('Trans Jual Rakitan', 'Valas');"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar) VALUES"
            u" ('Valas', '01', 1, 'IDR'), ('Valas', '02', 15500, 'USD');"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Jual Rakitan', '1', 'KR');"
            u"INSERT INTO tm_rakitan_m (KodeRakitan, NamaRakitan, Aktif) VALUES ('SEPEDA', 'Sepeda Anak', 'Y');"
            u"INSERT INTO tm_rakitan_d (KodeRakitan, ItemRakitan, KodeBrg, NamaBrg, Jml, Satuan, Harga, Disc) VALUES"
            u" ('SEPEDA', 1, 'RODA', 'Roda', 2, 'PCS', 50000, 0), ('SEPEDA', 2, 'RAKIT', 'Ongkos Rakit', 1, 'JASA', 25000, 0);"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserName = u"Admin"_s;
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    db::Connection &conn() { return dm().dbMydac; }

    static SaveSettings settings(bool edit = false, bool stockMinus = false)
    {
        SaveSettings s;
        s.editMode = edit;
        s.autojurnal = true;
        s.stockMinus = stockMinus;
        s.userName = u"Admin"_s;
        s.cashCustomer = u"CASH"_s;
        s.accounts = {u"511001"_s, u"111001"_s, u"412001"_s, u"113001"_s, u"411001"_s, u"411002"_s, u"213001"_s};
        return s;
    }

    static KitSaleLine line(const QString &kode, double jml, double harga, double disc, double avg,
                            const QString &jenis = u"Inventory"_s)
    {
        KitSaleLine l;
        l.KodeBrg = kode;
        l.NamaBrg = kode;
        l.Satuan = u"PCS"_s;
        l.KodeGd = u"GD1"_s;
        l.JenisBrg = jenis;
        l.Jml = jml;
        l.Harga = rp(harga);
        l.Disc = rp(disc);
        l.HargaAvg = rp(avg);
        return l;
    }

    // A sale of `lines`, paid `paid` in cash; a customer when something stays open.
    static KitSale sale(const std::vector<KitSaleLine> &lines, double paid = -1, const QString &number = {})
    {
        KitSale s;
        s.header.TransJual = u"KR"_s;
        s.header.NoJual = number;
        s.header.TglJual = QDate(2025, 3, 14);
        s.header.TglJt = s.header.TglJual;
        s.header.KodeRakitan = u"SEPEDA"_s;
        for (const KitSaleLine &l : lines)
            s.addLine(l);
        s.setPayments(paid < 0 ? s.header.Nilai : rp(paid), {}, {});
        if (s.header.Sisa > db::Currency()) {
            s.header.KodeCust = u"C001"_s;
            s.header.NamaCust = u"TOKO MAJU"_s;
        }
        return s;
    }

    SaveResult save(KitSale &s, const SaveSettings &st, bool answer = true)
    {
        return saveKitSale(conn(), s, st, [answer](const QString &) { return answer; });
    }

    // Headers/lines/journal headers/journal lines/audit rows/delivered counters.
    QString leftBehind()
    {
        return value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_jualrakitan_m), '/',"
                     u" (SELECT COUNT(*) FROM tr_jualrakitan_d), '/', (SELECT COUNT(*) FROM tjurnal_m), '/',"
                     u" (SELECT COUNT(*) FROM tjurnal_d), '/', (SELECT COUNT(*) FROM userlog), '/',"
                     u" (SELECT SdhTerima FROM tr_pojualrakitan_m WHERE NoPo='PO1'), '/',"
                     u" (SELECT SUM(SdhTerima) FROM tr_pojualrakitan_d WHERE NoPo='PO1'))"_s);
    }
    QString autocommit() { return testsupport::scalar(conn(), u"SELECT @@autocommit"_s); }

    // F11 on the open sale form: the kit sales order PO1 chosen in the list.
    void drawOrderPO1()
    {
        answerDialog([this](QDialog &) {
            type(u"dbcari"_s, u"PO1"_s);
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            return int(QDialog::Accepted);
        });
        press(Qt::Key_F11);
        settle();
    }

    // On the open sale form: the recipe SEPEDA expanded (125.000) and the
    // customer C001 taken as a master customer.
    void enterKitForCustomer()
    {
        type(u"dbKodeRakitan"_s, u"SEPEDA"_s);
        press(Qt::Key_Return);
        settle();
        click(u"cbMCustomer"_s);
        type(u"dbKodeCust"_s, u"C001"_s);
        press(Qt::Key_Return);
    }

    QString journal(const QString &number)
    {
        const auto found = testsupport::journals(*branch, u"m.Sandi_Trans_Id='KR' AND m.Nobukti_Rtl=:no"_s,
                                                 {{u"no"_s, number}});
        if (found.empty())
            return u"<none>"_s;
        return found.front().rows(u"{account} {side} {amount}"_s, u"; "_s) + u" | "_s + found.front().balance();
    }
};

TEST_F(KitSaleStoreTest, StockCheckDecisionTable)
{
    // The second line is the one the case is about; the first comes from the
    // kit sales order, whose counters must roll back with the rest.
    const struct {
        const char *name;
        QString item;
        double jml;
        bool stockMinus;
        SaveResult::Outcome outcome;
    } cases[] = {
        {"stock row present and enough", u"ADA"_s, 3, false, SaveResult::Saved},
        {"stock row missing", u"KOSONG"_s, 3, false, SaveResult::Refused},
        {"stock row short", u"KURANG"_s, 3, false, SaveResult::Refused},
        {"present, minus allowed", u"ADA"_s, 3, true, SaveResult::Saved},
        {"missing, minus allowed", u"KOSONG"_s, 3, true, SaveResult::Saved},
        {"short, minus allowed", u"KURANG"_s, 3, true, SaveResult::Saved},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepareBranch();
        KitSaleLine fromOrder = line(u"RODA"_s, 4, 50000, 0, 30000);
        fromOrder.NoPO = u"PO1"_s;
        fromOrder.ItemPO = 1;
        KitSale s = sale({fromOrder, line(c.item, c.jml, 15000, 0, 9000)});
        s.header.NoPO = u"PO1"_s;
        s.header.JmlRakitan = 2;
        const SaveResult r = save(s, settings(false, c.stockMinus));
        EXPECT_EQ(r.outcome, c.outcome) << r.message.toStdString();
        if (c.outcome == SaveResult::Refused) {
            EXPECT_EQ(r.message, u"Stock Kode Barang : "_s + c.item + u", Di Gudang : GD1, Tidak Mencukupi ..!"_s);
            EXPECT_EQ(leftBehind(), u"0/0/0/0/0/0/0"_s);
            EXPECT_TRUE(s.header.NoJual.isEmpty());
        } else {
            EXPECT_EQ(leftBehind(), u"1/2/1/4/2/2/4"_s);
            EXPECT_EQ(value(u"SELECT CONCAT(StatusCash, '|', NamaCust, '|', Nilai) FROM tr_jualrakitan_m"_s),
                      u"Y|CASH|245000.0000"_s);
        }
        EXPECT_EQ(autocommit(), u"1"_s);
        EXPECT_FALSE(conn().inTransaction());
    }
}

TEST_F(KitSaleStoreTest, TheJournalBalancesWithTheCashReceived)
{
    const struct {
        const char *name;
        std::vector<KitSaleLine> lines;
        double discRp, tambahan, ppn, paid;
        QString rows;
    } cases[] = {
        {"cash sale, no discount, no service",
         {line(u"RODA"_s, 2, 50000, 0, 30000)}, 0, 0, 0, -1,
         u"511001 D 60000; 111001 D 100000; 113001 K 60000; 411001 K 100000 | seimbang"_s},
        {"credit sale, part paid, discounts, charge, VAT and a service line",
         {line(u"RODA"_s, 2, 50000, 5000, 30000), line(u"RAKIT"_s, 1, 25000, 0, 0, u"Service"_s)},
         10000, 5000, 10, 50000,
         // sub 115000, VAT 11500, Nilai 121500, open 71500
         u"511001 D 60000; 111001 D 50000; 112001 D 71500; 412001 D 20000; 113001 K 60000;"
         u" 411001 K 100000; 411002 K 25000; 411002 K 5000; 213001 K 11500 | seimbang"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepareBranch();
        KitSale s = sale(c.lines);
        s.setHeaderAmounts(rp(c.discRp), rp(c.tambahan), c.ppn);
        s.setPayments(c.paid < 0 ? s.header.Nilai : rp(c.paid), {}, {});
        if (s.header.Sisa > db::Currency()) {
            s.header.KodeCust = u"C001"_s;
            s.header.NamaCust = u"TOKO MAJU"_s;
        }
        const SaveResult r = save(s, settings());
        ASSERT_EQ(r.outcome, SaveResult::Saved) << r.message.toStdString();
        EXPECT_EQ(journal(r.number), c.rows);
        EXPECT_EQ(value(u"SELECT Nilai FROM tr_jualrakitan_m"_s), s.header.Nilai.toSql());
    }
}

TEST_F(KitSaleStoreTest, AMissingJournalAccountStopsTheSaveNamingTheSetting)
{
    KitSale s = sale({line(u"ADA"_s, 1, 15000, 0, 9000)});
    SaveSettings st = settings();
    st.accounts.kas.clear();
    const SaveResult r = save(s, st);
    EXPECT_EQ(r.outcome, SaveResult::Refused);
    EXPECT_TRUE(r.message.contains(u"'Kas'"_s)) << r.message.toStdString();
    EXPECT_EQ(leftBehind(), u"0/0/0/0/0/0/0"_s);
}

TEST_F(KitSaleStoreTest, AClosedPeriodRefusesSaveDateChangeAndDelete)
{
    KitSale s = sale({line(u"ADA"_s, 1, 15000, 0, 9000)});
    ASSERT_EQ(save(s, settings()).outcome, SaveResult::Saved);
    const QString no = s.header.NoJual;
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-02-28', 'Ya')"_s);

    KitSale early = sale({line(u"ADA"_s, 1, 15000, 0, 9000)});
    early.header.TglJual = QDate(2025, 2, 10);
    EXPECT_THROW(save(early, settings()), db::Error);
    KitSale moved = sale({line(u"ADA"_s, 1, 15000, 0, 9000)}, -1, no);
    moved.header.TglJual = QDate(2025, 2, 27);
    EXPECT_THROW(save(moved, settings(true)), db::Error);

    branch->exec(u"UPDATE tm_posting SET TglPosting='2025-03-31'"_s);
    KitSale out = sale({line(u"ADA"_s, 1, 15000, 0, 9000)}, -1, no);
    out.header.TglJual = QDate(2025, 4, 2);
    EXPECT_THROW(save(out, settings(true)), db::Error);
    EXPECT_THROW(deleteStored(conn(), u"KR"_s, no, 1, settings(true), [](const QString &) { return true; }),
                 db::Error);
    EXPECT_EQ(value(u"SELECT CONCAT(COUNT(*), '|', MIN(TglJual)) FROM tr_jualrakitan_d"
                    u" JOIN tr_jualrakitan_m USING (TransJual, NoJual)"_s),
              u"1|2025-03-14"_s);
    EXPECT_EQ(autocommit(), u"1"_s);
}

TEST_F(KitSaleStoreTest, AReSaveKeepsTheOpenAmountNetOfPaymentsAndReturns)
{
    KitSale s = sale({line(u"RODA"_s, 8, 50000, 0, 30000)}, 0);
    ASSERT_EQ(save(s, settings()).outcome, SaveResult::Saved);
    const QString no = s.header.NoJual;
    // A kit payment of 100 000 and a kit return of one wheel (50 000).
    KitPaymentSettings paying;
    paying.transCode = u"BK"_s;
    paying.userName = u"Admin"_s;
    testsupport::savedKitPayment(conn(), testsupport::kitPaymentOf(QDate(2025, 3, 15), u"C001"_s, {{u"KR"_s, no, rp(100000)}}),
                                 paying);
    KitReturn wheel = testsupport::kitReturnOf(conn(), u"RR"_s, QDate(2025, 3, 16), u"KR"_s, no);
    std::vector<KitReturnLine> one = wheel.lines();
    ASSERT_EQ(one.size(), 1u);
    one.front().Jml = 1;
    wheel.setLines(one, true);
    ASSERT_EQ(wheel.header.Nilai, rp(50000));
    testsupport::savedKitReturn(conn(), wheel);
    KitSale again;
    ASSERT_TRUE(loadKitSale(conn(), u"KR"_s, no, again));
    EXPECT_EQ(again.header.Sisa, rp(400000));
    ASSERT_EQ(save(again, settings(true)).outcome, SaveResult::Saved);
    EXPECT_EQ(value(u"SELECT Sisa FROM tr_jualrakitan_m"_s), u"250000"_s);
}

// A stored sale read back knows which of its lines are services, so its
// figures (and the journal a re-save or a delete writes) keep them apart.
TEST_F(KitSaleStoreTest, AReopenedSaleKnowsItsServiceLines)
{
    KitSale s = sale({line(u"RODA"_s, 1, 50000, 0, 30000), line(u"RAKIT"_s, 1, 25000, 0, 0, u"Service"_s)});
    ASSERT_EQ(save(s, settings()).outcome, SaveResult::Saved);
    KitSale again;
    ASSERT_TRUE(loadKitSale(conn(), u"KR"_s, s.header.NoJual, again));
    EXPECT_EQ(again.header.Service, rp(25000));
    EXPECT_EQ(again.header.GtAvg, rp(30000));
    EXPECT_EQ(again.header.Nilai, rp(75000));
}

TEST_F(KitSaleStoreTest, OrderCountersAreSumsOverItsSales)
{
    for (int i = 0; i < 2; ++i) {
        KitSaleLine fromOrder = line(u"RODA"_s, 2, 50000, 0, 30000);
        fromOrder.NoPO = u"PO1"_s;
        fromOrder.ItemPO = 1;
        KitSale s = sale({fromOrder});
        s.header.NoPO = u"PO1"_s;
        s.header.JmlRakitan = 1;
        ASSERT_EQ(save(s, settings()).outcome, SaveResult::Saved);
    }
    EXPECT_EQ(value(u"SELECT CONCAT(m.SdhTerima, '|', d.SdhTerima) FROM tr_pojualrakitan_m m"
                    u" JOIN tr_pojualrakitan_d d ON d.NoPo=m.NoPo AND d.ItemPo=1"_s),
              u"2|4"_s);
}

TEST_F(KitSaleStoreTest, DeletesFollowTheLinesLeft)
{
    KitSale s = sale({line(u"RODA"_s, 2, 50000, 0, 30000), line(u"ADA"_s, 1, 15000, 0, 9000)});
    s.setHeaderAmounts({}, {}, 10);
    s.setPayments(s.header.Nilai, {}, {});
    ASSERT_EQ(save(s, settings()).outcome, SaveResult::Saved);
    const QString no = s.header.NoJual;
    const auto yes = [](const QString &) { return true; };

    ASSERT_EQ(deleteStored(conn(), u"KR"_s, no, 2, settings(true), yes).outcome, DeleteResult::Deleted);
    EXPECT_EQ(value(u"SELECT CONCAT(Nilai, '|', PPNRps) FROM tr_jualrakitan_m"_s), u"110000.0000|10000.0000"_s);
    EXPECT_EQ(value(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='ADA'"_s), u"10"_s);
    EXPECT_TRUE(journal(no).endsWith(u"| seimbang"_s)) << journal(no).toStdString();

    ASSERT_EQ(deleteStored(conn(), u"KR"_s, no, 1, settings(true), yes).outcome, DeleteResult::Deleted);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualrakitan_d"_s), u"0"_s);
    ASSERT_EQ(deleteStored(conn(), u"KR"_s, no, 0, settings(true), yes).outcome, DeleteResult::Deleted);
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_jualrakitan_m), '/', (SELECT COUNT(*) FROM tjurnal_m))"_s),
              u"0/0"_s);
    EXPECT_EQ(autocommit(), u"1"_s);
}

// The form: a kit chosen by its code, the kit count entered, a customer
// looked up by code, F9; a count that is no number and an unknown customer
// are refused.
TEST_F(KitSaleStoreTest, TheFormSellsKitsOfARecipe)
{
    fields().StatusForm = u"Buat"_s;
    fields().autojurnal = u"N"_s;
    auto &form = open<TFTransJualRakitan>();
    type(u"dbTeknisi"_s, u"Tono"_s);
    type(u"dbKodeRakitan"_s, u"SEPEDA"_s);
    press(Qt::Key_Return);
    settle();
    ASSERT_EQ(form.sale().lines().size(), 2u);
    type(u"dbJmlRakitan"_s, u"x"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts().value(0), u"Jumlah Rakitan SEPEDA Tidak Valid ..!"_s);
    clearMessages();
    type(u"dbJmlRakitan"_s, u"2"_s);
    press(Qt::Key_Return);
    settle();
    EXPECT_EQ(widget<QLineEdit>(u"dbGrandTotal"_s)->text(), u"250.000"_s);
    // Left holding what is no count: the same refusal, the count kept, and
    // the entry keeps the focus.
    type(u"dbJmlRakitan"_s, u"x"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(messageTexts(), QStringList{u"Jumlah Rakitan SEPEDA Tidak Valid ..!"_s});
    EXPECT_EQ(focusedName(), u"dbJmlRakitan"_s);
    EXPECT_EQ(widget<QLineEdit>(u"dbJmlRakitan"_s)->text(), u"2"_s);
    clearMessages();
    // Left with a count typed, it is applied as Enter applies it; F9 with
    // what is no count refuses it and saves nothing.
    const auto leftWith = [&](const QString &count, const QString &total) {
        type(u"dbJmlRakitan"_s, count);
        press(Qt::Key_Tab);
        settle();
        EXPECT_EQ(messageTexts(), QStringList());
        EXPECT_EQ(widget<QLineEdit>(u"dbGrandTotal"_s)->text(), total);
    };
    leftWith(u"3"_s, u"375.000"_s);
    type(u"dbJmlRakitan"_s, u"x"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Jumlah Rakitan SEPEDA Tidak Valid ..!"_s});
    EXPECT_EQ(focusedName(), u"dbJmlRakitan"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualrakitan_m"_s), u"0"_s);
    clearMessages();
    leftWith(u"2"_s, u"250.000"_s);
    click(u"cbMCustomer"_s);
    type(u"dbKodeCust"_s, u"C999"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts().value(0), u"Kode Customer Tidak Ada..!"_s);
    EXPECT_TRUE(widget<QLineEdit>(u"dbKodeCust"_s)->text().isEmpty());
    clearMessages();
    type(u"dbKodeCust"_s, u"C001"_s);
    press(Qt::Key_Return);
    answerYes();
    answerNo(); // "..., Berhasil .., Cetak..?"
    press(Qt::Key_F9);
    settle();
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(ItemJual, ':', KodeBrg, ':', Jml, ':', IFNULL(Teknisi, ''))"
                    u" ORDER BY ItemJual) FROM tr_jualrakitan_d"_s),
              u"1:RODA:4:,2:RAKIT:2:Tono"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(KodeRakitan, '|', JmlRakitan, '|', KodeCust, '|', NamaCust, '|', StatusCash, '|',"
                    u" Nilai) FROM tr_jualrakitan_m"_s),
              u"SEPEDA|2|C001|TOKO MAJU|N|250000.0000"_s);
    EXPECT_TRUE(form.sale().lines().empty());
}

// The answer to the sale's COMMIT is lost and the server is out of reach:
// the outcome is unknown and the sale stays on the screen. F9 again, with
// the link back, tells the sale the COMMIT stored, or stores the one it did
// not under the same number: one sale either way.
TEST_F(KitSaleStoreTest, TheFormsF9AgainAfterALostCommitStoresTheSaleOnce)
{
    fields().StatusForm = u"Buat"_s;
    fields().autojurnal = u"N"_s;
    testsupport::LostCommit link(conn());
    auto &form = open<TFTransJualRakitan>();
    for (const bool storedFirst : {true, false}) {
        SCOPED_TRACE(storedFirst ? "stored before the link went" : "not stored before the link went");
        layOutBranch();
        clearMessages();
        QString drawn;
        link.atNextCommit(storedFirst,
                          [&] { drawn = testsupport::scalar(conn(), u"SELECT MAX(NoJual) FROM tr_jualrakitan_m"_s); });
        enterKitForCustomer();
        answerYes(); // "Simpan Data Baru ..?"
        press(Qt::Key_F9);
        settle();
        ASSERT_EQ(messageTexts(ui::MessageKind::Error).size(), 1) << messageTexts().join(u" / "_s).toStdString();
        EXPECT_TRUE(messageTexts(ui::MessageKind::Error).first().contains(u"belum dapat dipastikan"_s))
            << messageTexts().join(u" / "_s).toStdString();
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualrakitan_m"_s), storedFirst ? u"1"_s : u"0"_s);
        EXPECT_EQ(form.sale().lines().size(), 2u);

        link.pass();
        clearMessages();
        if (!storedFirst)
            answerYes(); // "Simpan Data Baru ..?"
        answerNo();      // "..., Berhasil .., Cetak..?"
        press(Qt::Key_F9);
        settle();
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(NoJual) FROM tr_jualrakitan_m"_s), drawn);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualrakitan_d"_s), u"2"_s);
        const QStringList told = messageTexts(ui::MessageKind::Information);
        if (storedFirst) {
            ASSERT_EQ(told.size(), 1) << messageTexts().join(u" / "_s).toStdString();
            EXPECT_EQ(told.first(), testsupport::storedBeforeMessage(u"No Penjualan : KR-"_s + drawn));
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.join(u" / "_s).toStdString();
        }
        EXPECT_TRUE(messageTexts(ui::MessageKind::Error).isEmpty() && messageTexts(ui::MessageKind::Warning).isEmpty())
            << messageTexts().join(u" / "_s).toStdString();
        EXPECT_TRUE(form.sale().lines().empty());
    }
}

// At 1366x768 the form opens maximised with room for eight lines; the
// currency starts at the branch's own; "Kode Sales*" is checked and gives
// the salesman's name to the header and the lines, "Teknisi" is found by
// code or name; the code, technician and warehouse lists open.
TEST_F(KitSaleStoreTest, TheFormOpensWholeAndNamesItsSalesmanAndTechnician)
{
    branch->exec(u"DELETE FROM tm_sales; INSERT INTO tm_sales (KodeSales, NamaSales, Aktif) VALUES ('S01', 'BUDI', 'Y');"
                 u"DELETE FROM tm_setupall WHERE Groups = 'Teknisi';"
                 u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Teknisi', 'T01', 'TONO')"_s);
    fields().StatusForm = u"Buat"_s;
    fields().autojurnal = u"N"_s;
    host().resize(1366, 640);   // the main window's work area at 1366x768
    auto &form = open<TFTransJualRakitan>();
    settle();
    auto *frame = qobject_cast<QMdiSubWindow *>(form.parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    const int rowHeight = form.GridDetil->view()->verticalHeader()->defaultSectionSize();
    EXPECT_GE(form.GridDetil->view()->viewport()->height(), 8 * rowHeight);
    EXPECT_LE(form.btnSimpan->mapTo(&form, QPoint(0, form.btnSimpan->height())).y(), form.height());
    EXPECT_EQ(form.dbValas->currentText(), u"IDR"_s);

    const auto opens = [&](const std::function<void()> &act) {
        QString opened;
        answerDialog([&](QDialog &d) {
            opened = QString::fromLatin1(d.metaObject()->className()).section(u"::"_s, -1);
            return int(QDialog::Rejected);
        });
        act();
        return opened;
    };
    EXPECT_EQ(opens([&] { click(u"btnKodeSales"_s); }), u"TFlistSales"_s);
    EXPECT_EQ(opens([&] { click(u"btnTeknisi"_s); }), u"TFlistTeknisi"_s);

    type(u"dbKodeSales"_s, u"S99"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts().value(0), u"Kode sales 'S99' tidak ada di master sales ..!"_s);
    EXPECT_EQ(focusedName(), u"dbKodeSales"_s);
    clearMessages();
    type(u"dbKodeSales"_s, u"s01"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(form.dbSales->text(), u"BUDI"_s);
    type(u"dbTeknisi"_s, u"XX"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts().value(0), u"Teknisi dengan kode / nama XX tidak ada!"_s);
    EXPECT_TRUE(form.dbTeknisi->text().isEmpty());
    EXPECT_EQ(focusedName(), u"dbTeknisi"_s);
    clearMessages();
    type(u"dbTeknisi"_s, u"T01"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(form.dbTeknisi->text(), u"TONO"_s);

    type(u"dbKodeRakitan"_s, u"SEPEDA"_s);
    press(Qt::Key_Return);
    settle();
    ASSERT_EQ(form.sale().lines().size(), 2u);
    QTableView *view = form.GridDetil->view();
    view->setFocus();
    view->setCurrentIndex(form.GridDetil->model()->index(0, form.GridDetil->model()->columnOf(u"KodeGd"_s)));
    EXPECT_EQ(opens([&] { press(Qt::Key_F2); }), u"TFlistGudang"_s);

    click(u"cbMCustomer"_s);
    type(u"dbKodeCust"_s, u"C001"_s);
    press(Qt::Key_Return);
    answerYes();
    answerNo(); // "..., Berhasil .., Cetak..?"
    press(Qt::Key_F9);
    settle();
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', KodeSales, Sales, Teknisi, Valas) FROM tr_jualrakitan_m"_s),
              u"S01|BUDI|TONO|IDR"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', IFNULL(Sales, ''), '/', IFNULL(Teknisi, ''))"
                    u" ORDER BY ItemJual) FROM tr_jualrakitan_d"_s),
              u"RODA:BUDI/,RAKIT:/TONO"_s);
}

// The number list: the period, the returnable-only switch and the named
// filters (customer, open only) in any combination, their values bound.
TEST_F(KitSaleStoreTest, TheListsQueryTable)
{
    fields().TglKerja = QDate(2025, 3, 14);
    KitSale cash = sale({line(u"RODA"_s, 2, 50000, 0, 30000)});
    ASSERT_EQ(save(cash, settings()).outcome, SaveResult::Saved);
    KitSale credit = sale({line(u"RODA"_s, 1, 50000, 0, 30000)}, 10000);
    ASSERT_EQ(save(credit, settings()).outcome, SaveResult::Saved);
    KitSale february = sale({line(u"ADA"_s, 1, 15000, 0, 9000)});
    february.header.TglJual = QDate(2025, 2, 10);
    ASSERT_EQ(save(february, settings()).outcome, SaveResult::Saved);
    // The cash sale comes back in full.
    testsupport::savedKitReturn(conn(), testsupport::kitReturnOf(conn(), u"RR"_s, QDate(2025, 3, 14), u"KR"_s,
                                                                 cash.header.NoJual));
    const QString c = cash.header.NoJual, k = credit.header.NoJual, f = february.header.NoJual;

    const struct {
        const char *name;
        bool month, returnable, open;
        QString customer;
        QStringList numbers;
    } cases[] = {
        {"every period", false, false, false, {}, {c, k, f}},
        {"the work date's month", true, false, false, {}, {c, k}},
        {"returnable only", false, true, false, {}, {k, f}},
        {"one customer", false, false, false, u"C001"_s, {k}},
        {"open only in the month", true, false, true, {}, {k}},
        {"a customer code with a quote", false, false, false, u"C0'1"_s, {}},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        TFlistJualRakitan list;
        list.HanyaBisaRetur = tc.returnable;
        list.HanyaSisa = tc.open;
        list.KodeCust = tc.customer;
        QStringList shown;
        answerDialog([&](QDialog &) {
            if (tc.month)
                list.rbBulan->setChecked(true);
            db::Dataset &rows = list.shownRows();
            for (int r = 0; r < rows.recordCount(); ++r)
                shown << db::values::toString(rows.cell(r, rows.fieldIndex(u"NoJual"_s)));
            return int(QDialog::Rejected);
        });
        list.showModal();
        EXPECT_EQ(shown, tc.numbers);
    }
}

// Choosing in the upper grid gives the sale with its cash flag; a line of
// the lower grid the sale and the line; Esc in the search box nothing.
// Cash sales are painted.
TEST_F(KitSaleStoreTest, TheListGivesASaleOrOneOfItsLines)
{
    KitSale credit = sale({line(u"RODA"_s, 1, 50000, 0, 30000), line(u"ADA"_s, 1, 15000, 0, 9000)}, 10000);
    ASSERT_EQ(save(credit, settings()).outcome, SaveResult::Saved);
    KitSale cash = sale({line(u"RODA"_s, 1, 50000, 0, 30000)});
    ASSERT_EQ(save(cash, settings()).outcome, SaveResult::Saved);
    {
        TFlistJualRakitan list;
        QColor painted[2];
        answerDialog([&](QDialog &) {
            for (int r = 0; r < 2; ++r)
                painted[r] = list.Gridlist->model()->data(list.Gridlist->model()->index(r, 0), Qt::BackgroundRole)
                                 .value<QColor>();
            type(u"dbcari"_s, credit.header.NoJual);
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            return int(QDialog::Accepted);
        });
        list.showModal();
        EXPECT_EQ(list.NoJual, credit.header.NoJual);
        EXPECT_EQ(list.StatusCash, u"N"_s);
        EXPECT_EQ(list.KodeCustTerpilih, u"C001"_s);
        EXPECT_EQ(list.Sisa, rp(55000));
        EXPECT_FALSE(list.DariDetil);
        EXPECT_FALSE(painted[0].isValid());
        EXPECT_EQ(painted[1], ui::colorFromBgr(0xB3FFFF));
    }
    {
        TFlistJualRakitan list;
        answerDialog([&](QDialog &) {
            list.QDetil.last();
            list.GridDetilDblClick();
            return int(QDialog::Accepted);
        });
        list.showModal();
        EXPECT_EQ(list.NoJual, credit.header.NoJual);
        EXPECT_TRUE(list.DariDetil);
        EXPECT_EQ(list.ItemJual, 2);
        EXPECT_TRUE(list.StatusCash.isEmpty());
    }
    TFlistJualRakitan list;
    answerDialog([&](QDialog &) {
        focus(u"dbcari"_s);
        press(Qt::Key_Escape);
        return int(QDialog::Rejected);
    });
    list.showModal();
    EXPECT_TRUE(list.NoJual.isEmpty());
}

// The invoice reads the sale by code and number (a second code's sale of
// the same number stays out), words the stored total, shows a paid sale's
// open amount as a dash, and leaves header and footer off the first and
// last pages only past the rows per page.
TEST_F(KitSaleStoreTest, TheInvoiceOfAStoredSale)
{
    std::vector<KitSaleLine> seventeen(17, line(u"RODA"_s, 1, 10000, 0, 5000));
    KitSale s = sale(seventeen);
    ASSERT_EQ(save(s, settings()).outcome, SaveResult::Saved);
    // Edit mode stores a typed number that is new as a new sale.
    KitSale other = sale({line(u"ADA"_s, 1, 15000, 0, 9000)}, -1, s.header.NoJual);
    other.header.TransJual = u"KS"_s;
    ASSERT_EQ(save(other, settings(true)).outcome, SaveResult::Saved);

    KitInvoice invoice(conn());
    invoice.open(u"KR"_s, s.header.NoJual);
    EXPECT_EQ(invoice.rows(), 17);
    EXPECT_EQ(invoice.data().parameters().value(u"terbilang"_s).toString(), app::Terbilang(170000) + u"Rupiah"_s);
    EXPECT_EQ(invoice.data().parameters().value(u"nkembali"_s).toString(), u"-  "_s);
    report::Layout layout = invoice.layout(QString(), 17);
    EXPECT_TRUE(layout.pageFooterOnFirstPage && layout.pageHeaderOnLastPage);

    KitSale longer = sale(std::vector<KitSaleLine>(18, line(u"RODA"_s, 1, 10000, 0, 5000)));
    ASSERT_EQ(save(longer, settings()).outcome, SaveResult::Saved);
    invoice.open(u"KR"_s, longer.header.NoJual);
    layout = invoice.layout(QString(), 17);
    EXPECT_FALSE(layout.pageFooterOnFirstPage || layout.pageHeaderOnLastPage);
}

// F7: the payment dialog gets the sale's figures and hands back what it
// confirms (a cancel nothing); the new sale's "Cetak..?" prints the
// invoice. The template row is written at every opening, the rows per
// page once.
TEST_F(KitSaleStoreTest, TheFormTakesThePaymentAndPrints)
{
    branch->exec(u"DELETE FROM tm_setupall WHERE setupall_id IN (874, 253);"
                 u"INSERT INTO tm_setupall (setupall_id, Groups, SubGroups, NilaiNum, NilaiChar, KetNilai) VALUES"
                 u" (874, 'Template', 'LapInvoiceRakitan', 0, 'Lain', 'Lain.rtm'),"
                 u" (253, 'Penjualan Rakitan', 'JmlBrsCetakGrafik', 20, '', '')"_s);
    fields().StatusForm = u"Buat"_s;
    fields().autojurnal = u"N"_s;
    auto &form = open<TFTransJualRakitan>();
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT CONCAT(NilaiChar, '/', KetNilai) FROM tm_setupall WHERE setupall_id=874),"
                    u" '|', (SELECT ROUND(NilaiNum) FROM tm_setupall WHERE setupall_id=253))"_s),
              u"Report/LapInvoiceRakitan.rtm|20"_s);
    EXPECT_FALSE(widget<QPushButton>(u"btnCetak"_s)->isVisible());
    enterKitForCustomer();
    ASSERT_EQ(form.sale().header.Nilai, rp(125000));

    answerDialog([&](QDialog &) {
        type(u"dbBayarTunai"_s, u"999"_s);
        press(Qt::Key_F10);
        return int(QDialog::Rejected);
    });
    press(Qt::Key_F7);
    EXPECT_EQ(form.sale().header.Sisa, rp(125000));
    answerDialog([&](QDialog &) {
        type(u"dbPpn"_s, u"10"_s);
        press(Qt::Key_Return);
        type(u"dbBayarTunai"_s, u"100000"_s);
        press(Qt::Key_Return);
        press(Qt::Key_F9);
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F7);
    EXPECT_EQ(form.sale().header.PPNRps, rp(12500));
    EXPECT_EQ(form.sale().header.Nilai, rp(137500));
    EXPECT_EQ(form.sale().header.Sisa, rp(37500));
    EXPECT_TRUE(widget<QPushButton>(u"btnCetak"_s)->isVisible());

    report::OutputRecorder printed;
    answerYes(); // Simpan Data Baru ..?
    answerYes(); // ..., Cetak..?
    press(Qt::Key_F9);
    settle();
    EXPECT_EQ(value(u"SELECT CONCAT(Nilai, '|', PPNRps, '|', BayarTunai, '|', Sisa) FROM tr_jualrakitan_m"_s),
              u"137500.0000|12500.0000|100000.0000|37500.0000"_s);
    ASSERT_EQ(printed.jobs().size(), size_t(1));
    EXPECT_EQ(printed.jobs().front().document.pages.size(), size_t(1));
    EXPECT_FALSE(widget<QPushButton>(u"btnCetak"_s)->isVisible());
}

// Items typed into the grid: by code at the price level's price, by a
// unit's barcode in that unit, a unit chosen afterwards; the factor and the
// cost (the average times the factor) follow the unit to the stored line.
// An unknown item or warehouse and a negative quantity are refused
// with the entry kept.
TEST_F(KitSaleStoreTest, ItemsByCodeBarcodeAndUnit)
{
    const struct {
        const char *name;
        bool retail;
        QStringList typed; // field=text, in order
        QString message;   // the refusal, or empty
        QString stored;    // KodeBrg:Satuan:Jml:Harga:Konv:HargaAvg
    } cases[] = {
        {"code, wholesale price", false, {u"KodeBrg=roda"_s}, {}, u"RODA:PCS:1:55000:1:30000"_s},
        {"code, retail price", true, {u"KodeBrg=RODA"_s, u"Jml=3"_s}, {}, u"RODA:PCS:3:60000:1:30000"_s},
        {"barcode of the dozen", false, {u"KodeBrg=8990000000017"_s}, {}, u"RODA:LSN:1:550000:12:360000"_s},
        {"unit chosen after", false, {u"KodeBrg=RODA"_s, u"Satuan=LSN"_s}, {}, u"RODA:LSN:1:550000:12:360000"_s},
        {"unknown item with a quote", false, {u"KodeBrg=RO'DA"_s},
         u"Kode Barang RO'DA Tidak Ada di Master Barang ..!"_s, {}},
        {"unknown barcode", false, {u"KodeBrg=8990000000099"_s},
         u"Kode Barang 8990000000099 Tidak Ada di Master Barang ..!"_s, {}},
        {"unknown warehouse", false, {u"KodeBrg=RODA"_s, u"KodeGd=ZZ"_s},
         u"Kode Gudang ZZ Tidak Ada, Kode Barang RODA ..!"_s, u"RODA:PCS:1:55000:1:30000"_s},
        {"negative quantity", false, {u"KodeBrg=RODA"_s, u"Jml=-2"_s},
         u"Jumlah, Harga dan Diskon Kode Barang RODA Tidak Boleh Negatif ..!"_s, u"RODA:PCS:1:55000:1:30000"_s},
    };
    fields().StatusForm = u"Buat"_s;
    fields().autojurnal = u"N"_s;
    fields().ModeBarcode = u"Y"_s;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepareBranch();
        auto &form = open<TFTransJualRakitan>();
        form.rbHargaRetail->setChecked(c.retail);
        form.rbHargaGrosir->setChecked(!c.retail);
        clearMessages();
        focus(u"GridDetil"_s);
        press(Qt::Key_Insert);
        for (const QString &entry : c.typed) {
            const QString field = entry.section(u'=', 0, 0), text = entry.section(u'=', 1);
            QTableView *view = form.GridDetil->view();
            const QModelIndex cell = form.GridDetil->model()->index(std::max(0, form.GridDetil->currentRow()),
                                                                   form.GridDetil->model()->columnOf(field));
            view->setCurrentIndex(cell);
            view->edit(cell);
            settle();
            QWidget *editor = QApplication::focusWidget();
            ASSERT_NE(editor, nullptr) << field.toStdString();
            if (auto *units = qobject_cast<QComboBox *>(editor)) {
                // The unit cell offers the item's units only.
                ASSERT_GE(units->findText(text), 0) << text.toStdString();
                units->setCurrentIndex(units->findText(text));
            } else {
                qobject_cast<QLineEdit *>(editor)->selectAll();
                QTest::keyClicks(editor, text);
            }
            QTest::keyClick(editor, Qt::Key_Return);
            settle();
        }
        EXPECT_EQ(messageTexts().value(0), c.message);
        if (!c.message.isEmpty()) {
            // A refused entry does not land: the line keeps what it held.
            QStringList held;
            for (const KitSaleLine &l : form.sale().lines())
                held << QStringList{l.KodeBrg, l.Satuan, QString::number(l.Jml), l.Harga.toDisplay(0).remove(u'.'),
                                    QString::number(l.Konv), l.HargaAvg.toDisplay(0).remove(u'.')}.join(u':');
            EXPECT_EQ(held.join(u','), c.stored);
            form.close();
            settle();
            continue;
        }
        clearMessages();
        click(u"cbMCustomer"_s);
        type(u"dbKodeCust"_s, u"C001"_s);
        press(Qt::Key_Return);
        answerYes();
        answerNo();
        press(Qt::Key_F9);
        settle();
        EXPECT_EQ(value(u"SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(':', KodeBrg, Satuan, ROUND(Jml), ROUND(Harga), ROUND(Konv),"
                        u" ROUND(HargaAvg))), '') FROM tr_jualrakitan_d"_s),
                  c.stored);
        form.close();
        settle();
    }
}

// The minimum-stock warning comes after the commit, once per item and
// warehouse, and never stops the save.
TEST_F(KitSaleStoreTest, MinimumStockWarningsAfterTheCommit)
{
    KitSale s = sale({line(u"RODA"_s, 3, 50000, 0, 30000), line(u"RODA"_s, 3, 50000, 0, 30000),
                      line(u"ADA"_s, 1, 15000, 0, 9000)});
    const SaveResult r = save(s, settings());
    ASSERT_EQ(r.outcome, SaveResult::Saved);
    EXPECT_EQ(r.warnings, QStringList{u"Stock barang RODA mendekati stock minim \n(posisi stock=94 , stockminimum= 95)"
                                      u"\nMohon segera melakukan pengorderan.."_s});
}

// On a slow link a save costs its round trips: the sale waits for the
// server as often with 40 lines as with 2, each line's stock read coming
// back with the lines (after one sale that finds the counters made).
TEST_F(KitSaleStoreTest, ASaleWaitsForTheServerAsOftenWhateverItsLines)
{
    std::vector<std::uint64_t> trips;
    for (const int count : {1, 2, 40}) {
        KitSale s = sale(std::vector<KitSaleLine>(size_t(count), line(u"RODA"_s, 1, 50000, 0, 30000)));
        const std::uint64_t before = conn().roundTrips();
        ASSERT_EQ(save(s, settings()).outcome, SaveResult::Saved);
        trips.push_back(conn().roundTrips() - before);
    }
    EXPECT_EQ(trips[2], trips[1]) << trips[0];
}

// A new two-line sale on credit, with its journal, is saved in no more
// statements than it takes today: the description writing the rows sends
// what the hand-typed texts sent.
TEST_F(KitSaleStoreTest, ANewTwoLineSaleSendsNoMoreStatementsThanToday)
{
    KitSale first = sale({line(u"RODA"_s, 1, 50000, 0, 30000)});
    ASSERT_EQ(save(first, settings()).outcome, SaveResult::Saved); // the counters made
    KitSale s = sale({line(u"RODA"_s, 2, 50000, 5000, 30000), line(u"ADA"_s, 1, 15000, 0, 9000)}, 20000);
    const QStringList sent = testsupport::statementsSent(conn(), [&] {
        ASSERT_EQ(save(s, settings()).outcome, SaveResult::Saved);
    });
    // The texts sent (one round trip each) and the statements in them.
    qsizetype statements = 0;
    for (const QString &text : sent)
        statements += text.split(u";\n"_s, Qt::SkipEmptyParts).size();
    EXPECT_LE(sent.size(), 13) << sent.join(u"\n"_s).toStdString();
    EXPECT_LE(statements, 38) << sent.join(u"\n"_s).toStdString();
}

// The lines are judged in their order: the first line's shortage goes
// before the second's delivery above its order line.
TEST_F(KitSaleStoreTest, AnEarlierLinesShortageGoesFirst)
{
    KitSaleLine fromOrder = line(u"RODA"_s, 12, 50000, 0, 30000);
    fromOrder.NoPO = u"PO1"_s;
    fromOrder.ItemPO = 1;
    KitSale s = sale({line(u"KURANG"_s, 3, 15000, 0, 7000), fromOrder});
    const SaveResult r = save(s, settings());
    EXPECT_EQ(r.message, u"Stock Kode Barang : KURANG, Di Gudang : GD1, Tidak Mencukupi ..!"_s);
    EXPECT_EQ(leftBehind(), u"0/0/0/0/0/0/0"_s);
}

// Lines of one item in one warehouse are judged together against its stock:
// each may fit alone while the sale as a whole takes more than there is.
TEST_F(KitSaleStoreTest, LinesOfOneItemTogetherMayNotTakeMoreThanItsStock)
{
    const struct {
        const char *name;
        std::vector<KitSaleLine> lines;
        QString refusal; // empty: saved
        QString stockLeft;
    } cases[] = {
        {"together exactly the stock", {line(u"ADA"_s, 6, 15000, 0, 9000), line(u"ADA"_s, 4, 15000, 0, 9000)}, {},
         u"0"_s},
        {"together one more than the stock",
         {line(u"ADA"_s, 6, 15000, 0, 9000), line(u"ADA"_s, 5, 15000, 0, 9000)},
         u"Stock Kode Barang : ADA, Di Gudang : GD1, Tidak Mencukupi ..!"_s, u"10"_s},
        {"another item between them",
         {line(u"ADA"_s, 6, 15000, 0, 9000), line(u"RODA"_s, 2, 50000, 0, 30000), line(u"ADA"_s, 5, 15000, 0, 9000)},
         u"Stock Kode Barang : ADA, Di Gudang : GD1, Tidak Mencukupi ..!"_s, u"10"_s},
        // The server finds the stock row of a code typed in small letters.
        {"the item typed in small letters, more than the stock",
         {line(u"RODA"_s, 2, 50000, 0, 30000), line(u"ada"_s, 11, 15000, 0, 9000)},
         u"Stock Kode Barang : ada, Di Gudang : GD1, Tidak Mencukupi ..!"_s, u"10"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepareBranch();
        KitSale s = sale(c.lines);
        const SaveResult r = save(s, settings());
        EXPECT_EQ(r.outcome, c.refusal.isEmpty() ? SaveResult::Saved : SaveResult::Refused) << r.message.toStdString();
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(r.message, c.refusal);
            EXPECT_EQ(leftBehind(), u"0/0/0/0/0/0/0"_s);
        }
        EXPECT_EQ(value(u"SELECT 0e0 + StockAkhir FROM tm_stockbrg WHERE KodeBrg='ADA' AND KodeGd='GD1'"_s),
                  c.stockLeft);
        EXPECT_EQ(autocommit(), u"1"_s);
    }
}

// A sale drawn from a kit sales order delivers at most what the order has
// open, kits and lines, over all its sales; the lines take the items' cost.
TEST_F(KitSaleStoreTest, AnOrderDeliversAtMostWhatIsOpen)
{
    const struct {
        const char *name;
        int kits;
        double extraRoda; // added to the drawn quantity of RODA
        bool withoutService;
        QString refusal;
    } cases[] = {
        {"all that is open", 5, 0, false, {}},
        {"a line above its order line", 5, 2, false, u"Jumlah Kode Barang : RODA Melebihi Sisa SO PO1 ..!"_s},
        {"more kits than ordered", 6, -2, true, u"Jumlah Rakitan Tidak Boleh Lebih Dari 5..!"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepareBranch();
        KitOrder order;
        ASSERT_TRUE(readKitOrder(conn(), u"PO1"_s, 0, order));
        KitSale s;
        s.header.TransJual = u"KR"_s;
        s.header.TglJual = QDate(2025, 3, 14);
        s.expandOrder(order, u"Budi"_s, u"Tono"_s);
        ASSERT_EQ(s.lines().size(), 2u);
        EXPECT_EQ(s.header.NamaCust, u"TOKO MAJU"_s);
        s.setKitCount(c.kits);
        KitSaleLine roda = s.lines()[0];
        roda.Jml += c.extraRoda;
        s.setLine(0, roda);
        if (c.withoutService)
            s.removeLine(1);
        const SaveResult r = save(s, settings());
        if (c.refusal.isEmpty()) {
            ASSERT_EQ(r.outcome, SaveResult::Saved) << r.message.toStdString();
            EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT_WS(':', KodeBrg, ROUND(Jml), ROUND(HargaAvg), IFNULL(Sales, ''),"
                            u" IFNULL(Teknisi, '')) ORDER BY ItemJual) FROM tr_jualrakitan_d"_s),
                      u"RODA:10:30000:Budi:,RAKIT:5:0::Tono"_s);
            EXPECT_EQ(value(u"SELECT CONCAT_WS('|', NoPO, KodeCust, NamaCust, JmlRakitan) FROM tr_jualrakitan_m"_s),
                      u"PO1|C001|TOKO MAJU|5"_s);
        } else {
            EXPECT_EQ(r.outcome, SaveResult::Refused);
            EXPECT_EQ(r.message, c.refusal);
            EXPECT_EQ(leftBehind(), u"0/0/0/0/0/0/0"_s);
        }
    }
}

// F11 draws the open lines of the order chosen in the order list; a kit
// count above the open kits is refused, a smaller one takes each line's
// share per kit.
TEST_F(KitSaleStoreTest, TheFormDrawsAKitSalesOrder)
{
    fields().StatusForm = u"Buat"_s;
    fields().autojurnal = u"N"_s;
    fields().TglKerja = QDate(2025, 3, 14);
    auto &form = open<TFTransJualRakitan>();
    drawOrderPO1();
    ASSERT_EQ(form.sale().lines().size(), 2u);
    EXPECT_EQ(widget<QLineEdit>(u"dbKodeSO"_s)->text(), u"PO1"_s);
    EXPECT_EQ(widget<QLineEdit>(u"dbNamaCust"_s)->text(), u"TOKO MAJU"_s);
    type(u"dbJmlRakitan"_s, u"6"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts().value(0), u"Jumlah Rakitan Tidak Boleh Lebih Dari 5..!"_s);
    clearMessages();
    type(u"dbJmlRakitan"_s, u"2"_s);
    press(Qt::Key_Return);
    settle();
    answerYes();
    answerNo();
    press(Qt::Key_F9);
    settle();
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT_WS(':', KodeBrg, ROUND(Jml), NoPO, ItemPO) ORDER BY ItemJual)"
                    u" FROM tr_jualrakitan_d"_s),
              u"RODA:4:PO1:1,RAKIT:2:PO1:2"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', m.SdhTerima, (SELECT SUM(SdhTerima) FROM tr_pojualrakitan_d))"
                    u" FROM tr_pojualrakitan_m m"_s),
              u"2|6"_s);
}

// The journal's other cases: no journal without the switch, the cost of
// lines drawn from an order, a new date keeping the journal's number, and a
// posted journal refusing the re-save; balanced wherever one is written.
TEST_F(KitSaleStoreTest, JournalRowCases)
{
    {
        SCOPED_TRACE("autojurnal N");
        KitSale s = sale({line(u"RODA"_s, 2, 50000, 0, 30000)});
        SaveSettings st = settings();
        st.autojurnal = false;
        ASSERT_EQ(save(s, st).outcome, SaveResult::Saved);
        EXPECT_EQ(journal(s.header.NoJual), u"<none>"_s);
    }
    {
        SCOPED_TRACE("lines drawn from an order");
        prepareBranch();
        KitOrder order;
        ASSERT_TRUE(readKitOrder(conn(), u"PO1"_s, 0, order));
        KitSale s = sale({});
        s.expandOrder(order, {}, {});
        s.setKitCount(2);
        s.setPayments(s.header.Nilai, {}, {});
        ASSERT_EQ(save(s, settings()).outcome, SaveResult::Saved);
        EXPECT_EQ(journal(s.header.NoJual),
                  u"511001 D 120000; 111001 D 250000; 113001 K 120000; 411001 K 200000; 411002 K 50000 | seimbang"_s);
    }
    prepareBranch();
    KitSale s = sale({line(u"RODA"_s, 2, 50000, 0, 30000)});
    ASSERT_EQ(save(s, settings()).outcome, SaveResult::Saved);
    const QString journalNo = u"SELECT CONCAT(No_bukti, '|', Tgl_validasi) FROM tjurnal_m WHERE Sandi_Trans_Id='KR'"_s;
    const QString before = value(journalNo);
    {
        SCOPED_TRACE("a new date keeps the number");
        KitSale moved;
        ASSERT_TRUE(loadKitSale(conn(), u"KR"_s, s.header.NoJual, moved));
        moved.header.TglJual = QDate(2025, 3, 20);
        ASSERT_EQ(save(moved, settings(true)).outcome, SaveResult::Saved);
        EXPECT_EQ(value(journalNo), before.section(u'|', 0, 0) + u"|2025-03-20"_s);
        EXPECT_TRUE(journal(s.header.NoJual).endsWith(u"| seimbang"_s));
    }
    {
        SCOPED_TRACE("a posted journal refuses");
        branch->exec(u"UPDATE tjurnal_m SET Pst = 1 WHERE Sandi_Trans_Id='KR'"_s);
        KitSale again;
        ASSERT_TRUE(loadKitSale(conn(), u"KR"_s, s.header.NoJual, again));
        again.addLine(line(u"ADA"_s, 1, 15000, 0, 9000));
        again.setPayments(again.header.Nilai, {}, {});
        const SaveResult r = save(again, settings(true));
        EXPECT_EQ(r.outcome, SaveResult::Refused);
        EXPECT_TRUE(r.message.endsWith(u"di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s))
            << r.message.toStdString();
        EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_jualrakitan_d), '|', Nilai) FROM tr_jualrakitan_m"_s),
                  u"1|100000.0000"_s);
    }
}

// Bad input in the saved sale: refused in the sale's words before anything
// is written, or (quotes) stored as typed; never half a sale.
TEST_F(KitSaleStoreTest, BadInputIsRefusedAndNothingHalfSaved)
{
    const struct {
        const char *name;
        std::function<void(KitSale &)> spoil;
        SaveResult::Outcome outcome;
        QString message;
    } cases[] = {
        {"negative kit count", [](KitSale &s) { s.header.JmlRakitan = -1; }, SaveResult::Invalid,
         u"Jumlah Rakitan SEPEDA Tidak Boleh Negatif ..!"_s},
        {"negative price",
         [](KitSale &s) {
             KitSaleLine l = s.lines()[0];
             l.Harga = rp(-1);
             s.setLine(0, l);
         },
         SaveResult::Invalid, u"Jumlah, Harga dan Diskon Kode Barang : RODA Tidak Boleh Negatif ..!"_s},
        {"negative header discount", [](KitSale &s) { s.setHeaderAmounts(rp(-5), {}, 0); }, SaveResult::Invalid,
         u"Diskon, Tambahan dan PPN Tidak Boleh Negatif ..!"_s},
        {"discount above the price",
         [](KitSale &s) {
             KitSaleLine l = s.lines()[0];
             l.Disc = rp(60000);
             s.setLine(0, l);
         },
         SaveResult::Invalid, u"Diskon Kode Barang : RODA Melebihi Harga ..!"_s},
        {"unknown item with a quote", [](KitSale &s) { s.addLine(line(u"RO'DA"_s, 1, 100, 0, 0)); },
         SaveResult::Refused, u"Kode Barang RO'DA Tidak Ada di Master Barang ..!"_s},
        {"unknown warehouse",
         [](KitSale &s) {
             KitSaleLine l = s.lines()[0];
             l.KodeGd = u"Z'Z"_s;
             s.setLine(0, l);
         },
         SaveResult::Refused, u"Kode Gudang Z'Z Tidak Ada ..!"_s},
        {"names with quotes", [](KitSale &s) { s.header.Keterangan = u"Sepeda 'Kancil' untuk \"Budi\""_s; },
         SaveResult::Saved, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepareBranch();
        KitSale s = sale({line(u"RODA"_s, 2, 50000, 0, 30000)}, 0);
        c.spoil(s);
        s.setPayments(s.header.Nilai, {}, {});
        const SaveResult r = save(s, settings(false, true));
        EXPECT_EQ(r.outcome, c.outcome) << r.message.toStdString();
        EXPECT_EQ(r.message, c.message);
        if (c.outcome == SaveResult::Saved)
            EXPECT_EQ(value(u"SELECT Keterangan FROM tr_jualrakitan_m"_s), s.header.Keterangan);
        else
            EXPECT_EQ(leftBehind(), u"0/0/0/0/0/0/0"_s);
        EXPECT_EQ(autocommit(), u"1"_s);
    }
}

} // namespace

namespace {

// "Master Customer": a new sale starts with a walk-in customer typed in;
// a sale left open without a customer code opens the code, whose customer
// shows in the labels; the currency sets its rate, which the user may
// change, and the due date is typed; all of it stored and shown again in
// mode Edit.
TEST_F(KitSaleStoreTest, TheCustomerBoxCurrencyAndDueDate)
{
    fields().StatusForm = u"Buat"_s;
    fields().autojurnal = u"N"_s;
    auto &form = open<TFTransJualRakitan>();
    const auto walkIn = [&] {
        return QStringList{form.cbMCustomer->isChecked() ? u"master"_s : u"walk-in"_s,
                           form.dbKodeCust->isEnabled() ? u"code open"_s : u"code shut"_s,
                           form.dbNamaCust->isVisible() ? u"name typed"_s : u"name shown"_s,
                           form.lblNamaCust->isVisible() ? u"label"_s : u"no label"_s}
            .join(u',');
    };
    EXPECT_EQ(walkIn(), u"walk-in,code shut,name typed,no label"_s);
    type(u"dbKodeRakitan"_s, u"SEPEDA"_s);
    press(Qt::Key_Return);
    settle();
    type(u"dbNamaCust"_s, u"PAK BUDI"_s);
    press(Qt::Key_F9); // nothing paid
    EXPECT_EQ(messageTexts().value(0), u"Pembayaran Tidak Cash, Harus Isi Kode Customer* ..!"_s);
    EXPECT_EQ(walkIn(), u"master,code open,name shown,label"_s);
    EXPECT_EQ(focusedName(), u"dbKodeCust"_s);
    click(u"cbMCustomer"_s); // back to a walk-in customer
    EXPECT_EQ(walkIn(), u"walk-in,code shut,name typed,no label"_s);
    EXPECT_EQ(form.dbNamaCust->text(), u"PAK BUDI"_s);
    click(u"cbMCustomer"_s);
    type(u"dbKodeCust"_s, u"C001"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(form.lblNamaCust->text(), u"TOKO MAJU"_s);

    focus(u"dbValas"_s);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(form.dbValas->currentText(), u"USD"_s);
    EXPECT_EQ(form.dbRate->text(), u"15.500"_s);
    type(u"dbRate"_s, u"15600"_s);
    type(u"dbJatuhTempo"_s, QString());
    press(Qt::Key_Delete); // blank, then typed afresh
    QTest::keyClicks(QApplication::focusWidget(), u"13042025"_s);
    answerYes();
    answerNo();
    press(Qt::Key_F9);
    settle();
    const QString stored = value(u"SELECT CONCAT_WS('|', NoJual, KodeCust, NamaCust, StatusCash, Valas, ROUND(ExRate),"
                                 u" TglJt) FROM tr_jualrakitan_m"_s);
    EXPECT_EQ(stored.section(u'|', 1), u"C001|TOKO MAJU|N|USD|15600|2025-04-13"_s);
    EXPECT_EQ(walkIn(), u"walk-in,code shut,name typed,no label"_s);
    form.close();
    settle();

    fields().StatusForm = u"Edit"_s;
    auto &edit = open<TFTransJualRakitan>();
    EXPECT_FALSE(edit.cbMCustomer->isEnabled());
    type(u"dbNoJual"_s, stored.section(u'|', 0, 0));
    answerYes(); // "Edit No Penjualan Grosir <number>..?"
    press(Qt::Key_Return);
    settle();
    EXPECT_EQ(QStringList({edit.cbMCustomer->isChecked() ? u"master"_s : u"walk-in"_s, edit.lblNamaCust->text(),
                           edit.dbValas->currentText(), edit.dbRate->text(),
                           edit.dbJatuhTempo->value().toString(Qt::ISODate)})
                  .join(u'|'),
              u"master|TOKO MAJU|USD|15.600|2025-04-13"_s);
}

// Part paid by card through the payment dialog's C.Card: the card's type,
// number, bank and holder are stored with the amounts, and the journal takes
// cash and card as received, the rest on the customer.
TEST_F(KitSaleStoreTest, APaymentPartlyByCard)
{
    fields().StatusForm = u"Buat"_s;
    fields().autojurnal = u"Y"_s;
    fields().TglKerja = QDate(2025, 3, 14);
    branch->exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'Hpp', '511001'),"
                 u" ('AutoJurnal', 'Kas', '111001'), ('AutoJurnal', 'PendapatanDiskon', '412001'),"
                 u" ('AutoJurnal', 'PersediaanBarang', '113001'), ('AutoJurnal', 'PendapatanPenjualan', '411001'),"
                 u" ('AutoJurnal', 'PendapatanLain', '411002'), ('AutoJurnal', 'PPNKeluaran', '213001')"_s);
    auto &form = open<TFTransJualRakitan>();
    enterKitForCustomer();
    ASSERT_EQ(form.sale().header.Nilai, rp(125000));
    answerDialog([&](QDialog &) {
        type(u"dbBayarTunai"_s, u"20000"_s);
        press(Qt::Key_Return);
        answerCardDialog({.typeIndex = 1, // Visa
                          .number = u"4111222233334444"_s,
                          .bank = u"BCA"_s,
                          .holder = u"Budi"_s,
                          .amount = u"80000"_s,
                          .account = u"111001"_s});
        press(Qt::Key_F2);
        press(Qt::Key_F9);
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F7);
    EXPECT_EQ(form.sale().header.Sisa, rp(25000));
    EXPECT_EQ(widget<QLineEdit>(u"dbSisa"_s)->text(), u"25.000"_s);
    clearMessages();
    answerYes();
    answerNo();
    press(Qt::Key_F9);
    settle();
    EXPECT_EQ(messageTexts().value(1).left(19), u"Simpan Data Baru No"_s);
    const QString number = value(u"SELECT NoJual FROM tr_jualrakitan_m"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', ROUND(Nilai), ROUND(BayarTunai), ROUND(BayarCard), ROUND(Sisa), TipeCard,"
                    u" NoCard, BankCard, NamaCard, StatusCash) FROM tr_jualrakitan_m"_s),
              u"125000|20000|80000|25000|Visa|4111222233334444|BCA|Budi|N"_s);
    // Cost 2 x 30,000 and the service at none; cash and card 100,000, the
    // customer 25,000; revenue 100,000 and the service 25,000.
    EXPECT_EQ(journal(number), u"511001 D 60000; 111001 D 100000; 112001 D 25000; 113001 K 60000; 411001 K 100000;"
                               u" 411002 K 25000 | seimbang"_s);
}

// The designer is for super users only, on the invoice's layout over the
// sale in the number box, saving where the invoice's "Template" row says.
TEST_F(KitSaleStoreTest, TheDesignButtonOpensTheInvoiceLayout)
{
    fields().StatusForm = u"Edit"_s;
    for (const bool super : {false, true}) {
        SCOPED_TRACE(super);
        dm().SuperUser = super ? u"Y"_s : u"N"_s;
        auto &form = open<TFTransJualRakitan>();
        EXPECT_EQ(form.btnDesign->isVisible(), super);
        if (super) {
            QString shown;
            answerDialog([&](QDialog &d) {
                shown = d.windowTitle() + u'|' + (dynamic_cast<report::LayoutEditor *>(&d) ? u"editor"_s : u"other"_s);
                return int(QDialog::Rejected);
            });
            click(u"btnDesign"_s);
            EXPECT_EQ(shown, u"Design Report - LapInvoiceRakitan|editor"_s);
        }
        form.close();
        settle();
    }
}

// With ModeBarcode "Y" a barcode typed into the item code (more than 12
// characters) fills its line as soon as its last key is released, and the
// grid goes on to the next column; without it the code waits for Enter.
TEST_F(KitSaleStoreTest, AScannedBarcodeCompletesItsLine)
{
    fields().StatusForm = u"Buat"_s;
    for (const auto &[mode, filled] : {std::pair{u"y"_s, u"RODA:LSN|NAMA BARANG"_s}, {u"N"_s, u"|KODE BARANG"_s}}) {
        SCOPED_TRACE(mode.toStdString());
        fields().ModeBarcode = mode;
        auto &form = open<TFTransJualRakitan>();
        focus(u"GridDetil"_s);
        press(Qt::Key_Insert);
        QTableView *view = form.GridDetil->view();
        const QModelIndex cell = form.GridDetil->model()->index(0, form.GridDetil->model()->columnOf(u"KodeBrg"_s));
        view->setCurrentIndex(cell);
        view->edit(cell);
        settle();
        QTest::keyClicks(QApplication::focusWidget(), u"8990000000017"_s);
        settle();
        QStringList lines;
        for (const KitSaleLine &l : form.sale().lines())
            lines << l.KodeBrg + u':' + l.Satuan;
        const int column = view->currentIndex().column();
        EXPECT_EQ(lines.join(u',') + u'|' + form.GridDetil->model()->headerData(column, Qt::Horizontal).toString(),
                  filled);
        form.close();
        settle();
    }
}

// The order columns of the lines ("No SO", "Item SO") show with the kit
// sales orders' menu entry active, and the lines drawn from an order show
// its number and line there.
TEST_F(KitSaleStoreTest, TheOrderColumnsFollowTheMenuSwitch)
{
    fields().StatusForm = u"Buat"_s;
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        branch->exec(u"UPDATE tmenu SET status_aktive = '%1' WHERE lower(menu) = 'salesorderrakitan1'"_s.arg(on ? 1 : 0));
        auto &form = open<TFTransJualRakitan>();
        QStringList titles;
        for (const ui::Column &c : form.GridDetil->columns())
            titles << c.title;
        EXPECT_EQ(titles.mid(0, 3).join(u','), on ? u"NO,No SO,Item SO"_s : u"NO,KODE BARANG,NAMA BARANG"_s);
        EXPECT_EQ(form.dbKodeSO->isVisible(), on);
        if (on) {
            drawOrderPO1();
            const auto *model = form.GridDetil->model();
            QStringList shown;
            for (int row = 0; row < model->rowCount(); ++row)
                shown << model->index(row, 1).data().toString() + u'/' + model->index(row, 2).data().toString();
            EXPECT_EQ(shown.join(u','), u"PO1/1,PO1/2"_s);
        }
        form.close();
        settle();
    }
}

} // namespace
