/*
 * Prints the journal list through its form's F8 key and checks which journals, lines and labels
 * reach the page, and in what vertical order. The fixture holds four journals on four days, the
 * first of them on a posted day. Tests choose the period, and in one test also the kind and the
 * account, then read the recorded print back by element name. The balance label and a kind caption
 * are also checked by calling their functions directly.
 */
#include "LedgerFixture.h"

#include "ledger/JournalStates.h"
#include "ledger/JournalWriter.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/ui/Edits.h"
#include "statements/PrintJurnal.h"

#include <QComboBox>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using ledgertest::LedgerTest;
using ledgertest::printed;
using statements::TFPrintJurnal;
using testsupport::rp;

class JournalReportTest : public LedgerTest {
protected:
    // J01 falls on the 10th, the voucher on the 11th, the invoice's journal on the 12th and J02 on
    // the 13th. Posting covers the 10th alone and runs after J01 is saved, so J01's two lines
    // print 1 in the pst column and the other lines print 0.
    void SetUp() override
    {
        LedgerTest::SetUp();
        journal(QDate(2026, 2, 10), u"J01"_s, u"budi"_s, {{"111001", 1000, 0}, {"410001", 0, 1000}});
        journal(QDate(2026, 2, 11), u"BKM260211001"_s, u"sari"_s, {{"111001", 30, 0}, {"410001", 0, 30}},
                u"BKM"_s);
        journal(QDate(2026, 2, 13), u"J02"_s, u"budi"_s, {{"610001", 20, 0}, {"111002", 0, 20}});
        // A wholesale invoice's journal, not yet validated: listed by its document date.
        ledger::JournalWriter(*branch).write(ledger::JournalWriter::Action::Insert,
                                             {u"JT"_s, u"JG0001"_s, QDate(2026, 2, 12), u"Faktur JG0001"_s, u"sari"_s, false, {}, {}},
                                             {{u"111002"_s, rp(500), {}, {}}, {u"410001"_s, {}, rp(500), {}}});
        // The first day is posted.
        ledger::runPosting(*branch, ledger::PostingStep::Post, {QDate(2026, 2, 10), QDate(2026, 2, 10)});
    }

    report::OutputRecorder recorder;
};

TEST_F(JournalReportTest, ListsWholeJournalsOfAKindOrOfAnAccount)
{
    struct Case {
        const char *name;
        QString kind, account;
        QStringList journals; // the headings
        QStringList accounts; // the lines
        QString kategori;
        QStringList posted;
    };
    // Journals come in date order, and accounts and posted hold one entry per printed line, so
    // four journals of two lines give eight. The account filter chooses whole journals: 111002
    // finds JG0001 and J02, and their other lines on 410001 and 610001 print as well. An empty
    // journals list stands for a refusal, and the remaining fields of that case are then not
    // looked at.
    const Case cases[] = {
        {"every journal, the unvalidated one by its date", {}, {},
         {u"uji J01"_s, u"uji BKM260211001"_s, u"Faktur JG0001"_s, u"uji J02"_s},
         {u"111001"_s, u"410001"_s, u"111001"_s, u"410001"_s, u"111002"_s, u"410001"_s, u"610001"_s, u"111002"_s},
         u"Semua Jurnal"_s, {u"1"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}},
        {"the manual journals without the vouchers", u"JU"_s, {}, {u"uji J01"_s, u"uji J02"_s},
         {u"111001"_s, u"410001"_s, u"610001"_s, u"111002"_s}, u"Jurnal Umum"_s,
         {u"1"_s, u"1"_s, u"0"_s, u"0"_s}},
        {"the cash receipts", u"BKM"_s, {}, {u"uji BKM260211001"_s}, {u"111001"_s, u"410001"_s},
         u"Bukti Kas Masuk"_s, {u"0"_s, u"0"_s}},
        {"the bank payments: none, the kept caption", u"BBK"_s, {}, {}, {}, {}, {}},
        {"a document code", u"JT"_s, {}, {u"Faktur JG0001"_s}, {u"111002"_s, u"410001"_s}, u"JT"_s,
         {u"0"_s, u"0"_s}},
        {"the journals touching the bank, all their lines", {}, u"111002"_s,
         {u"Faktur JG0001"_s, u"uji J02"_s}, {u"111002"_s, u"410001"_s, u"610001"_s, u"111002"_s},
         u"Semua Jurnal"_s, {u"0"_s, u"0"_s, u"0"_s, u"0"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearMessages();
        // Without this, jobs of earlier cases would break the check for exactly one job below.
        recorder.clear();
        auto &form = open<TFPrintJurnal>();
        form.dtAwal->setValue(QDate(2026, 2, 1));
        form.dtAkhir->setValue(QDate(2026, 2, 28));
        form.dbJenis->setCurrentIndex(form.dbJenis->findData(c.kind));
        form.dbKodePerk->setCurrentIndex(form.dbKodePerk->findData(c.account));
        press(Qt::Key_F8);
        if (c.journals.isEmpty()) {
            EXPECT_TRUE(recorder.jobs().empty());
            EXPECT_EQ(messageTexts(), QStringList{u"Tidak ada data ..!"_s});
            continue;
        }
        ASSERT_EQ(recorder.jobs().size(), 1u) << messageTexts().join(u'|').toStdString();
        const report::OutputJob &job = recorder.jobs().back();
        // A heading per journal (the column titles' band above them has none).
        QStringList headings = printed(job.document, report::BandKind::GroupHeader, {u"Keterangan"_s});
        headings.removeAll(QString());
        EXPECT_EQ(headings, c.journals);
        EXPECT_EQ(printed(job.document, report::BandKind::Detail, {u"Kode_perk"_s}), c.accounts);
        EXPECT_EQ(printed(job.document, report::BandKind::Detail, {u"pst"_s}), c.posted);
        EXPECT_EQ(printed(job.document, report::BandKind::Title, {u"lblKategori"_s}), QStringList{c.kategori});
        // The journals balance one by one, so a selection of whole journals does too. The first
        // case sums to 1.550 on both sides.
        EXPECT_EQ(printed(job.document, report::BandKind::Summary, {u"lblBalance"_s}), QStringList{u"[ Balance ]"_s});
    }
}

// The page opens with the company's heading, then the report's title and
// period, then the column titles over the journals.
TEST_F(JournalReportTest, TheCompanyHeadsThePageAboveTheTitleAndTheColumns)
{
    auto &form = open<TFPrintJurnal>();
    form.dtAwal->setValue(QDate(2026, 2, 1));
    form.dtAkhir->setValue(QDate(2026, 2, 28));
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 1u) << messageTexts().join(u'|').toStdString();
    const report::Page &page = recorder.jobs().back().document.pages.front();
    // Gives the top edge of the first item that matches, in band order. A lambda that returns a
    // value cannot use a fatal ASSERT, so a missing item records a failure and yields -1; the test
    // then fails even if the comparisons below hold with that number.
    const auto top = [&](const std::function<bool(const report::PlacedItem &)> &is) {
        for (const report::PlacedBand &band : page.bands)
            for (const report::PlacedItem &item : band.items)
                if (is(item))
                    return item.rect.top();
        ADD_FAILURE() << "not on the page";
        return -1.0;
    };
    const double company = top([](const report::PlacedItem &i) { return i.name == u"lblNamaPT"; });
    const double title = top([](const report::PlacedItem &i) { return i.name == u"lblJudul"; });
    const double columns = top([](const report::PlacedItem &i) { return i.text == u"TANGGAL"; });
    const double first = top([](const report::PlacedItem &i) { return i.name == u"No_bukti"; });
    // Tops grow downwards, so a smaller value means higher on the page.
    EXPECT_LT(company, title);
    EXPECT_LT(title, columns);
    EXPECT_LT(columns, first);
}

TEST_F(JournalReportTest, AmountsPrintWithoutDecimalsAndTheBalanceLabelComparesToTheCent)
{
    auto &form = open<TFPrintJurnal>();
    form.dtAwal->setValue(QDate(2026, 2, 10));
    form.dtAkhir->setValue(QDate(2026, 2, 10));
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 1u) << messageTexts().join(u'|').toStdString();
    // Only J01 falls on the 10th, so the total is its 1.000.
    EXPECT_EQ(printed(recorder.jobs().back().document, report::BandKind::Summary, {u"JumlahDebet"_s}), QStringList{u"1.000"_s});

    struct Case {
        double debit, credit;
        const char *label;
    };
    // The sums are passed in directly because the fixture's journals all balance and cannot give
    // the second label. 1000.00 and 1000.01 look the same without decimals, yet the label has to
    // keep them apart.
    const Case cases[] = {
        {1000, 1000, "[ Balance ]"},
        {1000, 1030, "[ Tidak Balance ]"},       // the same hundred, still apart
        {1000.00, 1000.01, "[ Tidak Balance ]"}, // a cent apart
        {1040, 1060, "[ Tidak Balance ]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(statements::balanceLabel(rp(c.debit), rp(c.credit)), QString::fromLatin1(c.label))
            << c.debit << " " << c.credit;
    // The bank payments case above ends in a message, so no print there shows this caption.
    EXPECT_EQ(statements::journalKindCaption(u"BBK"_s), u"Bukti Bank Kelar"_s);
}

} // namespace
