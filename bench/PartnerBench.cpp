// Numbering and partner balances under load:
//   - 16 sessions drawing document numbers at once, each keeping its
//     transaction open until it has drawn all of its numbers, beside one
//     session drawing the same count alone: the time per number (total time
//     / numbers drawn) should be no worse, since no session waits for
//     another's transaction;
//   - the balance recount of a customer with 10,000 documents
//     (PiutangBefore + PiutangAfter, and mtr_HitungPiutang alone), and of a
//     supplier with 10,000 documents (HutangBefore + HutangAfter,
//     mtr_HitungHutang alone); goal 50 ms each.
//
//   build/bench/velmora_bench_partner [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--numbers N] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_partner") is loaded with the whole db/ folder by
// scripts/db-load when it has no counters yet, then filled with the
// documents of one customer and one supplier (and 2,000 other partners with
// 20 documents each) unless it already holds them. Needs an account that may
// create databases.

#include "BenchFill.h"
#include "BenchOptions.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

// Customer BC-BIG: 6,000 invoices, 2,000 returns, 2,000 payments of two
// settlements each. Supplier BS-BIG: 6,000 purchases (one in ten cancelled),
// 2,000 returns, 2,000 payments with a settlement and two means each. Other
// partners: 20 documents each, so that the indexes hold more than one
// partner.
void fill(db::Connection &c)
{
    std::printf("bench: filling partner documents ...\n");
    std::fflush(stdout);
    c.exec(u"INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('BC-BIG', 'BENCH');"
           "INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('BS-BIG', 'BENCH');"
           "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, BayarTunai, Divisi, DivisiJual)"
           " SELECT 'JT', CONCAT('BJ', LPAD(seq, 7, '0')), '2024-01-01' + INTERVAL seq MOD 300 DAY, 'BC-BIG',"
           " 1000 + seq MOD 500, 0, IF(seq MOD 3, 'Galvalum', 'Non Galvalum'), NULL FROM seq_1_to_6000;"
           "INSERT INTO tr_retjual_m (NoRetJ, TglRetJ, KodeCust, TRansJual, NoJual, Nilai)"
           " SELECT CONCAT('BR', LPAD(seq, 7, '0')), '2024-01-02' + INTERVAL seq MOD 300 DAY, 'BC-BIG', 'JT',"
           " CONCAT('BJ', LPAD(seq * 2, 7, '0')), 50 FROM seq_1_to_2000;"
           "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust)"
           " SELECT CONCAT('BP', LPAD(seq, 7, '0')), '2024-01-03' + INTERVAL seq MOD 300 DAY, 'BC-BIG' FROM seq_1_to_2000;"
           "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai)"
           " SELECT CONCAT('BP', LPAD(seq DIV 2 + 1, 7, '0')), seq MOD 2 + 1, 'JT', CONCAT('BJ', LPAD(seq + 1, 7, '0')), 300"
           " FROM seq_0_to_3999;"
           "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, Nilai, BayarTunai, TglBatal)"
           " SELECT 'BT', CONCAT('BB', LPAD(seq, 7, '0')), '2024-01-01' + INTERVAL seq MOD 300 DAY, 'BS-BIG',"
           " 1000 + seq MOD 500, 0, IF(seq MOD 10 = 0, '2024-12-01', NULL) FROM seq_1_to_6000;"
           "INSERT INTO tr_retbeli_m (NoRetB, TglRetB, KodeSupp, TRansBeli, NoBeli, Nilai)"
           " SELECT CONCAT('BRB', LPAD(seq, 7, '0')), '2024-01-02' + INTERVAL seq MOD 300 DAY, 'BS-BIG', 'BT',"
           " CONCAT('BB', LPAD(seq * 2, 7, '0')), 50 FROM seq_1_to_2000;"
           "INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp)"
           " SELECT CONCAT('BY', LPAD(seq, 7, '0')), '2024-01-03' + INTERVAL seq MOD 300 DAY, 'BS-BIG' FROM seq_1_to_2000;"
           "INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai)"
           " SELECT CONCAT('BY', LPAD(seq, 7, '0')), 1, 'BT', CONCAT('BB', LPAD(seq * 2 - 1, 7, '0')), 300 FROM seq_1_to_2000;"
           "INSERT INTO tr_bayarbeli_d (NoBayarB, ItemDBayarB, KodeByr, Nilai)"
           " SELECT CONCAT('BY', LPAD(seq DIV 2 + 1, 7, '0')), seq MOD 2 + 1, IF(seq MOD 2, 'Tunai', 'CRNota'), 150"
           " FROM seq_0_to_3999;"
           // other partners
           "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai)"
           " SELECT 'JT', CONCAT('OJ', LPAD(seq, 7, '0')), '2024-01-01', CONCAT('OC', LPAD(seq MOD 2000, 5, '0')), 100"
           " FROM seq_1_to_40000;"
           "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, Nilai)"
           " SELECT 'BT', CONCAT('OB', LPAD(seq, 7, '0')), '2024-01-01', CONCAT('OS', LPAD(seq MOD 2000, 5, '0')), 100"
           " FROM seq_1_to_40000"_s);
}

void report(const char *what, const bench::Figures &f, double goal)
{
    std::printf("%-48s %9.2f ms (max %9.2f)   goal %6.0f ms\n", what, f.median(), f.max(), goal);
    std::fflush(stdout);
}

// Each session opens a transaction, draws its numbers one by one and rolls
// back at the end (the numbers stay drawn). Returns the total wall time.
qint64 drawAtOnce(const db::ConnectionParams &p, int sessions, int perSession)
{
    std::vector<std::unique_ptr<db::Connection>> connections;
    for (int s = 0; s < sessions; ++s)
        connections.push_back(std::make_unique<db::Connection>(p));
    QElapsedTimer t;
    t.start();
    std::vector<std::thread> workers;
    for (int s = 0; s < sessions; ++s) {
        workers.emplace_back([&c = *connections[size_t(s)], perSession] {
            c.begin();
            for (int i = 0; i < perSession; ++i)
                bench::count(c, u"SELECT LENGTH(BuatNo('Tr_JualR','JR',CURDATE(),'JR','07000001'))"_s);
            c.rollback();
        });
    }
    for (auto &w : workers)
        w.join();
    return t.nsecsElapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options(app.arguments(),
                                 {.database = u"velmora_bench_partner"_s, .runs = 15, .user = bench::loginUser()});
    const db::ConnectionParams &p = options.params;
    const int numbers = options.integer(u"--numbers"_s, 200);
    const int runs = options.runs;

    bench::loadBranchUnless(p, u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = :db"
                            " AND TABLE_NAME = 'tb_nomor'"_s);
    db::Connection c(p);
    if (bench::count(c, u"SELECT COUNT(*) FROM tm_customer WHERE KodeCust = 'BC-BIG'"_s) == 0)
        fill(c);

    // Numbers: 16 sessions at once against one session alone, same count.
    constexpr int sessions = 16;
    const int total = sessions * numbers;
    const qint64 alone = drawAtOnce(p, 1, total);
    const qint64 together = drawAtOnce(p, sessions, numbers);
    std::printf("%-48s %9.4f ms per number (%d numbers)\n", "one session alone", double(alone) / 1e6 / total, total);
    std::printf("%-48s %9.4f ms per number (%d sessions x %d)\n", "16 sessions at once, transactions open",
                double(together) / 1e6 / total, sessions, numbers);
    std::fflush(stdout);

    // Balances: Before + After on one document, and the recount alone.
    bench::Figures piutang, hitungPiutang, hutang, hitungHutang;
    for (int run = 0; run < runs; ++run) {
        piutang.add(timed(c, u"START TRANSACTION; CALL PiutangBefore('Penjualan', 'BJ0000001');"
                              " CALL PiutangAfter('Penjualan', 'BJ0000001'); COMMIT"_s));
        hitungPiutang.add(timed(c, u"CALL mtr_HitungPiutang('BC-BIG', NULL, NULL, NULL)"_s));
        hutang.add(timed(c, u"START TRANSACTION; CALL HutangBefore('Pembelian', 'BB0000001');"
                             " CALL HutangAfter('Pembelian', 'BB0000001'); COMMIT"_s));
        hitungHutang.add(timed(c, u"CALL mtr_HitungHutang('BS-BIG', NULL, NULL, NULL)"_s));
    }
    report("customer of 10,000 documents: Before + After", piutang, 50);
    report("customer of 10,000 documents: mtr_HitungPiutang", hitungPiutang, 50);
    report("supplier of 10,000 documents: Before + After", hutang, 50);
    report("supplier of 10,000 documents: mtr_HitungHutang", hitungHutang, 50);
    return 0;
}
