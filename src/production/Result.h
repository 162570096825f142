#pragma once

// A production result as a document without widgets: the finished item and
// the quantity produced (the header of tr_hasilproduksi_m) and the materials
// consumed (the lines of tr_hasilproduksi_d). The document's value is the
// sum of the line totals; the finished item's unit cost is that value over
// the quantity produced.
//
// A result is usually started from a recipe: its lines, and its yield per
// batch. The batch count P then scales both: each line's quantity follows P
// relative to the count last applied (2.5 per batch at P = 3 is 7.50, then
// at P = 4 is 10.00), and the quantity produced is the yield per batch x P,
// computed afresh each time. Every change recomputes all figures from the
// lines.

#include "platform/db/Currency.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace production {

// The document code of every production result.
inline const QString kResultCode = QStringLiteral("HP");
// The kind the number list filters on.
inline const QString kResultKind = QStringLiteral("HJ");
// The one item whose cost is typed on its line.
inline const QString kTypedCostItem = QStringLiteral("BR17");

struct ResultHeader {
    QString TransProd = kResultCode;
    QString NoProduksi;
    QDate TglProduksi;
    QString KodeMaster, KodeProduk, NamaProduk;
    db::Currency Nilai;               // the sum of the line totals
    double JmlProsesProduksi = 0;     // batches
    double JmlProduksi = 0;           // quantity of the finished item produced
    double hslProduksi = 0;           // the sum of the line quantities
    double nilaiselisih = 0;          // loss in percent of hslProduksi
    QString tukang, kodegol;
    QString JenisProduksi = kResultKind;
    QString Keterangan, satuan, KodeGD;
    double BeratBrg = 0, TotalBerat = 0;
};

struct ResultLine {
    int ItemBrg = 0;
    QString KodeProduk;               // the finished item's code
    QString KodeBrg, NamaBrg, Satuan, KodeGd;
    db::Currency Harga;               // the cost of one unit of Satuan
    double Konv = 1;                  // base units in one unit of Satuan
    db::Currency Disc;
    double DiscPersen = 0;
    db::Currency Total;
    double JmlSebelum = 0;            // Jml as last posted
    double Jml = 0;
    QString JenisBrg;                 // not stored

    // (Harga - Disc) x Jml, to four decimals.
    db::Currency lineTotal() const;
};

// A material line of a recipe as a result takes it: the material's current
// cost per base unit, the factor of the line's unit and the item's kind.
struct RecipeMaterial {
    int ItemBrg = 0;
    QString KodeBrg, NamaBrg, Satuan, JenisBrg;
    double Jml = 0;
    double Konv = 1;
    db::Currency HargaAvg;
};

// The loss of a result: quantity and percent of the materials that did not
// become the finished item, and its value.
struct Loss {
    double jmlselisih = 0;
    double nilaiselisih = 0;
    db::Currency totalselisih;
};
Loss lossOf(double materials, double produced, db::Currency value);

class ProductionResult {
public:
    ResultHeader header;

    const std::vector<ResultLine> &lines() const { return m_lines; }
    // The recipe's yield per batch, 0 without a recipe.
    double perBatch() const { return m_perBatch; }
    const Loss &loss() const { return m_loss; }

    // The recipe's lines replace the lines, from `warehouse`, in their units
    // at the current cost of one unit (the average x the unit's factor);
    // one batch, the recipe's yield produced.
    void loadRecipe(const QString &kodeMaster, double perBatch, const std::vector<RecipeMaterial> &materials,
                    const QString &warehouse);
    // A stored result: taken as stored; the count last applied is unknown.
    void setStored(const ResultHeader &stored, std::vector<ResultLine> lines);

    // The batch count entered. Without a recipe the count is the quantity
    // produced; with one, the yield per batch x the count. `scaleLines`
    // ("Proses x Komposisi"): the lines follow the count too. Refuses (the
    // message) a count of 0 or below; nothing changes then.
    std::optional<QString> setBatches(double count, bool scaleLines);

    void addLine(ResultLine line);
    void setLine(int index, ResultLine line);
    void removeLine(int index);
    // The lines as the grid holds them; a line without item code is dropped.
    void setLines(std::vector<ResultLine> lines);

    // Every figure from the lines: each line's total and quantity as last
    // posted, Nilai, hslProduksi and the loss.
    void recompute();

private:
    std::vector<ResultLine> m_lines;
    double m_perBatch = 0;
    // The batch count the line quantities stand for; 0 when not known
    // (after loading, the quantities are those of one recipe batch).
    double m_applied = 0;
    Loss m_loss;
};

} // namespace production
