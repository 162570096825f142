// How long the financial statements take on a large branch: 1,500 accounts
// and 1,000,000 validated journal lines in one year. The balance sheet, the
// profit and loss by its layout file and the two detailed statements at 31
// December, from the print button to laid-out pages, each beside one plain
// aggregate of the same balances on the server; and where the time goes:
// the balance routine, the build with its work table, and the layout.
//
//   build-rel/bench/velmora_bench_statements [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--lines N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_statements") is loaded with the whole db/ folder when it
// has no statement tables yet, then filled unless it holds the lines already.

#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/report/Output.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "statements/StatementStore.h"
#include "statements/Statements.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QDate kDate(2024, 12, 31);

// Classes 1 to 6 ("100" ... "600"), ten main accounts a class ("110" ...
// "209" ...), 24 sub-accounts each ("110001" ...): 1,506 accounts; the
// year's journals between sub-accounts, two lines each, in two divisions.
void fill(db::Connection &c, int lines)
{
    std::printf("bench: filling %d journal lines ...\n", lines);
    std::fflush(stdout);
    c.exec(u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM mperkiraan WHERE Tahun = 2024;"
           " DELETE FROM mKonfigurasi WHERE idKonfigurasi = 1;"
           " INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk, PerkiraanSHUThnLalu,"
           " PerkiraanSHUThnBerjalan, PerkiraanTaksiranPajak, KotaTdTgn) VALUES (1, 3, 6, '310001', '310002', '610001', 'Semarang')"_s);
    c.exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Neraca, DK, Sub, Saldo_awal)"
           " SELECT 2024, CONCAT(seq, '00'), CONCAT('KELAS ', seq), 0, IF(seq IN (2, 3, 4), 'K', 'D'), '', 0 FROM seq_1_to_6"
           " UNION ALL SELECT 2024, CONCAT(k.seq, m.seq), CONCAT('POKOK ', k.seq, m.seq), 1, IF(k.seq IN (2, 3, 4), 'K', 'D'), '', 0"
           "   FROM seq_1_to_6 k JOIN seq_10_to_19 m"
           " UNION ALL SELECT 2024, CONCAT(k.seq, m.seq, LPAD(s.seq, 3, '0')), CONCAT('RINCIAN ', k.seq, m.seq, s.seq), 2,"
           "   IF(k.seq IN (2, 3, 4) OR (k.seq = 1 AND m.seq = 19), 'K', 'D'), IF(s.seq MOD 4 = 0, 'S', ''),"
           "   IF(k.seq = 1, 100000, IF(k.seq IN (2, 3), 50000, 0)) FROM seq_1_to_6 k JOIN seq_10_to_19 m JOIN seq_1_to_24 s"_s);
    c.exec(u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Status_Val, Jns_jurnal, Tgl_validasi)"
           " SELECT DATE_ADD('2024-01-01', INTERVAL seq MOD 366 DAY), CONCAT('BS', seq), '1', 'JU',"
           "  DATE_ADD('2024-01-01', INTERVAL seq MOD 366 DAY) FROM seq_1_to_%1"_s.arg(lines / 2));
    // line r of journal j books to sub-account n of 1,440
    c.exec(u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)"
           " SELECT 2024, DATE_ADD('2024-01-01', INTERVAL j MOD 366 DAY), CONCAT('BS', j), r,"
           "  CONCAT(1 + n DIV 240, 10 + (n DIV 24) MOD 10, LPAD(1 + n MOD 24, 3, '0')),"
           "  IF(r = 1, 10 + j MOD 90, 0), IF(r = 2, 10 + j MOD 90, 0), IF(j MOD 2 = 0, 'Toko', 'Grosir'), 'JU'"
           " FROM (SELECT seq DIV 2 AS j, 1 + seq MOD 2 AS r, ((seq DIV 2) * 7 + (seq MOD 2) * 13) MOD 1440 AS n"
           "       FROM seq_2_to_%1) x"_s.arg(lines + 1));
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void printFigure(const char *what, const bench::Figures &f, double baseFirst, double baseWarm)
{
    const double first = f.ms.front();
    const double warm = bench::median(std::vector<double>(f.ms.begin() + 1, f.ms.end()));
    std::printf("%-44s first %8.0f ms (x%5.2f)   warm %8.0f ms (x%5.2f)\n", what, first, baseFirst > 0 ? first / baseFirst : 0,
                warm, baseWarm > 0 ? warm / baseWarm : 0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bench::Options options(QApplication::arguments(),
                                 {.database = u"velmora_bench_statements"_s, .runs = 5, .user = bench::loginUser()});
    const db::ConnectionParams &p = options.params;
    const int lines = options.integer(u"--lines"_s, 1000000);
    const int runs = std::max(2, options.runs);

    bench::loadBranchUnless(p, u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = :db"
                               " AND TABLE_NAME = 'laprincianneraca'"_s);
    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>());
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(u"Report"_s);
    {
        QFile f(folder.filePath(u"Report/LapRugiLaba.txt"_s));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write("PENDAPATAN\n");
        for (int m = 10; m < 20; ++m)
            f.write(QStringLiteral("Pokok 4%1#4%1\n").arg(m).toUtf8());
        f.write("JUMLAH PENDAPATAN@\n");
        for (int k = 5; k <= 6; ++k)
            for (int m = 10; m < 20; ++m)
                f.write(QStringLiteral("Pokok %1%2#%1%2\n").arg(k).arg(m).toUtf8());
        f.write("JUMLAH BIAYA@\nLABA (RUGI)$\nLABA BERSIH%\n");
    }
    app::MainFields fields;
    fields.TglKerja = kDate;
    fields.programFolder = folder.path();
    fields.PathAplikasi = folder.path();
    fields.Pajak = u"N"_s;
    app::TDmodul module(fields, app::Secrets{});
    app::FUtama = &fields;
    app::Dmodul = &module;
    int rc = 0;
    try {
        module.dbMydac.setParams(p);
        module.dbMydac.connect();
        db::Connection &c = module.dbMydac;
        if (bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d"_s) != lines
            || bench::count(c, u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = 2024"_s) != 1506)
            fill(c, lines);
        std::printf("bench: %lld accounts, %lld journal lines\n",
                    bench::count(c, u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = 2024"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d"_s));

        // The plain aggregate: every account's movement of the year to the date.
        bench::Figures plain;
        for (int run = 0; run < runs; ++run)
            plain.add(bench::timed(c, u"SELECT d.Kode_perk, SUM(d.Debet), SUM(d.Kredit) FROM tjurnal_m m JOIN tjurnal_d d"
                                      " ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti AND d.Tanggal = m.Tgl_validasi"
                                      " WHERE m.Tanggal BETWEEN '2024-01-01' AND '2024-12-31' GROUP BY d.Kode_perk"_s));
        const double baseFirst = plain.ms.front();
        const double baseWarm = bench::median(std::vector<double>(plain.ms.begin() + 1, plain.ms.end()));
        printFigure("plain aggregate of the balances", plain, baseFirst, baseWarm);
        // The same aggregate with the join read from the lines' side: both
        // tables are walked in the order of their keys instead of one look-up
        // per header in date order. Shown for where a faster plan would put
        // the floor; the statements and the ratios use the plain aggregate.
        bench::Figures linesFirst;
        for (int run = 0; run < runs; ++run)
            linesFirst.add(bench::timed(c, u"SELECT STRAIGHT_JOIN d.Kode_perk, SUM(d.Debet), SUM(d.Kredit) FROM tjurnal_d d"
                                           " JOIN tjurnal_m m ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti"
                                           " AND d.Tanggal = m.Tgl_validasi"
                                           " WHERE m.Tanggal BETWEEN '2024-01-01' AND '2024-12-31' GROUP BY d.Kode_perk"_s));
        printFigure("  the same, read from the lines' side", linesFirst, baseFirst, baseWarm);

        bench::Figures routine;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer t;
            t.start();
            app::HitungSaldoAwal(u"2024-12-31"_s);
            routine.addMs(msSince(t));
        }
        printFigure("balance routine (HitungSaldoAwal)", routine, baseFirst, baseWarm);

        db::MemTable print, exported;
        const std::vector<std::pair<const char *, std::function<void()>>> builds{
            {"build: balance sheet", [&] { statements::runBalanceSheet(kDate, print, exported); }},
            {"build: profit and loss", [&] { statements::runProfitStatement(kDate, statements::profitLayoutFile(), print); }},
            {"build: detailed balance sheet", [&] { statements::runDetailedBalanceSheet(kDate, print, exported); }},
            {"build: detailed profit and loss", [&] { statements::runDetailedProfit({QDate(), kDate, {}, false}, print, exported); }},
        };
        for (const auto &[name, build] : builds) {
            bench::Figures f;
            for (int run = 0; run < runs; ++run) {
                QElapsedTimer t;
                t.start();
                build();
                f.addMs(msSince(t));
            }
            printFigure(name, f, baseFirst, baseWarm);
        }

        // From the button to the laid-out pages.
        report::OutputRecorder recorder;
        const auto printed = [&](const char *name, statements::StatementForm &form) {
            form.dtAwal->setValue(kDate);
            form.dtAkhir->setValue(kDate);
            bench::Figures f;
            for (int run = 0; run < runs; ++run) {
                recorder.clear();
                QElapsedTimer t;
                t.start();
                form.btnCetak->click();
                f.addMs(msSince(t));
            }
            const size_t pages = recorder.jobs().empty() ? 0 : recorder.jobs().back().document.pages.size();
            printFigure(name, f, baseFirst, baseWarm);
            std::printf("%44s %zu pages\n", "", pages);
        };
        {
            statements::TFPrintNeraca form;
            printed("print: balance sheet", form);
        }
        {
            statements::TFPrintRugiLaba form;
            printed("print: profit and loss", form);
        }
        {
            statements::TFPrintRincianNeraca form;
            printed("print: detailed balance sheet", form);
        }
        {
            statements::TFPrintRinRugiLaba form;
            printed("print: detailed profit and loss", form);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
