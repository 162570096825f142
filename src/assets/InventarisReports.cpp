/*
 * Builds the SQL and the bound values of the inventory reports. A statement function first
 * collects its filter conditions in a ReportConditions, whose sql then holds just the fragment to
 * go behind a WHERE; the function splices that fragment into the full SELECT and stores the result
 * back in the same sql. Conditions therefore have to be added before that assignment, since a
 * later one would land behind the ORDER BY. The conditions name columns through the aliases d
 * (line), m (header), s (status row) and k (vehicle), so a statement must join the tables its
 * conditions use.
 */
#include "assets/InventarisReports.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

using namespace Qt::StringLiterals;

namespace assets {

namespace {

// The shared source of the line reports, which fixes the aliases d and m the conditions rely on.
// The join takes number and type together: on the number alone, a line would also pair with a
// header of another type that has the same number, and be summed twice.
const QString kLines = u" FROM tr_inventaris_d d JOIN tr_inventaris_m m"
                       " ON m.NoTransaksi = d.NoTransaksi AND m.Tipe = d.TipeTransaksi"_s;

QString longDate(const QDate &d)
{
    return report::formatValue(d, u"dd mmmm yyyy"_s);
}

// Who holds a line or status row `alias` and where: the giver, the holder,
// the place, the letter, the vehicle and the inventory code, each where given.
output::ReportConditions &heldAs(output::ReportConditions &c, const InventarisFilter &f, const QString &alias)
{
    // The name goes into the SQL unquoted, so it has to be a literal from the code, as in the
    // calls below; the filter values travel as bound values instead.
    const auto column = [&alias](const char *name) -> QString { return alias + u'.' + QLatin1StringView(name); };
    // Trimming makes a filter of spaces count as blank. The result is the caller's own c, so a
    // caller can go on chaining, as lineConditions does with KodeBrg.
    return c.equalIfGiven(column("PenanggungJawab"), u"Pemberi"_s, f.Pemberi.trimmed())
        .equalIfGiven(column("PemegangInventaris"), u"Penerima"_s, f.Penerima.trimmed())
        .equalIfGiven(column("Lokasi"), u"Lokasi"_s, f.Lokasi.trimmed())
        .equalIfGiven(column("NomorSurat"), u"NoSurat"_s, f.NoSurat.trimmed())
        .equalIfGiven(column("KodeKendaraan"), u"KodeKendaraan"_s, f.KodeKendaraan.trimmed())
        .equalIfGiven(column("KodeInventaris"), u"KodeInventaris"_s, f.KodeInventaris.trimmed());
}

// The line filters every inventory report shares.
output::ReportConditions lineConditions(const InventarisFilter &f)
{
    output::ReportConditions c;
    c.equalIfGiven(u"m.Divisi"_s, u"Divisi"_s, f.Divisi.trimmed())
        .equalIfGiven(u"d.Kelompok"_s, u"Kelompok"_s, f.Kelompok.trimmed());
    // The chain continues on the reference heldAs hands back, so KodeBrg is added to this same c.
    heldAs(c, f, u"d"_s).equalIfGiven(u"d.KodeBrg"_s, u"KodeBrg"_s, f.KodeBrg.trimmed());
    return c;
}

output::ReportConditions periodOf(const InventarisFilter &f)
{
    // Filters on the header's date, so the statement must join m. The rule is Required, unlike the
    // Open one of the stock position form.
    return output::periodConditions(output::PeriodRule::Required, u"m.TglTransaksi"_s, f.TglStart, f.TglEnd);
}

// ", <column>" for each chosen group entry.
QString groupsOf(const InventarisFilter &f)
{
    // The text starts with a comma because it is appended to a GROUP BY list that already has
    // columns: "Pemberi" and a blank entry give ", d.PenanggungJawab". Two blank entries give
    // nothing and leave the grouping as it was. A column named twice is harmless in GROUP BY.
    QString out;
    for (const QString &entry : {f.group1, f.group2}) {
        const QString column = groupColumn(entry);
        if (!column.isEmpty())
            out += u", "_s + column;
    }
    return out;
}

// Stock above 0, written so that sums of fractions that cancel out count as 0.
QString positive(const QString &sum)
{
    // In doubles 0.1 + 0.2 - 0.3 leaves about 5.6E-17, which a plain "> 0" would keep; rounded to
    // 6 places it is 0 and the row drops out.
    return u"ROUND("_s + sum + u", 6) > 0"_s;
}

} // namespace

// The blank entry is put in before any row is read, so a query without rows still gives a list
// with the "no restriction" choice.
QStringList choiceList(db::Connection &connection, const QString &sql)
{
    db::Query q(connection, sql);
    q.open();
    QStringList values{QString()};
    for (q.first(); !q.eof(); q.next())
        values << q.field(0).asString();
    return values;
}

// The column is pasted into the SQL text twice, so pass a column name fixed in the code, not user
// input. ORDER BY 1 sorts by that single selected column.
QStringList lineValues(db::Connection &connection, const QString &column)
{
    return choiceList(connection, u"SELECT DISTINCT "_s + column + u" FROM tr_inventaris_d WHERE IFNULL("_s + column
                                      + u", '') <> '' ORDER BY 1"_s);
}

// Used for the Periode column of the card statement and for the card form's periodText, so the two
// read alike.
QString kartuPeriode(const QDate &from, const QDate &to)
{
    return longDate(from) + u" s/d "_s + longDate(to);
}

// Example: two lines before the start with Debet 5 and Kredit 2, then one in the period with
// Kredit 1, get Saldo 5, 3, 2 and Nomor 1, 2, 3, with JumlahAwal 2. The outer WHERE drops Nomor 1,
// turns Nomor 2 into the opening row with Saldo 3 and keeps Nomor 3 with Saldo 2. Without earlier
// lines there is no opening row.
output::ReportConditions kartuStatement(const KartuFilter &f)
{
    output::ReportConditions c;
    // This assignment replaces the whole value list, so it has to come before equalIfGiven adds
    // its own value. DivisiAwal repeats the division under a second name because the opening row
    // needs it in any case, while Divisi belongs to a condition that exists just when a division
    // is given.
    c.values = {{u"KodeBrg"_s, f.KodeBrg.trimmed().toUpper()}, {u"TglStart"_s, f.TglStart}, {u"TglEnd"_s, f.TglEnd},
                {u"DivisiAwal"_s, f.Divisi.trimmed()}, {u"Periode"_s, kartuPeriode(f.TglStart, f.TglEnd)}};
    // The condition ends up inside the inner SELECT, before the window sums, so the running
    // balance and the opening balance count the chosen division alone.
    c.equalIfGiven(u"m.Divisi"_s, u"Divisi"_s, f.Divisi.trimmed());
    // One pass over the item's lines up to the end, in card order, each with
    // the balance after it (Saldo) and its place (Nomor). The lines before
    // the start sort first, so the last of them (Nomor = JumlahAwal) carries
    // the opening balance: it becomes the "SALDO AWAL" row and the others
    // drop out. Ordered by Nomor, the rows can be read a page at a time.
    // The pass carries only the lines' keys and figures: the server copies
    // every row of it twice (the window's sort and the derived table), and
    // the wide texts (the item's name, the division) made those copies cost
    // several times the reading; the kept rows take them from their own
    // line and header afterwards.
    c.sql = u"SELECT IF(t.Awal, 1, 2) AS Urut, IF(t.Awal, :DivisiAwal, h.Divisi) AS Divisi,"
            " IF(t.Awal, NULL, t.TglTransaksi) AS TglTransaksi,"
            " IF(t.Awal, 'SALDO AWAL', CONCAT('Transaksi Inventaris ', h.Tipe)) AS Kode,"
            " IF(t.Awal, '', t.NoTransaksi) AS NoTransaksi, IF(t.Awal, 0, t.NoItem) AS NoItem,"
            " IF(t.Awal, NULL, t.Debet) AS Debet, IF(t.Awal, NULL, t.Kredit) AS Kredit, t.Saldo,"
            " :KodeBrg AS KodeBrg, l.NamaBrg, IF(t.Awal, NULL, t.TglEntry) AS TglEntry, :Periode AS Periode"
            " FROM (SELECT m.TglTransaksi < :TglStart AS Awal, m.TglTransaksi, d.TipeTransaksi, d.NoTransaksi,"
            " d.NoItem, d.Debet, d.Kredit, m.TglEntry, SUM(d.Debet - d.Kredit) OVER w AS Saldo,"
            " COUNT(*) OVER w AS Nomor, SUM(m.TglTransaksi < :TglStart) OVER () AS JumlahAwal"_s
            + kLines + u" WHERE d.KodeBrg = :KodeBrg AND m.TglTransaksi <= :TglEnd"_s + c.sql
            + u" WINDOW w AS (ORDER BY m.TglTransaksi, m.TglEntry, d.NoTransaksi, d.NoItem, d.TipeTransaksi"
              " ROWS UNBOUNDED PRECEDING)) t"
              " JOIN tr_inventaris_m h ON h.NoTransaksi = t.NoTransaksi AND h.Tipe = t.TipeTransaksi"
              " JOIN tr_inventaris_d l ON l.TipeTransaksi = t.TipeTransaksi AND l.NoTransaksi = t.NoTransaksi"
              " AND l.NoItem = t.NoItem"
              " WHERE NOT t.Awal OR t.Nomor = t.JumlahAwal ORDER BY t.Nomor"_s;
    return c;
}

// The order must match the StockChoice enumerators, because stockChoiceOf turns a position in this
// list straight into the enum value.
const QStringList &stockChoiceTexts()
{
    static const QStringList texts{u"Stock > 0"_s, u"Stock = 0"_s, u"Stock <= 0"_s, u"Stock < 0"_s, u"Semua"_s};
    return texts;
}

StockChoice stockChoiceOf(const QString &text)
{
    // "Stock <= 0" is found at index 2, which is ZeroOrBelow. A text not in the list gives -1,
    // which must not reach the cast and falls back to Positive.
    const qsizetype i = stockChoiceTexts().indexOf(text.trimmed());
    return i < 0 ? StockChoice::Positive : StockChoice(i);
}

output::ReportConditions posisiStatement(const PosisiFilter &f)
{
    output::ReportConditions c;
    // These conditions act on the lines before they are summed: with a place given, Stock is the
    // sum of the changes booked at that place, not the item's whole stock.
    c.equalIfGiven(u"m.Divisi"_s, u"Divisi"_s, f.Divisi.trimmed())
        .equalIfGiven(u"d.Lokasi"_s, u"Lokasi"_s, f.Lokasi.trimmed())
        .equalIfGiven(u"d.Kelompok"_s, u"Kelompok"_s, f.Kelompok.trimmed())
        .equalIfGiven(u"d.KodeBrg"_s, u"KodeBrg"_s, f.KodeBrg.trimmed().toUpper());
    // The rows are not grouped by place, so the column shows the filter instead of a line's value.
    // The placeholder :Lokasi appears just when the condition above has bound it.
    const QString location = f.Lokasi.trimmed().isEmpty() ? u"'SEMUA'"_s : u":Lokasi"_s;
    const QString stock = u"SUM(d.PerubahanStock)"_s;
    QString having;
    // The choice is tested on the group's sum, hence HAVING. The rounding to 6 places keeps a
    // leftover such as 5.6E-17 from counting as stock, or from missing the zero choice.
    switch (f.stock) {
    case StockChoice::Positive: having = positive(stock); break;
    case StockChoice::Zero: having = u"ROUND("_s + stock + u", 6) = 0"_s; break;
    case StockChoice::ZeroOrBelow: having = u"ROUND("_s + stock + u", 6) <= 0"_s; break;
    case StockChoice::Negative: having = u"ROUND("_s + stock + u", 6) < 0"_s; break;
    // Gives the HAVING clause something to hold when nothing is to be filtered, so the statement
    // needs no second form.
    case StockChoice::All: having = u"TRUE"_s; break;
    }
    // the sums per item (and division) first, its names from the item
    const QString division = f.groupDivisi ? u"g.Divisi"_s : f.Divisi.trimmed().isEmpty() ? u"'SEMUA'"_s : u":Divisi"_s;
    // Example: a change of 10 at Harga 100 and one of -4 at Harga 120 give Stock 6, Nilai 1000 -
    // 480 = 520 and HargaAvg 120. A missing price counts as 0 in Nilai. The LEFT JOIN keeps an
    // item that has lines but no row in tm_inventaris, with empty names.
    c.sql = u"SELECT "_s + division + u" AS Divisi, "_s + location
            + u" AS Lokasi, g.KodeBrg, i.Kelompok, i.NamaBrg, i.Satuan, g.Stock, g.Nilai, g.HargaAvg FROM (SELECT d.KodeBrg"_s
            + (f.groupDivisi ? u", m.Divisi"_s : QString()) + u", "_s + stock
            + u" AS Stock, SUM(IFNULL(d.Harga, 0) * d.PerubahanStock) AS Nilai, MAX(d.Harga) AS HargaAvg"_s + kLines
            + u" WHERE TRUE"_s + c.sql + u" GROUP BY d.KodeBrg"_s + (f.groupDivisi ? u", m.Divisi"_s : QString())
            + u" HAVING "_s + having + u") g LEFT JOIN tm_inventaris i ON i.KodeBrg = g.KodeBrg"_s
            + (f.groupDivisi ? u" ORDER BY g.Divisi, g.KodeBrg"_s : u" ORDER BY g.KodeBrg"_s);
    return c;
}

// What comes back is text from this table, not the entry itself, so an entry can be used to build
// a GROUP BY without its own text reaching the SQL. Case and outer blanks are ignored; an unknown
// entry gives an empty string, which groupsOf skips.
QString groupColumn(const QString &entry)
{
    static const std::pair<const char *, const char *> columns[] = {
        {"Pemberi", "d.PenanggungJawab"}, {"Penerima", "d.PemegangInventaris"}, {"NomorSurat", "d.NomorSurat"},
        {"Divisi", "m.Divisi"},           {"Lokasi", "d.Lokasi"},               {"Kelompok", "d.Kelompok"},
    };
    for (const auto &[name, column] : columns)
        if (entry.trimmed().compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(column);
    return {};
}

namespace {

output::ReportConditions movedStatement(const InventarisFilter &f, bool received)
{
    // Both parts bring their bound values along; append joins them into one set for the statement.
    output::ReportConditions c = periodOf(f);
    c.append(lineConditions(f));
    const QString moved = received ? u"d.Debet"_s : u"d.Kredit"_s;
    // Rows are one per document and item, for issues also per vehicle. Lines of 2 at Harga 100 and
    // 3 at 50 become Stock 5 and Nilai 350. Texts that differ within a group are reduced by MAX to
    // the highest one; grouping by such a column splits the row instead. The aktif test applies to
    // the same sum that is shown as Stock. KodeKendaraan must be unique in the vehicle table, or
    // the join would multiply the sums.
    c.sql = u"SELECT m.Divisi, m.NoTransaksi, m.TglTransaksi, d.TipeTransaksi, d.KodeBrg, MAX(d.Kelompok) AS Kelompok,"
            " MAX(d.NamaBrg) AS NamaBrg, MAX(d.KodeKendaraan) AS KodeKendaraan, MAX(d.NomorSurat) AS NomorSurat,"
            " MAX(d.NomorSuratLama) AS NomorSuratLama, MAX(d.PenanggungJawab) AS Pemberi,"
            " MAX(d.PemegangInventaris) AS Penerima, MAX(d.Lokasi) AS Lokasi, MAX(d.Satuan) AS Satuan,"
            " MAX(d.Keterangan) AS Keterangan, MAX(k.NamaKendaraan) AS NamaKendaraan, SUM(d.Jml) AS Jml, SUM("_s
            + moved + u") AS Stock, SUM("_s + moved + u" * IFNULL(d.Harga, 0)) AS Nilai"_s + kLines
            + u" LEFT JOIN tm_aset_kendaraan k ON k.KodeKendaraan = d.KodeKendaraan WHERE TRUE"_s + c.sql
            + u" GROUP BY d.TipeTransaksi, d.NoTransaksi, d.KodeBrg"_s + (received ? QString() : u", d.KodeKendaraan"_s)
            + groupsOf(f) + (f.aktif ? u" HAVING "_s + positive(u"SUM("_s + moved + u')') : QString())
            + (received ? u" ORDER BY d.KodeBrg, d.NoTransaksi"_s : u" ORDER BY m.TglTransaksi, d.KodeBrg, d.NoTransaksi"_s);
    return c;
}

} // namespace

output::ReportConditions receivedStatement(const InventarisFilter &f)
{
    return movedStatement(f, true);
}

output::ReportConditions issuedStatement(const InventarisFilter &f)
{
    return movedStatement(f, false);
}

output::ReportConditions sparepartStatement(const InventarisFilter &f)
{
    // No period condition is added: the stock is the net of the changes over all dates.
    output::ReportConditions c = lineConditions(f);
    // The date belongs to the joined vehicle, so once it is given, lines without a matching
    // vehicle drop out in spite of the LEFT JOIN. An invalid date means no restriction.
    if (f.TglPajak.isValid())
        c.add(u"k.TglPajak = :TglPajak"_s, {{u"TglPajak"_s, f.TglPajak}});
    // Both variants give the same column names in the same order, so the reader of the rows need
    // not know which one ran. The CAST keeps Harga numeric when it has no value. The bare
    // NomorSurat and KodeKendaraan of the detailed variant need their matching GROUP BY entries
    // below.
    const QString detail = f.detail ? u"d.NomorSurat, MAX(d.Lokasi) AS Lokasi, MAX(d.Posisi) AS Posisi,"
                                      " MAX(d.PenanggungJawab) AS Pemberi, MAX(d.PemegangInventaris) AS Penerima,"
                                      " MAX(d.Harga) AS Harga, d.KodeKendaraan, MAX(k.NamaKendaraan) AS NamaKendaraan,"
                                      " MAX(k.NoPol) AS NoPol,"_s
                                    : u"'' AS NomorSurat, '' AS Lokasi, '' AS Posisi, '' AS Pemberi, '' AS Penerima,"
                                      " CAST(NULL AS DOUBLE) AS Harga, '' AS KodeKendaraan, '' AS NamaKendaraan,"
                                      " '' AS NoPol,"_s;
    // The group is fixed to two values here, so a Kelompok filter can narrow to one of them, and
    // another group gives no rows.
    c.sql = u"SELECT m.Divisi, MAX(d.Kelompok) AS Kelompok, d.KodeBrg AS Kode, MAX(d.NamaBrg) AS NamaBrg,"
            " MAX(d.Keterangan) AS Keterangan, "_s
            + detail + u" SUM(d.PerubahanStock) AS Stock, SUM(d.PerubahanStock * IFNULL(d.Harga, 0)) AS Nilai"_s + kLines
            + u" LEFT JOIN tm_kendaraan k ON k.KodeKendaraan = d.KodeKendaraan"
              " WHERE d.Kelompok IN ('PERALATAN', 'SPAREPART')"_s
            + c.sql + u" GROUP BY m.Divisi, d.KodeBrg"_s + (f.detail ? u", d.KodeKendaraan, d.NomorSurat"_s : QString())
            + groupsOf(f) + (f.aktif ? u" HAVING "_s + positive(u"SUM(d.PerubahanStock)"_s) : QString())
            + u" ORDER BY m.Divisi, d.KodeBrg"_s;
    return c;
}

output::ReportConditions statusStatement(const InventarisFilter &f)
{
    // Of the filter, just the fields heldAs reads take effect here, under the alias s of the
    // status table.
    output::ReportConditions c;
    heldAs(c, f, u"s"_s);
    // The LEFT JOINs keep a history row whose item or vehicle is not on file.
    c.sql = u"SELECT s.id, s.Tanggal, s.TglTransaksi, s.KodeBrg, i.NamaBrg, i.Kelompok, s.KodeKendaraan,"
            " s.KodeInventaris, s.NomorSurat, s.TipeBarang, s.PenanggungJawab, s.PemegangInventaris, s.Mengetahui,"
            " s.Lokasi, s.Posisi, k.NamaKendaraan, k.NoPol, k.NoRangka, k.NoMesin, k.Tahun, k.TglSTNK, k.TglKIR,"
            " k.TglPajak FROM tr_statusinventaris s LEFT JOIN tm_inventaris i ON i.KodeBrg = s.KodeBrg"
            " LEFT JOIN tm_kendaraan k ON k.KodeKendaraan = s.KodeKendaraan WHERE TRUE"_s
            + c.sql + u" ORDER BY s.id"_s;
    return c;
}

QStringList statusColumns(const QString &kelompok)
{
    const QString k = kelompok.trimmed().toUpper();
    // These three stand for every group, and an unknown group gets them alone. The names added
    // below must be columns that statusStatement selects.
    QStringList columns{u"KodeBrg"_s, u"NamaBrg"_s, u"Kelompok"_s};
    if (k == u"INVENTARIS KANTOR")
        columns << u"KodeInventaris"_s << u"TipeBarang"_s << u"Lokasi"_s;
    else if (k == u"DOKUMEN" || k == u"SURAT PINJAMAN" || k == u"SURAT JAMINAN")
        columns << u"NomorSurat"_s << u"TipeBarang"_s << u"Lokasi"_s << u"Posisi"_s << u"PenanggungJawab"_s
                << u"PemegangInventaris"_s;
    else if (k == u"KENDARAAN")
        columns << u"KodeKendaraan"_s << u"NamaKendaraan"_s << u"NoPol"_s << u"NoRangka"_s << u"NoMesin"_s
                << u"Tahun"_s << u"TglSTNK"_s << u"TglKIR"_s << u"TglPajak"_s << u"PenanggungJawab"_s
                << u"PemegangInventaris"_s << u"Lokasi"_s;
    else if (k == u"PERALATAN" || k == u"SPAREPART")
        columns << u"NomorSurat"_s << u"Lokasi"_s << u"Posisi"_s << u"PenanggungJawab"_s << u"PemegangInventaris"_s;
    return columns;
}

} // namespace assets
