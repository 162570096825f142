// The inventory analyses on a branch with 100,000 items and a year of
// 2,000,000 document lines, each timed the first time (cold) and warm
// (median of the runs):
//   - "Mutasi Persediaan" of December 2025, the busiest month, over every
//     warehouse and division, from the Display button to the filled grid,
//     and the unit alone;
//   - "Laporan Umur Barang" over every stock row, no filter, no "Umur >=";
//   each beside one aggregate of the same figures written for the bench
//   (below: every item's opening, each kind's quantity and value and the
//   closing; every stock row's receipts matched newest first with their age
//   buckets), sent through a bare client (libmariadb, every row read and
//   dropped), the sides taking turns at going first;
//   - "Persediaan Awal": the form opened and its grid filled (Display),
//     beside its statements sent through the bare client.
//
//   QT_QPA_PLATFORM=offscreen build/bench/velmora_bench_inventory_analysis
//       [--host H] [--port P] [--socket S] [--user U] [--database NAME]
//       [--runs N] [--only analysis|ageing|opening] [--fill-only 1]
//       [--first-uses N --cold-command "CMD"]
//
// The ageing's "first" figure is one sample, run 0, where the program meets
// the server's cold pages and the aggregate after it the pages the program
// just read. With --first-uses N (default 0: that sample alone) the ageing
// also takes N rounds of first uses after its warm runs, each side timed
// once right after CMD (run through /bin/sh) has put the server in the same
// cold state: CMD restarts the bench's server and drops the OS's page cache;
// the bench then opens the program's sessions and the bare client afresh
// (outside the timing) and times that side alone. A round's sides are the
// program (a new report form, the Display click, until the grid is painted),
// the aggregate, and the report's own statement through the bare client
// (what of the program's first use is the server's); the rounds take turns
// at which side goes first. Each round's ms are printed, and the figure is
// the median of the rounds' program/aggregate ratios. From the
// worktree, with the server of scripts/db:
//   --cold-command "scripts/db stop && rm -f var/mysql/ib_buffer_pool && sync
//       && echo 3 > /proc/sys/vm/drop_caches && scripts/db start --port P"
// (removing the buffer pool's dump keeps the server from reading back, in
// the background, the pages it held when it stopped; writing drop_caches
// needs root).
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_analysis", with "<name>_shared" and "<name>_kons") is
// loaded with the whole db/ folder by scripts/db-load and filled by
// bench::fillStockDocuments unless it holds the documents already; a fill
// that stopped half-way is thrown away and started again. Needs an account
// that may create and drop databases.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "inventory/AnalisaMutasi.h"
#include "inventory/AnalisaMutasiForm.h"
#include "inventory/LapUmurBarang.h"
#include "inventory/PersediaanAwal.h"
#include "inventory/UmurStock.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <mysql.h>

#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kItems = 100000;
const QString kCabang = u"BENCH"_s;

// The database loaded and filled; returns the fill's seconds (0: reused).
double prepare(const db::ConnectionParams &p)
{
    db::ConnectionParams server = p;
    server.database.clear();
    {
        db::Connection c(server);
        const bool loaded = bench::count(c, u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = %1"
                                            " AND TABLE_NAME = 'tr_kartustock_new'"_s.arg(c.quote(p.database))) > 0;
        bool complete = false, started = false;
        if (loaded) {
            db::Connection b(p);
            complete = bench::count(b, u"SELECT COUNT(*) FROM tr_beli_m WHERE NoBeli LIKE 'AB%'"_s) >= 42000;
            started = bench::count(b, u"SELECT COUNT(*) FROM tb_saldoawal WHERE KodeBrg LIKE 'BNP%'"_s) > 0;
        }
        if (loaded && !complete && started) {
            std::fprintf(stderr, "bench: %s holds a fill that stopped half-way; loading it afresh\n",
                         qPrintable(p.database));
            c.exec(u"DROP DATABASE IF EXISTS `%1_shared`; DROP DATABASE IF EXISTS `%1_kons`"_s.arg(p.database));
            bench::loadBranch(p, true);
        } else if (!loaded) {
            bench::loadBranch(p);
        }
    }
    db::Connection c(p);
    c.exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, KetNilai, Visible)"
           " SELECT 'UmurBarang', CONCAT('Umur', v.seq), ELT(v.seq, 30, 60, 90, 180, 270, 365),"
           " 'Batas umur barang (hari)', 'Y' FROM seq_1_to_6 v WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t"
           " WHERE t.Groups = 'UmurBarang' AND t.SubGroups = CONCAT('Umur', v.seq))"_s);
    return bench::fillStockDocuments(c, p.database + u"_shared"_s, kCabang, kItems);
}

struct Timing {
    double first = 0;
    std::vector<double> warm;
    void add(int run, double ms)
    {
        if (run == 0)
            first = ms;
        else
            warm.push_back(ms);
    }
    double median() const { return bench::median(warm); }
};

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void show(const char *what, const Timing &program, const Timing &bare, double goalMs)
{
    const double a = program.median(), b = bare.median();
    std::printf("%-52s first %8.0f ms (bare %8.0f)   warm %8.0f ms (bare %8.0f)   ratio %5.2f"
                " (median of the runs' %5.2f)   goal %6.0f ms\n",
                what, program.first, bare.first, a, b, b > 0 ? a / b : 0.0,
                bench::medianRatio(program.warm, bare.warm), goalMs);
    std::fflush(stdout);
}

// Runs the cold command and waits (at most two minutes) until the server
// answers again, then opens `sessions` and the bare client afresh, so that
// the side timed next pays for no reconnect of its own.
void startCold(const QString &command, const std::vector<db::Connection *> &sessions, MYSQL *&bare,
               const db::ConnectionParams &params)
{
    std::fflush(stdout);
    if (const int rc = std::system(command.toLocal8Bit().constData()); rc != 0)
        throw std::runtime_error(qPrintable(u"the cold command failed (status %1): %2"_s.arg(rc).arg(command)));
    mysql_close(bare);
    bare = nullptr;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            for (db::Connection *s : sessions) {
                s->disconnect();
                s->connect();
            }
            bare = mysql_init(nullptr);
            bench::connectBare(bare, params);
            return;
        } catch (const std::exception &e) {
            mysql_close(bare);
            bare = nullptr;
            if (waited.elapsed() > 120000)
                throw std::runtime_error(std::string("the server did not answer after the cold command: ") + e.what());
            QThread::msleep(200);
        }
    }
}

// From the Display click to the form's first rows painted.
struct FirstRows {
    QElapsedTimer clock;
    double ms = -1;
    void watch(output::ReportForm &form)
    {
        QObject::connect(&form, &output::ReportForm::firstRowsShown, &form,
                         [this] { ms = double(clock.nsecsElapsed()) / 1e6; });
    }
};

// Clicks the form's Display and waits until the grid is painted; returns
// the ms from the click to then and to its first rows painted.
template <class Form>
std::pair<double, double> displayTimed(Form &f)
{
    FirstRows first;
    first.watch(f);
    first.clock.start();
    f.btnDisplayClick();
    QApplication::processEvents(); // the grid painted
    return {msSince(first.clock), first.ms};
}

void showPart(const char *what, const Timing &part)
{
    std::printf("  %-50s first %8.0f ms                 warm %8.0f ms\n", what, part.first, part.median());
    std::fflush(stdout);
}

// The statements `action` sends through the program's connection.
QStringList sentBy(db::Connection &c, const std::function<void()> &action)
{
    QStringList sent;
    c.setStatementHook([&sent](const QString &sql) { sent << sql; });
    action();
    c.setStatementHook({});
    return sent;
}

// The movement analysis's figures written for the bench as one aggregate:
// every movement line of the branch and its shared documents up to the
// period's end, each with its item, date, kind, base quantity and its
// values (the opening's and the period's), summed per item into the
// opening stock and value, each kind's quantity and value in the period
// and the closing stock, beside every item of the list (but "SAP", "SAPA").
QString analysisAggregate(const QString &shared, const QString &cabang, const QDate &from, const QDate &to)
{
    const QString sql = uR"(
SELECT b.KodeBrg, b.NamaBrg, b.KodeGol, g.NamaGol, x.SaldoAwal, x.NilaiSaldoAwal,
 x.Beli, x.NBeli, x.RetBeli, x.NRetBeli, x.Bahan, x.NBahan, x.Jadi, x.NJadi, x.Jual, x.NJual, x.JualR, x.NJualR,
 x.RetJual, x.NRetJual, x.RetJualR, x.NRetJualR, x.Masuk, x.NMasuk, x.Keluar, x.NKeluar, x.CMasuk, x.NCMasuk,
 x.CKeluar, x.NCKeluar, x.PMasuk, x.PKeluar, x.Tambah, x.NTambah, x.Kurang, x.NKurang, x.MBeli, x.NMBeli,
 x.MJual, x.NMJual, x.SaldoAkhir, IF(x.SaldoAkhir = 0, 0, x.SaldoAkhir * b.HargaAvg) AS NilaiSaldoAkhir
FROM tm_barang b JOIN tm_golongan g ON g.KodeGol = b.KodeGol
LEFT JOIN (
 SELECT l.KodeBrg,
  SUM(IF(l.Awal, l.Arah * l.Qty, 0)) AS SaldoAwal, SUM(IF(l.Awal, l.ArahNilai * l.NilaiAwal, 0)) AS NilaiSaldoAwal,
  SUM(IF(l.Jenis = 'BL' AND NOT l.Awal, l.Qty, 0)) AS Beli, SUM(IF(l.Jenis = 'BL' AND NOT l.Awal, l.Nilai, 0)) AS NBeli,
  SUM(IF(l.Jenis = 'RB' AND NOT l.Awal, l.Qty, 0)) AS RetBeli, SUM(IF(l.Jenis = 'RB' AND NOT l.Awal, l.Nilai, 0)) AS NRetBeli,
  SUM(IF(l.Jenis = 'PB' AND NOT l.Awal, l.Qty, 0)) AS Bahan, SUM(IF(l.Jenis = 'PB' AND NOT l.Awal, l.Nilai, 0)) AS NBahan,
  SUM(IF(l.Jenis = 'PJ' AND NOT l.Awal, l.Qty, 0)) AS Jadi, SUM(IF(l.Jenis = 'PJ' AND NOT l.Awal, l.Nilai, 0)) AS NJadi,
  SUM(IF(l.Jenis = 'JG' AND NOT l.Awal, l.Qty, 0)) AS Jual, SUM(IF(l.Jenis = 'JG' AND NOT l.Awal, l.Nilai, 0)) AS NJual,
  SUM(IF(l.Jenis = 'JR' AND NOT l.Awal, l.Qty, 0)) AS JualR, SUM(IF(l.Jenis = 'JR' AND NOT l.Awal, l.Nilai, 0)) AS NJualR,
  SUM(IF(l.Jenis = 'RJ' AND NOT l.Awal, l.Qty, 0)) AS RetJual, SUM(IF(l.Jenis = 'RJ' AND NOT l.Awal, l.Nilai, 0)) AS NRetJual,
  SUM(IF(l.Jenis = 'RR' AND NOT l.Awal, l.Qty, 0)) AS RetJualR, SUM(IF(l.Jenis = 'RR' AND NOT l.Awal, l.Nilai, 0)) AS NRetJualR,
  SUM(IF(l.Jenis = 'GM' AND NOT l.Awal, l.Qty, 0)) AS Masuk, SUM(IF(l.Jenis = 'GM' AND NOT l.Awal, l.Nilai, 0)) AS NMasuk,
  SUM(IF(l.Jenis = 'GK' AND NOT l.Awal, l.Qty, 0)) AS Keluar, SUM(IF(l.Jenis = 'GK' AND NOT l.Awal, l.Nilai, 0)) AS NKeluar,
  SUM(IF(l.Jenis = 'CM' AND NOT l.Awal, l.Qty, 0)) AS CMasuk, SUM(IF(l.Jenis = 'CM' AND NOT l.Awal, l.Nilai, 0)) AS NCMasuk,
  SUM(IF(l.Jenis = 'CK' AND NOT l.Awal, l.Qty, 0)) AS CKeluar, SUM(IF(l.Jenis = 'CK' AND NOT l.Awal, l.Nilai, 0)) AS NCKeluar,
  SUM(IF(l.Jenis = 'PM', l.Qty, 0)) AS PMasuk, SUM(IF(l.Jenis = 'PK', l.Qty, 0)) AS PKeluar,
  SUM(IF(l.Jenis = 'KT' AND NOT l.Awal, l.Qty, 0)) AS Tambah, SUM(IF(l.Jenis = 'KT' AND NOT l.Awal, l.Nilai, 0)) AS NTambah,
  SUM(IF(l.Jenis = 'KK' AND NOT l.Awal, l.Qty, 0)) AS Kurang, SUM(IF(l.Jenis = 'KK' AND NOT l.Awal, l.Nilai, 0)) AS NKurang,
  SUM(IF(l.Jenis = 'MB' AND NOT l.Awal, l.Qty, 0)) AS MBeli, SUM(IF(l.Jenis = 'MB' AND NOT l.Awal, l.Nilai, 0)) AS NMBeli,
  SUM(IF(l.Jenis IN ('MJ', 'MR') AND NOT l.Awal, -l.Arah * l.Qty, 0)) AS MJual,
  SUM(IF(l.Jenis IN ('MJ', 'MR') AND NOT l.Awal, -l.Arah * l.Nilai, 0)) AS NMJual,
  SUM(IF(l.Jenis IN ('PM', 'PK'), 0, l.Arah * l.Qty)) AS SaldoAkhir
 FROM (
  SELECT TRIM(d.KodeBrg) AS KodeBrg, 'BL' AS Jenis, m.TglBeli < @a AS Awal, 1 AS Arah, 1 AS ArahNilai,
   IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv) AS Qty,
   ROUND(IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv) * (IFNULL(d.Harga, 0) - IFNULL(d.Harga, 0) * IFNULL(d.Disc, 0) / 100), 4) AS NilaiAwal,
   ROUND(IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv) * (IFNULL(d.Harga, 0) - IFNULL(d.Harga, 0) * IFNULL(d.Disc, 0) / 100), 4) AS Nilai
   FROM tr_beli_d d JOIN tr_beli_m m ON m.TransBeli = d.TransBeli AND m.NoBeli = d.NoBeli
   WHERE m.TglBeli < @b AND (m.TglBatal IS NULL OR m.TglBatal <= '1900-01-01')
  UNION ALL SELECT TRIM(d.KodeBrg), 'RB', m.TglRetB < @a, -1, -1, IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv),
   ROUND(IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv) * IFNULL(d.Harga, 0), 4),
   ROUND(IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv) * IFNULL(d.Harga, 0), 4)
   FROM tr_retbeli_d d JOIN tr_retbeli_m m ON m.TransRetB = d.TransRetB AND m.NoRetB = d.NoRetB
   WHERE m.TglRetB < @b AND (m.TglBatal IS NULL OR m.TglBatal <= '1900-01-01')
  UNION ALL SELECT TRIM(d.KodeBrg), 'PB', m.TglProduksi < @a, -1, -1, IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv),
   IFNULL(d.Total, 0), IFNULL(d.Total, 0)
   FROM tr_hasilproduksi_d d JOIN tr_hasilproduksi_m m ON m.TransProd = d.TransProd AND m.NoProduksi = d.NoProduksi
   WHERE m.TglProduksi < @b
  UNION ALL SELECT TRIM(m.KodeProduk), 'PJ', m.TglProduksi < @a, 1, 1, IFNULL(m.JmlProduksi, 0), IFNULL(m.Nilai, 0), IFNULL(m.Nilai, 0)
   FROM tr_hasilproduksi_m m WHERE m.TglProduksi < @b
  UNION ALL SELECT TRIM(d.KodeBrg), 'JG', m.TglJual < @a, -1, -1, IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv),
   ROUND(IF(d.HargaAvg IS NULL, 0, IFNULL(d.Jml, 0) * (d.HargaAvg - IFNULL(d.Disc, 0))), 4),
   ROUND(IFNULL(d.Jml, 0) * (IFNULL(d.HargaAvg, 0) - IFNULL(d.Disc, 0)), 4)
   FROM tr_jual_d d JOIN tr_jual_m m ON m.TransJual = d.TransJual AND m.NoJual = d.NoJual
   WHERE m.TglJual < @b AND (m.TglBatal IS NULL OR m.TglBatal <= '1900-01-01')
  UNION ALL SELECT TRIM(d.KodeBrg), 'JR', m.TglJual < @a, -1, 0, IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv), 0,
   ROUND(IFNULL(d.Jml, 0) * IFNULL(d.HargaAvg, 0), 4)
   FROM tr_jualr_d d JOIN tr_jualr_m m ON m.TransRetail = d.TransRetail AND m.NoJualR = d.NoJualR
   WHERE m.TglJual < @b AND (m.TglBatal IS NULL OR m.TglBatal <= '1900-01-01')
  UNION ALL SELECT TRIM(d.KodeBrg), 'RJ', m.TglRetJ < @a, 1, 1,
   IFNULL(d.Jml, 0) * IF(IFNULL(IFNULL(j.Konv, d.Konv), 0) = 0, 1, IFNULL(j.Konv, d.Konv)),
   ROUND(IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv) * IFNULL(d.HargaAVG, 0), 4),
   ROUND(IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv) * IFNULL(d.HargaAVG, 0), 4)
   FROM tr_retjual_d d JOIN tr_retjual_m m ON m.TransRetJ = d.TransRetJ AND m.NoRetJ = d.NoRetJ
   LEFT JOIN tr_jual_d j ON j.NoJual = d.NoJual AND j.ItemJual = d.ItemJual
   WHERE m.TglRetJ < @b AND (m.TglBatal IS NULL OR m.TglBatal <= '1900-01-01')
  UNION ALL SELECT TRIM(d.KodeBrg), 'RR', m.TglRetJ < @a, 1, 0, IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv), 0,
   ROUND(IFNULL(d.Jml, 0) * (IFNULL(d.Harga, 0) - IFNULL(d.Disc, 0)), 4)
   FROM tr_retjualr_d d JOIN tr_retjualr_m m ON m.TransRetJ = d.TransRetJ AND m.NoRetJ = d.NoRetJ
   WHERE m.TglRetJ < @b AND (m.TglBatal IS NULL OR m.TglBatal <= '1900-01-01')
  UNION ALL SELECT TRIM(d.KodeBrg), 'GM', m.TglPindahGd < @a, 1, 1, IFNULL(d.Jumlah, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv),
   IFNULL(d.TotalJual, 0), IFNULL(d.TotalJual, 0)
   FROM tr_pindahgd_d d JOIN tr_pindahgd_m m ON m.NoPindahGd = d.NoPindahGd
   WHERE m.TglPindahGd < @b AND (m.TglBatal IS NULL OR m.TglBatal <= '1900-01-01')
  UNION ALL SELECT TRIM(d.KodeBrg), 'GK', m.TglPindahGd < @a, -1, -1, IFNULL(d.Jumlah, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv),
   IFNULL(d.TotalAVG, 0), IFNULL(d.TotalAVG, 0)
   FROM tr_pindahgd_d d JOIN tr_pindahgd_m m ON m.NoPindahGd = d.NoPindahGd
   WHERE m.TglPindahGd < @b AND (m.TglBatal IS NULL OR m.TglBatal <= '1900-01-01')
  UNION ALL SELECT TRIM(d.KodeBrg), IF(m.StatusMutasi = 'Terkunci', 'CM', 'PM'), m.TglTerima < @a AND m.StatusMutasi = 'Terkunci',
   1, 1, IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv), IFNULL(d.Total, 0), IFNULL(d.Total, 0)
   FROM %1.tr_mutasicabang_d d JOIN %1.tr_mutasicabang_m m ON m.NoMutasi = d.NoMutasi
   WHERE m.TglTerima < @b AND m.CabangTujuan = %2
  UNION ALL SELECT TRIM(d.KodeBrg), IF(m.StatusMutasi = 'Terkunci', 'CK', 'PK'), m.TglKirim < @a AND m.StatusMutasi = 'Terkunci',
   -1, -1, IFNULL(d.Jml, 0) * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv), IFNULL(d.Total, 0), IFNULL(d.TotalAvg, 0)
   FROM %1.tr_mutasicabang_d d JOIN %1.tr_mutasicabang_m m ON m.NoMutasi = d.NoMutasi
   WHERE m.TglKirim < @b AND m.CabangAsal = %2
  UNION ALL SELECT TRIM(d.KodeBrg), 'KT', m.TglKoreksi < @a, 1, 1, IFNULL(d.SelisihLebih, 0),
   ROUND(IFNULL(d.SelisihLebih, 0) * IFNULL(d.Harga, 0), 4), ROUND(IFNULL(d.SelisihLebih, 0) * IFNULL(d.Harga, 0), 4)
   FROM tr_koreksistc_d d JOIN tr_koreksistc_m m ON m.NoKoreksi = d.NoKoreksi WHERE m.TglKoreksi < @b
  UNION ALL SELECT TRIM(d.KodeBrg), 'KK', m.TglKoreksi < @a, -1, -1, IFNULL(d.SelisihKurang, 0),
   ROUND(IFNULL(d.SelisihKurang, 0) * IFNULL(d.Harga, 0), 4), ROUND(IFNULL(d.SelisihKurang, 0) * IFNULL(d.Harga, 0), 4)
   FROM tr_koreksistc_d d JOIN tr_koreksistc_m m ON m.NoKoreksi = d.NoKoreksi WHERE m.TglKoreksi < @b
  UNION ALL SELECT TRIM(d.KodeBrg), 'MB', m.TglBeliMaklon < @a, 1, 1, IFNULL(d.Jml, 0),
   ROUND(IFNULL(d.Jml, 0) * IFNULL(d.Harga, 0), 4), ROUND(IFNULL(d.Jml, 0) * IFNULL(d.Harga, 0), 4)
   FROM %1.tr_belimaklon_d d JOIN %1.tr_belimaklon_m m ON m.NoBeliMaklon = d.NoBeliMaklon
   WHERE m.TglBeliMaklon < @b AND m.CabangAsal = 'DSV' AND m.CabangTujuan = %2
  UNION ALL SELECT TRIM(d.KodeBrg), 'MJ', m.TglJualMaklon < @a, -1, -1, IFNULL(d.Jml, 0),
   ROUND(IFNULL(d.Jml, 0) * IFNULL(d.HargaAvg, 0), 4), ROUND(IFNULL(d.Jml, 0) * IFNULL(d.HargaAvg, 0), 4)
   FROM %1.tr_jualmaklon_d d JOIN %1.tr_jualmaklon_m m ON m.NoJualMaklon = d.NoJualMaklon
   WHERE m.TglJualMaklon < @b AND m.CabangTujuan = 'DSV' AND m.CabangAsal = %2
  UNION ALL SELECT TRIM(d.KodeBrg), 'MR', m.TglReturMaklon < @a, 1, 1, IFNULL(d.Jml, 0),
   ROUND(IFNULL(d.Jml, 0) * IFNULL(d.HargaAvg, 0), 4), ROUND(IFNULL(d.Jml, 0) * IFNULL(d.HargaAvg, 0), 4)
   FROM %1.tr_returmaklon_d d JOIN %1.tr_returmaklon_m m ON m.NoReturMaklon = d.NoReturMaklon
   WHERE m.TglReturMaklon < @b AND m.CabangAsal = 'DSV' AND m.CabangTujuan = %2
  UNION ALL SELECT TRIM(a.KodeBrg), 'SA', 1, 1, 1, IFNULL(a.SaldoAwal, 0) * IF(IFNULL(a.Konv, 0) = 0, 1, a.Konv),
   ROUND(IFNULL(a.SaldoAwal, 0) * IF(IFNULL(a.Konv, 0) = 0, 1, a.Konv) * IFNULL(a.HargaAvg, 0), 4), 0
   FROM tb_saldoawal a
 ) l GROUP BY l.KodeBrg
) x ON x.KodeBrg = b.KodeBrg
WHERE b.KodeBrg NOT IN ('SAP', 'SAPA')
ORDER BY b.KodeBrg)"_s;
    QString text = sql;
    text.replace(u"@a"_s, u"'"_s + from.toString(Qt::ISODate) + u"'"_s)
        .replace(u"@b"_s, u"'"_s + to.addDays(1).toString(Qt::ISODate) + u"'"_s);
    return text.arg(shared, cabang);
}

// The stock ageing's figures written for the bench as one statement: every
// stock row above 0 of an active item with its receipts of the six kinds,
// newest first, each matched with what of the stock it covers (a running
// sum of the newer ones) and its age bucket, the last one also carrying
// what no receipt covered; a stock row without receipts carries all of it.
QString ageingAggregate(const QString &shared, const QString &cabang)
{
    const QString sql = uR"(
SELECT b.DivisiBrg, b.KodeBrg, b.NamaBrg, b.Kondisi, b.KodeGol, g.NamaGol, b.GudangBrg, s.KodeGd, b.Satuan,
 b.HargaAvg, s.StockAkhir, f.SafetyStock, f.ROP, f.JenisBuffer, x.Jenis, x.Tgl, x.NoBukti, x.Harga, x.Umur,
 x.Cocok, x.Cocok * x.Harga AS Total, x.Cocok * b.HargaAvg AS NilaiAvg,
 CASE WHEN x.Umur IS NULL THEN 7 WHEN x.Umur < 30 THEN 1 WHEN x.Umur <= 60 THEN 2 WHEN x.Umur <= 90 THEN 3
  WHEN x.Umur <= 180 THEN 4 WHEN x.Umur <= 270 THEN 5 WHEN x.Umur <= 365 THEN 6 ELSE 7 END AS Kolom,
 IF(x.Sebelum IS NULL, s.StockAkhir, IF(x.Sebelum + x.Jml >= x.Semua, GREATEST(s.StockAkhir - x.Semua, 0), 0)) AS TakTertutup
FROM tm_stockbrg s JOIN tm_barang b ON b.KodeBrg = s.KodeBrg
LEFT JOIN tm_golongan g ON g.KodeGol = b.KodeGol
LEFT JOIN tr_bufferstock f ON f.KodeBrg = b.KodeBrg
LEFT JOIN (
 SELECT r.*, LEAST(r.Jml, r.Stock - r.Sebelum) AS Cocok FROM (
  SELECT r.KodeBrg, r.KodeGd, r.Jenis, r.Tgl, r.NoBukti, r.Jml, r.Harga, t.StockAkhir AS Stock,
   DATEDIFF(CURDATE(), r.Tgl) AS Umur,
   IFNULL(SUM(r.Jml) OVER (PARTITION BY r.KodeBrg, r.KodeGd ORDER BY r.Tgl DESC, r.NoBukti DESC
    ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS Sebelum,
   SUM(r.Jml) OVER (PARTITION BY r.KodeBrg, r.KodeGd) AS Semua
  FROM (
   SELECT d.KodeBrg, d.KodeGd, 'BT' AS Jenis, m.TglBeli AS Tgl, m.NoBeli AS NoBukti,
    d.Jml * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv) AS Jml, d.Harga / IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv) AS Harga
    FROM tr_beli_d d JOIN tr_beli_m m ON m.TransBeli = d.TransBeli AND m.NoBeli = d.NoBeli
    WHERE m.TglBatal IS NULL OR m.TglBatal <= '1900-01-01'
   UNION ALL SELECT m.KodeProduk, m.KodeGD, 'HP', m.TglProduksi, m.NoProduksi, m.JmlProduksi,
    IF(IFNULL(m.JmlProduksi, 0) = 0, 0, ROUND(m.Nilai / m.JmlProduksi, 2)) FROM tr_hasilproduksi_m m
   UNION ALL SELECT d.KodeBrg, d.KodeGdTujuan, 'MG', m.TglPindahGd, m.NoPindahGd, d.Jumlah * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv),
    IF(d.KodeGdAsal = 'GD', d.HargaJual, d.HargaAVG) / IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv)
    FROM tr_pindahgd_d d JOIN tr_pindahgd_m m ON m.NoPindahGd = d.NoPindahGd
    WHERE m.TglBatal IS NULL OR m.TglBatal <= '1900-01-01'
   UNION ALL SELECT d.KodeBrg, 'GD', 'MC', m.TglTerima, m.NoMutasi, d.Jml * IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv),
    d.Harga / IF(IFNULL(d.Konv, 0) = 0, 1, d.Konv)
    FROM %1.tr_mutasicabang_d d JOIN %1.tr_mutasicabang_m m ON m.NoMutasi = d.NoMutasi
    WHERE m.StatusMutasi = 'Terkunci' AND m.CabangTujuan = %2
   UNION ALL SELECT d.KodeBrg, d.KodeGD, 'BM', m.TglBeliMaklon, m.NoBeliMaklon, d.Jml, d.HargaJual
    FROM %1.tr_belimaklon_d d JOIN %1.tr_belimaklon_m m ON m.NoBeliMaklon = d.NoBeliMaklon
    WHERE m.CabangAsal = 'DSV' AND m.CabangTujuan = %2
   UNION ALL SELECT d.KodeBrg, d.KodeGd, 'KS', m.TglKoreksi, m.NoKoreksi, d.SelisihLebih, d.Harga
    FROM tr_koreksistc_d d JOIN tr_koreksistc_m m ON m.NoKoreksi = d.NoKoreksi WHERE m.JenisKoreksi = 'Tambah'
  ) r JOIN tm_stockbrg t ON t.KodeBrg = r.KodeBrg AND t.KodeGd = r.KodeGd
  WHERE t.StockAkhir > 0 AND r.Jml > 0
 ) r WHERE r.Sebelum < r.Stock
) x ON x.KodeBrg = s.KodeBrg AND x.KodeGd = s.KodeGd
WHERE b.Aktif = 'Y' AND s.StockAkhir > 0 AND b.KodeBrg NOT IN ('H001', 'P001')
ORDER BY s.KodeBrg, s.KodeGd, x.Tgl DESC, x.NoBukti DESC)"_s;
    return QString(sql).arg(shared, cabang);
}

// A bucket's cells as the report shows them: the quantity as a whole
// number (halves to even) in bucket `kolom`, 0 in the others.
QString bucketCells(db::Currency quantity, int kolom)
{
    QStringList cells;
    const qint64 whole = quantity.rounded(0).raw() / db::Currency::Scale;
    for (int b = 1; b <= 7; ++b)
        cells << QString::number(b == kolom ? whole : 0);
    return cells.join(u',');
}

db::Currency amount(const QVariant &v)
{
    return db::values::toCurrency(v);
}

// The ageing report's rows as figures to compare, sorted: "item|warehouse|
// receipt|age|quantity|value|value at average|buckets"; what no receipt
// covers has no receipt and no age.
QStringList ageingFigures(const db::Dataset &rows)
{
    const auto at = [&](const char *name) { return rows.fieldIndex(QString::fromLatin1(name)); };
    const int kode = at("KodeBrg"), gd = at("KodeGD"), no = at("NoBeli"), umur = at("UmurBrg"), jml = at("Jml"),
              total = at("Total"), avg = at("NilaiAvg");
    QStringList out;
    out.reserve(rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList buckets;
        for (int b = 1; b <= 7; ++b)
            buckets << rows.cell(r, rows.fieldIndex(u"Umur%1"_s.arg(b))).toString();
        out << QStringList{rows.cell(r, kode).toString(), rows.cell(r, gd).toString(), rows.cell(r, no).toString(),
                           rows.cell(r, umur).toString(), amount(rows.cell(r, jml)).toSql(),
                           amount(rows.cell(r, total)).toSql(), amount(rows.cell(r, avg)).toSql(), buckets.join(u',')}
                   .join(u'|');
    }
    out.sort();
    return out;
}

// The same figures from the aggregate's rows (a receipt's matched quantity,
// and what no receipt covers as a row of its own).
QStringList ageingFigures(MYSQL *bare, const QString &aggregate)
{
    const QByteArray sql = aggregate.toUtf8();
    if (mysql_real_query(bare, sql.constData(), sql.size()) != 0)
        throw std::runtime_error(mysql_error(bare));
    MYSQL_RES *result = mysql_use_result(bare);
    std::map<QByteArray, int> column;
    for (unsigned i = 0; i < mysql_num_fields(result); ++i)
        column[mysql_fetch_field_direct(result, i)->name] = int(i);
    QStringList out;
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const auto text = [&](const char *name) {
            const char *v = row[column.at(name)];
            return v ? QString::fromUtf8(v) : QString();
        };
        const auto number = [&](const char *name) { return db::Currency::parse(text(name)).value_or(db::Currency()); };
        const db::Currency hargaAvg = number("HargaAvg").rounded(2, db::RoundMode::HalfAwayFromZero);
        if (!text("NoBukti").isEmpty())
            out << QStringList{text("KodeBrg"), text("KodeGd"), text("NoBukti"), text("Umur"), number("Cocok").toSql(),
                               number("Total").toSql(), (number("Cocok") * hargaAvg).toSql(),
                               bucketCells(number("Cocok"), text("Kolom").toInt())}
                       .join(u'|');
        if (const db::Currency rest = number("TakTertutup"); rest > db::Currency())
            out << QStringList{text("KodeBrg"), text("KodeGd"), QString(), QString(), rest.toSql(), u"0"_s,
                               (rest * hargaAvg).toSql(), bucketCells(rest, 7)}
                       .join(u'|');
    }
    mysql_free_result(result);
    out.sort();
    return out;
}

// Throws naming the first row where the report's figures and the
// aggregate's differ.
void checkAgeing(const QStringList &expected, const QStringList &program)
{
    for (qsizetype i = 0; i < std::max(program.size(), expected.size()); ++i)
        if (program.value(i) != expected.value(i))
            throw std::runtime_error(qPrintable(u"the ageing differs from its aggregate at row %1 of %2/%3:"
                                                u" report \"%4\", aggregate \"%5\""_s
                                                    .arg(i).arg(program.size()).arg(expected.size())
                                                    .arg(program.value(i), expected.value(i))));
}

} // namespace

int main(int argc, char *argv[])
{
    // The program's own application object, as the program runs the forms.
    ui::Application application(argc, argv);
    const bench::Options options(application.arguments(), {.database = u"velmora_bench_analysis"_s, .runs = 5});
    db::ConnectionParams params = options.params;
    const int runs = options.runs;
    const QString only = options.text(u"--only"_s); // analysis, ageing or opening
    const bool fillOnly = options.integer(u"--fill-only"_s, 0) != 0; // prepare the database, time nothing
    const auto wanted = [&](const char *part) {
        return !fillOnly && (only.isEmpty() || only == QLatin1StringView(part));
    };
    const QString shared = params.database + u"_shared"_s;
    const int firstUses = options.integer(u"--first-uses"_s, 0, 0); // the ageing's rounds of cold first uses
    const QString coldCommand = options.text(u"--cold-command"_s);

    app::MainFields fields;
    fields.TglKerja = QDate(2025, 12, 31);
    fields.NamaCabang = kCabang;
    fields.KodeGD = u"GD"_s;
    app::TDmodul module(fields, app::Secrets{});
    module.sharedDatabase = shared;
    app::FUtama = &fields;
    app::Dmodul = &module;
    int status = 0;
    std::printf("bench: load at start %s\n", qPrintable(bench::loadAverage()));
    try {
        const double fill = prepare(params);
        db::Connection c(params);
        module.dbMydac.setParams(params);
        module.dbMydac.connect();
        MYSQL *bare = mysql_init(nullptr);
        bench::connectBare(bare, params);

        const auto lines = [&](const QString &table) { return bench::count(c, u"SELECT COUNT(*) FROM "_s + table); };
        const qint64 documentLines = lines(u"tr_beli_d"_s) + lines(u"tr_retbeli_d"_s) + lines(u"tr_jual_d"_s) +
                                     lines(u"tr_retjual_d"_s) + lines(u"tr_jualr_d"_s) + lines(u"tr_retjualr_d"_s) +
                                     lines(u"tr_pindahgd_d"_s) + lines(u"tr_koreksistc_d"_s) +
                                     lines(u"tr_hasilproduksi_d"_s) + lines(u"`"_s + shared + u"`.tr_mutasicabang_d"_s) +
                                     lines(u"`"_s + shared + u"`.tr_belimaklon_d"_s) +
                                     lines(u"`"_s + shared + u"`.tr_jualmaklon_d"_s) +
                                     lines(u"`"_s + shared + u"`.tr_returmaklon_d"_s);
        const auto december = [&](const QString &lines, const QString &header, const QString &key,
                                  const QString &date) {
            return bench::count(c, u"SELECT COUNT(*) FROM %1 d JOIN %2 m USING (%3) WHERE m.%4 >= '2025-12-01'"_s.arg(
                                       lines, header, key, date));
        };
        const qint64 inDecember =
            december(u"tr_beli_d"_s, u"tr_beli_m"_s, u"TransBeli, NoBeli"_s, u"TglBeli"_s) +
            december(u"tr_retbeli_d"_s, u"tr_retbeli_m"_s, u"TransRetB, NoRetB"_s, u"TglRetB"_s) +
            december(u"tr_jual_d"_s, u"tr_jual_m"_s, u"TransJual, NoJual"_s, u"TglJual"_s) +
            december(u"tr_retjual_d"_s, u"tr_retjual_m"_s, u"TransRetJ, NoRetJ"_s, u"TglRetJ"_s) +
            december(u"tr_jualr_d"_s, u"tr_jualr_m"_s, u"TransRetail, NoJualR"_s, u"TglJual"_s) +
            december(u"tr_retjualr_d"_s, u"tr_retjualr_m"_s, u"TransRetJ, NoRetJ"_s, u"TglRetJ"_s) +
            december(u"tr_pindahgd_d"_s, u"tr_pindahgd_m"_s, u"NoPindahGd"_s, u"TglPindahGd"_s) +
            december(u"tr_koreksistc_d"_s, u"tr_koreksistc_m"_s, u"NoKoreksi"_s, u"TglKoreksi"_s) +
            december(u"tr_hasilproduksi_d"_s, u"tr_hasilproduksi_m"_s, u"TransProd, NoProduksi"_s, u"TglProduksi"_s) +
            december(u"`"_s + shared + u"`.tr_mutasicabang_d"_s, u"`"_s + shared + u"`.tr_mutasicabang_m"_s,
                     u"NoMutasi"_s, u"TglKirim"_s);
        std::printf("bench: %lld items, %lld document lines (%lld of the branch's and transfers' in December 2025),"
                    " %lld stock rows above 0, %lld opening rows; %s\n",
                    lines(u"tm_barang"_s), documentLines, inDecember,
                    bench::count(c, u"SELECT COUNT(*) FROM tm_stockbrg WHERE StockAkhir > 0"_s),
                    lines(u"tb_saldoawal"_s),
                    fill > 0 ? qPrintable(u"filled in %1 s"_s.arg(fill, 0, 'f', 0)) : "fixture reused");
        std::fflush(stdout);

        // --- stock movement analysis, December, every warehouse and division ----------
        if (wanted("analysis")) {
            const QString aggregate = analysisAggregate(u"`"_s + shared + u"`"_s, c.quote(kCabang), QDate(2025, 12, 1),
                                                        QDate(2025, 12, 31));
            Timing form, firstPage, unit, plain;
            for (int run = 0; run <= runs; ++run) {
                const auto program = [&] {
                    inventory::TFAnalisaMutasi f;
                    f.show();
                    f.dtAwal->setValue(QDate(2025, 12, 1));
                    f.dtAkhir->setValue(QDate(2025, 12, 31));
                    f.dbCabang->clear();                // "Semua" warehouses
                    f.dbDivisiJual->setCurrentIndex(0); // every division
                    f.chkSaldo0->setChecked(true);
                    const auto [ms, firstMs] = displayTimed(f);
                    form.add(run, ms);
                    firstPage.add(run, firstMs);
                    if (f.dmdDisplay.recordCount() != kItems)
                        throw std::runtime_error("the analysis lists other than 100,000 items");
                };
                const auto byHand = [&] { plain.add(run, double(bench::replayBare(bare, {aggregate})) / 1e6); };
                // the sides take turns at going first
                if (run % 2 == 0) {
                    program();
                    byHand();
                } else {
                    byHand();
                    program();
                }
            }
            // The unit alone, without the form's grid.
            for (int run = 0; run <= std::min(runs, 4); ++run) {
                inventory::MutasiFilter filter;
                filter.tgl1 = QDate(2025, 12, 1);
                filter.tgl2 = QDate(2025, 12, 31);
                filter.Cabang = kCabang;
                QElapsedTimer t;
                t.start();
                const auto rows = inventory::analisaMutasi(module.dbMydac, filter, shared);
                unit.add(run, msSince(t));
            }
            show("stock movement analysis, December, Semua", form, plain, 15000);
            showPart("its first rows painted", firstPage);
            showPart("the analysis unit alone (no grid)", unit);
        }

        // --- stock ageing over every stock row ------------------------------------------
        if (wanted("ageing")) {
            const QString aggregate = ageingAggregate(u"`"_s + shared + u"`"_s, c.quote(kCabang));
            if (firstUses > 0 && coldCommand.isEmpty())
                throw std::runtime_error("--first-uses needs --cold-command");
            Timing form, firstPage, plain;
            std::vector<QStringList> figures; // of run 0 and of every cold first use, checked after the timing
            // The program as the user meets it: a new report form, the Display
            // click, until the grid is painted; returns the ms and those of its
            // first rows.
            const auto program = [&](bool keepFigures) {
                inventory::TfLapUmurBarang f;
                f.show();
                f.cbKondisi->setCurrentIndex(0); // "Semua"
                const std::pair<double, double> ms = displayTimed(f);
                if (keepFigures)
                    figures.push_back(ageingFigures(f.QRows));
                return ms;
            };
            const auto byHand = [&] { return double(bench::replayBare(bare, {aggregate})) / 1e6; };
            for (int run = 0; run <= runs; ++run) {
                const auto programRun = [&] {
                    const auto [ms, firstMs] = program(run == 0);
                    form.add(run, ms);
                    firstPage.add(run, firstMs);
                    if (run == 0)
                        std::printf("bench: the ageing lists %lld rows\n", qint64(figures.back().size()));
                };
                if (run % 2 == 0) {
                    programRun();
                    plain.add(run, byHand());
                } else {
                    plain.add(run, byHand());
                    programRun();
                }
            }
            // The program's own statement through the bare client: what of its
            // time is the server's.
            const inventory::AgeStatement st =
                inventory::ageReportStatement({}, inventory::AgeLimits::read(c), shared, kCabang);
            db::Query q(c, st.sql);
            q.bind(st.values);
            const QString statementSql = q.expandedSql();
            Timing statement;
            for (int run = 0; run <= std::min(runs, 1); ++run)
                statement.add(run, double(bench::replayBare(bare, {statementSql})) / 1e6);

            // The first uses, each side after the same cold start.
            std::vector<double> coldProgram, coldFirstRows, coldPlain, coldStatement;
            const auto cold = [&] { startCold(coldCommand, {&c, &module.dbMydac}, bare, params); };
            // Three sides, each after its own cold start, taking turns at going
            // first: the program, the aggregate, the program's statement alone.
            std::vector<QString> orders(static_cast<size_t>(firstUses));
            int step = 0;
            const auto side = [&](char name, const std::function<void()> &timed) {
                return [&, name, timed] {
                    orders[size_t(step++ / 3)] += QLatin1Char(name);
                    cold();
                    timed();
                };
            };
            bench::takeTurns(firstUses,
                             {side('p',
                                   [&] {
                                       const auto [ms, firstMs] = program(true);
                                       coldProgram.push_back(ms);
                                       coldFirstRows.push_back(firstMs);
                                   }),
                              side('a', [&] { coldPlain.push_back(byHand()); }),
                              side('s', [&] {
                                  coldStatement.push_back(double(bench::replayBare(bare, {statementSql})) / 1e6);
                              })});
            for (size_t i = 0; i < size_t(firstUses); ++i)
                std::printf("bench: first use %zu (order %s: program, aggregate, statement alone): program %8.0f ms"
                            " (first rows %6.0f), aggregate %8.0f ms, ratio %5.2f; its statement alone %8.0f ms\n",
                            i + 1, qPrintable(orders[i]), coldProgram[i], coldFirstRows[i], coldPlain[i],
                            coldProgram[i] / coldPlain[i], coldStatement[i]);

            const QStringList expected = ageingFigures(bare, aggregate);
            for (const QStringList &f : figures)
                checkAgeing(expected, f);
            std::printf("bench: the ageing's figures are its aggregate's (%zu uses checked)\n", figures.size());
            show("stock ageing, every stock row, no filter", form, plain, 5000);
            showPart("its first rows painted", firstPage);
            showPart("its statement alone, bare client", statement);
            if (firstUses > 0) {
                // Run 0's "first" above met whatever the server held, the
                // aggregate after the program: the cold rounds are the first use.
                std::printf("  (the \"first\" figures above are run 0's, not taken cold)\n");
                std::printf("stock ageing, first use after a cold start (%d rounds): program %8.0f ms (bare %8.0f),"
                            " median of the rounds' ratios %5.2f; first rows %6.0f ms; its statement alone %8.0f ms\n",
                            firstUses, bench::median(coldProgram), bench::median(coldPlain),
                            bench::medianRatio(coldProgram, coldPlain), bench::median(coldFirstRows),
                            bench::median(coldStatement));
            }
        }

        // --- opening stock grid ------------------------------------------------------------
        if (wanted("opening")) {
            Timing form, plain;
            for (int run = 0; run <= runs; ++run) {
                QElapsedTimer t;
                t.start();
                QStringList sent;
                {
                    inventory::TFPersediaanAwal f;
                    f.show();
                    sent = sentBy(module.dbMydac, [&] { f.btnDisplay->click(); });
                    QApplication::processEvents(); // the grid painted
                    form.add(run, msSince(t));
                    if (run == 0)
                        std::printf("bench: the opening stock grid lists %lld rows\n", qint64(f.QGrid.recordCount()));
                }
                plain.add(run, double(bench::replayBare(bare, sent.filter(u"SELECT"_s))) / 1e6);
            }
            show("opening stock: form opened, grid filled", form, plain, 1000);
        }
        mysql_close(bare);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        status = 1;
    }
    std::printf("bench: load at end %s\n", qPrintable(bench::loadAverage()));
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return status;
}
