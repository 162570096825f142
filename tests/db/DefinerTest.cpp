// Who the routines, triggers, events and views run as: every one the loader
// creates belongs to the definer account, which holds no server-wide right
// and, in the shared database, only the tables the routines use; a
// database name the routines read from tb_basisdata (which the program's
// account may write) is taken only when it is the one the branch was loaded
// with.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DefinerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        branch = testsupport::createBranchDatabase(u"definer"_s);
        other = testsupport::createBranchDatabase(u"definer2"_s);
    }

    static inline QString branch, other;
};

TEST_F(DefinerTest, EveryObjectTheLoaderCreatesRunsAsTheDefiner)
{
    db::Connection c(testsupport::serverParams());
    for (const QString &database : {branch, testsupport::sharedDatabase()}) {
        SCOPED_TRACE(database.toStdString());
        const QVariantMap d{{u"d"_s, database}};
        const QStringList definers =
            testsupport::scalar(
                c,
                u"SELECT CONCAT_WS(' ', "
                "(SELECT GROUP_CONCAT(DISTINCT DEFINER) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :d), "
                "(SELECT GROUP_CONCAT(DISTINCT DEFINER) FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = :d), "
                "(SELECT GROUP_CONCAT(DISTINCT DEFINER) FROM information_schema.EVENTS WHERE EVENT_SCHEMA = :d), "
                "(SELECT GROUP_CONCAT(DISTINCT DEFINER) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = :d))"_s,
                d)
                .split(u' ', Qt::SkipEmptyParts);
        EXPECT_EQ(QSet<QString>(definers.begin(), definers.end()), QSet<QString>{u"velmora_definer@%"_s});
        EXPECT_NE(testsupport::scalar(c, u"SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :d"_s, d),
                  u"0"_s);
    }
    // Nothing server-wide, nothing in the server's own database, and in the
    // shared database no table beyond those the routines name.
    db::Query grants(c, u"SHOW GRANTS FOR 'velmora_definer'@'%'"_s);
    grants.open();
    for (int r = 0; r < grants.recordCount(); ++r) {
        const QString grant = grants.cell(r, 0).toString();
        SCOPED_TRACE(grant.toStdString());
        if (grant.contains(u" ON *.* "_s)) {
            EXPECT_TRUE(grant.startsWith(u"GRANT USAGE ON *.*"_s));
        }
        EXPECT_FALSE(grant.contains(u"`mysql`"_s));
        EXPECT_FALSE(grant.contains(u"ALL PRIVILEGES"_s));
        if (grant.contains(u'`' + testsupport::sharedDatabase() + u"`.*"_s)) {
            EXPECT_TRUE(grant.startsWith(u"GRANT EXECUTE ON"_s));
        }
    }
}

// The definer owns the engine: whoever could log in as it could rewrite
// BuatNo. An account an older setup unlocked with a password is locked by
// the next load, and the objects it owns go on running.
TEST_F(DefinerTest, NobodyLogsInAsTheDefinerAfterALoad)
{
    const QString password = u"Lama'1"_s;
    {
        db::Connection admin(testsupport::serverParams());
        db::Query unlock(admin, u"ALTER USER 'velmora_definer'@'%' IDENTIFIED BY :p ACCOUNT UNLOCK"_s);
        unlock.bind(u"p"_s, password);
        unlock.exec();
    }
    const QString loaded = testsupport::createScratchDatabase(u"definer3"_s);
    const testsupport::ScriptRun load = testsupport::loadBranch(loaded);
    ASSERT_EQ(load.exitCode, 0) << load.output.toStdString();

    db::ConnectionParams definer = testsupport::paramsFor(loaded);
    definer.user = u"velmora_definer"_s;
    for (const QString &tried : {password, QString()}) {
        definer.password = tried;
        try {
            db::Connection c(definer);
            c.connect();
            ADD_FAILURE() << "logged in as the definer";
        } catch (const db::Error &e) {
            EXPECT_TRUE(e.code() == 4151 || e.code() == 1045) << e.code() << " " << e.message().toStdString();
        }
    }
    db::Connection c(testsupport::paramsFor(loaded));
    EXPECT_NE(testsupport::scalar(c, u"SELECT BuatNo('Tr_JualR','JR','2024-03-01','JR','07000001')"_s), u"X"_s);
}

struct Steering {
    const char *role;
    const char *call;
};

TEST_F(DefinerTest, ADatabaseNameFromTbBasisdataIsTakenOnlyWhenItIsTheLoadedOne)
{
    db::Connection c(testsupport::paramsFor(branch));
    const QString loadedShared = testsupport::scalar(c, u"SELECT NamaDatabase FROM tb_basisdata WHERE Peran = 'shared'"_s);
    ASSERT_EQ(loadedShared, testsupport::sharedDatabase());
    c.exec(u"CALL mtr_Divisi(@ada, @d1, @d2)"_s);

    const Steering cases[] = {
        {"shared", "CALL mtr_Divisi(@ada, @d1, @d2)"},
        {"shared", "CALL TerapkanAntrianStock()"},
        {"konsolidasi", "CALL ProsesNeracaAll('2024-12-31')"},
    };
    for (const Steering &s : cases) {
        SCOPED_TRACE(s.call);
        const QString role = QLatin1String(s.role);
        const QString kept = testsupport::scalar(c, u"SELECT NamaDatabase FROM tb_basisdata WHERE Peran = :p"_s,
                                                 {{u"p"_s, role}});
        // Another branch of the same server, which the definer may reach.
        db::Query steer(c, u"UPDATE tb_basisdata SET NamaDatabase = :n WHERE Peran = :p"_s);
        steer.bind(u"n"_s, other);
        steer.bind(u"p"_s, role);
        steer.exec();
        try {
            c.exec(QLatin1String(s.call));
            ADD_FAILURE() << "the routine used " << other.toStdString();
        } catch (const db::Error &e) {
            EXPECT_EQ(e.message(), u"Database %1 untuk peran %2 di tb_basisdata bukan database yang dipasang untuk "
                                   "cabang ini ..!"_s.arg(other, role));
        }
        db::Query back(c, u"UPDATE tb_basisdata SET NamaDatabase = :n WHERE Peran = :p"_s);
        back.bind(u"n"_s, kept);
        back.bind(u"p"_s, role);
        back.exec();
    }
    c.exec(u"CALL mtr_Divisi(@ada, @d1, @d2)"_s);
}

} // namespace
