#include "inventory/StockCard.h"

#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "platform/db/Values.h"
#include "platform/report/Format.h"

#include <QVariant>

#include <algorithm>

#include <vector>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

// The base-unit quantity of a line: quantity times its factor, a missing
// quantity 0 and a missing or zero factor 1, to the four decimals stock is
// kept in.
QString baseQuantity(const QString &quantity, const QString &factor)
{
    return u"ROUND(IFNULL(%1, 0) * IF(IFNULL(%2, 0) = 0, 1, %2), 4)"_s.arg(quantity, factor);
}

QString asStored(const QString &quantity)
{
    return u"ROUND(IFNULL(%1, 0), 4)"_s.arg(quantity);
}

// One source of movements: its rows as the card's columns.
struct Source {
    QString urut;
    QString kode;
    QString gudang;
    QString tanggal;   // the column whose date part dates the row
    QString debet;
    QString kredit;
    QString nobukti;
    QString item;
    QString from;      // tables and joins
    QString where;     // the item's condition, and the source's own
    // The cancellation of a document: its header's TglBatal, the code and the text.
    QString batal;
    QString urutBatal;
    QString kodeBatal;
};

std::vector<Source> sources(const QString &shared)
{
    const QString inLine = u"d.KodeBrg = :KodeBrg"_s;
    const QString jml = baseQuantity(u"d.Jml"_s, u"d.Konv"_s);
    // A sales return counts in its invoice line's unit, with that line's
    // factor (as stk_KonvRetJual gives it, in double precision).
    const QString returnJml = baseQuantity(
        u"d.Jml"_s, u"CAST(IFNULL((SELECT j.Konv FROM tr_jual_d j WHERE j.NoJual = d.NoJual AND j.ItemJual = d.ItemJual"
                    u" LIMIT 1), d.Konv) AS DOUBLE)"_s);
    const QString jumlah = baseQuantity(u"d.Jumlah"_s, u"d.Konv"_s);
    // The descriptions the stock ledger writes: those of stk_KetJual and
    // stk_KetKoreksi, written out here (a stored function called for each of
    // 100,000 rows took a third of the card's read).
    const QString custSales = u"CONCAT(IFNULL(m.NamaCust, ''), IFNULL(m.KodeSales, ''))"_s;
    const QString koreksi = u"IF(TRIM(IFNULL(m.Keterangan, '')) = '', 'KOREKSI STOCK',"
                            u" LEFT(CONCAT('KOREKSI STOCK - ', m.Keterangan), 100))"_s;
    const QString koreksiGd = u"IFNULL(NULLIF(d.KodeGd, ''), m.KodeGDKoreksi)"_s;
    const QString locked = u"m.StatusMutasi = 'Terkunci'"_s;
    const QString pending = u"IF(m.StatusMutasi = 'Terkunci', '', '(Pending) ')"_s;
    const auto s = [&](const QString &table) { return shared + u'.' + table; };
    // This branch is every name the group's branch table gives this
    // database (a branch split by division has several), as the stock
    // ledger counts it.
    const QString thisBranch = u"(SELECT c.Cabang FROM "_s + s(u"tm_cabang"_s) + u" c WHERE c.DatabaseName = DATABASE())"_s;
    const QString fromBranch = u"m.CabangAsal IN "_s + thisBranch + u" AND m.CabangTujuan = 'DSV'"_s;
    const QString toBranch = u"m.CabangTujuan IN "_s + thisBranch + u" AND m.CabangAsal = 'DSV'"_s;

    return {
        {u"'D1'"_s, u"m.NamaSupp"_s, u"d.KodeGd"_s, u"m.TglBeli"_s, jml, u"0"_s,
         u"CONCAT(m.TransBeli, '-', m.NoBeli)"_s, u"d.ItemBeli"_s,
         u"tr_beli_m m JOIN tr_beli_d d ON d.NoBeli = m.NoBeli AND d.TransBeli = m.TransBeli"_s, inLine,
         u"m.TglBatal"_s, u"'KX1'"_s, u"'BATAL BELI'"_s},
        {u"'K1'"_s, u"'RETBELI'"_s, u"d.KodeGd"_s, u"m.TglRetB"_s, u"0"_s, jml,
         u"CONCAT(m.TransRetB, '-', m.NoRetB)"_s, u"d.ItemRetB"_s,
         u"tr_retbeli_m m JOIN tr_retbeli_d d ON d.NoRetB = m.NoRetB"_s, inLine,
         u"m.TglBatal"_s, u"'DX1'"_s, u"'BATAL RETBELI'"_s},
        {u"'K4'"_s, custSales, u"d.KodeGd"_s, u"m.TglJual"_s, u"0"_s, jml,
         u"CONCAT(m.TransRetail, '-', m.NoJualR)"_s, u"d.ItemJual"_s,
         u"tr_jualr_m m JOIN tr_jualr_d d ON d.NoJualR = m.NoJualR AND d.TransRetail = m.TransRetail"_s, inLine,
         u"m.TglBatal"_s, u"'DX4'"_s, u"'BTL JUALR'"_s},
        {u"'D5'"_s, u"m.NamaCust"_s, u"d.KodeGd"_s, u"m.TglRetJ"_s, jml, u"0"_s,
         u"CONCAT(m.TransRetJ, '-', m.NoRetJ)"_s, u"d.ItemRetJ"_s,
         u"tr_retjualr_m m JOIN tr_retjualr_d d ON d.NoRetJ = m.NoRetJ AND d.TransRetJ = m.TransRetJ"_s, inLine,
         u"m.TglBatal"_s, u"'KX5'"_s, u"'BTL RETJUALR'"_s},
        {u"'K6'"_s, custSales, u"d.KodeGd"_s, u"m.TglJual"_s, u"0"_s, jml,
         u"CONCAT(m.TransJual, '-', m.NoJual)"_s, u"d.ItemJual"_s,
         u"tr_jual_m m JOIN tr_jual_d d ON d.NoJual = m.NoJual AND d.TransJual = m.TransJual"_s, inLine,
         u"m.TglBatal"_s, u"'DX6'"_s, u"'BATAL JUAL'"_s},
        // The customer's name from the master; a return of an unknown customer still moves stock.
        {u"'D7'"_s, u"c.NamaCust"_s, u"d.KodeGd"_s, u"m.TglRetJ"_s, returnJml, u"0"_s,
         u"CONCAT(m.TransRetJ, '-', m.NoRetJ)"_s, u"d.ItemRetJ"_s,
         u"tr_retjual_m m JOIN tr_retjual_d d ON d.NoRetJ = m.NoRetJ"
         u" LEFT JOIN tm_customer c ON c.KodeCust = m.KodeCust"_s,
         inLine, u"m.TglBatal"_s, u"'KX7'"_s, u"'BTL RETJUAL'"_s},
        {u"'D3'"_s, koreksi, koreksiGd, u"m.TglKoreksi"_s, asStored(u"d.SelisihLebih"_s), u"0"_s,
         u"CONCAT('KR-', m.NoKoreksi)"_s, u"d.ItemDet"_s,
         u"tr_koreksistc_m m JOIN tr_koreksistc_d d ON d.NoKoreksi = m.NoKoreksi"_s,
         inLine + u" AND d.SelisihLebih > 0"_s, {}, {}, {}},
        {u"'K3'"_s, koreksi, koreksiGd, u"m.TglKoreksi"_s, u"0"_s, asStored(u"d.SelisihKurang"_s),
         u"CONCAT('KR-', m.NoKoreksi)"_s, u"d.ItemDet"_s,
         u"tr_koreksistc_m m JOIN tr_koreksistc_d d ON d.NoKoreksi = m.NoKoreksi"_s,
         inLine + u" AND d.SelisihKurang > 0"_s, {}, {}, {}},
        {u"'K11'"_s, u"CONCAT('Mutasi Keluar Ke ', IFNULL(d.KodeGdTujuan, ''))"_s, u"d.KodeGdAsal"_s,
         u"m.TglPindahGd"_s, u"0"_s, jumlah, u"d.NoPindahGd"_s, u"d.ItemDet"_s,
         u"tr_pindahgd_m m JOIN tr_pindahgd_d d ON d.NoPindahGd = m.NoPindahGd"_s, inLine,
         u"m.TglBatal"_s, u"'DX11'"_s, u"'BATAL MUTASI GD'"_s},
        {u"'K11'"_s, u"CONCAT('Mutasi Masuk dr ', IFNULL(d.KodeGdAsal, ''))"_s, u"d.KodeGdTujuan"_s,
         u"m.TglPindahGd"_s, jumlah, u"0"_s, u"d.NoPindahGd"_s, u"d.ItemDet"_s,
         u"tr_pindahgd_m m JOIN tr_pindahgd_d d ON d.NoPindahGd = m.NoPindahGd"_s, inLine,
         u"m.TglBatal"_s, u"'KX11'"_s, u"'BATAL MUTASI GD'"_s},
        {u"'KB'"_s, u"'BARANG RUSAK'"_s, u"d.KodeGdAsal"_s, u"m.TglBuangGd"_s, u"0"_s, jumlah,
         u"d.NoBuangGd"_s, u"d.ItemDet"_s,
         u"tr_buanggd_m m JOIN tr_buanggd_d d ON d.NoBuangGd = m.NoBuangGd"_s, inLine,
         u"m.TglBatal"_s, u"'DXB'"_s, u"'BATAL BARANG RSK'"_s},
        {u"'K2'"_s, u"'Bahan Produksi'"_s, u"d.KodeGd"_s, u"m.TglProduksi"_s, u"0"_s, jml,
         u"d.NoProduksi"_s, u"d.ItemBrg"_s,
         u"tr_hasilproduksi_m m JOIN tr_hasilproduksi_d d ON d.NoProduksi = m.NoProduksi"
         u" AND d.TransProd = m.TransProd"_s,
         inLine, {}, {}, {}},
        {u"'D2'"_s, u"'Hasil Produksi'"_s, u"m.KodeGD"_s, u"m.TglProduksi"_s, asStored(u"m.JmlProduksi"_s), u"0"_s,
         u"m.NoProduksi"_s, u"1"_s, u"tr_hasilproduksi_m m"_s, u"m.KodeProduk = :KodeBrg"_s, {}, {}, {}},
        {u"'K15'"_s, u"'BAHAN BAKU KELUAR'"_s, u"d.KodeGd"_s, u"m.Tglbb"_s, u"0"_s, jml,
         u"CONCAT(m.Transbb, '-', m.Nobb)"_s, u"d.Itembb"_s,
         u"tr_bbKeluar_m m JOIN tr_bbKeluar_d d ON d.Nobb = m.Nobb AND d.Transbb = m.Transbb"_s, inLine, {}, {},
         {}},
        {u"'K8'"_s, u"IFNULL(m.NamaCust, '')"_s, u"d.KodeGd"_s, u"m.TglJual"_s, u"0"_s, jml,
         u"CONCAT(m.TransJual, '-', m.NoJual)"_s, u"d.ItemJual"_s,
         u"tr_jualrakitan_m m JOIN tr_jualrakitan_d d ON d.NoJual = m.NoJual AND d.TransJual = m.TransJual"_s,
         inLine, u"m.TglBatal"_s, u"'DX8'"_s, u"'BTL JUAL RKT'"_s},
        {u"'D9'"_s, u"'RETUR JUAL RAKITAN'"_s, u"d.KodeGd"_s, u"m.TglRetJ"_s, jml, u"0"_s,
         u"CONCAT(m.TransRetJ, '-', m.NoRetJ)"_s, u"d.ItemRetJ"_s,
         u"tr_retjualrakitan_m m JOIN tr_retjualrakitan_d d ON d.NoRetJ = m.NoRetJ AND d.TransRetJ = m.TransRetJ"_s,
         inLine, u"m.TglBatal"_s, u"'KX9'"_s, u"'BTL RETJUAL RKT'"_s},
        {u"'K13'"_s, u"'Jual Maklon Ke DSV'"_s, u"d.KodeGD"_s, u"m.TglJualMaklon"_s, u"0"_s, asStored(u"d.Jml"_s),
         u"d.NoJualMaklon"_s, u"d.ItemJualMaklon"_s,
         s(u"tr_jualmaklon_m"_s) + u" m JOIN "_s + s(u"tr_jualmaklon_d"_s) + u" d ON d.NoJualMaklon = m.NoJualMaklon"_s,
         inLine + u" AND "_s + fromBranch, {}, {}, {}},
        {u"'K14'"_s, u"'Retur Maklon ke DSV'"_s, u"d.KodeGd"_s, u"m.TglReturMaklon"_s, u"0"_s, asStored(u"d.Jml"_s),
         u"d.NoReturMaklon"_s, u"d.itemReturMaklon"_s,
         s(u"tr_returmaklon_m"_s) + u" m JOIN "_s + s(u"tr_returmaklon_d"_s)
             + u" d ON d.NoReturMaklon = m.NoReturMaklon"_s,
         inLine + u" AND "_s + fromBranch, {}, {}, {}},
        {u"'D13'"_s, u"'Beli Maklon dari DSV'"_s, u"d.KodeGD"_s, u"m.TglBeliMaklon"_s, asStored(u"d.Jml"_s), u"0"_s,
         u"d.NoBeliMaklon"_s, u"d.ItemBeliMaklon"_s,
         s(u"tr_belimaklon_m"_s) + u" m JOIN "_s + s(u"tr_belimaklon_d"_s) + u" d ON d.NoBeliMaklon = m.NoBeliMaklon"_s,
         inLine + u" AND "_s + toBranch, {}, {}, {}},
        {u"'D14'"_s, u"'Retur Maklon dari DSV'"_s, u"d.KodeGd"_s, u"m.TglReturMaklon"_s, asStored(u"d.Jml"_s),
         u"0"_s, u"d.NoReturMaklon"_s, u"d.itemReturMaklon"_s,
         s(u"tr_returmaklon_m"_s) + u" m JOIN "_s + s(u"tr_returmaklon_d"_s)
             + u" d ON d.NoReturMaklon = m.NoReturMaklon"_s,
         inLine + u" AND "_s + toBranch, {}, {}, {}},
        // A transfer still pending shows on both sides and moves nothing.
        {u"'K12'"_s, u"CONCAT("_s + pending + u", 'Mutasi Keluar Ke ', IFNULL(d.Penerima, ''))"_s, u"'GD'"_s,
         u"m.TglKirim"_s, u"IF("_s + locked + u", 0, "_s + jml + u')', jml, u"d.NoMutasi"_s, u"d.NoItem"_s,
         s(u"tr_mutasicabang_m"_s) + u" m JOIN "_s + s(u"tr_mutasicabang_d"_s) + u" d ON d.NoMutasi = m.NoMutasi"_s,
         inLine + u" AND m.CabangAsal IN "_s + thisBranch, {}, {}, {}},
        {u"'D12'"_s, u"CONCAT("_s + pending + u", 'Mutasi Masuk dari ', IFNULL(d.Pengirim, ''))"_s, u"'GD'"_s,
         u"m.TglTerima"_s, jml, u"IF("_s + locked + u", 0, "_s + jml + u')', u"d.NoMutasi"_s, u"d.NoItem"_s,
         s(u"tr_mutasicabang_m"_s) + u" m JOIN "_s + s(u"tr_mutasicabang_d"_s) + u" d ON d.NoMutasi = m.NoMutasi"_s,
         inLine + u" AND m.CabangTujuan IN "_s + thisBranch, {}, {}, {}},
    };
}

} // namespace

namespace {

// How the card's rows are selected: as the card statement gives them
// (Urut, Kode, KodeGd, Tanggal, Debet, Kredit, nobukti, itembukti, Saldo),
// or in the card table's columns (KodeGd, Tanggal, Kode, NoBukti,
// ItemBukti, Debet, Kredit, Saldo 0, Urut, SaldoAwal).
enum class CardColumns { Statement, Table };

QString select(CardColumns columns, const QString &urut, const QString &kode, const QString &gudang,
               const QString &tanggal, const QString &debet, const QString &kredit, const QString &nobukti,
               const QString &item, const QString &from, const QString &where)
{
    // The description as the card shows it, cut to its 100 characters here:
    // the rows are sorted narrower.
    if (columns == CardColumns::Table)
        return u"SELECT %3 AS KodeGd, DATE(%4) AS Tanggal, LEFT(%2, 100) AS Kode, %7 AS NoBukti, %8 AS ItemBukti,"
               u" %5 AS Debet, %6 AS Kredit, CAST(0 AS DECIMAL(19,4)) AS Saldo, %1 AS Urut, 0 AS SaldoAwal"
               u" FROM %9 WHERE %10"_s
            .arg(urut, kode, gudang, tanggal, debet, kredit, nobukti, item, from, where);
    return u"SELECT %1 AS Urut, LEFT(%2, 100) AS Kode, %3 AS KodeGd, DATE(%4) AS Tanggal, %5 AS Debet, %6 AS Kredit,"
           u" %7 AS nobukti, %8 AS itembukti, 0 AS Saldo FROM %9 WHERE %10"_s
        .arg(urut, kode, gudang, tanggal, debet, kredit, nobukti, item, from, where);
}

// The card's rows, their values bound into `c`, without an order: every
// source's movements of the period and their cancellations, then one
// opening row per warehouse with what came before the period. Each source
// takes the period and the warehouse itself, its date column compared as
// stored (a header's date index can serve; a day ends before the next
// begins), so its rows are read once and nothing is kept between the
// sources and the sort.
QString cardRows(const KartuStockFilter &f, output::ReportConditions &c, CardColumns columns)
{
    const QString kodeGd = f.kodeGd.trimmed();
    // Without a start date the opening takes what lies before 2000.
    const QDate mulai = f.tgl1.isValid() ? f.tgl1 : QDate(2000, 1, 1);
    const auto inPeriod = [&](const QString &date) {
        return date + u" >= :Mulai"_s + (f.tgl2.isValid() ? u" AND "_s + date + u" < :Sesudah"_s : QString());
    };
    QStringList rows, before;
    const auto add = [&](const Source &s, const QString &urut, const QString &kode, const QString &tanggal,
                         const QString &debet, const QString &kredit, const QString &where) {
        const QString own = where + (kodeGd.isEmpty() ? QString() : u" AND "_s + s.gudang + u" = :KodeGd"_s);
        rows << select(columns, urut, kode, s.gudang, tanggal, debet, kredit, s.nobukti, s.item, s.from,
                       own + u" AND "_s + inPeriod(tanggal));
        before << u"SELECT %1 AS KodeGd, %2 - %3 AS Jumlah FROM %4 WHERE %5 AND %6 < :Mulai"_s.arg(
            s.gudang, debet, kredit, s.from, own, tanggal);
    };
    for (const Source &s : sources(db::quoteIdentifier(f.sharedDatabase))) {
        add(s, s.urut, s.kode, s.tanggal, s.debet, s.kredit, s.where);
        if (!s.batal.isEmpty())
            // The cancellation: the same quantity on the other side, dated the cancellation.
            add(s, s.urutBatal, s.kodeBatal, s.batal, s.kredit, s.debet,
                s.where + u" AND "_s + s.batal + u" > '1900-01-01'"_s);
    }
    before << u"SELECT s.KodeGd, "_s + baseQuantity(u"s.SaldoAwal"_s, u"s.Konv"_s)
                  + u" FROM tb_saldoawal s WHERE s.KodeBrg = :KodeBrg"_s
                  + (kodeGd.isEmpty() ? QString() : u" AND s.KodeGd = :KodeGd"_s);
    const QString opening =
        (columns == CardColumns::Table
             ? u"SELECT o.KodeGd, CAST(:TglSaldo AS DATE), 'SALDO AWAL', '', NULL, 0, 0, 0, 'AX', SUM(o.Jumlah)"_s
             : u"SELECT 'AX', 'SALDO AWAL', o.KodeGd, CAST(:TglSaldo AS DATE), 0, 0, '', NULL, SUM(o.Jumlah)"_s)
        + u" FROM ("_s + before.join(u"\nUNION ALL "_s) + u") o GROUP BY o.KodeGd"_s;

    c.values.insert(u"KodeBrg"_s, f.kodeBrg.trimmed());
    if (!kodeGd.isEmpty())
        c.values.insert(u"KodeGd"_s, kodeGd);
    c.values.insert(u"Mulai"_s, mulai.toString(u"yyyy-MM-dd"_s));
    if (f.tgl2.isValid())
        c.values.insert(u"Sesudah"_s, f.tgl2.addDays(1).toString(u"yyyy-MM-dd"_s));
    c.values.insert(u"TglSaldo"_s, mulai.addDays(-1).toString(u"yyyy-MM-dd"_s));
    return rows.join(u"\nUNION ALL "_s) + u"\nUNION ALL "_s + opening;
}

} // namespace

output::ReportConditions BuatSQLKartuStock(const KartuStockFilter &f)
{
    output::ReportConditions c;
    c.sql = cardRows(f, c, CardColumns::Statement) + u"\nORDER BY Tanggal, Urut, nobukti, itembukti, KodeGd"_s;
    return c;
}

namespace {

// The card's order, then the warehouse and the quantities: rows alike in
// the card's keys (a transfer's two sides) still come in one order.
const QStringList &cardOrder()
{
    static const QStringList order = {u"Tanggal"_s, u"Urut"_s,  u"NoBukti"_s, u"ItemBukti"_s,
                                      u"KodeGd"_s,  u"Debet"_s, u"Kredit"_s,  u"SaldoAwal"_s};
    return order;
}

} // namespace

void orderCard(db::Query &card)
{
    card.sortRows(cardOrder());
}

output::ReportConditions cardRowsStatement(const KartuStockFilter &f, const QString &sortField, bool descending)
{
    output::ReportConditions c;
    const QString rows = cardRows(f, c, CardColumns::Table);
    static const QStringList columns = {u"KodeGd"_s, u"Tanggal"_s, u"Kode"_s,   u"NoBukti"_s, u"ItemBukti"_s,
                                        u"Debet"_s,  u"Kredit"_s,  u"Saldo"_s,  u"Urut"_s};
    const auto column = std::find_if(columns.begin(), columns.end(), [&](const QString &name) {
        return name.compare(sortField, Qt::CaseInsensitive) == 0;
    });
    if (column == columns.end()) {
        // Unsorted: orderCard sorts them (the server took longer to sort
        // 100,000 rows than to read them).
        c.sql = rows;
        return c;
    }
    const QString direction = descending ? u" DESC, "_s : u", "_s;
    if (*column != u"Saldo"_s) {
        // Sorted by a column, rows alike in it in the card's order.
        c.sql = rows + u"\nORDER BY "_s + *column + direction + cardOrder().join(u", "_s);
        return c;
    }
    // By the balance: the balance the card's order gives.
    QStringList order;
    for (const QString &key : cardOrder())
        order << u"k."_s + key;
    c.sql = u"SELECT k.KodeGd, k.Tanggal, k.Kode, k.NoBukti, k.ItemBukti, k.Debet, k.Kredit, k.Saldo, k.Urut,"
                   u" k.SaldoAwal FROM (SELECT k.*, SUM(k.SaldoAwal + k.Debet - k.Kredit) OVER (ORDER BY "_s
            + order.join(u", "_s) + u" ROWS UNBOUNDED PRECEDING) AS SaldoKartu FROM ("_s + rows
            + u") k) k\nORDER BY k.SaldoKartu"_s + direction + order.join(u", "_s);
    return c;
}

db::Currency fillBalance(db::Query &card)
{
    const int awal = card.fieldIndex(u"SaldoAwal"_s), debet = card.fieldIndex(u"Debet"_s),
              kredit = card.fieldIndex(u"Kredit"_s);
    const int rows = card.recordCount();
    std::vector<QVariant> balances;
    balances.reserve(size_t(rows));
    db::Currency balance;
    for (int row = 0; row < rows; ++row) {
        balance = balance + db::values::toCurrency(card.cell(row, awal)) + db::values::toCurrency(card.cell(row, debet))
                  - db::values::toCurrency(card.cell(row, kredit));
        balances.push_back(QVariant::fromValue(balance));
    }
    card.setColumnValues(card.fieldIndex(u"Saldo"_s), std::move(balances));
    return balance;
}

bool cardRunsToPresent(const QDate &end, const QDate &today)
{
    return !end.isValid() || end >= today;
}

QString writeBackWarehouse(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd)
{
    if (!kodeGd.trimmed().isEmpty())
        return kodeGd.trimmed();
    db::Query q(connection);
    q.setSql(u"SELECT DISTINCT KodeGd FROM tm_stockbrg WHERE KodeBrg = :KodeBrg AND IFNULL(StockAkhir, 0) <> 0"
             u" LIMIT 2"_s);
    q.bind(u"KodeBrg"_s, kodeBrg.trimmed());
    q.open();
    if (q.recordCount() != 1)
        return {};
    q.first();
    return q.field(0).asString();
}

bool writeStockAkhir(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd, db::Currency closing)
{
    db::Query q(connection);
    q.setSql(u"UPDATE tm_stockbrg SET StockAkhir = :Saldo WHERE KodeBrg = :KodeBrg AND KodeGd = :KodeGd"_s);
    q.bind(u"Saldo"_s, closing);
    q.bind(u"KodeBrg"_s, kodeBrg.trimmed());
    q.bind(u"KodeGd"_s, kodeGd.trimmed());
    return q.exec() > 0;
}

output::ReportConditions ledgerCardStatement(const LedgerCardFilter &f)
{
    output::ReportConditions c;
    const QString kodeGd = f.kodeGd.trimmed();
    QString where = u"k.KodeBrg = :KodeBrg"_s;
    if (!kodeGd.isEmpty())
        where += u" AND k.KodeGD = :KodeGd"_s;
    QString periode;
    if (f.tgl1.isValid() && f.tgl2.isValid())
        periode = u" AND k.Tanggal >= :Mulai AND k.Tanggal <= :Akhir"_s;
    else if (f.tgl1.isValid())
        periode = u" AND k.Tanggal >= :Mulai"_s;
    const QString columns = u"k.Tanggal, k.TanggalEntry, k.KodeGD, k.Tipe, k.Keterangan, k.TransID, k.NoTrans,"
                            u" k.NoItemTrans, k.DK, k.Debet, k.Kredit, k.ID"_s;
    QString sql = u"SELECT "_s + columns + u" FROM tr_kartustock_new k WHERE "_s + where + periode;
    if (f.tgl1.isValid()) {
        // One opening row of what lies before the start: per warehouse when
        // one is chosen, across all of them otherwise.
        sql = u"SELECT DATE_SUB(:Mulai, INTERVAL 1 DAY) AS Tanggal, CAST(NULL AS DATETIME) AS TanggalEntry,"_s
              + (kodeGd.isEmpty() ? u" '' AS KodeGD,"_s : u" k.KodeGD,"_s)
              + u" 'SaldoAwal' AS Tipe, 'SALDO AWAL' AS Keterangan, '' AS TransID, '' AS NoTrans,"
                u" NULL AS NoItemTrans, IF(SUM(k.Debet) >= SUM(k.Kredit), 'Debet', 'Kredit') AS DK,"
                u" GREATEST(SUM(k.Debet) - SUM(k.Kredit), 0) AS Debet,"
                u" GREATEST(SUM(k.Kredit) - SUM(k.Debet), 0) AS Kredit, NULL AS ID"
                u" FROM tr_kartustock_new k WHERE "_s
              + where + u" AND k.Tanggal < :Mulai GROUP BY k.KodeBrg"_s
              + (kodeGd.isEmpty() ? QString() : u", k.KodeGD"_s) + u"\nUNION ALL "_s + sql;
    }
    c.sql = sql + u"\nORDER BY Tanggal, TanggalEntry, ID"_s;
    c.values.insert(u"KodeBrg"_s, f.kodeBrg.trimmed());
    if (!kodeGd.isEmpty())
        c.values.insert(u"KodeGd"_s, kodeGd);
    if (f.tgl1.isValid())
        c.values.insert(u"Mulai"_s, f.tgl1.toString(u"yyyy-MM-dd"_s));
    if (f.tgl1.isValid() && f.tgl2.isValid())
        c.values.insert(u"Akhir"_s, f.tgl2.toString(u"yyyy-MM-dd"_s));
    return c;
}

QStringList hppUpdateStatements(db::Connection &connection, const QString &kodeBrg, const QString &lastNoBukti,
                                db::Currency hargaAvg)
{
    const QString prefix = lastNoBukti.left(3);
    const QString number = lastNoBukti.mid(3);
    if (prefix != u"BT-"_s && prefix != u"JT-"_s)
        return {};
    const QString cost = app::CurrToStrDot(hargaAvg);
    QStringList out;
    out << u"UPDATE tm_barang SET HargaAvg = %1 WHERE KodeBrg = %2"_s.arg(cost, connection.quote(kodeBrg));
    if (prefix == u"JT-"_s) {
        // The average is per base unit; a line's cost is per unit of the
        // line, so a line in a larger unit takes the average times its factor.
        out << u"UPDATE tr_jual_d SET HargaAvg = ROUND(%1 * stk_Konv(Konv), 4) WHERE NoJual = %2 AND KodeBrg = %3"_s.arg(
            cost, connection.quote(number), connection.quote(kodeBrg));
        out << u"CALL SimpanJurnal_JualGrosir(%1)"_s.arg(connection.quote(number));
    }
    return out;
}

HppUpdate updateHpp(db::Connection &connection, const QString &kodeBrg, const QString &lastNoBukti,
                    db::Currency hargaAvg)
{
    const QStringList statements = hppUpdateStatements(connection, kodeBrg, lastNoBukti, hargaAvg);
    if (statements.isEmpty())
        return HppUpdate::NotApplicable;
    db::Transaction tx(connection);
    db::Query q(connection);
    for (const QString &statement : statements)
        q.exec(statement);
    tx.commit();
    return HppUpdate::Done;
}

output::ReportConditions salesOrderCardStatement(const QString &kodeBrg)
{
    output::ReportConditions c;
    c.sql = u"SELECT m.NoPO, DATE(m.TglPO) AS TglPO, m.KodeCust, c.NamaCust,"
            u" IFNULL(d.Jml, 0) - IFNULL(d.SdhTerima, 0) AS SisaPO"
            u" FROM tr_pojual_d d JOIN tr_pojual_m m ON m.NoPO = d.NoPO"
            u" LEFT JOIN tm_customer c ON c.KodeCust = m.KodeCust"
            u" WHERE d.KodeBrg = :KodeBrg AND IFNULL(d.Jml, 0) - IFNULL(d.SdhTerima, 0) > 0"_s;
    c.values.insert(u"KodeBrg"_s, kodeBrg.trimmed());
    return c;
}

QString cardPeriodLabel(const QDate &from, const QDate &to)
{
    const auto d = [](const QDate &date) { return report::formatValue(date, u"dd mmm yyyy"_s); };
    if (from.isValid() && to.isValid())
        return d(from) + u" s/d "_s + d(to);
    if (from.isValid())
        return d(from) + u" s/d --"_s;
    if (to.isValid())
        return u" s/d "_s + d(to);
    return u"--"_s;
}

} // namespace inventory
