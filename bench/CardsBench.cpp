// The receivables card of a customer with 6,000 documents and the payables
// card of a supplier with 3,000, as the forms fill them (the statement read
// into the grid's table, the running balance and credit figures computed by
// the server), beside an aggregate written for the bench that lists the same
// rows and columns with their running balance from the documents' tables. The two sides
// take turns at going first; the first run is reported apart, the warm ones
// as medians and as the median of the runs' ratios.
//
//   build/bench/velmora_bench_cards [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--shared NAME] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_recv") holds the year that velmora_bench_balances fills:
// customer RC00001 with 4,000 invoices, 2,000 payment lines and their
// returns, supplier PS00001 with 2,000 purchases and 1,000 payment lines.
// The bench only reads.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "purchasing/KartuHutang.h"
#include "trade/KartuPiutangData.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/ui/Application.h"
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <mysql.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The customer's documents from 2000 on with the running balance from the
// opening balance before then (a row of its own), the credit limit and what
// is still free, each invoice's term, the days it took to settle and the
// age of one still open; from each table once, payments and returns taking
// their invoice's division.
const QString kReceivables =
    u"SELECT d.Tanggal, d.Jenis, d.Nomor, d.Ref, d.Divisi, d.Termin, d.Lunas, IF(d.Jenis = 1 AND d.Lunas IS NULL"
    " AND d.Debet > 0, TIMESTAMPDIFF(SECOND, d.Tanggal, '2025-12-31 12:00:00') DIV 86400, NULL) AS UmurNota,"
    " d.Debet, d.Kredit, SUM(d.Awal + d.Debet - d.Kredit) OVER w AS Saldo, c.CreditLimit AS Plafon,"
    " c.CreditLimit - SUM(d.Awal + d.Debet - d.Kredit) OVER w AS Sisa, c.CreditLimit AS LimitSekarang"
    " FROM (SELECT '1999-12-31' AS Tanggal, 0 AS Jenis, '' AS Nomor, '' AS Ref, '' AS Divisi, 0 AS Termin,"
    " NULL AS Lunas, 0 AS Debet, 0 AS Kredit, IFNULL(SUM(Nilai), 0) AS Awal FROM (SELECT TglJual"
    " AS Tanggal, (IFNULL(Nilai, 0) - IFNULL(BayarTunai, 0) - IFNULL(BayarCard, 0) - IFNULL(BayarVoucher, 0))"
    " * IF(IFNULL(ExRate, 0) = 0, 1, ExRate) AS Nilai FROM tr_jual_m WHERE KodeCust = 'RC00001' AND TglJual < '2000-01-01'"
    " UNION ALL SELECT TglRetJ, -Nilai FROM tr_retjual_m WHERE KodeCust = 'RC00001' AND TglRetJ < '2000-01-01'"
    " UNION ALL SELECT b.TglBayarJ, -s.Nilai FROM tr_bayarjual_m b JOIN tr_scrbayarjual s ON s.NoBayarJ = b.NoBayarJ"
    " WHERE b.KodeCust = 'RC00001' AND b.TglBayarJ < '2000-01-01') a"
    " UNION ALL SELECT TglJual, 1, NoJual, NoJual, DivisiJual, IFNULL(Termin, 0),"
    " CONCAT(DATEDIFF(TglLunas, TglJual), ' Hari'),"
    " (IFNULL(Nilai, 0) - IFNULL(BayarTunai, 0) - IFNULL(BayarCard, 0) - IFNULL(BayarVoucher, 0))"
    " * IF(IFNULL(ExRate, 0) = 0, 1, ExRate), 0, 0 FROM tr_jual_m WHERE KodeCust = 'RC00001' AND TglJual >= '2000-01-01'"
    " UNION ALL SELECT r.TglRetJ, 2, r.NoRetJ, r.NoJual, j.DivisiJual, 0, NULL, 0, r.Nilai, 0 FROM tr_retjual_m r"
    " LEFT JOIN tr_jual_m j ON j.NoJual = r.NoJual WHERE r.KodeCust = 'RC00001' AND r.TglRetJ >= '2000-01-01'"
    " UNION ALL SELECT b.TglBayarJ, 3, b.NoBayarJ, s.NoJual, j.DivisiJual, 0, NULL, 0, s.Nilai, 0 FROM tr_bayarjual_m b"
    " JOIN tr_scrbayarjual s ON s.NoBayarJ = b.NoBayarJ LEFT JOIN tr_jual_m j ON j.NoJual = s.NoJual"
    " WHERE b.KodeCust = 'RC00001' AND b.TglBayarJ >= '2000-01-01') d JOIN tm_customer c ON c.KodeCust = 'RC00001'"
    " WINDOW w AS (ORDER BY DATE(d.Tanggal), d.Jenis, d.Nomor, d.Ref ROWS UNBOUNDED PRECEDING)"
    " ORDER BY DATE(d.Tanggal), d.Jenis, d.Nomor, d.Ref"_s;

// The supplier's documents and their cancellations (a second row of each
// cancelled document, on its cancellation day and the other side), each
// amount at its row's rate, those before 2000 summed in an opening row, with
// the running balance.
const QString kPayablesRows =
    u"SELECT IF(n.seq = 1, b.TglBeli, b.TglBatal) AS Tanggal, n.seq AS Jenis, b.NoBeli AS Nomor,"
    " b.NoSJ AS Ref, IF(n.seq = 1, IFNULL(b.Nilai, 0) - IFNULL(b.BayarTunai, 0), 0) * %1 AS Debet,"
    " IF(n.seq = 2, IFNULL(b.Nilai, 0), 0) * %1 AS Kredit FROM tr_beli_m b JOIN seq_1_to_2 n"
    " ON n.seq = 1 OR b.TglBatal > '1900-01-01' WHERE b.KodeSupp = 'PS00001'"
    " UNION ALL SELECT IF(n.seq = 1, r.TglRetB, r.TglBatal), 2 + n.seq, r.NoRetB, r.NoBeli,"
    " IF(n.seq = 2, IFNULL(r.Nilai, 0), 0) * %2, IF(n.seq = 1, IFNULL(r.Nilai, 0), 0) * %2 FROM tr_retbeli_m r"
    " JOIN seq_1_to_2 n ON n.seq = 1 OR r.TglBatal > '1900-01-01' WHERE r.KodeSupp = 'PS00001'"
    " UNION ALL SELECT IF(n.seq = 1, p.TglBayarB, p.TglBatal), 4 + n.seq, p.NoBayarB, s.NoBeli,"
    " IF(n.seq = 2, IFNULL(s.Nilai, 0), 0) * %3, IF(n.seq = 1, IFNULL(s.Nilai, 0), 0) * %3 FROM tr_bayarbeli_m p"
    " JOIN tr_scrbayarbeli s ON s.NoBayarB = p.NoBayarB JOIN seq_1_to_2 n ON n.seq = 1 OR p.TglBatal > '1900-01-01'"
    " WHERE p.KodeSupp = 'PS00001'"
    " UNION ALL SELECT IF(n.seq = 1, p.TglBayarB, p.TglBatal), 6 + n.seq, p.NoBayarB, m.NoBukti,"
    " IF(n.seq = 1, IFNULL(m.Nilai, 0), 0) * %4, IF(n.seq = 2, IFNULL(m.Nilai, 0), 0) * %4 FROM tr_bayarbeli_m p"
    " JOIN tr_bayarbeli_d m ON m.NoBayarB = p.NoBayarB AND m.KodeByr IN ('CRNota', 'DBNota', 'Retur', 'Titipan')"
    " JOIN seq_1_to_2 n ON n.seq = 1 OR p.TglBatal > '1900-01-01' WHERE p.KodeSupp = 'PS00001'"_s.arg(
        u"IF(IFNULL(b.ExRate, 0) = 0, 1, b.ExRate)"_s, u"IF(IFNULL(r.ExRate, 0) = 0, 1, r.ExRate)"_s,
        u"IF(IFNULL(s.ExRate, 0) = 0, 1, s.ExRate)"_s, u"IF(IFNULL(m.ExRate, 0) = 0, 1, m.ExRate)"_s);
const QString kPayables =
    u"SELECT d.Tanggal, d.Jenis, d.Nomor, d.Ref, d.Debet, d.Kredit,"
    " SUM(d.Awal + d.Debet - d.Kredit) OVER (ORDER BY DATE(d.Tanggal), d.Jenis, d.Nomor, d.Ref ROWS UNBOUNDED PRECEDING)"
    " AS Saldo FROM (SELECT '1999-12-31' AS Tanggal, 0 AS Jenis, '' AS Nomor, '' AS Ref, 0 AS Debet, 0 AS Kredit,"
    " IFNULL(SUM(a.Debet - a.Kredit), 0) AS Awal FROM ("_s
    + kPayablesRows + u") a WHERE a.Tanggal < '2000-01-01' UNION ALL SELECT a.*, 0 FROM ("_s + kPayablesRows
    + u") a WHERE a.Tanggal >= '2000-01-01') d ORDER BY DATE(d.Tanggal), d.Jenis, d.Nomor, d.Ref"_s;

// The form's side and the aggregate through the bare client, in turns.
void compare(const char *what, int runs, MYSQL *bare, const QString &independent, const std::function<int()> &fill,
             int fewest)
{
    std::vector<double> program, plain;
    bench::takeTurns(runs + 1, {[&] {
                                    QElapsedTimer t;
                                    t.start();
                                    const int rows = fill();
                                    program.push_back(double(t.nsecsElapsed()) / 1e6);
                                    if (rows < fewest)
                                        throw std::runtime_error("the card lists fewer rows than its documents");
                                },
                                [&] { plain.push_back(double(bench::replayBare(bare, {independent})) / 1e6); }});
    const std::vector<double> warmProgram(program.begin() + 1, program.end());
    const std::vector<double> warmPlain(plain.begin() + 1, plain.end());
    std::printf("%s: first %.1f ms (independent aggregate %.1f ms), warm median %.1f ms (independent aggregate"
                " %.1f ms), median ratio %.2f over %d runs (goal 1.5, 3000 ms)\n",
                what, program.front(), plain.front(), bench::median(warmProgram), bench::median(warmPlain),
                bench::medianRatio(program, plain, 1), runs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    // Run with QT_QPA_PLATFORM=offscreen where no display is at hand. The
    // program's own application object, as it starts (its process settings).
    ui::Application application(argc, argv);
    const bench::Options options(application.arguments(), {.database = u"velmora_bench_recv"_s, .runs = 15});
    app::MainFields fields;
    fields.TglKerja = QDate(2025, 12, 31);
    app::TDmodul module(fields, app::Secrets{});
    // The shared database the branch was loaded with (scripts/db-load --shared).
    module.sharedDatabase = options.text(u"--shared"_s, u"velmora_bench_shared"_s);
    app::FUtama = &fields;
    app::Dmodul = &module;
    int status = 0;
    try {
        db::Connection c(options.params);
        module.dbMydac.setParams(options.params);
        module.dbMydac.connect();
        if (bench::count(c, u"SELECT COUNT(*) FROM tr_jual_m WHERE KodeCust = 'RC00001'"_s) < 4000
            || bench::count(c, u"SELECT COUNT(*) FROM tr_beli_m WHERE KodeSupp = 'PS00001'"_s) < 2000)
            throw std::runtime_error("the database lacks the year: run velmora_bench_balances on it first");
        MYSQL *bare = mysql_init(nullptr);
        bench::connectBare(bare, options.params);

        // The receivables card as its form fills it (the caches' recount
        // after the display is a write of its own, left out).
        const trade::BranchDivisions divisions = trade::branchDivisions(c);
        compare("receivables card, customer with 6,000 documents", options.runs, bare, kReceivables, [&] {
            const trade::CardOptions o{divisions, false, QDateTime(QDate(2025, 12, 31), QTime(12, 0)), {}};
            db::MemTable rows;
            trade::readCard(module.dbMydac, u"RC00001"_s, {}, o, rows);
            return rows.recordCount();
        }, 6000);
        compare("payables card, supplier with 3,000 documents", options.runs, bare, kPayables, [&] {
            purchasing::TFPrintKartuHutang card;
            card.dbKodeSupp->setText(u"PS00001"_s);
            card.btnDisplayClick();
            return card.dmdData.recordCount();
        }, 3000);
        mysql_close(bare);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        status = 1;
    }
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return status;
}
