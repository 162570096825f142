// The session tables the routines work in, against the real server. A PC's
// connection stays open all day, and an InnoDB temporary table that is only
// emptied keeps every deleted row (purge never visits temporary tables), so
// each call of a long session read through the rows of all the calls before
// it. The small sets of a save are heap tables; the sets of a recount, which
// can be a year of documents, live only as long as their call.

#include "platform/db/Connection.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using db::Connection;
using testsupport::scalar;

namespace {

class SessionWorkTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createBranchDatabase(u"kerja"_s);
        Connection c(params());
        c.exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (2025, '11101', 'Kas'), (2025, '41101', 'Penjualan')"_s);
    }

    static db::ConnectionParams params() { return testsupport::paramsFor(database); }

    static inline QString database;
};

TEST_F(SessionWorkTablesTest, TheSetsOfASaveAreHeapTables)
{
    struct Case {
        const char *call;
        const char *table;
    };
    const Case cases[] = {
        {"CALL mtr_SiapkanIngatan()", "tmp_mitra"},
        {"CALL mtr_HitungPiutang('C1', NULL, NULL, NULL)", "tmp_piutang"},
        {"CALL mtr_HitungHutang('S1', NULL, NULL, NULL)", "tmp_hutang"},
        {"CALL stk_MutasiCabang_Sinkron_Isi('MC-1')", "tmp_stk_mutasicabang"},
        {"CALL stk_Maklon_Sinkron_Isi('JM', 'JM-1')", "tmp_stk_maklon"},
        {"CALL lap_Gerak('2025-01-01', '2025-12-31', '2024-01-01', '2024-12-31')", "tmp_lap_gerak"},
        {"CALL lap_Saldo(2025, 1)", "tmp_lap_saldo"},
        {"CALL stk_PeriksaBarang('B1')", "tmp_stk_periksa"},
    };
    Connection c(params());
    for (const Case &k : cases) {
        c.exec(QString::fromLatin1(k.call));
        const QString created = testsupport::tableDefinition(c, QString::fromLatin1(k.table));
        EXPECT_TRUE(created.contains(u"ENGINE=MEMORY"_s)) << k.call << ": " << created.toStdString();
    }
}

// The recounts drop their work table and create it again, also inside the
// caller's transaction: a temporary table's DDL commits nothing.
TEST_F(SessionWorkTablesTest, TheSetsOfARecountLiveForTheirCallInsideTheCallersTransaction)
{
    Connection c(params());
    c.exec(u"START TRANSACTION;"
           " INSERT INTO tjurnal_m (Jns_jurnal, No_bukti, Tgl_validasi) VALUES ('JU', 'K1', '2025-03-01');"
           " INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Jns_jurnal) VALUES"
           " (2025, '2025-03-01', 'K1', 1, '11101', 100, 0, 'JU'), (2025, '2025-03-01', 'K1', 2, '41101', 0, 90, 'JU')"_s);
    const QStringList breaks{u"Jurnal|JU K1 2025-03-01|Debet / Kredit|100|90"_s};
    EXPECT_EQ(testsupport::consistencyBreaks(c), breaks);
    c.exec(u"CALL stk_PeriksaBarang('B1'); CALL HitungFifoKotor()"_s);
    // a second run numbers its breaks afresh, in a table of its own
    EXPECT_EQ(testsupport::consistencyBreaks(c), breaks);
    EXPECT_EQ(scalar(c, u"SELECT MIN(Urut) FROM tmp_konsistensi"_s), u"1"_s);
    for (const char *table : {"tmp_stk_gerak", "tmp_fifo_kotor"})
        EXPECT_FALSE(testsupport::refusal([&] { c.exec(u"SELECT 1 FROM "_s + QString::fromLatin1(table)); }).isEmpty())
            << table << " outlived its call";
    EXPECT_EQ(scalar(c, u"SELECT @@in_transaction"_s), u"1"_s);
    c.exec(u"ROLLBACK"_s);
    EXPECT_EQ(scalar(c, u"SELECT COUNT(*) FROM tjurnal_m WHERE No_bukti = 'K1'"_s), u"0"_s);
}

} // namespace
