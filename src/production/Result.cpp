/*
 * Keeps the figures of one production result consistent in memory, without touching the database.
 * Loading, line edits and batch changes alter the lines or the header and then end in recompute(),
 * which derives the line totals, the document value, the material sum and the loss. The header is
 * public, so a caller that writes to it directly has to call recompute() before the derived
 * figures fit again. Refused or ignored input returns before anything is changed.
 */
#include "production/Result.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace production {

namespace {

double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

double round4(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

} // namespace

db::Currency ResultLine::lineTotal() const
{
    return ((Harga - Disc) * Jml).rounded(4);
}

// Percent and value are measured against the materials: 10 used, 9 produced and a value of 500
// give a quantity of 1, 10 percent and 50. When more is produced than used, all three come out
// negative.
Loss lossOf(double materials, double produced, db::Currency value)
{
    Loss l;
    // Without materials, or without value, there is nothing lost.
    if (!(materials > 0) || !(value > db::Currency()))
        return l;
    l.jmlselisih = materials - produced;
    l.nilaiselisih = round4(l.jmlselisih / materials * 100.0);
    l.totalselisih = (value * (l.nilaiselisih / 100.0)).rounded(4);
    return l;
}

void ProductionResult::loadRecipe(const QString &kodeMaster, double perBatch,
                                  const std::vector<RecipeMaterial> &materials, const QString &warehouse)
{
    header.KodeMaster = kodeMaster;
    m_perBatch = perBatch;
    m_applied = 0;
    header.JmlProsesProduksi = 1;
    header.JmlProduksi = perBatch;
    m_lines.clear();
    for (const RecipeMaterial &m : materials) {
        ResultLine l;
        l.ItemBrg = m.ItemBrg;
        l.KodeBrg = m.KodeBrg;
        l.NamaBrg = m.NamaBrg;
        l.Satuan = m.Satuan;
        l.JenisBrg = m.JenisBrg;
        l.Jml = m.Jml;
        l.JmlSebelum = m.Jml;
        l.Konv = m.Konv > 0 ? m.Konv : 1;
        // The average is per base unit: 200 with a factor of 12 makes 2400 per line unit. The
        // factor must already be corrected here, or a 0 would make the cost 0.
        l.Harga = m.HargaAvg * l.Konv;
        l.KodeGd = warehouse;
        m_lines.push_back(l);
    }
    recompute();
}

void ProductionResult::setStored(const ResultHeader &stored, std::vector<ResultLine> lines)
{
    header = stored;
    m_lines = std::move(lines);
    m_applied = 0;
    // The yield per batch as stored: what was produced over the batches.
    m_perBatch = !header.KodeMaster.isEmpty() && header.JmlProsesProduksi > 0
                     ? header.JmlProduksi / header.JmlProsesProduksi
                     : 0;
    recompute();
}

std::optional<QString> ProductionResult::setBatches(double count, bool scaleLines)
{
    if (!(count > 0))
        return u"Jumlah Proses Produksi "_s + header.KodeProduk + u" Harus Lebih Dari 0 ..!"_s;
    if (!header.KodeMaster.isEmpty() && !(m_perBatch > 0))
        return u"Hasil Produksi Kosong, Silahkan Update Master Produksi Dulu!"_s;
    if (scaleLines) {
        for (ResultLine &l : m_lines) {
            const double perCount = m_applied > 0 ? l.Jml / m_applied : l.Jml;
            // Scaling starts from the current quantity, so a manual change is carried along: 7.50
            // corrected to 9 at count 3 becomes 12 at count 4.
            l.Jml = round2(perCount * count);
        }
        // Set only when the lines really followed; after a change of count without them, the next
        // scaling still divides by the count they stand for.
        m_applied = count;
    }
    header.JmlProsesProduksi = count;
    header.JmlProduksi = header.KodeMaster.isEmpty() ? count : round4(m_perBatch * count);
    recompute();
    return std::nullopt;
}

void ProductionResult::addLine(ResultLine line)
{
    if (line.KodeBrg.trimmed().isEmpty())
        return;
    m_lines.push_back(std::move(line));
    recompute();
}

void ProductionResult::setLine(int index, ResultLine line)
{
    if (index < 0 || index >= int(m_lines.size()))
        return;
    if (line.KodeBrg.trimmed().isEmpty()) {
        removeLine(index);
        return;
    }
    m_lines[size_t(index)] = std::move(line);
    recompute();
}

void ProductionResult::removeLine(int index)
{
    if (index < 0 || index >= int(m_lines.size()))
        return;
    m_lines.erase(m_lines.begin() + index);
    recompute();
}

void ProductionResult::setLines(std::vector<ResultLine> lines)
{
    m_lines.clear();
    for (ResultLine &l : lines)
        if (!l.KodeBrg.trimmed().isEmpty())
            m_lines.push_back(std::move(l));
    recompute();
}

void ProductionResult::recompute()
{
    db::Currency nilai;
    double materials = 0;
    int n = 0;
    for (ResultLine &l : m_lines) {
        // A positive number is kept, so removing a line leaves a gap here; saving numbers the
        // lines by position.
        if (l.ItemBrg <= 0)
            l.ItemBrg = n + 1;
        ++n;
        // A line entered without a unit of its own counts base units.
        if (!(l.Konv > 0))
            l.Konv = 1;
        l.JmlSebelum = l.Jml;
        l.Total = l.lineTotal();
        nilai += l.Total;
        materials += l.Jml;
    }
    header.Nilai = nilai;
    header.hslProduksi = round4(materials);
    m_loss = lossOf(header.hslProduksi, header.JmlProduksi, nilai);
    header.nilaiselisih = m_loss.nilaiselisih;
}

} // namespace production
