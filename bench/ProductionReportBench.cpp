// The production reports' display of a year on a branch with 20,000
// production results, 200,000 material lines and 100,000 warehouse-transfer
// lines, each beside one plain SQL aggregate of the same figures sent through
// a bare client (libmariadb, each result read whole) in the same run, like
// for like (the same columns, joins and order):
//   - the result report (every result of the year with its value without
//     packaging and its cost a piece, and the lines of the first): beside
//     the results' columns with the packaging summed per result;
//   - the material usage of the year: beside the quantity and value per item
//     with one line's name and price;
//   - the production profit analysis of the year (the lines from GD01 to GD
//     with their items' names, and the summary per item): beside the lines
//     with their margins and their item's sums in one statement.
// The first use of each (the first run after the server read nothing of it
// in this process) is shown apart; the warm figure is the median of the
// per-run ratios, the two sides taking turns going first.
//
//   build-release/bench/velmora_bench_production_reports [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "retail", the demo branch of scripts/db setup) gets the bench's items
// (BPR0001 ... BPR2000, every tenth of group "009", and the products
// BPJ001 ... BPJ200), results and transfers of 2025 when it has none; their
// lines post their stock through the database's triggers.

#include "BareClient.h"
#include "BenchOptions.h"

#include "production/AnalisaRugiLabaProduksi.h"
#include "production/BrowseProduksi.h"
#include "production/TotJumlah.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace production;

namespace {

constexpr int kResults = 20000;
constexpr int kTransfers = 20000; // five lines each

void fill(db::Connection &c)
{
    std::printf("bench: adding %d results with 200,000 lines and 100,000 transfer lines ...\n", kResults);
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    const QString date = u"'2025-01-01' + INTERVAL (seq MOD 365) DAY"_s;
    c.exec(u"INSERT IGNORE INTO tm_golongan (KodeGol, NamaGol, Aktif) VALUES ('009', 'KEMASAN', 'Y');"
           " INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, Satuan, HargaAvg, Aktif)"
           " SELECT CONCAT('BPR', LPAD(seq, 4, '0')), CONCAT('Bahan ', seq), IF(seq MOD 10 = 0, '009', 'BPG'), 'KG',"
           " 1000, 'Y' FROM seq_1_to_2000;"
           " INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, Satuan, HargaAvg, Aktif)"
           " SELECT CONCAT('BPJ', LPAD(seq, 3, '0')), CONCAT('Produk ', seq), 'BPH', 'PCS', 0, 'Y' FROM seq_1_to_200"_s);
    c.exec(u"INSERT INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeProduk, NamaProduk, KodeGD,"
           " JmlProduksi, Nilai, kodegol) SELECT 'HP', CONCAT('PRB', LPAD(seq, 8, '0')), %1,"
           " CONCAT('BPJ', LPAD(1 + seq MOD 200, 3, '0')), 'Produk', 'GD01', IF(seq MOD 50 = 0, 0, 20), 30000, 'BPH'"
           " FROM seq_1_to_%2"_s.arg(date).arg(kResults));
    // in parts, so that no statement holds the whole posting
    for (int from = 0; from < kResults * 10; from += 20000) {
        c.exec(u"INSERT INTO tr_hasilproduksi_d (TransProd, NoProduksi, ItemBrg, KodeBrg, NamaBrg, KodeGd, Jml, Konv,"
               " Harga, Total) SELECT 'HP', CONCAT('PRB', LPAD(seq DIV 10 + 1, 8, '0')), seq MOD 10 + 1,"
               " CONCAT('BPR', LPAD(1 + (seq * 7919) MOD 2000, 4, '0')), 'Bahan', 'GD01', 3, 1, 1000, 3000"
               " FROM seq_%1_to_%2"_s.arg(from).arg(from + 19999));
        std::printf("bench: %d material lines (%.0f s)\n", from + 20000, double(t.elapsed()) / 1000);
        std::fflush(stdout);
    }
    // two in three from production to sales, the others to GD02 or from it
    c.exec(u"INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd, KodeGDAsal, KodeGDTujuan) SELECT"
           " CONCAT('PTB', LPAD(seq, 8, '0')), %1, IF(seq MOD 3 = 2, 'GD02', 'GD01'), IF(seq MOD 3 = 1, 'GD02', 'GD')"
           " FROM seq_1_to_%2"_s.arg(date).arg(kTransfers));
    for (int from = 0; from < kTransfers * 5; from += 20000) {
        c.exec(u"INSERT INTO tr_pindahgd_d (NoPindahGd, ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Satuan, Konv,"
               " HargaAVG, HargaJual, TotalAVG, TotalJual) SELECT CONCAT('PTB', LPAD(seq DIV 5 + 1, 8, '0')),"
               " seq MOD 5 + 1, CONCAT('BPJ', LPAD(1 + (seq * 31) MOD 200, 3, '0')),"
               " IF((seq DIV 5 + 1) MOD 3 = 2, 'GD02', 'GD01'), IF((seq DIV 5 + 1) MOD 3 = 1, 'GD02', 'GD'), 2, 'PCS', 1,"
               " 1500, 2000 + seq MOD 7, 3000, 2 * (2000 + seq MOD 7) FROM seq_%1_to_%2"_s.arg(from).arg(from + 19999));
    }
    std::printf("bench: filled in %.0f s\n", double(t.elapsed()) / 1000);
    std::fflush(stdout);
}

// Runs `program` and `bare` `runs` times, taking turns going first; the
// first run is the first use.
void compare(const char *what, int runs, const std::function<qlonglong()> &program, MYSQL *bare,
             const QStringList &plain)
{
    std::vector<double> ratios, p, b;
    double firstProgram = 0, firstBare = 0;
    qlonglong rows = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        double programMs = 0, bareMs = 0;
        const auto runProgram = [&] {
            t.start();
            rows = program();
            programMs = double(t.nsecsElapsed()) / 1e6;
        };
        const auto runBare = [&] { bareMs = double(bench::replayBare(bare, plain)) / 1e6; };
        if (i % 2 == 0) {
            runProgram();
            runBare();
        } else {
            runBare();
            runProgram();
        }
        if (i == 0) {
            firstProgram = programMs;
            firstBare = bareMs;
            continue;
        }
        p.push_back(programMs);
        b.push_back(bareMs);
        ratios.push_back(programMs / bareMs);
    }
    bench::Figures pf, bf, rf;
    pf.ms = p;
    bf.ms = b;
    rf.ms = ratios;
    std::printf("%-36s first %8.1f ms / bare %8.1f ms (%.2f)   warm %8.1f ms / bare %8.1f ms   "
                "median ratio %5.2f (max %5.2f)   rows %lld   goal <= 1.5\n",
                what, firstProgram, firstBare, firstBare > 0 ? firstProgram / firstBare : 0.0, pf.median(), bf.median(),
                rf.median(), rf.max(), rows);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options(app.arguments(),
                                 {.database = u"retail"_s, .runs = 16, .fewestRuns = 16, .user = bench::loginUser()});
    db::Connection c(options.params);
    c.connect();
    db::Query count(c, u"SELECT COUNT(*) AS n FROM tr_hasilproduksi_d WHERE NoProduksi LIKE 'PRB%'"_s);
    count.open();
    if (count.field(u"n"_s).asInteger() < kResults * 10)
        fill(c);
    MYSQL *bare = mysql_init(nullptr);
    bench::connectBare(bare, options.params);

    const QDate from(2025, 1, 1), to(2025, 12, 31);

    ProductionReportFilter results;
    results.tgl1 = from;
    results.tgl2 = to;
    compare("result report, a year", options.runs, [&] {
        db::Query master(c);
        resultStatement(results, u"`NoProduksi`"_s).reopen(master);
        output::ReportConditions s = resultLinesStatement(results);
        s.values.insert(u"TransProd"_s, master.field(u"TransProd"_s).asString());
        s.values.insert(u"NoProduksi"_s, master.field(u"NoProduksi"_s).asString());
        db::Query lines(c);
        s.reopen(lines);
        return qlonglong(master.recordCount());
    }, bare,
            // The same columns and figures: every result of the year with its
            // packaging summed over its lines, ordered as the grid is.
            {u"SELECT m.TransProd, m.NoProduksi, m.TglProduksi, m.KodeMaster, m.KodeProduk, m.NamaProduk,"
             " m.Keterangan, m.JmlProduksi, m.hslProduksi, m.nilaiselisih, m.kodegol, IFNULL(m.Nilai, 0) AS Nilai,"
             " IFNULL(m.Nilai, 0) AS NilaiProduksi, IFNULL(k.Kemasan, 0) AS Kemasan,"
             " IFNULL(m.Nilai, 0) - IFNULL(k.Kemasan, 0) AS NilaiTanpaBahan, IF(IFNULL(m.JmlProduksi, 0) = 0, 0,"
             " ROUND((IFNULL(m.Nilai, 0) - IFNULL(k.Kemasan, 0)) / m.JmlProduksi, 2)) AS HppTanpaBahan"
             " FROM tr_hasilproduksi_m m LEFT JOIN (SELECT d.TransProd, d.NoProduksi, SUM(d.Total) AS Kemasan"
             " FROM tr_hasilproduksi_d d JOIN tm_barang g ON g.KodeBrg = d.KodeBrg WHERE g.KodeGol = '009'"
             " GROUP BY d.TransProd, d.NoProduksi) k ON k.TransProd = m.TransProd AND k.NoProduksi = m.NoProduksi"
             " WHERE m.TransProd = 'HP' AND m.TglProduksi >= '2025-01-01' AND m.TglProduksi < '2026-01-01'"
             " ORDER BY m.NoProduksi"_s});

    compare("material usage, a year", options.runs, [&] {
        db::Query q(c);
        materialUsageStatement(from, to, u"`kodebrg`"_s).reopen(q);
        return qlonglong(q.recordCount());
    }, bare,
            // Per item its quantity and value, with one line's name and price.
            {u"SELECT d.KodeBrg, d.NamaBrg, SUM(d.Jml), d.Harga, SUM(d.Total) FROM tr_hasilproduksi_d d"
             " JOIN tr_hasilproduksi_m m ON m.TransProd = d.TransProd AND m.NoProduksi = d.NoProduksi"
             " WHERE m.TglProduksi >= '2025-01-01' AND m.TglProduksi < '2026-01-01'"
             " GROUP BY d.KodeBrg ORDER BY d.KodeBrg"_s});

    const ProductionProfitFilter profit{from, to, {}};
    compare("profit analysis, a year", options.runs, [&] {
        db::Query lines(c), summary(c);
        profitLinesStatement(profit, u"`KodeBrg`"_s).reopen(lines);
        profitSummaryStatement(profit).reopen(summary);
        return qlonglong(lines.recordCount());
    }, bare,
            // The lines from GD01 to GD with their item's name and margins,
            // each with its item's quantity and margin summed, in one pass.
            {u"SELECT m.TglPindahGd, d.NoPindahGd, d.ItemDet, d.KodeBrg, b.NamaBrg, d.Jumlah, d.HargaJual, d.HargaAVG,"
             " d.HargaJual - d.HargaAVG AS Laba, d.TotalJual, d.TotalAVG, d.TotalJual - d.TotalAVG AS TotalLaba,"
             " SUM(d.Jumlah) OVER w AS Quantity, SUM(d.TotalJual - d.TotalAVG) OVER w AS RugiLaba"
             " FROM tr_pindahgd_d d JOIN tr_pindahgd_m m ON m.NoPindahGd = d.NoPindahGd"
             " LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg"
             " WHERE d.KodeGdAsal = 'GD01' AND d.KodeGdTujuan = 'GD'"
             " AND m.TglPindahGd >= '2025-01-01' AND m.TglPindahGd < '2026-01-01'"
             " WINDOW w AS (PARTITION BY d.KodeBrg) ORDER BY d.KodeBrg"_s});
    mysql_close(bare);
    return 0;
}
