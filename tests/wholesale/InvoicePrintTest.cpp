// The invoice prints' decisions: the path and layout per settings, the page
// rule, the bank set, and counters raised only after the printer's OK.

#include "wholesale/InvoicePrint.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"
#include "platform/report/LayoutFile.h"
#include "support/MasterFormTest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(InvoicePrintPath, BySettings)
{
    using P = wholesale::InvoicePrintPath;
    const struct {
        const char *mode, *format, *raw, *besar;
        bool va;
        P path;
        const char *layout;
    } cases[] = {
        {"DotMatrik", "", "N", "Y", false, P::Graphic, "LapInvoiceGrosirAll"},   // the default prints graphically
        {"DOTMATRIKS", "Faktur", "N", "Y", false, P::TextInvoice, ""},
        {"dotmatriks", "Struk", "N", "Y", false, P::TextReceiptRaw, ""},
        {"dotmatriks", "Struk", "Y", "Y", false, P::TextReceiptPort, ""},
        {"Grafik", "Struk", "N", "Y", true, P::Graphic, "LapStrukGrosir"},       // the receipt keeps its layout
        {"Grafik", "", "N", "Y", true, P::Graphic, "LapInvoiceGrosirVA"},
        {"Grafik", "", "N", "N", true, P::Graphic, "LapInvoiceGrosirVA"},
        {"Grafik", "", "N", "N", false, P::Graphic, "LapInvoiceGrosir"},          // no file named: built-in
    };
    for (const auto &c : cases) {
        const auto choice = wholesale::invoicePrintChoice(QString::fromLatin1(c.mode), QString::fromLatin1(c.format),
                                                          QString::fromLatin1(c.raw), QString::fromLatin1(c.besar), c.va);
        EXPECT_EQ(choice.path, c.path) << c.mode << " " << c.format;
        EXPECT_EQ(choice.layoutName, QString::fromLatin1(c.layout)) << c.mode << " " << c.format;
    }
    EXPECT_FALSE(wholesale::hasVirtualAccount(u"BCA: "_s.trimmed()));
    EXPECT_FALSE(wholesale::hasVirtualAccount(u":"_s));
    EXPECT_TRUE(wholesale::hasVirtualAccount(u"BCA: 8800123"_s));
}

TEST(InvoicePrintPath, HeaderAndFooterAboveTheRowsPerPage)
{
    EXPECT_FALSE(wholesale::suppressHeaderAndFooter(17, 17));
    EXPECT_TRUE(wholesale::suppressHeaderAndFooter(18, 17));
    EXPECT_FALSE(wholesale::suppressHeaderAndFooter(18, 0)); // no setting: no limit
}

TEST(InvoicePrintPath, BankSet)
{
    EXPECT_EQ(wholesale::bankSet(1, u"Ya"_s, u"GDT"_s), 1);
    EXPECT_EQ(wholesale::bankSet(2, u"Tidak"_s, u"GD"_s), 2);
    EXPECT_FALSE(wholesale::bankSet(-1, u"Tidak"_s, u"GD"_s));
    EXPECT_EQ(wholesale::bankSet(0, u"Ya"_s, u"GD"_s), 1);
    EXPECT_EQ(wholesale::bankSet(0, u"Ya"_s, u"GDT"_s), 2);
    EXPECT_EQ(wholesale::bankSet(0, u"Tidak"_s, u"GDT"_s), 1);
}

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
    const wholesale::CountedPrint print{
        [&] { steps << u"reprint?"_s; return approved; },
        [&] { steps << u"preview"_s; },
        [&] { steps << u"printer?"_s; return ok; },
        [&] { steps << u"print"_s; },
        [&] { steps << u"finish"_s; },
    };
    using wholesale::PrintCounter;
    EXPECT_FALSE(wholesale::countedPrint(c, u"J1"_s, PrintCounter::Invoice, print));
    EXPECT_EQ(steps, (QStringList{u"preview"_s, u"printer?"_s}));
    EXPECT_EQ(value(u"SELECT JmlCetak FROM tr_jual_m"_s), u"0"_s);

    ok = true;
    steps.clear();
    EXPECT_TRUE(wholesale::countedPrint(c, u"J1"_s, PrintCounter::Invoice, print));
    EXPECT_EQ(steps, (QStringList{u"preview"_s, u"printer?"_s, u"print"_s}));
    EXPECT_EQ(value(u"SELECT JmlCetak FROM tr_jual_m"_s), u"1"_s);

    steps.clear();
    EXPECT_FALSE(wholesale::countedPrint(c, u"J1"_s, PrintCounter::Invoice, print));
    EXPECT_EQ(steps, QStringList{u"reprint?"_s});
    approved = true;
    steps.clear();
    EXPECT_TRUE(wholesale::countedPrint(c, u"J1"_s, PrintCounter::Invoice, print));
    EXPECT_EQ(steps, (QStringList{u"reprint?"_s, u"preview"_s, u"printer?"_s, u"print"_s, u"finish"_s}));
    EXPECT_EQ(value(u"SELECT CONCAT(JmlCetak, ' ', JmlCetakSJ) FROM tr_jual_m"_s), u"2 0"_s);

    EXPECT_TRUE(wholesale::countedPrint(c, u"J1"_s, PrintCounter::DeliveryNote, print));
    EXPECT_TRUE(wholesale::countedPrint(c, u"J1"_s, PrintCounter::DeliveryNote, print));
    EXPECT_EQ(value(u"SELECT CONCAT(JmlCetak, ' ', JmlCetakSJ) FROM tr_jual_m"_s), u"2 2"_s);
}

// Above the rows per page the first page prints no footer and the last no
// header; at or below it both print on every page.
TEST_F(InvoicePrintCounterTest, HeaderAndFooterByRowsPerPage)
{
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
        ASSERT_GT(doc.pages.size(), 1u);
        const bool suppressed = perPage < 60;
        EXPECT_EQ(doc.pages.front().bandsOf(report::BandKind::PageFooter).empty(), suppressed);
        EXPECT_EQ(doc.pages.back().bandsOf(report::BandKind::PageHeader).empty(), suppressed);
        EXPECT_FALSE(doc.pages.front().bandsOf(report::BandKind::PageHeader).empty());
        EXPECT_FALSE(doc.pages.back().bandsOf(report::BandKind::PageFooter).empty());
    }
}

} // namespace
