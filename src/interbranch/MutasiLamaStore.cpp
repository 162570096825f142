/*
 * Copies a branch's invoices into the shared database as transfers, builds the SQL for the send
 * list and the transfer report, and deletes a transfer. A send goes through kirimMutasi, which
 * checks the rows, stamps each invoice with a UID and its branches, and lets addInvoice turn the
 * stored invoices into SQL text. That text runs as one transaction on the shared connection, and
 * only afterwards does the branch mark the invoices as sent. The UID ties an invoice to its shared
 * header and lines, so a repeated send and a delete both find the same rows.
 */
#include "interbranch/MutasiLamaStore.h"

#include "interbranch/MutasiCabangStore.h"

#include "app/SetupTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace interbranch {

// Blank settings rows are dropped and the rest trimmed, because kirimMutasi compares trimmed
// destinations with this list by exact, case-sensitive match.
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
    // DATE() drops the time of day, so an invoice from the evening of the last day still falls
    // within the period. An end date without a start date adds no condition.
    if (f.tgl1.isValid() && f.tgl2.isValid())
        c.add(u"DATE(m.TglJual) BETWEEN :Tgl1 AND :Tgl2"_s, {{u"Tgl1"_s, f.tgl1}, {u"Tgl2"_s, f.tgl2}});
    else if (f.tgl1.isValid())
        c.add(u"DATE(m.TglJual) = :Tgl1"_s, {{u"Tgl1"_s, f.tgl1}});
    c.equalOrBetween(u"m.NoJual"_s, u"No"_s, f.no1, f.no2, false);
    c.equalOrBetween(u"m.KodeCust"_s, u"Cust"_s, f.cust1, f.cust2, false);
    c.equalIfGiven(u"m.CabangTujuan"_s, u"Tujuan"_s, f.tujuan.trimmed());
    // The conditions gathered so far in c.sql are read on the right-hand side before the
    // assignment replaces them, so this step must come after every added condition. orderBy is
    // joined in as SQL text, not bound, so it has to be a column expression chosen by the program.
    // The inner join leaves out an invoice whose customer has no row.
    c.sql = u"SELECT m.TglJual, m.NoJual, m.KodeCust, c.NamaCust, m.Keterangan, m.CabangTujuan, m.Nilai,"
            u" m.StatusMutasi, 'N' AS Kirim, m.UID FROM tr_jual_m m JOIN tm_customer c ON c.KodeCust = m.KodeCust"
            u" WHERE c.CustomerMutasi = 'Ya'"_s
        + c.sql + u" ORDER BY "_s + orderBy;
    return c;
}

QString kirimLinesSql()
{
    // IFNULL keeps a line without a discount from getting a NULL total. With Jml 3, Harga 10000
    // and Disc 500 the total is 3 * 9500 = 28500; with Disc NULL it is 30000.
    return u"SELECT NoJual, ItemJual, KodeBrg, NamaBrg, Harga, Jml, Satuan, Konv,"
           u" Jml * (Harga - IFNULL(Disc, 0)) AS Total FROM tr_jual_d WHERE NoJual = :NoJual ORDER BY ItemJual"_s;
}

namespace {

// The shared copy of an invoice: its header, lines and items. A line and an
// item hold their values as the branch's statement read them (a NULL stays
// NULL, an amount keeps its digits).
struct MutasiLamaHeader {
    // UID is the key of the shared header and is repeated on each line; NoTrans carries the
    // branch's invoice number, NoJual.
    QString UID, CabangAsal, CabangTujuan, NoTrans;
    QDate TglMutasi, TglJT;
    QString Keterangan;
    QVariant Nilai;
    QString Sales, Admin;
};

// One line is identified by UID together with NoItem, which is the invoice's ItemJual.
struct MutasiLamaLine {
    QString UID, NoTrans;
    QVariant NoItem, KodeBrg, NamaBrg, Harga, Jml, Satuan, Konv, Total;
};

// One item row of the shared database. The three members with preset values are those for which
// the select in addInvoice has no column.
struct SharedItem {
    QVariant KodeBrg, NamaBrg, Divisi, KodeGol, HargaRetail, HargaGrosir, HargaAVG;
    QVariant HargaAVGProd = 0;
    QVariant Satuan, JenisBrg, Aktif;
    QVariant DefaultGdBeli = QStringLiteral("GD"), DefaultGdJual = QStringLiteral("GD");
    QVariant Satuan1, HargaSet1, Konv1, Satuan2, HargaSet2, Konv2, Satuan3, HargaSet3, Konv3;
};

using db::Column;
using db::FieldType;

// JamEdit and Status are declared by type only, without a struct member, so a header filled by
// addInvoice holds no value for them. A send therefore has no status of its own to give to the
// shared row.
VELMORA_RECORD_TABLE(MutasiLamaM, MutasiLamaHeader, u"tr_mutasi_m"_s, sharedDatabaseName, db::exactly<Row>({
    {u"UID"_s, &Row::UID, 36, Column::Key},
    {u"CabangAsal"_s, &Row::CabangAsal, 20},
    {u"CabangTujuan"_s, &Row::CabangTujuan, 20},
    {u"NoTrans"_s, &Row::NoTrans, 20},
    {u"TglMutasi"_s, &Row::TglMutasi},
    {u"TglJT"_s, &Row::TglJT},
    {u"JamEdit"_s, FieldType::DateTime, 0, Column::StampedOnInsert},
    {u"Keterangan"_s, &Row::Keterangan, 200},
    {u"Nilai"_s, FieldType::Currency, &Row::Nilai},
    {u"Sales"_s, &Row::Sales, 50},
    {u"Admin"_s, &Row::Admin, 50},
    // The receiving branch's.
    {u"Status"_s, FieldType::String, 15, Column::ReadOnly},
}));

// The key has two parts, so the lines of one transfer must differ in NoItem; two lines with the
// same number would end up as one row.
VELMORA_RECORD_TABLE(MutasiLamaD, MutasiLamaLine, u"tr_mutasi_d"_s, sharedDatabaseName, db::exactly<Row>({
    {u"UID"_s, &Row::UID, 36, Column::Key},
    {u"NoTrans"_s, &Row::NoTrans, 20},
    {u"NoItem"_s, FieldType::Integer, &Row::NoItem, 0, Column::Key},
    {u"KodeBrg"_s, FieldType::String, &Row::KodeBrg, 20},
    {u"NamaBrg"_s, FieldType::String, &Row::NamaBrg, 100},
    {u"Harga"_s, FieldType::Currency, &Row::Harga},
    {u"Jml"_s, FieldType::Float, &Row::Jml},
    {u"Satuan"_s, FieldType::String, &Row::Satuan, 10},
    {u"Konv"_s, FieldType::Float, &Row::Konv},
    {u"Total"_s, FieldType::Currency, &Row::Total},
}));

// The items of the sent lines, kept for the receiving branches.
VELMORA_RECORD_TABLE(SharedBarang, SharedItem, u"tm_barang"_s, sharedDatabaseName, db::exactly<Row>({
    {u"KodeBrg"_s, FieldType::String, &Row::KodeBrg, 20, Column::Key},
    {u"NamaBrg"_s, FieldType::String, &Row::NamaBrg, 100},
    {u"Divisi"_s, FieldType::String, &Row::Divisi, 50},
    {u"KodeGol"_s, FieldType::String, &Row::KodeGol, 10},
    {u"HargaRetail"_s, FieldType::Currency, &Row::HargaRetail},
    {u"HargaGrosir"_s, FieldType::Currency, &Row::HargaGrosir},
    {u"HargaAVG"_s, FieldType::Currency, &Row::HargaAVG},
    {u"HargaAVGProd"_s, FieldType::Currency, &Row::HargaAVGProd},
    {u"Satuan"_s, FieldType::String, &Row::Satuan, 10},
    {u"JenisBrg"_s, FieldType::String, &Row::JenisBrg, 10},
    {u"Aktif"_s, FieldType::String, &Row::Aktif, 1},
    {u"DefaultGdBeli"_s, FieldType::String, &Row::DefaultGdBeli, 5},
    {u"DefaultGdJual"_s, FieldType::String, &Row::DefaultGdJual, 5},
    {u"Satuan1"_s, FieldType::String, &Row::Satuan1, 10},
    {u"HargaSet1"_s, FieldType::Currency, &Row::HargaSet1},
    {u"Konv1"_s, FieldType::Float, &Row::Konv1},
    {u"Satuan2"_s, FieldType::String, &Row::Satuan2, 10},
    {u"HargaSet2"_s, FieldType::Currency, &Row::HargaSet2},
    {u"Konv2"_s, FieldType::Float, &Row::Konv2},
    {u"Satuan3"_s, FieldType::String, &Row::Satuan3, 10},
    {u"HargaSet3"_s, FieldType::Currency, &Row::HargaSet3},
    {u"Konv3"_s, FieldType::Float, &Row::Konv3},
}));

// The removal of a transfer's lines, a statement of a script.
QString linesRemoved(const db::Connection &connection, const QString &uid)
{
    // The UID is written in as a literal because the text becomes part of a longer script with
    // nothing bound to it. The closing semicolon lets callers put another statement straight after
    // it.
    return u"DELETE FROM %1 WHERE UID = %2;"_s.arg(MutasiLamaD().qualifiedName(), connection.literal(uid));
}

// The script that puts one invoice into the shared database: its header
// section, line section and item section, in that order across invoices.
struct KirimScript {
    // The sections are kept apart so that kirimMutasi can join them in order. For invoices A and B
    // the script runs the headers of A and B, then the lines of A and B, then the items.
    QStringList header, lines, items;
};

// Reads one invoice from the branch and appends its SQL to the script; it writes to neither
// database. It must run after kirimMutasi has stored the UID and destination, since both are read
// back from tr_jual_m here and the UID becomes the key of the shared rows.
void addInvoice(db::Connection &branch, const KirimRow &row, const QString &asal, KirimScript &script)
{
    // The invoice's header and lines read under the shared tables' names.
    db::Query m(branch, u"SELECT UID, CabangTujuan, NoJual AS NoTrans, TglJual AS TglMutasi, TglJT, Nilai, Sales,"
                        u" Kasir AS Admin FROM tr_jual_m WHERE NoJual = :No"_s);
    m.bind(u"No"_s, row.NoJual);
    m.open();
    MutasiLamaHeader header = MutasiLamaM().read(m);
    // The sending branch and the note come from the caller, not from the stored invoice: the
    // select has no column for either of them.
    header.CabangAsal = asal;
    header.NoTrans = row.NoJual;
    header.Keterangan = row.Keterangan;
    const QString &uid = header.UID;
    // The old lines go first because an upsert only touches lines that still exist. If an invoice
    // was sent with five lines and now has three, lines four and five would otherwise stay in the
    // shared copy. On a header that is already there, only the five named columns are refreshed.
    script.header << linesRemoved(branch, uid)
                  << MutasiLamaM().upsertSql(branch, MutasiLamaM().valuesOf(header),
                                             {u"CabangTujuan"_s, u"TglMutasi"_s, u"TglJT"_s, u"Keterangan"_s, u"Nilai"_s})
                         + u';';

    // A line's own name and unit, and its item's, both by the shared tables' names.
    static const db::Mapping<MutasiLamaLine> invoiceLine({
        {u"ItemJual"_s, FieldType::Integer, &MutasiLamaLine::NoItem},
        {u"KodeBrg"_s, FieldType::String, &MutasiLamaLine::KodeBrg},
        {u"NamaBrgJual"_s, FieldType::String, &MutasiLamaLine::NamaBrg},
        {u"Harga"_s, FieldType::Currency, &MutasiLamaLine::Harga},
        {u"Jml"_s, FieldType::Float, &MutasiLamaLine::Jml},
        {u"SatuanJual"_s, FieldType::String, &MutasiLamaLine::Satuan},
        {u"Konv"_s, FieldType::Float, &MutasiLamaLine::Konv},
        {u"Total"_s, FieldType::Currency, &MutasiLamaLine::Total},
    });
    // The line and its item both have a name and a unit, so the line's are renamed NamaBrgJual and
    // SatuanJual and the item's keep the names SharedBarang reads. The left join keeps lines whose
    // item is gone; ItemAda is then NULL.
    db::Query d(branch, u"SELECT d.ItemJual, d.KodeBrg, d.NamaBrg AS NamaBrgJual, d.Harga, d.Jml, d.Satuan AS SatuanJual,"
                        u" d.Konv, d.Jml * (d.Harga - IFNULL(d.Disc, 0)) AS Total, b.NamaBrg, b.DivisiBrg AS Divisi,"
                        u" b.KodeGol, b.HargaRetail, b.HargaGrosir, b.HargaAVG, b.Satuan, b.JenisBrg, b.Aktif,"
                        u" b.Satuan1, b.HargaSet1, b.Konv1, b.Satuan2, b.HargaSet2, b.Konv2, b.Satuan3, b.HargaSet3,"
                        u" b.Konv3, b.KodeBrg AS ItemAda"
                        u" FROM tr_jual_d d LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg"
                        u" WHERE d.NoJual = :No ORDER BY d.ItemJual"_s);
    d.bind(u"No"_s, row.NoJual);
    d.open();
    // The columns to refresh when a line already exists; the key columns UID and NoItem are left
    // out, as is NoTrans.
    static const QStringList updated{u"KodeBrg"_s, u"NamaBrg"_s, u"Harga"_s, u"Jml"_s,
                                     u"Satuan"_s,  u"Konv"_s,    u"Total"_s};
    for (d.first(); !d.eof(); d.next()) {
        MutasiLamaLine line = invoiceLine.read(d);
        line.UID = uid;
        line.NoTrans = row.NoJual;
        script.lines << MutasiLamaD().upsertSql(branch, MutasiLamaD().valuesOf(line), updated) + u';';
        // KodeBrg can't answer this, as it comes from the line and is filled even when the item is
        // missing. The line itself has already been added to the script and is still sent.
        if (d.field(u"ItemAda"_s).isNull())
            continue; // no item row to share
        // An item already in the shared table keeps its row, so a send doesn't overwrite prices
        // stored there earlier. An item found on two lines is added to the script twice, and the
        // second insert then has no effect.
        script.items << SharedBarang().insertIgnoreSql(branch, SharedBarang().valuesOf(SharedBarang().read(d)))
                            + u';';
    }
}

} // namespace

// Refusals come back in the result with a message and sent 0, while database failures are thrown.
// The first pass runs outside any transaction opened here, so a later failure leaves the UIDs and
// branches on the invoices but their status unchanged; the next send picks up the same UIDs.
KirimResult kirimMutasi(db::Connection &branch, db::Connection &shared, const std::vector<KirimRow> &rows,
                        const QString &asal, const QStringList &codes, const std::function<void(int)> &progress)
{
    // asal is looked up exactly as given, so a code with blanks around it isn't found among
    // trimmed codes.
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
        // COUNT(*) returns a row in any case, so the cell can be read without a test for an empty
        // result. An invoice number that doesn't exist counts 0 and is refused as well.
        db::Query n(branch, u"SELECT COUNT(*) FROM tr_jual_d WHERE NoJual = :No"_s);
        n.bind(u"No"_s, row.NoJual);
        n.open();
        if (n.cell(0, 0).toInt() == 0)
            return {true, u"Faktur %1 belum ada detailnya ..!"_s.arg(row.NoJual), 0};
    }
    // An empty list is not a refusal: the result has refused false and sent 0. The check of asal
    // comes earlier and applies to an empty list too.
    if (rows.empty())
        return {};

    // First pass: the invoice's UID (kept once given) and branches.
    for (const KirimRow &row : rows) {
        // A NULL or empty UID gets a new one and an existing UID stays. A fresh UID on each send
        // would create a second transfer in the shared database instead of updating the first.
        db::Query u(branch, u"UPDATE tr_jual_m SET UID = IF(IFNULL(UID, '') = '', UUID(), UID), CabangAsal = :Asal,"
                            u" CabangTujuan = :Tujuan WHERE NoJual = :No"_s);
        u.bind(u"Asal"_s, asal);
        u.bind(u"Tujuan"_s, row.CabangTujuan.trimmed());
        u.bind(u"No"_s, row.NoJual);
        u.exec();
    }
    // Second pass: the script of every invoice as stored now.
    KirimScript script;
    // Progress counts invoices added to the script, so it reaches the last number before anything
    // is stored in the shared database.
    int done = 0;
    for (const KirimRow &row : rows) {
        addInvoice(branch, row, asal, script);
        if (progress)
            progress(++done);
    }
    // The shared connection is opened this late so that a refused send, or one that fails while
    // reading the branch, doesn't need it.
    if (!shared.isConnected())
        shared.connect();
    {
        // All invoices go in one transaction, so a failing statement doesn't leave part of the
        // list sent. The block ends this transaction before the branch's own begins.
        db::Transaction tx(shared);
        shared.exec((script.header + script.lines + script.items).join(u'\n'));
        // Returns only once the copy is known stored (the shared connection's
        // commit mark answers for a lost answer); throws when it is not, or
        // when that cannot be known.
        tx.commit();
    }
    // The invoices count as sent only now, together.
    try {
        // One transaction for all the rows, so the list doesn't end up half marked when one update
        // fails.
        db::Transaction tx(branch);
        for (const KirimRow &row : rows) {
            db::Query s(branch, u"UPDATE tr_jual_m SET StatusMutasi = :Status WHERE NoJual = :No"_s);
            s.bind(u"Status"_s, kDikirim);
            s.bind(u"No"_s, row.NoJual);
            s.exec();
        }
        tx.commit();
    } catch (const db::Error &e) {
        // The code, SQL state and statement of the first error are passed on for callers that look
        // at them; only the message is extended. The user has to learn that the copy is already
        // stored and that sending again is the way to get the status right.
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

// Used by both the transfer list and the lines statement, so that both cover the same transfers.
// The conditions name the header by the alias m, which both statements must therefore give to
// tr_mutasi_m.
output::ReportConditions lapConditions(const LapMutasiLamaFilter &f)
{
    output::ReportConditions c;
    if (f.tgl1.isValid() && f.tgl2.isValid())
        c.add(u"m.TglMutasi BETWEEN :Tgl1 AND :Tgl2"_s, {{u"Tgl1"_s, f.tgl1}, {u"Tgl2"_s, f.tgl2}});
    else if (f.tgl1.isValid())
        c.add(u"m.TglMutasi = :Tgl1"_s, {{u"Tgl1"_s, f.tgl1}});
    // EXISTS tests the items without joining them, so a transfer with several matching lines is
    // still listed once. The lines statement likewise shows the whole transfer: with A01 to A09 as
    // the range, a transfer holding A01 and B07 lists both lines. An upper item code alone adds no
    // condition.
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
    // WHERE TRUE gives the conditions something to follow, so the statement stays valid when the
    // filter is empty and then lists every transfer.
    c.sql = u"SELECT m.TglMutasi, m.NoTrans, m.CabangAsal, m.CabangTujuan, m.TglJT, m.Nilai, m.Status, m.Keterangan,"
            u" m.Sales, m.Admin, m.JamEdit, m.UID FROM tr_mutasi_m m WHERE TRUE"_s
        + c.sql + u" ORDER BY "_s + orderBy;
    return c;
}

output::ReportConditions lapMutasiLamaLines(const LapMutasiLamaFilter &f, bool one)
{
    output::ReportConditions c;
    // The filter is ignored here. No value is added for :UID, so the caller must bind it before
    // opening the statement.
    if (one)
        c.sql = u" AND d.UID = :UID"_s;
    else
        c = lapConditions(f);
    // The join to the header is there for the filter's conditions on m. Sorting by UID first keeps
    // the lines of one transfer together.
    c.sql = u"SELECT d.UID, d.NoTrans, d.NoItem, d.KodeBrg, d.NamaBrg, d.Harga, d.Jml, d.Satuan, d.Konv, d.Total"
            u" FROM tr_mutasi_d d JOIN tr_mutasi_m m ON m.UID = d.UID WHERE TRUE"_s
        + c.sql + u" ORDER BY d.UID, d.NoItem"_s;
    return c;
}

// Only the shared header and lines are deleted: the branch's invoice keeps its StatusMutasi, and
// the shared items stay. Whether the UID exists isn't checked here. An error before the commit
// leaves by exception, so no audit text is produced for it.
void hapusMutasiLama(db::Connection &shared, const QString &uid, const std::function<void(const QString &)> &audit)
{
    if (!shared.isConnected())
        shared.connect();
    {
        db::Transaction tx(shared);
        shared.exec(linesRemoved(shared, uid) + MutasiLamaM().deleteSql(shared, {uid}) + u';');
        tx.commit();
    }
    if (audit)
        audit(u"Transaksi Hapus Mutasi Cabang Server (NoUID=%1)"_s.arg(uid));
}

} // namespace interbranch
