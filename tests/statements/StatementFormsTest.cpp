/*
 * Drives the statement windows as a user would, by dates, keys and clicks, and judges them by the
 * print jobs, messages and workbooks that come out. The small branch of the fixture supplies the
 * figures, so an expected amount such as 3.050,00 can be worked out from its opening balances and
 * journals. Each print adds a job to the recorder; the tests compare the count of jobs to tell a
 * print from a refusal and read the newest job band by band. Switches such as Pajak and SuperUser
 * and the layout file in a temporary program folder must be set before the key press or window
 * they are to affect. A window is closed and settled before the next kind of window opens.
 */
#include "StatementFixture.h"

#include "app/MainFields.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/report/Render.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/xlsx/Reader.h"
#include "statements/BukuBesarFilter.h"
#include "statements/ConsolidationForms.h"
#include "statements/PrintJurnal.h"
#include "statements/RekapBukuBesar.h"
#include "statements/Statements.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

using namespace statements;
using statementstest::StatementTest;

// The texts of an element on every band of a kind, page by page.
QStringList printed(const report::OutputJob &job, report::BandKind kind, const QString &element)
{
    // One entry goes out per band, empty texts included, so an index into the result is the
    // position of the band; the checks of the rules by index rely on that.
    QStringList out;
    for (const report::Page &page : job.document.pages)
        for (const report::PlacedBand *band : page.bandsOf(kind))
            out << band->text(element);
    return out;
}

// What a laid-out statement shows on paper: a line per page, then its
// printed lines top to bottom, each the texts at that height from left to
// right (rules, boxes and empty texts left out).
QStringList onPaper(const report::Document &document)
{
    // Pointers into the document are sorted, not the items themselves, so the document stays as it
    // was laid out. The sort runs per page, since heights start again on each one.
    QStringList out;
    for (const report::Page &page : document.pages) {
        out << u"--- page %1/%2"_s.arg(page.number).arg(page.count);
        std::vector<const report::PlacedItem *> items;
        for (const report::PlacedBand &band : page.bands)
            for (const report::PlacedItem &item : band.items)
                if (!item.text.trimmed().isEmpty())
                    items.push_back(&item);
        // Heights to a tenth of a millimetre, so that items of one line stay together.
        const auto height = [](const report::PlacedItem *i) { return qRound(i->rect.top() * 10); };
        // Comparing the rounded heights keeps the sort in step with the grouping below: tops of
        // 12.31 and 12.34 both become 123 and are ordered by their left edge, while 12.36 becomes
        // 124 and starts another line. Items equal in both keep their order in the bands.
        std::stable_sort(items.begin(), items.end(), [&](const report::PlacedItem *a, const report::PlacedItem *b) {
            return height(a) != height(b) ? height(a) < height(b) : a->rect.left() < b->rect.left();
        });
        // The step is left to the inner loop, which takes at least the item whose height it was
        // given, so the outer loop moves on every time.
        for (size_t i = 0; i < items.size();) {
            QStringList texts;
            const int h = height(items[i]);
            for (; i < items.size() && height(items[i]) == h; ++i)
                texts << items[i]->text.trimmed();
            out << texts.join(u" | "_s);
        }
    }
    return out;
}

// Sends the context menu event straight to the button. sendEvent returns only after the event is
// handled, so an event on the stack is enough and the result can be checked on the next line.
void rightClick(QPushButton *button)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &event);
}

// The first row of a workbook: its column titles.
QStringList titlesOf(const QString &workbook)
{
    // Reads from the first used row and column of the sheet rather than from cell 0, and
    // lastColumn() is itself still a title, hence the "<=".
    const xlsx::SheetData sheet = xlsx::Reader(workbook).sheet(0);
    QStringList titles;
    for (int c = sheet.firstColumn; c <= sheet.lastColumn(); ++c)
        titles << sheet.cell(sheet.firstRow, c).value.toString();
    return titles;
}

// The captions of the buttons a window shows, in their order on screen.
QStringList buttonCaptions(QWidget &form)
{
    // findChildren also reaches buttons nested in panels and group boxes. isVisibleTo asks whether
    // a button would show if the form did, so buttons hidden on purpose drop out whatever the
    // state of the form itself.
    QList<QPushButton *> buttons;
    for (QPushButton *b : form.findChildren<QPushButton *>())
        if (b->isVisibleTo(&form))
            buttons << b;
    // Positions are mapped to the form first, because buttons of different parents have
    // coordinates that can't be compared. A row is an exact y: a button one pixel lower sorts
    // after the whole row above it.
    std::stable_sort(buttons.begin(), buttons.end(), [&](QPushButton *a, QPushButton *b) {
        const QPoint pa = a->mapTo(&form, QPoint()), pb = b->mapTo(&form, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList captions;
    for (QPushButton *b : buttons)
        captions << b->text();
    return captions;
}

// The Alt keys of the captions ("&Keluar" is Alt+K) that more than one caption takes.
QStringList sharedAltKeys(const QStringList &captions)
{
    // The first caption with a key puts it in keys, each later one adds it to shared. "F8 -
    // &Cetak" and "&Cari" would give one C; a third such caption would list C twice.
    QStringList keys, shared;
    for (const QString &caption : captions) {
        // Captions without an ampersand, such as "Export To Excel", have no Alt key, and one at
        // the very end has no letter after it.
        const qsizetype amp = caption.indexOf(u'&');
        if (amp < 0 || amp + 1 >= caption.size())
            continue;
        // Upper case makes "&c" and "&C" the same key, as they are on the keyboard.
        const QString key = caption.mid(amp + 1, 1).toUpper();
        (keys.contains(key) ? shared : keys) << key;
    }
    return shared;
}

// Gives each test its own program folder and recorder. googletest builds a new fixture object per
// test, so no layout file or job count carries over from one to the next.
class StatementFormsTest : public StatementTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the folders assigned below are the ones in force when the
        // test opens its windows.
        StatementTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        fields().programFolder = folder.path();
        fields().PathAplikasi = folder.path();
        // QFile creates a file but not its directory, so without this neither writeLayout nor the
        // layout editor could write into Report. No layout file is there yet.
        QDir(folder.path()).mkpath(u"Report"_s);
    }
    // Puts the layout of the profit statement where the window looks for it, replacing an earlier
    // one. The file is closed when f goes out of scope, so call this before the print that should
    // use it. A failed ASSERT leaves only this helper, not the calling test.
    void writeLayout(const QByteArray &text)
    {
        QFile f(folder.filePath(u"Report/LapRugiLaba.txt"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QTemporaryDir folder;
    // Keeps the jobs in the order of printing, until clear() is called.
    report::OutputRecorder recorder;
};

TEST_F(StatementFormsTest, TheBalanceSheetPrintsBothColumnsAndTheirTotalsAndExportsOnRightClick)
{
    auto &form = open<TFPrintNeraca>();
    form.dtAwal->setValue(QDate(2026, 12, 31));
    press(Qt::Key_F8);
    // An ASSERT, since back() on an empty list is undefined; the messages shown on failure usually
    // tell why nothing was printed.
    ASSERT_EQ(recorder.jobs().size(), 1u) << messageTexts().join(u'|').toStdString();
    const report::OutputJob &job = recorder.jobs().back();
    EXPECT_TRUE(printed(job, report::BandKind::Detail, u"anama_perk"_s).contains(u"Aktiva Tetap"_s));
    EXPECT_TRUE(printed(job, report::BandKind::Detail, u"bnama_Perk"_s).contains(u"-  Laba Rugi Tahun Berjalan"_s));
    // Cash is 1.000 + 1.000 - 600 - 100 + 50 = 1.350; with the vehicles 2.000 less depreciation
    // 300 that makes 3.050. The other side is debts 250, capital 2.000, retained earnings 500 and
    // the result 300. The 999 of J5 must not appear, as it isn't validated.
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"TotalA"_s), QStringList{u"3.050,00"_s});
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"TotalP"_s), QStringList{u"3.050,00"_s});
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"TotalPNama"_s), QStringList{u"JUMLAH KEWAJIBAN & MODAL"_s});
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"KotaTdtgn"_s), QStringList{u"Semarang, 31 Desember 2026"_s});
    EXPECT_EQ(printed(job, report::BandKind::Title, u"Periode"_s), QStringList{u"Per : 31 Desember 2026"_s});
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u'|').toStdString();

    // The same button that prints on F8 exports on a right click, so the workbook is looked for
    // among the opened files.
    rightClick(form.btnCetak);
    ASSERT_EQ(openedFiles().size(), 1);
    const xlsx::SheetData sheet = xlsx::Reader(openedFiles().last()).sheet(0);
    EXPECT_EQ(sheet.rowCount, form.print.recordCount() + 2); // the titles and the totals
    // The columns as the screen titles them, not as the statement names its fields.
    EXPECT_EQ(titlesOf(openedFiles().last()),
              (QStringList{u"NO"_s, u"NAMA PERKIRAAN"_s, u"KODE"_s, u"JUMLAH"_s, u"NO"_s, u"NAMA PERKIRAAN"_s,
                           u"KODE"_s, u"JUMLAH"_s}));
    // The export picks the path of the workbook itself, so the test has to remove it.
    QFile::remove(openedFiles().last());
}

// A workbook that no program of the desktop opens: the user hears where it
// is and may keep a copy where they choose.
TEST_F(StatementFormsTest, AnExportThatNoProgramOpensSaysWhereItIsAndIsSavedWhereTheUserChooses)
{
    auto &form = open<TFPrintRincianNeraca>();
    form.dtAwal->setValue(QDate(2026, 12, 31));
    noProgramOpensFiles();
    // Chosen without an extension on purpose: the checks below expect the copy under the same name
    // with .xlsx added.
    const QString chosen = folder.filePath(u"rincian-neraca"_s);
    // The answer and the file name are set before the click, because the question and the file
    // choice come up while the click is being handled.
    answerYes();
    chooseSaveFile(chosen);
    click(u"XPButton1"_s);
    ASSERT_EQ(openedFiles().size(), 1);
    const QString written = openedFiles().last();
    // The question and the closing confirmation are two messages; with fewer, first() and last()
    // would be the same one.
    ASSERT_GE(messageTexts().size(), 2);
    EXPECT_EQ(messageTexts().first(),
              u"File Excel tersimpan di \"%1\", tetapi tidak ada program yang membukanya.\n"
              u"Simpan salinannya di tempat lain ..?"_s.arg(QDir::toNativeSeparators(written)));
    EXPECT_TRUE(QFile::exists(chosen + u".xlsx"_s));
    EXPECT_EQ(titlesOf(chosen + u".xlsx"_s), (QStringList{u"KODE PERK."_s, u"NAMA PERKIRAAN"_s, u"SALDO"_s, u"TOTAL"_s}));
    EXPECT_EQ(messageTexts().last(),
              u"File Excel tersimpan di \"%1\"."_s.arg(QDir::toNativeSeparators(chosen + u".xlsx"_s)));
    QFile::remove(written);
}

// A report window the menu shows modally, on a laptop's screen: after a
// display of journals with long descriptions, its lines show whole without
// the horizontal scroll bar, the window stays on the screen, and the user
// may still resize it.
TEST_F(StatementFormsTest, AReportWindowGrowsToItsLinesWithinTheScreen)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The fit is only meaningful at this size, so a test platform with another screen stops here
    // instead of failing on widths further down.
    ASSERT_EQ(screen->size(), QSize(1366, 768));
    branch->exec(u"UPDATE tjurnal_m SET Keterangan = 'Penjualan tunai toko pusat bulan Maret 2026 nota 0001 s/d 0045'"
                 u" WHERE No_bukti = 'J1'"_s);
    ui::MdiFormDialog dialog(nullptr, new TFPrintJurnal);
    auto &form = dialog.form<TFPrintJurnal>();
    // show() returns at once, so the test can go on working the form inside the dialog.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 2000));
    form.dtAwal->setValue(QDate(2026, 1, 1));
    form.dtAkhir->setValue(QDate(2026, 12, 31));
    form.btnDisplay->click();
    settle();
    ASSERT_GT(form.print.recordCount(), 0) << messageTexts().join(u'|').toStdString();
    const QRect room = screen->availableGeometry();
    // A maximum of 0 means there is nothing to scroll to: the columns fit the view.
    EXPECT_EQ(form.grid->view()->horizontalScrollBar()->maximum(), 0)
        << dialog.width() << " x " << dialog.height() << " px";
    EXPECT_TRUE(room.contains(dialog.frameGeometry())) << dialog.frameGeometry().width();
    // The window must have grown by its size and not by its minimum, or the user couldn't make it
    // narrower again.
    EXPECT_LT(dialog.minimumWidth(), dialog.width());
    // A size the user gives stays, also through the next display.
    const QSize smaller = dialog.size() - QSize(100, 50);
    dialog.resize(smaller);
    form.btnDisplay->click();
    settle();
    EXPECT_EQ(dialog.size(), smaller);
    form.closeForm();
}

// The statement windows caption their buttons as the ledger's windows do:
// "F10 - &Keluar" closes, the detailed statements export from a button of
// their own, and no two buttons share an Alt key.
TEST_F(StatementFormsTest, EachWindowCaptionsItsButtonsAndNoTwoShareAnAltKey)
{
    // As SuperUser the profit statement also shows its design box, so any button in there takes
    // part in the check of the Alt keys.
    dm().SuperUser = u"Y"_s;
    const QString keluar = u"F10 - &Keluar"_s;
    struct Case {
        const char *name;
        std::function<QWidget &()> open;
        QStringList captions; // the bar's, from the print on
    };
    // Each lambda names its reference return type, since a deduced one would try to copy the
    // window. The windows open only when their case runs.
    const Case cases[] = {
        {"neraca", [&]() -> QWidget & { return open<TFPrintNeraca>(); }, {u"F8 - &Cetak"_s, keluar}},
        {"rugi laba", [&]() -> QWidget & { return open<TFPrintRugiLaba>(); }, {u"F8 - &Cetak"_s, keluar}},
        {"rincian neraca", [&]() -> QWidget & { return open<TFPrintRincianNeraca>(); },
         {u"F8 - &Cetak"_s, u"Export To Excel"_s, keluar}},
        {"rincian rugi laba", [&]() -> QWidget & { return open<TFPrintRinRugiLaba>(); },
         {u"F8 - &Cetak"_s, u"&Export To Excel"_s, keluar}},
        {"rugi laba periode", [&]() -> QWidget & { return open<TFPrintRinRugiLabaBulanan>(); }, {u"F8 - &Cetak"_s, keluar}},
        {"buku besar", [&]() -> QWidget & { return open<TFPrintRekapBukuBesar>(); }, {u"F8  - &Cetak"_s, keluar}},
        {"jurnal", [&]() -> QWidget & { return open<TFPrintJurnal>(); }, {u"F8 - &Cetak"_s, keluar}},
        {"rugi laba konsolidasi", [&]() -> QWidget & { return open<TFPrintRinRugiLabaKonsolidasi>(); },
         {u"F8 - &Cetak"_s, u"&Export To Excel"_s, keluar}},
        {"buku besar pembantu", [&]() -> QWidget & { return open<TFPrintBukuBesarFilter>(); },
         {u"F9 - Cetak"_s, u"Export Excel"_s, keluar}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget &form = c.open();
        const QStringList captions = buttonCaptions(form);
        // The bar is found by its first caption, exact to the space ("F8  - &Cetak" of the ledger
        // has two). Buttons before it are allowed; from there on the captions must follow each
        // other without a gap.
        const qsizetype first = captions.indexOf(c.captions.first());
        ASSERT_GE(first, 0) << captions.join(u" | "_s).toStdString();
        EXPECT_EQ(captions.mid(first, c.captions.size()), c.captions) << captions.join(u" | "_s).toStdString();
        EXPECT_TRUE(sharedAltKeys(captions).isEmpty()) << captions.join(u" | "_s).toStdString();
        // The cast isn't checked at run time, so each window in the table has to derive from
        // ui::MdiForm.
        static_cast<ui::MdiForm &>(form).closeForm();
        settle();
    }
}

// A good print comes first, so that the count of 1 afterwards shows that each refused build added
// no job.
TEST_F(StatementFormsTest, ARefusedOrFailedBuildShowsWhyAndPrintsNothing)
{
    auto &form = open<TFPrintNeraca>();
    form.dtAwal->setValue(QDate(2026, 12, 31));
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 1u);

    struct Case {
        const char *name;
        QDate date;
        QString pajak;
        QString message;
    };
    // The chart holds only 2026, so 2022 has no opening balances either. That its message is still
    // the Pajak refusal shows that the switch is checked before the chart.
    for (const Case &c : {Case{"a year without chart", QDate(2024, 6, 30), u"N"_s, u"Belum ada data saldo awal tahun 2024"_s},
                          Case{"an early year under the Pajak switch", QDate(2022, 12, 31), u"Y"_s, kPajakRefusal}}) {
        clearMessages();
        fields().Pajak = c.pajak;
        form.dtAwal->setValue(c.date);
        press(Qt::Key_F8);
        EXPECT_EQ(recorder.jobs().size(), 1u) << c.name;
        EXPECT_EQ(messageTexts(), QStringList{c.message}) << c.name;
    }
    fields().Pajak = u"N"_s;

    // The server refuses the build: its message, no print, nothing shown.
    clearMessages();
    form.dtAwal->setValue(QDate(2026, 12, 31));
    // With the table of the liabilities side renamed, the build fails on the server. The name is
    // put back straight after the key press, before any check, so that a failing ASSERT can't
    // leave the branch without the table.
    branch->exec(u"RENAME TABLE LapNeracaP TO LapNeracaP_uji"_s);
    press(Qt::Key_F8);
    branch->exec(u"RENAME TABLE LapNeracaP_uji TO LapNeracaP"_s);
    EXPECT_EQ(recorder.jobs().size(), 1u);
    ASSERT_EQ(messageTexts().size(), 1);
    // Compared without regard to case, as a server may report table names in lower case.
    EXPECT_TRUE(messageTexts().first().contains(u"LapNeracaP"_s, Qt::CaseInsensitive)) << messageTexts().first().toStdString();
    // The rows of the first, successful print must be gone too, not left in the window as if they
    // belonged to this build.
    EXPECT_EQ(form.print.recordCount(), 0);
    // What the failed build wrote was rolled back; the next build prints again.
    EXPECT_EQ(sessionValue(u"SELECT COUNT(*) FROM LapNeracaA"_s), u"0"_s);
    clearMessages();
    press(Qt::Key_F8);
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_EQ(recorder.jobs().size(), 2u);
    EXPECT_EQ(sessionValue(u"SELECT jumlah FROM LapNeracaA WHERE Row_id = 999"_s), u"3.050,00"_s);
}

TEST_F(StatementFormsTest, TheProfitStatementFollowsItsLayoutFileAndTheEditorChangesTheNextPrint)
{
    // Eleven lines, so eleven detail bands: a "#" line takes the amount of the account after it,
    // and the single "~" splits the statement into two groups.
    writeLayout("PENDAPATAN\nPenjualan#410\nJUMLAH PENDAPATAN@\nHarga Pokok#510\nJUMLAH HARGA POKOK@\n"
                "LABA KOTOR$\n~\nBEBAN\nBeban Umum#610\nJUMLAH BEBAN@\nLABA USAHA%\n");
    dm().SuperUser = u"Y"_s;
    auto &form = open<TFPrintRugiLaba>();
    EXPECT_TRUE(form.gbDesign->isVisibleTo(&form));
    form.dtAwal->setValue(QDate(2026, 12, 31));
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 1u) << messageTexts().join(u'|').toStdString();
    const report::OutputJob &job = recorder.jobs().back();
    EXPECT_EQ(job.document.pages.size(), 2u); // a page per group
    // In the order of the layout: the heading is empty, sales 1.000 and their total, cost 600 and
    // its total, then 1.000 - 600 = 400 for LABA KOTOR. The "~" line and the heading BEBAN are
    // empty, and wages of 100 follow with their total.
    EXPECT_EQ(printed(job, report::BandKind::Detail, u"Jumlah2"_s),
              (QStringList{u""_s, u"1.000,00"_s, u"1.000,00"_s, u"600,00"_s, u"600,00"_s, u"400,00"_s, u""_s, u""_s,
                           u"100,00"_s, u"100,00"_s, u"400,00"_s}));
    // The "@" line draws one rule, "$" two.
    const QStringList single = printed(job, report::BandKind::Detail, u"vLine"_s);
    const QStringList twice = printed(job, report::BandKind::Detail, u"vLine1"_s);
    // Index 2 is "JUMLAH PENDAPATAN@" and index 5 is "LABA KOTOR$", counted from 0.
    EXPECT_FALSE(single.at(2).isEmpty());
    EXPECT_TRUE(twice.at(2).isEmpty());
    EXPECT_FALSE(twice.at(5).isEmpty());
    form.closeForm();
    settle();

    auto &editor = open<TFFormatRugiLaba>();
    EXPECT_TRUE(editor.ForRugiLaba->toPlainText().startsWith(u"PENDAPATAN\nPenjualan#410\n"_s));
    // Only three lines are left, so the next print must show three texts; an old layout kept in
    // memory would show eleven.
    editor.ForRugiLaba->setPlainText(u"PENDAPATAN\nPenjualan#410\nJUMLAH@"_s);
    press(Qt::Key_F9);
    settle();
    auto &again = open<TFPrintRugiLaba>();
    again.dtAwal->setValue(QDate(2026, 12, 31));
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 2u) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(printed(recorder.jobs().back(), report::BandKind::Detail, u"Uraian"_s),
              (QStringList{u"PENDAPATAN"_s, u"Penjualan"_s, u"JUMLAH"_s}));

    // Without the file: its name, and nothing printed; the editor says it
    // is not there and writes it.
    const QString path = QDir::toNativeSeparators(folder.filePath(u"Report/LapRugiLaba.txt"_s));
    // The print window stays open while its file goes away. That F8 then fails shows that the
    // layout is read for each print, not once on opening.
    QFile::remove(folder.filePath(u"Report/LapRugiLaba.txt"_s));
    press(Qt::Key_F8);
    EXPECT_EQ(recorder.jobs().size(), 2u);
    EXPECT_EQ(messageTexts().last(), u"File format laporan %1 tidak ditemukan ..!"_s.arg(path));
    again.closeForm();
    settle();
    clearMessages();
    auto &fresh = open<TFFormatRugiLaba>();
    EXPECT_EQ(fresh.lblFile->text(), u"File %1 belum ada; F9 - Simpan membuatnya."_s.arg(path));
    EXPECT_TRUE(messages().isEmpty());
    fresh.ForRugiLaba->setPlainText(u"PENDAPATAN"_s);
    press(Qt::Key_F9);
    EXPECT_TRUE(QFile::exists(folder.filePath(u"Report/LapRugiLaba.txt"_s)));
}

TEST_F(StatementFormsTest, TheDetailedStatementsPrintASectionPerPageWithTheirTotalsAndFooters)
{
    auto &sheet = open<TFPrintRincianNeraca>();
    sheet.dtAwal->setValue(QDate(2026, 12, 31));
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 1u) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(printed(recorder.jobs().back(), report::BandKind::GroupFooter, u"lblTotal"_s),
              (QStringList{u"TOTAL AKTIVA"_s, u"TOTAL KEWAJIBAN & EQUITAS"_s}));
    EXPECT_EQ(printed(recorder.jobs().back(), report::BandKind::GroupFooter, u"vTotal"_s),
              (QStringList{u"3.050,00"_s, u"3.050,00"_s}));
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u'|').toStdString();
    // One cent more capital makes that side 3.050,01 against 3.050,00. The window warns but prints
    // all the same, hence the second job. Account 310001 isn't part of a profit statement, so the
    // rest of the test is unaffected.
    branch->exec(u"UPDATE mperkiraan SET Saldo_awal = 2000.01 WHERE Tahun = 2026 AND Kode_perk = '310001'"_s);
    press(Qt::Key_F8);
    EXPECT_EQ(messageTexts(), QStringList{u"Rincian Neraca Tidak Balance ..!"_s});
    EXPECT_EQ(recorder.jobs().size(), 2u);
    sheet.closeForm();
    settle();

    auto &profit = open<TFPrintRinRugiLabaBulanan>();
    profit.dtAwal->setValue(QDate(2026, 3, 1));
    profit.dtAkhir->setValue(QDate(2026, 12, 31));
    profit.dbDivisi->setCurrentText(u"Toko"_s);
    profit.dbsaldo->setChecked(true);
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 3u) << messageTexts().join(u'|').toStdString();
    const report::OutputJob &job = recorder.jobs().back();
    EXPECT_EQ(printed(job, report::BandKind::PageHeader, u"Judul"_s).first(), u"RINCIAN RUGI LABA DIVISI Toko"_s);
    EXPECT_EQ(printed(job, report::BandKind::PageHeader, u"Periode"_s).first(), u"Periode 01-03-2026  s/d  31-12-2026"_s);
    // Only J1 and J2 belong to Toko, so 420, 610 and 620 are absent; the wages were booked in
    // Gudang. The empty code ends each main account's group.
    EXPECT_EQ(printed(job, report::BandKind::Detail, u"Kode_perk"_s),
              (QStringList{u"410"_s, u"410001"_s, u""_s, u"510"_s, u"510001"_s, u""_s}));
    // Sales of 1.000 less cost of 600; the 100 of wages in Gudang would bring it to the 300 of the
    // whole branch.
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"vShu"_s), QStringList{u"400,00"_s});
    // This is the name of account 620001, which the fixture's configuration enters as
    // PerkiraanTaksiranPajak.
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"lblPajak"_s), QStringList{u"Taksiran Pajak Penghasilan"_s});

    // The Pajak switch refuses the print of an early period.
    fields().Pajak = u"Y"_s;
    // Only the start moves back, the end stays in 2026: an early first day is enough for the
    // refusal.
    profit.dtAwal->setValue(QDate(2022, 12, 1));
    press(Qt::Key_F8);
    EXPECT_EQ(recorder.jobs().size(), 3u);
    EXPECT_EQ(messageTexts().last(), kPajakRefusal);
}

// Each statement of the fixture's year, printed to PDF from its form, shows
// what tests/statements/printed/<name>.txt holds: the figures of the fixture
// worked out by hand (both sides of the sheet 3.050, the result 300).
TEST_F(StatementFormsTest, EachStatementPrintsToPdfAsItsCheckedFixture)
{
    // Unlike the shorter layout above, this one also names 420 and 620, accounts without journals,
    // so lines with no amount are covered as well.
    writeLayout("PENDAPATAN\nPenjualan#410\nPendapatan Lain#420\nJUMLAH PENDAPATAN@\nHARGA POKOK\n"
                "Harga Pokok Penjualan#510\nJUMLAH HARGA POKOK@\nLABA KOTOR$\n~\nBEBAN USAHA@\nBeban Umum#610\n"
                "Pajak#620\nJUMLAH BEBAN USAHA@\n$\nLABA BERSIH%\n");
    // A fixed time keeps whatever the statements print from the clock equal to the stored text.
    // The guard resets it even when an ASSERT leaves the test early.
    ui::Clock::set(QDateTime(QDate(2027, 1, 5), QTime(9, 30)));
    const auto resetClock = qScopeGuard([] { ui::Clock::reset(); });
    // Hands back the form it was given, so a case can open and date its window in one expression.
    const auto atYearEnd = [this](StatementForm &form) -> StatementForm & {
        form.dtAwal->setValue(QDate(2026, 12, 31));
        return form;
    };
    struct Case {
        const char *name;
        std::function<StatementForm &()> open;
    };
    const Case cases[] = {
        {"neraca", [&]() -> StatementForm & { return atYearEnd(open<TFPrintNeraca>()); }},
        {"rugilaba", [&]() -> StatementForm & { return atYearEnd(open<TFPrintRugiLaba>()); }},
        {"rincian-neraca", [&]() -> StatementForm & { return atYearEnd(open<TFPrintRincianNeraca>()); }},
        {"rincian-rugilaba", [&]() -> StatementForm & { return atYearEnd(open<TFPrintRinRugiLaba>()); }},
        {"rugilaba-bulanan", [&]() -> StatementForm & {
             // This statement takes a period and a division instead of a single date, so it can't
             // go through atYearEnd; its figures are those of Toko alone.
             auto &form = open<TFPrintRinRugiLabaBulanan>();
             form.dtAwal->setValue(QDate(2026, 3, 1));
             form.dtAkhir->setValue(QDate(2026, 12, 31));
             form.dbDivisi->setCurrentText(u"Toko"_s);
             return form;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts its jobs from zero. The document of the previous round belonged to the
        // recorder and mustn't be used after this.
        recorder.clear();
        StatementForm &form = c.open();
        press(Qt::Key_F8);
        ASSERT_EQ(recorder.jobs().size(), 1u) << messageTexts().join(u'|').toStdString();
        const report::Document &document = recorder.jobs().back().document;

        const QString pdfPath = folder.filePath(QString::fromLatin1(c.name) + u".pdf"_s);
        report::writePdf(document, pdfPath);
        QFile pdf(pdfPath);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        // Counts the page objects of the PDF. The \b keeps out the "/Type /Pages" node of the page
        // tree, and Latin-1 turns each byte into one character, so binary parts can't upset the
        // search.
        EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(u"/Type\\s*/Page\\b"_s)), int(document.pages.size()));

        QFile fixture(testsupport::sourcePath(u"tests/statements/printed/%1.txt"_s.arg(QString::fromLatin1(c.name))));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly | QIODevice::Text)) << fixture.fileName().toStdString();
        // Dropping empty parts removes the one after the last line break. Nothing else is lost,
        // since onPaper gives no empty lines.
        const QStringList expected = QString::fromUtf8(fixture.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // On a difference the whole statement is shown in the form of the stored text, so the two
        // can be laid side by side.
        EXPECT_EQ(onPaper(document), expected) << onPaper(document).join(u'\n').toStdString();
        form.closeForm();
        settle();
    }
}

} // namespace
