/*
 * Builds and runs the SQL that saves a wholesale invoice, deletes one of its lines or deletes it
 * whole. JualHeader and JualLine tie the records to tr_jual_m and tr_jual_d, and each script
 * function gathers its checks, row changes, routine calls, journal and audit text in one
 * DocumentScript. writeInvoice numbers the lines, refuses if a returned line would change its
 * number, and then runs the save. Both deletes go through askedDelete, which asks, checks the
 * returns and runs the script. The order within a script matters, since later statements read what
 * earlier ones wrote.
 */
#include "wholesale/InvoiceScript.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

using db::FieldType;

// Columns a save rewrites on an invoice that exists. The vehicle, its plate
// and the VAT flag are the user's edits too; the adjusted ("Peny") columns
// are never written.
const QStringList kHeaderUpdates = {u"TglJual"_s,  u"TglJT"_s,          u"KodeCust"_s,   u"NamaCust"_s,
                                    u"KodeSales"_s, u"Keterangan"_s,    u"JenisTransaksi"_s, u"PPN"_s,
                                    u"DiscRp"_s,    u"Tambahan"_s,      u"IsTransPPN"_s, u"Kendaraan"_s,
                                    u"NoPol"_s,     u"TotalBerat"_s};
// The discount of a line is stored with it, or the stored value would
// differ from the screen.
const QStringList kLineUpdates = {u"KodeBrg"_s, u"NamaBrg"_s,       u"Jml"_s,      u"Harga"_s,     u"Berat"_s,
                                  u"SubTotalBerat"_s, u"ItemJual"_s, u"Disc"_s, u"DiscPersen"_s};

QVariant money(db::Currency c) { return QVariant::fromValue(c); }

// `tr_jual_m a` of the number.
QString where(const app::DocumentScript &s, const QString &number)
{
    // The semicolon ends the statement, so no further condition can follow; the last statement of
    // totals therefore writes its WHERE out. A statement that uses this must name its table `a`.
    return u" WHERE a.NoJual="_s + s.text(number) + u";"_s;
}

// The value of the lines less the header discount plus the surcharge, then
// the VAT on it, the open amount, the salesman's name and the paid date.
void totals(app::DocumentScript &s, const QString &number)
{
    const QString no = s.text(number);
    // Starts from the lines each time, so running the totals again never puts VAT on a value that
    // already has it. Lines worth 100000 with DiscRp 10000 and Tambahan 1000 give a Nilai of 91000
    // here. With no lines the sum is NULL and counts as 0.
    s.add(u"UPDATE tr_jual_m a SET a.Nilai = IFNULL((SELECT SUM(IFNULL(d.Jml,0)*(IFNULL(d.Harga,0)-IFNULL(d.Disc,0)))"
          " FROM tr_jual_d d WHERE d.NoJual=a.NoJual),0) - IFNULL(a.DiscRp,0) + IFNULL(a.Tambahan,0)"_s
          + where(s, number));
    // MySQL carries out the assignments of a single-table UPDATE from left to right, so PPNRps
    // must stand before Nilai: it needs the value without VAT. At 11 percent, 91000 gives PPNRps
    // 10010 and Nilai 101010; in the other order the VAT would be taken on 101010.
    s.add(u"UPDATE tr_jual_m a SET a.PPNRps = (IFNULL(a.PPN,0)/100*IFNULL(a.Nilai,0)),"
          " a.Nilai= IFNULL(a.Nilai,0) * (1+ (IFNULL(a.PPN,0)/100))"_s
          + where(s, number));
    // Needs Nilai with the VAT already in it. Of 101010, a payment of 50000 and a return of 1010
    // leave 50000 open.
    s.add(u"UPDATE tr_jual_m a SET a.Sisa=IFNULL(a.Nilai,0)"
          " - IFNULL((SELECT IFNULL(SUM(IFNULL(nilai,0)),0) FROM tr_scrBayarJual WHERE NoJual=a.NoJual),0)"
          " - IFNULL((SELECT IFNULL(SUM(IFNULL(Nilai,0)),0) FROM tr_retjual_m WHERE NoJual=a.NoJual),0)"_s
          + where(s, number));
    // What its returns and payments settled, counted again: the customer or the code may have changed.
    s.call(u"mtr_HitungDilunasi"_s, {no});
    // The name is copied into the invoice at each run, so it follows a changed KodeSales. A code
    // that tm_sales does not know sets it to NULL.
    s.add(u"UPDATE tr_jual_m a SET Sales=(SELECT NamaSales FROM tm_sales WHERE KodeSales = a.KodeSales LIMIT 0,1)"_s
          + where(s, number));
    // An open amount below 2 counts as paid: 1.50 left over still gets the date of the last
    // payment. From 2 upwards the date is cleared, so an invoice that an edit has opened again
    // loses its old one.
    s.add(u"UPDATE tr_jual_m a SET a.TglLunas = IF(IFNULL(a.Sisa,0) < 2, (SELECT DATE(MAX(m.TglBayarJ))"
          " FROM tr_bayarjual_m m JOIN tr_scrbayarjual scr ON scr.NoBayarJ=m.NoBayarJ WHERE scr.NoJual=a.NoJual), NULL)"_s
          + where(s, number));
    // Covers an invoice settled by returns alone: the statement above found no payment and left
    // NULL, and the date of the last return takes its place. It must come second, because its IS
    // NULL test reads that result.
    s.add(u"UPDATE tr_jual_m a SET a.TglLunas = (SELECT DATE(MAX(r.TglRetJ)) FROM tr_retjual_m r WHERE r.NoJual=a.NoJual)"
          " WHERE a.NoJual="_s
          + no + u" AND IFNULL(a.Sisa,0) < 2 AND a.TglLunas IS NULL;"_s);
}

// The save's journal: on a branch without division warehouses the chosen
// selling division's routine (or the plain one), else the division rule.
void journal(app::DocumentScript &s, const QString &number, const QString &division)
{
    // `division` counts only while the environment lists no divisions. Otherwise it is ignored
    // here and the journal call gets the number alone.
    if (s.environment().divisions.empty() && !division.isEmpty())
        s.call(u"SimpanJurnal_JualGrosir_Divisi"_s, {s.text(number), s.text(division)});
    else
        s.journal(u"JualGrosir"_s, number);
}

QString grouped2(db::Currency v) { return v.toDisplay(2); }

// The customer and items the invoice shares with other documents, with the
// stored invoice's (`stored`: its number, empty for a new one).
app::SharedRows sharedRows(const QString &kodeCust, const QStringList &items, const QString &stored)
{
    // The callers fill different parts: a save gives customer and items, a line delete gives one
    // item and an empty customer, a whole delete gives the customer and no items. `stored` is left
    // at its default for a new invoice, which has no rows in the tables yet.
    app::SharedRows rows;
    rows.partnerTable = u"tm_customer"_s;
    rows.partnerKey = u"KodeCust"_s;
    rows.partners = {kodeCust};
    rows.items = items;
    if (!stored.isEmpty())
        rows.stored = {u"tr_jual_m"_s, u"tr_jual_d"_s, u"NoJual"_s, stored};
    return rows;
}

} // namespace

// Ties the fields of InvoiceHeader to the columns of tr_jual_m. saveScript takes both the values
// and the upsert from this table, so a new column that is to be saved needs an entry here, and
// also a place in kHeaderUpdates if an edit may change it.
VELMORA_RECORD_TABLE(JualHeader, InvoiceHeader, u"tr_jual_m"_s, {
    {u"TransJual"_s, &Row::TransJual, 2, Column::Key},
    {u"NoJual"_s, &Row::NoJual, 11, Column::Key},
    Mapped(u"TglJual"_s, FieldType::DateTime, &Row::TglJual).heldAs(FieldType::Date),
    Mapped(u"TglJT"_s, FieldType::DateTime, &Row::TglJT).heldAs(FieldType::Date),
    {u"KodeCust"_s, &Row::KodeCust, 10},
    {u"NamaCust"_s, &Row::NamaCust, 50},
    {u"Kota"_s, &Row::Kota, 30},
    {u"DiscRp"_s, &Row::DiscRp},
    {u"PPN"_s, &Row::PPN},
    {u"Tambahan"_s, &Row::Tambahan},
    {u"Nilai"_s, &Row::Nilai},
    {u"KodeSales"_s, &Row::KodeSales, 10},
    {u"Valas"_s, &Row::Valas, 10},
    {u"ExRate"_s, &Row::ExRate},
    {u"Keterangan"_s, &Row::Keterangan, 100},
    {u"Kendaraan"_s, &Row::Kendaraan, 50},
    {u"NoPol"_s, &Row::NoPol, 15},
    {u"BayarCard"_s, &Row::BayarCard},
    {u"BayarVoucher"_s, &Row::BayarVoucher},
    {u"BayarTunai"_s, &Row::BayarTunai},
    {u"Kasir"_s, &Row::Kasir, 50},
    {u"Divisi"_s, &Row::Divisi, 12},
    {u"IsTransPPN"_s, &Row::IsTransPPN, 5},
    Mapped(u"TotalBerat"_s, FieldType::Currency, &Row::TotalBerat).heldAs(FieldType::Float),
    {u"JenisTransaksi"_s, &Row::JenisTransaksi, 5},
    {u"DivisiJual"_s, &Row::DivisiJual, 50},
    // Kept by the save's routines, or the customer's and salesman's: shown only.
    {u"Alamat"_s, &Row::Alamat, 0, Column::Display},
    {u"NamaSales"_s, &Row::NamaSales, 0, Column::Display},
    {u"SubTotal"_s, &Row::SubTotal, 0, Column::Display},
    {u"PPNRps"_s, &Row::PPNRps, 0, Column::Display},
    {u"NilaiLama"_s, &Row::NilaiLama, 0, Column::Display},
    {u"Sisa"_s, &Row::Sisa, 0, Column::Display},
    {u"CreditLimit"_s, FieldType::Currency, &Row::CreditLimit, 0, Column::Display},
    {u"UrutDivisi"_s, &Row::UrutDivisi, 0, Column::Display},
    {u"NoSO"_s, &Row::NoSO, 0, Column::Display},
});

// TransJual and NoJual name no field of the line, so whoever writes a line must supply them, as
// saveScript does in its call of valuesOf. ItemPO has a meaning only together with NOPO and is
// stored as NULL when that is empty. Every name in kLineUpdates must have an entry here, because
// saveScript looks its column up by that name.
VELMORA_RECORD_TABLE(JualLine, InvoiceLine, u"tr_jual_d"_s, {
    {u"TransJual"_s, FieldType::String, 2, Column::Key},     // the header's
    {u"NoJual"_s, FieldType::String, 11, Column::Key},       // the header's
    Mapped(u"ItemJual"_s, &Row::ItemJual, 0, Column::Key).nullWhen([](const Row &l) { return l.ItemJual == 0; }),
    Mapped(u"NOPO"_s, &Row::NOPO, 11).nullWhenEmpty(),
    Mapped(u"ItemPO"_s, &Row::ItemPO).nullWhen([](const Row &l) { return l.NOPO.isEmpty(); }),
    {u"KodeBrg"_s, &Row::KodeBrg, 20},
    {u"NamaBrg"_s, &Row::NamaBrg, 100},
    Mapped(u"Jml"_s, FieldType::Currency, &Row::Jml).heldAs(FieldType::Float),
    {u"Satuan"_s, &Row::Satuan, 10},
    Mapped(u"Konv"_s, FieldType::Currency, &Row::Konv).heldAs(FieldType::Float).nullKeeps(),
    {u"Harga"_s, &Row::Harga},
    {u"Disc"_s, &Row::Disc},
    Mapped(u"DiscPersen"_s, FieldType::Currency, &Row::DiscPersen).heldAs(FieldType::Float),
    Mapped(u"Berat"_s, FieldType::Currency, &Row::Berat).heldAs(FieldType::Float),
    Mapped(u"SubTotalBerat"_s, FieldType::Currency, &Row::SubTotalBerat).heldAs(FieldType::Float),
    {u"KodeGd"_s, &Row::KodeGd, 5},
    {u"HargaAvg"_s, &Row::HargaAvg},
    {u"AvgSimpan"_s, &Row::AvgSimpan},
    // The form's: what the line was when it was loaded, and the item's prices.
    {u"SavedItemJual"_s, &Row::SavedItemJual, 0, Column::Display},
    {u"LoadedKodeBrg"_s, &Row::LoadedKodeBrg, 0, Column::Display},
    {u"SavedJml"_s, &Row::SavedJml, 0, Column::Display},
    {u"Total"_s, &Row::Total, 0, Column::Display},
    {u"OldTotal"_s, &Row::OldTotal, 0, Column::Display},
    {u"PromoJual"_s, &Row::PromoJual, 0, Column::Display},
    {u"OldSubTotalBerat"_s, &Row::OldSubTotalBerat, 0, Column::Display},
    {u"HargaMinim"_s, &Row::HargaMinim, 0, Column::Display},
    {u"HargaLockMinim"_s, &Row::HargaLockMinim, 0, Column::Display},
    {u"PersenMinim"_s, &Row::PersenMinim, 0, Column::Display},
});

// The number is made by the database function BuatNo from the prefix, the date and the code. The
// date is passed as year-month-day text, so the result does not depend on the workstation's
// locale.
QString drawNumber(db::Connection &connection, const QString &prefix, const QDate &date, const QString &code)
{
    db::Query q(connection, u"Select BuatNo('Tr_jual', :Prefix, :Tgl, :Kode, '07000001') as NoJual"_s);
    q.bind(u"Prefix"_s, prefix);
    q.bind(u"Tgl"_s, date.toString(u"yyyy-MM-dd"_s));
    q.bind(u"Kode"_s, code);
    q.open();
    return q.field(u"NoJual"_s).asString();
}

void numberLines(InvoiceSave &save)
{
    save.header.TransJual = u"JT"_s;
    int n = 0;
    for (InvoiceLine &l : save.lines)
        l.ItemJual = ++n;
}

namespace {

// The first return pointing at one of `items` of the invoice (all when
// empty): "<NoRetJ>" and the line, or nothing.
std::optional<std::pair<QString, int>> returnOn(db::Connection &connection, const QString &noJual,
                                                const QList<int> &items)
{
    QString sql = u"SELECT d.NoRetJ, d.ItemJual FROM tr_retjual_d d WHERE d.NoJual=:NoJual"_s;
    // The list varies in length, so the numbers are written into the statement; they are integers
    // and need no quoting.
    if (!items.isEmpty()) {
        QStringList numbers;
        for (int i : items)
            numbers << QString::number(i);
        sql += u" AND d.ItemJual IN ("_s + numbers.join(u","_s) + u")"_s;
    }
    // The order makes the answer repeatable: the lowest line number first, and for that line the
    // lowest return number.
    db::Query q(connection, sql + u" ORDER BY d.ItemJual, d.NoRetJ LIMIT 1"_s);
    q.bind(u"NoJual"_s, noJual);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return std::pair{q.field(u"NoRetJ"_s).asString(), int(q.field(u"ItemJual"_s).asInteger())};
}

} // namespace

QString returnRefusal(db::Connection &connection, const QString &noJual, const std::vector<std::pair<int, int>> &renumbered)
{
    QList<int> items;
    // Returns refer to a line by its stored number, so that one is looked up and not the new one.
    // A line that keeps its number may have returns without blocking the save.
    for (const auto &[saved, now] : renumbered)
        if (saved != now)
            items << saved;
    // This exit is required: returnOn takes an empty list as "any line", so a save that moves
    // nothing would be refused as soon as the invoice had one return.
    if (items.isEmpty())
        return {};
    const auto found = returnOn(connection, noJual, items);
    if (!found)
        return {};
    return u"Item %1 No Jual %2 sudah diretur (No Retur %3), urutan barang tidak boleh berubah ..!"_s.arg(
        QString::number(found->second), noJual, found->first);
}

QString returnRefusalForDelete(db::Connection &connection, const QString &noJual, std::optional<int> itemJual)
{
    // Without an item the list is empty on purpose: one return on any line is enough to refuse
    // deleting the whole invoice.
    const auto found = returnOn(connection, noJual, itemJual ? QList<int>{*itemJual} : QList<int>{});
    if (!found)
        return {};
    return u"Item %1 No Jual %2 sudah diretur (No Retur %3), tidak bisa dihapus ..!"_s.arg(
        QString::number(found->second), noJual, found->first);
}

bool hasPayments(db::Connection &connection, const QString &noJual)
{
    db::Query q(connection, u"SELECT COUNT(*) Tot FROM tr_scrbayarjual WHERE NoJual=:NoJual"_s);
    q.bind(u"NoJual"_s, noJual);
    q.open();
    // COUNT gives a row even when there are no payments, so the field can be read without an
    // isEmpty test.
    return q.field(u"Tot"_s).asInteger() > 0;
}

// Expects a header that already has its number and lines that numberLines has numbered. The script
// is only put together here; writeInvoice runs it.
app::DocumentScript saveScript(db::Connection &connection, const app::ScriptEnvironment &environment, const InvoiceSave &save)
{
    const InvoiceHeader &h = save.header;
    app::DocumentScript s(connection, u"simpan_penjualan.sql"_s, environment);
    const QString no = s.text(h.NoJual);
    const QString kind = s.text(u"Penjualan"_s);

    s.startTransaction();
    QStringList items;
    for (const InvoiceLine &l : save.lines)
        items << l.KodeBrg;
    // On an edit the stored number goes along too, because the stored invoice may name another
    // customer or other items than the ones on the screen.
    s.lockShared(sharedRows(h.KodeCust, items, save.edit ? h.NoJual : QString()));
    s.cekTglPosting(h.TglJual);
    // A date moved out of its period needs that period open too.
    if (save.edit && save.storedDate.isValid() && save.storedDate != h.TglJual)
        s.cekTglPosting(save.storedDate);
    // Both calls must stay ahead of the upsert and the line changes, while the tables still hold
    // the invoice as it was last saved. Their After counterparts follow once lines and totals are
    // written.
    s.call(u"PiutangBefore"_s, {kind, no});
    s.call(u"StockBefore"_s, {kind, no});

    s.add(JualHeader().upsertSql(connection, JualHeader().valuesOf(h), kHeaderUpdates) + u";"_s);

    for (const InvoiceLine &l : save.lines) {
        // The cost is fixed when the line is first saved.
        const db::Table::ValueOf line = JualLine().valuesOf(
            l, {{u"TransJual"_s, h.TransJual},
                {u"NoJual"_s, h.NoJual},
                {u"AvgSimpan"_s, money(l.AvgSimpan.value_or(l.HargaAvg))}});
        if (l.SavedItemJual != 0 && l.SavedItemJual != l.ItemJual) {
            // A saved line that moved up keeps its row: updated by its stored number.
            QStringList set;
            for (const QString &name : kLineUpdates) {
                const db::Column &c = JualLine().at(name);
                set << c.name + u"="_s + db::valueLiteral(connection, c.type, line(c));
            }
            s.add(u"UPDATE tr_jual_d SET "_s + set.join(u", "_s) + u" WHERE TransJual="_s + s.text(h.TransJual)
                  + u" AND NoJual="_s + no + u" AND ItemJual="_s + QString::number(l.SavedItemJual) + u";"_s);
        } else {
            s.add(JualLine().upsertSql(connection, line, kLineUpdates) + u";"_s);
        }
    }

    // Has to come after all lines and before the payment check, which compares against the Nilai
    // written here.
    totals(s, h.NoJual);
    // Every return of the invoice counts: one row of the invoice, whatever
    // the number of its returns.
    s.add(u"CALL ShowError(\"Pembayaran tidak boleh lebih besar dari nilai nota\",FLOOR((SELECT IFNULL(j.Nilai,0)"
          " - SUM(IFNULL(r.Nilai,0)) - (SELECT SUM(IFNULL(Nilai,0)) FROM tr_scrbayarjual WHERE NoJual=j.NoJual)"
          " FROM tr_jual_m j LEFT JOIN tr_retjual_m r ON r.NoJual=j.NoJual WHERE j.NoJual="_s
          + no + u" GROUP BY j.NoJual)) < 0 );"_s);
    s.call(u"PiutangAfter"_s, {kind, no});
    s.call(u"StockAfter"_s, {kind, no});
    // back() needs at least one line, so the empty test must stay first.
    if (!save.lines.empty() && !save.lines.back().NOPO.isEmpty())
        s.call(u"HitungSO"_s, {s.text(save.lines.back().NOPO)});
    journal(s, h.NoJual, save.division);
    // The value in the audit text is the one in save.header, not read back from the totals
    // computed in the database.
    s.audit(u": %1, No Jual: %2, Nilai: %3, Cust: %4"_s.arg(
        save.edit ? u"Transaksi Edit Penjualan"_s : u"Transaksi Penjualan Baru"_s, h.NoJual, grouped2(h.Nilai), h.KodeCust));
    return s;
}

// Removes one line and keeps the header, whose amounts are then worked out again from the lines
// that remain.
app::DocumentScript lineDeleteScript(db::Connection &connection, const app::ScriptEnvironment &environment,
                                     const LineDelete &line)
{
    app::DocumentScript s(connection, u"simpan_penjualan.sql"_s, environment);
    const QString no = s.text(line.noJual);
    const QString kind = s.text(u"Penjualan"_s);
    s.startTransaction();
    s.lockShared(sharedRows({}, {line.kodeBrg}, line.noJual));
    // Two dates are checked: the one the caller holds and the one stored with the invoice, which
    // may differ if the date was changed on the screen but not saved.
    s.cekTglPosting(line.tglJual);
    s.cekTglPostingStored(u"tr_jual_m"_s, line.noJual);
    s.call(u"PiutangBefore"_s, {kind, no});
    s.call(u"StockBefore"_s, {kind, no});
    s.add(u"DELETE FROM tr_jual_d WHERE NoJual="_s + no + u" AND ItemJual="_s + QString::number(line.itemJual) + u";"_s);
    // Value, VAT, open amount and paid date as the save computes them.
    totals(s, line.noJual);
    s.call(u"PiutangAfter"_s, {kind, no});
    s.call(u"StockAfter"_s, {kind, no});
    if (!line.noPO.isEmpty()) {
        const QString po = s.text(line.noPO);
        // Sums the order line's quantity again from all invoices instead of subtracting the
        // deleted one. If two invoice lines of 4 and 6 filled it, deleting the 6 sets SdhTerima to
        // 4; with none left it becomes 0. The DELETE must have come first, or the deleted line
        // would still be counted.
        s.add(u"UPDATE tr_pojual_d p SET p.SdhTerima = IFNULL((SELECT SUM(IFNULL(d.Jml,0)) FROM tr_jual_d d"
              " WHERE d.NOPO=p.NoPO AND d.ItemPO=p.ItemPO),0) WHERE p.NoPO="_s
              + po + u" AND p.ItemPO="_s + QString::number(line.itemPO) + u";"_s);
        s.add(u"UPDATE tr_pojual_m SET Updater=IFNULL(Updater,0) + 1 WHERE NoPO="_s + po + u";"_s);
    }
    journal(s, line.noJual, line.division);
    s.audit(u": Hapus Item Penjualan, No Jual: %1, Item No : %2, KodeBrg: %3"_s.arg(
        line.noJual, QString::number(line.itemJual), line.kodeBrg));
    return s;
}

// Deletes the lines first and the header after them. The order and stock steps belong to the lines
// and are left out when the invoice has none.
app::DocumentScript deleteScript(db::Connection &connection, const app::ScriptEnvironment &environment,
                                 const InvoiceDelete &invoice)
{
    app::DocumentScript s(connection, u"simpan_penjualan.sql"_s, environment);
    const QString no = s.text(invoice.noJual);
    const QString kind = s.text(u"Penjualan"_s);
    s.startTransaction();
    s.lockShared(sharedRows(invoice.kodeCust, {}, invoice.noJual));
    s.cekTglPosting(invoice.tglJual);
    s.cekTglPostingStored(u"tr_jual_m"_s, invoice.noJual);
    if (invoice.hasLines) {
        s.call(u"StockBefore"_s, {kind, no});
        s.add(u"DELETE FROM tr_jual_d WHERE NoJual="_s + no + u";"_s);
        s.call(u"StockAfter"_s, {kind, no});
        if (!invoice.noPO.isEmpty()) {
            // Called after the lines are deleted, so that they are no longer in tr_jual_d when the
            // routine runs.
            s.call(u"HitungSO"_s, {s.text(invoice.noPO)});
            s.add(u"UPDATE tr_pojual_m SET Updater=IFNULL(Updater,0) + 1 WHERE NoPO="_s + s.text(invoice.noPO) + u";"_s);
        }
    }
    // Must precede the DELETE below, while tr_jual_m still has the invoice's row.
    s.call(u"PiutangBefore"_s, {kind, no});
    s.add(u"DELETE FROM tr_jual_m WHERE NoJual="_s + no + u";"_s);
    // The returns and payments that named it name no invoice of their customer now.
    s.call(u"mtr_HitungDilunasi"_s, {no});
    // A table name cannot be a quoted value, so transferTable goes into the statement as it is.
    // Only the row of this branch that still has the status "Belum Terima" (not yet received) is
    // removed; with any other status it stays.
    if (!invoice.transferTable.isEmpty())
        s.add(u"DELETE FROM "_s + invoice.transferTable + u" WHERE CabangAsal="_s + s.text(invoice.namaCabang)
              + u" AND NoTrans="_s + no + u" AND Status="_s + s.text(u"Belum Terima"_s) + u";"_s);
    s.call(u"DeleteJurnal_JualGrosir"_s, {no, app::DocumentScript::date(invoice.tglJual)});
    s.audit(u": Hapus Penjualan, No Jual: %1, Nilai: %2, Cust: %3"_s.arg(invoice.noJual, grouped2(invoice.nilai),
                                                                         invoice.kodeCust));
    return s;
}

// Reports only the first entry that fails, in the order lines, division, date, due date. The first
// two are marked as errors, while the dates name the field that should get the focus.
app::DocumentSaveResult checkInvoiceEntries(const std::vector<InvoiceLine> &lines, bool divisionMissing,
                                            const QDate &tglJual, const QDate &tglJT)
{
    using R = app::DocumentSaveResult;
    R result;
    if (lines.empty()) {
        result.message = u"Rincian barang belum diisi!"_s;
        result.asError = true;
    } else if (divisionMissing) {
        result.message = u"Mohon pilih divisi terlebih dahulu!"_s;
        result.asError = true;
    } else if (!tglJual.isValid()) {
        result.message = u"Tanggal tidak boleh kosong!"_s;
        result.focus = R::Focus::Date;
    } else if (!tglJT.isValid()) {
        result.message = u"Tanggal jatuh tempo tidak boleh kosong!"_s;
        result.focus = R::Focus::DueDate;
    } else {
        // Saved means here that the entries passed; nothing has been written yet.
        result.outcome = R::Saved;
    }
    return result;
}

app::DocumentSaveResult writeInvoice(db::Connection &connection, const app::ScriptEnvironment &environment,
                                     InvoiceSave &save)
{
    using R = app::DocumentSaveResult;
    R result;
    result.number = save.header.NoJual;
    result.isNew = !save.edit;
    // Changes the caller's `save`, which keeps the new numbers even if the save is refused below.
    numberLines(save);
    std::vector<std::pair<int, int>> moved;
    // A line without a stored number is new, so no return can refer to it and it is left out.
    for (const InvoiceLine &l : save.lines)
        if (l.SavedItemJual != 0)
            moved.emplace_back(l.SavedItemJual, l.ItemJual);
    // Checked before the script runs, so a refused save leaves the database as it was.
    if (QString refusal = returnRefusal(connection, save.header.NoJual, moved); !refusal.isEmpty()) {
        result.outcome = R::Refused;
        result.message = std::move(refusal);
        return result;
    }
    saveScript(connection, environment, save).run();
    result.outcome = R::Saved;
    return result;
}

namespace {

// A delete of the invoice form: the question, the refusal of the returns
// that point to what goes (`item`; none: every line), then the script.
app::DocumentDeleteResult askedDelete(db::Connection &connection, const QString &noJual, std::optional<int> item,
                                      const QString &question, const app::Confirm &confirm,
                                      app::DocumentScript script)
{
    using R = app::DocumentDeleteResult;
    R result;
    // A declined question returns the result with its default outcome, before the database is
    // asked about returns.
    if (!confirm(question))
        return result;
    if (QString refusal = returnRefusalForDelete(connection, noJual, item); !refusal.isEmpty()) {
        result.outcome = R::Refused;
        result.message = std::move(refusal);
        return result;
    }
    script.run(app::DocumentScript::Opening::LoneCommit);
    result.outcome = R::Deleted;
    // Without an item the whole invoice was deleted, header included.
    result.headerDeleted = !item;
    return result;
}

} // namespace

// The script is an argument and so is built before the question appears, but it runs only after
// askedDelete has got a yes and found no return on this line.
app::DocumentDeleteResult deleteInvoiceLine(db::Connection &connection, const app::ScriptEnvironment &environment,
                                            const LineDelete &line, const app::Confirm &confirm)
{
    return askedDelete(connection, line.noJual, line.itemJual,
                       u"Yakin Hapus Input Detil Penjualan, KodeBrg: %1 No Nota: %2, No Jual : JT-%3 ..?"_s.arg(
                           line.kodeBrg, QString::number(line.itemJual), line.noJual),
                       confirm, lineDeleteScript(connection, environment, line));
}

app::DocumentDeleteResult deleteInvoice(db::Connection &connection, const app::ScriptEnvironment &environment,
                                        const InvoiceDelete &invoice, const app::Confirm &confirm)
{
    // nullopt makes the return check cover every line and marks the header as deleted in the
    // result.
    return askedDelete(connection, invoice.noJual, std::nullopt,
                       u"Yakin Hapus Satu Nota Penjualan No : '%1' ..?"_s.arg(invoice.noJual), confirm,
                       deleteScript(connection, environment, invoice));
}

} // namespace wholesale
