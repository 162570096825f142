/*
 * Works out, per item, the opening stock, the movements of a period by kind and the closing
 * balance, in quantity and value. A table of movement kinds becomes SQL statements; buildRows runs
 * them through a reader it is given, keeps the sums by item code, then walks the item list and
 * combines them into rows. The two entry points differ mainly in that reader: one reads on the
 * caller's connection, the other can be stopped. MutasiRows serves the finished rows as a dataset.
 * Query names link statements to sums, and the field list, enum and row array share one order, so
 * these must change together.
 */
#include "inventory/AnalisaMutasi.h"

#include "inventory/StockCommon.h"

#include "platform/db/CancellableRead.h"
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Values.h"

#include <algorithm>
#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

// A missing or zero factor counts 1; a missing quantity, price or discount 0.
QString base(const QString &jml, const QString &konv)
{
    // The product has no outer parentheses, so callers may multiply it further or put it in SUM(),
    // but adding to it and then multiplying would need them. A line of 3 with factor 12 gives 36;
    // with factor 0 or NULL it gives 3.
    return u"IFNULL(%1, 0) * IF(IFNULL(%2, 0) = 0, 1, %2)"_s.arg(jml, konv);
}

// Rounds every line to 4 decimals before summing, so two lines of 0.00004 add up to 0 and not to
// 0.0001. The text starts with "SUM(" and ends with ")", the form that side() in mutasiStatements
// takes apart.
QString money(const QString &product)
{
    return u"SUM(ROUND(%1, 4))"_s.arg(product);
}

// One movement kind: its source, item, date and place columns, quantity and
// the value of its opening and period variants. Where the value used one
// line's price, it is the lines' own prices summed, the period's
// quantity-weighted average price times the quantity.
struct Kind {
    // The name is also the key under which buildRows stores the sums: QBeli holds the period and
    // QSABeli the opening, made by putting "QSA" in place of the leading Q.
    QString query;      // period query name; the opening one is "QSA" + the rest
    // The tables must go by the aliases d and m that the other columns use, and must leave the
    // alias s free, which the group filter joins as tm_barang.
    QString from;       // with %S for the shared database
    QString item;       // the item column
    QString date;       // the date column
    QString place;      // the warehouse column; empty: the whole branch
    // For a kind with opening and period this must be a single SUM(...) around the whole
    // expression, because it is unwrapped and summed again under a date condition. The two value
    // texts follow the same rule.
    QString qty;
    QString valueOpening, valuePeriod; // empty: no value
    // Whenever this is not empty, :cabang gets bound, so a condition put here is expected to use
    // it.
    QString where;      // extra condition (with :cabang)
    // Opening and period together give one statement with both sums side by side; pending gives
    // one sum up to the end of the period. A kind with just one of opening and period, and not
    // pending, gets no statement.
    bool opening = true, period = true, pending = false;
    // The header's cancellation date: a cancelled document's lines are left out.
    QString batal;
};

// Built once, on the first call, and shared by reference afterwards. The order of the list is the
// order in which the statements run, and so the order in which progress is reported.
const std::vector<Kind> &kinds()
{
    static const std::vector<Kind> k = [] {
        // Line quantity in base units, used by the kinds whose lines carry Jml and Konv. Kinds
        // without a factor, such as the toll ones, sum their own column instead.
        const QString dqty = u"SUM("_s + base(u"d.Jml"_s, u"d.Konv"_s) + u")"_s;
        const QString q = base(u"d.Jml"_s, u"d.Konv"_s);
        // Both directions of a branch transfer and both pending kinds read these same lines; the
        // branch column and the status in their conditions decide which kind a line falls in.
        const QString mc = u"%S.tr_mutasicabang_d d JOIN %S.tr_mutasicabang_m m ON m.NoMutasi = d.NoMutasi"_s;
        std::vector<Kind> v;
        // The discount is a percentage of the price: 2 units with factor 12, price 100 and
        // discount 10 are worth 24 * (100 - 10) = 2160, so the price is taken per base unit.
        v.push_back({u"QBeli"_s, u"tr_beli_d d JOIN tr_beli_m m ON m.TransBeli = d.TransBeli AND m.NoBeli = d.NoBeli"_s,
                     u"d.KodeBrg"_s, u"m.TglBeli"_s, u"d.KodeGd"_s, dqty,
                     money(q + u" * (IFNULL(d.Harga, 0) - IFNULL(d.Harga, 0) * IFNULL(d.Disc, 0) / 100)"_s), {}, {}});
        // The entry above left the period value empty; without this copy side() would give a
        // constant 0 for the purchases of the period.
        v.back().valuePeriod = v.back().valueOpening;
        v.push_back({u"QRetBeli"_s, u"tr_retbeli_d d JOIN tr_retbeli_m m ON m.TransRetB = d.TransRetB AND m.NoRetB = d.NoRetB"_s,
                     u"d.KodeBrg"_s, u"m.TglRetB"_s, u"d.KodeGd"_s, dqty, money(q + u" * IFNULL(d.Harga, 0)"_s),
                     money(q + u" * IFNULL(d.Harga, 0)"_s), {}});
        // The value is the line's stored total, not quantity times price, so it is summed as it
        // stands, without rounding.
        v.push_back({u"QProduksiBahan"_s,
                     u"tr_hasilproduksi_d d JOIN tr_hasilproduksi_m m ON m.TransProd = d.TransProd AND m.NoProduksi = d.NoProduksi"_s,
                     u"d.KodeBrg"_s, u"m.TglProduksi"_s, u"d.KodeGd"_s, dqty, u"SUM(IFNULL(d.Total, 0))"_s,
                     u"SUM(IFNULL(d.Total, 0))"_s, {}});
        // The finished product sits in the production header itself, so no detail table is joined
        // and no unit factor applies; the materials of the same document are counted by the kind
        // before.
        v.push_back({u"QProduksiJadi"_s, u"tr_hasilproduksi_m m"_s, u"m.KodeProduk"_s, u"m.TglProduksi"_s, u"m.KodeGD"_s,
                     u"SUM(IFNULL(m.JmlProduksi, 0))"_s, u"SUM(IFNULL(m.Nilai, 0))"_s, u"SUM(IFNULL(m.Nilai, 0))"_s, {}});
        // The quantity is in base units while the value multiplies the line's own Jml, without the
        // factor. A line of 2 with factor 12, HargaAvg 120 and Disc 20 counts 24 in quantity and 2
        // * (120 - 20) = 200 in value.
        v.push_back({u"QJual"_s, u"tr_jual_d d JOIN tr_jual_m m ON m.TransJual = d.TransJual AND m.NoJual = d.NoJual"_s,
                     u"d.KodeBrg"_s, u"m.TglJual"_s, u"d.KodeGd"_s, dqty,
                     money(u"IF(d.HargaAvg IS NULL, 0, IFNULL(d.Jml, 0) * (d.HargaAvg - IFNULL(d.Disc, 0)))"_s),
                     money(u"IFNULL(d.Jml, 0) * (IFNULL(d.HargaAvg, 0) - IFNULL(d.Disc, 0))"_s), {}});
        // Retail sales at their lines' cost.
        v.push_back({u"QJualR"_s, u"tr_jualr_d d JOIN tr_jualr_m m ON m.TransRetail = d.TransRetail AND m.NoJualR = d.NoJualR"_s,
                     u"d.KodeBrg"_s, u"m.TglJual"_s, u"d.KodeGd"_s, dqty, {},
                     money(u"IFNULL(d.Jml, 0) * IFNULL(d.HargaAvg, 0)"_s), {}});
        // Returned in the invoice line's unit, with that line's factor; the
        // value stays the line's own (its cost is per invoice-line unit).
        v.push_back({u"QRetJual"_s, u"tr_retjual_d d JOIN tr_retjual_m m ON m.TransRetJ = d.TransRetJ AND m.NoRetJ = d.NoRetJ"_s,
                     u"d.KodeBrg"_s, u"m.TglRetJ"_s, u"d.KodeGd"_s,
                     u"SUM("_s + base(u"d.Jml"_s, u"stk_KonvRetJual(d.NoJual, d.ItemJual, d.Konv)"_s) + u")"_s,
                     money(q + u" * IFNULL(d.HargaAVG, 0)"_s),
                     money(q + u" * IFNULL(d.HargaAVG, 0)"_s), {}});
        v.push_back({u"QRetJualR"_s,
                     u"tr_retjualr_d d JOIN tr_retjualr_m m ON m.TransRetJ = d.TransRetJ AND m.NoRetJ = d.NoRetJ"_s,
                     u"d.KodeBrg"_s, u"m.TglRetJ"_s, u"d.KodeGd"_s, dqty, {},
                     money(u"IFNULL(d.Jml, 0) * (IFNULL(d.Harga, 0) - IFNULL(d.Disc, 0))"_s), {}});
        // A move between warehouses is read twice, once at its destination and once at its source.
        // With no warehouse chosen both sides take in the same lines, so their quantities cancel
        // out: 36 in and 36 out leave 0.
        const QString pg = u"tr_pindahgd_d d JOIN tr_pindahgd_m m ON m.NoPindahGd = d.NoPindahGd"_s;
        const QString pqty = u"SUM("_s + base(u"d.Jumlah"_s, u"d.Konv"_s) + u")"_s;
        v.push_back({u"QMutasiMasuk"_s, pg, u"d.KodeBrg"_s, u"m.TglPindahGd"_s, u"d.KodeGdTujuan"_s, pqty,
                     u"SUM(IFNULL(d.TotalJual, 0))"_s, u"SUM(IFNULL(d.TotalJual, 0))"_s, {}});
        // Same lines as the incoming kind, but placed by the source warehouse and valued by
        // TotalAVG where the incoming side takes TotalJual. The net value over all warehouses can
        // therefore differ from 0 though the quantities cancel.
        v.push_back({u"QMutasiKeluar"_s, pg, u"d.KodeBrg"_s, u"m.TglPindahGd"_s, u"d.KodeGdAsal"_s, pqty,
                     u"SUM(IFNULL(d.TotalAVG, 0))"_s, u"SUM(IFNULL(d.TotalAVG, 0))"_s, {}});
        // Receipts go by TglTerima and dispatches by TglKirim, so a transfer sent on the 30th and
        // received on the 2nd falls in a different month for each branch. A document enters these
        // two kinds once its status is 'Terkunci'.
        v.push_back({u"QMutasiCabangMasuk"_s, mc, u"d.KodeBrg"_s, u"m.TglTerima"_s, {}, dqty, u"SUM(IFNULL(d.Total, 0))"_s,
                     u"SUM(IFNULL(d.Total, 0))"_s, u"m.StatusMutasi = 'Terkunci' AND m.CabangTujuan = :cabang"_s});
        v.push_back({u"QMutasiCabangKeluar"_s, mc, u"d.KodeBrg"_s, u"m.TglKirim"_s, {}, dqty, u"SUM(IFNULL(d.Total, 0))"_s,
                     u"SUM(IFNULL(d.TotalAvg, 0))"_s, u"m.StatusMutasi = 'Terkunci' AND m.CabangAsal = :cabang"_s});
        // The exact opposite of the locked condition: IFNULL turns a missing status into an empty
        // one, so such a document counts as pending instead of dropping out of both kinds. A line
        // is thus either locked or pending, not both.
        v.push_back({u"QPendingMasuk"_s, mc, u"d.KodeBrg"_s, u"m.TglTerima"_s, {}, dqty, {}, {},
                     u"IFNULL(m.StatusMutasi, '') <> 'Terkunci' AND m.CabangTujuan = :cabang"_s, false, false, true});
        v.push_back({u"QPendingKeluar"_s, mc, u"d.KodeBrg"_s, u"m.TglKirim"_s, {}, dqty, {}, {},
                     u"IFNULL(m.StatusMutasi, '') <> 'Terkunci' AND m.CabangAsal = :cabang"_s, false, false, true});
        // One correction line holds a surplus and a shortage in separate columns. Each column is
        // summed by its own kind, so both results stay positive figures that buildRows adds or
        // subtracts.
        const QString ks = u"tr_koreksistc_d d JOIN tr_koreksistc_m m ON m.NoKoreksi = d.NoKoreksi"_s;
        v.push_back({u"QKoreksiTambah"_s, ks, u"d.KodeBrg"_s, u"m.TglKoreksi"_s, u"d.KodeGd"_s,
                     u"SUM(IFNULL(d.SelisihLebih, 0))"_s, money(u"IFNULL(d.SelisihLebih, 0) * IFNULL(d.Harga, 0)"_s),
                     money(u"IFNULL(d.SelisihLebih, 0) * IFNULL(d.Harga, 0)"_s), {}});
        v.push_back({u"QKoreksiKurang"_s, ks, u"d.KodeBrg"_s, u"m.TglKoreksi"_s, u"d.KodeGd"_s,
                     u"SUM(IFNULL(d.SelisihKurang, 0))"_s, money(u"IFNULL(d.SelisihKurang, 0) * IFNULL(d.Harga, 0)"_s),
                     money(u"IFNULL(d.SelisihKurang, 0) * IFNULL(d.Harga, 0)"_s), {}});
        // Toll documents have no warehouse column here, so they count for the whole branch even
        // when a warehouse is chosen. In purchases 'DSV' is the source and the chosen branch the
        // destination.
        v.push_back({u"QMaklonBeli"_s, u"%S.tr_belimaklon_d d JOIN %S.tr_belimaklon_m m ON m.NoBeliMaklon = d.NoBeliMaklon"_s,
                     u"d.KodeBrg"_s, u"m.TglBeliMaklon"_s, {}, u"SUM(IFNULL(d.Jml, 0))"_s,
                     money(u"IFNULL(d.Jml, 0) * IFNULL(d.Harga, 0)"_s), money(u"IFNULL(d.Jml, 0) * IFNULL(d.Harga, 0)"_s),
                     u"m.CabangAsal = 'DSV' AND m.CabangTujuan = :cabang"_s});
        // The direction is the reverse of the toll purchases: the branch is the source and 'DSV'
        // the destination.
        v.push_back({u"QMaklonJual"_s, u"%S.tr_jualmaklon_d d JOIN %S.tr_jualmaklon_m m ON m.NoJualMaklon = d.NoJualMaklon"_s,
                     u"d.KodeBrg"_s, u"m.TglJualMaklon"_s, {}, u"SUM(IFNULL(d.Jml, 0))"_s,
                     money(u"IFNULL(d.Jml, 0) * IFNULL(d.HargaAvg, 0)"_s), money(u"IFNULL(d.Jml, 0) * IFNULL(d.HargaAvg, 0)"_s),
                     u"m.CabangTujuan = 'DSV' AND m.CabangAsal = :cabang"_s});
        // Goods coming back from 'DSV' to the branch. This kind has no field of its own: buildRows
        // takes its quantity and value off the toll sales, in the opening as well as in the
        // period.
        v.push_back({u"QReturMaklon"_s,
                     u"%S.tr_returmaklon_d d JOIN %S.tr_returmaklon_m m ON m.NoReturMaklon = d.NoReturMaklon"_s,
                     u"d.KodeBrg"_s, u"m.TglReturMaklon"_s, {}, u"SUM(IFNULL(d.Jml, 0))"_s,
                     money(u"IFNULL(d.Jml, 0) * IFNULL(d.HargaAvg, 0)"_s), money(u"IFNULL(d.Jml, 0) * IFNULL(d.HargaAvg, 0)"_s),
                     u"m.CabangAsal = 'DSV' AND m.CabangTujuan = :cabang"_s});
        // The documents that are cancelled rather than deleted.
        for (Kind &kind : v)
            if (QStringList{u"QBeli"_s, u"QRetBeli"_s, u"QJual"_s, u"QJualR"_s, u"QRetJual"_s, u"QRetJualR"_s,
                            u"QMutasiMasuk"_s, u"QMutasiKeluar"_s}
                    .contains(kind.query))
                kind.batal = u"m.TglBatal"_s;
        return v;
    }();
    return k;
}

// Makes the database name a quoted SQL identifier. A backtick inside the name is doubled, since a
// single one would end the identifier early: a`b becomes `a``b`.
QString quoted(const QString &database)
{
    QString d = database;
    d.replace(u'`', u"``"_s);
    return u'`' + d + u'`';
}

} // namespace

// Builds text and values only and does not touch the database. The item list must stay first,
// because mutasiFirstRowsEnd takes the front statement; the opening stock follows, then the kinds
// in their own order.
std::vector<MutasiStatement> mutasiStatements(const MutasiFilter &f, const QString &sharedDatabase)
{
    std::vector<MutasiStatement> out;
    const QString shared = quoted(sharedDatabase);

    // The item list: items whose group exists, but "SAP" and "SAPA".
    {
        // The two codes are left out here alone. The other statements may still sum them, but rows
        // are made from this list, so sums for an item that is not in it are never looked up.
        MutasiStatement s{u"QBarang"_s, {}, {}};
        QString where = u"a.KodeBrg NOT IN ('SAP', 'SAPA')"_s;
        // The division narrows just this list. The movement statements go on summing items of
        // other divisions, and those sums are left unused when the rows are built.
        if (!f.Divisi.trimmed().isEmpty()) {
            where += u" AND a.DivisiBrg = :divisi"_s;
            s.values.insert(u"divisi"_s, f.Divisi.trimmed());
        }
        if (!f.KodeGol.isEmpty()) {
            where += u" AND a.KodeGol = :gol"_s;
            s.values.insert(u"gol"_s, f.KodeGol);
        }
        if (!f.KodeBrg.isEmpty()) {
            where += u" AND a.KodeBrg = :kode"_s;
            s.values.insert(u"kode"_s, f.KodeBrg);
        }
        // The limit is inclusive: the item named by upToItem is itself the last row of the list.
        // It follows the same KodeBrg order as the ORDER BY below.
        if (!f.upToItem.isEmpty()) {
            where += u" AND a.KodeBrg <= :upto"_s;
            s.values.insert(u"upto"_s, f.upToItem);
        }
        // The items in key order, each with its group: read the items first,
        // or the few groups lead and the whole list is sorted afterwards.
        s.sql = u"SELECT a.KodeGol, TRIM(a.KodeBrg) AS KodeBrg, a.HargaAvg, a.NamaBrg, b.NamaGol "
                "FROM tm_barang a STRAIGHT_JOIN tm_golongan b ON b.KodeGol = a.KodeGol WHERE "_s +
                where + u" ORDER BY a.KodeBrg"_s;
        out.push_back(s);
    }
    // The opening stock rows, in base units at their base-unit price.
    {
        // These rows carry no date condition, so they count whatever the period is. The statement
        // returns plain Qty and Nilai, without the SA columns, and is therefore stored under its
        // own name.
        MutasiStatement s{u"Qsaldoawal"_s, {}, {}};
        QString where = u"1 = 1"_s;
        // Adds a condition only for a filter that is set. The column and placeholder names are
        // fixed texts from the calls below; the filter's value goes through binding and not into
        // the SQL text.
        auto cond = [&](const QString &column, const QString &name, const QString &value) {
            if (value.isEmpty())
                return;
            where += u" AND "_s + column + u" = :"_s + name;
            s.values.insert(name, value);
        };
        cond(u"b.KodeGol"_s, u"gol"_s, f.KodeGol);
        cond(u"a.KodeBrg"_s, u"kode"_s, f.KodeBrg);
        cond(u"a.KodeGd"_s, u"gd"_s, f.KodeGd);
        if (!f.upToItem.isEmpty()) {
            where += u" AND a.KodeBrg <= :upto"_s;
            s.values.insert(u"upto"_s, f.upToItem);
        }
        const QString q = base(u"a.SaldoAwal"_s, u"a.Konv"_s);
        // A row of 5 with factor 12 and HargaAvg 1000 gives Qty 60 and Nilai 60000. The conditions
        // are appended after arg(), so their text is not searched for place markers.
        s.sql = u"SELECT TRIM(a.KodeBrg) AS KodeBrg, SUM(%1) AS Qty, SUM(ROUND(%1 * IFNULL(a.HargaAvg, 0), 4)) AS Nilai "
                "FROM tb_saldoawal a JOIN tm_barang b ON b.KodeBrg = a.KodeBrg WHERE "_s.arg(q) +
                where + u" GROUP BY TRIM(a.KodeBrg)"_s;
        out.push_back(s);
    }
    for (const Kind &k : kinds()) {
        // One pass over the kind's lines up to the end of the period: the
        // opening (before the first day) and the period (from the first day)
        // summed side by side; a pending kind, everything up to the end.
        const bool split = k.opening && k.period;
        // A kind that is neither split nor pending has no sums to ask for.
        if (!split && !k.pending)
            continue;
        MutasiStatement s;
        s.name = k.query;
        QString from = k.from;
        // Replaces every %S, as the toll and branch transfer kinds name the shared database twice,
        // once for the lines and once for the headers.
        from.replace(u"%S"_s, shared);
        QStringList where;
        if (!k.where.isEmpty()) {
            where << k.where;
            s.values.insert(u"cabang"_s, f.Cabang);
        }
        if (!k.batal.isEmpty())
            where << notCancelled(k.batal);
        // Whole days, compared on the date column itself so that its index
        // can serve: up to the end of the last day.
        where << u"%1 < :tgl2 + INTERVAL 1 DAY"_s.arg(k.date);
        // With 31 January as the last day the limit is before 1 February 00:00, so a document
        // entered at 23:59 on the 31st still counts.
        s.values.insert(u"tgl2"_s, f.tgl2);
        if (!f.KodeGol.isEmpty()) {
            // The group is a column of the item table, which is joined only when a group is asked
            // for; otherwise the statement is spared the join. The inner join also leaves out
            // lines whose item is not in tm_barang.
            from += u" JOIN tm_barang s ON s.KodeBrg = "_s + k.item;
            where << u"s.KodeGol = :gol"_s;
            s.values.insert(u"gol"_s, f.KodeGol);
        }
        if (!f.KodeBrg.isEmpty()) {
            where << k.item + u" = :kode"_s;
            s.values.insert(u"kode"_s, f.KodeBrg);
        }
        // The first rows: read by the item index of the kind's lines.
        if (!f.upToItem.isEmpty()) {
            where << k.item + u" <= :upto"_s;
            s.values.insert(u"upto"_s, f.upToItem);
        }
        // A kind without a place column ignores the chosen warehouse and keeps counting the whole
        // branch, so its figures do not shrink with the warehouse filter.
        if (!f.KodeGd.isEmpty() && !k.place.isEmpty()) {
            where << k.place + u" = :gd"_s;
            s.values.insert(u"gd"_s, f.KodeGd);
        }
        // The sums of the lines on one side of the first day.
        const auto side = [&](const QString &sum, const QString &condition) {
            // A kind without a value still needs the column, since buildRows reads the same four
            // names from every split statement.
            if (sum.isEmpty())
                return u"0"_s;
            // The cut below works by position, so any other form of text would give broken SQL.
            // Q_ASSERT checks this in debug builds only.
            Q_ASSERT(sum.startsWith(u"SUM("_s) && sum.endsWith(u')'));
            // Drops the 4 characters of "SUM(" and the closing parenthesis, 5 in all, and sums
            // again under the condition: SUM(IFNULL(d.Total, 0)) becomes SUM(IF(m.TglKirim <
            // :tgl1, IFNULL(d.Total, 0), 0)). Lines of the other side add 0.
            return u"SUM(IF(%1, %2, 0))"_s.arg(condition, sum.mid(4, sum.size() - 5));
        };
        QString columns;
        if (split) {
            // The two conditions meet exactly at the first day, so a dated line falls on one side
            // only. A movement at 00:00 on the first day belongs to the period, one a second
            // earlier to the opening.
            const QString before = k.date + u" < :tgl1"_s, inside = k.date + u" >= :tgl1"_s;
            s.values.insert(u"tgl1"_s, f.tgl1);
            columns = u"%1 AS QtySA, %2 AS NilaiSA, %3 AS Qty, %4 AS Nilai"_s.arg(
                side(k.qty, before), side(k.valueOpening, before), side(k.qty, inside), side(k.valuePeriod, inside));
        } else {
            // The constant 0 gives the pending result the same Nilai column as the others, so the
            // reading loop needs no special case. The missing QtySA column is what marks it as
            // having no opening part.
            columns = k.qty + u" AS Qty, 0 AS Nilai"_s;
        }
        // The four texts are filled in by one arg() call, so a place marker inside one of them
        // would not be replaced by another. Grouping by the trimmed code merges lines that differ
        // only in surrounding spaces.
        s.sql = u"SELECT TRIM(%1) AS KodeBrg, %2 FROM %3 WHERE %4 GROUP BY TRIM(%1)"_s.arg(
            k.item, columns, from, where.join(u" AND "_s));
        out.push_back(s);
    }
    return out;
}

const QStringList &mutasiFields()
{
    // The names become the column names of MutasiRows and the keys of MutasiRow::operator[], so a
    // renamed entry breaks whoever asks for the old name. An entry's position here must equal its
    // FieldIndex value.
    static const QStringList f = {
        u"SaldoAwalAsli"_s, u"SaldoAwal"_s, u"NilaiSaldoAwal"_s, u"Pembelian"_s, u"NilaiBeli"_s, u"ReturBeli"_s,
        u"NilaiReturBeli"_s, u"ProduksiBahan"_s, u"NilaiProduksiBahan"_s, u"ProduksiJadi"_s, u"NilaiProduksiJadi"_s,
        u"Produksi"_s, u"NilaiProduksi"_s, u"PenjualanGrosir"_s, u"NilaiJual"_s, u"PenjualanRetail"_s, u"NilaiJualR"_s,
        u"Penjualan"_s, u"NilaiJualTotal"_s, u"ReturJualGrosir"_s, u"NilaiReturJual"_s, u"ReturJualRetail"_s,
        u"NilaiReturJualR"_s, u"ReturJual"_s, u"NilaiReturJualTotal"_s, u"MutasiMasuk"_s, u"NilaiMutasiMasuk"_s,
        u"MutasiKeluar"_s, u"NilaiMutasiKeluar"_s, u"MutasiCabangMasuk"_s, u"NilaiMutasiCabangMasuk"_s,
        u"MutasiCabangKeluar"_s, u"NilaiMutasiCabangKeluar"_s, u"Mutasi"_s, u"NilaiMutasi"_s, u"MutasiPendingMasuk"_s,
        u"MutasiPendingKeluar"_s, u"KoreksiTambah"_s, u"NilaiKoreksiTambah"_s, u"KoreksiKurang"_s,
        u"NilaiKoreksiKurang"_s, u"MaklonBeli"_s, u"NilaiMaklonBeli"_s, u"MaklonJual"_s, u"NilaiMaklonJual"_s,
        u"SaldoAkhir"_s, u"NilaiSaldoAkhir"_s, u"SAKoreksiTambah"_s, u"SAKoreksiKurang"_s, u"SANilaiBeli"_s,
        u"SANilaiReturBeli"_s, u"SANilaiReturJual"_s, u"SANilaiKoreksiTambah"_s, u"SANilaiKoreksiKurang"_s,
        u"SANilaiMutasiMasuk"_s, u"SANilaiMutasiKeluar"_s, u"SANilaiMutasiCabangMasuk"_s,
        u"SANilaiMutasiCabangKeluar"_s, u"SANilaiProduksiJadi"_s, u"SANilaiProduksiMentah"_s, u"SANilaiJual"_s,
        u"SANilaiMaklonBeli"_s, u"SANilaiMaklonJual"_s,
    };
    return f;
}

namespace {

// A row's fields by their place in mutasiFields().
enum FieldIndex : int {
    // A new field goes in at the same place here and in mutasiFields(). Only the counts are
    // checked, so two entries swapped in one of the lists would show figures under the wrong name
    // without any error.
    fSaldoAwalAsli, fSaldoAwal, fNilaiSaldoAwal, fPembelian, fNilaiBeli, fReturBeli, fNilaiReturBeli, fProduksiBahan,
    fNilaiProduksiBahan, fProduksiJadi, fNilaiProduksiJadi, fProduksi, fNilaiProduksi, fPenjualanGrosir, fNilaiJual,
    fPenjualanRetail, fNilaiJualR, fPenjualan, fNilaiJualTotal, fReturJualGrosir, fNilaiReturJual, fReturJualRetail,
    fNilaiReturJualR, fReturJual, fNilaiReturJualTotal, fMutasiMasuk, fNilaiMutasiMasuk, fMutasiKeluar,
    fNilaiMutasiKeluar, fMutasiCabangMasuk, fNilaiMutasiCabangMasuk, fMutasiCabangKeluar, fNilaiMutasiCabangKeluar,
    fMutasi, fNilaiMutasi, fMutasiPendingMasuk, fMutasiPendingKeluar, fKoreksiTambah, fNilaiKoreksiTambah,
    fKoreksiKurang, fNilaiKoreksiKurang, fMaklonBeli, fNilaiMaklonBeli, fMaklonJual, fNilaiMaklonJual, fSaldoAkhir,
    fNilaiSaldoAkhir, fSAKoreksiTambah, fSAKoreksiKurang, fSANilaiBeli, fSANilaiReturBeli, fSANilaiReturJual,
    fSANilaiKoreksiTambah, fSANilaiKoreksiKurang, fSANilaiMutasiMasuk, fSANilaiMutasiKeluar,
    fSANilaiMutasiCabangMasuk, fSANilaiMutasiCabangKeluar, fSANilaiProduksiJadi, fSANilaiProduksiMentah, fSANilaiJual,
    fSANilaiMaklonBeli, fSANilaiMaklonJual,
    // Stays last: enumerators count from 0, so its value is the number of fields before it and
    // sizes the working array.
    fieldCount
};

// The quantity and value of one item in one result. The default one stands for an item without
// movements and counts as zero in the sums.
struct Sums {
    db::Currency qty, nilai;
};
using Result = QHash<QString, Sums>; // by upper-case trimmed item code

} // namespace

namespace {

// Reads a statement's rows; nullptr when the reading was stopped.
using StatementReader = std::function<std::shared_ptr<db::Dataset>(const MutasiStatement &, int done, int total)>;

// Works in two phases, first all reading, then all arithmetic in memory. Stopping can only happen
// in the first phase, and it returns nullopt, so a caller gets the complete list or none. Either
// callback may be empty; statementsRun reports the first phase, progress the second.
std::optional<std::vector<MutasiRow>> buildRows(const StatementReader &read, const MutasiFilter &f,
                                                const QString &sharedDatabase,
                                                const std::function<void(int, int)> &progress,
                                                const std::function<void(int, int)> &statementsRun)
{
    // Every statement runs before any row is built.
    const std::vector<MutasiStatement> statements = mutasiStatements(f, sharedDatabase);
    // Set by the QBarang statement, which mutasiStatements puts into every list; the row loop
    // below relies on that and does not test for null.
    std::shared_ptr<db::Dataset> items;
    QHash<QString, Result> results;
    for (size_t n = 0; n < statements.size(); ++n) {
        const MutasiStatement &s = statements[n];
        // The reader gets the number of statements already finished, 0 for the first, while
        // statementsRun further down is told the count including the current one.
        std::shared_ptr<db::Dataset> q = read(s, int(n), int(statements.size()));
        if (!q)
            return std::nullopt;
        if (s.name == u"QBarang") {
            items = std::move(q);
        } else {
            // A kind's opening and period side by side, or its one sum.
            const int qty = q->fieldIndex(u"Qty"_s), nilai = q->fieldIndex(u"Nilai"_s);
            // Present only in a split statement; a negative index means the result has a single
            // pair of sums.
            const int qtySA = q->fieldIndex(u"QtySA"_s), nilaiSA = q->fieldIndex(u"NilaiSA"_s);
            Result &r = results[s.name];
            Result *opening = qtySA >= 0 ? &results[u"QSA"_s + s.name.mid(1)] : nullptr;
            for (int i = 0; i < q->recordCount(); ++i) {
                // The code is the first column of each of these statements. Trimming and upper
                // case make it the same key as the one built from the item list, so "ab1 " in a
                // document meets item "AB1".
                const QString key = q->cell(i, 0).toString().trimmed().toUpper();
                r.insert(key, {db::values::toCurrency(q->cell(i, qty)), db::values::toCurrency(q->cell(i, nilai))});
                if (opening)
                    opening->insert(key, {db::values::toCurrency(q->cell(i, qtySA)),
                                          db::values::toCurrency(q->cell(i, nilaiSA))});
            }
        }
        if (statementsRun)
            statementsRun(int(n) + 1, int(statements.size()));
    }

    // Each result found once, not once per item.
    static const Result none;
    // constFind leaves the hash unchanged on a miss, where operator[] would insert an entry. The
    // references handed out stay usable because results is not modified after this point.
    const auto result = [&](const QString &query) -> const Result & {
        const auto it = results.constFind(query);
        return it == results.cend() ? none : *it;
    };
    // These names must match the statements' names to the letter, with "QSA" for the opening. A
    // misspelt one raises no error: it yields the empty result, and the column reads 0 for every
    // item.
    const Result &rSaldoAwal = result(u"Qsaldoawal"_s);
    const Result &rSABeli = result(u"QSABeli"_s);
    const Result &rSARetBeli = result(u"QSARetBeli"_s);
    const Result &rSAProduksiBahan = result(u"QSAProduksiBahan"_s);
    const Result &rSAProduksiJadi = result(u"QSAProduksiJadi"_s);
    const Result &rSAJual = result(u"QSAJual"_s);
    const Result &rSAJualR = result(u"QSAJualR"_s);
    const Result &rSARetJual = result(u"QSARetJual"_s);
    const Result &rSARetJualR = result(u"QSARetJualR"_s);
    const Result &rSAMutasiMasuk = result(u"QSAMutasiMasuk"_s);
    const Result &rSAMutasiKeluar = result(u"QSAMutasiKeluar"_s);
    const Result &rSAMutasiCabangMasuk = result(u"QSAMutasiCabangMasuk"_s);
    const Result &rSAMutasiCabangKeluar = result(u"QSAMutasiCabangKeluar"_s);
    const Result &rSAKoreksiTambah = result(u"QSAKoreksiTambah"_s);
    const Result &rSAKoreksiKurang = result(u"QSAKoreksiKurang"_s);
    const Result &rSAMaklonBeli = result(u"QSAMaklonBeli"_s);
    const Result &rSAMaklonJual = result(u"QSAMaklonJual"_s);
    const Result &rSAReturMaklon = result(u"QSAReturMaklon"_s);
    const Result &rBeli = result(u"QBeli"_s);
    const Result &rRetBeli = result(u"QRetBeli"_s);
    const Result &rProduksiBahan = result(u"QProduksiBahan"_s);
    const Result &rProduksiJadi = result(u"QProduksiJadi"_s);
    const Result &rJual = result(u"QJual"_s);
    const Result &rJualR = result(u"QJualR"_s);
    const Result &rRetJual = result(u"QRetJual"_s);
    const Result &rRetJualR = result(u"QRetJualR"_s);
    const Result &rMutasiMasuk = result(u"QMutasiMasuk"_s);
    const Result &rMutasiKeluar = result(u"QMutasiKeluar"_s);
    const Result &rMutasiCabangMasuk = result(u"QMutasiCabangMasuk"_s);
    const Result &rMutasiCabangKeluar = result(u"QMutasiCabangKeluar"_s);
    const Result &rPendingMasuk = result(u"QPendingMasuk"_s);
    const Result &rPendingKeluar = result(u"QPendingKeluar"_s);
    const Result &rKoreksiTambah = result(u"QKoreksiTambah"_s);
    const Result &rKoreksiKurang = result(u"QKoreksiKurang"_s);
    const Result &rMaklonBeli = result(u"QMaklonBeli"_s);
    const Result &rMaklonJual = result(u"QMaklonJual"_s);
    const Result &rReturMaklon = result(u"QReturMaklon"_s);
    // Checked when compiling: the enum and the row's array have the same size. The list of names
    // can only be compared at run time, in debug builds, by the assertion that follows.
    static_assert(fieldCount == MutasiRow::kFields);
    Q_ASSERT(mutasiFields().size() == fieldCount);
    std::vector<MutasiRow> rows;
    const int n = items->recordCount();
    rows.reserve(size_t(n));
    // Column positions are looked up once, before the loop, instead of by name for each item.
    const int iGol = items->fieldIndex(u"KodeGol"_s), iKode = items->fieldIndex(u"KodeBrg"_s),
              iAvg = items->fieldIndex(u"HargaAvg"_s), iNama = items->fieldIndex(u"NamaBrg"_s),
              iNamaGol = items->fieldIndex(u"NamaGol"_s);
    for (int i = 0; i < n; ++i) {
        MutasiRow row;
        row.Nomor = i + 1;
        row.KodeBarang = items->cell(i, iKode).toString().trimmed();
        row.NamaBarang = items->cell(i, iNama).toString();
        row.KodeGOl = items->cell(i, iGol).toString();
        row.NamaGol = items->cell(i, iNamaGol).toString();
        // Must be formed like the keys of the results, trimmed and in upper case, while the row
        // itself keeps the code in its own case.
        const QString key = row.KodeBarang.toUpper();
        // QHash::value gives a default Sums for a missing key, so an item without movements of a
        // kind needs no test.
        auto get = [&](const Result &result) { return result.value(key); };
        // Computed in place, stored in the row once at the end.
        std::array<db::Currency, fieldCount> v{};

        // Opening.
        const Sums sa = get(rSaldoAwal);
        const Sums saBeli = get(rSABeli), saRetBeli = get(rSARetBeli), saBahan = get(rSAProduksiBahan),
                   saJadi = get(rSAProduksiJadi), saJual = get(rSAJual), saJualR = get(rSAJualR),
                   saRetJual = get(rSARetJual), saRetJualR = get(rSARetJualR),
                   saMasuk = get(rSAMutasiMasuk), saKeluar = get(rSAMutasiKeluar),
                   saCMasuk = get(rSAMutasiCabangMasuk), saCKeluar = get(rSAMutasiCabangKeluar),
                   saTambah = get(rSAKoreksiTambah), saKurang = get(rSAKoreksiKurang),
                   saMBeli = get(rSAMaklonBeli), saMJual = get(rSAMaklonJual),
                   saMRetur = get(rSAReturMaklon);
        // The stored opening rows alone, before any movement. SaldoAwal next to it adds what
        // happened between them and the first day of the period.
        v[fSaldoAwalAsli] = sa.qty;
        // Incoming kinds add, outgoing ones subtract, and toll returns reduce the toll sales. With
        // 100 stored, 50 bought, 30 sold, and toll sales of 20 with 5 returned, the opening is 100
        // + 50 - 30 - (20 - 5) = 105.
        v[fSaldoAwal] = sa.qty + saBeli.qty + saMBeli.qty + saTambah.qty + saRetJual.qty + saRetJualR.qty +
                        saMasuk.qty - saKeluar.qty + saCMasuk.qty - saCKeluar.qty + saJadi.qty - saBahan.qty -
                        saJualR.qty - saJual.qty - (saMJual.qty - saMRetur.qty) - saRetBeli.qty - saKurang.qty;
        v[fSAKoreksiTambah] = saTambah.qty;
        v[fSAKoreksiKurang] = saKurang.qty;
        v[fSANilaiBeli] = saBeli.nilai;
        v[fSANilaiReturBeli] = saRetBeli.nilai;
        v[fSANilaiReturJual] = saRetJual.nilai;
        v[fSANilaiKoreksiTambah] = saTambah.nilai;
        v[fSANilaiKoreksiKurang] = saKurang.nilai;
        v[fSANilaiMutasiMasuk] = saMasuk.nilai;
        v[fSANilaiMutasiKeluar] = saKeluar.nilai;
        v[fSANilaiMutasiCabangMasuk] = saCMasuk.nilai;
        v[fSANilaiMutasiCabangKeluar] = saCKeluar.nilai;
        v[fSANilaiProduksiJadi] = saJadi.nilai;
        v[fSANilaiProduksiMentah] = saBahan.nilai;
        v[fSANilaiJual] = saJual.nilai;
        v[fSANilaiMaklonBeli] = saMBeli.nilai;
        // Net of the toll returns, so the opening value below subtracts a single toll sales
        // figure, in step with the quantity above.
        v[fSANilaiMaklonJual] = saMJual.nilai - saMRetur.nilai;

        // Period.
        auto put = [&](const Result &result, FieldIndex qty, int nilai) {
            // Copies the period sums of one kind into its two fields. The value index is a plain
            // int so that -1 can say the kind has no value field.
            const Sums s = get(result);
            v[qty] = s.qty;
            if (nilai >= 0)
                v[size_t(nilai)] = s.nilai;
        };
        put(rBeli, fPembelian, fNilaiBeli);
        put(rRetBeli, fReturBeli, fNilaiReturBeli);
        put(rProduksiBahan, fProduksiBahan, fNilaiProduksiBahan);
        put(rProduksiJadi, fProduksiJadi, fNilaiProduksiJadi);
        put(rJual, fPenjualanGrosir, fNilaiJual);
        put(rJualR, fPenjualanRetail, fNilaiJualR);
        put(rRetJual, fReturJualGrosir, fNilaiReturJual);
        put(rRetJualR, fReturJualRetail, fNilaiReturJualR);
        put(rMutasiMasuk, fMutasiMasuk, fNilaiMutasiMasuk);
        put(rMutasiKeluar, fMutasiKeluar, fNilaiMutasiKeluar);
        put(rMutasiCabangMasuk, fMutasiCabangMasuk, fNilaiMutasiCabangMasuk);
        put(rMutasiCabangKeluar, fMutasiCabangKeluar, fNilaiMutasiCabangKeluar);
        // Pending transfers have quantities only and serve as information: neither the net
        // transfers nor the closing balance takes them in.
        put(rPendingMasuk, fMutasiPendingMasuk, -1);
        put(rPendingKeluar, fMutasiPendingKeluar, -1);
        put(rKoreksiTambah, fKoreksiTambah, fNilaiKoreksiTambah);
        put(rKoreksiKurang, fKoreksiKurang, fNilaiKoreksiKurang);
        // Lines may cancel in quantity but not in value: +5 at 100 and -5 at 120 leave quantity 0
        // and value -100. Clearing it keeps a value from standing beside a zero correction, and as
        // this runs before the closing value, it stays out of that too.
        if (v[fKoreksiTambah].isZero())
            v[fNilaiKoreksiTambah] = {};
        if (v[fKoreksiKurang].isZero())
            v[fNilaiKoreksiKurang] = {};
        put(rMaklonBeli, fMaklonBeli, fNilaiMaklonBeli);
        // Toll returns are netted here, since no field shows them separately: 20 sold and 5
        // returned appear as 15.
        const Sums mj = get(rMaklonJual), mr = get(rReturMaklon);
        v[fMaklonJual] = mj.qty - mr.qty;
        v[fNilaiMaklonJual] = mj.nilai - mr.nilai;
        // Net of warehouse moves and branch transfers together. The closing quantity uses this
        // figure, so the four parts must not be added to it again.
        v[fMutasi] = v[fMutasiMasuk] - v[fMutasiKeluar] + v[fMutasiCabangMasuk] - v[fMutasiCabangKeluar];
        v[fNilaiMutasi] = v[fNilaiMutasiMasuk] - v[fNilaiMutasiKeluar] + v[fNilaiMutasiCabangMasuk] -
                          v[fNilaiMutasiCabangKeluar];
        // Finished goods less materials, negative for an item that is mostly consumed: 10 made and
        // 25 used give -15. The closing balance takes this net figure in quantity and in value.
        v[fProduksi] = v[fProduksiJadi] - v[fProduksiBahan];
        v[fNilaiProduksi] = v[fNilaiProduksiJadi] - v[fNilaiProduksiBahan];
        v[fPenjualan] = v[fPenjualanGrosir] + v[fPenjualanRetail];
        v[fNilaiJualTotal] = v[fNilaiJual] + v[fNilaiJualR];
        v[fReturJual] = v[fReturJualGrosir] + v[fReturJualRetail];
        v[fNilaiReturJualTotal] = v[fNilaiReturJual] + v[fNilaiReturJualR];

        // Closing; pending transfers stay out.
        v[fSaldoAkhir] = v[fSaldoAwal] + v[fPembelian] + v[fMaklonBeli] + v[fKoreksiTambah] +
                         v[fReturJualGrosir] + v[fReturJualRetail] + v[fMutasi] + v[fProduksi] -
                         v[fPenjualanRetail] - v[fPenjualanGrosir] - v[fMaklonJual] -
                         v[fKoreksiKurang] - v[fReturBeli];

        // Values.
        const db::Currency ov = sa.nilai + v[fSANilaiBeli] + v[fSANilaiMaklonBeli] + v[fSANilaiReturJual] +
                                v[fSANilaiKoreksiTambah] + v[fSANilaiMutasiMasuk] +
                                v[fSANilaiMutasiCabangMasuk] + v[fSANilaiProduksiJadi] - v[fSANilaiJual] -
                                v[fSANilaiMaklonJual] - v[fSANilaiReturBeli] - v[fSANilaiKoreksiKurang] -
                                v[fSANilaiMutasiKeluar] - v[fSANilaiMutasiCabangKeluar] -
                                v[fSANilaiProduksiMentah];
        // With this option a zero quantity shows no value, and the closing value is the closing
        // quantity times the item's present HargaAvg, not a carried balance: 12 left at 2500 give
        // 30000, whatever the movements were worth.
        if (f.abaikanSaldo0) {
            v[fNilaiSaldoAwal] = v[fSaldoAwal].isZero() ? db::Currency() : ov;
            v[fNilaiSaldoAkhir] = v[fSaldoAkhir].isZero()
                                    ? db::Currency()
                                    : v[fSaldoAkhir] * db::values::toCurrency(items->cell(i, iAvg));
        } else {
            // Without the option the opening value is shown even when the quantity is 0.
            v[fNilaiSaldoAwal] = ov;
            // Carries the value forward: opening plus incoming less outgoing. An opening of 1000
            // with purchases of 500 and sales of 300 closes at 1200. Production enters as its net
            // value, while transfers enter as their four separate parts, so the net NilaiMutasi is
            // not used.
            v[fNilaiSaldoAkhir] = ov + v[fNilaiBeli] + v[fNilaiMaklonBeli] + v[fNilaiReturJualTotal] +
                                  v[fNilaiKoreksiTambah] + v[fNilaiMutasiMasuk] +
                                  v[fNilaiMutasiCabangMasuk] + v[fNilaiProduksi] - v[fNilaiJualTotal] -
                                  v[fNilaiMaklonJual] - v[fNilaiReturBeli] - v[fNilaiKoreksiKurang] -
                                  v[fNilaiMutasiKeluar] - v[fNilaiMutasiCabangKeluar];
        }
        row.v = v;
        rows.push_back(std::move(row));
        if (progress)
            progress(i + 1, n);
    }
    return rows;
}

// The statement with its values bound.
void prepare(db::Query &q, const MutasiStatement &s)
{
    // Values bind by name, so one entry serves a placeholder that stands in several places, as
    // :tgl1 does in the conditions of both sides.
    q.setSql(s.sql);
    q.bind(s.values);
}

} // namespace

// Finds a figure by its name in mutasiFields(). An unknown name returns zero and no error, so a
// misspelt field looks like an item without movement.
db::Currency MutasiRow::operator[](const QString &field) const
{
    // Built on the first call and shared by all rows, so a lookup costs one hash access instead of
    // a search through the list.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < mutasiFields().size(); ++i)
            h.insert(mutasiFields()[i], i);
        return h;
    }();
    const auto it = index.constFind(field);
    return it == index.cend() ? db::Currency() : v[size_t(*it)];
}

// Reads each statement to the end on the caller's connection and cannot be stopped; the two
// callbacks only report how far it is.
std::vector<MutasiRow> analisaMutasi(db::Connection &connection, const MutasiFilter &f, const QString &sharedDatabase,
                                     const std::function<void(int, int)> &progress,
                                     const std::function<void(int, int)> &statementsRun)
{
    const auto read = [&](const MutasiStatement &s, int, int) {
        auto q = std::make_shared<db::Query>(connection);
        prepare(*q, s);
        q->open();
        return std::shared_ptr<db::Dataset>(std::move(q));
    };
    // The optional can be dereferenced without a test, because this reader never returns a null
    // pointer and that is the one case in which buildRows returns nullopt.
    return *buildRows(read, f, sharedDatabase, progress, statementsRun);
}

// goOn is handed to the cancellable read of each statement with the number already finished and
// the total. A stopped read comes back as nullptr, which ends buildRows with nullopt and no
// partial rows.
std::optional<std::vector<MutasiRow>> analisaMutasiStoppable(db::Connection &connection, const MutasiFilter &f,
                                                             const QString &sharedDatabase,
                                                             const std::function<bool(int, int)> &goOn)
{
    const auto read = [&](const MutasiStatement &s, int done, int total) {
        // Serves only to turn the statement and its values into finished SQL text; it is not
        // opened here. The reading itself gets that text and the connection's parameters.
        db::Query q(connection);
        prepare(q, s);
        return std::shared_ptr<db::Dataset>(
            db::readCancellable(connection.params(), q.expandedSql(), [&] { return goOn(done, total); }));
    };
    return buildRows(read, f, sharedDatabase, {}, {});
}

// Lays out five descriptive columns followed by the figures in the order of mutasiFields(). cell()
// counts on this layout, so a column added in front means changing its cases and its offset of 5.
MutasiRows::MutasiRows()
{
    QStringList names = {u"Nomor"_s, u"KodeBarang"_s, u"NamaBarang"_s, u"KodeGOl"_s, u"NamaGol"_s};
    std::vector<db::FieldType> types = {db::FieldType::Integer, db::FieldType::String, db::FieldType::String,
                                        db::FieldType::String, db::FieldType::String};
    names += mutasiFields();
    // resize keeps the five types given above and fills the rest with Currency, one for each name
    // just appended, so both lists end up equally long.
    types.resize(size_t(names.size()), db::FieldType::Currency);
    setStructure(names, types);
}

void MutasiRows::setRows(std::vector<MutasiRow> rows)
{
    // Takes the rows over without copying them; the cursor is reset afterwards, as its position
    // belonged to the previous rows.
    m_rows = std::move(rows);
    resetCursor();
}

QVariant MutasiRows::cell(int row, int column) const
{
    // A row outside the list gives an invalid QVariant, which covers an empty list as well.
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    const MutasiRow &r = m_rows[size_t(row)];
    switch (column) {
    case 0:
        return r.Nomor;
    case 1:
        return r.KodeBarang;
    case 2:
        return r.NamaBarang;
    case 3:
        return r.KodeGOl;
    case 4:
        return r.NamaGol;
    default:
        // Figures start at column 5: column 6 reads v[1], which is SaldoAwal. Testing the lower
        // bound too keeps a negative column from becoming a huge array index.
        if (column - 5 < MutasiRow::kFields && column >= 5)
            return QVariant::fromValue(r.v[size_t(column - 5)]);
        return {};
    }
}

// Returns the code of the last item among the first `items` rows, in the form upToItem expects. If
// the list is shorter than that, the result is empty, and an empty upToItem means no limit.
QString mutasiFirstRowsEnd(db::Connection &connection, const MutasiFilter &f, int items)
{
    // The item list's own statement, cut after the wanted item.
    MutasiFilter all = f;
    // An earlier limit would cut the list before the wanted item is reached.
    all.upToItem.clear();
    // Takes the item list as the first statement. The empty database name does no harm here, since
    // that statement reads no shared table.
    const MutasiStatement list = mutasiStatements(all, QString()).front();
    // OFFSET counts from 0: for 50 items it skips 49 and reads the 50th. Zero or a negative number
    // is raised to offset 0 and gives the first item.
    db::Query q(connection, list.sql + u" LIMIT 1 OFFSET %1"_s.arg(std::max(items - 1, 0)));
    q.bind(list.values);
    q.open();
    return q.isEmpty() ? QString() : q.field(u"KodeBrg"_s).asString();
}

// Calls the stored procedure once per item code for a single warehouse. Without a warehouse it
// returns before a transaction is begun.
void hitungUlangStock(db::Connection &connection, const QString &kodeGd, const QStringList &kodeBrg)
{
    if (kodeGd.isEmpty())
        return;
    // One transaction spans all the calls, and the commit comes after the last, so the items are
    // committed together and not one by one.
    db::Transaction t(connection);
    for (const QString &kode : kodeBrg) {
        db::Query q(connection, u"CALL HitungPosisiStock(:kode, :gd)"_s);
        q.bind(u"kode"_s, kode);
        q.bind(u"gd"_s, kodeGd);
        q.exec();
    }
    t.commit();
}

} // namespace inventory
