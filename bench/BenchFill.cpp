#include "BenchFill.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace bench {

qint64 count(db::Connection &c, const QString &sql)
{
    db::Query q(c, sql);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void loadBranchUnless(const db::ConnectionParams &p, const QString &probe)
{
    {
        db::ConnectionParams server = p;
        server.database.clear();
        db::Connection c(server);
        db::Query q(c, probe);
        q.bind(u"db"_s, p.database);
        q.open();
        if (!q.isEmpty() && q.field(0).asInteger() != 0)
            return;
    }
    // A consolidation database of its own too: db-load's default is the demo's.
    QStringList args{u"--branch"_s, p.database, u"--shared"_s, p.database + u"_shared"_s, u"--consolidation"_s,
                     p.database + u"_kons"_s, u"--user"_s, p.user};
    if (!p.socket.isEmpty())
        args << u"--socket"_s << p.socket;
    else
        args << u"--host"_s << p.host << u"--port"_s << QString::number(p.port);
    QProcess loader;
    loader.setProcessChannelMode(QProcess::ForwardedChannels);
    loader.start(QStringLiteral(VELMORA_SOURCE_DIR "/scripts/db-load"), args);
    if (!loader.waitForFinished(600000) || loader.exitCode() != 0) {
        std::fprintf(stderr, "bench: db-load failed\n");
        std::exit(1);
    }
}

void loadBranchSchema(db::Connection &c, const QStringList &files)
{
    for (const QString &file : files) {
        QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/db/schema/branch/") + file);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + file.toStdString());
        c.exec(QString::fromUtf8(f.readAll()));
    }
}

void prepareCashDesk(db::Connection &c, int items)
{
    const int year = QDate::currentDate().year();
    if (count(c, u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg LIKE 'BNC%'"_s) != items) {
        std::printf("generating %d items with opening stock...\n", items);
        std::fflush(stdout);
        c.exec(u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m; DELETE FROM tb_saldoawal; DELETE FROM tm_barang"_s);
        c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, JenisBrg, Satuan, Satuan1, Konv1, HargaRetail, HargaGrosir,"
               u" HargaSet1, HargaAvg, HargaAvg1, DefaultGdJual, Aktif, StockMin)"
               u" SELECT CONCAT('BNC', LPAD(seq, 7, '0')), CONCAT('BARANG ', seq), 'Barang', 'PCS', 'BOX', 12,"
               u" 1500 + seq % 900, 1200 + seq % 900, 16000, 1000 + seq % 500, 12000, 'GD', 'Y', 2"
               u" FROM seq_1_to_%1"_s.arg(items));
        c.exec(u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg)"
               u" SELECT KodeBrg, NamaBrg, 'GD', 'PCS', 1, 1000000, HargaAvg FROM tm_barang WHERE KodeBrg LIKE 'BNC%'"_s);
        c.exec(u"ANALYZE TABLE tm_barang, tm_stockbrg"_s);
    }
    c.exec(u"DELETE FROM tm_setupall WHERE Groups IN ('Trans Jual Retail', 'AutoJurnal');"
           u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Jual Retail', '01', 'JR'),"
           u" ('AutoJurnal', 'Hpp', 'B511'), ('AutoJurnal', 'Kas', 'B111'), ('AutoJurnal', 'PendapatanDiskon', 'B412'),"
           u" ('AutoJurnal', 'PersediaanBarang', 'B114'), ('AutoJurnal', 'PendapatanPenjualan', 'B411'),"
           u" ('AutoJurnal', 'PendapatanLain', 'B421');"
           u"DELETE FROM tm_posting;"_s);
    c.exec(u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (%1, 'B511', 'Hpp'), (%1, 'B111', 'Kas'),"
           u" (%1, 'B412', 'Diskon'), (%1, 'B114', 'Persediaan'), (%1, 'B411', 'Penjualan'), (%1, 'B421', 'Lain'),"
           u" (%1, 'B112', 'Bank')"_s.arg(year));
}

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
    const qint64 have = count(c, u"SELECT COUNT(*) FROM tr_kartustock_new"_s);
    if (have < ledger) {
        std::fprintf(stderr, "bench: filling %lld ledger rows\n", static_cast<long long>(ledger - have));
        c.exec(u"INSERT INTO tr_kartustock_new (KodeBrg, KodeGD, Tanggal, TanggalEntry, Tipe, KodeMutasi, TransID,"
               u" NoTrans, NoItemTrans, Urut, Keterangan, DK, Debet, Kredit, Sumber, HargaSatuan, Batal)"
               u" SELECT CONCAT('BNP', LPAD(1 + seq MOD %1, 7, '0')), 'GD', CURDATE() - INTERVAL 400 DAY, NOW(), 'X',"
               u" 'X1', 'BN', CONCAT('B', seq), 1, 0, 'bench', 'Debet', 0, 0, 'bench', 0, 0 FROM seq_1_to_%2"_s
                   .arg(items)
                   .arg(ledger - have));
    }
}

void fillInvoices(db::Connection &c, int invoices)
{
    c.exec(u"INSERT IGNORE INTO tm_customer (KodeCust, NamaCust) VALUES ('BCUST','Bench Customer'), ('BOTHER','Other')"_s);
    if (count(c, u"SELECT COUNT(*) FROM tr_jual_m WHERE NoJual LIKE 'B%'"_s) >= invoices)
        return;
    std::fprintf(stderr, "bench: filling %d invoices\n", invoices);
    c.exec(u"DELETE FROM tr_jual_d WHERE NoJual LIKE 'B%'; DELETE FROM tr_jual_m WHERE NoJual LIKE 'B%'"_s);
    c.exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Sisa, Valas, ExRate)"
           u" SELECT 'JT', CONCAT('B', LPAD(seq, 9, '0')), '2025-01-01' + INTERVAL (seq MOD 300) DAY,"
           u" IF(seq <= 2000, 'BCUST', 'BOTHER'), 1000, IF(seq <= 2000, 1000, 0), 'IDR', 1 FROM seq_1_to_%1"_s.arg(invoices));
    // The invoice a return is loaded from: 200 lines.
    c.exec(u"INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd,"
           u" HargaAvg) SELECT 'JT', 'B000000001', seq, CONCAT('BRG', seq), CONCAT('Barang ', seq), 10, 'PCS', 1, 1000, 0,"
           u" 'GD', 600 FROM seq_1_to_200"_s);
}

} // namespace bench
