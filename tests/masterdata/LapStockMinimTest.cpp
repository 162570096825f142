/*
 * Tests the list of items at or under their minimum stock, against a small fixed set of items in
 * two warehouses. The form is opened through the window host, its filters are set as a user would
 * set them, and the item codes are read back from the form's list in row order. Printing goes to a
 * recorder, so the tests can look at the bands of each page, first on the built-in layout and then
 * on one placed in the report folder. The last test opens the same form by its class name, which
 * works only after the forms are registered.
 */
#include "masterdata/LapStockMinim.h"
#include "masterdata/Register.h"

#include "app/FormRegistry.h"
#include "app/MainFields.h"
#include "platform/report/Output.h"
#include "platform/ui/MdiHost.h"

#include "support/MasterFormTest.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <ostream>

using namespace Qt::StringLiterals;
using namespace masterdata;

namespace {

// Each item's default sales warehouse is W1. LT is under its minimum, EQ at
// it, OK above it; NOL has no minimum and a negative stock; TANPA has no
// stock row in W1, only a low one in W2. LT2 is under its minimum in group G2.
const char *const kFixture = R"SQL(
DELETE FROM tm_stockbrg; DELETE FROM tm_barang;
INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, StockMin, DefaultGdJual) VALUES
  ('EQ', 'SAMA', 'G1', 10, 'W1'), ('LT', 'KURANG', 'G1', 10, 'W1'), ('LT2', 'KURANG DUA', 'G2', 4, 'W1'),
  ('NOL', 'TANPA MINIM', 'G1', 0, 'W1'), ('OK', 'CUKUP', 'G1', 5, 'W1'), ('TANPA', 'TANPA STOK', 'G1', 10, 'W1');
INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES
  ('EQ', 'W1', 10), ('LT', 'W1', 5), ('LT2', 'W1', 1), ('NOL', 'W1', -2), ('OK', 'W1', 8),
  ('TANPA', 'W2', 0), ('LT', 'W2', 50)
)SQL";

class LapStockMinimTest : public testsupport::MasterFormTest {
protected:
    LapStockMinimTest() : MasterFormTest(u"stockminim"_s) {}
    void prepareBranch() override { branch->exec(QString::fromUtf8(kFixture)); }

    // Reads the codes in the order of the list, so each comparison below also fixes the sorting by
    // code.
    static QStringList codes(const TfLapStockMinim &form)
    {
        QStringList out;
        const int field = form.QList.fieldIndex(u"KodeBrg"_s);
        for (int row = 0; row < form.QList.recordCount(); ++row)
            out << db::values::toString(form.QList.cell(row, field));
        return out;
    }
};

TEST_F(LapStockMinimTest, TheListFollowsTheComparisonTheGroupAndTheZeroMinimum)
{
    struct Case {
        const char *name;
        bool orEqual;
        QString group;
        bool showZero;
        QStringList expected;
    };
    // With stock 5 of 10, LT is under its minimum; EQ has 10 of 10 and appears only with the "or
    // equal" choice. NOL has -2 against 0 and needs the box for zero minimums. TANPA never
    // appears, since its one stock row is in W2 and not in its default warehouse.
    const Case cases[] = {
        {"under only", false, {}, false, {u"LT"_s, u"LT2"_s}},
        {"at the minimum too", true, {}, false, {u"EQ"_s, u"LT"_s, u"LT2"_s}},
        {"minimum 0 shown", false, {}, true, {u"LT"_s, u"LT2"_s, u"NOL"_s}},
        {"at and minimum 0", true, {}, true, {u"EQ"_s, u"LT"_s, u"LT2"_s, u"NOL"_s}},
        {"one group", false, u"G2"_s, false, {u"LT2"_s}},
        {"hostile group text", false, u"G1\" or \"1\"=\"1' or '1'='1"_s, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto &form = open<TfLapStockMinim>();
        EXPECT_EQ(codes(form), (QStringList{u"LT"_s, u"LT2"_s})) << "filled when it opens";
        (c.orEqual ? form.rbKurangSama : form.rbKurang)->setChecked(true);
        form.edKodeGol->setText(c.group);
        // The comparison and the group are read when the button is pressed, so both are set before
        // the click.
        click(u"btnDisplay"_s);
        // Ticking the box reads the list again at once, without "&Display".
        if (c.showZero)
            click(u"cbStockMin0"_s);
        EXPECT_EQ(codes(form), c.expected);
        // Closed and settled so that the next case meets a newly opened form with its default
        // filters.
        form.closeForm();
        settle();
    }
}

TEST_F(LapStockMinimTest, ClearingTheGroupListsEveryGroupAgain)
{
    auto &form = open<TfLapStockMinim>();
    type(u"edKodeGol"_s, u"G2"_s);
    click(u"btnDisplay"_s);
    EXPECT_EQ(codes(form), (QStringList{u"LT2"_s}));
    form.edKodeGol->clear();
    click(u"btnDisplay"_s);
    EXPECT_EQ(codes(form), (QStringList{u"LT"_s, u"LT2"_s}));
}

TEST_F(LapStockMinimTest, F8PrintsOnTheBuiltInLayoutUnlessTheReportFolderHasOne)
{
    report::OutputRecorder recorder;
    QTemporaryDir program;
    // The program folder is empty at first, so the first print finds no layout of the branch's own
    // and uses the built-in one.
    fields().programFolder = program.path();
    open<TfLapStockMinim>();
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), size_t(1)) << messageTexts().join(u'|').toStdString();
    QStringList printed;
    QString title;
    for (const report::Page &page : recorder.jobs().back().document.pages) {
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
            printed << band->text(u"KodeBrg"_s) + u'|' + band->text(u"StockAkhir"_s);
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::PageHeader))
            title = band->text(u"Judul"_s);
    }
    // One detail band for each listed item, with its stock in the default warehouse; LT's 50
    // pieces in W2 are not counted.
    EXPECT_EQ(printed, (QStringList{u"LT|5"_s, u"LT2|1"_s}));
    EXPECT_EQ(title, u"Daftar Stock Barang Minim"_s);

    ASSERT_TRUE(QDir(program.path()).mkpath(u"Report"_s));
    QFile own(program.path() + u"/Report/LapStockMinim.rtm"_s);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("report LapStockMinim\npage paper=a4 orientation=portrait margins=10,10,10,10\n"
              "band pageHeader height=8\n  text name=Judul rect=0,0,190,7 text=MILIK_CABANG\n"
              "band detail height=5\n  field name=KodeBrg rect=0,0,28,5 source=KodeBrg\n");
    // Closed before printing so the written layout is on disk. The form stays open, which shows
    // that the layout is looked up at each print.
    own.close();
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), size_t(2)) << messageTexts().join(u'|').toStdString();
    const auto headers = recorder.jobs().back().document.pages.at(0).bandsOf(report::BandKind::PageHeader);
    ASSERT_FALSE(headers.empty());
    EXPECT_EQ(headers.front()->text(u"Judul"_s), u"MILIK_CABANG"_s);
}

TEST_F(LapStockMinimTest, TheMenuAndTheLoginOpenTheListByItsClassName)
{
    masterdata::registerForms();
    ui::MdiForm *form = app::FormRegistry::openChild(u"TfLapStockMinim"_s, host());
    ASSERT_NE(form, nullptr);
    auto *list = dynamic_cast<TfLapStockMinim *>(form);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(codes(*list), (QStringList{u"LT"_s, u"LT2"_s}));
}

} // namespace
