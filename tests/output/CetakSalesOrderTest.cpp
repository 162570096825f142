// The dot-matrix print of sales orders and kit sales orders, byte for byte
// against golden files under tests/output/golden/ for a table of layout
// settings: one page, several pages, a form feed per page, pages filled to
// their length, a rate above 1, a kit order. VELMORA_UPDATE_GOLDEN=1
// rewrites the files from the current output (review before committing).

#include "output/CetakSalesOrder.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "output/DocumentPrinter.h"
#include "platform/db/Connection.h"
#include "platform/print/Capture.h"

#include "support/Golden.h"
#include "support/MasterFormTest.h"
#include "support/Printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A file that is missing or cannot be opened reads as empty, so an empty preview() in the tests
// below covers both no file and a file without text.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first differing line, with blanks and control bytes made visible.
std::string firstDifference(const QByteArray &expected, const QByteArray &actual)
{
    // Splitting at the line feed leaves other control bytes in the lines, so a differing carriage
    // return or form feed is found and shown too.
    const QList<QByteArray> e = expected.split('\n');
    const QList<QByteArray> a = actual.split('\n');
    qsizetype i = 0;
    // Stops at the end of the shorter text. If one output is just the beginning of the other, i
    // ends one past its last line and show() prints (none) for that side.
    while (i < e.size() && i < a.size() && e[i] == a[i])
        ++i;
    const auto show = [](const QList<QByteArray> &lines, qsizetype at) {
        if (at >= lines.size())
            return std::string("(none)");
        std::string s;
        for (char c : lines[at]) {
            // Where char is signed, bytes from 128 up would be negative and would pass the test
            // for values below 32. Unsigned, they are kept as they are.
            const auto u = static_cast<unsigned char>(c);
            // A blank becomes a middle dot and a control byte its decimal number, so an escape
            // reads <27>. Spaces at the end of a line and printer commands can then be seen in the
            // message.
            s += c == ' ' ? std::string("\u00b7") : u < 32 ? "<" + std::to_string(u) + ">" : std::string(1, c);
        }
        return s;
    };
    return "line " + std::to_string(i + 1) + " (expected " + std::to_string(e.size()) + " lines, got "
        + std::to_string(a.size()) + ")\n- " + show(e, i) + "\n+ " + show(a, i);
}

void expectGolden(const QString &name, const QByteArray &actual)
{
    // The shared helper gets the folder, the file name and the actual bytes. The function passed
    // to it words the difference, so a failure names the first differing line instead of dumping
    // both texts.
    testsupport::expectGolden(u"tests/output/golden/"_s, name, actual, [](const QByteArray &e, const QByteArray &a) {
        return "at " + firstDifference(e, a);
    });
}

// Three groups of layout settings and the orders printed with them. 26000001 has a fractional
// quantity and tax, 26000002 a rate of 15500, and 26000003 fourteen lines drawn from MariaDB's
// sequence table seq_1_to_14 to run over a page. 26000004 and 26000005 are kit orders, the latter
// with a kit count of 0. 26000009 has a header but no lines, and two tests rely on that. The
// deletes come first so that the text can run again on a database that already has these rows. A
// changed value here changes the golden files.
const char *const Fixture = R"SQL(
DELETE FROM tm_setupall WHERE Groups LIKE 'Set Cetak SO%';
INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar) VALUES
 ('Set Cetak SO', 'MarginAtas', 1, NULL), ('Set Cetak SO', 'MarginBawah', 2, NULL),
 ('Set Cetak SO', 'MarginKiri', 2, NULL), ('Set Cetak SO', 'SpasiHederKeDetail', 1, NULL),
 ('Set Cetak SO', 'MaxBaris', 33, NULL), ('Set Cetak SO', 'MaxBarisRakitan', 34, NULL),
 ('Set Cetak SO', 'MarginAtasPemindahan', 2, NULL), ('Set Cetak SO', 'MarginBwhDipindahkan', 3, NULL),
 ('Set Cetak SO', 'KeteranganFooter1', NULL,
  'Barang pesanan diambil paling lambat tujuh hari setelah tanggal pemberitahuan; lewat dari itu pesanan dianggap batal'),
 ('Set Cetak SO', 'KeteranganFooter2', NULL, 'Terima kasih'),
 ('Set Cetak SO', 'GantiKertas', NULL, 'N'), ('Set Cetak SO', 'CetakSampaiMaxBaris', NULL, 'N'),
 ('Set Cetak SO Isi', 'MaxBaris', 40, NULL), ('Set Cetak SO Isi', 'MarginBawah', 1, NULL),
 ('Set Cetak SO Isi', 'CetakSampaiMaxBaris', NULL, 'Y'), ('Set Cetak SO Isi', 'GantiKertas', NULL, 'N'),
 ('Set Cetak SO Kertas', 'MaxBaris', 22, NULL), ('Set Cetak SO Kertas', 'MarginKiri', 1, NULL),
 ('Set Cetak SO Kertas', 'MarginBwhDipindahkan', 2, NULL), ('Set Cetak SO Kertas', 'GantiKertas', NULL, 'Y'),
 ('Set Cetak SO Kertas', 'KeteranganFooter1', NULL, 'Terima kasih');
DELETE FROM tm_customer WHERE KodeCust IN ('C001', 'C002');
INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, Kota) VALUES
 ('C001', 'Toko Sumber Rejeki', ' Jl. Pemuda 12 ', 'Semarang'), ('C002', 'CV Maju', 'Jl. Gajah Mada 40', 'Kudus');
DELETE FROM tm_barang WHERE KodeBrg LIKE 'G0%' OR KodeBrg LIKE 'K0%';
INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan) VALUES
 ('G001', 'Seng Galvalum 0.3mm x 1.8m Warna Merah Bata Tahan Karat', 'Lbr'), ('G002', 'Baut Roofing', 'Pcs'),
 ('G003', 'Talang Air 4m', 'Btg'), ('K001', 'Motherboard H610', 'Pcs'), ('K002', 'RAM 8GB DDR4', 'Kpg');
DELETE FROM tm_rakitan_m WHERE KodeRakitan = 'PK01';
INSERT INTO tm_rakitan_m (KodeRakitan, NamaRakitan) VALUES ('PK01', 'Paket Komputer Kantor');
DELETE FROM tr_pojual_d; DELETE FROM tr_pojual_m; DELETE FROM tr_pojualrakitan_d; DELETE FROM tr_pojualrakitan_m;
INSERT INTO tr_pojual_m (NoPO, TglPO, KodeCust, Valas, ExRate, PPN, PPNRps, Nilai) VALUES
 ('26000001', '2026-03-02', 'C001', 'IDR', 1, 10, 117500, 1292500),
 ('26000002', '2026-03-03', 'C002', 'USD', 15500, 0, 0, 100),
 ('26000003', '2026-03-04', 'C001', 'IDR', 1, 0, 0, 0),
 ('26000009', '2026-03-04', 'C001', 'IDR', 1, 0, 0, 0);
INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Harga, Disc) VALUES
 ('26000001', 1, 'G001', 10, 'Lbr', 85000, 5000), ('26000001', 2, 'G002', 200, 'Pcs', 1200, 0),
 ('26000001', 3, 'G003', 1.5, 'Btg', 150000, 0),
 ('26000002', 1, 'G002', 2, 'Pcs', 50, 0);
INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Harga, Disc)
 SELECT '26000003', seq, 'G002', seq, 'Pcs', 1000, 0 FROM seq_1_to_14;
INSERT INTO tr_pojualrakitan_m (NoPo, TglPo, KodeCust, KodeRakitan, JmlRakitan, PPN, PPNRps, Nilai) VALUES
 ('26000004', '2026-03-05', 'C002', 'PK01', 2, 0, 0, 9000000), ('26000005', '2026-03-05', 'C002', 'PK01', 0, 0, 0, 500);
INSERT INTO tr_pojualrakitan_d (NoPo, ItemPo, KodeBrg, Harga, Disc, Jml, Satuan) VALUES
 ('26000004', 1, 'K001', 2000000, 0, 2, 'Pcs'), ('26000004', 2, 'K002', 300000, 0, 4, 'Kpg'),
 ('26000005', 1, 'K001', 250, 0, 2, 'Pcs');
)SQL";

// Fixture that runs the print without a printer or a viewer: capture takes the jobs, the preview
// function is replaced by one that notes its arguments, and the files go to a temporary folder.
// Company, user and clock are set to fixed values so that the bytes can be compared with stored
// files.
class CetakSalesOrderTest : public testsupport::MasterFormTest {
protected:
    CetakSalesOrderTest() : MasterFormTest(u"wsoprint"_s) {}

    // One call carries all the statements of the fixture text.
    void prepareBranch() override { branch->exec(QString::fromUtf8(Fixture)); }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The preview file is written into this folder. Without it the print ends with a message
        // and 0, as the last test shows.
        ASSERT_TRUE(QDir(folder.path()).mkdir(u"Report"_s));
        fields().PathAplikasi = folder.path();
        fields().printer = u"so-port"_s;
        fields().NamaPerusahaan = u"Toko Velmora Jaya"_s;
        fields().AlamatPerusahaan = u"Jl. Merdeka No. 5"_s;
        fields().KotaPerusahaan = u"Semarang"_s;
        dm().UserId = u"admin"_s;
        // setPreview hands back the function it replaces, which is kept for TearDown. The new one
        // captures this, so it must not stay set once the test object is gone.
        previousPreview = output::TDocumentPrinter::setPreview(
            [this](const QString &file, const QString &caption) { previews.append({file, caption}); });
        // A fixed clock keeps anything printed from the current date or time the same in each run.
        setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 15, 30)));
    }

    void TearDown() override
    {
        // Put back before the base class cleans up, while the list the replacement writes to still
        // exists.
        output::TDocumentPrinter::setPreview(std::move(previousPreview));
        EXPECT_TRUE(openedFiles().isEmpty());
        MasterFormTest::TearDown();
    }

    // Reads the file anew at each call, so it shows what the latest print left there.
    QByteArray preview() const { return readFile(folder.path() + u"/Report/CetakSalesOrder.txt"_s); }

    QTemporaryDir folder;
    output::TDocumentPrinter::PreviewFunction previousPreview;
    // The file and caption of each preview call, in the order they came.
    QList<QPair<QString, QString>> previews;
    print::JobCapture capture;
};

TEST_F(CetakSalesOrderTest, PrintsAndPreviewsForATableOfLayouts)
{
    // Each row gives the mode, the settings group, the order number, the kind of order, the page
    // count the call must return and the golden file. Lihat rows are compared with the preview
    // file, Cetak rows with the bytes of the job.
    const struct {
        const char *mode;
        const char *group;
        const char *number;
        const char *kind;
        int pages;
        const char *golden;
    } cases[] = {
        {"Lihat", "Set Cetak SO", "26000001", "Grosir", 1, "so_satu_halaman_lihat.txt"},
        {"Cetak", "Set Cetak SO", "26000001", "Grosir", 1, "so_satu_halaman_cetak.prt"},
        {"Lihat", "Set Cetak SO", "26000003", "Grosir", 2, "so_beberapa_halaman_lihat.txt"},
        {"Lihat", "Set Cetak SO Isi", "26000001", "Grosir", 1, "so_sampai_max_baris_lihat.txt"},
        {"Cetak", "Set Cetak SO Kertas", "26000003", "Grosir", 2, "so_ganti_kertas_cetak.prt"},
        {"Lihat", "Set Cetak SO Kertas", "26000003", "Grosir", 2, "so_ganti_kertas_lihat.txt"},
        {"Cetak", "Set Cetak SO", "26000002", "Grosir", 1, "so_valas_cetak.prt"},
        {"Lihat", "Set Cetak SO", "26000004", "Rakitan", 1, "so_rakitan_lihat.txt"},
        {"Lihat", "Set Cetak SO", "26000005", "Rakitan", 1, "so_rakitan_tanpa_jumlah_lihat.txt"},
    };
    for (const auto &c : cases) {
        // Jobs and previews add up over the loop, so both are emptied before each case; the counts
        // below are for one print.
        capture.clear();
        previews.clear();
        const bool printed = QByteArray(c.mode) == "Cetak";
        // The range from 1 to 999 is wide enough to leave out no page of these orders, which have
        // two at most.
        const int pages = output::CetakSalesOrder(1, 999, QString::fromLatin1(c.mode), QString::fromLatin1(c.group),
                                                     u"SO"_s, QString::fromLatin1(c.number),
                                                     QString::fromLatin1(c.kind));
        EXPECT_EQ(pages, c.pages) << c.golden;
        if (printed) {
            // Has to be fatal, because first() on an empty list is not allowed.
            ASSERT_EQ(capture.jobs().size(), 1) << c.golden;
            EXPECT_EQ(capture.jobs().first().printer, u"so-port"_s);
            expectGolden(QString::fromLatin1(c.golden), capture.jobs().first().bytes);
            // The case before the first Cetak row left its text in this same file, so the check
            // also shows that a print to the printer does not leave an old preview behind.
            EXPECT_TRUE(preview().isEmpty()) << c.golden;
            EXPECT_TRUE(previews.isEmpty()) << c.golden;
        } else {
            EXPECT_TRUE(capture.jobs().isEmpty()) << c.golden;
            expectGolden(QString::fromLatin1(c.golden), preview());
            EXPECT_EQ(previews, (QList<QPair<QString, QString>>{{u"CetakSalesOrder.txt"_s, u"CetakSalesOrder"_s}}))
                << c.golden;
        }
    }
    // Checked once after the loop, as messages are not cleared between the cases.
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u'|').toStdString();
}

// 1,5 Btg prints as such, not rounded to 2; a quantity wider than its
// column (12,25) takes its room from the name, so every line keeps its width.
TEST_F(CetakSalesOrderTest, FractionalQuantitiesKeepTheirDecimalsInTheirColumn)
{
    // 26000009 has its header from the fixture, so only lines are added: one fraction that fits
    // the column, one that is too wide, and a whole number.
    branch->exec(u"INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Harga, Disc) VALUES"
                 " ('26000009', 1, 'G003', 1.5, 'Btg', 150000, 0), ('26000009', 2, 'G003', 12.25, 'Btg', 150000, 0),"
                 " ('26000009', 3, 'G003', 2, 'Btg', 150000, 0)"_s);
    output::CetakSalesOrder(1, 999, u"Lihat"_s, u"Set Cetak SO"_s, u"SO"_s, u"26000009"_s, u"Grosir"_s);
    // Removed before the checks, so that a failing one cannot leave lines behind for the test that
    // needs this number without rows. The preview file is already written and is read afterwards.
    branch->exec(u"DELETE FROM tr_pojual_d WHERE NoPO = '26000009'"_s);
    QList<QByteArray> lines;
    // Keeps each item line up to the end of the name, which is 13 characters long, so the quantity
    // and the place where the name starts are compared together.
    for (const QByteArray &l : preview().split('\n'))
        if (l.contains("Talang"))
            lines << l.left(l.indexOf("Talang Air 4m") + 13);
    // After a left margin of 2 the quantity has three places: 1,5 fills them and 2 is set to the
    // right. 12,25 needs five, so its name starts two places later.
    EXPECT_EQ(lines, (QList<QByteArray>{"  1,5 Talang Air 4m", "  12,25 Talang Air 4m", "    2 Talang Air 4m"}));
    QList<qsizetype> widths;
    // The full length of the same lines. Equal lengths show that the two extra places were taken
    // from the name and that the columns after it did not move.
    for (const QByteArray &l : preview().split('\n'))
        if (l.contains("Talang"))
            widths << l.size();
    // Fatal, because the lines below index three entries.
    ASSERT_EQ(widths.size(), 3);
    EXPECT_EQ(widths[0], widths[1]);
    EXPECT_EQ(widths[0], widths[2]);
}

TEST_F(CetakSalesOrderTest, EdgesOfTheRangeTheFolderAndTheNumber)
{
    // Page 1 outside the range: nothing goes to the printer.
    EXPECT_EQ(output::CetakSalesOrder(2, 5, u"Cetak"_s, u"Set Cetak SO"_s, u"SO"_s, u"26000001"_s, u"Grosir"_s), 1);
    // The call still returns 1: the order's single page is counted although the range from 2 to 5
    // leaves it out.
    EXPECT_TRUE(capture.jobs().isEmpty());
    // A number without rows prints nothing.
    EXPECT_EQ(output::CetakSalesOrder(1, 999, u"Lihat"_s, u"Set Cetak SO"_s, u"SO"_s, u"26000009"_s, u"Grosir"_s), 0);
    // The header exists, but without lines the count is 0 and no preview opens.
    EXPECT_TRUE(previews.isEmpty());
    // No Report folder: "Printer GAGAL!" and 0.
    ASSERT_TRUE(QDir(folder.path() + u"/Report"_s).removeRecursively());
    // The same order and settings print one page in the table above, so the 0 here comes from the
    // folder removed just before. This step stands last because the others need the folder.
    EXPECT_EQ(output::CetakSalesOrder(1, 999, u"Lihat"_s, u"Set Cetak SO"_s, u"SO"_s, u"26000001"_s, u"Grosir"_s), 0);
    // The list holds the messages of the whole test, so this also shows that the two earlier calls
    // gave none.
    EXPECT_EQ(messageTexts(), QStringList{u"Printer GAGAL!"_s});
    EXPECT_TRUE(previews.isEmpty());
}

} // namespace
