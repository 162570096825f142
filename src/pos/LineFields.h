#pragma once

// What the cash desk, the checkout and the retail return write into the
// current line of their grids from the structs that answer an item's
// look-up, a unit's price and a held sale, and read from it for the line's
// figures: each a mapping of the struct's members onto the grid's fields by
// name (a field a grid lacks is left out).
//
//   itemFields().write(item, dmdDetil);      // code, name, warehouse, kind
//   unitPriceFields().write(p, dmdDetil);    // price, factor, cost

#include "platform/db/Table.h"
#include "pos/SaleLines.h"
#include "pos/SaleStore.h"
#include "trade/RetailSwalayanTmp.h"

#include <QString>

namespace masterdata {
class ItemChoiceList;
}

namespace pos {

// The fields of a sale line in the grids of the cash desk, the checkout and
// the retail return.
inline const QString kItemJual = QStringLiteral("ItemJual");
inline const QString kKodeBrg = QStringLiteral("KodeBrg");
inline const QString kNamaBrg = QStringLiteral("NamaBrg");
inline const QString kSatuan = QStringLiteral("Satuan");
inline const QString kKonv = QStringLiteral("Konv");
inline const QString kKodeGd = QStringLiteral("KodeGd");
inline const QString kHarga = QStringLiteral("Harga");
inline const QString kHargaAvg = QStringLiteral("HargaAvg");
inline const QString kJml = QStringLiteral("Jml");
inline const QString kJmlx = QStringLiteral("Jmlx");
inline const QString kDisc = QStringLiteral("Disc");
inline const QString kDiscPersen = QStringLiteral("DiscPersen");
inline const QString kTotal = QStringLiteral("Total");
inline const QString kTotalAvg = QStringLiteral("TotalAvg");
inline const QString kJenisBrg = QStringLiteral("JenisBrg");

// KodeBrg, NamaBrg, KodeGd (the item's sales warehouse), JenisBrg of an
// item read from tm_barang.
const db::Mapping<ItemUnits> &itemFields();

// Harga, Konv, HargaAvg that a unit of the item sets on a line.
const db::Mapping<trade::UnitPrice> &unitPriceFields();

// KodeBrg, NamaBrg, Satuan, KodeGd (the item's sales warehouse) of the item
// chosen in the item list.
const db::Mapping<masterdata::ItemChoiceList> &chosenItemFields();
// HargaAvg and JenisBrg of the chosen item, for the grids that keep them.
const db::Mapping<masterdata::ItemChoiceList> &chosenItemCostFields();

// The line of a held sale: KodeBrg, NamaBrg, Satuan, Jml, Konv, Harga,
// HargaAvg, Disc, DiscPersen, KodeGd (its number is the grid's own).
const db::Mapping<trade::HeldLine> &heldLineFields();

// A line's figures: what was entered (Harga, Disc, DiscPersen, Jml,
// HargaAvg) and what posting it computes (Disc, DiscPersen, Total, TotalAvg).
const db::Mapping<LineFigures> &enteredLineFields();
const db::Mapping<LineFigures> &postedLineFields();

// What a stored line (tr_jualr_d) brings into a grid: ItemJual, KodeBrg,
// Konv, NamaBrg, Satuan, Jml, Harga, HargaAvg, Disc, DiscPersen, KodeGd; its
// total follows when the line is posted.
const db::Mapping<SaleLine> &storedLineFields();

} // namespace pos
