#include "pos/ProfitAnalysis.h"

using namespace Qt::StringLiterals;

namespace pos {

namespace {

// The header's share factor (1 - d + t) of a line, header alias m.
const QString kBase = u"(IFNULL(m.Nilai, 0) / (1 + IFNULL(m.PPN, 0) / 100) + IFNULL(m.DiscRp, 0) - IFNULL(m.Tambahan, 0))"_s;

QString shareFactor()
{
    return u"(1 - IF(%1 = 0, 0, IFNULL(m.DiscRp, 0) / %1) + IF(%1 = 0, 0, IFNULL(m.Tambahan, 0) / %1))"_s.arg(kBase);
}

// The line columns every kind reads, line alias d.
QString lineColumns()
{
    return u"IFNULL(d.Jml, 0) AS jml, IFNULL(d.Diretur, 0) AS diretur, "
           u"IFNULL(d.Jml, 0) - IFNULL(d.Diretur, 0) AS Qty, "
           u"IFNULL(d.Harga, 0) AS harga, IFNULL(d.HargaAvg, 0) AS HargaAvg, IFNULL(d.Disc, 0) AS disc, "
           u"(IFNULL(d.Jml, 0) - IFNULL(d.Diretur, 0)) * (IFNULL(d.Harga, 0) - IFNULL(d.Disc, 0)) * %1 AS Nilai, "
           u"(IFNULL(d.Jml, 0) - IFNULL(d.Diretur, 0)) * IFNULL(d.HargaAvg, 0) AS NilaiHpp"_s.arg(shareFactor());
}

// The columns of a detail row, summed over the merged lines.
const QString kOuterColumns =
    u"Urut, Keterangan, UmurLunas, tgljual, nobukti, Divisi, DivisiJual, Area, kodebrg, namabrg, "
    u"KodeCust, NamaCust, Sales, SalesTransaksi, SalesMaster, "
    u"SUM(jml) AS sumJml, SUM(diretur) AS sumRetur, SUM(Qty) AS sumQty, SUM(Berat) AS sumBerat, "
    u"harga AS hargaJual, HargaAvg AS hargaBeli, Qty * disc AS disc, SUM(Qty * disc) AS sumDisc, "
    u"SUM(Nilai) AS Nilai, SUM(NilaiHpp) AS NilaiHpp, SUM(Nilai) - SUM(NilaiHpp) AS RL, "
    u"SUM(NilaiSblmRetur) AS NilaiSblmRetur, SUM(NilaiHppSblmRetur) AS NilaiHppSblmRetur, "
    u"SUM(NilaiSblmRetur) - SUM(NilaiHppSblmRetur) AS RLSblmRetur, KetNota"_s;

const QString kGroupRetail = u" GROUP BY tgljual, kodebrg, namabrg, harga, HargaAvg, disc, Nilai, NilaiHpp"_s;
const QString kGroupGrosir =
    u" GROUP BY tgljual, NoJual, kodebrg, nobukti, namabrg, harga, HargaAvg, disc, Nilai, NilaiHpp"_s;

// Retail or kit lines of the period, not cancelled.
QString simpleKind(const QString &urut, const QString &label, const QString &header, const QString &lines,
                   const QString &code, const QString &number, const QString &ketNota, const QString &where)
{
    return u"SELECT "_s + kOuterColumns + u" FROM (SELECT '"_s + urut + u"' AS Urut, '"_s + label
           + u"' AS Keterangan, 0 AS UmurLunas, m.TglJual AS tgljual, "
             u"CONCAT(m."_s + code + u", '-', m."_s + number + u") AS nobukti, m."_s + number
           + u" AS NoJual, '' AS Divisi, '' AS DivisiJual, '' AS Area, d.KodeBrg AS kodebrg, "
             u"IFNULL(b.NamaBrg, d.NamaBrg) AS namabrg, '' AS KodeCust, '' AS NamaCust, '' AS Sales, "
             u"'' AS SalesTransaksi, '' AS SalesMaster, 0 AS Berat, "_s
           + lineColumns() + u", 0 AS NilaiSblmRetur, 0 AS NilaiHppSblmRetur, "_s + ketNota
           + u" AS KetNota FROM "_s + lines + u" d JOIN "_s + header + u" m ON m."_s + code + u" = d."_s + code
           + u" AND m."_s + number + u" = d."_s + number
           + u" LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg WHERE m.TglBatal IS NULL"_s + where + u") xx"_s
           + kGroupRetail;
}

// The conditions on the kinds' own columns that every kind shares.
output::ReportConditions commonConditions(const ProfitFilter &f, const QString &suffix)
{
    output::ReportConditions c = output::periodConditions(output::PeriodRule::Required, u"m.TglJual"_s, f.from, f.to);
    c.likeIfGiven(u"d.KodeBrg"_s, u"KodeBrg"_s + suffix, f.kodeBrg);
    return c;
}

} // namespace

output::ReportConditions profitDetailStatement(const ProfitFilter &f)
{
    output::ReportConditions out;
    QStringList parts;

    const bool all = f.kinds == ProfitKinds::Semua;
    if (all || f.kinds == ProfitKinds::Retail) {
        output::ReportConditions c = commonConditions(f, QString());
        c.likeIfGiven(u"IFNULL(b.NamaBrg, d.NamaBrg)"_s, u"NamaBrg"_s, f.namaBrg);
        parts << simpleKind(u"01"_s, u"RETAIL"_s, u"tr_jualr_m"_s, u"tr_jualr_d"_s, u"TransRetail"_s, u"NoJualR"_s,
                            u"m.KetTambahan"_s, c.sql);
        out.values.insert(c.values);
    }
    if (all || f.kinds == ProfitKinds::Grosir) {
        output::ReportConditions c = commonConditions(f, QString());
        if (!f.namaBrg.isEmpty())
            c.add(u"IFNULL(b.NamaBrg, d.NamaBrg) LIKE CONCAT('%', :NamaBrgIsi, '%')"_s, {{u"NamaBrgIsi"_s, f.namaBrg}});
        c.likeIfGiven(u"m.KodeCust"_s, u"KodeCust"_s, f.kodeCust);
        if (!f.gudang.isEmpty())
            c.add(u"d.KodeGd = :KodeGdJual"_s, {{u"KodeGdJual"_s, f.gudang == u"Dawelu" ? u"GD"_s : u"GDT"_s}});
        if (f.promo == u"Promo" || f.promo == u"Non Promo")
            c.add(u"IF(IFNULL(d.PromoJual, '') = '', 'Tidak', d.PromoJual) = :Promo"_s,
                  {{u"Promo"_s, f.promo == u"Promo" ? u"Ya"_s : u"Tidak"_s}});
        if (f.mutasi == u"Ya" || f.mutasi == u"Tidak")
            c.add(u"c.CustomerMutasi = :Mutasi"_s, {{u"Mutasi"_s, f.mutasi}});
        if (!f.jenisBarang.isEmpty())
            c.add(f.jenisBarang == u"Besi" ? u"b.KodeGol LIKE '001'"_s : u"IFNULL(b.KodeGol, '') NOT LIKE '001'"_s);
        c.equalIfGiven(u"IF(IFNULL(m.DivisiJual, '') <> '', m.DivisiJual, m.Divisi)"_s, u"Galvalum"_s, f.galvalum);
        c.equalIfGiven(u"m.DivisiJual"_s, u"DivisiJual"_s, f.divisi);
        c.equalIfGiven(u"s.Area"_s, u"Area"_s, f.area);
        parts << u"SELECT "_s + kOuterColumns
                     + u" FROM (SELECT '02' AS Urut, 'GROSIR' AS Keterangan, "
                       u"IF(m.TglLunas IS NULL, NULL, DATEDIFF(m.TglLunas, m.TglJual)) AS UmurLunas, "
                       u"m.TglJual AS tgljual, CONCAT(m.TransJual, '-', m.NoJual) AS nobukti, m.NoJual AS NoJual, "
                       u"IF(IFNULL(m.DivisiJual, '') <> '', m.DivisiJual, m.Divisi) AS Divisi, "
                       u"IFNULL(m.DivisiJual, '') AS DivisiJual, IFNULL(s.Area, '') AS Area, d.KodeBrg AS kodebrg, "
                       u"IFNULL(b.NamaBrg, d.NamaBrg) AS namabrg, m.KodeCust AS KodeCust, "
                       u"IFNULL(c.NamaCust, m.NamaCust) AS NamaCust, m.Sales AS Sales, m.KodeSales AS SalesTransaksi, "
                       u"c.KodeSales AS SalesMaster, IFNULL(d.SubTotalBerat, 0) AS Berat, "_s
                     + lineColumns()
                     + u", IFNULL(d.Jml, 0) * (IFNULL(d.Harga, 0) - IFNULL(d.Disc, 0)) * "_s + shareFactor()
                     + u" AS NilaiSblmRetur, IFNULL(d.Jml, 0) * IFNULL(d.HargaAvg, 0) AS NilaiHppSblmRetur, "
                       u"m.Keterangan AS KetNota "
                       u"FROM tr_jual_d d JOIN tr_jual_m m ON m.TransJual = d.TransJual AND m.NoJual = d.NoJual "
                       u"LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg "
                       u"LEFT JOIN tm_customer c ON c.KodeCust = m.KodeCust "
                       u"LEFT JOIN tm_sales s ON s.KodeSales = c.KodeSales "
                       u"WHERE m.TglBatal IS NULL"_s
                     + c.sql + u") xx"_s + kGroupGrosir;
        out.values.insert(c.values);
    }
    if (all || f.kinds == ProfitKinds::Rakitan) {
        output::ReportConditions c = commonConditions(f, QString());
        c.likeIfGiven(u"IFNULL(b.NamaBrg, d.NamaBrg)"_s, u"NamaBrg"_s, f.namaBrg);
        parts << simpleKind(u"03"_s, u"RAKITAN"_s, u"tr_jualrakitan_m"_s, u"tr_jualrakitan_d"_s, u"TransJual"_s,
                            u"NoJual"_s, u"''"_s, c.sql);
        out.values.insert(c.values);
    }
    out.sql = parts.join(u" UNION ALL "_s) + u" ORDER BY Urut, tgljual, nobukti"_s;
    return out;
}

output::ReportConditions profitSummaryStatement(const ProfitFilter &f)
{
    output::ReportConditions detail = profitDetailStatement(f);
    detail.sql = u"SELECT kodebrg AS KodeBrg, namabrg AS NamaBrg, KodeCust, NamaCust, Sales, SalesTransaksi, SalesMaster, "
                 u"SUM(sumDisc) AS TotDisc, SUM(sumJml) AS TotJml, SUM(sumQty) AS TotQty, SUM(Nilai) AS TotNilai, "
                 u"SUM(NilaiHpp) AS TotNilaiHpp, SUM(RL) AS TotRL, SUM(NilaiSblmRetur) AS NilaiSblmRetur, "
                 u"SUM(NilaiHppSblmRetur) AS NilaiHppSblmRetur, SUM(RLSblmRetur) AS RLSblmRetur, "
                 u"SUM(NilaiHppSblmRetur) - SUM(NilaiHpp) AS NilaiRetur FROM ("_s
                 + detail.sql + u") xy GROUP BY kodebrg, namabrg ORDER BY kodebrg"_s;
    return detail;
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
        if (!f.jenisKode.isEmpty() && f.jenisLength > 0)
            c.add(u"LEFT(d.KodeBrg, :JenisLen) = :JenisKode"_s,
                  {{u"JenisLen"_s, f.jenisLength}, {u"JenisKode"_s, f.jenisKode}});
        if (!f.kodeSales.isEmpty())
            c.add(u"m.KodeSales "_s + QString::fromLatin1(k.salesOp) + u" :KodeSales"_s, {{u"KodeSales"_s, f.kodeSales}});
        if (!f.teknisi.isEmpty())
            c.add(u"d.Teknisi "_s + (kit ? u"LIKE"_s : u"="_s) + u" :Teknisi"_s, {{u"Teknisi"_s, f.teknisi}});
        parts << u"SELECT kodebrg, namabrg, Sales, SUM(Qty * disc) AS sumDisc, SUM(jml) AS sumJml, SUM(Qty) AS sumQty, "
                 u"SUM(Nilai) AS Nilai, SUM(NilaiHpp) AS NilaiHpp FROM (SELECT m.TglJual AS tgljual, "
                 u"d.KodeBrg AS kodebrg, IFNULL(b.NamaBrg, d.NamaBrg) AS namabrg, m.KodeSales AS Sales, "_s
                     + lineColumns() + u" FROM "_s + QString::fromLatin1(k.lines) + u" d JOIN "_s
                     + QString::fromLatin1(k.header) + u" m ON m."_s + code + u" = d."_s + code + u" AND m."_s + number
                     + u" = d."_s + number
                     + u" LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg WHERE m.TglBatal IS NULL"_s + c.sql
                     + u") xx"_s + kGroupRetail;
        out.values.insert(c.values);
    }
    out.sql = u"SELECT kodebrg AS KodeBrg, namabrg AS NamaBrg, "
              u"(SELECT NamaSales FROM tm_sales WHERE KodeSales = MIN(xy.Sales)) AS NamaSales, "
              u"SUM(sumDisc) AS TotDisc, SUM(sumJml) AS TotJml, SUM(sumQty) AS TotQty, SUM(Nilai) AS TotNilai, "
              u"SUM(NilaiHpp) AS TotNilaiHpp, SUM(Nilai) - SUM(NilaiHpp) AS TotRL FROM ("_s
              + parts.join(u" UNION ALL "_s) + u") xy GROUP BY kodebrg, namabrg ORDER BY TotQty DESC"_s;
    return out;
}

} // namespace pos
