// Branch transfers on a busy shared database: 100,000 transfers of 30
// branches over a year (two lines each). A 1,000-line transfer sent end to
// end through the sender's save (checks, posting date, number, header,
// lines, the database's initials and approval) and received through the
// receiver's (every line initialled), each beside the statements it sent
// replayed through a bare client and beside the same rows written by hand
// (the number, the header and one insert of every line; the header received
// and one upsert of every line), checked once to leave the same rows, the
// three sides taking turns at going first; and the transfer list's month
// opened for one branch.
//
//   build-release/bench/velmora_bench_interbranch [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--transfers N] [--lines N] [--runs N] [--show 1]
//
// --show 1 lists the round trips of one send and one receive.
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_mc") and its shared database ("<name>_shared") are loaded
// by the bench when missing; the transfers are filled once and kept.

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "interbranch/ListMutasi.h"
#include "interbranch/MutasiCabangStore.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// 30 branches, the first one this database; `transfers` transfers between
// them over 2025 with two lines each, unless the shared database holds them.
void fill(db::Connection &c, const QString &shared, int transfers)
{
    const QString s = u"`"_s + shared + u"`."_s;
    c.exec(u"INSERT IGNORE INTO %1tm_cabang (Cabang, Urut, Produksi, Aktif, DatabaseName) VALUES ('BENCH-00', 0,"
           u" 'Tidak', 'Ya', DATABASE())"_s.arg(s));
    for (int b = 1; b < 30; ++b)
        c.exec(u"INSERT IGNORE INTO %1tm_cabang (Cabang, Urut, Produksi, Aktif) VALUES ('BENCH-%2', %3, 'Tidak', 'Ya')"_s
                   .arg(s).arg(b, 2, 10, QLatin1Char('0')).arg(b));
    if (bench::count(c, u"SELECT COUNT(*) FROM %1tr_mutasicabang_m WHERE NoMutasi LIKE 'B%'"_s.arg(s)) >= transfers)
        return;
    QElapsedTimer t;
    t.start();
    c.exec(u"DELETE FROM %1tr_mutasicabang_m WHERE NoMutasi LIKE 'B%'; DELETE FROM %1tr_mutasicabang_d WHERE NoMutasi LIKE 'B%'"_s.arg(s));
    c.exec(u"CREATE TEMPORARY TABLE IF NOT EXISTS bench_seq (n INT PRIMARY KEY)"_s);
    c.exec(u"DELETE FROM bench_seq"_s);
    c.exec(u"INSERT INTO bench_seq SELECT seq FROM seq_1_to_%1"_s.arg(transfers));
    c.exec(u"INSERT INTO %1tr_mutasicabang_m (NoMutasi, TglKirim, CabangAsal, CabangTujuan, Keterangan, TotalJual)"
           u" SELECT CONCAT('B', LPAD(n, 8, '0')), '2025-01-01' + INTERVAL (n % 365) DAY,"
           u" CONCAT('BENCH-', LPAD(n % 30, 2, '0')), CONCAT('BENCH-', LPAD((n + 7) % 30, 2, '0')),"
           u" CONCAT('Kiriman ', n), 1000 FROM bench_seq"_s.arg(s));
    c.exec(u"INSERT INTO %1tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg, NamaBrg, HargaAvg, Harga, Jml, Satuan,"
           u" Pengirim, Penerima, ParafPengirim, ParafPenerima, ChangedBy)"
           u" SELECT CONCAT('B', LPAD(n, 8, '0')), i.i, CONCAT('BNM', LPAD(n % 1000, 4, '0')), 'Barang', 100, 100, 5,"
           u" 'PCS', CONCAT('BENCH-', LPAD(n % 30, 2, '0')), CONCAT('BENCH-', LPAD((n + 7) % 30, 2, '0')), 'Ya', 'Tidak',"
           u" CONCAT('BENCH-', LPAD(n % 30, 2, '0')) FROM bench_seq, (SELECT 1 AS i UNION SELECT 2) i"_s.arg(s));
    std::printf("filled %d transfers in %.1f s\n", transfers, double(t.elapsed()) / 1000);
}

// The lines of a transfer of `count` lines, one item each.
std::vector<interbranch::MutasiLine> transferLines(int count)
{
    std::vector<interbranch::MutasiLine> lines;
    for (int i = 1; i <= count; ++i) {
        interbranch::MutasiLine l;
        l.KodeBrg = u"BNM%1"_s.arg(i, 4, 10, QLatin1Char('0'));
        l.NamaBrg = u"Barang %1"_s.arg(i);
        l.Satuan = u"PCS"_s;
        l.Harga = 1000 + i;
        l.HargaAvg = 1000;
        l.Jml = i;
        l.BeratSatuan = 0.5;
        lines.push_back(l);
    }
    return lines;
}

// Takes a saved transfer out again, and the commit mark its save wrote, so
// that the same statements replayed bare write it anew.
void takeOut(db::Connection &c, const QString &number)
{
    db::Query q(c, u"DELETE FROM %1 WHERE NoMutasi = :n; DELETE FROM %2 WHERE NoMutasi = :n; DELETE FROM tb_tandasimpan"_s.arg(
                       interbranch::shared(u"tr_mutasicabang_m"_s), interbranch::shared(u"tr_mutasicabang_d"_s)));
    q.bind(u"n"_s, number);
    q.exec();
}

// What a transfer leaves, its number and the server's stamps aside.
QString rowsOf(db::Connection &c, const QString &number)
{
    db::Query q(c, u"SELECT (SELECT CONCAT_WS('|', TglKirim, IFNULL(TglTerima, '-'), CabangAsal, CabangTujuan,"
                   u" Keterangan, NoPol, StatusMutasi, AdminPengirim, IFNULL(AdminPenerima, '-'), TotalBerat, TotalJual,"
                   u" TotalAvg, TransUIDTerima IS NULL) FROM %1 WHERE NoMutasi = :n),"
                   u" (SELECT MD5(GROUP_CONCAT(CONCAT_WS('|', NoItem, KodeBrg, KodeGol, NamaGol, NamaBrg, HargaAvg,"
                   u" Harga, Jml, Satuan, Konv, BeratSatuan, BeratSubTotal, TotalAvg, Total, Pengirim, Penerima,"
                   u" ParafPengirim, ParafPenerima, Approved, ChangedBy, HargaAwal, IFNULL(HargaApproved, '-'))"
                   u" ORDER BY NoItem SEPARATOR '\\n')) FROM %2 WHERE NoMutasi = :n)"_s.arg(
                       interbranch::shared(u"tr_mutasicabang_m"_s), interbranch::shared(u"tr_mutasicabang_d"_s)));
    q.bind(u"n"_s, number);
    q.open();
    return q.field(0).asString() + u" / "_s + q.field(1).asString();
}

QString figure(double v)
{
    return QString::number(v, 'g', 17);
}

// The send written by hand, in one text: the number drawn, the header and
// every line in one insert, committed; returns the number.
QString handSend(MYSQL *bare, const QString &shared, int count)
{
    const QString s = u"`"_s + shared + u"`."_s;
    QString lines;
    double berat = 0, jual = 0, avg = 0;
    int item = 0;
    for (const interbranch::MutasiLine &l : transferLines(count)) {
        ++item;
        lines += lines.isEmpty() ? u"("_s : u", ("_s;
        lines += u"@No, %1, '%2', '', '', '%3', %4, %5, %6, %7, %8, '%9', 1, "_s.arg(item)
                     .arg(l.KodeBrg, l.NamaBrg, figure(l.HargaAvg), figure(l.Harga), figure(l.Jml),
                          figure(l.BeratSatuan), figure(l.Jml * l.BeratSatuan), l.Satuan);
        lines += u"%1, %2, 'BENCH-00', 'BENCH-07', 'Ya', 'Tidak', 'BENCH-00')"_s.arg(figure(l.Jml * l.HargaAvg),
                                                                                   figure(l.Jml * l.Harga));
        berat += l.Jml * l.BeratSatuan;
        jual += l.Jml * l.Harga;
        avg += l.Jml * l.HargaAvg;
    }
    const QString sql =
        u"START TRANSACTION; INSERT INTO %1tb_urut (NoTrans, Tgl) VALUES (UUID(), '25');"
        u" SET @No = CONCAT('25', LPAD(LAST_INSERT_ID(), 7, '0'));"
        u" INSERT INTO %1tr_mutasicabang_m (NoMutasi, TglKirim, AdminPengirim, CabangAsal, CabangTujuan, Keterangan,"
        u" NoPol, TotalBerat, TotalJual, TotalAvg) VALUES (@No, '2025-06-15', 'BENCH', 'BENCH-00', 'BENCH-07', '', '',"
        u" %2, %3, %4);"
        u" INSERT INTO %1tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg, KodeGol, NamaGol, NamaBrg, HargaAvg, Harga, Jml,"
        u" BeratSatuan, BeratSubTotal, Satuan, Konv, TotalAvg, Total, Pengirim, Penerima, ParafPengirim, ParafPenerima,"
        u" ChangedBy) VALUES "_s.arg(s, figure(berat), figure(jual), figure(avg))
        + lines + u"; COMMIT; SELECT @No"_s;
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(bare, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        throw std::runtime_error(std::string("bare client: ") + mysql_error(bare));
    QString drawn;
    for (;;) {
        if (MYSQL_RES *res = mysql_store_result(bare)) {
            if (MYSQL_ROW row = mysql_fetch_row(res))
                drawn = QString::fromUtf8(row[0]);
            mysql_free_result(res);
        }
        const int more = mysql_next_result(bare);
        if (more < 0)
            break;
        if (more > 0)
            throw std::runtime_error(std::string("bare client: ") + mysql_error(bare));
    }
    return drawn;
}

// The receive of `grid` written by hand, in one text: the header received,
// the grid's lines in one upsert (what a receiver may change on each),
// committed.
QStringList handReceive(db::Connection &c, const QString &shared, const QString &no,
                        const std::vector<interbranch::MutasiLine> &grid)
{
    const QString s = u"`"_s + shared + u"`."_s;
    QString lines;
    for (const interbranch::MutasiLine &l : grid) {
        lines += lines.isEmpty() ? u"("_s : u", ("_s;
        lines += u"%1, %2, %3, %4, %5, %6, %7, %8, %9, "_s.arg(c.quote(no)).arg(l.NoItem).arg(
            c.quote(l.KodeBrg), figure(l.Harga), figure(l.Jml), figure(l.BeratSatuan), figure(l.beratSubTotal()),
            c.quote(l.Satuan), figure(l.total()));
        lines += u"%1, %2, 'BENCH-07')"_s.arg(c.quote(l.ParafPengirim), c.quote(l.ParafPenerima));
    }
    return {u"START TRANSACTION; UPDATE %1tr_mutasicabang_m SET TglTerima = '2025-06-16', StatusMutasi = 'Sudah Terima',"
            u" AdminPenerima = 'BENCH' WHERE NoMutasi = %2;"
            u" INSERT INTO %1tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg, Harga, Jml, BeratSatuan, BeratSubTotal, Satuan,"
            u" Total, ParafPengirim, ParafPenerima, ChangedBy) VALUES "_s.arg(s, c.quote(no))
            + lines
            + u" ON DUPLICATE KEY UPDATE KodeBrg = VALUES(KodeBrg), Harga = VALUES(Harga), Jml = VALUES(Jml),"
              u" BeratSatuan = VALUES(BeratSatuan), BeratSubTotal = VALUES(BeratSubTotal), Satuan = VALUES(Satuan),"
              u" Total = VALUES(Total), ParafPengirim = VALUES(ParafPengirim), ParafPenerima = VALUES(ParafPenerima),"
              u" ChangedBy = VALUES(ChangedBy); COMMIT"_s};
}

// A side's first run apart, the warm medians and the medians of the runs' ratios.
void showSides(const char *what, int lines, const std::vector<double> &program, const std::vector<double> &replayed,
               const std::vector<double> &hand)
{
    std::printf("%d-line transfer %s, first use: program %.2f ms, its statements bare %.2f ms, written by hand %.2f ms\n",
                lines, what, program.front(), replayed.front(), hand.front());
    const auto warm = [](std::vector<double> v) {
        v.erase(v.begin());
        return bench::median(std::move(v));
    };
    std::printf("%d-line transfer %s, warm median of %zu runs: program %.2f ms, its statements bare %.2f ms"
                " (ratio %.2f), written by hand %.2f ms (ratio %.2f, goal 1.5)\n",
                lines, what, program.size() - 1, warm(program), warm(replayed),
                bench::medianRatio(program, replayed, 1), warm(hand), bench::medianRatio(program, hand, 1));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::applyStyle(application);

    const bench::Options options(QApplication::arguments(), {.database = u"velmora_bench_mc"_s, .runs = 20});
    db::ConnectionParams params = options.params;
    const int transfers = options.integer(u"--transfers"_s, 100000, 100);
    const int runs = options.runs;
    const int lines = options.integer(u"--lines"_s, 1000, 1);
    std::printf("load at start: %s\n", qPrintable(bench::loadAverage()));
    const QString shared = params.database + u"_shared"_s;
    bench::loadBranchUnless(params, u"SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :db"_s);

    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>());
    app::MainFields fields;
    fields.NamaCabang = u"BENCH-00"_s;
    fields.TglKerja = QDate(2025, 6, 15);
    app::TDmodul::setDefaultSharedDatabase(shared);
    app::TDmodul module(fields, app::Secrets{});
    module.UserId = u"BENCH"_s;
    app::FUtama = &fields;
    app::Dmodul = &module;
    MYSQL *bare = mysql_init(nullptr);
    int rc = 0;
    try {
        module.dbMydac.setParams(params);
        module.dbMydac.connect();
        module.dbMydac.exec(u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"_s);
        // The list reads through the shared database's own connection.
        db::ConnectionParams sharedParams = params;
        sharedParams.database = shared;
        module.dbServer.setParams(sharedParams);
        fill(module.dbMydac, shared, transfers);
        bench::connectBare(bare, params);
        db::Connection &c = module.dbMydac;
        std::printf("shared database %s: %lld transfers, %lld lines, %lld branches\n", qPrintable(shared),
                    bench::count(c, u"SELECT COUNT(*) FROM %1"_s.arg(interbranch::shared(u"tr_mutasicabang_m"_s))),
                    bench::count(c, u"SELECT COUNT(*) FROM %1"_s.arg(interbranch::shared(u"tr_mutasicabang_d"_s))),
                    bench::count(c, u"SELECT COUNT(*) FROM %1"_s.arg(interbranch::shared(u"tm_cabang"_s))));

        // The send and the receive of a transfer of `lines` lines, each
        // three ways taking turns at going first: through the program's
        // save, its statements sent bare, and written by hand.
        const interbranch::SaveContext sender{interbranch::Side::Sender, u"BENCH-00"_s, u"BENCH"_s, true};
        const interbranch::SaveContext receiving{interbranch::Side::Receiver, u"BENCH-07"_s, u"BENCH"_s, false};
        interbranch::MutasiHeader h;
        h.TglKirim = QDate(2025, 6, 15);
        h.CabangTujuan = u"BENCH-07"_s;
        // The sender's grid, there before the save.
        const std::vector<interbranch::MutasiLine> grid = transferLines(lines);
        const auto send = [&] {
            const app::DocumentSaveResult r = interbranch::saveMutasi(c, h, grid, sender);
            if (r.outcome != app::DocumentSaveResult::Saved)
                throw std::runtime_error(r.message.toStdString());
            return r.number;
        };
        // The receiver's screen: the header dated and every line initialled.
        struct Screen {
            interbranch::MutasiHeader header;
            std::vector<interbranch::MutasiLine> grid;
        };
        const auto opened = [&](const QString &number) {
            Screen s{*interbranch::loadHeader(c, number), interbranch::loadLines(c, number)};
            s.header.TglTerima = QDate(2025, 6, 16);
            for (interbranch::MutasiLine &l : s.grid)
                l.ParafPenerima = interbranch::kYa;
            return s;
        };
        const auto received = [&](const QString &number) { return opened(number).grid; };
        const auto receiveScreen = [&](Screen s) {
            const app::DocumentSaveResult saved = interbranch::saveMutasi(c, s.header, std::move(s.grid), receiving);
            if (saved.outcome != app::DocumentSaveResult::Saved)
                throw std::runtime_error(saved.message.toStdString());
        };
        const auto receive = [&](const QString &number) { receiveScreen(opened(number)); };
        QStringList sendStatements, receiveStatements;
        QString sendNumber, receiveNumber;
        std::vector<double> sendProgram, sendReplayed, sendHand, receiveProgram, receiveReplayed, receiveHand;
        std::vector<double> sendCpu, receiveCpu; // the client's own CPU time on the program's side
        // The work timed from a settled server; what the program's
        // connection sent meanwhile kept in `sent`, when given.
        const auto timedCall = [&](std::vector<double> &into, const std::function<void()> &work,
                                   QStringList *sent = nullptr) {
            bench::settle(c);
            if (sent) {
                sent->clear();
                c.setStatementHook([sent](const QString &sql) { *sent << sql; });
            }
            const double cpu = bench::cpuMs();
            QElapsedTimer t;
            t.start();
            work();
            into.push_back(double(t.nsecsElapsed()) / 1e6);
            c.setStatementHook({});
            if (&into == &sendProgram || &into == &receiveProgram)
                (&into == &sendProgram ? sendCpu : receiveCpu).push_back(bench::cpuMs() - cpu);
        };
        bench::takeTurns(runs, {
            [&] {
                timedCall(sendProgram, [&] { sendNumber = send(); }, &sendStatements);
                takeOut(c, sendNumber);
            },
            [&] {
                timedCall(sendReplayed, [&] { bench::replayBare(bare, sendStatements); });
                takeOut(c, sendNumber);
            },
            [&] {
                QString number;
                timedCall(sendHand, [&] { number = handSend(bare, shared, lines); });
                takeOut(c, number);
            },
        });
        bench::takeTurns(runs, {
            [&] {
                const QString number = send();
                Screen screen = opened(number);
                timedCall(receiveProgram, [&] { receiveScreen(std::move(screen)); }, &receiveStatements);
                receiveNumber = number;
                takeOut(c, number);
            },
            [&] {
                const QString number = send();
                QStringList again = receiveStatements;
                again.replaceInStrings(receiveNumber, number);
                timedCall(receiveReplayed, [&] { bench::replayBare(bare, again); });
                takeOut(c, number);
            },
            [&] {
                const QString number = send();
                const QStringList statements = handReceive(c, shared, number, received(number));
                timedCall(receiveHand, [&] { bench::replayBare(bare, statements); });
                takeOut(c, number);
            },
        });
        // After the runs, untimed: the hand-written sides leave the rows the
        // program's do.
        {
            const QString bySave = send();
            const QString byHand = handSend(bare, shared, lines);
            if (rowsOf(c, bySave) != rowsOf(c, byHand))
                throw std::runtime_error("the send written by hand leaves other rows than the program's");
            receive(bySave);
            bench::replayBare(bare, handReceive(c, shared, byHand, received(byHand)));
            if (rowsOf(c, bySave) != rowsOf(c, byHand))
                throw std::runtime_error("the receive written by hand leaves other rows than the program's");
            takeOut(c, bySave);
            takeOut(c, byHand);
            std::printf("rows checked: the sides written by hand leave the program's rows (%d lines)\n", lines);
        }
        std::printf("round trips of one send: %lld, of one receive: %lld\n", qlonglong(sendStatements.size()),
                    qlonglong(receiveStatements.size()));
        if (options.integer(u"--show"_s, 0))
            for (const QStringList *sent : {&sendStatements, &receiveStatements})
                for (const QString &sql : *sent)
                    std::printf("  %7lld  %s\n", qlonglong(sql.size()), qPrintable(sql.left(150).simplified()));
        showSides("sent", lines, sendProgram, sendReplayed, sendHand);
        showSides("received", lines, receiveProgram, receiveReplayed, receiveHand);
        std::printf("client CPU of the program's side, median: send %.2f ms, receive %.2f ms\n",
                    bench::median(sendCpu), bench::median(receiveCpu));

        // The list's month for one branch, as the list opens it.
        std::vector<double> list;
        qlonglong rows = 0;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer t;
            t.start();
            interbranch::TFListMutasi l(nullptr, u"CabangAsal"_s);
            l.show();
            QApplication::processEvents();
            list.push_back(double(t.nsecsElapsed()) / 1e6);
            rows = l.shownRows().recordCount();
        }
        std::printf("the list's month opened   median %8.2f ms (max %8.2f, first %8.2f), %lld transfers listed\n",
                    bench::median(list), *std::max_element(list.begin(), list.end()), list.front(), rows);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    mysql_close(bare);
    std::printf("load at end: %s\n", qPrintable(bench::loadAverage()));
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
