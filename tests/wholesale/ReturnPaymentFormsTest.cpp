// The sales return, the customer payment, their lists and the on-the-spot
// payment dialog driven headless by their keys and buttons against the real
// server: one main path and one refused input each.

#include "trade/BayarJualGrosir.h"
#include "wholesale/ListBayarJ.h"
#include "wholesale/ListJualGrosir.h"
#include "wholesale/ListReturJual.h"
#include "wholesale/TransBayarJualNew.h"
#include "wholesale/TransReturJual.h"

#include "app/DocumentScript.h"
#include "app/MainFields.h"
#include "masterdata/ListCustomer.h"
#include "platform/db/Connection.h"
#include "platform/db/Values.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "trade/CreditCard.h"

#include "support/FaultProxy.h"
#include "support/MasterFormTest.h"
#include "support/GridLimits.h"
#include "support/Money.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wholesale;
using trade::PembayaranGrosir;
using trade::TFBayarJualGrosir;
using db::Currency;

namespace {

using testsupport::rp;

// Exercises the sales return, the customer payment, their lists and the payment dialog, mostly
// through keys and buttons on a database with one open invoice of 20,000. Two plain tests come
// first, for the payment arithmetic and the print button's colours. The fixture then seeds the
// invoice, its stock and the codes, and fixes the work date at 14 March 2025. The form tests save
// and delete documents and read the effect back from the invoice's open amount and the stock.
// Dialogs and questions block until answered, so each answer is queued before the key or click
// that raises it.
TEST(PembayaranGrosir, AmountDueSplitAndChange)
{
    const struct {
        std::int64_t subTotal;
        double ppn;
        std::int64_t tunai, voucher, card;
        std::int64_t ppnRps, nilai, sisa, kembali;
    } cases[] = {
        {1000000, 11, 0, 0, 0, 110000, 1110000, 1110000, -1110000},
        {1000000, 11, 1200000, 0, 0, 110000, 1110000, -90000, 90000},
        {1000000, 0, 500000, 100000, 400000, 0, 1000000, 0, 0},
        {1000000, 10, 300000, 0, 0, 100000, 1100000, 800000, -800000},
    };
    // In the second case 11 percent of 1,000,000 is 110,000, so 1,110,000 is due. Cash of
    // 1,200,000 leaves an open amount of -90,000, and the change is the same figure with the sign
    // turned. An underpayment shows up as negative change, as in the first and last case.
    for (const auto &k : cases) {
        PembayaranGrosir p;
        p.subTotal = rp(k.subTotal);
        p.ppn = k.ppn;
        EXPECT_EQ(p.ppnRps(), rp(k.ppnRps));
        EXPECT_EQ(p.nilai(), rp(k.nilai));
        // The open amount and the change are static and work on the amount due passed in, so
        // nilai() has to be taken from the object first.
        EXPECT_EQ(PembayaranGrosir::sisa(p.nilai(), rp(k.tunai), rp(k.voucher), rp(k.card)), rp(k.sisa));
        EXPECT_EQ(PembayaranGrosir::kembali(p.nilai(), rp(k.tunai), rp(k.voucher), rp(k.card)), rp(k.kembali));
    }
}

// The answer depends on the branding colour alone; the design colour counts among those that do
// not show the button.
TEST(ReturnPrint, ShownForTheBrandingColoursThatPrintReturns)
{
    EXPECT_TRUE(trade::returnPrintShown(app::clOlive));
    EXPECT_TRUE(trade::returnPrintShown(app::clNavy));
    EXPECT_TRUE(trade::returnPrintShown(app::clHotLight));
    EXPECT_FALSE(trade::returnPrintShown(app::clHighlight));
    EXPECT_FALSE(trade::returnPrintShown(app::kDesignColor));
    EXPECT_FALSE(trade::returnPrintShown(app::clSkyBlue));
}

class WholesaleFormsTest : public testsupport::MasterFormTest {
protected:
    WholesaleFormsTest() : MasterFormTest(u"wsforms"_s) {}

    void prepareBranch() override
    {
        // J0001 is 10 x 1000 + 5 x 2000 = 20,000, and the two calls at the end book it, which
        // takes the stock of BRG1 from 100 to 90. tm_posting is emptied so that no closed period
        // stands in the way of saving. TUNAI comes before TRF among the payment codes, an order
        // one test relies on when it picks the second code by key.
        branch->exec(
            u"DELETE FROM tr_retjual_d; DELETE FROM tr_retjual_m; DELETE FROM tr_scrbayarjual; DELETE FROM tr_bayarjual_d;"
            u"DELETE FROM tr_bayarjual_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
            u"DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'Trans Retur Jual', 'Trans Jual Grosir',"
            u" 'Trans Bayar Jual', 'Kode Bayar Jual', 'Default List Filter');"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, Visible) VALUES ('AutoJurnal','Aktif','N','Y'),"
            u" ('Trans Retur Jual','1','RJ','Y'), ('Trans Jual Grosir','1','JT','Y'), ('Trans Bayar Jual','1','YJ','Y'),"
            u" ('Kode Bayar Jual','1','TUNAI','Y'), ('Kode Bayar Jual','2','TRF','Y'),"
            u" ('Default List Filter','ListReturJual','Semua','Y'), ('Default List Filter','ListJualGrosir','Semua','Y');"
            u"DELETE FROM tm_customer; INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, Aktif) VALUES"
            u" ('C1','TOKO MAJU','Jl. Mawar','Bandung','Y');"
            u"DELETE FROM tm_stockbrg; DELETE FROM tb_saldoawal; DELETE FROM tm_barang;"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES ('BRG1','Semen','SAK',600),"
            u" ('BRG2','Paku','KG',1500);"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('BRG1','Semen','GD1','SAK',1,100,600), ('BRG2','Paku','GD1','KG',1,100,1500);"
            u"DELETE FROM tr_jual_d; DELETE FROM tr_jual_m;"
            u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Keterangan, DiscRp, Tambahan, PPN, PPNRps,"
            u" Nilai, Sisa, Valas, ExRate) VALUES ('JT','J0001','2025-03-01','C1','kirim pagi',0,0,0,0,20000,20000,'IDR',1);"
            u"INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd,"
            u" HargaAvg) VALUES ('JT','J0001',1,'BRG1','Semen',10,'SAK',1,1000,0,'GD1',600),"
            u" ('JT','J0001',2,'BRG2','Paku',5,'KG',1,2000,0,'GD1',1500);"
            u"CALL StockAfter('Penjualan','J0001'); CALL PiutangAfter('Penjualan','J0001')"_s);
    }

    // The base class sets up first, since the fields and the clock changed here belong to it.
    // Tests that edit switch StatusForm to "Edit" before they open a form.
    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2025, 3, 14);
        fields().StatusForm = u"Buat"_s;
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
        // The source is set on the class and not on an object of this test, so it would outlive
        // the test unless TearDown took it back.
        app::ScriptEnvironment::setCurrentSource([] {
            app::ScriptEnvironment e;
            e.UserId = u"ADMIN"_s;
            e.versionCaption = u"V1"_s;
            return e;
        });
    }

    // The source is cleared before the base class takes down what it set up, in the reverse order
    // of SetUp.
    void TearDown() override
    {
        app::ScriptEnvironment::setCurrentSource({});
        MasterFormTest::TearDown();
    }

    // Writes through the grid's model, so the form's checks on the column run, and false means the
    // value was refused. Columns are given by position: in the return 5 is the quantity, in the
    // payment's allocations 3 is the amount, and among its means 1 is the code and 2 the amount.
    // Moving a grid column breaks these tests.
    static bool setCell(ui::DbGrid *grid, int row, int column, const QVariant &value)
    {
        ui::DatasetModel *model = grid->model();
        return model->setData(model->index(row, column), value);
    }

    // Gives the open amount and the date of settlement, such as "14000.00 -" while something is
    // open and "0.00 2025-03-14" once it is paid off.
    QString invoice()
    {
        return value(u"SELECT CONCAT_WS(' ', ROUND(Sisa,2), IFNULL(TglLunas,'-')) FROM tr_jual_m WHERE NoJual='J0001'"_s);
    }
};

TEST_F(WholesaleFormsTest, AnInvoiceIsPartlyReturnedAndTheReturnDeletedLineByLine)
{
    auto &f = open<TFTransReturJual>();
    EXPECT_FALSE(f.dbNoRetJ->isVisible());
    EXPECT_EQ(f.dbTransRetJ->text(), u"RJ"_s);
    // The answer runs inside the list dialog that F2 opens; it takes the current row by the same
    // handler a double click uses.
    answerDialog([](QDialog &d) {
        auto &list = dynamic_cast<TFlistJualGrosir &>(d);
        EXPECT_TRUE(list.HanyaSisa);
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    EXPECT_EQ(f.dbNoJual->text(), u"J0001"_s);
    EXPECT_EQ(f.dbNamaCust->text(), u"TOKO MAJU"_s);
    ASSERT_EQ(f.QDetail.recordCount(), 2);

    // Above what is left, and nothing at all, are refused and the line keeps its quantity.
    EXPECT_FALSE(setCell(f.GridDetil, 0, 5, 10.0001));
    // Ten were sold and none returned so far, so 10.0001 is just over the limit, and 0 is refused
    // too. The two messages are compared together, in the order of the attempts.
    EXPECT_FALSE(setCell(f.GridDetil, 0, 5, 0.0));
    EXPECT_EQ(messageTexts(), (QStringList{u"Jumlah Retur tidak boleh lebih besar dari sisa retur"_s,
                                           u"Jumlah Retur harus lebih besar dari 0, Kode Barang : BRG1 ..!"_s}));
    clearMessages();
    EXPECT_TRUE(setCell(f.GridDetil, 0, 5, 4.0));
    EXPECT_TRUE(setCell(f.GridDetil, 1, 5, 1.0));
    // 4 x 1000 + 1 x 2000; the header's amount follows the edited lines before anything is saved.
    EXPECT_EQ(f.QMaster.field(u"Nilai"_s).asCurrency(), rp(6000));

    press(Qt::Key_F9);
    const QString number = value(u"SELECT NoRetJ FROM tr_retjual_m"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Proses simpan retur penjualan no RJ-"_s + number + u" berhasil!"_s});
    // The return of 6000 comes off the open 20,000, and the 4 pieces of BRG1 go back on the stock
    // of 90.
    EXPECT_EQ(invoice(), u"14000.00 -"_s);
    EXPECT_EQ(value(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG1'"_s), u"94"_s);
    // After a successful save the form is empty and ready for the next return.
    EXPECT_TRUE(f.QDetail.isEmpty());
    // The first form is closed and its pending work settled before the mode changes, so the form
    // opened next is the only one in use.
    f.close();
    settle();
    clearMessages();

    // Edit: the stored return from its list; one line deleted, then the last one takes the return.
    fields().StatusForm = u"Edit"_s;
    auto &e = open<TFTransReturJual>();
    EXPECT_TRUE(e.dbNoRetJ->isVisible());
    answerDialog([](QDialog &d) {
        dynamic_cast<TFListReturJual &>(d).GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F1);
    EXPECT_EQ(e.dbNoRetJ->text(), number);
    ASSERT_EQ(e.QDetail.recordCount(), 2);
    // The 4 pieces of the return being edited do not count against its own limit, so all 10 sold
    // may still be returned; otherwise only 6 would show here.
    EXPECT_EQ(e.QDetail.cell(0, e.QDetail.fieldIndex(u"SisaRetur"_s)).toDouble(), 10.0);
    // Edited: 3 instead of 4, saved under its own number.
    EXPECT_TRUE(setCell(e.GridDetil, 0, 5, 3.0));
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts().last(), u"Proses simpan retur penjualan no RJ-"_s + number + u" berhasil!"_s);
    // 3 x 1000 + 2000 = 5000 replaces the earlier 6000 and is not added to it, and the return
    // keeps its number and stays the only one.
    EXPECT_EQ(invoice(), u"15000.00 -"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_retjual_m"_s), u"1"_s);
    EXPECT_TRUE(e.QDetail.isEmpty());
    answerDialog([](QDialog &d) {
        dynamic_cast<TFListReturJual &>(d).GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F1);
    ASSERT_EQ(e.QDetail.recordCount(), 2);
    // Puts the deletion on the second line, the 2000 of BRG2, so the open amount goes from 15,000
    // to 17,000.
    e.QDetail.moveTo(1);
    answerYes();
    click(u"btnHapus"_s);
    EXPECT_EQ(invoice(), u"17000.00 -"_s);
    ASSERT_EQ(e.QDetail.recordCount(), 1);
    // An answer serves one question, so the second deletion needs its own.
    answerYes();
    click(u"btnHapus"_s);
    // A return has no header without lines: removing the last one removes the document, and the
    // invoice and the stock are back at 20,000 and 90.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_retjual_m"_s), u"0"_s);
    EXPECT_EQ(invoice(), u"20000.00 -"_s);
    EXPECT_EQ(value(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG1'"_s), u"90"_s);
}

TEST_F(WholesaleFormsTest, AReturnWithoutLinesIsNotSaved)
{
    auto &f = open<TFTransReturJual>();
    f.dbNoJual->setText(u"J9999"_s);
    // Loading an unknown invoice leaves the lines empty without a message, so the one text
    // compared below comes from the save.
    f.LoadInvoiceLines();
    EXPECT_TRUE(f.QDetail.isEmpty());
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Rincian barang belum diisi!"_s});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_retjual_m"_s), u"0"_s);
}

TEST_F(WholesaleFormsTest, AnInvoiceIsPaidInTwoPaymentsAndTheSecondDeleted)
{
    auto &f = open<TFTransBayarJualNew>();
    EXPECT_TRUE(f.cbBayarOtomatis->isChecked());
    EXPECT_FALSE(f.dbNoBayarJ->isVisible());
    // Invoices are picked for a customer, so F3 is refused until one is chosen.
    press(Qt::Key_F3);
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Customer Diisi Dulu ..!"_s});
    clearMessages();

    answerDialog([](QDialog &d) {
        auto &list = dynamic_cast<masterdata::TFlistCustomer &>(d);
        EXPECT_FALSE(list.AktifSaja);
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    EXPECT_EQ(f.dbNamaCust->text(), u"TOKO MAJU"_s);
    answerDialog([](QDialog &d) {
        auto &list = dynamic_cast<TFlistJualGrosir &>(d);
        EXPECT_TRUE(list.KondisiTambahan.contains(u"KodeCust='C1'"_s));
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F3);
    ASSERT_EQ(f.QScr.recordCount(), 1);
    ASSERT_EQ(f.QDetail.recordCount(), 1);
    // With the automatic payment ticked, taking the invoice also creates a means line for its full
    // open amount.
    EXPECT_EQ(f.totals().TotalDetail, rp(20000));

    // More than is open is refused; lowering to 15 000 adds a means line of -5 000.
    EXPECT_FALSE(setCell(f.GridScrBayarJual, 0, 3, u"20000,01"_s));
    // One cent above the open amount is enough for a refusal. Amounts typed as text use the comma
    // for decimals, and the message prints them the same way.
    EXPECT_EQ(messageTexts(), QStringList{u"Nilai pembayaran tidak boleh lebih dari sisa penjualan (20.000,00)"_s});
    clearMessages();
    EXPECT_TRUE(setCell(f.GridScrBayarJual, 0, 3, u"15000"_s));
    ASSERT_EQ(f.QDetail.recordCount(), 2);
    // The means lines must add up to the allocations. The new line of -5000 brings 20,000 down to
    // 15,000, so the difference is zero at once, without touching the first line.
    EXPECT_TRUE(f.totals().selisih().isZero());
    EXPECT_TRUE(setCell(f.GridDetil, 1, 1, u"TRF"_s));
    EXPECT_TRUE(setCell(f.GridDetil, 1, 2, u"5000"_s));
    // The counter line becomes a real second means: 10,000 in the first code and 5000 as TRF,
    // again 15,000 in all.
    EXPECT_TRUE(setCell(f.GridDetil, 0, 2, u"10000"_s));

    answerYes(); // "Simpan Data Baru..?"
    press(Qt::Key_F9);
    const QString first = value(u"SELECT MIN(NoBayarJ) FROM tr_bayarjual_m"_s);
    // The question is recorded among the messages too, so a save that asks gives two texts.
    EXPECT_EQ(messageTexts(),
              (QStringList{u"Simpan Data Baru..?"_s, u"Simpan Data Baru No : "_s + first + u", Berhasil .."_s}));
    EXPECT_EQ(messages().last().kind, ui::MessageKind::Information); // a success, not a warning
    EXPECT_EQ(invoice(), u"5000.00 -"_s);
    // The header carries the customer and the remark typed on the form.
    EXPECT_EQ(value(u"SELECT CONCAT(KodeCust, '|', IFNULL(Keterangan, '')) FROM tr_bayarjual_m WHERE NoBayarJ = '"_s + first
                    + u"'"_s),
              u"C1|"_s);
    // The next payment of the same customer: the invoice stays at 0 with its new open amount.
    ASSERT_EQ(f.QScr.recordCount(), 1);
    // After the save the form has reloaded the invoice with 20,000 - 15,000 = 5000 still open. The
    // means lines are gone, and the customer stays for the next payment.
    EXPECT_EQ(f.QScr.field(u"Sisa"_s).asCurrency(), rp(5000));
    EXPECT_TRUE(f.QDetail.isEmpty());
    EXPECT_EQ(f.dbKodeCust->text(), u"C1"_s);
    clearMessages();

    // Entering the amount makes the means line by itself, as the automatic payment is still
    // ticked; no means line is typed before this save.
    EXPECT_TRUE(setCell(f.GridScrBayarJual, 0, 3, u"5000"_s));
    answerYes();
    press(Qt::Key_F9);
    // Numbers ascend, so the largest one is the payment just saved and the smallest was the first.
    const QString second = value(u"SELECT MAX(NoBayarJ) FROM tr_bayarjual_m"_s);
    EXPECT_NE(first, second);
    // Nothing is left open, so the invoice receives its date of settlement, the work date.
    EXPECT_EQ(invoice(), u"0.00 2025-03-14"_s);
    f.close();
    settle();
    clearMessages();

    fields().StatusForm = u"Edit"_s;
    auto &e = open<TFTransBayarJualNew>();
    e.dbNoBayarJ->setText(second);
    answerYes(); // "Edit No Pembayaran ..?"
    e.openPayment(second);
    ASSERT_EQ(e.QScr.recordCount(), 1);
    // A stored line is never removed singly.
    click(u"btnHapus"_s);
    EXPECT_EQ(messageTexts().last(), u"Tidak boleh hapus no nota ini karena sudah tersimpan sebagai pembayaran!"_s);
    answerYes(); // "Yakin Hapus Semua Pembayaran Penjualan ..?"
    // The whole payment goes and the first one stays. The invoice is open again with 5000, and its
    // date of settlement is taken back.
    click(u"btnHapusAll"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_bayarjual_m"_s), u"1"_s);
    EXPECT_EQ(invoice(), u"5000.00 -"_s);
}

// F3 on an allocation line not yet saved replaces its invoice; Down on the
// last line opens a new one for the next invoice. F4 drops down the payment
// codes of the means line.
TEST_F(WholesaleFormsTest, F3ReplacesTheLinesInvoiceAndF4DropsDownThePaymentCodes)
{
    // A second open invoice is needed so that a line can change from one to the other.
    branch->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Sisa, Valas, ExRate)"
                 " VALUES ('JT','J0002','2025-03-02','C1',8000,8000,'IDR',1)"_s);
    auto &f = open<TFTransBayarJualNew>();
    // Without the automatic payment no means line appears on its own, so the one checked further
    // down comes from F4.
    f.cbBayarOtomatis->setChecked(false);
    answerDialog([](QDialog &d) {
        dynamic_cast<masterdata::TFlistCustomer &>(d).GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    const auto pick = [this](const QString &number) {
        // The inner function takes the number by value, so it does not depend on a reference when
        // the dialog calls it.
        answerDialog([number](QDialog &d) {
            auto &list = dynamic_cast<TFlistJualGrosir &>(d);
            EXPECT_TRUE(list.shownRows().locate(u"NoJual"_s, number));
            list.GridlistDblClick();
            return int(QDialog::Accepted);
        });
        press(Qt::Key_F3);
    };
    // Shows each allocation as number and amount, which lets one comparison prove the order, the
    // replacement and the amounts.
    const auto lines = [&f] {
        QStringList out;
        for (int r = 0; r < f.QScr.recordCount(); ++r)
            out << f.QScr.cell(r, f.QScr.fieldIndex(u"NoJual"_s)).toString() + u' '
                       + db::values::toCurrency(f.QScr.cell(r, f.QScr.fieldIndex(u"Nilai"_s))).toDisplay(0);
        return out;
    };
    pick(u"J0001"_s);
    pick(u"J0002"_s);
    // The second pick went into the same unsaved line: its number and amount were exchanged, and
    // no second line was added.
    EXPECT_EQ(lines(), QStringList{u"J0002 8.000"_s});
    EXPECT_EQ(f.totals().TotalScr, rp(8000));

    // Down acts on the grid that holds the focus, so it is put on the allocations first.
    f.GridScrBayarJual->setFocus();
    press(Qt::Key_Down);
    pick(u"J0001"_s);
    EXPECT_EQ(lines(), (QStringList{u"J0002 8.000"_s, u"J0001 20.000"_s}));
    EXPECT_EQ(f.totals().TotalScr, rp(28000));

    // A new line left without an invoice is not saved.
    press(Qt::Key_Down);
    press(Qt::Key_F4);
    ASSERT_EQ(f.QDetail.recordCount(), 1);
    press(Qt::Key_Down); // the second code, "TRF"
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(f.QDetail.field(u"KodeByr"_s).asString(), u"TRF"_s);
    // The new means line takes the whole amount still uncovered, 8000 + 20,000.
    EXPECT_EQ(f.totals().TotalDetail, rp(28000));
    answerYes(); // "Simpan Data Baru..?"
    press(Qt::Key_F9);
    // Two allocations are stored although the grid held three lines; the one without an invoice
    // was dropped.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(NoJual, ' ', ROUND(Nilai)) ORDER BY ItemSBayarJ) FROM tr_scrbayarjual"_s),
              u"J0002 8000,J0001 20000"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(KodeByr, ' ', ROUND(Nilai))) FROM tr_bayarjual_d"_s), u"TRF 28000"_s);
}

// Every text cell typed into in the payment's grids takes no more than its
// column holds; a longer paste is refused and named.
TEST_F(WholesaleFormsTest, TheGridsTextCellsHoldWhatTheirColumnsHold)
{
    auto &f = open<TFTransBayarJualNew>();
    testsupport::expectGridLimitedTo(*branch, *f.GridDetil, u"tr_bayarjual_d"_s, {u"NoBG"_s});
    // A customer and an open means line are needed before there is a cell to type into.
    answerDialog([](QDialog &d) {
        dynamic_cast<masterdata::TFlistCustomer &>(d).GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    press(Qt::Key_F4);
    press(Qt::Key_Escape); // the payment codes' list closed
    ASSERT_EQ(f.QDetail.recordCount(), 1);
    const QModelIndex noBG = f.GridDetil->model()->index(0, f.GridDetil->model()->columnOf(u"NoBG"_s));
    f.GridDetil->view()->setCurrentIndex(noBG);
    f.GridDetil->view()->edit(noBG);
    // The editor exists only after edit() has been called on the cell, and the check below stops
    // the test instead of using a null pointer.
    auto *cell = qobject_cast<QLineEdit *>(f.GridDetil->view()->indexWidget(noBG));
    ASSERT_NE(cell, nullptr);
    cell->setFocus();
    QGuiApplication::clipboard()->setText(QString(5000, u'x'));
    clearMessages();
    press(Qt::Key_V, Qt::ControlModifier);
    // The paste is refused as a whole. A cell holding the first 20 characters would mean the text
    // had been cut silently.
    EXPECT_TRUE(cell->text().isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{u"NoBg Terlalu Panjang, Maksimal 20 Karakter ..!"_s});
}

TEST_F(WholesaleFormsTest, ATypedCustomerCodeIsLookedUp)
{
    auto &f = open<TFTransBayarJualNew>();
    // The cases run in order on one form, and the third needs the second: C9 is refused both
    // times, but first the box goes back to empty and later to the C1 chosen in between.
    struct Case {
        QString typed;
        QString code, name; // held and shown after leaving the box
        QString message;    // the refusal, if any
    } cases[] = {
        {u"C9"_s, QString(), QString(), u"Kode Customer Diisi Dulu ..!"_s},
        {u"c1"_s, u"C1"_s, u"TOKO MAJU"_s, {}},
        {u"C9"_s, u"C1"_s, u"TOKO MAJU"_s, u"Kode Customer Diisi Dulu ..!"_s}, // C1 stays
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        clearMessages();
        type(u"dbKodeCust"_s, k.typed);
        // Leaving the box is what starts the lookup, so the focus has to move before anything is
        // compared.
        focus(u"dbKeterangan"_s);
        EXPECT_EQ(f.dbKodeCust->text(), k.code);
        EXPECT_EQ(f.dbNamaCust->text(), k.name);
        EXPECT_EQ(messageTexts(), k.message.isEmpty() ? QStringList() : QStringList{k.message});
    }
    // An unknown code typed and saved at once is refused before anything is asked.
    type(u"dbKodeCust"_s, u"C9"_s);
    // Cleared after typing, with the focus still in the box, so the single message expected is the
    // refusal raised by F9 and no question came with it.
    clearMessages();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Customer Diisi Dulu ..!"_s});
}

TEST_F(WholesaleFormsTest, AFailedReturnSaveKeepsItsNumberForTheNextAttempt)
{
    auto &f = open<TFTransReturJual>();
    f.dbNoJual->setText(u"J0001"_s);
    f.LoadInvoiceLines();
    ASSERT_EQ(f.QDetail.recordCount(), 2);
    // A posting dated 20 March closes the period that contains the work date of 14 March, which
    // makes the save fail in the database after the number has been drawn.
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-20','Ya')"_s);
    press(Qt::Key_F9);
    // The number stays in the form's header after the failure; that is what lets the next attempt
    // reuse it and leaves no gap in the numbering.
    const QString drawn = f.QMaster.field(u"NoRetJ"_s).asString();
    EXPECT_FALSE(drawn.isEmpty());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_retjual_m"_s), u"0"_s);
    EXPECT_EQ(f.QDetail.recordCount(), 2);
    branch->exec(u"DELETE FROM tm_posting"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(NoRetJ) FROM tr_retjual_m"_s), drawn);
    // The loaded lines start with their full quantities, so saving them unchanged returns the
    // whole invoice and settles it.
    EXPECT_EQ(invoice(), u"0.00 2025-03-14"_s);
}

TEST_F(WholesaleFormsTest, AFailedPaymentSaveKeepsItsNumberForTheNextAttempt)
{
    auto &f = open<TFTransBayarJualNew>();
    answerDialog([](QDialog &d) {
        dynamic_cast<masterdata::TFlistCustomer &>(d).GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    // Takes the invoice directly, without its list; the automatic payment supplies the means line.
    f.takeInvoice(u"J0001"_s, u"JT"_s, rp(20000));
    ASSERT_EQ(f.QDetail.recordCount(), 1);
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-20','Ya')"_s);
    answerYes();
    press(Qt::Key_F9);
    // The payment keeps its drawn number apart from the stored data, while the allocation stays on
    // the form and the invoice is untouched.
    const QString drawn = f.rememberedNumber();
    EXPECT_FALSE(drawn.isEmpty());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_bayarjual_m"_s), u"0"_s);
    EXPECT_EQ(invoice(), u"20000.00 -"_s);
    EXPECT_EQ(f.QScr.recordCount(), 1);

    branch->exec(u"DELETE FROM tm_posting"_s);
    // The second attempt asks its question again, so it needs an answer of its own.
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(NoBayarJ) FROM tr_bayarjual_m"_s), drawn);
    EXPECT_EQ(invoice(), u"0.00 2025-03-14"_s);
}

// The answer to a new return's or payment's COMMIT is lost with the server
// out of reach: the outcome is unknown and the entries stay. F9 again, with
// the link back, finds the document the COMMIT stored and says so; the
// invoice is settled once.
TEST_F(WholesaleFormsTest, F9AgainAfterALostCommitTellsTheDocumentStoredBefore)
{
    testsupport::LostCommit link(dm().dbMydac);
    for (const bool payment : {false, true}) {
        SCOPED_TRACE(payment ? "payment" : "return");
        // The branch is laid out anew for each round, as the return of the first round has settled
        // the invoice that the payment of the second needs open.
        layOutBranch();
        clearMessages();
        const QString table = payment ? u"tr_bayarjual_m"_s : u"tr_retjual_m"_s;
        // The two forms have different types, so the common closing at the end of the round goes
        // through the base class.
        QWidget *form = nullptr;
        const auto pick = [this] {
            answerDialog([](QDialog &d) {
                dynamic_cast<TFlistJualGrosir &>(d).GridlistDblClick();
                return int(QDialog::Accepted);
            });
        };
        if (payment) {
            auto &f = open<TFTransBayarJualNew>();
            form = &f;
            answerDialog([](QDialog &d) {
                dynamic_cast<masterdata::TFlistCustomer &>(d).GridlistDblClick();
                return int(QDialog::Accepted);
            });
            press(Qt::Key_F2);
            pick();
            press(Qt::Key_F3);
            ASSERT_EQ(f.QScr.recordCount(), 1);
            answerYes(); // "Simpan Data Baru..?"
        } else {
            form = &open<TFTransReturJual>();
            pick();
            // The same invoice list opens with F2 on the return and with F3 on the payment, where
            // F2 is the customer's key.
            press(Qt::Key_F2);
        }
        QString number;
        const QStringList told = f9AgainAfterALostCommit(link, [&] {
            // Reads what the COMMIT left behind. A number found here shows the document was stored
            // although its answer never arrived. The assertion inside leaves just this function,
            // not the test.
            number = value(u"SELECT GROUP_CONCAT(%1) FROM %2"_s.arg(payment ? u"NoBayarJ"_s : u"NoRetJ"_s, table));
            ASSERT_FALSE(number.isEmpty());
        });
        // Had the second F9 saved the entries again, there would be two documents; the invoice's
        // state below shows the amount was booked once.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + table), u"1"_s);
        EXPECT_EQ(invoice(), u"0.00 2025-03-14"_s);
        const QString document = payment ? u"Pembayaran No : "_s + number : u"Retur penjualan no RJ-"_s + number;
        EXPECT_EQ(told, QStringList{testsupport::storedBeforeMessage(document)});
        form->close();
        settle();
    }
}

TEST_F(WholesaleFormsTest, ADeleteInAClosedPeriodShowsTheDatabasesReason)
{
    // The return is written straight into the tables and booked, which brings the stock from 90 to
    // 91. The posting comes last, because it closes the period up to 12 March and with it the
    // return of 10 March.
    branch->exec(u"INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, TRansJual, NoJual, Nilai) VALUES"
                 u" ('RJ','R0000001','2025-03-10','C1','JT','J0001',1000);"
                 u"INSERT INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml,"
                 u" Satuan, Harga, Disc, Konv) VALUES ('RJ','R0000001',1,'JT','J0001',1,'BRG1','GD1',1,'SAK',1000,0,1);"
                 u"CALL StockAfter('ReturJual','R0000001');"
                 u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-12','Ya')"_s);
    fields().StatusForm = u"Edit"_s;
    auto &f = open<TFTransReturJual>();
    f.openReturn(u"R0000001"_s);
    ASSERT_EQ(f.QDetail.recordCount(), 1);
    answerYes(); // "Yakin Hapus Transaksi Retur Penjualan ..?"
    click(u"btnHapus"_s);
    // The question and the refusal. The reason's wording comes from the database, so it is only
    // required not to be empty.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_FALSE(messageTexts().last().isEmpty());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_retjual_d"_s), u"1"_s);
    // The failed deletion must leave everything as it was: the line, the stock with the returned
    // piece, and the return shown on the form.
    EXPECT_EQ(value(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG1'"_s), u"91"_s);
    EXPECT_EQ(f.dbNoRetJ->text(), u"R0000001"_s);
}

TEST_F(WholesaleFormsTest, TheListsHandBackTheChosenNumber)
{
    branch->exec(u"INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, NoJual, Nilai) VALUES"
                 u" ('RJ','R0000001','2025-03-10','C1','J0001',1000);"
                 u"INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('P0000001','2025-03-10','C1'),"
                 u" ('P0000002','2025-02-10','C1'), ('P0000003','2025-03-11','C9'), ('P0000010','2025-03-12','C1')"_s);
    {
        TFListReturJual list;
        answerDialog([&](QDialog &) {
            // The list lives outside the function and is used by reference, which is sound because
            // showModal returns only after the answer has run.
            EXPECT_EQ(list.shownRows().recordCount(), 1);
            list.GridlistDblClick();
            return int(QDialog::Accepted);
        });
        list.showModal();
        EXPECT_EQ(list.NoRetJTerpilih, u"R0000001"_s);
    }
    {
        // The work date's month only, and only payments of a known customer.
        TFlistBayarJ list;
        answerDialog([&](QDialog &) {
            EXPECT_TRUE(list.rbBulan->isChecked());
            // P0000001 and P0000010 remain. P0000002 is of February, and P0000003 belongs to C9,
            // which is not in tm_customer.
            EXPECT_EQ(list.shownRows().recordCount(), 2);
            list.GridlistDblClick();
            return int(QDialog::Accepted);
        });
        list.showModal();
        EXPECT_EQ(list.NoBayarJTerpilih, u"P0000001"_s);
    }
    {
        // The search lists what contains the text as typed, up to its last key.
        TFlistBayarJ list;
        answerDialog([&](QDialog &) {
            type(u"dbcari"_s, u"10"_s);
            press(Qt::Key_Return);
            // "10" is contained in P0000010 alone, while its first key "1" also matches P0000001,
            // so two rows would mean the last key was not searched.
            EXPECT_EQ(list.shownRows().recordCount(), 1);
            list.GridlistDblClick();
            return int(QDialog::Accepted);
        });
        list.showModal();
        EXPECT_EQ(list.NoBayarJTerpilih, u"P0000010"_s);
    }
    {
        TFlistBayarJ list;
        answerDialog([&](QDialog &) {
            list.dbcari->setFocus();
            press(Qt::Key_Escape);
            return int(QDialog::Rejected);
        });
        list.showModal();
        // Leaving the list with Escape hands back an empty number, which a caller can tell from a
        // choice.
        EXPECT_TRUE(list.NoBayarJTerpilih.isEmpty());
    }
}

TEST_F(WholesaleFormsTest, ThePaymentListShows200UntilATitleIsClicked)
{
    // Taking the sequence modulo 28 keeps all 205 dates between 1 and 28 March, inside the month
    // the list shows at first.
    branch->exec(u"INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust)"
                 u" SELECT CONCAT('P', LPAD(seq, 7, '0')), '2025-03-01' + INTERVAL (seq MOD 28) DAY, 'C1'"
                 u" FROM seq_1_to_205"_s);
    TFlistBayarJ list;
    answerDialog([&](QDialog &) {
        EXPECT_EQ(list.shownRows().recordCount(), 200);
        list.sortBy(u"TglBayarJ"_s);
        // Sorting by a title reads the complete result, since ordering just the first 200 could
        // hide the rows that belong on top.
        EXPECT_EQ(list.shownRows().recordCount(), 205);
        list.rbTahun->setChecked(true);
        // Changing the period loads the list afresh, and the limit of 200 applies again.
        EXPECT_EQ(list.shownRows().recordCount(), 200);
        return int(QDialog::Rejected);
    });
    list.showModal();
}

TEST_F(WholesaleFormsTest, ThePaymentDialogSplitsAndCancelHandsNothingBack)
{
    {
        TFBayarJualGrosir bayar;
        // The caller fills in the subtotal and the amount due; the dialog recalculates the amount
        // when the tax is typed, from 1,000,000 to 1,110,000 at 11 percent.
        bayar.dmdData.field(u"SubTotal"_s).setValue(rp(1000000));
        bayar.dmdData.field(u"Nilai"_s).setValue(rp(1000000));
        answerDialog([&](QDialog &) {
            EXPECT_EQ(focusedName(), u"dbBayarTunai"_s);
            // The discount and the extra charge only pass through: no entries for them.
            EXPECT_FALSE(bayar.dbDiscRp->isVisible());
            EXPECT_FALSE(bayar.dbTambahan->isVisible());
            type(u"dbPpn"_s, u"11"_s);
            press(Qt::Key_Return);
            EXPECT_EQ(bayar.dmdData.field(u"PpnRps"_s).asCurrency(), rp(110000));
            EXPECT_EQ(bayar.dmdData.field(u"Nilai"_s).asCurrency(), rp(1110000));
            type(u"dbBayarTunai"_s, u"1200000"_s);
            press(Qt::Key_Return);
            // Queued from inside the outer answer, as F2 opens the card dialog on top of the
            // payment dialog.
            answerDialog([](QDialog &d) {
                auto &card = dynamic_cast<trade::TFCreditCard &>(d);
                card.Hasil = false;
                return int(QDialog::Rejected);
            });
            press(Qt::Key_F2); // a cancelled card changes nothing
            press(Qt::Key_F9);
            return int(QDialog::Accepted);
        });
        bayar.showModal();
        EXPECT_TRUE(bayar.Hasil);
        // 1,200,000 in cash against 1,110,000 due gives 90,000 back, and the open amount holds the
        // same figure as a negative. The card's amount is still 0 after the cancelled entry.
        EXPECT_EQ(bayar.dmdData.field(u"Kembali"_s).asCurrency(), rp(90000));
        EXPECT_EQ(bayar.dmdData.field(u"Sisa"_s).asCurrency(), rp(-90000));
        EXPECT_EQ(bayar.dmdData.field(u"BayarCard"_s).asCurrency(), rp(0));
    }
    TFBayarJualGrosir bayar;
    bayar.dmdData.field(u"Nilai"_s).setValue(rp(5000));
    answerDialog([&](QDialog &) {
        type(u"dbBayarTunai"_s, u"9000"_s);
        press(Qt::Key_F10);
        return int(QDialog::Rejected);
    });
    bayar.showModal();
    // Cash had been typed before F10, so it is Hasil, and not the entered amounts, that tells the
    // caller whether the payment counts.
    EXPECT_FALSE(bayar.Hasil);
}

// The invoice box shows the return's invoice; a number typed over it that no
// invoice has leaves the return on the invoice whose lines it holds.
TEST_F(WholesaleFormsTest, ANumberTypedOverTheInvoiceAndNotFoundLeavesTheReturnOnItsInvoice)
{
    auto &f = open<TFTransReturJual>();
    answerDialog([](QDialog &d) {
        dynamic_cast<TFlistJualGrosir &>(d).GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    EXPECT_EQ(f.QMaster.field(u"NoJual"_s).asString(), u"J0001"_s);
    // Changes a line first, so the form holds an entry made for J0001 when the other number is
    // typed.
    EXPECT_TRUE(setCell(f.GridDetil, 0, 5, 4.0));
    type(u"dbNoJual"_s, u"J9999"_s);
    // Moves the focus off the box, so the typed number is looked up before the save.
    focus(u"dbKeterangan"_s);
    press(Qt::Key_F9);
    // The stored header must name the invoice its lines come from; with J9999 in it the return
    // would refer to an invoice that does not exist.
    EXPECT_EQ(value(u"SELECT NoJual FROM tr_retjual_m"_s), u"J0001"_s);
}

} // namespace
