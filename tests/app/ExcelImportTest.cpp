/*
 * Writes small workbooks, has the Excel imports read them and checks the table rows, messages and
 * status texts that result. A test fills the tables, builds the workbook and sets up the answer
 * and the chosen file before it calls the import, which asks for them while it runs. Rows with
 * bad, missing or unknown values stand between good ones, to show which are skipped, which are
 * reported and that the others are still stored.
 */
#include "app/ExcelImport.h"
#include "platform/db/Connection.h"
#include "platform/xlsx/Writer.h"

#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <QVariant>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class ExcelImportTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        c = &branchDatabase(u"ximport"_s);
        // A trigger left by a run that was cut short would go on refusing updates of C03, so it is
        // dropped before the tables are emptied.
        c->exec(u"DROP TRIGGER IF EXISTS t_ximport_tolak; DELETE FROM tm_barang; DELETE FROM tm_customer; "
                u"DELETE FROM tr_jual_m"_s);
    }

    void TearDown() override
    {
        // The trigger belongs to the database, not to the session, so it has to be dropped even
        // when the test failed.
        c->exec(u"DROP TRIGGER IF EXISTS t_ximport_tolak"_s);
        FormTest::TearDown();
    }

    // A workbook whose first sheet is filled by `fill`.
    QString workbook(const std::function<void(xlsx::Sheet &)> &fill)
    {
        // The counter gives each workbook a name of its own, so a test can build more than one.
        const QString path = folder.filePath(u"import%1.xlsx"_s.arg(++files));
        xlsx::Workbook book(path);
        fill(book.addSheet(u"Sheet1"_s));
        // Closed before the path is handed out, so that the import opens a finished file.
        book.close();
        return path;
    }

    app::TExcelImport importer()
    {
        // The callback keeps a pointer to the fixture, so the importer must not outlive it. The
        // text is recorded before onStatus is called, and onStatus is looked up at each call, so a
        // test can set it after making the importer.
        return app::TExcelImport(*c, [this](const QString &text) {
            statuses << text;
            if (onStatus)
                onStatus(text);
        }, u"Budi"_s);
    }

    QString value(const QString &sql) { return testsupport::scalar(*c, sql); }

    db::Connection *c = nullptr;
    QTemporaryDir folder;
    int files = 0;
    QStringList statuses;
    std::function<void(const QString &)> onStatus;
};

TEST_F(ExcelImportTest, PricesFollowTheCellRulesAndTouchOnlyTheNamedItems)
{
    // A cell that is no amount refuses its row alone, reported with its row
    // and column at the end; the rows after it are read and stored.
    struct Case {
        const char *code;
        QVariant cell; // written into column D; null leaves it empty
        // 9 is the value inserted below, so a stored 9 means that the row was left alone.
        const char *stored;
        const char *problem; // the summary's line for the row; null when stored
    };
    // The order fixes the row numbers in the messages: the title is row 1 of the sheet, B01 is row
    // 2 and B11, the fourth case, is row 5. An empty cell stores 0, and 12.345678 is kept to four
    // decimals as 12.3457.
    const Case cases[] = {
        {"B01", 1500.5, "1500.5", nullptr},
        {"B02", u"1500,5"_s, "1500.5", nullptr},
        {"B03", u" 2000 "_s, "2000", nullptr},
        {"B11", 1e15, "9", "Baris 5, kolom D (B11): 1e+15: Nilai melebihi batas perhitungan (\u00b1 922.337.203.685.477) ..!"},
        {"B04", u"1.500,5"_s, "9", "Baris 6, kolom D (B04): \"1.500,5\" bukan angka"}, // thousands in a text
        {"B05", u"1.500"_s, "9", "Baris 7, kolom D (B05): \"1.500\" bukan angka"},
        {"B06", u"1500.5"_s, "9", "Baris 8, kolom D (B06): \"1500.5\" bukan angka"}, // not the user's decimal sign
        {"B07", u"murah"_s, "9", "Baris 9, kolom D (B07): \"murah\" bukan angka"},
        {"B08", QVariant(), "0", nullptr},
        {"B09", 12.345678, "12.3457", nullptr},
    };
    // LAIN is not in the workbook; its sevens show that the import leaves other items alone.
    c->exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, HargaMinim, HargaMinim5) VALUES "
            "('B01','a',9,9),('B02','a',9,9),('B03','a',9,9),('B04','a',9,9),('B05','a',9,9),('B06','a',9,9),"
            "('B07','a',9,9),('B08','a',9,9),('B09','a',9,9),('B10','a',9,9),('B11','a',9,9),('LAIN','a',7,7)"_s);
    const QString path = workbook([&](xlsx::Sheet &s) {
        s.writeText(0, 0, u"KodeBrg"_s);
        s.writeText(0, 3, u"MinimDefault"_s);
        int row = 1;
        for (const Case &k : cases) {
            s.writeText(row, 0, QString::fromLatin1(k.code));
            s.write(row, 3, k.cell);
            for (int col = 4; col <= 8; ++col)
                s.writeNumber(row, col, col * 100);
            ++row;
        }
        s.writeText(row, 0, u"B10"_s);          // a truth value is no amount: rejected
        s.writeBoolean(row, 3, true);
        s.writeText(++row, 0, u"TIDAKADA"_s);   // no such item: written, nothing changes
        s.writeText(++row, 5, u"tanpa kode"_s); // no code: skipped
    });
    chooseOpenFile(path);
    importer().ImportHargaLockBarang();

    QStringList problems;
    for (const Case &k : cases) {
        const QString code = QString::fromLatin1(k.code);
        EXPECT_EQ(value(u"SELECT HargaMinim FROM tm_barang WHERE KodeBrg='%1'"_s.arg(code)), QString::fromLatin1(k.stored))
            << k.code;
        // The INSERT sets no HargaMinim1, so a refused row shows 0 there beside its old 9. A
        // stored row shows the values of columns E and I.
        EXPECT_EQ(value(u"SELECT CONCAT_WS('/', ROUND(HargaMinim1), ROUND(HargaMinim5)) FROM tm_barang WHERE KodeBrg='%1'"_s.arg(code)),
                  k.problem ? u"0/9"_s : u"400/800"_s) << k.code;
        if (k.problem)
            problems << QString::fromUtf8(k.problem);
    }
    problems << u"Baris 12, kolom D (B10): \"TRUE\" bukan angka"_s;
    EXPECT_EQ(value(u"SELECT CONCAT_WS('/', ROUND(HargaMinim), ROUND(HargaMinim5)) FROM tm_barang WHERE KodeBrg='B10'"_s), u"9/9"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('/', ROUND(HargaMinim), ROUND(HargaMinim5)) FROM tm_barang WHERE KodeBrg='LAIN'"_s), u"7/7"_s);
    // Processed are B01, B02, B03, B08, B09 and the unknown TIDAKADA; the errors are the five
    // refused cases and B10. The row without a code is in neither number.
    EXPECT_EQ(messageTexts(), QStringList{u"Import selesai! Processed: 6, Errors: 6 Barang Error: B11B04B05B06B07B10\n"_s
                                          + problems.join(u'\n')});
    ASSERT_FALSE(statuses.isEmpty());
    // The total of 14 is the title, ten cases, B10, TIDAKADA and the row without a code.
    EXPECT_EQ(statuses.first(), u" :: Proses Import.... (0/14) ::"_s);
    EXPECT_EQ(statuses.at(1), u" :: Proses Import.... (2/14) ::"_s); // the title row is not read
    EXPECT_EQ(statuses.last(), u" :: Budi ::"_s);
}

TEST_F(ExcelImportTest, TargetTakesDateCellsAndUserDatesAndSkipsRowsWithoutADate)
{
    c->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, Target3, KeteranganTarget) VALUES "
            "('JL','J01',NULL,NULL),('JL','J02',NULL,NULL),('JL','J03','2025-01-01','lama'),"
            "('JL','J04','2025-01-01','lama'),('JL','J05','2025-01-01','lama')"_s);
    const QString path = workbook([](xlsx::Sheet &s) {
        s.writeText(0, 0, u"NoJual"_s);
        s.writeText(0, 1, u"TargetSPV"_s);
        s.writeText(0, 2, u"KeteranganSPV"_s);
        s.writeText(1, 0, u"J01"_s);
        s.writeDate(1, 1, QDate(2026, 3, 15));
        s.writeText(1, 2, u" tagih "_s);
        s.writeText(2, 0, u"J02"_s);
        // Read as day before month, so it is stored as 5 April, without the time.
        s.writeText(2, 1, u"05/04/2026 10:30"_s);
        s.writeText(3, 0, u"J03"_s);                  // no date: skipped, not counted
        s.writeText(3, 2, u"baru"_s);
        s.writeText(4, 0, u"J04"_s);
        s.writeText(4, 1, u"2026-04-05"_s);           // not the user's order: skipped
        s.writeText(5, 0, u"J09"_s);                  // no such invoice: written
        // A plain number also passes as a date: this row is the third of the three processed.
        s.writeNumber(5, 1, 46000);
    });
    answerYes();
    chooseOpenFile(path);
    importer().ImportTargetSPV();

    EXPECT_EQ(messageTexts(), (QStringList{
        u"Format file excel harus: kolom A (NoJual), kolom B (TargetSPV), kolom C (KeteranganSPV)\nLanjutkan?"_s,
        u"Import selesai! Processed: 3, Errors: 0 NoJual Error: "_s}));
    // J02 had NULL as its remark and now has an empty text, not the "-" that would stand for NULL:
    // its empty column C was written as well. The blanks around J01's remark are gone.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(NoJual, ':', IFNULL(Target3, '-'), ':', IFNULL(KeteranganTarget, '-') "
                    "ORDER BY NoJual SEPARATOR ' ') FROM tr_jual_m"_s),
              u"J01:2026-03-15:tagih J02:2026-04-05: J03:2025-01-01:lama J04:2025-01-01:lama J05:2025-01-01:lama"_s);
}

TEST_F(ExcelImportTest, CustomersGoInBatchesOfFiveAndAFailedRowIsReportedAlone)
{
    QStringList values;
    for (int i = 1; i <= 12; ++i)
        values << u"('C%1', 'lama', 'Senin', 'Senin', 'Senin')"_s.arg(i, 2, 10, QChar(u'0'));
    c->exec(u"INSERT INTO tm_customer (KodeCust, SistemPembayaran, Hari, Hari1, Hari2) VALUES "_s + values.join(u','));
    // The server refuses one customer's update, as a constraint would.
    c->exec(u"CREATE TRIGGER t_ximport_tolak BEFORE UPDATE ON tm_customer FOR EACH ROW "
            "IF NEW.KodeCust = 'C03' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ditolak'; END IF"_s);
    const QString path = workbook([](xlsx::Sheet &s) {
        s.writeText(0, 0, u"KodeCustomer"_s);        // the title row is written too
        s.writeText(0, 1, u"SistemPembayaran"_s);
        for (int i = 1; i <= 11; ++i) {
            s.writeText(i, 0, u"C%1"_s.arg(i, 2, 10, QChar(u'0')));
            s.writeText(i, 1, u"Tempo"_s);
            if (i != 4)
                s.writeText(i, 2, u"Rabu"_s);       // C04 keeps its visit days
        }
        s.writeText(12, 0, u"C12"_s);                 // a visit day without a payment system: skipped
        s.writeText(12, 2, u"Jumat"_s);
    });

    // What another session sees while the import reads row 7: the first
    // batch (title, C01 to C04) is committed, C05's batch is still open.
    db::Connection other(testsupport::paramsFor(c->params().database));
    QString seenAtRow7;
    onStatus = [&](const QString &text) {
        if (text.startsWith(u" :: Proses Import.... (7/"_s))
            seenAtRow7 = testsupport::scalar(other, u"SELECT GROUP_CONCAT(KodeCust ORDER BY KodeCust) FROM tm_customer "
                                                    "WHERE SistemPembayaran = 'Tempo'"_s);
    };
    answerYes();
    chooseOpenFile(path);
    importer().ImportRKS();

    // C03 is missing because the trigger refused it, while the others of its batch were stored.
    // C05, in row 6, is already read but not yet visible to the other session.
    EXPECT_EQ(seenAtRow7, u"C01,C02,C04"_s);
    // The first message is the question, so the summary has index 1. The twelve are the title and
    // C01 to C11; unlike in the price import, the refused C03 is counted among them.
    EXPECT_EQ(messageTexts().value(1), u"Import selesai! Processed: 12, Errors: 1 Customer Error: C03,"_s);
    // This import writes the day to Hari and Hari1 only, so Hari2 keeps its old value throughout.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(KodeCust, ':', SistemPembayaran, ':', Hari, ':', Hari1, ':', Hari2 "
                    "ORDER BY KodeCust SEPARATOR ' ') FROM tm_customer WHERE KodeCust IN ('C01','C03','C04','C11','C12')"_s),
              u"C01:Tempo:Rabu:Rabu:Senin C03:lama:Senin:Senin:Senin C04:Tempo:Senin:Senin:Senin "
              "C11:Tempo:Rabu:Rabu:Senin C12:lama:Senin:Senin:Senin"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_customer WHERE SistemPembayaran = 'Tempo'"_s), u"10"_s);
}

TEST_F(ExcelImportTest, DivisionCustomersTakeTheirOwnVisitDay)
{
    c->exec(u"INSERT INTO tm_customer (KodeCust, SistemPembayaran, Hari, Hari1, Hari2) VALUES "
            "('C01', 'lama', 'Senin', 'Senin', 'Senin')"_s);
    const QString path = workbook([](xlsx::Sheet &s) {
        // The first row already holds a customer, as the title row is treated like the others.
        s.writeText(0, 0, u"C01"_s);
        s.writeText(0, 1, u"Kredit"_s);
        s.writeText(0, 2, u"Selasa"_s);
        s.writeText(0, 3, u"Kamis"_s);
    });
    answerYes();
    chooseOpenFile(path);
    importer().ImportRKS4();

    EXPECT_EQ(messageTexts().value(0),
              u"Format file excel harus 4 kolom: kolom A (KodeCustomer), kolom B (SistemPembayaran), "
              "Kolom C (Hari RKS PT Utama), Kolom D (Hari RKS Divisi)\nLanjutkan?"_s);
    // Column C goes to both Hari and Hari1, column D to Hari2.
    EXPECT_EQ(value(u"SELECT CONCAT_WS(':', SistemPembayaran, Hari, Hari1, Hari2) FROM tm_customer"_s),
              u"Kredit:Selasa:Selasa:Kamis"_s);
}

TEST_F(ExcelImportTest, ImportsTellWhileTheyRunAndACancelledQuestionReadsNothing)
{
    QList<bool> edges;
    app::TExcelImport cancelled = importer();
    cancelled.running = [&](bool running) { edges << running; };
    answerNo();
    cancelled.ImportTargetSPV();
    // The hook is not called at all after a No, not even with false.
    EXPECT_TRUE(edges.isEmpty());
    EXPECT_TRUE(statuses.isEmpty());

    const QString path = workbook([](xlsx::Sheet &s) { s.writeText(0, 0, u"J01"_s); });
    app::TExcelImport target = importer();
    bool runningMeanwhile = false;
    target.running = [&](bool running) { edges << running; };
    // isRunning is asked at each status text, where the test gets control during the import. One
    // true answer is kept, whatever the later ones are.
    onStatus = [&](const QString &) { runningMeanwhile = runningMeanwhile || app::TExcelImport::isRunning(); };
    answerYes();
    chooseOpenFile(path);
    target.ImportTargetSPV();
    EXPECT_EQ(edges, (QList<bool>{true, false}));
    EXPECT_TRUE(runningMeanwhile);
    EXPECT_FALSE(app::TExcelImport::isRunning());
}

} // namespace
