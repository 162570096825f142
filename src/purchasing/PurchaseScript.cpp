/*
 * Turns a purchase, held as a header row and line rows, into the SQL scripts that save it, delete
 * one line or delete it whole, and answers the lookups made around them. savePurchase checks the
 * lines, settles the document number, numbers the lines and hands the finished rows to buildSave,
 * then runs the script. The scripts share one order: transaction, locks, period checks, the Before
 * calls on the old rows, then the row changes. Where the purchase remains, its totals are
 * recomputed before the After calls and the journal. Header checks stand apart in
 * checkPurchaseHeader, which savePurchase does not call.
 */
#include "purchasing/PurchaseScript.h"

#include "app/Approval.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Values.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace purchasing {

using db::Column;
using db::FieldType;

// The key is the code together with the number. A new column that an edit must be able to change
// has to be added to headerUpdateList() as well as here.
VELMORA_COLUMN_TABLE(BeliM, u"tr_beli_m"_s, {
    {u"TransBeli"_s, FieldType::String, 2, Column::Key},
    {u"NoBeli"_s, FieldType::String, 11, Column::Key},
    {u"TglBeli"_s, FieldType::Date},
    {u"TglBatal"_s, FieldType::DateTime},
    {u"KodeSupp"_s, FieldType::String, 10},
    {u"NamaSupp"_s, FieldType::String, 50},
    {u"Keterangan"_s, FieldType::String, 100},
    {u"NoSJ"_s, FieldType::String, 30},
    {u"TglJT"_s, FieldType::Date},
    {u"DiscRp"_s, FieldType::Currency},
    {u"Tambahan"_s, FieldType::Currency},
    {u"KetTambahan"_s, FieldType::String, 50},
    {u"PPN"_s, FieldType::Float},
    {u"Nilai"_s, FieldType::Currency},
    {u"Sisa"_s, FieldType::Currency},
    {u"NPWP"_s, FieldType::String, 20},
    {u"NoTitip"_s, FieldType::String, 11},
    {u"NilaiTitip"_s, FieldType::Currency},
    {u"Valas"_s, FieldType::String, 10},
    {u"ExRate"_s, FieldType::Currency},
    {u"PPNRps"_s, FieldType::Currency},
    {u"TipePPN"_s, FieldType::String, 3},
    {u"NoFPajak"_s, FieldType::String, 20},
    {u"TglFPajak"_s, FieldType::DateTime},
    {u"BayarTunai"_s, FieldType::Currency},
    {u"UID"_s, FieldType::String, 36},
    {u"SyncID"_s, FieldType::Integer},
    {u"IsTransPPN"_s, FieldType::String, 15},
    {u"UIDMutasi"_s, FieldType::String, 36},
    {u"SubTotal"_s, FieldType::Currency},
});

// The key is IDBeli, not the document and item number, so ItemBeli is an ordinary column that a
// save can change on an existing row. Columns an edit may change are named again in
// lineUpdateList().
VELMORA_COLUMN_TABLE(BeliD, u"tr_beli_d"_s, {
    {u"IDBeli"_s, FieldType::Integer, 0, Column::Key},
    {u"TransBeli"_s, FieldType::String, 2},
    {u"NoBeli"_s, FieldType::String, 11},
    {u"ItemBeli"_s, FieldType::Integer},
    {u"NoPO"_s, FieldType::String, 11},
    {u"ItemPO"_s, FieldType::Integer},
    {u"KodeBrg"_s, FieldType::String, 20},
    {u"KodeGd"_s, FieldType::String, 5},
    {u"NamaBrg"_s, FieldType::String, 100},
    {u"Jml"_s, FieldType::Float},
    {u"Satuan"_s, FieldType::String, 10},
    {u"Konv"_s, FieldType::Float},
    {u"Harga"_s, FieldType::Currency},
    {u"Disc"_s, FieldType::Float},
    {u"total"_s, FieldType::Currency},
    {u"Diretur"_s, FieldType::Float},
    {u"JmlTitip"_s, FieldType::Float},
    {u"hargajual"_s, FieldType::Currency},
    {u"UpdBeliX"_s, FieldType::Integer},
    {u"UIDMutasi"_s, FieldType::String, 36},
    {u"ItemMutasi"_s, FieldType::Integer},
});

// Harga is per base unit, so Konv brings the quantity down to base units first. The product stays
// in long double and is rounded once, at the end, to 4 decimals. Jml 2, Konv 12, Harga 1000 and
// Disc 10 give 24000 * 0.9 = 21600.
db::Currency lineTotal(double Jml, double Konv, db::Currency Harga, double Disc)
{
    const long double v = static_cast<long double>(Jml) * Konv * Harga.toLongDouble() * (1.0L - Disc / 100.0L);
    return db::Currency::fromLongDouble(v).rounded(4);
}

// The discount and the addition are applied before VAT. Subtotal 1000, DiscRp 100, Tambahan 50 and
// PPN 11 give a base of 950, PPNRps 104.5 and Nilai 1054.5. Nilai is worked out from the base, not
// by adding the rounded PPNRps. recompute() does the same sum in SQL, so a change here belongs
// there too.
HeaderTotals headerTotals(db::Currency Subtotal, db::Currency DiscRp, db::Currency Tambahan, double PPN)
{
    const db::Currency base = Subtotal - DiscRp + Tambahan;
    HeaderTotals t;
    t.PPNRps = db::Currency::fromLongDouble(base.toLongDouble() * PPN / 100.0L).rounded(4);
    t.Nilai = db::Currency::fromLongDouble(base.toLongDouble() * (1.0L + PPN / 100.0L)).rounded(4);
    return t;
}

// Returns the units an item can be bought in, base unit first with factor 1, each with its average
// price per that unit; an unknown item gives an empty list. With HargaAvg 500 and Konv1 12, the
// unit Satuan1 is priced 6000. The third unit starts from HargaAvg3 instead of HargaAvg.
std::vector<Unit> itemUnits(db::Connection &connection, const QString &KodeBrg)
{
    std::vector<Unit> units;
    db::Query q(connection, u"SELECT Satuan, Satuan1, Konv1, Satuan2, Konv2, Satuan3, Konv3, HargaAvg, HargaAvg3 "
                            "FROM tm_barang WHERE KodeBrg = :k"_s);
    q.bind(u"k"_s, KodeBrg);
    q.open();
    if (q.isEmpty())
        return units;
    const db::Currency avg = q.field(u"HargaAvg"_s).asCurrency();
    // An item need not fill all its unit slots; a blank name marks a free one, which is skipped
    // whatever its factor says.
    auto add = [&](const QString &name, double factor, db::Currency price) {
        if (!name.trimmed().isEmpty())
            units.push_back({name, factor, price});
    };
    add(q.field(u"Satuan"_s).asString(), 1, avg);
    add(q.field(u"Satuan1"_s).asString(), q.field(u"Konv1"_s).asFloat(), avg * q.field(u"Konv1"_s).asFloat());
    add(q.field(u"Satuan2"_s).asString(), q.field(u"Konv2"_s).asFloat(), avg * q.field(u"Konv2"_s).asFloat());
    add(q.field(u"Satuan3"_s).asString(), q.field(u"Konv3"_s).asFloat(),
        q.field(u"HargaAvg3"_s).asCurrency() * q.field(u"Konv3"_s).asFloat());
    return units;
}

// Maps each returned item number of the purchase to its lowest return number. Lines without a
// return have no entry, so the keys alone tell which item numbers must stay as they are.
std::map<int, QString> returnedLines(db::Connection &connection, const QString &NoBeli)
{
    std::map<int, QString> lines;
    db::Query q(connection, u"SELECT ItemBeli, MIN(NoRetB) NoRetB FROM tr_retbeli_d WHERE NoBeli = :n "
                            "GROUP BY ItemBeli"_s);
    q.bind(u"n"_s, NoBeli);
    q.open();
    for (q.first(); !q.eof(); q.next())
        lines[int(q.field(u"ItemBeli"_s).asInteger())] = q.field(u"NoRetB"_s).asString();
    return lines;
}

// Works in two passes so that a kept number is reserved before any free one is given out. Stored
// {1, 2, 3, 0} with 2 kept: the first pass fixes only the 2, the second gives 1, skips 2, then
// gives 3 and 4. With stored {3, 0, 5} and 3 kept the result is {3, 1, 2}, so numbers need not
// rise with the position.
std::vector<int> renumberLines(const std::vector<int> &stored, const QSet<int> &kept)
{
    std::vector<int> numbers(stored.size());
    QSet<int> taken;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] > 0 && kept.contains(stored[i])) {
            numbers[i] = stored[i];
            taken.insert(stored[i]);
        }
    }
    int next = 1;
    // Kept numbers are above 0, so a 0 left by the first pass marks a line still without a number.
    for (size_t i = 0; i < stored.size(); ++i) {
        if (numbers[i] != 0)
            continue;
        while (taken.contains(next))
            ++next;
        numbers[i] = next++;
    }
    return numbers;
}

namespace {

// An order's header as a purchase takes it over.
const db::Mapping<Order> &orderHeader()
{
    static const db::Mapping<Order> m({
        {u"NoPO"_s, &Order::NoPO},
        {u"PPN"_s, &Order::PPN},
        {u"Keterangan"_s, &Order::Keterangan},
    });
    return m;
}

} // namespace

const db::Mapping<OrderLine> &orderLineItem()
{
    static const db::Mapping<OrderLine> m({
        {u"ItemPO"_s, &OrderLine::ItemPO},
        {u"KodeBrg"_s, &OrderLine::KodeBrg},
    });
    return m;
}

// Kept apart from orderLineItem() so that these figures can be filled into lines that already
// exist, row by row.
const db::Mapping<OrderLine> &orderLineFigures()
{
    static const db::Mapping<OrderLine> m({
        {u"Jml"_s, &OrderLine::Jml},
        {u"Satuan"_s, &OrderLine::Satuan},
        {u"Harga"_s, &OrderLine::Harga},
        {u"Konv"_s, &OrderLine::Konv},
        {u"Disc"_s, &OrderLine::Disc},
    });
    return m;
}

// An unknown order gives nullopt, while an order without lines gives an Order with an empty list.
// The query shapes the figures before they are mapped: a SisaPO of -3 arrives as Jml 0, and a line
// whose TipeDisc is Rupiah arrives with Disc 0.
std::optional<Order> loadOrder(db::Connection &connection, const QString &NoPO)
{
    db::Query m(connection, u"SELECT NoPO, PPN, Keterangan FROM tr_pobeli_m WHERE NoPO = :n"_s);
    m.bind(u"n"_s, NoPO);
    m.open();
    if (m.isEmpty())
        return std::nullopt;
    Order order = orderHeader().read(m);
    // What is left to receive (none below 0), the factor 1 when none is
    // stored, and a discount only when it is a percent.
    db::Query d(connection, u"SELECT ItemPO, KodeBrg, GREATEST(IFNULL(SisaPO,0),0) Jml, Satuan, Harga, "
                            "IFNULL(Konv,1) Konv, IF(BINARY TipeDisc = 'Persen', IFNULL(DiscPersen,0), 0) Disc "
                            "FROM tr_pobeli_d WHERE NoPO = :n"_s);
    d.bind(u"n"_s, NoPO);
    d.open();
    order.lines = orderLineItem().readAll(d);
    // Row r of the result belongs to lines[r], because readAll filled the list from this same
    // query. Sorting or filtering the lines before this loop would give them another line's
    // figures.
    for (int r = 0; r < int(order.lines.size()); ++r)
        orderLineFigures().readRow(d, r, order.lines[size_t(r)]);
    return order;
}

// The first reason that applies wins: a purchase of another warehouse is reported as such even
// when it is also paid, and payments block it even when an approval exists. Only the exact text
// Approved opens the gate; an empty, pending or denied status leads to AskApproval.
EditGate editGate(const QString &firstLineKodeGd, const QString &KodeGD, int payments, const QString &approvalStatus)
{
    if (firstLineKodeGd != KodeGD)
        return EditGate::OtherWarehouse;
    if (payments > 0)
        return EditGate::HasPayments;
    if (approvalStatus == u"Approved")
        return EditGate::Approved;
    return EditGate::AskApproval;
}

// Gives the status of the newest request raised today, by the database's clock, or an empty string
// when there is none. An approval therefore lapses at midnight. The half-open range covers the
// whole day although TglNaik carries a time.
QString todaysApproval(db::Connection &connection, const QString &NoBeli, QString *uid)
{
    // Cleared before any early return, so the caller does not go on with the UID of a purchase
    // asked about earlier.
    if (uid)
        uid->clear();
    if (NoBeli.trimmed().isEmpty())
        return {};
    db::Query q(connection, u"SELECT UID, ApprovalStatus FROM tr_approval WHERE NoTransaksi = :n AND JenisTrans = 'BE' "
                            "AND TglNaik >= CURDATE() AND TglNaik < CURDATE() + INTERVAL 1 DAY "
                            "ORDER BY TglNaik DESC LIMIT 1"_s);
    q.bind(u"n"_s, NoBeli);
    q.open();
    if (q.isEmpty())
        return {};
    if (uid)
        *uid = q.field(u"UID"_s).asString();
    return q.field(u"ApprovalStatus"_s).asString();
}

// Returns false when a request is already pending today, which keeps repeated asking from piling
// up rows. A denied or approved one does not count, so a fresh request can follow it on the same
// day.
bool raiseEditRequest(db::Connection &connection, const QString &NoBeli, const QString &UserId)
{
    db::Query q(connection, u"SELECT COUNT(*) n FROM tr_approval WHERE NoTransaksi = :n AND JenisTrans = 'BE' "
                            "AND ApprovalStatus = 'Pending' AND TglNaik >= CURDATE() "
                            "AND TglNaik < CURDATE() + INTERVAL 1 DAY"_s);
    q.bind(u"n"_s, NoBeli);
    q.open();
    if (q.field(u"n"_s).asInteger() > 0)
        return false;
    // The status, the time raised and the value are the table's defaults.
    const db::Table &approvals = app::approvalTable();
    // Only the four named columns enter the INSERT, which is what lets the table's defaults fill
    // the rest. The UID is passed as an SQL expression, so the database generates it.
    connection.exec(approvals.insertColumnsSql(
        connection,
        db::Table::withValues([](const db::Column &) { return QVariant(); },
                              {{u"NoTransaksi"_s, NoBeli}, {u"UserIDKasir"_s, UserId}, {u"JenisTrans"_s, u"BE"_s}}),
        {u"UID"_s, u"NoTransaksi"_s, u"UserIDKasir"_s, u"JenisTrans"_s}, db::Table::OnDuplicate::Ignore,
        {{u"UID"_s, u"UUID()"_s}}));
    return true;
}

// Counts allocation rows, not payment documents: one payment split over two rows of this purchase
// counts as 2. editGate only asks whether the count is above 0.
int paymentCount(db::Connection &connection, const QString &NoBeli)
{
    db::Query q(connection, u"SELECT COUNT(*) n FROM tr_scrbayarbeli WHERE NoBeli = :n"_s);
    q.bind(u"n"_s, NoBeli);
    q.open();
    return int(q.field(u"n"_s).asInteger());
}

// The code fills two of BuatNo's arguments, hence the repeated %1. The alias NoBeli is the name
// savePurchase reads the result by, so the two must change together.
QString buatNoSql(const db::Connection &connection, const QString &code, const QDate &TglBeli)
{
    return u"SELECT BuatNo('Tr_Beli', %1, %2, %1, '07000001') AS NoBeli"_s.arg(
        connection.quote(code), app::DocumentScript::date(TglBeli));
}

// Collects the distinct orders behind the lines in order of first appearance; lines bought without
// an order are skipped. NoPO values "PO1", "", "PO2", " PO1" give PO1 and PO2.
QStringList orderNumbers(const std::vector<Row> &lines)
{
    QStringList numbers;
    for (const Row &l : lines) {
        const QString no = l.value(u"NoPO"_s).toString().trimmed();
        if (!no.isEmpty() && !numbers.contains(no))
            numbers << no;
    }
    return numbers;
}

namespace {

// Names are compared without regard to case, so a row may spell a column differently from the
// table description, as with total. A column the row lacks yields an invalid QVariant. The
// returned function refers to the row, which must outlive it.
db::Table::ValueOf valuesOf(const Row &row)
{
    return [&row](const Column &c) {
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            if (it.key().compare(c.name, Qt::CaseInsensitive) == 0)
                return it.value();
        }
        return QVariant();
    };
}

QString text(const Row &row, const QString &column)
{
    return db::values::toString(row.value(column));
}

// The columns an edit overwrites. The key is left out because it identifies the row; UID, SyncID,
// TglBatal and IsTransPPN are left out too, so an edit does not touch their stored values.
const QStringList &headerUpdateList()
{
    static const QStringList list = u"TglBeli,KodeSupp,NamaSupp,Keterangan,NoSJ,TglJT,DiscRp,Tambahan,KetTambahan,PPN,"
                                    "Nilai,Sisa,NPWP,NoTitip,NilaiTitip,Valas,ExRate,PPNRps,TipePPN,NoFPajak,TglFPajak,"
                                    "BayarTunai,SubTotal,UIDMutasi"_s.split(u',');
    return list;
}

// ItemBeli is in the list because a save may renumber a line that is already stored. UpdBeliX,
// UIDMutasi and ItemMutasi are not, and keep what the row holds.
const QStringList &lineUpdateList()
{
    static const QStringList list = u"TransBeli,NoBeli,ItemBeli,NoPO,ItemPO,KodeBrg,KodeGd,NamaBrg,Harga,Disc,Jml,"
                                    "JmlTitip,Satuan,Konv,Diretur,total,hargajual"_s.split(u',');
    return list;
}

// `which` is Before or After and completes the procedure names, as in StockBefore and
// HutangBefore. Before has to run while the old rows still stand, After once the new rows and
// totals are written: the procedures are given only the kind and the number, not the figures.
void kindCalls(app::DocumentScript &s, const QString &which, const QString &number)
{
    s.call(u"Stock"_s + which, {s.text(u"Pembelian"_s), s.text(number)});
    s.call(u"Hutang"_s + which, {s.text(u"Pembelian"_s), s.text(number)});
}

// The header's value, VAT and open amount from the rows just written.
void recompute(app::DocumentScript &s, const QString &code, const QString &number)
{
    const QString where = u" WHERE TransBeli = %1 AND NoBeli = %2;"_s.arg(s.text(code), s.text(number));
    // Nilai holds the value before VAT only until the next statement, which relies on finding it
    // so. A purchase with no lines sums to NULL, which IFNULL turns into 0.
    s.add(u"UPDATE tr_beli_m a SET Nilai = IFNULL((SELECT SUM(IFNULL(d.Harga,0) * IFNULL(d.Konv,1) * IFNULL(d.Jml,0) "
          "* (1 - IFNULL(d.Disc,0)/100)) FROM tr_beli_d d WHERE d.NoBeli = a.NoBeli),0) - IFNULL(a.DiscRp,0) "
          "+ IFNULL(a.Tambahan,0)"_s + where);
    // MySQL evaluates these assignments from left to right, so PPNRps must come first, while Nilai
    // is still without VAT. Nilai 950 at PPN 11 gives PPNRps 104.5, then Nilai 1054.5; swapped,
    // the VAT would be taken from 1054.5 and come to 115.995.
    s.add(u"UPDATE tr_beli_m SET PPNRps = IFNULL(PPN,0)/100 * Nilai, Nilai = Nilai * (1 + IFNULL(PPN,0)/100)"_s + where);
    // Comes last because it needs Nilai with VAT. A Nilai of 1054.5 with 500 paid and 54.5
    // returned leaves Sisa 500; without payments or returns Sisa equals Nilai.
    s.add(u"UPDATE tr_beli_m a SET Sisa = a.Nilai - IFNULL((SELECT SUM(p.nilai) FROM tr_scrbayarbeli p "
          "WHERE p.NoBeli = a.NoBeli),0) - IFNULL((SELECT SUM(r.Nilai) FROM tr_retbeli_m r WHERE r.NoBeli = a.NoBeli),0)"_s
          + where);
}

void raiseOrders(app::DocumentScript &s, const QStringList &orders)
{
    // An empty list would produce IN (), which is a syntax error and would fail the whole script.
    if (orders.isEmpty())
        return;
    QStringList literals;
    for (const QString &o : orders)
        literals << s.text(o);
    const QString in = literals.join(u", "_s);
    s.add(u"UPDATE tr_pobeli_d SET UpdatePO = IFNULL(UpdatePO,0) + 1 WHERE NoPO IN (%1);"_s.arg(in));
    s.add(u"UPDATE tr_pobeli_m SET UpdatePO = IFNULL(UpdatePO,0) + 1 WHERE NoPO IN (%1);"_s.arg(in));
}

// The supplier and items the purchase shares with other documents, with the
// stored purchase's.
app::SharedRows sharedRows(const Row &header, const std::vector<Row> &lines)
{
    app::SharedRows rows;
    rows.partnerTable = u"tm_supplier"_s;
    rows.partnerKey = u"KodeSupp"_s;
    rows.partners = {text(header, u"KodeSupp"_s)};
    for (const Row &l : lines)
        rows.items << text(l, u"KodeBrg"_s);
    // An edit may have changed the supplier or an item, and the rows passed in name only the new
    // ones. The purchase number leads to the old ones.
    rows.stored = {u"tr_beli_m"_s, u"tr_beli_d"_s, u"NoBeli"_s, text(header, u"NoBeli"_s)};
    return rows;
}

// A line a purchase return points to is neither deleted nor renumbered.
void refuseReturned(app::DocumentScript &s, const QString &number, const QString &itemCondition, const QString &what)
{
    // The fragment is used twice, once to name the lowest return number and once as the condition
    // for the error. CONCAT yields NULL when one part is NULL, hence the IFNULL around the number
    // for a purchase without returns. An empty `itemCondition` tests the whole purchase.
    const QString returned = u"FROM tr_retbeli_d WHERE NoBeli = %1%2"_s.arg(s.text(number), itemCondition);
    s.add(u"CALL ShowError(CONCAT(%1, IFNULL((SELECT MIN(NoRetB) %2), ''), ', Tidak Dapat Dihapus ..!'), "
          "EXISTS(SELECT 1 %2));"_s.arg(s.text(what + u" Sudah Diretur Pada Retur Pembelian No "_s), returned));
}

} // namespace

// Expects rows that are already finished: number, code and item numbers set, as savePurchase does.
// One script serves new and edited purchases; editMode adds only the check of the stored date's
// period and changes the audit text.
void buildSave(app::DocumentScript &s, const Row &header, const std::vector<Row> &lines, const ScriptOptions &o)
{
    const db::Connection &c = s.connection();
    const QString code = text(header, u"TransBeli"_s);
    const QString number = text(header, u"NoBeli"_s);
    s.startTransaction();
    s.lockShared(sharedRows(header, lines));
    s.cekTglPosting(o.pickerDate);
    // An edited purchase may not leave a closed period either.
    if (o.editMode)
        s.cekTglPostingStored(u"tr_beli_m"_s, number);
    // Must stay ahead of the upserts, which overwrite the old quantities and prices whose effect
    // is to be taken back.
    kindCalls(s, u"Before"_s, number);
    s.add(BeliM().upsertSql(c, valuesOf(header), headerUpdateList()) + u';');
    // Lines are inserted or updated, not removed: a stored line missing from `lines` stays and is
    // still summed by recompute(). Taking a line out is the work of buildLineDelete.
    for (const Row &l : lines)
        s.add(BeliD().upsertSql(c, valuesOf(l), lineUpdateList()) + u';');
    recompute(s, code, number);
    kindCalls(s, u"After"_s, number);
    s.journal(u"Pembelian"_s, number);
    const QString uid = text(header, u"UID"_s).trimmed();
    // A purchase with a UID came from a transfer kept in the shared database; its status is set
    // only when koneksiinternet is on.
    if (!uid.isEmpty() && app::isOn(o.koneksiinternet))
        s.add(u"UPDATE `%1`.tr_mutasi_m SET Status = 'Sudah Terima' WHERE UID = %2;"_s.arg(o.sharedDatabase, s.text(uid)));
    raiseOrders(s, orderNumbers(lines));
    // Uses up today's approval with the save. The next edit finds Denied, and editGate asks for
    // approval again. Requests still pending for this purchase are closed as well.
    s.add(u"UPDATE tr_approval SET ApprovalStatus = 'Denied' WHERE NoTransaksi = %1 AND JenisTrans = 'BE' "
          "AND TglNaik >= CURDATE() AND TglNaik < CURDATE() + INTERVAL 1 DAY;"_s.arg(s.text(number)));
    s.audit((o.editMode ? u": Transaksi Edit Pembelian, NoNota: "_s : u": Transaksi Buat Pembelian, NoNota: "_s)
            + text(header, u"NoSJ"_s) + u", NoBeli: "_s + number + u", Nilai: "_s + o.NilaiText + u", Supp: "_s
            + text(header, u"KodeSupp"_s));
}

// Removes one stored line and brings the totals, stock, payable and journal in step with the rest.
// The lines that stay are not renumbered here: deleting item 2 of 1, 2, 3 leaves 1 and 3 until a
// later save.
void buildLineDelete(app::DocumentScript &s, const Row &header, const Row &line, const std::vector<Row> &remaining,
                     const ScriptOptions &o)
{
    const QString code = text(header, u"TransBeli"_s);
    const QString number = text(header, u"NoBeli"_s);
    // The number the line has in the database, which can differ from the ItemBeli shown after
    // lines were moved or added.
    const QString item = text(line, u"OldItemBeli"_s);
    s.startTransaction();
    s.lockShared(sharedRows(header, {line}));
    s.cekTglPosting(o.pickerDate);
    s.cekTglPostingStored(u"tr_beli_m"_s, number);
    refuseReturned(s, number, u" AND ItemBeli = "_s + s.text(item), u"Item No "_s + item + u" Pembelian "_s + number);
    // The document's stock and payable effect is taken back and applied again
    // from the lines that remain, so stock, cost and ledger follow the delete.
    kindCalls(s, u"Before"_s, number);
    s.add(u"DELETE FROM tr_beli_d WHERE NoBeli = %1 AND ItemBeli = %2;"_s.arg(s.text(number), s.text(item)));
    recompute(s, code, number);
    kindCalls(s, u"After"_s, number);
    s.journal(u"Pembelian"_s, number);
    // The deleted line's order must be raised too, and it is missing from the remaining lines when
    // this was its only line. With PO1 remaining and PO2 on the deleted line, both are raised.
    QStringList orders = orderNumbers(remaining);
    const QString own = text(line, u"NoPO"_s).trimmed();
    if (!own.isEmpty() && !orders.contains(own))
        orders << own;
    raiseOrders(s, orders);
    s.audit(u": Hapus Pembelian Supp: "_s + text(header, u"KodeSupp"_s) + u" : "_s + text(header, u"NamaSupp"_s)
            + u" No "_s + number + u" Item no: "_s + item);
}

// Unlike a line delete, this has no recompute and no After calls, since no rows are left to apply
// again. The return check covers the whole purchase: a return on one line refuses the delete.
void buildDelete(app::DocumentScript &s, const Row &header, const std::vector<Row> &lines, const ScriptOptions &o)
{
    const QString code = text(header, u"TransBeli"_s);
    const QString number = text(header, u"NoBeli"_s);
    const QDate date = db::values::toDate(header.value(u"TglBeli"_s));
    s.startTransaction();
    s.lockShared(sharedRows(header, lines));
    s.cekTglPosting(o.pickerDate);
    s.cekTglPostingStored(u"tr_beli_m"_s, number);
    refuseReturned(s, number, QString(), u"Pembelian "_s + number);
    kindCalls(s, u"Before"_s, number);
    s.add(u"DELETE FROM tr_beli_d WHERE NoBeli = %1;"_s.arg(s.text(number)));
    s.add(u"DELETE FROM tr_beli_m WHERE TransBeli = %1 AND NoBeli = %2;"_s.arg(s.text(code), s.text(number)));
    // The date is taken from the header passed in, because the stored header row is already
    // deleted at this point.
    s.call(u"DeleteJurnal_Pembelian"_s, {s.text(number), app::DocumentScript::date(date)});
    raiseOrders(s, orderNumbers(lines));
    const QString uid = text(header, u"UID"_s).trimmed();
    // The reverse of the step in buildSave: the transfer counts as not received again, so it can
    // be taken in once more.
    if (!uid.isEmpty())
        s.add(u"UPDATE `%1`.tr_mutasi_m SET Status = 'Belum Terima' WHERE UID = %2;"_s.arg(o.sharedDatabase, s.text(uid)));
    s.audit(u": Hapus Pembelian Supp: "_s + text(header, u"KodeSupp"_s) + u" : "_s + text(header, u"NamaSupp"_s)
            + u"NoNota: "_s + text(header, u"NoSJ"_s) + u", NoBeli : BT-"_s + number + u" (Hapus 1 Transaksi) "_s);
}

// The first failing check decides the message and the entry to focus. Saved here means only that
// the checks passed; nothing is written. The shown number matters only in edit mode, since a new
// purchase may not have one yet.
app::DocumentSaveResult checkPurchaseHeader(const Row &header, bool editMode, const QString &shownNumber)
{
    using Focus = app::DocumentSaveResult::Focus;
    app::DocumentSaveResult result;
    const auto empty = [&](const QString &field) { return header.value(field).toString().trimmed().isEmpty(); };
    if (editMode && shownNumber.trimmed().isEmpty()) {
        result.message = QStringLiteral("Nomor pembelian salah!");
        result.focus = Focus::Number;
    } else if (empty(QStringLiteral("NoSJ"))) {
        result.message = QStringLiteral("Surat jalan wajib diisi ..!");
        result.focus = Focus::Field;
        result.field = QStringLiteral("NoSJ");
    } else if (empty(QStringLiteral("KodeSupp"))) {
        result.message = QStringLiteral("Supplier wajib diisi ..!");
        result.focus = Focus::Field;
        result.field = QStringLiteral("KodeSupp");
    } else {
        result.outcome = app::DocumentSaveResult::Saved;
    }
    return result;
}

// Takes header and lines by value because it completes them; the caller sees the finished rows
// only through `shown`. All checks come before a number is drawn, so a refused save does not use
// one up.
app::DocumentSaveResult savePurchase(db::Connection &connection, Row header, std::vector<Row> lines,
                                     const QString &transBeli, ScriptOptions options, const ShownPurchase &shown,
                                     app::DrawnNumber *given)
{
    app::DocumentSaveResult result;
    result.focus = app::DocumentSaveResult::Focus::Grid;
    if (lines.empty()) {
        result.message = QStringLiteral("Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!");
        return result;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].value(QStringLiteral("KodeGd")).toString().trimmed().isEmpty()) {
            result.message = QStringLiteral("Kode Gudang Barang %1 Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!")
                                 .arg(lines[i].value(QStringLiteral("KodeBrg")).toString().trimmed());
            // A zero-based index into `lines`, while the message names the item code.
            result.line = int(i);
            return result;
        }
    }
    result.focus = app::DocumentSaveResult::Focus::None;
    if (transBeli.isEmpty()) {
        result.message = QStringLiteral(
            "Kode Transaksi Pembelian (Setup \"Trans Beli\") Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!");
        return result;
    }
    QString number = header.value(QStringLiteral("NoBeli")).toString().trimmed();
    // Taken before a number is filled in, as the header has one in every case afterwards.
    result.isNew = number.isEmpty();
    app::DrawnNumber local;
    app::DrawnNumber &drawn = given ? *given : local;
    // When an earlier attempt ended without a known outcome, its number is still in `given`. If
    // that number is found stored, the purchase is reported as saved instead of being written a
    // second time.
    if (!options.editMode) {
        if (auto before = app::savedBefore(
                drawn,
                app::storedIn(connection, QStringLiteral("tr_beli_m"), QStringLiteral("NoBeli"),
                              QStringLiteral("TransBeli = :Kode"), {{QStringLiteral("Kode"), transBeli}}),
                [&](const QString &n) { return QStringLiteral("Pembelian no ") + transBeli + u'-' + n; }))
            return *before;
        // A number already on the header is used rather than a new one drawn, unless an earlier
        // attempt left its own, which takes precedence.
        if (!number.isEmpty() && drawn.isEmpty())
            drawn.keep(number);
    }
    const auto draw = [&] {
        db::Query q(connection, buatNoSql(connection, transBeli, header.value(QStringLiteral("TglBeli")).toDate()));
        q.open();
        return q.field(QStringLiteral("NoBeli")).asString();
    };
    if (!options.editMode)
        number = drawn.take(draw);
    else if (number.isEmpty())
        number = draw();
    header[QStringLiteral("NoBeli")] = number;
    header[QStringLiteral("TransBeli")] = transBeli;
    header[QStringLiteral("Valas")] = QStringLiteral("IDR");
    header[QStringLiteral("ExRate")] = QVariant::fromValue(db::Currency::fromInteger(1));

    // Lines 1..n in order; a line a return points to keeps its number.
    std::vector<int> stored;
    for (const Row &line : lines)
        stored.push_back(int(db::values::toInteger(line.value(QStringLiteral("OldItemBeli")))));
    QSet<int> kept;
    // Only a stored purchase can have returns, so a new one skips the query and its lines are
    // numbered 1..n without gaps.
    if (options.editMode)
        for (const auto &[item, ret] : returnedLines(connection, number))
            kept.insert(item);
    const std::vector<int> numbers = renumberLines(stored, kept);
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i][QStringLiteral("ItemBeli")] = numbers[i];
        lines[i][QStringLiteral("NoBeli")] = number;
        lines[i][QStringLiteral("TransBeli")] = transBeli;
    }
    // Called once numbers and codes are final but before the script runs, so what it shows is not
    // stored yet and the run can still fail.
    if (shown)
        shown(header, lines, options);

    app::DocumentScript script(connection, QStringLiteral("simpan_pembelian.sql"), app::ScriptEnvironment::current());
    buildSave(script, header, lines, options);
    script.run();
    // Must come after run(): an exception from it skips this line and leaves the number in
    // `given`, so that a repeated save can look for it or use it again.
    drawn.forget();
    result.outcome = app::DocumentSaveResult::Saved;
    result.number = number;
    return result;
}

} // namespace purchasing
