/*
 * Stores and deletes purchase orders by building SQL scripts and running them. savePurchaseOrder
 * checks the order, settles its number, lets prepareForSave number the lines and compute the
 * totals, and then replaces the stored order completely. The two delete functions ask for
 * confirmation before they touch anything. Saving and deleting a line both end by recomputing the
 * header totals in SQL from the stored lines, so the same formulas exist in C++ and in SQL and
 * must be changed together.
 */
#include "purchasing/PurchaseOrderScript.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/ui/DatasetModel.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

using db::FieldType;
using Flag = db::Column::Flag;

// A text column written as NULL when its member holds nothing but blanks.
template <class T>
db::MappedColumn<T> blankAsNull(db::MappedColumn<T> c)
{
    // The original getter is moved into the new one before c.get is overwritten, so the wrapper
    // calls the old getter and not itself. Only a value that is all blanks becomes NULL; " A1 " is
    // written with its blanks.
    c.get = [get = std::move(c.get)](const T &row) {
        const QVariant v = get(row);
        return v.toString().trimmed().isEmpty() ? QVariant() : v;
    };
    return c;
}

// The order's value, VAT and subtotal from its stored lines, as the form
// computes them.
QStringList recomputeTotals(const app::DocumentScript &script, const QString &noPO)
{
    const QString no = script.text(noPO);
    // The order matters, because the second statement reads the SubTotal the first has just
    // stored. One line with Konv 12, Jml 2, Harga 1000 and DiscRp 100 gives 24*900 = 21600; with
    // PPN 11, PPNRps is 2376 and Nilai 23976. With no lines left, IFNULL around the sum makes the
    // totals 0 rather than NULL.
    return {
        u"UPDATE tr_pobeli_m SET SubTotal=(SELECT IFNULL(SUM(IFNULL(Konv,1)*IFNULL(Jml,0)*(IFNULL(Harga,0)-IFNULL(DiscRp,0))),0)"
        " FROM tr_pobeli_d WHERE NoPO=%1) WHERE NoPO=%1;"_s.arg(no),
        u"UPDATE tr_pobeli_m SET PPNRps=IFNULL(PPN,0)/100*SubTotal,"
        " Nilai=SubTotal*(1+IFNULL(PPN,0)/100) WHERE NoPO=%1;"_s.arg(no),
    };
}

} // namespace

// recomputeTotals and buildSaveScript write several of these column names out in their own SQL, so
// a renamed column has to change there too.
VELMORA_RECORD_TABLE(PurchaseOrderHeaderTable, PurchaseOrder, u"tr_pobeli_m"_s, {
    {u"NoPO"_s, &Row::NoPO, 11, Flag::Key},
    db::MappedColumn<Row>(u"TglPO"_s, &Row::TglPO).nullWhenEmpty(),
    blankAsNull<Row>({u"KodeSupp"_s, &Row::KodeSupp, 10}),
    {u"PPN"_s, &Row::PPN},
    {u"PPNRps"_s, &Row::PPNRps},
    {u"SubTotal"_s, &Row::SubTotal},
    {u"Nilai"_s, &Row::Nilai},
    blankAsNull<Row>({u"Keterangan"_s, &Row::Keterangan, 255}),
    blankAsNull<Row>({u"CabangPO"_s, &Row::CabangPO, 50}),
    blankAsNull<Row>({u"NomorPO"_s, &Row::NomorPO, 50}),
    db::MappedColumn<Row>(u"TglRealisasi"_s, &Row::TglRealisasi).nullWhenEmpty(),
    // Kept across the rewrite by the script itself.
    {u"UpdatePO"_s, FieldType::Integer, 0, Flag::ReadOnly},
    // Kept by the database.
    {u"TotalPODipesan"_s, FieldType::Currency, 0, Flag::ReadOnly},
    {u"TotalPODiterima"_s, FieldType::Currency, 0, Flag::ReadOnly},
    {u"SisaPO"_s, FieldType::Currency, 0, Flag::ReadOnly},
    {u"POSelesai"_s, FieldType::String, 5, Flag::ReadOnly},
});

// PurchaseOrderLine does not supply the order number, so NoPO has no member here and the caller of
// valuesOf has to pass it.
VELMORA_RECORD_TABLE(PurchaseOrderLineTable, PurchaseOrderLine, u"tr_pobeli_d"_s, {
    // The order's number, given beside the line.
    {u"NoPO"_s, FieldType::String, 11, Flag::Key},
    {u"ItemPO"_s, &Row::ItemPO, 0, Flag::Key},
    blankAsNull<Row>({u"KodeBrg"_s, &Row::KodeBrg, 20}),
    blankAsNull<Row>({u"NamaBrg"_s, &Row::NamaBrg, 200}),
    {u"Jml"_s, &Row::Jml},
    blankAsNull<Row>({u"Satuan"_s, &Row::Satuan, 20}),
    {u"Konv"_s, &Row::Konv},
    {u"Harga"_s, &Row::Harga},
    {u"Disc"_s, &Row::Disc},
    blankAsNull<Row>({u"TipeDisc"_s, &Row::TipeDisc, 6}),
    {u"DiscPersen"_s, &Row::DiscPersen},
    {u"DiscRp"_s, &Row::DiscRp},
    {u"Total"_s, &Row::Total},
    {u"Diterima"_s, &Row::Diterima},
    // Kept by the database.
    {u"SisaPO"_s, FieldType::Float, 0, Flag::ReadOnly},
    {u"UpdatePO"_s, FieldType::Integer, 0, Flag::ReadOnly},
});

// Turns the entered discount into DiscRp, the amount taken off one unit's price, which is all that
// value looks at. Harga 15000 with a Disc of 10 percent gives 1500; for another TipeDisc, Disc is
// already the amount. Saving does not call this, so it must have run after the last change to
// price or discount.
void PurchaseOrderLine::applyDiscount()
{
    if (TipeDisc == kPersen) {
        DiscPersen = Disc;
        DiscRp = (Harga * (Disc / 100.0)).rounded(4);
    } else {
        DiscRp = db::Currency::fromDouble(Disc);
    }
}

db::Currency PurchaseOrderLine::value() const
{
    // Harga and DiscRp are per base unit, and Konv*Jml is the quantity in base units. Harga 15000,
    // DiscRp 1500, Konv 12 and Jml 2 give 13500*24 = 324000.
    return ((Harga - DiscRp) * (Konv * Jml)).rounded(4);
}

void PurchaseOrder::computeTotals()
{
    // Adds up the Total fields as they stand, so each line's Total has to be current beforehand.
    // VAT is taken once on the sum: 324000 at 11 percent gives 35640 and a Nilai of 359640.
    SubTotal = {};
    for (const PurchaseOrderLine &l : lines)
        SubTotal += l.Total;
    PPNRps = (SubTotal * (PPN / 100.0)).rounded(4);
    Nilai = SubTotal + PPNRps;
}

const QStringList &cabangPOList()
{
    static const QStringList list{u"Q7V Larvoseta"_s, u"JQT Larvoseta"_s, u"WUJ"_s,        u"JQT Ventok"_s,
                                  u"QDZ Dawelu"_s,    u"QDZ Fostra"_s,    u"Q7V Orvado"_s, u"JQT Orvado"_s};
    return list;
}

QString drawPurchaseOrderNumber(db::Connection &connection)
{
    // The date comes from the database server, so a wrong clock on the workstation does not affect
    // the number.
    db::Query q(connection, u"SELECT NoBaru('PB', DATE(NOW()), 'Transaksi Purchase Order Pembelian') As NoBaru"_s);
    q.open();
    return q.field(u"NoBaru"_s).asString();
}

void prepareForSave(PurchaseOrder &order, const QString &number)
{
    order.NoPO = number;
    int item = 0;
    // Lines are numbered from 1 without gaps in their present order: lines left as 1, 2 and 5
    // become 1, 2 and 3. The totals are computed after the loop because they add up the Total
    // values set in it.
    for (PurchaseOrderLine &l : order.lines) {
        l.ItemPO = ++item;
        l.Total = l.value();
    }
    order.computeTotals();
}

void buildSaveScript(app::DocumentScript &script, const PurchaseOrder &order, bool newOrder)
{
    const db::Connection &c = script.connection();
    const QString no = script.text(order.NoPO);
    // Everything that follows belongs to one transaction, since the order is missing from the
    // tables between the deletes and the inserts. The counter is read into a session variable
    // before the header row goes, which needs all statements to run on the same connection. A
    // stored counter of 4 ends as 5; for a new order MAX finds nothing, IFNULL gives 0 and it ends
    // as 1.
    script.startTransaction();
    // The order's counter outlives the rewrite.
    script.add(u"SET @UpdatePO = (SELECT IFNULL(MAX(UpdatePO),0) FROM tr_pobeli_m WHERE NoPO=%1);"_s.arg(no));
    script.add(u"DELETE FROM tr_pobeli_d WHERE NoPO=%1;"_s.arg(no));
    script.add(u"DELETE FROM tr_pobeli_m WHERE NoPO=%1;"_s.arg(no));
    const auto &header = PurchaseOrderHeaderTable();
    const auto &lines = PurchaseOrderLineTable();
    script.add(header.insertSql(c, header.valuesOf(order)) + u';');
    for (const PurchaseOrderLine &l : order.lines)
        script.add(lines.insertSql(c, lines.valuesOf(l, {{u"NoPO"_s, order.NoPO}})) + u';');
    // Runs after the last line is inserted, as it sums the stored lines; its results replace the
    // totals inserted with the header.
    script.add(recomputeTotals(script, order.NoPO));
    script.add(u"UPDATE tr_pobeli_m SET UpdatePO=@UpdatePO+1 WHERE NoPO=%1;"_s.arg(no));
    const QString nilai = ui::formatValue(QVariant::fromValue(order.Nilai), FieldType::Currency, u"#,##0.00"_s);
    script.audit((newOrder ? u"Transaksi Buat PO Pembelian, NoPO: "_s : u"Transaksi Edit PO Pembelian, NoPO: "_s) + order.NoPO
                     + u", Nilai: "_s + nilai + u", Supp: "_s + order.KodeSupp,
                 false);
}

void buildLineDeleteScript(app::DocumentScript &script, const QString &noPO, int itemPO)
{
    const QString no = script.text(noPO);
    script.startTransaction();
    // The remaining lines keep their ItemPO, so a gap stays until the order is next saved. The
    // header also stays when its last line goes, with totals of 0.
    script.add(u"DELETE FROM tr_pobeli_d WHERE NoPO=%1 AND ItemPO=%2;"_s.arg(no).arg(itemPO));
    script.add(recomputeTotals(script, noPO));
    script.add(u"UPDATE tr_pobeli_m SET UpdatePO=IFNULL(UpdatePO,0)+1 WHERE NoPO=%1;"_s.arg(no));
}

void buildDeleteScript(app::DocumentScript &script, const QString &noPO)
{
    const QString no = script.text(noPO);
    script.startTransaction();
    script.add(u"DELETE FROM tr_pobeli_d WHERE NoPO=%1;"_s.arg(no));
    script.add(u"DELETE FROM tr_pobeli_m WHERE NoPO=%1;"_s.arg(no));
}

app::DocumentScript purchaseOrderScript(db::Connection &connection, app::ScriptEnvironment environment)
{
    // The environment is a copy, so the caller's setting is unaffected. The script's own debug
    // copy is switched off because runPurchaseOrderScript writes that file itself.
    environment.debugCopy = false;
    return app::DocumentScript(connection, u"simpan_po_pembelian.sql"_s, std::move(environment));
}

void runPurchaseOrderScript(app::DocumentScript &script, const app::ScriptEnvironment &environment,
                            const std::function<void(const QString &)> &openingFailed)
{
    script.run(app::DocumentScript::Opening::LoneCommit, openingFailed);
    // Reached only when run returns normally, so an exception there leaves no new copy. The
    // caller's environment decides here, not the altered one inside the script.
    if (!environment.debugCopy)
        return;
    // QSaveFile replaces the target only on commit, so a failed write keeps the earlier file. A
    // file that cannot be opened is passed over, because the order itself is already handled.
    QSaveFile file(script.debugFilePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write(script.scriptText().toUtf8());
        file.commit();
    }
}

app::DocumentSaveResult checkPurchaseOrderHeader(const PurchaseOrder &order)
{
    // Reports the first problem only, the date before the supplier. An outcome of Saved here just
    // means the header passed; nothing has been written yet.
    app::DocumentSaveResult result;
    result.focus = app::DocumentSaveResult::Focus::Field;
    if (!order.TglPO.isValid()) {
        result.message = QStringLiteral("Tanggal transaksi wajib diisi!");
        result.field = QStringLiteral("TglPO");
    } else if (order.KodeSupp.trimmed().isEmpty()) {
        result.message = QStringLiteral("Kode Supplier wajib diisi!");
        result.field = QStringLiteral("KodeSupp");
    } else {
        result.outcome = app::DocumentSaveResult::Saved;
        result.focus = app::DocumentSaveResult::Focus::None;
    }
    return result;
}

app::DocumentSaveResult savePurchaseOrder(db::Connection &connection, PurchaseOrder order, const QString &number,
                                          const app::ScriptEnvironment &environment,
                                          const std::function<void(const PurchaseOrder &)> &shown,
                                          const std::function<void(const QString &)> &openingFailed,
                                          app::DrawnNumber *given)
{
    using Focus = app::DocumentSaveResult::Focus;
    app::DocumentSaveResult result;
    // Fills the shared result and returns a copy of it, leaving the outcome as it was initialised.
    const auto invalid = [&](const QString &message, Focus focus, const QString &field = {}, int line = -1) {
        result.message = message;
        result.focus = focus;
        result.field = field;
        result.line = line;
        return result;
    };
    if (const app::DocumentSaveResult header = checkPurchaseOrderHeader(order);
        header.outcome != app::DocumentSaveResult::Saved)
        return header;
    if (order.lines.empty())
        return invalid(QStringLiteral("Detail rincian barang wajib diisi!"), Focus::Grid);
    // An order line orders something: a quantity of 0 or below is refused
    // at the line, before a number is drawn.
    for (size_t i = 0; i < order.lines.size(); ++i) {
        // Written as a negated comparison so that NaN is refused as well as 0 and negative
        // quantities. The index sends the focus to the offending line.
        if (!(order.lines[i].Jml > 0))
            return invalid(QStringLiteral("Jumlah Barang harus lebih besar dari 0, Kode Barang : %1 ..!")
                               .arg(order.lines[i].KodeBrg.trimmed()),
                           Focus::Grid, {}, int(i));
    }
    result.isNew = number.isEmpty();
    app::DrawnNumber local;
    // With given, the caller keeps the drawn number between attempts; without it, the number lasts
    // for this call only.
    app::DrawnNumber &drawn = given ? *given : local;
    // When this yields a result, the save ends here, before a number is drawn or anything is
    // written.
    if (auto before = app::savedBefore(result.isNew, drawn,
                                       app::storedIn(connection, QStringLiteral("tr_pobeli_m"), QStringLiteral("NoPO")),
                                       [](const QString &n) { return QStringLiteral("No PO : ") + n; }))
        return *before;
    // A new order draws its number once, for every attempt until it is stored.
    result.number = result.isNew ? drawn.take([&] { return drawPurchaseOrderNumber(connection); }) : number;
    // Works on the function's own copy of the order. The caller sees the final number, line
    // numbers and totals through shown, which is called before the write and so also when the
    // write then fails.
    prepareForSave(order, result.number);
    if (shown)
        shown(order);
    app::DocumentScript script = purchaseOrderScript(connection, environment);
    buildSaveScript(script, order, result.isNew);
    runPurchaseOrderScript(script, environment, openingFailed);
    // Forgotten only once the script has run. If running it throws, the number stays in given and
    // the next attempt uses it again.
    drawn.forget();
    result.outcome = app::DocumentSaveResult::Saved;
    return result;
}

app::DocumentDeleteResult deletePurchaseOrderLine(db::Connection &connection, const QString &noPO, int itemPO,
                                                  const QString &kodeBrg, const app::Confirm &confirm,
                                                  const app::ScriptEnvironment &environment,
                                                  const std::function<void(const QString &)> &openingFailed)
{
    app::DocumentDeleteResult result;
    // A refusal returns the untouched result, and no script is built.
    if (!confirm(QStringLiteral("Yakin Hapus Input Detil PO, KodeBrg: %1 No Nota: %2, No PO : %3 ..?")
                     .arg(kodeBrg)
                     .arg(itemPO)
                     .arg(noPO)))
        return result;
    // With debugCopy off in this copy, runPurchaseOrderScript returns before writing a file, so a
    // deletion does not overwrite the copy of the last save.
    app::ScriptEnvironment env = environment;
    env.debugCopy = false;
    app::DocumentScript script = purchaseOrderScript(connection, env);
    buildLineDeleteScript(script, noPO, itemPO);
    runPurchaseOrderScript(script, env, openingFailed);
    result.outcome = app::DocumentDeleteResult::Deleted;
    return result;
}

app::DocumentDeleteResult deletePurchaseOrder(db::Connection &connection, const QString &noPO,
                                              const app::Confirm &confirm, const app::ScriptEnvironment &environment,
                                              const std::function<void(const QString &)> &openingFailed)
{
    app::DocumentDeleteResult result;
    if (!confirm(QStringLiteral("Hapus transaksi nomor PO : %1 ?").arg(noPO)))
        return result;
    app::ScriptEnvironment env = environment;
    env.debugCopy = false;
    app::DocumentScript script = purchaseOrderScript(connection, env);
    buildDeleteScript(script, noPO);
    runPurchaseOrderScript(script, env, openingFailed);
    result.outcome = app::DocumentDeleteResult::Deleted;
    // Tells the caller that the whole order is gone, which deletePurchaseOrderLine does not
    // report.
    result.headerDeleted = true;
    return result;
}

} // namespace purchasing
