// Damaged goods and warehouse transfers saved by several PCs at once (the
// damaged goods on the same items in different orders, the transfers each
// on items of its own): every save is stored, each under a number of its
// own in the documents' shape, and none is refused.

#include "inventory/BarangRusakStore.h"
#include "inventory/PindahGudangStore.h"

#include "platform/db/Connection.h"
#include "support/AppSession.h"
#include "support/Sessions.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

// Runs many saves of one kind at the same moment against one branch database, then counts what was
// stored. The fixture lays the branch out and starts the sessions by the name of the Run test. In
// each session Run reads the kind and the branch from the values handed to it, builds two-line
// documents on items picked by the session's index, and saves them one after another. What the
// sessions tell is then set against the number shape, the master tables and the remaining stock.
constexpr int kSessions = 8;
constexpr int kSaves = 6;
const QDate kDay(2025, 3, 14);

// Two items for each session, as ownItemsOf needs: with indexes from 0 the last session, 7, takes
// BRG15 and BRG16, the last of the 16 entered.
constexpr int kItems = 2 * kSessions;

// The damaged goods of session `session`: half the sessions on BRG1 and
// BRG3, the others on BRG2 and BRG4, each pair taken in both orders.
QStringList sharedItemsOf(int session)
{
    QStringList codes{u"BRG%1"_s.arg(session % 4 + 1), u"BRG%1"_s.arg((session + 2) % 4 + 1)};
    if (session % 4 >= 2)
        std::swap(codes[0], codes[1]);
    return codes;
}

// The transfers of session `session`: two items no other session moves, so
// that nothing but the number brings the sessions together.
QStringList ownItemsOf(int session)
{
    // Session 0 gets BRG1 and BRG2, session 1 gets BRG3 and BRG4; the pairs do not overlap.
    return {u"BRG%1"_s.arg(2 * session + 1), u"BRG%1"_s.arg(2 * session + 2)};
}

// The header gets a day and a remark but no number, so the number the test checks has to come out
// of the save itself.
app::DocumentSaveResult saveRusak(db::Connection &c, int session)
{
    BarangRusakHeader h;
    h.TglBuangGd = kDay;
    h.Keterangan = u"Rusak"_s;
    std::vector<BarangRusakLine> lines;
    for (const QString &code : sharedItemsOf(session)) {
        BarangRusakLine l;
        l.KodeBrg = code;
        l.KodeGdAsal = u"GD"_s;
        l.Jumlah = 1;
        l.Satuan = u"PCS"_s;
        l.Harga = db::Currency::fromDouble(1000);
        lines.push_back(l);
    }
    BarangRusakSettings settings;
    // With the automatic journal on, the settings name accounts 611 and 114, the same two that
    // SetUpTestSuite enters for 2025; a change here needs the same change there.
    settings.autojurnal = true;
    settings.userName = u"Admin"_s;
    settings.akunBeban = u"611"_s;
    settings.akunPersediaan = u"114"_s;
    return saveBarangRusak(c, h, lines, settings, [](const QString &) { return true; });
}

// A transfer takes a piece from GD and puts it into GD02, so it leaves the sum of StockAkhir over
// both warehouses as it was. That is why the test's last sum subtracts the damaged goods alone: 8
// sessions, 6 saves, 2 pieces, 96 in all.
app::DocumentSaveResult savePindah(db::Connection &c, int session)
{
    PindahGudangHeader h;
    h.TglPindahGd = kDay;
    h.KodeGDAsal = u"GD"_s;
    h.KodeGDTujuan = u"GD02"_s;
    std::vector<PindahGudangLine> lines;
    for (const QString &code : ownItemsOf(session)) {
        PindahGudangLine l;
        l.KodeBrg = code;
        l.KodeGdAsal = u"GD"_s;
        l.KodeGdTujuan = u"GD02"_s;
        l.Jumlah = 1;
        l.Satuan = u"PCS"_s;
        l.HargaAVG = db::Currency::fromDouble(1000);
        l.HargaJual = l.HargaAVG;
        lines.push_back(l);
    }
    PindahGudangSettings settings;
    settings.userId = u"PC%1"_s.arg(session);
    return savePindahGudang(c, h, lines, settings, [](const QString &) { return true; });
}

// One PC saving documents of `kind` one after another.
TEST(InventorySavesAtOnceSession, Run)
{
    // In an ordinary run there are no session values and the test skips itself; it works only when
    // runSessions has started it.
    const std::optional<testsupport::Session> s = testsupport::thisSession();
    if (!s)
        GTEST_SKIP() << "a session of InventorySavesAtOnceTest";
    testsupport::AppSession app(testsupport::paramsFor(s->value(u"branch"_s)));
    app.dm().UserId = u"PC%1"_s.arg(s->index);
    app.dm().UserName = app.dm().UserId;
    app.fields().KodeGD = u"GD"_s;
    // Whatever is not "rusak" is saved as a transfer, so a third kind in the test's table needs a
    // choice of its own here.
    const bool rusak = s->value(u"kind"_s) == u"rusak";
    for (int n = 0; n < kSaves; ++n)
        testsupport::tellSave([&] {
            return rusak ? saveRusak(app.dm().dbMydac, s->index) : savePindah(app.dm().dbMydac, s->index);
        });
}

class InventorySavesAtOnceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A session must not lay the branch out again: that would delete the documents the others
        // are saving.
        if (testsupport::thisSession())
            return;
        branch = testsupport::createBranchDatabase(u"invatonce"_s);
        QStringList items, stock;
        // No item can run short: BRG1 loses 24 damaged pieces (4 sessions, 6 saves) and 6
        // transferred ones out of 10,000.
        for (int i = 1; i <= kItems; ++i) {
            items << u"('BRG%1', 'Barang %1', 'PCS', 1000, 'Y', 'G1', 'Inventory')"_s.arg(i);
            stock << u"('BRG%1', 'Barang %1', 'GD', 'PCS', 1, 10000, 1000)"_s.arg(i);
        }
        db::Connection c(testsupport::paramsFor(branch));
        c.exec(u"DELETE FROM tr_buanggd_d; DELETE FROM tr_buanggd_m; DELETE FROM tr_pindahgd_d;"
               u"DELETE FROM tr_pindahgd_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
               u"DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg; DELETE FROM tm_barang; DELETE FROM tm_gudang;"
               u"DELETE FROM mperkiraan WHERE Tahun = 2025;"
               u"DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'AkunGudang');"
               u"INSERT INTO tm_gudang (KodeGd, NamaGd, Aktif) VALUES ('GD', 'Gudang Utama', 'Y'),"
               u" ('GD02', 'Gudang Toko', 'Y');"
               u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (2025, '114', 'Persediaan Barang'),"
               u" (2025, '611', 'Beban Barang Rusak');"
               u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
               u" ('AutoJurnal', 'PersediaanBarang', '114'), ('AutoJurnal', 'BebanBarangRusak', '611')"_s);
        c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg, Aktif, KodeGol, JenisBrg) VALUES "_s
               + items.join(u", "_s));
        c.exec(u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES "_s
               + stock.join(u", "_s));
    }

    static inline QString branch;
};

TEST_F(InventorySavesAtOnceTest, EverySaveIsStoredUnderANumberOfItsOwn)
{
    // Both shapes follow kDay: the damaged goods carry its year, 25, the transfers the whole day,
    // 250314.
    const struct {
        const char *kind;
        QString table;
        QString column;
        QString shape;
    } cases[] = {
        {"rusak", u"tr_buanggd_m"_s, u"NoBuangGd"_s, u"^BR25[0-9]{6}$"_s},
        {"pindah", u"tr_pindahgd_m"_s, u"NoPindahGd"_s, u"^250314[0-9]{4}$"_s},
    };
    db::Connection c(testsupport::paramsFor(branch));
    for (const auto &k : cases) {
        SCOPED_TRACE(k.kind);
        const testsupport::SessionsTold told = testsupport::runSessions(
            u"InventorySavesAtOnceSession.Run"_s, {{u"branch"_s, branch}, {u"kind"_s, QString::fromLatin1(k.kind)}},
            kSessions);
        testsupport::expectEachSavedOnce(told, kSessions * kSaves, k.shape);
        // Counted in the table as well, so that a number a session was told but that was not
        // stored is noticed.
        EXPECT_EQ(testsupport::scalar(c, u"SELECT COUNT(*) FROM %1"_s.arg(k.table)), QString::number(told.saved.size()));
    }
    // Every document's stock moved: 10,000 of each item, less what went.
    EXPECT_EQ(testsupport::scalar(c, u"SELECT SUM(StockAkhir) FROM tm_stockbrg"_s).toDouble(),
              10000 * kItems - kSessions * kSaves * 2);
}

} // namespace
