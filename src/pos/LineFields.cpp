/*
 * Pairs grid field names with struct members, so that the sales forms can copy an item, a price or
 * a line in one call instead of field by field. Each function builds its mapping on first use and
 * returns that same constant object from then on; it holds no line data, so the forms can share
 * it. The names must match the grid's fields exactly: since a field the grid lacks is left out, a
 * misspelt name would simply not be copied.
 */
#include "pos/LineFields.h"

#include "masterdata/ListBarang.h"

using namespace Qt::StringLiterals;

namespace pos {

// KodeGd is filled from kodeGdJual, the item's warehouse for sales, which becomes the line's
// warehouse.
const db::Mapping<ItemUnits> &itemFields()
{
    static const db::Mapping<ItemUnits> m({
        {u"KodeBrg"_s, &ItemUnits::kodeBrg},
        {u"NamaBrg"_s, &ItemUnits::namaBrg},
        {u"KodeGd"_s, &ItemUnits::kodeGdJual},
        {u"JenisBrg"_s, &ItemUnits::jenisBrg},
    });
    return m;
}

const db::Mapping<trade::UnitPrice> &unitPriceFields()
{
    static const db::Mapping<trade::UnitPrice> m({
        {u"Harga"_s, &trade::UnitPrice::harga},
        {u"Konv"_s, &trade::UnitPrice::konv},
        {u"HargaAvg"_s, &trade::UnitPrice::hargaAvg},
    });
    return m;
}

const db::Mapping<masterdata::ItemChoiceList> &chosenItemFields()
{
    using L = masterdata::ItemChoiceList;
    static const db::Mapping<L> m({
        {u"KodeBrg"_s, &L::KodeBrg},
        {u"NamaBrg"_s, &L::NamaBrg},
        {u"Satuan"_s, &L::Satuan},
        {u"KodeGd"_s, &L::DefaultGdJual},
    });
    return m;
}

const db::Mapping<masterdata::ItemChoiceList> &chosenItemCostFields()
{
    using L = masterdata::ItemChoiceList;
    static const db::Mapping<L> m({
        {u"HargaAvg"_s, &L::HargaAvg},
        {u"JenisBrg"_s, &L::JenisBrg},
    });
    return m;
}

// Disc is the one entry that states its field type, Currency; the others leave the type to the
// mapping.
const db::Mapping<trade::HeldLine> &heldLineFields()
{
    using L = trade::HeldLine;
    static const db::Mapping<L> m({
        {u"KodeBrg"_s, &L::kodeBrg},
        {u"NamaBrg"_s, &L::namaBrg},
        {u"Satuan"_s, &L::satuan},
        {u"Jml"_s, &L::jml},
        {u"Konv"_s, &L::konv},
        {u"Harga"_s, &L::harga},
        {u"HargaAvg"_s, &L::hargaAvg},
        {u"Disc"_s, db::FieldType::Currency, &L::disc},
        {u"DiscPersen"_s, &L::discPersen},
        {u"KodeGd"_s, &L::kodeGd},
    });
    return m;
}

// Disc and DiscPersen are here and in postedLineFields() too: posting reads them as entered and
// writes them back as computed. Harga, Jml and HargaAvg are only in this mapping, so writing the
// posted figures leaves them as they were.
const db::Mapping<LineFigures> &enteredLineFields()
{
    static const db::Mapping<LineFigures> m({
        {u"Harga"_s, &LineFigures::harga},
        {u"Disc"_s, &LineFigures::disc},
        {u"DiscPersen"_s, &LineFigures::discPersen},
        {u"Jml"_s, &LineFigures::jml},
        {u"HargaAvg"_s, &LineFigures::hargaAvg},
    });
    return m;
}

const db::Mapping<LineFigures> &postedLineFields()
{
    static const db::Mapping<LineFigures> m({
        {u"Disc"_s, &LineFigures::disc},
        {u"DiscPersen"_s, &LineFigures::discPersen},
        {u"Total"_s, &LineFigures::total},
        {u"TotalAvg"_s, &LineFigures::totalAvg},
    });
    return m;
}

// Total and TotalAvg are left out because they are derived figures: a line loaded through this
// mapping has to be posted before they are right.
const db::Mapping<SaleLine> &storedLineFields()
{
    static const db::Mapping<SaleLine> m({
        {u"ItemJual"_s, &SaleLine::ItemJual},
        {u"KodeBrg"_s, &SaleLine::KodeBrg},
        {u"Konv"_s, &SaleLine::Konv},
        {u"NamaBrg"_s, &SaleLine::NamaBrg},
        {u"Satuan"_s, &SaleLine::Satuan},
        {u"Jml"_s, &SaleLine::Jml},
        {u"Harga"_s, &SaleLine::Harga},
        {u"HargaAvg"_s, &SaleLine::HargaAvg},
        {u"Disc"_s, &SaleLine::Disc},
        {u"DiscPersen"_s, &SaleLine::DiscPersen},
        {u"KodeGd"_s, &SaleLine::KodeGd},
    });
    return m;
}

} // namespace pos
