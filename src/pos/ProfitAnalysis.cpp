/*
 * Builds the SQL of the profit detail and of the profit summary, and condenses a detail result
 * into one row per item in memory. For the detail, each requested kind of sale gets its own
 * conditions, kindStatement turns them into a merged SELECT, and the parts are joined by UNION ALL
 * with their bound values gathered in one map. The item summary statement skips the merging and
 * groups the plain lines of all three kinds. Both statements take their value and cost expressions
 * from lineColumns, so the two agree on what a line earned. The texts rely on fixed aliases: m for
 * the header, d for the line, b for the item, c for the customer and s for the salesman.
 */
#include "pos/ProfitAnalysis.h"

#include "platform/db/MemTable.h"
#include "platform/db/Values.h"

#include <array>
#include <map>

using namespace Qt::StringLiterals;

namespace pos {

namespace {

// The header's share factor (1 - d + t) of a line, header alias m.
const QString kBase = u"(IFNULL(m.Nilai, 0) / (1 + IFNULL(m.PPN, 0) / 100) + IFNULL(m.DiscRp, 0) - IFNULL(m.Tambahan, 0))"_s;

QString shareFactor()
{
    // arg puts kBase in place of each %1, and the IF keeps a zero base from being divided by. With
    // Nilai 999,000, PPN 11 and DiscRp 100,000 the base is 900,000 + 100,000 = 1,000,000 and the
    // factor 1 - 0.1 = 0.9.
    return u"(1 - IF(%1 = 0, 0, IFNULL(m.DiscRp, 0) / %1) + IF(%1 = 0, 0, IFNULL(m.Tambahan, 0) / %1))"_s.arg(kBase);
}

// The line columns every kind reads, line alias d.
QString lineColumns()
{
    // Returned goods are taken off before anything is multiplied. A line of 10 with 2 returned,
    // price 500, discount 50 and factor 0.9 gives Qty 8 and Nilai 8 x 450 x 0.9 = 3,240; at
    // HargaAvg 300 its cost is 2,400.
    return u"IFNULL(d.Jml, 0) AS jml, IFNULL(d.Diretur, 0) AS diretur, "
           u"IFNULL(d.Jml, 0) - IFNULL(d.Diretur, 0) AS Qty, "
           u"IFNULL(d.Harga, 0) AS harga, IFNULL(d.HargaAvg, 0) AS HargaAvg, IFNULL(d.Disc, 0) AS disc, "
           u"(IFNULL(d.Jml, 0) - IFNULL(d.Diretur, 0)) * (IFNULL(d.Harga, 0) - IFNULL(d.Disc, 0)) * %1 AS Nilai, "
           u"(IFNULL(d.Jml, 0) - IFNULL(d.Diretur, 0)) * IFNULL(d.HargaAvg, 0) AS NilaiHpp"_s.arg(shareFactor());
}

// One kind of sale as the detail reads it.
struct Kind {
    // code and number name the two key columns, which header and line table share, so one pair
    // serves the join on both sides. urut and label are written into the SQL as constants.
    QString urut, label, header, lines, code, number;
    bool wholesale = false;
};

// The lines of one kind merged as the analysis merges them: equal date,
// item, price, cost, discount, value and cost value (and, for wholesale,
// document) make one row. The merging runs on the narrow figures; the texts
// are read afterwards from one line of each row (its document, its item).
QString kindStatement(const Kind &k, const QString &where, bool itemJoin, bool customerJoin)
{
    // The figures before returns use the full Jml instead of Jml less Diretur. They are worked out
    // for wholesale alone; the other kinds deliver 0 under the same aliases, so that the grouping
    // above them can stay the same.
    const QString sblm = k.wholesale
        ? u"IFNULL(d.Jml, 0) * (IFNULL(d.Harga, 0) - IFNULL(d.Disc, 0)) * "_s + shareFactor()
              + u" AS SblmLine, IFNULL(d.Jml, 0) * IFNULL(d.HargaAvg, 0) AS HppSblmLine, "
                u"IFNULL(d.SubTotalBerat, 0) AS Berat"_s
        : u"0 AS SblmLine, 0 AS HppSblmLine, 0 AS Berat"_s;
    // The line's value and cost are renamed here because the grouping query gives the names Nilai
    // and NilaiHpp to its sums. The first pattern ends in a comma so that it cannot match the
    // start of " AS NilaiHpp".
    QString inner = u"SELECT m.TglJual AS tgljual, d.KodeBrg AS kodebrg, d.%1 AS Kode, d.%2 AS Nomor, "
                    u"d.ItemJual AS Item, "_s.arg(k.code, k.number)
                    + lineColumns().replace(u" AS Nilai,"_s, u" AS NilaiLine,"_s).replace(u" AS NilaiHpp"_s, u" AS HppLine"_s)
                    + u", "_s + sblm + u" FROM "_s + k.lines + u" d JOIN "_s + k.header + u" m ON m."_s + k.code
                    + u" = d."_s + k.code + u" AND m."_s + k.number + u" = d."_s + k.number;
    // A condition that uses alias b needs itemJoin, one that uses c or s needs customerJoin. The
    // caller must set the flag along with the condition, or the statement names an unknown table;
    // without such a condition the join is spared.
    if (itemJoin)
        inner += u" LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg"_s;
    if (customerJoin)
        inner += u" LEFT JOIN tm_customer c ON c.KodeCust = m.KodeCust LEFT JOIN tm_sales s ON s.KodeSales = c.KodeSales"_s;
    // The condition text is appended directly after IS NULL, so it has to bring its own leading
    // AND.
    inner += u" WHERE m.TglBatal IS NULL"_s + where;

    // Two retail lines of one day for the same item, each 2 pieces at 1,000 without discount, have
    // the same NilaiLine of 2,000 and become one row with sumQty 4 and Nilai 4,000. A line of 3
    // pieces has another NilaiLine and stays a row of its own. Wholesale adds the document to the
    // key, so its lines merge only within one invoice.
    const QString grouped =
        u"SELECT tgljual, kodebrg, harga, HargaAvg, disc, NilaiLine, HppLine, Kode, Nomor, Item, "
        u"SUM(jml) AS sumJml, SUM(diretur) AS sumRetur, SUM(Qty) AS sumQty, SUM(Berat) AS sumBerat, "
        u"Qty * disc AS discAmt, SUM(Qty * disc) AS sumDisc, SUM(NilaiLine) AS Nilai, SUM(HppLine) AS NilaiHpp, "
        u"SUM(SblmLine) AS NilaiSblmRetur, SUM(HppSblmLine) AS NilaiHppSblmRetur FROM ("_s
        + inner + u") xx GROUP BY tgljual, "_s + (k.wholesale ? u"Kode, Nomor, "_s : QString())
        + u"kodebrg, harga, HargaAvg, disc, NilaiLine, HppLine"_s;

    // UNION ALL matches columns by position, so both branches must list the same columns in the
    // same order; a column added to one needs a counterpart in the other. UmurLunas counts the
    // days from sale to settlement, 30 for a sale of 1 March settled on 31 March, and is NULL
    // while TglLunas is empty.
    const QString texts = k.wholesale
        ? u"IF(m.TglLunas IS NULL, NULL, DATEDIFF(m.TglLunas, m.TglJual)) AS UmurLunas, "
          u"CONCAT(m.TransJual, '-', m.NoJual) AS nobukti, "
          u"IF(IFNULL(m.DivisiJual, '') <> '', m.DivisiJual, m.Divisi) AS Divisi, "
          u"IFNULL(m.DivisiJual, '') AS DivisiJual, IFNULL(s.Area, '') AS Area, g.kodebrg AS kodebrg, "
          u"IFNULL(b.NamaBrg, r.NamaBrg) AS namabrg, m.KodeCust AS KodeCust, IFNULL(c.NamaCust, m.NamaCust) AS NamaCust, "
          u"m.Sales AS Sales, m.KodeSales AS SalesTransaksi, c.KodeSales AS SalesMaster, "_s
        : u"0 AS UmurLunas, CONCAT(m.%1, '-', m.%2) AS nobukti, '' AS Divisi, '' AS DivisiJual, '' AS Area, "
          u"g.kodebrg AS kodebrg, IFNULL(b.NamaBrg, r.NamaBrg) AS namabrg, '' AS KodeCust, '' AS NamaCust, '' AS Sales, "
          u"'' AS SalesTransaksi, '' AS SalesMaster, "_s.arg(k.code, k.number);
    const QString ketNota = k.wholesale ? u"m.Keterangan"_s : k.urut == u"01" ? u"m.KetTambahan"_s : u"''"_s;
    // The grouped row carries the document and line number of a line it was made from. Joining r
    // and m on them fetches the texts after the grouping, so that long names take no part in it.
    QString sql = u"SELECT '"_s + k.urut + u"' AS Urut, '"_s + k.label + u"' AS Keterangan, g.tgljual AS tgljual, "_s + texts
                  + u"g.sumJml, g.sumRetur, g.sumQty, g.sumBerat, g.harga AS hargaJual, g.HargaAvg AS hargaBeli, "
                    u"g.discAmt AS disc, g.sumDisc, g.Nilai, g.NilaiHpp, g.Nilai - g.NilaiHpp AS RL, "
                    u"g.NilaiSblmRetur, g.NilaiHppSblmRetur, g.NilaiSblmRetur - g.NilaiHppSblmRetur AS RLSblmRetur, "_s
                  + ketNota + u" AS KetNota FROM ("_s + grouped + u") g JOIN "_s + k.lines + u" r ON r."_s + k.code
                  + u" = g.Kode AND r."_s + k.number + u" = g.Nomor AND r.ItemJual = g.Item JOIN "_s + k.header
                  + u" m ON m."_s + k.code + u" = g.Kode AND m."_s + k.number + u" = g.Nomor "
                    u"LEFT JOIN tm_barang b ON b.KodeBrg = g.kodebrg"_s;
    if (k.wholesale)
        sql += u" LEFT JOIN tm_customer c ON c.KodeCust = m.KodeCust LEFT JOIN tm_sales s ON s.KodeSales = c.KodeSales"_s;
    return sql;
}

// The conditions on the kinds' own columns that every kind shares.
output::ReportConditions commonConditions(const ProfitFilter &f)
{
    output::ReportConditions c = output::periodConditions(output::PeriodRule::Required, u"m.TglJual"_s, f.from, f.to);
    c.likeIfGiven(u"d.KodeBrg"_s, u"KodeBrg"_s, f.kodeBrg);
    return c;
}

} // namespace

output::ReportConditions profitDetailStatement(const ProfitFilter &f)
{
    output::ReportConditions out;
    QStringList parts;
    const Kind retail{u"01"_s, u"RETAIL"_s, u"tr_jualr_m"_s, u"tr_jualr_d"_s, u"TransRetail"_s, u"NoJualR"_s, false};
    const Kind grosir{u"02"_s, u"GROSIR"_s, u"tr_jual_m"_s, u"tr_jual_d"_s, u"TransJual"_s, u"NoJual"_s, true};
    const Kind kit{u"03"_s, u"RAKITAN"_s, u"tr_jualrakitan_m"_s, u"tr_jualrakitan_d"_s, u"TransJual"_s, u"NoJual"_s, false};

    // Each kind builds its conditions anew, because the filters differ: the customer, division,
    // area, warehouse, promo and item-group filters are read for wholesale only and leave the
    // retail and kit parts unrestricted.
    const bool all = f.kinds == ProfitKinds::Semua;
    // Retail, then wholesale, then kit.
    if (all || f.kinds == ProfitKinds::Retail) {
        output::ReportConditions c = commonConditions(f);
        c.likeIfGiven(u"IFNULL(b.NamaBrg, d.NamaBrg)"_s, u"NamaBrg"_s, f.namaBrg);
        parts << kindStatement(retail, c.sql, !f.namaBrg.isEmpty(), false);
        // The parts end up in one statement with one map of values. Parameters of the same name,
        // such as :KodeBrg, therefore have to carry the same value in every kind.
        out.values.insert(c.values);
    }
    if (all || f.kinds == ProfitKinds::Grosir) {
        output::ReportConditions c = commonConditions(f);
        // Wholesale finds the text anywhere in the name, and binds it under a name of its own,
        // apart from the :NamaBrg of the other two kinds.
        if (!f.namaBrg.isEmpty())
            c.add(u"IFNULL(b.NamaBrg, d.NamaBrg) LIKE CONCAT('%', :NamaBrgIsi, '%')"_s, {{u"NamaBrgIsi"_s, f.namaBrg}});
        c.likeIfGiven(u"m.KodeCust"_s, u"KodeCust"_s, f.kodeCust);
        if (!f.gudang.isEmpty())
            c.add(u"d.KodeGd = :KodeGdJual"_s, {{u"KodeGdJual"_s, f.gudang == u"Dawelu" ? u"GD"_s : u"GDT"_s}});
        // A line whose PromoJual is NULL or empty counts as "Tidak", so "Non Promo" finds it too.
        // Any other filter text adds no condition.
        if (f.promo == u"Promo" || f.promo == u"Non Promo")
            c.add(u"IF(IFNULL(d.PromoJual, '') = '', 'Tidak', d.PromoJual) = :Promo"_s,
                  {{u"Promo"_s, f.promo == u"Promo" ? u"Ya"_s : u"Tidak"_s}});
        const bool mutasi = f.mutasi == u"Ya" || f.mutasi == u"Tidak";
        // The customer is joined by LEFT JOIN, but this comparison fails on NULL: once the filter
        // is set, sales without a customer row drop out.
        if (mutasi)
            c.add(u"c.CustomerMutasi = :Mutasi"_s, {{u"Mutasi"_s, f.mutasi}});
        // An item without a group, or without a row in tm_barang, never matches '001'. IFNULL puts
        // it among the other goods instead of losing it from both choices.
        if (!f.jenisBarang.isEmpty())
            c.add(f.jenisBarang == u"Besi" ? u"b.KodeGol LIKE '001'"_s : u"IFNULL(b.KodeGol, '') NOT LIKE '001'"_s);
        c.equalIfGiven(u"IF(IFNULL(m.DivisiJual, '') <> '', m.DivisiJual, m.Divisi)"_s, u"Galvalum"_s, f.galvalum);
        c.equalIfGiven(u"m.DivisiJual"_s, u"DivisiJual"_s, f.divisi);
        c.equalIfGiven(u"s.Area"_s, u"Area"_s, f.area);
        // These flags must cover each condition above that uses b, c or s: item name and item
        // group need the item, CustomerMutasi and Area the customer with the salesman.
        parts << kindStatement(grosir, c.sql, !f.namaBrg.isEmpty() || !f.jenisBarang.isEmpty(),
                               mutasi || !f.area.isEmpty());
        out.values.insert(c.values);
    }
    if (all || f.kinds == ProfitKinds::Rakitan) {
        output::ReportConditions c = commonConditions(f);
        c.likeIfGiven(u"IFNULL(b.NamaBrg, d.NamaBrg)"_s, u"NamaBrg"_s, f.namaBrg);
        parts << kindStatement(kit, c.sql, !f.namaBrg.isEmpty(), false);
        out.values.insert(c.values);
    }
    // Ordered by kind, date and document: each kind sorted on its own and the
    // kinds in their order, so that the server never holds the whole result
    // for one sort.
    for (QString &part : parts)
        part = u'(' + part + u" ORDER BY tgljual, nobukti LIMIT 18446744073709551615)"_s;
    // The server may ignore an ORDER BY inside a UNION member that has no LIMIT. The limit given
    // is the largest unsigned 64-bit number, so the sort is kept and no row is cut off.
    out.sql = parts.join(u" UNION ALL "_s);
    return out;
}

// Groups the rows in a map of item codes that holds a map of names, adds up the figures and then
// writes the map out. The maps keep their keys sorted, which gives the promised order by item
// without a sort step.
void summarizeProfit(const db::Dataset &detail, db::MemTable &summary)
{
    static const QStringList texts{u"KodeBrg"_s, u"NamaBrg"_s, u"KodeCust"_s, u"NamaCust"_s,
                                   u"Sales"_s, u"SalesTransaksi"_s, u"SalesMaster"_s};
    static const QStringList sums{u"TotDisc"_s, u"TotJml"_s, u"TotQty"_s, u"TotNilai"_s, u"TotNilaiHpp"_s,
                                  u"TotRL"_s, u"NilaiSblmRetur"_s, u"NilaiHppSblmRetur"_s, u"RLSblmRetur"_s,
                                  u"NilaiRetur"_s};
    // The detail columns each sum reads (NilaiRetur: before-returns cost less cost).
    static const QStringList sources{u"sumDisc"_s, u"sumJml"_s, u"sumQty"_s, u"Nilai"_s, u"NilaiHpp"_s, u"RL"_s,
                                     u"NilaiSblmRetur"_s, u"NilaiHppSblmRetur"_s, u"RLSblmRetur"_s};
    // The fields are made once: a grid showing the summary resolves its
    // columns when the rows are reset, which clearing the rows does and
    // adding fields does not.
    if (summary.fieldCount() == 0) {
        for (const QString &t : texts)
            summary.addField(t, db::FieldType::String);
        for (const QString &n : sums)
            summary.addField(n, db::FieldType::Float);
    }
    summary.clear();

    struct Item {
        std::array<QVariant, 7> text;
        std::array<double, 10> sum{};
    };
    // Codes and names are compared without regard to case, so "ab01" and "AB01" share one row.
    // That row shows the spelling of whichever came first.
    const auto lessCode = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    std::map<QString, std::map<QString, Item, decltype(lessCode)>, decltype(lessCode)> items(lessCode);
    std::array<int, 7> textAt{};
    const QStringList detailTexts{u"kodebrg"_s, u"namabrg"_s, u"KodeCust"_s, u"NamaCust"_s,
                                  u"Sales"_s, u"SalesTransaksi"_s, u"SalesMaster"_s};
    for (int i = 0; i < 7; ++i)
        textAt[size_t(i)] = detail.fieldIndex(detailTexts[i]);
    std::array<int, 9> sourceAt{};
    for (int i = 0; i < 9; ++i)
        sourceAt[size_t(i)] = detail.fieldIndex(sources[i]);
    for (int row = 0; row < detail.recordCount(); ++row) {
        const QString code = db::values::toString(detail.cell(row, textAt[0]));
        const QString name = db::values::toString(detail.cell(row, textAt[1]));
        // The inner map is created with the comparator on the first row of a code; later rows of
        // that code get the existing map back.
        auto [byName, fresh] = items.try_emplace(code, lessCode);
        auto [it, added] = byName->second.try_emplace(name);
        Item &item = it->second;
        if (added)
            for (int i = 0; i < 7; ++i)
                item.text[size_t(i)] = detail.cell(row, textAt[size_t(i)]);
        // Only nine sums are read from the detail. The tenth, NilaiRetur, is derived when the rows
        // are written.
        for (int i = 0; i < 9; ++i)
            item.sum[size_t(i)] += db::values::toFloat(detail.cell(row, sourceAt[size_t(i)]));
        (void)fresh;
    }
    for (auto &[code, byName] : items) {
        for (auto &[name, item] : byName) {
            summary.append();
            for (int i = 0; i < 7; ++i)
                summary.field(texts[i]).setValue(item.text[size_t(i)]);
            for (int i = 0; i < 9; ++i)
                summary.field(sums[i]).setValue(item.sum[size_t(i)]);
            // Index 7 is the cost before returns, index 4 the cost after them. With 10 sold at a
            // cost of 800 and 2 returned this is 8,000 - 6,400 = 1,600.
            summary.field(u"NilaiRetur"_s).setValue(item.sum[7] - item.sum[4]);
            summary.post();
        }
    }
    summary.first();
}

output::ReportConditions profitItemSummaryStatement(const ProfitSummaryFilter &f)
{
    output::ReportConditions out;
    struct Kind {
        const char *urut, *label, *header, *lines, *code, *number, *salesOp;
    };
    static const Kind kinds[] = {
        {"01", "RETAIL", "tr_jualr_m", "tr_jualr_d", "TransRetail", "NoJualR", "="},
        {"02", "GROSIR", "tr_jual_m", "tr_jual_d", "TransJual", "NoJual", "="},
        {"03", "RAKITAN", "tr_jualrakitan_m", "tr_jualrakitan_d", "TransJual", "NoJual", "LIKE"},
    };
    QStringList parts;
    for (const Kind &k : kinds) {
        const QString code = QString::fromLatin1(k.code);
        const QString number = QString::fromLatin1(k.number);
        const bool kit = qstrcmp(k.urut, "03") == 0;
        output::ReportConditions c =
            output::periodConditions(output::PeriodRule::Required, u"m.TglJual"_s, f.from, f.to);
        c.likeIfGiven(u"d.KodeBrg"_s, u"KodeBrg"_s, f.kodeBrg);
        c.likeIfGiven(u"b.KodeGol"_s, u"KodeGol"_s, f.kodeGol);
        output::SalesKinds::addCondition(c, u"d.KodeBrg"_s, f.jenisKode, f.jenisLength);
        // salesOp is "=" for retail and wholesale but LIKE for kits, so a % typed into the
        // salesman filter works as a wildcard in the kit part only.
        if (!f.kodeSales.isEmpty())
            c.add(u"m.KodeSales "_s + QString::fromLatin1(k.salesOp) + u" :KodeSales"_s, {{u"KodeSales"_s, f.kodeSales}});
        if (!f.teknisi.isEmpty())
            c.add(u"d.Teknisi "_s + (kit ? u"LIKE"_s : u"="_s) + u" :Teknisi"_s, {{u"Teknisi"_s, f.teknisi}});
        // The item's sums over its lines are the sums over its merged rows: no merging needed.
        parts << u"SELECT d.KodeBrg AS kodebrg, IFNULL(b.NamaBrg, d.NamaBrg) AS namabrg, m.KodeSales AS Sales, "_s
                     + lineColumns() + u" FROM "_s + QString::fromLatin1(k.lines) + u" d JOIN "_s
                     + QString::fromLatin1(k.header) + u" m ON m."_s + code + u" = d."_s + code + u" AND m."_s + number
                     + u" = d."_s + number
                     + u" LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg WHERE m.TglBatal IS NULL"_s + c.sql;
        out.values.insert(c.values);
    }
    // An item can have several salesmen but shows one name, that of the smallest code: with sales
    // by S02 and S01 it is the name of S01. Lines of one code under two different names give two
    // rows, since the name is part of the grouping.
    out.sql = u"SELECT kodebrg AS KodeBrg, namabrg AS NamaBrg, "
              u"(SELECT NamaSales FROM tm_sales WHERE KodeSales = MIN(xy.Sales)) AS NamaSales, "
              u"SUM(Qty * disc) AS TotDisc, SUM(jml) AS TotJml, SUM(Qty) AS TotQty, SUM(Nilai) AS TotNilai, "
              u"SUM(NilaiHpp) AS TotNilaiHpp, SUM(Nilai) - SUM(NilaiHpp) AS TotRL FROM ("_s
              + parts.join(u" UNION ALL "_s) + u") xy GROUP BY kodebrg, namabrg ORDER BY TotQty DESC"_s;
    return out;
}

} // namespace pos
