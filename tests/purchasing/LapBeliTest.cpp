// The purchase report: the list's filters and the file's own range rules as
// tables, TotSebelumPPN with its fixed divisor, the "#" file against golden
// files under tests/purchasing/golden/ (every field, and a selection by
// LapBeliExportField), and the form's display, order, prints and export.
// VELMORA_UPDATE_GOLDEN=1 rewrites the golden files from the current output
// (review before committing).

#include "purchasing/LapBeli.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "support/Golden.h"
#include "support/MasterFormTest.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace purchasing;

namespace {

// A file that cannot be opened gives an empty array, just like an empty file. Where the difference
// matters, the test asks QFile::exists instead.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Binds the folder of this report's golden files. The call inside is qualified because this
// function's own name hides the shared one.
void expectGolden(const QString &name, const QByteArray &actual)
{
    testsupport::expectGolden(u"tests/purchasing/golden/"_s, name, actual);
}

// Seeds four purchases and reads them by three ways: column() for the list statement, exportText()
// for the "#" file, and the opened form. B1 is open, carries VAT and has two lines; B2 is paid and
// comes from the branch-transfer supplier; B3 is cancelled; B4 falls in April and has no lines.
// Most expected lists follow from these differences. "B1" is both a purchase number and an item
// code, so a filter on one must not be mistaken for the other.
class LapBeliTest : public testsupport::MasterFormTest {
protected:
    LapBeliTest() : MasterFormTest(u"plapbeli"_s) {}

    void prepareBranch() override
    {
        // The remark of B1 holds a "#" and, through the doubled backslashes that MySQL reads as
        // escapes, a real CR and LF. With the item name "Baut #besar" these are the texts that
        // could break the "#" file. The template rows are removed so that the form has to store
        // its own on opening.
        branch->exec(
            u"DELETE FROM tr_retbeli_d; DELETE FROM tr_retbeli_m; DELETE FROM tr_beli_d; DELETE FROM tr_beli_m;"
            "DELETE FROM tm_supplier; DELETE FROM tm_barang; DELETE FROM tm_setupall WHERE Groups = 'Template';"
            "INSERT INTO tm_supplier (KodeSupp, NamaSupp, SupplierMutasi) VALUES ('S1', 'Sumber', 'Tidak'),"
            " ('S2', 'Mitra Cabang', 'Ya');"
            "INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, DivisiBrg) VALUES ('A1', 'Atap', 'G1', 'Div1'),"
            " ('B1', 'Baut', 'G2', 'Div2');"
            "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, TglBatal, KodeSupp, NamaSupp, Keterangan, NoSJ, TglJT,"
            " DiscRp, Tambahan, KetTambahan, PPN, Nilai, Sisa, IsTransPPN) VALUES"
            " ('BT', 'B1', '2026-03-01 10:15:00', NULL, 'S1', 'Sumber', 'Nota #7\\r\\nbaris dua', 'SJ-1',"
            "  '2026-03-31', 500.5, 0, NULL, 11, 103000, 103000, 'Ya'),"
            " ('BT', 'B2', '2026-03-02', NULL, 'S2', 'Mitra Cabang', NULL, 'SJ-2', NULL, 0, 1500, 'Ongkos', 0,"
            "  111000, 0, 'Tidak'),"
            " ('BT', 'B3', '2026-03-05', '2026-03-06', 'S1', 'Sumber', 'Batal', 'SJ-3', NULL, 0, 0, NULL, 0, 50000,"
            "  50000, 'Tidak'),"
            " ('BT', 'B4', '2026-04-01', NULL, 'S2', 'Mitra Cabang', 'Tanpa baris', NULL, NULL, 0, 0, NULL, 0, 0, 0,"
            "  'Tidak');"
            "INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, NoPO, ItemPO, KodeBrg, KodeGd, NamaBrg, Jml, Satuan,"
            " Konv, Harga, Disc, total, JmlTitip) VALUES"
            " ('BT', 'B1', 1, 'P1', 2, 'A1', 'GD', 'Atap', 2, 'PCS', 1, 1000.5, 0.25, 2000.5, NULL),"
            " ('BT', 'B1', 2, NULL, NULL, 'B1', 'GDT', 'Baut', 1.5, 'DUS', 12, 2000, 0, 3000, 0),"
            " ('BT', 'B2', 1, NULL, NULL, 'B1', 'GDT', 'Baut #besar', 3, 'PCS', 1, 100, 10, 270, NULL),"
            " ('BT', 'B3', 1, NULL, NULL, 'A1', 'GD', 'Atap', 1, 'PCS', 1, 50000, 0, 50000, NULL);"
            "INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, KodeSupp, NoBeli) VALUES"
            " ('RB', 'R1', '2026-03-10', 'S1', 'B1');"
            "INSERT INTO tr_retbeli_d (TransRetB, NoRetB, ItemRetB, NoBeli, ItemBeli, KodeBrg, Jml) VALUES"
            " ('RB', 'R1', 1, 'B1', 1, 'A1', 1)"_s);
    }

    // Returns one field of each row in the statement's order, so that a comparison with an
    // expected list checks both the selection and the sorting.
    QStringList column(const output::ReportConditions &s, const QString &field)
    {
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        QStringList values;
        for (q.first(); !q.eof(); q.next())
            values << q.field(field).asString();
        return values;
    }

    // Goes the way of the export without the form: the statement is built from the filter, bound
    // and opened, and the open rows are turned into text. An empty fieldList writes every field.
    QString exportText(const PurchaseReportFilter &f, const QString &fieldList)
    {
        const output::ReportConditions s = purchaseExportStatement(f);
        db::Query rows(*branch, s.sql);
        s.bindTo(rows);
        rows.open();
        return purchaseExportText(rows, fieldList);
    }
};

TEST_F(LapBeliTest, TheListFiltersSelectThePurchases)
{
    struct Case {
        const char *name;
        // Changes a filter that is otherwise at its defaults, so each case shows the effect of the
        // fields it names.
        std::function<void(PurchaseReportFilter &)> set;
        QStringList numbers;
    };
    // Conditions on item, group, warehouse or branch transfer look at the lines, so B4, which has
    // none, drops out of them. A purchase is listed once even if several lines match. The end date
    // covers its whole day: 1 March to 1 March still finds B1, bought at 10:15. A second box
    // without the first changes nothing here.
    const Case cases[] = {
        {"no dates: every purchase not cancelled", [](PurchaseReportFilter &) {}, {u"B1"_s, u"B2"_s, u"B4"_s}},
        {"Batal checked: cancelled only", [](PurchaseReportFilter &f) { f.batal = Qt::Checked; }, {u"B3"_s}},
        {"Batal grey: both", [](PurchaseReportFilter &f) { f.batal = Qt::PartiallyChecked; },
         {u"B1"_s, u"B2"_s, u"B3"_s, u"B4"_s}},
        {"first date alone: that day", [](PurchaseReportFilter &f) { f.tgl1 = QDate(2026, 3, 2); }, {u"B2"_s}},
        {"both dates, the time of day inside",
         [](PurchaseReportFilter &f) { f.tgl1 = QDate(2026, 3, 1); f.tgl2 = QDate(2026, 3, 1); }, {u"B1"_s}},
        {"second date alone: none", [](PurchaseReportFilter &f) { f.tgl2 = QDate(2026, 3, 1); },
         {u"B1"_s, u"B2"_s, u"B4"_s}},
        {"first number alone is a pattern", [](PurchaseReportFilter &f) { f.nomor1 = u"B%"_s; },
         {u"B1"_s, u"B2"_s, u"B4"_s}},
        {"number range", [](PurchaseReportFilter &f) { f.nomor1 = u"B2"_s; f.nomor2 = u"B4"_s; },
         {u"B2"_s, u"B4"_s}},
        {"second number alone: none", [](PurchaseReportFilter &f) { f.nomor2 = u"B1"_s; },
         {u"B1"_s, u"B2"_s, u"B4"_s}},
        {"first supplier alone", [](PurchaseReportFilter &f) { f.supplier1 = u"S2"_s; }, {u"B2"_s, u"B4"_s}},
        {"second supplier alone: none", [](PurchaseReportFilter &f) { f.supplier2 = u"S1"_s; },
         {u"B1"_s, u"B2"_s, u"B4"_s}},
        {"item", [](PurchaseReportFilter &f) { f.barang1 = u"A1"_s; }, {u"B1"_s}},
        {"item group range", [](PurchaseReportFilter &f) { f.golongan1 = u"G2"_s; f.golongan2 = u"G9"_s; },
         {u"B1"_s, u"B2"_s}},
        {"warehouse Dawelu: GD lines", [](PurchaseReportFilter &f) { f.gudang = u"Dawelu"_s; }, {u"B1"_s}},
        {"any other warehouse: GDT lines", [](PurchaseReportFilter &f) { f.gudang = u"Fostra"_s; },
         {u"B1"_s, u"B2"_s}},
        // A branch-transfer choice selects through the lines: B4 has none.
        {"Mutasi Cabang Ya", [](PurchaseReportFilter &f) { f.mutasi = u"Ya"_s; }, {u"B2"_s}},
        {"Mutasi Cabang Semua", [](PurchaseReportFilter &f) { f.mutasi = u"Semua"_s; },
         {u"B1"_s, u"B2"_s, u"B4"_s}},
        {"delivery note", [](PurchaseReportFilter &f) { f.nosj1 = u"SJ-2"_s; }, {u"B2"_s}},
        {"Sudah Lunas", [](PurchaseReportFilter &f) { f.lunas = Qt::Checked; }, {u"B2"_s, u"B4"_s}},
        {"not paid", [](PurchaseReportFilter &f) { f.lunas = Qt::Unchecked; }, {u"B1"_s}},
        {"PPN", [](PurchaseReportFilter &f) { f.ppn = u"Ya"_s; }, {u"B1"_s}},
        {"Non PPN", [](PurchaseReportFilter &f) { f.ppn = u"Tidak"_s; }, {u"B2"_s, u"B4"_s}},
        // The division filters the lines only.
        {"division", [](PurchaseReportFilter &f) { f.divisi = u"Div1"_s; }, {u"B1"_s, u"B2"_s, u"B4"_s}},
        {"typed quote", [](PurchaseReportFilter &f) { f.supplier1 = u"S1' OR '1'='1"_s; }, {}},
    };
    for (const Case &c : cases) {
        PurchaseReportFilter f;
        c.set(f);
        EXPECT_EQ(column(purchaseReportStatement(f, u"NoBeli"_s), u"NoBeli"_s), c.numbers) << c.name;
    }
}

TEST_F(LapBeliTest, TheFileTakesTheFirstBoxAsEqualAndTheSecondAloneAsUpTo)
{
    struct Case {
        const char *name;
        std::function<void(PurchaseReportFilter &)> set;
        QStringList lines;
    };
    // One entry per purchase line, as number and item. B3 is among them although it is cancelled;
    // B4 has no lines and so never appears.
    const QStringList all{u"B1-1"_s, u"B1-2"_s, u"B2-1"_s, u"B3-1"_s};
    // A second box filled alone works as an upper limit for number, item and group, but is ignored
    // for date and supplier. For example, group up to G1 keeps the lines of item A1, which are
    // B1-1 and B3-1. The division removes lines here, whereas in the list it leaves the purchases
    // as they are.
    const Case cases[] = {
        // The file has no cancellation, payment or VAT filter.
        {"nothing", [](PurchaseReportFilter &) {}, all},
        {"first date alone", [](PurchaseReportFilter &f) { f.tgl1 = QDate(2026, 3, 2); }, {u"B2-1"_s}},
        {"second date alone: none", [](PurchaseReportFilter &f) { f.tgl2 = QDate(2026, 3, 1); }, all},
        {"first number alone: equal, not a pattern", [](PurchaseReportFilter &f) { f.nomor1 = u"B%"_s; }, {}},
        {"first number alone", [](PurchaseReportFilter &f) { f.nomor1 = u"B1"_s; }, {u"B1-1"_s, u"B1-2"_s}},
        {"second number alone: up to it", [](PurchaseReportFilter &f) { f.nomor2 = u"B2"_s; },
         {u"B1-1"_s, u"B1-2"_s, u"B2-1"_s}},
        {"number range", [](PurchaseReportFilter &f) { f.nomor1 = u"B2"_s; f.nomor2 = u"B3"_s; },
         {u"B2-1"_s, u"B3-1"_s}},
        {"first supplier alone", [](PurchaseReportFilter &f) { f.supplier1 = u"S2"_s; }, {u"B2-1"_s}},
        {"second supplier alone: none", [](PurchaseReportFilter &f) { f.supplier2 = u"S1"_s; }, all},
        {"second item alone: up to it", [](PurchaseReportFilter &f) { f.barang2 = u"A1"_s; },
         {u"B1-1"_s, u"B3-1"_s}},
        {"second group alone: up to it", [](PurchaseReportFilter &f) { f.golongan2 = u"G1"_s; },
         {u"B1-1"_s, u"B3-1"_s}},
        {"division", [](PurchaseReportFilter &f) { f.divisi = u"Div2"_s; }, {u"B1-2"_s, u"B2-1"_s}},
    };
    for (const Case &c : cases) {
        PurchaseReportFilter f;
        c.set(f);
        output::ReportConditions s = purchaseExportStatement(f);
        // The export statement becomes a subquery and keeps its parameter names, so the conditions
        // still bind as before. MySQL requires the alias x for it.
        s.sql = u"SELECT CONCAT(NoBeli, '-', ItemBeli) AS R FROM ("_s + s.sql + u") x"_s;
        EXPECT_EQ(column(s, u"R"_s), c.lines) << c.name;
    }
}

TEST_F(LapBeliTest, TotSebelumPPNDividesBy103WhateverTheVat)
{
    // The result is Nilai / 1.03, compared as a whole number: 111000 / 1.03 is 107766.99 and reads
    // 107767. Dividing by the purchase's own 11 % would give 100000 instead, so this case tells
    // the two apart.
    const struct {
        const char *nilai;
        const char *expected;
    } cases[] = {{"103000", "100000"}, {"111000", "107767"}, {"0", "0"}, {"1030.5", "1000"}, {"51.5", "50"}};
    PurchaseReportFilter f;
    f.nomor1 = u"B1"_s; // its own VAT is 11 %
    for (const auto &c : cases) {
        // Only the total of B1 changes; its VAT rate stays at 11 for each amount.
        branch->exec(u"UPDATE tr_beli_m SET Nilai = %1 WHERE NoBeli = 'B1'"_s.arg(QString::fromLatin1(c.nilai)));
        const QStringList v = column(purchaseReportStatement(f, u"NoBeli"_s), u"TotSebelumPPN"_s);
        // The index below needs exactly one row, so the test stops here if there is another count.
        ASSERT_EQ(v.size(), 1);
        EXPECT_EQ(QString::number(v.first().toDouble(), 'f', 0), QString::fromLatin1(c.expected)) << c.nilai;
    }
}

TEST_F(LapBeliTest, TheHashFileAgainstGoldenFiles)
{
    // March holds the four purchase lines of B1, B2 and B3, so the file also contains the texts
    // with "#" and line breaks.
    PurchaseReportFilter f;
    f.tgl1 = QDate(2026, 3, 1);
    f.tgl2 = QDate(2026, 3, 31);
    // Every field: "," decimals, dates without time, "#", CR and LF inside
    // texts as blanks, so that each line keeps its 28 fields.
    const QString all = exportText(f, {});
    expectGolden(u"purchase_lines_all.csv"_s, all.toUtf8());
    // The first line, "sep=#", is skipped; the heading is checked along with the data. Between 28
    // fields stand 27 separators, so a "#" left inside a text would raise the count, and a line
    // break left there would split the line into two short ones.
    for (const QString &line : all.split(u"\r\n"_s, Qt::SkipEmptyParts).mid(1))
        EXPECT_EQ(line.count(u'#'), 27) << line.toStdString();
    // A selection without the first field: every line starts with "#".
    expectGolden(u"purchase_lines_nobeli_nilai.csv"_s, exportText(f, u" NoBeli , Nilai"_s).toUtf8());
    // A selection is written in the file's order, whatever the list's.
    EXPECT_EQ(exportText(f, u"Nilai,TglBeli,nobeli,Unknown"_s).split(u"\r\n"_s).mid(0, 3),
              (QStringList{u"sep=#"_s, u"TglBeli#NoBeli#Nilai"_s, u"2026-03-01#B1#103000"_s}));
}

TEST_F(LapBeliTest, TheFormListsOrdersPrintsAndExports)
{
    // Used by the export at the end of this test, and set before the form is opened.
    fields().LapBeliExportField = u"NoBeli,Nilai"_s;
    auto &f = open<TFBrowsePembelian>();
    // The form starts without a period, with the paid box grey for both states and the cancelled
    // box empty, which leaves B3 out of the first display.
    EXPECT_FALSE(f.dtAwal->value().isValid());
    EXPECT_EQ(f.dbLunas->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(f.DBBatal->checkState(), Qt::Unchecked);
    EXPECT_FALSE(f.dbTrans->isEnabled());
    EXPECT_EQ(f.dbNoSJ1->itemText(0), QString());
    // After the blank entry the delivery notes follow, with SJ-3 in fourth place. It is offered
    // although its purchase B3 is cancelled, while B4 has no note to offer.
    EXPECT_EQ(f.dbNoSJ1->findText(u"SJ-3"_s), 3);
    EXPECT_EQ(value(u"SELECT KetNilai FROM tm_setupall WHERE Groups = 'Template' AND Setupall_id = 821"_s),
              u"LapPembelianDetail.rtm"_s);

    press(Qt::Key_F3);
    // Reads the list as it stands in the form at the moment of the call, so it can be used again
    // after each sort or display.
    const auto shown = [&f] {
        QStringList numbers;
        for (int r = 0; r < f.QMaster.recordCount(); ++r)
            numbers << f.QMaster.cell(r, f.QMaster.fieldIndex(u"NoBeli"_s)).toString();
        return numbers;
    };
    EXPECT_EQ(shown(), (QStringList{u"B1"_s, u"B2"_s, u"B4"_s}));
    // The lines of the first purchase with the quantity returned of each item.
    ASSERT_EQ(f.QDetail.recordCount(), 2);
    // The return R1 took back 1 of the 2 pieces of A1 on the first line of B1.
    EXPECT_EQ(f.QDetail.field(u"Diretur"_s).asFloat(), 1);

    // A title click on the sort column turns the order; Display lists ascending again.
    f.titleClicked(u"NoBeli"_s);
    EXPECT_EQ(shown(), (QStringList{u"B4"_s, u"B2"_s, u"B1"_s}));
    f.titleClicked(u"Nilai"_s); // another column keeps the direction
    // Still descending, now by amount: 111000 of B2 stands before 103000 of B1 and 0 of B4.
    EXPECT_EQ(shown().first(), u"B2"_s);
    press(Qt::Key_F3);
    // Display went back to ascending but kept the column Nilai, so B4 with its 0 comes first.
    EXPECT_EQ(shown().first(), u"B4"_s);
    f.titleClicked(u"NoBeli"_s);
    press(Qt::Key_F3);
    // The click made NoBeli the sort column again and Display listed it upwards. The prints below
    // depend on this order.
    EXPECT_EQ(shown().first(), u"B1"_s);

    // The summary through its built-in layout.
    {
        report::OutputRecorder recorder;
        // No template file can be found under this path, so the print has to fall back on the
        // layout built into the program. The setting stays in force for the detail print as well.
        fields().PathAplikasi = u"/nonexistent-velmora"_s;
        press(Qt::Key_F7);
        ASSERT_EQ(recorder.jobs().size(), size_t(1));
        QStringList numbers;
        for (const report::Page &page : recorder.jobs().back().document.pages)
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                numbers << band->text(u"NoBeli"_s);
        EXPECT_EQ(numbers, (QStringList{u"B1"_s, u"B2"_s, u"B4"_s}));
    }
    // The detail: each purchase with its lines.
    {
        report::OutputRecorder recorder;
        press(Qt::Key_F8);
        ASSERT_EQ(recorder.jobs().size(), size_t(1));
        // Two lines of B1 and one of B2 make 3. B4 is in the list but adds no line.
        int lines = 0;
        for (const report::Page &page : recorder.jobs().back().document.pages)
            lines += int(page.bandsOf(report::BandKind::SubDetail).size());
        EXPECT_EQ(lines, 3);
    }

    // "Export Excel": the fields of LapBeliExportField; a cancelled dialog writes nothing.
    QTemporaryDir dir;
    // Given without an extension; the export adds ".csv" itself, which is why the checks append
    // it.
    const QString path = dir.filePath(u"beli"_s);
    // An empty name stands for the cancelled dialog. The choice has to be set before the click,
    // since the dialog is asked for during it.
    chooseSaveFile(QString());
    click(u"btnExport"_s);
    EXPECT_FALSE(QFile::exists(path + u".csv"_s));
    // The list is not displayed again after this, so the export must take its filter from the
    // boxes as they are at the click.
    f.dbSupplier1->setText(u"S2"_s);
    chooseSaveFile(path);
    click(u"btnExport"_s);
    // S2 has the purchases B2 and B4, but B4 has no lines to write. The lines begin with "#"
    // because the selection lacks the file's first field.
    EXPECT_EQ(readFile(path + u".csv"_s), QByteArray("sep=#\r\n#NoBeli#Nilai\r\n#B2#111000\r\n"));
    EXPECT_TRUE(messages().isEmpty());
}

// The tax choice and the "Sudah Lunas" box, chosen on the form: B1 carries
// VAT and is open, B2 and B4 carry none and are paid.
TEST_F(LapBeliTest, TheTaxChoiceAndTheSettledBoxSelectOnTheForm)
{
    auto &f = open<TFBrowsePembelian>();
    EXPECT_TRUE(f.rbSemua->isChecked());
    const auto shown = [&f] {
        QStringList numbers;
        for (int r = 0; r < f.QMaster.recordCount(); ++r)
            numbers << f.QMaster.cell(r, f.QMaster.fieldIndex(u"NoBeli"_s)).toString();
        return numbers;
    };
    // The cases hold pointers to the radio buttons of the open form, so the table can only be
    // built after open().
    struct Case {
        const char *name;
        QRadioButton *tax;
        Qt::CheckState lunas;
        QStringList numbers;
    };
    // The two choices are joined by "and": B1 is the only purchase with VAT and it is still open,
    // so "VAT and paid" finds nothing. The grey box leaves the payment out of the selection.
    const std::vector<Case> cases{
        {"PPN", f.rbPPN, Qt::PartiallyChecked, {u"B1"_s}},
        {"Non PPN", f.rbNonPPN, Qt::PartiallyChecked, {u"B2"_s, u"B4"_s}},
        {"Semua", f.rbSemua, Qt::PartiallyChecked, {u"B1"_s, u"B2"_s, u"B4"_s}},
        {"paid", f.rbSemua, Qt::Checked, {u"B2"_s, u"B4"_s}},
        {"open", f.rbSemua, Qt::Unchecked, {u"B1"_s}},
        {"VAT and paid", f.rbPPN, Qt::Checked, {}},
    };
    for (const Case &c : cases) {
        // The form is shared by the cases and keeps its state. Each case therefore sets both the
        // tax choice and the box, and F3 then lists anew.
        c.tax->click();
        f.dbLunas->setCheckState(c.lunas);
        press(Qt::Key_F3);
        EXPECT_EQ(shown(), c.numbers) << c.name;
    }
}

TEST_F(LapBeliTest, TheYearLockRefusesAnEmptyPeriod)
{
    // The lock is switched on before the form opens. The period is still empty at the first F3,
    // which is what gets refused.
    fields().Pajak = u"Y"_s;
    auto &f = open<TFBrowsePembelian>();
    press(Qt::Key_F3);
    // Stops the test if there is no message, because last() on an empty list is not allowed.
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().last().text,
              u"ERROR data tahun kemarin belum diposting dan belum mendapat approval dari manajemen."_s);
    // The refusal comes before anything is listed; the same form then displays once the period is
    // filled.
    EXPECT_FALSE(f.isDisplayed());
    f.dtAwal->setValue(QDate(2026, 3, 1));
    f.dtAkhir->setValue(QDate(2026, 3, 31));
    press(Qt::Key_F3);
    EXPECT_TRUE(f.isDisplayed());
    // B1 and B2 remain: B3 is cancelled and B4 is dated 1 April, just outside the period.
    EXPECT_EQ(f.QMaster.recordCount(), 2);
}

} // namespace
