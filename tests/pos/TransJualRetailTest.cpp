// The cash-desk form driven by its keys: item entry and running totals, the
// save from the form, a stored sale opened in mode "Edit", the warnings
// shown after the commit and a database error in the error box.

#include "pos/TransJualRetail.h"
#include "trade/BayarJualRetail.h"
#include "trade/CreditCard.h"
#include "trade/RetailSwalayanTmp.h"
#include "pos/TransJualRtlSwalayan.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Edits.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/Output.h"

#include "support/FaultProxy.h"
#include "support/Statements.h"
#include "support/Journal.h"
#include "support/MasterFormTest.h"
#include "support/RetailDocuments.h"
#include "support/TestDatabase.h"

#include <QAbstractItemDelegate>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTableView>
#include <QFileInfo>
#include <QTemporaryDir>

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

    // The accounts of the sale journals in the charts of the years, named by the "AutoJurnal" settings.
    void journalAccounts(std::initializer_list<int> years)
    {
        for (int year : years)
            branch->exec(u"DELETE FROM mperkiraan WHERE Tahun=%1;"
                         u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (%1, '111', 'Kas'),"
                         u" (%1, '114', 'Persediaan'), (%1, '411', 'Penjualan'), (%1, '412', 'Diskon'), (%1, '511', 'Hpp')"_s
                             .arg(year));
        branch->exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'Hpp', '511'),"
                     u" ('AutoJurnal', 'Kas', '111'), ('AutoJurnal', 'PendapatanDiskon', '412'),"
                     u" ('AutoJurnal', 'PersediaanBarang', '114'), ('AutoJurnal', 'PendapatanPenjualan', '411')"_s);
    }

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
    QStringList shown(ui::MessageKind kind) { return messageTexts(kind); }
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

    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u" / "_s).toStdString();

    // No such item: the code is refused with a message and the cell is edited
    // again with it, for the cashier to correct.
    const QModelIndex codeCell = f.GridDetil->model()->index(2, 1);
    view->setCurrentIndex(codeCell);
    view->edit(codeCell);
    auto *code = qobject_cast<QLineEdit *>(view->indexWidget(codeCell));
    ASSERT_TRUE(code);
    code->setText(u"BRG9999"_s);
    finishEdit(view, code);
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Barang BRG9999, Tidak Ada di Master Barang ..!"_s});
    code = qobject_cast<QLineEdit *>(view->indexWidget(codeCell));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->text(), u"BRG9999"_s);
    EXPECT_EQ(f.dmdDetil.recordCount(), 3);
    EXPECT_TRUE(f.dmdDetil.cell(2, f.dmdDetil.fieldIndex(u"KodeBrg"_s)).toString().isEmpty());
    EXPECT_EQ(f.dbTotal->text(), u"14.200"_s);
}

// The keys of the lines grid: Insert starts a line; Down on the last line
// starts the next once that line has its item, and elsewhere moves down.
TEST_F(TransJualRetailTest, InsertAndDownStartTheLinesInTheGrid)
{
    TFTransJualRetail &f = open();
    focus(u"GridDetil"_s);
    press(Qt::Key_Insert);
    ASSERT_EQ(f.dmdDetil.recordCount(), 1);
    press(Qt::Key_Down); // the line has no item yet
    EXPECT_EQ(f.dmdDetil.recordCount(), 1);
    setCell(f, 0, 1, u"brg0001"_s);
    press(Qt::Key_Down);
    EXPECT_EQ(f.dmdDetil.recordCount(), 2);
    EXPECT_EQ(f.dmdDetil.recNo(), 1);
    clickCell(f.GridDetil, 0, u"KodeBrg"_s);
    press(Qt::Key_Down);
    EXPECT_EQ(f.dmdDetil.recordCount(), 2);
    EXPECT_EQ(f.dmdDetil.recNo(), 1);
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
    // The next sale's entries, shown once the sale is stored.
    EXPECT_EQ(f.dbTotal->text(), u"0"_s);
    EXPECT_EQ(f.dbNamaCust->text(), QString());
    EXPECT_FALSE(f.btnCetak->isVisible());
    EXPECT_TRUE(f.btnSimpan->isEnabled());
}

// The answer to the sale's COMMIT is lost and the server is out of reach to
// be asked: the cashier is told the outcome is unknown and the sale stays on
// the screen. F9 again, once the link is back, finds the sale the COMMIT
// stored and says so, or stores the one it did not under the same number:
// one sale either way.
TEST_F(TransJualRetailTest, F9AgainAfterALostCommitStoresTheSaleOnce)
{
    // The cash desk reaches its server over the branch's network.
    testsupport::LostCommit link(dm().dbMydac);
    TFTransJualRetail &f = open();
    for (const bool storedFirst : {true, false}) {
        SCOPED_TRACE(storedFirst ? "stored before the link went" : "not stored before the link went");
        layOutBranch();
        clearMessages();
        QString drawn;
        link.atNextCommit(storedFirst, [&] {
            drawn = testsupport::scalar(dm().dbMydac, u"SELECT MAX(NoJualR) FROM tr_jualr_m"_s);
        });
        addLine(f, u"BRG0002"_s);
        answerYes(); // "Simpan Data Baru ..?"
        press(Qt::Key_F9);
        ASSERT_EQ(shown(ui::MessageKind::Error).size(), 1) << problems().toStdString();
        EXPECT_TRUE(shown(ui::MessageKind::Error).first().contains(u"belum dapat dipastikan"_s))
            << problems().toStdString();
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), storedFirst ? u"1"_s : u"0"_s);
        EXPECT_EQ(f.dmdDetil.recordCount(), 1);

        link.pass();
        clearMessages();
        if (!storedFirst)
            answerYes(); // "Simpan Data Baru ..?"
        answerNo();      // "..., Berhasil .., Cetak..?"
        press(Qt::Key_F9);
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(NoJualR) FROM tr_jualr_m"_s), drawn);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_d"_s), u"1"_s);
        const QStringList told = shown(ui::MessageKind::Information);
        if (storedFirst) {
            ASSERT_EQ(told.size(), 1) << problems().toStdString();
            EXPECT_EQ(told.first(), testsupport::storedBeforeMessage(u"Penjualan No : JR-"_s + drawn));
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.join(u" / "_s).toStdString();
        }
        EXPECT_EQ(problems().toStdString(), "");
        EXPECT_TRUE(f.dmdDetil.isEmpty());
    }
}

// On a slow link a save costs its round trips: a 20-line sale with its
// journal, from F9 to the next empty sale, waits for the server a few times
// however many lines it has.
TEST_F(TransJualRetailTest, ATwentyLineSaleSavesInAFewRoundTrips)
{
    fields().autojurnal = u"Y"_s;
    fields().PeringatanStock = u"N"_s;
    journalAccounts({2025});
    TFTransJualRetail &f = open();
    for (int n = 0; n < 20; ++n)
        addLine(f, n % 2 ? u"BRG0001"_s : u"BRG0002"_s);
    answerYes(); // "Simpan Data Baru ..?"
    answerNo();  // "..., Berhasil .., Cetak..?"
    std::uint64_t trips = 0;
    const QStringList sent = testsupport::statementsSent(dm().dbMydac, [&] {
        const auto before = db::Connection::processRoundTrips();
        press(Qt::Key_F9);
        trips = db::Connection::processRoundTrips() - before;
    });
    EXPECT_EQ(problems().toStdString(), "");
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_d"_s), u"20"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m"_s), u"1"_s);
    EXPECT_LE(trips, 5u) << sent.join(u"\n"_s).toStdString();
}

TEST_F(TransJualRetailTest, AStoredSaleOpensWithItsCashTenderedAndAnUnknownNumberOpensAnEmptySale)
{
    testsupport::savedRetailSale(dm().dbMydac, {.number = u"25000001"_s, .date = QDate(2025, 3, 10), .cashier = u"KASIR0"_s,
                                                .customer = u"Ani"_s, .cash = 5000,
                                                .lines = {{u"BRG0001"_s, 2, 1200, 700, u"Sabun"_s}}});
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
        static_cast<trade::TFRetailSwalayanTmp &>(d).btnApplyClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F3);
    EXPECT_EQ(f.heldSaleKey(), key);
    ASSERT_EQ(f.dmdDetil.recordCount(), 1);
    EXPECT_EQ(f.dbTotal->text(), u"5.000"_s);

    answerDialog([](QDialog &d) {
        auto &bayar = static_cast<trade::TFBayarJualRetail &>(d);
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

TEST_F(TransJualRetailTest, AnUnderpaidSaleShowsWhatIsOwedAndIsStoredAsPaid)
{
    TFTransJualRetail &f = open();
    addLine(f, u"BRG0002"_s);
    // The cashier types the cash tendered and applies with F9.
    answerDialog([this](QDialog &) {
        type(u"dbBayarTunai"_s, u"3000"_s);
        press(Qt::Key_Return);
        press(Qt::Key_F9);
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F7);
    EXPECT_EQ(f.FgNilai->title(), u"Kurang"_s);
    EXPECT_EQ(f.dbTotal->text(), u"2.000"_s);

    answerYes();
    answerNo();
    press(Qt::Key_F9);
    EXPECT_EQ(problems().toStdString(), "");
    EXPECT_EQ(value(u"SELECT CONCAT(ROUND(Nilai), '|', ROUND(BayarTunai)) FROM tr_jualr_m"_s), u"5000|3000"_s);
}

TEST_F(TransJualRetailTest, AHeldSaleLoadedIntoTypedLinesIsStoredWholeAndNumberedInOrder)
{
    fields().PeringatanStock = u"N"_s;
    TFTransJualRetail &f = open();
    addLine(f, u"BRG0002"_s);
    addLine(f, u"BRG0001"_s);
    addLine(f, u"BRG0002"_s);
    press(Qt::Key_F11); // parked as lines 1..3
    addLine(f, u"BRG0001"_s);
    addLine(f, u"BRG0001"_s);
    answerDialog([](QDialog &d) {
        static_cast<trade::TFRetailSwalayanTmp &>(d).btnApplyClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F3);
    ASSERT_EQ(f.dmdDetil.recordCount(), 5);
    EXPECT_EQ(f.dbTotal->text(), u"13.600"_s);

    answerYes();
    answerNo();
    press(Qt::Key_F9);
    EXPECT_EQ(problems().toStdString(), "");
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(ItemJual, ':', KodeBrg) ORDER BY ItemJual) FROM tr_jualr_d"_s),
              u"1:BRG0001,2:BRG0001,3:BRG0002,4:BRG0001,5:BRG0002"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(ROUND(Nilai), '|', (SELECT ROUND(SUM(total)) FROM tr_jualr_d)) FROM tr_jualr_m"_s),
              u"13600|13600"_s);
}

TEST_F(TransJualRetailTest, TheJournalSwitchIsOnOnlyWhenExactlyY)
{
    // No "AutoJurnal" accounts are set: a journal written is refused for its
    // first account, a switch that is off saves without one.
    const QString refused = u"Akun AutoJurnal 'Hpp' belum diisi / tidak ada di perkiraan tahun 2025 ..!"_s;
    const std::pair<const char *, bool> cases[] = {{"Y", true}, {"y", false}, {" Y", false}, {"Ya", false}};
    for (const auto &[autojurnal, on] : cases) {
        SCOPED_TRACE(autojurnal);
        branch->exec(u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m"_s);
        fields().autojurnal = QString::fromLatin1(autojurnal);
        fields().PeringatanStock = u"N"_s;
        TFTransJualRetail &f = open();
        addLine(f, u"BRG0002"_s);
        answerYes();
        if (!on)
            answerNo();
        press(Qt::Key_F9);
        EXPECT_EQ(problems(), on ? refused : QString());
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), on ? u"0"_s : u"1"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m"_s), u"0"_s);
        clearMessages();
        f.dmdDetil.clear();
        f.closeForm();
        settle();
    }
    // The barcode switch is one of the few read in any case.
    fields().ModeBarcode = u"y"_s;
    TFTransJualRetail &f = open();
    addLine(f, u"8990000000011"_s);
    EXPECT_EQ(line(f, 0), u"BRG0001|LSN|1|13000|12|8400|13000"_s);
}

TEST_F(TransJualRetailTest, EachEntryHoldsWhatItsColumnHoldsAndALongerPasteIsRefusedWithAMessage)
{
    TFTransJualRetail &f = open();
    const std::tuple<QLineEdit *, const char *, const char *> entries[] = {
        {f.dbNamaCust, "NamaCust", "Nama"}, {f.dbAlamat, "Alamat", "Alamat"}, {f.dbKota, "Kota", "Kota"}};
    for (const auto &[edit, column, caption] : entries) {
        SCOPED_TRACE(column);
        const int width = value(u"SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA ="
                                u" DATABASE() AND TABLE_NAME = 'tr_jualr_m' AND COLUMN_NAME = :c"_s,
                                {{u"c"_s, QString::fromLatin1(column)}})
                              .toInt();
        ASSERT_GT(width, 0);
        type(edit->objectName(), QString(width, u'n'));
        EXPECT_EQ(edit->text(), QString(width, u'n'));
        EXPECT_TRUE(messages().isEmpty()) << problems().toStdString();
        // A paste longer than the column: nothing of it is taken, and the
        // cashier is told why.
        QGuiApplication::clipboard()->setText(QString(5000, u'x'));
        edit->selectAll();
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QString(width, u'n'));
        EXPECT_EQ(problems(), QString::fromLatin1(caption) + u" Terlalu Panjang, Maksimal "_s + QString::number(width)
                                  + u" Karakter ..!"_s);
        clearMessages();
    }
    addLine(f, u"BRG0002"_s);
    answerYes();
    answerNo();
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT CONCAT(LENGTH(NamaCust), '|', LENGTH(Alamat), '|', LENGTH(Kota)) FROM tr_jualr_m"_s),
              u"50|50|30"_s);
}

TEST_F(TransJualRetailTest, ACheckoutSaleChangedOrDeletedHereKeepsItsDayJournalRight)
{
    journalAccounts({2025});
    fields().autojurnal = u"Y"_s;
    fields().AutojurnalSwalayan = u"Y"_s;
    fields().PeringatanStock = u"N"_s;
    dm().UserId = u"KASIR2"_s;
    // A checkout sale of KASIR2, a line per scan: 1 200, 1 200 and 5 000, cost 700, 700 and 3 000.
    auto &checkout = MasterFormTest::open<TFTransJualRtlSwalayan>();
    for (const QString &code : {u"BRG0001"_s, u"BRG0001"_s, u"BRG0002"_s}) {
        type(u"dbKodeBrg"_s, code);
        press(Qt::Key_Return);
    }
    press(Qt::Key_F7);
    type(u"dbBayar"_s, u"10000"_s);
    answerNo(); // "... Simpan saja (N) ..."
    press(Qt::Key_Return);
    const QString number = value(u"SELECT NoJualR FROM tr_jualr_m"_s);
    const auto dayJournal = [this] {
        const auto found = testsupport::journals(
            *branch, u"m.Sandi_Trans_Id='JR' AND m.Nobukti_Rtl='KASIR2' AND m.Tgl_validasi='2025-03-14'"_s);
        return found.empty() ? u"<null>"_s : found.front().rows(u"{account}:{debit}:{credit}"_s);
    };
    ASSERT_EQ(dayJournal(), u"511:4400:0,111:7400:0,114:0:4400,411:0:7400"_s);
    checkout.closeForm();
    settle();

    // Opened at the cash desk by another cashier: the first line becomes 5 pieces.
    dm().UserId = u"KASIR1"_s;
    fields().StatusForm = u"Edit"_s;
    TFTransJualRetail &f = open();
    type(u"dbNoJualR"_s, number);
    answerYes();
    press(Qt::Key_Return);
    ASSERT_EQ(f.dmdDetil.recordCount(), 3);
    setCell(f, 0, 3, u"5"_s);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(problems().toStdString(), "");
    EXPECT_EQ(dayJournal(), u"511:7200:0,111:12200:0,114:0:7200,411:0:12200"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m"_s), u"1"_s);

    // A line deleted, then the sale: the day journal follows and goes.
    clearMessages();
    f.dbNoJualR->clear();
    type(u"dbNoJualR"_s, number);
    answerYes();
    press(Qt::Key_Return);
    f.dmdDetil.moveTo(0);
    answerYes();
    f.Hapus();
    EXPECT_EQ(dayJournal(), u"511:3700:0,111:6200:0,114:0:3700,411:0:6200"_s);
    for (int left = 2; left > 0; --left) {
        f.dmdDetil.moveTo(0);
        answerYes();
        f.Hapus();
    }
    answerYes(); // "Yakin Hapus Penjualan ..."
    f.Hapus();
    EXPECT_EQ(problems().toStdString(), "");
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m"_s), u"0"_s);
}

TEST_F(TransJualRetailTest, ACardSaleWhoseAccountIsNotInTheChartOfItsYearIsRefusedNamingWhatToChoose)
{
    journalAccounts({2024, 2025});
    branch->exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (2025, '11103', 'Bank Mandiri')"_s);
    fields().autojurnal = u"Y"_s;
    fields().PeringatanStock = u"N"_s;
    TFTransJualRetail &f = open();
    addLine(f, u"BRG0002"_s);
    answerDialog([this](QDialog &d) {
        answerDialog([this](QDialog &c) {
            auto &card = dynamic_cast<trade::TFCreditCard &>(c);
            card.dbTipeCard->setCurrentIndex(1);
            type(u"dbNoCard"_s, u"4111"_s);
            type(u"dbBank"_s, u"Mandiri"_s);
            type(u"dbNama"_s, u"Budi"_s);
            type(u"dbBayarCard"_s, u"2000"_s);
            card.dbPerkiraan->setCurrentKey(u"11103"_s);
            click(u"btnApply"_s);
            return int(QDialog::Accepted);
        });
        press(Qt::Key_F2);
        type(u"dbBayarTunai"_s, u"3000"_s);
        press(Qt::Key_Return);
        press(Qt::Key_F9);
        return static_cast<trade::TFBayarJualRetail &>(d).result();
    });
    press(Qt::Key_F7);
    ASSERT_EQ(f.dmdMaster.field(u"BankPerkiraan"_s).asString(), u"11103"_s);
    // The sale is dated back into last year, whose chart lacks the card account.
    f.dbTglJual->setDate(QDate(2024, 12, 31));
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(problems(), u"Perkiraan Card 11103 Tidak Ada di Perkiraan Tahun 2024, Pilih Perkiraan di F7 - Bayar,"
                          u" F2 - C.Card ..!"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), u"0"_s);
    EXPECT_EQ(f.dmdDetil.recordCount(), 1);
}

} // namespace

namespace {

// The texts a page prints, band by band: "<band>: text | text ...".
QStringList printedTexts(const report::Page &page)
{
    static const char *const names[] = {"title", "pageHeader", "groupHeader", "detail", "groupFooter", "summary",
                                        "pageFooter", "subHeader", "subDetail", "subFooter"};
    QStringList lines;
    for (const report::PlacedBand &band : page.bands) {
        QStringList texts;
        for (const report::PlacedItem &item : band.items)
            if (!item.text.isEmpty())
                texts << item.text;
        lines << QString::fromLatin1(names[int(band.kind)]) + u": "_s + texts.join(u" | "_s);
    }
    return lines;
}

} // namespace

// With ModeCetakInvoice other than "dotmatrik" the print shows the stored
// sale on the graphic layout: company and city, the header, one row per
// line, the amount in words, the VAT, the total, the cash paid and the
// change. "&Design" edits that layout over the sale in the number box, and
// the file it saves is what the next print shows.
TEST_F(TransJualRetailTest, TheGraphicInvoiceShowsTheStoredSaleAndDesignChangesItsLayout)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    fields().programFolder = folder.path();
    fields().ModeCetakInvoice = u"Grafik"_s;
    fields().PeringatanStock = u"N"_s;
    dm().SuperUser = u"Y"_s;
    branch->exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Penjualan Retail', 'ModeCetak', 'Lihat');"
                 u"INSERT INTO mKonfigurasi (idKonfigurasi, NmNeraca, KotaTdTgn) VALUES (1, 'PT SUMBER MAKMUR', 'Bandung')"
                 u" ON DUPLICATE KEY UPDATE NmNeraca = VALUES(NmNeraca), KotaTdTgn = VALUES(KotaTdTgn)"_s);
    report::OutputRecorder recorder;
    TFTransJualRetail &f = open();
    EXPECT_TRUE(f.btnDesign->isVisible());
    addLine(f, u"BRG0001"_s);
    addLine(f, u"BRG0002"_s);
    answerDialog([](QDialog &d) {
        auto &bayar = static_cast<trade::TFBayarJualRetail &>(d);
        bayar.dmdData.field(u"BayarTunai"_s).setValue(db::Currency::fromInteger(10000));
        bayar.btnApplyClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F7);
    answerYes(); // "Simpan Data Baru ..?"
    answerYes(); // "..., Berhasil .., Cetak..?"
    press(Qt::Key_F9);
    EXPECT_EQ(problems().toStdString(), "");
    const QString number = value(u"SELECT NoJualR FROM tr_jualr_m"_s);

    ASSERT_EQ(recorder.jobs().size(), 1u);
    EXPECT_EQ(recorder.jobs().front().kind, report::OutputKind::Preview);
    const report::Document &doc = recorder.jobs().front().document;
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(printedTexts(doc.pages.front()).join(u'\n').toStdString(),
              (QStringList{u"pageHeader: PT SUMBER MAKMUR | Bandung | INVOICE | Nomor | "_s + number
                               + u" | Tanggal | 14 Mar 2025 | Kepada Yth | UMUM | Alamat | QTY | NAMA BARANG"
                                 u" | HARGA SATUAN | DISC | TOT HARGA"_s,
                           u"detail: 1 PCS | Sabun | 1.200 | 0 | 1.200"_s,
                           u"detail: 1 PCS | Sikat | 5.000 | 0 | 5.000"_s,
                           u"summary: Terbilang :  | Enam Ribu Dua Ratus Rupiah | PPN | 0 | TOTAL | 6.200 | Bayar"
                           u" | 10.000 | Kembali | 3.800 | Mengetahui, | Pengirim, | Penerima, | Hormat Kami,"
                           u" | * Terima Kasih Atas Kunjungan Anda *"
                           u" | * Barang yg dibeli tidak dapat ditukar/dikembalikan tanpa ada perjanjian *"_s})
                  .join(u'\n')
                  .toStdString());

    // The designer over that sale: its rows print beside the text; the
    // saved file goes where the "Template" row points.
    recorder.clear();
    f.dbNoJualR->setText(number);
    answerDialog([](QDialog &d) {
        auto &editor = dynamic_cast<report::LayoutEditor &>(d);
        editor.refresh();
        EXPECT_EQ(editor.problem(), QString());
        EXPECT_EQ(editor.document().pages.front().rows(), (std::vector<int>{0, 1}));
        auto *text = editor.findChild<QPlainTextEdit *>(u"layoutText"_s);
        text->setPlainText(text->toPlainText().replace(u"INVOICE"_s, u"FAKTUR"_s));
        EXPECT_TRUE(editor.save());
        return int(QDialog::Accepted);
    });
    click(u"btnDesign"_s);
    EXPECT_TRUE(QFileInfo::exists(folder.path() + u"/Report/LapInvoiceRetail.rtm"_s));
    f.btnCetak->setVisible(true);
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 1u);
    EXPECT_EQ(recorder.jobs().front().document.pages.front().bandsOf(report::BandKind::PageHeader).front()->text(
                  u"Judul"_s),
              u"FAKTUR"_s);

    // An empty number box prints nothing.
    recorder.clear();
    f.dbNoJualR->clear();
    press(Qt::Key_F8);
    EXPECT_TRUE(recorder.jobs().empty());
    EXPECT_EQ(shown(ui::MessageKind::Warning).join(u" / "_s), u"Nomor Penjualan Tidak Boleh Blank* ..!"_s);
}
