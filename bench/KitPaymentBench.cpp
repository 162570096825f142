// The kit payments and the kit reports on a branch with a year of 20,000 kit
// sales of ten lines (200,000 lines), 2,000 kit returns and 10,000 kit
// payments:
// - a payment of 50 kit sales saved from its form (F9 on a filled form: the
//   rows read from the grids, the bracket, the number, the rows, the audit
//   rows, the journal) against the very statements it sent, replayed through
//   a bare client (libmariadb, each result read whole and dropped); the two
//   sides take turns going first, after an untimed save of the same sales;
// - each report's display of the year (the kit sales, the kit returns, the
//   kit payments) and the payment report's print by sale, against one plain
//   statement of the same figures written for the bench, the two run in
//   turns.
// Each shows its first run and the median of the runs' ratios.
//
//   build-release/bench/velmora_bench_kitpayment [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--sales N] [--runs N] [--part save|reports|fill]
//       [--show-sql yes]
//
// "--part save" runs the payment's save alone, without the reports;
// "--part reports" the reports alone; "--part fill" loads and fills the
// branch and times nothing.
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_kitpay") is loaded from db/ unless it is there, and filled
// with the year unless it holds it already. Every payment the bench saves is
// taken out again (untimed), so the sales stay open.

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "kits/BrowseBayarJualRakitan.h"
#include "kits/KitDocumentReport.h"
#include "kits/TransBayarJualRakitan.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The year: sales "K00000001".. of 100 customers, dated over the last 365
// days, ten lines each over 2,000 items; the even ones settled by a payment
// each of two sales ("P0000001".., one in two also by transfer); one sale in
// ten returned in part.
void prepare(db::Connection &c, const db::ConnectionParams &params, int sales)
{
    if (bench::count(c, u"SELECT COUNT(*) FROM tr_jualrakitan_m WHERE NoJual LIKE 'K%'"_s) == sales)
        return;
    std::printf("generating %d kit sales of 10 lines, %d returns, %d payments...\n", sales, sales / 10, sales / 2);
    std::fflush(stdout);
    const int year = QDate::currentDate().year();
    c.exec(u"DELETE FROM tr_scrbayarjualrakitan; DELETE FROM tr_bayarjualrakitan_d; DELETE FROM tr_bayarjualrakitan_m;"
           u"DELETE FROM tr_retjualrakitan_d; DELETE FROM tr_retjualrakitan_m; DELETE FROM tr_jualrakitan_d;"
           u"DELETE FROM tr_jualrakitan_m; DELETE FROM tm_customer WHERE KodeCust LIKE 'BKC%';"
           u"DELETE FROM tm_barang WHERE KodeBrg LIKE 'BK%'"_s);
    // The lines are stored as rows only: their stock is not what is measured.
    c.exec(u"DROP TRIGGER IF EXISTS tr_jualrakitan_d_ai; DROP TRIGGER IF EXISTS tr_retjualrakitan_d_ai;"
           u"DROP TRIGGER IF EXISTS pes_retjualrakitan_d_ai"_s);
    c.exec(u"INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, Aktif) SELECT CONCAT('BKC', LPAD(seq, 5, '0')),"
           u" CONCAT('CUSTOMER ', seq), 'Jl. Bench', 'SEMARANG', 'Y' FROM seq_1_to_100"_s);
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, Satuan, HargaAvg, Aktif) SELECT CONCAT('BK', LPAD(seq, 6, '0')),"
           u" CONCAT('KOMPONEN ', seq), CONCAT('G', seq % 20), 'PCS', 1000 + seq % 700, 'Y' FROM seq_1_to_2000"_s);
    c.exec(u"INSERT INTO tr_jualrakitan_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, KodeRakitan, NamaRakitan,"
           u" JmlRakitan, Nilai, Sisa, Valas, ExRate, StatusCash, TglBatal)"
           u" SELECT 'JK', CONCAT('K', LPAD(seq, 8, '0')), CURDATE() - INTERVAL (seq % 365) DAY,"
           u" CURDATE() - INTERVAL (seq % 365) DAY + INTERVAL 30 DAY, CONCAT('BKC', LPAD(1 + seq % 100, 5, '0')),"
           u" CONCAT('CUSTOMER ', 1 + seq % 100), 'SPD', 'SEPEDA', 1, 10 * (1000 + seq % 700), 10 * (1000 + seq % 700),"
           u" 'IDR', 1, 'N', IF(seq % 50 = 0, CURDATE(), NULL) FROM seq_1_to_%1"_s.arg(sales));
    c.exec(u"INSERT INTO tr_jualrakitan_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, KodeGd, Jml, Konv, Satuan, Harga,"
           u" Disc, HargaAvg) SELECT 'JK', CONCAT('K', LPAD(o.seq, 8, '0')), l.seq,"
           u" CONCAT('BK', LPAD(1 + (o.seq * 10 + l.seq) % 2000, 6, '0')), 'KOMPONEN', 'GD', 1, 1, 'PCS',"
           u" 1000 + o.seq % 700, 0, 900 FROM seq_1_to_%1 o JOIN seq_1_to_10 l"_s.arg(sales));
    c.exec(u"INSERT INTO tr_retjualrakitan_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, KodeRakitan, TransJual, NoJual, Nilai,"
           u" ExRate, Keterangan) SELECT 'RR', CONCAT('R', LPAD(seq, 8, '0')), CURDATE() - INTERVAL ((seq * 10) % 365) DAY,"
           u" CONCAT('BKC', LPAD(1 + (seq * 10 + 5) % 100, 5, '0')), 'SPD', 'JK', CONCAT('K', LPAD(seq * 10 + 5, 8, '0')),"
           u" 1000, 1, 'Retur' FROM seq_1_to_%1"_s.arg(sales / 10));
    c.exec(u"INSERT INTO tr_retjualrakitan_d (TransRetJ, NoRetJ, ItemRetJ, TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml,"
           u" Konv, Satuan, Harga) SELECT 'RR', CONCAT('R', LPAD(seq, 8, '0')), 1, 'JK', CONCAT('K', LPAD(seq * 10 + 5, 8, '0')),"
           u" 1, CONCAT('BK', LPAD(1 + ((seq * 10 + 5) * 10 + 1) % 2000, 6, '0')), 'GD', 1, 1, 'PCS', 1000"
           u" FROM seq_1_to_%1"_s.arg(sales / 10));
    // Payment p settles sale 2p (the odd sales stay open). The settlements'
    // triggers write the sales, so their rows are not read from them.
    c.exec(u"INSERT INTO tr_bayarjualrakitan_m (NoBayarJ, TglBayarJ, KodeCust, Keterangan)"
           u" SELECT CONCAT('P', LPAD(seq, 7, '0')), CURDATE() - INTERVAL ((seq * 2) % 365) DAY,"
           u" CONCAT('BKC', LPAD(1 + (seq * 2) % 100, 5, '0')), 'Pelunasan' FROM seq_1_to_%1"_s.arg(sales / 2));
    c.exec(u"INSERT INTO tr_scrbayarjualrakitan (NoBayarJ, ItemsBayarJ, TransJual, NoJual, Nilai, Valas, ExRate)"
           u" SELECT CONCAT('P', LPAD(seq, 7, '0')), 1, 'JK', CONCAT('K', LPAD(seq * 2, 8, '0')),"
           u" 10 * (1000 + (seq * 2) % 700), 'IDR', 1 FROM seq_1_to_%1"_s.arg(sales / 2));
    c.exec(u"INSERT INTO tr_bayarjualrakitan_d (NoBayarJ, ItemDBayarJ, KodeByr, Nilai, Valas, ExRate, Bank)"
           u" SELECT s.NoBayarJ, 1, IF(RIGHT(s.NoBayarJ, 1) IN ('1', '3', '5', '7', '9'), 'TRANSFER', 'TUNAI'), SUM(s.Nilai),"
           u" 'IDR', 1, 'BCA' FROM tr_scrbayarjualrakitan s WHERE s.NoBayarJ LIKE 'P%' GROUP BY s.NoBayarJ"_s);
    c.exec(u"ANALYZE TABLE tr_jualrakitan_m, tr_jualrakitan_d, tr_retjualrakitan_m, tr_retjualrakitan_d,"
           u" tr_bayarjualrakitan_m, tr_bayarjualrakitan_d, tr_scrbayarjualrakitan, tm_customer, tm_barang"_s);
    // The triggers back, as db/ has them.
    bench::loadBranch(params);
    (void)year;
}

void settings(db::Connection &c)
{
    const int year = QDate::currentDate().year();
    c.exec(u"DELETE FROM tm_setupall WHERE Groups IN ('Trans Jual Rakitan', 'Trans Retur Jual Rkt', 'Trans Bayar Jual Rkt',"
           u" 'Kode Bayar Jual', 'Valas') OR (Groups = 'AutoJurnal' AND SubGroups IN ('Kas', 'MasterCustomer'));"
           u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, NilaiNum, Visible) VALUES"
           u" ('Trans Jual Rakitan', '1', 'JK', 0, 'Y'), ('Trans Retur Jual Rkt', '1', 'RR', 0, 'Y'),"
           u" ('Trans Bayar Jual Rkt', '1', 'BK', 0, 'Y'), ('Kode Bayar Jual', '1', 'TUNAI', 0, 'Y'),"
           u" ('Kode Bayar Jual', '2', 'TRANSFER', 0, 'Y'), ('Valas', '1', 'IDR', 1, 'Y'),"
           u" ('AutoJurnal', 'Kas', '111001', 0, 'Y'), ('AutoJurnal', 'MasterCustomer', '112', 0, 'Y');"
           u"DELETE FROM mkonfigurasi; INSERT INTO mkonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk)"
           u" VALUES (1, 3, 6);"
           u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK) VALUES"
           u" (%1, '111001', 'Kas', 'True', 2, 'D'), (%1, '112', 'Piutang Dagang', 'False', 1, 'D')"_s.arg(year));
}

// The payments the bench saved, taken out again with their journals.
void takeOut(db::Connection &c)
{
    c.exec(u"DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Sandi_Trans_Id='BK');"
           u"DELETE FROM tjurnal_m WHERE Sandi_Trans_Id='BK';"
           u"DELETE FROM tr_scrbayarjualrakitan WHERE NoBayarJ NOT LIKE 'P%';"
           u"DELETE FROM tr_bayarjualrakitan_d WHERE NoBayarJ NOT LIKE 'P%';"
           u"DELETE FROM tr_bayarjualrakitan_m WHERE NoBayarJ NOT LIKE 'P%'; DELETE FROM userlog; DELETE FROM tb_tandasimpan"_s);
}

qint64 benchPayments(db::Connection &c)
{
    return bench::count(c, u"SELECT COUNT(*) FROM tr_bayarjualrakitan_m WHERE NoBayarJ NOT LIKE 'P%'"_s);
}

// The median of `v` and its smallest.
void printSide(const char *what, const std::vector<double> &v)
{
    std::printf("  %-10s median %9.2f ms  (min %9.2f)\n", what, bench::median(v), *std::min_element(v.begin(), v.end()));
}

// With "--show-sql yes", the statements of the program's first run are
// printed, to be set beside the plain ones.
db::Connection *g_showStatements = nullptr;

// The program's `run` against the bare client's `independent` statements,
// in turns (even runs the program first), after a first run of each printed
// apart; the median of the runs' ratios against `goal`.
void compare(const char *what, int runs, MYSQL *bare, const std::function<void()> &run,
             const QStringList &independent, double goal)
{
    if (g_showStatements) {
        QStringList sent;
        g_showStatements->setStatementHook([&](const QString &sql) { sent << sql; });
        run();
        g_showStatements->setStatementHook({});
        std::printf("%s, the program's statements:\n", what);
        for (const QString &sql : sent)
            std::printf("  %s\n", qPrintable(sql));
        std::printf("the plain ones:\n");
        for (const QString &sql : independent)
            std::printf("  %s\n", qPrintable(sql));
    }
    std::vector<double> program, plain, ratios;
    for (int r = 0; r <= runs; ++r) {
        double p = 0, b = 0;
        for (int side = 0; side < 2; ++side) {
            QElapsedTimer t;
            t.start();
            if ((side == 0) == (r % 2 == 0)) {
                run();
                p = double(t.nsecsElapsed()) / 1e6;
            } else {
                b = double(bench::replayBare(bare, independent)) / 1e6;
            }
        }
        if (r == 0) {
            std::printf("%s\n  first run: program %.1f ms, plain statement %.1f ms (ratio %.2f)\n", what, p, b, p / b);
            continue;
        }
        program.push_back(p);
        plain.push_back(b);
        ratios.push_back(p / b);
    }
    printSide("program", program);
    printSide("plain", plain);
    const double m = bench::median(ratios);
    std::printf("  median of the runs' ratios %.2f  goal <= %.2f %s\n", m, goal, m <= goal ? "met" : "MISSED");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::applyStyle(application);

    const bench::Options options(QApplication::arguments(), {.database = u"velmora_bench_kitpay"_s, .runs = 15});
    const db::ConnectionParams &params = options.params;
    const int sales = options.integer(u"--sales"_s, 20000, 400);
    const int runs = options.runs;

    bench::loadBranchUnless(params, u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = :db"
                                    u" AND table_name = 'tr_bayarjualrakitan_m'"_s);
    auto dialogs = std::make_unique<bench::UnattendedDialogs>();
    ui::Dialogs::setBackend(std::move(dialogs));
    app::MainFields fields;
    fields.StatusForm = u"Buat"_s;
    fields.autojurnal = u"Y"_s;
    fields.TglKerja = QDate::currentDate();
    fields.Pajak = u"N"_s;
    app::TDmodul module(fields, app::Secrets{});
    module.UserId = u"BENCH"_s;
    module.UserName = u"Bench"_s;
    app::FUtama = &fields;
    app::Dmodul = &module;
    MYSQL *bare = mysql_init(nullptr);
    int rc = 0;
    try {
        db::Connection &c = module.dbMydac;
        c.setParams(params);
        c.connect();
        c.exec(u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"_s);
        prepare(c, params, sales);
        settings(c);
        takeOut(c);
        bench::connectBare(bare, params);
        std::printf("database %s: %lld kit sales, %lld lines, %lld returns, %lld payments; %d runs each\n",
                    qPrintable(params.database), bench::count(c, u"SELECT COUNT(*) FROM tr_jualrakitan_m"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_jualrakitan_d"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_retjualrakitan_m"_s),
                    bench::count(c, u"SELECT COUNT(*) FROM tr_bayarjualrakitan_m"_s), runs);

        const QString part = options.text(u"--part"_s);
        if (options.text(u"--show-sql"_s) == u"yes"_s)
            g_showStatements = &c;
        // --- a payment of 50 sales --------------------------------------------
        if (part != u"reports"_s && part != u"fill"_s) {
        // Customer BKC00002's open sales (the odd ones), 50 of them.
        QStringList open;
        {
            db::Query q(c, u"SELECT NoJual FROM tr_jualrakitan_m WHERE KodeCust = 'BKC00002' AND Sisa > 0"
                           u" AND TglBatal IS NULL ORDER BY NoJual LIMIT 50"_s);
            q.open();
            for (q.first(); !q.eof(); q.next())
                open << q.field(0).asString();
        }
        if (open.size() != 50)
            throw std::runtime_error("customer BKC00002 has " + std::to_string(open.size()) + " open sales");
        kits::TFTransBayarJualRakitan form;
        form.show();
        QApplication::processEvents();
        const auto fill = [&] {
            form.dbKodeCust->setText(u"BKC00002"_s);
            form.dbNamaCust->setText(u"CUSTOMER 2"_s);
            for (const QString &no : open) {
                db::Query s(c, u"SELECT Sisa FROM tr_jualrakitan_m WHERE TransJual = 'JK' AND NoJual = :n"_s);
                s.bind(u"n"_s, no);
                s.open();
                form.dmdScrBayarJual.append();
                form.dmdScrBayarJual.field(u"TransJual"_s).setValue(u"JK"_s);
                form.dmdScrBayarJual.field(u"NoJual"_s).setValue(no);
                form.dmdScrBayarJual.field(u"Nilai"_s).setValue(QVariant::fromValue(s.field(0).asCurrency()));
                form.dmdScrBayarJual.field(u"Sisa"_s).setValue(QVariant::fromValue(s.field(0).asCurrency()));
                form.dmdScrBayarJual.field(u"Valas"_s).setValue(u"IDR"_s);
                form.dmdScrBayarJual.post();
                QApplication::processEvents(); // its automatic means row
            }
            if (form.payment().invoices.size() != 50 || form.payment().means.size() != 50)
                throw std::runtime_error("the form holds " + std::to_string(form.payment().invoices.size())
                                         + " invoices");
        };
        std::vector<double> program, plain, ratios;
        QStringList statements;
        const auto timedSave = [&] {
            fill();
            form.btnSimpanClick(); // untimed: the sales' rows into the server's cache
            if (benchPayments(c) != 1)
                throw std::runtime_error("the warming payment was not saved");
            takeOut(c);
            fill();
            statements.clear();
            bench::settle(c);
            c.setStatementHook([&](const QString &sql) { statements << sql; });
            QElapsedTimer t;
            t.start();
            form.btnSimpanClick();
            program.push_back(double(t.nsecsElapsed()) / 1e6);
            c.setStatementHook({});
            if (benchPayments(c) != 1)
                throw std::runtime_error("the payment was not saved");
            takeOut(c);
        };
        const auto replay = [&] {
            bench::settle(c);
            plain.push_back(double(bench::replayBare(bare, statements)) / 1e6);
            takeOut(c);
        };
        bench::alternate(runs, timedSave, replay, [&](int run) {
            if (run == 0)
                program.erase(program.begin()); // the save only the first replay needed
            ratios.push_back(program.back() / plain.back());
            if (run == 0)
                std::printf("a payment of 50 kit sales: %lld statements a save\n", qlonglong(statements.size()));
        });
        printSide("program", program);
        printSide("bare", plain);
        const double m = bench::median(ratios);
        std::printf("  median of the runs' ratios %.3f (overhead %+.1f %%)  goal <= 10 %% %s\n", m, (m - 1) * 100,
                    m <= 1.10 ? "met" : "MISSED");
        std::fflush(stdout);

        }

        // --- the reports of the year --------------------------------------------
        if (part != u"save"_s && part != u"fill"_s) {
        const QDate today = QDate::currentDate();
        const QDate from = today.addDays(-364);
        const QString period = u"BETWEEN '%1' AND '%2'"_s.arg(from.toString(Qt::ISODate), today.toString(Qt::ISODate));
        // A display shows the documents and the lines of the first one: the
        // plain side reads the same, the first document's number taken here.
        const auto firstOf = [&](const QString &sql) {
            db::Query q(c, sql);
            q.open();
            return q.isEmpty() ? QString() : q.field(0).asString();
        };
        {
            kits::TFBrowsePenjualanRakitan report;
            report.show();
            QApplication::processEvents();
            report.dtAwal->setValue(from);
            report.dtAkhir->setValue(today);
            const QString first = firstOf(u"SELECT MIN(NoJual) FROM tr_jualrakitan_m WHERE TransJual = 'JK'"
                                          u" AND TglBatal IS NULL AND TglJual "_s + period);
            compare("kit sales report, the year displayed", runs, bare, [&] { report.btnDisplayClick(); },
                    {u"SELECT m.*, IFNULL(m.Sisa, 0) + IFNULL(m.Tambahan, 0) AS TotalJual, IFNULL(m.BayarCard, 0)"
                     u" + IFNULL(m.BayarVoucher, 0) + IFNULL(m.BayarTunai, 0) AS UangMuka FROM tr_jualrakitan_m m"
                     u" WHERE m.TransJual = 'JK' AND m.TglBatal IS NULL AND m.TglJual "_s
                         + period + u" ORDER BY m.NoJual"_s,
                     u"SELECT d.*, b.NamaBrg, b.KodeGol, d.Jml * d.Harga - d.Jml * d.Disc AS Total FROM tr_jualrakitan_d d"
                     u" JOIN tm_barang b ON b.KodeBrg = d.KodeBrg WHERE d.TransJual = 'JK' AND d.NoJual = '%1'"
                     u" ORDER BY d.ItemJual"_s.arg(first)},
                    1.5);
            std::printf("  (%d sales listed)\n", report.QMaster.recordCount());
        }
        {
            kits::TFBrowseReturJualRakitan report;
            report.show();
            QApplication::processEvents();
            report.dtAwal->setValue(from);
            report.dtAkhir->setValue(today);
            const QString first = firstOf(u"SELECT MIN(NoRetJ) FROM tr_retjualrakitan_m WHERE TransRetJ = 'RR'"
                                          u" AND TglBatal IS NULL AND TglRetJ "_s + period);
            compare("kit return report, the year displayed", runs, bare, [&] { report.btnDisplayClick(); },
                    {u"SELECT r.*, k.NamaRakitan, c.NamaCust FROM tr_retjualrakitan_m r"
                     u" LEFT JOIN tm_rakitan_m k ON k.KodeRakitan = r.KodeRakitan"
                     u" LEFT JOIN tm_customer c ON c.KodeCust = r.KodeCust"
                     u" WHERE r.TransRetJ = 'RR' AND r.TglBatal IS NULL AND r.TglRetJ "_s
                         + period + u" ORDER BY r.NoRetJ"_s,
                     u"SELECT d.*, b.NamaBrg, b.KodeGol, d.Jml * d.Harga - d.Jml * d.Disc AS Total"
                     u" FROM tr_retjualrakitan_d d JOIN tm_barang b ON b.KodeBrg = d.KodeBrg"
                     u" WHERE d.TransRetJ = 'RR' AND d.NoRetJ = '%1' ORDER BY d.ItemRetJ"_s.arg(first)},
                    1.5);
            std::printf("  (%d returns listed)\n", report.QMaster.recordCount());
        }
        {
            kits::TFBrowseBayarJualRakitan report;
            report.show();
            QApplication::processEvents();
            report.dtAwal->setValue(from);
            report.dtAkhir->setValue(today);
            const QString first = firstOf(u"SELECT MIN(h.NoBayarJ) FROM tr_bayarjualrakitan_m h WHERE h.TglBayarJ "_s
                                          + period + u" AND h.TglBatal IS NULL"_s);
            // The payments, and the sales and means rows of the first one.
            const QStringList payments{
                u"SELECT h.*, c.NamaCust FROM tr_bayarjualrakitan_m h JOIN tm_customer c ON c.KodeCust = h.KodeCust"
                u" WHERE h.TglBayarJ "_s + period
                    + u" AND (h.TglBatal IS NULL OR h.TglBatal < '1900-01-01') AND EXISTS (SELECT 1 FROM"
                      u" tr_scrbayarjualrakitan s WHERE s.NoBayarJ = h.NoBayarJ AND s.TransJual LIKE 'JK')"
                      u" ORDER BY h.NoBayarJ"_s,
                u"SELECT s.*, j.TglJual, s.Nilai * s.ExRate NilaiRp FROM tr_scrbayarjualrakitan s"
                u" LEFT JOIN tr_jualrakitan_m j ON j.TransJual = s.TransJual AND j.NoJual = s.NoJual"
                u" WHERE s.NoBayarJ = '%1' ORDER BY s.ItemsBayarJ"_s.arg(first),
                u"SELECT d.*, d.Nilai * d.ExRate NilaiRp FROM tr_bayarjualrakitan_d d WHERE d.NoBayarJ = '%1'"
                u" ORDER BY d.ItemDBayarJ"_s.arg(first)};
            compare("kit payment report, the year displayed", runs, bare, [&] { report.btnDisplayClick(); }, payments,
                    1.5);
            std::printf("  (%d payments listed)\n", report.QMaster.recordCount());
            report.cbSudahBayar->setCheckState(Qt::PartiallyChecked);
            report.cbLunas->setCheckState(Qt::PartiallyChecked);
            report::OutputRecorder recorder;
            const int byInvoice = 1;
            compare("kit payment report, the year by sale laid out", runs, bare,
                    [&] {
                        report.printReport(byInvoice);
                        recorder.clear();
                    },
                    // The print displays the payments again, then reads each sale's
                    // figures (with its customer's name) and the means rows
                    // (with their payment's date) of every sale's payments and
                    // deposit.
                    payments
                        + QStringList{
                            u"SELECT u.TransJual, u.NoJual, SUM(u.Nilai), SUM(u.NilaiRp), SUM(u.NilaiJual), j.KodeCust,"
                            u" c.NamaCust, j.TglJual, j.Nilai, j.Sisa FROM (SELECT s.TransJual, s.NoJual, s.Nilai,"
                            u" s.Nilai * s.ExRate AS NilaiRp, 0 AS NilaiJual FROM tr_scrbayarjualrakitan s"
                            u" JOIN tr_bayarjualrakitan_m h ON h.NoBayarJ = s.NoBayarJ WHERE h.TglBayarJ "_s
                                + period
                                + u" AND h.TglBatal IS NULL UNION ALL SELECT m.TransJual, m.NoJual, m.NilaiTitip,"
                                  u" m.NilaiTitip, m.Nilai FROM tr_jualrakitan_m m WHERE m.TglBatal IS NULL) u"
                                  u" JOIN tr_jualrakitan_m j ON j.TransJual = u.TransJual AND j.NoJual = u.NoJual"
                                  u" LEFT JOIN tm_customer c ON c.KodeCust = j.KodeCust"
                                  u" GROUP BY u.TransJual, u.NoJual"_s,
                            u"SELECT s.NoJual, d.NoBayarJ, d.ItemDBayarJ, d.KodeByr, d.KodeRek, d.NoBg, d.Bank, d.TglJt,"
                            u" d.Nilai * d.ExRate, h.TglBayarJ, d.Trans, d.NoBukti FROM (SELECT DISTINCT NoBayarJ,"
                            u" TransJual, NoJual FROM tr_scrbayarjualrakitan) s JOIN tr_bayarjualrakitan_m h"
                            u" ON h.NoBayarJ = s.NoBayarJ JOIN tr_bayarjualrakitan_d d ON d.NoBayarJ = s.NoBayarJ"
                            u" WHERE h.TglBatal IS NULL UNION ALL SELECT m.NoJual, m.NoTitip, 0, 'Titipan', NULL, NULL,"
                            u" NULL, NULL, m.NilaiTitip * m.ExRate, m.TglJual, NULL, m.NoTitip FROM tr_jualrakitan_m m"
                            u" WHERE m.NoTitip <> '' AND m.TglBatal IS NULL ORDER BY 1, 2, 3"_s},
                    1.5);
        }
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
