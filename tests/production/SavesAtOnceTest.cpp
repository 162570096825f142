// Production results and raw-material issues saved by several PCs at once,
// on the same materials taken in different orders: every save is stored,
// each under a number of its own in the day's shape, and none is refused.

#include "production/Issue.h"
#include "production/IssueStore.h"
#include "production/ResultStore.h"

#include "platform/db/Connection.h"
#include "support/AppSession.h"
#include "support/Sessions.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace production;

namespace {

// Eight sessions of six saves make 48 documents of each kind, and each document takes 1 KG of the
// three materials. Both kinds together take 96 KG of a material, far below the 10000 seeded as its
// opening stock.
constexpr int kSessions = 8;
constexpr int kSaves = 6;
// The day is written out again in this file: as 250314 in the number shapes and the counting
// query, and as the year 2025 of the seeded accounts. A change here has to be made there too.
const QDate kDay(2025, 3, 14);

// The materials of session `session`'s documents: each session takes them
// in an order of its own.
QStringList materials(int session)
{
    // The rotation gives three orders and the reversal of odd sessions three more, so six
    // consecutive indexes cover the six possible orders. Session 1 rotates to TELUR, TEPUNG, GULA
    // and reverses to GULA, TEPUNG, TELUR, while session 4 keeps TELUR, TEPUNG, GULA. Saves that
    // lock the same rows in opposite orders can end up waiting for each other.
    QStringList codes{u"GULA"_s, u"TELUR"_s, u"TEPUNG"_s};
    std::rotate(codes.begin(), codes.begin() + session % codes.size(), codes.end());
    if (session % 2)
        std::reverse(codes.begin(), codes.end());
    return codes;
}

app::DocumentSaveResult saveResultOf(db::Connection &c, int session)
{
    std::vector<ResultLine> lines;
    for (const QString &code : materials(session)) {
        ResultLine l;
        l.KodeBrg = code;
        l.NamaBrg = code;
        l.Satuan = u"KG"_s;
        l.KodeGd = u"GP"_s;
        l.Jml = 1;
        l.Harga = db::Currency::fromDouble(1000);
        lines.push_back(l);
    }
    ProductionResult r;
    r.header.TglProduksi = kDay;
    r.header.KodeProduk = u"ROTI"_s;
    r.header.NamaProduk = u"Roti Manis"_s;
    r.setLines(lines);
    r.header.JmlProduksi = 3;
    // Runs last, when the lines and the quantity produced are in place.
    r.recompute();
    // The callback answers true to whatever it is handed, so nobody has to confirm anything during
    // the save.
    return saveResult(c, r, {false, false, u"GP"_s}, [](const QString &) { return true; });
}

app::DocumentSaveResult saveIssueOf(db::Connection &c, int session)
{
    IssueDocument d;
    d.header.Tglbb = kDay;
    d.header.KodeBeban = u"513001"_s;
    for (const QString &code : materials(session)) {
        IssueLine l;
        l.KodeBrg = code;
        l.NamaBrg = code;
        l.Satuan = u"KG"_s;
        l.KodeGd = u"GP"_s;
        l.Jml = 1;
        l.HargaAvg = db::Currency::fromDouble(1000);
        l.Harga = db::Currency::fromDouble(1000);
        // Has to come before push_back, which stores a copy of the line: a later call on l would
        // not reach the document.
        postLine(l, false);
        d.lines.push_back(l);
    }
    // Taken from the finished list of lines, hence after the loop.
    d.header.Nilai = issueFigures(d.lines, {}).Nilai;
    return saveIssue(c, d, {false, false}, [](const QString &) { return true; });
}

// One PC saving documents of `kind` one after another.
TEST(ProductionSavesAtOnceSession, Run)
{
    // In an ordinary run there is no session and the test skips itself. It does its work when
    // runSessions starts it by the name "ProductionSavesAtOnceSession.Run", so renaming the suite
    // or the test means changing that string as well.
    const std::optional<testsupport::Session> s = testsupport::thisSession();
    if (!s)
        GTEST_SKIP() << "a session of ProductionSavesAtOnceTest";
    testsupport::AppSession app(testsupport::paramsFor(s->value(u"branch"_s)));
    app.dm().UserId = u"PC%1"_s.arg(s->index);
    app.dm().UserName = app.dm().UserId;
    // Any kind other than "result" saves issues.
    const bool result = s->value(u"kind"_s) == u"result";
    for (int n = 0; n < kSaves; ++n)
        testsupport::tellSave([&] {
            return result ? saveResultOf(app.dm().dbMydac, s->index) : saveIssueOf(app.dm().dbMydac, s->index);
        });
}

class ProductionSavesAtOnceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A session works on the branch named in its values, so the creating and emptying below is
        // left to the run that starts the sessions.
        if (testsupport::thisSession())
            return;
        branch = testsupport::createBranchDatabase(u"prodatonce"_s);
        db::Connection c(testsupport::paramsFor(branch));
        // Document lines are deleted before their headers. The warehouse GP used by the documents
        // gets its account 113002 here, and the charge account 513001 of the issues exists for
        // 2025 under its parent 513.
        c.exec(u"DELETE FROM tr_hasilproduksi_d; DELETE FROM tr_hasilproduksi_m; DELETE FROM tr_bbKeluar_d;"
               u"DELETE FROM tr_bbKeluar_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
               u"DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg; DELETE FROM tm_barang;"
               u"DELETE FROM mperkiraan WHERE Tahun = 2025; DELETE FROM mkonfigurasi;"
               u"DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'AkunGudang');"
               u"INSERT INTO mkonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 6);"
               u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AkunGudang', 'GP', '113002'),"
               u" ('AkunGudang', 'BB', '113003');"
               u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK) VALUES"
               u" (2025, '113002', 'Persediaan Produksi', 'True', 2, 'D'),"
               u" (2025, '113003', 'Persediaan Bahan Baku', 'True', 2, 'D'),"
               u" (2025, '513', 'Biaya Produksi', 'False', 1, 'D'),"
               u" (2025, '513001', 'Biaya Bahan Baku', 'True', 2, 'D');"
               u"INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, Satuan, HargaAvg, HargaAVGProd, JenisBrg) VALUES"
               u" ('TEPUNG', 'Tepung', 'BB', 'KG', 1000, 1000, 'Inventory'),"
               u" ('GULA', 'Gula', 'BB', 'KG', 1000, 1000, 'Inventory'),"
               u" ('TELUR', 'Telur', 'BB', 'KG', 1000, 1000, 'Inventory'),"
               u" ('ROTI', 'Roti Manis', 'BJ', 'PCS', 0, 0, 'Inventory');"
               u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
               u" ('TEPUNG', 'Tepung', 'GP', 'KG', 1, 10000, 1000), ('GULA', 'Gula', 'GP', 'KG', 1, 10000, 1000),"
               u" ('TELUR', 'Telur', 'GP', 'KG', 1, 10000, 1000);"_s);
    }

    static inline QString branch;
};

TEST_F(ProductionSavesAtOnceTest, EverySaveIsStoredUnderANumberOfItsOwn)
{
    // The shapes differ in the running number after the day: four digits for results, three for
    // issues.
    const struct {
        const char *kind;
        QString table;
        QString column;
        QString shape;
    } cases[] = {
        {"result", u"tr_hasilproduksi_m"_s, u"NoProduksi"_s, u"^250314[0-9]{4}$"_s},
        {"issue", u"tr_bbKeluar_m"_s, u"Nobb"_s, u"^250314[0-9]{3}$"_s},
    };
    db::Connection c(testsupport::paramsFor(branch));
    for (const auto &k : cases) {
        SCOPED_TRACE(k.kind);
        const testsupport::SessionsTold told = testsupport::runSessions(
            u"ProductionSavesAtOnceSession.Run"_s, {{u"branch"_s, branch}, {u"kind"_s, QString::fromLatin1(k.kind)}},
            kSessions);
        testsupport::expectEachSavedOnce(told, kSessions * kSaves, k.shape);
        // Counted in the table itself, so a document stored without being told, or told without
        // being stored, shows as a difference.
        EXPECT_EQ(testsupport::scalar(c, u"SELECT COUNT(*) FROM %1 WHERE %2 LIKE '250314%'"_s.arg(k.table, k.column)),
                  QString::number(told.saved.size()));
    }
}

} // namespace
