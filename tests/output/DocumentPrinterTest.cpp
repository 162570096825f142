/*
 * Prints receipts and invoices from a seeded branch database and compares the bytes that reach the
 * print queues and the Report folder with checked-in golden files. The database is created once
 * for the suite, while the session, the temporary application folder, the job capture and the
 * printer are new for each test. A test sets the receipt format, prints, then reads its job from
 * the capture and its copy from the folder; previews and messages are recorded on the side. Since
 * the tests share the database, one that inserts its own sale also deletes it.
 */
#include "output/DocumentPrinter.h"
#include "output/RawPrinter.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/print/Capture.h"

#include "support/AppSession.h"
#include "support/FormTest.h"
#include "support/Golden.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using output::TDocumentPrinter;

namespace {

// ---------------------------------------------------------------------------
// Golden files: the exact bytes of a printout, checked in under
// tests/output/golden/. VELMORA_UPDATE_GOLDEN=1 rewrites them from the
// current output (review the change before committing it).

QByteArray readFile(const QString &path)
{
    // A file that can't be opened reads as empty, so a missing printout and an empty one look the
    // same to the caller. The test that expects no text file relies on this.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One line with its control bytes spelled out ("<ESC>", "<CR>").
std::string visibleLine(const QByteArray &line)
{
    // Indexed by the byte value itself, so the order of the names must not change: 0x1B is 27 and
    // finds "ESC", 0x0D is 13 and finds "CR".
    static const char *const names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
                                          "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                          "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    std::string out;
    for (char c : line) {
        // Where char is signed, a byte such as 0xE9 would be negative, pass the test for control
        // bytes and index before the table. As unsigned it is 233 and comes out as "<E9>".
        const auto u = static_cast<unsigned char>(c);
        if (u < 32)
            out += std::string("<") + names[u] + ">";
        else if (u >= 0x80)
            out += "<" + QByteArray::number(u, 16).toUpper().toStdString() + ">";
        else
            out += c;
    }
    return out;
}

// The lines around the first difference, expected and actual, blanks shown
// as "·" so that a shifted column is visible.
std::string readableDiff(const QByteArray &expected, const QByteArray &actual)
{
    // Splitting at the line feed leaves a carriage return at the end of its line, so a difference
    // in line endings shows up as "<CR>". An empty printout still counts as one line.
    const QList<QByteArray> e = expected.split('\n');
    const QList<QByteArray> a = actual.split('\n');
    qsizetype first = 0;
    // Stops at the end of the shorter list as well. When one text is the beginning of the other,
    // first is the index just past the shorter one and the report shows the extra lines.
    while (first < e.size() && first < a.size() && e[first] == a[first])
        ++first;
    std::string out = "expected " + std::to_string(expected.size()) + " bytes in " + std::to_string(e.size())
        + " lines, got " + std::to_string(actual.size()) + " bytes in " + std::to_string(a.size()) + " lines\n"
        + "first difference in line " + std::to_string(first + 1) + "\n";
    // Control and non-ASCII bytes are spelled out before the blanks are replaced, so a dot in the
    // report can only stand for a blank and never for a byte of the printout.
    const auto show = [](const QByteArray &line) {
        std::string s = visibleLine(line);
        std::string shown;
        for (char c : s)
            shown += c == ' ' ? std::string("\u00b7") : std::string(1, c);
        return shown;
    };
    for (qsizetype i = qMax<qsizetype>(0, first - 2); i < first + 4; ++i) {
        const bool hasE = i < e.size();
        const bool hasA = i < a.size();
        if (!hasE && !hasA)
            break;
        // Both flags are tested before the lists are indexed, because one side may have ended
        // already. Its place is then filled with "(none)" and the line counts as different.
        const bool same = hasE && hasA && e[i] == a[i];
        out += (same ? "  " : "- ") + std::to_string(i + 1) + ": " + (hasE ? show(e[i]) : "(none)") + "\n";
        if (!same)
            out += "+ " + std::to_string(i + 1) + ": " + (hasA ? show(a[i]) : "(none)") + "\n";
    }
    return out;
}

// Ties the shared golden check to this folder and hands it readableDiff, so a mismatch is reported
// by line and column instead of as two blocks of raw bytes.
void expectGolden(const QString &name, const QByteArray &actual)
{
    testsupport::expectGolden(QStringLiteral("tests/output/golden/"), name, actual, readableDiff);
}

// ---------------------------------------------------------------------------
// The branch database with one sale of each kind and the layout groups.

const char *const Fixture = R"SQL(
INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar) VALUES
 ('Set Cetak Struk', 'MarginAtas', 1, NULL),
 ('Set Cetak Struk', 'MarginBawah', 2, NULL),
 ('Set Cetak Struk', 'MarginKiri', 2, NULL),
 ('Set Cetak Struk', 'SpasiHederKeDetail', 1, NULL),
 ('Set Cetak Struk', 'MaxBaris', 66, NULL),
 ('Set Cetak Struk', 'KeteranganFooter1', NULL, 'Terima Kasih'),
 ('Set Cetak Struk', 'KeteranganFooter2', NULL, 'Barang yang sudah dibeli tidak dapat ditukar atau dikembalikan'),
 ('Set Cetak Struk', 'GantiKertas', NULL, 'N'),
 ('Set Cetak Struk', 'CetakSampaiMaxBaris', NULL, 'N'),
 ('Set Cetak Struk', 'MarginKanan', 2, NULL),
 ('Set Cetak Struk', 'MaxChar', 40, NULL),
 ('Set Cetak Struk', 'MaxBaris', 99, NULL),
 ('Set Cetak Pendek', 'MaxBaris', 19, NULL),
 ('Set Cetak Pendek', 'MarginKiri', 2, NULL),
 ('Set Cetak Pendek', 'KeteranganFooter1', NULL, 'Terima Kasih'),
 ('Set Cetak Pendek', 'GantiKertas', NULL, 'Y'),
 ('Set Cetak Isi', 'MaxBaris', 19, NULL),
 ('Set Cetak Isi', 'MarginBawah', 1, NULL),
 ('Set Cetak Isi', 'GantiKertas', NULL, 'N'),
 ('Set Cetak Isi', 'CetakSampaiMaxBaris', NULL, 'Y'),
 ('Set Cetak Invoice', 'MarginAtas', 1, NULL),
 ('Set Cetak Invoice', 'MarginBawah', 2, NULL),
 ('Set Cetak Invoice', 'MarginKiri', 1, NULL),
 ('Set Cetak Invoice', 'SpasiHederKeDetail', 1, NULL),
 ('Set Cetak Invoice', 'MarginAtasPemindahan', 2, NULL),
 ('Set Cetak Invoice', 'MarginBwhDipindahkan', 4, NULL),
 ('Set Cetak Invoice', 'MaxBaris', 33, NULL),
 ('Set Cetak Invoice', 'MaxBarisRakitan', 40, NULL),
 ('Set Cetak Invoice', 'KeteranganFooter1', NULL, 'Pembayaran dengan giro/cek dianggap lunas setelah dicairkan'),
 ('Set Cetak Invoice', 'KeteranganFooter2', NULL, 'Barang yang sudah dibeli tidak dapat dikembalikan'),
 ('Set Cetak Invoice', 'GantiKertas', NULL, 'Y'),
 ('Set Cetak Invoice Pendek', 'MaxBaris', 12, NULL),
 ('Set Cetak Invoice Pendek', 'MarginBawah', 19, NULL),
 ('Set Cetak Invoice Pendek', 'MarginAtasPemindahan', 1, NULL),
 ('Set Cetak Invoice Pendek', 'MarginBwhDipindahkan', 2, NULL),
 ('Set Cetak Invoice Pendek', 'GantiKertas', NULL, 'N');

INSERT INTO tm_barang (KodeBrg, NamaBrg) VALUES
 ('B001', 'Kopi Bubuk Cafe Premium 250 gram'), ('B002', 'Gula Pasir'), ('B003', 'Teh Celup isi 25'),
 ('B009', 'Baris sale lain'), ('G001', 'Seng Galvalum'), ('G002', 'Baut Roofing'), ('G003', 'Talang Air 4m'),
 ('G004', 'Kawat Bendrat'), ('K001', 'Motherboard H610'), ('K002', 'Prosesor Core i3'), ('K003', 'RAM 8GB DDR4');

INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, TglEntry, NamaCust, Alamat, Kota, DiscRp, PPN, PPNRps,
  Tambahan, BayarVoucher, BayarTunai, BayarCard, Nilai, kasir) VALUES
 ('RT', '24000001', '2024-03-15', '2024-03-15 14:20:00', 'Umum', '', '', 0, 10, 10125, 0, 0, 100000, 20000,
  111375, 'kasir1');
INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga, Disc, DiscPersen, Jml,
  Satuan, Konv, total) VALUES
 ('RT', '24000001', 3, 'B003', 'GD', 'Teh Celup isi 25', 7500, 0, 0, 1.5, 'Kotak', 1, 11250),
 ('RT', '24000001', 1, 'B001', 'GD', '  Kopi Bubuk Café Premium 250 gram', 25000, 2500, 10, 2, 'Bungkus', 1, 45000),
 ('RT', '24000001', 2, 'B002', 'GD', 'Gula Pasir', 15000, 0, 0, 3, 'Kg', 1, 45000),
 ('RX', '24000001', 1, 'B009', 'GD', 'Baris sale lain', 1, 0, 0, 1, 'Pcs', 1, 1);

INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, Alamat, Kota, DiscRp, PPN, Tambahan,
  Sisa, Nilai, KodeSales, Valas, ExRate, PPNRps, Keterangan, BayarCard, BayarVoucher, BayarTunai, Kasir, Divisi,
  JenisTransaksi) VALUES
 ('JT', '24000007', '2024-03-14 00:00:00', '2024-04-13 00:00:00', 'C001', 'Toko Sumber Rejeki', ' Jl. Pemuda 12 ',
  'Semarang', 0, 11, 0, 1486900, 1986900, 'S01', 'USD', 15000, 196900,
  'Kirim ke gudang belakang, bongkar pagi hari sebelum jam sembilan; hubungi Pak Slamet bila ada barang', 0,
  0, 500000, 'kasir1', 'Galvalum', 'Tempo');
INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, DiscPersen,
  KodeGd) VALUES
 ('JT', '24000007', 1, 'G001', 'Seng Galvalum 0.3mm x 1.8m Warna Merah Bata', 10, 'Lembar', 1, 85000, 5000, 5.8824,
  'GD'),
 ('JT', '24000007', 2, 'G002', 'Baut Roofing', 200, 'Pcs', 1, 1200, 0, 0, 'GD'),
 ('JT', '24000007', 3, 'G003', 'Talang Air 4m', 5, 'Batang', 1, 150000, 0, 0, 'GD');
INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, Alamat, Kota, DiscRp, PPN, Tambahan,
  Sisa, Nilai, KodeSales, Valas, ExRate, PPNRps, BayarTunai, Kasir) VALUES
 ('JT', '24000009', '2024-03-14 00:00:00', '2024-04-13 00:00:00', 'C001', 'Toko Sumber Rejeki', 'Jl. Pemuda 12',
  'Semarang', 0, 0, 0, 0, 504750, 'S01', 'IDR', 1, 0, 504750, 'kasir1');
INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, DiscPersen,
  KodeGd) VALUES
 ('JT', '24000009', 1, 'G004', 'Kawat Bendrat Gulungan Besar Super', 2.5, 'Kg', 1, 27000, 0, 0, 'GD'),
 ('JT', '24000009', 2, 'G004', 'Kawat Bendrat Gulungan Besar Super', 12.25, 'Kg', 1, 27000, 0, 0, 'GD'),
 ('JT', '24000009', 3, 'G004', 'Kawat Bendrat Gulungan Besar Super', 3, 'Kg', 1, 27000, 0, 0, 'GD'),
 ('JT', '24000009', 4, 'G004', 'Kawat Bendrat Gulungan Besar Super', 0.5, 'Kg', 1, 27000, 0, 0, 'GD');

INSERT INTO tr_jualrakitan_m (TransJual, NoJual, TglJual, KodeCust, NamaCust, Alamat, Kota, KodeRakitan, NamaRakitan,
  JmlRakitan, DiscRp, PPN, PPNRps, Tambahan, Nilai, Sisa, TglJt, BayarTunai, BayarVoucher, BayarCard, Valas, ExRate,
  Keterangan, StatusCash) VALUES
 ('RK', '24000003', '2024-03-13', '', 'Bapak Hendra', 'Jl. Gajah Mada 40', 'Kudus', 'PK01', 'Paket Komputer Kantor',
  2, 0, 0, 0, 200000, 9000000, 0, '2024-03-20', 9000000, 0, 0, 'IDR', 1, 'Rakit di toko', 'Y');
INSERT INTO tr_jualrakitan_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Satuan, KodeGd, Harga, Disc,
  DiscPersen, Jml) VALUES
 ('RK', '24000003', 1, 'K001', 'Motherboard H610', 'Pcs', 'GD', 2000000, 0, 0, 2),
 ('RK', '24000003', 2, 'K002', 'Prosesor Core i3 Generasi 12 dengan kipas bawaan p', 'Pcs', 'GD', 1800000, 0,
  0, 2),
 ('RK', '24000003', 3, 'K003', 'RAM 8GB DDR4', 'Keping', 'GD', 300000, 0, 0, 4);
)SQL";

// What the printer tells its user is recorded by FormTest; what it previews
// is caught here.
class DocumentPrinterTest : public testsupport::FormTest {
protected:
    // Runs once before the first test. The rows stay for the whole suite, so what a test adds
    // under its own sale number must be removed again or later tests would see it.
    static void SetUpTestSuite()
    {
        database = testsupport::createBranchDatabase(QStringLiteral("docprint"));
        db::Connection c(testsupport::paramsFor(database));
        // The text holds an "é" in one item name, so it has to be decoded as UTF-8. The items of
        // retail sale 24000001 are inserted in the order 3, 1, 2, with a row of code RX under the
        // same number, so the retail printouts start from unsorted rows.
        c.exec(QString::fromUtf8(Fixture));
    }

    // The base class comes first, then the folder, then the session, whose fields point the
    // printer to that folder. A failed ASSERT here ends the set-up, and the test body is not run.
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Copies and previews are read back from this subfolder by reportFile. PrinterFailures
        // removes it to see what happens when no file can be written.
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Report")));
        session = std::make_unique<testsupport::AppSession>(testsupport::paramsFor(database));
        fields().PathAplikasi = folder.path();
        // The port receipts and the invoices go to this queue, the spooler receipts to the one
        // named in PRINTER below. Two different names let jobOn tell which way a printout took.
        fields().printer = QStringLiteral("struk-port");
        fields().NamaPerusahaan = QStringLiteral("Toko Velmora Jaya");
        fields().AlamatPerusahaan = QStringLiteral("Jl. Merdeka No. 5");
        fields().KotaPerusahaan = QStringLiteral("Semarang");
        fields().TeleponPerusahaan = QStringLiteral("024-7654321");
        dm().UserId = QStringLiteral("kasir1");

        // The preview function is shared by the whole class, not held by one printer, so the
        // former one is kept for TearDown. The replacement only notes the file and caption, in the
        // order of the calls.
        previousPreview = TDocumentPrinter::setPreview(
            [this](const QString &file, const QString &caption) { previews.append({file, caption}); });
        // A fixed time, so that a printout showing the current date or time matches its golden
        // file on any day.
        setNow(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
        // An LPDEST inherited from the shell could name another default printer. With it gone,
        // PRINTER alone decides and the spooler job lands on "struk-raw".
        qunsetenv("LPDEST");
        qputenv("PRINTER", "struk-raw");
    }

    void TearDown() override
    {
        qunsetenv("PRINTER");
        // The recording function holds a pointer to this fixture, so it must be replaced before
        // the fixture is destroyed; a later preview would otherwise write into a dead object.
        TDocumentPrinter::setPreview(std::move(previousPreview));
        // Released here and not left to the destructor, so that the session is gone before the
        // base class takes down its part. From here on fields() and dm() must not be called.
        session.reset();
        // Printouts are shown through the preview, never handed to the desktop.
        EXPECT_TRUE(openedFiles().isEmpty()) << openedFiles().join(u' ').toStdString();
        FormTest::TearDown();
    }

    QByteArray reportFile(const QString &name) const
    {
        return readFile(folder.path() + QStringLiteral("/Report/") + name);
    }

    // The bytes of the one finished job on `queue`.
    QByteArray jobOn(const QString &queue) const
    {
        // Counts the jobs since the last capture.clear(), so a test that prints in a loop has to
        // clear first. The expectations don't stop the test: without a job the result is empty,
        // with two it is the bytes of the later one, and both cases are reported as failures.
        QByteArray bytes;
        int found = 0;
        for (const print::CapturedJob &job : capture.jobs()) {
            if (job.printer == queue) {
                EXPECT_EQ(job.state, print::CapturedJob::Finished) << queue.toStdString();
                bytes = job.bytes;
                ++found;
            }
        }
        EXPECT_EQ(found, 1) << "jobs on " << queue.toStdString();
        return bytes;
    }

    // Chooses the layout by two "Y"/"N" settings: "N" first gives one line per item whatever the
    // second says, "Y","N" gives two lines, and "Y","Y" two lines with the discount. Call it
    // before printing; the choice lasts until the next call or the end of the test.
    void receiptFormat(const char *swalayan, const char *diskon)
    {
        fields().StrukSwalayan = QString::fromLatin1(swalayan);
        fields().StrukCetakDiskon = QString::fromLatin1(diskon);
    }

    // Static because it is filled once for the suite, while the fixture object is built anew for
    // each test. SetUp opens its session on this database.
    static inline QString database;
    // Deleted with its contents when the fixture goes, so no copy from one test can be read by the
    // next.
    QTemporaryDir folder;
    // Valid between SetUp and TearDown only, because it dereferences the session.
    app::MainFields &fields() { return session->fields(); }
    app::TDmodul &dm() { return session->dm(); }

    // A pointer, since the session can't be built with the fixture object: it is opened in SetUp
    // and closed at a chosen point in TearDown.
    std::unique_ptr<testsupport::AppSession> session;
    TDocumentPrinter::PreviewFunction previousPreview;
    // File name and caption of each preview, oldest first. A loop that expects exactly one entry
    // per print has to clear the list itself.
    QList<QPair<QString, QString>> previews;
    // Declared before the printer: members are built in this order and destroyed in reverse, so
    // the capture is in place for the printer's whole life.
    print::JobCapture capture;
    TDocumentPrinter printer;
};

using Preview = QPair<QString, QString>;

// ---------------------------------------------------------------------------
// Receipts through the spooler: the raw job on the default printer and the
// copy "CetakStruk.prn", in the three formats of the settings file.

TEST_F(DocumentPrinterTest, SpoolerReceiptInEachFormat)
{
    struct Case {
        const char *swalayan;
        const char *diskon;
        const char *golden;
    };
    const Case cases[] = {
        {"N", "Y", "struk_raw_retail_satu_baris"}, // the discount switch counts only with two lines
        {"Y", "N", "struk_raw_retail_dua_baris"},
        {"Y", "Y", "struk_raw_retail_diskon"},
    };
    for (const Case &c : cases) {
        // jobOn expects exactly one job on the queue, so the job of the previous format has to go
        // first.
        capture.clear();
        receiptFormat(c.swalayan, c.diskon);
        // The first two numbers are the page range; 1 to 999 covers the whole document. "Cetak"
        // prints and "Lihat" views, then follow the layout group, the sale's code and number, and
        // its kind. The result is the number of pages.
        const int pages = printer.CetakStrukRawPrint(1, 999, QStringLiteral("Cetak"), QStringLiteral("Set Cetak Struk"),
                                                     QStringLiteral("RT"), QStringLiteral("24000001"),
                                                     QStringLiteral("Retail"));
        EXPECT_EQ(pages, 1) << c.golden;
        // The raw job and the file copy differ in their bytes, for example in line endings and
        // page changes, so each has its own golden file.
        expectGolden(QString::fromLatin1(c.golden) + QStringLiteral(".spool"), jobOn(QStringLiteral("struk-raw")));
        expectGolden(QString::fromLatin1(c.golden) + QStringLiteral(".prn"), reportFile(QStringLiteral("CetakStruk.prn")));
        EXPECT_EQ(capture.jobs().last().documentName, QStringLiteral("Retail Printing"));
    }
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u'|').toStdString();
    // State 0 means that no raw job is open. It is kept outside the printer object, so a job left
    // open would reach into later printouts.
    EXPECT_EQ(output::RawCurrentState().state, 0);
}

// A discount percent with decimals prints as a whole number on the spooler
// receipt and its copy, as on the port receipt, so that the line keeps its
// width (the plain "12,4" pushed the total one column to the right).
TEST_F(DocumentPrinterTest, SpoolerReceiptPrintsTheDiscountPercentWhole)
{
    // The session's own connection, so the new sale goes in where the printout reads it.
    db::Connection &c = dm().dbMydac;
    // The numbers fit together: 12.4 percent of 10000 is 1240, which leaves 8760 for one piece.
    // The receipt must show the 12.4 as 12.
    c.exec(QStringLiteral("INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, TglEntry, NamaCust, Nilai, kasir)"
                          " VALUES ('RT', '24000009', '2024-03-15', '2024-03-15 14:20:00', 'Umum', 8760, 'kasir1');"
                          "INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga,"
                          " Disc, DiscPersen, Jml, Satuan, Konv, total)"
                          " VALUES ('RT', '24000009', 1, 'B001', 'GD', 'Kopi', 10000, 1240, 12.4, 1, 'Pcs', 1, 8760)"));
    // The percent appears in the two-line layout with discount, so both switches are needed.
    receiptFormat("Y", "Y");
    printer.CetakStrukRawPrint(1, 999, QStringLiteral("Cetak"), QStringLiteral("Set Cetak Struk"), QStringLiteral("RT"),
                               QStringLiteral("24000009"), QStringLiteral("Retail"));
    c.exec(QStringLiteral("DELETE FROM tr_jualr_d WHERE NoJualR = '24000009';"
                          "DELETE FROM tr_jualr_m WHERE NoJualR = '24000009'"));
    const QByteArray spool = jobOn(QStringLiteral("struk-raw"));
    // The raw line writes the quantity as 1,00 and ends with a line feed alone. The copy, checked
    // below, writes it as 1, adds two blanks on the right and ends with carriage return and line
    // feed.
    EXPECT_TRUE(spool.contains("1,00  Pcs         10000    12        8760\n")) << spool.toStdString();
    const QByteArray copy = reportFile(QStringLiteral("CetakStruk.prn"));
    EXPECT_TRUE(copy.contains("  1  Pcs           10000    12        8760  \r\n")) << copy.toStdString();
}

// Unlike the port receipt, which prints nothing in view mode, the spooler receipt sends its job
// with "Lihat" too; the mode adds the preview of the copy.
TEST_F(DocumentPrinterTest, SpoolerReceiptPrintsAlsoInViewModeAndShowsItsCopy)
{
    receiptFormat("Y", "N");
    const int pages = printer.CetakStrukRawPrint(1, 999, QStringLiteral("Lihat"), QStringLiteral("Set Cetak Struk"),
                                                 QStringLiteral("JT"), QStringLiteral("24000007"),
                                                 QStringLiteral("Grosir"));
    EXPECT_EQ(pages, 1);
    expectGolden(QStringLiteral("struk_raw_grosir_lihat.spool"), jobOn(QStringLiteral("struk-raw")));
    expectGolden(QStringLiteral("struk_raw_grosir_lihat.prn"), reportFile(QStringLiteral("CetakStruk.prn")));
    // The preview gets the bare file name without its folder, and a caption without the extension.
    EXPECT_EQ(previews, (QList<Preview>{{QStringLiteral("CetakStruk.prn"), QStringLiteral("CetakStruk")}}));
}

TEST_F(DocumentPrinterTest, SpoolerPageChangesSendEmptyLinesAndKeepTheFormFeedInTheCopy)
{
    receiptFormat("N", "N");
    // The same sale fits on one page under "Set Cetak Struk". This group sets MaxBaris to 19 and
    // GantiKertas to "Y", which makes it two pages.
    const int pages = printer.CetakStrukRawPrint(1, 999, QStringLiteral("Cetak"), QStringLiteral("Set Cetak Pendek"),
                                                 QStringLiteral("RT"), QStringLiteral("24000001"),
                                                 QStringLiteral("Retail"));
    EXPECT_EQ(pages, 2);
    const QByteArray spool = jobOn(QStringLiteral("struk-raw"));
    // Stated on its own besides the golden file, so the rule still holds when the golden files are
    // rewritten from the current output.
    EXPECT_FALSE(spool.contains('\f'));
    expectGolden(QStringLiteral("struk_raw_retail_pindah.spool"), spool);
    expectGolden(QStringLiteral("struk_raw_retail_pindah.prn"), reportFile(QStringLiteral("CetakStruk.prn")));
}

// ---------------------------------------------------------------------------
// Receipts to the printer of the settings file.

TEST_F(DocumentPrinterTest, PortReceiptBeginsWithTheSetUpLine)
{
    receiptFormat("N", "N");
    printer.CetakStruk(1, 999, QStringLiteral("Cetak"), QStringLiteral("Set Cetak Struk"), QStringLiteral("RT"),
                       QStringLiteral("24000001"), QStringLiteral("Retail"));
    const QByteArray port = jobOn(QStringLiteral("struk-port"));
    // The literal macro takes the length from the array, so the zero bytes inside are kept; a
    // plain C string would end at the first one. The literal is broken where a digit or an "F"
    // follows a hex escape, because "\x1b" would otherwise take that character as a further hex
    // digit.
    EXPECT_TRUE(port.startsWith(
        QByteArrayLiteral("\x1b" "2\x1bp\0\x1bx\0\x1bM\x1bW\0\x0f\x1b$ \x01\x1b" "F\x1bH\x1b-\0\x1b" "5\x1bT\x1bT\r\n")))
        << visibleLine(port.left(40));
    expectGolden(QStringLiteral("struk_port_retail_cetak.prt"), port);
    // The whole page range goes to the printer, so no text file is written. A missing file reads
    // as empty here.
    EXPECT_TRUE(reportFile(QStringLiteral("CetakStruk.txt")).isEmpty());
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(DocumentPrinterTest, PortReceiptInViewModeGoesToTheFileOnly)
{
    receiptFormat("Y", "Y");
    printer.CetakStruk(1, 999, QStringLiteral("Lihat"), QStringLiteral("Set Cetak Struk"), QStringLiteral("RT"),
                       QStringLiteral("24000001"), QStringLiteral("Retail"));
    // In view mode the port printer is not used at all, while the same call with "Cetak" leaves
    // one job on "struk-port".
    EXPECT_TRUE(capture.jobs().isEmpty());
    expectGolden(QStringLiteral("struk_port_retail_diskon_lihat.txt"), reportFile(QStringLiteral("CetakStruk.txt")));
    EXPECT_EQ(previews, (QList<Preview>{{QStringLiteral("CetakStruk.txt"), QStringLiteral("CetakStruk")}}));
}

// The cash desk's one-line receipt: 2,5 Kg prints as such, not rounded to
// 3; a quantity wider than its column (12,25) takes its room from the name,
// and the sum of 17,75 from its label: every line keeps its width.
TEST_F(DocumentPrinterTest, OneLineReceiptQuantitiesKeepTheirFractionInTheirColumn)
{
    db::Connection &c = dm().dbMydac;
    // 2.5, 12.25 and 3 Kg at 27000 make 67500, 330750 and 81000, together 479250 for 17.75 Kg.
    // These are the figures of the four expected lines.
    c.exec(QStringLiteral("INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, TglEntry, NamaCust, Nilai, kasir)"
                          " VALUES ('RT', '24000008', '2024-03-15', '2024-03-15 14:20:00', 'Umum', 479250, 'kasir1');"
                          "INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga,"
                          " Disc, DiscPersen, Jml, Satuan, Konv, total) VALUES"
                          " ('RT', '24000008', 1, 'G004', 'GD', 'Kawat Bendrat Super', 27000, 0, 0, 2.5, 'Kg', 1, 67500),"
                          " ('RT', '24000008', 2, 'G004', 'GD', 'Kawat Bendrat Super', 27000, 0, 0, 12.25, 'Kg', 1, 330750),"
                          " ('RT', '24000008', 3, 'G004', 'GD', 'Kawat Bendrat Super', 27000, 0, 0, 3, 'Kg', 1, 81000)"));
    receiptFormat("N", "N");
    printer.CetakStruk(1, 999, QStringLiteral("Lihat"), QStringLiteral("Set Cetak Struk"), QStringLiteral("RT"),
                       QStringLiteral("24000008"), QStringLiteral("Retail"));
    // Removed as soon as the file is written; the checks below read the file and no longer need
    // the rows.
    c.exec(QStringLiteral("DELETE FROM tr_jualr_d WHERE NoJualR = '24000008'; DELETE FROM tr_jualr_m WHERE NoJualR = '24000008'"));
    QList<QByteArray> lines;
    // Picks the item lines and the subtotal out of the receipt, so this test does not depend on
    // the header or footer. The split leaves the carriage return at the end of each line, as in
    // the expected text.
    for (const QByteArray &l : reportFile(QStringLiteral("CetakStruk.txt")).split('\n'))
        if (l.contains("Kawat") || l.contains("Sub Total"))
            lines << l;
    // In all four lines the quantity ends at character 23. "12,25" needs two places more than
    // "2,5": one comes from the blanks before it and one from the name, which loses its last "t".
    const QList<QByteArray> expected{
        "   1 Kawat Bendrat  2,5      67.500,00   \r",
        "   2 Kawat Bendra 12,25     330.750,00   \r",
        "   3 Kawat Bendrat    3      81.000,00   \r",
        "     Sub Total   :17,75     479.250,00   \r",
    };
    EXPECT_EQ(lines, expected);
}

// The checkout's receipt: the port receipt with the checkout's item lines in
// each of the three layouts: a quantity of 1,5 as it stands, a unit name of
// ten characters cut to eight, and a discount of 500 per unit as 500.
TEST_F(DocumentPrinterTest, CheckoutReceiptInEachFormat)
{
    db::Connection &c = dm().dbMydac;
    // 1.5 at 7000 is 10500, 4 at 5500 less 500 is 20000, and 1 at 11000 makes the sum 41500, paid
    // with 50000. The stored percent 9.0909 is 500 of 5500, so a receipt showing the percent
    // instead of the amount would differ visibly.
    c.exec(QStringLiteral("INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, TglEntry, NamaCust, BayarTunai, Nilai,"
                          " kasir) VALUES ('RT', '24000011', '2024-03-15', '2024-03-15 14:20:00', 'Umum', 50000, 41500,"
                          " 'kasir1');"
                          "INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga,"
                          " Disc, DiscPersen, Jml, Satuan, Konv, total) VALUES"
                          " ('RT', '24000011', 1, 'B003', 'GD', 'Teh Celup isi 25', 7000, 0, 0, 1.5, 'Kardus1234', 1, 10500),"
                          " ('RT', '24000011', 2, 'B001', 'GD', 'Kopi Bubuk Premium', 5500, 500, 9.0909, 4, 'Bks', 1, 20000),"
                          " ('RT', '24000011', 3, 'B002', 'GD', 'Gula Pasir', 11000, 0, 0, 1, 'Kg', 1, 11000)"));
    struct Case {
        const char *swalayan;
        const char *diskon;
        const char *golden;
    };
    const Case cases[] = {
        {"N", "Y", "struk_kasir_satu_baris.txt"},
        {"Y", "N", "struk_kasir_dua_baris.txt"},
        {"Y", "Y", "struk_kasir_diskon.txt"},
    };
    for (const Case &k : cases) {
        receiptFormat(k.swalayan, k.diskon);
        // The last argument selects the checkout's item lines; the other receipt tests leave it
        // out and get the default style. Each print writes the same file name, so the file is
        // compared before the next round.
        printer.CetakStruk(1, 999, QStringLiteral("Lihat"), QStringLiteral("Set Cetak Struk"), QStringLiteral("RT"),
                           QStringLiteral("24000011"), QStringLiteral("Retail"), TDocumentPrinter::ReceiptStyle::Checkout);
        expectGolden(QString::fromLatin1(k.golden), reportFile(QStringLiteral("CetakStruk.txt")));
    }
    c.exec(QStringLiteral("DELETE FROM tr_jualr_d WHERE NoJualR = '24000011';"
                          "DELETE FROM tr_jualr_m WHERE NoJualR = '24000011'"));
    // Covers the three prints together: the capture is not cleared in the loop, so a job sent in
    // any of them would still be listed.
    EXPECT_TRUE(capture.jobs().isEmpty());
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u'|').toStdString();
}

// The port counterpart of the spooler's page change test, with the same sale, format and layout
// group. Here the golden file alone holds the bytes sent at the end of a page.
TEST_F(DocumentPrinterTest, PortReceiptPageEndsWithAFormFeed)
{
    receiptFormat("N", "N");
    printer.CetakStruk(1, 999, QStringLiteral("Cetak"), QStringLiteral("Set Cetak Pendek"), QStringLiteral("RT"),
                       QStringLiteral("24000001"), QStringLiteral("Retail"));
    expectGolden(QStringLiteral("struk_port_retail_pindah.prt"), jobOn(QStringLiteral("struk-port")));
}

// "Set Cetak Isi" combines MaxBaris 19 with CetakSampaiMaxBaris "Y" and GantiKertas "N", so the
// length of a page has to come from empty lines. In view mode the pages can be compared in one
// file.
TEST_F(DocumentPrinterTest, PortReceiptPadsEveryPageToMaxBaris)
{
    receiptFormat("Y", "N");
    printer.CetakStruk(1, 999, QStringLiteral("Lihat"), QStringLiteral("Set Cetak Isi"), QStringLiteral("RK"),
                       QStringLiteral("24000003"), QStringLiteral("Rakitan"));
    expectGolden(QStringLiteral("struk_port_rakitan_isi_lihat.txt"), reportFile(QStringLiteral("CetakStruk.txt")));
}

TEST_F(DocumentPrinterTest, PagesOutsideTheRangeGoToTheFile)
{
    // Page 1 to the file, page 2 to the printer, page 3 to the file anew.
    receiptFormat("Y", "N");
    // The range 2 to 2 selects the middle page for the printer. The sale and layout are those of
    // the padding test above, so both goldens here can be compared with that one.
    printer.CetakStruk(2, 2, QStringLiteral("Cetak"), QStringLiteral("Set Cetak Isi"), QStringLiteral("RK"),
                       QStringLiteral("24000003"), QStringLiteral("Rakitan"));
    expectGolden(QStringLiteral("struk_port_rakitan_halaman2.prt"), jobOn(QStringLiteral("struk-port")));
    expectGolden(QStringLiteral("struk_port_rakitan_halaman2.txt"), reportFile(QStringLiteral("CetakStruk.txt")));
}

TEST_F(DocumentPrinterTest, PrinterFailures)
{
    receiptFormat("N", "N");
    // A refused port printer is reported to the user by a message and does not throw. The spooler
    // receipt behaves differently, see the next test.
    capture.refusePrinter(QStringLiteral("struk-port"), QStringLiteral("offline"));
    printer.CetakStruk(1, 999, QStringLiteral("Cetak"), QStringLiteral("Set Cetak Struk"), QStringLiteral("RT"),
                       QStringLiteral("24000001"), QStringLiteral("Retail"));
    EXPECT_EQ(printer.CetakInvoice(1, 999, QStringLiteral("Cetak"), QStringLiteral("Set Cetak Invoice"),
                                   QStringLiteral("RT"), QStringLiteral("24000001"), QStringLiteral("Retail")),
              0);
    // One message for each of the two calls; comparing the whole list also catches a second
    // message from the same call.
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Printer GAGAL!"), QStringLiteral("Printer GAGAL!")}));

    // Without the Report folder nothing is printed, not even through the spooler.
    clearMessages();
    capture.clear();
    // An ASSERT, because with the folder still in place the remaining checks would test an
    // ordinary printout.
    ASSERT_TRUE(QDir(folder.path() + QStringLiteral("/Report")).removeRecursively());
    printer.CetakStruk(1, 999, QStringLiteral("Lihat"), QStringLiteral("Set Cetak Struk"), QStringLiteral("RT"),
                       QStringLiteral("24000001"), QStringLiteral("Retail"));
    // The queue "struk-raw" was not refused, so the missing folder for the copy is what stops this
    // receipt. It returns 0 pages, and the empty job list below shows that nothing was sent.
    EXPECT_EQ(printer.CetakStrukRawPrint(1, 999, QStringLiteral("Cetak"), QStringLiteral("Set Cetak Struk"),
                                         QStringLiteral("RT"), QStringLiteral("24000001"), QStringLiteral("Retail")),
              0);
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Printer GAGAL!"), QStringLiteral("Printer GAGAL!")}));
    EXPECT_TRUE(capture.jobs().isEmpty());
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(output::RawCurrentState().state, 0);
}

TEST_F(DocumentPrinterTest, AnUnavailableDefaultPrinterReachesTheCallerAndLeavesNoJobOpen)
{
    receiptFormat("N", "N");
    // The raw queue refuses this time, and the caller gets an exception where the port receipt
    // shows a message. Code that calls CetakStrukRawPrint therefore has to expect
    // ERAWPrinterError.
    capture.refusePrinter(QStringLiteral("struk-raw"), QStringLiteral("offline"));
    EXPECT_THROW(printer.CetakStrukRawPrint(1, 999, QStringLiteral("Cetak"), QStringLiteral("Set Cetak Struk"),
                                            QStringLiteral("RT"), QStringLiteral("24000001"), QStringLiteral("Retail")),
                 output::ERAWPrinterError);
    // The state must be back at 0 although the print was left through an exception; otherwise the
    // next raw job in this process would find one open.
    EXPECT_EQ(output::RawCurrentState().state, 0);
}

// ---------------------------------------------------------------------------
// Invoices.

TEST_F(DocumentPrinterTest, InvoiceOfEachKind)
{
    struct Case {
        const char *mode;
        const char *code;
        const char *number;
        const char *kind;
        const char *golden;
    };
    const Case cases[] = {
        {"Cetak", "RT", "24000001", "Retail", "invoice_retail_cetak.prt"},
        {"Lihat", "RT", "24000001", "Retail", "invoice_retail_lihat.txt"},
        {"Cetak", "JT", "24000007", "Grosir", "invoice_grosir_cetak.prt"},
        {"Lihat", "JT", "24000007", "Grosir", "invoice_grosir_lihat.txt"},
        {"Cetak", "RK", "24000003", "Rakitan", "invoice_rakitan_cetak.prt"},
        {"Lihat", "RK", "24000003", "Rakitan", "invoice_rakitan_lihat.txt"},
    };
    for (const Case &c : cases) {
        // Both records are emptied for each case, since a printed invoice must leave one job and
        // no preview, and a viewed one no job and exactly one preview.
        capture.clear();
        previews.clear();
        // Wrapped in a QByteArray to compare the text; two char pointers would be compared by
        // address.
        const bool print = QByteArray(c.mode) == "Cetak";
        const int pages = printer.CetakInvoice(1, 999, QString::fromLatin1(c.mode),
                                               QStringLiteral("Set Cetak Invoice"), QString::fromLatin1(c.code),
                                               QString::fromLatin1(c.number), QString::fromLatin1(c.kind));
        // Every kind must fit on one page under this group, the assembled sale included, which has
        // its own limit of 40 in MaxBarisRakitan beside the 33 in MaxBaris.
        EXPECT_EQ(pages, 1) << c.golden;
        if (print) {
            expectGolden(QString::fromLatin1(c.golden), jobOn(QStringLiteral("struk-port")));
            EXPECT_TRUE(previews.isEmpty());
        } else {
            EXPECT_TRUE(capture.jobs().isEmpty()) << c.golden;
            expectGolden(QString::fromLatin1(c.golden), reportFile(QStringLiteral("CetakInvoice.txt")));
            EXPECT_EQ(previews,
                      (QList<Preview>{{QStringLiteral("CetakInvoice.txt"), QStringLiteral("CetakInvoice")}}));
        }
    }
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u'|').toStdString();
}

TEST_F(DocumentPrinterTest, InvoiceQuantitiesKeepTheirFractionInTheirColumn)
{
    // 2,5 Kg at 27.000 is 67.500: the quantity prints as such, not rounded
    // to 3. A quantity wider than the column takes its room from the name;
    // every line keeps its width and the price column its place.
    printer.CetakInvoice(1, 999, QStringLiteral("Lihat"), QStringLiteral("Set Cetak Invoice"), QStringLiteral("JT"),
                         QStringLiteral("24000009"), QStringLiteral("Grosir"));
    const QList<QByteArray> lines = reportFile(QStringLiteral("CetakInvoice.txt")).split('\n');
    QList<QByteArray> items;
    // The item name is the same in the four rows of this sale and marks their lines, so header and
    // totals may change without touching this test.
    for (const QByteArray &l : lines)
        if (l.contains("Kawat"))
            items << l;
    // Name, blank and quantity share 34 characters after the item number. "2,5" leaves 30 for the
    // name, up to the "S" of "Super"; "12,25" leaves 28, so that line ends with "Besar". The unit
    // and price columns start at the same place in all four lines.
    const QList<QByteArray> expected{
        "  1 Kawat Bendrat Gulungan Besar S 2,5       Kg      27.000,00       0      67.500,00  \r",
        "  2 Kawat Bendrat Gulungan Besar 12,25       Kg      27.000,00       0     330.750,00  \r",
        "  3 Kawat Bendrat Gulungan Besar S   3       Kg      27.000,00       0      81.000,00  \r",
        "  4 Kawat Bendrat Gulungan Besar S 0,5       Kg      27.000,00       0      13.500,00  \r",
    };
    EXPECT_EQ(items, expected);
}

TEST_F(DocumentPrinterTest, InvoiceContinuesOnFurtherPagesWithoutTheHeader)
{
    // MaxBaris 12 and MarginBwhDipindahkan 2: the page changes when the
    // counter reaches 10 (the second line); MarginBawah 19 sends the totals
    // to a page of their own.
    const int pages = printer.CetakInvoice(1, 999, QStringLiteral("Lihat"), QStringLiteral("Set Cetak Invoice Pendek"),
                                           QStringLiteral("JT"), QStringLiteral("24000007"), QStringLiteral("Grosir"));
    // One change within the items and one before the totals make three pages. The count includes
    // pages that went to the file, as nothing is printed in view mode.
    EXPECT_EQ(pages, 3);
    // The pages follow each other in one file, so this golden also shows what stands at the page
    // changes and that further pages start without the header.
    expectGolden(QStringLiteral("invoice_grosir_pindah_lihat.txt"), reportFile(QStringLiteral("CetakInvoice.txt")));
}

} // namespace
