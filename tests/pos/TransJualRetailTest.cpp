// The cash-desk form driven by its keys: item entry and running totals, the
// save from the form, a stored sale opened in mode "Edit", the warnings
// shown after the commit and a database error in the error box.

#include "pos/TransJualRetail.h"
#include "pos/BayarJualRetail.h"
#include "pos/RetailSwalayanTmp.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DatasetModel.h"

#include "support/MasterFormTest.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pos;

namespace {

class TransJualRetailTest : public testsupport::MasterFormTest {
protected:
    TransJualRetailTest() : MasterFormTest(u"posform"_s) {}

    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m;"
            u"DELETE FROM tr_savetmp; DELETE FROM tm_posting; DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg; DELETE FROM tm_barang;"
            u"DELETE FROM tm_setupall WHERE Groups IN ('Trans Jual Retail', 'AutoJurnal', 'Set Harga Penjualan',"
            u" 'Penjualan Retail', 'Set Cetak Invoice');"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Jual Retail', '01', 'JR'),"
            u" ('Set Cetak Invoice', 'NamaCustLunas', 'UMUM');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, KodeBrg1, DefaultGdJual, HargaRetail,"
            u" HargaGrosir, HargaSet1, HargaAvg, HargaAvg1, StockMin, JenisBrg) VALUES"
            u" ('BRG0001', 'Sabun', 'PCS', 'LSN', 12, '8990000000011', 'GD1', 1200, 1000, 13000, 700, 8400, 30, 'Barang'),"
            u" ('BRG0002', 'Sikat', 'PCS', '', 0, NULL, 'GD1', 5000, 4500, 0, 3000, 0, 0, 'Barang');"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('BRG0001', 'Sabun', 'GD1', 'PCS', 1, 30, 700), ('BRG0002', 'Sikat', 'GD1', 'PCS', 1, 10, 3000);"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2025, 3, 14);
        fields().StatusForm = u"Buat"_s;
        fields().autojurnal = u"N"_s;
        fields().PeringatanStock = u"Y"_s;
        fields().ModeBarcode = u"Y"_s;
        dm().UserId = u"KASIR1"_s;
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    TFTransJualRetail &open() { return MasterFormTest::open<TFTransJualRetail>(); }

    void setCell(TFTransJualRetail &f, int row, int column, const QVariant &v)
    {
        ui::DatasetModel *model = f.GridDetil->model();
        EXPECT_TRUE(model->setData(model->index(row, column), v)) << "column " << column;
    }
    // Types an item code into the item cell of a new line.
    void addLine(TFTransJualRetail &f, const QString &code)
    {
        f.TambahBaris();
        setCell(f, f.dmdDetil.recNo(), 1, code);
    }
    // What the view does when a cell editor is left.
    static void finishEdit(QTableView *view, QWidget *editor)
    {
        QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        settle();
    }
    // The texts of the boxes of a kind that were shown (questions are recorded too).
    QStringList shown(ui::MessageKind kind)
    {
        QStringList texts;
        for (const auto &m : messages())
            if (m.kind == kind)
                texts << m.text;
        return texts;
    }
    QString problems()
    {
        return (shown(ui::MessageKind::Warning) + shown(ui::MessageKind::Error) + shown(ui::MessageKind::Plain))
            .join(u" / "_s);
    }
    QString line(TFTransJualRetail &f, int row)
    {
        QStringList parts;
        for (const char *name : {"KodeBrg", "Satuan", "Jml", "Harga", "Konv", "HargaAvg", "Total"})
            parts << db::values::toString(f.dmdDetil.cell(row, f.dmdDetil.fieldIndex(QString::fromLatin1(name))));
        return parts.join(u'|');
    }
};

TEST_F(TransJualRetailTest, ItemsByCodeAndBarcodeFillTheLinesAndTheTotal)
{
    TFTransJualRetail &f = open();
    EXPECT_EQ(f.dbTransRetail->text(), u"JR"_s);
    EXPECT_FALSE(f.dbNoJualR->isVisible());
    EXPECT_EQ(f.dbNamaCust->text(), u"UMUM"_s);

    addLine(f, u"brg0001"_s);                // 7 characters: looked up by code
    addLine(f, u"8990000000011"_s);          // a barcode of the second unit
    EXPECT_EQ(line(f, 0), u"BRG0001|PCS|1|1200|1|700|1200"_s);
    EXPECT_EQ(line(f, 1), u"BRG0001|LSN|1|13000|12|8400|13000"_s);
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u" / "_s).toStdString();

    // Too short to be looked up: the line has no unit factor and is not stored.
    f.TambahBaris();
    ui::DatasetModel *model = f.GridDetil->model();
    EXPECT_FALSE(model->setData(model->index(f.dmdDetil.recNo(), 1), u"BRG02"_s));
    EXPECT_EQ(messageTexts(), QStringList{u"Konversi satuan  di Master Barang belum diisi"_s});
    clearMessages();
    // The unit cell offers the item's units; choosing one applies its price, factor and cost.
    QTableView *view = f.GridDetil->view();
    const QModelIndex unitCell = f.GridDetil->model()->index(0, 4);
    view->setCurrentIndex(unitCell);
    view->edit(unitCell);
    auto *units = view->findChild<QComboBox *>(u"choices"_s);
    ASSERT_TRUE(units);
    QStringList offered;
    for (int i = 0; i < units->count(); ++i)
        offered << units->itemText(i);
    EXPECT_EQ(offered, (QStringList{u"PCS"_s, u"LSN"_s}));
    units->setCurrentIndex(1);
    finishEdit(view, units);
    EXPECT_EQ(line(f, 0), u"BRG0001|LSN|1|13000|12|8400|13000"_s);
    view->setCurrentIndex(unitCell);
    view->edit(unitCell);
    units = view->findChild<QComboBox *>(u"choices"_s);
    ASSERT_TRUE(units);
    units->setCurrentIndex(0);
    finishEdit(view, units);
    EXPECT_EQ(line(f, 0), u"BRG0001|PCS|1|1200|1|700|1200"_s);

    addLine(f, u"BRG9999"_s);                // no such item: the line goes
    EXPECT_EQ(f.dmdDetil.recordCount(), 3);
    EXPECT_EQ(f.dbTotal->text(), u"14.200"_s);
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u" / "_s).toStdString();
}

TEST_F(TransJualRetailTest, F9SavesANewSaleShowsTheMinimumWarningAfterTheCommitAndStartsTheNextSale)
{
    TFTransJualRetail &f = open();
    addLine(f, u"BRG0001"_s);                // 30 in stock, minimum 30: one leaves it below
    addLine(f, u"BRG0002"_s);
    QString storedWhileWarned;
    onBoxShown([&] {
        if (messages().isEmpty() || !messages().last().text.contains(u"minimal"_s))
            return;
        storedWhileWarned = value(u"SELECT COUNT(*) FROM tr_jualr_d"_s); // another session sees the commit
    });
    answerYes(); // "Simpan Data Baru ..?"
    answerNo();  // "..., Berhasil .., Cetak..?"
    press(Qt::Key_F9);
    onBoxShown({});
    EXPECT_EQ(problems().toStdString(),
              "Stock Kode Barang : BRG0001, Di Gudang : GD1, sudah atau kurang dari minimal!");
    EXPECT_EQ(storedWhileWarned, u"2"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(TransRetail, '|', ROUND(Nilai), '|', ROUND(BayarTunai), '|', kasir, '|', NamaCust)"
                    u" FROM tr_jualr_m"_s),
              u"JR|6200|6200|KASIR1|UMUM"_s);
    EXPECT_TRUE(f.dmdDetil.isEmpty());
    EXPECT_EQ(f.dbTotal->text(), u"0"_s);
    EXPECT_FALSE(f.btnCetak->isVisible());
    EXPECT_TRUE(f.btnSimpan->isEnabled());
}

TEST_F(TransJualRetailTest, AStoredSaleOpensWithItsCashTenderedAndAnUnknownNumberOpensAnEmptySale)
{
    branch->exec(u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, NamaCust, Nilai, BayarTunai, kasir)"
                 u" VALUES ('JR', '25000001', '2025-03-10', 'Ani', 2400, 5000, 'KASIR0');"
                 u"INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Jml, Konv, Satuan,"
                 u" Harga, HargaAvg, total) VALUES ('JR', '25000001', 1, 'BRG0001', 'GD1', 'Sabun', 2, 1, 'PCS', 1200,"
                 u" 700, 2400)"_s);
    fields().StatusForm = u"Edit"_s;
    fields().PeringatanStock = u"N"_s;
    TFTransJualRetail &f = open();
    EXPECT_TRUE(f.dbNoJualR->isVisible());
    EXPECT_EQ(f.gbTransaksi->title(), u"Edit Penjualan Retail"_s);

    type(u"dbNoJualR"_s, u"25000009"_s);
    press(Qt::Key_Return);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(f.dmdDetil.isEmpty());
    EXPECT_EQ(f.dbTotal->text(), u"0"_s);

    f.dbNoJualR->clear();
    type(u"dbNoJualR"_s, u"25000001"_s);
    answerYes();
    press(Qt::Key_Return);
    EXPECT_EQ(f.dmdDetil.recordCount(), 1);
    EXPECT_EQ(f.dbNamaCust->text(), u"Ani"_s);
    EXPECT_EQ(f.dmdMaster.field(u"BayarTunai"_s).asCurrency().toSql(), u"5000"_s);
    EXPECT_EQ(f.dbTotal->text(), u"2.400"_s);

    answerYes(); // "Simpan Edit Data No : JR 25000001 ..?"
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT CONCAT(ROUND(Nilai), '|', ROUND(BayarTunai), '|', kasir, '|', TglJual) FROM tr_jualr_m"_s),
              u"2400|5000|KASIR0|2025-03-10"_s);
    EXPECT_EQ(problems().toStdString(), "");
}

TEST_F(TransJualRetailTest, ADatabaseErrorDuringTheSaveShowsTheServersMessageAndKeepsTheEntry)
{
    fields().autojurnal = u"Y"_s;
    TFTransJualRetail &f = open();
    addLine(f, u"BRG0002"_s);
    branch->exec(u"RENAME TABLE tjurnal_m TO tjurnal_m_lain"_s);
    answerYes();
    press(Qt::Key_F9);
    branch->exec(u"RENAME TABLE tjurnal_m_lain TO tjurnal_m"_s);
    ASSERT_EQ(shown(ui::MessageKind::Error).size(), 1) << problems().toStdString();
    EXPECT_TRUE(shown(ui::MessageKind::Error).first().contains(u"tjurnal_m"_s)) << problems().toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), u"0"_s);
    EXPECT_EQ(testsupport::scalar(dm().dbMydac, u"SELECT @@autocommit"_s), u"1"_s);
    EXPECT_EQ(f.dmdDetil.recordCount(), 1);
    EXPECT_TRUE(f.btnSimpan->isEnabled());
}

TEST_F(TransJualRetailTest, ACardPaymentIsStoredWithTheSaleAndTheHeldSaleItTookOverGoesWithIt)
{
    TFTransJualRetail &f = open();
    addLine(f, u"BRG0002"_s);
    press(Qt::Key_F11); // parked
    EXPECT_TRUE(f.dmdDetil.isEmpty());
    const QString key = value(u"SELECT MIN(NoJualR) FROM tr_savetmp"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_savetmp"_s), u"1"_s);

    answerDialog([](QDialog &d) {
        static_cast<TFRetailSwalayanTmp &>(d).btnApplyClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F3);
    EXPECT_EQ(f.heldSaleKey(), key);
    ASSERT_EQ(f.dmdDetil.recordCount(), 1);
    EXPECT_EQ(f.dbTotal->text(), u"5.000"_s);

    answerDialog([](QDialog &d) {
        auto &bayar = static_cast<TFBayarJualRetail &>(d);
        bayar.dmdData.field(u"BayarCard"_s).setValue(db::Currency::fromInteger(2000));
        bayar.dmdData.field(u"BankPerkiraan"_s).setValue(u"112"_s);
        bayar.dmdData.field(u"BayarTunai"_s).setValue(db::Currency::fromInteger(5000));
        bayar.btnApplyClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F7);
    EXPECT_EQ(f.FgNilai->title(), u"Kembali"_s);
    EXPECT_EQ(f.dbTotal->text(), u"2.000"_s);
    EXPECT_TRUE(f.btnCetak->isVisible());

    answerYes();
    answerNo();
    press(Qt::Key_F9);
    EXPECT_EQ(problems().toStdString(), "");
    EXPECT_EQ(value(u"SELECT CONCAT(ROUND(Nilai), '|', ROUND(BayarTunai), '|', ROUND(BayarCard), '|', BankPerkiraan)"
                    u" FROM tr_jualr_m"_s),
              u"5000|5000|2000|112"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_savetmp"_s), u"0"_s);
    EXPECT_EQ(f.FgNilai->title(), u"Total"_s);
}

} // namespace
