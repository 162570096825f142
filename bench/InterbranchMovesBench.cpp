// The reconciliation of a purchase made from an older branch transfer and
// the moving of documents to a second database, on a branch with 100,000
// items and 2,000,000 stock-ledger rows:
// - a 50-line purchase rebuilt from its transfer (delete, 50 ReconcileMutasi,
//   the posting check and the journal in one transaction) beside the same
//   statements sent through a bare client, in alternating order;
// - 1,000 purchases moved to the second database through the batch's save
//   (each its flag read, the routine called, the flag written, in a
//   transaction of its own) beside CL_BELI_INSERT called bare for each.
// The first (cold) run of each is shown apart; the ratio is the median of
// the warm runs' ratios.
//
//   build-release/bench/velmora_bench_interbranch_moves [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The branch (default
// "velmora_bench_moves") and its second database ("<name>_pindah") are
// loaded and filled when missing, and kept.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "interbranch/PindahTransaksiStore.h"
#include "interbranch/RekonsiliasiStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kItems = 100000;
constexpr qint64 kLedger = 2000000;
constexpr int kDocuments = 1000;

// The 50-line purchase BRC0000001 made from transfer "bench-rc", whose
// received lines differ; the 1,000 purchases BMV0000001... of two lines.
void fill(db::Connection &c, const QString &second)
{
    bench::fillItemsAndLedger(c, kItems, kLedger);
    c.exec(u"INSERT IGNORE INTO tm_supplier (KodeSupp, NamaSupp, Aktif) VALUES ('BSUPP', 'Cabang Bench', 'Y');"
           u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
           u" (2025, '113001', 'Persediaan', 'True', 1, 'D', ''), (2025, '211000', 'Hutang', 'False', 2, 'K', '');"
           u"DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'PindahTransaksi');"
           u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'PersediaanBarang', '113001'),"
           u" ('AutoJurnal', 'MasterSupplier', '211000'), ('PindahTransaksi', 'Database', %1)"_s
               .arg(c.quote(second)));
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_beli_m WHERE NoBeli = 'BRC0000001'"_s) == 0) {
        c.exec(u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NamaSupp, UID, UIDMutasi, TxHash)"
               u" VALUES ('BT', 'BRC0000001', '2025-06-15', 'BSUPP', 'Cabang Bench', 'bench-rc', 'bench-rc', 'a')"_s);
        c.exec(u"INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, NamaBrg, KodeGd, Jml, Satuan, Konv, Harga,"
               u" Disc, total) SELECT 'BT', 'BRC0000001', seq, CONCAT('BNP', LPAD(seq * 1000, 7, '0')), 'Barang', 'GD',"
               u" 5, 'PCS', 1, 1000, 0, 5000 FROM seq_1_to_50"_s);
        c.exec(u"DELETE FROM tr_mutasi_d WHERE UID = 'bench-rc';"
               u"INSERT INTO tr_mutasi_d (UID, NoTrans, NoItem, KodeBrg, NamaBrg, Harga, Jml, Satuan, Konv, Total)"
               u" SELECT 'bench-rc', 'J1', seq, CONCAT('BNP', LPAD(seq * 1000, 7, '0')), 'Barang', 1000, 6, 'PCS', 1,"
               u" 6000 FROM seq_1_to_50;"
               u"CALL StockAfter('Pembelian', 'BRC0000001'); CALL HutangAfter('Pembelian', 'BRC0000001');"
               u"CALL SimpanJurnal_Pembelian('BRC0000001')"_s);
    }
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_beli_m WHERE NoBeli LIKE 'BMV%'"_s) < kDocuments) {
        c.exec(u"INSERT IGNORE INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NamaSupp, Nilai, Sisa)"
               u" SELECT 'BT', CONCAT('BMV', LPAD(seq, 7, '0')), '2025-07-01', 'BSUPP', 'Cabang Bench', 2000, 2000"
               u" FROM seq_1_to_%1"_s.arg(kDocuments));
        c.exec(u"INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, NamaBrg, KodeGd, Jml, Satuan, Konv, Harga,"
               u" Disc, total) SELECT 'BT', CONCAT('BMV', LPAD(s.seq, 7, '0')), i.seq,"
               u" CONCAT('BNP', LPAD(s.seq * 50 + i.seq, 7, '0')), 'Barang', 'GD', 1, 'PCS', 1, 1000, 0, 1000"
               u" FROM seq_1_to_%1 s, seq_1_to_2 i"_s.arg(kDocuments));
    }
}

// The moved copies taken out of the second database and the flags cleared.
void resetMoves(db::Connection &c, const QString &second)
{
    c.exec(u"DELETE FROM `%1`.tr_beli_m WHERE NoBeli LIKE 'BMV%'; DELETE FROM `%1`.tr_beli_d WHERE NoBeli LIKE 'BMV%';"
           u"UPDATE tr_beli_m SET isPindah = 0 WHERE NoBeli LIKE 'BMV%'"_s.arg(second));
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

void showFigures(const char *what, const std::vector<double> &program, const std::vector<double> &plain)
{
    std::vector<double> ratios;
    for (size_t i = 1; i < program.size(); ++i)
        ratios.push_back(plain[i] > 0 ? program[i] / plain[i] : 0);
    std::vector<double> warmProgram(program.begin() + 1, program.end()), warmPlain(plain.begin() + 1, plain.end());
    std::printf("%s\n  first: program %9.2f ms, bare %9.2f ms\n  warm (%zu runs): program median %9.2f ms,"
                " bare median %9.2f ms, median of the runs' ratios %5.3f (min %5.3f, max %5.3f)\n",
                what, program.front(), plain.front(), ratios.size(), bench::median(warmProgram),
                bench::median(warmPlain), bench::median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const bench::Options options(QCoreApplication::arguments(),
                                 {.database = u"velmora_bench_moves"_s, .runs = 16, .fewestRuns = 16});
    db::ConnectionParams params = options.params;
    const QString second = params.database + u"_pindah"_s;
    const QString probe = u"SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :db"_s;
    bench::loadBranchUnless(params, probe);
    db::ConnectionParams secondParams = params;
    secondParams.database = second;
    bench::loadBranchUnless(secondParams, probe);

    MYSQL *bare = mysql_init(nullptr);
    int rc = 0;
    try {
        db::Connection c(params);
        c.connect();
        fill(c, second);
        bench::connectBare(bare, params);
        std::printf("branch %s: %lld items, %lld ledger rows; second database %s\n", qPrintable(params.database),
                    bench::count(c, u"SELECT COUNT(*) FROM tm_barang"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_kartustock_new"_s), qPrintable(second));

        // The reconciliation: each run rebuilds the same lines, so every run
        // starts from the same rows. The statements the program sent are
        // replayed bare, the two sides taking turns at going first.
        std::vector<double> program, plain;
        QStringList previous;
        for (int run = 0; run < options.runs; ++run) {
            QStringList statements;
            const auto viaProgram = [&] {
                c.setStatementHook([&](const QString &sql) { statements << sql; });
                QElapsedTimer t;
                t.start();
                const interbranch::RekonsiliasiResult r =
                    interbranch::reconcilePurchase(c, u"BRC0000001"_s, interbranch::Compare::Isi);
                program.push_back(ms(t));
                c.setStatementHook({});
                if (r.refused)
                    throw std::runtime_error(r.message.toStdString());
            };
            if (run % 2 == 0) {
                viaProgram();
                plain.push_back(double(bench::replayBare(bare, statements)) / 1e6);
            } else {
                // The same statements as the run before, bare first this time.
                plain.push_back(double(bench::replayBare(bare, previous)) / 1e6);
                viaProgram();
            }
            previous = statements;
            if (run == 0)
                std::printf("statements of one reconciliation: %lld\n", qlonglong(statements.size()));
        }
        showFigures("50-line purchase reconciled", program, plain);

        // The moving batch: 1,000 purchases at once, against the routine
        // called bare for each; the copies and flags reset between the sides.
        std::vector<interbranch::PindahChange> changes;
        for (int i = 1; i <= kDocuments; ++i)
            changes.push_back({u"BMV%1"_s.arg(i, 7, 10, QLatin1Char('0')), true});
        QStringList calls;
        for (const interbranch::PindahChange &ch : changes)
            calls << u"CALL CL_BELI_INSERT('%1')"_s.arg(ch.number);
        std::vector<double> moved, called;
        const int moveRuns = std::max(options.runs, 15);
        for (int run = 0; run < moveRuns; ++run) {
            const auto viaProgram = [&] {
                resetMoves(c, second);
                QElapsedTimer t;
                t.start();
                const interbranch::PindahResult r = interbranch::pindahkan(c, interbranch::PindahKind::Pembelian, changes);
                moved.push_back(ms(t));
                if (r.applied != kDocuments)
                    throw std::runtime_error("not every document moved");
            };
            const auto viaBare = [&] {
                resetMoves(c, second);
                called.push_back(double(bench::replayBare(bare, calls)) / 1e6);
            };
            if (run % 2 == 0) {
                viaProgram();
                viaBare();
            } else {
                viaBare();
                viaProgram();
            }
        }
        resetMoves(c, second);
        showFigures("1,000 purchases moved to the second database", moved, called);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    mysql_close(bare);
    return rc;
}
