// The wholesale sales report: its invoice statement under a table of
// filters (hostile text included), the order rule, the form's display,
// title sort and summary print, and the e-Faktur file: its bytes, the
// number format, and the one-transaction run (numbers used up, a cancelled
// save, a re-export reusing the stored numbers).

#include "wholesale/EFaktur.h"
#include "wholesale/LapJualGrosir.h"
#include "wholesale/ListJualGrosir.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/print/Windows1252.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/xlsx/Reader.h"

#include "support/FaultProxy.h"
#include "support/MasterFormTest.h"
#include "support/Printers.h"
#include "support/Statements.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wholesale;

namespace {

// Checks the wholesale sales report from its SQL up to the printed page, and the tax file it
// exports. Filter cases run the composed statement directly through invoices(), while the export
// tests call writeEFaktur() and then read the file and the tables back. The form tests repeat
// those paths through keys, buttons and dialogs. All of them share the invoices J1 to J6 of
// prepareBranch(), and a test that draws tax numbers calls ranges() first, because drawn numbers
// stay on the invoices and in tm_faktur. The share-out of amounts over item lines needs no
// database and is tested without this fixture.
class LapJualGrosirTest : public testsupport::MasterFormTest {
protected:
    LapJualGrosirTest() : MasterFormTest(u"wlapjual"_s) {}

    void prepareBranch() override
    {
        // Only J1, J2 and J3 are taxed, active and dated in March, so they are the ones the export
        // numbers. J4 is cancelled, J5 carries no VAT and J6 falls in April. Semicolons, an
        // accented letter, padded names and a tax number of blanks are there for the file's text
        // rules. J3 has no lines and a NULL Sisa. J1's value of 2,750 is 2,500 plus 10 % VAT.
        branch->exec(
            u"DELETE FROM tr_jual_d; DELETE FROM tr_jual_m; DELETE FROM tr_retjual_d; DELETE FROM tm_customer;"
            "DELETE FROM tm_sales; DELETE FROM tm_barang; DELETE FROM tm_kelompok_d; DELETE FROM tm_kelompok_m;"
            "DELETE FROM tm_faktur;"
            "INSERT INTO tm_sales (KodeSales, NamaSales, Area, Aktif) VALUES ('S1', 'Slamet', 'A', 'Y'),"
            " ('S2', 'Dodi', 'B', 'Y');"
            "INSERT INTO tm_customer (KodeCust, NamaCust, KodeSales, CustomerMutasi, NPWP, NPWPNama, NPWPAlamat,"
            " Email, Fax, webpage) VALUES"
            " ('C1', 'Toko Satu', 'S1', 'Tidak', '01.234.567.8-901.000', 'PT Satu; Jaya', 'Jl. Satu No. 1', NULL, NULL,"
            " NULL),"
            " ('C2', 'Toko Dua', 'S2', 'Ya', NULL, NULL, NULL, '3201010101010001', ' Budi ', ' Jl. Dua '),"
            " ('C3', 'Toko Tiga', 'S2', 'Tidak', '   ', 'x', 'y', '3201010101010003', 'Tini', 'Jl. Tiga');"
            "INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol) VALUES ('A1', 'Atap;Seng', 'G1'), ('B1', 'Besi \u00e9', 'G2'),"
            " ('B2', 'Baut', 'G2');"
            "INSERT INTO tm_kelompok_m (ID_KELOMPOK, NAMA_KELOMPOK, AKTIF) VALUES (7, 'Fokus', 'Ya');"
            "INSERT INTO tm_kelompok_d (KodeBrg, ID_Kelompok) VALUES ('B2', 7);"
            "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, NamaCust, Nilai, Sisa, PPN, IsTransPPN,"
            " Sales, JenisTransaksi, DivisiJual, TglBatal, TglLunas) VALUES"
            " ('JT', 'J1', '2026-03-01 09:30:00', 'C1', 'Toko Satu', 2750, 0, 10, 'Ya', 'Slamet', 'Tunai', 'D1', NULL,"
            " '2026-03-05'),"
            " ('JT', 'J2', '2026-03-02 10:00:00', 'C2', 'Toko Dua', 1110, 1110, 11, 'Ya', 'Dodi', 'Tempo', 'D2', NULL,"
            " NULL),"
            " ('JT', 'J3', '2026-03-03', 'C3', 'Toko Tiga', 1100, NULL, 10, 'Ya', 'Dodi', 'Tempo', 'D1', NULL, NULL),"
            " ('JT', 'J4', '2026-03-04', 'C1', 'Toko Satu', 500, 500, 10, 'Ya', 'Slamet', 'Tempo', 'D1', '2026-03-04',"
            " NULL),"
            " ('JT', 'J5', '2026-03-05', 'C1', 'Toko Satu', 700, 700, 0, 'Tidak', 'Slamet', 'Tempo', 'D1', NULL, NULL),"
            " ('JT', 'J6', '2026-04-01', 'C2', 'Toko Dua', 300, 300, 10, 'Tidak', 'Dodi', 'Tempo', 'D2', NULL, NULL);"
            "INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Harga, Disc, KodeGd) VALUES"
            " ('JT', 'J1', 1, 'A1', 'Atap;Seng', 2.5, 1000, 0, 'GD'),"
            " ('JT', 'J2', 1, 'B1', 'Besi \u00e9', 1, 1000, 0, 'GDT'), ('JT', 'J2', 2, 'B2', 'Baut', 2, 10, 1, 'GDT'),"
            " ('JT', 'J2', 3, 'B2', 'Baut', 1, 10, 0, 'GDT'),"
            " ('JT', 'J4', 1, 'A1', 'Atap;Seng', 1, 500, 0, 'GD'), ('JT', 'J5', 1, 'A1', 'Atap;Seng', 1, 700, 0, 'GD'),"
            " ('JT', 'J6', 1, 'B1', 'Besi', 1, 300, 0, 'GD');"
            // J2's lines come to 1,028 less a header discount of 28: 1,000 before VAT.
            "UPDATE tr_jual_m SET DiscRp = 28 WHERE NoJual = 'J2'"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2026, 3, 2);
        // The year lock is off here, so the tests can list periods freely; the form test switches
        // it on for its last step.
        fields().Pajak = u"N"_s;
        fields().NamaCabangPendek = u"QDZ"_s;
    }

    // Returns the invoice numbers of a filter in ascending order. An invoice that a join repeated
    // would show up twice here, so the cases also catch missing de-duplication.
    QStringList invoices(const WholesaleSalesFilter &f)
    {
        const output::ReportConditions s = wholesaleSalesStatement(f, wholesaleSalesOrder(u"NoJual"_s, false));
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        QStringList numbers;
        for (q.first(); !q.eof(); q.next())
            numbers << q.field(u"NoJual"_s).asString();
        return numbers;
    }

    // The e-Faktur run over the invoices of March 2026.
    static EFakturFilter march()
    {
        EFakturFilter f;
        f.tgl1 = QDate(2026, 3, 1);
        f.tgl2 = QDate(2026, 3, 31);
        return f;
    }
    // Gives the export a single range of the stated size and clears the numbers stored on the
    // invoices, without which a run would reuse them and draw nothing. The number is appended to
    // seven zeros to make eight digits, so only 1 to 9 keep the format of NoStart. NoTerpakai is
    // left out of the insert, which the tests read as "none used".
    void ranges(int numbers)
    {
        branch->exec(u"DELETE FROM tm_faktur; UPDATE tr_jual_m SET NoFPajak = NULL, TglFPajak = NULL"_s);
        db::Query q(*branch, u"INSERT INTO tm_faktur (NoStart, NoEnd, Aktif) VALUES ('010.000-26.00000001', :End, 'Y')"_s);
        q.bind(u"End"_s, u"010.000-26.0000000"_s + QString::number(numbers));
        q.exec();
    }
};

TEST_F(LapJualGrosirTest, TheFiltersComposeTheInvoiceStatement)
{
    // A case changes a filter that already covers March 2026, so an empty setter stands for the
    // plain period.
    struct Case {
        const char *name;
        std::function<void(WholesaleSalesFilter &)> set;
        QStringList numbers;
    };
    // Several cases rest on one row. The second date alone brings in J6 from April, which proves
    // the date is ignored. J2 has three lines in group G2 and appears once. The area goes through
    // the customer's salesman code, not the name on the invoice. A sales kind compares only the
    // first jenisLength characters of the item code, so a length of 0 sets no condition. Typed
    // cluster text that matches nothing lists nothing. The values with quotes or a backslash must
    // be matched literally and find no invoice.
    const Case cases[] = {
        // An invoice without lines is listed (J3), and so are cancelled ones.
        {"period", [](WholesaleSalesFilter &) {}, {u"J1"_s, u"J2"_s, u"J3"_s, u"J4"_s, u"J5"_s}},
        {"first date alone is that day",
         [](WholesaleSalesFilter &f) { f.tgl1 = QDate(2026, 3, 2); f.tgl2 = {}; }, {u"J2"_s}},
        {"second date alone is no condition",
         [](WholesaleSalesFilter &f) { f.tgl1 = {}; }, {u"J1"_s, u"J2"_s, u"J3"_s, u"J4"_s, u"J5"_s, u"J6"_s}},
        {"numbers", [](WholesaleSalesFilter &f) { f.nomer1 = u"J2"_s; f.nomer2 = u"J4"_s; },
         {u"J2"_s, u"J3"_s, u"J4"_s}},
        {"second number alone", [](WholesaleSalesFilter &f) { f.nomer2 = u"J2"_s; },
         {u"J1"_s, u"J2"_s, u"J3"_s, u"J4"_s, u"J5"_s}},
        {"customer", [](WholesaleSalesFilter &f) { f.customer1 = u"C2"_s; }, {u"J2"_s}},
        // Two lines of the group: listed once.
        {"item group", [](WholesaleSalesFilter &f) { f.golongan1 = u"G2"_s; }, {u"J2"_s}},
        {"item code range", [](WholesaleSalesFilter &f) { f.barang1 = u"A1"_s; f.barang2 = u"A9"_s; },
         {u"J1"_s, u"J4"_s, u"J5"_s}},
        {"warehouse Dawelu", [](WholesaleSalesFilter &f) { f.gudang = u"Dawelu"_s; }, {u"J1"_s, u"J4"_s, u"J5"_s}},
        {"warehouse Fostra", [](WholesaleSalesFilter &f) { f.gudang = u"Fostra"_s; }, {u"J2"_s}},
        {"division", [](WholesaleSalesFilter &f) { f.divisi = u"D2"_s; }, {u"J2"_s}},
        {"area of the customer's salesman", [](WholesaleSalesFilter &f) { f.area = u"A"_s; },
         {u"J1"_s, u"J4"_s, u"J5"_s}},
        {"PPN", [](WholesaleSalesFilter &f) { f.ppn = u"Tidak"_s; }, {u"J5"_s}},
        {"salesman name", [](WholesaleSalesFilter &f) { f.sales = u"Dodi"_s; }, {u"J2"_s, u"J3"_s}},
        // Sisa NULL counts as paid.
        {"paid", [](WholesaleSalesFilter &f) { f.lunas = Qt::Checked; f.tgl2 = QDate(2026, 3, 3); f.tgl1 = QDate(2026, 3, 1); },
         {u"J1"_s, u"J3"_s}},
        {"unpaid", [](WholesaleSalesFilter &f) { f.lunas = Qt::Unchecked; }, {u"J2"_s, u"J4"_s, u"J5"_s}},
        {"branch-transfer customers", [](WholesaleSalesFilter &f) { f.mutasi = u"Ya"_s; }, {u"J2"_s}},
        {"Semua transfer", [](WholesaleSalesFilter &f) { f.mutasi = u"Semua"_s; },
         {u"J1"_s, u"J2"_s, u"J3"_s, u"J4"_s, u"J5"_s}},
        {"cluster", [](WholesaleSalesFilter &f) { f.kelompok = u"7"_s; }, {u"J2"_s}},
        {"typed part of a cluster name", [](WholesaleSalesFilter &f) { f.kelompokNama = u"oku"_s; }, {u"J2"_s}},
        {"typed text naming no cluster", [](WholesaleSalesFilter &f) { f.kelompokNama = u"xyz"_s; }, {}},
        {"item name contains", [](WholesaleSalesFilter &f) { f.namaBarang = u"tap;"_s; }, {u"J1"_s, u"J4"_s, u"J5"_s}},
        {"kind", [](WholesaleSalesFilter &f) { f.jenis = u"Tunai"_s; }, {u"J1"_s}},
        // The sales kind: lines whose item code starts with the kind's code.
        {"sales kind", [](WholesaleSalesFilter &f) { f.jenisKode = u"B"_s; f.jenisLength = 1; }, {u"J2"_s}},
        {"sales kind of no length", [](WholesaleSalesFilter &f) { f.jenisKode = u"B"_s; },
         {u"J1"_s, u"J2"_s, u"J3"_s, u"J4"_s, u"J5"_s}},
        {"hostile sales kind", [](WholesaleSalesFilter &f) { f.jenisKode = u"' OR ''='"_s; f.jenisLength = 6; }, {}},
        {"hostile customer", [](WholesaleSalesFilter &f) { f.customer1 = u"C1' OR '1'='1"_s; }, {}},
        {"hostile item name", [](WholesaleSalesFilter &f) { f.namaBarang = u"') OR ('1'='1"_s; }, {}},
        {"hostile division", [](WholesaleSalesFilter &f) { f.divisi = u"D1\\' OR 1=1 -- "_s; }, {}},
    };
    for (const Case &c : cases) {
        WholesaleSalesFilter f;
        f.tgl1 = QDate(2026, 3, 1);
        f.tgl2 = QDate(2026, 3, 31);
        // Applied after the dates are set, so that a case can clear or replace them.
        c.set(f);
        EXPECT_EQ(invoices(f), c.numbers) << c.name;
    }
}

TEST_F(LapJualGrosirTest, TheAgeColumnsOrderByTheirNumberOfDays)
{
    EXPECT_EQ(wholesaleSalesOrder(u"NoJual"_s, false), u"`NoJual` ASC"_s);
    EXPECT_EQ(wholesaleSalesOrder(u"Nilai"_s, true), u"`Nilai` DESC"_s);
    // The age is text such as "4 Hari", and as text "10 Hari" would sort before it. Casting the
    // first three characters gives 4 and 10, which sort as numbers.
    EXPECT_EQ(wholesaleSalesOrder(u"UmurNota"_s, false), u"CAST(LEFT(TRIM(`UmurNota`),3) AS SIGNED) ASC"_s);
    EXPECT_EQ(wholesaleSalesOrder(u"UmurLunas"_s, true), u"CAST(LEFT(TRIM(`UmurLunas`),3) AS SIGNED) DESC"_s);
}

TEST_F(LapJualGrosirTest, EFakturNumbersAndFileName)
{
    // A raw value counts ten-thousandths, so 25000 is 2.5 and -12345 is -1.2345. The text uses a
    // point, drops trailing zeros, and leaves the point out when no decimals remain, as -5000000
    // becomes -500.
    const struct {
        db::Currency value;
        const char *text;
    } numbers[] = {
        {db::Currency::fromRaw(25000), "2.5"},    {db::Currency::fromInteger(2500), "2500"},
        {db::Currency::fromInteger(2273), "2273"}, {db::Currency::fromInteger(227), "227"},
        {db::Currency::fromRaw(-12345), "-1.2345"}, {db::Currency::fromRaw(-5000000), "-500"},
        {db::Currency::fromRaw(10001), "1.0001"},  {db::Currency(), "0"},
    };
    for (const auto &n : numbers)
        EXPECT_EQ(efakturNumber(n.value), QString::fromLatin1(n.text)) << n.text;
    // The months are written in Indonesian whatever the locale of the machine running the test.
    EXPECT_EQ(efakturFileName(QDate(2026, 3, 1), QDate(2026, 8, 31)), u"Faktur 01 Maret 2026 - 31 Agustus 2026"_s);
}

// The item lines add up to the invoice line: prices before VAT, the line
// discount per unit, the header discount and surcharge shared out.
TEST(EFakturLines, TheItemLinesAddUpToTheInvoiceLine)
{
    const auto money = [](double v) { return db::Currency::fromDouble(v); };
    // Each line is given as its total and its value after the line discount; the invoice's dpp and
    // ppn are what the lines have to add up to.
    struct Case {
        const char *name;
        double dpp, ppn;
        std::vector<std::pair<double, double>> lines; // total, after the line discount
        QStringList expected;                         // diskon/dpp/ppn per line
    };
    // The expected figures match a rounded running total, each line taking the difference to the
    // one before. For the header discount, 1000 of 1028 gives 973 and 1018 of 1028 gives 990, so
    // the second line gets 17 and the last 10. Rounding each line alone would give 973, 18 and 10,
    // one too many. The thirds work the same way: 33, 67 and 100 become 33, 34 and 33.
    const Case cases[] = {
        {"one line at 10 %", 2500, 250, {{2500, 2500}}, {u"0/2500/250"_s}},
        {"line discount", 1900, 209, {{1000, 900}, {1000, 1000}}, {u"100/900/99"_s, u"0/1000/110"_s}},
        {"header discount shared by value", 1000, 110, {{1000, 1000}, {20, 18}, {10, 10}},
         {u"27/973/107"_s, u"3/17/2"_s, u"0/10/1"_s}},
        {"surcharge: a negative discount", 1100, 110, {{500, 500}, {500, 500}}, {u"-50/550/55"_s, u"-50/550/55"_s}},
        {"thirds round and still add up", 100, 11, {{1, 1}, {1, 1}, {1, 1}}, {u"-32/33/4"_s, u"-33/34/3"_s, u"-32/33/4"_s}},
        {"a fraction of a rupiah goes to the last line", 1000, 110.5, {{600, 600}, {400, 400}},
         {u"0/600/66"_s, u"0/400/44.5"_s}},
        {"lines of no value share evenly", 200, 22, {{0, 0}, {0, 0}}, {u"-100/100/11"_s, u"-100/100/11"_s}},
        {"a credit invoice", -1000, -110, {{-600, -600}, {-400, -400}}, {u"0/-600/-66"_s, u"0/-400/-44"_s}},
    };
    for (const Case &c : cases) {
        EFakturInvoice invoice;
        invoice.dpp = money(c.dpp);
        invoice.ppn = money(c.ppn);
        std::vector<EFakturLine> lines;
        for (const auto &[total, netto] : c.lines) {
            EFakturLine line;
            line.total = money(total);
            line.netto = money(netto);
            lines.push_back(line);
        }
        // Fills diskon, dpp and ppn of the lines in place; total and netto are its input and must
        // be set before.
        efakturShareOut(invoice, lines);
        QStringList got;
        db::Currency dpp, ppn;
        for (const EFakturLine &l : lines) {
            got << l.diskon.toSql() + u'/' + l.dpp.toSql() + u'/' + l.ppn.toSql();
            dpp += l.dpp;
            ppn += l.ppn;
            // Holds for every line whatever was shared out: in the header discount case 1000 - 27
            // = 973 and 20 - 3 = 17. A surcharge keeps the rule by making the discount negative,
            // 500 + 50 = 550.
            EXPECT_EQ(l.total - l.diskon, l.dpp) << c.name;
        }
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(dpp, invoice.dpp) << c.name;
        EXPECT_EQ(ppn, invoice.ppn) << c.name;
    }
}

TEST_F(LapJualGrosirTest, TheEFakturFileIsExactAndARunIsOneTransaction)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"faktur.csv"_s);
    const EFakturFilter f = march();

    // Two numbers for three invoices: nothing stored, no file, the range untouched.
    ranges(2);
    // Too few numbers is an ordinary result and not an exception. The run must not number J1 and
    // J2 and leave J3 without one.
    EXPECT_FALSE(writeEFaktur(*branch, f, path).written);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE NoFPajak IS NOT NULL"_s), u"0"_s);
    // NULL is turned into "-" to keep it apart from a number that was drawn and left behind.
    EXPECT_EQ(value(u"SELECT IFNULL(NoTerpakai, '-') FROM tm_faktur"_s), u"-"_s);

    // A file that cannot be written: the error, and the numbers given back.
    ranges(3);
    // The folder does not exist, so opening the file fails. The error has to undo the numbering as
    // well, or invoices would carry numbers that no file reports.
    EXPECT_THROW(writeEFaktur(*branch, f, dir.filePath(u"tidak-ada/faktur.csv"_s)), platform::Error);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE NoFPajak IS NOT NULL"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT IFNULL(NoTerpakai, '-') FROM tm_faktur"_s), u"-"_s);

    // The range is deliberately not refilled after the failed run. It holds exactly three numbers,
    // so this run succeeds and starts at 00000001 only if the failure gave all of them back.
    const EFakturResult result = writeEFaktur(*branch, f, path);
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.invoices, 3);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The file is fixed byte for byte: Windows-1252 text, CRLF line ends and 20 fields in a row.
    // Since the semicolon separates fields, one inside a name becomes a comma. A customer whose
    // NPWP is NULL or blank gets zeros, and the name is built from Email and the trimmed Fax, the
    // address from webpage. J2's item rows add up to its FK row: 973 + 17 + 10 = 1000 and 107 + 2
    // + 1 = 110. J3 has no lines and so no OF row.
    const QByteArray expected = print::toWindows1252(
        u"FK;JENIS_TRANSAKSI;FG_PENGGANTI;NOMOR_FAKTUR;MASA_PAJAK;TAHUN_PAJAK;TANGGAL_FAKTUR;NPWP;NAMA;ALAMAT_LENGKAP;"
        "JUMLAH_DPP;JUMLAH_PPN;JUMLAH_PPNBM;ID_KETERANGAN_TAMBAHAN;FG_UANG_MUKA;UANG_MUKA_DPP;UANG_MUKA_PPN;"
        "UANG_MUKA_PPNBM;REFERENSI;KODE_DOKUMEN_PENDUKUNG\r\n"
        ";;;;;;;;;;;;;;;;;;;\r\n"
        "LT;NPWP;NAMA;JALAN;BLOK;NOMOR;RT;RW;KECAMATAN;KELURAHAN;KABUPATEN;PROPINSI;KODE_POS;NOMOR_TELEPON;;;;;;\r\n"
        "OF;KODE_OBJEK;NAMA;HARGA_SATUAN;JUMLAH_BARANG;HARGA_TOTAL;DISKON;DPP;PPN;TARIF_PPNBM;PPNBM;;;;;;;;;\r\n"
        "FK;01;0;010.000-26.00000001;3;2026;01/03/2026;01.234.567.8-901.000;PT Satu, Jaya;Jl. Satu No. 1;2500;250;"
        "0;0;0;0;0;0;0;0\r\n"
        "OF;A1;Atap,Seng;1000;2.5;2500;0;2500;250;0;0;0;0;0;0;0;0;0;0;0\r\n"
        "FK;01;0;010.000-26.00000002;3;2026;02/03/2026;000000000000000;3201010101010001#NIK#NAMA#Budi;Jl. Dua;1000;"
        "110;0;0;0;0;0;0;0;0\r\n"
        "OF;B1;Besi \u00e9;1000;1;1000;27;973;107;0;0;0;0;0;0;0;0;0;0;0\r\n"
        "OF;B2;Baut;10;2;20;3;17;2;0;0;0;0;0;0;0;0;0;0;0\r\n"
        "OF;B2;Baut;10;1;10;0;10;1;0;0;0;0;0;0;0;0;0;0;0\r\n"
        "FK;01;0;010.000-26.00000003;3;2026;03/03/2026;000000000000000;3201010101010003#NIK#NAMA#Tini;Jl. Tiga;1000;"
        "100;0;0;0;0;0;0;0;0\r\n"_s);
    EXPECT_EQ(bytes.toStdString(), expected.toStdString());
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(NoJual, '=', NoFPajak ORDER BY NoJual) FROM tr_jual_m"
                    " WHERE NoFPajak IS NOT NULL"_s),
              u"J1=010.000-26.00000001,J2=010.000-26.00000002,J3=010.000-26.00000003"_s);
    EXPECT_EQ(value(u"SELECT DATE(TglFPajak) FROM tr_jual_m WHERE NoJual = 'J2'"_s), u"2026-03-02"_s);

    // A re-export reuses the stored numbers and draws none, even with the ranges spent.
    const QString again = dir.filePath(u"lagi.csv"_s);
    EXPECT_TRUE(writeEFaktur(*branch, f, again).written);
    QFile second(again);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    // Equal bytes show that each invoice kept its own number, since another assignment would
    // change the FK rows.
    EXPECT_EQ(second.readAll().toStdString(), expected.toStdString());
    EXPECT_EQ(value(u"SELECT NoTerpakai FROM tm_faktur"_s), u"010.000-26.00000003"_s);
}

// The answer to the run's COMMIT is lost with the server out of reach: the
// file is not left behind, and the run again once the link is back gives
// every invoice one tax number, the one stored before or the next of the
// range, and uses up no number twice.
TEST_F(LapJualGrosirTest, AnEFakturRunAgainAfterALostCommitDrawsNoNumberTwice)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"faktur.csv"_s);
    const EFakturFilter f = march();
    db::Connection &connection = dm().dbMydac;
    // Stands between the connection and the server, so the run must use this same connection for
    // the lost answer to reach it.
    testsupport::LostCommit link(connection);
    // The caller sees the same exception in both passes, yet the tables differ: in the first the
    // numbers are already stored, in the second nothing is. The run that follows has to cope
    // without knowing which it was.
    for (const bool storedFirst : {true, false}) {
        SCOPED_TRACE(storedFirst ? "stored before the link went" : "not stored");
        ranges(3);
        link.atNextCommit(storedFirst);
        EXPECT_ANY_THROW(writeEFaktur(connection, f, path));
        EXPECT_FALSE(QFile::exists(path));
        // Lets traffic through again; until then neither the second run nor the checks can reach
        // the server on this connection.
        link.pass();
        EXPECT_TRUE(writeEFaktur(connection, f, path).written);
        // Both passes end the same. After a stored commit the invoices keep their numbers, and
        // after a lost one they draw 1 to 3 again. As the range holds only three, a run that drew
        // a second time for stored invoices would fail.
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(NoJual, '=', NoFPajak ORDER BY NoJual) FROM tr_jual_m"
                        " WHERE NoFPajak IS NOT NULL"_s),
                  u"J1=010.000-26.00000001,J2=010.000-26.00000002,J3=010.000-26.00000003"_s);
        EXPECT_EQ(value(u"SELECT NoTerpakai FROM tm_faktur"_s), u"010.000-26.00000003"_s);
        // The next pass checks that no file is left behind, which a file from this pass would
        // spoil.
        QFile::remove(path);
    }
}

// The run tells how far it is, and a run stopped at any stage stores no
// number, keeps the ranges as they were and writes no file.
TEST_F(LapJualGrosirTest, AnEFakturRunStoppedAtAnyStageLeavesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"faktur.csv"_s);
    const EFakturFilter f = march();
    // Filled once, before the loop, so a stopped run that kept a number would show in the checks
    // of the same pass.
    ranges(5);
    for (qint64 stopAt : {0, 1, 2, 3}) {
        // The callback returns true to go on. With stopAt 0 the very first report stops the run,
        // and with 3 the run passes steps 0, 1 and 2 and stops at the step after the third
        // invoice.
        const EFakturResult r = writeEFaktur(*branch, f, path, [stopAt](qint64 done, qint64) { return done < stopAt; });
        EXPECT_TRUE(r.cancelled) << stopAt;
        EXPECT_FALSE(r.written) << stopAt;
        EXPECT_FALSE(QFile::exists(path)) << stopAt;
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE NoFPajak IS NOT NULL"_s), u"0"_s) << stopAt;
        EXPECT_EQ(value(u"SELECT IFNULL(NoTerpakai, '-') FROM tm_faktur"_s), u"-"_s) << stopAt;
    }
    std::vector<qint64> steps;
    const EFakturResult r = writeEFaktur(*branch, f, path, [&steps](qint64 done, qint64 total) {
        steps.push_back(done);
        // Answers false only when done has reached the total. By then the work is finished, so the
        // run must still count as written and not as cancelled.
        return done < total;
    });
    EXPECT_TRUE(r.written);
    EXPECT_FALSE(r.cancelled);
    // With three invoices the steps run from 0 to 4, so there is one more report after the step at
    // which the last stop above still cancelled everything.
    EXPECT_EQ(steps, (std::vector<qint64>{0, 1, 2, 3, 4}));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE NoFPajak IS NOT NULL"_s), u"3"_s);
}

TEST_F(LapJualGrosirTest, TheFormListsSortsPrintsAndWritesTheFile)
{
    auto &f = open<TFBrowsePenjualan>();
    // The form starts on the working date set in SetUp(). The partly checked box adds no paid or
    // unpaid condition, so the listings below hold J1 beside unpaid invoices.
    EXPECT_EQ(f.dtAwal->value(), QDate(2026, 3, 2));
    EXPECT_EQ(f.dbLunas->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(f.dbTrans->text(), u"JT"_s);
    f.dtAwal->setValue(QDate(2026, 3, 1));
    f.dtAkhir->setValue(QDate(2026, 3, 31));
    f.dbKodeGD->setCurrentText(u"Dawelu"_s);
    // Records the SQL sent while F3 is handled, to count how often the detail query runs; a second
    // read on the same listing would only show as extra load, not as a wrong result.
    const QStringList sent = testsupport::statementsSent(dm().dbMydac, [&] { press(Qt::Key_F3); });
    ASSERT_EQ(f.QMaster.recordCount(), 3);
    EXPECT_EQ(f.QMaster.field(u"NoJual"_s).asString(), u"J1"_s);
    EXPECT_EQ(f.QDetail.recordCount(), 1);
    // The first invoice's lines are read once.
    EXPECT_EQ(sent.filter(u"WHERE d.NoJual = "_s).size(), 1) << sent.join(u'\n').toStdString();
    // 2.5 units at 1,000, before VAT. The age below runs from the invoice date of 1 March to the
    // settlement on 5 March.
    EXPECT_EQ(f.QDetail.field(u"Total"_s).asFloat(), 2500);
    EXPECT_EQ(f.QMaster.field(u"UmurLunas"_s).asString(), u"4 Hari"_s);

    // A cleared warehouse adds no condition; two clicks on a title: descending.
    f.dbKodeGD->setCurrentIndex(0);
    press(Qt::Key_F3);
    EXPECT_EQ(f.QMaster.recordCount(), 5);
    f.titleClicked(u"Nilai"_s);
    // The first click sorts ascending and J4 has the lowest value, 500; the second click brings
    // J1's 2,750 to the top.
    EXPECT_EQ(f.QMaster.field(u"NoJual"_s).asString(), u"J4"_s);
    f.titleClicked(u"Nilai"_s);
    EXPECT_EQ(f.QMaster.field(u"NoJual"_s).asString(), u"J1"_s);
    f.titleClicked(u"NoJual"_s);
    // Another column starts ascending again here, since descending would put J5 first.
    EXPECT_EQ(f.QMaster.field(u"NoJual"_s).asString(), u"J1"_s);

    // The summary through its built-in layout.
    {
        report::OutputRecorder recorder;
        // No layout file can be found under this folder, so the result does not depend on what is
        // installed on the machine.
        fields().programFolder = u"/nonexistent-velmora"_s;
        press(Qt::Key_F7);
        ASSERT_EQ(recorder.jobs().size(), size_t(1)) << messageTexts().join(u'|').toStdString();
        QStringList numbers;
        QString periode;
        for (const report::Page &page : recorder.jobs().back().document.pages) {
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                numbers << band->text(u"NoJual"_s);
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Title))
                periode = band->text(u"Periode"_s);
        }
        EXPECT_EQ(numbers, (QStringList{u"J1"_s, u"J2"_s, u"J3"_s, u"J4"_s, u"J5"_s}));
        EXPECT_EQ(periode, u"Periode    01-Mar-2026 S/D 31-Mar-2026"_s);
    }
    // The detail: an invoice without lines prints with its number, value and a line total of 0.
    {
        report::OutputRecorder recorder;
        press(Qt::Key_F8);
        ASSERT_EQ(recorder.jobs().size(), size_t(1)) << messageTexts().join(u'|').toStdString();
        QStringList footers;
        for (const report::Page &page : recorder.jobs().back().document.pages)
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::SubFooter))
                footers << band->text(u"NoJual"_s) + u'=' + band->text(u"Nilai"_s) + u'/' + band->text(u"TotalBaris"_s);
        // Each entry is number, invoice value and line total. J2 shows 1.028 because the line
        // total comes before both the header discount of 28 and the VAT, which together lead to
        // 1.110.
        EXPECT_EQ(footers, (QStringList{u"J1=2.750/2.500"_s, u"J2=1.110/1.028"_s, u"J3=1.100/0"_s, u"J4=500/500"_s,
                                        u"J5=700/700"_s}));
    }
    // The detail: each invoice with its lines; with a cluster chosen, its lines only.
    f.dbKelompok->setCurrentText(u"Fokus"_s);
    press(Qt::Key_F3);
    {
        report::OutputRecorder recorder;
        press(Qt::Key_F8);
        ASSERT_EQ(recorder.jobs().size(), size_t(1)) << messageTexts().join(u'|').toStdString();
        QStringList customers;
        int lines = 0;
        for (const report::Page &page : recorder.jobs().back().document.pages) {
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                customers << band->text(u"KodeCust"_s);
            lines += int(page.bandsOf(report::BandKind::SubDetail).size());
        }
        EXPECT_EQ(customers, QStringList{u"C2"_s});
        // J2 has three lines but only two of item B2, the cluster's one member. The box for
        // "Filter (Detail)" is not touched, so the cluster alone narrows the lines.
        EXPECT_EQ(lines, 2);
    }
    // Clears the cluster before the export, whose checks expect all three taxable invoices.
    f.dbKelompok->setCurrentIndex(0);

    // e-Faktur: a cancelled save draws nothing; a confirmed one writes the file.
    ranges(5);
    chooseSaveFile(QString());
    click(u"btnEFaktur"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE NoFPajak IS NOT NULL"_s), u"0"_s);
    QTemporaryDir dir;
    // The name is given without an extension and the file is expected as Faktur.csv, so the suffix
    // must be added on the way.
    chooseSaveFile(dir.filePath(u"Faktur"_s));
    click(u"btnEFaktur"_s);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"Faktur.csv"_s)));
    EXPECT_TRUE(messageTexts().contains(u"Faktur CSV Sudah Tersimpan"_s)) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE NoFPajak IS NOT NULL"_s), u"3"_s);

    // Numbers used up: the message, nothing stored.
    ranges(1);
    clearMessages();
    chooseSaveFile(dir.filePath(u"Penuh.csv"_s));
    click(u"btnEFaktur"_s);
    EXPECT_EQ(messageTexts(), QStringList{kEFakturPenuh});
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Penuh.csv"_s)));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE NoFPajak IS NOT NULL"_s), u"0"_s);

    // The year lock refuses a period in 2022 and lists nothing.
    fields().Pajak = u"Y"_s;
    f.dtAwal->setValue(QDate(2022, 12, 1));
    clearMessages();
    press(Qt::Key_F3);
    EXPECT_EQ(messageTexts(),
              QStringList{u"ERROR data tahun kemarin belum diposting dan belum mendapat approval dari manajemen."_s});
}

// The number fields pick from the invoice list; the sales-kind box shows
// where the settings file asks and narrows to its items; the grid's
// "Transfer To Excel (Detail)" exports the lines of the invoices listed;
// the turnover prints on the program's Report/LapOmzetSales.rtm when there
// is one, else on its built-in layout.
// F10 or a click on "Keluar" while the e-Faktur run writes reaches no
// window: the run ends with its file and numbers, the form stays open.
TEST_F(LapJualGrosirTest, AKeyOrClickWhileTheEFakturRunsReachesNoWindow)
{
    auto &f = open<TFBrowsePenjualan>();
    f.dtAwal->setValue(QDate(2026, 3, 1));
    f.dtAkhir->setValue(QDate(2026, 3, 31));
    QTemporaryDir dir;
    // Each entry is a way to close the form. ranges() and clearMessages() run for each one, so the
    // checks see this run's numbers and its single message.
    for (const auto &[name, input] : queuedCloses()) {
        ranges(5);
        clearMessages();
        chooseSaveFile(dir.filePath(u"Faktur"_s));
        // Queues the key or click before the export starts, so it is already waiting when the run
        // gives its first chance to process events.
        input();
        click(u"btnEFaktur"_s);
        // Stops here if the form was closed, because f would then refer to a window that is gone
        // and the next pass would use it.
        ASSERT_EQ(host().find<TFBrowsePenjualan>(), &f) << name;
        EXPECT_EQ(messageTexts(), QStringList{u"Faktur CSV Sudah Tersimpan"_s}) << name;
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jual_m WHERE NoFPajak IS NOT NULL"_s), u"3"_s) << name;
    }
}

TEST_F(LapJualGrosirTest, PickListsSalesKindLineWorkbookAndTheTurnoverLayout)
{
    // The existing kinds are removed first, so the box offers exactly these two whatever the test
    // database came with.
    branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'JnsPenjualan';"
                 "INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar) VALUES"
                 " ('JnsPenjualan', 'Atap', 1, 'A'), ('JnsPenjualan', 'Besi', 1, 'B')"_s);
    // Set before the form opens, as the box is expected to be visible straight away.
    fields().ShowJenisPenjualan = u"Y"_s;
    auto &f = open<TFBrowsePenjualan>();
    EXPECT_TRUE(f.dbJnsPenjualan->isVisibleTo(&f));

    answerDialog([&](QDialog &dialog) {
        auto &list = dynamic_cast<TFlistJualGrosir &>(dialog);
        list.rbSemua->setChecked(true);
        EXPECT_TRUE(list.shownRows().locate(u"NoJual"_s, u"J2"_s));
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    click(u"dbNomer1Btn"_s);
    EXPECT_EQ(f.dbNomer1->text(), u"J2"_s);
    // The picked number would otherwise stay a condition, and J2 would be listed below even if the
    // sales kind did nothing.
    f.dbNomer1->clear();

    f.dtAwal->setValue(QDate(2026, 3, 1));
    f.dtAkhir->setValue(QDate(2026, 3, 31));
    // The key is the item code prefix from NilaiChar, not the caption "Besi". Only J2 has items
    // beginning with B in March; J6 has one too but falls in April.
    EXPECT_TRUE(f.dbJnsPenjualan->setCurrentKey(u"B"_s));
    press(Qt::Key_F3);
    ASSERT_EQ(f.QMaster.recordCount(), 1);
    EXPECT_EQ(f.QMaster.field(u"NoJual"_s).asString(), u"J2"_s);

    // The lines of the invoices listed; with "Filter (Detail)" those of the item filters only.
    f.dbJnsPenjualan->setCurrentIndex(0);
    // The customer leaves only J2, which has three lines. The item code with the detail filter
    // leaves the two of B2, so a B1 row in the workbook would mean the filter was dropped.
    f.dbCustomer1->setText(u"C2"_s);
    f.dbKodeBarang1->setText(u"B2"_s);
    f.dbFilter->setChecked(true);
    press(Qt::Key_F3);
    // The answer has to be waiting before the action is triggered, because the question comes up
    // while the export runs.
    answerYes(); // "Apakah format tanggal excel menggunakan format Indonesia?"
    auto *transfer = f.dbgMaster->view()->findChild<QAction *>(u"actTransferDetail"_s);
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->text(), u"Transfer To Excel (Detail)"_s);
    transfer->trigger();
    ASSERT_EQ(openedFiles().size(), 1) << messageTexts().join(u'|').toStdString();
    const xlsx::SheetData sheet = xlsx::Reader(openedFiles().last()).sheet(0);
    QStringList rows;
    // Starts below the heading row and reads the first and third columns, the invoice number and
    // the item code.
    for (int r = sheet.firstRow + 1; r <= sheet.lastRow(); ++r)
        rows << sheet.cell(r, sheet.firstColumn).value.toString() + u'/'
                    + sheet.cell(r, sheet.firstColumn + 2).value.toString();
    EXPECT_EQ(rows, (QStringList{u"J2/B2"_s, u"J2/B2"_s}));

    // The turnover: the program's own file, then the built-in layout without it.
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(u"Report"_s));
    QFile file(program.filePath(u"Report/LapOmzetSales.rtm"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A layout that differs visibly from the built-in one: it has no title band and prints a fixed
    // text beside each salesman, which shows in the output whose layout was used.
    file.write("report LapOmzetSales\npipeline main\npage paper=a4 margins=10,10,10,10\n"
               "band detail height=5\n  field name=Sales rect=0,0,60,5 source=Sales\n"
               "  text name=Milik rect=60,0,60,5 text=\"BERKAS CABANG\"\n");
    file.close();
    fields().programFolder = program.path();
    // Prints the turnover and returns the title and detail texts in page order. With no job
    // recorded it returns an empty list, so the comparison fails without reading a job that is not
    // there.
    const auto turnover = [&] {
        report::OutputRecorder recorder;
        click(u"btnOmzet"_s);
        QStringList texts;
        if (recorder.jobs().empty())
            return texts;
        for (const report::Page &page : recorder.jobs().back().document.pages) {
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Title))
                texts << band->text(u"Judul"_s);
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                texts << band->text(u"Sales"_s) + u' ' + band->text(u"Milik"_s);
        }
        return texts;
    };
    // Both salesmen appear although the form still names customer C2, whose invoices belong to
    // only one of them.
    EXPECT_EQ(turnover(), (QStringList{u"Dodi BERKAS CABANG"_s, u"Slamet BERKAS CABANG"_s}));
    QFile::remove(program.filePath(u"Report/LapOmzetSales.rtm"_s));
    // With the file removed, the same click falls back to the built-in layout. It prints a title
    // and has no Milik field, hence the trailing blank after each name.
    EXPECT_EQ(turnover(), (QStringList{u"LAPORAN OMZET SALES"_s, u"Dodi "_s, u"Slamet "_s}));
}

} // namespace
