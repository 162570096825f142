#include "BenchFill.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <cstdio>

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
