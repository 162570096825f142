// The purchase return and the supplier payment driven headless by their keys
// and buttons against the real server: a purchase bought in boxes returned in
// part, the return deleted line by line and whole with stock and payable
// back; the over-return refusal with the header's discount typed on the
// form; a supplier payment with the form's floor check, the warehouse
// refusal and its delete.

#include "purchasing/ListPembelian.h"
#include "purchasing/TransBayarBeliNew.h"
#include "purchasing/TransBeli.h"
#include "purchasing/TransPurchaseOrder.h"
#include "purchasing/TransReturBeli.h"

#include "app/DocumentScript.h"
#include "app/MainFields.h"
#include "masterdata/ListSupplier.h"
#include "platform/db/Connection.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"

#include "support/GridLimits.h"
#include "support/MasterFormTest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace purchasing;

namespace {

class SupplierFormsTest : public testsupport::MasterFormTest {
protected:
    SupplierFormsTest() : MasterFormTest(u"supforms"_s) {}

    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tr_retbeli_d; DELETE FROM tr_retbeli_m; DELETE FROM tr_scrbayarbeli; DELETE FROM tr_bayarbeli_d;"
            u"DELETE FROM tr_bayarbeli_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
            u"DELETE FROM tr_beli_d; DELETE FROM tr_beli_m; DELETE FROM tr_kartustock_new; DELETE FROM tm_stockbrg;"
            u"DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'Trans Retur Beli', 'Trans Beli',"
            u" 'Trans Bayar Beli', 'Kode Bayar Beli', 'Default List Filter');"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, Visible) VALUES ('AutoJurnal','Aktif','N','Y'),"
            u" ('Trans Retur Beli','1','RB','Y'), ('Trans Beli','1','BT','Y'), ('Trans Bayar Beli','1','YB','Y'),"
            u" ('Kode Bayar Beli','1','TUNAI','Y'), ('Default List Filter','ListBeli','Semua','Y');"
            u"DELETE FROM tm_supplier; INSERT INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota, Aktif) VALUES"
            u" ('S1','PT SUMBER','Jl. Melati','Solo','Y');"
            u"DELETE FROM tm_barang; INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, HargaAvg) VALUES"
            u" ('BRG1','Semen','SAK','DUS',12,100), ('BRG2','Paku','KG','',0,200);"
            // 12 boxes of 12 at 100 a piece less 10 % = 12 960, and 5 x 200 = 1 000: 13 960. A second
            // purchase of the supplier lies in another warehouse.
            u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, Keterangan, DiscRp, Tambahan, PPN, PPNRps,"
            u" Nilai, Sisa, Valas, ExRate) VALUES ('BT','B0001','2025-03-01','S1','kirim',0,0,0,0,13960,13960,'IDR',1),"
            u" ('BT','B0002','2025-03-02','S1','',0,0,0,0,400,400,'IDR',1);"
            u"INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc,"
            u" KodeGd) VALUES ('BT','B0001',1,'BRG1','Semen',12,'DUS',12,100,10,'GD1'),"
            u" ('BT','B0001',2,'BRG2','Paku',5,'KG',1,200,0,'GD1'), ('BT','B0002',1,'BRG2','Paku',2,'KG',1,200,0,'GD2');"
            u"CALL StockAfter('Pembelian','B0001'); CALL StockAfter('Pembelian','B0002');"
            u"CALL HutangAfter('Pembelian','B0001')"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2025, 3, 14);
        fields().StatusForm = u"Buat"_s;
        fields().KodeGD = u"GD1"_s;
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
        app::ScriptEnvironment::setCurrentSource([] {
            app::ScriptEnvironment e;
            e.UserId = u"ADMIN"_s;
            return e;
        });
    }

    void TearDown() override
    {
        app::ScriptEnvironment::setCurrentSource({});
        MasterFormTest::TearDown();
    }

    static bool setCell(ui::DbGrid *grid, int row, int column, const QVariant &v)
    {
        ui::DatasetModel *model = grid->model();
        return model->setData(model->index(row, column), v);
    }

    // Stock of both items in GD1, the purchase's open amount, the supplier's payable.
    QString state()
    {
        return value(u"SELECT CONCAT_WS(' ', (SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG1' AND KodeGd='GD1'),"
                     u" (SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG2' AND KodeGd='GD1'),"
                     u" (SELECT ROUND(Sisa,2) FROM tr_beli_m WHERE NoBeli='B0001'),"
                     u" (SELECT ROUND(Hutang,2) FROM tm_supplier WHERE KodeSupp='S1'))"_s);
    }
};

// Every text cell typed into in the purchase documents' grids takes no more
// than its column holds.
TEST_F(SupplierFormsTest, TheGridsTextCellsHoldWhatTheirColumnsHold)
{
    const auto check = [this](ui::MdiForm &form, const QString &table, const QStringList &fields) {
        testsupport::expectGridLimitedTo(*branch, *form.findChild<ui::DbGrid *>(u"GridDetil"_s), table, fields);
        form.close();
        settle();
    };
    check(open<TFTransBeli>(), u"tr_beli_d"_s, {u"KodeBrg"_s});
    check(open<TFTransPurchaseOrder>(), u"tr_pobeli_d"_s, {u"KodeBrg"_s});
    check(open<TFTransBayarBeliNew>(), u"tr_bayarbeli_d"_s, {u"NoBG"_s});
}

// A return names its purchase by the purchase's own code, not by the
// code the form shows for new purchases.
TEST_F(SupplierFormsTest, AReturnCarriesItsPurchasesOwnCode)
{
    branch->exec(u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, DiscRp, Tambahan, PPN, PPNRps, Nilai, Sisa,"
                 " Valas, ExRate) VALUES ('BK','B0003','2025-03-03','S1',0,0,0,0,1000,1000,'IDR',1);"
                 "INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc,"
                 " KodeGd) VALUES ('BK','B0003',1,'BRG2','Paku',5,'KG',1,200,0,'GD1');"
                 "CALL StockAfter('Pembelian','B0003'); CALL HutangAfter('Pembelian','B0003')"_s);
    auto &f = open<TFTransReturBeli>();
    answerDialog([](QDialog &d) {
        auto &list = dynamic_cast<TFlistPembelian &>(d);
        EXPECT_TRUE(list.shownRows().locate(u"NoBeli"_s, u"B0003"_s));
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    ASSERT_EQ(f.dbNoJual->text(), u"B0003"_s);
    EXPECT_TRUE(setCell(f.GridDetil, 0, 4, u"1"_s));
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT CONCAT(TransBeli, ' ', NoBeli, ' ', ROUND(Nilai)) FROM tr_retbeli_m"_s), u"BK B0003 200"_s);
}

// F9 while a cell is still being typed into: the line is kept with what was
// typed when it has a quantity and a total, its typing dropped when its total
// comes to nothing, and a refused quantity stops the save.
TEST_F(SupplierFormsTest, TheLineBeingTypedIsKeptOnlyWithATotal)
{
    struct Case {
        int column; // 4 Jml Retur, 6 HARGA
        QString typed;
        QString stored; // the returned boxes and kilos, "<null>" for nothing saved
        QString message;
    };
    const Case cases[] = {
        {4, u"2"_s, u"2 5"_s, {}},
        {6, u"0"_s, u"12 5"_s, {}},
        {4, u"0"_s, u"<null>"_s, u"Jumlah Retur harus lebih besar dari 0, Kode Barang : BRG1 ..!"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " in column " + std::to_string(c.column));
        auto &f = open<TFTransReturBeli>();
        answerDialog([](QDialog &d) {
            dynamic_cast<TFlistPembelian &>(d).GridlistDblClick();
            return int(QDialog::Accepted);
        });
        press(Qt::Key_F2);
        ASSERT_EQ(f.QDetail.recordCount(), 2);
        QTableView *view = f.GridDetil->view();
        const QModelIndex cell = f.GridDetil->model()->index(0, c.column);
        view->setFocus();
        view->setCurrentIndex(cell);
        view->edit(cell);
        settle();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        press(Qt::Key_F9);
        settle();
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ROUND(Jml) ORDER BY ItemBeli SEPARATOR ' ') FROM tr_retbeli_d"_s), c.stored);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messageTexts().last(), c.message);
        }
        f.close();
        settle();
        branch->exec(u"DELETE FROM tr_retbeli_d; DELETE FROM tr_retbeli_m; UPDATE tr_beli_d SET Diretur=0;"
                     u"UPDATE tr_beli_m SET Sisa=Nilai"_s);
    }
}

TEST_F(SupplierFormsTest, ABoxPurchaseIsPartlyReturnedAndTheReturnDeletedLineByLine)
{
    const QString before = u"144 5 13960.00 14360.00"_s;
    ASSERT_EQ(state(), before);
    auto &f = open<TFTransReturBeli>();
    answerDialog([](QDialog &d) {
        auto &list = dynamic_cast<TFlistPembelian &>(d);
        EXPECT_TRUE(list.HanyaSisa);
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    ASSERT_EQ(f.dbNoJual->text(), u"B0001"_s);
    ASSERT_EQ(f.QDetail.recordCount(), 2);
    EXPECT_EQ(f.dbKodeCust->text(), u"S1"_s);
    // 2 boxes of the 12 and 1 KG of the 5: 2 x 12 x 100 less 10 % + 200, as the save stores it.
    EXPECT_TRUE(setCell(f.GridDetil, 0, 4, u"2"_s));
    EXPECT_TRUE(setCell(f.GridDetil, 1, 4, u"1"_s));
    EXPECT_EQ(f.QMaster.field(u"Nilai"_s).asCurrency().toSql(), u"2360"_s);
    // More than is left on a line is refused.
    EXPECT_FALSE(setCell(f.GridDetil, 0, 4, u"13"_s));
    EXPECT_EQ(messageTexts().last(), u"Jumlah Retur tidak boleh lebih besar dari sisa retur"_s);
    press(Qt::Key_F9);
    const QString number = value(u"SELECT NoRetB FROM tr_retbeli_m"_s);
    EXPECT_EQ(messageTexts().last(), u"Proses simpan retur pembelian no RB-"_s + number + u" berhasil!"_s);
    EXPECT_EQ(state(), u"120 4 11600.00 12000.00"_s);
    EXPECT_EQ(value(u"SELECT ROUND(Diretur) FROM tr_beli_d WHERE NoBeli='B0001' AND ItemBeli=1"_s), u"2"_s);
    EXPECT_TRUE(f.QDetail.isEmpty());

    // What is left of the boxes is offered next time.
    f.dbNoJual->setText(u"B0001"_s);
    f.LoadInvoiceLines();
    ASSERT_EQ(f.QDetail.recordCount(), 2);
    EXPECT_EQ(f.QDetail.field(u"SisaRetur"_s).asFloat(), 10.0);
    f.close();
    settle();

    fields().StatusForm = u"Edit"_s;
    auto &e = open<TFTransReturBeli>();
    e.openReturn(number);
    ASSERT_EQ(e.QDetail.recordCount(), 2);
    e.QDetail.first();
    answerYes(); // "Yakin Hapus Input Detil Retur Pembelian, No : 1 ..?"
    click(u"btnHapus"_s);
    EXPECT_EQ(state(), u"144 4 13760.00 14160.00"_s);
    ASSERT_EQ(e.QDetail.recordCount(), 1);
    answerYes(); // "Yakin Hapus Transaksi Retur Pembelian No Retur : ..?"
    click(u"btnHapus"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_retbeli_m"_s), u"0"_s);
    EXPECT_EQ(state(), before);
}

TEST_F(SupplierFormsTest, AReturnAboveTheOpenPayableIsRefusedWithTheTypedDiscount)
{
    // The purchase is worth 1 000 and 900 of it is paid; 1 KG is worth 200.
    branch->exec(u"UPDATE tr_beli_m SET Nilai=1000 WHERE NoBeli='B0001';"
                 u"INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp) VALUES ('P1','2025-03-02','S1');"
                 u"INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai)"
                 u" VALUES ('P1',1,'BT','B0001',900)"_s);
    struct Case {
        QString discRp;
        QString message;
        QString sisa;
    } cases[] = {
        {u"50"_s, u"Jumlah retur melebihi sisa utang"_s, u"13960"_s}, // 150 of 100 open: refused
        {u"100"_s, {}, u"0"_s},                                           // 100: nothing left open
    };
    auto &f = open<TFTransReturBeli>();
    f.dbNoJual->setText(u"B0001"_s);
    f.LoadInvoiceLines();
    ASSERT_EQ(f.QDetail.recordCount(), 2);
    f.QDetail.first();
    f.QDetail.remove();
    EXPECT_TRUE(setCell(f.GridDetil, 0, 4, u"1"_s));
    for (const Case &k : cases) {
        SCOPED_TRACE(k.discRp.toStdString());
        clearMessages();
        type(u"dbDiscRp"_s, k.discRp);
        focus(u"dbKeterangan"_s);
        EXPECT_EQ(f.QMaster.field(u"Nilai"_s).asCurrency(), db::Currency::fromInteger(200) - *db::Currency::parse(k.discRp));
        press(Qt::Key_F9);
        if (!k.message.isEmpty()) {
            EXPECT_EQ(messageTexts().last(), k.message);
        }
        EXPECT_EQ(value(u"SELECT ROUND(Sisa,2) FROM tr_beli_m WHERE NoBeli='B0001'"_s), k.sisa);
    }
}

TEST_F(SupplierFormsTest, ASupplierPaymentNeedsEqualFloorsAndThisWarehousesPurchases)
{
    auto &f = open<TFTransBayarBeliNew>();
    f.cbBayarOtomatis->setChecked(false);
    answerDialog([](QDialog &d) {
        auto &list = dynamic_cast<masterdata::TFlistSupplier &>(d);
        EXPECT_TRUE(list.AktifSaja);
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    EXPECT_EQ(f.dbNamaCust->text(), u"PT SUMBER"_s);
    answerDialog([](QDialog &d) {
        EXPECT_TRUE(dynamic_cast<TFlistPembelian &>(d).KondisiTambahan.contains(u"kodesupp='S1'"_s));
        return int(QDialog::Rejected);
    });
    press(Qt::Key_F3);
    EXPECT_TRUE(f.QScr.isEmpty());

    // A purchase of another warehouse than this PC's is dropped.
    f.takeInvoice(u"B0002"_s, u"BT"_s, db::Currency::fromInteger(400));
    EXPECT_EQ(messageTexts().last(), u"Error, gudang tidak sama!"_s);
    EXPECT_TRUE(f.QScr.isEmpty());

    struct Case {
        QString allocated, paid;
        bool saved;
    } cases[] = {
        {u"100,60"_s, u"100,10"_s, true},
        {u"100"_s, u"99,99"_s, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.allocated.toStdString());
        clearMessages();
        // After a save the supplier and its purchase stay on the form at zero.
        if (f.QScr.isEmpty()) {
            type(u"dbKodeSupp"_s, u"s1"_s);
            focus(u"dbKeterangan"_s);
            f.takeInvoice(u"B0001"_s, u"BT"_s, db::Currency::fromInteger(13960));
        }
        ASSERT_EQ(f.QScr.recordCount(), 1);
        EXPECT_TRUE(setCell(f.GridScrBayarJual, 0, 3, k.allocated));
        press(Qt::Key_F4);     // the payment codes dropped down on a first means line
        press(Qt::Key_Return); // the first code taken
        press(Qt::Key_Return);
        EXPECT_TRUE(setCell(f.GridDetil, 0, 2, k.paid));
        if (k.saved)
            answerYes(); // "Simpan Data Baru No :  ..?"
        press(Qt::Key_F9);
        EXPECT_EQ(messageTexts().first(), k.saved ? u"Simpan Data Baru No :  ..?"_s
                                                  : u"Jumlah Nota Pembelian Dengan Pembayaran Harus Sama ..!"_s);
        if (k.saved) {
            // The saved payment is announced and the form is ready for the
            // next one: no error, the number and the totals emptied, the
            // date focused.
            const QString number = value(u"SELECT NoBayarB FROM tr_bayarbeli_m"_s);
            EXPECT_EQ(messageTexts(), (QStringList{u"Simpan Data Baru No :  ..?"_s,
                                                   u"Simpan Data Baru No : "_s + number + u", Berhasil .."_s}));
            EXPECT_TRUE(f.QMaster.field(u"NoBayarB"_s).isNull());
            EXPECT_EQ(f.totals().TotalScr.toSql(), u"0"_s);
            EXPECT_EQ(focusedName(), u"dbTglBayarB"_s);
        }
        // The refused one adds nothing to the one saved.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_bayarbeli_m"_s), u"1"_s);
    }
    EXPECT_EQ(state(), u"144 5 13859.40 14259.40"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ROUND(Nilai,2)) FROM tr_scrbayarbeli"_s), u"100.60"_s);
    f.close();
    settle();

    fields().StatusForm = u"Edit"_s;
    auto &e = open<TFTransBayarBeliNew>();
    const QString number = value(u"SELECT NoBayarB FROM tr_bayarbeli_m"_s);
    answerYes(); // "Edit No Pembayaran ..?"
    e.openPayment(number);
    ASSERT_EQ(e.QScr.recordCount(), 1);
    answerYes(); // "Yakin Hapus Semua Pembayaran Pembelian ..?"
    click(u"btnHapusAll"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_bayarbeli_m"_s), u"0"_s);
    EXPECT_EQ(state(), u"144 5 13960.00 14360.00"_s);
}

} // namespace
