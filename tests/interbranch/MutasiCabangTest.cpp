// Branch transfers between two branch databases of the test server: the
// database's rules (initials, approval, the lock and its guard), the save of
// both sides, the number, the posting periods, the forms and the list.

#include "interbranch/AntrianStockTertunda.h"
#include "interbranch/LapMutasiCabangBaru.h"
#include "interbranch/ListMutasi.h"
#include "interbranch/MutasiCabang.h"
#include "interbranch/MutasiCabangStore.h"

#include "app/Dmodul.h"
#include "masterdata/ListBarang.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "app/MainFields.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/TypingPause.h"

#include "FormSteps.h"

#include "support/MasterFormTest.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace interbranch;
using testsupport::scalar;

namespace {

const QString kA = u"CAB-A"_s;

// The message a refusal of the program (not of the database) ends `attempt` with.
QString refused(const std::function<void()> &attempt)
{
    try {
        attempt();
    } catch (const platform::Error &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
const QString kB = u"CAB-B"_s;

class MutasiCabangTest : public testsupport::MasterFormTest {
protected:
    MutasiCabangTest() : MasterFormTest(u"mcab"_s) {}

    static void SetUpTestSuite() { other = testsupport::createBranchDatabase(u"mcab_b"_s); }

    void prepareBranch() override
    {
        const QString s = testsupport::sharedDatabase();
        branch->exec(u"DELETE FROM `%1`.tr_mutasicabang_m WHERE CabangAsal IN ('CAB-A','CAB-B','CAB-X');"
                     u"DELETE FROM `%1`.tm_cabang WHERE Cabang IN ('CAB-A','CAB-B','CAB-X');"
                     u"INSERT INTO `%1`.tm_cabang (Cabang, Urut, Produksi, Aktif, DatabaseName, Alamat, Kota) VALUES"
                     u" ('CAB-A', 1, 'Tidak', 'Ya', DATABASE(), 'Jl. Satu', 'Kota A'),"
                     u" ('CAB-B', 2, 'Tidak', 'Ya', %2, 'Jl. Dua', 'Kota B'),"
                     u" ('CAB-X', 3, 'Tidak', 'Tidak', NULL, NULL, NULL);"
                     u"DELETE FROM tm_posting;"_s.arg(s, branch->quote(other)));
        // The lines of a transfer whose header went are the test's own leftovers.
        branch->exec(u"DELETE d FROM `%1`.tr_mutasicabang_d d LEFT JOIN `%1`.tr_mutasicabang_m m"
                     u" ON m.NoMutasi = d.NoMutasi WHERE m.NoMutasi IS NULL"_s.arg(s));
        db::Connection b(testsupport::paramsFor(other));
        for (db::Connection *c : {branch, &b}) {
            c->exec(u"DELETE FROM tm_posting; DELETE FROM tb_saldoawal WHERE KodeBrg IN ('MC1','MC2');"
                    u"DELETE FROM tm_barang WHERE KodeBrg IN ('MC1','MC2');"
                    u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg, HargaAVGProd, Berat, Aktif, KodeGol)"
                    u" VALUES ('MC1', 'Semen', 'SAK', 50000, 45000, 40, 'Y', 'G1'),"
                    u" ('MC2', 'Pasir', 'KG', 1000, 900, 1, 'Y', 'G1');"
                    u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
                    u" ('MC1', 'Semen', 'GD', 'SAK', 1, 100, 50000), ('MC2', 'Pasir', 'GD', 'KG', 1, 500, 1000)"_s);
        }
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserId = u"ADMIN"_s;
        dm().HakAkses = u"01"_s;
        fields().NamaCabang = kA;
        fields().KodeGD = u"GD"_s;
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    db::Connection &conn() { return dm().dbMydac; }
    db::Connection &receiver()
    {
        if (!m_b)
            m_b = std::make_unique<db::Connection>(testsupport::paramsFor(other));
        return *m_b;
    }
    static QString sh(const QString &table) { return u"`"_s + testsupport::sharedDatabase() + u"`."_s + table; }
    QString shared1(const QString &sql, const QVariantMap &bound = {})
    {
        return scalar(conn(), sql.arg(testsupport::sharedDatabase()), bound);
    }

    static MutasiLine line(const QString &code, double jml, double harga, double avg)
    {
        MutasiLine l;
        l.KodeBrg = code;
        l.NamaBrg = code;
        l.Satuan = u"PCS"_s;
        l.Jml = jml;
        l.Harga = harga;
        l.HargaAvg = avg;
        return l;
    }

    // A new transfer from A to B of two items, saved by the sender.
    QString sendTwo(const QDate &date = QDate(2025, 3, 14), const QString &remark = {}, const QString &from = kA,
                    const QString &to = kB)
    {
        MutasiHeader h;
        h.TglKirim = date;
        h.CabangTujuan = to;
        h.Keterangan = remark;
        const app::DocumentSaveResult r =
            saveMutasi(conn(), h, {line(u"MC1"_s, 2, 50000, 50000), line(u"MC2"_s, 10, 1000, 1000)},
                       {Side::Sender, from, u"ADMIN"_s, true});
        EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
        return r.number;
    }

    // The stored lines, side `side`, as they stand, ready for a save of that side.
    std::vector<MutasiLine> stored(const QString &number) { return loadLines(conn(), number); }

    app::DocumentSaveResult saveAs(Side side, const QString &cabang, const QString &number,
                                   std::vector<MutasiLine> lines, QDate terima = QDate(2025, 3, 15))
    {
        MutasiHeader h = *loadHeader(conn(), number);
        if (side == Side::Receiver)
            h.TglTerima = terima;
        return saveMutasi(conn(), h, std::move(lines), {side, cabang, u"ADMIN"_s, false});
    }

    QString lineState(const QString &number)
    {
        return shared1(u"SELECT GROUP_CONCAT(CONCAT(NoItem, ':', ParafPengirim, '/', ParafPenerima, '=', Approved)"
                       u" ORDER BY NoItem) FROM `%1`.tr_mutasicabang_d WHERE NoMutasi = '"_s + number + u"'"_s);
    }

    static QString stockOf(db::Connection &c, const QString &item)
    {
        c.exec(u"CALL HitungPosisiStock('"_s + item + u"', 'GD')"_s);
        return scalar(c, u"SELECT IFNULL((SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg = :b"
                         u" AND KodeGd = 'GD'), 0)"_s,
                      {{u"b"_s, item}});
    }

    // F4 in the grid answered with `code` from the item list.
    void pickItem(const QString &code)
    {
        answerDialog([code](QDialog &d) {
            auto &list = dynamic_cast<masterdata::TFlistBarang &>(d);
            EXPECT_TRUE(list.shownRows().locate(u"KodeBrg"_s, code));
            list.GridlistDblClick();
            return d.result();
        });
        press(Qt::Key_F4);
    }
    static bool setCell(ui::DbGrid *grid, const QString &field, const QVariant &v, int role = Qt::EditRole)
    {
        return interbranchtest::setCell(grid, field, v, role);
    }
    QStringList shownTexts() const { return interbranchtest::textsOf(messages()); }

    static inline QString other;
    std::unique_ptr<db::Connection> m_b;
};

// --- the database's rules ------------------------------------------------------------

TEST_F(MutasiCabangTest, ANewTransferStartsNotReceivedWithItsStampsAndTheSendersInitials)
{
    const QString no = sendTwo();
    ASSERT_EQ(no.size(), 9);
    EXPECT_TRUE(no.startsWith(u"25"_s));
    EXPECT_EQ(shared1(u"SELECT CONCAT(StatusMutasi, '|', TglEntry IS NOT NULL, '|', TransUIDKirim IS NOT NULL, '|',"
                      u" TransUIDTerima IS NULL, '|', AdminPengirim, '|', TotalJual) FROM `%1`.tr_mutasicabang_m"
                      u" WHERE NoMutasi = '"_s + no + u"'"_s),
              u"Belum Terima|1|1|1|ADMIN|110000"_s);
    EXPECT_EQ(lineState(no), u"1:Ya/Tidak=Tidak,2:Ya/Tidak=Tidak"_s);
    EXPECT_EQ(shared1(u"SELECT GROUP_CONCAT(CONCAT(HargaAwal, '/', IFNULL(HargaApproved, '-')) ORDER BY NoItem)"
                      u" FROM `%1`.tr_mutasicabang_d WHERE NoMutasi = '"_s + no + u"'"_s),
              u"50000/-,1000/-"_s);
}

// Who changed what, with which initials -> Approved and HargaApproved.
TEST_F(MutasiCabangTest, TheApprovalFollowsBothInitialsAndAChangeTakesTheOtherSidesAway)
{
    struct Case {
        const char *what;
        QString changedBy;           // the side that saves
        QString parafPengirim, parafPenerima;  // what that save writes
        double harga, jml;
        QString expected;            // ParafPengirim/ParafPenerima=Approved|HargaApproved
    };
    const std::vector<Case> cases{
        {"receiver initials only", kB, u"Ya"_s, u"Ya"_s, 500, 4, u"Ya/Ya=Ya|500"_s},
        {"sender changes the price", kA, u"Ya"_s, u"Ya"_s, 600, 4, u"Ya/Tidak=Tidak|500"_s},
        {"receiver initials again", kB, u"Ya"_s, u"Ya"_s, 600, 4, u"Ya/Ya=Ya|600"_s},
        {"receiver changes the quantity", kB, u"Ya"_s, u"Ya"_s, 600, 3, u"Tidak/Ya=Tidak|600"_s},
        {"sender takes its initials back", kA, u"Tidak"_s, u"Ya"_s, 600, 3, u"Tidak/Ya=Tidak|600"_s},
        {"sender initials", kA, u"Ya"_s, u"Ya"_s, 600, 3, u"Ya/Ya=Ya|600"_s},
    };
    // The shared table's own rule is under test: each case writes the line as one side's save would, by hand.
    conn().exec(u"INSERT INTO %1 (NoMutasi, TglKirim, CabangAsal, CabangTujuan) VALUES ('T1', '2025-03-14', 'CAB-A',"
                u" 'CAB-B');"
                u"INSERT INTO %2 (NoMutasi, NoItem, KodeBrg, Jml, Harga, Pengirim, Penerima, ParafPengirim,"
                u" ParafPenerima, ChangedBy) VALUES ('T1', 1, 'MC1', 4, 500, 'CAB-A', 'CAB-B', 'Ya', 'Tidak', 'CAB-A')"_s
                    .arg(sh(u"tr_mutasicabang_m"_s), sh(u"tr_mutasicabang_d"_s)));
    for (const Case &c : cases) {
        db::Query q(conn(), u"UPDATE %1 SET Harga = :h, Jml = :j, ParafPengirim = :pk, ParafPenerima = :pt,"
                            u" ChangedBy = :by WHERE NoMutasi = 'T1' AND NoItem = 1"_s.arg(sh(u"tr_mutasicabang_d"_s)));
        q.bind(u"h"_s, c.harga);
        q.bind(u"j"_s, c.jml);
        q.bind(u"pk"_s, c.parafPengirim);
        q.bind(u"pt"_s, c.parafPenerima);
        q.bind(u"by"_s, c.changedBy);
        q.exec();
        EXPECT_EQ(shared1(u"SELECT CONCAT(ParafPengirim, '/', ParafPenerima, '=', Approved, '|',"
                          u" IFNULL(HargaApproved, '-')) FROM `%1`.tr_mutasicabang_d WHERE NoMutasi = 'T1'"_s),
                  c.expected)
            << c.what;
    }
    EXPECT_EQ(shared1(u"SELECT HargaAwal FROM `%1`.tr_mutasicabang_d WHERE NoMutasi = 'T1'"_s), u"500"_s);
}

// A price and cost of more decimals than four (an average cost) are stored
// as they are, so that a save of an unchanged line changes nothing the
// database compares: the other side's initials stay.
TEST_F(MutasiCabangTest, AFinePriceIsStoredWholeAndAnUnchangedLineSavedAgainKeepsBothInitials)
{
    const double fine = 100000.0 / 3;
    MutasiHeader h;
    h.TglKirim = QDate(2025, 3, 14);
    h.CabangTujuan = kB;
    const app::DocumentSaveResult sent =
        saveMutasi(conn(), h, {line(u"MC1"_s, 2, fine, fine)}, {Side::Sender, kA, u"ADMIN"_s, true});
    ASSERT_EQ(sent.outcome, app::DocumentSaveResult::Saved) << sent.message.toStdString();
    std::vector<MutasiLine> lines = stored(sent.number);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].Harga, fine, 1e-8);
    EXPECT_NEAR(lines[0].HargaAvg, fine, 1e-8);
    lines[0].ParafPenerima = kYa;
    ASSERT_EQ(saveAs(Side::Receiver, kB, sent.number, lines).outcome, app::DocumentSaveResult::Saved);
    ASSERT_EQ(lineState(sent.number), u"1:Ya/Ya=Ya"_s);
    for (Side side : {Side::Sender, Side::Receiver}) {
        ASSERT_EQ(saveAs(side, side == Side::Sender ? kA : kB, sent.number, stored(sent.number)).outcome,
                  app::DocumentSaveResult::Saved);
        EXPECT_EQ(lineState(sent.number), u"1:Ya/Ya=Ya"_s) << (side == Side::Sender ? "sender" : "receiver");
    }
}

TEST_F(MutasiCabangTest, ALockedTransferStaysLockedWithItsQuantitiesAndLines)
{
    const QString no = sendTwo();
    // Not every line approved: no lock.
    EXPECT_FALSE(lockOffered(conn(), no));
    EXPECT_EQ(testsupport::refusal([&] { lockMutasi(conn(), no, QDate(2025, 3, 14)); }),
              u"Mutasi MC-"_s + no + u" belum disetujui kedua cabang ..!"_s);

    std::vector<MutasiLine> lines = stored(no);
    for (MutasiLine &l : lines)
        l.ParafPenerima = kYa;
    ASSERT_EQ(saveAs(Side::Receiver, kB, no, lines).outcome, app::DocumentSaveResult::Saved);
    ASSERT_TRUE(lockOffered(conn(), no));
    lockMutasi(conn(), no, QDate(2025, 3, 15));
    EXPECT_FALSE(lockOffered(conn(), no));

    // The receiver's save again: still locked, same dates and branches.
    ASSERT_EQ(saveAs(Side::Receiver, kB, no, stored(no), QDate(2025, 3, 20)).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(shared1(u"SELECT CONCAT(StatusMutasi, '|', TglTerima, '|', CabangTujuan) FROM `%1`.tr_mutasicabang_m"
                      u" WHERE NoMutasi = '"_s + no + u"'"_s),
              u"Terkunci|2025-03-15|CAB-B"_s);
    // A quantity changed on screen is refused by the save; written directly, the database keeps it.
    lines = stored(no);
    lines[0].Jml = 1;
    const app::DocumentSaveResult r = saveAs(Side::Sender, kA, no, lines);
    EXPECT_EQ(r.outcome, app::DocumentSaveResult::Invalid);
    EXPECT_EQ(r.message, u"Mutasi MC-"_s + no + u" sudah terkunci, jumlah barangnya tidak dapat diubah ..!"_s);
    conn().exec(u"UPDATE %1 SET Jml = 1 WHERE NoMutasi = '"_s.arg(sh(u"tr_mutasicabang_d"_s)) + no + u"'"_s);
    EXPECT_EQ(shared1(u"SELECT GROUP_CONCAT(Jml ORDER BY NoItem) FROM `%1`.tr_mutasicabang_d WHERE NoMutasi = '"_s
                      + no + u"'"_s),
              u"2,10"_s);
    // A line removed on screen is refused; deleted directly, the database refuses.
    lines = stored(no);
    lines.pop_back();
    EXPECT_EQ(saveAs(Side::Sender, kA, no, lines).outcome, app::DocumentSaveResult::Invalid);
    EXPECT_EQ(testsupport::refusal([&] {
                  conn().exec(u"DELETE FROM %1 WHERE NoMutasi = '"_s.arg(sh(u"tr_mutasicabang_d"_s)) + no + u"'"_s);
              }),
              u"Mutasi MC-"_s + no + u" sudah terkunci, barisnya tidak dapat dihapus ..!"_s);
}

// --- the number, the checks and the saves --------------------------------------------

TEST_F(MutasiCabangTest, NumbersAcrossTheYearDifferOnlyInTheYearAndKeepCounting)
{
    const QString dec = sendTwo(QDate(2025, 12, 31));
    const QString jan = sendTwo(QDate(2026, 1, 1));
    ASSERT_EQ(dec.size(), 9);
    ASSERT_EQ(jan.size(), 9);
    EXPECT_EQ(dec.left(2), u"25"_s);
    EXPECT_EQ(jan.left(2), u"26"_s);
    EXPECT_EQ(jan.mid(2).toLongLong(), dec.mid(2).toLongLong() + 1);
}

// The line checks, in their order, for the prices a branch of each kind gives a new line.
TEST_F(MutasiCabangTest, TheLineChecksRefuseInTheirOrderForEachKindOfBranch)
{
    ItemForLine item;
    item.KodeBrg = u"MC1"_s;
    item.HargaAvg = 50000;
    item.HargaAvgProd = 45000;
    item.Berat = 40;
    const MutasiLine trading = senderLine(item, false);
    const MutasiLine production = senderLine(item, true);
    EXPECT_EQ(trading.Harga, 50000);
    EXPECT_EQ(trading.HargaAvg, 50000);
    EXPECT_EQ(production.Harga, 0);
    EXPECT_EQ(production.HargaAvg, 45000);
    EXPECT_EQ(receiverLine(item, u"GD01"_s).HargaAvg, 45000);
    EXPECT_EQ(receiverLine(item, u"GD"_s).HargaAvg, 50000);

    struct Case {
        const char *what;
        MutasiLine base;
        double harga, avg, jml;
        QString expected;
    };
    const std::vector<Case> cases{
        {"trading branch as priced", trading, 50000, 50000, 1, QString()},
        {"production branch before a price", production, 0, 45000, 1, u"Harga tidak boleh <= 0!"_s},
        {"production branch below cost", production, 40000, 45000, 1, u"Harga tidak boleh kurang dari HargaAvg!"_s},
        {"production branch at a price", production, 48000, 45000, 1, QString()},
        {"no cost (branch without a row)", trading, 50000, 0, 1, u"HargaAvg tidak boleh <= 0!"_s},
        {"negative price", trading, -1, 50000, 1, u"Harga tidak boleh <= 0!"_s},
        {"nothing sent", trading, 50000, 50000, 0, QString()},
        {"negative quantity", trading, 50000, 50000, -1, u"Jumlah tidak boleh minus!"_s},
    };
    for (const Case &c : cases) {
        MutasiLine l = c.base;
        l.Harga = c.harga;
        l.HargaAvg = c.avg;
        l.Jml = c.jml;
        EXPECT_EQ(checkLine(l), c.expected) << c.what;
    }
}

// Refused inputs leave nothing behind: the save's checks, a date received
// before the date sent, another branch's transfer, and a quantity or price
// beyond what a branch's books hold (it would fail the receiving branch's
// stock queue once locked), refused by the engine naming the item.
TEST_F(MutasiCabangTest, RefusedSavesWriteNothing)
{
    const QString no = sendTwo();
    const QString before = shared1(u"SELECT CONCAT(COUNT(*), '/', MAX(TglEdit)) FROM `%1`.tr_mutasicabang_m"_s);
    MutasiHeader fresh;
    fresh.TglKirim = QDate(2025, 3, 14);
    fresh.CabangTujuan = kB;
    struct Case {
        const char *what;
        Side side;
        QString cabang;
        bool isNew;
        MutasiHeader header;
        std::vector<MutasiLine> lines;
        QString expected;
        app::DocumentSaveResult::Outcome outcome = app::DocumentSaveResult::Invalid;
    };
    MutasiHeader noDestination = fresh;
    noDestination.CabangTujuan.clear();
    MutasiHeader noDate = fresh;
    noDate.TglKirim = QDate();
    MutasiHeader received = *loadHeader(conn(), no);
    MutasiHeader early = received;
    early.TglTerima = QDate(2025, 3, 13);
    MutasiHeader blank = received;
    blank.NoMutasi.clear();
    MutasiHeader unknown = received;
    unknown.NoMutasi = u"259999999"_s;
    const std::vector<MutasiLine> two = stored(no);
    MutasiHeader late = received;
    late.TglTerima = QDate(2025, 3, 15);
    std::vector<MutasiLine> priced = two;
    priced[0].Harga = 1e15;
    const QString beyond = u"Jumlah atau Nilai Barang MC1 Melebihi Batas, Transaksi Tidak Dapat Disimpan ..!"_s;
    const auto engine = app::DocumentSaveResult::Refused;
    const std::vector<Case> cases{
        {"no lines", Side::Sender, kA, true, fresh, {}, u"Rincian barang belum diisi!"_s},
        {"no destination", Side::Sender, kA, true, noDestination, two, u"Cabang tujuan belum diisi!"_s},
        {"no date sent", Side::Sender, kA, true, noDate, two, u"Tanggal kirim belum diisi!"_s},
        {"a bad line", Side::Sender, kA, true, fresh, {line(u"MC1"_s, -2, 50000, 50000)},
         u"Jumlah tidak boleh minus!"_s},
        {"no date received", Side::Receiver, kB, false, received, two, u"Tanggal terima belum diisi!"_s},
        {"received before sent", Side::Receiver, kB, false, early, two,
         u"Tanggal terima mutasi MC-"_s + no + u" tidak boleh sebelum tanggal kirim ..!"_s},
        {"blank number", Side::Sender, kA, false, blank, two, u"Nomor mutasi tidak valid"_s},
        {"unknown number", Side::Sender, kA, false, unknown, two, u"No Mutasi 259999999 tidak ada!"_s},
        {"another sender's", Side::Sender, kB, false, received, two,
         u"No Mutasi "_s + no + u" ini bukan transaksi mutasi kirim dari CAB-B!"_s},
        {"addressed elsewhere", Side::Receiver, kA, false, early, two,
         u"No Mutasi "_s + no + u" ini bukan transaksi mutasi kirim ke CAB-A!"_s},
        {"a trillion pieces", Side::Sender, kA, true, fresh,
         {line(u"MC2"_s, 5, 1000, 1000), line(u"MC1"_s, 1e12, 50000, 50000)}, beyond, engine},
        {"a price of 1e15", Side::Sender, kA, true, fresh, {line(u"MC1"_s, 1, 1e15, 50000)}, beyond, engine},
        {"a value of 1e15", Side::Sender, kA, true, fresh,
         {line(u"MC2"_s, 5, 1000, 1000), line(u"MC1"_s, 1e6, 1e9, 50000)}, beyond, engine},
        {"the receiver's price of 1e15", Side::Receiver, kB, false, late, priced, beyond, engine},
    };
    for (const Case &c : cases) {
        const app::DocumentSaveResult r = saveMutasi(conn(), c.header, c.lines, {c.side, c.cabang, u"U"_s, c.isNew});
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.message, c.expected) << c.what;
    }
    EXPECT_EQ(shared1(u"SELECT CONCAT(COUNT(*), '/', MAX(TglEdit)) FROM `%1`.tr_mutasicabang_m"_s), before);
    EXPECT_EQ(lineState(no), u"1:Ya/Tidak=Tidak,2:Ya/Tidak=Tidak"_s);
    EXPECT_EQ(shared1(u"SELECT COUNT(*) FROM `%1`.tr_mutasicabang_d WHERE Harga >= 1e15 OR Jml >= 1e12"_s), u"0"_s);
    EXPECT_EQ(openRefusal(conn(), Side::Sender, kB, no), u"No Mutasi "_s + no + u" ini bukan transaksi mutasi dari CAB-B!"_s);
}

TEST_F(MutasiCabangTest, LinesRemovedOnScreenAreGoneAfterTheSave)
{
    const QString no = sendTwo();
    std::vector<MutasiLine> lines = stored(no);
    lines.erase(lines.begin());  // MC1 goes, MC2 becomes line 1
    ASSERT_EQ(saveAs(Side::Sender, kA, no, lines).outcome, app::DocumentSaveResult::Saved);
    // Line 1 keeps its stored name and cost (the upsert), takes MC2's item, quantity and price.
    EXPECT_EQ(shared1(u"SELECT GROUP_CONCAT(CONCAT(NoItem, ':', KodeBrg, ':', Jml, ':', Harga) ORDER BY NoItem)"
                      u" FROM `%1`.tr_mutasicabang_d WHERE NoMutasi = '"_s + no + u"'"_s),
              u"1:MC2:10:1000"_s);
    EXPECT_EQ(shared1(u"SELECT TotalJual FROM `%1`.tr_mutasicabang_m WHERE NoMutasi = '"_s + no + u"'"_s), u"10000"_s);
}

// This branch is the row its NamaCabang names, else the row of its database.
TEST_F(MutasiCabangTest, ThisBranchIsFoundByItsNameOrItsDatabase)
{
    EXPECT_EQ(ownBranch(conn(), kA), kA);
    EXPECT_EQ(ownBranch(conn(), kB), kB);
    EXPECT_EQ(ownBranch(conn(), u"Drevanholt"_s), kA);
    EXPECT_EQ(ownBranch(receiver(), u"Drevanholt"_s), kB);
}

TEST_F(MutasiCabangTest, ABranchDatabaseNameIsUsedOnlyWhenTheServerHoldsIt)
{
    EXPECT_EQ(checkedDatabase(conn(), kB, other), u"`"_s + other + u"`"_s);
    for (const QString &name : {u"x`; DROP TABLE tm_barang; --"_s, u"nosuchdb"_s, QString()})
        EXPECT_EQ(refused([&] { checkedDatabase(conn(), kB, name); }),
                  u"Database cabang CAB-B tidak dikenal ..!"_s)
            << name.toStdString();
    // An item is read from the sender's own database.
    EXPECT_EQ(findItem(conn(), u"MC1"_s, checkedDatabase(conn(), kB, other))->NamaBrg, u"Semen"_s);
    EXPECT_FALSE(findItem(conn(), u"NONE"_s, checkedDatabase(conn(), kB, other)));
}

TEST_F(MutasiCabangTest, AClosedPeriodRefusesTheSaveAndTheLock)
{
    const QString no = sendTwo(QDate(2025, 3, 10));
    conn().exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-12', 'Ya')"_s);
    std::vector<MutasiLine> lines = stored(no);
    for (MutasiLine &l : lines)
        l.ParafPenerima = kYa;
    // The sender's date lies in the closed period: its save and its lock are refused.
    const QString closed = u"Tanggal 10-03-2025 berada dalam periode yang sudah diposting (s/d 12-03-2025)."
                           u" Transaksi tidak dapat disimpan atau dihapus."_s;
    EXPECT_EQ(testsupport::refusal([&] { saveAs(Side::Sender, kA, no, lines); }), closed);
    const QString edited = shared1(u"SELECT TglEdit FROM `%1`.tr_mutasicabang_m WHERE NoMutasi = '"_s + no + u"'"_s);
    // The receiver's date is open: its save goes through.
    ASSERT_EQ(saveAs(Side::Receiver, kB, no, lines, QDate(2025, 3, 13)).outcome, app::DocumentSaveResult::Saved);
    ASSERT_TRUE(lockOffered(conn(), no));
    EXPECT_EQ(testsupport::refusal([&] { lockMutasi(conn(), no, QDate(2025, 3, 10)); }), closed);
    EXPECT_EQ(shared1(u"SELECT StatusMutasi FROM `%1`.tr_mutasicabang_m WHERE NoMutasi = '"_s + no + u"'"_s),
              kSudahTerima);
    EXPECT_NE(edited, QString());
}

// The whole round between the two branches, through the stores, with the
// stock of both "GD" moved by the queue once the transfer is locked.
TEST_F(MutasiCabangTest, AnInitialledTransferLockedMovesTheStockOfBothBranches)
{
    const QString stockA1 = stockOf(conn(), u"MC1"_s), stockB1 = stockOf(receiver(), u"MC1"_s);
    const QString no = sendTwo();
    // B receives it and initials every line.
    std::vector<MutasiLine> lines = stored(no);
    for (MutasiLine &l : lines)
        l.ParafPenerima = kYa;
    ASSERT_EQ(saveAs(Side::Receiver, kB, no, lines).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(lineState(no), u"1:Ya/Ya=Ya,2:Ya/Ya=Ya"_s);
    // A changes a price: B's initial of that line drops.
    lines = stored(no);
    lines[1].Harga = 1100;
    for (MutasiLine &l : lines)
        l.ParafPengirim = kYa;
    ASSERT_EQ(saveAs(Side::Sender, kA, no, lines).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(lineState(no), u"1:Ya/Ya=Ya,2:Ya/Tidak=Tidak"_s);
    EXPECT_FALSE(lockOffered(conn(), no));
    // B initials again; A locks.
    lines = stored(no);
    for (MutasiLine &l : lines)
        l.ParafPenerima = kYa;
    ASSERT_EQ(saveAs(Side::Receiver, kB, no, lines).outcome, app::DocumentSaveResult::Saved);
    ASSERT_TRUE(lockOffered(conn(), no));
    lockMutasi(conn(), no, QDate(2025, 3, 14));
    EXPECT_EQ(shared1(u"SELECT HargaApproved FROM `%1`.tr_mutasicabang_d WHERE NoMutasi = '"_s + no
                      + u"' AND NoItem = 2"_s),
              u"1100"_s);
    EXPECT_EQ(stockOf(conn(), u"MC1"_s), QString::number(stockA1.toInt() - 2));
    QString arrived;
    for (int i = 0; i < 300 && arrived != QString::number(stockB1.toInt() + 2); ++i) {
        QThread::msleep(100);
        arrived = scalar(receiver(), u"SELECT IFNULL((SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg = 'MC1'"
                                     u" AND KodeGd = 'GD'), 0)"_s);
    }
    EXPECT_EQ(arrived, QString::number(stockB1.toInt() + 2));
    EXPECT_EQ(stockOf(receiver(), u"MC2"_s), u"510"_s);
}

// A transfer stored with a quantity beyond what a branch's books hold (by a
// program before the check) and initialled by both: its lock is refused
// with the engine's message, and nothing is locked or queued.
TEST_F(MutasiCabangTest, ATransferBeyondTheBooksIsNotLocked)
{
    const QString no = sendTwo();
    const QString queued = u"SELECT COUNT(*) FROM `%1`.tb_antrian_stock"_s;
    const QString queuedBefore = shared1(queued);
    conn().exec(u"UPDATE `%1`.tr_mutasicabang_d SET Jml = 1e12 WHERE NoMutasi = '%2';"
                u"UPDATE `%1`.tr_mutasicabang_d SET ParafPenerima = 'Ya' WHERE NoMutasi = '%2'"_s.arg(
                    testsupport::sharedDatabase(), no));
    ASSERT_TRUE(lockOffered(conn(), no));
    EXPECT_EQ(testsupport::refusal([&] { lockMutasi(conn(), no, QDate(2025, 3, 14)); }),
              u"Jumlah atau Nilai Barang MC1 Melebihi Batas, Transaksi Tidak Dapat Disimpan ..!"_s);
    EXPECT_EQ(shared1(u"SELECT StatusMutasi FROM `%1`.tr_mutasicabang_m WHERE NoMutasi = '"_s + no + u"'"_s),
              kBelumTerima);
    EXPECT_EQ(shared1(queued), queuedBefore);
}

// A transfer of 300 lines over the two items, sent, received with a few
// quantities changed, initialled again by the sender and locked: the lines
// as a save of one line at a time leaves them, and the stock, cost and
// card rows of both branches (30 Semen and 300 Pasir sent, 5 Pasir more
// received, out of A's 100 and 500 and into B's).
TEST_F(MutasiCabangTest, AManyLineTransferSentReceivedAndLockedLeavesItsRowsAndMovesTheStock)
{
    std::vector<MutasiLine> lines;
    for (int i = 1; i <= 300; ++i) {
        const bool semen = i % 2 == 1;
        lines.push_back(semen ? line(u"MC1"_s, (i % 3 + 1) * 0.1, 50000 + i, 50000)
                              : line(u"MC2"_s, i % 4 + 1, 1000 + i, 1000));
        lines.back().BeratSatuan = semen ? 40 : 1;
    }
    MutasiHeader h;
    h.TglKirim = QDate(2025, 3, 14);
    h.CabangTujuan = kB;
    const app::DocumentSaveResult sent = saveMutasi(conn(), h, lines, {Side::Sender, kA, u"ADMIN"_s, true});
    ASSERT_EQ(sent.outcome, app::DocumentSaveResult::Saved) << sent.message.toStdString();
    const QString no = sent.number;
    const QString linesOf =
        u"SELECT CONCAT_WS('|', COUNT(*), ROUND(SUM(Jml), 2), ROUND(SUM(Total), 2), ROUND(SUM(TotalAvg), 2),"
        u" ROUND(SUM(BeratSubTotal), 2), SUM(ParafPengirim = 'Ya'), SUM(ParafPenerima = 'Ya'), SUM(Approved = 'Ya'),"
        u" ROUND(SUM(HargaAwal)), ROUND(IFNULL(SUM(HargaApproved), 0)), SUM(ChangedAt IS NULL),"
        u" GROUP_CONCAT(DISTINCT CONCAT(Pengirim, '>', Penerima, ':', ChangedBy, ':', NamaBrg, ':', Satuan)),"
        u" (SELECT CONCAT_WS('|', StatusMutasi, ROUND(TotalJual, 2), ROUND(TotalAvg, 2), ROUND(TotalBerat, 2))"
        u" FROM `%1`.tr_mutasicabang_m WHERE NoMutasi = :No)) FROM `%1`.tr_mutasicabang_d WHERE NoMutasi = :No"_s;
    EXPECT_EQ(shared1(linesOf, {{u"No"_s, no}}),
              u"300|330.00|1849660.00|1800000.00|1500.00|300|0|0|7695150|0|0|"
              u"CAB-A>CAB-B:CAB-A:MC1:PCS,CAB-A>CAB-B:CAB-A:MC2:PCS|"
              u"Belum Terima|1849660.00|1800000.00|1500.00"_s);

    // B receives it, adds a unit to every 60th line and initials every line.
    lines = stored(no);
    for (MutasiLine &l : lines) {
        if (l.NoItem % 60 == 0)
            l.Jml += 1;
        l.ParafPenerima = kYa;
    }
    ASSERT_EQ(saveAs(Side::Receiver, kB, no, lines).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(shared1(linesOf, {{u"No"_s, no}}),
              u"300|335.00|1855560.00|1800000.00|1505.00|295|300|295|7695150|7689250|0|"
              u"CAB-A>CAB-B:CAB-B:MC1:PCS,CAB-A>CAB-B:CAB-B:MC2:PCS|"
              u"Sudah Terima|1855560.00|1805000.00|1505.00"_s);
    // A initials the changed lines again and locks.
    lines = stored(no);
    for (MutasiLine &l : lines)
        l.ParafPengirim = kYa;
    ASSERT_EQ(saveAs(Side::Sender, kA, no, lines).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(shared1(linesOf, {{u"No"_s, no}}),
              u"300|335.00|1855560.00|1800000.00|1505.00|300|300|300|7695150|7695150|0|"
              u"CAB-A>CAB-B:CAB-A:MC1:PCS,CAB-A>CAB-B:CAB-A:MC2:PCS|"
              u"Sudah Terima|1855560.00|1805000.00|1505.00"_s);
    ASSERT_TRUE(lockOffered(conn(), no));
    lockMutasi(conn(), no, QDate(2025, 3, 15));

    const QString cards = u"SELECT CONCAT_WS('|', COUNT(*), ROUND(SUM(Debet), 2), ROUND(SUM(Kredit), 2),"
                          u" ROUND(SUM((Debet + Kredit) * HargaSatuan), 2)) FROM tr_kartustock_new WHERE NoTrans = '"_s
                          + no + u"'"_s;
    const auto stockAndCost = [&](db::Connection &c) {
        const QString stock = stockOf(c, u"MC1"_s) + u'/' + stockOf(c, u"MC2"_s);
        const QString cost = scalar(c, u"SELECT GROUP_CONCAT(ROUND(HargaAvg, 2) ORDER BY KodeBrg) FROM tm_barang"
                                       u" WHERE KodeBrg IN ('MC1', 'MC2')"_s);
        return stock + u'|' + cost + u'|' + scalar(c, cards);
    };
    EXPECT_EQ(stockAndCost(conn()), u"70/195|50000.00,1000.00|300|0.00|335.00"_s);
    // The receiving branch applies its queue on its own.
    QString arrived;
    for (int i = 0; i < 300 && (arrived.isEmpty() || arrived == u"0"_s); ++i) {
        QThread::msleep(100);
        arrived = scalar(receiver(), cards);
    }
    EXPECT_EQ(stockAndCost(receiver()), u"130/805|50034.69,1057.20|300|335.00|0.00|1855560.00"_s);
}

// Lines with long names fill more than one statement of the save: every
// line is stored once, on both sides.
TEST_F(MutasiCabangTest, LinesBeyondOneStatementAreStoredWhole)
{
    std::vector<MutasiLine> lines;
    for (int i = 1; i <= 1100; ++i) {
        lines.push_back(line(i % 2 ? u"MC1"_s : u"MC2"_s, i, 50000, 1000));
        lines.back().NamaBrg = QString(240, u'x') + QString::number(i);
    }
    MutasiHeader h;
    h.TglKirim = QDate(2025, 3, 14);
    h.CabangTujuan = kB;
    const app::DocumentSaveResult r = saveMutasi(conn(), h, lines, {Side::Sender, kA, u"ADMIN"_s, true});
    ASSERT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
    const QString rows = u"SELECT CONCAT_WS('|', COUNT(*), SUM(NoItem), SUM(Jml),"
                         u" SUM(NamaBrg = CONCAT(REPEAT('x', 240), NoItem)), SUM(ParafPenerima = 'Ya'))"
                         u" FROM `%1`.tr_mutasicabang_d WHERE NoMutasi = :No"_s;
    EXPECT_EQ(shared1(rows, {{u"No"_s, r.number}}), u"1100|605550|605550|1100|0"_s);
    lines = stored(r.number);
    for (MutasiLine &l : lines)
        l.ParafPenerima = kYa;
    ASSERT_EQ(saveAs(Side::Receiver, kB, r.number, lines).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(shared1(rows, {{u"No"_s, r.number}}), u"1100|605550|605550|1100|1100"_s);
}

// What a save runs in the server, its procedures' and triggers' statements
// included, is the same for a transfer of 2 lines and one of 200: the
// lines go in a statement for all of them, on both sides.
TEST_F(MutasiCabangTest, ASaveOfMoreLinesRunsNoMoreStatementsInTheServer)
{
    const auto statements = [&] {
        return scalar(conn(), u"SELECT SUM(VARIABLE_VALUE) FROM information_schema.SESSION_STATUS"
                              u" WHERE VARIABLE_NAME LIKE 'COM\\_%'"_s)
            .toLongLong();
    };
    // The statements of the send and of the receive of `count` lines.
    const auto run = [&](int count) {
        std::vector<MutasiLine> lines;
        for (int i = 1; i <= count; ++i)
            lines.push_back(line(i % 2 ? u"MC1"_s : u"MC2"_s, i, 50000 + i, 1000));
        MutasiHeader h;
        h.TglKirim = QDate(2025, 3, 14);
        h.CabangTujuan = kB;
        qint64 before = statements();
        const app::DocumentSaveResult r = saveMutasi(conn(), h, lines, {Side::Sender, kA, u"ADMIN"_s, true});
        const qint64 send = statements() - before;
        EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
        lines = stored(r.number);
        for (MutasiLine &l : lines)
            l.ParafPenerima = kYa;
        before = statements();
        EXPECT_EQ(saveAs(Side::Receiver, kB, r.number, lines).outcome, app::DocumentSaveResult::Saved);
        return std::pair{send, statements() - before};
    };
    run(1); // what only a session's first save runs
    const auto few = run(2);
    const auto many = run(200);
    EXPECT_EQ(many.first, few.first) << "send";
    EXPECT_EQ(many.second, few.second) << "receive";
}

// --- the forms ---------------------------------------------------------------------

TEST_F(MutasiCabangTest, TheSenderEntersANewTransferSavesItAndPrintsTheDeliveryNote)
{
    fields().StatusMutasiKirim = u"Buat"_s;
    auto &form = open<TfMutasiCabangKirim>();
    EXPECT_FALSE(form.dbNoMutasi->isVisible());
    EXPECT_TRUE(form.btnHapus->isVisible());
    ASSERT_TRUE(form.cbTujuan->setCurrentKey(kB));
    form.GridDetil->setFocus();
    pickItem(u"MC1"_s);
    ASSERT_TRUE(setCell(form.GridDetil, u"Jml"_s, u"3"_s));
    pickItem(u"MC2"_s);
    report::OutputRecorder recorder;
    answerYes();  // "Cetak Surat Jalan ..?"
    press(Qt::Key_F9);
    const QString no = shared1(u"SELECT MAX(NoMutasi) FROM `%1`.tr_mutasicabang_m WHERE CabangAsal = 'CAB-A'"_s);
    EXPECT_TRUE(shownTexts().contains(u"Proses simpan berhasil. No Transaksi : MC-"_s + no)) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(shared1(u"SELECT CONCAT(CabangTujuan, '|', TotalJual, '|', TotalBerat) FROM `%1`.tr_mutasicabang_m"
                      u" WHERE NoMutasi = '"_s + no + u"'"_s),
              u"CAB-B|151000|121"_s);
    EXPECT_EQ(lineState(no), u"1:Ya/Tidak=Tidak,2:Ya/Tidak=Tidak"_s);
    // The delivery note: a row per line, the destination's address.
    ASSERT_EQ(recorder.jobs().size(), 1u);
    const report::Page &page = recorder.jobs().front().document.pages.front();
    EXPECT_EQ(page.rows().size(), 2u);
    EXPECT_EQ(page.bandsOf(report::BandKind::Title).front()->text(u"AlamatCustomer"_s), u"Jl. Dua"_s);
    // A new empty transfer follows.
    EXPECT_EQ(form.dmdDetil.recordCount(), 0);
}

// Refused entries keep what was entered; nothing is written.
TEST_F(MutasiCabangTest, TheSenderFormRefusesBadInputAndKeepsTheEntries)
{
    fields().StatusMutasiKirim = u"Buat"_s;
    auto &form = open<TfMutasiCabangKirim>();
    const QString count = shared1(u"SELECT COUNT(*) FROM `%1`.tr_mutasicabang_m"_s);
    ASSERT_TRUE(form.cbTujuan->setCurrentKey(kB));
    form.GridDetil->setFocus();
    pickItem(u"MC1"_s);
    EXPECT_FALSE(setCell(form.GridDetil, u"Jml"_s, u"-1"_s));
    EXPECT_TRUE(shownTexts().contains(u"Jumlah tidak boleh minus!"_s)) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(form.dmdDetil.recordCount(), 1);
    EXPECT_EQ(form.dmdDetil.field(u"Jml"_s).asFloat(), 1.0);
    // A closed period: the database's refusal, the entries stay.
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-12-31', 'Ya')"_s);
    press(Qt::Key_F9);
    EXPECT_TRUE(shownTexts().join(u'|').contains(u"periode yang sudah diposting"_s)) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(form.dmdDetil.recordCount(), 1);
    EXPECT_EQ(form.cbTujuan->currentKey().toString(), kB);
    EXPECT_EQ(shared1(u"SELECT COUNT(*) FROM `%1`.tr_mutasicabang_m"_s), count);
}

// The poll hands a transfer to the receiving form: B receives, initials and locks it.
TEST_F(MutasiCabangTest, TheReceiverOpensTheTransferFromThePollInitialsAndLocksIt)
{
    const QString no = sendTwo();
    fields().NamaCabang = kB;
    fields().StatusMutasiTerima = u"Edit"_s;
    fields().NoMutasiCabang = no;
    answerYes();  // "Edit Mutasi No: ...?"
    auto &form = open<TfMutasiCabangTerima>();
    EXPECT_TRUE(fields().NoMutasiCabang.isEmpty());
    ASSERT_EQ(form.dmdDetil.recordCount(), 2);
    EXPECT_EQ(form.cbAsal->currentKey().toString(), kA);
    // Lines of an active sender cannot be added or deleted here.
    form.dmdDetil.first();
    press(Qt::Key_F9);
    EXPECT_TRUE(shownTexts().contains(u"Tanggal terima belum diisi!"_s)) << shownTexts().join(u'|').toStdString();
    form.dbTglTerima->setValue(QDate(2025, 3, 15));
    for (int r = 0; r < 2; ++r) {
        form.dmdDetil.moveTo(r);
        EXPECT_TRUE(setCell(form.GridDetil, u"Paraf"_s, Qt::Checked, Qt::CheckStateRole));
    }
    answerYes();  // the lock question
    press(Qt::Key_F9);
    EXPECT_TRUE(shownTexts().contains(u"Posting transaksi berhasil"_s)) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(shared1(u"SELECT CONCAT(StatusMutasi, '|', TglTerima, '|', AdminPenerima) FROM `%1`.tr_mutasicabang_m"
                      u" WHERE NoMutasi = '"_s + no + u"'"_s),
              u"Terkunci|2025-03-15|ADMIN"_s);
    // The quantity of a locked transfer is not changed on screen.
    form.dmdDetil.first();
    EXPECT_THROW(
        {
            form.dmdDetil.edit();
            form.dmdDetil.field(u"Jml"_s).setValue(1.0);
            form.dmdDetil.post();
        },
        platform::Error);
    form.dmdDetil.cancel();
}

TEST_F(MutasiCabangTest, ATransferOfAnotherBranchIsNotOpened)
{
    const QString no = sendTwo();
    fields().NamaCabang = u"CAB-X"_s;
    fields().StatusMutasiTerima = u"Edit"_s;
    auto &form = open<TfMutasiCabangTerima>();
    form.dbNoMutasi->setFocus();
    type(u"dbNoMutasi"_s, no);
    press(Qt::Key_Return);
    EXPECT_TRUE(shownTexts().contains(u"No Mutasi "_s + no + u" ini bukan transaksi mutasi kirim ke CAB-X!"_s))
        << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(form.dbNoMutasi->text(), QString());
    EXPECT_EQ(form.dmdDetil.recordCount(), 0);
}

// --- the list and the report ---------------------------------------------------------

// The list of this branch's transfers by mode, the "Belum Terima" box and the
// search in the column clicked, typed text taken as it is ("%", quotes).
TEST_F(MutasiCabangTest, TheListShowsThisBranchsTransfersOfTheMonthAsFiltered)
{
    fields().TglKerja = QDate(2025, 3, 14);
    const QString sent = sendTwo(QDate(2025, 3, 10), u"50% diskon"_s);
    const QString received = sendTwo(QDate(2025, 3, 12), u"Titip O'Neil"_s);
    ASSERT_EQ(saveAs(Side::Receiver, kB, received, stored(received)).outcome, app::DocumentSaveResult::Saved);
    const QString earlier = sendTwo(QDate(2025, 2, 1), u"bulan lalu"_s);
    const QString incoming = sendTwo(QDate(2025, 3, 11), u"dari B"_s, kB, kA);
    struct Case {
        const char *what;
        QString mode;
        bool belumTerima;
        QString column;  // the title clicked, empty: none
        QString search;
        QStringList numbers;
    };
    const std::vector<Case> cases{
        {"sent this month", u"CabangAsal"_s, false, {}, {}, {sent, received}},
        {"received this month", u"CabangTujuan"_s, false, {}, {}, {incoming}},
        {"not received yet", u"CabangAsal"_s, true, {}, {}, {sent}},
        {"by number", u"CabangAsal"_s, false, {}, received.right(3), {received}},
        {"a percent sign is a character", u"CabangAsal"_s, false, u"Keterangan"_s, u"%"_s, {sent}},
        {"a quote is a character", u"CabangAsal"_s, false, u"Keterangan"_s, u"O'N"_s, {received}},
        {"nothing matches", u"CabangAsal"_s, false, u"Keterangan"_s, u"zzz"_s, {}},
    };
    dm().dbServer.disconnect();
    for (const Case &c : cases) {
        TFListMutasi list(nullptr, c.mode);
        QStringList numbers;
        answerDialog([&](QDialog &) {
            EXPECT_TRUE(list.rbBulan->isChecked());
            if (c.belumTerima)
                list.cbBelumTerima->setChecked(true);
            if (!c.column.isEmpty())
                list.sortBy(c.column);
            if (!c.search.isEmpty()) {
                type(u"dbcari"_s, c.search);
                ui::TypingPause::flushAll();
            }
            db::Dataset &rows = list.shownRows();
            for (int r = 0; r < rows.recordCount(); ++r)
                numbers << rows.cell(r, rows.fieldIndex(u"NoMutasi"_s)).toString();
            return int(QDialog::Rejected);
        });
        list.showModal();
        EXPECT_EQ(numbers, c.numbers) << c.what;
        EXPECT_FALSE(list.Pilih) << c.what;
    }
    EXPECT_FALSE(earlier.isEmpty());
    // The list reads through the shared database's own connection.
    EXPECT_TRUE(dm().dbServer.isConnected());
}

// A transfer to this branch locked by a program that did not check its
// price: this branch's queue run sets it aside. The list shows it with the
// server's message; applying it again is refused while it stands, and once
// the wrong transfer is taken back at the source, applying it again clears
// it from the list.
TEST_F(MutasiCabangTest, TheSetAsideListShowsAQueueRowThisBranchCouldNotApplyAndAppliesItAgain)
{
    const QString s = testsupport::sharedDatabase();
    const QString no = u"259900001"_s;
    conn().exec(u"INSERT INTO `%1`.tr_mutasicabang_m (NoMutasi, TglKirim, TglTerima, CabangAsal, CabangTujuan,"
                u" StatusMutasi) VALUES ('%2', '2025-03-14', '2025-03-15', 'CAB-B', 'CAB-A', 'Sudah Terima');"
                u"INSERT INTO `%1`.tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg, Jml, Konv, Harga, HargaAvg,"
                u" Pengirim, Penerima, ParafPengirim, ParafPenerima) VALUES"
                u" ('%2', 1, 'MC1', 1, 1, 1e15, 50000, 'CAB-B', 'CAB-A', 'Ya', 'Ya');"
                u"UPDATE `%1`.tr_mutasicabang_m SET StatusMutasi = 'Terkunci' WHERE NoMutasi = '%2'"_s.arg(s, no));
    const QString waiting = u"SELECT COUNT(*) FROM `%1`.tb_antrian_stock WHERE DatabaseName = DATABASE()"
                            u" AND TglProses IS NULL AND TglTunda IS NULL"_s.arg(s);
    auto applyQueue = [&] {
        conn().exec(u"CALL TerapkanAntrianStock()"_s);
        for (int i = 0; i < 300 && scalar(conn(), waiting) != u"0"; ++i)
            QThread::msleep(100);
    };
    applyQueue();
    const QString stockA = stockOf(conn(), u"MC1"_s);

    auto &form = open<TfAntrianStockTertunda>();
    const auto shown = [&form] {
        QStringList rows;
        ui::DatasetModel *m = form.dbgAntrian->model();
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->index(r, m->columnOf(u"Dokumen"_s)).data().toString() + u" | "_s
                        + m->index(r, m->columnOf(u"AlasanTunda"_s)).data().toString();
        return rows;
    };
    const QString beyond = u"Jumlah atau Nilai Barang MC1 Melebihi Batas, Transaksi Tidak Dapat Disimpan ..!"_s;
    ASSERT_EQ(shown(), QStringList{u"MC-"_s + no + u" | "_s + beyond});

    // Still as it was: refused with the server's message, and it stays.
    answerYes();
    click(u"btnTerapkan"_s);
    EXPECT_EQ(shownTexts(), (QStringList{u"Terapkan ulang stock MC-"_s + no + u" ..?"_s,
                                         u"Stock MC-"_s + no + u" belum dapat diterapkan ..!\n"_s + beyond}));
    EXPECT_EQ(shown(), QStringList{u"MC-"_s + no + u" | "_s + beyond});

    // Taken back at the source. The branch's own runs, which would clear the
    // row by themselves, are held off meanwhile and leave it for the user.
    auto held = std::make_unique<testsupport::QueueRunsHeld>(conn().params());
    conn().exec(u"DELETE FROM `%1`.tr_mutasicabang_m WHERE NoMutasi = '%2'"_s.arg(s, no));
    clearMessages();
    answerYes();
    click(u"btnTerapkan"_s);
    EXPECT_EQ(shownTexts(), (QStringList{u"Terapkan ulang stock MC-"_s + no + u" ..?"_s,
                                         u"Stock MC-"_s + no + u" berhasil diterapkan."_s}));
    EXPECT_EQ(shown(), QStringList());
    held.reset();
    applyQueue();
    EXPECT_EQ(stockOf(conn(), u"MC1"_s), stockA);
}

// The report lists each transfer once, whatever the item filter finds in
// its lines, and its Status choice filters the state.
TEST_F(MutasiCabangTest, TheReportListsEachTransferOnceByItemBranchAndState)
{
    const QString sent = sendTwo(QDate(2025, 3, 10));
    const QString received = sendTwo(QDate(2025, 3, 12));
    ASSERT_EQ(saveAs(Side::Receiver, kB, received, stored(received)).outcome, app::DocumentSaveResult::Saved);
    const QString incoming = sendTwo(QDate(2025, 3, 11), {}, kB, kA);
    const QString outside = sendTwo(QDate(2025, 4, 1));
    // A second line of MC1 in one transfer.
    std::vector<MutasiLine> lines = stored(sent);
    lines.push_back(line(u"MC1"_s, 1, 50000, 50000));
    ASSERT_EQ(saveAs(Side::Sender, kA, sent, lines).outcome, app::DocumentSaveResult::Saved);
    struct Case {
        const char *what;
        MutasiReportFilter filter;
        QStringList numbers;
    };
    const QDate from(2025, 3, 1), to(2025, 3, 31);
    const std::vector<Case> cases{
        {"the period", {from, to, {}, {}, {}, {}}, {sent, received, incoming}},
        {"an item on two lines", {from, to, u"MC1"_s, {}, {}, {}}, {sent, received, incoming}},
        {"an item on none", {from, to, u"NONE"_s, {}, {}, {}}, {}},
        {"from B", {from, to, {}, kB, {}, {}}, {incoming}},
        {"to B", {from, to, {}, {}, kB, {}}, {sent, received}},
        {"received", {from, to, {}, {}, {}, kSudahTerima}, {received}},
        {"not received", {from, to, {}, kA, {}, kBelumTerima}, {sent}},
    };
    for (const Case &c : cases) {
        db::Query q(conn());
        mutasiReportStatement(c.filter, u"NoMutasi"_s).reopen(q);
        QStringList numbers;
        for (q.first(); !q.eof(); q.next())
            numbers << q.field(u"NoMutasi"_s).asString();
        EXPECT_EQ(numbers, c.numbers) << c.what;
    }
    EXPECT_FALSE(outside.isEmpty());

    // The form: displayed for the month, the lines of the current transfer, the workbook.
    setNow(QDateTime(QDate(2025, 3, 20), QTime(9, 0)));
    fields().TglKerja = QDate(2025, 3, 20);
    auto &form = open<TFLapMutasiCabangBaru1>();
    press(Qt::Key_F3);
    EXPECT_EQ(&form.QMaster.connection(), &dm().dbServer);
    EXPECT_EQ(form.QMaster.recordCount(), 3);
    form.QMaster.locate(u"NoMutasi"_s, sent);
    EXPECT_EQ(form.QDetail.recordCount(), 3);
}

} // namespace
