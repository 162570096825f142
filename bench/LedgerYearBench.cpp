// The general ledger's two long runs on a large branch: 1,500 accounts and
// 1,000,000 validated journal lines in 2024 (--lines).
//
// The year-end closing of 2024: its first run (the chart of 2025 made) and
// the runs again, beside one plain aggregate of the year's balances; and
// how long the saves of the new year wait on the closing: a second
// connection saves 2-line journals of 2025 through the journal store, one
// after the other, while the closing runs, beside the same saves with
// nothing else running.
//
// The rebuild of June's automatic journals (300 days and cashiers of retail
// sales, 3,000 purchases, 1,000 supplier payments of three purchases each):
// the first run, which writes every journal anew, then the run of each kind
// as "F9 - Simpan" starts it beside the same rows written set-based by hand
// through a bare client (checked row for row against the program's), the
// sides taking turns; the figures are the medians of the runs' ratios, the
// first use and the warm runs apart. `--only rebuild` needs no year of
// journals: it fills June and the accounts it books to by itself.
//
//   build-rel/bench/velmora_bench_ledger_year [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--runs N] [--closings N] [--only yearend|rebuild]
//       [--year-from DATABASE] [--lines N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_h3_gl") is loaded with the whole db/ folder when it has no
// journal routines yet; its chart and journal lines of 2024 are copied from
// the branch that velmora_bench_statements fills (--year-from, default
// "velmora_bench_statements"; fill it with the same --lines, 1,000,000 when
// not given), June's documents are generated.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "ledger/JournalEntry.h"
#include "ledger/JournalRebuild.h"
#include "ledger/YearEnd.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The lines of 2024 (--lines); the statements' bench fills its branch with
// as many.
int yearLines = 1000000;

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The chart and the journals of 2024 from the statements' bench branch, and
// its company row; unless they are here already.
void copyYear(db::Connection &c, const QString &from)
{
    if (bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d WHERE Jns_jurnal = 'JU'"_s) == yearLines
        && bench::count(c, u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = 2024"_s) >= 1506)
        return;
    std::printf("bench: copying the year from %s ...\n", qPrintable(from));
    std::fflush(stdout);
    if (!QRegularExpression(u"^[A-Za-z0-9_]+$"_s).match(from).hasMatch())
        throw std::runtime_error("--year-from takes a database name");
    const QString f = u'`' + from + u'`';
    c.exec(u"TRUNCATE TABLE tjurnal_d; TRUNCATE TABLE tjurnal_m; TRUNCATE TABLE tjurnal_bulan; DELETE FROM mperkiraan;"
           " DELETE FROM mKonfigurasi WHERE idKonfigurasi = 1;"
           " INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk, PerkiraanSHUThnLalu,"
           " PerkiraanSHUThnBerjalan, PerkiraanTaksiranPajak, KotaTdTgn, TahunTrs)"
           " VALUES (1, 3, 6, '310001', '310002', '610001', 'Semarang', 2024);"
           " INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Neraca, DK, Sub, Sub_perk, Saldo_awal)"
           " SELECT Tahun, Kode_perk, Nama_perk, Neraca, DK, Sub, IF(Neraca = 2, 'True', 'False'), Saldo_awal"
           " FROM %1.mperkiraan WHERE Tahun = 2024;"
           " INSERT INTO tjurnal_m (Tanggal, No_bukti, Status_Val, Jns_jurnal, Tgl_validasi)"
           " SELECT Tanggal, No_bukti, Status_Val, Jns_jurnal, Tgl_validasi FROM %1.tjurnal_m WHERE Jns_jurnal = 'JU';"
           " INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)"
           " SELECT Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal FROM %1.tjurnal_d"
           " WHERE Jns_jurnal = 'JU'"_s.arg(f));
}

// June 2024: 10 cashiers selling 10 sales of 3 lines a day for 30 days;
// 3,000 purchases of 100 suppliers; 1,000 payments, each of three
// purchases of its supplier. The "AutoJurnal" accounts are the chart's.
void fillJune(db::Connection &c)
{
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_beli_m WHERE NoBeli LIKE 'HB%'"_s) == 3000
        && bench::count(c, u"SELECT COUNT(*) FROM tr_bayarbeli_m WHERE NoBayarB LIKE 'HP%'"_s) == 1000
        && bench::count(c, u"SELECT COUNT(*) FROM tr_jualr_m WHERE NoJualR LIKE 'HR%'"_s) == 3000)
        return;
    std::printf("bench: filling June ...\n");
    std::fflush(stdout);
    c.exec(u"DELETE FROM tm_posting; DELETE FROM tjurnal_d WHERE Jns_jurnal = 'JK'; DELETE FROM tjurnal_m WHERE Jns_jurnal = 'JK';"
           " DELETE FROM tr_scrbayarbeli; DELETE FROM tr_bayarbeli_d; DELETE FROM tr_bayarbeli_m;"
           " DELETE FROM tr_beli_d; DELETE FROM tr_beli_m; DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m;"
           " DELETE FROM tm_supplier WHERE KodeSupp LIKE 'HS%';"
           " DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'Trans Jual Retail', 'Trans Beli', 'Trans Bayar Beli');"
           " INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
           " ('AutoJurnal','Kas','110001'), ('AutoJurnal','Hpp','510001'), ('AutoJurnal','PendapatanDiskon','410002'),"
           " ('AutoJurnal','PersediaanBarang','111001'), ('AutoJurnal','PendapatanPenjualan','410001'),"
           " ('AutoJurnal','MasterSupplier','210'), ('Trans Jual Retail','TrJualR1','JR'),"
           " ('Trans Beli','TrBeli1','BT'), ('Trans Bayar Beli','TrBayarBeli1','YB');"
           " INSERT INTO tm_supplier (KodeSupp, NamaSupp) SELECT CONCAT('HS', LPAD(seq, 3, '0')), CONCAT('PEMASOK ', seq)"
           " FROM seq_1_to_100;"
           // sale s (1..3000): day 1 + (s-1) div 100, cashier 1 + (s-1) mod 10
           " INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg) VALUES ('X', 'BARANG X');"
           " INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, kasir, Nilai)"
           " SELECT 'JR', CONCAT('HR', LPAD(seq, 6, '0')), DATE_ADD('2024-06-01', INTERVAL (seq - 1) DIV 100 DAY),"
           " CONCAT('KASIR', 1 + (seq - 1) MOD 10), 0 FROM seq_1_to_3000;"
           " INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, Harga, Disc, Jml, HargaAvg)"
           " SELECT 'JR', CONCAT('HR', LPAD(s.seq, 6, '0')), i.seq, 'X', 1000 * i.seq, IF(s.seq MOD 3 = 0, 50, 0),"
           " 1 + s.seq MOD 4, 700 * i.seq FROM seq_1_to_3000 s JOIN seq_1_to_3 i;"
           // purchase b (1..3000) of supplier 1 + ((b-1) div 3) mod 100
           " INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NamaSupp, NoSJ, Nilai)"
           " SELECT 'BT', CONCAT('HB', LPAD(seq, 6, '0')), DATE_ADD('2024-06-01', INTERVAL (seq - 1) DIV 100 DAY),"
           " CONCAT('HS', LPAD(1 + ((seq - 1) DIV 3) MOD 100, 3, '0')), CONCAT('PEMASOK ', 1 + ((seq - 1) DIV 3) MOD 100),"
           " CONCAT('SJ', seq), 100000 + seq FROM seq_1_to_3000;"
           // payment p (1..1000) of purchases 3p-2 .. 3p
           " INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp)"
           " SELECT CONCAT('HP', LPAD(seq, 6, '0')), DATE_ADD('2024-06-01', INTERVAL (seq - 1) DIV 34 DAY),"
           " CONCAT('HS', LPAD(1 + (seq - 1) MOD 100, 3, '0')) FROM seq_1_to_1000;"
           " INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai)"
           " SELECT CONCAT('HP', LPAD(p.seq, 6, '0')), i.seq, 'BT', CONCAT('HB', LPAD(3 * p.seq - 3 + i.seq, 6, '0')),"
           " 100000 + 3 * p.seq - 3 + i.seq FROM seq_1_to_1000 p JOIN seq_1_to_3 i;"
           " INSERT INTO tr_bayarbeli_d (NoBayarB, ItemDBayarB, KodeByr, Bank, Nilai)"
           " SELECT CONCAT('HP', LPAD(seq, 6, '0')), 1, 'TUNAI', '', 300000 + 9 * seq - 3 FROM seq_1_to_1000"_s);
}

// ---------------------------------------------------------------- year end

// A 2-line journal of 2 January 2025 through the journal store.
struct NewYearSaver {
    db::Connection connection;
    int next = 0;

    explicit NewYearSaver(const db::ConnectionParams &p) : connection(p) { connection.connect(); }

    double save()
    {
        ledger::JournalHeader h;
        h.date = QDate(2025, 1, 2);
        h.number = u"JU2501%1"_s.arg(++next, 5, 10, QLatin1Char('0'));
        h.description = u"Jurnal tahun baru"_s;
        h.user = u"BENCH"_s;
        const db::Currency amount = db::Currency::fromInteger(1000 + next);
        const std::vector<ledger::JournalLine> lines{{u"510001"_s, {}, amount, {}, 0}, {u"110001"_s, {}, {}, amount, 0}};
        QElapsedTimer t;
        t.start();
        const auto r = ledger::saveJournal(connection, h, lines, [](const QString &) { return true; });
        const double ms = msSince(t);
        if (r.outcome != app::DocumentSaveResult::Saved) {
            std::fprintf(stderr, "bench: new-year journal not saved: %s\n", qPrintable(r.message));
            std::exit(1);
        }
        return ms;
    }
    void takeOut()
    {
        connection.exec(u"DELETE FROM tjurnal_d WHERE Jns_jurnal = 'JU' AND No_bukti LIKE 'JU2501%';"
                        " DELETE FROM tjurnal_m WHERE Jns_jurnal = 'JU' AND No_bukti LIKE 'JU2501%'"_s);
    }
};

void yearEnd(db::Connection &c, const db::ConnectionParams &p, int closings)
{
    // The plain side takes turns with the closing: before it on even runs,
    // after it on odd ones.
    bench::Figures plain;
    const auto plainRun = [&] {
        plain.add(bench::timed(c, u"SELECT d.Kode_perk, SUM(d.Debet), SUM(d.Kredit) FROM tjurnal_m m JOIN tjurnal_d d"
                                  " ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti AND d.Tanggal = m.Tgl_validasi"
                                  " WHERE m.Tanggal BETWEEN '2024-01-01' AND '2024-12-31' GROUP BY d.Kode_perk"_s));
    };

    // The first closing makes the chart of 2025; the later ones run again
    // over it, while another connection saves journals of 2025.
    c.exec(u"DELETE FROM mperkiraan WHERE Tahun = 2025; UPDATE mKonfigurasi SET TahunTrs = 2024 WHERE idKonfigurasi = 1"_s);
    bench::Figures closing;
    {
        plainRun();
        QElapsedTimer t;
        t.start();
        ledger::closeYear(2024);
        closing.addMs(msSince(t));
    }
    NewYearSaver saver(p);
    std::vector<double> idle, during;
    for (int i = 0; i < 30; ++i)
        idle.push_back(saver.save());
    for (int run = 1; run < closings; ++run) {
        if (run % 2 == 0)
            plainRun();
        std::atomic<bool> closed{false};
        std::vector<double> these;
        std::thread other([&] {
            while (!closed.load())
                these.push_back(saver.save());
        });
        QElapsedTimer t;
        t.start();
        ledger::closeYear(2024);
        closing.addMs(msSince(t));
        closed.store(true);
        other.join();
        if (run % 2 == 1)
            plainRun();
        during.insert(during.end(), these.begin(), these.end());
        std::printf("  closing run %d: %.0f ms, %zu new-year saves meanwhile, the longest %.1f ms\n", run,
                    closing.ms.back(), these.size(), these.empty() ? 0.0 : *std::max_element(these.begin(), these.end()));
        std::fflush(stdout);
    }
    saver.takeOut();

    const double baseFirst = plain.ms.front();
    const double baseWarm = bench::median(std::vector<double>(plain.ms.begin() + 1, plain.ms.end()));
    const double warm = bench::median(std::vector<double>(closing.ms.begin() + 1, closing.ms.end()));
    std::printf("plain aggregate of the year's balances   first %8.0f ms   warm %8.0f ms\n", baseFirst, baseWarm);
    std::printf("year-end closing 2024 (goal <= 1,000 ms) first %8.0f ms (x%5.2f)   again %8.0f ms (x%5.2f), longest %.0f ms,"
                " median ratio of the runs again %5.2f (%d runs)\n",
                closing.ms.front(), closing.ms.front() / baseFirst, warm, warm / baseWarm, closing.max(),
                bench::medianRatio(closing.ms, plain.ms, 1), closings);
    std::printf("new-year journal saves (2 lines): alone median %.1f ms, max %.1f ms; during the closings %zu saves,"
                " median %.1f ms, max %.1f ms\n",
                bench::median(idle), *std::max_element(idle.begin(), idle.end()), during.size(),
                bench::median(during), during.empty() ? 0.0 : *std::max_element(during.begin(), during.end()));
    std::fflush(stdout);
}

// ----------------------------------------------------------------- rebuild

// The "AutoJurnal" accounts of June's documents and the chart's code
// lengths, for a run of the rebuild alone (the year's copy brings them too).
void ensureRebuildChart(db::Connection &c)
{
    c.exec(u"INSERT IGNORE INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 6);"
           " INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Neraca, DK, Sub, Sub_perk, Saldo_awal) VALUES"
           " (2024, '110001', 'Kas', 2, 'D', '', 'True', 0), (2024, '111001', 'Persediaan', 2, 'D', '', 'True', 0),"
           " (2024, '210', 'Hutang Dagang', 1, 'K', '', 'False', 0), (2024, '410001', 'Penjualan', 2, 'K', '', 'True', 0),"
           " (2024, '410002', 'Diskon Penjualan', 2, 'D', '', 'True', 0), (2024, '510001', 'Hpp', 2, 'D', '', 'True', 0)"_s);
}

// June's automatic journals as stored: every header but the time of its
// last edit, every line.
QStringList juneBooks(db::Connection &c)
{
    QStringList out;
    for (const QString &sql :
         {u"SELECT Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, Pst, Tgl_validasi, User"
          " FROM tjurnal_m WHERE Jns_jurnal = 'JK' AND Tgl_validasi BETWEEN '2024-06-01' AND '2024-06-30'"
          " ORDER BY No_bukti, Tgl_validasi"_s,
          u"SELECT Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi FROM tjurnal_d"
          " WHERE Jns_jurnal = 'JK' AND Tanggal BETWEEN '2024-06-01' AND '2024-06-30' ORDER BY No_bukti, Tanggal, Row_id"_s}) {
        db::Query q(c, sql);
        q.open();
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < q.fieldCount(); ++f)
                cells << (q.cell(r, f).isNull() ? u"NULL"_s : q.cell(r, f).toString());
            out << cells.join(u'|');
        }
    }
    return out;
}

// June's rebuild written by hand, for June's documents as fillJune lays
// them out (no sale with a journal of its own, no cash on a purchase, no
// payment paying more or less than it settles, every amount above 0), with
// their journals there already: per kind, the headers' edit time set, the
// lines deleted and inserted again by one INSERT ... SELECT from the
// documents.
QStringList handWrittenRebuild()
{
    const auto renew = [&](const QString &code) {
        return QStringList{u"START TRANSACTION"_s,
                           u"UPDATE tjurnal_m m SET m.Tgl_Edit = NOW() WHERE m.Jns_jurnal = 'JK' AND m.Sandi_Trans_Id = '%1'"
                           " AND m.Tgl_validasi BETWEEN '2024-06-01' AND '2024-06-30'"_s.arg(code),
                           u"DELETE d FROM tjurnal_d d JOIN tjurnal_m m ON m.Jns_jurnal = d.Jns_jurnal"
                           " AND m.No_bukti = d.No_bukti AND m.Tgl_validasi = d.Tanggal WHERE d.Jns_jurnal = 'JK'"
                           " AND m.Sandi_Trans_Id = '%1' AND m.Tgl_validasi BETWEEN '2024-06-01' AND '2024-06-30'"_s.arg(code)};
    };
    QStringList sql = renew(u"JR"_s);
    sql << u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Jns_jurnal)"
           " SELECT YEAR(r.TglJual), r.TglJual, r.No_bukti, ROW_NUMBER() OVER (PARTITION BY r.No_bukti ORDER BY r.n),"
           " r.akun, IF(r.debet = 1, r.nilai, 0), IF(r.debet = 1, 0, r.nilai), 'JK'"
           " FROM (SELECT s.TglJual, j.No_bukti, a.n, a.akun, a.debet,"
           " CASE a.n WHEN 1 THEN s.c WHEN 2 THEN s.h - s.dc WHEN 3 THEN s.dc WHEN 4 THEN s.c ELSE s.h END AS nilai"
           " FROM (SELECT m.TglJual, m.kasir, SUM(d.Jml * d.HargaAvg) AS c, SUM(d.Jml * d.Harga) AS h,"
           " SUM(d.Jml * d.Disc) AS dc FROM tr_jualr_m m JOIN tr_jualr_d d ON d.TransRetail = m.TransRetail"
           " AND d.NoJualR = m.NoJualR WHERE m.TglBatal IS NULL AND m.TglJual BETWEEN '2024-06-01' AND '2024-06-30'"
           " GROUP BY m.TglJual, m.kasir) s"
           " STRAIGHT_JOIN tjurnal_m j ON j.Jns_jurnal = 'JK' AND j.Sandi_Trans_Id = 'JR' AND j.Nobukti_Rtl = s.kasir"
           " AND j.Tgl_validasi = s.TglJual"
           " STRAIGHT_JOIN (SELECT 1 AS n, '510001' AS akun, 1 AS debet UNION ALL SELECT 2, '110001', 1"
           " UNION ALL SELECT 3, '410002', 1 UNION ALL SELECT 4, '111001', 0 UNION ALL SELECT 5, '410001', 0) a) r"
           " WHERE r.nilai <> 0"_s
        << u"COMMIT"_s;
    sql << renew(u"BT"_s)
        << u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Jns_jurnal)"
           " SELECT YEAR(b.TglBeli), DATE(b.TglBeli), j.No_bukti, x.n, IF(x.n = 1, '111001', p.Kode_perk),"
           " IF(x.n = 1, b.Nilai, 0), IF(x.n = 1, 0, b.Nilai), 'JK'"
           " FROM tr_beli_m b STRAIGHT_JOIN tjurnal_m j ON j.Jns_jurnal = 'JK' AND j.Sandi_Trans_Id = b.TransBeli"
           " AND j.Nobukti_Rtl = b.NoBeli"
           " STRAIGHT_JOIN mperkiraan p ON p.Tahun = YEAR(b.TglBeli) AND p.Master_kode = b.KodeSupp AND p.Kode_perk LIKE '210%'"
           " JOIN (SELECT 1 AS n UNION ALL SELECT 2) x"
           " WHERE b.TglBeli >= '2024-06-01' AND b.TglBeli < '2024-07-01'"_s
        << u"COMMIT"_s;
    sql << renew(u"YB"_s)
        << u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Jns_jurnal)"
           " SELECT YEAR(m.TglBayarB), DATE(m.TglBayarB), j.No_bukti, x.n, IF(x.n = 1, p.Kode_perk, '110001'),"
           " IF(x.n = 1, s.nilai, 0), IF(x.n = 1, 0, u.nilai), 'JK'"
           " FROM tr_bayarbeli_m m"
           " STRAIGHT_JOIN (SELECT NoBayarB, SUM(Nilai) AS nilai FROM tr_scrbayarbeli GROUP BY NoBayarB) s"
           " ON s.NoBayarB = m.NoBayarB"
           " STRAIGHT_JOIN (SELECT NoBayarB, SUM(Nilai) AS nilai FROM tr_bayarbeli_d GROUP BY NoBayarB) u"
           " ON u.NoBayarB = m.NoBayarB"
           " STRAIGHT_JOIN tjurnal_m j ON j.Jns_jurnal = 'JK' AND j.Sandi_Trans_Id = 'YB' AND j.Nobukti_Rtl = m.NoBayarB"
           " STRAIGHT_JOIN mperkiraan p ON p.Tahun = YEAR(m.TglBayarB) AND p.Master_kode = m.KodeSupp AND p.Kode_perk LIKE '210%'"
           " JOIN (SELECT 1 AS n UNION ALL SELECT 2) x"
           " WHERE m.TglBayarB >= '2024-06-01' AND m.TglBayarB < '2024-07-01'"_s
        << u"COMMIT"_s;
    return sql;
}

struct KindRows {
    ledger::RebuildKind kind;
    const char *name;
    std::vector<ledger::RebuildRow> rows;
};

void rebuild(db::Connection &c, const db::ConnectionParams &p, int runs)
{
    const ledger::RebuildSettings settings = ledger::readRebuildSettings(c);
    std::vector<KindRows> kinds{{ledger::RebuildKind::Retail, "retail days", {}},
                                {ledger::RebuildKind::Purchase, "purchases", {}},
                                {ledger::RebuildKind::Payment, "payments", {}}};
    const ledger::RebuildFilter june{QDate(2024, 6, 1), QDate(2024, 6, 30), {}};
    for (KindRows &k : kinds) {
        db::Query q(c, ledger::rebuildSourceSql(k.kind));
        ledger::bindRebuildSource(q, k.kind, june);
        q.open();
        k.rows = ledger::rebuildRows(q);
        std::printf("bench: %zu source rows of %s\n", k.rows.size(), k.name);
    }
    const auto yes = [](const QString &) { return true; };
    qlonglong statements = 0;
    // "F9 - Simpan" of each kind on the rows the list displayed.
    const auto program = [&] {
        statements = 0;
        c.setStatementHook([&](const QString &) { ++statements; });
        QElapsedTimer t;
        t.start();
        for (const KindRows &k : kinds) {
            const auto r = ledger::rebuildJournals(c, k.kind, k.rows, settings, yes);
            if (r.outcome != app::DocumentSaveResult::Saved) {
                std::fprintf(stderr, "bench: %s not rebuilt: %s\n", k.name, qPrintable(r.message));
                std::exit(1);
            }
        }
        const double ms = msSince(t);
        c.setStatementHook({});
        return ms;
    };
    // The first run writes June's journals anew (and, on a new database, the
    // suppliers' accounts); every run after it rewrites them, as a repair does.
    c.exec(u"DELETE d FROM tjurnal_d d JOIN tjurnal_m m ON m.Jns_jurnal = d.Jns_jurnal AND m.No_bukti = d.No_bukti"
           " AND m.Tgl_validasi = d.Tanggal WHERE d.Jns_jurnal = 'JK' AND m.Tgl_validasi BETWEEN '2024-06-01' AND '2024-06-30';"
           " DELETE FROM tjurnal_m WHERE Jns_jurnal = 'JK' AND Tgl_validasi BETWEEN '2024-06-01' AND '2024-06-30'"_s);
    const double firstWrite = program();
    std::printf("first rebuild of June, every journal new: %.0f ms, %lld statements\n", firstWrite, statements);

    // The hand-written side leaves the program's rows, row for row.
    MYSQL *bare = mysql_init(nullptr);
    bench::connectBare(bare, p);
    const QStringList byHand = handWrittenRebuild();
    const QStringList programBooks = juneBooks(c);
    bench::replayBare(bare, byHand);
    const QStringList handBooks = juneBooks(c);
    if (handBooks != programBooks) {
        for (qsizetype i = 0; i < std::min(handBooks.size(), programBooks.size()); ++i)
            if (handBooks[i] != programBooks[i]) {
                std::fprintf(stderr, "bench: row %lld differs: by hand %s, program %s\n", qlonglong(i),
                             qPrintable(handBooks[i]), qPrintable(programBooks[i]));
                break;
            }
        std::fprintf(stderr, "bench: the rebuild by hand leaves other rows than the program (%lld against %lld)\n",
                     qlonglong(handBooks.size()), qlonglong(programBooks.size()));
        std::exit(1);
    }
    std::printf("bench: the rebuild by hand leaves the program's %lld rows of June, row for row\n",
                qlonglong(programBooks.size()));

    std::vector<double> programMs, handMs;
    bench::takeTurns(runs, {[&] { programMs.push_back(program()); },
                            [&] { handMs.push_back(double(bench::replayBare(bare, byHand)) / 1e6); }});
    const bool same = juneBooks(c) == programBooks;
    mysql_close(bare);
    for (size_t r = 0; r < programMs.size(); ++r)
        std::printf("  run %2zu: program %6.0f ms, by hand %6.0f ms, ratio %5.2f\n", r + 1, programMs[r], handMs[r],
                    programMs[r] / handMs[r]);
    std::printf("rebuild of June (300 days and cashiers, 3,000 purchases, 1,000 payments), %d runs taking turns:\n"
                "  program median %.0f ms (%lld statements), set-based by hand median %.0f ms (%lld statements)\n"
                "  first use: program %.0f ms, by hand %.0f ms, ratio %.2f; warm (runs 2..%d) median ratio %.2f;"
                " all runs median ratio %.2f (goal <= 2)\n"
                "  rows after the runs %s the program's first\n",
                runs, bench::median(programMs), statements, bench::median(handMs), qlonglong(byHand.size()),
                programMs.front(), handMs.front(), programMs.front() / handMs.front(), runs,
                bench::medianRatio(programMs, handMs, 1), bench::medianRatio(programMs, handMs), same ? "equal" : "DIFFER FROM");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const bench::Options options(application.arguments(), {.database = u"velmora_bench_h3_gl"_s, .runs = 15,
                                                           .fewestRuns = 3, .user = bench::loginUser()});
    const db::ConnectionParams &p = options.params;
    const QString only = options.text(u"--only"_s);
    yearLines = options.integer(u"--lines"_s, yearLines, 2);
    bench::loadBranchUnless(p, u"SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :db"
                               " AND ROUTINE_NAME = 'jrn_BangunUlang'"_s);
    std::printf("bench: load at start %s\n", qPrintable(bench::loadAverage()));
    app::MainFields fields;
    fields.TglKerja = QDate(2024, 12, 31);
    app::TDmodul module(fields, app::Secrets{});
    app::FUtama = &fields;
    app::Dmodul = &module;
    int rc = 0;
    try {
        module.dbMydac.setParams(p);
        module.dbMydac.connect();
        db::Connection &c = module.dbMydac;
        // The rebuild alone needs no year of journals; June's documents
        // serve the rebuild alone.
        if (only != u"rebuild"_s)
            copyYear(c, options.text(u"--year-from"_s, u"velmora_bench_statements"_s));
        if (only != u"yearend"_s) {
            ensureRebuildChart(c);
            fillJune(c);
        }
        std::printf("bench: %lld accounts of 2024, %lld journal lines\n",
                    bench::count(c, u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = 2024"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d"_s));
        if (only != u"yearend"_s)
            rebuild(c, p, options.runs);
        if (only != u"rebuild"_s)
            yearEnd(c, p, std::max(2, options.integer(u"--closings"_s, 6)));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
        // Who held what the run waited for.
        try {
            db::Connection look(p);
            look.connect();
            db::Query q(look, u"SELECT trx_mysql_thread_id, trx_state, trx_started, trx_rows_locked,"
                              " LEFT(IFNULL(trx_query, ''), 120) FROM information_schema.INNODB_TRX"_s);
            q.open();
            for (int r = 0; r < q.recordCount(); ++r)
                std::fprintf(stderr, "bench: open transaction %s %s %s rows %s: %s\n", qPrintable(q.cell(r, 0).toString()),
                             qPrintable(q.cell(r, 1).toString()), qPrintable(q.cell(r, 2).toString()),
                             qPrintable(q.cell(r, 3).toString()), qPrintable(q.cell(r, 4).toString()));
        } catch (const std::exception &) {
        }
    }
    std::printf("bench: load at end %s\n", qPrintable(bench::loadAverage()));
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
