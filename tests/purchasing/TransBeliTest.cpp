// The purchase form driven headless: a new purchase refused by a closed
// period keeps its number and is saved with it once the period opens; an
// order taken in twice is refused; a saved purchase opens view-only until
// the day's request is approved.

#include "purchasing/TransBeli.h"
#include "purchasing/ListMutasiCabang.h"
#include "purchasing/ListPembelian.h"

#include "app/Dmodul.h"
#include "app/DocumentScript.h"
#include "app/MainFields.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListSupplier.h"
#include "platform/db/Connection.h"
#include "platform/ui/Edits.h"

#include "support/FaultProxy.h"
#include "support/MasterFormTest.h"

#include <QLineEdit>
#include <QRadioButton>
#include "platform/db/Dataset.h"
#include "platform/ui/DbGrid.h"
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using purchasing::TFTransBeli;

namespace {

class TransBeliTest : public testsupport::MasterFormTest {
protected:
    TransBeliTest() : MasterFormTest(u"purchaseform"_s) {}

    void prepareBranch() override
    {
        branch->exec(u"DELETE FROM tr_beli_d; DELETE FROM tr_beli_m; DELETE FROM tr_pobeli_d; DELETE FROM tr_pobeli_m;"
                     u"DELETE FROM tr_approval; DELETE FROM tm_posting; DELETE FROM userlog;"
                     u"DELETE FROM tm_setupall WHERE Groups IN ('Trans Beli', 'PPN');"
                     u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Beli', '01', 'BT');"
                     u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode)"
                     u" VALUES (YEAR(CURDATE()),'111001','Kas','True',1,'D',''),"
                     u" (YEAR(CURDATE()),'113001','Persediaan','True',1,'D',''),"
                     u" (YEAR(CURDATE()),'211000','Hutang Dagang','False',2,'K','');"
                     u"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal';"
                     u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal','Kas','111001'),"
                     u" ('AutoJurnal','PersediaanBarang','113001'), ('AutoJurnal','MasterSupplier','211000');"
                     u"INSERT IGNORE INTO tm_supplier (KodeSupp, NamaSupp, Aktif) VALUES ('SPF1', 'CV Bina''s', 'Y');"
                     u"INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, HargaAvg, Aktif) VALUES"
                     u" ('BRF1', 'Semen', 'SAK', 'DUS', 12, 1000, 'Y');"
                     u"INSERT IGNORE INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg) VALUES ('BRF1', 'GD1', 'Semen');"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate::currentDate();
        fields().StatusForm = u"Buat"_s;
        fields().KodeGD = u"GD1"_s;
        dm().UserId = u"ADMIN"_s;
        app::ScriptEnvironment::setCurrentSource([] {
            app::ScriptEnvironment env;
            env.UserId = u"ADMIN"_s;
            env.KodeGD = u"GD1"_s;
            return env;
        });
    }
    void TearDown() override
    {
        app::ScriptEnvironment::setCurrentSource({});
        MasterFormTest::TearDown();
    }

    void chooseSupplier(TFTransBeli &f)
    {
        answerDialog([](QDialog &d) {
            auto &list = dynamic_cast<masterdata::TFlistSupplier &>(d);
            list.KodeSupp = u"SPF1"_s;
            list.NamaSupp = u"CV Bina's"_s;
            return int(QDialog::Accepted);
        });
        f.dbKodeSuppButtonClick();
    }
    static void addLine(TFTransBeli &f, const QString &code, double jml, const QString &unit)
    {
        f.dmdDetil.append();
        f.dmdDetil.field(u"KodeBrg"_s).setValue(code);
        f.dmdDetil.field(u"Jml"_s).setValue(jml);
        f.dmdDetil.field(u"Satuan"_s).setValue(unit);
        f.dmdDetil.post();
    }
};

TEST_F(TransBeliTest, ANewPurchaseKeepsItsNumberAcrossAFailedSave)
{
    auto &f = open<TFTransBeli>();
    EXPECT_FALSE(f.dbNoBeli->isVisible());
    chooseSupplier(f);
    EXPECT_EQ(f.dbKodeSupp->text(), u"SPF1"_s);
    addLine(f, u"BRF1"_s, 3, u"DUS"_s);
    // The chosen unit brings its factor; the price stays per base unit.
    EXPECT_EQ(f.dmdDetil.field(u"Konv"_s).asFloat(), 12);
    EXPECT_EQ(f.dmdDetil.field(u"total"_s).asCurrency(), db::Currency::fromInteger(36000));
    // The grand total on the screen follows the lines and the discount.
    EXPECT_EQ(f.dbNilai->text(), u"36.000"_s);
    type(u"dbDiscRp"_s, u"1000"_s);
    f.dbTglBeli->setFocus();
    EXPECT_EQ(f.dbNilai->text(), u"35.000"_s);
    type(u"dbDiscRp"_s, u"0"_s);
    f.dbTglBeli->setFocus();

    // Bad input: no delivery note.
    click(u"btnSimpan"_s);
    EXPECT_EQ(messageTexts().value(0), u"Surat jalan wajib diisi ..!"_s);
    clearMessages();

    type(u"dbNoSJ"_s, u"sj-'01"_s);
    f.dbTglBeli->setFocus();
    EXPECT_EQ(f.dbNoSJ->text(), u"SJ-'01"_s);
    // Bad input: a line without warehouse (a PC whose settings name none).
    f.dmdDetil.edit();
    f.dmdDetil.field(u"KodeGd"_s).setValue(QString());
    f.dmdDetil.post();
    click(u"btnSimpan"_s);
    EXPECT_EQ(messageTexts(),
              QStringList{u"Kode Gudang Barang BRF1 Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_stockbrg WHERE KodeGd = ''"_s), u"0"_s);
    clearMessages();
    f.dmdDetil.edit();
    f.dmdDetil.field(u"KodeGd"_s).setValue(u"GD1"_s);
    f.dmdDetil.post();
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES (CURDATE(), 'Ya')"_s);
    click(u"btnSimpan"_s);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messageTexts().value(0).contains(u"sudah diposting"_s)) << messageTexts().value(0).toStdString();
    const QString number = f.dmdMaster.field(u"NoBeli"_s).asString();
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_beli_m"_s), u"0"_s);
    EXPECT_EQ(f.dmdDetil.recordCount(), 1);
    clearMessages();

    branch->exec(u"DELETE FROM tm_posting"_s);
    click(u"btnSimpan"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Proses simpan pembelian no BT-"_s + number + u" berhasil!"_s});
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', NoBeli, NoSJ, NamaSupp, ROUND(Nilai)) FROM tr_beli_m"_s),
              number + u"|SJ-'01|CV Bina's|36000"_s);
    EXPECT_EQ(value(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg = 'BRF1' AND KodeGd = 'GD1'"_s), u"36"_s);
    // The form is ready for the next purchase.
    EXPECT_TRUE(f.dmdMaster.field(u"NoBeli"_s).asString().isEmpty());
    EXPECT_EQ(f.dmdDetil.recordCount(), 0);
}

// The answer to a new purchase's COMMIT is lost with the server out of
// reach: the outcome is unknown and the entries stay. F9 again, with the
// link back, finds the purchase stored and says so; it is stored once and
// its stock moved once.
TEST_F(TransBeliTest, F9AgainAfterALostCommitTellsThePurchaseStoredBefore)
{
    testsupport::LostCommit link(dm().dbMydac);
    auto &f = open<TFTransBeli>();
    chooseSupplier(f);
    addLine(f, u"BRF1"_s, 3, u"DUS"_s);
    type(u"dbNoSJ"_s, u"SJ-02"_s);
    f.dbTglBeli->setFocus();
    QString number;
    const QStringList told = f9AgainAfterALostCommit(link, [&] {
        number = value(u"SELECT GROUP_CONCAT(NoBeli) FROM tr_beli_m"_s);
        ASSERT_FALSE(number.isEmpty());
        EXPECT_EQ(f.dmdDetil.recordCount(), 1);
    });
    EXPECT_EQ(told, QStringList{testsupport::storedBeforeMessage(u"Pembelian no BT-"_s + number)});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_beli_m"_s), u"1"_s);
    EXPECT_EQ(value(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg = 'BRF1' AND KodeGd = 'GD1'"_s), u"36"_s);
    // The form is ready for the next purchase.
    EXPECT_EQ(f.dmdDetil.recordCount(), 0);
}

// F4 in the grid: the item chosen in the item list is a line on the screen,
// with the item's defaults, and counts in the totals.
TEST_F(TransBeliTest, AnItemChosenWithF4IsALineAtOnce)
{
    auto &f = open<TFTransBeli>();
    f.GridDetil->setFocus();
    answerDialog([](QDialog &d) {
        auto &list = dynamic_cast<masterdata::TFlistBarang &>(d);
        list.KodeBrg = u"BRF1"_s;
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F4);
    ASSERT_EQ(f.GridDetil->model()->rowCount(), 1);
    EXPECT_EQ(f.dmdDetil.field(u"NamaBrg"_s).asString(), u"Semen"_s);
    EXPECT_EQ(f.dmdDetil.field(u"KodeGd"_s).asString(), u"GD1"_s);
    EXPECT_EQ(f.dbSubtotal->text(), u"1.000,00"_s);
    EXPECT_EQ(f.dbNilai->text(), u"1.000"_s);
    EXPECT_EQ(f.dbSubtotal->alignment() & Qt::AlignHorizontal_Mask, f.dbNilai->alignment() & Qt::AlignHorizontal_Mask);
}

TEST_F(TransBeliTest, WithoutItsTransactionCodeAPurchaseIsNotSaved)
{
    branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'Trans Beli'"_s);
    auto &f = open<TFTransBeli>();
    chooseSupplier(f);
    addLine(f, u"BRF1"_s, 3, u"DUS"_s);
    type(u"dbNoSJ"_s, u"SJ-02"_s);
    f.dbTglBeli->setFocus();
    click(u"btnSimpan"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Transaksi Pembelian (Setup \"Trans Beli\") Belum Diisi, "
                                          u"Proses Simpan Tidak Dapat Dilanjutkan ..!"_s});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_beli_m"_s), u"0"_s);
}

TEST_F(TransBeliTest, AnOrderIsTakenOnceAndASavedPurchaseWaitsForItsApproval)
{
    branch->exec(u"INSERT INTO tr_pobeli_m (NoPO, KodeSupp, PPN, Keterangan) VALUES ('POF1', 'SPF1', 0, 'Pesan');"
                 u"INSERT INTO tr_pobeli_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv, Harga, TipeDisc, DiscPersen)"
                 u" VALUES ('POF1', 1, 'BRF1', 5, 'SAK', 1, 900, 'Persen', 10)"_s);
    {
        auto &f = open<TFTransBeli>();
        chooseSupplier(f);
        f.takeOrder(u"POF1"_s);
        f.takeOrder(u"POF1"_s);
        EXPECT_EQ(messageTexts(), QStringList{u"PO nomor POF1 sudah ada di pembelian ini"_s});
        clearMessages();
        ASSERT_EQ(f.dmdDetil.recordCount(), 1);
        EXPECT_EQ(f.dmdDetil.field(u"total"_s).asCurrency(), db::Currency::fromInteger(4050));
        EXPECT_EQ(f.dmdMaster.field(u"Keterangan"_s).asString(), u"Pesan"_s);
        type(u"dbNoSJ"_s, u"SJ2"_s);
        click(u"btnSimpan"_s);
        clearMessages();
        f.closeForm();
        settle();
    }
    EXPECT_EQ(value(u"SELECT UpdatePO FROM tr_pobeli_m"_s), u"1"_s);
    const QString number = value(u"SELECT NoBeli FROM tr_beli_m"_s);

    fields().StatusForm = u"Edit"_s;
    auto &f = open<TFTransBeli>();
    EXPECT_TRUE(f.dbNoBeli->isVisible());
    answerYes();
    f.dbNoBeli->setText(number);
    f.openPurchase(number);
    EXPECT_FALSE(f.btnSimpan->isEnabled());
    EXPECT_EQ(value(u"SELECT CONCAT(JenisTrans, ApprovalStatus, UserIDKasir) FROM tr_approval"_s), u"BEPendingADMIN"_s);
    // The request object polls the request every 10 seconds.
    ASSERT_NE(f.editRequest(), nullptr);
    EXPECT_EQ(f.editRequest()->GetUID(), value(u"SELECT UID FROM tr_approval"_s));
    EXPECT_EQ(f.editRequest()->code(), u"BE"_s);
    EXPECT_TRUE(f.editRequest()->timer()->isActive());
    EXPECT_EQ(f.editRequest()->timer()->interval(), 10000);
    branch->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Approved'"_s);
    f.pollApproval();
    EXPECT_TRUE(f.btnSimpan->isEnabled());
    EXPECT_TRUE(f.btnHapus->isEnabled());
    // A save spends the day's approval; the purchase opens view-only again.
    answerNo();
    click(u"btnSimpan"_s);
    EXPECT_EQ(value(u"SELECT ApprovalStatus FROM tr_approval"_s), u"Denied"_s);

    // A new request later in the day, cancelled by the administrator: said
    // once, and the poll stops.
    branch->exec(u"UPDATE tr_approval SET TglNaik = CURDATE()"_s);
    answerYes();
    f.openPurchase(number);
    ASSERT_NE(f.editRequest(), nullptr);
    EXPECT_FALSE(f.btnSimpan->isEnabled());
    branch->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Cancelled' WHERE ApprovalStatus = 'Pending'"_s);
    clearMessages();
    f.pollApproval();
    EXPECT_EQ(messageTexts(), QStringList{u"Approval transaksi ini dibatalkan.\rProses simpan tidak bisa dilanjutkan."_s});
    EXPECT_FALSE(f.editRequest()->timer()->isActive());
    EXPECT_FALSE(f.btnSimpan->isEnabled());
}

// An older-kind transfer addressed to this branch becomes the purchase's
// lines; an item the branch lacks is created at once; the save marks the
// transfer received when the PC is online.
TEST_F(TransBeliTest, ABranchTransferIsTakenOver)
{
    const QString shared = testsupport::sharedDatabaseName();
    branch->exec(u"DELETE FROM tm_barang WHERE KodeBrg = 'BRF9'; DELETE FROM tm_stockbrg WHERE KodeBrg = 'BRF9';"
                 u"DELETE FROM `%1`.tr_mutasi_m; DELETE FROM `%1`.tr_mutasi_d; DELETE FROM `%1`.tm_barang;"
                 u"INSERT INTO `%1`.tr_mutasi_m (UID, CabangAsal, CabangTujuan, NoTrans, TglMutasi, TglJT, Keterangan,"
                 u" Status) VALUES ('U-TRF-1', 'QDZ', 'DREVANHOLT', 'JT0001', CURDATE(), CURDATE(), 'Kiriman',"
                 u" 'Belum Terima');"
                 u"INSERT INTO `%1`.tr_mutasi_d (UID, NoTrans, NoItem, KodeBrg, NamaBrg, Harga, Jml, Satuan, Konv)"
                 u" VALUES ('U-TRF-1', 'JT0001', 1, 'BRF1', 'Semen', 1100, 2, 'SAK', 1),"
                 u" ('U-TRF-1', 'JT0001', 2, 'BRF9', 'Spidol', 500, 3, 'PCS', 1);"
                 u"DELETE FROM tm_golongan WHERE KodeGol = 'ATK';"
                 u"INSERT INTO `%1`.tm_barang (KodeBrg, NamaBrg, KodeGol, Satuan, HargaRetail, HargaGrosir, HargaAVG,"
                 u" HargaAVGProd, JenisBrg, Aktif, DefaultGdBeli, Satuan1, HargaSet1, Konv1, Satuan2, Konv2)"
                 u" VALUES ('BRF9', 'Spidol 10%2', 'ATK', 'PCS', 700.5, 650, 450.1234, 99, 'ALAT', 'Y', 'PST', 'LSN',"
                 u" 8000, 12, 'DUS', 0.0625)"_s.arg(shared));
    fields().NamaCabangPendek = u"DREVANHOLT"_s;
    fields().koneksiinternet = u"Y"_s;
    dm().dbServer.setParams(testsupport::paramsFor(shared));

    auto &f = open<TFTransBeli>();
    // A wrong UID is refused and the form goes back to normal entry.
    f.dmdMaster.field(u"UID"_s).setValue(u"NOPE"_s);
    f.MutasiExit();
    EXPECT_EQ(messageTexts(), QStringList{u"Nomer mutasi salah/ Tidak ada data"_s});
    EXPECT_FALSE(f.transferShown());
    clearMessages();

    chooseSupplier(f);
    f.dmdMaster.field(u"UID"_s).setValue(u"U-TRF-1"_s);
    f.MutasiExit();
    EXPECT_TRUE(f.transferShown());
    EXPECT_FALSE(f.btnHapus->isEnabled());
    EXPECT_EQ(f.dmdMaster.field(u"NoSJ"_s).asString(), u"JT0001"_s);
    ASSERT_EQ(f.dmdDetil.recordCount(), 2);
    EXPECT_EQ(value(u"SELECT CONCAT(NamaBrg, '|', (SELECT COUNT(*) FROM tm_stockbrg s WHERE s.KodeBrg = b.KodeBrg"
                    u" AND s.KodeGd = 'GD1')) FROM tm_barang b WHERE KodeBrg = 'BRF9'"_s),
              u"Spidol 10%2|1"_s);
    // The new item keeps the shared item's group, prices and units; it is
    // bought and sold from this warehouse, starts without a production cost,
    // and what the shared item lacks (the weight) is the table's default.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', KodeGol, HargaRetail, HargaGrosir, HargaAvg, HargaAVGProd, Satuan, JenisBrg,"
                    u" Aktif, DefaultGdBeli, DefaultGdJual, Satuan1, HargaSet1, Konv1, Satuan2, Konv2, Berat,"
                    u" IFNULL(Satuan3, '-'), HargaSet3, Konv3) FROM tm_barang WHERE KodeBrg = 'BRF9'"_s),
              u"ATK|700.5000|650.0000|450.1234|0.0000|PCS|ALAT|Y|GD1|GD1|LSN|8000.0000|12|DUS|0.0625|0.0000|-|0.0000|0"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', NamaBrg, StockAwal, StockAkhir, Stock0, StockPO, Stock) FROM tm_stockbrg"
                    u" WHERE KodeBrg = 'BRF9' AND KodeGd = 'GD1'"_s),
              u"Spidol 10%2|0.0000|0.0000|0.0000|0.0000|0.0000"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', KodeGol, IFNULL(NamaGol, '-'), Aktif) FROM tm_golongan"
                    u" WHERE KodeGol = 'ATK'"_s),
              u"ATK|-|Y"_s);
    // The item the branch had is left as it is.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', NamaBrg, Konv1, DefaultGdBeli IS NULL) FROM tm_barang WHERE KodeBrg = 'BRF1'"_s),
              u"Semen|12|1"_s);
    click(u"btnSimpan"_s);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(value(u"SELECT CONCAT(COUNT(*), '|', MIN(UIDMutasi)) FROM tr_beli_d"_s), u"2|U-TRF-1"_s);
    EXPECT_EQ(value(u"SELECT Status FROM `%1`.tr_mutasi_m"_s.arg(shared)), u"Sudah Terima"_s);
}

// The incoming list shows this branch's transfers not received yet, in the
// chosen period, narrowed by the search column.
TEST_F(TransBeliTest, TheIncomingListShowsThisBranchsOpenTransfers)
{
    const QString shared = testsupport::sharedDatabaseName();
    branch->exec(u"DELETE FROM `%1`.tr_mutasi_m;"
                 u"INSERT INTO `%1`.tr_mutasi_m (UID, CabangAsal, CabangTujuan, NoTrans, TglMutasi, Status) VALUES"
                 u" ('U1', 'QDZ', 'DREVANHOLT', 'JT0001', CURDATE(), 'Belum Terima'),"
                 u" ('U2', 'QDZ', 'DREVANHOLT', 'JT0002', CURDATE() - INTERVAL 400 DAY, 'Belum Terima'),"
                 u" ('U3', 'QDZ', 'DREVANHOLT', 'JT0003', CURDATE(), 'Sudah Terima'),"
                 u" ('U4', 'DREVANHOLT', 'QDZ', 'JT0004', CURDATE(), 'Belum Terima'),"
                 u" ('U5', 'QDZ', 'DREVANHOLT', 'XJ''9', CURDATE(), 'Belum Terima')"_s.arg(shared));
    fields().NamaCabangPendek = u"DREVANHOLT"_s;
    dm().dbServer.setParams(testsupport::paramsFor(shared));
    purchasing::TFListMutasiCabang list(nullptr, &dm().dbServer);
    auto uids = [&] {
        QStringList found;
        db::Dataset *d = list.GridMaster->dataset();
        for (int r = 0; r < d->recordCount(); ++r)
            found << d->cell(r, d->fieldIndex(u"UID"_s)).toString();
        return found;
    };
    EXPECT_EQ(uids(), (QStringList{u"U1"_s, u"U5"_s}));
    list.rbSemua->setChecked(true);
    EXPECT_EQ(uids(), (QStringList{u"U2"_s, u"U1"_s, u"U5"_s}));
    list.edCari->setText(u"J'9"_s);
    EXPECT_EQ(uids(), QStringList{u"U5"_s});
    list.setSearchColumn(u"UID); DROP TABLE x; --"_s); // not a column: the search column stays
    EXPECT_EQ(list.searchColumn(), u"NoTrans"_s);
    list.setSearchColumn(u"CabangAsal"_s);
    list.edCari->setText(u"QD"_s);
    EXPECT_EQ(uids(), (QStringList{u"U2"_s, u"U1"_s, u"U5"_s}));
}


// A purchase typed as a clerk types it: the item's code typed into the empty
// grid starts the first line and takes the item; the quantity typed into its
// cell and F9 pressed with the cell still open saves what was typed; Down
// after a line with an item starts the next, which is not stored empty.
TEST_F(TransBeliTest, ALineTypedIntoTheEmptyGridIsSaved)
{
    const auto stock = [this] {
        return value(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg = 'BRF1' AND KodeGd = 'GD1'"_s).toInt();
    };
    const int before = stock();
    auto &f = open<TFTransBeli>();
    chooseSupplier(f);
    type(u"dbNoSJ"_s, u"SJ-03"_s);
    focus(u"GridDetil"_s);
    typeKeys(u"brf1"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(f.GridDetil->model()->rowCount(), 1) << messageTexts().join(u" / "_s).toStdString();
    EXPECT_EQ(shown(f.GridDetil, 0, u"KodeBrg"_s), u"BRF1"_s);
    EXPECT_EQ(shown(f.GridDetil, 0, u"NamaBrg"_s), u"Semen"_s);
    press(Qt::Key_Down);
    EXPECT_EQ(f.GridDetil->model()->rowCount(), 2);
    clickCell(f.GridDetil, 0, u"Jml"_s);
    typeKeys(u"4"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', ROUND(Jml))) FROM tr_beli_d"_s), u"BRF1:4"_s)
        << messageTexts().join(u" / "_s).toStdString();
    EXPECT_EQ(stock(), before + 4);
}

// The number box shows the purchase's number; a number typed over it and
// not loaded with Enter is no other purchase: the approved edit saves the
// purchase it loaded, and the one typed stays as it was.
TEST_F(TransBeliTest, AnEditSavesThePurchaseItLoadedWhateverIsTypedOverItsNumber)
{
    for (const char *sj : {"SJA", "SJB"}) {
        auto &f = open<TFTransBeli>();
        chooseSupplier(f);
        addLine(f, u"BRF1"_s, 1, u"SAK"_s);
        type(u"dbNoSJ"_s, QString::fromLatin1(sj));
        f.dbTglBeli->setFocus();
        click(u"btnSimpan"_s);
        clearMessages();
        f.closeForm();
        settle();
    }
    const QString first = value(u"SELECT NoBeli FROM tr_beli_m WHERE NoSJ = 'SJA'"_s);
    const QString second = value(u"SELECT NoBeli FROM tr_beli_m WHERE NoSJ = 'SJB'"_s);

    fields().StatusForm = u"Edit"_s;
    auto &f = open<TFTransBeli>();
    answerDialog([first](QDialog &d) {
        dynamic_cast<TFlistPembelian &>(d).NoBeliTerpilih = first;
        return int(QDialog::Accepted);
    });
    answerYes(); // "Edit Data saat ini hanya dapat digunakan untuk melihat data saja ...?"
    press(Qt::Key_F1);
    // The chosen purchase is the header's, and its number shown from it.
    EXPECT_EQ(f.dmdMaster.field(u"NoBeli"_s).asString(), first);
    EXPECT_EQ(f.dbNoBeli->text(), first);
    branch->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Approved'"_s);
    f.pollApproval();
    ASSERT_TRUE(f.btnSimpan->isEnabled());

    type(u"dbKeterangan"_s, u"Diubah"_s);
    type(u"dbNoBeli"_s, second);
    f.dbTglBeli->setFocus();
    answerNo(); // the purchase shown again asks for a new approval
    click(u"btnSimpan"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(NoSJ, ' ', IFNULL(Keterangan, '')) ORDER BY NoSJ) FROM tr_beli_m"_s),
              u"SJA Diubah,SJB "_s);
}

} // namespace
