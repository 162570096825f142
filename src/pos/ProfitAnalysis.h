#pragma once

// The statements of the sales profit analysis and the profit summary: what
// each sold line earned after returns, over retail, wholesale and kit sales.
//
// A line's value spreads its header's discount and surcharge over the lines
// in proportion to their value and leaves the VAT out:
//   B = Nilai / (1 + PPN / 100) + DiscRp - Tambahan
//   d = DiscRp / B, t = Tambahan / B (each 0 when B is 0)
//   value = (Jml - Diretur) x (Harga - Disc) x (1 - d + t)
// Its cost is (Jml - Diretur) x HargaAvg, the average cost stored on the
// line when it was sold. Cancelled sales count nowhere. Every filter value
// is bound.

#include "output/ReportForm.h"

#include <QDate>
#include <QString>

namespace db {
class Dataset;
class MemTable;
}

namespace pos {

enum class ProfitKinds { Retail, Grosir, Rakitan, Semua };

struct ProfitFilter {
    QDate from;
    QDate to;
    ProfitKinds kinds = ProfitKinds::Semua;
    QString kodeBrg;       // all kinds: like, as typed
    QString namaBrg;       // retail and kit: like as typed; wholesale: contains
    // wholesale only
    QString kodeCust;      // like, as typed
    QString jenisBarang;   // "Besi" (group like '001'), any other text: not like '001'
    QString mutasi;        // "Ya" / "Tidak": the customer's CustomerMutasi; "Semua" or empty: any
    QString galvalum;      // equals the invoice's division (DivisiJual, else Divisi)
    QString divisi;        // equals DivisiJual
    QString area;          // equals the area of the customer's salesman
    QString gudang;        // "Dawelu": warehouse "GD"; any other text: "GDT"
    QString promo;         // "Promo" / "Non Promo"; "Semua" or empty: any
};

// The detail statement: one row per merged sold line, ordered by kind,
// date and document.
output::ReportConditions profitDetailStatement(const ProfitFilter &filter);
// The summary of a detail result: one row per item (code and name), ordered
// by item, with the sums of its rows (TotDisc, TotJml, TotQty, TotNilai,
// TotNilaiHpp, TotRL, NilaiSblmRetur, NilaiHppSblmRetur, RLSblmRetur),
// NilaiRetur = NilaiHppSblmRetur - TotNilaiHpp, and the texts of its first
// row. Computed from the rows read, without a second pass over the sales.
void summarizeProfit(const db::Dataset &detail, db::MemTable &summary);

struct ProfitSummaryFilter {
    QDate from;
    QDate to;
    QString kodeBrg;       // like, as typed
    QString kodeGol;       // like, as typed
    QString jenisKode;     // the sales kind's item-code prefix ...
    int jenisLength = 0;   // ... and its length
    QString kodeSales;     // the salesman's code
    QString teknisi;       // the line's technician (kit: like)
};

// The profit summary: one row per item over the three kinds, by TotQty descending.
output::ReportConditions profitItemSummaryStatement(const ProfitSummaryFilter &filter);

} // namespace pos
