/*
 * Describes the four kinds of document that can be moved to a second database, builds their list
 * statements and does the moving. The form picks a kind by its caption, lists it with
 * pindahListStatement and passes the changed ticks to pindahkan. That function calls the kind's
 * insert or delete routine for each document and updates its isPindah flag in the same
 * transaction. secondDatabase supplies and checks the target name both before a move and before
 * the stock recount.
 */
#include "interbranch/PindahTransaksiStore.h"

#include "app/SetupTable.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace interbranch {

// The one table behind the combo box, the list and the move. The two booleans at the end of a row
// are hasLines and supplierSide. The vector is static and constant, so pointers and references to
// its rows stay valid for the whole run.
const std::vector<PindahKindInfo> &pindahKinds()
{
    static const std::vector<PindahKindInfo> kinds{
        {PindahKind::Pembelian, u"Pembelian"_s, u"NoBeli"_s, u"tr_beli_m"_s, u"CL_BELI_INSERT"_s,
         u"CL_BELI_DELETE"_s, true, true},
        {PindahKind::PenjualanGrosir, u"Penjualan Grosir"_s, u"NoJual"_s, u"tr_jual_m"_s, u"CL_JUALGROSIR_INSERT"_s,
         u"CL_JUALGROSIR_DELETE"_s, true, false},
        {PindahKind::BayarPembelian, u"Bayar Pembelian"_s, u"NoBayarB"_s, u"tr_bayarbeli_m"_s,
         u"CL_BAYARBELI_INSERT"_s, u"CL_BAYARBELI_DELETE"_s, false, true},
        {PindahKind::BayarPenjualan, u"Bayar Penjualan"_s, u"NoBayarJ"_s, u"tr_bayarjual_m"_s,
         u"CL_BAYARJUALGROSIR_INSERT"_s, u"CL_BAYARJUALGROSIR_DELETE"_s, false, false},
    };
    return kinds;
}

// The caption must match exactly; the empty choice gives nullptr, which callers have to test.
const PindahKindInfo *pindahKindOf(const QString &choice)
{
    for (const PindahKindInfo &k : pindahKinds())
        if (k.choice == choice)
            return &k;
    return nullptr;
}

namespace {

const PindahKindInfo &info(PindahKind kind)
{
    for (const PindahKindInfo &k : pindahKinds())
        if (k.kind == kind)
            return k;
    return pindahKinds().front();
}

// What the list of a kind reads: its statement (%F: the tick's columns), the
// columns its filters compare, and the flag the status choice tests: the
// document's own, a supplier payment's own (the purchase it settles is always
// moved in this list), the settled row's for a customer payment. A payment
// lists the rows of moved documents only.
struct KindList {
    PindahKind kind;
    QString select, date, number, person, flag;
    bool movedDocumentsOnly;
};

// The aliases are part of the contract with pindahListStatement: m is the document, b a payment's
// header and s its allocation, while d and g supply the line's item code and the item's group for
// the filters. The inner join to d leaves out a document without lines.
const KindList &listOf(PindahKind kind)
{
    static const std::vector<KindList> lists{
        {PindahKind::Pembelian,
         u"SELECT m.TransBeli, m.NoBeli, m.TglBeli, m.KodeSupp, m.NamaSupp, m.Nilai, m.Sisa,"
         u" %F FROM tr_beli_m m"
         u" JOIN tr_beli_d d ON d.NoBeli = m.NoBeli LEFT JOIN tm_barang g ON g.KodeBrg = d.KodeBrg"_s,
         u"m.TglBeli"_s, u"m.NoBeli"_s, u"m.KodeSupp"_s, u"m.isPindah"_s, false},
        {PindahKind::PenjualanGrosir,
         u"SELECT m.TransJual, m.NoJual, m.TglJual, m.NamaCust, m.Alamat, m.Nilai, m.Sisa,"
         u" %F FROM tr_jual_m m"
         u" JOIN tr_jual_d d ON d.NoJual = m.NoJual LEFT JOIN tm_barang g ON g.KodeBrg = d.KodeBrg"_s,
         u"m.TglJual"_s, u"m.NoJual"_s, u"m.KodeCust"_s, u"m.isPindah"_s, false},
        {PindahKind::BayarPembelian,
         u"SELECT s.NoBayarB, s.ItemSBayarB, b.TglBayarB, s.NoBeli, b.KodeSupp, m.NamaSupp, s.Nilai,"
         u" %F FROM tr_scrbayarbeli s"
         u" JOIN tr_bayarbeli_m b ON b.NoBayarB = s.NoBayarB JOIN tr_beli_m m ON m.NoBeli = s.NoBeli"_s,
         u"b.TglBayarB"_s, u"s.NoBayarB"_s, u"b.KodeSupp"_s, u"b.isPindah"_s, true},
        {PindahKind::BayarPenjualan,
         u"SELECT s.NoBayarJ, s.ItemSBayarJ, b.TglBayarJ, s.NoJual, b.KodeCust, m.NamaCust, s.Nilai,"
         u" %F FROM tr_scrbayarjual s"
         u" JOIN tr_bayarjual_m b ON b.NoBayarJ = s.NoBayarJ JOIN tr_jual_m m ON m.NoJual = s.NoJual"_s,
         u"b.TglBayarJ"_s, u"s.NoBayarJ"_s, u"b.KodeCust"_s, u"s.isPindah"_s, true},
    };
    for (const KindList &l : lists)
        if (l.kind == kind)
            return l;
    return lists.front();
}

} // namespace

output::ReportConditions pindahListStatement(PindahKind kind, const PindahFilter &f, const QString &orderBy)
{
    output::ReportConditions c;
    const KindList &list = listOf(kind);
    const QString &date = list.date, &number = list.number;
    if (list.movedDocumentsOnly)
        c.add(u"IFNULL(m.isPindah, 0) = 1"_s);
    if (f.tgl1.isValid())
        c.add(date + u" >= :Tgl1"_s, {{u"Tgl1"_s, f.tgl1}});
    // The day after the end date is excluded instead of the end date being included, so times
    // during the last day still count: with an end on the 30th, 23:59 that day is listed and
    // midnight of the 31st isn't. Each bound works alone.
    if (f.tgl2.isValid())
        c.add(date + u" < :Tgl2 + INTERVAL 1 DAY"_s, {{u"Tgl2"_s, f.tgl2}});
    if (!f.no1.trimmed().isEmpty())
        c.add(number + u" >= :No1"_s, {{u"No1"_s, f.no1.trimmed()}});
    if (!f.no2.trimmed().isEmpty())
        c.add(number + u" <= :No2"_s, {{u"No2"_s, f.no2.trimmed()}});
    // A NULL flag counts as not moved. Any other status adds no condition, so moved and unmoved
    // rows are both listed.
    if (f.status == kBelumDipindah)
        c.add(u"IFNULL(%1, 0) = 0"_s.arg(list.flag));
    else if (f.status == kSudahDipindah)
        c.add(u"IFNULL(%1, 0) = 1"_s.arg(list.flag));
    if (info(kind).hasLines) {
        c.equalOrBetween(u"g.KodeGol"_s, u"Gol"_s, f.gol1, f.gol2, true);
        c.equalOrBetween(u"d.KodeBrg"_s, u"Brg"_s, f.brg1, f.brg2, true);
    }
    c.equalOrBetween(list.person, u"Orang"_s, f.orang1, f.orang2, true);
    // The tick, and the flag as listed, which the save compares it with.
    QString select = list.select;
    // The flag is selected twice: isPindah is the copy the user edits and PindahAwal the one that
    // stays as listed. The replacement works on a copy because the kind's statement is shared and
    // constant.
    select.replace(u"%F"_s, u"IFNULL(%1, 0) AS isPindah, IFNULL(%1, 0) AS PindahAwal"_s.arg(list.flag));
    // Joining the lines repeats a document once per line, so an invoice with four lines would
    // appear four times; grouping by number brings it back to one row. Payments have no such join
    // and keep one row per allocation.
    const QString group = info(kind).hasLines ? u" GROUP BY "_s + number : QString();
    c.sql = select + u" WHERE TRUE"_s + c.sql + group + u" ORDER BY "_s + orderBy;
    return c;
}

QString pindahLinesSql(PindahKind kind)
{
    // Every kind other than a purchase gets the sales statement, so callers must test hasLines
    // before asking for a payment. A purchase's total is the stored column, while a sale's is
    // computed: Harga 2000, Disc 100 and Jml 5 give 9500.
    if (kind == PindahKind::Pembelian)
        return u"SELECT ItemBeli AS NoItem, KodeBrg, KodeGd, NamaBrg, Harga, Disc, Jml, Satuan, total AS Total"
               u" FROM tr_beli_d WHERE NoBeli = :No ORDER BY ItemBeli"_s;
    return u"SELECT ItemJual AS NoItem, KodeBrg, KodeGd, NamaBrg, Harga, Disc, Jml, Satuan,"
           u" (Harga - IFNULL(Disc, 0)) * Jml AS Total FROM tr_jual_d WHERE NoJual = :No ORDER BY ItemJual"_s;
}

// The name comes from the settings and is accepted only if that schema has a tr_beli_m table and
// isn't the current database, which keeps documents from being moved into the database they come
// from. An empty or unknown name throws.
QString secondDatabase(db::Connection &connection)
{
    const QString name = app::SetupTable(connection).text(u"PindahTransaksi"_s, u"Database"_s).trimmed();
    db::Query q(connection, u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = :Nama"
                            u" AND TABLE_NAME = 'tr_beli_m' AND TABLE_SCHEMA <> DATABASE()"_s);
    q.bind(u"Nama"_s, name);
    q.open();
    if (name.isEmpty() || q.cell(0, 0).toInt() == 0)
        throw platform::Error(u"Database pindah %1 tidak dikenal ..!"_s.arg(name));
    return name;
}

// Each document has its own transaction, so when one fails, the documents before it stay moved and
// the error ends the loop.
PindahResult pindahkan(db::Connection &c, PindahKind kind, const std::vector<PindahChange> &changes)
{
    const PindahKindInfo &k = info(kind);
    PindahResult result;
    if (changes.empty())
        return result;
    // Called only for its check: it throws before the first document is touched. The returned name
    // isn't needed here.
    secondDatabase(c);
    for (const PindahChange &change : changes) {
        // After a deadlock the whole block runs again, so it must start with a new transaction and
        // read the flag afresh.
        const bool applied = db::retryDeadlocks([&] {
            db::Transaction tx(c);
            // FOR UPDATE holds the header row until the transaction ends, so two users saving the
            // same document can't both find it unmoved and move it twice.
            db::Query stored(c, u"SELECT IFNULL(isPindah, 0) FROM %1 WHERE %2 = :No FOR UPDATE"_s
                                    .arg(k.headerTable, k.numberField));
            stored.bind(u"No"_s, change.number);
            stored.open();
            // A document gone, or already where its tick wants it: nothing to do.
            if (stored.isEmpty() || (stored.cell(0, 0).toInt() == 1) == change.moved)
                return false;
            const QString no = c.quote(change.number);
            const QString flag = change.moved ? u"1"_s : u"0"_s;
            // The CALL text is put together on the server, with the number passed through sQuot,
            // and then prepared and executed. All placeholders are filled by one arg call, which
            // replaces them in a single pass, so a percent sign in a document number isn't taken
            // for another placeholder.
            QString script = u"SET @pindah = CONCAT('CALL %1(', sQuot(%2), ')');\n"
                             u"PREPARE pindah_stmt FROM @pindah;\nEXECUTE pindah_stmt;\n"
                             u"DEALLOCATE PREPARE pindah_stmt;\n"
                             u"UPDATE %3 SET isPindah = %4 WHERE CAST(%5 AS CHAR) = %2;"_s
                                 .arg(change.moved ? k.insertRoutine : k.deleteRoutine, no, k.headerTable, flag,
                                      k.numberField);
            // A customer payment shows the flag of its settled rows: they follow it.
            if (kind == PindahKind::BayarPenjualan)
                script += u"\nUPDATE tr_scrbayarjual SET isPindah = %1 WHERE NoBayarJ = %2;"_s.arg(flag, no);
            c.exec(script);
            tx.commit();
            return true;
        });
        // Documents that were gone or already in the wanted state are left out of the count.
        if (applied)
            ++result.applied;
    }
    return result;
}

// The second connection takes over the branch's parameters and changes only the database. The
// routine is called without a schema name, so it is looked up in the connection's current
// database, which here must be the second one.
void prosesStockPindah(db::Connection &branch)
{
    db::ConnectionParams params = branch.params();
    params.database = secondDatabase(branch);
    db::Connection second(params);
    second.connect();
    second.exec(u"CALL HitungStockGD('GD'); CALL HitungStockGD('GD01');"_s);
}

} // namespace interbranch
