// The invoice's save, line delete and whole delete scripts: their texts for
// new and edited invoices under each journal rule, and one invoice drawn
// from a sales order saved, edited, cut by a line and deleted against the
// real server.

#include "wholesale/InvoiceScript.h"

#include "app/Branding.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "support/MasterFormTest.h"
#include "support/ScriptLines.h"
#include "support/TestDatabase.h"
#include "wholesale/InvoiceFixture.h"
#include "support/Money.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using db::Currency;

namespace {

using testsupport::rp;

// Builds the surroundings a script is written in. The user, the address and the version caption
// turn up in the expected userlog texts, and KodeGD is the warehouse the journal rule looks up in
// divisions. An empty divisions list switches that lookup off.
app::ScriptEnvironment environment(std::vector<app::ScriptEnvironment::Warehouse> divisions = {})
{
    app::ScriptEnvironment env;
    env.UserId = u"ADMIN"_s;
    env.IPAddress = u"10.0.0.7"_s;
    env.versionCaption = u"Versi 1.0"_s;
    env.KodeGD = u"GD"_s;
    env.divisions = std::move(divisions);
    return env;
}

// Works on a branch database that holds the rows of invoiceFixture(). drawn() builds the invoice
// the save tests start from; a test then gives it a number, calls numberLines and passes it to
// saveScript, in that order.
class InvoiceScriptTest : public testsupport::MasterFormTest {
protected:
    InvoiceScriptTest() : MasterFormTest(u"wsscript"_s) {}

    void prepareBranch() override
    {
        branch->exec(invoiceFixture());
    }

    db::Connection &conn() { return dm().dbMydac; }

    // An invoice of C1 drawn from the whole of SO1.
    wholesale::InvoiceSave drawn()
    {
        // Two order lines go through lineFromOrder and postLine, so lines and totals come from the
        // code under test rather than from figures written here. 5 x 15,000 = 75,000 for B2 and 6
        // x 11,500 = 69,000 for B1 make 144,000, and 11 % on top, 15,840, gives a Nilai of
        // 159,840. NoJual stays empty; the caller has to set it.
        wholesale::InvoiceSave save;
        wholesale::InvoiceHeader &h = save.header;
        h.TglJual = h.TglJT = QDate(2024, 3, 5);
        h.KodeCust = u"C1"_s;
        h.NamaCust = u"TOKO MAJU"_s;
        h.Kota = u"Solo"_s;
        h.KodeSales = u"S1"_s;
        h.IsTransPPN = u"Ya"_s;
        h.JenisTransaksi = u"Tempo"_s;
        h.Kendaraan = u"Truk"_s;
        h.NoPol = u"AD1234"_s;
        h.Kasir = u"ADMIN"_s;
        h.PPN = rp(11);
        wholesale::InvoiceTotals totals;
        totals.PPN = h.PPN;
        int counter = 0;
        const wholesale::CustomerRules customer{u"C1"_s, u"TOKO MAJU"_s, u"Tidak"_s, u"Tidak"_s, u"1"_s};
        for (const auto &[item, jml, konv, harga, disc, avg] :
             {std::tuple{2, 5.0, 1.0, rp(15000), rp(0), rp(10000)}, std::tuple{1, 10.0, 12.0, rp(12000), rp(500), rp(800)}}) {
            wholesale::OrderLine o;
            o.NoPO = u"SO1"_s;
            o.ItemPO = item;
            o.KodeBrg = item == 1 ? u"B1"_s : u"B2"_s;
            o.NamaBrg = item == 1 ? u"Seng"_s : u"Paku"_s;
            o.Satuan = item == 1 ? u"DUS"_s : u"KG"_s;
            o.Konv = konv;
            o.Jml = jml;
            // 4 of the 10 DUS count as delivered already, which leaves 6 for this invoice.
            o.SdhTerima = item == 1 ? 4 : 0;
            o.Harga = harga;
            o.Disc = disc;
            o.HargaAvg = avg;
            wholesale::InvoiceLine l = wholesale::lineFromOrder(o, u"GD"_s);
            wholesale::postLine(l, totals, customer, std::nullopt, counter, false);
            save.lines.push_back(l);
        }
        h.Nilai = totals.Nilai;
        h.TotalBerat = totals.TotalBerat;
        return save;
    }

    static QString text(const app::DocumentScript &s) { return s.lines().join(u"\n"_s); }

    QString stock(const QString &kode)
    {
        // StockAkhir is in base units, so a sale of DUS shows as PCS. Rounding drops the decimals,
        // which lets the tests compare plain texts.
        return value(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg=:k AND KodeGD='GD'"_s, {{u"k"_s, kode}});
    }
};

// The journal statement by the division rules, for new and edited invoices.
TEST_F(InvoiceScriptTest, JournalByDivisionRule)
{
    using W = app::ScriptEnvironment::Warehouse;
    // The warehouse decides before the division. A listed warehouse gives its name to the journal,
    // even when a selling division is set, and its code is matched without regard to case, gd
    // against GD. A list that lacks the warehouse means no journal at all; the division counts
    // when the list is empty.
    const struct {
        const char *name;
        std::vector<W> warehouses;
        QString division;
        QString journal; // empty: no journal statement
    } cases[] = {
        {"plain", {}, {}, u"CALL SimpanJurnal_JualGrosir('J1');"_s},
        {"selling division", {}, u"BANGUNAN"_s, u"CALL SimpanJurnal_JualGrosir_Divisi('J1', 'BANGUNAN');"_s},
        {"division warehouse", {W{u"gd"_s, u"Gudang Utama"_s}}, u"BANGUNAN"_s,
         u"CALL SimpanJurnal_JualGrosir_Divisi('J1', 'Gudang Utama');"_s},
        {"warehouse not listed", {W{u"GD2"_s, u"Gudang Dua"_s}}, {}, {}},
    };
    for (bool edit : {false, true})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (edit ? " edit" : " new"));
            wholesale::InvoiceSave save = drawn();
            save.header.NoJual = u"J1"_s;
            save.edit = edit;
            save.division = c.division;
            wholesale::numberLines(save);
            const app::DocumentScript s = wholesale::saveScript(conn(), environment(c.warehouses), save);
            const QStringList journals = s.lines().filter(u"SimpanJurnal"_s);
            EXPECT_EQ(journals, c.journal.isEmpty() ? QStringList() : QStringList{c.journal});
            EXPECT_EQ(s.lines().last(),
                      u"INSERT INTO userlog VALUES (curdate(), curtime(), 'Versi 1.0: Transaksi %1, No Jual: J1, Nilai: "
                      "159.840,00, Cust: C1', 'ADMIN', '10.0.0.7', 'localhost');"_s.arg(
                          edit ? u"Edit Penjualan"_s : u"Penjualan Baru"_s));
        }
}

// The order of the save's statements, the columns an existing row takes, a
// moved date, a renumbered line and the order recount.
TEST_F(InvoiceScriptTest, SaveScriptText)
{
    wholesale::InvoiceSave save = drawn();
    save.header.NoJual = u"J1"_s;
    save.edit = true;
    // A stored date that differs from the invoice's own makes the script check both periods;
    // otherwise an edit could move an invoice out of a closed month.
    save.storedDate = QDate(2024, 2, 28);
    save.lines[0].SavedItemJual = 1;
    save.lines[1].SavedItemJual = 3;
    wholesale::numberLines(save);
    // The lines run B2, B1, but the lock names B1 first. One fixed order keeps two saves with the
    // same items from each holding a row the other waits for.
    const app::DocumentScript s = wholesale::saveScript(conn(), environment(), save);
    // The customer, then the items in key order, are locked first.
    EXPECT_EQ(s.lines().mid(1, 2),
              (QStringList{u"SELECT KodeCust FROM tm_customer WHERE KodeCust IN ('C1') ORDER BY KodeCust FOR UPDATE;"_s,
                           u"SELECT KodeBrg FROM tm_barang WHERE KodeBrg IN ('B1', 'B2') ORDER BY KodeBrg FOR UPDATE;"_s}));
    const QStringList l = testsupport::withoutSharedLocks(s.lines());
    ASSERT_GE(l.size(), 18);
    EXPECT_EQ(l[0], u"START TRANSACTION;"_s);
    EXPECT_EQ(l[1], u"CALL CekTglPosting('2024-03-05');"_s);
    EXPECT_EQ(l[2], u"CALL CekTglPosting('2024-02-28');"_s);
    // The before calls come ahead of the first write: they need the rows as stored, because an
    // edit has to take back the old effect on stock and receivable before the after calls add the
    // new one.
    EXPECT_EQ(l[3], u"CALL PiutangBefore('Penjualan', 'J1');"_s);
    EXPECT_EQ(l[4], u"CALL StockBefore('Penjualan', 'J1');"_s);
    // An existing header takes only the columns listed here. Nilai is not among them, though
    // InvoiceSave carries it, and KodeCust is, which lets an edit move the invoice to another
    // customer.
    EXPECT_TRUE(l[5].startsWith(u"INSERT INTO tr_jual_m"_s));
    EXPECT_TRUE(l[5].endsWith(u"ON DUPLICATE KEY UPDATE TglJual = VALUES(TglJual), TglJT = VALUES(TglJT),"
                              " KodeCust = VALUES(KodeCust), NamaCust = VALUES(NamaCust), KodeSales = VALUES(KodeSales),"
                              " Keterangan = VALUES(Keterangan), JenisTransaksi = VALUES(JenisTransaksi), PPN = VALUES(PPN),"
                              " DiscRp = VALUES(DiscRp), Tambahan = VALUES(Tambahan), IsTransPPN = VALUES(IsTransPPN),"
                              " Kendaraan = VALUES(Kendaraan), NoPol = VALUES(NoPol), TotalBerat = VALUES(TotalBerat);"_s))
        << l[5].toStdString();
    EXPECT_FALSE(l[5].contains(u"Peny"_s));
    EXPECT_TRUE(l[6].startsWith(u"INSERT INTO tr_jual_d"_s));
    EXPECT_TRUE(l[6].endsWith(u"Disc = VALUES(Disc), DiscPersen = VALUES(DiscPersen);"_s)) << l[6].toStdString();
    EXPECT_TRUE(l[7].startsWith(u"UPDATE tr_jual_d SET KodeBrg='B1'"_s)) << l[7].toStdString();
    EXPECT_TRUE(l[7].contains(u"ItemJual=2"_s));
    EXPECT_TRUE(l[7].endsWith(u" WHERE TransJual='JT' AND NoJual='J1' AND ItemJual=3;"_s));
    // The place is looked up, not fixed, since the statements between the lines and this call are
    // left open here. The payment check stands directly before it, so an invoice cut below what
    // has been paid fails before the receivable is written again.
    const int after = int(l.indexOf(u"CALL PiutangAfter('Penjualan', 'J1');"_s));
    ASSERT_GT(after, 8);
    EXPECT_TRUE(l[after - 1].startsWith(u"CALL ShowError(\"Pembayaran tidak boleh lebih besar dari nilai nota\""_s));
    EXPECT_EQ(l[after + 1], u"CALL StockAfter('Penjualan', 'J1');"_s);
    EXPECT_EQ(l[after + 2], u"CALL HitungSO('SO1');"_s);

    // A new invoice checks only its date; a last line without order no recount.
    save.edit = false;
    save.lines.pop_back();
    save.lines.push_back(save.lines.front());
    save.lines.back().NOPO.clear();
    const app::DocumentScript n = wholesale::saveScript(conn(), environment(), save);
    EXPECT_EQ(n.lines().filter(u"CekTglPosting"_s).size(), 1);
    EXPECT_TRUE(n.lines().filter(u"HitungSO"_s).isEmpty());
}

TEST_F(InvoiceScriptTest, DeleteScriptTexts)
{
    wholesale::LineDelete line{u"J1"_s, QDate(2024, 3, 5), 2, u"B1"_s, u"SO1"_s, 1, {}};
    const QStringList l = testsupport::withoutSharedLocks(wholesale::lineDeleteScript(conn(), environment(), line).lines());
    // The second check goes by the document and not by the date passed in, which matters when the
    // screen holds another date than the stored one.
    EXPECT_EQ(l.mid(0, 6), (QStringList{u"START TRANSACTION;"_s, u"CALL CekTglPosting('2024-03-05');"_s,
                                        u"CALL jrn_CekTglPostingDokumen('tr_jual_m', 'J1');"_s,
                                        u"CALL PiutangBefore('Penjualan', 'J1');"_s, u"CALL StockBefore('Penjualan', 'J1');"_s,
                                        u"DELETE FROM tr_jual_d WHERE NoJual='J1' AND ItemJual=2;"_s}));
    EXPECT_EQ(l.filter(u"PiutangAfter"_s).size(), 1);
    EXPECT_EQ(l.filter(u"a.PPNRps"_s).size(), 1);
    EXPECT_EQ(l.filter(u"SimpanJurnal_JualGrosir('J1')"_s).size(), 1);
    EXPECT_TRUE(l.last().contains(u"Versi 1.0: Hapus Item Penjualan, No Jual: J1, Item No : 2, KodeBrg: B1"_s));

    wholesale::InvoiceDelete invoice{u"J1"_s, QDate(2024, 3, 5), true, u"SO1"_s, u"C1"_s, rp(1500), u"Cabang A"_s,
                                     u"`dbmutasicabang`.tr_mutasi_m"_s};
    const QStringList all = wholesale::deleteScript(conn(), environment(), invoice).lines();
    EXPECT_TRUE(all.value(1).startsWith(u"SELECT KodeCust FROM tm_customer WHERE KodeCust IN ('C1'"_s))
        << all.value(1).toStdString();
    const QStringList d = testsupport::withoutSharedLocks(all);
    // The whole list is compared, so the order is fixed too. StockBefore must run while the detail
    // rows exist and PiutangBefore while the header does, and the order recount must follow the
    // deletion of the lines, or the deleted quantities would still count as delivered.
    EXPECT_EQ(d, (QStringList{
                     u"START TRANSACTION;"_s,
                     u"CALL CekTglPosting('2024-03-05');"_s,
                     u"CALL jrn_CekTglPostingDokumen('tr_jual_m', 'J1');"_s,
                     u"CALL StockBefore('Penjualan', 'J1');"_s,
                     u"DELETE FROM tr_jual_d WHERE NoJual='J1';"_s,
                     u"CALL StockAfter('Penjualan', 'J1');"_s,
                     u"CALL HitungSO('SO1');"_s,
                     u"UPDATE tr_pojual_m SET Updater=IFNULL(Updater,0) + 1 WHERE NoPO='SO1';"_s,
                     u"CALL PiutangBefore('Penjualan', 'J1');"_s,
                     u"DELETE FROM tr_jual_m WHERE NoJual='J1';"_s,
                     u"CALL mtr_HitungDilunasi('J1');"_s,
                     u"DELETE FROM `dbmutasicabang`.tr_mutasi_m WHERE CabangAsal='Cabang A' AND NoTrans='J1' AND Status='Belum Terima';"_s,
                     u"CALL DeleteJurnal_JualGrosir('J1', '2024-03-05');"_s,
                     u"INSERT INTO userlog VALUES (curdate(), curtime(), 'Versi 1.0: Hapus Penjualan, No Jual: J1, Nilai: 1.500,00, Cust: C1', 'ADMIN', '10.0.0.7', 'localhost');"_s,
                 }));
}

// One invoice drawn from an order: saved (number, stock in base units,
// receivable, journal, delivered quantities), edited (discount, VAT flag,
// vehicle stored), cut by a line, refused while a return points at a
// renumbered line, and deleted.
TEST_F(InvoiceScriptTest, SaveEditDeleteAgainstTheServer)
{
    // A colour of no branding row: no prefix.
    EXPECT_TRUE(app::documentPrefix(0x123456).isEmpty());
    EXPECT_TRUE(wholesale::drawNumber(conn(), app::documentPrefix(0x123456), QDate(2024, 3, 5), u"JT"_s).startsWith(u"24"_s));
    wholesale::InvoiceSave save = drawn();
    save.header.NoJual = wholesale::drawNumber(conn(), app::documentPrefix(0x4F4F00), QDate(2024, 3, 5), u"JT"_s);
    const QString no = save.header.NoJual;
    EXPECT_TRUE(no.startsWith(u"Q24"_s)) << no.toStdString();
    wholesale::numberLines(save);
    wholesale::saveScript(conn(), environment(), save).run();

    // 5 KG of B2 and 6 DUS of 12 of B1.
    EXPECT_EQ(stock(u"B2"_s), u"45"_s);
    // 6 x 12 = 72 PCS leave 428 of 500; forgetting the factor of 12 would leave 494.
    EXPECT_EQ(stock(u"B1"_s), u"428"_s);
    // 75,000 + 6 x 11,500 = 144,000; VAT 11 %.
    const QVariantMap n{{u"n"_s, no}};
    // The salesman's name, IDR and Galvalum were not set in drawn(); the save fills them in. Sisa
    // equals Nilai as long as nothing is paid.
    EXPECT_EQ(value(u"SELECT CONCAT(ROUND(Nilai), ' ', ROUND(PPNRps), ' ', ROUND(Sisa), ' ', Sales, ' ', Valas,"
                    " ' ', Divisi, ' ', IsTransPPN) FROM tr_jual_m WHERE NoJual=:n"_s, n),
              u"159840 15840 159840 Sales Satu IDR Galvalum Ya"_s);
    EXPECT_EQ(value(u"SELECT ROUND(PiutangGalvalum) FROM tm_customer WHERE KodeCust='C1'"_s), u"159840"_s);
    // 6 and not 10 for item 1: the 4 in drawn() existed only in the OrderLine, and the recount
    // goes by the stored invoice lines.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ROUND(SdhTerima) ORDER BY ItemPO) FROM tr_pojual_d WHERE NoPO='SO1'"_s),
              u"6,5"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m WHERE Jns_jurnal='JK' AND Sandi_Trans_Id='JT' AND Nobukti_Rtl=:n"_s, n),
              u"1"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog WHERE log LIKE 'Versi 1.0: Transaksi Penjualan Baru%'"_s), u"1"_s);

    // The edit: a discount on line 1, VAT off, another vehicle.
    save.edit = true;
    // An edit has to carry what is stored: the date and each line's number. Here they are taken
    // from the save just made, since nothing is loaded back.
    save.storedDate = save.header.TglJual;
    for (wholesale::InvoiceLine &l : save.lines)
        l.SavedItemJual = l.ItemJual;
    save.lines[0].Disc = rp(1000);
    save.lines[0].DiscPersen = 1000.0 / 15000 * 100;
    save.header.IsTransPPN = u"Tidak"_s;
    save.header.PPN = Currency();
    save.header.Kendaraan = u"Pickup"_s;
    save.header.TotalBerat = 12.5; // the weight the screen shows after a quantity changed
    wholesale::saveScript(conn(), environment(), save).run();
    EXPECT_EQ(value(u"SELECT ROUND(TotalBerat, 2) FROM tr_jual_m WHERE NoJual=:n"_s, n), u"12.5"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(ROUND(Nilai), ' ', IsTransPPN, ' ', Kendaraan) FROM tr_jual_m WHERE NoJual=:n"_s, n),
              u"139000 Tidak Pickup"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(ROUND(Disc), ' ', ROUND(DiscPersen, 2)) FROM tr_jual_d WHERE NoJual=:n AND ItemJual=1"_s, n),
              u"1000 6.67"_s);
    // The quantity did not change, so the stock must stay at 45. An edit that failed to take back
    // the old 5 KG would show 40.
    EXPECT_EQ(stock(u"B2"_s), u"45"_s);

    // Line 1 deleted: its stock back, value and receivable without it.
    wholesale::lineDeleteScript(conn(), environment(), {no, save.header.TglJual, 1, u"B2"_s, u"SO1"_s, 2, {}}).run();
    EXPECT_EQ(stock(u"B2"_s), u"50"_s);
    EXPECT_EQ(value(u"SELECT ROUND(Nilai) FROM tr_jual_m WHERE NoJual=:n"_s, n), u"69000"_s);
    EXPECT_EQ(value(u"SELECT ROUND(PiutangGalvalum) FROM tm_customer WHERE KodeCust='C1'"_s), u"69000"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ROUND(SdhTerima) ORDER BY ItemPO) FROM tr_pojual_d WHERE NoPO='SO1'"_s),
              u"6,0"_s);

    // The remaining line 2 would become line 1: refused while a return points at it.
    branch->exec(u"INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, NoJual) VALUES ('RJ','R9','2024-03-06',:n)"_s
                     .replace(u":n"_s, conn().quote(no)));
    branch->exec(u"INSERT INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, NoJual, ItemJual, KodeBrg, Jml)"
                 " VALUES ('RJ','R9',1,:n,2,'B1',1)"_s.replace(u":n"_s, conn().quote(no)));
    EXPECT_EQ(wholesale::returnRefusal(conn(), no, {{2, 1}}),
              u"Item 2 No Jual %1 sudah diretur (No Retur R9), urutan barang tidak boleh berubah ..!"_s.arg(no));
    EXPECT_TRUE(wholesale::returnRefusal(conn(), no, {{2, 2}}).isEmpty());
    EXPECT_FALSE(wholesale::returnRefusalForDelete(conn(), no, std::nullopt).isEmpty());
    branch->exec(u"DELETE FROM tr_retjual_d; DELETE FROM tr_retjual_m"_s);

    // The whole invoice: stock, order, receivable and journal as before it.
    EXPECT_FALSE(wholesale::hasPayments(conn(), no));
    wholesale::deleteScript(conn(), environment(), {no, save.header.TglJual, true, u"SO1"_s, u"C1"_s, rp(69000), {}, {}})
        .run();
    EXPECT_EQ(stock(u"B1"_s), u"500"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE NoJual=:n"_s, n), u"0"_s);
    EXPECT_EQ(value(u"SELECT ROUND(PiutangGalvalum) FROM tm_customer WHERE KodeCust='C1'"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ROUND(SdhTerima) ORDER BY ItemPO) FROM tr_pojual_d WHERE NoPO='SO1'"_s),
              u"0,0"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m WHERE Sandi_Trans_Id='JT' AND Nobukti_Rtl=:n"_s, n), u"0"_s);
}

// A closed period refuses the save with the database's message; nothing stays.
TEST_F(InvoiceScriptTest, ClosedPeriodRefuses)
{
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2024-03-31', 'Ya')"_s);
    wholesale::InvoiceSave save = drawn();
    save.header.NoJual = u"J9"_s;
    wholesale::numberLines(save);
    // The period check precedes the first write in the script, and the statements run in one
    // transaction, so the refusal leaves neither rows nor stock changes.
    EXPECT_THROW(wholesale::saveScript(conn(), environment(), save).run(), db::Error);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE NoJual='J9'"_s), u"0"_s);
    EXPECT_EQ(stock(u"B1"_s), u"500"_s);
}

// What the books cannot carry is refused by the engine, whoever sends it,
// and leaves nothing: no invoice, no stock moved, no receivable, no journal.
// A line of 0 (a fully delivered order line) and a sale beyond the stock (the
// invoice form checks that itself) are stored as before.
TEST_F(InvoiceScriptTest, BadInputsAreRefusedAndNothingIsStored)
{
    const QString noDate = u"Tanggal Transaksi Kosong, Transaksi Tidak Dapat Disimpan atau Dihapus ..!"_s;
    const QString beyond = u"Nilai Kolom Nilai Melebihi Batas, Transaksi Tidak Dapat Disimpan ..!"_s;
    // Each change is made to a complete, valid invoice, so a refusal can be traced to that one
    // value. 30 February makes an invalid QDate, which is handled like the empty one. lines[0] is
    // B2, hence its code in the quantity message.
    const struct {
        const char *name;
        std::function<void(wholesale::InvoiceSave &)> change;
        QString refusal; // empty: stored
    } cases[] = {
        {"empty date", [](auto &s) { s.header.TglJual = QDate(); }, noDate},
        {"unreadable date", [](auto &s) { s.header.TglJual = QDate(2024, 2, 30); }, noDate},
        {"negative quantity", [](auto &s) { s.lines[0].Jml = -5; },
         u"Jumlah Barang B2 No J7 Tidak Boleh Minus, Transaksi Tidak Dapat Disimpan ..!"_s},
        {"huge quantity", [](auto &s) { s.lines[0].Jml = 1e12; }, beyond},
        {"huge price", [](auto &s) { s.lines[0].Harga = rp(900'000'000'000'000); }, beyond},
        {"unknown item", [](auto &s) { s.lines[0].KodeBrg = u"ZZ9"_s; },
         u"Kode Barang ZZ9 Tidak Ditemukan, Transaksi Tidak Dapat Disimpan ..!"_s},
        {"unknown customer", [](auto &s) { s.header.KodeCust = u"CX"_s; },
         u"Kode Customer CX Tidak Ditemukan, Transaksi Tidak Dapat Disimpan ..!"_s},
        {"remark too long", [](auto &s) { s.header.Keterangan = QString(101, u'k'); },
         u"Keterangan Terlalu Panjang, Maksimal 100 Karakter ..!"_s},
        {"zero quantity", [](auto &s) { s.lines[0].Jml = 0; }, {}},
        {"beyond the stock", [](auto &s) { s.lines[0].Jml = 60; }, {}},
    };
    const QVariantMap n{{u"n"_s, u"J7"_s}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        wholesale::InvoiceSave save = drawn();
        save.header.NoJual = u"J7"_s;
        // The change comes after drawn() has worked out the totals, so the header still carries
        // the old Nilai; a huge quantity or price has to be caught from the lines themselves.
        k.change(save);
        wholesale::numberLines(save);
        EXPECT_EQ(testsupport::refusal([&] { wholesale::saveScript(conn(), environment(), save).run(); }), k.refusal);
        if (k.refusal.isEmpty()) {
            EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE NoJual=:n"_s, n), u"1"_s);
            // Stock may go below zero: 60 KG out of 50 gives -10, while a quantity of 0 leaves 50.
            EXPECT_EQ(stock(u"B2"_s), QString::number(50 - save.lines[0].Jml));
            // The stored cases are deleted again, so the checks below hold for them too and the
            // next case starts from the same state; the database is not reset between cases.
            wholesale::deleteScript(conn(), environment(), {u"J7"_s, save.header.TglJual, true, {}, u"C1"_s, {}, {}, {}}).run();
        }
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE NoJual=:n"_s, n), u"0"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_d WHERE NoJual=:n"_s, n), u"0"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_kartustock_new WHERE NoTrans=:n"_s, n), u"0"_s);
        EXPECT_EQ(stock(u"B1"_s), u"500"_s);
        EXPECT_EQ(stock(u"B2"_s), u"50"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_stockbrg WHERE KodeBrg NOT IN ('B1', 'B2')"_s), u"0"_s);
        EXPECT_EQ(value(u"SELECT ROUND(PiutangGalvalum) FROM tm_customer WHERE KodeCust='C1'"_s), u"0"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_d"_s), u"0"_s);
    }
}

// A stored invoice of a closed period stays as it is when the screen shows
// another date: its whole delete and its line delete check the date it is
// stored under.
TEST_F(InvoiceScriptTest, AClosedPeriodKeepsItsInvoiceWhateverDateTheScreenShows)
{
    wholesale::InvoiceSave save = drawn();
    save.header.NoJual = u"J8"_s;
    wholesale::numberLines(save);
    wholesale::saveScript(conn(), environment(), save).run();
    // The period is closed after the save, because the invoice could not be saved into a closed
    // one.
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2024-03-31', 'Ya')"_s);
    // 2 April lies after the closing date and would pass on its own, so the refusal, which names
    // 05-03-2024, can come only from the stored date.
    const QDate open(2024, 4, 2);
    const std::function<app::DocumentScript()> removals[] = {
        [&] { return wholesale::deleteScript(conn(), environment(), {u"J8"_s, open, true, u"SO1"_s, u"C1"_s, {}, {}, {}}); },
        [&] { return wholesale::lineDeleteScript(conn(), environment(), {u"J8"_s, open, 1, u"B2"_s, u"SO1"_s, 2, {}}); },
    };
    for (const auto &removal : removals) {
        EXPECT_EQ(testsupport::refusal([&] { removal().run(); }),
                  u"Tanggal 05-03-2024 berada dalam periode yang sudah diposting (s/d 31-03-2024). "
                  "Transaksi tidak dapat disimpan atau dihapus."_s);
        // Checked after each removal: the second has to meet the invoice as the first found it,
        // with both lines, its stock and its journal.
        EXPECT_EQ(value(u"SELECT CONCAT(DATE(TglJual), ' ', (SELECT COUNT(*) FROM tr_jual_d WHERE NoJual='J8'))"
                        " FROM tr_jual_m WHERE NoJual='J8'"_s),
                  u"2024-03-05 2"_s);
        EXPECT_EQ(stock(u"B2"_s), u"45"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m WHERE Nobukti_Rtl='J8'"_s), u"1"_s);
    }
}

} // namespace

// The payments and returns that name an invoice keep whether it is an invoice
// of their own customer (what the receivables ageing reads instead of
// looking each of them up): the invoice's save, an edit to another customer
// and its delete mark them again, and the engine's recount agrees each time.
TEST_F(InvoiceScriptTest, PaymentsAndReturnsKeepWhetherTheInvoiceTheyNameIsTheirCustomers)
{
    // The payments and returns exist before the invoice does. J9 is saved further down and J8
    // never is, so the rows on J8 keep an empty mark. An empty TransJual counts like JT, which
    // P2/1 and R1 show, while P1/2 with JK is 0 whoever the customer is.
    branch->exec(u"INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C2','TOKO DUA');"
                 "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('P1','2024-03-06','C1'),"
                 " ('P2','2024-03-06','C2');"
                 "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) VALUES"
                 " ('P1',1,'JT','J9',100), ('P1',2,'JK','J9',100), ('P2',1,'','J9',100), ('P2',2,'JT','J8',100);"
                 "INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, TransJual, NoJual, Nilai) VALUES"
                 " ('RJ','R1','2024-03-07','C1','','J9',50), ('RJ','R2','2024-03-07','C2','JT','J8',50)"_s);
    // CekKonsistensi runs first and its findings for NotaSendiri form the third part. CONCAT_WS
    // skips a NULL, and GROUP_CONCAT over no rows is NULL, so a text with two parts means that the
    // check found nothing.
    const auto marks = [&] {
        branch->exec(u"CALL CekKonsistensi()"_s);
        return value(u"SELECT CONCAT_WS(' | ', (SELECT GROUP_CONCAT(CONCAT(NoBayarJ, '/', ItemSBayarJ, ' ',"
                     " IFNULL(NotaSendiri, '-')) ORDER BY NoBayarJ, ItemSBayarJ) FROM tr_scrbayarjual),"
                     " (SELECT GROUP_CONCAT(CONCAT(NoRetJ, ' ', IFNULL(NotaSendiri, '-')) ORDER BY NoRetJ) FROM tr_retjual_m),"
                     " (SELECT GROUP_CONCAT(Kunci) FROM tmp_konsistensi WHERE Aturan = 'NotaSendiri'))"_s);
    };
    wholesale::InvoiceSave save = drawn();
    save.header.NoJual = u"J9"_s;
    wholesale::numberLines(save);
    wholesale::saveScript(conn(), environment(), save).run();
    EXPECT_EQ(marks(), u"P1/1 1,P1/2 0,P2/1 0,P2/2 - | R1 1,R2 -"_s) << "saved";
    save.edit = true;
    save.storedDate = save.header.TglJual;
    // The marks of C1's rows drop to 0 and P2/1, from C2, rises to 1: the save has to mark rows of
    // the old and the new customer.
    save.header.KodeCust = u"C2"_s;
    wholesale::saveScript(conn(), environment(), save).run();
    EXPECT_EQ(marks(), u"P1/1 0,P1/2 0,P2/1 1,P2/2 - | R1 0,R2 -"_s) << "another customer's";
    wholesale::deleteScript(conn(), environment(), {u"J9"_s, save.header.TglJual, true, u"SO1"_s, u"C2"_s, rp(69000), {}, {}})
        .run();
    // After the delete the marks are 0 and not empty; empty is seen here only for J8, which was
    // never stored.
    EXPECT_EQ(marks(), u"P1/1 0,P1/2 0,P2/1 0,P2/2 - | R1 0,R2 -"_s) << "deleted";
    // A mark written past the saves is what the check lists.
    branch->exec(u"UPDATE tr_scrbayarjual SET NotaSendiri = 1 WHERE NoBayarJ = 'P1' AND ItemSBayarJ = 2"_s);
    EXPECT_EQ(marks(), u"P1/1 0,P1/2 1,P2/1 0,P2/2 - | R1 0,R2 - | tr_scrbayarjual P1 / 2"_s);
}
