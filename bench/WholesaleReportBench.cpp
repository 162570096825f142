// The wholesale reports on a branch with a year of 200,000 invoices of five
// lines (1,000,000 lines) and 50,000 customer payments: the sales report's
// display of one month and of the year, its summary print of a month, the e-Faktur file of about
// 20,000 invoices (numbers drawn and stored, the file written), and the
// customer payment report over the year. Each is shown with its first run
// (cold) and the median of the later ones, beside the statements it sent
// replayed in the same run through a bare client (libmariadb, each result
// read whole and dropped); the e-Faktur file beside an aggregate of its
// figures written for the bench (efakturAggregate), the two run in turns,
// as the median of the runs' ratios. "--only efaktur" runs the e-Faktur
// file alone; "--only summary" the month's display and its summary: the
// time to the preview's first page and to every page laid out (as a print
// reads them), each with the peak memory above the run's start.
//
//   build/bench/velmora_bench_wholesale_reports [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--shared NAME] [--invoices N] [--runs N]
//       [--only efaktur|summary]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_wr") must be loaded first:
//   scripts/db-load --branch velmora_bench_wr --shared velmora_bench_wr_shared
//       --consolidation velmora_bench_wr_kons
// (--shared names the shared database; the branch's name with "_shared" when
// not given.)
// The bench fills it with N invoices (default 200,000) over the last 365
// days unless it holds them already. The tax numbers an e-Faktur run draws
// are taken back after each run.

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "PageReader.h"
#include "wholesale/EFaktur.h"
#include "wholesale/LapBayarJual.h"
#include "wholesale/LapJualGrosir.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using bench::measure;

namespace {

void prepare(db::Connection &c, int invoices)
{
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_jual_m WHERE NoJual LIKE 'W%'"_s) == invoices)
        return;
    std::printf("generating %d invoices of 5 lines and %d payments...\n", invoices, invoices / 4);
    std::fflush(stdout);
    c.exec(u"DELETE FROM tr_jual_d; DELETE FROM tr_jual_m; DELETE FROM tr_retjual_d; DELETE FROM tr_retjual_m;"
           u"DELETE FROM tr_scrbayarjual; DELETE FROM tr_bayarjual_d; DELETE FROM tr_bayarjual_m; DELETE FROM tm_faktur;"
           u"DELETE FROM tm_customer WHERE KodeCust LIKE 'BC%'; DELETE FROM tm_barang WHERE KodeBrg LIKE 'BI%';"
           u"DELETE FROM tm_sales WHERE KodeSales LIKE 'BS%'"_s);
    c.exec(u"INSERT INTO tm_sales (KodeSales, NamaSales, Area, Aktif) SELECT CONCAT('BS', seq), CONCAT('SALES ', seq),"
           u" CONCAT('AREA', seq % 3), 'Y' FROM seq_1_to_9"_s);
    c.exec(u"INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, KodeSales, Aktif, CustomerMutasi, NPWP, NPWPNama,"
           u" NPWPAlamat, Email, Fax, webpage) SELECT CONCAT('BC', LPAD(seq, 5, '0')), CONCAT('CUSTOMER ', seq),"
           u" 'Jl. Bench', 'SEMARANG', CONCAT('BS', 1 + seq % 9), 'Y', 'Tidak',"
           u" IF(seq % 3 = 0, NULL, CONCAT('01.234.567.8-', LPAD(seq, 3, '0'), '.000')), CONCAT('PT CUSTOMER ', seq),"
           u" 'JL. BENCH, SEMARANG', CONCAT('33740101', LPAD(seq, 8, '0')), CONCAT('PEMILIK ', seq), 'Jl. Pemilik'"
           u" FROM seq_1_to_500"_s);
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, Satuan, HargaAvg, Aktif) SELECT CONCAT('BI', LPAD(seq, 6, '0')),"
           u" CONCAT('BARANG ', seq), CONCAT('G', seq % 20), 'PCS', 1000 + seq % 700, 'Y' FROM seq_1_to_2000"_s);
    // Five lines of 10 pieces in all; 9 in 10 invoices at 11 % VAT.
    c.exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, KodeSales, Sales, Nilai, Sisa,"
           u" PPN, PPNRps, IsTransPPN, Valas, ExRate, Divisi, DivisiJual, JenisTransaksi, TglBatal, Kasir)"
           u" SELECT 'JT', CONCAT('W', LPAD(seq, 8, '0')), CURDATE() - INTERVAL (seq % 365) DAY,"
           u" CURDATE() - INTERVAL (seq % 365) DAY + INTERVAL 30 DAY, CONCAT('BC', LPAD(1 + seq % 500, 5, '0')),"
           u" CONCAT('CUSTOMER ', 1 + seq % 500), CONCAT('BS', 1 + seq % 9), CONCAT('SALES ', 1 + seq % 9),"
           u" 10 * (1000 + seq % 700) * IF(seq % 10 = 0, 1, 1.11),"
           u" IF(seq % 4 = 0, 0, 10 * (1000 + seq % 700) * IF(seq % 10 = 0, 1, 1.11)),"
           u" IF(seq % 10 = 0, 0, 11), IF(seq % 10 = 0, 0, 10 * (1000 + seq % 700) * 0.11),"
           u" IF(seq % 10 = 0, 'Tidak', 'Ya'), 'IDR', 1,"
           u" 'Galvalum', 'Galvalum', IF(seq % 5 = 0, 'Tunai', 'Tempo'), '1899-12-30', 'BENCH'"
           u" FROM seq_1_to_%1"_s.arg(invoices));
    c.exec(u"INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd,"
           u" HargaAvg) SELECT 'JT', CONCAT('W', LPAD(o.seq, 8, '0')), l.seq,"
           u" CONCAT('BI', LPAD(1 + (o.seq * 5 + l.seq) % 2000, 6, '0')), CONCAT('BARANG ', 1 + (o.seq * 5 + l.seq) % 2000),"
           u" IF(l.seq <= 3, 1, IF(l.seq = 4, 3, 4)), 'PCS', 1, 1000 + o.seq % 700, 0, 'GD', 900"
           u" FROM seq_1_to_%1 o JOIN seq_1_to_5 l"_s.arg(invoices));
    // A payment for every fourth invoice, over the same year.
    c.exec(u"INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust, Keterangan, TglBatal)"
           u" SELECT CONCAT('Y', LPAD(seq, 8, '0')), CURDATE() - INTERVAL ((seq * 4) % 365) DAY,"
           u" CONCAT('BC', LPAD(1 + (seq * 4) % 500, 5, '0')), 'Pelunasan', '1899-12-30'"
           u" FROM seq_1_to_%1"_s.arg(invoices / 4));
    c.exec(u"INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai, Valas, ExRate)"
           u" SELECT CONCAT('Y', LPAD(p.seq, 8, '0')), 1, 'JT', m.NoJual, m.Nilai, 'IDR', 1"
           u" FROM seq_1_to_%1 p JOIN tr_jual_m m ON m.TransJual = 'JT' AND m.NoJual = CONCAT('W', LPAD(p.seq * 4, 8, '0'))"_s
               .arg(invoices / 4));
    c.exec(u"INSERT INTO tr_bayarjual_d (NoBayarJ, ItemDBayarJ, KodeByr, KodeRek, Nilai, Valas, ExRate, TglJT)"
           u" SELECT s.NoBayarJ, 1, 'TN', '', s.Nilai, 'IDR', 1, NULL FROM tr_scrbayarjual s WHERE s.NoBayarJ LIKE 'Y%'"_s);
    c.exec(u"ANALYZE TABLE tr_jual_m, tr_jual_d, tr_bayarjual_m, tr_bayarjual_d, tr_scrbayarjual, tm_customer, tm_barang"_s);
}

// The tax numbers of a run taken back (untimed).
void giveNumbersBack(db::Connection &c)
{
    c.exec(u"UPDATE tr_jual_m SET NoFPajak = NULL, TglFPajak = NULL WHERE NoFPajak IS NOT NULL;"
           u"DELETE FROM tm_faktur;"
           u"INSERT INTO tm_faktur (TglMinta, TglExpire, NoStart, NoEnd, NoTerpakai, Aktif) VALUES"
           u" (CURDATE() - INTERVAL 1 MONTH, CURDATE() + INTERVAL 1 YEAR, '010.000-26.00000001', '010.000-26.09999999',"
           u" NULL, 'Y')"_s);
}

// The e-Faktur run's figures computed by the server alone, written for the
// bench: the exported invoices with their customer, DPP and VAT at their own
// rate, and each line's running share of the DPP and VAT (the window sums of
// the lines' values after their discount, taken over the lines' keys and
// amounts alone, the wide columns joined afterwards, so that the window's
// rows stay narrow), read whole; then a tax number for each of them in the
// run's order stored on the invoice with its date, the range's last number
// kept, in one statement each.
QStringList efakturAggregate(const QDate &from, const QDate &to)
{
    const QString period = u"m.TglJual >= '%1' AND m.TglJual < '%2'"_s.arg(from.toString(Qt::ISODate),
                                                                           to.addDays(1).toString(Qt::ISODate));
    const QString exported = u" AND (m.TglBatal IS NULL OR m.TglBatal < '1900-01-01') AND IFNULL(m.PPN, 0) <> 0"
                             " AND IFNULL(m.IsTransPPN, '') <> 'Tidak'"_s;
    return {
        u"SELECT m.NoJual, m.TglJual, c.NPWP, c.NPWPNama, c.NPWPAlamat, c.Email, c.Fax, c.webpage,"
        " d.KodeBrg, d.NamaBrg, d.Harga, d.Jml, d.Harga * d.Jml AS Total,"
        " ROUND(m.Nilai / (1 + m.PPN / 100)) AS Dpp, m.Nilai - ROUND(m.Nilai / (1 + m.PPN / 100)) AS Ppn,"
        " ROUND(ROUND(m.Nilai / (1 + m.PPN / 100)) * w.NettoSampai / NULLIF(w.NettoNota, 0)) AS DppSampai,"
        " ROUND((m.Nilai - ROUND(m.Nilai / (1 + m.PPN / 100))) * w.NettoSampai / NULLIF(w.NettoNota, 0)) AS PpnSampai"
        " FROM (SELECT d.TransJual, d.NoJual, d.ItemJual,"
        " SUM(d.Jml * (d.Harga - d.Disc)) OVER (PARTITION BY d.TransJual, d.NoJual ORDER BY d.ItemJual) AS NettoSampai,"
        " SUM(d.Jml * (d.Harga - d.Disc)) OVER (PARTITION BY d.TransJual, d.NoJual) AS NettoNota"
        " FROM tr_jual_m m JOIN tr_jual_d d ON d.TransJual = m.TransJual AND d.NoJual = m.NoJual WHERE "_s
            + period + exported
            + u") w JOIN tr_jual_m m ON m.TransJual = w.TransJual AND m.NoJual = w.NoJual"
              " JOIN tm_customer c ON c.KodeCust = m.KodeCust"
              " JOIN tr_jual_d d ON d.TransJual = w.TransJual AND d.NoJual = w.NoJual AND d.ItemJual = w.ItemJual"
              " ORDER BY m.TglJual, m.NoJual"_s,
        u"UPDATE tr_jual_m m JOIN (SELECT m.TransJual, m.NoJual, ROW_NUMBER() OVER (ORDER BY m.TglJual, m.NoJual) AS n"
        " FROM tr_jual_m m JOIN tm_customer c ON c.KodeCust = m.KodeCust WHERE "_s
            + period + exported
            + u") o ON o.TransJual = m.TransJual AND o.NoJual = m.NoJual"
              " SET m.NoFPajak = CONCAT('010.000-26.', LPAD(o.n, 8, '0')), m.TglFPajak = DATE(m.TglJual)"_s,
        u"UPDATE tm_faktur SET NoTerpakai = (SELECT MAX(NoFPajak) FROM tr_jual_m)"_s,
    };
}

// The first run (cold) apart from the median of the later ones (warm); the
// bare client's median over every run.
void printResult(const char *what, const bench::Replayed &m, double limitMs)
{
    const double first = m.program.front();
    const std::vector<double> warm(m.program.begin() + (m.program.size() > 1 ? 1 : 0), m.program.end());
    const double p = bench::median(warm), b = bench::median(m.plain);
    std::printf("%-46s first %9.1f ms  warm median %9.1f ms  bare %9.1f ms  ratio %5.2f  %lld statements  goal %s %.0f ms\n",
                what, first, p, b, b > 0 ? p / b : 0.0, m.statements,
                std::max(first, p) <= limitMs ? "met," : "MISSED,", limitMs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::applyStyle(application);

    const bench::Options options(QApplication::arguments(),
                                 {.database = u"velmora_bench_wr"_s, .runs = 5, .fewestRuns = 2});
    const db::ConnectionParams &params = options.params;
    const int invoices = options.integer(u"--invoices"_s, 200000, 1000);
    const int runs = options.runs;
    const QString only = options.text(u"--only"_s);

    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>());
    app::MainFields fields;
    fields.StatusForm = u"Buat"_s;
    fields.TglKerja = QDate::currentDate();
    fields.Pajak = u"N"_s;
    app::TDmodul::setDefaultSharedDatabase(options.text(u"--shared"_s, params.database + u"_shared"_s));
    app::TDmodul module(fields, app::Secrets{});
    module.UserId = u"BENCH"_s;
    app::FUtama = &fields;
    app::Dmodul = &module;
    MYSQL *bare = mysql_init(nullptr);
    int rc = 0;
    try {
        db::Connection &c = module.dbMydac;
        c.setParams(params);
        c.connect();
        c.exec(u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"_s);
        prepare(c, invoices);
        giveNumbersBack(c);
        bench::connectBare(bare, params);
        const QDate today = QDate::currentDate();
        const QDate monthStart = today.addDays(-29);
        std::printf("database %s: %lld invoices, %lld lines, %lld payments; %d runs each\n",
                    qPrintable(params.database), bench::count(c, u"SELECT COUNT(*) FROM tr_jual_m"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_jual_d"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_bayarjual_m"_s),
                    runs);

        if (only != u"efaktur") {
            wholesale::TFBrowsePenjualan report;
            report.dtAwal->setValue(monthStart);
            report.dtAkhir->setValue(today);
            printResult("sales report, one month displayed", measure(c, bare, runs, [&] { report.btnDisplayClick(); }),
                        1000);
            std::printf("  (%d invoices listed)\n", report.QMaster.recordCount());
            {
                // The preview's first page, then every page as a printer
                // reads them, with the peak memory above the run's start.
                bench::ReadPages reader;
                for (const bool everyPage : {false, true}) {
                    reader->everyPage = everyPage;
                    std::vector<double> peakMb;
                    const bench::Replayed m = measure(c, bare, runs, [&] {
                        bench::resetPeakKb();
                        const long before = bench::residentKb();
                        reader->clock.start();
                        report.printReport(0);
                        peakMb.push_back(double(bench::peakKb() - before) / 1024);
                    });
                    printResult(everyPage ? "sales report, month summary, every page laid out"
                                          : "sales report, month summary, first page shown",
                                m, everyPage ? 2000 : 1000);
                    const std::vector<double> warmPeak(peakMb.begin() + 1, peakMb.end());
                    std::printf("  (%d pages; peak memory above the run's start %.1f MB first, %.1f MB warm median)\n",
                                reader->pages, peakMb.front(), bench::median(warmPeak));
                }
            }
            if (only == u"summary") {
                mysql_close(bare);
                app::Dmodul = nullptr;
                app::FUtama = nullptr;
                return rc;
            }
            report.dtAwal->setValue(today.addDays(-364));
            printResult("sales report, the year displayed", measure(c, bare, runs, [&] { report.btnDisplayClick(); }),
                        5000);
            std::printf("  (%d invoices listed)\n", report.QMaster.recordCount());
        }
        {
            // About 20,000 invoices: the days that hold them.
            const QDate from = today.addDays(-39);
            const qint64 exported = [&] {
                db::Query q(c, u"SELECT COUNT(*) FROM tr_jual_m WHERE TglJual >= :A AND TglJual < :B AND PPN <> 0"_s);
                q.bind(u"A"_s, from);
                q.bind(u"B"_s, today.addDays(1));
                q.open();
                return q.field(0).asInteger();
            }();
            QTemporaryDir folder;
            wholesale::EFakturFilter f;
            f.tgl1 = from;
            f.tgl2 = today;
            const QString path = folder.filePath(u"faktur.csv"_s);
            const QStringList independent = efakturAggregate(from, today);
            // Alternately, both warmed by the other's run: the program's run,
            // then the aggregate, then the other way round.
            std::vector<double> program, plain, ratios;
            for (int run = 0; run <= runs; ++run) {
                double p = 0, b = 0;
                for (int side = 0; side < 2; ++side) {
                    QElapsedTimer t;
                    t.start();
                    if ((side == 0) == (run % 2 == 0))
                        p = wholesale::writeEFaktur(c, f, path).written ? double(t.nsecsElapsed()) / 1e6 : -1;
                    else
                        b = double(bench::replayBare(bare, independent)) / 1e6;
                    giveNumbersBack(c);
                }
                if (run == 0) {
                    std::printf("e-Faktur file, first run: program %.1f ms, independent aggregate %.1f ms\n", p, b);
                    continue;
                }
                program.push_back(p);
                plain.push_back(b);
                ratios.push_back(p / b);
            }
            const double pm = bench::median(program);
            std::printf("%-46s warm median %9.1f ms  independent aggregate %9.1f ms  median ratio %5.2f  goal %s 10000 ms,"
                        " ratio %s 1.5\n",
                        "e-Faktur file written", pm, bench::median(plain), bench::median(ratios),
                        pm <= 10000 ? "met" : "MISSED", bench::median(ratios) <= 1.5 ? "met" : "MISSED");
            std::printf("  (%lld invoices with VAT in the period)\n", exported);
            std::fflush(stdout);
        }
        if (only == u"efaktur") {
            mysql_close(bare);
            app::Dmodul = nullptr;
            app::FUtama = nullptr;
            return rc;
        }
        {
            wholesale::TFBrowseBayarJual report;
            report.dtAwal->setValue(today.addDays(-364));
            report.dtAkhir->setValue(today);
            printResult("customer payment report, the year displayed",
                        measure(c, bare, runs, [&] { report.btnDisplayClick(); }), 2000);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    mysql_close(bare);
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
