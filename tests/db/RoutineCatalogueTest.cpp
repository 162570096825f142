// The routines the stock, ledger and statement forms call by name: after the
// loader has run, each exists in the database its callers reach, with the
// number of arguments they pass, so that a routine lost from db/ fails here
// and not in a user's hands. The journal view takes the updates that
// validation and posting send through it.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The suite shares one branch database. The catalogue test only reads information_schema, while
// the journal test inserts rows and leaves them there, so a new test here has to use account codes
// and voucher numbers of its own.
class RoutineCatalogueTest : public ::testing::Test {
protected:
    // Runs once, before the first test. The name is kept in a static member because gtest builds a
    // new fixture object for each TEST_F.
    static void SetUpTestSuite() { branch = testsupport::createBranchDatabase(u"catalogue"_s); }

    static inline QString branch;
};

TEST_F(RoutineCatalogueTest, EveryRoutineTheFormsCallExistsWithTheArgumentsTheyPass)
{
    // The flag for the shared database comes last and defaults to false, so only a routine looked
    // up there has to spell it out, as GenerateNo does.
    struct Routine {
        const char *name;
        const char *type;
        int arguments;
        bool shared = false;
    };
    const Routine routines[] = {
        {"BuatNo", "FUNCTION", 5},
        {"CekTglPosting", "PROCEDURE", 1},
        {"StockBefore", "PROCEDURE", 2},
        {"StockAfter", "PROCEDURE", 2},
        {"HitungPosisiStock", "PROCEDURE", 2},
        {"SimpanJurnal_Koreksi", "PROCEDURE", 3},
        {"DeleteJurnal_Koreksi", "PROCEDURE", 1},
        {"SimpanJurnal_MutasiGD", "PROCEDURE", 1},
        {"DeleteJurnal_MutasiGD", "PROCEDURE", 2},
        {"SimpanJurnal_JualGrosir", "PROCEDURE", 1},
        {"HitungSOByBarang", "FUNCTION", 2},
        {"tr_kartuStock", "PROCEDURE", 3},
        {"tr_kartuStockGD", "PROCEDURE", 4},
        {"CalculateStockBufferZSL", "PROCEDURE", 1},
        {"gennobuktijurnal", "FUNCTION", 1},
        {"gennobuktijurnaldivisi", "FUNCTION", 1},
        {"FormatAkuntansi", "FUNCTION", 1},
        {"NeracaKomparatif", "PROCEDURE", 1},
        {"lapbebankomperatif", "PROCEDURE", 1},
        {"GenerateNo", "FUNCTION", 1, true},
    };
    db::Connection c(testsupport::serverParams());
    for (const Routine &r : routines) {
        // A failed EXPECT does not end the loop, so one run reports all the routines that are
        // missing or changed; the trace adds the name to each report.
        SCOPED_TRACE(r.name);
        const QString schema = r.shared ? testsupport::sharedDatabase() : branch;
        const QVariantMap where{{u"d"_s, schema}, {u"n"_s, QString::fromLatin1(r.name)}};
        // The type is compared as well as the name, because a function is used inside an
        // expression and a procedure through CALL: one replaced by the other would break its
        // callers though the name still exists.
        EXPECT_EQ(testsupport::scalar(
                      c, u"SELECT ROUTINE_TYPE FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :d AND ROUTINE_NAME = :n"_s,
                      where),
                  QString::fromLatin1(r.type));
        // The server lists a function's return value as a parameter at position 0. Without the
        // ORDINAL_POSITION condition BuatNo would count 6 instead of 5, while procedures would
        // still match.
        EXPECT_EQ(testsupport::scalar(c,
                                      u"SELECT COUNT(*) FROM information_schema.PARAMETERS WHERE SPECIFIC_SCHEMA = :d "
                                      "AND SPECIFIC_NAME = :n AND ORDINAL_POSITION > 0"_s,
                                      where),
                  QString::number(r.arguments));
    }

    // The consolidation's routines: one per group, at a date and over a
    // period.
    const QVariantMap d{{u"d"_s, branch}};
    // Counts the offenders, so 0 is the good result: ProsesNeracaAll must take 1 argument and
    // ProsesNeracaAllPeriode 2. A new group's routine is covered by its name, without an entry in
    // the table above.
    EXPECT_EQ(testsupport::scalar(c,
                                  u"SELECT COUNT(*) FROM information_schema.ROUTINES r WHERE ROUTINE_SCHEMA = :d "
                                  "AND ROUTINE_NAME LIKE 'ProsesNeraca%' AND ROUTINE_TYPE = 'PROCEDURE' "
                                  "AND (SELECT COUNT(*) FROM information_schema.PARAMETERS p WHERE p.SPECIFIC_SCHEMA = "
                                  "r.ROUTINE_SCHEMA AND p.SPECIFIC_NAME = r.SPECIFIC_NAME AND p.ORDINAL_POSITION > 0) "
                                  "<> IF(ROUTINE_NAME LIKE '%Periode%', 2, 1)"_s,
                                  d),
              u"0"_s);
    // The count of offenders is also 0 when no such routine exists at all, so this asks for at
    // least one period routine.
    EXPECT_NE(testsupport::scalar(c,
                                  u"SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :d "
                                  "AND ROUTINE_NAME LIKE 'ProsesNeraca%Periode'"_s,
                                  d),
              u"0"_s);
}

TEST_F(RoutineCatalogueTest, TheJournalViewTakesTheDateValidationAndPostingOfAJournal)
{
    db::Connection c(testsupport::serverParams());
    // The statements below name their tables without a schema, so the branch has to be selected
    // first.
    c.exec(u"USE `"_s + branch + u"`"_s);
    c.exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Neraca, DK) VALUES (2026, '11190', 'Kas Uji', 2, 'D')"_s);
    // A journal waiting for validation: its date is empty until then.
    c.exec(u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Status_Val, Pst, Jns_jurnal, Tgl_validasi) "
           "VALUES ('0000-00-00', 'JU-UJI-1', 'uji', '0', 0, 'JU', '2026-03-05')"_s);
    c.exec(u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Jns_jurnal) "
           "VALUES (2026, '2026-03-05', 'JU-UJI-1', 1, '11190', 1000, 0, 'JU')"_s);
    // One column for each statement, in the order date, validation, posting, so each update has to
    // pass through the view by itself. A refused one throws out of exec and fails the test.
    for (const QString &set : {u"Tanggal = '2026-03-05'"_s, u"Status_Val = '1'"_s, u"Pst = 1"_s})
        c.exec(u"UPDATE tjurnal SET "_s + set + u" WHERE Jns_jurnal = 'JU' AND No_bukti = 'JU-UJI-1'"_s);
    // CONCAT_WS leaves out NULL values, so a column that came back NULL would shorten the text and
    // fail the comparison. The amount comes from the detail row inserted above.
    EXPECT_EQ(testsupport::scalar(c, u"SELECT CONCAT_WS('|', Tanggal, Status_Val, Pst, Debet) FROM tjurnal "
                                     "WHERE No_bukti = 'JU-UJI-1'"_s),
              u"2026-03-05|1|1|1000.0000"_s);
}

} // namespace
