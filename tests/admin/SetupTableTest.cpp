// The rows forms register in the settings table: IsiSetup inserts or
// overwrites (never the date), callsetup reads them back, and the layout
// rows of group "Template" name a file under the program's folder.

#include "app/SetupTable.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <exception>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

class SetupTableTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        db = &branchDatabase(u"asetup"_s);
        db->exec(u"DELETE FROM tm_setupall WHERE setupall_id >= 9000 OR Groups IN ('Uji', 'Template')"_s);
    }

    QString row(int id)
    {
        return testsupport::scalar(*db,
                                   u"SELECT CONCAT_WS('|', Groups, SubGroups, IFNULL(CAST(NilaiNum AS DOUBLE), 'null'),"
                                   " IFNULL(NilaiTgl, 'null'), IFNULL(NilaiChar, 'null'), IFNULL(KetNilai, 'null'),"
                                   " IFNULL(Visible, 'null')) FROM tm_setupall WHERE setupall_id = :id"_s,
                                   {{u"id"_s, id}});
    }

    db::Connection *db = nullptr;
};

TEST_F(SetupTableTest, IsiSetupInsertsWhatIsMissingAndOverwritesAllButTheDate)
{
    struct Case {
        const char *name;
        QString stored;   // the row before, if any
        QString expected; // after IsiSetup(9001, "Uji", "Satu", 12.5, "Teks", "Ket", "Y")
    };
    const Case cases[] = {
        {"missing", {}, u"Uji|Satu|12.5|null|Teks|Ket|Y"_s},
        {"stored", u"(9001, 'Lain', 'Dua', 3, '2024-02-03', 'Lama', 'Keterangan lama', 'N')"_s,
         u"Uji|Satu|12.5|2024-02-03|Teks|Ket|Y"_s},
    };
    const app::SetupTable setup(*db);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(u"DELETE FROM tm_setupall WHERE setupall_id = 9001"_s);
        if (!c.stored.isEmpty())
            db->exec(u"INSERT INTO tm_setupall (setupall_id, Groups, SubGroups, NilaiNum, NilaiTgl, NilaiChar, KetNilai,"
                     " Visible) VALUES "_s + c.stored);
        setup.IsiSetup(9001, u"Uji"_s, u"Satu"_s, *db::Currency::parse(u"12.5"_s), u"Teks"_s, u"Ket"_s, u"Y"_s);
        EXPECT_EQ(row(9001), c.expected);
    }
}

TEST_F(SetupTableTest, IsiSetupWithoutAnIdUpsertsByGroupAndSubgroup)
{
    const app::SetupTable setup(*db);
    const auto rows = [&] {
        return testsupport::scalar(*db, u"SELECT GROUP_CONCAT(CONCAT_WS('|', SubGroups, CAST(NilaiNum AS DOUBLE),"
                                        " NilaiChar, KetNilai, Visible) ORDER BY setupall_id) FROM tm_setupall"
                                        " WHERE Groups = 'Uji'"_s);
    };
    // Twice: one row, overwritten; a row of another subgroup is left alone.
    db->exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar) VALUES ('Uji', 'Lain', 1, 'x')"_s);
    setup.IsiSetup(u"Uji"_s, u"Satu"_s, {}, u"Report"_s, u"A.rtm"_s, u"Y"_s);
    setup.IsiSetup(u"Uji"_s, u"Satu"_s, *db::Currency::parse(u"2"_s), u"Report"_s, u"B.rtm"_s, u"N"_s);
    EXPECT_EQ(rows(), u"Lain|1|x,Satu|2|Report|B.rtm|N"_s);
}

TEST_F(SetupTableTest, CallsetupReadsTheFirstRowIgnoringCaseAndNothingWhenMissing)
{
    db->exec(u"INSERT INTO tm_setupall (setupall_id, Groups, SubGroups, NilaiNum, NilaiChar, KetNilai) VALUES"
             " (9011, 'Uji', 'Layout', 2.6, 'Report', 'A.rtm'), (9012, 'Uji', 'Layout', 7, 'Lain', 'B.rtm'),"
             " (9013, 'Uji', 'Kosong', NULL, NULL, NULL)"_s);
    struct Case {
        QString group, subgroup;
        int number;
        QString text, remark;
    };
    const Case cases[] = {
        {u"uji"_s, u"LAYOUT"_s, 3, u"Report"_s, u"A.rtm"_s},
        {u"Uji"_s, u"Kosong"_s, 0, {}, {}},
        {u"Uji"_s, u"TidakAda"_s, 0, {}, {}},
    };
    const app::SetupTable setup(*db);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.subgroup.toStdString());
        const app::SetupTable::Setting s = setup.callsetup(c.group, c.subgroup);
        EXPECT_EQ(s.number, c.number);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.remark, c.remark);
    }
}

// Two PCs registering the same new row at once: the second waits for the
// first and then overwrites it, instead of failing on the duplicate id that
// a look-up followed by an insert would run into.
TEST_F(SetupTableTest, IsiSetupOfTheSameNewRowFromTwoSessionsAtOnce)
{
    const db::ConnectionParams params = testsupport::paramsFor(db->params().database);
    db::Connection first(params);
    db::Transaction tx(first);
    app::SetupTable(first).IsiSetup(9021, u"Uji"_s, u"Pertama"_s, {}, u"A"_s, {}, u"Y"_s);

    std::exception_ptr failure;
    std::atomic<std::uint64_t> secondSession{0};
    std::atomic<bool> finished{false};
    std::thread second([&] {
        try {
            db::Connection c(params);
            if (!c.isConnected())
                c.connect();
            secondSession = c.threadId();
            app::SetupTable(c).IsiSetup(9021, u"Uji"_s, u"Kedua"_s, {}, u"B"_s, {}, u"Y"_s);
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    });
    // Commit only once the second session waits for the first one's row.
    const auto waiting = [&] {
        return testsupport::scalar(*db, u"SELECT COUNT(*) FROM information_schema.INNODB_TRX"
                                        " WHERE trx_state = 'LOCK WAIT' AND trx_mysql_thread_id = :id"_s,
                                   {{u"id"_s, qulonglong(secondSession.load())}})
               != u"0"_s;
    };
    // The server refreshes what INNODB_TRX shows only when it was not read
    // for 0.1 s: asked without a pause it never shows the wait.
    while (!finished && (secondSession == 0 || !waiting()))
        QThread::msleep(150);
    tx.commit();
    second.join();

    EXPECT_FALSE(failure);
    EXPECT_EQ(row(9021), u"Uji|Kedua|0|null|B||Y"_s);
}

TEST_F(SetupTableTest, TemplateRowsNameALayoutFileThatIsUsedOnlyWhenItExists)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    ASSERT_TRUE(QDir(program.path()).mkpath(u"Report"_s));
    QFile file(program.path() + u"/Report/Ada.rtm"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const app::SetupTable setup(*db);
    setup.registerTemplate(9031, u"LapAda"_s, u"Ada.rtm"_s);
    setup.registerTemplate(9032, u"LapHilang"_s, u"Hilang.rtm"_s);
    EXPECT_EQ(row(9031), u"Template|LapAda|0|null|Report|Ada.rtm|Y"_s);

    // The file used, and where a designer saves the layout.
    struct Case {
        QString report, expected, path;
    };
    const Case cases[] = {
        {u"LapAda"_s, program.path() + u"/Report/Ada.rtm"_s, program.path() + u"/Report/Ada.rtm"_s},
        {u"LapHilang"_s, {}, program.path() + u"/Report/Hilang.rtm"_s},
        {u"LapTanpaBaris"_s, {}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(setup.templateFile(program.path(), c.report), c.expected) << c.report.toStdString();
        EXPECT_EQ(setup.templatePath(program.path(), c.report), c.path) << c.report.toStdString();
    }
}

} // namespace
