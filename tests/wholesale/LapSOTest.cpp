// The sales order report: the order statement under a table of filters
// (period, customer, item, number, salesman, "Nilai > 0", the user's sales
// area), the lines of "Filter (Detail)", and the two deletes behind the
// password for deleting sales orders, asked once per form.

#include "wholesale/LapSO.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/PasswordNotaLimit.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/xlsx/Reader.h"

#include "support/MasterFormTest.h"
#include "support/Printers.h"
#include "support/Statements.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wholesale;

namespace {

// Four orders cover the edges of the statement: SO1 has two lines, SO2 has a value of 0, SO3 has
// no lines, and the only line of SO4 names item ZZ, which tm_barang does not know. The first test
// works on the statement alone. The second is one long session on the form, where the listing left
// by one step is the start of the next.
class LapSOTest : public testsupport::MasterFormTest {
protected:
    LapSOTest() : MasterFormTest(u"wsolap"_s) {}

    void prepareBranch() override
    {
        // SO3 is what separates the two salesman filters: its customer C1 belongs to S1 in area A,
        // but the order itself was taken by S2 from area B. The userlog is emptied so that the log
        // entry written by the delete is the only row to be read back.
        branch->exec(
            u"DELETE FROM tr_pojual_d; DELETE FROM tr_pojual_m; DELETE FROM tm_customer; DELETE FROM tm_sales;"
            "DELETE FROM tm_barang; DELETE FROM userlog; DELETE FROM tr_jual_d; DELETE FROM tr_jual_m; DELETE FROM tm_setupall WHERE Groups = 'PasswordAdmin';"
            "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('PasswordAdmin', 'HapusSO',"
            " AES_ENCRYPT('rahasia', ''));"
            "INSERT INTO tm_sales (KodeSales, NamaSales, Area) VALUES ('S1', 'Slamet', 'A'), ('S2', 'Dodi', 'B');"
            "INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, KodeSales) VALUES ('C1', 'Toko Satu', 'Jl. 1', 'S1'),"
            " ('C2', 'Toko Dua', 'Jl. 2', 'S2');"
            "INSERT INTO tm_barang (KodeBrg, NamaBrg) VALUES ('A1', 'Atap'), ('B1', 'Baut'), ('B2', 'Besi');"
            "INSERT INTO tr_pojual_m (NoPO, TglPO, KodeCust, KodeSales, Nilai, PPN) VALUES"
            " ('SO1', '2026-03-01', 'C1', 'S1', 100, 10), ('SO2', '2026-03-02', 'C2', 'S2', 0, 0),"
            " ('SO3', '2026-03-03', 'C1', 'S2', 50, 0), ('SO4', '2026-03-09', 'C2', 'S2', 70, 0);"
            "INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Harga, Disc) VALUES"
            " ('SO1', 1, 'B1', 2, 100, 10), ('SO1', 2, 'A1', 1, 50, 0), ('SO2', 1, 'A1', 3, 10, 0),"
            " ('SO4', 1, 'ZZ', 1, 70, 0)"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2026, 3, 2);
        // No sales area by default. A test that wants one sets it before opening the form.
        fields().Area.clear();
        dm().UserId = u"ADMIN"_s;
    }

    // Runs the order statement for a filter and gives the numbers in the order the rows arrive, so
    // order and duplicates are checked along with the choice of rows.
    QStringList orders(const SalesOrderReportFilter &f)
    {
        const output::ReportConditions s = salesOrderStatement(f, u"NoPO"_s);
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        QStringList numbers;
        for (q.first(); !q.eof(); q.next())
            numbers << q.field(u"NoPO"_s).asString();
        return numbers;
    }

    // Reads the cells by row number instead of stepping through the records, as the detail lines
    // and the deletes depend on which order is current.
    static QStringList shownNumbers(TFLapSO &f)
    {
        QStringList numbers;
        for (int r = 0; r < f.QMaster.recordCount(); ++r)
            numbers << f.QMaster.cell(r, f.QMaster.fieldIndex(u"NoPO"_s)).toString();
        return numbers;
    }

    // Answers the password dialog with `password`.
    void password(const QString &text)
    {
        // The text is captured by value, because the handler runs when the dialog opens, after
        // this method has returned.
        answerDialog([text](QDialog &d) {
            auto &dialog = dynamic_cast<app::TFPasswordNotaLimit &>(d);
            EXPECT_EQ(dialog.mode(), app::TFPasswordNotaLimit::Mode::HapusSO);
            // Asks whether the field would show once the dialog is shown, so the answer does not
            // depend on the dialog being on screen yet.
            EXPECT_FALSE(dialog.edKeterangan->isVisibleTo(&dialog));
            dialog.edPassword->setText(text);
            dialog.btnBukaClick();
            // Passes on the dialog's own verdict. A fixed Accepted here would let a wrong password
            // through and make the refusal below untestable.
            return dialog.result();
        });
    }
};

TEST_F(LapSOTest, TheFiltersComposeTheOrderStatement)
{
    // The neutral start for each case: all of March and Nilai partially checked, which lists
    // orders with and without a value.
    const auto base = [] {
        SalesOrderReportFilter f;
        f.tgl1 = QDate(2026, 3, 1);
        f.tgl2 = QDate(2026, 3, 31);
        f.nilai = Qt::PartiallyChecked;
        return f;
    };
    struct Case {
        const char *name;
        std::function<void(SalesOrderReportFilter &)> set;
        QStringList numbers;
    };
    // A first date alone means that one day. The pattern A% finds A1 in SO1 and SO2, while the
    // range B1 to B9 leaves SO1 only, since ZZ lies beyond it. The second item alone drops SO3,
    // which has no lines, and SO4, whose ZZ is unknown. Salesman S2 and area B differ by SO3: it
    // is his order, but its customer belongs to area A.
    const Case cases[] = {
        {"everything", [](SalesOrderReportFilter &) {}, {u"SO1"_s, u"SO2"_s, u"SO3"_s, u"SO4"_s}},
        {"Nilai > 0", [](SalesOrderReportFilter &f) { f.nilai = Qt::Checked; }, {u"SO1"_s, u"SO3"_s, u"SO4"_s}},
        {"Nilai 0", [](SalesOrderReportFilter &f) { f.nilai = Qt::Unchecked; }, {u"SO2"_s}},
        {"first date alone", [](SalesOrderReportFilter &f) { f.tgl1 = QDate(2026, 3, 2); f.tgl2 = {}; }, {u"SO2"_s}},
        {"item pattern", [](SalesOrderReportFilter &f) { f.barang1 = u"A%"_s; }, {u"SO1"_s, u"SO2"_s}},
        {"item range", [](SalesOrderReportFilter &f) { f.barang1 = u"B1"_s; f.barang2 = u"B9"_s; }, {u"SO1"_s}},
        // Only the second item: no item condition, but orders without a
        // line of a known item go.
        {"second item alone", [](SalesOrderReportFilter &f) { f.barang2 = u"B1"_s; }, {u"SO1"_s, u"SO2"_s}},
        {"customer", [](SalesOrderReportFilter &f) { f.customer1 = u"C2"_s; }, {u"SO2"_s, u"SO4"_s}},
        {"numbers", [](SalesOrderReportFilter &f) { f.nomer1 = u"SO2"_s; f.nomer2 = u"SO3"_s; }, {u"SO2"_s, u"SO3"_s}},
        {"salesman of the order", [](SalesOrderReportFilter &f) { f.sales = u"S2"_s; }, {u"SO2"_s, u"SO3"_s, u"SO4"_s}},
        // The area is that of the customer's salesman.
        {"area A", [](SalesOrderReportFilter &f) { f.area = u"A"_s; }, {u"SO1"_s, u"SO3"_s}},
        {"area B", [](SalesOrderReportFilter &f) { f.area = u"B"_s; }, {u"SO2"_s, u"SO4"_s}},
        {"typed quote", [](SalesOrderReportFilter &f) { f.customer1 = u"C1' OR '1'='1"_s; }, {}},
    };
    for (const Case &c : cases) {
        SalesOrderReportFilter f = base();
        c.set(f);
        EXPECT_EQ(orders(f), c.numbers) << c.name;
    }
}

TEST_F(LapSOTest, LinesAreColouredAndFilteredAndTheDeletesAskThePasswordOnce)
{
    // Set before the form opens. Area A belongs to customer C1, so SO1 and SO3 are left of the
    // four orders.
    fields().Area = u"A"_s;
    auto &f = open<TFLapSO>();
    f.dtAwal->setValue(QDate(2026, 3, 1));
    f.dtAkhir->setValue(QDate(2026, 3, 31));
    f.cbNilai->setCheckState(Qt::PartiallyChecked);
    const QStringList sent = testsupport::statementsSent(dm().dbMydac, [&] { press(Qt::Key_F3); });
    EXPECT_EQ(shownNumbers(f), (QStringList{u"SO1"_s, u"SO3"_s}));
    EXPECT_EQ(f.lblJmlSO->text(), u"Jumlah SO = 2"_s);
    EXPECT_EQ(f.QDetail.recordCount(), 2);
    // The first order's lines are read once.
    EXPECT_EQ(sent.filter(u"WHERE d.NoPO = "_s).size(), 1) << sent.join(u'\n').toStdString();
    // First line of SO1: 2 pieces at 100 with a Disc of 10 come to 180.
    EXPECT_EQ(f.QDetail.field(u"Total"_s).asFloat(), 180);
    // Lines still to deliver are red, delivered ones blue.
    branch->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglBatal) VALUES ('JT', 'J1', '2026-03-02',"
                 " '1899-12-30');"
                 "INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, Jml, NOPO, ItemPO) VALUES"
                 " ('JT', 'J1', 1, 'A1', 1, 'SO1', 2)"_s);
    f.QDetail.refresh();
    ui::DatasetModel *lines = f.dbgDetail->model();
    EXPECT_EQ(lines->data(lines->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(lines->data(lines->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));

    // A right click on the detail print: the orders with their lines in a workbook.
    answerYes(); // "Apakah format tanggal excel menggunakan format Indonesia?"
    // The signal is emitted directly in place of a mouse click. The answer to the date format
    // question is already waiting, since the question comes up during this call.
    emit f.btnDetail->customContextMenuRequested({});
    ASSERT_EQ(openedFiles().size(), 1);
    const xlsx::SheetData sheet = xlsx::Reader(openedFiles().last()).sheet(0);
    // Gathers the whole sheet as text, so the check does not depend on where the export places its
    // columns.
    QStringList cells;
    for (int r = sheet.firstRow; r <= sheet.lastRow(); ++r)
        for (int c = sheet.firstColumn; c <= sheet.lastColumn(); ++c)
            cells << sheet.cell(r, c).value.toString();
    for (const QString &expected : {u"SO1"_s, u"B1"_s, u"A1"_s})
        EXPECT_TRUE(cells.contains(expected)) << expected.toStdString();

    // A% matches one of SO1's two lines. The order filter drops SO3, and the ticked box cuts the
    // lines shown from two to one.
    f.dbKodeBarang1->setText(u"A%"_s);
    f.cbFilterDetail->setChecked(true);
    press(Qt::Key_F3);
    EXPECT_EQ(shownNumbers(f), QStringList{u"SO1"_s});
    EXPECT_EQ(f.QDetail.recordCount(), 1);
    // The full listing must be back before the deletes: they act on the current order and line,
    // which are now SO1 and its item 1.
    f.dbKodeBarang1->clear();
    f.cbFilterDetail->setChecked(false);
    press(Qt::Key_F3);

    // A wrong password deletes nothing and leaves the form unauthorised.
    password(u"salah"_s);
    // The password dialog is the only one answered here, as a refusal must come before the
    // question whether to delete.
    click(u"btnHapus"_s);
    EXPECT_FALSE(f.authorised());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojual_d WHERE NoPO = 'SO1'"_s), u"2"_s);

    // Both answers are queued in the order the form asks for them, password first and confirmation
    // second, because the click runs through both dialogs.
    password(u"rahasia"_s);
    answerYes(); // "Yakin Hapus Detil Sales Order, No Sales Order : SO1, No Item : 1..?"
    click(u"btnHapus"_s);
    EXPECT_TRUE(f.authorised());
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ItemPO) FROM tr_pojual_d WHERE NoPO = 'SO1'"_s), u"2"_s);
    // The remaining line's value with VAT, as the order form stores it.
    EXPECT_EQ(value(u"SELECT ROUND(Nilai) FROM tr_pojual_m WHERE NoPO = 'SO1'"_s), u"55"_s);
    EXPECT_EQ(value(u"SELECT log FROM userlog"_s), u"Transaksi Hapus Sales Order (NoSO=SO1)"_s);

    // No second password.
    answerYes(); // "Yakin Hapus Transaksi Sales Order, No salesorder : SO1..?"
    // Only the confirmation has an answer waiting; the form has kept its authorisation from the
    // delete before.
    click(u"btnHapusAll"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojual_m WHERE NoPO = 'SO1'"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pojual_d WHERE NoPO = 'SO1'"_s), u"0"_s);
    // The form has listed again by itself, still within area A, so SO3 is what remains.
    EXPECT_EQ(shownNumbers(f), QStringList{u"SO3"_s});
}

} // namespace
