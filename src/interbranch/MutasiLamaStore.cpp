#include "interbranch/MutasiLamaStore.h"

#include "app/SetupTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace interbranch {

QStringList branchCodes(db::Connection &connection)
{
    QStringList codes;
    for (const QString &code : app::SetupTable(connection).list(u"CabangPendek"_s))
        if (!code.trimmed().isEmpty())
            codes << code.trimmed();
    return codes;
}

// --- the send -----------------------------------------------------------------

output::ReportConditions kirimListStatement(const KirimFilter &f, const QString &orderBy)
{
    output::ReportConditions c;
    if (f.tgl1.isValid() && f.tgl2.isValid())
        c.add(u"DATE(m.TglJual) BETWEEN :Tgl1 AND :Tgl2"_s, {{u"Tgl1"_s, f.tgl1}, {u"Tgl2"_s, f.tgl2}});
    else if (f.tgl1.isValid())
        c.add(u"DATE(m.TglJual) = :Tgl1"_s, {{u"Tgl1"_s, f.tgl1}});
    c.equalOrBetween(u"m.NoJual"_s, u"No"_s, f.no1, f.no2, false);
    c.equalOrBetween(u"m.KodeCust"_s, u"Cust"_s, f.cust1, f.cust2, false);
    c.equalIfGiven(u"m.CabangTujuan"_s, u"Tujuan"_s, f.tujuan.trimmed());
    c.sql = u"SELECT m.TglJual, m.NoJual, m.KodeCust, c.NamaCust, m.Keterangan, m.CabangTujuan, m.Nilai,"
            u" m.StatusMutasi, 'N' AS Kirim, m.UID FROM tr_jual_m m JOIN tm_customer c ON c.KodeCust = m.KodeCust"
            u" WHERE c.CustomerMutasi = 'Ya'"_s
        + c.sql + u" ORDER BY "_s + orderBy;
    return c;
}

QString kirimLinesSql()
{
    return u"SELECT NoJual, ItemJual, KodeBrg, NamaBrg, Harga, Jml, Satuan, Konv,"
           u" Jml * (Harga - IFNULL(Disc, 0)) AS Total FROM tr_jual_d WHERE NoJual = :NoJual ORDER BY ItemJual"_s;
}

namespace {

// The script that puts one invoice into the shared database: its header
// section, line section and item section, in that order across invoices.
struct KirimScript {
    QStringList header, lines, items;
};

void addInvoice(db::Connection &branch, const KirimRow &row, const QString &asal, KirimScript &script)
{
    const auto q = [&](const QVariant &v) { return branch.literal(v); };
    db::Query m(branch, u"SELECT UID, CabangTujuan, NoJual, TglJual, TglJT, Nilai, Sales, Kasir FROM tr_jual_m"
                        u" WHERE NoJual = :No"_s);
    m.bind(u"No"_s, row.NoJual);
    m.open();
    const QString uid = m.field(u"UID"_s).asString();
    const auto date = [&](const QString &field) {
        const QDate d = m.field(field).asDate();
        return d.isValid() ? q(d.toString(u"yyyy-MM-dd"_s)) : u"NULL"_s;
    };
    script.header << u"DELETE FROM tr_mutasi_d WHERE UID = %1;"_s.arg(q(uid))
                  << u"INSERT INTO tr_mutasi_m (UID, CabangAsal, CabangTujuan, NoTrans, TglMutasi, TglJT, JamEdit,"
                     u" Keterangan, Nilai, Sales, Admin) VALUES (%1, %2, %3, %4, %5, %6, NOW(), %7, %8, %9, %10)"
                     u" ON DUPLICATE KEY UPDATE CabangTujuan = VALUES(CabangTujuan), TglMutasi = VALUES(TglMutasi),"
                     u" TglJT = VALUES(TglJT), Keterangan = VALUES(Keterangan), Nilai = VALUES(Nilai);"_s
                         .arg(q(uid), q(asal), q(m.field(u"CabangTujuan"_s).asString()), q(row.NoJual),
                              date(u"TglJual"_s), date(u"TglJT"_s), q(row.Keterangan),
                              q(m.field(u"Nilai"_s).value()), q(m.field(u"Sales"_s).asString()))
                         .arg(q(m.field(u"Kasir"_s).asString()));

    db::Query d(branch, u"SELECT d.ItemJual, d.KodeBrg, d.NamaBrg, d.Harga, d.Jml, d.Satuan, d.Konv,"
                        u" d.Jml * (d.Harga - IFNULL(d.Disc, 0)) AS Total, b.NamaBrg AS NamaItem, b.DivisiBrg, b.KodeGol,"
                        u" b.HargaRetail, b.HargaGrosir, b.HargaAVG, b.Satuan AS SatuanItem, b.JenisBrg, b.Aktif,"
                        u" b.Satuan1, b.HargaSet1, b.Konv1, b.Satuan2, b.HargaSet2, b.Konv2, b.Satuan3, b.HargaSet3,"
                        u" b.Konv3, b.KodeBrg AS ItemAda"
                        u" FROM tr_jual_d d LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg"
                        u" WHERE d.NoJual = :No ORDER BY d.ItemJual"_s);
    d.bind(u"No"_s, row.NoJual);
    d.open();
    for (d.first(); !d.eof(); d.next()) {
        const auto f = [&](const QString &name) { return q(d.field(name).value()); };
        script.lines << u"INSERT INTO tr_mutasi_d (UID, NoTrans, NoItem, KodeBrg, NamaBrg, Harga, Jml, Satuan, Konv,"
                        u" Total) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10) ON DUPLICATE KEY UPDATE"
                        u" KodeBrg = VALUES(KodeBrg), NamaBrg = VALUES(NamaBrg), Harga = VALUES(Harga),"
                        u" Jml = VALUES(Jml), Satuan = VALUES(Satuan), Konv = VALUES(Konv), Total = VALUES(Total);"_s
                            .arg(q(uid), q(row.NoJual), f(u"ItemJual"_s), f(u"KodeBrg"_s), f(u"NamaBrg"_s),
                                 f(u"Harga"_s), f(u"Jml"_s), f(u"Satuan"_s), f(u"Konv"_s))
                            .arg(f(u"Total"_s));
        if (d.field(u"ItemAda"_s).isNull())
            continue; // no item row to share
        script.items << u"INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, Divisi, KodeGol, HargaRetail, HargaGrosir,"
                        u" HargaAVG, HargaAVGProd, Satuan, JenisBrg, Aktif, DefaultGdBeli, DefaultGdJual, Satuan1,"
                        u" HargaSet1, Konv1, Satuan2, HargaSet2, Konv2, Satuan3, HargaSet3, Konv3) VALUES"
                        u" (%1, %2, %3, %4, %5, %6, %7, 0, %8, %9, %10, 'GD', 'GD', %11, %12, %13, %14, %15, %16,"
                        u" %17, %18, %19);"_s
                            .arg(f(u"KodeBrg"_s), f(u"NamaItem"_s), f(u"DivisiBrg"_s), f(u"KodeGol"_s),
                                 f(u"HargaRetail"_s), f(u"HargaGrosir"_s), f(u"HargaAVG"_s), f(u"SatuanItem"_s),
                                 f(u"JenisBrg"_s))
                            .arg(f(u"Aktif"_s), f(u"Satuan1"_s), f(u"HargaSet1"_s), f(u"Konv1"_s), f(u"Satuan2"_s),
                                 f(u"HargaSet2"_s), f(u"Konv2"_s), f(u"Satuan3"_s), f(u"HargaSet3"_s))
                            .arg(f(u"Konv3"_s));
    }
}

} // namespace

KirimResult kirimMutasi(db::Connection &branch, db::Connection &shared, const std::vector<KirimRow> &rows,
                        const QString &asal, const QStringList &codes, const std::function<void(int)> &progress)
{
    if (asal.trimmed().isEmpty() || !codes.contains(asal))
        return {true, u"Cabang asal %1 tidak dikenal ..!"_s.arg(asal), 0};
    // Every refusal before anything is written.
    for (const KirimRow &row : rows) {
        if (row.CabangTujuan.trimmed().isEmpty())
            return {true, u"Cabang tujuan faktur %1 belum diisi ..!"_s.arg(row.NoJual), 0};
        if (!codes.contains(row.CabangTujuan.trimmed()))
            return {true, u"Cabang tujuan %1 faktur %2 tidak dikenal ..!"_s.arg(row.CabangTujuan, row.NoJual), 0};
        if (row.CabangTujuan.trimmed() == asal)
            return {true, u"Cabang tujuan faktur %1 sama dengan cabang ini ..!"_s.arg(row.NoJual), 0};
        db::Query n(branch, u"SELECT COUNT(*) FROM tr_jual_d WHERE NoJual = :No"_s);
        n.bind(u"No"_s, row.NoJual);
        n.open();
        if (n.cell(0, 0).toInt() == 0)
            return {true, u"Faktur %1 belum ada detailnya ..!"_s.arg(row.NoJual), 0};
    }
    if (rows.empty())
        return {};

    // First pass: the invoice's UID (kept once given) and branches.
    for (const KirimRow &row : rows) {
        db::Query u(branch, u"UPDATE tr_jual_m SET UID = IF(IFNULL(UID, '') = '', UUID(), UID), CabangAsal = :Asal,"
                            u" CabangTujuan = :Tujuan WHERE NoJual = :No"_s);
        u.bind(u"Asal"_s, asal);
        u.bind(u"Tujuan"_s, row.CabangTujuan.trimmed());
        u.bind(u"No"_s, row.NoJual);
        u.exec();
    }
    // Second pass: the script of every invoice as stored now.
    KirimScript script;
    int done = 0;
    for (const KirimRow &row : rows) {
        addInvoice(branch, row, asal, script);
        if (progress)
            progress(++done);
    }
    if (!shared.isConnected())
        shared.connect();
    {
        db::Transaction tx(shared);
        shared.exec((script.header + script.lines + script.items).join(u'\n'));
        // Returns only once the copy is known stored (the shared connection's
        // commit mark answers for a lost answer); throws when it is not, or
        // when that cannot be known.
        tx.commit();
    }
    // The invoices count as sent only now, together.
    try {
        db::Transaction tx(branch);
        for (const KirimRow &row : rows) {
            db::Query s(branch, u"UPDATE tr_jual_m SET StatusMutasi = :Status WHERE NoJual = :No"_s);
            s.bind(u"Status"_s, kDikirim);
            s.bind(u"No"_s, row.NoJual);
            s.exec();
        }
        tx.commit();
    } catch (const db::Error &e) {
        throw db::Error(e.code(),
                        u"Mutasi sudah tersimpan di database bersama, tetapi status faktur belum dapat diubah menjadi"
                        u" Dikirim; kirim ulang fakturnya.\n"_s
                            + e.message(),
                        e.sqlState(), e.statement());
    }
    return {false, {}, int(rows.size())};
}

// --- the report ---------------------------------------------------------------

namespace {

output::ReportConditions lapConditions(const LapMutasiLamaFilter &f)
{
    output::ReportConditions c;
    if (f.tgl1.isValid() && f.tgl2.isValid())
        c.add(u"m.TglMutasi BETWEEN :Tgl1 AND :Tgl2"_s, {{u"Tgl1"_s, f.tgl1}, {u"Tgl2"_s, f.tgl2}});
    else if (f.tgl1.isValid())
        c.add(u"m.TglMutasi = :Tgl1"_s, {{u"Tgl1"_s, f.tgl1}});
    if (!f.brg1.trimmed().isEmpty() && !f.brg2.trimmed().isEmpty())
        c.add(u"EXISTS (SELECT 1 FROM tr_mutasi_d x WHERE x.UID = m.UID AND x.KodeBrg BETWEEN :Brg1 AND :Brg2)"_s,
              {{u"Brg1"_s, f.brg1.trimmed()}, {u"Brg2"_s, f.brg2.trimmed()}});
    else if (!f.brg1.trimmed().isEmpty())
        c.add(u"EXISTS (SELECT 1 FROM tr_mutasi_d x WHERE x.UID = m.UID AND x.KodeBrg = :Brg1)"_s,
              {{u"Brg1"_s, f.brg1.trimmed()}});
    c.equalIfGiven(u"m.CabangAsal"_s, u"Asal"_s, f.asal.trimmed());
    c.equalIfGiven(u"m.CabangTujuan"_s, u"Tujuan"_s, f.tujuan.trimmed());
    return c;
}

} // namespace

output::ReportConditions lapMutasiLamaStatement(const LapMutasiLamaFilter &f, const QString &orderBy)
{
    output::ReportConditions c = lapConditions(f);
    c.sql = u"SELECT m.TglMutasi, m.NoTrans, m.CabangAsal, m.CabangTujuan, m.TglJT, m.Nilai, m.Status, m.Keterangan,"
            u" m.Sales, m.Admin, m.JamEdit, m.UID FROM tr_mutasi_m m WHERE TRUE"_s
        + c.sql + u" ORDER BY "_s + orderBy;
    return c;
}

output::ReportConditions lapMutasiLamaLines(const LapMutasiLamaFilter &f, bool one)
{
    output::ReportConditions c;
    if (one)
        c.sql = u" AND d.UID = :UID"_s;
    else
        c = lapConditions(f);
    c.sql = u"SELECT d.UID, d.NoTrans, d.NoItem, d.KodeBrg, d.NamaBrg, d.Harga, d.Jml, d.Satuan, d.Konv, d.Total"
            u" FROM tr_mutasi_d d JOIN tr_mutasi_m m ON m.UID = d.UID WHERE TRUE"_s
        + c.sql + u" ORDER BY d.UID, d.NoItem"_s;
    return c;
}

void hapusMutasiLama(db::Connection &shared, const QString &uid, const std::function<void(const QString &)> &audit)
{
    if (!shared.isConnected())
        shared.connect();
    {
        db::Transaction tx(shared);
        const QString key = shared.quote(uid);
        shared.exec(u"DELETE FROM tr_mutasi_d WHERE UID = %1; DELETE FROM tr_mutasi_m WHERE UID = %1;"_s.arg(key));
        tx.commit();
    }
    if (audit)
        audit(u"Transaksi Hapus Mutasi Cabang Server (NoUID=%1)"_s.arg(uid));
}

} // namespace interbranch
