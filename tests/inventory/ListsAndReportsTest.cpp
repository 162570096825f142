// The stock document lists (the extra condition, the settings subgroup of
// each, the selling-price columns of a main-warehouse PC) and the two
// reports: the correction report's signed values and filters, the transfer
// report's list and export rules, the "#" file, and each report form driven
// headless.

#include "inventory/BrowseMutasiGD.h"
#include "inventory/LapKoreksi.h"
#include "inventory/PrintPosisiStock.h"
#include "inventory/StockDocumentLists.h"

#include "InventoryFixture.h"

#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/db/Values.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "support/Statements.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QKeySequence>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

// Checks the lists and reports on three transfers and three corrections written straight into the
// tables. Some tests run the statement builders and compare the rows they return; others open the
// forms, press their keys and read the datasets, captions or recorded print pages. The expected
// rows, sums and counts all derive from prepareBranch(), so a row added there changes several
// tests at once. A modal list blocks until it is answered, which is why its handler is registered
// before it is shown and reads the list from inside.
class ListsAndReportsTest : public inventorytest::InventoryTest {
protected:
    ListsAndReportsTest() : InventoryTest(u"invlists"_s) {}

    void prepareBranch() override
    {
        // Must run first: it empties the transfer and correction tables filled below and supplies
        // the items that the lines refer to.
        InventoryTest::prepareBranch();
        // The rows cover the edge cases: transfer 2503120001 is cancelled, correction 25000003
        // falls in April, item GONE has no row in tm_barang, and account 311002 is not in the
        // chart of the base fixture.
        branch->exec(
            u"INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd, KodeGDAsal, KodeGDTujuan, TglBatal) VALUES"
            u" ('2503100001', '2025-03-10', 'GD', 'GD02', NULL), ('2503110001', '2025-03-11', 'GD', 'GD01', NULL),"
            u" ('2503120001', '2025-03-12', 'GD02', 'GD', '2025-03-13');"
            u"INSERT INTO tr_pindahgd_d (NoPindahGd, ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Konv, Satuan)"
            u" VALUES ('2503100001', 1, 'BRG1', 'GD', 'GD02', 2, 1, 'PCS'), ('2503100001', 2, 'BRG2', 'GD', 'GD02', 1, 1, 'PCS'),"
            u" ('2503110001', 1, 'BRG2', 'GD', 'GD01', 3, 1, 'PCS'), ('2503120001', 1, 'BRG1', 'GD02', 'GD', 1, 1, 'PCS');"
            u"INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, KodePerk, KodeGDKoreksi, JenisKoreksi, Keterangan) VALUES"
            u" ('25000001', '2025-03-10', '311001', 'GD', 'Tambah', 'lebih'),"
            u" ('25000002', '2025-03-12', '311002', 'GD02', 'Kurang', 'kurang'),"
            u" ('25000003', '2025-04-01', '311001', 'GD', 'Tambah', 'april');"
            u"INSERT INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, SelisihLebih, SelisihKurang, Harga, KodeGd) VALUES"
            u" ('25000001', 1, 'BRG1', 5, 0, 1000, 'GD'), ('25000001', 2, 'GONE', 1, 0, 50, 'GD'),"
            u" ('25000002', 1, 'BRG2', 0, 3, 1000, 'GD02'), ('25000003', 1, 'BRG1', 1, 0, 1000, 'GD')"_s);
    }

    // Reads cells by row index, so the dataset needs no stepping through; without rows the list is
    // empty.
    static QStringList column(db::Dataset &rows, const QString &field)
    {
        QStringList values;
        const int index = rows.fieldIndex(field);
        for (int r = 0; r < rows.recordCount(); ++r)
            values << db::values::toString(rows.cell(r, index));
        return values;
    }

    // The statement carries its own parameter values, which must be bound before the query is
    // opened.
    QStringList rowsOf(const output::ReportConditions &s, const QString &field)
    {
        db::Query q(conn(), s.sql);
        s.bindTo(q);
        q.open();
        return column(q, field);
    }

    // Collects the numbers while the dialog is open and then closes it as rejected. The key field
    // comes from the list itself, so this serves transfers and corrections alike.
    QStringList listed(StockDocumentList &list)
    {
        QStringList numbers;
        answerDialog([&](QDialog &) {
            // Lifts the period limit; otherwise the result would depend on the period the list
            // starts with.
            list.rbSemua->click();
            numbers = column(list.shownRows(), list.documents().keyField);
            return int(QDialog::Rejected);
        });
        list.showModal();
        return numbers;
    }

    // Reads the grid's column setup and not its rows, so a list can be examined without being
    // shown.
    static QStringList fieldsOf(const ui::DbGrid *grid)
    {
        QStringList fields;
        for (const ui::Column &c : grid->columns())
            fields << c.field;
        return fields;
    }
};

TEST_F(ListsAndReportsTest, TheListsTakeTheCallersConditionAndTheirOwnSetting)
{
    {
        TFListPindahGd list;
        // The condition is SQL text that brings its own leading "and", so a value in it has to be
        // quoted by the connection.
        list.KondisiTambahan = u"and KodeGDAsal="_s + conn().quote(u"GD02"_s);
        EXPECT_EQ(listed(list), QStringList{u"2503120001"_s});
    }
    {
        TFListPindahGd list;
        // Leaves out 2503120001, the one transfer with a cancel date.
        list.KondisiTambahan = u"and tglbatal is null"_s;
        EXPECT_EQ(listed(list), (QStringList{u"2503100001"_s, u"2503110001"_s}));
    }
    {
        TFlistKoreksiStock list;
        EXPECT_EQ(listed(list), (QStringList{u"25000001"_s, u"25000002"_s, u"25000003"_s}));
    }
    // Each member reads its own subgroup of "Default List Filter".
    struct Case {
        const char *subgroup;
        // A factory and not a finished list, so that the list is built after its settings row has
        // been written.
        std::function<std::unique_ptr<StockDocumentList>()> make;
    };
    const Case cases[] = {
        {"ListBarangRusak", [] { return std::make_unique<TFListPindahGd>(); }},
        {"ListMutasiGudang", [] { return std::make_unique<TFListBarangRusak>(); }},
        {"ListMutasiGudang", [] { return std::make_unique<TFlistKoreksiStock>(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.subgroup);
        // The group is emptied in each round, so a list that looks under another subgroup finds no
        // row.
        branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'Default List Filter';"
                     u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Default List Filter', '%1', 'Tahun')"_s
                         .arg(QString::fromLatin1(c.subgroup)));
        auto list = c.make();
        // Starts as false, so the check also fails if the dialog never opens.
        bool tahun = false;
        answerDialog([&](QDialog &) {
            tahun = list->rbTahun->isChecked();
            return int(QDialog::Rejected);
        });
        list->showModal();
        EXPECT_TRUE(tahun);
    }
}

TEST_F(ListsAndReportsTest, AMainWarehousePcSeesNoSellingPrices)
{
    for (const QString &pc : {u"GD"_s, u"GD02"_s}) {
        SCOPED_TRACE(pc.toStdString());
        // Set before the list is built, because the columns are read right after construction.
        fields().KodeGD = pc;
        TFListPindahGd list;
        const bool atCost = pc == u"GD";
        EXPECT_EQ(fieldsOf(list.Gridlist).contains(u"TotJual"_s), !atCost);
        EXPECT_EQ(fieldsOf(list.GridDetil).contains(u"HargaJual"_s), !atCost);
        EXPECT_EQ(fieldsOf(list.GridDetil).contains(u"TotalJual"_s), !atCost);
    }
}

TEST_F(ListsAndReportsTest, TheCorrectionReportSignsByTheKind)
{
    struct Case {
        const char *name;
        // Filled by position: item, group, warehouse, kind, account, first date, last date.
        KoreksiReportFilter filter;
        QStringList rows;  // NoKoreksi:KodeBrg:JmlKoreksi:NilaiKoreksi:Debet/Kredit
    };
    const QDate from(2025, 3, 1), to(2025, 3, 31);
    // "Tambah" gives positive figures with 113001 as debit and the header's account as credit,
    // "Kurang" negative ones with the accounts swapped: 5 x 1,000 = 5,000, but 3 x 1,000 = -3,000.
    // GONE is reported as long as no group is asked for, since the group belongs to the item's
    // master row. The item case runs to 30 April to bring in 25000003.
    const Case cases[] = {
        {"every filter empty: the month's lines", {{}, {}, {}, {}, {}, from, to},
         {u"25000001:BRG1:5:5000:113001/311001"_s, u"25000001:GONE:1:50:113001/311001"_s,
          u"25000002:BRG2:-3:-3000:311002/113001"_s}},
        {"kind", {{}, {}, {}, u"Kurang"_s, {}, from, to}, {u"25000002:BRG2:-3:-3000:311002/113001"_s}},
        {"a group leaves the lost item out", {{}, u"G1"_s, {}, {}, {}, from, to},
         {u"25000001:BRG1:5:5000:113001/311001"_s}},
        {"warehouse and account", {{}, {}, u"GD"_s, {}, u"311001"_s, from, to},
         {u"25000001:BRG1:5:5000:113001/311001"_s, u"25000001:GONE:1:50:113001/311001"_s}},
        {"item", {u"BRG1"_s, {}, {}, {}, {}, from, QDate(2025, 4, 30)},
         {u"25000001:BRG1:5:5000:113001/311001"_s, u"25000003:BRG1:1:1000:113001/311001"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const output::ReportConditions s = koreksiReportStatement(c.filter);
        // Wraps the report statement as a subquery to fold a row into one text. The sort stands
        // outside because the order inside a subquery is not guaranteed; the parameters stay
        // inside and are still bound by name.
        db::Query q(conn(), u"SELECT CONCAT(NoKoreksi, ':', KodeBrg, ':', ROUND(JmlKoreksi), ':', ROUND(NilaiKoreksi),"
                            u" ':', Debet, '/', Kredit) AS R FROM ("_s
                                + s.sql + u") x ORDER BY NoKoreksi, ItemDet"_s);
        s.bindTo(q);
        q.open();
        EXPECT_EQ(column(q, u"R"_s), c.rows);
    }
}

TEST_F(ListsAndReportsTest, TheTransferReportListsAndExportsByItsOwnRules)
{
    // List and export have separate expectations because they treat a half-filled range
    // differently.
    struct Case {
        const char *name;
        MutasiGDFilter filter;
        QStringList listed;    // transfers of the list
        QStringList exported;  // NoPindahGd-ItemDet of the "#" file
    };
    const QDate d10(2025, 3, 10), d12(2025, 3, 12);
    // Sets the fields by name, so the cases do not depend on their order in MutasiGDFilter. An
    // empty QDate or QString stands for a field left blank.
    const auto f = [](QDate t1, QDate t2, QString n1, QString n2, QString b1, QString b2, QString asal = {}) {
        MutasiGDFilter x;
        x.tgl1 = t1;
        x.tgl2 = t2;
        x.nomor1 = n1;
        x.nomor2 = n2;
        x.kodeBarang1 = b1;
        x.kodeBarang2 = b2;
        x.gudangAsal = asal;
        return x;
    };
    const QStringList all{u"2503100001"_s, u"2503110001"_s, u"2503120001"_s};
    const QStringList allLines{u"2503100001-1"_s, u"2503100001-2"_s, u"2503110001-1"_s, u"2503120001-1"_s};
    const Case cases[] = {
        {"both dates", f(d10, d12, {}, {}, {}, {}), all, allLines},
        {"only the first date: that day", f(d10, {}, {}, {}, {}, {}), {u"2503100001"_s}, {}},
        {"no first date: every date", f({}, d12, {}, {}, {}, {}), all, allLines},
        {"an item lists each transfer holding it once", f(d10, d12, {}, {}, u"BRG1"_s, {}),
         {u"2503100001"_s, u"2503120001"_s}, {u"2503100001-1"_s, u"2503120001-1"_s}},
        {"only the second number: list unfiltered, export up to it", f(d10, d12, {}, u"2503110001"_s, {}, {}), all,
         {u"2503100001-1"_s, u"2503100001-2"_s, u"2503110001-1"_s}},
        {"number range", f(d10, d12, u"2503110001"_s, u"2503120001"_s, {}, {}),
         {u"2503110001"_s, u"2503120001"_s}, {u"2503110001-1"_s, u"2503120001-1"_s}},
        {"source warehouse", f(d10, d12, {}, {}, {}, {}, u"GD02"_s), {u"2503120001"_s}, {u"2503120001-1"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison keeps order and duplicates, so a transfer repeated for its lines would
        // fail here.
        EXPECT_EQ(rowsOf(mutasiListStatement(c.filter, u"NoPindahGd"_s), u"NoPindahGd"_s), c.listed);
        const output::ReportConditions e = mutasiExportStatement(c.filter);
        db::Query q(conn(), u"SELECT CONCAT(NoPindahGd, '-', ItemDet) AS R FROM ("_s + e.sql + u") x"_s);
        e.bindTo(q);
        q.open();
        EXPECT_EQ(column(q, u"R"_s), c.exported);
    }
    // "Filter (Detail)" limits the lines shown under a transfer too.
    MutasiGDFilter detail = f(d10, d12, {}, {}, u"BRG2"_s, {});
    for (bool on : {false, true}) {
        detail.filterDetail = on;
        output::ReportConditions s = mutasiLineStatement(detail);
        // The statement expects the number of the transfer whose lines are wanted; the test
        // supplies it by hand, and rowsOf() binds it with the others.
        s.values.insert(u"NoPindahGd"_s, u"2503100001"_s);
        // With the switch off, both lines of the transfer show although the filter names BRG2.
        EXPECT_EQ(rowsOf(s, u"KodeBrg"_s), on ? QStringList{u"BRG2"_s} : (QStringList{u"BRG1"_s, u"BRG2"_s}));
    }
}

TEST_F(ListsAndReportsTest, TheHashFileWritesTheChosenFieldsAfterTheirSeparators)
{
    // One day with one transfer of two lines, so the text stays short enough to compare whole.
    MutasiGDFilter filter;
    filter.tgl1 = QDate(2025, 3, 10);
    filter.tgl2 = QDate(2025, 3, 10);
    const output::ReportConditions s = mutasiExportStatement(filter);
    db::Query rows(conn(), s.sql);
    s.bindTo(rows);
    rows.open();
    // The first line names the separator for spreadsheet programs. With chosen fields, a "#"
    // stands before each name and value, so these lines begin with one.
    EXPECT_EQ(mutasiExportText(rows, u"KodeBrg,Jumlah"_s), u"sep=#\r\n#KodeBrg#Jumlah\r\n#BRG1#2\r\n#BRG2#1\r\n"_s);
    // The same open query is written a second time, so the export has to begin at its first row
    // again. Without a choice of fields the line starts with the date and no leading "#"; index 2
    // is the first data row, after the separator line and the header.
    const QStringList lines = mutasiExportText(rows, {}).split(u"\r\n"_s);
    EXPECT_TRUE(lines.at(2).startsWith(u"2025-03-10#2503100001#GD#GD02#"_s)) << lines.at(2).toStdString();
}

TEST_F(ListsAndReportsTest, TheReportFormsDisplayAndRefuseABackwardPeriod)
{
    auto &lap = open<TfLapKoreksi>();
    // The period starts as the whole month of the working date, 14 March 2025.
    EXPECT_EQ(lap.dtAwal->value(), QDate(2025, 3, 1));
    EXPECT_EQ(lap.dtAkhir->value(), QDate(2025, 3, 31));
    press(Qt::Key_F3);
    // Two lines of 25000001 and one of 25000002; the April correction is outside the period.
    EXPECT_EQ(lap.QLap.recordCount(), 3);
    // 1 February lies before the start of 1 March, so the display must answer with the message.
    lap.dtAkhir->setValue(QDate(2025, 2, 1));
    press(Qt::Key_F3);
    EXPECT_EQ(messageTexts().last(), u"Tgl Awal <= Tgl Akhir"_s);
    lap.close();

    auto &mutasi = open<TFBrowseMutasiGD>();
    mutasi.dtAwal->setValue(QDate(2025, 3, 10));
    mutasi.dtAkhir->setValue(QDate(2025, 3, 12));
    type(u"dbKodeBarang1"_s, u"BRG2"_s);
    // Records the statements sent while F3 is handled, which shows how often the lines were read
    // and not just what came back.
    const QStringList sent = testsupport::statementsSent(dm().dbMydac, [&] { press(Qt::Key_F3); });
    EXPECT_EQ(column(mutasi.QMaster, u"NoPindahGd"_s), (QStringList{u"2503100001"_s, u"2503110001"_s}));
    // Both lines of 2503100001, although the item filter is BRG2: the detail filter is still off.
    EXPECT_EQ(mutasi.QDetail.recordCount(), 2);
    // The first transfer's lines are read once.
    EXPECT_EQ(sent.filter(u"WHERE d.NoPindahGd = '2503100001'"_s).size(), 1) << sent.join(u'\n').toStdString();
    // Takes effect with the next display, which then leaves the BRG2 line alone.
    mutasi.dbFilter->setChecked(true);
    press(Qt::Key_F3);
    EXPECT_EQ(mutasi.QDetail.recordCount(), 1);
}

// A report's buttons say their keys, each the letter of one button only:
// the correction report's Alt+D displays, Alt+C prints, Alt+K closes (F3,
// F8 and F10 as their captions show); a report that keeps the base's close
// button ("F10 - Cl&ose") beside its print buttons ("F8 - &Cetak Nilai")
// shares no letter with them.
TEST_F(ListsAndReportsTest, AReportsButtonsLettersAreEachOneButtons)
{
    struct Case {
        const char *name;
        std::function<QWidget &()> open;
        QStringList captions; // display, print buttons, close, in their order on screen
        // In alphabetical order, unlike the captions, because the letters found are sorted before
        // the comparison.
        QStringList letters;
    };
    const Case cases[] = {
        {"koreksi", [&]() -> QWidget & { return open<TfLapKoreksi>(); },
         {u"F3 - &Display"_s, u"F8 - &Cetak"_s, u"F10 - &Keluar"_s}, {u"Alt+C"_s, u"Alt+D"_s, u"Alt+K"_s}},
        {"posisi stock", [&]() -> QWidget & { return open<TFPrintPosisiStock>(); },
         {u"&Display"_s, u"F7 - &Posisi"_s, u"F8 - &Cetak Nilai"_s, u"F9 - &Min Max"_s, u"F10 - Cl&ose"_s},
         {u"Alt+C"_s, u"Alt+D"_s, u"Alt+M"_s, u"Alt+O"_s, u"Alt+P"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget &form = c.open();
        QStringList captions, letters;
        for (const QPushButton *b : form.findChildren<QPushButton *>()) {
            // Hidden buttons and buttons without a letter cannot be reached by Alt, so they take
            // no part in the comparison.
            if (!b->isVisible() || QKeySequence::mnemonic(b->text()).isEmpty())
                continue;
            captions << b->text();
            letters << QKeySequence::mnemonic(b->text()).toString();
        }
        // Looks the captions up one by one, so a failure names the missing button.
        for (const QString &caption : c.captions)
            EXPECT_TRUE(captions.contains(caption)) << caption.toStdString() << " in " << captions.join(u" | "_s).toStdString();
        // Sorting removes the dependence on the order of the child widgets. Duplicates stay in, so
        // a letter used by two buttons appears twice and fails the comparison.
        letters.sort();
        EXPECT_EQ(letters, c.letters) << captions.join(u" | "_s).toStdString();
        // The cast is unchecked: a form added to the cases must derive from ui::MdiForm.
        static_cast<ui::MdiForm &>(form).closeForm();
        settle();
    }
    auto &lap = open<TfLapKoreksi>();
    EXPECT_EQ(lap.windowTitle(), u"Laporan Koreksi"_s);
    EXPECT_EQ(lap.lblHeading->text(), u"Laporan Koreksi Barang"_s);
    press(Qt::Key_F3);
    EXPECT_EQ(lap.QLap.recordCount(), 3);
}

TEST_F(ListsAndReportsTest, TheReportsPrintOnTheirBuiltInLayouts)
{
    // A name that fell back to some other layout would come back with a different name.
    for (const QString &name : {u"CetakKoreksi"_s, u"LapKoreksi"_s, u"LapMutasiGDDetail"_s, u"SuratJalanMutasiGudang"_s})
        EXPECT_EQ(report::builtinLayout(name).name, name);

    // Collects the print jobs of both forms below, so the job count goes from 1 to 2 and back() is
    // the latest.
    report::OutputRecorder recorder;
    // No layout file can be found under a path that does not exist, so printing has to use the
    // built-in layouts.
    fields().PathAplikasi = u"/nonexistent-velmora"_s;
    auto &lap = open<TfLapKoreksi>();
    press(Qt::Key_F3);
    click(u"btnCetak"_s);
    // An assertion that ends the test, since back() on an empty job list would be undefined.
    ASSERT_EQ(recorder.jobs().size(), size_t(1)) << messageTexts().join(u'|').toStdString();
    QStringList values;
    QString total, periode;
    // Goes through all pages, so the result does not depend on where the layout breaks; the title
    // and summary texts keep the last one found.
    for (const report::Page &page : recorder.jobs().back().document.pages) {
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
            values << band->text(u"NilaiKoreksi"_s);
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Summary))
            total = band->text(u"TotalNilai"_s);
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Title))
            periode = band->text(u"Periode"_s);
    }
    EXPECT_EQ(values.size(), 3);
    EXPECT_TRUE(values.contains(u"-3.000"_s)) << values.join(u'|').toStdString();
    // 5,000 + 50 - 3,000 = 2,050, printed with a dot for thousands. The shortage is subtracted,
    // which needs the signed values.
    EXPECT_EQ(total, u"2.050"_s);
    EXPECT_EQ(periode, u"Periode 01 Mar 2025 s/d 31 Mar 2025"_s);
    lap.close();

    auto &mutasi = open<TFBrowseMutasiGD>();
    mutasi.dtAwal->setValue(QDate(2025, 3, 10));
    mutasi.dtAkhir->setValue(QDate(2025, 3, 12));
    press(Qt::Key_F3);
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), size_t(2)) << messageTexts().join(u'|').toStdString();
    QStringList items;
    for (const report::Page &page : recorder.jobs().back().document.pages) {
        // The item lines are in the SubDetail bands under their transfer.
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::SubDetail))
            items << band->text(u"KodeBrg"_s);
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Title))
            periode = band->text(u"Periode"_s);
    }
    // In transfer order: BRG1 and BRG2 of 2503100001, BRG2 of 2503110001, BRG1 of 2503120001.
    EXPECT_EQ(items, (QStringList{u"BRG1"_s, u"BRG2"_s, u"BRG2"_s, u"BRG1"_s}));
    EXPECT_EQ(periode, u"Periode    10/03/2025 S/D 12/03/2025"_s);
}

} // namespace

namespace {

// The texts of the transfer report stand apart: within a band, two texts on
// the same line leave a gap between them, and nothing runs past the paper's
// printable width.
TEST(TransferReportLayout, TitlesAndValuesKeepTheirDistance)
{
    // Works on the layout alone and needs no branch. The bands below are pointed to, not copied,
    // so this object must outlive the list.
    const report::Layout layout = report::builtinLayout(u"LapMutasiGDDetail"_s);
    // Paper width less both side margins; the right edges of the elements are compared with this,
    // so their positions count from the left margin.
    const double width = layout.page.paper.width() - layout.page.margins.left() - layout.page.margins.right();
    std::vector<std::pair<QString, const report::Band *>> bands = {
        {u"title"_s, &layout.title}, {u"pageHeader"_s, &layout.pageHeader}, {u"detail"_s, &layout.detail},
        {u"summary"_s, &layout.summary}};
    // A sub-report has three bands of its own, which are checked under the common name "lines".
    for (const report::SubReport &sub : layout.subReports)
        for (const report::Band *b : {&sub.header, &sub.detail, &sub.footer})
            bands.emplace_back(u"lines"_s, b);
    // Names an element in a failure message: its fixed text, or its data source if it has none.
    const auto label = [](const report::Element &e) { return (e.text.isEmpty() ? e.source : e.text).toStdString(); };
    for (const auto &[name, band] : bands) {
        std::vector<const report::Element *> texts;
        for (const report::Element &e : band->elements) {
            // The tiny allowance absorbs floating-point rounding for an element that ends exactly
            // at the edge.
            EXPECT_LE(e.rect.right(), width + 1e-9) << name.toStdString() << ": " << label(e);
            // Lines and boxes may touch or surround a text, so they are held to the width but not
            // to the distance.
            if (e.kind != report::ElementKind::Line && e.kind != report::ElementKind::Box)
                texts.push_back(&e);
        }
        // Starting j after i compares a pair once and never a text with itself.
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const QRectF a = texts[i]->rect, b = texts[j]->rect;
                // Texts whose heights do not overlap are on different lines; one that begins
                // exactly where the other ends counts as below it.
                if (a.bottom() <= b.top() || b.bottom() <= a.top())
                    continue;
                // Works whichever text is on the left: for 0 to 30 and 32 to 50 the differences
                // are 2 and -50, so the gap is 2. Texts that overlap give a negative gap and fail.
                const double gap = std::max(b.left() - a.right(), a.left() - b.right());
                EXPECT_GE(gap, 1.0) << name.toStdString() << ": " << label(*texts[i]) << " / " << label(*texts[j]);
            }
    }
}

} // namespace
