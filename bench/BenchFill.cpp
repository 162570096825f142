/*
 * Brings a MariaDB branch database to the state a bench measures on: it loads the schema, then
 * fills in generated items, opening stock, documents and settings. The rows come from the server's
 * sequence tables (seq_1_to_N), so one statement makes thousands without the client sending them.
 * The larger fills first count rows by a code prefix such as BNC, BNP or BZI and skip work already
 * done, so a later run starts quickly. Opening stock can be written set-based, around its trigger,
 * and a comparison on a few items comes before that. File and comparison errors throw, while a
 * failed loader ends the process.
 */
#include "BenchFill.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace bench {

// Reads the first column of the first row, so it suits a SELECT COUNT(*). A result without rows
// gives 0, which the fills below take as "nothing there yet".
qint64 count(db::Connection &c, const QString &sql)
{
    db::Query q(c, sql);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

// Takes its own copy, so the sort leaves the caller's order alone. With an even number of values
// it returns the upper of the two middle ones, not their mean: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and
// v[4 / 2] is 3. An empty list gives 0 instead of reading past the end.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The probe must be a query with a parameter named db whose first column is nonzero when the
// branch is already as the bench needs it. No row, or a 0, leads to the load, which then runs with
// the default drop and demo of loadBranch's declaration.
void loadBranchUnless(const db::ConnectionParams &p, const QString &probe)
{
    {
        // The branch database may not exist yet, and a connection that names it would then be
        // refused. The copy therefore leaves the name out, and the probe receives it as a value.
        // The enclosing block also ends this connection before the loader process starts its work.
        db::ConnectionParams server = p;
        server.database.clear();
        db::Connection c(server);
        db::Query q(c, probe);
        q.bind(u"db"_s, p.database);
        q.open();
        if (!q.isEmpty() && q.field(0).asInteger() != 0)
            return;
    }
    loadBranch(p);
}

// Runs the db-load script as a child process and blocks until it ends. The shared and
// consolidation databases are named after the branch, so branch "x" gets "x_shared" and "x_kons",
// and two benches with different branch names do not write into each other's.
void loadBranch(const db::ConnectionParams &p, bool drop, bool demo)
{
    // A consolidation database of its own too: db-load's default is the demo's.
    QStringList args{u"--branch"_s, p.database, u"--shared"_s, p.database + u"_shared"_s, u"--consolidation"_s,
                     p.database + u"_kons"_s, u"--user"_s, p.user};
    if (drop)
        args << u"--drop"_s;
    if (demo)
        args << u"--demo"_s;
    // A socket takes precedence: when one is set, neither host nor port is handed on.
    if (!p.socket.isEmpty())
        args << u"--socket"_s << p.socket;
    else
        args << u"--host"_s << p.host << u"--port"_s << QString::number(p.port);
    QProcess loader;
    // The script writes straight to the bench's own stdout and stderr, so its progress and its
    // errors show while the bench waits.
    loader.setProcessChannelMode(QProcess::ForwardedChannels);
    loader.start(QStringLiteral(VELMORA_SOURCE_DIR "/scripts/db-load"), args);
    // The wait is limited to 600,000 ms, ten minutes. It also comes back false when the script
    // could not be started, so a missing script, a timeout and a nonzero exit code all end here.
    // The exit stops the whole bench at once, and no caller has to check for a half-loaded branch.
    if (!loader.waitForFinished(600000) || loader.exitCode() != 0) {
        std::fprintf(stderr, "bench: db-load failed\n");
        std::exit(1);
    }
}

// Runs the named schema files in the order given, so a file must come after those whose tables or
// routines it needs. Each file is sent whole in one exec. When a file cannot be opened, the ones
// before it have already been applied.
void loadBranchSchema(db::Connection &c, const QStringList &files)
{
    for (const QString &file : files) {
        QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/db/schema/branch/") + file);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + file.toStdString());
        c.exec(QString::fromUtf8(f.readAll()));
    }
}

// Writes opening stock in a few set-based statements instead of firing the trigger once per row.
// `rows` is a SELECT whose column names must be those the INSERT below reads: KodeBrg, NamaBrg,
// KodeGd, Satuan, Konv, SaldoAwal and HargaAvg. The items must already be in tm_barang, because
// their names are read from there and their average cost is updated there.
void fillOpeningStock(db::Connection &c, const QString &rows)
{
    db::Query shown(c, u"SHOW CREATE TRIGGER tb_saldoawal_ai"_s);
    shown.open();
    // The third column of SHOW CREATE TRIGGER holds the statement that creates it. It has to be in
    // hand before the trigger is dropped, since it is the only copy from which this function can
    // put the trigger back.
    const QString trigger = shown.field(2).asString();
    if (trigger.isEmpty())
        throw std::runtime_error("the opening stock's trigger was not found");
    // The rows are kept in a temporary table because they are needed twice: for the insert, and
    // later to pick out just this call's items among all the opening stock. The DROP in front
    // clears what an earlier call on the same connection may have left when it threw halfway.
    c.exec(u"DROP TEMPORARY TABLE IF EXISTS tmp_bench_saldoawal;"
           u" CREATE TEMPORARY TABLE tmp_bench_saldoawal AS "_s + rows);
    // DROP TRIGGER commits implicitly in MariaDB, so no rollback would bring the trigger back.
    // That is why both ways out of the insert create it again, the failing one before it passes
    // the exception on.
    c.exec(u"DROP TRIGGER tb_saldoawal_ai"_s);
    try {
        c.exec(u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg)"
               u" SELECT KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg FROM tmp_bench_saldoawal"_s);
    } catch (...) {
        c.exec(trigger);
        throw;
    }
    c.exec(trigger);
    // What stk_SaldoAwal_Post and stk_SaldoAwal_Rata write for an item
    // without ledger rows, from the rows as stored: one ledger row on the
    // opening date, the stock row, and the average cost of a card of one
    // costed row (stk_Biaya's first step).
    const QString stored = u" FROM (SELECT a.KodeBrg, IFNULL(a.KodeGd, '') AS KodeGd, a.HargaAvg,"
                           u" stk_Jumlah(a.SaldoAwal, a.Konv) AS Qty FROM tb_saldoawal a"
                           u" JOIN tmp_bench_saldoawal t ON t.KodeBrg = a.KodeBrg) s"_s;
    // A quantity of -5 becomes DK 'Kredit' with Debet 0 and Kredit 5, a quantity of 5 the reverse.
    // Stock already on the row is added to: 10 there and 5 new give 15, and NULL counts as 0. For
    // the average, Qty 3 at 1000.33333 gives 3001.0000 after the first rounding and 1000.3333
    // after the second; Qty > 0 keeps the division from zero. The <=> comparison leaves equal
    // averages untouched yet still replaces a NULL one.
    c.exec(u"INSERT INTO tr_kartustock_new (KodeBrg, KodeGD, Tanggal, TanggalEntry, Tipe, KodeMutasi, TransID, NoTrans,"
           u" NoItemTrans, Urut, Keterangan, DK, Debet, Kredit, Sumber, HargaSatuan, Batal)"
           u" SELECT s.KodeBrg, s.KodeGd, '1999-12-31', NOW(3), 'SaldoAwal', 'AX', 'SA', s.KodeBrg, 0, 0, 'SALDO AWAL',"
           u" IF(s.Qty > 0, 'Debet', 'Kredit'), GREATEST(s.Qty, 0), GREATEST(-s.Qty, 0), 'tb_saldoawal', s.HargaAvg, 0"_s
           + stored + u" WHERE stk_Bergerak(s.KodeBrg, s.Qty) ORDER BY s.KodeBrg;"
           u" INSERT INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir)"
           u" SELECT s.KodeBrg, s.KodeGd, (SELECT LEFT(b.NamaBrg, 100) FROM tm_barang b WHERE b.KodeBrg = s.KodeBrg LIMIT 1),"
           u" s.Qty"_s + stored + u" WHERE stk_Bergerak(s.KodeBrg, s.Qty) ORDER BY s.KodeBrg"
           u" ON DUPLICATE KEY UPDATE StockAkhir = IFNULL(tm_stockbrg.StockAkhir, 0) + VALUES(StockAkhir);"
           u" UPDATE tm_barang b JOIN (SELECT s.KodeBrg, ROUND(ROUND(s.Qty * s.HargaAvg, 4) / s.Qty, 4) AS Rata"_s
           + stored + u" WHERE s.Qty > 0 AND s.HargaAvg IS NOT NULL) r ON r.KodeBrg = b.KodeBrg"
           u" SET b.HargaAvg = r.Rata WHERE NOT (b.HargaAvg <=> r.Rata);"
           u" DROP TEMPORARY TABLE tmp_bench_saldoawal"_s);
}

// Guards the set-based fill against drifting from the trigger: if the database's routines change
// and fillOpeningStock does not, this throws before a bench measures on wrong rows. It needs the
// trigger in place and works with item codes of its own, ZKT1 to ZKT3 and ZKB1 to ZKB3.
void checkOpeningStockFill(db::Connection &c)
{
    // Three items each way, of the same figures: through the trigger
    // ("ZKT"), set-based ("ZKB"); their rows compared, then removed.
    const QString items = u"SELECT CONCAT('%1', seq) AS KodeBrg, CONCAT('CEK ', seq) AS NamaBrg, 'GD' AS KodeGd,"
                          u" 'PCS' AS Satuan, IF(seq = 2, 12, 1) AS Konv, 1000 * seq + 0.5 AS SaldoAwal,"
                          u" 999.12345 + seq AS HargaAvg FROM seq_1_to_3"_s;
    // The pattern takes exactly ZKT or ZKB and one digit, so other items keep their rows. It runs
    // first to remove what an interrupted check left behind, which would otherwise clash with the
    // new rows or add to their stock, and again once both results are read.
    const auto clear = [&c] {
        c.exec(u"DELETE FROM tb_saldoawal WHERE KodeBrg REGEXP '^ZK[TB][0-9]$';"
               u" DELETE FROM tr_kartustock_new WHERE KodeBrg REGEXP '^ZK[TB][0-9]$';"
               u" DELETE FROM tm_stockbrg WHERE KodeBrg REGEXP '^ZK[TB][0-9]$';"
               u" DELETE FROM tm_barang WHERE KodeBrg REGEXP '^ZK[TB][0-9]$'"_s);
    };
    clear();
    // The cross join makes six items, three per prefix. They start with an average cost of 700,
    // while the opening rows carry 1000.12345 to 1002.12345, so an average that was not updated
    // shows. The five decimals exercise the rounding, and item 2 has a Konv of 12 to exercise the
    // conversion. The ZKT rows go in here with the trigger active.
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, HargaAvg, Aktif)"
           u" SELECT CONCAT(p.Kode, seq), CONCAT('CEK ', seq), 'PCS', 'DUS', 12, 700, 'Y' FROM seq_1_to_3"
           u" CROSS JOIN (SELECT 'ZKT' AS Kode UNION ALL SELECT 'ZKB') p;"
           u" INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) "_s
           + QString(items).arg(u"ZKT"_s));
    fillOpeningStock(c, QString(items).arg(u"ZKB"_s));
    // Turns all that one prefix left in the four tables into a single text. SUBSTRING from the
    // fourth character drops the prefix, so ZKT2 and ZKB2 both read "2" and equal rows give equal
    // text; sorting the lines makes the order of storage irrelevant. TanggalEntry is left out on
    // purpose, as it holds the time of writing and differs between the two ways.
    const QString state =
        u"SELECT GROUP_CONCAT(x.Baris ORDER BY x.Baris SEPARATOR ' | ') FROM (SELECT CONCAT_WS(' ', SUBSTRING(k.KodeBrg, 4),"
        u" k.KodeGD, k.Tanggal, k.Tipe, k.KodeMutasi, k.TransID, SUBSTRING(k.NoTrans, 4), k.NoItemTrans, k.Urut,"
        u" k.Keterangan, k.DK, k.Debet, k.Kredit, k.Sumber, k.HargaSatuan, k.Batal) AS Baris FROM tr_kartustock_new k"
        u" WHERE k.KodeBrg LIKE '%1_' UNION ALL SELECT CONCAT_WS(' ', 'stok', SUBSTRING(s.KodeBrg, 4), s.KodeGd, s.NamaBrg,"
        u" s.StockAkhir) FROM tm_stockbrg s WHERE s.KodeBrg LIKE '%1_' UNION ALL SELECT CONCAT_WS(' ', 'barang',"
        u" SUBSTRING(b.KodeBrg, 4), b.HargaAvg, b.HargaAvg1) FROM tm_barang b WHERE b.KodeBrg LIKE '%1_'"
        u" UNION ALL SELECT CONCAT_WS(' ', 'saldo', SUBSTRING(a.KodeBrg, 4), a.KodeGd, a.SaldoAwal, a.Konv, a.HargaAvg)"
        u" FROM tb_saldoawal a WHERE a.KodeBrg LIKE '%1_') x"_s;
    db::Query byTrigger(c, state.arg(u"ZKT"_s));
    byTrigger.open();
    db::Query bulk(c, state.arg(u"ZKB"_s));
    bulk.open();
    const QString a = byTrigger.field(0).asString(), b = bulk.field(0).asString();
    // Both texts are already copied, so the test items can go before the comparison, and they are
    // gone whether it passes or throws.
    clear();
    // Two empty texts would be equal as well, so an empty one counts as a failure too.
    if (a.isEmpty() || a != b)
        throw std::runtime_error(("the set-based opening stock differs from the trigger's:\n  trigger: " + a
                                  + u"\n  set-based: "_s + b).toStdString());
    std::printf("opening stock set-based: the rows of 3 items equal the trigger's\n");
    std::fflush(stdout);
}

// Makes exactly `items` items, BNC0000001 onward, with opening stock. The two counts are checked
// separately, so items that are complete are kept when just their opening stock has to be made
// again. A wrong count empties the tables entirely, other items included, so this belongs on a
// bench database only.
void fillItemsFromSequence(db::Connection &c, int items)
{
    if (bench::count(c, u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg LIKE 'BNC%'"_s) != items) {
        std::printf("generating %d items with opening stock...\n", items);
        std::fflush(stdout);
        c.exec(u"DELETE FROM tb_saldoawal; DELETE FROM tm_barang"_s);
        // Prices vary with the number but repeat from run to run: item 901 has retail 1500 + 901 %
        // 900 = 1501 and average cost 1000 + 901 % 500 = 1401. The opening stock below uses the
        // same cost formula, so a change to one belongs in the other as well.
        c.exec(
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, JenisBrg, Satuan, Satuan1, Konv1, HargaRetail, HargaGrosir,"
            u" HargaSet1, HargaAvg, HargaAvg1, DefaultGdJual, Aktif, StockMin)"
            u" SELECT CONCAT('BNC', LPAD(seq, 7, '0')), CONCAT('BARANG ', seq), 'Barang', 'PCS', 'BOX', 12,"
            u" 1500 + seq % 900, 1200 + seq % 900, 16000, 1000 + seq % 500, 12000, 'GD', 'Y', 2"
            u" FROM seq_1_to_%1"_s.arg(items));
    }
    // Emptying tb_saldoawal above makes this count wrong too, so new items get their opening stock
    // in the same call.
    if (bench::count(c, u"SELECT COUNT(*) FROM tb_saldoawal WHERE KodeBrg LIKE 'BNC%'"_s) != items) {
        c.exec(u"DELETE FROM tb_saldoawal"_s);
        checkOpeningStockFill(c);
        fillOpeningStock(c, u"SELECT CONCAT('BNC', LPAD(seq, 7, '0')) AS KodeBrg, CONCAT('BARANG ', seq) AS NamaBrg,"
                            u" 'GD' AS KodeGd, 'PCS' AS Satuan, 1 AS Konv, 1000000 AS SaldoAwal, 1000 + seq % 500 AS HargaAvg"
                            u" FROM seq_1_to_%1"_s.arg(items));
        c.exec(u"ANALYZE TABLE tm_barang, tm_stockbrg"_s);
    }
}

// Prepares a branch for retail sales: the items, the journal settings and the accounts those
// settings name. Items are rebuilt just when a count is off, but the settings are written anew and
// tm_posting is emptied on each call, so each run starts from the same ones.
void prepareCashDesk(db::Connection &c, int items)
{
    const int year = QDate::currentDate().year();
    if (count(c, u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg LIKE 'BNC%'"_s) != items
        || count(c, u"SELECT COUNT(*) FROM tb_saldoawal WHERE KodeBrg LIKE 'BNC%'"_s) != items) {
        std::printf("generating %d items with opening stock...\n", items);
        std::fflush(stdout);
        // The retail sales go together with the items, since their lines would otherwise refer to
        // items that were replaced.
        c.exec(u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m; DELETE FROM tb_saldoawal; DELETE FROM tm_barang"_s);
        c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, JenisBrg, Satuan, Satuan1, Konv1, HargaRetail, HargaGrosir,"
               u" HargaSet1, HargaAvg, HargaAvg1, DefaultGdJual, Aktif, StockMin)"
               u" SELECT CONCAT('BNC', LPAD(seq, 7, '0')), CONCAT('BARANG ', seq), 'Barang', 'PCS', 'BOX', 12,"
               u" 1500 + seq % 900, 1200 + seq % 900, 16000, 1000 + seq % 500, 12000, 'GD', 'Y', 2"
               u" FROM seq_1_to_%1"_s.arg(items));
        // The same items' values again, set-based as the opening stock's trigger writes them.
        checkOpeningStockFill(c);
        fillOpeningStock(c, u"SELECT CONCAT('BNC', LPAD(seq, 7, '0')) AS KodeBrg, CONCAT('BARANG ', seq) AS NamaBrg,"
                            u" 'GD' AS KodeGd, 'PCS' AS Satuan, 1 AS Konv, 1000000 AS SaldoAwal, 1000 + seq % 500 AS HargaAvg"
                            u" FROM seq_1_to_%1"_s.arg(items));
        c.exec(u"ANALYZE TABLE tm_barang, tm_stockbrg"_s);
    }
    c.exec(u"DELETE FROM tm_setupall WHERE Groups IN ('Trans Jual Retail', 'AutoJurnal');"
           u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Jual Retail', '01', 'JR'),"
           u" ('AutoJurnal', 'Hpp', 'B511'), ('AutoJurnal', 'Kas', 'B111'), ('AutoJurnal', 'PendapatanDiskon', 'B412'),"
           u" ('AutoJurnal', 'PersediaanBarang', 'B114'), ('AutoJurnal', 'PendapatanPenjualan', 'B411'),"
           u" ('AutoJurnal', 'PendapatanLain', 'B421');"
           u"DELETE FROM tm_posting;"_s);
    // Accounts are kept per year, so the first run in a new calendar year adds its own set and
    // IGNORE leaves an existing one alone. The codes must be the ones put into tm_setupall above.
    c.exec(u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (%1, 'B511', 'Hpp'), (%1, 'B111', 'Kas'),"
           u" (%1, 'B412', 'Diskon'), (%1, 'B114', 'Persediaan'), (%1, 'B411', 'Penjualan'), (%1, 'B421', 'Lain'),"
           u" (%1, 'B112', 'Bank')"_s.arg(year));
}

// Prepares wholesale invoicing for the customer BCUST in the given year. It expects the BNP items
// with stock rows from fillItemsAndLedger, and refills just those in GD below 1000: 999 or NULL
// becomes 1,000,000, while 1000 stays. The 'AutoJurnal' settings replace those of prepareCashDesk,
// which name other accounts, so whichever of the two ran last decides. The UPDATE after INSERT
// IGNORE gives a BCUST made by another fill the same limit and due days.
void prepareInvoiceJournal(db::Connection &c, int year)
{
    c.exec(u"INSERT IGNORE INTO tm_customer (KodeCust, NamaCust) VALUES ('BCUST','Bench Customer');"
           u"UPDATE tm_customer SET CreditLimit=1000000000, MJatuhTempo=3650, Alamat='Jl. Bench', Kota='Solo'"
           u" WHERE KodeCust='BCUST';"
           u"UPDATE tm_stockbrg SET StockAkhir=1000000 WHERE KodeGd='GD' AND KodeBrg LIKE 'BNP%' AND IFNULL(StockAkhir,0) < 1000;"
           u"INSERT IGNORE INTO tm_sales (KodeSales, NamaSales) VALUES ('SBN','Sales Bench');"
           u"DELETE FROM tm_setupall WHERE Groups='AutoJurnal';"
           u"DELETE FROM tm_setupall WHERE Groups='Default List Filter' AND SubGroups='ListJualGrosir';"
           u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
           u" ('AutoJurnal','Kas','111001'), ('AutoJurnal','Hpp','511001'), ('AutoJurnal','PendapatanDiskon','411002'),"
           u" ('AutoJurnal','PersediaanBarang','113001'), ('AutoJurnal','PendapatanPenjualan','411001'),"
           u" ('AutoJurnal','PendapatanLain','421001'), ('AutoJurnal','MasterCustomer','112000'),"
           u" ('AutoJurnal','PPNKeluaran','212001');"
           u"INSERT IGNORE INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 3);"
           u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
           u" (%1,'111001','Kas','True',1,'D',''), (%1,'112000','Piutang Dagang','False',1,'D',''),"
           u" (%1,'112001','Piutang Bench','True',2,'D','BCUST'), (%1,'113001','Persediaan','True',1,'D',''),"
           u" (%1,'212001','PPN Keluaran','True',2,'K',''), (%1,'411001','Penjualan','True',4,'K',''),"
           u" (%1,'411002','Diskon Penjualan','True',4,'D',''), (%1,'421001','Pendapatan Lain','True',4,'K',''),"
           u" (%1,'511001','Hpp','True',5,'D','')"_s.arg(year));
}

// Tops up to at least `items` items and `ledger` ledger rows and never removes any. With 3,000
// items present and 5,000 wanted, INSERT IGNORE adds the missing 2,000. A ledger of 0 asks for
// items alone, as fillStockDocuments does.
void fillItemsAndLedger(db::Connection &c, int items, qint64 ledger)
{
    if (count(c, u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg LIKE 'BNP%'"_s) < items) {
        std::fprintf(stderr, "bench: filling %d items\n", items);
        c.exec(u"INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, HargaAvg, Aktif)"
               u" SELECT CONCAT('BNP', LPAD(seq, 7, '0')), CONCAT('Barang ', seq), 'PCS', 'DUS', 12, 1000, 'Y'"
               u" FROM seq_1_to_%1"_s.arg(items));
        c.exec(u"INSERT IGNORE INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg) SELECT KodeBrg, 'GD', NamaBrg FROM tm_barang"
               u" WHERE KodeBrg LIKE 'BNP%'"_s);
    }
    // Ledger rows of any kind count towards the total, not just those written here.
    const qint64 have = count(c, u"SELECT COUNT(*) FROM tr_kartustock_new"_s);
    if (have < ledger) {
        std::fprintf(stderr, "bench: filling %lld ledger rows\n", static_cast<long long>(ledger - have));
        // Debet and Kredit are both 0, so the rows make the table large without moving an item's
        // quantity. MOD binds tighter than the plus: with 5,000 items, seq 4999 goes to item 5000
        // and seq 5000 to item 1, which spreads the rows evenly. Items must not be 0.
        c.exec(u"INSERT INTO tr_kartustock_new (KodeBrg, KodeGD, Tanggal, TanggalEntry, Tipe, KodeMutasi, TransID,"
               u" NoTrans, NoItemTrans, Urut, Keterangan, DK, Debet, Kredit, Sumber, HargaSatuan, Batal)"
               u" SELECT CONCAT('BNP', LPAD(1 + seq MOD %1, 7, '0')), 'GD', CURDATE() - INTERVAL 400 DAY, NOW(), 'X',"
               u" 'X1', 'BN', CONCAT('B', seq), 1, 0, 'bench', 'Debet', 0, 0, 'bench', 0, 0 FROM seq_1_to_%2"_s
                   .arg(items)
                   .arg(ledger - have));
    }
}

// Makes invoices numbered B000000001 onward. The customers are ensured before the early return, so
// they are there even when the invoices already suffice. With too few, the old ones are deleted
// and all are made again.
void fillInvoices(db::Connection &c, int invoices)
{
    c.exec(u"INSERT IGNORE INTO tm_customer (KodeCust, NamaCust) VALUES ('BCUST','Bench Customer'), ('BOTHER','Other')"_s);
    if (count(c, u"SELECT COUNT(*) FROM tr_jual_m WHERE NoJual LIKE 'B%'"_s) >= invoices)
        return;
    std::fprintf(stderr, "bench: filling %d invoices\n", invoices);
    // The AJ and KJ invoices of the other fills do not start with B, so this leaves them alone.
    c.exec(u"DELETE FROM tr_jual_d WHERE NoJual LIKE 'B%'; DELETE FROM tr_jual_m WHERE NoJual LIKE 'B%'"_s);
    // The first 2,000 invoices belong to BCUST and are open with 1000 each; the rest go to BOTHER
    // with nothing left to pay. The open list of BCUST therefore stays at 2,000 however large the
    // table gets. Dates run over 300 days from 2025-01-01, so invoice 1 is dated 2025-01-02.
    c.exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Sisa, Valas, ExRate)"
           u" SELECT 'JT', CONCAT('B', LPAD(seq, 9, '0')), '2025-01-01' + INTERVAL (seq MOD 300) DAY,"
           u" IF(seq <= 2000, 'BCUST', 'BOTHER'), 1000, IF(seq <= 2000, 1000, 0), 'IDR', 1 FROM seq_1_to_%1"_s.arg(invoices));
    // The invoice a return is loaded from: 200 lines.
    c.exec(u"INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd,"
           u" HargaAvg) SELECT 'JT', 'B000000001', seq, CONCAT('BRG', seq), CONCAT('Barang ', seq), 10, 'PCS', 1, 1000, 0,"
           u" 'GD', 600 FROM seq_1_to_200"_s);
    // Fresh rows are counted by the server's statistics only some time later:
    // the saves measured on them are planned on true figures from the start.
    c.exec(u"ANALYZE TABLE tr_jual_m, tr_jual_d, tm_customer"_s);
}

// Fills about two million document lines across the branch and the shared database, once. Returns
// the seconds it took, items and statistics included, or 0 when the documents were already there.
// `cabang` is this branch's code as the transfers and toll documents name it.
double fillStockDocuments(db::Connection &c, const QString &sharedDatabase, const QString &cabang, int items)
{
    // Purchases go last: their count says the fill is complete.
    if (count(c, u"SELECT COUNT(*) FROM tr_beli_m WHERE NoBeli LIKE 'AB%'"_s) >= 42000)
        return 0;
    QElapsedTimer timer;
    timer.start();
    fillItemsAndLedger(c, items, 0);
    QString shared = sharedDatabase;
    // Quotes the name as an identifier, doubling backticks inside it, because it is pasted into
    // the statements rather than bound.
    shared = u'`' + shared.replace(u'`', u"``"_s) + u'`';
    const QString branch = c.quote(cabang);
    // %D: a document's date from its number X; %I: a line's item from seq;
    // %H: a line's document number (prefix, then seq DIV 10 + 1).
    const QString date = u"IF(X MOD 12 = 0, '2025-12-01' + INTERVAL ((X DIV 12) MOD 31) DAY,"
                         u" '2025-01-01' + INTERVAL (X MOD 365) DAY)"_s;
    // Expands the letter marks and sends the text. Marks are letters so that QString::arg, which
    // some callers apply first for %1, leaves them alone.
    const auto run = [&](const char *what, QString sql) {
        std::fprintf(stderr, "bench: filling %s\n", what);
        sql.replace(u"%S"_s, shared).replace(u"%C"_s, branch);
        // One document in twelve falls in December on top of the even spread over the year: number
        // 24 gives 2025-12-01 plus 2 days, number 25 gives 2025-01-01 plus 25 days, 2025-01-26.
        sql.replace(u"%D"_s, QString(date).replace(u"X"_s, u"seq"_s));
        // Multiplying by a prime scatters neighbouring lines over the items, as real documents do,
        // and gives the same items on each run. With 5,000 items, seq 0 is BNP0000001 and seq 1 is
        // 7919 MOD 5000 + 1, BNP0002920.
        sql.replace(u"%I"_s, u"CONCAT('BNP', LPAD(1 + (seq * 7919) MOD %1, 7, '0'))"_s.arg(items));
        // Ten lines make a document: seq 0 to 9 belong to 00000001, seq 10 to 19 to 00000002.
        // Lines must therefore start from seq_0, and a kind needs a tenth as many headers as
        // lines.
        sql.replace(u"%H"_s, u"LPAD(seq DIV 10 + 1, 8, '0')"_s);
        c.exec(sql);
    };
    // The group follows from the item's number in both statements, so item and opening stock
    // agree: item 19 is in BG20, item 20 in BG01. Items that already have a group keep it.
    run("groups and opening stock",
        u"INSERT IGNORE INTO tm_golongan (KodeGol, NamaGol, Aktif) SELECT CONCAT('BG', LPAD(seq, 2, '0')),"
        u" CONCAT('Golongan ', seq), 'Y' FROM seq_1_to_20;"
        u" UPDATE tm_barang SET KodeGol = CONCAT('BG', LPAD(1 + CAST(SUBSTRING(KodeBrg, 4) AS UNSIGNED) MOD 20, 2, '0')),"
        u" DivisiBrg = 'UMUM', JenisBrg = 'Inventory', Kondisi = 'Bagus' WHERE KodeBrg LIKE 'BNP%' AND IFNULL(KodeGol, '') = '';"
        // from the sequence: the opening stock's trigger writes tm_barang, which it may not read then
        u" INSERT IGNORE INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGol, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg)"
        u" SELECT CONCAT('BNP', LPAD(seq, 7, '0')), CONCAT('Barang ', seq), CONCAT('BG', LPAD(1 + seq MOD 20, 2, '0')),"
        u" 'GD', 'PCS', 1, 100, 1000 FROM seq_1_to_%1"_s.arg(items));
    run("purchase returns (20,000 lines)",
        u"INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, KodeSupp) SELECT 'RB', CONCAT('AR', LPAD(seq, 8, '0')), %D,"
        u" 'BSUP' FROM seq_1_to_2000;"
        u" INSERT INTO tr_retbeli_d (TransRetB, NoRetB, ItemRetB, KodeBrg, KodeGd, Jml, Satuan, Konv, Harga, Disc)"
        u" SELECT 'RB', CONCAT('AR', %H), seq MOD 10 + 1, %I, 'GD', 1, 'PCS', 1, 1000, 0 FROM seq_0_to_19999"_s);
    // Every fifth line sells a carton of 12 at 18000 with cost 12000, which per piece is the 1500
    // and 1000 of the other lines.
    run("wholesale invoices (500,000 lines)",
        u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, NamaCust, Nilai, Sisa, Valas, ExRate)"
        u" SELECT 'JT', CONCAT('AJ', LPAD(seq, 8, '0')), %D, 'BCUST', 'Bench Customer', 0, 0, 'IDR', 1 FROM seq_1_to_50000;"
        u" INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd,"
        u" HargaAvg) SELECT 'JT', CONCAT('AJ', %H), seq MOD 10 + 1, %I, 'Barang', 1 + seq MOD 3,"
        u" IF(seq MOD 5 = 0, 'DUS', 'PCS'), IF(seq MOD 5 = 0, 12, 1), IF(seq MOD 5 = 0, 18000, 1500), 0, 'GD',"
        u" IF(seq MOD 5 = 0, 12000, 1000) FROM seq_0_to_499999"_s);
    run("wholesale returns (20,000 lines)",
        u"INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, Nilai, Valas, ExRate) SELECT 'RJ',"
        u" CONCAT('AV', LPAD(seq, 8, '0')), %D, 'BCUST', 0, 'IDR', 1 FROM seq_1_to_2000;"
        u" INSERT INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Satuan, Harga, Disc, Konv, HargaAVG)"
        u" SELECT 'RJ', CONCAT('AV', %H), seq MOD 10 + 1, %I, 'GD', 1, 'PCS', 1500, 0, 1, 1000 FROM seq_0_to_19999"_s);
    run("retail sales (600,000 lines, posted)",
        u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, NamaCust, Nilai) SELECT 'JR', CONCAT('AE', LPAD(seq, 8, '0')),"
        u" %D, 'UMUM', 0 FROM seq_1_to_60000;"
        u" INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga, Disc, Jml, Satuan, Konv,"
        u" HargaAvg) SELECT 'JR', CONCAT('AE', %H), seq MOD 10 + 1, %I, 'GD', 'Barang', 1500, 0, 1, 'PCS', 1, 1000"
        u" FROM seq_0_to_599999"_s);
    run("retail returns (10,000 lines, posted)",
        u"INSERT INTO tr_retjualr_m (TransRetJ, NoRetJ, TglRetJ, NamaCust) SELECT 'RR', CONCAT('AF', LPAD(seq, 8, '0')), %D,"
        u" 'UMUM' FROM seq_1_to_1000;"
        u" INSERT INTO tr_retjualr_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Harga, Disc, Jml, Satuan, Konv)"
        u" SELECT 'RR', CONCAT('AF', %H), seq MOD 10 + 1, %I, 'GD', 1500, 0, 1, 'PCS', 1 FROM seq_0_to_9999"_s);
    // The item is written out here instead of using %I: transfers stay within the first 5,000 item
    // codes whatever `items` is.
    run("warehouse transfers (200,000 lines, posted)",
        u"INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd, KodeGDAsal, KodeGDTujuan) SELECT CONCAT('AM', LPAD(seq, 8, '0')),"
        u" %D, 'GD', 'GD01' FROM seq_1_to_20000;"
        u" INSERT INTO tr_pindahgd_d (NoPindahGd, ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Satuan, Konv, HargaAVG,"
        u" HargaJual, TotalAVG, TotalJual) SELECT CONCAT('AM', %H), seq MOD 10 + 1,"
        u" CONCAT('BNP', LPAD(1 + (seq * 7919) MOD 5000, 7, '0')), 'GD', 'GD01', 1, 'PCS', 1, 1000, 1500, 1000, 1500"
        u" FROM seq_0_to_199999"_s);
    run("corrections (40,000 lines)",
        u"INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, KodeGDKoreksi, JenisKoreksi, Keterangan) SELECT"
        u" CONCAT('AK', LPAD(seq, 8, '0')), %D, 'GD', IF(seq MOD 2, 'Tambah', 'Kurang'), 'BENCH' FROM seq_1_to_4000;"
        u" INSERT INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, JmlSebelum, SelisihLebih, SelisihKurang, JmlSesudah,"
        u" Harga, Konv, Satuan, KodeGd) SELECT CONCAT('AK', %H), seq MOD 10 + 1, %I, 10, IF((seq DIV 10 + 1) MOD 2, 2, 0),"
        u" IF((seq DIV 10 + 1) MOD 2, 0, 2), 10, 1000, 1, 'PCS', 'GD' FROM seq_0_to_39999"_s);
    run("production (4,000 results, 40,000 material lines, posted)",
        u"INSERT INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeProduk, KodeGD, JmlProduksi, Nilai)"
        u" SELECT 'HP', CONCAT('AP', LPAD(seq, 8, '0')), %D, CONCAT('BNP', LPAD(1 + (seq * 104729) MOD %1, 7, '0')), 'GD', 20,"
        u" 30000 FROM seq_1_to_4000;"
        u" INSERT INTO tr_hasilproduksi_d (TransProd, NoProduksi, ItemBrg, KodeBrg, KodeGd, Jml, Konv, Harga, Total)"
        u" SELECT 'HP', CONCAT('AP', %H), seq MOD 10 + 1, %I, 'GD', 3, 1, 1000, 3000 FROM seq_0_to_39999"_s.arg(items));
    // Odd numbers come in from CAB2 and even ones go out to it. Numbers with a remainder of 0 or 1
    // by 20 are 'Sudah Terima', which is 1,200 of the 12,000, half of them in each direction.
    run("branch transfers (120,000 lines)",
        u"INSERT INTO %S.tr_mutasicabang_m (NoMutasi, TglKirim, TglTerima, StatusMutasi, CabangAsal, CabangTujuan)"
        u" SELECT CONCAT('AC', LPAD(seq, 8, '0')), %D, %D + INTERVAL 1 DAY, IF(seq MOD 20 < 2, 'Sudah Terima', 'Terkunci'),"
        u" IF(seq MOD 2, 'CAB2', %C), IF(seq MOD 2, %C, 'CAB2') FROM seq_1_to_12000;"
        u" INSERT INTO %S.tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg, Jml, Satuan, Konv, HargaAvg, Harga, TotalAvg, Total)"
        u" SELECT CONCAT('AC', %H), seq MOD 10 + 1, %I, 2, 'PCS', 1, 1000, 1000, 2000, 2000 FROM seq_0_to_119999"_s);
    run("toll purchases, sales and returns (30,000 lines)",
        u"INSERT INTO %S.tr_belimaklon_m (NoBeliMaklon, CabangAsal, CabangTujuan, TglBeliMaklon, KodeGD) SELECT"
        u" CONCAT('AN', LPAD(seq, 8, '0')), 'DSV', %C, %D, 'GD' FROM seq_1_to_1000;"
        u" INSERT INTO %S.tr_belimaklon_d (NoBeliMaklon, ItemBeliMaklon, KodeBrg, Harga, HargaAvg, HargaJual, Jml, Satuan,"
        u" Total, KodeGD) SELECT CONCAT('AN', %H), seq MOD 10 + 1, %I, 1100, 1000, 1500, 5, 'PCS', 5500, 'GD'"
        u" FROM seq_0_to_9999;"
        u" INSERT INTO %S.tr_jualmaklon_m (NoJualMaklon, CabangAsal, CabangTujuan, TglJualMaklon, KodeGD) SELECT"
        u" CONCAT('AO', LPAD(seq, 8, '0')), %C, 'DSV', %D, 'GD' FROM seq_1_to_1000;"
        u" INSERT INTO %S.tr_jualmaklon_d (NoJualMaklon, ItemJualMaklon, KodeBrg, HargaAvg, Harga, Jml, Satuan, Total, KodeGD)"
        u" SELECT CONCAT('AO', %H), seq MOD 10 + 1, %I, 1000, 1000, 3, 'PCS', 3000, 'GD' FROM seq_0_to_9999;"
        u" INSERT INTO %S.tr_returmaklon_m (NoReturMaklon, TglReturMaklon, CabangAsal, CabangTujuan) SELECT"
        u" CONCAT('AQ', LPAD(seq, 8, '0')), %D, 'DSV', %C FROM seq_1_to_1000;"
        u" INSERT INTO %S.tr_returmaklon_d (NoReturMaklon, itemReturMaklon, KodeBrg, KodeGd, Jml, HargaAvg)"
        u" SELECT CONCAT('AQ', %H), seq MOD 10 + 1, %I, 'GD', 1, 1000 FROM seq_0_to_9999"_s);
    // The 42,000 headers are the figure tested at the top, so the two numbers have to change
    // together.
    run("purchases (420,000 lines)",
        u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NamaSupp, Nilai, Sisa, BayarTunai)"
        u" SELECT 'BT', CONCAT('AB', LPAD(seq, 8, '0')), %D, 'BSUP', 'Bench Supplier', 0, 0, 0 FROM seq_1_to_42000;"
        u" INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, NamaBrg, Jml, Satuan, Konv, Harga, Disc, total)"
        u" SELECT 'BT', CONCAT('AB', %H), seq MOD 10 + 1, %I, 'GD', 'Barang', 1 + seq MOD 5, IF(seq MOD 4 = 0, 'DUS', 'PCS'),"
        u" IF(seq MOD 4 = 0, 12, 1), IF(seq MOD 4 = 0, 12000, 1000), seq MOD 3, 0 FROM seq_0_to_419999"_s);
    // The statements timed on these tables are planned from their statistics,
    // which a fill of this size leaves far from the rows.
    run("the tables' statistics",
        u"ANALYZE TABLE tm_barang, tm_golongan, tm_stockbrg, tb_saldoawal, tr_beli_m, tr_beli_d, tr_retbeli_m,"
        u" tr_retbeli_d, tr_jual_m, tr_jual_d, tr_retjual_m, tr_retjual_d, tr_jualr_m, tr_jualr_d, tr_retjualr_m,"
        u" tr_retjualr_d, tr_pindahgd_m, tr_pindahgd_d, tr_koreksistc_m, tr_koreksistc_d, tr_hasilproduksi_m,"
        u" tr_hasilproduksi_d, tr_kartustock_new;"
        u" ANALYZE TABLE %S.tr_mutasicabang_m, %S.tr_mutasicabang_d, %S.tr_belimaklon_m, %S.tr_belimaklon_d,"
        u" %S.tr_jualmaklon_m, %S.tr_jualmaklon_d, %S.tr_returmaklon_m, %S.tr_returmaklon_d"_s);
    return double(timer.elapsed()) / 1000.0;
}

// Gives one item a long history in three warehouses, spread over the kinds of documents below.
// Returns the seconds taken, or 0 when the item exists. The item itself is the mark, so calling
// again with another number of movements changes nothing.
double fillBusyItem(db::Connection &c, const QString &kodeBrg, int movements)
{
    if (count(c, u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg = %1"_s.arg(c.quote(kodeBrg))) > 0)
        return 0;
    QElapsedTimer timer;
    timer.start();
    std::fprintf(stderr, "bench: filling %s with %d movements\n", qPrintable(kodeBrg), movements);
    // The warehouses are the three that %G deals lines to, so they have to exist before the
    // documents.
    c.exec(u"INSERT IGNORE INTO tm_gudang (KodeGd, NamaGd) VALUES ('GD', 'Gudang Utama'), ('GD01', 'Gudang Satu'),"
           u" ('GD02', 'Gudang Dua');"
           u" INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, JenisBrg, HargaAvg, Aktif)"
           u" VALUES (%1, 'BARANG SIBUK', 'PCS', 'DUS', 12, 'Inventory', 1000, 'Y');"
           u" INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg)"
           u" VALUES (%1, 'BARANG SIBUK', 'GD', 'PCS', 1, 500000, 1000)"_s.arg(c.quote(kodeBrg)));
    // %L: the lines of the kind (its share of the movements), %N: its
    // documents; %D: a document's date from its number seq over 2025; %G: a
    // line's warehouse; %H: a line's document number after its prefix.
    const auto run = [&](const char *what, int perMille, QString sql) {
        // The division comes first, so movements count in whole thousands: 100,500 at 200 per
        // mille gives 100 * 200 = 20,000 lines. Fewer than 1,000 movements still give each kind 10
        // lines, one full document. The shares below add up to 915 per mille.
        const int lines = std::max(10, movements / 1000 * perMille);
        std::fprintf(stderr, "bench:   %s (%d lines)\n", what, lines);
        // %L is one less than the number of lines because their sequence starts at 0: 20,000 lines
        // use seq_0_to_19999 and 2,000 headers. Headers and lines match exactly when the line
        // count is a multiple of ten.
        sql.replace(u"%L"_s, QString::number(lines - 1)).replace(u"%N"_s, QString::number(lines / 10));
        // 37 and 365 share no factor, so 365 documents in a row fall on 365 different days, and
        // not in the order of their numbers: number 10 gives 370 MOD 365 = 5, 2025-01-06.
        sql.replace(u"%D"_s, u"('2025-01-01' + INTERVAL ((seq * 37) MOD 365) DAY)"_s);
        sql.replace(u"%G"_s, u"ELT(1 + seq MOD 3, 'GD', 'GD01', 'GD02')"_s);
        // The parentheses matter where a statement goes on with %H MOD 2, as the corrections do:
        // without them MOD would apply to the 1 alone.
        sql.replace(u"%H"_s, u"(seq DIV 10 + 1)"_s);
        // The item's code goes in last, so no mark is looked for inside it.
        sql.replace(u"%K"_s, c.quote(kodeBrg));
        c.exec(sql);
    };
    // Every hundredth purchase carries a cancel date three days after its own. The closing block
    // loops on the server, so StockAfter runs once per document without a round trip for each; it
    // finds the documents by their prefix, which must stay unique to this fill.
    run("purchases", 200,
        u"INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NamaSupp, Nilai, Sisa, BayarTunai, TglBatal)"
        u" SELECT 'BT', CONCAT('KB', seq), %D, 'BSUP', 'Bench Supplier', 0, 0, 0,"
        u" IF(seq MOD 100 = 0, %D + INTERVAL 3 DAY, NULL) FROM seq_1_to_%N;"
        u" INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, NamaBrg, Jml, Satuan, Konv, Harga, Disc)"
        u" SELECT 'BT', CONCAT('KB', %H), seq MOD 10 + 1, %K, %G, 'BARANG SIBUK', 1 + seq MOD 5,"
        u" IF(seq MOD 4 = 0, 'DUS', 'PCS'), IF(seq MOD 4 = 0, 12, 1), 1000, 0 FROM seq_0_to_%L;"
        u" BEGIN NOT ATOMIC FOR r IN (SELECT NoBeli FROM tr_beli_m WHERE NoBeli LIKE 'KB%') DO CALL StockAfter('Pembelian', r.NoBeli); END FOR; END"_s);
    run("purchase returns", 20,
        u"INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, KodeSupp) SELECT 'RB', CONCAT('KR', seq), %D, 'BSUP'"
        u" FROM seq_1_to_%N;"
        u" INSERT INTO tr_retbeli_d (TransRetB, NoRetB, ItemRetB, KodeBrg, KodeGd, Jml, Satuan, Konv, Harga, Disc)"
        u" SELECT 'RB', CONCAT('KR', %H), seq MOD 10 + 1, %K, %G, 1, 'PCS', 1, 1000, 0 FROM seq_0_to_%L;"
        u" BEGIN NOT ATOMIC FOR r IN (SELECT NoRetB FROM tr_retbeli_m WHERE NoRetB LIKE 'KR%') DO CALL StockAfter('ReturBeli', r.NoRetB); END FOR; END"_s);
    run("retail sales", 300,
        u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, NamaCust, Nilai) SELECT 'JR', CONCAT('KE', seq), %D,"
        u" 'UMUM', 0 FROM seq_1_to_%N;"
        u" INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga, Disc, Jml, Satuan, Konv,"
        u" HargaAvg) SELECT 'JR', CONCAT('KE', %H), seq MOD 10 + 1, %K, %G, 'BARANG SIBUK', 1500, 0, 1, 'PCS', 1, 1000"
        u" FROM seq_0_to_%L"_s);
    run("retail returns", 20,
        u"INSERT INTO tr_retjualr_m (TransRetJ, NoRetJ, TglRetJ, NamaCust) SELECT 'RR', CONCAT('KF', seq), %D, 'UMUM'"
        u" FROM seq_1_to_%N;"
        u" INSERT INTO tr_retjualr_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Harga, Disc, Jml, Satuan, Konv)"
        u" SELECT 'RR', CONCAT('KF', %H), seq MOD 10 + 1, %K, %G, 1500, 0, 1, 'PCS', 1 FROM seq_0_to_%L"_s);
    run("wholesale invoices", 200,
        u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, NamaCust, Nilai, Sisa, Valas, ExRate)"
        u" SELECT 'JT', CONCAT('KJ', seq), %D, 'BCUST', 'Bench Customer', 0, 0, 'IDR', 1 FROM seq_1_to_%N;"
        u" INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd,"
        u" HargaAvg) SELECT 'JT', CONCAT('KJ', %H), seq MOD 10 + 1, %K, 'BARANG SIBUK', 1 + seq MOD 3,"
        u" IF(seq MOD 5 = 0, 'DUS', 'PCS'), IF(seq MOD 5 = 0, 12, 1), 1500, 0, %G, 1000 FROM seq_0_to_%L;"
        u" BEGIN NOT ATOMIC FOR r IN (SELECT NoJual FROM tr_jual_m WHERE NoJual LIKE 'KJ%') DO CALL StockAfter('Penjualan', r.NoJual); END FOR; END"_s);
    run("wholesale returns", 20,
        u"INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, Nilai, Valas, ExRate) SELECT 'RJ',"
        u" CONCAT('KV', seq), %D, 'BCUST', 0, 'IDR', 1 FROM seq_1_to_%N;"
        u" INSERT INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Satuan, Harga, Disc, Konv, HargaAVG)"
        u" SELECT 'RJ', CONCAT('KV', %H), seq MOD 10 + 1, %K, %G, 1, 'PCS', 1500, 0, 1, 1000 FROM seq_0_to_%L;"
        u" BEGIN NOT ATOMIC FOR r IN (SELECT NoRetJ FROM tr_retjual_m WHERE NoRetJ LIKE 'KV%') DO CALL StockAfter('ReturJual', r.NoRetJ); END FOR; END"_s);
    run("corrections", 20,
        u"INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, KodeGDKoreksi, JenisKoreksi, Keterangan) SELECT"
        u" CONCAT('KK', seq), %D, 'GD', IF(seq MOD 2, 'Tambah', 'Kurang'), 'OPNAME' FROM seq_1_to_%N;"
        u" INSERT INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, JmlSebelum, SelisihLebih, SelisihKurang, JmlSesudah,"
        u" Harga, Konv, Satuan, KodeGd) SELECT CONCAT('KK', %H), seq MOD 10 + 1, %K, 10, IF(%H MOD 2, 2, 0),"
        u" IF(%H MOD 2, 0, 2), 10, 1000, 1, 'PCS', %G FROM seq_0_to_%L;"
        u" BEGIN NOT ATOMIC FOR r IN (SELECT NoKoreksi FROM tr_koreksistc_m WHERE NoKoreksi LIKE 'KK%') DO CALL StockAfter('Koreksi', r.NoKoreksi); END FOR; END"_s);
    // Each line goes to the next warehouse in turn, so source and target always differ: seq 2
    // moves from GD02 to GD. The header names GD and GD01 throughout.
    run("warehouse transfers", 80,
        u"INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd, KodeGDAsal, KodeGDTujuan) SELECT CONCAT('KM', seq), %D,"
        u" 'GD', 'GD01' FROM seq_1_to_%N;"
        u" INSERT INTO tr_pindahgd_d (NoPindahGd, ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Satuan, Konv, HargaAVG,"
        u" HargaJual, TotalAVG, TotalJual) SELECT CONCAT('KM', %H), seq MOD 10 + 1, %K, %G,"
        u" ELT(1 + (seq + 1) MOD 3, 'GD', 'GD01', 'GD02'), 2, 'PCS', 1, 1000, 1500, 2000, 3000 FROM seq_0_to_%L"_s);
    run("damaged goods", 10,
        u"INSERT INTO tr_buanggd_m (NoBuangGd, TglBuangGd) SELECT CONCAT('KG', seq), %D FROM seq_1_to_%N;"
        u" INSERT INTO tr_buanggd_d (NoBuangGd, ItemDet, KodeBrg, KodeGdAsal, Jumlah, Konv) SELECT CONCAT('KG', %H),"
        u" seq MOD 10 + 1, %K, %G, 1, 1 FROM seq_0_to_%L"_s);
    // Every fourth document also makes the busy item itself, which is then both result and
    // material of the same production; the others make BC000001.
    run("production (materials, and one result in four)", 20,
        u"INSERT INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeProduk, KodeGD, JmlProduksi, Nilai)"
        u" SELECT 'HP', CONCAT('KP', seq), %D, IF(seq MOD 4 = 0, %K, 'BC000001'), 'GD', 20, 30000 FROM seq_1_to_%N;"
        u" INSERT INTO tr_hasilproduksi_d (TransProd, NoProduksi, ItemBrg, KodeBrg, KodeGd, Jml, Konv, Harga, Total)"
        u" SELECT 'HP', CONCAT('KP', %H), seq MOD 10 + 1, %K, %G, 3, 1, 1000, 3000 FROM seq_0_to_%L"_s);
    run("raw-material issues", 10,
        u"INSERT INTO tr_bbKeluar_m (Transbb, Nobb, Tglbb) SELECT 'BB', CONCAT('KX', seq), %D FROM seq_1_to_%N;"
        u" INSERT INTO tr_bbKeluar_d (Transbb, Nobb, Itembb, KodeBrg, KodeGd, Jml, Konv) SELECT 'BB', CONCAT('KX', %H),"
        u" seq MOD 10 + 1, %K, %G, 1, 1 FROM seq_0_to_%L"_s);
    run("kit sales", 10,
        u"INSERT INTO tr_jualrakitan_m (TransJual, NoJual, TglJual, NamaCust) SELECT 'JK', CONCAT('KS', seq), %D, 'UMUM'"
        u" FROM seq_1_to_%N;"
        u" INSERT INTO tr_jualrakitan_d (TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml, Konv) SELECT 'JK',"
        u" CONCAT('KS', %H), seq MOD 10 + 1, %K, %G, 1, 1 FROM seq_0_to_%L"_s);
    run("kit returns", 5,
        u"INSERT INTO tr_retjualrakitan_m (TransRetJ, NoRetJ, TglRetJ) SELECT 'RK', CONCAT('KT', seq), %D FROM seq_1_to_%N;"
        u" INSERT INTO tr_retjualrakitan_d (TransRetJ, NoRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Konv) SELECT 'RK',"
        u" CONCAT('KT', %H), seq MOD 10 + 1, %K, %G, 1, 1 FROM seq_0_to_%L"_s);
    // Comes after the last kind of document, and its time is part of the result. The statistics
    // are renewed for the ledger and for the lines of the four kinds with the largest shares.
    c.exec(u"CALL HitungPosisiStock(%1, '%');"
           u" ANALYZE TABLE tr_kartustock_new, tr_beli_d, tr_jual_d, tr_jualr_d, tr_pindahgd_d"_s.arg(c.quote(kodeBrg)));
    return double(timer.elapsed()) / 1000.0;
}

// Customers and suppliers are made together and just the customers are counted, so a higher number
// of suppliers alone adds none. LPAD also cuts text that is too long, so the codes hold up to 999
// customers, 99 suppliers and 99,999 items; customer 1000 would become BZC100 again.
void fillBusyPartners(db::Connection &c, int items, int customers, int suppliers)
{
    if (count(c, u"SELECT COUNT(*) FROM tm_customer WHERE KodeCust LIKE 'BZC___'"_s) < customers) {
        std::fprintf(stderr, "bench: filling %d customers and %d suppliers\n", customers, suppliers);
        c.exec(u"INSERT IGNORE INTO tm_customer (KodeCust, NamaCust, MJatuhTempo, Alamat, Kota, CustType, CreditLimit,"
               u" Aktif, KodeSales) SELECT CONCAT('BZC', LPAD(seq, 3, '0')), CONCAT('TOKO RAMAI ', seq), 3650,"
               u" 'Jl. Pasar 1', 'SEMARANG', 'GROSIR', 1000000000000, 'Y', 'S01' FROM seq_1_to_%1;"
               u"INSERT IGNORE INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota, Aktif)"
               u" SELECT CONCAT('BZS', LPAD(seq, 2, '0')), CONCAT('PT PASOK ', seq), 'Jl. Gudang 2', 'Semarang', 'Y'"
               u" FROM seq_1_to_%2"_s.arg(customers).arg(suppliers));
    }
    if (count(c, u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg LIKE 'BZI%'"_s) >= items)
        return;
    std::fprintf(stderr, "bench: filling %d items with opening stock\n", items);
    // The items all name supplier BZS01, so the step above has to make at least one supplier.
    // Carton prices are twelve times the piece: 18000 for 1500 and 12000 for 1000.
    c.exec(u"INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, JenisBrg, Kondisi, Satuan, Satuan1,"
           u" Konv1, HargaSet1, HargaAvg, HargaAvg1, HargaRetail, HargaGrosir, HargaMinim, DefaultGdBeli,"
           u" DefaultGdJual, Aktif, Keterangan, TglRelease) SELECT CONCAT('BZI', LPAD(seq, 5, '0')),"
           u" CONCAT('BARANG CABANG ', seq), 'ATK', 'BZS01', 'INVENTORY', 'Bagus', 'PCS', 'DUS', 12, 18000, 1000,"
           u" 12000, 1500, 1400, 1200, 'GD', 'GD', 'Y', '', NOW() FROM seq_1_to_%1"_s.arg(items));
    // From the sequence, not read from tm_barang, which the opening stock's
    // trigger writes.
    c.exec(u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg)"
           u" SELECT CONCAT('BZI', LPAD(seq, 5, '0')), CONCAT('BARANG CABANG ', seq), 'GD', 'PCS', 1, 1000000, 1000"
           u" FROM seq_1_to_%1"_s.arg(items));
    c.exec(u"ANALYZE TABLE tm_barang, tm_stockbrg, tm_customer"_s);
}

} // namespace bench
