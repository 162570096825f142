#pragma once

// Production recipes without widgets. A recipe (tm_produk_m, keyed by its
// code KodeMaster) says which finished item one batch makes and how many
// units of it (Jml); its lines (tm_produk_d, keyed by the recipe code and
// the line number) say which materials in which quantities one batch takes.
// A line's price is the cost of one unit of its unit of measure: the item's
// average cost for the base unit, that cost times the unit's conversion
// factor for a larger one; the line keeps that factor.

#include "app/DocumentStore.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace production {

// Every recipe this program writes is of this kind.
inline const QString kRecipeKind = QStringLiteral("BJ");

struct RecipeHeader {
    QString KodeMaster, KodeProduk, KodeGol;
    QDate TglBuat;
    QString NamaProduk, Keterangan;
    QString JenisProduksi = kRecipeKind;
    QString Aktif = QStringLiteral("Y");
    double Jml = 0;        // units of the finished item one batch yields
    db::Currency Nilai;    // the value of one batch: the sum of the line totals
};

struct RecipeLine {
    int ItemBrg = 0;
    QString KodeBrg, NamaBrg, KodeGd, Satuan;
    db::Currency Harga;
    double Disc = 0;
    double Jml = 0;
    double Konv = 1;       // base units in one unit of Satuan

    db::Currency total() const; // Jml x Harga - Disc x Jml
};

const db::RecordTable<RecipeHeader> &ProdukM();
const db::RecordTable<RecipeLine> &ProdukD();

// The units of an item and its average cost per base unit (tm_barang).
struct ItemUnits {
    QString KodeBrg, NamaBrg, KodeGol, Satuan, Satuan1, Satuan2, Satuan3;
    double Konv1 = 0, Konv2 = 0, Konv3 = 0;
    db::Currency HargaAvg, HargaAVGProd;
    QString JenisBrg;

    // The base unit and each larger unit that is named.
    QStringList units() const;
};
std::optional<ItemUnits> readItem(db::Connection &connection, const QString &kodeBrg);

// The price of one unit of `satuan`: HargaAvg for the base unit, HargaAvg
// times the unit's conversion factor (a whole number) for a larger one;
// none for a unit the item does not know.
struct UnitPrice {
    db::Currency harga;
    int konv = 1;
};
std::optional<UnitPrice> unitPrice(const ItemUnits &item, const QString &satuan);
inline const QString kUnknownUnit = QStringLiteral("Satuan Belum ada ");

// A stored recipe and its lines in line order; false when there is none.
bool loadRecipe(db::Connection &connection, const QString &code, RecipeHeader &header, std::vector<RecipeLine> &lines);

// The save: the checks (recipe code, finished item, a yield above 0, lines),
// the question, then in one transaction the header, the lines numbered 1..n
// in their order and no stored line above n; Nilai is the sum of the line
// totals. Saved, isNew when the recipe was not stored.
app::DocumentSaveResult saveRecipe(db::Connection &connection, RecipeHeader &header,
                                   std::vector<RecipeLine> &lines, const app::Confirm &confirm);

// The delete of a stored recipe: its line `item` while it has stored lines
// (Nilai follows the lines left), the header once it has none.
app::DocumentDeleteResult deleteRecipeLine(db::Connection &connection, const QString &code, int item,
                                           const app::Confirm &confirm);
// The whole recipe, lines and header, in one transaction.
app::DocumentDeleteResult deleteRecipe(db::Connection &connection, const QString &code, const app::Confirm &confirm);

} // namespace production
