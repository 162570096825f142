#include "StatementFixture.h"

#include "app/MainFields.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/report/Render.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/xlsx/Reader.h"
#include "statements/Statements.h"

#include <QApplication>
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
        std::stable_sort(items.begin(), items.end(), [&](const report::PlacedItem *a, const report::PlacedItem *b) {
            return height(a) != height(b) ? height(a) < height(b) : a->rect.left() < b->rect.left();
        });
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

void rightClick(QPushButton *button)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &event);
}

class StatementFormsTest : public StatementTest {
protected:
    void SetUp() override
    {
        StatementTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        fields().programFolder = folder.path();
        fields().PathAplikasi = folder.path();
        QDir(folder.path()).mkpath(u"Report"_s);
    }
    void writeLayout(const QByteArray &text)
    {
        QFile f(folder.filePath(u"Report/LapRugiLaba.txt"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QTemporaryDir folder;
    report::OutputRecorder recorder;
};

TEST_F(StatementFormsTest, TheBalanceSheetPrintsBothColumnsAndTheirTotalsAndExportsOnRightClick)
{
    auto &form = open<TFPrintNeraca>();
    form.dtAwal->setValue(QDate(2026, 12, 31));
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 1u) << messageTexts().join(u'|').toStdString();
    const report::OutputJob &job = recorder.jobs().back();
    EXPECT_TRUE(printed(job, report::BandKind::Detail, u"anama_perk"_s).contains(u"Aktiva Tetap"_s));
    EXPECT_TRUE(printed(job, report::BandKind::Detail, u"bnama_Perk"_s).contains(u"-  Laba Rugi Tahun Berjalan"_s));
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"TotalA"_s), QStringList{u"3.050,00"_s});
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"TotalP"_s), QStringList{u"3.050,00"_s});
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"TotalPNama"_s), QStringList{u"JUMLAH KEWAJIBAN & MODAL"_s});
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"KotaTdtgn"_s), QStringList{u"Semarang, 31 Desember 2026"_s});
    EXPECT_EQ(printed(job, report::BandKind::Title, u"Periode"_s), QStringList{u"Per : 31 Desember 2026"_s});
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u'|').toStdString();

    rightClick(form.btnCetak);
    ASSERT_EQ(openedFiles().size(), 1);
    const xlsx::SheetData sheet = xlsx::Reader(openedFiles().last()).sheet(0);
    EXPECT_EQ(sheet.rowCount, form.print.recordCount() + 2); // the titles and the totals
    QFile::remove(openedFiles().last());
}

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
    branch->exec(u"RENAME TABLE LapNeracaP TO LapNeracaP_uji"_s);
    press(Qt::Key_F8);
    branch->exec(u"RENAME TABLE LapNeracaP_uji TO LapNeracaP"_s);
    EXPECT_EQ(recorder.jobs().size(), 1u);
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().contains(u"LapNeracaP"_s, Qt::CaseInsensitive)) << messageTexts().first().toStdString();
    EXPECT_EQ(form.print.recordCount(), 0);
    // What the failed build wrote was rolled back: the last good build stays.
    EXPECT_EQ(value(u"SELECT jumlah FROM LapNeracaA WHERE Row_id = 999"_s), u"3.050,00"_s);
}

TEST_F(StatementFormsTest, TheProfitStatementFollowsItsLayoutFileAndTheEditorChangesTheNextPrint)
{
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
    EXPECT_EQ(printed(job, report::BandKind::Detail, u"Jumlah2"_s),
              (QStringList{u""_s, u"1.000,00"_s, u"1.000,00"_s, u"600,00"_s, u"600,00"_s, u"400,00"_s, u""_s, u""_s,
                           u"100,00"_s, u"100,00"_s, u"400,00"_s}));
    // The "@" line draws one rule, "$" two.
    const QStringList single = printed(job, report::BandKind::Detail, u"vLine"_s);
    const QStringList twice = printed(job, report::BandKind::Detail, u"vLine1"_s);
    EXPECT_FALSE(single.at(2).isEmpty());
    EXPECT_TRUE(twice.at(2).isEmpty());
    EXPECT_FALSE(twice.at(5).isEmpty());
    form.closeForm();
    settle();

    auto &editor = open<TFFormatRugiLaba>();
    EXPECT_TRUE(editor.ForRugiLaba->toPlainText().startsWith(u"PENDAPATAN\nPenjualan#410\n"_s));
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
    EXPECT_EQ(printed(job, report::BandKind::Detail, u"Kode_perk"_s),
              (QStringList{u"410"_s, u"410001"_s, u""_s, u"510"_s, u"510001"_s, u""_s}));
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"vShu"_s), QStringList{u"400,00"_s});
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"lblPajak"_s), QStringList{u"Taksiran Pajak Penghasilan"_s});

    // The Pajak switch refuses the print of an early period.
    fields().Pajak = u"Y"_s;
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
    writeLayout("PENDAPATAN\nPenjualan#410\nPendapatan Lain#420\nJUMLAH PENDAPATAN@\nHARGA POKOK\n"
                "Harga Pokok Penjualan#510\nJUMLAH HARGA POKOK@\nLABA KOTOR$\n~\nBEBAN USAHA@\nBeban Umum#610\n"
                "Pajak#620\nJUMLAH BEBAN USAHA@\n$\nLABA BERSIH%\n");
    ui::Clock::set(QDateTime(QDate(2027, 1, 5), QTime(9, 30)));
    const auto resetClock = qScopeGuard([] { ui::Clock::reset(); });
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
             auto &form = open<TFPrintRinRugiLabaBulanan>();
             form.dtAwal->setValue(QDate(2026, 3, 1));
             form.dtAkhir->setValue(QDate(2026, 12, 31));
             form.dbDivisi->setCurrentText(u"Toko"_s);
             return form;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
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
        EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(u"/Type\\s*/Page\\b"_s)), int(document.pages.size()));

        QFile fixture(testsupport::sourcePath(u"tests/statements/printed/%1.txt"_s.arg(QString::fromLatin1(c.name))));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly | QIODevice::Text)) << fixture.fileName().toStdString();
        const QStringList expected = QString::fromUtf8(fixture.readAll()).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(onPaper(document), expected) << onPaper(document).join(u'\n').toStdString();
        form.closeForm();
        settle();
    }
}

} // namespace
