// How long the database's journals and statements take on a large branch:
//   - the journal of a 50-line wholesale invoice rewritten in place
//     (SimpanJurnal_JualGrosir on an invoice that has its journal), beside
//     the invoice's own header update in the same transaction;
//   - the comparative balance sheet (NeracaKomparatif) over the journal
//     lines of a year, beside one plain aggregate of the same balances.
//
//   build/bench/velmora_bench_journal [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--lines N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_journal") is loaded with the whole db/ folder by
// scripts/db-load when it has no journal routines yet, then filled with a
// chart and N journal lines (default 1,000,000) of validated two-line
// journals over the year 2024, unless it already holds them.

#include "BenchFill.h"
#include "BenchOptions.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

void report(const char *what, const bench::Figures &program, const bench::Figures &bare, const char *goal)
{
    const double p = program.median();
    const double b = bare.median();
    std::printf("%-40s %9.2f ms (max %9.2f)   bare %9.2f ms   ratio %6.2f   goal %s\n", what, p, program.max(), b,
                b > 0 ? p / b : 0.0, goal);
    std::fflush(stdout);
}

// A chart of 2024 (main accounts and 400 detail accounts in the classes 1
// to 6), the "AutoJurnal" settings, and `lines` journal lines: two-line
// validated journals spread over the year between detail accounts.
void fill(db::Connection &c, int lines)
{
    std::printf("bench: filling %d journal lines ...\n", lines);
    std::fflush(stdout);
    c.exec(u"INSERT IGNORE INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk, PerkiraanSHUThnLalu,"
           " PerkiraanSHUThnBerjalan) VALUES (1, 3, 3, '321001', '321002')"_s);
    c.exec(u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Neraca, DK, Saldo_awal)"
           " SELECT 2024, CAST(seq AS CHAR), CONCAT('KELAS ', seq), 0, IF(seq IN (2, 3, 4), 'K', 'D'), 0 FROM seq_1_to_6"
           " UNION ALL SELECT 2024, CONCAT(seq, '1'), CONCAT('POKOK ', seq), 1, IF(seq IN (2, 3, 4), 'K', 'D'), 0 FROM seq_1_to_6"
           " UNION ALL SELECT 2024, CONCAT(1 + seq MOD 6, '1', LPAD(seq, 4, '0')), CONCAT('RINCI ', seq), 2,"
           "   IF(1 + seq MOD 6 IN (2, 3, 4), 'K', 'D'), 1000 FROM seq_1_to_400"
           " UNION ALL SELECT 2024, '321001', 'Laba Ditahan', 2, 'K', 0 UNION ALL SELECT 2024, '321002', 'Laba Berjalan', 2, 'K', 0"_s);
    c.exec(u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Status_Val, Jns_jurnal, Tgl_validasi)"
           " SELECT DATE_ADD('2024-01-01', INTERVAL seq MOD 366 DAY), CONCAT('BJ', seq), '1', 'JU',"
           "  DATE_ADD('2024-01-01', INTERVAL seq MOD 366 DAY) FROM seq_1_to_%1"_s.arg(lines / 2));
    // each line's account: detail number n, its class 1 + n MOD 6
    c.exec(u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Jns_jurnal)"
           " SELECT 2024, DATE_ADD('2024-01-01', INTERVAL j MOD 366 DAY), CONCAT('BJ', j), r,"
           "  CONCAT(1 + n MOD 6, '1', LPAD(n, 4, '0')), IF(r = 1, 10 + j MOD 90, 0), IF(r = 2, 10 + j MOD 90, 0), 'JU'"
           " FROM (SELECT seq DIV 2 AS j, 1 + seq MOD 2 AS r, 1 + ((seq DIV 2) * 7 + (seq MOD 2) * 13) MOD 400 AS n"
           "       FROM seq_2_to_%1) x"_s.arg(lines + 1));
}

// The invoice of 50 lines and its journal.
void invoice(db::Connection &c)
{
    c.exec(u"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal';"
           " INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
           " ('AutoJurnal','Kas','110006'), ('AutoJurnal','Hpp','510004'), ('AutoJurnal','PendapatanDiskon','410003'),"
           " ('AutoJurnal','PersediaanBarang','110012'), ('AutoJurnal','PendapatanPenjualan','410009'),"
           " ('AutoJurnal','PendapatanLain','410015'), ('AutoJurnal','MasterCustomer','110018'),"
           " ('AutoJurnal','PPNKeluaran','210019')"_s);
    c.exec(u"DELETE FROM tr_jual_d WHERE NoJual = 'BENCHJ'; DELETE FROM tr_jual_m WHERE NoJual = 'BENCHJ';"
           " INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, NamaCust, Nilai) VALUES ('JT','BENCHJ','2024-06-01','',"
           " 'UMUM', 0);"
           " INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml, Konv, Harga, Disc, HargaAvg)"
           " SELECT 'JT', 'BENCHJ', seq, CONCAT('B', seq), 'GD', 1 + seq MOD 5, 1, 1000 + seq, seq MOD 3, 700 FROM seq_1_to_50;"
           " UPDATE tr_jual_m SET Nilai = (SELECT SUM(Jml * (Harga - Disc)) FROM tr_jual_d WHERE NoJual = 'BENCHJ')"
           "  WHERE NoJual = 'BENCHJ';"
           " CALL SimpanJurnal_JualGrosir('BENCHJ')"_s);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options(app.arguments(),
                                 {.database = u"velmora_bench_journal"_s, .runs = 20, .user = bench::loginUser()});
    const db::ConnectionParams &p = options.params;
    const int lines = options.integer(u"--lines"_s, 1000000);
    const int runs = options.runs;

    bench::loadBranchUnless(p, u"SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :db"
                            " AND ROUTINE_NAME = 'NeracaKomparatif'"_s);
    db::Connection c(p);
    if (bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d WHERE Jns_jurnal = 'JU'"_s) < lines) {
        c.exec(u"DELETE FROM tjurnal_d WHERE Jns_jurnal = 'JU'; DELETE FROM tjurnal_m WHERE Jns_jurnal = 'JU'"_s);
        fill(c, lines);
    }
    std::printf("bench: %lld journal lines\n", bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d"_s));
    invoice(c);

    bench::Figures rewrite, header;
    for (int run = 0; run < runs; ++run) {
        const QString change = u"UPDATE tr_jual_m SET Tambahan = %1 WHERE NoJual = 'BENCHJ'"_s.arg(run % 7);
        header.add(timed(c, u"START TRANSACTION; "_s + change + u"; COMMIT"_s));
        rewrite.add(timed(c, u"START TRANSACTION; "_s + change + u"; CALL SimpanJurnal_JualGrosir('BENCHJ'); COMMIT"_s));
    }
    report("journal rewrite, 50-line invoice", rewrite, header, "<= 20 ms");

    bench::Figures statement, aggregate;
    for (int run = 0; run < runs; ++run) {
        aggregate.add(timed(c, u"SELECT d.Kode_perk, SUM(d.Debet - d.Kredit), SUM(IF(m.Tanggal <= '2024-11-30', d.Debet - d.Kredit, 0))"
                               " FROM tjurnal_m m JOIN tjurnal_d d ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti"
                               " AND d.Tanggal = m.Tgl_validasi WHERE m.Tanggal BETWEEN '2024-01-01' AND '2024-12-31'"
                               " GROUP BY d.Kode_perk"_s));
        statement.add(timed(c, u"CALL NeracaKomparatif(\"2024-12-31\")"_s));
    }
    report("comparative balance sheet", statement, aggregate, "ratio <= 1.5");
    return 0;
}
