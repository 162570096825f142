// The voucher print: the counter-side lines of the stored voucher, its
// first line as the cash or bank account (also beside a second cash-side
// line), the names of the voucher's year, the total in words, the members'
// amount formats, and the layout file that replaces the built-in one.

#include "ledger/VoucherPrint.h"

#include "JournalFixture.h"

#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "support/JournalDocuments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledger;
using ledgertest::line;
using ledgertest::rp;

namespace {

class VoucherPrintTest : public ledgertest::JournalTest {
protected:
    VoucherPrintTest() : JournalTest(u"lprint"_s) {}

    void saveVoucher(const QString &kind, const QString &number, const QDate &date, std::vector<JournalLine> lines)
    {
        JournalHeader h;
        h.date = date;
        h.number = number;
        h.description = u"Setoran penjualan"_s;
        h.voucher = voucherMember(kind);
        h.party = u"Budi"_s;
        h.user = u"Admin"_s;
        ASSERT_EQ(testsupport::savedJournal(conn(), h, lines), number);
    }

    // The printed page as "name=text" of the header's, the lines' and the summary's elements.
    struct Printed {
        QString account, accountName, party, words, total;
        QStringList lines;
    };
    Printed print(const QString &kind, const QString &number, const QDate &date, const char *total,
                  const QString &folder = u"/nonexistent"_s)
    {
        report::OutputRecorder recorder;
        VoucherPrint p(conn(), *voucherMember(kind));
        p.preview({date, number, u"Budi"_s, rp(total)}, folder);
        Printed out;
        if (recorder.jobs().size() != 1) {
            ADD_FAILURE() << "no print";
            return out;
        }
        const report::Page &page = recorder.jobs().front().document.pages.at(0);
        // The title with the voucher's facts heads the page, above the column titles.
        EXPECT_EQ(page.bands.front().kind, report::BandKind::Title);
        for (const report::PlacedBand &b : page.bands) {
            if (b.kind == report::BandKind::Title) {
                out.account = b.text(u"KodeAcc"_s);
                out.accountName = b.text(u"NamaAcc"_s);
                out.party = b.text(u"LabelPenerima"_s) + u":"_s + b.text(u"Penerima"_s) + u":"_s + b.text(u"Judul"_s);
            } else if (b.kind == report::BandKind::Detail) {
                out.lines << b.text(u"Kode"_s) + u" "_s + b.text(u"Nama"_s) + u" "_s + b.text(u"Nilai"_s);
            } else if (b.kind == report::BandKind::Summary) {
                out.words = b.text(u"Terbilang"_s);
                out.total = b.text(u"Total"_s);
            }
        }
        return out;
    }
};

TEST_F(VoucherPrintTest, AReceiptPrintsItsCounterLinesTheCashAccountAndTheWords)
{
    saveVoucher(u"BKM"_s, u"BKM240115001"_s, workDay(),
                {line(u"111001"_s, "1500000", "0"), line(u"411001"_s, "0", "1000000"),
                 line(u"611001"_s, "0", "500000")});
    const Printed p = print(u"BKM"_s, u"BKM240115001"_s, workDay(), "1500000");
    EXPECT_EQ(p.account, u"111001"_s);
    EXPECT_EQ(p.accountName, u"Kas"_s);
    EXPECT_EQ(p.party, u"Dari:Budi:BUKTI KAS MASUK"_s);
    EXPECT_EQ(p.lines, (QStringList{u"411001 Penjualan 1.000.000,00 "_s, u"611001 Beban Listrik 500.000,00 "_s}));
    EXPECT_EQ(p.total, u"1.500.000,00 "_s);
    EXPECT_EQ(p.words, u"Satu Juta Lima Ratus Ribu Rupiah"_s);
}

TEST_F(VoucherPrintTest, TheFirstLineIsTheCashAccountBesideASecondCashSideLine)
{
    // Two debit lines on a receipt: the first is the cash account, the
    // second is on neither printed side.
    saveVoucher(u"BKM"_s, u"BKM240115002"_s, workDay(),
                {line(u"111001"_s, "1000000", "0"), line(u"111002"_s, "500000", "0"),
                 line(u"411001"_s, "0", "1500000")});
    const Printed p = print(u"BKM"_s, u"BKM240115002"_s, workDay(), "1500000");
    EXPECT_EQ(p.account, u"111001"_s);
    EXPECT_EQ(p.lines, QStringList{u"411001 Penjualan 1.500.000,00 "_s});
}

TEST_F(VoucherPrintTest, APaymentPrintsWholeAmountsWithTheNamesOfItsYear)
{
    saveVoucher(u"BKK"_s, u"BKK250110001"_s, {2025, 1, 10},
                {line(u"111001"_s, "0", "250000.75"), line(u"411001"_s, "250000.75", "0")});
    // The work year is 2024; the names are those of 2025.
    const Printed p = print(u"BKK"_s, u"BKK250110001"_s, {2025, 1, 10}, "250000.75");
    EXPECT_EQ(p.party, u"Penerima:Budi:BUKTI KAS KELUAR"_s);
    EXPECT_EQ(p.lines, QStringList{u"411001 Penjualan 2025 250.001"_s});
    EXPECT_EQ(p.total, u"250.001"_s);
}

TEST_F(VoucherPrintTest, ALayoutFileReplacesTheBuiltInOneAndAMissingOneIsNoFault)
{
    saveVoucher(u"BBM"_s, u"BBM240115001"_s, workDay(), {line(u"111002"_s, "75", "0"), line(u"411001"_s, "0", "75")});
    EXPECT_EQ(print(u"BBM"_s, u"BBM240115001"_s, workDay(), "75").party, u"Dari:Budi:BUKTI BANK MASUK"_s);
    QTemporaryDir folder;
    QString text = report::layoutToText(report::builtinLayout(u"LapBBM"_s));
    text.replace(u"BUKTI BANK MASUK"_s, u"TANDA TERIMA BANK"_s);
    report::saveLayoutText(report::layoutFilePath(folder.path(), u"LapBBM"_s), text);
    EXPECT_EQ(print(u"BBM"_s, u"BBM240115001"_s, workDay(), "75", folder.path()).party,
              u"Dari:Budi:TANDA TERIMA BANK"_s);
}

TEST(VoucherLayouts, EveryMemberHasABuiltInHalfLetterLayout)
{
    for (const VoucherMember &m : voucherMembers()) {
        const report::Layout layout = report::builtinLayout(m.layout);
        EXPECT_NEAR(layout.page.pageSize().width(), 215.9, 0.01) << m.layout.toStdString();
        EXPECT_NEAR(layout.page.pageSize().height(), 139.7, 0.01) << m.layout.toStdString();
    }
}

} // namespace
