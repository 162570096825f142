// The invoice prints' decisions: the path and layout per settings, the page
// rule, the bank set, and counters raised only after the printer's OK.

#include "wholesale/InvoicePrint.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "support/MasterFormTest.h"

#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The mode is matched without regard to case, but it must be the full word: DOTMATRIKS and
// dotmatriks take the text paths, while DotMatrik, one letter short, prints graphically. Within
// the text paths the format picks invoice or receipt, and the raw setting N or Y picks between the
// two receipt paths. For graphics the receipt format wins over the virtual account, and the
// virtual account wins over the besar setting.
TEST(InvoicePrintPath, BySettings)
{
    using P = wholesale::InvoicePrintPath;
    const struct {
        const char *mode, *format, *raw, *besar;
        bool va;
        P path;
        const char *layout;
        const char *builtIn = "";   // printed when the layout file is missing
    } cases[] = {
        {"DotMatrik", "", "N", "Y", false, P::Graphic, "LapInvoiceGrosirAll", "LapInvoiceGrosir"}, // the default prints graphically
        {"DOTMATRIKS", "Faktur", "N", "Y", false, P::TextInvoice, ""},
        {"dotmatriks", "Struk", "N", "Y", false, P::TextReceiptRaw, ""},
        {"dotmatriks", "Struk", "Y", "Y", false, P::TextReceiptPort, ""},
        {"Grafik", "Struk", "N", "Y", true, P::Graphic, "LapStrukGrosir", "LapStrukGrosir"}, // the receipt keeps its layout
        {"Grafik", "", "N", "Y", true, P::Graphic, "LapInvoiceGrosirVA", "LapInvoiceGrosirVA"},
        {"Grafik", "", "N", "N", true, P::Graphic, "LapInvoiceGrosirVA", "LapInvoiceGrosirVA"},
        {"Grafik", "", "N", "N", false, P::Graphic, "LapInvoiceGrosir", "LapInvoiceGrosir"}, // no file named: built-in
    };
    for (const auto &c : cases) {
        const auto choice = wholesale::invoicePrintChoice(QString::fromLatin1(c.mode), QString::fromLatin1(c.format),
                                                          QString::fromLatin1(c.raw), QString::fromLatin1(c.besar), c.va);
        EXPECT_EQ(choice.path, c.path) << c.mode << " " << c.format;
        EXPECT_EQ(choice.layoutName, QString::fromLatin1(c.layout)) << c.mode << " " << c.format;
        // A built-in layout matters on the graphic path alone, so the text rows are not held to
        // one. Loading it as well proves that the fallback name exists; otherwise a typing slip
        // would show only when a user's layout file is missing.
        if (c.path == P::Graphic) {
            EXPECT_EQ(choice.builtIn, QString::fromLatin1(c.builtIn)) << c.mode << " " << c.format;
            EXPECT_NO_THROW(report::builtinLayout(choice.builtIn)) << c.builtIn;
        }
    }
    EXPECT_FALSE(wholesale::hasVirtualAccount(u"BCA: "_s.trimmed()));
    EXPECT_FALSE(wholesale::hasVirtualAccount(u":"_s));
    EXPECT_TRUE(wholesale::hasVirtualAccount(u"BCA: 8800123"_s));
}

TEST(InvoicePrintPath, HeaderAndFooterAboveTheRowsPerPage)
{
    // The limit itself still counts as fitting: 17 rows at 17 per page keep header and footer, the
    // 18th row starts the suppression.
    EXPECT_FALSE(wholesale::suppressHeaderAndFooter(17, 17));
    EXPECT_TRUE(wholesale::suppressHeaderAndFooter(18, 17));
    EXPECT_FALSE(wholesale::suppressHeaderAndFooter(18, 0)); // no setting: no limit
}

TEST(InvoicePrintPath, BankSet)
{
    // A first argument of 1 or 2 wins over the other two: with 0, this line's Ya and GDT would
    // give 2, yet 1 comes back. With 0, Ya together with GDT gives 2, and either one missing gives
    // 1. For -1 the result tests as false, so a caller has to check it before use.
    EXPECT_EQ(wholesale::bankSet(1, u"Ya"_s, u"GDT"_s), 1);
    EXPECT_EQ(wholesale::bankSet(2, u"Tidak"_s, u"GD"_s), 2);
    EXPECT_FALSE(wholesale::bankSet(-1, u"Tidak"_s, u"GD"_s));
    EXPECT_EQ(wholesale::bankSet(0, u"Ya"_s, u"GD"_s), 1);
    EXPECT_EQ(wholesale::bankSet(0, u"Ya"_s, u"GDT"_s), 2);
    EXPECT_EQ(wholesale::bankSet(0, u"Tidak"_s, u"GDT"_s), 1);
}

// A user's layout: the names the print addresses, in every kind of band.
const QString kUserLayout = uR"(report Uji
group Grup key=NoJual
band pageHeader height=20
  image name=LOGOA rect=0,0,20,10 hidden
  image name=LOGOB rect=20,0,20,10 hidden
  text name=lblGPT rect=40,0,60,5 text=""
band groupHeader Grup height=12
  image name=LOGOA rect=0,0,20,10 hidden
  text name=lblTglSJ rect=40,0,60,5 text=""
band detail height=5
  field rect=0,0,30,5 source=kodebrg
band groupFooter Grup height=10
  text name=lblRPDPP1 rect=0,0,30,5 text="DPP"
  text name=lblNilai1 rect=40,0,30,5 text="Nilai"
band summary height=10
  image name=LOGOA rect=0,0,20,10 hidden
  field name=dbDPP1 rect=40,0,30,5 source=kodebrg
band pageFooter height=10
  image name=LOGOA rect=0,0,20,10 hidden
  image name=LOGOA1 rect=20,0,20,10 hidden
)"_s;

// The visibility of every element named in the layout, as "band:name".
QStringList shown(report::Layout &layout)
{
    const auto band = [](report::BandKind kind) {
        switch (kind) {
        case report::BandKind::PageHeader: return u"header"_s;
        case report::BandKind::GroupHeader: return u"group"_s;
        case report::BandKind::GroupFooter: return u"groupFooter"_s;
        case report::BandKind::Summary: return u"summary"_s;
        case report::BandKind::PageFooter: return u"footer"_s;
        default: return u"other"_s;
        }
    };
    QStringList out;
    // The result keeps the order in which forEachElement walks the layout, so the expected lists
    // in the tests are sensitive to order as well as content.
    report::forEachElement(layout, [&](report::BandKind kind, report::Element &e) {
        if (!e.name.isEmpty() && e.visible)
            out << band(kind) + u":"_s + e.name;
    });
    return out;
}

// The loading order's summary as a user designs it: every element the print
// addresses, all visible.
const QString kLoadingOrder = uR"(report DOMuat
band detail height=5
  field rect=0,0,30,5 source=kodebrg
band summary height=20
  box name=shpDPP rect=0,0,60,10
  box name=ppShpNoDPPPPN rect=60,0,60,10
  text name=lblNilai1 rect=0,10,30,5 text=""
  text name=lblPPN1 rect=30,10,30,5 text=""
  text name=lblDPP1 rect=60,10,30,5 text=""
  text name=lblRPDPP1 rect=90,10,30,5 text="DPP"
  field name=dbDPP1 rect=120,10,30,5 source=kodebrg
)"_s;

TEST(InvoicePrintLayouts, LoadingOrderTaxAndValueElements)
{
    // Each list holds the named elements left visible after the rules. Kedaton keeps the DPP label
    // and field and loses both boxes; Drevanholt and QDZ do the opposite. The value labels appear
    // only without lines: all three on Kedaton, lblNilai1 alone on the other two.
    const struct {
        const char *branch;
        bool hasLines;
        QStringList visible;
    } cases[] = {
        {"Kedaton", true, {u"summary:lblRPDPP1"_s, u"summary:dbDPP1"_s}},
        {"Drevanholt", true, {u"summary:shpDPP"_s, u"summary:ppShpNoDPPPPN"_s}},
        {"QDZ", true, {u"summary:shpDPP"_s, u"summary:ppShpNoDPPPPN"_s}},
        {"Kedaton", false, {u"summary:lblNilai1"_s, u"summary:lblPPN1"_s, u"summary:lblDPP1"_s,
                            u"summary:lblRPDPP1"_s, u"summary:dbDPP1"_s}},
        {"Drevanholt", false, {u"summary:shpDPP"_s, u"summary:ppShpNoDPPPPN"_s, u"summary:lblNilai1"_s}},
        {"QDZ", false, {u"summary:shpDPP"_s, u"summary:ppShpNoDPPPPN"_s, u"summary:lblNilai1"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.branch) + (c.hasLines ? " with lines" : " without lines"));
        report::Layout layout = report::parseLayout(kLoadingOrder, u"DOMuat"_s);
        // 1,110,000 is the value and 110,000 the tax in it; the DPP label gets the difference,
        // 1,000,000. The last argument is the number of grid lines, which sets the page limit.
        wholesale::applyLoadingOrderRules(layout, QString::fromLatin1(c.branch), c.hasLines, 1110000, 110000, 3);
        EXPECT_EQ(shown(layout), c.visible);
        QStringList texts;
        // Hidden labels are collected too: Drevanholt shows lblNilai1 alone, but the texts of all
        // three are set. lblRPDPP1 is skipped because it carries the fixed text DPP from the
        // layout.
        for (const report::Element &e : layout.summary.elements)
            if (e.name.startsWith(u"lbl"_s) && e.name != u"lblRPDPP1")
                texts << e.text;
        if (c.hasLines)
            EXPECT_EQ(texts, (QStringList{u""_s, u""_s, u""_s}));
        else
            EXPECT_EQ(texts, (QStringList{u"1.110.000,00"_s, u"110.000,00"_s, u"1.000.000,00"_s}));
    }

    // At most one page per twelve grid lines, plus one.
    for (const auto &[gridLines, pages] : std::vector<std::pair<int, int>>{{0, 1}, {11, 1}, {12, 2}, {25, 3}}) {
        report::Layout layout = report::parseLayout(kLoadingOrder, u"DOMuat"_s);
        wholesale::applyLoadingOrderRules(layout, u"Kedaton"_s, true, 0, 0, gridLines);
        // Whole-number division plus one: 11 / 12 + 1 = 1, 12 / 12 + 1 = 2 and 25 / 12 + 1 = 3. A
        // full dozen already allows a second page.
        EXPECT_EQ(layout.pageLimit, pages) << gridLines << " lines";
    }
}

// The tax labels are found by their name in the list text, also in group
// bands; the logo images by their name in the bands the print names.
TEST(InvoicePrintLayouts, NamedElementsInEveryBand)
{
    report::Layout layout = report::parseLayout(kUserLayout, u"Uji"_s);
    // The list is one text with a leading # and names parted by commas. Names the layout lacks,
    // such as lblPPN1 and lblKolonDPP1 here, are passed over, so one list serves layouts that
    // differ.
    wholesale::showNamed(layout, u"#lblPPN1, lblDPP1, lblRPDPP1, lblRPPPN1, lblKolonDPP1, lblKolonPPN1"_s, false);
    wholesale::showNamed(layout, u"#dbPPN1, dbDPP1"_s, false);
    wholesale::setLabel(layout, u"lblTglSJ"_s, u"05-Mar-2024"_s);
    EXPECT_EQ(shown(layout), (QStringList{u"header:lblGPT"_s, u"group:lblTglSJ"_s, u"groupFooter:lblNilai1"_s}));
    EXPECT_EQ(layout.groups.front().header.elements.back().text, u"05-Mar-2024"_s);

    // LOGOA stands in four bands of the sample layout, so the name alone would show it four times;
    // the band list narrows it to one. The layout has no title band, and naming one in the first
    // case does no harm.
    const struct {
        const char *name;
        std::vector<report::BandKind> bands;
        const char *logo;
        QStringList visible;
    } cases[] = {
        {"invoice header", {report::BandKind::Title, report::BandKind::PageHeader}, "LOGOA", {u"header:LOGOA"_s}},
        {"invoice footer", {report::BandKind::PageFooter}, "LOGOA1", {u"footer:LOGOA1"_s}},
        {"delivery note", {report::BandKind::PageFooter}, "LOGOA", {u"footer:LOGOA"_s}},
        {"delivery note on Drevanholt", {report::BandKind::Summary}, "LOGOA", {u"summary:LOGOA"_s}},
        {"loading order", {report::BandKind::GroupHeader}, "LOGOA", {u"group:LOGOA"_s}},
        {"no logo key", {report::BandKind::PageHeader, report::BandKind::PageFooter}, "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        report::Layout images = report::parseLayout(kUserLayout, u"Uji"_s);
        // Hides the named texts and the field first, so that what shown() returns afterwards can
        // come from the logo call alone.
        wholesale::showNamed(images, u"#lblGPT, lblTglSJ, lblNilai1, lblRPDPP1, dbDPP1"_s, false);
        wholesale::showImagesNamed(images, c.bands, QString::fromLatin1(c.logo));
        EXPECT_EQ(shown(images), c.visible);
    }
}

// The built-in layouts' logo slot takes the picture of the key from the
// Images folder and prints; without a picture for the key it stays hidden.
TEST(InvoicePrintLayouts, LogoSlotFromTheImagesFolder)
{
    QTemporaryDir folder;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(u"qdz.jpeg"_s)));
    for (const char *name : {"LapInvoiceGrosir", "LapInvoiceGrosirVA", "LapStrukGrosir", "LapSuratJalan", "LapDOMuat"}) {
        SCOPED_TRACE(name);
        for (const char *key : {"qdz", "lain", ""}) {
            report::Layout layout = report::builtinLayout(QString::fromLatin1(name));
            wholesale::fillLogoSlot(layout, QString::fromLatin1(key), folder.path());
            int found = 0, filled = 0;
            report::forEachElement(layout, [&](report::BandKind, report::Element &e) {
                if (e.kind == report::ElementKind::Image && e.name == u"Logo") {
                    ++found;
                    // The truth value adds 1 or 0. The size of 40 x 20 ties the slot's image to
                    // the file saved above; the colour is a poor test for that, as JPEG does not
                    // keep it exactly.
                    filled += e.visible && e.image.size() == QSize(40, 20);
                }
            });
            EXPECT_EQ(found, 1);
            EXPECT_EQ(filled, qstrcmp(key, "qdz") == 0 ? 1 : 0) << key;
        }
    }
}

// Prepares a branch database with one sales invoice, J1, whose two print counters are 0. It starts
// without detail lines; tests that need them insert their own. Queries in the tests may leave out
// a WHERE because J1 is the only row in tr_jual_m.
class InvoicePrintCounterTest : public testsupport::MasterFormTest {
protected:
    InvoicePrintCounterTest() : MasterFormTest(u"wsprint"_s) {}
    void prepareBranch() override
    {
        branch->exec(u"DELETE FROM tr_jual_d; DELETE FROM tr_jual_m;"
                     "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, JmlCetak, JmlCetakSJ) VALUES ('JT','J1','2024-03-05',0,0)"_s);
    }
};

// The first print is free and counted on OK; a cancelled printer counts
// nothing; a reprint needs the request, which the confirmed print finishes;
// the delivery note and the loading order share their counter.
TEST_F(InvoicePrintCounterTest, CountersRaisedOnlyOnOk)
{
    db::Connection &c = dm().dbMydac;
    QStringList steps;
    bool ok = false, approved = false;
    // The members are filled by position: the reprint question, the preview, the printer dialog,
    // the print and the finish of the request. The lambdas hold ok and approved by reference, so
    // changing those variables between calls changes the answers, and steps records which
    // callbacks ran and in which order.
    const wholesale::CountedPrint print{
        [&] { steps << u"reprint?"_s; return approved; },
        [&] { steps << u"preview"_s; },
        [&] { steps << u"printer?"_s; return ok; },
        [&] { steps << u"print"_s; },
        [&] { steps << u"finish"_s; },
    };
    using wholesale::PrintCounter;
    // JmlCetak is 0, so no reprint question comes. The refused printer ends the run after the
    // preview and the counter stays at 0.
    EXPECT_FALSE(wholesale::countedPrint(c, u"J1"_s, PrintCounter::Invoice, print));
    EXPECT_EQ(steps, (QStringList{u"preview"_s, u"printer?"_s}));
    EXPECT_EQ(value(u"SELECT JmlCetak FROM tr_jual_m"_s), u"0"_s);

    ok = true;
    steps.clear();
    EXPECT_TRUE(wholesale::countedPrint(c, u"J1"_s, PrintCounter::Invoice, print));
    EXPECT_EQ(steps, (QStringList{u"preview"_s, u"printer?"_s, u"print"_s}));
    EXPECT_EQ(value(u"SELECT JmlCetak FROM tr_jual_m"_s), u"1"_s);

    // The counter is now 1, so the reprint question comes first, and its refusal stops the run
    // before the preview.
    steps.clear();
    EXPECT_FALSE(wholesale::countedPrint(c, u"J1"_s, PrintCounter::Invoice, print));
    EXPECT_EQ(steps, QStringList{u"reprint?"_s});
    approved = true;
    steps.clear();
    EXPECT_TRUE(wholesale::countedPrint(c, u"J1"_s, PrintCounter::Invoice, print));
    EXPECT_EQ(steps, (QStringList{u"reprint?"_s, u"preview"_s, u"printer?"_s, u"print"_s, u"finish"_s}));
    EXPECT_EQ(value(u"SELECT CONCAT(JmlCetak, ' ', JmlCetakSJ) FROM tr_jual_m"_s), u"2 0"_s);

    // JmlCetakSJ is still 0, so the first delivery note counts as a first print although the
    // invoice has been printed twice. The second is a reprint, let through because approved is
    // still true. JmlCetak stays at 2 throughout.
    EXPECT_TRUE(wholesale::countedPrint(c, u"J1"_s, PrintCounter::DeliveryNote, print));
    EXPECT_TRUE(wholesale::countedPrint(c, u"J1"_s, PrintCounter::DeliveryNote, print));
    EXPECT_EQ(value(u"SELECT CONCAT(JmlCetak, ' ', JmlCetakSJ) FROM tr_jual_m"_s), u"2 2"_s);
}

// Above the rows per page the first page prints no footer and the last no
// header; at or below it both print on every page.
TEST_F(InvoicePrintCounterTest, HeaderAndFooterByRowsPerPage)
{
    // seq_1_to_60 is a table of MariaDB's sequence engine that yields the numbers 1 to 60, which
    // gives J1 its 60 lines in one statement.
    branch->exec(u"INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Harga, Disc)"
                 " SELECT 'JT', 'J1', seq, 'B1', 'Barang', 1, 1000, 0 FROM seq_1_to_60"_s);
    db::Query rows(dm().dbMydac);
    wholesale::InvoiceRows which;
    which.noJual = u"J1"_s;
    wholesale::openInvoiceRows(rows, which);
    ASSERT_EQ(rows.recordCount(), 60);
    report::Data data;
    data.setPipeline(u"main"_s, rows);
    for (int perPage : {59, 60}) {
        SCOPED_TRACE(perPage);
        report::Layout layout = report::builtinLayout(u"LapInvoiceGrosir"_s);
        wholesale::applyPageRule(layout, rows.recordCount(), perPage);
        const report::Document doc = report::Engine::paginate(layout, data);
        // With a single page, front() and back() would be the same page and the checks below would
        // contradict each other.
        ASSERT_GT(doc.pages.size(), 1u);
        const bool suppressed = perPage < 60;
        EXPECT_EQ(doc.pages.front().bandsOf(report::BandKind::PageFooter).empty(), suppressed);
        EXPECT_EQ(doc.pages.back().bandsOf(report::BandKind::PageHeader).empty(), suppressed);
        EXPECT_FALSE(doc.pages.front().bandsOf(report::BandKind::PageHeader).empty());
        EXPECT_FALSE(doc.pages.back().bandsOf(report::BandKind::PageFooter).empty());
    }
}

// The receipt and the virtual-account invoice print the invoice's rows: the
// receipt every line with its total, the other the customer's account.
TEST_F(InvoicePrintCounterTest, ReceiptAndVirtualAccountLayouts)
{
    // CVA is deleted first because prepareBranch does not clear tm_customer. The invoice's Nilai
    // of 33,300 matches its three lines of 1 x 11,100.
    branch->exec(u"DELETE FROM tm_customer WHERE KodeCust='CVA';"
                 "INSERT INTO tm_customer (KodeCust, NamaCust, BankVA, NoVA) VALUES ('CVA','TOKO VA','BCA','8800123');"
                 "UPDATE tr_jual_m SET KodeCust='CVA', NamaCust='TOKO VA', Nilai=33300 WHERE NoJual='J1';"
                 "INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Harga, Disc)"
                 " SELECT 'JT', 'J1', seq, CONCAT('B', seq), CONCAT('Barang ', seq), 1, 'PCS', 11100, 0 FROM seq_1_to_3"_s);
    db::Query rows(dm().dbMydac);
    wholesale::InvoiceRows which;
    which.noJual = u"J1"_s;
    wholesale::openInvoiceRows(rows, which);
    ASSERT_TRUE(wholesale::hasVirtualAccount(rows.field(u"VA"_s).asString()));
    report::Data data;
    data.setPipeline(u"main"_s, rows);

    const report::Document receipt = report::Engine::paginate(report::builtinLayout(u"LapStrukGrosir"_s), data);
    ASSERT_EQ(receipt.pages.size(), 1u);
    EXPECT_EQ(receipt.pages.front().rows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(receipt.pages.front().bandsOf(report::BandKind::Summary).front()->text(u"Nilai"_s), u"33.300"_s);

    const report::Document va = report::Engine::paginate(report::builtinLayout(u"LapInvoiceGrosirVA"_s), data);
    EXPECT_EQ(va.pages.back().bandsOf(report::BandKind::Summary).front()->text(u"VA"_s), u"BCA: 8800123"_s);
}

// A print confirmed with "Print to File (PDF)" writes that file; a printer
// chosen by name prints there.
TEST_F(InvoicePrintCounterTest, PrintGoesWhereTheDialogSaid)
{
    QTemporaryDir folder;
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(folder.filePath(u"invoice.pdf"_s));
    const wholesale::PrintTarget file = wholesale::printTargetOf(pdf);
    EXPECT_EQ(file.pdfFile, folder.filePath(u"invoice.pdf"_s));

    db::Query rows(dm().dbMydac);
    wholesale::InvoiceRows which;
    which.noJual = u"J1"_s;
    wholesale::openInvoiceRows(rows, which);
    report::Data data;
    data.setPipeline(u"main"_s, rows);
    db::Query header(dm().dbMydac);
    // The delivery note takes its header from a query of its own. That query must be open before
    // setHeaderParameters reads it, and the parameters must be in data before the print.
    wholesale::openDeliveryHeader(header, which, {});
    wholesale::setHeaderParameters(data, header);
    // The recorder has to exist before printTo is called, since both jobs are read back from it.
    report::OutputRecorder recorder;
    const report::Layout layout = report::builtinLayout(u"LapSuratJalan"_s);
    wholesale::printTo(layout, data, file);
    // The target holds a printer name and a PDF file, in that order. An empty file name sends the
    // job to the named printer.
    wholesale::printTo(layout, data, {u"lp0"_s, {}});
    ASSERT_EQ(recorder.jobs().size(), 2u);
    EXPECT_EQ(recorder.jobs()[0].kind, report::OutputKind::Pdf);
    EXPECT_EQ(recorder.jobs()[0].target, folder.filePath(u"invoice.pdf"_s));
    EXPECT_EQ(recorder.jobs()[1].kind, report::OutputKind::Print);
    EXPECT_EQ(recorder.jobs()[1].target, u"lp0"_s);
}

} // namespace
