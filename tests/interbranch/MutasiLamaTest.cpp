// Older branch transfers: the send of invoices to a branch customer into the
// shared database, the report's delete, the reconciliation of purchases made
// from such transfers, and the moving of documents to a second database,
// against the test server (a second branch database stands for the second
// database).

#include "interbranch/KirimMutasiCabang.h"
#include "interbranch/LapMutasiCabang.h"
#include "interbranch/LapRekonsiliasiMutasi.h"
#include "interbranch/MutasiLamaStore.h"
#include "interbranch/PindahTransaksi.h"
#include "interbranch/PindahTransaksiStore.h"
#include "interbranch/RekonsiliasiStore.h"

#include "app/Branding.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/PasswordNotaLimit.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include "FormSteps.h"

#include "support/Journal.h"
#include "support/MasterFormTest.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace interbranch;
using testsupport::scalar;

namespace {

// The sending branch in these tests. It is also the value the fixture gives NamaCabangPendek, and
// a destination equal to it is refused.
const QString kHere = u"DREVANHOLT"_s;
// The destination of the sends that succeed, so it has to be one of the codes branchCodes()
// returns. A code outside that list, such as ZZZ, is refused.
const QString kThere = u"QDZ"_s;

// Fixture for tests that touch three databases: the branch's own, the shared one that takes the
// transfers, and a second branch database that takes moved documents. prepareBranch() resets the
// first two, but the second is created once for the suite and keeps its rows from test to test.
// The helpers return rows as compact text such as "1:ML1:2:52000:104000", so that one comparison
// covers item number, code, quantity, price and total together.
class MutasiLamaTest : public testsupport::MasterFormTest {
protected:
    MutasiLamaTest() : MasterFormTest(u"mlama"_s) {}

    // Runs once for the whole suite, so rows that one test moves there are still present in the
    // next. Tests that count or sum in the second database without naming a document delete their
    // own P and J numbers from it first.
    static void SetUpTestSuite() { second = testsupport::createBranchDatabase(u"mlama_p"_s); }

    void prepareBranch() override
    {
        const QString s = testsupport::sharedDatabase();
        // ML1 is already in the shared item table at 777, while the branch sells it at 52000, and
        // ML2 is absent there. One send can therefore show both that a known item keeps its shared
        // price and that an unknown one is added.
        branch->exec(u"DELETE FROM `%1`.tr_mutasi_d; DELETE FROM `%1`.tr_mutasi_m;"
                     u"DELETE FROM `%1`.tm_barang WHERE KodeBrg LIKE 'ML%';"
                     u"INSERT INTO `%1`.tm_barang (KodeBrg, NamaBrg, HargaGrosir) VALUES ('ML1', 'Semen lama', 777);"_s
                         .arg(s));
        // Clears the earlier rows before seeding, including tm_posting, since a closed period left
        // there would make the journal and reconciliation calls fail. The Nilai of J1, 110000,
        // deliberately differs from the sum of its lines: 2 x 52000 + 10 x (1100 - 100) = 114000.
        // A test can thus tell a copied header amount from one recomputed out of the lines.
        branch->exec(
            u"DELETE FROM tr_jual_d; DELETE FROM tr_jual_m; DELETE FROM tr_beli_d; DELETE FROM tr_beli_m;"
            u"DELETE FROM tr_scrbayarbeli; DELETE FROM tr_bayarbeli_m; DELETE FROM tr_scrbayarjual;"
            u"DELETE FROM tr_bayarjual_m; DELETE FROM tr_mutasi_d; DELETE FROM tb_rekonsiliasi;"
            u"DELETE FROM tb_sync_mutasi; DELETE FROM userlog; DELETE FROM tm_posting;"
            u"DELETE FROM tm_customer WHERE KodeCust LIKE 'CM%'; DELETE FROM tm_supplier WHERE KodeSupp = 'SM1';"
            u"DELETE FROM tb_saldoawal WHERE KodeBrg LIKE 'ML%'; DELETE FROM tm_barang WHERE KodeBrg LIKE 'ML%';"
            u"DELETE FROM tm_setupall WHERE Groups IN ('PasswordAdmin', 'PindahTransaksi', 'AutoJurnal');"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
            u" ('PasswordAdmin', 'JualGrosir', AES_ENCRYPT('rahasia', '')),"
            u" ('AutoJurnal', 'PersediaanBarang', '113001'), ('AutoJurnal', 'MasterSupplier', '211000');"
            u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
            u" (2026, '113001', 'Persediaan', 'True', 1, 'D', ''), (2026, '211000', 'Hutang', 'False', 2, 'K', '');"
            u"INSERT INTO tm_customer (KodeCust, NamaCust, CustomerMutasi) VALUES ('CM1', 'Cabang QDZ', 'Ya'),"
            u" ('CM2', 'Toko Biasa', 'Tidak');"
            u"INSERT INTO tm_supplier (KodeSupp, NamaSupp, Aktif) VALUES ('SM1', 'Cabang Drevanholt', 'Y');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaGrosir, HargaAvg, Aktif, KodeGol) VALUES"
            u" ('ML1', 'Semen', 'SAK', 52000, 50000, 'Y', 'G1'), ('ML2', 'Pasir', 'KG', 1100, 1000, 'Y', 'G2'),"
            u" ('ML3', 'Paku', 'KG', 900, 800, 'Y', 'G2');"
            // J1 to the branch customer (its second line with a discount), J2 without lines, J3 to a shop.
            u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, Nilai, Sales, Kasir)"
            u" VALUES ('JG', 'J1', '2026-03-02', '2026-04-01', 'CM1', 'Cabang QDZ', 110000, 'S1', 'kasir'),"
            u" ('JG', 'J2', '2026-03-02', '2026-04-01', 'CM1', 'Cabang QDZ', 0, 'S1', 'kasir'),"
            u" ('JG', 'J3', '2026-03-02', '2026-04-01', 'CM2', 'Toko Biasa', 5000, 'S1', 'kasir');"
            u"INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc)"
            u" VALUES ('JG', 'J1', 1, 'ML1', 'Semen', 2, 'SAK', 1, 52000, 0),"
            u" ('JG', 'J1', 2, 'ML2', 'Pasir', 10, 'KG', 1, 1100, 100),"
            u" ('JG', 'J3', 1, 'ML3', 'Paku', 5, 'KG', 1, 1000, 0)"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserId = u"ADMIN"_s;
        fields().NamaCabangPendek = kHere;
        // The same day as the TglJual of the seeded invoices. The send form and the report are
        // opened and filled with F3 alone, without a date being set in the test.
        fields().TglKerja = QDate(2026, 3, 2);
    }

    db::Connection &conn() { return dm().dbMydac; }
    db::Connection &sharedConn() { return dm().dbServer; }
    // Reads the shared database over the branch connection by qualifying the table names, so both
    // databases must be on one server. Because it is not the connection the send writes on, it
    // shows what the send has committed. QString::arg replaces only % followed by a digit, so a
    // LIKE 'ML%' in the same text stays as it is.
    QString shared1(const QString &sql) { return scalar(conn(), sql.arg(testsupport::sharedDatabase())); }

    // Calls the send directly, without the form, so the refusals and the copied rows can be
    // checked apart from grids and dialogs. The list of accepted destinations is read anew on each
    // call.
    KirimResult send(const std::vector<KirimRow> &rows)
    {
        return kirimMutasi(conn(), sharedConn(), rows, kHere, branchCodes(conn()));
    }

    // Total is read from its stored column instead of being worked out here, so a wrong total
    // written by the send shows up in the comparison.
    QString transferLines(const QString &uid)
    {
        return shared1(u"SELECT GROUP_CONCAT(CONCAT(NoItem, ':', KodeBrg, ':', Jml + 0, ':', ROUND(Harga), ':', ROUND(Total))"
                       u" ORDER BY NoItem) FROM `%1`.tr_mutasi_d WHERE UID = '"_s + uid + u"'"_s);
    }

    // A purchase BT/`no` made from transfer `uid` with `lines` ("code:qty:price"), as its save leaves it.
    void purchaseFromTransfer(const QString &no, const QString &uid, const QStringList &lines,
                              const QString &txHash = u"h1"_s)
    {
        // %2 fills both UID and UIDMutasi, tying the purchase to its transfer. SyncID starts at 1
        // and Updater at 0, and the default hash h1 differs from the h2 that received() stores, so
        // by default the purchase counts as changed against its transfer.
        conn().exec(u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NamaSupp, UID, UIDMutasi, TxHash,"
                    u" SyncID, Updater) VALUES ('BT', %1, '2026-03-03', 'SM1', 'Cabang Drevanholt', %2, %2, %3, 1, 0)"_s
                        .arg(conn().quote(no), conn().quote(uid), conn().quote(txHash)));
        int item = 0;
        for (const QString &l : lines) {
            const QStringList p = l.split(u':');
            // The first two arg calls use up %1 and %2, after which the three-argument call fills
            // %3 to %5 in one pass. The code also serves as the item name, and the database
            // computes the total: "ML2:5:1000" gives 5 x 1000 = 5000.
            conn().exec(u"INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, NamaBrg, KodeGd, Jml, Satuan,"
                        u" Konv, Harga, Disc, total) VALUES ('BT', %1, %2, %3, %3, 'GD', %4, 'PCS', 1, %5, 0, %4 * %5)"_s
                            .arg(conn().quote(no))
                            .arg(++item)
                            .arg(conn().quote(p[0]), p[1], p[2]));
        }
        // Nilai and Sisa both get the sum of the lines, so the purchase starts wholly unpaid. The
        // routines then give it stock, payable and journal entries, without which the
        // reconciliation tests would have no earlier state to correct or to keep.
        conn().exec(u"UPDATE tr_beli_m SET Nilai = (SELECT SUM(total) FROM tr_beli_d WHERE NoBeli = %1),"
                    u" Sisa = (SELECT SUM(total) FROM tr_beli_d WHERE NoBeli = %1) WHERE NoBeli = %1;"
                    u"CALL StockAfter('Pembelian', %1); CALL HutangAfter('Pembelian', %1);"
                    u"CALL SimpanJurnal_Pembelian(%1)"_s.arg(conn().quote(no)));
    }
    // The transfer's lines as this branch received them ("code:qty:price"), and its fingerprint.
    void received(const QString &uid, const QStringList &lines, const QString &txHash = u"h2"_s)
    {
        int item = 0;
        for (const QString &l : lines) {
            const QStringList p = l.split(u':');
            // The column list has Harga before Jml while a line is written "code:qty:price", which
            // is why %5 stands before %4 here. Swapping them back would store the price as the
            // quantity. The rows go to the branch's own tr_mutasi_d, not to the shared one.
            conn().exec(u"INSERT INTO tr_mutasi_d (UID, NoTrans, NoItem, KodeBrg, NamaBrg, Harga, Jml, Satuan, Konv,"
                        u" Total) VALUES (%1, 'J9', %2, %3, %3, %5, %4, 'PCS', 1, %4 * %5)"_s
                            .arg(conn().quote(uid))
                            .arg(++item)
                            .arg(conn().quote(p[0]), p[1], p[2]));
        }
        conn().exec(u"REPLACE INTO tb_rekonsiliasi (UID, TxHash) VALUES (%1, %2)"_s.arg(conn().quote(uid),
                                                                                       conn().quote(txHash)));
    }
    QString purchaseLines(const QString &no)
    {
        return value(u"SELECT GROUP_CONCAT(CONCAT(ItemBeli, ':', KodeBrg, ':', Jml + 0, ':', ROUND(Harga)) ORDER BY"
                     u" ItemBeli) FROM tr_beli_d WHERE NoBeli = :n"_s,
                     {{u"n"_s, no}});
    }
    // Sums over every stock row of the item, and an item without rows gives 0 instead of null. A
    // line removed by a reconciliation can therefore be compared as a plain "0".
    QString stockOf(const QString &item)
    {
        return value(u"SELECT ROUND(IFNULL(SUM(StockAkhir), 0)) FROM tm_stockbrg WHERE KodeBrg = :b"_s, {{u"b"_s, item}});
    }
    QString journalOf(const QString &no)
    {
        const auto j = testsupport::journals(conn(), u"m.Nobukti_Rtl = :n"_s, {{u"n"_s, no}});
        // Only the first journal found is returned. Without one the result is an empty string, so
        // a missing journal fails the comparison instead of reading past the end.
        return j.empty() ? QString() : j.at(0).postings();
    }
    // Runs a report statement as its form would and collects one column in the statement's own
    // order. Callers that do not test the order sort the result, while those that compare it
    // directly check the order as well.
    QStringList listed(const output::ReportConditions &s, const QString &field)
    {
        db::Query q(conn(), s.sql);
        s.bindTo(q);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(field).asString();
        return out;
    }
    void setSecond(const QString &name)
    {
        // Deletes before inserting so that one setting row remains however often a test changes
        // the name. The name goes through quote(), since one test stores a text holding a
        // backquote and SQL of its own.
        conn().exec(u"DELETE FROM tm_setupall WHERE Groups = 'PindahTransaksi';"
                    u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('PindahTransaksi', 'Database', %1)"_s
                        .arg(conn().quote(name)));
    }
    // Puts the backquotes around the name itself, so the SQL passed in writes a bare %1, unlike
    // shared1(), whose callers write them in the text.
    QString inSecond(const QString &sql) { return scalar(conn(), sql.arg(u"`"_s + second + u"`"_s)); }

    // Answers the supervisor password dialog with `text`.
    void password(const QString &text)
    {
        // Has to be called before the click that opens the dialog, because that click does not
        // return until the dialog is answered. The cast is to a reference, so a different dialog
        // at this point throws instead of being filled in by mistake.
        answerDialog([text](QDialog &d) {
            auto &dialog = dynamic_cast<app::TFPasswordNotaLimit &>(d);
            EXPECT_FALSE(dialog.edKeterangan->isVisibleTo(&dialog));
            dialog.edPassword->setText(text);
            dialog.btnBukaClick();
            return dialog.result();
        });
    }

    // Name of the second database, filled by SetUpTestSuite(). It is static because that function
    // runs without a fixture object.
    static inline QString second;
};

// --- the send ---------------------------------------------------------------------------

TEST_F(MutasiLamaTest, TheBranchCodesAreTheShortNamesTheBranchesTake)
{
    QStringList shortNames;
    for (const app::BrandingRow &row : app::brandingRows())
        shortNames << row.NamaCabangPendek;
    // Both lists are sorted because only their content matters. The comparison still covers
    // duplicates and missing names, so a branch added on one side alone fails here.
    shortNames.sort();
    QStringList codes = branchCodes(conn());
    codes.sort();
    EXPECT_EQ(codes, shortNames);
}

TEST_F(MutasiLamaTest, SendingTwiceKeepsTheUidReplacesTheLinesAndLeavesTheStatus)
{
    // The first send has to create the UID, since the seeded invoice has none. The second send
    // further down must find that UID again and not make a new one.
    ASSERT_EQ(send({{u"J1"_s, u"Kiriman"_s, kThere}}).sent, 1);
    const QString uid = value(u"SELECT UID FROM tr_jual_m WHERE NoJual = 'J1'"_s);
    // 36 characters is the length of a UUID written with its hyphens.
    ASSERT_EQ(uid.size(), 36);
    EXPECT_EQ(value(u"SELECT CONCAT(CabangAsal, '|', CabangTujuan, '|', StatusMutasi) FROM tr_jual_m"
                    u" WHERE NoJual = 'J1'"_s),
              u"DREVANHOLT|QDZ|Dikirim"_s);
    // The header is a copy of the invoice: TglMutasi is its TglJual, Admin its Kasir, and Nilai
    // the stored 110000, not the 114000 the lines add up to. A new transfer starts as "Belum
    // Terima".
    EXPECT_EQ(shared1(u"SELECT CONCAT(CabangAsal, '|', CabangTujuan, '|', NoTrans, '|', TglMutasi, '|', Keterangan,"
                      u" '|', ROUND(Nilai), '|', Sales, '|', Admin, '|', Status) FROM `%1`.tr_mutasi_m"_s),
              u"DREVANHOLT|QDZ|J1|2026-03-02|Kiriman|110000|S1|kasir|Belum Terima"_s);
    // Total = Jml x (Harga - Disc), Harga before the discount.
    EXPECT_EQ(transferLines(uid), u"1:ML1:2:52000:104000,2:ML2:10:1100:10000"_s);
    // An item the shared table holds keeps its prices; a new one comes with the branch's.
    EXPECT_EQ(shared1(u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, '=', ROUND(HargaGrosir), '/', IFNULL(DefaultGdBeli, '')) ORDER BY KodeBrg)"
                      u" FROM `%1`.tm_barang WHERE KodeBrg LIKE 'ML%'"_s),
              u"ML1=777/,ML2=1100/GD"_s);

    // Received meanwhile; the invoice loses a line and goes again.
    conn().exec(u"UPDATE `%1`.tr_mutasi_m SET Status = 'Sudah Terima'; DELETE FROM tr_jual_d WHERE NoJual = 'J1'"
                u" AND ItemJual = 2"_s.arg(testsupport::sharedDatabase()));
    // The second send carries another remark and one line fewer, so the checks below can tell an
    // update from a second insert and replaced lines from merged ones.
    ASSERT_EQ(send({{u"J1"_s, u"Lagi"_s, kThere}}).sent, 1);
    EXPECT_EQ(value(u"SELECT UID FROM tr_jual_m WHERE NoJual = 'J1'"_s), uid);
    // Item 2 must be gone from the shared lines. If the send only inserted or updated what the
    // invoice still has, the old ML2 line would remain.
    EXPECT_EQ(transferLines(uid), u"1:ML1:2:52000:104000"_s);
    // A count of 1 shows that the header was updated in place, which also makes the MAX values
    // those of that single row. The remark follows the new send, but the status belongs to the
    // receiving side and survives.
    EXPECT_EQ(shared1(u"SELECT CONCAT(COUNT(*), '|', MAX(Keterangan), '|', MAX(Status)) FROM `%1`.tr_mutasi_m"_s),
              u"1|Lagi|Sudah Terima"_s);
}

TEST_F(MutasiLamaTest, AnInvoiceThatCannotGoIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        std::vector<KirimRow> rows;
        QString message;
    };
    // In the first case J1 is sendable and comes before J2, which has no lines. The whole batch
    // must be refused, so the check has to look at every row before the first one is written.
    const Case cases[] = {
        {{{u"J1"_s, {}, kThere}, {u"J2"_s, {}, kThere}}, u"Faktur J2 belum ada detailnya ..!"_s},
        {{{u"J1"_s, {}, u"ZZZ"_s}}, u"Cabang tujuan ZZZ faktur J1 tidak dikenal ..!"_s},
        {{{u"J1"_s, {}, {}}}, u"Cabang tujuan faktur J1 belum diisi ..!"_s},
        {{{u"J1"_s, {}, kHere}}, u"Cabang tujuan faktur J1 sama dengan cabang ini ..!"_s},
    };
    for (const Case &c : cases) {
        const KirimResult r = send(c.rows);
        EXPECT_TRUE(r.refused);
        EXPECT_EQ(r.message, c.message);
        // Counts invoices with either a UID or a status, so a refusal that had already handed out
        // a UID would be caught even with the status untouched.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE IFNULL(UID, '') <> '' OR StatusMutasi IS NOT NULL"_s),
                  u"0"_s);
        EXPECT_EQ(shared1(u"SELECT COUNT(*) FROM `%1`.tr_mutasi_m"_s), u"0"_s);
    }
}

TEST_F(MutasiLamaTest, TheSendFormListsBranchCustomersInvoicesAndSendsTheTickedOnes)
{
    // Follows the form's own path: F3 fills the list, the destination and the tick are set in the
    // grid, and F7 sends after a confirmation.
    auto *f = &open<TFKirimMutasiCabang>();
    press(Qt::Key_F3);
    QStringList shown;
    for (int r = 0; r < f->mtMaster.recordCount(); ++r)
        shown << f->mtMaster.cell(r, f->mtMaster.fieldIndex(u"NoJual"_s)).toString();
    // J3 is left out because its customer CM2 has CustomerMutasi 'Tidak'. J2 is listed even though
    // it has no lines; it would only be refused if ticked.
    EXPECT_EQ(shown, (QStringList{u"J1"_s, u"J2"_s}));
    EXPECT_EQ(f->QDetail.recordCount(), 2); // J1's lines
    EXPECT_TRUE(interbranchtest::setCell(f->dbgMaster, u"CabangTujuan"_s, kThere));
    EXPECT_TRUE(interbranchtest::setCell(f->dbgMaster, u"Kirim"_s, Qt::Checked, Qt::CheckStateRole));
    answerYes(); // "Kirim Mutasi Barang ..?"
    press(Qt::Key_F7);
    EXPECT_TRUE(interbranchtest::textsOf(messages()).contains(u"Kirim Mutasi Sudah Selesai...."_s));
    // Only J1 arrives. Since J2 would make the batch fail, this also shows that rows without a
    // tick are not handed to the send.
    EXPECT_EQ(shared1(u"SELECT GROUP_CONCAT(NoTrans) FROM `%1`.tr_mutasi_m"_s), u"J1"_s);
}

// The answer to the shared database's COMMIT lost on the way: the invoice is
// "Dikirim" only when the copy was stored, the user is told which, and the
// send that follows a lost copy stores the transfer once.
TEST_F(MutasiLamaTest, ASendWhoseSharedCommitIsLostMarksTheInvoiceSentOnlyWhenTheCopyIsStored)
{
    auto *f = &open<TFKirimMutasiCabang>();
    db::Connection killer(sharedConn().params());
    killer.connect();
    // Takes both the connection whose commit is to be lost and a second one to the same server.
    // The second is connected beforehand, apart from the one being dropped.
    testsupport::CommitDrop drop(sharedConn(), killer);
    // One complete send of J1 through the form. It starts with F3 because the list has to be read
    // again after each attempt, and the destination and the tick are then set afresh. The return
    // value leaves out the first message, the confirmation question, so callers compare only what
    // the user is told afterwards.
    const auto sendJ1 = [&](bool storedFirst) {
        press(Qt::Key_F3);
        EXPECT_TRUE(interbranchtest::setCell(f->dbgMaster, u"CabangTujuan"_s, kThere));
        EXPECT_TRUE(interbranchtest::setCell(f->dbgMaster, u"Kirim"_s, Qt::Checked, Qt::CheckStateRole));
        drop.atNextCommit(storedFirst);
        clearMessages();
        answerYes(); // "Kirim Mutasi Barang ..?"
        press(Qt::Key_F7);
        return messageTexts().mid(1);
    };
    const QString status = u"SELECT IFNULL(StatusMutasi, '<null>') FROM tr_jual_m WHERE NoJual = 'J1'"_s;

    // The commit was lost before it was stored. The send has to find that out and report an error,
    // leaving neither a shared header nor a status on the invoice.
    EXPECT_EQ(sendJ1(false), QStringList{u"Proses transfer mutasi error, mohon ulang pengiriman sekali lagi\n"
                                         u"Koneksi ke server database terputus di tengah transaksi. Transaksi"
                                         u" dibatalkan, data belum tersimpan; simpan ulang data Anda."_s});
    EXPECT_EQ(value(status), u"<null>"_s);
    EXPECT_EQ(shared1(u"SELECT COUNT(*) FROM `%1`.tr_mutasi_m"_s), u"0"_s);

    // Here the commit was stored and only its answer was lost. The user must see the ordinary
    // success message, since the copy is in place.
    EXPECT_EQ(sendJ1(true), QStringList{u"Kirim Mutasi Sudah Selesai...."_s});
    EXPECT_EQ(value(status), u"Dikirim"_s);
    const QString uid = value(u"SELECT UID FROM tr_jual_m WHERE NoJual = 'J1'"_s);
    // GROUP_CONCAT over the whole table equals one UID only if there is exactly one transfer, so
    // this covers both the match with the invoice and the absence of a duplicate from the failed
    // first attempt.
    EXPECT_EQ(shared1(u"SELECT GROUP_CONCAT(UID) FROM `%1`.tr_mutasi_m"_s), uid);
    EXPECT_EQ(transferLines(uid), u"1:ML1:2:52000:104000,2:ML2:10:1100:10000"_s);

    // The copy stored, the branch's "Dikirim" lost: said as it is.
    conn().exec(u"UPDATE tr_jual_m SET StatusMutasi = NULL WHERE NoJual = 'J1'"_s);
    db::Connection branchKiller(conn().params());
    branchKiller.connect();
    // A second drop, this time on the branch connection. Both are armed for the next send: the
    // shared commit is stored, while the branch's own, which would set "Dikirim", is not.
    testsupport::CommitDrop branchDrop(conn(), branchKiller);
    branchDrop.atNextCommit(false);
    const QStringList told = sendJ1(true);
    ASSERT_EQ(told.size(), 1);
    // Only the beginning is compared, because the text of the underlying error follows after the
    // last line break.
    EXPECT_TRUE(told.front().startsWith(u"Proses transfer mutasi error, mohon ulang pengiriman sekali lagi\nMutasi sudah"
                                        u" tersimpan di database bersama, tetapi status faktur belum dapat diubah menjadi"
                                        u" Dikirim; kirim ulang fakturnya.\n"_s))
        << told.front().toStdString();
    EXPECT_EQ(value(status), u"<null>"_s);
    // The header count stays 1 although J1 has now been sent again, which is what allows the
    // message to ask the user to repeat the send.
    EXPECT_EQ(shared1(u"SELECT COUNT(*) FROM `%1`.tr_mutasi_m"_s), u"1"_s);
}

// --- the report's delete ------------------------------------------------------------------

TEST_F(MutasiLamaTest, TheDeleteAsksThePasswordOnceAndWritesItsAuditRowOnlyAfterTheDelete)
{
    ASSERT_EQ(send({{u"J1"_s, {}, kThere}}).sent, 1);
    const QString uid = value(u"SELECT UID FROM tr_jual_m WHERE NoJual = 'J1'"_s);
    auto *f = &open<TFLapMutasiCabang1>();
    press(Qt::Key_F3);
    ASSERT_EQ(f->QMaster.recordCount(), 1);

    // A wrong password must stop the delete before the confirmation question, for which no answer
    // is prepared here.
    password(u"salah"_s);
    click(u"btnHapus"_s);
    EXPECT_EQ(shared1(u"SELECT COUNT(*) FROM `%1`.tr_mutasi_m"_s), u"1"_s);

    // A delete that fails (the row held by another session) leaves no audit row.
    db::Connection holder(sharedConn().params());
    holder.connect();
    // Locks the header rows from another session until the ROLLBACK below, so the report's delete
    // has to wait for them.
    holder.exec(u"START TRANSACTION; SELECT * FROM tr_mutasi_m FOR UPDATE"_s);
    // Shortens the wait of the connection that performs the delete to one second. With InnoDB's
    // default of 50 seconds the test would hang for that long before the failure.
    sharedConn().exec(u"SET SESSION innodb_lock_wait_timeout = 1"_s);
    password(u"rahasia"_s);
    answerYes(); // "Yakin Hapus Transaksi Mutasi Cabang, No Trans : J1..?"
    click(u"btnHapus"_s);
    // Frees the rows before the next attempt. Both lines must still be there, which shows that the
    // failed delete did not remove the details while leaving the header.
    holder.exec(u"ROLLBACK"_s);
    EXPECT_EQ(shared1(u"SELECT COUNT(*) FROM `%1`.tr_mutasi_d"_s), u"2"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), u"0"_s);

    // The password stands for the rest of the window's life.
    answerYes();
    // No password answer is prepared this time, only the confirmation.
    click(u"btnHapus"_s);
    EXPECT_EQ(shared1(u"SELECT COUNT(*) FROM `%1`.tr_mutasi_m"_s), u"0"_s);
    // The joined log equals a single text only if there is one audit row, so the wrong password
    // and the failed delete have left none behind.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(log) FROM userlog"_s),
              u"Transaksi Hapus Mutasi Cabang Server (NoUID=%1)"_s.arg(uid));
}

// --- the reconciliation --------------------------------------------------------------------

TEST_F(MutasiLamaTest, TheListShowsPurchasesWhoseTransferChangedAndUnpaidOnesAsTicked)
{
    // P1 and P3 keep hash h1 while their transfers get h2, so they count as changed; P2 is bought
    // with h2 and matches. The payment row added below then sets P3 apart from P1, giving each
    // filter combination its own result.
    purchaseFromTransfer(u"P1"_s, u"U1"_s, {u"ML1:1:50000"_s});
    purchaseFromTransfer(u"P2"_s, u"U2"_s, {u"ML1:1:50000"_s}, u"h2"_s);
    purchaseFromTransfer(u"P3"_s, u"U3"_s, {u"ML1:1:50000"_s});
    for (const QString &uid : {u"U1"_s, u"U2"_s, u"U3"_s})
        received(uid, {u"ML1:1:50000"_s});
    conn().exec(u"INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, NoBeli, Nilai) VALUES ('BB9', 1, 'P3', 10)"_s);
    struct Case {
        bool hanyaBeda, belumBayar;
        QStringList listed;
    };
    // The first flag keeps purchases that differ from their transfer, the second keeps unpaid
    // ones. Both set leaves P1 alone; without the first P2 joins, without the second P3 does, and
    // with neither all three are listed.
    for (const Case &c : {Case{true, true, {u"P1"_s}}, Case{false, true, {u"P1"_s, u"P2"_s}},
                          Case{true, false, {u"P1"_s, u"P3"_s}}, Case{false, false, {u"P1"_s, u"P2"_s, u"P3"_s}}}) {
        // The filter is filled by position, so the two dates, four blank fields, two flags and the
        // compare mode must stay in the order in which the struct declares them.
        RekonsiliasiFilter f{QDate(2026, 3, 1), QDate(2026, 3, 31), {}, {}, {}, {}, c.hanyaBeda, c.belumBayar, u"Isi"_s};
        QStringList got = listed(rekonsiliasiStatement(f), u"NoBeli"_s);
        got.sort();
        EXPECT_EQ(got, c.listed) << c.hanyaBeda << c.belumBayar;
    }
    // Compare ID: the sync id against the transfer's current one.
    conn().exec(u"INSERT INTO tb_sync_mutasi (UID, SyncID) VALUES ('U1', 1), ('U2', 4)"_s);
    RekonsiliasiFilter f{QDate(2026, 3, 1), QDate(2026, 3, 31), {}, {}, {}, {}, true, true, u"ID"_s};
    // The purchases were saved with SyncID 1. U1 still stands at 1 and U2 is at 4, so only P2
    // differs. P1 is not listed even though its hash still does, because this mode does not look
    // at the hash.
    EXPECT_EQ(listed(rekonsiliasiStatement(f), u"NoBeli"_s), QStringList{u"P2"_s});
}

TEST_F(MutasiLamaTest, ReconcilingLeavesExactlyTheTransfersLinesWithTheirStockAndJournal)
{
    // The three lines cover a quantity that rises (1 to 3), one that falls (5 to 4) and an item
    // the transfer no longer has, whose stock must return to 0.
    purchaseFromTransfer(u"P1"_s, u"U1"_s, {u"ML1:1:50000"_s, u"ML2:5:1000"_s, u"ML3:2:800"_s});
    received(u"U1"_s, {u"ML1:3:50000"_s, u"ML2:4:1000"_s});
    // Two sync rows for the same UID. A reconciliation by ID is expected to take 7, the higher
    // one, while one by content leaves the SyncID of the purchase alone.
    conn().exec(u"INSERT INTO tb_sync_mutasi (UID, SyncID) VALUES ('U1', 5), ('U1', 7)"_s);

    EXPECT_FALSE(reconcilePurchase(conn(), u"P1"_s, Compare::Isi).refused);
    EXPECT_EQ(purchaseLines(u"P1"_s), u"1:ML1:3:50000,2:ML2:4:1000"_s);
    EXPECT_EQ(stockOf(u"ML1"_s) + u"|"_s + stockOf(u"ML2"_s) + u"|"_s + stockOf(u"ML3"_s), u"3|4|0"_s);
    // 3 x 50000 + 4 x 1000 = 154000. SyncID and Updater keep the values from the save, 1 and 0,
    // because Compare::Isi does not touch them.
    EXPECT_EQ(value(u"SELECT CONCAT(ROUND(Nilai), '|', SyncID, '|', Updater) FROM tr_beli_m WHERE NoBeli = 'P1'"_s),
              u"154000|1|0"_s);
    // The journal must be rewritten with the new amount on both sides. The credit goes to
    // 211000001, an account below the configured 211000.
    EXPECT_EQ(journalOf(u"P1"_s), u"113001 D 154000; 211000001 K 154000"_s);

    // The lines already match by now, so this call shows only what the ID mode adds: the current
    // sync id and Updater set to 1.
    EXPECT_FALSE(reconcilePurchase(conn(), u"P1"_s, Compare::Id).refused);
    EXPECT_EQ(value(u"SELECT CONCAT(SyncID, '|', Updater) FROM tr_beli_m WHERE NoBeli = 'P1'"_s), u"7|1"_s);
}

TEST_F(MutasiLamaTest, AReconciliationThatFailsLeavesThePurchaseWhole)
{
    purchaseFromTransfer(u"P1"_s, u"U1"_s, {u"ML1:1:50000"_s, u"ML2:5:1000"_s});
    received(u"U1"_s, {u"ML1:3:50000"_s});
    // Lines, stock and journal are joined into one text, so a rollback that misses any of them
    // shows in a single comparison.
    const QString before = purchaseLines(u"P1"_s) + stockOf(u"ML1"_s) + stockOf(u"ML2"_s) + journalOf(u"P1"_s);

    // The journal's account gone: the journal fails after the lines were rebuilt.
    conn().exec(u"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups = 'PersediaanBarang'"_s);
    // The routine has already replaced lines when the journal raises its error, so only a
    // transaction around all the steps can bring the earlier state back.
    EXPECT_THROW(reconcilePurchase(conn(), u"P1"_s, Compare::Isi), platform::Error);
    EXPECT_EQ(purchaseLines(u"P1"_s) + stockOf(u"ML1"_s) + stockOf(u"ML2"_s) + journalOf(u"P1"_s), before);

    // A closed period refuses with the database's message.
    conn().exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
                u" ('AutoJurnal', 'PersediaanBarang', '113001');"
                u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2026-03-31', 'Ya')"_s);
    // The account was put back above, so the closed period is the only remaining reason to fail.
    // The closing date 2026-03-31 lies after the purchase's 2026-03-03 and so covers it.
    EXPECT_THROW(reconcilePurchase(conn(), u"P1"_s, Compare::Isi), platform::Error);
    EXPECT_EQ(purchaseLines(u"P1"_s) + stockOf(u"ML1"_s) + stockOf(u"ML2"_s) + journalOf(u"P1"_s), before);
}

TEST_F(MutasiLamaTest, TheReconciliationFormRebuildsTheCurrentPurchase)
{
    // Two purchase lines against one transfer line, so the two detail grids differ in length.
    purchaseFromTransfer(u"P1"_s, u"U1"_s, {u"ML1:1:50000"_s, u"ML2:5:1000"_s});
    received(u"U1"_s, {u"ML1:3:50000"_s});
    auto *f = &open<TfLapRekonsiliasiMutasi>();
    f->dtAwal->setValue(QDate(2026, 3, 1));
    f->dtAkhir->setValue(QDate(2026, 3, 31));
    press(Qt::Key_F3);
    ASSERT_EQ(f->QBeli.recordCount(), 1);
    EXPECT_EQ(f->QDetailBeli.recordCount(), 2);
    EXPECT_EQ(f->QDetailMutasi.recordCount(), 1);
    // The grids move together: the second purchase line has no transfer line beside it.
    f->dbgDetailMutasi->view()->setCurrentIndex(f->dbgDetailMutasi->model()->index(0, 2));
    // Selecting row 0, column 2 in the transfer grid must move the purchase grid to the same row
    // and column.
    EXPECT_EQ(f->dbgDetailBeli->view()->currentIndex().row(), 0);
    EXPECT_EQ(f->dbgDetailBeli->view()->currentIndex().column(), 2);
    // Prepared before the click, because the confirmation is opened and answered inside it.
    answerYes(); // "Yakin reconcile pembelian No: BT-P1?"
    click(u"btnReconcile"_s);
    EXPECT_TRUE(interbranchtest::textsOf(messages()).contains(u"Proses rekonsiliasi sukses!"_s));
    EXPECT_EQ(purchaseLines(u"P1"_s), u"1:ML1:3:50000"_s);
}

// --- moving to the second database --------------------------------------------------------

TEST_F(MutasiLamaTest, OnlyChangedTicksCallARoutineAndUntickingTakesTheCopyBack)
{
    // The target's name is read from this setting when documents are moved, so it must be set
    // before the first pindahkan().
    setSecond(second);
    conn().exec(u"DELETE FROM `%1`.tr_beli_d WHERE NoBeli LIKE 'P%'; DELETE FROM `%1`.tr_beli_m WHERE NoBeli LIKE 'P%'"_s
                    .arg(second));
    purchaseFromTransfer(u"P1"_s, u"U1"_s, {u"ML1:1:50000"_s, u"ML2:5:1000"_s});
    purchaseFromTransfer(u"P2"_s, u"U2"_s, {u"ML1:1:50000"_s});

    // P2 is passed unticked and its stored flag is 0 already, so it counts as unchanged and
    // applied is 1, not 2.
    EXPECT_EQ(pindahkan(conn(), PindahKind::Pembelian, {{u"P1"_s, true}, {u"P2"_s, false}}).applied, 1);
    // Reads all purchase lines in the second database, which is why the rows left by earlier tests
    // were deleted above. Both lines of P1 have to arrive and none of P2.
    EXPECT_EQ(inSecond(u"SELECT GROUP_CONCAT(CONCAT(NoBeli, ':', ItemBeli) ORDER BY NoBeli, ItemBeli)"
                       u" FROM %1.tr_beli_d"_s),
              u"P1:1,P1:2"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(NoBeli, '=', isPindah) ORDER BY NoBeli) FROM tr_beli_m"_s),
              u"P1=1,P2=0"_s);
    // A tick already where the stored flag is: nothing runs.
    EXPECT_EQ(pindahkan(conn(), PindahKind::Pembelian, {{u"P1"_s, true}}).applied, 0);

    // The stored flag is 1 and the tick is now off, so the reverse routine runs. It has to remove
    // the copy and also reset the flag, or the next tick would look unchanged.
    EXPECT_EQ(pindahkan(conn(), PindahKind::Pembelian, {{u"P1"_s, false}}).applied, 1);
    EXPECT_EQ(inSecond(u"SELECT COUNT(*) FROM %1.tr_beli_m WHERE NoBeli = 'P1'"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT isPindah FROM tr_beli_m WHERE NoBeli = 'P1'"_s), u"0"_s);
}

TEST_F(MutasiLamaTest, TheStatusFilterTestsEachKindsOwnFlag)
{
    setSecond(second);
    purchaseFromTransfer(u"P1"_s, u"U1"_s, {u"ML1:1:50000"_s});
    purchaseFromTransfer(u"P2"_s, u"U2"_s, {u"ML1:1:50000"_s});
    // BB1 pays only P1, while BB2 pays P1 and P2. As only P1 is moved below, BB2 shows that one
    // moved document is enough for a payment to be listed, and that it appears once despite its
    // two allocations.
    conn().exec(u"INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp) VALUES ('BB1', '2026-03-04', 'SM1'),"
                u" ('BB2', '2026-03-04', 'SM1');"
                u"INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, NoBeli, Nilai) VALUES ('BB1', 1, 'P1', 10),"
                u" ('BB2', 1, 'P1', 20), ('BB2', 2, 'P2', 5);"
                u"INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('BJ1', '2026-03-04', 'CM1');"
                u"INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, NoJual, Nilai) VALUES ('BJ1', 1, 'J1', 10)"_s);
    // Payments are listed only once their document moved.
    PindahFilter all;
    all.tgl1 = QDate(2026, 3, 1);
    all.tgl2 = QDate(2026, 3, 31);
    EXPECT_TRUE(listed(pindahListStatement(PindahKind::BayarPembelian, all, u"NoBayarB"_s), u"NoBayarB"_s).isEmpty());
    // The purchase and the invoice are moved before their payments, the order a user is held to,
    // since a payment does not appear in the list until then.
    pindahkan(conn(), PindahKind::Pembelian, {{u"P1"_s, true}});
    pindahkan(conn(), PindahKind::PenjualanGrosir, {{u"J1"_s, true}});
    pindahkan(conn(), PindahKind::BayarPembelian, {{u"BB1"_s, true}});
    pindahkan(conn(), PindahKind::BayarPenjualan, {{u"BJ1"_s, true}});

    struct Case {
        PindahKind kind;
        QString status, field;
        QStringList listed;
    };
    // For sales, J2 is in neither list although its flag was never set; it is the invoice without
    // lines. The empty result for unmoved sales payments follows from BJ1, the only one, having
    // been moved.
    const Case cases[] = {
        {PindahKind::Pembelian, kStatusSemua, u"NoBeli"_s, {u"P1"_s, u"P2"_s}},
        {PindahKind::Pembelian, kBelumDipindah, u"NoBeli"_s, {u"P2"_s}},
        {PindahKind::Pembelian, kSudahDipindah, u"NoBeli"_s, {u"P1"_s}},
        {PindahKind::PenjualanGrosir, kBelumDipindah, u"NoJual"_s, {u"J3"_s}},
        {PindahKind::PenjualanGrosir, kSudahDipindah, u"NoJual"_s, {u"J1"_s}},
        {PindahKind::BayarPembelian, kStatusSemua, u"NoBayarB"_s, {u"BB1"_s, u"BB2"_s}},
        {PindahKind::BayarPembelian, kBelumDipindah, u"NoBayarB"_s, {u"BB2"_s}},
        {PindahKind::BayarPembelian, kSudahDipindah, u"NoBayarB"_s, {u"BB1"_s}},
        {PindahKind::BayarPenjualan, kBelumDipindah, u"NoBayarJ"_s, {}},
        {PindahKind::BayarPenjualan, kSudahDipindah, u"NoBayarJ"_s, {u"BJ1"_s}},
    };
    for (const Case &c : cases) {
        // Starts from a copy of the common date range so that the status of one case does not
        // carry over to the next.
        PindahFilter f = all;
        f.status = c.status;
        EXPECT_EQ(listed(pindahListStatement(c.kind, f, c.field), c.field), c.listed) << c.status.toStdString();
    }
    EXPECT_EQ(inSecond(u"SELECT CONCAT((SELECT COUNT(*) FROM %1.tr_scrbayarbeli WHERE NoBayarB = 'BB1'), '|',"
                       u" (SELECT COUNT(*) FROM %1.tr_bayarjual_m WHERE NoBayarJ = 'BJ1'))"_s),
              u"1|1"_s);
}

// A payment's allocation keeps whether it names an invoice of its own
// customer here; its copy in the other database does not carry that mark,
// which is no fact there (the invoice may stay behind).
TEST_F(MutasiLamaTest, AMovedPaymentLeavesItsInvoiceMarkBehind)
{
    setSecond(second);
    conn().exec(u"INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('BJ2', '2026-03-04', 'CM1');"
                u"INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) VALUES ('BJ2', 1, 'JG', 'J1', 10);"
                u"CALL mtr_HitungDilunasi('J1')"_s);
    // Checks the starting point: the routine called above has to set the mark here, or its absence
    // in the copy would prove nothing.
    EXPECT_EQ(value(u"SELECT NotaSendiri FROM tr_scrbayarjual WHERE NoBayarJ = 'BJ2'"_s), u"1"_s);
    // The payment is moved although J1 is not. Only the list asks for the document to be moved
    // first; pindahkan() itself does not.
    pindahkan(conn(), PindahKind::BayarPenjualan, {{u"BJ2"_s, true}});
    // The count distinguishes a copied row without a mark, "1 -", from a row that was never
    // copied, which would give "0 -".
    EXPECT_EQ(inSecond(u"SELECT CONCAT(COUNT(*), ' ', IFNULL(MAX(NotaSendiri), '-')) FROM %1.tr_scrbayarjual"
                       u" WHERE NoBayarJ = 'BJ2'"_s),
              u"1 -"_s);
}

TEST_F(MutasiLamaTest, ASecondDatabaseNameThatIsNoBranchDatabaseIsRefused)
{
    purchaseFromTransfer(u"P1"_s, u"U1"_s, {u"ML1:1:50000"_s});
    const QString own = value(u"SELECT DATABASE()"_s);
    // Five kinds of unusable name: one that closes the backquotes around it and adds SQL, an empty
    // one, one that does not exist, the branch's own database, and one that exists but is not a
    // branch database.
    for (const QString &name : {u"x`; DROP TABLE tr_beli_d; -- "_s, QString(), u"tidak_ada_db"_s, own,
                                u"information_schema"_s}) {
        setSecond(name);
        try {
            // A try block instead of EXPECT_THROW, because the message is compared as well.
            // Reaching the next line means that the name was accepted, and the failure then prints
            // it.
            pindahkan(conn(), PindahKind::Pembelian, {{u"P1"_s, true}});
            ADD_FAILURE() << name.toStdString();
        } catch (const platform::Error &e) {
            // The message carries the trimmed name; the first name ends in a space that must not
            // appear.
            EXPECT_EQ(e.message(), u"Database pindah %1 tidak dikenal ..!"_s.arg(name.trimmed()));
        }
        // The routine refuses it by itself too.
        EXPECT_THROW(conn().exec(u"CALL CL_BELI_INSERT('P1')"_s), platform::Error);
        // "0|1" means that the purchase is not marked as moved and its one line is still there. It
        // is read after each name, so a partial move would be tied to the name that caused it.
        EXPECT_EQ(value(u"SELECT CONCAT(isPindah, '|', (SELECT COUNT(*) FROM tr_beli_d)) FROM tr_beli_m"_s), u"0|1"_s);
    }
}

TEST_F(MutasiLamaTest, TheStockRecountRunsBesideTheBranchConnection)
{
    setSecond(second);
    // Purchases and sales left in the second database by earlier tests could change the recounted
    // stock, which is expected to be exactly the 4 of P1.
    conn().exec(u"DELETE FROM `%1`.tr_beli_m WHERE NoBeli LIKE 'P%'; DELETE FROM `%1`.tr_jual_m WHERE NoJual LIKE 'J%'"_s
                    .arg(second));
    purchaseFromTransfer(u"P1"_s, u"U1"_s, {u"ML1:4:50000"_s});
    // The item may be there from an earlier test, hence IGNORE.
    conn().exec(u"INSERT IGNORE INTO `%1`.tm_barang (KodeBrg, NamaBrg, Satuan, Aktif) VALUES ('ML1', 'Semen', 'SAK', 'Y')"_s
                    .arg(second));
    pindahkan(conn(), PindahKind::Pembelian, {{u"P1"_s, true}});
    // The default database of the branch connection is noted before the recount and compared
    // afterwards. If the recount left it on the second database, every later query with an
    // unqualified table name would read and write there.
    const QString own = value(u"SELECT DATABASE()"_s);
    prosesStockPindah(conn());
    EXPECT_EQ(inSecond(u"SELECT ROUND(IFNULL(SUM(StockAkhir), 0)) FROM %1.tm_stockbrg WHERE KodeBrg = 'ML1'"_s), u"4"_s);
    EXPECT_EQ(value(u"SELECT DATABASE()"_s), own);

    // A second database without the recount: it fails there, the branch connection stays where it was.
    const QString bare = testsupport::createScratchDatabase(u"mlama_x"_s);
    // An empty tr_beli_m is the only table here. It also serves the last check: a branch
    // connection left on this database would count 0 purchases instead of 1.
    conn().exec(u"CREATE TABLE `%1`.tr_beli_m (NoBeli VARCHAR(11))"_s.arg(bare));
    setSecond(bare);
    EXPECT_THROW(prosesStockPindah(conn()), platform::Error);
    EXPECT_EQ(value(u"SELECT DATABASE()"_s), own);
    // Uses the unqualified table name on purpose, to show that ordinary queries still reach the
    // branch's own purchase.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_beli_m"_s), u"1"_s);
}

TEST_F(MutasiLamaTest, TheMovingFormAppliesTheChangedTicks)
{
    setSecond(second);
    purchaseFromTransfer(u"P1"_s, u"U1"_s, {u"ML1:1:50000"_s});
    purchaseFromTransfer(u"P2"_s, u"U2"_s, {u"ML1:1:50000"_s});
    auto *f = &open<TfPindahTransaksi>();
    // The dates come before the choice of transaction type, because that choice fills the list and
    // no F3 follows it.
    f->dtAwal->setValue(QDate(2026, 3, 1));
    f->dtAkhir->setValue(QDate(2026, 3, 31));
    f->cbTransaksi->setCurrentText(u"Pembelian"_s);
    // Setting the text from code changes the index but does not emit activated(), which Qt sends
    // only for a choice made by the user. Without this line the form would not load its list.
    emit f->cbTransaksi->activated(f->cbTransaksi->currentIndex());
    ASSERT_EQ(f->mtMaster.recordCount(), 2);
    EXPECT_EQ(f->QDetail.recordCount(), 1);
    // Ticks the current row, P1, and leaves P2 alone, so after F9 the flags must differ.
    EXPECT_TRUE(interbranchtest::setCell(f->dbgMaster, u"isPindah"_s, Qt::Checked, Qt::CheckStateRole));
    press(Qt::Key_F9);
    EXPECT_TRUE(interbranchtest::textsOf(messages()).contains(u"Proses pindah berhasil!"_s));
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(NoBeli, '=', isPindah) ORDER BY NoBeli) FROM tr_beli_m"_s),
              u"P1=1,P2=0"_s);
}

} // namespace
