// Office-inventory receipts and issues against the server, through their
// save and delete: the FIFO issue price and remainders, the line checks,
// the refusals, the number series, the posting period, the status history,
// the vehicle code preset and the piece column of the status change.

#include "assets/InventarisStore.h"

#include "AssetsFixture.h"

#include "platform/db/Error.h"

#include "support/AssetDocuments.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace assets;

namespace {

// Tests build lines with line(), store them through saveNew() and read them back with itemLines()
// as one string, so a single comparison covers the split, price and remainder of an item's lines.
// Documents are dated 14 March 2025 unless a test sets another date, which matters to the tests on
// periods and back-dating.
class InventarisStoreTest : public assetstest::AssetsTest {
protected:
    InventarisStoreTest() : AssetsTest(u"invkantor"_s) {}

    // Leaving harga out means no price was given, which is not the same as 0: checkLine refuses a
    // receipt line without a price but accepts one at 0.
    static InventarisLine line(const QString &item, double jml, std::optional<double> harga = std::nullopt)
    {
        InventarisLine l;
        l.KodeBrg = item;
        l.Jml = jml;
        l.Harga = harga;
        return l;
    }

    // NoTransaksi stays empty, so the header describes a new document. To edit a stored one, a
    // test fills in its number and passes true as the second save option.
    static InventarisHeader header(const QString &kind = u"SPAREPART"_s, const QDate &date = QDate(2025, 3, 14))
    {
        InventarisHeader h;
        h.TglTransaksi = date;
        h.Divisi = u"Q7V"_s;
        h.TipeBarang = kind;
        return h;
    }

    // Saves a new document of the mode; its number.
    QString saveNew(const QString &mode, std::vector<InventarisLine> lines, const QString &kind = u"SPAREPART"_s)
    {
        return testsupport::savedInventaris(conn(), header(kind), std::move(lines), mode);
    }

    // "<number>/<item> <Jml>@<Harga> F<SisaFifo>" of an item's lines of a mode, in number order.
    QString itemLines(const QString &item, const QString &mode)
    {
        // GROUP_CONCAT over no rows is NULL; IFNULL turns that into an empty text, so an item
        // without lines compares equal to QString(). The fixed order by number and line lets tests
        // spell out the whole result.
        return value(u"SELECT IFNULL(GROUP_CONCAT(CONCAT(NoTransaksi, '/', NoItem, ' ', Jml, '@', Harga, ' F', SisaFifo)"
                     " ORDER BY NoTransaksi, NoItem SEPARATOR '; '), '') FROM tr_inventaris_d"
                     " WHERE KodeBrg = :b AND TipeTransaksi = :t"_s,
                     {{u"b"_s, item}, {u"t"_s, mode}});
    }

    // Looks up the price for a quantity of 1 and keeps "no open receipt" (nullopt) apart from a
    // price of 0, which a plain double could not do.
    std::optional<double> price(const QString &item)
    {
        const auto p = issuePrice(conn(), line(item, 1));
        return p ? std::optional<double>(p->Harga) : std::nullopt;
    }
};

TEST_F(InventarisStoreTest, IssuesArePricedFromTheOldestOpenReceipt)
{
    EXPECT_EQ(price(u"SP01"_s), std::nullopt);   // none open: the form keeps 0
    const QString first = saveNew(kMasuk, {line(u"SP01"_s, 2, 100)});
    const QString second = saveNew(kMasuk, {line(u"SP01"_s, 5, 120)});
    EXPECT_EQ(price(u"SP01"_s), 100.0);

    // an issue of 3 takes both of the first receipt at 100 and one of the second at 120
    const QString issue = saveNew(kKeluar, {line(u"SP01"_s, 3, 100)});
    // One entered line becomes two stored lines because it crosses a receipt boundary. Each stored
    // line carries the price of the receipt it draws from, not the 100 that was passed in.
    EXPECT_EQ(itemLines(u"SP01"_s, kKeluar), issue + u"/1 2@100 F0; "_s + issue + u"/2 1@120 F0"_s);
    EXPECT_EQ(itemLines(u"SP01"_s, kMasuk), first + u"/1 2@100 F0; "_s + second + u"/1 5@120 F4"_s);
    EXPECT_EQ(price(u"SP01"_s), 120.0);
    // 2 x 100 + 1 x 120 = 320. The price entered on the line would have given 3 x 100 = 300, so
    // the total has to be taken after the split.
    EXPECT_EQ(value(u"SELECT Total FROM tr_inventaris_m WHERE NoTransaksi = :n AND Tipe = 'Keluar'"_s, {{u"n"_s, issue}}),
              u"320"_s);

    // an edit of the issue to 1 gives the first receipt one back
    InventarisHeader h = header();
    // The stored number together with true in the options replaces the existing issue; what it
    // took earlier must be released before the new quantity is priced.
    h.NoTransaksi = issue;
    auto r = saveInventaris(conn(), h, {line(u"SP01"_s, 1, 100)}, {kKeluar, true});
    ASSERT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
    // The single remaining unit comes from the older receipt, leaving 2 - 1 = 1 there, and the
    // second receipt rises from 4 back to its full 5.
    EXPECT_EQ(itemLines(u"SP01"_s, kMasuk), first + u"/1 2@100 F1; "_s + second + u"/1 5@120 F5"_s);

    // the issue deleted: everything open again
    const auto d = deleteInventaris(conn(), issue, kKeluar, 1, [](const QString &q) {
        EXPECT_EQ(q, u"Hapus transaksi ini?"_s);
        return true;
    });
    EXPECT_EQ(d.outcome, app::DocumentDeleteResult::Deleted);
    EXPECT_EQ(itemLines(u"SP01"_s, kMasuk), first + u"/1 2@100 F2; "_s + second + u"/1 5@120 F5"_s);
    EXPECT_EQ(value(u"SELECT log FROM userlog"_s), u"Hapus SPAREPART Keluar NoTrans: "_s + issue);

    // one line of a receipt of two: only that line goes
    const QString third = saveNew(kMasuk, {line(u"SP02"_s, 1, 50), line(u"SP01"_s, 1, 130)});
    // The callback agrees to the item question alone; any other wording would be answered with no.
    EXPECT_EQ(deleteInventaris(conn(), third, kMasuk, 1, [](const QString &q) { return q == u"Hapus item ini?"_s; }).outcome,
              app::DocumentDeleteResult::Deleted);
    EXPECT_EQ(itemLines(u"SP02"_s, kMasuk), QString());
    // The surviving line keeps its NoItem 2. Lines are not renumbered when an earlier one goes.
    EXPECT_TRUE(itemLines(u"SP01"_s, kMasuk).endsWith(u"; "_s + third + u"/2 1@130 F1"_s));
}

// Each save recounts only the issues from the first one it can change; the
// remainders after every step are those of a recount of all the item's
// issues: a back-dated issue, a receipt changed and one deleted under
// issues (leaving them one short), an issue re-dated and one deleted, another
// piece's receipt taken by key.
TEST_F(InventarisStoreTest, TheIncrementalRecountMatchesAWholeRecount)
{
    // Receipts and issues are compared together, so a difference in how an issue was split or
    // priced shows up as well as a wrong remainder.
    const auto lines = [&] { return itemLines(u"SP01"_s, kMasuk) + u" | "_s + itemLines(u"SP01"_s, kKeluar); };
    // An empty number saves a new document, any other number edits that one. The returned number
    // is kept by the steps that later change or delete the document.
    const auto save = [&](const QString &mode, const QString &number, const QDate &date, std::vector<InventarisLine> ls) {
        InventarisHeader h = header(u"SPAREPART"_s, date);
        h.NoTransaksi = number;
        const auto r = saveInventaris(conn(), h, std::move(ls), {mode, !number.isEmpty()});
        EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
        return r.number;
    };
    InventarisLine vehicle = line(u"SP01"_s, 2, 90);
    // Same item as the other lines but tied to a vehicle. An issue that names this code can draw
    // on this line only, while an issue without a code may use it too, so the two kinds of issue
    // compete for it.
    vehicle.KodeKendaraan = u"1000001"_s;
    const QDate d10(2025, 3, 10), d12(2025, 3, 12), d14(2025, 3, 14);
    QString a, b, c, i1, i2, i3;
    // The order of the steps is part of the test: the lambdas share a, b, i1 and i2 by reference,
    // and later steps use the numbers that earlier ones filled in.
    const struct {
        const char *step;
        std::function<void()> run;
    } steps[] = {
        {"receipts", [&] {
             a = save(kMasuk, {}, d10, {line(u"SP01"_s, 2, 100)});
             b = save(kMasuk, {}, d10, {line(u"SP01"_s, 5, 120), vehicle});
             c = save(kMasuk, {}, d12, {line(u"SP01"_s, 3, 110)});
         }},
        {"issue", [&] { i1 = save(kKeluar, {}, d14, {line(u"SP01"_s, 4, 0)}); }},
        {"back-dated issue", [&] { i2 = save(kKeluar, {}, d12, {line(u"SP01"_s, 2, 0)}); }},
        {"vehicle issue", [&] {
             InventarisLine v = vehicle;
             v.Jml = 1;
             i3 = save(kKeluar, {}, d14, {v});
         }},
        {"receipt lessened", [&] { save(kMasuk, a, d10, {line(u"SP01"_s, 1, 100)}); }},
        {"receipt deleted", [&] {
             deleteInventaris(conn(), b, kMasuk, 1, [](const QString &) { return true; });
         }},
        {"issue re-dated", [&] { save(kKeluar, i1, d10, {line(u"SP01"_s, 1, 0)}); }},
        {"issue deleted", [&] { deleteInventaris(conn(), i2, kKeluar, 1, [](const QString &) { return true; }); }},
        {"receipt added", [&] { save(kMasuk, {}, d14, {line(u"SP01"_s, 4, 130)}); }},
    };
    for (const auto &s : steps) {
        s.run();
        // Must be read before the procedure runs, because the recount rewrites the same rows. When
        // both agree, the next step starts from a state that the whole recount confirms.
        const QString incremental = lines();
        branch->exec(u"CALL HitungFifoInventarisUlang('SP01')"_s);
        EXPECT_EQ(incremental, lines()) << s.step;
    }
    // 10 received and 2 issued are left
    EXPECT_EQ(value(u"SELECT SUM(SisaFifo) FROM tr_inventaris_d WHERE KodeBrg = 'SP01' AND TipeTransaksi = 'Masuk'"_s),
              u"8"_s);
}

TEST_F(InventarisStoreTest, ReceiptsAndIssuesNumberInSeparateSeries)
{
    const QString receipt = saveNew(kMasuk, {line(u"SP01"_s, 4, 100)});
    const QString issue = saveNew(kKeluar, {line(u"SP01"_s, 1, 100)});
    const QString receipt2 = saveNew(kMasuk, {line(u"SP01"_s, 1, 100)});
    EXPECT_TRUE(receipt.startsWith(u"IM"_s)) << receipt.toStdString();
    EXPECT_TRUE(issue.startsWith(u"IK"_s)) << issue.toStdString();
    // The issue saved between the two receipts must not use up a receipt number. With a shared
    // series the second receipt would be two higher, not one.
    EXPECT_EQ(receipt2.right(6).toInt(), receipt.right(6).toInt() + 1);
}

TEST_F(InventarisStoreTest, LineChecks)
{
    const struct {
        const char *kind;
        const char *serial, *inventoryCode, *oldSerial;
        int age, life;
        double jml;
        // nullopt is refused with the price message, while 0 passes: a piece may be received free
        // of charge, but the price has to be stated.
        std::optional<double> harga;
        // A refusal and a warning are separate results. The warning needs an old serial and an age
        // below the standard life: 30 of 90 days warns, 90 of 90 does not, and age 0 without an
        // old serial does not either.
        const char *refusal, *warning;
        // The quantity left in the line after the check. A serial number or an inventory code
        // stands for one piece, so 5 and 3 both become 1; the refused 0 and -2 are left as
        // entered.
        double stored;
    } cases[] = {
        {"SPAREPART", "", "", "SN-OLD", 30, 90, 2, 10, "", "Peringatan!! Umur penggantian di bawah standar umur!", 2},
        {"SPAREPART", "", "", "SN-OLD", 90, 90, 2, 10, "", "", 2},
        {"SPAREPART", "", "", "", 0, 90, 2, 10, "", "", 2},
        {"SPAREPART", "SN-1", "", "", 0, 0, 5, 10, "", "", 1},
        {"INVENTARIS", "", "INV-1", "", 0, 0, 3, 10, "", "", 1},
        {"DOKUMEN", "", "", "", 0, 0, 1, 10, "Nomor Dokumen / Surat wajib diisi!", "", 1},
        {"SPAREPART", "", "", "", 0, 0, 1, std::nullopt, "Harga wajib diisi!", "", 1},
        {"SPAREPART", "", "", "", 0, 0, 1, 0, "", "", 1},
        {"SPAREPART", "", "", "", 0, 0, 0, 10, "Jumlah Inventaris Masuk barang SP01 harus lebih dari 0 ..!", "", 0},
        {"SPAREPART", "", "", "", 0, 0, -2, 10, "Jumlah Inventaris Masuk barang SP01 harus lebih dari 0 ..!", "", -2},
    };
    for (const auto &c : cases) {
        InventarisLine l = line(u"SP01"_s, c.jml, c.harga);
        l.NomorSurat = QString::fromLatin1(c.serial);
        l.KodeInventaris = QString::fromLatin1(c.inventoryCode);
        l.NomorSuratLama = QString::fromLatin1(c.oldSerial);
        l.StdUmur = c.life;
        // The earlier date is counted back from 14 March 2025, so an age of 30 means a previous
        // date of 12 February 2025.
        l.UmurGanti = replacementAge(QDate(2025, 3, 14).addDays(-c.age), QDate(2025, 3, 14));
        // checkLine may change the line it is given, which is why l is a fresh copy for each case
        // and its Jml is read only after this call.
        const LineCheck check = checkLine(l, QString::fromLatin1(c.kind), kMasuk);
        EXPECT_EQ(check.refusal, QString::fromLatin1(c.refusal)) << c.kind << ' ' << c.jml;
        EXPECT_EQ(check.warning, QString::fromLatin1(c.warning)) << c.kind << ' ' << c.age;
        EXPECT_EQ(l.Jml, c.stored) << c.kind << ' ' << c.serial << c.inventoryCode;
    }
}

TEST_F(InventarisStoreTest, RefusedSavesWriteNothing)
{
    // One stored receipt makes the starting counts 1/1, so a refused save that removed rows would
    // be noticed as well as one that added some.
    saveNew(kMasuk, {line(u"SP02"_s, 1, 100)});
    const QString before = value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_inventaris_m), '/', (SELECT COUNT(*) FROM tr_inventaris_d))"_s);
    InventarisLine document = line(u"DK01"_s, 1, 10);
    // Each case breaks one rule. A kind of two spaces counts as empty and a default QDate as no
    // date. The last item code contains a quote and a percent sign, and the message must still be
    // the one about the missing price.
    const struct {
        const char *mode;
        InventarisHeader header;
        std::vector<InventarisLine> lines;
        const char *message;
    } cases[] = {
        {"Masuk", [] { auto h = header(); h.TipeBarang = u"  "_s; return h; }(), {line(u"SP01"_s, 1, 10)},
         "Tipe barang harus diisi!"},
        {"Masuk", [] { auto h = header(); h.TglTransaksi = QDate(); return h; }(), {line(u"SP01"_s, 1, 10)},
         "Tanggal harus diisi!"},
        {"Masuk", [] { auto h = header(); h.Divisi.clear(); return h; }(), {line(u"SP01"_s, 1, 10)},
         "Departemen harus diisi!"},
        {"Masuk", header(u"DOKUMEN"_s), {document}, "Nomor Dokumen / Surat wajib diisi!"},
        {"Masuk", header(), {line(u"SP01"_s, 0, 10)}, "Jumlah Inventaris Masuk barang SP01 harus lebih dari 0 ..!"},
        {"Masuk", header(), {line(u"SP'01%"_s, 1, std::nullopt)}, "Harga wajib diisi!"},
    };
    for (const auto &c : cases) {
        InventarisHeader h = c.header;
        const auto r = saveInventaris(conn(), h, c.lines, {QString::fromLatin1(c.mode), false});
        EXPECT_NE(r.outcome, app::DocumentSaveResult::Saved) << c.message;
        EXPECT_EQ(r.message, QString::fromLatin1(c.message));
        // Header and line counts are compared after every case, so a header written before its
        // lines were refused would fail here.
        EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_inventaris_m), '/', (SELECT COUNT(*) FROM tr_inventaris_d))"_s),
                  before)
            << c.message;
    }
}

// What no open priced receipt covers is issued all the same, at 0 or at
// the price the user typed; a receipt at price 0 prices nothing.
TEST_F(InventarisStoreTest, WhatNoReceiptCoversIsIssuedAtZeroOrTheTypedPrice)
{
    const QString free = saveNew(kMasuk, {line(u"SP02"_s, 3, 0)});
    const QString priced = saveNew(kMasuk, {line(u"SP01"_s, 2, 100)});
    InventarisLine typed = line(u"SP01"_s, 1, 75);
    // This flag separates a price the user entered from one the form looked up: 75 with the flag
    // is stored as typed, whereas 100 without it falls to 0 once nothing is open.
    typed.priceTyped = true;
    // The cases run in order and share the receipts. The second asks for 3 of SP01 where 2 are
    // held, storing 2@100 and 1@0, and so empties the receipt that the last two cases need to find
    // used up.
    const struct {
        const char *step;
        std::vector<InventarisLine> lines;
        const char *stored;   // the issue's lines: "<item> <Jml>@<Harga>"
    } cases[] = {
        {"a spare part received at 0", {line(u"SP02"_s, 1, 0)}, "SP02 1@0"},
        {"more than the receipt holds", {line(u"SP01"_s, 3, 100)}, "SP01 2@100, SP01 1@0"},
        {"nothing open, a price typed", {typed}, "SP01 1@75"},
        {"nothing open, the looked-up price kept", {line(u"SP01"_s, 1, 100)}, "SP01 1@0"},
    };
    for (const auto &c : cases) {
        const QString issue = saveNew(kKeluar, c.lines);
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, ' ', Jml, '@', Harga) ORDER BY NoItem SEPARATOR ', ')"
                        " FROM tr_inventaris_d WHERE TipeTransaksi = 'Keluar' AND NoTransaksi = :n"_s,
                        {{u"n"_s, issue}}),
                  QString::fromLatin1(c.stored))
            << c.step;
    }
    // All 3 are still open although one SP02 was issued: a receipt at price 0 is not drawn down.
    EXPECT_EQ(itemLines(u"SP02"_s, kMasuk), free + u"/1 3@0 F3"_s);
    EXPECT_EQ(itemLines(u"SP01"_s, kMasuk), priced + u"/1 2@100 F0"_s);
}

// A code matches only when the issue gives it: chair KRS-B takes nothing
// from chair KRS-A's receipt although both have no vehicle code; a line
// with no code takes from every receipt of its item, oldest first; the
// database's recount follows the same rule.
TEST_F(InventarisStoreTest, ACodeMatchesOnlyWhenTheIssueGivesIt)
{
    const auto piece = [](const char *inventaris, const char *vehicle, double harga) {
        InventarisLine l = line(u"IV01"_s, 1, harga);
        l.KodeInventaris = QString::fromLatin1(inventaris);
        l.KodeKendaraan = QString::fromLatin1(vehicle);
        return l;
    };
    const QString a = saveNew(kMasuk, {piece("KRS-A", "", 500)}, u"INVENTARIS"_s);
    const QString c = saveNew(kMasuk, {piece("KRS-C", "1000001", 700)}, u"INVENTARIS"_s);
    // The receipt of KRS-A is the older one, so a line without codes gets 500. Giving the vehicle
    // code skips it and finds 700, and KRS-B matches neither receipt.
    const struct {
        InventarisLine issue;
        std::optional<double> price;
    } lookups[] = {
        {piece("KRS-B", "", 0), std::nullopt},
        {piece("KRS-A", "", 0), 500},
        {piece("", "1000001", 0), 700},
        {piece("", "", 0), 500},
    };
    for (const auto &l : lookups) {
        const auto p = issuePrice(conn(), l.issue);
        EXPECT_EQ(p ? std::optional<double>(p->Harga) : std::nullopt, l.price)
            << l.issue.KodeInventaris.toStdString() << '/' << l.issue.KodeKendaraan.toStdString();
    }

    // Issued at 0 without touching KRS-A. The next issue, which has no code, can therefore still
    // take that chair at 500.
    const QString b = saveNew(kKeluar, {piece("KRS-B", "", 0)}, u"INVENTARIS"_s);
    EXPECT_EQ(itemLines(u"IV01"_s, kKeluar), b + u"/1 1@0 F0"_s);
    const QString any = saveNew(kKeluar, {piece("", "", 0)}, u"INVENTARIS"_s);
    EXPECT_EQ(itemLines(u"IV01"_s, kKeluar), b + u"/1 1@0 F0; "_s + any + u"/1 1@500 F0"_s);
    const QString expected = a + u"/1 1@500 F0; "_s + c + u"/1 1@700 F1"_s;
    EXPECT_EQ(itemLines(u"IV01"_s, kMasuk), expected);
    // The expected text is unchanged: the database procedure has to match codes as the save does,
    // or a recount would move KRS-B's issue onto another chair.
    branch->exec(u"CALL HitungFifoInventarisUlang('IV01')"_s);
    EXPECT_EQ(itemLines(u"IV01"_s, kMasuk), expected);
}

TEST_F(InventarisStoreTest, AClosedPeriodRefusesSaveAndDelete)
{
    const QString receipt = saveNew(kMasuk, {line(u"SP01"_s, 2, 100), line(u"SP02"_s, 1, 10)});
    // Closes everything up to 31 March 2025, which covers the stored receipt of 14 March and the
    // new one of 20 March but not 2 April.
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);
    // True only for a db::Error that names the posted period. A call that goes through, or one
    // refused for another reason, counts as a failure here.
    const auto refused = [&](const std::function<void()> &f) {
        try {
            f();
        } catch (const db::Error &e) {
            return e.message().contains(u"periode yang sudah diposting"_s);
        }
        return false;
    };
    InventarisHeader h = header(u"SPAREPART"_s, QDate(2025, 3, 20));
    EXPECT_TRUE(refused([&] { saveInventaris(conn(), h, {line(u"SP01"_s, 1, 100)}, {kMasuk, false}); }));
    // moving the stored document out of the period is a change of the closed date too
    h.NoTransaksi = receipt;
    // The new date is open, so a refusal can only come from the stored date. Checking the header's
    // date alone would let this edit through.
    h.TglTransaksi = QDate(2025, 4, 2);
    EXPECT_TRUE(refused([&] { saveInventaris(conn(), h, {line(u"SP01"_s, 1, 100)}, {kMasuk, true}); }));
    EXPECT_TRUE(refused([&] { deleteInventaris(conn(), receipt, kMasuk, 1, [](const QString &) { return true; }); }));
    // The edit would have cut the line to 1 and the delete would have removed it, so an untouched
    // 2 with remainder 2 shows that neither took effect.
    EXPECT_EQ(itemLines(u"SP01"_s, kMasuk), receipt + u"/1 2@100 F2"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_inventaris_m"_s), u"1"_s);
}

TEST_F(InventarisStoreTest, AStatusChangeRewritesTheFirstReceiptLineAndKeepsItsHistory)
{
    InventarisLine a = line(u"KD01"_s, 1, 150000000);
    a.KodeKendaraan = u"1000001"_s;
    a.NomorSurat = u"BPKB-1"_s;
    const QString first = saveNew(kMasuk, {a}, u"KENDARAAN"_s);
    const QString second = saveNew(kMasuk, {a}, u"KENDARAAN"_s);
    // The values follow the member order: Lokasi, Posisi, PenanggungJawab, PemegangInventaris and
    // Mengetahui, as the history row below reads them.
    PieceStatus s{u"Kantor Pusat"_s, u"Dipinjam"_s, u"Andi"_s, u"Budi"_s, u"Citra"_s};
    EXPECT_TRUE(writePieceStatus(conn(), u"KodeKendaraan"_s, u"KD01"_s, u"1000001"_s, s));
    // A text that is not one of the piece columns returns false. Had it been put into the
    // statement, its OR 1=1 would have reached the second receipt as well.
    EXPECT_FALSE(writePieceStatus(conn(), u"KodeKendaraan = '' OR 1=1 OR KodeKendaraan"_s, u"KD01"_s, u"x"_s, s));
    // CONCAT with a NULL holder is NULL and GROUP_CONCAT drops it, so without IFNULL the untouched
    // second receipt would vanish from the result instead of showing an empty holder.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(NoTransaksi, ':', IFNULL(PemegangInventaris, '')) ORDER BY NoTransaksi)"
                    " FROM tr_inventaris_d"_s),
              first + u":Budi,"_s + second + u":"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', KodeBrg, KodeKendaraan, Lokasi, Posisi, PenanggungJawab, PemegangInventaris,"
                    " Mengetahui) FROM tr_statusinventaris"_s),
              u"KD01|1000001|Kantor Pusat|Dipinjam|Andi|Budi|Citra"_s);
}

TEST_F(InventarisStoreTest, TheNextVehicleCodeFollowsTheHighestDigitCode)
{
    // Codes of seven characters count when the last six are digits, whatever the first one is:
    // X123456 gives 123456, plus 1 and with a leading 1 that is 1123457. Six- and eight-character
    // codes and those with a letter among the last six are passed over; with nothing left the
    // series starts at 1000001.
    const struct {
        const char *codes;
        const char *next;
    } cases[] = {
        {"", "1000001"},
        {"'1000001'", "1000002"},
        {"'1000009', '1000010', 'AB12'", "1000011"},
        {"'1000041', '1A00000', 'X123456'", "1123457"},
        {"'100004', '10000411'", "1000001"},
        {"'1000041', 'B00000X'", "1000042"},
    };
    for (const auto &c : cases) {
        branch->exec(u"DELETE FROM tm_kendaraan"_s);
        // The quoted list becomes one row per code by turning each comma into UNION SELECT. An
        // empty list is skipped because a SELECT of nothing is not valid SQL.
        if (*c.codes)
            branch->exec(u"INSERT INTO tm_kendaraan (KodeKendaraan) SELECT * FROM (SELECT "_s
                         + QString::fromLatin1(c.codes).replace(u", "_s, u" UNION SELECT "_s) + u") v"_s);
        EXPECT_EQ(nextVehicleCode(conn()), QString::fromLatin1(c.next)) << c.codes;
    }
}

// Matching ignores case but returns the column's own spelling. Other text gives an empty name,
// even KodeBrg, which is a real column but does not identify a piece.
TEST_F(InventarisStoreTest, ThePieceColumnIsOneOfThree)
{
    const struct {
        const char *tipeId, *column;
    } cases[] = {
        {"KodeKendaraan", "KodeKendaraan"}, {"KodeInventaris", "KodeInventaris"}, {"NomorSurat", "NomorSurat"},
        {"nomorsurat", "NomorSurat"},       {"KodeBrg", ""},                     {"NomorSurat OR 1=1", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pieceColumn(QString::fromLatin1(c.tipeId)), QString::fromLatin1(c.column)) << c.tipeId;
}

TEST_F(InventarisStoreTest, TheValidationMakesAndRemovesJournalsInOneRun)
{
    const QString receipt = saveNew(kMasuk, {line(u"SP01"_s, 2, 100)});
    const QString issue = saveNew(kKeluar, {line(u"SP01"_s, 1, 100)});
    saveNew(kMasuk, {line(u"IV01"_s, 1, 500)}, u"INVENTARIS"_s);
    // Reads the listing afresh on each call, so comparisons before and after a run see what is
    // stored.
    const auto listed = [&] {
        db::Query q(conn(), validationStatement(QString()));
        q.bind(u"TglStart"_s, QDate(2025, 3, 1));
        q.bind(u"TglEnd"_s, QDate(2025, 3, 31));
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << q.field(u"NoTransaksi"_s).asString() + u':' + q.field(u"ProsesJurnal"_s).asString();
        return rows.join(u' ');
    };
    // The INVENTARIS receipt saved above falls in the same period but is absent: only the
    // spare-part documents are listed.
    EXPECT_EQ(listed(), receipt + u":No "_s + issue + u":No"_s);
    runValidation(conn(), {{kMasuk, receipt, true}, {kKeluar, issue, true}});
    EXPECT_EQ(listed(), receipt + u":Yes "_s + issue + u":Yes"_s);

    // a posted journal refuses its removal, and the run changes nothing
    branch->exec(u"UPDATE tjurnal_m SET Pst = 1 WHERE No_bukti = 'IK"_s + issue + u"'"_s);
    // The receipt comes first and its own journal is not posted. That it still reads Yes
    // afterwards shows that the refusal of the issue holds for the whole run.
    EXPECT_THROW(runValidation(conn(), {{kMasuk, receipt, false}, {kKeluar, issue, false}}), db::Error);
    EXPECT_EQ(listed(), receipt + u":Yes "_s + issue + u":Yes"_s);
}

} // namespace
