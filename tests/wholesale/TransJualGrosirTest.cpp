// The invoice form headless: an order drawn and saved with its prints, the
// request cycles (plafond, edit), bad debt, level 99, the deletes, and the
// refusals (no lines, another warehouse).

#include "wholesale/TransJualGrosir.h"

#include "app/ApprovalComponent.h"
#include "app/Branding.h"
#include "app/PengajuanApproval.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListCustomerEdit.h"
#include "output/DocumentPrinter.h"
#include "platform/db/Connection.h"
#include "platform/report/Output.h"
#include "platform/report/Render.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "support/GridLimits.h"
#include "support/Statements.h"
#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"
#include "support/WholesaleDocuments.h"
#include "wholesale/ListJualGrosir.h"
#include "wholesale/InvoiceFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace Qt::StringLiterals;

namespace {

class TransJualGrosirTest : public testsupport::MasterFormTest {
protected:
    TransJualGrosirTest() : MasterFormTest(u"wsform"_s) {}

    void prepareBranch() override
    {
        branch->exec(invoiceFixture());
        branch->exec(u"DELETE FROM `%1`.tm_cabang WHERE DatabaseName = DATABASE()"_s.arg(testsupport::sharedDatabase()));
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2024, 3, 5);
        fields().KodeGD = u"GD"_s;
        fields().StatusForm = u"Buat"_s;
        dm().UserId = u"ADMIN"_s;
        dm().HakAkses = u"01"_s;
        setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    }

    // The main window's names as the branding of that branch sets them
    // (none for a name no branding row has).
    void useBranch(const char *name)
    {
        const app::BrandingRow *row = nullptr;
        for (const app::BrandingRow &r : app::brandingRows())
            if (r.NamaCabang == QString::fromLatin1(name))
                row = &r;
        fields().NamaCabang = row ? row->NamaCabang : QString();
        fields().NamaCabangPendek = row ? row->NamaCabangPendek : QString();
    }

    // F5 answered with customer C1 of the list.
    void chooseCustomer()
    {
        answerDialog([](QDialog &d) {
            auto &list = dynamic_cast<masterdata::TFlistCustomerEdit &>(d);
            list.KodeCust = u"C1"_s;
            list.NamaCust = u"TOKO MAJU"_s;
            list.KodeSales = u"S1"_s;
            return int(QDialog::Accepted);
        });
        press(Qt::Key_F5);
    }

    QString stock(const QString &kode)
    {
        return value(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg=:k AND KodeGD='GD'"_s, {{u"k"_s, kode}});
    }
};

TEST_F(TransJualGrosirTest, DrawsAnOrderAndSavesIt)
{
    auto &form = open<wholesale::TFTransJualGrosir>();
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(form.dmdDetil.recordCount(), 2);
    EXPECT_EQ(form.dmdMaster.field(u"KodeCust"_s).asString(), u"C1"_s);
    // 10 DUS x 11,500 + 5 x 15,000
    EXPECT_EQ(form.dmdMaster.field(u"SubTotal"_s).asCurrency(), db::Currency::fromInteger(190000));
    answerYes(); // "Simpan Data Baru ..?"
    answerNo();  // "... Berhasil .., Cetak..?"
    answerNo();  // "Cetak Surat Jalan ..?"
    answerNo();  // "Cetak DO Muat?"
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE KodeCust='C1'"_s), u"1"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(ItemJual, ' ', KodeBrg, ' ', ROUND(Jml), ' ', ROUND(Konv)) ORDER BY ItemJual)"
                    " FROM tr_jual_d"_s),
              u"1 B1 10 12,2 B2 5 1"_s);
    EXPECT_EQ(stock(u"B1"_s), u"380"_s);
    EXPECT_EQ(stock(u"B2"_s), u"45"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ROUND(SdhTerima) ORDER BY ItemPO) FROM tr_pojual_d WHERE NoPO='SO1'"_s), u"10,5"_s);
    // The form is ready for the next invoice.
    EXPECT_EQ(form.dmdDetil.recordCount(), 0);
    EXPECT_TRUE(form.btnSimpan->isEnabled());
}

// On a slow link a save costs its round trips: a 50-line invoice waits for
// the server a few times however many lines it has, in its save and from F9
// to the next empty invoice (at most 4 in all).
TEST_F(TransJualGrosirTest, AFiftyLineInvoiceSavesInAFewRoundTrips)
{
    QString lines;
    for (int n = 1; n <= 50; ++n)
        lines += u"%1('SO2',%2,'%3',1,'PCS',1,20000,0)"_s.arg(n > 1 ? u","_s : QString()).arg(n).arg(n % 2 ? u"B1"_s : u"B2"_s);
    branch->exec(u"INSERT INTO tr_pojual_m (NoPO, TglPO, TglBatal, KodeCust, KodeSales) VALUES"
                 u" ('SO2','2024-03-01','1899-12-30','C1','S1');"
                 u"INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv, Harga, Disc) VALUES "_s + lines);
    auto &form = open<wholesale::TFTransJualGrosir>();
    type(u"dbKodeSO"_s, u"SO2"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(form.dmdDetil.recordCount(), 50);
    answerYes(); // "Simpan Data Baru ..?"
    answerNo();  // "... Berhasil .., Cetak..?"
    answerNo();  // "Cetak Surat Jalan ..?"
    answerNo();  // "Cetak DO Muat?"
    // The save itself: from the question to the invoice stored.
    std::uint64_t asked = 0, stored = 0;
    onBoxShown([&] {
        const QString &text = messages().last().text;
        if (text == u"Simpan Data Baru ..?"_s)
            asked = db::Connection::processRoundTrips();
        else if (text.contains(u"Berhasil"_s))
            stored = db::Connection::processRoundTrips();
    });
    std::uint64_t trips = 0;
    const QStringList sent = testsupport::statementsSent(dm().dbMydac, [&] {
        const auto before = db::Connection::processRoundTrips();
        press(Qt::Key_F9);
        trips = db::Connection::processRoundTrips() - before;
    });
    onBoxShown({});
    const std::string shownSent = sent.join(u"\n"_s).toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_d"_s), u"50"_s);
    EXPECT_EQ(form.dmdDetil.recordCount(), 0);
    ASSERT_NE(asked, 0u);
    ASSERT_NE(stored, 0u);
    EXPECT_LE(stored - asked, 5u) << shownSent;
    // The whole F9: the checks before it read together, once (the customer
    // and its oldest open invoice too), the save with what the form reads
    // after it (the next number, the delivery note's rows) in its round trip.
    EXPECT_LE(trips, 4u) << shownSent;
}

// A new two-line invoice saved with F9 sends no more statements, and waits
// for the server no more often, than it did when the form copied its header
// and lines field by field: 43 statements in 4 round trips.
TEST_F(TransJualGrosirTest, ANewTwoLineInvoiceSendsNoMoreStatementsThanBefore)
{
    auto &form = open<wholesale::TFTransJualGrosir>();
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(form.dmdDetil.recordCount(), 2);
    answerYes(); // "Simpan Data Baru ..?"
    answerNo();  // "... Berhasil .., Cetak..?"
    answerNo();  // "Cetak Surat Jalan ..?"
    answerNo();  // "Cetak DO Muat?"
    const QStringList sent = testsupport::statementsSent(dm().dbMydac, [&] { press(Qt::Key_F9); });
    ASSERT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_d"_s), u"2"_s);
    // Statements are counted by their ";" outside quoted texts.
    int statements = 0;
    for (const QString &text : sent) {
        QChar quote;
        bool pending = false;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (!quote.isNull()) {
                if (c == u'\\')
                    ++i;
                else if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"' || c == u'`') {
                quote = c;
                pending = true;
            } else if (c == u';') {
                statements += pending;
                pending = false;
            } else if (!c.isSpace()) {
                pending = true;
            }
        }
        statements += pending;
    }
    const std::string shown = sent.join(u"\n"_s).toStdString();
    EXPECT_LE(statements, 43) << shown;
    EXPECT_LE(sent.size(), 4) << shown;
}

// The customer an order brings runs its bad-debt and overdue controls on
// one read of its oldest open invoice.
TEST_F(TransJualGrosirTest, ACustomerTakenReadsItsOpenInvoicesOnce)
{
    open<wholesale::TFTransJualGrosir>();
    const QStringList sent = testsupport::statementsSent(dm().dbMydac, [&] {
        type(u"dbKodeSO"_s, u"SO1"_s);
        press(Qt::Key_Return);
    });
    EXPECT_EQ(sent.filter(u"MJatuhTempo"_s).size(), 1) << sent.join(u"\n"_s).toStdString();
}

// After the save the invoice prints with its watermark in the preview only;
// a cancelled printer counts nothing; the delivery note and the loading
// order share their counter.
TEST_F(TransJualGrosirTest, PrintsAfterTheSaveAndCountsOnOk)
{
    report::OutputRecorder recorder;
    QStringList printers{u"lp0"_s, u""_s, u"lp0"_s};
    const auto previous = wholesale::TFTransJualGrosir::setPrinterChoice([&](QWidget *) -> std::optional<QString> {
        const QString next = printers.takeFirst();
        return next.isEmpty() ? std::nullopt : std::optional<QString>(next);
    });
    open<wholesale::TFTransJualGrosir>();
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return);
    answerYes(); // "Simpan Data Baru ..?"
    answerYes(); // "... Berhasil .., Cetak..?"
    answerYes(); // "Cetak Surat Jalan ..?" (its printer cancelled)
    answerYes(); // "Cetak DO Muat?"
    press(Qt::Key_F9);
    wholesale::TFTransJualGrosir::setPrinterChoice(previous);
    EXPECT_EQ(value(u"SELECT CONCAT(JmlCetak, ' ', JmlCetakSJ) FROM tr_jual_m"_s), u"1 1"_s);
    QStringList kinds;
    for (const report::OutputJob &job : recorder.jobs()) {
        const bool marked = job.document.pages.front().bandsOf(report::BandKind::PageHeader).front()->text(u"Watermark"_s)
                                .contains(u"JANGAN DIBAYAR"_s + QString())
                            || job.document.pages.front().bandsOf(report::BandKind::PageHeader).front()->text(u"Watermark"_s)
                                   .contains(u"DRAFT"_s);
        kinds << (job.kind == report::OutputKind::Preview ? u"preview"_s : u"print "_s + job.target)
                     + (marked ? u" marked"_s : QString());
        // The mark covers nothing of the header (the invoice's title) and
        // stays within the print area.
        const report::PlacedBand &header = *job.document.pages.front().bandsOf(report::BandKind::PageHeader).front();
        if (const report::PlacedItem *mark = header.item(u"Watermark"_s)) {
            const report::PageSetup &page = job.document.setup;
            EXPECT_LE(mark->rect.right(), page.pageSize().width() - page.margins.right() + 0.01);
            for (const report::PlacedItem &other : header.items)
                EXPECT_TRUE(&other == mark || !other.rect.intersects(mark->rect))
                    << other.name.toStdString() << " under the mark";
        }
    }
    EXPECT_EQ(kinds, (QStringList{u"preview marked"_s, u"print lp0"_s, u"preview marked"_s, u"preview marked"_s,
                                  u"print lp0"_s}));
}

// The delivery note and the loading order share their counter: printed one
// after the other for a new invoice they raise it twice without a reprint
// request; printed again, one request covers both.
TEST_F(TransJualGrosirTest, DeliveryNoteAndLoadingOrderShareOneCount)
{
    report::OutputRecorder recorder;
    const auto previous = wholesale::TFTransJualGrosir::setPrinterChoice(
        [](QWidget *) -> std::optional<QString> { return u"lp0"_s; });
    auto &form = open<wholesale::TFTransJualGrosir>();
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return);
    answerYes(); // "Simpan Data Baru ..?"
    answerNo();  // "... Berhasil .., Cetak..?"
    answerYes(); // "Cetak Surat Jalan ..?"
    answerYes(); // "Cetak DO Muat?"
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT CONCAT(JmlCetak, ' ', JmlCetakSJ) FROM tr_jual_m"_s), u"0 2"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_approval"_s), u"0"_s);

    // Printed again: one reprint request, approved, then both print and finish it.
    form.dbNoJual->setText(value(u"SELECT NoJual FROM tr_jual_m"_s));
    form.dmdMaster.field(u"KodeCust"_s).setValue(u"C1"_s);
    form.dmdMaster.field(u"NamaCust"_s).setValue(u"TOKO MAJU"_s);
    answerYes(); // "Cetak ulang / Reprint harus mendapat Approval Admin! ...?"
    click(u"btnCetakSJ"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(JenisTrans, ' ', ApprovalStatus) FROM tr_approval"_s), u"CN Pending"_s);
    branch->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Approved'"_s);
    answerYes(); // "Cetak Surat Jalan ..?"
    answerYes(); // "Cetak DO Muat?"
    click(u"btnCetakSJ"_s);
    wholesale::TFTransJualGrosir::setPrinterChoice(previous);
    EXPECT_EQ(value(u"SELECT CONCAT(JmlCetak, ' ', JmlCetakSJ) FROM tr_jual_m"_s), u"0 4"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(COUNT(*), ' ', MIN(ApprovalStatus)) FROM tr_approval"_s), u"1 Done"_s);
}

// The delivery note and the loading order print the invoice's date with the
// program's month names.
TEST_F(TransJualGrosirTest, DeliveryNoteDatesSpeakIndonesian)
{
    fields().TglKerja = QDate(2024, 8, 5);
    setNow(QDateTime(QDate(2024, 8, 5), QTime(9, 0)));
    report::OutputRecorder recorder;
    const auto previous = wholesale::TFTransJualGrosir::setPrinterChoice(
        [](QWidget *) -> std::optional<QString> { return u"lp0"_s; });
    open<wholesale::TFTransJualGrosir>();
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return);
    answerYes(); // "Simpan Data Baru ..?"
    answerNo();  // "... Berhasil .., Cetak..?"
    answerYes(); // "Cetak Surat Jalan ..?"
    answerYes(); // "Cetak DO Muat?"
    press(Qt::Key_F9);
    wholesale::TFTransJualGrosir::setPrinterChoice(previous);
    QStringList dates;
    for (const report::OutputJob &job : recorder.jobs())
        if (job.kind == report::OutputKind::Preview)
            for (const report::PlacedBand &band : job.document.pages.front().bands)
                if (band.item(u"lblTglSJ"_s))
                    dates << job.target + u" "_s + band.text(u"lblTglSJ"_s);
    EXPECT_EQ(dates, (QStringList{u"LapSuratJalan 05-Agu-2024"_s, u"LapDOMuat 05-Agu-2024"_s}));
}

// The printed invoice takes its layout by the settings and the customer (the
// receipt, the virtual-account invoice) and shows the branch's logo from the
// program's Images folder.
TEST_F(TransJualGrosirTest, PrintsTheLayoutOfTheCustomerWithTheLogo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"Images"_s));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(folder.path() + u"/Images/qdz.jpeg"_s));
    fields().programFolder = folder.path();
    const QString cabang = u"`%1`.tm_cabang"_s.arg(testsupport::sharedDatabase());
    const struct {
        const char *name;
        const char *format;   // "Penjualan Grosir"/"FormatCetak"
        bool va;              // the customer pays into a virtual account
        double paperWidth;
        const char *element;  // in the summary of the printed invoice
    } cases[] = {
        {"invoice", "", false, 210, "Bank1"},
        {"virtual account", "", true, 210, "lblVA"},
        {"receipt", "Struk", true, 80, "SubTotal"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        branch->exec(invoiceFixture());
        branch->exec(u"DELETE FROM %1 WHERE DatabaseName = DATABASE();"
                     "INSERT INTO %1 (Cabang, DatabaseName, NamaPerusahaan, Logo) VALUES ('UJI', DATABASE(), 'PT UJI', 'qdz');"
                     "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Penjualan Grosir','FormatCetak','%2')"_s
                         .arg(cabang, QString::fromLatin1(c.format)));
        if (c.va)
            branch->exec(u"UPDATE tm_customer SET BankVA='BCA', NoVA='8800123' WHERE KodeCust='C1'"_s);
        report::OutputRecorder recorder;
        const auto previous = wholesale::TFTransJualGrosir::setPrinterChoice(
            [](QWidget *) -> std::optional<QString> { return std::nullopt; });
        auto &form = open<wholesale::TFTransJualGrosir>();
        type(u"dbKodeSO"_s, u"SO1"_s);
        press(Qt::Key_Return);
        answerYes(); // "Simpan Data Baru ..?"
        answerYes(); // "... Berhasil .., Cetak..?" (the printer cancelled after the preview)
        answerNo();  // "Cetak Surat Jalan ..?"
        answerNo();  // "Cetak DO Muat?"
        press(Qt::Key_F9);
        wholesale::TFTransJualGrosir::setPrinterChoice(previous);
        ASSERT_EQ(recorder.jobs().size(), 1u);
        const report::Document &doc = recorder.jobs().front().document;
        EXPECT_EQ(doc.setup.paper.width(), c.paperWidth);
        const report::Page &first = doc.pages.front();
        const auto *logo = (c.paperWidth < 100 ? first.bandsOf(report::BandKind::Title)
                                               : first.bandsOf(report::BandKind::PageHeader)).front()->item(u"Logo"_s);
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->image.size(), QSize(40, 20));
        EXPECT_NE(doc.pages.back().bandsOf(report::BandKind::Summary).front()->item(QString::fromLatin1(c.element)), nullptr);
        form.close();
        settle();
    }
    branch->exec(u"DELETE FROM %1 WHERE DatabaseName = DATABASE()"_s.arg(cabang));
    fields().programFolder.clear();
}

// On a branch split into divisions an order is drawn only once a division
// is chosen; the invoice is saved for that division with its journal, and
// prints the division's company, the second bank set and the customer's
// virtual account of the second division (none here, where only the first
// division's is set) for a division of order 2.
TEST_F(TransJualGrosirTest, ABranchWithDivisionsSellsAndPrintsForTheChosenDivision)
{
    const QString cabang = u"`%1`.tm_cabang"_s.arg(testsupport::sharedDatabase());
    branch->exec(u"DELETE FROM %1 WHERE DatabaseName = DATABASE();"
                 "INSERT INTO %1 (Cabang, DatabaseName, PecahDivisi, UrutDivisi, NamaPerusahaan, NamaDivisi) VALUES"
                 " ('DIVA', DATABASE(), 'Ya', 1, 'PT DIVISI A', 'Divisi A'),"
                 " ('DIVB', DATABASE(), 'Ya', 2, 'PT DIVISI B', 'Divisi B');"
                 "UPDATE mKonfigurasi SET D1Bank1='BCA', D1NoRek1='111', D2Bank1='MANDIRI', D2NoRek1='222';"
                 "UPDATE tr_pojual_m SET DivisiJual='DIVB' WHERE NoPO='SO1';"
                 "UPDATE tm_customer SET CreditLimitDivisi2=100000000, BankVA1='BRI', NoVA1='555' WHERE KodeCust='C1'"_s.arg(
                     cabang));
    report::OutputRecorder recorder;
    const auto previous = wholesale::TFTransJualGrosir::setPrinterChoice(
        [](QWidget *) -> std::optional<QString> { return std::nullopt; });
    auto &form = open<wholesale::TFTransJualGrosir>();
    ASSERT_EQ(form.dbDivisiJual->count(), 2);
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return);
    EXPECT_TRUE(messageTexts().contains(u"Mohon pilih divisi terlebih dahulu!"_s));
    EXPECT_EQ(form.dmdDetil.recordCount(), 0);

    form.dbDivisiJual->setCurrentIndex(1);
    emit form.dbDivisiJual->activated(1);
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(form.dmdDetil.recordCount(), 2);
    answerYes(); // "Simpan Data Baru ..?"
    answerYes(); // "... Berhasil .., Cetak..?" (the printer cancelled after the preview)
    answerNo();  // "Cetak Surat Jalan ..?"
    answerNo();  // "Cetak DO Muat?"
    press(Qt::Key_F9);
    wholesale::TFTransJualGrosir::setPrinterChoice(previous);
    EXPECT_EQ(value(u"SELECT CONCAT(DivisiJual, ' ', ROUND(Nilai)) FROM tr_jual_m"_s), u"DIVB 190000"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m"_s), u"1"_s);
    ASSERT_EQ(recorder.jobs().size(), 1u);
    const report::Document &doc = recorder.jobs().front().document;
    EXPECT_EQ(doc.pages.front().bandsOf(report::BandKind::PageHeader).front()->text(u"NamaPerusahaan"_s), u"PT DIVISI B"_s);
    const report::PlacedBand *summary = doc.pages.back().bandsOf(report::BandKind::Summary).front();
    EXPECT_EQ(summary->text(u"Bank1"_s), u"MANDIRI : 222"_s);
    EXPECT_EQ(summary->text(u"VA"_s), QString()); // the second division's account, which the customer has not
    branch->exec(u"DELETE FROM %1 WHERE DatabaseName = DATABASE()"_s.arg(cabang));
}

// The delivery note's header row carries the customer's visiting day, the
// salesman of the box and the user; without divisions the bank set follows
// the warehouse split of the branch's own row (not divided), here set 2 for
// a PC of another warehouse.
TEST_F(TransJualGrosirTest, DeliveryNoteHeaderRowAndTheBranchRowsBankSet)
{
    const QString cabang = u"`%1`.tm_cabang"_s.arg(testsupport::sharedDatabase());
    branch->exec(u"DELETE FROM %1 WHERE DatabaseName = DATABASE();"
                 "INSERT INTO %1 (Cabang, DatabaseName, PecahDivisi, UrutDivisi, PecahGudang, NamaPerusahaan) VALUES"
                 " ('LAIN', DATABASE(), '', 0, 'Tidak', 'PT LAIN'), ('UJI', DATABASE(), 'Tidak', 1, 'Ya', 'PT UJI');"
                 "UPDATE mKonfigurasi SET D1Bank1='BCA', D1NoRek1='111', D2Bank1='MANDIRI', D2NoRek1='222';"
                 "UPDATE tm_customer SET Hari='Senin' WHERE KodeCust='C1';"
                 "INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES ('B1','GD2',500), ('B2','GD2',50)"_s.arg(
                     cabang));
    // A PC of the second warehouse.
    fields().KodeGD = u"GD2"_s;
    report::OutputRecorder recorder;
    const auto previous = wholesale::TFTransJualGrosir::setPrinterChoice(
        [](QWidget *) -> std::optional<QString> { return std::nullopt; });
    open<wholesale::TFTransJualGrosir>();
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return);
    answerYes(); // "Simpan Data Baru ..?"
    answerYes(); // "... Berhasil .., Cetak..?" (the printer cancelled after the preview)
    answerYes(); // "Cetak Surat Jalan ..?" (the same)
    answerNo();  // "Cetak DO Muat?"
    press(Qt::Key_F9);
    wholesale::TFTransJualGrosir::setPrinterChoice(previous);
    ASSERT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m"_s), u"1"_s);
    branch->exec(u"DELETE FROM %1 WHERE DatabaseName = DATABASE()"_s.arg(cabang));
    ASSERT_EQ(recorder.jobs().size(), 2u);
    const report::Document &invoice = recorder.jobs().front().document;
    EXPECT_EQ(invoice.pages.back().bandsOf(report::BandKind::Summary).front()->text(u"Bank1"_s), u"MANDIRI : 222"_s);
    const report::PlacedBand *header = recorder.jobs().back().document.pages.front().bandsOf(report::BandKind::PageHeader).front();
    EXPECT_EQ(header->text(u"HariRKS"_s), u"Senin"_s);
    EXPECT_EQ(header->text(u"KodeSalesNota"_s), u"S1"_s);
    EXPECT_EQ(header->text(u"Kasir"_s), u"Kasir: ADMIN"_s);
}

// Beyond the remaining credit the save asks for a plafond request (level
// 22) and stays off; once an administrator approved it, the save goes
// through and finishes the request with the invoice's number.
TEST_F(TransJualGrosirTest, CreditRequestCycle)
{
    branch->exec(u"UPDATE tm_customer SET CreditLimit = 100000 WHERE KodeCust = 'C1'"_s);
    auto &form = open<wholesale::TFTransJualGrosir>();
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return);
    // The order's lines come after the customer's controls: the save finds the credit short.
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT CONCAT(JenisTrans, ' ', ApprovalStatus, ' ', LevelApproval, ' ', KodeCust) FROM tr_approval"_s),
              u"PL Pending 22 C1"_s);
    EXPECT_FALSE(form.btnSimpan->isEnabled());

    // Asked again while pending: no second request.
    clearMessages();
    form.btnSimpanClick();
    EXPECT_TRUE(messageTexts().contains(
        u"Permintaan untuk Approval Plafon sudah dikirim dan sedang dalam proses menunggu approval Admin."_s));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_approval"_s), u"1"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m"_s), u"0"_s);

    branch->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Approved'"_s);
    answerYes(); // "Simpan Data Baru ..?"
    answerNo();  // "Cetak..?"
    answerNo();  // "Cetak Surat Jalan ..?"
    answerNo();  // "Cetak DO Muat?"
    form.btnSimpanClick();
    const QString number = value(u"SELECT NoJual FROM tr_jual_m"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(ApprovalStatus, ' ', NoTransaksi) FROM tr_approval"_s), u"Done "_s + number);
}

// The customer whose oldest open invoice is 66 days old is marked as a bad
// debt with no credit left; at 65 days it is not (both are overdue).
TEST_F(TransJualGrosirTest, BadDebtAfterSixtyFiveDays)
{
    for (int days : {65, 66}) {
        SCOPED_TRACE(days);
        branch->exec(u"DELETE FROM tr_jual_m; DELETE FROM tr_approval;"
                     "UPDATE tm_customer SET LevelToko='TB 1', CreditLimit=100000000 WHERE KodeCust='C1'"_s);
        branch->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Sisa)"
                     " VALUES ('JT','LAMA','%1','C1',5000,5000)"_s.arg(QDate(2024, 3, 5).addDays(-days).toString(Qt::ISODate)));
        auto &form = open<wholesale::TFTransJualGrosir>();
        type(u"dbKodeSO"_s, u"SO1"_s);
        press(Qt::Key_Return);
        EXPECT_TRUE(messageTexts().contains(u"Ada Piutang Nota melebihi 45 hari!\nProses simpan tidak dapat dilanjutkan!!"_s))
            << messageTexts().join(u" | "_s).toStdString();
        EXPECT_EQ(value(u"SELECT CONCAT(LevelToko, ' ', ROUND(CreditLimit)) FROM tm_customer WHERE KodeCust='C1'"_s),
                  days == 66 ? u"BAD DEBT 0"_s : u"TB 1 100000000"_s);
        EXPECT_EQ(value(u"SELECT ROUND(Sisa) FROM tr_jual_m WHERE NoJual='LAMA'"_s), u"5000"_s);
        form.close();
        settle();
        clearMessages();
    }
}

// "Check Req" runs the overdue and the credit control without their own
// messages: an overdue customer gets a JT request, one beyond the remaining
// credit a PL request (both for approver level 22), each with only the
// workflow's message; a second press while pending sends nothing new.
TEST_F(TransJualGrosirTest, CheckReqSendsTheRequestsSilently)
{
    const QString jtWaiting = u"Transaksi ini masih menunggu approval untuk Nota Jatuh Tempo dari administrator.\rProses "
                              "simpan tidak bisa dilanjutkan sebelum mendapat approval."_s;
    const QString plWaiting = u"Transaksi ini masih menunggu approval untuk Plafon dari administrator.\rProses simpan tidak "
                              "bisa dilanjutkan sebelum mendapat approval."_s;
    const struct {
        const char *name;
        const char *customer;
        int daysOpen;       // the oldest open invoice's age, 0: none
        int remaining;      // the remaining credit on screen
        const char *requests;
        QStringList messages;
        QStringList again;  // the messages of a second press
    } cases[] = {
        {"no customer", "", 50, 0, "", {}, {}},
        {"within terms and credit", "C1", 45, 500000, "", {}, {}},
        {"overdue", "C1", 46, 500000, "JT Pending 22", {jtWaiting},
         {u"Permintaan untuk Approval JT sudah dikirim dan sedang dalam proses menunggu approval Admin."_s}},
        {"beyond the credit", "C1", 0, 1000, "PL Pending 22", {plWaiting},
         {u"Permintaan untuk Approval Plafon sudah dikirim dan sedang dalam proses menunggu approval Admin."_s}},
        {"both", "C1", 50, 1000, "JT Pending 22,PL Pending 22", {jtWaiting, plWaiting},
         {u"Permintaan untuk Approval JT sudah dikirim dan sedang dalam proses menunggu approval Admin."_s,
          u"Permintaan untuk Approval Plafon sudah dikirim dan sedang dalam proses menunggu approval Admin."_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        branch->exec(u"DELETE FROM tr_approval; DELETE FROM tr_jual_m"_s);
        if (c.daysOpen > 0)
            branch->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Sisa)"
                         " VALUES ('JT','LAMA','%1','C1',5000,5000)"_s.arg(
                             QDate(2024, 3, 5).addDays(-c.daysOpen).toString(Qt::ISODate)));
        auto &form = open<wholesale::TFTransJualGrosir>();
        form.dmdMaster.field(u"KodeCust"_s).setValue(QString::fromLatin1(c.customer));
        form.dmdMaster.field(u"NamaCust"_s).setValue(*c.customer ? u"TOKO MAJU"_s : QString());
        form.dmdMaster.field(u"CreditLimit"_s).setValue(QVariant::fromValue(db::Currency::fromInteger(c.remaining)));
        form.dmdMaster.field(u"Nilai"_s).setValue(QVariant::fromValue(db::Currency::fromInteger(190000)));
        clearMessages();
        click(u"btnCheckReq"_s);
        EXPECT_EQ(value(u"SELECT IFNULL(GROUP_CONCAT(CONCAT(JenisTrans, ' ', ApprovalStatus, ' ', LevelApproval)"
                        " ORDER BY JenisTrans), '') FROM tr_approval"_s),
                  QString::fromLatin1(c.requests));
        EXPECT_EQ(messageTexts(), c.messages);
        EXPECT_EQ(form.btnSimpan->isEnabled(), c.messages.isEmpty());
        clearMessages();
        click(u"btnCheckReq"_s);
        EXPECT_EQ(messageTexts(), c.again);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_approval"_s), QString::number(c.messages.size()));
        form.close();
        settle();
    }
}

// The save and "Check Req" run the overdue and credit controls silently: an
// approved request lets them pass without its "Approved" box; drawing an
// order runs them aloud and shows it.
TEST_F(TransJualGrosirTest, SilentControlsShowNoApprovedBox)
{
    branch->exec(u"UPDATE tm_customer SET CreditLimit = 1000 WHERE KodeCust = 'C1';"
                 "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Sisa)"
                 " VALUES ('JT','LAMA','2024-01-15','C1',5000,5000)"_s);
    auto &form = open<wholesale::TFTransJualGrosir>();
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return); // the overdue request
    click(u"btnCheckReq"_s); // the credit request, the order's value now known
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(JenisTrans, ' ', ApprovalStatus) ORDER BY JenisTrans) FROM tr_approval"_s),
              u"JT Pending,PL Pending"_s);
    branch->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Approved'"_s);

    const QStringList approvedBoxes = {u"Approval JT : Approved"_s, u"Approval Plafon : Approved"_s};
    const auto shownBoxes = [&] {
        QStringList shown;
        for (const QString &text : messageTexts())
            if (approvedBoxes.contains(text))
                shown << text;
        return shown;
    };
    clearMessages();
    click(u"btnCheckReq"_s);
    EXPECT_EQ(shownBoxes(), QStringList());
    EXPECT_TRUE(form.btnSimpan->isEnabled());

    answerNo(); // "Simpan Data Baru ..?"
    press(Qt::Key_F9);
    EXPECT_EQ(shownBoxes(), QStringList());
    EXPECT_TRUE(messageTexts().contains(u"Simpan Data Baru ..?"_s)) << messageTexts().join(u" | "_s).toStdString();

    clearMessages();
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return);
    EXPECT_TRUE(shownBoxes().contains(u"Approval JT : Approved"_s)) << messageTexts().join(u" | "_s).toStdString();
}

// A denied overdue request of a branch-transfer customer asks whether to
// send it again and sends a new one on Yes; an ordinary customer's denial
// only switches the save off.
TEST_F(TransJualGrosirTest, DeniedOverdueRequestOfABranchCustomerIsSentAgain)
{
    const QString again = u"Transaksi ini ditolak oleh administrator.\rProses simpan tidak bisa dilanjutkan.\rApakah Anda "
                          "ingin mengirim ulang approval?"_s;
    const struct {
        const char *mutasi;
        bool resend; // the answer to the question, when it is asked
        const char *requests;
    } cases[] = {
        {"Ya", true, "Denied,Pending"},
        {"Ya", false, "Denied"},
        {"Tidak", false, "Denied"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mutasi) + (c.resend ? " resend" : ""));
        branch->exec(u"DELETE FROM tr_approval; DELETE FROM tr_jual_m;"
                     "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Sisa)"
                     " VALUES ('JT','LAMA','2024-01-15','C1',5000,5000)"_s);
        branch->exec(u"UPDATE tm_customer SET CustomerMutasi='%1' WHERE KodeCust='C1'"_s.arg(QString::fromLatin1(c.mutasi)));
        auto &form = open<wholesale::TFTransJualGrosir>();
        type(u"dbKodeSO"_s, u"SO1"_s);
        press(Qt::Key_Return);
        EXPECT_EQ(value(u"SELECT CONCAT(JenisTrans, ' ', ApprovalStatus) FROM tr_approval"_s), u"JT Pending"_s);
        branch->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Denied'"_s);
        clearMessages();
        const bool transfer = QString::fromLatin1(c.mutasi) == u"Ya";
        if (transfer)
            c.resend ? answerYes() : answerNo();
        form.ApprovalJT->Approval().pollTimer();
        EXPECT_EQ(messageTexts().contains(again), transfer);
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ApprovalStatus ORDER BY ApprovalStatus) FROM tr_approval"_s),
                  QString::fromLatin1(c.requests));
        EXPECT_FALSE(form.btnSimpan->isEnabled());
        form.close();
        settle();
    }
}

// A cash-sale, below-cost or minimum-price request the form holds for one
// customer is cancelled when the save asks for another customer.
TEST_F(TransJualGrosirTest, ARequestOfAnotherCustomerIsCancelledFirst)
{
    const struct {
        const char *kind;
        const char *sql;
        const char *branch;
        bool tunai;
        int questions; // the first request's questions to answer Yes
    } cases[] = {
        {"TN", "DO 0", "Q7V Larvoseta", true, 0},
        {"HP", "UPDATE tm_barang SET HargaAvg=20000 WHERE KodeBrg='B2'", "", false, 1},
        {"MG", "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Approval','MinGPM','Y');"
               "UPDATE tm_barang SET HargaMinim=20000 WHERE KodeBrg='B1'", "", false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        branch->exec(invoiceFixture());
        branch->exec(u"UPDATE tm_customer SET CustomerMutasi='Tidak';"
                     "INSERT INTO tm_customer (KodeCust, NamaCust, Kota, CreditLimit, CustomerMutasi)"
                     " VALUES ('C2','TOKO JAYA','Solo',100000000,'Tidak');"
                     "INSERT INTO tr_pojual_m (NoPO, TglPO, TglBatal, KodeCust, KodeSales) VALUES"
                     " ('SO2','2024-03-01','1899-12-30','C2','S1');"
                     "INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv, Harga, Disc)"
                     " SELECT 'SO2', ItemPO, KodeBrg, Jml, Satuan, Konv, Harga, Disc FROM tr_pojual_d WHERE NoPO='SO1'"_s);
        branch->exec(QString::fromUtf8(c.sql));
        useBranch(c.branch);
        auto &form = open<wholesale::TFTransJualGrosir>();
        for (const char *order : {"SO1", "SO2"}) {
            type(u"dbKodeSO"_s, QString::fromLatin1(order));
            press(Qt::Key_Return);
            form.rbTunai->setChecked(c.tunai);
            form.rbTempo->setChecked(!c.tunai);
            for (int i = 0; i < c.questions; ++i)
                answerYes(); // "... harus mendapat Approval Admin ... Anda ingin mengajukan Approval?"
            press(Qt::Key_F9);
            if (QByteArray(order) == "SO1") {
                // C1's request approved: the save is on again, and the user turns to C2's order.
                branch->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Approved'"_s);
                app::TZoralApprovalComponent *held = c.kind[0] == 'T'   ? form.ApprovalTunai
                                                     : c.kind[0] == 'H' ? form.ApprovalHPP
                                                                        : form.ApprovalMinGPM;
                held->Approval().pollTimer();
                ASSERT_TRUE(form.btnSimpan->isEnabled());
            }
        }
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(JenisTrans, ' ', KodeCust, ' ', ApprovalStatus) ORDER BY KodeCust)"
                        " FROM tr_approval"_s),
                  u"%1 C1 Cancelled,%1 C2 Pending"_s.arg(QString::fromLatin1(c.kind)));
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m"_s), u"0"_s);
        form.close();
        settle();
    }
    fields().NamaCabang.clear();
    fields().NamaCabangPendek.clear();
}

// A level-99 user skips the credit control and is logged out after the
// confirmed save, also when the save fails.
TEST_F(TransJualGrosirTest, LevelNinetyNineIsLoggedOutAfterTheSave)
{
    branch->exec(u"UPDATE tm_customer SET CreditLimit = 0 WHERE KodeCust = 'C1'"_s);
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        branch->exec(u"DELETE FROM tm_posting"_s);
        if (closed)
            branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2024-03-31', 'Ya')"_s);
        dm().UserId = u"SEKALI"_s;
        dm().HakAkses = u"99"_s;
        dm().SudahLogin = true;
        auto &form = open<wholesale::TFTransJualGrosir>();
        type(u"dbKodeSO"_s, u"SO1"_s);
        press(Qt::Key_Return);
        answerYes(); // "Simpan Data Baru ..?"
        if (!closed) {
            answerNo(); // "Cetak..?"
            answerNo(); // "Cetak Surat Jalan ..?"
            answerNo(); // "Cetak DO Muat?"
        }
        press(Qt::Key_F9);
        EXPECT_EQ(value(u"SELECT IFNULL(GROUP_CONCAT(JenisTrans), '') FROM tr_approval"_s), QString());
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m"_s), closed ? u"0"_s : u"1"_s);
        EXPECT_TRUE(dm().UserId.isEmpty());
        EXPECT_FALSE(dm().SudahLogin);
        form.close();
        settle();
        branch->exec(u"DELETE FROM tr_jual_d; DELETE FROM tr_jual_m"_s);
    }
}

// A saved invoice opens locked; the edit request asks for the ticked
// privileges; once approved, a line and then the whole invoice are deleted
// with their stock, order quantities and receivable.
TEST_F(TransJualGrosirTest, EditApprovalThenDeletes)
{
    {
        auto &first = open<wholesale::TFTransJualGrosir>();
        type(u"dbKodeSO"_s, u"SO1"_s);
        press(Qt::Key_Return);
        answerYes();
        answerNo();
        answerNo();
        answerNo();
        press(Qt::Key_F9);
        first.close();
        settle();
    }
    const QString number = value(u"SELECT NoJual FROM tr_jual_m"_s);
    fields().StatusForm = u"Edit"_s;
    auto &form = open<wholesale::TFTransJualGrosir>();
    type(u"dbNoJual"_s, number);
    answerYes(); // "Edit No Penjualan Grosir ..?"
    answerYes(); // "Edit Data saat ini hanya dapat digunakan untuk melihat data saja ...?"
    answerDialog([](QDialog &d) {
        auto &ask = dynamic_cast<app::TfPengajuanApproval &>(d);
        ask.cbHapusBarang->setChecked(true);
        ask.cbHapusNota->setChecked(true);
        ask.btnSimpanClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_Return);
    EXPECT_EQ(form.dmdDetil.recordCount(), 2);
    EXPECT_EQ(value(u"SELECT CONCAT(JenisTrans, ' ', ApprovalStatus, ' ', NoTransaksi, ' ', HapusBrg, ' ', UbahHargaBrg)"
                    " FROM tr_approval"_s),
              u"JE Pending "_s + number + u" Ya Tidak"_s);
    EXPECT_FALSE(form.btnHapus->isEnabled());
    EXPECT_FALSE(form.btnSimpan->isEnabled());

    branch->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Approved'"_s);
    form.ApprovalEdit->Approval().pollTimer();
    EXPECT_TRUE(form.btnHapus->isEnabled());
    EXPECT_TRUE(form.btnHapusAll->isEnabled());

    form.dmdDetil.moveTo(1); // B2
    answerYes();             // "Yakin Hapus Input Detil Penjualan, KodeBrg: B2 ...?"
    click(u"btnHapus"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(KodeBrg) FROM tr_jual_d"_s), u"B1"_s);
    EXPECT_EQ(stock(u"B2"_s), u"50"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(ROUND(Nilai), ' ', ROUND(Sisa)) FROM tr_jual_m"_s), u"115000 115000"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ROUND(SdhTerima) ORDER BY ItemPO) FROM tr_pojual_d WHERE NoPO='SO1'"_s), u"10,0"_s);

    answerYes(); // "Yakin Hapus Satu Nota Penjualan No : '...' ..?"
    click(u"btnHapusAll"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m"_s), u"0"_s);
    EXPECT_EQ(stock(u"B1"_s), u"500"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ROUND(SdhTerima) ORDER BY ItemPO) FROM tr_pojual_d WHERE NoPO='SO1'"_s), u"0,0"_s);
    EXPECT_EQ(value(u"SELECT ROUND(PiutangGalvalum) FROM tm_customer WHERE KodeCust='C1'"_s), u"0"_s);
}

// An approved edit saves the edited invoice and finishes the edit request.
TEST_F(TransJualGrosirTest, ApprovedEditIsSavedAndFinished)
{
    {
        auto &first = open<wholesale::TFTransJualGrosir>();
        type(u"dbKodeSO"_s, u"SO1"_s);
        press(Qt::Key_Return);
        answerYes();
        answerNo();
        answerNo();
        answerNo();
        press(Qt::Key_F9);
        first.close();
        settle();
    }
    const QString number = value(u"SELECT NoJual FROM tr_jual_m"_s);
    fields().StatusForm = u"Edit"_s;
    auto &form = open<wholesale::TFTransJualGrosir>();
    type(u"dbNoJual"_s, number);
    answerYes();
    answerYes();
    answerDialog([](QDialog &d) {
        auto &ask = dynamic_cast<app::TfPengajuanApproval &>(d);
        ask.cbUbahTglJT->setChecked(true);
        ask.btnSimpanClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_Return);
    EXPECT_FALSE(form.dbJatuhTempo->isEnabled());
    branch->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Approved'"_s);
    form.ApprovalEdit->Approval().pollTimer();
    EXPECT_TRUE(form.dbJatuhTempo->isEnabled());
    EXPECT_TRUE(form.btnSimpan->isEnabled());
    form.dmdMaster.field(u"TglJT"_s).setValue(QDate(2024, 4, 4));
    form.dmdMaster.field(u"Kendaraan"_s).setValue(u"Truk Besar"_s);
    answerYes(); // "Simpan Edit Data No : ... ..?", and no other question
    clearMessages();
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT CONCAT(DATE(TglJT), ' ', Kendaraan) FROM tr_jual_m"_s), u"2024-04-04 Truk Besar"_s);
    EXPECT_EQ(value(u"SELECT ApprovalStatus FROM tr_approval"_s), u"Done"_s);
    // The saved invoice stays on the screen for viewing, the focus in the
    // number box; its approval is used up, so the save waits for a new one.
    EXPECT_EQ(messageTexts().first(), u"Simpan Edit Data No : "_s + number + u" ..?"_s);
    EXPECT_EQ(focusedName(), u"dbNoJual"_s);
    EXPECT_EQ(form.dbNoJual->text(), number);
    EXPECT_EQ(form.dmdMaster.field(u"TglJT"_s).asDate(), QDate(2024, 4, 4));
    EXPECT_FALSE(form.btnSimpan->isEnabled());
    EXPECT_FALSE(form.dbKodeCust->isEnabled());
    EXPECT_EQ(form.rbTempo->isChecked(), value(u"SELECT JenisTransaksi FROM tr_jual_m"_s) == u"Tempo"_s);
    // Enter in the number box starts the next edit with its questions.
    answerYes(); // "Edit No Penjualan Grosir ..?"
    answerNo();  // "Edit Data saat ini hanya dapat digunakan untuk melihat data saja ...?"
    press(Qt::Key_Return);
    EXPECT_FALSE(form.btnSimpan->isEnabled());
    EXPECT_EQ(stock(u"B1"_s), u"380"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog WHERE log LIKE '%Transaksi Edit Penjualan%'"_s), u"1"_s);
}

TEST_F(TransJualGrosirTest, SalesmanLookedUpOnEnter)
{
    auto &form = open<wholesale::TFTransJualGrosir>();
    form.dbKodeSales->setText(u"XX"_s);
    form.dbKodeSalesExit();
    EXPECT_EQ(messageTexts(), QStringList{u"Kode sales XX tidak ada di master sales ..!"_s});
    form.dbKodeSales->setText(u"S1"_s);
    form.dbKodeSalesExit();
    EXPECT_EQ(form.dmdMaster.field(u"NamaSales"_s).asString(), u"Sales Satu"_s);
}

// Below the minimum price the save asks to send a request for the item text;
// once approved, the save goes through and finishes it.
TEST_F(TransJualGrosirTest, MinimumPriceRequestCycle)
{
    branch->exec(u"DELETE FROM tm_setupall WHERE Groups='Approval' AND SubGroups='MinGPM';"
                 "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Approval','MinGPM','Y');"
                 "UPDATE tm_customer SET CustomerMutasi='Tidak' WHERE KodeCust='C1';"
                 "UPDATE tm_barang SET HargaMinim=20000 WHERE KodeBrg='B1'"_s);
    auto &form = open<wholesale::TFTransJualGrosir>();
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return);
    answerYes(); // "Harga barang ini di bawah harga minimum ... Anda ingin mengajukan Approval?"
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT CONCAT(JenisTrans, ' ', ApprovalStatus, ' ', KodeBrg) FROM tr_approval"_s), u"MG Pending 'B1'"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m"_s), u"0"_s);

    branch->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Approved'"_s);
    answerYes(); // "Simpan Data Baru ..?"
    answerNo();
    answerNo();
    answerNo();
    form.btnSimpanClick();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m"_s), u"1"_s);
    EXPECT_EQ(value(u"SELECT ApprovalStatus FROM tr_approval"_s), u"Done"_s);
}

// The cost and cash controls at the save: a branch customer below cost is
// refused (or passes when it takes returns), an ordinary one asks for an HP
// request; a cash sale on the listed branches asks for a TN request, on
// "Drevanholt" it needs none.
TEST_F(TransJualGrosirTest, CostAndCashControls)
{
    const struct {
        const char *name;
        const char *sql;
        const char *branch;
        bool tunai;
        bool answer;         // the question of a first HP request
        const char *request; // the request sent, "" none
        const char *message; // a message shown, "" none
        bool saved;
    } cases[] = {
        {"branch customer below cost", "UPDATE tm_barang SET HargaAvg=20000 WHERE KodeBrg='B2';"
                                       "UPDATE tm_customer SET CustomerMutasi='Ya', CustomerRetur='Tidak'",
         "", false, false, "", "Harga barang B2:Paku di bawah HPP!\nPenyimpanan dibatalkan", false},
        {"branch customer taking returns", "UPDATE tm_barang SET HargaAvg=20000 WHERE KodeBrg='B2';"
                                           "UPDATE tm_customer SET CustomerMutasi='Ya', CustomerRetur='Ya'",
         "", false, false, "", "", true},
        {"ordinary customer below cost", "UPDATE tm_barang SET HargaAvg=20000 WHERE KodeBrg='B2';"
                                         "UPDATE tm_customer SET CustomerMutasi='Tidak'",
         "", false, true, "HP", "", false},
        {"cash sale on a listed branch", "DO 0", "Q7V Larvoseta", true, false, "TN",
         "Permintaan untuk penjualan tunai sudah dikirim dan sedang menunggu approval Admin.\r\r", false},
        {"cash sale on Drevanholt", "DO 0", "Drevanholt", true, false, "", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        branch->exec(invoiceFixture());
        branch->exec(QString::fromUtf8(c.sql));
        useBranch(c.branch);
        auto &form = open<wholesale::TFTransJualGrosir>();
        EXPECT_EQ(form.rbTunai->isChecked(), QString::fromLatin1(c.branch) == u"Drevanholt");
        type(u"dbKodeSO"_s, u"SO1"_s);
        press(Qt::Key_Return);
        form.rbTunai->setChecked(c.tunai);
        form.rbTempo->setChecked(!c.tunai);
        if (QString::fromLatin1(c.request) == u"HP")
            answerYes(); // "Harga barang B2 di bawah HPP, ... Anda ingin mengajukan Approval?"
        if (c.saved) {
            answerYes(); // "Simpan Data Baru ..?"
            answerNo();
            answerNo();
            answerNo();
        }
        clearMessages();
        form.btnSimpanClick();
        EXPECT_EQ(value(u"SELECT IFNULL(GROUP_CONCAT(JenisTrans), '') FROM tr_approval"_s), QString::fromLatin1(c.request));
        if (*c.message) {
            EXPECT_TRUE(messageTexts().contains(QString::fromUtf8(c.message))) << messageTexts().join(u" | "_s).toStdString();
        }
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m"_s), c.saved ? u"1"_s : u"0"_s);
        form.close();
        settle();
    }
    fields().NamaCabang.clear();
    fields().NamaCabangPendek.clear();
}

// "Batal Apv." cancels the edit request of the invoice in the number box.
TEST_F(TransJualGrosirTest, BatalApvCancelsTheEditRequest)
{
    testsupport::savedInvoice(*branch, {.number = u"J8"_s,
                                        .date = QDate(2024, 3, 1),
                                        .customer = u"C1"_s,
                                        .customerName = u"TOKO MAJU"_s,
                                        .lines = {{.kodeBrg = u"B1"_s, .jml = 1, .harga = 1000}}});
    fields().StatusForm = u"Edit"_s;
    open<wholesale::TFTransJualGrosir>();
    type(u"dbNoJual"_s, u"J8"_s);
    answerYes();
    answerYes();
    answerDialog([](QDialog &d) {
        auto &ask = dynamic_cast<app::TfPengajuanApproval &>(d);
        ask.cbHapusBarang->setChecked(true);
        ask.btnSimpanClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_Return);
    EXPECT_EQ(value(u"SELECT ApprovalStatus FROM tr_approval WHERE JenisTrans='JE'"_s), u"Pending"_s);
    clearMessages();
    click(u"XPButton1"_s);
    EXPECT_EQ(value(u"SELECT ApprovalStatus FROM tr_approval WHERE JenisTrans='JE'"_s), u"Cancelled"_s);
    EXPECT_TRUE(messageTexts().contains(u"Approval Edit dibatalkan!"_s));
}

// "dotmatriks" prints the invoice text through the document printer, with
// no counter and no reprint control.
TEST_F(TransJualGrosirTest, TextPathPrintsWithoutCounters)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"Report"_s));
    fields().PathAplikasi = folder.path();
    fields().ModeCetakInvoice = u"DotMatriks"_s;
    branch->exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
                 " ('Penjualan Grosir','ModeCetak','lihat'), ('Penjualan Grosir','FormatCetak','Faktur')"_s);
    QStringList previews;
    const auto previous = output::TDocumentPrinter::setPreview(
        [&](const QString &file, const QString &) { previews << file; });
    open<wholesale::TFTransJualGrosir>();
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return);
    answerYes(); // "Simpan Data Baru ..?"
    answerYes(); // "Cetak..?"
    answerNo();  // "Cetak Surat Jalan ..?"
    answerNo();  // "Cetak DO Muat?"
    press(Qt::Key_F9);
    output::TDocumentPrinter::setPreview(previous);
    fields().ModeCetakInvoice.clear();
    EXPECT_EQ(previews, QStringList{u"CetakInvoice.txt"_s});
    EXPECT_TRUE(QFile::exists(folder.path() + u"/Report/CetakInvoice.txt"_s));
    EXPECT_EQ(value(u"SELECT CONCAT(JmlCetak, ' ', JmlCetakSJ) FROM tr_jual_m"_s), u"0 0"_s);
}

// A customer with a missing contact field cannot be chosen; a complete one
// brings its salesman, VAT flag and remaining credit.
TEST_F(TransJualGrosirTest, CustomerChoiceNeedsCompleteData)
{
    auto &form = open<wholesale::TFTransJualGrosir>();
    chooseCustomer();
    EXPECT_TRUE(messageTexts().contains(u"Pengisian Data Customer Tidak Lengkap* ..!"_s));
    EXPECT_TRUE(form.dmdMaster.field(u"KodeCust"_s).asString().isEmpty());

    branch->exec(u"UPDATE tm_customer SET Alamat='Jl. A', Kecamatan='Laweyan', Telp='0271', LevelToko='TB 1', Fax='-',"
                 " webpage='-', KodeSales='S1', isPPN='Ya', CreditLimit=500000, PiutangGalvalum=200000 WHERE KodeCust='C1'"_s);
    clearMessages();
    chooseCustomer();
    EXPECT_EQ(form.dmdMaster.field(u"KodeCust"_s).asString(), u"C1"_s);
    EXPECT_EQ(form.dmdMaster.field(u"NamaSales"_s).asString(), u"Sales Satu"_s);
    EXPECT_EQ(form.dmdMaster.field(u"IsTransPPN"_s).asString(), u"Ya"_s);
    EXPECT_EQ(form.dmdMaster.field(u"CreditLimit"_s).asCurrency(), db::Currency::fromInteger(300000));
}

// On a branch with divisions the customer brings the salesman of the chosen
// division; a customer without one keeps its own salesman, code and name
// together.
TEST_F(TransJualGrosirTest, TheSalesmanOfTheDivisionOrTheCustomersOwnCodeAndNameTogether)
{
    const QString cabang = u"`%1`.tm_cabang"_s.arg(testsupport::sharedDatabase());
    branch->exec(u"DELETE FROM %1 WHERE DatabaseName = DATABASE();"
                 "INSERT INTO %1 (Cabang, DatabaseName, PecahDivisi, UrutDivisi, NamaPerusahaan, NamaDivisi) VALUES"
                 " ('DIVA', DATABASE(), 'Ya', 1, 'PT DIVISI A', 'Divisi A'),"
                 " ('DIVB', DATABASE(), 'Ya', 2, 'PT DIVISI B', 'Divisi B');"
                 "INSERT INTO tm_sales (KodeSales, NamaSales) VALUES ('S2', 'Sales Dua');"
                 "UPDATE tm_customer SET Alamat='Jl. A', Kecamatan='Laweyan', Telp='0271', LevelToko='TB 1', Fax='-',"
                 " webpage='-', KodeSales='S1', SalesDivisi1='S2', SalesDivisi2='', CreditLimitDivisi1=500000,"
                 " CreditLimitDivisi2=500000 WHERE KodeCust='C1'"_s.arg(cabang));
    struct Case {
        int division;
        QString salesman;
    };
    for (const Case &c : {Case{0, u"S2 Sales Dua"_s}, Case{1, u"S1 Sales Satu"_s}}) {
        auto &form = open<wholesale::TFTransJualGrosir>();
        form.dbDivisiJual->setCurrentIndex(c.division);
        emit form.dbDivisiJual->activated(c.division);
        chooseCustomer();
        EXPECT_EQ(form.dbKodeSales->text() + u' ' + form.dbNamaSales->text(), c.salesman) << c.division;
        form.closeForm();
        settle();
    }
    branch->exec(u"DELETE FROM %1 WHERE DatabaseName = DATABASE(); DELETE FROM tm_sales WHERE KodeSales = 'S2'"_s.arg(cabang));
}

// A typed item code takes the item's name, unit and price; an unknown code
// is refused and the line cancelled.
TEST_F(TransJualGrosirTest, ItemRuleOnATypedCode)
{
    auto &form = open<wholesale::TFTransJualGrosir>();
    form.dmdMaster.field(u"KodeCust"_s).setValue(u"C1"_s);
    form.dmdMaster.field(u"NamaCust"_s).setValue(u"TOKO MAJU"_s);
    form.dmdDetil.append();
    ui::runGuarded([&] { form.dmdDetil.field(u"KodeBrg"_s).setValue(u"XX"_s); });
    EXPECT_TRUE(messageTexts().contains(u"KodeBrg XX tidak ada!"_s));
    EXPECT_EQ(form.dmdDetil.recordCount(), 0);

    form.dmdDetil.append();
    form.dmdDetil.field(u"KodeBrg"_s).setValue(u"B2"_s);
    form.dmdDetil.field(u"Jml"_s).setValue(3.0);
    form.dmdDetil.post();
    // The minimum-margin switch is off: priced at the average cost.
    EXPECT_EQ(form.dmdDetil.field(u"NamaBrg"_s).asString(), u"Paku"_s);
    EXPECT_EQ(form.dmdDetil.field(u"Satuan"_s).asString(), u"KG"_s);
    EXPECT_EQ(form.dmdDetil.field(u"Harga"_s).asCurrency(), db::Currency::fromInteger(10000));
    EXPECT_EQ(form.dmdDetil.field(u"ItemJual"_s).asInteger(), 1);
    EXPECT_EQ(form.dmdMaster.field(u"SubTotal"_s).asCurrency(), db::Currency::fromInteger(30000));
}

// F4 on the lines: the item chosen in the list (double click or Enter)
// becomes a line, named and priced as a typed code would be.
TEST_F(TransJualGrosirTest, AnItemPickedWithF4BecomesALine)
{
    branch->exec(u"UPDATE tm_customer SET Alamat='Jl. A', Kecamatan='Laweyan', Telp='0271', LevelToko='TB 1', Fax='-',"
                 " webpage='-', KodeSales='S1', isPPN='Ya' WHERE KodeCust='C1';"
                 "UPDATE tm_barang SET DefaultGdJual='GD'"_s); // the list shows the stock of each item's own warehouse
    auto &form = open<wholesale::TFTransJualGrosir>();
    chooseCustomer();
    ASSERT_EQ(form.dmdMaster.field(u"KodeCust"_s).asString(), u"C1"_s);
    // B2 chosen with a double click, then B1 with Enter: a line each, priced.
    for (const bool enter : {false, true}) {
        answerDialog([this, enter](QDialog &d) {
            auto &list = dynamic_cast<masterdata::TFlistBarang &>(d);
            EXPECT_TRUE(list.shownRows().locate(u"KodeBrg"_s, enter ? u"B1"_s : u"B2"_s));
            if (enter) {
                list.Gridlist->setFocus();
                press(Qt::Key_Return);
            } else {
                list.GridlistDblClick();
            }
            return d.result();
        });
        press(Qt::Key_F4);
    }
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u'|').toStdString();
    ASSERT_EQ(form.dmdDetil.recordCount(), 2);
    QStringList lines;
    for (int r = 0; r < 2; ++r) {
        form.dmdDetil.moveTo(r);
        lines << form.dmdDetil.field(u"KodeBrg"_s).asString() + u' ' + form.dmdDetil.field(u"NamaBrg"_s).asString()
                + u' ' + form.dmdDetil.field(u"Harga"_s).asCurrency().toSql();
    }
    EXPECT_EQ(lines, (QStringList{u"B2 Paku 10000"_s, u"B1 Seng 800"_s}));
    EXPECT_EQ(form.dmdMaster.field(u"SubTotal"_s).asCurrency(), db::Currency::fromInteger(10800));
}

// The item code typed into a line takes no more than its column holds.
TEST_F(TransJualGrosirTest, TheGridsTextCellsHoldWhatTheirColumnsHold)
{
    auto &form = open<wholesale::TFTransJualGrosir>();
    testsupport::expectGridLimitedTo(*branch, *form.GridDetil, u"tr_jual_d"_s, {u"KodeBrg"_s});
}

TEST_F(TransJualGrosirTest, RefusesASaveWithoutLines)
{
    open<wholesale::TFTransJualGrosir>();
    press(Qt::Key_F9);
    EXPECT_TRUE(messageTexts().contains(u"Rincian barang belum diisi!"_s));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m"_s), u"0"_s);
}

// The shared database cannot be read (the data module names one the server
// does not hold): the form says so when it opens, and F9 refuses naming it
// and stores nothing, the lines kept; once it reads again, the division is
// asked for before anything is stored.
TEST_F(TransJualGrosirTest, WhileTheSharedDatabaseCannotBeReadNoInvoiceIsStored)
{
    branch->exec(u"INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName, PecahDivisi, UrutDivisi, NamaPerusahaan) VALUES"
                 " ('DIVA', DATABASE(), 'Ya', 1, 'PT DIVISI A'), ('DIVB', DATABASE(), 'Ya', 2, 'PT DIVISI B');"
                 "UPDATE tr_pojual_m SET DivisiJual='DIVB' WHERE NoPO='SO1'"_s.arg(testsupport::sharedDatabase()));
    const QString lost = testsupport::sharedDatabaseName() + u"_hilang"_s;
    dm().sharedDatabase = lost;
    auto &form = open<wholesale::TFTransJualGrosir>();
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().front().startsWith(u"Data divisi di database bersama %1 tidak dapat dibaca, faktur belum"
                                                  u" dapat disimpan sampai database itu dapat dibaca ..!\n"_s.arg(lost)))
        << messageTexts().front().toStdString();
    type(u"dbKodeSO"_s, u"SO1"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(form.dmdDetil.recordCount(), 2);
    clearMessages();
    press(Qt::Key_F9);
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().front().startsWith(
        u"Data divisi di database bersama %1 tidak dapat dibaca, faktur tidak disimpan ..!\n"_s.arg(lost)))
        << messageTexts().front().toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m"_s), u"0"_s);
    EXPECT_EQ(form.dmdDetil.recordCount(), 2);

    dm().sharedDatabase = testsupport::sharedDatabaseName();
    clearMessages();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Mohon pilih divisi terlebih dahulu!"_s});
    EXPECT_EQ(form.dbDivisiJual->count(), 2);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m"_s), u"0"_s);
}

TEST_F(TransJualGrosirTest, AnInvoiceOfAnotherWarehouseStaysClosed)
{
    testsupport::savedInvoice(*branch, {.number = u"J7"_s,
                                        .date = QDate(2024, 3, 1),
                                        .customer = u"C1"_s,
                                        .lines = {{.kodeBrg = u"B1"_s, .jml = 1, .kodeGd = u"GX"_s}}});
    fields().StatusForm = u"Edit"_s;
    auto &form = open<wholesale::TFTransJualGrosir>();
    type(u"dbNoJual"_s, u"J7"_s);
    answerYes(); // "Edit No Penjualan Grosir J7..?"
    press(Qt::Key_Return);
    EXPECT_TRUE(messageTexts().contains(u"Gudang tidak sama!"_s));
    EXPECT_TRUE(form.dbNoJual->text().isEmpty());
    EXPECT_EQ(form.dmdDetil.recordCount(), 0);
}

// The number box shows the invoice's number; a number typed over it and not
// loaded with Enter is no other invoice: the approved edit saves the invoice
// it loaded, and the one typed stays as it was.
TEST_F(TransJualGrosirTest, AnEditSavesTheInvoiceItLoadedWhateverIsTypedOverItsNumber)
{
    for (const char *number : {"J8", "J9"})
        testsupport::savedInvoice(*branch, {.number = QString::fromLatin1(number),
                                            .date = QDate(2024, 3, 1),
                                            .customer = u"C1"_s,
                                            .customerName = u"TOKO MAJU"_s,
                                            .lines = {{.kodeBrg = u"B1"_s, .jml = 1, .harga = 1000}}});
    fields().StatusForm = u"Edit"_s;
    auto &form = open<wholesale::TFTransJualGrosir>();
    answerDialog([](QDialog &d) {
        dynamic_cast<wholesale::TFlistJualGrosir &>(d).NoJualTerpilih = u"J8"_s;
        return int(QDialog::Accepted);
    });
    answerYes(); // "Edit Data saat ini hanya dapat digunakan untuk melihat data saja ...?"
    answerDialog([](QDialog &d) {
        auto &ask = dynamic_cast<app::TfPengajuanApproval &>(d);
        ask.cbUbahTglJT->setChecked(true);
        ask.btnSimpanClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F1);
    // The chosen invoice is the header's: its number and way of payment shown from it.
    EXPECT_EQ(form.dmdMaster.row().NoJual, u"J8"_s);
    EXPECT_EQ(form.dbNoJual->text(), u"J8"_s);
    EXPECT_TRUE(form.rbTempo->isChecked());
    branch->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Approved'"_s);
    form.ApprovalEdit->Approval().pollTimer();
    ASSERT_TRUE(form.btnSimpan->isEnabled());

    click(u"rbTunai"_s);
    EXPECT_EQ(form.dmdMaster.row().JenisTransaksi, u"Tunai"_s);
    type(u"dbKendaraan"_s, u"Truk Besar"_s);
    type(u"dbNoJual"_s, u"J9"_s);
    focus(u"dbKendaraan"_s);
    answerYes(); // "Simpan Edit Data No : J9 ..?"
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(NoJual, ' ', JenisTransaksi, ' ', IFNULL(Kendaraan, '')) ORDER BY NoJual)"
                    " FROM tr_jual_m"_s),
              u"J8 Tunai Truk Besar,J9 Tempo "_s);
    EXPECT_EQ(form.dbNoJual->text(), u"J8"_s);
}

} // namespace
