// The retail return form driven by its keys: a sale chosen in the sale list
// brings its lines with what is left to return, a line raised above that
// leaves the grid, the save from the form moves the stock back; a stored
// return opens in mode "Edit" and its lines are deleted one by one.

#include "pos/TransReturJualR.h"
#include "pos/ListJualRetail.h"
#include "pos/ListReturJualR.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"

#include "support/FaultProxy.h"
#include "support/MasterFormTest.h"
#include "support/RetailDocuments.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pos;

namespace {

class TransReturJualRTest : public testsupport::MasterFormTest {
protected:
    TransReturJualRTest() : MasterFormTest(u"posreturform"_s) {}

    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tr_retjualr_m; DELETE FROM tr_retjualr_d; DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m;"
            u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting; DELETE FROM tb_saldoawal;"
            u"DELETE FROM tm_stockbrg; DELETE FROM tm_barang;"
            u"DELETE FROM tm_setupall WHERE Groups IN ('Trans Jual Retail', 'Trans Retur Jual R', 'Default List Filter');"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Jual Retail', '01', 'JR'),"
            u" ('Trans Retur Jual R', '01', 'RR'), ('Default List Filter', 'ListJualRetail', 'Semua'),"
            u" ('Default List Filter', 'ListReturJual', 'Semua');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, DefaultGdJual, HargaAvg) VALUES"
            u" ('BRG0001', 'Sabun', 'PCS', 'GD1', 999), ('BRG0002', 'Sikat', 'PCS', 'GD1', 3000);"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('BRG0001', 'Sabun', 'GD1', 'PCS', 1, 30, 700), ('BRG0002', 'Sikat', 'GD1', 'PCS', 1, 10, 3000);"
            u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, NamaCust, Alamat, Kota, DiscRp, Tambahan, Nilai,"
            u" kasir) VALUES ('JR', 'S0000001', '2025-03-10', 'Budi', 'Jl. Mawar', 'Bandung', 2200, 1100, 20900, 'K1');"
            u"INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga, Disc, Jml, Satuan,"
            u" Konv, HargaAvg, total) VALUES"
            u" ('JR', 'S0000001', 1, 'BRG0001', 'GD1', 'Sabun', 1200, 0, 10, 'PCS', 1, 700, 12000),"
            u" ('JR', 'S0000001', 2, 'BRG0002', 'GD1', 'Sikat', 5000, 0, 2, 'PCS', 1, 3000, 10000);"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2025, 3, 14);
        fields().StatusForm = u"Buat"_s;
        fields().autojurnal = u"N"_s;
        dm().UserId = u"ADMIN"_s;
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    void setQuantity(TFTransReturJualR &f, int row, double jml)
    {
        ui::DatasetModel *model = f.GridDetil->model();
        EXPECT_TRUE(model->setData(model->index(row, 5), jml));
    }

    // The form in mode "Buat" with the sale chosen in the list (F2).
    TFTransReturJualR &openWithTheSale()
    {
        auto &f = open<TFTransReturJualR>();
        answerDialog([](QDialog &d) {
            dynamic_cast<TFlistJualRetail &>(d).GridlistDblClick();
            return int(QDialog::Accepted);
        });
        press(Qt::Key_F2);
        return f;
    }

    QString state()
    {
        return value(u"SELECT CONCAT_WS(' ', (SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG0001'),"
                     u" (SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG0002'),"
                     u" (SELECT GROUP_CONCAT(ROUND(IFNULL(Diretur,0)) ORDER BY ItemJual SEPARATOR ' ') FROM tr_jualr_d))"_s);
    }
};

TEST_F(TransReturJualRTest, ASaleChosenInTheListIsReturnedInPartWithItsShareOfTheDiscount)
{
    auto &f = open<TFTransReturJualR>();
    EXPECT_FALSE(f.dbNoRetJ->isVisible());
    EXPECT_EQ(f.lblTransJual->text(), u"JR"_s);
    EXPECT_EQ(f.lblTransRetJ->text(), u"RR"_s);

    answerDialog([](QDialog &d) {
        auto &list = dynamic_cast<TFlistJualRetail &>(d);
        EXPECT_TRUE(list.ModeRetur);
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    EXPECT_EQ(f.dbNoJualR->text(), u"S0000001"_s);
    EXPECT_EQ(f.lNama->text(), u"Budi"_s);
    ASSERT_EQ(f.dmdDetil.recordCount(), 2);
    EXPECT_EQ(f.dbNilai->text(), u"20.900"_s);

    // More than was sold leaves the grid; less stays, and the discount and
    // surcharge follow the share: 6 000 of 22 000.
    setQuantity(f, 1, 3);
    EXPECT_EQ(f.dmdDetil.recordCount(), 1);
    setQuantity(f, 0, 5);
    EXPECT_EQ(f.dbSubTotal->text(), u"6.000"_s);
    EXPECT_EQ(f.dbDiscRp->text(), u"600"_s);
    EXPECT_EQ(f.dbNilai->text(), u"5.700"_s);

    answerYes(); // "Simpan Data Baru ..?"
    press(Qt::Key_F9);
    const QString number = value(u"SELECT NoRetJ FROM tr_retjualr_m"_s);
    EXPECT_EQ(messageTexts(), (QStringList{u"Simpan Data Baru ..?"_s, u"Simpan Data Baru No : RR "_s + number + u", Berhasil .."_s}));
    EXPECT_EQ(state(), u"25 8 5 0"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', TransJual, NoJual, NamaCust, ROUND(DiscRp), ROUND(Tambahan), ROUND(Nilai))"
                    u" FROM tr_retjualr_m"_s),
              u"JR|S0000001|Budi|600|300|5700"_s);
    EXPECT_TRUE(f.dmdDetil.isEmpty());
}

// The answer to a new return's COMMIT is lost with the server out of reach:
// the outcome is unknown and the lines stay. F9 again, with the link back,
// finds the return stored and says so; its stock moved once.
TEST_F(TransReturJualRTest, F9AgainAfterALostCommitTellsTheReturnStoredBefore)
{
    testsupport::LostCommit link(dm().dbMydac);
    auto &f = open<TFTransReturJualR>();
    answerDialog([](QDialog &d) {
        dynamic_cast<TFlistJualRetail &>(d).GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    ASSERT_EQ(f.dmdDetil.recordCount(), 2);
    setQuantity(f, 1, 1);
    setQuantity(f, 0, 5);
    answerYes(); // "Simpan Data Baru ..?"
    QString number;
    const QStringList told = f9AgainAfterALostCommit(link, [&] {
        number = value(u"SELECT GROUP_CONCAT(NoRetJ) FROM tr_retjualr_m"_s);
        ASSERT_FALSE(number.isEmpty());
        EXPECT_FALSE(f.dmdDetil.isEmpty());
    });
    EXPECT_EQ(told, QStringList{testsupport::storedBeforeMessage(u"No Retur Penjualan : RR-"_s + number)});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_retjualr_m"_s), u"1"_s);
    EXPECT_EQ(state(), u"25 9 5 1"_s);
    EXPECT_TRUE(f.dmdDetil.isEmpty());
}

TEST_F(TransReturJualRTest, AStoredReturnOpensFromItsListAndIsDeletedLineByLine)
{
    testsupport::savedRetailReturn(dm().dbMydac, {.number = u"R0000001"_s, .date = QDate(2025, 3, 12),
                                                  .noJual = u"S0000001"_s, .lines = {{1, 2}, {2, 1}}});
    EXPECT_EQ(state(), u"22 9 2 1"_s);
    fields().StatusForm = u"Edit"_s;
    auto &f = open<TFTransReturJualR>();
    EXPECT_TRUE(f.dbNoRetJ->isVisible());
    EXPECT_FALSE(f.dbNoJualR->isEnabled());
    EXPECT_EQ(f.windowTitle(), u"Edit Transaksi Retur Penjualan Retail"_s);

    answerDialog([](QDialog &d) {
        dynamic_cast<TFListReturJualR &>(d).GridlistDblClick();
        return int(QDialog::Accepted);
    });
    answerYes(); // "Edit No Retur Penjualan RR R0000001..?"
    press(Qt::Key_F1);
    EXPECT_EQ(f.dbNoRetJ->text(), u"R0000001"_s);
    ASSERT_EQ(f.dmdDetil.recordCount(), 2);
    // The reopened line costs the sale line's 700, not the item's 999.
    EXPECT_EQ(f.dmdMaster.field(u"GtAvg"_s).asCurrency().toSql(), u"4400"_s);

    f.dmdDetil.moveTo(1);
    answerYes(); // "Yakin Hapus Detil Retur Penjualan ..., No Item Retur : '2'..?"
    f.Hapus();
    EXPECT_EQ(state(), u"22 8 2 0"_s);
    EXPECT_EQ(f.dmdDetil.recordCount(), 1);
    EXPECT_EQ(value(u"SELECT ROUND(Nilai) FROM tr_retjualr_m"_s), u"2280"_s); // 2 400 less 120 plus 60
    answerYes();
    f.Hapus();
    answerYes(); // "Yakin Hapus Transaksi Retur Penjualan ..."
    f.Hapus();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_retjualr_m"_s), u"0"_s);
    EXPECT_EQ(state(), u"20 8 0 0"_s);
    EXPECT_TRUE(f.dmdDetil.isEmpty());
}

TEST_F(TransReturJualRTest, TheJournalSwitchIsOffUnlessExactlyYAndTheNoteHoldsWhatItsColumnHolds)
{
    // No "AutoJurnal" accounts are set: a return that writes its journal is
    // refused; "y" is off and saves without one.
    fields().autojurnal = u"y"_s;
    auto &f = openWithTheSale();
    ASSERT_EQ(f.dmdDetil.recordCount(), 2);
    setQuantity(f, 1, 1);
    setQuantity(f, 0, 1);

    // The note takes its column's 200 characters; a longer paste is refused.
    type(u"dbKeterangan"_s, QString(200, u'k'));
    QGuiApplication::clipboard()->setText(QString(5000, u'x'));
    f.dbKeterangan->selectAll();
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.dbKeterangan->text(), QString(200, u'k'));
    EXPECT_EQ(messageTexts(), QStringList{u"Keterangan Terlalu Panjang, Maksimal 200 Karakter ..!"_s});
    clearMessages();

    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts().filter(u"..!"_s).join(u" / "_s), QString());
    EXPECT_EQ(value(u"SELECT CONCAT(COUNT(*), '|', IFNULL(MAX(LENGTH(Keterangan)), 0)) FROM tr_retjualr_m"_s), u"1|200"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m"_s), u"0"_s);
}

// A code typed into a line's item cell brings that item with its base unit
// and sales warehouse; an unknown code is refused and the line keeps its
// item. The discount and VAT boxes are not edited, but they take the focus
// and their keys keep the VAT amount and the value in line with them.
TEST_F(TransReturJualRTest, ACodeTypedIntoTheItemCellIsLookedUpAndTheReadOnlyBoxesTakeTheirKeys)
{
    branch->exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, DefaultGdJual, HargaAvg) VALUES"
                 u" ('BRG0003', 'Sampo', 'BTL', 'GD2', 4000);"
                 u"UPDATE tr_jualr_m SET PPN = 10;"
                 u"UPDATE tr_jualr_d SET Satuan = 'LSN', Konv = 12 WHERE ItemJual = 1"_s);
    auto &f = openWithTheSale();
    ASSERT_EQ(f.dmdDetil.recordCount(), 2);

    ui::DatasetModel *model = f.GridDetil->model();
    const auto line = [&](int row) {
        QStringList cells;
        for (int column : {3, 4, 6, 10})
            cells << model->data(model->index(row, column)).toString();
        return cells.join(u'|') + u" x"_s + QString::number(f.dmdDetil.cell(row, f.dmdDetil.fieldIndex(u"Konv"_s)).toDouble());
    };
    EXPECT_EQ(line(0), u"BRG0001|Sabun|LSN|GD1 x12"_s);
    EXPECT_TRUE(model->setData(model->index(0, 3), u"brg0003"_s));
    EXPECT_EQ(line(0), u"BRG0003|Sampo|BTL|GD2 x1"_s);
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u" / "_s).toStdString();
    EXPECT_FALSE(model->setData(model->index(0, 3), u"XYZ"_s));
    EXPECT_EQ(line(0), u"BRG0003|Sampo|BTL|GD2 x1"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Barang XYZ, Tidak Ada di Master Barang ..!"_s});

    // Subtotal 22 000, discount 2 200, surcharge 1 100, VAT 10 %: 2 200.
    const auto totals = [&] { return f.dbPPNRps->text() + u'|' + f.dbNilai->text(); };
    EXPECT_EQ(f.dbDiscRp->text() + u'|' + f.dbPPN->text() + u'|' + totals(), u"2.200|10,00|2.200|23.100"_s);
    struct Box {
        QLineEdit *box;
        QString shown;
    };
    for (const Box &b : {Box{f.dbDiscRp, u"2.200"_s}, Box{f.dbPPN, u"10,00"_s}}) {
        SCOPED_TRACE(b.box->objectName().toStdString());
        b.box->setFocus();
        EXPECT_TRUE(b.box->hasFocus());
        type(b.box->objectName(), u"9"_s);
        EXPECT_EQ(totals(), u"2.200|23.100"_s);
        press(Qt::Key_Return);
        EXPECT_FALSE(b.box->hasFocus());
        EXPECT_EQ(b.box->text(), b.shown);
    }
    EXPECT_FALSE(f.dbTambahan->isVisible());
}

} // namespace
