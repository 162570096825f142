// The sales order form driven by its keys: a new order for a customer
// chosen in the list, with the customer warnings, lines priced and totalled,
// "No" to the question writing nothing, then saved; a stored order opened in
// mode "Edit", a line removed and one added, the stored lines exactly the
// grid's; a save without lines or customer refused.

#include "wholesale/TransSalesOrder.h"
#include "wholesale/ListSalesOrder.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/ListBarangAmbil.h"
#include "masterdata/ListCustomerEdit.h"
#include "platform/db/Connection.h"
#include "platform/db/Values.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/report/Output.h"

#include "platform/report/LayoutEditor.h"
#include "platform/report/Render.h"
#include "support/FaultProxy.h"
#include "support/GridLimits.h"
#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"
#include "support/Printers.h"

#include <QAbstractItemDelegate>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using wholesale::TFTransSalesOrder;

namespace {

// Fixture shared by the sales order tests. Each test starts from the same small branch data and a
// form in mode "Buat". The helpers fill lines through the grid and turn both the grid and the
// stored lines into short strings, so one comparison checks a whole order: its lines, their order
// and their number.
class TransSalesOrderTest : public testsupport::MasterFormTest {
protected:
    TransSalesOrderTest() : MasterFormTest(u"wsoform"_s) {}

    void prepareBranch() override
    {
        // The expected numbers below rest on these rows. C001 has 1000000 - 900000 = 100000 of
        // credit left, and its one invoice is 60 days old and unpaid. HargaAvg is the price a new
        // line takes, HargaGrosir the minimum per base unit. B1 alone has a second unit, an Ikat
        // of 12 Lbr. Children and headers are emptied first, so a COUNT(*) in a test sees that
        // test's orders only.
        branch->exec(
            u"DELETE FROM tr_pojual_d; DELETE FROM tr_pojual_m; DELETE FROM tr_jual_d; DELETE FROM tr_jual_m;"
            "DELETE FROM userlog; DELETE FROM tm_customer; DELETE FROM tm_barang; DELETE FROM tm_sales;"
            "DELETE FROM tm_setupall WHERE Groups IN ('Trans SO', 'Sales Order Grosir', 'Approval', 'Default List Order',"
            " 'Default List Filter');"
            "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans SO', '01', 'SO'),"
            " ('Sales Order Grosir', 'ModeCetak', 'lihat'), ('Approval', 'MinGPM', 'N');"
            "INSERT INTO tm_sales (KodeSales, NamaSales, Aktif) VALUES ('S01', 'Slamet', 'Y');"
            "INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, Aktif, KodeSales, CreditLimit, PiutangGalvalum,"
            " CustomerMutasi, Area) VALUES ('C001', 'Toko Rejeki', 'Jl. Pemuda 12', 'Semarang', 'Y', 'S01', 1000000,"
            " 900000, 'Ya', '21');"
            "INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, Berat, HargaAvg, HargaGrosir) VALUES"
            " ('B1', 'Seng Galvalum', 'Lbr', 'Ikat', 12, 2.5, 50000, 60000), ('B2', 'Baut', 'Pcs', NULL, 0, 0.01, 1000, 1200),"
            " ('B3', 'Talang', 'Btg', NULL, 0, 1, 30000, 35000);"
            "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Sisa, Nilai, TglBatal) VALUES"
            " ('JT', 'J0001', DATE_SUB(CURDATE(), INTERVAL 60 DAY), 'C001', 500000, 500000, '1899-12-30')"_s);
    }

    void SetUp() override
    {
        // The base class runs first and the values after it are this fixture's defaults. A test
        // for a stored order sets StatusForm to "Edit" before it opens the form, since the mode
        // decides what the form shows from the start.
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2026, 3, 2);
        fields().StatusForm = u"Buat"_s;
        dm().UserId = u"ADMIN"_s;
    }

    // Writes through the grid's model as an edit would, so the form's own reaction to a changed
    // cell (price, total, weight) is part of what is tested. Writing to the dataset directly could
    // bypass it. The columns used here are 1 for the item code, 3 for the quantity and 4 for the
    // unit. A refused value fails the test but does not stop it.
    void setCell(TFTransSalesOrder &f, int row, int column, const QVariant &v)
    {
        ui::DatasetModel *model = f.GridDetil->model();
        EXPECT_TRUE(model->setData(model->index(row, column), v)) << "column " << column;
    }
    void addLine(TFTransSalesOrder &f, const QString &code, double jml)
    {
        // The new line becomes the current one, so recNo() is read only after this call; read
        // before it, the code would go into another line.
        f.TambahBaris();
        setCell(f, f.dmdDetil.recNo(), 1, code);
        setCell(f, f.dmdDetil.recNo(), 3, jml);
    }
    // Gives one "ItemPo|Kodebrg|Jml|Harga|Total" group per line in the grid's own order, separated
    // by spaces: 2 of B1 at 50000 reads "1|B1|2|50000|100000". Cells are read by row number, so
    // the current line does not move. An empty grid gives an empty string.
    QString grid(TFTransSalesOrder &f)
    {
        QStringList rows;
        for (int r = 0; r < f.dmdDetil.recordCount(); ++r) {
            QStringList parts;
            for (const char *name : {"ItemPo", "Kodebrg", "Jml", "Harga", "Total"})
                parts << db::values::toString(f.dmdDetil.cell(r, f.dmdDetil.fieldIndex(QString::fromLatin1(name))));
            rows << parts.join(u'|');
        }
        return rows.join(u' ');
    }
    // The stored counterpart of grid(), without price and total, sorted by ItemPO because a table
    // has no order of its own. Quantities are rounded to whole numbers, so a fraction would not
    // show here. CONCAT_WS leaves out a NULL field together with its separator, which makes a
    // missing code or quantity visible as a shorter group.
    QString stored(const QString &number)
    {
        return value(u"SELECT GROUP_CONCAT(CONCAT_WS('|', ItemPO, KodeBrg, ROUND(Jml)) ORDER BY ItemPO SEPARATOR ' ')"
                     u" FROM tr_pojual_d WHERE NoPO = :n"_s,
                     {{u"n"_s, number}});
    }
};

// Follows one order from the empty form to the tables. The "No" comes before the "Yes" on the same
// entries, which also proves that a declined save leaves the form ready to be saved.
TEST_F(TransSalesOrderTest, ANewOrderWithItsWarningsIsSavedAfterANo)
{
    auto &f = open<TFTransSalesOrder>();
    EXPECT_FALSE(f.dbNoPo->isVisible());
    EXPECT_EQ(f.dbTransPo->text(), u"SO"_s);
    EXPECT_EQ(f.btnCetak->text(), u"F8 - &Lihat"_s);
    EXPECT_FALSE(f.discountEditable());
    // F6 switches discount entry on and off again. The label names what the next press does, so it
    // reads "Off" while the discount can be edited.
    press(Qt::Key_F6);
    EXPECT_TRUE(f.discountEditable());
    EXPECT_EQ(f.lSetDisc->text(), u"- Set Diskon Off"_s);
    press(Qt::Key_F6);
    EXPECT_FALSE(f.discountEditable());

    // The answer is set up before the key is pressed, because F3 opens the list as a dialog and
    // the test gets control back only once it is closed. The double click on the list takes its
    // current row, the one customer seeded.
    answerDialog([](QDialog &d) {
        auto &list = dynamic_cast<masterdata::TFlistCustomerEdit &>(d);
        EXPECT_TRUE(list.AktifSaja);
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F3);
    EXPECT_EQ(f.dbKodeCust->text(), u"C001"_s);
    EXPECT_EQ(f.lNamaCust->text(), u"Toko Rejeki"_s);
    // What is left of the limit is shown, not the limit itself: 1000000 - 900000 = 100000.
    EXPECT_EQ(f.dbCreditLimit->text(), u"100.000"_s);
    EXPECT_EQ(f.dmdMaster.field(u"KodeSales"_s).asString(), u"S01"_s);
    // The 60 day old invoice sets off both warnings, the second because no payment came in lately.
    // The order of the two messages is checked too.
    EXPECT_EQ(messageTexts(), (QStringList{u"Ada Piutang Nota melebihi 45 hari!"_s,
                                           u"Peringatan..! Ada piutang nota melebihi 30 hari!"_s}));
    clearMessages();

    addLine(f, u"B1"_s, 2);
    addLine(f, u"B2"_s, 10);
    // Prices come from the item master and totals from price times quantity: 2 x 50000 = 100000
    // and 10 x 1000 = 10000, together 110000.
    EXPECT_EQ(grid(f), u"1|B1|2|50000|100000 2|B2|10|1000|10000"_s);
    EXPECT_EQ(f.dbTotal->text(), u"110.000"_s);
    type(u"dbPPN"_s, u"10"_s);
    // Moving the focus away leaves the tax box, which is when its value counts. 10% of 110000 is
    // 11000, so the grand total is 121000.
    focus(u"dbKeterangan"_s);
    EXPECT_EQ(f.dbPPNRp->text(), u"11.000"_s);
    EXPECT_EQ(f.dbGrandTotal->text(), u"121.000"_s);
    // Weight is quantity times the item's weight: 2 x 2.5 + 10 x 0.01 = 5.10, shown with a decimal
    // comma.
    EXPECT_EQ(f.GridDetil->footerText(u"BeratTotal"_s), u"5,10 Kg"_s);

    answerNo(); // "Simpan Data Baru ..?"
    press(Qt::Key_F9);
    // The order's 121000 is above the 100000 left, so the limit warning appears, yet it only
    // precedes the question and does not stop the save.
    EXPECT_EQ(messageTexts(), (QStringList{u"Piutang customer ini melebihi credit limit!"_s, u"Simpan Data Baru ..?"_s}));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojual_m"_s), u"0"_s);
    // A declined save must leave no trace in the user log either, not just no order.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), u"0"_s);
    clearMessages();

    answerYes();
    press(Qt::Key_F9);
    // The order number is given at the save, so the test reads it back. This works because the
    // table was empty before and holds this one order.
    const QString number = value(u"SELECT NoPO FROM tr_pojual_m"_s);
    EXPECT_EQ(messageTexts().last(), u"Simpan Data Baru No : "_s + number + u", Berhasil .."_s);
    EXPECT_EQ(messages().last().kind, ui::MessageKind::Information); // a success, not a warning
    EXPECT_EQ(stored(number), u"1|B1|2 2|B2|10"_s);
    // Nilai holds the total with tax, 110000 + 11000 = 121000, and the tax is stored beside it as
    // an amount. The salesman came along with the customer.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', KodeCust, KodeSales, ROUND(Nilai), ROUND(PPNRps)) FROM tr_pojual_m"_s),
              u"C001|S01|121000|11000"_s);
    // A successful save empties the form for the next order, so another F9 cannot store the same
    // entries twice.
    EXPECT_TRUE(f.dmdDetil.isEmpty());
    EXPECT_EQ(f.dbKodeCust->text(), QString());
    // "Hapus Semua" leaves the order just saved alone in mode "Buat".
    click(u"btnHapusAll"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojual_d"_s), u"2"_s);
}

// The answer to a new order's COMMIT is lost with the server out of reach:
// the outcome is unknown and the entries stay. F9 again, with the link
// back, finds the order stored and says so instead of storing a second one.
TEST_F(TransSalesOrderTest, F9AgainAfterALostCommitTellsTheOrderStoredBefore)
{
    testsupport::LostCommit link(dm().dbMydac);
    auto &f = open<TFTransSalesOrder>();
    answerDialog([](QDialog &d) {
        dynamic_cast<masterdata::TFlistCustomerEdit &>(d).GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F3);
    addLine(f, u"B2"_s, 1);
    clearMessages();
    answerYes(); // "Simpan Data Baru ..?"
    QString number;
    f9AgainAfterALostCommit(link, [&] {
        // GROUP_CONCAT rather than a plain column makes a duplicate visible: two orders would give
        // "a,b", which matches neither the message nor a stored order below. No order gives an
        // empty value. The ASSERT leaves only this lambda, not the test.
        number = value(u"SELECT GROUP_CONCAT(NoPO) FROM tr_pojual_m"_s);
        ASSERT_FALSE(number.isEmpty());
    });
    // Only information messages are compared, so the question and whatever is said about the lost
    // link do not count here. The one expected message names the order that was already stored.
    EXPECT_EQ(messageTexts(ui::MessageKind::Information),
              QStringList{testsupport::storedBeforeMessage(u"No SO : "_s + number)});
    EXPECT_EQ(stored(number), u"1|B2|1"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojual_m"_s), u"1"_s);
    EXPECT_TRUE(f.dmdDetil.isEmpty());
}

// Takes a stored order through a screen-only line, the removal of a stored line and a save, and
// compares the table after each step, because the two kinds of removal act differently.
TEST_F(TransSalesOrderTest, AnEditedOrderKeepsExactlyTheGridsLines)
{
    // Nilai is stored as 0 although the lines add up to 115000, so the total shown after opening
    // can only come from the lines. Updater starts at 1 so that a change to the order can be seen.
    branch->exec(u"INSERT INTO tr_pojual_m (NoPO, TglPO, KodeCust, KodeSales, Valas, ExRate, PPN, Nilai, Updater) VALUES"
                 " ('26000007', '2026-03-01', 'C001', 'S01', 'IDR', 1, 0, 0, 1);"
                 "INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv, Harga, Disc) VALUES"
                 " ('26000007', 1, 'B1', 1, 'Lbr', 1, 50000, 0), ('26000007', 2, 'B2', 5, 'Pcs', 1, 1000, 0),"
                 " ('26000007', 3, 'B3', 2, 'Btg', 1, 30000, 0)"_s);
    fields().StatusForm = u"Edit"_s;
    auto &f = open<TFTransSalesOrder>();
    EXPECT_TRUE(f.dbNoPo->isVisible());
    type(u"dbNoPo"_s, u"26000007"_s);
    answerYes(); // "Edit No Sales Order 26000007..?"
    // Return in the number box loads the order, after a question. The answer has to be waiting
    // before the key is pressed.
    press(Qt::Key_Return);
    EXPECT_EQ(grid(f), u"1|B1|1|50000|50000 2|B2|5|1000|5000 3|B3|2|30000|60000"_s);
    EXPECT_EQ(f.dbTotal->text(), u"115.000"_s);

    // A line added on the screen and removed again takes no stored line with it.
    addLine(f, u"B2"_s, 7);
    answerYes(); // "Yakin Hapus Input Detil Sales Order, Kode Barang : 'B2'..?"
    click(u"btnHapus"_s);
    // The removed line had never been saved, so all three stored lines must still be there,
    // including item 2, which has the same item code B2.
    EXPECT_EQ(stored(u"26000007"_s), u"1|B1|1 2|B2|5 3|B3|2"_s);

    // The second stored line goes at once.
    f.dmdDetil.moveTo(1);
    answerYes(); // "Yakin Hapus Detil salesorder, ..., No Item : 2..?"
    click(u"btnHapus"_s);
    // For a stored line the question names the order and the item number, while for an unsaved
    // line it names the item code. The text therefore shows which of the two removals took place.
    EXPECT_EQ(messageTexts().last(), u"Yakin Hapus Detil salesorder, No Sales Order : '26000007', No Item : 2..?"_s);
    EXPECT_EQ(stored(u"26000007"_s), u"1|B1|1 3|B3|2"_s);
    // Removing a stored line writes at once, without F9, and counts as a change to the order:
    // Updater goes from 1 to 2.
    EXPECT_EQ(value(u"SELECT Updater FROM tr_pojual_m"_s), u"2"_s);

    addLine(f, u"B2"_s, 4);
    // The added line shows a number no other line has until the save renumbers.
    EXPECT_EQ(grid(f), u"1|B1|1|50000|50000 3|B3|2|30000|60000 4|B2|4|1000|4000"_s);
    answerYes(); // "Simpan Edit Data No : 26000007 ..?"
    press(Qt::Key_F9);
    // The save closes the gap left by the removed line: items 1, 3 and 4 on the screen are stored
    // as 1, 2 and 3 in the same order.
    EXPECT_EQ(stored(u"26000007"_s), u"1|B1|1 2|B3|2 3|B2|4"_s);
    // The header follows the remaining lines, 50000 + 60000 + 4000 = 114000, and keeps its
    // currency and customer.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', ROUND(Nilai), Valas, KodeCust) FROM tr_pojual_m"_s), u"114000|IDR|C001"_s);
}

// "Keluar" in the order list chooses nothing: the order on the screen stays
// and nothing is asked.
TEST_F(TransSalesOrderTest, KeluarInTheOrderListAsksNothing)
{
    // Two orders are stored so that the list has another one to offer; if leaving the list took a
    // row after all, the number or the lines could change.
    branch->exec(u"INSERT INTO tr_pojual_m (NoPO, TglPO, KodeCust, KodeSales, Valas, ExRate, PPN, Nilai, Updater) VALUES"
                 " ('26000007', '2026-03-01', 'C001', 'S01', 'IDR', 1, 0, 0, 1), ('26000008', '2026-03-02', 'C001',"
                 " 'S01', 'IDR', 1, 0, 0, 1);"
                 "INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv, Harga, Disc) VALUES"
                 " ('26000007', 1, 'B1', 1, 'Lbr', 1, 50000, 0), ('26000008', 1, 'B2', 5, 'Pcs', 1, 1000, 0)"_s);
    fields().StatusForm = u"Edit"_s;
    auto &f = open<TFTransSalesOrder>();
    type(u"dbNoPo"_s, u"26000007"_s);
    answerYes(); // "Edit No Sales Order 26000007..?"
    press(Qt::Key_Return);
    // Opening the order asked its own question. It is cleared so that the empty message list below
    // speaks for the list alone.
    clearMessages();
    answerDialog([](QDialog &d) {
        // The list's own button closes it and its result is passed on unchanged, so the test
        // covers what the button really does instead of forcing a rejection.
        dynamic_cast<wholesale::TFlistSalesOrder &>(d).btnKeluar->click();
        return d.result();
    });
    // F1 is pressed with the focus in the number box, where it opens the order list.
    focus(u"dbNoPo"_s);
    press(Qt::Key_F1);
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_EQ(f.dbNoPo->text(), u"26000007"_s);
    EXPECT_EQ(grid(f), u"1|B1|1|50000|50000"_s);
}

// The checks run in order, customer first and lines second, and each refusal leaves the form
// usable: the same form saves once both are filled in.
TEST_F(TransSalesOrderTest, ASaveWithoutCustomerOrLinesWritesNothing)
{
    auto &f = open<TFTransSalesOrder>();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Pengisian Data Tidak Lengkap* ..!"_s});
    clearMessages();
    // BARU01 is not in the customer master. The order is accepted with it all the same, as the
    // last check shows.
    type(u"dbKodeCust"_s, u"BARU01"_s); // a typed code is the order's customer
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojual_m"_s), u"0"_s);
    // A refused save must not leave a transaction open on the shared connection, or later
    // statements would run inside it.
    EXPECT_FALSE(dm().dbMydac.inTransaction());
    clearMessages();
    addLine(f, u"B3"_s, 1);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT KodeCust FROM tr_pojual_m"_s), u"BARU01"_s);
}

// The layout print: the order on the screen through the built-in layout,
// which a layout file in the Report folder beside the program replaces.
TEST_F(TransSalesOrderTest, TheLayoutPrintTakesTheReportFoldersLayout)
{
    // Stands in for the program's folder and is deleted with its contents when the test ends. It
    // starts without a Report folder, so the first print has no layout file to find.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    fields().programFolder = folder.path();
    fields().NamaPerusahaan = u"PT Contoh"_s;
    branch->exec(u"INSERT INTO tr_pojual_m (NoPO, TglPO, KodeCust, Valas, ExRate, PPN) VALUES"
                 " ('26000008', '2026-03-01', 'C001', 'IDR', 1, 10);"
                 "INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv, Harga, Disc) VALUES"
                 " ('26000008', 1, 'B1', 1, 'Lbr', 1, 50000, 0), ('26000008', 2, 'B2', 5, 'Pcs', 1, 1000, 0)"_s);
    fields().StatusForm = u"Edit"_s;
    auto &f = open<TFTransSalesOrder>();
    // With no order number entered there is nothing to print, and F8 says so instead of printing
    // an empty page.
    press(Qt::Key_F8);
    EXPECT_EQ(messageTexts(), QStringList{u"Nomor Sales Order Tidak Boleh Blank* ..!"_s});
    clearMessages();
    type(u"dbNoPo"_s, u"26000008"_s);
    answerYes();
    press(Qt::Key_Return);
    f.lNamaCust->setText(u"Toko Rejeki"_s);

    // Reduces the latest print job to text in page order: "code=total" for a detail band and
    // "name:text" for the listed elements. An element that is missing or empty is left out, so the
    // result also shows what was not printed. At least one job must exist, which the size checks
    // before each call ensure.
    auto printed = [](const report::OutputRecorder &recorder) {
        QStringList texts;
        for (const report::Page &page : recorder.jobs().back().document.pages)
            for (const report::PlacedBand &band : page.bands) {
                if (band.kind == report::BandKind::Detail)
                    texts << band.text(u"Kodebrg"_s) + u"="_s + band.text(u"Total"_s);
                for (const char *name : {"NoSO", "Tanggal", "NamaCust", "SubTotal", "PpnRps", "GrandTotal"})
                    if (!band.text(QString::fromLatin1(name)).isEmpty())
                        texts << QString::fromLatin1(name) + u":"_s + band.text(QString::fromLatin1(name));
            }
        return texts;
    };
    // From here on print jobs are recorded. The same recorder serves both prints, which is why the
    // second expects two jobs.
    report::OutputRecorder recorder;
    press(Qt::Key_F8); // no layout file: the built-in layout
    ASSERT_EQ(recorder.jobs().size(), 1u) << messageTexts().join(u'|').toStdString();
    // 50000 + 5000 = 55000, 10% tax on it is 5500, and the sum is 60500.
    EXPECT_EQ(printed(recorder), (QStringList{u"NoSO:26000008"_s, u"Tanggal:01/03/2026"_s, u"NamaCust:Toko Rejeki"_s,
                                              u"B1=50.000"_s, u"B2=5.000"_s, u"SubTotal:55.000"_s,
                                              u"PpnRps:5.500"_s, u"GrandTotal:60.500"_s}));

    // The folder and file appear while the form is already open, so the next print passes only if
    // the layout is looked up at each print and not once at opening.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"Report"_s));
    QFile layout(folder.path() + u"/Report/LapInvoiceSO.rtm"_s);
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    // This layout leaves out the number, date and totals on purpose. Their absence from the second
    // print proves that the file was used and not the built-in layout.
    layout.write("report LapInvoiceSO\npipeline pipDetil\npage paper=a4 margins=10,10,10,10\n"
                 "band title height=10\n"
                 "  expression name=NamaCust rect=0,0,100,5 source=\":ppNamaCust\"\n"
                 "band detail height=5\n"
                 "  field name=Kodebrg rect=0,0,30,5 source=Kodebrg\n"
                 "  field name=Total rect=30,0,30,5 source=Total format=\"#,##0\"\n");
    // Closing writes buffered text out to disk; printed before that, the layout could be read
    // incomplete.
    layout.close();
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 2u);
    EXPECT_EQ(printed(recorder), (QStringList{u"NamaCust:Toko Rejeki"_s, u"B1=50.000"_s, u"B2=5.000"_s}));
}

// A right click on the print button opens the layout editor on the print:
// the built-in layout, the order on the screen, saved to the Report folder.
TEST_F(TransSalesOrderTest, ARightClickOnThePrintButtonDesignsThePrint)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    fields().programFolder = folder.path();
    branch->exec(u"INSERT INTO tr_pojual_m (NoPO, TglPO, KodeCust, Valas, ExRate, PPN) VALUES"
                 " ('26000007', '2026-03-01', 'C001', 'IDR', 1, 0);"
                 "INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv, Harga, Disc) VALUES"
                 " ('26000007', 1, 'B1', 2, 'Lbr', 1, 50000, 0)"_s);
    fields().StatusForm = u"Edit"_s;
    auto &f = open<TFTransSalesOrder>();
    type(u"dbNoPo"_s, u"26000007"_s);
    answerYes();
    press(Qt::Key_Return);
    // Filled inside the dialog handler and checked after it, because the editor no longer exists
    // once the click has been handled.
    QString title, path, problem;
    QStringList codes;
    answerDialog([&](QDialog &d) {
        auto &editor = dynamic_cast<report::LayoutEditor &>(d);
        title = editor.windowTitle();
        problem = editor.problem();
        // The editor's document is searched for detail bands to prove that it previews the order
        // on the screen: its single line B1 must come up as the only code.
        for (const report::Page &page : editor.document().pages)
            for (const report::PlacedBand &band : page.bands)
                if (band.kind == report::BandKind::Detail)
                    codes << band.text(u"Kodebrg"_s);
        // The editor is left without saving, so this test covers opening it and not the writing of
        // a layout file.
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(f.btnCetak, Qt::RightButton);
    settle();
    EXPECT_EQ(title, u"Design Report - LapInvoiceSO"_s);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(codes, QStringList{u"B1"_s});
    // The only message is the question from loading the order, so opening the editor asked and
    // reported nothing.
    EXPECT_EQ(messageTexts(), QStringList{u"Edit No Sales Order 26000007..?"_s});
}

// The item code typed into a line takes no more than its column holds.
TEST_F(TransSalesOrderTest, TheGridsTextCellsHoldWhatTheirColumnsHold)
{
    auto &f = open<TFTransSalesOrder>();
    // The limit is taken from the KodeBrg column of the branch's own table, so the test follows
    // the table if the column's size changes.
    testsupport::expectGridLimitedTo(*branch, *f.GridDetil, u"tr_pojual_d"_s, {u"KodeBrg"_s});
}

// The multi-item list: lines whose item is no longer ticked go (two
// adjacent ones both), newly ticked items come in priced.
TEST_F(TransSalesOrderTest, TheMultiItemListReplacesTheLines)
{
    // B4 is in the item master but not on the order. Its HargaAvg of 2000 is the price the new
    // line is expected to take.
    branch->exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Berat, HargaAvg) VALUES ('B4', 'Paku', 'Kg', 1, 2000)"_s);
    auto &f = open<TFTransSalesOrder>();
    addLine(f, u"B1"_s, 1);
    addLine(f, u"B2"_s, 2);
    addLine(f, u"B3"_s, 3);
    answerDialog([](QDialog &d) {
        auto &list = dynamic_cast<masterdata::TFlistBarangAmbil &>(d);
        // The list starts out with the order's present lines as its ticked items.
        EXPECT_EQ(list.dmdAmbil.recordCount(), 3);
        list.dmdAmbil.first();
        // After a removal the next record becomes current, so the second call removes B2 without
        // moving. Two neighbours are removed because a loop over the order's lines that steps on
        // after each removal would skip the second one.
        list.dmdAmbil.remove(); // B1
        list.dmdAmbil.remove(); // B2
        // Enters B4 as a ticked item would stand in the list. No price is set, so the one in the
        // grid has to come from the form.
        list.dmdAmbil.append();
        list.dmdAmbil.field(u"KodeBrg"_s).setValue(u"B4"_s);
        list.dmdAmbil.field(u"NamaBrg"_s).setValue(u"Paku"_s);
        list.dmdAmbil.field(u"Jml"_s).setValue(4.0);
        list.dmdAmbil.field(u"Satuan"_s).setValue(u"Kg"_s);
        list.dmdAmbil.field(u"Konv"_s).setValue(1.0);
        list.dmdAmbil.field(u"Berat"_s).setValue(2.5);
        list.dmdAmbil.post();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F4);
    // B3 keeps its number 3 and B4 takes the free number 2, so item numbers need not rise down the
    // grid before a save. 4 x 2000 = 8000, and with the 90000 of B3 the total is 98000.
    EXPECT_EQ(grid(f), u"3|B3|3|30000|90000 2|B4|4|2000|8000"_s);
    EXPECT_EQ(f.dbTotal->text(), u"98.000"_s);
}

// An item chosen in the basket with a double click (not ticked with Space)
// comes in as if it had been ticked; the lines already there stay.
TEST_F(TransSalesOrderTest, AnItemDoubleClickedInTheBasketComesIn)
{
    // The basket shows stock, so B1 and B3 get stock in the items' default warehouse GD. B2 gets
    // none.
    branch->exec(u"UPDATE tm_barang SET DefaultGdJual = 'GD', Aktif = 'Y';"
                 "DELETE FROM tm_stockbrg WHERE KodeBrg IN ('B1', 'B2', 'B3');"
                 "INSERT INTO tm_stockbrg (KodeBrg, NamaBrg, KodeGd, StockAkhir) VALUES"
                 " ('B1', 'Seng Galvalum', 'GD', 5), ('B3', 'Talang', 'GD', 2)"_s);
    auto &f = open<TFTransSalesOrder>();
    addLine(f, u"B1"_s, 2);
    answerDialog([](QDialog &d) {
        auto &list = dynamic_cast<masterdata::TFlistBarangAmbil &>(d);
        // Puts the list on B3 first, since the double click takes the current row.
        EXPECT_TRUE(list.shownRows().locate(u"KodeBrg"_s, u"B3"_s));
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F4);
    // The double-clicked item comes in with quantity 1, and B1 keeps the 2 entered before.
    EXPECT_EQ(grid(f), u"1|B1|2|50000|100000 2|B3|1|30000|30000"_s);
}

// A line moved to a larger unit takes that unit's price (the price of one
// base unit times its factor), and its minimum and weight likewise; back
// again, the base unit's.
TEST_F(TransSalesOrderTest, AUnitChangeTakesTheUnitsPrice)
{
    auto &f = open<TFTransSalesOrder>();
    addLine(f, u"B1"_s, 2);
    const int row = f.dmdDetil.recNo();
    // The cases run in this order on one line, and the second undoes the first. One Ikat is 12
    // Lbr, so the price is 12 x 50000 = 600000, the minimum 12 x 60000 = 720000 and the weight 2 x
    // 12 x 2.5 = 60. Back in Lbr all three must return to the base unit's values, without a factor
    // left over.
    const struct {
        const char16_t *unit;
        const char *line;
        double minimum;
        const char16_t *weight;
    } cases[] = {
        {u"Ikat", "1|B1|2|600000|1200000", 720000, u"60,00 Kg"},
        {u"Lbr", "1|B1|2|50000|100000", 60000, u"5,00 Kg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        setCell(f, row, 4, QString::fromUtf16(c.unit));
        EXPECT_EQ(grid(f), QString::fromLatin1(c.line));
        EXPECT_DOUBLE_EQ(db::values::toFloat(f.dmdDetil.cell(row, f.dmdDetil.fieldIndex(u"HargaMinim"_s))), c.minimum);
        EXPECT_EQ(f.GridDetil->footerText(u"BeratTotal"_s), QString::fromUtf16(c.weight));
    }
    EXPECT_EQ(f.dbTotal->text(), u"100.000"_s);
}

// A stored line of a larger unit, opened again, keeps its price and has its
// minimum per that unit.
TEST_F(TransSalesOrderTest, AStoredLineOfALargerUnitHasItsMinimumPerThatUnit)
{
    // The stored price of 650000 differs from the 12 x 50000 = 600000 a fresh line would take, so
    // a line priced anew on opening would be noticed.
    branch->exec(u"INSERT INTO tr_pojual_m (NoPO, TglPO, KodeCust, Valas, ExRate) VALUES"
                 " ('26000009', '2026-03-01', 'C001', 'IDR', 1);"
                 "INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv, Harga, Disc) VALUES"
                 " ('26000009', 1, 'B1', 2, 'Ikat', 12, 650000, 0), ('26000009', 2, 'B2', 5, 'Pcs', 1, 1000, 0)"_s);
    fields().StatusForm = u"Edit"_s;
    auto &f = open<TFTransSalesOrder>();
    type(u"dbNoPo"_s, u"26000009"_s);
    answerYes();
    press(Qt::Key_Return);
    EXPECT_EQ(grid(f), u"1|B1|2|650000|1300000 2|B2|5|1000|5000"_s);
    const int minimum = f.dmdDetil.fieldIndex(u"HargaMinim"_s);
    // The minimum is worked out from the item and the line's factor, 12 x 60000 = 720000. The line
    // in base units has 1 x 1200 = 1200.
    EXPECT_DOUBLE_EQ(db::values::toFloat(f.dmdDetil.cell(0, minimum)), 720000);
    EXPECT_DOUBLE_EQ(db::values::toFloat(f.dmdDetil.cell(1, minimum)), 1200);
}

// A branch split into divisions: nothing before a division is chosen; the
// division's limit, receivable and salesman of the customer.
TEST_F(TransSalesOrderTest, ABranchOfDivisionsAsksForTheDivisionFirst)
{
    const QString cabang = u"`%1`.tm_cabang"_s.arg(testsupport::sharedDatabase());
    // The division rows are in the shared database, which the fixture does not empty. Rows for
    // this branch are therefore deleted before the insert, and again at the end so that other
    // tests see an undivided branch.
    branch->exec(u"DELETE FROM %1 WHERE DatabaseName = DATABASE();"
                 "INSERT INTO %1 (Cabang, DatabaseName, PecahDivisi, UrutDivisi) VALUES"
                 " ('SMG-GALV', DATABASE(), 'Ya', 1), ('SMG-NON', DATABASE(), 'Ya', 2);"
                 "UPDATE tm_customer SET CreditLimitDivisi2 = 700000, PiutangDivisi2 = 200000, SalesDivisi2 = 'S02'"_s
                     .arg(cabang));
    auto &f = open<TFTransSalesOrder>();
    EXPECT_TRUE(f.dbDivisiJual->isVisible());
    // Both the customer list and the item list depend on the division, so each key is refused with
    // the same message and no dialog opens.
    press(Qt::Key_F3);
    press(Qt::Key_F4);
    EXPECT_EQ(messageTexts(), QStringList(2, u"Mohon pilih divisi terlebih dahulu!"_s));
    clearMessages();
    f.dbDivisiJual->setCurrentIndex(1);
    // Setting the index from code does not emit activated(), which Qt sends only for a choice by
    // the user, so the test emits it itself.
    emit f.dbDivisiJual->activated(1);
    answerDialog([](QDialog &d) {
        dynamic_cast<masterdata::TFlistCustomerEdit &>(d).GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F3);
    // The second division's own figures count: 700000 - 200000 = 500000, not the 100000 of the
    // undivided customer. The salesman is that division's as well.
    EXPECT_EQ(f.dbCreditLimit->text(), u"500.000"_s);
    EXPECT_EQ(f.dmdMaster.field(u"KodeSales"_s).asString(), u"S02"_s);
    addLine(f, u"B3"_s, 1);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', DivisiJual, KodeSales) FROM tr_pojual_m"_s), u"SMG-NON|S02"_s);
    branch->exec(u"DELETE FROM %1 WHERE DatabaseName = DATABASE()"_s.arg(cabang));
}

// The shared database cannot be read (the data module names one the server
// does not hold): the form says so, naming it, when it opens, and F9 refuses
// and stores nothing; read again at F9, the division is asked for first.
TEST_F(TransSalesOrderTest, WhileTheSharedDatabaseCannotBeReadNoOrderIsStored)
{
    // The branch is divided here too, so once the shared database can be read again the form has a
    // division to ask for.
    branch->exec(u"DELETE FROM `%1`.tm_cabang WHERE DatabaseName = DATABASE();"
                 "INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName, PecahDivisi, UrutDivisi) VALUES"
                 " ('SMG-GALV', DATABASE(), 'Ya', 1), ('SMG-NON', DATABASE(), 'Ya', 2)"_s.arg(testsupport::sharedDatabase()));
    const QString lost = testsupport::sharedDatabaseName() + u"_hilang"_s;
    // Set before the form opens, because the first attempt to read the divisions happens then.
    dm().sharedDatabase = lost;
    auto &f = open<TFTransSalesOrder>();
    ASSERT_EQ(messageTexts().size(), 1);
    // Only the start of the message is compared, up to the line break; the text after it is left
    // open. The size is asserted first because front() needs an element.
    EXPECT_TRUE(messageTexts().front().startsWith(u"Data divisi di database bersama %1 tidak dapat dibaca, sales order"
                                                  u" belum dapat disimpan sampai database itu dapat dibaca ..!\n"_s.arg(lost)))
        << messageTexts().front().toStdString();
    answerDialog([](QDialog &d) {
        dynamic_cast<masterdata::TFlistCustomerEdit &>(d).GridlistDblClick();
        return int(QDialog::Accepted);
    });
    // Customer and lines can still be entered while the divisions are unknown; only the save is
    // refused.
    press(Qt::Key_F3);
    addLine(f, u"B3"_s, 1);
    clearMessages();
    press(Qt::Key_F9);
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().front().startsWith(
        u"Data divisi di database bersama %1 tidak dapat dibaca, sales order tidak disimpan ..!\n"_s.arg(lost)))
        << messageTexts().front().toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojual_m"_s), u"0"_s);
    // The refusal keeps the entered line, so the user can try again without typing it anew.
    EXPECT_EQ(f.dmdDetil.recordCount(), 1);

    // The name is put right while the form stays open. F9 then reads the divisions again, shows
    // the division box and stops at the missing choice, still without storing anything.
    dm().sharedDatabase = testsupport::sharedDatabaseName();
    clearMessages();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Mohon pilih divisi terlebih dahulu!"_s});
    EXPECT_TRUE(f.dbDivisiJual->isVisible());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojual_m"_s), u"0"_s);
    branch->exec(u"DELETE FROM `%1`.tm_cabang WHERE DatabaseName = DATABASE()"_s.arg(testsupport::sharedDatabase()));
}

// The customer warnings on leaving the customer box, none of them blocking:
// an invoice open over 45 days, invoices over 30 days without a payment in
// the last 30 days; an unknown salesman is refused.
TEST_F(TransSalesOrderTest, CustomerWarningsAndAnUnknownSalesman)
{
    // Payments are emptied first, so the one for W3 is the only recent payment. Each customer has
    // at most one invoice, which keeps each case down to one age and one payment state.
    branch->exec(u"DELETE FROM tr_bayarjual_m; DELETE FROM tr_scrbayarjual;"
                 "INSERT INTO tm_customer (KodeCust, NamaCust, Aktif) VALUES ('W1', 'Satu', 'Y'), ('W2', 'Dua', 'Y'),"
                 " ('W3', 'Tiga', 'Y'), ('W4', 'Empat', 'Y');"
                 "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Sisa, Nilai, TglBatal) VALUES"
                 " ('JT', 'W0001', DATE_SUB(CURDATE(), INTERVAL 35 DAY), 'W2', 800, 800, '1899-12-30'),"
                 " ('JT', 'W0002', DATE_SUB(CURDATE(), INTERVAL 60 DAY), 'W3', 800, 800, '1899-12-30'),"
                 " ('JT', 'W0003', DATE_SUB(CURDATE(), INTERVAL 5 DAY), 'W4', 800, 800, '1899-12-30');"
                 "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('WB01', DATE_SUB(NOW(), INTERVAL 3 DAY), 'W3');"
                 "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) VALUES"
                 " ('WB01', 1, 'JT', 'W0002', 200)"_s);
    const QString over45 = u"Ada Piutang Nota melebihi 45 hari!"_s;
    const QString over30 = u"Peringatan..! Ada piutang nota melebihi 30 hari!"_s;
    // The two warnings are independent. At 35 days W2 is past 30 but not 45. W3 at 60 days is past
    // both, but its payment 3 days ago silences the 30 day warning and not the other. C001 has the
    // same age without a payment and gets both.
    const struct {
        const char16_t *code;
        QStringList warnings;
    } cases[] = {
        {u"W1", {}},                 // no invoices
        {u"W2", {over30}},           // 35 days, nothing paid since
        {u"W3", {over45}},           // 60 days, but paid 3 days ago
        {u"W4", {}},                 // 5 days
        {u"C001", {over45, over30}}, // 60 days, nothing paid
    };
    auto &f = open<TFTransSalesOrder>();
    for (const auto &c : cases) {
        clearMessages();
        type(u"dbKodeCust"_s, QString::fromUtf16(c.code));
        // The warnings come when the customer box is left, so the focus has to move before the
        // messages are read.
        focus(u"dbKeterangan"_s);
        EXPECT_EQ(messageTexts(), c.warnings) << QString::fromUtf16(c.code).toStdString();
    }

    clearMessages();
    type(u"dbKodeSales"_s, u"X9"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts(), QStringList{u"Kode sales 'X9' tidak ada di master sales ..!"_s});
    // Focus stays in the salesman box after the refusal, so the code can be corrected on the spot.
    // The valid S01 then passes without a message and reaches the order's record.
    EXPECT_EQ(focusedName(), u"dbKodeSales"_s);
    clearMessages();
    type(u"dbKodeSales"_s, u"S01"_s);
    press(Qt::Key_Return);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(f.dmdMaster.field(u"KodeSales"_s).asString(), u"S01"_s);
}

// A mistyped number must neither reach the order nor vanish: the line keeps its old quantity while
// the cell editor keeps the typed text.
TEST_F(TransSalesOrderTest, LettersTypedIntoAQuantityAreRefusedWithAMessageAndKeptForCorrection)
{
    auto &f = open<TFTransSalesOrder>();
    addLine(f, u"B2"_s, 10);
    // The text is the digit 1 followed by the letter O, an easy slip for 10. Read leniently it
    // could pass as 1, so the unchanged quantity of 10 below matters.
    QLineEdit *editor = typeInCell(f.GridDetil->view(), f.GridDetil->model()->index(0, 3), u"1O"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"JUMLAH 1O Bukan Angka ..!"_s});
    EXPECT_EQ(grid(f), u"1|B2|10|1000|10000"_s);
    // The editor must still be open after the refusal; this is asserted because the next line
    // reads its text.
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), u"1O"_s);
}

} // namespace
