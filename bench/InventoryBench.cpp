// The stock documents on a large branch, each figure beside a bare baseline
// in the same run:
//   - a 100-line warehouse transfer saved by the transfer's save (numbering,
//     header, lines whose triggers post 200 ledger rows, totals, journal,
//     commit), beside the statements it sent replayed through a bare client;
//   - the stock correction report over a year, beside its statement run
//     through the bare client.
//
//   build/bench/velmora_bench_inventory [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_stock") is the one velmora_bench_stock loads and fills
// (100,000 items, 2,000,000 ledger rows): run that first. This program adds
// a year of corrections (20,000 lines) when the database has none.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "inventory/LapKoreksi.h"
#include "inventory/PindahGudangStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

void show(const char *what, const bench::Figures &program, const bench::Figures &bare, const char *goal)
{
    const double p = program.median();
    const double b = bare.median();
    std::printf("%-44s %9.2f ms   bare %9.2f ms   ratio %5.2f   goal %s\n", what, p, b, b > 0 ? p / b : 0.0, goal);
    std::fflush(stdout);
}

std::vector<PindahGudangLine> transferLines(int firstItem)
{
    std::vector<PindahGudangLine> lines;
    for (int i = 1; i <= 100; ++i) {
        PindahGudangLine l;
        l.KodeBrg = u"BS%1"_s.arg(firstItem + i * 11, 6, 10, QChar(u'0'));
        l.KodeGdAsal = u"GD"_s;
        l.KodeGdTujuan = u"GD02"_s;
        l.Jumlah = 1 + i % 4;
        l.Konv = 1;
        l.Satuan = u"PCS"_s;
        l.HargaAVG = db::Currency::fromInteger(100);
        l.HargaJual = l.HargaAVG;
        lines.push_back(l);
    }
    return lines;
}

void removeTransfer(db::Connection &c, const QString &number)
{
    c.exec(u"START TRANSACTION; DELETE FROM tr_pindahgd_d WHERE NoPindahGd = %1;"
           u" DELETE FROM tr_pindahgd_m WHERE NoPindahGd = %1; CALL DeleteJurnal_MutasiGD(%1, '2024-06-01'); COMMIT"_s
               .arg(c.quote(number)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options(app.arguments(),
                                 {.database = u"velmora_bench_stock"_s, .runs = 11, .user = bench::loginUser()});
    const db::ConnectionParams &p = options.params;
    const int runs = options.runs;

    db::Connection c(p);
    if (bench::count(c, u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg LIKE 'BS%'"_s) < 10000) {
        std::fprintf(stderr, "bench: %s holds no filled branch; run velmora_bench_stock first\n", qPrintable(p.database));
        return 1;
    }
    // The accounts the transfer's journal books to.
    c.exec(u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (2024, '11401', 'Persediaan Barang'),"
           " (2024, '41301', 'Pendapatan Lain');"
           " INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) SELECT 'AutoJurnal', v.s, v.c FROM"
           " (SELECT 'PersediaanBarang' AS s, '11401' AS c UNION ALL SELECT 'PendapatanLain', '41301') v"
           " WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = 'AutoJurnal' AND t.SubGroups = v.s)"_s);
    MYSQL *bare = mysql_init(nullptr);
    bench::connectBare(bare, p);

    // --- a 100-line transfer -------------------------------------------------
    bench::Figures program, plain;
    PindahGudangSettings settings;
    settings.userId = u"BENCH"_s;
    // Each run saves one set of items three times: once to warm the pages
    // it touches (its statements kept), then measured through the program
    // and through the bare client, the document removed after each.
    for (int run = 0; run < runs; ++run) {
        const std::vector<PindahGudangLine> lines = transferLines(1000 + run * 1200);
        const auto save = [&](QStringList *statements) {
            PindahGudangHeader h;
            h.TglPindahGd = QDate(2024, 6, 1);
            h.KodeGDAsal = u"GD"_s;
            h.KodeGDTujuan = u"GD02"_s;
            if (statements)
                c.setStatementHook([statements](const QString &sql) { *statements << sql; });
            QElapsedTimer t;
            t.start();
            const StockSaveResult r = savePindahGudang(c, h, lines, settings, [](const QString &) { return true; });
            const qint64 ns = t.nsecsElapsed();
            c.setStatementHook({});
            if (r.outcome != StockSaveResult::Saved) {
                std::fprintf(stderr, "bench: transfer not saved: %s\n", qPrintable(r.message));
                std::exit(1);
            }
            removeTransfer(c, h.NoPindahGd);
            return ns;
        };
        QStringList statements;
        save(&statements);
        if (run == 0)
            std::printf("bench: the transfer's save sends %lld statements\n", qint64(statements.size()));
        program.add(save(nullptr));
        plain.add(bench::replayBare(bare, statements));
        removeTransfer(c, statements.filter(u"INSERT INTO tr_pindahgd_m"_s).isEmpty()
                              ? QString()
                              : statements.filter(u"INSERT INTO tr_pindahgd_m"_s).first().section(u'\'', 1, 1));
    }
    show("100-line transfer (200 ledger rows)", program, plain, "within 10 % of bare");

    // --- the correction report over a year -------------------------------------
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_koreksistc_m WHERE NoKoreksi LIKE 'BK%'"_s) == 0) {
        std::printf("bench: adding a year of corrections ...\n");
        c.exec(u"INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, KodePerk, KodeGDKoreksi, JenisKoreksi, Keterangan)"
               " SELECT CONCAT('BK', LPAD(seq, 6, '0')), DATE_ADD('2024-01-01', INTERVAL seq MOD 366 DAY), '311001',"
               " ELT(1 + seq MOD 3, 'GD', 'GD01', 'GD02'), IF(seq MOD 2, 'Tambah', 'Kurang'), 'BENCH'"
               " FROM seq_1_to_2000"_s);
        c.exec(u"INSERT INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, JmlSebelum, SelisihLebih, SelisihKurang,"
               " JmlSesudah, Harga, Konv, KodeGd) SELECT m.NoKoreksi, i.seq, CONCAT('BS', LPAD(1 + (m.n * 10 + i.seq) * 37"
               " MOD 100000, 6, '0')), 10, IF(m.JenisKoreksi = 'Tambah', 2, 0), IF(m.JenisKoreksi = 'Kurang', 2, 0), 10,"
               " 100, 1, m.KodeGDKoreksi FROM (SELECT NoKoreksi, JenisKoreksi, KodeGDKoreksi,"
               " CAST(SUBSTRING(NoKoreksi, 3) AS UNSIGNED) AS n FROM tr_koreksistc_m WHERE NoKoreksi LIKE 'BK%') m,"
               " seq_1_to_10 i"_s);
    }
    KoreksiReportFilter filter;
    filter.TglStart = QDate(2024, 1, 1);
    filter.TglEnd = QDate(2024, 12, 31);
    const output::ReportConditions s = koreksiReportStatement(filter);
    bench::Figures lap, lapBare;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        db::Query q(c, s.sql);
        s.bindTo(q);
        q.open();
        lap.add(t.nsecsElapsed());
        // The same statement as the server received it.
        lapBare.add(bench::replayBare(bare, {q.expandedSql()}));
    }
    show("correction report over a year (20,000 lines)", lap, lapBare, "<= 1000 ms");
    mysql_close(bare);
    return 0;
}
