/*
 * Runs SQL batches against a real server and checks which of them are stopped, with what message,
 * and what is left in the tables afterwards. Each test creates a branch database of its own and
 * works on one connection to it, so no rows pass from one test to another. A stopped batch reaches
 * the test as a db::Error, and the test has to roll back before it counts rows.
 */
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// ShowError stops a script when its condition holds; a NULL condition (an
// aggregate over no rows) is not true and lets the script go on. The shared
// database has the same routine.
TEST(ShowErrorTest, ATrueConditionStopsTheBatchAndNothingIsWritten)
{
    const QString database = testsupport::createBranchDatabase(u"showerror"_s);
    db::Connection c(testsupport::paramsFor(database));
    // Belongs to this connection and serves all the cases. The count of 0 after a rollback needs a
    // transactional table engine.
    c.exec(u"CREATE TEMPORARY TABLE tmp_jejak (n INT)"_s);
    struct Case {
        const char *condition;
        bool stops;
    };
    // SUM over no rows is NULL. NULL > 0 is NULL again and lets the batch go on, but NULL IS NULL
    // is 1 and stops it.
    const Case cases[] = {
        {"1", true},
        {"2 > 1", true},
        {"-1", true},
        {"0", false},
        {"NULL", false},
        // the paid amount of an invoice without payments
        {"(SELECT SUM(Nilai) FROM tr_scrbayarjual WHERE NoJual = 'TIDAKADA') > 0", false},
        {"(SELECT SUM(Nilai) FROM tr_scrbayarjual WHERE NoJual = 'TIDAKADA') IS NULL", true},
    };
    for (const QString &routine : {u"ShowError"_s, u"`%1`.ShowError"_s.arg(testsupport::sharedDatabase())}) {
        for (const Case &k : cases) {
            SCOPED_TRACE(routine.toStdString() + " " + k.condition);
            // Stands before begin() on purpose: inside the transaction, the rollback of a stopped
            // case would bring back the two rows of the case before it.
            c.exec(u"DELETE FROM tmp_jejak"_s);
            c.begin();
            QString message;
            try {
                c.exec(u"INSERT INTO tmp_jejak VALUES (1); CALL %1('Nota Sudah Dibayar, Tidak Dapat Dihapus ..!', %2); "
                       "INSERT INTO tmp_jejak VALUES (2)"_s.arg(routine, QString::fromLatin1(k.condition)));
                c.commit();
            } catch (const db::Error &e) {
                message = e.message();
                // The error ends the batch but not the transaction, so row 1 is there until this
                // rollback.
                c.rollback();
            }
            if (k.stops) {
                EXPECT_EQ(message, u"Nota Sudah Dibayar, Tidak Dapat Dihapus ..!"_s);
                EXPECT_EQ(testsupport::scalar(c, u"SELECT COUNT(*) FROM tmp_jejak"_s), u"0"_s);
            } else {
                EXPECT_EQ(message, QString());
                EXPECT_EQ(testsupport::scalar(c, u"SELECT COUNT(*) FROM tmp_jejak"_s), u"2"_s);
            }
        }
    }
}

// A date in a closed period stops a document's batch with the database's
// message, and nothing of the batch stays.
TEST(ShowErrorTest, AClosedPeriodStopsTheBatchLikeAnError)
{
    const QString database = testsupport::createBranchDatabase(u"periode"_s);
    db::Connection c(testsupport::paramsFor(database));
    c.exec(u"INSERT INTO tm_posting (TglPosting, Keterangan, Aktif) VALUES ('2024-01-31', 'Januari', 'Ya')"_s);
    c.exec(u"INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C1', 'TOKO MAJU')"_s);
    // The date is checked after the insert, so a refused batch has already written its row; only
    // the COMMIT at the end is not reached.
    const QString batch =
        u"START TRANSACTION; CALL PiutangBefore('Pembayaran', 'TP1');"
        "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('TP1', '%1', 'C1');"
        "CALL CekTglPosting('%1'); CALL PiutangAfter('Pembayaran', 'TP1'); COMMIT"_s;
    try {
        // The posting date itself counts as closed: 31 January is refused and 1 February, below,
        // is accepted.
        c.exec(batch.arg(u"2024-01-31"_s));
        ADD_FAILURE() << "a date in a closed period was accepted";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), u"Tanggal 31-01-2024 berada dalam periode yang sudah diposting (s/d 31-01-2024). "
                               "Transaksi tidak dapat disimpan atau dihapus."_s);
    }
    // Without this the count below, on the same connection, would still see the uncommitted row.
    c.rollback();
    EXPECT_EQ(testsupport::scalar(c, u"SELECT COUNT(*) FROM tr_bayarjual_m WHERE NoBayarJ = 'TP1'"_s), u"0"_s);
    c.exec(batch.arg(u"2024-02-01"_s));
    EXPECT_EQ(testsupport::scalar(c, u"SELECT COUNT(*) FROM tr_bayarjual_m WHERE NoBayarJ = 'TP1'"_s), u"1"_s);
}

// The two text helpers the lookups and the moving batch call.
TEST(SmallHelperTest, ProperCaseAndQuotedNumbers)
{
    const QString database = testsupport::createBranchDatabase(u"helpers"_s);
    db::Connection c(testsupport::paramsFor(database));
    const struct {
        const char *expression;
        const char *result;
    } cases[] = {
        {"ProperCase('budi SANTOSO')", "Budi santoso"},
        {"ProperCase('')", ""},
        {"ProperCase('1a B')", "1a b"},
        {"sQuot('JT2400001')", "'JT2400001'"},
        {"sQuot('A''B\\\\')", "'A\\'B\\\\'"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(testsupport::scalar(c, u"SELECT %1"_s.arg(QString::fromLatin1(k.expression))), QString::fromLatin1(k.result))
            << k.expression;
}

} // namespace
