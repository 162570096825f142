/*
 * Builds the list of purchases to reconcile and does the two writes that belong to it. A purchase
 * is tied to its transfer by the UID in tr_beli_m, which also selects the transfer's lines in
 * tr_mutasi_d. Both writes run as a lambda under db::retryDeadlocks that opens its own
 * transaction, so a repeated attempt starts again from fresh reads.
 */
#include "interbranch/RekonsiliasiStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace interbranch {

output::ReportConditions rekonsiliasiStatement(const RekonsiliasiFilter &f)
{
    output::ReportConditions c;
    // The null-safe <=> keeps missing values comparable: a stored SyncID of NULL against a current
    // one of 7 counts as different and is listed, while NULL against NULL counts as equal. Any
    // compare text other than "ID" falls to the TxHash test below.
    if (f.hanyaBeda && f.compare == u"ID")
        c.add(u"NOT (m.SyncID <=> GetCurrentSyncID(m.UID))"_s);
    else if (f.hanyaBeda)
        c.add(u"NOT (m.TxHash <=> (SELECT r.TxHash FROM tb_rekonsiliasi r WHERE r.UID = m.UID))"_s);
    if (f.belumBayar)
        c.add(u"NOT EXISTS (SELECT 1 FROM tr_scrbayarbeli s WHERE s.NoBeli = m.NoBeli)"_s);
    if (f.tgl1.isValid())
        c.add(u"m.TglBeli >= :Tgl1"_s, {{u"Tgl1"_s, f.tgl1}});
    // The end day counts in full even when TglBeli carries a time: with Tgl2 = 31 March, a
    // purchase at 23:59 that day is listed and one at 00:00 on 1 April is not.
    if (f.tgl2.isValid())
        c.add(u"m.TglBeli < :Tgl2 + INTERVAL 1 DAY"_s, {{u"Tgl2"_s, f.tgl2}});
    c.equalOrBetween(u"m.NoBeli"_s, u"No"_s, f.no1, f.no2, true);
    c.equalOrBetween(u"m.KodeSupp"_s, u"Supp"_s, f.supp1, f.supp2, true);
    c.sql = u"SELECT m.NoBeli, m.TglBeli, m.KodeSupp, m.NamaSupp, m.Nilai, m.SyncID, m.UID FROM tr_beli_m m"
            u" WHERE IFNULL(m.UID, '') <> ''"_s
        + c.sql + u" ORDER BY m.SyncID DESC, m.NoBeli"_s;
    return c;
}

QString purchaseLinesSql()
{
    return u"SELECT ItemBeli, KodeBrg, NamaBrg, Harga, Jml, Satuan, total FROM tr_beli_d WHERE NoBeli = :NoBeli"
           u" ORDER BY ItemBeli"_s;
}

QString transferLinesSql()
{
    return u"SELECT NoItem, KodeBrg, NamaBrg, Harga, Jml, Satuan, Konv, Total FROM tr_mutasi_d WHERE UID = :UID"
           u" ORDER BY NoItem"_s;
}

namespace {

// A transfer's sync number as this branch last took it.
struct SyncRow {
    QString UID;
    qint64 SyncID = 0;
};

VELMORA_RECORD_TABLE(SyncMutasi, SyncRow, u"tb_sync_mutasi"_s, {
    {u"UID"_s, &Row::UID, 36, db::Column::Key},
    {u"SyncID"_s, &Row::SyncID, 0, db::Column::Key},
});

} // namespace

void refreshSyncIds(db::Connection &connection)
{
    const auto &t = SyncMutasi();
    db::retryDeadlocks([&] {
        db::Transaction tx(connection);
        // FOR UPDATE holds the rows read until the commit, so another session cannot change them
        // between this read and the delete that follows.
        db::Query q(connection, u"SELECT UID, SyncID FROM tb_sync_mutasi FOR UPDATE"_s);
        q.open();
        const std::vector<SyncRow> rows = t.readAll(q);
        std::vector<db::Table::ValueOf> values;
        for (const SyncRow &row : rows)
            values.push_back(t.valuesOf(row));
        connection.exec(u"DELETE FROM tb_sync_mutasi"_s);
        // An empty table stays empty; there would be no rows to build an INSERT from.
        if (!values.empty())
            connection.exec(t.insertSql(connection, values));
        tx.commit();
    });
}

RekonsiliasiResult reconcilePurchase(db::Connection &c, const QString &noBeli, Compare mode)
{
    if (noBeli.trimmed().isEmpty())
        return {true, u"No Pembelian masih kosong ..!"_s};
    // The refusals inside return ahead of tx.commit(), so they leave nothing behind.
    return db::retryDeadlocks([&]() -> RekonsiliasiResult {
        db::Transaction tx(c);
        db::Query m(c, u"SELECT TglBeli, UID FROM tr_beli_m WHERE NoBeli = :No FOR UPDATE"_s);
        m.bind(u"No"_s, noBeli);
        m.open();
        if (m.isEmpty())
            return {true, u"No Pembelian : %1 tidak ada ..!"_s.arg(noBeli)};
        const QString tgl = m.field(u"TglBeli"_s).asDate().toString(u"yyyy-MM-dd"_s);
        const QString uid = m.field(u"UID"_s).asString();
        if (uid.trimmed().isEmpty())
            return {true, u"Pembelian %1 bukan dari mutasi cabang ..!"_s.arg(noBeli)};
        // Called before any line is touched: an error raised for the date leaves the lambda here,
        // with the old lines still in place.
        c.exec(u"CALL CekTglPosting(%1)"_s.arg(c.quote(tgl)));

        db::Query d(c, transferLinesSql());
        d.bind(u"UID"_s, uid);
        d.open();
        if (d.isEmpty())
            return {true, u"Detail mutasi pembelian %1 tidak ada ..!"_s.arg(noBeli)};
        QStringList calls;
        for (d.first(); !d.eof(); d.next()) {
            const auto f = [&](const QString &name) { return c.literal(d.field(name).value()); };
            calls << u"CALL ReconcileMutasi(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10);"_s
                         .arg(c.quote(tgl), c.quote(noBeli), f(u"NoItem"_s), f(u"KodeBrg"_s), f(u"NamaBrg"_s),
                              f(u"Harga"_s), f(u"Jml"_s), f(u"Satuan"_s), f(u"Konv"_s))
                         .arg(f(u"Total"_s));
        }
        // The delete must come first and the journal last, since the journal is written from the
        // purchase as the ReconcileMutasi calls leave it.
        QString script = u"DELETE FROM tr_beli_d WHERE NoBeli = %1;\n"_s.arg(c.quote(noBeli)) + calls.join(u'\n')
                         + u"\nCALL SimpanJurnal_Pembelian(%1);"_s.arg(c.quote(noBeli));
        // Only the ID comparison records the new sync id; a NULL Updater becomes 1, and 4 becomes
        // 5.
        if (mode == Compare::Id)
            script += u"\nUPDATE tr_beli_m SET SyncID = GetCurrentSyncID(%1), Updater = IFNULL(Updater, 0) + 1"
                      u" WHERE UID = %1;"_s.arg(c.quote(uid));
        c.exec(script);
        tx.commit();
        return {};
    });
}

} // namespace interbranch
